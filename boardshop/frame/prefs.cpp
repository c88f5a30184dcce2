// Preference keys of the "Preferences" section owned by the path set-up:
// the external text editor (the user's own when none is set), the backup
// switch and directory, and the tab width; the autosave macro handlers and
// the Preferences command.
#include "frame/frame.h"
#include "plat/process.h"

#include <cstdlib>

namespace {

// Empty means that no editor is set, and pref_editor then answers with the platform's.
char g_editor[kPathSize];
int g_backup_on = 1;
char g_backup_dir[kPathSize];

}  // namespace

void pref_read_editor()
{
    ini_read("Preferences", "Editor", "", g_editor, sizeof g_editor);
}

// Missing keys give backups on, an empty backup directory, no editor and 5 spaces per tab.
void pref_read_keys()
{
    char value[kPathSize];
    ini_read("Preferences", "BackupFiles", "On", value, sizeof value);
    // Anything except "Off", in either case, counts as on, so a misspelt value leaves backups
    // enabled.
    g_backup_on = str_icompare(value, "Off") == 0 ? 0 : 1;
    ini_read("Preferences", "BackupDirectory", "", g_backup_dir, sizeof g_backup_dir);
    pref_read_editor();
    ini_read("Preferences", "Spaces_Per_Tab", "5", value, sizeof value);
    app_tab_spaces_set(app_state_current(), std::atoi(value));
}

void pref_write_keys()
{
    ini_write("Preferences", "BackupFiles", g_backup_on ? "On" : "Off");
    ini_write("Preferences", "BackupDirectory", g_backup_dir);
    pref_write_editor();
    AppState* state = app_state_current();
    char value[16];
    // Without settings it writes 5, the same default pref_read_keys uses.
    str_format(value, sizeof value, "%d", state && state->settings ? state->settings->tab_spaces : 5);
    ini_write("Preferences", "Spaces_Per_Tab", value);
}

// The result points into a static buffer, so a caller that needs the text beyond a later change of
// editor must copy it.
const char* pref_editor()
{
    // No editor set: the user's own, as the platform names it.
    static char user_editor[kPathSize];
    if (*g_editor)
        return g_editor;
    // The string returned by the platform lives only until the end of this statement, hence the
    // copy.
    str_copy_n(user_editor, plat::default_text_editor().c_str(), sizeof user_editor);
    return user_editor;
}

void pref_write_editor()
{
    ini_write("Preferences", "Editor", g_editor);
}

int pref_backup_on()
{
    return g_backup_on;
}

const char* pref_backup_dir()
{
    return g_backup_dir;
}

void pref_set_backup(int on, const char* dir)
{
    g_backup_on = on ? 1 : 0;
    str_copy_n(g_backup_dir, dir ? dir : "", sizeof g_backup_dir);
}

// A null command clears the editor, which brings back the platform's default.
void pref_set_editor(AppState* state, const char* command)
{
    str_copy_n(g_editor, command ? command : "", sizeof g_editor);
    // Outside a macro the new editor stays in memory until pref_write_editor or pref_write_keys
    // runs.
    if (state && state->command && state->command->macro_running)
        pref_write_editor();
    if (state && state->command)
        state->command->done = 1;
}

namespace {

// Marks the current editor as modified and restarts the autosave count, so a new interval runs
// from the change. The callers have already checked state and settings.
void autosave_changed(AppState* state)
{
    state->settings->modified[state->current_editor] = 1;
    state->settings->autosave_seconds = 0;
}

}  // namespace

void pref_autosave_on(AppState* state, int on)
{
    if (!state || !state->settings)
        return;
    state->settings->autosave_on = on;
    autosave_changed(state);
}

// Takes any number; the limit of 1 to 1439 is kept by the Preferences dialog.
void pref_autosave_interval(AppState* state, int minutes)
{
    if (!state || !state->settings)
        return;
    state->settings->autosave_minutes = minutes;
    autosave_changed(state);
}

void preferences_command(AppState* state)
{
    ui_feedback_erase(state);
    ui_status_message(state, "SETUP: Preferences...");
    ui_pref_dialog(state);
    if (state && state->command)
        state->command->done = 1;
    ui_cursor_to_view_center(state);
    ui_feedback_redraw(state);
}
