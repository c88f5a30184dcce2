// Window device contexts: painting limited to the update area, backing
// pixels readable and writable as images, own DCs, resizing and destruction.
#include "gdi_test_util.h"

#include "plat/queue.h"
#include "plat/window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
    // A common DC comes back with default attributes.
    HDC again = GetDC(h);
    EXPECT_EQ(GetTextColor(again), 0u);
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
