// Dialog templates and the menu of the macro debugger, its watch windows
// and the run-time form dialog.
#include "macro/macro.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Builds the macro debugger's main window, its dialogs, an empty form and a menu, each in a
// function that returns the filled value, and registers them from the last function. Numbers
// repeat between the dialogs: 1000 is a button in the main window and a list or an edit field
// elsewhere, so a number means something only together with its dialog. The menu has its own
// numbers, 101 and 151 to 159, apart from those of the buttons, though both offer Run, Step and
// Trace.
DialogTemplate mdbg_debug_dialog()
{
    DialogTemplate t;
    t.name = "SBDebugDlg";
    t.caption = "Debug Macro";
    t.x = 20;
    t.y = 20;
    t.cx = 300;
    t.cy = 190;
    // WS_THICKFRAME lets the user resize the window, but the controls keep their places unless
    // code moves them on a size change.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    // The list has no LBS_NOTIFY, so selections in it are not reported to the dialog. OK is the
    // default button with number 1, so Enter in field 503 triggers it.
    t.items = {
        res_item(1997, "LISTBOX", "", 4, 4, 292, 130,
                 LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP),
        res_item(503, "EDIT", "", 4, 138, 252, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1, "BUTTON", "OK", 260, 137, 36, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1000, "BUTTON", "Step", 4, 156, 44, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1001, "BUTTON", "Run", 52, 156, 44, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1002, "BUTTON", "Trace", 100, 158, 44, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1003, "BUTTON", "Break", 148, 156, 44, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1004, "BUTTON", "Watch", 196, 156, 44, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1005, "BUTTON", "Quit", 252, 156, 44, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

DialogTemplate mdbg_break_dialog()
{
    DialogTemplate t;
    t.name = "SBBreakDlg";
    t.caption = "Break";
    t.cx = 260;
    t.cy = 150;
    // LBS_EXTENDEDSEL allows several lines to be selected with Shift and Ctrl, so code behind
    // Clear has to expect many selected lines, or none.
    t.items = {
        res_item(-1, "STATIC", "Break points", 7, 4, 100, 8),
        res_item(1000, "LISTBOX", "", 7, 14, 190, 128,
                 LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_HSCROLL |
                     WS_TABSTOP),
        res_item(1, "BUTTON", "OK", 203, 14, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(2, "BUTTON", "Cancel", 203, 32, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1001, "BUTTON", "Add...", 203, 56, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1002, "BUTTON", "Clear", 203, 74, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1003, "BUTTON", "Clear All", 203, 92, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

DialogTemplate mdbg_add_break_dialog()
{
    DialogTemplate t;
    t.name = "SBAddBreakDlg";
    t.caption = "Add Break Point";
    t.cx = 260;
    t.cy = 170;
    // The line can be given in two ways, typed into 1000 or picked in 1001; both may be filled
    // when OK is pressed, so the reading code has to settle which one counts.
    t.items = {
        res_item(-1, "STATIC", "Enter Line number:", 7, 8, 70, 8),
        res_item(1000, "EDIT", "", 80, 6, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Or", 7, 24, 20, 8),
        res_item(-1, "STATIC", "Select Line:", 7, 36, 70, 8),
        res_item(1001, "LISTBOX", "", 7, 46, 190, 116,
                 LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP),
        res_item(1, "BUTTON", "OK", 203, 6, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(2, "BUTTON", "Cancel", 203, 24, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

DialogTemplate mdbg_list_dialog()
{
    DialogTemplate t;
    t.name = "SBListDlg";
    t.caption = "List Range";
    t.cx = 150;
    t.cy = 70;
    // Neither button is the default and OK is 1998, so Enter arrives as IDOK and not as the number
    // of the OK button.
    t.items = {
        res_item(-1, "STATIC", "From:", 7, 9, 30, 8),
        res_item(1000, "EDIT", "", 40, 7, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "To:", 7, 27, 30, 8),
        res_item(1001, "EDIT", "", 40, 25, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 20, 48, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 80, 48, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

DialogTemplate mdbg_watch_dialog()
{
    DialogTemplate t;
    t.name = "SBWatchDlg";
    t.caption = "Enter variable to Watch";
    t.cx = 164;
    t.cy = 140;
    // LBS_SORT orders the names, so an index in this list does not follow the order of adding, and
    // a selected entry is best identified by its text.
    t.items = {
        res_item(1000, "EDIT", "", 7, 7, 150, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1997, "LISTBOX", "", 7, 22, 150, 89,
                 LBS_SORT | LBS_MULTIPLESEL | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP),
        res_item(1, "BUTTON", "OK", 27, 119, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(2, "BUTTON", "Cancel", 87, 119, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

DialogTemplate mdbg_watches_dialog()
{
    DialogTemplate t;
    t.name = "SBWatchesDlg";
    t.caption = "Watches";
    t.x = 241;
    t.y = 15;
    t.cx = 200;
    t.cy = 135;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // UnWatch starts disabled and stays so until code enables it. LBS_USETABSTOPS makes a tab
    // character in an entry move on to the next column.
    t.items = {
        res_item(1000, "LISTBOX", "", 7, 7, 186, 100,
                 LBS_MULTIPLESEL | LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL |
                     WS_HSCROLL | WS_TABSTOP),
        res_item(1001, "BUTTON", "UnWatch", 47, 114, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED),
        res_item(1, "BUTTON", "Close", 103, 114, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// The template holds no controls, so whatever the form is to show has to be added at run time.
DialogTemplate mdbg_form_dialog()
{
    DialogTemplate t;
    t.name = "SBFormDlg";
    t.caption = "";
    t.cx = 100;
    t.cy = 50;
    t.font = "Arial";
    t.font_size = 8;
    return t;
}

MenuItemData mdbg_item(const char* text, UINT id)
{
    MenuItemData m;
    m.text = text;
    m.id = id;
    return m;
}

MenuTemplate mdbg_menu()
{
    MenuTemplate t;
    t.name = "DEBUGMENU";
    MenuItemData file;
    file.text = "&File";
    file.items = {mdbg_item("&Quit", 101)};
    MenuItemData debug;
    debug.text = "&Debug";
    // The marked letters differ within the menu so that each key picks one command: Run takes R,
    // so Restart uses e, and Watch takes W, so Watches uses a.
    debug.items = {mdbg_item("&Run", 151),     mdbg_item("&Step", 152),       mdbg_item("R&estart", 153),
                   mdbg_item("&Trace", 154),   mdbg_item("&Break...", 155),   mdbg_item("&Watch...", 156),
                   mdbg_item("W&atches", 157), mdbg_item("&List All", 158),   mdbg_item("List Ra&nge...", 159)};
    t.items = {file, debug};
    return t;
}

}  // namespace

void res_register_macro_debug_templates()
{
    register_dialog_template(mdbg_debug_dialog());
    register_dialog_template(mdbg_break_dialog());
    register_dialog_template(mdbg_add_break_dialog());
    register_dialog_template(mdbg_list_dialog());
    register_dialog_template(mdbg_watch_dialog());
    register_dialog_template(mdbg_watches_dialog());
    register_dialog_template(mdbg_form_dialog());
    register_menu_template(mdbg_menu());
}
