// Drill analysis: the drill hits of an NC data layer that overlap, stand
// closer than a clearance, or stand on one spot with different sizes
// (coincident) or the same size (redundant) are recorded in the drill-error
// list (error list 5); the smaller of two coincident hits or the first of
// two redundant ones may be deleted on the way.
#include "nced/nced.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "display/draw/mode_draw.h"
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "poly/poly.h"

namespace {

constexpr int kDrillErrorList = 5;
constexpr std::int32_t kDrillMarkGrow = 63500;  // a finding's box grown by 5 mil on the screen
constexpr int kDrillErase = 6;
constexpr int kDrillKindPlated = 6, kDrillKindUnplated = 7;  // the error record's kinds

DrillRunSettings g_drill_run{1, 1, 1, 1, 127000, 1, 1, 1, 0, 0};

bool drill_is_hits(const NcPath* p) { return p->kind == 2 || p->kind == 3; }
bool drill_is_drill_kind(const NcPath* p)
{
    return p->kind == 2 || p->kind == 3 || p->kind == 4 || p->kind == 6 || p->kind == 8;
}

// The hit under examination and the run it belongs to.
struct DrillCheck {
    AppState* app;
    LayerRec* layer;
    NcPath* path;               // A
    int tool_number;
    std::int32_t size;          // a
    int overlapped, coincident, redundant;
    int delete_redundant, delete_smaller;
    std::int32_t clearance;
    int may_delete_other;       // 1 in board mode
    int found = 0;
    int fixed = 0;
    int deleted = 0;            // the hit was deleted
    std::vector<NcLoc*>* gone = nullptr;  // every hit the run deleted
};

void drill_erase(AppState* app, LayerRec* layer, NcPath* path, NcLoc* loc)
{
    if (ItemRef* ref = ref_make_nc_vertex(layer, path, loc)) {
        draw_ref(app, ref, kDrillErase);
        ref_release(ref);
    }
}

Box drill_loc_box(AppState* app, NcLoc* loc, std::int32_t size)
{
    Box b{};
    nc_loc_extents(&b, app, loc, size);
    return b;
}

void drill_report(DrillCheck& c, int code, int tool, const Box& box, int kind)
{
    if (err_add(c.app, c.layer, 0, code, 0, box.minx, box.maxy, box.maxx, box.miny, 0, kind, tool) != 1)
        return;
    ++c.found;
    char text[64];
    std::snprintf(text, sizeof text, "Found %d Errors...", c.found);
    ui_progress_text(text);
    if (lyr_status(c.layer) == 0)
        draw_inverted_rect(c.app, box.minx - kDrillMarkGrow, box.maxy + kDrillMarkGrow, box.maxx + kDrillMarkGrow,
                           box.miny - kDrillMarkGrow);
}

// The checked hit h itself goes (both drawings erased first); the code of
// a fixed finding.
int drill_delete_own(DrillCheck& c, NcLoc*& h, NcPath* b_path, NcLoc* l)
{
    drill_erase(c.app, c.layer, c.path, h);
    drill_erase(c.app, c.layer, b_path, l);
    nc_loc_delete(c.app, c.layer, nc_path_locs(c.path), &h);
    ++c.fixed;
    c.deleted = 1;
    return 2;
}

// One pair: h of A against l of B; true when the scan of B stops here.
// *l_deleted is set when l was deleted.
bool drill_check_pair(DrillCheck& c, NcLoc*& h, NcPath* b_path, NcLoc* l, std::int32_t b, int t, bool* l_deleted)
{
    if (l == h)
        return false;
    DbPoint hp{}, lp{};
    nc_loc_pos(h, &hp);
    nc_loc_pos(l, &lp);
    const std::int32_t a = c.size;
    const std::int32_t d = geo_distance(hp.x, hp.y, lp.x, lp.y);
    const Box bh = drill_loc_box(c.app, h, a);
    const bool b_drill = drill_is_hits(b_path);
    const int own_kind = c.path->kind == 2 ? kDrillKindPlated : kDrillKindUnplated;
    if (d > 1) {
        const std::int64_t r = std::int64_t((a + 1) / 2) + (b + 1) / 2;
        if (d > c.clearance + r || (d <= r && !c.overlapped))
            return false;
        if (b_drill) {
            const Box bl = drill_loc_box(c.app, l, b);
            drill_report(c, 0, 0,
                         Box{std::min(bh.minx, bl.minx), std::max(bh.maxy, bl.maxy), std::max(bh.maxx, bl.maxx),
                             std::min(bh.miny, bl.miny)},
                         own_kind);
            return false;
        }
        const std::int32_t half = std::max(a, b) / 2;
        drill_report(c, 0, 0, Box{hp.x - half, hp.y + half, hp.x + half, hp.y - half}, own_kind);
        return true;
    }
    if (a == b) {
        if (!c.redundant)
            return false;
        drill_report(c, c.delete_redundant ? drill_delete_own(c, h, b_path, l) : 1, c.tool_number, bh, own_kind);
        return !b_drill;
    }
    if (!c.coincident)
        return false;
    if (a > b) {
        if (!b_drill || !c.may_delete_other) {
            drill_report(c, 0, 0, bh, own_kind);
            return true;
        }
        int code = 1;
        if (c.delete_smaller) {
            drill_erase(c.app, c.layer, b_path, l);
            if (c.gone)
                c.gone->push_back(l);
            nc_loc_delete(c.app, c.layer, nc_path_locs(b_path), &l);
            *l_deleted = true;
            ++c.fixed;
            code = 2;
        }
        drill_report(c, code, t, bh, b_path->kind == 2 ? kDrillKindPlated : kDrillKindUnplated);
        return false;
    }
    drill_report(c, c.delete_smaller ? drill_delete_own(c, h, b_path, l) : 1, c.tool_number, bh, own_kind);
    return false;
}

int drill_tool_number(NcToolTable* table, NcPath* p)
{
    NcTool* t = nc_tool_find(table, p->tool);
    return t ? t->number : 0;
}

// h against every location of one path B; false when h was deleted.
bool drill_scan_path(DrillCheck& c, NcLoc*& h, NcPath* b_path, NcToolTable* table)
{
    ListHead* locs = nc_path_locs(b_path);
    const std::int32_t b = nc_layer_tool_size(c.layer, b_path->tool);
    const int t = drill_tool_number(table, b_path);
    for (auto* l = locs ? static_cast<NcLoc*>(locs->first) : nullptr; l && !c.deleted;) {
        NcLoc* next = l->next;
        bool l_deleted = false;
        if (drill_check_pair(c, h, b_path, l, b, t, &l_deleted))
            break;
        l = next;
    }
    return !c.deleted;
}

// The board's drill data placed by every panel image, unlinked copies.
std::vector<NcPath*> drill_panel_images(AppState* app, LayerRec* layer, NcToolTable* table)
{
    std::vector<NcPath*> copies;
    undo_push_recording(0);
    for (NcPath* p = nc_layer_first_path(layer); p; p = p->next) {
        if (p->panel || !drill_is_drill_kind(p))
            continue;
        for (StepImage* im = pnl_first_image(app->panel); im; im = pnl_image_next(im)) {
            NcPath* copy = nc_path_copy_transformed(app, p, im);
            if (!copy)
                continue;
            ListHead alone{};
            nc_path_append(app, &alone, copy);
            nc_path_expand_in(app, table, &alone, copy);
            nc_path_unlink(&alone, copy);
            copies.push_back(copy);
        }
    }
    undo_pop_recording();
    return copies;
}

void drill_panel_images_free(AppState* app, std::vector<NcPath*>& copies)
{
    undo_push_recording(0);
    for (NcPath*& p : copies)
        nc_path_free(app, nullptr, &p);
    undo_pop_recording();
    copies.clear();
}

}  // namespace

DrillRunSettings* nced_drill_run_settings() { return &g_drill_run; }

int nced_set_fix_drill_errors(int delete_redundant, int delete_smaller)
{
    g_drill_run.delete_redundant = delete_redundant ? 1 : 0;
    g_drill_run.delete_smaller = delete_smaller ? 1 : 0;
    return 1;
}

int mc_nc_set_fix_drill_errors(int a1, int a2) { return nced_set_fix_drill_errors(a1, a2); }

int nced_drill_analysis(AppState* app, int layer_number, int overlapped, int coincident, int redundant,
                        std::int32_t clearance)
{
    if (!app)
        return 0;
    ui_error_browsers_close(app);
    err_set_list(kDrillErrorList);
    LayerRec* layer = lyr_find_existing(app->current_list, layer_number);
    if (!layer)
        return 0;
    const bool panel = app->current_editor == kEditorPanel || nced_panel_mode(app);
    std::vector<NcPath*> drills;
    long hits = 0;
    for (NcPath* p = nc_layer_first_path(layer); p; p = p->next)
        if (drill_is_hits(p) && (p->panel != 0) == panel) {
            drills.push_back(p);
            hits += nc_path_locs(p)->count;
        }
    if (hits == 0)
        return 0;
    char label[300] = "";
    lyr_label(layer, label);
    char title[360];
    std::snprintf(title, sizeof title, "Searching for Drill Errors on Layer %s", label);
    NcToolTable* table = lyr_tool_table(layer);
    std::vector<NcPath*> images;
    if (panel)
        images = drill_panel_images(app, layer, table);
    undo_begin_step(app);
    ui_progress(title, 0);
    ui_progress_text("Found 0 Errors...");
    int found = 0, fixed = 0;
    long done = 0;
    bool going = true;
    std::vector<NcLoc*> gone;  // hits deleted by this run
    for (NcPath* a_path : drills) {
        std::vector<NcLoc*> own;
        for (auto* h = static_cast<NcLoc*>(nc_path_locs(a_path)->first); h; h = h->next)
            own.push_back(h);
        for (NcLoc* h : own) {
            if (!going)
                break;
            if (std::find(gone.begin(), gone.end(), h) != gone.end())
                continue;
            NcLoc* examined = h;
            DrillCheck c{app,        layer,    a_path,     drill_tool_number(table, a_path),
                         nc_layer_tool_size(layer, a_path->tool),
                         overlapped, coincident, redundant, g_drill_run.delete_redundant,
                         g_drill_run.delete_smaller, clearance, panel ? 0 : 1};
            c.found = found;
            c.gone = &gone;
            if (!panel) {
                for (NcPath* b = nc_layer_first_path(layer); b && !c.deleted; b = b->next)
                    if (!b->panel && drill_is_drill_kind(b))
                        drill_scan_path(c, h, b, table);
            } else {
                for (NcPath* b : images)
                    if (!drill_scan_path(c, h, b, table))
                        break;
            }
            if (c.deleted)
                gone.push_back(examined);
            found = c.found;
            fixed += c.fixed;
            ++done;
            going = ui_progress(nullptr, int(100 * done / hits)) != 0;
        }
    }
    ui_progress(nullptr, -1);
    drill_panel_images_free(app, images);
    g_drill_run.found += found;
    g_drill_run.fixed += fixed;
    if (app->command)
        app->command->done = 1;
    return fixed;
}

int mc_nc_analysis_drill_errors(AppState* app, int a1, int a2, int a3, int a4, int a5)
{
    return nced_drill_analysis(app, a1, a2, a3, a4, a5);
}

int nced_drill_error_at(AppState* app, LayerRec* layer, int tool_number, int error_kind, const Box* box)
{
    if (!app || !layer || !box)
        return 0;
    const int kind = error_kind == kDrillKindPlated ? 2 : 3;
    const std::int64_t cx = (std::int64_t(box->minx) + box->maxx) / 2, cy = (std::int64_t(box->miny) + box->maxy) / 2;
    NcToolTable* table = lyr_tool_table(layer);
    for (NcPath* p = nc_layer_first_path(layer); p; p = p->next) {
        if (p->kind != kind || drill_tool_number(table, p) != tool_number)
            continue;
        for (auto* l = static_cast<NcLoc*>(nc_path_locs(p)->first); l; l = l->next) {
            DbPoint at{};
            nc_loc_pos(l, &at);
            if (std::llabs(at.x - cx) <= 1 && std::llabs(at.y - cy) <= 1)
                return 1;
        }
    }
    return 0;
}
