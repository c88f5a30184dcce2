// Dialog templates of the aperture code: the D-code chooser, the aperture
// table with its Find Custom chooser, and the Draw->Custom options with its
// D-code chooser.
#include "aperture/aperture.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Builds the aperture dialogs' templates and hands them to the platform layer. Each builder fills
// a fresh local DialogTemplate with a name, caption, size and item list and returns it by value,
// so the builders share no state; res_register_aperture_templates at the end is their only caller.
// Code that runs a dialog is tied to its template by the control ids alone, and those hold within
// one dialog: 1005 is OK in two of them and Next Undefined in the aperture table. Plain check
// boxes and radios (BS_CHECKBOX, BS_RADIOBUTTON) do not change on a click, so the dialog's own
// code has to set their state.
DialogTemplate dcode_dlg()
{
    DialogTemplate t;
    t.name = "DCODE_DLG";
    t.caption = "Aperture List";
    t.cx = 180;
    t.cy = 170;
    // LBS_NOTIFY makes the list report selection changes and double clicks to the dialog; without
    // it a pick would pass unnoticed. The number can be typed in 2100 or chosen in 1997. OK is the
    // default push button, so Enter reaches it from the edit field. The buttons are 1998 and 1999,
    // not IDOK and IDCANCEL, and a handler must test for those values.
    t.items = {
        res_item(1000, "STATIC", "Enter Dcode #:", 8, 8, 60, 10),
        res_item(2100, "EDIT", "", 70, 6, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1997, "LISTBOX", "", 8, 24, 164, 118, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 30, 148, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 100, 148, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// Draw->Custom's options.
DialogTemplate autobuild_custom_dlg()
{
    DialogTemplate t;
    t.name = "AutobuildCustomDlg";
    t.caption = "Draw->Custom";
    t.cx = 170;
    t.cy = 90;
    // The name is edit 1000. Both check boxes are plain, so a click on 1001 or 1004 only notifies
    // the dialog, whose code must flip the mark. The D-code sits in the caption of push button
    // 1002, which reads "10" until code sets another text. Neither OK nor Cancel has the default
    // button style.
    t.items = {
        res_item(-1, "STATIC", "Name", 8, 10, 30, 10),
        res_item(1000, "EDIT", "", 40, 8, 120, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1001, "BUTTON", "Assign to Dcode:", 8, 28, 80, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1002, "BUTTON", "10", 92, 27, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1004, "BUTTON", "Convert to Polygons", 8, 46, 100, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1005, "BUTTON", "OK", 30, 68, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1006, "BUTTON", "Cancel", 90, 68, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// The unassigned D-codes to choose from.
DialogTemplate ac_choose_dlg()
{
    DialogTemplate t;
    t.name = "ACChooseDlg";
    t.caption = "Choose Dcode";
    t.cx = 120;
    t.cy = 110;
    // For a drop-down combo box the height covers the opened list as well as the closed field: 70
    // units from y 8 reach to 78, which stays above the buttons at 88. OK and Cancel have the same
    // ids here, 1005 and 1006, as in AutobuildCustomDlg, so the two dialogs need separate handlers
    // or a check of which one is open.
    t.items = {
        res_item(1003, "COMBOBOX", "", 8, 8, 104, 70, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
        res_item(1005, "BUTTON", "OK", 8, 88, 48, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1006, "BUTTON", "Cancel", 64, 88, 48, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// The aperture table: filter and unit radios, the table list (a list view
// made over static 1003), the entry's shape, parameters, angle, custom
// aperture source, variants and options, and a preview frame.
DialogTemplate ap_dialog()
{
    DialogTemplate t;
    t.name = "IDD_APDIALOG";
    t.caption = "Aperture Table";
    // The width splits into two columns. The left one ends at x 294, where both the Units box (214
    // + 80) and static 1003 (8 + 286) stop; the right one runs from 302 to 462, leaving a margin
    // of 8. A wider table therefore means moving the whole right column.
    t.cx = 470;
    t.cy = 290;
    // The seven parameter rows follow one rule: for k from 0 to 6, label 1201 + k lies at y 80 +
    // 14k and edit 1101 + k at 78 + 14k, so k = 3 gives 1204 at 122 and 1104 at 120. Angle takes
    // the next row, 178 and 176, but has its own ids 1603 and 1604. Parameter labels, variants
    // 1301 to 1305 and options 1401 to 1404 have no text here, so code must supply it. The filter,
    // unit and library radios switch themselves, the variant radios do not. The default button is
    // Enter, 1606, not OK.
    t.items = {
        res_item(-1, "BUTTON", "Display", 8, 4, 200, 24, BS_GROUPBOX),
        res_item(1501, "BUTTON", "Used or Defined", 14, 14, 66, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(1502, "BUTTON", "Used Only", 84, 14, 50, 10, BS_AUTORADIOBUTTON),
        res_item(1503, "BUTTON", "Entire Table", 138, 14, 60, 10, BS_AUTORADIOBUTTON),
        res_item(-1, "BUTTON", "Units", 214, 4, 80, 24, BS_GROUPBOX),
        res_item(1001, "BUTTON", "mil", 220, 14, 30, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(1002, "BUTTON", "mm", 254, 14, 30, 10, BS_AUTORADIOBUTTON),
        res_item(1003, "STATIC", "", 8, 32, 286, 226, SS_LEFT),
        res_item(1005, "BUTTON", "Next Undefined", 8, 264, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1006, "BUTTON", "Compress", 84, 264, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1007, "BUTTON", "Go To Custom", 150, 264, 64, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(-1, "STATIC", "Dcode", 302, 8, 30, 10),
        res_item(1008, "EDIT", "", 336, 6, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1605, "STATIC", "", 384, 6, 78, 60, SS_LEFT | WS_BORDER),
        res_item(-1, "STATIC", "Shape", 302, 24, 30, 10),
        res_item(1004, "COMBOBOX", "", 302, 34, 76, 150, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
        res_item(1602, "STATIC", "Name", 302, 52, 30, 10),
        res_item(1601, "COMBOBOX", "", 302, 62, 76, 120, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
        res_item(1201, "STATIC", "", 302, 80, 80, 10),
        res_item(1101, "EDIT", "", 386, 78, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1202, "STATIC", "", 302, 94, 80, 10),
        res_item(1102, "EDIT", "", 386, 92, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1203, "STATIC", "", 302, 108, 80, 10),
        res_item(1103, "EDIT", "", 386, 106, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1204, "STATIC", "", 302, 122, 80, 10),
        res_item(1104, "EDIT", "", 386, 120, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1205, "STATIC", "", 302, 136, 80, 10),
        res_item(1105, "EDIT", "", 386, 134, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1206, "STATIC", "", 302, 150, 80, 10),
        res_item(1106, "EDIT", "", 386, 148, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1207, "STATIC", "", 302, 164, 80, 10),
        res_item(1107, "EDIT", "", 386, 162, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1603, "STATIC", "Angle", 302, 178, 80, 10),
        res_item(1604, "EDIT", "", 386, 176, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1608, "BUTTON", "Project Lib", 302, 192, 56, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(1609, "BUTTON", "External Lib", 362, 192, 60, 10, BS_AUTORADIOBUTTON),
        res_item(1610, "BUTTON", "Library", 302, 204, 40, 12, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1611, "EDIT", "", 346, 204, 116, 12, ES_AUTOHSCROLL | WS_BORDER),
        res_item(1301, "BUTTON", "", 302, 220, 76, 10, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(1302, "BUTTON", "", 302, 230, 76, 10, BS_RADIOBUTTON),
        res_item(1303, "BUTTON", "", 302, 240, 76, 10, BS_RADIOBUTTON),
        res_item(1304, "BUTTON", "", 302, 250, 76, 10, BS_RADIOBUTTON),
        res_item(1305, "BUTTON", "", 302, 260, 76, 10, BS_RADIOBUTTON),
        res_item(1401, "BUTTON", "", 384, 220, 78, 10, BS_CHECKBOX | WS_TABSTOP),
        res_item(1402, "BUTTON", "", 384, 230, 78, 10, BS_CHECKBOX | WS_TABSTOP),
        res_item(1403, "BUTTON", "", 384, 240, 78, 10, BS_CHECKBOX | WS_TABSTOP),
        res_item(1404, "BUTTON", "", 384, 250, 78, 10, BS_CHECKBOX | WS_TABSTOP),
        res_item(1606, "BUTTON", "Enter", 302, 272, 36, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1607, "BUTTON", "Reset", 342, 272, 36, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1010, "BUTTON", "OK", 384, 272, 36, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1011, "BUTTON", "Cancel", 426, 272, 36, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// Find Custom: the custom apertures' names in table order.
DialogTemplate custsel_dlg()
{
    DialogTemplate t;
    t.name = "CUSTSEL_DLG";
    t.caption = "Find Custom";
    t.cx = 150;
    t.cy = 80;
    // CBS_DROPDOWN leaves the name field open to typing, and CBS_AUTOHSCROLL lets a name run on
    // past the visible width. The opened list reaches y 100 (20 + 80), below the dialog's height
    // of 80; that works because the list drops as a window of its own. Button 1011 reads Close
    // here, while the same id is Cancel in the aperture table.
    t.items = {
        res_item(-1, "STATIC", "Custom Name:", 8, 8, 60, 10),
        res_item(1009, "COMBOBOX", "", 8, 20, 134, 80, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP),
        res_item(1010, "BUTTON", "OK", 20, 58, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1011, "BUTTON", "Close", 80, 58, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// Draws->Flash options: the tolerance, turned patterns, the D-code filter and
// the view choice.
DialogTemplate d2f_options_dlg()
{
    DialogTemplate t;
    t.name = "D2FOPTDLG";
    t.caption = "Draws->Flash";
    t.cx = 180;
    t.cy = 104;
    // 1010 and 1011 are the view radios in this dialog, not the OK and Close buttons they are in
    // Find Custom; the buttons here are 1004 and 1005. WS_GROUP on 1010 starts the radio pair,
    // which arrow keys move within. The radios are plain, so choosing one must also clear the
    // other in code. Static 1002, right of the tolerance edit, starts out empty.
    t.items = {
        res_item(-1, "STATIC", "Tolerance:", 8, 10, 44, 10),
        res_item(1000, "EDIT", "", 54, 8, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1002, "STATIC", "", 118, 10, 54, 10),
        res_item(1001, "BUTTON", "Rotated Patterns", 8, 26, 100, 10, BS_CHECKBOX | WS_TABSTOP),
        res_item(-1, "STATIC", "Dcode Filter:", 8, 42, 50, 10),
        res_item(1003, "EDIT", "", 60, 40, 112, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1010, "BUTTON", "View All", 8, 60, 60, 10, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(1011, "BUTTON", "Maintain View", 80, 60, 70, 10, BS_RADIOBUTTON),
        res_item(1004, "BUTTON", "OK", 30, 82, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1005, "BUTTON", "Cancel", 100, 82, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// Draw to Flash: the aperture the matches become, by D-code or by size and
// shape.
DialogTemplate d2f_dlg()
{
    DialogTemplate t;
    t.name = "D2FDLG";
    t.caption = "Draw to Flash";
    t.cx = 200;
    t.cy = 120;
    // Two separate radio groups share the dialog, 3000 with 3001 and 3004 to 3006, each opened by
    // WS_GROUP on its first member. Their ids are consecutive within a group, so a range call such
    // as CheckRadioButton can set one and clear the rest; keep them so when adding a shape. The
    // list button 3003 and static 3008 sit under the first pair, the size edit 3002 above the
    // shapes. The buttons use 1 and 2, the values of IDOK and IDCANCEL, so the standard Enter and
    // Escape handling reaches them.
    t.items = {
        res_item(3000, "BUTTON", "Define by Selecting Dcode", 8, 8, 180, 10,
                 BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(3001, "BUTTON", "Define by Size and Shape of Dcode", 8, 20, 180, 10, BS_RADIOBUTTON),
        res_item(3003, "BUTTON", "Pick from List", 8, 36, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(3008, "STATIC", "", 72, 38, 120, 10),
        res_item(3007, "STATIC", "Size X:Y", 8, 56, 40, 10),
        res_item(3002, "EDIT", "", 50, 54, 90, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(3004, "BUTTON", "Round", 8, 74, 50, 10, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(3005, "BUTTON", "Rectangle", 62, 74, 60, 10, BS_RADIOBUTTON),
        res_item(3006, "BUTTON", "Oblong", 126, 74, 60, 10, BS_RADIOBUTTON),
        res_item(1, "BUTTON", "OK", 40, 98, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(2, "BUTTON", "Cancel", 110, 98, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// The draw-to-flash progress window with its Abort button.
DialogTemplate d2f_abort_dlg()
{
    DialogTemplate t;
    t.name = "D2F_ABORT";
    t.caption = "";
    t.cx = 200;
    t.cy = 50;
    // Static 5002 has no text in the template and spans the full width between margins of 8, which
    // leaves room for a changing message. Abort is centred: (200 - 50) / 2 = 75. Note that 5001 is
    // Abort here but OK in D2FAUTO_INIT, and 5002 is this text but Cancel there, so a handler
    // shared by both would confuse them.
    t.items = {
        res_item(5002, "STATIC", "", 8, 8, 184, 10),
        res_item(5001, "BUTTON", "Abort", 75, 28, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// Automatic Draws to Flash: the pad sizes, guides, area and view choices.
DialogTemplate d2f_auto_init_dlg()
{
    DialogTemplate t;
    t.name = "D2FAUTO_INIT";
    t.caption = "Automatic Draws to Flash";
    t.cx = 260;
    t.cy = 206;
    // Each measure's edit is paired by id with the empty static to its right, ten higher: 5040
    // with 5050 for the width, up to 5043 with 5053 for the tolerance. The filter edit 5044 has no
    // such partner. The radio pairs 5020/5021 and 5060/5061 each begin with WS_GROUP, which keeps
    // the area choice and the view choice apart. All check boxes and radios here are plain, so the
    // state a user sees is whatever the dialog's code last set.
    t.items = {
        res_item(-1, "BUTTON", "Maximum Draw Size:", 6, 4, 120, 44, BS_GROUPBOX),
        res_item(-1, "STATIC", "Width:", 12, 16, 36, 10),
        res_item(5040, "EDIT", "", 50, 14, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(5050, "STATIC", "", 94, 16, 28, 10),
        res_item(-1, "STATIC", "Height:", 12, 32, 36, 10),
        res_item(5041, "EDIT", "", 50, 30, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(5051, "STATIC", "", 94, 32, 28, 10),
        res_item(-1, "BUTTON", "Selection Limits", 132, 4, 122, 44, BS_GROUPBOX),
        res_item(-1, "STATIC", "Min. Width:", 138, 16, 40, 10),
        res_item(5042, "EDIT", "", 180, 14, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(5052, "STATIC", "", 224, 16, 28, 10),
        res_item(-1, "STATIC", "Tolerance:", 138, 32, 40, 10),
        res_item(5043, "EDIT", "", 180, 30, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(5053, "STATIC", "", 224, 32, 28, 10),
        res_item(-1, "BUTTON", "Search Control:", 6, 52, 120, 50, BS_GROUPBOX),
        res_item(5010, "BUTTON", "Mask Top for Top layer", 12, 62, 110, 10, BS_CHECKBOX | WS_TABSTOP),
        res_item(5011, "BUTTON", "Mask Bot for Bottom layer", 12, 74, 110, 10, BS_CHECKBOX | WS_TABSTOP),
        res_item(5012, "BUTTON", "Drill data for internal layers", 12, 86, 110, 10, BS_CHECKBOX | WS_TABSTOP),
        res_item(-1, "BUTTON", "Search Area:", 132, 52, 122, 50, BS_GROUPBOX),
        res_item(5020, "BUTTON", "Process Entire Layer", 138, 64, 110, 10, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(5021, "BUTTON", "Window Area to Process", 138, 80, 110, 10, BS_RADIOBUTTON),
        res_item(-1, "BUTTON", "Conversion View Options:", 6, 106, 248, 28, BS_GROUPBOX),
        res_item(5060, "BUTTON", "View All", 12, 118, 80, 10, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(5061, "BUTTON", "Maintain View", 138, 118, 80, 10, BS_RADIOBUTTON),
        res_item(5030, "BUTTON", "Exclude Existing Flashes", 12, 140, 110, 10, BS_CHECKBOX | WS_TABSTOP),
        res_item(5031, "BUTTON", "Ignore Single Stroked Lines", 138, 140, 116, 10, BS_CHECKBOX | WS_TABSTOP),
        res_item(-1, "STATIC", "Dcode Filter:", 12, 158, 50, 10),
        res_item(5044, "EDIT", "", 64, 156, 190, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(5001, "BUTTON", "OK", 70, 182, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(5002, "BUTTON", "Cancel", 140, 182, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// Assign NC Tool Table to Layer.
DialogTemplate assign_tool_tbl_dlg()
{
    DialogTemplate t;
    t.name = "ASSIGN_TOOL_TBL_DLG";
    t.caption = "Assign NC Tool Table to Layer";
    t.cx = 200;
    t.cy = 84;
    // Both combo boxes are CBS_DROPDOWNLIST, unlike the CBS_DROPDOWN ones above: the user can pick
    // an entry but not type one, so a selection is always one of the strings the code has added,
    // or none. Apply has its own id, 3004, so a handler can tell it from OK, which is the default
    // button.
    t.items = {
        res_item(-1, "STATIC", "Layer:", 8, 10, 50, 10),
        res_item(3001, "COMBOBOX", "", 60, 8, 132, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "Tool Table:", 8, 30, 50, 10),
        res_item(3002, "COMBOBOX", "", 60, 28, 132, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(3003, "BUTTON", "OK", 16, 62, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(3004, "BUTTON", "Apply", 76, 62, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(3005, "BUTTON", "Cancel", 136, 62, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

}  // namespace

// The builders are local to this file, so a new template needs both a builder and a call here;
// without the call it is never registered. This has to run before code opens any of these dialogs.
// No builder depends on another, so the calls do not rely on their order.
void res_register_aperture_templates()
{
    register_dialog_template(dcode_dlg());
    register_dialog_template(autobuild_custom_dlg());
    register_dialog_template(ac_choose_dlg());
    register_dialog_template(ap_dialog());
    register_dialog_template(custsel_dlg());
    register_dialog_template(d2f_options_dlg());
    register_dialog_template(d2f_dlg());
    register_dialog_template(d2f_abort_dlg());
    register_dialog_template(d2f_auto_init_dlg());
    register_dialog_template(assign_tool_tbl_dlg());
}
