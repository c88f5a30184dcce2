// Driving the user interface without a person.
//
// Test mode (test_begin): a script lists the dialogs, boxes, common dialogs
// and popup menus the test expects, in order, each found by template name or
// caption (a box also by its text or a part of it), with what to do there.
// A modal dialog or box that no entry expects fails the test: it is recorded
// in unexpected_report() and cancelled (a box then returns 0).
//
// Batch mode (the default; batch_begin): no person and no script. Every box
// is answered with its default button and printed on standard error as
// "caption: text"; an unexpected modal dialog or common dialog is cancelled
// and reported the same way. exit_status() is 1 once an error box
// (MB_ICONHAND) or a macro error occurred, else 0.
//
// A script entry for a modeless dialog (top-level or a child of another
// window) runs its actions whenever the program finds its queue empty
// (GetMessage, WaitMessage or PeekMessage), as a person acting while the
// program pumps. An entry whose dialog opened but none of whose actions ran
// is reported by unused_expectations().
//
// In both modes every dialog, box, common dialog, help request and posted
// macro command is appended to the log. Once the program calls
// startup_done(main window) and its message loop finds the queue idle, the
// main window is closed as a person would close it (WM_SYSCOMMAND SC_CLOSE);
// a loop left with nothing that could ever arrive is ended with WM_QUIT and
// recorded as a failure.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plat/window.h"

namespace plat {

enum class RunMode { Batch, Test };

// What the script does in a dialog; each action is what a person does, with
// the notifications that causes, and runs when the dialog's loop is idle.
struct UiAction {
    enum class Kind {
        Type, Check, Select, SelectText, SelectMany, Click, DoubleClick, Key, Scroll, ColumnClick, Call, Mouse,
        Advance, Wait
    };
    Kind kind = Kind::Click;
    int id = 0;
    std::string text;
    int value = 0;
    int value2 = 0;
    POINT at;  // mouse position, client coordinates of the target
    std::vector<int> indices;
    std::function<void(HWND)> fn;
};

// Modifier keys held during scripted input.
constexpr int kShift = 1;
constexpr int kCtrl = 2;

namespace ui {
UiAction type(int id, std::string text);           // focus the edit (or combo), select all, type the characters
UiAction check(int id, bool on = true);            // click the check box or radio button when its state differs
UiAction select(int id, int index);                // list box, combo box or list view row
UiAction select_text(int id, std::string text);    // the first item of a list or combo box with that exact text
UiAction select_many(int id, std::vector<int> indices);  // multiple-selection list box: exactly these
UiAction click(int id);                            // a button (BN_CLICKED) or a notifying static
UiAction double_click(int id);                     // list box item under the selection, list view activation
UiAction key(int vk, int modifiers = 0);           // key press to the focus window (VK_RETURN, VK_ESCAPE, VK_TAB …)
UiAction scroll(int id, int code, int pos = 0);    // WM_HSCROLL/WM_VSCROLL from the scroll-bar control
UiAction scroll_own(int bar, int code, int pos = 0);  // the dialog's own bar (SB_HORZ or SB_VERT)
UiAction column_click(int id, int column);         // list view header
UiAction call(std::function<void(HWND)> fn);       // test code run on the dialog (to look at controls)
// Mouse input (WM_LBUTTONDOWN, WM_MOUSEMOVE …) posted to a control (id 0:
// the dialog itself) at a client point, with kShift and kCtrl held.
UiAction mouse(int id, UINT msg, int x, int y, int modifiers = 0);
UiAction advance(int ms);  // the clock moves on (due timers fire)
// A modeless dialog's next action waits until the program has looked at
// its empty queue this many more times (a progress meter's Nth report).
UiAction wait(int polls);
}  // namespace ui

constexpr int kDefaultButton = 0;  // box answer: press Enter
constexpr int kEscape = -1;        // box answer: press Escape

void test_begin();   // clean windows, queue, timers, clock, log and script; test mode
void batch_begin();  // the same in batch mode
RunMode run_mode();

void expect_dialog(std::string name_or_caption, std::vector<UiAction> actions);
void expect_box(std::string caption_or_text, int answer);
// Common dialogs by title or kind ("open", "save", "folder", "color",
// "print"): the chosen paths, colour, or a cancel. `meanwhile` runs while
// the file dialog is open, before it answers (on its window, null when the
// headless dialog has none): what other windows receive in that time. A
// colour added to a custom-colour box first ("Add to Custom Colors") goes
// into that box of the caller's custom colours (custom_slot 0-15).
void expect_file(std::string title_or_kind, std::vector<std::string> paths);
void expect_file(std::string title_or_kind, std::vector<std::string> paths,
                 std::function<void(HWND)> meanwhile);
void expect_color(std::string title_or_kind, COLORREF color, int custom_slot = -1);
void expect_common_ok(std::string title_or_kind);
void expect_cancel(std::string title_or_kind);
// The folder dialog (SHBrowseForFolder), with test code run on its window
// first, as a person looking at it (caption, selection, status line: see
// commdlg.h); then OK on path, or on the dialog's selection when path is
// empty, or Cancel when ok is false.
void expect_folder(std::string title_or_kind, std::function<void(HWND)> look, std::string path = "", bool ok = true);
void expect_popup_menu(UINT id);

// What happened; "" when every modal was expected and every script ran.
std::string unexpected_report();
// Script entries never used, and entries none of whose actions ran.
std::vector<std::string> unused_expectations();

struct UiLogEntry {
    std::string kind;     // "dialog", "modeless", "box", "file", "color", "folder", "print", "help", "macro", "menu", "beep"
    std::string name;     // template name, common dialog kind, help file
    std::string caption;  // caption or title
    std::string text;     // box text, chosen path, help command
    long long result = 0;
};
const std::vector<UiLogEntry>& ui_log();
std::string ui_log_text();  // one line per entry: "kind name|caption|text -> result"
void log_macro_command(const std::string& text);

// Batch reporting and the exit status.
void report_macro_error(const char* caption, const char* text);
int exit_status();
// Called with the style, caption and text of every message box as it is
// shown, answered by a person or by the driver (null: none), so that the
// program can count a box as an error in its own terms.
void set_box_observer(void (*observer)(UINT type, const char* caption, const char* text));
void startup_done(HWND main_window);

// The answer to a common dialog, for modules that build one (print set-up).
// ok false: cancelled (and reported in batch; a failure in a test when no
// entry expected it).
struct CommonAnswer {
    bool ok = false;
    std::vector<std::string> paths;
    COLORREF color = 0;
    std::function<void(HWND)> look;  // run while the dialog is open, on its window (null when it has none)
    int custom_slot = -1;            // colour dialog: the custom-colour box the colour was added to, -1 none
};
CommonAnswer answer_common_dialog(const char* kind, const char* title);

}  // namespace plat
