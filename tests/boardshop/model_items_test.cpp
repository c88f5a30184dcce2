// Drawn items: boxes by the line extents rule, rectangles as lines, layer
// scope membership, text copies, and deletion with recording off.
#include <cstring>

#include "frame/frame.h"
#include "model/records.h"

#include "cmd_test_util.h"

#include <gtest/gtest.h>

namespace {

// Builds the two-vertex list of a straight line. The item made from it takes the list over:
// callers free only the item, and the memory counters in DeleteWithRecordingOffFreesAtOnce come
// out even that way.
ListHead* two_points(int x1, int y1, int x2, int y2)
{
    ListHead* list = vtx_list_new();
    vtx_append(list, x1, y1, 0);
    vtx_append(list, x2, y2, 0);
    return list;
}

// Takes the edges in the order left, top, right, bottom with y growing upwards, the same order the
// Box initialisers in this file use, so maxy comes before miny.
void expect_box(const Box& b, int minx, int maxy, int maxx, int miny, const char* what)
{
    EXPECT_EQ(b.minx, minx) << what;
    EXPECT_EQ(b.maxy, maxy) << what;
    EXPECT_EQ(b.maxx, maxx) << what;
    EXPECT_EQ(b.miny, miny) << what;
}

// Half the width is added across the line only. For (0, 0) to (100, 0) with width 10 that gives y
// from -5 to 5 while x stays 0 to 100. With flag 0x80, or a width of zero or less, the box is just
// the span of the two ends.
TEST(ModelItems, LineBoxFollowsTheStrokeUnlessCappedOrApertured)
{
    struct Row {
        const char* name;
        int flags, width;
        Box box;
    } rows[] = {
        {"width 10", 0, 10, {0, 5, 100, -5}},
        {"round caps", 0x80, 10, {0, 0, 100, 0}},
        {"aperture", 0, -1, {0, 0, 100, 0}},
        {"width 0", 0, 0, {0, 0, 100, 0}},
    };
    for (const Row& r : rows) {
        DrawAttr a{nullptr, -1, r.flags, r.width};
        Item* item = itm_line_new(two_points(0, 0, 100, 0), &a);
        ASSERT_NE(item, nullptr);
        expect_box(itm_box(item), r.box.minx, r.box.maxy, r.box.maxx, r.box.miny, r.name);
        itm_free(item);
    }
    // A diagonal: offset (|px|, |py|) = (7, 7) for half-width 10 at 45 degrees.
    DrawAttr a{nullptr, -1, 0, 20};
    Item* diag = itm_line_new(two_points(0, 0, 100, 100), &a);
    expect_box(itm_box(diag), -7, 107, 107, -7, "diagonal");
    itm_free(diag);
}

TEST(ModelItems, RectangleBecomesALineAlongItsLongerSide)
{
    // Flag 0x80 is set on purpose: the item must come back without it, since the line already runs
    // the full length of the rectangle and round caps would reach past its ends.
    DrawAttr a{nullptr, -1, 0x80, 0};
    // The shorter side becomes the width and the line runs midway between the long sides: a 10 by
    // 4 rectangle gives y = (0 + 4) / 2 = 2, x from 0 to 10, width 4.
    Item* wide = itm_rect_line_new(0, 0, 10, 4, &a);
    ASSERT_NE(wide, nullptr);
    VertexNode* v = vtx_first(itm_vertices(wide));
    EXPECT_EQ(v->x, 0);
    EXPECT_EQ(v->y, 2);
    EXPECT_EQ(vtx_next(v)->x, 10);
    EXPECT_EQ(vtx_next(v)->y, 2);
    EXPECT_EQ(itm_width(wide), 4);
    EXPECT_EQ(itm_flags(wide) & 0x80, 0);
    itm_free(wide);
    // With equal sides neither is longer; the tie goes to a vertical line.
    Item* square = itm_rect_line_new(0, 0, 6, 6, &a);
    VertexNode* s = vtx_first(itm_vertices(square));
    EXPECT_EQ(s->x, vtx_next(s)->x);  // vertical
    EXPECT_EQ(itm_width(square), 6);
    itm_free(square);
    // A rectangle without any size yields no item, so there is nothing to free here.
    EXPECT_EQ(itm_rect_line_new(3, 3, 3, 3, &a), nullptr);
}

TEST(ModelItems, ExtentsGrowByHalfTheWidth)
{
    // Half the width is an integer division: 1 / 2 = 0 leaves the circle's own radius of 50, while
    // 10 / 2 = 5 gives 55.
    DrawAttr a{nullptr, -1, 0, 1};
    Item* c = itm_circle_new(0, 0, 50, &a);
    Box b;
    itm_extents(&b, nullptr, c);
    expect_box(b, -50, 50, 50, -50, "width 1 grows by 0");
    // The width is written straight into the item, so the next itm_extents call has to work from
    // the current value.
    c->width = 10;
    itm_extents(&b, nullptr, c);
    expect_box(b, -55, 55, 55, -55, "width 10");
    itm_free(c);
    // The box still holds the values of the circle above; an empty list must overwrite them with
    // zeros.
    ListHead empty{};
    itm_list_extents(&b, nullptr, 1, &empty);
    expect_box(b, 0, 0, 0, 0, "empty list");
}

TEST(ModelItems, ArcKeepsItsCentreWhenTheEndsDifferByOne)
{
    DrawAttr a{nullptr, -1, 0, 0};
    // The radius passed in, 77, fits neither end. The ends lie 100 and 101 from the centre, and
    // the radius read back is 100, so it follows the ends and not the argument.
    Item* arc = itm_arc_new(0, 0, 77, 100, 0, 0, 101, &a);
    ASSERT_NE(arc, nullptr);
    DbPoint c, s, e;
    std::int32_t r = 0;
    itm_arc_get(arc, &c, &r, &s, &e);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(r, 100);
    // A quarter arc from (100, 0) counter-clockwise to (0, 101).
    expect_box(itm_box(arc), 0, 101, 100, 0, "quarter arc");
    itm_free(arc);
}

// A closed square outline of the given size at (x, y) as a polygon Item.
Item* containment_square(int x, int y, int size)
{
    ListHead* ring = vtx_list_new();
    vtx_append(ring, x, y, 0);
    vtx_append(ring, x + size, y, 0);
    vtx_append(ring, x + size, y + size, 0);
    vtx_append(ring, x, y + size, 0);
    // The first corner is repeated to close the ring, so a square has five vertices.
    vtx_append(ring, x, y, 0);
    return itm_poly_new(ring, nullptr, 1, 0);
}

TEST(ModelItems, PolygonContainmentNeedsTheSecondBoxInsideTheFirst)
{
    // On both axes big spans 0 to 100, small 10 to 30 and across 50 to 150. The last overlaps big
    // but sticks out of it, which must not count as containment.
    Item* big = containment_square(0, 0, 100);
    Item* small = containment_square(10, 10, 20);
    Item* across = containment_square(50, 50, 100);
    ASSERT_TRUE(big && small && across);
    EXPECT_EQ(geo_item_polygon_containment(big, small), 2);
    // The outline form also answers 1 for A inside B; the Item form asks
    // only whether B lies in A.
    EXPECT_EQ(geo_item_polygon_containment(small, big), 0);
    EXPECT_EQ(geo_item_polygon_containment(big, across), 0);
    itm_free(big);
    itm_free(small);
    itm_free(across);
}

TEST(ModelItems, ArcWithUnequalEndsGetsOneCircleThroughBoth)
{
    DrawAttr a{nullptr, -1, 0, 0};
    struct Case {
        const char* what;
        std::int32_t cx, cy, r, sx, sy, ex, ey;
        bool centre_kept;  // the candidate centre lay too far away
    };
    const Case cases[] = {
        // Ends 100 and 150 from the centre: a new centre near (-22, 27), radius 125.
        {"new centre", 0, 0, 100, 100, 0, 0, 150, false},
        // Ends close together: the candidate centre lies far off, so the ends
        // move onto the given circle instead.
        {"ends moved", 0, 0, 100, 100, 0, 103, 1, true},
    };
    // In the first case the radius is the mean of the end distances, (100 + 150) / 2 = 125. In the
    // second the ends are only about 3 apart, and a circle of radius 100 through both would have
    // its centre more than 100 away from the given one.
    for (const Case& c : cases) {
        Item* arc = itm_arc_new(c.cx, c.cy, c.r, c.sx, c.sy, c.ex, c.ey, &a);
        ASSERT_NE(arc, nullptr) << c.what;
        DbPoint centre, start, end;
        std::int32_t r = 0;
        itm_arc_get(arc, &centre, &r, &start, &end);
        // Compares two truth values, so a centre that stays put when it should move fails as well.
        EXPECT_EQ(centre.x == c.cx && centre.y == c.cy, c.centre_kept) << c.what;
        if (c.centre_kept)
            EXPECT_EQ(r, c.r) << c.what;
        else
            EXPECT_EQ(r, 125) << c.what;
        // The tolerance absorbs rounding to whole coordinates. It is still tight enough to show
        // that the end moved: (103, 1) lies about 103 from the centre, 3 more than the radius.
        EXPECT_NEAR(geo_distance_f(centre.x, centre.y, start.x, start.y), r, 2.0) << c.what;
        EXPECT_NEAR(geo_distance_f(centre.x, centre.y, end.x, end.y), r, 2.0) << c.what;
        itm_free(arc);
    }
}

TEST(ModelItems, ScopeTwoBelongsToEveryElectricalLayer)
{
    ListHead layers{};
    // The list starts empty, so lyr_find has to add the record for a number it does not find; the
    // result is used at once.
    LayerRec* top = lyr_find(&layers, 0);
    lyr_put_type(top, 0);
    const int types[] = {1, 2, 3, 14, 4, 21};
    LayerRec* others[6];
    for (int i = 0; i < 6; ++i) {
        others[i] = lyr_find(&layers, i + 1);
        lyr_put_type(others[i], types[i]);
    }
    DrawAttr a{top, -1, 0, 0};
    Item* item = itm_circle_new(0, 0, 5, &a);
    EXPECT_EQ(itm_on_layer(item, top), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(itm_on_layer(item, others[i]), 0) << "scope 0, type " << types[i];
    itm_set_scope(item, 2);
    // Runs parallel to types: scope 2 takes in types 1, 2, 3 and 14 but not 4 and 21.
    const int expect[] = {1, 1, 1, 1, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(itm_on_layer(item, others[i]), expect[i]) << "scope 2, type " << types[i];
    EXPECT_EQ(itm_on_layer(item, top), 1);
    // The item goes before the layers, because it was created with a pointer to top.
    itm_free(item);
    lyr_list_clear(nullptr, &layers);
}

TEST(ModelItems, TextCutsTrailingCarriageReturnsInItsCopyOnly)
{
    char text[] = "AB\r\r";
    DrawAttr a{nullptr, -1, 0, 0};
    Item* item = itm_text_new(text, 0, 0, 10, 0, nullptr, &a);
    EXPECT_STREQ(itm_text_string(item), "AB");
    EXPECT_STREQ(text, "AB\r\r");  // the caller's text is untouched
    // Only returns at the end are cut; one between other characters stays.
    itm_text_set_string(item, "A\rB");
    EXPECT_STREQ(itm_text_string(item), "A\rB");
    // Three bytes hold 'A', the return and the terminator. The return now ends the copied text,
    // yet it is not trimmed a second time.
    char small[3];
    itm_text_copy_out(nullptr, item, small, sizeof small, nullptr, nullptr, nullptr);
    EXPECT_STREQ(small, "A\r");  // cut to the buffer
    itm_free(item);
}

TEST(ModelItems, DeleteWithRecordingOffFreesAtOnce)
{
    undo_set_recording(0);
    // Both counters are read before the first allocation, so the comparison at the end covers the
    // list head, the items and their vertices, whatever other tests still hold.
    long data = mem_data_bytes();
    long cells = mem_cell_bytes();
    ListHead* list = lst_new_counted();
    DrawAttr a{nullptr, -1, 0, 5};
    Item* one = itm_line_append(list, two_points(0, 0, 9, 9), &a);
    Item* two = itm_circle_append(list, 1, 1, 4, &a);
    EXPECT_EQ(list->count, 2);
    // Returns the item after the deleted one, which lets a caller go on through the list. As the
    // first item goes, two must become the head and lose its prev link.
    EXPECT_EQ(itm_delete(nullptr, list, one, 0), two);
    EXPECT_EQ(list->count, 1);
    EXPECT_EQ(list->first, two);
    EXPECT_EQ(two->prev, nullptr);
    itm_list_free(list);
    EXPECT_EQ(mem_data_bytes(), data);
    EXPECT_EQ(mem_cell_bytes(), cells);
}

TEST(ModelItems, UnlinkAndRelinkAreInverses)
{
    // The head lives on the stack, so the test ends with itm_list_free_items, which leaves the
    // head alone, and not with itm_list_free.
    ListHead list{};
    DrawAttr a{nullptr, -1, 0, 0};
    Item* items[3];
    for (int i = 0; i < 3; ++i)
        items[i] = itm_circle_append(&list, i, i, 3, &a);
    // The three rounds cover the head, the middle and the tail. For items[0] the neighbours are
    // null and items[1], for items[2] they are items[1] and null, and relinking must restore first
    // and last too.
    for (Item* it : items) {
        Item* prev = nullptr;
        Item* next = nullptr;
        itm_list_unlink(&list, it, &prev, &next);
        EXPECT_EQ(list.count, 2);
        itm_list_relink(&list, it, prev, next);
        EXPECT_EQ(list.count, 3);
        EXPECT_EQ(list.first, items[0]);
        EXPECT_EQ(list.last, items[2]);
        EXPECT_EQ(items[0]->next, items[1]);
        EXPECT_EQ(items[1]->next, items[2]);
        EXPECT_EQ(items[2]->prev, items[1]);
        EXPECT_EQ(items[1]->prev, items[0]);
    }
    itm_list_free_items(&list);
    // A null item is a valid argument for these getters; each has its own fallback value.
    EXPECT_EQ(itm_kind(nullptr), 0);
    EXPECT_EQ(itm_id(nullptr), -1);
    EXPECT_EQ(itm_scope_type(nullptr), 31);
}

TEST(ModelLists, FreeIfEmptyAndFlagBytes)
{
    long data = mem_data_bytes();
    ListHead* empty = lst_new();
    EXPECT_EQ(lst_free_if_empty(empty), nullptr);
    ListHead* full = lst_new();
    // Any non-null first makes the list count as filled. Pointing the head at itself saves
    // allocating an item, and the link is cleared again before the head is freed.
    full->first = full;
    EXPECT_EQ(lst_free_if_empty(full), full);
    full->first = nullptr;
    lst_free_head(full);
    EXPECT_EQ(mem_data_bytes(), data);
    // The top bit is a flag beside a 7-bit value: 0x05 | 0x80 = 0x85, and 0x85 & 0x7F = 0x05.
    EXPECT_EQ(rec_flag_set_high(0x05), 0x85);
    EXPECT_EQ(rec_flag_low7(0x85), 0x05);
    EXPECT_EQ(rec_flag_high(0x85), 1);
    // First minus second for each half: 10 - 4 = 6 and -3 - 5 = -8. The negative y must not borrow
    // from x in the packed value.
    std::int64_t d = apt_xy_delta(xy_pack(10, -3), xy_pack(4, 5));
    EXPECT_EQ(xy_x(d), 6);
    EXPECT_EQ(xy_y(d), -8);
}

}  // namespace
