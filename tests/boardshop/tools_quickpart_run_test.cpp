// QuickPart's command: picks numbered in order (in-line picks by distance),
// the pattern named by its pin count and kind, parts placed where every pin
// finds a pad or via, the match angle and mirror, the reference designator
// dialog's refusals, names that do not fit their fields, and a recorded run
// replaying to the same design.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "macro/macro.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

#include "design_fixture.h"
#include "frame_test_util.h"

namespace {

using plat::ui::click;
using plat::ui::type;

// Database units in one mil: the rows' pitch of 100 mil is 1,270,000 units, and the farthest row,
// at 4,000 mil, lies at 50,800,000, well within 32 bits.
constexpr std::int32_t kQrMil = 12700;
constexpr int kQrCommand = 660;

// Drives the command as a user would, by clicks, right button and scripted dialogs. The tests
// follow its state number: 100 while nothing is picked yet, 101 once a pick is made, 102 when a
// pattern exists and clicks place parts, 0 when it has ended.
class ToolsQuickPart : public design_test::StartedDesign {
protected:
    // state->selection points at this member during a test, so TearDown has to put the saved
    // pointer back before the fixture goes away.
    ListHead selection{};
    ListHead* saved_selection = nullptr;
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
    Padstack* stack = nullptr;
    // The aperture's index in the table, not its D-code number; pads and padstack layers are given
    // this index.
    int round10 = -1;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        state->current_editor = kEditorCam;
        // Every layer gets type 4 first, so that afterwards layer 0 is the only one of type 0 and
        // layer 1 the only one of type 3. The test without a Top layer relies on this: retyping
        // one layer is enough.
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            lyr_put_type(l, 4);
        top = lyr_find(state->current_list, 0);
        bottom = lyr_find(state->current_list, 1);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(top && bottom);
        lyr_put_type(top, 0);
        lyr_put_type(bottom, 3);
        round10 = apt_index_of_dcode(10);
        ASSERT_EQ(apt_table_define(state->apertures, round10, 1, 10 * kQrMil, 10 * kQrMil, 0.0, 0, nullptr, nullptr),
                  1);
        stack = pst_nth(state->padstack_tables[0], 5);
        ASSERT_NE(stack, nullptr);
        pst_set_layer_dcode(stack, top, round10);
        pst_set_layer_dcode(stack, bottom, round10);
        app_snap_distance_set(state, 5 * kQrMil);
        // The step by which event 10448 turns the part to be placed; one test changes it to a
        // negative fraction.
        state->session->angles[1] = 90.0;
        // This text is set without passing the state, so it is cleared before and after each test;
        // the tests expect the first name proposed to be U1.
        addcomp_set_refdes_text(nullptr);
    }
    void TearDown() override
    {
        // A test may stop with the command still running; it is ended first, while the design and
        // the fixture's selection list are still in place.
        if (cln_quickpart_state())
            cln_quickpart_command(state, 0, 0, kEventEnd);
        // Clear before restoring: the other way round would empty the saved list and leave the
        // fixture's own entries behind.
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        addcomp_set_refdes_text(nullptr);
        qp_pick_free();
        design_test::StartedDesign::TearDown();
    }
    void start()
    {
        // The box has to be expected before the command starts, as it comes up during the start.
        // Answering No still leads to state 100, which is how the tests with pads alone get in.
        if (!via_count())
            plat::expect_box("No VIAS in design. Only SMT parts can be defined.", plat::IDNO);
        cmd_start(state, kQrCommand);
        ASSERT_EQ(cln_quickpart_state(), 100);
    }
    void click_at(std::int32_t x, std::int32_t y)
    {
        // The position is also kept in the session because right_button sends its event from
        // there, that is, from the last click.
        state->session->cursor_x = x;
        state->session->cursor_y = y;
        cmd_event(state, x, y, kEventPoint);
    }
    void right_button()
    {
        // The effect depends on the state: with picks made it asks for the reference designator,
        // in state 102 it goes back to defining, and in state 100 it ends the command.
        cmd_event(state, state->session->cursor_x, state->session->cursor_y, kEventBack);
    }
    // a row of vias (or Top pads) at a pitch of 100 mil
    void row(int count, std::int32_t y, bool vias, LayerRec* layer = nullptr)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which would go on with a
        // shorter row. The layer argument has no effect on vias.
        for (int i = 0; i < count; ++i) {
            if (vias)
                ASSERT_NE(via_create(state, dsn_via_list(state), i * 100 * kQrMil, y, stack, nullptr), nullptr);
            else
                ASSERT_NE(pad_create(state, dsn_pad_list(state), i * 100 * kQrMil, y, layer ? layer : top, round10,
                                     nullptr, 1),
                          nullptr);
        }
    }
    // pick the first and the last of a row: in-line recognition names the rest
    void define(int count, std::int32_t y, const char* refdes)
    {
        // A test that has already clicked the first pin is in state 101 and skips this click; the
        // same pin picked again would be renamed instead of added.
        if (cln_quickpart_state() == 100)
            click_at(0, y);
        // For 14 pins this clicks at 1,300 mil, and the 12 between are found by in-line
        // recognition, which therefore must be on for rows longer than two.
        click_at((count - 1) * 100 * kQrMil, y);
        ASSERT_EQ(qp_pick_count(), count);
        // Queued before the right button, because the dialog opens and closes inside that event.
        // 2001 is the name field, 1998 accepts and 1999 cancels.
        plat::expect_dialog("QPART_REFDES_DLG", {type(2001, refdes), click(1998)});
        right_button();
    }
    PadNode* pad_at(std::int32_t x, std::int32_t y)
    {
        // Coordinates must match exactly; the layer is not compared, so the first pad in list
        // order wins.
        for (auto* p = static_cast<PadNode*>(dsn_pad_list(state)->first); p; p = p->next)
            if (p->x == x && p->y == y)
                return p;
        return nullptr;
    }
    std::vector<std::string> parts()
    {
        // Texts such as "U1:14thru.1" in the design's list order; tests that look at the last one
        // count on a new part being added at the end.
        std::vector<std::string> out;
        for (Component* c = cmp_first(state); c; c = cmp_next(c))
            out.push_back(std::string(c->refdes ? c->refdes : "") + ":" + lib_fp_name(c->footprint));
        return out;
    }
    int via_count()
    {
        int n = 0;
        for (auto* v = static_cast<Via*>(dsn_via_list(state)->first); v; v = v->next)
            ++n;
        return n;
    }
};

// The number starts at the first digit and whatever follows it is dropped: "1B" becomes "2". A
// name without a digit, or one whose successor does not fit, is left untouched and 0 is returned.
TEST(ToolsQuickPartNames, PinNamesAdvanceFromTheirFirstDigitWithinSevenCharacters)
{
    struct Row {
        const char* name;
        const char* next;  // null: kept
    } rows[] = {
        {"1", "2"},          {"12", "13"},        {"A9", "A10"},         {"1B", "2"},
        {"PIN", nullptr},    {"ABCDE99", nullptr}, {"9999999", nullptr},  {"ABCD999", "ABCD1000"},
    };
    for (const Row& r : rows) {
        char name[16];
        std::snprintf(name, sizeof name, "%s", r.name);
        // The limit comes from the size passed in, not from the function: with 8, "ABCDE99" is
        // kept since "ABCDE100" needs nine bytes, while "ABCD1000" is reached only because that
        // row passes 16.
        const int size = std::strlen(r.next ? r.next : "") > 7 ? 16 : 8;
        EXPECT_EQ(cln_quickpart_advance_name(name, size), r.next ? 1 : 0) << r.name;
        EXPECT_STREQ(name, r.next ? r.next : r.name) << r.name;
    }
}

TEST_F(ToolsQuickPart, FourteenViasBecomeAPatternNamedByCountAndPartsFollow)
{
    row(14, 0, true);
    start();
    EXPECT_STREQ(cln_quickpart_refdes(), "U1");
    click_at(0, 0);
    EXPECT_EQ(cln_quickpart_state(), 101);
    EXPECT_EQ(cln_quickpart_through(), 1);
    EXPECT_STREQ(cln_quickpart_pin_name(), "2");
    // The first via was clicked above, so this only clicks the last one and names the pattern: 14
    // pins, through, first of its kind.
    define(14, 0, "U1");
    FootprintDef* fp = lib_footprint_find(dsn_footprint_list(state, 0), "14thru.1");
    ASSERT_NE(fp, nullptr);
    int pins = 0;
    for (auto* p = static_cast<CompPin*>(lib_fp_pins(fp)->first); p; p = p->next, ++pins) {
        EXPECT_EQ(p->kind, 2);
        EXPECT_EQ(p->x, pins * 100 * kQrMil);
        EXPECT_EQ(std::string(p->name), std::to_string(pins + 1));
    }
    // The loop above would also pass on a short or empty pin list, so the count is checked on its
    // own.
    EXPECT_EQ(pins, 14);
    EXPECT_EQ(cln_quickpart_state(), 102);
    EXPECT_STREQ(cln_quickpart_pattern(), "14thru.1");
    EXPECT_EQ(parts(), (std::vector<std::string>{"U1:14thru.1"}));
    EXPECT_EQ(via_count(), 0) << "the pins took the vias";
    EXPECT_STREQ(cln_quickpart_refdes(), "U2");

    // matching: a click on a via of a second row places the next part
    row(14, 1000 * kQrMil, true);
    click_at(0, 1000 * kQrMil);
    EXPECT_EQ(parts(), (std::vector<std::string>{"U1:14thru.1", "U2:14thru.1"}));
    // a row one via short does not take the pattern
    row(13, 2000 * kQrMil, true);
    // Pin 14 would lie at 1,300 mil, where this row has no via. No part is placed and the 13 vias
    // stay, whereas the 14 of the row before went into U2.
    plat::expect_box("Some Pins Didn't Match", plat::IDOK);
    click_at(0, 2000 * kQrMil);
    EXPECT_EQ(parts().size(), 2u);
    EXPECT_EQ(via_count(), 13);
    plat::expect_box("Nothing Found", plat::IDOK);
    click_at(50 * kQrMil, 3000 * kQrMil);

    // back to defining: a second pattern of 14 vias is the second of the name
    right_button();
    EXPECT_EQ(cln_quickpart_state(), 100);
    row(14, 4000 * kQrMil, true);
    click_at(0, 4000 * kQrMil);
    define(14, 4000 * kQrMil, "U7");
    EXPECT_STREQ(cln_quickpart_pattern(), "14thru.2");
    EXPECT_EQ(parts().back(), "U7:14thru.2");
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(ToolsQuickPart, InLinePicksAreNumberedByDistanceAndARepickRenames)
{
    row(6, 0, false);
    start();
    click_at(0, 0);
    EXPECT_EQ(cln_quickpart_through(), 0);
    // The pads at 100 to 400 mil are named on the way, so the far pad, though the second click,
    // becomes "6".
    click_at(500 * kQrMil, 0);
    EXPECT_EQ(qp_pick_count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(std::string(qp_pick_name(6, nullptr, pad_at(i * 100 * kQrMil, 0))), std::to_string(i + 1)) << i;
    EXPECT_STREQ(cln_quickpart_pin_name(), "7");
    // in-line recognition off: only the picked pad, and a repick renames
    cmd_macro_post(state, 10447, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(cln_quickpart_in_line(), 0);
    // This pad was "3" and takes the waiting name "7"; the count stays at 6 because a pad has one
    // entry however often it is picked.
    click_at(200 * kQrMil, 0);
    EXPECT_EQ(qp_pick_count(), 6);
    EXPECT_STREQ(qp_pick_name(6, nullptr, pad_at(200 * kQrMil, 0)), "7");
    // the end event frees the picks; the design is unchanged
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(cln_quickpart_state(), 0);
    EXPECT_EQ(qp_pick_count(), 0);
    EXPECT_EQ(lib_fp_first(dsn_footprint_list(state, 0)), nullptr);
}

TEST_F(ToolsQuickPart, SurfacePatternsMatchOnlyPadsOfThePinsLayerAndTurnAndMirror)
{
    row(2, 0, false);
    row(2, 1000 * kQrMil, false, bottom);
    row(2, 2000 * kQrMil, false);
    start();
    click_at(0, 0);
    define(2, 0, "R1");
    EXPECT_STREQ(cln_quickpart_pattern(), "2smt.1");
    EXPECT_EQ(parts(), (std::vector<std::string>{"R1:2smt.1"}));
    EXPECT_STREQ(cln_quickpart_refdes(), "R2");
    // the Bottom pads are not the pin's layer
    plat::expect_box("Nothing Found", plat::IDOK);
    // Called directly, the match returns 1 when a part was placed and 0 when not. The pattern was
    // picked from Top pads, so pads on Bottom do not count even at the right pitch.
    EXPECT_EQ(cln_quickpart_match(state, 0, 1000 * kQrMil, 0, 0, "R2"), 0);
    EXPECT_EQ(cln_quickpart_match(state, 0, 2000 * kQrMil, 0, 0, "R2"), 1);
    EXPECT_EQ(parts().back(), "R2:2smt.1");

    // Steps of 90 give 90, 180 and 270; the fourth post below reaches 360, which wraps to 0.
    for (int i = 0; i < 3; ++i)
        cmd_macro_post(state, 10448, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(cln_quickpart_angle(), 270);
    cmd_macro_post(state, 10448, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(cln_quickpart_angle(), 0);
    // 0 plus -45.5 is cut towards zero to -45 and is not turned into 315.
    state->session->angles[1] = -45.5;
    cmd_macro_post(state, 10448, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(cln_quickpart_angle(), -45) << "truncated, the sign of the sum";
    cmd_macro_post(state, 10449, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(cln_quickpart_mirrored(), 1);
    ASSERT_NE(add_part_preview(), nullptr);
    EXPECT_NE(add_part_preview()->mirror, 0);
    EXPECT_DOUBLE_EQ(add_part_preview()->rotation, -45.0);
    cmd_macro_post(state, 10449, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(add_part_preview()->mirror, 0);
    // right button: defining again, the cursor part gone
    right_button();
    EXPECT_EQ(cln_quickpart_state(), 100);
    EXPECT_EQ(add_part_preview(), nullptr);
    // right button while nothing is picked ends the command
    right_button();
    EXPECT_EQ(cln_quickpart_state(), 0);
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(ToolsQuickPart, TheRefdesDialogRefusesBlankSpacedAndTakenNames)
{
    row(2, 0, true);
    row(2, 1000 * kQrMil, true);
    start();
    click_at(0, 0);
    define(2, 0, "J1");
    right_button();
    click_at(0, 1000 * kQrMil);
    click_at(100 * kQrMil, 1000 * kQrMil);
    // The boxes are expected in the order of the typed names: " ", "J 1", "J1". After the third
    // refusal the dialog offers J2 and puts it in the field, so the fourth click on 1998 is
    // accepted.
    plat::expect_box("Blank Name is Illegal", plat::IDOK);
    plat::expect_box("Spaces are Illegal", plat::IDOK);
    plat::expect_box("\"J1\"  Already Exists. NO Change.", plat::IDOK);
    plat::expect_box("J2 is Available", plat::IDOK);
    std::string shown;
    plat::expect_dialog("QPART_REFDES_DLG",
                        {type(2001, " "), click(1998), type(2001, "J 1"), click(1998), type(2001, "J1"), click(1998),
                         plat::ui::call([&](plat::HWND d) {
                             // Read while the dialog is open, since its field is gone once
                             // right_button returns.
                             char text[32];
                             plat::GetDlgItemText(d, 2001, text, sizeof text);
                             shown = text;
                         }),
                         click(1998)});
    right_button();
    EXPECT_EQ(shown, "J2");
    // the first pattern's name is taken: the second pattern is the next
    EXPECT_EQ(parts(), (std::vector<std::string>{"J1:2thru.1", "J2:2thru.2"}));
    EXPECT_EQ(plat::unexpected_report(), "");
    // Cancel ends the command
    right_button();
    row(2, 2000 * kQrMil, true);
    click_at(0, 2000 * kQrMil);
    click_at(100 * kQrMil, 2000 * kQrMil);
    // Cancelling does not return to picking: the state drops to 0 and the two picks are freed.
    plat::expect_dialog("QPART_REFDES_DLG", {click(1999)});
    right_button();
    EXPECT_EQ(cln_quickpart_state(), 0);
    EXPECT_EQ(qp_pick_count(), 0);
}

TEST_F(ToolsQuickPart, PatternRenamesAreCutToFifteenAndAMissingPatternFallsBack)
{
    row(2, 0, true);
    start();
    click_at(0, 0);
    define(2, 0, "U1");
    cmd_macro_post(state, 10444, 0, 0, 0, 0, 0, "A_VERY_LONG_PATTERN_NAME");
    EXPECT_STREQ(cln_quickpart_pattern(), "A_VERY_LONG_PAT");
    EXPECT_NE(lib_footprint_find(dsn_footprint_list(state, 0), "A_VERY_LONG_PAT"), nullptr);
    // The placed part shows the new name at once because its name is read through its footprint.
    EXPECT_EQ(parts(), (std::vector<std::string>{"U1:A_VERY_LONG_PAT"}));
    // the dialog: Enter renames the selected entry, OK posts the renames
    plat::expect_dialog("QPART_RENAME_PATTERN_DLG",
                        {type(2001, "SOT2_TOO_LONG_BY_FAR"), plat::ui::key(plat::VK_RETURN), click(1998)});
    ASSERT_EQ(qpart_rename_pattern_dialog(state), 1);
    EXPECT_STREQ(cln_quickpart_pattern(), "SOT2_TOO_LONG_B");
    EXPECT_EQ(cln_quickpart_state(), 102);
    plat::expect_box("Non-existent pattern: NOPE", plat::IDOK);
    // Event 10443 chooses a pattern by name; an unknown one sends the command from placing back to
    // defining.
    cmd_macro_post(state, 10443, 0, 0, 0, 0, 0, "NOPE");
    EXPECT_EQ(cln_quickpart_state(), 100);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(ToolsQuickPart, NoTopLayerRefusesTheCommand)
{
    lyr_put_type(top, 4);
    plat::expect_box("Top layer MUST exist - Please assign TOP layer", plat::IDOK);
    // The command is called without cmd_start here, so the test sets the id itself.
    state->command->id = kQrCommand;
    EXPECT_EQ(cln_quickpart_command(state, 0, 0, kEventStart), 0);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(cln_quickpart_state(), 0);
}

TEST_F(ToolsQuickPart, ARecordedRunReplaysToTheSameDesign)
{
    frame_test::TempDir dir;
    row(3, 0, true);
    row(3, 1000 * kQrMil, true);
    // Each save passes the same name to the writer, so the texts compared cannot differ by it. The
    // checks are EXPECT because ASSERT cannot be used where a value is returned.
    auto save = [&](const std::string& path) {
        std::FILE* f = std::fopen(path.c_str(), "w");
        EXPECT_NE(f, nullptr);
        if (!f)
            return std::string();
        EXPECT_EQ(dsn_write(state, f, "out.pcb"), 0);
        std::fclose(f);
        return frame_test::read_file(path);
    };
    save(dir.file("before.pcb"));
    // both runs start from the design as the file gives it
    ASSERT_EQ(file_open_design(state, dir.file("before.pcb").c_str()), 1);
    state->current_editor = kEditorCam;
    const std::string before = save(dir.file("opened.pcb"));
    const std::string script = dir.file("session.mac");
    // Recording starts before the command and stops after its end event, so the script holds the
    // whole run.
    ASSERT_EQ(mac_record_start(state, script.c_str()), 1);
    start();
    click_at(0, 0);
    define(3, 0, "Q1");
    click_at(0, 1000 * kQrMil);
    cmd_event(state, 0, 0, kEventEnd);
    ASSERT_EQ(mac_record_stop(state), 1);
    const std::string expected = save(dir.file("expected.pcb"));
    // Without a change to the design, an equal replay would prove nothing.
    ASSERT_NE(expected, before);

    ASSERT_EQ(file_open_design(state, dir.file("before.pcb").c_str()), 1);
    state->current_editor = kEditorCam;
    ASSERT_EQ(cmp_first(state), nullptr);
    const std::string text = frame_test::read_file(script);
    // No dialog is scripted for this run, so the name Q1 has to come from the recorded text.
    mac_run_file(state, script.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(parts(), (std::vector<std::string>{"Q1:3thru.1", "Q2:3thru.1"})) << text;
    EXPECT_EQ(save(dir.file("replayed.pcb")), expected) << text;
}

}  // namespace
