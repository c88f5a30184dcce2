// Renaming what the change frame picked: a component's reference designator
// or device name, or a net (merged into a namesake on request), through
// CHGNAME_DLG and the macro commands it posts; and the setter of a
// component's text items that the CAD importers share.
#include <cstring>

#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "edit/change/chg_common.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// The dialog checks the typed text and posts it with a command; the handlers find their target
// again from the first selected ref and do the writing. A macro can reach them without the dialog,
// so mc_edit_netname repeats the checks for blanks and mc_edit_refdes looks for a designator
// already in use. A rename opens an undo step, records the old name, writes the new one, marks the
// model modified and clears the selection.
constexpr int kCnCurrentLabel = 1001, kCnCurrent = 1002, kCnNewLabel = 1003, kCnEdit = 1004;
constexpr int kCnOk = 1998, kCnCancel = 1999;
constexpr int kCnNameChars = 30;  // read from the edit

const char* const kCnCaptions[] = {"Change Ref Des", "Change Device Name", "Change Net Name"};
const char* const kCnCurrentLabels[] = {"Current Ref. Des.:", "Current Device Name:", "Current Net Name:"};
const char* const kCnNewLabels[] = {"New Ref. Des.:", "New Device Name:", "New Net Name:"};
const int kCnNetCommand[] = {10073, 10074, 10075};

struct CnDialog {
    AppState* app;
    int mode;
};

ItemRef* cn_first(AppState* app) { return app->selection ? static_cast<ItemRef*>(app->selection->first) : nullptr; }

// Looks at the first ref alone; anything but kind 4 there gives null, whatever follows in the
// list.
Component* cn_component(AppState* app)
{
    ItemRef* r = cn_first(app);
    return r && r->kind == 4 ? ref_component(r) : nullptr;
}

void cn_clear(AppState* app)
{
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 1);
}

void cn_message(int module, int number) { msg_show(msg_text(module, number), kSeverityWarning, 0); }

// The current name the dialog shows; false (after telling why) when the
// selection has nothing of the mode's kind.
bool cn_current_name(AppState* app, int mode, const char** out)
{
    ItemRef* r = cn_first(app);
    if (mode <= 1) {
        Component* c = cn_component(app);
        if (!c) {
            cn_message(336, 3);
            return false;
        }
        const char* name = mode == 0 ? cmp_refdes(c) : cmp_device_name(c);
        *out = name ? name : "";
        return true;
    }
    // A net can be reached through its own ref or through a via that belongs to it. An unsuitable
    // kind and a missing net get different messages.
    NetRec* net = nullptr;
    if (r && r->kind == 5)
        net = ref_net(r);
    else if (r && r->kind == 7)
        net = ref_via(r) ? ref_via(r)->net : nullptr;
    else {
        cn_message(336, 5);
        return false;
    }
    if (!net) {
        cn_message(336, 4);
        return false;
    }
    *out = net->name;
    return true;
}

LRESULT cn_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto* d = reinterpret_cast<CnDialog*>(lp);
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        const char* current = "";
        // Ending the dialog from WM_INITDIALOG keeps it from ever showing, and chg_name_dialog
        // returns 0.
        if (!cn_current_name(d->app, d->mode, &current)) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        SetWindowText(dlg, kCnCaptions[d->mode]);
        SetDlgItemText(dlg, kCnCurrentLabel, kCnCurrentLabels[d->mode]);
        SetDlgItemText(dlg, kCnNewLabel, kCnNewLabels[d->mode]);
        SetDlgItemText(dlg, kCnCurrent, current);
        SetDlgItemText(dlg, kCnEdit, current);
        SendDlgItemMessage(dlg, kCnEdit, EM_SETSEL, 0, -1);
        SetFocus(GetDlgItem(dlg, kCnEdit));
        ui_place_center(d->app, dlg);
        // FALSE keeps the focus set above; TRUE would let Windows give it to the first control.
        return FALSE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    auto* d = reinterpret_cast<CnDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    const int id = LOWORD(wp);
    if (id == kCnOk || id == IDOK) {
        char text[kCnNameChars + 1] = "";
        GetDlgItemText(dlg, kCnEdit, text, sizeof text);
        const char* refusal = nullptr;
        // A refusal leaves the dialog open for another try. Empty text is refused for nets only;
        // for a component it goes out and blanks the name.
        if (std::strchr(text, ' '))
            refusal = "Spaces are Illegal";
        else if (d->mode == 2 && !text[0])
            refusal = "Blank Net Names are Illegal";
        if (refusal) {
            ui_message_box(d->app, refusal, "No Action Taken");
            SetFocus(GetDlgItem(dlg, kCnEdit));
            return TRUE;
        }
        cmd_macro_post(d->app, kCnNetCommand[d->mode], 0, 0, 0, 0, 0, text);
        EndDialog(dlg, 1);
        return TRUE;
    }
    if (id == kCnCancel || id == IDCANCEL) {
        EndDialog(dlg, 0);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int chg_name_dialog(AppState* app, int mode)
{
    if (mode < 0 || mode > 2)
        return 0;
    CnDialog d{app, mode};
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    return int(DialogBoxParam(instance, "CHGNAME_DLG", app->window ? app->window->main : nullptr, cn_dialog_proc,
                              reinterpret_cast<LPARAM>(&d)));
}

// Walks the chain from first and gives each text item its own copy of the string; other kinds stay
// as they are. Null text counts as empty.
int cmp_text_items_set(AppState* app, Component* owner, Item* first, const char* text)
{
    for (Item* item = first; item; item = itm_next(item)) {
        if (itm_kind(item) != kItemText)
            continue;
        ItemText& t = item->u.text;
        if (t.string) {
            // the journal takes the old string; without it the string goes
            if (!undo_record(app, kUndoChanged, kUndoComponent, owner, item, t.string, nullptr))
                mem_free(t.string, std::uint32_t(std::strlen(t.string) + 1));
            t.string = nullptr;
        }
        // Counts the terminator: "R12" takes 4 bytes, null or empty text 1.
        const std::uint32_t size = std::uint32_t(std::strlen(text ? text : "") + 1);
        t.string = static_cast<char*>(mem_alloc(size));
        if (t.string)
            std::memcpy(t.string, text ? text : "", size);
        // The box depends on the string, so it is measured anew after the change.
        txt_extents(&item->box, t.string, t.style, t.x, t.y, t.x2, t.y2);
    }
    return 1;
}

// The clash test comes before the undo step, so a refused name leaves no empty step behind. The
// component's own name is no clash, and during a macro the refusal shows no box.
int mc_edit_refdes(AppState* app, const char* text)
{
    Component* c = cn_component(app);
    if (!c)
        return 0;
    Component* other = cmp_find_by_refdes(dsn_component_list(app), text);
    if (other && other != c) {
        if (!app->command->macro_running) {
            char message[160];
            str_format(message, sizeof message, "\"%s\"  Already Exists. NO Change.", text);
            ui_message_box_style(app, message, "Change RefDes", MB_OK | MB_ICONEXCLAMATION);
        }
        cn_clear(app);
        return 0;
    }
    undo_begin_step(app);
    draw_ref_list(app, app->selection, 6);
    ListHead* items = cmp_refdes_items(c);
    cmp_text_items_set(app, c, itm_first(items), text ? text : "");
    // Has to come before cmp_set_refdes, while the old name is still there. A component whose
    // footprint is shared gets no name record.
    if (!(c->footprint && c->footprint->shared))
        undo_record_cmp_name(app, c, 0);
    cmp_set_refdes(c, text ? text : "");
    app_mark_modified(app);
    cn_clear(app);
    return 1;
}

// Works as mc_edit_refdes does, but with no search for a namesake: several components may carry
// the same device name.
int mc_edit_devname(AppState* app, const char* text)
{
    Component* c = cn_component(app);
    if (!c)
        return 0;
    undo_begin_step(app);
    draw_ref_list(app, app->selection, 6);
    ListHead* items = cmp_device_items(c);
    cmp_text_items_set(app, c, itm_first(items), text ? text : "");
    if (!(c->footprint && c->footprint->shared))
        undo_record_cmp_name(app, c, 1);
    cmp_set_device_name(c, text ? text : "");
    app_mark_modified(app);
    cn_clear(app);
    return 1;
}

int mc_edit_netname(AppState* app, const char* text)
{
    ItemRef* r = cn_first(app);
    if (!r || r->kind != 5) {
        msg_show(msg_text(335, 9), kSeverityWarning, 0);
        cn_clear(app);
        return 0;
    }
    NetRec* net = ref_net(r);
    if (!net) {
        msg_show(msg_text(335, 8), kSeverityWarning, 0);
        cn_clear(app);
        return 0;
    }
    // the design file writes net names as words: a blank would read back as
    // another net, so a macro may not give one either
    if (!text || !text[0] || std::strchr(text, ' ')) {
        cn_clear(app);
        return 0;
    }
    // A longer name is cut to fit here, before the comparisons, so they judge the name that would
    // be stored. The zero fill matters because the whole array is copied into the net later.
    char name[kNetNameBytes] = {};
    str_copy_n(name, text, kNetNameBytes);
    // Case is ignored, so turning GND into gnd counts as no change and returns 0.
    if (str_icompare(name, net->name) == 0) {
        cn_clear(app);
        return 0;
    }
    NetRec* namesake = nullptr;
    for (NetRec* n = net_first(app); n; n = net_next(n))
        if (n != net && str_icompare(n->name, name) == 0) {
            namesake = n;
            break;
        }
    if (namesake) {
        char question[80];
        str_format(question, sizeof question, "Net %s exists, merge to it?", namesake->name);
        // Only a Yes opens an undo step and merges; after No the nets stay apart, yet the call
        // still returns 1.
        if (ui_message_box_style(app, question, "Change Net Name", MB_YESNO | MB_ICONQUESTION) == IDYES) {
            undo_begin_step(app);
            net_merge(app, net, namesake);
            app_mark_modified(app);
        }
        cn_clear(app);
        return 1;
    }
    undo_begin_step(app);
    // The journal gets a heap copy, since the array in the net is about to be overwritten. If
    // undo_record returns false, the copy still belongs to this method and is freed.
    const auto size = std::uint32_t(std::strlen(net->name) + 1);
    char* copy = static_cast<char*>(mem_alloc(size));
    if (copy) {
        std::memcpy(copy, net->name, size);
        if (!undo_record(app, kUndoChanged, kUndoNet, nullptr, net, copy, nullptr))
            mem_free(copy, size);
    }
    std::memcpy(net->name, name, kNetNameBytes);
    // Comes after the write, so that an index built from here on holds the new name.
    net_index_forget();
    app_mark_modified(app);
    cn_clear(app);
    return 1;
}
