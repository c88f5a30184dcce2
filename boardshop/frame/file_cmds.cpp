// File commands: open, new, save and save as, automatic backup, exit with
// its question about unsaved changes, the one-level backup rotation of every
// design write, and the two recent-file lists of the menus.
#include "frame/file_cmds.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <strings.h>
#include <sys/stat.h>

#include "design/design.h"
#include "display/display.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "plat/plat.h"
#include "poly/poly.h"

namespace {

DesignReadFn g_reader = dsn_read;
// the numbered path slots; the panel library's is not a design's
constexpr int kFileCmdsPathSlotFirst = 1001;
constexpr int kFileCmdsPathSlots = 9;
constexpr int kFileCmdsPanelSlot = 1008;
DesignWriteFn g_writer = dsn_write;

// The whole design written to a fresh file beside path, renamed over path
// only once it is complete; the old file is rotated into the backup
// directory just before. On any failure the target is left as it was and
// errno tells why (EIO when the writer gave no reason).
bool file_cmds_write_beside(AppState* state, const char* path, const char* caption)
{
    char dir[kPathSize];
    path_dir_of(path, dir);
    if (!*dir)
        path_current_dir(dir);
    char temp[kPathSize] = {};
    errno = 0;
    if (!plat::GetTempFileName(dir, "kvs", 0, temp)) {
        if (!errno)
            errno = EACCES;
        ui_report_write_error(state, caption);
        return false;
    }
    // the temporary file is private; the design file it becomes gets the
    // mode bits any new file of the process gets
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temp, 0666 & ~mask);
    std::FILE* f = std::fopen(temp, "w");
    if (!f) {
        int err = errno;
        std::remove(temp);
        errno = err;
        ui_report_write_error(state, caption);
        return false;
    }
    char name[kPathSize];
    path_name_ext(path, name);
    ui_cursor_wait();
    if (std::strcmp(caption, "Autobackup") == 0)
        ui_flash(state, "Autobackup");
    else
        ui_flash(state, "Saving %s", path);
    errno = 0;
    bool ok = g_writer(state, f, name) == 0;
    if (std::fclose(f) != 0)
        ok = false;
    ui_flash_close(state);
    ui_cursor_arrow();
    if (ok) {
        errno = 0;
        if (!backup_make(path)) {
            ok = false;
        } else if (std::rename(temp, path) != 0) {
            int err = errno;
            backup_restore(path);
            errno = err;
            ok = false;
        }
    }
    if (!ok) {
        int err = errno ? errno : EIO;
        std::remove(temp);
        errno = err;
        ui_report_write_error(state, caption);
        return false;
    }
    return true;
}

// The backup path of a file: the "BackupDirectory" preference or the
// file's directory followed by "backup", then the file's name.
void file_cmds_backup_dir(const char* path, char* dir)
{
    const char* pref = pref_backup_dir();
    if (pref && *pref) {
        str_copy_n(dir, pref, kPathSize);
        path_strip_slash(dir);
    } else {
        path_dir_of(path, dir);
        if (!*dir)
            path_current_dir(dir);
        path_add_slash(dir);
        str_append_n(dir, "backup", kPathSize);
    }
}

bool file_cmds_backup_path(const char* path, char* out)
{
    char dir[kPathSize];
    file_cmds_backup_dir(path, dir);
    char name[kPathSize];
    path_name_ext(path, name);
    path_add_slash(dir);
    if (std::strlen(dir) + std::strlen(name) >= static_cast<std::size_t>(kPathSize))
        return false;
    str_copy_n(out, dir, kPathSize);
    str_append_n(out, name, kPathSize);
    return true;
}

// ---- recent-file lists ----------------------------------------------------------

constexpr int kMruEntryBytes = kPathSize;

struct MruList {
    char* entries = nullptr;
    int count = 0;
    const char* key_format = "";
    const char* section = "";
    int menu_position = 0;
    int anchor = 0;
    int first_id = 0;
};

MruList g_designs;
MruList g_macros;

char* mru_entry_at(MruList& l, int i) { return l.entries + static_cast<std::ptrdiff_t>(i) * kMruEntryBytes; }

void mru_init(MruList& l, const char* section, const char* key_format, int menu_position, int anchor, int first_id,
              int last_id)
{
    l.count = last_id - first_id + 1;
    l.entries = static_cast<char*>(mem_alloc_system(static_cast<std::uint32_t>(l.count * kMruEntryBytes)));
    if (l.entries)
        std::memset(l.entries, 0, static_cast<std::size_t>(l.count) * kMruEntryBytes);
    else
        l.count = 0;
    l.section = section;
    l.key_format = key_format;
    l.menu_position = menu_position;
    l.anchor = anchor;
    l.first_id = first_id;
}

// A list entry's path: full and without "." and ".." steps, so that one
// file named relatively and fully makes one entry.
std::string mru_full_path(const char* path)
{
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec)
        return path;
    return full.lexically_normal().string();
}

// Whether two entries name one file: the same full path (without regard to
// case), or the same file reached through links.
bool mru_same_file(const char* entry, const std::string& full)
{
    if (!*entry)
        return false;
    if (strcasecmp(mru_full_path(entry).c_str(), full.c_str()) == 0)
        return true;
    std::error_code ec;
    return std::filesystem::equivalent(entry, full, ec) && !ec;
}

void mru_load(MruList& l)
{
    int kept = 0;
    for (int i = 1; i <= l.count; ++i) {
        char key[32];
        str_format(key, sizeof key, l.key_format, i);
        char value[kMruEntryBytes] = {};
        ini_read(l.section, key, "", value, sizeof value);
        if (!*value || !path_exists(value))
            continue;
        // a file listed twice (by two of its names) is kept once, where it comes first
        const std::string full = mru_full_path(value);
        bool listed = false;
        for (int j = 0; j < kept && !listed; ++j)
            listed = mru_same_file(mru_entry_at(l, j), full);
        if (listed)
            continue;
        str_copy_n(mru_entry_at(l, kept++), full.c_str(), kMruEntryBytes);
    }
}

plat::HMENU mru_submenu(AppState* state, const MruList& l)
{
    if (!state || !state->window)
        return nullptr;
    plat::HMENU bar = state->window->menus[kEditorCam];
    return bar ? plat::GetSubMenu(bar, l.menu_position) : nullptr;
}

void mru_menu_add(AppState* state, MruList& l)
{
    plat::HMENU sub = mru_submenu(state, l);
    if (!sub)
        return;
    int inserted = 0;
    for (int j = 0; j < l.count; ++j) {
        const char* entry = mru_entry_at(l, j);
        if (!*entry)
            continue;
        char fitted[kPathSize] = {};
        ui_fit_path(state, entry, fitted);
        char text[kPathSize + 16];
        str_format(text, sizeof text, "&%d: %s", j + 1, fitted);
        plat::InsertMenu(sub, static_cast<plat::UINT>(l.anchor), plat::MF_BYCOMMAND | plat::MF_STRING,
                         static_cast<plat::UINT_PTR>(l.first_id + j), text);
        ++inserted;
    }
    if (inserted) {
        plat::InsertMenu(sub, static_cast<plat::UINT>(l.anchor), plat::MF_BYCOMMAND | plat::MF_SEPARATOR, 0,
                         nullptr);
        plat::DrawMenuBar(state->window->main);
    }
}

void mru_menu_remove(AppState* state, MruList& l)
{
    plat::HMENU sub = mru_submenu(state, l);
    if (!sub)
        return;
    int removed = 0;
    for (int j = 0; j < l.count; ++j) {
        if (!*mru_entry_at(l, j))
            continue;
        plat::DeleteMenu(sub, static_cast<plat::UINT>(l.first_id + j), plat::MF_BYCOMMAND);
        ++removed;
    }
    if (!removed)
        return;
    int n = plat::GetMenuItemCount(sub);
    for (int pos = 1; pos < n; ++pos) {
        if (plat::GetMenuItemID(sub, pos) == static_cast<plat::UINT>(l.anchor)) {
            plat::DeleteMenu(sub, static_cast<plat::UINT>(pos - 1), plat::MF_BYPOSITION);
            break;
        }
    }
    plat::DrawMenuBar(state->window->main);
}

void mru_save(MruList& l)
{
    if (!l.entries)
        return;
    ini_write(l.section, nullptr, nullptr);
    for (int j = 0; j < l.count; ++j) {
        const char* entry = mru_entry_at(l, j);
        if (!*entry)
            continue;
        char key[32];
        str_format(key, sizeof key, l.key_format, j + 1);
        ini_write(l.section, key, entry);
    }
}

void mru_push(AppState* state, MruList& l, const char* path)
{
    if (!path || !*path || !l.entries)
        return;
    const std::string full = mru_full_path(path);
    mru_menu_remove(state, l);
    int at = l.count - 1;  // without a match the last falls out
    for (int j = 0; j < l.count; ++j) {
        if (mru_same_file(mru_entry_at(l, j), full)) {
            at = j;
            break;
        }
    }
    for (int j = at; j > 0; --j)
        std::memcpy(mru_entry_at(l, j), mru_entry_at(l, j - 1), kMruEntryBytes);
    str_copy_n(mru_entry_at(l, 0), full.c_str(), kMruEntryBytes);
    mru_menu_add(state, l);
    mru_save(l);
}

void mru_free(MruList& l)
{
    if (l.entries)
        mem_free_system(l.entries, static_cast<std::uint32_t>(l.count * kMruEntryBytes));
    l = MruList{};
}

const char* mru_entry_or_empty(MruList& l, int i)
{
    if (!l.entries || i < 0 || i >= l.count)
        return "";
    return mru_entry_at(l, i);
}

// After a design came in or went out under path: list, editor's name, title.
void file_cmds_adopt_name(AppState* state, const char* path, bool also_cam)
{
    mru_design_push(state, path);
    const int editor = state->current_editor;
    if (editor >= 0 && editor < kEditorCount)
        str_copy_n(state->file_names[editor], path, kPathSize);
    if (also_cam)
        str_copy_n(state->file_names[kEditorCam], path, kPathSize);
    ui_title_update(state);
}

void file_cmds_after_load(AppState* state)
{
    mc_update_layerbar();
    mc_update_dcodebar(state);
    ui_indicators_refresh(state);
    ui_cursor_arrow();
}

void file_cmds_finish(AppState* state)
{
    if (state && state->command)
        state->command->done = 1;
}

// The settings' values back as they were before a read that failed; the
// memory the read left in their texts stays theirs, and the current text
// style keeps its font and list links.
void file_cmds_settings_back(AppState* state, const Settings& before)
{
    Settings* now = state->settings;
    if (!now)
        return;
    char* texts[4];
    std::memcpy(texts, now->text_ptrs, sizeof texts);
    char* symbol_name = now->change_symbol_name;
    LayerRec* top_layer = now->top_layer;
    TextStyle style = now->text_style;
    const TextStyle& was = before.text_style;
    style.height = was.height;
    style.char_space = was.char_space;
    style.line_space = was.line_space;
    style.angle = was.angle;
    style.slant = was.slant;
    style.x_scale = was.x_scale;
    style.just = was.just;
    style.flags = was.flags;
    *now = before;
    std::memcpy(now->text_ptrs, texts, sizeof texts);
    now->change_symbol_name = symbol_name;
    now->top_layer = top_layer;
    now->text_style = style;
}

// Each editor's view back as it was before a read that failed; a drawing
// area of another size meanwhile keeps its size, the view fitted to it.
void file_cmds_views_back(AppState* state, const EditorView* before)
{
    if (!state->session)
        return;
    for (int e = 0; e < kEditorCount; ++e) {
        EditorView& view = state->session->views[e];
        const EditorView area = view;
        view = before[e];
        if (view_area_take(view, area))
            view_set_size(state, before[e].width, before[e].height, e);
    }
}

plat::LRESULT file_overwrite_proc(plat::HWND dialog, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp)
{
    if (msg == plat::WM_INITDIALOG) {
        char text[kPathSize + 32];
        str_format(text, sizeof text, "File: %s Already Exists", reinterpret_cast<const char*>(lp));
        plat::SetDlgItemText(dialog, 1200, text);
        plat::CheckRadioButton(dialog, 1210, 1212, 1210);
        return 1;
    }
    if (msg == plat::WM_COMMAND && plat::LOWORD(wp) == 1998) {
        int answer = 0;
        if (plat::IsDlgButtonChecked(dialog, 1211))
            answer = 1;
        else if (plat::IsDlgButtonChecked(dialog, 1212))
            answer = 2;
        plat::EndDialog(dialog, answer);
        return 1;
    }
    return 0;
}

}  // namespace

int file_overwrite_ask(AppState* state, const char* file_name)
{
    const bool shown = state && state->window;
    return static_cast<int>(ui_dialog_modal_param(shown ? state->window->instance : nullptr, "FILE_OVERWRITE_DLG",
                                                  shown ? state->window->main : nullptr,
                                                  file_overwrite_proc,
                                                  reinterpret_cast<plat::LPARAM>(file_name ? file_name : "")));
}

void file_set_design_io(DesignReadFn reader, DesignWriteFn writer)
{
    g_reader = reader ? reader : dsn_read;
    g_writer = writer ? writer : dsn_write;
}

// ---- backups ------------------------------------------------------------------

int backup_make(const char* path)
{
    if (!pref_backup_on() || !path || !path_exists(path))
        return 1;
    char dir[kPathSize];
    file_cmds_backup_dir(path, dir);
    if (!path_is_dir(dir) && ::mkdir(dir, 0777) != 0)
        return 0;
    char backup[kPathSize];
    if (!file_cmds_backup_path(path, backup))
        return 0;
    if (path_exists(backup)) {
        ::chmod(backup, S_IRUSR | S_IWUSR);
        if (std::remove(backup) != 0)
            return 0;
    }
    return std::rename(path, backup) == 0 ? 1 : 0;
}

void backup_restore(const char* path)
{
    if (!pref_backup_on() || !path)
        return;
    char backup[kPathSize];
    if (!file_cmds_backup_path(path, backup))
        return;
    if (path_exists(backup))
        std::rename(backup, path);
}

std::FILE* file_open_write_backup(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    const bool writing = std::strchr(mode, 'w') || std::strchr(mode, 'W');
    if (writing && !backup_make(path))
        return nullptr;
    std::FILE* f = std::fopen(path, mode);
    if (!f && writing) {
        int err = errno;
        backup_restore(path);
        errno = err;
    }
    return f;
}

// ---- design files ---------------------------------------------------------------

int file_save_as_path(AppState* state, const char* path)
{
    if (!state || !path || !*path)
        return 0;
    if (!file_cmds_write_beside(state, path, "File save"))
        return 0;
    app_modified_clear(state);
    const int editor = state->current_editor;
    file_cmds_adopt_name(state, path, editor == kEditorNc || editor == kEditorPanel);
    return 1;
}

void file_autobackup(AppState* state)
{
    if (!state)
        return;
    char path[kPathSize] = {};
    const int editor = state->current_editor;
    const char* current = (editor >= 0 && editor < kEditorCount) ? state->file_names[editor] : "";
    if (*current) {
        path_dir_of(current, path);
        path_add_slash(path);
    }
    str_append_n(path, "savekorvel.cam", kPathSize);
    if (!file_cmds_write_beside(state, path, "Autobackup"))
        return;
    ui_title_update(state);
}

int file_new_design(AppState* state)
{
    app_job_reset(state);
    pref_read_keys();
    dsn_defaults_read(state);
    lib_slot_layers_bind(state);
    mc_update_layerbar();
    mc_update_dcodebar(state);
    ui_status_line_refresh(state);
    ui_redraw_view(state);
    return 1;
}

int file_new_panel(AppState* state)
{
    if (!state)
        return 0;
    pnl_model_reset(state->panel);
    if (state->settings)
        state->settings->modified[kEditorPanel] = 0;
    mc_update_layerbar();
    ui_redraw_view(state);
    return 1;
}

// A design parked in a temporary file as a save writes it, with what a save
// and read would not carry exactly.
struct ParkedDesign {
    std::string path;
    Settings settings;
    char names[kEditorCount][kPathSize];
    std::int32_t modified[kEditorCount];
};

int file_open_design(AppState* state, const char* path)
{
    if (!state || !path)
        return 0;
    char open_path[kPathSize];
    if (std::strlen(path) >= static_cast<std::size_t>(kPathSize)) {
        char text[kPathSize * 2 + 128];
        str_format(text, sizeof text,
                   "%.260s\nThis file cannot be found.\nMake sure that the correct path and filename are given.", path);
        ui_message_box(state, text, "File Open");
        return 0;
    }
    str_copy_n(open_path, path, kPathSize);
    path_absolute(open_path);
    if (!path_exists(open_path)) {
        char text[kPathSize + 128];
        str_format(text, sizeof text,
                   "%s\nThis file cannot be found.\nMake sure that the correct path and filename are given.",
                   open_path);
        ui_message_box(state, text, "File Open");
        return 0;
    }
    std::FILE* f = std::fopen(open_path, "r");
    if (!f) {
        char text[kPathSize + 128];
        str_format(text, sizeof text, "%s\nThis file cannot be opened for reading.", open_path);
        ui_message_box(state, text, "File Open");
        return 0;
    }
    // A file the design reader refuses at its header is refused before the
    // open design is touched: it stays as it was, its undo journals too.
    if (g_reader == dsn_read) {
        const int check = dsn_header_check(state, f);
        std::rewind(f);
        if (check != 0) {
            std::fclose(f);
            app_note_error();
            ui_message_box(state, dsn_header_message(check), "Open File aborted");
            return 0;
        }
    }
    // The open design is parked in a temporary file until the new one has
    // been read, so that a failed read can bring it back, with its names,
    // modified flags and the settings a save and read would not carry
    // exactly.
    ParkedDesign* parked = file_park_design(state);
    // the text styles as they were: the job reset keeps the default font's
    // styles, so a read that failed leaves its own beside them and adds to
    // their counts, which reading the parked design again would not undo
    TextStylesKept* styles_before = tstyle_list_keep(state);
    // the views as they were: the parked design's are read while the
    // window's bars are still as the failed read left them
    EditorView views_before[kEditorCount] = {};
    if (state->session)
        std::memcpy(views_before, state->session->views, sizeof views_before);
    // the configured paths a design's settings may set (all but the panel
    // library's, which lives in the settings file)
    static char paths_before[kFileCmdsPathSlots][kPathSize];
    for (int i = 0; i < kFileCmdsPathSlots; ++i)
        str_copy_n(paths_before[i], path_slot_get(kFileCmdsPathSlotFirst + i), kPathSize);
    app_job_reset(state);
    pref_read_keys();
    ui_cursor_wait();
    ui_flash(state, "Loading %s", open_path);
    dsn_progress_begin(f, open_path);
    // the boxes of the read count for a batch run's exit status
    app_opening_begin();
    int ok = g_reader(state, 0, f);
    app_opening_end();
    std::fclose(f);
    dsn_progress_end();
    ui_flash_close(state);
    bool restored = false;
    if (!ok && parked) {
        app_job_reset(state);
        pref_read_keys();
        if (std::FILE* p = std::fopen(parked->path.c_str(), "r")) {
            restored = g_reader(state, 0, p) != 0;
            std::fclose(p);
            if (restored) {
                file_cmds_settings_back(state, parked->settings);
                tstyle_list_give_back(state, styles_before);
                styles_before = nullptr;
                file_cmds_views_back(state, views_before);
            }
        }
    }
    tstyle_list_kept_free(styles_before);
    if (!ok)
        for (int i = 0; i < kFileCmdsPathSlots; ++i)
            if (kFileCmdsPathSlotFirst + i != kFileCmdsPanelSlot)
                path_slot_set(kFileCmdsPathSlotFirst + i, paths_before[i]);
    if (!ok && !restored)
        file_new_design(state);
    // the external slots' items go to the layers just read
    lib_slot_layers_bind(state);
    file_cmds_after_load(state);
    if (ok) {
        cmd_view_all(state, 0, 0, 0);
        file_cmds_adopt_name(state, open_path, false);
    }
    ui_focus_main(state);
    if (restored) {
        // The parked design is back under its own names and flags.
        std::memcpy(state->file_names, parked->names, sizeof parked->names);
        if (state->settings)
            std::memcpy(state->settings->modified, parked->modified, sizeof parked->modified);
        ui_title_update(state);
    } else {
        app_modified_clear(state);
    }
    file_drop_parked(parked);
    return ok ? 1 : 0;
}

ParkedDesign* file_park_design(AppState* state)
{
    if (!state)
        return nullptr;
    auto* parked = new ParkedDesign{};
    // what the write might touch is taken first
    parked->settings = state->settings ? *state->settings : Settings{};
    std::memcpy(parked->names, state->file_names, sizeof parked->names);
    if (state->settings)
        std::memcpy(parked->modified, state->settings->modified, sizeof parked->modified);
    parked->path = plat::temp_file("kvp");
    bool written = false;
    if (!parked->path.empty()) {
        if (std::FILE* p = std::fopen(parked->path.c_str(), "w")) {
            char name[kPathSize];
            path_name_ext(state->file_names[kEditorCam], name);
            written = g_writer(state, p, name) == 0;
            if (std::fclose(p) != 0)
                written = false;
        }
    }
    if (!written) {
        file_drop_parked(parked);
        return nullptr;
    }
    return parked;
}

int file_unpark_design(AppState* state, ParkedDesign* parked)
{
    if (!state || !parked)
        return 0;
    app_job_reset(state);
    pref_read_keys();
    bool back = false;
    if (std::FILE* p = std::fopen(parked->path.c_str(), "r")) {
        back = g_reader(state, 0, p) != 0;
        std::fclose(p);
    }
    if (back)
        file_cmds_settings_back(state, parked->settings);
    else
        file_new_design(state);
    lib_slot_layers_bind(state);
    file_cmds_after_load(state);
    std::memcpy(state->file_names, parked->names, sizeof parked->names);
    if (state->settings)
        std::memcpy(state->settings->modified, parked->modified, sizeof parked->modified);
    ui_title_update(state);
    file_drop_parked(parked);
    return back ? 1 : 0;
}

void file_drop_parked(ParkedDesign* parked)
{
    if (!parked)
        return;
    if (!parked->path.empty())
        std::remove(parked->path.c_str());
    delete parked;
}

int file_open_command(AppState* state)
{
    ui_feedback_erase(state);
    ui_status_message(state, "FILE: Open...");
    int kind = 1000;
    switch (state->current_editor) {
    case kEditorPart: kind = 1011; break;
    case kEditorCap: kind = 1010; break;
    case kEditorSymbol: kind = 1045; break;
    default: kind = 1000; break;  // CAM, Panel, and the probe, nails and NC editors
    }
    const char* chosen = ui_file_dialog(state, kind, 0);
    if (chosen && *chosen) {
        char path[kPathSize];
        str_copy_n(path, chosen, sizeof path);
        cmd_macro_post(state, 10019, 0, 0, 0, 0, 0, path);
    }
    file_cmds_finish(state);
    ui_feedback_redraw(state);
    return 1;
}

// Save and Save As of the CAM editor's File menu. Both end in
// "setsaveasfile@" with the path, so a recorded macro repeats the save.
int file_save_command(AppState* state)
{
    const char* current = state->file_names[state->current_editor];
    if (!*current)
        return file_save_as_command(state);
    char path[kPathSize];
    str_copy_n(path, current, sizeof path);
    ui_status_message(state, "FILE: Save...");
    cmd_macro_post(state, 10021, 0, 0, 0, 0, 0, path);
    file_cmds_finish(state);
    return 1;
}

int file_save_as_command(AppState* state)
{
    ui_feedback_erase(state);
    ui_status_message(state, "FILE: Save As...");
    const char* chosen = ui_file_dialog(state, 1000, 1);
    if (chosen && *chosen) {
        char path[kPathSize];
        str_copy_n(path, chosen, sizeof path);
        cmd_macro_post(state, 10021, 0, 0, 0, 0, 0, path);
    }
    file_cmds_finish(state);
    ui_feedback_redraw(state);
    return 1;
}

int file_exit_confirm(AppState* state)
{
    if (!state || !app_any_editor_modified(state))
        return 1;
    // No is the default: a run that no one answers (a batch run) ends
    // without writing over a file, and the box it prints says so.
    int answer = ui_message_box_style(state, "PCB changed.  Save changes before exiting?", "File Exit",
                                      plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2);
    if (answer == plat::IDNO)
        return 1;
    if (answer != plat::IDYES)
        return 0;
    char path[kPathSize];
    str_copy_n(path, state->file_names[state->current_editor], sizeof path);
    if (!*path)
        str_copy_n(path, state->file_names[kEditorCam], sizeof path);
    if (!*path) {
        const char* chosen = ui_file_dialog(state, 1000, 1);
        if (!chosen || !*chosen)
            return 0;
        str_copy_n(path, chosen, sizeof path);
    }
    return file_save_as_path(state, path);
}

int file_new_command(AppState* state)
{
    if (state->current_editor == kEditorPanel)
        return file_new_panel_command(state);
    ui_status_message(state, "FILE: New...");
    cmd_macro_post(state, 10018, 0, 0, 0, 0, 0, nullptr);
    file_cmds_finish(state);
    return 1;
}

int file_new_panel_command(AppState* state)
{
    ui_status_message(state, "FILE: New...");
    cmd_macro_post(state, 10020, 0, 0, 0, 0, 0, nullptr);
    file_cmds_finish(state);
    return 1;
}

int file_exit_command(AppState* state)
{
    switch (state->current_editor) {
    case kEditorCam:
        if (!file_exit_confirm(state)) {
            file_cmds_finish(state);
            return 1;
        }
        app_destroy_main_window();
        return 1;
    case kEditorPart:
    case kEditorCap:
        cmd_start(state, app_previous_editor(state) == kEditorPanel ? 607 : 600);
        return 1;
    case kEditorNc:
        cmd_start(state, nc_entered_from_panel(state) ? 607 : 600);
        return 1;
    case kEditorSymbol:
        cmd_start(state, 607);
        return 1;
    default:
        cmd_start(state, 600);
        return 1;
    }
}

int mru_open_command(AppState* state, int command)
{
    const char* entry = mru_entry_or_empty(g_designs, command - 910);
    if (!*entry)
        return 0;
    char path[kPathSize];
    str_copy_n(path, entry, sizeof path);
    if (!path_exists(path)) {
        const char* caption = msg_status_text(8);
        ui_message_box(state, path, caption ? caption : "");
    } else {
        path_chdir_to(path);
        ui_status_message(state, "FILE: Open...");
        cmd_macro_post(state, 10019, 0, 0, 0, 0, 0, path);
    }
    file_cmds_finish(state);
    return 1;
}

// ---- recent-file lists ----------------------------------------------------------

void mru_design_init(AppState* state)
{
    if (g_designs.entries)
        return;
    mru_init(g_designs, "MruFiles", "mrupcb%d", 0, 151, 910, 915);
    mru_load(g_designs);
    mru_menu_add(state, g_designs);
}

void mru_macro_init(AppState* state)
{
    if (g_macros.entries)
        return;
    mru_init(g_macros, "MacroMruFiles", "mrumacro%d", 9, 810, 825, 829);
    mru_load(g_macros);
    mru_menu_add(state, g_macros);
}

void mru_design_push(AppState* state, const char* path) { mru_push(state, g_designs, path); }

void mru_macro_push(AppState* state, const char* path) { mru_push(state, g_macros, path); }

void mru_design_save(AppState*) { mru_save(g_designs); }

const char* mru_design_entry(int i) { return mru_entry_or_empty(g_designs, i); }

const char* mru_macro_entry(int i) { return mru_entry_or_empty(g_macros, i); }

void mru_reset()
{
    mru_free(g_designs);
    mru_free(g_macros);
}
