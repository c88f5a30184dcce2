// Net check support: the connections of a flash (by hand and against
// shapely's pieces of the lines' buffers less the flash), negative-plane
// connections of thermals, the layers a spanning padstack reaches, the
// mirrored padstack, the NetCheck layer, and net extents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "model/records.h"
#include "plat/testdriver.h"
#include "test_tools.h"
#include "tools/tools.h"

#include "design_fixture.h"

namespace {

constexpr std::int32_t kNcMil = 12700;

class ToolsNetcheck : public design_test::StartedDesign {
protected:
    LayerRec* l1 = nullptr;
    LayerRec* l2 = nullptr;
    LayerRec* l3 = nullptr;
    int pad60 = -1;  // round 60 mil
    ListHead* items = nullptr;
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        state->current_editor = kEditorCam;
        l1 = lyr_find(state->current_list, 0);
        l2 = lyr_find(state->current_list, 1);
        l3 = lyr_find(state->current_list, 2);
        ASSERT_NE(l3, nullptr);
        pad60 = add_aperture(1, 60 * kNcMil, 60 * kNcMil);
        items = lst_new_counted();
    }
    void TearDown() override
    {
        itm_list_delete_all(state, items, 0);
        lst_free_head(items);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    int add_aperture(int type, std::int32_t x, std::int32_t y)
    {
        Aperture* a = apt_create(type);
        apt_set_size_x(a, x);
        apt_set_size_y(a, y);
        const int index = apt_table_find_or_add(state->apertures, a);
        apt_delete(a);
        return index;
    }
    // a round-capped line of the width on the layer
    Item* line(LayerRec* layer, const std::vector<DbPoint>& pts, std::int32_t width)
    {
        ListHead* v = vtx_list_new();
        for (const DbPoint& p : pts)
            vtx_append(v, p.x, p.y, 0);
        const DrawAttr attr{layer, -1, 0x80, width};
        return itm_add_line(state, items, v, &attr, nullptr, 0);
    }
    // a line from the centre out at the angle, `length` long
    Item* spoke(double degrees, std::int32_t length, std::int32_t width)
    {
        const double a = degrees * M_PI / 180.0;
        return line(l1, {{0, 0}, {std::int32_t(std::lround(length * std::cos(a))), std::int32_t(std::lround(length * std::sin(a)))}},
                    width);
    }
    int connections() { return flash_connections(state, items, l1, 0, 0, pad60); }
};

TEST_F(ToolsNetcheck, FlashConnectionsByHand)
{
    EXPECT_EQ(connections(), 0) << "nothing touches";
    line(l2, {{0, 0}, {500 * kNcMil, 0}}, 10 * kNcMil);
    EXPECT_EQ(connections(), 0) << "a line on another layer";
    line(l1, {{0, 200 * kNcMil}, {100 * kNcMil, 200 * kNcMil}}, 10 * kNcMil);
    EXPECT_EQ(connections(), 0) << "a line far off";
    // a closed ring around the pad's centre, touching it, is passed over
    line(l1, {{-20 * kNcMil, -20 * kNcMil}, {20 * kNcMil, -20 * kNcMil}, {20 * kNcMil, 20 * kNcMil}, {-20 * kNcMil, -20 * kNcMil}},
         5 * kNcMil);
    EXPECT_EQ(connections(), 0) << "a closed line";
    spoke(0, 300 * kNcMil, 10 * kNcMil);
    EXPECT_EQ(connections(), 1) << "one line ending in the pad";
    EXPECT_EQ(flash_has_one_connection_or_none(state, items, l1, 0, 0, pad60), 1);
    spoke(120, 300 * kNcMil, 10 * kNcMil);
    spoke(240, 300 * kNcMil, 10 * kNcMil);
    EXPECT_EQ(connections(), 3) << "three lines leaving";
    EXPECT_EQ(flash_has_one_connection_or_none(state, items, l1, 0, 0, pad60), 0);
}

TEST_F(ToolsNetcheck, FlashConnectionsOfLinesThroughAndWider)
{
    line(l1, {{-300 * kNcMil, 0}, {300 * kNcMil, 0}}, 10 * kNcMil);
    EXPECT_EQ(connections(), 2) << "one line through the pad";
    itm_list_delete_all(state, items, 0);
    line(l1, {{0, 0}, {300 * kNcMil, 0}}, 80 * kNcMil);
    EXPECT_EQ(connections(), 2) << "a line wider than the pad";
    itm_list_delete_all(state, items, 0);
    ListHead* v = vtx_list_new();
    for (DbPoint p : std::vector<DbPoint>{{-100 * kNcMil, -100 * kNcMil}, {100 * kNcMil, -100 * kNcMil},
                                          {100 * kNcMil, 100 * kNcMil}, {-100 * kNcMil, 100 * kNcMil},
                                          {-100 * kNcMil, -100 * kNcMil}})
        vtx_append(v, p.x, p.y, 0);
    const DrawAttr attr{l1, -1, 0, 0};
    itm_add_poly(state, items, v, &attr, 1, 0, nullptr, 0);
    EXPECT_EQ(connections(), 2) << "a polygon under the pad";
}

// Pieces of the union of the spokes' round-capped buffers less the pad's
// disc, counted by shapely, for random sets of spokes at multiples of 30
// degrees (some through the pad, some ending in it).
const char* const kNcOracleScript = R"PY(
import sys, math
from shapely.geometry import Point, LineString
from shapely.ops import unary_union
for row in open(sys.argv[1]):
    v = [float(t) for t in row.split()]
    r, w = v[0], v[1]
    lines = [LineString([(v[i], v[i + 1]), (v[i + 2], v[i + 3])]).buffer(w / 2, 256) for i in range(2, len(v), 4)]
    rest = unary_union(lines).difference(Point(0, 0).buffer(r, 256))
    print(len(getattr(rest, 'geoms', [rest])) if not rest.is_empty else 0)
)PY";

TEST_F(ToolsNetcheck, FlashConnectionsAgreeWithShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    std::mt19937 gen(9122);
    const std::string dir = testing::TempDir();
    const std::string input = dir + "netcheck_spokes.txt", script = dir + "netcheck_oracle.py";
    std::ofstream(script) << kNcOracleScript;
    std::vector<int> ours;
    {
        std::ofstream out(input);
        for (int n = 0; n < 40; ++n) {
            itm_list_delete_all(state, items, 0);
            std::vector<int> angles{0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330};
            std::shuffle(angles.begin(), angles.end(), gen);
            const int count = 1 + int(gen() % 5);
            const std::int32_t width = (4 + std::int32_t(gen() % 10)) * kNcMil;
            out << 30 * kNcMil << ' ' << width;
            for (int i = 0; i < count; ++i) {
                const double a = angles[i] * M_PI / 180.0;
                const std::int32_t len = 300 * kNcMil;
                const bool through = gen() % 3 == 0;
                const DbPoint from = through ? DbPoint{std::int32_t(std::lround(-len * std::cos(a))), std::int32_t(std::lround(-len * std::sin(a)))}
                                             : DbPoint{0, 0};
                const DbPoint to{std::int32_t(std::lround(len * std::cos(a))), std::int32_t(std::lround(len * std::sin(a)))};
                line(l1, {from, to}, width);
                out << ' ' << from.x << ' ' << from.y << ' ' << to.x << ' ' << to.y;
            }
            out << '\n';
            ours.push_back(connections());
        }
    }
    const std::string result =
        apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + input + "' 2>&1");
    std::istringstream lines(result);
    int twos = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        int pieces = -1;
        ASSERT_TRUE(lines >> pieces) << result;
        EXPECT_EQ(ours[i], pieces) << "case " << i;
        twos += pieces >= 2;
    }
    EXPECT_GT(twos, 10);
    std::remove(input.c_str());
    std::remove(script.c_str());
}

TEST_F(ToolsNetcheck, ThermalPadsConnectToANegativePlane)
{
    lyr_put_type(l2, 2);
    const int thermal = add_aperture(5, 80 * kNcMil, 60 * kNcMil);
    ASSERT_GE(thermal, 0);
    const struct {
        const char* name;
        int dcode;
        int connects;
    } rows[] = {
        {"thermal", thermal, 1},
        {"round clearance", pad60, 0},
        {"outside the table", 9000, 1},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(apt_entry_connects_plane(state->apertures, r.dcode), r.connects) << r.name;
        Padstack p;
        pst_init(&p);
        p.layer_set = -1;
        pst_set_layer_dcode(&p, l1, pad60);
        pst_set_layer_dcode(&p, l2, r.dcode);
        EXPECT_EQ(pst_touches_neg_plane(state, &p), r.connects) << r.name;
        pst_release(&p);
    }
    EXPECT_EQ(apt_entry_connects_or_small(state->apertures, pad60, 61 * kNcMil), 1) << "smaller than the size";
    EXPECT_EQ(apt_entry_connects_or_small(state->apertures, pad60, 60 * kNcMil), 0);
    EXPECT_EQ(apt_entry_defined(state, pad60), 1);
    EXPECT_EQ(apt_entry_defined(state, 9000), 0);
    // a dangling via: one line on layer 1 and the plane's thermal make two
    Padstack via;
    pst_init(&via);
    via.layer_set = -1;
    pst_set_layer_dcode(&via, l1, pad60);
    spoke(0, 300 * kNcMil, 10 * kNcMil);
    EXPECT_EQ(pst_dangling(state, items, &via, 0, 0), 1) << "one connection";
    pst_set_layer_dcode(&via, l2, thermal);
    EXPECT_EQ(pst_dangling(state, items, &via, 0, 0), 0) << "and the plane";
    pst_release(&via);
}

// Exposure of a 60 mil round flash at the origin on layer 1 by the net's
// items: 2 covered, 1 partly, 0 free; the flash is exposed below 2.
TEST_F(ToolsNetcheck, FlashAndPadstackExposureByTheNetsItems)
{
    const std::int32_t m = kNcMil;
    auto box = [&](LayerRec* layer, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
        ListHead* v = vtx_list_new();
        for (DbPoint p : std::vector<DbPoint>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}})
            vtx_append(v, p.x, p.y, 0);
        const DrawAttr attr{layer, -1, 0, 0};
        itm_add_poly(state, items, v, &attr, 1, 0, nullptr, 0);
    };
    const struct {
        const char* name;
        std::function<void()> draw;
        int level;  // on layer 1
    } rows[] = {
        {"nothing", [] {}, 0},
        {"a square on layer 2", [&] { box(l2, -50 * m, -50 * m, 50 * m, 50 * m); }, 0},
        {"a thin line ending in the flash", [&] { spoke(0, 300 * m, 10 * m); }, 1},
        {"a square over half of it", [&] { box(l1, 0, -50 * m, 50 * m, 50 * m); }, 1},
        {"a square around it", [&] { box(l1, -50 * m, -50 * m, 50 * m, 50 * m); }, 2},
        {"two halves together", [&] { box(l1, -50 * m, -50 * m, 1 * m, 50 * m); box(l1, -1 * m, -50 * m, 50 * m, 50 * m); }, 2},
        {"two halves with a gap", [&] { box(l1, -50 * m, -50 * m, -1 * m, 50 * m); box(l1, 1 * m, -50 * m, 50 * m, 50 * m); }, 1},
        {"a line wider than the flash through it", [&] { line(l1, {{-100 * m, 0}, {100 * m, 0}}, 80 * m); }, 2},
        {"a line as wide as the flash through it", [&] { line(l1, {{-100 * m, 0}, {100 * m, 0}}, 60 * m); }, 2},
    };
    Padstack via;
    pst_init(&via);
    via.layer_set = -1;
    pst_set_layer_dcode(&via, l1, pad60);
    pst_set_layer_dcode(&via, l3, pad60);
    for (const auto& r : rows) {
        itm_list_delete_all(state, items, 0);
        r.draw();
        EXPECT_EQ(sel_flash_exposed(state, items, l1, 0, 0, pad60), r.level < 2 ? 1 : 0) << r.name;
        EXPECT_EQ(sel_padstack_exposed(state, items, &via, 0, 0), r.level < 2 ? 1 : 0) << r.name;
    }
    EXPECT_EQ(sel_flash_exposed(state, nullptr, l1, 0, 0, pad60), 1) << "no net items";
    EXPECT_EQ(sel_padstack_exposed(state, items, nullptr, 0, 0), 1) << "no padstack";
    // partly covered on one layer only: exposed, unless a thermal on a
    // negative plane adds its one
    itm_list_delete_all(state, items, 0);
    box(l3, 0, -50 * m, 50 * m, 50 * m);
    EXPECT_EQ(sel_padstack_exposed(state, items, &via, 0, 0), 1) << "partly on layer 3";
    box(l1, -50 * m, -50 * m, 0, 50 * m);
    EXPECT_EQ(sel_padstack_exposed(state, items, &via, 0, 0), 0) << "partly on layers 1 and 3";
    itm_list_delete_all(state, items, 0);
    box(l3, 0, -50 * m, 50 * m, 50 * m);
    LayerRec* l4 = lyr_find(state->current_list, 3);
    ASSERT_NE(l4, nullptr);
    lyr_put_type(l4, 2);
    const int thermal = add_aperture(5, 80 * kNcMil, 60 * kNcMil);
    pst_set_layer_dcode(&via, l4, thermal);
    EXPECT_EQ(sel_padstack_exposed(state, items, &via, 0, 0), 0) << "and connected to the plane";
    box(l4, -50 * m, -50 * m, 50 * m, 50 * m);
    pst_set_layer_dcode(&via, l4, pad60);
    EXPECT_EQ(sel_padstack_exposed(state, items, &via, 0, 0), 1) << "a plane's coverage does not count";
    pst_release(&via);
}

TEST_F(ToolsNetcheck, SpanPadstacksReachOnlyTheirMembers)
{
    LayerSetList* sets = dsn_layer_sets(state);
    ASSERT_NE(sets, nullptr);
    LayerSet* span = lyr_set_get(sets, 2);
    ASSERT_NE(span, nullptr);
    lyr_set_put_type(span, 1);
    lyr_set_put_member(span, 1, l2);
    lyr_set_put_member(span, 2, l3);
    Padstack p;
    pst_init(&p);
    p.layer_set = 2;
    EXPECT_EQ(pst_reaches_layer(state, &p, l1), 0);
    EXPECT_EQ(pst_reaches_layer(state, &p, l2), 1);
    EXPECT_EQ(pst_reaches_layer(state, &p, l3), 1);
    p.layer_set = -1;
    for (LayerRec* l : {l1, l2, l3})
        EXPECT_EQ(pst_reaches_layer(state, &p, l), 1) << "a through padstack";
    EXPECT_EQ(pst_reaches_layer(state, nullptr, l1), 0);
    // the mirrored copy: entries on the partners, the span of the last
    // electrical partner
    lyr_put_type(l1, 0);
    lyr_put_type(l3, 3);
    l1->partner = l3;
    l3->partner = l1;
    pst_set_layer_dcode(&p, l1, pad60);
    pst_set_layer_dcode(&p, l2, pad60);
    p.drill_tool = 7;
    p.unplated = 1;
    Padstack m;
    pst_init(&m);
    ASSERT_EQ(cln_padstack_from_via(state, &p, &m), 1);
    EXPECT_EQ(pst_dcode_of_layer(&m, l3), pad60);
    EXPECT_EQ(pst_dcode_of_layer(&m, l2), pad60) << "a layer without a partner keeps its place";
    EXPECT_EQ(pst_dcode_of_layer(&m, l1), -1);
    EXPECT_EQ(m.drill_tool, 7);
    EXPECT_EQ(m.unplated, 1);
    EXPECT_EQ(m.layer_set, 2) << "l2, the last electrical partner, lies in span 2";
    pst_release(&m);
    pst_release(&p);
}

TEST_F(ToolsNetcheck, NetCheckLayerIsMadeOnceAndReusedUnasked)
{
    LayerRec* first = cln_netcheck_layer(state);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type, 13);
    EXPECT_STREQ(first->name, "NetCheck");
    EXPECT_EQ(first->flash_color, 1);
    EXPECT_EQ(first->status, 0);
    const int layers = lyr_count(state->current_list);
    EXPECT_EQ(cln_netcheck_layer(state), first) << "no box is expected: none may open";
    EXPECT_EQ(lyr_count(state->current_list), layers);
    // with data on it the user is asked; Cancel gives no layer
    const DrawAttr attr{first, -1, 0, 10};
    ListHead* v = vtx_list_new();
    vtx_append(v, 0, 0, 0);
    vtx_append(v, 1000, 0, 0);
    Item* onit = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 0);
    plat::expect_box("Temp layer not empty, clear it?", plat::IDCANCEL);
    EXPECT_EQ(cln_netcheck_layer(state), nullptr);
    itm_delete(state, dsn_item_list(state), onit, 0);
}

TEST_F(ToolsNetcheck, ShortExtentssOfAViaOnlyNet)
{
    NetRec* net = net_create(state, net_list(state), "N1");
    ASSERT_NE(net, nullptr);
    Box empty{};
    net_extents(&empty, state, net);
    EXPECT_EQ(empty.minx, kSelEmptyCoord) << "a net without members";
    Padstack* p = pst_new();
    p->layer_set = -1;
    pst_set_layer_dcode(p, l1, pad60);
    auto* via = static_cast<Via*>(calloc(1, sizeof(Via)));
    via->x = 1000 * kNcMil;
    via->y = 2000 * kNcMil;
    via->padstack = p;
    via->net = net;
    slist_append(net->vias, via);
    Box box{};
    net_extents(&box, state, net);
    EXPECT_EQ(box.minx, 970 * kNcMil);
    EXPECT_EQ(box.maxx, 1030 * kNcMil);
    EXPECT_EQ(box.miny, 1970 * kNcMil);
    EXPECT_EQ(box.maxy, 2030 * kNcMil);
    NetRec* holder = net;
    EXPECT_EQ(net_vias_of(state, &holder), net->vias);
    NetRec* none = nullptr;
    EXPECT_EQ(net_vias_of(state, &none), dsn_via_list(state));
    EXPECT_EQ(net_pinrefs_of(state, &none), nullptr);
    EXPECT_EQ(net_items_of(state, nullptr), nullptr);
    int count = 0;
    ShortExtents* list = net_extent_list(state, &count);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(list->net, net);
    ASSERT_NE(list->next, nullptr) << "the whole design's record";
    EXPECT_EQ(list->next->net, nullptr);
    EXPECT_EQ(list->next->box.maxx, 1030 * kNcMil);
    net_extent_list_free(list);
    slist_unlink_at<Via>(net->vias, nullptr, nullptr);
    free(via);
    pst_free(p);
}

}  // namespace
