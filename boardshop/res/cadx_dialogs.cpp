// Templates of the DXF dialogs: DXF Import (units, scale, polygons, arcs,
// blocks, texts and lines), the Block List of the drawing's blocks and DXF
// Export (line mode, round flashes, layers); the HPGL import's sheet size
// and scale.
#include "cadx/cadx.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Registers the DXF import, block list, DXF export and HPGL size and scale templates from a single
// function. The four constants here hold the styles the dialogs share, and items add WS_GROUP or
// WS_TABSTOP where a run of controls starts. The block list is the one template built partly by a
// loop, which derives ids and positions from the row number. Several ids recur in different
// dialogs with another meaning, so an id has to be read together with its dialog.
constexpr DWORD kCadxEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// The auto styles in this and the next constant let the control change its own mark on a click;
// code only has to set the initial state and read the result.
constexpr DWORD kCadxCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
// Leaves out WS_TABSTOP on purpose of use: the first radio of each group adds it together with
// WS_GROUP, so Tab stops there and the arrow keys move within the group.
constexpr DWORD kCadxRadio = BS_AUTORADIOBUTTON;
constexpr DWORD kCadxPush = BS_PUSHBUTTON | WS_TABSTOP;

}  // namespace

// Each template is its own local variable, so no items carry over from one dialog to the next.
// Like the other registration functions, it must run before one of its dialogs is opened.
void res_register_cadx_templates()
{
    DialogTemplate t;
    t.name = "DXF_IMPORT_DLG";
    t.caption = "DXF Import";
    t.cx = 330;
    t.cy = 300;
    // An automatic radio clears the others up to the next WS_GROUP, so the flags on 1116, 1175,
    // 1102, 1101 and 1193 matter although these are not radios: they close the group before them.
    // Edit 1181 stands between radios 1211 and 1210 and must not get the flag, or both arc methods
    // could be on at once. In the arc and block layer pairs the first radio has the higher id
    // (1211 before 1210, 1200 before 1199). The boxes are stacked 2 units apart, for example 36 +
    // 58 = 94 and the next at 96, so a taller box pushes down all below it.
    t.items = {
        res_item(-1, "BUTTON", "Layers", 6, 4, 318, 30, BS_GROUPBOX),
        res_item(1100, "BUTTON", "Layer Mapping...", 14, 15, 80, 14, kCadxPush),
        res_item(1185, "BUTTON", "Map all layers to one layer", 104, 16, 150, 12, kCadxCheck),
        res_item(-1, "BUTTON", "Units and Scale", 6, 36, 318, 58, BS_GROUPBOX),
        res_item(1213, "BUTTON", "MILS", 14, 48, 40, 12, kCadxRadio | WS_TABSTOP | WS_GROUP),
        res_item(1214, "BUTTON", "MM", 58, 48, 40, 12, kCadxRadio),
        res_item(1215, "BUTTON", "INCH", 102, 48, 40, 12, kCadxRadio),
        res_item(1113, "STATIC", "Scale Factor", 150, 49, 50, 9),
        res_item(1114, "STATIC", "DXF", 204, 49, 20, 9),
        res_item(1116, "EDIT", "", 226, 47, 36, 12, kCadxEdit | WS_GROUP),
        res_item(-1, "STATIC", ":", 264, 49, 4, 9),
        res_item(1117, "EDIT", "", 270, 47, 36, 12, kCadxEdit),
        res_item(1115, "STATIC", "", 226, 62, 90, 9),
        res_item(1119, "STATIC", "", 14, 76, 300, 9),
        res_item(-1, "BUTTON", "Polygons", 6, 96, 318, 30, BS_GROUPBOX),
        res_item(1175, "BUTTON", "Fill Closed Polylines (0-width)", 14, 108, 140, 12, kCadxCheck | WS_GROUP),
        res_item(1176, "BUTTON", "Make Square Lines into Polygons", 160, 108, 150, 12, kCadxCheck),
        res_item(-1, "BUTTON", "Arcs", 6, 128, 318, 44, BS_GROUPBOX),
        res_item(1211, "BUTTON", "Sectorize Angle", 14, 140, 120, 12, kCadxRadio | WS_TABSTOP | WS_GROUP),
        res_item(1181, "EDIT", "", 140, 139, 40, 12, kCadxEdit),
        res_item(1210, "BUTTON", "Deviation distance from true arc", 14, 156, 120, 12, kCadxRadio),
        res_item(1212, "EDIT", "", 140, 155, 40, 12, kCadxEdit),
        res_item(1209, "STATIC", "", 184, 157, 30, 9),
        res_item(-1, "BUTTON", "Blocks", 6, 174, 318, 58, BS_GROUPBOX),
        res_item(1102, "BUTTON", "Block List...", 14, 186, 60, 14, kCadxPush | WS_GROUP),
        res_item(1103, "STATIC", "Block Size Threshold", 80, 189, 80, 9),
        res_item(1104, "EDIT", "", 162, 187, 40, 12, kCadxEdit),
        res_item(1204, "STATIC", "", 206, 189, 30, 9),
        res_item(-1, "STATIC", "Flash Circles Less Than", 14, 205, 90, 9),
        res_item(1177, "EDIT", "", 106, 203, 40, 12, kCadxEdit),
        res_item(1205, "STATIC", "", 150, 205, 30, 9),
        res_item(1200, "BUTTON", "Compress it to one layer", 14, 218, 110, 12, kCadxRadio | WS_TABSTOP | WS_GROUP),
        res_item(1199, "BUTTON", "Break it down to each layer ", 130, 218, 120, 12, kCadxRadio),
        res_item(-1, "BUTTON", "Text", 6, 234, 160, 30, BS_GROUPBOX),
        res_item(1101, "BUTTON", "Font Mapping...", 14, 245, 64, 14, kCadxPush | WS_GROUP),
        res_item(1174, "STATIC", "", 82, 240, 80, 9),
        res_item(-1, "STATIC", "Text Line Width", 82, 251, 50, 9),
        res_item(1178, "EDIT", "", 132, 249, 30, 12, kCadxEdit),
        res_item(1206, "STATIC", "", 132, 240, 30, 9),
        res_item(1106, "BUTTON", "Lines", 170, 234, 154, 44, BS_GROUPBOX),
        res_item(-1, "STATIC", "Default Line Width", 176, 245, 70, 9),
        res_item(1105, "EDIT", "", 248, 243, 36, 12, kCadxEdit | WS_GROUP),
        res_item(1207, "STATIC", "", 288, 245, 30, 9),
        res_item(1107, "BUTTON", "Convert to Solid", 176, 259, 70, 12, kCadxRadio | WS_TABSTOP | WS_GROUP),
        res_item(1108, "BUTTON", "Explode Linestyles", 248, 259, 72, 12, kCadxRadio),
        res_item(1208, "STATIC", "", 176, 270, 30, 6),
        res_item(1193, "BUTTON", "Save Defaults", 6, 282, 60, 14, kCadxPush | WS_GROUP),
        res_item(1194, "BUTTON", "Load Defaults", 70, 282, 60, 14, kCadxPush),
        res_item(1998, "BUTTON", "OK", 200, 282, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 264, 282, 60, 14, kCadxPush),
    };
    register_dialog_template(t);

    DialogTemplate b;
    b.name = "DXF_BLOCKS_DLG";
    b.caption = "Block List";
    b.cx = 330;
    b.cy = 190;
    // Column headings only; the rows are appended below. This assignment replaces the whole list,
    // so it has to come before the push_back calls. The Part heading alone has an id, 1118, which
    // lets code reach it.
    b.items = {
        res_item(-1, "STATIC", "Threshold", 6, 6, 40, 9),
        res_item(-1, "STATIC", "Explode", 50, 6, 30, 9),
        res_item(-1, "STATIC", "Flash", 84, 6, 30, 9),
        res_item(1118, "STATIC", "Part", 118, 6, 30, 9),
        res_item(-1, "STATIC", "Block", 150, 6, 80, 9),
        res_item(-1, "STATIC", "Size", 240, 6, 50, 9),
    };
    // Builds eight fixed rows. The id ranges leave space for ten: with k = 10 the check box would
    // get 1130, already the first name's id.
    for (int k = 0; k < 8; ++k) {
        // Rows are 14 units apart. The last one, k = 7, starts at 116 and its 12-unit boxes end at
        // 128, level with the bottom of the scroll bar (16 + 112).
        const int y = 18 + 14 * k;
        b.items.push_back(res_item(1120 + k, "BUTTON", "", 16, y, 12, 12, BS_CHECKBOX | WS_TABSTOP));
        // Three ids per row, so row 2 has 1156, 1157 and 1158 for Explode, Flash and Part.
        // WS_GROUP on the first radio separates the row from the one above. The radios are plain,
        // and the code must clear the other two when one is chosen; (id - 1150) / 3 gives the row
        // and the remainder the column.
        b.items.push_back(res_item(1150 + 3 * k, "BUTTON", "", 56, y, 12, 12, BS_RADIOBUTTON | WS_GROUP));
        b.items.push_back(res_item(1151 + 3 * k, "BUTTON", "", 90, y, 12, 12, BS_RADIOBUTTON));
        b.items.push_back(res_item(1152 + 3 * k, "BUTTON", "", 124, y, 12, 12, BS_RADIOBUTTON));
        b.items.push_back(res_item(1130 + k, "STATIC", "", 150, y + 2, 86, 9));
        b.items.push_back(res_item(1140 + k, "STATIC", "", 240, y + 2, 60, 9));
    }
    // The number of row controls never changes, so a list of more than eight blocks has to be
    // shown by refilling the same rows as this bar moves.
    b.items.push_back(res_item(2002, "SCROLLBAR", "", 310, 16, 10, 112, SBS_VERT));
    b.items.push_back(res_item(1109, "BUTTON", "Uncheck All", 6, 136, 60, 14, BS_PUSHBUTTON | WS_TABSTOP));
    b.items.push_back(res_item(1110, "BUTTON", "Explode All", 70, 136, 60, 14, BS_PUSHBUTTON | WS_TABSTOP));
    // Here 1104 is a text; in the import dialog it is the threshold edit. Its wording is only the
    // starting text.
    b.items.push_back(res_item(1104, "STATIC", "Size Threshold 0.25", 140, 139, 110, 9));
    b.items.push_back(res_item(1204, "STATIC", "", 254, 139, 30, 9));
    // One unit square and empty, so it shows nothing useful. Its effect is that id 1205 exists in
    // this dialog as well as in the import dialog.
    b.items.push_back(res_item(1205, "STATIC", "", 240, 6, 1, 1));
    b.items.push_back(res_item(1998, "BUTTON", "OK", 196, 168, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP));
    b.items.push_back(res_item(1999, "BUTTON", "Cancel", 262, 168, 60, 14, BS_PUSHBUTTON | WS_TABSTOP));
    register_dialog_template(b);

    DialogTemplate e;
    e.name = "DXF_EXPORT_DLG";
    e.caption = "DXF Export";
    e.cx = 220;
    e.cy = 190;
    // LBS_MULTIPLESEL lets several layers be marked, each click toggling one. The result has to be
    // read as a set, for instance with LB_GETSELITEMS, since LB_GETCURSEL is meant for
    // single-selection lists.
    e.items = {
        res_item(1182, "BUTTON", "Output lines with rounds\nat corners and ends", 8, 6, 130, 20,
                 kCadxCheck),
        res_item(-1, "BUTTON", "Output round flashes", 8, 30, 130, 38, BS_GROUPBOX),
        res_item(1183, "BUTTON", "As circles", 16, 40, 110, 12, kCadxRadio | WS_GROUP | WS_TABSTOP),
        res_item(1184, "BUTTON", "As filled donuts", 16, 52, 110, 12, kCadxRadio),
        res_item(-1, "STATIC", "Select layers to be exported", 8, 74, 130, 9),
        res_item(1186, "LISTBOX", "", 8, 84, 130, 96, LBS_MULTIPLESEL | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 150, 8, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 150, 26, 60, 14, kCadxPush),
    };
    register_dialog_template(e);

    DialogTemplate sz;
    sz.name = "HPGLSIZEDLG";
    sz.caption = "Sheet size";
    sz.cx = 200;
    sz.cy = 120;
    // There are three ways out besides the list: OK, Cancel and Cancel All, the last with its own
    // id 1992, so the caller can tell the two cancels apart.
    sz.items = {
        res_item(-1, "STATIC", "The file you have selected does not contain information about plot size.", 8, 6,
                 184, 18),
        res_item(-1, "STATIC", "Please choose plot sheet size", 8, 26, 184, 9),
        res_item(8001, "LISTBOX", "", 8, 38, 110, 70, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 130, 38, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 130, 56, 60, 14, kCadxPush),
        res_item(1992, "BUTTON", "Cancel All", 130, 74, 60, 14, kCadxPush),
    };
    register_dialog_template(sz);

    DialogTemplate sc;
    sc.name = "HPGLSCALEDLG";
    sc.caption = "Enter Scale";
    sc.cx = 200;
    sc.cy = 80;
    // The factor is typed as free text into 503; nothing in the template limits it to digits or to
    // a range, so that check belongs to the code that reads it.
    sc.items = {
        res_item(-1, "STATIC", "The HPGL data will not fit within the database boundaries", 8, 6, 184, 18),
        res_item(-1, "STATIC", "Please enter scale factor:", 8, 28, 100, 9),
        res_item(503, "EDIT", "", 110, 26, 60, 12, kCadxEdit),
        res_item(1998, "BUTTON", "OK", 40, 56, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 110, 56, 50, 14, kCadxPush),
    };
    register_dialog_template(sc);
}
