// The script's actions on a dialog, each done as a person would do it, so
// the dialog procedure sees the platform's notifications in their order.
#include <algorithm>
#include <utility>

#include "ctl_internal.h"
#include "drv_internal.h"
#include "plat/timer.h"

namespace plat {

namespace ui {

// Builds scripted steps as plain UiAction records and later plays them on a live dialog. The
// builders only fill in fields and touch no window; value and value2 change meaning with the kind,
// so a builder and its branch in run_action must agree. run_action takes one record at a time:
// kinds that need no control come first, then the control is looked up and a helper acts on it
// according to its window class. Those helpers work on the control at once, while key and mouse
// input goes through the queue and is handled later.
UiAction type(int id, std::string text)
{
    UiAction a;
    a.kind = UiAction::Kind::Type;
    a.id = id;
    a.text = std::move(text);
    return a;
}

UiAction check(int id, bool on)
{
    UiAction a;
    a.kind = UiAction::Kind::Check;
    a.id = id;
    a.value = on ? BST_CHECKED : BST_UNCHECKED;
    return a;
}

UiAction select(int id, int index)
{
    UiAction a;
    a.kind = UiAction::Kind::Select;
    a.id = id;
    a.value = index;
    return a;
}

UiAction select_text(int id, std::string text)
{
    UiAction a;
    a.kind = UiAction::Kind::SelectText;
    a.id = id;
    a.text = std::move(text);
    return a;
}

UiAction select_many(int id, std::vector<int> indices)
{
    UiAction a;
    a.kind = UiAction::Kind::SelectMany;
    a.id = id;
    a.indices = std::move(indices);
    return a;
}

UiAction click(int id)
{
    UiAction a;
    a.kind = UiAction::Kind::Click;
    a.id = id;
    return a;
}

UiAction double_click(int id)
{
    UiAction a;
    a.kind = UiAction::Kind::DoubleClick;
    a.id = id;
    return a;
}

UiAction key(int vk, int modifiers)
{
    UiAction a;
    a.kind = UiAction::Kind::Key;
    a.value = vk;
    a.value2 = modifiers;
    return a;
}

UiAction mouse(int id, UINT msg, int x, int y, int modifiers)
{
    UiAction a;
    a.kind = UiAction::Kind::Mouse;
    a.id = id;
    a.value = int(msg);
    a.value2 = modifiers;
    a.at = POINT{x, y};
    return a;
}

UiAction advance(int ms)
{
    UiAction a;
    a.kind = UiAction::Kind::Advance;
    a.value = ms;
    return a;
}

UiAction wait(int polls)
{
    UiAction a;
    a.kind = UiAction::Kind::Wait;
    a.value = polls;
    return a;
}

UiAction scroll(int id, int code, int pos)
{
    UiAction a;
    a.kind = UiAction::Kind::Scroll;
    a.id = id;
    a.value = code;
    a.value2 = pos;
    return a;
}

UiAction scroll_own(int bar, int code, int pos)
{
    UiAction a;
    a.kind = UiAction::Kind::Scroll;
    // Id 0 marks the dialog's own bar, and text carries which one. A plain scroll() with id 0
    // leaves text empty, which run_action takes as vertical.
    a.id = 0;
    a.text = bar == SB_HORZ ? "horizontal" : "vertical";
    a.value = code;
    a.value2 = pos;
    return a;
}

UiAction column_click(int id, int column)
{
    UiAction a;
    a.kind = UiAction::Kind::ColumnClick;
    a.id = id;
    a.value = column;
    return a;
}

UiAction call(std::function<void(HWND)> fn)
{
    UiAction a;
    a.kind = UiAction::Kind::Call;
    a.fn = std::move(fn);
    return a;
}

}  // namespace ui

}  // namespace plat

namespace plat::detail {

namespace {

// The result of win() is dereferenced unchecked, so ctl must be a live window; run_action turns
// away a null handle before any helper runs.
bool is(HWND ctl, const char* cls) { return same_name(win(ctl)->class_name, cls); }

// Returns the index of the item whose whole text matches, or -1. Whatever is neither a list box
// nor a combo box is asked as a list view, where column 0 is compared exactly, case included.
int find_text(HWND ctl, const std::string& text)
{
    if (is(ctl, WC_LISTBOX))
        return int(SendMessage(ctl, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text.c_str())));
    if (is(ctl, WC_COMBOBOX))
        return int(SendMessage(ctl, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text.c_str())));
    int rows = int(SendMessage(ctl, LVM_GETITEMCOUNT, 0, 0));
    for (int r = 0; r < rows; ++r) {
        char buf[1024];
        LVITEM it;
        it.iSubItem = 0;
        it.pszText = buf;
        it.cchTextMax = int(sizeof buf);
        SendMessage(ctl, LVM_GETITEMTEXT, WPARAM(r), LPARAM(&it));
        if (text == buf)
            return r;
    }
    return -1;
}

bool select_index(HWND ctl, int index)
{
    if (is(ctl, WC_LISTBOX))
        return listbox_user_click(ctl, index, false);
    if (is(ctl, WC_COMBOBOX))
        return combo_user_select(ctl, index);
    if (is(ctl, WC_LISTVIEW))
        return listview_user_click(ctl, index);
    return false;
}

bool type_text(HWND dlg, HWND ctl, const std::string& text)
{
    if (!IsWindowVisible(ctl) || !IsWindowEnabled(ctl))
        return false;
    // Selecting the old text makes the first typed character replace it instead of adding to it.
    SendMessage(dlg, WM_NEXTDLGCTL, WPARAM(ctl), TRUE);  // focus, all text selected
    // With nothing to type, a backspace deletes the selection, so an empty string clears the
    // field.
    if (text.empty())
        SendMessage(ctl, WM_CHAR, '\b', 1);
    for (char c : text) {
        // The dialog may react to a character by closing, which destroys the control. Characters
        // left over then make the action fail; closing on the last one still counts as done.
        if (!IsWindow(ctl))
            return false;
        // Without the unsigned cast, a byte such as 0xE9 would be negative where char is signed
        // and widen to a huge WPARAM.
        SendMessage(ctl, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1);
    }
    return true;
}

bool select_many(HWND ctl, const std::vector<int>& indices)
{
    if (!is(ctl, WC_LISTBOX))
        return false;
    int n = int(SendMessage(ctl, LB_GETCOUNT, 0, 0));
    for (int k = 0; k < n; ++k) {
        bool want = std::find(indices.begin(), indices.end(), k) != indices.end();
        bool have = SendMessage(ctl, LB_GETSEL, WPARAM(k), 0) > 0;
        // Clicks just the items whose state differs. With 1 and 3 selected and {1, 4} wanted, 3
        // and 4 are clicked and 1 is left alone. Indices outside the list are never reached and
        // raise no failure.
        if (want != have && !listbox_user_click(ctl, k, true))
            return false;
    }
    return true;
}

bool double_click(HWND ctl)
{
    if (is(ctl, WC_LISTBOX))
        return listbox_user_double_click(ctl);
    if (is(ctl, WC_LISTVIEW))
        return listview_user_activate(ctl);
    if (!IsWindowVisible(ctl) || !IsWindowEnabled(ctl))
        return false;
    SendMessage(ctl, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    return true;
}

bool click(HWND ctl)
{
    if (is(ctl, WC_BUTTON))
        return button_user_click(ctl);
    if (!IsWindowVisible(ctl) || !IsWindowEnabled(ctl))
        return false;
    SendMessage(ctl, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    // The handler of the button press may destroy the control, so the release goes only to a
    // window that still exists.
    if (IsWindow(ctl))
        SendMessage(ctl, WM_LBUTTONUP, 0, 0);
    return true;
}

// Modifier keys go down before the input and up after it, all through the
// queue, so the key state is right when each message is handled; the state
// is set at once too, so that the mouse message carries MK_SHIFT/MK_CONTROL.
void modifiers_down(int modifiers)
{
    for (auto [bit, vk] : {std::pair{kShift, VK_SHIFT}, std::pair{kCtrl, VK_CONTROL}})
        if (modifiers & bit) {
            input_key(vk, true);
            set_key_down(vk, true);
        }
}

// Only queues the releases. Clearing the key state here at once would take the modifier away
// before the queued input ahead of it is handled.
void modifiers_up(int modifiers)
{
    for (auto [bit, vk] : {std::pair{kShift, VK_SHIFT}, std::pair{kCtrl, VK_CONTROL}})
        if (modifiers & bit)
            input_key(vk, false);
}

}  // namespace

// Returns false only after recording a failure. Callers pass their own copy of the action and have
// already moved on to the next step, so a nested message loop does not run the same step twice.
bool run_action(HWND dlg, const std::string& name, const UiAction& a)
{
    using K = UiAction::Kind;
    if (a.kind == K::Call) {
        a.fn(dlg);
        return true;
    }
    if (a.kind == K::Key) {
        modifiers_down(a.value2);
        input_key_press(a.value);
        modifiers_up(a.value2);
        return true;
    }
    if (a.kind == K::Advance) {
        // Negative times are raised to 0 first; converted to unsigned, -5 would become an enormous
        // jump.
        clock_advance(std::uint64_t(std::max(a.value, 0)));
        return true;
    }
    // The polls are counted in driver_modeless_step, which doesn't pass waits on. A wait in a
    // modal dialog's script arrives here and uses up one idle turn, whatever its count.
    if (a.kind == K::Wait)
        return true;
    if (a.kind == K::Mouse) {
        // Id 0 aims the mouse at the dialog itself.
        HWND target = a.id ? GetDlgItem(dlg, a.id) : dlg;
        if (!target) {
            driver_failure("dialog " + name + ", control " + std::to_string(a.id) + ": no such control");
            return false;
        }
        modifiers_down(a.value2);
        input_mouse(target, UINT(a.value), a.at.x, a.at.y);
        modifiers_up(a.value2);
        return true;
    }
    if (a.kind == K::Scroll && a.id == 0) {  // the dialog's own scroll bar
        UINT msg = a.text == "horizontal" ? WM_HSCROLL : WM_VSCROLL;
        // Code and position share one WPARAM, 16 bits each, so a position of 70000 would arrive as
        // 4464.
        SendMessage(dlg, msg, MAKEWPARAM(WORD(a.value), WORD(a.value2)), 0);
        // A finished scroll is followed by SB_ENDSCROLL. Thumb tracking is a drag still going on,
        // and SB_ENDSCROLL needs no second one. The handler may have closed the dialog, hence the
        // IsWindow check.
        if (a.value != SB_THUMBTRACK && a.value != SB_ENDSCROLL && IsWindow(dlg))
            SendMessage(dlg, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
        return true;
    }
    HWND ctl = GetDlgItem(dlg, a.id);
    // Built before the action runs: name refers to a string in the dialog's own state, which may
    // be gone once the action has closed the dialog.
    std::string where = "dialog " + name + ", control " + std::to_string(a.id);
    if (!ctl) {
        driver_failure(where + ": no such control");
        return false;
    }
    bool ok = false;
    switch (a.kind) {
    case K::Type:
        ok = type_text(dlg, ctl, a.text);
        break;
    case K::Check:
        // A button already in the wanted state gets no click, so the dialog sees no notification,
        // and the action succeeds even if the button is hidden or disabled. Otherwise it is
        // clicked once.
        ok = UINT(SendMessage(ctl, BM_GETCHECK, 0, 0)) == UINT(a.value) || click(ctl);
        break;
    case K::Select:
        ok = select_index(ctl, a.value);
        break;
    case K::SelectText: {
        int index = find_text(ctl, a.text);
        // Index 0 is a valid item; a negative one means the text was not found.
        ok = index >= 0 && select_index(ctl, index);
        break;
    }
    case K::SelectMany:
        ok = select_many(ctl, a.indices);
        break;
    case K::Click:
        ok = click(ctl);
        break;
    case K::DoubleClick:
        ok = double_click(ctl);
        break;
    case K::Scroll:
        ok = is(ctl, WC_SCROLLBAR) && scrollbar_user_scroll(ctl, a.value, a.value2);
        break;
    case K::ColumnClick:
        ok = is(ctl, WC_LISTVIEW) && listview_user_column_click(ctl, a.value);
        break;
    // Kinds without a case leave ok false and are reported below as failures.
    default:
        break;
    }
    if (!ok)
        driver_failure(where + ": the action cannot be done (hidden, disabled, wrong kind or no such item)");
    return ok;
}

}  // namespace plat::detail
