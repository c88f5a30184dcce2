// The print dialog ("GPLOTDLG") with its page preview, and the Print command
// that fills the dialog's list, runs the dialog and records what was chosen
// as print macro commands.
#include "display/print/prn.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"
#include "tools/tools.h"

namespace {

// Runs the print dialog with its page preview, then turns the settings the user leaves into macro
// commands. prn_command builds a list of layer and composite entries, lends it to prn_dialog_run
// and posts a group of commands for each selected entry. While the dialog runs, its state sits in
// the shared g_pd and the handlers change the entries in place. Pixel positions depend on page
// geometry that pd_preview_page refreshes from the dialog and the printer, so it has to run before
// anything is measured or moved. Offsets stay in plot units, and pixels are derived from them.
constexpr int kPdPreview = 1000, kPdPrinters = 1001, kPdPortrait = 1002, kPdLandscape = 1003, kPdSetup = 1004;
constexpr int kPdAll = 1005, kPdMirror = 1006, kPdRotate = 1007, kPdCentre = 1008, kPdTile = 1009, kPdFit = 1010;
constexpr int kPdScale = 1011, kPdDrawPen = 1012, kPdFlashPen = 1013, kPdBlack = 1014, kPdList = 1015;
constexpr int kPdSeparate = 1016, kPdPlot = 1017, kPdCurrent = 1018, kPdPaper = 1019, kPdScaleLabel = 1020;
constexpr int kPdFilled = 1021, kPdHeader = 1022, kPdAlign = 1023;
constexpr double kPdDbPerTenth = 50000.0;
// Sent to top-level windows when a section of the system settings changed.
constexpr plat::UINT kPdWinIniChange = 0x001A;

// State of the one running dialog. prn_dialog_run resets it as a whole before the dialog opens, so
// a new field needs a default here that suits a fresh dialog.
struct PdState {
    AppState* app = nullptr;
    // Borrowed from the caller of prn_dialog_run, which also frees it. Null outside a run, so the
    // functions visible to other files test it first.
    PlotList* list = nullptr;
    // Id of the entry the controls show: a layer number, or a negative id for a composite. With
    // all off, it is also the entry that options and drags act on.
    std::int32_t current = -1;
    int all = 1, tile = 0, separate = 0, filled = 1, multiple = 0;
    // Pixel rectangles in the dialog's client coordinates: the preview control, the sheet of paper
    // within it, and the part of the sheet that entry offsets are measured from.
    plat::RECT area{}, paper{}, printable{};
    // Paper units per preview pixel, always above zero because pd_preview_page falls back to 1.0.
    // The conversions below divide by it.
    double scale = 1.0;
    PaperInfo info{};
    int dragging = 0;
    // Where the drag began, in plot units from the printable corner.
    std::int32_t anchor_x = 0, anchor_y = 0;
    // The shift, in pixels, that the drag outline was last drawn with. Erasing must repeat exactly
    // this shift.
    int outline_shown = 0, outline_dx = 0, outline_dy = 0;
    // Depth of nested waits; the cursor is saved by the outermost one and put back when the depth
    // returns to zero.
    int wait_depth = 0;
    plat::HCURSOR saved_cursor = nullptr;
};

// A single shared instance, so two print dialogs cannot be open at the same time.
PdState g_pd;
std::int32_t g_pd_last_hit = -1;  // kept from one dialog to the next

// ---- preview coordinates ------------------------------------------------------

std::int32_t pd_to_db_x(int px)
{
    return std::int32_t((px - g_pd.printable.left) * g_pd.scale * kPdDbPerTenth);
}

std::int32_t pd_to_db_y(int py)
{
    return std::int32_t((py - g_pd.printable.top) * g_pd.scale * kPdDbPerTenth);
}

// Divides by 50000 in integers first, so fractions of a paper unit are dropped before scaling:
// 125000 at scale 0.5 gives 2 / 0.5 = 4 pixels past the corner, not 5. A trip from pixels to plot
// units and back can therefore lose a little.
int pd_to_px(std::int32_t db, int corner)
{
    return int((db / 50000) / g_pd.scale + corner);
}

int pd_printable_w()
{
    return g_pd.printable.right - g_pd.printable.left;
}

int pd_printable_h()
{
    return g_pd.printable.bottom - g_pd.printable.top;
}

std::int32_t pd_printable_w_db()
{
    return std::int32_t(pd_printable_w() * g_pd.scale * kPdDbPerTenth);
}

std::int32_t pd_printable_h_db()
{
    return std::int32_t(pd_printable_h() * g_pd.scale * kPdDbPerTenth);
}

// The entry's place in the preview, in dialog pixels. The far edges are converted from offset plus
// size rather than by adding a pixel width, so they round the same way as any other position. The
// sum is formed in double, which keeps the addition itself from overflowing 32 bits.
plat::RECT pd_entry_rect(const PlotEntry* e)
{
    std::int32_t w = 0, h = 0;
    plot_scaled_size(e, &w, &h);
    plat::RECT r;
    r.left = pd_to_px(e->offset_x, g_pd.printable.left);
    r.top = pd_to_px(e->offset_y, g_pd.printable.top);
    r.right = pd_to_px(std::int32_t(double(e->offset_x) + w), g_pd.printable.left);
    r.bottom = pd_to_px(std::int32_t(double(e->offset_y) + h), g_pd.printable.top);
    return r;
}

// Moves the point to the nearest one in the printable area. All four edges count as inside, as
// they do in pd_point_in.
void pd_limit_point(int* x, int* y)
{
    const plat::RECT& p = g_pd.printable;
    *x = *x < p.left ? p.left : *x > p.right ? p.right : *x;
    *y = *y < p.top ? p.top : *y > p.bottom ? p.bottom : *y;
}

// ---- geometry and layout ---------------------------------------------------------

void pd_preview_page(plat::HWND dlg)
{
    plat::HWND area = plat::GetDlgItem(dlg, kPdPreview);
    plat::RECT a{};
    if (area) {
        plat::GetWindowRect(area, &a);
        // The window rectangle comes in screen coordinates, while painting and mouse messages use
        // the dialog's client coordinates.
        plat::POINT corners[2] = {{a.left, a.top}, {a.right, a.bottom}};
        plat::ScreenToClient(dlg, &corners[0]);
        plat::ScreenToClient(dlg, &corners[1]);
        a = plat::RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    g_pd.area = a;
    prn_paper_info(&g_pd.info);
    const PaperInfo& in = g_pd.info;
    const int aw = a.right - a.left, ah = a.bottom - a.top;
    // Fits the longer paper side into the shorter side of the control less 20 pixels, so either
    // orientation fits. A control of 220 by 300 gives 200 pixels; paper of 2100 by 3000 then has
    // scale 15 and is drawn 140 by 200, at 40 from the left and 50 from the top.
    const int side = (aw < ah ? aw : ah) - 20;
    const double larger = in.paper_width <= in.paper_height ? in.paper_height : in.paper_width;
    // A control that is missing or too small, or a printer that reports no paper size, gives 1.0
    // instead of a zero or negative scale.
    g_pd.scale = side > 0 && larger > 0 ? larger / side : 1.0;
    const int pw = int(in.paper_width / g_pd.scale), ph = int(in.paper_height / g_pd.scale);
    g_pd.paper.left = (aw - pw) / 2 + a.left;
    g_pd.paper.top = (ah - ph) / 2 + a.top;
    g_pd.paper.right = g_pd.paper.left + pw;
    g_pd.paper.bottom = g_pd.paper.top + ph;
    const int qw = int(in.printable_width / g_pd.scale), qh = int(in.printable_height / g_pd.scale);
    // The printable area is centred on the sheet and drawn one pixel in on each side, so its frame
    // stays clear of the paper's edge.
    g_pd.printable.left = (pw - qw) / 2 + g_pd.paper.left + 1;
    g_pd.printable.top = (ph - qh) / 2 + g_pd.paper.top + 1;
    g_pd.printable.right = g_pd.printable.left + qw - 1;
    g_pd.printable.bottom = g_pd.printable.top + qh - 1;
    // The check box decides here, not the stored header setting, which changes when Plot is
    // pressed. The header takes its height off the top, so offsets count from below it.
    if (plat::IsDlgButtonChecked(dlg, kPdHeader))
        g_pd.printable.top += int(in.header_height / g_pd.scale);
}

// Sets the largest scale at which the whole entry still fits the printable area, by taking the
// smaller of the two ratios. A printable area of 6,000,000 by 9,000,000 and an entry of 3,000,000
// square give 2 and 3, so the scale becomes 2. Position is left to pd_centre.
void pd_fit(PlotEntry* e)
{
    std::int32_t w = 0, h = 0;
    plot_size(e, &w, &h);
    if (w <= 0 || h <= 0)
        return;  // nothing to fit: the entry keeps its scale
    const double sx = double(pd_printable_w_db()) / w, sy = double(pd_printable_h_db()) / h;
    e->scale = sx < sy ? sx : sy;
}

// Works from the preview rectangle, so the result is exact to a pixel and not to a plot unit. With
// 180 pixels printable and an entry 100 wide, the left margin is 40 pixels, which at scale 15 is
// stored as 30,000,000. An entry larger than the page gets a negative offset and sticks out evenly
// on both sides.
void pd_centre(PlotEntry* e)
{
    const plat::RECT r = pd_entry_rect(e);
    const int x = (pd_printable_w() - (r.right - r.left)) / 2;
    const int y = (pd_printable_h() - (r.bottom - r.top)) / 2;
    e->offset_x = std::int32_t(x * g_pd.scale * kPdDbPerTenth);
    e->offset_y = std::int32_t(y * g_pd.scale * kPdDbPerTenth);
}

// Recomputes the positions that depend on the page, after the paper, printer or orientation
// changed. Entries without fit or centre keep their scale and offsets.
void pd_layout(plat::HWND dlg)
{
    pd_preview_page(dlg);
    // Tiling places the entries by itself, so fit and centre must not be applied on top of it.
    if (g_pd.tile) {
        plot_tile_layout(g_pd.list, pd_printable_w_db(), pd_printable_h_db());
        return;
    }
    for (PlotEntry* e = g_pd.list->first; e; e = e->next) {
        if (e->selected != kPlotOn)
            continue;
        // Fit goes first because it changes the scale, and centring needs the final size.
        if (e->fit == kPlotOn)
            pd_fit(e);
        if (e->centre == kPlotOn)
            pd_centre(e);
    }
}

// The geometry is refreshed first because the rectangle to invalidate comes from it. Nothing is
// drawn here; the preview appears with the next WM_PAINT.
void pd_redraw_printable(plat::HWND dlg)
{
    pd_preview_page(dlg);
    plat::RECT r = g_pd.area;
    plat::InvalidateRect(dlg, &r, 1);
}

// ---- controls --------------------------------------------------------------------

void pd_wait_begin(plat::HWND dlg)
{
    // The post-increment lets only the outermost call save the cursor; a nested one would
    // otherwise save the hourglass as the cursor to restore.
    if (g_pd.wait_depth++ == 0)
        g_pd.saved_cursor = plat::SetCursor(plat::LoadCursor(nullptr, plat::IDC_WAIT));
    plat::EnableWindow(dlg, 0);
}

void pd_wait_end(plat::HWND dlg)
{
    // The dialog is enabled again at every call, even when an outer wait is still open; only the
    // cursor follows the depth.
    plat::EnableWindow(dlg, 1);
    if (g_pd.wait_depth > 0 && --g_pd.wait_depth == 0)
        plat::SetCursor(g_pd.saved_cursor);
}

void pd_enable(plat::HWND dlg, int id, int on)
{
    if (plat::HWND w = plat::GetDlgItem(dlg, id))
        plat::EnableWindow(w, on);
}

void pd_show_scale(plat::HWND dlg)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0.2lf", plot_scale(g_pd.list, g_pd.current));
    plat::SetDlgItemText(dlg, kPdScale, text);
}

void pd_redraw_pens(plat::HWND dlg)
{
    for (int id : {kPdDrawPen, kPdFlashPen})
        if (plat::HWND w = plat::GetDlgItem(dlg, id))
            plat::InvalidateRect(w, nullptr, 1);
}

void pd_caption(plat::HWND dlg)
{
    // The printer combo box is kept hidden; the caption names the device and port instead.
    if (plat::HWND w = plat::GetDlgItem(dlg, kPdPrinters))
        plat::ShowWindow(w, plat::SW_HIDE);
    char device[33];
    str_copy_n(device, prn_device(), sizeof device);
    char port[48];
    prn_path_shorten(prn_port(), port, sizeof port);
    char caption[128];
    std::snprintf(caption, sizeof caption, "Print: %s on %s", device, port);
    plat::SetWindowText(dlg, caption);
}

void pd_paper_text(plat::HWND dlg)
{
    PaperInfo info{};
    prn_paper_info(&info);
    char text[160];
    plat::SetDlgItemText(dlg, kPdPaper, prn_paper_text(&info, text, sizeof text));
}

// A printer without an orientation mode gets both buttons disabled and unchecked. Otherwise 1
// means portrait, and any other value is shown as landscape.
void pd_orientation_buttons(plat::HWND dlg)
{
    const std::int32_t o = prn_orientation();
    const int on = o != kPrinterNoMode;
    pd_enable(dlg, kPdPortrait, on);
    pd_enable(dlg, kPdLandscape, on);
    plat::CheckDlgButton(dlg, kPdPortrait, on && o == 1);
    plat::CheckDlgButton(dlg, kPdLandscape, on && o != 1);
}

// Each item's text is the entry's id in decimal, not what the user sees. pd_item_id reads the id
// back from it and pd_draw_list_item paints the real label, so the three must change together.
void pd_fill_list(plat::HWND dlg)
{
    plat::SendDlgItemMessage(dlg, kPdList, plat::LB_RESETCONTENT, 0, 0);
    for (PlotEntry* e = g_pd.list->first; e; e = e->next) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", e->id);
        plat::SendDlgItemMessage(dlg, kPdList, plat::LB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(text));
    }
}

// Turns a list position into an entry id. A negative index, as LB_GETCURSEL returns with nothing
// selected, and a failed read both give -0x7FFFFFFF, an id that the callers are expected not to
// find in the list.
std::int32_t pd_item_id(plat::HWND dlg, int index)
{
    char text[32] = {};
    if (index < 0 || plat::SendDlgItemMessage(dlg, kPdList, plat::LB_GETTEXT, plat::WPARAM(index),
                                              reinterpret_cast<plat::LPARAM>(text)) <= 0)
        return -0x7FFFFFFF;
    return std::int32_t(std::atol(text));
}

// Puts the dialog into its starting state. It also runs when the system's printer devices change,
// so All, filled, tile and separate go back to their defaults then too.
void pd_set_controls(plat::HWND dlg)
{
    g_pd.filled = 1;
    g_pd.all = 1;
    plat::CheckDlgButton(dlg, kPdBlack, prn_all_black());
    // All is on at this point, and a pen can be picked for a single entry only.
    pd_enable(dlg, kPdDrawPen, 0);
    pd_enable(dlg, kPdFlashPen, 0);
    g_pd.separate = g_pd.tile = 0;
    plat::CheckDlgButton(dlg, kPdAll, 1);
    plat::CheckDlgButton(dlg, kPdFilled, 1);
    plat::CheckDlgButton(dlg, kPdSeparate, 0);
    plat::SetDlgItemText(dlg, kPdCurrent, "All layers");
    pd_fill_list(dlg);
    pd_caption(dlg);
    pd_paper_text(dlg);
    pd_orientation_buttons(dlg);
    plat::SetDlgItemText(dlg, kPdScale, "1.00");
    plat::CheckDlgButton(dlg, kPdHeader, prn_header());
}

// ---- options ---------------------------------------------------------------------

// Every selected entry in turn, or only the current one with All off.
template <class F>
void pd_each_target(F f)
{
    if (!g_pd.all) {
        if (PlotEntry* e = plot_find(g_pd.list, g_pd.current))
            f(e);
        return;
    }
    for (PlotEntry* e = g_pd.list->first; e; e = e->next)
        if (e->selected == kPlotOn)
            f(e);
}

// Gives the entry field behind a check box, so that pd_option can toggle four options with the
// same code. Anything not listed is taken as Fit, so a new option needs its own case here.
std::int32_t PlotEntry::*pd_option_field(int control)
{
    switch (control) {
    case kPdMirror: return &PlotEntry::mirror;
    case kPdRotate: return &PlotEntry::rotate;
    case kPdCentre: return &PlotEntry::centre;
    default: return &PlotEntry::fit;
    }
}

// The extents of an entry's data: a layer's own, a composite's all layers'.
int pd_entry_extents(const PlotEntry* e, Box* box)
{
    AppState* app = g_pd.app;
    if (!app)
        return 0;
    if (e->id >= 0) {
        LayerRec* l = lyr_find_existing(app->current_list, e->id);
        sel_box_empty(box);
        return l && sel_layer_extents(app, l, box);
    }
    // The box is emptied once and then passed to every layer, so it grows to hold them all. The
    // result is zero when no layer has data.
    sel_box_empty(box);
    int any = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        any |= sel_layer_extents(app, l, box);
    return any;
}

// Makes the selected entries share one origin and scale, so that layers register on the page. The
// entry with the largest width plus height is the model: its offsets and scale go to the others,
// along with the size of the box around all their data. On a tie the earlier entry in the list
// wins. Unselected entries lose their align flag.
void pd_align_on()
{
    PlotEntry* largest = nullptr;
    std::int64_t best = -1;
    Box all{};
    int any = 0;
    for (PlotEntry* e = g_pd.list->first; e; e = e->next) {
        if (e->selected != kPlotOn)
            continue;
        std::int32_t w = 0, h = 0;
        plot_data_size(e, &w, &h);
        // The sum is made in 64 bits because two valid 32-bit sizes can exceed the range:
        // 2,000,000,000 + 1,000,000,000 would overflow. Starting best at -1 lets even an entry of
        // size zero become the model.
        if (std::int64_t(w) + h > best) {
            best = std::int64_t(w) + h;
            largest = e;
        }
        Box b{};
        if (pd_entry_extents(e, &b)) {
            // The first box found is taken whole; merging it with the zeroed box would wrongly
            // pull the origin into the extents.
            if (!any)
                all = b;
            else {
                all.minx = b.minx < all.minx ? b.minx : all.minx;
                all.miny = b.miny < all.miny ? b.miny : all.miny;
                all.maxx = b.maxx > all.maxx ? b.maxx : all.maxx;
                all.maxy = b.maxy > all.maxy ? b.maxy : all.maxy;
            }
            any = 1;
        }
    }
    if (!largest)
        return;
    const std::int32_t aw = any ? all.maxx - all.minx : 0, ah = any ? all.maxy - all.miny : 0;
    for (PlotEntry* e = g_pd.list->first; e; e = e->next) {
        if (e->selected != kPlotOn) {
            e->align = kPlotOff;
            continue;
        }
        e->offset_x = largest->offset_x;
        e->offset_y = largest->offset_y;
        e->scale = largest->scale;
        e->aligned_width = aw;
        e->aligned_height = ah;
        e->align = kPlotOn;
    }
    // A second pass, because the loop above has just overwritten the offsets of centred entries
    // with the model's.
    for (PlotEntry* e = g_pd.list->first; e; e = e->next)
        if (e->selected == kPlotOn && e->centre == kPlotOn)
            pd_centre(e);
}

// A mixed selection is switched on as a whole: one selected entry without align is enough. Align
// goes off only when every selected entry already has it.
void pd_toggle_align(plat::HWND dlg)
{
    pd_preview_page(dlg);
    int any_off = 0;
    for (PlotEntry* e = g_pd.list->first; e; e = e->next)
        if (e->selected == kPlotOn && e->align != kPlotOn)
            any_off = 1;
    if (any_off)
        pd_align_on();
    else
        for (PlotEntry* e = g_pd.list->first; e; e = e->next)
            e->align = kPlotOff;
    plat::CheckDlgButton(dlg, kPdAlign, plot_get(g_pd.list, g_pd.current, kPlotAlign) == kPlotOn);
}

// Toggles mirror, rotate, centre or fit. With All on, a mixed selection turns on as a whole, as
// with Align; with All off, the current entry simply flips. Turning fit or centre off leaves scale
// and offsets where they were last computed.
void pd_option(plat::HWND dlg, int control)
{
    pd_preview_page(dlg);
    std::int32_t PlotEntry::*field = pd_option_field(control);
    int turn_on = 0;
    if (g_pd.all) {
        for (PlotEntry* e = g_pd.list->first; e; e = e->next)
            if (e->selected == kPlotOn && e->*field != kPlotOn)
                turn_on = 1;
        // Aligning comes first so that all entries have a common size and origin before they are
        // fitted or centred one by one.
        if (turn_on && (control == kPdCentre || control == kPdFit))
            pd_align_on();
    } else if (PlotEntry* e = plot_find(g_pd.list, g_pd.current)) {
        turn_on = e->*field != kPlotOn;
    }
    const std::int32_t keep = g_pd.current;
    pd_each_target([&](PlotEntry* e) {
        e->*field = turn_on ? kPlotOn : kPlotOff;
        // With All on, the last entry handled becomes the current one, and pd_command then shows
        // that entry's settings in the controls.
        if (g_pd.all)
            g_pd.current = e->id;
        if (control == kPdFit && turn_on) {
            // Fit brings centre with it. The scale is set before centring, which measures the
            // scaled entry.
            e->centre = kPlotOn;
            pd_fit(e);
            pd_centre(e);
        } else if (control == kPdCentre && turn_on) {
            pd_centre(e);
        }
    });
    if (!g_pd.all)
        g_pd.current = keep;
    // Fitted scales and centred offsets were computed before the rotate flag changed, so they are
    // computed anew. This covers every selected entry, even when All is off and just one was
    // rotated.
    if (control == kPdRotate) {
        for (PlotEntry* e = g_pd.list->first; e; e = e->next) {
            if (e->selected != kPlotOn)
                continue;
            if (e->fit == kPlotOn)
                pd_fit(e);
            if (e->centre == kPlotOn)
                pd_centre(e);
        }
        pd_show_scale(dlg);
    }
}

void pd_toggle_all(plat::HWND dlg)
{
    g_pd.all = !g_pd.all;
    if (!g_pd.all) {
        if (plot_get(g_pd.list, g_pd.current, kPlotAlign) == kPlotOn)
            pd_toggle_align(dlg);
        plat::CheckDlgButton(dlg, kPdAlign, 0);
        pd_enable(dlg, kPdAlign, 0);
        // Pens can be chosen only while a single entry is the target, and not while everything
        // prints in black.
        pd_enable(dlg, kPdDrawPen, !prn_all_black());
        pd_enable(dlg, kPdFlashPen, !prn_all_black());
    } else {
        pd_enable(dlg, kPdAlign, 1);
        pd_enable(dlg, kPdDrawPen, 0);
        pd_enable(dlg, kPdFlashPen, 0);
    }
}

// Turning tiling on clears the options that compete for an entry's position and forces All on.
// Turning it off leaves the entries where tiling put them. The scale, centre, fit, All and rotate
// controls are switched by prn_dialog_update, which pd_command calls afterwards.
void pd_toggle_tile(plat::HWND dlg)
{
    g_pd.tile = !g_pd.tile;
    plat::CheckDlgButton(dlg, kPdTile, g_pd.tile);
    if (!g_pd.tile) {
        pd_enable(dlg, kPdAlign, 1);
        return;
    }
    for (PlotEntry* e = g_pd.list->first; e; e = e->next)
        if (e->selected == kPlotOn)
            e->fit = e->centre = e->align = kPlotOff;
    // The tile layout takes the printable size from g_pd, so the geometry has to be current here.
    pd_preview_page(dlg);
    plot_tile_layout(g_pd.list, pd_printable_w_db(), pd_printable_h_db());
    g_pd.all = 1;
    pd_enable(dlg, kPdDrawPen, 0);
    pd_enable(dlg, kPdFlashPen, 0);
    plat::CheckDlgButton(dlg, kPdAlign, 0);
    pd_enable(dlg, kPdAlign, 0);
    pd_show_scale(dlg);
}

// Applies the typed scale to the target entries. The offset of a centred entry is redone, since it
// depends on the size. The text is then rewritten with two decimals, while the entry keeps the
// value as typed: 1.234 shows as 1.23.
void pd_scale_typed(plat::HWND dlg)
{
    char text[20] = {};
    plat::GetDlgItemText(dlg, kPdScale, text, sizeof text);
    const double s = std::atof(text);
    pd_preview_page(dlg);
    pd_each_target([&](PlotEntry* e) {
        e->scale = s;
        if (e->centre == kPlotOn)
            pd_centre(e);
    });
    pd_show_scale(dlg);
}

void pd_pen_pressed(plat::HWND dlg, int control)
{
    if (prn_all_black())
        return;
    const int pen = prn_colour_dlg(nullptr, dlg);
    // A negative pen means that none was chosen. With All on there is no single entry to store the
    // pen in.
    if (pen < 0 || g_pd.all)
        return;
    plot_set(g_pd.list, g_pd.current, control == kPdDrawPen ? kPlotDrawPen : kPlotFlashPen, pen);
    pd_redraw_pens(dlg);
}

// Adds the entry to the plot or takes it out. When it is taken out, the current entry moves to one
// that plot_first_selected picks, so the controls do not stay on an entry that will not print.
void pd_list_double_click(plat::HWND dlg)
{
    const int index = int(plat::SendDlgItemMessage(dlg, kPdList, plat::LB_GETCURSEL, 0, 0));
    const std::int32_t id = pd_item_id(dlg, index);
    PlotEntry* e = plot_find(g_pd.list, id);
    if (!e)
        return;
    if (e->selected == kPlotOn) {
        plot_set_selected(g_pd.list, id, kPlotOff);
        g_pd.current = plot_first_selected(g_pd.list, id);
    } else {
        plot_set_selected(g_pd.list, id, kPlotOn);
    }
    if (g_pd.tile) {
        pd_preview_page(dlg);
        plot_tile_layout(g_pd.list, pd_printable_w_db(), pd_printable_h_db());
    } else {
        prn_dialog_update(dlg, g_pd.current);
    }
    // The select mark is painted by pd_draw_list_item, and the list box cannot know that it
    // changed, so a repaint has to be asked for.
    if (plat::HWND w = plat::GetDlgItem(dlg, kPdList))
        plat::InvalidateRect(w, nullptr, 1);
}

// ---- painting ------------------------------------------------------------------

void pd_paint(plat::HWND dlg)
{
    using namespace plat;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dlg, &ps);
    pd_preview_page(dlg);
    FillRect(dc, &g_pd.area, reinterpret_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    // The shadow is drawn before the paper, which then covers all but a strip of it along the
    // right and bottom.
    RECT shadow = g_pd.paper;
    OffsetRect(&shadow, 5, 5);
    FillRect(dc, &shadow, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillRect(dc, &g_pd.paper, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HPEN dot = CreatePen(PS_DOT, 1, 0x000000);
    HGDIOBJ old_pen = SelectObject(dc, ToObj(dot));
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Rectangle leaves out its right and bottom edges, so adding 2 puts the dotted frame one pixel
    // outside the printable area on every side.
    Rectangle(dc, g_pd.printable.left - 1, g_pd.printable.top - 1, g_pd.printable.right + 2,
              g_pd.printable.bottom + 2);
    HPEN solid = CreatePen(PS_SOLID, 1, 0x000000);
    SelectObject(dc, ToObj(solid));
    // Saved before the clip is set, so that RestoreDC removes the clip. Entries are cut off at the
    // printable edge, which also shows the user what would be lost.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, g_pd.printable.left, g_pd.printable.top, g_pd.printable.right + 1,
                      g_pd.printable.bottom + 1);
    SetBkMode(dc, TRANSPARENT);
    for (PlotEntry* e = g_pd.list->first; e; e = e->next) {
        if (e->selected != kPlotOn)
            continue;
        RECT r = pd_entry_rect(e);
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        char label[16];
        // Labels count from 1. A layer with id 2 shows as 3; a composite has id -1 minus its
        // number, so composite number 2 has id -3 and shows as C3.
        if (e->id < 0)
            std::snprintf(label, sizeof label, "C%d", -e->id);
        else
            std::snprintf(label, sizeof label, "%d", e->id + 1);
        SIZE size{};
        GetTextExtentPoint32(dc, label, int(std::strlen(label)), &size);
        // The number is left out when it would not fit strictly inside the entry's rectangle.
        if (size.cx < r.right - r.left && size.cy < r.bottom - r.top)
            TextOut(dc, (r.left + r.right - size.cx) / 2, (r.top + r.bottom - size.cy) / 2, label,
                    int(std::strlen(label)));
    }
    RestoreDC(dc, saved);
    // The old pen must be back in place before the two pens are deleted, since a GDI object must
    // not be deleted while it is selected.
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(ToObj(dot));
    DeleteObject(ToObj(solid));
    EndPaint(dlg, &ps);
}

void pd_draw_list_item(const plat::DRAWITEMSTRUCT* di, plat::HWND dlg)
{
    using namespace plat;
    // Windows sends item -1 for an empty list box, which has no item to draw.
    if (int(di->itemID) < 0)
        return;
    RECT r = di->rcItem;
    HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(di->hDC, &r, back);
    DeleteObject(ToObj(back));
    PlotEntry* e = plot_find(g_pd.list, pd_item_id(dlg, int(di->itemID)));
    if (!e)
        return;
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtr(dlg, GWLP_HINSTANCE));
    if (HBITMAP bmp = LoadBitmap(inst, e->selected == kPlotOn ? "SelectBMP" : "UnSelectBMP")) {
        HDC mem = CreateCompatibleDC(di->hDC);
        HGDIOBJ old = SelectObject(mem, ToObj(bmp));
        BITMAP info{};
        GetObject(ToObj(bmp), sizeof info, &info);
        BitBlt(di->hDC, r.left + 4, r.top + 2, info.bmWidth, info.bmHeight, mem, 0, 0, SRCCOPY);
        // The bitmap is taken out of the memory context before either is deleted. It is loaded
        // anew for every item drawn, so skipping the delete would leak a handle each time.
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(ToObj(bmp));
    }
    char label[64];
    plot_entry_label(e, label, sizeof label);
    HGDIOBJ old_font = SelectObject(di->hDC, GetStockObject(ANSI_VAR_FONT));
    SetBkMode(di->hDC, TRANSPARENT);
    SetTextColor(di->hDC, di->itemState & (ODS_DISABLED | ODS_GRAYED) ? GetSysColor(COLOR_GRAYTEXT) : 0x000000);
    TextOut(di->hDC, r.left + 20, r.top + 1, label, int(std::strlen(label)));
    SelectObject(di->hDC, old_font);
    if (di->itemState & ODS_FOCUS)
        DrawFocusRect(di->hDC, &r);
}

// Paints a pen button as a swatch of its colour with the pen number, counted from 1. A disabled
// button shows no number and is black when all prints black, otherwise white.
void pd_draw_pen_button(const plat::DRAWITEMSTRUCT* di)
{
    using namespace plat;
    RECT r = di->rcItem;
    const bool is_draw = int(di->CtlID) == kPdDrawPen;
    const int pen = plot_get(g_pd.list, g_pd.current, is_draw ? kPlotDrawPen : kPlotFlashPen);
    if (di->itemState & ODS_DISABLED) {
        HBRUSH fill = CreateSolidBrush(prn_all_black() ? 0x000000 : 0xFFFFFF);
        FillRect(di->hDC, &r, fill);
        DeleteObject(ToObj(fill));
        HBRUSH frame = CreateSolidBrush(0xC0C0C0);
        FrameRect(di->hDC, &r, frame);
        DeleteObject(ToObj(frame));
    } else {
        const std::uint32_t colour = prn_all_black() ? 0x000000 : prn_pen_colour(pen);
        HBRUSH fill = CreateSolidBrush(colour);
        FillRect(di->hDC, &r, fill);
        DeleteObject(ToObj(fill));
        HBRUSH frame = CreateSolidBrush(0x000000);
        FrameRect(di->hDC, &r, frame);
        DeleteObject(ToObj(frame));
        // A pen outside the table gets no number. The text turns white on black and stays black on
        // any other colour.
        if (pen >= 0 && pen < kPrnPens) {
            char number[16];
            std::snprintf(number, sizeof number, "%d", pen + 1);
            SetBkMode(di->hDC, TRANSPARENT);
            SetTextColor(di->hDC, colour == 0x000000 ? 0xFFFFFF : 0x000000);
            DrawText(di->hDC, number, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    if (di->itemState & ODS_SELECTED)
        InvertRect(di->hDC, &r);
    // The focus frame sits inside the button by a sixteenth of its size on each side: 4 pixels in
    // for a width of 64.
    if (di->itemState & ODS_FOCUS) {
        RECT f = r;
        InflateRect(&f, -(r.right - r.left) / 16, -(r.bottom - r.top) / 16);
        DrawFocusRect(di->hDC, &f);
    }
}

// ---- dragging ------------------------------------------------------------------

void pd_outline(plat::HWND dlg, int dx, int dy)
{
    using namespace plat;
    HDC dc = GetDC(dlg);
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, g_pd.printable.left, g_pd.printable.top, g_pd.printable.right + 1,
                      g_pd.printable.bottom + 1);
    // With this mode, drawing the same outline a second time restores the pixels. It holds only if
    // shift, entry rectangles and targets are unchanged, so the outline has to be erased before
    // any offset or the current entry changes.
    SetROP2(dc, R2_NOTXORPEN);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    pd_each_target([&](PlotEntry* e) {
        RECT r = pd_entry_rect(e);
        Rectangle(dc, r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
    });
    // Restoring the context undoes the clip, drawing mode and selected objects at once. The pen
    // and brush are stock objects and need no delete.
    RestoreDC(dc, saved);
    ReleaseDC(dlg, dc);
}

void pd_outline_erase(plat::HWND dlg)
{
    if (g_pd.outline_shown)
        pd_outline(dlg, g_pd.outline_dx, g_pd.outline_dy);
    g_pd.outline_shown = 0;
}

void pd_outline_show(plat::HWND dlg, int dx, int dy)
{
    pd_outline(dlg, dx, dy);
    g_pd.outline_shown = 1;
    g_pd.outline_dx = dx;
    g_pd.outline_dy = dy;
}

bool pd_point_in(const plat::RECT& r, int x, int y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// A centred entry cannot be picked up, because its position is computed. That covers fitted
// entries while their centre flag is on.
bool pd_hits(const PlotEntry* e, int x, int y)
{
    return e->selected == kPlotOn && e->centre != kPlotOn && pd_point_in(pd_entry_rect(e), x, y);
}

// Starts after the last hit entry and tests it last, so that repeated clicks
// on overlapping entries take them in turn.
PlotEntry* pd_hit_test(int x, int y)
{
    if (!pd_point_in(g_pd.printable, x, y))
        return nullptr;
    // The remembered id may come from an earlier dialog and another list. If it is not found, the
    // search simply starts at the front.
    PlotEntry* last = plot_find(g_pd.list, g_pd_last_hit);
    PlotEntry* hit = nullptr;
    if (last) {
        // With entries 1, 2 and 3 stacked and 2 hit last, the order is 3, then 1, then 2.
        for (PlotEntry* e = last->next; e && !hit; e = e->next)
            if (pd_hits(e, x, y))
                hit = e;
        for (PlotEntry* e = g_pd.list->first; e && e != last && !hit; e = e->next)
            if (pd_hits(e, x, y))
                hit = e;
        if (!hit && pd_hits(last, x, y))
            hit = last;
    } else {
        for (PlotEntry* e = g_pd.list->first; e && !hit; e = e->next)
            if (pd_hits(e, x, y))
                hit = e;
    }
    if (hit)
        g_pd_last_hit = hit->id;
    return hit;
}

int pd_db_to_px_distance(std::int32_t d)
{
    return int((d / 50000) / g_pd.scale);
}

// Moves entries by click, move, click: the first left click picks up, the next one drops, and a
// right click cancels. The button need not be held, so there is no button-up case. Entries keep
// their offsets until the drop, so cancelling just removes the outline.
void pd_mouse(plat::HWND dlg, plat::UINT msg, plat::LPARAM lp)
{
    if (g_pd.tile)
        return;
    // Each half is sign-extended from 16 bits, since client coordinates can be negative.
    int x = int(std::int16_t(lp & 0xFFFF)), y = int(std::int16_t((lp >> 16) & 0xFFFF));
    pd_preview_page(dlg);
    if (msg == plat::WM_LBUTTONDOWN && !g_pd.dragging) {
        PlotEntry* e = pd_hit_test(x, y);
        if (!e)
            return;
        // Sets the current entry before the outline is drawn; with All off, the outline and the
        // drop act on that entry.
        prn_dialog_update(dlg, e->id);
        pd_limit_point(&x, &y);
        g_pd.anchor_x = pd_to_db_x(x);
        g_pd.anchor_y = pd_to_db_y(y);
        g_pd.dragging = 1;
        pd_outline_show(dlg, 0, 0);
        return;
    }
    if (!g_pd.dragging)
        return;
    if (msg == plat::WM_MOUSEMOVE) {
        // The pointer is held to the printable area, so the outline stops following once the mouse
        // leaves it.
        pd_limit_point(&x, &y);
        const std::int32_t dx = pd_to_db_x(x) - g_pd.anchor_x, dy = pd_to_db_y(y) - g_pd.anchor_y;
        pd_outline_erase(dlg);
        pd_outline_show(dlg, pd_db_to_px_distance(dx), pd_db_to_px_distance(dy));
    } else if (msg == plat::WM_LBUTTONDOWN) {
        pd_limit_point(&x, &y);
        const std::int32_t dx = pd_to_db_x(x) - g_pd.anchor_x, dy = pd_to_db_y(y) - g_pd.anchor_y;
        g_pd.dragging = 0;
        // Erased while the offsets are still the old ones; after the change the outline would be
        // drawn in another place and leave marks.
        pd_outline_erase(dlg);
        pd_each_target([&](PlotEntry* e) {
            e->offset_x += dx;
            e->offset_y += dy;
        });
        pd_redraw_printable(dlg);
    } else if (msg == plat::WM_RBUTTONDOWN) {
        g_pd.dragging = 0;
        pd_outline_erase(dlg);
    }
}

// ---- the dialog ------------------------------------------------------------------

void pd_refresh_printer(plat::HWND dlg)
{
    pd_caption(dlg);
    pd_paper_text(dlg);
    pd_orientation_buttons(dlg);
    prn_colour_mode_detect();
    prn_default_pens(g_pd.app);
}

// Handles one control message and returns 1 when it was handled. Cases that break out of the
// switch go on to refresh the controls and the preview; those that return have done what they need
// themselves.
int pd_command(plat::HWND dlg, int id, int code)
{
    switch (id) {
    // Enter moves the focus to the next control instead of closing the dialog. Leaving the scale
    // field sends EN_KILLFOCUS, and that applies the typed scale.
    case plat::IDOK:
        plat::SendMessage(dlg, plat::WM_NEXTDLGCTL, 0, 0);
        return 1;
    case plat::IDCANCEL:
        plat::SendDlgItemMessage(dlg, kPdPrinters, plat::CB_RESETCONTENT, 0, 0);
        // Puts back the printer setup saved in WM_INITDIALOG, undoing orientation and setup
        // changes made in the dialog.
        prn_setup_restore();
        plat::EndDialog(dlg, 0);
        return 1;
    case kPdPortrait:
    case kPdLandscape:
        pd_wait_begin(dlg);
        prn_orientation_set(id == kPdPortrait ? 1 : 2);
        pd_paper_text(dlg);
        // The layout runs after the orientation changed, since fitted, centred and tiled entries
        // depend on the new page shape.
        pd_layout(dlg);
        pd_redraw_printable(dlg);
        pd_wait_end(dlg);
        return 1;
    case kPdSetup:
        pd_wait_begin(dlg);
        prn_setup_dialog(dlg);
        pd_refresh_printer(dlg);
        pd_layout(dlg);
        pd_redraw_printable(dlg);
        pd_wait_end(dlg);
        return 1;
    case kPdAll:
        pd_toggle_all(dlg);
        break;
    case kPdMirror:
    case kPdRotate:
    case kPdCentre:
    case kPdFit:
        pd_option(dlg, id);
        break;
    case kPdAlign:
        if (!g_pd.all)
            return 1;
        pd_toggle_align(dlg);
        break;
    case kPdTile:
        pd_toggle_tile(dlg);
        break;
    case kPdScale:
        if (code == plat::EN_KILLFOCUS) {
            pd_scale_typed(dlg);
            pd_redraw_printable(dlg);
        }
        return 1;
    case kPdDrawPen:
    case kPdFlashPen:
        pd_pen_pressed(dlg, id);
        return 1;
    case kPdBlack:
        prn_all_black_set(!prn_all_black());
        plat::CheckDlgButton(dlg, kPdBlack, prn_all_black());
        if (!g_pd.all) {
            pd_enable(dlg, kPdDrawPen, !prn_all_black());
            pd_enable(dlg, kPdFlashPen, !prn_all_black());
        }
        pd_redraw_pens(dlg);
        return 1;
    case kPdSeparate:
        g_pd.separate = !g_pd.separate;
        return 1;
    case kPdFilled:
        g_pd.filled = !g_pd.filled;
        return 1;
    case kPdHeader:
        // The box is flipped by this code. The header setting itself is stored on Plot, so Cancel
        // leaves it as it was.
        plat::CheckDlgButton(dlg, kPdHeader, !plat::IsDlgButtonChecked(dlg, kPdHeader));
        pd_redraw_printable(dlg);
        return 1;
    case kPdList:
        if (code == plat::LBN_SELCHANGE) {
            const int index = int(plat::SendDlgItemMessage(dlg, kPdList, plat::LB_GETCURSEL, 0, 0));
            const std::int32_t item = pd_item_id(dlg, index);
            // Clicking an entry that is not marked for printing leaves the current entry alone; it
            // takes a double click to mark it.
            if (plot_get(g_pd.list, item, kPlotSelected) == kPlotOn)
                prn_dialog_update(dlg, item);
        } else if (code == plat::LBN_DBLCLK) {
            pd_list_double_click(dlg);
            pd_redraw_printable(dlg);
        }
        return 1;
    case kPdPlot:
        // The check below compares entries with the printable rectangle, so that has to be up to
        // date. If the user cancels the warning, the dialog stays open with nothing stored.
        pd_preview_page(dlg);
        if (!prn_off_page_check(dlg))
            return 1;
        prn_header_set(plat::IsDlgButtonChecked(dlg, kPdHeader) != 0);
        plat::SendDlgItemMessage(dlg, kPdPrinters, plat::CB_RESETCONTENT, 0, 0);
        // The setup is accepted, so the backup taken for Cancel is no longer needed.
        prn_setup_backup_free();
        plat::EndDialog(dlg, 1);
        return 1;
    default:
        return 0;
    }
    prn_dialog_update(dlg, g_pd.current);
    pd_redraw_printable(dlg);
    return 1;
}

}  // namespace

// Shortens a path to its start and last part for the caption. With size 48, up to 46 characters
// are copied unchanged; a longer C:\one\two\...\last.prn becomes C:\...\last.prn. The result is
// cut at 47 characters or size - 1, whichever is less. A null path gives an empty string, and a
// null buffer or a size of zero or less writes nothing.
void prn_path_shorten(const char* path, char* out, int size)
{
    if (!out || size <= 0)
        return;
    out[0] = 0;
    if (!path)
        return;
    const int limit = size - 1 < 47 ? size - 1 : 47;
    const int n = int(std::strlen(path));
    if (n <= limit - 1) {
        str_copy_n(out, path, size);
        return;
    }
    const char* p = path;
    while (*p && (std::isspace(static_cast<unsigned char>(*p)) || std::iscntrl(static_cast<unsigned char>(*p))))
        ++p;
    std::string head;
    // Leading backslashes are kept with the first part, so a network path still starts with its
    // host name.
    while (*p == '\\')
        head += *p++;
    while (*p && *p != '\\')
        head += *p++;
    const char* tail = std::strrchr(p, '\\');
    std::string text = head;
    text += "\\...";
    // If no backslash follows the first part, the text ends with the dots.
    if (tail)
        text += tail;
    if (int(text.size()) > limit)
        text.resize(std::size_t(limit));
    str_copy_n(out, text.c_str(), size);
}

// Sets the pens of all layer entries from the printer's colour mode and overwrites earlier
// choices. Composites keep theirs. It reads the mode last detected, so prn_colour_mode_detect has
// to run first.
void prn_default_pens(AppState* app)
{
    const int mode = prn_colour_mode();
    for (PlotEntry* e = g_pd.list ? g_pd.list->first : nullptr; e; e = e->next) {
        if (e->id < 0)
            continue;
        if (mode == kPrnColourMode) {
            LayerRec* l = app ? lyr_find_existing(app->current_list, e->id) : nullptr;
            e->draw_pen = l ? lyr_draw_color(l) : 0;
            e->flash_pen = l ? lyr_flash_color(l) : 0;
        } else if (mode == kPrnPlotterMode) {
            // Spreads layers over eight pens, counted from 0: layer 10 gets 10 % 8 = 2, which the
            // button shows as 3.
            e->draw_pen = e->flash_pen = e->id % 8;
        } else {
            e->draw_pen = e->flash_pen = 0;
        }
    }
}

// Makes the given entry current and sets the controls from it. An id that is not in the list
// leaves the option boxes unchecked.
void prn_dialog_update(plat::HWND dlg, std::int32_t id)
{
    g_pd.current = id;
    pd_redraw_pens(dlg);
    plat::CheckDlgButton(dlg, kPdAll, g_pd.all);
    PlotEntry* e = plot_find(g_pd.list, id);
    char label[64] = "All layers";
    if (!g_pd.all)
        plot_entry_label(e, label, sizeof label);
    plat::SetDlgItemText(dlg, kPdCurrent, label);
    pd_show_scale(dlg);
    plat::CheckDlgButton(dlg, kPdMirror, e && e->mirror == kPlotOn);
    if (g_pd.tile) {
        for (int c : {kPdScaleLabel, kPdScale, kPdCentre, kPdFit, kPdAll, kPdRotate})
            pd_enable(dlg, c, 0);
        plat::CheckDlgButton(dlg, kPdCentre, 0);
        plat::CheckDlgButton(dlg, kPdFit, 0);
        return;
    }
    // Everything is enabled first, because the entry shown before may have been fitted or tiled;
    // the fit case below then disables part of it again.
    for (int c : {kPdScaleLabel, kPdScale, kPdCentre, kPdFit, kPdAll, kPdRotate})
        pd_enable(dlg, c, 1);
    plat::CheckDlgButton(dlg, kPdCentre, e && e->centre == kPlotOn);
    if (e && e->fit == kPlotOn) {
        plat::CheckDlgButton(dlg, kPdCentre, 1);
        // Fit decides both scale and position, so neither can be set by hand while it is on.
        for (int c : {kPdCentre, kPdScaleLabel, kPdScale})
            pd_enable(dlg, c, 0);
    }
    plat::CheckDlgButton(dlg, kPdFit, e && e->fit == kPlotOn);
    plat::CheckDlgButton(dlg, kPdRotate, e && e->rotate == kPlotOn);
}

// Lets other code read the preview geometry, computed afresh. Each output may be null if it is not
// wanted.
void prn_preview_page(plat::HWND dlg, plat::RECT* paper, plat::RECT* printable, double* scale)
{
    pd_preview_page(dlg);
    if (paper)
        *paper = g_pd.paper;
    if (printable)
        *printable = g_pd.printable;
    if (scale)
        *scale = g_pd.scale;
}

// Counts the pages in a grid that reaches the farthest right and bottom edges of the selected
// entries. It measures in preview pixels, so the result depends on the geometry last set by
// pd_preview_page.
int prn_pages_needed()
{
    int w = 0, h = 0;
    for (PlotEntry* e = g_pd.list ? g_pd.list->first : nullptr; e; e = e->next) {
        if (e->selected != kPlotOn)
            continue;
        // The plot reaches from the printable area's corner to the entry's
        // far edge: an entry dropped past the edge needs a page more.
        const plat::RECT r = pd_entry_rect(e);
        w = r.right - g_pd.printable.left > w ? r.right - g_pd.printable.left : w;
        h = r.bottom - g_pd.printable.top > h ? r.bottom - g_pd.printable.top : h;
    }
    // A printable side of 12 pixels or less holds one page across it.
    const int pw = pd_printable_w() - 12, ph = pd_printable_h() - 12;
    // A printable width of 212 leaves 200 per page, so a right edge at 450 needs 450 / 200 + 1 = 3
    // across. An edge at exactly 200 already counts as 2.
    const int across = pw > 0 ? w / pw + 1 : 1, down = ph > 0 ? h / ph + 1 : 1;
    return across * down;
}

// Returns 0 only when the user cancels the warning. Yes and No both go on, and differ in whether
// the plot is spread over several pages.
int prn_off_page_check(plat::HWND dlg)
{
    bool inside = true;
    for (PlotEntry* e = g_pd.list ? g_pd.list->first : nullptr; e; e = e->next) {
        if (e->selected != kPlotOn)
            continue;
        const plat::RECT r = pd_entry_rect(e);
        // Two opposite corners are enough, since a rectangle lies inside another when both of them
        // do.
        if (!pd_point_in(g_pd.printable, r.left, r.top) || !pd_point_in(g_pd.printable, r.right, r.bottom))
            inside = false;
    }
    // Cleared on every check, so an earlier Yes does not survive once the entries fit the page.
    g_pd.multiple = 0;
    if (inside)
        return 1;
    char text[256];
    std::snprintf(text, sizeof text,
                  "Some of the plot data lies off the page\neither because of scaling or positioning.\n"
                  "Would you like to plot across multiple pages?\n(Pages to plot: %d)",
                  prn_pages_needed());
    const int answer = plat::MessageBox(dlg, text, "Print Warning", plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
    if (answer == plat::IDCANCEL)
        return 0;
    g_pd.multiple = answer == plat::IDYES;
    return 1;
}

// The dialog procedure. It returns 1 for messages it handled and 0 to leave them to the default
// handling.
plat::LRESULT prn_dialog(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        if (!prn_check_printer(dlg)) {
            plat::EndDialog(dlg, 0);
            return 1;
        }
        prn_colour_mode_detect();
        prn_default_pens(g_pd.app);
        g_pd.dragging = 0;
        g_pd.outline_shown = 0;
        ui_window_center(dlg);
        // The controls are set before the layout because pd_preview_page reads the header check
        // box. The setup is saved before the user can change anything, for Cancel to restore.
        pd_set_controls(dlg);
        prn_setup_backup();
        pd_layout(dlg);
        return 1;
    case plat::WM_PAINT:
        pd_paint(dlg);
        return 1;
    case plat::WM_DRAWITEM: {
        const auto* di = reinterpret_cast<const plat::DRAWITEMSTRUCT*>(lp);
        // The list and the two pen buttons are the owner-drawn controls; whatever is not the list
        // is painted as a pen button.
        if (int(di->CtlID) == kPdList)
            pd_draw_list_item(di, dlg);
        else
            pd_draw_pen_button(di);
        return 1;
    }
    case plat::WM_COMMAND:
        return pd_command(dlg, int(wp & 0xFFFF), int((wp >> 16) & 0xFFFF));
    case plat::WM_LBUTTONDOWN:
    case plat::WM_MOUSEMOVE:
    case plat::WM_RBUTTONDOWN:
        pd_mouse(dlg, msg, lp);
        return 1;
    case kPdWinIniChange: {
        const char* section = reinterpret_cast<const char*>(lp);
        // No section name means that any setting may have changed, so it is treated like a change
        // of the devices.
        if (!section || !strcasecmp(section, "devices")) {
            plat::SendDlgItemMessage(dlg, kPdPrinters, plat::CB_RESETCONTENT, 0, 0);
            pd_refresh_printer(dlg);
            pd_set_controls(dlg);
            pd_redraw_printable(dlg);
        }
        return 1;
    }
    default:
        return 0;
    }
}

// Runs the dialog and returns the choices that belong to the whole plot; those for single entries
// are already in the caller's list. Entries may have changed even when the user cancels.
PlotDialogResult prn_dialog_run(AppState* app, PlotList* list, std::int32_t current)
{
    g_pd = PdState{};
    g_pd.app = app;
    g_pd.list = list;
    g_pd.current = current;
    plat::HWND owner = app && app->window ? app->window->main : nullptr;
    PlotDialogResult out;
    // Only Plot ends the dialog with 1. Cancel and a failed printer check end it with 0.
    out.ok = ui_dialog_modal(nullptr, "GPLOTDLG", owner, prn_dialog) == 1;
    out.multiple = g_pd.multiple;
    out.separate = g_pd.separate;
    out.filled = g_pd.filled;
    // The caller frees the list after this, so no pointer to it may stay behind.
    g_pd.list = nullptr;
    g_pd.app = nullptr;
    return out;
}

// Makes the next click in a preview start its search without a remembered entry.
void prn_dialog_forget_hit()
{
    g_pd_last_hit = -1;
}

// ---- the Print command -------------------------------------------------------------

// The Print command's own id: it runs from the command switch under it.
constexpr int kPdCmdPrint = 156;

// Another command is busy when one is running and not done, or suspended
// under a transparent one.
static bool prn_other_command_busy(AppState* app)
{
    const CommandState* c = app->command;
    if (c && c->id >= 1 && c->id != kPdCmdPrint && !c->done)
        return true;
    return cmd_suspended_id() != 0;
}

// Returns 0 when the command could not start, because there is no app or another command is busy.
// Otherwise it returns 1, also when there was nothing to print or the user cancelled.
int prn_command(AppState* app)
{
    if (!app || prn_other_command_busy(app))
        return 0;
    prn_all_black_load();
    prn_pen_colours_from_palette();
    PlotList list{nullptr, nullptr};
    Box all;
    sel_box_empty(&all);
    // A first pass over the layers finds the size of all data together. Every entry receives it as
    // its aligned size, and composites also use it as their own.
    int any_data = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        any_data |= sel_layer_extents(app, l, &all);
    const std::int32_t aw = any_data ? all.maxx - all.minx : 0, ah = any_data ? all.maxy - all.miny : 0;
    const int composite_view = app->settings && app->settings->composite_view;
    std::int32_t current = -1;
    int added = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        Box box;
        sel_box_empty(&box);
        if (!sel_layer_extents(app, l, &box))
            continue;
        // In composite view no layer starts out selected; the composite being viewed is selected
        // further down.
        const int selected = lyr_status(l) != 1 && !composite_view;
        if (plot_list_add(&list, lyr_number(l), lyr_name(l), selected ? kPlotOn : kPlotOff, box.maxx - box.minx,
                          box.maxy - box.miny, aw, ah))
            added = 1;
        // The first selected layer becomes the one the dialog shows.
        if (selected && current == -1)
            current = lyr_number(l);
    }
    // Composites get ids of -1 minus their number, so 0 becomes -1 and 4 becomes -5. They stay
    // below zero and cannot clash with layer numbers.
    for (Composite* c = comp_first(app); c; c = comp_next(c))
        if (!comp_is_empty(c))
            plot_list_add(&list, -1 - comp_number(c), comp_name(c), kPlotOff, aw, ah, aw, ah);
    if (composite_view) {
        for (Composite* c = comp_first(app); c; c = comp_next(c))
            if (comp_number(c) == app->settings->composite_id && !comp_is_empty(c)) {
                current = -1 - comp_number(c);
                plot_set_selected(&list, current, kPlotOn);
            }
    }
    if (app->command)
        app->command->done = 1;
    // Only layers count as data here, since a composite is built from them.
    if (!added) {
        ui_message_box(app, "There is no data to print", "Print Error");
        plot_list_free(&list);
        return 1;
    }
    const PlotDialogResult r = prn_dialog_run(app, &list, current);
    if (r.ok)
        prn_setup_save();
    // Recorded after Cancel as well, unlike the commands below.
    cmd_macro_post(app, 10605, 0, 0, 0, 0, 0, prn_all_black() ? "Yes" : "No");
    if (r.ok) {
        prn_record_setup(app);
        PaperInfo info{};
        prn_paper_info(&info);
        // Offsets in the dialog count from below the header. The recorded offset counts from the
        // top of the printable area, so the header's height is added: 40 paper units are 40 *
        // 50000 = 2,000,000.
        const std::int32_t header_db = prn_header() ? std::int32_t(info.header_height * 50000.0) : 0;
        // For each selected entry the settings are posted first and its number last. The command
        // that plots follows once, after all entries.
        for (PlotEntry* e = list.first; e; e = e->next) {
            if (e->selected != kPlotOn)
                continue;
            cmd_macro_post(app, 10606, 0, 0, 0, 0, 0, e->align == kPlotOn ? "on" : "off");
            cmd_macro_post(app, 10339, 0, 0, 0, 0, 0, e->rotate == kPlotOn ? "on" : "off");
            cmd_macro_post(app, 10906, 0, 0, 0, 0, 0, e->mirror == kPlotOn ? "on" : "off");
            char scale[64];
            std::snprintf(scale, sizeof scale, "%0.2lf", e->scale);
            cmd_macro_post(app, 10337, 0, 0, 0, 0, 0, scale);
            cmd_macro_post(app, 10341, e->offset_x, e->offset_y + header_db, 0, 0, 0, nullptr);
            // With all black, both pens are recorded as the first pen and that pen is set to
            // black; the entry's own pens stay unused.
            if (prn_all_black()) {
                cmd_macro_post(app, 10338, 1, 1, 0, 0, 0, nullptr);
                prn_pen_colour_set(0, 0x000000);
            } else {
                // Pens count from 0 in the entry and from 1 in the macro.
                cmd_macro_post(app, 10338, e->draw_pen + 1, e->flash_pen + 1, 0, 0, 0, nullptr);
            }
            char number[16];
            // Undoes the composite id: -5 gives 4 again. The command posted with it tells a
            // composite from a layer.
            std::snprintf(number, sizeof number, "%d", e->id < 0 ? -1 - e->id : e->id);
            cmd_macro_post(app, e->id < 0 ? 10343 : 10342, 0, 0, 0, 0, 0, number);
        }
        // One command for each pairing of multiple pages and separate plots; whether shapes are
        // filled goes along as text.
        const int command = r.multiple ? (r.separate ? 10348 : 10349) : (r.separate ? 10345 : 10346);
        cmd_macro_post(app, command, 0, 0, 0, 0, 0, r.filled ? "fill" : "outline");
    }
    plot_list_free(&list);
    return 1;
}

int cmd_print_plot(AppState* app)
{
    return prn_command(app);
}
