// Centroid report: each component's side, location, pin centroid and
// rotation, grouped by device name, once (one up) or once per panel step
// image (all images); its text, save and print commands and window.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "design/design.h"
#include "design/report.h"
#include "frame/cmd.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

using namespace plat;

// Lists where the components sit, as formatted text rows that the report lines, the printout and
// the window share. One mode variable decides whether a component yields one row or one per panel
// image; it governs the row count, the filling, the headings and the visible columns, so it must
// not change between sizing a record and reading it. Components are taken in list order, each
// followed by the others of its device. Save and print build and free a record per call, while the
// window holds one and replaces it when the mode is switched.
struct CentroidRow {
    char device[32];
    char refdes[32];
    char side[7];
    char location[24];
    char centroid[24];
    char angle[8];
    char image[8];
};

// count is the allocated number of rows and the basis of the size given back in ctr_free; last is
// the index of the last filled row.
struct CentroidReport {
    ReportHead head;
    int count;
    CentroidRow* rows;
    int last;
    int max;
    int top;
};

namespace {

const char* const kCtrHeaderAll =
    "Devname     Refds     ImageID  Side   Loc               Centroid          Angle";
const char* const kCtrRuleAll =
    "=========== ========= ======== ====== ================= ================= =====";
const char* const kCtrHeaderOne = "Devname     Refds       Side   Loc               Centroid          Angle";
const char* const kCtrRuleOne = "=========== =========== ====== ================= ================= =====";

int g_ctr_image_mode = 0;  // 0 one up, 1 all images

// The substitute name also serves as a grouping key, so components without a device name are
// listed together.
const char* ctr_device_of(Component* c)
{
    const char* name = cmp_device_name(c);
    return name && *name ? name : "NODEVNAME";
}

const char* ctr_refdes_of(Component* c)
{
    const char* name = cmp_refdes(c);
    return name && *name ? name : "NOREFDES";
}

// Millimetres, or inches when the current unit is mils, with three more
// decimals than the display resolution.
const char* ctr_xy(AppState* app, DbPoint p)
{
    const int unit = app->settings->unit_system == 0 ? 2 : 1;
    // Multiplied in 64 bits so that the limit test sees the true product. A resolution of 100
    // gives 100000 and one of 100000 just passes; anything larger falls back to 0.
    const long long resolution = 1000LL * app->settings->resolution;
    return unit_format_xy(p.x, p.y, unit, resolution > 100000000LL ? 0 : int(resolution));
}

int ctr_image_count(AppState* app)
{
    return pnl_image_count(app->panel);
}

// 40 components on 6 images need 240 rows, or 40 in one up mode. With no images the all images
// mode gives 0, even when components exist.
int ctr_row_count(AppState* app)
{
    int n = 0;
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        ++n;
    return g_ctr_image_mode ? n * ctr_image_count(app) : n;
}

// row is the write position shared by successive calls; it advances by one for each row written
// and stops at count.
void ctr_add_rows(AppState* app, CentroidReport* r, Component* c, int* row)
{
    Box pins{};
    cmp_pins_extents(&pins, app, c);
    const DbPoint location = cmp_location(c);
    // the sum of the two edges halved, the fraction dropped toward zero
    const DbPoint centre{std::int32_t((std::int64_t(pins.minx) + pins.maxx) / 2),
                         std::int32_t((std::int64_t(pins.maxy) + pins.miny) / 2)};
    char angle[16];
    // Whole degrees with the fraction cut off, not rounded: 89.9 is shown as 89.
    std::snprintf(angle, sizeof angle, "%4d", int(std::trunc(cmp_rotation(c))));
    // Both modes write their rows through this one function; only the two points and the image
    // number differ between the rows of a component. Each formatted text is copied into the row
    // before the next one is requested.
    auto fill = [&](CentroidRow& row, DbPoint loc, DbPoint ctr, const char* image) {
        rpt_copy(row.device, int(sizeof row.device), ctr_device_of(c));
        rpt_copy(row.refdes, int(sizeof row.refdes), ctr_refdes_of(c));
        rpt_copy(row.side, int(sizeof row.side), cmp_is_top(c) ? "top" : "bottom");
        rpt_copy(row.location, int(sizeof row.location), ctr_xy(app, loc));
        rpt_copy(row.centroid, int(sizeof row.centroid), ctr_xy(app, ctr));
        rpt_copy(row.angle, int(sizeof row.angle), angle);
        rpt_copy(row.image, int(sizeof row.image), image);
    };
    if (!g_ctr_image_mode) {
        if (*row < r->count)
            fill(r->rows[(*row)++], location, centre, "");
        return;
    }
    for (StepImage* image = pnl_first_image(app->panel); image && *row < r->count; image = image->next) {
        // pnl_image_apply changes the point in place, so every image starts from fresh copies;
        // otherwise the offsets of earlier images would add up.
        DbPoint loc = location, ctr = centre;
        pnl_image_apply(image, &loc);
        pnl_image_apply(image, &ctr);
        char number[16];
        std::snprintf(number, sizeof number, "%3d", int(image->id));
        fill(r->rows[(*row)++], loc, ctr, number);
    }
}

// Null means either nothing to list or no memory. A caller that has to tell them apart asks
// ctr_row_count first, as ctr_init does.
CentroidReport* ctr_new(AppState* app)
{
    const int count = ctr_row_count(app);
    if (count <= 0)
        return nullptr;
    auto* r = static_cast<CentroidReport*>(rpt_alloc(sizeof(CentroidReport)));
    if (!r)
        return nullptr;
    std::memset(r, 0, sizeof *r);
    r->rows = static_cast<CentroidRow*>(rpt_alloc(std::uint32_t(sizeof(CentroidRow) * count)));
    if (!r->rows) {
        mem_free(r, sizeof(CentroidReport));
        return nullptr;
    }
    std::memset(r->rows, 0, sizeof(CentroidRow) * count);
    r->count = count;
    rpt_head_fill(app, &r->head);
    return r;
}

void ctr_free(CentroidReport* r)
{
    if (!r)
        return;
    // No test for null rows is needed, because ctr_new does not hand out a record without them.
    mem_free(r->rows, std::uint32_t(sizeof(CentroidRow) * r->count));
    mem_free(r, sizeof(CentroidReport));
}

}  // namespace

int rpt_centroid_image_mode() { return g_ctr_image_mode; }
// Reduced to 0 or 1, since the value is also passed on as a command parameter.
void rpt_centroid_set_image_mode(int all_images) { g_ctr_image_mode = all_images ? 1 : 0; }

// Grouping is by device name alone, without sorting. U1 and U2 of one device with C1 between them
// come out as U1, U2, C1; with two images, both rows of U1 precede those of U2.
int rpt_centroid_fill(AppState* app, CentroidReport* r)
{
    std::vector<Component*> all;
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        all.push_back(c);
    std::vector<char> marked(all.size(), 0);
    int row = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (marked[i])
            continue;
        marked[i] = 1;
        ctr_add_rows(app, r, all[i], &row);
        for (std::size_t j = i + 1; j < all.size(); ++j)
            if (!marked[j] && str_icompare(ctr_device_of(all[j]), ctr_device_of(all[i])) == 0) {
                marked[j] = 1;
                ctr_add_rows(app, r, all[j], &row);
            }
    }
    r->last = row - 1;
    return row;
}

namespace {

int ctr_text(const CentroidReport* r, TextLineList* lines)
{
    RptText t{lines, rpt_head_lines(lines, &r->head)};
    rpt_add(&t, g_ctr_image_mode ? kCtrHeaderAll : kCtrHeaderOne);
    rpt_add(&t, g_ctr_image_mode ? kCtrRuleAll : kCtrRuleOne);
    for (int i = 0; i <= r->last; ++i) {
        const CentroidRow& w = r->rows[i];
        // The image number takes 6 places after an 11-wide designator, while the heading splits
        // the same space into 9 and 8. Either way the side starts after 31 characters, so the
        // columns from there on line up.
        if (g_ctr_image_mode)
            rpt_addf(&t, "%-11s %-11s %-6s %-6s %-17s %-17s %s", w.device, w.refdes, w.image, w.side, w.location,
                     w.centroid, w.angle);
        else
            rpt_addf(&t, "%-11s %-11s %-6s %-17s %-17s %s", w.device, w.refdes, w.side, w.location, w.centroid,
                     w.angle);
    }
    return t.ok;
}

}  // namespace

// Returns 0 when there is nothing to list, when memory runs out or when the text could not be
// completed; the record is freed before returning.
int rpt_centroid_build(AppState* app, TextLineList* lines)
{
    CentroidReport* r = ctr_new(app);
    if (!r)
        return 0;
    rpt_centroid_fill(app, r);
    const int ok = ctr_text(r, lines);
    ctr_free(r);
    return ok;
}

// The image mode the command carries is the one at recording; the mode in
// effect decides.
int mc_report_centroid_save(AppState* app, const char* path, int)
{
    return rpt_save_built(app, path, "Report Centroid", [&](TextLineList* l) { return rpt_centroid_build(app, l); });
}

int mc_report_centroid_print(AppState* app)
{
    return rpt_print_built(app, "Centroid Report", [&](TextLineList* l, char* header, char* rule) {
        std::strcpy(header, g_ctr_image_mode ? kCtrHeaderAll : kCtrHeaderOne);
        std::strcpy(rule, g_ctr_image_mode ? kCtrRuleAll : kCtrRuleOne);
        return rpt_centroid_build(app, l);
    });
}

// ---- the window ------------------------------------------------------------------------

namespace {

RptWindow g_ctr_window{};

// Columns: device, designator, image, side, location, centroid, angle.
const char* ctr_cell(void* record, int row, int column)
{
    const CentroidRow& r = static_cast<CentroidReport*>(record)->rows[row];
    const char* const cells[] = {r.device, r.refdes, r.image, r.side, r.location, r.centroid, r.angle};
    return cells[column];
}

const char* ctr_name(void* record, int row)
{
    return static_cast<CentroidReport*>(record)->rows[row].refdes;
}

// The button names the mode a click leads to, not the one in effect. The image column is the
// third, hence offset 2 in the heading and in each row; row 3 has its cell at kRptCell + 32.
void ctr_show_mode(HWND dialog)
{
    SetDlgItemText(dialog, kRptMode, g_ctr_image_mode ? "One Up" : "All Images");
    ShowWindow(GetDlgItem(dialog, kRptHeading + 2), g_ctr_image_mode ? SW_SHOW : SW_HIDE);
    for (int r = 0; r < kRptRows; ++r)
        ShowWindow(GetDlgItem(dialog, kRptCell + 10 * r + 2), g_ctr_image_mode ? SW_SHOW : SW_HIDE);
}

// Rows of the mode in effect; 0 with nothing to show (the record is null).
int ctr_rebuild(RptWindow* w, HWND dialog)
{
    // The old record goes first and the pointer is overwritten even with null, so a failed rebuild
    // leaves nothing behind to be freed twice.
    ctr_free(static_cast<CentroidReport*>(w->record));
    auto* r = ctr_new(w->app);
    w->record = r;
    if (!r)
        return 0;
    rpt_centroid_fill(w->app, r);
    w->view = RptView{r->last + 1, 0, 0, 7, ctr_cell, r, ctr_name};
    rpt_view_fill_goto(dialog, &w->view, 0);
    rpt_view_reset(dialog, &w->view);
    ctr_show_mode(dialog);
    return 1;
}

void ctr_init(RptWindow* w, HWND dialog)
{
    const int panel = w->app->current_editor == kEditorPanel;
    // Opening the window sets the mode from the current editor, replacing whatever was set before;
    // later saves and prints follow it.
    g_ctr_image_mode = panel ? 1 : 0;
    ShowWindow(GetDlgItem(dialog, kRptMode), panel || ctr_image_count(w->app) > 0 ? SW_SHOW : SW_HIDE);
    // Checked before building, so that a failure of ctr_rebuild below can only mean lack of
    // memory.
    if (ctr_row_count(w->app) <= 0) {
        rpt_window_refuse(w->app, dialog, "No device in this project!", "Report Centroid");
        return;
    }
    if (!ctr_rebuild(w, dialog)) {
        rpt_window_refuse(w->app, dialog, nullptr, "Report Centroid");
        return;
    }
    const auto* r = static_cast<CentroidReport*>(w->record);
    SetDlgItemText(dialog, kRptProject, r->head.project);
    SetDlgItemText(dialog, kRptDate, r->head.date);
}

void ctr_flip_mode(RptWindow* w, HWND dialog)
{
    g_ctr_image_mode = !g_ctr_image_mode;
    if (!ctr_rebuild(w, dialog)) {
        // The previous view still points at the record just freed. An empty view with a null
        // record replaces it before anything is redrawn.
        w->view = RptView{0, 0, -1, 7, ctr_cell, nullptr, ctr_name};
        SendMessage(GetDlgItem(dialog, kRptGoto), CB_RESETCONTENT, 0, 0);
        rpt_view_reset(dialog, &w->view);
        ctr_show_mode(dialog);
    }
}

void ctr_free_record(void* record) { ctr_free(static_cast<CentroidReport*>(record)); }

// Supplies the mode as the first command parameter and leaves the other two untouched.
void ctr_options(const RptWindow*, int* a1, int*, int*) { *a1 = g_ctr_image_mode; }

void ctr_command(RptWindow* w, HWND dialog, int id, int)
{
    if (id == kRptMode)
        ctr_flip_mode(w, dialog);
    else if (id == kRptExtra)
        cmd_macro_post(w->app, 10623, g_ctr_image_mode, 0, 0, 0, 0, "");
}

LRESULT ctr_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    return rpt_window_proc(&g_ctr_window, dialog, msg, wp, lp);
}

}  // namespace

int cmd_report_place(AppState* app)
{
    // ctr_proc works on this global, so it has to be complete before the dialog is started.
    g_ctr_window =
        RptWindow{app, nullptr, {}, 11083, 11082, false, ctr_init, ctr_free_record, ctr_options, ctr_command};
    return rpt_command(app, "REPORT: Centroid...", "REPORT_CENTROID_DLG", ctr_proc);
}
