// The modify commands end to end on a small design: each driven through the
// command events (pick, base or centre, destination), its data checked,
// then Undo (300) gives the saved design back byte for byte and Redo (301)
// the edited one; repeated copies; copy to layers repeated per target; the
// Space Origin moving pads without a journal.
#include <functional>
#include <string>
#include <vector>

#include "design/design.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "model/records.h"
#include "tools/tools.h"

#include "design_fixture.h"
#include "design_snapshot.h"

#include <gtest/gtest.h>

namespace {

// one mil in database units
constexpr std::int32_t kEmuMil = 12700;

// Runs each case with undo recording on, a selection list of its own and layer 0 as the visible
// current layer. Test data is made while recording is pushed to 0, so it never enters the journal
// and Undo takes back the command under test, not the line it was applied to. Whole-data snapshots
// taken before and after a command show whether Undo and Redo restore everything, not just the
// values a case checks by hand.
class EditModifyUndo : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    ListHead selection{};
    // state->selection points at the fixture's own selection member during a test, so the pointer
    // found at the start is kept here and must go back before the fixture is destroyed.
    ListHead* saved_selection = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        state->session->select_mode = 1;
        state->current_editor = kEditorCam;
        state->settings->undo_on = 1;
        undo_init(state);
        undo_set_recording(1);
        top = lyr_find(state->current_list, 0);
        lyr_put_type(top, 0);
        top->status = 0;
        top->flash_visible = top->draw_visible = 1;
        state->attr->layer = top;
        state->settings->snap_distance[kEditorCam] = 5000;
    }
    void TearDown() override
    {
        // A failed assertion can leave a command half way. It is ended first, then the selection
        // is cleared while state->selection still points at the fixture's list, and only then is
        // the old pointer restored.
        if (state->command->id && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        state->session->select_mode = 1;
        undo_clear_current(state);
        design_test::StartedDesign::TearDown();
    }
    // Adds a horizontal line of two vertices on the top layer, by default from 0 to 100 mil, which
    // is 1270000 units. Recording is off around the insertion only; the pop brings back the state
    // the caller had.
    Item* track(std::int32_t y, std::int32_t x1 = 0, std::int32_t x2 = 100 * kEmuMil)
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, x1, y, 0);
        vtx_append(v, x2, y, 0);
        DrawAttr attr{top, -1, 0, 0};
        undo_push_recording(0);
        Item* made = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        undo_pop_recording();
        return made;
    }
    std::string saved()
    {
        return design_test::data_snapshot(state);
    }
    // Lists the first x of the items in list order, so one comparison checks their number, order
    // and position. An empty result means that no item is left, as the delete case expects.
    std::vector<std::int32_t> first_xs()
    {
        std::vector<std::int32_t> out;
        for (Item* i = itm_first(dsn_item_list(state)); i; i = itm_next(i))
            out.push_back(vtx_first(itm_vertices(i))->x);
        return out;
    }
    // Undo (300) gives the data back, Redo (301) the edit
    void undo_and_redo(const std::string& before)
    {
        // The edited state must be captured before Undo runs, as Redo is compared with it. The
        // inequality check matters because a command that changed nothing would pass both later
        // comparisons.
        const std::string edited = saved();
        EXPECT_NE(edited, before);
        cmd_start(state, 300);
        EXPECT_EQ(saved(), before);
        cmd_start(state, 301);
        EXPECT_EQ(saved(), edited);
    }
    // no selection, items or journal left for the next case
    void start_over()
    {
        // The selection holds references to items, so it is emptied before the items are deleted.
        // The journal is cleared as well, and the deletion runs with recording off; otherwise the
        // next case could undo into this one.
        edit_sel_clear(state, 1);
        ref_release_list(state->session->selections[kEditorCam]);
        undo_clear_current(state);
        undo_set_recording(1);
        undo_push_recording(0);
        itm_list_delete_all(state, dsn_item_list(state), 1);
        undo_pop_recording();
    }
    // Sets the session's cursor as well as the event's coordinates, so code reading either one
    // sees the same point.
    void click(std::int32_t x, std::int32_t y)
    {
        state->session->cursor_x = x;
        state->session->cursor_y = y;
        cmd_event(state, x, y, kEventPoint);
    }
};

TEST_F(EditModifyUndo, CommandsUndoToTheSavedDesignAndRedoTheEdit)
{
    constexpr std::int32_t m = kEmuMil;
    // Worked rows: three copies at a step of 100 mil start at 0, 100, 200 and 300 mil, and the
    // original keeps its end at 100. Turning by 180 degrees about 0:0 takes the end from 100 to
    // -100 mil. Mirroring about y = 500 mil takes y = 0 to 2 * 500 - 0 = 1000 mil and leaves x
    // alone, so the click's x of -500 has no effect.
    struct Case {
        const char* name;
        int command;
        std::function<void(AppState*)> settings;
        // clicks after the pick: relative to the base point the pick left,
        // or where they are for the rotation centre and the mirror axis
        std::vector<DbPoint> clicks;
        // False adds the click to the base point, true uses it as it stands.
        bool absolute;
        std::vector<std::int32_t> xs;  // first x of every line afterwards
        DbPoint last;                  // the first line's last vertex
    } cases[] = {
        {"move by 100 mil", 302, [](AppState*) {}, {{100 * m, 0}}, false, {100 * m}, {200 * m, 0}},
        {"three copies at 100 mil", 303, [](AppState* s) { s->session->copies = 3; }, {{100 * m, 0}}, false,
         {0, 100 * m, 200 * m, 300 * m}, {100 * m, 0}},
        {"rotate 180 about the start", 307, [](AppState* s) { s->session->angles[0] = 180.0; }, {{0, 0}}, true,
         {0}, {-100 * m, 0}},
        {"mirror about the vertical axis through the start", 308, [](AppState* s) { s->session->mirror_axis = 1; },
         {{0, 0}}, true, {0}, {-100 * m, 0}},
        {"mirror about the horizontal axis at 500 mil", 309, [](AppState* s) { s->session->mirror_axis = 2; },
         {{-500 * m, 500 * m}}, true, {0}, {100 * m, 1000 * m}},
        {"delete at the pick", 306, [](AppState*) {}, {}, false, {}, {0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Item* line = track(0);
        const std::string before = saved();
        k.settings(state);
        cmd_start(state, k.command);
        click(50 * kEmuMil, 0);
        // Read only after the pick, which sets the base point; before it the fields could still
        // hold the previous case's centre. The delete row has no further clicks and does not use
        // it.
        const DbPoint base{state->session->edit_transform.cx, state->session->edit_transform.cy};
        for (DbPoint p : k.clicks)
            click(k.absolute ? p.x : base.x + p.x, k.absolute ? p.y : base.y + p.y);
        cmd_event(state, 0, 0, kEventEnd);
        EXPECT_EQ(first_xs(), k.xs);
        // With no lines expected the item has been deleted, so the pointer must not be followed.
        // In the other rows the original item is edited in place or left alone, and the pointer
        // stays good.
        if (!k.xs.empty()) {
            EXPECT_EQ(vtx_last(itm_vertices(line))->x, k.last.x);
            EXPECT_EQ(vtx_last(itm_vertices(line))->y, k.last.y);
        }
        // This bears on command 303: its count of 3 must be back at 1 once the command has ended,
        // or the next copy would repeat as well.
        EXPECT_EQ(state->session->copies, k.command == 303 ? 1 : state->session->copies);
        undo_and_redo(before);
        start_over();
    }
}

TEST_F(EditModifyUndo, CopyToLayersCopiesOncePerTarget)
{
    LayerRec* l3 = lyr_find(state->current_list, 3);
    LayerRec* l5 = lyr_find(state->current_list, 5);
    lyr_put_type(l3, 0);
    lyr_put_type(l5, 0);
    Item* line = track(0);
    const std::string before = saved();
    edit_sel_add(state, ref_make_item_on_layer(dsn_item_list(state), line, top));
    // Targets are given as 5, 3, 5. The repeated 5 is kept and yields a second copy there, and the
    // item list ends up in layer order 0, 3, 5, 5 rather than in the order given.
    cmd_macro_exec(state, 10129, 5, 1, 0, 0, 0, nullptr);  // setcoplayer@
    cmd_macro_exec(state, 10129, 3, 1, 0, 0, 0, nullptr);
    cmd_macro_exec(state, 10129, 5, 1, 0, 0, 0, nullptr);
    cmd_macro_exec(state, 10130, 0, 0, 0, 0, 0, nullptr);  // copy_to_layer@
    std::vector<int> layers;
    for (Item* i = itm_first(dsn_item_list(state)); i; i = itm_next(i))
        layers.push_back(i->layer->number);
    EXPECT_EQ(layers, (std::vector<int>{0, 3, 5, 5}));
    // Undo runs three times, as many as there are copies, and only the state after the last one is
    // compared.
    for (int i = 0; i < 3; ++i)
        cmd_start(state, 300);
    EXPECT_EQ(saved(), before);
}

TEST_F(EditModifyUndo, MoveToLayerLeavesViasAndSaysSoOutsidePlayback)
{
    LayerRec* bottom = lyr_find(state->current_list, 1);
    lyr_put_type(bottom, 0);
    // Both rows do the same move of a line and a via to layer 1; only the message box differs,
    // shown when interactive and suppressed in playback.
    struct Case {
        const char* name;
        int macro_running;
        bool box;
    } cases[] = {{"interactive", 0, true}, {"playback", 1, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Item* line = track(0);
        undo_push_recording(0);
        Via* via = via_create(state, dsn_via_list(state), 5000, 5000, nullptr, nullptr);
        undo_pop_recording();
        const std::string before = saved();
        edit_sel_add(state, ref_make_item_on_layer(dsn_item_list(state), line, top));
        edit_sel_add(state, ref_make_via(dsn_via_list(state), via));
        if (k.box)
            plat::expect_box("Polygon Voids, Vias and Components are not affected", plat::IDOK);
        state->command->macro_running = k.macro_running;
        cmd_macro_exec(state, 10132, 1, 0, 0, 0, 0, nullptr);  // movetolayer@
        state->command->macro_running = 0;
        // The two checks work as a pair: the first catches a box nobody announced, as in the
        // playback row, the second an announced box that never opened, as in the interactive row.
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_TRUE(plat::unused_expectations().empty());
        ASSERT_NE(itm_first(dsn_item_list(state)), nullptr);
        // Looked up in the list again, so the check does not depend on whether the move kept the
        // same item.
        EXPECT_EQ(itm_first(dsn_item_list(state))->layer, bottom);
        EXPECT_EQ(via->x, 5000);
        EXPECT_EQ(state->session->not_affected, 0) << "reported once, then cleared";
        cmd_start(state, 300);
        EXPECT_EQ(saved(), before);
        // The same cleaning as start_over, plus the vias, which that helper does not remove.
        // References go before the objects they name.
        edit_sel_clear(state, 1);
        ref_release_list(state->session->selections[kEditorCam]);
        undo_clear_current(state);
        undo_set_recording(1);
        undo_push_recording(0);
        itm_list_delete_all(state, dsn_item_list(state), 1);
        // Each deletion changes the list's head, so the loop takes the first via anew until none
        // is left.
        while (dsn_via_list(state)->first)
            via_delete(state, dsn_via_list(state), static_cast<Via*>(dsn_via_list(state)->first));
        undo_pop_recording();
    }
}

TEST_F(EditModifyUndo, VertexCommandsOnLinesAndPolygonsUndoToTheSavedDesign)
{
    constexpr std::int32_t m = kEmuMil;
    struct Case {
        const char* name;
        int command;
        std::vector<DbPoint> line;    // a polygon when closed
        std::vector<DbPoint> clicks;  // the pick, then the destination
        std::vector<DbPoint> after;
    } cases[] = {
        {"move a polygon corner: the closing vertex follows", 220,
         {{0, 0}, {0, 100 * m}, {100 * m, 100 * m}, {100 * m, 0}, {0, 0}}, {{0, 0}, {-50 * m, 0}},
         {{-50 * m, 0}, {0, 100 * m}, {100 * m, 100 * m}, {100 * m, 0}, {-50 * m, 0}}},
        {"move the end vertex", 220, {{0, 0}, {100 * m, 0}}, {{100 * m, 0}, {100 * m, 50 * m}},
         {{0, 0}, {100 * m, 50 * m}}},
        {"delete the middle vertex", 222, {{0, 0}, {50 * m, 20 * m}, {100 * m, 0}}, {{50 * m, 20 * m}},
         {{0, 0}, {100 * m, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ListHead* v = vtx_list_new();
        for (DbPoint p : k.line)
            vtx_append(v, p.x, p.y, 0);
        DrawAttr attr{top, -1, 0, 0};
        // A row whose first and last points are equal is built as a polygon, otherwise as a line.
        // In the polygon row both equal vertices are expected at -50 mil afterwards, since moving
        // just one would open the outline.
        const bool closed = k.line.front().x == k.line.back().x && k.line.front().y == k.line.back().y;
        undo_push_recording(0);
        if (closed)
            itm_add_poly(state, dsn_item_list(state), v, &attr, 1, 0, nullptr, 1);
        else
            itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        undo_pop_recording();
        const std::string before = saved();
        cmd_start(state, k.command);
        for (DbPoint p : k.clicks)
            click(p.x, p.y);
        cmd_event(state, 0, 0, kEventEnd);
        std::vector<DbPoint> got;
        Item* now = itm_first(dsn_item_list(state));
        for (VertexNode* n = now ? vtx_first(itm_vertices(now)) : nullptr; n; n = vtx_next(n))
            got.push_back({n->x, n->y});
        // Stops the test on a different count, because the loop below indexes both vectors with
        // one counter.
        ASSERT_EQ(got.size(), k.after.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, k.after[i].x) << i;
            EXPECT_EQ(got[i].y, k.after[i].y) << i;
        }
        undo_and_redo(before);
        start_over();
    }
}

TEST_F(EditModifyUndo, AddedVertexCrossingTheOutlineIsRefused)
{
    constexpr std::int32_t m = kEmuMil;
    ListHead* v = vtx_list_new();
    for (DbPoint p : std::vector<DbPoint>{{0, 0}, {0, 100 * m}, {100 * m, 100 * m}, {100 * m, 0}, {0, 0}})
        vtx_append(v, p.x, p.y, 0);
    DrawAttr attr{top, -1, 0, 0};
    undo_push_recording(0);
    itm_add_poly(state, dsn_item_list(state), v, &attr, 1, 0, nullptr, 1);
    undo_pop_recording();
    const std::string before = saved();
    // the new vertex would make the outline cross its left edge at 66.6666 mil
    plat::expect_box("Polygon outline is invalid at 0.0000:66.6666\nOperation Cancelled", plat::IDOK);
    cmd_start(state, 221);
    click(100 * m, 50 * m);
    // The edge from 100:100 to the new vertex at -50:50 falls 50 mil over 150, so at x = 0 it is
    // at 50 + 50 / 3 mil, the 66.6666 named in the box.
    click(-50 * m, 50 * m);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_TRUE(plat::unused_expectations().empty());
    // Checked before and after the end event: the refusal itself must restore the outline, and
    // ending the command must not apply the vertex late.
    EXPECT_EQ(saved(), before);
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(saved(), before);
    // nothing of it was journalled: an Undo changes nothing
    cmd_start(state, 300);
    EXPECT_EQ(saved(), before);
}

TEST_F(EditModifyUndo, SpaceOriginMovesPadsWithoutJournal)
{
    undo_push_recording(0);
    PadNode* picked = pad_create(state, design_pads(state), 1000, 2000, top, 10, nullptr, 1);
    PadNode* at_zero = pad_create(state, design_pads(state), 0, 0, top, 10, nullptr, 1);
    undo_pop_recording();
    // The offset is subtracted from every pad: 1000 - 1000 gives 0 for the picked one, and 0 -
    // 1000 gives -1000 for the one at zero.
    ASSERT_EQ(mc_change_origin(state, 1000, 2000), 1);
    EXPECT_EQ(picked->x, 0);
    EXPECT_EQ(picked->y, 0);
    EXPECT_EQ(at_zero->x, -1000);
    EXPECT_EQ(at_zero->y, -2000);
    // The pads were made with recording off, so any undoable step found here would come from the
    // origin change.
    EXPECT_EQ(undo_can_undo(state), 0);
}

}  // namespace
