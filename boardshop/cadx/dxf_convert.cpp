// DXF import: the conversion driver (the model's entities into the design)
// and the rules every entity converter shares: design layers, widths, line
// types, point collection, emitting lines and polygons, flashes, the arc
// step angle, the progress meter and finishing the new items.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/footprint.h"
#include "frame/cmd.h"
#include "cadx/dxf_internal.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// Consecutive points closer than this (database units, in x and in y) are
// one point: densely sampled curves stay small.
constexpr std::int32_t kDxfcMergeDistance = 10;
// Step angles are kept within these bounds (degrees): the deviation formula
// has no value for a radius of 0 or a deviation beyond the diameter.
constexpr double kDxfcMinStep = 0.01;
constexpr double kDxfcMaxStep = 90.0;

// since counts the work done after the last update of the meter and step is the amount, about one
// percent, that triggers the next one.
struct DxfProgress {
    char title[320];
    long total, step, done, since;
    int cancelled;
};

void dxfc_progress_open(DxfProgress* p, const char* path, long total)
{
    const char* name = path;
    for (const char* s = path; *s; ++s)
        if (*s == '/' || *s == '\\')
            name = s + 1;
    str_format(p->title, sizeof p->title, "%s %s", "DXF Import: Converting", name);
    // Both are kept at 1 or more, as total is a divisor: 5000 entities give a step of 50, 40
    // entities a step of 1, and an empty drawing doesn't divide by zero.
    p->total = total < 1 ? 1 : total;
    p->step = p->total / 100 < 1 ? 1 : p->total / 100;
    p->done = p->since = 0;
    p->cancelled = ui_progress(p->title, 0) ? 0 : 1;
}

// count is an entity's weight. Returns 0 once the user has cancelled, which is noticed only when
// the meter is updated.
int dxfc_progress_advance(DxfProgress* p, long count)
{
    p->done += count;
    p->since += count;
    if (p->since >= p->step) {
        p->since = 0;
        // Summed weights may exceed the total, so the figure shown stops at 100.
        long percent = p->done * 100 / p->total;
        if (!ui_progress(p->title, static_cast<int>(percent > 100 ? 100 : percent)))
            p->cancelled = 1;
    }
    return p->cancelled ? 0 : 1;
}

// The design layers of every DXF layer that was not mapped: a new layer
// named after it.
void dxfc_default_layers(DxfModel* m)
{
    AppState* app = m->app;
    for (DxfLayer* l = m->layers; l; l = l->next) {
        if (l->mapped) {
            // chosen by number: the design may have been reset since
            l->first = l->first_number >= 0 ? lyr_find(app->current_list, l->first_number) : nullptr;
            for (DxfDesignLayer* d = l->further; d; d = d->next)
                d->layer = d->number >= 0 ? lyr_find(app->current_list, d->number) : nullptr;
            continue;
        }
        LayerRec* layer = lyr_new_last(app->current_list);
        if (!layer)
            continue;
        str_copy_n(layer->name, l->name, sizeof layer->name);
        l->first = layer;
        l->mapped = 1;
    }
}

// Items of the list not yet indexed: widths become Round apertures.
void dxfc_finish_items(AppState* app, ListHead* list, int index)
{
    for (Item* item = list ? itm_first(list) : nullptr; item; item = itm_next(item)) {
        // An item already in the index is older than this conversion, as after an append, and
        // keeps its attributes.
        if (item->index_prev)
            continue;
        DrawAttr attr{};
        itm_get_attr(item, &attr);
        if ((item->kind & 0x3f) == kItemPoly) {
            // Polygons are filled areas and are drawn with no aperture, which -1 says.
            attr.dcode = -1;
        } else if (attr.width > 0) {
            // A line of width 100 gets the round aperture of diameter 100, found or added, and its
            // width becomes -1 since the aperture now holds it. If no aperture can be had, D-code
            // 0 is used.
            attr.dcode = apt_table_find_or_add_shape(app->apertures, 1, attr.width, attr.width, 0.0, nullptr, nullptr);
            attr.width = -1;
            if (attr.dcode < 0)
                attr.dcode = 0;
        }
        // Only the design's own items are indexed; the caller passes 0 for footprint and component
        // graphics.
        if (index)
            item->index_prev = itm_index_add(app, item, item->layer, nullptr);
        itm_set_attr(&attr, item);
    }
}

// Goes over the whole aperture table after conversion; entries without custom geometry are
// skipped.
void dxfc_mark_custom_geometry(AppState* app)
{
    ApertureIter it{};
    apt_iter_create(&it, app->apertures, 1, 0);
    for (int i = apt_iter_first(&it); i >= 0; i = apt_iter_next(&it)) {
        CapRec* cap = apt_table_entry_cap(app->apertures, i);
        if (!cap || !cap->geometry)
            continue;
        for (Item* item = itm_first(cap->geometry); item; item = itm_next(item))
            item->flags |= 1;
    }
}

bool dxfc_layer_used(ListHead* items, LayerRec* layer)
{
    for (Item* item = items ? itm_first(items) : nullptr; item; item = itm_next(item))
        if (item->layer == layer)
            return true;
    return false;
}

// The layers that hold no data are deleted (the first layer stays when it is
// the only one). Besides the design's empty-layer test, a layer that only
// footprints or placed components draw on is kept: they refer to it.
void dxfc_delete_empty_layers(AppState* app)
{
    ListHead* list = app->current_list;
    LayerRec* next = nullptr;
    for (LayerRec* l = lyr_first(list); l; l = next) {
        // Taken before the layer may be deleted.
        next = lyr_next(l);
        // The count is read anew for each layer, so deletions can't remove the last one. The scans
        // over components and footprints come after these tests and run just for layers that would
        // otherwise go.
        if (lyr_count(list) <= 1 || !lyr_is_empty_in_editor(app, l) || dxfc_layer_used(dsn_item_list(app), l) ||
            pad_first_on_layer(dsn_pad_list(app), l))
            continue;
        bool in_parts = false;
        for (Component* c = cmp_first(app); c && !in_parts; c = cmp_next(c))
            in_parts = dxfc_layer_used(c->graphics, l);
        LibList* fps = dsn_footprints(app);
        for (FootprintDef* fp = fps ? lib_fp_first(fps) : nullptr; fp && !in_parts; fp = lib_fp_next(fp))
            in_parts = dxfc_layer_used(fp->graphics, l);
        if (!in_parts)
            lyr_delete(app, list, l);
    }
}

}  // namespace

// Starts from the flags of the current drawing attributes, if there are any, and adds the
// caller's. The layer is left unset: the caller fills it in for each design layer.
DrawAttr dxf_attr(const DxfContext& c, std::int32_t width, int flags)
{
    DrawAttr a{};
    AppState* app = c.model->app;
    a.flags = (app->attr ? app->attr->flags : 0) | flags;
    a.dcode = 0;
    a.width = width;
    return a;
}

// Fills out with the design layers the entity is drawn on and returns how many. 0 is a valid
// answer, and the entity then draws nothing; layers beyond max are dropped.
int dxf_design_layers(const DxfContext& c, LayerRec** out, int max)
{
    DxfModel* m = c.model;
    DxfLayer* own = c.entity->layer ? c.entity->layer : m->layer0;
    DxfLayer* layer = own;
    // An entity on layer 0 of a block takes the layer of the INSERT that places it; with no
    // INSERT, or one on layer 0 as well, it keeps its own.
    if (c.insert) {
        DxfLayer* outer = c.insert->layer ? c.insert->layer : m->layer0;
        if (outer != m->layer0 && own == m->layer0)
            layer = outer;
    }
    int n = 0;
    if (layer->first && n < max)
        out[n++] = layer->first;
    for (DxfDesignLayer* d = layer->further; d && n < max; d = d->next)
        if (d->layer)
            out[n++] = d->layer;
    return n;
}

std::int32_t dxf_entity_width(const DxfContext& c)
{
    const DxfModel* m = c.model;
    if (c.entity->width > 0)
        return unit_to_db(std::fabs(c.matrix.m[0][0]) * c.entity->width * m->scale, m->unit);
    // The fallback widths are returned as they are, without the drawing scale or the placement.
    return c.entity->type == kDxfText || c.entity->type == kDxfAttrib ? m->text_line_width : m->line_width;
}

// Null means draw a continuous line. The order is the entity's type, then its layer's, and for "by
// block" the same search on the placing INSERT.
DxfLineType* dxf_entity_line_type(const DxfContext& c)
{
    const DxfModel* m = c.model;
    if (!m->explode_line_types)
        return nullptr;
    auto resolve = [m](DxfEntity* e) {
        DxfLineType* t = e->line_type;
        if (!t) {
            DxfLayer* l = e->layer ? e->layer : m->layer0;
            t = l->line_type;
        }
        return t;
    };
    DxfLineType* t = resolve(c.entity);
    if (t == m->byblock)
        t = c.insert ? resolve(c.insert) : nullptr;
    // Still "by block" after asking the INSERT: there is nobody left to ask, so the line is
    // continuous.
    if (t == m->byblock)
        t = nullptr;
    if (!t)
        return nullptr;
    // Negative elements are gaps. A pattern of 12, -6 is broken up; one without a gap would only
    // cut the line into touching pieces.
    bool gaps = false;
    for (int k = 0; k < t->count; ++k)
        gaps |= t->pattern[k] < 0;
    return gaps ? t : nullptr;
}

// With carry_on set, the dash position runs on from where the last piece ended instead of starting
// over.
void dxf_dash_start(DxfLineType* t)
{
    if (t && !t->carry_on) {
        t->carried = 0;
        t->index = 0;
    }
}

// With no usable element the answer is 1.0, a positive length and so a drawn dash.
double dxf_dash_element(const DxfLineType* t)
{
    return t && t->count > 0 && t->index >= 0 && t->index < t->count ? t->pattern[t->index] : 1.0;
}

double dxf_step_angle(const DxfModel* m, double radius)
{
    double step;
    if (m->sect_by_angle) {
        step = m->sect_angle;
    } else {
        const double d = dxf_db_to_len(m, m->sect_distance);
        // The step whose chord strays from the arc by at most d: radius 100 and d 1 give 2 *
        // acos(0.99), about 16.2 degrees. Both lengths are in drawing units.
        step = 2.0 * std::acos((radius - d) / radius) * 180.0 / M_PI;
    }
    // True only for NaN, which acos gives when d is more than twice the radius; the coarsest step
    // is then used.
    if (!(step == step))
        return kDxfcMaxStep;
    return step < kDxfcMinStep ? kDxfcMinStep : step > kDxfcMaxStep ? kDxfcMaxStep : step;
}

// Tells a tiny counterclockwise arc from a nearly full turn, whose ends lie equally close. With
// centre (0,0), start (100,0) and step 10, the limit is 17.4: end (100,5) answers true, end
// (100,-5) false. Equal ends answer false, so a full circle isn't taken for a short arc.
int dxf_short_arc(std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey, std::int32_t cx,
                  std::int32_t cy, double step)
{
    const double chord = std::hypot(double(sx) - ex, double(sy) - ey);
    const double radius = std::hypot(double(sx) - cx, double(sy) - cy);
    return chord < radius * step * M_PI / 180.0 &&
           (double(sx) - ex) * (double(sy) - cy) > (double(sy) - ey) * (double(sx) - cx);
}

void dxf_points_add(DxfPointList* list, std::int32_t x, std::int32_t y)
{
    if (!list->empty()) {
        const DxfDbPoint& last = list->back();
        // Compared with the last point kept, not the last one offered, so small steps add up: of x
        // 0, 6 and 12 the 6 is dropped and 12 stays. The 64-bit difference can't overflow.
        if (std::llabs(std::int64_t(last.x) - x) <= kDxfcMergeDistance &&
            std::llabs(std::int64_t(last.y) - y) <= kDxfcMergeDistance)
            return;
    }
    list->push_back(DxfDbPoint{x, y});
}

void dxf_points_emit(const DxfContext& c, const DxfPointList& list, int filled, std::int32_t width, int flags)
{
    if (list.size() < 2)
        return;
    AppState* app = c.model->app;
    LayerRec* layers[64];
    const int n = dxf_design_layers(c, layers, 64);
    double area = 0;
    if (filled) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const DxfDbPoint& a = list[i];
            const DxfDbPoint& b = list[(i + 1) % list.size()];
            // The shoelace sum: its sign gives the direction, positive for counterclockwise. The
            // modulo joins the last point to the first, so the list needn't be closed.
            area += double(a.x) * b.y - double(b.x) * a.y;
        }
        area /= 2;
        // A filled outline with next to no area, such as one folded onto a line, makes no polygon.
        if (std::fabs(area) < 1.0)
            return;
    }
    for (int k = 0; k < n; ++k) {
        // Every design layer needs a list of its own, because a created item takes over its
        // vertices; only when creation fails are they freed here.
        ListHead* vertices = vtx_list_new();
        if (!vertices)
            return;
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Clockwise outlines are read backwards so that polygons come out counterclockwise:
            // (0,0), (0,10), (10,10), (10,0) has area -100 and is reversed. For lines area stays 0
            // and the order is kept.
            const DxfDbPoint& p = list[area < 0 ? count - 1 - i : i];
            vtx_append(vertices, p.x, p.y, 0);
        }
        DrawAttr attr = dxf_attr(c, width, flags);
        attr.layer = layers[k];
        Item* item;
        if (filled) {
            const VertexNode* first = vtx_first(vertices);
            const VertexNode* last = vtx_last(vertices);
            // Closes the outline unless its ends already meet, so there is no doubled last vertex.
            if (first->x != last->x || first->y != last->y)
                vtx_append(vertices, first->x, first->y, 0);
            attr.dcode = -1;
            attr.width = 0;
            item = itm_add_poly(app, c.target, vertices, &attr, 1, 0, nullptr, 0);
        } else {
            item = itm_add_line(app, c.target, vertices, &attr, nullptr, 0);
        }
        if (!item)
            vtx_list_free(vertices, 1);
    }
}

void dxf_flash(const DxfContext& c, int type, std::int32_t sx, std::int32_t sy, double angle, const char* cap,
               std::int32_t x, std::int32_t y)
{
    AppState* app = c.model->app;
    // The library goes along only with a named custom aperture. An equal shape is reused, so
    // repeated flashes share one table entry.
    const int index = apt_table_find_or_add_shape(app->apertures, type, sx, sy, angle, cap,
                                                  cap ? cap_library(app, 0) : nullptr);
    if (index < 0)
        return;
    LayerRec* layers[64];
    const int n = dxf_design_layers(c, layers, 64);
    for (int k = 0; k < n; ++k)
        pad_create_plain(app, dsn_pad_list(app), x, y, layers[k], index);
}

// Every entity passes through here, at top level and from inside blocks, where the INSERT
// converter calls back with the placing INSERT and the combined matrix. Unknown types are passed
// over and the answer is 1 even then.
int dxf_entity_convert(DxfModel* model, DxfEntity* entity, DxfEntity* insert, const DxfMatrix& matrix,
                       const DxfTransform& transform, ListHead* target)
{
    DxfContext c{model, entity, insert, matrix, transform, target};
    switch (entity->type) {
    case kDxfPoints: dxf_convert_points(c); break;
    case kDxfPolyline: dxf_convert_polyline(c); break;
    case kDxfArc: dxf_convert_arc(c); break;
    case kDxfCircle: dxf_convert_circle(c); break;
    case kDxfEllipse: dxf_convert_ellipse(c); break;
    case kDxfInsert: dxf_convert_insert(c); break;
    case kDxfViewport: dxf_convert_viewport(c); break;
    case kDxfText: dxf_convert_text(c); break;
    case kDxfLeader: dxf_convert_leader(c); break;
    case kDxfMline: dxf_convert_mline(c); break;
    case kDxfHatch: dxf_convert_hatch(c); break;
    case kDxfAttrib: dxf_convert_attrib(c); break;
    default: break;
    }
    return 1;
}

int dxf_import_convert(DxfModel* model)
{
    AppState* app = model->app;
    DxfProgress progress{};
    dxfc_progress_open(&progress, model->path, model->entity_count);
    model->cycle_warned = 0;
    dxf_text_warning_reset();
    // Must come before the entities: a DXF layer without design layers draws nothing.
    dxfc_default_layers(model);
    ListHead* items = dsn_item_list(app);
    for (DxfEntity* e = model->entities; e && !progress.cancelled; e = e->next) {
        // Top-level entities stand in drawing coordinates with no INSERT around them; blocks build
        // their matrices from this identity.
        dxf_entity_convert(model, e, nullptr, dxf_identity(), dxf_identity_transform(), items);
        dxfc_progress_advance(&progress, e->weight);
    }
    // Also runs after a cancel, so items converted until then stay in the design and are complete.
    dxfc_finish_items(app, items, 1);
    LibList* fps = dsn_footprints(app);
    for (FootprintDef* fp = fps ? lib_fp_first(fps) : nullptr; fp; fp = lib_fp_next(fp))
        dxfc_finish_items(app, fp->graphics, 0);
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        dxfc_finish_items(app, c->graphics, 0);
    dxfc_mark_custom_geometry(app);
    // Comes after all conversion, when it is known which of the new layers received data.
    dxfc_delete_empty_layers(app);
    // The layer that was current may just have been deleted, so the first remaining one is
    // selected.
    if (LayerRec* first = lyr_first(app->current_list))
        lyr_make_current(app, lyr_number(first));
    ui_progress_close();
    return 1;
}
