// DXF import: INSERT and VIEWPORT conversion. A placed block is exploded
// into its placing context, made a flash (a simple or custom aperture) or
// made a part (a footprint placed as a component); each placement transform
// is converted once and remembered on the block as a DxfBlockUse.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "aperture/aperture.h"
#include "cadx/dxf_internal.h"
#include "design/design.h"
#include "design/footprint.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// Corners of a flashed rectangle line up within this many database units.
constexpr std::int32_t kDxfbCornerSlack = 10;

// Counts from 0 at the head of the model's list; a block that isn't in the list gets the list's
// length.
int dxfb_block_position(const DxfModel* m, const DxfBlock* b)
{
    int k = 0;
    for (const DxfBlock* p = m->blocks; p && p != b; p = p->next)
        ++k;
    return k;
}

// The naming rule: the block's name with its use count and group suffixes,
// or "_DXF_<position>_BLOCK" with them when too long or taken.
void dxfb_name(const DxfModel* m, const DxfBlock* b, long group, int limit, bool (*taken)(AppState*, const char*),
               char* out, int size)
{
    // Built apart from the name so that the readable name and the positional one both carry it:
    // use count 2 and group 1 give "_2_L1", and a block "R0603" becomes "R0603_2_L1". A zero count
    // or group adds nothing.
    char suffix[48] = "";
    if (b->use_count)
        str_format(suffix, sizeof suffix, "_%ld", static_cast<long>(b->use_count));
    if (group) {
        char g[24];
        str_format(g, sizeof g, "_L%ld", group);
        str_append_n(suffix, g, sizeof suffix);
    }
    char name[512];
    str_format(name, sizeof name, "%s%s", b->name ? b->name : "", suffix);
    // limit counts characters without the terminator. The empty-name test catches a block with
    // neither a name nor a suffix.
    if (static_cast<int>(std::strlen(name)) > limit || !name[0] || taken(m->app, name))
        str_format(name, sizeof name, "_DXF_%ld_BLOCK%s", static_cast<long>(dxfb_block_position(m, b)), suffix);
    str_copy_n(out, name, size);
}

bool dxfb_cap_taken(AppState* app, const char* name) { return cap_find(cap_library(app, 0), name) != nullptr; }

bool dxfb_footprint_taken(AppState* app, const char* name)
{
    return lib_footprint_find(dsn_footprints(app), name) != nullptr;
}

// The layer the INSERT resolves to inside its placing INSERT.
DxfLayer* dxfb_resolved_layer(const DxfModel* m, const DxfEntity* e, const DxfEntity* outer)
{
    DxfLayer* own = e->layer ? e->layer : m->layer0;
    if (!outer)
        return own;
    // Layer 0 inside a block means "the layer of whoever places it": an INSERT on layer 0 placed
    // by one on "TOP" resolves to TOP, while an INSERT on "BOTTOM" stays there. This is the same
    // rule as in dxf_design_layers and the two must agree.
    DxfLayer* out = outer->layer ? outer->layer : m->layer0;
    return out != m->layer0 && own == m->layer0 ? out : own;
}

void dxfb_explode(DxfModel* m, DxfBlock* b, DxfEntity* placing, const DxfMatrix& matrix, ListHead* target)
{
    // Decomposed once here because each entity converter gets both forms of the placement. A
    // nested INSERT among the entities comes back through dxf_entity_convert to dxfb_place, so
    // this recurses as deep as blocks are nested.
    const DxfTransform t = dxf_mat_decompose(matrix);
    for (DxfEntity* e = b->entities; e; e = e->next)
        dxf_entity_convert(m, e, placing, matrix, t, target);
}

void dxfb_free_scratch(AppState* app, ListHead* scratch)
{
    itm_list_delete_all(app, scratch, 0);
}

// A simple aperture for a flash block of one entity; -1 when it has none.
int dxfb_simple_aperture(DxfModel* m, DxfBlock* b, DxfEntity* placing, const DxfMatrix& matrix)
{
    DxfEntity* e = b->entities;
    // Just a block of exactly one entity can be a simple shape; everything else is left to
    // dxfb_custom_apertures through the -1.
    if (!e || e->next)
        return -1;
    AppState* app = m->app;
    if (e->type == kDxfCircle) {
        const std::int32_t d = dxf_len_to_db(m, 2 * e->u.circle.radius);
        return apt_table_find_or_add_shape(app->apertures, 1, d, d, 0.0, nullptr, nullptr);
    }
    const bool points = e->type == kDxfPoints && e->u.pts.count == 5 && e->u.pts.flags != 0;
    if (!points && e->type != kDxfPolyline)
        return -1;
    int vertices = 0;
    bool bulges = false;
    // A bulge within kDxfEps counts as straight, so a rectangle with rounding noise in its bulges
    // can still become a rectangle aperture.
    for (DxfVertex* v = e->type == kDxfPolyline ? e->u.poly.vertices : nullptr; v; v = v->next)
        ++vertices, bulges |= v->has_bulge && std::fabs(v->bulge) > kDxfEps;
    // Flag bit 1 marks a closed polyline. DXF stores a donut as a closed polyline of two arcs,
    // hence the two vertices.
    const bool round_class = e->type == kDxfPolyline && (e->u.poly.flags & 1) && vertices == 2;
    const bool rect_class = e->type == kDxfPolyline && (e->u.poly.flags & 1) && vertices == 4 && !bulges;
    if (!points && !rect_class && !round_class)
        return -1;
    ListHead scratch{};
    // The entity is converted for real into a scratch list, so the shape is judged in database
    // units with the placement applied. The list must be emptied again before returning, whichever
    // branch is taken below.
    dxf_entity_convert(m, e, placing, matrix, dxf_mat_decompose(matrix), &scratch);
    int index = -1;
    Item* item = itm_first(&scratch);
    // Needs a single polygon of five vertices: four corners and the first repeated to close it.
    // Several items in the list fail the test and leave index at -1, which sends the block to the
    // custom apertures.
    if (item && !itm_next(item) && (points || rect_class) && (item->kind & 0x3f) == kItemPoly &&
        vtx_count(item->u.poly.vertices) == 5) {
        DbPoint p[5];
        int k = 0;
        for (VertexNode* v = vtx_first(item->u.poly.vertices); v && k < 5; v = vtx_next(v))
            p[k++] = DbPoint{v->x, v->y};
        // The first edge gives the rotation. Turning all corners back by it, about p[0], lays that
        // edge on the x axis: corners (0,0), (0,200), (-100,200), (-100,0) have angle 90 and turn
        // into (0,0), (200,0), (200,100), (0,100), so w is 200 and h is 100.
        const double angle = std::atan2(double(p[1].y) - p[0].y, double(p[1].x) - p[0].x);
        const double ca = std::cos(-angle), sa = std::sin(-angle);
        double q[5][2];
        for (int i = 0; i < 5; ++i) {
            const double dx = double(p[i].x) - p[0].x, dy = double(p[i].y) - p[0].y;
            q[i][0] = dx * ca - dy * sa;
            q[i][1] = dx * sa + dy * ca;
        }
        // Corner 3 must stand above corner 0, corner 2 above corner 1, and 2 and 3 at one height.
        // Corner 1 needs no test of its height, since the turn puts it on the axis. Skewed or
        // uneven outlines fail and keep index at -1.
        const bool lined = std::fabs(q[3][0]) <= kDxfbCornerSlack && std::fabs(q[1][0] - q[2][0]) <= kDxfbCornerSlack &&
                           std::fabs(q[2][1] - q[3][1]) <= kDxfbCornerSlack;
        if (lined) {
            const std::int32_t w = static_cast<std::int32_t>(std::lround(std::fabs(q[1][0])));
            const std::int32_t h = static_cast<std::int32_t>(std::lround(std::fabs(q[2][1])));
            const double degrees = angle * 180.0 / M_PI;
            // Equal sides take shape 2, unequal ones shape 3; both carry the angle of the first
            // edge in degrees.
            index = w == h ? apt_table_find_or_add_shape(app->apertures, 2, w, w, degrees, nullptr, nullptr)
                           : apt_table_find_or_add_shape(app->apertures, 3, w, h, degrees, nullptr, nullptr);
        }
    } else if (round_class && item) {
        // The round shape may come as several items, so its size is taken from the union of their
        // boxes.
        Box box{};
        bool any = false;
        for (Item* i = item; i; i = itm_next(i)) {
            if (!any)
                box = i->box, any = true;
            else
                box.minx = std::min(box.minx, i->box.minx), box.miny = std::min(box.miny, i->box.miny),
                box.maxx = std::max(box.maxx, i->box.maxx), box.maxy = std::max(box.maxy, i->box.maxy);
        }
        const std::int32_t w = box.maxx - box.minx;
        // A box that isn't exactly as wide as high, as after unequal scaling, is no circle: index
        // stays -1 and the block gets custom apertures.
        if (w == box.maxy - box.miny && w > 0) {
            // The vertices lie on the ring's centre line, their distance being its diameter; a
            // line at least that wide closes the hole. With w 40 and ring 10 the inner diameter is
            // 20 and shape 7 is used; without a hole, or with an inner diameter below 1, it is the
            // round shape 1.
            const std::int32_t ring = dxf_len_to_db(m, e->u.poly.vertices->start_width);
            const bool donut = e->u.poly.vertices->start_width <
                               std::hypot(e->u.poly.vertices->x - e->u.poly.vertices->next->x,
                                          e->u.poly.vertices->y - e->u.poly.vertices->next->y) - kDxfEps;
            const std::int32_t inner = w - 2 * ring;
            index = donut && inner >= 1 ? apt_table_find_or_add_shape(app->apertures, 7, w, inner, 0.0, nullptr, nullptr)
                                        : apt_table_find_or_add_shape(app->apertures, 1, w, w, 0.0, nullptr, nullptr);
        }
    }
    dxfb_free_scratch(app, &scratch);
    return index;
}

// Custom apertures of the block's geometry under M: one per layer (or one
// for all when compressing); the first use made, or null.
DxfBlockUse* dxfb_custom_apertures(DxfModel* m, DxfBlock* b, DxfEntity* placing, const DxfMatrix& matrix,
                                   const DxfTransform& t)
{
    AppState* app = m->app;
    ListHead scratch{};
    dxfb_explode(m, b, placing, matrix, &scratch);
    DxfBlockUse* first = nullptr;
    LayerRec* design_first = lyr_first(app->current_list);
    // Each pass takes the layer of the first item left and moves that layer's items away. The
    // first item matches itself, so the list shrinks with every pass and the loop ends. When
    // compressing, one pass takes everything.
    for (long group = 1; itm_first(&scratch); ++group) {
        LayerRec* layer = itm_first(&scratch)->layer;
        char name[kCapNameBytes];
        dxfb_name(m, b, group, kCapNameBytes - 4, dxfb_cap_taken, name, sizeof name);
        CapRec* cap = cap_add(cap_library(app, 0), name);
        // Without a new aperture the loop stops; items still in the scratch list are deleted
        // below, and uses already made stay valid.
        if (!cap)
            break;
        for (Item* item = itm_first(&scratch); item;) {
            // Fetched before the move, which relinks the item into the other list.
            Item* next = itm_next(item);
            if (m->compress_blocks || item->layer == layer) {
                itm_move_to_list(item, &scratch, cap->geometry);
                // Inside the aperture the source layer has no meaning, so all geometry sits on the
                // design's first layer; the real layer is remembered in the block use and comes
                // back when the pads are placed.
                item->layer = design_first;
            }
            item = next;
        }
        const int index = apt_table_find_or_add_shape(app->apertures, 6, 0, 0, 0.0, cap->name, cap_library(app, 0));
        // A null layer in the use tells dxfb_flash_block to flash on the INSERT's own design
        // layers instead of a fixed one.
        DxfBlockUse* use = index >= 0 ? dxf_block_use_add(b, index, nullptr, t, m->compress_blocks ? nullptr : layer)
                                      : nullptr;
        if (!first)
            first = use;
    }
    dxfb_free_scratch(app, &scratch);
    return first;
}

void dxfb_flash_block(const DxfContext& c, DxfBlock* b, DxfEntity* placing)
{
    DxfModel* m = c.model;
    const DxfTransform t = dxf_mat_decompose(c.matrix);
    DxfMatrix mm = dxf_mat_compose(t, 30);
    // Brings the block's base point to the aperture's origin, so that a pad placed at the
    // insertion point lands where the block would.
    dxf_mat_translate(&mm, -b->base_x, -b->base_y);
    // Position isn't in the mask: INSERTs that differ just in where they stand share one use and
    // its apertures. A new rotation, mirror, slant or scale needs a new aperture, as pads here
    // carry none of these.
    const int mask = kDxfMaskRotate | kDxfMaskMirror | kDxfMaskOblique | kDxfMaskScale;
    DxfBlockUse* use = dxf_block_use_find(b, t, mask);
    if (!use) {
        const int index = dxfb_simple_aperture(m, b, placing, mm);
        use = index >= 0 ? dxf_block_use_add(b, index, nullptr, t, nullptr) : dxfb_custom_apertures(m, b, placing, mm, t);
    }
    if (!use)
        return;
    const std::int32_t x = dxf_x_to_db(m, t.x), y = dxf_y_to_db(m, t.y);
    AppState* app = m->app;
    // One aperture stands for the whole block: it is flashed once on each design layer of the
    // INSERT.
    if (!use->layer) {
        const int index = use->aperture;
        LayerRec* layers[64];
        const int n = dxf_design_layers(c, layers, 64);
        for (int k = 0; k < n; ++k)
            pad_create_plain(app, dsn_pad_list(app), x, y, layers[k], index);
        return;
    }
    // Otherwise the block was split by layer, and each use matching this transform adds a pad at
    // the same point on its own layer.
    for (DxfBlockUse* u = use; u; u = dxf_block_use_next(u, t, mask)) {
        if (!u->layer)
            continue;
        if (m->compress_blocks) {
            LayerRec* layers[64];
            const int n = dxf_design_layers(c, layers, 64);
            for (int k = 0; k < n; ++k)
                pad_create_plain(app, dsn_pad_list(app), x, y, layers[k], u->aperture);
        } else {
            pad_create_plain(app, dsn_pad_list(app), x, y, u->layer, u->aperture);
        }
    }
}

void dxfb_part_block(const DxfContext& c, DxfBlock* b, DxfEntity* placing)
{
    DxfModel* m = c.model;
    AppState* app = m->app;
    const DxfTransform t = dxf_mat_decompose(c.matrix);
    // Rotation and mirror are left out because the component carries them: an INSERT at 0 and one
    // at 90 degrees share a footprint. Slant and scale can't be given to a component, so they are
    // worked into the footprint's geometry and each combination gets its own.
    const int mask = kDxfMaskOblique | kDxfMaskScale;
    DxfBlockUse* use = dxf_block_use_find(b, t, mask);
    if (!use) {
        // sizeof takes the array size from the record itself, so the name limit follows any change
        // to FootprintDef; one byte less is passed on for the terminator.
        char name[sizeof(FootprintDef{}.name)];
        dxfb_name(m, b, 0, static_cast<int>(sizeof name) - 1, dxfb_footprint_taken, name, sizeof name);
        FootprintDef* fp = lib_fp_create(dsn_footprints(app), name);
        if (!fp)
            return;
        DxfMatrix mm = dxf_mat_compose(t, mask);
        dxf_mat_translate(&mm, -b->base_x, -b->base_y);
        dxfb_explode(m, b, placing, mm, fp->graphics);
        // Aperture -1 and a footprint mark this use as a part; the next INSERT with the same slant
        // and scale finds it and skips the conversion.
        use = dxf_block_use_add(b, -1, fp, t, nullptr);
        if (!use)
            return;
    }
    auto* fp = static_cast<FootprintDef*>(use->footprint);
    cmp_create(app, dsn_component_list(app), fp, dxf_x_to_db(m, t.x), dxf_y_to_db(m, t.y), std::trunc(t.rotation),
               t.mirror, nullptr, fp->graphics);
}

// Places the block through the INSERT entity e in the context.
void dxfb_place(const DxfContext& c, DxfEntity* e, DxfBlock* b)
{
    DxfModel* m = c.model;
    DxfEntity* outer = c.insert;
    // The outer INSERT's layer is overwritten while this one is placed, so that entities below
    // resolve layer 0 through the whole chain of INSERTs. It is put back at the end, so no return
    // may be added in between.
    DxfLayer* saved = outer ? outer->layer : nullptr;
    if (outer)
        outer->layer = dxfb_resolved_layer(m, e, outer);
    // At every depth this is the outermost INSERT; its changing layer is how the nesting reaches
    // the entity converters.
    DxfEntity* placing = outer ? outer : e;
    if (b && b->entities) {
        // Set while the block is being converted further up the call chain: a block that contains
        // itself would recurse without end. It is skipped, with one message per conversion.
        if (b->converting) {
            if (!m->cycle_warned) {
                m->cycle_warned = 1;
                dxf_message(8, b->name ? b->name : "");
            }
        } else {
            // Flash wins over part, but not within a flash; a part needs a context that still
            // explodes. A block marked for both inside a flashed block is therefore exploded into
            // that aperture's geometry.
            int mode = kDxfModeExplode;
            if ((b->mode & kDxfModeFlash) && m->context_mode != kDxfModeFlash)
                mode = kDxfModeFlash;
            else if ((b->mode & kDxfModePart) && (m->context_mode & kDxfModeExplode))
                mode = kDxfModePart;
            const int saved_mode = m->context_mode;
            // The context only narrows: from explode to anything, from part to flash. An exploded
            // block inside a part leaves the context at part, so no component is made within a
            // footprint.
            if (m->context_mode == kDxfModeExplode || (m->context_mode == kDxfModePart && mode == kDxfModeFlash))
                m->context_mode = mode;
            DxfMatrix local = dxf_identity();
            // A block point is scaled, then rotated, then moved to the insertion point. The base
            // point is subtracted here only for exploding; the flash and part functions do it
            // themselves, since they take the position from the matrix.
            dxf_mat_translate(&local, e->u.insert.insert.x, e->u.insert.insert.y);
            dxf_mat_rotate(&local, e->u.insert.rotation);
            dxf_mat_scale(&local, e->u.insert.sx, e->u.insert.sy);
            b->converting = 1;
            DxfContext inner = c;
            inner.entity = e;
            inner.insert = outer;  // the INSERT's own layers for its flashes
            if (mode == kDxfModeFlash) {
                inner.matrix = dxf_mat_multiply(local, c.matrix);
                // Held at 1 while the aperture geometry is made, then put back so that the setting
                // counts again for other entities.
                const int square = m->square_to_poly;
                m->square_to_poly = 1;
                dxfb_flash_block(inner, b, placing);
                m->square_to_poly = square;
            } else if (mode == kDxfModePart) {
                inner.matrix = dxf_mat_multiply(local, c.matrix);
                dxfb_part_block(inner, b, placing);
            } else {
                dxf_mat_translate(&local, -b->base_x, -b->base_y);
                dxfb_explode(m, b, placing, dxf_mat_multiply(local, c.matrix), c.target);
            }
            // Cleared so that a later INSERT of the same block converts again; the flag guards
            // just against nesting.
            b->converting = 0;
            m->context_mode = saved_mode;
        }
    }
    // attributes stand in drawing coordinates: the INSERT's own context
    for (DxfEntity* a = e->u.insert.attribs; a; a = a->next)
        dxf_entity_convert(m, a, outer, c.matrix, c.transform, c.target);
    if (outer)
        outer->layer = saved;
}

}  // namespace

void dxf_convert_insert(const DxfContext& c)
{
    dxfb_place(c, c.entity, c.entity->u.insert.block);
}

// Shows a space block through the viewport by placing it with a made-up INSERT, so that dxfb_place
// does all the work, including the guard against a block that contains itself.
void dxf_convert_viewport(const DxfContext& c)
{
    DxfModel* m = c.model;
    const auto& v = c.entity->u.viewport;
    // Outside space mode 4 just the viewport with id 1 is converted.
    if (v.id != 1 && m->space_mode != 4)
        return;
    DxfBlock* b = nullptr;
    // Zeroed, so it has no attributes and stands at the origin unless set below. It lives on the
    // stack and mustn't be kept beyond this call.
    DxfEntity insert{};
    insert.type = kDxfInsert;
    insert.layer = c.entity->layer;
    insert.weight = 1;
    insert.u.insert.sx = insert.u.insert.sy = 1.0;
    double bx = 0, by = 0;
    // Mode 1 places model space as it is: scale 1, no rotation, base at the origin.
    if (m->space_mode == 1) {
        b = dxf_block_find(m, "*MODEL_SPACE");
        if (!b)
            b = dxf_block_find(m, "*Model_Space");
    } else {
        // Other modes prefer paper space and fall back on model space when there is none.
        b = dxf_block_find(m, "*PAPER_SPACE");
        if (!b)
            b = dxf_block_find(m, "*Paper_Space");
        if (!b)
            b = dxf_block_find(m, "*MODEL_SPACE");
        if (!b)
            b = dxf_block_find(m, "*Model_Space");
        // The scale is sheet size over viewed size: a view 200 high in a frame 100 high gives 0.5.
        // A height of zero gives 1 rather than a division by zero.
        const double s = std::fabs(v.view_height) < kDxfEps ? 1.0 : v.sheet_height / v.view_height;
        insert.u.insert.insert = v.centre;
        insert.u.insert.sx = insert.u.insert.sy = s;
        insert.u.insert.rotation = v.twist;
        // The viewed centre becomes the base point, so it lands on the viewport's centre: target
        // (10,0) and view centre (5,5) give base (15,5).
        bx = v.target.x + v.view_centre.x;
        by = v.target.y + v.view_centre.y;
    }
    if (!b)
        return;
    insert.u.insert.block = b;
    // The block belongs to the model and may be placed again, so its own base point is saved here
    // and restored after the call.
    const double keep_x = b->base_x, keep_y = b->base_y;
    b->base_x = bx, b->base_y = by;
    DxfContext inner = c;
    inner.entity = &insert;
    dxfb_place(inner, &insert, b);
    b->base_x = keep_x, b->base_y = keep_y;
}
