// Copper area: the layers that are on (or the current composite) are cut into
// square tiles, each tile rasterised at the chosen resolution and its dark
// pixels counted; the area is the count times the pixel's area. Copper in
// plated holes is computed: pi x board thickness x the sum of the hole
// diameters. The macro commands compute; the results go to the copper area
// report. Works on CopperRequest and the tile raster of poly/.
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "aperture/aperture.h"
#include "design/design.h"
#include "edit/copper/copper.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr int kCuResultNoMemory = 2;
constexpr int kCuResultCancelled = 9;
constexpr int kCuLayerTop = 0, kCuLayerBottom = 3, kCuLayerNc = 21;
constexpr int kCuPlatedDrillPath = 2;
constexpr int kCuMaxTilePixels = 2001;  // a tile's side stays below this many pixels
constexpr double kCuPi = 3.141592653589793;

// Written only in show mode and read by copper_last_request; saving or printing leaves it as it
// was.
CopperRequest g_cu_last{};   // the last request shown in a window
double g_cu_last_total = 0;  // the last total, "copperarea!"

// The progress meter of one computation: items within a tile (counted by
// the layer drawing), tiles overall; frames_done counts tiles x 100.
void cu_progress_open(RasterMeter* p, long share, long total, const char* title)
{
    p->total = total;
    // The share is the percentage that one tile stands for. With 4 tiles and a share of 100 it is
    // 25, and with 1000 items per_update becomes 200, which is one step of 5 percent. Below 6
    // percent per tile the interval is set past the item total, leaving the updates to
    // cu_progress_tile.
    p->share = p->frames > 0 ? share / p->frames : 0;
    p->since_update = p->drawn = p->frames_done = p->start_percent = 0;
    p->per_update = p->share >= 6 ? total * 5 / p->share : total + 1;
    std::snprintf(p->title, sizeof p->title, "%s", title);
    ui_progress(p->title, 0);
}

int cu_progress_tile(RasterMeter* p)
{
    const long before = p->start_percent;
    p->frames_done += 100;
    p->start_percent = p->frames > 0 ? p->frames_done / p->frames : 100;
    // The meter is redrawn only when the percentage passes a multiple of 5; otherwise it is only
    // polled for cancelling. With 40 tiles the first gives 2 percent and polls, the second gives 5
    // and redraws.
    if (p->start_percent / 5 > before / 5) {
        const long shown = p->start_percent < 1 ? 1 : p->start_percent > 100 ? 100 : p->start_percent;
        if (!ui_progress(nullptr, int(shown)))
            return kCuResultCancelled;
    } else if (!ui_progress_poll()) {
        return kCuResultCancelled;
    }
    return 0;
}

bool cu_metric(AppState* app) { return app->settings && app->settings->unit_system == 1; }

bool cu_layer_is_outer(LayerRec* layer)
{
    const int type = lyr_type(layer);
    return type == kCuLayerTop || type == kCuLayerBottom;
}

// one computation's working state
struct CopperRun {
    AppState* app;
    const CopperRequest* req;
    // One raster serves all tiles and layers in turn. rst_count_and_clear empties it after each
    // tile, so nothing carries over into the next count.
    RasterBitmap* raster;
    Box extents;          // of the data walked (one-up or panel)
    RasterMeter progress;
};

// every flash position and item of the layer into the tile; the panel form
// walks the panel's own data
int cu_draw_layer(CopperRun* run, LayerRec* layer, int polarity, bool panel)
{
    return panel ? panelcopper_draw_layer(run->app, layer, polarity, run->raster, &run->progress)
                 : copper_draw_layer(run->app, layer, polarity, run->raster, &run->progress);
}

// the dark pixels of one layer over the run's extents
int cu_layer_count(CopperRun* run, LayerRec* layer, bool panel, long long* count)
{
    AppState* app = run->app;
    *count = 0;
    RasterPoly* stamps = nullptr;
    long items = 0;
    int r = panel ? rst_panel_stamps(app, layer, run->req->resolution, &stamps, &items)
                  : rst_layer_stamps(app, layer, run->req->resolution, &stamps, &items);
    if (r != 0)
        return r;
    FlashAllWalk* probe = nullptr;
    WalkFlash flash{};
    const int first = panel ? walk_flash_all_first_panel(app, layer, &probe, &flash)
                            : walk_flash_all_first(app, layer, &probe, &flash);
    // This walk only finds out whether the layer has a flash at all. Having delivered one it is
    // still open, so it has to be freed here.
    if (first == kWalkDelivered)
        walk_flash_all_free(probe);
    // With neither items nor flashes the layer counts as zero and succeeds, without opening a
    // progress meter or walking the tiles.
    if (items == 0 && first == kWalkEnd) {
        rst_free_poly_stamps(&stamps);
        return 0;
    }
    char label[64] = "";
    lyr_label(layer, label);
    char title[128];
    std::snprintf(title, sizeof title, "Copper Area for Layer - %s", label);
    cu_progress_open(&run->progress, 100, items, title);
    const Box& e = run->extents;
    for (int t = rst_tile_first(run->raster, e.minx, e.maxy, e.maxx, e.miny); t == kRstTileMoved;
         t = rst_tile_next(run->raster, e.minx, e.maxy, e.maxx, e.miny)) {
        // The item counters belong to a single tile, so they restart with each one.
        run->progress.since_update = run->progress.drawn = 0;
        if (panel)
            r = rst_draw_panel_symbols(app, layer, run->raster, nullptr, 1);
        if (r == 0)
            r = rst_draw_stamps(run->raster, stamps, 1);
        if (r == 0)
            r = cu_draw_layer(run, layer, 1, panel);
        // Holes are cleared last, after symbols, stamps, flashes and items are all in the tile, so
        // that no later drawing fills them again. Since everything lands in one raster before
        // counting, overlapping copper is counted once.
        if (r == 0 && run->req->drill)
            r = panel ? rst_clear_panel_drills(app, -1, run->raster, nullptr)
                      : rst_clear_drills(app, -1, run->raster, nullptr);
        *count += rst_count_and_clear(run->raster);
        if (r == 0)
            r = cu_progress_tile(&run->progress);
        if (r != 0)
            break;
    }
    rst_free_poly_stamps(&stamps);
    return r;
}

// "%7.4f" into a column; a value wider than the column is kept whole
void cu_column(double value, char* out, std::size_t size) { std::snprintf(out, size, "%7.4f", value); }

struct CopperValues {
    double area, barrel, total;
};

// Turns a pixel count and a drill sum into square millimetres or square inches. The work is done
// in double, as the squared resolution times the count could overflow integers.
CopperValues cu_values(AppState* app, const CopperRequest* req, long long count, long long drill_sum)
{
    const bool metric = cu_metric(app);
    // For inches the unit is a thousandth of an inch, hence the later factor of one millionth. A
    // resolution of 12700 with 1,000,000 dark pixels gives 1,000,000 square mils, or 1 square
    // inch.
    const double u = metric ? 500000.0 : 12700.0;
    const double r = req->resolution;
    CopperValues v{};
    v.area = r * r * double(count) / (u * u);
    if (!metric)
        v.area *= 0.000001;
    // The drill sum is in thousands of database units, which the factor 1000 below undoes. One 1
    // mm hole has the sum 500; with a thickness of 800000 units (1.6 mm) the barrel is 1.6 x 1 x
    // pi, about 5.03 square millimetres.
    if (req->drill && drill_sum >= 1) {
        double k = 1.0 * 1.0 * double(drill_sum) / (u * u);
        if (!metric)
            k *= 0.000001;
        k *= 1000;
        v.barrel = double(req->thickness) * k * kCuPi;
    }
    v.total = v.area + v.barrel;
    return v;
}

struct CopperColumns {
    char area[48], barrel[48], total[48];
};

// Without the drill option the barrel and total columns stay empty strings, though the values
// still hold a total equal to the area.
CopperColumns cu_columns(const CopperRequest* req, const CopperValues& v)
{
    CopperColumns c{};
    cu_column(v.area, c.area, sizeof c.area);
    if (req->drill) {
        cu_column(v.barrel, c.barrel, sizeof c.barrel);
        cu_column(v.total, c.total, sizeof c.total);
    }
    return c;
}

int cu_line(AppState* app, const CopperRequest* req, const char* name, long long count, long long drill_sum)
{
    const CopperColumns c = cu_columns(req, cu_values(app, req, count, drill_sum));
    return rpt_copper_add(name, c.area, c.barrel, c.total);
}

int cu_totals(AppState* app, const CopperRequest* req, long long count, long long drill_sum)
{
    const CopperValues v = cu_values(app, req, count, drill_sum);
    const CopperColumns c = cu_columns(req, v);
    // Kept at full precision for copper_last_total, apart from the rounded text in the report. A
    // save or print that fails afterwards does not take it back.
    g_cu_last_total = v.total;
    return rpt_copper_totals(c.area, c.barrel, c.total);
}

int cu_output(AppState* app, const CopperRequest* req)
{
    if (req->mode == 1)
        return rpt_copper_save(app, req->file) ? 0 : 1;
    if (req->mode == 2)
        return rpt_copper_print(app) ? 0 : 1;
    g_cu_last = *req;
    rpt_copper_params(req->resolution, req->side, req->drill, req->thickness);
    rpt_copper_show(app);
    return 0;
}

int cu_layers(CopperRun* run)
{
    AppState* app = run->app;
    const CopperRequest* req = run->req;
    // The barrels are split evenly between the outer layers. The loop only looks for one outer
    // layer that is on, so the drill walk runs at most once and is skipped when no line would use
    // it. The halving is whole-number division: a sum of 501 gives 250 per side.
    long long half = 0;
    if (req->drill)
        for (LayerRec* l = lyr_first_on(app->current_list); l; l = lyr_next_on(l))
            if (cu_layer_is_outer(l)) {
                half = copper_drill_sum(app) / 2;
                break;
            }
    long long count_sum = 0, drill_total = 0;
    for (LayerRec* l = lyr_first_on(app->current_list); l; l = lyr_next_on(l)) {
        long long count = 0;
        const int r = cu_layer_count(run, l, false, &count);
        if (r != 0) {
            // The meter is closed on failure too, before the result code goes back to the caller.
            ui_progress(nullptr, -1);
            return r;
        }
        const long long drill = cu_layer_is_outer(l) ? half : 0;
        ui_progress(nullptr, -1);
        char label[64] = "";
        lyr_label(l, label);
        if (cu_line(app, req, label, count, drill) != 0)
            return kCuResultNoMemory;
        count_sum += count;
        drill_total += drill;
    }
    if (cu_totals(app, req, count_sum, drill_total) != 0)
        return kCuResultNoMemory;
    return cu_output(app, req);
}

int cu_composite(CopperRun* run, Composite* composite)
{
    AppState* app = run->app;
    const CopperRequest* req = run->req;
    RasterLayerNode* nodes = nullptr;
    // Appending through the tail keeps the nodes in the composite's order. That order matters,
    // because a layer drawn with polarity -1 takes away only what is already in the tile.
    RasterLayerNode** tail = &nodes;
    long total_items = 0;
    int entries = 0, outer = 0, r = 0;
    for (CompositeLayer* e = comp_layer_first(composite); e && r == 0; e = comp_layer_next(e)) {
        if (!e->layer)
            continue;
        RasterLayerNode* n = rst_layer_node_new();
        if (!n) {
            r = kCuResultNoMemory;
            break;
        }
        *tail = n;
        // The node is in the list before its stamps are made, so a failure further on still
        // releases it through rst_free_layer_nodes.
        tail = &n->next;
        n->layer = e->layer;
        n->polarity = comp_layer_polarity(e) == -1 ? -1 : 1;
        if (req->drill && cu_layer_is_outer(e->layer))
            ++outer;
        r = rst_layer_stamps(app, e->layer, req->resolution, &n->stamps, &n->item_count);
        total_items += n->item_count;
        ++entries;
    }
    if (r != 0 || entries == 0) {
        rst_free_layer_nodes(&nodes);
        return r != 0 ? r : kCuResultNoMemory;
    }
    char label[kCompositeLabelChars] = "";
    comp_label(composite, label);
    char title[128];
    std::snprintf(title, sizeof title, "Copper Area for Composite - %s", label);
    cu_progress_open(&run->progress, 100 / entries, total_items, title);
    long long count = 0;
    const Box& x = run->extents;
    for (int t = rst_tile_first(run->raster, x.minx, x.maxy, x.maxx, x.miny); t == kRstTileMoved && r == 0;
         t = rst_tile_next(run->raster, x.minx, x.maxy, x.maxx, x.miny)) {
        // Counting the previous tile cleared the raster, so a dark background has to be filled in
        // again for each tile, before its first layer is drawn.
        if (comp_background(composite) == 1)
            rst_fill(run->raster);
        run->progress.since_update = run->progress.drawn = 0;
        for (RasterLayerNode* n = nodes; n && r == 0; n = n->next) {
            r = rst_draw_stamps(run->raster, n->stamps, n->polarity);
            if (r == 0)
                r = cu_draw_layer(run, n->layer, n->polarity, false);
        }
        // The holes go through the finished stack, so they are cleared once per tile after the
        // last layer instead of once per layer.
        if (r == 0 && req->drill == 1)
            r = rst_clear_drills(app, -1, run->raster, nullptr);
        count += rst_count_and_clear(run->raster);
        if (r == 0)
            r = cu_progress_tile(&run->progress);
    }
    if (r == 0) {
        // One outer layer takes half of the hole walls and two take them all; for other counts the
        // sum is zero. The outer count stays 0 when drills were not asked for, so the walk is then
        // skipped.
        const long long sum = outer == 1 ? copper_drill_sum(app) / 2 : outer == 2 ? copper_drill_sum(app) : 0;
        rpt_copper_begin(1, req->drill, cu_metric(app) ? "Sq MM" : "Sq In");
        if (cu_line(app, req, comp_name(composite), count, sum) != 0 || cu_totals(app, req, count, sum) != 0)
            r = kCuResultNoMemory;
        ui_progress(nullptr, -1);
        if (r == 0)
            r = cu_output(app, req);
    } else {
        ui_progress(nullptr, -1);
    }
    rst_free_layer_nodes(&nodes);
    return r;
}

// Rounds up in both directions. With a side of 1000, a box 2500 wide and 1000 high takes 3 x 1
// tiles. A box without width or height gives 0, which the callers use to leave early. The 64-bit
// side keeps the subtraction from overflowing.
long long cu_tile_count(const Box& e, std::int32_t side)
{
    const long long t = side;
    return ((t - 1 + (long long)e.maxx - e.minx) / t) * ((t - 1 + (long long)e.maxy - e.miny) / t);
}

// the walk's plated drill paths' sum, else the padstack pins'
long long cu_drill_sum(AppState* app, bool panel)
{
    // Walks the whole layer list and not only the layers that are on, so hiding a drill layer does
    // not change the sum.
    long long sum = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (lyr_type(l) != kCuLayerNc)
            continue;
        for (NcPath* p = panel ? nc_layer_first_panel_path(l) : nc_layer_first_pcb_path(l); p;
             p = panel ? nc_path_next_panel(l->nc_paths, p) : nc_path_next_pcb(l->nc_paths, p))
            if (nc_path_kind(p) == kCuPlatedDrillPath)
                sum += copper_path_drill_sum(nc_path_tool_size(l, p), nc_path_hole_count(p));
    }
    // The padstack pins are used only when the drill paths add up to nothing; the two sources are
    // never added together, which would count holes twice.
    if (sum != 0)
        return sum;
    PadstackWalk* walk = nullptr;
    WalkPadstack pin{};
    int s = panel ? walk_padstacks_first_steps(app, &walk, &pin) : walk_padstacks_first(app, &walk, &pin);
    for (; s == kWalkDelivered; s = walk_padstacks_next(app, walk, &pin))
        sum += copper_pin_drill(app, pin.padstack);
    return sum;
}

// the extents of every layer's data as one editor sees it (the design's with
// flashes grown in the CAM editor, the panel's own in the Panel editor)
Box cu_extents_in(AppState* app, int editor)
{
    Box box{};
    sel_box_empty(&box);
    // sel_all_extents takes the editor from the application state, so it is switched for this one
    // call and must be put back before returning.
    const int saved = app->current_editor;
    app->current_editor = editor;
    sel_all_extents(app, &box);
    app->current_editor = saved;
    return box;
}

// The cells run in report order: one-up area, one-up barrel, panel area, panel barrel, total.
struct PanelCopperColumns {
    char cells[5][48];
};

// The sums hold the one-up count and drill sum, then the panel's count and drill sum. The same
// function writes layer lines and the totals line, and only the totals line updates the remembered
// total.
int cu_panel_line(AppState* app, const CopperRequest* req, const char* name, const long long sums[4], bool totals)
{
    const CopperValues one = cu_values(app, req, sums[0], sums[1]);
    const CopperValues pan = cu_values(app, req, sums[2], sums[3]);
    // The one-up copper repeats with each step image while the panel's own counts once. With 10 +
    // 2 per image, 6 images and 30 + 3 on the panel, the total is 12 x 6 + 33 = 105.
    const double total = (one.area + one.barrel) * req->images + pan.area + pan.barrel;
    PanelCopperColumns c{};
    cu_column(one.area, c.cells[0], sizeof c.cells[0]);
    cu_column(pan.area, c.cells[2], sizeof c.cells[2]);
    cu_column(total, c.cells[4], sizeof c.cells[4]);
    if (req->drill) {
        cu_column(one.barrel, c.cells[1], sizeof c.cells[1]);
        cu_column(pan.barrel, c.cells[3], sizeof c.cells[3]);
    }
    if (!totals)
        return rpt_panelcopper_add(name, c.cells[0], c.cells[1], c.cells[2], c.cells[3], c.cells[4]);
    g_cu_last_total = total;
    return rpt_panelcopper_totals(c.cells[0], c.cells[1], c.cells[2], c.cells[3], c.cells[4]);
}

int cu_panel_output(AppState* app, const CopperRequest* req)
{
    if (req->mode == 1)
        return rpt_panelcopper_save(app, req->file) ? 0 : 1;
    if (req->mode == 2)
        return rpt_panelcopper_print(app) ? 0 : 1;
    g_cu_last = *req;
    rpt_copper_params(req->resolution, req->side, req->drill, req->thickness);
    rpt_panelcopper_show(app);
    return 0;
}

int cu_panel_layers(AppState* app, const CopperRequest* req, RasterBitmap* raster, const Box& one_up,
                    const Box& panel_box)
{
    long long h1 = 0, h2 = 0;
    if (req->drill)
        for (LayerRec* l = lyr_first_on(app->current_list); l; l = lyr_next_on(l))
            if (cu_layer_is_outer(l)) {
                // Both sums are halved between the two outer sides as in cu_layers, the design's
                // holes apart from the panel's, because only the design's are multiplied by the
                // images.
                h1 = copper_drill_sum(app) / 2;
                h2 = panelcopper_drill_sum(app) / 2;
                break;
            }
    long long sums[4] = {0, 0, 0, 0};
    // Two runs over the same raster, each with its own extents and meter. They can share it
    // because the layer counts run one after the other and leave it empty after each tile.
    CopperRun one{app, req, raster, one_up, {}};
    CopperRun pan{app, req, raster, panel_box, {}};
    one.progress.frames = long(cu_tile_count(one_up, rst_tile_side(raster)));
    pan.progress.frames = long(cu_tile_count(panel_box, rst_tile_side(raster)));
    for (LayerRec* l = lyr_first_on(app->current_list); l; l = lyr_next_on(l)) {
        long long p = 0, c = 0;
        int r = cu_layer_count(&pan, l, true, &p);
        if (r == 0)
            r = cu_layer_count(&one, l, false, &c);
        ui_progress(nullptr, -1);
        if (r != 0)
            return r;
        const bool outer = cu_layer_is_outer(l);
        // The order must match what cu_panel_line expects, and adding up element by element keeps
        // it for the totals.
        const long long line[4] = {c, outer ? h1 : 0, p, outer ? h2 : 0};
        char label[64] = "";
        lyr_label(l, label);
        if (cu_panel_line(app, req, label, line, false) != 0)
            return kCuResultNoMemory;
        for (int i = 0; i < 4; ++i)
            sums[i] += line[i];
    }
    if (cu_panel_line(app, req, nullptr, sums, true) != 0)
        return kCuResultNoMemory;
    return cu_panel_output(app, req);
}

}  // namespace

long long copper_path_drill_sum(std::int32_t tool_size, long hits)
{
    // The size is rounded to the nearest thousand before it is multiplied: a tool of 254400 units
    // becomes 254, and 3 hits give 762.
    return (long long)((tool_size + 500) / 1000) * hits;
}

long long copper_pin_drill(AppState* app, Padstack* padstack)
{
    // An unplated padstack, or one with neither drill tool set, adds nothing, because its hole has
    // no copper wall.
    if (!padstack || !pst_is_plated(padstack) || (padstack->drill_tool <= 0 && padstack->drill_tool_alt <= 0))
        return 0;
    PadstackTable* table = app->padstack_tables[0];
    if (!table || !table->tools)
        return 0;
    std::int32_t size = 0;
    // When both tools are set and found, the larger one counts. It is then rounded to thousands
    // just as in copper_path_drill_sum, so that both sources of cu_drill_sum share one unit.
    for (int tool : {padstack->drill_tool, padstack->drill_tool_alt})
        if (NcTool* t = tool > 0 ? nc_tool_find(table->tools, tool) : nullptr)
            size = nc_tool_size(t) > size ? nc_tool_size(t) : size;
    return size >= 1 ? (size + 500) / 1000 : 0;
}

long long copper_drill_sum(AppState* app) { return cu_drill_sum(app, false); }

long long panelcopper_drill_sum(AppState* app) { return cu_drill_sum(app, true); }

int copper_compute(AppState* app, const CopperRequest* req)
{
    assert(app && req);
    // The bit count setup must come before any tile is counted; every path after this point
    // releases it again at the end.
    if (rst_bitcount_init() != 0)
        return kCuResultNoMemory;
    CopperRun run{app, req, nullptr, {}, {}};
    sel_box_empty(&run.extents);
    sel_all_extents(app, &run.extents);
    int r = rst_bitmap_new_square(&run.raster, req->resolution, req->side);
    if (r == 0) {
        run.progress.frames = long(cu_tile_count(run.extents, rst_tile_side(run.raster)));
        // With no tile to scan, the result is 0 and no report is begun.
        if (run.progress.frames != 0) {
            const bool composite_view = app->settings && app->settings->composite_view;
            rpt_copper_begin(composite_view ? 1 : 0, req->drill, cu_metric(app) ? "Sq MM" : "Sq In");
            r = composite_view ? cu_composite(&run, comp_get_or_create(comp_list(app), app->settings->composite_id))
                               : cu_layers(&run);
        }
    }
    rst_free_bitmap(&run.raster);
    rst_bitcount_free();
    return r;
}

double copper_last_total() { return g_cu_last_total; }

void copper_set_last_total(double total) { g_cu_last_total = total; }

// Each pointer may be null when the caller does not need that value. Before the first computation
// in show mode the values are all zero.
void copper_last_request(std::int32_t* resolution, std::int32_t* side, std::int32_t* drill, std::int32_t* thickness)
{
    if (resolution)
        *resolution = g_cu_last.resolution;
    if (side)
        *side = g_cu_last.side;
    if (drill)
        *drill = g_cu_last.drill;
    if (thickness)
        *thickness = g_cu_last.thickness;
}

int panelcopper_compute(AppState* app, const CopperRequest* req)
{
    assert(app && req);
    if (rst_bitcount_init() != 0)
        return kCuResultNoMemory;
    // The design and the panel are measured separately, because each is scanned over its own box.
    // Both are taken before the raster is made.
    const Box one_up = cu_extents_in(app, kEditorCam);
    const Box panel_box = cu_extents_in(app, kEditorPanel);
    RasterBitmap* raster = nullptr;
    int r = rst_bitmap_new_square(&raster, req->resolution, req->side);
    // Only the panel's box decides whether there is anything to do. A one-up box without tiles
    // still goes through, and its counts are then zero.
    if (r == 0 && cu_tile_count(panel_box, rst_tile_side(raster)) != 0) {
        rpt_panelcopper_begin(req->drill, cu_metric(app) ? "Sq MM" : "Sq In");
        r = cu_panel_layers(app, req, raster, one_up, panel_box);
    }
    rst_free_bitmap(&raster);
    rst_bitcount_free();
    return r;
}
