// Standard shapes as drawn Items against shapely's construction of the same
// shape (areas within the 10-degree arc steps), the octagon's corner cut,
// the rounded rectangle whose corners meet, and the pad recogniser: its case
// table and the builders' shapes read back with their type and size.
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "aperture_shape_util.h"
#include "cap_items_oracle.h"
#include "model/records.h"
#include "test_tools.h"

namespace {

using apt_test::App;

// An Item list of its own, freed at the end.
struct ShpList {
    ListHead* list = lst_new_counted();
    ~ShpList() { itm_list_free(list); }
    ShpList() = default;
    ShpList(const ShpList&) = delete;
    ShpList& operator=(const ShpList&) = delete;
    std::vector<Item*> items() const
    {
        std::vector<Item*> out;
        for (Item* it = static_cast<Item*>(list->first); it; it = it->next)
            out.push_back(it);
        return out;
    }
};

const std::string kShpOracleScript = std::string(kCapItemsPython) + R"PY(
def bar(g, R, deg):
    return rotate(box(-R - 5, -g / 2, R + 5, g / 2), deg, origin=(0, 0))

for row in open(sys.argv[1]):
    name, ref, items = row.rstrip('\n').split('#')
    ours = cap_items_shape(items)
    r = eval(ref)
    print(name.replace(' ', '_'), r.area, ours.area, ours.symmetric_difference(r).area)
)PY";

struct ShpCase {
    std::string name;
    std::string ref;  // shapely expression of the same shape
    std::function<int(AppState*, ListHead*)> build;
    int want_result;
};

TEST(ShpShapes, BuildersCoverShapelysConstruction)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    App app;
    undo_set_recording(0);
    apt_test::Dir dir;
    const std::vector<ShpCase> cases = {
        {"rounded rect", "box(-400000, -200000, 400000, 200000).buffer(100000, resolution=256)",
         [](AppState* s, ListHead* l) { return shp_add_rounded_rect(s, l, 1000000, 600000, 100000); }, 0},
        {"rounded rect of meeting corners", "line([(-200000, 0), (200000, 0)], 600000, 1)",
         [](AppState* s, ListHead* l) { return shp_add_rounded_rect(s, l, 1000000, 600000, 300000); }, 0},
        {"rounded square of meeting corners", "disc(500000)",
         [](AppState* s, ListHead* l) { return shp_add_rounded_rect(s, l, 1000000, 1000000, 500000); }, 0},
        {"rounded rect without radius", "box(-300000, -100000, 300000, 100000)",
         [](AppState* s, ListHead* l) { return shp_add_rounded_rect(s, l, 600000, 200000, 0); }, 0},
        {"ellipse", "scale(disc(1), 400000, 200000, origin=(0, 0))",
         [](AppState* s, ListHead* l) { return shp_add_ellipse(s, l, 800000, 400000); }, 0},
        {"oblong outline tall", "line([(50000, 100000 - 300000), (50000, 100000 + 300000)], 400000, 1)",
         [](AppState* s, ListHead* l) {
             return geo_add_polygon(s, l, 0, shp_oblong_outline(400000, 1000000, 50000, 100000)) ? 0 : 2;
         },
         0},
        {"oblong outline wide", "line([(-300000, 0), (300000, 0)], 400000, 1)",
         [](AppState* s, ListHead* l) {
             return geo_add_polygon(s, l, 0, shp_oblong_outline(1000000, 400000, 0, 0)) ? 0 : 2;
         },
         0},
        {"oblong line", "line([(-200000 + 7, 0), (200000 + 7, 0)], 200000, 1)",
         [](AppState* s, ListHead* l) { return shp_add_oblong(s, l, 600000, 200000, 7, 0); }, 0},
        {"rect line", "box(-100000, -300000, 100000, 300000)",
         [](AppState* s, ListHead* l) { return shp_add_rect_line(s, l, 200000, 600000, 0, 0); }, 0},
        {"target",
         "unary_union([disc(525000).difference(disc(475000)), line([(-500000, 0), (500000, 0)], 50000, 1), "
         "line([(0, -500000), (0, 500000)], 50000, 1)])",
         [](AppState* s, ListHead* l) { return shp_add_target(s, l, 500000, 0, 0, 50000); }, 0},
        {"triangle", "Polygon([(0, 0), (600000, 200000), (600000, -200000)])",
         [](AppState* s, ListHead* l) { return shp_add_triangle(s, l, 600000, 400000); }, 0},
        {"octagon",
         "box(-500000, -500000, 500000, 500000).intersection(rotate(box(-500000, -500000, 500000, 500000), 45, "
         "origin=(0, 0)))",
         [](AppState* s, ListHead* l) {
             ListHead* v = vtx_list_new();
             shp_octagon_outline(1000000, 0, 0, v);
             return geo_add_polygon(s, l, 0, v) ? 0 : 2;
         },
         0},
        {"ring cross",
         "unary_union([disc(300000).difference(disc(200000)), line([(0, 550000), (0, -550000)], 100000, 1), "
         "line([(550000, 0), (-550000, 0)], 100000, 1)])",
         [](AppState* s, ListHead* l) { return shp_add_ring_cross(s, l, 1200000, 0, 0); }, 0},
        {"thermal diag",
         "disc(500000).difference(disc(300000)).difference(bar(100000, 500000, 45)).difference(bar(100000, 500000, "
         "135))",
         [](AppState* s, ListHead* l) { return shp_add_thermal_diag(s, l, 1000000, 100000, 600000, 0, 0); }, 0},
        {"thermal axis",
         "disc(500000).difference(disc(300000)).difference(bar(100000, 500000, 0)).difference(bar(100000, 500000, "
         "90))",
         [](AppState* s, ListHead* l) { return shp_add_thermal_axis(s, l, 1000000, 100000, 600000, 0, 0); }, 0},
        {"butterfly 13",
         "disc(500000).difference(disc(300000)).difference(bar(100000, 500000, 0)).difference(bar(100000, 500000, "
         "90)).intersection(box(0, 0, 600000, 600000).union(box(-600000, -600000, 0, 0)))",
         [](AppState* s, ListHead* l) { return shp_add_butterfly_13(s, l, 1000000, 100000, 600000, 0, 0); }, 0},
        {"butterfly 24",
         "disc(500000).difference(disc(300000)).difference(bar(100000, 500000, 0)).difference(bar(100000, 500000, "
         "90)).intersection(box(-600000, 0, 0, 600000).union(box(0, -600000, 600000, 0)))",
         [](AppState* s, ListHead* l) { return shp_add_butterfly_24(s, l, 1000000, 100000, 600000, 0, 0); }, 0},
        {"thermal ring",
         "disc(500000).difference(disc(225000)).difference(bar(100000, 500000, 45)).difference(bar(100000, 500000, "
         "135))",
         [](AppState* s, ListHead* l) { return shp_add_thermal_ring(s, l, 1000000, 100000, 0, 0); }, 0},
    };
    std::vector<std::string> names;
    std::string input = dir.file("shapes.txt");
    {
        std::ofstream out(input);
        for (const ShpCase& c : cases) {
            ShpList list;
            ASSERT_EQ(c.build(app.ptr(), list.list), c.want_result) << c.name;
            ASSERT_GT(list.list->count, 0) << c.name;
            out << c.name << '#' << c.ref << '#';
            cap_items_write(out, list.list);
            out << '\n';
            names.push_back(c.name);
        }
    }
    std::string script = dir.file("shapes.py");
    std::ofstream(script) << kShpOracleScript;
    std::string result = apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + input + "' 2>&1");
    std::istringstream lines(result);
    for (const std::string& name : names) {
        std::string shown;
        double ref = 0, ours = 0, diff = 0;
        ASSERT_TRUE(lines >> shown >> ref >> ours >> diff) << result;
        // chords 10 degrees apart lose under 0.6 % of a disc
        EXPECT_NEAR(ours, ref, ref * 0.008) << name;
        EXPECT_LT(diff, ref * 0.012) << name;
    }
}

TEST(ShpShapes, SmallCasesOfTheBuilders)
{
    App app;
    undo_set_recording(0);
    // the octagon's corner cut: c = 500000 - floor(1000000 * 0.2928...)
    ListHead* v = vtx_list_new();
    shp_octagon_outline(1000000, 0, 0, v);
    EXPECT_EQ(vtx_first(v)->x, 500000);
    EXPECT_EQ(vtx_first(v)->y, 207107);
    EXPECT_EQ(vtx_count(v), 9) << "closed";
    vtx_list_free(v, 1);

    // corners that meet leave a circle, not nothing
    ShpList meeting;
    EXPECT_EQ(shp_add_rounded_rect(app.ptr(), meeting.list, 100, 100, 50), 0);
    EXPECT_EQ(meeting.list->count, 1);

    ShpList none;
    EXPECT_EQ(shp_add_triangle(app.ptr(), none.list, 0, 100), 1);
    EXPECT_EQ(shp_add_ellipse(app.ptr(), none.list, 100, 0), 1);
    EXPECT_EQ(none.list->count, 0);

    // an oblong as wide as long is a zero-length round-ended line
    ShpList round;
    ASSERT_EQ(shp_add_oblong(app.ptr(), round.list, 200, 200, 0, 0), 0);
    Item* line = round.items().at(0);
    EXPECT_EQ(itm_kind(line), 1);
    EXPECT_EQ(line->width, 200);
    EXPECT_EQ(line->flags, 0x81);
    EXPECT_EQ(vtx_count(itm_vertices(line)), 2);

    // the appenders' fixed attributes
    ShpList clear;
    geo_add_circle(app.ptr(), clear.list, 1, 10, 0, 0, 0, 0);
    geo_add_arc(app.ptr(), clear.list, 1, 1, 5, 10, 0, 0, 10, 0, -10, 0);
    std::vector<Item*> got = clear.items();
    EXPECT_EQ(got.at(0)->flags, 3);
    EXPECT_EQ(got.at(0)->width, 0);
    EXPECT_EQ(got.at(1)->flags, 0x82);
    EXPECT_EQ(got.at(1)->width, 5);
}

// ---- the recogniser ----

Item* shp_line(AppState* s, ListHead* l, std::vector<DbPoint> pts, std::int32_t width, int flags)
{
    ListHead* v = vtx_list_new();
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (VertexNode* n = vtx_append(v, pts[i].x, pts[i].y, 1))
            n->type = 0;
    return geo_add_line(s, l, (flags & 2) != 0, v, width, (flags & 0x80) != 0);
}

Item* shp_poly(AppState* s, ListHead* l, std::vector<DbPoint> pts)
{
    ListHead* v = vtx_list_new();
    for (const DbPoint& p : pts)
        vtx_append(v, p.x, p.y, 0);
    return geo_add_polygon(s, l, 0, v);
}

struct RecCase {
    const char* name;
    std::function<void(AppState*, ListHead*)> build;
    int type;
    DbPoint centre, size;
};

TEST(ShpRecognise, CaseTable)
{
    App app;
    undo_set_recording(0);
    const DbPoint ring_centre{1000, 2000};
    auto ring_with = [&](AppState* s, ListHead* l, double a1, double a2) {
        // a full ring: radius 400, width 200 (outer 1000, inner 600)
        geo_add_arc(s, l, 0, 1, 200, 400, ring_centre.x, ring_centre.y, ring_centre.x + 400, ring_centre.y,
                    ring_centre.x + 400, ring_centre.y);
        for (double a : {a1, a2}) {
            std::int32_t dx = std::int32_t(std::lround(600 * std::cos(a * M_PI / 180)));
            std::int32_t dy = std::int32_t(std::lround(600 * std::sin(a * M_PI / 180)));
            shp_line(s, l, {{ring_centre.x - dx, ring_centre.y - dy}, {ring_centre.x + dx, ring_centre.y + dy}}, 200,
                     0x02);
        }
    };
    const std::vector<RecCase> cases = {
        {"rectangle Item 300 x 300 is a square",
         [](AppState* s, ListHead* l) {
             DrawAttr a{nullptr, 0, 1, 0};
             itm_add_rect_line(s, l, 100, 200, 400, 500, &a, nullptr, 0);
         },
         2, {250, 350}, {300, 300}},
        {"circle", [](AppState* s, ListHead* l) { geo_add_circle(s, l, 0, 250, 0, 0, 5, 6); }, 1, {5, 6}, {500, 500}},
        {"zero-length round line", [](AppState* s, ListHead* l) { shp_line(s, l, {{7, 8}, {7, 8}}, 500, 0x80); }, 1,
         {7, 8}, {500, 500}},
        {"zero-length square line", [](AppState* s, ListHead* l) { shp_line(s, l, {{7, 8}, {7, 8}}, 500, 0); }, 3,
         {7, 8}, {500, 0}},
        {"horizontal oblong",
         [](AppState* s, ListHead* l) { shp_line(s, l, {{1000, 50}, {0, 50}}, 200, 0x80); }, 9, {500, 50},
         {1200, 200}},
        {"vertical rectangle line", [](AppState* s, ListHead* l) { shp_line(s, l, {{0, 0}, {0, 900}}, 300, 0); }, 3,
         {0, 450}, {300, 900}},
        {"slanted line", [](AppState* s, ListHead* l) { shp_line(s, l, {{0, 0}, {100, 90}}, 300, 0); }, 0, {}, {}},
        {"three-vertex line", [](AppState* s, ListHead* l) { shp_line(s, l, {{0, 0}, {0, 90}, {0, 200}}, 30, 0); },
         0, {}, {}},
        {"rectangle running up first",
         [](AppState* s, ListHead* l) { shp_poly(s, l, {{0, 0}, {0, 200}, {600, 200}, {600, 0}, {0, 0}}); }, 3,
         {300, 100}, {600, 200}},
        {"rectangle running right first",
         [](AppState* s, ListHead* l) { shp_poly(s, l, {{0, 0}, {600, 0}, {600, 200}, {0, 200}, {0, 0}}); }, 0, {},
         {}},
        {"full arc ring", [](AppState* s, ListHead* l) { geo_add_arc(s, l, 0, 1, 200, 100, 0, 0, 100, 0, 100, 0); },
         7, {0, 0}, {400, 0}},
        {"full arc filling its hole",
         [](AppState* s, ListHead* l) { geo_add_arc(s, l, 0, 1, 201, 100, 0, 0, 100, 0, 100, 0); }, 1, {0, 0},
         {401, 401}},
        {"half arc", [](AppState* s, ListHead* l) { geo_add_arc(s, l, 0, 1, 20, 100, 0, 0, 100, 0, -100, 0); }, 0,
         {}, {}},
        {"dark then clear circle",
         [](AppState* s, ListHead* l) {
             geo_add_circle(s, l, 0, 200, 0, 0, 3, 4);
             geo_add_circle(s, l, 1, 100, 0, 0, 3, 4);
         },
         7, {3, 4}, {400, 200}},
        {"clear then dark circle",
         [](AppState* s, ListHead* l) {
             geo_add_circle(s, l, 1, 100, 0, 0, 3, 4);
             geo_add_circle(s, l, 0, 200, 0, 0, 3, 4);
         },
         0, {}, {}},
        {"ring with diagonal clear spokes", [&](AppState* s, ListHead* l) { ring_with(s, l, 45, 135); }, 5,
         ring_centre, {1000, 600}},
        {"ring with spokes on the axes", [&](AppState* s, ListHead* l) { ring_with(s, l, 0, 90); }, 0, {}, {}},
        {"ring with two spokes at 45", [&](AppState* s, ListHead* l) { ring_with(s, l, 45, 225); }, 0, {}, {}},
        {"arc filling its hole before spokes",
         [](AppState* s, ListHead* l) {
             geo_add_arc(s, l, 0, 1, 300, 100, 0, 0, 100, 0, 100, 0);
             shp_line(s, l, {{-600, -600}, {600, 600}}, 200, 0x02);
             shp_line(s, l, {{600, -600}, {-600, 600}}, 200, 0x02);
         },
         1, {0, 0}, {500, 500}},
        {"five Items",
         [](AppState* s, ListHead* l) {
             for (int i = 0; i < 5; ++i)
                 geo_add_circle(s, l, 0, 100, 0, 0, 0, 0);
         },
         0, {}, {}},
    };
    for (const RecCase& c : cases) {
        ShpList list;
        c.build(app.ptr(), list.list);
        DbPoint centre{-1, -1}, size{-1, -1};
        EXPECT_EQ(pad_recognise(app.ptr(), list.list, &centre, &size), c.type) << c.name;
        if (!c.type)
            continue;
        EXPECT_EQ(centre.x, c.centre.x) << c.name;
        EXPECT_EQ(centre.y, c.centre.y) << c.name;
        EXPECT_EQ(size.x, c.size.x) << c.name;
        EXPECT_EQ(size.y, c.size.y) << c.name;
    }
}

// What the builders draw is read back as the shape it is.
TEST(ShpRecognise, BuiltShapesAreReadBack)
{
    App app;
    undo_set_recording(0);
    struct {
        const char* name;
        std::function<void(AppState*, ListHead*)> build;
        int type;
        DbPoint centre, size;
    } cases[] = {
        {"oblong", [](AppState* s, ListHead* l) { shp_add_oblong(s, l, 600000, 200000, 10, 20); }, 9, {10, 20},
         {600000, 200000}},
        {"tall oblong", [](AppState* s, ListHead* l) { shp_add_oblong(s, l, 200000, 600000, 0, 0); }, 9, {0, 0},
         {200000, 600000}},
        {"round oblong", [](AppState* s, ListHead* l) { shp_add_oblong(s, l, 300000, 300000, 0, 0); }, 1, {0, 0},
         {300000, 300000}},
        {"rect line", [](AppState* s, ListHead* l) { shp_add_rect_line(s, l, 600000, 200000, 30, 40); }, 3,
         {30, 40}, {600000, 200000}},
        {"square rect line", [](AppState* s, ListHead* l) { shp_add_rect_line(s, l, 300000, 300000, 0, 0); }, 2,
         {0, 0}, {300000, 300000}},
        {"octagon, stored clockwise",
         [](AppState* s, ListHead* l) {
             ListHead* v = vtx_list_new();
             shp_octagon_outline(1000000, 50, 60, v);
             vtx_list_reverse(v);
             geo_add_polygon(s, l, 0, v);
         },
         8, {50, 60}, {1000000, 1000000}},
        {"ring of two circles",
         [](AppState* s, ListHead* l) {
             geo_add_circle(s, l, 0, 300000, 0, 0, 0, 0);
             geo_add_circle(s, l, 1, 100000, 0, 0, 0, 0);
         },
         7, {0, 0}, {600000, 200000}},
    };
    for (const auto& c : cases) {
        ShpList list;
        c.build(app.ptr(), list.list);
        DbPoint centre{}, size{};
        EXPECT_EQ(pad_recognise(app.ptr(), list.list, &centre, &size), c.type) << c.name;
        EXPECT_EQ(centre.x, c.centre.x) << c.name;
        EXPECT_EQ(centre.y, c.centre.y) << c.name;
        EXPECT_EQ(size.x, c.size.x) << c.name;
        EXPECT_EQ(size.y, c.size.y) << c.name;
    }
}

}  // namespace
