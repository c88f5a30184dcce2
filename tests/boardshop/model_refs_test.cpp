// Item references: the free list, list operations, equality and purging,
// highlighting by kind, extents and snapping.
#include "frame/frame.h"
#include "model/records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Holds a list for the length of a test and releases what is left on it, also when an ASSERT
// returns early. A test may release the list itself first: that leaves first and last null, so the
// destructor then meets an empty list.
struct Refs {
    ListHead list{};
    ~Refs() { ref_release_list(&list); }
};

// Builds a closed square of five vertices, the last repeating the first at (0, 0). The polygon
// made from it takes the ring over, so the tests free only the polygon.
ListHead* square_ring(std::int32_t size)
{
    ListHead* ring = vtx_list_new();
    vtx_append(ring, 0, 0, 0);
    vtx_append(ring, size, 0, 0);
    vtx_append(ring, size, size, 0);
    vtx_append(ring, 0, size, 0);
    vtx_append(ring, 0, 0, 0);
    return ring;
}

TEST(ModelRefs, ReleasedReferencesAreReusedZeroed)
{
    // Empties the free list before the byte count is read. References left there by earlier tests
    // would otherwise be part of the count and be gone at the final comparison.
    ref_pool_free();
    long data = mem_data_bytes();
    // The address of data only fills the four slots with something other than null, so that the
    // checks after reuse can tell zeroed slots from untouched ones.
    ItemRef* a = ref_new(7, &data, &data, &data, &data);
    ASSERT_NE(a, nullptr);
    a->drop = 1;
    ref_release(a);
    ItemRef* b = ref_alloc();
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->kind, 0);
    EXPECT_EQ(b->w1, nullptr);
    EXPECT_EQ(b->w4, nullptr);
    EXPECT_EQ(b->drop, 0);
    ref_release(b);
    // A released reference stays allocated on the free list, so the count returns to its start
    // only after the list is freed as well.
    ref_pool_free();
    EXPECT_EQ(mem_data_bytes(), data);
}

TEST(ModelRefs, ReleasingAListSplicesItOntoTheFreeList)
{
    // With nothing else on the free list, the three allocations below can be served from it only
    // with the records of this list.
    ref_pool_free();
    ListHead list{};
    ItemRef* r[3];
    for (auto& x : r)
        x = ref_make_marker_to(&list);
    ref_release_list(&list);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    // the list's records come back first, in list order
    EXPECT_EQ(ref_alloc(), r[0]);
    EXPECT_EQ(ref_alloc(), r[1]);
    EXPECT_EQ(ref_alloc(), r[2]);
    for (auto& x : r)
        ref_release(x);
    ref_pool_free();
}

TEST(ModelRefs, EqualityIgnoresDropMarkAndPurgeRemovesOnlyMarked)
{
    Refs f;
    int objects[3];  // alignment-pin references: purging touches no object
    ItemRef* a = ref_append_new(&f.list, ref_new(36, &objects[0], nullptr, nullptr, nullptr));
    ItemRef* b = ref_append_new(&f.list, ref_new(36, &objects[1], nullptr, nullptr, nullptr));
    ItemRef* c = ref_append_new(&f.list, ref_new(36, &objects[2], nullptr, nullptr, nullptr));
    // Has the same kind and slots as b but is never put on the list, so finding b through it shows
    // that the contents are compared and not the address.
    ItemRef* probe = ref_new(36, &objects[1], nullptr, nullptr, nullptr);
    EXPECT_EQ(ref_list_purge(&f.list), 0);
    EXPECT_EQ(ref_list_count(&f.list), 3);
    ref_mark_drop(b);
    EXPECT_EQ(ref_equal(b, probe), 1);
    EXPECT_EQ(ref_list_find(&f.list, probe), b);
    // The first slot still matches b. One differing slot is enough for the search to find nothing.
    probe->w2 = &objects[0];
    EXPECT_EQ(ref_list_find(&f.list, probe), nullptr);
    ref_release(probe);
    EXPECT_EQ(ref_list_purge(&f.list), 1);
    EXPECT_EQ(ref_list_count(&f.list), 2);
    EXPECT_EQ(f.list.first, a);
    EXPECT_EQ(f.list.last, c);
    EXPECT_EQ(a->next, c);
}

TEST(ModelRefs, MoveKindKeepsOrderAndAppendListEmptiesSource)
{
    Refs src, dst;
    int o[5];
    const int kinds[] = {4, 8, 4, 36, 4};
    for (int i = 0; i < 5; ++i)
        ref_append_new(&src.list, ref_new(kinds[i], &o[i], nullptr, nullptr, nullptr));
    // Indexes 0, 2 and 4 have kind 4, so three references move and keep their order. Kinds 8 and
    // 36 stay behind, which makes o[3] the last one in the source.
    EXPECT_EQ(ref_list_move_kind(&src.list, &dst.list, 4), 3);
    ASSERT_EQ(ref_list_count(&dst.list), 3);
    auto* r = static_cast<ItemRef*>(dst.list.first);
    EXPECT_EQ(r->w1, &o[0]);
    EXPECT_EQ(r->next->w1, &o[2]);
    EXPECT_EQ(r->next->next->w1, &o[4]);
    EXPECT_EQ(static_cast<ItemRef*>(src.list.last)->w1, &o[3]);
    // Without a destination the answer is 0 and the source keeps its references. Without a source,
    // as in the next call, the answer is 1 and the destination stays as it is.
    EXPECT_EQ(ref_list_append_list(&src.list, nullptr), 0);
    EXPECT_EQ(ref_list_append_list(nullptr, &dst.list), 1);
    EXPECT_EQ(ref_list_append_list(&src.list, &dst.list), 1);
    EXPECT_EQ(lst_is_empty(&src.list), 1);
    EXPECT_EQ(ref_list_count(&dst.list), 5);
    EXPECT_EQ(static_cast<ItemRef*>(dst.list.last)->w1, &o[3]);
    ItemRef* popped = ref_list_pop(&dst.list);
    EXPECT_EQ(popped->w1, &o[0]);
    // The popped reference is already off the list, so removing it finds nothing. From the pop on
    // it belongs to the caller, who has to release it.
    EXPECT_EQ(ref_list_remove(&dst.list, popped), nullptr);
    ref_release(popped);
}

TEST(ModelRefs, AccessorsAnswerOnlyForTheirKinds)
{
    int a, b, c, d;
    // The slots are plain addresses whose meaning depends on the kind. Kind 7 has the via list in
    // w1, the via in w2 and the layer in w3. The integers are compared by address and never read
    // as records.
    ItemRef* r = ref_new(7, &a, &b, &c, nullptr);
    EXPECT_EQ(static_cast<void*>(ref_via(r)), &b);
    EXPECT_EQ(static_cast<void*>(ref_via_list(r)), &a);
    EXPECT_EQ(static_cast<void*>(ref_stored_layer(r)), &c);
    EXPECT_EQ(ref_item(r), nullptr);
    EXPECT_EQ(ref_pad(r), nullptr);
    // Changing the kind alone changes how the same slots are read: w1 is now the component and w2
    // the pad.
    r->kind = 35;
    EXPECT_EQ(static_cast<void*>(ref_pad(r)), &b);
    EXPECT_EQ(static_cast<void*>(ref_component(r)), &a);
    EXPECT_EQ(ref_set_pad(r, reinterpret_cast<PadNode*>(&d)), 1);
    EXPECT_EQ(r->w2, &d);
    // Here w1 is read as the layer and w2 as the NC path. The path is d and no longer b, because
    // ref_set_pad has just overwritten w2.
    r->kind = 45;
    EXPECT_EQ(static_cast<void*>(ref_stored_layer(r)), &a);
    EXPECT_EQ(static_cast<void*>(ref_nc_path(r)), &d);
    r->kind = 11;  // not a reference kind
    EXPECT_EQ(ref_item(r), nullptr);
    EXPECT_EQ(ref_set_item(r, nullptr), 0);
    EXPECT_EQ(ref_stored_layer(r), nullptr);
    ref_release(r);
}

TEST(ModelRefs, SegmentOnLastSegmentOfClosedRingMarksFirstVertex)
{
    Item* poly = itm_poly_new(square_ring(100), nullptr, 1, 0);
    ListHead* ring = itm_vertices(poly);
    VertexNode* last = vtx_last(ring);
    // The last vertex repeats the first one, so the one before it is the corner (0, 100) and the
    // segment is the closing side of the square.
    VertexNode* before = vtx_prev(last);
    ItemRef* seg = ref_make_poly_segment(nullptr, poly, before, last);
    EXPECT_EQ(ref_highlight(seg), 1);
    // The mark for the segment's far end goes to the first vertex, not to its copy at the end of
    // the ring. Code that looks for marks on a closed ring has to expect it there.
    EXPECT_EQ(vtx_is_marked(vtx_first(ring)), 1);
    EXPECT_EQ(vtx_is_marked(before), 1);
    EXPECT_EQ(itm_is_highlighted(poly), 0);
    EXPECT_EQ(ref_is_highlighted(seg), 1);
    ref_unhighlight(seg);
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
        EXPECT_EQ(vtx_is_marked(v), 0);
    ref_release(seg);
    itm_free(poly);
}

// A kind that has no highlight (tooling point, test point, fixture probe
// or tooling pin) is passed over: the objects after it are marked and
// unmarked all the same; the answer says not every kind was handled.
TEST(ModelRefs, ListHighlightPassesOverAnUnhandledKind)
{
    for (int kind : {36, 37, 39, 41}) {
        SCOPED_TRACE(kind);
        Refs f;
        Item* a = itm_circle_new(0, 0, 10, nullptr);
        Item* b = itm_circle_new(50, 0, 10, nullptr);
        ref_make_item_to(&f.list, nullptr, a);
        // Built as an alignment pin without an object and then given the kind under test, so all
        // four kinds run through the same setup.
        ItemRef* odd = ref_make_align_pin(nullptr);
        odd->kind = kind;
        ref_append_new(&f.list, odd);
        ref_make_item_to(&f.list, nullptr, b);
        EXPECT_EQ(ref_list_highlight(&f.list), 0);
        EXPECT_EQ(itm_is_highlighted(a), 1);
        EXPECT_EQ(itm_is_highlighted(b), 1);
        EXPECT_EQ(ref_list_unhighlight(&f.list), 0);
        EXPECT_EQ(itm_is_highlighted(a), 0);
        EXPECT_EQ(itm_is_highlighted(b), 0) << "not left marked";
        // Releasing references does not free the circles they point to, so each circle is freed
        // separately.
        ref_release_list(&f.list);
        itm_free(a);
        itm_free(b);
    }
    Refs f;
    Item* c = itm_circle_new(0, 0, 10, nullptr);
    ref_make_item_to(&f.list, nullptr, c);
    EXPECT_EQ(ref_list_highlight(&f.list), 1) << "every kind handled";
    ref_release_list(&f.list);
    itm_free(c);
}

TEST(ModelRefs, ComponentPinsAndViasHighlightTheirOwnBits)
{
    Component c{};
    CompPin pin{};
    Via via{};
    ItemRef* refs[] = {ref_make_component(&c), ref_make_comp_pin(&c, &pin), ref_make_via(nullptr, &via)};
    for (ItemRef* r : refs) {
        EXPECT_EQ(ref_highlight(r), 1);
        EXPECT_EQ(ref_is_highlighted(r), 1);
    }
    // The records started zeroed, so an exact 0x80 shows that highlighting set this bit and no
    // other one, each in the object's own flags.
    EXPECT_EQ(c.flags, 0x80);
    EXPECT_EQ(pin.flags, 0x80);
    EXPECT_EQ(via.flags, 0x80);
    for (ItemRef* r : refs) {
        ref_unhighlight(r);
        EXPECT_EQ(ref_is_highlighted(r), 0);
        ref_release(r);
    }
}

TEST(ModelRefs, ViaWithoutStoredLayerHasNoExtents)
{
    Via via{};
    via.x = 100;
    via.y = 200;
    Box box{};
    ItemRef* r = ref_make_via(nullptr, &via);
    EXPECT_EQ(ref_extents(nullptr, r, &box), 0);
    ListHead layers{};
    LayerRec* top = lyr_find(&layers, 0);
    // Filling the third slot is all that changes between the two calls. The box then touches the
    // via's own position, 100 at minx and 200 at maxy.
    r->w3 = top;
    EXPECT_EQ(ref_extents(nullptr, r, &box), 1);
    EXPECT_EQ(box.minx, 100);
    EXPECT_EQ(box.maxy, 200);
    ref_release(r);
    lyr_list_clear(nullptr, &layers);
}

TEST(ModelRefs, SnapByKind)
{
    DbPoint p{};
    // a circle without attribute flags snaps to its outline, not its centre
    Item* circle = itm_circle_new(0, 0, 100, nullptr);
    ItemRef* r = ref_make_item(nullptr, circle);
    // The nearest outline point to (300, 0) on a radius of 100 is (100, 0). It lies 200 away, far
    // more than the 5 passed in, so this distance does not limit the snap to a circle.
    EXPECT_EQ(ref_snap_point(nullptr, 300, 0, 5, r, &p), 0);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 0);
    circle->flags = 1;
    EXPECT_EQ(ref_snap_point(nullptr, 300, 0, 5, r, &p), 0);
    EXPECT_EQ(p.x, 0);
    ref_highlight(r);
    // An answer of 7 stands for an object that is highlighted, where 0 is a snap and 1 is nothing
    // within reach.
    EXPECT_EQ(ref_snap_point(nullptr, 300, 0, 5, r, &p), 7);
    ref_release(r);
    itm_free(circle);

    // ring walk: a segment crossing the box gives its nearest point
    Item* poly = itm_poly_new(square_ring(1000), nullptr, 1, 0);
    r = ref_make_item(nullptr, poly);
    EXPECT_EQ(ref_snap_point(nullptr, 400, 3, 5, r, &p), 0);
    EXPECT_EQ(p.x, 400);
    EXPECT_EQ(p.y, 0);
    // The nearest point on the right side would be (1000, 998), but the corner is 2 away in both x
    // and y, inside the 5, and is the answer.
    EXPECT_EQ(ref_snap_point(nullptr, 1002, 998, 5, r, &p), 0);
    EXPECT_EQ(p.x, 1000);
    EXPECT_EQ(p.y, 1000);
    EXPECT_EQ(ref_snap_point(nullptr, 500, 500, 5, r, &p), 1);
    // Marks the corner (1000, 0), one end of the bottom side. One marked end is enough to turn the
    // snap at (400, 3) from 0 into 7.
    vtx_mark(vtx_next(vtx_first(itm_vertices(poly))), 1);
    EXPECT_EQ(ref_snap_point(nullptr, 400, 3, 5, r, &p), 7);
    ref_release(r);
    itm_free(poly);

    // a placed pin: mirrored about x, then turned a quarter, then moved
    Component c{};
    c.x = 1000;
    c.y = 2000;
    c.mirror = 1;
    c.rotation = 90.0;
    CompPin pin{};
    pin.x = 10;
    pin.y = 20;
    r = ref_make_comp_pin(&c, &pin);
    EXPECT_EQ(ref_snap_point(nullptr, 0, 0, 5, r, &p), 0);
    // Mirroring turns (10, 20) into (10, -20), the quarter turn makes that (20, 10), and the move
    // adds (1000, 2000). Turning before mirroring would give another point.
    EXPECT_EQ(p.x, 1000 + 20);
    EXPECT_EQ(p.y, 2000 + 10);
    // The flag is set on the component and not on the pin: a highlighted component makes its pins
    // answer 7 too.
    c.flags = 0x80;
    EXPECT_EQ(ref_snap_point(nullptr, 0, 0, 5, r, &p), 7);
    ref_release(r);

    r = ref_make_align_pin(nullptr);
    EXPECT_EQ(ref_snap_point(nullptr, 0, 0, 5, r, &p), 1);
    ref_release(r);
}

TEST(ModelRefs, GroupsOwnTheirLists)
{
    ref_pool_free();
    long data = mem_data_bytes();
    ListHead* groups = lst_new();
    RefGroup* a = refgrp_add(groups, 1);
    RefGroup* b = refgrp_add(groups, 2);
    EXPECT_EQ(refgrp_any_nonempty(groups), 0);
    ref_make_marker_to(refgrp_refs(b));
    EXPECT_EQ(refgrp_count_nonempty(groups), 1);
    // Removal returns the group that followed the removed one, so a caller can go on from there
    // while walking the list.
    EXPECT_EQ(refgrp_remove(groups, a), b);
    EXPECT_EQ(groups->first, b);
    EXPECT_EQ(refgrp_tag(b), 2);
    refgrp_free_all(groups);
    // The marker in group b went to the free list with its group, so that has to be emptied too
    // before the bytes can match.
    ref_pool_free();
    EXPECT_EQ(mem_data_bytes(), data);
}

}  // namespace
