// Vertex edit trials on a line, a polygon and a void with the journal on:
// reference decoding, the scratch copy that keeps the marks, deleting marked
// vertices (undone through the journal), and trials that never reach the
// journal nor touch the real data.
#include <string>
#include <vector>

#include "edit/edit.h"
#include "model/records.h"

#include "model_journal_util.h"

#include <gtest/gtest.h>

namespace {

// Writes the vertices in ring order as text, with an asterisk after each marked one, so a single
// string comparison covers order, coordinates and marks. A marked second line vertex gives
// "(0,0)(10,0*)(20,0)(30,0)". A closed ring shows its first point twice, and an empty ring gives
// "".
std::string evt_ring(ListHead* ring)
{
    std::string out;
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
        out += "(" + std::to_string(v->x) + "," + std::to_string(v->y) + (vtx_is_marked(v) ? "*" : "") + ")";
    return out;
}

// Builds a new vertex list in the order given. A polygon ring has to repeat its first point at the
// end, because nothing is closed here.
ListHead* evt_points(std::initializer_list<DbPoint> points)
{
    ListHead* v = vtx_list_new();
    for (DbPoint p : points)
        vtx_append(v, p.x, p.y, 0);
    return v;
}

// Holds one line and one square with a square void. The void hangs on the polygon's own void list,
// so items->count is 2 and not 3, which is the number the tests compare with.
class EditVertexTrials : public ::testing::Test {
public:
    AppState* s = nullptr;
    ListHead* items = nullptr;
    ListHead selection{};
    ListHead* saved_selection = nullptr;
    Item* line = nullptr;
    Item* poly = nullptr;
    Item* hole = nullptr;

    void SetUp() override
    {
        s = model_test::journal_state("EditVertexTrials");
        // The journal is switched while current_editor still names the editor being left; only
        // then does current_editor become 2. TearDown goes back in the same order.
        undo_switch_editor(s, s->current_editor, 2);
        s->current_editor = 2;
        saved_selection = s->selection;
        // The edit functions get only the AppState, so the test's own list is put in its place
        // there and the saved one is returned in TearDown.
        s->selection = &selection;
        items = lst_new_counted();
        DrawAttr a{nullptr, -1, 0, 5};
        // Recording is off while the items are built, so that replaying a test's step back cannot
        // take the fixture's own items away.
        undo_set_recording(0);
        line = itm_add_line(s, items, evt_points({{0, 0}, {10, 0}, {20, 0}, {30, 0}}), &a, nullptr, 0);
        // Five vertices for four corners: indices 0 and 4 are both (0,0). The void below is built
        // the same way, but with -1 where the outline has 1.
        poly = itm_poly_append(items, evt_points({{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}}), &a, 1, 0);
        hole = itm_poly_append(itm_poly_void_list(poly),
                               evt_points({{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}}), &a, -1, 0);
        undo_set_recording(1);
    }
    // References in the selection point at the items, so they are released first. The journal of
    // editor 2 is cleared before the items go, and recording stays off so that their deletion is
    // not journalled.
    void TearDown() override
    {
        ref_release_list(&selection);
        s->selection = saved_selection;
        undo_clear_editor(s, 2);
        undo_set_recording(0);
        itm_list_delete_all(s, items, 0);
        lst_free_head(items);
        undo_set_recording(1);
        undo_switch_editor(s, 2, 0);
        s->current_editor = 0;
    }
    // Counts from 0 and returns null past the end. On the polygon, nth(ring, 4) is the closing
    // vertex, a separate node from nth(ring, 0) at the same place.
    VertexNode* nth(ListHead* ring, int n)
    {
        VertexNode* v = vtx_first(ring);
        while (v && n-- > 0)
            v = vtx_next(v);
        return v;
    }
};

TEST_F(EditVertexTrials, ReferencesDecodeByKind)
{
    VertexNode* lv = nth(itm_vertices(line), 1);
    VertexNode* pv = nth(itm_vertices(poly), 2);
    VertexNode* hv = nth(itm_vertices(hole), 3);
    // What w3 and w4 hold depends on the kind: with 9, 10, 30 and 31 w3 is the vertex, with 32 and
    // 33 w3 is the void and w4 its vertex, and 34 names a void without a vertex. Kind 4 is refused
    // even though its pointers are filled in.
    struct Case {
        ItemRef ref;
        int ok;
        Item *item, *hole;
        ListHead* ring;
        VertexNode* vertex;
        int polygon;
    } cases[] = {
        {{1, items, poly, nullptr, nullptr, nullptr, 0}, 1, poly, nullptr, nullptr, nullptr, 1},
        {{1, items, line, nullptr, nullptr, nullptr, 0}, 1, line, nullptr, nullptr, nullptr, 0},
        {{9, items, line, lv, nullptr, nullptr, 0}, 1, line, nullptr, itm_vertices(line), lv, 0},
        {{10, items, line, lv, nth(itm_vertices(line), 2), nullptr, 0}, 1, line, nullptr, itm_vertices(line), lv, 0},
        {{30, items, poly, pv, nullptr, nullptr, 0}, 1, poly, nullptr, itm_vertices(poly), pv, 1},
        {{31, items, poly, pv, nullptr, nullptr, 0}, 1, poly, nullptr, itm_vertices(poly), pv, 1},
        {{32, items, poly, hole, hv, nullptr, 0}, 1, poly, hole, itm_vertices(hole), hv, 1},
        {{33, items, poly, hole, hv, nullptr, 0}, 1, poly, hole, itm_vertices(hole), hv, 1},
        {{34, items, poly, hole, nullptr, nullptr, 0}, 1, poly, hole, itm_vertices(hole), nullptr, 1},
        {{4, items, poly, hole, hv, nullptr, 0}, 0, nullptr, nullptr, nullptr, nullptr, 0},
    };
    for (Case& c : cases) {
        // Starts at -1 so that the 0 expected for a refused reference proves the decoder wrote it.
        int kind = -1;
        ListHead* layer = nullptr;
        Item *item = nullptr, *h = nullptr;
        ListHead* ring = nullptr;
        VertexNode* vertex = nullptr;
        EXPECT_EQ(edit_vertex_ref_decode(&c.ref, &kind, &layer, &item, &h, &ring, &vertex), c.ok) << c.ref.kind;
        EXPECT_EQ(kind, c.ok ? c.ref.kind : 0) << c.ref.kind;
        EXPECT_EQ(layer, c.ok ? items : nullptr) << c.ref.kind;
        EXPECT_EQ(item, c.item) << c.ref.kind;
        EXPECT_EQ(h, c.hole) << c.ref.kind;
        EXPECT_EQ(ring, c.ring) << c.ref.kind;
        EXPECT_EQ(vertex, c.vertex) << c.ref.kind;
        EXPECT_EQ(edit_vertex_ref_is_polygon(&c.ref), c.polygon) << c.ref.kind;
    }
}

TEST_F(EditVertexTrials, ScratchCopyKeepsTheMarksAndFindsTheVertex)
{
    VertexNode* hv = nth(itm_vertices(hole), 2);  // (20,20)
    vtx_mark(hv, 1);
    int journal = undo_count(s);
    struct Case {
        int kind;
        void *w3, *w4;
    } cases[] = {{32, hole, hv}, {34, hole, nullptr}, {30, nth(itm_vertices(poly), 1), nullptr}};
    for (const Case& c : cases) {
        // The trial copy replaces the pointer it is given, so the original is kept apart to be
        // compared and released later.
        ItemRef* original = ref_new(c.kind, items, poly, c.w3, c.w4);
        ItemRef* ref = original;
        undo_push_recording(0);
        ASSERT_EQ(edit_vertex_trial_copy(s, &ref), 1) << c.kind;
        undo_pop_recording();
        ASSERT_NE(ref, original) << c.kind;
        EXPECT_EQ(ref->kind, c.kind);
        auto* copy = static_cast<Item*>(ref->w2);
        EXPECT_NE(copy, poly);
        // The outline has no marks in this test; the marked vertex is in the void, and its
        // asterisk is checked below.
        EXPECT_EQ(evt_ring(itm_vertices(copy)), evt_ring(itm_vertices(poly))) << c.kind;
        if (c.kind >= 32) {
            auto* copied_hole = static_cast<Item*>(ref->w3);
            EXPECT_NE(copied_hole, hole);
            EXPECT_EQ(evt_ring(itm_vertices(copied_hole)), "(10,10)(20,10)(20,20*)(10,20)(10,10)");
            if (c.w4) {
                auto* v = static_cast<VertexNode*>(ref->w4);
                EXPECT_NE(v, hv);
                EXPECT_EQ(v->x, 20);
                EXPECT_EQ(v->y, 20);
            }
        } else {
            // Kind 30 keeps its vertex in w3. Outline index 1 is (0,100), hence 100.
            EXPECT_EQ(static_cast<VertexNode*>(ref->w3)->y, 100);
        }
        // The copied reference's w1 is the scratch list holding the copied polygon, so it must be
        // freed before the reference that leads to it is released.
        itm_list_delete_and_free(s, static_cast<ListHead*>(ref->w1), 0);
        ref_release(ref);
        ref_release(original);
    }
    // a line reference is left as it is
    ItemRef line_ref{9, items, line, vtx_first(itm_vertices(line)), nullptr, nullptr, 0};
    ItemRef* r = &line_ref;
    EXPECT_EQ(edit_vertex_trial_copy(s, &r), 1);
    EXPECT_EQ(r, &line_ref);
    EXPECT_EQ(undo_count(s), journal);
}

TEST_F(EditVertexTrials, DeletingMarkedVerticesIsUndone)
{
    struct Case {
        const char* name;
        // A pointer to member, since the table is built once and the item is looked up in the
        // fixture for each case.
        Item* EditVertexTrials::*item;
        bool is_hole;
        std::vector<int> marked;
        std::string after;
        int items_after;
    } cases[] = {
        {"two inner line vertices", &EditVertexTrials::line, false, {1, 2}, "(0,0)(30,0)", 2},
        {"all but one line vertex deletes the line", &EditVertexTrials::line, false, {0, 1, 2}, "", 1},
        {"first polygon vertex: the closing one follows", &EditVertexTrials::poly, false, {0},
         "(0,100)(100,100)(100,0)(0,100)", 2},
        {"void corner", &EditVertexTrials::hole, true, {1}, "(10,10)(20,20)(10,20)(10,10)", 2},
    };
    for (const Case& c : cases) {
        Item* target = this->*c.item;
        ListHead* ring = itm_vertices(target);
        // Taken before marking, so this text has no asterisks.
        const std::string before = evt_ring(ring);
        for (int n : c.marked)
            vtx_mark(nth(ring, n), 1);
        undo_begin_step(s);
        // For a void, the polygon goes in as the item and the void separately; otherwise the void
        // argument is null.
        EXPECT_EQ(edit_vertex_delete_marked(s, items, c.is_hole ? poly : target, c.is_hole ? hole : nullptr, ring),
                  1)
            << c.name;
        EXPECT_EQ(items->count, c.items_after) << c.name;
        // With three of four line vertices marked the whole line goes and the count drops to 1, so
        // its ring is not read until the replay has brought it back.
        if (c.items_after == 2) {
            EXPECT_EQ(evt_ring(ring), c.after) << c.name;
        }
        undo_replay_back(s);
        EXPECT_EQ(items->count, 2) << c.name;
        // Any marks still on the restored vertices are cleared, or the comparison with the
        // unmarked text would fail. Both this loop and the next check use pointers from before the
        // deletion, so they also need the replay to restore the same objects.
        for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
            vtx_mark(v, 0);
        EXPECT_EQ(evt_ring(itm_vertices(this->*c.item)), before) << c.name;
    }
}

TEST_F(EditVertexTrials, TrialsReachNeitherTheJournalNorTheData)
{
    const std::string poly_before = evt_ring(itm_vertices(poly));
    const std::string hole_before = evt_ring(itm_vertices(hole));
    // One mark on each ring makes a trial that drops or moves a mark visible in the texts compared
    // below.
    vtx_mark(nth(itm_vertices(line), 1), 1);
    vtx_mark(nth(itm_vertices(poly), 1), 1);
    vtx_mark(nth(itm_vertices(hole), 1), 1);
    undo_begin_step(s);
    // Counted after the step is begun, so that only entries added by the trials could change it.
    const int journal = undo_count(s);
    // the new vertex goes where the command's current point is
    s->command->p1x = 50;
    s->command->p1y = 200;
    struct Case {
        const char* name;
        ItemRef ref;
        int (*check)(AppState*);
        int line_result;  // -1: the polygon checks decide
    } cases[] = {
        {"line vertex delete passes", {9, items, line, nth(itm_vertices(line), 1), nullptr, nullptr, 0},
         edit_vertex_delete_check, 1},
        {"line segment add passes", {10, items, line, nth(itm_vertices(line), 1), nth(itm_vertices(line), 2), nullptr, 0},
         edit_vertex_add_check, 1},
        {"polygon vertex delete", {30, items, poly, nth(itm_vertices(poly), 1), nullptr, nullptr, 0},
         edit_vertex_delete_check, -1},
        {"void vertex delete", {32, items, poly, hole, nth(itm_vertices(hole), 1), nullptr, 0},
         edit_vertex_delete_check, -1},
        {"polygon segment add", {31, items, poly, nth(itm_vertices(poly), 1), nth(itm_vertices(poly), 2), nullptr, 0},
         edit_vertex_add_check, -1},
        {"void segment add", {33, items, poly, hole, nth(itm_vertices(hole), 1), nullptr, 0},
         edit_vertex_add_check, -1},
        {"a polygon vertex cannot take a new one", {30, items, poly, nth(itm_vertices(poly), 1), nullptr, nullptr, 0},
         edit_vertex_add_check, 0},
    };
    for (const Case& c : cases) {
        // The check finds its reference in the selection. A copy is added, so releasing the list
        // after each case leaves the table's own reference alone.
        ref_append_new(&selection, ref_copy(const_cast<ItemRef*>(&c.ref)));
        int result = c.check(s);
        // Cases with -1 accept either result; they only test that journal, marks and coordinates
        // stay as they were.
        if (c.line_result >= 0) {
            EXPECT_EQ(result, c.line_result) << c.name;
        }
        ref_release_list(&selection);
        EXPECT_EQ(undo_count(s), journal) << c.name;
        EXPECT_EQ(items->count, 2) << c.name;
        EXPECT_EQ(evt_ring(itm_vertices(line)), "(0,0)(10,0*)(20,0)(30,0)")
            << c.name;
        EXPECT_EQ(evt_ring(itm_vertices(poly)), "(0,0)(0,100*)(100,100)(100,0)(0,0)") << c.name;
        EXPECT_EQ(evt_ring(itm_vertices(hole)), "(10,10)(20,10*)(20,20)(10,20)(10,10)") << c.name;
    }
    // the step holds nothing of the trials: taking it back changes nothing
    undo_replay_back(s);
    EXPECT_EQ(evt_ring(itm_vertices(poly)), "(0,0)(0,100*)(100,100)(100,0)(0,0)");
    EXPECT_EQ(evt_ring(itm_vertices(hole)), "(10,10)(20,10*)(20,20)(10,20)(10,10)");
    // These texts were taken before marking, so they show the starting shapes without asterisks.
    EXPECT_EQ(poly_before, "(0,0)(0,100)(100,100)(100,0)(0,0)");
    EXPECT_EQ(hole_before, "(10,10)(20,10)(20,20)(10,20)(10,10)");
}

}  // namespace
