// The clipper for two outlines (crossings, union, difference), cutting voids
// into polygons and the outline of a stroked border line, with areas checked
// against shapely.
#include <cmath>
#include <sstream>

#include "poly_test_util.h"

namespace {

using poly_test::box_ring;
using poly_test::kMil;
using poly_test::ring_of;

using PolyClip = poly_test::Fixture;

// "[(x, y), ...]" of a vertex list, for the oracle
std::string py_points(ListHead* list)
{
    // The text has to stay on one line, because the oracle reads one expression per line. The
    // comma left after the last point is legal in a Python list, and an empty vertex list gives
    // "[]".
    std::ostringstream out;
    out << '[';
    for (const DbPoint& p : poly_test::points(list))
        out << '(' << p.x << ',' << p.y << "),";
    out << ']';
    return out.str();
}

std::string py_points(const std::vector<DbPoint>& points)
{
    // Same text as the overload above, for the case tables. It lets the oracle work from the
    // coordinates as written, before any clipper call has touched a ring.
    std::ostringstream out;
    out << '[';
    for (const DbPoint& p : points)
        out << '(' << p.x << ',' << p.y << "),";
    out << ']';
    return out.str();
}

// the oracle evaluates one shapely expression per line and prints its area
std::vector<double> shapely_areas(const std::string& lines)
{
    // Each input line has to end in a newline and yields one number, so results come back in the
    // order the lines were added. Polygon and LinearRing are usable in the expressions because the
    // script imports them. The callers take an empty result to mean shapely is missing, and test
    // for that before they index it.
    return poly_test::oracle(R"PY(
import sys
from shapely.geometry import Polygon, LineString, LinearRing
for line in open(sys.argv[1]):
    print(eval(line).area)
)PY",
                             lines);
}

// The points come in by value, so the case table keeps its order and can still be printed for the
// oracle afterwards.
std::vector<DbPoint> turned(std::vector<DbPoint> p, bool clockwise)
{
    // the rings below are written counter-clockwise
    if (clockwise)
        std::reverse(p.begin(), p.end());
    return p;
}

int count_type(ListHead* list, int type)
{
    // The type argument is a bit mask and one matching bit is enough. With 0x0C a vertex counts
    // once whether it carries 0x04, 0x08 or both.
    int n = 0;
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v))
        n += (vtx_type(v) & type) ? 1 : 0;
    return n;
}

TEST_F(PolyClip, CrossingsAreMarkedIntoBothOutlines)
{
    // The return value and the node count are checked separately because they can disagree: a
    // shared corner leaves one node and still returns 0.
    struct Case {
        const char* what;
        std::vector<DbPoint> a, b;
        int result;
        int nodes;
    };
    // The node counts can be worked out by hand. The overlapping squares cross at (1000, 500) and
    // (500, 1000), so 2. The shared stretch gives only its two ends, (1000, 200) and (1000, 800).
    // The bar's sides x = 400 and x = 600 each cross y = 0 and y = 1000, so 4.
    const Case cases[] = {
        {"overlapping squares", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},
         {{500, 500}, {1500, 500}, {1500, 1500}, {500, 1500}}, 1, 2},
        {"apart", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, {{2000, 0}, {3000, 0}, {3000, 1000}, {2000, 1000}}, 0,
         0},
        {"a shared stretch of edge", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},
         {{1000, 200}, {2000, 200}, {2000, 800}, {1000, 800}}, 1, 2},
        {"a shared corner only", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},
         {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}}, 0, 1},
        {"a bar across", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},
         {{400, -100}, {600, -100}, {600, 1100}, {400, 1100}}, 1, 4},
    };
    for (const Case& c : cases) {
        ListHead* a = ring_of(c.a);
        ListHead* b = ring_of(c.b);
        ListHead* crossings = lst_new_counted();
        EXPECT_EQ(poly_mark_crossings(a, b, crossings), c.result) << c.what;
        EXPECT_EQ(crossings->count, c.nodes) << c.what;
        for (auto* t = static_cast<TouchPoint*>(crossings->first); t; t = t->next) {
            // Each node ties together one vertex of a and one of b at the same place. This is an
            // ASSERT because the checks below read through both pointers.
            ASSERT_TRUE(poly_vertex_in_list(t->first, a) && poly_vertex_in_list(t->second, b)) << c.what;
            EXPECT_EQ(vtx_location(t->first).x, t->x) << c.what;
            EXPECT_EQ(vtx_location(t->second).y, t->y) << c.what;
            // Bit 0x04 marks a vertex as a crossing. The next test checks that poly_combine takes
            // it off again.
            EXPECT_TRUE(vtx_type(t->first) & 0x04) << c.what;
            EXPECT_TRUE(vtx_type(t->second) & 0x04) << c.what;
        }
        // The nodes point at vertices of both rings, so they are released while the rings still
        // exist.
        touch_list_free(crossings);
        vtx_list_free(a, 1);
        vtx_list_free(b, 1);
    }
}

TEST_F(PolyClip, UnionAndDifferenceMatchShapely)
{
    struct Case {
        const char* what;
        std::vector<DbPoint> a, b;  // counter-clockwise
        int subtract;
        int pieces;  // polygon Items of the difference
    };
    // The coordinates below are fractions of m in integer arithmetic. m / 3 is rounded down, and
    // the oracle gets the same rounded numbers, so the rounding does not show up as a difference.
    const std::int32_t m = 100 * kMil;
    // Expected areas in units of m * m: the two squares joined at a corner give 1 + 2.25 - 0.25 =
    // 3, and the square less its corner gives 1 - 0.25 = 0.75. The upright bar leaves strips m / 3
    // and m / 2 wide, two pieces. The slanted band has ends on x + y = m / 10 and x + y = 19 * m /
    // 10, so small triangles survive at two corners beside the two large ones.
    const Case cases[] = {
        {"squares overlapping at a corner", {{0, 0}, {m, 0}, {m, m}, {0, m}},
         {{m / 2, m / 2}, {2 * m, m / 2}, {2 * m, 2 * m}, {m / 2, 2 * m}}, 0, 0},
        {"a diamond over a square", {{0, 0}, {m, 0}, {m, m}, {0, m}}, {{m, m / 2 - m / 3}, {m + m / 3, m / 2},
                                                                     {m, m / 2 + m / 3}, {m - m / 3, m / 2}},
         0, 0},
        {"an L joined by a bar", {{0, 0}, {m, 0}, {m, m / 4}, {m / 4, m / 4}, {m / 4, m}, {0, m}},
         {{m / 8, 3 * m / 4}, {3 * m / 2, 3 * m / 4}, {3 * m / 2, 7 * m / 8}, {m / 8, 7 * m / 8}}, 0, 0},
        {"a square less its corner", {{0, 0}, {m, 0}, {m, m}, {0, m}},
         {{m / 2, m / 2}, {2 * m, m / 2}, {2 * m, 2 * m}, {m / 2, 2 * m}}, 1, 1},
        {"a square cut in two by a bar", {{0, 0}, {m, 0}, {m, m}, {0, m}},
         {{m / 3, -m / 10}, {m / 2, -m / 10}, {m / 2, 2 * m}, {m / 3, 2 * m}}, 1, 2},
        // the band's ends cut off two corners as well
        {"a square less a slanted band", {{0, 0}, {m, 0}, {m, m}, {0, m}},
         {{-m / 10, m / 5}, {m / 5, -m / 10}, {11 * m / 10, 4 * m / 5}, {4 * m / 5, 11 * m / 10}}, 1, 4},
    };
    std::vector<double> ours;
    std::string lines;
    for (const Case& c : cases) {
        // a difference takes the outline clockwise and the cut counter-clockwise
        ListHead* a = ring_of(turned(c.a, c.subtract == 1));
        // The second outline is counter-clockwise in both modes. Only the first one is turned, so
        // the two rings run the same way for a union and opposite ways for a difference.
        ListHead* b = ring_of(c.b);
        ListHead* crossings = lst_new_counted();
        // poly_combine works from the marks and nodes made here, so a case without a real crossing
        // stops the test at this point.
        ASSERT_EQ(poly_mark_crossings(a, b, crossings), 1) << c.what;
        ListHead* items = lst_new_counted();
        int changed = 0;
        ListHead* result = poly_combine(state, crossings, a, b, c.subtract, items, &changed, 0);
        EXPECT_EQ(changed, 1) << c.what;
        // The mask covers bit 0x08 as well as the 0x04 set by the marking, and both input rings
        // have to be free of them after the call.
        EXPECT_EQ(count_type(a, 0x0C) + count_type(b, 0x0C), 0) << c.what << ": marks cleared";
        // The two modes deliver their answer in different places: the pieces of a difference
        // arrive as Items in the list, while a union comes back as the returned vertex list.
        if (c.subtract) {
            EXPECT_EQ(items->count, c.pieces) << c.what;
            // A difference may fall into several pieces, so their areas are summed and compared
            // with the one number shapely gives for the whole difference.
            double area = 0.0;
            for (Item* p = itm_first(items); p; p = itm_next(p)) {
                EXPECT_EQ(poly_is_simple(itm_vertices(p)), 1) << c.what;
                area += poly_item_area(p);
            }
            // poly_item_area counts in millions of square units, while the oracle works in square
            // units. The factor 1e6 brings them together.
            ours.push_back(area * 1e6);
            // The table's counter-clockwise points are printed even though ring a was turned.
            // Shapely's area does not depend on the direction of a ring.
            lines += "Polygon(" + py_points(c.a) + ").difference(Polygon(" + py_points(c.b) + "))\n";
        } else {
            EXPECT_EQ(items->count, 0) << c.what << ": nothing enclosed, and keep is clear";
            ASSERT_NE(result, nullptr) << c.what;
            // Both inputs were counter-clockwise and the union comes back with orientation -1,
            // hence the fabs on its signed area. That area is already in square units and takes no
            // factor.
            EXPECT_EQ(poly_orientation(result), -1) << c.what;
            ours.push_back(std::fabs(poly_signed_area(result)));
            lines += "Polygon(" + py_points(c.a) + ").union(Polygon(" + py_points(c.b) + "))\n";
        }
        vtx_list_free(result, 1);
        itm_list_free(items);
        touch_list_free(crossings);
        vtx_list_free(a, 1);
        vtx_list_free(b, 1);
    }
    const std::vector<double> ref = shapely_areas(lines);
    if (ref.empty())
        GTEST_SKIP() << "shapely is not installed";
    // Each case adds one area and one line in the same pass, so index i means the same case in
    // ours, ref and cases.
    ASSERT_EQ(ref.size(), ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i)
        EXPECT_NEAR(ours[i], ref[i], ref[i] * 0.001) << cases[i].what;
}

TEST_F(PolyClip, OutlinesThatDoNotMeetChangeNothingUnlessTurnedApart)
{
    // The boxes lie 2000 units apart, so there is never a crossing and only the direction of the
    // second ring differs between the two passes.
    for (const bool opposite : {false, true}) {
        ListHead* a = box_ring(0, 0, 1000, 1000);
        ListHead* b = box_ring(3000, 0, 4000, 1000);
        if (opposite)
            vtx_list_reverse(b);
        ListHead* crossings = lst_new_counted();
        EXPECT_EQ(poly_mark_crossings(a, b, crossings), 0);
        // Starting from -1, a call that never wrote the flag would fail both passes.
        int changed = -1;
        ListHead* result = poly_combine(state, crossings, a, b, 0, nullptr, &changed, 0);
        EXPECT_EQ(changed, opposite ? 1 : 0) << opposite;
        vtx_list_free(result, 1);
        touch_list_free(crossings);
        vtx_list_free(a, 1);
        vtx_list_free(b, 1);
    }
}

class PolyVoidCut : public poly_test::Fixture {
protected:
    std::vector<Item*> list_items(ListHead* list)
    {
        std::vector<Item*> out;
        for (Item* p = itm_first(list); p; p = itm_next(p))
            out.push_back(p);
        return out;
    }
    // a 100-mil square polygon at the origin with the given square voids
    Item* square_with_voids(std::initializer_list<Box> voids)
    {
        // The voids are attached one by one after the polygon exists, so a test may pass an empty
        // list for a plain square.
        Item* p = add_polygon(box_ring(0, 0, 100 * kMil, 100 * kMil));
        for (const Box& b : voids)
            add_void(p, box_ring(b.minx, b.miny, b.maxx, b.maxy));
        return p;
    }
    std::string py_item(Item* p)
    {
        // Builds shapely's two-argument Polygon, outline first and then a list of holes. Without
        // voids the second list is just "[]".
        std::string s = "Polygon(" + py_points(itm_vertices(p)) + ", [";
        for (Item* v = itm_first(itm_poly_voids(p)); v; v = itm_next(v))
            s += py_points(itm_vertices(v)) + ",";
        return s + "])";
    }
};

TEST_F(PolyVoidCut, AVoidOverTwoVoidsBecomesOne)
{
    const std::int32_t m = kMil;
    // The voids span x 10 to 30 and x 60 to 80 mil, both at y 20 to 40. The cut spans x 20 to 70
    // and y 25 to 35, overlapping each by 10 by 10. The merged void covers 400 + 400 + 500 - 200 =
    // 1100 square mils and leaves 8900 of 10000.
    Item* p = square_with_voids({Box{10 * m, 40 * m, 30 * m, 20 * m}, Box{60 * m, 40 * m, 80 * m, 20 * m}});
    const std::string before = py_item(p);
    ListHead* cut = box_ring(20 * m, 25 * m, 70 * m, 35 * m);
    ListHead* out = lst_new_counted();
    ASSERT_EQ(poly_add_void(state, p, cut, nullptr, out), 1);
    ASSERT_EQ(out->count, 1);
    Item* q = itm_first(out);
    EXPECT_EQ(itm_poly_sense(q), 1);
    EXPECT_EQ(itm_poly_subtype(q), 0);
    ASSERT_EQ(itm_poly_voids(q)->count, 1) << "the three voids merged";
    EXPECT_EQ(itm_poly_sense(itm_first(itm_poly_voids(q))), -1);
    // The result is a new Item and the source keeps its two voids, so the caller owns both
    // afterwards.
    EXPECT_EQ(itm_poly_voids(p)->count, 2) << "the polygon passed is left as it was";
    const std::vector<double> ref = shapely_areas(before + ".difference(Polygon(" + py_points(cut) + "))\n");
    if (ref.empty())
        GTEST_SKIP() << "shapely is not installed";
    EXPECT_NEAR(poly_item_area(q) * 1e6, ref[0], ref[0] * 0.001);
    vtx_list_free(cut, 1);
    // The Items are deleted out of the list first and the bare head is freed separately after
    // them.
    itm_list_delete_all(state, out, 0);
    lst_free_head(out);
}

TEST_F(PolyVoidCut, AVoidCuttingThePolygonGivesTwoPiecesWithTheirVoids)
{
    const std::int32_t m = kMil;
    // The band lies between y = x - 20 and y = x + 20 mil. The first void has y - x from 30 to 70
    // and the second from -70 to -30, so there is one on each side. The band's ends pass exactly
    // through the corners (0, 0) and (100, 100), which leaves no small corner pieces. Each
    // triangle has legs of 80 mil and keeps 3200 - 400 = 2800 square mils.
    Item* p = square_with_voids({Box{10 * m, 80 * m, 30 * m, 60 * m}, Box{70 * m, 40 * m, 90 * m, 20 * m}});
    const std::string before = py_item(p);
    // a slanted band from the bottom-left to the top-right edge, between the voids
    ListHead* cut = poly_test::ring({{-10 * m, 10 * m}, {10 * m, -10 * m}, {110 * m, 90 * m}, {90 * m, 110 * m}});
    ListHead* out = lst_new_counted();
    ASSERT_EQ(poly_add_void(state, p, cut, nullptr, out), 1);
    const std::vector<Item*> pieces = list_items(out);
    ASSERT_EQ(pieces.size(), 2u);
    std::string lines;
    for (Item* q : pieces) {
        EXPECT_EQ(itm_poly_voids(q)->count, 1) << "each piece keeps the void inside it";
        Item* w = itm_first(itm_poly_voids(q));
        // One vertex is enough to place the void, as neither void touches the band.
        const DbPoint at = vtx_location(vtx_first(itm_vertices(w)));
        EXPECT_EQ(poly_point_inside(at.x, at.y, itm_vertices(q)), 1);
        // The order of the pieces in the list is not relied on. Intersecting the exact answer with
        // a piece's own outline picks out the part that piece should hold, voids included.
        lines += "Polygon(" + py_points(itm_vertices(q)) + ").intersection(" + before + ".difference(Polygon(" +
                 py_points(cut) + ")))\n";
    }
    std::vector<double> ours;
    for (Item* q : pieces)
        ours.push_back(poly_item_area(q) * 1e6);
    const std::vector<double> ref = shapely_areas(lines);
    if (ref.empty())
        GTEST_SKIP() << "shapely is not installed";
    ASSERT_EQ(ref.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_NEAR(ours[i], ref[i], ref[i] * 0.001) << i;
    vtx_list_free(cut, 1);
    itm_list_delete_all(state, out, 0);
    lst_free_head(out);
}

TEST_F(PolyVoidCut, VoidsOutsideOrInsideVoidsChangeNothingAndCoveredVoidsGo)
{
    const std::int32_t m = kMil;
    struct Case {
        const char* what;
        Box cut;
        int result;
        int voids;  // of the rebuilt polygon
    };
    // A result of 0 also means an empty output list, so the void count is only looked at for the
    // cases that return 1.
    const Case cases[] = {
        {"boxes apart", Box{200 * m, 140 * m, 240 * m, 120 * m}, 0, 0},
        {"inside an existing void", Box{15 * m, 35 * m, 25 * m, 25 * m}, 0, 0},
        {"inside the polygon, apart from the void", Box{60 * m, 90 * m, 90 * m, 60 * m}, 1, 2},
        {"covering the existing void", Box{5 * m, 45 * m, 45 * m, 5 * m}, 1, 1},
    };
    for (const Case& c : cases) {
        Item* p = square_with_voids({Box{10 * m, 40 * m, 30 * m, 20 * m}});
        ListHead* cut = box_ring(c.cut.minx, c.cut.miny, c.cut.maxx, c.cut.maxy);
        ListHead* out = lst_new_counted();
        EXPECT_EQ(poly_add_void(state, p, cut, nullptr, out), c.result) << c.what;
        EXPECT_EQ(out->count, c.result) << c.what;
        if (c.result) {
            EXPECT_EQ(itm_poly_voids(itm_first(out))->count, c.voids) << c.what;
            // The comparisons act as 0 or 1 and switch terms on by void count. Two voids give
            // 10000 - 400 - 900 = 8700 square mils. One void is the 40 by 40 cut that swallowed
            // the old void, 10000 - 1600 = 8400.
            double expected = 100.0 * 100 - 20 * 20 * (c.voids == 2) - 40.0 * 40 * (c.voids == 1) -
                              30.0 * 30 * (c.voids == 2);
            EXPECT_NEAR(poly_item_area(itm_first(out)), expected * kMil * kMil * 1e-6, expected * 1e-6) << c.what;
        }
        vtx_list_free(cut, 1);
        itm_list_delete_all(state, out, 0);
        lst_free_head(out);
    }
}

bool on_grid(ListHead* list)
{
    // The remainder is 0 for negative multiples too, so coordinates left of or below the origin
    // are judged correctly. An empty list passes.
    for (const DbPoint& p : poly_test::points(list))
        if (p.x % 127 != 0 || p.y % 127 != 0)
            return false;
    return true;
}

TEST_F(PolyClip, StrokedBordersOnTheGridEncloseTheirArea)
{
    const std::int32_t m = kMil;
    struct Case {
        const char* what;
        std::vector<DbPoint> line;  // closed by repeating the first
        int aperture;               // table index, or -1 for the width
        std::int32_t width;
        const char* cap;  // shapely's end style for the outer area
        bool grid;        // every vertex on the grid (crossings of slanted sides are not)
    };
    // The first square, stroked 10 mil wide, encloses 90 by 90 = 8100 square mils. The third
    // encloses the same, and with its square corners the outer area is 110 by 110 = 12100.
    const Case cases[] = {
        {"round, a square ring", {{0, 0}, {100 * m, 0}, {100 * m, 100 * m}, {0, 100 * m}}, -1, 10 * m, "1", true},
        {"round D11, a slanted ring", {{0, 0}, {70 * m, 30 * m}, {40 * m, 100 * m}, {-30 * m, 70 * m}},
         apt_index_of_dcode(11), 0, "1", false},
        {"square D13, a square ring", {{0, 0}, {100 * m, 0}, {100 * m, 100 * m}, {0, 100 * m}},
         apt_index_of_dcode(13), 0, "3", true},
    };
    std::string lines;
    std::vector<double> ours;
    for (const Case& c : cases) {
        ListHead* line = ring_of(c.line);
        ListHead* outline = nullptr;
        ListHead* items = nullptr;
        EXPECT_EQ(poly_line_to_outline(state, line, &outline, &items, c.aperture, c.width), 0) << c.what;
        ASSERT_NE(outline, nullptr) << c.what;
        ASSERT_NE(items, nullptr) << c.what;
        EXPECT_EQ(poly_orientation(outline), -1) << c.what;
        // The grid is demanded only where the case promises it. The slanted ring passes with any
        // vertices.
        EXPECT_TRUE(on_grid(outline) || !c.grid) << c.what;
        ASSERT_EQ(items->count, 1) << c.what << ": the area the ring encloses";
        Item* inside = itm_first(items);
        EXPECT_TRUE(on_grid(itm_vertices(inside)) || !c.grid) << c.what;
        EXPECT_EQ(itm_poly_sense(inside), 1) << c.what;
        // Shapely needs the stroke width in units. A case with an aperture has width 0, so the
        // size is given here again: 20 mil for D11 and 10 mil for D13. A new aperture in the table
        // needs its size added here.
        const std::int32_t w = c.width ? c.width : (c.aperture == apt_index_of_dcode(11) ? 20 * m : 10 * m);
        const std::string path = "LinearRing(" + py_points(c.line) + ")";
        const std::string half = std::to_string(w / 2);
        // Buffering the closed path gives a ring whose hole is the enclosed area. The cap value
        // also picks the join: style 3 goes with mitred corners (2), the others with round ones
        // (1).
        lines += "Polygon(" + path + ".buffer(" + half + ", cap_style=" + c.cap + ", join_style=" +
                 (std::string(c.cap) == "3" ? "2" : "1") + ").interiors[0])\n";
        lines += "Polygon(" + path + ".buffer(" + half + ", cap_style=" + c.cap + ", join_style=" +
                 (std::string(c.cap) == "3" ? "2" : "1") + ").exterior)\n";
        // The inner area goes in before the outer one, matching the two lines above, so even
        // indexes are inner, odd ones outer, and i / 2 is the case. Only the Item's area needs the
        // factor 1e6.
        ours.push_back(poly_item_area(inside) * 1e6);
        ours.push_back(std::fabs(poly_signed_area(outline)));
        vtx_list_free(outline, 1);
        itm_list_free(items);
        vtx_list_free(line, 1);
    }
    const std::vector<double> ref = shapely_areas(lines);
    if (ref.empty())
        GTEST_SKIP() << "shapely is not installed";
    ASSERT_EQ(ref.size(), ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i)
        // the inner area has sharp corners; the outer one rounds them in
        // 45-degree steps where the oracle rounds finely
        EXPECT_NEAR(ours[i], ref[i], ref[i] * (i % 2 ? 0.01 : 0.002)) << cases[i / 2].what << (i % 2 ? " outer" : " inner");
}

TEST_F(PolyClip, OneSlantedStrokeLiesOnTheGrid)
{
    // None of these coordinates is a multiple of 127 (1000 leaves 111, for example), so vertices
    // on the grid can only come from poly_line_to_outline itself.
    ListHead* line = poly_test::ring({{1000, 2000}, {400000, 912345}}, false);
    ListHead* outline = nullptr;
    ListHead* items = nullptr;
    EXPECT_EQ(poly_line_to_outline(state, line, &outline, &items, apt_index_of_dcode(10), 0), 0);
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(on_grid(outline)) << poly_test::coords(outline);
    // A half circle takes four steps of 45 degrees, so the two ends have eight arc sides between
    // them. The check is a lower bound and not an exact count.
    EXPECT_GE(vtx_count(outline), 9) << "two half circles in 45-degree steps";
    // A single stroke encloses nothing, yet the list is still created and has to be freed.
    EXPECT_EQ(items->count, 0);
    vtx_list_free(outline, 1);
    itm_list_free(items);
    vtx_list_free(line, 1);
}

TEST_F(PolyClip, ALineWithoutWidthGivesItsOwnOutline)
{
    ListHead* line = box_ring(0, 0, 1000, 1000);
    ListHead* outline = nullptr;
    ListHead* items = nullptr;
    // Aperture -1 together with width 0 means no stroke at all. The outline and the enclosed Item
    // are then the same square, run in opposite directions.
    EXPECT_EQ(poly_line_to_outline(state, line, &outline, &items, -1, 0), 0);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(poly_orientation(outline), -1);
    ASSERT_EQ(items->count, 1);
    EXPECT_EQ(poly_orientation(itm_vertices(itm_first(items))), 1);
    EXPECT_NEAR(std::fabs(poly_signed_area(outline)), 1e6, 1.0);
    vtx_list_free(outline, 1);
    itm_list_free(items);
    vtx_list_free(line, 1);
}

}  // namespace
