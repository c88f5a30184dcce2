// The Macro menu's commands on the real command switches: Record and Stop
// with their menu states and failures, Play, Absolute and Relative marks in
// every editor's menu, Record Settings, Debug, Clear Markers, Record Comment,
// the relative-location command; the vent setters and build identification.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/cmd.h"
#include "frame/file_cmds.h"
#include "macro/macro.h"
#include "cmd_test_util.h"
#include "macro_test_util.h"
#include "plat/testdriver.h"

namespace {

using mac_test::Sandbox;

// Each test scripts the answers of its dialogs and boxes first, sends a command number through
// cmd_start, then reads the outcome from the command options, the menu flags, the UI log or a file
// in the sandbox. The answers must be in place before the call, because the dialogs run inside it.
// The option values are set in SetUp and put back in TearDown, so no test relies on what another
// one left.
class MacroMenuCmds : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh window and menus for each test.
        app = cmd_test::make_state("MacroMenuCmdsWindow");
        // The options a new application state starts with.
        EXPECT_EQ(app->command->record_settings, 1);
        // These defaults must be checked here, before the assignments below replace
        // record_settings.
        EXPECT_EQ(app->command->relative_macro, 0);
        EXPECT_EQ(app->command->macro_play_option, 0);
        res_register_macro_templates();
        // PlayAsksForAScriptAndPostsTheRunRequest needs this block, so it is created when the
        // state has none.
        if (!app->deferred_run)
            app_deferred_create(app);
        // The menus have to exist before one can be selected and before checked_in and grayed can
        // read their items.
        ui_menus_load_all(app);
        ui_menu_select_editor(app, "CAMEdMenu");
        app->current_editor = kEditorCam;
        app->command->id = 0;
        app->command->done = 1;
        // The tests start from 0, not from the default 1 checked above; the settings test sets 1
        // itself.
        app->command->record_settings = 0;
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test body at once but TearDown still runs, so a recording
        // left open is ended here.
        if (mac_is_recording())
            mac_record_stop(app);
        // The same three values that SetUp expects to find: 1, 0 and 0.
        app->command->record_settings = 1;
        app->command->relative_macro = 0;
        app->command->macro_play_option = 0;
        app->command->id = 0;
        app->command->done = 1;
        // The driver's report must be empty at the end, so a test has to script every dialog or
        // box its commands raise.
        EXPECT_EQ(plat::unexpected_report(), "");
    }
    // An editor without a menu counts as unchecked, so an EXPECT_FALSE on this alone does not
    // prove that the menu exists.
    bool checked_in(int editor, int id) const
    {
        plat::HMENU menu = ui_menu_of_editor(app, editor);
        return menu && (plat::GetMenuState(menu, plat::UINT(id), plat::MF_BYCOMMAND) & plat::MF_CHECKED) != 0;
    }
    // Looks in the CAM editor's menu only, the one SetUp selects.
    bool grayed(int id) const
    {
        plat::HMENU menu = ui_menu_of_editor(app, kEditorCam);
        return (plat::GetMenuState(menu, plat::UINT(id), plat::MF_BYCOMMAND) & plat::MF_GRAYED) != 0;
    }
    // Matches the whole caption against the log entries of every kind.
    bool told(const std::string& caption) const
    {
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.caption == caption)
                return true;
        return false;
    }

    AppState* app = nullptr;
    Sandbox box;
};

TEST_F(MacroMenuCmds, RecordThenStopWritesTheFileAndSetsTheMenus)
{
    std::string path = box.path("menu.scr");
    // The path is the answer to the save dialog that command 800 opens.
    plat::expect_file("save", {path});
    cmd_start(app, 800);
    EXPECT_EQ(mac_is_recording(), 1);
    EXPECT_TRUE(grayed(800));
    EXPECT_FALSE(grayed(801));
    // Stop swaps the two items back: 800 is available again and 801 is grayed.
    cmd_start(app, 801);
    EXPECT_EQ(mac_is_recording(), 0);
    EXPECT_FALSE(grayed(800));
    EXPECT_TRUE(grayed(801));
    std::string text = box.read("menu.scr");
    // Neither Record nor Stop is in the file: they have no token.
    EXPECT_EQ(text.rfind("' Vantorix Macro Revision: 1.0\n' ", 0), 0u) << text;
    // Two line ends are the heading and the remark after it; a recorded command would add a third.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
}

TEST_F(MacroMenuCmds, RecordOntoAFileThatCannotBeCreatedTellsTheUserAndStaysIdle)
{
    // A directory of that name: the dialog asks to replace it, the file
    // cannot be opened.
    std::string dir = box.path("adir.scr");
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    plat::expect_file("save", {dir});
    // The boxes are listed in the order they appear. Answering Yes is what lets the command go on
    // to the open that fails, and the failure then brings the second box.
    plat::expect_box(dir + " already exists.\nDo you want to replace it?", plat::IDYES);
    plat::expect_box("Macro Record", plat::kDefaultButton);
    cmd_start(app, 800);
    EXPECT_EQ(mac_is_recording(), 0);
    EXPECT_TRUE(told("Macro Record"));
    // A failed start has to leave the items as they are when idle, or the user could choose Stop
    // with nothing recording.
    EXPECT_FALSE(grayed(800));
    EXPECT_TRUE(grayed(801));
}

TEST_F(MacroMenuCmds, RecordCancelledLeavesTheMenusIdle)
{
    // Cancelling gives the same idle state as the failed open above, but with no box to answer.
    plat::expect_cancel("save");
    cmd_start(app, 800);
    EXPECT_EQ(mac_is_recording(), 0);
    EXPECT_FALSE(grayed(800));
    EXPECT_TRUE(grayed(801));
}

TEST_F(MacroMenuCmds, AbsoluteAndRelativeMarkAllEightMenus)
{
    // Every editor's menu that holds the items gets the marks.
    std::vector<int> with_items;
    // Only menus that hold item 807 are collected, since a mark can be read only from an item that
    // is there.
    for (int e = 0; e < kEditorCount; ++e)
        if (ui_menu_find_item(ui_menu_of_editor(app, e), 807))
            with_items.push_back(e);
    // With an empty list both loops below would pass without checking anything.
    ASSERT_FALSE(with_items.empty());
    // From an editor whose own menu has no such items.
    app->current_editor = kEditorPanel;
    cmd_start(app, 807);
    EXPECT_EQ(app->command->relative_macro, 1);
    // The two marks exclude each other, so each menu is checked for the new mark and for the
    // absence of the old one.
    for (int e : with_items) {
        EXPECT_TRUE(checked_in(e, 807)) << e;
        EXPECT_FALSE(checked_in(e, 806)) << e;
    }
    cmd_start(app, 806);
    app->current_editor = kEditorCam;
    EXPECT_EQ(app->command->relative_macro, 0);
    for (int e : with_items) {
        EXPECT_TRUE(checked_in(e, 806)) << e;
        EXPECT_FALSE(checked_in(e, 807)) << e;
    }
}

TEST_F(MacroMenuCmds, RecordSettingsAndDebugToggle)
{
    app->command->record_settings = 1;
    // The value was set directly, so this call brings the menu mark in line with it. The two
    // commands that follow then take it from 1 to 0 and back to 1, and the mark must follow each
    // time.
    cmd_macro_record_settings(app);
    EXPECT_TRUE(checked_in(kEditorCam, 808));
    cmd_start(app, 808);
    EXPECT_EQ(app->command->record_settings, 0);
    EXPECT_FALSE(checked_in(kEditorCam, 808));
    cmd_start(app, 808);
    EXPECT_EQ(app->command->record_settings, 1);
    EXPECT_TRUE(checked_in(kEditorCam, 808));

    EXPECT_EQ(macro_debug_on(app), 0);
    cmd_start(app, 821);
    EXPECT_EQ(macro_debug_on(app), 1);
    // Debug is kept in macro_play_option, which is why TearDown resets that field.
    EXPECT_EQ(app->command->macro_play_option, 1);
    cmd_start(app, 821);
    EXPECT_EQ(macro_debug_on(app), 0);
}

TEST_F(MacroMenuCmds, ClearMarkersIsPostedAndRecorded)
{
    app->ready = 1;
    cmd_start(app, 810);
    // The text kept in the settings ends with a blank, while the logged entry checked below does
    // not.
    EXPECT_EQ(std::string(app->settings->macro_text), "clearmarkers@ ");
    bool logged = false;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro" && e.text == "clearmarkers@")
            logged = true;
    EXPECT_TRUE(logged);
}

TEST_F(MacroMenuCmds, PlayAsksForAScriptAndPostsTheRunRequest)
{
    // The script can be empty because it is never played; only the posted request is examined.
    std::string path = box.write("p.scr", "");
    plat::expect_file("open", {path});
    cmd_start(app, 802);
    ASSERT_NE(app->deferred_run, nullptr);
    EXPECT_EQ(app->deferred_run->code, kDeferredMacroPlay);
    EXPECT_EQ(std::string(app->deferred_run->buffer), path);
    // Withdraws the request, as nothing here runs it; a code of 0 means that none is pending.
    app->deferred_run->code = 0;
}

TEST_F(MacroMenuCmds, LocationCommandEndsOnEscapeWithoutRunning)
{
    // The last argument is the event. Event 0 starts the command and turns the feedback on, 5
    // turns it off, 6 turns it on again, and 3 ends the command.
    cmd_macro_org(app, 100, 200, 0);
    EXPECT_EQ(app->command->done, 0);
    EXPECT_EQ(app->session->feedback_kind, 33);
    EXPECT_EQ(app->command->p1x, 100);
    EXPECT_EQ(std::string(app->settings->prompt), "MACRO RELATIVE: Enter location...");
    cmd_macro_org(app, 0, 0, 5);
    EXPECT_EQ(app->session->feedback_kind, 0);
    cmd_macro_org(app, 0, 0, 6);
    EXPECT_EQ(app->session->feedback_kind, 33);
    cmd_macro_org(app, 0, 0, 3);
    EXPECT_EQ(app->command->done, 1);
    EXPECT_EQ(app->session->feedback_kind, 0);
    // No request may be posted on this path; a state without the block passes as well.
    EXPECT_EQ(app->deferred_run ? app->deferred_run->code : 0, 0);
}

TEST_F(MacroMenuCmds, RecordCommentWritesOneRemarkPerLine)
{
    std::string path = box.path("comment.scr");
    // Recording starts directly, without command 800, so no save dialog has to be scripted.
    ASSERT_EQ(mac_record_start(app, path.c_str()), 1);
    std::string long_word(100, 'x');
    // Control 1998 accepts the text and 1999 discards it, so the word "no" of the second dialog
    // must not reach the file.
    plat::expect_dialog("MacroCommentDlg", {plat::ui::call([&](plat::HWND d) {
                                                plat::SetDlgItemText(d, 503, ("one\r\n\r\nthree\r\n" + long_word).c_str());
                                            }),
                                            plat::ui::click(1998)});
    cmd_start(app, 819);
    plat::expect_dialog("MacroCommentDlg", {plat::ui::call([](plat::HWND d) { plat::SetDlgItemText(d, 503, "no"); }),
                                            plat::ui::click(1999)});
    cmd_start(app, 819);
    ASSERT_EQ(mac_record_stop(app), 1);
    std::string text = box.read("comment.scr");
    // Skips the two heading lines by finding the second line end and starting just after it.
    std::string body = text.substr(text.find('\n', text.find('\n') + 1) + 1);
    // The empty line still gives a remark of its own, and the word of 100 letters is cut into 74
    // and 26.
    EXPECT_EQ(body, "' one\n' \n' three\n' " + long_word.substr(0, 74) + "\n' " + long_word.substr(74) + "\n");
}

TEST(MacroCommentPieces, LongLinesAreCutAtABlank)
{
    // Twenty times "word " makes exactly 100 characters with a blank at every fifth place.
    std::string words;
    while (words.size() < 100)
        words += "word ";
    words.resize(100);
    std::vector<std::string> pieces = mac_comment_pieces(words);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_LE(pieces[0].size(), 75u);
    // The blank at the cut is dropped, so the pieces hold 99 characters and joining them with one
    // blank restores the text.
    EXPECT_EQ(pieces[0] + " " + pieces[1], words);
    // 75 characters still fit in one piece. A longer run without blanks is cut at 74, so 100 gives
    // 74 and 26. An empty text gives one piece, not none, which keeps empty comment lines in the
    // recording.
    EXPECT_EQ(mac_comment_pieces(std::string(75, 'y')).size(), 1u);
    EXPECT_EQ(mac_comment_pieces("").size(), 1u);
    std::vector<std::string> cut = mac_comment_pieces(std::string(100, 'z'));
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].size(), 74u);
    EXPECT_EQ(cut[1].size(), 26u);
}

TEST(MacroVent, SettersStoreTheirValues)
{
    // The settings outlive a test, so they are reset both before the defaults are checked and
    // after the last setter.
    mac_vent_reset();
    // The pointer is fetched once and shows each later change, because the setters write to the
    // same object.
    const VentSettings* v = mac_vent_settings();
    EXPECT_EQ(v->border_layer, 15);
    EXPECT_EQ(v->layer_a, 12);
    EXPECT_EQ(v->layer_b, 13);
    EXPECT_EQ(v->dcode, 10);
    EXPECT_EQ(v->border_offset, 635000);
    EXPECT_EQ(v->data_offset, 635000);
    // Only the whole word "raster", in either case, gives 0; a longer word or an empty text gives
    // 1.
    const struct {
        const char* text;
        int type;
    } types[] = {{"raster", 0}, {"RASTER", 0}, {"rasters", 1}, {"", 1}};
    for (const auto& c : types) {
        mc_vent_type(c.text);
        EXPECT_EQ(v->type, c.type) << c.text;
    }
    mc_ventfillpattern(nullptr, "hatched");
    EXPECT_EQ(v->fill_pattern, 1);
    mc_ventfillpattern(nullptr, "crosshatch");
    EXPECT_EQ(v->fill_pattern, 1);
    mc_ventfillpattern(nullptr, "Dcode");
    EXPECT_EQ(v->fill_pattern, 2);
    mc_vent_galvanic("no");
    EXPECT_EQ(v->galvanic, 0);
    mc_vent_galvanic("yes");
    EXPECT_EQ(v->galvanic, 1);
    mc_ventpatstep(nullptr, 2, 1234);
    EXPECT_EQ(v->pattern_step[2], 1234);
    EXPECT_EQ(mc_ventpatstep(nullptr, 3, 99), 0);
    mc_vent_offset(-5, 6);
    EXPECT_EQ(v->offset_x, -5);
    EXPECT_EQ(v->offset_y, 6);
    mac_vent_reset();
}

TEST(MacroBuildId, FixedIdentification)
{
    EXPECT_STREQ(app_build_date(), "May 16 2001  13:05:58");
    EXPECT_STREQ(app_platform_name(), "Windows NT/95");
    EXPECT_EQ(app_build_number(), 158);
    AppState* app = mac_test::state();
    // Both fields are wiped first, so the values checked below must come from
    // app_version_defaults. The number and the text are set separately and do not agree with each
    // other.
    app->settings->version = 0;
    app->settings->version_text[0] = '\0';
    app_version_defaults(app);
    EXPECT_DOUBLE_EQ(app->settings->version, 6.4999);
    EXPECT_STREQ(app->settings->version_text, "7.0");
}

}  // namespace
