// Macros on function keys and on the Macro menu: the sections "MacroFKeys"
// and "MacroMenus" of the settings file, the older "assign.mac" imported
// once, the entries of the Macro menu of every editor, what a function key
// runs, and the dialogs that edit both assignments.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "macro/mac_interp.h"
#include "macro/macro.h"
#include "model/model.h"

using namespace plat;

namespace {

// Three pages of twelve keys: plain, Shift and Ctrl. A key's index is page * 12 + row, so row 4 on
// the Shift page is 1 * 12 + 4 = 16, which macro_key_name calls "ShiftF5".
constexpr int kMkeyCount = 36;
// Both limits count characters without the terminating zero, so a buffer for such a value needs
// one byte more.
constexpr int kMkeyPathChars = 260;
constexpr int kMkeyTextChars = 79;
// Settings values are read into a larger buffer so that a value longer than
// its field is seen and dropped rather than cut.
constexpr int kMkeyValueBuffer = 2048;
// Room for the names of every key in a section, read in one call by mkey_load_menus.
constexpr int kMkeySectionKeys = 32767;
constexpr int kMkeyScriptFiles = 1008;

// Command ids of what macro_menus_install adds to a Macro menu: 811 to 816 for the six entries
// shown, 817 for the item that opens the full list, 818 for the separator. The removal code finds
// the items again by these ids, so they must not be used by other items of the same menu.
constexpr int kMkeyMenuSeparator = 818;
constexpr int kMkeyMenuFirst = 811;
constexpr int kMkeyMenuMore = 817;
constexpr int kMkeyMenuShown = 6;

const char* const kMkeySection = "MacroFKeys";
const char* const kMmenuSection = "MacroMenus";

// The live list is what the menus show and what macro_keys_save writes. The working list is where
// loading, importing and the dialog prepare a new one; macro_menus_install moves it over and
// leaves it empty.
MacroMenuList g_mmenu_live;
MacroMenuList g_mmenu_working;

// The modifier page ASSIGN_DLG shows first, kept for the program run.
int g_mkey_page = 0;

// A colon counts as well, so a drive-relative name such as "c:a.mac" is left without a directory
// in front.
bool mkey_has_dir(const char* path)
{
    return std::strchr(path, '/') || std::strchr(path, '\\') || std::strchr(path, ':');
}

// Trims white space at both ends in place. For "  ab " the start moves on by 2, the length falls
// from 3 to 2, and two characters are moved to the front.
void mkey_trim(char* text)
{
    char* start = text;
    // The casts to unsigned char are needed because isspace is undefined for negative values,
    // which a plain char above 127 can have.
    while (*start && std::isspace(static_cast<unsigned char>(*start)))
        ++start;
    std::size_t n = std::strlen(start);
    while (n > 0 && std::isspace(static_cast<unsigned char>(start[n - 1])))
        --n;
    // Source and target overlap when there are leading blanks, so this has to be memmove and not
    // memcpy.
    std::memmove(text, start, n);
    text[n] = '\0';
}

// The path with the directory in front when it names none; false when the
// result would not fit its field.
bool mkey_complete(const char* path, const char* dir, std::string* out)
{
    *out = path;
    // With a null or empty directory the bare name is passed on as it is. Otherwise "a.mac" with
    // "/home/u" becomes "/home/u/a.mac", and a directory that already ends in either kind of slash
    // gets no second one.
    if (!mkey_has_dir(path) && dir && *dir) {
        std::string full = dir;
        if (full.back() != '/' && full.back() != '\\')
            full.push_back('/');
        full.append(path);
        *out = full;
    }
    // The output is filled in even when the result is false, so a caller that ignores the result
    // must check the length itself, as med_proc does.
    return out->size() <= std::size_t(kMkeyPathChars);
}

const char* mkey_home()
{
    // A missing home directory becomes an empty string, which mkey_complete treats as no directory
    // at all.
    const char* home = path_home_dir();
    return home ? home : "";
}

// The macro directory of the Setup Paths dialog, else the program's.
const char* mkey_macro_dir()
{
    // Used for names typed into ASSIGN_DLG. Names read from the settings or from "assign.mac" are
    // completed with the home directory instead.
    const char* library = path_slot_get(kPathSlotMacroLibrary);
    if (library && *library)
        return library;
    const char* program = path_program_dir();
    return program ? program : "";
}

// Reads a number after "IDM_(" up to ")" without overflow; false when it is
// not a number or does not fit.
bool mkey_parse_idm(const char* value, int* id)
{
    // The value must already have passed mkey_is_idm, which proves that the five characters
    // skipped here exist.
    const char* p = value + 5;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would otherwise reject a
    // good number.
    errno = 0;
    long n = std::strtol(p, &end, 10);
    // The int limits matter where long is wider than int. The closing bracket must follow the
    // digits directly: "IDM_(640),Zoom" gives 640, while "IDM_(640" and "IDM_()" are refused.
    if (end == p || errno == ERANGE || n < INT_MIN || n > INT_MAX || *end != ')')
        return false;
    *id = int(n);
    return true;
}

bool mkey_is_idm(const char* value)
{
    // Tells a menu command from a script path in a settings value; upper and lower case are the
    // same here.
    return str_nicompare(value, "IDM_(", 5) == 0;
}

void mmenu_append(MacroMenuList* list, const char* text, const char* path)
{
    // The copies are bounded by the fields. Callers run mmenu_fits first, so that an overlong
    // entry is left out instead of being stored shortened.
    MacroMenuEntry e{};
    str_copy_n(e.text, text, sizeof e.text);
    str_copy_n(e.path, path, sizeof e.path);
    list->push_back(e);
}

bool mmenu_fits(const char* text, const char* path)
{
    // The text becomes a key name and the path its value in the settings, and both must fit the
    // dialog buffers: 79 and 260 characters are still accepted, 80 and 261 are not.
    return std::strlen(text) <= std::size_t(kMkeyTextChars) && std::strlen(path) <= std::size_t(kMkeyPathChars);
}

// ---- assign.mac -------------------------------------------------------------------

std::string mkey_assign_path()
{
    // Without a home directory the result is the bare file name, which is then looked up in the
    // current directory.
    std::string path = mkey_home();
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    path.append("assign.mac");
    return path;
}

// Reads "assign.mac": true when it held something (the caller saves it and
// then deletes it); an empty file is deleted here.
bool mkey_read_assign(AppState* state, const std::string& file)
{
    // Opened in binary, so line ends arrive unchanged; the line reader below drops a carriage
    // return itself.
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return false;
    std::string text;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        text.append(chunk, got);
    std::fclose(f);
    if (text.empty()) {
        path_delete_file(file.c_str());
        return false;
    }
    const char* home = mkey_home();
    std::size_t i = 0;
    // The three readers below share the position i and move it forward through the whole text held
    // in memory.
    auto skip_blanks = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
    };
    // Returns the next run of non-blank characters across line ends; an empty result means the end
    // of the text.
    auto word = [&] {
        skip_blanks();
        // The position stops on the blank after the word and does not consume it, which matters
        // for the "*menu" section below.
        std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        return text.substr(start, i - start);
    };
    // Returns the rest of the current line without its line end and steps past it. An empty result
    // stands for a blank line as well as for the end of the text.
    auto line = [&] {
        std::size_t start = i;
        while (i < text.size() && text[i] != '\n')
            ++i;
        std::string l = text.substr(start, i - start);
        if (i < text.size())
            ++i;
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        return l;
    };
    // Words outside a known section are skipped one at a time until a marker turns up.
    for (;;) {
        std::string w = word();
        if (w.empty())
            break;
        if (w == "*fkeys") {
            // The imported keys replace the live assignments instead of being merged into them.
            key_assign_reset();
            for (;;) {
                // The section has no end marker: it ends at the first word that is not a number.
                // The position is then put back, so that the outer loop can read that word,
                // perhaps "*menu", as the next marker.
                std::size_t mark = i;
                std::string number = word();
                char* end = nullptr;
                errno = 0;
                // Indexes count from zero: "3 drill.mac" assigns index 3, which is F4. An empty
                // word short-circuits the test below before end, still null, is looked at.
                long index = number.empty() ? -1 : std::strtol(number.c_str(), &end, 10);
                if (number.empty() || *end != '\0' || errno == ERANGE) {
                    i = mark;
                    break;
                }
                // The path is read before the index is judged, so a pair with an index out of
                // range is consumed whole and reading goes on with the next pair.
                std::string path = word();
                std::string full;
                if (index >= 0 && index < kMkeyCount && !path.empty() && mkey_complete(path.c_str(), home, &full) &&
                    path_exists(full.c_str()))
                    key_assign_set_live(int(index), 1, full.c_str(), 0, "");
            }
        } else if (w == "*menu") {
            // word() stopped in front of the line end after "*menu". Without this call the first
            // line() below would return that empty remainder and end the section at once.
            line();
            g_mmenu_working.clear();
            for (;;) {
                // Entries are pairs of lines, menu text and then path, up to a blank line or the
                // end of the text. Unlike the key paths, these paths can contain blanks.
                std::string menu_text = line();
                if (menu_text.empty())
                    break;
                std::string path = line();
                mkey_trim(path.data());
                // mkey_trim only moves the terminating zero; the string still has its old length
                // and must be cut to match, or empty() and the later uses would see the stale
                // tail.
                path.resize(std::strlen(path.c_str()));
                std::string full;
                if (!path.empty() && mkey_complete(path.c_str(), home, &full) &&
                    mmenu_fits(menu_text.c_str(), full.c_str()) && path_exists(full.c_str()))
                    mmenu_append(&g_mmenu_working, menu_text.c_str(), full.c_str());
            }
            // Makes the imported list live, which is what macro_keys_save writes afterwards. It
            // also empties the working list.
            macro_menus_install(state);
        }
    }
    return true;
}

// ---- loading -------------------------------------------------------------------------

void mkey_load_keys()
{
    // Every key starts unassigned, so one with no value, or with a value rejected below, stays
    // that way.
    key_assign_reset();
    const char* home = mkey_home();
    for (int k = 0; k < kMkeyCount; ++k) {
        char value[kMkeyValueBuffer] = "";
        ini_read(kMkeySection, macro_key_name(k), "", value, sizeof value);
        mkey_trim(value);
        if (!*value)
            continue;
        // Any value not starting with "IDM_(" is taken as a script path. A script that does not
        // exist now leaves its key unassigned.
        if (!mkey_is_idm(value)) {
            std::string full;
            if (mkey_complete(value, home, &full) && path_exists(full.c_str()))
                key_assign_set_live(k, 1, full.c_str(), 0, "");
            continue;
        }
        int id = 0;
        if (!mkey_parse_idm(value, &id))
            continue;
        // The number has been accepted up to its bracket, so the first comma comes after it. The
        // text runs from there to the next comma or the end: "IDM_(640),Zoom,x" gives "Zoom". No
        // comma means an empty text.
        const char* comma = std::strchr(value, ',');
        std::string text = comma ? std::string(comma + 1) : std::string();
        std::size_t next = text.find(',');
        if (next != std::string::npos)
            text.resize(next);
        // An overlong text drops the whole assignment, command included.
        if (text.size() > std::size_t(kMkeyTextChars))
            continue;
        // Kind 0 is a menu command and kind 1 a script; the path stays empty for a command.
        key_assign_set_live(k, 0, "", id, text.c_str());
    }
}

// Fills the working list only and returns its length. The menus change when the caller passes the
// list on to macro_menus_install.
int mkey_load_menus()
{
    g_mmenu_working.clear();
    std::vector<char> keys(kMkeySectionKeys, '\0');
    // A null key asks for all key names of the section, each ended by a zero, with an empty name
    // after the last. The buffer starts as zeros, so an empty section ends the loop at once.
    ini_read(kMmenuSection, nullptr, "", keys.data(), kMkeySectionKeys);
    const char* home = mkey_home();
    for (const char* key = keys.data(); *key; key += std::strlen(key) + 1) {
        char value[kMkeyValueBuffer] = "";
        // The key name is the menu text and its value the script path.
        ini_read(kMmenuSection, key, "", value, sizeof value);
        if (!*value)
            continue;
        std::string full;
        if (mkey_complete(value, home, &full) && mmenu_fits(key, full.c_str()) && path_exists(full.c_str()))
            mmenu_append(&g_mmenu_working, key, full.c_str());
    }
    return int(g_mmenu_working.size());
}

// ---- the Macro menus -------------------------------------------------------------------

// The popup whose own items include Record (800), searched depth first.
HMENU mmenu_holding_record(HMENU menu)
{
    // Each popup is checked for a direct Record item before its own submenus are searched, so the
    // result is the popup that holds Record itself and not one further out. A failed count of -1
    // runs the loop zero times.
    for (int pos = 0, n = GetMenuItemCount(menu); pos < n; ++pos) {
        HMENU sub = GetSubMenu(menu, pos);
        if (!sub)
            continue;
        for (int i = 0, m = GetMenuItemCount(sub); i < m; ++i)
            if (!GetSubMenu(sub, i) && GetMenuItemID(sub, i) == 800)
                return sub;
        if (HMENU deeper = mmenu_holding_record(sub))
            return deeper;
    }
    return nullptr;
}

// The separator before the macro entries, found by its id.
void mmenu_remove_separator(HMENU menu)
{
    // Searches from the bottom, where the macro entries are appended, and deletes at most one
    // item. Deleting by position is safe for the loop because it returns right away.
    for (int pos = GetMenuItemCount(menu) - 1; pos >= 0; --pos) {
        if (!GetSubMenu(menu, pos) && GetMenuItemID(menu, pos) == UINT(kMkeyMenuSeparator)) {
            DeleteMenu(menu, UINT(pos), MF_BYPOSITION);
            return;
        }
    }
}

HMENU mmenu_macro_submenu(AppState* state, int editor)
{
    HMENU bar = ui_menu_of_editor(state, editor);
    if (!bar)
        return nullptr;
    // The popup is accepted only if Record, id 800, can be found in it; GetMenuState returns -1
    // for an unknown id. A null result tells macro_menus_install to pass over this editor.
    HMENU sub = ui_menu_macro_popup(state, editor);
    if (sub && GetMenuState(sub, 800, MF_BYCOMMAND) != UINT(-1))
        return sub;
    // A menu bar laid out differently: the popup holding Record.
    return mmenu_holding_record(bar);
}

// ---- the menu-pick list -------------------------------------------------------------------

struct MpickEntry {
    // The command id to post and its full menu path as text; BROWSEMENUDLG shows the texts in the
    // order of this list.
    int id;
    char text[kMkeyTextChars + 1];
};
std::vector<MpickEntry> g_mpick;
// Marks the list as built, even when it came out empty, until mpick_free is called.
bool g_mpick_built = false;

std::string mpick_delimiter()
{
    char value[kMkeyTextChars + 1] = "";
    // Letters and digits in the setting stand for blanks, so the default "S|S" becomes " | ".
    ini_read("Preferences", "MacroFKeyMenuDelimiter", "S|S", value, sizeof value);
    for (char* p = value; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        // Tabs and ampersands must not survive: mpick_walk ends the text at a tab and removes
        // ampersands.
        if (std::isalnum(c) || std::iscntrl(c) || std::isspace(c) || c == '&')
            *p = ' ';
    }
    return value;
}

bool mpick_excluded(int id)
{
    // These ids are not offered for a key. 811 to 816 are the macro entries themselves, whose
    // meaning changes with the list in macro_menus_install.
    return (id >= 910 && id <= 915) || (id >= 811 && id <= 816) || (id >= 825 && id <= 829) ||
           (id >= 1300 && id <= 1349);
}

// Depth-first walk that adds one entry per command. The prefix carries the titles of the menus
// above, so "&File" with "&Open\tCtrl+O" inside is listed as "File | Open".
void mpick_walk(HMENU menu, const std::string& prefix, const std::string& delimiter)
{
    for (int pos = 0, n = GetMenuItemCount(menu); pos < n; ++pos) {
        char item[kMkeyTextChars + 1] = "";
        GetMenuString(menu, UINT(pos), item, sizeof item, MF_BYPOSITION);
        HMENU sub = GetSubMenu(menu, pos);
        if (sub) {
            mpick_walk(sub, prefix + item + delimiter, delimiter);
            continue;
        }
        int id = int(GetMenuItemID(menu, pos));
        // An id of zero or below is no command that could be posted, as with a plain separator.
        if (id <= 0 || mpick_excluded(id))
            continue;
        std::string text = prefix + item;
        std::string clean;
        for (char c : text) {
            if (c == '\t')
                break;
            // Mnemonic marks are removed here from the whole path at once, since the prefix still
            // carries those of the menu titles.
            if (c != '&')
                clean.push_back(c);
        }
        MpickEntry e{};
        e.id = id;
        str_copy_n(e.text, clean.c_str(), sizeof e.text);
        g_mpick.push_back(e);
    }
}

void mpick_build(AppState* state)
{
    // The list is kept while ASSIGN_DLG is open, so picking for several keys walks the menus once.
    if (g_mpick_built)
        return;
    g_mpick_built = true;
    g_mpick.clear();
    // Only the CAM menu bar is read, which matches mac_fkey_run: it posts these commands only
    // while that editor is current.
    HMENU cam = ui_menu_of_editor(state, kEditorCam);
    if (cam)
        mpick_walk(cam, "", mpick_delimiter());
}

void mpick_free()
{
    g_mpick.clear();
    g_mpick_built = false;
}

// Carries the choice both ways: akey_fkey_button sets the row to highlight, and mpick_proc stores
// the row picked. -1 means none.
int g_mpick_selected = -1;

LRESULT mpick_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        ui_window_center(dlg);
        // The list box row is used later as an index into g_mpick, so the control must keep the
        // order in which rows are added.
        for (const MpickEntry& e : g_mpick)
            SendDlgItemMessage(dlg, 8001, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.text));
        if (g_mpick_selected >= 0)
            SendDlgItemMessage(dlg, 8001, LB_SETCURSEL, WPARAM(g_mpick_selected), 0);
        return 1;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        const int code = HIWORD(wp);
        if (id == IDOK || (id == 8001 && code == LBN_DBLCLK)) {
            LRESULT sel = SendDlgItemMessage(dlg, 8001, LB_GETCURSEL, 0, 0);
            // With no row selected the dialog stays open.
            if (sel == LB_ERR)
                return 1;
            g_mpick_selected = int(sel);
            EndDialog(dlg, IDOK);
            return 1;
        }
        if (id == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// ---- ASSIGN_DLG ------------------------------------------------------------------------------

constexpr int kAkeyCombo = 200;
constexpr int kAkeyFirstFKey = 300;
constexpr int kAkeyFirstEdit = 400;
constexpr int kAkeyFirstKind = 420;
constexpr int kAkeyFirstDel = 440;
constexpr int kAkeyOk = 1998;
constexpr int kAkeyCancel = 1999;

// The dialog procedure is given no AppState, so macro_keys_dialog leaves it here before opening
// the dialog.
AppState* g_akey_app = nullptr;

void akey_show_row(HWND dlg, int key)
{
    const int index = g_mkey_page * 12 + key;
    // These defaults are what a key without an assignment shows: "Script" and an empty field.
    int kind = 1, command = 0;
    char path[kMkeyPathChars + kPathSize + 2] = "";
    char text[kMkeyTextChars + 1] = "";
    key_assign_get_working(index, &kind, &command, path, sizeof path, text, sizeof text);
    SetDlgItemText(dlg, kAkeyFirstKind + key, kind == 1 ? "Script" : "Menu");
    SetDlgItemText(dlg, kAkeyFirstEdit + key, kind == 1 ? path : text);
}

void akey_show_page(HWND dlg)
{
    for (int key = 0; key < 12; ++key)
        akey_show_row(dlg, key);
    const bool plain = g_mkey_page == 0;
    // Rows 0 and 9 are F1 and F10. On the plain page their key, kind and edit controls are
    // disabled; the Shift and Ctrl pages enable them again.
    for (int key : {0, 9}) {
        EnableWindow(GetDlgItem(dlg, kAkeyFirstFKey + key), !plain);
        EnableWindow(GetDlgItem(dlg, kAkeyFirstKind + key), !plain);
        EnableWindow(GetDlgItem(dlg, kAkeyFirstEdit + key), !plain);
    }
}

// The working record of a key: kind, command, stored path and text.
struct AkeyRecord {
    // The defaults describe an unassigned key: an empty script. The present flag tells that apart
    // from a stored record with the same values.
    int kind = 1;
    int command = 0;
    std::string path;
    std::string text;
    bool present = false;
};

AkeyRecord akey_record(int index)
{
    AkeyRecord r;
    // There is no early exit, so the last matching record wins, as in macro_keys_save. Only
    // records with group and subgroup 0 count.
    for (KeyAssignment* a = key_assign_working()->first; a; a = a->next) {
        if (a->group == 0 && a->subgroup == 0 && a->key == index) {
            r.kind = a->kind;
            r.command = a->command;
            r.path = a->script;
            r.text = a->description;
            r.present = true;
        }
    }
    return r;
}

void akey_fkey_button(HWND dlg, int key)
{
    const int index = g_mkey_page * 12 + key;
    // The record is copied first so that the half not being changed can be handed back: choosing a
    // script keeps the command and text, choosing a command keeps the path.
    AkeyRecord r = akey_record(index);
    if (r.kind == 1) {
        const char* chosen = ui_file_dialog(g_akey_app, kMkeyScriptFiles, 0);
        if (chosen && *chosen && std::strlen(chosen) <= std::size_t(kMkeyPathChars))
            key_assign_set_working(index, 1, chosen, r.command, r.text.c_str());
    } else {
        mpick_build(g_akey_app);
        g_mpick_selected = -1;
        // Highlights the item the key runs now. If an id occurs more than once in the menus, the
        // last one is taken.
        for (std::size_t i = 0; i < g_mpick.size(); ++i)
            if (g_mpick[i].id == r.command)
                g_mpick_selected = int(i);
        HWND owner = dlg;
        if (ui_dialog_modal_param(nullptr, "BROWSEMENUDLG", owner, mpick_proc, 0) == IDOK && g_mpick_selected >= 0 &&
            std::size_t(g_mpick_selected) < g_mpick.size()) {
            const MpickEntry& e = g_mpick[std::size_t(g_mpick_selected)];
            key_assign_set_working(index, 0, r.path.c_str(), e.id, e.text);
        }
    }
    // Drawn again even after a cancel, so the row shows what the working record holds.
    akey_show_row(dlg, key);
}

void akey_kind_button(HWND dlg, int key)
{
    const int index = g_mkey_page * 12 + key;
    AkeyRecord r = akey_record(index);
    // Flips the kind and hands both halves back, so switching from Script to Menu and back again
    // brings the same path into view.
    key_assign_set_working(index, r.kind == 1 ? 0 : 1, r.path.c_str(), r.command, r.text.c_str());
    akey_show_row(dlg, key);
}

void akey_edit_left(HWND dlg, int key)
{
    // Runs when the field loses focus. What was typed matters only for a script; for a menu
    // command a non-empty text is discarded when the row is redrawn from the record.
    const int index = g_mkey_page * 12 + key;
    AkeyRecord r = akey_record(index);
    char typed[kMkeyValueBuffer] = "";
    GetDlgItemText(dlg, kAkeyFirstEdit + key, typed, sizeof typed);
    mkey_trim(typed);
    if (!*typed) {
        // Clearing the field turns the key into an empty script. The exception is a key just
        // switched to Menu with no command chosen yet: its field is empty anyway, and merely
        // leaving it must not switch the key back.
        if (!(r.present && r.kind != 1 && r.command == 0 && r.text.empty()))
            key_assign_set_working(index, 1, "", 0, "");
    } else if (r.kind == 1) {
        std::string full;
        // A path that is too long or does not exist changes nothing, and the redraw below puts the
        // old path back.
        if (mkey_complete(typed, mkey_macro_dir(), &full) && path_exists(full.c_str()))
            key_assign_set_working(index, 1, full.c_str(), r.command, r.text.c_str());
    }
    akey_show_row(dlg, key);
}

LRESULT akey_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        // Edits go to the working table, so it must be loaded before the first page is drawn from
        // it.
        key_assign_load_working();
        // The order of these names is the page number: combo row 2 is Ctrl and covers the indexes
        // 24 to 35.
        for (const char* page : {"FnKey", "Shift+FnKey", "Ctrl+FnKey"})
            SendDlgItemMessage(dlg, kAkeyCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(page));
        SendDlgItemMessage(dlg, kAkeyCombo, CB_SETCURSEL, WPARAM(g_mkey_page), 0);
        akey_show_page(dlg);
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        const int code = HIWORD(wp);
        if (id == kAkeyCombo) {
            if (code == CBN_SELCHANGE) {
                LRESULT sel = SendDlgItemMessage(dlg, kAkeyCombo, CB_GETCURSEL, 0, 0);
                if (sel >= 0 && sel <= 2) {
                    g_mkey_page = int(sel);
                    akey_show_page(dlg);
                }
            }
            return 1;
        }
        if (id >= kAkeyFirstFKey && id < kAkeyFirstFKey + 12) {
            akey_fkey_button(dlg, id - kAkeyFirstFKey);
            return 1;
        }
        if (id >= kAkeyFirstKind && id < kAkeyFirstKind + 12) {
            akey_kind_button(dlg, id - kAkeyFirstKind);
            return 1;
        }
        if (id >= kAkeyFirstEdit && id < kAkeyFirstEdit + 12) {
            if (code == EN_KILLFOCUS)
                akey_edit_left(dlg, id - kAkeyFirstEdit);
            return 1;
        }
        if (id >= kAkeyFirstDel && id < kAkeyFirstDel + 12) {
            // Works on the key of the page now shown: Delete in row 2 on the Ctrl page removes
            // index 2 * 12 + 2 = 26, "CtrlF3".
            key_assign_remove_working(g_mkey_page * 12 + id - kAkeyFirstDel);
            akey_show_row(dlg, id - kAkeyFirstDel);
            return 1;
        }
        switch (id) {
        // Enter in a dialog arrives as IDOK. Here it moves on to the next control; closing with OK
        // has its own id, 1998.
        case IDOK:
            ui_dlg_next_ctl(dlg);
            return 1;
        case kAkeyOk:
            // The commit has to come first, because macro_keys_save writes the live table and not
            // the working one.
            key_assign_commit();
            macro_keys_save();
            mpick_free();
            EndDialog(dlg, IDOK);
            return 1;
        case kAkeyCancel:
        case IDCANCEL:
            // Without a commit the live assignments stay as they were. The pick list is freed on
            // both ways out, so the next dialog reads the menus afresh.
            mpick_free();
            EndDialog(dlg, IDCANCEL);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

// ---- MENU_ITEM_DLG and its add and edit dialogs ---------------------------------------------------

constexpr int kMitemList = 500;
constexpr int kMitemAdd = 501;
constexpr int kMitemDelete = 502;
constexpr int kMitemEdit = 503;
constexpr int kMitemPath = 504;
constexpr int kMedText = 600;
constexpr int kMedBrowse = 601;
constexpr int kMedPath = 602;

// Set by macro_menus_dialog before the dialog opens, and used by both mitem_proc and med_proc.
AppState* g_mitem_app = nullptr;

// What the add or edit dialog starts with and returns.
struct MedData {
    bool adding;
    char text[kMkeyTextChars + 1];
    char path[kMkeyPathChars + 1];
};
// mitem_proc fills it before opening the dialog. med_proc changes it only on a successful OK, so
// after a cancel it still holds the starting values.
MedData g_med{};

void med_name_into_text(HWND dlg, const char* path)
{
    char text[kMkeyValueBuffer] = "";
    GetDlgItemText(dlg, kMedText, text, sizeof text);
    // A text the user has already entered is never replaced by the file name.
    if (*text)
        return;
    char name[kPathSize] = "";
    path_name_ext(path, name);
    SetDlgItemText(dlg, kMedText, name);
}

LRESULT med_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        SendDlgItemMessage(dlg, kMedText, EM_LIMITTEXT, kMkeyTextChars, 0);
        SendDlgItemMessage(dlg, kMedPath, EM_LIMITTEXT, kMkeyPathChars, 0);
        SetDlgItemText(dlg, kMedText, g_med.text);
        SetDlgItemText(dlg, kMedPath, g_med.path);
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        const int code = HIWORD(wp);
        if (id == kMedBrowse) {
            const char* chosen = ui_file_dialog(g_mitem_app, kMkeyScriptFiles, 0);
            if (chosen && *chosen && std::strlen(chosen) <= std::size_t(kMkeyPathChars)) {
                std::string path = chosen;
                SetDlgItemText(dlg, kMedPath, path.c_str());
                med_name_into_text(dlg, path.c_str());
                // The whole text is selected, so typing replaces the suggested name at once.
                SetFocus(GetDlgItem(dlg, kMedText));
                SendDlgItemMessage(dlg, kMedText, EM_SETSEL, 0, -1);
            }
            return 1;
        }
        // A path typed by hand suggests a name in the same way as a browsed one.
        if (id == kMedPath && code == EN_KILLFOCUS) {
            char path[kMkeyValueBuffer] = "";
            GetDlgItemText(dlg, kMedPath, path, sizeof path);
            if (*path)
                med_name_into_text(dlg, path);
            return 1;
        }
        if (id == 1998) {
            char path[kMkeyValueBuffer] = "";
            char text[kMkeyValueBuffer] = "";
            GetDlgItemText(dlg, kMedPath, path, sizeof path);
            GetDlgItemText(dlg, kMedText, text, sizeof text);
            std::string full = path;
            // Only a new entry without a directory gets the current one in front; when editing, a
            // bare name is checked and stored as typed.
            if (g_med.adding && !mkey_has_dir(path)) {
                char cwd[kPathSize] = "";
                path_current_dir(cwd);
                mkey_complete(path, cwd, &full);
            }
            // A missing or overlong path is shown in a message and the dialog closes as if
            // cancelled, leaving g_med unchanged. The length test also covers the ignored result
            // of mkey_complete above.
            if (!path_exists(full.c_str()) || full.size() > std::size_t(kMkeyPathChars)) {
                HWND owner = g_mitem_app && g_mitem_app->window ? g_mitem_app->window->main : app_main_window();
                const char* title = msg_status_text(13);
                ui_message_box_style(owner, full.c_str(), title ? title : "", MB_OK);
                EndDialog(dlg, IDCANCEL);
                return 1;
            }
            // An entry without a text takes its file name, since the text is both the menu label
            // and the key in the settings.
            if (!*text) {
                char name[kPathSize] = "";
                path_name_ext(full.c_str(), name);
                str_copy_n(text, name, sizeof text);
            }
            str_copy_n(g_med.path, full.c_str(), sizeof g_med.path);
            str_copy_n(g_med.text, text, sizeof g_med.text);
            EndDialog(dlg, IDOK);
            return 1;
        }
        if (id == 1999 || id == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

void mitem_show_path(HWND dlg)
{
    // LB_ERR is negative, so with no selection the path field is cleared.
    LRESULT sel = SendDlgItemMessage(dlg, kMitemList, LB_GETCURSEL, 0, 0);
    const char* path = sel >= 0 && std::size_t(sel) < g_mmenu_working.size() ? g_mmenu_working[std::size_t(sel)].path
                                                                            : "";
    SetDlgItemText(dlg, kMitemPath, path);
}

LRESULT mitem_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        // Editing happens on a copy. List box rows and working entries must stay in step from here
        // on, because the row is the index: each add, edit and delete below changes both.
        g_mmenu_working = g_mmenu_live;
        for (const MacroMenuEntry& e : g_mmenu_working)
            SendDlgItemMessage(dlg, kMitemList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.text));
        SendDlgItemMessage(dlg, kMitemList, LB_SETCURSEL, 0, 0);
        mitem_show_path(dlg);
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        const int code = HIWORD(wp);
        LRESULT sel = SendDlgItemMessage(dlg, kMitemList, LB_GETCURSEL, 0, 0);
        switch (id) {
        case kMitemList:
            if (code == LBN_SELCHANGE)
                mitem_show_path(dlg);
            return 1;
        case kMitemAdd: {
            g_med = MedData{};
            g_med.adding = true;
            if (ui_dialog_modal_param(nullptr, "ADD_MENU_ITEM_DLG", dlg, med_proc, 0) == IDOK && g_med.text[0]) {
                // A new entry goes in front of the selected one. With nothing selected, as in an
                // empty list, it goes to the front.
                std::size_t at = sel >= 0 && std::size_t(sel) <= g_mmenu_working.size() ? std::size_t(sel) : 0;
                MacroMenuEntry e{};
                str_copy_n(e.text, g_med.text, sizeof e.text);
                str_copy_n(e.path, g_med.path, sizeof e.path);
                g_mmenu_working.insert(g_mmenu_working.begin() + std::ptrdiff_t(at), e);
                SendDlgItemMessage(dlg, kMitemList, LB_INSERTSTRING, at, reinterpret_cast<LPARAM>(e.text));
                SendDlgItemMessage(dlg, kMitemList, LB_SETCURSEL, at, 0);
                mitem_show_path(dlg);
            }
            return 1;
        }
        case kMitemDelete:
            if (sel >= 0 && std::size_t(sel) < g_mmenu_working.size()) {
                g_mmenu_working.erase(g_mmenu_working.begin() + sel);
                SendDlgItemMessage(dlg, kMitemList, LB_DELETESTRING, WPARAM(sel), 0);
                // The selection stays on the same row, which now holds the following entry. After
                // deleting the last of three, row 2, it moves to row 1; after deleting a lone
                // entry it becomes -1, which clears it.
                LRESULT next = std::size_t(sel) < g_mmenu_working.size() ? sel : sel - 1;
                SendDlgItemMessage(dlg, kMitemList, LB_SETCURSEL, WPARAM(next), 0);
                mitem_show_path(dlg);
            }
            return 1;
        case kMitemEdit:
            if (sel >= 0 && std::size_t(sel) < g_mmenu_working.size()) {
                // The reference stays valid while the inner dialog runs, because med_proc touches
                // g_med and not this list.
                MacroMenuEntry& e = g_mmenu_working[std::size_t(sel)];
                g_med = MedData{};
                str_copy_n(g_med.text, e.text, sizeof g_med.text);
                str_copy_n(g_med.path, e.path, sizeof g_med.path);
                if (ui_dialog_modal_param(nullptr, "EDIT_MENU_ITEM_DLG", dlg, med_proc, 0) == IDOK) {
                    str_copy_n(e.text, g_med.text, sizeof e.text);
                    str_copy_n(e.path, g_med.path, sizeof e.path);
                    // A list box has no call to change a row's text, so the row is deleted and
                    // inserted again, and the lost selection is set back.
                    SendDlgItemMessage(dlg, kMitemList, LB_DELETESTRING, WPARAM(sel), 0);
                    SendDlgItemMessage(dlg, kMitemList, LB_INSERTSTRING, WPARAM(sel),
                                       reinterpret_cast<LPARAM>(e.text));
                    SendDlgItemMessage(dlg, kMitemList, LB_SETCURSEL, WPARAM(sel), 0);
                    mitem_show_path(dlg);
                }
            }
            return 1;
        case 1998:
            // Installing first makes the working list live, and the save then writes the live
            // list. In the other order the old entries would be saved.
            macro_menus_install(g_mitem_app);
            macro_keys_save();
            EndDialog(dlg, IDOK);
            return 1;
        case 1999:
        case IDCANCEL:
            g_mmenu_working.clear();
            EndDialog(dlg, IDCANCEL);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

// ---- MACROLIST_DLG --------------------------------------------------------------------------

int g_mlist_chosen = -1;

LRESULT mlist_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        for (const MacroMenuEntry& e : g_mmenu_live)
            SendDlgItemMessage(dlg, 1997, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.text));
        SendDlgItemMessage(dlg, 1997, LB_SETCURSEL, 0, 0);
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (id == 1998 || (id == 1997 && HIWORD(wp) == LBN_DBLCLK)) {
            LRESULT sel = SendDlgItemMessage(dlg, 1997, LB_GETCURSEL, 0, 0);
            // The dialog can end with OK and nothing selected, so cmd_macro_menu_entry tests for
            // -1 as well as for IDOK.
            g_mlist_chosen = sel >= 0 ? int(sel) : -1;
            EndDialog(dlg, IDOK);
            return 1;
        }
        if (id == 1999 || id == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace

const char* macro_key_name(int index)
{
    // The order follows the key index, and the names are the key names in the settings file, so
    // changing one would orphan assignments already saved under it.
    static const char* const kMkeyNames[kMkeyCount] = {
        "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
        "ShiftF1", "ShiftF2", "ShiftF3", "ShiftF4", "ShiftF5", "ShiftF6",
        "ShiftF7", "ShiftF8", "ShiftF9", "ShiftF10", "ShiftF11", "ShiftF12",
        "CtrlF1", "CtrlF2", "CtrlF3", "CtrlF4", "CtrlF5", "CtrlF6",
        "CtrlF7", "CtrlF8", "CtrlF9", "CtrlF10", "CtrlF11", "CtrlF12",
    };
    // An index outside 0 to 35 gives an empty string, never null.
    return index >= 0 && index < kMkeyCount ? kMkeyNames[index] : "";
}

const MacroMenuList& macro_menu_live()
{
    // The reference is to the list itself, which macro_menus_install overwrites; an entry taken
    // from it must not be kept across that call.
    return g_mmenu_live;
}

MacroMenuList& macro_menu_working()
{
    return g_mmenu_working;
}

int macro_keys_save()
{
    // Both sections are cleared first, so assignments and menu entries that no longer exist do not
    // linger.
    bool ok = ini_write(kMkeySection, nullptr, nullptr) != 0;
    // The write stands before "&& ok" here and below, so a failure earlier on does not skip the
    // remaining writes; it only turns the result to 0.
    ok = ini_write(kMmenuSection, nullptr, nullptr) != 0 && ok;
    for (int k = 0; k < kMkeyCount; ++k) {
        KeyAssignment* r = nullptr;
        for (KeyAssignment* a = key_assign_live()->first; a; a = a->next)
            if (a->group == 0 && a->subgroup == 0 && a->key == k)
                r = a;
        if (!r)
            continue;
        if (r->kind == 1) {
            // A menu assignment whose command is still 0 is not written, so it is gone after the
            // next load.
            ok = ini_write(kMkeySection, macro_key_name(k), r->script) != 0 && ok;
        } else if (r->command != 0) {
            char value[32 + kMkeyTextChars + 1];
            // This is the form mkey_load_keys reads back, for example "IDM_(640),Zoom". The
            // longest number makes the part before the text 18 characters, so with a text of 79
            // and the zero it takes 98 of the 112 bytes.
            str_format(value, sizeof value, "IDM_(%d),%s", int(r->command), r->description);
            ok = ini_write(kMkeySection, macro_key_name(k), value) != 0 && ok;
        }
    }
    for (const MacroMenuEntry& e : g_mmenu_live)
        ok = ini_write(kMmenuSection, e.text, e.path) != 0 && ok;
    return ok ? 1 : 0;
}

int macro_keys_load(AppState* state)
{
    const std::string assign = mkey_assign_path();
    // When the import held something, the settings are not read: the import has already filled the
    // live keys and menus. If saving fails the file stays, and the next load imports it again.
    if (mkey_read_assign(state, assign)) {
        // The old file goes only once its assignments are in the settings.
        if (macro_keys_save())
            path_delete_file(assign.c_str());
        return 1;
    }
    mkey_load_keys();
    // With no stored entries there is nothing to install and the menus are left alone.
    if (mkey_load_menus() > 0)
        macro_menus_install(state);
    return 1;
}

void macro_menus_install(AppState* state)
{
    // Taken before the live list is replaced, because the removal below must match what the last
    // call added: with eight old entries, the separator, 811 to 816 and 817.
    const std::size_t old_count = g_mmenu_live.size();
    for (int editor = 0; editor < kEditorCount; ++editor) {
        HMENU sub = state ? mmenu_macro_submenu(state, editor) : nullptr;
        if (!sub)
            continue;
        // A separator was added only for a non-empty list, so there is one to remove only then.
        if (old_count > 0)
            mmenu_remove_separator(sub);
        for (std::size_t i = 0; i < old_count && i < std::size_t(kMkeyMenuShown); ++i)
            DeleteMenu(sub, UINT(kMkeyMenuFirst + int(i)), MF_BYCOMMAND);
        if (old_count > std::size_t(kMkeyMenuShown))
            DeleteMenu(sub, kMkeyMenuMore, MF_BYCOMMAND);
    }
    // The switch lies between the two passes, and it happens without an AppState too; in that case
    // just the menus are not touched. The caller's working list is empty afterwards.
    g_mmenu_live = g_mmenu_working;
    g_mmenu_working.clear();
    for (int editor = 0; editor < kEditorCount; ++editor) {
        HMENU sub = state ? mmenu_macro_submenu(state, editor) : nullptr;
        if (!sub || g_mmenu_live.empty())
            continue;
        AppendMenu(sub, MF_SEPARATOR, kMkeyMenuSeparator, nullptr);
        for (std::size_t i = 0; i < g_mmenu_live.size() && i < std::size_t(kMkeyMenuShown); ++i) {
            char item[16 + kMkeyTextChars + 1];
            // The digit is the mnemonic, so the first entry reads "&1: " followed by its text. Six
            // entries at most keep it to one digit.
            str_format(item, sizeof item, "&%d: %s", int(i) + 1, g_mmenu_live[i].text);
            AppendMenu(sub, MF_STRING, UINT_PTR(kMkeyMenuFirst + int(i)), item);
        }
        // From the seventh entry on, this item opens MACROLIST_DLG, which lists all entries,
        // including the six shown above.
        if (g_mmenu_live.size() > std::size_t(kMkeyMenuShown))
            AppendMenu(sub, MF_STRING, kMkeyMenuMore, "More Macros...");
    }
}

void macro_keys_release()
{
    // Empties the lists without touching any menu, and sets ASSIGN_DLG back to its first page.
    g_mmenu_live.clear();
    g_mmenu_working.clear();
    mpick_free();
    g_mkey_page = 0;
}

int mac_fkey_run(AppState* state)
{
    // Function keys run nothing while a macro is being recorded.
    if (!state || !state->command || mac_is_recording())
        return 0;
    CommandState* c = state->command;
    int kind = 1, command = 0;
    char path[kMkeyPathChars + kPathSize + 2] = "";
    char text[kMkeyTextChars + 1] = "";
    // An unassigned key ends here with 0 and no message.
    if (!key_assign_get_live(c->last_fkey_macro, &kind, &command, path, sizeof path, text, sizeof text))
        return 0;
    HWND main = state->window ? state->window->main : app_main_window();
    if (kind == 1) {
        // The script existed when it was assigned or loaded but may have been removed since, so it
        // is checked again on each press.
        if (!path_exists(path)) {
            const char* title = msg_status_text(13);
            ui_message_box_style(main, path, title ? title : "", MB_OK);
            return 0;
        }
        // In relative mode the run request carries the point p1x, p1y; otherwise the flag and both
        // coordinates are 0.
        if (c->relative_macro)
            return mac_request_run(state, path, 1, c->p1x, c->p1y);
        return mac_request_run(state, path, 0, 0, 0);
    }
    if (state->current_editor == kEditorCam) {
        // Posted and not sent, so the command runs from the message loop after this function has
        // returned. The result 1 means posted, not finished.
        PostMessage(main, WM_COMMAND, WPARAM(command), 0);
        return 1;
    }
    const char* title = msg_status_text(3);
    ui_message_box_style(main, "Function keys mapped to menus are only available in the CAM editor",
                         title ? title : "", MB_OK);
    return 0;
}

int macro_keys_dialog(AppState* state)
{
    // Must be set before the dialog opens, since the file and menu pickers read it. The result is
    // IDOK or IDCANCEL when the dialog closes normally.
    g_akey_app = state;
    HWND owner = state && state->window ? state->window->main : app_main_window();
    return int(ui_dialog_modal_param(nullptr, "ASSIGN_DLG", owner, akey_proc, 0));
}

int macro_menus_dialog(AppState* state)
{
    g_mitem_app = state;
    HWND owner = state && state->window ? state->window->main : app_main_window();
    return int(ui_dialog_modal_param(nullptr, "MENU_ITEM_DLG", owner, mitem_proc, 0));
}

int cmd_macro_assign_function_keys(AppState* app, AppState*)
{
    // The dialog's result is not used: the command is marked done after a cancel just as after OK.
    macro_keys_dialog(app);
    if (app && app->command)
        app->command->done = 1;
    return 1;
}

int cmd_macro_assign_menu_items(AppState* app, AppState*)
{
    macro_menus_dialog(app);
    if (app && app->command)
        app->command->done = 1;
    return 1;
}

int cmd_macro_menu_entry(AppState* app, int id)
{
    int posted = 0;
    // The id gives the position: 812 is 812 - 811 = 1, the second entry. The position is still
    // checked against the list, which may hold fewer than six.
    if (id >= kMkeyMenuFirst && id < kMkeyMenuFirst + kMkeyMenuShown) {
        std::size_t at = std::size_t(id - kMkeyMenuFirst);
        if (at < g_mmenu_live.size()) {
            // The path is copied, so the request does not depend on an entry of the live list,
            // which macro_menus_install can replace.
            std::string path = g_mmenu_live[at].path;
            posted = mac_request_run(app, path.c_str(), 0, 0, 0);
        }
    } else if (id == kMkeyMenuMore) {
        // Reset so that a choice left from an earlier use cannot be taken for a new one.
        g_mlist_chosen = -1;
        HWND owner = app && app->window ? app->window->main : app_main_window();
        if (ui_dialog_modal_param(nullptr, "MACROLIST_DLG", owner, mlist_proc, 0) == IDOK && g_mlist_chosen >= 0 &&
            std::size_t(g_mlist_chosen) < g_mmenu_live.size()) {
            std::string path = g_mmenu_live[std::size_t(g_mlist_chosen)].path;
            posted = mac_request_run(app, path.c_str(), 0, 0, 0);
        }
    }
    // The command is marked done whether or not a macro was requested; the return value tells
    // which, and is 0 when the list was cancelled.
    if (app && app->command)
        app->command->done = 1;
    return posted;
}
