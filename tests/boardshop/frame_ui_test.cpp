// User-interface utilities: the message boxes' answer codes, the
// three-button question, the window title, the information dialog and the
// external text editor.
#include "aperture/aperture.h"
#include "design/design.h"
#include "frame/frame.h"
#include "plat/font.h"
#include "plat/gdi.h"
#include "plat/plat.h"
#include "plat/testdriver_gtest.h"

#include "frame_test_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using plat::ui::call;
using plat::ui::click;
using plat::ui::key;

// The window class here uses the default window procedure, and no message file or home directory
// is set up. These tests therefore depend only on a window, the registered templates and a fresh
// application state.
class FrameUi : public plat::UiTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because everything below uses the plat layer. The window
        // then has to exist before app_job_create, which is given its handle.
        plat::UiTest::SetUp();
        app_register_templates();
        plat::WNDCLASS wc{};
        wc.lpfnWndProc = plat::DefWindowProc;
        wc.cbWndExtra = 4;
        wc.lpszClassName = "FrameUiTest";
        plat::RegisterClass(&wc);
        main = plat::CreateWindow("FrameUiTest", "", plat::WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                  nullptr, nullptr);
        state = app_job_create(main, nullptr, nullptr, 0, 0xFFFFFF);
        frame_test::keep_alive(state);
    }
    void TearDown() override
    {
        // The window goes while the test driver is still up, the reverse of the order in SetUp.
        plat::DestroyWindow(main);
        plat::UiTest::TearDown();
    }
    plat::HWND main = nullptr;
    AppState* state = nullptr;
};

TEST_F(FrameUi, QuestionBoxesAnswerWithTheProgramsCodes)
{
    // The lambdas capture nothing, so they convert to plain function pointers. That is why the
    // state is passed to them as an argument.
    struct Case {
        const char* name;
        int button;
        int (*ask)(AppState*);
        int expected;
    };
    // The wrappers turn button ids into the program's own answers: OK/Cancel gives 0 for OK and 1
    // for Cancel. The plain box is the exception and hands back the button id itself, here IDOK.
    const Case cases[] = {
        {"yes/no yes", plat::IDYES, [](AppState* s) { return ui_ask_yes_no(s, "t", "q1"); }, kAnswerYes},
        {"yes/no no", plat::IDNO, [](AppState* s) { return ui_ask_yes_no(s, "t", "q1"); }, kAnswerNo},
        {"3-way yes", plat::IDYES, [](AppState* s) { return ui_ask_yes_no_cancel(s, "t", "q1"); }, kAnswerYes},
        {"3-way no", plat::IDNO, [](AppState* s) { return ui_ask_yes_no_cancel(s, "t", "q1"); }, kAnswerNo},
        {"3-way escape", plat::kEscape, [](AppState* s) { return ui_ask_yes_no_cancel(s, "t", "q1"); },
         kAnswerCancel},
        {"ok/cancel ok", plat::IDOK, [](AppState* s) { return ui_ask_ok_cancel(s, "t", "q1"); }, 0},
        {"ok/cancel cancel", plat::IDCANCEL, [](AppState* s) { return ui_ask_ok_cancel(s, "t", "q1"); }, 1},
        {"plain box", plat::IDOK, [](AppState* s) { return ui_message_box(s, "t", "q1"); }, plat::IDOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is queued before the box is raised, since the call does not return until the
        // box has been answered.
        plat::expect_box("q1", c.button);
        EXPECT_EQ(c.ask(state), c.expected);
    }
}

TEST_F(FrameUi, ThreeButtonQuestion)
{
    // Escape counts as Cancel, button 1992 as ignore all and button 1998 as 0, the same value OK
    // has in the OK/Cancel question.
    plat::expect_dialog("DEV_OKIGNORECANCEL_DLG", {key(plat::VK_ESCAPE)});
    EXPECT_EQ(ui_ask_ok_ignore_all_cancel(state, "Title", "Text"), kAnswerCancel);
    plat::expect_dialog("DEV_OKIGNORECANCEL_DLG", {click(1992)});
    EXPECT_EQ(ui_ask_ok_ignore_all_cancel(state, "Title", "Text"), kAnswerIgnoreAll);
    plat::expect_dialog("DEV_OKIGNORECANCEL_DLG", {click(1998)});
    EXPECT_EQ(ui_ask_ok_ignore_all_cancel(state, "Title", "Text"), 0);

    // Mask 4 with default 1: the first two buttons are off and the focus
    // starts on the third.
    bool looked = false;
    // The checks run inside the open dialog. The flag proves that they ran at all, because a
    // callback that is never called would fail nothing by itself.
    plat::expect_dialog("DEV_OKIGNORECANCEL_DLG",
                        {call([&](plat::HWND dlg) {
                             looked = true;
                             EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1998)));
                             EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1992)));
                             EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1999)));
                             EXPECT_EQ(plat::GetFocus(), plat::GetDlgItem(dlg, 1999));
                             char text[64];
                             plat::GetDlgItemText(dlg, 2006, text, sizeof text);
                             EXPECT_STREQ(text, "Text");
                         }),
                         key(plat::VK_RETURN)});
    // Mask 4 is binary 100: bits 0 and 1 are clear, which disables 1998 and 1992, and bit 2
    // enables 1999. The default asked for, 1, names a disabled button, so the focus has to go
    // elsewhere.
    int r = ui_ask_three_buttons(state, "Title", "Text", "A", "B", "C", 4, 1);
    EXPECT_TRUE(looked);
    // Return may be answered by the default number, 1, or by the focused third button, 3. The test
    // accepts both but rules out the disabled second button and a cancel.
    EXPECT_TRUE(r == 1 || r == 3);
}

TEST_F(FrameUi, TitleOfEachEditor)
{
    char title[512];
    ui_title_update(state);
    plat::GetWindowText(main, title, sizeof title);
    // No file name has been set for the first editor yet, so the title falls back to "(Untitled)".
    EXPECT_STREQ(title, "Trelo V 7.0 - (Untitled)");
    state->current_editor = kEditorPart;
    str_copy_n(state->file_names[kEditorPart], "part.pcb", kPathSize);
    ui_title_update(state);
    plat::GetWindowText(main, title, sizeof title);
    // The part editor puts the library of the edited item between the version and the file name.
    // The main editor has no such item, which leaves only the dash.
    EXPECT_STREQ(title, "Part Editor  V 7.0 -Project lib- part.pcb");
    state->current_editor = kEditorCam;
    state->settings->composite_view = 1;
    ui_title_update_progress(state, 42);
    plat::GetWindowText(main, title, sizeof title);
    // The percentage is padded to three places, so 42 is shown as " 42". The composite suffix
    // comes after the file name.
    EXPECT_STREQ(title, "Trelo ( 42%) V 7.0 - (Untitled) [Composite View]");
    state->settings->composite_view = 0;
}

// The title with the percentage, put together piece by piece, is the text
// printf makes of its parts, for every editor, with and without the
// composite view, at percentages of one to five digits and negative ones.
TEST_F(FrameUi, ProgressTitleIsThePrintfTextOfItsParts)
{
    // The width of 3 in the format is a minimum: 7 gives "  7" and -3 gives " -3", while 1000,
    // 12345 and -100 are printed in full.
    const int percents[] = {0, 7, 42, 100, 1000, 12345, -3, -100};
    // The name is kPathSize - 1 characters long, the longest that still leaves room for the
    // terminator, so the title is built at its greatest file name length.
    str_copy_n(state->file_names[kEditorNc], std::string(kPathSize - 1, 'n').c_str(), kPathSize);
    str_copy_n(state->settings->version_text, "12.34.567", sizeof state->settings->version_text);
    for (int editor = 0; editor < kEditorCount; ++editor)
        for (int composite = 0; composite < 2; ++composite)
            for (int percent : percents) {
                state->current_editor = editor;
                state->settings->composite_view = composite;
                char editor_name[64], item[64], file[kPathSize], expected[512], title[512];
                // The expected text takes its pieces from the same helpers the title uses. This
                // test therefore checks how they are joined and padded; the wording of the pieces
                // is checked in the other title tests.
                ui_title_editor_name(state, editor_name);
                ui_title_library_item(state, item);
                ui_title_file_name(state, file);
                // The suffix is expected for two editors only. With the composite flag set, the
                // titles of the others must stay as they were.
                std::snprintf(expected, sizeof expected, "%s (%3d%%) V %s -%s %s%s", editor_name, percent,
                              state->settings->version_text, item, file,
                              composite && (editor == kEditorCam || editor == kEditorPanel) ? " [Composite View]"
                                                                                          : "");
                ui_title_update_progress(state, percent);
                plat::GetWindowText(main, title, sizeof title);
                EXPECT_STREQ(title, expected) << editor << " " << composite << " " << percent;
            }
    state->current_editor = kEditorCam;
    state->settings->composite_view = 0;
}

// An item edited from an external library shows that library's name in
// the title; slot 0, the design's own library, shows "Project lib-".
TEST_F(FrameUi, TitleNamesTheLibraryOfTheEditedItem)
{
    app_editor_docs_create(state);
    // The state borrows the program's design for this test, and the pointer is kept so that it can
    // be put back at the end.
    Design* saved = state->design;
    state->design = app_design();
    // The names are copied into strings because the lists are renamed just below, and the old
    // names are needed again for the clean-up.
    const std::string parts_name = lib_fp_list_name(dsn_footprint_list(state, 1));
    const std::string caps_name = lib_fp_list_name(cap_library(state, 2));
    ASSERT_TRUE(lib_fp_list_set_name(dsn_footprint_list(state, 1), "/libs/parts.lib"));
    ASSERT_TRUE(lib_fp_list_set_name(cap_library(state, 2), "/libs/caps.lib"));
    char item[64];
    state->current_editor = kEditorPart;
    EXPECT_STREQ(ui_title_library_item(state, item), "Project lib-");
    // The part editor takes its slot from the state, while the cap editor has a current library of
    // its own. Slot 1 set here must therefore leave the cap title at "Project lib-".
    state->part_library_slot = 1;
    EXPECT_STREQ(ui_title_library_item(state, item), "/libs/parts.lib-");
    state->current_editor = kEditorCap;
    EXPECT_STREQ(ui_title_library_item(state, item), "Project lib-");
    cap_set_current_library(2);
    EXPECT_STREQ(ui_title_library_item(state, item), "/libs/caps.lib-");
    // The NC editor has no library item, so the text is empty, without even the trailing dash.
    state->current_editor = kEditorNc;
    EXPECT_STREQ(ui_title_library_item(state, item), "");
    cap_set_current_library(0);
    state->part_library_slot = 0;
    // The names are restored while the state still points at the borrowed design, as the lists are
    // looked up through the state.
    lib_fp_list_set_name(dsn_footprint_list(state, 1), parts_name.c_str());
    lib_fp_list_set_name(cap_library(state, 2), caps_name.c_str());
    state->current_editor = kEditorCam;
    state->design = saved;
}

TEST_F(FrameUi, HelpContextIsNeverNegative)
{
    ui_set_help_context(state, 305);
    EXPECT_EQ(ui_help_context(state), 305);
    ui_set_help_context(state, -4);
    EXPECT_EQ(ui_help_context(state), 0);
    // Without a state the context reads as 0. The set call on a null state below has no
    // expectation to meet; it only has to return.
    EXPECT_EQ(ui_help_context(nullptr), 0);
    ui_set_help_context(nullptr, 3);
}

TEST_F(FrameUi, InformationDialogShowsTheState)
{
    // The file name is stored with its directory, but the dialog is expected to show only
    // "board.pcb".
    str_copy_n(state->file_names[kEditorCam], "/jobs/board.pcb", kPathSize);
    // The fields are read while the dialog is open. The click on OK comes last in the script
    // because it ends the dialog.
    plat::expect_dialog("INFO_DLG", {call([](plat::HWND dlg) {
                                         char text[128];
                                         plat::GetDlgItemText(dlg, 1000, text, sizeof text);
                                         EXPECT_STREQ(text, "7.0");
                                         plat::GetDlgItemText(dlg, 1002, text, sizeof text);
                                         EXPECT_STREQ(text, "board.pcb");
                                         plat::GetDlgItemText(dlg, 1009, text, sizeof text);
                                         EXPECT_STREQ(text, "inches");
                                         plat::GetDlgItemText(dlg, 1014, text, sizeof text);
                                         EXPECT_STREQ(text, "Trelo");
                                     }),
                                     click(plat::IDOK)});
    app_info_dialog(state);
}

TEST_F(FrameUi, InformationDialogClosesOnEscape)
{
    // Escape is the only scripted action, so no button click is there to close the dialog.
    plat::expect_dialog("INFO_DLG", {key(plat::VK_ESCAPE)});
    app_info_dialog(state);
}

TEST_F(FrameUi, TextEditorGetsTheFileAsOneArgument)
{
    frame_test::TempDir dir;
    // The "editor" copies its one argument's name into a marker file.
    std::string script = dir.file("ed.sh");
    // The script writes its argument count and first argument beside itself. If a shell had split
    // the name at the spaces or the semicolon, the count or the text would differ from "1|my
    // notes; rm x.".
    frame_test::write_file(script, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/args\"\n");
    // The script needs its execute bit to be started directly as a program.
    frame_test::run("chmod +x '" + script + "'");
    pref_set_editor(nullptr, script.c_str());
    EXPECT_EQ(ui_run_text_editor("my notes; rm x"), 1);
    std::string got;
    // The call does not wait for the editor to finish, so the marker file may appear later. The
    // loop polls for at most 100 times 20 ms, about two seconds, and stops at the first non-empty
    // read.
    for (int i = 0; i < 100 && got.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        got = frame_test::read_file(dir.file("args"));
    }
    EXPECT_EQ(got, "1|my notes; rm x.");  // no dot: one is appended
}

TEST_F(FrameUi, TextEditorThatCannotStartIsNamedInTheBox)
{
    pref_set_editor(nullptr, "/nonexistent/korvel-editor --wait");
    // The box quotes the whole command as it was set, including the option, and not just the
    // program's path.
    plat::expect_box("Error executing editor /nonexistent/korvel-editor --wait", plat::IDOK);
    EXPECT_EQ(ui_run_text_editor("basic.err"), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    // The setting is replaced so that a command that cannot start is not left behind for later
    // tests.
    pref_set_editor(nullptr, "");
}

TEST_F(FrameUi, DialogFontAndPathFitting)
{
    plat::HDC dc = plat::GetDC(main);
    plat::LOGFONT font;
    ui_make_font(dc, &font, 8, 700);
    int dpi = plat::GetDeviceCaps(dc, plat::LOGPIXELSY);
    // Adding 36, half of 72, before the division rounds to the nearest pixel. At 96 dpi this is
    // (768 + 36) / 72 = 11, stored as -11; a negative height asks GDI for character height rather
    // than cell height.
    EXPECT_EQ(font.lfHeight, -(8 * dpi + 36) / 72);  // 8 points, rounded
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
    plat::ReleaseDC(main, dc);

    char out[kPathSize];
    EXPECT_STREQ(ui_fit_path(state, "/a/b.pcb", out), "/a/b.pcb");
    // A path that fits comes back unchanged. One that is too long loses directories from the
    // front, keeping the file name and as much of the path just before it as there is room for.
    EXPECT_STREQ(ui_fit_path(state, "/very/long/directory/names/here/and/more/board_file_name.pcb", out),
                 "/.../more/board_file_name.pcb");
}

}  // namespace
