// What the dialog procedures share: the modal wrappers, centring and placing
// windows, remembered dialog places, text measuring, the edit-field readers
// (codes 0 stored, 1 refused, 13 not a number) and the name check.
#include "frame/frame.h"
#include "frame/neighbours.h"
#include "frame/plat_all.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace plat;

namespace {

constexpr int kMsgModuleFields = 625;
constexpr int kMsgNonNegative = 1;
constexpr int kMsgNumber = 2;
constexpr std::int32_t kDbLimit = 715000000;

// Gives null while the state or its window record is missing, so callers can ask without testing
// each link themselves.
HWND main_of(AppState* state)
{
    return state && state->window ? state->window->main : nullptr;
}

// Measures the client area, without borders. A missing window counts as height 0, so it takes no
// room.
int window_height(HWND h)
{
    RECT r{};
    if (!h)
        return 0;
    GetClientRect(h, &r);
    return r.bottom - r.top;
}

int window_width(HWND h)
{
    RECT r{};
    if (!h)
        return 0;
    GetClientRect(h, &r);
    return r.right - r.left;
}

// The message of the field readers, the field's text selected and focused.
void field_refused(HWND dialog, int id, int message)
{
    int help = 0;
    const char* text = msg_lookup(kMsgModuleFields, message, &help);
    msg_show(text, kSeverityWarning, help);
    ui_edit_select(dialog, id, 0, -1);
    SetFocus(GetDlgItem(dialog, id));
}

// MoveWindow always sets a size too, so the present outer size is read and passed back. Nothing is
// repainted by the move itself. For a child window x and y are relative to its parent's client
// area, for a popup they are screen coordinates.
int move_keep_size(HWND window, int x, int y)
{
    RECT r{};
    GetWindowRect(window, &r);
    return MoveWindow(window, x, y, r.right - r.left, r.bottom - r.top, FALSE);
}

int place_at(AppState* state, HWND window, int x, int y)
{
    // The callers compute positions in the main window's client coordinates; a popup needs them
    // converted before the move.
    ui_popup_point_to_screen(state, window, &x, &y);
    return move_keep_size(window, x, y);
}

struct AreaAndSize {
    RECT area;
    int w, h;
};

// Collects what each of the corner and centre placements needs: the free drawing area in client
// coordinates and the window's outer size, frame included.
AreaAndSize area_and_size(AppState* state, HWND window)
{
    AreaAndSize a{};
    ui_drawing_area(state, &a.area);
    RECT r{};
    GetWindowRect(window, &r);
    a.w = r.right - r.left;
    a.h = r.bottom - r.top;
    return a;
}

int max_of(int a, int b)
{
    return a > b ? a : b;
}

}  // namespace

// ---- modal dialogs -----------------------------------------------------------------

LRESULT ui_dialog_modal_param(HINSTANCE instance, const char* name, HWND owner,
                              LRESULT (*proc)(HWND, UINT, WPARAM, LPARAM), LPARAM param)
{
    // The call returns only after the dialog has ended, with the value given to EndDialog. The
    // procedure receives param as the lParam of WM_INITDIALOG.
    return DialogBoxParam(instance, name, owner, proc, param);
}

LRESULT ui_dialog_modal(HINSTANCE instance, const char* name, HWND owner, LRESULT (*proc)(HWND, UINT, WPARAM, LPARAM))
{
    return ui_dialog_modal_param(instance, name, owner, proc, 0);
}

int ui_dlg_close(HWND dialog)
{
    EndDialog(dialog, 0);
    return 1;
}

int ui_dlg_next_ctl(HWND dialog)
{
    // Zero in both parameters moves the focus to the next control with a tab stop. Posting instead
    // of sending lets the message now being handled finish first.
    PostMessage(dialog, WM_NEXTDLGCTL, 0, 0);
    return 1;
}

// ---- geometry ------------------------------------------------------------------------

int ui_dlg_item_rect(HWND dialog, int id, RECT* out)
{
    // If the control does not exist, the result is 0 and the output rectangle is left untouched.
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return 0;
    GetWindowRect(item, out);
    return ui_rect_screen_to_client(dialog, out);
}

int ui_rect_screen_to_client(HWND window, RECT* rect)
{
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    // The second corner is converted only if the first succeeded. The rectangle is written either
    // way, so its contents count only when the result is 1.
    int ok = ScreenToClient(window, &a) && ScreenToClient(window, &b);
    *rect = RECT{a.x, a.y, b.x, b.y};
    return ok ? 1 : 0;
}

void rect_set_top_left(int x, int y, RECT* rect)
{
    rect->left = x;
    rect->top = y;
}

void rect_set_bottom_right(int x, int y, RECT* rect)
{
    rect->right = x;
    rect->bottom = y;
}

void ui_text_extent(HDC dc, const char* text, RECT* out)
{
    *out = RECT{0, 0, 0, 0};
    if (!text)
        return;
    // The text is measured on a copy without carriage returns, so that a CR LF pair acts as a
    // single line break. The result is as wide as the widest line and as high as all lines
    // together. Null text, or a failed allocation, leaves the zero rectangle.
    int n = str_length(text);
    char* copy = static_cast<char*>(mem_alloc(std::uint32_t(n + 1)));
    if (!copy)
        return;
    int k = 0;
    for (int i = 0; i < n; ++i)
        if (text[i] != '\r')
            copy[k++] = text[i];
    copy[k] = '\0';
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    const char* line = copy;
    while (*line) {
        const char* end = line;
        while (*end && *end != '\n')
            ++end;
        // Zero tab stops and a null array select the default tab spacing.
        DWORD extent = GetTabbedTextExtent(dc, line, int(end - line), 0, nullptr);
        int w = LOWORD(extent), h = HIWORD(extent);
        // An empty line yields no height from the call, so the font's line height is used instead;
        // "a\n\nb" therefore measures three lines.
        if (h == 0)
            h = tm.tmHeight + tm.tmExternalLeading;
        out->right = max_of(out->right, w);
        out->bottom += h;
        // Steps over the newline, or stays on the terminator to end the loop. A newline at the
        // very end adds no further line.
        line = *end ? end + 1 : end;
    }
    // The size is the allocated one, n + 1, even when dropped carriage returns made the text
    // shorter.
    mem_free(copy, std::uint32_t(n + 1));
}

int ui_window_center(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    // The left edge is rounded to the nearest multiple of 8: a width of 500 on a 1920 screen gives
    // 710, then 714, then 712. The top edge is not rounded.
    int x = ((GetSystemMetrics(SM_CXSCREEN) - w) / 2 + 4) & ~7;
    int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    return MoveWindow(window, x, y, w, h, FALSE);
}

int ui_drawing_area(AppState* state, RECT* out)
{
    *out = RECT{0, 0, 0, 0};
    HWND main = main_of(state);
    if (!main)
        return 0;
    // Starts from the whole client area and takes off each bar that exists. A client area of 800
    // by 600 with a toolbar 30 high, a layer bar 100 wide and a status bar 20 high leaves 100,30
    // to 800,580.
    GetClientRect(main, out);
    WindowState* w = state->window;
    if (w->toolbar)
        out->top += window_height(w->toolbar);
    if (w->layer_bar)
        out->left += window_width(w->layer_bar);
    if (w->status_bar)
        out->bottom -= window_height(w->status_bar);
    return 1;
}

void ui_popup_point_to_screen(AppState* state, HWND window, int* x, int* y)
{
    // Only popups are placed in screen coordinates; for other windows the point stays as it is.
    // Without a main window there is nothing to convert from, and a popup's point is also returned
    // unchanged.
    if (!(DWORD(GetWindowLongPtr(window, GWL_STYLE)) & WS_POPUP))
        return;
    POINT p{*x, *y};
    if (HWND main = main_of(state))
        ClientToScreen(main, &p);
    *x = p.x;
    *y = p.y;
}

int ui_place_top_left(AppState* state, HWND window)
{
    AreaAndSize a = area_and_size(state, window);
    return place_at(state, window, a.area.left, a.area.top);
}

int ui_place_top_right(AppState* state, HWND window)
{
    AreaAndSize a = area_and_size(state, window);
    // A window wider than the area would start left of it; the larger value keeps its left edge at
    // the area's edge and lets the right side stick out. The other placements limit their computed
    // edges the same way.
    return place_at(state, window, max_of(a.area.right - a.w, a.area.left), a.area.top);
}

int ui_place_bottom_left(AppState* state, HWND window)
{
    AreaAndSize a = area_and_size(state, window);
    return place_at(state, window, a.area.left, max_of(a.area.bottom - a.h, a.area.top));
}

int ui_place_bottom_right(AppState* state, HWND window)
{
    AreaAndSize a = area_and_size(state, window);
    return place_at(state, window, max_of(a.area.right - a.w, a.area.left), max_of(a.area.bottom - a.h, a.area.top));
}

int ui_place_center(AppState* state, HWND window)
{
    AreaAndSize a = area_and_size(state, window);
    // With an area from 100 to 800 and a window 200 wide, the spare 500 is halved and added to
    // 100, giving 350.
    int x = max_of((a.area.right - a.w - a.area.left) / 2 + a.area.left, a.area.left);
    int y = max_of((a.area.bottom - a.h - a.area.top) / 2 + a.area.top, a.area.top);
    return place_at(state, window, x, y);
}

void ui_dlg_pos_save(AppState* state, HWND dialog, DlgPlacement* placement)
{
    RECT m{}, d{};
    GetWindowRect(main_of(state), &m);
    GetWindowRect(dialog, &d);
    placement->main_left = m.left;
    placement->main_top = m.top;
    placement->main_right = m.right;
    placement->main_bottom = m.bottom;
    // The place is kept as an offset from the main window's corner, beside the main window's
    // rectangle, whose size ui_dlg_pos_check compares later.
    placement->dx = d.left - m.left;
    placement->dy = d.top - m.top;
    placement->valid = 1;
}

void ui_dlg_pos_restore(AppState*, HWND dialog, const DlgPlacement* placement)
{
    move_keep_size(dialog, placement->main_left + placement->dx, placement->main_top + placement->dy);
}

int ui_dlg_pos_check(AppState* state, HWND dialog, DlgPlacement* placement)
{
    if (!placement->valid)
        return 0;
    RECT m{}, d{};
    GetWindowRect(main_of(state), &m);
    GetWindowRect(dialog, &d);
    int x = m.left + placement->dx, y = m.top + placement->dy;
    // The place counts as usable only if the whole dialog fits on the primary screen at that
    // offset from the main window's present corner, and the main window still has the size it had
    // when the place was saved. Moving the main window alone does not rule it out.
    bool usable = x >= 0 && y >= 0 && x + (d.right - d.left) <= GetSystemMetrics(SM_CXSCREEN) &&
                  y + (d.bottom - d.top) <= GetSystemMetrics(SM_CYSCREEN) &&
                  m.right - m.left == placement->main_right - placement->main_left &&
                  m.bottom - m.top == placement->main_bottom - placement->main_top;
    if (usable)
        return 1;
    // A place that fails is forgotten, so later checks return 0 at once until ui_dlg_pos_save
    // stores a new one.
    placement->valid = 0;
    return 0;
}

// ---- reading edit fields -------------------------------------------------------------

int ui_dlg_read_real(HWND dialog, int id, double* value)
{
    char text[42];
    GetDlgItemText(dialog, id, text, sizeof text);
    double v = 0;
    // An empty field gives EOF, which also differs from 1, so it is refused here as not a number.
    // On every refusal the caller's value keeps its old contents.
    if (std::sscanf(text, "%lf", &v) != 1) {
        field_refused(dialog, id, kMsgNonNegative);
        return 13;
    }
    if (v < 0) {
        field_refused(dialog, id, kMsgNonNegative);
        return 1;
    }
    *value = v;
    return 0;
}

int ui_dlg_read_coord(HWND dialog, int id, int unit, std::int32_t* value)
{
    char text[80];
    GetDlgItemText(dialog, id, text, sizeof text);
    double probe = 0;
    // An empty field scans as end of input (EOF), not as zero conversions.
    if (std::sscanf(text, "%lf", &probe) == 0) {
        field_refused(dialog, id, kMsgNumber);
        return 13;
    }
    // The conversion clamps to the database limit and flags it.
    std::int32_t v = unit_parse_to_db(text, unit);
    // The flag belongs to the conversion just made, so it must be read after it. The limits
    // themselves are accepted. This refusal shows no message and leaves the caller's value alone.
    if (unit_out_of_range() || v < -kDbLimit || v > kDbLimit)
        return 1;
    *value = v;
    return 0;
}

int ui_dlg_read_int(HWND dialog, int id, std::int32_t* value)
{
    char text[80];
    GetDlgItemText(dialog, id, text, sizeof text);
    *value = 0;
    // An empty field is reported as 13, other bad text as 1. The value has already been set to 0
    // by then, so any refusal leaves 0 and not the earlier contents. No message is shown here,
    // unlike in the other two readers.
    if (!text[0])
        return 13;
    const char* p = text;
    // The cast matters because isspace is undefined for negative values, which a plain char may
    // hold for characters above 127.
    auto is_space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (is_space(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
        // Spaces are allowed between sign and digits, so "- 5" reads as -5, while a sign with
        // nothing after it is refused.
        while (is_space(*p))
            ++p;
        if (!*p)
            return 1;
    }
    // Accumulated as a magnitude and tested before each step, so that no
    // step can overflow; the negative side reaches one further.
    const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
    std::uint32_t magnitude = 0;
    while (*p >= '0' && *p <= '9') {
        std::uint32_t digit = std::uint32_t(*p - '0');
        // For a positive number at magnitude 214748364, a next digit of 7 gives (2147483647 - 7) /
        // 10 = 214748364 and passes, while 8 gives 214748363 and is refused. With a minus sign 8
        // still passes.
        if (magnitude > (limit - digit) / 10)
            return 1;
        magnitude = magnitude * 10 + digit;
        ++p;
    }
    while (is_space(*p))
        ++p;
    // Apart from closing spaces nothing may follow the digits, so "1.5" and "12 a" are refused.
    if (*p)
        return 1;
    *value = negative ? std::int32_t(-std::int64_t(magnitude)) : std::int32_t(magnitude);
    return 0;
}

// ---- dialog commands ------------------------------------------------------------------

LRESULT ui_dlg_end_command(HWND dialog, int result)
{
    // The state is fetched here because a dialog procedure is not handed it. The dialog is closed
    // even when there is no state or command to mark as done.
    AppState* s = app_state_current();
    if (s && s->command)
        s->command->done = 1;
    EndDialog(dialog, result);
    return 1;
}

int ui_dialog_command(AppState* s, const char* status_text, const char* template_name,
                      LRESULT (*proc)(HWND, UINT, WPARAM, LPARAM))
{
    // The feedback is erased before the dialog opens and redrawn only after it has closed, since
    // the modal call in between does not return earlier. The state, its window and its command
    // must all exist, as none is tested here.
    ui_feedback_erase(s);
    ui_status_message(s, status_text);
    ui_dialog_modal(s->window->instance, template_name, s->window->main, proc);
    s->command->done = 1;
    ui_cursor_to_view_center(s);
    ui_feedback_redraw(s);
    return 1;
}

LRESULT ui_menu_colors(WPARAM dc, HBRUSH brush)
{
    SetTextColor(reinterpret_cast<HDC>(dc), GetSysColor(COLOR_MENUTEXT));
    SetBkColor(reinterpret_cast<HDC>(dc), GetSysColor(COLOR_MENU));
    // A colour message expects the background brush as its result, so the brush is handed back in
    // that form. The caller keeps ownership of it.
    return reinterpret_cast<LRESULT>(brush);
}

// ---- names ---------------------------------------------------------------------------

int ui_name_check(AppState* state, const char* name, const char* caption)
{
    // A running macro has no one to show the message to.
    bool quiet = state && state->command && state->command->macro_running;
    const char* message = nullptr;
    // The blank test comes first, so a name that would meet both conditions is reported as blank.
    if (str_is_blank(name))
        message = "Blank Name is Illegal";
    else if (str_has_space(name))
        message = "Spaces are Illegal";
    if (!message)
        return 0;
    if (!quiet)
        ui_message_box(state, message, caption);
    // The result is 1 for a rejected name and 0 for an acceptable one. A quiet rejection also
    // returns 1, so callers must test the result and not rely on the message.
    return 1;
}
