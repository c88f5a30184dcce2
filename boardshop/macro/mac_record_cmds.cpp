// The Macro menu's commands: Record, Stop, Play, the recent macros,
// Absolute and Relative, Record Settings, Debug, Edit, Record Comment and the
// relative-location command that waits for the point a key's macro runs at.
#include <cstring>
#include <string>
#include <vector>

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/file_cmds.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "macro/macro.h"

using namespace plat;

namespace {

constexpr int kMcmdRecord = 800;
constexpr int kMcmdStop = 801;
constexpr int kMcmdAbsolute = 806;
constexpr int kMcmdRelative = 807;
constexpr int kMcmdRecordSettings = 808;
constexpr int kMcmdDebug = 821;
constexpr int kMcmdScriptFiles = 1008;  // file kind "Script Files", *.scr
constexpr int kMcmdCrossHair = 33;      // feedback kind of the location command
constexpr int kMcmdCommentEdit = 503;
constexpr int kMcmdCommentOk = 1998;
constexpr int kMcmdCommentCancel = 1999;
constexpr std::size_t kMcmdCommentWidth = 75;

void mcmd_menus_idle(AppState* app)
{
    ui_menu_enable(app, kMcmdRecord);
    ui_menu_gray(app, kMcmdStop);
}

// Splits the text into lines at line feeds; a carriage return before a line
// feed belongs to the line break.
std::vector<std::string> mcmd_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            continue;
        }
        line += c;
    }
    if (!line.empty() || text.empty())
        lines.push_back(line);
    return lines;
}

LRESULT mcmd_comment_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dialog);
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (id == kMcmdCommentOk) {
            HWND edit = GetDlgItem(dialog, kMcmdCommentEdit);
            int length = edit ? GetWindowTextLength(edit) : 0;
            std::string text(std::size_t(length) + 1, '\0');
            if (length > 0)
                GetDlgItemText(dialog, kMcmdCommentEdit, text.data(), length + 1);
            text.resize(std::strlen(text.c_str()));
            AppState* app = app_state_current();
            for (const std::string& line : mcmd_lines(text))
                for (const std::string& piece : mac_comment_pieces(line))
                    mac_record_remark(app, piece.c_str());
            EndDialog(dialog, 1);
            return 1;
        }
        if (id == kMcmdCommentCancel || id == IDCANCEL) {
            EndDialog(dialog, 0);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace

std::vector<std::string> mac_comment_pieces(const std::string& line)
{
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    while (line.size() - pos > kMcmdCommentWidth) {
        std::size_t blank = line.find_last_of(' ', pos + kMcmdCommentWidth - 1);
        if (blank == std::string::npos || blank < pos) {
            pieces.emplace_back(line, pos, kMcmdCommentWidth - 1);
            pos += kMcmdCommentWidth - 1;
        } else {
            pieces.emplace_back(line, pos, blank - pos);
            pos = blank + 1;
        }
    }
    pieces.emplace_back(line, pos);
    return pieces;
}

int cmd_macro_record(AppState* app)
{
    ui_menu_enable(app, kMcmdStop);
    ui_menu_gray(app, kMcmdRecord);
    ui_feedback_erase(app);
    ui_status_message(app, "MACRO: Record...");
    const char* name = ui_file_dialog(app, kMcmdScriptFiles, 1);
    if (name && *name) {
        std::string path = name;
        if (mac_record_start(app, path.c_str())) {
            mac_record_keep_window(mac_record_window_open(app));
        } else {
            // No file, no recording: say so instead of showing a recording
            // window that records nothing.
            mcmd_menus_idle(app);
            char text[kMsgBufferSize];
            str_format(text, sizeof text, "The macro file %s cannot be created.", path.c_str());
            ui_message_box(app, text, "Macro Record");
        }
    } else {
        mcmd_menus_idle(app);
    }
    ui_focus_main(app);
    app->command->done = 1;
    ui_feedback_redraw(app);
    return 1;
}

int cmd_macro_stop(AppState* app)
{
    return mac_record_stop(app);
}

int cmd_macro_play(AppState* app)
{
    const char* name = ui_file_dialog(app, kMcmdScriptFiles, 0);
    int posted = 0;
    if (name && *name) {
        std::string path = name;
        posted = mac_request_run(app, path.c_str(), 0, 0, 0);
    }
    app->command->done = 1;
    return posted;
}

int cmd_macro_recent(AppState* app, int id)
{
    const char* entry = mru_macro_entry(id - 825);
    int posted = 0;
    if (entry && *entry) {
        std::string path = entry;
        posted = mac_request_run(app, path.c_str(), 0, 0, 0);
    }
    app->command->done = 1;
    return posted;
}

int macro_set_relative(AppState* app, int flag)
{
    if (!app || !app->command)
        return 0;
    app->command->relative_macro = flag ? 1 : 0;
    ui_menu_check_all(app, flag ? kMcmdRelative : kMcmdAbsolute);
    ui_menu_uncheck_all(app, flag ? kMcmdAbsolute : kMcmdRelative);
    return 1;
}

int cmd_macro_absolute(AppState* app)
{
    return macro_set_relative(app, 0);
}

int cmd_macro_relative(AppState* app, AppState*, int)
{
    return macro_set_relative(app, 1);
}

int macro_set_record_settings(AppState* app, int flag)
{
    if (!app || !app->command)
        return 0;
    app->command->record_settings = flag ? 1 : 0;
    return cmd_macro_record_settings(app);
}

int cmd_macro_record_settings(AppState* app)
{
    if (app->command->record_settings)
        ui_menu_check(app, kMcmdRecordSettings);
    else
        ui_menu_uncheck(app, kMcmdRecordSettings);
    return 1;
}

int macro_debug_on(AppState* app)
{
    return app && app->command ? app->command->macro_play_option : 0;
}

int cmd_macro_debug(AppState* app)
{
    app->command->macro_play_option = app->command->macro_play_option ? 0 : 1;
    if (app->command->macro_play_option)
        ui_menu_check(app, kMcmdDebug);
    else
        ui_menu_uncheck(app, kMcmdDebug);
    return 1;
}

int cmd_macro_edit(AppState* app)
{
    const char* name = ui_file_dialog(app, kMcmdScriptFiles, 0);
    if (name && *name) {
        std::string path = name;
        const char* base = std::strrchr(path.c_str(), '/');
        if (!std::strchr(base ? base : path.c_str(), '.'))
            path += '.';
        ui_run_text_editor(path.c_str());
    }
    app->command->done = 1;
    return 1;
}

int cmd_macro_org(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case 0: {
        c->done = 0;
        c->p1x = x;
        c->p1y = y;
        const std::int32_t at[2] = {x, y};
        ui_feedback_set(app, kMcmdCrossHair, at, at);
        break;
    }
    case 1:
        c->p1x = x;
        c->p1y = y;
        mac_fkey_run(app);
        ui_feedback_set(app, 0, nullptr, nullptr);
        c->done = 1;
        break;
    case 3:
    case 4:
        ui_feedback_set(app, 0, nullptr, nullptr);
        c->done = 1;
        break;
    case 5:
        ui_feedback_set(app, 0, nullptr, nullptr);
        break;
    case 6: {
        const std::int32_t at[2] = {c->p1x, c->p1y};
        ui_feedback_set(app, kMcmdCrossHair, at, at);
        break;
    }
    default:
        break;
    }
    ui_feedback_redraw(app);
    if (!c->done && event != 5)
        ui_status_message(app, "MACRO RELATIVE: Enter location...");
    return 1;
}

int mac_record_comment_command(AppState* app)
{
    ui_feedback_erase(app);
    ui_status_message(app, "Record: Comment...");
    HWND owner = app->window ? app->window->main : nullptr;
    ui_dialog_modal(app->window ? app->window->instance : nullptr, "MacroCommentDlg", owner,
                    mcmd_comment_proc);
    app->command->done = 1;
    ui_cursor_to_view_center(app);
    ui_feedback_redraw(app);
    return 1;
}

int cmd_macro_record_comment(AppState* app)
{
    return mac_record_comment_command(app);
}
