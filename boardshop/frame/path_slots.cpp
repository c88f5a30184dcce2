// Nine numbered path slots (1001..1009) that tell the file dialogs where to
// start for each family of files: a configured path, kept in the settings
// file's "Preferences" section, and a remembered directory that follows the
// user's last choice. Slot 1008 lives only in the settings file. Also the
// Setup Paths dialog (PATH_DLG, command 163).
#include "frame/frame.h"
#include "frame/plat_all.h"

using namespace plat;

namespace {

constexpr int kSlotFirst = 1001;
constexpr int kSlotLast = 1009;
// Slot 1008 has an index in the arrays of Slots, but the get and set functions below branch off
// before using it. Its value goes through panel_lib_path_get and panel_lib_path_set, so each read
// goes to the settings file.
constexpr int kPanelSlot = 1008;
// The font directory shares the dialog with the slots but is not one of them: 1010 lies just past
// kSlotLast, so is_slot rejects it and it needs its own reads and writes under kFontKey.
constexpr int kFontField = 1010;
const char* const kSection = "Preferences";
const char* const kPanelKey = "Panel_Settings_Lib_Path";
const char* const kFontKey = "AcadFontDir";

// Indexed by slot - kSlotFirst, so the order must follow the slot numbers: slot 1002 gives index
// 1, "ARL_Path", and kPanelKey has to stay at index 7 for slot 1008.
const char* const kKeys[] = {"Aperture_Path", "ARL_Path", "Import_Path",  "Export_Path", "Script_Path",
                             "CAP_Path",      "Parts_Path", kPanelKey,    "CAD_Path"};

struct Slots {
    char configured[9][kPathSize];
    char remembered[9][kPathSize];
    char last_file_dir[kPathSize];
    char panel[kPathSize];              // what slot 1008 last read from the settings file
    int keys_found;                     // a slot key had a value once
};
Slots g_slots;

bool is_slot(int slot)
{
    return slot >= kSlotFirst && slot <= kSlotLast;
}

// Does no range check of its own; the callers pass slots from a loop over kSlotFirst..kSlotLast.
const char* key_of(int slot)
{
    return kKeys[slot - kSlotFirst];
}

// The platform's folder picker; out (kPathSize) gets the chosen folder.
int pick_folder(HWND owner, const char* title, char* out)
{
    char shown[kPathSize] = {};
    BROWSEINFO bi;
    bi.hwndOwner = owner;
    bi.pszDisplayName = shown;
    bi.lpszTitle = title;
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST chosen = SHBrowseForFolder(&bi);
    if (!chosen)
        return 0;
    char folder[kPathSize] = {};
    int got = SHGetPathFromIDList(chosen, folder) && folder[0];
    // The shell hands ownership of the item list to the caller, so it is freed here, before the
    // result is looked at, whether or not it gave a path.
    CoTaskMemFree(chosen);
    if (got)
        str_copy_n(out, folder, kPathSize);
    return got;
}

void browse(HWND dlg, int field)
{
    char folder[kPathSize];
    if (pick_folder(dlg, "Select a folder", folder))
        SetDlgItemText(dlg, field, folder);
}

// Gives the stored value behind a dialog field, which paths_dialog_check puts back when the typed
// text is refused.
void configured_of_field(int field, char* out)
{
    if (field == kFontField)
        ini_read(kSection, kFontKey, "", out, kPathSize);
    else
        str_copy_n(out, path_slot_get(field), kPathSize);
}

LRESULT paths_dialog_ok(HWND dlg)
{
    AppState* s = app_state_current();
    for (int slot = kSlotFirst; slot <= kSlotLast; ++slot) {
        char text[kPathSize] = {};
        GetDlgItemText(dlg, slot, text, kPathSize);
        // Each field goes out as command 10172 with its slot number and text. The loop itself
        // stores just the remembered directory, while path_keys_write below saves what
        // path_slot_get returns, the configured path.
        cmd_macro_post(s, 10172, slot, 0, 0, 0, 0, text);
        path_slot_remember(slot, text);
    }
    path_keys_write();
    char fonts[kPathSize] = {};
    GetDlgItemText(dlg, kFontField, fonts, kPathSize);
    // An emptied font field is passed on as null, not as an empty string.
    ini_write(kSection, kFontKey, fonts[0] ? fonts : nullptr);
    return ui_dlg_end_command(dlg, 1);
}

LRESULT paths_dialog_cancel(HWND dlg)
{
    return ui_dlg_end_command(dlg, 0);
}

LRESULT paths_dialog_apply(HWND)
{
    path_slots_apply();
    ui_message_box_style(nullptr, "Paths Applied", "Paths", MB_OK | MB_ICONINFORMATION);
    return 1;
}

LRESULT paths_dialog_browse(HWND dlg, int id)
{
    // A browse button's number is its field's number plus 1000, so 2003 fills field 1003. Button
    // 2011 breaks the pattern and fills 1010, the font directory.
    browse(dlg, id == 2011 ? kFontField : id - 1000);
    return 1;
}

// Runs when a path field loses the focus. Text that names no existing directory is replaced by the
// stored value, so a mistyped path does not stay in the field.
LRESULT paths_dialog_check(HWND dlg, int id, LPARAM, int code)
{
    if (code != EN_KILLFOCUS)
        return 0;
    char text[kPathSize + 1] = {};
    GetDlgItemText(dlg, id, text, kPathSize);
    // path_dir_exists tests the directory part of a path, and "lib" has none until it becomes
    // "lib/". An empty field turns into "/", passes as the root, and is empty again once the slash
    // is stripped below.
    path_add_slash(text);
    if (!path_dir_exists(text)) {
        configured_of_field(id, text);
        path_add_slash(text);
    }
    path_strip_slash(text);
    SetDlgItemText(dlg, id, text);
    return 1;
}

void paths_dialog_init(HWND dlg)
{
    ui_window_center(dlg);
    for (int slot = kSlotFirst; slot <= kSlotLast; ++slot) {
        SendDlgItemMessage(dlg, slot, EM_LIMITTEXT, kPathSize, 0);
        const char* path = path_slot_get(slot);
        // A stored value of "PATH", in upper or lower case, is shown as ".", the same text
        // path_keys_write uses for an empty path.
        SetDlgItemText(dlg, slot, str_icompare(path, "PATH") == 0 ? "." : path);
    }
    char fonts[kPathSize];
    ini_read(kSection, kFontKey, "", fonts, kPathSize);
    SendDlgItemMessage(dlg, kFontField, EM_LIMITTEXT, kPathSize, 0);
    SetDlgItemText(dlg, kFontField, fonts);
}

LRESULT paths_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // The second column goes with the handler column that is filled: 0 for plain commands, 1 for
    // handlers that need the control's number, 2 for those that also need the notification code.
    // IDOK just moves to the next control, so the Enter key does not close the dialog; 3001 is the
    // button that stores the paths. The row of zeros ends the table.
    static const DialogCommandRow kCommands[] = {
        {IDOK, 0, [](HWND d) -> LRESULT { return ui_dlg_next_ctl(d); }, nullptr, nullptr},
        {3001, 0, paths_dialog_ok, nullptr, nullptr},
        {IDCANCEL, 0, paths_dialog_cancel, nullptr, nullptr},
        {3002, 0, paths_dialog_cancel, nullptr, nullptr},
        {3003, 0, paths_dialog_apply, nullptr, nullptr},
        {2001, 1, nullptr, paths_dialog_browse, nullptr},
        {2002, 1, nullptr, paths_dialog_browse, nullptr},
        {2003, 1, nullptr, paths_dialog_browse, nullptr},
        {2004, 1, nullptr, paths_dialog_browse, nullptr},
        {2005, 1, nullptr, paths_dialog_browse, nullptr},
        {2006, 1, nullptr, paths_dialog_browse, nullptr},
        {2007, 1, nullptr, paths_dialog_browse, nullptr},
        {2008, 1, nullptr, paths_dialog_browse, nullptr},
        {2009, 1, nullptr, paths_dialog_browse, nullptr},
        {2011, 1, nullptr, paths_dialog_browse, nullptr},
        {1001, 2, nullptr, nullptr, paths_dialog_check},
        {1002, 2, nullptr, nullptr, paths_dialog_check},
        {1003, 2, nullptr, nullptr, paths_dialog_check},
        {1004, 2, nullptr, nullptr, paths_dialog_check},
        {1005, 2, nullptr, nullptr, paths_dialog_check},
        {1006, 2, nullptr, nullptr, paths_dialog_check},
        {1007, 2, nullptr, nullptr, paths_dialog_check},
        {1008, 2, nullptr, nullptr, paths_dialog_check},
        {1009, 2, nullptr, nullptr, paths_dialog_check},
        {1010, 2, nullptr, nullptr, paths_dialog_check},
        {0, 0, nullptr, nullptr, nullptr},
    };
    switch (msg) {
    case WM_INITDIALOG:
        paths_dialog_init(dlg);
        return 1;
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

}  // namespace

// Null counts as empty text. An ordinary slot can be emptied this way, but slot 1008 ignores empty
// text and keeps the path in the settings file.
void path_slot_set(int slot, const char* text)
{
    if (slot == kPanelSlot) {
        if (text && *text)
            panel_lib_path_set(text);
    } else if (is_slot(slot)) {
        str_copy_n(g_slots.configured[slot - kSlotFirst], text ? text : "", kPathSize);
    }
}

// The result points into g_slots and is not a copy. For slot 1008 it is the buffer shared with
// path_slot_remembered, refilled by each call, so copy it if it must outlast the next one. A
// number outside the range gives "".
const char* path_slot_get(int slot)
{
    if (slot == kPanelSlot)
        return panel_lib_path_get(g_slots.panel, kPathSize);
    return is_slot(slot) ? g_slots.configured[slot - kSlotFirst] : "";
}

// Leaves the configured path of an ordinary slot alone. Slot 1008 has no separate remembered
// value, so remembering it changes the setting itself.
void path_slot_remember(int slot, const char* text)
{
    if (slot == kPanelSlot) {
        if (text && *text)
            panel_lib_path_set(text);
    } else if (is_slot(slot)) {
        str_copy_n(g_slots.remembered[slot - kSlotFirst], text ? text : "", kPathSize);
    }
}

const char* path_slot_remembered(int slot)
{
    if (slot == kPanelSlot)
        return panel_lib_path_get(g_slots.panel, kPathSize);
    return is_slot(slot) ? g_slots.remembered[slot - kSlotFirst] : "";
}

void path_last_file_dir_set(const char* dir)
{
    str_copy_n(g_slots.last_file_dir, dir ? dir : "", kPathSize);
}

const char* path_last_file_dir()
{
    return g_slots.last_file_dir;
}

// Needs path_init_program to have run, since slot 1002 starts from the program directory. It fills
// just the configured paths; path_slots_apply copies them to the remembered ones.
void path_slots_init()
{
    char cwd[kPathSize], program[kPathSize];
    path_current_dir(cwd);
    str_copy_n(program, path_program_dir(), kPathSize);
    // The length test keeps a root directory "/" whole; stripping it would leave an empty path.
    if (str_length(program) > 1)
        path_strip_slash(program);
    for (int slot = kSlotFirst; slot <= kSlotLast; ++slot)
        if (slot != kPanelSlot)
            path_slot_set(slot, slot == 1002 ? program : cwd);
    g_slots.last_file_dir[0] = '\0';
    g_slots.keys_found = 0;  // a new run: the settings file is looked at again
}

// Makes the dialogs start from the configured paths again, dropping the directories remembered
// since. Slot 1008 is left out because both of its values are the same setting.
void path_slots_apply()
{
    for (int slot = kSlotFirst; slot <= kSlotLast; ++slot)
        if (slot != kPanelSlot)
            path_slot_remember(slot, path_slot_get(slot));
    g_slots.last_file_dir[0] = '\0';
}

// A key that is missing or empty leaves its slot as it was, so defaults from path_slots_init
// survive when that runs first.
void path_keys_read()
{
    for (int slot = kSlotFirst; slot <= kSlotLast; ++slot) {
        char value[kPathSize];
        ini_read(kSection, key_of(slot), "", value, kPathSize);
        if (value[0])
            path_slot_set(slot, value);
    }
}

void path_keys_write()
{
    for (int slot = kSlotFirst; slot <= kSlotLast; ++slot) {
        const char* path = path_slot_get(slot);
        // An empty path is written as ".", so path_keys_present and path_keys_read find a value
        // for the key later.
        ini_write(kSection, key_of(slot), *path ? path : ".");
    }
}

// A positive answer is kept in keys_found and spares later reads. A negative one is not kept, so
// keys written afterwards are noticed by the next call.
int path_keys_present()
{
    if (g_slots.keys_found)
        return 1;
    for (int slot = kSlotFirst; slot <= kSlotLast; ++slot) {
        char value[kPathSize];
        ini_read(kSection, key_of(slot), "", value, kPathSize);
        if (value[0])
            g_slots.keys_found = 1;
    }
    return g_slots.keys_found;
}

char* panel_lib_path_get(char* out, int size)
{
    ini_read(kSection, kPanelKey, "", out, size);
    return out;
}

void panel_lib_path_set(const char* text)
{
    ini_write(kSection, kPanelKey, text);
}

// Returns buffer holding the stored folder, or asks for one when none is stored. Null means the
// user cancelled the message or the folder picker; nothing is saved then, and the next call asks
// again.
char* panel_lib_path_ensure(HWND owner, char* buffer, int size)
{
    panel_lib_path_get(buffer, size);
    if (buffer[0])
        return buffer;
    int answer = MessageBox(owner,
                            "Before completing this operation, you need to choose\n"
                            "a folder for your Symbol Library and Panel templates.\n"
                            "You will only need to do this once, and you may change this setting\n"
                            "by choosing File|Setup|Paths and changing the Symbol Library path.",
                            "", MB_OKCANCEL | MB_ICONINFORMATION);
    if (answer != IDOK)
        return nullptr;
    char folder[kPathSize];
    if (!pick_folder(owner, "Symbol Library", folder))
        return nullptr;
    panel_lib_path_set(folder);
    str_copy_n(buffer, folder, size);
    return buffer;
}

int paths_command(AppState* s)
{
    return ui_dialog_command(s, "SETUP: Paths...", "PATH_DLG", paths_proc);
}
