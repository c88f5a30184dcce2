// Window device contexts: painting limited to the update area, backing
// pixels readable and writable as images, own DCs, resizing and destruction.
#include "gdi_test_util.h"

#include "plat/queue.h"
#include "plat/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

using namespace plat;

namespace {

constexpr COLORREF kPaintRed = RGB(255, 0, 0);
constexpr COLORREF kPaintWhite = 0xFFFFFF;
int g_paints = 0;

LRESULT CALLBACK_paint(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        ++g_paints;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT all{0, 0, 1000, 1000};
        HBRUSH b = CreateSolidBrush(kPaintRed);
        FillRect(dc, &all, b);  // only the update area changes
        DeleteObject(b);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

HWND make_window(const char* cls, UINT style, int w, int h)
{
    WNDCLASS wc;
    wc.style = style;
    wc.lpfnWndProc = CALLBACK_paint;
    wc.lpszClassName = cls;
    RegisterClass(&wc);
    return CreateWindow(cls, "gdi test", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

TEST(GdiWindow, PaintingIsLimitedToTheUpdateArea)
{
    HWND h = make_window("GdiPaintTest", 0, 100, 80);
    ASSERT_NE(h, nullptr);
    RECT rc;
    GetClientRect(h, &rc);
    HBITMAP bm = GetWindowBitmap(h);
    ASSERT_NE(bm, nullptr);
    BITMAP info;
    GetObject(bm, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, rc.right - rc.left);
    EXPECT_EQ(info.bmHeight, rc.bottom - rc.top);
    ValidateRect(h, nullptr);
    RECT area{10, 10, 30, 25};
    InvalidateRect(h, &area, TRUE);
    g_paints = 0;
    UpdateWindow(h);
    EXPECT_EQ(g_paints, 1);
    EXPECT_EQ(GetBitmapPixel(bm, 10, 10), kPaintRed);
    EXPECT_EQ(GetBitmapPixel(bm, 29, 24), kPaintRed);
    EXPECT_EQ(GetBitmapPixel(bm, 30, 24), kPaintWhite);
    EXPECT_EQ(GetBitmapPixel(bm, 50, 50), kPaintWhite);
    RECT left;
    EXPECT_FALSE(GetUpdateRect(h, &left, FALSE));  // validated by BeginPaint
    DestroyWindow(h);
    UnregisterClass("GdiPaintTest", nullptr);
}

TEST(GdiWindow, GetDcDrawsOnTheBackingPixelsAndImagesShowThem)
{
    HWND h = make_window("GdiDcTest", 0, 64, 48);
    ASSERT_NE(h, nullptr);
    HDC dc = GetDC(h);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
    SetTextColor(dc, kPaintRed);
    MoveToEx(dc, 0, 5, nullptr);
    LineTo(dc, 20, 5);
    EXPECT_EQ(GetPixel(dc, 3, 5), 0u);
    EXPECT_EQ(ReleaseDC(h, dc), 1);
    // A common DC comes back with default attributes, whatever the one
    // released before had set.
    HDC used = GetDC(h);
    SetROP2(used, R2_XORPEN);
    SaveDC(used);
    SetBoundsRect(used, nullptr, DCB_ENABLE);
    MoveToEx(used, 0, 0, nullptr);
    LineTo(used, 4, 0);
    ReleaseDC(h, used);
    EXPECT_EQ(GetTextColor(used), CLR_INVALID);  // a released DC is no DC
    HDC again = GetDC(h);
    EXPECT_EQ(GetTextColor(again), 0u);
    EXPECT_EQ(GetROP2(again), R2_COPYPEN);
    EXPECT_FALSE(RestoreDC(again, -1));
    EXPECT_EQ(SetBoundsRect(again, nullptr, 0), DCB_DISABLE | DCB_RESET);
    ReleaseDC(h, again);
    EXPECT_EQ(GetBitmapPixel(GetWindowBitmap(h), 3, 5), 0u);

    std::string png = (std::filesystem::temp_directory_path() / ("korvel_win_" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(SaveWindowPNG(h, png.c_str()));
    HBITMAP back = nullptr;
    std::string bmp = png + ".bmp";
    ASSERT_TRUE(SaveWindowBMP(h, bmp.c_str()));
    back = LoadBitmapBMP(bmp.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(GetBitmapPixel(back, 3, 5), 0u);
    EXPECT_EQ(GetBitmapPixel(back, 30, 30), kPaintWhite);
    DeleteObject(back);
    std::filesystem::remove(png);
    std::filesystem::remove(bmp);

    // Growing the window keeps what was drawn.
    MoveWindow(h, 0, 0, 128, 96, FALSE);
    BITMAP info;
    GetObject(GetWindowBitmap(h), sizeof info, &info);
    RECT rc;
    GetClientRect(h, &rc);
    EXPECT_EQ(info.bmWidth, rc.right);
    EXPECT_EQ(GetBitmapPixel(GetWindowBitmap(h), 3, 5), 0u);

    HDC left_open = GetDC(h);
    DestroyWindow(h);
    EXPECT_EQ(GetWindowBitmap(h), nullptr);
    EXPECT_EQ(GetDeviceCaps(left_open, TECHNOLOGY), 0);  // forgotten with the window
    UnregisterClass("GdiDcTest", nullptr);
}

TEST(GdiWindow, OwnDcKeepsItsAttributes)
{
    HWND h = make_window("GdiOwnDcTest", CS_OWNDC, 40, 40);
    ASSERT_NE(h, nullptr);
    HDC a = GetDC(h);
    SetTextColor(a, kPaintRed);
    SetROP2(a, R2_XORPEN);
    ReleaseDC(h, a);
    HDC b = GetDC(h);
    EXPECT_EQ(a, b);
    EXPECT_EQ(GetTextColor(b), kPaintRed);
    EXPECT_EQ(GetROP2(b), R2_XORPEN);
    ReleaseDC(h, b);
    DestroyWindow(h);
    UnregisterClass("GdiOwnDcTest", nullptr);
}

TEST(GdiWindow, ScreenDcHasDisplayCapabilities)
{
    HDC s = GetDC(nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(GetDeviceCaps(s, HORZRES), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(GetDeviceCaps(s, LOGPIXELSY), 96);
    EXPECT_EQ(ReleaseDC(nullptr, s), 1);
}

namespace {

LRESULT CALLBACK_gdiwin_empty_paint(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

}  // namespace

// Invalidating with erasing fills the update area with the class background
// before the paint, in pixels whatever mapping the own DC keeps; without
// erasing, or without a class background, the old picture stays.
TEST(GdiWindow, EraseFillsTheUpdateAreaWithTheClassBackground)
{
    struct Case {
        bool erase;
        bool brush;
        COLORREF inside;
    };
    const Case cases[] = {{true, true, RGB(0, 0, 0)}, {false, true, kPaintRed}, {true, false, kPaintRed}};
    for (const Case& c : cases) {
        WNDCLASS wc;
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = CALLBACK_gdiwin_empty_paint;
        wc.lpszClassName = "GdiEraseTest";
        wc.hbrBackground = c.brush ? reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)) : nullptr;
        ASSERT_TRUE(RegisterClass(&wc));
        HWND h = CreateWindow("GdiEraseTest", "erase", WS_POPUP | WS_VISIBLE, 0, 0, 60, 50, nullptr, nullptr, nullptr,
                              nullptr);
        ASSERT_NE(h, nullptr);
        UpdateWindow(h);
        HDC dc = GetDC(h);
        SetMapMode(dc, MM_ANISOTROPIC);  // the own DC keeps a mapping of its own
        SetWindowExtEx(dc, 10, 10, nullptr);
        SetViewportExtEx(dc, 20, -20, nullptr);
        SetViewportOrgEx(dc, 0, 50, nullptr);
        RECT all{0, 0, 60, 50};
        HBRUSH red = CreateSolidBrush(kPaintRed);
        FillRect(dc, &all, red);
        DeleteObject(red);
        ReleaseDC(h, dc);
        HBITMAP bm = GetWindowBitmap(h);
        ASSERT_EQ(GetBitmapPixel(bm, 5, 5), kPaintRed);
        RECT area{10, 10, 30, 25};
        InvalidateRect(h, &area, c.erase ? TRUE : FALSE);
        UpdateWindow(h);
        EXPECT_EQ(GetBitmapPixel(bm, 10, 10), c.inside) << c.erase << c.brush;
        EXPECT_EQ(GetBitmapPixel(bm, 29, 24), c.inside) << c.erase << c.brush;
        EXPECT_EQ(GetBitmapPixel(bm, 30, 24), kPaintRed) << c.erase << c.brush;
        EXPECT_EQ(GetBitmapPixel(bm, 5, 5), kPaintRed) << c.erase << c.brush;
        DestroyWindow(h);
        UnregisterClass("GdiEraseTest", nullptr);
    }
}

// Bounds accumulation grows by every pixel drawn while enabled, in device
// pixels, and stays empty while disabled or after a reset.
TEST(GdiWindow, BoundsRectCollectsWhatIsDrawn)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(100, 100, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    RECT got{};
    RECT fill{10, 20, 30, 25};
    HBRUSH b = CreateSolidBrush(kPaintRed);
    FillRect(dc, &fill, b);  // not collected: accumulation is off
    EXPECT_EQ(GetBoundsRect(dc, &got, 0), DCB_RESET);
    SetBoundsRect(dc, nullptr, DCB_RESET | DCB_ENABLE);
    FillRect(dc, &fill, b);
    MoveToEx(dc, 50, 60, nullptr);
    LineTo(dc, 70, 80);  // the last pixel is not drawn
    SetPixel(dc, 5, 90, kPaintRed);
    EXPECT_EQ(GetBoundsRect(dc, &got, DCB_RESET), DCB_SET);
    EXPECT_EQ(got.left, 5);
    EXPECT_EQ(got.top, 20);
    EXPECT_EQ(got.right, 70);
    EXPECT_EQ(got.bottom, 91);
    EXPECT_EQ(GetBoundsRect(dc, &got, 0), DCB_RESET);  // reset by the last call
    SetBoundsRect(dc, nullptr, DCB_DISABLE);
    FillRect(dc, &fill, b);
    EXPECT_EQ(GetBoundsRect(dc, &got, 0), DCB_RESET);
    DeleteObject(b);
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
}

// Drawing looks the same few handles up again and again; one found just
// before its deletion is refused afterwards like any other stale handle.
// Pens made and deleted in a mixed order, many more than fit the handle
// table at first: each live one is still found as itself, and a deleted one
// is refused unless a new pen took its address.
TEST(GdiWindow, ObjectHandlesStayFoundThroughManyCreationsAndDeletions)
{
    std::vector<std::pair<HPEN, int>> live;
    std::vector<HPEN> gone;
    unsigned seed = 777;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int i = 0; i < 3000; ++i) {
        HPEN p = CreatePen(PS_SOLID, i, kPaintRed);
        ASSERT_NE(p, nullptr);
        live.emplace_back(p, i);
        if (next() % 3 != 0) {
            std::size_t pick = next() % live.size();
            ASSERT_TRUE(DeleteObject(live[pick].first));
            gone.push_back(live[pick].first);
            live.erase(live.begin() + std::ptrdiff_t(pick));
        }
    }
    for (auto [p, width] : live) {
        LOGPEN lp;
        ASSERT_EQ(GetObject(p, sizeof lp, &lp), int(sizeof lp));
        EXPECT_EQ(lp.lopnWidth.x, width);
    }
    for (HPEN p : gone) {
        bool reused = std::any_of(live.begin(), live.end(), [&](const auto& l) { return l.first == p; });
        if (!reused)
            EXPECT_EQ(GetObjectType(ToObj(p)), 0u);
    }
    for (auto [p, width] : live)
        DeleteObject(p);
}

TEST(GdiWindow, HandlesUsedJustBeforeTheirDeletionAreRefused)
{
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(kPaintRed);
    ASSERT_NE(SelectObject(a, brush), nullptr);
    ASSERT_EQ(SelectObject(b, GetStockObject(BLACK_BRUSH)), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(a, GetStockObject(WHITE_BRUSH)), HGDIOBJ(brush));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(SelectObject(a, brush), nullptr);
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_TRUE(DeleteDC(a));
    EXPECT_EQ(SelectObject(a, GetStockObject(BLACK_BRUSH)), nullptr);
    EXPECT_EQ(GetDeviceCaps(a, TECHNOLOGY), 0);
    EXPECT_FALSE(DeleteDC(a));
    EXPECT_EQ(GetDeviceCaps(b, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_TRUE(DeleteDC(b));

    // a window's pixels, asked for just before it goes, go with it
    HWND first = make_window("GdiGoneTest", 0, 40, 30);
    HDC dc = GetDC(first);
    SetPixel(dc, 1, 1, kPaintRed);
    EXPECT_EQ(GetBitmapPixel(GetWindowBitmap(first), 1, 1), kPaintRed);
    HBITMAP pixels = GetWindowBitmap(first);
    DestroyWindow(first);
    EXPECT_EQ(GetWindowBitmap(first), nullptr);
    EXPECT_EQ(GetObjectType(ToObj(pixels)), 0u);
    EXPECT_EQ(GetPixel(dc, 1, 1), CLR_INVALID);
    HWND second = make_window("GdiGoneTest", 0, 50, 20);
    BITMAP info;
    ASSERT_TRUE(GetObject(GetWindowBitmap(second), sizeof info, &info));
    RECT rc;
    GetClientRect(second, &rc);
    EXPECT_EQ(info.bmWidth, rc.right);
    EXPECT_EQ(info.bmHeight, rc.bottom);
    // all of it white, though it may be made on the pixels the first left
    int white = 0;
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x)
            white += GetBitmapPixel(GetWindowBitmap(second), x, y) == kPaintWhite;
    EXPECT_EQ(white, info.bmWidth * info.bmHeight);
    DestroyWindow(second);
    UnregisterClass("GdiGoneTest", nullptr);
}
