// The segment a cursor gives a mill path under construction: quarter arcs
// of the angle lock in every quadrant (each checked to sweep a quarter turn
// in its stored direction), the L45 midpoint, the diagonal cursor, tangent
// lines and arcs after an earlier segment, and arcs by a third point.
#include <cmath>
#include <cstdint>

#include "nced_fixture.h"

namespace {

class NcedMillGeom : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        undo_push_recording(0);
        path = nc_path_new(state, 1, 1, 0, 0, 0, 0, 0);
        ASSERT_NE(path, nullptr);
        list = nc_mill_drawn_locs(path);
        nc->segment_type = 1;
        nc->tangent_arc = 0;
    }
    void TearDown() override
    {
        nc_path_free(state, nullptr, &path);
        undo_pop_recording();
        state->session->ortho_mode = 0;
        nc->segment_type = 0;
        nc->tangent_arc = 0;
        nced_test::Fixture::TearDown();
    }
    void restart()
    {
        nc_loc_delete_list(state, nullptr, list);
    }
    NcLoc* last() { return static_cast<NcLoc*>(list->last); }
    NcPath* path = nullptr;
    ListHead* list = nullptr;
};

// the sweep from s to e about c in the direction (0 counter-clockwise), degrees
double mg_sweep(DbPoint c, DbPoint s, DbPoint e, int dir)
{
    double a = std::atan2(double(e.y) - c.y, double(e.x) - c.x) - std::atan2(double(s.y) - c.y, double(s.x) - c.x);
    a = a * 180.0 / M_PI;
    if (dir)
        a = -a;
    while (a < 0)
        a += 360.0;
    return a;
}

TEST_F(NcedMillGeom, QuarterArcsOfTheAngleLockInEveryQuadrant)
{
    struct Case {
        std::int32_t cx, cy;           // cursor
        std::int32_t ox, oy;           // centre
        int dir;
        std::int32_t ex, ey;           // quarter end
    };
    const Case cases[] = {
        {100, -300, 300, 0, 0, 300, -300},    {300, -100, 0, -300, 1, 300, -300},
        {100, 300, 300, 0, 1, 300, 300},      {300, 100, 0, 300, 0, 300, 300},
        {-100, -300, -300, 0, 1, -300, -300}, {-300, -100, 0, -300, 0, -300, -300},
        {-100, 300, -300, 0, 0, -300, 300},   {-300, 100, 0, 300, 1, -300, 300},
    };
    state->session->ortho_mode = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cx) + "," + std::to_string(c.cy));
        restart();
        ASSERT_NE(nced_mill_append_vertex(state, list, 0, 0), nullptr);
        EXPECT_EQ(last()->kind, 6);
        int pending = -1;
        const DbPoint e = nced_mill_segment_end(state, list, c.cx, c.cy, &pending);
        EXPECT_EQ(pending, 0);
        EXPECT_EQ(e.x, c.ex);
        EXPECT_EQ(e.y, c.ey);
        DbPoint centre{};
        nc_arc_center(last(), &centre);
        EXPECT_EQ(centre.x, c.ox);
        EXPECT_EQ(centre.y, c.oy);
        EXPECT_EQ(nc_arc_radius(last()), 300);
        EXPECT_EQ(nc_arc_dir(last()), c.dir);
        EXPECT_NEAR(mg_sweep(centre, DbPoint{0, 0}, e, c.dir), 90.0, 1e-9);
    }
}

// L45 ends at the quarter arc's midpoint when the cursor is nearer to it;
// a diagonal cursor under L90 leaves vertically (centre level with L).
TEST_F(NcedMillGeom, MidpointUnderL45AndDiagonalCursor)
{
    state->session->ortho_mode = 1;
    nced_mill_append_vertex(state, list, 0, 0);
    int pending = -1;
    DbPoint e = nced_mill_segment_end(state, list, 212, -88, &pending);
    DbPoint centre{};
    nc_arc_center(last(), &centre);
    const std::int32_t r = nc_arc_radius(last());
    EXPECT_EQ(r, 212);
    EXPECT_NEAR(std::hypot(double(e.x) - centre.x, double(e.y) - centre.y), r, 1.0);
    // halfway: as far from L as from the quarter end (212, -212)
    EXPECT_NEAR(std::hypot(double(e.x), double(e.y)), std::hypot(double(e.x) - 212, double(e.y) + 212), 1.5);
    // a cursor at the quarter end keeps the end
    e = nced_mill_segment_end(state, list, 300, -300, &pending);
    EXPECT_EQ(e.x, 300);
    EXPECT_EQ(e.y, -300);

    state->session->ortho_mode = 0;
    e = nced_mill_segment_end(state, list, 100, -100, &pending);
    nc_arc_center(last(), &centre);
    EXPECT_EQ(centre.y, 0);  // the tangent at L is vertical
    EXPECT_EQ(centre.x, 100);
    EXPECT_EQ(e.x, 100);
    EXPECT_EQ(e.y, -100);
}

// Tangent lines after an arc: a cursor behind the arc's end gives the end
// itself, one ahead its foot on the tangent. Tangent arcs after a line:
// through the cursor, centre on the normal; a cursor on the line's
// extension leaves the arc data alone and ends at the cursor.
TEST_F(NcedMillGeom, TangentLinesAndArcs)
{
    nc->tangent_arc = 1;
    state->session->ortho_mode = 2;
    // a counter-clockwise quarter from (0, 0) about (300, 0) to (300, -300)
    nc_loc_append_plunge_arc(state, list, 0, 0, 300, 0, 300, 0);
    nc_loc_append_point(state, list, 300, -300);
    int pending = -1;
    DbPoint e = nced_mill_segment_end(state, list, 100, -350, &pending);
    EXPECT_EQ(e.x, 300);
    EXPECT_EQ(e.y, -300);
    e = nced_mill_segment_end(state, list, 500, -250, &pending);
    EXPECT_EQ(e.x, 500);
    EXPECT_EQ(e.y, -300);

    restart();
    nc_loc_append_plunge(state, list, 0, 0);
    nc_loc_append_arc(state, list, 100, 0, 100, 0, 0, 0);
    e = nced_mill_segment_end(state, list, 200, 100, &pending);
    DbPoint centre{};
    nc_arc_center(last(), &centre);
    EXPECT_EQ(centre.x, 100);
    EXPECT_EQ(centre.y, 100);
    EXPECT_EQ(nc_arc_radius(last()), 100);
    EXPECT_EQ(nc_arc_dir(last()), 0);
    EXPECT_EQ(e.x, 200);
    EXPECT_EQ(e.y, 100);
    // under L90 the nearest axis point of that circle
    state->session->ortho_mode = 0;
    e = nced_mill_segment_end(state, list, 190, 120, &pending);
    nc_arc_center(last(), &centre);
    EXPECT_EQ(e.x, centre.x + nc_arc_radius(last()));  // the circle's right axis point
    EXPECT_EQ(e.y, centre.y);

    restart();
    nc_loc_append_plunge(state, list, 0, 0);
    nc_loc_append_arc(state, list, 100, 0, 100, 0, 0, 0);
    state->session->ortho_mode = 2;
    e = nced_mill_segment_end(state, list, 300, 0, &pending);
    EXPECT_EQ(e.x, 300);
    EXPECT_EQ(e.y, 0);
    nc_arc_center(last(), &centre);
    EXPECT_EQ(centre.x, 100);
    EXPECT_EQ(nc_arc_radius(last()), 0);
}

// L0 arcs wait for a third point: the first click only fixes the chord; the
// third point gives the circle and its direction; collinear points take the
// circle on the first two.
TEST_F(NcedMillGeom, ArcsByAThirdPoint)
{
    state->session->ortho_mode = 2;
    nced_mill_append_vertex(state, list, 0, 0);
    DbPoint a{}, b{};
    ASSERT_EQ(nced_mill_add_vertex(state, list, 200, 0, &a, &b), 2);
    EXPECT_EQ(list->count, 1);
    EXPECT_EQ(b.x, 200);
    ASSERT_EQ(nced_mill_define_arc(state, list, a, b, 100, -100), 1);
    ASSERT_EQ(list->count, 2);
    NcLoc* arc = static_cast<NcLoc*>(list->first);
    DbPoint centre{};
    nc_arc_center(arc, &centre);
    EXPECT_EQ(centre.x, 100);
    EXPECT_EQ(centre.y, 0);
    EXPECT_EQ(nc_arc_radius(arc), 100);
    EXPECT_EQ(nc_arc_dir(arc), 0);  // below the chord from left to right: counter-clockwise

    restart();
    nced_mill_append_vertex(state, list, 0, 0);
    ASSERT_EQ(nced_mill_add_vertex(state, list, 200, 0, &a, &b), 2);
    ASSERT_EQ(nced_mill_define_arc(state, list, a, b, 100, 0), 1);
    arc = static_cast<NcLoc*>(list->first);
    nc_arc_center(arc, &centre);
    EXPECT_EQ(centre.x, 50);
    EXPECT_EQ(centre.y, 0);
    EXPECT_EQ(nc_arc_radius(arc), 50);
}

}  // namespace
