// The mill tab dialog (MILL_TAB_CREATE_DLG): edits a private copy of the
// design's tab list (MillTab) and, on OK, records one macro command per
// changed group of each tab, so a recorded macro repeats the edit. Tab files
// load into and save from the same copy; a preview draws the selected tab.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/display.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "macro/macro.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "plat/plat.h"

using namespace plat;

namespace {

constexpr const char* kTabdlgCaption = "Create Mill Tabs";
constexpr int kTabdlgList = 5001, kTabdlgPreview = 5003;
constexpr int kTabdlgBreak = 5101, kTabdlgPerforated = 5102, kTabdlgAngled = 5103, kTabdlgPerfAngled = 5104;
constexpr int kTabdlgLeft = 5111, kTabdlgRight = 5112;
constexpr int kTabdlgName = 5201, kTabdlgTool = 5211, kTabdlgSize = 5212;
constexpr int kTabdlgCount = 5301, kTabdlgPerfSize = 5311, kTabdlgSpacing = 5321, kTabdlgOffset = 5331;
constexpr int kTabdlgLength = 5401, kTabdlgAngle = 5411;
constexpr int kTabdlgUnitLabels[] = {5213, 5313, 5323, 5333, 5403};
constexpr int kTabdlgAdd = 5501, kTabdlgDelete = 5502, kTabdlgLoad = 5503, kTabdlgSave = 5504;
constexpr int kTabdlgOk = 5601, kTabdlgCancel = 5602;
constexpr int kTabdlgFileKind = 1042;
constexpr int kTabdlgMacroSetTab = 10240, kTabdlgMacroPerf1 = 10241, kTabdlgMacroPerf2 = 10242,
              kTabdlgMacroAngle = 10243, kTabdlgMacroDelete = 10244, kTabdlgMacroLoad = 10245,
              kTabdlgMacroSave = 10246;
constexpr int kTabdlgMaxId = 99;
constexpr int kTabdlgNameChars = 29;             // 28 characters stored
constexpr std::int32_t kTabdlgNoTool = 1270000;  // 100 mil shown with no tab selected
constexpr int kTabdlgLayerNc = 21, kTabdlgTableMill = 2, kTabdlgToolMill = 2, kTabdlgToolDrill = 3;
constexpr const char* kTabdlgUndefined = "00:(Undefined)";
constexpr const char* kTabdlgNotPositive = "Value is invalid - it must be greater than 0!";
constexpr const char* kTabdlgBadAngle = "Angle is invalid - angle must be between -90 and 180 degrees!";

struct TabDialog {
    AppState* app = nullptr;
    ListHead* working = nullptr;  // the private copy, owned while the dialog is open
    bool guard = false;           // a field's validation is running: every message is ignored
};
TabDialog g_tabdlg;

// ---- the list and the current tab ---------------------------------------------------

MillTab* tabdlg_current(HWND dlg)
{
    const int at = int(SendDlgItemMessage(dlg, kTabdlgList, LB_GETCURSEL, 0, 0));
    if (at < 0)
        return nullptr;
    char label[96] = {};
    SendDlgItemMessage(dlg, kTabdlgList, LB_GETTEXT, WPARAM(at), reinterpret_cast<LPARAM>(label));
    int id = 0;
    char name[64];
    if (std::sscanf(label, "%d:%63s", &id, name) < 1 || id == 0)
        return nullptr;
    return nc_tab_find(g_tabdlg.working, id);
}

void tabdlg_fill_list(HWND dlg)
{
    SendDlgItemMessage(dlg, kTabdlgList, LB_RESETCONTENT, 0, 0);
    char label[96];
    for (auto* t = static_cast<MillTab*>(g_tabdlg.working ? g_tabdlg.working->first : nullptr); t; t = t->next)
        if (nc_tab_label(t, label))
            SendDlgItemMessage(dlg, kTabdlgList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
    if (SendDlgItemMessage(dlg, kTabdlgList, LB_GETCOUNT, 0, 0) == 0)
        SendDlgItemMessage(dlg, kTabdlgList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kTabdlgUndefined));
    SendDlgItemMessage(dlg, kTabdlgList, LB_SETCURSEL, 0, 0);
}

// ---- showing a tab -------------------------------------------------------------------

void tabdlg_show_length(HWND dlg, int id, std::int32_t value)
{
    SetDlgItemText(dlg, id, unit_format_db_cur_trimmed(g_tabdlg.app, value));
}

void tabdlg_show_int(HWND dlg, int id, int value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%d", value);
    SetDlgItemText(dlg, id, text);
}

void tabdlg_enable(HWND dlg, int id, bool on)
{
    EnableWindow(GetDlgItem(dlg, id), on ? TRUE : FALSE);
}

void tabdlg_clear(HWND dlg, std::initializer_list<int> ids)
{
    for (int id : ids) {
        SetDlgItemText(dlg, id, "");
        tabdlg_enable(dlg, id, false);
    }
}

void tabdlg_show(HWND dlg, MillTab* tab)
{
    const int styles[] = {kTabdlgBreak, kTabdlgPerforated, kTabdlgAngled, kTabdlgPerfAngled};
    if (!tab) {
        for (int id : styles) {
            CheckDlgButton(dlg, id, BST_UNCHECKED);
            tabdlg_enable(dlg, id, false);
        }
        tabdlg_clear(dlg, {kTabdlgName, kTabdlgSize, kTabdlgCount, kTabdlgPerfSize, kTabdlgSpacing, kTabdlgOffset,
                           kTabdlgLength, kTabdlgAngle});
        CheckRadioButton(dlg, kTabdlgLeft, kTabdlgRight, kTabdlgLeft);
        tabdlg_enable(dlg, kTabdlgLeft, false);
        tabdlg_enable(dlg, kTabdlgRight, false);
        tabdlg_show_length(dlg, kTabdlgTool, kTabdlgNoTool);
        return;
    }
    for (int id : styles)
        tabdlg_enable(dlg, id, true);
    const int style = tab->style >= 1 && tab->style <= 4 ? tab->style : 1;
    CheckRadioButton(dlg, kTabdlgBreak, kTabdlgPerfAngled, styles[style - 1]);
    const bool sided = style != 1;
    CheckRadioButton(dlg, kTabdlgLeft, kTabdlgRight, sided && tab->side == 1 ? kTabdlgRight : kTabdlgLeft);
    tabdlg_enable(dlg, kTabdlgLeft, sided);
    tabdlg_enable(dlg, kTabdlgRight, sided);
    char name[kMillTabNameChars + 1];
    str_copy_n(name, tab->name, int(sizeof name));
    SetDlgItemText(dlg, kTabdlgName, name);
    tabdlg_enable(dlg, kTabdlgName, true);
    tabdlg_show_length(dlg, kTabdlgTool, tab->cutter_size);
    tabdlg_show_length(dlg, kTabdlgSize, tab->width);
    // a perforated tab's size follows from its holes
    tabdlg_enable(dlg, kTabdlgSize, !nc_tab_is_perforated(tab));
    if (nc_tab_is_perforated(tab)) {
        tabdlg_show_int(dlg, kTabdlgCount, tab->hole_count);
        tabdlg_show_length(dlg, kTabdlgPerfSize, tab->hole_size);
        tabdlg_show_length(dlg, kTabdlgSpacing, tab->web);
        tabdlg_show_length(dlg, kTabdlgOffset, tab->hole_offset);
        for (int id : {kTabdlgCount, kTabdlgPerfSize, kTabdlgSpacing, kTabdlgOffset})
            tabdlg_enable(dlg, id, true);
    } else {
        tabdlg_clear(dlg, {kTabdlgCount, kTabdlgPerfSize, kTabdlgSpacing, kTabdlgOffset});
    }
    if (nc_tab_is_exit_entry(tab)) {
        tabdlg_show_length(dlg, kTabdlgLength, tab->lead_length);
        tabdlg_show_int(dlg, kTabdlgAngle, tab->lead_angle);
        tabdlg_enable(dlg, kTabdlgLength, true);
        tabdlg_enable(dlg, kTabdlgAngle, true);
    } else {
        tabdlg_clear(dlg, {kTabdlgLength, kTabdlgAngle});
    }
}

void tabdlg_redraw(HWND dlg)
{
    nced_tab_dlg_draw_preview(g_tabdlg.app, dlg, g_tabdlg.working);
}

void tabdlg_show_current(HWND dlg)
{
    tabdlg_show(dlg, tabdlg_current(dlg));
    tabdlg_redraw(dlg);
}

// ---- field validation ------------------------------------------------------------------

void tabdlg_refuse(HWND dlg, int id, const char* text)
{
    if (text)
        ui_message_box_style(g_tabdlg.app, text, kTabdlgCaption, MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dlg, id));
}

// A length field: 1 with the value read, 0 refused (focus back in the field).
int tabdlg_read_length(HWND dlg, int id, bool positive, std::int32_t* out)
{
    std::int32_t v = 0;
    const int r = ui_dlg_read_coord(dlg, id, g_tabdlg.app->settings->unit_system, &v);
    if (r != 0) {
        if (r != 13)
            tabdlg_refuse(dlg, id, nullptr);
        return 0;
    }
    if (positive && v <= 0) {
        tabdlg_refuse(dlg, id, kTabdlgNotPositive);
        return 0;
    }
    *out = v;
    tabdlg_show_length(dlg, id, v);
    return 1;
}

int tabdlg_read_whole(HWND dlg, int id, std::int32_t* out)
{
    std::int32_t v = 0;
    if (ui_dlg_read_int(dlg, id, &v) != 0) {
        tabdlg_refuse(dlg, id, nullptr);
        return 0;
    }
    *out = v;
    return 1;
}

void tabdlg_resize(HWND dlg, MillTab* tab)
{
    tab->width = nc_tab_width(tab);
    tabdlg_show_length(dlg, kTabdlgSize, tab->width);
}

void tabdlg_relabel(HWND dlg, MillTab* tab)
{
    const int at = int(SendDlgItemMessage(dlg, kTabdlgList, LB_GETCURSEL, 0, 0));
    char label[96];
    if (at < 0 || !nc_tab_label(tab, label))
        return;
    SendDlgItemMessage(dlg, kTabdlgList, LB_DELETESTRING, WPARAM(at), 0);
    SendDlgItemMessage(dlg, kTabdlgList, LB_INSERTSTRING, WPARAM(at), reinterpret_cast<LPARAM>(label));
    SendDlgItemMessage(dlg, kTabdlgList, LB_SETCURSEL, WPARAM(at), 0);
}

// One field that lost the focus; 1 when the tab changed.
int tabdlg_validate(HWND dlg, int id)
{
    MillTab* tab = tabdlg_current(dlg);
    std::int32_t v = 0;
    if (id == kTabdlgTool) {
        if (!tabdlg_read_length(dlg, id, true, &v) || !tab || v == tab->cutter_size)
            return 0;
        tab->cutter_size = v;
        if (nc_tab_is_perforated(tab))
            tabdlg_resize(dlg, tab);
        return 1;
    }
    if (!tab)
        return 0;
    switch (id) {
    case kTabdlgName: {
        char text[kTabdlgNameChars] = {};
        GetDlgItemText(dlg, id, text, int(sizeof text));
        nc_tab_set_name(tab, text);
        tabdlg_relabel(dlg, tab);
        return 1;
    }
    case kTabdlgSize:
        if (!tabdlg_read_length(dlg, id, true, &v))
            return 0;
        tab->width = v;
        return 1;
    case kTabdlgCount:
        if (!tabdlg_read_whole(dlg, id, &v))
            return 0;
        if (v <= 0) {
            tabdlg_refuse(dlg, id, kTabdlgNotPositive);
            return 0;
        }
        tab->hole_count = v;
        tabdlg_show_int(dlg, id, v);
        tabdlg_resize(dlg, tab);
        return 1;
    case kTabdlgPerfSize:
    case kTabdlgSpacing:
    case kTabdlgOffset:
        if (!tabdlg_read_length(dlg, id, id != kTabdlgOffset, &v))
            return 0;
        (id == kTabdlgPerfSize ? tab->hole_size : id == kTabdlgSpacing ? tab->web : tab->hole_offset) = v;
        tabdlg_resize(dlg, tab);
        return 1;
    case kTabdlgLength:
        if (!tabdlg_read_length(dlg, id, true, &v))
            return 0;
        tab->lead_length = v;
        if (tab->style == 4)
            tabdlg_resize(dlg, tab);
        return 1;
    case kTabdlgAngle:
        if (!tabdlg_read_whole(dlg, id, &v))
            return 0;
        if (v < -90 || v > 180) {
            tabdlg_refuse(dlg, id, kTabdlgBadAngle);
            return 0;
        }
        tab->lead_angle = v;
        tabdlg_show_int(dlg, id, v);
        if (tab->style == 4)
            tabdlg_resize(dlg, tab);
        return 1;
    default:
        return 0;
    }
}

bool tabdlg_is_field(int id)
{
    for (int f : {kTabdlgName, kTabdlgTool, kTabdlgSize, kTabdlgCount, kTabdlgPerfSize, kTabdlgSpacing, kTabdlgOffset,
                  kTabdlgLength, kTabdlgAngle})
        if (f == id)
            return true;
    return false;
}

// ---- buttons ---------------------------------------------------------------------------

void tabdlg_add(HWND dlg)
{
    std::int32_t tool = 0;
    if (ui_dlg_read_coord(dlg, kTabdlgTool, g_tabdlg.app->settings->unit_system, &tool) != 0 || tool <= 0 ||
        nc_tab_max_id(g_tabdlg.working) >= kTabdlgMaxId)
        return;
    const bool was_empty = !g_tabdlg.working->first;
    MillTab* tab = nc_tab_create(g_tabdlg.app, g_tabdlg.working, tool, 0, nullptr);
    if (!tab)
        return;
    if (was_empty)
        SendDlgItemMessage(dlg, kTabdlgList, LB_RESETCONTENT, 0, 0);
    char label[96];
    nc_tab_label(tab, label);
    const LRESULT at = SendDlgItemMessage(dlg, kTabdlgList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
    SendDlgItemMessage(dlg, kTabdlgList, LB_SETCURSEL, WPARAM(at), 0);
    tabdlg_show_current(dlg);
}

void tabdlg_delete(HWND dlg)
{
    MillTab* tab = tabdlg_current(dlg);
    if (!tab)
        return;
    const int at = int(SendDlgItemMessage(dlg, kTabdlgList, LB_GETCURSEL, 0, 0));
    nc_tab_remove(g_tabdlg.working, tab);
    SendDlgItemMessage(dlg, kTabdlgList, LB_DELETESTRING, WPARAM(at), 0);
    const int count = int(SendDlgItemMessage(dlg, kTabdlgList, LB_GETCOUNT, 0, 0));
    if (count == 0)
        SendDlgItemMessage(dlg, kTabdlgList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kTabdlgUndefined));
    SendDlgItemMessage(dlg, kTabdlgList, LB_SETCURSEL, WPARAM(at < count ? at : count > 0 ? count - 1 : 0), 0);
    tabdlg_show_current(dlg);
}

// ".ext" added to a name whose last part has no extension.
std::string tabdlg_with_ext(std::string path, const char* ext)
{
    const std::size_t slash = path.find_last_of("/\\");
    if (path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
        path += ext;
    return path;
}

void tabdlg_load(HWND dlg)
{
    AppState* app = g_tabdlg.app;
    const std::string chosen = ui_file_dialog_modal(app, dlg, kTabdlgFileKind, 0);
    if (chosen.empty())
        return;
    const std::string path = tabdlg_with_ext(chosen, ".tab");
    mac_record_comment(app, kTabdlgMacroLoad, 0, 0, 0, 0, 0, path.c_str());
    nced_load_tab_cmd(app, path.c_str());
    tabdlg_fill_list(dlg);
    tabdlg_show_current(dlg);
}

void tabdlg_save(HWND dlg)
{
    AppState* app = g_tabdlg.app;
    const std::string chosen = ui_file_dialog_modal(app, dlg, kTabdlgFileKind, 1);
    if (chosen.empty())
        return;
    const std::string path = tabdlg_with_ext(chosen, ".mtb");
    mac_record_comment(app, kTabdlgMacroSave, 0, 0, 0, 0, 0, path.c_str());
    // a failed write has been reported by the command; no confirmation then
    if (!nced_save_tab_cmd(app, path.c_str()))
        return;
    char text[kPathSize + 32];
    std::snprintf(text, sizeof text, "Mill tabs saved in %s.", path.c_str());
    ui_message_box_style(app, text, kTabdlgCaption, MB_OK | MB_ICONINFORMATION);
}

void tabdlg_end(HWND dlg, int result)
{
    nced_tab_set_working_list(nullptr);
    nc_tab_list_free(&g_tabdlg.working);
    EndDialog(dlg, result);
}

void tabdlg_init(HWND dlg)
{
    ui_place_center(g_tabdlg.app, dlg);
    for (int id : kTabdlgUnitLabels)
        SetDlgItemText(dlg, id, unit_name_cur(g_tabdlg.app));
    ShowWindow(GetDlgItem(dlg, kTabdlgPreview), SW_HIDE);
    tabdlg_fill_list(dlg);
    tabdlg_show_current(dlg);
}

}  // namespace

LRESULT nced_tab_dlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (g_tabdlg.guard)
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        tabdlg_init(dlg);
        return TRUE;
    case WM_PAINT:
        // the dialog paints its controls first; the preview goes on top
        tabdlg_redraw(dlg);
        return FALSE;
    case WM_COMMAND: {
        const int id = LOWORD(wp), code = HIWORD(wp);
        if (tabdlg_is_field(id)) {
            if (code == EN_KILLFOCUS) {
                g_tabdlg.guard = true;
                const int changed = tabdlg_validate(dlg, id);
                g_tabdlg.guard = false;
                if (changed)
                    tabdlg_redraw(dlg);
            }
            return TRUE;
        }
        switch (id) {
        case kTabdlgList:
            if (code == LBN_SELCHANGE)
                tabdlg_show_current(dlg);
            return TRUE;
        case kTabdlgBreak:
        case kTabdlgPerforated:
        case kTabdlgAngled:
        case kTabdlgPerfAngled:
            if (MillTab* tab = tabdlg_current(dlg)) {
                tab->style = id - kTabdlgBreak + 1;
                if (nc_tab_is_perforated(tab))
                    tab->width = nc_tab_width(tab);
                tabdlg_show_current(dlg);
            }
            return TRUE;
        case kTabdlgLeft:
        case kTabdlgRight:
            if (MillTab* tab = tabdlg_current(dlg)) {
                tab->side = id == kTabdlgRight ? 1 : 0;
                tabdlg_redraw(dlg);
            }
            return TRUE;
        case kTabdlgAdd: tabdlg_add(dlg); return TRUE;
        case kTabdlgDelete: tabdlg_delete(dlg); return TRUE;
        case kTabdlgLoad: tabdlg_load(dlg); return TRUE;
        case kTabdlgSave: tabdlg_save(dlg); return TRUE;
        case IDOK:
            // Enter only moves on to the next control
            SetFocus(GetNextDlgTabItem(dlg, GetFocus(), FALSE));
            return TRUE;
        case kTabdlgOk:
            tabdlg_end(dlg, nced_tab_dlg_apply(g_tabdlg.app, g_tabdlg.working) ? kTabdlgOk : kTabdlgCancel);
            return TRUE;
        case kTabdlgCancel:
        case IDCANCEL:
            tabdlg_end(dlg, kTabdlgCancel);
            return TRUE;
        default:
            return FALSE;
        }
    }
    case WM_CLOSE:
        tabdlg_end(dlg, kTabdlgCancel);
        return TRUE;
    default:
        return FALSE;
    }
}

namespace {

// ---- the preview ---------------------------------------------------------------------

// World (tab-local, database units, y up) to preview pixels.
struct TabPreviewView {
    double cx = 0, cy = 0;      // view centre
    double scale = 1;           // pixels per database unit
    RECT area{};
    POINT at(double x, double y) const
    {
        const double px = (area.left + area.right) / 2.0 + (x - cx) * scale;
        const double py = (area.top + area.bottom) / 2.0 - (y - cy) * scale;
        return POINT{int(std::lround(px)), int(std::lround(py))};
    }
    int pixels(double length) const { return int(std::lround(length * scale)); }
};

void tabpv_line(HDC dc, const TabPreviewView& v, double x0, double y0, double x1, double y1)
{
    const POINT a = v.at(x0, y0), b = v.at(x1, y1);
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
}

// A one-pixel white centre line from (x0, y0) to (x1, y1) with a 30-degree
// arrowhead at its middle pointing the way of travel.
void tabpv_arrow(HDC dc, const TabPreviewView& v, double x0, double y0, double x1, double y1, double head)
{
    tabpv_line(dc, v, x0, y0, x1, y1);
    const double len = std::hypot(x1 - x0, y1 - y0);
    if (len <= 0)
        return;
    const double ux = (x1 - x0) / len, uy = (y1 - y0) / len;
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    for (double turn : {150.0, -150.0}) {
        const double a = turn * M_PI / 180.0;
        const double dx = ux * std::cos(a) - uy * std::sin(a), dy = ux * std::sin(a) + uy * std::cos(a);
        tabpv_line(dc, v, mx, my, mx + head * dx, my + head * dy);
    }
}

}  // namespace

int nced_tab_preview_paint(AppState* app, HDC dc, const RECT* area, MillTab* tab)
{
    if (!dc || !area)
        return 0;
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(dc, area, black);
    DeleteObject(black);
    Box box{};
    if (!tab || !nc_tab_box(app, tab, tab->cutter_size, &box))
        return 1;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, area->left, area->top, area->right, area->bottom);

    // a temporary view 1.6 times the tab's box, centred on it
    TabPreviewView v;
    v.area = *area;
    const double pw = area->right - area->left, ph = area->bottom - area->top;
    const double bw = double(box.maxx) - box.minx, bh = double(box.maxy) - box.miny;
    if (bh > 0 && pw > 0 && ph > 0) {
        const bool wide = bw / bh > 1.5;
        const double view_w = wide ? 1.6 * bw : 1.6 * bh * pw / ph;
        v.scale = view_w > 0 ? pw / view_w : 1;
    }
    v.cx = (double(box.minx) + box.maxx) / 2;
    // the box lays holes below and leads above the route for the left side;
    // the preview draws the board (and the holes) above: mirrored in y
    v.cy = -(double(box.miny) + box.maxy) / 2;
    const double left = v.cx - (pw / 2) / v.scale, right = v.cx + (pw / 2) / v.scale;
    const double top = v.cy + (ph / 2) / v.scale, bottom = v.cy - (ph / 2) / v.scale;

    const double r = tab->cutter_size / 2.0;
    const int sign = tab->side == 1 ? -1 : 1;
    // the board side
    HBRUSH board = CreateSolidBrush(RGB(25, 150, 50));
    const POINT edge = v.at(0, sign * r);
    RECT side = *area;
    if (sign > 0)
        side.bottom = edge.y;
    else
        side.top = edge.y + 1;
    if (side.bottom > side.top)
        FillRect(dc, &side, board);
    DeleteObject(board);

    // the route on both sides of the gap, and the exit/entry legs
    const int tool_px = v.pixels(tab->cutter_size) > 1 ? v.pixels(tab->cutter_size) : 1;
    HPEN red = CreatePen(PS_SOLID, tool_px, RGB(255, 0, 0));
    HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ old_pen = SelectObject(dc, red);
    const double end = tab->width / 2.0 + r;
    tabpv_line(dc, v, left, 0, -end, 0);
    tabpv_line(dc, v, end, 0, right, 0);
    double legs[2][4] = {};
    const bool exit_entry = nc_tab_is_exit_entry(tab) != 0;
    if (exit_entry) {
        const double a0 = -sign * tab->lead_angle * M_PI / 180.0;
        const double a1 = (tab->lead_angle + 180.0) * sign * M_PI / 180.0;
        const double len = tab->lead_length;
        // the exit leaves the left end, the entry runs into the right end
        const double exit[4] = {-end, 0, -end + len * std::cos(a0), len * std::sin(a0)};
        const double entry[4] = {end + len * std::cos(a1), len * std::sin(a1), end, 0};
        std::memcpy(legs[0], exit, sizeof exit);
        std::memcpy(legs[1], entry, sizeof entry);
        for (const auto& l : legs)
            tabpv_line(dc, v, l[0], l[1], l[2], l[3]);
    }
    const double head = (right - left) / 40;
    SelectObject(dc, white);
    if (exit_entry)
        for (const auto& l : legs)
            tabpv_arrow(dc, v, l[0], l[1], l[2], l[3], head);
    tabpv_arrow(dc, v, left, 0, -end, 0, head);
    tabpv_arrow(dc, v, end, 0, right, 0, head);

    // the perforation holes in a row on the board side, spread across the gap
    if (nc_tab_is_perforated(tab) && tab->hole_count > 0) {
        const double pr = tab->hole_size / 2.0;
        const double y = sign * (r - tab->hole_offset - pr);
        const double pitch = double(tab->hole_size) + tab->web;
        HBRUSH dot = CreateSolidBrush(RGB(255, 0, 0));
        HGDIOBJ old_brush = SelectObject(dc, dot);
        SelectObject(dc, GetStockObject(NULL_PEN));
        for (int i = 0; i < tab->hole_count; ++i) {
            const double x = (i - (tab->hole_count - 1) / 2.0) * pitch;
            const POINT lo = v.at(x - pr, y + pr), hi = v.at(x + pr, y - pr);
            Ellipse(dc, lo.x, lo.y, hi.x + 1, hi.y + 1);
        }
        SelectObject(dc, old_brush);
        DeleteObject(dot);
    }
    (void)top;
    (void)bottom;
    SelectObject(dc, old_pen);
    DeleteObject(red);
    DeleteObject(white);
    RestoreDC(dc, saved);
    return 1;
}

int nced_tab_dlg_draw_preview(AppState* app, HWND dlg, ListHead* working)
{
    HWND area_window = GetDlgItem(dlg, kTabdlgPreview);
    if (!area_window || !working)
        return 0;
    RECT area{};
    GetWindowRect(area_window, &area);
    ui_rect_screen_to_client(dlg, &area);
    HDC dc = GetDC(dlg);
    if (!dc)
        return 0;
    const int r = nced_tab_preview_paint(app, dc, &area, tabdlg_current(dlg));
    ReleaseDC(dlg, dc);
    return r;
}

int nced_tab_perf_tool_check(AppState* app, MillTab* working, MillTab* design)
{
    if (!app || !working || !design || !nc_tab_is_perforated(working))
        return 1;
    const bool was_perforated = nc_tab_is_perforated(design) != 0;
    if (was_perforated && design->hole_size == working->hole_size)
        return 1;
    std::vector<LayerRec*> lacking;
    std::string list;
    char label[300];
    for (LayerRec* l = app->lists[0] ? lyr_first(app->lists[0]) : nullptr; l; l = l->next) {
        if (!nc_tab_in_use_layer(l, design) || nc_tab_perf_tool(lyr_tool_table(l), working))
            continue;
        lacking.push_back(l);
        if (lyr_label(l, label))
            list += std::string("\t\t") + label + "\n";
    }
    if (lacking.empty())
        return 1;
    char tab_label[96];
    nc_tab_label(design, tab_label);
    char opening[400];
    if (was_perforated)
        std::snprintf(opening, sizeof opening,
                      "The size of the perforations ofTab %s is to be changed.  The tab is used\non the following "
                      "layers but no perforation tool of that size exists:\n\n",
                      tab_label);
    else
        std::snprintf(opening, sizeof opening,
                      "Tab %s is to be changed from a non-perforated tab to a perforated tab.\nThe tab is used on "
                      "the following layers but no perforation tool exists:\n\n",
                      tab_label);
    const std::string text = std::string(opening) + " " + list + " " +
                             "\nA perforation tool will be added to the above layer(s) tool tables.";
    if (ui_message_box_style(app, text.c_str(), kTabdlgCaption, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return 0;
    for (LayerRec* l : lacking) {
        NcToolTable* table = lyr_tool_table(l);
        if (table)
            nc_tool_find_or_add(table, working->hole_size,
                                table->kind == kTabdlgTableMill ? kTabdlgToolMill : kTabdlgToolDrill);
    }
    return 1;
}

int nced_tab_dlg_apply(AppState* app, ListHead* working)
{
    ListHead* design = nc_tab_list(app);
    if (!app || !working)
        return 0;
    int recorded = 0;
    std::vector<int> gone;
    for (auto* d = static_cast<MillTab*>(design ? design->first : nullptr); d; d = d->next)
        if (!nc_tab_find(working, d->id))
            gone.push_back(d->id);
    for (int id : gone) {
        cmd_macro_post(app, kTabdlgMacroDelete, id, 0, 0, 0, 0, nullptr);
        ++recorded;
    }
    for (auto* w = static_cast<MillTab*>(working->first); w; w = w->next) {
        MillTab* d = nc_tab_find(design, w->id);
        if (d && !nced_tab_perf_tool_check(app, w, d))
            continue;
        const int perforated = nc_tab_is_perforated(w), exit_entry = nc_tab_is_exit_entry(w);
        const bool all = !d;
        char name[kMillTabNameChars + 1];
        str_copy_n(name, w->name, int(sizeof name));
        if (all || d->style != w->style || d->width != w->width || d->side != w->side ||
            d->cutter_size != w->cutter_size || std::strncmp(d->name, w->name, sizeof w->name) != 0) {
            cmd_macro_post(app, kTabdlgMacroSetTab, w->id, w->width, w->cutter_size, w->side, 0, name);
            ++recorded;
        }
        if (all || d->hole_size != w->hole_size || d->hole_count != w->hole_count ||
            d->hole_offset != w->hole_offset || nc_tab_is_perforated(d) != perforated) {
            cmd_macro_post(app, kTabdlgMacroPerf1, w->id, perforated, w->hole_count, w->hole_size, 0, nullptr);
            ++recorded;
        }
        if (all || d->web != w->web || d->hole_offset != w->hole_offset || nc_tab_is_perforated(d) != perforated) {
            cmd_macro_post(app, kTabdlgMacroPerf2, w->id, perforated, w->web, w->hole_offset, 0, nullptr);
            ++recorded;
        }
        if (all || d->lead_angle != w->lead_angle || d->lead_length != w->lead_length ||
            nc_tab_is_exit_entry(d) != exit_entry) {
            cmd_macro_post(app, kTabdlgMacroAngle, w->id, exit_entry, w->lead_angle, w->lead_length, 0, nullptr);
            ++recorded;
        }
    }
    if (recorded)
        app_mark_modified(app);
    return recorded ? 1 : 0;
}

int nced_define_tabs(AppState* app)
{
    if (!app)
        return 0;
    g_tabdlg = TabDialog{};
    g_tabdlg.app = app;
    ListHead* design = nc_tab_list(app);
    ListHead empty{nullptr, nullptr, 0};
    g_tabdlg.working = nc_tab_list_copy(design ? design : &empty);
    if (!g_tabdlg.working) {
        // without the copy, OK would take every design tab as deleted
        ui_message_box_style(app, "There is not enough memory to edit the mill tabs.", kTabdlgCaption,
                             MB_OK | MB_ICONEXCLAMATION);
        if (app->command)
            app->command->done = 1;
        return 0;
    }
    nced_tab_set_working_list(g_tabdlg.working);
    const LRESULT result = DialogBoxParam(app->window ? app->window->instance : nullptr, "MILL_TAB_CREATE_DLG",
                                          app->window ? app->window->main : nullptr, nced_tab_dlg_proc, 0);
    // a dialog that could not run leaves its copy behind
    nced_tab_set_working_list(nullptr);
    nc_tab_list_free(&g_tabdlg.working);
    if (app->command)
        app->command->done = 1;
    if (result != kTabdlgOk)
        return 0;
    // tab geometry may have changed: every route is laid out again
    std::vector<LayerRec*> nc_layers;
    for (LayerRec* l = app->lists[0] ? lyr_first(app->lists[0]) : nullptr; l; l = l->next)
        if (l->type == kTabdlgLayerNc)
            nc_layers.push_back(l);
    for (LayerRec* l : nc_layers)
        draw_layer(app, l, 6);
    nc_expand_all(app);
    for (LayerRec* l : nc_layers)
        draw_layer(app, l, 0);
    return 1;
}

int cmd_nced_tables_define_mill_tabs(AppState* app)
{
    return nced_define_tabs(app);
}
