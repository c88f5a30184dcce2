// The undo journal: random item, pad, vertex and attribute edits in steps
// across editors; undoing everything gives back the start, redoing
// everything the end, and clearing returns every byte. Also the step limit,
// the clearing rule of the editors that share the design, and the setting.
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "design/footprint.h"
#include "frame/frame.h"
#include "model/records.h"
#include "plat/plat.h"

#include "cmd_test_util.h"
#include "model_journal_util.h"

#include <gtest/gtest.h>

namespace {

// The data of one editor in the random test: three counted lists that the test creates and frees
// itself, and the number of steps it has begun.
struct EditorData {
    int editor;
    ListHead* items;
    ListHead* pads;
    ListHead* comps;
    // Compared with the number of undos that were possible. The test stops at 16, the most steps a
    // journal keeps.
    int steps = 0;
};

// The footprint every random component is placed from, with two pins.
FootprintDef g_undo_fp{};

// Counts the components on the lists only. One that was deleted and is held by the journal is left
// out, which is what the footprint's use count is compared with.
int undo_live_components(const std::vector<EditorData>& eds)
{
    int n = 0;
    for (const EditorData& d : eds)
        for (auto* c = static_cast<Component*>(d.comps->first); c; c = c->next)
            ++n;
    return n;
}

using model_test::journal_state;

// The journal switch needs both the old and the new editor, so current_editor may change only
// after the call. The edits and replays that follow act on the journal of the editor chosen here.
void switch_to(AppState* s, int editor)
{
    undo_switch_editor(s, s->current_editor, editor);
    s->current_editor = editor;
}

// Writes an editor's data as text so that two states can be compared by content. No addresses go
// in, since only the values have to match. A property that random_edit starts to change should be
// added here, or a failure to restore it goes unnoticed.
std::string dump(const EditorData& d)
{
    std::ostringstream o;
    for (Item* i = itm_first(d.items); i; i = i->next) {
        o << "I" << itm_kind(i) << " a" << i->aperture << " f" << int(i->flags) << " w" << i->width << " s"
          << int(i->scope) << "/" << i->scope_type << " L" << lyr_number(i->layer) << " [";
        for (VertexNode* v = vtx_first(itm_vertices(i)); v; v = vtx_next(v))
            o << v->x << ":" << v->y << ":" << int(v->link) << " ";
        o << "]\n";
    }
    // The stored count is printed next to the walked items, so a replay that relinks an item but
    // misses the count shows up as a difference.
    o << "count " << d.items->count << "\n";
    for (auto* p = static_cast<PadNode*>(d.pads->first); p; p = p->next)
        o << "P" << p->x << "," << p->y << " d" << p->dcode << " L" << lyr_number(p->layer) << " r"
          << (p->layer_ref ? 1 : 0) << "\n";
    o << "pads " << d.pads->count << "\n";
    for (auto* c = static_cast<Component*>(d.comps->first); c; c = c->next) {
        o << "C" << c->x << "," << c->y << " m" << c->mirror << " r" << c->rotation << " '"
          << (cmp_refdes(c) ? cmp_refdes(c) : "-") << "' pins";
        for (auto* p = static_cast<CompPin*>(c->pins->first); p; p = p->next)
            o << " " << p->name << "@" << p->x;
        // Graphics are compared by count alone, and -1 keeps a missing list apart from an empty
        // one.
        o << " (" << c->pins->count << ") graphics " << (c->graphics ? c->graphics->count : -1) << " attrs";
        for (AttrRec* a = att_first(c->attributes); a; a = att_next(a))
            o << " " << att_value(a);
        o << "\n";
    }
    return o.str();
}

// Lists the pads registered on each layer by their x, in order, with the stored count. This is
// separate from dump because the layers are shared by the editors.
std::string dump_refs(ListHead* layers)
{
    std::ostringstream o;
    for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l)) {
        o << "L" << lyr_number(l) << ":";
        for (auto* n = static_cast<RefNode*>(lyr_pad_refs(l)->first); n; n = n->next)
            o << " " << static_cast<PadNode*>(n->rec)->x;
        o << " (" << lyr_pad_refs(l)->count << ")\n";
    }
    return o.str();
}

// Counts from zero and returns null when the list is shorter than that.
Item* nth_item(ListHead* list, int n)
{
    Item* i = itm_first(list);
    while (i && n-- > 0)
        i = i->next;
    return i;
}

// One random edit of the editor's data, journalled.
void random_edit(AppState* s, EditorData& d, ListHead* layers, std::mt19937& rng)
{
    // Gives 0 to n - 1. Since n must not be zero, the callers test a list's count first. The order
    // of several picks among function arguments is unspecified in C++, so a seed need not give the
    // same edits on every build. The test compares states within one run only.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    LayerRec* layer = lyr_nth(layers, pick(3));
    switch (pick(10)) {
    case 0: {
        ListHead* v = vtx_list_new();
        int n = 2 + pick(3);
        for (int k = 0; k < n; ++k)
            vtx_append(v, pick(1000), pick(1000), 0);
        // The aperture runs from -1 to 3, the flags are 0 or 0x80, and the width runs from 0 to
        // 39.
        DrawAttr a{layer, pick(5) - 1, pick(2) ? 0x80 : 0, pick(40)};
        // On success the new item owns the vertices. When no item is made they still belong to
        // this function and have to be freed here.
        if (!itm_add_line(s, d.items, v, &a, nullptr, 0))
            vtx_list_free(v, 1);
        break;
    }
    case 1:
        if (d.items->count)
            itm_delete(s, d.items, nth_item(d.items, pick(d.items->count)), 0);
        break;
    case 2:
        // Only the design's editors register pads on their layers.
        pad_create(s, d.pads, pick(1000), pick(1000), layer, pick(20), nullptr, d.editor == 0);
        break;
    case 3: {
        if (!d.pads->count)
            break;
        // The count was found to be above zero and at most count - 1 steps are taken, so p cannot
        // run off the end.
        auto* p = static_cast<PadNode*>(d.pads->first);
        for (int k = pick(d.pads->count); k > 0; --k)
            p = p->next;
        pad_delete(s, d.pads, p, d.editor == 0);
        break;
    }
    case 4: {
        Item* line = d.items->count ? nth_item(d.items, pick(d.items->count)) : nullptr;
        if (!line)
            break;
        ListHead* v = itm_vertices(line);
        VertexNode* at = vtx_first(v);
        for (int k = pick(v->count); k > 0; --k)
            at = vtx_next(at);
        // The new x lies between 2000 and 2999, beyond the 0 to 999 of the vertices a line starts
        // with, so an inserted vertex is easy to spot in a failed dump.
        vtx_insert_undo(s, d.items, line, 0, v, at, pick(1000) + 2000, pick(1000), 0);
        itm_line_set_vertices(line, v);
        break;
    }
    case 5: {
        Item* line = d.items->count ? nth_item(d.items, pick(d.items->count)) : nullptr;
        // Lines with two vertices are passed over, so a deletion leaves at least two. The null
        // test has to come first, as the list may be empty.
        if (!line || itm_vertices(line)->count < 3)
            break;
        ListHead* v = itm_vertices(line);
        VertexNode* at = vtx_first(v);
        for (int k = pick(v->count); k > 0; --k)
            at = vtx_next(at);
        vtx_delete(s, d.items, line, 0, v, at);
        itm_line_set_vertices(line, v);
        break;
    }
    case 6: {
        Item* item = d.items->count ? nth_item(d.items, pick(d.items->count)) : nullptr;
        if (!item)
            break;
        if (pick(2)) {
            // The record has to be made before the fields change, because it keeps the old values.
            // Recorded afterwards, an undo would put the new values back.
            undo_record_attr(s, item);
            item->width = pick(50);
            item->aperture = pick(9);
            item->flags = std::uint8_t(pick(2) ? 0x02 : 0);
        } else {
            undo_record_attr_ex(s, item);
            DrawAttrEx ex{pick(5), pick(22), lyr_nth(layers, pick(3)), pick(9), 0, pick(30)};
            itm_set_attr_ex(&ex, item);
        }
        break;
    }
    case 7: {
        if (!d.pads->count)
            break;
        auto* p = static_cast<PadNode*>(d.pads->first);
        // Both kinds of record cover the D-code, so either one has to be enough to undo the same
        // change.
        if (pick(2))
            undo_record_pad_dcode(s, p);
        else
            pad_record_change(s, p);
        pad_set_dcode(p, pick(100));
        break;
    }
    case 8: {
        // The rotation is 0, 90, 180 or 270 degrees. Each placed component counts as one use of
        // the footprint, which the test checks against the live components.
        Component* c = cmp_create(s, d.comps, &g_undo_fp, pick(1000), pick(1000), 90.0 * pick(4), pick(3),
                                  g_undo_fp.pins, nullptr);
        DrawAttr a{layer, -1, 0, 5};
        itm_list_append_undo(s, c->graphics, itm_circle_new(pick(100), pick(100), 1 + pick(50), &a));
        char name[16];
        std::snprintf(name, sizeof name, "U%d", pick(100));
        // The name and the attribute are set after the creation through calls that do not take the
        // application state. The dump prints both, so redoing the creation has to bring the
        // component back with them.
        cmp_set_refdes(c, name);
        att_add(c->attributes, "", "Value", name);
        break;
    }
    case 9: {
        // Chooses among the first four components and stops at the last one if there are fewer.
        // With an empty list c is null and the step stays without this edit.
        auto* c = static_cast<Component*>(d.comps->first);
        for (int k = pick(4); c && c->next && k > 0; --k)
            c = c->next;
        if (c)
            cmp_delete(s, d.comps, c, 0);
        break;
    }
    }
}

TEST(ModelUndo, RandomEditsUndoToTheStartAndRedoToTheEnd)
{
    AppState* s = journal_state("ModelUndoRandom");
    ListHead layers{};
    for (int i = 0; i < 3; ++i)
        lyr_find(&layers, i);
    g_undo_fp.pins = pin_list_new();
    // The footprint's pins belong to the fixture, so they are created with recording off and no
    // undo can take them away.
    undo_push_recording(0);
    pin_create(s, g_undo_fp.pins, nullptr, 10, 0, 1, 3, 0, "1");
    pin_create(s, g_undo_fp.pins, nullptr, 20, 0, 1, 3, 1, "2");
    undo_pop_recording();
    // Read after the layers and the footprint exist, so both stay part of the base that every seed
    // has to return to.
    const long data0 = mem_data_bytes();
    const long cells0 = mem_cell_bytes();
    for (unsigned seed = 1; seed <= 25; ++seed) {
        std::mt19937 rng(seed);
        std::vector<EditorData> eds;
        // The position in eds is not the editor's number: index 3 is editor 0. Calls on the
        // journal therefore take eds[i].editor.
        for (int e : {1, 2, 7, 0})
            eds.push_back({e, lst_new_counted(), lst_new_counted(), lst_new_counted()});
        // Some data before the journal begins.
        switch_to(s, 1);
        for (EditorData& d : eds) {
            switch_to(s, d.editor);
            for (int k = 0; k < 4; ++k)
                random_edit(s, d, &layers, rng);
        }
        // Drops the records of the data made above. That data becomes the fixed start which
        // undoing everything leads back to.
        for (EditorData& d : eds) {
            switch_to(s, d.editor);
            undo_clear_editor(s, d.editor);
        }
        std::vector<std::string> start;
        for (const EditorData& d : eds)
            start.push_back(dump(d));
        std::string refs_start = dump_refs(&layers);
        for (int step = 0; step < 40; ++step) {
            EditorData& d = eds[rng() % eds.size()];
            // A seventeenth step would push out the oldest one, and the start could then no longer
            // be reached.
            if (d.steps == 16)
                continue;
            switch_to(s, d.editor);
            undo_begin_step(s);
            ++d.steps;
            // One to four edits go into a step. Some may do nothing, for instance a deletion from
            // an empty list, but the step still counts as one undo.
            for (int k = 1 + int(rng() % 4); k > 0; --k)
                random_edit(s, d, &layers, rng);
        }
        std::vector<std::string> end;
        for (const EditorData& d : eds)
            end.push_back(dump(d));
        std::string refs_end = dump_refs(&layers);
        for (std::size_t i = 0; i < eds.size(); ++i) {
            switch_to(s, eds[i].editor);
            int undone = 0;
            // The limit of 40 ends the loop should the count never fall. It is well above the 16
            // steps an editor can have.
            while (undo_count(s) > 0 && undone < 40) {
                undo_replay_back(s);
                ++undone;
            }
            EXPECT_EQ(undone, eds[i].steps) << "seed " << seed << " editor " << eds[i].editor;
            EXPECT_EQ(dump(eds[i]), start[i]) << "seed " << seed << " editor " << eds[i].editor;
        }
        // Compared only after every editor has been undone, because the layers are shared and not
        // part of a single editor's dump.
        EXPECT_EQ(dump_refs(&layers), refs_start) << "seed " << seed;
        EXPECT_EQ(g_undo_fp.use_count, undo_live_components(eds)) << "seed " << seed;
        for (std::size_t i = 0; i < eds.size(); ++i) {
            switch_to(s, eds[i].editor);
            while (redo_count(s) > 0)
                undo_replay_forward(s);
            EXPECT_EQ(dump(eds[i]), end[i]) << "seed " << seed << " editor " << eds[i].editor;
        }
        EXPECT_EQ(dump_refs(&layers), refs_end) << "seed " << seed;
        EXPECT_EQ(g_undo_fp.use_count, undo_live_components(eds)) << "seed " << seed;
        // Undo half way again: the redo tail then holds created records.
        for (std::size_t i = 0; i < eds.size(); ++i) {
            switch_to(s, eds[i].editor);
            // With 16 steps, 8 are undone, so the clearing below meets journals with done and
            // undone records and has to free what each kind still owns.
            for (int k = eds[i].steps / 2; k > 0; --k)
                undo_replay_back(s);
        }
        for (EditorData& d : eds)
            undo_clear_editor(s, d.editor);
        // With recording off the lists are really freed. Otherwise the deletions would go into a
        // journal that keeps the records, and the byte counts would not match.
        undo_set_recording(0);
        for (EditorData& d : eds) {
            itm_list_free(d.items);
            // The last argument repeats the one used when the pads were created: only the pads of
            // editor 0 are registered on layers.
            pad_list_free(s, d.pads, d.editor == 0);
            cmp_list_delete_all(s, d.comps, 0);
            // Deleting the components leaves the list head, which has to be freed by itself.
            lst_free_head(d.comps);
        }
        EXPECT_EQ(g_undo_fp.use_count, 0) << "seed " << seed;
        undo_set_recording(1);
        // Both counters have to be back at their start after each seed, so a leak is reported with
        // the seed that caused it.
        EXPECT_EQ(mem_data_bytes(), data0) << "seed " << seed;
        EXPECT_EQ(mem_cell_bytes(), cells0) << "seed " << seed;
    }
    undo_push_recording(0);
    while (g_undo_fp.pins->first)
        pin_delete(s, g_undo_fp.pins, static_cast<CompPin*>(g_undo_fp.pins->first));
    undo_pop_recording();
    lst_free_head(g_undo_fp.pins);
    g_undo_fp.pins = nullptr;
    lyr_list_clear(nullptr, &layers);
    switch_to(s, 0);
}

// Makes a new two-vertex line from (0, 0) to (10, 0) on each call, since every item takes over the
// list it is given.
ListHead* line_list()
{
    ListHead* v = vtx_list_new();
    vtx_append(v, 0, 0, 0);
    vtx_append(v, 10, 0, 0);
    return v;
}

TEST(ModelUndo, SeventeenthStepDropsTheOldest)
{
    AppState* s = journal_state("ModelUndoLimit");
    switch_to(s, 1);
    ListHead* items = lst_new_counted();
    DrawAttr a{nullptr, -1, 0, 1};
    // One line per step, so the item count tells directly which steps are still in effect: 17
    // lines, 16 undos, one line left.
    for (int i = 0; i < 17; ++i) {
        undo_begin_step(s);
        itm_add_line(s, items, line_list(), &a, nullptr, 0);
    }
    EXPECT_EQ(undo_count(s), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(undo_can_undo(s), 1) << i;
        undo_replay_back(s);
    }
    EXPECT_EQ(undo_can_undo(s), 0);
    EXPECT_EQ(items->count, 1);  // the first step can no longer be undone
    // Undoing with nothing left to undo changes nothing, and the redo tail stays usable.
    undo_replay_back(s);
    EXPECT_EQ(items->count, 1);
    EXPECT_EQ(undo_can_redo(s), 1);
    undo_replay_forward(s);
    EXPECT_EQ(items->count, 2);
    // A new change drops the undone groups.
    undo_begin_step(s);
    itm_add_line(s, items, line_list(), &a, nullptr, 0);
    EXPECT_EQ(redo_count(s), 0);
    undo_clear_editor(s, 1);
    undo_set_recording(0);
    itm_list_free(items);
    undo_set_recording(1);
    switch_to(s, 0);
}

TEST(ModelUndo, DeletedItemComesBackBetweenTheSameNeighbours)
{
    AppState* s = journal_state("ModelUndoNeighbours");
    switch_to(s, 2);
    ListHead* items = lst_new_counted();
    DrawAttr a{nullptr, -1, 0, 1};
    Item* it[3];
    for (auto& i : it)
        i = itm_add_line(s, items, line_list(), &a, nullptr, 0);
    // Starts a group of its own for the deletion. The three additions lie before it, so a single
    // undo brings back the middle item and leaves the others in place.
    undo_begin_step(s);
    itm_delete(s, items, it[1], 0);
    EXPECT_EQ(items->count, 2);
    undo_replay_back(s);
    EXPECT_EQ(items->count, 3);
    // The same Item returns, not a copy, so pointers to it held elsewhere are valid again. The
    // links are checked in both directions.
    EXPECT_EQ(it[0]->next, it[1]);
    EXPECT_EQ(it[1]->next, it[2]);
    EXPECT_EQ(it[2]->prev, it[1]);
    undo_replay_forward(s);
    EXPECT_EQ(items->count, 2);
    EXPECT_EQ(it[0]->next, it[2]);
    undo_clear_editor(s, 2);  // frees the deleted Item
    undo_set_recording(0);
    itm_list_free(items);
    undo_set_recording(1);
    switch_to(s, 0);
}

TEST(ModelUndo, ChangeInEditorThreeClearsTheOtherDesignEditorsOnly)
{
    AppState* s = journal_state("ModelUndoShare");
    ListHead* items = lst_new_counted();
    DrawAttr a{nullptr, -1, 0, 1};
    const int order[] = {0, 4, 5, 6, 1, 2, 7};
    for (int e : order) {
        switch_to(s, e);
        undo_begin_step(s);
        itm_add_line(s, items, line_list(), &a, nullptr, 0);
    }
    // Each of 0, 4, 5, 6 cleared the one before; 1, 2 and 7 keep theirs.
    switch_to(s, 3);
    undo_begin_step(s);
    itm_add_line(s, items, line_list(), &a, nullptr, 0);
    // The change in editor 3 empties these four. A journal that is kept has length 2, the step
    // marker and the one added line.
    for (int e : {0, 4, 5, 6})
        EXPECT_EQ(undo_journal_length(e), 0) << e;
    for (int e : {1, 2, 7, 3})
        EXPECT_EQ(undo_journal_length(e), 2) << e;
    // The setting clears all eight journals, also those of editors 0, 5
    // and 6 when another editor is current.
    switch_to(s, 5);
    undo_begin_step(s);
    itm_add_line(s, items, line_list(), &a, nullptr, 0);
    switch_to(s, 1);
    EXPECT_EQ(undo_journal_length(5), 2);
    // The call empties the journals even though it turns the setting on, so any use of it gives up
    // the undo history of every editor.
    undo_set_enabled(s, 1);
    for (int e = 0; e < 8; ++e)
        EXPECT_EQ(undo_journal_length(e), 0) << e;
    undo_set_recording(0);
    itm_list_free(items);
    undo_set_recording(1);
    switch_to(s, 0);
}

TEST(ModelUndo, RecordingOffFreesAtOnceAndReplaysNothing)
{
    AppState* s = journal_state("ModelUndoOff");
    switch_to(s, 7);
    ListHead* items = lst_new_counted();
    DrawAttr a{nullptr, -1, 0, 1};
    Item* one = itm_add_line(s, items, line_list(), &a, nullptr, 0);
    // Drops the record of the addition, so that data counts the line itself and the journal is
    // empty before the deletion.
    undo_clear_editor(s, 7);
    const long data = mem_data_bytes();
    undo_push_recording(0);
    // With recording off nothing holds the deleted line, so its memory goes back at once and the
    // pointer must not be used again.
    itm_delete(s, items, one, 0);
    EXPECT_LT(mem_data_bytes(), data);
    EXPECT_EQ(undo_journal_length(7), 0);
    undo_pop_recording();
    // The deletion left no record, so there is nothing to replay and the line does not come back.
    undo_replay_back(s);
    EXPECT_EQ(items->count, 0);
    itm_list_free(items);
    switch_to(s, 0);
}

TEST(ModelUndo, DeleteAndFreeSuspendsRecording)
{
    AppState* s = journal_state("ModelUndoDeleteAndFree");
    switch_to(s, 1);
    const long data = mem_data_bytes();
    ListHead* items = lst_new_counted();
    DrawAttr a{nullptr, -1, 0, 1};
    undo_push_recording(0);
    itm_add_line(s, items, line_list(), &a, nullptr, 0);
    undo_pop_recording();
    undo_begin_step(s);
    // Recording is on here, yet the deletion adds no records: the lines are freed at once and
    // cannot be undone. The list is not used after this call.
    itm_list_delete_and_free(s, items, 0);
    EXPECT_EQ(undo_journal_length(1), 1);  // the step marker alone
    // A step marker costs one UndoRec and one UndoNode. Any item still held by the journal would
    // make the difference larger.
    EXPECT_EQ(mem_data_bytes() - data, long(sizeof(UndoRec) + sizeof(UndoNode)));
    undo_clear_editor(s, 1);
    EXPECT_EQ(mem_data_bytes(), data);
    switch_to(s, 0);
}

TEST(ModelUndo, DeletingAMiddleVertexSplitsTheLine)
{
    AppState* s = journal_state("ModelUndoSplit");
    switch_to(s, 2);
    ListHead* items = lst_new_counted();
    DrawAttr a{nullptr, 4, 0x80, 7};
    ListHead* v = vtx_list_new();
    for (int x : {0, 10, 20, 30, 40})
        vtx_append(v, x, 0, 0);
    Item* line = itm_add_line(s, items, v, &a, nullptr, 0);
    undo_begin_step(s);
    // Removes the vertex at x = 20 from 0, 10, 20, 30, 40. The first line keeps 0 and 10, and a
    // second one is made from 30 and 40 and returned.
    Item* second = itm_line_delete_vertex(s, items, line, 0, v, vtx_next(vtx_next(vtx_first(v))));
    ASSERT_EQ(items->count, 2);
    Item* first = itm_first(items);
    EXPECT_EQ(second, first->next);
    EXPECT_EQ(vtx_first(itm_vertices(first))->x, 0);
    EXPECT_EQ(vtx_last(itm_vertices(first))->x, 10);
    EXPECT_EQ(vtx_first(itm_vertices(second))->x, 30);
    EXPECT_EQ(itm_width(second), 7);
    // The second line has to take its width and aperture from the line it was cut from.
    EXPECT_EQ(itm_aperture(second), 4);
    undo_replay_back(s);
    ASSERT_EQ(items->count, 1);
    // The single undo removes the second line and gives the original Item all five vertices again.
    // Its list v is still valid and is used once more below.
    EXPECT_EQ(itm_first(items), line);
    EXPECT_EQ(itm_vertices(line)->count, 5);
    // An end vertex goes alone and comes back.
    undo_begin_step(s);
    // Taking off an end leaves one connected line, so no second item is made and the answer is
    // null.
    EXPECT_EQ(itm_line_delete_vertex(s, items, line, 0, v, vtx_first(v)), nullptr);
    EXPECT_EQ(v->count, 4);
    EXPECT_EQ(vtx_first(v)->x, 10);
    undo_replay_back(s);
    EXPECT_EQ(v->count, 5);
    EXPECT_EQ(vtx_first(v)->x, 0);
    undo_clear_editor(s, 2);
    undo_set_recording(0);
    itm_list_free(items);
    undo_set_recording(1);
    switch_to(s, 0);
}

TEST(ModelUndo, RecordsBeforeTheFirstStepReplayBothWays)
{
    AppState* s = journal_state("ModelUndoNoMarker");
    switch_to(s, 7);
    ListHead* items = lst_new_counted();
    DrawAttr a{nullptr, -1, 0, 1};
    itm_add_line(s, items, line_list(), &a, nullptr, 0);
    itm_add_line(s, items, line_list(), &a, nullptr, 0);
    // No step was begun, so there is no marker between the two additions and one undo takes back
    // both. The redo likewise brings back both.
    undo_replay_back(s);
    EXPECT_EQ(items->count, 0);
    undo_replay_forward(s);
    EXPECT_EQ(items->count, 2);
    undo_clear_editor(s, 7);
    undo_set_recording(0);
    itm_list_free(items);
    undo_set_recording(1);
    switch_to(s, 0);
}

TEST(ModelUndo, TakeBackAndDropStep)
{
    AppState* s = journal_state("ModelUndoTakeBack");
    switch_to(s, 1);
    ListHead* items = lst_new_counted();
    DrawAttr a{nullptr, -1, 0, 1};
    undo_begin_step(s);
    itm_add_line(s, items, line_list(), &a, nullptr, 0);
    undo_begin_step(s);
    itm_add_line(s, items, line_list(), &a, nullptr, 0);
    // Undoes the newest step and discards it, so unlike a normal undo it leaves nothing to redo.
    undo_take_back(s);  // the command cancels its own change
    EXPECT_EQ(items->count, 1);
    EXPECT_EQ(redo_count(s), 0);
    EXPECT_EQ(undo_can_redo(s), 0);
    // Removes the remaining step's records together with its marker, which brings the journal
    // length to 0 while the line stays on the list.
    undo_drop_step(s);  // the change stays but cannot be undone
    EXPECT_EQ(items->count, 1);
    EXPECT_EQ(undo_count(s), 0);
    EXPECT_EQ(undo_journal_length(1), 0);
    EXPECT_EQ(undo_can_undo(s), 0);
    undo_set_recording(0);
    itm_list_free(items);
    undo_set_recording(1);
    switch_to(s, 0);
}

TEST(ModelUndo, TransformRecordsLeaveTheSessionAsItWas)
{
    AppState* s = journal_state("ModelUndoTransform");
    switch_to(s, 1);
    const long data = mem_data_bytes();
    s->session->edit_transform = EditTransform{100, -50, 5, 6, 30.0, 1};
    undo_begin_step(s);
    undo_record_transform_params(s);
    // These values differ from the recorded ones in every member, so a replay that wrote the
    // record into the session would be noticed.
    s->session->edit_transform = EditTransform{7, 8, 9, 10, 45.0, 0};
    s->session->cursor_x = 1234;
    undo_replay_back(s);
    EXPECT_EQ(s->session->edit_transform.dx, 7);
    EXPECT_EQ(s->session->edit_transform.angle, 45.0);
    EXPECT_EQ(s->session->cursor_x, 1234);
    // The replay itself leaves the current command marked as done, although it changes none of the
    // session values checked here.
    EXPECT_EQ(s->command->done, 1);
    undo_replay_forward(s);
    EXPECT_EQ(s->session->edit_transform.dx, 7);
    undo_clear_editor(s, 1);
    EXPECT_EQ(mem_data_bytes(), data);
    switch_to(s, 0);
}

// Paints of the main window: a whole-view redraw paints it once; drawing
// record by record goes straight to the view and paints nothing.
int g_undo_paints = 0;
// The procedure the main window had before the test. The counting procedure passes every message
// on to it, and the test puts it back at the end.
plat::WNDPROC g_undo_main_proc = nullptr;

// Counts the paint messages and then hands each message on, so the window still paints and behaves
// as usual.
plat::LRESULT undo_counting_proc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp)
{
    if (msg == plat::WM_PAINT)
        ++g_undo_paints;
    return plat::CallWindowProc(g_undo_main_proc, hwnd, msg, wp, lp);
}

struct UndoRedrawCase {
    // The number of changes in the step, without its marker.
    int records;
    int paints;  // per undo and per redo
};

TEST(ModelUndo, MoreThanElevenRecordsReplayWithOneWholeViewRedraw)
{
    AppState* s = journal_state("ModelUndoRedraw");
    plat::HWND main = s->window->main;
    plat::ShowWindow(main, plat::SW_SHOW);
    // The call returns the procedure that was in place, which is kept for forwarding and for
    // putting it back.
    g_undo_main_proc = reinterpret_cast<plat::WNDPROC>(
        plat::SetWindowLongPtr(main, plat::GWLP_WNDPROC, reinterpret_cast<plat::LONG_PTR>(undo_counting_proc)));
    switch_to(s, 1);
    ListHead* items = lst_new_counted();
    DrawAttr a{nullptr, -1, 0, 1};
    undo_push_recording(0);
    for (int k = 0; k < 12; ++k)
        itm_add_line(s, items, line_list(), &a, nullptr, 0);
    undo_pop_recording();
    // Eleven records are still drawn one by one and cause no paint. Twelve are the first count
    // that leads to one redraw of the whole view.
    const UndoRedrawCase cases[] = {{1, 0}, {11, 0}, {12, 1}};
    for (const UndoRedrawCase& c : cases) {
        undo_begin_step(s);
        Item* item = itm_first(items);
        for (int k = 0; k < c.records; ++k, item = item->next) {
            undo_record_attr(s, item);
            item->width = 5;
        }
        // The extra one is the step marker. It does not count towards the limit, or the case with
        // 11 records would already paint.
        ASSERT_EQ(undo_journal_length(1), c.records + 1) << c.records;
        // Set to zero right before each replay, so that paints caused by the setup are not
        // counted.
        g_undo_paints = 0;
        undo_replay_back(s);
        EXPECT_EQ(g_undo_paints, c.paints) << c.records << " records, undo";
        EXPECT_EQ(itm_width(itm_first(items)), 1) << c.records;
        g_undo_paints = 0;
        undo_replay_forward(s);
        EXPECT_EQ(g_undo_paints, c.paints) << c.records << " records, redo";
        EXPECT_EQ(itm_width(itm_first(items)), 5) << c.records;
        undo_clear_editor(s, 1);
        // Puts the widths back without a record, after the journal was cleared, so every case
        // starts with width 1 and an empty journal.
        for (Item* i = itm_first(items); i; i = i->next)
            i->width = 1;
    }
    // with redrawing suspended the long group draws nothing at all
    s->settings->redraw_suspended = 1;
    undo_begin_step(s);
    for (Item* i = itm_first(items); i; i = i->next)
        undo_record_attr(s, i);
    g_undo_paints = 0;
    undo_replay_back(s);
    undo_replay_forward(s);
    EXPECT_EQ(g_undo_paints, 0);
    s->settings->redraw_suspended = 0;
    undo_clear_editor(s, 1);
    // Has to happen before the test ends, as the window lives on and would otherwise keep counting
    // through this procedure.
    plat::SetWindowLongPtr(main, plat::GWLP_WNDPROC, reinterpret_cast<plat::LONG_PTR>(g_undo_main_proc));
    undo_set_recording(0);
    itm_list_free(items);
    undo_set_recording(1);
    switch_to(s, 0);
}


// An entry of the design's D-code table that a command defined: Undo makes
// it undefined again, keeping its aperture; Redo gives it back. Freed as
// undone, the journal frees the aperture; freed as done, the table keeps it.
TEST(ModelUndo, ApertureEntriesACommandDefinedGoAndComeBack)
{
    AppState* s = journal_state("ModelUndoApertures");
    switch_to(s, 0);
    ApertureTable* table = apt_table_new();
    ASSERT_NE(table, nullptr);
    aper_table_set_size(table, 100);
    // The test's own table takes the place of the design's, so the entries it defines never reach
    // the real one. The old pointer is put back before the test's table is destroyed.
    ApertureTable* kept = s->apertures;
    s->apertures = table;
    Aperture* round = apt_create(1);
    apt_set_size_x(round, 254000);
    for (bool undone : {true, false}) {
        SCOPED_TRACE(undone ? "freed as undone" : "freed as done");
        undo_clear_editor(s, 0);
        undo_set_recording(1);
        const long data = mem_data_bytes();
        undo_begin_step(s);
        // Taken before the entry is added. The record made afterwards needs the earlier state to
        // tell which entries are new.
        UndoAptMarks* marks = undo_aperture_marks(s);
        ASSERT_NE(marks, nullptr);
        // The table keeps its own aperture for the entry: round is added again in the second pass
        // and deleted by the test at the end.
        const int index = apt_table_add(table, round);
        ASSERT_GE(index, 0);
        EXPECT_EQ(undo_record_apertures_added(s, marks), 1);
        undo_replay_back(s);
        EXPECT_FALSE(apt_table_entry_defined(table, index));
        undo_replay_forward(s);
        ASSERT_TRUE(apt_table_entry_defined(table, index));
        EXPECT_EQ(apt_table_entry_size_x(table, index), 254000);
        // After this second undo the entry is undefined and its aperture is held by the journal,
        // so clearing the journal has to free it.
        if (undone)
            undo_replay_back(s);
        undo_clear_editor(s, 0);
        if (!undone) {
            EXPECT_TRUE(apt_table_entry_defined(table, index));
            // Freed as done, the aperture belongs to the table. The test has to clear the entry
            // itself before the byte count can match.
            apt_table_clear(table, index);
        }
        EXPECT_EQ(mem_data_bytes(), data);
    }
    apt_delete(round);
    s->apertures = kept;
    apt_table_release(table);
    table->ops->destroy(table, 1);
}

// A plain record's bytes before a change: Undo and Redo exchange them, and
// the journal frees its copy either way.
TEST(ModelUndo, PlainRecordBytesComeBackBothWays)
{
    AppState* s = journal_state("ModelUndoBytes");
    switch_to(s, 0);
    // Holds numbers only. The journal copies raw bytes, so the method suits records without
    // members that own something or need a constructor.
    struct Plain {
        std::int32_t a, b;
        double c;
    } plain{1, 2, 3.5};
    undo_clear_editor(s, 0);
    undo_set_recording(1);
    const long data = mem_data_bytes();
    undo_begin_step(s);
    ASSERT_EQ(undo_record_bytes(s, &plain, sizeof plain), 1);
    plain = Plain{7, 8, 9.25};
    // Puts 1, 2 and 3.5 back and keeps 7, 8 and 9.25 in their place, which is what the redo below
    // returns.
    undo_replay_back(s);
    EXPECT_EQ(plain.a, 1);
    EXPECT_EQ(plain.b, 2);
    EXPECT_EQ(plain.c, 3.5);
    undo_replay_forward(s);
    EXPECT_EQ(plain.a, 7);
    EXPECT_EQ(plain.c, 9.25);
    undo_clear_editor(s, 0);
    EXPECT_EQ(mem_data_bytes(), data);
    undo_push_recording(0);
    // With recording off the answer is 0 and no copy is made, so the byte count does not move.
    EXPECT_EQ(undo_record_bytes(s, &plain, sizeof plain), 0);
    undo_pop_recording();
    EXPECT_EQ(mem_data_bytes(), data);
}

}  // namespace
