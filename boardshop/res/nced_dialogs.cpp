// The NC editor's dialogs: Gerber to NC Drill, NC Data To Gerber, NC Mill Analysis,
// NC Compensation Table, the machine park locations and the table lists.
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "nced/nced.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

// Builds the NC editor's dialog templates as item lists and hands each to
// register_dialog_template, which makes this a table of layouts with no behaviour of its own.
// Three functions act as entry points: the conversion and table functions also call the functions
// declared here, while the mill function stands alone. Control ids are unique within one dialog
// and are reused freely between dialogs, so an id such as 1001 means something only together with
// its template. Repeated rows come from loops that compute id and position from the row index.
void res_register_nced_park_template();
// The park, order and segregate functions are defined further down than the code that calls them,
// so they need these declarations.
void res_register_nced_sr_order_template();
void res_register_nced_segregate_template();
void res_register_nced_tool_table_templates();
void res_register_nced_tab_template();
// Called from the conversion function, right after the GERBER_TO_NCMILL template is registered.
void res_register_nced_g2m_templates();

namespace {
// The number is used again for unrelated controls in other dialogs of this file, so the constant
// belongs to this one template. It is local to this file, and a change of value has to be matched
// wherever the control is addressed by number.
constexpr int kNcedOrderList = 1001;  // the drawn list of TOOL_EXPORT_ORDER
}

// The three conversion dialogs share a numbering: 1000 is the source layer, 1001 the target layer,
// 1020 OK and 1021 Cancel. The two Gerber dialogs also agree on 1002 for the tool table, 1004 for
// the Dcodes and 1005 for the redundant data switch. Renumbering a control in one of them breaks
// that match.
void res_register_nced_conversion_templates()
{
    DialogTemplate g2d;
    g2d.name = "GERBER_TO_NCDRILL";
    g2d.caption = "Gerber to NC Drill";
    g2d.cx = 260;
    g2d.cy = 214;
    // The WS_GROUP on Plated starts a radio group that also holds Unplated, and the WS_GROUP on OK
    // ends it. Without the second flag the group would run on into the push buttons. The five
    // lines under the Dcodes field are plain captions that show the user the syntax; nothing here
    // parses or checks what is typed.
    g2d.items = {
        res_item(-1, "STATIC", "Source Layer:", 8, 8, 90, 9),
        res_item(1000, "COMBOBOX", "", 100, 6, 152, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "Target Layer:", 8, 26, 90, 9),
        res_item(1001, "COMBOBOX", "", 100, 24, 152, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "Tool Table:", 8, 44, 90, 9),
        res_item(1002, "COMBOBOX", "", 100, 42, 152, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "Dcodes:", 8, 62, 90, 9),
        res_item(1004, "EDIT", "", 100, 60, 152, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "0 or BLANK = All", 8, 78, 244, 9),
        res_item(-1, "STATIC", "#, #,...  Include", 8, 88, 244, 9),
        res_item(-1, "STATIC", "#:#,...  Range", 8, 98, 244, 9),
        res_item(-1, "STATIC", "-#, -#:#,...  Exclude", 8, 108, 244, 9),
        res_item(-1, "STATIC", "Examples:  70, 11:20, -15, 22   and   -20:30, 25", 8, 118, 244, 9),
        res_item(1005, "BUTTON", "Remove Redundant Data", 8, 134, 150, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(-1, "BUTTON", "Drill Type", 8, 150, 244, 30, BS_GROUPBOX),
        res_item(1011, "BUTTON", "Plated", 16, 162, 80, 12, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1012, "BUTTON", "Unplated", 120, 162, 80, 12, BS_AUTORADIOBUTTON),
        res_item(1020, "BUTTON", "OK", 60, 190, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1021, "BUTTON", "Cancel", 140, 190, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(g2d);

    DialogTemplate g2m;
    g2m.name = "GERBER_TO_NCMILL";
    g2m.caption = "Gerber to NC Mill";
    g2m.cx = 260;
    g2m.cy = 204;
    // The tool table combo is 100 units wide here instead of 152, because button 1003 shares its
    // row: the combo ends at 200 and the button starts at 204. The arc check box stands where the
    // drill dialog has its Drill Type box and needs less height, so OK and Cancel sit 10 units
    // higher, at 180 instead of 190.
    g2m.items = {
        res_item(-1, "STATIC", "Source Layer:", 8, 8, 90, 9),
        res_item(1000, "COMBOBOX", "", 100, 6, 152, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "Target Layer:", 8, 26, 90, 9),
        res_item(1001, "COMBOBOX", "", 100, 24, 152, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "Tool Table:", 8, 44, 90, 9),
        res_item(1002, "COMBOBOX", "", 100, 42, 100, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(1003, "BUTTON", "Tool Tables", 204, 41, 48, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(-1, "STATIC", "Dcodes:", 8, 62, 90, 9),
        res_item(1004, "EDIT", "", 100, 60, 152, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "0 or BLANK = All", 8, 78, 244, 9),
        res_item(-1, "STATIC", "#, #,...  Include", 8, 88, 244, 9),
        res_item(-1, "STATIC", "#:#,...  Range", 8, 98, 244, 9),
        res_item(-1, "STATIC", "-#, -#:#,...  Exclude", 8, 108, 244, 9),
        res_item(-1, "STATIC", "Examples:  70, 11:20, -15, 22   and   -20:30, 25", 8, 118, 244, 9),
        res_item(1005, "BUTTON", "Remove Redundant Data", 8, 134, 200, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1006, "BUTTON", "Convert Sectorized Arcs to True Arcs", 8, 150, 200, 12,
                 BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1020, "BUTTON", "OK", 60, 180, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1021, "BUTTON", "Cancel", 140, 180, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(g2m);
    // Brings in the circle and mill path property dialogs, so a caller that registers the
    // conversion templates gets them without a call of its own.
    res_register_nced_g2m_templates();

    DialogTemplate n2g;
    n2g.name = "NCDATA_TO_GERBER";
    n2g.caption = "NC Data To Gerber";
    n2g.cx = 220;
    n2g.cy = 80;
    // This direction has no tool table, Dcode or option controls, just the two layer choices,
    // which keep the ids they have in the Gerber dialogs.
    n2g.items = {
        res_item(-1, "STATIC", "Source Layer:", 8, 8, 70, 9),
        res_item(1000, "COMBOBOX", "", 80, 6, 132, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "Target Layer:", 8, 28, 70, 9),
        res_item(1001, "COMBOBOX", "", 80, 26, 132, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(1020, "BUTTON", "OK", 40, 56, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1021, "BUTTON", "Cancel", 120, 56, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(n2g);
}

void res_register_nced_mill_templates()
{
    DialogTemplate t;
    t.name = "NC_MILL_ANALYSIS";
    t.caption = "NC Mill Analysis";
    t.cx = 270;
    t.cy = 206;
    // The five layer check boxes 1004 to 1008 have no caption in the template and stand beside
    // scroll bar 1009, so they are row slots and not fixed layers. They run from y = 72 to 132 in
    // steps of 12, the same span as the scroll bar. A sixth row would need the id 1009, which is
    // taken, and would cross the lower edge of the group box at 144 if the pitch were widened to
    // fit it.
    t.items = {
        res_item(-1, "BUTTON", "Check for", 6, 4, 258, 52, BS_GROUPBOX),
        res_item(1001, "BUTTON", "Imploded Arcs - arc radius less than compensation.", 12, 14, 246, 12,
                 BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1002, "BUTTON", "Imploded Path - compensation causes path to cross itself.", 12, 26, 246, 12,
                 BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1003, "BUTTON", "Mill Tab Error - segment(s) length less than tab size.", 12, 38, 246, 12,
                 BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(-1, "BUTTON", "Layers to Analyze", 6, 60, 258, 84, BS_GROUPBOX),
        res_item(1004, "BUTTON", "", 12, 72, 220, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1005, "BUTTON", "", 12, 84, 220, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1006, "BUTTON", "", 12, 96, 220, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1007, "BUTTON", "", 12, 108, 220, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1008, "BUTTON", "", 12, 120, 220, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1009, "SCROLLBAR", "", 240, 72, 10, 60, SBS_VERT),
        res_item(1010, "BUTTON", "Select All", 40, 148, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1011, "BUTTON", "Clear All", 150, 148, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1012, "BUTTON", "Delete Existing Mill Errors", 12, 166, 200, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1013, "BUTTON", "OK", 12, 186, 70, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1014, "BUTTON", "Cancel", 98, 186, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1015, "BUTTON", "Control Panel", 184, 186, 76, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(t);
}

// Registers four templates itself and, between the first and the second, calls the functions for
// five further groups. The compensation table is built by hand first because its rows come from a
// loop.
void res_register_nced_table_templates()
{
    DialogTemplate comp;
    comp.name = "NC_COMP_TBL_DLG";
    comp.caption = "NC Compensation Table";
    comp.cx = 250;
    comp.cy = 196;
    // These three captions are the column heads; the loop below has to keep its x positions of 8,
    // 74 and 156 for the columns to line up with them.
    comp.items = {
        res_item(-1, "STATIC", "Compensation Index", 8, 6, 60, 18),
        res_item(-1, "STATIC", "Tool Diameter Tool Id is Index", 74, 6, 76, 18),
        res_item(-1, "STATIC", "Compensation Value", 156, 6, 70, 18),
    };
    // Ten rows, 14 units apart: row 0 is at y = 28 and row 9 at y = 154, where its edit field ends
    // at 166. Each column owns a block of ten ids, so row 3 has 1013, 1023 and 1033. An eleventh
    // row would take id 1020 for its index and collide with the first tool diameter, so more rows
    // need new id bases.
    for (int i = 0; i < 10; ++i) {
        const int y = 28 + 14 * i;
        // The texts sit 2 units lower than the edit field to line up with the text inside its
        // border. SS_RIGHT keeps index numbers of different length aligned at their last digit.
        comp.items.push_back(res_item(1010 + i, "STATIC", "", 8, y + 2, 40, 9, SS_RIGHT));
        comp.items.push_back(res_item(1020 + i, "STATIC", "", 74, y + 2, 70, 9));
        // The value is the one column the user can edit and the one that takes a tab stop. In
        // Win32 the tab order follows the item order, so Tab walks down the values and then
        // reaches the buttons appended below.
        comp.items.push_back(res_item(1030 + i, "EDIT", "", 156, y, 70, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
    }
    // The height of 138 matches the rows, from 28 to 166, and has to change with their count or
    // pitch.
    comp.items.push_back(res_item(1001, "SCROLLBAR", "", 230, 28, 10, 138, SBS_VERT));
    comp.items.push_back(res_item(1002, "BUTTON", "Clear Table", 8, 174, 54, 14, BS_PUSHBUTTON | WS_TABSTOP));
    comp.items.push_back(
        res_item(1003, "BUTTON", "Set To Tool Diameter", 66, 174, 80, 14, BS_PUSHBUTTON | WS_TABSTOP));
    comp.items.push_back(res_item(1004, "BUTTON", "OK", 150, 174, 44, 14, BS_PUSHBUTTON | WS_TABSTOP));
    comp.items.push_back(res_item(1005, "BUTTON", "Cancel", 198, 174, 44, 14, BS_PUSHBUTTON | WS_TABSTOP));
    register_dialog_template(comp);
    // These five calls make the table function the single entry for the editor's other tool
    // dialogs. A call dropped here leaves its templates unregistered on this path.
    res_register_nced_park_template();
    res_register_nced_sr_order_template();
    res_register_nced_segregate_template();
    res_register_nced_tool_table_templates();
    res_register_nced_tab_template();

    DialogTemplate del;
    del.name = "NC_TBL_DELETE_DLG";
    del.caption = "Delete NC Tool Table";
    del.cx = 220;
    del.cy = 150;
    // The note tells the user the rule, but the template does not enforce it: the list box and the
    // Delete button accept any selection, so the check belongs to the code that runs the dialog.
    del.items = {
        res_item(-1, "STATIC", "NOTE: Only tables that are not assigned to any layer may be deleted.", 8, 6, 204, 18),
        res_item(1000, "LISTBOX", "", 8, 26, 204, 94, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1002, "BUTTON", "Delete", 40, 128, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1004, "BUTTON", "Done", 120, 128, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(del);

    DialogTemplate list;
    list.name = "NC_TBL_LIST_DLG";
    list.caption = "NC Tool Tables";
    list.cx = 200;
    list.cy = 140;
    // Uses ids from 2000 on, unlike the delete dialog, whose list box is 1000, so code written for
    // one list does not fit the other unchanged.
    list.items = {
        res_item(2000, "LISTBOX", "", 8, 8, 184, 100, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(2001, "BUTTON", "OK", 36, 118, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(2002, "BUTTON", "Cancel", 108, 118, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(list);

    DialogTemplate order;
    order.name = "TOOL_EXPORT_ORDER";
    order.caption = "Reorder Exported Tool Sequence";
    order.cx = 260;
    order.cy = 236;
    // The list is a white static rectangle and not a LISTBOX, so it has no items, selection or
    // scrolling of its own. That is why scroll bar 1002 is a separate control, placed 2 units
    // right of the rectangle's edge at 234 and given the same top and height.
    order.items = {
        res_item(-1, "STATIC", "NOTE: Drill data is always exported before mill data.", 8, 4, 244, 9),
        res_item(-1, "STATIC", "Select Tool, then choose insertion point", 8, 14, 244, 9),
        res_item(kNcedOrderList, "STATIC", "", 24, 40, 210, 150, SS_WHITERECT),
        res_item(1002, "SCROLLBAR", "", 236, 40, 10, 150, SBS_VERT),
        res_item(1003, "BUTTON", "Sort by Size", 8, 196, 76, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1004, "BUTTON", "Sort by Tool", 92, 196, 76, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1005, "BUTTON", "Reverse Order", 176, 196, 76, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1006, "BUTTON", "OK", 60, 216, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1007, "BUTTON", "Cancel", 140, 216, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(order);
}

void res_register_nced_park_template()
{
    DialogTemplate park;
    park.name = "MACHINE_PARK_DLG";
    park.caption = "Define Mill/Drill Machine Park Locations";
    park.cx = 250;
    park.cy = 170;
    // The mill half repeats the drill half 68 units lower. The edit fields run start X, start Y,
    // end X, end Y, as 1001 to 1004 for the drill and 1005 to 1008 for the mill, so the same field
    // of the other machine is 4 ids away. The unit texts 1009 to 1012 have ids of their own,
    // unlike the other captions, so that code can address them and replace the word "Inches".
    park.items = {
        res_item(-1, "BUTTON", "Drill Machine", 6, 4, 238, 62, BS_GROUPBOX),
        res_item(-1, "STATIC", "Start Park Position", 12, 16, 80, 9),
        res_item(-1, "STATIC", "X", 96, 16, 8, 9),
        res_item(1001, "EDIT", "", 106, 14, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Y", 162, 16, 8, 9),
        res_item(1002, "EDIT", "", 172, 14, 48, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1009, "STATIC", "Inches", 12, 30, 60, 9),
        res_item(-1, "STATIC", "End Park Position", 12, 46, 80, 9),
        res_item(-1, "STATIC", "X", 96, 46, 8, 9),
        res_item(1003, "EDIT", "", 106, 44, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Y", 162, 46, 8, 9),
        res_item(1004, "EDIT", "", 172, 44, 48, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1010, "STATIC", "Inches", 224, 46, 18, 9),
        res_item(-1, "BUTTON", "Mill Machine", 6, 72, 238, 62, BS_GROUPBOX),
        res_item(-1, "STATIC", "Start Park Position", 12, 84, 80, 9),
        res_item(-1, "STATIC", "X", 96, 84, 8, 9),
        res_item(1005, "EDIT", "", 106, 82, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Y", 162, 84, 8, 9),
        res_item(1006, "EDIT", "", 172, 82, 48, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1011, "STATIC", "Inches", 12, 98, 60, 9),
        res_item(-1, "STATIC", "End Park Position", 12, 114, 80, 9),
        res_item(-1, "STATIC", "X", 96, 114, 8, 9),
        res_item(1007, "EDIT", "", 106, 112, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Y", 162, 114, 8, 9),
        res_item(1008, "EDIT", "", 172, 112, 48, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1012, "STATIC", "Inches", 224, 114, 18, 9),
        res_item(1013, "BUTTON", "OK", 60, 146, 60, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1014, "BUTTON", "Cancel", 130, 146, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(park);
}

// NC_SR_ORD_DLG: eight pattern orders, each radio button beside its
// two-by-two grid of image numbers, and the step-and-repeat codes switch.
void res_register_nced_sr_order_template()
{
    // Each entry holds the upper and the lower row of one grid. In the first four, images 1 and 2
    // stand one above the other; in the last four they stand side by side. Within each half, image
    // 1 takes each corner once. The position in the table decides the radio button's id, so
    // reordering the entries changes what a given id stands for.
    static const char* const kGrids[8][2] = {{"1  3", "2  4"}, {"2  4", "1  3"}, {"3  1", "4  2"}, {"4  2", "3  1"},
                                             {"1  2", "3  4"}, {"2  1", "4  3"}, {"3  4", "1  2"}, {"4  3", "2  1"}};
    DialogTemplate sr;
    sr.name = "NC_SR_ORD_DLG";
    sr.caption = "Step and Repeat options";
    sr.cx = 230;
    sr.cy = 128;
    sr.items.push_back(
        res_item(2002, "BUTTON", "Pattern order (1 = Original, others are S&R)", 6, 4, 218, 70, BS_GROUPBOX));
    // The index selects both the grid and the button id, so entry 5 gets id 1006 and shows 2 1
    // over 4 3.
    for (int i = 0; i < 8; ++i) {
        // Lays the eight choices out as two rows of four: the remainder gives the column and the
        // quotient the row. Entry 5 has column 1 and row 1, which puts it at x = 66, y = 46.
        const int x = 12 + (i % 4) * 54, y = 18 + (i / 4) * 28;
        // WS_GROUP goes on the first button alone, so the eight form a single group for the arrow
        // keys; repeating it would split them. BS_RADIOBUTTON, unlike the auto style, does not
        // move the mark on a click, so the code that runs the dialog has to check one button and
        // clear the others.
        sr.items.push_back(res_item(1001 + i, "BUTTON", "", x, y + 4, 12, 10,
                                    BS_RADIOBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0)));
        // The two text rows are 10 units apart and the button sits 4 units below the first, which
        // centres it beside the pair. The texts share the id -1 because their content is fixed.
        sr.items.push_back(res_item(-1, "STATIC", kGrids[i][0], x + 14, y, 24, 9));
        sr.items.push_back(res_item(-1, "STATIC", kGrids[i][1], x + 14, y + 10, 24, 9));
    }
    // WS_GROUP closes the radio group above. BS_CHECKBOX does not toggle itself either, so a click
    // has to be handled before the mark changes.
    sr.items.push_back(res_item(1012, "BUTTON", "Use S&R (M25, M02 Excellon) (M31,M30 Sieb and Meyer)", 8, 80,
                                216, 12, BS_CHECKBOX | WS_TABSTOP | WS_GROUP));
    sr.items.push_back(res_item(1998, "BUTTON", "OK", 50, 104, 54, 14, BS_DEFPUSHBUTTON | WS_TABSTOP));
    sr.items.push_back(res_item(1999, "BUTTON", "Cancel", 126, 104, 54, 14, BS_PUSHBUTTON | WS_TABSTOP));
    register_dialog_template(sr);
}

// NC_SEG_DRL_DLG: source layer and table, target layer and table choice,
// seven tool rows with their scroll bar, the quick selections.
void res_register_nced_segregate_template()
{
    DialogTemplate seg;
    seg.name = "NC_SEG_DRL_DLG";
    seg.caption = "Segregate Drill Hits By Layer";
    seg.cx = 300;
    seg.cy = 262;
    // Ids in the quick selection do not follow the screen order: button 1603 goes with edit field
    // 1605 and text 1607, button 1604 with 1606 and 1608. Those two texts start empty and sit
    // above their fields, level with the top of the group box. The target table choices 1005 to
    // 1007 are auto radio buttons, so picking one clears the others. The Ref, Num, Size, Plated
    // and Unplated heads belong to the rows added below.
    seg.items = {
        res_item(-1, "STATIC", "Source Layer:", 8, 8, 60, 9),
        res_item(1001, "COMBOBOX", "", 72, 6, 150, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "Source Tool Table:", 8, 24, 64, 9),
        res_item(1002, "STATIC", "", 72, 24, 150, 9),
        res_item(1003, "BUTTON", "NC Tool Table", 228, 6, 64, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(-1, "STATIC", "Target Layer:", 8, 42, 60, 9),
        res_item(1004, "COMBOBOX", "", 72, 40, 150, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "BUTTON", "Target Tool Table", 8, 56, 284, 24, BS_GROUPBOX),
        res_item(1005, "BUTTON", "Merge/Append Tools", 14, 66, 84, 10, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1006, "BUTTON", "Use Same Table", 108, 66, 80, 10, BS_AUTORADIOBUTTON | WS_TABSTOP),
        res_item(1007, "BUTTON", "New Table", 198, 66, 80, 10, BS_AUTORADIOBUTTON | WS_TABSTOP),
        res_item(-1, "BUTTON", "Drill Hits to Move", 8, 84, 284, 124, BS_GROUPBOX),
        res_item(-1, "STATIC", "Ref", 14, 94, 24, 9),
        res_item(-1, "STATIC", "Num", 44, 94, 24, 9),
        res_item(-1, "STATIC", "Size", 74, 94, 60, 9),
        res_item(-1, "STATIC", "Plated", 150, 94, 40, 9),
        res_item(-1, "STATIC", "Unplated", 200, 94, 40, 9),
        res_item(1701, "SCROLLBAR", "", 276, 104, 10, 98, SBS_VERT),
        res_item(-1, "BUTTON", "Quick Selection", 8, 212, 284, 28, BS_GROUPBOX),
        res_item(1601, "BUTTON", "All Plated", 12, 222, 40, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1602, "BUTTON", "All Unplated", 54, 222, 44, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1603, "BUTTON", "All Smaller Than", 100, 222, 58, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1605, "EDIT", "", 160, 223, 30, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1607, "STATIC", "", 160, 212, 30, 9),
        res_item(1604, "BUTTON", "All Larger Than", 194, 222, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1606, "EDIT", "", 252, 223, 30, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1608, "STATIC", "", 252, 212, 30, 9),
        res_item(1801, "BUTTON", "OK", 80, 244, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1802, "BUTTON", "Cancel", 160, 244, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    // Seven rows, 14 units apart, with one hundred-block of ids per column starting at 1: the
    // fourth row, i = 3, is at y = 146 with ids 1104, 1204, 1304, 1404 and 1504. The last row
    // starts at 188 and stays within scroll bar 1701, which ends at 202. These items come after OK
    // and Cancel in the list, so in Win32 tab order the check boxes follow those buttons.
    for (int i = 0; i < 7; ++i) {
        const int y = 104 + 14 * i;
        seg.items.push_back(res_item(1101 + i, "STATIC", "", 14, y + 2, 24, 9));
        seg.items.push_back(res_item(1201 + i, "STATIC", "", 44, y + 2, 24, 9));
        seg.items.push_back(res_item(1301 + i, "STATIC", "", 74, y + 2, 70, 9));
        // Plated and unplated are two independent check boxes and not a radio pair, so a row can
        // have both, one or neither ticked.
        seg.items.push_back(res_item(1401 + i, "BUTTON", "", 160, y, 12, 10, BS_AUTOCHECKBOX | WS_TABSTOP));
        seg.items.push_back(res_item(1501 + i, "BUTTON", "", 212, y, 12, 10, BS_AUTOCHECKBOX | WS_TABSTOP));
    }
    register_dialog_template(seg);
}
