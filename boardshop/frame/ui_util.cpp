// Small operations over the user interface that the whole program calls
// instead of the platform: message boxes with the program's styles and
// answer codes, the three-button question, the window title, status-line
// texts, input polling and pumping, help, the settings file, the external
// text editor, multi-selection file lists and the progress percentage.
#include "aperture/aperture.h"
#include "design/design.h"
#include "design/footprint.h"
#include "frame/frame.h"
#include "frame/neighbours.h"
#include "frame/plat_all.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <sys/utsname.h>
#include <cstring>
#include <string>
#include <vector>

using namespace plat;

namespace {

int g_ui_util_last_button = 0;
const char* const kTitleSuffix = " ";
int g_last_percent = 0;
int g_html_help_failed = 0;

HWND main_window(AppState* state)
{
    return state && state->window ? state->window->main : nullptr;
}

HWND ui_util_status_bar(AppState* state)
{
    return state && state->window ? state->window->status_bar : nullptr;
}

int is_macro_running(AppState* state)
{
    return state && state->command && state->command->macro_running;
}

}  // namespace

// ---- message boxes -----------------------------------------------------------

namespace {

int g_boxes_held = 0;  // ui_message_boxes_hold nesting

}  // namespace

void ui_message_boxes_hold(int on)
{
    g_boxes_held += on ? 1 : (g_boxes_held > 0 ? -1 : 0);
}

int ui_message_box(AppState*, const char* text, const char* caption)
{
    if (g_boxes_held)
        return IDOK;
    return MessageBox(nullptr, text, caption, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

int ui_message_box_style(void*, const char* text, const char* caption, unsigned style)
{
    return MessageBox(nullptr, text, caption, style | MB_TASKMODAL);
}

int ui_ask_yes_no(AppState*, const char* text, const char* caption)
{
    int r = MessageBox(nullptr, text, caption, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL);
    return r == IDYES ? kAnswerYes : kAnswerNo;
}

int ui_ask_yes_no_cancel(void*, const char* text, const char* caption)
{
    int r = MessageBox(nullptr, text, caption, MB_YESNOCANCEL | MB_ICONQUESTION | MB_TASKMODAL);
    if (r == IDYES)
        return kAnswerYes;
    if (r == IDNO)
        return kAnswerNo;
    return kAnswerCancel;
}

int ui_ask_ok_cancel(AppState*, const char* text, const char* caption)
{
    int r = MessageBox(nullptr, text, caption, MB_OKCANCEL | MB_TASKMODAL);
    return r == IDOK ? 0 : 1;
}

int ui_message_box_timed(AppState* state, const char* text, const char* caption, unsigned style, int seconds)
{
    if (g_boxes_held && (style & MB_TYPEMASK) == MB_OK)
        return IDOK;
    return tmsgbox_run(main_window(state), text, caption, style | MB_TASKMODAL, seconds);
}

int ui_message_box_timed_excl(AppState* state, const char* text, const char* caption, int seconds)
{
    return ui_message_box_timed(state, text, caption, MB_OK | MB_ICONEXCLAMATION, seconds);
}

int ui_message_box_auto(AppState* state, const char* text, const char* caption)
{
    if (is_macro_running(state))
        return ui_message_box_timed_excl(state, text, caption, 15);
    return ui_message_box(state, text, caption);
}

int ui_ask_yes_no_show_again(AppState* state, const char* text, const char* caption, int* flag)
{
    int r = ui_message_box_checked(main_window(state), text, caption,
                                   MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL, flag);
    return r == IDYES ? kAnswerYes : kAnswerNo;
}

int ui_ask_ok_cancel_show_again(AppState* state, const char* text, const char* caption, int* flag)
{
    int r = ui_message_box_checked(main_window(state), text, caption, MB_OKCANCEL | MB_TASKMODAL, flag);
    return r == IDOK ? 0 : 1;
}

int ui_message_box_show_again(AppState* state, const char* text, const char* caption)
{
    int flag = 1;
    ui_message_box_checked(main_window(state), text, caption, MB_OK | MB_TASKMODAL, &flag);
    return flag;
}

// ---- the three-button question ------------------------------------------------

namespace {

struct ThreeButtonRequest {
    const char* title;
    const char* text;
    const char* captions[3];
    int mask;
    int default_button;
};

constexpr int kThreeText = 2006;
constexpr int kThreeFirst = 1998;
constexpr int kThreeSecond = 1992;
constexpr int kThreeThird = 1999;

// How many times focus moves forward from the first button to reach the
// default one.
int three_focus_steps(int mask, int def)
{
    bool b1 = mask & 1, b2 = mask & 2, b4 = mask & 4;
    if (def == 2)
        return b2 ? 1 : (b1 ? 0 : 2);
    if (def == 3)
        return b4 ? 2 : (b1 ? 0 : 1);
    return b1 ? 0 : (b2 ? 1 : 2);
}

LRESULT three_button_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        auto* req = reinterpret_cast<ThreeButtonRequest*>(lp);
        SetWindowLongPtr(dlg, GWLP_USERDATA, lp);
        ui_window_center(dlg);
        SetWindowText(dlg, req->title);
        SetDlgItemText(dlg, kThreeText, req->text);
        SetDlgItemText(dlg, kThreeFirst, req->captions[0]);
        SetDlgItemText(dlg, kThreeSecond, req->captions[1]);
        SetDlgItemText(dlg, kThreeThird, req->captions[2]);
        if (req->mask && !(req->mask & 1))
            EnableWindow(GetDlgItem(dlg, kThreeFirst), FALSE);
        if (!(req->mask & 2))
            EnableWindow(GetDlgItem(dlg, kThreeSecond), FALSE);
        if (!(req->mask & 4))
            EnableWindow(GetDlgItem(dlg, kThreeThird), FALSE);
        SetFocus(GetDlgItem(dlg, kThreeFirst));
        for (int i = three_focus_steps(req->mask, req->default_button); i > 0; --i)
            PostMessage(dlg, WM_NEXTDLGCTL, 0, 0);
        return FALSE;  // focus set here
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kThreeFirst:
        case IDOK:
            EndDialog(dlg, 1);
            return TRUE;
        case kThreeSecond:
            EndDialog(dlg, 2);
            return TRUE;
        case kThreeThird:
        case IDCANCEL:
            EndDialog(dlg, 3);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

int ui_ask_three_buttons(AppState* state, const char* title, const char* text, const char* first,
                         const char* second, const char* third, int enabled_mask, int default_button)
{
    ThreeButtonRequest req{title, text, {first, second, third}, enabled_mask, default_button};
    HWND owner = main_window(state);
    LRESULT r = DialogBoxParam(nullptr, "DEV_OKIGNORECANCEL_DLG", owner, three_button_proc,
                               reinterpret_cast<LPARAM>(&req));
    return (r == 1 || r == 2) ? int(r) : 3;
}

int ui_ask_three_buttons_all(AppState* state, const char* title, const char* text, const char* first,
                             const char* second, const char* third)
{
    return ui_ask_three_buttons(state, title, text, first, second, third, 7, 1);
}

int ui_ask_ok_ignore_all_cancel(AppState* state, const char* title, const char* text)
{
    int r = ui_ask_three_buttons_all(state, title, text, "OK", "Ignore All", "Cancel");
    if (r == 1)
        return 0;
    return r == 2 ? kAnswerIgnoreAll : kAnswerCancel;
}

// ---- window title ---------------------------------------------------------------

char* ui_title_editor_name(AppState* state, char* out)
{
    // String-table numbers of the editors' names; the CAM editor's is fixed.
    static const int kNameIds[kEditorCount] = {0, 1, 2, 8, 9, 11, 17, 18};
    int editor = state ? state->current_editor : 0;
    if (editor <= kEditorCam || editor >= kEditorCount) {
        str_copy_n(out, "Trelo", 39);
        return out;
    }
    res_string(kNameIds[editor], out, 39);
    str_append_n(out, kTitleSuffix, 64);
    return out;
}

char* ui_title_library_item(AppState* state, char* out)
{
    out[0] = '\0';
    if (!state || (state->current_editor != kEditorPart && state->current_editor != kEditorCap))
        return out;
    // slot 0 is the design's own library; the others name their file
    int slot = state->current_editor == kEditorPart ? state->part_library_slot : cap_current_library();
    if (slot == 0) {
        str_copy_n(out, "Project lib-", 64);
        return out;
    }
    LibList* library = state->current_editor == kEditorPart ? dsn_footprint_list(state, slot)
                                                            : cap_library(state, slot);
    str_format(out, 64, "%s-", library ? library->name : "");
    return out;
}

char* ui_title_file_name(AppState* state, char* out)
{
    const char* name = state ? state->file_names[state->current_editor & 7] : "";
    str_copy_n(out, *name ? name : "(Untitled)", kPathSize);
    return out;
}

namespace {

// Bounded text as snprintf leaves it: what does not fit is cut, the
// terminator always written.
struct TitleText {
    char* out;
    int size;
    int len = 0;
    void put_char(char c)
    {
        if (len < size - 1)
            out[len] = c;
        ++len;
    }
    void put(const char* s)
    {
        while (*s)
            put_char(*s++);
    }
    // Right-aligned in width characters, as %<width>d.
    void put_number(int v, int width)
    {
        char digits[12];
        int n = 0;
        unsigned u = v < 0 ? 0u - unsigned(v) : unsigned(v);
        do {
            digits[n++] = char('0' + u % 10);
            u /= 10;
        } while (u);
        for (int pad = width - n - (v < 0 ? 1 : 0); pad > 0; --pad)
            put_char(' ');
        if (v < 0)
            put_char('-');
        while (n)
            put_char(digits[--n]);
    }
    void end() { out[len < size ? len : size - 1] = '\0'; }
};

void build_title(AppState* state, char* out, int size, int percent, bool with_percent)
{
    if (size <= 0)
        return;
    char editor[64], item[64], file[kPathSize];
    ui_title_editor_name(state, editor);
    ui_title_library_item(state, item);
    ui_title_file_name(state, file);
    const char* version = state && state->settings ? state->settings->version_text : "";
    // "%s (%3d%%) V %s -%s %s" or "%s V %s -%s %s", put together piece by
    // piece: a meter sets the title at every percent it shows.
    TitleText t{out, size};
    t.put(editor);
    if (with_percent) {
        t.put(" (");
        t.put_number(percent, 3);
        t.put("%)");
    }
    t.put(" V ");
    t.put(version);
    t.put(" -");
    t.put(item);
    t.put(" ");
    t.put(file);
    t.end();
    int editor_no = state ? state->current_editor : 0;
    if ((editor_no == kEditorCam || editor_no == kEditorPanel) && state && state->settings &&
        state->settings->composite_view)
        str_append_n(out, " [Composite View]", size);
}

}  // namespace

void ui_title_update(AppState* state)
{
    HWND hwnd = main_window(state);
    if (!hwnd)
        return;
    char title[512];
    build_title(state, title, sizeof title, 0, false);
    SetWindowText(hwnd, title);
}

void ui_title_update_progress(AppState* state, int percent)
{
    HWND hwnd = main_window(state);
    if (!hwnd)
        return;
    char title[512];
    build_title(state, title, sizeof title, percent, true);
    SetWindowText(hwnd, title);
}

// ---- status line -------------------------------------------------------------------

namespace {
constexpr int kFieldMessage = 1106;
constexpr int kFieldCoordinates = 1107;
constexpr int kFieldUnit = 1104;
}  // namespace

char* ui_status_memory_line(AppState* state, char* out, int size)
{
    str_format(out, size, "Mem: %ld Fonts: %ld Temp Aps: %ld", mem_data_bytes(), mem_font_bytes(),
               long(aper_temp_count(state)));
    return out;
}

void ui_status_line_refresh(AppState* state)
{
    HWND bar = ui_util_status_bar(state);
    if (!bar || !state->settings)
        return;
    char line[128];
    switch (state->settings->status_field_mode) {
    case 0:
        str_copy_n(line, state->settings->prompt, sizeof line);
        break;
    case 2:
        str_copy_n(line, state->settings->macro_text, sizeof line);
        break;
    default:
        ui_status_memory_line(state, line, sizeof line);
        break;
    }
    SetDlgItemText(bar, kFieldMessage, line);
    HWND field = GetDlgItem(bar, kFieldMessage);
    if (field) {
        InvalidateRect(field, nullptr, TRUE);
        UpdateWindow(field);
    }
}

void ui_status_set_coordinates(AppState* state, const char* text)
{
    if (HWND bar = ui_util_status_bar(state))
        SetDlgItemText(bar, kFieldCoordinates, text);
}

void ui_status_set_unit_text(AppState* state, const char* text)
{
    if (HWND bar = ui_util_status_bar(state))
        SetDlgItemText(bar, kFieldUnit, text);
}

// ---- cursors, polling and the pump -----------------------------------------------------

void ui_cursor_wait()
{
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
}

void ui_cursor_arrow()
{
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

int ui_message_waiting(AppState* state, unsigned message)
{
    MSG msg;
    return PeekMessage(&msg, main_window(state), message, message, PM_NOREMOVE) ? 1 : 0;
}

int ui_mouse_down_waiting(AppState* state)
{
    return ui_message_waiting(state, WM_LBUTTONDOWN) || ui_message_waiting(state, WM_RBUTTONDOWN) ||
           ui_message_waiting(state, WM_MBUTTONDOWN);
}

int ui_key_down_waiting(AppState* state)
{
    return ui_message_waiting(state, WM_KEYDOWN) || ui_message_waiting(state, WM_SYSKEYDOWN);
}

int ui_input_waiting(AppState* state)
{
    return ui_mouse_down_waiting(state) || ui_key_down_waiting(state);
}

int ui_key_down(int virtual_key)
{
    return (GetKeyState(virtual_key) & 0x8000) ? 1 : 0;
}

int ui_ctrl_down()
{
    return ui_key_down(VK_CONTROL);
}

int ui_shift_down()
{
    return ui_key_down(VK_SHIFT);
}

int ui_classify_waiting_button(AppState* state)
{
    MSG msg;
    g_ui_util_last_button = 0;
    if (PeekMessage(&msg, main_window(state), WM_LBUTTONDOWN, WM_MBUTTONDBLCLK, PM_NOREMOVE)) {
        switch (msg.message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            g_ui_util_last_button = 1;
            break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            g_ui_util_last_button = 2;
            break;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            g_ui_util_last_button = 3;
            break;
        }
    }
    return g_ui_util_last_button;
}

int ui_last_button()
{
    return g_ui_util_last_button;
}

void ui_pump_messages(AppState* state)
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));  // leave it for the main loop
            break;
        }
        ui_message_pump_step(state, &msg);
    }
}

void ui_flush_messages()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
    }
}

void ui_wait_ms(long milliseconds)
{
    Sleep(DWORD(milliseconds < 0 ? 0 : milliseconds));
}

void ui_get_mouse_pos(AppState* state, const char* prompt)
{
    if (prompt && *prompt)
        ui_status_message(state, prompt);
    ui_flush_messages();
    while (!GetInputState() && !ui_input_waiting(state))
        if (!WaitMessage())
            break;  // nothing can arrive any more (headless run)
    POINT p;
    GetCursorPos(&p);
    ui_classify_waiting_button(state);
    if (HWND hwnd = main_window(state))
        ScreenToClient(hwnd, &p);
    std::int32_t x = 0, y = 0;
    view_screen_to_world(state, p.x, p.y, &x, &y);
    snap_point(state, &x, &y);
    if (state && state->session) {
        state->session->cursor_x = x;
        state->session->cursor_y = y;
    }
    ui_wait_ms(500);
}

// ---- main window geometry, paint, focus ----------------------------------------------

namespace {

RECT client_rect(AppState* state)
{
    RECT r{};
    HWND hwnd = main_window(state);
    if (hwnd)
        GetClientRect(hwnd, &r);
    return r;
}

}  // namespace

int ui_client_width(AppState* state)
{
    RECT r = client_rect(state);
    return r.right - r.left;
}

int ui_client_height(AppState* state)
{
    RECT r = client_rect(state);
    return r.bottom - r.top;
}

void ui_cursor_to_client(AppState* state, int x, int y)
{
    HWND hwnd = main_window(state);
    if (!hwnd)
        return;
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    SetCursorPos(p.x, p.y);
}



void ui_redraw_view(AppState* state)
{
    if (!state || !state->settings)
        return;
    if (state->settings->graphics_off && is_macro_running(state))
        return;
    view_recompute_area(state);
    state->settings->full_redraw = 1;
    if (HWND hwnd = main_window(state)) {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
    }
}

void ui_focus_main(AppState* state)
{
    if (HWND hwnd = main_window(state))
        SetFocus(hwnd);
}

void ui_set_tool_code(AppState* state, int code)
{
    if (state && state->window)
        state->window->tool_code = code < 0 ? 0 : code;
}

int ui_tool_code(AppState* state) { return state && state->window ? state->window->tool_code : 0; }

int ui_notify_code(WPARAM wp)
{
    return int(HIWORD(wp));
}

AppState* app_state_of_window(HWND hwnd)
{
    HWND top = hwnd;
    while (top) {
        HWND parent = GetParent(top);
        if (!parent)
            break;
        top = parent;
    }
    return top ? reinterpret_cast<AppState*>(GetWindowLongPtr(top, 0)) : nullptr;
}

void ui_edit_select(HWND dialog, int control, int start, int end)
{
    SendDlgItemMessage(dialog, control, EM_SETSEL, WPARAM(start), LPARAM(end));
}

void ui_enable_window(HWND hwnd, int flag)
{
    EnableWindow(hwnd, flag ? TRUE : FALSE);
}

void ui_end_dialog_cancel(HWND dialog)
{
    EndDialog(dialog, -2);
}

LRESULT device_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        // lParam is the device library the dialog shows.
        SetWindowLongPtr(dialog, GWLP_USERDATA, lp);
        auto* devices = reinterpret_cast<ListHead*>(lp);
        device_dialog_limit_fields(dialog);
        device_dialog_fill_list(dialog, devices);
        device_dialog_show_device(dialog, devices);
        ui_window_center(dialog);
        return TRUE;
    }
    if (msg == WM_COMMAND)
        return device_dialog_command(dialog, int(LOWORD(wp)), lp, int(HIWORD(wp)));
    return FALSE;
}


// ---- help -------------------------------------------------------------------------

void help_context(AppState* state, int help_id)
{
    WinHelp(main_window(state), path_help_file(), HELP_CONTEXT, UINT_PTR(help_id));
}

void help_contents(AppState* state)
{
    WinHelp(main_window(state), path_help_file(), HELP_CONTENTS, 0);
}

void help_search(AppState* state)
{
    WinHelp(main_window(state), path_help_file(), HELP_PARTIALKEY, UINT_PTR(""));
}

void help_quit(AppState* state)
{
    WinHelp(main_window(state), path_help_file(), HELP_QUIT, 0);
}

int help_html(AppState* state, const char* file, const char* topic)
{
    if (g_html_help_failed)
        return 0;
    if (!HtmlHelp(main_window(state), file, HH_DISPLAY_TOPIC, UINT_PTR(topic))) {
        g_html_help_failed = 1;
        return 0;
    }
    return 1;
}

void ui_set_help_context(AppState* state, int id)
{
    if (state && state->window)
        state->window->help_context = id < 0 ? 0 : id;
}

int ui_help_context(AppState* state)
{
    return state && state->window ? state->window->help_context : 0;
}

// ---- settings file and system ----------------------------------------------------------

int ini_read(const char* section, const char* key, const char* def, char* buffer, int size)
{
    const char* path = path_settings_file();
    if (!path || !*path) {
        // No file is read, but the caller still gets the default rather than
        // whatever its buffer held.
        if (buffer && size > 0)
            str_copy_n(buffer, def ? def : "", size);
        return 0;
    }
    return int(GetPrivateProfileString(section, key, def, buffer, DWORD(size), path));
}

int ini_write(const char* section, const char* key, const char* value)
{
    const char* path = path_settings_file();
    if (!path || !*path)
        return 0;
    return WritePrivateProfileString(section, key, value, path) ? 1 : 0;
}

// The system's own program directories stand where the platform keeps its
// Windows and system directories.
char* sys_windows_dir(char* buffer, int size)
{
    return str_copy_n(buffer, "/usr/bin/", size);
}

char* sys_system_dir(char* buffer, int size)
{
    return str_copy_n(buffer, "/bin/", size);
}

void sys_os_version(int* major, int* minor)
{
    struct utsname info;
    int ma = 0, mi = 0;
    if (uname(&info) == 0)
        std::sscanf(info.release, "%d.%d", &ma, &mi);
    if (major)
        *major = ma;
    if (minor)
        *minor = mi;
}

int sys_is_nt()
{
    return 1;  // not the 16-bit family
}

unsigned sys_temp_file(const char* prefix, char* out)
{
    char dir[kPathSize];
    path_temp_dir(dir);
    return GetTempFileName(dir, prefix, 0, out);
}

int sys_check_coprocessor()
{
    // The floating-point query always finds the unit present here.
    constexpr unsigned kFpuPresent = 0x400;
    unsigned status = kFpuPresent;
    if (status & kFpuPresent)
        return 1;
    MessageBox(nullptr,
               "This software product requires a MATH COPROCESSOR.\nA 486 DX33 or better is recomended.",
               "System Error", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    return 0;
}


void ui_report_write_error(AppState* state, const char* caption)
{
    int err = errno;
    if (!err)
        return;
    char text[512];
    str_format(text, sizeof text, "Error writing file (%d) : %s", err, std::strerror(err));
    ui_message_box_auto(state, text, caption);
    app_note_error();  // a batch run that could not write has failed
}

int ui_run_text_editor(const char* file_name)
{
    // The editor runs as a program with its own argument vector: the editor
    // command's words, then the file name as one argument. No shell sees it.
    char name[263];
    str_copy_n(name, file_name, sizeof name);
    if (!std::strchr(name, '.'))
        str_append_n(name, ".", sizeof name);
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    const char* editor = pref_editor();
    if (!editor[std::strspn(editor, " \t")])
        editor = "xdg-open";
    for (const char* c = editor; *c; ++c) {
        if (*c == '"') {
            quoted = !quoted;
        } else if ((*c == ' ' || *c == '\t') && !quoted) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word.push_back(*c);
        }
    }
    if (!word.empty())
        words.push_back(word);
    if (words.empty())  // only quotes
        words.push_back("xdg-open");
    words.push_back(name);
    ProcessOptions options;
    options.wait = false;
    if (!run_process(words, options).started) {
        char text[kPathSize + 64];
        str_format(text, sizeof text, "Error executing editor %s", editor);
        MessageBox(nullptr, text, "Editor!", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
        return 0;
    }
    return 1;
}

// ---- multi-selection file lists -------------------------------------------------------

int file_list_count(const char* list)
{
    if (!list)
        return 0;
    int n = 0;
    for (const char* p = list; *p; p += std::strlen(p) + 1)
        ++n;
    return n >= 2 ? n - 1 : n;
}

int file_list_path(const char* list, int index, char* out, int size)
{
    if (!out || size <= 0)
        return 0;
    out[0] = '\0';
    if (!list || str_length(list) >= size)
        return 0;
    str_copy_n(out, list, size);
    const char* first_file = list + std::strlen(list) + 1;
    if (!*first_file)
        return 1;  // a single text: the full path itself
    const char* p = first_file;
    for (int i = 0; i < index && *p; ++i)
        p += std::strlen(p) + 1;
    // The whole result must fit: directory, separator and name.
    int need = str_length(out) + 1 + str_length(p);
    if (need >= size) {
        out[0] = '\0';
        return 0;
    }
    path_add_slash(out);
    str_append_n(out, p, size);
    return 1;
}

// ---- progress percentage ------------------------------------------------------------

int ui_progress_begin(int start_percent, const char* title)
{
    g_last_percent = start_percent;
    return ui_progress(title, 0);
}

int ui_progress_step(long part, long whole, int step)
{
    if (whole == 0)
        return 0;
    double percent = 100.0 * double(part) / double(whole);
    if (!(percent >= g_last_percent + step) && !(percent >= 100.0))
        return 0;
    g_last_percent = int(percent);
    if (!ui_progress(nullptr, g_last_percent)) {
        ui_progress_close();
        return 1;
    }
    return 0;
}
