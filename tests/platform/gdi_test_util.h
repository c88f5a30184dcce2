// Small helpers of the drawing tests: a colour memory DC over a fresh bitmap,
// pixel counts and whole-bitmap snapshots.
#pragma once

#include "plat/gdi.h"
#include "plat/image.h"

#include <cstdint>
#include <vector>

namespace gdi_test {

// A memory DC with a white 24-bit bitmap of w x h selected.
struct Canvas {
    plat::HDC dc = nullptr;
    plat::HBITMAP bm = nullptr;
    plat::HGDIOBJ old = nullptr;
    int w = 0, h = 0;

    Canvas(int width, int height, int bpp = 24, plat::COLORREF fill = 0xFFFFFF) : w(width), h(height)
    {
        dc = plat::CreateCompatibleDC(nullptr);
        bm = plat::CreateBitmap(width, height, 1, bpp == 1 ? 1 : 32, nullptr);
        old = plat::SelectObject(dc, bm);
        plat::HBRUSH b = plat::CreateSolidBrush(fill);
        plat::RECT r{0, 0, width, height};
        plat::FillRect(dc, &r, b);
        plat::DeleteObject(b);
    }
    ~Canvas()
    {
        plat::SelectObject(dc, old);
        plat::DeleteObject(bm);
        plat::DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    plat::COLORREF at(int x, int y) const { return plat::GetBitmapPixel(bm, x, y); }
    std::vector<std::uint32_t> snapshot() const
    {
        std::vector<std::uint32_t> v;
        v.reserve(std::size_t(w) * std::size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) v.push_back(at(x, y));
        return v;
    }
    long count(plat::COLORREF c) const
    {
        long n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += at(x, y) == c;
        return n;
    }
};

}  // namespace gdi_test
