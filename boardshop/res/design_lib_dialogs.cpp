// Dialog templates of the library item dialogs: choosing an item
// (LIBITEM_DLG, SYMBOL_DLG), naming one for Save As (LIBSAVE_DLG,
// SYMSAVE_DLG), a symbol's type (CHGSYMBOL_DLG), a symbol saved without a
// border (SYMBOL_OUTLINE_DLG) and the Draw To Symbol settings
// (DRAW2SYMBOL_DLG).
#include "design/lib_dialogs.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Builds the templates of the library dialogs from a shared set of styles, button helpers and
// kLibDlg ids. Controls with the same role carry the same id in several dialogs, such as the list,
// the name field and the four symbol types, so code can address them alike whichever template is
// open. Each builder returns its template by value, and res_register_design_lib_templates
// registers them all. The symbol saving dialog is made by extending the plain saving one, so a
// change to that one reaches both.
constexpr DWORD kLdResEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// There is no sorting style, so entries stay in the order in which they are added. LBS_NOTIFY is
// what makes selection changes and double clicks reach the dialog.
constexpr DWORD kLdResList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// The AUTO style clears the other radio buttons of the same group on a click. WS_GROUP is left out
// on purpose of grouping: it is added only to the first button of a set, since on each one it
// would split the set into groups of one.
constexpr DWORD kLdResRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kLdResButton = BS_PUSHBUTTON | WS_TABSTOP;

// Marked as the default button, so Enter triggers it in the dialogs that use this helper. Only the
// position varies; the size is fixed at 50 by 14.
DialogItem ld_res_ok(int x, int y) { return res_item(kLibDlgOk, "BUTTON", "OK", x, y, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP); }
DialogItem ld_res_cancel(int x, int y) { return res_item(kLibDlgCancel, "BUTTON", "Cancel", x, y, 50, 14, kLdResButton); }

DialogTemplate ld_res_item()
{
    DialogTemplate t;
    t.name = "LIBITEM_DLG";
    t.caption = "Get Library Item";
    t.cx = 330;
    t.cy = 230;
    // The path field adds ES_READONLY to the common edit style, so its text can be selected and
    // scrolled but not typed over. WS_GROUP on Project Library ties it to External Library as one
    // choice.
    t.items = {
        res_item(kLibDlgList, "LISTBOX", "", 8, 8, 120, 150, kLdResList),
        res_item(kLibDlgPreview, "STATIC", "", 136, 8, 186, 120, SS_BLACKRECT),
        res_item(-1, "STATIC", "Item name:", 8, 164, 50, 10),
        res_item(kLibDlgName, "EDIT", "", 60, 162, 68, 12, kLdResEdit),
        res_item(kLibDlgProject, "BUTTON", "Project Library", 136, 134, 90, 10, kLdResRadio | WS_GROUP),
        res_item(kLibDlgExternal, "BUTTON", "External Library:", 136, 148, 90, 10, kLdResRadio),
        res_item(kLibDlgLibrary, "BUTTON", "Library", 232, 146, 44, 14, kLdResButton),
        res_item(kLibDlgPath, "EDIT", "", 136, 164, 186, 12, kLdResEdit | ES_READONLY),
        res_item(kLibDlgDelete, "BUTTON", "Delete Item", 8, 184, 60, 14, kLdResButton),
        res_item(kLibDlgMergeLib, "BUTTON", "Merge Lib", 74, 184, 54, 14, kLdResButton),
        res_item(kLibDlgSaveLib, "BUTTON", "Save Lib", 136, 184, 50, 14, kLdResButton),
        ld_res_ok(210, 208),
        ld_res_cancel(270, 208),
    };
    return t;
}

// Uses the same ids as the library item dialog for the list, preview, name and Delete, but has no
// Project or External choice, path field or library buttons. Code that serves both dialogs cannot
// count on those controls being there.
DialogTemplate ld_res_symbol()
{
    DialogTemplate t;
    t.name = "SYMBOL_DLG";
    t.caption = "Get Symbol";
    t.cx = 330;
    t.cy = 200;
    t.items = {
        res_item(kLibDlgList, "LISTBOX", "", 8, 8, 120, 150, kLdResList),
        res_item(kLibDlgPreview, "STATIC", "", 136, 8, 186, 150, SS_BLACKRECT),
        res_item(-1, "STATIC", "Item name:", 8, 164, 50, 10),
        res_item(kLibDlgName, "EDIT", "", 60, 162, 68, 12, kLdResEdit),
        res_item(kLibDlgDelete, "BUTTON", "Delete Item", 8, 180, 60, 14, kLdResButton),
        ld_res_ok(210, 180),
        ld_res_cancel(270, 180),
    };
    return t;
}

// The right-hand column is empty below y = 48, and ld_res_symbol_save puts its symbol types there.
// Moving or adding controls in that area affects the symbol dialog as well.
DialogTemplate ld_res_save()
{
    DialogTemplate t;
    t.name = "LIBSAVE_DLG";
    t.caption = "Save library item";
    t.cx = 220;
    t.cy = 200;
    t.items = {
        res_item(-1, "STATIC", "Item name:", 8, 8, 50, 10),
        res_item(kLibDlgName, "EDIT", "", 60, 6, 150, 12, kLdResEdit),
        res_item(kLibDlgList, "LISTBOX", "", 8, 24, 120, 140, kLdResList),
        res_item(kLibDlgProject, "BUTTON", "Project Library", 136, 24, 78, 10, kLdResRadio | WS_GROUP),
        res_item(kLibDlgExternal, "BUTTON", "External Library", 136, 38, 78, 10, kLdResRadio),
        ld_res_ok(100, 178),
        ld_res_cancel(160, 178),
    };
    return t;
}

DialogTemplate ld_res_symbol_save()
{
    // Starts from a complete copy, keeping the size of 220 by 200, the list, the library choice
    // and both buttons. Only the name and caption are replaced, and the name must be, because both
    // templates are registered.
    DialogTemplate t = ld_res_save();
    t.name = "SYMSAVE_DLG";
    t.caption = "Save Symbol";
    t.items.push_back(res_item(kLibDlgFrame, "BUTTON", "Save Symbol As", 136, 56, 78, 70, BS_GROUPBOX));
    // WS_GROUP starts a second radio group here. Without it, choosing a symbol type would clear
    // the Project or External choice made above. The last button ends at y = 120, inside the
    // frame's end at 126.
    t.items.push_back(res_item(kLibDlgCoupon, "BUTTON", "Coupon", 142, 68, 68, 10, kLdResRadio | WS_GROUP));
    t.items.push_back(res_item(kLibDlgPinningHole, "BUTTON", "Pinning Hole", 142, 82, 68, 10, kLdResRadio));
    t.items.push_back(res_item(kLibDlgFiducial, "BUTTON", "Fiducial", 142, 96, 68, 10, kLdResRadio));
    t.items.push_back(res_item(kLibDlgTitleBlock, "BUTTON", "Title Block", 142, 110, 68, 10, kLdResRadio));
    return t;
}

// Holds only the four symbol types, with the ids they have in the saving dialog, as one radio
// group opened by Coupon.
DialogTemplate ld_res_symbol_type()
{
    DialogTemplate t;
    t.name = "CHGSYMBOL_DLG";
    t.caption = "Symbol Type";
    t.cx = 140;
    t.cy = 110;
    t.items = {
        res_item(kLibDlgCoupon, "BUTTON", "Coupon", 12, 10, 100, 10, kLdResRadio | WS_GROUP),
        res_item(kLibDlgPinningHole, "BUTTON", "Pinning Hole", 12, 26, 100, 10, kLdResRadio),
        res_item(kLibDlgFiducial, "BUTTON", "Fiducial", 12, 42, 100, 10, kLdResRadio),
        res_item(kLibDlgTitleBlock, "BUTTON", "Title Block", 12, 58, 100, 10, kLdResRadio),
        ld_res_ok(14, 86),
        ld_res_cancel(76, 86),
    };
    return t;
}

DialogTemplate ld_res_symbol_outline()
{
    DialogTemplate t;
    t.name = "SYMBOL_OUTLINE_DLG";
    t.caption = "Missing Symbol Border Treatment";
    t.cx = 220;
    t.cy = 130;
    // The message is split over two texts of one line each. Cancel Save Operation is a radio
    // choice with its own id, kLibDlgCancelSave, confirmed with OK, and is distinct from the
    // Cancel button's kLibDlgCancel. The unit text beside the spacing field starts out empty.
    t.items = {
        res_item(-1, "STATIC", "The symbol has no border.  A border is", 8, 8, 204, 10),
        res_item(-1, "STATIC", "required before being added to a panel.", 8, 18, 204, 10),
        res_item(kLibDlgAsIs, "BUTTON", "Save Data As Is", 12, 36, 120, 10, kLdResRadio | WS_GROUP),
        res_item(kLibDlgAddBorder, "BUTTON", "Add Border and Save", 12, 50, 120, 10, kLdResRadio),
        res_item(kLibDlgCancelSave, "BUTTON", "Cancel Save Operation", 12, 64, 120, 10, kLdResRadio),
        res_item(-1, "STATIC", "Spacing:", 24, 82, 40, 10),
        res_item(kLibDlgSpacing, "EDIT", "", 66, 80, 60, 12, kLdResEdit),
        res_item(kLibDlgUnits, "STATIC", "", 130, 82, 40, 10),
        ld_res_ok(50, 106),
        ld_res_cancel(112, 106),
    };
    return t;
}

DialogTemplate ld_res_draw_to_symbol()
{
    DialogTemplate t;
    t.name = "DRAW2SYMBOL_DLG";
    t.caption = "Draw To Symbol";
    t.cx = 260;
    t.cy = 200;
    // The combo box's height of 60 counts the opened list, which may reach y = 192; closed, it
    // stays clear of the buttons at 178. The four types form one radio group inside the frame,
    // which spans y 24 to 94.
    t.items = {
        res_item(-1, "STATIC", "Symbol name:", 8, 8, 60, 10),
        res_item(kLibDlgSymbolName, "EDIT", "", 70, 6, 182, 12, kLdResEdit),
        res_item(kLibDlgList, "LISTBOX", "", 8, 24, 110, 120, kLdResList),
        res_item(kLibDlgFrame, "BUTTON", "Symbol Type", 126, 24, 126, 70, BS_GROUPBOX),
        res_item(kLibDlgCoupon, "BUTTON", "Coupon", 132, 36, 100, 10, kLdResRadio | WS_GROUP),
        res_item(kLibDlgPinningHole, "BUTTON", "Pinning Hole", 132, 50, 100, 10, kLdResRadio),
        res_item(kLibDlgFiducial, "BUTTON", "Fiducial", 132, 64, 100, 10, kLdResRadio),
        res_item(kLibDlgTitleBlock, "BUTTON", "Title Block", 132, 78, 100, 10, kLdResRadio),
        res_item(-1, "STATIC", "Border Spacing:", 126, 102, 60, 10),
        res_item(kLibDlgSpacing, "EDIT", "", 188, 100, 40, 12, kLdResEdit),
        res_item(kLibDlgUnits, "STATIC", "", 230, 102, 24, 10),
        res_item(-1, "STATIC", "Layer Treatment", 126, 120, 100, 10),
        res_item(kLibDlgTreatment, "COMBOBOX", "", 126, 132, 126, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        ld_res_ok(140, 178),
        ld_res_cancel(200, 178),
    };
    return t;
}

}  // namespace

// Passes each builder's result straight to the registry and keeps no copy here.
void res_register_design_lib_templates()
{
    register_dialog_template(ld_res_item());
    register_dialog_template(ld_res_symbol());
    register_dialog_template(ld_res_save());
    register_dialog_template(ld_res_symbol_save());
    register_dialog_template(ld_res_symbol_type());
    register_dialog_template(ld_res_symbol_outline());
    register_dialog_template(ld_res_draw_to_symbol());
}
