// Dialogs: templates as data, registered by name; modal and modeless dialogs
// running the program's dialog procedures with the platform's messages; the
// dialog keyboard (Tab, Enter, Escape) and the item helpers.
#pragma once

#include <string>
#include <vector>

#include "plat/controls.h"
#include "plat/queue.h"

namespace plat {

using DLGPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Dialog styles.
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_3DLOOK = 0x04;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;
constexpr DWORD DS_SETFOREGROUND = 0x200;
constexpr DWORD DS_CONTROL = 0x400;
constexpr DWORD DS_CENTER = 0x800;
constexpr DWORD DS_CENTERMOUSE = 0x1000;

// Dialog words (GetWindowLong on a dialog).
constexpr int DWL_MSGRESULT = 0;
constexpr int DWL_DLGPROC = 4;
constexpr int DWL_USER = 8;
constexpr int DWLP_MSGRESULT = DWL_MSGRESULT;
constexpr int DWLP_DLGPROC = DWL_DLGPROC;
constexpr int DWLP_USER = DWL_USER;

// Dialog messages.
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// Standard command identifiers (also the message box results).
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;
constexpr int IDC_STATIC = -1;

// One control of a template. Coordinates are dialog units. WS_CHILD and
// WS_VISIBLE are added to the style as a resource compiler does; not_style
// removes bits (for example WS_VISIBLE for a control that starts hidden).
struct DialogItem {
    int id = 0;
    std::string cls;  // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR", WC_LISTVIEW or a registered class
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    DWORD exstyle = 0;
    DWORD not_style = 0;
};

struct DialogTemplate {
    std::string name;  // resource name; "#123" for a numbered resource
    std::string caption;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    DWORD exstyle = 0;
    std::string font = "MS Sans Serif";
    int font_size = 8;
    std::vector<DialogItem> items;
};

// Templates are looked up by name, ignoring case. Registering a name again
// replaces the earlier template.
void register_dialog_template(const DialogTemplate& t);
const DialogTemplate* find_dialog_template(const char* name);
// The names of the registered templates, in the order they were registered.
std::vector<std::string> dialog_template_names();

// Modal: the procedure's EndDialog value, or -1 when the template is missing
// or the dialog cannot be made. The owner is disabled while the dialog runs.
LRESULT DialogBoxParam(HINSTANCE inst, const char* name, HWND owner, DLGPROC proc, LPARAM param);
LRESULT DialogBox(HINSTANCE inst, const char* name, HWND owner, DLGPROC proc);
LRESULT DialogBoxIndirectParam(HINSTANCE inst, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogParam(HINSTANCE inst, const char* name, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialog(HINSTANCE inst, const char* name, HWND owner, DLGPROC proc);
HWND CreateDialogIndirectParam(HINSTANCE inst, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dlg, LRESULT result);
LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
BOOL IsDialogMessage(HWND dlg, MSG* msg);
BOOL MapDialogRect(HWND dlg, RECT* r);
LONG GetDialogBaseUnits();
HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous);
HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous);

// Items.
LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp);
BOOL SetDlgItemText(HWND dlg, int id, const char* text);
UINT GetDlgItemText(HWND dlg, int id, char* buf, int size);
BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL is_signed);
UINT GetDlgItemInt(HWND dlg, int id, BOOL* ok, BOOL is_signed);
BOOL CheckDlgButton(HWND dlg, int id, UINT state);
UINT IsDlgButtonChecked(HWND dlg, int id);
BOOL CheckRadioButton(HWND dlg, int first, int last, int checked);

}  // namespace plat
