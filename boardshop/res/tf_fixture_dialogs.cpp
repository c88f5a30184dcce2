// Dialog templates of the bed-of-nails set-up: the configuration hub and
// the drill rule, the plate configuration, the probe and stiffener
// definitions with their add and report dialogs, and the drill
// calculation aid's two forms and its add-drill dialog.
#include <string>
#include <vector>

#include "frame/dialogs.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

constexpr DWORD kTfdEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kTfdButton = BS_PUSHBUTTON | WS_TABSTOP;

void tfd_config()
{
    DialogTemplate t;
    t.name = "TF_CONFIG";
    t.caption = "Test Fixture Config";
    t.cx = 200;
    t.cy = 190;
    t.items = {
        res_item(-1, "STATIC", "Test Probe(s) assigned to top:", 10, 8, 130, 9),
        res_item(108, "STATIC", "No", 150, 8, 30, 9),
        res_item(-1, "STATIC", "Test Probe(s) assigned to bottom:", 10, 20, 130, 9),
        res_item(109, "STATIC", "No", 150, 20, 30, 9),
        res_item(-1, "BUTTON", "Fixture setup", 6, 34, 188, 36, BS_GROUPBOX),
        res_item(101, "BUTTON", "Top Side", 16, 48, 76, 14, kTfdButton),
        res_item(102, "BUTTON", "Bottom Side", 104, 48, 76, 14, kTfdButton),
        res_item(-1, "BUTTON", "Probe setup", 6, 74, 188, 36, BS_GROUPBOX),
        res_item(103, "BUTTON", "Test Probe", 16, 88, 76, 14, kTfdButton),
        res_item(104, "BUTTON", "Stiffener", 104, 88, 76, 14, kTfdButton),
        res_item(-1, "BUTTON", "Fixture Drill setup", 6, 114, 188, 36, BS_GROUPBOX),
        res_item(110, "BUTTON", "Drill Table", 16, 128, 76, 14, kTfdButton),
        res_item(111, "BUTTON", "Drill Rule", 104, 128, 76, 14, kTfdButton),
        res_item(105, "BUTTON", "Close", 72, 164, 56, 14, kTfdButton),
    };
    register_dialog_template(t);
}

void tfd_drill_rule()
{
    DialogTemplate t;
    t.name = "TFDRLRULE_DLG";
    t.caption = "Drill Allocation Rule";
    t.cx = 240;
    t.cy = 90;
    t.items = {
        res_item(-1, "STATIC", "For each hole size, add", 8, 10, 100, 9),
        res_item(-1, "STATIC", "Minimum Oversize", 8, 24, 70, 9),
        res_item(101, "EDIT", "", 84, 22, 50, 12, kTfdEdit),
        res_item(103, "STATIC", "", 140, 24, 40, 9),
        res_item(-1, "STATIC", "then round up to nearest drill if within", 8, 40, 160, 9),
        res_item(-1, "STATIC", "Maximum Oversize", 8, 54, 70, 9),
        res_item(102, "EDIT", "", 84, 52, 50, 12, kTfdEdit),
        res_item(104, "STATIC", "", 140, 54, 40, 9),
        res_item(105, "BUTTON", "OK", 184, 20, 50, 14, kTfdButton),
        res_item(106, "BUTTON", "Cancel", 184, 40, 50, 14, kTfdButton),
    };
    register_dialog_template(t);
}

void tfd_plate()
{
    DialogTemplate t;
    t.name = "TFPLATE_CONFIG";
    t.caption = "Plate Config";
    t.cx = 360;
    t.cy = 250;
    t.items = {
        res_item(1001, "STATIC", "Fixture Dimensions", 8, 6, 160, 9),
        res_item(-1, "STATIC", "Width", 8, 20, 30, 9),
        res_item(1003, "EDIT", "", 40, 18, 50, 12, kTfdEdit),
        res_item(-1, "STATIC", "Height", 98, 20, 30, 9),
        res_item(1002, "EDIT", "", 130, 18, 50, 12, kTfdEdit),
        res_item(1004, "STATIC", "Fixture Grid Spacings", 190, 6, 160, 9),
        res_item(-1, "STATIC", "X", 190, 20, 10, 9),
        res_item(1005, "EDIT", "", 202, 18, 44, 12, kTfdEdit),
        res_item(-1, "STATIC", "Y", 252, 20, 10, 9),
        res_item(1006, "EDIT", "", 264, 18, 44, 12, kTfdEdit),
        res_item(1009, "STATIC", "", 312, 20, 40, 9),
        res_item(1010, "BUTTON", "Make Double Density Grid", 190, 34, 140, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(-1, "STATIC", "Number of Plate(s):", 8, 36, 70, 9),
        res_item(1007, "EDIT", "", 80, 34, 30, 12, kTfdEdit),
        res_item(1008, "BUTTON", "Clear Plate definitions", 116, 34, 70, 12, kTfdButton),
        res_item(-1, "STATIC", "ID", 8, 52, 20, 9),
        res_item(-1, "STATIC", "Type", 30, 52, 40, 9),
        res_item(-1, "STATIC", "Material", 74, 52, 50, 9),
        res_item(-1, "STATIC", "Thickness", 128, 52, 50, 9),
        res_item(-1, "STATIC", "Breakout", 182, 52, 50, 9),
        res_item(7001, "SCROLLBAR", "", 236, 62, 10, 128, SBS_VERT),
        res_item(7004, "STATIC", "", 256, 62, 96, 128, SS_BLACKRECT),
        res_item(7002, "BUTTON", "OK", 110, 226, 56, 14, kTfdButton),
        res_item(7003, "BUTTON", "Cancel", 180, 226, 56, 14, kTfdButton),
    };
    for (int r = 0; r < 8; ++r) {
        const int y = 62 + 16 * r;
        t.items.push_back(res_item(2001 + r, "STATIC", "", 8, y + 2, 20, 9));
        t.items.push_back(res_item(3001 + r, "STATIC", "", 30, y + 2, 40, 9));
        t.items.push_back(res_item(4001 + r, "COMBOBOX", "", 74, y, 50, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
        t.items.push_back(res_item(5001 + r, "EDIT", "", 128, y, 50, 12, kTfdEdit));
        t.items.push_back(res_item(6001 + r, "EDIT", "", 182, y, 50, 12, kTfdEdit));
    }
    register_dialog_template(t);
}

// the definition table: the probe form has every column, the stiffener
// form only ID and "Shaft Dia"
void tfd_definitions(const char* name, const char* caption, bool probes)
{
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.cx = probes ? 430 : 200;
    t.cy = 230;
    t.items = {
        res_item(-1, "STATIC", "Unit:", 8, 6, 24, 9),
        res_item(10012, "STATIC", "", 34, 6, 40, 9),
        res_item(-1, "STATIC", "ID", 8, 22, 20, 9),
        res_item(-1, "STATIC", "Shaft Dia", probes ? 82 : 32, 22, 46, 9),
        res_item(10001, "SCROLLBAR", "", probes ? 408 : 84, 32, 10, 128, SBS_VERT),
        res_item(10013, "BUTTON", probes ? "Add Probe Definitions" : "Add Stiffeners", 8, 170, 90, 14, kTfdButton),
        res_item(10011, "BUTTON", probes ? "Clear Probe Definitions" : "Clear All", 104, 170, 90, 14, kTfdButton),
        res_item(10002, "BUTTON", "OK", 8, 206, 56, 14, kTfdButton),
        res_item(10003, "BUTTON", "Cancel", 72, 206, 56, 14, kTfdButton),
    };
    if (probes) {
        const std::vector<plat::DialogItem> extra = {
            res_item(10015, "BUTTON", "Use Deflection Angle ", 84, 6, 110, 10, BS_RADIOBUTTON | WS_TABSTOP),
            res_item(10016, "BUTTON", "Use Offset distance from Center", 200, 6, 140, 10, BS_RADIOBUTTON | WS_TABSTOP),
            res_item(-1, "STATIC", "Type", 30, 22, 46, 9),
            res_item(-1, "STATIC", "Head Dia", 132, 22, 46, 9),
            res_item(-1, "STATIC", "Air Gap", 182, 22, 46, 9),
            res_item(-1, "STATIC", "Max Defl", 232, 22, 46, 9),
            res_item(-1, "STATIC", "Pad Min", 282, 22, 46, 9),
            res_item(-1, "STATIC", "Pad Max", 332, 22, 46, 9),
        };
        t.items.insert(t.items.end(), extra.begin(), extra.end());
    }
    for (int r = 0; r < 8; ++r) {
        const int y = 32 + 16 * r;
        t.items.push_back(res_item(1001 + r, "STATIC", "", 8, y + 2, 20, 9));
        if (!probes) {
            t.items.push_back(res_item(3001 + r, "EDIT", "", 32, y, 46, 12, kTfdEdit));
            continue;
        }
        t.items.push_back(res_item(2001 + r, "COMBOBOX", "", 30, y, 48, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
        const int columns[] = {3001, 4001, 5001, 11001, 7001, 8001};
        for (int c = 0; c < 6; ++c)
            t.items.push_back(res_item(columns[c] + r, "EDIT", "", 82 + 50 * c, y, 46, 12, kTfdEdit));
    }
    register_dialog_template(t);
}

void tfd_add_defs()
{
    DialogTemplate t;
    t.name = "TFADDPROBE_DLG";
    t.caption = "Add Probe Definitions";
    t.cx = 200;
    t.cy = 60;
    t.items = {
        res_item(1004, "STATIC", "Number of new probe definitions:", 8, 10, 130, 9),
        res_item(1003, "EDIT", "", 142, 8, 40, 12, kTfdEdit),
        res_item(1001, "BUTTON", "OK", 40, 36, 56, 14, kTfdButton),
        res_item(1002, "BUTTON", "Cancel", 104, 36, 56, 14, kTfdButton),
    };
    register_dialog_template(t);
}

void tfd_report()
{
    DialogTemplate t;
    t.name = "TFREPDRPPIN_DLG";
    t.caption = "Test feature report";
    t.cx = 300;
    t.cy = 170;
    t.items = {
        res_item(-1, "STATIC", "Type of test feature with no probe available", 8, 6, 140, 18),
        res_item(1001, "LISTBOX", "", 8, 26, 136, 110, WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Size of test feature with no probe available", 156, 6, 140, 18),
        res_item(1002, "LISTBOX", "", 156, 26, 136, 110, WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1003, "BUTTON", "Close", 122, 146, 56, 14, kTfdButton),
    };
    register_dialog_template(t);
}

void tfd_drill_aid(const char* name, const char* caption, int form)
{
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.cx = 360;
    t.cy = 220;
    t.items = {
        res_item(-1, "STATIC", "Unit:", 8, 6, 24, 9),
        res_item(1001, "STATIC", "", 34, 6, 40, 9),
        res_item(-1, "STATIC", "New Drills", 262, 6, 80, 9),
        res_item(1009, "LISTBOX", "", 262, 18, 90, 130,
                 LBS_SORT | LBS_EXTENDEDSEL | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1016, "BUTTON", "Add", 262, 152, 42, 14, kTfdButton),
        res_item(1012, "BUTTON", "Del", 310, 152, 42, 14, kTfdButton),
        res_item(1013, "BUTTON", "OK", 110, 198, 56, 14, kTfdButton),
        res_item(1014, "BUTTON", "Cancel", 180, 198, 56, 14, kTfdButton),
    };
    std::vector<plat::DialogItem> extra;
    if (form == 1)
        extra = {
            res_item(-1, "STATIC", "Probes", 8, 18, 60, 9),
            res_item(1008, "LISTBOX", "", 8, 30, 80, 100, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
            res_item(-1, "STATIC", "Plate Thickness", 94, 18, 60, 9),
            res_item(1007, "LISTBOX", "", 94, 30, 60, 100, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
            res_item(-1, "STATIC", "Angle - Hole - Available - Suggested", 8, 134, 200, 9),
            res_item(1005, "LISTBOX", "", 8, 146, 200, 44, LBS_EXTENDEDSEL | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
            res_item(1011, "BUTTON", ">>>", 214, 146, 40, 14, kTfdButton),
            res_item(1021, "STATIC", "", 160, 30, 96, 27),
            res_item(1022, "STATIC", "", 160, 60, 96, 27),
            res_item(1023, "STATIC", "", 160, 90, 96, 36),
        };
    else
        extra = {
            res_item(-1, "STATIC", "Undrilled Holes", 8, 18, 120, 9),
            res_item(1006, "LISTBOX", "", 8, 30, 150, 130,
                     LBS_SORT | LBS_EXTENDEDSEL | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
            res_item(-1, "STATIC", "Bracket", 8, 166, 40, 9),
            res_item(1018, "EDIT", "", 50, 164, 50, 12, kTfdEdit),
            res_item(1017, "BUTTON", ">>>", 162, 30, 40, 14, kTfdButton),
            res_item(1019, "LISTBOX", "", 162, 50, 50, 110,
                     LBS_SORT | LBS_EXTENDEDSEL | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
            res_item(1020, "BUTTON", ">>>", 216, 30, 40, 14, kTfdButton),
        };
    t.items.insert(t.items.end(), extra.begin(), extra.end());
    register_dialog_template(t);
}

void tfd_drill_in()
{
    DialogTemplate t;
    t.name = "TFDRLIN_DLG";
    t.caption = "Add drill";
    t.cx = 180;
    t.cy = 60;
    t.items = {
        res_item(-1, "STATIC", "Enter Size:", 8, 10, 50, 9),
        res_item(2001, "EDIT", "", 60, 8, 60, 12, kTfdEdit),
        res_item(2002, "STATIC", "", 126, 10, 40, 9),
        res_item(2003, "BUTTON", "OK", 30, 36, 56, 14, kTfdButton),
        res_item(2004, "BUTTON", "Cancel", 94, 36, 56, 14, kTfdButton),
    };
    register_dialog_template(t);
}

}  // namespace

void res_register_tf_fixture_templates()
{
    tfd_config();
    tfd_drill_rule();
    tfd_plate();
    tfd_definitions("TFPROBE_CONFIG", "Test Probe config", true);
    tfd_definitions("TFTOOLDEF_DLG", "Stiffener Config", false);
    tfd_add_defs();
    tfd_report();
    tfd_drill_aid("TFDRLFROMPROBES_DLG", "Caculate drill sizes from probes", 1);
    tfd_drill_aid("TFDRLFROMUNDRLEDS_DLG", "Add drill sizes from undrilled holes", 2);
    tfd_drill_in();
}
