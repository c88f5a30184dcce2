// Raster polygons into vector-filled polygons: each picked polygon is shrunk
// through the polygon engine by the radius of a round D-code, so that strokes
// of that D-code inside the shrunk outline cover the polygon's area, and the
// shrunk polygons are filled solid with their border. The macro commands
// "raster2vect_dcode@" and "raster2vect_cancel@" record the decision.
#include <cstring>
#include <initializer_list>

#include "aperture/aperture.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"

namespace {

constexpr const char* kR2vTitle = "Raster Polygon to Vector Filled";
constexpr int kR2vRoundType = 1;
constexpr int kR2vNoDraw = 15;  // draw mode that draws nothing

// The engine meter's title and whether the user cancelled in it.
struct R2vMeter {
    const char* title;
    bool cancelled;
};
R2vMeter r2v_meter{"", false};

int r2v_meter_callback(int percent)
{
    if (ui_progress(r2v_meter.title, percent < 1 ? 1 : percent) == 0) {
        r2v_meter.cancelled = true;
        return 0;
    }
    return 1;
}

// one engine step under the meter (when shown)
PEGeom* r2v_run(bool show, const char* title, PEGeom* (*step)(PEGeom*, std::int32_t), PEGeom* in, std::int32_t arg)
{
    if (!show)
        return step(in, arg);
    r2v_meter.title = title;
    ui_progress(title, 0);
    pe_set_meter_callback(r2v_meter_callback);
    PEGeom* out = step(in, arg);
    pe_set_meter_callback(nullptr);
    ui_progress(title, -1);
    return out;
}

PEGeom* r2v_merge_step(PEGeom* list, std::int32_t) { return pe_merge(list, 1); }
PEGeom* r2v_shrink_step(PEGeom* g, std::int32_t r) { return pe_over_under_poly(g, -r, 4, 1); }

ListHead* r2v_copy_ring(ListHead* ring)
{
    ListHead* copy = vtx_list_new();
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v)) {
        const DbPoint p = vtx_location(v);
        vtx_append(copy, p.x, p.y, 0);
    }
    return copy;
}

}  // namespace

int apt_first_round_index(ApertureTable* table)
{
    if (!table)
        return -1;
    const int last = apt_table_last_index(table);
    for (int i = 0; i <= last; ++i)
        if (apt_table_valid_index(table, i) && apt_table_get(table, i) &&
            apt_type(apt_table_get(table, i)) == kR2vRoundType)
            return i;
    return -1;
}

int fill_settings_solid_vector(FillSettings* s, int layer, int dcode)
{
    if (!s)
        return 0;
    std::memset(s, 0, sizeof *s);
    s->word[kFwType] = kFillSolid;
    s->word[kFwMethod] = kFillVector;
    s->word[kFwLayer] = layer;
    s->word[kFwDcode] = dcode;
    return 1;
}

ListHead* poly_r2v_shrink(AppState* app, Item* polygon, int index, DrawAttr* attr, int show)
{
    if (!polygon || !attr)
        return nullptr;
    DrawAttr a{};
    itm_get_attr(polygon, &a);
    a.dcode = index;
    a.width = index >= 0 ? -1 : 0;
    *attr = a;
    Aperture* aperture = index >= 0 && app && app->apertures && apt_table_valid_index(app->apertures, index)
                             ? apt_table_get(app->apertures, index)
                             : nullptr;
    const std::int32_t r = aperture ? apt_size_x(aperture) / 2 : 0;
    ListHead* out = lst_new_counted();
    if (!out)
        return nullptr;
    undo_push_recording(0);
    r2v_meter.cancelled = false;
    PEGeom* geom = nullptr;
    if (PEGeom* parts = pe_from_item(polygon, app ? app->apertures : nullptr)) {
        if (pe_first_geom(parts))
            geom = r2v_run(show != 0, "Converting Polygon for vector filling", r2v_merge_step, parts, 0);
        else
            pe_delete_geom(parts);
    }
    if (geom && r >= 1 && !r2v_meter.cancelled) {
        PEGeom* shrunk = r2v_run(show != 0, "Undersizing Polygon for vector filling", r2v_shrink_step, geom, r);
        pe_delete_geom(geom);
        geom = r2v_meter.cancelled ? (pe_delete_geom(shrunk), nullptr) : shrunk;
    }
    if (geom && !r2v_meter.cancelled)
        pe_geom_to_items(geom, &a, 0, out);
    pe_delete_geom(geom);
    undo_pop_recording();
    return out;
}

int poly_r2v_make_filled(AppState* app, const DrawAttr* attr, ListHead* converted, ListHead* target, void* owner,
                         int index, int draw_mode)
{
    if (!attr || !converted || !target)
        return 0;
    int made = 0;
    for (Item* p = itm_first(converted); p; p = itm_next(p)) {
        if (itm_kind(p) != kItemPoly)
            continue;
        Item* item = itm_add_poly(app, target, r2v_copy_ring(p->u.poly.vertices), attr, 1, 1, owner, index);
        if (!item)
            continue;
        FillSettings s{};
        fill_settings_solid_vector(&s, lyr_number(attr->layer), apt_dcode_of_index(attr->dcode));
        FillSettings* copy = nullptr;
        fill_settings_dup(&copy, &s);
        if (FillSettings* old = itm_poly_set_fill_settings(item, copy))
            fill_settings_free(old);
        for (Item* v = itm_first(p->u.poly.voids); v; v = itm_next(v))
            itm_add_poly(app, itm_poly_void_list(item), r2v_copy_ring(v->u.poly.vertices), attr, -1, 0, nullptr, 0);
        poly_fill_solid_and_border(app, item, copy);
        if (draw_mode != kR2vNoDraw)
            draw_item(app, item, draw_mode);
        ++made;
    }
    return made;
}

// converts one picked polygon; 1 when it was replaced
int poly_r2v_convert_one(AppState* app, ItemRef* ref, int index)
{
    if (!ref || ref->kind != 1 || !ref->w2)
        return 0;
    auto* list = static_cast<ListHead*>(ref->w1);
    Item* polygon = static_cast<Item*>(ref->w2);
    if (itm_kind(polygon) != kItemPoly)
        return 0;
    ui_status_message(app, "Converting Raster Polygon to Vector Filled");
    DrawAttr attr{};
    ListHead* converted = poly_r2v_shrink(app, polygon, index, &attr, 1);
    if (!converted)
        return 0;
    int done = 0;
    if (!itm_first(converted)) {
        if (!r2v_meter.cancelled)
            ui_message_box(app, "Polygon is too small to stroke fill with chosen dcode", kR2vTitle);
    } else {
        int reg = 1;
        if (!list)
            list = itm_list_of_editor(app, &reg);
        itm_delete(app, list, polygon, 1);
        poly_r2v_make_filled(app, &attr, converted, list, nullptr, reg, 0);
        app_mark_modified(app);
        done = 1;
    }
    undo_push_recording(0);
    itm_list_delete_all(app, converted, 0);
    undo_pop_recording();
    lst_free_head(converted);
    return done;
}

int poly_r2v_convert_selection(AppState* app, int dcode)
{
    if (!app || !app->selection)
        return 0;
    const int index = apt_index_of_dcode(dcode);
    int converted = 0;
    while (auto* ref = static_cast<ItemRef*>(app->selection->first)) {
        app->selection->first = ref->next;
        if (!ref->next)
            app->selection->last = nullptr;
        --app->selection->count;
        ref->next = nullptr;
        converted += poly_r2v_convert_one(app, ref, index);
        ref_release(ref);
    }
    return converted;
}

int mc_raster2vect_dcode(AppState* app, int dcode) { return poly_r2v_convert_selection(app, dcode); }

int mc_raster2vect_cancel(AppState* app)
{
    if (!app || !app->selection)
        return 0;
    for (auto* ref = static_cast<ItemRef*>(app->selection->first); ref; ref = ref->next)
        if (ref->kind == 1 && ref->w2) {
            itm_unhighlight(static_cast<Item*>(ref->w2));
            draw_item(app, static_cast<Item*>(ref->w2), 0);
        }
    ref_release_list(app->selection);
    return 1;
}

// ---- the command (664) ---------------------------------------------------------


namespace {

constexpr int kR2vToolbarControl = 1153;
constexpr std::uint8_t kR2vGroupBit = 0x80;
constexpr std::uint8_t kR2vUnpickBit = 0x40;
constexpr int kR2vMacroDcode = 10611;
constexpr int kR2vMacroCancel = 10612;

// The command's state for one run.
struct R2vCommand {
    int default_index;         // the D-code offered (table index)
    SelectionFilter* filter;   // displayed layers, kinds 7, 8, 11 and 35
    int saved_snap;            // object snap before the command
    std::uint8_t group_bit;    // the group-selection bit as last seen
    std::int32_t first_x, first_y;
};
R2vCommand r2v_cmd{-1, nullptr, 0, 0, 0, 0};

void r2v_setup(AppState* app)
{
    if (!r2v_cmd.filter)
        r2v_cmd.filter = edit_filter_new(app);
    edit_filter_set_all_kinds(app, r2v_cmd.filter, 0);
    for (int kind : {7, 8, 11, 35})
        edit_filter_set_kind(app, r2v_cmd.filter, kind, 1);
    edit_filter_layers_from_display(app, r2v_cmd.filter);
    app_snap_object_set(app, 1);
    ui_toolbar_clear(app);
    ui_toolbar_add_tab(app, 2, 7.0 / 12.0);
    ui_toolbar_add(app, kR2vToolbarControl);
    ui_toolbar_arrange(app);
    if (app->selection)
        for (auto* ref = static_cast<ItemRef*>(app->selection->first); ref; ref = ref->next)
            if (ref->kind == 1 && ref->w2)
                draw_item(app, static_cast<Item*>(ref->w2), 4);
}

// the first picked item under the point leaves the pick list, drawn normally
void r2v_unpick_at(AppState* app, std::int32_t x, std::int32_t y)
{
    for (auto* ref = static_cast<ItemRef*>(app->selection->first); ref; ref = ref->next) {
        if (ref->kind != 1 || !ref->w2)
            continue;
        auto* item = static_cast<Item*>(ref->w2);
        if (itm_kind(item) == kItemPoly && poly_point_in_item(x, y, item)) {
            itm_unhighlight(item);
            draw_item(app, item, 0);
            edit_sel_remove(app->selection, ref);
            return;
        }
    }
}

// the finish: the question (only when no macro plays: a macro carries its
// answer in the command it recorded), then the D-code dialog
void r2v_finish(AppState* app)
{
    CommandState* c = app->command;
    if (c->sub_state == 3)
        c->sub_state = 2;
    if (!app->selection || !app->selection->first) {
        c->done = 1;
        return;
    }
    if (!c->macro_running) {
        const int answer = ui_message_box_style(app, "Convert this data into a Vector Filled Polygon?", kR2vTitle,
                                                plat::MB_OKCANCEL);
        if (answer == plat::IDCANCEL) {
            mc_raster2vect_cancel(app);
            return;
        }
    }
    plat::HWND owner = app->window ? app->window->main : nullptr;
    for (;;) {
        const int index = dcode_dialog_preset(app, owner, 0, r2v_cmd.default_index);
        if (index < 0) {
            cmd_macro_post(app, kR2vMacroCancel, 0, 0, 0, 0, 0, nullptr);
            return;
        }
        Aperture* a = apt_table_valid_index(app->apertures, index) ? apt_table_get(app->apertures, index) : nullptr;
        if (!a || apt_type(a) != kR2vRoundType) {
            ui_message_box(app, "Must use round dcode to fill", kR2vTitle);
            continue;
        }
        r2v_cmd.default_index = index;
        cmd_macro_post(app, kR2vMacroDcode, apt_dcode_of_index(index), 0, 0, 0, 0, nullptr);
        return;
    }
}

void r2v_end(AppState* app)
{
    app->command->done = 1;
    if (r2v_cmd.filter)
        edit_filter_free(app, r2v_cmd.filter);
    r2v_cmd.filter = nullptr;
    app_snap_object_set(app, r2v_cmd.saved_snap);
    ui_toolbar_build(app);
    if (app->session)
        app->session->select_mode = std::uint8_t(app->session->select_mode & ~kR2vGroupBit);
}

}  // namespace

int poly_r2v_command(AppState* app, int x, int y, int event)
{
    if (!app || !app->command)
        return 0;
    CommandState* c = app->command;
    switch (event) {
    case 0: {
        const int index = apt_first_round_index(app->apertures);
        if (index < 0) {
            ui_message_box(app, "Must use round dcode to fill,\nno round dcode available", kR2vTitle);
            c->done = 1;
            return 1;
        }
        r2v_cmd.default_index = index;
        c->done = 0;
        r2v_cmd.saved_snap = app_snap_object_on(app);
        r2v_cmd.group_bit = app->session ? app->session->select_mode & kR2vGroupBit : 0;
        c->sub_state = r2v_cmd.group_bit ? 2 : 0;
        r2v_setup(app);
        break;
    }
    case 6: {
        r2v_setup(app);
        const std::uint8_t bit = app->session ? app->session->select_mode & kR2vGroupBit : 0;
        if (bit != r2v_cmd.group_bit) {
            r2v_cmd.group_bit = bit;
            c->sub_state = bit ? 2 : 0;
        }
        break;
    }
    case 1:
        if (c->sub_state == 0 || c->sub_state == 1) {
            if (app->session && (app->session->select_mode & kR2vUnpickBit) && app->selection)
                r2v_unpick_at(app, x, y);
            else
                edit_pick_toggle(app, x, y, r2v_cmd.filter, 1);
        } else if (c->sub_state == 2) {
            r2v_cmd.first_x = x;
            r2v_cmd.first_y = y;
            c->sub_state = 3;
        } else if (c->sub_state == 3) {
            Box box{};
            geo_box_from_corners(&box, r2v_cmd.first_x, r2v_cmd.first_y, x, y);
            edit_pick_window(app, &box, r2v_cmd.filter, 1);
            c->sub_state = 2;
        }
        break;
    case 4:
        r2v_finish(app);
        break;
    case 3:
        r2v_end(app);
        break;
    default:
        break;
    }
    if (event != 5 && !c->done && c->sub_state >= 0 && c->sub_state <= 3)
        ui_status_message(app, "Raster 2 Vector: Pick a Raster Polygon");
    return 1;
}
