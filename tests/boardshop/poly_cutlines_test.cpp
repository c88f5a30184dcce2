// Splitting outlines joined to their holes by cut lines into polygons with
// voids, and the ring offset with round joins.
#include <cmath>

#include "checks/checks.h"
#include "frame/frame.h"

#include "poly_test_util.h"

namespace {

using poly_test::ring;

using PolyCutLines = poly_test::Fixture;

struct CutCase {
    const char* what;
    std::vector<DbPoint> outline;
    int polygons;
    int voids;
};

TEST_F(PolyCutLines, HolesJoinedByCutLinesBecomeVoids)
{
    const CutCase cases[] = {
        // a square with one square hole reached by a vertical cut line up from the bottom edge
        {"one hole",
         {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {500, 0}, {500, 400}, {700, 400}, {700, 600}, {300, 600},
          {300, 400}, {500, 400}, {500, 0}},
         1, 1},
        // two holes, each with its own cut line
        {"two holes",
         {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {800, 0}, {800, 200}, {900, 200}, {900, 400}, {700, 400},
          {700, 200}, {800, 200}, {800, 0}, {300, 0}, {300, 500}, {400, 500}, {400, 700}, {200, 700}, {200, 500},
          {300, 500}, {300, 0}},
         1, 2},
        // the cut line's two edges 1 unit apart still pair
        {"one unit apart",
         {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {501, 0}, {501, 400}, {700, 400}, {700, 600}, {300, 600},
          {300, 400}, {500, 400}, {500, 0}},
         1, 1},
        // 2 units apart they do not: one self-touching polygon
        {"two units apart",
         {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {502, 0}, {502, 400}, {700, 400}, {700, 600}, {300, 600},
          {300, 400}, {500, 400}, {500, 0}},
         1, 0},
        // a slanted cut line is never paired
        {"slanted",
         {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {400, 0}, {500, 400}, {700, 400}, {700, 600}, {300, 600},
          {300, 400}, {500, 400}, {400, 0}},
         1, 0},
        {"no cut line", {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}}, 1, 0},
    };
    for (const CutCase& c : cases) {
        ListHead* out = lst_new_counted();
        ListHead* outline = poly_test::ring_of(c.outline);
        const DrawAttr a = attr();
        EXPECT_EQ(poly_split_cut_lines(state, &a, outline, out, 1.0, 0), c.polygons) << c.what;
        ASSERT_EQ(out->count, c.polygons) << c.what;
        Item* p = itm_first(out);
        EXPECT_EQ(itm_poly_voids(p)->count, c.voids) << c.what;
        if (c.voids > 0) {
            EXPECT_EQ(poly_is_simple(itm_vertices(p)), 1) << c.what;
            double area = std::fabs(poly_outline_area(itm_vertices(p)));
            EXPECT_NEAR(area, 1.0, 1e-3) << c.what << ": the cut line leaves nothing behind";
            for (Item* v = itm_first(itm_poly_voids(p)); v; v = itm_next(v))
                EXPECT_EQ(itm_poly_sense(v), -1) << c.what;
        }
        vtx_list_free(outline, 1);
        itm_list_delete_all(state, out, 0);
        lst_free_head(out);
    }
}

// Pieces indexed into a net's list carry that net as their index owner.
TEST_F(PolyCutLines, PiecesIndexedIntoANetsListCarryTheNet)
{
    NetRec* net = net_create(state, net_list(state), "GND");
    ASSERT_NE(net, nullptr);
    ListHead* outline = poly_test::ring_of({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}});
    const DrawAttr a = attr();
    ASSERT_EQ(poly_split_cut_lines(state, &a, outline, net_items(net), 1.0, 1), 1);
    EXPECT_EQ(itm_owner(itm_first(net_items(net))), net);
    vtx_list_free(outline, 1);
}

struct OffsetCase {
    const char* what;
    std::vector<DbPoint> ring;
    double d;
    double sect_angle;
    int vertices;  // of the result, closing repeat included
    double area;   // |signed area| of the result, square units
};

TEST_F(PolyCutLines, RingOffsetWithRoundJoins)
{
    const std::int32_t s = 100 * poly_test::kMil, d = 10 * poly_test::kMil;
    const double full = double(s) * s;
    const OffsetCase cases[] = {
        // anticlockwise: every corner inner, a sharp square shrunk by d
        {"anticlockwise square", {{0, 0}, {s, 0}, {s, s}, {0, s}}, double(d), 10.0, 5,
         double(s - 2 * d) * (s - 2 * d)},
        // clockwise: every corner outer with an arc of 9 segments at 10 degrees
        {"clockwise square", {{0, 0}, {0, s}, {s, s}, {s, 0}}, double(d), 10.0, 4 * 10 + 1,
         full + 4.0 * s * d + 3.141592653589793 * d * d},
        // a sectorize angle of 0 gives each arc as its chord
        {"chords", {{0, 0}, {0, s}, {s, s}, {s, 0}}, double(d), 0.0, 4 * 2 + 1, full + 4.0 * s * d + 2.0 * d * d},
        // a vertex on the line between its neighbours adds nothing
        {"collinear vertex", {{0, 0}, {s / 2, 0}, {s, 0}, {s, s}, {0, s}}, double(d), 10.0, 5,
         double(s - 2 * d) * (s - 2 * d)},
    };
    for (const OffsetCase& c : cases) {
        state->settings->output.sect_angle = c.sect_angle;
        ListHead* in = poly_test::ring_of(c.ring);
        vtx_remove(in, vtx_last(in), 0);  // an open ring is closed first
        ListHead* out = nullptr;
        const RingOffsetArgs args{in, &out, c.d, 4};
        ASSERT_EQ(ring_offset(state, &args), 1) << c.what;
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(vtx_count(in), int(c.ring.size()) + 1) << c.what << ": the input was closed";
        EXPECT_EQ(vtx_count(out), c.vertices) << c.what;
        EXPECT_NEAR(std::fabs(poly_signed_area(out)), c.area, c.area * 0.01) << c.what;
        vtx_list_free(in, 1);
        vtx_list_free(out, 1);
    }
}

}  // namespace
