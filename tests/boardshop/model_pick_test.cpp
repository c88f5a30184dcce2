// The pick table and its handlers: the table's order, the area decisions,
// find-one calls stepping through overlapping pads and through a via once
// per layer, collectors counting what they append, vertex collection that
// does not look at the mode, and the drawn-item hit test.
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/pick_internal.h"

#include "model_journal_util.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Serves both as the place in the filter's dcodes and as the index given to pads, padstack entries
// and lines. The two must agree, or the filter hides the items.
constexpr int kPickTestDcodeIndex = 0;  // D10

// Sets up a CAM-editor state, two layers and a filter that lets through one D-code index and both
// layers. The filter also holds the pick cursor, so finds made through the same fixture continue
// from one another, while a new fixture starts with a free cursor.
struct PickFixture {
    AppState* app;
    ListHead layers{};
    LayerRec* top;
    LayerRec* bottom;
    SelectionFilter* filter;
    PickFixture()
    {
        app = model_test::journal_state("PickTest");
        // The handlers depend on the current editor: the loose-via row finds nothing in the Part
        // editor, as the last test shows.
        app->current_editor = kEditorCam;
        top = lyr_find(&layers, 0);
        lyr_put_type(top, 0);
        bottom = lyr_find(&layers, 1);
        lyr_put_type(bottom, 3);
        // The braces zero the filter, so the cursor is free and no D-code or kind is selected
        // until it is set here.
        filter = new SelectionFilter{};
        filter->dcodes[kPickTestDcodeIndex] = 1;
        edit_filter_set_layer(app, filter, top, 1);
        edit_filter_set_layer(app, filter, bottom, 1);
    }
    ~PickFixture()
    {
        // The layers leave the filter while both the filter and the layer records still exist;
        // deleting either first would leave these calls with a dead pointer.
        edit_filter_set_layer(app, filter, top, 0);
        edit_filter_set_layer(app, filter, bottom, 0);
        delete filter;
        lyr_list_clear(nullptr, &layers);
    }
    // Calls a find handler with a box around (x, y), passed as left, top, right, bottom with y
    // growing upwards. For (102, 102) and the default 10 that is 92, 112, 112, 92. The caller must
    // release the reference it gets, which is null when nothing is found.
    ItemRef* find(PickFindFn fn, std::int32_t x, std::int32_t y, std::int32_t t = 10)
    {
        return fn(app, x - t, y + t, x + t, y - t, filter);
    }
};

// Lists the kinds in table order. The walk ends at the row whose kind is 0, so no other row may
// have that kind.
std::vector<int> pick_test_kinds()
{
    std::vector<int> kinds;
    for (const PickRow* row = pick_table; row->kind; ++row)
        kinds.push_back(row->kind);
    return kinds;
}

TEST(ModelPick, TableListsTheKindsInEngineOrder)
{
    EXPECT_EQ(pick_test_kinds(), (std::vector<int>{38, 39, 40, 36, 42, 43, 37, 41, 44, 12, 32, 30, 13, 33, 23, 26, 15,
                                                   19, 18, 16, 21, 20, 11, 35, 29, 31, 27, 28, 22, 56, 45, 67, 68, 69,
                                                   70}));
    for (const PickRow* row = pick_table; row->kind; ++row) {
        // These seven kinds have a find handler but no collector. Their rows hold
        // pick_collect_none, so the test compares with that function and not with null.
        bool none = row->kind == 36 || row->kind == 38 || row->kind == 39 || row->kind == 42 || row->kind == 43 ||
                    row->kind == 20 || row->kind == 21;
        EXPECT_NE(row->find, nullptr) << row->kind;
        EXPECT_EQ(row->collect == pick_collect_none, none) << row->kind;
    }
    // The list above has 35 kinds, so index 35 is the closing row, and its find is null.
    EXPECT_EQ(pick_table[35].find, nullptr);
}

TEST(ModelPick, AreaDecisionFollowsTheTable)
{
    struct Case {
        int mode, crossing;
        bool partial, selected;
    };
    // The rows come down to one rule: an item that is partly met is selected when crossing is
    // non-zero, whatever the mode, and otherwise the mode decides. So {1, 0, true} gives false,
    // while {1, 0, false} gives true.
    const Case cases[] = {
        {0, 0, false, false}, {0, 0, true, false}, {0, 1, false, false}, {0, 1, true, true},
        {1, 0, false, true},  {1, 0, true, false}, {1, 1, false, true},  {1, 1, true, true},
        {0, 0x20, true, true},  // any non-zero crossing counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(pick_area_decide(c.mode, c.crossing, c.partial), c.selected)
            << c.mode << " " << c.crossing << " " << c.partial;

    // Boxes are left, top, right, bottom, so this one runs from 0 to 100 both ways.
    const Box area{0, 100, 100, 0};
    const Box inside{10, 20, 20, 10}, outside{200, 300, 300, 200}, across{50, 150, 150, 50};
    // The last two arguments are crossing, then mode, the reverse of pick_area_decide. Swapping
    // them goes unnoticed by the compiler, as both are plain numbers.
    EXPECT_TRUE(pick_box_decide(&inside, &area, 0, 0));
    EXPECT_FALSE(pick_box_decide(&inside, &area, 0, 1));
    EXPECT_TRUE(pick_box_decide(&outside, &area, 0, 1));
    EXPECT_FALSE(pick_box_decide(&outside, &area, 1, 0));
    // This box runs from 50 to 150 and overlaps the area by a corner. Crossing alone decides it:
    // the result is false for 0 and true for 1 in both modes.
    EXPECT_FALSE(pick_box_decide(&across, &area, 0, 0));
    EXPECT_TRUE(pick_box_decide(&across, &area, 1, 0));
    EXPECT_FALSE(pick_box_decide(&across, &area, 0, 1));
    EXPECT_TRUE(pick_box_decide(&across, &area, 1, 1));
}

TEST(ModelPick, RepeatedPicksStepThroughOverlappingPadsThenMoveOn)
{
    PickFixture f;
    ListHead pads{};
    // The two pads lie 4 units apart, so the box of 92 to 112 used below reaches both centres,
    // while the third pad at 500 stays out of reach.
    PadNode* a = pad_create(f.app, &pads, 100, 100, f.top, kPickTestDcodeIndex, nullptr, 1);
    PadNode* b = pad_create(f.app, &pads, 104, 104, f.top, kPickTestDcodeIndex, nullptr, 1);
    pad_create(f.app, &pads, 500, 500, f.top, kPickTestDcodeIndex, nullptr, 1);  // elsewhere
    std::vector<PadNode*> seen;
    for (int i = 0; i < 4; ++i) {
        ItemRef* r = f.find(pick_find_pads, 102, 102);
        seen.push_back(r ? ref_pad(r) : nullptr);
        if (r) {
            // Reference kinds are numbered apart from the table's row kinds: 6 for a pad here and
            // 7 for a via below are no rows of pick_table.
            EXPECT_EQ(r->kind, 6);
        }
        // Only the reference is given up; the pad stays in its list and can be found again.
        ref_release(r);
        if (i == 2) {
            EXPECT_EQ(f.filter->cursor_kind, 0);  // exhausted: the cursor is free again
        }
    }
    // The first two calls step through a and b, the third finds nothing more and frees the cursor,
    // and the fourth therefore starts over at a.
    EXPECT_EQ(seen, (std::vector<PadNode*>{a, b, nullptr, a}));
    // Another row owns the cursor: nothing, and the cursor stays.
    f.filter->cursor_kind = 13;
    EXPECT_EQ(f.find(pick_find_pads, 102, 102), nullptr);
    EXPECT_EQ(f.filter->cursor_kind, 13);
    f.filter->cursor_kind = 0;
    // Net pads are another row's.
    EXPECT_EQ(f.find(pick_find_net_pads, 102, 102), nullptr);
    // An unselected D-code hides them.
    f.filter->dcodes[kPickTestDcodeIndex] = 0;
    EXPECT_EQ(f.find(pick_find_pads, 102, 102), nullptr);
    undo_set_recording(0);
    pad_list_delete_all(f.app, &pads, 1);
}

TEST(ModelPick, PadCollectorCountsWhatItAppendsByMode)
{
    PickFixture f;
    ListHead pads{};
    pad_create(f.app, &pads, 10, 10, f.top, kPickTestDcodeIndex, nullptr, 1);
    PadNode* lit = pad_create(f.app, &pads, 20, 20, f.bottom, kPickTestDcodeIndex, nullptr, 1);
    pad_create(f.app, &pads, 500, 500, f.top, kPickTestDcodeIndex, nullptr, 1);
    ListHead out{};
    // The pads at 10 and 20 lie inside the area and the one at 500 does not, so two references are
    // appended and two are counted.
    EXPECT_EQ(pick_collect_pads(f.app, 0, 100, 100, 0, 0, 0, f.filter, &out), 2);
    EXPECT_EQ(ref_list_count(&out), 2);
    // Mode 1 turns the choice round, leaving the pad at 500. With a null list the count is the
    // same as with one, but no reference is made.
    EXPECT_EQ(pick_collect_pads(f.app, 0, 100, 100, 0, 0, 1, f.filter, nullptr), 1);  // outside, counted only
    lit->flags = 0x80;  // highlighted pads are passed over
    EXPECT_EQ(pick_collect_pads(f.app, 0, 100, 100, 0, 0, 0, f.filter, nullptr), 1);
    // This releases the references alone; the pads are deleted by their own list below.
    ref_release_list(&out);
    undo_set_recording(0);
    pad_list_delete_all(f.app, &pads, 1);
}

TEST(ModelPick, AViaComesBackOncePerFilterLayerUnlessWholeViasArePicked)
{
    PickFixture f;
    Padstack* stack = pst_new();
    pst_set_layer_dcode(stack, f.top, kPickTestDcodeIndex);
    pst_set_layer_dcode(stack, f.bottom, kPickTestDcodeIndex);
    // A padstack without entries has no D-code on any layer, so its via cannot be found layer by
    // layer.
    Padstack* bare = pst_new();
    ListHead* vias = dsn_via_list(f.app);
    ASSERT_NE(vias, nullptr);
    Via* via = via_create(f.app, vias, 50, 50, stack, nullptr);
    Via* undefined = via_create(f.app, vias, 52, 52, bare, nullptr);

    std::vector<LayerRec*> layers;
    // Two results are expected, and the third try has to come back null. That also frees the
    // cursor, so that the whole-via round below starts at the first via.
    for (int i = 0; i < 3; ++i) {
        ItemRef* r = f.find(pick_find_loose_vias, 50, 50);
        if (!r)
            break;
        EXPECT_EQ(r->kind, 7);
        EXPECT_EQ(ref_via(r), via);
        // In a via reference w3 carries the layer the via was found on, which is how two picks of
        // the same via are told apart.
        layers.push_back(static_cast<LayerRec*>(r->w3));
        ref_release(r);
    }
    EXPECT_EQ(layers, (std::vector<LayerRec*>{f.top, f.bottom}));
    ListHead out{};
    // The count is 2 for a single via, as it counts references: one for the top layer and one for
    // the bottom.
    EXPECT_EQ(pick_collect_loose_vias(f.app, 0, 100, 100, 0, 0, 0, f.filter, &out), 2);
    ref_release_list(&out);

    // Whole-via mode: each via once, without a layer; the bare one too.
    f.filter->kinds[13] = 1;
    std::vector<Via*> whole;
    for (int i = 0; i < 3; ++i) {
        // The box runs from 41 to 61 and so covers both vias, at 50 and at 52.
        ItemRef* r = f.find(pick_find_loose_vias, 51, 51);
        if (!r)
            break;
        EXPECT_EQ(r->w3, nullptr);
        whole.push_back(ref_via(r));
        ref_release(r);
    }
    EXPECT_EQ(whole, (std::vector<Via*>{via, undefined}));
    // The count is again 2, but now it stands for two vias and not for two layers of one.
    EXPECT_EQ(pick_collect_loose_vias(f.app, 0, 100, 100, 0, 0, 0, f.filter, nullptr), 2);

    // The vias refer to the padstacks, so they are deleted first.
    via_list_delete_all(f.app, vias);
    pst_free(stack);
    pst_free(bare);
}

// A line from (0, 0) through (50, 50) to (200, 50).
Item* pick_test_line(ListHead* items, LayerRec* layer)
{
    // The vertex list goes into the item. Callers free the item list and do not free this list
    // separately.
    ListHead* v = vtx_list_new();
    vtx_append(v, 0, 0, 0);
    vtx_append(v, 50, 50, 0);
    vtx_append(v, 200, 50, 0);
    DrawAttr attr{layer, kPickTestDcodeIndex, 0, 0};
    return itm_line_append(items, v, &attr);
}

TEST(ModelPick, VertexCollectionIgnoresTheModeAndCountsItsReferences)
{
    PickFixture f;
    ListHead items{};
    Item* line = pick_test_line(&items, f.top);
    // The area runs from -10 to 60 both ways, which takes in (0, 0) and (50, 50) but leaves (200,
    // 50) outside.
    const Box area{-10, 60, 60, -10};
    ListHead out{};
    // The collectors take no mode: the inside vertices are what an
    // outside-mode selection gets too.
    EXPECT_EQ(pick_collect_vertices_in(f.app, f.filter, &items, &area, 15, &out), 2);
    ASSERT_EQ(ref_list_count(&out), 2);
    auto* first = static_cast<ItemRef*>(out.first);
    EXPECT_EQ(first->kind, 9);
    EXPECT_EQ(ref_item(first), line);
    EXPECT_EQ(pick_collect_vertices_in(f.app, f.filter, &items, &area, 15, nullptr), 2);
    ref_release_list(&out);
    // Segments: both ends inside, or with crossing one that meets an edge.
    EXPECT_EQ(pick_collect_segments_in(f.app, f.filter, &items, &area, 0, nullptr), 1);
    // The first segment has both ends inside. The second leaves the area at x = 60 and is added
    // only when crossing is on, which makes 2.
    EXPECT_EQ(pick_collect_segments_in(f.app, f.filter, &items, &area, 1, nullptr), 2);
    // Polygon kinds pass over lines.
    EXPECT_EQ(pick_collect_vertices_in(f.app, f.filter, &items, &area, 18, nullptr), 0);
    itm_list_free_items(&items);
}

TEST(ModelPick, ItemHitTestUsesExtentsThenThePartialHit)
{
    PickFixture f;
    ListHead items{};
    Item* line = pick_test_line(&items, f.top);
    // The line's extents are 0 to 200 across and 0 to 50 up, so this box misses them altogether.
    const Box far{1000, 1100, 1100, 1000};
    const Box whole{-10, 100, 300, -10};
    const Box on_segment{100, 60, 110, 40};  // meets the second segment only
    const Box in_bend{5, 45, 15, 35};         // inside the extents, off the line
    // Crossing makes no difference to an item wholly outside the box; only mode 1 selects it.
    EXPECT_FALSE(pick_item_hit(f.app, line, &far, 1, 0));
    EXPECT_TRUE(pick_item_hit(f.app, line, &far, 0, 1));
    EXPECT_TRUE(pick_item_hit(f.app, line, &whole, 0, 0));
    // A line wholly inside the box is not selected in mode 1, even with crossing on.
    EXPECT_FALSE(pick_item_hit(f.app, line, &whole, 1, 1));
    EXPECT_TRUE(pick_item_hit(f.app, line, &on_segment, 1, 0));
    // A partial hit on a line leaves the segment it met in the session, as start x, start y, end
    // x, end y. Here that is (50, 50) to (200, 50), the second segment.
    const std::int32_t* slot = f.app->session->picked_segment;
    EXPECT_EQ((std::vector<std::int32_t>{slot[0], slot[1], slot[2], slot[3]}),
              (std::vector<std::int32_t>{50, 50, 200, 50}));
    EXPECT_FALSE(pick_item_hit(f.app, line, &on_segment, 0, 0));
    // The first segment follows y = x, so between x = 5 and 15 it stays at or below y = 15, under
    // the box's 35. The extents overlap but the line is not met, so it counts as outside, and mode
    // 1 selects it below.
    EXPECT_FALSE(pick_item_hit(f.app, line, &in_bend, 1, 0));
    EXPECT_TRUE(pick_item_hit(f.app, line, &in_bend, 0, 1));
    itm_list_free_items(&items);
}

}  // namespace

namespace {

// Makes a closed square of five vertices, the first one repeated at the end. It serves as outline
// and as void alike; the sense given to itm_poly_append, 1 or -1, tells them apart.
ListHead* pick_test_square(std::int32_t lo, std::int32_t hi)
{
    ListHead* v = vtx_list_new();
    vtx_append(v, lo, lo, 0);
    vtx_append(v, hi, lo, 0);
    vtx_append(v, hi, hi, 0);
    vtx_append(v, lo, hi, 0);
    vtx_append(v, lo, lo, 0);
    return v;
}

// A polygon is met by its outline's edges, or by a box inside it that is not
// inside one of its voids; a circle with attribute flags by its disc.
TEST(ModelPick, PolygonAndCircleHitsFollowOutlineVoidsAndFill)
{
    PickFixture f;
    ListHead items{};
    DrawAttr attr{f.top, -1, 0, 0};
    Item* poly = itm_poly_append(&items, pick_test_square(0, 100), &attr, 1, 0);
    ASSERT_NE(poly, nullptr);
    ASSERT_NE(poly->u.poly.voids, nullptr);
    // The void goes into the polygon's own list, so freeing the items at the end needs no separate
    // step for it.
    ASSERT_NE(itm_poly_append(poly->u.poly.voids, pick_test_square(40, 60), &attr, -1, 0), nullptr);
    // With the void at 40 to 60, the first box (45 to 55) lies wholly in the hole and the second
    // wholly in the filled part. The third crosses the void's edge at x = 40, and the last crosses
    // the outline at x = 0.
    const Box in_void{45, 55, 55, 45}, in_copper{10, 20, 20, 10}, on_void_edge{35, 50, 45, 40}, on_edge{-5, 50, 5, 40};
    EXPECT_FALSE(pick_item_hit(f.app, poly, &in_void, 1, 0));
    EXPECT_TRUE(pick_item_hit(f.app, poly, &in_copper, 1, 0));
    EXPECT_TRUE(pick_item_hit(f.app, poly, &on_void_edge, 1, 0));
    EXPECT_TRUE(pick_item_hit(f.app, poly, &on_edge, 1, 0));

    Item* ring = itm_circle_append(&items, 0, 0, 100, &attr);
    ASSERT_NE(ring, nullptr);
    // The box reaches about 7 units from the centre, far short of the rim at 100, so only a filled
    // circle can be hit.
    const Box centre{-5, 5, 5, -5};
    // The flags are written directly, so the two checks differ in nothing else.
    ring->flags = 0;
    EXPECT_FALSE(pick_item_hit(f.app, ring, &centre, 1, 0));
    ring->flags = 1;  // a filled disc
    EXPECT_TRUE(pick_item_hit(f.app, ring, &centre, 1, 0));
    itm_list_free_items(&items);
}

// Rows that serve other editors than the CAM editor: called there on their
// own cursor they free it and find nothing.
TEST(ModelPick, RowsOutsideTheirContextFreeTheirCursor)
{
    PickFixture f;
    struct Case {
        int kind;
        PickFindFn find;
    };
    const Case cases[] = {
        {42, pick_find_fixture_points_1}, {43, pick_find_fixture_points_2}, {26, pick_find_fp_pins},
        {67, pick_find_step_images},      {69, pick_find_drill_sequences},  {70, pick_find_drill_hits},
    };
    for (const Case& c : cases) {
        // The cursor is given to the row's own kind because a handler that meets another owner
        // leaves the cursor alone. The non-zero record slot then shows that the position is wiped
        // as well as the owner.
        f.filter->cursor_kind = c.kind;
        f.filter->cursor[kPickCurRecord] = 1;
        EXPECT_EQ(f.find(c.find, 0, 0), nullptr) << c.kind;
        EXPECT_EQ(f.filter->cursor_kind, 0) << c.kind;
        EXPECT_EQ(f.filter->cursor[kPickCurRecord], 0) << c.kind;
    }
    // The board rows in the Part editor.
    f.app->current_editor = kEditorPart;
    f.filter->cursor_kind = 13;
    EXPECT_EQ(f.find(pick_find_loose_vias, 0, 0), nullptr);
    EXPECT_EQ(f.filter->cursor_kind, 0);
    // The collector follows the same editor rule and counts 0.
    EXPECT_EQ(pick_collect_loose_vias(f.app, -10, 10, 10, -10, 0, 0, f.filter, nullptr), 0);
}

}  // namespace
