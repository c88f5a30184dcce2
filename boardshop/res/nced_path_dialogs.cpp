// The NC editor's path property dialogs (one per path kind) and the small
// dialogs of the NC change commands.
#include "frame/dialogs.h"
#include "nced/nced_change.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Assembles the path property dialogs and the small change dialogs from a few helpers, then
// registers each finished template. npd_template supplies the frame, npd_forms and npd_tool_rows
// append common rows, and npd_ok and npd_cancel make the closing buttons. The helpers return no
// position, so each dialog places what follows by its own numbers and a changed row height has to
// be carried through by hand. Fields with the same role keep the same id across these dialogs, for
// example 1001 for the tool and 1004 for the pilot holes.
constexpr DWORD kNpdCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kNpdEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Opens a radio group and gives it its tab stop; the buttons after it use kNpdRadio. Using this
// style for a later button would start a second group and let two choices be marked together.
constexpr DWORD kNpdRadioFirst = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP;
constexpr DWORD kNpdRadio = BS_AUTORADIOBUTTON;

// WS_GROUP ends a radio group that is still open above. The callers put OK at x = 40 and Cancel at
// 118, which leaves 40 units free on both sides of the 208 wide dialog.
DialogItem npd_ok(int x, int y) { return res_item(1021, "BUTTON", "OK", x, y, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP); }
DialogItem npd_cancel(int x, int y) { return res_item(1022, "BUTTON", "Cancel", x, y, 50, 14, BS_PUSHBUTTON | WS_TABSTOP); }

// Tool, Pilot Holes and Feed Rate rows from the top y.
void npd_tool_rows(DialogTemplate& t, int y, bool pilot, bool feed)
{
    // The row's top is the combo or edit field; captions sit 2 units lower to line up with the
    // text inside it.
    t.items.push_back(res_item(-1, "STATIC", "Tool:", 8, y + 2, 60, 9));
    t.items.push_back(res_item(1001, "COMBOBOX", "", 70, y, 130, 90, kNpdCombo));
    y += 18;
    // A row that is left out takes no space, so the feed rate moves up into its place: from y = 38
    // it lands at 74 with pilot holes and at 56 without.
    if (pilot) {
        t.items.push_back(res_item(-1, "STATIC", "Pilot Holes:", 8, y + 2, 60, 9));
        t.items.push_back(res_item(1004, "COMBOBOX", "", 70, y, 130, 90, kNpdCombo));
        y += 18;
    }
    // y is a local copy and is not advanced after this last row, so the caller has to know where
    // the rows end.
    if (feed) {
        t.items.push_back(res_item(-1, "STATIC", "Feed Rate:", 8, y + 2, 60, 9));
        t.items.push_back(res_item(1002, "EDIT", "", 70, y, 70, 12, kNpdEdit));
        t.items.push_back(res_item(1003, "STATIC", "", 144, y + 2, 56, 9));
    }
}

void npd_forms(DialogTemplate& t, int y, const char* drilled, const char* milled)
{
    t.items.push_back(res_item(-1, "BUTTON", "Form", 6, y, 196, 28, BS_GROUPBOX));
    // The drilled form is 1012 and the milled form 1011, so ids run against the screen order here.
    // The captions come from the caller, but the ids mean the same in the slot and circle dialogs.
    t.items.push_back(res_item(1012, "BUTTON", drilled, 12, y + 11, 62, 12, kNpdRadioFirst));
    t.items.push_back(res_item(1011, "BUTTON", milled, 76, y + 11, 62, 12, kNpdRadio));
    t.items.push_back(res_item(1013, "BUTTON", "Mill Path", 140, y + 11, 58, 12, kNpdRadio));
}

// Fixes the common width of 208 and leaves the item list empty, so the callers can append in the
// order they want.
DialogTemplate npd_template(const char* name, const char* caption, int cy)
{
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.cx = 208;
    t.cy = cy;
    return t;
}

}  // namespace

void res_register_nced_path_templates()
{
    DialogTemplate mill = npd_template("NC_MILL_PATH_PROP_DLG", "Mill Path Properties", 172);
    // Feed rate is switched off here because this dialog shows it below the compensation box,
    // where it is added by hand with the usual ids 1002 and 1003.
    npd_tool_rows(mill, 6, true, false);
    mill.items.push_back(res_item(-1, "BUTTON", "Compensation", 6, 44, 196, 64, BS_GROUPBOX));
    mill.items.push_back(res_item(1005, "BUTTON", "None", 12, 56, 50, 12, kNpdRadioFirst));
    mill.items.push_back(res_item(1006, "BUTTON", "Right", 70, 56, 50, 12, kNpdRadio));
    mill.items.push_back(res_item(1007, "BUTTON", "Left", 128, 56, 50, 12, kNpdRadio));
    // These three ids are named constants, unlike their neighbours, and the compensation dialog
    // further down uses them too.
    mill.items.push_back(res_item(kNcedCompIndexLabel, "STATIC", "Compensation Index:", 12, 74, 80, 9));
    mill.items.push_back(res_item(kNcedCompIndexCombo, "COMBOBOX", "", 94, 72, 100, 90, kNpdCombo));
    mill.items.push_back(res_item(kNcedCompIndexNote, "STATIC", "", 12, 88, 186, 18));
    mill.items.push_back(res_item(-1, "STATIC", "Feed Rate:", 8, 118, 60, 9));
    mill.items.push_back(res_item(1002, "EDIT", "", 70, 116, 70, 12, kNpdEdit));
    mill.items.push_back(res_item(1003, "STATIC", "", 144, 118, 56, 9));
    mill.items.push_back(npd_ok(40, 150));
    mill.items.push_back(npd_cancel(118, 150));
    register_dialog_template(mill);

    DialogTemplate drill = npd_template("NC_DRILL_PATH_PROP_DLG", "Drill Path Properties", 110);
    // With the tool row alone, the next control can start at y = 26.
    npd_tool_rows(drill, 6, false, false);
    drill.items.push_back(res_item(-1, "BUTTON", "Plating", 6, 26, 196, 28, BS_GROUPBOX));
    drill.items.push_back(res_item(1024, "BUTTON", "Plated", 12, 37, 70, 12, kNpdRadioFirst));
    drill.items.push_back(res_item(1025, "BUTTON", "Tented", 100, 37, 70, 12, kNpdRadio));
    // Empty in the template and 18 units high, twice the height of the one-line texts around it.
    drill.items.push_back(res_item(1026, "STATIC", "", 8, 60, 192, 18));
    drill.items.push_back(npd_ok(40, 88));
    drill.items.push_back(npd_cancel(118, 88));
    register_dialog_template(drill);

    DialogTemplate text = npd_template("NC_TEXT_PATH_PROP_DLG", "Drilled Text Path Properties", 110);
    npd_tool_rows(text, 6, false, false);
    text.items.push_back(res_item(-1, "BUTTON", "Orientation", 6, 26, 196, 28, BS_GROUPBOX));
    text.items.push_back(res_item(1018, "BUTTON", "Horizontal", 12, 37, 70, 12, kNpdRadioFirst));
    text.items.push_back(res_item(1019, "BUTTON", "Vertical", 100, 37, 70, 12, kNpdRadio));
    text.items.push_back(res_item(-1, "STATIC", "Text:", 8, 64, 40, 9));
    // The text field has the same id, 1020, in the operator message dialog.
    text.items.push_back(res_item(1020, "EDIT", "", 50, 62, 150, 12, kNpdEdit));
    text.items.push_back(npd_ok(40, 88));
    text.items.push_back(npd_cancel(118, 88));
    register_dialog_template(text);

    DialogTemplate slot = npd_template("NC_SLOT_PATH_PROP_DLG", "Slot Path Properties", 122);
    npd_forms(slot, 4, "Drilled Slot", "Milled Slot");
    // The form box ends at 32, and the rows then land at 38, 56 and 74, with the last field ending
    // at 86, above OK at 100.
    npd_tool_rows(slot, 38, true, true);
    slot.items.push_back(npd_ok(40, 100));
    slot.items.push_back(npd_cancel(118, 100));
    register_dialog_template(slot);

    DialogTemplate circle = npd_template("NC_CIRCLE_PATH_PROP_DLG", "Circle Path Properties", 170);
    npd_forms(circle, 4, "Drilled Circle", "Milled Circle");
    npd_tool_rows(circle, 38, true, true);
    // The radius continues the 18 unit pitch of the tool rows: the feed rate is at 74, so this
    // field goes to 92. It would have to move if a row above were dropped.
    circle.items.push_back(res_item(-1, "STATIC", "Radius:", 8, 94, 60, 9));
    circle.items.push_back(res_item(1014, "EDIT", "", 70, 92, 70, 12, kNpdEdit));
    circle.items.push_back(res_item(1015, "STATIC", "", 144, 94, 40, 9));
    circle.items.push_back(res_item(-1, "BUTTON", "Circle Type", 6, 110, 196, 28, BS_GROUPBOX));
    // Opens a second radio group, so that the circle type and the form chosen above are
    // independent of each other.
    circle.items.push_back(res_item(1016, "BUTTON", "Inside", 12, 121, 70, 12, kNpdRadioFirst));
    circle.items.push_back(res_item(1017, "BUTTON", "Outside", 100, 121, 70, 12, kNpdRadio));
    circle.items.push_back(npd_ok(40, 148));
    circle.items.push_back(npd_cancel(118, 148));
    register_dialog_template(circle);

    DialogTemplate message = npd_template("NC_OPMSG_PATH_PROP_DLG", "Operator Message Properties", 56);
    // An operator message gets no tool rows, so it is built from the text field and the two
    // buttons.
    message.items.push_back(res_item(-1, "STATIC", "Text:", 8, 10, 40, 9));
    message.items.push_back(res_item(1020, "EDIT", "", 50, 8, 150, 12, kNpdEdit));
    message.items.push_back(npd_ok(40, 34));
    message.items.push_back(npd_cancel(118, 34));
    register_dialog_template(message);

    DialogTemplate comp = npd_template("NC_COMPENSATION_DLG", "Mill Path Compensation", 100);
    // Same block as in the mill path dialog, moved up by 40 units, with the same ids for the radio
    // buttons and the index controls. A change to one copy should be made in the other as well.
    comp.items.push_back(res_item(-1, "BUTTON", "Compensation", 6, 4, 196, 64, BS_GROUPBOX));
    comp.items.push_back(res_item(1005, "BUTTON", "None", 12, 16, 50, 12, kNpdRadioFirst));
    comp.items.push_back(res_item(1006, "BUTTON", "Right", 70, 16, 50, 12, kNpdRadio));
    comp.items.push_back(res_item(1007, "BUTTON", "Left", 128, 16, 50, 12, kNpdRadio));
    comp.items.push_back(res_item(kNcedCompIndexLabel, "STATIC", "Compensation Index:", 12, 34, 80, 9));
    comp.items.push_back(res_item(kNcedCompIndexCombo, "COMBOBOX", "", 94, 32, 100, 90, kNpdCombo));
    comp.items.push_back(res_item(kNcedCompIndexNote, "STATIC", "", 12, 48, 186, 18));
    comp.items.push_back(npd_ok(40, 78));
    comp.items.push_back(npd_cancel(118, 78));
    register_dialog_template(comp);

    // This dialog and the two after it share one layout: a caption, one combo box at y = 6 and the
    // buttons at 28. The combo's id tells them apart, and here it is the pilot holes id from the
    // path dialogs.
    DialogTemplate pilot = npd_template("NC_PILOT_HOLES", "Mill Path Pilot Holes", 50);
    pilot.items.push_back(res_item(-1, "STATIC", "Pilot Holes:", 8, 8, 60, 9));
    pilot.items.push_back(res_item(1004, "COMBOBOX", "", 70, 6, 130, 90, kNpdCombo));
    pilot.items.push_back(npd_ok(40, 28));
    pilot.items.push_back(npd_cancel(118, 28));
    register_dialog_template(pilot);

    DialogTemplate tab = npd_template("NC_MILL_TAB_CHG_DLG", "Change Mill Tab", 50);
    tab.items.push_back(res_item(-1, "STATIC", "New Mill Tab:", 8, 8, 60, 9));
    // Id 1023 belongs to this dialog alone among the templates of this function.
    tab.items.push_back(res_item(1023, "COMBOBOX", "", 70, 6, 130, 90, kNpdCombo));
    tab.items.push_back(npd_ok(40, 28));
    tab.items.push_back(npd_cancel(118, 28));
    register_dialog_template(tab);

    DialogTemplate tool = npd_template("NC_PATH_TOOL", "Path Tool", 50);
    tool.items.push_back(res_item(-1, "STATIC", "Tool:", 8, 8, 60, 9));
    // Reuses the tool id 1001, but places the row by hand because npd_tool_rows would come to the
    // same two items.
    tool.items.push_back(res_item(1001, "COMBOBOX", "", 70, 6, 130, 90, kNpdCombo));
    tool.items.push_back(npd_ok(40, 28));
    tool.items.push_back(npd_cancel(118, 28));
    register_dialog_template(tool);
}
