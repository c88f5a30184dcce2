// The Panel editor's model (PanelModel): made with the application state,
// emptied when a design is begun or opened, prepared when the Panel editor
// is entered; its accessors and the step-image display settings.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "aperture/aperture.h"
#include "design/design.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "checks/checks.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "poly/panel_records.h"
#include "poly/poly.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

namespace {

constexpr double kMdlSameAngle = 0.001;  // degrees: images this close count as equally turned
constexpr int kMdlHighlightMode = 4;     // the drawing mode that highlights

void mdl_items_empty(ListHead* items)
{
    itm_list_free_items(items);
}

void mdl_pads_empty(ListHead* pads)
{
    while (PadNode* p = pad_first(pads)) {
        PadNode* prev = nullptr;
        PadNode* next = nullptr;
        pad_list_unlink(pads, p, &prev, &next);
        pad_free(p);
    }
}

void mdl_insts_empty(AppState* app, ListHead* insts)
{
    while (insts && insts->first)
        sym_inst_delete(app, insts, static_cast<SymInst*>(insts->first));
}

}  // namespace

// The extents of the design's own data, whatever editor is current.
int pnl_design_extents(AppState* app, Box* box)
{
    if (!app || !box)
        return 0;
    const int editor = app->current_editor;
    ListHead* list = app->current_list;
    app->current_editor = kEditorCam;
    app->current_list = app->lists[0];
    const int found = sel_all_extents(app, box);
    app->current_editor = editor;
    app->current_list = list;
    return found;
}

// ---- life -------------------------------------------------------------------------------------

PanelModel* pnl_model_new(AppState* state)
{
    auto* panel = static_cast<PanelModel*>(mem_alloc(sizeof(PanelModel)));
    if (!panel)
        return nullptr;
    std::memset(panel, 0, sizeof *panel);
    panel->params = static_cast<PanelParams*>(mem_alloc(sizeof(PanelParams)));
    if (!panel->params) {
        mem_free(panel, sizeof *panel);
        return nullptr;
    }
    pnl_params_init(panel->params);
    panel->state = state;
    panel->items = lst_new_counted();
    panel->pads = lst_new_counted();
    panel->attributes = lst_new_counted();
    panel->symbol_insts = lst_new_counted();
    panel->align_pins = lst_new_counted();
    panel->symbols.next_id = 1;
    panel->images.owner = state;
    panel->images.next_id = 1;
    panel->images_changed = 1;
    panel->bitblt_images = 1;
    return panel;
}

void pnl_model_free(PanelModel* panel)
{
    if (!panel)
        return;
    AppState* app = panel->state;
    panel->images.owner = nullptr;
    pnl_images_clear(&panel->images);
    mdl_insts_empty(app, panel->symbol_insts);
    itm_list_free(panel->items);
    pad_list_free_plain(panel->pads);
    att_list_free(panel->attributes);
    lst_free_head(panel->symbol_insts);
    align_pin_list_free(app, panel->align_pins);
    pnl_vents_clear(&panel->vents);
    pnl_symbols_clear(&panel->symbols);
    mem_free(panel->params, sizeof(PanelParams));
    mem_free(panel, sizeof *panel);
}

int pnl_model_reset(PanelModel* panel)
{
    if (!panel)
        return 0;
    AppState* app = panel->state;
    undo_suspend_and_clear(app);
    pnl_images_clear(&panel->images);
    mdl_items_empty(panel->items);
    mdl_pads_empty(panel->pads);
    align_pin_list_free_points(panel->align_pins);
    pnl_symbols_clear(&panel->symbols);
    panel->current_symbol = nullptr;
    pnl_vents_clear(&panel->vents);
    panel->current_vent = nullptr;
    att_list_clear(panel->attributes);
    mdl_insts_empty(app, panel->symbol_insts);
    if (app)
        nc_delete_panel_paths(app);
    panel->images_changed = 1;
    panel->bitblt_images = 1;
    pnl_load_defaults_file(panel);
    pnl_bitblt_read(panel);
    undo_pop_recording();
    return 1;
}

int pnl_reset_and_enter(PanelModel* panel)
{
    if (!panel)
        return 0;
    pnl_model_reset(panel);
    if (panel->state && panel->state->current_editor == kEditorPanel)
        pnl_enter(panel);
    return 1;
}

// Prepares the panel for the Panel editor: defaults, the design's anchor,
// a first image when there is none, and the images' boxes from the
// design's extents.
int pnl_enter(PanelModel* panel)
{
    AppState* app = panel ? panel->state : nullptr;
    if (!app)
        return 0;
    PanelParams* p = panel->params;
    symlib_load_once(app);
    if (p && !p->setup_done) {
        pnl_load_defaults_file(panel);
        pnl_bitblt_read(panel);
    }
    Box ext{};
    if (!app->design || !pnl_design_extents(app, &ext))
        return 0;
    Design* d = app->design;
    if (!d->anchor_set) {
        d->anchor_x = d->anchor_y = 0;
        d->anchor_set = 1;
        char value[16] = "";
        ini_read("Show Messages", "Panelization_Anchor_Set_Warning", "Yes", value, int(sizeof value));
        if (strcasecmp(value, "No") != 0) {
            const int again = ui_message_box_show_again(
                app, "No Panelization Anchor was set in PCB so setting Panelization Anchor to (0,0)", "Anchor set");
            ini_write("Show Messages", "Panelization_Anchor_Set_Warning", again ? "Yes" : "No");
        }
    }
    undo_push_recording(0);
    if (!panel->images.head.first) {
        if (StepImage* image = pnl_image_new(app)) {
            image->loc_x = d->anchor_x - ext.minx;
            image->loc_y = d->anchor_y - ext.miny;
            pnl_image_refresh_transform(image);
            pnl_images_append(&panel->images, image);
            panel->images_changed = 1;
        }
    }
    undo_pop_recording();
    pnl_images_set_boxes(&panel->images, &ext);
    if (p) {
        p->image_box = ext;
        p->image_w = ext.maxx - ext.minx;
        p->image_h = ext.maxy - ext.miny;
        pnl_outline_changed(panel);
    }
    pnl_vents_compute_boundaries(app, panel);
    pnl_vents_settle(app, panel);
    return 1;
}

namespace {

constexpr std::int32_t kMdlSrMargin = 50800000;  // 4,000 mil added to the data's size for a panel
constexpr int kMdlSrNumbers = 256;                // numbers 1..255

// the step-and-repeat number with the most offsets (the first of equal counts)
int mdl_sr_chosen()
{
    const int free_id = std::min(app_sr_free_id(), kMdlSrNumbers);
    int chosen = 0, most = 0;
    for (int n = 1; n < free_id; ++n)
        if (app_sr_offset_count(n) > most) {
            most = app_sr_offset_count(n);
            chosen = n;
        }
    return chosen;
}

// Untagged items and pads become the panel's own drawing and flashes; the
// tagged ones stay as board data and lose their number.
void mdl_sr_take_panel_data(AppState* app, PanelModel* panel)
{
    ListHead* items = dsn_item_list(app);
    for (Item* it = itm_first(items); it;) {
        Item* next = itm_next(it);
        if (it->sr != 0) {
            it->sr = 0;
        } else {
            Item* before = nullptr;
            Item* after = nullptr;
            itm_list_unlink(items, it, &before, &after);
            itm_unhighlight(it);
            itm_unindex(app, it);
            it->index_prev = nullptr;
            itm_list_append(panel->items, it);
        }
        it = next;
    }
    ListHead* pads = dsn_pad_list(app);
    for (auto* pad = static_cast<PadNode*>(pads ? pads->first : nullptr); pad;) {
        PadNode* next = pad->next;
        if (pad->sr != 0) {
            pad->sr = 0;
        } else {
            PadNode* before = nullptr;
            PadNode* after = nullptr;
            pad_list_unlink(pads, pad, &before, &after);
            pad_unhighlight(pad);
            if (pad->layer_ref)
                ref_node_remove(app, lyr_pad_refs(pad->layer), pad->layer_ref);
            pad->layer_ref = nullptr;
            pad->next = nullptr;
            pad_list_append_node(panel->pads, pad);
        }
        pad = next;
    }
    for (auto* c = static_cast<Component*>(dsn_component_list(app) ? dsn_component_list(app)->first : nullptr); c;
         c = c->next)
        c->sr = 0;
    for (auto* v = static_cast<Via*>(dsn_via_list(app) ? dsn_via_list(app)->first : nullptr); v; v = v->next)
        v->sr = 0;
}

// the film box set to the panel's box: centred when the box is, else lower left
void mdl_film_from_panel(AppState* app, const PanelParams* p)
{
    Settings* s = app->settings;
    if (!s)
        return;
    const Box box = pnl_panel_box(p);
    const int mode = box.minx != 0 || box.miny != 0 ? 3 : 1;
    filmbox_history_add(s, p->width, p->height, mode);
    s->film_box[0] = box.minx;
    s->film_box[1] = box.maxy;
    s->film_box[2] = box.maxx;
    s->film_box[3] = box.miny;
    s->output.filmbox_origin = mode;
}

}  // namespace

// An older design's step-and-repeat table becomes step images: the number
// with the most offsets is kept (its data is the board), the untagged data
// becomes the panel's own, and an image is made at the origin and at each
// of the number's offsets.
int pnl_import_step_repeat(AppState* app)
{
    PanelModel* panel = app ? app->panel : nullptr;
    if (!panel || !app->design || app_sr_count() == 0)
        return 0;
    const int chosen = mdl_sr_chosen();
    expl_sr_keep_group(app, chosen);
    mdl_sr_take_panel_data(app, panel);
    Design* d = app->design;
    d->anchor_x = d->anchor_y = 0;
    d->anchor_set = 1;
    Box ext{};
    pnl_design_extents(app, &ext);
    undo_push_recording(0);
    std::int32_t point[2] = {0, 0};
    SrOffset* offset = nullptr;
    bool origin = true;
    do {
        if (StepImage* image = pnl_image_new(app)) {
            image->loc_x = origin ? 0 : point[0];
            image->loc_y = origin ? 0 : point[1];
            pnl_image_refresh_transform(image);
            pnl_images_append(&panel->images, image);
        }
        origin = false;
        offset = app_sr_next_offset(chosen, point, offset);
    } while (offset);
    undo_pop_recording();
    app_sr_free_all();
    pnl_images_set_boxes(&panel->images, &ext);
    PanelParams* p = panel->params;
    if (!p)
        return 1;
    p->image_box = ext;
    p->image_w = ext.maxx - ext.minx;
    p->image_h = ext.maxy - ext.miny;
    p->outline_box = ext;
    p->outline_w = p->image_w;
    p->outline_h = p->image_h;
    pnl_images_recompute(&panel->images);
    if (!p->setup_done) {
        const std::int32_t* film = app->settings ? app->settings->film_box : nullptr;
        const std::int32_t fw = film ? std::abs(film[2] - film[0]) : 0, fh = film ? std::abs(film[1] - film[3]) : 0;
        if (fw >= 1 && fh >= 1) {
            p->width = fw;
            p->height = fh;
        } else {
            p->width = p->image_w + kMdlSrMargin;
            p->height = p->image_h + kMdlSrMargin;
        }
        p->border = 0;
        p->min_spacing_x = p->min_spacing_y = 0;
        mdl_film_from_panel(app, p);
        p->setup_done = 1;
    }
    return 1;
}

// The panel made the design: every drawn item and flash of the panel (its
// own data and the design once per step image) replaces the design's data,
// the board NC paths are copied once per image and become the board's, and
// the panel is emptied. Not undoable.
int pnl_flatten_replace_design(PanelModel* panel)
{
    AppState* app = panel ? panel->state : nullptr;
    if (!app || !app->design)
        return 0;
    undo_suspend_and_clear(app);
    ListHead* items = pnl_flatten_items(app);
    ListHead* pads = pnl_flatten_flashes(app);
    // the design's own data goes, its lists stay
    lst_delete_all(app, dsn_item_list(app));
    pad_list_delete_all(app, dsn_pad_list(app), 1);
    via_list_delete_all(app, dsn_via_list(app));
    cmp_list_delete_all(app, dsn_component_list(app), 1);
    net_remove_all(app, net_list(app), 1);
    dsn_word37_clear(app);
    dsn_word38_clear(app);
    dsn_word39_clear(app);
    dsn_word40_clear(app);
    if (ListHead* outline = dsn_outline_exchange(app, nullptr))
        vtx_list_free(outline, 1);
    // the NC data once per image, as board paths
    nc_panelize_paths(app);
    nc_delete_board_paths(app);
    nc_flatten_panel_paths(app);
    nced_reorder_layer_paths(app);
    nc_expand_dirty(app);
    while (Item* it = itm_first(items)) {
        Item* before = nullptr;
        Item* after = nullptr;
        itm_list_unlink(items, it, &before, &after);
        itm_list_append(dsn_item_list(app), it);
        it->index_prev = itm_index_add(app, it, it->layer, nullptr);
    }
    while (PadNode* pad = pad_first(pads)) {
        PadNode* before = nullptr;
        PadNode* after = nullptr;
        pad_list_unlink(pads, pad, &before, &after);
        pad->next = nullptr;
        pad_list_append_node(dsn_pad_list(app), pad);
        pad->layer_ref = pad_ref_add(app, pad, pad->layer);
    }
    lst_free_head(items);
    lst_free_head(pads);
    pnl_model_reset(panel);
    app_mark_modified_editor(app, kEditorCam);
    undo_pop_recording();
    return 1;
}

// A new engine copy of the aperture's shape (its first form) at (x, y);
// null for an index without a shape. The caller owns it.
PEGeom* pnl_flash_geometry_at(AppState* app, int index, std::int32_t x, std::int32_t y)
{
    Aperture* a = app && app->apertures ? apt_table_get(app->apertures, index) : nullptr;
    PEGeom* shape = a ? apt_pe_outline(a) : nullptr;
    return shape ? pe_move_copy(shape, x, y) : nullptr;
}

// The step image chosen in Find Step Image's toolbar box drawn highlighted.
int pnl_find_step_highlight_draw(AppState* app)
{
    StepImage* image = app ? pnl_image_by_id(app->panel, app_change_step_image(app)) : nullptr;
    return image ? draw_step_image_mode(app, image, kMdlHighlightMode) : 0;
}

// The outline box follows the board outline, or the image box without one.
int pnl_outline_changed(PanelModel* panel)
{
    PanelParams* p = panel ? panel->params : nullptr;
    if (!p)
        return 0;
    Box b = p->image_box;
    ListHead* outline = dsn_outline(panel->state);
    if (!(outline && vtx_count(outline) > 0 && geo_vertex_list_extents(outline, &b)))
        b = p->image_box;
    p->outline_box = b;
    p->outline_w = b.maxx - b.minx;
    p->outline_h = b.maxy - b.miny;
    return pnl_images_recompute(&panel->images);
}

// ---- accessors --------------------------------------------------------------------------------

ListHead* pnl_items(PanelModel* panel) { return panel ? panel->items : nullptr; }

ListHead* pnl_pads(PanelModel* panel) { return panel ? panel->pads : nullptr; }

ListHead* pnl_attributes(AppState* app)
{
    return app && app->panel ? app->panel->attributes : nullptr;
}

// Before the attribute table opens on the panel: the panel's attribute list
// exists (made again when it went missing).
int pnl_attr_prepare(AppState* app, const char*)
{
    PanelModel* panel = app ? app->panel : nullptr;
    if (!panel)
        return 0;
    if (!panel->attributes)
        panel->attributes = lst_new_counted();
    return panel->attributes ? 1 : 0;
}

ListHead* pnl_align_pins(PanelModel* panel) { return panel ? panel->align_pins : nullptr; }

ListHead* pnl_image_list(PanelModel* panel) { return panel ? &panel->images.head : nullptr; }

StepImage* pnl_first_image(PanelModel* panel)
{
    return panel ? static_cast<StepImage*>(panel->images.head.first) : nullptr;
}

StepImage* pnl_last_image(PanelModel* panel)
{
    return panel ? static_cast<StepImage*>(panel->images.head.last) : nullptr;
}

int pnl_image_count(PanelModel* panel) { return panel ? panel->images.head.count : 0; }

StepImage* pnl_image_by_id(PanelModel* panel, std::int32_t id)
{
    return panel ? pnl_images_find(&panel->images, id) : nullptr;
}

ListHead* pnl_symbol_inst_list(PanelModel* panel) { return panel ? panel->symbol_insts : nullptr; }

SymInst* pnl_first_symbol_inst(PanelModel* panel)
{
    ListHead* list = pnl_symbol_inst_list(panel);
    return list ? static_cast<SymInst*>(list->first) : nullptr;
}

int pnl_symbol_inst_count(PanelModel* panel)
{
    int n = 0;
    for (SymInst* s = pnl_first_symbol_inst(panel); s; s = s->next)
        ++n;
    return n;
}

int pnl_symbol_count(AppState* state)
{
    return state ? pnl_symbol_inst_count(state->panel) : 0;
}

// The Panel editor works on the design's layers: its step images, symbols
// and vents name them.
ListHead* pnl_layer_list(PanelModel* panel)
{
    return panel && panel->state ? panel->state->lists[0] : nullptr;
}

int pnl_panel_size(PanelModel* panel, DbPoint* out)
{
    if (!panel || !panel->params || !out)
        return 0;
    *out = DbPoint{panel->params->width, panel->params->height};
    return 1;
}

Box pnl_model_panel_box(PanelModel* panel)
{
    return pnl_panel_box(panel ? panel->params : nullptr);
}

Box pnl_images_placed_extents(PanelModel* panel)
{
    Box all{715000000, -715000000, -715000000, 715000000};
    for (StepImage* im = pnl_first_image(panel); im; im = im->next)
        geo_box_union(&all, &im->placed_box);
    return all;
}

DbPoint pnl_design_origin(PanelModel* panel)
{
    const Design* d = panel && panel->state ? panel->state->design : nullptr;
    return d ? DbPoint{d->anchor_x, d->anchor_y} : DbPoint{0, 0};
}

// ---- display settings ---------------------------------------------------------------------------

int pnl_bitblt_read(PanelModel* panel)
{
    if (!panel)
        return 0;
    char value[16] = "";
    ini_read("ViewSettings", "BitBlt_StepImages", "No", value, int(sizeof value));
    panel->bitblt_images = strcasecmp(value, "Yes") == 0;
    return 1;
}

int pnl_bitblt_write(PanelModel* panel)
{
    if (!panel)
        return 0;
    return ini_write("ViewSettings", "BitBlt_StepImages", panel->bitblt_images ? "Yes" : "No");
}

int pnl_bitblt_flag(PanelModel* panel) { return panel ? panel->bitblt_images : 0; }

int pnl_set_bitblt_flag(PanelModel* panel, int value)
{
    if (!panel)
        return 0;
    panel->bitblt_images = value != 0;
    return 1;
}

// After the view options changed: the setting is kept and the images'
// boxes and display items rebuilt.
int pnl_refresh(PanelModel* panel)
{
    if (!panel)
        return 0;
    pnl_bitblt_write(panel);
    return pnl_images_recompute(&panel->images);
}

int pnl_images_changed_take(PanelModel* panel)
{
    if (!panel)
        return 0;
    const int changed = panel->images_changed;
    panel->images_changed = 0;
    return changed;
}

int pnl_images_unrotated(PanelModel* panel)
{
    StepImage* first = pnl_first_image(panel);
    if (!first || !(std::fabs(first->angle) <= kMdlSameAngle))
        return 0;
    for (StepImage* im = first->next; im; im = im->next)
        if (!(std::fabs(im->angle - first->angle) <= kMdlSameAngle))
            return 0;
    return 1;
}

int pnl_bitblt_usable(PanelModel* panel)
{
    return pnl_images_unrotated(panel) && pnl_bitblt_flag(panel);
}
