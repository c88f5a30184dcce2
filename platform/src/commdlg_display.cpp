// The colour, folder and printer dialogs as windows of their own, for a
// person at a display: headless the test driver answers these dialogs
// without a window, on a display the person does it in these.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "drv_internal.h"
#include "plat/commdlg.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/gdi.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "plat/print.h"

namespace plat::detail {

namespace {

namespace fs = std::filesystem;

// ---- colour ----

constexpr int kColBasic = 1000;   // 48 basic colour boxes
// Box i has the id of its group plus i, so the groups take 1000 to 1047 and 1100 to 1115. The code
// gets the index back by subtraction, so other ids must stay out of both ranges.
constexpr int kColCustom = 1100;  // 16 custom colour boxes
constexpr int kColShown = 1200;   // the colour chosen so far
constexpr int kColRed = 706;
constexpr int kColGreen = 707;
constexpr int kColBlue = 708;
constexpr int kColAdd = 712;
// The window property that holds the ColRun pointer from WM_INITDIALOG on.
const char kColProp[] = "plat.color_dialog";

// Six rows of eight: the greys and the colour wheel at four strengths.
const COLORREF kColPalette[48] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
};

// The dialog's working copy, on the stack of commdlg_color_window. The caller's CHOOSECOLOR is
// written only after OK, so Cancel has nothing to undo.
struct ColRun {
    CHOOSECOLOR* cc = nullptr;
    COLORREF current = 0;
    COLORREF custom[16] = {};
    int next_custom = 0;  // the box "Add to Custom Colors" fills
    bool setting = false;  // the fields are being set from `current`
};

DialogTemplate col_template()
{
    DialogTemplate t;
    t.name = "plat.color";
    t.caption = "Color";
    t.cx = 222;
    t.cy = 152;
    t.items.push_back({IDC_STATIC, "STATIC", "&Basic colors:", 6, 4, 110, 9, SS_LEFT});
    t.items.push_back({kColRed, "EDIT", "", 178, 48, 30, 12, WS_TABSTOP | WS_BORDER | ES_NUMBER});
    t.items.push_back({kColGreen, "EDIT", "", 178, 64, 30, 12, WS_TABSTOP | WS_BORDER | ES_NUMBER});
    t.items.push_back({kColBlue, "EDIT", "", 178, 80, 30, 12, WS_TABSTOP | WS_BORDER | ES_NUMBER});
    t.items.push_back({kColAdd, "BUTTON", "&Add to Custom Colors", 132, 100, 84, 14, WS_TABSTOP | BS_PUSHBUTTON});
    t.items.push_back({IDOK, "BUTTON", "OK", 132, 132, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON});
    t.items.push_back({IDCANCEL, "BUTTON", "Cancel", 176, 132, 40, 14, WS_TABSTOP | BS_PUSHBUTTON});
    t.items.push_back({IDC_STATIC, "STATIC", "&Red:", 132, 50, 44, 9, SS_LEFT});
    t.items.push_back({IDC_STATIC, "STATIC", "&Green:", 132, 66, 44, 9, SS_LEFT});
    t.items.push_back({IDC_STATIC, "STATIC", "Bl&ue:", 132, 82, 44, 9, SS_LEFT});
    // Disabled so that it takes no clicks, but still owner-drawn. Its id lies outside both groups
    // of boxes, so col_of gives it the current colour.
    t.items.push_back({kColShown, "BUTTON", "", 132, 14, 84, 28, BS_OWNERDRAW | WS_DISABLED});
    // Eight boxes to a row: box 10 is column 2 of row 1, so it sits at x = 6 + 28 = 34 and y = 14
    // + 12 = 26.
    for (int i = 0; i < 48; ++i)
        t.items.push_back({kColBasic + i, "BUTTON", "", 6 + (i % 8) * 14, 14 + (i / 8) * 12, 12, 10, BS_OWNERDRAW});
    t.items.push_back({IDC_STATIC, "STATIC", "&Custom colors:", 6, 90, 110, 9, SS_LEFT});
    for (int i = 0; i < 16; ++i)
        t.items.push_back({kColCustom + i, "BUTTON", "", 6 + (i % 8) * 14, 100 + (i / 8) * 12, 12, 10, BS_OWNERDRAW});
    return t;
}

// Setting a field's text raises EN_CHANGE, and `setting` makes col_proc ignore it. Without that,
// going from black to (255, 128, 64) would rebuild the colour after the red field as (255, 0, 0),
// and green and blue would be lost.
void col_show(HWND dlg, ColRun* run)
{
    run->setting = true;
    SetDlgItemInt(dlg, kColRed, GetRValue(run->current), FALSE);
    SetDlgItemInt(dlg, kColGreen, GetGValue(run->current), FALSE);
    SetDlgItemInt(dlg, kColBlue, GetBValue(run->current), FALSE);
    run->setting = false;
    InvalidateRect(GetDlgItem(dlg, kColShown), nullptr, TRUE);
}

// Turns a control id into the colour to paint or pick: a palette entry, a custom box, or for any
// other id the colour chosen so far.
COLORREF col_of(const ColRun* run, int id)
{
    if (id >= kColBasic && id < kColBasic + 48)
        return kColPalette[id - kColBasic];
    if (id >= kColCustom && id < kColCustom + 16)
        return run->custom[id - kColCustom];
    return run->current;
}

LRESULT col_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto* run = reinterpret_cast<ColRun*>(lp);
        SetProp(dlg, kColProp, run);
        center_dialog_over(dlg, top_level(win(dlg)->owner));
        col_show(dlg, run);
        return TRUE;
    }
    auto* run = static_cast<ColRun*>(GetProp(dlg, kColProp));
    // Messages that arrive before WM_INITDIALOG has stored the run find no property and are left
    // to the default handling.
    if (!run)
        return FALSE;
    if (msg == WM_DRAWITEM) {
        auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        if (!di || !di->hDC)
            return FALSE;
        // The box is filled whole in dark grey and then again one pixel smaller on each side,
        // which leaves a thin frame. Each brush is deleted once used, as this runs for every box
        // on every repaint.
        HBRUSH edge = CreateSolidBrush(RGB(64, 64, 64));
        FillRect(di->hDC, &di->rcItem, edge);
        DeleteObject(edge);
        RECT in{di->rcItem.left + 1, di->rcItem.top + 1, di->rcItem.right - 1, di->rcItem.bottom - 1};
        HBRUSH fill = CreateSolidBrush(col_of(run, int(di->CtlID)));
        FillRect(di->hDC, &in, fill);
        DeleteObject(fill);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    int id = LOWORD(wp);
    WORD code = HIWORD(wp);
    // Other notifications from a box are also reported as handled, but only a click changes the
    // colour.
    if ((id >= kColBasic && id < kColBasic + 48) || (id >= kColCustom && id < kColCustom + 16)) {
        if (code == BN_CLICKED) {
            run->current = col_of(run, id);
            if (id >= kColCustom)
                run->next_custom = id - kColCustom;  // the box clicked is the one to fill next
            col_show(dlg, run);
        }
        return TRUE;
    }
    switch (id) {
    case kColRed:
    case kColGreen:
    case kColBlue:
        if (code == EN_CHANGE && !run->setting) {
            // Reads one field as a value from 0 to 255: "300" counts as 255, and an empty field as
            // 0. The text itself is not corrected while the person types, so it can differ from
            // the colour in use.
            auto part = [&](int field) {
                BOOL ok = FALSE;
                UINT v = GetDlgItemInt(dlg, field, &ok, FALSE);
                return BYTE(ok ? std::min<UINT>(v, 255) : 0);
            };
            run->current = RGB(part(kColRed), part(kColGreen), part(kColBlue));
            // Only the sample is repainted here. Calling col_show would write the fields again
            // under the person's typing.
            InvalidateRect(GetDlgItem(dlg, kColShown), nullptr, TRUE);
        }
        return TRUE;
    case kColAdd:
        run->custom[run->next_custom] = run->current;
        InvalidateRect(GetDlgItem(dlg, kColCustom + run->next_custom), nullptr, TRUE);
        // Moves on to the next box and from 15 back to 0, so repeated adds go round all sixteen,
        // overwriting the oldest ones.
        run->next_custom = (run->next_custom + 1) % 16;
        return TRUE;
    case IDOK:
        // The value 1 is what commdlg_color_window takes as OK; any other result counts as
        // cancelled.
        EndDialog(dlg, 1);
        return TRUE;
    case IDCANCEL:
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- folder ----

constexpr int kFbwFolder = 1088;  // the folder listed
constexpr int kFbwList = 1121;    // its subfolders (and files), ".." first
const char kFbwProp[] = "plat.folder_dialog";

// The folder listed and the selection are separate: a single click on a row changes only the
// selection, while a double click on a folder changes both.
struct FbwRun {
    BROWSEINFO* bi = nullptr;
    std::string dir;        // the folder listed
    std::string selection;  // "" until something is selected
    std::vector<std::string> rows;  // the path each row stands for
};

// Makes a path absolute, resolves "." and ".." by text alone and drops slashes at the end except
// for the root: "/a/b/../c/" becomes "/a/c". Links are not followed. Paths in this one form can be
// compared as strings.
std::string fbw_clean(const fs::path& p)
{
    std::error_code ec;
    std::string s = fs::absolute(p, ec).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// Refills the list for dir and leaves the selection alone; callers that want the folder selected
// call fbw_select as well.
void fbw_list(HWND dlg, FbwRun* run, const std::string& dir)
{
    run->dir = fbw_clean(dir);
    SetDlgItemText(dlg, kFbwFolder, run->dir.c_str());
    std::vector<std::string> folders, files;
    std::error_code ec;
    // The error code form is used so that a folder that can't be read ends the loop instead of
    // throwing; the list then shows what was found so far, perhaps just "..".
    for (fs::directory_iterator it(run->dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec so that one entry whose type can't be read does not stop the whole
        // listing. Such an entry counts as not being a folder.
        std::error_code kind;
        std::string name = it->path().filename().string();
        if (it->is_directory(kind))
            folders.push_back(name);
        else if (run->bi->ulFlags & BIF_BROWSEINCLUDEFILES)
            files.push_back(name);
    }
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    run->rows.clear();
    SendDlgItemMessage(dlg, kFbwList, LB_RESETCONTENT, 0, 0);
    // Adds the shown text and its path together, which keeps list row i and rows[i] in step. The
    // click handler depends on that, so nothing may be added to just one of them.
    auto add = [&](const std::string& shown, const std::string& path) {
        SendDlgItemMessage(dlg, kFbwList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        run->rows.push_back(path);
    };
    // The root has no parent to go up to, so there every row is a real entry.
    if (run->dir != "/")
        add("..", fbw_clean(fs::path(run->dir).parent_path()));
    // When the folder also lists files, a subfolder "src" is shown as "[src]". The path in rows
    // stays without brackets, so clicks are not affected.
    for (const std::string& f : folders)
        add(files.empty() ? f : "[" + f + "]", fbw_clean(fs::path(run->dir) / f));  // marked among files
    for (const std::string& f : files)
        add(f, fbw_clean(fs::path(run->dir) / f));
}

// Selects path (an existing folder, or a file when files are shown), shows
// it and tells the callback; false when it names neither.
bool fbw_select(HWND dlg, FbwRun* run, const std::string& path)
{
    // Both checks use the error code form, so a path that can't be examined is refused rather than
    // throwing.
    std::error_code ec;
    bool dir = fs::is_directory(path, ec);
    bool file = !dir && fs::exists(path, ec) && (run->bi->ulFlags & BIF_BROWSEINCLUDEFILES);
    if (path.empty() || (!dir && !file))
        return false;
    // The cleaned path is stored, so what the field shows, what the callback gets and what the
    // caller receives are the same string.
    run->selection = fbw_clean(path);
    SetDlgItemText(dlg, kBrowseSelectionId, run->selection.c_str());
    if (run->bi->lpfn) {
        // Exists only during the call; the callback must copy the path if it needs it later.
        ITEMIDLIST item{run->selection};
        run->bi->lpfn(dlg, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(&item), run->bi->lParam);
    }
    return true;
}

DialogTemplate fbw_template(const BROWSEINFO* bi)
{
    DialogTemplate t;
    t.name = "plat.folder";
    t.caption = "Browse for Folder";
    t.cx = 200;
    t.cy = 196;
    t.items.push_back({kBrowseTitleId, "STATIC", bi->lpszTitle ? bi->lpszTitle : "", 6, 4, 188, 18, SS_LEFT});
    if (bi->ulFlags & BIF_STATUSTEXT)
        t.items.push_back({kBrowseStatusId, "STATIC", "", 6, 24, 188, 9, SS_LEFT});
    t.items.push_back({kFbwFolder, "STATIC", "", 6, 36, 188, 9, SS_LEFT});
    // The list has no sorting style: fbw_list sorts the names itself, and a list that sorted again
    // would no longer match rows.
    t.items.push_back({kFbwList, "LISTBOX", "", 6, 48, 188, 100, WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY});
    // The selection is an edit field or plain text depending on BIF_EDITBOX, but under the same
    // id, so fbw_select can set it without knowing which one it is.
    if (bi->ulFlags & BIF_EDITBOX)
        t.items.push_back({kBrowseSelectionId, "EDIT", "", 6, 154, 188, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL});
    else
        t.items.push_back({kBrowseSelectionId, "STATIC", "", 6, 156, 188, 9, SS_LEFT});
    t.items.push_back({IDOK, "BUTTON", "OK", 110, 176, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON});
    t.items.push_back({IDCANCEL, "BUTTON", "Cancel", 154, 176, 40, 14, WS_TABSTOP | BS_PUSHBUTTON});
    return t;
}

LRESULT fbw_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto* run = reinterpret_cast<FbwRun*>(lp);
        // Stored before the callback runs, since the callback may send BFFM_SETSELECTION straight
        // back to this procedure, which needs the run.
        SetProp(dlg, kFbwProp, run);
        center_dialog_over(dlg, top_level(win(dlg)->owner));
        std::error_code ec;
        // The listing starts in the program's current directory unless the callback then selects
        // another folder.
        fbw_list(dlg, run, fs::current_path(ec).string());
        if (run->bi->lpfn)
            run->bi->lpfn(dlg, BFFM_INITIALIZED, 0, run->bi->lParam);
        // If the callback selected nothing, the listed folder becomes the selection, so OK works
        // at once. A selection the callback made is kept.
        if (run->selection.empty())
            fbw_select(dlg, run, run->dir);
        return TRUE;
    }
    auto* run = static_cast<FbwRun*>(GetProp(dlg, kFbwProp));
    if (!run)
        return FALSE;
    switch (msg) {
    case BFFM_SETSELECTION: {
        if (!lp)
            return TRUE;
        std::string path = wp ? reinterpret_cast<const char*>(lp) : reinterpret_cast<ITEMIDLIST*>(lp)->path;
        std::error_code ec;
        // For a file the list shows the folder that holds it: "/a/b.txt" lists "/a". A path that
        // fbw_select refuses leaves list and selection as they were.
        if (fbw_select(dlg, run, path))  // the folder selected is the one listed, as a tree opens it
            fbw_list(dlg, run, fs::is_directory(path, ec) ? path : fs::path(fbw_clean(path)).parent_path().string());
        return TRUE;
    }
    case BFFM_SETSTATUSTEXT:
        SetDlgItemText(dlg, kBrowseStatusId, lp ? reinterpret_cast<const char*>(lp) : "");
        return TRUE;
    case WM_COMMAND:
        break;
    default:
        return FALSE;
    }
    int id = LOWORD(wp);
    WORD code = HIWORD(wp);
    if (id == kFbwList && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        int row = int(SendDlgItemMessage(dlg, kFbwList, LB_GETCURSEL, 0, 0));
        // No current row gives a negative number, and a row without a path is ignored too.
        if (row < 0 || std::size_t(row) >= run->rows.size())
            return TRUE;
        // A copy, because fbw_list clears and refills rows.
        std::string path = run->rows[std::size_t(row)];
        std::error_code ec;
        // A double click on a file does nothing here; only folders can be opened.
        if (code == LBN_DBLCLK && fs::is_directory(path, ec)) {
            fbw_list(dlg, run, path);  // the folder opens and becomes the selection
            fbw_select(dlg, run, run->dir);
        } else if (code == LBN_SELCHANGE) {
            fbw_select(dlg, run, path);
        }
        return TRUE;
    }
    if (id == IDOK) {
        if (run->bi->ulFlags & BIF_EDITBOX) {
            // a name typed in the field: a folder of the one listed, or a whole path
            char typed[1024] = {};
            GetDlgItemText(dlg, kBrowseSelectionId, typed, int(sizeof typed));
            // Text that still equals the selection is not selected again, which spares the
            // callback a second BFFM_SELCHANGED. An emptied field is passed over, and the earlier
            // selection stands.
            if (*typed && run->selection != typed) {
                // With "/a" listed, typing "b" means "/a/b", while "/c" is taken as a whole path.
                fs::path p = typed[0] == '/' ? fs::path(typed) : fs::path(run->dir) / typed;
                // A name that doesn't exist, or a file when files are not shown, beeps and keeps
                // the dialog open for another try.
                if (!fbw_select(dlg, run, p.string())) {
                    MessageBeep(0);
                    return TRUE;
                }
            }
        }
        if (run->selection.empty()) {
            MessageBeep(0);
            return TRUE;
        }
        EndDialog(dlg, 1);
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(dlg, 0);
        return TRUE;
    }
    return FALSE;
}

// ---- printer ----

constexpr int kPrwName = 1139;   // the printers
constexpr int kPrwWhere = 1090;  // the chosen one's driver and port
const char kPrwProp[] = "plat.printer_dialog";

// device goes in as the printer to start on and comes out as the one chosen at OK. names[i] is the
// printer in row i of the box.
struct PrwRun {
    std::string device;
    std::vector<std::string> names;
};

// Shows the entry of the selected printer; with no valid row, as when there are no printers, the
// line is cleared.
void prw_show(HWND dlg, PrwRun* run)
{
    int row = int(SendDlgItemMessage(dlg, kPrwName, CB_GETCURSEL, 0, 0));
    std::string entry = row >= 0 && std::size_t(row) < run->names.size()
                            ? PrinterDevicesEntry(run->names[std::size_t(row)].c_str())
                            : std::string();
    SetDlgItemText(dlg, kPrwWhere, entry.c_str());
}

LRESULT prw_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto* run = reinterpret_cast<PrwRun*>(lp);
        SetProp(dlg, kPrwProp, run);
        center_dialog_over(dlg, top_level(win(dlg)->owner));
        run->names = PrinterNames();
        // A printer name from the caller wins over the default one. If neither is in the list,
        // `at` stays 0 and the first row is chosen.
        std::string start = run->device.empty() ? DefaultPrinterName() : run->device;
        int at = 0;
        for (std::size_t i = 0; i < run->names.size(); ++i) {
            SendDlgItemMessage(dlg, kPrwName, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(run->names[i].c_str()));
            if (run->names[i] == start)
                at = int(i);
        }
        SendDlgItemMessage(dlg, kPrwName, CB_SETCURSEL, WPARAM(at), 0);
        prw_show(dlg, run);
        return TRUE;
    }
    auto* run = static_cast<PrwRun*>(GetProp(dlg, kPrwProp));
    if (!run || msg != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wp)) {
    case kPrwName:
        if (HIWORD(wp) == CBN_SELCHANGE)
            prw_show(dlg, run);
        return TRUE;
    case IDOK: {
        int row = int(SendDlgItemMessage(dlg, kPrwName, CB_GETCURSEL, 0, 0));
        // Without a valid row there is no printer to return, so the dialog beeps and stays open;
        // Cancel still closes it.
        if (row < 0 || std::size_t(row) >= run->names.size()) {
            MessageBeep(0);
            return TRUE;
        }
        run->device = run->names[std::size_t(row)];
        EndDialog(dlg, 1);
        return TRUE;
    }
    case IDCANCEL:
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

bool commdlg_color_window(CHOOSECOLOR* cc)
{
    ColRun run;
    run.cc = cc;
    // Without CC_RGBINIT the caller's rgbResult is ignored and the dialog starts on black.
    run.current = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : 0;
    // Sixteen entries are read here and written back after OK, so lpCustColors must point at that
    // many. A null pointer starts with sixteen black boxes, and added colours are then lost when
    // the dialog closes.
    if (cc->lpCustColors)
        std::copy(cc->lpCustColors, cc->lpCustColors + 16, run.custom);
    DialogTemplate t = col_template();
    LRESULT r = DialogBoxIndirectParam(nullptr, &t, cc->hwndOwner, col_proc, reinterpret_cast<LPARAM>(&run));
    bool ok = r == 1;
    if (ok) {
        cc->rgbResult = run.current;
        if (cc->lpCustColors)
            std::copy(run.custom, run.custom + 16, cc->lpCustColors);
    }
    char hex[16];
    // The number is printed as stored, with red in the lowest byte, so pure red is logged as
    // "0000FF" and not "FF0000".
    std::snprintf(hex, sizeof hex, "%06X", unsigned(run.current & 0xFFFFFF));
    driver_log("color", "color", "Color", ok ? hex : "", ok ? 1 : 0);
    return ok;
}

bool commdlg_folder_window(BROWSEINFO* bi, std::string* chosen)
{
    FbwRun run;
    run.bi = bi;
    DialogTemplate t = fbw_template(bi);
    LRESULT r = DialogBoxIndirectParam(nullptr, &t, bi->hwndOwner, fbw_proc, reinterpret_cast<LPARAM>(&run));
    // A selection is required as well as OK, so a true result comes with a path that is not empty;
    // on false *chosen is "".
    bool ok = r == 1 && !run.selection.empty();
    *chosen = ok ? run.selection : std::string();
    driver_log("folder", "folder", bi->lpszTitle ? bi->lpszTitle : "", *chosen, ok ? 1 : 0);
    return ok;
}

// *device is both the printer to start on and the result. It is written only after OK, so a caller
// may pass its own variable and find it unchanged after Cancel.
bool commdlg_printer_window(HWND owner, const char* caption, std::string* device)
{
    PrwRun run;
    run.device = *device;
    DialogTemplate t;
    t.name = "plat.printer";
    t.caption = caption;
    t.cx = 220;
    t.cy = 64;
    t.items = {
        {IDC_STATIC, "STATIC", "&Name:", 6, 8, 30, 9, SS_LEFT},
        {kPrwName, "COMBOBOX", "", 40, 6, 174, 80, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
        {IDC_STATIC, "STATIC", "Where:", 6, 26, 30, 9, SS_LEFT},
        {kPrwWhere, "STATIC", "", 40, 26, 174, 9, SS_LEFT},
        {IDOK, "BUTTON", "OK", 130, 44, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDCANCEL, "BUTTON", "Cancel", 174, 44, 40, 14, WS_TABSTOP | BS_PUSHBUTTON},
    };
    LRESULT r = DialogBoxIndirectParam(nullptr, &t, owner, prw_proc, reinterpret_cast<LPARAM>(&run));
    bool ok = r == 1;
    if (ok)
        *device = run.device;
    driver_log("print", "print", caption, ok ? run.device : "", ok ? 1 : 0);
    return ok;
}

}  // namespace plat::detail
