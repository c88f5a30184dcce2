// The GenCAD device pins dialog's working copy and the handlers of its list,
// name field and "Add" and "Delete" buttons, with the small "New GenCAD
// Device Pin" dialog that "Add" opens.
#include <cstdio>
#include <cstring>

#include "cadx/cadx.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// The buttons have ids of their own, which leaves IDOK free to stand for the Enter key in the
// dialog procedure below.
constexpr int kGcpOk = 1998;
constexpr int kGcpCancel = 1999;
constexpr UINT kGcpKillFocus = 512;   // EN_KILLFOCUS
constexpr UINT kGcpSelChange = 1;     // LBN_SELCHANGE
// the new pin's fields hold 24 characters as typed and keep 23
constexpr int kGcpFieldChars = 23;

// Gives null until the dialog's user data has been set, so callers test the result before using
// it.
DevPinWork* gcp_work_of(HWND dialog) { return reinterpret_cast<DevPinWork*>(GetWindowLongPtr(dialog, GWLP_USERDATA)); }

// The buffer must hold kGcpFieldChars + 1 bytes: GetDlgItemText counts the terminator in its limit
// and cuts longer text.
void gcp_field(HWND dialog, int id, char* out)
{
    GetDlgItemText(dialog, id, out, kGcpFieldChars + 1);
    str_trim(out);
}

// Case matters here, so "a1" and "A1" are two pins. Pins without a name are skipped.
DevicePin* gcp_find_exact(ListHead* pins, const char* name)
{
    for (auto* p = static_cast<DevicePin*>(pins->first); p; p = p->next)
        if (p->name && std::strcmp(p->name, name) == 0)
            return p;
    return nullptr;
}

// The new pin from the dialog's fields: 1 when it was appended and made
// current, 0 (after a box) when the name is empty or taken.
int gcp_add(HWND dialog, DevPinWork* work)
{
    char name[kGcpFieldChars + 1], description[kGcpFieldChars + 1], function[kGcpFieldChars + 1];
    gcp_field(dialog, kDevPinDlgName, name);
    gcp_field(dialog, kDevPinDlgDescription, description);
    gcp_field(dialog, kDevPinDlgFunction, function);
    if (!*name) {
        MessageBox(dialog, "Pin Name Required!", "Error", MB_OK | MB_ICONSTOP);
        return 0;
    }
    if (gcp_find_exact(&work->pins, name)) {
        // The fixed words take 26 characters, so the longest name of 23 and the terminator need 50
        // of the 63 bytes.
        char text[kGcpFieldChars + 40];
        std::snprintf(text, sizeof text, "Pin Name %s Already defined.", name);
        MessageBox(dialog, text, "Error", MB_OK | MB_ICONSTOP);
        return 0;
    }
    DevicePin* pin = dev_pin_add(&work->pins, name);
    if (!pin)
        return 0;
    // An empty field is handed on as null, for no text, and not as an empty string.
    dev_pin_set_description(pin, *description ? description : nullptr);
    dev_pin_set_function(pin, *function ? function : nullptr);
    // devpin_add_click reads the new pin back through this pointer after the dialog has closed.
    work->current = pin;
    return 1;
}

LRESULT gcp_add_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        // The work pointer arrives as the parameter of DialogBoxParam and has to be stored before
        // the OK button can use it.
        SetWindowLongPtr(dialog, GWLP_USERDATA, lp);
        for (int id : {kDevPinDlgName, kDevPinDlgDescription, kDevPinDlgFunction})
            SendDlgItemMessage(dialog, id, EM_LIMITTEXT, kDevPinTextLimit, 0);
        ui_window_center(dialog);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wp)) {
    case kGcpOk:
        // A refused pin leaves the dialog open with its fields as typed, so the user can correct
        // them.
        if (DevPinWork* work = gcp_work_of(dialog); work && gcp_add(dialog, work))
            EndDialog(dialog, 1);
        return TRUE;
    // Enter moves on to the next field and does not close the dialog.
    case IDOK:
        ui_dlg_next_ctl(dialog);
        return TRUE;
    case IDCANCEL:
    case kGcpCancel:
        ui_dlg_close(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

// Works on a copy, so edits do not reach the caller's list. The block is zeroed before the copy,
// which lets a copy that failed half way be released by dev_pin_work_free. Null means no list or
// no memory, and an empty list gives a work with no current pin.
DevPinWork* devpin_work_new(ListHead* pins)
{
    if (!pins)
        return nullptr;
    auto* work = static_cast<DevPinWork*>(mem_alloc(sizeof(DevPinWork)));
    if (!work)
        return nullptr;
    std::memset(static_cast<void*>(work), 0, sizeof *work);
    if (!dev_pins_copy(&work->pins, pins)) {
        dev_pin_work_free(work);
        return nullptr;
    }
    work->current = static_cast<DevicePin*>(work->pins.first);
    return work;
}

// DialogBoxParam gives 0 or -1 when the dialog cannot be opened, so just the 1 set by an accepted
// pin counts as added.
int devpin_add_dialog(HWND parent, DevPinWork* work)
{
    return DialogBoxParam(nullptr, "AddDevPinDlg", parent, gcp_add_proc, reinterpret_cast<LPARAM>(work)) == 1 ? 1
                                                                                                              : 0;
}

int devpin_add_click(HWND dialog)
{
    DevPinWork* work = gcp_work_of(dialog);
    // The order matters: the edits to the present pin must be valid before the new dialog opens,
    // since adding a pin moves the current pointer away from it.
    if (work && devpin_validate(dialog, work) && devpin_add_dialog(dialog, work) == 1) {
        SendDlgItemMessage(dialog, kDevPinDlgList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(work->current->name));
        dev_pins_show(dialog, work);
        dev_pins_enable(dialog, work);
    }
    return 1;
}

int devpin_delete_click(HWND dialog)
{
    DevPinWork* work = gcp_work_of(dialog);
    if (!work || !work->current)
        return 1;
    // The line comes from the list box and the pin from the work, so the selected line and
    // work->current must stand for the same pin when this runs.
    const LRESULT line = SendDlgItemMessage(dialog, kDevPinDlgList, LB_GETCURSEL, 0, 0);
    SendDlgItemMessage(dialog, kDevPinDlgList, LB_DELETESTRING, WPARAM(line), 0);
    DevicePin* next = dev_pin_remove(&work->pins, work->current);
    // Deleting the last of pins A, B and C goes back to A. Deleting the sole pin leaves current
    // null.
    work->current = next ? next : static_cast<DevicePin*>(work->pins.first);
    dev_pins_show(dialog, work);
    dev_pins_enable(dialog, work);
    return 1;
}

int devpin_name_killfocus(HWND dialog, int code)
{
    // Returns 0 for notifications it does not handle and 1 for the one it does, whether or not the
    // name was valid.
    if (UINT(code) != kGcpKillFocus)
        return 0;
    DevPinWork* work = gcp_work_of(dialog);
    if (work && devpin_validate(dialog, work))
        dev_pins_show(dialog, work);
    return 1;
}

int devpin_list_select(HWND dialog, int control, int code)
{
    if (UINT(code) != kGcpSelChange)
        return 0;
    DevPinWork* work = gcp_work_of(dialog);
    if (!work)
        return 1;
    // The pin being left is validated first, because its fields are replaced when the newly chosen
    // pin is shown.
    if (devpin_validate(dialog, work)) {
        const LRESULT line = SendDlgItemMessage(dialog, control, LB_GETCURSEL, 0, 0);
        char name[kDevPinTextLimit + 8] = "";
        const LRESULT length = line >= 0 ? SendDlgItemMessage(dialog, control, LB_GETTEXTLEN, WPARAM(line), 0) : -1;
        // LB_GETTEXT takes no buffer size, so the length is checked beforehand. It leaves out the
        // terminator, hence the strict comparison, and an error result of -1 fails the test too.
        if (length >= 0 && length < LRESULT(sizeof name)) {
            SendDlgItemMessage(dialog, control, LB_GETTEXT, WPARAM(line), reinterpret_cast<LPARAM>(name));
            // The pin is looked up by the line's text, so the list box may order its lines
            // differently from the pin list.
            if (DevicePin* pin = gcp_find_exact(&work->pins, name))
                work->current = pin;
        }
        dev_pins_show(dialog, work);
    } else {
        // The list box has already moved its selection when this notification comes, so it is set
        // back to the pin whose fields were refused.
        SendDlgItemMessage(dialog, control, LB_SELECTSTRING, WPARAM(-1),
                           reinterpret_cast<LPARAM>(work->current && work->current->name ? work->current->name : ""));
        SetFocus(GetDlgItem(dialog, kDevPinDlgName));
    }
    return 1;
}
