// The select-and-modify frame on a small design: the status-line prompts by
// operation and sub-state, a single move driven through the command events
// (pick, destination, abort into the previous selection, end), a second
// click that deselects in multiple mode, the delete confirmation posting
// delete_edits@, and the rotation warnings; the macro commands that finish
// work on the selection: delete_edits@, setcoplayer@ and copy_to_layer@.
#include <cstring>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "model/records.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

// Runs each test on a selection list owned by the fixture, swapped into state in place of the
// design's own. The list is a member, so state must have its old pointer back before the fixture
// is destroyed.
class EditModFrame : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    ListHead selection{};
    ListHead* saved_selection = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        state->session->select_mode = 1;
        top = lyr_find(state->current_list, 0);
        lyr_put_type(top, 0);
        top->status = 0;
        top->flash_visible = top->draw_visible = 1;
        state->attr->layer = top;
        state->current_editor = kEditorCam;
        state->settings->snap_distance[kEditorCam] = 5000;
        ui_statbar_toggle(state, 0);
        state->settings->status_field_mode = 0;
    }
    void TearDown() override
    {
        // A Move that a test left running is ended while the fixture's selection is still in
        // place. Tests may therefore stop in the middle of one, as the select-all and second-click
        // tests do.
        if (state->command->id == 302 && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        // Clears the fixture's list, so it has to run before the pointer is restored; afterwards
        // it would empty the saved list and leave the references in this one.
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        state->session->select_mode = 1;
        design_test::StartedDesign::TearDown();
    }
    // Adds a horizontal line on the top layer from x 0 to x 1270000 at height y. The tests click
    // it at x 600000, well away from both ends.
    Item* track(std::int32_t y)
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, y, 0);
        vtx_append(v, 1270000, y, 0);
        DrawAttr attr{top, -1, 0, 0};
        return itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
    }
    std::string status() { return frame_ui::item_text(state->window->status_bar, 1106); }
    // A null list counts as 0, so a test that expects an empty list cannot tell it from a missing
    // one unless it checks the pointer first.
    int count(ListHead* list)
    {
        int n = 0;
        for (auto* r = static_cast<ItemRef*>(list ? list->first : nullptr); r; r = r->next)
            ++n;
        return n;
    }
    // the macro commands posted since the log held `from` entries
    std::vector<std::string> posted(std::size_t from)
    {
        // Log entries of other kinds are skipped, so the result holds only macro texts, in the
        // order they were posted.
        std::vector<std::string> out;
        const auto& log = plat::ui_log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].kind == "macro")
                out.push_back(log[i].text);
        return out;
    }
};

TEST_F(EditModFrame, PromptByOperationAndSubState)
{
    // The key hints name the state a key switches to, not the present one. In the mode byte 0x10
    // means outside and 0x20 means crossing: 0xC1 has neither, so its hint offers 'I'=Outside and
    // 'C'=Xing, while 0xF1 has both and offers Inside and NonXing.
    struct Case {
        const char* name;
        int editor, command, operation, sub_state;
        std::uint8_t mode;
        int window, multiple;
        const char* expected;
    } cases[] = {
        {"move picks", 0, 302, 2, 0, 0x01, 0, 0,
         "[MOVE: Single] Select Item.. Press 'W' for Group Mode, 'A' for All"},
        {"add vertex has no hint", 0, 221, 10, 0, 0x01, 0, 0, "[ADD VERTEX: Single] Select Item.. "},
        {"rotation point", 0, 307, 5, 4, 0x01, 0, 0, "[ROTATE: Single] Select Rotation Point ..Rt.Btn.to Abort"},
        {"new vertex", 0, 221, 10, 4, 0x01, 0, 0, "[ADD VERTEX: Single] Place New Vertex ..Rt.Btn.to Abort"},
        {"copy source", 0, 303, 3, 4, 0x01, 0, 0, "[COPY: Single] Select Source Point ..Rt.Btn.to Abort"},
        {"window, inside, no crossing", 0, 303, 3, 2, 0xC1, 1, 1,
         "[COPY: Window] Sel. 1st Corner.. 'I'=Outside 'C'=Xing 'W'=Sngle 'A'=All"},
        {"window, outside, crossing", 0, 306, 4, 3, 0xF1, 1, 1,
         "[DELETE: Window] Sel. 2nd Corner 'I'=Inside 'C'=NonXing 'W'=Sngle 'A'=All"},
        {"move vertex window has no hint", 0, 220, 9, 3, 0xC1, 1, 1, "[MOVE VERTEX: Window] Sel. 2nd Corner "},
        {"multiple mode", 0, 309, 7, 7, 0x41, 0, 1, "[MIRROR: Multiple] Select Mirror Axis ..Rt.Btn.to Abort"},
        {"rotated", 0, 307, 5, 6, 0x01, 0, 0, "[ROTATE: Single] Rotate Selected Object ..Rt.Btn.to Abort"},
        {"unnamed operation", 0, 302, 13, 5, 0x01, 0, 0, "[13: Single] Select Destination Point ..Rt.Btn.to Abort"},
        {"probe placed on the grid", kEditorNails, 1130, 2, 5, 0x01, 0, 0,
         "[MOVE: Single] Select Fixture Grid to Place..."},
        {"probe picked", kEditorNails, 1130, 2, 0, 0x01, 0, 0, "[MOVE: Single] Select Fixture Probe..."},
        {"stiffener", kEditorProbe, 1129, 4, 0, 0x01, 0, 0, "[DELETE: Single] Select Stiffener..."},
        {"test point destination", kEditorProbe, 1153, 2, 5, 0x01, 0, 0,
         "[MOVE: Single] Select Destination Point"},
    };
    const int editor = state->current_editor;
    for (const Case& k : cases) {
        state->current_editor = k.editor;
        state->command->id = k.command;
        state->command->sub_state = k.sub_state;
        state->session->select_mode = k.mode;
        // No command is started: the prompt depends on the fields set above and the arguments. The
        // operation gives the name in the brackets, or its bare number when it has none (13), and
        // the sub-state gives the text after them: 0 picks an item, 2 and 3 ask for window
        // corners, 5 asks for the destination.
        edit_modify_prompt(state, k.operation, k.window, k.multiple);
        EXPECT_EQ(status(), k.expected) << k.name;
    }
    state->current_editor = editor;
    state->command->id = 0;
}

TEST_F(EditModFrame, SingleMovePicksMovesAndDropsIntoThePreviousSelection)
{
    Item* line = track(0);
    ASSERT_NE(line, nullptr);
    ListHead* previous = state->session->selections[state->current_editor];
    // count() takes null as 0, so the pointer is checked before the list's size is relied on.
    ASSERT_NE(previous, nullptr);
    cmd_start(state, 302);
    CommandState* c = state->command;
    ASSERT_EQ(c->id, 302);
    EXPECT_EQ(c->sub_state, 0);
    // a click beside the track picks nothing
    cmd_event(state, 600000, 900000, kEventPoint);
    EXPECT_EQ(count(state->selection), 0);
    EXPECT_EQ(c->sub_state, 0);
    // a click on it selects it: the next click is the destination
    cmd_event(state, 600000, 0, kEventPoint);
    ASSERT_EQ(count(state->selection), 1);
    EXPECT_TRUE(itm_is_highlighted(line));
    EXPECT_EQ(c->sub_state, 5);
    EXPECT_EQ(status(), "[MOVE: Single] Select Destination Point ..Rt.Btn.to Abort");
    // the destination (the cursor's point): the move repeats from there, the object stays selected
    state->session->cursor_x = 700000;
    state->session->cursor_y = 100000;
    cmd_event(state, 700000, 100000, kEventPoint);
    EXPECT_EQ(c->sub_state, 5);
    EXPECT_EQ(count(state->selection), 1);
    EXPECT_EQ(state->session->edit_transform.cx, 700000);
    EXPECT_EQ(state->session->edit_transform.cy, 100000);
    // the right button aborts into the previous selection and picks again
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(c->sub_state, 0);
    EXPECT_EQ(count(state->selection), 0);
    // The reference has changed lists and the line has lost its mark: objects in the previous
    // selection are remembered but not highlighted.
    EXPECT_EQ(count(previous), 1);
    EXPECT_FALSE(itm_is_highlighted(line));
    EXPECT_EQ(c->done, 0);
    // with nothing selected the right button ends the command
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(c->done, 1);
}

TEST_F(EditModFrame, SubStatesOfEventSequences)
{
    // One event with its position, followed by the sub-state and the selection count expected
    // right after it. The events of a row run on the same command, so each starts from the state
    // the one before left.
    struct Ev {
        int event;
        std::int32_t x, y;
        int sub_state;  // after the event
        int selected;
    };
    // In the first row track `a` is preselected and the first click hits `b`, which makes two
    // selected and asks for the base point (4). The second click, at 10,10, is that base point and
    // leads to the destination (5), and the right button then drops both objects and returns to
    // picking (0).
    struct Case {
        const char* name;
        int command;
        bool preselect;
        int start_sub_state;
        std::vector<Ev> events;
        int done;
    } cases[] = {
        {"a preselected move asks for the base point", 302, true, 0,
         {{kEventPoint, 600000, 500000000, 4, 2}, {kEventPoint, 10, 10, 5, 2}, {kEventBack, 0, 0, 0, 0}}, 0},
        {"rotate picks, then the rotation point", 307, false, 0, {{kEventPoint, 600000, 0, 4, 1}}, 0},
        {"mirror picks, then the axis", 309, false, 0, {{kEventPoint, 600000, 0, 7, 1}}, 0},
        {"window: the right button in the second corner drops the window", 302, false, 2,
         {{kEventPoint, -100000, -100000, 3, 0}, {kEventBack, 0, 0, 2, 0}, {kEventBack, 0, 0, 2, 0}}, 1},
        {"window: both corners select, the right button asks for the base point", 302, false, 2,
         {{kEventPoint, -100000, -100000, 3, 0}, {kEventPoint, 1400000, 100000, 2, 1}, {kEventBack, 0, 0, 4, 1}},
         0},
        {"an empty right button ends the command", 306, false, 0, {{kEventBack, 0, 0, 0, 0}}, 1},
    };
    state->settings->snap_pixels[kEditorCam] = 1;
    Item* a = track(0);
    Item* b = track(500000000);
    for (const Case& k : cases) {
        // Rows can end with objects still selected, as the rotate row does, and these would raise
        // the counts of the next one.
        edit_sel_clear(state, 1);
        cmd_start(state, k.command);
        CommandState* c = state->command;
        ASSERT_EQ(c->id, k.command) << k.name;
        if (k.preselect)
            edit_sel_add(state, ref_make_item(dsn_item_list(state), a));
        // The sub-state is set after the start, so the window rows begin at the first corner (2)
        // without a key press. Their box from -100000,-100000 to 1400000,100000 encloses all of
        // `a`, while `b` at y 500000000 stays out.
        c->sub_state = k.start_sub_state;
        for (const Ev& e : k.events) {
            state->session->cursor_x = e.x;
            state->session->cursor_y = e.y;
            cmd_event(state, e.x, e.y, e.event);
            EXPECT_EQ(c->sub_state, e.sub_state) << k.name << " after " << e.event;
            EXPECT_EQ(count(state->selection), e.selected) << k.name << " after " << e.event;
        }
        EXPECT_EQ(c->done, k.done) << k.name;
        // Rows expected to stop midway leave the command running, so it is ended here before the
        // next row starts another.
        if (!c->done)
            cmd_event(state, 0, 0, kEventEnd);
    }
    (void)b;
}

TEST_F(EditModFrame, WindowPicksInsideCrossingAndOutside)
{
    Item* inside = track(0);            // 0..1270000 on y 0
    Item* outside = track(100000000);   // far above the box
    ListHead* v = vtx_list_new();       // crossing the box's right edge
    vtx_append(v, 1000000, 500000, 0);
    vtx_append(v, 3000000, 500000, 0);
    DrawAttr attr{top, -1, 0, 0};
    Item* crossing = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
    const Box box{-100000, 1000000, 2000000, -100000};  // {minx, maxy, maxx, miny}
    // All modes here have 0x80 set; 0xA1 adds the crossing bit 0x20 and 0x91 the outside bit 0x10.
    // The crossing line runs from x 1000000 to 3000000 over the box's edge at 2000000, so it
    // counts neither as inside nor as outside and is picked only in the crossing row. Command 220
    // ignores the outside bit and picks as in the inside row.
    struct Case {
        const char* name;
        int command;
        std::uint8_t mode;
        bool in, cross, out;
    } cases[] = {
        {"inside", 302, 0x81, true, false, false},
        {"crossing adds what crosses the edge", 302, 0xA1, true, true, false},
        {"outside", 302, 0x91, false, false, true},
        {"outside mode only for the modify commands", 220, 0x91, true, false, false},
    };
    for (const Case& k : cases) {
        edit_sel_clear(state, 1);
        state->command->id = k.command;
        state->session->select_mode = k.mode;
        SelectionFilter* select = edit_filter_new(state);
        SelectionFilter* snap = edit_filter_new(state);
        // The mask and the select mode are inputs of the filter setup, so both are written before
        // it is called. The filters are made anew for each row because the mode changes with the
        // row.
        state->session->kind_masks[0] = 0x7FF;
        edit_modify_filters_setup(state, select, snap, 2);
        edit_pick_window(state, &box, select, 1);
        edit_filter_free(state, select);
        edit_filter_free(state, snap);
        // The result is read from the highlight marks, which stay until the selection is cleared,
        // so the filters can already be freed by now.
        EXPECT_EQ(itm_is_highlighted(inside) != 0, k.in) << k.name;
        EXPECT_EQ(itm_is_highlighted(crossing) != 0, k.cross) << k.name;
        EXPECT_EQ(itm_is_highlighted(outside) != 0, k.out) << k.name;
    }
    edit_sel_clear(state, 1);
    state->command->id = 0;
}

// The two select-all macro commands through a running Move: the whole
// coordinate space groups every object, also during playback; the data's
// extents group nothing during playback.
TEST_F(EditModFrame, SelectAllMacrosGroupThroughTheRunningCommand)
{
    Item* near = track(0);
    Item* far = track(600000000);
    cmd_start(state, 302);
    ASSERT_EQ(state->command->id, 302);
    // Playback is imitated by setting the flag by hand. With it on, the extents command has to
    // refuse with 0 and leave the selection empty.
    state->command->macro_running = 1;
    EXPECT_EQ(select_all_extents(state), 0);
    EXPECT_EQ(count(state->selection), 0);
    EXPECT_EQ(select_all_range(state), 1);
    // The range command has to work during playback and must also leave the playback flag as it
    // found it.
    EXPECT_EQ(state->command->macro_running, 1);
    // The flag is taken back by hand because TearDown does not reset it, and it still has to send
    // the end event to the running Move.
    state->command->macro_running = 0;
    EXPECT_EQ(count(state->selection), 2);
    EXPECT_TRUE(itm_is_highlighted(near));
    EXPECT_TRUE(itm_is_highlighted(far));
}

TEST_F(EditModFrame, SecondClickInMultipleModeDeselects)
{
    state->settings->snap_pixels[kEditorCam] = 1;
    Item* a = track(0);
    Item* b = track(500000000);
    cmd_start(state, 302);
    CommandState* c = state->command;
    // Sub-state 1 is picking in multiple mode: a hit adds to the selection and the command keeps
    // picking instead of asking for a destination.
    c->sub_state = 1;
    // The order of the steps matters, since each click continues the search from the last one. The
    // same click at y 0 therefore has two outcomes: step three searches on after `b` and changes
    // nothing, and step four finds `a` again and takes it out.
    struct Step {
        const char* name;
        std::int32_t y;
        bool a_on, b_on;
    } steps[] = {
        {"first line", 0, true, false},
        {"second line", 500000000, true, true},
        {"the pick cursor goes on past the second line: nothing", 0, true, true},
        {"the first line again: deselected", 0, false, true},
        {"empty space", 250000000, false, true},
    };
    for (const Step& k : steps) {
        cmd_event(state, 600000, k.y, kEventPoint);
        EXPECT_EQ(c->sub_state, 1) << k.name;
        EXPECT_EQ(itm_is_highlighted(a) != 0, k.a_on) << k.name;
        EXPECT_EQ(itm_is_highlighted(b) != 0, k.b_on) << k.name;
        // Deselecting has to remove both the mark and the reference; comparing the count with the
        // marks catches one done without the other.
        EXPECT_EQ(count(state->selection), int(k.a_on) + int(k.b_on)) << k.name;
    }
}

TEST_F(EditModFrame, DeleteConfirmationPostsTheAnswer)
{
    // The posted text carries the operation number first and then the answer, 1 for OK and 0 for
    // Cancel. The function's own result is the same 1 or 0.
    struct Case {
        const char* name;
        int answer;
        int result;
        const char* posted;
    } cases[] = {
        {"OK", plat::IDOK, 1, "delete_edits@ 4 1"},
        {"Cancel", plat::IDCANCEL, 0, "delete_edits@ 4 0"},
    };
    for (const Case& k : cases) {
        // an OK carries the deletion out through the posted command: new data
        edit_sel_clear(state, 1);
        // Three new lines per row, added to a cleared selection, give the 3 in the text of the
        // expected box.
        Item* lines[] = {track(0), track(1270000), track(2540000)};
        for (Item* line : lines)
            edit_sel_add(state, ref_make_item(dsn_item_list(state), line));
        // Taken after the lines are built and selected, so only what the confirmation itself posts
        // is compared.
        const std::size_t from = plat::ui_log().size();
        plat::expect_box("Delete 3 currently selected objects ?", k.answer);
        // The recording state is noted before the call because it has to be the same afterwards
        // for both answers, also when the posted command has deleted the lines.
        const int recording = undo_recording();
        EXPECT_EQ(edit_confirm_delete(state, 4), k.result) << k.name;
        EXPECT_EQ(posted(from), std::vector<std::string>{k.posted}) << k.name;
        EXPECT_EQ(undo_recording(), recording) << k.name;
    }
}

TEST_F(EditModFrame, RotationWarnings)
{
    Item* line = track(0);
    edit_sel_add(state, ref_make_item(dsn_item_list(state), line));
    // `left` counts the references remaining from the line and the optional symbol. At 90 degrees
    // both stay (2). At 45 the symbol is dropped whichever answer is given, so 1 remains even when
    // the answer is No and the result is 0. At 360 there is no symbol in the selection, and no box
    // is expected.
    struct Case {
        const char* name;
        double angle;
        bool symbol;
        int answer;  // 0: no box expected
        int result;
        int left;
    } cases[] = {
        {"quarter turn keeps the symbol", 90, true, 0, 1, 2},
        {"exactly 360 is not a right angle", 360, false, 0, 1, 1},
        {"45 degrees, continue", 45, true, plat::IDYES, 1, 1},
        {"45 degrees, stop", 45, true, plat::IDNO, 0, 1},
    };
    for (const Case& k : cases) {
        state->session->angles[0] = k.angle;
        ItemRef* sym = nullptr;
        if (k.symbol) {
            // The symbol is a bare reference of kind 50 with null for everything else, which is
            // enough because the check is expected to go by the kind.
            sym = ref_new(50, nullptr, nullptr, nullptr, nullptr);
            ref_list_append(state->selection, sym);
        }
        // The answer has to be set up before the call, since the box opens inside it. Rows with 0
        // announce no box.
        if (k.answer)
            plat::expect_box("Rotate warning", k.answer);
        EXPECT_EQ(edit_rotate_check(state), k.result) << k.name;
        EXPECT_EQ(count(state->selection), k.left) << k.name;
        // The reference is taken out only where the check kept it. In the 45 degree rows it has
        // already left the list, and `sym` must not be used again.
        if (k.left == 2) {
            ref_list_remove(state->selection, sym);
            ref_release(sym);
        }
    }
}

std::vector<int> emf_targets(AppState* app)
{
    std::vector<int> out;
    for (CopyTarget* t = app->session->copy_targets; t; t = t->next)
        out.push_back(t->layer);
    return out;
}

TEST_F(EditModFrame, CopyTargetListKeepsOrderAndRepeats)
{
    // The steps build on one another: `after` is the whole list, starting from what the step
    // before left. The list stays in ascending order with repeats allowed, so 4 goes between 3 and
    // the two 5s, and switching 5 off once leaves the other 5 in place.
    struct Step {
        int layer, on;
        std::vector<int> after;
    } steps[] = {
        {5, 1, {5}},
        {3, 1, {3, 5}},
        {5, 1, {3, 5, 5}},
        {7, 0, {3, 5, 5}},     // not in the list: unchanged
        {-2, 1, {3, 5, 5}},    // negative numbers are ignored
        {4, 1, {3, 4, 5, 5}},
        {5, 0, {3, 4, 5}},     // one node of the number goes
        {9, 1, {3, 4, 5, 9}},
        {0, 1, {0, 3, 4, 5, 9}},
    };
    for (const Step& k : steps) {
        cmd_macro_exec(state, 10129, k.layer, k.on, 0, 0, 0, nullptr);  // setcoplayer@
        EXPECT_EQ(emf_targets(state), k.after) << k.layer << " " << k.on;
    }
    // copy_to_layer@ frees the list and leaves the selection as the previous one
    Item* line = track(0);
    edit_sel_add(state, ref_make_item(dsn_item_list(state), line));
    ListHead* previous = state->session->selections[state->current_editor];
    // Set to a value other than 0 so that the check below shows the macro itself returns the
    // command to picking.
    state->command->sub_state = 5;
    cmd_macro_exec(state, 10130, 0, 0, 0, 0, 0, nullptr);
    EXPECT_TRUE(emf_targets(state).empty());
    EXPECT_EQ(count(state->selection), 0);
    EXPECT_EQ(count(previous), 1);
    EXPECT_FALSE(itm_is_highlighted(line));
    EXPECT_EQ(state->command->sub_state, 0);
    EXPECT_EQ(state->session->move_to_layer, nullptr);
}

TEST_F(EditModFrame, CancelledDeleteKeepsTheDataAsPreviousSelection)
{
    ListHead* previous = state->session->selections[state->current_editor];
    Item* a = track(0);
    edit_sel_add(state, ref_make_item(dsn_item_list(state), a));
    edit_sel_save_previous(2, state->selection, previous);
    edit_sel_clear(state, 1);
    // `previous_after` is the size of the previous selection after the macro, and `marked_after`
    // tells whether the object is still highlighted. Operation 2 leaves the mark alone, whereas
    // the cancelled deletes 4 and 11 remove it, and only 4 hands the selection over.
    struct Case {
        const char* name;
        int operation, selected, previous_after, marked_after;
    } cases[] = {
        {"cancel with nothing selected empties the previous selection", 4, 0, 0, 0},
        {"cancel keeps the selection as the previous one", 4, 1, 1, 0},
        {"other operations only empty the previous selection", 2, 1, 0, 1},
        {"vertex delete cancelled: unmarked, no previous", 11, 1, 0, 0},
    };
    for (const Case& k : cases) {
        edit_sel_clear(state, 1);
        edit_sel_save_previous(2, state->selection, previous);
        // Each row gets an old reference in the previous list, so a 0 afterwards shows that the
        // macro emptied it. The 1 in the second row is the cancelled selection replacing the old
        // reference, not being added to it.
        ref_list_append(previous, ref_make_item(dsn_item_list(state), a));
        if (k.selected)
            edit_sel_add(state, ref_make_item(dsn_item_list(state), a));
        cmd_macro_exec(state, 10109, k.operation, 0, 0, 0, 0, nullptr);  // delete_edits@ op 0
        EXPECT_EQ(count(previous), k.previous_after) << k.name;
        EXPECT_EQ(itm_is_highlighted(a) ? 1 : 0, k.marked_after) << k.name;
        // The object is the only item this test adds, and it must still head the design's list: a
        // cancelled delete changes selections, not data.
        EXPECT_EQ(dsn_item_list(state)->first, a) << k.name;
    }
}

}  // namespace
