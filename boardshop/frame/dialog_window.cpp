// DialogWindow: the base class of the dialogs that are objects. The object
// is bound to its dialog's window on WM_INITDIALOG (kept in the window's
// user-data word) and the messages it cares about become calls of its
// operations; the rest of the operations are thin wrappers of the platform.
#include "frame/frame.h"
#include "frame/plat_all.h"

using namespace plat;

void* DialogWindow::operator new(std::size_t size)
{
    return mem_alloc_or_die(std::uint32_t(size));
}

void DialogWindow::operator delete(void* block, std::size_t size)
{
    mem_release(block, std::uint32_t(size));
}

DialogWindow::DialogWindow()
{
    dialog_window_construct(this);
}

void dialog_window_construct(DialogWindow* object)
{
    object->window = nullptr;
    object->owner = nullptr;
    object->instance = nullptr;
    object->template_name = nullptr;
}

void dialog_window_bind(DialogWindow* object, HWND owner, const char* template_name)
{
    object->owner = owner;
    object->instance = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtr(owner, GWLP_HINSTANCE)) : nullptr;
    object->template_name = template_name;
}

int mem_release(void* block, std::uint32_t size)
{
    mem_free(block, size);
    return 1;
}

// A derived class replaces this with its own, which destroys and frees an
// object of its own size. Returns the object, or null once it is freed.
DialogWindow* DialogWindow::dialog_window_delete(unsigned flags)
{
    if (!(flags & 1))
        return this;
    this->DialogWindow::~DialogWindow();  // this class only: a derived class deletes itself
    DialogWindow::operator delete(this, sizeof(DialogWindow));
    return nullptr;
}

void DialogWindow::unnamed() {}

LRESULT DialogWindow::on_init(HWND, WPARAM, LPARAM) { return 0; }
LRESULT DialogWindow::on_command(HWND, int, HWND, int) { return 0; }
LRESULT DialogWindow::on_notify(HWND, int, NMHDR*) { return 0; }
LRESULT DialogWindow::on_paint(HWND) { return 0; }
LRESULT DialogWindow::on_draw_item(HWND, DRAWITEMSTRUCT*) { return 0; }
LRESULT DialogWindow::on_hscroll(HWND, HWND, int, int) { return 0; }
LRESULT DialogWindow::on_vscroll(HWND, HWND, int, int) { return 0; }
LRESULT DialogWindow::on_destroy(HWND) { return 0; }

int DialogWindow::message_box(const char* text, const char* caption, unsigned type)
{
    return MessageBox(window, text, caption, type);
}

HWND DialogWindow::parent() { return GetParent(window); }
HWND DialogWindow::item(int id) { return GetDlgItem(window, id); }

int DialogWindow::move(int x, int y, int width, int height, int repaint)
{
    return MoveWindow(window, x, y, width, height, repaint);
}

int DialogWindow::window_rect(RECT* out) { return window_rect(*out); }
int DialogWindow::window_rect(RECT& out) { return GetWindowRect(window, &out); }
int DialogWindow::client_rect(RECT* out) { return client_rect(*out); }
int DialogWindow::client_rect(RECT& out) { return GetClientRect(window, &out); }
int DialogWindow::show(int command) { return ShowWindow(window, command); }

int DialogWindow::check_radio(int first, int last, int checked)
{
    return CheckRadioButton(window, first, last, checked);
}

int DialogWindow::check_button(int id, unsigned state) { return CheckDlgButton(window, id, state); }

unsigned DialogWindow::item_text(int id, char* buffer, int size)
{
    return GetDlgItemText(window, id, buffer, size);
}

unsigned DialogWindow::item_int(int id, int* ok, int is_signed)
{
    return GetDlgItemInt(window, id, ok, is_signed);
}

int DialogWindow::set_item_text(int id, const char* text) { return SetDlgItemText(window, id, text); }

int DialogWindow::set_item_int(int id, unsigned value, int is_signed)
{
    return SetDlgItemInt(window, id, value, is_signed);
}

LRESULT DialogWindow::send_item_message(int id, UINT message, WPARAM wp, LPARAM lp)
{
    return SendDlgItemMessage(window, id, message, wp, lp);
}

namespace {
LPARAM text_lp(const char* text)
{
    return reinterpret_cast<LPARAM>(text);
}
LPARAM low_high(int low, int high)
{
    return LPARAM(MAKELONG(WORD(low), WORD(high)));
}
}  // namespace

LRESULT DialogWindow::edit_limit(int id, int limit) { return send_item_message(id, EM_LIMITTEXT, WPARAM(limit), 0); }
LRESULT DialogWindow::edit_select(int id, int start, int end)
{
    return send_item_message(id, EM_SETSEL, 0, low_high(start, end));
}
LRESULT DialogWindow::list_count(int id) { return send_item_message(id, LB_GETCOUNT, 0, 0); }
LRESULT DialogWindow::list_reset(int id) { return send_item_message(id, LB_RESETCONTENT, 0, 0); }
LRESULT DialogWindow::list_add(int id, const char* text) { return send_item_message(id, LB_ADDSTRING, 0, text_lp(text)); }
LRESULT DialogWindow::list_current(int id) { return send_item_message(id, LB_GETCURSEL, 0, 0); }
LRESULT DialogWindow::list_set_current(int id, int index)
{
    return send_item_message(id, LB_SETCURSEL, WPARAM(index), 0);
}
LRESULT DialogWindow::list_select_string(int id, int start, const char* text)
{
    return send_item_message(id, LB_SELECTSTRING, WPARAM(start), text_lp(text));
}
LRESULT DialogWindow::list_find_string(int id, int start, const char* text)
{
    return send_item_message(id, LB_FINDSTRING, WPARAM(start), text_lp(text));
}
LRESULT DialogWindow::list_delete(int id, int index) { return send_item_message(id, LB_DELETESTRING, WPARAM(index), 0); }
LRESULT DialogWindow::list_text_length(int id, int index)
{
    return send_item_message(id, LB_GETTEXTLEN, WPARAM(index), 0);
}
LRESULT DialogWindow::list_text(int id, int index, char* buffer)
{
    return send_item_message(id, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer));
}
LRESULT DialogWindow::list_selected_count(int id) { return send_item_message(id, LB_GETSELCOUNT, 0, 0); }
LRESULT DialogWindow::list_selected_items(int id, int maximum, int* indices)
{
    return send_item_message(id, LB_GETSELITEMS, WPARAM(maximum), reinterpret_cast<LPARAM>(indices));
}
LRESULT DialogWindow::combo_limit(int id, int limit) { return send_item_message(id, CB_LIMITTEXT, WPARAM(limit), 0); }
LRESULT DialogWindow::combo_select_edit(int id, int start, int end)
{
    return send_item_message(id, CB_SETEDITSEL, 0, low_high(start, end));
}
LRESULT DialogWindow::combo_count(int id) { return send_item_message(id, CB_GETCOUNT, 0, 0); }
LRESULT DialogWindow::combo_reset(int id) { return send_item_message(id, CB_RESETCONTENT, 0, 0); }
LRESULT DialogWindow::combo_add(int id, const char* text) { return send_item_message(id, CB_ADDSTRING, 0, text_lp(text)); }
LRESULT DialogWindow::combo_current(int id) { return send_item_message(id, CB_GETCURSEL, 0, 0); }
LRESULT DialogWindow::combo_set_current(int id, int index)
{
    return send_item_message(id, CB_SETCURSEL, WPARAM(index), 0);
}
LRESULT DialogWindow::combo_select_string(int id, int start, const char* text)
{
    return send_item_message(id, CB_SELECTSTRING, WPARAM(start), text_lp(text));
}
LRESULT DialogWindow::combo_find_string(int id, int start, const char* text)
{
    return send_item_message(id, CB_FINDSTRING, WPARAM(start), text_lp(text));
}
LRESULT DialogWindow::combo_delete(int id, int index)
{
    return send_item_message(id, CB_DELETESTRING, WPARAM(index), 0);
}
LRESULT DialogWindow::combo_text(int id, int index, char* buffer)
{
    return send_item_message(id, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer));
}

HWND DialogWindow::focus() { return SetFocus(window); }
HDC DialogWindow::begin_paint(PAINTSTRUCT* paint) { return BeginPaint(window, paint); }
int DialogWindow::end_paint(PAINTSTRUCT* paint) { return EndPaint(window, paint); }
HDC DialogWindow::get_dc() { return GetDC(window); }
int DialogWindow::release_dc(HDC dc) { return ReleaseDC(window, dc); }
int DialogWindow::screen_to_client(POINT* point) { return screen_to_client(*point); }
int DialogWindow::screen_to_client(POINT& point) { return ScreenToClient(window, &point); }

HWND DialogWindow::focus_first()
{
    HWND first = GetNextDlgTabItem(window, nullptr, FALSE);
    return first ? SetFocus(first) : nullptr;
}

HWND DialogWindow::enable_item(int id, int enable)
{
    HWND h = item(id);
    if (h)
        EnableWindow(h, enable);
    return h;
}

HWND DialogWindow::show_item(int id, int command)
{
    HWND h = item(id);
    if (h)
        ShowWindow(h, command);
    return h;
}

int DialogWindow::rect_screen_to_client(RECT* rect) { return rect_screen_to_client(*rect); }

int DialogWindow::rect_screen_to_client(RECT& rect)
{
    POINT a{rect.left, rect.top}, b{rect.right, rect.bottom};
    int ok_a = screen_to_client(a);
    int ok_b = screen_to_client(b);
    rect = RECT{a.x, a.y, b.x, b.y};
    return ok_a && ok_b ? 1 : 0;
}

HWND DialogWindow::item_window_rect(int id, RECT* out) { return item_window_rect(id, *out); }

HWND DialogWindow::item_window_rect(int id, RECT& out)
{
    HWND h = item(id);
    if (h)
        GetWindowRect(h, &out);
    return h;
}

HWND DialogWindow::item_client_rect(int id, RECT* out) { return item_client_rect(id, *out); }

HWND DialogWindow::item_client_rect(int id, RECT& out)
{
    HWND h = item(id);
    if (h)
        GetClientRect(h, &out);
    return h;
}

int DialogWindow::item_rect_in_client(int id, RECT* out) { return item_rect_in_client(id, *out); }

int DialogWindow::item_rect_in_client(int id, RECT& out)
{
    if (!item_window_rect(id, out))
        return 0;
    return rect_screen_to_client(out);
}

void DialogWindow::rect_to_xywh(const RECT* rect, int* x, int* y, int* width, int* height)
{
    *x = rect->left;
    *y = rect->top;
    *width = rect->right - rect->left;
    *height = rect->bottom - rect->top;
}

int DialogWindow::center_on_screen() { return ui_window_center(window); }

LRESULT DialogWindow::run_modal()
{
    return ui_dialog_modal_param(instance, template_name, owner, dialog_window_proc, reinterpret_cast<LPARAM>(this));
}

HWND DialogWindow::create_modeless()
{
    window = CreateDialogParam(instance, template_name, owner, dialog_window_proc, reinterpret_cast<LPARAM>(this));
    return window;
}

int DialogWindow::destroy_window() { return DestroyWindow(window); }

LRESULT dialog_window_proc(HWND window, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_INITDIALOG)
        SetWindowLongPtr(window, GWLP_USERDATA, lp);
    auto* object = reinterpret_cast<DialogWindow*>(GetWindowLongPtr(window, GWLP_USERDATA));
    if (!object)
        return 0;
    switch (message) {
    case WM_INITDIALOG:
        object->window = window;
        return object->on_init(window, wp, lp);
    case WM_COMMAND:
        object->on_command(window, LOWORD(wp), reinterpret_cast<HWND>(lp), HIWORD(wp));
        return 0;
    case WM_HSCROLL:
        object->on_hscroll(window, reinterpret_cast<HWND>(lp), LOWORD(wp), std::int16_t(HIWORD(wp)));
        return 0;
    case WM_VSCROLL:
        object->on_vscroll(window, reinterpret_cast<HWND>(lp), LOWORD(wp), std::int16_t(HIWORD(wp)));
        return 0;
    case WM_NOTIFY:
        return object->on_notify(window, int(wp), reinterpret_cast<NMHDR*>(lp));
    case WM_PAINT:
        object->on_paint(window);
        return 0;
    case WM_DRAWITEM:
        object->on_draw_item(window, reinterpret_cast<DRAWITEMSTRUCT*>(lp));
        return 0;
    case WM_DESTROY:
        object->on_destroy(window);
        return 0;
    default:
        return 0;
    }
}
