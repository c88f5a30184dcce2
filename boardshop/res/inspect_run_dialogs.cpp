// The inspection link's dialog templates for the step-and-repeat choice, the
// learn-type value and default-settings dialogs, the output run's layer
// choice and overrides, the resend list and the job report.
#include "frame/dialogs.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

// Fills eight dialog templates one after another and registers each under its name. Every control
// is one row: identifier, window class, text, x, y, width, height and style, with the style left
// out for plain labels. Rows with identifier -1 can't be told apart by number, so a control that
// the dialog's code has to reach needs a number of its own. Identifiers are unique only within a
// dialog: 201 is a list box in the learn type picker and a text in the job report.
void res_register_inspect_run_templates()
{
    // The push buttons below use the dialogs' own numbers, not IDOK (1) or IDCANCEL (2), and none
    // is marked as the default. Win32 then sends IDOK for Enter and IDCANCEL for Esc, so a dialog
    // that should react to these keys has to handle both besides its button numbers.
    constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
    // BS_RADIOBUTTON is the manual kind: a click notifies the dialog but moves no mark, so the
    // dialog's code has to set the new button and clear the old one.
    constexpr DWORD kRadio = BS_RADIOBUTTON | WS_TABSTOP;
    // Manual like the radio buttons, so a tick changes only when the dialog's code sets it.
    constexpr DWORD kCheck = BS_CHECKBOX | WS_TABSTOP;
    // LBS_NOTIFY is what makes the list report selection changes and double clicks to the dialog.
    // Without LBS_SORT, added entries keep the order in which they are added, so a list index can
    // match an index in the source data.
    constexpr DWORD kList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    // CBS_DROPDOWN has an edit field, so the user can type a name that is not in the list.
    constexpr DWORD kComboEdit = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;

    DialogTemplate sr;
    sr.name = "DEFINE_SR";
    sr.caption = "Define Step&Repeat";
    sr.cx = 180;
    sr.cy = 76;
    // WS_GROUP on 2001 opens the radio group and WS_GROUP on OK closes it, so the arrow keys move
    // between the two choices and not onto the buttons.
    sr.items = {
        res_item(2001, "BUTTON", "Don't use pattern automation", 12, 10, 156, 10, kRadio | WS_GROUP),
        res_item(2002, "BUTTON", "Use pattern automation", 12, 26, 156, 10, kRadio),
        res_item(2003, "BUTTON", "OK", 30, 52, 50, 14, kButton | WS_GROUP),
        res_item(2004, "BUTTON", "Cancel", 100, 52, 50, 14, kButton),
    };
    register_dialog_template(sr);

    DialogTemplate pick;
    pick.name = "CHANGE_LEARN_TYPE";
    pick.caption = "Change Learn Type";
    pick.cx = 180;
    pick.cy = 140;
    pick.items = {
        res_item(-1, "STATIC", "Learn Type Name:", 8, 8, 64, 9),
        res_item(204, "STATIC", "", 76, 8, 96, 9),
        res_item(201, "LISTBOX", "", 8, 22, 164, 90, kList),
        res_item(202, "BUTTON", "OK", 30, 120, 50, 14, kButton),
        res_item(203, "BUTTON", "Cancel", 100, 120, 50, 14, kButton),
    };
    register_dialog_template(pick);

    DialogTemplate edit;
    edit.name = "CHANGE_LEARN_TYPE_EDIT";
    edit.caption = "Change Learn Type Value";
    edit.cx = 180;
    edit.cy = 76;
    // The range is a static text, so it informs but does not limit: 302 has no ES_NUMBER and takes
    // any characters, and checking the entry is left to the code that reads it.
    edit.items = {
        res_item(-1, "STATIC", "Please enter new value:", 8, 10, 84, 9),
        res_item(302, "EDIT", "", 96, 8, 76, 12, kEdit),
        res_item(-1, "STATIC", "Range:", 8, 28, 84, 9),
        res_item(301, "STATIC", "", 96, 28, 76, 9),
        res_item(303, "BUTTON", "OK", 30, 52, 50, 14, kButton),
        res_item(304, "BUTTON", "Cancel", 100, 52, 50, 14, kButton),
    };
    register_dialog_template(edit);

    DialogTemplate def;
    def.name = "CHANGE_DEFAULT";
    def.caption = "Change camtek default settings";
    def.cx = 220;
    def.cy = 190;
    // Three groups follow each other: the radio pair from 417, the ticks with their two select
    // buttons from 403, and the closing buttons from 415. The ten ticks have consecutive
    // identifiers, 403 to 412, five to a column at y 46 to 102 in steps of 14, so code can loop
    // over them; a number out of this run would need its own handling.
    def.items = {
        res_item(417, "BUTTON", "Save the following camtek settings as defaults", 8, 6, 204, 10, kRadio | WS_GROUP),
        res_item(418, "BUTTON", "Restore system defined camtek settings", 8, 20, 204, 10, kRadio),
        res_item(430, "BUTTON", "", 4, 34, 212, 126, BS_GROUPBOX),
        res_item(403, "BUTTON", "Layer view", 12, 46, 90, 10, kCheck | WS_GROUP),
        res_item(404, "BUTTON", "Polarity", 12, 60, 90, 10, kCheck),
        res_item(405, "BUTTON", "Rotation", 12, 74, 90, 10, kCheck),
        res_item(406, "BUTTON", "Etch factor", 12, 88, 90, 10, kCheck),
        res_item(407, "BUTTON", "X stretch", 12, 102, 90, 10, kCheck),
        res_item(408, "BUTTON", "Y stretch", 110, 46, 90, 10, kCheck),
        res_item(409, "BUTTON", "Thickness", 110, 60, 90, 10, kCheck),
        res_item(410, "BUTTON", "Resolution", 110, 74, 90, 10, kCheck),
        res_item(411, "BUTTON", "Calibration", 110, 88, 90, 10, kCheck),
        res_item(412, "BUTTON", "Align method", 110, 102, 90, 10, kCheck),
        res_item(413, "BUTTON", "Select All", 30, 136, 60, 14, kButton),
        res_item(414, "BUTTON", "Unselect All", 120, 136, 60, 14, kButton),
        res_item(415, "BUTTON", "OK", 40, 170, 50, 14, kButton | WS_GROUP),
        res_item(416, "BUTTON", "Cancel", 130, 170, 50, 14, kButton),
    };
    register_dialog_template(def);

    DialogTemplate sel;
    sel.name = "SEL_LAYER_INSPECT";
    sel.caption = "Inspect layers";
    sel.cx = 250;
    sel.cy = 180;
    // With LBS_MULTIPLESEL, list 503 has to be read with the multiple selection messages, as
    // LB_GETCURSEL gives only the item with the focus. The height of a combo row counts its
    // dropped list: 505 starts at 44 with height 60 and so reaches 104, although its frame ends at
    // 74. OK is 502 and Cancel 501, the reverse of the other dialogs' order here.
    sel.items = {
        res_item(520, "BUTTON", "Layers", 4, 4, 120, 150, BS_GROUPBOX),
        res_item(503, "LISTBOX", "", 10, 16, 108, 100, kList | LBS_MULTIPLESEL),
        res_item(509, "BUTTON", "SelectAll", 10, 120, 50, 14, kButton),
        res_item(510, "BUTTON", "UnselectAll", 66, 120, 52, 14, kButton),
        res_item(523, "BUTTON", "Override Layer Number", 10, 136, 108, 14, kButton),
        res_item(521, "BUTTON", "Inspection server", 130, 4, 116, 70, BS_GROUPBOX),
        res_item(504, "BUTTON", "Notify CAM Server", 136, 16, 104, 10, kCheck),
        res_item(-1, "STATIC", "System Name:", 136, 32, 104, 9),
        res_item(505, "COMBOBOX", "", 136, 44, 104, 60, kComboEdit),
        res_item(522, "BUTTON", "AOI", 130, 80, 116, 44, BS_GROUPBOX),
        res_item(-1, "STATIC", "Layer Set:", 136, 92, 104, 9),
        res_item(507, "COMBOBOX", "", 136, 104, 104, 60, kComboEdit),
        res_item(502, "BUTTON", "OK", 130, 160, 50, 14, kButton),
        res_item(501, "BUTTON", "Cancel", 192, 160, 50, 14, kButton),
    };
    register_dialog_template(sel);

    DialogTemplate lyr;
    lyr.name = "CHANGE_LYR";
    lyr.caption = "Change Layer Number and Layer Pair";
    lyr.cx = 220;
    lyr.cy = 140;
    lyr.items = {
        res_item(-1, "STATIC", "To override, select a layer", 8, 6, 110, 9),
        res_item(1001, "LISTBOX", "", 8, 18, 110, 96, kList),
        res_item(-1, "STATIC", "Layer number:", 126, 18, 86, 9),
        res_item(1002, "EDIT", "", 126, 30, 86, 12, kEdit),
        res_item(-1, "STATIC", "Layer Pair:", 126, 50, 86, 9),
        res_item(1003, "EDIT", "", 126, 62, 86, 12, kEdit),
        res_item(1004, "BUTTON", "OK", 40, 120, 50, 14, kButton),
        res_item(1005, "BUTTON", "Cancel", 130, 120, 50, 14, kButton),
    };
    register_dialog_template(lyr);

    DialogTemplate resend;
    resend.name = "JOB_RESEND";
    resend.caption = "Resend ";
    resend.cx = 220;
    resend.cy = 150;
    resend.items = {
        res_item(-1, "STATIC", "Please select item(s) for resend", 8, 6, 150, 9),
        res_item(901, "LISTBOX", "", 8, 18, 140, 100, kList | LBS_MULTIPLESEL),
        res_item(904, "BUTTON", "SelectAll", 156, 18, 56, 14, kButton),
        res_item(905, "BUTTON", "UnSelectAll", 156, 36, 56, 14, kButton),
        res_item(902, "BUTTON", "Send", 40, 128, 50, 14, kButton),
        res_item(903, "BUTTON", "Cancel", 130, 128, 50, 14, kButton),
    };
    register_dialog_template(resend);

    DialogTemplate report;
    report.name = "REPORT_LAYER";
    report.caption = "Job Report";
    report.cx = 340;
    report.cy = 300;
    // The sixteen values of the basic setup have identifiers 200 + i at y = 78 + 12 * i, beside a
    // label at the same height: the layer pair is i = 15, so 215 at 258. A further row would start
    // at 270 and end at 279, past the frame's bottom at 66 + 212 = 278, so the frame has to grow
    // with it. List 107 has WS_HSCROLL, but Win32 shows that bar only once a horizontal extent is
    // set.
    report.items = {
        res_item(-1, "BUTTON", "Job info", 4, 4, 332, 44, BS_GROUPBOX),
        res_item(-1, "STATIC", "Job name:", 10, 14, 60, 9),
        res_item(104, "STATIC", "", 76, 14, 250, 9),
        res_item(-1, "STATIC", "Number of layers :", 10, 26, 64, 9),
        res_item(105, "STATIC", "", 76, 26, 60, 9),
        res_item(-1, "STATIC", "Report layer:", 10, 52, 60, 9),
        res_item(108, "COMBOBOX", "", 76, 50, 120, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "BUTTON", "Basic setup", 4, 66, 160, 212, BS_GROUPBOX),
        res_item(-1, "STATIC", "Lay-up:", 10, 78, 70, 9),
        res_item(200, "STATIC", "", 84, 78, 76, 9),
        res_item(-1, "STATIC", "Machine type:", 10, 90, 70, 9),
        res_item(201, "STATIC", "", 84, 90, 76, 9),
        res_item(-1, "STATIC", "Resolution:", 10, 102, 70, 9),
        res_item(202, "STATIC", "", 84, 102, 76, 9),
        res_item(-1, "STATIC", "Calibration:", 10, 114, 70, 9),
        res_item(203, "STATIC", "", 84, 114, 76, 9),
        res_item(-1, "STATIC", "Etch factor(mils):", 10, 126, 70, 9),
        res_item(204, "STATIC", "", 84, 126, 76, 9),
        res_item(-1, "STATIC", "Xstretch(x100%):", 10, 138, 70, 9),
        res_item(205, "STATIC", "", 84, 138, 76, 9),
        res_item(-1, "STATIC", "Ystretch(x100%):", 10, 150, 70, 9),
        res_item(206, "STATIC", "", 84, 150, 76, 9),
        res_item(-1, "STATIC", "Tolerance:", 10, 162, 70, 9),
        res_item(207, "STATIC", "", 84, 162, 76, 9),
        res_item(-1, "STATIC", "Thick(mils):", 10, 174, 70, 9),
        res_item(208, "STATIC", "", 84, 174, 76, 9),
        res_item(-1, "STATIC", "Layer View:", 10, 186, 70, 9),
        res_item(209, "STATIC", "", 84, 186, 76, 9),
        res_item(-1, "STATIC", "Regis. pin(mils):", 10, 198, 70, 9),
        res_item(210, "STATIC", "", 84, 198, 76, 9),
        res_item(-1, "STATIC", "Orientation:", 10, 210, 70, 9),
        res_item(211, "STATIC", "", 84, 210, 76, 9),
        res_item(-1, "STATIC", "Mirror:", 10, 222, 70, 9),
        res_item(212, "STATIC", "", 84, 222, 76, 9),
        res_item(-1, "STATIC", "Polarity:", 10, 234, 70, 9),
        res_item(213, "STATIC", "", 84, 234, 76, 9),
        res_item(-1, "STATIC", "NC Data Layer:", 10, 246, 70, 9),
        res_item(214, "STATIC", "", 84, 246, 76, 9),
        res_item(-1, "STATIC", "Layer Pair:", 10, 258, 70, 9),
        res_item(215, "STATIC", "", 84, 258, 76, 9),
        res_item(-1, "STATIC", "Learn Type definitions:", 170, 66, 160, 9),
        res_item(106, "LISTBOX", "", 170, 78, 164, 90, kList),
        res_item(-1, "STATIC", "Scan Geometry:", 170, 172, 160, 9),
        res_item(107, "LISTBOX", "", 170, 184, 164, 90, kList | WS_HSCROLL),
        res_item(101, "BUTTON", "Print", 60, 282, 60, 14, kButton),
        res_item(102, "BUTTON", "Save", 140, 282, 60, 14, kButton),
        res_item(100, "BUTTON", "Close", 220, 282, 60, 14, kButton),
    };
    register_dialog_template(report);
}
