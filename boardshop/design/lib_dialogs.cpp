// The library item dialogs: choosing an item of a library slot to open or
// add (LIBITEM_DLG, SYMBOL_DLG) with the library buttons, naming an item for
// Save As (LIBSAVE_DLG, SYMSAVE_DLG), and a symbol's type (CHGSYMBOL_DLG).
// Every effect is posted as the library macro commands, so that a recorded
// macro repeats it without the dialog.
#include "design/lib_dialogs.h"

#include <cstring>
#include <string>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// These kind numbers also travel in the posted commands and into lib_item_preview, so renumbering
// them would change what an already recorded macro does. Kind 0 is no item kind: lib_save_dialog
// passes it to have ld_editor_kind choose from the current editor.
constexpr int kLdKindCap = 1;
constexpr int kLdKindPart = 2;
constexpr int kLdKindSymbol = 3;
constexpr int kLdMcSetFpLib = 10068;
constexpr int kLdMcSetCapLib = 10069;
constexpr int kLdMcSetSymLib = 11070;
constexpr int kLdMcOpenItem = 10049;
constexpr int kLdMcDeleteItem = 10072;
constexpr int kLdMcSetExtLib = 10308;
constexpr int kLdMcSetExtPartLibMap = 10548;
constexpr int kLdMcSaveAsLib = 10044;
constexpr int kLdMcSaveAsItem = 10047;
constexpr int kLdMcSymSetType = 11068;
constexpr int kLdFileKindPartLib = 1011;
constexpr int kLdFileKindCapLib = 1010;
constexpr int kLdNameChars = 64;
constexpr int kLdMsgDeleteTitle = 3;   // status messages of the message file
constexpr int kLdMsgOverwriteTitle = 4;

// the type radio buttons and the types they stand for
constexpr int kLdTypeButtons[][2] = {
    {kLibDlgCoupon, 1}, {kLibDlgPinningHole, 4}, {kLibDlgFiducial, 3}, {kLibDlgTitleBlock, 2}};

// State of one open dialog. It lives on the stack of the function that runs the modal dialog, and
// the window keeps a bare pointer to it in DWLP_USER, so it must outlive the DialogBoxParam call.
struct LdDialog {
    AppState* app;
    int kind;
    // 0 is the project library and 1 the external one. It starts as the program's current slot and
    // may differ from it while the dialog is open; the current slot itself is changed by a posted
    // command after OK.
    int slot;      // the working slot
    int buttons;   // "Delete Item", "Merge Lib", "Save Lib" offered
    // Empty until OK accepts a name. The caller reads it after the dialog has closed, when the
    // edit field no longer exists.
    char name[kLdNameChars];
    int type_filter;  // symbols of this type only; 0 all
};

// Shared by the Draw To Symbol and border dialogs as their starting value, and written when one of
// them is accepted, so a cancelled dialog leaves it alone.
std::int32_t g_ld_border_spacing = 0;  // the last border spacing, database units

// Null until WM_INITDIALOG has stored the pointer. Messages can reach the procedure before that,
// which is why the WM_COMMAND branch tests it.
LdDialog* ld_of(HWND dlg) { return reinterpret_cast<LdDialog*>(GetWindowLongPtr(dlg, DWLP_USER)); }

// the list's selected name copied into the edit field; 1 (handled)
int ld_list_pick_to(HWND dlg, int field)
{
    // LB_GETCURSEL gives -1 when nothing is selected; the text then stays empty and the field is
    // cleared.
    const int index = int(SendDlgItemMessage(dlg, kLibDlgList, LB_GETCURSEL, 0, 0));
    char text[kLdNameChars] = "";
    if (index >= 0)
        SendDlgItemMessage(dlg, kLibDlgList, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
    SetDlgItemText(dlg, field, text);
    return 1;
}

// Each kind keeps its own current slot, so switching the CAP library leaves the part and symbol
// slots as they are. The result both seeds a dialog and tells afterwards whether a slot change has
// to be posted.
int ld_current_slot(AppState* app, int kind)
{
    return kind == kLdKindPart ? app->part_library_slot : kind == kLdKindCap ? cap_current_library() : lib_symbol_slot();
}

// The names of the slot's items in library order.
void ld_fill(HWND dlg, LdDialog* d)
{
    // Emptying the box first lets the same function serve for the first fill and for each refill
    // after a read, a delete or a slot change. It also drops the selection, but not the text of
    // the name field.
    SendDlgItemMessage(dlg, kLibDlgList, LB_RESETCONTENT, 0, 0);
    auto add = [&](const char* name) {
        SendDlgItemMessage(dlg, kLibDlgList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    };
    if (d->kind == kLdKindPart) {
        for (FootprintDef* fp = lib_fp_first(dsn_footprint_list(d->app, d->slot)); fp; fp = lib_fp_next(fp))
            add(lib_fp_name(fp));
    } else if (d->kind == kLdKindCap) {
        LibList* list = dsn_cap_list(d->app, d->slot);
        for (CapRec* cap = list ? cap_first(list) : nullptr; cap; cap = cap->next)
            add(cap->name);
    } else {
        // The type filter narrows what is listed here; ld_find searches the whole slot without it.
        SymbolListHead* list = dsn_symbol_list(d->app, d->slot);
        for (auto* s = list ? static_cast<SymbolDef*>(list->first) : nullptr; s; s = sym_next(s))
            if (!d->type_filter || sym_type(s) == d->type_filter)
                add(sym_name(s));
    }
}

// the slot's item of exactly that name
const void* ld_find(LdDialog* d, const char* name)
{
    // The three kinds have unrelated record types, hence the untyped result. A caller must check
    // d->kind before casting it back, as ld_delete does.
    if (d->kind == kLdKindPart)
        return lib_footprint_find(dsn_footprint_list(d->app, d->slot), name);
    if (d->kind == kLdKindCap)
        return cap_find(dsn_cap_list(d->app, d->slot), name);
    return sym_find(dsn_symbol_list(d->app, d->slot), name);
}

// The result may be null for parts and CAPs, so callers replace null with an empty string before
// using it.
const char* ld_library_path(LdDialog* d)
{
    if (d->kind == kLdKindPart)
        return lib_fp_list_name(dsn_footprint_list(d->app, d->slot));
    if (d->kind == kLdKindCap)
        return lib_fp_list_name(dsn_cap_list(d->app, d->slot));
    SymbolListHead* list = dsn_symbol_list(d->app, d->slot);
    return list ? list->name : "";
}

// Brings the radio pair, the path field and the enabled state in line with d->slot. It must run
// after each change of the slot.
void ld_show_slot(HWND dlg, LdDialog* d)
{
    CheckRadioButton(dlg, kLibDlgProject, kLibDlgExternal, d->slot == 0 ? kLibDlgProject : kLibDlgExternal);
    const char* path = d->slot == 0 ? "" : ld_library_path(d);
    SetDlgItemText(dlg, kLibDlgPath, path ? path : "");
    // a part library is read only into the external slot
    const bool library = d->kind != kLdKindPart || d->slot != 0;
    // A part dialog on slot 0 gets both controls disabled; on slot 1, or for a CAP in either slot,
    // they are enabled.
    EnableWindow(GetDlgItem(dlg, kLibDlgLibrary), library);
    EnableWindow(GetDlgItem(dlg, kLibDlgPath), library);
}

void ld_name_text(HWND dlg, char* out, int size)
{
    // Terminated beforehand, so that callers testing name[0] see an empty name if the control
    // yields no text.
    out[0] = 0;
    GetDlgItemText(dlg, kLibDlgName, out, size);
}

// The preview box filled black with the item the name box names drawn
// fitted into it.
void ld_preview(HWND dlg, LdDialog* d)
{
    // The lookup goes by the text of the name field and not by the list selection, so callers set
    // or clear that field before calling this. A dialog without a preview box is left alone.
    HWND box = GetDlgItem(dlg, kLibDlgPreview);
    if (!box)
        return;
    char name[kLdNameChars];
    ld_name_text(dlg, name, sizeof name);
    RECT area{};
    GetClientRect(box, &area);
    HDC dc = GetDC(box);
    if (!dc)
        return;
    // An empty name and a name not in the slot both arrive as a null item.
    lib_item_preview(d->app, dc, area, d->kind, const_cast<void*>(name[0] ? ld_find(d, name) : nullptr));
    // Pairs with GetDC above; a return added between the two would leak the device context.
    ReleaseDC(box, dc);
}

// "Library" and "Merge Lib": a library file read into the working slot.
void ld_read_library(HWND dlg, LdDialog* d, int merge)
{
    char path[kPathSize] = "";
    if (d->kind == kLdKindSymbol) {
        char name[kPathSize];
        // Nonzero ends the request before anything is posted or refilled.
        if (lib_symbol_library_path(d->app, path, name) != 0)
            return;
    } else {
        // The last argument is 0 for a file to read; ld_save_library passes 1 when it asks for a
        // file to write. A null result becomes an empty path, which ends the request quietly
        // below.
        const char* chosen =
            ui_file_dialog_modal(d->app, dlg, d->kind == kLdKindPart ? kLdFileKindPartLib : kLdFileKindCapLib, 0);
        str_copy_n(path, chosen ? chosen : "", sizeof path);
    }
    if (!path[0])
        return;
    // The two commands order their arguments differently: the part command starts with the slot,
    // while the other puts the kind ahead of slot and merge flag. Swapping the ids without the
    // arguments would pass a slot as a kind.
    if (d->kind == kLdKindPart)
        cmd_macro_post(d->app, kLdMcSetExtPartLibMap, d->slot, merge, 0, 0, 0, path);
    else
        cmd_macro_post(d->app, kLdMcSetExtLib, d->kind, d->slot, merge, 0, 0, path);
    // The list is rebuilt from the slot itself, so it shows the new items on condition that the
    // posted command has taken effect by now.
    ld_fill(dlg, d);
    // A merge adds to the library already in the slot, so the path shown stays that of the earlier
    // file.
    if (!merge)
        SetDlgItemText(dlg, kLibDlgPath, path);
    ld_preview(dlg, d);
}

// "Delete Item": placed parts and symbols stay; a CAP in use goes after the
// question.
void ld_delete(HWND dlg, LdDialog* d)
{
    // The item is the one named in the edit field, typed or picked. An empty or unknown name ends
    // here without a message.
    char name[kLdNameChars];
    ld_name_text(dlg, name, sizeof name);
    const void* item = ld_find(d, name);
    if (!item)
        return;
    const char* title = msg_status_text(kLdMsgDeleteTitle);
    // The use count settles it for parts: anything above 0 refuses, with no way to override it.
    if (d->kind == kLdKindPart && static_cast<const FootprintDef*>(item)->use_count > 0) {
        MessageBox(dlg, "Component is in use. Cannot delete.", title, MB_OK);
        return;
    }
    // The tests run in this order so that the question appears just when an aperture uses the CAP;
    // a result of 0 or more is the index of such an aperture. Cancel leaves the CAP in place.
    if (d->kind == kLdKindCap && d->app->apertures &&
        apt_table_first_with_cap(d->app->apertures, const_cast<CapRec*>(static_cast<const CapRec*>(item))) >= 0 &&
        MessageBox(dlg, "Custom aperture being used\n\n Ok to delete?", title, MB_OKCANCEL) != IDOK)
        return;
    if (d->kind == kLdKindSymbol) {
        // Symbols are checked by walking the panel's placed instances and comparing definition
        // pointers, so an equally named symbol in the other slot does not count as in use.
        ListHead* placed = sym_inst_list_of_panel(d->app);
        for (auto* inst = placed ? static_cast<SymInst*>(placed->first) : nullptr; inst; inst = sym_inst_next(inst))
            if (sym_inst_symbol(inst) == item) {
                MessageBox(dlg, "Symbol is in use. Cannot delete.", title, MB_OK);
                return;
            }
    }
    cmd_macro_post(d->app, kLdMcDeleteItem, d->slot, 0, 0, 0, 0, name);
    ld_fill(dlg, d);
    // The deleted name is cleared before the preview is redrawn, so the box is drawn without an
    // item.
    SetDlgItemText(dlg, kLibDlgName, "");
    ld_preview(dlg, d);
}

void ld_save_library(HWND dlg, LdDialog* d)
{
    // Symbols are saved without a path or slot from the dialog, so no file is asked for.
    if (d->kind == kLdKindSymbol) {
        lib_symbols_save(d->app);
        return;
    }
    char path[kPathSize];
    const char* own = ld_library_path(d);
    str_copy_n(path, own ? own : "", sizeof path);
    // The file dialog appears when the slot has no path of its own; otherwise the library goes
    // back to the file it is named after. Cancelling leaves the path empty and nothing is posted.
    if (!path[0]) {
        const char* chosen =
            ui_file_dialog_modal(d->app, dlg, d->kind == kLdKindPart ? kLdFileKindPartLib : kLdFileKindCapLib, 1);
        str_copy_n(path, chosen ? chosen : "", sizeof path);
    }
    if (path[0])
        cmd_macro_post(d->app, kLdMcSaveAsLib, d->kind, d->slot, 0, 0, 0, path);
}

// Returns 1 when the dialog may close. On 0 the message has been shown and the dialog stays open
// for another try.
int ld_ok(HWND dlg, LdDialog* d)
{
    char name[kLdNameChars];
    ld_name_text(dlg, name, sizeof name);
    if (!name[0]) {
        MessageBox(dlg, "Nothing selected", "Get Library Item", MB_OK);
        return 0;
    }
    if (!ld_find(d, name)) {
        MessageBox(dlg, "Typed item name not in list", "Get Library Item", MB_OK);
        return 0;
    }
    // The open command posted later by ld_run_item carries kind and name but no slot, so the slot
    // has to be made current first. With current slot 0 and a part picked from External, this
    // posts kLdMcSetFpLib with 1; with equal slots nothing is posted.
    if (d->slot != ld_current_slot(d->app, d->kind)) {
        const int id = d->kind == kLdKindPart ? kLdMcSetFpLib : d->kind == kLdKindCap ? kLdMcSetCapLib : kLdMcSetSymLib;
        cmd_macro_post(d->app, id, d->slot, 0, 0, 0, 0, nullptr);
    }
    str_copy_n(d->name, name, sizeof d->name);
    return 1;
}

// Procedure of both LIBITEM_DLG and SYMBOL_DLG. It ends with 1 for an accepted name in d->name and
// 0 for cancel. Deleting, reading and saving libraries take effect while it is open, so cancel
// does not undo them.
LRESULT ld_item_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    LdDialog* d = ld_of(dlg);
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        d = reinterpret_cast<LdDialog*>(lp);
        ld_fill(dlg, d);
        // The longest name the field accepts per kind. The 63 for symbols plus the terminator
        // exactly fills the 64 characters of kLdNameChars, so raising it means raising that
        // constant too.
        const int limit = d->kind == kLdKindPart ? 16 : d->kind == kLdKindCap ? 32 : 63;
        SendDlgItemMessage(dlg, kLibDlgName, EM_LIMITTEXT, WPARAM(limit), 0);
        if (d->kind == kLdKindSymbol) {
            ShowWindow(GetDlgItem(dlg, kLibDlgLibrary), SW_HIDE);
            ShowWindow(GetDlgItem(dlg, kLibDlgPath), SW_HIDE);
        }
        ld_show_slot(dlg, d);
        for (int id : {kLibDlgDelete, kLibDlgMergeLib, kLibDlgSaveLib})
            EnableWindow(GetDlgItem(dlg, id), d->buttons != 0);
        SetFocus(GetDlgItem(dlg, kLibDlgName));
        // The focus was set by hand above; returning nonzero would let Windows move it to the
        // first control.
        return 0;
    }
    case WM_COMMAND: {
        if (!d)
            return 0;
        const int id = LOWORD(wp);
        if (id == kLibDlgList && HIWORD(wp) == LBN_SELCHANGE) {
            ld_list_pick_to(dlg, kLibDlgName);
            ld_preview(dlg, d);
            return 1;
        }
        if (id == kLibDlgProject || id == kLibDlgExternal) {
            d->slot = id == kLibDlgProject ? 0 : 1;
            // An external symbol library is loaded when its radio button is first needed: the list
            // exists but is still empty. This must come before ld_fill, or the list box would be
            // filled from the empty list.
            SymbolListHead* symbols = dsn_symbol_list(d->app, d->slot);
            if (d->kind == kLdKindSymbol && d->slot == 1 && symbols && !symbols->first)
                symlib_load_once(d->app);
            ld_fill(dlg, d);
            ld_show_slot(dlg, d);
            // The name belonged to the slot just left and might be missing from the new one, so it
            // is cleared before the preview looks it up.
            SetDlgItemText(dlg, kLibDlgName, "");
            ld_preview(dlg, d);
            return 1;
        }
        switch (id) {
        case kLibDlgLibrary: ld_read_library(dlg, d, 0); return 1;
        case kLibDlgMergeLib: ld_read_library(dlg, d, 1); return 1;
        case kLibDlgDelete: ld_delete(dlg, d); return 1;
        case kLibDlgSaveLib: ld_save_library(dlg, d); return 1;
        // Enter and Esc reach a dialog as IDOK and IDCANCEL, so these are handled together with
        // the template's own button ids.
        case IDOK:
        case kLibDlgOk:
            if (ld_ok(dlg, d))
                EndDialog(dlg, 1);
            return 1;
        case IDCANCEL:
        case kLibDlgCancel: EndDialog(dlg, 0); return 1;
        default: return 0;
        }
    }
    default:
        return 0;
    }
}

// ---- Save As -------------------------------------------------------------------

// 0 when the name may be used; the refusal is shown unless a macro plays
int ld_name_refused(HWND dlg, AppState* app, const char* name)
{
    // A blank name is tested first, so each refusal has one reason. A single space anywhere in the
    // name is enough to refuse it.
    const char* why = !name[0] ? "Blank Name is Illegal" : std::strchr(name, ' ') ? "Spaces are Illegal" : nullptr;
    if (!why)
        return 0;
    // A message box would halt a playing macro until someone answered it. The name is refused all
    // the same.
    if (!(app->command && app->command->macro_running))
        MessageBox(dlg, why, "Illegal Name", MB_OK);
    return 1;
}

// Reads the choice back through the table that ld_check_type uses. With no button checked the type
// is 1, the Coupon type.
int ld_checked_type(HWND dlg)
{
    for (const auto& pair : kLdTypeButtons)
        if (IsDlgButtonChecked(dlg, pair[0]))
            return pair[1];
    return 1;
}

// Type 4 checks the pinning hole button and reads back as 4. A type missing from the table, such
// as 9, checks Coupon and so reads back as 1.
void ld_check_type(HWND dlg, int type)
{
    int button = kLibDlgCoupon;  // any other type shows as Coupon
    for (const auto& pair : kLdTypeButtons)
        if (pair[1] == type)
            button = pair[0];
    // Clears every button with an id from kLibDlgCoupon to kLibDlgTitleBlock before checking one,
    // so the four ids must lie in that range.
    CheckRadioButton(dlg, kLibDlgCoupon, kLibDlgTitleBlock, button);
}

// The symbol being edited, or null without an app or a design. lib_symbol_border_check depends on
// the null to leave before it touches app.
SymbolDef* ld_symbol_document(AppState* app)
{
    return app && app->design ? static_cast<SymbolDef*>(app->design->words[14]) : nullptr;
}

// DWLP_USER points to this whole record in the Save As dialogs, not to the base. The shared
// helpers are handed &base, which is all they need.
struct LdSave {
    LdDialog base;
    // Takes a value from the dialog for symbols alone; for parts and CAPs it keeps its initial 1
    // and is not posted.
    int type;
};

// Collects a name, a slot and, for symbols, a type, and posts nothing itself. ld_run_save does the
// overwrite question and the commands after it has closed.
LRESULT ld_save_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* s = reinterpret_cast<LdSave*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        s = reinterpret_cast<LdSave*>(lp);
        LdDialog* d = &s->base;
        if (d->kind == kLdKindSymbol) {
            // Symbols are saved to the project library whatever slot is current. If the external
            // slot was current, ld_run_save sees the difference and posts the change to slot 0.
            d->slot = 0;
            ShowWindow(GetDlgItem(dlg, kLibDlgProject), SW_HIDE);
            ShowWindow(GetDlgItem(dlg, kLibDlgExternal), SW_HIDE);
            ld_check_type(dlg, sym_type(ld_symbol_document(d->app)));
        } else {
            // without an external library only the project library is offered
            LibList* external =
                d->kind == kLdKindPart ? dsn_footprint_list(d->app, 1) : dsn_cap_list(d->app, 1);
            const char* path = lib_fp_list_name(external);
            // The slot is forced to 0 here because an external slot that was current without a
            // library would otherwise remain selected behind disabled buttons.
            if (!path || !path[0]) {
                d->slot = 0;
                EnableWindow(GetDlgItem(dlg, kLibDlgProject), FALSE);
                EnableWindow(GetDlgItem(dlg, kLibDlgExternal), FALSE);
            }
            CheckRadioButton(dlg, kLibDlgProject, kLibDlgExternal, d->slot == 0 ? kLibDlgProject : kLibDlgExternal);
        }
        ld_fill(dlg, d);
        SendDlgItemMessage(dlg, kLibDlgName, EM_LIMITTEXT, WPARAM(d->kind == kLdKindCap ? 32 : 16), 0);
        SetFocus(GetDlgItem(dlg, kLibDlgName));
        return 0;
    }
    case WM_COMMAND: {
        if (!s)
            return 0;
        LdDialog* d = &s->base;
        const int id = LOWORD(wp);
        if (id == kLibDlgList && HIWORD(wp) == LBN_SELCHANGE)
            return ld_list_pick_to(dlg, kLibDlgName);
        if (id == kLibDlgProject || id == kLibDlgExternal) {
            d->slot = id == kLibDlgProject ? 0 : 1;
            ld_fill(dlg, d);
            SetDlgItemText(dlg, kLibDlgName, "");
            return 1;
        }
        if (id == IDOK || id == kLibDlgOk) {
            char name[kLdNameChars];
            ld_name_text(dlg, name, sizeof name);
            // Returning 1 without EndDialog keeps the dialog open, with the typed name still there
            // to correct.
            if (ld_name_refused(dlg, d->app, name))
                return 1;
            str_copy_n(d->name, name, sizeof d->name);
            if (d->kind == kLdKindSymbol)
                s->type = ld_checked_type(dlg);
            EndDialog(dlg, 1);
            return 1;
        }
        if (id == IDCANCEL || id == kLibDlgCancel) {
            EndDialog(dlg, 0);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// DWLP_USER holds a pointer to the caller's int, which is both the type first shown and the
// result. It is written on OK alone, so cancel leaves the caller's value as it was.
LRESULT ld_type_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* type = reinterpret_cast<int*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        ld_check_type(dlg, *reinterpret_cast<int*>(lp));
        return 1;
    case WM_COMMAND:
        if (!type)
            return 0;
        if (LOWORD(wp) == IDOK || LOWORD(wp) == kLibDlgOk) {
            *type = ld_checked_type(dlg);
            EndDialog(dlg, 1);
            return 1;
        }
        if (LOWORD(wp) == IDCANCEL || LOWORD(wp) == kLibDlgCancel) {
            EndDialog(dlg, 0);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// a spacing of 0 or more in the current units; the refusal shown else
int ld_spacing(HWND dlg, AppState* app, std::int32_t* out)
{
    // The first parse just decides whether the text is a number of 0 or more; the stored value
    // comes from a second parse that converts from the current units to database units. On refusal
    // *out is not touched.
    char text[64] = "";
    GetDlgItemText(dlg, kLibDlgSpacing, text, sizeof text);
    double value = 0;
    int index = 0;
    if (!num_parse_field(text, &value, &index) || value < 0) {
        MessageBox(dlg, "Border Spacing must be a non-negative number", "Border Spacing Error", MB_OK);
        return 0;
    }
    *out = unit_parse_to_db_cur(app, text);
    return 1;
}

struct LdBorder {
    AppState* app;
    // 0 keeps the symbol as it is, 1 adds a border, 2 cancels the save. lib_symbol_border_dialog
    // returns this number unchanged.
    int choice;
    std::int32_t spacing;
};

// The spacing field is live only while Add Border is checked. It is called at the start and on
// each radio click to keep the two in step.
void ld_border_enable(HWND dlg)
{
    EnableWindow(GetDlgItem(dlg, kLibDlgSpacing), IsDlgButtonChecked(dlg, kLibDlgAddBorder) ? TRUE : FALSE);
}

LRESULT ld_border_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* b = reinterpret_cast<LdBorder*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        b = reinterpret_cast<LdBorder*>(lp);
        CheckRadioButton(dlg, kLibDlgAsIs, kLibDlgCancelSave, kLibDlgAddBorder);
        SetDlgItemText(dlg, kLibDlgSpacing, unit_format_db_cur_trimmed(b->app, b->spacing));
        SetDlgItemText(dlg, kLibDlgUnits, unit_name_cur(b->app));
        ld_border_enable(dlg);
        return 1;
    case WM_COMMAND: {
        if (!b)
            return 0;
        const int id = LOWORD(wp);
        // Treats the radio ids as one run from kLibDlgAsIs to kLibDlgCancelSave with
        // kLibDlgAddBorder inside it; another control's id placed in that range would be swallowed
        // here.
        if (id >= kLibDlgAsIs && id <= kLibDlgCancelSave) {
            ld_border_enable(dlg);
            return 1;
        }
        if (id == IDCANCEL || id == kLibDlgCancel) {
            b->choice = 2;
            EndDialog(dlg, 0);
            return 1;
        }
        if (id != IDOK && id != kLibDlgOk)
            return 0;
        if (!ld_spacing(dlg, b->app, &b->spacing))
            return 1;
        // Add Border is the remaining case, giving 1 when neither of the other two buttons is
        // checked.
        b->choice = IsDlgButtonChecked(dlg, kLibDlgAsIs) ? 0 : IsDlgButtonChecked(dlg, kLibDlgCancelSave) ? 2 : 1;
        EndDialog(dlg, 1);
        return 1;
    }
    default:
        return 0;
    }
}

// The order carries meaning: the index in the combo box plus 1 is the treatment number handed out,
// so "All Layers" is 1 and "Current Layer" is 4. A reordered or sorted box would change the
// results.
const char* const kLdTreatments[] = {"All Layers", "All Electrical Layers", "All Layers of Type", "Current Layer"};

struct LdDrawToSymbol {
    AppState* app;
    int treatment;
    std::int32_t spacing;
    int type;
    char name[kLdNameChars];
};

int g_ld_treatment = 0;  // the previous layer treatment's index


// the Draw To Symbol name checks; 1 when the name may be used
int ld_draw_name_ok(HWND dlg, LdDrawToSymbol* d)
{
    char text[262] = "";
    GetDlgItemText(dlg, kLibDlgSymbolName, text, sizeof text);
    const char* why = nullptr;
    // The order picks the message: a name of blanks alone also contains a space, so it must be
    // caught before the test for spaces.
    if (!text[0])
        why = "Blank Name is Illegal";
    else if (!dsn_trim(text)[0])
        why = "Symbol name cannot be all blanks";
    else if (std::strchr(text, ' '))
        why = "Spaces are Illegal";
    if (why) {
        MessageBox(dlg, why, "Draw To Symbol", MB_OK);
        return 0;
    }
    str_copy_n(d->name, text, sizeof d->name);
    // The lookup uses the copy in d->name, which is what the caller receives, and not the edit
    // text, which may be longer. Declining the overwrite returns 0, so the dialog stays open for
    // another name.
    if (sym_find(dsn_symbol_list(d->app, 0), d->name) &&
        MessageBox(dlg, "Symbol already exists. Overwrite it?", "Draw To Symbol", MB_OKCANCEL) != IDOK)
        return 0;
    return 1;
}

// The result codes run opposite to the other dialogs here: 0 is accepted and 12 is cancelled, the
// same values draw_to_symbol_dialog returns.
LRESULT ld_draw_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* d = reinterpret_cast<LdDrawToSymbol*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        d = reinterpret_cast<LdDrawToSymbol*>(lp);
        SendDlgItemMessage(dlg, kLibDlgSymbolName, EM_LIMITTEXT, 261, 0);
        SymbolListHead* list = dsn_symbol_list(d->app, 0);
        for (auto* s = list ? static_cast<SymbolDef*>(list->first) : nullptr; s; s = sym_next(s))
            SendDlgItemMessage(dlg, kLibDlgList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sym_name(s)));
        CheckRadioButton(dlg, kLibDlgCoupon, kLibDlgTitleBlock, kLibDlgCoupon);
        SetDlgItemText(dlg, kLibDlgSpacing, unit_format_db_cur_trimmed(d->app, g_ld_border_spacing));
        SetDlgItemText(dlg, kLibDlgUnits, unit_name_cur(d->app));
        for (const char* t : kLdTreatments)
            SendDlgItemMessage(dlg, kLibDlgTreatment, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        SendDlgItemMessage(dlg, kLibDlgTreatment, CB_SETCURSEL, WPARAM(g_ld_treatment), 0);
        return 1;
    }
    case WM_COMMAND: {
        if (!d)
            return 0;
        const int id = LOWORD(wp);
        if (id == kLibDlgList && HIWORD(wp) == LBN_SELCHANGE)
            return ld_list_pick_to(dlg, kLibDlgSymbolName);
        if (id == IDCANCEL || id == kLibDlgCancel) {
            EndDialog(dlg, 12);
            return 1;
        }
        if (id != IDOK && id != kLibDlgOk)
            return 0;
        // The spacing is checked first because the name check may end in the overwrite question,
        // which should not be asked while another field still has to be corrected.
        if (!ld_spacing(dlg, d->app, &d->spacing) || !ld_draw_name_ok(dlg, d))
            return 1;
        const int chosen = int(SendDlgItemMessage(dlg, kLibDlgTreatment, CB_GETCURSEL, 0, 0));
        // Turns the index from 0 into a treatment from 1: picking "All Layers of Type" gives index
        // 2 and treatment 3. Without a selection the index is -1, the treatment becomes 4 and the
        // remembered index is kept.
        d->treatment = chosen >= 0 ? chosen + 1 : 4;
        if (chosen >= 0)
            g_ld_treatment = chosen;
        g_ld_border_spacing = d->spacing;
        d->type = ld_checked_type(dlg);
        EndDialog(dlg, 0);
        return 1;
    }
    default:
        return 0;
    }
}

// CAP and symbol requests are taken as given. All other values, 0 and kLdKindPart included, are
// settled by the current editor: kind 2 in the NC editor gives the CAP kind, and in the Symbol
// editor the symbol kind.
int ld_editor_kind(AppState* app, int kind)
{
    if (kind == kLdKindCap || kind == kLdKindSymbol)
        return kind;
    switch (app->current_editor) {
    case kEditorCap:
    case kEditorNc: return kLdKindCap;
    case kEditorSymbol: return kLdKindSymbol;
    default: return kLdKindPart;
    }
}

int ld_run_item(AppState* app, HWND owner, int buttons, int kind, int filter)
{
    LdDialog d{app, ld_editor_kind(app, kind), 0, buttons, "", filter};
    d.slot = ld_current_slot(app, d.kind);
    const char* name = d.kind == kLdKindSymbol ? "SYMBOL_DLG" : "LIBITEM_DLG";
    const LRESULT result = DialogBoxParam(nullptr, name, owner, ld_item_proc, reinterpret_cast<LPARAM>(&d));
    // a deleted or replaced CAP may have taken apertures with it
    mc_update_dcodebar(app);
    // Covers cancel as well as a dialog that could not be created, for which DialogBoxParam gives
    // 0 or -1.
    if (result != 1)
        return 0;
    cmd_macro_post(app, kLdMcOpenItem, d.kind, 0, 0, 0, 0, d.name);
    return 1;
}


}  // namespace

int lib_item_dialog(AppState* app, HWND owner, int buttons, int kind)
{
    return app ? ld_run_item(app, owner, buttons, kind, 0) : 0;
}

int lib_symbol_dialog(AppState* app, HWND owner, int buttons, int filter)
{
    if (!app)
        return 0;
    // Looks for one symbol of the wanted type in the current slot before opening anything, so the
    // user gets a message in place of an empty list. The external slot cannot be reached from here
    // if the current one has no match.
    if (filter) {
        SymbolListHead* list = dsn_symbol_list(app, lib_symbol_slot());
        int found = 0;
        for (auto* s = list ? static_cast<SymbolDef*>(list->first) : nullptr; s && !found; s = sym_next(s))
            found = sym_type(s) == filter;
        if (!found) {
            char text[96];
            str_format(text, sizeof text, "There are no %s(s) in your symbol library", sym_type_name(filter));
            MessageBox(owner, text, "Symbol", MB_OK);
            return 0;
        }
    }
    return ld_run_item(app, owner, buttons, kLdKindSymbol, filter);
}

namespace {

// Save As of a library item of the kind; the symbol's template also offers
// its type
int ld_run_save(AppState* app, HWND owner, int kind)
{
    if (!app)
        return 0;
    // Slot and name are placeholders until the next lines and the dialog fill them; the type
    // starts as 1, Coupon.
    LdSave s{{app, kind, 0, 0, "", 0}, 1};
    LdDialog& d = s.base;
    d.slot = ld_current_slot(app, d.kind);
    const char* name = d.kind == kLdKindSymbol ? "SYMSAVE_DLG" : "LIBSAVE_DLG";
    if (DialogBoxParam(nullptr, name, owner, ld_save_proc, reinterpret_cast<LPARAM>(&s)) != 1)
        return 0;
    // The save command carries just the name, so the chosen slot has to be current before it is
    // posted.
    if (d.slot != ld_current_slot(app, d.kind)) {
        const int id = d.kind == kLdKindPart ? kLdMcSetFpLib : d.kind == kLdKindCap ? kLdMcSetCapLib : kLdMcSetSymLib;
        cmd_macro_post(app, id, d.slot, 0, 0, 0, 0, nullptr);
    }
    // Searches the chosen slot through d, so an item of the same name in the other slot raises no
    // question.
    if (ld_find(&d, d.name)) {
        const char* what = d.kind == kLdKindPart  ? "Footprint Already Exists. Overwrite?"
                           : d.kind == kLdKindCap ? "CAP Already Exists. Overwrite?"
                                                  : "Symbol Already Exists. Overwrite?";
        if (MessageBox(owner, what, msg_status_text(kLdMsgOverwriteTitle), MB_OKCANCEL) != IDOK)
            return 0;
    }
    // Posted ahead of the save, so that the type is in place when the symbol is stored.
    if (d.kind == kLdKindSymbol)
        cmd_macro_post(app, kLdMcSymSetType, s.type, 0, 0, 0, 0, nullptr);
    cmd_macro_post(app, kLdMcSaveAsItem, 0, 0, 0, 0, 0, d.name);
    return 1;
}

}  // namespace

int lib_save_dialog(AppState* app, HWND owner)
{
    if (!app)
        return 0;
    // the Symbol editor's documents are saved through the symbol form
    const int kind = ld_editor_kind(app, 0);
    return kind == kLdKindSymbol ? lib_symbol_save_dialog(app, owner) : ld_run_save(app, owner, kind);
}

// Fixes the kind to symbol whichever editor is current, unlike lib_save_dialog.
int lib_symbol_save_dialog(AppState* app, HWND owner) { return ld_run_save(app, owner, kLdKindSymbol); }

// Returns 1 once the type command is posted, which happens on OK even if the type was not changed,
// and 0 on cancel.
int symbol_type_dialog(AppState* app)
{
    if (!app)
        return 0;
    int type = sym_type(ld_symbol_document(app));
    HWND owner = app->window ? app->window->main : nullptr;
    if (DialogBoxParam(nullptr, "CHGSYMBOL_DLG", owner, ld_type_proc, reinterpret_cast<LPARAM>(&type)) != 1)
        return 0;
    cmd_macro_post(app, kLdMcSymSetType, type, 0, 0, 0, 0, nullptr);
    return 1;
}

// Returns 0 when accepted and 12 otherwise, in which case no output is written. Each output
// pointer may be null; a name buffer must hold kLdNameChars (64) characters.
int draw_to_symbol_dialog(AppState* app, HWND owner, int* treatment, int* spacing, int* type, char* name)
{
    if (!app)
        return 12;
    LdDrawToSymbol d{app, 4, 0, 1, ""};
    if (DialogBoxParam(nullptr, "DRAW2SYMBOL_DLG", owner, ld_draw_proc, reinterpret_cast<LPARAM>(&d)) != 0)
        return 12;
    if (treatment)
        *treatment = d.treatment;
    if (spacing)
        *spacing = d.spacing;
    if (type)
        *type = d.type;
    if (name)
        str_copy_n(name, d.name, kLdNameChars);
    return 0;
}

int lib_symbol_border_dialog(AppState* app, HWND owner, int* spacing)
{
    if (!app)
        return 2;
    // The choice starts as 2, so a dialog that fails to open counts as a cancelled save; that is
    // why the result of DialogBoxParam is not looked at.
    LdBorder b{app, 2, spacing ? *spacing : g_ld_border_spacing};
    DialogBoxParam(nullptr, "SYMBOL_OUTLINE_DLG", owner, ld_border_proc, reinterpret_cast<LPARAM>(&b));
    // The new spacing is remembered and handed back just for Add Border. With the other two
    // choices the caller's value stays as it was.
    if (b.choice == 1) {
        g_ld_border_spacing = b.spacing;
        if (spacing)
            *spacing = b.spacing;
    }
    return b.choice;
}

// Returns 0 when the save may go on and 12 when the user cancelled it. Without a symbol document,
// or when sym_box returns nonzero, it goes on without a question.
int lib_symbol_border_check(AppState* app)
{
    SymbolDef* doc = ld_symbol_document(app);
    Box box{};
    if (!doc || sym_box(doc, &box))
        return 0;
    int spacing = g_ld_border_spacing;
    const int choice = lib_symbol_border_dialog(app, app->window ? app->window->main : nullptr, &spacing);
    if (choice == 2)
        return 12;
    if (choice == 1) {
        // The border is the extent of the symbol's items widened by the spacing on all four sides.
        // Items spanning 0,0 to 1000,500 with a spacing of 50 give a box from -50,-50 to 1050,550.
        sym_items_box(doc, &box);
        box.minx -= spacing;
        box.miny -= spacing;
        box.maxx += spacing;
        box.maxy += spacing;
        sym_box_set(doc, &box);
    }
    return 0;
}

int cmd_symbol_edit_change_symbol_type(AppState* app)
{
    return symbol_type_dialog(app);
}
