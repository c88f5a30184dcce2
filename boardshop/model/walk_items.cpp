// The item walk: a cursor that delivers every drawn object on a layer, in
// phases: the panel's own drawings (1), the panel's vents on the layer (6),
// the panel symbols (2), the placed symbol instances (3), the layer's item
// index (0) and the component graphics (4); 5 is finished. Each element
// comes mapped into place in a WalkDesc; on the panel the design's elements
// (phases 0 and 4) are repeated once per step image. Vent Items are marked
// by the walk (walk_items_vent), as the writers treat them apart.
#include <cmath>
#include <cstring>

#include "aperture/aperture.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/walk_records.h"
#include "poly/poly.h"
#include "model/angle_norm.h"

namespace {

// The numbers only name the phases; the visiting order is set by the wi_enter calls in wi_step. An
// entry point chooses the phase to start in, so a walk begun at kPhaseIndex meets only the index
// and the component graphics.
constexpr int kPhaseIndex = 0;
constexpr int kPhasePanelItems = 1;
constexpr int kPhasePanelSymbols = 2;
constexpr int kPhaseInstances = 3;
constexpr int kPhaseComponents = 4;
constexpr int kPhaseDone = 5;
constexpr int kPhaseVents = 6;
constexpr double kAngleZero = 1e-6;

// Brings an angle into one turn. A result within kAngleZero of 360 becomes 0, so an angle that
// rounding left at 359.9999999 is treated as no turn at all.
double wi_angle_norm(double a)
{
    a = angle_raise(a, 360.0, 0);
    a = angle_lower(a, 360.0, 360.0);
    if (std::fabs(a - 360.0) <= kAngleZero)
        a = 0;
    return a;
}

// A mapping: a placement, or a step image (points through the panel model).
struct WiMap {
    // With image set, points go through the panel model and t carries nothing but the angle, which
    // wi_map_desc needs for text. With image null, t is the whole mapping.
    EditTransform t;
    StepImage* image;
};

DbPoint wi_map_point(const WiMap& m, DbPoint p)
{
    if (m.image) {
        pnl_image_apply(m.image, &p);
        return p;
    }
    return walk_xform_point(&m.t, p);
}

WiMap wi_image_map(StepImage* image)
{
    // The value-initialised t leaves mirror and offsets at 0, so only the angle of the image is
    // seen by code that reads t.
    WiMap m{};
    m.image = image;
    m.t.angle = pnl_image_angle(image);
    return m;
}

// Maps two opposite corners and builds the box anew from them, because a turn or mirror can
// exchange which corner holds the minimum. Turned by 90 degrees about the origin, the box x 0..10,
// y 0..4 gives the corners (-4,0) and (0,10), so x is -4..0 and y is 0..10.
void wi_map_box(const WiMap& m, Box* b)
{
    DbPoint a = wi_map_point(m, DbPoint{b->minx, b->maxy});
    DbPoint c = wi_map_point(m, DbPoint{b->maxx, b->miny});
    geo_box_from_corners(b, a.x, a.y, c.x, c.y);
}

// Maps the description: points, boxes, the arc's sense and the text's angle
// and flags.
void wi_map_desc(const WiMap& m, WalkDesc* d)
{
    // A step image counts as unmirrored, so the exchanges of arc ends and text points below happen
    // for placements only.
    const int mirror = m.image ? 0 : m.t.mirror;
    wi_map_box(m, &d->box);
    switch (d->kind & 0x3f) {
    case kItemRect:
        wi_map_box(m, &d->rect);
        break;
    case kItemCircle:
        d->centre = wi_map_point(m, d->centre);
        break;
    case kItemArc:
        d->centre = wi_map_point(m, d->centre);
        d->start = wi_map_point(m, d->start);
        d->end = wi_map_point(m, d->end);
        // A reflection reverses the direction in which an arc runs from start to end. Exchanging
        // the two mapped ends keeps the description in the same sense as stored arcs.
        if (mirror) {
            DbPoint s = d->start;
            d->start = d->end;
            d->end = s;
        }
        break;
    case kItemText: {
        d->origin = wi_map_point(m, d->origin);
        d->point2 = wi_map_point(m, d->point2);
        double angle = m.t.angle;
        if (mirror) {
            // Mode 3 leaves the text's own mirror flag alone; the other mirror modes toggle it, so
            // text that was already mirrored reads normally again.
            if (mirror != 3)
                d->text_mirror = d->text_mirror ? 0 : 1;
            // Fitted text is laid between its two points, so a mirror is expressed by exchanging
            // them and the angle is not adjusted here.
            if (d->text_fitted) {
                DbPoint o = d->origin;
                d->origin = d->point2;
                d->point2 = o;
            } else if (mirror == 1) {
                // Mode 1 negates y. With the mirror flag toggled as well, the text needs its own
                // angle negated and half a turn added: text at 30 degrees in a placement at 0
                // becomes -30 + 180 = 150.
                angle += 180.0;
                d->text_angle = -d->text_angle;
            }
        }
        angle = wi_angle_norm(angle);
        if (std::fabs(angle) > kAngleZero)
            d->text_angle += angle;
        // Normalised even when nothing was added, since the negation above can leave a negative
        // angle: -30 becomes 330.
        d->text_angle = wi_angle_norm(d->text_angle);
        break;
    }
    default:
        break;
    }
}

// The description of an Item as stored.
void wi_describe(AppState* app, Item* item, WalkDesc* d)
{
    // Fields that do not belong to the Item's kind stay 0, and nothing remains from the element
    // described before in the same WalkDesc.
    std::memset(static_cast<void*>(d), 0, sizeof *d);
    d->aperture = item->aperture;
    d->flags = item->flags;
    d->width = item->width;
    d->kind = item->kind;
    d->box = item->box;
    d->id = item->id;
    // The kind is in the low six bits. d->kind keeps the full value, so readers must mask it too,
    // as walk_desc_kind does.
    switch (item->kind & 0x3f) {
    case kItemLine:
        // Lines and polygons give only their vertex count here. The points themselves are fetched
        // from the cursor with the vertex functions, which apply the mapping at that time.
        d->vertex_count = vtx_count(item->u.line.vertices);
        break;
    case kItemRect:
        // Box is filled in the order left, top, right, bottom, the same order as the window in
        // walk_items_first_in_box.
        d->rect = Box{item->u.rect.minx, item->u.rect.maxy, item->u.rect.maxx, item->u.rect.miny};
        break;
    case kItemCircle:
        d->centre = DbPoint{item->u.circle.cx, item->u.circle.cy};
        d->radius = item->u.circle.r;
        break;
    case kItemArc:
        d->centre = DbPoint{item->u.arc.cx, item->u.arc.cy};
        d->start = DbPoint{item->u.arc.sx, item->u.arc.sy};
        d->end = DbPoint{item->u.arc.ex, item->u.arc.ey};
        d->radius = item->u.arc.r;
        break;
    case kItemText:
        // the field holds 515 characters: a longer shown text is cut
        itm_text_copy_out(app, item, d->text, kWalkTextSize, &d->origin, &d->point2, nullptr);
        d->style = item->u.text.style;
        // Text without a style keeps angle 0, no mirror and not fitted, from the memset above.
        if (d->style) {
            d->text_angle = tstyle_angle(d->style);
            d->text_mirror = tstyle_mirror(d->style) ? 1 : 0;
            d->text_fitted = tstyle_fitted(d->style) ? 1 : 0;
        }
        break;
    case kItemPoly:
        d->vertex_count = vtx_count(item->u.poly.vertices);
        d->poly_flags = item->u.poly.poly_flags;
        d->sense = item->u.poly.sense;
        d->subtype = item->u.poly.subtype;
        break;
    default:
        break;
    }
}

// The placement of the current element (phase 3 instance, phase 4
// component); 0 when the element is stored in place.
int wi_placement(ItemWalk* w, EditTransform* t)
{
    // An instance whose transform call reports none also gives 0; callers then use the stored
    // coordinates and do not look at t.
    if (w->phase == kPhaseInstances && w->instance)
        return sym_inst_transform(w->instance, t) ? 1 : 0;
    if (w->phase == kPhaseComponents && w->component) {
        walk_component_xform(w->component, t);
        return 1;
    }
    return 0;
}

// Maps a stored point the way the current description was mapped: the placement first, then the
// step image. The order matters, because a placement puts the point into the design and the image
// then puts the design onto the panel. w->image is null unless the element is being repeated on
// step images.
DbPoint wi_map_vertex(ItemWalk* w, DbPoint p)
{
    EditTransform t{};
    if (wi_placement(w, &t))
        p = walk_xform_point(&t, p);
    if (w->image)
        pnl_image_apply(w->image, &p);
    return p;
}

// Selector order is the order in which wi_step visits a component's lists; every value other than
// 0 and 1 means the graphics.
ListHead* wi_component_list(Component* c, int selector)
{
    switch (selector) {
    case 0:
        return c->refdes_items;
    case 1:
        return c->device_items;
    default:
        return c->graphics;
    }
}

// Clearing started makes the next pass of wi_step set up the new phase. Without it the phase would
// try to advance from a position it never took.
void wi_enter(ItemWalk* w, int phase)
{
    w->phase = phase;
    w->started = 0;
    w->item = nullptr;
}

// Finds the next raw element; 1 when one was described (mapped by its
// placement, not yet by a step image), 0 at the end of the walk.
int wi_step(AppState* app, ItemWalk* w, WalkDesc* d)
{
    PanelModel* panel = app->panel;
    // Each case either returns an element or changes the walk's state and breaks out of the
    // switch, which brings the loop round again. Empty phases are thus passed over within one
    // call.
    for (;;) {
        switch (w->phase) {
        case kPhasePanelItems:
            if (!w->started) {
                w->started = 1;
                w->item = itm_find_on_layer(w->panel_items, w->layer);
            } else {
                w->item = itm_next_on_layer(w->item, w->layer);
            }
            if (w->item) {
                wi_describe(app, w->item, d);
                return 1;
            }
            wi_enter(w, kPhaseVents);
            break;
        case kPhaseVents:
            // vent_list: 0 in the vent's Items, 1 in its derived lines
            if (!w->started) {
                w->started = 1;
                w->vent = pnl_vent_first_on_layer(panel, w->layer);
                w->vent_list = 0;
                w->item = itm_first(pnl_vent_items(panel, w->vent));
            } else if (w->item) {
                w->item = itm_next(w->item);
            }
            // Runs on until a list yields an Item or the vents are used up, so empty lists and
            // vents without Items cost the caller nothing. For each vent the Items come first,
            // then the derived lines, then the next vent.
            while (w->vent && !w->item) {
                if (w->vent_list == 0) {
                    w->vent_list = 1;
                    w->item = itm_first(pnl_vent_outline_items(w->vent));
                } else {
                    w->vent = pnl_vent_next_on_layer(w->vent, w->layer);
                    w->vent_list = 0;
                    w->item = itm_first(pnl_vent_items(panel, w->vent));
                }
            }
            if (w->item) {
                wi_describe(app, w->item, d);
                return 1;
            }
            w->vent = nullptr;
            // This is the only place that reads skip_symbols; a walk started at the index never
            // gets here.
            wi_enter(w, w->skip_symbols ? kPhaseInstances : kPhasePanelSymbols);
            break;
        case kPhasePanelSymbols:
            // symbol_list: 0 entry not begun, 1 in its layout list, 2 in its
            // second list
            if (!w->started) {
                w->started = 1;
                w->symbol = pnl_first_symbol(panel);
                w->symbol_list = 0;
                w->item = nullptr;
            } else if (w->item) {
                w->item = itm_next(w->item);
            }
            while (w->symbol && !w->item) {
                if (w->symbol_list == 0) {
                    // A symbol that is not on the layer is passed over as a whole. symbol_list
                    // stays 0, so the next symbol gets the same test before its lists are opened.
                    if (!pnl_symbol_on_layer(w->symbol, w->layer)) {
                        w->symbol = pnl_symbol_next(w->symbol);
                        continue;
                    }
                    w->item = itm_first(pnl_symbol_items(panel, w->symbol));
                    w->symbol_list = 1;
                } else if (w->symbol_list == 1) {
                    w->item = itm_first(pnl_symbol_items_b(w->symbol));
                    w->symbol_list = 2;
                } else {
                    w->symbol = pnl_symbol_next(w->symbol);
                    w->symbol_list = 0;
                }
            }
            if (w->item) {
                // This writes to the stored Item, not merely to the description, and has to come
                // before wi_describe. A later walk of another layer that accepts the same symbol
                // sets the layer again.
                itm_set_layer(w->item, w->layer);
                wi_describe(app, w->item, d);
                return 1;
            }
            wi_enter(w, kPhaseInstances);
            break;
        case kPhaseInstances:
            if (!w->started) {
                w->started = 1;
                w->instance = pnl_first_symbol_inst(panel);
                w->item = w->instance ? itm_first(sym_inst_items(w->instance)) : nullptr;
            } else {
                w->item = itm_next(w->item);
            }
            for (;;) {
                // Items of an instance are chosen one by one through the layer filter, which looks
                // at their scope as well as their layer. The outer loop goes on to the next
                // instance when none is left in this one.
                while (w->item && !lyr_filter_match(w->item->scope, w->item->layer, w->item->scope_type, w->layer))
                    w->item = itm_next(w->item);
                if (w->item || !w->instance)
                    break;
                w->instance = sym_inst_next(w->instance);
                w->item = w->instance ? itm_first(sym_inst_items(w->instance)) : nullptr;
            }
            if (w->item) {
                wi_describe(app, w->item, d);
                WiMap m{};
                // Without a transform the Item is delivered as stored, which agrees with
                // wi_placement returning 0 for its vertices.
                if (sym_inst_transform(w->instance, &m.t))
                    wi_map_desc(m, d);
                return 1;
            }
            w->instance = nullptr;
            // The design's own elements follow only when step images were asked for and the panel
            // has some. A plain panel walk ends here.
            wi_enter(w, w->images ? kPhaseIndex : kPhaseDone);
            break;
        case kPhaseIndex:
            if (!w->started) {
                w->started = 1;
                w->node = itm_index_first(lyr_item_index(w->layer));
            } else if (w->node) {
                w->node = w->node->next;
            }
            // A node with no Item leaves phase and started as they are, so the next pass of the
            // outer loop simply moves to the node after it.
            if (w->node && w->node->item) {
                w->item = w->node->item;
                wi_describe(app, w->item, d);
                return 1;
            }
            if (w->node)
                break;  // a node without an Item is passed over
            wi_enter(w, kPhaseComponents);
            break;
        case kPhaseComponents: {
            if (!w->started) {
                w->started = 1;
                ListHead* comps = dsn_component_list(app);
                w->component = comps ? static_cast<Component*>(comps->first) : nullptr;
                w->list_selector = 0;
                w->item = w->component ? itm_first(w->component->refdes_items) : nullptr;
            } else {
                w->item = itm_next(w->item);
            }
            for (;;) {
                if (w->component) {
                    // A mirrored component's Items belong to the partner side: an Item stored on
                    // layer A is delivered while walking B if A's partner is B. Unmirrored
                    // components are matched on the Item's own layer.
                    const bool mirrored = w->component->mirror != 0;
                    while (w->item && !(mirrored ? walk_partners_has(w->partners, w->item->layer)
                                                 : w->item->layer == w->layer))
                        w->item = itm_next(w->item);
                }
                if (w->item || !w->component)
                    break;
                // The selector runs 0, 1, 2 within one component, then returns to 0 with the next
                // one. When the components run out, item becomes null and the loop ends.
                if (w->list_selector < 2) {
                    ++w->list_selector;
                } else {
                    w->component = w->component->next;
                    w->list_selector = 0;
                }
                w->item = w->component ? itm_first(wi_component_list(w->component, w->list_selector)) : nullptr;
            }
            if (w->item) {
                w->mirror = w->component->mirror;
                wi_describe(app, w->item, d);
                WiMap m{};
                // The same transform is rebuilt by wi_placement when vertices are asked for, so
                // description and vertices agree.
                walk_component_xform(w->component, &m.t);
                wi_map_desc(m, d);
                return 1;
            }
            w->component = nullptr;
            wi_enter(w, kPhaseDone);
            break;
        }
        default:
            return 0;
        }
    }
}

// Tests for overlap with the edges included: a box ending at x = 100 is inside a window starting
// at x = 100. The box is compared after mapping and without the line width, which only
// walk_desc_extents adds.
bool wi_in_window(const ItemWalk* w, const WalkDesc* d)
{
    if (!w->windowed)
        return true;
    const Box& b = d->box;
    const Box& win = w->window;
    return win.maxx >= b.minx && win.minx <= b.maxx && win.maxy >= b.miny && win.miny <= b.maxy;
}

// Common start of all item walks. It allocates the cursor, stores the options and already delivers
// the first element, so a caller handles desc before its first call of walk_items_next.
int wi_start(AppState* app, LayerRec* layer, ItemWalk** cursor, WalkDesc* desc, int phase, int skip_symbols,
             int steps, int once, const Box* window)
{
    if (cursor)
        *cursor = nullptr;
    if (!layer || !app)
        return kWalkEnd;
    auto* w = static_cast<ItemWalk*>(mem_alloc(sizeof(ItemWalk)));
    if (!w)
        return kWalkNoMemory;
    // Everything not set below relies on being 0 or null, among it pending, image, component and
    // fill_item.
    std::memset(static_cast<void*>(w), 0, sizeof *w);
    int ok = 1;
    w->partners = walk_partners_build(app, layer, &ok);
    // A null partner list is normal when no layer names this one as its partner, so running out of
    // memory has to be reported through ok.
    if (!ok) {
        mem_free(w, sizeof(ItemWalk));
        return kWalkNoMemory;
    }
    w->layer = layer;
    w->phase = phase;
    w->skip_symbols = skip_symbols;
    w->repeat_once = once;
    w->panel_items = pnl_items(app->panel);
    // A null images list switches off both the repetition and the design phases of a panel walk.
    if (steps) {
        w->images = pnl_image_list(app->panel);
    }
    if (window) {
        w->windowed = 1;
        w->window = *window;
    }
    if (cursor)
        *cursor = w;
    int status = walk_items_next(app, w, desc);
    // On any other status walk_items_next has already freed the walk, so the caller must not be
    // left holding a pointer to it.
    if (status != kWalkDelivered && cursor)
        *cursor = nullptr;
    return status;
}

}  // namespace

int walk_items_first(AppState* app, LayerRec* layer, ItemWalk** cursor, WalkDesc* desc)
{
    // Design elements only, in their own coordinates.
    return wi_start(app, layer, cursor, desc, kPhaseIndex, 1, 0, 0, nullptr);
}

int walk_items_first_panel(AppState* app, LayerRec* layer, ItemWalk** cursor, WalkDesc* desc)
{
    return wi_start(app, layer, cursor, desc, kPhasePanelItems, 0, 0, 0, nullptr);
}

int walk_items_first_panel_b(AppState* app, LayerRec* layer, ItemWalk** cursor, WalkDesc* desc)
{
    // Like walk_items_first_panel, but without the panel symbols.
    return wi_start(app, layer, cursor, desc, kPhasePanelItems, 1, 0, 0, nullptr);
}

int walk_items_first_steps(AppState* app, LayerRec* layer, ItemWalk** cursor, WalkDesc* desc)
{
    return wi_start(app, layer, cursor, desc, kPhasePanelItems, 0, 1, 0, nullptr);
}

int walk_items_first_one_step(AppState* app, LayerRec* layer, ItemWalk** cursor, WalkDesc* desc)
{
    // Starts at the design and maps each element through the first step image only. If the panel
    // has an image list but no first image, nothing is delivered.
    return wi_start(app, layer, cursor, desc, kPhaseIndex, 1, 1, 1, nullptr);
}

int walk_items_first_in_box(AppState* app, LayerRec* layer, ItemWalk** cursor, WalkDesc* desc, std::int32_t left,
                            std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    const Box window{left, top, right, bottom};
    return wi_start(app, layer, cursor, desc, kPhaseIndex, 1, 0, 0, &window);
}

// Delivers the next element, or the current one again through the next step image. With three
// images and elements A and B the order is A1, A2, A3, B1, B2, B3. At the end the walk frees
// itself, so after kWalkEnd the cursor must be neither used nor freed; walk_items_free is for a
// caller that stops early.
int walk_items_next(AppState* app, ItemWalk* w, WalkDesc* d)
{
    if (!w)
        return kWalkEnd;
    for (;;) {
        if (w->pending) {
            // the saved element again, through the next step image
            w->image = w->repeat_once ? nullptr : pnl_image_next(w->image);
            if (!w->image) {
                w->pending = 0;
                continue;
            }
            *d = w->saved;
            // Each image is applied to the saved description, which is mapped by its placement
            // only. Applying it to the description delivered last would add one image on top of
            // another.
            wi_map_desc(wi_image_map(w->image), d);
            if (!wi_in_window(w, d))
                continue;
            return kWalkDelivered;
        }
        if (!wi_step(app, w, d)) {
            walk_items_free(w);
            return kWalkEnd;
        }
        if (w->images && (w->phase == kPhaseIndex || w->phase == kPhaseComponents)) {
            // Saved before the image is applied, as the later images need the element in design
            // coordinates.
            w->saved = *d;
            w->image = pnl_first_image(app->panel);
            if (!w->image)
                continue;  // no image: the design is not placed on the panel
            w->pending = 1;
            wi_map_desc(wi_image_map(w->image), d);
        }
        // An element outside the window is skipped, but pending stays set, so its other step
        // images are still tried.
        if (!wi_in_window(w, d))
            continue;
        return kWalkDelivered;
    }
}

void walk_items_free(ItemWalk* w)
{
    if (!w)
        return;
    // This applies when a caller gives up a walk while a panel-symbol polygon is current; a walk
    // that ran to its end is already in kPhaseDone. Recording is held off during the release so
    // that it does not enter the undo data.
    if (w->phase == kPhasePanelSymbols && itm_kind(w->item) == kItemPoly) {
        // the void Items of a panel-symbol polygon go with the walk
        undo_push_recording(0);
        itm_list_free_items(itm_poly_voids(w->item));
        undo_pop_recording();
    }
    walk_partners_free(w->partners);
    mem_free(w, sizeof(ItemWalk));
}

int walk_any_items_first(AppState* app, LayerRec* layer, ItemWalk** cursor, WalkDesc* desc)
{
    // The editor in use decides between panel and design. A null app falls through to
    // walk_items_first, which answers kWalkEnd.
    if (app && app->current_editor == kEditorPanel)
        return walk_items_first_panel(app, layer, cursor, desc);
    return walk_items_first(app, layer, cursor, desc);
}

int walk_any_items_next(AppState* app, ItemWalk* cursor, WalkDesc* desc)
{
    return walk_items_next(app, cursor, desc);
}

int walk_any_items_first_steps(AppState* app, LayerRec* layer, ItemWalk** cursor, WalkDesc* desc)
{
    // Step images matter only in the panel editor; elsewhere this is the plain design walk.
    if (app && app->current_editor == kEditorPanel)
        return walk_items_first_steps(app, layer, cursor, desc);
    return walk_items_first(app, layer, cursor, desc);
}

int walk_any_items_next_steps(AppState* app, ItemWalk* cursor, WalkDesc* desc)
{
    return walk_items_next(app, cursor, desc);
}

Item* walk_items_current(ItemWalk* w) { return w ? w->item : nullptr; }

void* walk_items_node_owner(ItemWalk* w)
{
    // The phase is tested because node is not cleared by wi_enter; it is meaningful only while the
    // index is being walked.
    return w && w->phase == kPhaseIndex && w->node ? w->node->owner : nullptr;
}

void* walk_items_panel_symbol(ItemWalk* w) { return w && w->phase == kPhasePanelSymbols ? w->symbol : nullptr; }
SymInst* walk_items_symbol_inst(ItemWalk* w) { return w && w->phase == kPhaseInstances ? w->instance : nullptr; }
PanelVent* walk_items_vent(ItemWalk* w) { return w && w->phase == kPhaseVents ? w->vent : nullptr; }
Component* walk_items_component(ItemWalk* w) { return w && w->phase != kPhaseIndex ? w->component : nullptr; }
int walk_desc_kind(const WalkDesc* d) { return d ? d->kind & 0x3f : 0; }

std::int32_t walk_desc_width(AppState* app, const WalkDesc* d)
{
    if (!d)
        return 0;
    // A negative width means that the element is drawn with its aperture, so the aperture's x size
    // stands in for it.
    if (d->width >= 0)
        return d->width;
    return apt_size_x(apt_table_get(app ? app->apertures : nullptr, d->aperture));
}

Box* walk_desc_extents(Box* out, AppState* app, const WalkDesc* d)
{
    if (!out || !d)
        return out;
    *out = d->box;
    // Half the width is added on each side by integer division, so a width of 7 adds 3. Width 0
    // leaves the box as it is, and a negative width grows it by the aperture.
    if (d->width >= 1)
        geo_box_grow(out, d->width / 2, d->width / 2);
    else if (d->width < 0)
        geo_box_grow_by_dcode(app, d->aperture, out);
    return out;
}

// ---- vertices and fill content of the current Item ------------------------

namespace {

// Ends the vertex walk on a null node; otherwise maps the point with wi_map_vertex. out may be
// null, in which case the caller only steps the position on.
int wi_vertex_out(ItemWalk* w, VertexNode* v, WalkVertex* out)
{
    if (!v)
        return kWalkEnd;
    DbPoint p = wi_map_vertex(w, DbPoint{v->x, v->y});
    if (out)
        *out = WalkVertex{p.x, p.y, v->type & 0x3f};
    return kWalkDelivered;
}

// Returns a new list of mapped points that is separate from the stored one, or null when there are
// no vertices. Callers have to expect the null.
ListHead* wi_copy_mapped(ItemWalk* w, ListHead* list)
{
    if (!list || !list->first)
        return nullptr;
    ListHead* copy = vtx_list_new();
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v)) {
        DbPoint p = wi_map_vertex(w, DbPoint{v->x, v->y});
        vtx_append(copy, p.x, p.y, 0);
    }
    return copy;
}

// Describes a fill member, mapped like the Item that holds it.
void wi_describe_fill(AppState* app, ItemWalk* w, Item* member, WalkDesc* d)
{
    wi_describe(app, member, d);
    EditTransform t{};
    // Same order as in wi_map_vertex, placement and then step image, so the member's description
    // and its vertices land in the same place.
    if (wi_placement(w, &t)) {
        WiMap m{};
        m.t = t;
        wi_map_desc(m, d);
    }
    if (w->image)
        wi_map_desc(wi_image_map(w->image), d);
}

// Delivers the first member of the wanted kind from the given position on. Members of another kind
// are reported with a warning, if the message text is found, and passed over.
int wi_fill_member(AppState* app, ItemWalk* w, Item* from, int wanted, int message, WalkDesc* d)
{
    for (Item* m = from; m; m = itm_next(m)) {
        if (itm_kind(m) != wanted) {
            int help = 0;
            const char* text = msg_get(147, message, &help, nullptr, nullptr);
            if (text)
                msg_show(msg_printf(text, itm_kind(m)), kSeverityWarning, help);
            continue;
        }
        w->fill_item = m;
        // The outline and the fill members share one vertex position. Delivering a member
        // therefore ends any vertex walk in progress, and its own vertices must be started with
        // walk_fill_item_vertex_first.
        w->vertex = nullptr;
        wi_describe_fill(app, w, m, d);
        return kWalkDelivered;
    }
    // Clearing the position makes further calls of the next functions answer kWalkEnd.
    w->fill_item = nullptr;
    return kWalkEnd;
}

}  // namespace

int walk_item_vertex_first(ItemWalk* w, WalkVertex* out)
{
    if (!w)
        return kWalkEnd;
    w->vertex = vtx_first(itm_vertices(w->item));
    return wi_vertex_out(w, w->vertex, out);
}

int walk_item_vertex_next(ItemWalk* w, WalkVertex* out)
{
    if (!w || !w->vertex)
        return kWalkEnd;
    w->vertex = vtx_next(w->vertex);
    return wi_vertex_out(w, w->vertex, out);
}

ListHead* walk_item_vertices_copy(ItemWalk* w) { return w ? wi_copy_mapped(w, itm_vertices(w->item)) : nullptr; }

ListHead* walk_fill_item_vertices_copy(ItemWalk* w)
{
    // Works on the member delivered last by a fill line or fill polygon call, not on the polygon
    // itself.
    return w ? wi_copy_mapped(w, itm_vertices(w->fill_item)) : nullptr;
}

int walk_poly_fill_line_first(AppState* app, ItemWalk* w, WalkDesc* d)
{
    if (!w || itm_kind(w->item) != kItemPoly)
        return kWalkEnd;
    return wi_fill_member(app, w, itm_first(itm_poly_fill_lines(w->item)), kItemLine, 1, d);
}

int walk_poly_fill_line_next(AppState* app, ItemWalk* w, WalkDesc* d)
{
    // fill_item is shared by the fill lines and the fill polygons and is not reset when the walk
    // moves on. Finish one series before starting the other, and begin with the first function for
    // every polygon.
    if (!w || !w->fill_item)
        return kWalkEnd;
    return wi_fill_member(app, w, itm_next(w->fill_item), kItemLine, 1, d);
}

int walk_poly_fill_poly_first(AppState* app, ItemWalk* w, WalkDesc* d)
{
    if (!w || itm_kind(w->item) != kItemPoly)
        return kWalkEnd;
    return wi_fill_member(app, w, itm_first(itm_poly_voids(w->item)), kItemPoly, 2, d);
}

int walk_poly_fill_poly_next(AppState* app, ItemWalk* w, WalkDesc* d)
{
    if (!w || !w->fill_item)
        return kWalkEnd;
    return wi_fill_member(app, w, itm_next(w->fill_item), kItemPoly, 2, d);
}

int walk_fill_item_vertex_first(ItemWalk* w, WalkVertex* out)
{
    if (!w)
        return kWalkEnd;
    w->vertex = vtx_first(itm_vertices(w->fill_item));
    return wi_vertex_out(w, w->vertex, out);
}

int walk_fill_item_vertex_next(ItemWalk* w, WalkVertex* out)
{
    if (!w || !w->vertex)
        return kWalkEnd;
    w->vertex = vtx_next(w->vertex);
    return wi_vertex_out(w, w->vertex, out);
}

namespace {

int wi_fill_pad_out(AppState* app, ItemWalk* w, WalkFlash* out)
{
    // The pads have a position of their own, so walking them does not disturb fill_item or vertex.
    if (!w->fill_pad)
        return kWalkEnd;
    DbPoint p = wi_map_vertex(w, DbPoint{w->fill_pad->x, w->fill_pad->y});
    if (out)
        *out = WalkFlash{p.x, p.y, pad_dcode(app, w->fill_pad), std::uint32_t(w->fill_pad->pad_id)};
    return kWalkDelivered;
}

}  // namespace

int walk_poly_fill_pad_first(AppState* app, ItemWalk* w, WalkFlash* out)
{
    if (!w || itm_kind(w->item) != kItemPoly)
        return kWalkEnd;
    ListHead* pads = itm_poly_fill_pads(w->item);
    w->fill_pad = pads ? static_cast<PadNode*>(pads->first) : nullptr;
    return wi_fill_pad_out(app, w, out);
}

int walk_poly_fill_pad_next(AppState* app, ItemWalk* w, WalkFlash* out)
{
    if (!w || !w->fill_pad)
        return kWalkEnd;
    w->fill_pad = w->fill_pad->next;
    return wi_fill_pad_out(app, w, out);
}

// ---- helpers shared with the flash walks -----------------------------------

WalkPartner* walk_partners_build(AppState* app, LayerRec* layer, int* ok)
{
    *ok = 1;
    WalkPartner* head = nullptr;
    // tail points at the link to be filled next, which keeps the partners in layer order without a
    // special case for the first. next is set to null before linking, so the list can be freed
    // whole if a later allocation fails.
    WalkPartner** tail = &head;
    for (LayerRec* l = lyr_first(app ? app->current_list : nullptr); l; l = lyr_next(l)) {
        if (lyr_partner(l) != layer)
            continue;
        auto* n = static_cast<WalkPartner*>(mem_alloc(sizeof(WalkPartner)));
        if (!n) {
            walk_partners_free(head);
            *ok = 0;
            return nullptr;
        }
        n->layer = l;
        n->next = nullptr;
        *tail = n;
        tail = &n->next;
    }
    return head;
}

void walk_partners_free(WalkPartner* list)
{
    while (list) {
        WalkPartner* next = list->next;
        mem_free(list, sizeof(WalkPartner));
        list = next;
    }
}

int walk_partners_has(WalkPartner* list, LayerRec* layer)
{
    for (; list; list = list->next)
        if (list->layer == layer)
            return 1;
    return 0;
}

// Moves the point relative to the pivot, mirrors, turns, then adds pivot and offset. Mirroring has
// to come before the turn. With pivot 0, mirror 1, angle 90 and offset (100,0), the point (10,4)
// becomes (10,-4), then (4,10), and ends at (104,10).
DbPoint walk_xform_point(const EditTransform* t, DbPoint p)
{
    // The differences are taken in 64 bits because two 32-bit coordinates can lie further apart
    // than 32 bits hold.
    std::int64_t x = std::int64_t(p.x) - t->cx;
    std::int64_t y = std::int64_t(p.y) - t->cy;
    if (t->mirror == 1)
        y = -y;
    else if (t->mirror == 2)
        x = -x;
    double a = wi_angle_norm(t->angle);
    const double quarter = std::round(a / 90.0);
    std::int64_t rx = x, ry = y;
    // Angles within 0.001 degrees of a quarter turn skip the floating-point path, so such turns
    // never shift a point by rounding. At 359.9995 quarter is 4, and 4 % 4 = 0 leaves the point
    // unturned.
    if (std::fabs(a - quarter * 90.0) < 0.001) {
        // exact for multiples of 90 degrees
        switch (int(quarter) % 4) {
        case 1: rx = -y; ry = x; break;
        case 2: rx = -x; ry = -y; break;
        case 3: rx = y; ry = -x; break;
        default: break;
        }
    } else {
        const double rad = a * M_PI / 180.0;
        const double cs = std::cos(rad), sn = std::sin(rad);
        const double fx = double(x) * cs - double(y) * sn;
        const double fy = double(y) * cs + double(x) * sn;
        // rounded half away from zero
        rx = std::int64_t(fx < 0 ? fx - 0.5 : fx + 0.5);
        // The cast cuts towards zero, so half a unit is added away from zero first: -2.6 becomes
        // -3.1 and then -3.
        ry = std::int64_t(fy < 0 ? fy - 0.5 : fy + 0.5);
    }
    return DbPoint{std::int32_t(rx + t->cx + t->dx), std::int32_t(ry + t->cy + t->dy)};
}

void walk_component_xform(Component* c, EditTransform* out)
{
    *out = EditTransform{};
    if (!c)
        return;
    // The pivot stays at 0, so a component's Items turn and mirror about their own origin and are
    // then moved to the component's position. A null component yields a transform that changes
    // nothing.
    out->dx = c->x;
    out->dy = c->y;
    out->angle = c->rotation;
    out->mirror = c->mirror;
}

// ---- building from a walk ----------------------------------------------------

Item* walk_poly_to_item(AppState* app, const DrawAttr* attr, ItemWalk* w, ListHead* list)
{
    if (!w || !list || itm_kind(w->item) != kItemPoly)
        return nullptr;
    Item* src = w->item;
    const bool symbol = w->phase == kPhasePanelSymbols;
    ListHead scratch{};
    // A polygon from a panel symbol is built on a local list first, filled there and only then
    // moved to the caller's list.
    ListHead* target = symbol ? &scratch : list;
    Item* poly = itm_add_poly(app, target, wi_copy_mapped(w, itm_vertices(src)), attr, src->u.poly.sense,
                              src->u.poly.subtype, nullptr, 0);
    if (!poly)
        return nullptr;
    poly->u.poly.poly_flags = src->u.poly.poly_flags;
    for (Item* v = itm_first(itm_poly_voids(src)); v; v = itm_next(v)) {
        ListHead* ring = wi_copy_mapped(w, itm_vertices(v));
        if (!ring)
            continue;
        // Voids are stored with orientation -1. It is measured after mapping, since a mirror
        // reverses the direction of a ring.
        if (poly_orientation(ring) != -1)
            vtx_list_reverse(ring);
        // The member lists are created with the first member that needs them, here and for the
        // fill lines and pads below.
        if (!poly->u.poly.voids)
            poly->u.poly.voids = lst_new_counted();
        DrawAttr void_attr{};
        itm_get_attr(v, &void_attr);
        poly_add_checked(app, poly->u.poly.voids, ring, &void_attr, v->u.poly.sense, 0);
    }
    for (Item* f = itm_first(itm_poly_fill_lines(src)); f; f = itm_next(f)) {
        if (itm_kind(f) != kItemLine)
            continue;
        if (!poly->u.poly.fill_lines)
            poly->u.poly.fill_lines = lst_new_counted();
        DrawAttr line_attr{};
        itm_get_attr(f, &line_attr);
        itm_add_line(app, poly->u.poly.fill_lines, wi_copy_mapped(w, itm_vertices(f)), &line_attr, nullptr, 0);
    }
    ListHead* pads = itm_poly_fill_pads(src);
    for (PadNode* p = pads ? static_cast<PadNode*>(pads->first) : nullptr; p; p = p->next) {
        if (!poly->u.poly.fill_pads)
            poly->u.poly.fill_pads = lst_new_counted();
        // Only the position is mapped; layer and dcode are taken over from the source pad.
        DbPoint at = wi_map_vertex(w, DbPoint{p->x, p->y});
        pad_create_plain(app, poly->u.poly.fill_pads, at.x, at.y, p->layer, p->dcode);
    }
    // The settings must be copied before poly_fill_from_settings, which works from those of the
    // new polygon.
    fill_settings_dup(&poly->u.poly.fill_settings, src->u.poly.fill_settings);
    if (symbol) {
        poly_fill_from_settings(app, poly);
        itm_list_move(app, &scratch, list, 0);
    }
    return poly;
}

ListHead* walk_poly_to_new_list(AppState* app, const DrawAttr* attr, ItemWalk* w)
{
    // The list is returned even when the current Item is not a polygon; it is then empty rather
    // than null.
    ListHead* list = lst_new_counted();
    walk_poly_to_item(app, attr, w, list);
    return list;
}

namespace {

// One element of the panel step walk as a new Item of the list.
void wi_flatten_one(AppState* app, ItemWalk* w, const WalkDesc& d, LayerRec* layer, ListHead* list)
{
    // The new Item gets the layer being walked, which for mirrored components differs from the
    // layer of the stored Item.
    const DrawAttr attr{layer, d.aperture, std::int32_t(d.flags), d.width};
    switch (d.kind & 0x3f) {
    case kItemLine:
        itm_add_line(app, list, walk_item_vertices_copy(w), &attr, nullptr, 0);
        break;
    case kItemRect:
        itm_add_rect_line(app, list, d.rect.minx, d.rect.miny, d.rect.maxx, d.rect.maxy, &attr, nullptr, 0);
        break;
    case kItemCircle:
        itm_add_circle(app, list, d.centre.x, d.centre.y, d.radius, &attr, nullptr, 0);
        break;
    case kItemArc:
        itm_add_arc(app, list, d.centre.x, d.centre.y, d.radius, d.start.x, d.start.y, d.end.x, d.end.y, &attr,
                    nullptr, 0);
        break;
    case kItemText: {
        // a style of its own with the mapped angle, shared through the pool
        TextStyle* turned = tstyle_scratch_copy(d.style);
        // The angle is changed on a scratch copy because other texts may use the same style. The
        // copy is released only after tstyle_acquire has worked from it.
        if (turned)
            tstyle_set_angle(turned, d.text_angle);
        TextStyle* shared = tstyle_acquire(app, turned ? turned : d.style);
        if (turned)
            tstyle_scratch_free(turned);
        itm_text_append(list, d.text, d.origin.x, d.origin.y, d.point2.x, d.point2.y, shared, &attr);
        break;
    }
    case kItemPoly:
        // The description holds no vertices, voids or fill, so the polygon is rebuilt from the
        // cursor, which still stands on it.
        walk_poly_to_item(app, &attr, w, list);
        break;
    default:
        break;
    }
}

}  // namespace

ListHead* pnl_flatten_items(AppState* app)
{
    ListHead* list = lst_new_counted();
    for (LayerRec* l = lyr_first(app ? app->current_list : nullptr); l; l = lyr_next(l)) {
        ItemWalk* w = nullptr;
        // Being static, the description is shared by all calls, so this function must not be
        // entered again while a walk is in progress.
        static WalkDesc d;  // large: kept off the stack
        // The loop always runs the walk to its end, where it frees itself, so no walk_items_free
        // follows.
        for (int st = walk_items_first_steps(app, l, &w, &d); st == kWalkDelivered; st = walk_items_next(app, w, &d))
            wi_flatten_one(app, w, d, l, list);
    }
    return list;
}

ListHead* pnl_flatten_flashes(AppState* app)
{
    ListHead* list = lst_new_counted();
    for (LayerRec* l = lyr_first(app ? app->current_list : nullptr); l; l = lyr_next(l)) {
        FlashWalk* w = nullptr;
        WalkFlash f{};
        // Each flash becomes a plain pad at its delivered position, on the layer being walked.
        for (int st = walk_flash_first_steps(app, l, &w, &f); st == kWalkDelivered; st = walk_flash_next(app, w, &f))
            pad_create_plain(app, list, f.x, f.y, l, f.aperture);
    }
    return list;
}
