// The pick table: for each pick kind, in the order the pick engine tries them,
// a find-one handler that steps through the objects under the cursor (the
// pick cursor in the SelectionFilter remembers where it stopped) and an area
// collector. This file holds the table, the shared tests and the pad and via
// rows; the drawn-item rows are in pick_items.cpp.
#include <algorithm>
#include <cmath>
#include <utility>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/pick_internal.h"
#include "nced/nced.h"
#include "poly/poly.h"

namespace {

// The bit in a pad's or via's flags that marks it as highlighted; the collectors below pass such
// objects over.
constexpr std::uint8_t kPickTableHighlight = 0x80;

}  // namespace

// The name is pasted onto both prefixes, so a row compiles only if pick_find_ and pick_collect_
// functions of exactly that name are declared.
#define KORVEL_PICK(kind, name) {kind, pick_find_##name, pick_collect_##name}
// Fills the collector with pick_collect_none, not null, so the collect pointer of every row but
// the last can be called.
#define KORVEL_PICK_FIND_ONLY(kind, name) {kind, pick_find_##name, pick_collect_none}

// The order carries meaning: pick_net_pads_row_after searches forward only, so net_pads must stay
// behind pads, and the row of kind 0 must stay last to stop that search. The handlers repeat their
// kind as a literal for the cursor, so a number changed here has to be changed there too.
const PickRow pick_table[] = {
    KORVEL_PICK_FIND_ONLY(38, align_pins_2),
    KORVEL_PICK_FIND_ONLY(39, align_pins_3),
    KORVEL_PICK(40, align_pins_1),
    KORVEL_PICK_FIND_ONLY(36, align_pins_4),
    KORVEL_PICK_FIND_ONLY(42, fixture_points_1),
    KORVEL_PICK_FIND_ONLY(43, fixture_points_2),
    KORVEL_PICK(37, test_points),
    KORVEL_PICK(41, probe_pins),
    KORVEL_PICK(44, tooling_pins),
    KORVEL_PICK(12, pads),
    KORVEL_PICK(32, net_pads),
    KORVEL_PICK(30, comp_pads),
    KORVEL_PICK(13, loose_vias),
    KORVEL_PICK(33, net_vias),
    KORVEL_PICK(23, comp_pins),
    KORVEL_PICK(26, fp_pins),
    KORVEL_PICK(15, line_vertices),
    KORVEL_PICK(19, void_vertices),
    KORVEL_PICK(18, poly_vertices),
    KORVEL_PICK(16, line_segments),
    KORVEL_PICK_FIND_ONLY(21, void_segments),
    KORVEL_PICK_FIND_ONLY(20, poly_segments),
    KORVEL_PICK(11, items),
    KORVEL_PICK(35, net_items),
    KORVEL_PICK(29, comp_graphics),
    KORVEL_PICK(31, nets),
    KORVEL_PICK(27, comp_refdes),
    KORVEL_PICK(28, comp_devices),
    KORVEL_PICK(22, components),
    KORVEL_PICK(56, nc_locations),
    KORVEL_PICK(45, nc_paths),
    KORVEL_PICK(67, step_images),
    KORVEL_PICK(68, symbols),
    KORVEL_PICK(69, drill_sequences),
    KORVEL_PICK(70, drill_hits),
    {0, nullptr, nullptr},
};

#undef KORVEL_PICK
#undef KORVEL_PICK_FIND_ONLY

// Stands in for the collector of kinds that can be picked singly but not by area; it adds nothing
// to the list.
int pick_collect_none(AppState*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, int, int,
                      SelectionFilter*, ListHead*)
{
    return 0;
}

int pick_object_snap(AppState* app, std::int32_t x, std::int32_t y, DbPoint* out)
{
    if (!app || !app->session)
        return 0;
    // This is the session's own filter, not a copy, so the layer and range changes below outlast
    // the call.
    SelectionFilter* filter = app->session->filter;
    // In the Cap editor the filter keeps the layers it has; elsewhere they are taken from the
    // display first, so the search sees those.
    if (app->current_editor != kEditorCap)
        edit_filter_layers_from_display(app, filter);
    edit_filter_range_reset(filter);
    return pick_object_snap_search(app, x, y, app_snap_object_value(app), filter, out);
}

// ---- shared tests --------------------------------------------------------------------

PickContext pick_context(AppState* app)
{
    // A null app gives None, so handlers that check the context first may use app afterwards
    // without testing it again.
    if (!app)
        return PickContext::None;
    switch (app->current_editor) {
    case kEditorCam:
    case kEditorProbe:
    case kEditorNails:
        return PickContext::Board;
    // The NC editor is the one editor that serves two contexts, so the answer can change while the
    // same editor stays open.
    case kEditorNc:
        return nced_panel_mode(app) ? PickContext::Panel : PickContext::Board;
    case kEditorPanel:
        return PickContext::Panel;
    case kEditorPart:
        return PickContext::Part;
    case kEditorCap:
        return PickContext::Cap;
    case kEditorSymbol:
        return PickContext::Symbol;
    default:
        return PickContext::None;
    }
}

// The filter is used without a null test, so pick_cursor_foreign, which answers true for null, has
// to be called first.
void pick_cursor_reset(SelectionFilter* filter)
{
    for (std::intptr_t& word : filter->cursor)
        word = 0;
    // Kind 0 means that no row holds the cursor, and any row may then start.
    filter->cursor_kind = 0;
}

bool pick_cursor_foreign(SelectionFilter* filter, int kind)
{
    // With cursor_kind 12, row 32 is told the cursor is foreign and row 12 is not; with 0 neither
    // is. A null filter counts as foreign, which is how the find handlers turn it away.
    return !filter || (filter->cursor_kind != 0 && filter->cursor_kind != kind);
}

// True means the words are this row's own and the pick resumes after them. Otherwise they are
// cleared and the row starts from its first object. The kind itself is set later, by the handler,
// once it has a hit.
bool pick_cursor_begin(SelectionFilter* filter, int kind)
{
    if (filter->cursor_kind == kind)
        return true;
    pick_cursor_reset(filter);
    return false;
}

void pick_cursor_set(SelectionFilter* filter, int word, const void* value)
{
    // Only the address is kept, with neither type nor ownership. The reader must ask
    // pick_cursor_get for the same type that was stored, and the object must outlive the pick.
    filter->cursor[word] = reinterpret_cast<std::intptr_t>(value);
}

bool pick_dcode_ok(AppState* app, SelectionFilter* filter, int aperture)
{
    // The filter works on D-codes while objects carry an aperture index, so the index is
    // translated first.
    return edit_filter_dcode_selected(app, filter, apt_dcode_of_index(aperture)) != 0;
}

// For an object that is not wholly inside the area. With mode 0 it needs both a partial overlap
// and crossing. With any other mode it is taken when it is not partial, or when crossing is set.
bool pick_area_decide(int mode, int crossing, bool partial)
{
    if (mode == 0)
        return crossing != 0 && partial;
    return !partial || crossing != 0;
}

// Mode 0 takes what is inside the area, mode 1 what is outside. For an area from 0 to 100 on both
// axes, an object from 10 to 20 is taken with mode 0 only, one from 200 to 210 with mode 1 only,
// and one from 90 to 110 with either mode, provided crossing is set.
bool pick_box_decide(const Box* object, const Box* area, int crossing, int mode)
{
    if (!geo_boxes_overlap(object, area))
        return mode == 1;
    if (geo_box_containment(object, area) == 1)
        return mode == 0;
    // What remains is partial, including an object that encloses the whole area, so the answer
    // here comes down to whether crossing is set.
    return pick_area_decide(mode, crossing, true);
}

bool pick_point_decide(std::int32_t x, std::int32_t y, const Box* area, int mode)
{
    // A point is either in or out, so crossing plays no part; a mode other than 0 or 1 takes
    // nothing.
    return geo_point_in_box(x, y, area) ? mode == 0 : mode == 1;
}

bool pick_flash_hit(AppState* app, int aperture, std::int32_t x, std::int32_t y, double turned, const Box* box)
{
    // The centre is tested first so that a flash whose aperture cannot be found can still be
    // picked by its position.
    if (geo_point_in_box(x, y, box))
        return true;
    Aperture* a = aperture >= 0 && app && app->apertures ? apt_table_get(app->apertures, aperture) : nullptr;
    if (!a)
        return false;
    std::int32_t hw = apt_half_extent_width(a), hh = apt_half_extent_height(a);
    // The turn is counted in quarter turns: 90 degrees gives 1 and swaps width and height, 180
    // gives 2 and leaves them, -90 gives -1 and swaps again. 45 degrees gives 0.5, which is no
    // whole number, so a square with the larger half extent stands for the turned shape.
    const double quarters = turned / 90.0;
    const long whole = std::lround(quarters);
    // The small tolerance keeps a rounding error in the division from turning a right angle into a
    // slanted one.
    if (std::fabs(quarters - double(whole)) > 1e-9) {
        hw = hh = std::max(hw, hh);
    } else if (whole % 2 != 0) {
        std::swap(hw, hh);
    }
    // An aperture without extent has only its centre to offer, and that has already missed.
    if (hw <= 0 && hh <= 0)
        return false;
    // Box runs left, top, right, bottom, with y growing upwards. A flash at (100,50) with half
    // extents 20 and 5 becomes 80, 55, 120, 45. The test uses this box, not the true outline.
    const Box flash{x - hw, y + hh, x + hw, y - hh};
    return geo_boxes_overlap(&flash, box) != 0;
}

// ---- pads (rows 10 and 11) --------------------------------------------------------------

namespace {

// The pad list of the panel or the Symbol editor, null in other contexts.
ListHead* pick_own_pads(AppState* app, PickContext context)
{
    // Reaching the Panel context implies a non-null app, as pick_context gives None for null.
    if (context == PickContext::Panel)
        return pnl_pads(app->panel);
    if (context == PickContext::Symbol)
        return sym_doc_pads(app);
    return nullptr;
}

bool pick_pad_counts(AppState* app, SelectionFilter* f, PadNode* pad, int kind)
{
    // Row 32 wants pads with a net and row 12 wants pads without one, so each pad falls to exactly
    // one of the two. A reference node without a pad is refused before its net is read.
    if (!pad || (kind == 32) != (pad->net != nullptr))
        return false;
    return pick_dcode_ok(app, f, pad->dcode);
}

ItemRef* pick_find_pad_row(AppState* app, const Box& box, SelectionFilter* f, int kind)
{
    if (pick_cursor_foreign(f, kind))
        return nullptr;
    bool resume = pick_cursor_begin(f, kind);
    PickContext context = pick_context(app);
    if (context == PickContext::Board) {
        LayerRec* layer = resume ? pick_cursor_get<LayerRec>(f, kPickCurLayer) : edit_filter_first_flash_layer(f);
        // On the board the record word holds the reference node, not the pad, because the walk
        // goes on along the layer's reference list.
        RefNode* node = resume ? pad_ref_next(pick_cursor_get<RefNode>(f, kPickCurRecord)) : nullptr;
        // resume is dropped after the first layer, so only that layer continues behind the
        // recorded node and later ones start at their head. If the recorded node was the last,
        // node is null and the walk moves straight to the next layer.
        for (; layer; layer = edit_filter_next_flash_layer(f, layer), resume = false) {
            for (RefNode* n = resume ? node : pad_ref_first(layer->pad_refs); n; n = pad_ref_next(n)) {
                auto* pad = static_cast<PadNode*>(ref_node_rec(n));
                if (!pick_pad_counts(app, f, pad, kind) || !pick_flash_hit(app, pad->dcode, pad->x, pad->y, 0.0, &box))
                    continue;
                f->cursor_kind = kind;
                pick_cursor_set(f, kPickCurLayer, layer);
                pick_cursor_set(f, kPickCurRecord, n);
                if (ItemRef* ref = ref_make_pad(pad))
                    return ref;
                // Without a reference the pick ends here and the cursor is cleared, so the next
                // call starts over and does not resume behind this pad.
                pick_cursor_reset(f);
                return nullptr;
            }
        }
    } else if (ListHead* pads = kind == 12 ? pick_own_pads(app, context) : nullptr) {
        // The layers of the filter in turn, the list's pads on each.
        LayerRec* layer = resume ? pick_cursor_get<LayerRec>(f, kPickCurLayer) : edit_filter_first_flash_layer(f);
        // Here the record word holds the pad itself, as this list links pads directly.
        PadNode* after = resume ? pick_cursor_get<PadNode>(f, kPickCurRecord) : nullptr;
        for (; layer; layer = edit_filter_next_flash_layer(f, layer), after = nullptr) {
            for (PadNode* pad = after ? after->next : pad_first(pads); pad; pad = pad->next) {
                // The one list is walked again for every layer and pads of other layers are
                // skipped, so the pads come out layer by layer. The net is not looked at in these
                // editors.
                if (pad->layer != layer || !pick_dcode_ok(app, f, pad->dcode) ||
                    !pick_flash_hit(app, pad->dcode, pad->x, pad->y, 0.0, &box))
                    continue;
                f->cursor_kind = kind;
                pick_cursor_set(f, kPickCurLayer, layer);
                pick_cursor_set(f, kPickCurRecord, pad);
                if (ItemRef* ref = ref_make_pad(pad))
                    return ref;
                pick_cursor_reset(f);
                return nullptr;
            }
        }
    }
    // Reached when the walk is exhausted or the context has no pads for this row; clearing the
    // cursor lets the following rows begin.
    pick_cursor_reset(f);
    return nullptr;
}

// The pads of rows 12 (without a net; in the other editors every pad of
// their own list) and 32 (with a net, on the board only): those of each row
// wanted (`want` bit 0 row 12, bit 1 row 32) into its list, in one walk;
// how many each row took into n[0] and n[1].
void pick_collect_pad_rows(AppState* app, const Box& area, int mode, SelectionFilter* f, int want, ListHead* without,
                           ListHead* with, int n[2])
{
    // Cleared before the filter is tested, so callers can read both counts even when the filter is
    // null.
    n[0] = n[1] = 0;
    if (!f)
        return;
    PickContext context = pick_context(app);
    // Decides and adds one pad. Unlike the find handler it goes by the pad's centre alone, so a
    // pad whose copper reaches into the area but whose centre lies outside is not taken with mode
    // 0.
    auto take = [&](PadNode* pad, int row) {
        if ((pad->flags & kPickTableHighlight) || !pick_dcode_ok(app, f, pad->dcode) ||
            !pick_point_decide(pad->x, pad->y, &area, mode))
            return;
        n[row] += pick_put(row ? with : without, [&] { return ref_make_pad(pad); });
    };
    if (context == PickContext::Board) {
        for (LayerRec* layer = edit_filter_first_flash_layer(f); layer; layer = edit_filter_next_flash_layer(f, layer))
            for (RefNode* r = pad_ref_first(layer->pad_refs); r; r = pad_ref_next(r)) {
                auto* pad = static_cast<PadNode*>(ref_node_rec(r));
                const int row = pad && pad->net ? 1 : 0;
                // The shift binds before the &. With want 2 a pad with a net (row 1) gives 1 and
                // is taken, one without (row 0) gives 0; want 3 takes both.
                if (pad && (want >> row & 1))
                    take(pad, row);
            }
    } else if (ListHead* pads = want & 1 ? pick_own_pads(app, context) : nullptr) {
        // One walk is enough here, with the layer checked per pad, so the pads arrive in list
        // order and not layer by layer as in the find handler.
        for (PadNode* pad = pad_first(pads); pad; pad = pad->next)
            if (edit_filter_has_flash_layer(f, pad->layer))
                take(pad, 0);
    }
}

int pick_collect_pad_row(AppState* app, const Box& area, int mode, SelectionFilter* f, ListHead* list, int kind)
{
    int n[2];
    // Both list arguments may be the same because only one bit of want is set: the other row's
    // count stays 0, and the sum is the count for this row.
    pick_collect_pad_rows(app, area, mode, f, kind == 32 ? 2 : 1, list, list, n);
    return n[0] + n[1];
}

}  // namespace

ItemRef* pick_find_pads(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                        SelectionFilter* filter)
{
    return pick_find_pad_row(app, Box{minx, maxy, maxx, miny}, filter, 12);
}

ItemRef* pick_find_net_pads(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                            std::int32_t miny, SelectionFilter* filter)
{
    return pick_find_pad_row(app, Box{minx, maxy, maxx, miny}, filter, 32);
}

// crossing is accepted to fit the table's signature and ignored, since pads are judged by their
// centre.
int pick_collect_pads(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                      int, int mode, SelectionFilter* filter, ListHead* list)
{
    return pick_collect_pad_row(app, Box{minx, maxy, maxx, miny}, mode, filter, list, 12);
}

int pick_collect_net_pads(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                          std::int32_t miny, int, int mode, SelectionFilter* filter, ListHead* list)
{
    return pick_collect_pad_row(app, Box{minx, maxy, maxx, miny}, mode, filter, list, 32);
}

// Rows are recognised by their collector, not by their kind. pads_row must point into an array
// ended by a row of kind 0, as the search has no other bound. Null comes back for any other row,
// or when no net pad row follows.
const PickRow* pick_net_pads_row_after(const PickRow* pads_row)
{
    if (!pads_row || pads_row->collect != pick_collect_pads)
        return nullptr;
    for (const PickRow* row = pads_row + 1; row->kind != 0; ++row)
        if (row->collect == pick_collect_net_pads)
            return row;
    return nullptr;
}

// Does the work of rows 12 and 32 in one walk. The return value counts only the pads without a
// net; the others are reported through net_count, which is written without a null test.
int pick_collect_pads_both(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                           int mode, SelectionFilter* filter, ListHead* list, ListHead* net_list, int* net_count)
{
    int n[2];
    pick_collect_pad_rows(app, Box{minx, maxy, maxx, miny}, mode, filter, 3, list, net_list, n);
    *net_count = n[1];
    return n[0];
}

// ---- vias (rows 13 and 14) ----------------------------------------------------------------

namespace {

// The next flash layer after `after` (from the first with null) on which the
// padstack has a D-code the filter selects.
LayerRec* pick_via_layer(AppState* app, SelectionFilter* f, Padstack* padstack, LayerRec* after)
{
    // The search starts behind `after`, so passing back the last result steps through the
    // padstack's layers without repeating one.
    LayerRec* layer = after ? edit_filter_next_flash_layer(f, after) : edit_filter_first_flash_layer(f);
    for (; layer; layer = edit_filter_next_flash_layer(f, layer)) {
        int dcode = pst_dcode_of_layer(padstack, layer);
        // A negative D-code means there is nothing to pick on that layer. It must be ruled out
        // before the filter is asked.
        if (dcode >= 0 && pick_dcode_ok(app, f, dcode))
            return layer;
    }
    return nullptr;
}

// Whole-via mode: the filter enables the row's own kind itself.
bool pick_whole_via(AppState* app, SelectionFilter* f, int kind) { return edit_filter_kind_flag(app, f, kind) == 1; }

// The via lists of a row in order: the loose list, or each net's list.
ListHead* pick_via_list_first(AppState* app, int kind, NetRec** net)
{
    if (kind == 13) {
        *net = nullptr;
        return dsn_via_list(app);
    }
    // Leaves *net at the owner of the returned list, which pick_via_list_next needs to go on from.
    // Nets without a list are skipped, but a list that is returned may still be empty.
    for (*net = net_first(app); *net; *net = net_next(*net))
        if (ListHead* list = net_vias(*net))
            return list;
    return nullptr;
}

ListHead* pick_via_list_next(int kind, NetRec** net)
{
    // The loose vias form a single list, so nothing follows it.
    if (kind == 13 || !*net)
        return nullptr;
    for (*net = net_next(*net); *net; *net = net_next(*net))
        if (ListHead* list = net_vias(*net))
            return list;
    return nullptr;
}

// Offers a via once in whole-via mode, otherwise once for each selected layer where its pad meets
// the box. With hits on the first and third of three layers, successive calls return the via on
// the first, then on the third, and after that go on to the next via.
ItemRef* pick_find_via_row(AppState* app, const Box& box, SelectionFilter* f, int kind)
{
    if (pick_cursor_foreign(f, kind))
        return nullptr;
    bool resume = pick_cursor_begin(f, kind);
    if (pick_context(app) != PickContext::Board) {
        pick_cursor_reset(f);
        return nullptr;
    }
    bool whole = pick_whole_via(app, f, kind);
    NetRec* net = nullptr;
    ListHead* list = nullptr;
    Via* via = nullptr;
    LayerRec* layer = nullptr;
    if (resume) {
        // All four words are needed: the net to find the next list, the list to build references,
        // the via and the layer to go on from.
        net = pick_cursor_get<NetRec>(f, kPickCurOwner);
        list = pick_cursor_get<ListHead>(f, kPickCurElement);
        via = pick_cursor_get<Via>(f, kPickCurRecord);
        layer = pick_cursor_get<LayerRec>(f, kPickCurLayer);
        // The same via once more on its next layer.
        if (via && layer && !whole) {
            LayerRec* next = pick_via_layer(app, f, via->padstack, layer);
            // Layers where the pad misses the box are stepped over; the pad can have a different
            // aperture on each layer.
            while (next && !pick_flash_hit(app, pst_dcode_of_layer(via->padstack, next), via->x, via->y, 0.0, &box))
                next = pick_via_layer(app, f, via->padstack, next);
            if (next) {
                // Only the layer changes, as the net, list and via in the cursor still hold.
                pick_cursor_set(f, kPickCurLayer, next);
                if (ItemRef* ref = ref_make_via_on_layer(list, via, next))
                    return ref;
                pick_cursor_reset(f);
                return nullptr;
            }
        }
        // No further layer met the box, or the via is picked whole, so the walk goes on with the
        // next via of the same list.
        via = via ? via->next : nullptr;
    } else {
        list = pick_via_list_first(app, kind, &net);
        via = list ? static_cast<Via*>(list->first) : nullptr;
    }
    while (list) {
        for (; via; via = via->next) {
            LayerRec* on = nullptr;
            if (pst_is_undefined(via->padstack)) {
                // An undefined padstack has no layer to offer, so such a via can be picked only as
                // a whole and only by its centre.
                if (!whole || !geo_point_in_box(via->x, via->y, &box))
                    continue;
            } else {
                // the first layer whose pad the pick meets
                on = pick_via_layer(app, f, via->padstack, nullptr);
                while (on && !pick_flash_hit(app, pst_dcode_of_layer(via->padstack, on), via->x, via->y, 0.0, &box))
                    on = pick_via_layer(app, f, via->padstack, on);
                // Even in whole-via mode, a via with a defined padstack must meet the box on some
                // selected layer.
                if (!on)
                    continue;
            }
            f->cursor_kind = kind;
            pick_cursor_set(f, kPickCurOwner, net);
            pick_cursor_set(f, kPickCurElement, list);
            pick_cursor_set(f, kPickCurRecord, via);
            // A whole via is stored without a layer, so the resume above does not look for more
            // layers of it.
            pick_cursor_set(f, kPickCurLayer, whole ? nullptr : on);
            ItemRef* ref = whole ? ref_make_via(list, via) : ref_make_via_on_layer(list, via, on);
            // With no reference the cursor is cleared again and null returned; later vias are not
            // tried in this call.
            if (!ref)
                pick_cursor_reset(f);
            return ref;
        }
        list = pick_via_list_next(kind, &net);
        via = list ? static_cast<Via*>(list->first) : nullptr;
    }
    pick_cursor_reset(f);
    return nullptr;
}

int pick_collect_via_row(AppState* app, const Box& area, int mode, SelectionFilter* f, ListHead* out, int kind)
{
    if (!f || pick_context(app) != PickContext::Board)
        return 0;
    bool whole = pick_whole_via(app, f, kind);
    int n = 0;
    NetRec* net = nullptr;
    for (ListHead* list = pick_via_list_first(app, kind, &net); list; list = pick_via_list_next(kind, &net)) {
        for (auto* via = static_cast<Via*>(list->first); via; via = via->next) {
            // The centre decides for the via as a whole, before any layer is looked at; pad sizes
            // are not considered here.
            if ((via->flags & kPickTableHighlight) || !pick_point_decide(via->x, via->y, &area, mode))
                continue;
            if (pst_is_undefined(via->padstack)) {
                // Without whole-via mode there is no layer to make a reference for, so the via is
                // passed over.
                if (whole)
                    n += pick_put(out, [&] { return ref_make_via(list, via); });
                continue;
            }
            LayerRec* on = pick_via_layer(app, f, via->padstack, nullptr);
            // A whole via is added once, provided at least one layer is selected for it.
            if (on && whole) {
                n += pick_put(out, [&] { return ref_make_via(list, via); });
                continue;
            }
            // One reference is added per selected layer, so a via on three of them can add three
            // to the count.
            for (; on; on = pick_via_layer(app, f, via->padstack, on))
                n += pick_put(out, [&] { return ref_make_via_on_layer(list, via, on); });
        }
    }
    return n;
}

}  // namespace

ItemRef* pick_find_loose_vias(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                              std::int32_t miny, SelectionFilter* filter)
{
    return pick_find_via_row(app, Box{minx, maxy, maxx, miny}, filter, 13);
}

ItemRef* pick_find_net_vias(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                            std::int32_t miny, SelectionFilter* filter)
{
    return pick_find_via_row(app, Box{minx, maxy, maxx, miny}, filter, 33);
}

// As with pads, crossing is ignored because a via is judged by its centre.
int pick_collect_loose_vias(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                            std::int32_t miny, int, int mode, SelectionFilter* filter, ListHead* list)
{
    return pick_collect_via_row(app, Box{minx, maxy, maxx, miny}, mode, filter, list, 13);
}

int pick_collect_net_vias(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                          std::int32_t miny, int, int mode, SelectionFilter* filter, ListHead* list)
{
    return pick_collect_via_row(app, Box{minx, maxy, maxx, miny}, mode, filter, list, 33);
}
