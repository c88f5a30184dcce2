// The property dialogs of a Gerber-to-mill conversion: each new milled
// circle (NC_G2M_CIRCLE_PROP_DLG) and mill path (NC_G2M_MILL_PROP_DLG) is
// shown zoomed with its tool, pilot holes, feed rate and its circle geometry
// or compensation, previewed on a copy. The settings chosen are remembered
// from one feature to the next, and may be applied to all remaining ones.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "nced/nced_change.h"
#include "nced/nced_dlg_util.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// Both entry points end in the same steps: remembered settings are applied to a feature, either
// directly once Use All was chosen, or to a preview copy that a modal dialog then edits. The
// dialog procedure changes the preview field by field, and nearly every change leads to a
// recompute that erases the preview, rebuilds its geometry from the untouched drawn radius or
// path, and highlights it again. One global record holds the running dialog's state, and two
// memos, one for circles and one for mill paths, outlive it. A conversion has to reset the memos
// first, or an earlier Use All would still suppress the dialogs.
constexpr const char* kG2mpCaption = "Gerber To NC Mill";
constexpr int kG2mpOk = 1020, kG2mpCancel = 1021;
constexpr int kG2mpTool = 1030, kG2mpTables = 1031, kG2mpPilot = 1032, kG2mpPilotTool = 1033, kG2mpFeed = 1034,
              kG2mpFeedUnit = 1035;
// The ids within each radio group must stay consecutive, because CheckRadioButton clears the whole
// range between the first and last id it is given. The same holds for None, Right and Left (1041
// to 1043) and for Centerline and Edge (1064 and 1065).
constexpr int kG2mpInside = 1036, kG2mpOutside = 1037, kG2mpClockwise = 1038, kG2mpCounter = 1039;
constexpr int kG2mpReverse = 1040, kG2mpNone = 1041, kG2mpRight = 1042, kG2mpLeft = 1043;
constexpr int kG2mpIndexLabel = 1044, kG2mpIndex = 1045, kG2mpIndexNote = 1046, kG2mpUseAll = 1047;
constexpr int kG2mpZoomIn = 1050, kG2mpZoomOut = 1051, kG2mpHome = 1052, kG2mpRefresh = 1053, kG2mpZoomPlunge = 1054,
              kG2mpZoomNext = 1055, kG2mpZoomExtract = 1056, kG2mpZoomPrev = 1057;
constexpr int kG2mpFirstError = 1058, kG2mpLastError = 1059, kG2mpNextError = 1060, kG2mpPrevError = 1061;
constexpr int kG2mpFix = 1062, kG2mpFixNote = 1063, kG2mpCenterline = 1064, kG2mpEdge = 1065;
constexpr int kG2mpTableSaved = 5060;
constexpr int kG2mpErrorList = 11;
constexpr int kG2mpFixMacro = 10968;
constexpr const char* kG2mpSelfCrossing = "Cannot Correct Errors - Path is self-intersectioning";
constexpr int kG2mpModeHighlight = 4, kG2mpModeErase = 6;

// What one kind of feature remembers between its dialogs.
struct G2mMemo {
    // The first four fields are filled by position in g2mp_run, so their order must not change.
    int tool = 0;          // 0: the feature's own tool
    int pilot_on = 0;
    int pilot_tool = 0;
    std::int32_t feed = 0;  // 0 "Tool Default"
    // Set by OK and by Cancel alike; while it is set, later features of the kind open no dialog
    // and return the value in last.
    int use_all = 0;
    int last = 0;           // the last dialog's result
    int centerline = 0;     // circles: 0 Circle Edge, 1 Centerline
    int outside = 0;        // circles
    int direction = 0;      // circles: 0 counter-clockwise, 1 clockwise
    int comp = 0;           // mill paths: 0 none, 1 left, 2 right
    int comp_index = 0;     // mill paths
};
// Kept apart so that a tool or Use All chosen for circles does not reach the mill paths.
G2mMemo g_circle_memo, g_mill_memo;

struct G2mDialog {
    AppState* app = nullptr;
    LayerRec* target = nullptr;
    NcToolTable* table = nullptr;
    NcPath* feature = nullptr;
    NcPath* preview = nullptr;
    bool circle = false;
    bool busy = false;
    // Each radius is worked out from this value and not from the preview's present radius, so half
    // a tool is never added twice.
    std::int32_t radius = 0;  // the drawn radius, taken when the dialog opens
    // Changes only the preview while the dialog runs; OK passes a changed value on through a
    // macro.
    int fix = 0;              // the dialog's copy of the correct-errors switch
    bool stepping = false;    // Zoom Plng/Ext used: Next and Prev replace them
    bool error_stepping = false;
    DbPoint centre{};         // the view centre the zoom steps start from
    std::string refused_feed;
};
// The dialog procedure gets no parameter and finds its state here, so only one of these dialogs
// can run at a time.
G2mDialog g_g2mp;

bool g2mp_checked(HWND dlg, int id)
{
    return IsDlgButtonChecked(dlg, id) == BST_CHECKED;
}

void g2mp_show(HWND dlg, int id, bool on)
{
    ShowWindow(GetDlgItem(dlg, id), on ? SW_SHOW : SW_HIDE);
}

void g2mp_enable(HWND dlg, int id, bool on)
{
    EnableWindow(GetDlgItem(dlg, id), on ? TRUE : FALSE);
}

// A tool number that the table does not hold gives 0; a circle's edge radius then equals its drawn
// radius, and the zoom falls back to a fixed size.
std::int32_t g2mp_tool_size(NcPath* p)
{
    NcTool* t = nc_tool_find(g_g2mp.table, p->tool);
    return t ? t->size : 0;
}

// Highlighting and erasing go through the same drawing of the current preview, so the erase must
// come before the geometry changes; afterwards it would no longer cover what was drawn.
void g2mp_draw(int mode)
{
    AppState* app = g_g2mp.app;
    if (!g_g2mp.preview || app->settings->graphics_off)
        return;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    draw_nc_path_entry(app, g_g2mp.target, g_g2mp.preview, ctx, table);
    draw_mode_end(app, ctx, table, pen, brush, del);
}

// The circle's radius by the mill edge: Circle Edge moves it half a tool out
// of an inside circle and into an outside one.
std::int32_t g2mp_circle_radius(const G2mMemo& m, std::int32_t drawn, std::int32_t tool)
{
    if (m.centerline)
        return drawn;
    // With a drawn radius of 50000 and a tool of 20000, an inside circle gets 60000 and an outside
    // one 40000. The halving is in integers, so an odd tool size loses its half unit.
    return m.outside ? drawn - tool / 2 : drawn + tool / 2;
}

// A remembered tool of 0 leaves the feature's tool alone, whereas a feed of 0 is written, since it
// means the tool's default. The pilot tool is cleared with the switch, so no stale number stays
// behind.
void g2mp_apply_common(NcPath* p, const G2mMemo& m)
{
    if (m.tool)
        p->tool = m.tool;
    p->pilot_holes = m.pilot_on;
    p->pilot_tool = m.pilot_on ? m.pilot_tool : 0;
    p->feed_rate = m.feed;
}

void g2mp_apply_circle(NcPath* p, const G2mMemo& m, std::int32_t drawn)
{
    // The tool must be set first, because the radius below depends on the size of the tool the
    // path now has.
    g2mp_apply_common(p, m);
    DbPoint c{};
    std::int32_t r = 0;
    // Only the centre is used from here; the radius comes from the caller's drawn value, as the
    // path's own may already hold an offset.
    nc_path_circle(p, &c, &r);
    nc_path_set_circle(p, c.x, c.y, g2mp_circle_radius(m, drawn, g2mp_tool_size(p)), m.outside, m.direction);
}

void g2mp_apply_mill(NcPath* p, const G2mMemo& m)
{
    g2mp_apply_common(p, m);
    p->comp_side = m.comp;
    // An index has no meaning without a side, so it goes back to 0 together with it.
    p->comp_index = m.comp ? m.comp_index : 0;
}

// ---- the view --------------------------------------------------------------------------

void g2mp_window(std::int32_t cx, std::int32_t cy, std::int32_t half_w, std::int32_t half_h)
{
    // The corners go in as left, top, right, bottom with y growing upwards, hence the plus on the
    // second argument.
    view_window(g_g2mp.app, cx - half_w, cy + half_h, cx + half_w, cy - half_h);
}

// The feature fitted: its box grown by 0.1 (paths) or 1.5 (circles) of its
// size and by the tool size, moved by the share of the drawing area that the
// dialog covers.
void g2mp_home(HWND dlg)
{
    Box b{};
    nc_path_extents(&b, g_g2mp.app, g_g2mp.target, g_g2mp.preview, 1);
    // An inverted box means the path has no extents; the view and the zoom centre then stay as
    // they were.
    if (b.minx > b.maxx || b.miny > b.maxy)
        return;
    const double grow = g_g2mp.circle ? 1.5 : 0.1;
    const double w = double(b.maxx) - b.minx, h = double(b.maxy) - b.miny;
    const double tool = g2mp_tool_size(g_g2mp.preview);
    // Half the growth goes on each side: a path 100000 wide gains 5000 left and right, a circle
    // 75000, plus one tool size each.
    double x1 = b.minx - grow * w / 2 - tool, x2 = b.maxx + grow * w / 2 + tool;
    const double y1 = b.miny - grow * h / 2 - tool, y2 = b.maxy + grow * h / 2 + tool;
    RECT area{}, box{};
    if (dlg && ui_drawing_area(g_g2mp.app, &area)) {
        GetWindowRect(dlg, &box);
        const double aw = area.right - area.left;
        // Only a dialog lying over the left or right border of the drawing area shifts the view.
        // If it covers the left 250 of 1000 pixels, the share is 0.25, and a window 40000 wide is
        // extended 10000 to the left, which moves the feature out from under the dialog. A dialog
        // over both borders is handled by the left case alone.
        if (aw > 0 && box.left <= area.left && box.right > area.left) {
            const double share = (box.right - area.left) / aw;
            x1 -= share * (x2 - x1);
        } else if (aw > 0 && box.right >= area.right && box.left < area.right) {
            const double share = (area.right - box.left) / aw;
            x2 += share * (x2 - x1);
        }
    }
    view_window(g_g2mp.app, std::int32_t(x1), std::int32_t(y2), std::int32_t(x2), std::int32_t(y1));
    ViewRecord v{};
    // The centre is read back from the view, so the location steps start from the window with the
    // dialog's shift included.
    view_save(g_g2mp.app, &v);
    g_g2mp.centre = DbPoint{v.cx, v.cy};
}

ListHead* g2mp_locs()
{
    return g_g2mp.circle ? nc_path_locs(g_g2mp.preview) : nc_mill_drawn_locs(g_g2mp.preview);
}

// A window ten tool sizes wide on a location.
void g2mp_zoom_on(DbPoint at)
{
    // A missing or zero tool size would give an empty window, so 12700 stands in for it, which
    // makes the half width 63500.
    const std::int32_t half = 5 * (g2mp_tool_size(g_g2mp.preview) > 0 ? g2mp_tool_size(g_g2mp.preview) : 12700);
    g2mp_window(at.x, at.y, half, half);
    g_g2mp.centre = at;
}

// From the location nearest the current centre to the next (previous) one at
// least five tool sizes away, round the path.
void g2mp_zoom_step(int direction)
{
    ListHead* locs = g2mp_locs();
    if (!locs || !locs->first)
        return;
    std::vector<NcLoc*> all;
    for (auto* l = static_cast<NcLoc*>(locs->first); l; l = l->next)
        all.push_back(l);
    std::size_t near = 0;
    double best = -1;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Distances are taken in doubles, since the difference of two far apart 32-bit coordinates
        // could overflow.
        const double d = std::hypot(double(all[i]->x) - g_g2mp.centre.x, double(all[i]->y) - g_g2mp.centre.y);
        // The strict comparison keeps the earlier of two equally near locations, so where the
        // first and last points coincide the first one is chosen.
        if (best < 0 || d < best) {
            best = d;
            near = i;
        }
    }
    const double gap = 5.0 * g2mp_tool_size(g_g2mp.preview);
    const std::size_t n = all.size();
    for (std::size_t k = 1; k <= n; ++k) {
        // Both directions wrap round the list. With five locations and the nearest at 1, stepping
        // back visits 0, 4, 3, 2 and finally 1 itself; adding n first keeps the unsigned
        // subtraction from going below zero.
        const std::size_t i = direction > 0 ? (near + k) % n : (near + n - k % n) % n;
        // The gap skips the short segments of curves, where one step would hardly move the view.
        // If no location is far enough away, the loop runs out and the view stays put.
        if (std::hypot(double(all[i]->x) - all[near]->x, double(all[i]->y) - all[near]->y) >= gap) {
            g2mp_zoom_on(DbPoint{all[i]->x, all[i]->y});
            return;
        }
    }
}

void g2mp_cursor_on(HWND dlg, int id)
{
    RECT r{};
    GetWindowRect(GetDlgItem(dlg, id), &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// ---- error buttons -------------------------------------------------------------------

void g2mp_error_buttons(HWND dlg)
{
    // The check that fills the error list runs on mill paths only, so a circle has no buttons to
    // switch.
    if (g_g2mp.circle)
        return;
    // With no errors all four buttons are hidden; otherwise either First and Last or Next and Prev
    // are shown, never both pairs.
    const bool any = err_count(kG2mpErrorList) > 0;
    g2mp_show(dlg, kG2mpFirstError, any && !g_g2mp.error_stepping);
    g2mp_show(dlg, kG2mpLastError, any && !g_g2mp.error_stepping);
    g2mp_show(dlg, kG2mpNextError, any && g_g2mp.error_stepping);
    g2mp_show(dlg, kG2mpPrevError, any && g_g2mp.error_stepping);
}

void g2mp_clear_errors()
{
    // Only entries of the target layer in this dialog's list are removed.
    err_clear_list_layer(g_g2mp.app, kG2mpErrorList, lyr_number(g_g2mp.target));
}

void g2mp_error_zoom(HWND dlg, int id)
{
    Box b{};
    if (id == kG2mpFirstError || id == kG2mpLastError) {
        if (id == kG2mpFirstError)
            err_goto_first(&b, g_g2mp.target);
        else
            err_goto_last(&b, g_g2mp.target);
        // The sum is made in 64 bits: 2000000000 and 2100000000 each fit a 32-bit coordinate, but
        // their sum does not.
        const std::int32_t cx = std::int32_t((std::int64_t(b.minx) + b.maxx) / 2),
                           cy = std::int32_t((std::int64_t(b.miny) + b.maxy) / 2);
        // The window is five times the error's box, so a box 20000 wide gives a half width of
        // 50001. The added 1 keeps the window from being empty when the error is a single point.
        const std::int32_t hw = std::int32_t(5.0 * (double(b.maxx) - b.minx) / 2) + 1,
                           hh = std::int32_t(5.0 * (double(b.maxy) - b.miny) / 2) + 1;
        g2mp_window(cx, cy, hw, hh);
    } else {
        if (id == kG2mpNextError)
            err_goto_next(&b);
        else
            err_goto_prev(&b);
        // Next and Prev keep the present zoom and only move its centre, so a zoom the user has set
        // survives from error to error.
        ViewRecord v{};
        view_save(g_g2mp.app, &v);
        g2mp_window(std::int32_t((std::int64_t(b.minx) + b.maxx) / 2), std::int32_t((std::int64_t(b.miny) + b.maxy) / 2),
                    v.width / 2, v.height / 2);
    }
    // From the first jump on there is a current error to step from, so Next and Prev replace First
    // and Last for the rest of the dialog.
    g_g2mp.error_stepping = true;
    g2mp_error_buttons(dlg);
}

// ---- recomputing the preview -------------------------------------------------------------

void g2mp_fix_box(HWND dlg)
{
    if (g_g2mp.circle)
        return;
    NcPath* p = g_g2mp.preview;
    // The feature's own path is tested, not the preview's, which may already be offset and may
    // cross itself for that reason alone.
    const bool crosses = nced_path_self_crossings(nc_mill_drawn_locs(g_g2mp.feature), nullptr) != 0;
    g2mp_show(dlg, kG2mpFixNote, p->comp_side != 0 && crosses);
    g2mp_show(dlg, kG2mpFix, !(p->comp_side != 0 && crosses));
    g2mp_enable(dlg, kG2mpFix, p->comp_side != 0 && !crosses);
    // The box can appear unchecked while the stored switch stays on, so choosing a side again
    // brings the user's setting back.
    CheckDlgButton(dlg, kG2mpFix, p->comp_side != 0 && !crosses && g_g2mp.fix ? BST_CHECKED : BST_UNCHECKED);
}

// Rebuilds the preview from its settings and the unaltered source geometry, which lets it be
// called any number of times with the same result. It reads the Centerline button from the dialog,
// so the buttons must be set before the first call.
void g2mp_recompute(HWND dlg)
{
    AppState* app = g_g2mp.app;
    NcPath* p = g_g2mp.preview;
    g2mp_draw(kG2mpModeErase);
    if (g_g2mp.circle) {
        DbPoint c{};
        std::int32_t r = 0;
        int outside = 0, direction = 0;
        nc_path_circle(p, &c, &r);
        // Side and direction are carried by the preview itself; the dialog procedure stores a
        // changed button there before it calls this.
        nc_path_circle_flags(p, &outside, &direction);
        G2mMemo m{};
        m.centerline = g2mp_checked(dlg, kG2mpCenterline) ? 1 : 0;
        m.outside = outside;
        nc_path_set_circle(p, c.x, c.y, g2mp_circle_radius(m, g_g2mp.radius, g2mp_tool_size(p)), outside, direction);
    } else {
        ListHead* drawn = nc_mill_drawn_locs(p);
        // The offset locations of the last pass are thrown away and the feature's are copied in
        // again, or each pass would compensate the one before.
        nc_loc_delete_list(app, nullptr, drawn);
        nc_loc_list_copy_into(app, drawn, nc_mill_drawn_locs(g_g2mp.feature));
        const std::int32_t d = nc_path_comp_offset(app, g_g2mp.table, p);
        // The offset may be negative, while the cleanup is given its size only: -5000 is passed as
        // 5000.
        nced_loc_cleanup(app, g_g2mp.target, drawn, d < 0 ? -d : d);
        // The tests run from left to right, so correction is tried only with the switch on, a side
        // chosen and no crossing in the path. The note appears only if that attempt returns 0.
        if (g_g2mp.fix && p->comp_side != 0 && !nced_path_self_crossings(drawn, nullptr) &&
            !nced_comp_correct_path(app, g_g2mp.target, p)) {
            SetDlgItemText(dlg, kG2mpFixNote, kG2mpSelfCrossing);
            g2mp_show(dlg, kG2mpFixNote, true);
        }
        // Clearing before the check keeps errors of the previous settings out of the list, and the
        // buttons are updated after it because they depend on the new count.
        g2mp_clear_errors();
        int kinds = 0;
        nced_mill_check_report(app, g_g2mp.target, p, 1, 1, 1, &kinds);
        g2mp_error_buttons(dlg);
    }
    nc_path_set_changed(p);
    nc_path_expand(app, g_g2mp.target, p);
    g2mp_draw(kG2mpModeHighlight);
}

// ---- fields ------------------------------------------------------------------------------

int g2mp_mm()
{
    return nced_units_mm(g_g2mp.app);
}

void g2mp_show_feed(HWND dlg, std::int32_t stored)
{
    char text[64];
    // The words for 0 must match those compared in g2mp_read_feed, which turns them back into 0.
    SetDlgItemText(dlg, kG2mpFeed,
                   stored == 0 ? "Tool Default" : nced_rate_text(g_g2mp.app, g2mp_mm(), stored, text, sizeof text));
    SetDlgItemText(dlg, kG2mpFeedUnit, nced_rate_caption(g_g2mp.app, g2mp_mm()));
}

// The feed field in the unit shown; false after a refusal.
bool g2mp_read_feed(HWND dlg, std::int32_t* out)
{
    char text[64] = {};
    GetDlgItemText(dlg, kG2mpFeed, text, sizeof text);
    str_trim(text);
    // An emptied field counts as the default too, and the words are written back so that the field
    // shows what was taken.
    if (!text[0] || std::strcmp(text, "Tool Default") == 0) {
        *out = 0;
        g2mp_show_feed(dlg, 0);
        return true;
    }
    double entry = 0;
    // A message box takes the focus from the field, and the resulting EN_KILLFOCUS would start
    // this check again from within itself. While busy is set the dialog procedure ignores
    // messages; the same goes for the box and the SetFocus below.
    g_g2mp.busy = true;
    const int read = ui_dlg_read_real(dlg, kG2mpFeed, &entry);
    g_g2mp.busy = false;
    if (read != 0)
        return false;
    // The stored rate is a 32-bit number, so the limit in the message is its largest value,
    // 2147483647, converted to the unit on show.
    if (!nced_rate_to_stored(g_g2mp.app, g2mp_mm(), entry, out)) {
        char message[200];
        std::snprintf(message, sizeof message, "Value is invalid - value has exceeded maximum feed rate of %1.3f %s!",
                      nced_rate_from_stored(g_g2mp.app, g2mp_mm(), 2147483647.0), nced_rate_caption(g_g2mp.app, g2mp_mm()));
        g_g2mp.busy = true;
        ui_message_box_style(g_g2mp.app, message, kG2mpCaption, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(dlg, kG2mpFeed));
        g_g2mp.busy = false;
        return false;
    }
    g2mp_show_feed(dlg, *out);
    return true;
}

void g2mp_fill_tools(HWND dlg)
{
    NcPath* p = g_g2mp.preview;
    nced_tool_list_fill(g_g2mp.app, dlg, kG2mpTool, g_g2mp.table, kNcedListMill, p->tool);
    const bool drills = nced_tool_list_any(g_g2mp.table, kNcedListDrill) != 0;
    g2mp_enable(dlg, kG2mpPilot, drills);
    // Without a drill in the table the preview's pilot values are cleared as well as the controls,
    // or g2mp_run would still copy a remembered pilot tool onto the feature.
    if (!drills) {
        CheckDlgButton(dlg, kG2mpPilot, BST_UNCHECKED);
        SendDlgItemMessage(dlg, kG2mpPilotTool, CB_RESETCONTENT, 0, 0);
        nced_dlg_combo_add(dlg, kG2mpPilotTool, "");
        SendDlgItemMessage(dlg, kG2mpPilotTool, CB_SETCURSEL, 0, 0);
        p->pilot_holes = 0;
        p->pilot_tool = 0;
    } else {
        nced_tool_list_fill(g_g2mp.app, dlg, kG2mpPilotTool, g_g2mp.table, kNcedListDrill, p->pilot_tool);
        CheckDlgButton(dlg, kG2mpPilot, p->pilot_holes ? BST_CHECKED : BST_UNCHECKED);
    }
    g2mp_enable(dlg, kG2mpPilotTool, drills && p->pilot_holes);
}

void g2mp_fill_index(HWND dlg)
{
    NcToolTable* table = g_g2mp.table;
    SendDlgItemMessage(dlg, kG2mpIndex, CB_RESETCONTENT, 0, 0);
    const bool indexed = table && table->use_comp;
    g2mp_show(dlg, kG2mpIndexLabel, indexed);
    g2mp_show(dlg, kG2mpIndex, indexed);
    if (!indexed) {
        SetDlgItemText(dlg, kG2mpIndexNote, "No Compensation Index Table, compensate by tool radius.");
        return;
    }
    // The rows follow the index numbers, with row 0 for the tool number and row 7 for index 7, and
    // g2mp_read_index relies on this when it returns the row as the index.
    nced_dlg_combo_add(dlg, kG2mpIndex, "Use Tool Number");
    for (int i = 1; i < kNcCompValues; ++i) {
        char text[80];
        std::snprintf(text, sizeof text, "%02d:%s", i,
                      unit_format_db_cur_trimmed(g_g2mp.app, nc_tbl_comp_value(table, i)));
        nced_dlg_combo_add(dlg, kG2mpIndex, text);
    }
    const int index = g_g2mp.preview->comp_index;
    // An index outside the table's range selects row 0 instead of leaving the list without a
    // selection.
    SendDlgItemMessage(dlg, kG2mpIndex, CB_SETCURSEL, WPARAM(index >= 0 && index < kNcCompValues ? index : 0), 0);
}

void g2mp_enable_index(HWND dlg)
{
    const bool compensated = g_g2mp.preview->comp_side != 0;
    if (g_g2mp.table && g_g2mp.table->use_comp) {
        g2mp_show(dlg, kG2mpIndexNote, false);
        g2mp_enable(dlg, kG2mpIndexLabel, compensated);
        g2mp_enable(dlg, kG2mpIndex, compensated);
    } else {
        g2mp_show(dlg, kG2mpIndexNote, compensated);
    }
}

int g2mp_read_index(HWND dlg)
{
    if (!g_g2mp.table || !g_g2mp.table->use_comp)
        return 0;
    const int at = int(SendDlgItemMessage(dlg, kG2mpIndex, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives -1 when nothing is selected, which becomes 0 like the first row.
    return at > 0 ? at : 0;
}

void g2mp_init(HWND dlg)
{
    AppState* app = g_g2mp.app;
    NcPath* p = g_g2mp.preview;
    const G2mMemo& m = g_g2mp.circle ? g_circle_memo : g_mill_memo;
    g2mp_home(dlg);
    g2mp_fill_tools(dlg);
    g2mp_show_feed(dlg, p->feed_rate);
    CheckDlgButton(dlg, kG2mpUseAll, BST_UNCHECKED);
    if (g_g2mp.circle) {
        CheckRadioButton(dlg, kG2mpCenterline, kG2mpEdge, m.centerline ? kG2mpCenterline : kG2mpEdge);
        int outside = 0, direction = 0;
        nc_path_circle_flags(p, &outside, &direction);
        CheckRadioButton(dlg, kG2mpInside, kG2mpOutside, outside ? kG2mpOutside : kG2mpInside);
        CheckRadioButton(dlg, kG2mpClockwise, kG2mpCounter, direction ? kG2mpClockwise : kG2mpCounter);
    } else {
        CheckRadioButton(dlg, kG2mpNone, kG2mpLeft,
                         p->comp_side == 1 ? kG2mpLeft : p->comp_side == 2 ? kG2mpRight : kG2mpNone);
        g2mp_fill_index(dlg);
        g2mp_enable_index(dlg);
        SetDlgItemText(dlg, kG2mpFixNote, kG2mpSelfCrossing);
        g2mp_fix_box(dlg);
    }
    for (int id : {kG2mpZoomNext, kG2mpZoomPrev})
        g2mp_show(dlg, id, false);
    (void)app;
    // This comes last because it reads the buttons set above and may show the correction note that
    // g2mp_fix_box has just hidden.
    g2mp_recompute(dlg);
}

void g2mp_ok(HWND dlg)
{
    // The field is read again here since its last text may not have been accepted; a refusal
    // leaves the dialog open and the memo unchanged.
    std::int32_t feed = 0;
    if (!g2mp_read_feed(dlg, &feed))
        return;
    NcPath* p = g_g2mp.preview;
    p->feed_rate = feed;
    G2mMemo& m = g_g2mp.circle ? g_circle_memo : g_mill_memo;
    m.tool = p->tool;
    m.pilot_on = p->pilot_holes;
    m.pilot_tool = p->pilot_tool;
    m.feed = feed;
    m.use_all = g2mp_checked(dlg, kG2mpUseAll) ? 1 : 0;
    if (g_g2mp.circle) {
        int outside = 0, direction = 0;
        nc_path_circle_flags(p, &outside, &direction);
        m.outside = outside;
        m.direction = direction;
        m.centerline = g2mp_checked(dlg, kG2mpCenterline) ? 1 : 0;
    } else {
        m.comp = p->comp_side;
        m.comp_index = p->comp_index;
        // The setting is changed through a posted macro, and only if it differs and a side is
        // chosen, as the box is disabled without one.
        if (p->comp_side != 0 && g_g2mp.fix != nced_g2m_fix_errors())
            cmd_macro_post(g_g2mp.app, kG2mpFixMacro, g_g2mp.fix, 0, 0, 0, 0, nullptr);
    }
    m.last = 1;
    EndDialog(dlg, kG2mpOk);
}

void g2mp_cancel(HWND dlg)
{
    G2mMemo& m = g_g2mp.circle ? g_circle_memo : g_mill_memo;
    // Use All counts here too: with it checked, the remaining features of this kind return 0
    // without a dialog. The other remembered settings stay as the last OK left them.
    m.use_all = g2mp_checked(dlg, kG2mpUseAll) ? 1 : 0;
    m.last = 0;
    EndDialog(dlg, kG2mpCancel);
}

void g2mp_view_button(HWND dlg, int id)
{
    AppState* app = g_g2mp.app;
    ViewRecord v{};
    view_save(app, &v);
    // The running command's done value is put back after the switch, so zooming from the dialog
    // cannot alter the state of the conversion command.
    const int done = app->command ? app->command->done : 0;
    switch (id) {
    case kG2mpZoomIn: cmd_view_zoomin(app, v.cx, v.cy, kEventPoint); break;
    case kG2mpZoomOut: cmd_view_zoomout(app, v.cx, v.cy, kEventPoint); break;
    case kG2mpHome: g2mp_home(dlg); break;
    case kG2mpRefresh: ui_redraw_view(app); break;
    case kG2mpZoomPlunge:
    case kG2mpZoomExtract: {
        ListHead* locs = g2mp_locs();
        // Plunge is the first location of the path and extract the last; an empty path leaves the
        // view alone, but the buttons still change over.
        auto* at = static_cast<NcLoc*>(locs ? (id == kG2mpZoomPlunge ? locs->first : locs->last) : nullptr);
        if (at)
            g2mp_zoom_on(DbPoint{at->x, at->y});
        g2mp_show(dlg, kG2mpZoomPlunge, false);
        g2mp_show(dlg, kG2mpZoomExtract, false);
        g2mp_show(dlg, kG2mpZoomNext, true);
        g2mp_show(dlg, kG2mpZoomPrev, true);
        break;
    }
    case kG2mpZoomNext: g2mp_zoom_step(1); break;
    case kG2mpZoomPrev: g2mp_zoom_step(-1); break;
    default: break;
    }
    if (app->command)
        app->command->done = done;
    g2mp_draw(kG2mpModeHighlight);
    g2mp_cursor_on(dlg, id);
}

LRESULT g2mp_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (g_g2mp.busy)
        return FALSE;
    NcPath* p = g_g2mp.preview;
    switch (msg) {
    case WM_INITDIALOG:
        g2mp_init(dlg);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp), code = HIWORD(wp);
        switch (id) {
        case kG2mpTool:
            if (code == CBN_SELCHANGE) {
                const int tool = nced_tool_list_read(dlg, kG2mpTool);
                // A reading of 0 means no tool was chosen, and the preview keeps the one it has.
                if (tool)
                    p->tool = tool;
                g2mp_recompute(dlg);
            }
            return TRUE;
        case kG2mpTables:
            if (nced_tool_table_open(g_g2mp.app, g_g2mp.table ? g_g2mp.table->number : 0) == kG2mpTableSaved) {
                // The table is fetched again from the layer after a save, so the lists and sizes
                // below do not rest on the earlier pointer.
                g_g2mp.table = lyr_tool_table(g_g2mp.target);
                g2mp_fill_tools(dlg);
            }
            g2mp_recompute(dlg);
            return TRUE;
        case kG2mpPilot:
            p->pilot_holes = g2mp_checked(dlg, kG2mpPilot) ? 1 : 0;
            p->pilot_tool = p->pilot_holes ? nced_tool_list_read(dlg, kG2mpPilotTool) : 0;
            g2mp_enable(dlg, kG2mpPilotTool, p->pilot_holes != 0);
            g2mp_recompute(dlg);
            return TRUE;
        case kG2mpPilotTool:
            if (code == CBN_SELCHANGE && p->pilot_holes)
                p->pilot_tool = nced_tool_list_read(dlg, kG2mpPilotTool);
            return TRUE;
        case kG2mpFeed:
            if (code == EN_KILLFOCUS) {
                std::int32_t feed = 0;
                if (g2mp_read_feed(dlg, &feed))
                    p->feed_rate = feed;
            }
            return TRUE;
        case kG2mpCenterline:
        case kG2mpEdge:
            g2mp_recompute(dlg);
            return TRUE;
        case kG2mpInside:
        case kG2mpOutside:
        case kG2mpClockwise:
        case kG2mpCounter: {
            DbPoint c{};
            std::int32_t r = 0;
            nc_path_circle(p, &c, &r);
            // The radius passed here is provisional: the recompute reads the two flags back and
            // works the radius out again for the new side.
            nc_path_set_circle(p, c.x, c.y, r, g2mp_checked(dlg, kG2mpOutside) ? 1 : 0,
                               g2mp_checked(dlg, kG2mpClockwise) ? 1 : 0);
            g2mp_recompute(dlg);
            return TRUE;
        }
        case kG2mpNone:
        case kG2mpLeft:
        case kG2mpRight:
            p->comp_side = id == kG2mpLeft ? 1 : id == kG2mpRight ? 2 : 0;
            p->comp_index = p->comp_side ? g2mp_read_index(dlg) : 0;
            g2mp_enable_index(dlg);
            // This must come before the recompute, which may show the note for a failed
            // correction; in the other order the note would be hidden again at once.
            g2mp_fix_box(dlg);
            if (!p->comp_side)
                g2mp_clear_errors();
            g2mp_recompute(dlg);
            return TRUE;
        case kG2mpIndex:
            if (code == CBN_SELCHANGE && p->comp_side) {
                p->comp_index = g2mp_read_index(dlg);
                g2mp_recompute(dlg);
            }
            return TRUE;
        case kG2mpFix:
            g_g2mp.fix = g2mp_checked(dlg, kG2mpFix) ? 1 : 0;
            g2mp_recompute(dlg);
            return TRUE;
        case kG2mpReverse:
            // The feature itself is reversed, because the recompute copies its locations and would
            // discard a reversal made on the preview.
            nced_loc_reverse(g_g2mp.app, nc_mill_drawn_locs(g_g2mp.feature));
            g2mp_recompute(dlg);
            return TRUE;
        case kG2mpFirstError:
        case kG2mpLastError:
        case kG2mpNextError:
        case kG2mpPrevError:
            g2mp_error_zoom(dlg, id);
            g2mp_cursor_on(dlg, id);
            return TRUE;
        case kG2mpZoomIn:
        case kG2mpZoomOut:
        case kG2mpHome:
        case kG2mpRefresh:
        case kG2mpZoomPlunge:
        case kG2mpZoomNext:
        case kG2mpZoomExtract:
        case kG2mpZoomPrev:
            g2mp_view_button(dlg, id);
            return TRUE;
        case kG2mpOk:
        case IDOK:
            g2mp_ok(dlg);
            return TRUE;
        case kG2mpCancel:
        case IDCANCEL:
            g2mp_cancel(dlg);
            return TRUE;
        default:
            return FALSE;
        }
    }
    case WM_CLOSE:
        g2mp_cancel(dlg);
        return TRUE;
    default:
        return FALSE;
    }
}

// Runs one dialog on a preview copy of the feature; the values chosen are
// copied onto the feature. 1 for OK.
int g2mp_run(AppState* app, LayerRec* target, NcPath* feature, bool circle)
{
    g_g2mp = G2mDialog{};
    g_g2mp.app = app;
    g_g2mp.target = target;
    g_g2mp.table = lyr_tool_table(target);
    g_g2mp.feature = feature;
    g_g2mp.circle = circle;
    g_g2mp.fix = nced_g2m_fix_errors();
    DbPoint c{};
    nc_path_circle(feature, &c, &g_g2mp.radius);
    g_g2mp.preview = nc_path_copy_at(feature, 0, 0);
    // Nothing global has been switched yet, so this return has no error list to restore.
    if (!g_g2mp.preview)
        return 0;
    const G2mMemo& m = circle ? g_circle_memo : g_mill_memo;
    // The remembered values go onto the preview before the dialog opens, since g2mp_init fills
    // most controls from it.
    if (circle)
        g2mp_apply_circle(g_g2mp.preview, m, g_g2mp.radius);
    else
        g2mp_apply_mill(g_g2mp.preview, m);
    // The dialog works with its own error list; the one in use before is selected again at the
    // end.
    const int previous = err_current_index();
    err_set_list(kG2mpErrorList);
    g2mp_clear_errors();
    const LRESULT r =
        DialogBoxParam(app->window ? app->window->instance : nullptr,
                       circle ? "NC_G2M_CIRCLE_PROP_DLG" : "NC_G2M_MILL_PROP_DLG", app->window ? app->window->main : nullptr,
                       g2mp_proc, 0);
    // The highlight must be erased while the preview still exists and has the shape last drawn.
    g2mp_draw(kG2mpModeErase);
    NcPath* p = g_g2mp.preview;
    g2mp_apply_common(feature, G2mMemo{p->tool, p->pilot_holes, p->pilot_tool, p->feed_rate});
    if (circle) {
        DbPoint pc{};
        std::int32_t pr = 0;
        int outside = 0, direction = 0;
        nc_path_circle(p, &pc, &pr);
        nc_path_circle_flags(p, &outside, &direction);
        // The preview's radius already includes the mill edge offset, so it is copied as it stands
        // and not passed through g2mp_circle_radius again.
        nc_path_set_circle(feature, pc.x, pc.y, pr, outside, direction);
    } else {
        feature->comp_side = p->comp_side;
        feature->comp_index = p->comp_index;
    }
    nc_path_free(app, target, &g_g2mp.preview);
    g2mp_clear_errors();
    err_set_list(previous);
    // A dialog that could not be opened returns -1 and counts as not accepted, like Cancel.
    return r == kG2mpOk ? 1 : 0;
}

}  // namespace

// Clears Use All as well, so the next circle and the next mill path each open their dialog again,
// with their own tool and the default feed.
void nced_g2m_props_reset()
{
    g_circle_memo = G2mMemo{};
    g_mill_memo = G2mMemo{};
}

int nced_g2m_circle_props(AppState* app, LayerRec*, LayerRec* target, NcPath* circle)
{
    if (!app || !target || !circle)
        return 0;
    if (g_circle_memo.use_all) {
        DbPoint c{};
        std::int32_t r = 0;
        // The circle must still have its drawn radius here; a second call on the same circle would
        // add the offset again.
        nc_path_circle(circle, &c, &r);
        g2mp_apply_circle(circle, g_circle_memo, r);
        return g_circle_memo.last;
    }
    return g2mp_run(app, target, circle, true);
}

int nced_g2m_mill_props(AppState* app, LayerRec*, LayerRec* target, NcPath* path)
{
    if (!app || !target || !path)
        return 0;
    if (g_mill_memo.use_all) {
        g2mp_apply_mill(path, g_mill_memo);
        // Returns what the dialog with Use All returned: 1 after OK, 0 after Cancel.
        return g_mill_memo.last;
    }
    return g2mp_run(app, target, path, false);
}

// Gives callers outside this namespace the dialog's radius rule without a dialog or a path;
// neither memo is read or changed.
std::int32_t nced_g2m_circle_radius(int centerline, int outside, std::int32_t drawn, std::int32_t tool)
{
    G2mMemo m{};
    m.centerline = centerline;
    m.outside = outside;
    return g2mp_circle_radius(m, drawn, tool);
}
