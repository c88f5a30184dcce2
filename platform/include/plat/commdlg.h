// Common dialogs: open and save (filters, multi-select, overwrite prompt),
// folder browse, colour. Headless they are answered by the test script or, in
// a batch run, cancelled and reported (see testdriver.h).
#pragma once

#include "plat/memory.h"
#include "plat/window.h"

namespace plat {

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_LONGNAMES = 0x00200000;

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// With OFN_ENABLETEMPLATE the dialog is the program's template
// lpTemplateName, run as a modal dialog (the test script drives it by that
// name) over the real file system. Its controls, by id: 1088 the current
// folder (its full path, the only record of it: the process's working
// directory never changes), 1121 the folder list (".." then the
// subfolders; a double click opens one), 1120 the files of the current type
// (a selection puts the name into 1152, a double click chooses it), 1152 the
// file name (OK takes it; a folder name opens the folder, a pattern lists
// by it), 1136 the types of lpstrFilter, 1137 the drives (the root), 1040
// read-only (hidden by OFN_HIDEREADONLY). With OFN_ENABLEHOOK, lpfnHook sees
// every message first (WM_INITDIALOG with lParam the OPENFILENAME); a
// non-zero answer means handled and the dialog does nothing more with it.
// WM_COMMAND IDABORT (usually posted by the hook) ends the dialog at once:
// the function then returns TRUE when lParam is non-zero, and lpstrFile is
// left as it was. A hook needs the template; without it lpfnHook is unused.

// lpstrFilter: pairs of zero-terminated texts (description, pattern) ending
// with an empty text. With OFN_ALLOWMULTISELECT and several files, lpstrFile
// receives the directory, then each name, each zero-terminated, then a zero.
struct OPENFILENAME {
    DWORD lStructSize = sizeof(OPENFILENAME);
    HWND hwndOwner = nullptr;
    HINSTANCE hInstance = nullptr;
    const char* lpstrFilter = nullptr;
    char* lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;
    char* lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    char* lpstrFileTitle = nullptr;
    DWORD nMaxFileTitle = 0;
    const char* lpstrInitialDir = nullptr;
    const char* lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    const char* lpstrDefExt = nullptr;
    LPARAM lCustData = 0;
    LPOFNHOOKPROC lpfnHook = nullptr;
    const char* lpTemplateName = nullptr;
};
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
constexpr DWORD CDERR_GENERALCODES = 0x0000;
constexpr DWORD CDERR_NOTEMPLATE = 0x0003;
constexpr DWORD CDERR_FINDRESFAILURE = 0x0006;
DWORD CommDlgExtendedError();

// Colour.
constexpr DWORD CC_RGBINIT = 0x001;
constexpr DWORD CC_FULLOPEN = 0x002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x004;
constexpr DWORD CC_SHOWHELP = 0x008;
constexpr DWORD CC_ANYCOLOR = 0x100;
constexpr DWORD CC_SOLIDCOLOR = 0x080;
struct CHOOSECOLOR {
    DWORD lStructSize = sizeof(CHOOSECOLOR);
    HWND hwndOwner = nullptr;
    HWND hInstance = nullptr;
    COLORREF rgbResult = 0;
    COLORREF* lpCustColors = nullptr;  // 16 entries
    DWORD Flags = 0;
    LPARAM lCustData = 0;
    void* lpfnHook = nullptr;
    const char* lpTemplateName = nullptr;
};
BOOL ChooseColor(CHOOSECOLOR* cc);

// Folder browse. The result is released with CoTaskMemFree.
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using BFFCALLBACK = int (*)(HWND, UINT, LPARAM, LPARAM);
constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_DONTGOBELOWDOMAIN = 0x0002;
constexpr UINT BIF_STATUSTEXT = 0x0004;
constexpr UINT BIF_EDITBOX = 0x0010;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
constexpr UINT BIF_BROWSEINCLUDEFILES = 0x4000;
// The dialog is a window of its own (caption "Browse for Folder") while it
// runs: lpfn, when given, is called with BFFM_INITIALIZED (lParam 0) once it
// exists and with BFFM_SELCHANGED (lParam the selected item, valid during the
// call) whenever its selection changes; the last argument is bi->lParam.
// Messages sent to the dialog window: BFFM_SETSELECTION (wParam TRUE: lParam
// a path; FALSE: an item) selects an existing folder (or, with
// BIF_BROWSEINCLUDEFILES, a file) and is ignored otherwise; BFFM_SETSTATUSTEXT
// (lParam the text) shows the text on the status line, which only
// BIF_STATUSTEXT gives. Its controls by id: 14146 the title line
// (lpszTitle), 14147 the selected path, 14148 the status line. OK chooses the
// selection (the script names the folder chosen, or leaves the selection).
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;
constexpr UINT BFFM_SETSTATUSTEXT = 0x0400 + 100;  // WM_USER + 100
constexpr UINT BFFM_SETSELECTION = 0x0400 + 102;   // WM_USER + 102
constexpr int kBrowseTitleId = 14146;
constexpr int kBrowseSelectionId = 14147;
constexpr int kBrowseStatusId = 14148;
struct BROWSEINFO {
    HWND hwndOwner = nullptr;
    LPITEMIDLIST pidlRoot = nullptr;
    char* pszDisplayName = nullptr;  // at least 260 characters
    const char* lpszTitle = nullptr;
    UINT ulFlags = 0;
    BFFCALLBACK lpfn = nullptr;
    LPARAM lParam = 0;
    int iImage = 0;
};
LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* bi);
BOOL SHGetPathFromIDList(LPITEMIDLIST id, char* path);  // path: at least 260 characters
void CoTaskMemFree(void* p);
// The shell's allocator: Free releases what the shell handed out (an item
// list), as CoTaskMemFree does; Release gives the allocator back.
using HRESULT = long;
constexpr HRESULT S_OK = 0;
struct IMalloc {
    virtual void Free(void* p) = 0;
    virtual unsigned long Release() = 0;

protected:
    ~IMalloc() = default;
};
HRESULT SHGetMalloc(IMalloc** out);

// Print and print set-up. The device mode and device names come back as
// memory blocks (plat/print.h gives their layout); with PD_RETURNDC a printer
// device context of the chosen printer. PD_RETURNDEFAULT answers with the
// default printer and shows nothing. The script may name the printer to
// choose (expect_file("print", {printer name})); otherwise the printer of
// hDevNames, else the default one, is kept.
constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_SHOWHELP = 0x00000800;
constexpr DWORD PD_ENABLEPRINTHOOK = 0x00001000;
constexpr DWORD PD_ENABLESETUPHOOK = 0x00002000;
constexpr DWORD PD_ENABLEPRINTTEMPLATE = 0x00004000;
constexpr DWORD PD_ENABLESETUPTEMPLATE = 0x00008000;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;
constexpr DWORD PD_NONETWORKBUTTON = 0x00200000;
constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
constexpr DWORD PDERR_PRINTERNOTFOUND = 0x100B;
struct PRINTDLG {
    DWORD lStructSize = sizeof(PRINTDLG);
    HWND hwndOwner = nullptr;
    HGLOBAL hDevMode = nullptr;
    HGLOBAL hDevNames = nullptr;
    HDC hDC = nullptr;
    DWORD Flags = 0;
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 0;
    HINSTANCE hInstance = nullptr;
    LPARAM lCustData = 0;
    void* lpfnPrintHook = nullptr;
    void* lpfnSetupHook = nullptr;
    const char* lpPrintTemplateName = nullptr;
    const char* lpSetupTemplateName = nullptr;
    HGLOBAL hPrintTemplate = nullptr;
    HGLOBAL hSetupTemplate = nullptr;
};
BOOL PrintDlg(PRINTDLG* pd);

}  // namespace plat
