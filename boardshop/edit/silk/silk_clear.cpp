// Clear silkscreen: the silkscreen layer copied as line strings onto a new
// graphic layer "silk.gbr", whose lines are cut back from the mask layer's
// flashes by a clearance; stubs not longer than a minimum are dropped. Works
// on the work layer's line Items, the mask layer's flashes (bucketed by x in
// 1-mil columns) and polygon-engine outlines of the flashes grown by the
// line's half width and the clearance. Not undoable.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr std::int32_t kSilkColumn = 12700;  // bucket width: 1 mil
constexpr int kSilkColumnMargin = 50;        // further columns searched on each side
constexpr int kSilkGraphicType = 4;

// A flash of the mask layer in its column, columns sorted by ascending y.
struct SilkFlash {
    std::int32_t x, y;
    int dcode;  // aperture-table index
};

// A straight piece of a clipped segment that survives; a two-point line at the end.
struct SilkPiece {
    std::int32_t x1, y1, x2, y2;
    int dcode;
};

// One run's working state.
struct SilkRun {
    AppState* app = nullptr;
    ApertureTable* table = nullptr;
    LayerRec* work = nullptr;
    std::int32_t min_x = 0;
    std::int32_t largest = 0;  // largest X or Y nominal size of the table
    std::int32_t clearance = 0;
    std::int32_t stub = 0;
    std::vector<std::vector<SilkFlash>> columns;
    std::vector<SilkPiece> pieces;
    DrawAttr line_attr{};  // flags and width of the application's drawing attributes
};

// The first layer named "Layer_..." without data, or a new one, as the
// graphic layer "silk.gbr", switched on.
LayerRec* silk_work_layer(AppState* app)
{
    LayerRec* l = lyr_find_free_or_new(app, app->current_list, 2, nullptr);
    if (!l)
        return nullptr;
    str_copy_n(l->name, "silk.gbr", sizeof l->name);
    lyr_put_type(l, kSilkGraphicType);
    l->status = 0;
    return l;
}

// The columns over the box of both layers' extents, filled from the mask
// layer's flashes whose D-code passes the filter; false when a layer is
// missing or has no extents.
bool silk_build_buckets(SilkRun& run, LayerRec* silk, LayerRec* mask, const char* filter)
{
    Box a{}, b{};
    if (!silk || !mask || !sel_layer_extents(run.app, silk, &a) || !sel_layer_extents(run.app, mask, &b))
        return false;
    run.min_x = std::min(a.minx, b.minx);
    const std::int32_t max_x = std::max(a.maxx, b.maxx);
    DbPoint sizes{0, 0};
    apt_table_max_sizes(run.table, &sizes);
    run.largest = std::max(sizes.x, sizes.y);
    const std::int64_t count =
        (std::int64_t(max_x) - run.min_x) / kSilkColumn + run.largest / kSilkColumn + 1;
    if (count <= 0 || count > 100000000)
        return false;
    run.columns.assign(std::size_t(count), {});

    const int capacity = std::max(apt_table_capacity(run.table), 1);
    std::vector<std::uint8_t> pass(std::size_t(capacity), 1);
    if (filter && *filter)
        edit_range_list_parse(pass.data(), capacity, filter, 1);

    FlashWalk* cursor = nullptr;
    WalkFlash f{};
    for (int r = walk_flash_first(run.app, mask, &cursor, &f); r == kWalkDelivered;
         r = walk_flash_next(run.app, cursor, &f)) {
        if (f.aperture < 0 || f.aperture >= capacity || !pass[std::size_t(f.aperture)])
            continue;
        const std::int64_t c = (std::int64_t(f.x) - run.min_x) / kSilkColumn;
        if (c < 0 || c >= count)
            continue;
        std::vector<SilkFlash>& column = run.columns[std::size_t(c)];
        // in front of the first entry whose y is not smaller
        auto at = std::lower_bound(column.begin(), column.end(), f.y,
                                   [](const SilkFlash& e, std::int32_t y) { return e.y < y; });
        column.insert(at, SilkFlash{f.x, f.y, f.aperture});
    }
    return true;
}

// The cheap test: the flash lies on an end of the segment, or its round
// outline (grown by the line's half width and the clearance) or its
// rectangle meets the segment.
bool silk_flash_touches(const SilkRun& run, const SilkFlash& f, DbPoint p, DbPoint q, int line_dcode)
{
    if ((f.x == p.x && f.y == p.y) || (f.x == q.x && f.y == q.y))
        return true;
    const std::int64_t line_x = apt_table_entry_size_x(run.table, line_dcode);
    const std::int64_t line_y = apt_table_entry_size_y(run.table, line_dcode);
    const std::int64_t flash_x = apt_table_entry_size_x(run.table, f.dcode);
    const std::int64_t flash_y = apt_table_entry_size_y(run.table, f.dcode);
    if (apt_table_entry_type(run.table, f.dcode) == kAptRound) {
        const double reach = double(flash_x + line_x) / 2.0 + run.clearance;
        return geo_point_segment_distance_f(f.x, f.y, p.x, p.y, q.x, q.y, 1, nullptr, nullptr) <= reach;
    }
    const std::int64_t hx = (flash_x + line_x) / 2 + run.clearance;
    const std::int64_t hy = (flash_y + line_y) / 2 + run.clearance;
    const auto clamp32 = [](std::int64_t v) {
        return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    const Box box{clamp32(f.x - hx), clamp32(f.y + hy), clamp32(f.x + hx), clamp32(f.y - hy)};
    return geo_segment_meets_box(p.x, p.y, q.x, q.y, &box) != 0;
}

// the flashes of the columns and y window around the segment that touch it
std::vector<SilkFlash> silk_hits(const SilkRun& run, DbPoint p, DbPoint q, int line_dcode)
{
    if (p.x > q.x)
        std::swap(p, q);
    const std::int64_t m = run.largest;
    const std::int64_t y_low = std::int64_t(std::min(p.y, q.y)) - m;
    const std::int64_t y_high = std::int64_t(std::max(p.y, q.y)) + m;
    const std::int64_t last = std::int64_t(run.columns.size()) - 1;
    const std::int64_t from =
        std::clamp<std::int64_t>((std::int64_t(p.x) - run.min_x - m) / kSilkColumn - kSilkColumnMargin, 0, last);
    const std::int64_t to =
        std::clamp<std::int64_t>((std::int64_t(q.x) - run.min_x + m) / kSilkColumn + kSilkColumnMargin, 0, last);
    std::vector<SilkFlash> hits;
    for (std::int64_t c = from; c <= to; ++c) {
        const std::vector<SilkFlash>& column = run.columns[std::size_t(c)];
        auto it = std::lower_bound(column.begin(), column.end(), y_low,
                                   [](const SilkFlash& e, std::int64_t y) { return e.y < y; });
        for (; it != column.end() && it->y <= y_high; ++it)
            if (silk_flash_touches(run, *it, p, q, line_dcode))
                hits.push_back(*it);
    }
    return hits;
}

double silk_distance_sq(DbPoint a, DbPoint b)
{
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
    return dx * dx + dy * dy;
}

// the crossings of the piece with the grown outline
std::vector<DbPoint> silk_crossings(PEGeom* outline, const SilkPiece& piece)
{
    std::vector<DbPoint> out;
    PEGeom* line = pe_new_line();
    if (!line)
        return out;
    pe_add_vtx(line, piece.x1, piece.y1);
    pe_add_vtx(line, piece.x2, piece.y2);
    if (PEGeom* hits = pe_get_intersect_pt(line, outline)) {
        for (PEGeom* g = pe_first_geom(hits); g; g = pe_next_geom(g)) {
            DbPoint c{};
            pe_get_vtx_loc(g, &c);
            out.push_back(c);
        }
        pe_delete_geom(hits);
    }
    pe_delete_geom(line);
    return out;
}

// One piece against one grown outline: what is left of it (none, itself,
// one or two parts).
void silk_cut_piece(PEGeom* outline, const SilkPiece& piece, std::vector<SilkPiece>& out)
{
    const DbPoint a{piece.x1, piece.y1}, b{piece.x2, piece.y2};
    const bool a_in = pe_pt_in_polys(outline, a.x, a.y) != 0;
    const bool b_in = pe_pt_in_polys(outline, b.x, b.y) != 0;
    if (a_in && b_in)
        return;
    const std::vector<DbPoint> crossings = silk_crossings(outline, piece);
    if (crossings.empty()) {
        // no crossing: the piece lies wholly on one side of the outline
        if (!a_in && !b_in)
            out.push_back(piece);
        return;
    }
    DbPoint near_a = crossings.front(), near_b = crossings.front();
    for (const DbPoint& c : crossings) {
        if (silk_distance_sq(c, a) < silk_distance_sq(near_a, a))
            near_a = c;
        if (silk_distance_sq(c, b) < silk_distance_sq(near_b, b))
            near_b = c;
    }
    const bool ends_meet = near_a.x == a.x && near_a.y == a.y && near_b.x == b.x && near_b.y == b.y;
    if (ends_meet)
        return;
    if (a_in) {
        out.push_back(SilkPiece{near_b.x, near_b.y, b.x, b.y, piece.dcode});
    } else if (b_in) {
        out.push_back(SilkPiece{a.x, a.y, near_a.x, near_a.y, piece.dcode});
    } else {
        out.push_back(SilkPiece{a.x, a.y, near_a.x, near_a.y, piece.dcode});
        out.push_back(SilkPiece{near_b.x, near_b.y, b.x, b.y, piece.dcode});
    }
}

// The segment p-q of a line of the D-code: false when no flash touches it;
// else its surviving pieces join the run's list.
bool silk_clip_segment(SilkRun& run, DbPoint p, DbPoint q, int line_dcode)
{
    if (p.x > q.x)
        std::swap(p, q);
    const std::vector<SilkFlash> hits = silk_hits(run, p, q, line_dcode);
    if (hits.empty())
        return false;
    const std::int32_t grow = std::max(apt_table_entry_size_x(run.table, line_dcode) / 2,
                                       apt_table_entry_size_y(run.table, line_dcode) / 2) +
                              run.clearance;
    std::vector<SilkPiece> pieces{SilkPiece{p.x, p.y, q.x, q.y, line_dcode}};
    for (const SilkFlash& f : hits) {
        if (pieces.empty())
            break;
        PEGeom* shape = pe_aperture_at(run.app, run.table, f.x, f.y, f.dcode);
        PEGeom* grown = shape ? pe_over_under_poly(shape, grow, 1, 0) : nullptr;
        pe_delete_geom(shape);
        if (!grown)
            continue;
        std::vector<SilkPiece> left;
        for (const SilkPiece& piece : pieces)
            silk_cut_piece(grown, piece, left);
        pe_delete_geom(grown);
        pieces.clear();
        for (const SilkPiece& piece : left)
            if (geo_distance(piece.x1, piece.y1, piece.x2, piece.y2) > run.stub)
                pieces.push_back(piece);
    }
    run.pieces.insert(run.pieces.end(), pieces.begin(), pieces.end());
    return true;
}

void silk_add_line(SilkRun& run, const std::vector<DbPoint>& points, std::size_t from, std::size_t to, int dcode)
{
    if (to < from + 2)
        return;
    ListHead* vertices = vtx_list_new();
    for (std::size_t i = from; i < to; ++i)
        vtx_append(vertices, points[i].x, points[i].y, 0);
    DrawAttr attr = run.line_attr;
    attr.layer = run.work;
    attr.dcode = dcode;
    if (!itm_add_line(run.app, dsn_item_list(run.app), vertices, &attr, nullptr, 1))
        vtx_list_free(vertices, 1);
}

// One line Item of the work layer: its segments clipped from the first; the
// parts between clipped segments become lines of their own and the Item is
// replaced when anything was clipped.
void silk_clip_line(SilkRun& run, Item* item)
{
    std::vector<DbPoint> points;
    for (VertexNode* v = vtx_first(itm_vertices(item)); v; v = vtx_next(v))
        points.push_back(vtx_location(v));
    const int dcode = itm_aperture(item);
    bool clipped = false;
    std::size_t start = 0, i = 0;  // the rest of the list begins at start; the walk is at i
    while (i + 1 < points.size()) {
        if (!silk_clip_segment(run, points[i], points[i + 1], dcode)) {
            ++i;
            continue;
        }
        clipped = true;
        if (points.size() - start == 2) {
            start = points.size();
            break;
        }
        if (i + 1 - start >= 2)
            silk_add_line(run, points, start, i + 1, dcode);
        start = i + 1;
        i = start;
        if (points.size() - start < 2)
            break;
    }
    if (!clipped)
        return;
    if (points.size() > start + 1)
        silk_add_line(run, points, start, points.size(), dcode);
    itm_delete(run.app, dsn_item_list(run.app), item, 1);
}

}  // namespace

int silk_clear(AppState* app, int silk_layer, int mask_layer, std::int32_t clearance, std::int32_t stub,
               const char* filter)
{
    app_polygon_engine_start();
    ui_cursor_wait();
    ui_flash(app, "Clear Silk Screen...");
    app_mark_modified(app);

    SilkRun run;
    run.app = app;
    run.table = app->apertures;
    run.clearance = clearance;
    run.stub = stub;
    run.line_attr = *app->attr;
    LayerRec* silk = lyr_find_existing(app->current_list, silk_layer);
    LayerRec* mask = lyr_find_existing(app->current_list, mask_layer);
    run.work = silk ? silk_work_layer(app) : nullptr;

    undo_suspend_and_clear(app);
    bool ready = false;
    if (run.work && lyr_copy_stroked(app, silk_layer, lyr_number(run.work)))
        ready = silk_build_buckets(run, silk, mask, filter);
    ui_flash_close(app);

    if (ready) {
        std::vector<Item*> lines;
        for (LayerIndexNode* n = itm_index_first(run.work->item_index); n; n = itm_index_next(n))
            if (Item* it = itm_index_item(n); it && itm_kind(it) == kItemLine)
                lines.push_back(it);
        bool cancelled = false;
        const char* title = "Clearing Silkscreen";
        ui_progress(title, 0);
        const std::size_t step = lines.size() / 100 + 1;
        int percent = 0;
        for (std::size_t k = 0; k < lines.size() && !cancelled; ++k) {
            silk_clip_line(run, lines[k]);
            if ((k + 1) % step == 0)
                cancelled = !ui_progress(title, ++percent);
        }
        ui_progress(title, -1);
        run.columns.clear();

        if (!cancelled) {
            const char* cleanup = "Cleaning Up Silkscreen";
            ui_progress(cleanup, 0);
            const std::size_t each = run.pieces.size() / 100 + 1;
            percent = 0;
            std::vector<DbPoint> two(2);
            for (std::size_t k = 0; k < run.pieces.size(); ++k) {
                const SilkPiece& piece = run.pieces[k];
                two[0] = DbPoint{piece.x1, piece.y1};
                two[1] = DbPoint{piece.x2, piece.y2};
                silk_add_line(run, two, 0, 2, piece.dcode);
                if ((k + 1) % each == 0 && !ui_progress(cleanup, ++percent))
                    break;
            }
            ui_progress(cleanup, -1);
        }
        run.pieces.clear();
        ui_redraw_view(app);
    }

    undo_pop_recording();
    app->command->done = 1;
    ui_flash_close(app);
    ui_cursor_arrow();
    return ready ? 1 : 0;
}

int silk_check_command(AppState* app)
{
    if (!app->command->macro_running)
        silk_check_dialog(app);
    app->command->done = 1;
    return 1;
}

int sold_check_command(AppState* app)
{
    if (!app->command->macro_running)
        mask_check_dialog(app);
    app->command->done = 1;
    return 1;
}
