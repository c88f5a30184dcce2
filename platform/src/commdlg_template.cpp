// The open and save dialogs on a template of the program's: the current
// folder, its subfolders and the files of the chosen type listed from the
// real file system, the file name field, and the caller's hook procedure,
// which sees every message before the dialog's own handling.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "drv_internal.h"
#include "plat/commdlg.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/messages.h"
#include "plat/msgbox.h"

namespace plat {

namespace {

namespace fs = std::filesystem;

// The controls the dialog fills and answers, by the ids its templates use.
constexpr int kFdlgFolderText = 1088;
constexpr int kFdlgFileList = 1120;
constexpr int kFdlgFolderList = 1121;
constexpr int kFdlgTypeList = 1136;
constexpr int kFdlgDriveList = 1137;
constexpr int kFdlgFileName = 1152;
constexpr int kFdlgReadOnly = 1040;
// Property name that ties the dialog window to its FdlgRun; fdlg_proc sets it at WM_INITDIALOG and
// looks it up for later messages.
const char kFdlgProp[] = "plat.file_dialog";

// The position in FdlgRun::types carries meaning: entry i is taken as row i of the type box and as
// nFilterIndex i + 1.
struct FdlgType {
    std::string description;
    std::vector<std::string> patterns;  // from "*.gbr;*.pho"
};

// State of one showing of the dialog. It lives on the stack of commdlg_file_template_dialog, which
// outlasts the modal loop, so the window property holds a plain pointer and nothing is freed.
struct FdlgRun {
    OPENFILENAME* ofn = nullptr;
    bool save = false;
    std::string dir;  // current folder: absolute, no trailing separator but the root's
    std::vector<FdlgType> types;
    // Replaced as a whole when a type is chosen or a wildcard is typed; fdlg_fill_lists must run
    // afterwards for the change to show.
    std::vector<std::string> patterns;      // the files listed
    // Indexed by list box row, so it is rebuilt together with the box and relies on the box
    // keeping the order of insertion.
    std::vector<std::string> folder_rows;   // the folder each row of 1121 opens
    bool aborted = false;                   // ended by IDABORT
};

// Empty parts are dropped, so "*.gbr;; *.pho;" gives "*.gbr" and "*.pho", and an empty text gives
// no patterns. After a closing semicolon, from equals the size, which substr still accepts and
// turns into an empty part.
std::vector<std::string> fdlg_split_patterns(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t semi = text.find(';', from);
        std::string one = text.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
        // Only leading blanks go; a blank before a semicolon stays part of the pattern.
        while (!one.empty() && one.front() == ' ')
            one.erase(one.begin());
        if (!one.empty())
            out.push_back(one);
        if (semi == std::string::npos)
            break;
        from = semi + 1;
    }
    return out;
}

// lpstrFilter: pairs of texts (description, patterns), ended by an empty one.
std::vector<FdlgType> fdlg_types(const char* filter)
{
    // For "Plots\0*.gbr;*.pho\0\0" the walk makes one entry with two patterns and stops at the
    // empty text. A null filter gives an empty list.
    std::vector<FdlgType> out;
    for (const char* p = filter; p && *p;) {
        FdlgType t;
        t.description = p;
        p += std::strlen(p) + 1;
        // A description with no patterns after it ends the walk and is not kept.
        if (!*p)
            break;
        t.patterns = fdlg_split_patterns(p);
        p += std::strlen(p) + 1;
        out.push_back(std::move(t));
    }
    return out;
}

// Names match without regard to case, as a person types a pattern; "*.*"
// takes names without a dot too.
bool fdlg_match(const char* name, const char* pat)
{
    // The general loop would demand a dot in the name, so this pattern is answered first.
    if (std::strcmp(pat, "*.*") == 0)
        return true;
    for (; *pat; ++pat, ++name) {
        if (*pat == '*') {
            // The star is tried against each tail of the name, the empty one included. For "*.gbr"
            // on "top.GBR" the tails from "t", "o" and "p" fail, and ".GBR" matches. This loop
            // leaves only by returning, so the checks below see ordinary characters and "?".
            for (const char* rest = name;; ++rest) {
                if (fdlg_match(rest, pat + 1))
                    return true;
                if (!*rest)
                    return false;
            }
        }
        // The pattern still wants a character and the name has run out; "?" needs one too.
        if (!*name)
            return false;
        if (*pat != '?' && std::tolower(static_cast<unsigned char>(*pat)) !=
                               std::tolower(static_cast<unsigned char>(*name)))
            return false;
    }
    // The pattern is used up, so the name must be as well: "top" does not match "top1".
    return !*name;
}

bool fdlg_has_wildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Brings a folder into the form FdlgRun::dir requires: "/a/b/../c/" becomes "/a/c". The cleaning
// works on the text alone and does not resolve symbolic links.
std::string fdlg_clean_dir(const fs::path& p)
{
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec).lexically_normal();
    std::string s = abs.string();
    // The size test keeps the root, whose single separator must stay.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

bool fdlg_is_dir(const std::string& p)
{
    // The error_code overload makes a missing or unreachable path answer false instead of
    // throwing.
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

std::string fdlg_join(const std::string& dir, const std::string& name)
{
    // An absolute name replaces the folder, so a full path typed in the name field works from
    // anywhere.
    if (!name.empty() && name.front() == '/')
        return name;
    // The root already ends in its separator; a second one would give "//name".
    return dir == "/" ? dir + name : dir + "/" + name;
}

// Reads run->dir and run->patterns, so both must be set before the call. The folder is read first,
// then both list boxes are emptied and refilled.
void fdlg_fill_lists(HWND dlg, FdlgRun* run)
{
    SetDlgItemText(dlg, kFdlgFolderText, run->dir.c_str());
    std::vector<std::string> folders, files;
    std::error_code ec;
    // A read error ends the walk without a message; a folder that cannot be opened shows no
    // entries except "..".
    for (fs::directory_iterator it(run->dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code kind_ec;
        // Subfolders are listed whatever the patterns say, or the person could not move through
        // folders without matching names.
        if (it->is_directory(kind_ec))
            folders.push_back(name);
        else
            for (const std::string& pat : run->patterns)
                if (fdlg_match(name.c_str(), pat.c_str())) {
                    files.push_back(name);
                    // One match is enough; without the break, "top.gbr" would be listed twice
                    // under "*.gbr;top.*".
                    break;
                }
    }
    // The directory walk comes in no promised order. This sort compares bytes, so capitals come
    // before small letters.
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    run->folder_rows.clear();
    SendDlgItemMessage(dlg, kFdlgFolderList, LB_RESETCONTENT, 0, 0);
    // Below the root, row 0 is ".." and opens the parent; at the root the subfolders start at row
    // 0.
    if (run->dir != "/") {
        SendDlgItemMessage(dlg, kFdlgFolderList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(".."));
        run->folder_rows.push_back(fdlg_clean_dir(fs::path(run->dir).parent_path()));
    }
    for (const std::string& f : folders) {
        SendDlgItemMessage(dlg, kFdlgFolderList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
        run->folder_rows.push_back(fdlg_join(run->dir, f));
    }
    SendDlgItemMessage(dlg, kFdlgFileList, LB_RESETCONTENT, 0, 0);
    for (const std::string& f : files)
        SendDlgItemMessage(dlg, kFdlgFileList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
}

// Changes folder and lists it; a path that is not a folder leaves the dialog as it was.
void fdlg_go(HWND dlg, FdlgRun* run, const std::string& dir)
{
    if (!fdlg_is_dir(dir))
        return;
    // dir may refer to an element of run->folder_rows, which fdlg_fill_lists clears, so it has to
    // be used up before that call.
    run->dir = fdlg_clean_dir(dir);
    fdlg_fill_lists(dlg, run);
}

// Tries the caller's initial folder, then the folder of the preset file, then the process's
// current folder.
std::string fdlg_start_dir(const OPENFILENAME* ofn)
{
    if (ofn->lpstrInitialDir && fdlg_is_dir(ofn->lpstrInitialDir))
        return fdlg_clean_dir(ofn->lpstrInitialDir);
    if (ofn->lpstrFile && *ofn->lpstrFile) {
        // A bare name such as "top.gbr" has an empty parent, which fdlg_is_dir rejects, so the
        // current folder is used.
        std::string parent = fs::path(ofn->lpstrFile).parent_path().string();
        if (fdlg_is_dir(parent))
            return fdlg_clean_dir(parent);
    }
    std::error_code ec;
    return fdlg_clean_dir(fs::current_path(ec));
}

// Fills the controls from the caller's structure. The patterns and the folder are settled before
// the closing fdlg_fill_lists, which reads both.
void fdlg_init(HWND dlg, FdlgRun* run)
{
    OPENFILENAME* ofn = run->ofn;
    if (ofn->lpstrTitle)
        SetWindowText(dlg, ofn->lpstrTitle);
    run->types = fdlg_types(ofn->lpstrFilter);
    // nFilterIndex counts from 1: a value of 2 picks row 1, while 0 or a number past the last type
    // falls back to row 0.
    std::size_t index = ofn->nFilterIndex > 0 ? std::size_t(ofn->nFilterIndex - 1) : 0;
    if (index >= run->types.size())
        index = 0;
    for (const FdlgType& t : run->types)
        SendDlgItemMessage(dlg, kFdlgTypeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.description.c_str()));
    SendDlgItemMessage(dlg, kFdlgTypeList, CB_SETCURSEL, WPARAM(index), 0);
    // Selecting a row by message sends no CBN_SELCHANGE, so the patterns are set here directly.
    // With no types, every file is listed.
    run->patterns = run->types.empty() ? std::vector<std::string>{"*.*"} : run->types[index].patterns;
    SendDlgItemMessage(dlg, kFdlgDriveList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("/"));
    SendDlgItemMessage(dlg, kFdlgDriveList, CB_SETCURSEL, 0, 0);
    // Only the last part of the preset path goes into the field; fdlg_start_dir deals with its
    // folder.
    if (ofn->lpstrFile && *ofn->lpstrFile)
        SetDlgItemText(dlg, kFdlgFileName, fs::path(ofn->lpstrFile).filename().string().c_str());
    // The check box is optional in a template; the built-in one has none.
    if (HWND ro = GetDlgItem(dlg, kFdlgReadOnly)) {
        if (ofn->Flags & OFN_HIDEREADONLY)
            ShowWindow(ro, SW_HIDE);
        CheckDlgButton(dlg, kFdlgReadOnly, (ofn->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
    }
    run->dir = fdlg_start_dir(ofn);
    fdlg_fill_lists(dlg, run);
}

std::string fdlg_item_text(HWND dlg, int id)
{
    char buf[1024] = {};
    GetDlgItemText(dlg, id, buf, int(sizeof buf));
    return buf;
}

// OK without a hook that took it: a folder opens, a pattern lists, a name
// is the choice.
void fdlg_ok(HWND dlg, FdlgRun* run)
{
    OPENFILENAME* ofn = run->ofn;
    std::string name = fdlg_item_text(dlg, kFdlgFileName);
    // With no name typed, OK opens the selected folder row. A negative row means no selection, and
    // then nothing happens.
    if (name.empty()) {
        int row = int(SendDlgItemMessage(dlg, kFdlgFolderList, LB_GETCURSEL, 0, 0));
        if (row >= 0 && std::size_t(row) < run->folder_rows.size())
            fdlg_go(dlg, run, run->folder_rows[std::size_t(row)]);
        return;
    }
    // Typed patterns stay in force, also across folders, until others are typed or a type is
    // chosen.
    if (fdlg_has_wildcard(name)) {
        run->patterns = fdlg_split_patterns(name);
        fdlg_fill_lists(dlg, run);
        return;
    }
    std::string path = fdlg_join(run->dir, name);
    if (fdlg_is_dir(path)) {
        // The field is emptied because the name has been used: left there, the next OK would look
        // for the same name inside the new folder.
        SetDlgItemText(dlg, kFdlgFileName, "");
        fdlg_go(dlg, run, path);
        return;
    }
    std::error_code ec;
    const char* caption = ofn->lpstrTitle ? ofn->lpstrTitle : (run->save ? "Save As" : "Open");
    // Only opening checks this, and only when the caller asked for it. The dialog stays up so that
    // the name can be corrected.
    if (!run->save && (ofn->Flags & OFN_FILEMUSTEXIST) && !fs::exists(path, ec)) {
        std::string text = path + "\nFile not found.\nPlease verify the correct filename was given.";
        MessageBox(dlg, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Keeps the caller's whole buffer of nMaxFile characters, since the chosen path is written
    // into it before the overwrite question is asked.
    std::vector<char> before(ofn->lpstrFile ? ofn->lpstrFile : nullptr,
                             ofn->lpstrFile ? ofn->lpstrFile + ofn->nMaxFile : nullptr);
    if (!detail::commdlg_fill_files(ofn, {path})) {
        EndDialog(dlg, 0);
        return;
    }
    if (run->save && !detail::commdlg_confirm_overwrite(dlg, ofn)) {
        // The overwrite was refused: the caller's text is put back and the dialog goes on, so a
        // later Cancel leaves the buffer as it came.
        std::copy(before.begin(), before.end(), ofn->lpstrFile);
        return;
    }
    int type = int(SendDlgItemMessage(dlg, kFdlgTypeList, CB_GETCURSEL, 0, 0));
    // Back to the caller's count from 1, so row 0 is reported as 1. With no types the caller's
    // value is left alone.
    if (type >= 0 && !run->types.empty())
        ofn->nFilterIndex = DWORD(type + 1);
    // A missing or hidden check box leaves the caller's OFN_READONLY as it was.
    if (HWND ro = GetDlgItem(dlg, kFdlgReadOnly); ro && IsWindowVisible(ro)) {
        if (IsDlgButtonChecked(dlg, kFdlgReadOnly) == BST_CHECKED)
            ofn->Flags |= OFN_READONLY;
        else
            ofn->Flags &= ~OFN_READONLY;
    }
    EndDialog(dlg, 1);
}

// Default handling of WM_COMMAND, reached when there is no hook or the hook returned zero.
void fdlg_command(HWND dlg, FdlgRun* run, int id, WORD code, LPARAM lp)
{
    switch (id) {
    case IDOK:
        fdlg_ok(dlg, run);
        return;
    case IDCANCEL:
        EndDialog(dlg, 0);
        return;
    case IDABORT:
        // Lets a hook end the dialog itself: a nonzero lp counts as success. The flag makes the
        // log name the folder, as no file need have been chosen.
        run->aborted = true;
        EndDialog(dlg, lp ? 1 : 0);
        return;
    case kFdlgFolderList:
        if (code == LBN_DBLCLK) {
            int row = int(SendDlgItemMessage(dlg, kFdlgFolderList, LB_GETCURSEL, 0, 0));
            if (row >= 0 && std::size_t(row) < run->folder_rows.size())
                fdlg_go(dlg, run, run->folder_rows[std::size_t(row)]);
        }
        return;
    case kFdlgFileList: {
        int row = int(SendDlgItemMessage(dlg, kFdlgFileList, LB_GETCURSEL, 0, 0));
        if (row < 0 || (code != LBN_SELCHANGE && code != LBN_DBLCLK))
            return;
        char name[1024] = {};
        // The terminator needs room too: a name of 1023 characters fits and one of 1024 is
        // ignored.
        if (SendDlgItemMessage(dlg, kFdlgFileList, LB_GETTEXTLEN, WPARAM(row), 0) >= LRESULT(sizeof name))
            return;
        SendDlgItemMessage(dlg, kFdlgFileList, LB_GETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(name));
        SetDlgItemText(dlg, kFdlgFileName, name);
        if (code == LBN_DBLCLK)  // through the hook, as the OK button
            SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
        return;
    }
    case kFdlgTypeList:
        if (code == CBN_SELCHANGE) {
            int type = int(SendDlgItemMessage(dlg, kFdlgTypeList, CB_GETCURSEL, 0, 0));
            if (type >= 0 && std::size_t(type) < run->types.size()) {
                run->patterns = run->types[std::size_t(type)].patterns;
                fdlg_fill_lists(dlg, run);
            }
        }
        return;
    case kFdlgDriveList:
        // fdlg_init puts "/" in this box, so a choice goes to the root.
        if (code == CBN_SELCHANGE)
            fdlg_go(dlg, run, "/");
        return;
    default:
        return;
    }
}

// Finds the run through the window property and offers each message to the hook before its own
// handling, except WM_INITDIALOG, where the order is reversed.
LRESULT fdlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto* run = reinterpret_cast<FdlgRun*>(lp);
        SetProp(dlg, kFdlgProp, run);
        if (!(run->ofn->Flags & OFN_ENABLETEMPLATE))  // the platform's own dialog: over its owner
            detail::center_dialog_over(dlg, detail::top_level(detail::win(dlg)->owner));
        fdlg_init(dlg, run);
        OPENFILENAME* ofn = run->ofn;
        // The hook runs after fdlg_init, so it finds the controls filled and can change them. It
        // gets the OPENFILENAME in lp, not the FdlgRun that the dialog was created with.
        if ((ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook)
            return ofn->lpfnHook(dlg, msg, wp, reinterpret_cast<LPARAM>(ofn)) ? TRUE : FALSE;
        return TRUE;
    }
    auto* run = static_cast<FdlgRun*>(GetProp(dlg, kFdlgProp));
    // Messages that arrive before WM_INITDIALOG have no run yet and reach neither the hook nor the
    // code below.
    if (!run)
        return FALSE;
    OPENFILENAME* ofn = run->ofn;
    if ((ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook && ofn->lpfnHook(dlg, msg, wp, lp))
        return TRUE;
    if (msg == WM_COMMAND) {
        fdlg_command(dlg, run, LOWORD(wp), HIWORD(wp), lp);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

namespace detail {

namespace {

// The platform's own open and save dialog, shown when a person answers it
// (the display backend): the controls of the program's file templates.
DialogTemplate fdlg_builtin_template(const char* kind, const char* title)
{
    DialogTemplate t;
    t.name = std::string("plat.") + kind;
    t.caption = title && *title ? title : (std::strcmp(kind, "save") == 0 ? "Save As" : "Open");
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = 280;
    t.cy = 170;
    // The folder list has no LBS_SORT because its rows are looked up by index in folder_rows;
    // sorting would open the wrong folder. The file list may sort, as its names are read back as
    // text.
    t.items = {
        {IDC_STATIC, "STATIC", "File &name:", 6, 6, 120, 9, SS_LEFT},
        {kFdlgFileName, "EDIT", "", 6, 16, 128, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {kFdlgFileList, "LISTBOX", "", 6, 32, 128, 100, WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT},
        {IDC_STATIC, "STATIC", "&Folders:", 142, 6, 80, 9, SS_LEFT},
        {kFdlgFolderText, "STATIC", "", 142, 16, 132, 12, SS_LEFT},
        {kFdlgFolderList, "LISTBOX", "", 142, 32, 88, 100, WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
        {IDC_STATIC, "STATIC", "Files of &type:", 6, 136, 128, 9, SS_LEFT},
        {kFdlgTypeList, "COMBOBOX", "", 6, 146, 128, 60, WS_TABSTOP | CBS_DROPDOWNLIST},
        {IDOK, "BUTTON", "OK", 236, 32, 38, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDCANCEL, "BUTTON", "Cancel", 236, 50, 38, 14, WS_TABSTOP | BS_PUSHBUTTON},
    };
    return t;
}

}  // namespace

// Runs the dialog modally and returns TRUE only when it ended with 1. Cancelling returns FALSE
// without touching commdlg_error here, while a missing template name or a dialog that could not be
// created sets it.
BOOL commdlg_file_template_dialog(OPENFILENAME* ofn, const char* kind)
{
    const bool builtin = !(ofn->Flags & OFN_ENABLETEMPLATE);
    if (!builtin && (!ofn->lpTemplateName || !*ofn->lpTemplateName)) {
        commdlg_error = CDERR_NOTEMPLATE;
        return FALSE;
    }
    FdlgRun run;
    run.ofn = ofn;
    run.save = std::strcmp(kind, "save") == 0;
    LRESULT r = -1;
    if (builtin) {
        DialogTemplate t = fdlg_builtin_template(kind, ofn->lpstrTitle);
        r = DialogBoxIndirectParam(ofn->hInstance, &t, ofn->hwndOwner, fdlg_proc, reinterpret_cast<LPARAM>(&run));
    } else {
        r = DialogBoxParam(ofn->hInstance, ofn->lpTemplateName, ofn->hwndOwner, fdlg_proc,
                           reinterpret_cast<LPARAM>(&run));
    }
    // -1 means the dialog was never shown, unlike the 0 of a cancelled one.
    if (r == -1) {
        commdlg_error = CDERR_FINDRESFAILURE;
        return FALSE;
    }
    BOOL ok = r == 1 ? TRUE : FALSE;
    // The log names the file chosen, or the folder where the hook ended it.
    std::string chosen;
    if (ok)
        chosen = run.aborted || !ofn->lpstrFile ? run.dir : std::string(ofn->lpstrFile);
    driver_log(kind, kind, ofn->lpstrTitle ? ofn->lpstrTitle : "", chosen, ok);
    return ok;
}

}  // namespace detail

}  // namespace plat
