// TOOL_EXPORT_ORDER: the tools of a table in export order as a drawn list of
// ten rows; a click picks a row up, a second click puts it down before the
// row under the pointer. Sorting and reversing act on the rows; OK gives the
// listed tools the orders 1, 2, 3 ... in row order.
#include "nced/nced.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/frame.h"
#include "macro/macro.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

constexpr int kEodList = 1001, kEodScroll = 1002, kEodSortSize = 1003, kEodSortTool = 1004, kEodReverse = 1005,
              kEodOk = 1006, kEodCancel = 1007;
constexpr int kEodRows = 10;
constexpr int kEodBelow = kEodRows;  // the insertion position after the last visible row
constexpr int kEodOrderByNumber = 10856, kEodOrderBySize = 10857, kEodReverseOrder = 10858;

struct EodState {
    AppState* app = nullptr;
    NcToolTable* table = nullptr;
    std::vector<ExportOrderRow*> rows;  // display order; the records belong to the list built
    ExportOrderRow* built = nullptr;
    int first = 0;       // first visible row
    int selected = -1;   // row picked up, -1 none
    int insertion = -1;  // visible position the marker stands at, -1 none
};
EodState g_eod;

RECT eod_list_rect(HWND dlg)
{
    RECT r{};
    HWND list = GetDlgItem(dlg, kEodList);
    GetClientRect(list, &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    MapWindowPoints(list, dlg, corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

int eod_row_height(const RECT& r) { return std::max(1, int((r.bottom - r.top) / kEodRows)); }

// The visible position under a dialog point: a row inside the list; below
// the list (with a row picked up) after the last row, above it the first
// row; -1 elsewhere.
int eod_hit(HWND dlg, int x, int y)
{
    const RECT r = eod_list_rect(dlg);
    if (x < r.left || x >= r.right)
        return -1;
    if (y >= r.top && y < r.bottom)
        return std::min(kEodRows - 1, int((y - r.top) / eod_row_height(r)));
    if (g_eod.selected < 0)
        return -1;
    return y >= r.bottom ? kEodBelow : 0;
}

void eod_buttons(HWND dlg, BOOL on)
{
    for (int id : {kEodSortSize, kEodSortTool, kEodReverse, kEodOk, kEodCancel})
        EnableWindow(GetDlgItem(dlg, id), on);
}

void eod_marker(HWND dlg)
{
    if (g_eod.insertion < 0)
        return;
    const RECT r = eod_list_rect(dlg);
    const int y = r.top + g_eod.insertion * eod_row_height(r);
    HDC dc = GetDC(dlg);
    const int old = SetROP2(dc, R2_NOT);
    HGDIOBJ pen = SelectObject(dc, CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
    MoveToEx(dc, r.left, y, nullptr);
    LineTo(dc, r.right, y);
    DeleteObject(SelectObject(dc, pen));
    SetROP2(dc, old);
    ReleaseDC(dlg, dc);
}

void eod_draw(HWND dlg, HDC dc)
{
    const RECT r = eod_list_rect(dlg);
    const int h = eod_row_height(r);
    const int width = r.right - r.left;
    const int quarter = width / 4;
    const int columns[4] = {int(r.left), int(r.left) + quarter, int(r.left) + 3 * quarter, int(r.right)};
    HFONT font = CreateFont(-12, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ old_font = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    char unit[64];
    std::snprintf(unit, sizeof unit, "Hole Size (%s)", unit_name_cur(g_eod.app));
    const char* captions[3] = {"Tool #", unit, "Type"};
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    for (int c = 0; c < 3; ++c)
        TextOut(dc, columns[c] + 2, int(r.top) - h, captions[c], int(std::strlen(captions[c])));
    HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
    for (int i = 0; i < kEodRows; ++i) {
        const int at = g_eod.first + i;
        if (at >= int(g_eod.rows.size()))
            break;
        const ExportOrderRow* row = g_eod.rows[std::size_t(at)];
        const bool picked = at == g_eod.selected;
        const char* texts[3] = {row->number_text, row->size_text, row->type_text};
        SetTextColor(dc, GetSysColor(picked ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        for (int c = 0; c < 3; ++c) {
            RECT cell{columns[c], int(r.top) + i * h, columns[c + 1], int(r.top) + (i + 1) * h};
            FillRect(dc, &cell, GetSysColorBrush(picked ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
            FrameRect(dc, &cell, frame);
            TextOut(dc, cell.left + 3, cell.top + 1, texts[c], int(std::strlen(texts[c])));
        }
        char position[12];
        std::snprintf(position, sizeof position, "%d", at + 1);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        TextOut(dc, int(r.left) - 24, int(r.top) + i * h + 1, position, int(std::strlen(position)));
    }
    DeleteObject(SelectObject(dc, old_font));
}

void eod_redraw(HWND dlg)
{
    const int last = std::max(0, int(g_eod.rows.size()) - kEodRows);
    g_eod.first = std::clamp(g_eod.first, 0, last);
    SetScrollRange(GetDlgItem(dlg, kEodScroll), SB_CTL, 0, last, FALSE);
    SetScrollPos(GetDlgItem(dlg, kEodScroll), SB_CTL, g_eod.first, TRUE);
    InvalidateRect(dlg, nullptr, TRUE);
}

void eod_end_selection(HWND dlg)
{
    eod_marker(dlg);  // drawn a second time: erased
    g_eod.selected = -1;
    g_eod.insertion = -1;
    eod_buttons(dlg, TRUE);
}

void eod_click(HWND dlg, int x, int y)
{
    const int hit = eod_hit(dlg, x, y);
    if (g_eod.selected < 0) {
        if (hit < 0 || hit == kEodBelow || g_eod.first + hit >= int(g_eod.rows.size()))
            return;
        g_eod.selected = g_eod.first + hit;
        g_eod.insertion = hit;
        eod_buttons(dlg, FALSE);
        eod_redraw(dlg);
        eod_marker(dlg);
        return;
    }
    if (hit < 0)
        return;
    const int from = g_eod.selected;
    eod_end_selection(dlg);
    const int to = g_eod.first + hit;
    if (to == from || to == from + 1) {
        eod_redraw(dlg);
        return;
    }
    ExportOrderRow* row = g_eod.rows[std::size_t(from)];
    const int before = std::min(to, int(g_eod.rows.size()));
    g_eod.rows.insert(g_eod.rows.begin() + before, row);
    g_eod.rows.erase(g_eod.rows.begin() + (from < before ? from : from + 1));
    eod_redraw(dlg);
}

void eod_move(HWND dlg, int x, int y)
{
    if (g_eod.selected < 0)
        return;
    const int hit = eod_hit(dlg, x, y);
    if (hit < 0 || hit == g_eod.insertion)
        return;
    eod_marker(dlg);
    g_eod.insertion = hit;
    eod_marker(dlg);
}

void eod_sort(HWND dlg, int by, int command)
{
    if (by == 2) {
        std::reverse(g_eod.rows.begin(), g_eod.rows.end());
    } else {
        std::stable_sort(g_eod.rows.begin(), g_eod.rows.end(), [by](const ExportOrderRow* a, const ExportOrderRow* b) {
            return by == 0 ? a->size < b->size : a->number < b->number;
        });
    }
    mac_record_comment(g_eod.app, command, g_eod.table->number, 0, 0, 0, 0, nullptr);
    eod_redraw(dlg);
}

void eod_scroll(HWND dlg, int code, int pos)
{
    int first = g_eod.first;
    switch (code) {
    case SB_LINEUP: first -= 1; break;
    case SB_LINEDOWN: first += 1; break;
    case SB_PAGEUP: first -= kEodRows; break;
    case SB_PAGEDOWN: first += kEodRows; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: first = pos; break;
    default: return;
    }
    g_eod.first = first;
    eod_redraw(dlg);
}

LRESULT eod_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        eod_redraw(dlg);
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dlg, &ps);
        eod_draw(dlg, dc);
        EndPaint(dlg, &ps);
        if (g_eod.insertion >= 0)
            eod_marker(dlg);
        return TRUE;
    }
    case WM_LBUTTONDOWN:
        eod_click(dlg, short(LOWORD(lp)), short(HIWORD(lp)));
        return TRUE;
    case WM_MOUSEMOVE:
        eod_move(dlg, short(LOWORD(lp)), short(HIWORD(lp)));
        return TRUE;
    case WM_RBUTTONDOWN:
        if (g_eod.selected >= 0) {
            eod_end_selection(dlg);
            eod_redraw(dlg);
        }
        return TRUE;
    case WM_VSCROLL:
        eod_scroll(dlg, LOWORD(wp), short(HIWORD(wp)));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kEodSortSize: eod_sort(dlg, 0, kEodOrderBySize); return TRUE;
        case kEodSortTool: eod_sort(dlg, 1, kEodOrderByNumber); return TRUE;
        case kEodReverse: eod_sort(dlg, 2, kEodReverseOrder); return TRUE;
        case kEodOk: EndDialog(dlg, 1); return TRUE;
        case kEodCancel:
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    case WM_CLOSE: EndDialog(dlg, 0); return TRUE;
    default: return FALSE;
    }
}

} // namespace

int nced_export_order_dialog(AppState* app, HWND owner, NcToolTable* table)
{
    if (!app || !table)
        return 0;
    g_eod = EodState{};
    g_eod.app = app;
    g_eod.table = table;
    g_eod.built = nced_export_rows_build(app, table);
    for (ExportOrderRow* r = g_eod.built; r; r = r->next)
        g_eod.rows.push_back(r);
    const int ok = int(DialogBoxParam(app->window ? app->window->instance : nullptr, "TOOL_EXPORT_ORDER", owner,
                                      eod_proc, 0)) == 1;
    if (ok) {
        int order = 1;
        for (ExportOrderRow* r : g_eod.rows)
            if (NcTool* t = nc_tool_find(table, r->reference))
                t->export_order = order++;
    }
    nced_export_rows_free(&g_eod.built);
    g_eod.rows.clear();
    return ok ? 1 : 0;
}
