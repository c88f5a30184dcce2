// One flash stamp as the board view makes it, 200,000 per iteration: the
// flash brush selected into a 1920 x 1080 window DC, a small 1-bit image
// transferred through the mask operation (brush where the image is white,
// the window left alone where it is black), the previous brush selected
// back. Spread over the whole window (as a board in view: most rows of a
// stamp out of the cache) and all in one corner (the calls' own cost), and
// the mask bitmap of a masked polygon fill made and deleted.
#include "plat/gdi.h"
#include "plat/window.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using namespace plat;

namespace {

constexpr int kStampW = 1920, kStampH = 1080;
constexpr int kStamps = 200000;
constexpr DWORD kStampMaskRop = 0x00E20746;

LRESULT CALLBACK_stamp_wnd(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(h, msg, wp, lp); }

HWND stamp_window()
{
    static HWND h = [] {
        WNDCLASS wc;
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = CALLBACK_stamp_wnd;
        wc.lpszClassName = "StampBench";
        RegisterClass(&wc);
        return CreateWindow("StampBench", "stamp", WS_POPUP | WS_VISIBLE, 0, 0, kStampW, kStampH, nullptr, nullptr,
                            nullptr, nullptr);
    }();
    return h;
}

// Argument 0: the whole stamp at positions over the whole window; 1: the
// same within 64 x 64 pixels; then within 64 x 64 pixels its steps: 2 the
// brush selected in and back only, 3 the transfer with nothing to draw (its
// set-up), 4 the transfer only.
void BM_FlashStamp(benchmark::State& state)
{
    const int mode = int(state.range(0));
    HWND w = stamp_window();
    HDC dc = GetDC(w);
    HDC flash_dc = CreateCompatibleDC(dc);
    // a 20-mil round pad at the whole board's zoom: 3 x 3 pixels and the margin
    HBITMAP image = CreateBitmap(5, 5, 1, 1, nullptr);
    HGDIOBJ old_bm = SelectObject(flash_dc, image);
    PatBlt(flash_dc, 0, 0, 5, 5, BLACKNESS);
    PatBlt(flash_dc, 1, 1, 3, 3, WHITENESS);
    HBRUSH brush = CreateSolidBrush(RGB(0, 160, 0));
    const int span_w = mode == 0 ? kStampW : 64, span_h = mode == 0 ? kStampH : 64;
    std::vector<POINT> at(kStamps);
    std::uint32_t seed = 4242;
    for (POINT& p : at) {
        seed = seed * 1664525u + 1013904223u;
        p.x = LONG((seed >> 4) % std::uint32_t(span_w));
        seed = seed * 1664525u + 1013904223u;
        p.y = LONG((seed >> 4) % std::uint32_t(span_h));
    }
    const bool select = mode <= 2, transfer = mode != 2;
    const int width = mode == 3 ? 0 : 5;
    for (auto _ : state) {
        for (const POINT& p : at) {
            HGDIOBJ old = select ? SelectObject(dc, brush) : nullptr;
            if (transfer)
                BitBlt(dc, p.x - 1, p.y, width, 5, flash_dc, 0, 0, kStampMaskRop);
            if (old)
                SelectObject(dc, old);
        }
    }
    state.SetItemsProcessed(state.iterations() * kStamps);
    SelectObject(flash_dc, old_bm);
    DeleteObject(image);
    DeleteObject(brush);
    DeleteDC(flash_dc);
    ReleaseDC(w, dc);
}
BENCHMARK(BM_FlashStamp)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// The window-sized 1-bit bitmap a masked polygon fill makes and deletes
// once per redraw, cleared and drawn into all over.
void BM_WindowMaskBitmap(benchmark::State& state)
{
    HWND w = stamp_window();
    HDC dc = GetDC(w);
    HDC mask_dc = CreateCompatibleDC(dc);
    for (auto _ : state) {
        HBITMAP mask = CreateBitmap(kStampW, kStampH, 1, 1, nullptr);
        HGDIOBJ old = SelectObject(mask_dc, mask);
        PatBlt(mask_dc, 0, 0, kStampW, kStampH, WHITENESS);
        SelectObject(mask_dc, old);
        DeleteObject(mask);
    }
    DeleteDC(mask_dc);
    ReleaseDC(w, dc);
}
BENCHMARK(BM_WindowMaskBitmap)->Unit(benchmark::kMillisecond);

}  // namespace
