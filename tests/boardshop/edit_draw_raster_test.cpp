// Draw to Raster Polygon with a double in place of the rule front end's
// union: one pick floods through the touching draws of a stroked area (a
// trace between two areas joins them, a dangling trace is dropped as an
// antenna, a closed ring keeps every draw), polygons of another fill class
// are refused with the message, Ctrl drops a group, and converting replaces
// the draws by the union's polygons with their voids in one undo step; an
// outline or void of more than 16,000 vertices asks first.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "poly/poly.h"
#include "plat/plat.h"

#include "edit_add_fixture.h"

namespace {

using edit_add_test::kMil;
using edit_add_test::Mils;

constexpr int kD2rCmd = 663;

// The union's double: the items it was given, and one polygon over their
// boxes with a void of the given size (0 none) or an outline of the given
// size.
struct D2rDouble {
    std::vector<Item*> given;
    int outline_vertices = 4;
    int void_vertices = 0;
};
D2rDouble g_d2r_double;

ListHead* d2r_test_ring(std::int32_t cx, std::int32_t cy, std::int32_t r, int n)
{
    ListHead* v = vtx_list_new();
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        vtx_append(v, cx + std::int32_t(r * std::cos(a)), cy + std::int32_t(r * std::sin(a)), 0);
    }
    VertexNode* f = vtx_first(v);
    vtx_append(v, f->x, f->y, 0);
    return v;
}

ListHead* d2r_test_union(AppState* app, ItemRef* first, std::int32_t, const char*)
{
    g_d2r_double.given.clear();
    Box all{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
    LayerRec* layer = nullptr;
    for (ItemRef* r = first; r; r = r->next) {
        Item* it = ref_item(r);
        g_d2r_double.given.push_back(it);
        Box b{};
        itm_extents(&b, app, it);
        all = Box{std::min(all.minx, b.minx), std::max(all.maxy, b.maxy), std::max(all.maxx, b.maxx),
                  std::min(all.miny, b.miny)};
        layer = it->layer;
    }
    ListHead* out = lst_new();
    const DrawAttr attr{layer, -1, 0, 0};
    ListHead* outline = nullptr;
    if (g_d2r_double.outline_vertices > 4) {
        outline = d2r_test_ring((all.minx + all.maxx) / 2, (all.miny + all.maxy) / 2, (all.maxx - all.minx) / 2,
                                g_d2r_double.outline_vertices);
    } else {
        outline = vtx_list_new();
        for (DbPoint p : {DbPoint{all.minx, all.miny}, DbPoint{all.maxx, all.miny}, DbPoint{all.maxx, all.maxy},
                          DbPoint{all.minx, all.maxy}, DbPoint{all.minx, all.miny}})
            vtx_append(outline, p.x, p.y, 0);
    }
    Item* poly = itm_poly_append(out, outline, &attr, 1, 0);
    if (g_d2r_double.void_vertices > 0) {
        const std::int32_t r = (all.maxy - all.miny) / 4;
        itm_poly_append(itm_poly_void_list(poly),
                        d2r_test_ring((all.minx + all.maxx) / 2, (all.miny + all.maxy) / 2, r,
                                      g_d2r_double.void_vertices),
                        &attr, -1, 0);
    }
    return out;
}

class EditDrawRaster : public edit_add_test::Fixture {
protected:
    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        state->settings->snap_distance[kEditorCam] = 3 * kMil;
        ASSERT_GE(apt_table_set_from_params(state->apertures, apt_index_of_dcode(10), 1, 10 * kMil, 10 * kMil, 0.0,
                                            nullptr, nullptr),
                  0);
        g_d2r_double = D2rDouble{};
        d2r_set_union(d2r_test_union);
    }
    void TearDown() override
    {
        d2r_set_union(nullptr);
        EXPECT_EQ(plat::unexpected_report(), "");
        edit_add_test::Fixture::TearDown();
    }
    Item* line(Mils pts)
    {
        ListHead* v = vtx_list_new();
        for (auto [x, y] : pts)
            vtx_append(v, x * kMil, y * kMil, 0);
        DrawAttr attr{top, apt_index_of_dcode(10), 0x80, -1};
        undo_push_recording(0);
        Item* i = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        undo_pop_recording();
        return i;
    }
    Item* line(Mils pts, NetRec* net)
    {
        ListHead* v = vtx_list_new();
        for (auto [x, y] : pts)
            vtx_append(v, x * kMil, y * kMil, 0);
        DrawAttr attr{top, apt_index_of_dcode(10), 0x80, -1};
        undo_push_recording(0);
        Item* i = itm_add_line(state, net ? net_items(net) : dsn_item_list(state), v, &attr, net, 1);
        undo_pop_recording();
        return i;
    }
    // a stroked square of 100 mil with a diagonal, its corner at (x, 0)
    std::vector<Item*> area(int x, NetRec* net = nullptr)
    {
        return {line({{x, 0}, {x + 100, 0}}, net), line({{x + 100, 0}, {x + 100, 100}}, net),
                line({{x + 100, 100}, {x, 100}}, net), line({{x, 100}, {x, 0}}, net),
                line({{x, 0}, {x + 100, 100}}, net)};
    }
    void pick(int x, int y) { click(x * kMil, y * kMil, kEventPoint); }
    std::vector<Item*> polygons()
    {
        std::vector<Item*> out;
        for (Item* i : items())
            if (itm_kind(i) == 32)
                out.push_back(i);
        return out;
    }
};

TEST_F(EditDrawRaster, ATraceBetweenTwoAreasJoinsThemAndADanglingOneIsDropped)
{
    const std::vector<Item*> a = area(0), b = area(300);
    Item* trace = line({{100, 50}, {300, 50}});
    Item* antenna = line({{0, 50}, {-200, 50}});
    cmd_start(state, kD2rCmd);
    pick(50, 0);
    EXPECT_EQ(d2r_group_count(), 1);
    for (Item* i : a)
        EXPECT_TRUE(itm_is_highlighted(i));
    for (Item* i : b)
        EXPECT_TRUE(itm_is_highlighted(i));
    EXPECT_TRUE(itm_is_highlighted(trace));
    EXPECT_FALSE(itm_is_highlighted(antenna)) << "its far end touches nothing";

    // a pick of a used draw makes no second group
    pick(350, 0);
    EXPECT_EQ(d2r_group_count(), 1);

    plat::expect_box("Convert this data into a Raster Polygon?", plat::IDOK);
    click(0, 0, kEventBack);
    EXPECT_EQ(g_d2r_double.given.size(), 11u) << "both areas and the trace";
    EXPECT_EQ(d2r_group_count(), 0);
    std::vector<Item*> left = items();
    ASSERT_EQ(left.size(), 2u) << "the antenna and one polygon";
    ASSERT_EQ(polygons().size(), 1u);
    Item* p = polygons()[0];
    EXPECT_EQ(p->u.poly.sense, 1);
    EXPECT_EQ(p->u.poly.subtype, 0);
    EXPECT_EQ(p->layer, top);
    // one undo takes the conversion back
    undo_replay_back(state);
    EXPECT_EQ(items().size(), 12u);
    EXPECT_TRUE(polygons().empty());
    cmd_event(state, 0, 0, kEventEnd);
}

// Through the rule front end's real union: the stroked square with its
// diagonal becomes one polygon over the strokes' extents with the two
// triangles inside as voids.
TEST_F(EditDrawRaster, TheRealUnionTurnsAStrokedSquareIntoAPolygonWithTwoVoids)
{
    d2r_set_union(nullptr);
    area(0);
    cmd_start(state, kD2rCmd);
    pick(50, 0);
    EXPECT_EQ(d2r_group_count(), 1);
    plat::expect_box("Convert this data into a Raster Polygon?", plat::IDOK);
    click(0, 0, kEventBack);
    EXPECT_EQ(d2r_group_count(), 0);
    ASSERT_EQ(items().size(), 1u) << "the five draws replaced";
    ASSERT_EQ(polygons().size(), 1u);
    Item* p = polygons()[0];
    EXPECT_EQ(p->layer, top);
    Box b{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
    for (VertexNode* v = vtx_first(itm_vertices(p)); v; v = vtx_next(v))
        b = Box{std::min(b.minx, v->x), std::max(b.maxy, v->y), std::max(b.maxx, v->x), std::min(b.miny, v->y)};
    EXPECT_NEAR(b.minx, -5 * kMil, 2);
    EXPECT_NEAR(b.miny, -5 * kMil, 2);
    EXPECT_NEAR(b.maxx, 105 * kMil, 2);
    EXPECT_NEAR(b.maxy, 105 * kMil, 2);
    int voids = 0;
    for (Item* v = itm_first(itm_poly_voids(p)); v; v = itm_next(v))
        ++voids;
    EXPECT_EQ(voids, 2);
    cmd_event(state, 0, 0, kEventEnd);
}

TEST_F(EditDrawRaster, AClosedRingHasNoAntennaeAndCtrlDropsTheGroup)
{
    const std::vector<Item*> ring = {line({{0, 0}, {100, 0}}), line({{100, 0}, {100, 100}}),
                                     line({{100, 100}, {0, 100}}), line({{0, 100}, {0, 0}})};
    cmd_start(state, kD2rCmd);
    pick(50, 0);
    ASSERT_EQ(d2r_group_count(), 1);
    for (Item* i : ring)
        EXPECT_TRUE(itm_is_highlighted(i));
    state->session->select_mode |= 0x40;
    pick(100, 50);
    state->session->select_mode &= std::uint8_t(~0x40);
    EXPECT_EQ(d2r_group_count(), 0);
    for (Item* i : ring)
        EXPECT_FALSE(itm_is_highlighted(i));
    cmd_event(state, 0, 0, kEventBack);  // no groups: the command ends
    EXPECT_EQ(state->command->done, 1);
}

// Window mode: a group from each unused draw in the box (both areas and the
// trace between them are one group); draw2raster_cancel@ drops them all and
// leaves the draws as they were.
TEST_F(EditDrawRaster, AWindowGathersGroupsAndCancelDropsThemAll)
{
    const std::vector<Item*> a = area(0), b = area(300);
    line({{100, 50}, {300, 50}});
    const std::vector<Item*> c = area(600);
    cmd_start(state, kD2rCmd);
    state->session->select_mode |= 0x80;
    pick(-10, -10);
    pick(710, 110);
    state->session->select_mode &= std::uint8_t(~0x80);
    EXPECT_EQ(d2r_group_count(), 2) << "the joined areas, and the third apart";
    for (Item* i : c)
        EXPECT_TRUE(itm_is_highlighted(i));
    cmd_macro_exec(state, 10614, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(d2r_group_count(), 0);
    for (Item* i : items())
        EXPECT_FALSE(itm_is_highlighted(i));
    EXPECT_EQ(items().size(), 16u);
    cmd_event(state, 0, 0, kEventEnd);
}

// One net: the polygon joins that net. Two nets: the question, whose Cancel
// drops the group and whose OK converts into the design's own list.
TEST_F(EditDrawRaster, TheGroupsNetDecidesWhereThePolygonGoes)
{
    struct Case {
        const char* what;
        bool second_net;
        int answer;  // to the nets question, 0 none asked
        int groups;
        bool in_gnd;
    };
    const Case cases[] = {
        {"one net", false, 0, 1, true},
        {"two nets, Cancel", true, plat::IDCANCEL, 0, false},
        {"two nets, OK", true, plat::IDOK, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        NetRec* gnd = net_find_or_create(state, "GND");
        NetRec* vcc = net_find_or_create(state, "VCC");
        area(0, gnd);
        area(300, c.second_net ? vcc : gnd);
        line({{100, 50}, {300, 50}}, gnd);
        cmd_start(state, kD2rCmd);
        if (c.answer)
            plat::expect_box("Do you want to proceed with Line not in a Net", c.answer);
        pick(50, 0);
        EXPECT_TRUE(plat::unused_expectations().empty());
        EXPECT_EQ(d2r_group_count(), c.groups);
        if (c.groups) {
            plat::expect_box("Convert this data into a Raster Polygon?", plat::IDOK);
            click(0, 0, kEventBack);
            bool found = false;
            for (Item* i = itm_first(net_items(gnd)); i; i = itm_next(i))
                found = found || itm_kind(i) == 32;
            EXPECT_EQ(found, c.in_gnd);
            EXPECT_EQ(polygons().size(), c.in_gnd ? 0u : 1u) << "the design's own list";
        }
        cmd_event(state, 0, 0, kEventEnd);
    }
}

// Ctrl at a point where an unused draw lies over a grouped one: the picks
// step on to the grouped draw, whose group is dropped; at a point with no
// grouped draw the box says so.
TEST_F(EditDrawRaster, CtrlStepsThroughTheDrawsAtThePoint)
{
    NetRec* gnd = net_find_or_create(state, "GND");
    const std::vector<Item*> ring = area(0, gnd);
    Item* antenna = line({{0, 50}, {-200, 50}});  // off the net, dropped as an antenna
    cmd_start(state, kD2rCmd);
    pick(50, 0);
    ASSERT_EQ(d2r_group_count(), 1);
    ASSERT_FALSE(itm_is_highlighted(antenna));
    state->session->select_mode |= 0x40;
    plat::expect_box("No selected data found", plat::IDOK);
    pick(-150, 50);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(d2r_group_count(), 1);
    pick(0, 50);
    state->session->select_mode &= std::uint8_t(~0x40);
    EXPECT_EQ(d2r_group_count(), 0);
    for (Item* i : ring)
        EXPECT_FALSE(itm_is_highlighted(i));
    cmd_event(state, 0, 0, kEventEnd);
}

// A plane area (fill class 4) passes the filter and is refused; raster
// polygons are not offered at all.
TEST_F(EditDrawRaster, OtherPolygonClassesAreRefused)
{
    ListHead* v = vtx_list_new();
    for (DbPoint p : {DbPoint{0, 0}, DbPoint{100 * kMil, 0}, DbPoint{100 * kMil, 100 * kMil}, DbPoint{0, 100 * kMil},
                      DbPoint{0, 0}})
        vtx_append(v, p.x, p.y, 0);
    const DrawAttr attr{top, -1, 0, 0};
    undo_push_recording(0);
    Item* p = itm_add_poly(state, dsn_item_list(state), v, &attr, 1, 2, nullptr, 1);
    undo_pop_recording();
    ASSERT_NE(p, nullptr);
    int fill_class = -1;
    ASSERT_EQ(poly_fill_class(p, &fill_class), 0);
    ASSERT_EQ(fill_class, 4);
    cmd_start(state, kD2rCmd);
    plat::expect_box("Can only convert Solid, Vector filled polygons", plat::IDOK);
    pick(0, 50);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(d2r_group_count(), 0);
    EXPECT_FALSE(itm_is_highlighted(p));
    cmd_event(state, 0, 0, kEventEnd);
}

TEST_F(EditDrawRaster, MoreThan16000VerticesAsksFirst)
{
    struct Case {
        const char* what;
        int outline, hole;
        bool asked;
        int answer;
        bool converted;
    };
    const Case cases[] = {
        {"a void of 16,001 vertices, No", 4, 16001, true, plat::IDNO, false},
        {"a void of 16,001 vertices, Yes", 4, 16001, true, plat::IDYES, true},
        {"an outline of 16,001 vertices, No", 16001, 0, true, plat::IDNO, false},
        {"16,000 vertices and the closing one", 4, 15999, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        area(0);
        g_d2r_double.outline_vertices = c.outline;
        g_d2r_double.void_vertices = c.hole;
        cmd_start(state, kD2rCmd);
        pick(50, 0);
        ASSERT_EQ(d2r_group_count(), 1);
        plat::expect_box("Convert this data into a Raster Polygon?", plat::IDOK);
        if (c.asked)
            plat::expect_box("has more than 16000 vertices", c.answer);
        click(0, 0, kEventBack);
        EXPECT_TRUE(plat::unused_expectations().empty());
        EXPECT_EQ(polygons().size(), c.converted ? 1u : 0u);
        EXPECT_EQ(items().size(), c.converted ? 1u : 5u);
        if (c.converted && c.hole > 0) {
            ASSERT_EQ(items_of(itm_poly_voids(polygons()[0])).size(), 1u);
        }
        for (Item* i : items())
            EXPECT_FALSE(itm_is_highlighted(i));
        cmd_event(state, 0, 0, kEventEnd);
    }
}

}  // namespace
