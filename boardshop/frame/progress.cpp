// The progress meter, a strip docked along the bottom of the drawing area
// that long operations report to (ui_progress), and the flashing message
// window "Information..." in the middle of the main window (ui_flash). Each
// report pumps the pending messages, which is how Cancel and Escape reach the
// meter; the meter paces itself so that 0 to 100 takes at least 500 ms.
#include "frame/frame.h"
#include "frame/plat_all.h"

#include <cassert>
#include <cstdarg>

using namespace plat;

namespace {

struct ProgressMeter {
    std::int32_t percent;               // shown, 0..100
    std::int32_t blocks;                // bar blocks drawn (percent / 5)
    std::int32_t min_run_ms;            // 0 to 100 % takes at least this long
    std::int32_t cancelled;             // Cancel or Escape since the meter opened
    std::uint32_t start;                // clock when the meter opened
    RECT inside;                        // bar frame shrunk by 1 pixel
    RECT frame;                         // control 1000 in client coordinates
    HBRUSH brush;                       // menu colour
    HPEN frame_pen;                     // the bar's frame, menu text colour
    HBRUSH fill;                        // the bar's blocks, highlight colour
    AppState* state;
};

constexpr int kTitleSize = 80;          // 79 characters and the terminator
constexpr int kTextSize = 429;          // 428 characters and the terminator
constexpr int kFlashSize = 2048;
constexpr int kBar = 1000;
constexpr int kPercent = 1001;
constexpr int kLine = 1002;

ProgressMeter g_meter{0, 0, 500, 0, 0, {}, {}, nullptr, nullptr, nullptr, nullptr};
char g_progress_title[kTitleSize];
char g_progress_text[kTextSize];
char g_flash_last[kFlashSize];

AppState* meter_state()
{
    if (AppState* current = app_state_current())
        g_meter.state = current;
    return g_meter.state;
}

HWND meter_window()
{
    AppState* s = meter_state();
    return s && s->window ? s->window->progress : nullptr;
}

HWND progress_main_window()
{
    AppState* s = meter_state();
    return s && s->window ? s->window->main : nullptr;
}

void pump()
{
    ui_pump_messages(meter_state());
}

void set_line(HWND meter)
{
    if (!meter)
        return;
    char line[kTitleSize + 3 + kTextSize];
    if (g_progress_title[0]) {
        str_copy_n(line, g_progress_title, sizeof line);
        str_append_n(line, " : ", sizeof line);
        str_append_n(line, g_progress_text, sizeof line);
    } else {
        str_copy_n(line, g_progress_text, sizeof line);
    }
    SetDlgItemText(meter, kLine, line);
}

void draw_bar(HWND meter, bool whole)
{
    HDC dc = GetDC(meter);
    if (!dc)
        return;
    if (whole || g_meter.percent == 0)
        FillRect(dc, &g_meter.frame, g_meter.brush);
    // a repaint's fill took the blocks with it: they are drawn again
    if (whole)
        g_meter.blocks = 0;
    int x = g_meter.inside.left + 1, y = g_meter.inside.top + 1;
    int bw = (g_meter.inside.right - g_meter.inside.left - 21) / 20;
    int bh = g_meter.inside.bottom - g_meter.inside.top - 1;
    HGDIOBJ old_pen = SelectObject(dc, g_meter.frame_pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, g_meter.frame.left, g_meter.frame.top, g_meter.frame.left + 20 * bw + 23, g_meter.frame.bottom);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    if (g_meter.percent > 0 && g_meter.percent / 5 != g_meter.blocks) {
        g_meter.blocks = g_meter.percent / 5;
        if (bw + 1 > 0) {
            // the blocks lie edge to edge: one fill covers the same pixels
            RECT blocks{x, y, x + g_meter.blocks * (bw + 1), y + bh};
            FillRect(dc, &blocks, g_meter.fill);
        } else {
            for (int i = 0; i < g_meter.blocks; ++i) {
                RECT block{x, y, x + bw + 1, y + bh};
                FillRect(dc, &block, g_meter.fill);
                x = block.right;
            }
        }
    }
    ReleaseDC(meter, dc);
}

struct PercentText {
    char text[8];
};

// The number and a percent sign, as "%d%%" writes it; the meter shows 0 to 100.
PercentText percent_text(int p)
{
    assert(p >= 0 && p <= 100);
    PercentText out;
    char* c = out.text;
    if (p >= 100)
        *c++ = char('0' + p / 100);
    if (p >= 10)
        *c++ = char('0' + p / 10 % 10);
    *c++ = char('0' + p % 10);
    *c++ = '%';
    *c = '\0';
    return out;
}

void show_percent(int p)
{
    HWND meter = meter_window();
    ui_title_update_progress(meter_state(), p);
    g_meter.percent = p;
    SetDlgItemText(meter, kPercent, percent_text(p).text);
    draw_bar(meter, false);
}

void progress_advance(int p)
{
    if (p == g_meter.percent && g_meter.blocks <= p)
        return;
    std::uint32_t elapsed = GetTickCount() - g_meter.start;
    if (elapsed < std::uint32_t(g_meter.min_run_ms / 100 * p) && p > g_meter.percent) {
        DWORD step = DWORD((g_meter.min_run_ms - int(elapsed)) / ((p - g_meter.percent) / 5 + 1));
        while (g_meter.percent < p - 4) {
            Sleep(step);
            show_percent(g_meter.percent + 5);
        }
    }
    show_percent(p);
}

void layout_meter(HWND meter)
{
    AppState* s = meter_state();
    RECT win{};
    GetWindowRect(meter, &win);
    const int anchored[] = {kPercent, kBar, IDCANCEL};
    POINT offsets[3] = {};
    for (int i = 0; i < 3; ++i) {
        RECT r{};
        if (HWND h = GetDlgItem(meter, anchored[i])) {
            GetWindowRect(h, &r);
            offsets[i] = POINT{win.right - r.left, win.bottom - r.top};
        }
    }
    RECT client{};
    GetClientRect(progress_main_window(), &client);
    POINT tl{client.left, client.top}, br{client.right, client.bottom};
    ClientToScreen(progress_main_window(), &tl);
    ClientToScreen(progress_main_window(), &br);
    int h = win.bottom - win.top;
    int x = tl.x, y = br.y - h;
    if (ui_statbar_exists(s))
        y -= ui_statbar_height(s);
    int shift = 0;
    if (s && s->window && s->window->layer_bar) {
        RECT side{};
        GetClientRect(s->window->layer_bar, &side);
        shift = side.right - side.left - 1;
    }
    x += shift;
    int w = br.x - tl.x - shift;
    MoveWindow(meter, x, y, w, h, TRUE);
    GetWindowRect(meter, &win);
    for (int i = 0; i < 3; ++i) {
        HWND ctl = GetDlgItem(meter, anchored[i]);
        if (!ctl)
            continue;
        RECT r{};
        GetWindowRect(ctl, &r);
        POINT p{win.right - offsets[i].x, win.bottom - offsets[i].y};
        ScreenToClient(meter, &p);
        MoveWindow(ctl, p.x, p.y, r.right - r.left, r.bottom - r.top, TRUE);
    }
    RECT line{}, pct{};
    ui_dlg_item_rect(meter, kLine, &line);
    ui_dlg_item_rect(meter, kPercent, &pct);
    MoveWindow(GetDlgItem(meter, kLine), line.left, line.top, pct.left - 2 - line.left, line.bottom - line.top, TRUE);
    BringWindowToTop(meter);
}

void meter_cancel(HWND meter)
{
    g_meter.cancelled = 1;
    EnableWindow(progress_main_window(), TRUE);
    if (ui_modeless_register_temporary(meter, nullptr))
        ui_modeless_close_later(meter_state(), meter);
    else
        DestroyWindow(meter);
}

LRESULT meter_proc(HWND meter, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        g_meter.brush = CreateSolidBrush(GetSysColor(COLOR_MENU));
        g_meter.frame_pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_MENUTEXT));
        g_meter.fill = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
        g_meter.cancelled = 0;
        layout_meter(meter);
        char title[kTitleSize + 1];
        str_copy_n(title, g_progress_title, sizeof title);
        SetDlgItemText(meter, kLine, title);
        ui_dlg_item_rect(meter, kBar, &g_meter.frame);
        ShowWindow(GetDlgItem(meter, kBar), SW_HIDE);
        g_meter.inside = g_meter.frame;
        InflateRect(&g_meter.inside, -1, -1);
        SetDlgItemText(meter, kPercent, "");
        EnableWindow(progress_main_window(), FALSE);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(meter, &ps);
        EndPaint(meter, &ps);
        draw_bar(meter, true);
        return 1;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDCANCEL)
            meter_cancel(meter);
        else if (LOWORD(wp) == kBar)
            draw_bar(meter, true);
        return 1;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
        return ui_menu_colors(wp, g_meter.brush);
    case WM_DESTROY:
        for (HGDIOBJ o : {ToObj(g_meter.brush), ToObj(g_meter.frame_pen), ToObj(g_meter.fill)})
            if (o)
                DeleteObject(o);
        g_meter.brush = nullptr;
        g_meter.frame_pen = nullptr;
        g_meter.fill = nullptr;
        ui_title_update(meter_state());
        return 0;
    default:
        (void)lp;
        return 0;
    }
}

void open_meter(const char* title, const char* template_name)
{
    if (!str_is_blank(title)) {
        g_progress_title[0] = '\0';
        str_copy_n(g_progress_title, title, kTitleSize);
    }
    g_meter.start = GetTickCount();
    g_meter.percent = 0;
    g_meter.cancelled = 0;
    g_meter.min_run_ms = 500;
    AppState* s = meter_state();
    if (!s || !s->window)
        return;
    HWND meter = CreateDialogParam(s->window->instance, template_name, s->window->main, meter_proc, 0);
    if (!meter)
        return;
    ShowWindow(meter, SW_SHOWNORMAL);
    s->window->progress = meter;
}

int report(const char* title, int percent, const char* template_name)
{
    if (percent < 0) {
        if (meter_window() && g_meter.percent < 99)
            progress_advance(100);
        ui_progress_close();
        return g_meter.cancelled ? 0 : 1;
    }
    if (percent == 0) {
        if (meter_window())
            progress_advance(0);
        else
            open_meter(title, template_name);
    } else {
        if (!meter_window())
            return g_meter.cancelled ? 0 : 1;
        progress_advance(percent > 100 ? 100 : percent);
    }
    pump();
    return g_meter.cancelled ? 0 : 1;
}

}  // namespace

int ui_progress(const char* title, int percent)
{
    return report(title, percent, "MeterDlgBox");
}

int ui_progress_nocancel(const char* title, int percent)
{
    return report(title, percent, "MeterNoCancelDlgBox");
}

void ui_progress_text(const char* text)
{
    str_copy_n(g_progress_text, text ? text : "", kTextSize);
    set_line(meter_window());
}

void ui_progress_title(const char* title)
{
    str_copy_n(g_progress_title, title ? title : "", kTitleSize);
    set_line(meter_window());
}

int ui_progress_poll()
{
    pump();
    return g_meter.cancelled ? 0 : 1;
}

void ui_progress_close()
{
    HWND meter = meter_window();
    if (!meter)
        return;
    EnableWindow(progress_main_window(), TRUE);
    meter_state()->window->progress = nullptr;
    DestroyWindow(meter);
}

// ---- the flashing message window ---------------------------------------------------------

void flash_register_class(HINSTANCE instance)
{
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "MessageFlash";
    RegisterClass(&wc);
}

const char* ui_flash_last()
{
    return g_flash_last;
}

void ui_flash(AppState* state, const char* format, ...)
{
    char buffer[kFlashSize] = {};
    va_list args;
    va_start(args, format);
    str_vformat(buffer, kFlashSize, format, args);
    va_end(args);
    str_copy_n(g_flash_last, buffer, kFlashSize);

    // Lines: CR or LF ends a line; one directly after another becomes a blank.
    char lines[kFlashSize * 2];
    int starts[kFlashSize];
    int count = 0, k = 0;
    bool after_break = false;
    starts[0] = 0;
    for (const char* c = buffer; *c; ++c) {
        if ((*c == '\r' || *c == '\n') && !after_break) {
            lines[k++] = '\0';
            starts[++count] = k;
            after_break = true;
            continue;
        }
        lines[k++] = (*c == '\r' || *c == '\n') ? ' ' : *c;
        after_break = false;
    }
    lines[k] = '\0';
    int total = 0;
    for (int i = 0; i <= count && lines[starts[i]]; ++i)
        total = i + 1;

    if (!state || !state->window || !state->window->main)
        return;
    HWND main = state->window->main;
    HDC main_dc = GetDC(main);
    TEXTMETRIC tm{};
    GetTextMetrics(main_dc, &tm);
    int line_h = tm.tmHeight;
    int widest = 0;
    for (int i = 0; i < total; ++i) {
        DWORD e = GetTabbedTextExtent(main_dc, lines + starts[i], str_length(lines + starts[i]), 0, nullptr);
        if (int(LOWORD(e)) > widest)
            widest = LOWORD(e);
    }
    ReleaseDC(main, main_dc);
    if (!state->window->flash) {
        int w = widest + 2 * GetSystemMetrics(SM_CXFRAME) + 24;
        int h = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME) + total * line_h;
        RECT client{};
        GetClientRect(main, &client);
        state->window->flash =
            CreateWindow("MessageFlash", "Information...", WS_CHILD | WS_VISIBLE | WS_CAPTION,
                         client.right / 2 - w / 2, client.bottom / 2 - 2 * h, w, h, main,
                         reinterpret_cast<HMENU>(std::uintptr_t(1)), state->window->instance, nullptr);
    }
    HWND flash = state->window->flash;
    if (!flash)
        return;
    HDC dc = GetDC(flash);
    SetBkColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, OPAQUE);
    for (int i = 0; i < total; ++i)
        TextOut(dc, 10, i * line_h, lines + starts[i], str_length(lines + starts[i]));
    ReleaseDC(flash, dc);
}

void ui_flash_close(AppState* state)
{
    if (!state || !state->window || !state->window->flash)
        return;
    DestroyWindow(state->window->flash);
    state->window->flash = nullptr;
}
