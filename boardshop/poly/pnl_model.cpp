// The Panel editor's model (PanelModel): made with the application state,
// emptied when a design is begun or opened, prepared when the Panel editor
// is entered; its accessors and the step-image display settings.
#include <cmath>
#include <cstring>
#include <strings.h>

#include "design/design.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "poly/panel_records.h"
#include "poly/poly.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

namespace {

constexpr double kMdlSameAngle = 0.001;  // degrees: images this close count as equally turned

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
    return 1;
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
