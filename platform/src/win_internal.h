// Records of the window manager, shared by the files that implement windows,
// the queue, dialogs, controls and menus. Nothing outside platform/src sees them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plat/dialog.h"
#include "plat/queue.h"
#include "plat/window.h"

namespace plat::detail {

struct WindowClass {
    std::string name;
    WNDCLASS wc;  // lpszClassName and lpszMenuName point into the two strings
    std::string menu_name;
    bool builtin = false;  // a control class of the platform, kept between tests
};

// State of a built-in control, kept by the window; each control file derives its own.
struct ControlState {
    virtual ~ControlState() = default;
};

struct ScrollState {
    int min = 0;
    int max = 100;
    int page = 0;
    int pos = 0;
    bool enabled = true;
    bool visible = true;
};

struct DialogState {
    DLGPROC proc = nullptr;
    std::string name;  // template name
    bool modal = false;
    bool ended = false;
    LRESULT result = 0;
    LONG_PTR msgresult = 0;  // DWL_MSGRESULT
    LONG_PTR user = 0;       // DWL_USER
    int def_id = IDOK;
    int base_x = 6;  // dialog base units in pixels for its font
    int base_y = 13;
    HFONT font = nullptr;  // the template's font, owned; deleted with the dialog
    HWND reenable = nullptr;  // owner to enable again when a modal dialog ends
    HWND last_focus = nullptr;
    int script = -1;         // index of the script entry driving it, -1 none
    std::size_t next_action = 0;
    int waited = 0;  // polls passed in the current wait action
    int timer_waits = 0;  // unscripted batch dialog: times the clock moved on to its timer
};

struct Window {
    HWND self = nullptr;
    const WindowClass* cls = nullptr;
    std::string class_name;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exstyle = 0;
    HWND parent = nullptr;  // children only
    HWND owner = nullptr;   // top-level windows only
    LONG_PTR id = 0;        // children: control identifier
    std::string text;
    RECT rect;  // window rectangle: screen for top-level, parent client for children
    bool destroying = false;
    std::vector<HWND> children;  // in creation (tab) order
    std::vector<LONG_PTR> words;
    LONG_PTR userdata = 0;
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr;
    HFONT font = nullptr;
    bool update_pending = false;
    bool erase_pending = false;
    int paints_open = 0;  // BeginPaint calls not yet closed by EndPaint
    RECT update;
    RECT normal;  // rectangle to restore from maximised or minimised
    bool maximized = false;
    bool minimized = false;
    ScrollState bars[2];  // SB_HORZ, SB_VERT
    std::map<std::string, void*> props;
    std::unique_ptr<ControlState> control;
    std::unique_ptr<DialogState> dialog;
};

Window* win(HWND hwnd);  // null for a handle that is not (or no longer) a window
std::vector<HWND> all_windows();  // top-level windows in creation order
// The same list itself, for a walk that makes and destroys no window.
const std::vector<HWND>& top_windows();
// How many windows have an update area (update_pending): with none, no
// WM_PAINT is looked for.
int& windows_awaiting_paint();
const WindowClass* find_class(const char* name);
bool class_in_use(const WindowClass* c);
void register_builtin_classes();
void classes_reset();  // forget the program's classes (between tests)

// Notifies the parent of a control with WM_COMMAND (id, code).
void notify_parent(HWND ctl, WORD code);
// Sends WM_NOTIFY with the record to the parent; returns its result.
LRESULT notify_parent(HWND ctl, NMHDR* hdr);

// Client rectangle relative to the window rectangle's top-left (the frame).
RECT client_inset(const Window* w);
// The non-client parts of a window: its frame's width, the caption's and
// the menu bar's height (the display backend draws them).
int window_frame_width(const Window* w);
// The deepest visible window below parent whose rectangle holds the point
// (parent itself when no child does).
HWND deepest_child_at(HWND parent, POINT screen_pt);
int caption_height();
int menu_bar_height();
void set_window_rect(HWND hwnd, const RECT& r, bool send_size);
void reset_windows();  // drop every window without messages (between tests)
void screen_reset();   // screen size, cursor position and shape back to their start

// Queue internals used by modal loops and the test driver.
bool queue_take(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove);
// posts a key message that goes to the focus window as it is when the
// program takes it (display input)
void post_key_to_focus(UINT msg, WPARAM wp, LPARAM lp);
void queue_reset();
void drop_messages_for(HWND hwnd);
void timers_forget(HWND hwnd);
void timers_reset();
void hooks_reset();
bool has_timers();
// Milliseconds until the earliest timer of the window or one of its children
// is due, or -1 when it has none.
long long timer_next_of(HWND hwnd);
// A due timer of a window accepted by the filter, as WM_TIMER; removing it starts its next period.
bool timer_take(MSG* msg, bool (*accept)(HWND, HWND), HWND filter, bool remove);
// Key and mouse-button state follows the messages taken from the queue.
void note_input_message(const MSG& msg);
void input_reset();
// Whether a mouse button message taken from the queue is dropped as part of
// a click that began in another window (remove: it is taken, and counts).
bool gesture_drops(const MSG& m, bool remove);
void cursor_set_silent(POINT p);
// The wheel message with the mouse key flags given (the display backend's
// come with the event), posted as input_wheel posts it.
void input_wheel_keys(HWND hwnd, int delta, POINT screen, bool horizontal, WPARAM keys);

// Device context for owner-drawn controls; null until the drawing layer gives one.
HDC control_dc(HWND hwnd);
void release_control_dc(HWND hwnd, HDC dc);

// Menus.
void menus_reset();

// Dialogs.
HWND create_dialog(HINSTANCE inst, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param, bool modal);
bool is_dialog(HWND hwnd);
// Moves a top-level dialog so that it is centred over the window rectangle
// of over (on the screen when over is null), wholly on the screen.
void center_dialog_over(HWND dlg, HWND over);
HWND top_level(HWND hwnd);  // the window itself when it is no child; null for none
// The loop of a modal dialog until it ends: messages and timers are
// dispatched; when none waits, idle() runs (the test driver's next step) and
// its false cancels the dialog. Returns the EndDialog value.
LRESULT run_modal(HWND dlg, const std::function<bool()>& idle);
void end_modal_for_owner(HWND owner, HWND top, bool disabled_owner, HWND had_focus);
// A modal window takes the input from every modal window whose loop runs
// beneath it, also from one that is not its owner (a dialog opened over
// another one with the main window as its owner): those are disabled while
// it runs (top, the owner's window, is left to the caller) and enabled again
// after it.
std::vector<HWND> disable_modal_beneath(HWND top);
void enable_modal_beneath(const std::vector<HWND>& off);
void modal_running_reset();
HWND dialog_of(HWND ctl);  // the dialog a control belongs to, or null

// Test driver: called from the loops when nothing waits.
// Modal loop of a dialog: applies the next scripted action; false when the
// dialog's script has nothing more to do.
bool driver_modal_idle(HWND dlg);
void driver_dialog_opened(HWND dlg, bool modal);
// Top-level loop: a scripted step for an open modeless dialog, the automatic
// close, time passing while closing; false when nothing can happen any more.
bool driver_loop_idle();
// One scripted step for an open modeless dialog (a person acting while the
// program pumps its queue); false when none is due.
bool driver_modeless_step();
void driver_failure(const std::string& text);
bool driver_batch();
void driver_reset_windows_state();

// Case-insensitive comparison of names.
bool same_name(const std::string& a, const std::string& b);
bool same_name_n(const char* a, const char* b, std::size_t n);  // n characters of each
std::string resource_key(const char* name);

}  // namespace plat::detail
