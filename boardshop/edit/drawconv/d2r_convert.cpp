// Draw to Raster Polygon (command 663): the draws of a stroked copper area
// (lines, arcs and circles painted with a round aperture, or a solid vector-
// filled polygon) found from one picked draw by flooding through touching
// draws, dangling draws (antennae) dropped, and each group replaced by the
// union of its shapes as solid polygon Items with voids. Works on groups of
// ItemRefs (members marked used by their highlight) over a spatial grid.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr const char* kD2rTitle = "Draw to Raster Polygon";
constexpr int kD2rOkMacro = 10613;      // draw2raster_ok@
constexpr int kD2rCancelMacro = 10614;  // draw2raster_cancel@
constexpr int kD2rRejectMacro = 10633;  // draw2raster_reject@
constexpr int kD2rGrid = 1;
// The count runs across the whole flood rather than restarting per member, so the cancel box is
// polled at candidates 130, 260, 390 and so on, however few candidates each member has.
constexpr int kD2rPollEvery = 130;  // grid candidates between polls of the cancel box
// Compared with a strict greater-than: an outline or void of 16000 vertices passes, and one of
// 16001 brings up the question.
constexpr int kD2rVertexLimit = 16000;
constexpr int kD2rMeterFrom = 100;  // members from which the antenna pass shows a meter
constexpr int kD2rDrawNormal = 0, kD2rDrawHighlight = 4, kD2rDrawErase = 6;
constexpr std::uint8_t kD2rWindowBit = 0x80, kD2rCtrlBit = 0x40;
// results of growing a group
constexpr int kD2rEmpty = 0, kD2rDraws = 1, kD2rPolygon = 2, kD2rRefused = 3, kD2rCancelled = 4;

// One stroked area: the references of its draws (or of one polygon) and its net.
struct D2rGroup {
    // The group owns this list and its references, and there is no destructor. d2r_group_drop or a
    // successful conversion has to release them before the entry leaves the vector.
    ListHead* refs;
    // Set by d2r_check_nets; null when no member has a net or when the members disagree.
    NetRec* net;
};

// State that lasts between the events of the command. A non-null filter is what kEventPoint and
// kEventResume test before doing any work.
struct D2rCommand {
    std::vector<D2rGroup> groups;
    SelectionFilter* filter = nullptr;
    // The current editor's object snap before the command forced it to 1; d2r_finish puts it back.
    int saved_snap = 0;
    int window = 0;
    // Outcome of the last single pick: -1 for nothing hit, 0 for a draw already in a group,
    // kD2rCancelled for a stopped search, otherwise 1, even when the new group was refused or came
    // out empty.
    int last_pick = -1;
    bool running = false;
};
D2rCommand g_d2r;
D2rUnionFn g_d2r_union = dff_union_of_refs;

Item* d2r_item(ItemRef* r) { return r ? ref_item(r) : nullptr; }
// The highlight doubles as the membership mark, so a reference must be highlighted when it joins a
// group and unhighlighted when it leaves, or later picks would skip or retake its item.
bool d2r_used(ItemRef* r) { return ref_is_highlighted(r) != 0; }

Box d2r_box(AppState* app, Item* item)
{
    Box b{};
    itm_extents(&b, app, item);
    return b;
}

// Edges count as meeting: a box ending at x = 100 meets one starting at x = 100. This is the cheap
// test made ahead of the exact shape tests.
bool d2r_boxes_meet(const Box& a, const Box& b)
{
    return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

Aperture* d2r_aperture(AppState* app, Item* item)
{
    const DrawAttr a{item->layer, item->aperture, item->flags, item->width};
    return apt_of_draw_attr(app, &a);
}

// Redraws the members normally, clears their marks and frees the list. The references must still
// exist for the first two steps, so the release comes after them. Nulling refs makes a second call
// on the same group do nothing.
void d2r_group_drop(AppState* app, D2rGroup& g)
{
    if (g.refs) {
        draw_ref_list(app, g.refs, kD2rDrawNormal);
        ref_list_unhighlight(g.refs);
        ref_release_list(g.refs);
        lst_free_head(g.refs);
    }
    g.refs = nullptr;
}

// the references of every group as one list to draw
void d2r_draw_groups(AppState* app, int mode)
{
    for (D2rGroup& g : g_d2r.groups)
        draw_ref_list(app, g.refs, mode);
}

// A line or arc whose end touches no other member is an antenna; the pass
// is made once over a grid of copies (removed members stay in it). False
// when the meter's Cancel stopped it.
bool d2r_drop_antennae(AppState* app, D2rGroup& g)
{
    // Starts inside out (minimums at INT32_MAX, maximums at INT32_MIN), so the first member's box
    // replaces all four sides.
    Box all{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
    int members = 0;
    for (auto* r = static_cast<ItemRef*>(g.refs->first); r; r = r->next, ++members) {
        const Box b = d2r_box(app, d2r_item(r));
        all = Box{std::min(all.minx, b.minx), std::max(all.maxy, b.maxy), std::max(all.maxx, b.maxx),
                  std::min(all.miny, b.miny)};
    }
    if (members == 0)
        return true;
    grid_build(kD2rGrid, all.minx, all.maxy, all.maxx, all.miny);
    for (auto* r = static_cast<ItemRef*>(g.refs->first); r; r = r->next) {
        const Box b = d2r_box(app, d2r_item(r));
        // The grid gets copies because members are released during the pass while the grid is
        // still being queried. A removed draw therefore still counts as a contact: if stub B hangs
        // on the end of stub A, B goes but A stays, its end still tied to B's copy.
        grid_insert(kD2rGrid, ref_copy(r), &b);
    }
    const char* title = "Draw 2 Raster Eliminating Antennae";
    // Strictly more than kD2rMeterFrom, so 100 members show no meter and 101 do.
    const bool meter = members > kD2rMeterFrom;
    if (meter)
        ui_progress(title, 0);
    bool cancelled = false;
    int done = 0;
    for (auto* r = static_cast<ItemRef*>(g.refs->first); r && !cancelled;) {
        // Taken before the member can be removed, since removal clears its next pointer and
        // releases it.
        ItemRef* next = r->next;
        Item* item = d2r_item(r);
        const int kind = itm_kind(item);
        // Other kinds of item have no ends to test and stay in the group.
        if (kind == kItemLine || kind == kItemArc) {
            Aperture* aperture = d2r_aperture(app, item);
            DbPoint ends[2]{};
            bool tied[2] = {false, false};
            if (kind == kItemLine) {
                ListHead* v = itm_vertices(item);
                VertexNode* f = vtx_first(v);
                // The last vertex is found by walking the list; a line of one vertex has both ends
                // at the same point.
                VertexNode* l = f;
                for (VertexNode* n = vtx_next(f); n; n = vtx_next(n))
                    l = n;
                ends[0] = vtx_location(f);
                ends[1] = vtx_location(l);
                // A polyline can tie its own ends, which the grid search below cannot see because
                // it skips the item itself. Result 1 ties the first end, 2 the last and 3 both;
                // fewer than three vertices are not tested.
                const int self = vtx_count(v) >= 3 ? geo_polyline_end_contacts(app, aperture, v) : 0;
                tied[0] = self == 1 || self == 3;
                tied[1] = self == 2 || self == 3;
            } else {
                DbPoint c{};
                std::int32_t radius = 0;
                itm_arc_get(item, &c, &radius, &ends[0], &ends[1]);
            }
            for (int e = 0; e < 2; ++e) {
                if (tied[e])
                    continue;
                Box fb{};
                // The search covers the aperture's whole box at the end point, so a neighbour that
                // meets the round end without reaching its centre is still found.
                sel_flash_box(app, ends[e].x, ends[e].y, item->aperture, &fb);
                GridCell* cursor = nullptr;
                for (ItemRef* o = spatial_grid_query_first(kD2rGrid, fb.minx, fb.maxy, fb.maxx, fb.miny, &cursor);
                     o && !tied[e]; o = grid_query(kD2rGrid, fb.minx, fb.maxy, fb.maxx, fb.miny, o, &cursor)) {
                    Item* other = d2r_item(o);
                    // The grid holds a copy of this member too; without the identity check each
                    // draw would touch itself and no end would ever be loose.
                    if (!other || other == item || !d2r_boxes_meet(d2r_box(app, other), fb))
                        continue;
                    tied[e] = itm_touches_shape(app, ends[e].x, ends[e].y, aperture, other) != 0;
                }
            }
            // One loose end is enough. A draw picked on its own, with nothing touching it, is
            // dropped here as well, which leaves the group empty and makes d2r_grow_group return
            // kD2rEmpty.
            if (!tied[0] || !tied[1]) {
                ref_list_remove(g.refs, r);
                r->next = nullptr;
                ref_unhighlight(r);
                draw_ref(app, r, kD2rDrawNormal);
                ref_release(r);
            }
        }
        ++done;
        // Whole percent by integer division: 50 of 200 members gives 25. A zero return from
        // ui_progress means Cancel and ends the loop.
        if (meter)
            cancelled = !ui_progress(title, 100 * done / members);
        r = next;
    }
    if (meter)
        ui_progress(title, -1);
    grid_clear(kD2rGrid);
    return !cancelled;
}

// The filter restricted to one layer for the flood.
SelectionFilter* d2r_layer_filter(AppState* app, LayerRec* layer)
{
    SelectionFilter* f = edit_filter_new(app);
    if (!f)
        return nullptr;
    // The user's filter is copied first so its other settings carry over; then the layers are
    // cleared and only the draws of this one are enabled. The caller frees the result.
    edit_filter_copy(app, g_d2r.filter, f);
    edit_filter_reset_layers(app, f, 0);
    edit_filter_set_draw_layer(app, f, layer, 1);
    return f;
}

// Every accepted draw touching the group joins it, through a grid of the
// layer's candidates; false when the cancel box stopped it.
bool d2r_flood(AppState* app, D2rGroup& g, ItemRef* seed)
{
    Item* seed_item = d2r_item(seed);
    SelectionFilter* f = d2r_layer_filter(app, seed_item->layer);
    // Without a filter, and likewise without candidates below, the flood still counts as completed
    // and the group keeps only its seed.
    if (!f)
        return true;
    Box ext{};
    ListHead* found = nullptr;
    if (sel_layer_extents(app, seed_item->layer, &ext))
        found = pick_items_collect(app, ext.minx, ext.maxy, ext.maxx, ext.miny, 1, 0, f);
    edit_filter_free(app, f);
    if (!found)
        return true;
    Box all{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
    for (auto* r = static_cast<ItemRef*>(found->first); r; r = r->next) {
        const Box b = d2r_box(app, d2r_item(r));
        all = Box{std::min(all.minx, b.minx), std::max(all.maxy, b.maxy), std::max(all.maxx, b.maxx),
                  std::min(all.miny, b.miny)};
    }
    grid_build(kD2rGrid, all.minx, all.maxy, all.maxx, all.miny);
    while (ItemRef* r = ref_list_pop(found)) {
        r->next = nullptr;
        Item* it = d2r_item(r);
        // The seed is already in the group through its own reference, and highlighted items belong
        // to this or another group. Filing either would let one item be taken twice.
        if (!it || it == seed_item || d2r_used(r)) {
            ref_release(r);
            continue;
        }
        const Box b = d2r_box(app, it);
        grid_insert(kD2rGrid, r, &b);
    }
    lst_free_head(found);

    ui_status_cancel_open(app, "Draw To Poly");
    bool cancelled = false;
    int polled = 0;
    // The list grows while it is walked: draws appended below are reached later as members
    // themselves, so the search spreads outward until a whole pass over the list adds nothing.
    // With A touching B and B touching C, A brings in B, and B then brings in C.
    for (auto* m = static_cast<ItemRef*>(g.refs->first); m && !cancelled; m = m->next) {
        Item* member = d2r_item(m);
        const Box mb = d2r_box(app, member);
        // Hits are gathered first and moved after the query ends, because taking entries out of
        // the grid would disturb the cursor that is still walking it.
        std::vector<ItemRef*> taken;
        GridCell* cursor = nullptr;
        for (ItemRef* o = spatial_grid_query_first(kD2rGrid, mb.minx, mb.maxy, mb.maxx, mb.miny, &cursor); o;
             o = grid_query(kD2rGrid, mb.minx, mb.maxy, mb.maxx, mb.miny, o, &cursor)) {
            if (++polled % kD2rPollEvery == 0 && ui_status_cancel_check(app)) {
                cancelled = true;
                break;
            }
            Item* other = d2r_item(o);
            if (!other || d2r_used(o) || !d2r_boxes_meet(d2r_box(app, other), mb))
                continue;
            // Meeting boxes only suggest contact; two diagonal lines can have overlapping boxes
            // and never touch, so the shapes decide.
            if (itm_items_touch(app, member, nullptr, other, nullptr, nullptr, 0, 0))
                taken.push_back(o);
        }
        for (ItemRef* o : taken) {
            const Box ob = d2r_box(app, d2r_item(o));
            // Removal from the grid hands the reference over to the group. An entry no longer
            // filed gives null and is skipped, so it cannot be appended twice.
            if (ItemRef* filed = grid_remove(kD2rGrid, o, &ob)) {
                filed->next = nullptr;
                ref_list_append(g.refs, filed);
                ref_highlight(filed);
                draw_ref(app, filed, kD2rDrawHighlight);
            }
        }
    }
    if (!cancelled)
        ui_status_cancel_close(app);
    grid_clear(kD2rGrid);
    return !cancelled;
}

// The group's net: the first member's net; a second one makes it none and,
// outside a macro, asks whether to go on. False when that was cancelled.
bool d2r_check_nets(AppState* app, D2rGroup& g)
{
    NetRec* net = nullptr;
    bool mixed = false;
    for (auto* r = g.refs ? static_cast<ItemRef*>(g.refs->first) : nullptr; r; r = r->next) {
        NetRec* n = ref_item_net(r);
        // Members without a net do not count as a second one: net 1, none, net 1 gives net 1,
        // while net 1, net 2 gives none.
        if (!n)
            continue;
        if (!net)
            net = n;
        else if (n != net)
            mixed = true;
    }
    g.net = mixed ? nullptr : net;
    // The prompt returns 0 for OK. In a macro the group goes on without a net and nothing is
    // asked.
    if (mixed && !app->command->macro_running &&
        ui_ask_ok_cancel(app, "Do you want to proceed with Line not in a Net\nMay Cause Opens",
                         "Multiple Nets involved") != 0)
        return false;
    return true;
}

// every result polygon and void within the vertex limit, or the user agrees
bool d2r_check_vertices(AppState* app, ListHead* polygons)
{
    bool over = false;
    for (Item* p = itm_first(polygons); p && !over; p = itm_next(p)) {
        over = vtx_count(itm_vertices(p)) > kD2rVertexLimit;
        for (Item* v = itm_first(itm_poly_voids(p)); v && !over; v = itm_next(v))
            over = vtx_count(itm_vertices(v)) > kD2rVertexLimit;
    }
    // A macro accepts any size; otherwise the answer decides, and a no makes d2r_convert_group
    // fail before it has changed anything.
    if (!over || app->command->macro_running)
        return true;
    return ui_ask_yes_no(app,
                         "A polygon being converted, or one of it's voids, has more than 16000 vertices.\n"
                         "This may crash some photoplotters.\nConvert this data to a polygon?",
                         kD2rTitle) == kAnswerYes;
}

// Copies positions only into a new list, because d2r_convert_group deletes the union result once
// the polygons are made.
ListHead* d2r_vertex_copy(ListHead* from)
{
    ListHead* to = vtx_list_new();
    for (VertexNode* v = vtx_first(from); v; v = vtx_next(v))
        vtx_append(to, v->x, v->y, 0);
    return to;
}

// The result polygons made as plain polygons with voids, in the net's item
// list (registered under it) or the editor's.
void d2r_make_polygons(AppState* app, ListHead* result, NetRec* net)
{
    ListHead* list = net ? net_items(net) : dsn_item_list(app);
    Item* lead = itm_first(result);
    // The first result polygon sets layer, aperture, flags and width for all of them and their
    // voids, so the result must not be empty; d2r_convert_group checks that.
    const DrawAttr attr{lead->layer, lead->aperture, lead->flags, lead->width};
    for (Item* p = lead; p; p = itm_next(p)) {
        Item* made = itm_add_poly(app, list, d2r_vertex_copy(itm_vertices(p)), &attr, 1, 0, net, 1);
        if (!made)
            continue;
        ListHead* voids = itm_poly_void_list(made);
        // Voids go into the new polygon's own void list with -1 where the outline has 1, and carry
        // no net.
        for (Item* v = itm_first(itm_poly_voids(p)); v && voids; v = itm_next(v))
            itm_add_poly(app, voids, d2r_vertex_copy(itm_vertices(v)), &attr, -1, 0, nullptr, 0);
        draw_item(app, made, kD2rDrawNormal);
    }
    app_mark_modified(app);
}

// Computes the union before touching the originals, so a failed union, an empty result or a
// declined vertex question leaves the group intact for the caller to drop. On success the
// references are released but the list head is left, and d2r_convert_all frees it.
bool d2r_convert_group(AppState* app, D2rGroup& g)
{
    ItemRef* first = static_cast<ItemRef*>(g.refs->first);
    ListHead* result = g_d2r_union(app, first, 0, "Draw 2 Raster Converting Data");
    if (!result)
        return false;
    bool ok = itm_first(result) && d2r_check_vertices(app, result);
    if (ok) {
        // Erasing, unhighlighting and sel_apply_list all reach the draws through the references,
        // so these are released only afterwards, before the new polygons are added and drawn.
        draw_ref_list(app, g.refs, kD2rDrawErase);
        ref_list_unhighlight(g.refs);
        sel_apply_list(app, g.refs, 15, 4);
        ref_release_list(g.refs);
        d2r_make_polygons(app, result, g.net);
    }
    // The union result is temporary, so it is deleted with undo recording off; the pop restores
    // the earlier recording state.
    undo_push_recording(0);
    itm_list_delete_all(app, result, 0);
    lst_free_head(result);
    undo_pop_recording();
    return ok;
}

// A new group grown from the picked reference (which it takes).
int d2r_grow_group(AppState* app, ItemRef* ref)
{
    // The group is registered before the item is checked, so on a refusal or cancel it is already
    // the last entry and d2r_drop_last can clean up, picked reference included.
    g_d2r.groups.push_back(D2rGroup{lst_new(), nullptr});
    D2rGroup& g = g_d2r.groups.back();
    ref->next = nullptr;
    ref_list_append(g.refs, ref);
    Item* item = d2r_item(ref);
    if (itm_kind(item) == kItemPoly) {
        int fill_class = -1;
        if (poly_fill_class(item, &fill_class) != 0)
            return kD2rRefused;
        // Only fill class 1 is accepted. Such a polygon forms a group by itself: it is neither
        // flooded nor checked for antennae.
        if (fill_class != 1) {
            ui_message_box(app, "Can only convert Solid, Vector filled polygons\ninto a Raster Polygon", kD2rTitle);
            return kD2rRefused;
        }
        ref_highlight(ref);
        draw_ref(app, ref, kD2rDrawHighlight);
        return kD2rPolygon;
    }
    ref_highlight(ref);
    draw_ref(app, ref, kD2rDrawHighlight);
    // The order matters: antennae can be judged only once all touching draws have joined. Both
    // steps use the same grid, and each clears it before returning.
    if (!d2r_flood(app, g, ref) || !d2r_drop_antennae(app, g))
        return kD2rCancelled;
    return lst_is_empty(g.refs) ? kD2rEmpty : kD2rDraws;
}

void d2r_drop_last()
{
    AppState* app = app_state_current();
    if (g_d2r.groups.empty())
        return;
    d2r_group_drop(app, g_d2r.groups.back());
    g_d2r.groups.pop_back();
}

// Runs at start and again on resume, so the layers then on display are taken up. The order counts:
// layers are cleared before the displayed ones are enabled and type 21 is taken out, and all kinds
// are switched off before the wanted ones are set.
void d2r_filter_setup(AppState* app)
{
    SelectionFilter* f = g_d2r.filter;
    edit_filter_reset(app, f, 1);
    edit_filter_parse_dcodes(app, f, app->session->filter_texts[0]);
    edit_filter_reset_layers(app, f, 0);
    edit_filter_layers_from_display(app, f);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (l->type == 21) {
            edit_filter_set_draw_layer(app, f, l, 0);
            edit_filter_set_flash_layer(app, f, l, 0);
        }
    edit_filter_set_all_kinds(app, f, 0);
    edit_filter_set_kind(app, f, 11, 1);
    edit_filter_set_kind(app, f, 35, 1);
    for (int off : {2, 5, 6, 8, 10, 27, 28})
        edit_filter_set_kind(app, f, off, 0);
}

void d2r_toolbar(AppState* app)
{
    ui_toolbar_clear(app);
    ui_toolbar_add_tab(app, 2, 7.0 / 12.0);
    ui_toolbar_add(app, 1128);
    ui_toolbar_add(app, 1153);
    ui_toolbar_arrange(app);
}

void d2r_prompt(AppState* app)
{
    bool any = false;
    for (const D2rGroup& g : g_d2r.groups)
        any = any || !lst_is_empty(g.refs);
    // In window mode sub_state 2 means a box was just finished and the next pick is a first corner
    // again.
    if (g_d2r.window)
        ui_status_message(app, app->command->sub_state == 2
                                   ? "D2R: Pick 1st corner; 'W' = Single; Ctl to Unselect"
                                   : "D2R: Pick Another; 'W' to Window; Ctl to Unselect; Right Btn to Convert");
    else
        ui_status_message(app, any ? "D2R: Pick Another; 'W' to Window; Ctl to Unselect; Right Btn to Convert"
                                   : "D2R: Pick a Draw which is part of stroked polygon; 'W' to Window");
}

// A group grown from the reference, its nets checked: false when the
// user cancelled (the caller posts the command that drops it).
bool d2r_pick_grow(AppState* app, ItemRef* ref, bool* cancelled)
{
    const int result = d2r_grow_group(app, ref);
    *cancelled = result == kD2rCancelled;
    // False leaves the group in place for the posted command. An empty, refused or cancelled group
    // is dropped at once and gives true, so the caller posts nothing for it.
    if (result == kD2rDraws || result == kD2rPolygon)
        return d2r_check_nets(app, g_d2r.groups.back());
    d2r_drop_last();
    return true;
}

// Window mode's second corner: a group from every accepted item in the box
// not yet used.
void d2r_window(AppState* app, const Box& box)
{
    ui_status_message(app, "Draw 2 Raster: Finding Draws of stroked polygon . . .");
    const std::uint8_t mode = app->session->select_mode;
    ListHead* found = pick_items_collect(app, box.minx, box.maxy, box.maxx, box.miny, mode & 0x20, 0, g_d2r.filter);
    while (ItemRef* r = found ? ref_list_pop(found) : nullptr) {
        r->next = nullptr;
        // Growing a group marks draws further down this list. With five lines of one area in the
        // box, the first takes in the other four, and their references are released here instead
        // of starting groups of their own.
        if (d2r_used(r)) {
            ref_release(r);
            continue;
        }
        bool cancelled = false;
        if (!d2r_pick_grow(app, r, &cancelled)) {
            // Declining the net question here posts the cancel command, whereas a single pick
            // posts the reject command.
            if (!app->command->macro_running)
                cmd_macro_post(app, kD2rCancelMacro, 0, 0, 0, 0, 0, nullptr);
            break;
        }
        if (cancelled)
            break;
    }
    if (found) {
        // Leaving the loop early leaves references in the list, and they are released along with
        // it.
        ref_release_list(found);
        lst_free_head(found);
    }
}

// Ctrl: the group holding the nearest accepted item at the point is
// dropped; repeated picks step through the items there until one repeats.
void d2r_unselect(AppState* app, std::int32_t x, std::int32_t y)
{
    // Only item pointers are kept, for comparison; each picked reference is released straight
    // away. An item coming round again means everything at the point was tried, which ends the
    // loop.
    std::vector<Item*> seen;
    for (;;) {
        ItemRef* hit = pick_item_near(app, x, y, app_snap_distance(app), g_d2r.filter);
        Item* item = d2r_item(hit);
        ref_release(hit);
        if (!item || std::find(seen.begin(), seen.end(), item) != seen.end())
            break;
        seen.push_back(item);
        for (std::size_t i = 0; i < g_d2r.groups.size(); ++i)
            for (auto* r = static_cast<ItemRef*>(g_d2r.groups[i].refs->first); r; r = r->next)
                if (d2r_item(r) == item) {
                    d2r_group_drop(app, g_d2r.groups[i]);
                    // Erasing shifts the groups and invalidates the loop's references, so the
                    // function returns at once.
                    g_d2r.groups.erase(g_d2r.groups.begin() + std::ptrdiff_t(i));
                    return;
                }
    }
    ui_message_box(app, "No selected data found", kD2rTitle);
}

void d2r_single(AppState* app, std::int32_t x, std::int32_t y)
{
    ui_status_message(app, "Draw 2 Raster: Finding Draws of stroked polygon . . .");
    ItemRef* hit = pick_item_near(app, x, y, app_snap_distance(app), g_d2r.filter);
    if (!hit) {
        g_d2r.last_pick = -1;
        return;
    }
    if (d2r_used(hit)) {
        ref_release(hit);
        g_d2r.last_pick = 0;
        return;
    }
    bool cancelled = false;
    if (!d2r_pick_grow(app, hit, &cancelled) && !app->command->macro_running)
        cmd_macro_post(app, kD2rRejectMacro, 0, 0, 0, 0, 0, nullptr);
    g_d2r.last_pick = cancelled ? kD2rCancelled : 1;
}

// Ends the command and undoes its session changes: pending groups dropped, filter freed, snap and
// toolbar restored, Ctrl bit cleared. Nulling the filter keeps a repeated call from freeing it
// twice and makes later point events return 0.
void d2r_finish(AppState* app)
{
    CommandState* c = app->command;
    c->done = 1;
    app->session->filter_texts[0][0] = '\0';
    for (D2rGroup& g : g_d2r.groups)
        d2r_group_drop(app, g);
    g_d2r.groups.clear();
    if (g_d2r.filter)
        edit_filter_free(app, g_d2r.filter);
    g_d2r.filter = nullptr;
    app->settings->object_snap[app->current_editor] = g_d2r.saved_snap;
    ui_toolbar_build(app);
    g_d2r.last_pick = -1;
    app->session->select_mode &= std::uint8_t(~kD2rCtrlBit);
    g_d2r.running = false;
}

}  // namespace

// Swaps the union routine used by d2r_convert_group and returns the previous one so the caller can
// restore it; null selects dff_union_of_refs.
D2rUnionFn d2r_set_union(D2rUnionFn fn)
{
    D2rUnionFn before = g_d2r_union;
    g_d2r_union = fn ? fn : dff_union_of_refs;
    return before;
}

int d2r_group_count() { return int(g_d2r.groups.size()); }

// Converts the groups in order and stops at the first failure: that group and the later ones are
// dropped unconverted, while polygons already made stay. Returns 1 on success, also with nothing
// to convert, and 0 on failure.
int d2r_convert_all(AppState* app)
{
    int n = 0;
    for (const D2rGroup& g : g_d2r.groups)
        n += lst_is_empty(g.refs) ? 0 : 1;
    int k = 0;
    bool failed = false;
    std::vector<D2rGroup> groups;
    // The groups move to a local vector, so the shared list is already empty when the prompt is
    // chosen at the end.
    groups.swap(g_d2r.groups);
    for (D2rGroup& g : groups) {
        if (failed || lst_is_empty(g.refs)) {
            d2r_group_drop(app, g);
            continue;
        }
        char text[96];
        // Empty groups are left out of both numbers: three groups with one empty show 1 of 2, then
        // 2 of 2.
        std::snprintf(text, sizeof text, "Draw 2 Raster: Converting %d of %d Draws to Raster polygon . . .", ++k, n);
        ui_status_message(app, text);
        if (d2r_convert_group(app, g)) {
            if (g.refs)
                lst_free_head(g.refs);
            g.refs = nullptr;
        } else {
            failed = true;
            d2r_group_drop(app, g);
        }
    }
    if (g_d2r.running)
        d2r_prompt(app);
    return failed ? 0 : 1;
}

// Drops every pending group but leaves the command running, ready for new picks.
int d2r_cancel(AppState* app)
{
    for (D2rGroup& g : g_d2r.groups)
        d2r_group_drop(app, g);
    g_d2r.groups.clear();
    return 1;
}

// Drops only the newest group; earlier ones stay selected.
int d2r_reject(AppState*)
{
    d2r_drop_last();
    return 1;
}

// Event handler of the command. It returns 0 only when there is no filter to work with, at start
// or on a point event, and 1 otherwise.
int d2r_command(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    SessionState* ss = app->session;
    switch (event) {
    case kEventStart:
        c->sub_state = 0;
        c->done = 0;
        ss->filter_texts[0][0] = '\0';
        g_d2r.filter = edit_filter_new(app);
        if (!g_d2r.filter) {
            c->done = 1;
            return 0;
        }
        g_d2r.running = true;
        g_d2r.last_pick = -1;
        g_d2r.window = 0;
        // Must be read before the snap is forced to 1 below, or d2r_finish would restore the
        // forced value.
        g_d2r.saved_snap = app->settings->object_snap[app->current_editor];
        d2r_filter_setup(app);
        app->settings->object_snap[app->current_editor] = 1;
        d2r_toolbar(app);
        d2r_draw_groups(app, kD2rDrawHighlight);
        break;
    case kEventPoint:
        if (!g_d2r.filter)
            return 0;
        g_d2r.window = (ss->select_mode & kD2rWindowBit) ? 1 : 0;
        edit_filter_range_reset(g_d2r.filter);
        // Ctrl is tested before window mode, so a Ctrl pick unselects in either mode and leaves a
        // stored first corner alone.
        if (ss->select_mode & kD2rCtrlBit) {
            d2r_unselect(app, x, y);
        } else if (g_d2r.window) {
            if (c->sub_state != 3) {
                c->p1x = x;
                c->p1y = y;
                c->sub_state = 3;
            } else {
                // The corners may come in any order: (500, 100) then (200, 400) gives x from 200
                // to 500 and y from 100 to 400.
                const Box box{std::min(c->p1x, x), std::max(c->p1y, y), std::max(c->p1x, x),
                              std::min(c->p1y, y)};
                d2r_window(app, box);
                c->sub_state = 2;
            }
        } else {
            d2r_single(app, x, y);
        }
        break;
    case kEventBack: {
        bool any = false;
        for (const D2rGroup& g : g_d2r.groups)
            any = any || !lst_is_empty(g.refs);
        // With nothing selected this event ends the command; otherwise it asks whether to convert
        // and posts the OK or cancel command. In a macro it posts neither.
        if (!any) {
            d2r_finish(app);
            break;
        }
        if (!c->macro_running) {
            if (ui_ask_ok_cancel(app, "Convert this data into a Raster Polygon?", kD2rTitle) == 0) {
                cmd_macro_post(app, kD2rOkMacro, 0, 0, 0, 0, 0, nullptr);
                if (g_d2r.filter)
                    edit_filter_range_reset(g_d2r.filter);
            } else {
                cmd_macro_post(app, kD2rCancelMacro, 0, 0, 0, 0, 0, nullptr);
            }
        }
        break;
    }
    case kEventEnd:
        d2r_finish(app);
        break;
    case kEventResume:
        if (g_d2r.filter) {
            d2r_filter_setup(app);
            app->settings->object_snap[app->current_editor] = 1;
            d2r_toolbar(app);
            d2r_draw_groups(app, kD2rDrawHighlight);
        }
        break;
    default:
        break;
    }
    // No prompt after the command has finished, nor on suspend, where it would overwrite the
    // status line.
    if (!c->done && event != kEventSuspend)
        d2r_prompt(app);
    return 1;
}
