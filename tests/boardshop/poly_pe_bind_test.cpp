// The polygon-engine binding and the conversion of engine geometry into
// Items: full-circle arcs, joins that always take the handle, boxes in the
// design's order, merges that keep or take their list, and the Items that
// polys, voids, circles, rectangles and lists become.
#include <cmath>

#include "aperture_shape_util.h"
#include "poly/poly.h"
#include "pe_obj.h"

namespace {

// The arc's start and end are both (1000, 0), which the engine takes as a full turn rather than an
// empty arc. It stores two arcs, since one with equal ends could not be told from nothing.
TEST(PeBind, FullCircleArcIsTwoHalves)
{
    apt_test::engine();
    PEGeom* poly = pe_new_poly();
    EXPECT_EQ(pe_add_arc_to_line(poly, 0, 0, 1000, 1000, 0, 1000, 0, 0), 0);
    pe_close_poly(poly);
    Box b{};
    pe_get_bounds(poly, &b);
    // The only vertices lie at y = 0, so a y range of -1000 to 1000 shows that the bounds follow
    // the bulge of the arcs and not just their end points.
    EXPECT_EQ(b.minx, -1000);
    EXPECT_EQ(b.maxx, 1000);
    EXPECT_EQ(b.maxy, 1000);
    EXPECT_EQ(b.miny, -1000);
    PELineSegScan* scan = pe_start_seg_scan(poly);
    DbPoint s, e, c;
    std::int32_t r = 0;
    int dir = 0;
    int arcs = 0;
    DbPoint join{0, 0};
    // A kind of 0 ends the scan. Only kind 2 counts as an arc, and the post-increment lets just
    // the first one set join.
    for (int kind; (kind = pe_next_segment(scan, &s, &e, &c, &r, &dir)) != 0;)
        if (kind == 2 && arcs++ == 0)
            join = e;
    pe_close_seg_scan(scan);
    EXPECT_EQ(arcs, 2);
    // The first half ends straight across the centre from its start at (1000, 0).
    EXPECT_EQ(join.x, -1000);
    EXPECT_EQ(join.y, 0);
    EXPECT_EQ(pe_add_vtx(nullptr, 1, 1), kPeRefused);
    EXPECT_EQ(pe_reverse(nullptr), kPeRefused);
    pe_delete_geom(poly);
}

TEST(PeBind, JoinTakesTheHandleAndMergeKeepsOrTakes)
{
    apt_test::engine();
    PEGeom* list = pe_new_list();
    PEGeom* circle = pe_new_circle(0, 0, 100, 0);
    // The join clears the caller's handle even when it refuses with 1, so there is nothing left to
    // delete or try again with.
    EXPECT_EQ(pe_join(list, &circle), 1);  // a circle cannot be joined
    EXPECT_EQ(circle, nullptr);
    PEGeom* a = pe_new_circle(0, 0, 1000, 1);
    PEGeom* b = pe_new_circle(1500, 0, 1000, 1);
    // From here the list holds both circles; the test never deletes a or b itself.
    EXPECT_EQ(pe_add_geom(list, a), 0);
    EXPECT_EQ(pe_add_geom(list, b), 0);
    // With 0 the list and its two members survive, and the result is a separate geometry that has
    // to be deleted on its own.
    PEGeom* kept = pe_merge(list, 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(pe_list_size(list), 2);
    Box box{};
    pe_get_bounds(kept, &box);
    EXPECT_EQ(box.minx, -1000);
    // The second circle reaches 1500 + 1000 = 2500. The two overlap between 500 and 1000, so they
    // merge into one shape.
    EXPECT_EQ(box.maxx, 2500);
    pe_delete_geom(kept);
    // With 1 the merge consumes the list, which is why only the result is deleted afterwards.
    PEGeom* taken = pe_merge(list, 1);
    ASSERT_NE(taken, nullptr);
    pe_delete_geom(taken);
    // an empty list handed over is taken too; one kept stays alive
    const std::int32_t lists = ZemPEObj::m_AllocTable[ZemPEObj::ObjPEList].liveCount;
    // The new list has no other handle, so an unchanged live count is the proof that the merge
    // freed it although it returned null.
    EXPECT_EQ(pe_merge(pe_new_list(), 1), nullptr);
    EXPECT_EQ(ZemPEObj::m_AllocTable[ZemPEObj::ObjPEList].liveCount, lists);
    PEGeom* empty = pe_new_list();
    EXPECT_EQ(pe_merge(empty, 0), nullptr);
    EXPECT_EQ(pe_list_size(empty), 0);
    pe_delete_geom(empty);
    EXPECT_EQ(pe_dist_to_point(nullptr, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(pe_copy(nullptr), nullptr);
}

// Each conversion appends to the same items list, so itm_next from the previous result reaches the
// newest one. The order of the blocks matters.
TEST(PeToItems, PolyWithVoidsCircleRectangleAndList)
{
    apt_test::engine();
    ListHead* items = lst_new_counted();
    PEGeom* poly = pe_new_poly();
    for (auto p : {DbPoint{0, 0}, DbPoint{10000, 0}, DbPoint{10000, 10000}, DbPoint{0, 10000}})
        pe_add_vtx(poly, p.x, p.y);
    pe_close_poly(poly);
    // The void calls report success as 1, unlike pe_add_arc_to_line and pe_add_geom, which return
    // 0.
    ASSERT_EQ(pe_add_void_circle(poly, 2500, 2500, 1000), 1);
    PEGeom* hole = pe_new_poly();
    for (auto p : {DbPoint{6000, 6000}, DbPoint{8000, 6000}, DbPoint{8000, 8000}, DbPoint{6000, 8000}})
        pe_add_vtx(hole, p.x, p.y);
    pe_close_poly(hole);
    // The hole goes over to poly here; the test deletes only poly.
    ASSERT_EQ(pe_add_void_line(poly, hole), 1);
    DrawAttr attr{nullptr, 3, 0, 0};
    pe_geom_to_items(poly, &attr, 0, items);
    ASSERT_EQ(items->count, 1);
    Item* p = itm_first(items);
    EXPECT_EQ(itm_kind(p), 32);
    // The attributes name aperture 3, yet a polygon Item carries none, so it reads back as -1.
    EXPECT_EQ(itm_aperture(p), -1);
    ListHead* voids = itm_poly_voids(p);
    ASSERT_EQ(voids->count, 2);
    // The circular void is turned into a polygon as well, so both voids answer to the same sense
    // of -1.
    for (Item* v = itm_first(voids); v; v = itm_next(v))
        EXPECT_EQ(itm_poly_sense(v), -1);
    ListHead* outline = itm_vertices(p);
    // The outline is closed by repeating its first vertex at the end.
    EXPECT_EQ(vtx_location(vtx_first(outline)).x, vtx_location(vtx_last(outline)).x);
    EXPECT_EQ(vtx_location(vtx_first(outline)).y, vtx_location(vtx_last(outline)).y);
    pe_delete_geom(poly);

    PEGeom* circle = pe_new_circle(100, 200, 50, 0);
    // Null attributes are accepted.
    pe_geom_to_items(circle, nullptr, 0, items);
    Item* c = itm_next(p);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(itm_kind(c), 4);
    EXPECT_EQ(itm_flags(c) & 1, 1);
    DbPoint centre{0, 0};
    std::int32_t r = 0;
    itm_circle_get(c, &centre, &r);
    EXPECT_EQ(centre.x, 100);
    EXPECT_EQ(r, 50);
    pe_delete_geom(circle);

    // a turned square: its outline a closed polygon of five vertices
    Aperture* s = apt_test::square(10000, 30);
    PEGeom* turned = s->pe_outline_at(0, 0);
    pe_geom_to_items(turned, nullptr, 0, items);
    Item* t = itm_next(c);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(itm_kind(t), 32);
    // Four corners plus the repeated first one make five.
    EXPECT_EQ(vtx_count(itm_vertices(t)), 5);
    pe_delete_geom(turned);
    apt_delete(s);
    itm_list_free(items);
}

TEST(PeToItems, ArcsAreCutWithinTheApertureDeviation)
{
    apt_test::engine();
    ListHead* items = lst_new_counted();
    PEGeom* poly = pe_new_poly();
    ASSERT_EQ(pe_add_arc_to_line(poly, 0, 0, 1000000, 1000000, 0, 1000000, 0, 1), 0);
    pe_close_poly(poly);
    pe_geom_to_items_aper(poly, nullptr, 0, items);
    ASSERT_EQ(items->count, 1);
    ListHead* v = itm_vertices(itm_first(items));
    // every vertex on the circle, every chord within the deviation
    double worst = 0;
    DbPoint prev = vtx_location(vtx_first(v));
    for (VertexNode* n = vtx_next(vtx_first(v)); n; n = vtx_next(n)) {
        DbPoint p = vtx_location(n);
        // The gap between arc and chord is widest at the chord's midpoint, so the radius less the
        // midpoint's distance from the centre gives the deviation. A chord from (1000000, 0) to
        // (0, 1000000) has its midpoint about 707107 out, a deviation of about 292893.
        double mx = (p.x + prev.x) / 2.0, my = (p.y + prev.y) / 2.0;
        worst = std::max(worst, 1000000.0 - std::hypot(mx, my));
        // The allowance of 2 covers rounding to whole coordinates, here and in the deviation
        // below.
        EXPECT_NEAR(std::hypot(double(p.x), double(p.y)), 1000000.0, 2.0);
        prev = p;
    }
    EXPECT_LE(worst, pe_aper_arc_deviation() + 2.0);
    EXPECT_GT(vtx_count(v), 20);
    pe_delete_geom(poly);
    itm_list_free(items);
}

}  // namespace

namespace {

TEST(PeToItems, AlignedRectangleIsARectangleLine)
{
    apt_test::engine();
    PEGeom* list = pe_new_list();
    ZemPE_AddRect(list, 0, 0, 4000, 1000, 0, 0, 1, 1);
    ASSERT_EQ(pe_list_size(list), 1);
    ASSERT_EQ(pe_geom_type(pe_first_geom(list)), 9);
    ListHead* items = lst_new_counted();
    DrawAttr attr{nullptr, -1, 0, 0};
    pe_geom_to_items(list, &attr, 0, items);
    ASSERT_EQ(items->count, 1);
    Item* line = itm_first(items);
    EXPECT_EQ(itm_kind(line), 1);
    // The 4000 by 1000 box becomes a line as wide as its shorter side.
    EXPECT_EQ(itm_width(line), 1000);
    EXPECT_EQ(itm_flags(line) & 1, 1);
    // as a void: the four corners closed, orientation -1
    ListHead* voids = lst_new_counted();
    // Converting does not consume the list, so the same rectangle can be converted again with the
    // void argument set.
    pe_geom_to_items(list, &attr, 1, voids);
    ASSERT_EQ(voids->count, 1);
    EXPECT_EQ(itm_kind(itm_first(voids)), 32);
    EXPECT_EQ(itm_poly_sense(itm_first(voids)), -1);
    EXPECT_EQ(vtx_count(itm_vertices(itm_first(voids))), 5);
    itm_list_free(items);
    itm_list_free(voids);
    pe_delete_geom(list);
}

}  // namespace
