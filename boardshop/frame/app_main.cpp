// The program's spine: the entry point, start-up in its fixed order, the
// command line, the main window class and window, the message loop, the
// main window procedure and the shut-down.
#include "frame/file_cmds.h"
#include "frame/frame.h"
#include "frame/neighbours.h"
#include "frame/plat_all.h"

#include <cfenv>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace plat;

namespace {

HWND g_main = nullptr;
char g_macro_file[kPathSize];
char g_design_file[kPathSize];
UINT_PTR g_timer = 0;
HHOOK g_hook = nullptr;
int g_help_latch = 0;
int g_arrow_count = 1;
int g_autosave_pending = 0;
int g_error_shown = 0;  // start-up failed or an error reached the user
int g_opening = 0;      // depth of the design opens and imports running
// What a warning or error box shown while a design file is opened or
// imported means for a batch run. A box that tells of data lost, refused or
// not read fails the run (exit 1); one that tells of an assumption the
// program made while the data came in whole (a unit taken, a default width,
// a font put in for a missing one, odd pads read as custom shapes, records
// passed over on purpose and listed) is printed on standard error and the
// run still succeeds. A box that no row matches fails the run. A row names a
// message of the message file, or (module 0) gives its own text; in either,
// %s and %d stand for any text and any whole number.
struct AppBoxKind {
    int module, message;
    const char* pattern;
    bool fails;
};

// clang-format off
const AppBoxKind kAppBoxKinds[] = {
    // assumptions: the run succeeds
    {372, 10,  nullptr, false},  // DXF without a unit: read in the unit chosen
    {222, 101, nullptr, false},  // ACCEL unit unknown: mils taken
    {222, 102, nullptr, false},  // ACCEL unit not a keyword: the units stay
    {222, 127, nullptr, false},  // ACCEL arc without a width: 5 mil taken
    {222, 327, nullptr, false},  // ACCEL line without a width: 5 mil taken
    {222, 191, nullptr, false},  // ACCEL text style's font missing: the current font taken
    {213, 230, nullptr, false},  // PADS pad copper read as custom pad shapes, as the PADS export writes odd pads
    {213, 64,  nullptr, false},  // PADS pour outline without a hatch area: it holds no copper
    {0,   0,   "%s: %d record(s) passed over.", false},  // the list of records passed over on purpose
    // an ODB++ panel step chosen to load as a board: its parts come in flattened
    {0,   0,   "Warning: loading a panel as a PCB will result \nin components and nets being flattened.", false},
    // data lost, refused or not read: the run fails
    {372, 8,   nullptr, true},   // DXF block inserting itself: nested inserts left out
    {222, 100, nullptr, true},   // ACCEL objects not read
    {222, 103, nullptr, true},
    {222, 106, nullptr, true},
    {222, 113, nullptr, true},
    {222, 143, nullptr, true},
    {222, 413, nullptr, true},
    {222, 130, nullptr, true},   // ACCEL object out of place
    {222, 176, nullptr, true},   // ACCEL polygon pad not made
    {222, 304, nullptr, true},   // ACCEL texts cut
    {222, 308, nullptr, true},   // ACCEL pour of unknown type
    {222, 450, nullptr, true},   // ACCEL fill polygon of another net
    {213, 3,   nullptr, true},   // PADS data not converted
    {213, 20,  nullptr, true},
    {213, 33,  nullptr, true},

    {213, 67,  nullptr, true},
    {213, 218, nullptr, true},
    {213, 231, nullptr, true},
    {213, 232, nullptr, true},
    {213, 233, nullptr, true},
    {213, 234, nullptr, true},
    {213, 235, nullptr, true},
    {213, 236, nullptr, true},
    {213, 237, nullptr, true},
    {213, 238, nullptr, true},
    {213, 239, nullptr, true},
    {213, 240, nullptr, true},
    {213, 241, nullptr, true},
    {213, 242, nullptr, true},
    {147, 1,   nullptr, true},   // fill members and voids skipped
    {147, 2,   nullptr, true},
};
// clang-format on

// Whether `text` is what `pattern` prints, %s standing for any text
// (line breaks too) and %d for an optionally signed run of digits.
bool app_box_matches(const char* pattern, const char* text)
{
    while (*pattern) {
        if (pattern[0] == '%' && pattern[1] == 's') {
            for (const char* t = text;; ++t) {
                if (app_box_matches(pattern + 2, t))
                    return true;
                if (!*t)
                    return false;
            }
        }
        if (pattern[0] == '%' && pattern[1] == 'd') {
            const char* t = text + (*text == '-');
            if (*t < '0' || *t > '9')
                return false;
            while (*t >= '0' && *t <= '9')
                ++t;
            text = t;
            pattern += 2;
            continue;
        }
        if (*pattern != *text)
            return false;
        ++pattern;
        ++text;
    }
    return *text == '\0';
}

// A box shown while a design file is opened or imported: whether it fails
// the batch run (the table above; a box no row matches does).
bool app_box_fails(const char* text)
{
    if (!text)
        return true;
    for (const AppBoxKind& kind : kAppBoxKinds) {
        const char* pattern = kind.module ? msg_text(kind.module, kind.message) : kind.pattern;
        if (pattern && *pattern && app_box_matches(pattern, text))
            return kind.fails;
    }
    return true;
}

// Boxes shown while a file was read that tell of data lost, refused or not
// read: an import that stands after one is refused (model/import_guard.cpp).
int g_data_lost_boxes = 0;

}  // namespace

void app_box_answered(UINT type, const char*, const char* text)
{
    const UINT icon = type & MB_ICONMASK;
    if (g_opening > 0 && (icon == MB_ICONHAND || icon == MB_ICONEXCLAMATION) && app_box_fails(text)) {
        g_error_shown = 1;
        ++g_data_lost_boxes;
    }
}

namespace {
OptionTables g_tables{};

const char* const kMainClass = "Korvel";
char g_program_file[kPathSize];
char g_full_command_line[kCommandLineMax + 1];

// ---- command line ---------------------------------------------------------------

// A macro switch with nothing after its letter takes the next word.
bool g_macro_word_next = false;

// A word is a switch when it begins with '-', or with '/' and holds no
// further '/' (an absolute path here begins with '/' too).
bool is_switch(const char* word)
{
    if (word[0] == '-')
        return true;
    return word[0] == '/' && !std::strchr(word + 1, '/');
}

void take_word(const char* word, bool skip_exe)
{
    if (!*word)
        return;
    if (g_macro_word_next) {
        g_macro_word_next = false;
        if (!is_switch(word)) {
            app_copy_bounded(g_macro_file, word, kPathSize);
            return;
        }
    }
    if (is_switch(word)) {
        if (word[1] == 'M' || word[1] == 'm') {
            app_copy_bounded(g_macro_file, word + 2, kPathSize);
            g_macro_word_next = word[2] == '\0';
        }
        return;
    }
    if (skip_exe) {
        char ext[kPathSize];
        path_ext(word, ext);
        if (str_icompare(ext, "exe") == 0)
            return;
    }
    app_copy_bounded(g_design_file, word, kPathSize);
}

void take_quoted_word(void*, const char* word)
{
    take_word(word, true);
}

void parse_quoted(const char* full)
{
    char line[kCommandLineMax + 1];
    str_copy_n(line, full, sizeof line);
    // Drop the program's own name: up to the first blank outside quotes. A
    // doubled quote toggles twice, so it cannot end the name early.
    const char* p = line;
    bool quoted = false;
    for (; *p; ++p) {
        if (*p == '"')
            quoted = !quoted;
        else if (*p == ' ' && !quoted)
            break;
    }
    app_command_line_split(p, take_quoted_word, nullptr);
}

void parse_plain(const char* text)
{
    char line[kCommandLineMax + 1];
    str_copy_n(line, text, sizeof line);
    char* save = nullptr;
    for (char* w = strtok_r(line, " \t\r\n", &save); w; w = strtok_r(nullptr, " \t\r\n", &save))
        take_word(w, false);
}

// ---- built-in files -------------------------------------------------------------------

const char* const kColorLines =
    "[Colors]\n"
    "Color_01=0000FF\nColor_02=00007F\nColor_03=00FF00\nColor_04=007F00\n"
    "Color_05=FF0000\nColor_06=7F0000\nColor_07=00FFFF\nColor_08=007F7F\n"
    "Color_09=FFFF00\nColor_10=7F7F00\nColor_11=FF00FF\nColor_12=7F007F\n"
    "Color_13=C0C0C0\nColor_14=808080\nColor_15=0080FF\nColor_16=C08080\n";

// ---- option-name tables -------------------------------------------------------------------

const char** make_table(std::initializer_list<const char*> entries)
{
    const char** t = str_table_new(int(entries.size()) + 1);
    int i = 0;
    for (const char* e : entries)
        str_table_set(t, i++, e);
    return t;
}

// ---- main window helpers --------------------------------------------------------------------

void menu_mark(AppState* s, int id, bool on)
{
    if (on)
        ui_menu_check(s, id);
    else
        ui_menu_uncheck(s, id);
}

AppState* state_of(HWND hwnd)
{
    AppState* s = hwnd ? reinterpret_cast<AppState*>(GetWindowLongPtr(hwnd, 0)) : nullptr;
    return s ? s : app_state_current();
}

bool app_main_macro_running(AppState* s)
{
    return s && s->command && s->command->macro_running;
}

bool text_entry_active(AppState* s)
{
    if (!s || !s->command || !s->command->sub_state)
        return false;
    int id = s->command->id;
    return id == 205 || id == 330 || id == 228;
}

LRESULT msgfilter_proc(int code, WPARAM wp, LPARAM lp);

void on_create(HWND hwnd)
{
    g_timer = SetTimer(hwnd, kMainTimerId, 1000, nullptr);
    g_hook = SetWindowsHookEx(WH_MSGFILTER, msgfilter_proc, nullptr, GetCurrentThreadId());
}

void (*g_shutdown_trace)(const char* step) = nullptr;

void shutdown_step(const char* step)
{
    if (g_shutdown_trace)
        g_shutdown_trace(step);
}

void on_destroy(HWND hwnd)
{
    AppState* s = state_of(hwnd);
    if (s) {
        shutdown_step("window placement");
        app_save_window_placement(s);
        shutdown_step("recent-file lists");
        mru_design_save(s);
        shutdown_step("attribute lists");
        attr_lists_release();
        shutdown_step("printer record");
        printer_free();
        shutdown_step("panoramic window");
        ui_panoramic_close(s);
        shutdown_step("command toolbar");
        ui_toolbar_close(s);
        shutdown_step("status bar");
        ui_statbar_destroy(s);
        shutdown_step("layer bar");
        lyr_bar_close(s);
        shutdown_step("panel model");
        if (s->panel)
            pnl_model_free(s->panel);
        shutdown_step("device context and timer");
        if (s->window->dc)
            app_dc_release(hwnd, s->window->dc);
    }
    if (g_timer) {
        KillTimer(hwnd, kMainTimerId);
        g_timer = 0;
    }
    shutdown_step("menu bars, hook and help");
    if (s)
        ui_menus_destroy_others(s);
    if (g_hook) {
        UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
    help_quit(s);
    if (s) {
        shutdown_step("deferred run request");
        app_deferred_destroy(s);
    }
    PostQuitMessage(0);
}

void on_size(AppState* s, HWND hwnd, WPARAM wp, LPARAM lp)
{
    if (wp == SIZE_MINIMIZED || !s)
        return;
    s->window->resized = 1;
    s->settings->full_redraw = 1;
    view_window_resized(s, LOWORD(lp), HIWORD(lp));
    if (s->window->toolbar)
        ui_toolbar_fit_width(s->window->toolbar);
    if (s->window->status_bar)
        ui_statbar_layout(s);
    lyr_bar_redraw(s);
    (void)hwnd;
}

LRESULT app_main_on_command(AppState* s, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (LOWORD(wp)) {
    case kCmdAutosave:
        app_autosave_command(s);
        g_autosave_pending = 0;
        return DefWindowProc(hwnd, msg, wp, lp);
    case kCmdCloseModelessLater:
        ui_modeless_close(s, reinterpret_cast<HWND>(lp));
        return DefWindowProc(hwnd, msg, wp, lp);
    case kCmdBanner:
        ui_banner_show(hwnd, s ? s->window->instance : nullptr);
        break;  // then as an ordinary command
    case kCmdDeferredRun:
        app_deferred_run(s);
        return DefWindowProc(hwnd, msg, wp, lp);
    case kCmdOpenCommandLineDesign:
        app_open_command_line_design(s);
        return DefWindowProc(hwnd, msg, wp, lp);
    }
    if (!app_main_macro_running(s))
        cmd_input_dispatch(s, msg, wp);
    return 0;
}

}  // namespace

// ---- the message-filter hook ----------------------------------------------------------------

namespace {

LRESULT msgfilter_proc(int code, WPARAM wp, LPARAM lp)
{
    auto* msg = reinterpret_cast<const MSG*>(lp);
    if (code >= 0 && msg && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) &&
        msg->wParam == VK_F1) {
        bool modifier = ui_shift_down() || ui_ctrl_down();
        if (msg->message == WM_KEYDOWN && !modifier) {
            if (!g_help_latch) {
                AppState* s = app_state_current();
                int id = ui_help_context(s);
                if (id)
                    help_context(s, id);
                else
                    help_contents(s);
            }
            g_help_latch = 1;
        } else {
            g_help_latch = 0;
        }
    }
    return CallNextHookEx(g_hook, code, wp, lp);
}

}  // namespace

LRESULT app_msgfilter_hook(int code, WPARAM wp, LPARAM lp)
{
    return msgfilter_proc(code, wp, lp);
}

// ---- entry points ---------------------------------------------------------------------

int app_win_main(HINSTANCE instance, HINSTANCE prev, const char* command_line, int)
{
    // Every floating-point exception masked while the program runs; the
    // caller's environment comes back afterwards.
    std::fenv_t saved;
    std::feholdexcept(&saved);
    int code = app_run(instance, prev, command_line);
    std::fesetenv(&saved);
    return code;
}

int app_run(HINSTANCE instance, HINSTANCE prev, const char* command_line)
{
    g_error_shown = 0;
    g_opening = 0;
    plat::set_box_observer(app_box_answered);
    app_register_templates();
    // 1-3.
    cmd_token_table_crc();
    mem_kit_start();
    anl_results_reset();

    // 4.
    char program[kPathSize];
    app_program_file(program, sizeof program);
    path_init_program(program);

    // 5.
    efn_write_simple(path_program_dir());
    romansim_write(path_program_dir());
    if (!path_exists(path_settings_file()))
        app_write_settings_colors(path_settings_file());

    // 6-7.
    app_parse_command_line(command_line, app_full_command_line());
    app_polygon_engine_start();

    // 8.
    if (!prev) {
        WNDCLASS wc{};
        wc.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC | CS_BYTEALIGNWINDOW;
        wc.lpfnWndProc = app_main_wndproc;
        wc.cbWndExtra = 4;
        wc.hInstance = instance;
        wc.hIcon = LoadIcon(instance, "Icon");
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = app_black_brush();
        wc.lpszClassName = kMainClass;
        if (!RegisterClass(&wc)) {
            app_note_error();
            return 0;
        }
        flash_register_class(instance);
    }

    // 9.
    int left = CW_USEDEFAULT, top = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
    int maximized = 1;
    if (!prev)
        app_read_window_extents(&left, &top, &width, &height, &maximized);

    // 10.
    g_main = CreateWindowEx(0, kMainClass, nullptr, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, left, top, width,
                            height, nullptr, nullptr, instance, nullptr);
    if (!g_main) {
        app_note_error();
        return 0;
    }

    // 11-12.
    msg_open("korvel.msg", 1, 0);
    HDC dc = app_dc_get(g_main);
    AppState* s = app_state_create(g_main, instance, dc, 0, 0xFFFFFF);
    app_state_set_current(s);
    SetWindowLongPtr(g_main, 0, reinterpret_cast<LONG_PTR>(s));
    msg_show_setup(s, 0);

    // 13.
    if (!app_deferred_create(s)) {
        MessageBox(nullptr, "Unable to allocate Supervisor Memory", nullptr, MB_OK | MB_TASKMODAL);
        app_note_error();
        PostMessage(g_main, WM_DESTROY, 0, 0);
    }

    // 14.
    if (!app_option_tables_fill()) {
        MessageBox(nullptr, "Unable to allocate tables", nullptr, MB_OK | MB_TASKMODAL);
        app_note_error();
        PostMessage(g_main, WM_DESTROY, 0, 0);
    }

    // 15-16.
    ui_menu_select_editor(s, "CAMEdMenu");
    print_startup(s);
    app_editor_docs_create(s);

    // 17.
    SessionState* ss = s->session;
    if (ss->select_mode & 0x80)
        edit_mode_group_toggle(s, 1);
    if (ss->select_mode & 0x20)
        edit_mode_cross_toggle(s, 1);
    if (ss->select_mode & 0x40)
        edit_mode_multiple_toggle(s, 1);

    // 18-19.
    s->settings->grid_visible[kEditorCam] = 0;
    ShowWindow(g_main, maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    ui_statbar_toggle(s, 1);
    // a run that plays the macro given on its command line is driven by it,
    // not by a user at the toolbar
    if (!*g_macro_file)
        ui_toolbar_start(s);
    mru_design_init(s);
    mru_macro_init(s);
    s->settings->grid_visible[kEditorCam] = 1;

    // 20.
    menu_mark(s, 411, s->settings->view_options[s->current_editor].film_box);
    menu_mark(s, 408, s->settings->composite_view);
    menu_mark(s, 407, s->window->panoramic != nullptr);

    // 21.
    cmd_macro_absolute(s);
    ui_menu_select_editor(s, "CapEdMenu");
    cmd_macro_absolute(s);
    ui_menu_select_editor(s, "PartEdMenu");
    cmd_macro_absolute(s);
    ui_menu_select_editor(s, "CAMEdMenu");
    cmd_macro_record_settings(s);

    // 22.
    ui_menu_uncheck(s, 408);
    ui_menu_gray(s, 408);
    macro_keys_load(s);
    ui_status_cursor_xy(s);

    // 23.
    ui_job_menu_update(s);
    ui_title_update(s);

    // 24.
    app_read_preferences(s);
    dsn_startup_defaults(s);

    // 25.
    ui_toolbar_fill_dcodes(s);
    ui_toolbar_fill_layers(s);
    undo_journals_reset(s);
    mem_reserve_init(s);
    ui_redraw_view(s);

    // 26.
    FontRec* before = s->settings->text_style.font;
    FontRec* simple = font_get(s, "SIMPLE.EFN");
    s->settings->text_style.font = simple;
    font_set_name(simple, "Simple");
    if (!simple || !font_load_glyphs(s, simple)) {
        int help = 0;
        const char* text = msg_get(3, 333, &help, nullptr, nullptr);
        msg_show(text, kSeverityError, help);
        app_note_error();
        PostMessage(g_main, WM_DESTROY, 0, 0);
    }
    if (before && before != simple && font_load_glyphs(s, before))
        s->settings->text_style.font = before;

    // 27.
    ui_status_message(s, msg_status_text(kMsgIdlePrompt));
    SetFocus(g_main);

    // 28-29.
    // The macro plays once the design is open (app_open_command_line_design
    // asks for it): reading the design pumps messages for its progress
    // meter, and a macro run from there would see half a design.
    if (*g_design_file)
        PostMessage(g_main, WM_COMMAND, kCmdOpenCommandLineDesign, 0);
    else if (*g_macro_file)
        app_macro_run_request(s, g_macro_file);
    PostMessage(g_main, WM_COMMAND, kCmdBanner, 0);
    startup_done(g_main);

    // 30.
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0))
        ui_message_pump_step(s, &msg);

    // 31.
    shutdown_step("aperture table");
    apt_table_release(s->apertures);
    apt_temp_list_free(s->temp_apertures);
    shutdown_step("message file");
    msg_close();
    shutdown_step("polygon engine");
    app_polygon_engine_close();
    shutdown_step("memory layer");
    mem_kit_end();
    g_main = nullptr;
    return int(msg.wParam);
}

void ui_message_pump_step(AppState* s, const void* message)
{
    MSG* msg = const_cast<MSG*>(static_cast<const MSG*>(message));
    bool taken = false;
    if (s && s->window) {
        WindowState* w = s->window;
        HWND modeless[] = {w->panoramic, w->toolbar, w->status_bar, w->progress,
                           w->query1, w->query2, w->layer_bar, w->print_abort};
        for (HWND h : modeless)
            if (h && IsDialogMessage(h, msg))
                taken = true;
    }
    if (!taken)
        taken = ui_modeless_dispatch(msg) != 0;
    if (!taken) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
}

void app_set_shutdown_trace(void (*trace)(const char* step))
{
    g_shutdown_trace = trace;
}

void app_note_error()
{
    g_error_shown = 1;
}

int app_data_lost_boxes()
{
    return g_data_lost_boxes;
}

void app_opening_begin()
{
    ++g_opening;
}

void app_opening_end()
{
    if (g_opening > 0)
        --g_opening;
}

int app_batch_exit_status()
{
    return g_error_shown || plat::exit_status() ? 1 : 0;
}

[[noreturn]] void app_exit()
{
    std::fflush(nullptr);
    std::exit(0);
}

void app_destroy_main_window()
{
    if (g_main && IsWindow(g_main))
        DestroyWindow(g_main);
}

plat::HWND app_main_window()
{
    return g_main;
}

void app_read_preferences(AppState* s)
{
    ui_toolbar_help_load(s);
    pref_read_keys();
    colors_read();
}

// ---- the program file and the full command line ---------------------------------------

void app_set_program_file(const char* path)
{
    str_copy_n(g_program_file, path, kPathSize);
}

char* app_program_file(char* dst, int size)
{
    if (!*g_program_file) {
        // The running program's own file, as the system names it.
        char buf[kPathSize];
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        buf[n > 0 ? n : 0] = '\0';
        str_copy_n(g_program_file, buf, kPathSize);
    }
    return str_copy_n(dst, g_program_file, size);
}

void app_set_full_command_line(const char* text)
{
    str_copy_n(g_full_command_line, text, sizeof g_full_command_line);
}

const char* app_full_command_line()
{
    return g_full_command_line;
}

// ---- command line ---------------------------------------------------------------------

char* app_copy_bounded(char* dst, const char* src, int size)
{
    if (!dst || !src)
        return dst;
    return str_copy_n(dst, src, size);
}

void app_parse_command_line(const char* command_line, const char* full_command_line)
{
    g_macro_file[0] = '\0';
    g_design_file[0] = '\0';
    g_macro_word_next = false;
    char choice[16];
    ini_read("Preferences", "ParseCommandLineWithSpaces", "Yes", choice, sizeof choice);
    if (str_icompare(choice, "NO") == 0) {
        parse_plain(command_line ? command_line : "");
        return;
    }
    if (!command_line || !*command_line)
        return;
    parse_quoted(full_command_line ? full_command_line : "");
}

int app_command_line_check(int argc, const char* const* argv, char* bad, int size)
{
    if (bad && size > 0)
        bad[0] = '\0';
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i] ? argv[i] : "";
        if (std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0 || std::strcmp(word, "/?") == 0)
            return 1;
        // the macro switch is the one switch; a word after a bare /M that is
        // no switch is the macro's name, like any other word that is none
        if (!*word || !is_switch(word) || word[1] == 'M' || word[1] == 'm')
            continue;
        if (bad && size > 0)
            str_copy_n(bad, word, size);
        return 2;
    }
    return 0;
}

const char* app_usage_text()
{
    return "usage: boardshop [DESIGN] [/M MACRO]\n"
           "  DESIGN      design file to open\n"
           "  /M MACRO    play the macro (also /MMACRO, -M MACRO); the run is then\n"
           "              headless and ends when the macro has played\n"
           "  --help, -h, /?  show this text\n"
           "Without a display, or with KORVEL_HEADLESS=1, every run is headless.\n";
}

void app_command_line_split(const char* line, void (*take)(void* context, const char* word), void* context)
{
    std::string word;
    bool in_word = false;  // a quoted empty word is a word too
    bool quoted = false;
    for (const char* p = line ? line : "";; ++p) {
        char c = *p;
        if (c == '"') {
            if (quoted && p[1] == '"') {
                word += '"';
                ++p;
            } else {
                quoted = !quoted;
            }
            in_word = true;
            continue;
        }
        if (c == '\0' || (c == ' ' && !quoted)) {
            if (in_word)
                take(context, word.c_str());
            word.clear();
            in_word = false;
            if (c == '\0')
                return;
            continue;
        }
        word += c;
        in_word = true;
    }
}

void app_command_line_append(char* line, int size, const char* word)
{
    if (!line || size < 1 || !word)
        return;
    std::string out = *line ? " " : "";
    if (*word && !std::strpbrk(word, " \t\"")) {
        out += word;
    } else {
        out += '"';
        for (const char* p = word; *p; ++p) {
            if (*p == '"')
                out += '"';
            out += *p;
        }
        out += '"';
    }
    str_append_n(line, out.c_str(), size);
}

const char* app_macro_file_name() { return g_macro_file; }
const char* app_design_file_name() { return g_design_file; }

// ---- built-in files ---------------------------------------------------------------------

// Written beside the name and renamed over it when whole: a second program
// starting at the same time finds no file or the whole one.
int app_write_settings_colors(const char* settings_file)
{
    char temp[kPathSize];
    std::FILE* f = settings_file && *settings_file ? out_file_open(settings_file, "w", temp) : nullptr;
    if (!f)
        return 0;  // skipped silently
    return out_file_close(f, temp, settings_file, std::fputs(kColorLines, f) >= 0 ? 1 : 0);
}

// ---- option-name tables -------------------------------------------------------------------

int app_option_tables_fill()
{
    OptionTables& t = g_tables;
    t.zero_suppression = make_table({"Leading", "Trailing", "None"});
    t.coordinate_mode = make_table({"Abs", "Inc"});
    t.three_state = make_table({"On", "Off", "Ref"});
    t.units = make_table({"Inch", "mm"});
    t.photoplot_format = make_table({"RS274", "RS274-X", "Fire 9XXX", "Barco"});
    t.plotter_format = make_table({"HPGL", "IPC350", "HPGL/2"});
    t.drill_format = make_table({"Excellon 2", "Sieb & Meyer 1000", "Sieb & Meyer 3000"});
    t.mill_format = make_table({"Excellon 2", "Sieb & Meyer 1000", "Sieb & Meyer 3000"});
    t.digits_1_5 = make_table({"1", "2", "3", "4", "5"});
    t.digits_0_6 = make_table({"0", "1", "2", "3", "4", "5", "6"});
    t.aplist_token = make_table({"GAP", "ALS", "GERBTOOL", "LAVENIR 1", "LAVENIR 2", "ALLEGRO", "CADSTAR",
                                 "MAXEDS", "MENTOR", "ORCAD", "ORCAD 386", "PADS", "PCAD", "PCAD6", "PROTEL",
                                 "TANGO", "MENTOR 7", "MENTOR 8"});
    t.aplist_name = make_table({"Qesh Family", "ALS View", "GerbTool", "Lavenir 1", "Lavenir 2", "Allegro",
                                "CadStar", "MaxEDS", "Mentor", "Orcad", "Orcad/386", "PADS PCB", "PCAD",
                                "PCAD 6", "Protel", "Tango", "Mentor 7", "Mentor 8"});
    t.aplist_ext = make_table({"gap", "pen", "map", "env", "env", "txt", "usr", "fmt", "apt", "orc", "orc",
                               "rep", "apr", "apr", "apt", "apr", "apt", "apt"});
    const char** all[] = {t.zero_suppression, t.coordinate_mode, t.three_state, t.units,
                          t.photoplot_format, t.plotter_format, t.drill_format, t.mill_format,
                          t.digits_1_5, t.digits_0_6, t.aplist_token, t.aplist_name, t.aplist_ext};
    for (const char** table : all)
        if (!table)
            return 0;
    return 1;
}

const OptionTables& app_option_tables()
{
    return g_tables;
}

// ---- window extents and placement ----------------------------------------------------------

void app_read_window_extents(int* left, int* top, int* width, int* height, int* maximized)
{
    int screen_w = GetSystemMetrics(SM_CXFULLSCREEN);
    int screen_h = GetSystemMetrics(SM_CYFULLSCREEN);
    int frame_menu = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYMENU);
    int def_w = screen_w;
    int def_h = screen_h + frame_menu;
    *left = 0;
    *top = 0;
    *width = def_w;
    *height = def_h;

    char text[128];
    ini_read("Korvel", "WindowExtents", "", text, sizeof text);
    if (*text) {
        int l = 0, t = 0, w = def_w, h = def_h;
        std::sscanf(text, "%d, %d, %d, %d", &l, &t, &w, &h);
        if (l < screen_w && t < screen_h && t > frame_menu && w <= def_w && h <= def_h) {
            *left = l;
            *top = t;
            *width = w;
            *height = h;
        }
    }
    ini_read("Korvel", "Maximized", "Yes", text, sizeof text);
    *maximized = str_icompare(text, "No") == 0 ? 0 : 1;
}

void app_save_window_placement(AppState* s)
{
    HWND hwnd = s && s->window ? s->window->main : nullptr;
    if (!hwnd)
        return;
    if (IsZoomed(hwnd)) {
        ini_write("Korvel", "Maximized", "Yes");
        return;
    }
    RECT r;
    GetWindowRect(hwnd, &r);
    char text[96];
    str_format(text, sizeof text, "%d, %d, %d, %d", int(r.left), int(r.top), int(r.right - r.left),
               int(r.bottom - r.top));
    ini_write("Korvel", "WindowExtents", text);
    ini_write("Korvel", "Maximized", "No");
}

void app_open_command_line_design(AppState* s)
{
    char path[kPathSize];
    str_copy_n(path, g_design_file, sizeof path);
    path_absolute(path);
    if (!path_has_ext(path))
        path_default_ext(path, file_kind_default_ext(1000));
    const int opened = file_open_design(s, path);
    ui_status_message(s, msg_status_text(kMsgIdlePrompt));
    if (!opened && plat::run_mode() == plat::RunMode::Batch) {
        // A batch run without its design cannot do its job: the macro, which
        // would work on an empty design, is not played.
        app_note_error();
        return;
    }
    if (*g_macro_file)
        app_macro_run_request(s, g_macro_file);
}

// ---- the main window procedure --------------------------------------------------------------

LRESULT app_main_wndproc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    AppState* s = state_of(hwnd);
    switch (msg) {
    case WM_CREATE:
        on_create(hwnd);
        return 0;
    case WM_CLOSE:
        if (s && !file_exit_confirm(s))
            return 0;
        return DefWindowProc(hwnd, msg, wp, lp);
    case WM_DESTROY:
        on_destroy(hwnd);
        return 0;
    case WM_SIZE:
        on_size(s, hwnd, wp, lp);
        return DefWindowProc(hwnd, msg, wp, lp);
    case WM_PAINT:
        if (s)
            view_paint(s);
        return DefWindowProc(hwnd, msg, wp, lp);
    case WM_KEYDOWN:
        if (app_main_macro_running(s)) {
            if (wp == VK_ESCAPE)
                mac_request_interrupt();
            return DefWindowProc(hwnd, msg, wp, lp);
        }
        if (text_entry_active(s))
            return DefWindowProc(hwnd, msg, wp, lp);
        if (wp >= VK_LEFT && wp <= VK_DOWN) {
            app_arrow_key_move_cursor(s, int(wp));
            ++g_arrow_count;
            return DefWindowProc(hwnd, msg, wp, lp);
        }
        g_arrow_count = 1;
        cmd_input_dispatch(s, msg, wp);
        return 0;
    case WM_KEYUP:
        g_arrow_count = 1;
        if (text_entry_active(s))
            return DefWindowProc(hwnd, msg, wp, lp);
        if (!app_main_macro_running(s)) {
            cmd_input_dispatch(s, msg, wp);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wp, lp);
    case WM_CHAR:
        if (text_entry_active(s)) {
            if (s->command->id == 228)
                vartext_entry_char(s, int(wp));
            else
                text_entry_char(s, int(wp));
        }
        return DefWindowProc(hwnd, msg, wp, lp);
    case WM_COMMAND:
        return app_main_on_command(s, hwnd, msg, wp, lp);
    case WM_SYSCOMMAND:
        if ((wp & 0xFFF0) == SC_CLOSE) {
            if (mac_is_recording())
                cmd_macro_stop(s);
            if (app_main_macro_running(s) || ui_macro_suspend_active())
                return 1;
        }
        return DefWindowProc(hwnd, msg, wp, lp);
    case WM_TIMER:
        if (wp == kMainTimerId) {
            app_autosave_count(s);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wp, lp);
    case WM_INITMENUPOPUP:
        if (!HIWORD(lp))
            ui_menu_popup_update(s, reinterpret_cast<HMENU>(wp));
        return 0;
    case WM_MOUSEMOVE:
        app_mouse_move(s, lp);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (app_main_macro_running(s))
            return 0;
        cmd_input_dispatch(s, msg, wp);
        return DefWindowProc(hwnd, msg, wp, lp);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (!app_main_macro_running(s))
            cmd_input_dispatch(s, msg, wp);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

// ---- keys, mouse, autosave ---------------------------------------------------------------------

void app_arrow_key_move_cursor(AppState* s, int key)
{
    if (!s)
        return;
    std::int32_t x = s->session->cursor_x;
    std::int32_t y = s->session->cursor_y;
    snap_to_grid(s, &x, &y);
    const Settings* st = s->settings;
    int e = s->current_editor;
    std::int32_t two_px = view_px_to_db(s, 2);
    std::int32_t step_x = two_px, step_y = two_px;
    if (st->grid_snap[e]) {
        int grid = st->grid_index[e];
        int unit = st->unit_system > 0 ? 1 : 0;
        const std::int32_t* g = app_grid_entry(const_cast<Settings*>(st), e, grid, unit);
        if (view_db_to_px(s, g[0]) >= 2)
            step_x = g[0];
        if (view_db_to_px(s, g[1]) >= 2)
            step_y = g[1];
    }
    std::int64_t nx = x, ny = y;
    switch (key) {
    case VK_LEFT: nx -= std::int64_t(g_arrow_count) * step_x; break;
    case VK_RIGHT: nx += std::int64_t(g_arrow_count) * step_x; break;
    case VK_UP: ny += std::int64_t(g_arrow_count) * step_y; break;
    case VK_DOWN: ny -= std::int64_t(g_arrow_count) * step_y; break;
    }
    int px = 0, py = 0;
    view_world_to_screen(s, std::int32_t(nx), std::int32_t(ny), &px, &py);
    RECT r{};
    GetClientRect(s->window->main, &r);
    px = px < r.left ? r.left : (px > r.right ? r.right : px);
    py = py < r.top ? r.top : (py > r.bottom ? r.bottom : py);
    ui_cursor_to_client(s, px, py);
}

int app_arrow_repeat_count()
{
    return g_arrow_count;
}

void app_mouse_move(AppState* s, LPARAM lp)
{
    if (!s || app_main_macro_running(s))
        return;
    s->pointer->client_x = std::int16_t(LOWORD(lp));
    s->pointer->client_y = std::int16_t(HIWORD(lp));
    ui_cursor_refresh(s);
    if (ui_ctrl_down())
        cmd_ctrl_toggle_begin(s);
    else
        cmd_ctrl_toggle_end(s);
}

void app_autosave_count(AppState* s)
{
    if (!s)
        return;
    Settings* st = s->settings;
    if (!st->autosave_on) {
        st->autosave_seconds = 0;
        return;
    }
    if (st->autosave_seconds < st->autosave_minutes * 60) {
        ++st->autosave_seconds;
        return;
    }
    if (st->modified[s->current_editor]) {
        if (!g_autosave_pending) {
            PostMessage(s->window->main, WM_COMMAND, kCmdAutosave, 0);
            g_autosave_pending = 1;
        }
    } else {
        st->autosave_seconds = 0;
    }
}

void app_autosave_command(AppState* s)
{
    if (!s || s->command->id != 0)
        return;
    if (app_any_editor_modified(s))
        file_autobackup(s);
    s->settings->autosave_seconds = 0;
    ui_cursor_arrow();
    ui_feedback_set(s, 0, nullptr, nullptr);
    ui_status_message(s, msg_status_text(kMsgIdlePrompt));
}

int app_autosave_pending()
{
    return g_autosave_pending;
}
