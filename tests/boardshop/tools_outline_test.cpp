// The polygon outline test: bow-ties and self-crossing voids refused with the
// crossing point named in the box, pattern fills passing on their outline,
// and the ring test compared with shapely's simplicity on many rings.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/records.h"
#include "tools/tools.h"

#include "aperture_shape_util.h"
#include "design_fixture.h"
#include "test_tools.h"

namespace {

using OtlRing = std::vector<DbPoint>;

ListHead* otl_list(const OtlRing& ring, bool close)
{
    ListHead* list = vtx_list_new();
    for (const DbPoint& p : ring)
        vtx_append(list, p.x, p.y, 0);
    if (close && !ring.empty())
        vtx_append(list, ring.front().x, ring.front().y, 0);
    return list;
}

class ToolsOutline : public design_test::StartedDesign {
protected:
    std::vector<Item*> made;
    void TearDown() override
    {
        for (Item* it : made)
            itm_free(it);
        design_test::StartedDesign::TearDown();
    }
    Item* polygon(const OtlRing& outline, const std::vector<OtlRing>& voids, int subtype = 0)
    {
        Item* item = itm_poly_new(otl_list(outline, true), state->attr, 1, subtype);
        if (!voids.empty()) {
            ListHead* list = itm_poly_void_list(item);
            for (const OtlRing& v : voids)
                itm_list_append(list, itm_poly_new(otl_list(v, true), state->attr, -1, 0));
        }
        made.push_back(item);
        return item;
    }
};

const OtlRing kOtlSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
const OtlRing kOtlBowTie = {{0, 0}, {100, 100}, {100, 0}, {0, 100}};
const OtlRing kOtlSmallBowTie = {{20, 20}, {60, 60}, {60, 20}, {20, 60}};
const OtlRing kOtlHole = {{20, 20}, {60, 20}, {60, 60}, {20, 60}};

TEST_F(ToolsOutline, CodesOfTheTest)
{
    struct Case {
        const char* name;
        OtlRing outline;
        std::vector<OtlRing> voids;
        int subtype;
        int code;
    } cases[] = {
        {"plain square without voids", kOtlSquare, {}, 0, 0},
        {"square with a good void", kOtlSquare, {kOtlHole}, 0, 0},
        {"bow-tie outline", kOtlBowTie, {}, 0, 4},
        {"bow-tie void", kOtlSquare, {kOtlHole, kOtlSmallBowTie}, 0, 5},
        {"pattern fill passes on its outline", kOtlSquare, {kOtlSmallBowTie}, 1, 0},
        {"pattern fill with a bow-tie outline", kOtlBowTie, {}, 1, 4},
        {"plane area tests its voids", kOtlSquare, {kOtlHole, kOtlSmallBowTie}, 2, 5},
        {"two points", {{0, 0}, {10, 0}}, {}, 0, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sel_poly_outline_test(state, polygon(c.outline, c.voids, c.subtype)), c.code) << c.name;
    EXPECT_EQ(sel_poly_outline_test(state, nullptr), 1);
    // without a void list at all
    Item* bare = polygon(kOtlSquare, {});
    ListHead* voids = bare->u.poly.voids;
    bare->u.poly.voids = nullptr;
    EXPECT_EQ(sel_poly_outline_test(state, bare), 1);
    EXPECT_EQ(sel_poly_outline_refuse(state, bare), 0);
    bare->u.poly.voids = voids;
    ListHead* line = vtx_list_new();
    vtx_append(line, 0, 0, 0);
    vtx_append(line, 10, 0, 0);
    Item* item = itm_line_new(line, state->attr);
    made.push_back(item);
    EXPECT_EQ(sel_poly_outline_test(state, item), 1);
    EXPECT_EQ(sel_poly_outline_refuse(state, item), 0);
}

TEST_F(ToolsOutline, RefusalNamesTheCrossingPoint)
{
    state->settings->unit_system = 3;  // database units: the point reads as it is
    state->settings->resolution = 1;
    plat::expect_box("Polygon outline is invalid at", plat::kDefaultButton);
    EXPECT_EQ(sel_poly_outline_refuse(state, polygon(kOtlBowTie, {})), 1);
    plat::expect_box("Void outline is invalid at", plat::kDefaultButton);
    EXPECT_EQ(sel_poly_outline_refuse(state, polygon(kOtlSquare, {kOtlSmallBowTie})), 1);
    EXPECT_EQ(sel_poly_outline_refuse(state, polygon(kOtlSquare, {kOtlHole})), 0);
    EXPECT_EQ(sel_poly_outline_refuse(state, polygon(kOtlSquare, {})), 0);
    std::vector<std::string> boxes;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "box")
            boxes.push_back(e.caption + "|" + e.text);
    char at[64];
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], std::string("Copy Polygon|Void outline is invalid at ") + sel_point_text(state, at, sizeof at) +
                            "\nOperation Cancelled");
    // the small bow-tie crosses at (40, 40), the large one at (50, 50)
    EXPECT_EQ(state->session->cross_x, 40);
    EXPECT_EQ(state->session->cross_y, 40);
    EXPECT_EQ(sel_poly_outline_test(state, polygon(kOtlBowTie, {})), 4);
    EXPECT_EQ(state->session->cross_x, 50);
    EXPECT_EQ(state->session->cross_y, 50);
    EXPECT_EQ(boxes[0].rfind("Copy Polygon|Polygon outline is invalid at ", 0), 0u);
}

const char* const kOtlScript = R"PY(
import sys
from shapely.geometry import LinearRing
for line in open(sys.argv[1]):
    name, pts = line.rstrip('\n').split('|')
    v = list(map(int, pts.split()))
    ring = LinearRing(list(zip(v[0::2], v[1::2])))
    print(name, 1 if ring.is_simple else 0)
)PY";

TEST_F(ToolsOutline, RingTestAgreesWithShapelySimplicity)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    std::vector<OtlRing> rings = {kOtlSquare, kOtlBowTie,
                                  // a pentagram, an L, a spike, a touching vertex
                                  {{0, 0}, {50, 150}, {100, 0}, {-20, 100}, {120, 100}},
                                  {{0, 0}, {60, 0}, {60, 20}, {20, 20}, {20, 60}, {0, 60}},
                                  {{0, 0}, {100, 0}, {100, 100}, {100, 50}, {0, 100}},
                                  {{0, 0}, {100, 0}, {50, 50}, {100, 100}, {0, 100}, {50, 50}},
                                  {{0, 0}, {100, 0}, {100, 100}, {50, 0}, {0, 100}}};
    std::mt19937 gen(110);
    std::uniform_int_distribution<int> coord(0, 6), count(3, 7);
    while (rings.size() < 400) {
        OtlRing r;
        const int n = count(gen);
        for (int i = 0; i < n; ++i) {
            DbPoint p{coord(gen) * 1000, coord(gen) * 1000};
            if (r.empty() || r.back().x != p.x || r.back().y != p.y)
                r.push_back(p);
        }
        while (r.size() > 1 && r.front().x == r.back().x && r.front().y == r.back().y)
            r.pop_back();
        if (r.size() >= 3)
            rings.push_back(r);
    }
    std::string text;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        text += "r" + std::to_string(i) + "|";
        for (const DbPoint& p : rings[i])
            text += std::to_string(p.x) + " " + std::to_string(p.y) + " ";
        text += std::to_string(rings[i][0].x) + " " + std::to_string(rings[i][0].y) + "\n";
    }
    frame_test::TempDir dir;
    frame_test::write_file(dir.file("rings.txt"), text);
    frame_test::write_file(dir.file("check.py"), kOtlScript);
    const std::string out = apt_test::capture(std::string(KORVEL_PYTHON) + " '" + dir.file("check.py") + "' '" +
                                              dir.file("rings.txt") + "'");
    std::string expected;
    int invalid = 0;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        const int code = sel_poly_outline_test(state, polygon(rings[i], {}));
        invalid += code == 4;
        expected += "r" + std::to_string(i) + " " + (code == 4 ? "0" : "1") + "\n";
    }
    EXPECT_EQ(out, expected);
    // the sample holds both kinds
    EXPECT_GT(invalid, 20);
    EXPECT_LT(invalid, int(rings.size()) - 20);
}

}  // namespace
