// Dialog templates of the view commands: the view-mode dialog and the two
// forms of the view-options dialog (the panel form adds the circuit images).
#include "frame/frame.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Builds the templates for the view commands and for a folder picker, and registers them by name.
// One builder makes both forms of the view-options dialog: a flag chooses the name, adds a row at
// the top and shifts everything else down, so the two forms cannot drift apart. The check boxes
// and radio buttons do not change state by themselves; the dialogs' code must set and clear them.
DialogTemplate vmode()
{
    DialogTemplate t;
    t.name = "VMODE_DLG";
    t.caption = "View Mode";
    t.cx = 140;
    t.cy = 70;
    t.items = {
        res_item(2400, "BUTTON", "Fill Mode", 10, 10, 120, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(2401, "BUTTON", "Transparency", 10, 26, 120, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(IDOK, "BUTTON", "OK", 10, 48, 55, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 75, 48, 55, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// The name depends on the flag, so the caller that opens the dialog must choose the matching one.
// Controls 1001 and 1006 exist only in the panel form, and code serving both forms has to allow
// for their absence.
DialogTemplate voption(bool panel)
{
    DialogTemplate t;
    t.name = panel ? "VOPTION_PANEL_DLG" : "VOPTION_DLG";
    t.caption = "View Options";
    t.cx = 250;
    t.cy = 200;
    // Top of the next row. All later positions are relative to it: it stays 8 in the plain form
    // and becomes 8 + 14 = 22 in the panel form.
    int y = 8;
    if (panel) {
        t.items.push_back(res_item(1001, "BUTTON", "View Circuit Images", 10, y, 110, 12, BS_CHECKBOX | WS_TABSTOP));
        t.items.push_back(res_item(1006, "BUTTON", "BitBlt Circuit Images", 125, y, 115, 12, BS_CHECKBOX | WS_TABSTOP));
        y += 14;
    }
    // Built only now because the positions are computed from y on the spot; changing y afterwards
    // would not move them. Each set of three part outline buttons begins with WS_GROUP, which
    // keeps the arrow keys within the top or the bottom set. The bottom ids run 1411 to 1413, so
    // they are not the top ids plus 100.
    const std::vector<DialogItem> rest = {
        res_item(1002, "BUTTON", "View Merged Databases", 10, y, 110, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1003, "BUTTON", "View Part Centroid", 125, y, 115, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1004, "BUTTON", "Minimize Repaint", 10, y + 14, 110, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1005, "BUTTON", "View Padstack Designators", 125, y + 14, 115, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(-1, "BUTTON", "NC Annotation", 10, y + 30, 230, 24, BS_GROUPBOX),
        res_item(1101, "BUTTON", "Mill", 20, y + 40, 60, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1102, "BUTTON", "Drill", 90, y + 40, 60, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(-1, "BUTTON", "Test Points", 10, y + 56, 230, 24, BS_GROUPBOX),
        res_item(1201, "BUTTON", "Top", 20, y + 66, 50, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1202, "BUTTON", "Bottom", 80, y + 66, 50, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1203, "BUTTON", "Thru", 140, y + 66, 50, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(-1, "BUTTON", "Top Part Outlines", 10, y + 82, 112, 50, BS_GROUPBOX),
        res_item(1301, "BUTTON", "Before Data", 18, y + 92, 100, 12, BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1302, "BUTTON", "After Data", 18, y + 104, 100, 12, BS_RADIOBUTTON),
        res_item(1303, "BUTTON", "None", 18, y + 116, 100, 12, BS_RADIOBUTTON),
        res_item(-1, "BUTTON", "Bottom Part Outlines", 128, y + 82, 112, 50, BS_GROUPBOX),
        res_item(1411, "BUTTON", "Before Data", 136, y + 92, 100, 12, BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1412, "BUTTON", "After Data", 136, y + 104, 100, 12, BS_RADIOBUTTON),
        res_item(1413, "BUTTON", "None", 136, y + 116, 100, 12, BS_RADIOBUTTON),
        res_item(1501, "BUTTON", "Apply settings to all editors", 10, y + 136, 200, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1601, "BUTTON", "OK", 60, y + 154, 55, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1602, "BUTTON", "Cancel", 135, y + 154, 55, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    t.items.insert(t.items.end(), rest.begin(), rest.end());
    // Replaces the height set above with one that fits the form. The buttons end at y + 154 + 14 =
    // y + 168, and 8 units of margin follow: 184 in the plain form, 198 in the panel form. A row
    // added to the list must raise this sum too.
    t.cy = y + 176;
    return t;
}

// The classic folder picker: the save-file dialog with the file name and
// type hidden, so only a folder can be chosen.
DialogTemplate get_dir()
{
    DialogTemplate t;
    t.name = "WGetDirDlg";
    t.caption = "Browse";
    t.font = "Helv";
    t.cx = 262;
    t.cy = 130;
    // The five items that end with an extra WS_VISIBLE argument are the hidden ones, and all of
    // them but the two labels are also disabled. The name and type pairs share the same
    // rectangles, which does no harm while neither is shown. The Windows save-file dialog works
    // its standard controls by id, so they can be hidden but must not be dropped or renumbered. An
    // '&' marks the Alt key letter; on a label it moves the focus to the next control that can
    // take it, so each label must stay ahead of its list.
    t.items = {
        res_item(-1, "STATIC", "&Directories:", 8, 6, 92, 9),
        res_item(1088, "STATIC", "", 8, 16, 92, 9),
        res_item(1121, "LISTBOX", "", 8, 28, 92, 68, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Files in directory", 110, 6, 92, 9),
        res_item(1120, "LISTBOX", "", 110, 16, 92, 80, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Dri&ves:", 8, 100, 92, 9),
        res_item(1137, "COMBOBOX", "", 8, 110, 92, 68, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(IDOK, "BUTTON", "OK", 208, 6, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 208, 24, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1038, "BUTTON", "&Help", 208, 46, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(-1, "STATIC", "File &Name:", 110, 100, 60, 9, 0, WS_VISIBLE),
        res_item(1152, "EDIT", "", 110, 110, 92, 12, ES_AUTOHSCROLL | WS_BORDER | WS_DISABLED, WS_VISIBLE),
        res_item(-1, "STATIC", "List Files of &Type:", 110, 100, 60, 9, 0, WS_VISIBLE),
        res_item(1136, "COMBOBOX", "", 110, 110, 92, 40, CBS_DROPDOWNLIST | WS_DISABLED, WS_VISIBLE),
        res_item(1040, "BUTTON", "&Read Only", 208, 68, 50, 12, BS_CHECKBOX | WS_DISABLED, WS_VISIBLE),
    };
    return t;
}

}  // namespace

// The view-options builder is run once per form, giving two templates under two names.
void res_register_view_templates()
{
    register_dialog_template(get_dir());
    register_dialog_template(vmode());
    register_dialog_template(voption(false));
    register_dialog_template(voption(true));
}
