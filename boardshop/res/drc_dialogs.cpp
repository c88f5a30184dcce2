// Dialog templates of the DRC: the dialog that sets up a run (DRC_DLG) with
// its two helpers (a new pass name, a list to choose several entries from),
// the violation browser, the DRC layer's name and the histogram bins.
#include "checks/checks.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Builds six dialog templates as data and hands them to register_dialog_template. Each builder
// fills a local DialogTemplate with name, caption, size and items and returns it by value; the
// item order is also the tab order, as in a Windows dialog resource. The builders sit in an
// unnamed namespace, so res_register_drc_templates is the one way in from outside. Ids need to be
// distinct only within a dialog: 2001 is an edit field in the pass name dialog and a combo box in
// the browser. Fixed labels share the id -1 and so cannot be looked up singly.
constexpr DWORD kDrcResPush = BS_PUSHBUTTON | WS_TABSTOP;
// The auto style flips the mark on a click by itself, without a handler.
constexpr DWORD kDrcResCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kDrcResEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// On Windows the height of such a combo box includes its opened list, which is why items of 80 or
// 120 units can stand above other rows without covering them while closed.
constexpr DWORD kDrcResDrop = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// a check row of the clearance group: box, value and (when given) filter
void drc_res_row(DialogTemplate& t, int box, const char* label, int y, bool filter)
{
    // Ids count on from box. Row 1205 at y 110 gives check box 1205 at y 112 and fields 1206 and
    // 1207 at y 110; the 2 units line up the bottom of the 10 high box with that of the 12 high
    // field.
    t.items.push_back(res_item(box, "BUTTON", label, 12, y + 2, 72, 10, kDrcResCheck));
    t.items.push_back(res_item(box + 1, "EDIT", "", 88, y, 44, 12, kDrcResEdit));
    // A row without a filter uses two ids instead of three, and the caller picks the next first id
    // to suit: Outline takes 1211 and 1212, so Min trk width starts at 1213.
    if (filter)
        t.items.push_back(res_item(box + 2, "EDIT", "", 136, y, 114, 12, kDrcResEdit));
}

// Assembled in three steps: a literal list, the generated clearance rows, and a second literal
// list. The closing buttons have ids of their own, so Escape, which Windows reports as IDCANCEL,
// is a separate case from a click on Cancel (1903).
DialogTemplate drc_res_dialog_template()
{
    DialogTemplate t;
    t.name = "DRC_DLG";
    t.caption = "DRC";
    t.cx = 400;
    t.cy = 350;
    // This assignment replaces the whole list, so it has to come before the first push_back.
    t.items = {
        res_item(-1, "STATIC", "Passes", 6, 4, 90, 9),
        res_item(1003, "LISTBOX", "", 6, 14, 90, 56, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1004, "BUTTON", "Add", 100, 14, 30, 14, kDrcResPush),
        res_item(1005, "BUTTON", "Delete", 134, 14, 30, 14, kDrcResPush),
        res_item(1001, "BUTTON", "Load DRC File", 100, 34, 64, 14, kDrcResPush),
        res_item(1002, "BUTTON", "Save DRC File", 100, 52, 64, 14, kDrcResPush),
        res_item(1101, "BUTTON", "Delete Old Violations", 172, 14, 110, 10, kDrcResCheck),
        res_item(1102, "BUTTON", "Delete Old Error File", 172, 28, 110, 10, kDrcResCheck),
        res_item(-1, "STATIC", "Error File:", 172, 44, 50, 9),
        res_item(1103, "EDIT", "", 172, 54, 178, 12, kDrcResEdit),
        res_item(1104, "BUTTON", "Browse", 354, 53, 40, 14, kDrcResPush),
        res_item(1201, "BUTTON", "Clearances (mils) - ", 6, 76, 250, 114, BS_GROUPBOX),
        res_item(-1, "STATIC", "D-code filter", 136, 86, 114, 9),
    };
    // The rows are added here so that they follow their group box 1201 and the tab order runs down
    // the screen. They stand 14 units apart; the last field ends at y 178, where the Redundant
    // Pads box starts, inside a frame that reaches y 190.
    drc_res_row(t, 1202, "Track-Track", 96, true);
    drc_res_row(t, 1205, "Track-Pad", 110, true);
    drc_res_row(t, 1208, "Pad-Pad", 124, true);
    drc_res_row(t, 1211, "Outline", 138, false);
    drc_res_row(t, 1213, "Min trk width", 152, true);
    drc_res_row(t, 1216, "Min pad", 166, true);
    t.items.push_back(res_item(1219, "BUTTON", "Redundant Pads", 12, 178, 100, 10, kDrcResCheck));
    // A second assignment to t.items would drop the rows just added, so the remaining items are
    // gathered here and appended. Ids go by hundreds for each area, for example 13xx for the layer
    // list and 18xx for the special checks.
    const DialogItem rest[] = {
        res_item(-1, "BUTTON", "Layers To Test", 262, 76, 132, 114, BS_GROUPBOX),
        res_item(1301, "LISTBOX", "", 268, 88, 82, 96, LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1302, "BUTTON", "Add", 354, 88, 34, 14, kDrcResPush),
        res_item(1303, "BUTTON", "Delete", 354, 106, 34, 14, kDrcResPush),
        res_item(-1, "BUTTON", "Annular Ring", 6, 194, 388, 62, BS_GROUPBOX),
        res_item(-1, "STATIC", "Pad-Mask", 12, 204, 60, 9),
        res_item(1402, "BUTTON", "Top:", 12, 216, 36, 10, kDrcResCheck),
        res_item(1403, "EDIT", "", 50, 214, 40, 12, kDrcResEdit),
        res_item(1404, "BUTTON", "Bottom:", 12, 232, 36, 10, kDrcResCheck),
        res_item(1405, "EDIT", "", 50, 230, 40, 12, kDrcResEdit),
        res_item(1501, "BUTTON", "Drill-Mask", 100, 206, 50, 10, kDrcResCheck),
        res_item(1502, "EDIT", "", 152, 204, 40, 12, kDrcResEdit),
        res_item(1503, "COMBOBOX", "", 196, 204, 94, 80, kDrcResDrop),
        res_item(1504, "COMBOBOX", "", 294, 204, 94, 80, kDrcResDrop),
        res_item(1601, "BUTTON", "Drill-Pad", 100, 222, 50, 10, kDrcResCheck),
        res_item(1602, "EDIT", "", 152, 220, 40, 12, kDrcResEdit),
        res_item(1603, "COMBOBOX", "", 196, 220, 94, 80, kDrcResDrop),
        res_item(1604, "COMBOBOX", "", 294, 220, 94, 80, kDrcResDrop),
        res_item(-1, "STATIC", "Filters (All Checks)", 100, 240, 70, 9),
        res_item(-1, "STATIC", "DCode", 172, 240, 24, 9),
        res_item(1701, "EDIT", "", 196, 238, 78, 12, kDrcResEdit),
        res_item(-1, "STATIC", "NC Tool", 278, 240, 30, 9),
        res_item(1702, "EDIT", "", 310, 238, 78, 12, kDrcResEdit),
        res_item(-1, "BUTTON", "Special Checks", 6, 260, 388, 64, BS_GROUPBOX),
        res_item(1801, "BUTTON", "Plated Drills w/o Pads", 12, 272, 110, 10, kDrcResCheck),
        res_item(1802, "BUTTON", "Pads w/o Drills", 12, 286, 110, 10, kDrcResCheck),
        res_item(1803, "BUTTON", "Plated Drills to Copper", 126, 272, 100, 10, kDrcResCheck),
        res_item(1804, "EDIT", "", 228, 270, 40, 12, kDrcResEdit),
        res_item(1805, "BUTTON", "Unplated Drills to Copper", 126, 286, 100, 10, kDrcResCheck),
        res_item(1806, "EDIT", "", 228, 284, 40, 12, kDrcResEdit),
        res_item(-1, "STATIC", "Special Check Layers", 274, 262, 114, 9),
        res_item(1807, "COMBOBOX", "", 274, 272, 114, 80, kDrcResDrop),
        res_item(1808, "COMBOBOX", "", 274, 288, 114, 80, kDrcResDrop),
        res_item(1809, "BUTTON", "Refresh negative plane image", 12, 306, 150, 10, kDrcResCheck),
        // no default button: Enter moves the focus on (the procedure takes IDOK)
        res_item(1901, "BUTTON", "Run", 110, 330, 50, 14, kDrcResPush),
        res_item(1902, "BUTTON", "Save", 175, 330, 50, 14, kDrcResPush),
        res_item(1903, "BUTTON", "Cancel", 240, 330, 50, 14, kDrcResPush),
    };
    for (const DialogItem& item : rest)
        t.items.push_back(item);
    return t;
}

// OK is the default button, so Enter in the name field is reported as 2002, just like a click on
// it.
DialogTemplate drc_res_add_pass_template()
{
    DialogTemplate t;
    t.name = "DRC_ADDPASS_DLG";
    t.caption = "Add Pass";
    t.cx = 160;
    t.cy = 60;
    t.items = {
        res_item(-1, "STATIC", "Pass Name:", 8, 8, 144, 9),
        res_item(2001, "EDIT", "", 8, 20, 144, 12, kDrcResEdit),
        res_item(2002, "BUTTON", "OK", 22, 40, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(2003, "BUTTON", "Cancel", 88, 40, 50, 14, kDrcResPush),
    };
    return t;
}

// LBS_MULTIPLESEL makes a click toggle one entry and leave the others alone. The result is a set
// that may be empty, to be read with LB_GETSELCOUNT and LB_GETSELITEMS rather than LB_GETCURSEL.
DialogTemplate drc_res_layer_list_template()
{
    DialogTemplate t;
    t.name = "DRC_LYR_DLG";
    t.caption = "";
    t.cx = 160;
    t.cy = 150;
    t.items = {
        res_item(3001, "LISTBOX", "", 8, 8, 144, 112, LBS_MULTIPLESEL | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(3002, "BUTTON", "OK", 22, 128, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(3003, "BUTTON", "Cancel", 88, 128, 50, 14, kDrcResPush),
    };
    return t;
}


// The violation browser: a modeless window without a title.
DialogTemplate drc_res_browser_template()
{
    DialogTemplate t;
    t.name = "DRCProcess";
    t.caption = "";
    t.cx = 112;
    t.cy = 120;
    // Three pairs of buttons share a rectangle: First and Next at (6, 36), Last and Prev at (58,
    // 36), Del Current and Delete All at (58, 54). Only one of a pair can be used at a time, so
    // showing one means hiding its twin, and moving one means moving both.
    t.items = {
        res_item(2001, "COMBOBOX", "", 6, 6, 100, 120, kDrcResDrop),
        res_item(2002, "STATIC", "", 6, 22, 100, 9),
        res_item(2003, "BUTTON", "First", 6, 36, 48, 14, kDrcResPush),
        res_item(2004, "BUTTON", "Last", 58, 36, 48, 14, kDrcResPush),
        res_item(2005, "BUTTON", "Next", 6, 36, 48, 14, kDrcResPush),
        res_item(2006, "BUTTON", "Prev", 58, 36, 48, 14, kDrcResPush),
        res_item(2007, "BUTTON", "All", 6, 54, 48, 14, kDrcResPush),
        res_item(2008, "BUTTON", "Del Current", 58, 54, 48, 14, kDrcResPush),
        res_item(2009, "BUTTON", "Delete All", 58, 54, 48, 14, kDrcResPush),
        res_item(2010, "BUTTON", "Make Layer", 6, 72, 100, 14, kDrcResPush),
        res_item(2011, "BUTTON", "Close", 6, 96, 100, 14, kDrcResPush),
    };
    return t;
}

// Ids 3001 to 3003 also occur in DRC_LYR_DLG, but 3001 is an edit field here and a list box there,
// so the two dialogs cannot share code that reads it.
DialogTemplate drc_res_make_layer_template()
{
    DialogTemplate t;
    t.name = "DRCMakeLayer";
    t.caption = "Create DRC Layer";
    t.cx = 180;
    t.cy = 96;
    t.items = {
        res_item(-1, "STATIC", "Layer Name :", 8, 10, 50, 9),
        res_item(3001, "EDIT", "", 60, 8, 112, 12, kDrcResEdit),
        res_item(-1, "STATIC", "This will create a layer of the DRC errors.", 8, 28, 164, 9),
        res_item(-1, "STATIC", "If the Layer already exists, the old data", 8, 40, 164, 9),
        res_item(-1, "STATIC", "will be removed.", 8, 52, 164, 9),
        res_item(3002, "BUTTON", "OK", 32, 72, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(3003, "BUTTON", "Cancel", 98, 72, 50, 14, kDrcResPush),
    };
    return t;
}

// Four bins: check box, Min, Max and a colour swatch each.
DialogTemplate drc_res_histo_template()
{
    DialogTemplate t;
    t.name = "DRCHISTO_DLG";
    t.caption = "DRC Histogram";
    t.cx = 200;
    t.cy = 120;
    t.items = {
        res_item(-1, "STATIC", "Min", 60, 6, 40, 9),
        res_item(-1, "STATIC", "Max", 104, 6, 40, 9),
        res_item(1104, "STATIC", "", 148, 6, 46, 9),
    };
    // The loop below reads one name for each bin, so the array length and the loop limit have to
    // change together. A fifth bin would land at y 90 and run into the buttons at y 98.
    static const char* const kDrcResBins[] = {"Histo_1", "Histo_2", "Histo_3", "Histo_4"};
    for (int i = 0; i < 4; ++i) {
        // The four id ranges start 5 apart. For i = 2 the row is at y 18 + 36 = 54, with check box
        // 1002, Min 1007, Max 1012 and swatch 1017; a sixth bin would make the ranges collide.
        const int y = 18 + 18 * i;
        t.items.push_back(res_item(1000 + i, "BUTTON", kDrcResBins[i], 6, y + 2, 50, 10, kDrcResCheck));
        t.items.push_back(res_item(1005 + i, "EDIT", "", 60, y, 40, 12, kDrcResEdit));
        t.items.push_back(res_item(1010 + i, "EDIT", "", 104, y, 40, 12, kDrcResEdit));
        // The template gives only an empty black frame; the bin's colour has to be drawn at run
        // time.
        t.items.push_back(res_item(1015 + i, "STATIC", "", 150, y, 24, 12, SS_BLACKFRAME));
    }
    t.items.push_back(res_item(1998, "BUTTON", "OK", 14, 98, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(1999, "BUTTON", "Cancel", 75, 98, 50, 14, kDrcResPush));
    t.items.push_back(res_item(1025, "BUTTON", "Run", 136, 98, 50, 14, kDrcResPush));
    return t;
}

}  // namespace

void res_register_drc_templates()
{
    register_dialog_template(drc_res_dialog_template());
    register_dialog_template(drc_res_add_pass_template());
    register_dialog_template(drc_res_layer_list_template());
    register_dialog_template(drc_res_browser_template());
    register_dialog_template(drc_res_make_layer_template());
    register_dialog_template(drc_res_histo_template());
}
