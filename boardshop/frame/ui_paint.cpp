// The frame's few uses of the drawing layer: the main window's device
// context and background brush, paint brackets, the dialog font description
// and measuring a path against the main window's font.
#include "frame/frame.h"
#include "frame/plat_all.h"


#include "plat/font.h"
#include "plat/gdi.h"

using namespace plat;

namespace {
PAINTSTRUCT g_paint;
}

HDC app_dc_get(HWND hwnd)
{
    return GetDC(hwnd);
}

void app_dc_release(HWND hwnd, HDC dc)
{
    ReleaseDC(hwnd, dc);
}

HBRUSH app_black_brush()
{
    return reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
}

HDC ui_begin_paint(AppState* state, RECT* out)
{
    HWND hwnd = state && state->window ? state->window->main : nullptr;
    if (!hwnd)
        return nullptr;
    HDC dc = BeginPaint(hwnd, &g_paint);
    if (out)
        *out = g_paint.rcPaint;
    return dc;
}

void ui_end_paint(AppState* state)
{
    if (state && state->window && state->window->main)
        EndPaint(state->window->main, &g_paint);
}

void ui_make_font(HDC dc, LOGFONT* font, int points, int weight)
{
    *font = LOGFONT{};
    // Multiply-divide rounded half away from zero, as the platform's does.
    long long product = (long long)points * GetDeviceCaps(dc, LOGPIXELSY);
    long long height = (product >= 0 ? product + 36 : product - 36) / 72;
    font->lfHeight = -LONG(height);
    font->lfWeight = weight;
    TEXTMETRIC tm{};
    if (GetTextMetrics(dc, &tm))
        font->lfCharSet = tm.tmCharSet;
    str_copy_n(font->lfFaceName, "MS Sans Serif", sizeof font->lfFaceName);
}

char* ui_fit_path(AppState* state, const char* path, char* out)
{
    static const char kSample[] = "w:\\...\\wwwwwwww\\wwwwwwww.www";
    HWND hwnd = state && state->window ? state->window->main : nullptr;
    str_copy_n(out, path, kPathSize);
    if (!hwnd)
        return out;
    HDC dc = GetDC(hwnd);
    SIZE sample{}, text{};
    GetTextExtentPoint32(dc, kSample, int(sizeof kSample - 1), &sample);
    GetTextExtentPoint32(dc, path, str_length(path), &text);
    ReleaseDC(hwnd, dc);
    if (text.cx > sample.cx)
        path_shorten(path, out);
    return out;
}
