// Dialog templates of the data model's layer services: the layer chooser,
// the Set Layer and Kill Layer number dialogs, the Layer Table and its NC
// tool-table chooser.
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Builds the layer dialogs as control lists and registers them under their names. Some layouts are
// reused: the multiple-choice list is a changed copy of the single-choice one, and one builder
// with two sets of arguments yields both number dialogs. The layer table is generated row by row,
// with ids computed from a base and the row number. Registration also runs the function that adds
// the further layer dialogs, so a single call covers both groups.
DialogTemplate lyrdlg_select()
{
    DialogTemplate t;
    t.name = "LAYERSELECT_DLG";
    t.caption = "Layer List";
    t.cx = 160;
    t.cy = 180;
    t.items = {
        res_item(kLyrPickList, "LISTBOX", "", 5, 5, 150, 148, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(IDOK, "BUTTON", "OK", 20, 160, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 90, 160, 50, 14, WS_TABSTOP),
    };
    return t;
}

DialogTemplate lyrdlg_select_multi()
{
    // Starting from the single-choice template keeps size, caption and buttons the same in both.
    // The name must change, or two templates would be registered under one name.
    DialogTemplate t = lyrdlg_select();
    t.name = "LAYERSELECT_MULTI_DLG";
    // Replaces the list box by position, so it has to stay the first item in lyrdlg_select; if a
    // control were put before it there, that control would be overwritten and two lists would
    // remain. With LBS_MULTIPLESEL each click toggles one item, so the choice must be read as a
    // set and not as one current index.
    t.items[0] = res_item(kLyrPickList, "LISTBOX", "", 5, 5, 150, 148,
                          LBS_NOTIFY | LBS_MULTIPLESEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP);
    return t;
}

// Both dialogs made here have the same control ids and differ in name and caption alone. The label
// shows the expected form of input, but the edit box accepts any text, so checking it is left to
// the code that reads it.
DialogTemplate lyrdlg_on_off(const char* name, const char* caption)
{
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.cx = 180;
    t.cy = 60;
    t.items = {
        res_item(-1, "STATIC", "Layers (e.g. 1, 3-5):", 5, 8, 80, 10),
        res_item(kLyrOnOffText, "EDIT", "", 88, 6, 85, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(IDOK, "BUTTON", "OK", 30, 36, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 100, 36, 50, 14, WS_TABSTOP),
    };
    return t;
}

// Sixteen rows of layer controls beside a scroll bar.
DialogTemplate lyrdlg_table()
{
    DialogTemplate t;
    t.name = "LAYEREDIT_DLG";
    t.caption = "Layer Table";
    t.cx = 372;
    t.cy = 290;
    // The status heading has an id of its own, unlike the other headings, so its text can be
    // reached while the dialog is open.
    t.items = {
        res_item(-1, "STATIC", "Lyr", 5, 4, 16, 10),
        res_item(-1, "STATIC", "Name", 24, 4, 60, 10),
        res_item(-1, "STATIC", "Type", 92, 4, 80, 10),
        res_item(-1, "STATIC", "Draw", 176, 4, 20, 10),
        res_item(-1, "STATIC", "Flash", 200, 4, 22, 10),
        res_item(kLyrTblStatusText, "STATIC", "<- Status ->", 226, 4, 46, 10),
        res_item(-1, "STATIC", "Active", 276, 4, 24, 10),
        res_item(-1, "STATIC", "Top", 304, 4, 18, 10),
        res_item(-1, "STATIC", "Data", 326, 4, 20, 10),
    };
    // A control's id is its column's base plus the row, so a handler gets the row back by
    // subtracting the base. The bases must therefore lie at least kLyrTblRows apart. Rows step by
    // 15: row 15 starts at y 241 and ends at 253, and a seventeenth row would start at 256 and
    // reach into the buttons at 262.
    for (int row = 0; row < kLyrTblRows; ++row) {
        const int y = 16 + row * 15;
        t.items.push_back(res_item(kLyrTblNumber + row, "STATIC", "", 5, y + 2, 16, 10));
        t.items.push_back(res_item(kLyrTblName + row, "EDIT", "", 24, y, 64, 12,
                                   ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
        // The height of 120 includes the drop-down list, not just the closed box, which is why it
        // is far larger than the row step.
        t.items.push_back(res_item(kLyrTblType + row, "COMBOBOX", "", 92, y, 80, 120,
                                   CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
        // Owner-drawn buttons have no look of their own; the dialog must paint them when asked.
        t.items.push_back(res_item(kLyrTblDraw + row, "BUTTON", "", 178, y, 12, 12, BS_OWNERDRAW));
        t.items.push_back(res_item(kLyrTblFlash + row, "BUTTON", "", 204, y, 12, 12, BS_OWNERDRAW));
        t.items.push_back(res_item(kLyrTblStatus + row, "BUTTON", "", 234, y, 30, 12, BS_PUSHBUTTON | WS_TABSTOP));
        // These are not automatic radio buttons, so the dialog code sets and clears the marks
        // itself. Automatic ones would fall into a single group here, as no control starts a new
        // one, and choosing an Active row would clear the Top mark as well. The Data check box
        // likewise does not toggle by itself.
        t.items.push_back(res_item(kLyrTblActive + row, "BUTTON", "", 282, y, 12, 12, BS_RADIOBUTTON));
        t.items.push_back(res_item(kLyrTblTop + row, "BUTTON", "", 306, y, 12, 12, BS_RADIOBUTTON));
        t.items.push_back(res_item(kLyrTblData + row, "BUTTON", "", 330, y, 12, 12, BS_CHECKBOX));
    }
    // Spans y 16 to 254, the height of sixteen rows, so it has to be resized if the row count or
    // step changes.
    t.items.push_back(res_item(kLyrTblScroll, "SCROLLBAR", "", 354, 16, 10, 238, SBS_VERT));
    t.items.push_back(res_item(kLyrTblAdd, "BUTTON", "Add Layers", 5, 262, 52, 14, WS_TABSTOP));
    t.items.push_back(res_item(kLyrTblToggle, "BUTTON", "All Off", 62, 262, 44, 14, WS_TABSTOP));
    t.items.push_back(res_item(kLyrTblBySet, "BUTTON", "By Layer Set", 111, 262, 56, 14, WS_TABSTOP));
    t.items.push_back(res_item(kLyrTblRedraw, "BUTTON", "Redraw", 172, 262, 44, 14, WS_TABSTOP));
    t.items.push_back(res_item(IDOK, "BUTTON", "OK", 236, 262, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(IDCANCEL, "BUTTON", "Cancel", 296, 262, 50, 14, WS_TABSTOP));
    return t;
}

DialogTemplate lyrdlg_tool_table()
{
    DialogTemplate t;
    t.name = "GET_NC_TOOL_TBL_DLG";
    t.caption = "Assign NC Tool Table";
    t.cx = 160;
    t.cy = 130;
    t.items = {
        res_item(kLyrToolTblList, "LISTBOX", "", 5, 5, 150, 98, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(IDOK, "BUTTON", "OK", 20, 110, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 90, 110, 50, 14, WS_TABSTOP),
    };
    return t;
}

DialogTemplate lyrdlg_add_nc()
{
    DialogTemplate t;
    t.name = "ADD_NCDATA_LYR_DLG";
    t.caption = "Add NC Data Layers";
    t.cx = 200;
    t.cy = 150;
    // The count starts as 1. Primary opens the radio group and Secondary joins it, but neither is
    // checked by the template. The list box lacks LBS_NOTIFY and so does not report selection
    // changes; the choice has to be read when it is needed.
    t.items = {
        res_item(-1, "STATIC", "Number of New NC Data Layers:", 5, 8, 110, 10),
        res_item(kLyrNcCount, "EDIT", "1", 120, 6, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kLyrNcPrimary, "BUTTON", "Primary", 5, 24, 60, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(kLyrNcSecondary, "BUTTON", "Secondary", 70, 24, 60, 12, BS_AUTORADIOBUTTON),
        res_item(kLyrNcTables, "LISTBOX", "", 5, 40, 190, 80, WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(IDOK, "BUTTON", "OK", 40, 128, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 110, 128, 50, 14, WS_TABSTOP),
    };
    return t;
}

}  // namespace

void res_register_layer_templates()
{
    register_dialog_template(lyrdlg_select());
    register_dialog_template(lyrdlg_select_multi());
    register_dialog_template(lyrdlg_on_off("SETLAYER_DLG", "Set Layer"));
    register_dialog_template(lyrdlg_on_off("KILLLAYER_DLG", "Kill Layer"));
    register_dialog_template(lyrdlg_table());
    register_dialog_template(lyrdlg_tool_table());
    register_dialog_template(lyrdlg_add_nc());
    // Chains to the registration function in model_layer_more_dialogs.cpp, which adds ten more
    // templates.
    res_register_layer_more_templates();
}
