// Step-and-repeat images (StepImage) and their list (StepImageList): the
// transform from design to panel coordinates, the image's boxes and
// outline, its display items, the journalled list (record kind 58), the
// array builder and the panel-level image operations.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "display/display.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

namespace {

// Both the transform and the text mapping test the absolute angle against this, so they agree on
// when an image is turned, negative angles included.
constexpr double kImgAngleEps = 0.000001;   // degrees; below it an image is not turned
constexpr std::int32_t kImgLabelMin = 12700000;  // one inch: smaller images get no id label

const Design* img_design(const StepImage* image)
{
    return image ? image->design : nullptr;
}

// The anchor is the design point that lands on the image's location. Without a design it is (0,
// 0), so the transform still works.
DbPoint img_anchor(const StepImage* image)
{
    const Design* d = img_design(image);
    return d ? DbPoint{d->anchor_x, d->anchor_y} : DbPoint{0, 0};
}

// Three steps in fixed order: bring the anchor to zero, turn about it, then move it to the
// location. The anchor therefore lands on loc_x, loc_y at any angle. With anchor (100, 200),
// location (1000, 500) and no turn, the design point (110, 200) maps to (1010, 500).
void img_build_transform(const StepImage* image, Matrix3* m, bool always_rotate)
{
    const DbPoint anchor = img_anchor(image);
    m3_identity(m);
    m3_translate_f(m, -double(anchor.x), -double(anchor.y));
    // Leaving out a turn of practically zero keeps the transform of an unturned image a plain
    // shift, with no rounding from sine and cosine.
    if (always_rotate || std::fabs(image->angle) > kImgAngleEps)
        m3_rotate_deg(m, image->angle);
    m3_translate_f(m, image->loc_x, image->loc_y);
}

// Frees the items and then the head, so the caller must drop its pointer afterwards. A null list
// is accepted.
void img_items_free(AppState* app, ListHead* list)
{
    if (!list)
        return;
    // The loop rereads the first item each time, so the unlink has to come before the free;
    // otherwise the list would still point at freed memory.
    while (auto* item = static_cast<Item*>(list->first)) {
        Item* prev = nullptr;
        Item* next = nullptr;
        itm_list_unlink(list, item, &prev, &next);
        itm_free_with_style(app, item);
    }
    lst_free_head(list);
}

// The pointers are cleared because null is what makes pnl_image_display_items build the items
// again, and because a second call then finds nothing to free.
void img_display_free(StepImage* image)
{
    img_items_free(image->state, image->display_items);
    img_items_free(image->state, image->placed_display_items);
    image->display_items = nullptr;
    image->placed_display_items = nullptr;
}

// A copy of the display items (lines and labels), null for none.
ListHead* img_items_copy(AppState* app, ListHead* from)
{
    if (!from)
        return nullptr;
    ListHead* to = lst_new_head();
    if (!to)
        return nullptr;
    for (Item* it = static_cast<Item*>(from->first); it; it = it->next) {
        const DrawAttr attr{it->layer, -1, it->flags, it->width};
        Item* copy = nullptr;
        // Only lines and texts are copied and other kinds are passed over. That is enough for the
        // lists made here, as img_display_build appends just these two.
        if (itm_kind(it) == kItemLine) {
            // The vertices are duplicated, because mapping the copy into the panel changes them in
            // place.
            copy = itm_line_append(to, geo_vertex_list_copy(it->u.line.vertices), &attr);
        } else if (itm_kind(it) == kItemText) {
            const ItemText& t = it->u.text;
            // The copy acquires the style for itself, since the two lists are freed separately and
            // each releases its items with their styles.
            copy = itm_text_append(to, t.string, t.x, t.y, t.x2, t.y2, tstyle_acquire(app, t.style), &attr);
        }
        if (copy)
            copy->aperture = it->aperture;
    }
    return to;
}

}  // namespace

// ---- construction -------------------------------------------------------------------------------

void pnl_step_image_ctor(StepImage* image, AppState* state)
{
    // pnl_image_new passes its allocation on unchecked and relies on this test when memory runs
    // out.
    if (!image)
        return;
    // Zeroing leaves the image unlinked, without display items and with id 0, which
    // pnl_images_append takes as not yet numbered.
    std::memset(image, 0, sizeof *image);
    image->state = state;
    image->design = state ? state->design : nullptr;
    pnl_image_refresh_transform(image);
}

// The target is overwritten without freeing what it held, so it must be raw memory or an image
// with no display items. Id, location, angle, boxes and highlight come over unchanged.
void pnl_step_image_copy(StepImage* image, const StepImage* other)
{
    if (!image || !other)
        return;
    *image = *other;
    // The plain assignment also brought the source's links and list pointers. The links must go,
    // as the copy is in no list yet.
    image->prev = image->next = nullptr;
    // Keeping the source's pointer here would have both images free the same list. The placed
    // items are made again on demand.
    image->placed_display_items = nullptr;
    image->display_items = img_items_copy(other->state, other->display_items);
    pnl_image_refresh_transform(image);
}

void pnl_image_destroy(StepImage* image)
{
    if (image)
        img_display_free(image);
}

StepImage* pnl_image_new(AppState* state)
{
    auto* image = static_cast<StepImage*>(mem_alloc(sizeof(StepImage)));
    pnl_step_image_ctor(image, state);
    return image;
}

StepImage* pnl_image_new_copy(const StepImage* other)
{
    if (!other)
        return nullptr;
    auto* image = static_cast<StepImage*>(mem_alloc(sizeof(StepImage)));
    if (image)
        pnl_step_image_copy(image, other);
    return image;
}

// Does not unlink the image, so it must already be out of its list.
void pnl_image_free(StepImage* image)
{
    if (!image)
        return;
    pnl_image_destroy(image);
    mem_free(image, sizeof(StepImage));
}

// ---- transform ----------------------------------------------------------------------------------

int pnl_image_refresh_transform(StepImage* image)
{
    if (!image)
        return 0;
    img_build_transform(image, &image->transform, false);
    return 1;
}

// Writes to the caller's matrix and leaves the image's stored transform alone. The rotation step
// is carried out here even for an angle of zero.
void pnl_image_transform_into(StepImage* image, Matrix3* matrix)
{
    if (image && matrix)
        img_build_transform(image, matrix, true);
}

// Uses the stored transform as it is. After a change of location, angle or anchor, call
// pnl_image_refresh_transform first or use pnl_image_apply, which does both.
int pnl_image_map_point(StepImage* image, DbPoint* point)
{
    if (!image || !point)
        return 0;
    m3_apply_point(&image->transform, point);
    return 1;
}

int pnl_image_map_box(StepImage* image, Box* box)
{
    if (!image || !box)
        return 0;
    m3_apply_box(&image->transform, box);
    return 1;
}

int pnl_image_map_vertices(StepImage* image, ListHead* vertices)
{
    if (!image || !vertices)
        return 0;
    int n = 0;
    // The walk ends at the stored count as well as at a null node, so no more than count vertices
    // are mapped.
    for (VertexNode* v = vtx_first(vertices); v && n < vertices->count; v = vtx_next(v), ++n)
        m3_apply(&image->transform, &v->x, &v->y);
    return 1;
}

int pnl_image_apply(StepImage* image, DbPoint* point)
{
    return pnl_image_refresh_transform(image) ? pnl_image_map_point(image, point) : 0;
}

int pnl_image_apply_vertices(StepImage* image, ListHead* vertices)
{
    return pnl_image_refresh_transform(image) ? pnl_image_map_vertices(image, vertices) : 0;
}

// ---- getters ------------------------------------------------------------------------------------

StepImage* pnl_image_next(StepImage* image)
{
    return image ? image->next : nullptr;
}

DbPoint pnl_image_offset(StepImage* image)
{
    return image ? DbPoint{image->loc_x, image->loc_y} : DbPoint{0, 0};
}

double pnl_image_angle(StepImage* image)
{
    return image ? image->angle : 0.0;
}

// For an unturned image this is what to add to a design point to get its panel point: anchor (100,
// 200) and location (1000, 500) give (900, 300). The angle plays no part.
DbPoint pnl_image_anchor_offset(StepImage* image)
{
    if (!image)
        return DbPoint{0, 0};
    const DbPoint anchor = img_anchor(image);
    return DbPoint{image->loc_x - anchor.x, image->loc_y - anchor.y};
}

int pnl_image_box(StepImage* image, Box* out)
{
    if (!image || !out)
        return 0;
    *out = image->placed_box;
    return 1;
}

Box pnl_image_placed_box(StepImage* image)
{
    return image ? image->placed_box : Box{0, 0, 0, 0};
}

Box pnl_image_placed_outline_box(StepImage* image)
{
    return image ? image->placed_outline_box : Box{0, 0, 0, 0};
}

int pnl_image_highlight_get(StepImage* image)
{
    return image ? image->highlighted : 0;
}

int pnl_image_highlight_set(StepImage* image, int on)
{
    if (!image)
        return 0;
    image->highlighted = on != 0;
    return 1;
}

// ---- boxes and outline --------------------------------------------------------------------------

Box pnl_image_outline_box(StepImage* image)
{
    if (!image)
        return Box{0, 0, 0, 0};
    Box b{};
    ListHead* outline = dsn_outline(image->state);
    // A missing or empty outline, or one whose extents can't be found, falls through to the stored
    // design box.
    if (outline && vtx_count(outline) > 0 && geo_vertex_list_extents(outline, &b))
        return b;
    return image->box;
}

// Takes the box in design coordinates and derives the other three from it. Everything that moves
// or turns an image should end here, or its placed boxes stay at the old position.
int pnl_image_set_boxes(StepImage* image, const Box* box)
{
    if (!image || !box)
        return 0;
    image->box = *box;
    // The transform has to be current before the first box is mapped.
    pnl_image_refresh_transform(image);
    image->placed_box = image->box;
    pnl_image_map_box(image, &image->placed_box);
    // This may fall back to image->box, so that box must be stored by now.
    image->outline_box = pnl_image_outline_box(image);
    image->placed_outline_box = image->outline_box;
    pnl_image_map_box(image, &image->placed_outline_box);
    // The display items were built for the earlier box and position. Lists handed out by
    // pnl_image_display_items are no longer valid after this.
    img_display_free(image);
    return 1;
}

// Starts from the design box already stored, so a changed location, angle, anchor or outline is
// picked up without the caller supplying a box.
int pnl_image_recompute_boxes(StepImage* image)
{
    if (!image)
        return 0;
    const Box box = image->box;
    return pnl_image_set_boxes(image, &box);
}

// Returns a new closed vertex list that the caller must free or hand on, in panel coordinates if
// placed is set and in design coordinates otherwise.
ListHead* pnl_image_outline_vertices(StepImage* image, int placed)
{
    if (!image)
        return nullptr;
    if (ListHead* outline = dsn_outline(image->state)) {
        pnl_image_refresh_transform(image);
        ListHead* list = vtx_list_new();
        int n = 0;
        for (VertexNode* v = vtx_first(outline); list && v && n < outline->count; v = vtx_next(v), ++n) {
            DbPoint p{v->x, v->y};
            if (placed)
                pnl_image_map_point(image, &p);
            vtx_append(list, p.x, p.y, 0);
        }
        // An outline that can't be closed is discarded and the box is used in its place.
        if (list && poly_close_vertices(list))
            return list;
        vtx_list_free(list, 1);
    }
    const Box& b = placed ? image->placed_box : image->box;
    ListHead* list = vtx_list_new();
    if (!list)
        return nullptr;
    // The first corner is repeated to close the rectangle: a box from (0, 0) to (10, 5) gives (0,
    // 0), (0, 5), (10, 5), (10, 0), (0, 0).
    vtx_append(list, b.minx, b.miny, 0);
    vtx_append(list, b.minx, b.maxy, 0);
    vtx_append(list, b.maxx, b.maxy, 0);
    vtx_append(list, b.maxx, b.miny, 0);
    vtx_append(list, b.minx, b.miny, 0);
    return list;
}

// ---- display items ------------------------------------------------------------------------------

int pnl_image_map_item(StepImage* image, Item* item)
{
    if (!image || !item)
        return 0;
    // Items are changed in place, so mapping one twice moves it twice. The stored transform must
    // be current.
    const Matrix3* m = &image->transform;
    switch (itm_kind(item)) {
    case kItemLine:
        pnl_image_map_vertices(image, item->u.line.vertices);
        m3_apply_box(m, &item->box);
        break;
    case kItemRect:
        m3_apply(m, &item->u.rect.minx, &item->u.rect.maxy);
        m3_apply(m, &item->u.rect.maxx, &item->u.rect.miny);
        break;
    case kItemCircle:
        // Turning and shifting keep lengths, so moving the centre is enough for a circle.
        m3_apply(m, &item->u.circle.cx, &item->u.circle.cy);
        break;
    case kItemArc:
        m3_apply(m, &item->u.arc.cx, &item->u.arc.cy);
        m3_apply(m, &item->u.arc.sx, &item->u.arc.sy);
        m3_apply(m, &item->u.arc.ex, &item->u.arc.ey);
        break;
    case kItemText: {
        ItemText& t = item->u.text;
        m3_apply(m, &t.x, &t.y);
        m3_apply(m, &t.x2, &t.y2);
        TextStyle* style = nullptr;
        // The image's angle is added in a scratch copy, because t.style may be shared with other
        // texts that must not turn.
        if (std::fabs(image->angle) > kImgAngleEps && t.style && (style = tstyle_scratch_copy(t.style))) {
            // hundredths of a degree, truncated
            style->angle = double(std::int64_t((t.style->angle + image->angle) * 100.0)) / 100.0;
        }
        itm_text_update(image->state, item, t.x, t.y, t.x2, t.y2, style);
        // The scratch style must last until the text update has used it. For an unturned image it
        // is null.
        tstyle_scratch_free(style);
        break;
    }
    case kItemPoly: {
        ItemPoly& p = item->u.poly;
        pnl_image_map_vertices(image, p.vertices);
        m3_apply_box(m, &item->box);
        // Fill lines and voids are items in their own right, so they go through this function
        // again, along with whatever a void contains.
        for (Item* s = p.fill_lines ? static_cast<Item*>(p.fill_lines->first) : nullptr; s; s = s->next)
            pnl_image_map_item(image, s);
        for (Item* v = p.voids ? static_cast<Item*>(p.voids->first) : nullptr; v; v = v->next)
            pnl_image_map_item(image, v);
        for (PadNode* f = pad_first(p.fill_pads); f; f = pad_next(f))
            m3_apply(m, &f->x, &f->y);
        break;
    }
    default:
        break;
    }
    return 1;
}

namespace {

// A line through the unplaced outline (the board outline, else the box)
// and, for an outline of an inch or more each way, the id label at its
// centre.
ListHead* img_display_build(StepImage* image)
{
    AppState* app = image->state;
    ListHead* list = lst_new_head();
    if (!list)
        return nullptr;
    DrawAttr attr{nullptr, -1, 0, 1};
    if (app && app->attr) {
        attr = *app->attr;
        attr.dcode = -1;
        attr.width = 1;
    }
    // The box serves as the extents until an outline has been appended, whose own extents then
    // replace it.
    Box ext = image->box;
    if (ListHead* outline = pnl_image_outline_vertices(image, 0)) {
        // Once appended, the vertex list belongs to the line item. It is freed here only when the
        // append fails.
        if (Item* line = itm_line_append(list, outline, &attr))
            geo_vertex_list_extents(line->u.line.vertices, &ext);
        else
            vtx_list_free(outline, 1);
    }
    // The subtraction is done in 64 bits, as a box from -2000000000 to 2000000000 is wider than a
    // 32-bit integer can hold.
    const std::int64_t w = std::int64_t(ext.maxx) - ext.minx, h = std::int64_t(ext.maxy) - ext.miny;
    if (app && app->settings && w >= kImgLabelMin && h >= kImgLabelMin) {
        TextStyle style{};
        style.font = font_find_simple(app);
        // The label takes a third of the outline's height: 38100000 high gives text 12700000 high.
        style.height = std::int32_t(h / 3);
        style.angle = 0.0;
        style.x_scale = 1.0;
        style.just = kJustCentre;
        char text[16];
        std::snprintf(text, sizeof text, "%d", image->id);
        const DbPoint c = geo_box_center(&ext);
        itm_text_append(list, text, c.x, c.y, c.x, c.y, tstyle_acquire(app, &style), &attr);
    }
    return list;
}

}  // namespace

// Works in two stages: the items in design coordinates are built once and kept, and a placed copy
// is made from them at each call. The image owns the returned list, which lasts until the next
// call or the next pnl_image_set_boxes.
ListHead* pnl_image_display_items(StepImage* image)
{
    if (!image)
        return nullptr;
    img_items_free(image->state, image->placed_display_items);
    image->placed_display_items = nullptr;
    if (!image->display_items)
        image->display_items = img_display_build(image);
    pnl_image_refresh_transform(image);
    // Mapping a copy keeps the design-coordinate items unmoved, so shifts don't add up from call
    // to call.
    image->placed_display_items = img_items_copy(image->state, image->display_items);
    if (ListHead* placed = image->placed_display_items)
        for (Item* it = static_cast<Item*>(placed->first); it; it = it->next)
            pnl_image_map_item(image, it);
    return image->placed_display_items;
}

// ---- the list -----------------------------------------------------------------------------------

StepImageList* pnl_images_of(ListHead* head)
{
    // the head is the list's first member
    return reinterpret_cast<StepImageList*>(head);
}

namespace {

// A null after puts the image at the front. The image's own links are set first, because
// after->next still has to be read before it is overwritten.
void img_link_after(StepImageList* list, StepImage* image, StepImage* after)
{
    image->prev = after;
    image->next = after ? after->next : static_cast<StepImage*>(list->head.first);
    if (image->next)
        image->next->prev = image;
    else
        list->head.last = image;
    if (after)
        after->next = image;
    else
        list->head.first = image;
    ++list->head.count;
}

}  // namespace

int pnl_images_append(StepImageList* list, StepImage* image)
{
    if (!list || !image)
        return 0;
    StepImage* last = static_cast<StepImage*>(list->head.last);
    img_link_after(list, image, last);
    // The record is made once the image is linked, with the old last image as its predecessor and
    // no successor. A list without an owner keeps no journal.
    if (list->owner)
        undo_record(list->owner, kUndoCreated, kUndoStepImage, &list->head, image, last, nullptr);
    // An id of 0 asks for a number. With next_id at 5, such an image becomes 5 and next_id 6; an
    // image arriving as 9 keeps its id and moves next_id to 10.
    if (image->id == 0)
        image->id = list->next_id++;
    else if (image->id >= list->next_id)
        list->next_id = image->id + 1;
    return 1;
}

// Links only: no journal record and no numbering. That suits the journal's relink, where the image
// returns with the id it had.
int pnl_images_insert_after(StepImageList* list, StepImage* image, StepImage* after)
{
    if (!list || !image)
        return 0;
    img_link_after(list, image, after);
    return 1;
}

// Takes the image out without freeing it. It must be in this very list, since the ends and the
// count are adjusted without a check.
int pnl_images_unlink(StepImageList* list, StepImage* image)
{
    if (!list || !image)
        return 0;
    if (image->prev)
        image->prev->next = image->next;
    else
        list->head.first = image->next;
    if (image->next)
        image->next->prev = image->prev;
    else
        list->head.last = image->prev;
    // The links are gone after this, so callers that need the neighbours read them beforehand.
    image->prev = image->next = nullptr;
    --list->head.count;
    return 1;
}

int pnl_images_remove(StepImageList* list, StepImage* image)
{
    if (!list || !image)
        return 0;
    StepImage* prev = image->prev;
    StepImage* next = image->next;
    pnl_images_unlink(list, image);
    // When the record is accepted the journal keeps the image for undo, so it is freed only if
    // there is no owner or the record fails. Either way the caller should not go on using it.
    if (!list->owner || !undo_record(list->owner, kUndoDeleted, kUndoStepImage, &list->head, image, prev, next))
        pnl_image_free(image);
    return 1;
}

int pnl_images_clear(StepImageList* list)
{
    if (!list)
        return 0;
    while (auto* image = static_cast<StepImage*>(list->head.first)) {
        StepImage* next = image->next;
        pnl_images_unlink(list, image);
        // Each image is removed from the front, so its predecessor is null. Clearing A, B, C and
        // undoing in reverse order puts C, then B, then A at the front, which restores the
        // sequence.
        if (!list->owner || !undo_record(list->owner, kUndoDeleted, kUndoStepImage, &list->head, image, nullptr, next))
            pnl_image_free(image);
    }
    list->head.first = list->head.last = nullptr;
    list->head.count = 0;
    // Numbering starts again at 1, which leaves 0 free to mean not numbered.
    list->next_id = 1;
    return 1;
}

StepImage* pnl_images_find(StepImageList* list, std::int32_t id)
{
    for (StepImage* im = list ? static_cast<StepImage*>(list->head.first) : nullptr; im; im = im->next)
        if (im->id == id)
            return im;
    return nullptr;
}

int pnl_images_set_boxes(StepImageList* list, const Box* box)
{
    if (!list || !box)
        return 0;
    for (StepImage* im = static_cast<StepImage*>(list->head.first); im; im = im->next)
        pnl_image_set_boxes(im, box);
    return 1;
}

int pnl_images_refresh(StepImageList* list)
{
    if (!list)
        return 0;
    for (StepImage* im = static_cast<StepImage*>(list->head.first); im; im = im->next)
        pnl_image_refresh_transform(im);
    return 1;
}

int pnl_images_recompute(StepImageList* list)
{
    if (!list)
        return 0;
    for (StepImage* im = static_cast<StepImage*>(list->head.first); im; im = im->next)
        pnl_image_recompute_boxes(im);
    return 1;
}

// Adds nx by ny images to whatever the list already holds. The rotation counts quarter turns from
// 0 to 3, and origin is where the lower left corner of the first turned box goes.
int pnl_images_build_array(StepImageList* list, AppState* state, int rotation, const Box* design_box,
                           std::int32_t nx, std::int32_t ny, DbPoint origin, DbPoint pitch)
{
    if (!list || !design_box)
        return 0;
    const Box& d = *design_box;
    const Design* design = state ? state->design : nullptr;
    const std::int64_t ax = design ? design->anchor_x : 0, ay = design ? design->anchor_y : 0;
    const std::int64_t L = d.minx, T = d.maxy, R = d.maxx, B = d.miny;
    const std::int64_t dh = T - B < 0 ? B - T : T - B, dw = R - L < 0 ? L - R : R - L;
    std::int64_t x0 = 0, y0 = 0;
    // Finds the anchor location that puts the turned box's lower left corner on origin. For a box
    // from (0, 0) to (300, 200), anchor (10, 20) and origin (1000, 1000), rotation 0 gives (1010,
    // 1020), 1 gives (1180, 1010), 2 gives (1290, 1180) and 3 gives (1020, 1290).
    switch (rotation) {
    case 1: x0 = origin.x + dh + B - ay; y0 = origin.y + ax - L; break;
    case 2: x0 = origin.x + dw + L - ax; y0 = origin.y + dh + B - ay; break;
    case 3: x0 = origin.x + ay - B; y0 = origin.y + dw + L - ax; break;
    default: x0 = origin.x + ax - L; y0 = origin.y + ay - B; break;
    }
    const double angle = rotation * 90.0;
    // Columns run fastest, so in an empty list with next_id 1 and nx 3 the first row gets ids 1 to
    // 3 and the second 4 to 6.
    for (std::int32_t row = 0; row < ny; ++row)
        for (std::int32_t col = 0; col < nx; ++col) {
            StepImage* image = pnl_image_new(state);
            if (!image)
                continue;
            // Each place is computed from its row and column, not from the image before, so a
            // skipped image does not shift the others. The product is formed in 64 bits before it
            // is narrowed.
            image->loc_x = std::int32_t(x0 + std::int64_t(col) * pitch.x);
            image->loc_y = std::int32_t(y0 + std::int64_t(row) * pitch.y);
            image->angle = angle;
            pnl_image_refresh_transform(image);
            pnl_images_append(list, image);
        }
    // Sets the boxes of the whole list, including images that were there before the array.
    return pnl_images_set_boxes(list, design_box);
}

// ---- the journal's hooks (kind 58) --------------------------------------------------------------

int pnl_image_relink(ListHead* list, StepImage* image, StepImage* prev)
{
    // Goes through the insert that keeps no journal, so undoing does not record itself. A null
    // prev brings the image back to the front.
    return pnl_images_insert_after(pnl_images_of(list), image, prev);
}

// The image is only unlinked, not freed, so it can be linked in again later.
int pnl_image_unlink(ListHead* list, StepImage* image, StepImage*)
{
    return pnl_images_unlink(pnl_images_of(list), image);
}

// ---- panel-level operations ---------------------------------------------------------------------

namespace {

PanelModel* img_panel(AppState* state)
{
    return state ? state->panel : nullptr;
}

Box img_panel_image_box(PanelModel* panel)
{
    return panel->params ? panel->params->image_box : Box{0, 0, 0, 0};
}

}  // namespace

// The new position is absolute and is where the anchor goes. The boxes are derived afresh from the
// panel's image box, not from the one stored in the image.
int pnl_image_move(AppState* state, StepImage* image, std::int32_t x, std::int32_t y)
{
    PanelModel* panel = img_panel(state);
    if (!panel || !image)
        return 0;
    image->loc_x = x;
    image->loc_y = y;
    pnl_image_refresh_transform(image);
    const Box box = img_panel_image_box(panel);
    return pnl_image_set_boxes(image, &box);
}

// Sets the angle rather than adding to it. The turn is about the anchor, so the location stays as
// it was.
int pnl_image_rotate(AppState* state, StepImage* image, double angle)
{
    PanelModel* panel = img_panel(state);
    if (!panel || !image)
        return 0;
    image->angle = angle;
    pnl_image_refresh_transform(image);
    const Box box = img_panel_image_box(panel);
    return pnl_image_set_boxes(image, &box);
}

// A copy takes a fresh id: two images of one id would let the id commands
// reach the wrong one.
StepImage* pnl_image_add_copy(AppState* state, StepImage* image)
{
    PanelModel* panel = img_panel(state);
    if (!panel)
        return nullptr;
    // Without a source image a blank one is made, at (0, 0) and unturned.
    StepImage* added = image ? pnl_image_new_copy(image) : pnl_image_new(state);
    if (!added)
        return nullptr;
    // The append below gives out a new number only for id 0.
    added->id = 0;
    added->highlighted = 0;
    // A copy already has its source's boxes and location, so it lies exactly on the source until
    // it is moved. A blank image still needs its boxes.
    if (!image) {
        const Box box = img_panel_image_box(panel);
        pnl_image_set_boxes(added, &box);
    }
    pnl_images_append(&panel->images, added);
    return added;
}

StepImage* pnl_image_add_at(AppState* state, std::int32_t x, std::int32_t y, double angle)
{
    PanelModel* panel = img_panel(state);
    if (!panel)
        return nullptr;
    StepImage* image = pnl_image_new(state);
    if (!image)
        return nullptr;
    const Box box = img_panel_image_box(panel);
    // While the design has no anchor, the lower left corner of the image box becomes it. This must
    // precede pnl_image_set_boxes, whose transform reads the anchor, and anchor_set keeps later
    // additions from changing it.
    if (Design* d = state->design; d && !d->anchor_set) {
        d->anchor_x = box.minx;
        d->anchor_y = box.miny;
        d->anchor_set = 1;
    }
    image->loc_x = x;
    image->loc_y = y;
    image->angle = angle;
    pnl_image_set_boxes(image, &box);
    pnl_images_append(&panel->images, image);
    return image;
}

StepImage* pnl_image_delete(AppState* state, StepImage* image)
{
    PanelModel* panel = img_panel(state);
    if (!panel || !image)
        return nullptr;
    // Read before the removal, which clears the links and may free the image. The result is null
    // when the last image was deleted, as well as when there is no panel or image.
    StepImage* next = image->next;
    pnl_images_remove(&panel->images, image);
    return next;
}
