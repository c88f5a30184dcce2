// The command toolbar's template: one row holding every control any editor
// or command shows; a layout lists the controls to show, in order.
#include "frame/frame.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Turns a static table of toolbar controls into one dialog template and registers it under the
// name TOOLBAR_DLG. Each table row names a control by id, kind, text and width, and toolbar_item
// turns the kind into a window class, a style and a vertical position.
// res_register_toolbar_template walks the table in order, so table order is also the item order of
// the template, which Windows uses for tabbing and radio groups. The template has to be registered
// before a dialog can be created from that name.
enum TbKind { kLabel, kButton, kCheck, kAutoCheck, kRadio, kRadioFirst, kToolbarDialogEdit, kList, kTypedList, kSortedList };

// One row of the table. Position is left out because x comes from the registering loop and y and
// height follow from the kind, so a new control needs no more than these four values.
struct TbControl {
    // The id is what tells controls apart, since captions repeat: "Return to CAM Editor" stands on
    // six buttons with six ids, and "Undo", "Export" and "Filter" also occur more than once. A new
    // row needs an unused id.
    int id;
    // Picks the case in toolbar_item, and with it the class, the style, y and the height.
    TbKind kind;
    const char* text;
    int width;  // dialog units
};

// Order matters here. A kRadioFirst row opens a radio group and its kRadio rows must follow it
// directly: 1148 opens the group that 1149 and 1150 join. Putting a kRadio row elsewhere would
// attach it to whichever group was opened last. Ids need not ascend, as 1112 after 1107 shows; the
// edit field sits next to its "Copies:" label.
const TbControl kToolbarControls[] = {
    {1103, kTypedList, "", 60},
    {1104, kList, "", 80},
    {1105, kList, "", 70},
    {1106, kButton, "L90", 18},
    {1107, kLabel, "Copies:", 26},
    {1112, kToolbarDialogEdit, "", 20},
    {1108, kLabel, "Rot.Ang.(deg):", 50},
    {1111, kTypedList, "", 36},
    {1109, kLabel, "Mirror Axis:", 40},
    {1110, kButton, "Vertical", 36},
    {1113, kButton, "To Layers", 36},
    {1114, kButton, "Move To Layer", 50},
    {1115, kButton, "Pos", 20},
    {1116, kButton, "Rnd Cap", 32},
    {1117, kLabel, "Width :", 26},
    {1118, kToolbarDialogEdit, "", 36},
    {1119, kLabel, "mils", 20},
    {1120, kLabel, "Pin:", 16},
    {1121, kToolbarDialogEdit, "", 36},
    {1123, kLabel, "Net Name:", 36},
    {1122, kTypedList, "", 60},
    {1124, kCheck, "Recognize inline pins", 80},
    {1125, kCheck, "Drw", 24},
    {1126, kCheck, "Flsh", 24},
    {1127, kButton, "Prev", 22},
    {1128, kButton, "Filter", 24},
    {1129, kCheck, "SMT Only", 40},
    {1130, kCheck, "Via", 22},
    {1131, kCheck, "Cmp", 24},
    {1132, kButton, "Thru", 28},
    {1133, kLabel, "Drill Tool:", 36},
    {1134, kList, "", 70},
    {1135, kButton, "T", 12},
    {1136, kTypedList, "", 36},
    {1137, kButton, "M", 12},
    {1138, kSortedList, "", 70},
    {1139, kLabel, "Ref:", 16},
    {1140, kToolbarDialogEdit, "", 40},
    {1141, kLabel, "Dev:", 16},
    {1142, kToolbarDialogEdit, "", 50},
    {1143, kButton, "Cancel", 28},
    {1144, kButton, "Style", 24},
    {1146, kButton, "Rename Pattern", 56},
    {1148, kRadioFirst, "Add", 24},
    {1149, kRadio, "Align Frame", 46},
    {1150, kRadio, "Delete", 30},
    {1151, kButton, "Undo", 24},
    {1152, kButton, "Redo", 24},
    {1153, kButton, "SelectAll", 36},
    {1154, kSortedList, "", 70},
    {1155, kLabel, "Text Height:", 42},
    {1156, kToolbarDialogEdit, "", 36},
    {1157, kButton, "Create", 28},
    {1158, kButton, "Export", 28},
    {1159, kButton, "Filter", 24},
    {1160, kRadioFirst, "Top", 22},
    {1161, kRadio, "Bot", 22},
    {1162, kRadio, "Thru", 24},
    {1163, kButton, "Return to CAM Editor", 76},
    {1164, kButton, "Matrix", 28},
    {1165, kButton, "Erase All", 36},
    {1166, kAutoCheck, "Show SR", 36},
    {1167, kAutoCheck, "Step&Repeat", 46},
    {1168, kButton, "Undo", 24},
    {1169, kButton, "Mesh EZ", 32},
    {1170, kButton, "Erase All", 36},
    {1171, kButton, "Config", 28},
    {1172, kButton, "Test Pt", 30},
    {1173, kButton, "Drop Pins", 36},
    {1174, kButton, "Check", 28},
    {1175, kButton, "Drill", 24},
    {1176, kButton, "Return to CAM Editor", 76},
    {1177, kButton, "Visibility", 36},
    {1178, kButton, "Export", 28},
    {1180, kLabel, "Stiffener:", 36},
    {1179, kTypedList, "", 80},
    {1181, kButton, "Return to CAM Editor", 76},
    {1182, kButton, "Return to CAM Editor", 76},
    {1186, kButton, "Return to CAM Editor", 76},
    {1220, kButton, "Return to CAM Editor", 76},
    {1183, kLabel, "Arc Type: ", 34},
    {1184, kButton, "", 50},
    {1185, kList, "", 90},
    {1195, kLabel, "", 120},
    {1187, kButton, "Horizontal", 40},
    {1188, kLabel, "Text:", 20},
    {1189, kToolbarDialogEdit, "", 90},
    {1190, kButton, "Inside", 30},
    {1191, kButton, "Clockwise", 60},
    {1192, kList, "", 70},
    {1193, kCheck, "Drill", 26},
    {1194, kCheck, "Mill", 24},
    {1196, kButton, "AF Settings", 44},
    {1197, kRadioFirst, "Line", 24},
    {1198, kRadio, "Arc", 22},
    {1199, kCheck, "Tangential", 44},
    {1200, kRadioFirst, "Before", 30},
    {1201, kRadio, "After", 26},
    {1202, kLabel, "Message:", 32},
    {1203, kToolbarDialogEdit, "", 90},
    {1204, kRadioFirst, "Plated", 30},
    {1205, kRadio, "Unplated", 36},
    {1206, kRadioFirst, "First", 24},
    {1207, kRadio, "Last", 24},
    {1208, kLabel, "Backoff:", 30},
    {1209, kToolbarDialogEdit, "", 36},
    {1210, kLabel, "Radius:", 28},
    {1211, kToolbarDialogEdit, "", 36},
    {1212, kLabel, "Min Angle:", 36},
    {1213, kTypedList, "", 30},
    {1214, kLabel, "Max Angle:", 36},
    {1215, kTypedList, "", 30},
    {1216, kButton, "Return to Panel Editor", 80},
    {1225, kButton, "Return to Panel Editor", 80},
    {1230, kButton, "Return to Panel Editor", 80},
    {1217, kButton, "Setup", 26},
    {1218, kButton, "Create", 28},
    {1219, kButton, "Venting", 32},
    {1221, kButton, "Drill Spec", 40},
    {1223, kButton, "Sequence Spec", 54},
    {1224, kList, "", 80},
    {1226, kLabel, "Step Image:", 40},
    {1227, kList, "", 40},
    {1228, kLabel, "Symbols:", 32},
    {1229, kSortedList, "", 80},
};

// Builds the template item for one row at the given x. Framed controls start at y 2 and are 12
// high, while labels start at y 4 and are 9 high, which brings their text level with the text in
// the controls beside them.
DialogItem toolbar_item(const TbControl& c, int x)
{
    switch (c.kind) {
    case kLabel:
        return res_item(c.id, "STATIC", c.text, x, 4, c.width, 9);
    case kButton:
        return res_item(c.id, "BUTTON", c.text, x, 2, c.width, 12, BS_PUSHBUTTON);
    // BS_CHECKBOX does not toggle on a click; the code that handles the command must set the check
    // mark. kAutoCheck is the kind that toggles itself, so swapping the two kinds changes what a
    // handler has to do.
    case kCheck:
        return res_item(c.id, "BUTTON", c.text, x, 2, c.width, 12, BS_CHECKBOX);
    case kAutoCheck:
        return res_item(c.id, "BUTTON", c.text, x, 2, c.width, 12, BS_AUTOCHECKBOX);
    case kRadioFirst:
        // WS_GROUP marks the start of a group for the arrow keys. These are plain BS_RADIOBUTTON
        // buttons, so Windows does not clear the others in the group when one is clicked; the
        // handler does that.
        return res_item(c.id, "BUTTON", c.text, x, 2, c.width, 12, BS_RADIOBUTTON | WS_GROUP);
    case kRadio:
        return res_item(c.id, "BUTTON", c.text, x, 2, c.width, 12, BS_RADIOBUTTON);
    case kToolbarDialogEdit:
        return res_item(c.id, "EDIT", c.text, x, 2, c.width, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    case kList:
        // For a combo box the height covers the dropped list as well, hence 120 in a row only 16
        // units high. With 12 instead, the list would have no room to open.
        return res_item(c.id, "COMBOBOX", c.text, x, 2, c.width, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
    case kTypedList:
        // CBS_DROPDOWN lets the user type a value that is not in the list, so code reading a
        // kTypedList must take its text and not rely on a selected index.
        return res_item(c.id, "COMBOBOX", c.text, x, 2, c.width, 120,
                        CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP);
    case kSortedList:
        // With CBS_SORT an added string lands in alphabetical place, so an index does not tell the
        // order in which entries were added.
        return res_item(c.id, "COMBOBOX", c.text, x, 2, c.width, 120,
                        CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP);
    }
    // The switch covers all ten kinds; this line is reached only by a value outside the enum,
    // which then becomes a label.
    return res_item(c.id, "STATIC", c.text, x, 4, c.width, 9);
}

}  // namespace

void res_register_toolbar_template()
{
    DialogTemplate t;
    t.name = "TOOLBAR_DLG";
    t.caption = "";
    t.cx = 1280;
    t.cy = 16;
    // A child window without WS_VISIBLE in its style, unlike the query dialog's template, which
    // asks for it.
    t.style = WS_CHILD | WS_BORDER;
    int x = 2;
    for (const TbControl& c : kToolbarControls) {
        t.items.push_back(toolbar_item(c, x));
        // Only control 1103 moves x on. It is placed at 2, and with its width of 60 the next x is
        // 2 + 60 + 2 = 64, which every later control shares. The x values in the template are
        // therefore no guide to a finished row.
        if (c.id == 1103)
            x += c.width + 2;
    }
    register_dialog_template(t);
}
