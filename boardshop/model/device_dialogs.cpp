// The device library command: "DeviceDlg" and "DevPinsDlg" edit a working
// copy of the design's devices (DeviceRec, DevicePin); OK turns the
// differences into device macro commands, so the edit records and replays.
#include <cstdio>
#include <cstring>

#include "cadx/cadx.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// Runs the device library dialog on a private copy of the design's devices and, after OK, posts
// the differences as macro commands. dev_library_edit makes the copy inside a DeviceEdit, which
// the dialog's hooks find again through g_dev_edit_active. Before a button or a new selection
// acts, the typed fields are stored in the selected device, and a refusal stops the action; Cancel
// skips this. The pin dialog works in a like way on a copy of one device's pins.
// dev_record_changes uses up the working copy while matching it against the library, so it must
// run last.
constexpr int kDevNameLimit = 80;
constexpr int kDevDescLimit = 132;
constexpr int kDevFieldLimit = 24;
constexpr int kDevFieldBuffer = kDevDescLimit + 2;

constexpr int kMcAddDevice = 10826;
constexpr int kMcDeleteDevice = 10827;
constexpr int kMcEditDevice = 10828;
// Ten consecutive ids are used, this one plus a field number 0 to 9, so the last is 10838 and the
// next command starts at 10839. The numbers must follow the order in dev_field_text.
constexpr int kMcChangeDeviceFirst = 10829;  // part name .. description, field order
constexpr int kMcAddDevicePin = 10839;
constexpr int kMcDeleteDevicePin = 10840;
constexpr int kMcEditDevicePin = 10841;
constexpr int kMcChangeDevicePinDesc = 10842;
constexpr int kMcChangeDevicePinFunc = 10843;
constexpr int kMcAddDeviceAttr = 10844;
constexpr int kMcDeleteDeviceAttr = 10845;
constexpr int kMcEditDeviceAttr = 10846;
constexpr int kMcChangeDeviceAttrValue = 10847;

// One run of the device dialog. The working copy comes first: the dialog
// keeps its address as the device library it shows.
struct DeviceEdit {
    ListHead copy;
    AppState* app;
    // A device in copy, not one of the design's library; it is moved on when that device is
    // removed.
    DeviceRec* selected;
    int counter;  // the number of the next "Device_%d"
};

// Set only while a device dialog runs; the DeviceEdit itself lives on the stack of
// dev_library_edit.
DeviceEdit* g_dev_edit_active;

const char* dev_or_empty(const char* text) { return text ? text : ""; }

// The run a dialog shows; null for any other library.
DeviceEdit* dev_edit_of(HWND dlg)
{
    auto* shown = reinterpret_cast<ListHead*>(GetWindowLongPtr(dlg, GWLP_USERDATA));
    // Comparing addresses keeps the hooks off a list that belongs to no run; they then fall back
    // or do nothing.
    return g_dev_edit_active && shown == &g_dev_edit_active->copy ? g_dev_edit_active : nullptr;
}

char** dev_dlg_slot(DeviceRec* d, int control)
{
    char** slots[] = {&d->name,    &d->part_name, &d->type,          &d->style,         &d->package,     &d->value,
                      &d->tolerance, &d->pos_tolerance, &d->neg_tolerance, &d->volts, &d->description};
    // controls 1003..1013; 1010 is the positive tolerance, 1011 the negative
    return slots[control - kDevDlgName];
}

void dev_dlg_field_get(HWND dlg, int id, char* out, int size)
{
    GetDlgItemText(dlg, id, out, size);
    str_trim(out);
}

void dev_dlg_show(HWND dlg, DeviceRec* d)
{
    for (int id = kDevDlgName; id <= kDevDlgDescription; ++id)
        SetDlgItemText(dlg, id, d ? dev_or_empty(*dev_dlg_slot(d, id)) : "");
}

int dev_dlg_line_of(HWND dlg, const char* name)
{
    // LB_FINDSTRINGEXACT compares whole lines without regard to case, and -1 starts at the top. No
    // match gives -1, which LB_SETCURSEL takes as clearing the selection.
    return int(SendDlgItemMessage(dlg, kDevDlgList, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(name)));
}

void dev_dlg_select_name(HWND dlg, const char* name)
{
    SendDlgItemMessage(dlg, kDevDlgList, LB_SETCURSEL, WPARAM(dev_dlg_line_of(dlg, dev_or_empty(name))), 0);
}

// Replaces the list line of the old name by the new one, selected.
void dev_dlg_rename_line(HWND dlg, const char* old_name, const char* new_name)
{
    int line = dev_dlg_line_of(dlg, old_name);
    if (line >= 0) {
        SendDlgItemMessage(dlg, kDevDlgList, LB_DELETESTRING, WPARAM(line), 0);
        SendDlgItemMessage(dlg, kDevDlgList, LB_INSERTSTRING, WPARAM(line), reinterpret_cast<LPARAM>(new_name));
    }
    dev_dlg_select_name(dlg, new_name);
}

// The recording and the device commands find a device by its name, so two
// devices must never share one: a name another device holds is refused as
// the pin dialog refuses pin names. OK sends the user back to the field
// (false: the action stops); Cancel drops the typed name.
bool dev_dlg_name_ok(HWND dlg, DeviceEdit* e, const char* name)
{
    DeviceRec* other = dev_find(&e->copy, name);
    if (!other || other == e->selected)
        return true;
    // The fixed words take 29 characters and a name at most 133, so 163 with the end mark fits
    // into 182.
    char text[kDevFieldBuffer + 48];
    std::snprintf(text, sizeof text, "Device Name %s Already defined.", name);
    if (MessageBox(dlg, text, "Error", MB_OKCANCEL | MB_ICONSTOP) == IDOK) {
        SetFocus(GetDlgItem(dlg, kDevDlgName));
        return false;
    }
    SetDlgItemText(dlg, kDevDlgName, dev_or_empty(e->selected->name));
    return true;
}

// The fields into the selected device; false when the action is to stop.
bool dev_dlg_take_edits(HWND dlg, DeviceEdit* e)
{
    DeviceRec* d = e->selected;
    if (!d)
        return true;
    char text[kDevFieldBuffer];
    dev_dlg_field_get(dlg, kDevDlgName, text, sizeof text);
    if (*text && std::strcmp(text, dev_or_empty(d->name)) != 0) {
        if (!dev_dlg_name_ok(dlg, e, text))
            return false;
        // Read again, because after Cancel the field holds the stored name; the comparison below
        // then finds nothing to change.
        dev_dlg_field_get(dlg, kDevDlgName, text, sizeof text);
        char old_name[kDevFieldBuffer];
        // The old name is copied out first, since dev_set_name replaces the stored string and the
        // list line is looked up by the old one.
        str_copy_n(old_name, dev_or_empty(d->name), sizeof old_name);
        if (*text && std::strcmp(text, old_name) != 0 && dev_set_name(d, text))
            dev_dlg_rename_line(dlg, old_name, d->name);
    }
    // The name is handled above, so the loop starts at the part name. Unchanged fields are left
    // alone, and a null field equals an empty one.
    for (int id = kDevDlgName + 1; id <= kDevDlgDescription; ++id) {
        dev_dlg_field_get(dlg, id, text, sizeof text);
        char** slot = dev_dlg_slot(d, id);
        if (std::strcmp(text, dev_or_empty(*slot)) == 0)
            continue;
        // the setters store an empty text as none
        switch (id) {
        case 1004: dev_set_part_name(d, text); break;
        case 1005: dev_set_type(d, text); break;
        case 1006: dev_set_style(d, text); break;
        case 1007: dev_set_package(d, text); break;
        case 1008: dev_set_value(d, text); break;
        case 1009: dev_set_tolerance(d, text); break;
        case 1010: dev_set_pos_tolerance(d, text); break;
        case 1011: dev_set_neg_tolerance(d, text); break;
        case 1012: dev_set_volts(d, text); break;
        default: dev_set_description(d, text); break;
        }
    }
    return true;
}

// A new "Device_%d": the counter climbs past names in use and is left one
// past the number used; it steps back when the device cannot be made.
DeviceRec* dev_edit_add_numbered(DeviceEdit* e)
{
    char name[32];
    for (;;) {
        // With Device_1 and Device_2 in use and the counter at 1, the loop tries 1 and 2, takes
        // Device_3 and leaves the counter at 4; if dev_add fails it goes back to 3.
        std::snprintf(name, sizeof name, "Device_%d", e->counter++);
        if (!dev_find(&e->copy, name))
            break;
    }
    DeviceRec* d = dev_add(&e->copy, name);
    if (!d)
        --e->counter;
    return d;
}

void dev_dlg_add(HWND dlg, DeviceEdit* e)
{
    DeviceRec* d = dev_edit_add_numbered(e);
    if (!d)
        return;
    SendDlgItemMessage(dlg, kDevDlgList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(d->name));
    e->selected = d;
    dev_dlg_select_name(dlg, d->name);
    dev_dlg_show(dlg, d);
}

void dev_dlg_delete(HWND dlg, DeviceEdit* e)
{
    int line = int(SendDlgItemMessage(dlg, kDevDlgList, LB_GETCURSEL, 0, 0));
    if (line < 0)
        return;
    char name[kDevFieldBuffer] = {};
    // A line too long for the buffer is left alone, because LB_GETTEXT takes no size and would
    // write past the end.
    if (SendDlgItemMessage(dlg, kDevDlgList, LB_GETTEXTLEN, WPARAM(line), 0) >= LRESULT(sizeof name))
        return;
    SendDlgItemMessage(dlg, kDevDlgList, LB_GETTEXT, WPARAM(line), reinterpret_cast<LPARAM>(name));
    SendDlgItemMessage(dlg, kDevDlgList, LB_DELETESTRING, WPARAM(line), 0);
    DeviceRec* gone = dev_find(&e->copy, name);
    DeviceRec* next = gone ? dev_remove(&e->copy, gone) : e->selected;
    // With no following device the first one is taken. An emptied list gets a fresh numbered
    // device below, so that there is again one to edit.
    e->selected = next ? next : static_cast<DeviceRec*>(e->copy.first);
    if (!e->selected) {
        dev_dlg_add(dlg, e);
        return;
    }
    dev_dlg_select_name(dlg, e->selected->name);
    dev_dlg_show(dlg, e->selected);
}

void dev_dlg_select_changed(HWND dlg, DeviceEdit* e)
{
    int line = int(SendDlgItemMessage(dlg, kDevDlgList, LB_GETCURSEL, 0, 0));
    char name[kDevFieldBuffer] = {};
    if (line < 0 || SendDlgItemMessage(dlg, kDevDlgList, LB_GETTEXTLEN, WPARAM(line), 0) >= LRESULT(sizeof name))
        return;
    SendDlgItemMessage(dlg, kDevDlgList, LB_GETTEXT, WPARAM(line), reinterpret_cast<LPARAM>(name));
    if (DeviceRec* d = dev_find(&e->copy, name))
        e->selected = d;
    dev_dlg_select_name(dlg, dev_name(e->selected));
    dev_dlg_show(dlg, e->selected);
}

// The name field lost the focus: an emptied name comes back; a changed one
// is stored and its list line renamed.
void dev_dlg_name_left(HWND dlg, DeviceEdit* e)
{
    DeviceRec* d = e->selected;
    if (!d)
        return;
    char text[kDevFieldBuffer];
    dev_dlg_field_get(dlg, kDevDlgName, text, sizeof text);
    if (!*text) {
        SetDlgItemText(dlg, kDevDlgName, dev_or_empty(d->name));
        return;
    }
    // a name another device holds stays in the field, unstored, until the
    // next action takes the edits and refuses it
    DeviceRec* other = dev_find(&e->copy, text);
    if (std::strcmp(text, dev_or_empty(d->name)) == 0 || (other && other != d))
        return;
    char old_name[kDevFieldBuffer];
    str_copy_n(old_name, dev_or_empty(d->name), sizeof old_name);
    if (std::strcmp(text, old_name) != 0 && dev_set_name(d, text))
        dev_dlg_rename_line(dlg, old_name, d->name);
}

// ---- recording ------------------------------------------------------------------------

void dev_post(AppState* app, int id, const char* text) { cmd_macro_post(app, id, 0, 0, 0, 0, 0, dev_or_empty(text)); }

// "Edit_Device@" once, before the first change of an old device.
struct DevEditMark {
    AppState* app;
    // Null for a device just added, which needs no edit command.
    const char* name;
    bool posted;
    // Called before each posted change; the first call posts the edit command that names the
    // device and later ones do nothing, so an unchanged device posts nothing at all.
    void touch()
    {
        if (name && !posted)
            dev_post(app, kMcEditDevice, name);
        posted = true;
    }
};

// Pins are matched by name. Each match is compared and taken out of new_pins, so what remains
// after the first loop is new. new_pins is changed by this and must not be null; old_pins may be
// null, as for an added device.
void dev_record_pins(DevEditMark* mark, ListHead* old_pins, ListHead* new_pins)
{
    AppState* app = mark->app;
    for (auto* o = old_pins ? static_cast<DevicePin*>(old_pins->first) : nullptr; o; o = o->next) {
        DevicePin* n = dev_pin_find(new_pins, o->name);
        if (!n) {
            mark->touch();
            dev_post(app, kMcDeleteDevicePin, o->name);
            continue;
        }
        bool edit_posted = false;
        if (dev_str_compare(o->description, n->description) != 0) {
            mark->touch();
            dev_post(app, kMcEditDevicePin, o->name);
            dev_post(app, kMcChangeDevicePinDesc, n->description);
            edit_posted = true;
        }
        if (dev_str_compare(o->function, n->function) != 0) {
            mark->touch();
            // One edit command serves both changes of a pin, so the second comparison posts it
            // only if the first did not.
            if (!edit_posted)
                dev_post(app, kMcEditDevicePin, o->name);
            dev_post(app, kMcChangeDevicePinFunc, n->function);
        }
        dev_pin_remove(new_pins, n);
    }
    for (auto* n = static_cast<DevicePin*>(new_pins->first); n; n = n->next) {
        mark->touch();
        dev_post(app, kMcAddDevicePin, n->name);
        dev_post(app, kMcChangeDevicePinDesc, n->description);
        dev_post(app, kMcChangeDevicePinFunc, n->function);
    }
}

void dev_post_attr_label(AppState* app, int id, AttrRec* a)
{
    char label[kAttPairText];
    // Category and key together identify an attribute, so they travel as one encoded text.
    att_pair_encode(att_category(a), att_key(a), label, sizeof label);
    dev_post(app, id, label);
}

void dev_record_attrs(DevEditMark* mark, ListHead* old_attrs, ListHead* new_attrs)
{
    AppState* app = mark->app;
    for (AttrRec* o = old_attrs ? att_first(old_attrs) : nullptr; o; o = att_next(o)) {
        // A changed category or key finds no match here, so it is recorded as a deletion plus an
        // addition; only a changed value is an edit.
        AttrRec* n = att_find(new_attrs, att_category(o), att_key(o));
        if (!n) {
            mark->touch();
            dev_post_attr_label(app, kMcDeleteDeviceAttr, o);
            continue;
        }
        if (dev_str_compare(att_value(o), att_value(n)) != 0) {
            mark->touch();
            dev_post_attr_label(app, kMcEditDeviceAttr, o);
            dev_post(app, kMcChangeDeviceAttrValue, att_value(n));
        }
        att_remove(new_attrs, n);
    }
    for (AttrRec* n = att_first(new_attrs); n; n = att_next(n)) {
        mark->touch();
        dev_post_attr_label(app, kMcAddDeviceAttr, n);
        dev_post(app, kMcChangeDeviceAttrValue, att_value(n));
    }
}

// Field f of the recorded order: part name, type, style, package, value,
// tolerance, negative and positive tolerance, volts, description.
const char* dev_field_text(DeviceRec* d, int field)
{
    // Negative tolerance comes before positive here, the reverse of the dialog controls 1010 and
    // 1011. The index is added to the first change id, so 6 posts 10835 with the negative
    // tolerance.
    switch (field) {
    case 0: return d->part_name;
    case 1: return d->type;
    case 2: return d->style;
    case 3: return d->package;
    case 4: return d->value;
    case 5: return d->tolerance;
    case 6: return d->neg_tolerance;
    case 7: return d->pos_tolerance;
    case 8: return d->volts;
    default: return d->description;
    }
}

// ---- the pin dialog ----------------------------------------------------------------------

DevPinWork* dev_pin_work_of(HWND dlg) { return reinterpret_cast<DevPinWork*>(GetWindowLongPtr(dlg, GWLP_USERDATA)); }

void dev_pins_fill_list(HWND dlg, DevPinWork* w)
{
    SendDlgItemMessage(dlg, kDevPinDlgList, LB_RESETCONTENT, 0, 0);
    for (auto* p = static_cast<DevicePin*>(w->pins.first); p; p = p->next)
        SendDlgItemMessage(dlg, kDevPinDlgList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(dev_or_empty(p->name)));
}

LRESULT dev_pins_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        // The working data arrive in lp and must be stored before any command is handled;
        // dev_pin_work_of reads them back from there.
        SetWindowLongPtr(dlg, GWLP_USERDATA, lp);
        auto* w = reinterpret_cast<DevPinWork*>(lp);
        for (int id : {kDevPinDlgName, kDevPinDlgDescription, kDevPinDlgFunction})
            SendDlgItemMessage(dlg, id, EM_LIMITTEXT, kDevPinTextLimit, 0);
        dev_pins_fill_list(dlg, w);
        dev_pins_show(dlg, w);
        dev_pins_enable(dlg, w);
        ui_window_center(dlg);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    DevPinWork* w = dev_pin_work_of(dlg);
    int id = LOWORD(wp);
    int code = HIWORD(wp);
    switch (id) {
    case kDevPinDlgList: return devpin_list_select(dlg, id, code);
    case kDevPinDlgName: return devpin_name_killfocus(dlg, code);
    case kDevPinDlgAdd: return devpin_add_click(dlg);
    case kDevPinDlgDelete: return devpin_delete_click(dlg);
    case kDevDlgOk:
        // Refused edits keep the dialog open. EndDialog with 1 is what dev_pins_dialog takes as
        // acceptance.
        if (w && dev_pins_take_edits(dlg, w))
            EndDialog(dlg, 1);
        return TRUE;
    // Enter arrives as IDOK and only moves to the next control; the OK button has its own id.
    case IDOK:
        ui_dlg_next_ctl(dlg);
        return TRUE;
    case IDCANCEL:
    case kDevDlgCancel:
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

// ---- the device dialog's hooks (its procedure is the frame's) ----------------------------

int device_dialog_limit_fields(HWND dialog)
{
    for (int id = kDevDlgName; id <= kDevDlgDescription; ++id) {
        // Controls 1003 and 1004, name and part name, take 80 characters, the description 1013
        // takes 132 and the rest 24.
        int limit = id <= kDevDlgName + 1 ? kDevNameLimit : id == kDevDlgDescription ? kDevDescLimit : kDevFieldLimit;
        SendDlgItemMessage(dialog, id, EM_LIMITTEXT, WPARAM(limit), 0);
    }
    return 1;
}

int device_dialog_fill_list(HWND dialog, ListHead* devices)
{
    SendDlgItemMessage(dialog, kDevDlgList, LB_RESETCONTENT, 0, 0);
    for (auto* d = devices ? static_cast<DeviceRec*>(devices->first) : nullptr; d; d = d->next)
        SendDlgItemMessage(dialog, kDevDlgList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(dev_or_empty(d->name)));
    return 1;
}

int device_dialog_show_device(HWND dialog, ListHead* devices)
{
    DeviceEdit* e = dev_edit_of(dialog);
    // Within a run the selected device is shown; for another library the first device is, and a
    // null or empty one clears the fields.
    DeviceRec* d = e ? e->selected : devices ? static_cast<DeviceRec*>(devices->first) : nullptr;
    dev_dlg_select_name(dialog, dev_name(d));
    dev_dlg_show(dialog, d);
    return 1;
}

int device_dialog_command(HWND dialog, int id, LPARAM, int code)
{
    DeviceEdit* e = dev_edit_of(dialog);
    if (!e)
        return 0;
    if (id == kDevDlgName) {
        if (code == EN_KILLFOCUS)
            dev_dlg_name_left(dialog, e);
        return 0;
    }
    if (id == kDevDlgList && code != LBN_SELCHANGE)
        return 0;
    if (id >= kDevDlgName && id <= kDevDlgDescription)
        return 0;
    // Cancel is tested before the fields are taken, so a clashing name cannot hold the dialog
    // open.
    if (id == IDCANCEL || id == kDevDlgCancel) {
        EndDialog(dialog, 0);
        return 0;
    }
    if (id == IDOK) {
        ui_dlg_next_ctl(dialog);
        return 0;
    }
    // The buttons and the new selection act on stored data: without this step a change of
    // selection would overwrite the typed fields.
    if (!dev_dlg_take_edits(dialog, e))
        return 0;
    switch (id) {
    case kDevDlgList: dev_dlg_select_changed(dialog, e); break;
    case kDevDlgAdd: dev_dlg_add(dialog, e); break;
    case kDevDlgDelete: dev_dlg_delete(dialog, e); break;
    case kDevDlgPins:
        // The pin dialog edits the pins of the working device, so Cancel in the outer dialog still
        // drops them.
        if (e->selected)
            dev_pins_dialog(e->app, dialog, &e->selected->pins);
        break;
    case kDevDlgAttributes:
        if (e->selected)
            att_edit_dialog(e->app, dialog, &e->selected->attributes, "Device");
        break;
    case kDevDlgOk: EndDialog(dialog, 1); break;
    default: break;
    }
    return 0;
}

// ---- the pin dialog's services ---------------------------------------------------------------

void dev_pins_show(HWND dialog, DevPinWork* work)
{
    DevicePin* p = work ? work->current : nullptr;
    SetDlgItemText(dialog, kDevPinDlgName, p ? dev_or_empty(p->name) : "");
    SetDlgItemText(dialog, kDevPinDlgDescription, p ? dev_or_empty(p->description) : "");
    SetDlgItemText(dialog, kDevPinDlgFunction, p ? dev_or_empty(p->function) : "");
    SendDlgItemMessage(dialog, kDevPinDlgList, LB_SELECTSTRING, WPARAM(-1),
                       reinterpret_cast<LPARAM>(p ? dev_or_empty(p->name) : ""));
    if (!p)
        SendDlgItemMessage(dialog, kDevPinDlgList, LB_SETCURSEL, WPARAM(-1), 0);
}

void dev_pins_enable(HWND dialog, DevPinWork* work)
{
    // With no current pin there is nothing to edit, pick or delete; the Add button is not switched
    // here.
    BOOL on = work && work->current ? TRUE : FALSE;
    for (int id : {kDevPinDlgName, kDevPinDlgDescription, kDevPinDlgFunction, kDevPinDlgList, kDevPinDlgDelete})
        EnableWindow(GetDlgItem(dialog, id), on);
}

int dev_pins_take_edits(HWND dialog, DevPinWork* work)
{
    if (!work || !work->current)
        return 1;
    char name[kDevPinTextLimit + 2], description[kDevPinTextLimit + 2], function[kDevPinTextLimit + 2];
    dev_dlg_field_get(dialog, kDevPinDlgName, name, sizeof name);
    dev_dlg_field_get(dialog, kDevPinDlgDescription, description, sizeof description);
    dev_dlg_field_get(dialog, kDevPinDlgFunction, function, sizeof function);
    // The name is what a pin is looked up by, so an empty one is refused.
    if (!*name) {
        MessageBox(dialog, "Pin Name Required!", "Error", MB_OK | MB_ICONSTOP);
        return 0;
    }
    DevicePin* cur = work->current;
    if (str_icompare(name, dev_or_empty(cur->name)) != 0) {
        DevicePin* other = dev_pin_find(&work->pins, name);
        if (other && other != cur) {
            char text[kDevPinTextLimit + 40];
            std::snprintf(text, sizeof text, "Pin Name %s Already defined.", name);
            if (MessageBox(dialog, text, "Error", MB_OKCANCEL | MB_ICONSTOP) == IDOK) {
                SetFocus(GetDlgItem(dialog, kDevPinDlgName));
                return 0;
            }
            // Cancel gives up all three typed texts, not only the name, but lets the caller's
            // action go on.
            return 1;
        }
    }
    char old_name[kDevPinTextLimit + 2];
    str_copy_n(old_name, dev_or_empty(cur->name), sizeof old_name);
    dev_pin_set_all(cur, name, description, function);
    // The list line is replaced only for a changed name, here compared with case, and stays at its
    // index.
    if (std::strcmp(old_name, dev_or_empty(cur->name)) != 0) {
        int line = int(SendDlgItemMessage(dialog, kDevPinDlgList, LB_FINDSTRINGEXACT, WPARAM(-1),
                                          reinterpret_cast<LPARAM>(old_name)));
        if (line >= 0) {
            SendDlgItemMessage(dialog, kDevPinDlgList, LB_DELETESTRING, WPARAM(line), 0);
            SendDlgItemMessage(dialog, kDevPinDlgList, LB_INSERTSTRING, WPARAM(line),
                               reinterpret_cast<LPARAM>(cur->name));
            SendDlgItemMessage(dialog, kDevPinDlgList, LB_SETCURSEL, WPARAM(line), 0);
        }
    }
    return 1;
}

void dev_pin_work_free(DevPinWork* work)
{
    if (!work)
        return;
    dev_pin_list_clear(&work->pins);
    mem_free(work, sizeof(DevPinWork));
}

int dev_pins_dialog(AppState* app, HWND owner, ListHead* pins)
{
    if (!pins)
        return 0;
    DevPinWork* work = devpin_work_new(pins);
    if (!work)
        return 0;
    HINSTANCE instance = app && app->window ? app->window->instance : nullptr;
    int ok = DialogBoxParam(instance, "DevPinsDlg", owner, dev_pins_proc, reinterpret_cast<LPARAM>(work)) == 1;
    if (ok) {
        // The old pins are released before the edited ones are moved in by their pointers. The
        // working list is then emptied by hand, or dev_pin_work_free would delete the pins the
        // device now owns.
        dev_pin_list_clear(pins);
        pins->first = work->pins.first;
        pins->last = work->pins.last;
        pins->count = work->pins.count;
        work->pins.first = work->pins.last = nullptr;
        work->pins.count = 0;
    }
    dev_pin_work_free(work);
    return ok ? 1 : 0;
}

// ---- recording the changes ---------------------------------------------------------------

int dev_record_changes(AppState* app, ListHead* working)
{
    ListHead* library = dsn_device_list(app);
    if (!library || !working)
        return 0;
    // Posted commands change the library while this runs, so the loop walks a copy of its first
    // state.
    ListHead old{};
    if (!dev_list_copy(&old, library)) {
        // If no copy can be made, the library is replaced directly by the working devices and no
        // command is posted.
        dev_list_clear(&old);
        dev_list_clear(library);
        dev_list_copy(library, working);
        return 1;
    }
    // Each command runs on the design's library as it is posted.
    for (auto* o = static_cast<DeviceRec*>(old.first); o; o = o->next) {
        // Devices are matched by name, so a renamed one is deleted and added again: Device_1
        // renamed to R10 posts a delete of Device_1 and, in the loop below, an add of R10 with all
        // ten fields.
        DeviceRec* w = dev_find(working, o->name);
        if (!w) {
            dev_post(app, kMcDeleteDevice, o->name);
            continue;
        }
        DevEditMark mark{app, o->name, false};
        for (int f = 0; f < 10; ++f) {
            if (dev_str_compare(dev_field_text(o, f), dev_field_text(w, f)) == 0)
                continue;
            mark.touch();
            dev_post(app, kMcChangeDeviceFirst + f, dev_field_text(w, f));
        }
        dev_record_pins(&mark, &o->pins, &w->pins);
        dev_record_attrs(&mark, &o->attributes, &w->attributes);
        // Matched devices leave the working list, so those still in it after the loop are the new
        // ones. Deletions and edits are thus posted before additions.
        dev_remove(working, w);
    }
    for (auto* w = static_cast<DeviceRec*>(working->first); w; w = w->next) {
        dev_post(app, kMcAddDevice, w->name);
        for (int f = 0; f < 10; ++f)
            dev_post(app, kMcChangeDeviceFirst + f, dev_field_text(w, f));
        // The add command already names the device, so the mark starts as posted and no edit
        // command follows.
        DevEditMark mark{app, nullptr, true};
        dev_record_pins(&mark, nullptr, &w->pins);
        dev_record_attrs(&mark, nullptr, &w->attributes);
    }
    dev_list_clear(&old);
    return 1;
}

// ---- the command -------------------------------------------------------------------------------

int dev_library_edit(AppState* app)
{
    if (!app)
        return 0;
    // In a replay no dialog opens; the recorded device commands make the changes.
    if (app->command && app->command->macro_running) {
        app->command->done = 1;
        return 1;
    }
    ListHead* library = dsn_device_list(app);
    // Zeroed, so that the copy is a valid empty list for dev_list_clear even when the library is
    // null.
    DeviceEdit e{};
    e.app = app;
    e.counter = 1;
    // An empty library gets Device_1 so that there is something to select; OK then records it as
    // an added device.
    if (!library || !dev_list_copy(&e.copy, library) || (!e.copy.first && !dev_edit_add_numbered(&e))) {
        dev_list_clear(&e.copy);
        if (app->command)
            app->command->done = 1;
        return 0;
    }
    e.selected = static_cast<DeviceRec*>(e.copy.first);
    ui_feedback_erase(app);
    // The former run is kept and put back, so a nested call does not cut the outer dialog off from
    // its data.
    DeviceEdit* outer = g_dev_edit_active;
    g_dev_edit_active = &e;
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    HWND owner = app->window ? app->window->main : nullptr;
    LRESULT result =
        DialogBoxParam(instance, "DeviceDlg", owner, device_dialog_proc, reinterpret_cast<LPARAM>(&e.copy));
    g_dev_edit_active = outer;
    // Anything but 1, such as Cancel or a dialog that could not be opened, leaves the library as
    // it was.
    if (result == 1)
        dev_record_changes(app, &e.copy);
    dev_list_clear(&e.copy);
    ui_cursor_to_view_center(app);
    ui_feedback_redraw(app);
    if (app->command)
        app->command->done = 1;
    return 1;
}
