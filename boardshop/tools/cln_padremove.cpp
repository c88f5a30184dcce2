// Pad removal: Remove Redundant Pads deletes extra flashes of one aperture at
// one place on a layer (pins stay, vias lose their pad there) and reports the
// doubtful cases in "padremov.err"; Remove Isolated Pads deletes the
// window-selected pads that touch nothing on their layer. Works on the
// layers' pads, the vias of the design and of every net, and component pins,
// through a pad location index per layer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/file_cmds.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "plat/plat.h"
#include "tools/cln_padindex.h"
#include "tools/cln_padwindow.h"
#include "tools/tools.h"

namespace {

constexpr const char* kPrmReport = "padremov.err";
constexpr int kPrmMacroIsolated = 10170;
constexpr int kPrmMacroRedundant2 = 10541;
// the dialog refuses tolerances above 10 mils
constexpr std::int32_t kPrmMaxTolerance = 127000;
constexpr int kPrmDcodeChars = 80;  // the filter text field, terminator included

// Run parameters of the redundant removal, for the program run.
struct PrmParams {
    // Held in database units, of which 12700 make one mil, going by the dialog's limit. The dialog
    // shows it converted to the current unit, so switching units changes the text but not this
    // value.
    std::int32_t tolerance = 0;
    char dcodes[kPrmDcodeChars] = "";
};
PrmParams g_prm;

// The layers the isolated removal leaves out, as the pad window's exclusion
// list; rebuilt when the command starts.
std::vector<PadWindowExclude> g_prm_excluded;

// Without a current command there is no macro either. Callers use this to drop questions and
// dialogs that would hold up a running macro.
bool prm_playing(AppState* app) { return app->command && app->command->macro_running; }

// Layer types the isolated removal skips: negative planes, masks, insulators
// and NC data.
bool prm_isolated_layer(LayerRec* l)
{
    if (!l || lyr_status(l) != 0)
        return false;
    const int t = lyr_type(l);
    // These type numbers are listed again in cln_isolated_pads_command for the pad window. Keep
    // both lists alike, or the window lets the user pick pads on layers that the removal then
    // passes over.
    return t != 2 && t != 11 && t != 12 && t != 18 && t != 21;
}

bool prm_dcode_selected(const SelectionFilter* f, int index)
{
    // The lower bound turns away -1, which stands for no pad on the layer. Using sizeof as the
    // number of entries holds as long as dcodes is an array of one-byte flags; with a wider
    // element type the bound would reach past the end.
    return index >= 0 && index < int(sizeof f->dcodes) && f->dcodes[index] == 1;
}

Aperture* prm_aperture(AppState* app, int index) { return index >= 0 ? apt_table_get(app->apertures, index) : nullptr; }

// Compares by address, not by position or aperture, so a coincident copy of the pad does not count
// as a match. The scan is linear, and prm_pad_owner may run it twice per pad.
bool prm_list_holds(ListHead* list, PadNode* pad)
{
    for (auto* p = list ? static_cast<PadNode*>(list->first) : nullptr; p; p = p->next)
        if (p == pad)
            return true;
    return false;
}

// the list the pad is linked in: its net's pads or the editor's; null for a
// pad of neither (a component's own pad)
ListHead* prm_pad_owner(AppState* app, PadNode* pad)
{
    // Having a net is not enough; the pad must be found in that net's list. A pad that names a net
    // but is not linked there goes on to the search of the design's list.
    if (pad->net && prm_list_holds(net_pads(pad->net), pad))
        return net_pads(pad->net);
    if (prm_list_holds(dsn_pad_list(app), pad))
        return dsn_pad_list(app);
    return nullptr;
}

bool prm_delete_pad(AppState* app, PadNode* pad)
{
    // A pad without an owning list stays where it is and false comes back, so callers do not count
    // it as removed.
    ListHead* list = prm_pad_owner(app, pad);
    if (!list)
        return false;
    pad_delete(app, list, pad, 1);
    return true;
}

// Drops the selection's references to a pad or via about to be deleted (the
// later layers read the selection again).
void prm_unselect(AppState* app, int kind, void* object)
{
    // References are only marked during the walk and purged after it, because purging inside the
    // loop could take away the node the walk is about to step from.
    bool any = false;
    for (auto* r = app->selection ? static_cast<ItemRef*>(app->selection->first) : nullptr; r; r = r->next) {
        const void* o = kind == 6 ? static_cast<void*>(ref_pad(r)) : static_cast<void*>(ref_via(r));
        if (r->kind == kind && o == object) {
            ref_mark_drop(r);
            any = true;
        }
    }
    if (any)
        ref_list_purge(app->selection);
}

// The via loses its pad on the layer: an equal padstack without it replaces
// its own (journalled), or the via goes when nothing else is left. With a
// full padstack table the via keeps its pad (false).
bool prm_via_drop_pad(AppState* app, ListHead* list, Via* via, LayerRec* layer)
{
    // Looks for a pad on another layer. With D-codes 5 on this layer and 7 on a second one, the
    // second entry sets the flag and the via survives with a reduced padstack; with -1 on the
    // second one nothing is left and the via is deleted. A via without a padstack is deleted too.
    bool other = false;
    for (PadstackLayerEntry* e = via->padstack ? via->padstack->layers_first : nullptr; e; e = e->next)
        other = other || (e->layer != layer && e->dcode >= 0);
    if (!other) {
        prm_unselect(app, 7, via);
        via_delete(app, list, via);
        return true;
    }
    Padstack* without = pst_find_or_add_without_layer(app, via->padstack, layer);
    if (!without)
        return false;
    // The old padstack is kept because the change is recorded after the swap and the record needs
    // the former value.
    Padstack* old = via->padstack;
    via->padstack = without;
    undo_record(app, kUndoChanged, kUndoVia, list, via, old, nullptr);
    return true;
}

// A pin gets no pad on the layer: a padstack pin an equal padstack without
// it, a surface pin D-code -1; journalled. Mirrored components keep their
// pads on the partner layer.
bool prm_pin_drop_pad(AppState* app, Component* component, CompPin* pin, LayerRec* layer)
{
    LayerRec* own = component && component->mirror ? lyr_partner(layer) : layer;
    if (pin->kind == 2) {
        // The new padstack is obtained before the change is recorded, so when none can be had the
        // pin is unchanged and no journal entry is left behind.
        Padstack* without = pst_find_or_add_without_layer(app, pin->padstack, own);
        if (!without)
            return false;
        // Unlike the via, whose former padstack is handed to undo_record, a pin is recorded before
        // it is altered; the call takes no old value, so reversing the two steps would record the
        // pin already changed.
        pin_record_change(app, cmp_pins(component), pin);
        pin_set_padstack(pin, without);
        return true;
    }
    pin_record_change(app, cmp_pins(component), pin);
    pin_set_smt_dcode(pin, -1);
    return true;
}

// ---- redundant removal ------------------------------------------------------

struct PrmRun {
    // State shared by the passes over all layers of one run. The first three members are given at
    // the start; either of the two flags at the end makes prm_stop end the loops.
    AppState* app;
    SelectionFilter* filter;
    std::FILE* report;
    long warnings = 0;
    long removed = 0;
    long total = 0;  // flashes the filter selects
    long count = 0;  // inserts that found an aperture
    bool cancelled = false;
    bool out_of_memory = false;
};

void prm_warn(PrmRun& run, const char* text, std::int32_t x, std::int32_t y, LayerRec* layer)
{
    std::fprintf(run.report, "%s at %s on layer %s\n", text, unit_format_xy_cur_trimmed(run.app, x, y),
                 lyr_name(layer));
    ++run.warnings;
}

// one step of progress per insert that found an aperture
void prm_step(PrmRun& run)
{
    ++run.count;
    // Progress is shown about twenty times per run. With 200 flashes the step is 10, so insert 10
    // reports 5 percent and insert 20 reports 10. Below 21 flashes nothing is reported, which also
    // keeps a zero step out of the modulo. Cancelling is noticed at these reports, not between
    // them.
    if (run.total < 21 || run.count % (run.total / 20) != 0)
        return;
    if (!ui_progress("Redundant Pad Removal", int(run.count * 100 / run.total)))
        run.cancelled = true;
}

// inserts a flash; the adder's result, 8 when the D-code has no aperture
int prm_insert(PrmRun& run, PadLocGroup** groups, int dcode, std::int32_t x, std::int32_t y, std::int32_t tol)
{
    // An unknown D-code is turned away before the index is touched, and it counts neither as
    // progress nor as a duplicate.
    Aperture* a = prm_aperture(run.app, dcode);
    if (!a)
        return kPadLocNoAperture;
    // The position stored first is the reference for later ones. With a tolerance of 10 and equal
    // y, a flash at x 108 is present beside one at 100 and is not stored, so one at 116 is
    // compared with 100, lies 16 away and gets its own place.
    const int r = padloc_add_tol(run.app, groups, a, x, y, tol);
    if (r == kPadLocNoMemory)
        run.out_of_memory = true;
    else
        prm_step(run);
    return r;
}

// Tested in the loop conditions from nets down to single flashes, so a cancel or a failed
// allocation ends the whole run, not just the list being read.
bool prm_stop(const PrmRun& run) { return run.cancelled || run.out_of_memory; }

void prm_layer_pins(PrmRun& run, PadLocGroup** groups, LayerRec* layer, std::int32_t tol)
{
    AppState* app = run.app;
    for (Component* c = cmp_first(app); c && !prm_stop(run); c = cmp_next(c)) {
        for (CompPin* pin = static_cast<CompPin*>(cmp_pins(c) ? cmp_pins(c)->first : nullptr); pin && !prm_stop(run);
             pin = pin->next) {
            const int dcode = pin_dcode_on_layer_placed(app, c, pin, layer);
            if (dcode < 0 || !prm_dcode_selected(run.filter, dcode))
                continue;
            // Pin coordinates are relative to the component, while vias and pads are indexed by
            // design position. Without placing the point, a pin would not be matched with the via
            // or pad lying on it.
            const DbPoint at = cmp_place_point(c, DbPoint{pin->x, pin->y});
            if (prm_insert(run, groups, dcode, at.x, at.y, tol) == kPadLocPresent)
                prm_warn(run, "Two coincident pins; No pad removed", at.x, at.y, layer);
        }
    }
}

void prm_layer_via_list(PrmRun& run, PadLocGroup** groups, LayerRec* layer, ListHead* list, std::int32_t tol)
{
    for (Via* via = list ? static_cast<Via*>(list->first) : nullptr; via && !prm_stop(run);) {
        // The successor is read first, since prm_via_drop_pad may delete this via.
        Via* next = via->next;
        const int dcode = pst_dcode_of_layer(via->padstack, layer);
        if (dcode >= 0 && prm_dcode_selected(run.filter, dcode)) {
            // Copied for the same reason: the warning is printed after the via may be gone.
            const std::int32_t x = via->x, y = via->y;
            // The second condition runs for duplicates alone. When the padstack cannot be replaced
            // the via keeps its pad, and neither the warning nor the count is made.
            if (prm_insert(run, groups, dcode, x, y, tol) == kPadLocPresent && prm_via_drop_pad(run.app, list, via, layer)) {
                prm_warn(run, "Coincident via and pin/via; Via pad removed", x, y, layer);
                ++run.removed;
            }
        }
        via = next;
    }
}

void prm_layer_pads(PrmRun& run, PadLocGroup** groups, LayerRec* layer, std::int32_t tol)
{
    ListHead* refs = lyr_pad_refs(layer);
    for (auto* n = refs ? static_cast<RefNode*>(refs->first) : nullptr; n && !prm_stop(run);) {
        // Deleting the pad may also take its reference out of this list, so the next node is
        // fetched beforehand.
        RefNode* next = n->next;
        auto* pad = static_cast<PadNode*>(n->rec);
        // The order of the conditions matters: the insert has side effects, so removed pads and
        // unselected D-codes must be sorted out before it. Otherwise such a pad could occupy a
        // place in the index and cause a later pad there to be deleted.
        if (pad && !pad->removed && prm_dcode_selected(run.filter, pad->dcode) &&
            prm_insert(run, groups, pad->dcode, pad->x, pad->y, tol) == kPadLocPresent && prm_delete_pad(run.app, pad))
            ++run.removed;
        n = next;
    }
}

long prm_count_flashes(AppState* app, SelectionFilter* filter)
{
    long n = 0;
    // Visits the same active layers as the run itself, so the total fits the inserts that drive
    // the progress display.
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (lyr_status(l) != 0)
            continue;
        FlashWalk* cursor = nullptr;
        WalkFlash f{};
        for (int r = walk_flash_first(app, l, &cursor, &f); r == kWalkDelivered; r = walk_flash_next(app, cursor, &f))
            if (prm_dcode_selected(filter, f.aperture))
                ++n;
    }
    return n;
}

// ---- isolated removal ---------------------------------------------------------

// Marks the pads that touch another selected pad, then takes them out.
void prm_pads_touching_pads(PadLocGroup* groups)
{
    // Contacts are marked in a first pass and deleted in a second. If A touches B and B touches C,
    // deleting A and B as soon as they meet would leave C with no partner, and C would pass for
    // isolated.
    for (PadLocGroup* g = groups; g; g = g->next) {
        for (PadLocColumn* c = g->columns.first; c; c = c->next) {
            for (PadLocRow* r = c->first; r; r = r->next) {
                PadLocRow* self = r;
                const std::int32_t px = c->x, py = r->y;
                for (PadLocGroup* h = groups; h; h = h->next) {
                    // A generous search range in 64 bits, not the contact test itself. With half
                    // sizes 10 and 5 it reaches 25, although the boxes already part beyond 15; a
                    // pad 20 away is visited and then dismissed by the exact distance. The 64-bit
                    // sums cannot overflow, and the walk clamps them to the coordinate range.
                    const std::int64_t rx = 2 * std::int64_t(g->half_x) + h->half_x;
                    const std::int64_t ry = 2 * std::int64_t(g->half_y) + h->half_y;
                    const bool go_on = padloc_walk_box(h, std::int64_t(px) - rx, std::int64_t(py) - ry,
                                                    std::int64_t(px) + rx, std::int64_t(py) + ry,
                                                    [&](PadLocColumn*, PadLocRow* q, const PadLocHit& hit) {
                                                        // The range includes the pad itself. Rows are
                                                        // compared by address, so another aperture flashed
                                                        // at the very same point is still measured as a
                                                        // neighbour.
                                                        if (q == self)
                                                            return true;
                                                        const std::int32_t d = apt_distance_to_flash(
                                                            g->aperture, h->aperture, px, py, hit.x, hit.y, nullptr,
                                                            nullptr);
                                                        // A distance of 0 is contact and a negative one is
                                                        // overlap; both mark the two pads.
                                                        if (d > 0)
                                                            return true;
                                                        self->mark = 1;
                                                        q->mark = 1;
                                                        // One contact is enough for this pad, so its search
                                                        // ends here. Its other neighbours are marked when
                                                        // their own turn comes.
                                                        return false;
                                                    });
                    if (!go_on)
                        break;
                }
            }
        }
    }
    // Deleting a row hands back the one after it. A column that loses its last row stays linked,
    // so stepping to the next column remains valid.
    for (PadLocGroup* g = groups; g; g = g->next)
        for (PadLocColumn* c = g->columns.first; c; c = c->next)
            for (PadLocRow* r = c->first; r;)
                r = r->mark ? padloc_row_delete(c, r) : r->next;
}

// The signed distance of the pad to the walk's current item; kChkNothing for
// an item that is not measured (texts, rectangles, no aperture).
std::int32_t prm_item_distance(AppState* app, ItemWalk* cursor, const WalkDesc& d, const PadLocHit& hit)
{
    Aperture* flash = hit.group->aperture;
    // May be null, for instance when the D-code is negative. Lines, arcs and circles then count as
    // not measured, while a polygon needs no aperture and is measured all the same.
    Aperture* own = prm_aperture(app, d.aperture);
    switch (d.kind) {
    case kItemLine: {
        if (!own)
            return kChkNothing;
        ListHead* v = walk_item_vertices_copy(cursor);
        const std::int32_t r = v ? chk_flash_line_distance(app, flash, hit.x, hit.y, v, own, nullptr, nullptr)
                                 : kChkNothing;
        vtx_list_free(v, 1);
        return r;
    }
    case kItemArc: {
        if (!own)
            return kChkNothing;
        const ArcGeom arc{d.centre.x, d.centre.y, d.start.x, d.start.y, d.end.x, d.end.y};
        return chk_arc_flash_distance(&arc, own, flash, hit.x, hit.y, nullptr, nullptr);
    }
    case kItemCircle: {
        if (!own)
            return kChkNothing;
        // two half arcs
        const std::int32_t cx = d.centre.x, cy = d.centre.y, rad = d.radius;
        // Each half has distinct start and end points, which a full circle as one arc would not.
        // For centre 100,50 and radius 30 the upper half runs from 130,50 to 70,50 and the lower
        // one back; the nearer half gives the distance.
        const ArcGeom upper{cx, cy, cx + rad, cy, cx - rad, cy};
        const ArcGeom lower{cx, cy, cx - rad, cy, cx + rad, cy};
        const std::int32_t a = chk_arc_flash_distance(&upper, own, flash, hit.x, hit.y, nullptr, nullptr);
        const std::int32_t b = chk_arc_flash_distance(&lower, own, flash, hit.x, hit.y, nullptr, nullptr);
        return a < b ? a : b;
    }
    case kItemPoly: {
        ListHead* list = walk_poly_to_new_list(app, nullptr, cursor);
        Item* poly = list ? static_cast<Item*>(list->first) : nullptr;
        const std::int32_t r =
            poly ? chk_flash_polygon_distance(app, flash, hit.x, hit.y, poly, nullptr, nullptr) : kChkNothing;
        itm_list_free(list);
        return r;
    }
    default:
        return kChkNothing;
    }
}

// Takes out every indexed pad that touches an item of the layer; false when
// cancelled.
bool prm_pads_touching_items(AppState* app, LayerRec* layer, PadLocGroup* groups, long total, long* seen)
{
    // Gives about fifty progress reports: 1000 items make a step of 20. The floor of 1 keeps the
    // modulo below from dividing by zero when there are fewer than 50 items.
    const long step = total < 50 ? 1 : total / 50;
    ItemWalk* cursor = nullptr;
    WalkDesc d{};
    for (int r = walk_items_first(app, layer, &cursor, &d); r == kWalkDelivered; r = walk_items_next(app, cursor, &d)) {
        Aperture* own = prm_aperture(app, d.aperture);
        const std::int32_t grow = own ? apt_max_dimension(own) / 2 : 0;
        for (PadLocGroup* g = groups; g; g = g->next) {
            // The item's box is widened by half its aperture's largest size and by the pad's half
            // size. An aperture 20 across and a pad 30 wide give 10 + 15 = 25 on each side in x.
            // The measured distance decides within that range.
            const std::int64_t gx = std::int64_t(grow) + g->half_x, gy = std::int64_t(grow) + g->half_y;
            padloc_walk_box(g, std::int64_t(d.box.minx) - gx, std::int64_t(d.box.miny) - gy,
                         std::int64_t(d.box.maxx) + gx, std::int64_t(d.box.maxy) + gy,
                         [&](PadLocColumn* c, PadLocRow* row, const PadLocHit& hit) {
                             // Deleting during the walk is allowed because padloc_walk_box has
                             // already fetched the following row. A pad taken out here is not
                             // measured against later items, which shortens the rest of the work.
                             if (prm_item_distance(app, cursor, d, hit) <= 0)
                                 padloc_row_delete(c, row);
                             return true;
                         });
        }
        // The counter runs on across layers, against a total for all of them. Layers without
        // indexed pads or refused by the user add nothing, so the display may end below 100
        // percent.
        ++*seen;
        if (*seen % step == 0 && total > 0 && !ui_progress("Pad Removal", int(*seen * 100 / total))) {
            // Leaving in the middle of the walk means the cursor must be released here.
            walk_items_free(cursor);
            return false;
        }
    }
    return true;
}

// the filter of pad kinds on one layer, for the pick of an isolated pad
SelectionFilter* prm_pick_filter(AppState* app, LayerRec* layer)
{
    // Null when no filter could be made; the caller then removes nothing on this layer.
    SelectionFilter* f = edit_filter_new(app);
    if (!f)
        return nullptr;
    edit_filter_reset_layers(app, f, 0);
    edit_filter_set_draw_layer(app, f, layer, 1);
    edit_filter_set_flash_layer(app, f, layer, 1);
    edit_filter_pads_only(app, f);
    return f;
}

// Removes the object flashed at the position on the layer.
void prm_remove_at(AppState* app, SelectionFilter* filter, LayerRec* layer, DbPoint at)
{
    // One filter serves all positions of a layer, so the state of the previous pick is cleared
    // each time.
    edit_filter_range_reset(filter);
    filter->cursor_kind = 0;
    // The index keeps coordinates and apertures but no link to the pin, pad or via, so the object
    // has to be found again by picking at its position.
    ItemRef* ref = pick_item_near(app, at.x, at.y, 1, filter);
    if (!ref)
        return;
    switch (ref->kind) {
    case 3:
        prm_pin_drop_pad(app, ref_component(ref), ref_pin(ref), layer);
        break;
    case 6:
        // Ownership is checked before the selection is touched, so a pad that cannot be deleted
        // also keeps its references. They must go before the deletion, while the pointer still
        // names a live pad.
        if (prm_pad_owner(app, ref_pad(ref))) {
            prm_unselect(app, 6, ref_pad(ref));
            prm_delete_pad(app, ref_pad(ref));
        }
        break;
    case 7:
        prm_via_drop_pad(app, ref_via_list(ref), ref_via(ref), layer);
        break;
    default:
        break;
    }
    // Each branch leaves by break rather than return, so the picked reference is released whatever
    // was found.
    ref_release(ref);
}

// Top and Bottom layers ask before their pads go (unless a macro runs).
bool prm_layer_confirmed(AppState* app, LayerRec* layer)
{
    const int t = lyr_type(layer);
    // Types 0 and 3 are the two that ask. A refusal affects this layer alone; the caller goes on
    // to the next one.
    if ((t != 0 && t != 3) || prm_playing(app))
        return true;
    char text[64];
    std::snprintf(text, sizeof text, "Pads selected on %s layer\n", t == 0 ? "Top" : "Bottom");
    return ui_ask_yes_no(app, text, "Remove isolated pads on this layer?") == kAnswerYes;
}

// ---- the Redundant Pad Removal dialog ---------------------------------------

constexpr int kPrmDlgTol = 100;
constexpr int kPrmDlgUnit = 101;
constexpr int kPrmDlgOk = 102;
constexpr int kPrmDlgCancel = 103;
constexpr int kPrmDlgDcodes = 104;

void prm_dialog_init(plat::HWND dialog, AppState* app)
{
    // Fills in the settings kept from the last use, which may also come from a macro through
    // mc_padrem_redund.
    plat::SetDlgItemText(dialog, kPrmDlgDcodes, g_prm.dcodes);
    plat::SetDlgItemText(dialog, kPrmDlgTol, unit_format_db_cur(app, g_prm.tolerance));
    plat::SetDlgItemText(dialog, kPrmDlgUnit, unit_name_cur(app));
}

// OK: stores the settings and posts the run; false when the tolerance is
// refused (the field is reset and the dialog stays)
bool prm_dialog_ok(plat::HWND dialog, AppState* app)
{
    char text[kPrmDcodeChars] = "";
    if (!plat::GetDlgItemText(dialog, kPrmDlgDcodes, text, sizeof text))
        text[0] = '\0';
    str_copy_n(g_prm.dcodes, text, sizeof g_prm.dcodes);
    char number[40] = "";
    plat::GetDlgItemText(dialog, kPrmDlgTol, number, sizeof number);
    char* end = nullptr;
    const double value = std::strtod(number, &end);
    // strtod leaves end at the start when it finds no number. Text after a number is ignored, so
    // "5 mil" reads as 5 in the current unit.
    const bool read = end != number;
    const std::int32_t tol = read ? unit_to_db_cur(app, value) : -1;
    if (read)
        g_prm.tolerance = tol;
    if (!read || tol < 0 || tol > kPrmMaxTolerance) {
        plat::MessageBox(dialog, "Valid tolerance should be between 0 and 10mils.", "Invalid Input",
                         plat::MB_OK | plat::MB_TASKMODAL);
        plat::SetDlgItemText(dialog, kPrmDlgTol, "0");
        return false;
    }
    plat::EndDialog(dialog, 1);
    // Posts the stored text, not the local buffer, which is gone once this function returns.
    cmd_macro_post(app, kPrmMacroRedundant2, tol, 0, 0, 0, 0, g_prm.dcodes);
    return true;
}

plat::LRESULT prm_dialog_proc(plat::HWND dialog, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    // The dialog procedure is handed no state of its own, so it fetches the current one for each
    // message.
    AppState* app = app_state_current();
    switch (msg) {
    case plat::WM_INITDIALOG:
        ui_window_center(dialog);
        prm_dialog_init(dialog, app);
        return 1;
    case plat::WM_COMMAND:
        switch (plat::LOWORD(wp)) {
        case kPrmDlgOk:
        case plat::IDOK:
            // The result is not needed here: a refused tolerance has not called EndDialog, so the
            // dialog simply stays open.
            prm_dialog_ok(dialog, app);
            return 1;
        case kPrmDlgCancel:
        case plat::IDCANCEL:
            app->command->done = 1;
            // The 0 tells cln_redundant_pads_command that the dialog was cancelled; prm_dialog_ok
            // ends it with 1.
            plat::EndDialog(dialog, 0);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

}  // namespace

// Returns 0 when finished or when there is nothing to do, 1 when the report cannot be opened and 9
// when cancelled. Removals made before a cancel stay, within the one undo step. The quiet flag
// drops the closing message and the redraw, but not the progress display or the report.
int cln_pad_removal_redundant(AppState* app, std::int32_t tolerance, const char* dcodes, int quiet)
{
    if (!app)
        return 0;
    SelectionFilter* filter = edit_filter_new(app);
    if (!filter)
        return 0;
    if (dcodes)
        edit_filter_parse_dcodes(app, filter, dcodes);
    else
        edit_filter_set_all_dcodes(app, filter, 1);
    PrmRun run{app, filter, nullptr};
    run.total = prm_count_flashes(app, filter);
    // Leaving here means that no report file, undo step or modified mark arises from a run without
    // matching flashes.
    if (run.total == 0) {
        edit_filter_free(app, filter);
        return 0;
    }
    char report[kPathSize];
    str_copy_n(report, kPrmReport, kPathSize);
    path_beside_design(app, report);
    run.report = std::fopen(report, "wt");
    if (!run.report) {
        msg_show(msg_printf(msg_text(218, 207), report), 2, 0);
        edit_filter_free(app, filter);
        return 1;
    }
    log_file_header(run.report, "Redundant Pad Removal", app);
    undo_begin_step(app);
    ui_progress("Redundant Pad Removal", 0);
    const std::int32_t tol = tolerance < 0 ? 0 : tolerance;
    for (LayerRec* l = lyr_first(app->current_list); l && !prm_stop(run); l = lyr_next(l)) {
        if (lyr_status(l) != 0)
            continue;
        // A new index for each layer, so flashes on different layers are not taken for duplicates.
        // The order of the passes sets the priority: pins claim their places first, then vias,
        // then pads, and whoever finds a place taken is the one reported or removed.
        PadLocGroup* groups = nullptr;
        prm_layer_pins(run, &groups, l, tol);
        prm_layer_via_list(run, &groups, l, dsn_via_list(app), tol);
        for (NetRec* net = net_first(app); net && !prm_stop(run); net = net_next(net))
            prm_layer_via_list(run, &groups, l, net_vias(net), tol);
        prm_layer_pads(run, &groups, l, tol);
        padloc_free(&groups);
    }
    ui_progress_close();
    if (!quiet && !run.cancelled) {
        char text[96];
        std::snprintf(text, sizeof text, "%ld pads removed %ld warnings found", run.removed, run.warnings);
        const unsigned style = plat::MB_OK | plat::MB_ICONINFORMATION;
        if (prm_playing(app))
            ui_message_box_timed(app, text, "Redundant Pad Removal Complete", style, 5);
        else
            ui_message_box_style(app, text, "Redundant Pad Removal Complete", style);
    }
    // Closed before the editor opens it or remove deletes it, so that the text is fully written.
    // Deleted pads add no warning, so a run that removed nothing but pads leaves no report.
    std::fclose(run.report);
    if (run.warnings > 0)
        ui_run_text_editor(report);
    else
        std::remove(report);
    if (!quiet)
        ui_redraw_view(app);
    app_mark_modified(app);
    edit_filter_free(app, filter);
    return run.cancelled ? 9 : 0;
}

int mc_padrem_redund(AppState* app, std::int32_t tolerance, const char* dcodes)
{
    if (!app)
        return 0;
    // Stored so that the dialog next opens with the values of this macro.
    g_prm.tolerance = tolerance;
    // the field holds 79 characters; a longer macro text is cut there
    str_copy_n(g_prm.dcodes, dcodes ? dcodes : "", sizeof g_prm.dcodes);
    return cln_pad_removal_redundant(app, tolerance, g_prm.dcodes, 0);
}

int cln_redundant_pads_command(AppState* app, int, int, int event)
{
    if (!app || !app->command || event != kEventStart)
        return 0;
    // During a macro the command ends at once, without opening the dialog.
    if (prm_playing(app)) {
        app->command->done = 1;
        return 0;
    }
    // A missing window counts like a cancelled dialog: in both cases the end event is sent below.
    const bool ok = app->window &&
                    ui_dialog_modal(app->window->instance, "PAD_REMOVE_DLG", app->window->main, prm_dialog_proc) != 0;
    // the run was posted; nothing is left for the command either way
    app->command->done = 1;
    if (!ok)
        cmd_event(app, app->session->cursor_x, app->session->cursor_y, kEventEnd);
    return 0;
}

int cln_pad_removal_isolated(AppState* app)
{
    if (!app)
        return 0;
    // Items are counted beforehand on every layer that may be worked on, as the basis for the
    // percentage.
    long total = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (!prm_isolated_layer(l))
            continue;
        ItemWalk* cursor = nullptr;
        WalkDesc d{};
        for (int r = walk_items_first(app, l, &cursor, &d); r == kWalkDelivered; r = walk_items_next(app, cursor, &d))
            ++total;
    }
    undo_begin_step(app);
    ui_progress("Pad Removal", 0);
    bool cancelled = false;
    long seen = 0;
    for (LayerRec* l = lyr_first(app->current_list); l && !cancelled; l = lyr_next(l)) {
        if (!prm_isolated_layer(l))
            continue;
        PadLocGroup* groups = nullptr;
        padloc_from_selection(app, l, &groups);
        if (groups && prm_layer_confirmed(app, l)) {
            // Pads must be compared with each other while the index is still complete. Were the
            // items first, a pad lying on a line would be taken out, and a second pad touching
            // nothing but that one would then seem isolated.
            prm_pads_touching_pads(groups);
            cancelled = !prm_pads_touching_items(app, l, groups, total, &seen);
            if (!cancelled) {
                SelectionFilter* filter = prm_pick_filter(app, l);
                DbPoint at{};
                // What is left in the index is isolated. Popping empties it as the objects are
                // removed; after a cancel or without a filter the remaining rows go with
                // padloc_free below.
                while (filter && padloc_pop_any(&groups, &at) == 0)
                    prm_remove_at(app, filter, l, at);
                edit_filter_free(app, filter);
            }
        }
        padloc_free(&groups);
    }
    edit_sel_clear(app, 1);
    ui_progress_close();
    ui_redraw_view(app);
    app_mark_modified(app);
    return cancelled ? 9 : 0;
}

int cln_isolated_pads_command(AppState* app, int x, int y, int event)
{
    if (!app || !app->command)
        return 0;
    if (event == kEventStart) {
        // Done before the pad window starts, so the user selects from the pads that remain.
        cln_pad_removal_redundant(app, 0, "", 1);
        g_prm_excluded.clear();
        for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
            const int t = lyr_type(l);
            if (t == 2 || t == 11 || t == 12 || t == 18 || t == 21)
                g_prm_excluded.push_back(PadWindowExclude{l->number, nullptr});
        }
        // Linked after the vector is complete, because push_back may move the entries and leave
        // earlier pointers dangling. Writing i + 1 < size keeps an empty vector out of the loop,
        // where size - 1 would wrap around. The last entry keeps its null next.
        for (std::size_t i = 0; i + 1 < g_prm_excluded.size(); ++i)
            g_prm_excluded[i].next = &g_prm_excluded[i + 1];
    }
    // Passed again with each event; the vector outlives the calls, so the links made at the start
    // still hold.
    const PadWindowExclude* layers = g_prm_excluded.empty() ? nullptr : g_prm_excluded.data();
    if (pad_window_select(app, x, y, event, "[PAD REMOVE:", nullptr, layers) == kPadWindowRun) {
        cmd_macro_post(app, kPrmMacroIsolated, 0, 0, 0, 0, 0, nullptr);
        pad_window_end(app);
    }
    return 0;
}
