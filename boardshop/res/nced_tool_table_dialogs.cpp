// The NC tool-table editor's templates: the editor NC_TOOL_TBL_DLG, its two
// pages of nine tool rows (General and Extended), the new-table, load-action,
// delete-tools and combine-tools dialogs.
#include "frame/dialogs.h"
#include "nced/nced.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

constexpr DWORD kTtresEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kTtresCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr int kTtresRows = 9;
constexpr int kTtresTop = 26;   // the first row's y
constexpr int kTtresStep = 14;  // row pitch

// The columns both pages share: Tool Ref, Tool Num, Drill, Mill, Size.
void ttres_common_row(DialogTemplate& t, int r)
{
    const int y = kTtresTop + kTtresStep * r;
    t.items.push_back(res_item(5100 + r, "STATIC", "", 2, y + 2, 16, 9, SS_RIGHT));
    t.items.push_back(res_item(5200 + r, "EDIT", "", 22, y, 24, 12, kTtresEdit));
    t.items.push_back(res_item(5300 + r, "BUTTON", "", 52, y + 1, 10, 10, kTtresCheck));
    t.items.push_back(res_item(5400 + r, "BUTTON", "", 66, y + 1, 10, 10, kTtresCheck));
    t.items.push_back(res_item(5500 + r, "EDIT", "", 80, y, 40, 12, kTtresEdit));
}

void ttres_common_header(DialogTemplate& t)
{
    t.items.push_back(res_item(-1, "STATIC", "Tool Ref", 0, 4, 20, 18));
    t.items.push_back(res_item(-1, "STATIC", "Tool Num", 22, 4, 24, 18));
    t.items.push_back(res_item(-1, "STATIC", "Tool Type", 50, 0, 30, 9));
    t.items.push_back(res_item(-1, "STATIC", "Drill", 50, 12, 14, 9));
    t.items.push_back(res_item(-1, "STATIC", "Mill", 64, 12, 14, 9));
    t.items.push_back(res_item(-1, "STATIC", "Size", 80, 4, 40, 9));
    t.items.push_back(res_item(8000, "STATIC", "Mil", 80, 13, 40, 9));
}

DialogTemplate ttres_general()
{
    DialogTemplate t;
    t.name = "NC_TOOL_TBL_GEN_DLG";
    t.style = WS_CHILD;
    t.cx = 430;
    t.cy = 186;
    ttres_common_header(t);
    t.items.insert(t.items.end(), {
        res_item(-1, "STATIC", "Usage Count", 124, 4, 30, 18),
        res_item(-1, "STATIC", "Pl", 158, 12, 12, 9),
        res_item(-1, "STATIC", "Upl", 170, 12, 14, 9),
        res_item(-1, "STATIC", "Color", 186, 12, 20, 9),
        res_item(-1, "STATIC", "Display Shape", 208, 0, 50, 9),
        res_item(-1, "STATIC", "Rnd", 208, 12, 14, 9),
        res_item(-1, "STATIC", "Tgt", 222, 12, 14, 9),
        res_item(-1, "STATIC", "Cust", 236, 12, 16, 9),
        res_item(-1, "STATIC", "Use Tool Size", 254, 4, 24, 18),
        res_item(-1, "STATIC", "Display Size", 282, 4, 40, 18),
        res_item(-1, "STATIC", "CAP", 326, 12, 20, 9),
        res_item(-1, "STATIC", "Export Order", 392, 4, 24, 18),
    });
    for (int r = 0; r < kTtresRows; ++r) {
        const int y = kTtresTop + kTtresStep * r;
        ttres_common_row(t, r);
        t.items.push_back(res_item(9000 + r, "EDIT", "", 124, y, 30, 12, ES_READONLY | WS_BORDER));
        t.items.push_back(res_item(9100 + r, "BUTTON", "", 158, y + 1, 10, 10, kTtresCheck));
        t.items.push_back(res_item(9200 + r, "BUTTON", "", 170, y + 1, 10, 10, kTtresCheck));
        t.items.push_back(res_item(6300 + r, "BUTTON", "", 186, y, 16, 12, BS_OWNERDRAW | WS_TABSTOP));
        t.items.push_back(res_item(7000 + 10 * r, "BUTTON", "", 208, y + 1, 10, 10,
                                   BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
        t.items.push_back(res_item(7001 + 10 * r, "BUTTON", "", 222, y + 1, 10, 10, BS_AUTORADIOBUTTON));
        t.items.push_back(res_item(7002 + 10 * r, "BUTTON", "", 236, y + 1, 10, 10, BS_AUTORADIOBUTTON));
        t.items.push_back(res_item(6400 + r, "BUTTON", "", 258, y + 1, 10, 10, kTtresCheck | WS_GROUP));
        t.items.push_back(res_item(6500 + r, "EDIT", "", 282, y, 40, 12, kTtresEdit));
        t.items.push_back(res_item(6600 + r, "BUTTON", "CAP", 326, y, 20, 12, BS_PUSHBUTTON | WS_TABSTOP));
        t.items.push_back(res_item(6700 + r, "STATIC", "", 348, y + 2, 40, 9));
        t.items.push_back(res_item(6200 + r, "STATIC", "", 392, y + 2, 20, 9, SS_RIGHT));
    }
    t.items.push_back(res_item(5050, "SCROLLBAR", "", 418, kTtresTop, 10, kTtresStep * kTtresRows, SBS_VERT));
    return t;
}

DialogTemplate ttres_extended()
{
    DialogTemplate t;
    t.name = "NC_TOOL_TBL_EXT_DLG";
    t.style = WS_CHILD;
    t.cx = 430;
    t.cy = 186;
    ttres_common_header(t);
    t.items.insert(t.items.end(), {
        res_item(-1, "STATIC", "Plunge", 124, 4, 40, 9),
        res_item(8007, "STATIC", "Inch/Min", 124, 13, 40, 9),
        res_item(-1, "STATIC", "Retract", 168, 4, 40, 9),
        res_item(8008, "STATIC", "Inch/Min", 168, 13, 40, 9),
        res_item(-1, "STATIC", "RPM", 212, 4, 36, 9),
        res_item(-1, "STATIC", "Feed Rate", 252, 4, 40, 9),
        res_item(8010, "STATIC", "Inch/Min", 252, 13, 40, 9),
        res_item(-1, "STATIC", "Maximum Hits", 296, 4, 30, 18),
        res_item(-1, "STATIC", "Link Tool Ref", 330, 4, 28, 18),
        res_item(-1, "STATIC", "Export Order", 392, 4, 24, 18),
    });
    for (int r = 0; r < kTtresRows; ++r) {
        const int y = kTtresTop + kTtresStep * r;
        ttres_common_row(t, r);
        t.items.push_back(res_item(5600 + r, "EDIT", "", 124, y, 40, 12, kTtresEdit));
        t.items.push_back(res_item(5700 + r, "EDIT", "", 168, y, 40, 12, kTtresEdit));
        t.items.push_back(res_item(5800 + r, "EDIT", "", 212, y, 36, 12, kTtresEdit));
        t.items.push_back(res_item(5900 + r, "EDIT", "", 252, y, 40, 12, kTtresEdit));
        t.items.push_back(res_item(6000 + r, "EDIT", "", 296, y, 30, 12, kTtresEdit));
        t.items.push_back(res_item(6100 + r, "EDIT", "", 330, y, 24, 12, kTtresEdit));
        t.items.push_back(res_item(6200 + r, "STATIC", "", 392, y + 2, 20, 9, SS_RIGHT));
    }
    t.items.push_back(res_item(5050, "SCROLLBAR", "", 418, kTtresTop, 10, kTtresStep * kTtresRows, SBS_VERT));
    const int y = kTtresTop + kTtresStep * kTtresRows + 4;
    t.items.insert(t.items.end(), {
        res_item(-1, "STATIC", "Default values for new tools:", 2, y + 2, 118, 9),
        res_item(5071, "EDIT", "", 124, y, 40, 12, kTtresEdit),
        res_item(5072, "EDIT", "", 168, y, 40, 12, kTtresEdit),
        res_item(5073, "EDIT", "", 212, y, 36, 12, kTtresEdit),
        res_item(5074, "EDIT", "", 252, y, 40, 12, kTtresEdit),
        res_item(5075, "EDIT", "", 296, y, 30, 12, kTtresEdit),
        res_item(5052, "STATIC", "", 2, y + 16, 400, 9),
    });
    return t;
}

DialogTemplate ttres_editor()
{
    DialogTemplate t;
    t.name = "NC_TOOL_TBL_DLG";
    t.caption = "NC Tool Table";
    t.cx = 452;
    t.cy = 318;
    t.items = {
        res_item(-1, "STATIC", "Tool Table:", 6, 8, 40, 9),
        res_item(5000, "COMBOBOX", "", 48, 6, 180, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "BUTTON", "Display Order", 6, 22, 150, 36, BS_GROUPBOX),
        res_item(5020, "BUTTON", "Tool Num", 12, 32, 46, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(5021, "BUTTON", "Size", 60, 32, 36, 10, BS_AUTORADIOBUTTON),
        res_item(5022, "BUTTON", "Export Order", 98, 32, 54, 10, BS_AUTORADIOBUTTON),
        res_item(5023, "BUTTON", "Ascending", 12, 44, 50, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(5024, "BUTTON", "Descending", 70, 44, 56, 10, BS_AUTORADIOBUTTON),
        res_item(-1, "BUTTON", "Tool Information Shown", 162, 22, 100, 36, BS_GROUPBOX),
        res_item(5011, "BUTTON", "General", 168, 32, 50, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(5010, "BUTTON", "Extended", 168, 44, 50, 10, BS_AUTORADIOBUTTON),
        res_item(-1, "BUTTON", "Dialog Units", 268, 22, 60, 36, BS_GROUPBOX),
        res_item(5040, "BUTTON", "Mils", 274, 32, 40, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(5041, "BUTTON", "MMs", 274, 44, 40, 10, BS_AUTORADIOBUTTON),
        res_item(5081, "STATIC", "", 334, 24, 112, 18),
        res_item(5080, "BUTTON", "", 334, 42, 112, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(5012, "BUTTON", "Tool Definitions", 6, 60, 440, 200, BS_GROUPBOX),
        res_item(5013, "BUTTON", "Delete Tools", 6, 266, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(5014, "BUTTON", "Renumber Tools", 80, 266, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(5015, "BUTTON", "Combine Tools", 154, 266, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(5035, "BUTTON", "Report NC Tool", 228, 266, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(5030, "BUTTON", "Table Name/Type...", 6, 284, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(5031, "BUTTON", "New Table...", 80, 284, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(5032, "BUTTON", "Export Order...", 154, 284, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(5033, "BUTTON", "Save...", 228, 284, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(5034, "BUTTON", "Load...", 302, 284, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(5062, "BUTTON", "Apply", 302, 266, 44, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(5060, "BUTTON", "OK", 350, 266, 44, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(5061, "BUTTON", "Cancel", 398, 266, 44, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

DialogTemplate ttres_new_table()
{
    DialogTemplate t;
    t.name = "NC_NEW_TOOL_TBL_DLG";
    t.caption = "New NC Tool Table";
    t.cx = 220;
    t.cy = 110;
    t.items = {
        res_item(-1, "STATIC", "Table Name:", 8, 8, 46, 9),
        res_item(4000, "EDIT", "", 56, 6, 156, 12, kTtresEdit),
        res_item(-1, "BUTTON", "Table Type", 8, 24, 204, 26, BS_GROUPBOX),
        res_item(4010, "BUTTON", "Drill", 16, 35, 50, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(4011, "BUTTON", "Mill", 80, 35, 50, 10, BS_AUTORADIOBUTTON),
        res_item(4012, "BUTTON", "Either", 144, 35, 50, 10, BS_AUTORADIOBUTTON),
        res_item(4013, "STATIC", "NOTE: Table type change is restricted because of existing tool usage.", 8, 54,
                 204, 18, 0, WS_VISIBLE),
        res_item(4040, "BUTTON", "OK", 44, 86, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(4041, "BUTTON", "Cancel", 120, 86, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

DialogTemplate ttres_load()
{
    DialogTemplate t;
    t.name = "NC_LOAD_TOOL_TBL_DLG";
    t.caption = "Load NC Tool Table";
    t.cx = 220;
    t.cy = 150;
    t.items = {
        res_item(-1, "BUTTON", "Load Actions", 6, 4, 208, 60, BS_GROUPBOX),
        res_item(3000, "BUTTON", "Create New Table", 14, 14, 190, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(3001, "BUTTON", "Replace Current Table", 14, 26, 190, 10, BS_AUTORADIOBUTTON),
        res_item(3002, "BUTTON", "Append new tools after existing tools", 14, 38, 190, 10, BS_AUTORADIOBUTTON),
        res_item(3003, "BUTTON", "Merge with Current Table", 14, 50, 190, 10, BS_AUTORADIOBUTTON),
        res_item(3010, "STATIC", "When tool reference is defined in both tables:", 14, 70, 196, 9),
        res_item(3011, "BUTTON", "Use new tool definition", 22, 82, 180, 10,
                 BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(3012, "BUTTON", "Use existing tool definition", 22, 94, 180, 10, BS_AUTORADIOBUTTON),
        res_item(3020, "BUTTON", "OK", 44, 124, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(3021, "BUTTON", "Cancel", 120, 124, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

DialogTemplate ttres_delete_tools()
{
    DialogTemplate t;
    t.name = "NC_TOOL_DELETE_DLG";
    t.caption = "Delete NC Tool";
    t.cx = 220;
    t.cy = 150;
    t.items = {
        res_item(1000, "LISTBOX", "", 8, 8, 204, 112,
                 LBS_NOTIFY | LBS_EXTENDEDSEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1002, "BUTTON", "Delete", 8, 128, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1003, "BUTTON", "Delete Unused", 80, 128, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1004, "BUTTON", "Done", 152, 128, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

DialogTemplate ttres_combine_tools()
{
    DialogTemplate t;
    t.name = "NC_TBL_COMBINE_TOOLS";
    t.caption = "Combine NC Tools";
    t.cx = 260;
    t.cy = 170;
    t.items = {
        res_item(-1, "STATIC", "WARNING: Changes to tools and tool assignments are not undoable!", 8, 6, 244, 9),
        res_item(-1, "STATIC", "Combine:", 8, 20, 100, 9),
        res_item(8001, "LISTBOX", "", 8, 30, 116, 110, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "With Tool(s):", 136, 20, 100, 9),
        res_item(8002, "LISTBOX", "", 136, 30, 116, 110,
                 LBS_NOTIFY | LBS_EXTENDEDSEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(8003, "BUTTON", "Combine", 60, 148, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(8004, "BUTTON", "Done", 140, 148, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

}  // namespace

void res_register_nced_tool_table_templates()
{
    register_dialog_template(ttres_editor());
    register_dialog_template(ttres_general());
    register_dialog_template(ttres_extended());
    register_dialog_template(ttres_new_table());
    register_dialog_template(ttres_load());
    register_dialog_template(ttres_delete_tools());
    register_dialog_template(ttres_combine_tools());
}
