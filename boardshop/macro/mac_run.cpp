// Running a macro file: the run request of the main window, the run with
// its chained macros, one run's `MacroInterp` from expansion to clean-up,
// the statement loop with its recovery point, and the interrupt check.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "frame/frame.h"
#include "macro/mac_hooks.h"
#include "macro/mac_interp.h"
#include "macro/macro.h"
#include "odb/odb.h"
#include "plat/window.h"

namespace {

// Global to all runs of the program.
bool g_interrupt = false;
char g_chained[kMacPathSize] = "";
// Statements one run of a macro file may take with its chained and called
// macros (0: no limit), and those taken so far.
long g_statement_limit = 0;
long g_statements = 0;
int g_reanchor = 1;

// The run request block: the path, then x, y and the relative flag.
struct RunRequest {
    char path[kMacPathSize];
    std::int32_t x, y, relative;
};
static_assert(sizeof(RunRequest) == kDeferredBufferBytes);

void end_active_command(AppState* app)
{
    if (app && app->command->id > 0 && !app->command->done)
        cmd_event(app, app->session->cursor_x, app->session->cursor_y, kEventEnd);
}

void tool_windows_enable(AppState* app, int on)
{
    WindowState* w = app->window;
    if (!w)
        return;
    for (plat::HWND h : {w->toolbar, w->layer_bar, w->panoramic})
        if (h)
            plat::EnableWindow(h, on);
}

// Past the statement limit the run ends as an interrupt the user confirmed.
bool mac_statement_limit_reached(AppState* app)
{
    if (g_statement_limit <= 0 || ++g_statements <= g_statement_limit)
        return false;
    end_active_command(app);
    return true;
}

// Runs statements until the program ends, an error stops it or the user
// interrupts it. Errors come back here as MacroAbort.
void statement_loop(MacroInterp* in)
{
    for (;;) {
        try {
            for (;;) {
                int held = mac_debug_hook(in);
                if (!held) {
                    ui_pump_messages(in->app);
                    if (mac_check_interrupt(in->app) || mac_statement_limit_reached(in->app)) {
                        if (in->debug_mode) {
                            in->token_id = 0;
                            in->debug_mode = 1;
                        } else {
                            in->token_id = kIdEnd;
                        }
                    }
                }
                if (in->token_id != kIdEnd) {
                    int kind = mac_get_token(in);
                    if (kind == kTokName) {
                        mac_unget_token(in);
                        mac_assign_statement(in);
                    } else if (kind == kTokWord) {
                        mac_exec_statement(in);
                    }
                    if (in->token_id == kIdEnd && in->debug_mode) {
                        in->token_id = 0;
                        in->debug_mode = 1;
                        in->ended = 1;
                    }
                }
                if (in->token_id == kIdEnd)
                    return;
                // Nothing holds a run that ended under a debugger that is not there.
                if (in->ended && !held && !in->debug_window)
                    return;
            }
        } catch (const MacroAbort&) {
            if (!in->debug_mode || !in->debug_window)
                return;
            in->debug_mode = 1;
            // What is left of a typed statement that failed is dropped.
            in->cmd_text[0] = '\0';
            in->inject_pos = in->cmd_text;
        }
    }
}

void cleanup(MacroInterp* in)
{
    mac_debug_close(in);
    ui_flash_close(in->app);
    mac_files_close_all(in);
    mac_printer_close(in);
    if (in->file)
        std::fclose(in->file);
    in->file = nullptr;
    if (in->temp_path[0])
        std::remove(in->temp_path);
    mac_forms_free(in);
}

}  // namespace

MacroInterp* mac_interp_new()
{
    auto* in = new (std::nothrow) MacroInterp{};
    if (!in)
        return nullptr;
    in->page_buf = static_cast<char*>(std::calloc(1, kMacPageSize + 1));
    if (!in->page_buf) {
        delete in;
        return nullptr;
    }
    in->page_size = kMacPageSize;
    for (std::int32_t& t : in->def_types)
        t = -1;
    in->last_error = -1;
    in->inject_pos = in->cmd_text;
    return in;
}

void mac_interp_free(MacroInterp* in)
{
    if (!in)
        return;
    mac_vars_free(in);
    std::free(in->page_buf);
    delete in;
}

void mac_set_chained(const char* name)
{
    mac_copy(g_chained, name, sizeof g_chained);
}

int mac_reanchor_flag()
{
    return g_reanchor;
}

void mac_set_reanchor_flag(int on)
{
    g_reanchor = on;
}

int mac_run_program(AppState* app, const char* path, int relative, int ref_x, int ref_y, int* exit_flag, int debug,
                    int play_depth)
{
    MacroInterp* in = mac_interp_new();
    if (!in) {
        mac_report_start_failure(path, 38);
        return 1;
    }
    in->app = app;
    in->relative = relative;
    in->ref_x = ref_x;
    in->ref_y = ref_y;
    in->debug_mode = debug ? 1 : 0;
    in->play_depth = play_depth;
    g_interrupt = false;

    char dir[kPathSize];
    path_dir_of(path, dir);
    mac_copy(in->source_dir, dir, sizeof in->source_dir);
    char failed[kMacPathSize * 2] = "";
    int number = 60;
    bool expanded = mac_expand_includes(in, path, failed, sizeof failed, &number) != 0;
    if (!expanded || !mac_open_program(in)) {
        // A macro that cannot start is reported like a macro error.
        if (expanded)
            mac_copy(failed, in->temp_path, sizeof failed);
        mac_report_start_failure(failed, number);
        cleanup(in);
        mac_interp_free(in);
        return 1;
    }
    bool checked = false;
    try {
        mac_scan_labels(in);
        mac_check_blocks(in);
        checked = true;
    } catch (const MacroAbort&) {
        checked = false;
    }
    if (checked)
        statement_loop(in);
    if (exit_flag)
        *exit_flag = in->exit_flag;
    cleanup(in);
    if (in->exit_flag == 0)
        g_reanchor = 1;
    mac_interp_free(in);
    return 0;
}

int mac_run_file(AppState* app, const char* path, int relative, int ref_x, int ref_y, int debug)
{
    if (!path || ui_macro_suspend_active())
        return 0;
    char current[kMacPathSize];
    mac_copy(current, path, sizeof current);
    CommandState* c = app->command;
    ui_feedback_erase(app);
    app->ready2 = 0;
    c->done = 0;
    c->macro_running = 1;
    tool_windows_enable(app, 0);
    mac_offset_reset();
    g_statements = 0;
    int exit_flag = 0;
    int failed = 0;
    do {
        g_chained[0] = '\0';
        failed = mac_run_program(app, current, relative, ref_x, ref_y, &exit_flag, debug, 0);
        mac_copy(current, g_chained, sizeof current);
    } while (current[0] && !failed);
    // a job a load set aside for a conversion that never ran comes back
    odb_import_playback_ended(app);
    if (exit_flag == 0) {
        end_active_command(app);
        c->done = 1;
    }
    tool_windows_enable(app, 1);
    app->ready2 = 1;
    ui_feedback_redraw(app);
    c->macro_running = 0;
    ui_focus_main(app);
    return 0;
}

int mac_check_interrupt(AppState* app)
{
    if (!g_interrupt)
        return 0;
    g_interrupt = false;
    char value[10];
    ini_read("Show Messages", "Macro Interrupt", "Yes", value, sizeof value);
    if (str_icompare(value, "No") == 0) {
        end_active_command(app);
        return 1;
    }
    int show = 1;
    int ok = ui_ask_ok_cancel_show_again(app, "Interrupt Macro?", "Macro Play", &show) == 0;
    if (ok)
        end_active_command(app);
    ini_write("Show Messages", "Macro Interrupt", show ? "Yes" : "No");
    return ok ? 1 : 0;
}

void mac_request_interrupt()
{
    g_interrupt = true;
}

void mac_set_statement_limit(long limit)
{
    g_statement_limit = limit > 0 ? limit : 0;
}

int mac_request_run(AppState* state, const char* path, int relative, int x, int y)
{
    if (!state || !path || !*path || !state->deferred_run)
        return 0;
    // A macro name longer than the request holds is refused, not cut.
    if (std::strlen(path) >= std::size_t(kMacPathSize))
        return 0;
    mru_macro_push(state, path);
    if (!app_deferred_buffer(state, int(sizeof(RunRequest))))
        return 0;
    RunRequest r{};
    mac_copy(r.path, path, sizeof r.path);
    r.x = x;
    r.y = y;
    r.relative = relative;
    std::memcpy(state->deferred_run->buffer, &r, sizeof r);
    app_deferred_set_code(state, kDeferredMacroPlay);
    app_deferred_post(state);
    return 1;
}

int mac_request_play(AppState* state)
{
    DeferredRun* d = state ? state->deferred_run : nullptr;
    if (!d || !d->buffer || d->size < int(sizeof(RunRequest)))
        return 0;
    RunRequest r;
    std::memcpy(&r, d->buffer, sizeof r);
    r.path[kMacPathSize - 1] = '\0';
    mac_run_file(state, r.path, r.relative, r.x, r.y, macro_debug_on(state) ? 1 : 0);
    return 1;
}
