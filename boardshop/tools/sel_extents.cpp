// How far data reaches: boxes of a layer, of the displayed or all layers of
// the current editor, of footprint, custom-aperture and symbol documents, of
// the panel, of a placed component, a net, the current selection and of the
// design data tagged with one step-and-repeat number.
// Database units; boxes {left, top, right, bottom}, empty as
// {715000000, -715000000, -715000000, 715000000}.
#include <cstdint>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "display/text/vartext.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "poly/poly.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

namespace {

// A footprint pin without its own pad counts this far each way.
constexpr std::int32_t kExtPinHalf = 381000;
// A symbol drill hit, and each end of a drill sequence, this far each way.
constexpr std::int32_t kExtDrillHalf = 635000;
constexpr int kExtPinSmt = 1;
constexpr int kExtPinPadstack = 2;
constexpr int kExtPolyPlaneArea = 2;
constexpr int kExtLayerOn = 0;
constexpr int kExtLayerOff = 1;
constexpr int kExtLayerTop = 0;
constexpr int kExtLayerBottom = 3;
constexpr int kExtNoMemory = -1;  // a layer walk could not start

// The out-of-memory message, said when extents fall short.
void ext_memory_message()
{
    msg_show(msg_text(2, 7), kSeverityError, 0);
}

// The box widened to take the other in; the empty box takes the other whole.
void ext_add(Box* box, const Box& add)
{
    if (add.minx < box->minx)
        box->minx = add.minx;
    if (add.maxy > box->maxy)
        box->maxy = add.maxy;
    if (add.maxx > box->maxx)
        box->maxx = add.maxx;
    if (add.miny < box->miny)
        box->miny = add.miny;
}

void ext_add_point_grown(AppState* app, Box* box, std::int32_t x, std::int32_t y, int dcode)
{
    Box b;
    geo_box_set(&b, x, y, x, y);
    geo_box_grow_by_dcode(app, dcode, &b);
    ext_add(box, b);
}

void ext_add_square(Box* box, std::int32_t x, std::int32_t y, std::int32_t half)
{
    Box b;
    geo_box_around_point(&b, x, y, half);
    ext_add(box, b);
}

bool ext_valid(const Box& b) { return b.minx < b.maxx; }

bool ext_is_empty(const Box& b) { return b.minx > b.maxx || b.miny > b.maxy; }

// The four corners of a footprint-coordinate box placed, normalised, added.
void ext_add_placed(Box* box, const PlacementTransform& t, const Box& b)
{
    const DbPoint corners[4] = {{b.minx, b.miny}, {b.minx, b.maxy}, {b.maxx, b.maxy}, {b.maxx, b.miny}};
    Box placed;
    sel_box_empty(&placed);
    for (DbPoint p : corners) {
        sel_placement_apply(&t, &p);
        ext_add(&placed, Box{p.x, p.y, p.x, p.y});
    }
    ext_add(box, placed);
}

// NC paths of a list whose panel flag is as asked, each with a valid box.
int ext_nc_paths(ListHead* list, int panel, Box* box)
{
    int found = 0;
    if (!list)
        return 0;
    for (NcPath* p = panel ? nc_path_next_panel(list, nullptr) : nc_path_next_pcb(list, nullptr); p;
         p = panel ? nc_path_next_panel(list, p) : nc_path_next_pcb(list, p)) {
        Box b;
        sel_box_empty(&b);
        if (nc_path_extents(p, &b) && ext_valid(b)) {
            ext_add(box, b);
            found = 1;
        }
    }
    return found;
}

// One NC data entry's paths, re-expanded with its layer's tools first.
int ext_nc_entry(AppState* app, void* entry, Box* box)
{
    ListHead* paths = entry ? nc_data_entry_paths(entry) : nullptr;
    if (!paths)
        return 0;
    LayerRec* layer = nc_data_entry_layer(entry);
    for (NcPath* p = nc_path_next(paths, nullptr); p; p = nc_path_next(paths, p))
        nc_path_expand(app, layer, p);
    int found = 0;
    for (NcPath* p = nc_path_next(paths, nullptr); p; p = nc_path_next(paths, p)) {
        Box b;
        sel_box_empty(&b);
        if (nc_path_extents(p, &b) && ext_valid(b)) {
            ext_add(box, b);
            found = 1;
        }
    }
    return found;
}

// A footprint's NC data of every layer (displayed_only: of the layers On).
int ext_nc_data(AppState* app, ListHead* data, int displayed_only, Box* box)
{
    int found = 0;
    if (!app || !data)
        return 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (displayed_only && lyr_status(l) != kExtLayerOn)
            continue;
        found |= ext_nc_entry(app, nc_data_entry_find(data, l), box);
    }
    return found;
}

// The box of a footprint pin about its (placed or own) location. With
// on_only, only layers that are On count; side swaps to the mirror partner
// layers of a flipped component.
void ext_pin_box(AppState* app, CompPin* pin, std::int32_t x, std::int32_t y, int on_only, int side, Box* out)
{
    geo_box_around_point(out, x, y, kExtPinHalf);
    if (pin->kind == kExtPinPadstack && pin->padstack) {
        for (PadstackLayerEntry* e = pin->padstack->layers_first; e; e = e->next) {
            if (e->dcode == -1)
                continue;
            if (on_only) {
                // entries without a layer count: the pad is still there
                LayerRec* l = e->layer;
                if (l && side && lyr_partner(l))
                    l = lyr_partner(l);
                if (l && lyr_status(l) != kExtLayerOn)
                    continue;
            }
            ext_add_point_grown(app, out, x, y, e->dcode);
        }
    } else if (pin->kind == kExtPinSmt && pin->smt_dcode != -1) {
        if (on_only) {
            const int bottom = (pin->side != 0) != (side != 0);
            LayerRec* l = app ? lyr_first_of_type(app->current_list, bottom ? kExtLayerBottom : kExtLayerTop) : nullptr;
            if (!l || lyr_status(l) != kExtLayerOn)
                return;
        }
        geo_box_set(out, x, y, x, y);
        geo_box_grow_by_dcode(app, pin->smt_dcode, out);
    }
}

// Text items count when the first one's string is not blank.
bool ext_texts_shown(AppState* app, ListHead* texts, int resolve)
{
    Item* first = texts ? itm_first(texts) : nullptr;
    if (!first || itm_kind(first) != kItemText || !first->u.text.string)
        return false;
    const char* s = first->u.text.string;
    if (resolve && first->u.text.variable)
        s = vartext_value_of(app, s);
    for (; s && *s; ++s)
        if (*s != ' ' && *s != '\t')
            return true;
    return false;
}

void ext_items_grown(AppState* app, ListHead* items, Box* box, int* found)
{
    for (Item* i = items ? itm_first(items) : nullptr; i; i = i->next) {
        Box b;
        itm_extents(&b, app, i);
        ext_add(box, b);
        *found = 1;
    }
}

// The Part editor's footprint, or a footprint's own extents.
int ext_footprint(AppState* app, FootprintDef* fp, Box* box)
{
    if (!fp)
        return 0;
    int found = 0;
    for (CompPin* pin = fp->pins ? static_cast<CompPin*>(fp->pins->first) : nullptr; pin; pin = pin->next) {
        Box b;
        ext_pin_box(app, pin, pin->x, pin->y, 0, 0, &b);
        ext_add(box, b);
        found = 1;
    }
    ext_items_grown(app, fp->graphics, box, &found);
    if (ext_texts_shown(app, fp->refdes_items, 1))
        ext_items_grown(app, fp->refdes_items, box, &found);
    if (ext_texts_shown(app, fp->device_items, 1))
        ext_items_grown(app, fp->device_items, box, &found);
    found |= ext_nc_data(app, fp->nc_data, 0, box);
    return found;
}

int ext_cap_document(AppState* app, Box* box)
{
    ListHead* items = cap_doc_items(app);
    if (!items || !itm_first(items))
        return 0;
    Box b;
    itm_list_extents(&b, app, 2, items);
    ext_add(box, b);
    return 1;
}

int ext_symbol_document(AppState* app, Box* box)
{
    SymbolDef* sym = symb_editor_symbol(app);
    if (!sym)
        return 0;
    int found = 0;
    Box stored;
    if (sym_box(sym, &stored) && !ext_is_empty(stored)) {
        ext_add(box, stored);
        found = 1;
    }
    ext_items_grown(app, &sym->items, box, &found);
    for (PadNode* p = static_cast<PadNode*>(sym->pads.first); p; p = p->next) {
        ext_add_point_grown(app, box, p->x, p->y, p->dcode);
        found = 1;
    }
    for (SymDrillHit* h = static_cast<SymDrillHit*>(sym->drills.first); h; h = h->next) {
        ext_add_square(box, h->x, h->y, kExtDrillHalf);
        found = 1;
    }
    for (SymDrillSeq* s = static_cast<SymDrillSeq*>(sym->drill_seqs.first); s; s = s->next) {
        ext_add_square(box, s->x1, s->y1, kExtDrillHalf);
        ext_add_square(box, s->x2, s->y2, kExtDrillHalf);
        found = 1;
    }
    return found;
}

// Flashes and items of a design layer, its board NC paths, and the NC data
// of the footprints placed as components. kExtNoMemory, the caller's box
// unchanged, when a walker cannot start: part of a layer is no extent.
int ext_design_layer(AppState* app, LayerRec* layer, int grow, Box* caller_box)
{
    int found = 0;
    Box own;
    Box* box = sel_box_empty(&own);
    FlashWalk* flashes = nullptr;
    WalkFlash flash;
    // an aperture grows a flash's box by the same amounts wherever it lies,
    // and a layer's flashes mostly come in runs of one aperture: the growth
    // is found once per run
    std::int32_t grown_aperture = 0;
    Box growth;
    bool have_growth = false;
    auto add_flash = [&](std::int32_t x, std::int32_t y, std::int32_t aperture) {
        Box b;
        geo_box_set(&b, x, y, x, y);
        if (grow) {
            if (!have_growth || aperture != grown_aperture) {
                geo_box_set(&growth, 0, 0, 0, 0);
                geo_box_grow_by_dcode(app, aperture, &growth);
                grown_aperture = aperture;
                have_growth = true;
            }
            b.minx += growth.minx;
            b.miny += growth.miny;
            b.maxx += growth.maxx;
            b.maxy += growth.maxy;
        }
        ext_add(box, b);
        found = 1;
    };
    // the layer's registered pads, the bulk of its flashes, straight from
    // its list (as the flash walk delivers them), then the walk for the rest
    if (ListHead* refs = lyr_pad_refs(layer))
        for (RefNode* n = static_cast<RefNode*>(refs->first); n; n = n->next) {
            const auto* pad = static_cast<const PadNode*>(n->rec);
            if (pad && !pad->removed && pad->dcode != -1)
                add_flash(pad->x, pad->y, pad->dcode);
        }
    int r = walk_flash_first_after_pads(app, layer, &flashes, &flash);
    for (; r == kWalkDelivered; r = walk_flash_next(app, flashes, &flash))
        add_flash(flash.x, flash.y, flash.aperture);
    if (r == kWalkNoMemory)
        return kExtNoMemory;
    ItemWalk* items = nullptr;
    WalkDesc desc;
    r = walk_items_first(app, layer, &items, &desc);
    for (; r == kWalkDelivered; r = walk_items_next(app, items, &desc)) {
        if (desc.kind == kItemPoly && desc.subtype == kExtPolyPlaneArea)
            continue;
        Box b = desc.box;
        if (grow)
            walk_desc_extents(&b, app, &desc);
        ext_add(box, b);
        found = 1;
    }
    if (r == kWalkNoMemory)
        return kExtNoMemory;
    found |= ext_nc_paths(layer->nc_paths, 0, box);

    LibList* fps = dsn_footprint_list(app, 0);
    for (FootprintDef* fp = fps ? lib_fp_first(fps) : nullptr; fp; fp = fp->next) {
        if (!fp->shared || !fp->nc_data)
            continue;
        Box nc;
        sel_box_empty(&nc);
        if (!ext_nc_entry(app, nc_data_entry_find(fp->nc_data, layer), &nc))
            continue;
        for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
            if (c->footprint != fp || c->sr)
                continue;
            PlacementTransform t;
            sel_placement_of_component(c, &t);
            ext_add_placed(box, t, nc);
            found = 1;
        }
    }
    ext_add(caller_box, own);
    return found;
}

// The panel's data on a layer: step images, placed symbols, the panel's own
// pads and items, and its NC paths.
int ext_panel_layer(AppState* app, LayerRec* layer, Box* box)
{
    PanelModel* panel = app ? app->panel : nullptr;
    for (StepImage* im = pnl_first_image(panel); im; im = pnl_image_next(im)) {
        Box b;
        if (pnl_image_box(im, &b))
            ext_add(box, b);
    }
    for (SymInst* s = pnl_first_symbol_inst(panel); s; s = s->next) {
        void* entry = pnl_symbol_ref_find(panel, s);
        if (entry && !pnl_symbol_on_layer(entry, layer))
            continue;
        Box b;
        sym_inst_box(&b, s);
        ext_add(box, b);
    }
    ListHead* pads = pnl_pads(panel);
    for (PadNode* p = pads ? static_cast<PadNode*>(pads->first) : nullptr; p; p = p->next)
        if (p->layer == layer)
            ext_add_point_grown(app, box, p->x, p->y, p->dcode);
    ListHead* items = pnl_items(panel);
    for (Item* i = items ? itm_first(items) : nullptr; i; i = i->next) {
        if (i->layer != layer)
            continue;
        Box b;
        itm_extents(&b, app, i);
        ext_add(box, b);
    }
    ext_nc_paths(layer ? layer->nc_paths : nullptr, 1, box);
    return 1;
}

bool ext_panel_mode(AppState* app)
{
    return app->current_editor == kEditorPanel || (app->current_editor == kEditorNc && nced_panel_mode(app));
}

bool ext_design_editor(AppState* app)
{
    const int e = app->current_editor;
    return e == kEditorCam || e == kEditorProbe || e == kEditorNails || e == kEditorNc;
}

// Every (displayed) layer in the current editor, flashes grown or not.
int ext_layers(AppState* app, Box* box, int displayed, int grow)
{
    sel_box_empty(box);
    if (!app)
        return 0;
    switch (app->current_editor) {
    case kEditorCap:
        return ext_cap_document(app, box);
    case kEditorPart:
        return ext_footprint(app, dsn_part_footprint(app), box);
    case kEditorSymbol:
        return displayed ? ext_symbol_document(app, box) : 0;
    default:
        break;
    }
    int found = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (displayed && lyr_status(l) == kExtLayerOff)
            continue;
        if (ext_panel_mode(app)) {
            found |= ext_panel_layer(app, l, box);
        } else if (ext_design_editor(app)) {
            const int r = ext_design_layer(app, l, grow, box);
            if (r == kExtNoMemory) {
                ext_memory_message();
                sel_box_empty(box);
                return 0;
            }
            found |= r;
        }
    }
    return found;
}

void ext_via(AppState* app, Via* via, Box* box)
{
    Box b;
    geo_box_set(&b, via->x, via->y, via->x, via->y);
    for (PadstackLayerEntry* e = via->padstack ? via->padstack->layers_first : nullptr; e; e = e->next) {
        if (e->dcode == -1 || (e->layer && lyr_status(e->layer) == kExtLayerOff))
            continue;
        geo_box_grow_by_dcode(app, e->dcode, &b);
    }
    ext_add(box, b);
}

// A placed pin: its box around the footprint location (f = 1, the
// component's side), corners placed.
void ext_placed_pin(AppState* app, Component* c, CompPin* pin, Box* box)
{
    Box b;
    ext_pin_box(app, pin, pin->x, pin->y, 1, c ? c->mirror : 0, &b);
    PlacementTransform t;
    sel_placement_of_component(c, &t);
    ext_add_placed(box, t, b);
}

void ext_net(AppState* app, NetRec* net, Box* box)
{
    if (!net)
        return;
    for (Item* i = net->items ? itm_first(net->items) : nullptr; i; i = i->next)
        ext_add(box, i->box);
    for (PadNode* p = net->pads ? static_cast<PadNode*>(net->pads->first) : nullptr; p; p = p->next)
        ext_add_point_grown(app, box, p->x, p->y, p->dcode);
    for (Via* v = net->vias ? static_cast<Via*>(net->vias->first) : nullptr; v; v = v->next)
        ext_via(app, v, box);
    for (PinRefNode* r = net->pin_refs ? static_cast<PinRefNode*>(net->pin_refs->first) : nullptr; r; r = r->next) {
        if (r->pin)
            ext_placed_pin(app, r->component, r->pin, box);
    }
}

void ext_point(Box* box, DbPoint p) { ext_add(box, Box{p.x, p.y, p.x, p.y}); }

void ext_ref(AppState* app, ItemRef* ref, Box* box)
{
    switch (ref->kind) {
    case 1:
        if (Item* i = ref_item(ref))
            ext_add(box, i->box);
        break;
    case 2:
        if (CompPin* pin = ref_pin(ref)) {
            Box b;
            ext_pin_box(app, pin, pin->x, pin->y, 1, 0, &b);
            ext_add(box, b);
        }
        break;
    case 3:
        if (CompPin* pin = ref_pin(ref))
            ext_placed_pin(app, ref_component(ref), pin, box);
        break;
    case 4:
    case 15:
    case 16:
    case 17:
        if (Component* c = ref_component(ref)) {
            Box b;
            sel_component_extents(&b, app, c);
            if (!ext_is_empty(b))
                ext_add(box, b);
        }
        break;
    case 5:
        ext_net(app, ref_net(ref), box);
        break;
    case 6:
        if (PadNode* p = ref_pad(ref))
            ext_add_point_grown(app, box, p->x, p->y, p->dcode);
        break;
    case 7:
        if (Via* v = ref_via(ref))
            ext_via(app, v, box);
        break;
    case 34:
        if (Item* v = ref_void(ref))
            ext_add(box, v->box);
        break;
    case 36:
        if (AlignPin* a = ref_align_pin(ref))
            ext_point(box, DbPoint{a->x, a->y});
        break;
    case 37:
        if (auto* tp = static_cast<const TestPoint*>(ref_test_point(ref)))
            ext_point(box, DbPoint{tp->x, tp->y});
        break;
    case 39:
    case 41: {
        // the box of the pin's holes; a pin without holes has none (its
        // BBOX of zeros is no place), so its tip stands for it
        auto* pin = static_cast<ProbePin*>(ref->w1);
        Box b;
        std::int32_t xy[2] = {0, 0};
        if (tf_pin_box(&b, pin))
            ext_add(box, b);
        else if (tf_pin_location(pin, xy))
            ext_point(box, DbPoint{xy[0], xy[1]});
        break;
    }
    case 45:
        if (NcPath* p = ref_nc_path(ref)) {
            Box b;
            sel_box_empty(&b);
            if (nc_path_extents(p, &b) && !ext_is_empty(b))
                ext_add(box, b);
        }
        break;
    case 46:
        if (NcLoc* l = ref_nc_vertex(ref))
            ext_point(box, nc_loc_point(l));
        break;
    case 50:
        if (SymInst* s = ref_symbol_instance(ref)) {
            Box b;
            sym_inst_box(&b, s);
            ext_add(box, b);
        }
        break;
    case 51:
        if (SymDrillSeq* s = ref_drill_sequence(ref)) {
            Box b;
            drill_seq_extents(&b, app, s);
            ext_add(box, b);
        }
        break;
    case 52:
        if (SymDrillHit* h = ref_drill_hit(ref)) {
            Box b;
            drill_hit_extents(&b, app, h);
            ext_add(box, b);
        }
        break;
    case 58:
        if (StepImage* im = ref_step_image(ref)) {
            Box b;
            if (pnl_image_box(im, &b))
                ext_add(box, b);
        }
        break;
    default:
        break;
    }
}

}  // namespace

Box* sel_box_empty(Box* box)
{
    return geo_box_set(box, kSelEmptyCoord, -kSelEmptyCoord, -kSelEmptyCoord, kSelEmptyCoord);
}

int sel_layer_extents(AppState* app, LayerRec* layer, Box* box, Box* copy_out)
{
    if (!app || !layer || !box)
        return 0;
    int found = 0;
    if (ext_panel_mode(app))
        found = ext_panel_layer(app, layer, box);
    else if (ext_design_editor(app))
        found = ext_design_layer(app, layer, 1, box);
    if (found == kExtNoMemory) {
        ext_memory_message();
        found = 0;
    }
    if (copy_out)
        *copy_out = *box;
    return found;
}

int sel_displayed_extents(AppState* app, Box* box) { return ext_layers(app, box, 1, 1); }

int sel_all_extents(AppState* app, Box* box) { return ext_layers(app, box, 0, 1); }

int sel_displayed_extents_bare(AppState* app, Box* box) { return ext_layers(app, box, 1, 0); }

int sel_all_extents_bare(AppState* app, Box* box) { return ext_layers(app, box, 0, 0); }

int sel_layer_set_extents(AppState* app, LayerSet* layers, Box* box, Box* copy_out)
{
    sel_box_empty(box);
    int found = 0;
    if (app && layers) {
        for (LayerSetMember* m = layers->first; m; m = m->next) {
            LayerRec* l = m->layer;
            if (!l)
                continue;
            if (app->current_editor == kEditorPanel) {
                found |= ext_panel_layer(app, l, box);
            } else if (ext_design_editor(app)) {
                const int r = ext_design_layer(app, l, 1, box);
                if (r == kExtNoMemory) {
                    ext_memory_message();
                    sel_box_empty(box);
                    found = 0;
                    break;
                }
                found |= r;
            }
        }
    }
    if (copy_out)
        *copy_out = *box;
    return found;
}

Box* sel_component_extents(Box* out, AppState* app, Component* c)
{
    sel_box_empty(out);
    if (!c)
        return out;
    PlacementTransform t;
    sel_placement_of_component(c, &t);
    for (CompPin* pin = cmp_pins(c) ? static_cast<CompPin*>(cmp_pins(c)->first) : nullptr; pin; pin = pin->next) {
        DbPoint p{pin->x, pin->y};
        sel_placement_apply(&t, &p);
        Box b;
        ext_pin_box(app, pin, p.x, p.y, 0, 0, &b);
        ext_add(out, b);
    }
    ListHead* pads = cmp_pads(c);
    for (PadNode* p = pads ? static_cast<PadNode*>(pads->first) : nullptr; p; p = p->next) {
        DbPoint q{p->x, p->y};
        sel_placement_apply(&t, &q);
        ext_add_point_grown(app, out, q.x, q.y, p->dcode);
    }
    const struct {
        ListHead* items;
        bool texts;
    } lists[] = {{cmp_graphics(c), false}, {cmp_refdes_items(c), true}, {cmp_device_items(c), true}};
    for (const auto& l : lists) {
        if (!l.items || !itm_first(l.items) || (l.texts && !ext_texts_shown(app, l.items, 0)))
            continue;
        Box b;
        itm_list_extents(&b, app, 1, l.items);
        ext_add_placed(out, t, b);
    }
    if (c->footprint && c->footprint->shared == 1) {
        Box nc;
        sel_box_empty(&nc);
        if (ext_nc_data(app, c->footprint->nc_data, 0, &nc))
            ext_add_placed(out, t, nc);
    }
    return out;
}

int sel_net_extents(AppState* app, NetRec* net, Box* out)
{
    sel_box_empty(out);
    ext_net(app, net, out);
    return ext_is_empty(*out) ? 0 : 1;
}

int sel_list_extents(AppState* app, ListHead* list, Box* out)
{
    sel_box_empty(out);
    for (ItemRef* r = list ? static_cast<ItemRef*>(list->first) : nullptr; r; r = r->next)
        ext_ref(app, r, out);
    return ext_is_empty(*out) ? 0 : 1;
}

int sel_selection_extents(AppState* app, Box* out)
{
    return sel_list_extents(app, app ? app->selection : nullptr, out);
}

int drill_seq_extents(Box* out, AppState*, SymDrillSeq* seq)
{
    sel_box_empty(out);
    if (!seq)
        return 0;
    ext_add_square(out, seq->x1, seq->y1, kExtDrillHalf);
    ext_add_square(out, seq->x2, seq->y2, kExtDrillHalf);
    return 1;
}

int drill_hit_extents(Box* out, AppState*, SymDrillHit* hit)
{
    sel_box_empty(out);
    if (!hit)
        return 0;
    ext_add_square(out, hit->x, hit->y, kExtDrillHalf);
    return 1;
}

namespace {

void ext_sr_items(AppState* app, ListHead* items, int n, Box* box)
{
    for (Item* i = items ? itm_first(items) : nullptr; i; i = itm_next(i))
        if (i->sr == n) {
            Box b;
            itm_extents(&b, app, i);
            ext_add(box, b);
        }
}

void ext_sr_pads(AppState* app, ListHead* pads, int n, Box* box)
{
    for (auto* p = static_cast<PadNode*>(pads ? pads->first : nullptr); p; p = p->next)
        if (p->sr == n)
            ext_add_point_grown(app, box, p->x, p->y, p->dcode);
}

void ext_sr_vias(AppState* app, ListHead* vias, int n, Box* box)
{
    for (auto* v = static_cast<Via*>(vias ? vias->first : nullptr); v; v = v->next)
        if (v->sr == n)
            ext_via(app, v, box);
}

}  // namespace

Box sr_number_extents(AppState* app, int n)
{
    Box box;
    sel_box_empty(&box);
    if (!app || n < 1 || n > 255)
        return box;
    for (auto* c = static_cast<Component*>(dsn_component_list(app)->first); c; c = c->next)
        if (c->sr == n) {
            Box b;
            ext_add(&box, *sel_component_extents(&b, app, c));
        }
    ext_sr_items(app, dsn_item_list(app), n, &box);
    ext_sr_pads(app, pad_list_of_editor(app, nullptr), n, &box);
    ext_sr_vias(app, dsn_via_list(app), n, &box);
    for (NetRec* net = net_first(app); net; net = net->next) {
        ext_sr_items(app, net_items(net), n, &box);
        ext_sr_pads(app, net_pads(net), n, &box);
        ext_sr_vias(app, net_vias(net), n, &box);
    }
    return box;
}
