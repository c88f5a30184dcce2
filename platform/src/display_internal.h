// Hooks between the display backend and the rest of platform/: the loops
// wait on the display instead of the test driver, the clock reads the real
// time, popup menus are tracked on the screen. Headless display_on() is
// false and none of the others is called.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plat/window.h"

namespace plat::detail {

bool display_on();
// Shows what changed in the windows, then waits up to timeout_ms (-1: until
// something arrives) for the display's events, posting the input they make.
// False when nothing could ever arrive (no window is shown and no timer runs).
bool display_wait(long long timeout_ms);
// Takes the events that have arrived without waiting; the windows are shown
// again at most every few milliseconds (a long command pumping its queue).
void display_poll();
// The display's clipboard (and primary selection): the text copied is
// offered to other programs; a paste takes another program's text when it
// holds the clipboard. get is false when the clipboard holds no text.
void display_clipboard_set(const std::string& text);
bool display_clipboard_get(std::string* text);
// Moves the display's pointer to (x, y) of the screen, as a program's own
// cursor move moves the one the person holds.
void display_warp_pointer(int x, int y);
// Milliseconds of real time since the display opened.
std::uint64_t display_clock_ms();
// A popup menu tracked on the screen at (x, y); the chosen command, 0 for none.
UINT display_track_popup(HMENU menu, int x, int y, HWND owner);

// A combo box's list dropped below its box (screen rectangle), the current
// item lit: the item chosen with the mouse or the keys, -1 when cancelled.
int display_track_list(HWND owner, const std::vector<std::string>& rows, int current, RECT box);

// What a top-level window shows, composed (display_compose.cpp).
struct Composition {
    HWND hwnd = nullptr;
    int w = 0, h = 0;                  // the window rectangle's size
    std::vector<std::uint32_t> next;   // composed pixels, 0x00RRGGBB row by row
    std::vector<RECT> bar_items;       // menu bar items, window coordinates
};
struct ComposeLayout {
    int frame = 0;
    RECT caption{};
    RECT menubar{};
    RECT close{};
    POINT client{};
};
struct Window;
ComposeLayout dx_layout(const Window* w);
void dx_compose(Composition& t);
// A popup menu's items, each row a rectangle of the popup; hot is highlighted.
void dx_compose_menu(Composition& t, HMENU menu, const std::vector<RECT>& rows, int hot);
// A dropped list's rows from top on, each row_h high; hot is highlighted.
void dx_compose_list(Composition& t, const std::vector<std::string>& rows, int top, int row_h, int hot,
                     HFONT font = nullptr);
// A popup menu's rows (popup coordinates) and its size.
constexpr int kMenuItemRow = 18;
constexpr int kMenuSeparatorRow = 7;
constexpr int kMenuLabelX = 16;       // the labels start after the check column
constexpr int kMenuHintGap = 24;      // the least room between a label and its hint
constexpr int kMenuArrowColumn = 14;  // the submenu arrow's column; hints end before it
void dx_menu_layout(HMENU menu, std::vector<RECT>* rows, int* w, int* h);
void dx_fill(Composition& t, RECT r, std::uint32_t rgb);
int dx_text_width(const std::string& text);
std::string dx_menu_label(const std::string& s);
// A menu text's parts: the label without its marks, the position of its
// mnemonic letter in the label (-1 for none) and the hint after a tab.
struct DxMenuText {
    std::string label;
    int mnemonic = -1;
    std::string hint;
};
DxMenuText dx_menu_parts(const std::string& s);
void dx_text_mnemonic(Composition& t, int x, int y, const DxMenuText& m, std::uint32_t rgb, RECT clip);
std::string dx_menu_text(HMENU menu, int pos);
// An item's state flags. GetMenuState gives a submenu's item count in its
// high byte, where the separator's and other flags would be: for a submenu
// only the low byte's flags count.
UINT dx_menu_state(HMENU menu, int pos);
// 0x00BBGGRR and 0x00RRGGBB, either way; inline, so that the composition's
// pixel loops vectorise
inline std::uint32_t dx_from_colorref(std::uint32_t bgr)
{
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}
// n pixels converted from src to dst (which do not overlap): a plain loop
// over unaliased pointers, which the compiler turns into wide operations
inline void dx_from_colorref_row(const std::uint32_t* __restrict src, std::uint32_t* __restrict dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = dx_from_colorref(src[i]);
}

}  // namespace plat::detail
