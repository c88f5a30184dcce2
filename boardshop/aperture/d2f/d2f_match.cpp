// The draw-to-flash pattern matcher: the reference pattern and its turned
// copies, the grid of cells over the search box, the seed and position
// tests that compare candidate groups with the pattern pixel by pixel, and
// the replacement of every matched group by one flash.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/d2f/d2f.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "model/walk_records.h"
#include "plat/plat.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr std::int32_t kD2fMilPixel = 12700;  // the pixel of tolerance 0: one mil
constexpr int kD2fMaxCells = 50;              // cells along the search box's longer side
constexpr int kD2fBlock = 3;                  // a solid block this size is a real difference
// Results of d2f_size_class. d2f_test_at treats the first two differently: a group that is too big
// may still be trimmed, one that is too small is given up.
constexpr int kD2fTooSmall = 1, kD2fTooBig = 2, kD2fFits = 4;

// the objects the last conversion deleted (compared by address only)
std::vector<const void*> g_d2f_deleted;

// A quarter of the tolerance makes one pixel, so a solid block of 3 x 3 pixels spans three
// quarters of it: 25400 gives 6350 units a pixel and 19050 a block side. The result is at least 1.
std::int32_t d2f_pixel(std::int32_t tolerance)
{
    return tolerance == 0 ? kD2fMilPixel : std::max<std::int32_t>(1, tolerance / 4);
}

// Boxes include both edges, hence the 1: edges at 0 and 99 are 100 wide. Code that rebuilds an
// edge from a width has to take it off again.
std::int32_t d2f_w(const Box& b)
{
    return b.maxx - b.minx + 1;
}

std::int32_t d2f_h(const Box& b)
{
    return b.maxy - b.miny + 1;
}

// The first box replaces whatever is in the target, so the target need not be prepared.
void d2f_union(Box* into, const Box& b, bool first)
{
    if (first) {
        *into = b;
        return;
    }
    into->minx = std::min(into->minx, b.minx);
    into->miny = std::min(into->miny, b.miny);
    into->maxx = std::max(into->maxx, b.maxx);
    into->maxy = std::max(into->maxy, b.maxy);
}

// Shared edges count as inside.
bool d2f_inside(const Box& a, const Box& outer)
{
    return a.minx >= outer.minx && a.maxx <= outer.maxx && a.miny >= outer.miny && a.maxy <= outer.maxy;
}

bool d2f_centred(const D2fPattern& p)
{
    // the same margin on both sides, within the unit an odd difference leaves
    return std::abs(p.full_w - p.big_w - 2 * p.off_x) <= 1 && std::abs(p.full_h - p.big_h - 2 * p.off_y) <= 1;
}

bool d2fm_playing(AppState* state)
{
    return state->command && state->command->macro_running;
}

}  // namespace

// While a macro plays the timed box is used in place of the plain one.
void d2f_report(AppState* state, const char* text)
{
    if (d2fm_playing(state))
        ui_message_box_timed_excl(state, text, kD2fCaption, 30);
    else
        ui_message_box_style(state, text, kD2fCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

void d2f_report_no_aperture(AppState* state)
{
    // with a free entry left the aperture could not be made for want of memory
    if (apt_table_first_free(state->apertures) >= 0)
        ui_message_box_style(state, kD2fNoMemory, kD2fCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    else
        d2f_report(state, kD2fTableFull);
}

namespace {

// The state of one scan: the patterns, the work raster, the grid and what
// matched so far.
struct D2fScan {
    AppState* state;
    D2fPattern* patterns;
    // Also bounds the turn stored in a match, since a pattern's index is its number of quarter
    // turns.
    int pattern_count;
    std::int32_t tolerance;
    // Set when the aperture came from a D-code; it allows a failed group to be trimmed and tested
    // again.
    int by_dcode;
    // Set by the group conversion. It selects the automatic job's filter and refuses a lone flash
    // as a match.
    int own_list;
    // One raster serves every comparison and is overwritten each time, so nothing may be kept in
    // it between calls.
    RasterBitmap* work;
    // Newest match first, which is also the order in which the apertures are gathered later.
    D2fMatch* matches;
    int count;
};

// the members' union against the pattern's full size
int d2f_size_class(const Box& u, const D2fPattern& p, std::int32_t tol)
{
    const std::int32_t dw = d2f_w(u) - p.full_w, dh = d2f_h(u) - p.full_h;
    // Too big is tested first, so a group too wide but too low counts as too big. With a full
    // width of 100000 and a tolerance of 25400, widths from 74600 to 125400 fit.
    if (dw > tol || dh > tol)
        return kD2fTooBig;
    if (-dw > tol || -dh > tol)
        return kD2fTooSmall;
    return kD2fFits;
}

// 1 match, 0 mismatch, -1 no memory
int d2f_compare(D2fScan* s, const std::vector<ItemRef*>& members, const Box& u, const D2fPattern& p)
{
    rst_work_clear(s->work);
    // The sum is taken in 64 bits, as two large coordinates could overflow 32. The group is
    // centred like the reference was, so the same shape falls on the same pixels wherever it lies.
    rst_work_centre(s->work, std::int32_t((std::int64_t(u.minx) + u.maxx) / 2),
                    std::int32_t((std::int64_t(u.miny) + u.maxy) / 2));
    for (ItemRef* r : members)
        if (!rst_work_draw_ref(s->state, s->work, r))
            return -1;
    // After the XOR just the differing pixels remain. Thin slivers from rounding at the edges are
    // tolerated, while a solid 3 x 3 block means a real difference.
    rst_work_xor(s->work, p.bitmap);
    return rst_work_has_block(s->work, kD2fBlock, kD2fBlock) ? 0 : 1;
}

// Drops the members whose own pixels stick out of the pattern by a solid
// block; the work raster stands on the candidate frame's centre.
int d2f_trim_members(D2fScan* s, std::vector<ItemRef*>* members, const Box& frame, const D2fPattern& p)
{
    std::vector<ItemRef*> kept;
    for (ItemRef* r : *members) {
        // Drawing the member over a copy of the pattern and then removing the pattern by XOR
        // leaves the pixels that this member alone adds outside it. Parts of the pattern it does
        // not cover do not count against it.
        rst_work_copy(s->work, p.bitmap);
        rst_work_centre(s->work, std::int32_t((std::int64_t(frame.minx) + frame.maxx) / 2),
                        std::int32_t((std::int64_t(frame.miny) + frame.maxy) / 2));
        if (!rst_work_draw_ref(s->state, s->work, r))
            return -1;
        rst_work_xor(s->work, p.bitmap);
        if (!rst_work_has_block(s->work, kD2fBlock, kD2fBlock))
            kept.push_back(r);
    }
    // Replaced only after every member was tested; when memory runs out the list is left as it
    // was.
    members->swap(kept);
    return 1;
}

// Position test: 1 match (members and their union given back), 0 none, -1 no memory.
int d2f_test_at(D2fScan* s, const D2fCell& cell, const D2fPattern& p, const Box& frame,
                std::vector<ItemRef*>* members, Box* u)
{
    members->clear();
    // The values run left, top, right, bottom. An object must lie wholly within the frame widened
    // by the tolerance on each side.
    Box grown{frame.minx - s->tolerance, frame.maxy + s->tolerance, frame.maxx + s->tolerance,
              frame.miny - s->tolerance};
    int items = 0;
    // Draws come first, then flashes; the number of draws decides below whether a lone flash is
    // being looked at.
    for (int pass = 0; pass < 2; ++pass)
        for (D2fCellNode* n = pass == 0 ? cell.items : cell.pads; n; n = n->next) {
            Box b{};
            if (ref_is_highlighted(n->ref) || !d2f_ref_box(s->state, n->ref, &b) || !d2f_inside(b, grown))
                continue;
            // The union starts afresh with the first member, so this has to run before the member
            // is added.
            d2f_union(u, b, members->empty());
            members->push_back(n->ref);
            items += pass == 0;
        }
    // In the group conversion a single flash is already what the result would be, so it is not
    // replaced by another.
    if (members->empty() || (s->own_list && items == 0 && members->size() == 1))
        return 0;
    int cls = d2f_size_class(*u, p, s->tolerance);
    // The pixel comparison is the costly step and is made just when the size fits.
    int same = cls == kD2fFits ? d2f_compare(s, *members, *u, p) : 0;
    if (same < 0)
        return -1;
    if (same)
        return 1;
    // Trimming can only make a group smaller, so one that is already too small has no chance.
    if (!s->by_dcode || cls == kD2fTooSmall)
        return 0;
    // traces running into a pad: keep the members that lie within the pattern
    if (d2f_trim_members(s, members, frame, p) < 0)
        return -1;
    if (members->empty())
        return 0;
    Box b{};
    bool first = true;
    // The union is rebuilt from the members that are left, since the old one still includes those
    // dropped. Size and pixels are then tested once more.
    for (ItemRef* r : *members) {
        d2f_ref_box(s->state, r, &b);
        d2f_union(u, b, first);
        first = false;
    }
    if (d2f_size_class(*u, p, s->tolerance) != kD2fFits)
        return 0;
    return d2f_compare(s, *members, *u, p);
}

// Seed test over every pattern: 1 matched, 0 not, -1 no memory.
int d2f_try_seed(D2fScan* s, const D2fCell& cell, const Box& window, ItemRef* seed, LayerRec* layer)
{
    Box sb{};
    if (!d2f_ref_box(s->state, seed, &sb))
        return 0;
    std::vector<ItemRef*> members;
    for (int k = 0; k < s->pattern_count; ++k) {
        const D2fPattern& p = s->patterns[k];
        // A cheap test that rejects most seeds before any raster is touched.
        if (std::abs(d2f_w(sb) - p.big_w) > s->tolerance || std::abs(d2f_h(sb) - p.big_h) > s->tolerance)
            continue;
        Box frame{};
        // A seed with its left edge at 1000, an offset of 35 and a full width of 60 gives a frame
        // from 965 to 1024.
        frame.minx = sb.minx - p.off_x;
        frame.miny = sb.miny - p.off_y;
        frame.maxx = frame.minx + p.full_w - 1;
        frame.maxy = frame.miny + p.full_h - 1;
        // The cell lists what reaches into its window, so a frame beyond the window could miss
        // members here. It is left to a neighbouring cell that holds the seed as well.
        if (!d2f_inside(frame, window))
            continue;
        Box u{};
        const int r = d2f_test_at(s, cell, p, frame, &members, &u);
        if (r < 0)
            return -1;
        if (!r)
            continue;
        // The match is allocated before the selection is touched, so a failure here leaves no
        // members selected without a match.
        auto* m = static_cast<D2fMatch*>(mem_alloc(sizeof(D2fMatch)));
        if (!m)
            return -1;
        // The selection gets copies because the picked references are released at the end of the
        // layer. Selected members are what the conversion later deletes, and their highlight keeps
        // them from being matched again.
        for (ItemRef* ref : members)
            if (ItemRef* copy = ref_copy(ref))
                edit_sel_add(s->state, copy);
        *m = D2fMatch{layer, std::int32_t((std::int64_t(u.minx) + u.maxx) / 2),
                      std::int32_t((std::int64_t(u.miny) + u.maxy) / 2), k, s->matches};
        // The stored centre is that of the members found, not of the frame computed from the seed,
        // so the flash sits on the actual copper.
        s->matches = m;
        ++s->count;
        char text[80];
        std::snprintf(text, sizeof text, "Converting hilighted Pad: found matching pad #%d.", s->count);
        d2f_progress_text(text);
        return 1;
    }
    return 0;
}

// Frees the nodes but not the references in them, which belong to the layer's pick list. The cells
// end up empty and can be filled for the next layer.
void d2f_cells_empty(D2fCell* cells, int n)
{
    for (int i = 0; i < n; ++i) {
        for (D2fCellNode** list : {&cells[i].items, &cells[i].pads})
            while (D2fCellNode* node = *list) {
                *list = node->next;
                mem_free(node, sizeof(D2fCellNode));
            }
        cells[i] = D2fCell{};
    }
}

// The grid over the search box: c x c cells from the top left, the last row
// and column reaching the box's edges.
struct D2fGrid {
    Box box;
    // Side of a square cell, at least 1, so that it can be divided by.
    std::int32_t cell;
    int rows, cols;
    // Half the pattern's longer side plus half the tolerance. It widens both the objects' boxes on
    // filling and the cells' windows on scanning, and the two must agree.
    std::int32_t margin;
};

Box d2f_cell_square(const D2fGrid& g, int row, int col)
{
    // Columns run from the left, rows from the top down. For a box from 0 to 1049 with cells of
    // 500 there are two columns, 0 to 499 and 500 to 1049, the last taking the remainder.
    Box b{};
    b.minx = std::int32_t(std::int64_t(g.box.minx) + std::int64_t(col) * g.cell);
    b.maxx = col == g.cols - 1 ? g.box.maxx : std::int32_t(std::int64_t(b.minx) + g.cell - 1);
    b.maxy = std::int32_t(std::int64_t(g.box.maxy) - std::int64_t(row) * g.cell);
    b.miny = row == g.rows - 1 ? g.box.miny : std::int32_t(std::int64_t(b.maxy) - g.cell + 1);
    return b;
}

// the picked objects of the layer entered into every cell their box, widened
// by the margin, reaches; 0 when memory ran out
int d2f_cells_fill(D2fScan* s, const D2fGrid& g, D2fCell* cells, ListHead* picks, std::int32_t m, LayerRec* layer)
{
    // An object longer than the pattern by more than half the tolerance is left out: with a side
    // of 100 and a tolerance of 20 the limit is 110.
    const std::int64_t limit = s->tolerance / 2 + std::int64_t(m);
    for (ItemRef* r = static_cast<ItemRef*>(picks->first); r; r = r->next) {
        Box b{};
        if (!d2f_ref_box(s->state, r, &b) || d2f_w(b) > limit || d2f_h(b) > limit)
            continue;
        const bool is_item = ref_item(r) != nullptr;
        PadNode* pad = is_item ? nullptr : ref_pad(r);
        // Checked again for each object, so that a match is made of objects on this layer alone.
        if ((is_item && ref_item(r)->layer != layer) || (pad && pad->layer != layer))
            continue;
        // Distances from the box's left and top edges, in 64 bits as the widened edges may pass
        // the 32-bit range. With cells of 500 and a margin of 60, an object from 480 to 520 spans
        // 420 to 580 and enters columns 0 and 1.
        const std::int64_t left = std::int64_t(b.minx) - g.margin - g.box.minx;
        const std::int64_t right = std::int64_t(b.maxx) + g.margin - g.box.minx;
        const std::int64_t top = std::int64_t(g.box.maxy) - (std::int64_t(b.maxy) + g.margin);
        const std::int64_t bottom = std::int64_t(g.box.maxy) - (std::int64_t(b.miny) - g.margin);
        // Clamping puts what sticks out of the box into the edge cells, where the window test in
        // d2f_try_seed decides.
        const int c0 = int(std::clamp<std::int64_t>(left / g.cell, 0, g.cols - 1));
        const int c1 = int(std::clamp<std::int64_t>(right / g.cell, 0, g.cols - 1));
        const int r0 = int(std::clamp<std::int64_t>(top / g.cell, 0, g.rows - 1));
        const int r1 = int(std::clamp<std::int64_t>(bottom / g.cell, 0, g.rows - 1));
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col) {
                auto* node = static_cast<D2fCellNode*>(mem_alloc(sizeof(D2fCellNode)));
                // Nodes made so far stay in the cells; the caller empties them on this path too.
                if (!node)
                    return 0;
                D2fCell& c = cells[row * g.cols + col];
                D2fCellNode** list = is_item ? &c.items : &c.pads;
                *node = D2fCellNode{r, *list};
                *list = node;
                ++(is_item ? c.item_count : c.pad_count);
            }
    }
    return 1;
}

// Saves picking on layers that have nothing to offer. Flashes count just when they take part in
// the search.
bool d2f_layer_has_data(LayerRec* layer, int exclude_flashes)
{
    LayerIndexNode* first = layer->item_index ? itm_index_first(layer->item_index) : nullptr;
    // the first node of an index is a sentinel
    const bool items = first && (first->item || first->next);
    const bool pads = !exclude_flashes && layer->pad_refs && layer->pad_refs->first;
    return items || pads;
}

// The scan; the number of matches, negated after an abort (with the aborted
// flag), or -1 with no_memory set.
struct D2fScanResult {
    int count;
    bool aborted;
    bool no_memory;
};

D2fScanResult d2f_scan_layers(D2fScan* s, const Box& search, int exclude_flashes)
{
    D2fScanResult res{0, false, false};
    AppState* state = s->state;
    // The turned patterns merely swap the sides, so the longer side of the first one serves for
    // all.
    const std::int32_t m = std::max(s->patterns[0].full_w, s->patterns[0].full_h);
    D2fGrid g{};
    g.box = search;
    const std::int64_t side = std::max<std::int64_t>(d2f_w(search), d2f_h(search));
    // Cells are twice the pattern's size until that would give too many. With a side of 20000000
    // and a pattern of 60000, cells of 120000 would make 166, so the cell grows to 400000 and
    // makes 50.
    std::int64_t c = 2 * std::int64_t(m);
    if (side / c > kD2fMaxCells)
        c = side / kD2fMaxCells;
    g.cell = std::int32_t(std::max<std::int64_t>(c, 1));
    g.rows = d2f_h(search) > g.cell ? int(d2f_h(search) / g.cell) : 1;
    g.cols = d2f_w(search) > g.cell ? int(d2f_w(search) / g.cell) : 1;
    g.margin = m / 2 + s->tolerance / 2;
    const int n = g.rows * g.cols;
    auto* cells = static_cast<D2fCell*>(mem_alloc(std::uint32_t(sizeof(D2fCell) * std::size_t(n))));
    if (!cells) {
        ui_message_box_style(state, kD2fNoMemory, kD2fCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        res.no_memory = true;
        return res;
    }
    for (int i = 0; i < n; ++i)
        cells[i] = D2fCell{};
    // Undo recording is off while the scan builds its selection. The loop leaves by break and not
    // by return, so that the pop below is reached.
    undo_push_recording(0);
    for (LayerRec* layer = lyr_first_on(state->current_list); layer && !res.aborted && !res.no_memory;
         layer = lyr_next_on(layer)) {
        if (!d2f_layer_has_data(layer, exclude_flashes))
            continue;
        // Matches from earlier layers are redrawn in the normal mode before the next layer is
        // searched.
        if (state->selection && state->selection->first) {
            DrawModeHandle* h = nullptr;
            draw_mode_open(state, 0, &h);
            for (ItemRef* r = static_cast<ItemRef*>(state->selection->first); r; r = r->next)
                draw_mode_ref(state, r, h);
            draw_mode_close(state, h);
        }
        d2f_progress_layer(layer->number + 1);
        d2f_progress_numbers(layer->number, layer->number);
        d2f_cells_empty(cells, n);
        ListHead picks{};
        // the automatic mode narrows by its own D-code filter
        SelectionFilter* filter = d2f_filter_new(state, layer, !exclude_flashes,
                                                 s->own_list ? d2f_auto_job()->filter : d2f_manual_filter());
        if (!filter) {
            res.no_memory = true;
            break;
        }
        pick_add_area(state, search.minx, search.maxy, search.maxx, search.miny, 0, filter, &picks);
        edit_filter_free(state, filter);
        // picking marks what it takes; the scan's own marks are its matches
        ref_list_unhighlight(&picks);
        // Has to follow the unhighlighting above, or an object both picked and selected would lose
        // its mark and could be taken a second time.
        if (state->selection)
            ref_list_highlight(state->selection);
        if (!d2f_cells_fill(s, g, cells, &picks, m, layer))
            res.no_memory = true;
        for (int row = 0; row < g.rows && !res.aborted && !res.no_memory; ++row)
            for (int col = 0; col < g.cols && !res.aborted && !res.no_memory; ++col) {
                // Asked once per cell, so an abort takes effect after the current cell and keeps
                // the matches found so far.
                if (d2f_abort_check(state)) {
                    res.aborted = true;
                    break;
                }
                Box window = d2f_cell_square(g, row, col);
                // The window grows only towards neighbouring cells, not past the search box, so a
                // pad that crosses the box's edge is not converted.
                if (col > 0)
                    window.minx -= g.margin;
                if (col < g.cols - 1)
                    window.maxx += g.margin;
                if (row > 0)
                    window.maxy += g.margin;
                if (row < g.rows - 1)
                    window.miny -= g.margin;
                const D2fCell& cell = cells[row * g.cols + col];
                for (int pass = 0; pass < 2 && !res.no_memory; ++pass)
                    for (D2fCellNode* node = pass == 0 ? cell.items : cell.pads; node; node = node->next) {
                        // Tested at each step, because a match on an earlier seed may have taken
                        // this object in the meantime.
                        if (ref_is_highlighted(node->ref))
                            continue;
                        if (d2f_try_seed(s, cell, window, node->ref, layer) < 0) {
                            res.no_memory = true;
                            break;
                        }
                    }
            }
        // The nodes point at the picked references, so they are dropped before the references are
        // released.
        d2f_cells_empty(cells, n);
        ref_release_list(&picks);
    }
    undo_pop_recording();
    mem_free(cells, std::uint32_t(sizeof(D2fCell) * std::size_t(n)));
    if (res.no_memory)
        ui_message_box_style(state, kD2fNoMemory, kD2fCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    res.count = res.aborted ? -s->count : s->count;
    return res;
}

void d2f_matches_free(D2fMatch* m)
{
    while (m) {
        D2fMatch* next = m->next;
        mem_free(m, sizeof(D2fMatch));
        m = next;
    }
}

// The aperture of one match, found or added; -1 when the table is full.
int d2f_match_aperture(AppState* state, const D2fConversion* conv, int turn)
{
    // With two different apertures the quarter and three-quarter turns take the turned one, while
    // 0 and 180 degrees share the other.
    if (conv->index != conv->turned_index)
        return turn == 1 || turn == 3 ? conv->turned_index : conv->index;
    if (turn == 0 || conv->index < 0)
        return conv->index;
    // One aperture for both directions may still look different when turned, so a match turned
    // twice asks for it rotated by 180 degrees.
    return apt_table_find_or_add_rotated(state->apertures, conv->index, 90 * turn);
}

// Every match flashed at its centre with the aperture resolved beforehand.
void d2f_add_flashes(AppState* state, D2fMatch* matches, const std::vector<int>& apertures)
{
    ListHead* pads = pad_list_of_editor(state, nullptr);
    std::size_t k = 0;
    // The counter advances in the loop header, so a pad that could not be made is skipped without
    // shifting the apertures of those after it.
    for (D2fMatch* m = matches; m; m = m->next, ++k) {
        PadNode* pad = pad_create(state, pads, m->x, m->y, m->layer, apertures[k], nullptr, 1);
        if (!pad)
            continue;
        // The reference exists just to draw the new pad and is released at once; the pad stays.
        if (ItemRef* r = ref_make_pad(pad)) {
            DrawModeHandle* h = nullptr;
            draw_mode_open(state, 0, &h);
            draw_mode_ref(state, r, h);
            draw_mode_close(state, h);
            ref_release(r);
        }
    }
}

}  // namespace

int d2f_was_deleted(ItemRef* ref)
{
    // The stored addresses may belong to freed objects, so they are compared and not followed. The
    // list is refilled by each conversion that gets as far as deleting.
    const void* object = ref_item(ref) ? static_cast<const void*>(ref_item(ref)) : ref_pad(ref);
    return object && std::find(g_d2f_deleted.begin(), g_d2f_deleted.end(), object) != g_d2f_deleted.end() ? 1 : 0;
}

int d2f_ref_box(AppState* state, ItemRef* ref, Box* out)
{
    return ref_extents(state, ref, out) ? 1 : 0;
}

// All kinds are switched off first, then those wanted are switched on, and the same is done for
// layers, so that one layer is left. The caller frees the filter; null means it could not be made.
SelectionFilter* d2f_filter_new(AppState* state, LayerRec* layer, int flashes, const char* dcodes)
{
    SelectionFilter* filter = edit_filter_new(state);
    if (!filter)
        return nullptr;
    edit_filter_set_all_kinds(state, filter, 0);
    edit_filter_set_kind(state, filter, 11, 1);
    edit_filter_set_kind(state, filter, 35, 1);
    if (flashes) {
        edit_filter_set_kind(state, filter, 12, 1);
        edit_filter_set_kind(state, filter, 32, 1);
    }
    edit_filter_reset_layers(state, filter, 0);
    edit_filter_set_layer(state, filter, layer, 1);
    edit_filter_parse_dcodes(state, filter, dcodes ? dcodes : "");
    return filter;
}

// Returns 0 when made, 1 when no reference has a box and 2 when memory ran out. The pattern is
// reset without freeing a bitmap it may hold, so it must be empty or released beforehand.
int d2f_reference_from_refs(AppState* state, ListHead* refs, D2fPattern* out, std::int32_t tolerance)
{
    *out = D2fPattern{};
    Box full{}, big{};
    double big_area = -1;
    bool any = false;
    for (ItemRef* r = refs ? static_cast<ItemRef*>(refs->first) : nullptr; r; r = r->next) {
        Box b{};
        if (!d2f_ref_box(state, r, &b))
            continue;
        d2f_union(&full, b, !any);
        any = true;
        // Calculated as double because the product of two widths can exceed 32 bits.
        const double area = double(d2f_w(b)) * double(d2f_h(b));
        // The strict comparison keeps the first of several equally large members as the seed
        // shape.
        if (area > big_area) {
            big_area = area;
            big = b;
        }
    }
    if (!any)
        return 1;
    out->full_w = d2f_w(full);
    out->full_h = d2f_h(full);
    out->big_w = d2f_w(big);
    out->big_h = d2f_h(big);
    // The offset of the largest member from the lower left of the whole is what lets d2f_try_seed
    // get from a seed to the frame.
    out->off_x = big.minx - full.minx;
    out->off_y = big.miny - full.miny;
    // The raster is square on the longer side so that turned copies have the same dimensions and
    // can be compared with the same work raster.
    const std::int32_t side = std::max(out->full_w, out->full_h);
    out->bitmap = rst_work_new(d2f_pixel(tolerance), side, side);
    if (!out->bitmap)
        return 2;
    rst_work_centre(out->bitmap, std::int32_t((std::int64_t(full.minx) + full.maxx) / 2),
                    std::int32_t((std::int64_t(full.miny) + full.maxy) / 2));
    for (ItemRef* r = static_cast<ItemRef*>(refs->first); r; r = r->next)
        if (!rst_work_draw_ref(state, out->bitmap, r)) {
            // Freed here, so a failed call leaves no bitmap for the caller to release.
            rst_work_free(&out->bitmap);
            return 2;
        }
    return 0;
}

void d2f_pattern_free(D2fPattern* pattern)
{
    if (pattern)
        rst_work_free(&pattern->bitmap);
}

// Returns the number of patterns made, 1, 2 or 4, or -1 when memory ran out. Entry k is the
// reference turned by k quarter turns.
int d2f_patterns_make(const D2fPattern* ref, int turned, D2fPattern out[4])
{
    // Shares the reference's bitmap instead of copying it, which is why d2f_patterns_free starts
    // at entry 1.
    out[0] = *ref;
    if (!turned)
        return 1;
    // With equal sides and the largest member in the middle a turn is taken to change nothing, so
    // one pattern is enough.
    if (ref->full_w == ref->full_h && ref->big_w == ref->big_h && d2f_centred(*ref))
        return 1;
    // a quarter turn counter-clockwise about the full box's centre
    const D2fPattern& p = *ref;
    // Take a full box of 100 x 60 with its largest member, 40 x 20, at offset 10, 5. This turn
    // gives 60 x 100 with the member, now 20 x 40, at 60 - 5 - 20 = 35 and 10.
    out[1] = D2fPattern{p.full_h, p.full_w, p.big_h, p.big_w, p.full_h - p.off_y - p.big_h, p.off_x,
                        rst_work_turned(p.bitmap, 90)};
    if (!out[1].bitmap)
        return -1;
    // When the largest member is centred the half turn is taken to repeat the first pattern, and
    // the three-quarter turn the second.
    if (d2f_centred(p))
        return 2;
    // In the same example the half turn puts the member at 100 - 10 - 40 = 50 and 60 - 5 - 20 =
    // 35, and the three-quarter turn puts it at 5 and 50.
    out[2] = D2fPattern{p.full_w, p.full_h, p.big_w, p.big_h, p.full_w - p.off_x - p.big_w,
                        p.full_h - p.off_y - p.big_h, rst_work_turned(p.bitmap, 180)};
    out[3] = D2fPattern{p.full_h, p.full_w, p.big_h, p.big_w, p.off_y, p.full_w - p.off_x - p.big_w,
                        rst_work_turned(p.bitmap, 270)};
    if (!out[2].bitmap || !out[3].bitmap) {
        d2f_patterns_free(out, 4);
        return -1;
    }
    return 4;
}

void d2f_patterns_free(D2fPattern patterns[4], int count)
{
    // pattern 0 is the caller's reference
    for (int k = 1; k < count; ++k)
        rst_work_free(&patterns[k].bitmap);
}

// Finds or adds the apertures for the unturned and the turned flash, leaving -1 where that failed.
// Returns 1 for a D-code and 0 for a size, which callers pass on as by_dcode.
int d2f_dcodes(AppState* state, int* index, int* turned_index, int mode, int shape, std::int32_t size_x,
               std::int32_t size_y, int dcode)
{
    ApertureTable* table = state->apertures;
    if (mode != 1) {
        *index = apt_index_of_dcode(dcode);
        *turned_index = apt_table_valid_index(table, *index)
                            ? apt_table_find_or_add_rotated(table, *index, 90)
                            : -1;
        if (!apt_table_valid_index(table, *index))
            *index = -1;
        return 1;
    }
    // Unequal sides need a second aperture with the sides swapped: 50 x 80 also gets 80 x 50.
    // Equal sides use one aperture for both directions.
    if (size_x != size_y) {
        const int type = shape == 2 ? 9 : 3;
        *index = apt_table_find_or_add_shape(table, type, size_x, size_y, 0.0, nullptr, nullptr);
        *turned_index = apt_table_find_or_add_shape(table, type, size_y, size_x, 0.0, nullptr, nullptr);
    } else {
        const int type = shape == 1 ? 1 : 2;
        *index = apt_table_find_or_add_shape(table, type, size_x, size_y, 0.0, nullptr, nullptr);
        *turned_index = *index;
    }
    return 0;
}

// Scans, resolves the apertures, deletes the members and then adds the flashes. Returns 1 when the
// scan ran to its end, even with no match, and 0 on failure or abort. The bitmap in conv stays the
// caller's.
int d2f_convert(AppState* state, D2fConversion* conv, const Box* search, std::int32_t tolerance, int turned,
                int by_dcode, int own_list, int exclude_flashes)
{
    D2fPattern patterns[4]{};
    const int n = d2f_patterns_make(&conv->pattern, turned, patterns);
    if (n < 0) {
        ui_message_box_style(state, kD2fNoMemory, kD2fCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return 0;
    }
    const std::int32_t side = std::max(conv->pattern.full_w, conv->pattern.full_h);
    D2fScan scan{state, patterns, n, tolerance, by_dcode, own_list, nullptr, nullptr, 0};
    // Pixel size and side equal those of the pattern's bitmap, as the XOR of the two requires.
    scan.work = rst_work_new(rst_work_pixel(conv->pattern.bitmap), side, side);
    if (!scan.work) {
        d2f_patterns_free(patterns, n);
        ui_message_box_style(state, kD2fNoMemory, kD2fCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return 0;
    }
    const D2fScanResult res = d2f_scan_layers(&scan, *search, exclude_flashes);
    rst_work_free(&scan.work);
    // The matches hold just a layer, a centre and a turn, so the patterns are no longer needed.
    d2f_patterns_free(patterns, n);
    // No matches means no list to free. The selection may still hold what was there before the
    // scan and is cleared.
    if (scan.count == 0) {
        edit_sel_clear(state, 1);
        return res.aborted || res.no_memory ? 0 : 1;
    }
    // every aperture is resolved before anything is deleted: a full table
    // converts nothing
    std::vector<int> apertures;
    bool full = false;
    for (D2fMatch* m = scan.matches; m; m = m->next) {
        apertures.push_back(d2f_match_aperture(state, conv, m->turn));
        // The loop runs on after a failure so that the vector keeps one entry for each match.
        full = full || apertures.back() < 0;
    }
    if (full) {
        edit_sel_clear(state, 1);
        d2f_matches_free(scan.matches);
        d2f_report_no_aperture(state);
        return 0;
    }
    d2f_progress_text("Freeing Draw to Flash memory ...");
    // The addresses are taken before the deletion, while the references can still be followed.
    g_d2f_deleted.clear();
    for (ItemRef* r = state->selection ? static_cast<ItemRef*>(state->selection->first) : nullptr; r; r = r->next)
        g_d2f_deleted.push_back(ref_item(r) ? static_cast<const void*>(ref_item(r)) : ref_pad(r));
    sel_apply_current_plain(state, 6, 4);
    // the members are gone: their references only are released
    edit_sel_clear(state, 0);
    d2f_add_flashes(state, scan.matches, apertures);
    d2f_matches_free(scan.matches);
    app_mark_modified(state);
    // After an abort or lack of memory the matches found up to then have been converted, yet the
    // result is 0 so that the caller can tell.
    return res.aborted || res.no_memory ? 0 : 1;
}

// The group conversion tries turned copies and sets own_list. It makes its own reference from the
// group and frees its bitmap before returning, on every path that got one.
int d2f_convert_group(AppState* state, ListHead* group, const D2fConvParams* params, const Box* search,
                      std::int32_t tolerance, int exclude_flashes)
{
    D2fConversion conv{};
    const int made = d2f_reference_from_refs(state, group, &conv.pattern, tolerance);
    if (made == 2)
        ui_message_box_style(state, kD2fNoMemory, kD2fCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    // A group in which no object has a box ends here without a message.
    if (made != 0)
        return 0;
    const int by_dcode = d2f_dcodes(state, &conv.index, &conv.turned_index, params->mode, params->shape,
                                    params->size_x, params->size_y, params->dcode);
    int r = 0;
    if (conv.index < 0 || conv.turned_index < 0)
        d2f_report_no_aperture(state);
    else
        r = d2f_convert(state, &conv, search, tolerance, 1, by_dcode, 1, exclude_flashes);
    d2f_pattern_free(&conv.pattern);
    return r;
}
