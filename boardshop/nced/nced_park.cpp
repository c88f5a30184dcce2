// Machine park locations (ParkLocations): the drill and mill machines' start
// and end points for board and for panel NC data, their design-file section,
// the four setter macro commands, the origin question and MACHINE_PARK_DLG.
#include "nced/nced.h"

#include <cstdio>
#include <cstring>

#include "design/design.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "plat/plat.h"

using namespace plat;

namespace {

ParkLocations g_park;  // for the program run; reset with the design

constexpr int kParkFirstCommand = 10864;  // "nc_set_drill_start@" .. "nc_set_mill_end@"
constexpr int kParkdlgFirstField = 1001, kParkdlgFirstUnit = 1009, kParkdlgOk = 1013, kParkdlgCancel = 1014;

ParkPoint* park_set_of(int panel) { return panel ? g_park.panel : g_park.board; }

} // namespace

ParkLocations* nced_park_locations() { return &g_park; }

ParkPoint* nced_park_current_set(AppState* app) { return park_set_of(nced_panel_mode(app)); }

void nced_park_reset() { g_park = ParkLocations{}; }

int nced_park_write(std::FILE* f, int panel)
{
    if (!f || std::fprintf(f, "*PARK_POSITIONS\n") < 0)
        return 1;
    const ParkPoint* set = park_set_of(panel);
    for (int i = 0; i < kParkPoints; ++i)
        if (std::fprintf(f, "%s %ld %ld\n", "PARK_POSITION", long(set[i].x), long(set[i].y)) < 0)
            return 1;
    return std::fprintf(f, "*END_PARK_POSITIONS\n") < 0 ? 1 : 0;
}

int nced_park_read(std::FILE* f, int panel)
{
    ParkPoint* set = park_set_of(panel);
    char word[64];
    int read = 0;
    if (!dsn_read_word(f, word, sizeof word))
        return 0;
    while (read < kParkPoints && std::strcmp(word, "PARK_POSITION") == 0) {
        std::int32_t v[2];
        if (dsn_read_coords(f, v, 2) != 2)
            return 0;
        set[read].x = v[0];
        set[read].y = v[1];
        ++read;
        if (!dsn_read_word(f, word, sizeof word))
            return 0;
    }
    return 1;
}

int mc_nc_set_start_end(AppState* app, int which, int x, int y)
{
    if (!app || which < 0 || which >= kParkPoints)
        return 0;
    ParkPoint& p = nced_park_current_set(app)[which];
    if (p.x == x && p.y == y)
        return 1;
    p = ParkPoint{x, y};
    app_mark_modified(app);
    return 1;
}

int nced_park_ask_origin(AppState* app, std::int32_t x, std::int32_t y, int machine)
{
    const bool mill = machine == 2;
    const char* text = mill ? "Should the mill machine start and end park locations be set to the Mill Origin?"
                            : "Should the drill machine start and end park locations be set to the Drill Origin?";
    if (ui_ask_yes_no(app, text, mill ? "Mill Machine Park Location" : "Drill Machine Park Location") != kAnswerYes)
        return 0;
    ParkPoint* set = nced_park_current_set(app);
    const int first = mill ? 2 : 0;
    set[first] = set[first + 1] = ParkPoint{x, y};
    app_mark_modified(app);
    return 1;
}

// ---- MACHINE_PARK_DLG (command 1258) ------------------------------------------------

namespace {

AppState* g_parkdlg_app = nullptr;

void parkdlg_show(HWND dlg, int id, std::int32_t value)
{
    SetDlgItemText(dlg, id, unit_format_db_cur_trimmed(g_parkdlg_app, value));
}

// 1 read into value and shown again in standard form; 0 refused (the
// reader reported it and the field keeps the focus)
int parkdlg_read(HWND dlg, int id, std::int32_t* value)
{
    if (ui_dlg_read_coord(dlg, id, g_parkdlg_app->settings->unit_system, value) != 0) {
        SetFocus(GetDlgItem(dlg, id));
        return 0;
    }
    parkdlg_show(dlg, id, *value);
    return 1;
}

void parkdlg_init(HWND dlg)
{
    const ParkPoint* set = nced_park_current_set(g_parkdlg_app);
    for (int i = 0; i < kParkPoints; ++i) {
        parkdlg_show(dlg, kParkdlgFirstField + 2 * i, set[i].x);
        parkdlg_show(dlg, kParkdlgFirstField + 2 * i + 1, set[i].y);
        SetDlgItemText(dlg, kParkdlgFirstUnit + i, g_parkdlg_app->settings->unit_system == 1 ? "MMs" : "Inches");
    }
}

void parkdlg_ok(HWND dlg)
{
    std::int32_t v[2 * kParkPoints];
    for (int i = 0; i < 2 * kParkPoints; ++i)
        if (!parkdlg_read(dlg, kParkdlgFirstField + i, &v[i]))
            return;
    EndDialog(dlg, kParkdlgOk);
    const ParkPoint* set = nced_park_current_set(g_parkdlg_app);
    for (int i = 0; i < kParkPoints; ++i)
        if (set[i].x != v[2 * i] || set[i].y != v[2 * i + 1])
            cmd_macro_post(g_parkdlg_app, kParkFirstCommand + i, v[2 * i], v[2 * i + 1], 0, 0, 0, nullptr);
}

LRESULT parkdlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        parkdlg_init(dlg);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (id >= kParkdlgFirstField && id < kParkdlgFirstField + 2 * kParkPoints) {
            std::int32_t v = 0;
            if (HIWORD(wp) == EN_KILLFOCUS)
                parkdlg_read(dlg, id, &v);
            return TRUE;
        }
        switch (id) {
        case kParkdlgOk:
        case IDOK:
            parkdlg_ok(dlg);
            return TRUE;
        case kParkdlgCancel:
        case IDCANCEL:
            EndDialog(dlg, kParkdlgCancel);
            return TRUE;
        default:
            return FALSE;
        }
    }
    case WM_CLOSE:
        EndDialog(dlg, kParkdlgCancel);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

int cmd_nced_info_show_set_park_locations(AppState* app)
{
    if (!app)
        return 0;
    g_parkdlg_app = app;
    return DialogBoxParam(app->window ? app->window->instance : nullptr, "MACHINE_PARK_DLG",
                          app->window ? app->window->main : nullptr, parkdlg_proc, 0) == kParkdlgOk
               ? 1
               : 0;
}

void nced_park_job_spans(JobSpans* spans) { job_span(spans, g_park, kJobCopied); }
