// Panel vents (PanelVent): the list and its records, the fill settings a
// vent's pattern asks for, its boundary, its filled area with the areas it
// keeps clear (images, placed symbols, or all but a frame), the stroked
// border of hatched vents, the rendering of partial-free dot vents into
// panel Items, and one "*PE_VENT" block of the design file.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "aperture/aperture.h"
#include "design/design.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/fill_settings.h"
#include "poly/panel_records.h"
#include "poly/poly.h"
#include "fabrules/fabrules.h"

namespace {

// Bounds the loops that compare text with the aperture type names.
constexpr int kVntShapeTypes = 30;         // aperture shape types 0..29
constexpr int kVntWordSize = 264;          // a word of the section; longer ones are cut
constexpr int kVntNameSize = 80;           // name room, terminator included
constexpr int kVntShapeRound = 1;
// The thousandth of a degree on either side keeps 0 and 180 as they are when rounding has pushed
// them slightly out of range.
constexpr double kVntAngleLow = -0.001, kVntAngleHigh = 180.001;

bool vnt_is(const char* word, const char* keyword)
{
    return strcasecmp(word, keyword) == 0;
}

// Frees the vent's layer entries and leaves the list empty; the layers they refer to are not
// touched.
void vnt_layers_free(VentLayerList* layers)
{
    while (VentLayer* l = layers->first) {
        layers->first = l->next;
        mem_free(l, sizeof *l);
    }
    *layers = VentLayerList{};
}

// the polygon Items of `from` moved into the polygon's voids, turned to
// the void orientation; `from` is left empty
void vnt_take_as_voids(Item* polygon, ListHead* from)
{
    ListHead* voids = itm_poly_void_list(polygon);
    while (Item* v = itm_first(from)) {
        Item* prev = nullptr;
        Item* next = nullptr;
        itm_list_unlink(from, v, &prev, &next);
        // Only polygons can become voids; anything else is freed here, since it is already
        // unlinked and nobody else would release it.
        if (itm_kind(v) != kItemPoly || !voids) {
            itm_free(v);
            continue;
        }
        // An outline-oriented ring is turned round before it goes in, and the sense is set to
        // match, so ring and flag agree that this is a void.
        if (ListHead* ring = itm_vertices(v))
            if (poly_orientation(ring) == 1)
                vtx_list_reverse(ring);
        v->u.poly.sense = -1;
        itm_list_append(voids, v);
    }
}

// an aperture of the shape and size added to the design's table: its index,
// -1 when it cannot be made or the table is full
int vnt_aperture_add(AppState* app, int shape, std::int32_t size)
{
    Aperture* a = apt_create(shape);
    if (!a)
        return -1;
    apt_set_size_x(a, size);
    const int index = apt_table_add(app ? app->apertures : nullptr, a);
    // The local aperture is released whether or not the table took it; callers keep only the
    // index.
    apt_delete(a);
    return index;
}

// the panel box less the offset on every side (the box itself for 0)
Box vnt_shrunk(Box box, std::int32_t by)
{
    if (by != 0) {
        box.minx += by;
        box.maxx -= by;
        box.miny += by;
        box.maxy -= by;
    }
    return box;
}

// a rectangle polygon outside the journal: orientation 1 outline, -1 void
Item* vnt_box_polygon(ListHead* list, const Box& box, const DrawAttr* attr, int orientation)
{
    ListHead* v = vtx_list_new();
    if (!v)
        return nullptr;
    // Five points, the first repeated at the end to close the ring.
    vtx_append(v, box.minx, box.miny, 0);
    vtx_append(v, box.minx, box.maxy, 0);
    vtx_append(v, box.maxx, box.maxy, 0);
    vtx_append(v, box.maxx, box.miny, 0);
    vtx_append(v, box.minx, box.miny, 0);
    return poly_append_oriented(list, v, attr, orientation);
}

// The design's current attributes, but with no D-code and a width of 1, so that the vent's helper
// polygons do not take over whichever aperture is selected.
DrawAttr vnt_attr(AppState* app)
{
    DrawAttr a{nullptr, -1, 0, 1};
    if (app && app->attr)
        a = *app->attr;
    a.dcode = -1;
    a.width = 1;
    return a;
}

}  // namespace

// ---- records and the list -----------------------------------------------------------------------

PanelVent* pnl_vent_new()
{
    auto* v = static_cast<PanelVent*>(mem_alloc(sizeof(PanelVent)));
    if (!v)
        return nullptr;
    // Zero is right for nearly everything, including the solid pattern. Aperture indexes are the
    // exception: 0 would be read as a real index, so the loops below set them to -1, meaning "not
    // made yet".
    std::memset(v, 0, sizeof *v);
    for (VentHatchLine& h : v->hatch) {
        h.enabled = 1;
        h.aperture = -1;
    }
    for (VentDotLine& d : v->dots) {
        d.enabled = 1;
        d.shape = kVntShapeRound;
        d.aperture = -1;
    }
    return v;
}

// Frees all that the vent owns: layer entries, item lists, boundary and the record. It does not
// unlink the vent; for one in a list use pnl_vents_remove.
void pnl_vent_destroy(PanelVent* vent)
{
    if (!vent)
        return;
    vnt_layers_free(&vent->layers);
    itm_list_free(vent->hatch_items);
    itm_list_free(vent->dot_items);
    itm_list_free(vent->rendered_items);
    itm_list_free(vent->outline_items);
    vtx_list_free(vent->boundary, 1);
    mem_free(vent, sizeof *vent);
}

int pnl_vents_append(PanelVentList* list, PanelVent* vent)
{
    if (!list || !vent)
        return 0;
    vent->next = nullptr;
    vent->prev = list->last;
    if (list->last)
        list->last->next = vent;
    else
        list->first = vent;
    list->last = vent;
    ++list->count;
    // Unlike count, counter is not lowered when a vent is removed; only pnl_vents_clear resets it.
    ++list->counter;
    return 1;
}

// unlinked and destroyed
int pnl_vents_remove(PanelVentList* list, PanelVent* vent)
{
    if (!list || !vent)
        return 0;
    if (vent->prev)
        vent->prev->next = vent->next;
    else
        list->first = vent->next;
    if (vent->next)
        vent->next->prev = vent->prev;
    else
        list->last = vent->prev;
    --list->count;
    pnl_vent_destroy(vent);
    return 1;
}

int pnl_vents_clear(PanelVentList* list)
{
    if (!list)
        return 0;
    while (list->first)
        pnl_vents_remove(list, list->first);
    *list = PanelVentList{};
    return 1;
}

// Names are compared with case. Appending does not check for duplicates, so the first vent of that
// name is the one found.
PanelVent* pnl_vents_find(PanelVentList* list, const char* name)
{
    if (!list || !name)
        return nullptr;
    for (PanelVent* v = list->first; v; v = v->next)
        if (std::strcmp(v->name, name) == 0)
            return v;
    return nullptr;
}

// Rejects null, empty, 80 characters or more, and any white space, because the file's reader would
// split or cut such a name.
int pnl_vent_name_valid(const char* name)
{
    if (!name || !*name || std::strlen(name) >= std::size_t(kVntNameSize))
        return 0;
    for (const char* c = name; *c; ++c)
        if (std::isspace(static_cast<unsigned char>(*c)))
            return 0;
    return 1;
}

// A name is one word of at most 79 characters: the section stores it as
// one word and reads it back as one.
int pnl_vent_set_name(PanelVent* vent, const char* name)
{
    if (!vent || !pnl_vent_name_valid(name))
        return 0;
    app_copy_bounded(vent->name, name, int(sizeof vent->name));
    return 1;
}

// Sets the pattern and drops the options that do not go with it: dots (1) and hatching (2) turn
// the galvanic frame off, and solid (0) turns off pattern offset, outline and the no-partials
// mode.
int pnl_vent_set_pattern(PanelVent* vent, int kind)
{
    if (!vent)
        return 0;
    vent->pattern = kind;
    if (kind == 1 || kind == 2)
        vent->galvanic = 0;
    if (kind == 0)
        vent->offset_pattern = vent->outline = vent->no_partials = 0;
    return 1;
}

// pnl_vent_render hands back its stored list as long as there is one, so this has to be called
// after a change to the vent or panel box for the area to be built again.
int pnl_vent_forget_area(PanelVent* vent)
{
    if (!vent)
        return 0;
    itm_list_free(vent->rendered_items);
    itm_list_free(vent->outline_items);
    vent->rendered_items = vent->outline_items = nullptr;
    return 1;
}

int pnl_vent_is_clear(PanelVent* vent) { return vent && vent->polarity == 1 ? 1 : 0; }

std::int32_t pnl_vent_panel_offset(PanelVent* vent) { return vent ? vent->panel_offset : 0; }

// ---- layers -------------------------------------------------------------------------------------

int pnl_vent_add_layer(AppState* app, PanelVent* vent, int number)
{
    if (!app || !vent)
        return 0;
    LayerRec* layer = lyr_find_existing(app->lists[0], number);
    // A layer is listed at most once per vent; a second request returns 0 and changes nothing.
    if (!layer || pnl_vent_has_layer(vent, layer))
        return 0;
    auto* l = static_cast<VentLayer*>(mem_alloc(sizeof(VentLayer)));
    if (!l)
        return 0;
    std::memset(l, 0, sizeof *l);
    l->layer = layer;
    char label[300] = "";
    lyr_label(layer, label);
    app_copy_bounded(l->label, label, int(sizeof l->label));
    l->prev = vent->layers.last;
    if (vent->layers.last)
        vent->layers.last->next = l;
    else
        vent->layers.first = l;
    vent->layers.last = l;
    ++vent->layers.count;
    return 1;
}

// Finds the entry by the layer's current number, unlinks and frees it, and returns 0 when the vent
// does not have that layer.
int pnl_vent_remove_layer(PanelVent* vent, int number)
{
    if (!vent)
        return 0;
    for (VentLayer* l = vent->layers.first; l; l = l->next) {
        if (lyr_number(l->layer) != number)
            continue;
        if (l->prev)
            l->prev->next = l->next;
        else
            vent->layers.first = l->next;
        if (l->next)
            l->next->prev = l->prev;
        else
            vent->layers.last = l->prev;
        --vent->layers.count;
        mem_free(l, sizeof *l);
        return 1;
    }
    return 0;
}

int pnl_vent_clear_layers(PanelVent* vent)
{
    if (!vent)
        return 0;
    vnt_layers_free(&vent->layers);
    return 1;
}

// A layer is going away: no vent keeps it.
int pnl_vents_drop_layer(PanelModel* panel, LayerRec* layer)
{
    if (!panel || !layer)
        return 0;
    // The number is read from the layer record, so this must run while the layer still exists and
    // has its number.
    const int number = lyr_number(layer);
    for (PanelVent* v = panel->vents.first; v; v = v->next)
        while (pnl_vent_remove_layer(v, number)) {
        }
    return 1;
}

// ---- fill settings ------------------------------------------------------------------------------

int pnl_vent_fill_settings(PanelVent* vent, AppState* app, int* pattern_flag, FillSettings* out)
{
    if (!vent || !out)
        return 0;
    std::memset(out, 0, sizeof *out);
    std::int32_t* w = out->word;
    int flag = 0;
    if (vent->pattern == 1) {
        flag = 1;
        w[kFwType] = kFillDcode;
        w[kFwMethod] = kFillVector;
        for (int r = 0; r < 2; ++r) {
            VentDotLine& d = vent->dots[r];
            // a row left at its zero step (a new vent's second row) would
            // make the D-code fill place nothing at all: it is not used
            if (!d.enabled || d.x_step < 1)
                continue;
            // Once made, the index is reused as it is. A later change of shape or size therefore
            // shows only if the aperture is set back to -1.
            if (d.aperture == -1)
                d.aperture = vnt_aperture_add(app, d.shape, d.size);
            // The row is left out when its aperture cannot be made; its words stay zero from the
            // memset.
            if (d.aperture == -1)
                continue;
            w[kFwLineDcode + r] = apt_dcode_of_index(d.aperture);
            w[kFwRowOffset + r] = d.x_offset;
            w[kFwStep + r] = d.x_step;
        }
        // The two dot rows use the first two step words, and the third carries the vertical step
        // they share.
        w[kFwStep + 2] = vent->dot_y_step;
    } else if (vent->pattern == 2) {
        flag = 1;
        w[kFwType] = kFillHatched;
        w[kFwMethod] = kFillVector;
        for (int i = 0; i < 3; ++i) {
            VentHatchLine& h = vent->hatch[i];
            // likewise a hatch line left at its zero spacing: the hatch fill
            // would take a spacing of one unit and run out of memory
            if (!h.enabled || h.spacing < 1)
                continue;
            if (h.aperture == -1)
                h.aperture = vnt_aperture_add(app, kVntShapeRound, h.width);
            if (h.aperture == -1)
                continue;
            w[kFwLineDcode + i] = apt_dcode_of_index(h.aperture);
            // whole degrees, half away from zero
            w[kFwLineAngle + i] = std::int32_t(std::lround(h.angle));
            w[kFwStep + i] = h.spacing;
        }
    } else {
        w[kFwType] = kFillSolid;
        w[kFwMethod] = kFillRaster;
    }
    // The pattern offset applies to dots and hatching only; a solid fill has nothing to shift.
    if (flag && vent->offset_pattern) {
        w[kFwFlags] |= kFillFlagPhase;
        w[kFwPhaseX] = vent->pattern_offset_x;
        w[kFwPhaseY] = vent->pattern_offset_y;
    }
    if (pattern_flag)
        *pattern_flag = flag;
    return 1;
}

// The hatch angle as the setter keeps it: within -0.001 .. 180.001.
double pnl_vent_wrap_angle(double angle)
{
    // An infinite angle would keep the loops below running for ever, and a NaN would pass straight
    // through them.
    if (!std::isfinite(angle))
        return 0.0;
    // Brings huge values close in one step instead of very many passes, and beyond a certain size
    // subtracting 180 would no longer change the number at all.
    if (std::fabs(angle) > 1e6)
        angle = std::fmod(angle, 180.0);
    // -45 becomes 135 and 270 becomes 90, which is the same hatch direction; 180 itself is kept.
    while (angle < kVntAngleLow)
        angle += 180.0;
    while (angle > kVntAngleHigh)
        angle -= 180.0;
    return angle;
}

// ---- boundary -----------------------------------------------------------------------------------

int pnl_vent_boundary(PanelVent* vent, AppState* app, ListHead* outline)
{
    (void)app;
    if (!vent)
        return 0;
    // The old boundary goes first, so a null outline leaves the vent without one and returns 0.
    vtx_list_free(vent->boundary, 1);
    vent->boundary = nullptr;
    if (!outline)
        return 0;
    if (vent->image_offset != 0) {
        RuleDb* db = dff_db_acquire();
        ListHead* grown = db ? dff_expand_poly(outline, vent->image_offset, 1) : nullptr;
        // The expanded outline is used only when it is a single polygon. If the expansion fails or
        // breaks into several pieces, the boundary stays null and the plain outline is copied
        // below.
        if (grown && grown->count == 1 && itm_kind(itm_first(grown)) == kItemPoly)
            vent->boundary = geo_vertex_list_copy(itm_vertices(itm_first(grown)));
        itm_list_free(grown);
        if (db)
            dff_db_release(db);
    }
    if (!vent->boundary)
        vent->boundary = geo_vertex_list_copy(outline);
    return vent->boundary ? 1 : 0;
}

// Fills in only the boundaries that are missing, so call pnl_vents_drop_boundaries first when the
// outline or an image offset has changed. The board outline is preferred, with the first image's
// outline as the fallback.
int pnl_vents_compute_boundaries(AppState* app, PanelModel* panel)
{
    if (!panel || !panel->vents.first)
        return 0;
    ListHead* image_outline = pnl_image_outline_vertices(pnl_first_image(panel), 0);
    ListHead* board = dsn_outline(app);
    ListHead* outline = board && vtx_count(board) > 0 ? board : image_outline;
    for (PanelVent* v = panel->vents.first; v; v = v->next)
        if (!v->boundary)
            pnl_vent_boundary(v, app, outline);
    // Can be freed here because each vent holds its own copy of the points.
    vtx_list_free(image_outline, 1);
    return 1;
}

int pnl_vents_drop_boundaries(PanelModel* panel)
{
    if (!panel)
        return 0;
    for (PanelVent* v = panel->vents.first; v; v = v->next) {
        vtx_list_free(v->boundary, 1);
        v->boundary = nullptr;
    }
    return 1;
}

// The apertures of a vent's enabled pattern lines, made now (a command
// that defines the pattern, the Panel editor's set-up, the rendering) so
// that drawing the vent later adds nothing to the design's table.
int pnl_vent_settle(PanelVent* vent, AppState* app)
{
    if (!vent)
        return 0;
    FillSettings settings{};
    // The settings are thrown away; the call is made for its side effect of creating the
    // apertures.
    return pnl_vent_fill_settings(vent, app, nullptr, &settings);
}

int pnl_vents_settle(AppState* app, PanelModel* panel)
{
    if (!panel)
        return 0;
    for (PanelVent* v = panel->vents.first; v; v = v->next)
        pnl_vent_settle(v, app);
    return 1;
}

// ---- the filled area and its clearances ---------------------------------------------------------

ListHead* pnl_vent_render(PanelVent* vent, AppState* app, const Box* panel_box)
{
    if (!vent)
        return nullptr;
    if (vent->rendered_items)
        return vent->rendered_items;
    vent->rendered_items = lst_new_counted();
    // Dots without partials get an empty list here, because pnl_render_vents turns them into real
    // panel items instead.
    if (!vent->rendered_items || !panel_box || (vent->no_partials && vent->pattern == 1))
        return vent->rendered_items;
    FillSettings settings{};
    int pattern = 0;
    pnl_vent_fill_settings(vent, app, &pattern, &settings);
    const Box box = vnt_shrunk(*panel_box, vent->panel_offset);
    // This area is derived from the vent and can be built again, so making it must not leave undo
    // steps. Each push needs its pop on every way out.
    undo_push_recording(0);
    if (poly_add_box(app, vent->rendered_items, &box, 1) && itm_first(vent->rendered_items)) {
        poly_fill_list_head(app, vent->rendered_items, &settings);
        // A clear dot vent gets all three marks, a dark solid one only the area mark, by which
        // pnl_vent_items later finds the polygons to cut.
        const int marks = kVentMarkArea | (pattern == 1 ? kVentMarkPattern : 0) |
                          (vent->polarity == 1 ? kVentMarkClear : 0);
        for (Item* it = itm_first(vent->rendered_items); it; it = itm_next(it))
            itm_poly_set_flag(it, marks);
    }
    undo_pop_recording();
    return vent->rendered_items;
}

// Collects the areas the vent must keep out of and merges them. The caller owns the returned list
// and frees it. It needs the vent's boundary, so pnl_vents_compute_boundaries should have run.
ListHead* pnl_vent_clearances(PanelModel* panel, PanelVent* vent)
{
    if (!panel || !vent)
        return nullptr;
    AppState* app = panel->state;
    ListHead* list = lst_new_counted();
    if (!list)
        return nullptr;
    undo_push_recording(0);
    DrawAttr attr = vnt_attr(app);
    for (SymInst* s = pnl_first_symbol_inst(panel); s; s = s->next) {
        Box b{};
        if (!sym_inst_box(&b, s))
            continue;
        // The negative offset grows the symbol's box, so the fill stops that far from the symbol
        // on every side.
        vnt_box_polygon(list, vnt_shrunk(b, -vent->symbol_offset), &attr, -1);
    }
    if (vent->galvanic) {
        // A galvanic vent keeps only a frame, so everything inside it is cleared. With a panel
        // offset of 100 and a width of 500 the fill starts 100 from the panel edge and the cleared
        // box 600, which leaves a frame 500 wide.
        const Box inner = vnt_shrunk(pnl_model_panel_box(panel), vent->galvanic_width + vent->panel_offset);
        vnt_box_polygon(list, inner, &attr, 1);
    } else if (app && app->design) {
        // the boundary stands in for the board outline while the images'
        // outlines are taken
        ListHead* saved = dsn_outline_exchange(app, vent->boundary);
        for (StepImage* im = pnl_first_image(panel); im; im = im->next)
            if (ListHead* ring = pnl_image_outline_vertices(im, 1))
                if (!poly_append_oriented(list, ring, &attr, 1))
                    vtx_list_free(ring, 1);
        // Has to happen before any return: until then the design's outline is the vent's own
        // boundary.
        dsn_outline_exchange(app, saved);
    }
    // Overlapping areas are joined, so that they do not become overlapping voids.
    if (itm_first(list))
        poly_merge_item_list(app, list);
    undo_pop_recording();
    return list;
}

// Returns the stored area with its voids made anew on each call, so moved images or symbols are
// taken into account without filling again. The list stays the vent's and must not be freed by the
// caller.
ListHead* pnl_vent_items(PanelModel* panel, PanelVent* vent)
{
    if (!panel || !vent)
        return nullptr;
    const Box box = pnl_model_panel_box(panel);
    ListHead* items = pnl_vent_render(vent, panel->state, &box);
    for (Item* it = itm_first(items); it; it = itm_next(it)) {
        if (!itm_poly_has_flag(it, kVentMarkArea))
            continue;
        // Empties the void list but keeps the list itself, which vnt_take_as_voids fills again.
        itm_list_free_items(it->u.poly.voids);
        if (ListHead* clear = pnl_vent_clearances(panel, vent)) {
            vnt_take_as_voids(it, clear);
            itm_list_free(clear);
        }
    }
    return items;
}

// Strokes the outline and voids of the first area polygon as lines. It works on what
// pnl_vent_items left behind, so call that first; without an area or any voids the result is null.
// The vent owns the list and replaces it on the next call.
ListHead* pnl_vent_outline_items(PanelVent* vent)
{
    if (!vent)
        return nullptr;
    itm_list_free(vent->outline_items);
    vent->outline_items = nullptr;
    Item* first = itm_first(vent->rendered_items);
    if (!first || !vent->outline || vent->pattern != 2 || !itm_poly_has_flag(first, kVentMarkArea) ||
        !itm_first(first->u.poly.voids))
        return nullptr;
    // the widest enabled hatch line (the first of equal widths)
    const VentHatchLine* widest = nullptr;
    // Widths 8, 12 and 12 pick the second line, since a later one must be strictly wider to
    // replace it.
    for (const VentHatchLine& h : vent->hatch)
        if (h.enabled && (!widest || h.width > widest->width))
            widest = &h;
    DrawAttr attr{first->layer, widest ? widest->aperture : -1, 1, -1};
    // Without an aperture the line is drawn by width, and with no enabled hatch line that width is
    // 0.
    if (attr.dcode == -1)
        attr.width = widest ? widest->width : 0;
    ListHead* lines = lst_new_counted();
    if (!lines)
        return nullptr;
    itm_line_append(lines, geo_vertex_list_copy(itm_vertices(first)), &attr);
    for (Item* v = itm_first(first->u.poly.voids); v; v = itm_next(v))
        itm_line_append(lines, geo_vertex_list_copy(itm_vertices(v)), &attr);
    vent->outline_items = lines;
    return lines;
}

// ---- "do_panel_rendervents@" ------------------------------------------------------------------

int pnl_render_vents(AppState* app)
{
    PanelModel* panel = app ? app->panel : nullptr;
    if (!panel)
        return 0;
    // Both steps come before the loop: the clearances use each vent's boundary, and the fill
    // settings use its apertures.
    pnl_vents_compute_boundaries(app, panel);
    pnl_vents_settle(app, panel);
    DrawAttr saved{};
    // The design's current attributes are neutralised for the run and put back at the end.
    if (app->attr) {
        saved = *app->attr;
        app->attr->dcode = -1;
        app->attr->width = 1;
    }
    undo_push_recording(0);
    for (PanelVent* v = panel->vents.first; v && panel->items && panel->params; v = v->next) {
        // Only dot vents without partials are rendered here; the others are shown through
        // pnl_vent_items.
        if (!(v->no_partials && v->pattern == 1))
            continue;
        FillSettings settings{};
        pnl_vent_fill_settings(v, app, nullptr, &settings);
        const Box box = vnt_shrunk(pnl_model_panel_box(panel), v->panel_offset);
        // The work is repeated for every layer of the vent because each layer gets items of its
        // own in the panel's list. A vent without layers produces nothing.
        for (VentLayer* l = v->layers.first; l; l = l->next) {
            ListHead* work = lst_new_counted();
            ListHead* merged = lst_new_counted();
            if (!work || !merged) {
                itm_list_free(work);
                itm_list_free(merged);
                break;
            }
            DrawAttr attr = vnt_attr(app);
            attr.layer = l->layer;
            if (Item* rect = vnt_box_polygon(work, box, &attr, 1)) {
                if (ListHead* clear = pnl_vent_clearances(panel, v)) {
                    // The clearances go in as voids first, so the union yields the area already
                    // cut and the dots are filled only into what is left.
                    vnt_take_as_voids(rect, clear);
                    itm_list_free(clear);
                }
                poly_item_union_items(app, rect, merged);
                settings.word[kFwLayer] = lyr_number(l->layer);
                if (itm_first(merged))
                    poly_fill_list_head(app, merged, &settings);
                // The finished items pass to the panel; the two work lists are then freed with
                // whatever remains in them.
                itm_list_move(app, merged, panel->items, 0);
            }
            itm_list_free(work);
            itm_list_free(merged);
        }
    }
    undo_pop_recording();
    if (app->attr)
        *app->attr = saved;
    return 1;
}

// ---- "*PE_VENT" ---------------------------------------------------------------------------------

int pnl_vent_write(PanelVent* v, std::FILE* f)
{
    if (!v || !f)
        return 1;
    int e = dsn_printf(f, "%s %s\n", "*PE_VENT", v->name);
    e |= dsn_printf(f, "%s %ld\n", "VENTPANELOFFSET", long(v->panel_offset));
    e |= dsn_printf(f, "%s %ld\n", "VENTIMAGEOFFSET", long(v->image_offset));
    e |= dsn_printf(f, "%s %ld\n", "VENTSYMBOLOFFSET", long(v->symbol_offset));
    e |= dsn_printf(f, "%s %ld\n", "VENTGALVANICWIDTH", long(v->galvanic_width));
    e |= dsn_printf(f, "%s %ld %ld\n", "VENTPATTERNOFFSET", long(v->pattern_offset_x), long(v->pattern_offset_y));
    e |= dsn_printf(f, "%s %d\n", "VENTPOLARITY", int(v->polarity));
    e |= dsn_printf(f, "%s %d\n", "VENTGALVANIC", int(v->galvanic));
    e |= dsn_printf(f, "%s %d\n", "VENTOUTLINE", int(v->outline));
    e |= dsn_printf(f, "%s %d\n", "VENTNOPARTIALS", int(v->no_partials));
    e |= dsn_printf(f, "%s %d\n", "VENTOFFSETSTATE", int(v->offset_pattern));
    e |= dsn_printf(f, "%s %d\n", "VENTPATTERN", int(v->pattern));
    // Rows are numbered from 1 in the file and from 0 in the array; the same goes for the hatch
    // lines below.
    for (int r = 0; r < 2; ++r) {
        const VentDotLine& d = v->dots[r];
        e |= dsn_printf(f, "%s %d ", "VENTDOTPATLINE", r + 1);
        e |= dsn_printf(f, "%d %s %ld %ld %ld %d\n", int(d.enabled), apt_type_long_name(d.shape), long(d.size),
                        long(d.x_step), long(d.x_offset), int(d.aperture));
    }
    e |= dsn_printf(f, "%s %ld\n", "VENTDOTPATYSTEP", long(v->dot_y_step));
    for (int i = 0; i < 3; ++i) {
        const VentHatchLine& h = v->hatch[i];
        e |= dsn_printf(f, "%s %d ", "VENTHATCHPATLINE", i + 1);
        e |= dsn_printf(f, "%d %ld %ld %lf %d\n", int(h.enabled), long(h.width), long(h.spacing), h.angle,
                        int(h.aperture));
    }
    if (v->layers.first) {
        e |= dsn_printf(f, "%s\n", "*PE_VENTLAYERS");
        for (VentLayer* l = v->layers.first; l; l = l->next) {
            e |= dsn_printf(f, "%s ", "VENTLAYER");
            // Layer numbers are written one higher than in memory; vnt_read_layers subtracts the
            // one again.
            e |= dsn_printf(f, "%d\n", lyr_number(l->layer) + 1);
        }
        e |= dsn_printf(f, "%s\n\n", "*END_PE_VENTLAYERS");
    }
    e |= dsn_printf(f, "%s\n\n", "*END_PE_VENT");
    return e;
}

int pnl_vents_write(PanelVentList* list, std::FILE* f)
{
    if (!list || !f)
        return 1;
    int e = dsn_printf(f, "%s\n", "*PE_VENTS");
    // Stops after the first vent that fails to write, and the error is passed on in the result.
    for (PanelVent* v = list->first; v && !e; v = v->next)
        e |= pnl_vent_write(v, f);
    e |= dsn_printf(f, "%s\n\n", "*END_PEVENTS");
    return e;
}

namespace {

void vnt_read_len(std::FILE* f, std::int32_t* out)
{
    // A value that cannot be read leaves the field at its earlier setting.
    std::int32_t v = 0;
    if (dsn_read_int(f, &v))
        *out = v;
}

void vnt_read_flag(std::FILE* f, std::uint8_t* out)
{
    std::int32_t v = 0;
    if (dsn_read_int(f, &v))
        *out = std::uint8_t(v != 0);
}

void vnt_read_layers(AppState* app, PanelVent* v, std::FILE* f)
{
    char word[kVntWordSize];
    while (dsn_read_word(f, word, int(sizeof word)) && !vnt_is(word, "*END_PE_VENTLAYERS")) {
        std::int32_t n = 0;
        // Numbers of layers the design does not have, and repeated ones, are dropped by
        // pnl_vent_add_layer.
        if (vnt_is(word, "VENTLAYER") && dsn_read_int(f, &n))
            pnl_vent_add_layer(app, v, n - 1);
    }
}

bool vnt_is_shape_name(const char* text)
{
    for (int type = 0; type < kVntShapeTypes; ++type)
        if (strcasecmp(apt_type_long_name(type), text) == 0)
            return true;
    return false;
}

// Whether the text is the start of a shape name of more words, ending
// before one of its blanks ("Thermal" of "Thermal Round").
bool vnt_starts_longer_name(const char* text)
{
    const std::size_t n = std::strlen(text);
    for (int type = 0; type < kVntShapeTypes; ++type) {
        const char* name = apt_type_long_name(type);
        // Needing a blank right after the text makes it match whole words only: "Thermal" starts
        // "Thermal Round", but "Ther" does not.
        if (std::strlen(name) > n && name[n] == ' ' && strncasecmp(name, text, n) == 0)
            return true;
    }
    return false;
}

// A shape name as written: its first word, then each next word while the
// words so far begin a longer name; a word that extends none is left unread.
bool vnt_read_shape_name(std::FILE* f, char* out, int size)
{
    if (!dsn_read_word(f, out, size))
        return false;
    char word[kVntWordSize];
    while (vnt_starts_longer_name(out)) {
        // The position is noted before reading ahead, so a word that turns out to be the next
        // value can be given back.
        const long at = std::ftell(f);
        if (at < 0 || !dsn_read_word(f, word, int(sizeof word)))
            break;
        const std::size_t used = std::strlen(out);
        // Room is needed for the text so far, a blank, the new word and the terminator.
        if (used + 1 + std::strlen(word) + 1 > std::size_t(size)) {
            std::fseek(f, at, SEEK_SET);
            break;
        }
        out[used] = ' ';
        std::memcpy(out + used + 1, word, std::strlen(word) + 1);
        // "Thermal" followed by "Round" is kept as a name. "Thermal" followed by "40" forms none,
        // so the blank is replaced by the terminator and "40" is left for the size.
        if (!vnt_is_shape_name(out) && !vnt_starts_longer_name(out)) {
            out[used] = 0;
            std::fseek(f, at, SEEK_SET);
            break;
        }
    }
    return true;
}

void vnt_read_dot_row(std::FILE* f, PanelVent* v)
{
    std::int32_t row = 0, vals[3] = {0, 0, 0}, enabled = 0, index = 0;
    char shape[kVntWordSize];
    // Everything is read and checked before the vent is touched, so an incomplete row or a row
    // number other than 1 or 2 changes nothing.
    if (!dsn_read_int(f, &row) || !dsn_read_int(f, &enabled) || !vnt_read_shape_name(f, shape, int(sizeof shape)) ||
        dsn_read_ints(f, vals, 3) != 3 || !dsn_read_int(f, &index) || row < 1 || row > 2)
        return;
    VentDotLine& d = v->dots[row - 1];
    d.enabled = enabled != 0;
    d.shape = apt_type_of_name(shape);
    d.size = vals[0];
    d.x_step = vals[1];
    d.x_offset = vals[2];
    d.aperture = index;
}

void vnt_read_hatch_line(std::FILE* f, PanelVent* v)
{
    std::int32_t line = 0, vals[3] = {0, 0, 0}, index = 0;
    double angle = 0.0;
    // As with the dot rows, the line is stored only when complete and numbered 1 to 3.
    if (!dsn_read_int(f, &line) || dsn_read_ints(f, vals, 3) != 3 || !dsn_read_real(f, &angle) ||
        !dsn_read_int(f, &index) || line < 1 || line > 3)
        return;
    VentHatchLine& h = v->hatch[line - 1];
    h.enabled = vals[0] != 0;
    h.width = vals[1];
    h.spacing = vals[2];
    h.angle = angle;
    h.aperture = index;
}

}  // namespace

// One "*PE_VENT" block after its keyword: the vent, or null when the name
// is missing or longer than a vent keeps (the block is then read past).
PanelVent* pnl_vent_read(AppState* app, std::FILE* f)
{
    if (!f)
        return nullptr;
    // One byte more than a vent's name needs: a longer word then arrives with 80 characters and is
    // refused, where an 80-byte buffer would cut it to 79 and make it look valid.
    char name[kVntNameSize + 1] = "";
    const bool named = dsn_read_word(f, name, int(sizeof name)) && std::strlen(name) < std::size_t(kVntNameSize);
    PanelVent* v = named ? pnl_vent_new() : nullptr;
    if (v)
        app_copy_bounded(v->name, name, int(sizeof v->name));
    // Takes the values of a refused block, so its keywords are read by the same code and the file
    // ends up after the block.
    PanelVent scratch{};
    PanelVent* into = v ? v : &scratch;
    char word[kVntWordSize];
    while (dsn_read_word(f, word, int(sizeof word)) && !vnt_is(word, "*END_PE_VENT")) {
        std::int32_t pair[2] = {0, 0}, n = 0;
        if (vnt_is(word, "VENTPANELOFFSET"))
            vnt_read_len(f, &into->panel_offset);
        else if (vnt_is(word, "VENTIMAGEOFFSET"))
            vnt_read_len(f, &into->image_offset);
        else if (vnt_is(word, "VENTSYMBOLOFFSET"))
            vnt_read_len(f, &into->symbol_offset);
        else if (vnt_is(word, "VENTGALVANICWIDTH"))
            vnt_read_len(f, &into->galvanic_width);
        else if (vnt_is(word, "VENTPATTERNOFFSET")) {
            if (dsn_read_ints(f, pair, 2) == 2) {
                // Negative pattern offsets are raised to 0.
                into->pattern_offset_x = pair[0] < 0 ? 0 : pair[0];
                into->pattern_offset_y = pair[1] < 0 ? 0 : pair[1];
            }
        } else if (vnt_is(word, "VENTPOLARITY")) {
            if (dsn_read_int(f, &n))
                into->polarity = n;
        } else if (vnt_is(word, "VENTGALVANIC"))
            vnt_read_flag(f, &into->galvanic);
        else if (vnt_is(word, "VENTOUTLINE"))
            vnt_read_flag(f, &into->outline);
        else if (vnt_is(word, "VENTNOPARTIALS"))
            vnt_read_flag(f, &into->no_partials);
        else if (vnt_is(word, "VENTOFFSETSTATE"))
            vnt_read_flag(f, &into->offset_pattern);
        else if (vnt_is(word, "VENTPATTERN")) {
            if (dsn_read_int(f, &n))
                into->pattern = n;
        } else if (vnt_is(word, "VENTDOTPATLINE"))
            vnt_read_dot_row(f, into);
        else if (vnt_is(word, "VENTDOTPATYSTEP"))
            vnt_read_len(f, &into->dot_y_step);
        else if (vnt_is(word, "VENTHATCHPATLINE"))
            vnt_read_hatch_line(f, into);
        else if (vnt_is(word, "*PE_VENTLAYERS")) {
            if (v)
                vnt_read_layers(app, v, f);
            else
                vnt_read_layers(nullptr, &scratch, f);
        }
    }
    return v;
}

// Reads up to and including the closing keyword. Blocks that give no vent are skipped, and the
// section still counts as read.
int pnl_vents_read(AppState* app, PanelVentList* list, std::FILE* f)
{
    if (!list || !f)
        return 0;
    char word[kVntWordSize];
    while (dsn_read_word(f, word, int(sizeof word)) && !vnt_is(word, "*END_PEVENTS"))
        if (vnt_is(word, "*PE_VENT"))
            if (PanelVent* v = pnl_vent_read(app, f))
                pnl_vents_append(list, v);
    return 1;
}
