// The platform's basic types: integer widths, handles and the small records
// (points, rectangles, sizes, colours) that windows and drawing share.
// Handles are opaque pointers; each module of platform/ owns what its handles
// point at.
#pragma once

#include <cstdint>

namespace plat {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using BOOL = int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using ATOM = WORD;
using COLORREF = DWORD;  // 0x00BBGGRR

// Each handle is a pointer to its own struct that is declared but never defined, so the compiler
// rejects an HMENU where an HWND is expected. HPEN, HBRUSH, HFONT and HBITMAP are likewise
// unrelated to HGDIOBJ and need a cast to become one.
#define KORVEL_DECLARE_HANDLE(name) \
    struct name##__;                \
    using name = name##__*
KORVEL_DECLARE_HANDLE(HWND);
KORVEL_DECLARE_HANDLE(HINSTANCE);
KORVEL_DECLARE_HANDLE(HMENU);
KORVEL_DECLARE_HANDLE(HDC);
KORVEL_DECLARE_HANDLE(HGDIOBJ);
KORVEL_DECLARE_HANDLE(HPEN);
KORVEL_DECLARE_HANDLE(HBRUSH);
KORVEL_DECLARE_HANDLE(HFONT);
KORVEL_DECLARE_HANDLE(HBITMAP);
KORVEL_DECLARE_HANDLE(HRGN);
KORVEL_DECLARE_HANDLE(HICON);
KORVEL_DECLARE_HANDLE(HCURSOR);
KORVEL_DECLARE_HANDLE(HACCEL);
KORVEL_DECLARE_HANDLE(HHOOK);
#undef KORVEL_DECLARE_HANDLE

// BOOL is a plain int, so test a result for non-zero; comparing it with TRUE misses other non-zero
// values.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

struct POINT {
    LONG x = 0;
    LONG y = 0;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

// Red sits in the lowest byte: RGB(0x11, 0x22, 0x33) gives 0x00332211, the reverse of the usual
// web order.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }

// The result is unsigned: a packed coordinate of -5 reads back as 65531 until it is cast to short.
constexpr WORD LOWORD(std::uintptr_t v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return DWORD(lo) | (DWORD(hi) << 16); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return WPARAM(MAKELONG(lo, hi)); }
// Widened from an unsigned DWORD, so with 64-bit pointers a high word of 0x8000 or more still
// gives a positive LPARAM.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return LPARAM(MAKELONG(lo, hi)); }

}  // namespace plat
