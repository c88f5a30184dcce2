// Copying Items between lists, splicing, rotating, comparing, segment
// outlines and the layer item index's registration of moved lists.
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/records.h"
#include "poly/poly.h"

#include "cmd_test_util.h"
#include "model_journal_util.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

ListHead* icp_vertices(std::initializer_list<DbPoint> points)
{
    ListHead* list = vtx_list_new();
    for (DbPoint p : points)
        vtx_append(list, p.x, p.y, 0);
    return list;
}

std::vector<DbPoint> icp_points(ListHead* list)
{
    std::vector<DbPoint> out;
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v))
        out.push_back(vtx_location(v));
    return out;
}

std::string icp_text(const std::vector<DbPoint>& points)
{
    std::string s;
    for (DbPoint p : points)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

AppState* icp_state()
{
    static AppState* s = nullptr;
    if (!s) {
        s = cmd_test::make_state("ModelItemsCopy");
        app_editor_docs_create(s);
        s->design = app_design();
    }
    undo_set_recording(0);
    return s;
}

TEST(ModelItemsCopy, OffsetCopiesMoveOppositeWays)
{
    AppState* s = icp_state();
    DrawAttr attr{nullptr, 2, 0, 10};
    ListHead from{}, to{};
    Item* circle = itm_circle_append(&from, 100, 200, 30, &attr);
    Item* single = itm_copy_offset(s, circle, &to, nullptr, 10, 0, 0);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->u.circle.cx, 90);
    EXPECT_EQ(single->u.circle.cy, 200);
    ASSERT_EQ(itm_list_copy_offset(s, &from, &to, 10, 0), 1);
    Item* listed = itm_next(single);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->u.circle.cx, 110);
    EXPECT_EQ(listed->u.circle.r, 30);
    EXPECT_EQ(to.count, 2);
    itm_list_free_items(&from);
    itm_list_free_items(&to);
}

TEST(ModelItemsCopy, RectangleIsCopiedAsALineOfItsHeight)
{
    AppState* s = icp_state();
    DrawAttr attr{nullptr, 2, 0, 0};
    ListHead from{}, to{};
    Item* rect = itm_new(kItemRect, &attr);
    rect->u.rect = ItemRect{0, 4, 10, 0};
    itm_list_append(&from, rect);
    ASSERT_EQ(itm_list_copy(s, &from, &to), 1);
    Item* line = itm_first(&to);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(itm_kind(line), kItemLine);
    EXPECT_EQ(itm_width(line), 4);
    EXPECT_EQ(icp_text(icp_points(itm_vertices(line))), "(0,2)(10,2)");
    itm_list_free_items(&from);
    itm_list_free_items(&to);
}

TEST(ModelItemsCopy, PlainCopyLeavesTextsOutAndMakesTheList)
{
    AppState* s = icp_state();
    DrawAttr attr{nullptr, 2, 0, 0};
    ListHead from{};
    itm_add_text(s, &from, "T1", 0, 0, 1, 1, nullptr, &attr, nullptr, 0);
    itm_circle_append(&from, 5, 6, 7, &attr);
    ListHead* to = nullptr;
    ASSERT_EQ(itm_list_copy_plain(&from, &to), 1);
    ASSERT_NE(to, nullptr);
    EXPECT_EQ(to->count, 1);
    EXPECT_EQ(itm_kind(itm_first(to)), kItemCircle);
    itm_list_free(to);
    ListHead* moved = itm_list_copy_offset_plain(&from, 3, -4);
    ASSERT_EQ(moved->count, 1);
    EXPECT_EQ(itm_first(moved)->u.circle.cx, 8);
    EXPECT_EQ(itm_first(moved)->u.circle.cy, 2);
    itm_list_free(moved);
    undo_push_recording(0);
    itm_list_delete_all(s, &from, 0);
    undo_pop_recording();
}

// An unjournalled copy (a custom aperture's outline, for one) keeps every
// void of a polygon with its ring and sense; a ring no void list takes is
// freed.
TEST(ModelItemsCopy, PlainCopyKeepsThePolygonsVoids)
{
    icp_state();
    DrawAttr attr{nullptr, 2, 0, 0};
    ListHead from{};
    Item* poly = itm_poly_append(&from, icp_vertices({{0, 0}, {0, 30}, {30, 30}, {30, 0}, {0, 0}}), &attr, 1, 0);
    itm_poly_append(itm_poly_void_list(poly), icp_vertices({{5, 5}, {10, 5}, {10, 10}, {5, 10}, {5, 5}}), &attr, -1, 0);
    itm_poly_append(itm_poly_void_list(poly), icp_vertices({{20, 20}, {25, 20}, {25, 25}, {20, 20}}), &attr, 1, 0);
    ListHead* to = nullptr;
    ASSERT_EQ(itm_list_copy_plain(&from, &to), 1);
    ASSERT_NE(to, nullptr);
    ASSERT_EQ(to->count, 1);
    Item* copy = itm_first(to);
    ListHead* voids = itm_poly_voids(copy);
    ASSERT_NE(voids, nullptr);
    ASSERT_EQ(voids->count, 2);
    Item* first = itm_first(voids);
    Item* second = itm_next(first);
    EXPECT_EQ(icp_text(icp_points(itm_vertices(first))), "(5,5)(10,5)(10,10)(5,10)(5,5)");
    EXPECT_EQ(first->u.poly.sense, -1);
    EXPECT_EQ(icp_text(icp_points(itm_vertices(second))), "(20,20)(25,20)(25,25)(20,20)");
    EXPECT_EQ(second->u.poly.sense, 1);
    itm_list_free(to);
    itm_list_free_items(&from);
    // without a void list the ring is freed (the leak check sees it)
    EXPECT_EQ(poly_void_append(nullptr, icp_vertices({{0, 0}, {1, 0}, {1, 1}, {0, 0}}), &attr, 1), 0);
    EXPECT_EQ(poly_void_append(nullptr, icp_vertices({{0, 0}}), &attr, 1), 0);
    ListHead voids_only{};
    EXPECT_EQ(poly_void_append(&voids_only, icp_vertices({{0, 0}}), &attr, 1), 0);
    EXPECT_EQ(voids_only.count, 0);
}

// A journalled copy (a component's own graphics from its footprint's) hands
// each void's ring to the checked polygon maker, which keeps or frees it:
// no ring outlives the copy (the leak check sees one).
TEST(ModelItemsCopy, JournalledCopyLeavesNoVoidRingBehind)
{
    AppState* s = icp_state();
    DrawAttr attr{nullptr, 2, 0, 0};
    ListHead from{}, to{};
    Item* poly = itm_poly_append(&from, icp_vertices({{0, 0}, {0, 30}, {30, 30}, {30, 0}, {0, 0}}), &attr, 1, 0);
    itm_poly_append(itm_poly_void_list(poly), icp_vertices({{5, 5}, {10, 5}, {10, 10}, {5, 10}, {5, 5}}), &attr, -1, 0);
    ASSERT_EQ(itm_list_copy(s, &from, &to), 1);
    ASSERT_EQ(to.count, 1);
    EXPECT_EQ(icp_text(icp_points(itm_vertices(itm_first(&to)))), "(0,0)(0,30)(30,30)(30,0)(0,0)");
    itm_list_free_items(&from);
    itm_list_free_items(&to);
}

TEST(ModelItemsCopy, PatternPolygonFillPadsMoveWithTheOutline)
{
    AppState* s = icp_state();
    DrawAttr attr{nullptr, 2, 0, 0};
    ListHead from{}, to{};
    Item* poly = itm_poly_append(&from, icp_vertices({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}), &attr, 1, 1);
    if (!poly->u.poly.fill_pads)
        poly->u.poly.fill_pads = lst_new_counted();
    pad_new_unjournalled(poly->u.poly.fill_pads, 3, 4, nullptr, 5);
    Item* copy = itm_copy_offset(s, poly, &to, nullptr, -100, -200, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(icp_text(icp_points(itm_vertices(copy))), "(100,200)(100,210)(110,210)(110,200)(100,200)");
    ListHead* pads = itm_poly_fill_pads(copy);
    ASSERT_NE(pads, nullptr);
    ASSERT_EQ(pads->count, 1);
    auto* pad = static_cast<PadNode*>(pads->first);
    EXPECT_EQ(pad->x, 103);
    EXPECT_EQ(pad->y, 204);
    EXPECT_EQ(pad->dcode, 5);
    itm_list_free_items(&from);
    itm_list_free_items(&to);
}

TEST(ModelItemsCopy, PlacedCopyMapsThroughTheComponent)
{
    AppState* s = icp_state();
    Component c{};
    c.x = 1000;
    c.y = 0;
    c.rotation = 90;
    c.mirror = 2;
    DrawAttr attr{nullptr, 2, 0, 0};
    ListHead from{}, to{};
    Item* arc = itm_arc_append(&from, 0, 0, 10, 10, 0, 0, 10, &attr);
    Item* copy = itm_copy_transform(s, arc, &c, &to, nullptr, 0, 0, 0);
    ASSERT_NE(copy, nullptr);
    // x negated, then turned: (10, 0) -> (-10, 0) -> (0, -10); the start
    // keeps its role
    EXPECT_EQ(copy->u.arc.cx, 1000);
    EXPECT_EQ(copy->u.arc.sx, 1000);
    EXPECT_EQ(copy->u.arc.sy, -10);
    EXPECT_EQ(copy->u.arc.ex, 990);
    EXPECT_EQ(copy->u.arc.ey, 0);
    ListHead* v = icp_vertices({{10, 0}, {0, 10}});
    ListHead* placed = geo_vertex_list_copy_placed(v, &c, 1000, 0);
    EXPECT_EQ(icp_text(icp_points(placed)), "(0,-10)(-10,0)");
    ListHead* turned = geo_vertex_list_copy_transformed(v, 5, 5, 0, 0, 90, 0);
    EXPECT_EQ(icp_text(icp_points(turned)), "(5,15)(-5,5)");
    vtx_list_free(v, 1);
    vtx_list_free(placed, 1);
    vtx_list_free(turned, 1);
    itm_list_free_items(&from);
    itm_list_free_items(&to);
}

TEST(ModelItemsCopy, RotatingAListWithATextReportsIt)
{
    DrawAttr attr{nullptr, 2, 0, 0};
    ListHead list{};
    Item* text = itm_text_append(&list, "T", 10, 0, 11, 1, nullptr, &attr);
    Item* line = itm_line_append(&list, icp_vertices({{10, 0}, {20, 0}}), &attr);
    EXPECT_EQ(itm_list_rotate(&list, 0, 0, 90), 0);
    EXPECT_EQ(text->u.text.x, 10);
    EXPECT_EQ(icp_text(icp_points(itm_vertices(line))), "(0,10)(0,20)");
    Item* rect = itm_new(kItemRect, &attr);
    EXPECT_EQ(itm_rotate(rect, 0, 0, 90), 0);
    itm_free(rect);
    EXPECT_EQ(itm_rotate(nullptr, 0, 0, 90), 0);
    ListHead empty{};
    EXPECT_EQ(itm_list_rotate(&empty, 0, 0, 90), 1);
    itm_list_free_items(&list);
}

TEST(ModelItemsCopy, EqualSetsPairEachItemOnce)
{
    DrawAttr a1{nullptr, 2, 0, 5};
    DrawAttr a2{reinterpret_cast<LayerRec*>(&a1), 3, 0, 5};  // another layer and aperture
    ListHead a{}, b{};
    itm_circle_append(&a, 1, 2, 3, &a1);
    itm_circle_append(&a, 1, 2, 3, &a1);
    itm_circle_append(&b, 1, 2, 3, &a2);
    EXPECT_EQ(itm_list_equal_sets(&a, &b), 0);  // counts differ
    itm_circle_append(&b, 1, 2, 4, &a2);
    EXPECT_EQ(itm_list_equal_sets(&a, &b), 0);  // the second circle has no partner
    itm_list_free_items(&b);
    itm_circle_append(&b, 1, 2, 3, &a2);
    itm_circle_append(&b, 1, 2, 3, &a2);
    EXPECT_EQ(itm_list_equal_sets(&a, &b), 1);
    ListHead t1{}, t2{};
    itm_text_append(&t1, "A", 0, 0, 1, 1, nullptr, &a1);
    itm_text_append(&t2, "A", 0, 0, 1, 1, nullptr, &a1);
    EXPECT_EQ(itm_list_equal_sets(&t1, &t2), 0);  // texts never pair
    ListHead* v1 = icp_vertices({{0, 0}, {5, 5}});
    ListHead* v2 = icp_vertices({{0, 0}, {5, 5}});
    EXPECT_EQ(vtx_list_equal(v1, v2), 1);
    vtx_append(v2, 6, 6, 0);
    EXPECT_EQ(vtx_list_equal(v1, v2), 0);
    ListHead e1{}, e2{};
    EXPECT_EQ(vtx_list_equal(&e1, &e2), 1);
    vtx_list_free(v1, 1);
    vtx_list_free(v2, 1);
    EXPECT_EQ(itm_list_has_negative(&a), 0);
    itm_first(&a)->flags |= 0x02;
    EXPECT_EQ(itm_list_has_negative(&a), 1);
    itm_list_free_items(&a);
    itm_list_free_items(&b);
    itm_list_free_items(&t1);
    itm_list_free_items(&t2);
}

TEST(ModelItemsCopy, SegmentOutlines)
{
    ListHead* swept = geo_segment_outline(0, 0, 100, 0, 5, 3, 1);
    EXPECT_EQ(icp_text(icp_points(swept)), "(-5,3)(105,3)(105,-3)(-5,-3)(-5,3)");
    vtx_list_free(swept, 1);
    ListHead* band = geo_segment_outline(0, 0, 100, 0, 5, 3, 0);
    EXPECT_EQ(icp_text(icp_points(band)), "(0,-5)(100,-5)(100,5)(0,5)(0,-5)");
    vtx_list_free(band, 1);
    ListHead* ends = geo_segment_outline(0, 0, 100, 0, 0, 0, 0);
    EXPECT_EQ(icp_text(icp_points(ends)), "(0,0)(100,0)");
    vtx_list_free(ends, 1);
    DbPoint c[4] = {};
    EXPECT_EQ(geo_segment_rect_corners(0, 0, 0, 0, 5, c), 0);
    ASSERT_EQ(geo_segment_rect_corners(0, 0, 0, 100, 5, c), 1);
    EXPECT_EQ(icp_text({c[0], c[1], c[2], c[3]}), "(5,0)(5,100)(-5,100)(-5,0)");
    // rising from A: the other six-point form
    ListHead* rising = geo_segment_outline(100, 50, 0, 0, 5, 3, 1);
    EXPECT_EQ(icp_text(icp_points(rising)), "(-5,-3)(-5,3)(95,53)(105,53)(105,47)(5,-3)(-5,-3)");
    vtx_list_free(rising, 1);
}

TEST(ModelItemsCopy, LabelPointsOfLinesCirclesAndArcs)
{
    DrawAttr attr{nullptr, 2, 0, 0};
    ListHead list{};
    DbPoint p{};
    Item* line = itm_line_append(&list, icp_vertices({{7, 8}, {20, 0}}), &attr);
    ASSERT_EQ(itm_label_point(line, &p), 1);
    EXPECT_EQ(p.x, 7);
    Item* circle = itm_circle_append(&list, 10, 10, 5, &attr);
    ASSERT_EQ(itm_label_point(circle, &p), 1);
    EXPECT_EQ(p.x, 15);
    EXPECT_EQ(p.y, 10);
    Item* arc = itm_arc_append(&list, 0, 0, 10, 10, 0, 0, 10, &attr);
    ASSERT_EQ(itm_label_point(arc, &p), 1);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(itm_label_point(nullptr, &p), 0);
    itm_list_free_items(&list);
}

TEST(ModelItemsCopy, SpliceKeepsOrderAndUndoTakesTheMovedItemsBack)
{
    AppState* s = model_test::journal_state("ModelItemsSplice");
    undo_switch_editor(s, s->current_editor, 2);
    s->current_editor = 2;
    DrawAttr attr{nullptr, 2, 0, 0};
    ListHead from{}, to{};
    Item* a = itm_circle_append(&from, 1, 1, 1, &attr);
    Item* b = itm_circle_append(&from, 2, 2, 2, &attr);
    Item* c = itm_circle_append(&to, 3, 3, 3, &attr);
    undo_begin_step(s);
    ASSERT_EQ(itm_list_splice_undo(s, &from, &to), 1);
    EXPECT_EQ(from.count, 0);
    EXPECT_EQ(to.count, 3);
    EXPECT_EQ(itm_first(&to), c);
    EXPECT_EQ(itm_next(c), a);
    EXPECT_EQ(itm_next(a), b);
    undo_replay_back(s);
    EXPECT_EQ(to.count, 1);
    EXPECT_EQ(itm_first(&to), c);
    EXPECT_EQ(itm_next(c), nullptr);
    // the taken-back Items are the journal's now; splice a list of our own
    ListHead more{};
    Item* d = itm_circle_append(&more, 4, 4, 4, &attr);
    ASSERT_EQ(itm_list_splice(&more, &to), 1);
    EXPECT_EQ(itm_next(c), d);
    EXPECT_EQ(d->prev, c);
    EXPECT_EQ(to.last, d);
    EXPECT_EQ(more.first, nullptr);
    undo_clear_editor(s, 2);
    undo_set_recording(0);
    itm_list_free_items(&to);
    undo_switch_editor(s, 2, 0);
    s->current_editor = 0;
}

TEST(ModelItemsCopy, IndexRegistersMovedListsAndClearsLayers)
{
    AppState* s = icp_state();
    LayerRec* layer = lyr_get_by_type_index(s->current_list, 7, 3);
    ASSERT_NE(layer, nullptr);
    DrawAttr attr{layer, 2, 0, 0};
    ListHead scratch{};
    Item* a = itm_circle_append(&scratch, 1, 1, 1, &attr);
    Item* b = itm_circle_append(&scratch, 2, 2, 2, &attr);
    ListHead* main = dsn_item_list(s);
    const int before = main->count;
    ASSERT_EQ(itm_list_move_indexed(s, &scratch, main), 1);
    EXPECT_EQ(main->count, before + 2);
    ListHead* index = lyr_item_index(layer);
    EXPECT_EQ(itm_index_item(itm_index_first(index)), a);
    EXPECT_EQ(itm_index_item(itm_index_last(index)), b);
    EXPECT_EQ(itm_index_node(b), itm_index_last(index));
    EXPECT_EQ(itm_owner(a), nullptr);
    ASSERT_EQ(itm_unindex(s, a), 1);
    EXPECT_EQ(itm_index_item(itm_index_first(index)), b);
    EXPECT_EQ(itm_index_prev(b), static_cast<LayerIndexNode*>(index->first));
    itm_delete(s, main, a, 0);
    ASSERT_EQ(itm_index_clear(s, index), 1);
    EXPECT_EQ(itm_index_first(index), nullptr);
    EXPECT_EQ(itm_index_last(index), nullptr);
    EXPECT_EQ(main->count, before);
}

TEST(ModelItemsCopy, DeletingALayerLeavesItsItemsUnindexed)
{
    AppState* s = icp_state();
    LayerRec* layer = lyr_get_by_type_index(s->current_list, 7, 5);
    ASSERT_NE(layer, nullptr);
    DrawAttr attr{layer, 2, 0, 0};
    ListHead list{};
    Item* a = itm_add_circle(s, &list, 1, 1, 1, &attr, nullptr, 1);
    Item* b = itm_add_circle(s, &list, 2, 2, 2, &attr, nullptr, 1);
    ASSERT_NE(itm_index_node(b), nullptr);
    EXPECT_EQ(itm_index_item(itm_index_node(a)), a);
    lyr_delete(s, s->current_list, layer);
    EXPECT_EQ(itm_index_node(a), nullptr);
    EXPECT_EQ(itm_index_node(b), nullptr);
    itm_list_free_items(&list);
}

TEST(ModelItemsCopy, OffsetCopyIsRegisteredWhenAsked)
{
    AppState* s = icp_state();
    LayerRec* layer = lyr_get_by_type_index(s->current_list, 7, 6);
    DrawAttr attr{layer, 2, 0, 0};
    ListHead from{}, to{};
    Item* circle = itm_circle_append(&from, 1, 2, 3, &attr);
    Item* plain = itm_copy_offset(s, circle, &to, nullptr, 0, 0, 0);
    Item* indexed = itm_copy_offset(s, circle, &to, nullptr, 0, 0, 1);
    EXPECT_EQ(itm_index_node(plain), nullptr);
    ASSERT_NE(itm_index_node(indexed), nullptr);
    EXPECT_EQ(itm_index_item(itm_index_first(lyr_item_index(layer))), indexed);
    itm_unindex(s, indexed);
    itm_list_free_items(&from);
    itm_list_free_items(&to);
}

// A copy indexed into a net's list is indexed under that net, whether it
// keeps the plain or the extended attributes; one indexed into the design's
// list has no owner.
TEST(ModelItemsCopy, CopyIndexedIntoANetsListIsOwnedByTheNet)
{
    AppState* s = icp_state();
    LayerRec* layer = lyr_get_by_type_index(s->current_list, 7, 6);
    DrawAttr attr{layer, 2, 0, 0};
    NetRec* net = net_create(s, net_list(s), "ICP");
    ASSERT_NE(net, nullptr);
    ListHead from{};
    Item* circle = itm_circle_append(&from, 1, 2, 3, &attr);
    Item* scoped = itm_circle_append(&from, 4, 5, 6, &attr);
    scoped->scope = 1;
    struct Row {
        const char* name;
        Item* source;
        ListHead* to;
        void* owner;
    } rows[] = {
        {"plain, into the net", circle, net_items(net), net},
        {"extended, into the net", scoped, net_items(net), net},
        {"plain, into the design", circle, dsn_item_list(s), nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Item* copy = itm_copy_offset(s, row.source, row.to, nullptr, 0, 0, 1);
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(itm_index_node(copy), nullptr);
        EXPECT_EQ(itm_owner(copy), row.owner);
        itm_delete(s, row.to, copy, 1);
    }
    net_remove(s, net_list(s), net, 1);
    itm_list_free_items(&from);
}

}  // namespace
