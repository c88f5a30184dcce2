// Selection modes and edit settings: the mode commands and single-bit
// operations, the macro commands of the switches, texts and numbers run
// through the executor, select all of the coordinate space against a
// recording command, and the current D-code's highlight switch.
#include <string>
#include <vector>

#include "edit/edit.h"
#include "frame/cmd.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

// Calls received by the recording switch, in order, as "x,y:event"; a first window corner reads
// "-715000000,-715000000:1". Being global, the list outlives a test, so SetUp and the select-all
// loop empty it.
std::vector<std::string> g_esm_events;
int g_esm_select_on = 0;  // the recording command selects on its second point

// Stands in for a command's switch: it logs the call and returns 1. With g_esm_select_on set, it
// also puts a marker into the current selection, so the caller finds something selected after the
// window.
int esm_switch_a(AppState* app, int x, int y, int event)
{
    g_esm_events.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + std::to_string(event));
    // Select all sends its lower left corner first, with negative x, so x > 0 holds for the second
    // corner only and the marker appears once the window is complete.
    if (event == kEventPoint && x > 0 && g_esm_select_on)
        ref_make_marker_to(app->selection);
    return 1;
}

// Starts a design and swaps in a selection list owned by the fixture, so tests can fill and
// release it without touching the application's own. Mode 1 is the starting point the expected
// values build on.
class EditSelModes : public design_test::StartedDesign {
protected:
    ListHead selection{};
    ListHead* saved_selection = nullptr;

    void SetUp() override
    {
        // The base comes first: the lines below already work through state.
        design_test::StartedDesign::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        state->session->select_mode = 1;
        g_esm_events.clear();
        g_esm_select_on = 0;
    }
    void TearDown() override
    {
        // The switch route is process-wide as far as the tests are concerned; left set, a later
        // test's command would end up in the recorder.
        cmd_route_set_switches(nullptr, nullptr);
        // Markers are released while the list still exists; then the pointer goes back, since
        // state must not keep the address of a member that dies with the fixture.
        ref_release_list(&selection);
        state->selection = saved_selection;
        // Some tests leave a command id with done at 0; the base teardown should find no command
        // running.
        state->command->id = 0;
        state->command->done = 1;
        state->session->select_mode = 1;
        design_test::StartedDesign::TearDown();
    }
    int mode() const { return state->session->select_mode; }
};

TEST_F(EditSelModes, ModeCommandsTable)
{
    using Handler = int (*)(AppState*, int);
    // The steps run on one state, so their order matters. From 0x01 the first sets 0x80 (window)
    // and 0x40 (multiple), giving 0xC1; multiple off leaves 0x81; the next W clears the window bit
    // and gives 0x01. Crossing is 0x20 and outside 0x10.
    struct Step {
        const char* name;
        Handler handler;
        int mode_after;
    } steps[] = {
        {"W: window and multiple on", edit_mode_group_toggle, 0xC1},
        {"multiple off", edit_mode_multiple_toggle, 0x81},
        {"W again: window and multiple off", edit_mode_group_toggle, 0x01},
        {"W, W: single mode", edit_mode_group_toggle, 0xC1},
        {"", edit_mode_group_toggle, 0x01},
        {"crossing on", edit_mode_cross_toggle, 0x21},
        {"outside on", edit_mode_outside, 0x31},
        {"outside on stays", edit_mode_outside, 0x31},
        {"inside", edit_mode_inside, 0x21},
        {"crossing off", edit_mode_cross_toggle, 0x01},
    };
    for (const Step& s : steps) {
        // Cleared before the call so that the 1 checked below can only come from the handler.
        state->command->done = 0;
        EXPECT_EQ(s.handler(state, 1), 1) << s.name;
        EXPECT_EQ(mode(), s.mode_after) << s.name;
        EXPECT_EQ(state->command->done, 1) << s.name;
    }
    // internal use changes the bits only
    state->command->done = 0;
    // With 0 as second argument, the crossing bit goes from 0x01 to 0x21 but done keeps its 0, so
    // a running command is not ended.
    edit_mode_cross_toggle(state, 0);
    EXPECT_EQ(mode(), 0x21);
    EXPECT_EQ(state->command->done, 0);
}

TEST_F(EditSelModes, SingleBitOperationsChangeOnlyWhatDiffers)
{
    using Op = int (*)(AppState*);
    // The result is 1 when the mode changed and 0 when the bit already stood as asked. The last
    // two rows differ: the window bit is dropped only when it stands alone, so 0x80 becomes 0x00
    // while 0xC0 is kept.
    struct Case {
        const char* name;
        Op op;
        int before, result, after;
    } cases[] = {
        {"multiple on", edit_mode_multiple_on, 0x01, 1, 0x41},
        {"multiple on again", edit_mode_multiple_on, 0x41, 0, 0x41},
        {"multiple off", edit_mode_multiple_off, 0x41, 1, 0x01},
        {"cross on", edit_mode_cross_on, 0x01, 1, 0x21},
        {"cross off", edit_mode_cross_off, 0x01, 0, 0x01},
        {"group on", edit_mode_group_on, 0x41, 1, 0xC1},
        {"group off", edit_group_mode_off, 0xC1, 1, 0x41},
        {"window only: left", edit_mode_group_only_off, 0x80, 1, 0x00},
        {"window and more: kept", edit_mode_group_only_off, 0xC0, 0, 0xC0},
    };
    for (const Case& c : cases) {
        // Unlike the mode command steps, these cases are independent, as the mode is set anew
        // here.
        state->session->select_mode = std::uint8_t(c.before);
        EXPECT_EQ(c.op(state), c.result) << c.name;
        EXPECT_EQ(mode(), c.after) << c.name;
    }
}

TEST_F(EditSelModes, MacroCommandsSetTheSwitchesAndNumbers)
{
    SessionState* ss = state->session;
    ss->kind_masks[0] = 0x1FF;
    ss->kind_masks[1] = 0x3FF;
    // The masks carry over from row to row, so rows cannot be reordered or removed alone. Draw off
    // clears 0x004 (0x1FF to 0x1FB), flash off then clears 0x008 (0x1F3), and drill on adds 0x200
    // (0x1C3 to 0x3C3). The millpath and optional stop rows change the second mask only.
    struct Case {
        const char* name;
        int id, a1;
        int mask0, mask1;
    } cases[] = {
        {"seteditdraw@ 0", 10162, 0, 0x1FB, 0x3FF},   {"seteditflash@ 0", 10163, 0, 0x1F3, 0x3FF},
        {"seteditvia@ 0", 10302, 0, 0x1D3, 0x3FF},    {"seteditcmp@ 0", 10303, 0, 0x1C3, 0x3FF},
        {"seteditdrill@ 1", 10236, 1, 0x3C3, 0x3FF},  {"seteditmill@ 1", 10237, 1, 0x7C3, 0x3FF},
        {"set_polyraster_filter@ 0", 10425, 0, 0x783, 0x3FF},
        {"set_texttruetype_filter@ 0", 10429, 0, 0x781, 0x3FF},
        {"set_millpath_filter@ 0", 10870, 0, 0x781, 0x3FE},
        {"set_optionalstop_filter@ 0", 10879, 0, 0x781, 0x1FE},
        {"seteditdraw@ 1", 10162, 1, 0x785, 0x1FE},
    };
    for (const Case& c : cases) {
        cmd_macro_exec(state, c.id, c.a1, 0, 0, 0, 0, nullptr);
        EXPECT_EQ(ss->kind_masks[0], c.mask0) << c.name;
        EXPECT_EQ(ss->kind_masks[1], c.mask1) << c.name;
    }
    cmd_macro_exec(state, 10128, 45, 0, 0, 0, 0, nullptr);  // setrotationangle@
    EXPECT_DOUBLE_EQ(ss->angles[0], 45.0);
    // Both angle macros end at 45, so the value is cleared to show that the second one sets it
    // itself.
    ss->angles[0] = 0;
    // This macro takes hundredths of a degree: 4500 gives 45.0. The turn angle below does the
    // same, 1250 giving 12.5, but lands in angles[1].
    cmd_macro_exec(state, 10464, 4500, 0, 0, 0, 0, nullptr);  // setrot100angle@
    EXPECT_DOUBLE_EQ(ss->angles[0], 45.0);
    cmd_macro_exec(state, 10504, 1250, 0, 0, 0, 0, nullptr);  // setturn100angle@
    EXPECT_DOUBLE_EQ(ss->angles[1], 12.5);
    cmd_macro_exec(state, 10126, 3, 0, 0, 0, 0, nullptr);  // setcopies@
    EXPECT_EQ(ss->copies, 3);
    cmd_macro_exec(state, 10127, 1, 0, 0, 0, 0, nullptr);  // setmirroraxis@
    EXPECT_EQ(ss->mirror_axis, 1);
    // Setting the axis also updates the transform, whose mirror value is 2 for axis 1.
    EXPECT_EQ(ss->edit_transform.mirror, 2);
    cmd_macro_exec(state, 10131, 1, 0, 0, 0, 0, nullptr);  // setmovecontrol@
    EXPECT_EQ(ss->not_affected, 1);
    ss->not_affected = 0;
    cmd_macro_exec(state, 10164, 0, 0, 0, 0, 0, nullptr);  // addprevious@
    EXPECT_EQ(mode() & 0x02, 0x02);
}

TEST_F(EditSelModes, RangeTextsKeepAtMost79Characters)
{
    const std::string longer(200, '7');
    // The last row reuses slot 0 after the first has filled it, so it proves that an empty text
    // erases the old one.
    struct Case {
        int id, which;
        std::string text, kept;
    } cases[] = {
        {10165, 0, "10:20,-15", "10:20,-15"},
        {10880, 1, longer, longer.substr(0, 79)},
        {10881, 2, longer, longer.substr(0, 79)},
        {10165, 0, "", ""},
    };
    for (const Case& c : cases) {
        cmd_macro_exec(state, c.id, 0, 0, 0, 0, 0, c.text.c_str());
        EXPECT_EQ(std::string(state->session->filter_texts[c.which]), c.kept) << c.id;
    }
    // Slot 0 is already empty after the last case; the two long texts are cleared here.
    state->session->filter_texts[1][0] = state->session->filter_texts[2][0] = 0;
}

TEST_F(EditSelModes, SelectAllOfTheSpaceWindowsTheRunningCommand)
{
    cmd_route_set_switches(esm_switch_a, nullptr);
    CommandState* c = state->command;
    // Without a selection the switch gets the two corners and then event 6 at 0,0, with the
    // sub-state unchanged. In the second case event 3 first closes the open window; after the
    // corners the marker exists, so another event 3 follows and the sub-state ends at 2.
    struct Case {
        const char* name;
        int command, sub_state, selects;
        std::vector<std::string> events;
        int sub_state_after;
    } cases[] = {
        {"nothing to select: old sub-state back and a resume",
         302, 1, 0,
         {"-715000000,-715000000:1", "715000000,715000000:1", "0,0:6"}, 1},
        {"a half-open window is closed first",
         305, 3, 1,
         {"-715000000,-715000000:3", "-715000000,-715000000:1", "715000000,715000000:1",
          "-715000000,-715000000:3"}, 2},
        {"no selection command: nothing", 211, 1, 1, {}, 1},
    };
    for (const Case& k : cases) {
        g_esm_events.clear();
        g_esm_select_on = k.selects;
        // Markers left by the previous case would make an empty window look like a successful one.
        ref_release_list(state->selection);
        c->id = k.command;
        c->done = 0;
        c->sub_state = k.sub_state;
        cmd_macro_exec(state, 10751, 0, 0, 0, 0, 0, nullptr);  // edit_selectall2@
        EXPECT_EQ(g_esm_events, k.events) << k.name;
        EXPECT_EQ(c->sub_state, k.sub_state_after) << k.name;
    }
}

// The editing commands' overlay of a printed view: drawn only while the
// highlight is on, and never in the Part and Cap editors.
TEST_F(EditSelModes, OverlayIsDrawnWhileTheHighlightIsOn)
{
    Settings* st = state->settings;
    // Kept because the loop overwrites the current editor, which the fixture's teardown does not
    // put back.
    const int editor = state->current_editor;
    const struct {
        const char* name;
        int editor, highlight, drawn;
    } rows[] = {
        {"CAM, highlight off", kEditorCam, 0, 0}, {"CAM", kEditorCam, 1, 1},     {"Panel", kEditorPanel, 1, 1},
        {"bed of nails", kEditorNails, 1, 1},     {"Part", kEditorPart, 1, 0},   {"Cap", kEditorCap, 1, 0},
    };
    for (const auto& row : rows) {
        state->current_editor = row.editor;
        st->highlight = row.highlight;
        EXPECT_EQ(edit_overlay_draw(state), row.drawn) << row.name;
    }
    st->highlight = 0;
    state->current_editor = editor;
}

TEST_F(EditSelModes, HighlightSwitchTurnsOnceEachWay)
{
    // The on and off calls return 1 only when they change the switch, hence 0 for off at the start
    // and for the second on. Macro 10166 then finds it on and turns it off.
    Settings* st = state->settings;
    st->highlight = 0;
    EXPECT_EQ(edit_hilite_dcode_off(state), 0);
    EXPECT_EQ(edit_hilite_dcode_on(state), 1);
    EXPECT_EQ(st->highlight, 1);
    EXPECT_EQ(edit_hilite_dcode_on(state), 0);
    cmd_macro_exec(state, 10166, 0, 0, 0, 0, 0, nullptr);  // hilite_dcode@
    EXPECT_EQ(st->highlight, 0);
    cmd_macro_exec(state, 10420, 0, 0, 0, 0, 0, nullptr);  // Hilite_dcode_on@
    EXPECT_EQ(st->highlight, 1);
    cmd_macro_exec(state, 10421, 0, 0, 0, 0, 0, nullptr);  // Hilite_dcode_off@
    EXPECT_EQ(st->highlight, 0);
}

}  // namespace

namespace {

TEST_F(EditSelModes, KeysSwitchModesWhileAModifyCommandRuns)
{
    CommandState* c = state->command;
    c->id = 302;
    c->done = 0;
    struct Step {
        unsigned key;
        int mode_after;
    } steps[] = {
        {'W', 0xC1},  // window and multiple
        {'C', 0xE1},  // crossing, in window mode
        {'I', 0xF1},  // outside
        {'I', 0xE1},  // inside again
        {'C', 0xC1},
        {'W', 0x01},  // W twice: single mode, multiple off
    };
    for (const Step& s : steps) {
        // Down and up are both sent, as for a real key stroke, and the mode must have changed
        // exactly once after the pair.
        cmd_input_dispatch(state, plat::WM_KEYDOWN, s.key);
        cmd_input_dispatch(state, plat::WM_KEYUP, s.key);
        EXPECT_EQ(mode(), s.mode_after) << char(s.key);
        EXPECT_EQ(c->id, 302) << char(s.key);  // the modify command runs on
    }
}

}  // namespace
