// Pen colours of printing: three tables of 16 colours, one per kind of
// device (colour printer, black-and-white printer, pen plotter), and the pen
// colour dialog that chooses a pen of the current table.
#include "display/print/prn.h"

#include <cstdio>
#include <cstring>

#include "edit/edit.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "plat/plat.h"

namespace {

// Keeps 48 working pen colours and serves the 16 that prn_colour_mode selects. Until
// prn_pen_colours_default, which prn_setup_load calls, or the palette fills them, the entries are
// zero, which is black. The dialog paints its buttons from the same table and hands back the index
// of the pen pressed. Colours are Windows COLORREF values with red in the low byte, so 0x0000FF is
// red.
constexpr int kPenModes = 3;
constexpr int kPenFirstButton = 1000;
// The id right after the sixteen pen buttons, 1000 to 1015.
constexpr int kPenSetup = 1016;

const std::uint32_t kPenColourTable[kPrnPens] = {
    0x000000, 0x00FFFF, 0x0000FF, 0x00FF00, 0x7F7F7F, 0x7F007F, 0x7F7F00, 0x7F0000,
    0xFFFFFF, 0xFF00FF, 0xFFFF00, 0xFF0000, 0x007F7F, 0x00007F, 0x007F00, 0xC0C0C0,
};
const std::uint32_t kPenPlotterTable[kPrnPens] = {
    0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xC000FF, 0xFFFF00, 0x00407F,
    0x7F007F, 0x007F7F, 0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xC000FF,
};

std::uint32_t g_pen_tables[kPenModes][kPrnPens];

int pen_table_of_mode()
{
    // prn_colour_mode_set stores whatever it is given, so a mode outside 1 to 3 falls back to the
    // first table here instead of indexing out of bounds.
    int mode = prn_colour_mode();
    return mode >= 1 && mode <= kPenModes ? mode - 1 : 0;
}

void pen_draw_button(const plat::DRAWITEMSTRUCT* di)
{
    using namespace plat;
    const int pen = int(di->CtlID) - kPenFirstButton;
    const std::uint32_t colour = prn_pen_colour(pen);
    RECT r = di->rcItem;
    HBRUSH fill = CreateSolidBrush(colour);
    FillRect(di->hDC, &r, fill);
    DeleteObject(ToObj(fill));
    HBRUSH frame = CreateSolidBrush(0x000000);
    FrameRect(di->hDC, &r, frame);
    DeleteObject(ToObj(frame));
    char number[16];
    std::snprintf(number, sizeof number, "%d", pen + 1);
    SetBkMode(di->hDC, TRANSPARENT);
    // The number turns white on pure black alone. It counts from 1, while pen indexes count from
    // 0.
    SetTextColor(di->hDC, colour == 0x000000 ? 0xFFFFFF : 0x000000);
    DrawText(di->hDC, number, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Inverting comes after the number is drawn, so that a pressed button flips as a whole.
    if (di->itemState & ODS_SELECTED)
        InvertRect(di->hDC, &r);
    if (di->itemState & ODS_FOCUS) {
        RECT f = r;
        const int dx = (r.right - r.left) / 16, dy = (r.bottom - r.top) / 16;
        InflateRect(&f, -dx, -dy);
        DrawFocusRect(di->hDC, &f);
    }
}

plat::LRESULT pen_dialog_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        ui_window_center(dlg);
        return 1;
    case plat::WM_DRAWITEM:
        pen_draw_button(reinterpret_cast<const plat::DRAWITEMSTRUCT*>(lp));
        return 1;
    case plat::WM_COMMAND: {
        const int id = int(wp & 0xFFFF);
        if (id >= kPenFirstButton && id < kPenFirstButton + kPrnPens) {
            plat::EndDialog(dlg, id - kPenFirstButton);
            return 1;
        }
        if (id == plat::IDCANCEL) {
            // -1 keeps a cancel apart from pen index 0.
            plat::EndDialog(dlg, -1);
            return 1;
        }
        return id == kPenSetup ? 1 : 0;
    }
    default:
        return 0;
    }
}

}  // namespace

void prn_pen_colours_default()
{
    for (int i = 0; i < kPrnPens; ++i) {
        g_pen_tables[0][i] = kPenColourTable[i];
        // Even indexes are black and odd ones white, so the button numbered 2 is white.
        g_pen_tables[1][i] = i % 2 ? 0xFFFFFF : 0x000000;
        g_pen_tables[2][i] = kPenPlotterTable[i];
    }
}

std::uint32_t prn_pen_colour(int pen)
{
    // The 0 for a bad index is also plain black, so a caller cannot tell the two apart.
    if (pen < 0 || pen >= kPrnPens)
        return 0;
    return g_pen_tables[pen_table_of_mode()][pen];
}

void prn_pen_colour_set(int pen, std::uint32_t colour)
{
    if (pen >= 0 && pen < kPrnPens)
        g_pen_tables[pen_table_of_mode()][pen] = colour;
}

// Entry k of the 48 takes palette colour k; the palette answers its colour 0
// for the entries beyond its 16.
void prn_pen_colours_from_palette()
{
    for (int m = 0; m < kPenModes; ++m)
        for (int i = 0; i < kPrnPens; ++i)
            g_pen_tables[m][i] = clr_palette_color(m * kPrnPens + i);
}

int prn_colour_dlg(plat::HINSTANCE instance, plat::HWND owner)
{
    plat::LRESULT r = ui_dialog_modal(instance, "GPCOLORDLG", owner, pen_dialog_proc);
    // A result outside the pen indexes, cancel's -1 among them, comes out as -1. The choice leaves
    // the table as it was.
    return r >= 0 && r < kPrnPens ? int(r) : -1;
}
