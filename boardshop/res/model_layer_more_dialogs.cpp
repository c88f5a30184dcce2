// Dialog templates of the layer mapping, layer reorder, layer bar and layer
// set services: the Layer Map Table, the import mapping dialogs, Reorder
// Layers with its number and delay dialogs, the layer bar and the layer-set
// editors.
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Builds the layer mapping, reordering, bar and set dialogs as control lists and registers them.
// Where a dialog shows repeated rows, a loop creates a fixed number of them and gives each control
// the id of its column's base plus the row; a scroll bar beside them spans the same height. Many
// texts are left empty and must be filled in by the code that runs the dialog. One builder with
// two flags produces the three layer-set dialogs, so a change there affects all of them.
DialogTemplate lmoredlg_map()
{
    DialogTemplate t;
    t.name = "LMAP_DLG";
    t.caption = "Layer Map Table";
    t.cx = 330;
    t.cy = 290;
    t.items = {
        res_item(-1, "STATIC", "Lyr", 5, 4, 16, 10),
        res_item(-1, "STATIC", "Name", 24, 4, 70, 10),
        res_item(-1, "STATIC", "Type", 98, 4, 70, 10),
        res_item(-1, "STATIC", "Map To Layer", 172, 4, 130, 10),
    };
    // Each layer row has three read-only texts and one combo box for the target. The texts start 2
    // units lower than the box to line up with its contents. The scroll bar covers y 16 to 254,
    // enough for sixteen rows: the last would start at 241 and its text end at 253.
    for (int row = 0; row < kLmapRows; ++row) {
        const int y = 16 + row * 15;
        t.items.push_back(res_item(kLmapNumber + row, "STATIC", "", 5, y + 2, 16, 10));
        t.items.push_back(res_item(kLmapName + row, "STATIC", "", 24, y + 2, 70, 10));
        t.items.push_back(res_item(kLmapType + row, "STATIC", "", 98, y + 2, 70, 10));
        t.items.push_back(res_item(kLmapTarget + row, "COMBOBOX", "", 172, y, 130, 120,
                                   CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
    }
    t.items.push_back(res_item(kLmapScroll, "SCROLLBAR", "", 310, 16, 10, 238, SBS_VERT));
    t.items.push_back(res_item(kLmapDefault, "BUTTON", "Default", 5, 262, 50, 14, WS_TABSTOP));
    t.items.push_back(res_item(kLmapByNum, "BUTTON", "By Num", 60, 262, 50, 14, WS_TABSTOP));
    t.items.push_back(res_item(IDOK, "BUTTON", "OK", 190, 262, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(IDCANCEL, "BUTTON", "Cancel", 250, 262, 50, 14, WS_TABSTOP));
    return t;
}

DialogTemplate lmoredlg_import()
{
    DialogTemplate t;
    t.name = "LYRMAP_DLG";
    t.caption = "IMPORT Layer Mapping";
    t.cx = 300;
    t.cy = 200;
    // Both headings are empty but have ids, so the code that opens the dialog can name the two
    // sides of the mapping.
    t.items = {
        res_item(kLmapImpSourceHead, "STATIC", "", 5, 4, 80, 10),
        res_item(kLmapImpOwnHead, "STATIC", "", 130, 4, 120, 10),
    };
    // The space down to the buttons at y 176 holds ten rows: the tenth starts at 151 and ends at
    // 163, while an eleventh would cover 166 to 178 and overlap them.
    for (int row = 0; row < kLmapImpRows; ++row) {
        const int y = 16 + row * 15;
        t.items.push_back(res_item(kLmapImpNumber + row, "STATIC", "", 5, y + 2, 20, 10));
        t.items.push_back(res_item(kLmapImpName + row, "STATIC", "", 26, y + 2, 50, 10));
        // The two arrow buttons of a row differ in id base as well as in text, so a handler can
        // tell from the id alone which was pressed and in which row. No button style is needed,
        // since BS_PUSHBUTTON is zero.
        t.items.push_back(res_item(kLmapImpOne + row, "BUTTON", " >", 80, y, 18, 12, WS_TABSTOP));
        t.items.push_back(res_item(kLmapImpMany + row, "BUTTON", ">>>", 100, y, 22, 12, WS_TABSTOP));
        t.items.push_back(res_item(kLmapImpTarget + row, "STATIC", "", 130, y + 2, 140, 10));
    }
    t.items.push_back(res_item(kLmapImpScroll, "SCROLLBAR", "", 280, 16, 10, 148, SBS_VERT));
    t.items.push_back(res_item(kLmapImpEdit, "BUTTON", "Edit Layers", 5, 176, 60, 14, WS_TABSTOP));
    t.items.push_back(res_item(IDOK, "BUTTON", "OK", 170, 176, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(IDCANCEL, "BUTTON", "Cancel", 230, 176, 50, 14, WS_TABSTOP));
    return t;
}

DialogTemplate lmoredlg_targets()
{
    DialogTemplate t;
    t.name = "MLYRMAP_DLG";
    t.caption = "Select Target Layers";
    t.cx = 200;
    t.cy = 200;
    t.items = {res_item(kLmapSelHead, "STATIC", "", 5, 4, 190, 10)};
    // Each row is a single check box whose own text serves as the label, empty until filled in.
    // BS_CHECKBOX does not toggle on a click, so the dialog code must change the mark itself, and
    // can keep it in step with its data when the rows scroll.
    for (int row = 0; row < kLmapSelRows; ++row)
        t.items.push_back(res_item(kLmapSelCheck + row, "BUTTON", "", 5, 16 + row * 15, 170, 12,
                                   BS_CHECKBOX | WS_TABSTOP));
    t.items.push_back(res_item(kLmapSelScroll, "SCROLLBAR", "", 182, 16, 10, 148, SBS_VERT));
    t.items.push_back(res_item(kLmapSelToggle, "BUTTON", "All On", 5, 176, 50, 14, WS_TABSTOP));
    t.items.push_back(res_item(IDOK, "BUTTON", "OK", 80, 176, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(IDCANCEL, "BUTTON", "Cancel", 140, 176, 50, 14, WS_TABSTOP));
    return t;
}

DialogTemplate lmoredlg_reorder()
{
    DialogTemplate t;
    t.name = "LYRSHFLDLG";
    t.caption = "Reorder Layers";
    t.cx = 240;
    t.cy = 250;
    // The list is a static control with SS_BLACKFRAME, which draws an outline and nothing else. It
    // holds no items and no selection, so the rows must be drawn and clicks worked out by the
    // dialog code. The scroll bar has the same top and height as the frame, 28 and 192, and the
    // two should be changed together.
    t.items = {
        res_item(kLshfHelp, "STATIC", "Select layer, then choose insert point", 5, 4, 220, 10),
        res_item(kLshfHeadName, "STATIC", "Filename", 30, 16, 100, 10),
        res_item(kLshfHeadType, "STATIC", "Type", 130, 16, 80, 10),
        res_item(kLshfList, "STATIC", "", 5, 28, 210, 192, SS_BLACKFRAME),
        res_item(kLshfScroll, "SCROLLBAR", "", 218, 28, 10, 192, SBS_VERT),
        res_item(kLshfRenumber, "BUTTON", "Renumber", 5, 228, 44, 14, WS_TABSTOP),
        res_item(kLshfChangeNumber, "BUTTON", "Change Number...", 54, 228, 64, 14, WS_TABSTOP),
        res_item(IDOK, "BUTTON", "OK", 124, 228, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 180, 228, 50, 14, WS_TABSTOP),
    };
    return t;
}

DialogTemplate lmoredlg_number()
{
    DialogTemplate t;
    t.name = "CHGNUMBERDLG";
    t.caption = "Change Layer Number";
    t.cx = 160;
    t.cy = 70;
    // The old number is a static text and cannot be edited; the new one is typed into the edit box
    // beneath it.
    t.items = {
        res_item(-1, "STATIC", "Old Number:", 5, 6, 60, 10),
        res_item(kLshfOldNumber, "STATIC", "", 70, 6, 40, 10),
        res_item(-1, "STATIC", "New Number:", 5, 24, 60, 10),
        res_item(kLshfNewNumber, "EDIT", "", 70, 22, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(IDOK, "BUTTON", "OK", 20, 48, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 90, 48, 50, 14, WS_TABSTOP),
    };
    return t;
}

DialogTemplate lmoredlg_delay()
{
    DialogTemplate t;
    t.name = "LYRSCROLLDLG";
    // The caption is the prompt, as the dialog has no label beside its edit box. Shortening it
    // would leave the user without the unit.
    t.caption = "Enter the delay (in seconds) to wait before scrolling.  Decimals OK";
    t.cx = 200;
    t.cy = 60;
    t.items = {
        res_item(kLshfDelayText, "EDIT", "", 5, 8, 80, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(IDOK, "BUTTON", "OK", 40, 36, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 110, 36, 50, 14, WS_TABSTOP),
    };
    return t;
}

// A narrow child window; the buttons are stacked again at every layout.
DialogTemplate lmoredlg_bar()
{
    DialogTemplate t;
    t.name = "LYRBARDLG";
    t.caption = "Layers";
    // Replaces the style the template starts with, which the other builders leave alone. WS_CHILD
    // makes the bar live inside a parent window, and without WS_CAPTION it has no title bar to
    // show its caption in.
    t.style = WS_CHILD | WS_BORDER;
    t.cx = 36;
    t.cy = 300;
    // The positions are starting values. The down and up buttons share one line, each 18 units
    // wide, half of the bar's 36, and are owner-drawn, so their empty text is no loss as long as
    // the owner paints them.
    t.items = {
        res_item(kLbarRedraw, "BUTTON", "Redraw", 0, 0, 36, 12),
        res_item(kLbarAddLayer, "BUTTON", "Add Lyr", 0, 12, 36, 12),
        res_item(kLbarAllOn, "BUTTON", "All On", 0, 24, 36, 12),
        res_item(kLbarAllOff, "BUTTON", "All Off", 0, 36, 36, 12),
        res_item(kLbarDown, "BUTTON", "", 0, 48, 18, 12, BS_OWNERDRAW),
        res_item(kLbarUp, "BUTTON", "", 18, 48, 18, 12, BS_OWNERDRAW),
    };
    return t;
}

// The layer-set editors: a list of sets (list forms) or the one set's name,
// ten member rows beside a scroll bar, and the set buttons.
DialogTemplate lmoredlg_set(const char* name, bool list_form, bool drill)
{
    DialogTemplate t;
    t.name = name;
    t.caption = "Layer Sets";
    t.cx = 300;
    t.cy = 250;
    // Every position in the left column below the list follows from this value. With the list,
    // which ends at y 65, the name box is at 70 and the rows start at 90; without it they move up
    // to 20 and 40.
    const int rows_y = list_form ? 90 : 40;
    if (list_form)
        t.items.push_back(res_item(kLsetList, "LISTBOX", "", 5, 5, 200, 60, LBS_NOTIFY | WS_VSCROLL | WS_BORDER));
    t.items.push_back(res_item(-1, "STATIC", "Name:", 5, rows_y - 18, 30, 10));
    t.items.push_back(res_item(kLsetName, "EDIT", "", 38, rows_y - 20, 80, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
    if (!list_form)
        t.items.push_back(res_item(kLsetHotkey, "STATIC", "", 124, rows_y - 18, 100, 10));
    // Rows step by 14. In the list forms the tenth starts at y 216 and ends at 228, just above OK
    // at 230, so there is no room for another.
    for (int row = 0; row < kLsetRows; ++row) {
        const int y = rows_y + row * 14;
        t.items.push_back(res_item(kLsetOrder + row, "BUTTON", "", 5, y, 24, 12, WS_TABSTOP));
        t.items.push_back(res_item(kLsetLayer + row, "STATIC", "", 34, y + 2, 160, 10));
    }
    // The height of 138 is nine steps of 14 plus a last row of 12, so it matches ten rows exactly
    // and must follow any change of kLsetRows or the step.
    t.items.push_back(res_item(kLsetScroll, "SCROLLBAR", "", 198, rows_y, 10, 138, SBS_VERT));
    // The drill block fills the right column from y 5 to 65, above the Add button at 90, so it can
    // be left out without moving anything else.
    if (drill) {
        t.items.push_back(res_item(kLsetDrill, "BUTTON", "Drill Data", 214, 5, 50, 14, WS_TABSTOP));
        t.items.push_back(res_item(kLsetDrillText, "STATIC", "", 214, 22, 80, 10));
        t.items.push_back(res_item(kLsetThru, "BUTTON", "Thru Drill", 214, 38, 50, 14, WS_TABSTOP));
        t.items.push_back(res_item(kLsetThruText, "STATIC", "", 214, 55, 80, 10));
    }
    t.items.push_back(res_item(kLsetAdd, "BUTTON", "Add", 214, 90, 50, 14, WS_TABSTOP));
    t.items.push_back(res_item(kLsetDelete, "BUTTON", "Delete", 214, 108, 50, 14, WS_TABSTOP));
    // Reset exists in the single-set form alone. The list forms keep its place empty, so Check
    // stays at y 144 in all three.
    if (!list_form)
        t.items.push_back(res_item(kLsetReset, "BUTTON", "Reset", 214, 126, 50, 14, WS_TABSTOP));
    t.items.push_back(res_item(kLsetCheck, "BUTTON", "Check", 214, 144, 50, 14, WS_TABSTOP));
    t.items.push_back(res_item(IDOK, "BUTTON", "OK", 170, 230, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(IDCANCEL, "BUTTON", "Cancel", 230, 230, 50, 14, WS_TABSTOP));
    return t;
}

}  // namespace

void res_register_layer_more_templates()
{
    register_dialog_template(lmoredlg_map());
    register_dialog_template(lmoredlg_import());
    register_dialog_template(lmoredlg_targets());
    register_dialog_template(lmoredlg_reorder());
    register_dialog_template(lmoredlg_number());
    register_dialog_template(lmoredlg_delay());
    register_dialog_template(lmoredlg_bar());
    // The flags are list_form, then drill: the user sets get the list alone, the drill sets get
    // the list and the drill block, and the stackup gets the single-set form with the hotkey text
    // and Reset.
    register_dialog_template(lmoredlg_set("LSET_USER_DLG", true, false));
    register_dialog_template(lmoredlg_set("LSET_DRILL_DLG", true, true));
    register_dialog_template(lmoredlg_set("LSET_STACKUP_DLG", false, false));
}
