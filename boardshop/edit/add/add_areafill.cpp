// Area fill: the copper of other nets on the active layer is painted into a
// coarse two-bit raster of the view, the raster is flooded from the clicked
// point, and the edge of the flooded region is followed to collect the
// objects that stop the flood. Their exact outline around the point is then
// built and poured like a selected border.
#include <cmath>
#include <cstdint>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"

namespace {

// Two bits hold one cell's state. Painting turns empty cells to border, the flood turns empty
// cells to flooded, and collecting an object repaints its cells as consumed, so the edge walk can
// tell copper it has already taken from copper still to be taken.
constexpr std::uint8_t kAfEmpty = 0, kAfBorder = 1, kAfFlooded = 2, kAfConsumed = 3;
// the raster never takes more than this many cells (4 MB); a wider view or
// a finer cell fails the search as an open border
constexpr double kAfMaxCells = 16.0 * 1024 * 1024;
// the repetitions of one pick at a place, at most
constexpr int kAfMaxCandidates = 4096;
// An arc is painted as straight chords of this many degrees, so a full circle takes about 36 of
// them.
constexpr double kAfChordDegrees = 10.0;
constexpr double kAfPi = 3.14159265358979323846;

// Column and row steps of the eight neighbours. Rows grow with y, so rising indices turn clockwise
// from the left: 0 left, 2 up, 4 right, 6 down. Odd indices are the diagonals, and adding 4 modulo
// 8 gives the opposite direction. The edge walks depend on this order.
const int kAfStepC[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
const int kAfStepR[8] = {0, 1, 1, 1, 0, -1, -1, -1};

// Columns run from 0 to cols and rows from 0 to rows, both ends included, so the raster holds
// (cols + 1) * (rows + 1) cells, four to a byte. Cell c is centred on minx + c * cell.
struct AfRaster {
    int cols = 0, rows = 0, stride = 0;
    std::vector<std::uint8_t> bytes;
    double minx = 0, miny = 0, cell = 1;

    bool inside(int c, int r) const { return c >= 0 && r >= 0 && c <= cols && r <= rows; }
    int get(int c, int r) const
    {
        // A cell outside reads as empty and a write to it is dropped, so painters and walks may
        // step over the edge without tests of their own.
        if (!inside(c, r))
            return kAfEmpty;
        // The leftmost cell of a byte sits in its top bits: column 5 is in byte 1 of its row,
        // shifted by 6 - 2 * 1 = 4.
        return (bytes[std::size_t(r) * stride + c / 4] >> (6 - 2 * (c % 4))) & 3;
    }
    void set(int c, int r, int v)
    {
        if (!inside(c, r))
            return;
        std::uint8_t& b = bytes[std::size_t(r) * stride + c / 4];
        const int shift = 6 - 2 * (c % 4);
        b = std::uint8_t((b & ~(3 << shift)) | (v << shift));
    }
    // Rounds to the nearest cell centre, the inverse of the conversion in af_collect.
    int col_of(double x) const { return int(std::lround((x - minx) / cell)); }
    int row_of(double y) const { return int(std::lround((y - miny) / cell)); }
};

// The state of one area fill, shared by painting, collecting and pouring. It owns the filter and
// the border list with the references in it; af_release frees both.
struct AfSearch {
    AppState* app;
    LayerRec* layer;
    NetRec* net;  // the pour's net, whose copper is no border
    SelectionFilter* filter;
    ListHead* border;
    AfRaster raster;
    std::int32_t largest;  // largest aperture size
    double extra;          // the extra half width e, database units
    Box view;              // {min x, max y, max x, min y}
};

// ---- painting ----

void af_paint_circle(AfRaster& r, int cc, int cr, int radius, int v)
{
    // A radius that rounds to nothing still marks one cell, so a small pad does not vanish from
    // the raster.
    if (radius <= 0) {
        r.set(cc, cr, v);
        return;
    }
    // Midpoint circle: one eighth is computed and mirrored into the other seven. The ring alone is
    // painted, not the disc. Its cells may touch just by their corners, as (2,1) and (1,2) do for
    // radius 2, which is enough to stop a flood that moves in four directions.
    int x = radius, y = 0, err = 1 - radius;
    while (x >= y) {
        r.set(cc + x, cr + y, v), r.set(cc + y, cr + x, v), r.set(cc - y, cr + x, v), r.set(cc - x, cr + y, v);
        r.set(cc - x, cr - y, v), r.set(cc - y, cr - x, v), r.set(cc + y, cr - x, v), r.set(cc + x, cr - y, v);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

// a segment between two cells with half width w cells: the two cells w away
// across the minor axis at each step, round ends from w = 2; the centre line
// too, so that a click on a track starts on a border cell
void af_paint_segment(AfRaster& r, int c0, int r0, int c1, int r1, int w, int v)
{
    const int dc = std::abs(c1 - c0), dr = std::abs(r1 - r0);
    const int sc = c1 >= c0 ? 1 : -1, sr = r1 >= r0 ? 1 : -1;
    const bool along_c = dc >= dr;
    const int major = along_c ? dc : dr, minor = along_c ? dr : dc;
    // Bresenham stepping: the major axis advances at each step, the minor one when err falls below
    // zero. From (0,0) to (4,2) err starts at 2 and the cells are (0,0), (1,0), (2,1), (3,1),
    // (4,2).
    int c = c0, row = r0, err = major / 2;
    // Both ends are included, so a segment of no length still paints its cell.
    for (int i = 0; i <= major; ++i) {
        r.set(c, row, v);
        if (w > 0 && along_c)
            r.set(c, row + w, v), r.set(c, row - w, v);
        else if (w > 0)
            r.set(c + w, row, v), r.set(c - w, row, v);
        if (along_c)
            c += sc;
        else
            row += sr;
        err -= minor;
        if (err < 0) {
            err += major;
            if (along_c)
                row += sr;
            else
                c += sc;
        }
    }
    if (w >= 2) {
        af_paint_circle(r, c0, r0, w, v);
        af_paint_circle(r, c1, r1, w, v);
    }
}

// A length of less than half a cell becomes 0, which the painters take as a single cell or a bare
// centre line.
int af_cells(const AfRaster& r, double length) { return int(std::lround(length / r.cell)); }

// Paints the outline of a flash, grown by the extra half width on each side: a ring for round and
// type 6 apertures, a rectangle for the others. An aperture index that is not in the table paints
// nothing.
void af_paint_flash(AfSearch& s, std::int32_t x, std::int32_t y, int aperture, int v)
{
    ApertureTable* table = s.app->apertures;
    if (!apt_table_valid_index(table, aperture))
        return;
    const double sx = apt_table_entry_size_x(table, aperture), sy = apt_table_entry_size_y(table, aperture);
    Aperture* shape = apt_of_index_or_width(s.app, aperture, 0);
    AfRaster& r = s.raster;
    const int cc = r.col_of(x), cr = r.row_of(y);
    const bool custom = apt_table_entry_type(table, aperture) == 6;
    if (custom || (shape && apt_is_round_like(shape))) {
        // A type 6 aperture gets the ring of its larger dimension, so a shape of 300 by 500 is
        // treated as a circle of diameter 500.
        const double size = custom ? std::max(sx, sy) : sx;
        af_paint_circle(r, cc, cr, af_cells(r, (size + 2 * s.extra) / 2), v);
        return;
    }
    const int hx = af_cells(r, (sx + 2 * s.extra) / 2), hy = af_cells(r, (sy + 2 * s.extra) / 2);
    af_paint_segment(r, cc - hx, cr - hy, cc + hx, cr - hy, 0, v);
    af_paint_segment(r, cc + hx, cr - hy, cc + hx, cr + hy, 0, v);
    af_paint_segment(r, cc + hx, cr + hy, cc - hx, cr + hy, 0, v);
    af_paint_segment(r, cc - hx, cr + hy, cc - hx, cr - hy, 0, v);
}

// the half width in cells of a stroke of the aperture (or of the width)
int af_half_width(AfSearch& s, int aperture, std::int32_t width)
{
    ApertureTable* table = s.app->apertures;
    // A valid aperture decides the stroke width; the item's own width counts when the index is not
    // in the table.
    const double size = apt_table_valid_index(table, aperture) ? apt_table_entry_size_x(table, aperture) : width;
    return af_cells(s.raster, (size + 2 * s.extra) / 2);
}

void af_paint_polyline(AfSearch& s, ListHead* vertices, int w, int v)
{
    VertexNode* a = vtx_first(vertices);
    if (!a)
        return;
    AfRaster& r = s.raster;
    // A single vertex has no segment for the loop below, so it is painted as one of zero length.
    if (!vtx_next(a))
        af_paint_segment(r, r.col_of(a->x), r.row_of(a->y), r.col_of(a->x), r.row_of(a->y), w, v);
    for (VertexNode* b = vtx_next(a); b; a = b, b = vtx_next(b))
        af_paint_segment(r, r.col_of(a->x), r.row_of(a->y), r.col_of(b->x), r.row_of(b->y), w, v);
}

// an arc in chords of 10 degrees from its start angle to its end angle (the
// end a full turn later when not greater); equal ends make a full circle
void af_paint_arc(AfSearch& s, DbPoint centre, double radius, double start, double end, int w, int v)
{
    // The angles come from atan2, so an arc across the negative x axis has its end below its
    // start: 3.0 to -3.0 becomes 3.0 to about 3.28. Circles pass 0 for both and get the full turn
    // here.
    if (end <= start)
        end += 2 * kAfPi;
    AfRaster& r = s.raster;
    const double step = kAfChordDegrees * kAfPi / 180.0;
    double a = start;
    int pc = r.col_of(centre.x + radius * std::cos(a)), pr = r.row_of(centre.y + radius * std::sin(a));
    while (a < end) {
        // The last chord is cut to land exactly on the end angle, which also ends the loop.
        a = std::min(a + step, end);
        const int c = r.col_of(centre.x + radius * std::cos(a)), row = r.row_of(centre.y + radius * std::sin(a));
        af_paint_segment(r, pc, pr, c, row, w, v);
        pc = c, pr = row;
    }
}

// the drawn item's geometry painted (lines, circles and arcs; other kinds
// do not stop the flood)
void af_paint_item(AfSearch& s, Item* item, int v)
{
    DrawAttr attr{};
    itm_get_attr(item, &attr);
    const int w = af_half_width(s, attr.dcode, itm_width(item));
    switch (itm_kind(item)) {
    case kItemLine:
        af_paint_polyline(s, itm_vertices(item), w, v);
        break;
    case kItemCircle: {
        DbPoint centre{};
        std::int32_t radius = 0;
        itm_circle_get(item, &centre, &radius);
        af_paint_arc(s, centre, radius, 0.0, 0.0, w, v);
        break;
    }
    case kItemArc: {
        DbPoint centre{}, a{}, b{};
        std::int32_t radius = 0;
        itm_arc_get(item, &centre, &radius, &a, &b);
        af_paint_arc(s, centre, radius, std::atan2(double(a.y) - centre.y, double(a.x) - centre.x),
                     std::atan2(double(b.y) - centre.y, double(b.x) - centre.x), w, v);
        break;
    }
    default:
        break;
    }
}

bool af_boxes_meet(const Box& a, const Box& b)
{
    // Boxes that merely touch count as meeting.
    return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

// Paints as border whatever can stop the flood on the layer: first the flashes, then the lines,
// circles and arcs. The raster must already have its size, and s.extra its value, because the
// painters use both.
void af_paint_layer(AfSearch& s)
{
    FlashWalk* flashes = nullptr;
    WalkFlash f{};
    for (int st = walk_flash_first(s.app, s.layer, &flashes, &f); st == kWalkDelivered;
         st = walk_flash_next(s.app, flashes, &f)) {
        // Testing the centre is enough: the view was grown by half the largest aperture, so a pad
        // centred outside the visible part but reaching into it is still painted.
        if (f.x < s.view.minx || f.x > s.view.maxx || f.y < s.view.miny || f.y > s.view.maxy)
            continue;
        NetRec* net = walk_flash_net(flashes);
        // Copper of the pour's own net is left out so that the flood passes over it. With no net
        // given, copper of every net is a border.
        if (s.net && net == s.net)
            continue;
        af_paint_flash(s, f.x, f.y, f.aperture, kAfBorder);
    }
    ItemWalk* items = nullptr;
    WalkDesc d{};
    ListHead* scratch = lst_new_counted();
    for (int st = walk_items_first(s.app, s.layer, &items, &d); st == kWalkDelivered;
         st = walk_items_next(s.app, items, &d)) {
        const int kind = walk_desc_kind(&d);
        if (kind != kItemLine && kind != kItemCircle && kind != kItemArc)
            continue;
        auto* owner = static_cast<NetRec*>(walk_items_node_owner(items));
        if (s.net && owner == s.net)
            continue;
        Box b{0, 0, 0, 0};
        walk_desc_extents(&b, s.app, &d);
        if (!af_boxes_meet(b, s.view))
            continue;
        Item* item = walk_items_current(items);
        Component* component = walk_items_component(items);
        if (!component) {
            af_paint_item(s, item, kAfBorder);
            continue;
        }
        // A component's item is painted from a copy transformed through the component. The copy
        // lives on the scratch list and is deleted before the next item.
        if (Item* placed = itm_copy_transform(s.app, item, component, scratch, nullptr, 0, 0, 0)) {
            af_paint_item(s, placed, kAfBorder);
            itm_list_delete_all(s.app, scratch, 0);
        }
    }
    lst_free_head(scratch);
}

// ---- collecting ----

// the object repainted as consumed: pins, pads and vias by their flash on
// the layer, drawn items (a component's through the component) by geometry
void af_repaint(AfSearch& s, ItemRef* ref)
{
    int dcode = -1;
    DbPoint at{};
    // A result of 0 means the object has a flash on the layer. The same painters with the same
    // widths as in af_paint_layer are used, so that the cells marked as border are the ones that
    // turn consumed; a different geometry would leave border cells behind for the walk to meet
    // again.
    if (edit_sel_flash_on_layer(s.app, ref, s.layer, &dcode, &at) == 0) {
        af_paint_flash(s, at.x, at.y, dcode, kAfConsumed);
        return;
    }
    Item* item = ref_item(ref);
    if (!item)
        return;
    Component* component = ref_component(ref);
    if (!component) {
        af_paint_item(s, item, kAfConsumed);
        return;
    }
    ListHead* scratch = lst_new_counted();
    if (Item* placed = itm_copy_transform(s.app, item, component, scratch, nullptr, 0, 0, 0))
        af_paint_item(s, placed, kAfConsumed);
    itm_list_delete_all(s.app, scratch, 0);
    lst_free_head(scratch);
}

bool af_same_ref(const ItemRef* a, const ItemRef* b)
{
    // Compares what the references name, not their addresses, so a copy equals its source.
    return a->kind == b->kind && a->w1 == b->w1 && a->w2 == b->w2 && a->w3 == b->w3 && a->w4 == b->w4;
}

// Finds the objects that may have painted border cell (c, r), adds each new one to the border list
// and repaints it as consumed.
void af_collect(AfSearch& s, int c, int r)
{
    const AfRaster& g = s.raster;
    const auto x = std::int32_t(std::lround(g.minx + c * g.cell));
    const auto y = std::int32_t(std::lround(g.miny + r * g.cell));
    // A painted edge lies up to half the object's size plus the extra width away from its middle,
    // so the pick reaches that far, with two cells more for rounding.
    const auto radius = std::int32_t(s.largest / 2 + s.extra + 2 * g.cell);
    edit_filter_range_reset(s.filter);
    s.filter->cursor_kind = 0;
    ItemRef* first = pick_item_near(s.app, x, y, radius, s.filter);
    if (!first)
        return;
    // The list may take over the candidate, so `first` is kept apart for the comparison that ends
    // the loop.
    ItemRef* candidate = ref_copy(first);
    for (int n = 0; candidate && n < kAfMaxCandidates; ++n) {
        // Picking again at the same place goes on to further candidates; meeting the first one
        // again means they have come round. The first pass is exempt because its candidate is the
        // copy of `first` itself.
        if (n > 0 && af_same_ref(candidate, first)) {
            ref_release(candidate);
            break;
        }
        // An object already listed is not added or repainted a second time. A new one now belongs
        // to the border list.
        if (!edit_sel_ref_in_list(s.border, candidate)) {
            af_repaint(s, candidate);
            ref_list_append(s.border, candidate);
        } else {
            ref_release(candidate);
        }
        candidate = pick_item_near(s.app, x, y, radius, s.filter);
    }
    if (candidate && !edit_sel_ref_in_list(s.border, candidate))
        ref_release(candidate);
    ref_release(first);
}

// ---- the edge walks ----

int af_free_bits(const AfRaster& g, int c, int r)
{
    // Consumed cells count as open like empty ones, so the walk treats copper already taken as no
    // obstacle.
    auto open = [&](int dir) {
        const int v = g.get(c + kAfStepC[dir], r + kAfStepR[dir]);
        return v == kAfEmpty || v == kAfConsumed;
    };
    // One bit for each straight neighbour that is open: 1 left, 2 up, 4 right, 8 down. Flooded and
    // border neighbours leave their bit clear.
    return (open(0) ? 1 : 0) | (open(2) ? 2 : 0) | (open(4) ? 4 : 0) | (open(6) ? 8 : 0);
}

// Where two or three adjoining sides are open, gives the last of them in the direction of the
// search, so that the search starts just past the opening. Code 7 (left, up, right open) gives 4
// clockwise, and the first neighbour tried is 5; mirrored it gives 0, and the first tried is 7.
// Codes without such a run keep the current direction.
int af_start_direction(int code, int current, bool mirrored)
{
    if (!mirrored) {
        switch (code) {
        case 3: case 11: return 2;
        case 6: case 7: return 4;
        case 9: case 13: return 0;
        case 12: case 14: return 6;
        default: return current;
        }
    }
    switch (code) {
    case 3: case 7: return 0;
    case 6: case 14: return 2;
    case 9: case 11: return 6;
    case 12: case 13: return 4;
    default: return current;
    }
}

// One walk round the flooded region from `start` back to it, clockwise
// (mirrored: counter-clockwise). Bounded: it also ends after a step that
// changed nothing (the next would be the same) and after as many steps as
// the raster has cells.
void af_walk(AfSearch& s, int& pc, int& pr, bool mirrored)
{
    AfRaster& g = s.raster;
    const int sc = pc, sr = pr;
    // Adding 7 modulo 8 is a step of -1, so one loop serves both senses.
    const int turn = mirrored ? 7 : 1;  // the search's turn; the next D turns the other way
    int d = 0;
    // The bound is needed because a step that collects does not move. It is computed in double,
    // where large rasters cannot overflow: 9 columns and 9 rows give 2 * 10 * 10 + 8 = 208 steps.
    const double limit = 2.0 * (double(g.cols) + 1) * (double(g.rows) + 1) + 8;
    for (double steps = 0; steps < limit; ++steps) {
        const int code = af_free_bits(g, pc, pr);
        int used = d;
        bool moved = false, collected = false;
        // All four straight neighbours are open, so just a diagonal can lead on. If the diagonal
        // in the current direction is open too, the opposite one is tried: 1 with 5, 3 with 7.
        // When neither is flooded or border, the walk ends.
        if (code == 15) {
            int v = g.get(pc + kAfStepC[d], pr + kAfStepR[d]);
            if ((v == kAfEmpty || v == kAfConsumed) && (d & 1)) {
                used = d == 1 ? 5 : d == 5 ? 1 : d == 3 ? 7 : 3;
                v = g.get(pc + kAfStepC[used], pr + kAfStepR[used]);
            }
            if (v == kAfFlooded) {
                pc += kAfStepC[used], pr += kAfStepR[used];
                moved = true;
            } else if (v == kAfBorder) {
                af_collect(s, pc + kAfStepC[used], pr + kAfStepR[used]);
                collected = true;
            }
        } else {
            const int begin = af_start_direction(code, d, mirrored);
            // Tries the neighbours in turn and acts on the first that is border or flooded.
            // Started from 2 clockwise, the order is 3, 4, 5, 6, 7, 0, 1, 2.
            for (int k = 1; k <= 8; ++k) {
                const int t = (begin + k * turn) % 8;
                const int nc = pc + kAfStepC[t], nr = pr + kAfStepR[t];
                const int v = g.get(nc, nr);
                if (v == kAfBorder) {
                    // The walk stays on its cell after collecting. The repaint changes the
                    // neighbour to consumed, so the next step computes new free bits and searches
                    // past it.
                    af_collect(s, nc, nr);
                    collected = true;
                    used = t;
                    break;
                }
                if (v == kAfFlooded) {
                    pc = nc, pr = nr;
                    moved = true;
                    used = t;
                    break;
                }
                // The search has come round to the direction the walk arrived with; going on would
                // repeat what was tried before.
                if (t == d)
                    break;
            }
        }
        if (!moved && !collected)
            return;
        // the next direction: turned against the search from the one used
        // until a consumed neighbour is met
        d = used;
        // Turns back towards the copper just passed, so that the next search begins beside it.
        // From 2 the order is 2, 1, 0, 7 and so on clockwise, and 2, 3, 4 when mirrored. With no
        // consumed neighbour, d stays the direction used.
        for (int k = 0; k < 8; ++k) {
            const int t = (used + 8 - k * turn % 8) % 8;
            if (g.get(pc + kAfStepC[t], pr + kAfStepR[t]) == kAfConsumed) {
                d = t;
                break;
            }
        }
        // Tested after a move, not after a collection, or a border object collected at the start
        // cell would end the walk before it began.
        if (moved && pc == sc && pr == sr)
            return;
    }
}

void af_follow_edge(AfSearch& s, int row)
{
    AfRaster& g = s.raster;
    int start = -1;
    // The leftmost flooded cell of the clicked row lies on the region's edge. The flood was
    // closed, so the cell to its left is a border cell.
    for (int c = 0; c <= g.cols; ++c)
        if (g.get(c, row) == kAfFlooded) {
            start = c;
            break;
        }
    if (start < 0)
        return;
    // Collected before the walks, so that they start with the object on their left already
    // consumed.
    af_collect(s, start - 1, row);
    int pc = start, pr = row;
    af_walk(s, pc, pr, false);
    // The second walk goes the other way from where the first ended and adds objects the first did
    // not meet.
    af_walk(s, pc, pr, true);
}

// ---- finding the border ----

// four-connected, each cell marked when it is pushed so that the stack
// never holds more than the raster's cells; reaching the raster's edge
// means the region is open
bool af_flood(AfRaster& g, int c0, int r0)
{
    std::vector<std::pair<int, int>> stack;
    auto push = [&](int c, int r) {
        // Column 0, row 0 and the last column and row are never flooded. Reaching them means the
        // region is open, and so does a click on them or outside the raster.
        if (c < 1 || r < 1 || c >= g.cols || r >= g.rows)
            return false;
        // A cell that is not empty is passed over without failing, so border and flooded cells
        // both stop the spread here.
        if (g.get(c, r) == kAfEmpty) {
            g.set(c, r, kAfFlooded);
            stack.emplace_back(c, r);
        }
        return true;
    };
    if (!push(c0, r0))
        return false;
    while (!stack.empty()) {
        const auto [c, r] = stack.back();
        stack.pop_back();
        // Diagonal neighbours are left out on purpose: painted outlines may be joined by corners
        // alone, and a diagonal step would leak through them.
        const int nc[4] = {c + 1, c, c - 1, c}, nr[4] = {r, r + 1, r, r - 1};
        for (int i = 0; i < 4; ++i)
            if (g.get(nc[i], nr[i]) == kAfEmpty && !push(nc[i], nr[i]))
                return false;
    }
    return true;
}

// the cell size: 4 view pixels, limited by the area-fill resolution
double af_cell_size(AppState* app, const PolyFillState* settings, std::int32_t d)
{
    const EditorView& v = app->session->views[app->current_editor];
    const double upp_x = double(v.width) / (v.area_w ? v.area_w : 640);
    const double upp_y = double(v.height) / (v.area_h ? v.area_h : 480);
    // The finer axis decides: a view 640000 units wide on 640 pixels has 1000 units to the pixel
    // and gives a cell of 4000.
    double cell = 4 * std::min(upp_x, upp_y);
    const std::int32_t res = settings->area_fill_resolution;
    // A resolution above 12700 caps the cell directly. From 0 to 12700 the cap is half the
    // clearance, or 127000 without one: with a clearance of 6000 the cell of 4000 shrinks to 3000.
    // A negative resolution leaves the pixel size alone.
    if (res > 12700) {
        cell = std::min(cell, double(res));
    } else if (res >= 0) {
        const double limit = d > 0 ? d / 2 : 127000;
        // Integer halving turns a clearance of 1 into 0, which must not become the cell size.
        if (limit > 0)
            cell = std::min(cell, limit);
    }
    return cell;
}

// Sets up the raster, paints it, floods it and follows the edge. Returns 0 with the objects in
// s.border, or 1 when the click is on copper, the region is open, the raster cannot be made or
// nothing was collected.
int af_find_border(AfSearch& s, const PolyFillState* settings, std::int32_t x, std::int32_t y, std::int32_t d)
{
    AppState* app = s.app;
    s.largest = apt_table_largest_dimension(app->apertures);
    const EditorView& v = app->session->views[app->current_editor];
    const std::int32_t grow = s.largest / 2;
    // Grown on each side by half the largest aperture, so that pads centred just outside the view
    // can still be painted.
    s.view = Box{v.cx - v.width / 2 - grow, v.cy + v.height / 2 + grow, v.cx + v.width / 2 + grow,
                 v.cy - v.height / 2 - grow};
    if (v.width <= 0 || v.height <= 0)
        return 1;
    AfRaster& g = s.raster;
    g.cell = af_cell_size(app, settings, d);
    if (!(g.cell > 0))
        return 1;
    const double cols = std::floor((double(s.view.maxx) - s.view.minx) / g.cell);
    const double rows = std::floor((double(s.view.maxy) - s.view.miny) / g.cell);
    // Checked in double before the conversion to int, so an enormous view fails here and cannot
    // overflow. 1000 columns and 800 rows count as 1004 * 801 cells.
    if ((cols + 4) / 4 * 4 * (rows + 1) > kAfMaxCells)
        return 1;
    // Rounds cols + 1 cells up to whole bytes: 1000 gives 1004 / 4 = 251 bytes for 1001 cells.
    g.cols = int(cols), g.rows = int(rows), g.stride = (g.cols + 4) / 4;
    g.minx = s.view.minx, g.miny = s.view.miny;
    g.bytes.assign(std::size_t(g.stride) * (g.rows + 1), 0);
    // The clearance less about half a cell, so that rounding to cells does not close a gap that is
    // just wide enough. A clearance of 6000 with a cell of 3000 gives 4501; without a clearance
    // the result is held at 0. It needs the final cell size and must precede painting.
    s.extra = std::max(0.0, d - (g.cell / 2 - 1));
    af_paint_layer(s);
    const int c0 = g.col_of(x), r0 = g.row_of(y);
    if (g.get(c0, r0) == kAfBorder || !af_flood(g, c0, r0))
        return 1;
    af_follow_edge(s, r0);
    return s.border->first ? 0 : 1;
}

// ---- building the outline and pouring ----

bool af_reference_point(AfSearch& s, ItemRef* ref, DbPoint* at)
{
    int dcode = -1;
    if (edit_sel_flash_on_layer(s.app, ref, s.layer, &dcode, at) == 0)
        return true;
    Item* item = ref_item(ref);
    if (!item)
        return false;
    switch (itm_kind(item)) {
    case kItemCircle: {
        std::int32_t r = 0;
        itm_circle_get(item, at, &r);
        // A point on the circle itself. Its centre would test as inside the outline even when the
        // circle encloses the whole region.
        at->x += r;
        return true;
    }
    case kItemArc: {
        DbPoint c{}, end{};
        std::int32_t r = 0;
        itm_arc_get(item, &c, &r, at, &end);
        return true;
    }
    default:
        if (VertexNode* first = vtx_first(itm_vertices(item))) {
            *at = vtx_location(first);
            return true;
        }
        return false;
    }
}

int af_build_and_pour(AfSearch& s, const PolyFillState* settings, std::int32_t x, std::int32_t y, std::int32_t d,
                      ListHead* result)
{
    AppState* app = s.app;
    const std::int32_t fill_width = fill_dcode_max_dimension(app, settings->current.word[kFwDcode]);
    ListHead* outlines = nullptr;
    ListHead* chosen = nullptr;
    // The second call runs only when the first succeeded. Both count as failure here, so objects
    // that form no outline around the point end in result 2.
    const int none = poly_border_from_objects(app, s.border, &outlines, fill_width / 2 + d) != 0 ||
                     poly_innermost_at_point(x, y, outlines, &chosen) != 0;
    // `chosen` is still used below, so it must not depend on the list deleted here.
    if (outlines)
        itm_list_delete_and_free(app, outlines, 0);
    if (none)
        return 2;
    // border objects inside the outline are no obstacles of the pour
    for (auto* ref = static_cast<ItemRef*>(s.border->first); ref;) {
        // Read before the removal, which takes the reference out of the list.
        auto* next = ref->next;
        DbPoint at{};
        if (af_reference_point(s, ref, &at) && poly_point_inside(at.x, at.y, chosen))
            edit_sel_remove(s.border, ref);
        ref = next;
    }
    int index = 0;
    ListHead* items = itm_list_of_editor(app, &index);
    // A copy, so that setting the layer does not change the current attributes.
    DrawAttr attr = *app->attr;
    attr.layer = s.layer;
    // A temporary polygon in the editor's own list, there for the pour to work on. It is deleted
    // below whether the pour succeeds or not.
    Item* polygon = poly_add_from_vertices(app, items, chosen, &attr, 1, 0);
    if (!polygon)
        return 2;
    poly_pour_set_clearance(fill_width / 2 + settings->current.word[kFwClearance]);
    const int done = poly_pour(app, polygon, s.layer, result, s.border);
    itm_delete(app, items, polygon, 0);
    if (!done) {
        // What a failed pour left behind is removed, so the caller gets an empty list with result
        // 2.
        itm_list_delete_all(app, result, 0);
        return 2;
    }
    return 0;
}

void af_release(AfSearch& s)
{
    ref_release_list(s.border);
    lst_free_head(s.border);
    edit_filter_free(s.app, s.filter);
}

}  // namespace

// Runs the whole area fill at a point. Returns 0 when copper was added, 1 when no closed border
// was found and 2 when the arguments, the filter, the outline or the pour failed.
int areafill_pour(AppState* app, const char* net_name, const PolyFillState* settings, std::int32_t x,
                  std::int32_t y)
{
    if (!app || !settings || !app->attr || !app->attr->layer)
        return 2;
    // The temporary items made below must not reach the undo journal. Each push has its pop on
    // every path from here, so an early return added later has to pop as well.
    undo_push_recording(0);
    AfSearch s{};
    s.app = app;
    s.layer = app->attr->layer;
    s.net = net_name && *net_name ? net_find_or_create(app, net_name) : nullptr;
    s.border = lst_new_counted();
    s.filter = edit_filter_new(app);
    if (s.filter) {
        // Switching a layer off makes the next one the first, so the loop runs until none is left.
        // After both loops the active layer alone is switched on.
        for (LayerRec* l = edit_filter_first_draw_layer(s.filter); l; l = edit_filter_first_draw_layer(s.filter))
            edit_filter_set_layer(app, s.filter, l, 0);
        for (LayerRec* l = edit_filter_first_flash_layer(s.filter); l; l = edit_filter_first_flash_layer(s.filter))
            edit_filter_set_layer(app, s.filter, l, 0);
        edit_filter_set_layer(app, s.filter, s.layer, 1);
        for (const int kind : {5, 7, 15, 16})
            s.filter->kinds[kind] = 0;
    }
    // Filling up to the border means no clearance in the search or the outline.
    const std::int32_t d = settings->fill_to_border ? 0 : settings->current.word[kFwClearance];
    ui_cursor_wait();
    int result = !s.filter ? 2 : af_find_border(s, settings, x, y, d);
    s.raster.bytes = {};
    ListHead* poured = lst_new_counted();
    if (result == 0) {
        ui_cursor_wait();
        result = af_build_and_pour(s, settings, x, y, d, poured);
    }
    if (result == 0) {
        FillSettings fill = settings->current;
        // Islands go before the filling, so no fill is made for pieces that are dropped.
        if (settings->delete_islands)
            poly_delete_islands(app, poured, 0);
        poly_fill_list_head(app, poured, &fill);
        // Recording is back on just for handing the finished items to their net, so one undo step
        // covers the result and none of the work that led to it. It is switched off again to keep
        // the pops balanced.
        undo_pop_recording();
        undo_begin_step(app);
        NetRec* net = net_name && *net_name ? net_find_or_create(app, net_name) : nullptr;
        itm_list_move_to_owner(app, poured, net);
        undo_push_recording(0);
        // A negative fill layer stands for the active layer.
        const int target = settings->current.word[kFwLayer];
        if (LayerRec* on = target < 0 ? s.layer : lyr_find(app->current_list, target))
            on->status = 0;
        app_mark_modified(app);
    }
    // Runs for every outcome. After a success the items must have left this list for their owner,
    // or they would be deleted here.
    itm_list_delete_all(app, poured, 0);
    lst_free_head(poured);
    af_release(s);
    undo_pop_recording();
    ui_cursor_arrow();
    if (result == 0) {
        ui_status_message(app, msg_text(2, 1));
        view_repaint_box_full(app);
    }
    return result;
}
