// NC paths (NcPath) with their per-kind extensions: creation, insertion in
// tool order through the undo journal, lookup, transformed and scaled copies,
// freeing and deletion, the walks over board and panel paths, tool sizes and
// extents.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "plat/font.h"
#include "plat/gdi.h"

#include "display/display.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "poly/poly.h"

using namespace plat;

namespace {

constexpr std::int32_t kNcpEmpty = 715000000;  // the empty box's bound

// saturates a value computed in 64 bits
std::int32_t ncp_c32(std::int64_t v)
{
    // Clamping comes before the cast, so an oversized coordinate sticks at the limit instead of
    // wrapping round to the opposite sign.
    return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Used both to allocate and to free the extension, so a path's kind may change only to one with
// the same extension record. nc_path_swap keeps to this by comparing extension classes.
std::uint32_t ncp_ext_size(int kind)
{
    switch (kind) {
    case 1: return sizeof(NcMillLists);
    case 2:
    case 3: return sizeof(NcDrillExt);
    case 4: return sizeof(NcTextExt);
    case 5:
    case 6: return sizeof(NcSlotExt);
    case 7:
    case 8: return sizeof(NcCircleExt);
    case 9:
    case 10: return sizeof(NcMarkExt);
    default: return 0;
    }
}

// Checks the kind before casting the untyped extension pointer. The typed accessors below inherit
// this: they give null for a null path, a missing extension or a path of another kind, and callers
// use that as their kind test.
template <class Ext>
Ext* ncp_ext(NcPath* path, int kind_a, int kind_b)
{
    return path && path->ext && (path->kind == kind_a || path->kind == kind_b) ? static_cast<Ext*>(path->ext)
                                                                                : nullptr;
}
NcMillLists* ncp_mill(NcPath* p) { return ncp_ext<NcMillLists>(p, 1, 1); }
NcTextExt* ncp_text(NcPath* p) { return ncp_ext<NcTextExt>(p, 4, 4); }
NcSlotExt* ncp_slot(NcPath* p) { return ncp_ext<NcSlotExt>(p, 5, 6); }
NcCircleExt* ncp_circle(NcPath* p) { return ncp_ext<NcCircleExt>(p, 7, 8); }
NcMarkExt* ncp_mark(NcPath* p) { return ncp_ext<NcMarkExt>(p, 9, 10); }

// Compares addresses and never reads through path, so a pointer can be looked up without being
// dereferenced.
bool ncp_in_list(ListHead* list, const NcPath* path)
{
    for (auto* p = list ? static_cast<NcPath*>(list->first) : nullptr; p; p = p->next)
        if (p == path)
            return true;
    return false;
}

// Expects that path is not linked yet and that after is null or already in this list; the callers
// check both. A null after puts the path at the front. The successor must be read before
// after->next is overwritten, or the rest of the list would be lost.
void ncp_link(ListHead* list, NcPath* after, NcPath* path)
{
    path->prev = after;
    path->next = after ? after->next : static_cast<NcPath*>(list->first);
    if (path->next)
        path->next->prev = path;
    else
        list->last = path;
    if (after)
        after->next = path;
    else
        list->first = path;
    ++list->count;
}

int ncp_flip(int direction)
{
    // Directions are 0 and 1; anything other than 1 becomes 1.
    return direction == 1 ? 0 : 1;
}

// How a copy maps points and radii.
struct NcpMap {
    // Selects scaling instead of mirror, swap and shift. An image takes precedence over both when
    // points are mapped.
    bool scaled;
    // The reference point rx, ry serves the mirror and swap mapping; the offset ox, oy is also
    // added after scaling.
    std::int32_t rx, ry, ox, oy;
    int mx, my, swap;
    double sx, sy;
    // through a step-and-repeat image instead: radii and directions kept,
    // plunge-and-arcs become arcs, sequence and panel flag 0, changed set
    StepImage* image = nullptr;
};

// half away from zero, saturated to 32 bits
std::int64_t ncp_round(double v)
{
    // Negative values are rounded through their magnitude so that mirrored geometry stays
    // symmetric: 2.5 gives 3 and -2.5 gives -3, where floor(v + 0.5) alone would give -2.
    const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    return std::int64_t(std::clamp(r, double(INT32_MIN), double(INT32_MAX)));
}

DbPoint ncp_map_point(const NcpMap& m, std::int32_t x, std::int32_t y)
{
    if (m.image) {
        DbPoint p{x, y};
        pnl_image_apply(m.image, &p);
        return p;
    }
    // Scales about the origin, rounds, then adds the offset in 64 bits before saturating. With x =
    // 15, factor 0.5 and offset 10 the product 7.5 rounds to 8 and the result is 18.
    if (m.scaled)
        return DbPoint{ncp_c32(ncp_round(x * m.sx) + m.ox), ncp_c32(ncp_round(y * m.sy) + m.oy)};
    DbPoint p{x, y};
    nc_xform_point(&p, m.rx, m.ry, m.ox, m.oy, m.mx, m.my, m.swap);
    return p;
}

std::int32_t ncp_map_radius(const NcpMap& m, std::int32_t r)
{
    // A scaled radius follows the x factor; the y factor acts on points.
    return m.scaled ? ncp_c32(ncp_round(r * m.sx)) : r;
}

int ncp_map_dir(const NcpMap& m, int direction)
{
    if (m.scaled || m.image)
        return direction;
    // Each mirror and the axis swap reverse the sense of turning, so two of them cancel out:
    // mirror x plus swap is a quarter turn, and direction 1 goes to 0 and back to 1.
    for (int flag : {m.mx, m.my, m.swap})
        if (flag)
            direction = ncp_flip(direction);
    return direction;
}

// Appends mapped copies of the saved location kinds; derived holes are left out.
bool ncp_copy_locs(AppState* app, ListHead* target, ListHead* source, const NcpMap& m)
{
    // Each copy is inserted after the current tail, which keeps the source order. A false result
    // can leave target partly filled; ncp_copy then frees the whole new path.
    for (auto* l = source ? static_cast<NcLoc*>(source->first) : nullptr; l; l = l->next) {
        if (l->kind == 7 || l->kind == 8 || l->kind == 9 || l->kind == 11)
            continue;
        const DbPoint p = ncp_map_point(m, l->x, l->y);
        NcLoc* made = nullptr;
        if (nc_loc_is_arc(l)) {
            NcArcData* a = nc_arc_data(l);
            if (!a)
                return false;
            const DbPoint c = ncp_map_point(m, a->cx, a->cy);
            // a plunge-and-arc stays one, except through a step image
            made = nc_loc_insert_arc(app, target, static_cast<NcLoc*>(target->last), m.image ? 2 : l->kind, p.x,
                                     p.y, c.x, c.y, ncp_map_radius(m, a->radius), ncp_map_dir(m, a->direction), 1);
        } else {
            made = nc_loc_insert_data(app, target, static_cast<NcLoc*>(target->last), l->kind, p.x, p.y, l->data,
                                      l->kind == 0 || l->kind == 4);
        }
        if (!made)
            return false;
    }
    return true;
}

// Builds an unlinked copy of what defines the path: the drawn route, the hits of a drill path, or
// the text, slot, circle or mark values. Expanded and compensated lists are not copied, nor are
// the location lists of texts, slots and circles. The result is null if any step fails.
NcPath* ncp_copy(AppState* app, NcPath* src, const NcpMap& m)
{
    if (!src)
        return nullptr;
    // Location inserts made while filling the copy must not reach the journal; the path is
    // recorded as a whole when it is put into a list. Failures below clear ok rather than return,
    // so that the matching pop is reached.
    undo_push_recording(0);
    NcPath* c = nc_path_new(app, src->kind, src->tool, src->feed_rate, src->comp_side, src->comp_index,
                            m.image ? 0 : src->sequence, m.image ? 0 : src->panel);
    bool ok = c != nullptr;
    if (ok) {
        // The pilot fields are not parameters of nc_path_new and have to be carried over
        // separately.
        c->pilot_holes = src->pilot_holes;
        c->pilot_tool = src->pilot_tool;
        if (m.image)
            c->changed = 1;
        else
            c->sr = src->sr;  // a placed image's copy is real data, not a group member
    }
    if (ok && src->kind == 1) {
        ok = ncp_copy_locs(app, &ncp_mill(c)->drawn, &ncp_mill(src)->drawn, m);
    } else if (ok && (src->kind == 2 || src->kind == 3)) {
        ok = ncp_copy_locs(app, nc_path_locs(c), nc_path_locs(src), m);
    } else if (ok && src->kind == 4) {
        NcTextExt *s = ncp_text(src), *t = ncp_text(c);
        // A drilled text must end up with a string, so a null result counts as a failed copy. An
        // operator message below may go without one.
        ok = nc_str_assign(&t->text, s->text) && t->text;
        const DbPoint p = ncp_map_point(m, s->x, s->y);
        t->x = p.x;
        t->y = p.y;
        t->vertical = s->vertical;
    } else if (ok && (src->kind == 5 || src->kind == 6)) {
        NcSlotExt *s = ncp_slot(src), *t = ncp_slot(c);
        const DbPoint a = ncp_map_point(m, s->sx, s->sy), b = ncp_map_point(m, s->ex, s->ey);
        *t = NcSlotExt{a.x, a.y, b.x, b.y, ListHead{nullptr, nullptr, 0}};
    } else if (ok && (src->kind == 7 || src->kind == 8)) {
        NcCircleExt *s = ncp_circle(src), *t = ncp_circle(c);
        const DbPoint p = ncp_map_point(m, s->cx, s->cy);
        *t = NcCircleExt{p.x, p.y, ncp_map_radius(m, s->radius), s->outside, ncp_map_dir(m, s->direction),
                         ListHead{nullptr, nullptr, 0}};
    } else if (ok && (src->kind == 9 || src->kind == 10)) {
        NcMarkExt *s = ncp_mark(src), *t = ncp_mark(c);
        const DbPoint p = ncp_map_point(m, s->x, s->y);
        t->x = p.x;
        t->y = p.y;
        if (src->kind == 10 && s->text)
            ok = nc_str_assign(&t->text, s->text) && t->text;
    }
    // The copy is in no list yet, so it is freed without a layer. This also clears c, which makes
    // the return value null.
    if (!ok && c)
        nc_path_free(app, nullptr, &c);
    undo_pop_recording();
    return c;
}

// Empties one location list with recording suspended.
void ncp_empty_list(AppState* app, ListHead* paths, ListHead* list)
{
    undo_push_recording(0);
    nc_loc_delete_list(app, paths, list);
    undo_pop_recording();
}

// The text's width and height on screen in database units.
void ncp_screen_text(AppState* app, const char* text, std::int32_t* width, std::int32_t* height)
{
    ViewXform xf{};
    if (app)
        view_xform_fill(app, &xf);
    // The view record starts zeroed, so without an application state the scale falls back to 1 and
    // pixels count as units. At 0.5 pixels per unit a text 40 pixels wide measures 80 units.
    const double scale = xf.scale_x > 0 ? xf.scale_x : 1.0;
    SIZE size{};
    HDC dc = GetDC(nullptr);
    // Without a device context the size stays 0 by 0. One that was obtained has to be released
    // again.
    if (dc) {
        GetTextExtentPoint32(dc, text, int(std::strlen(text)), &size);
        ReleaseDC(nullptr, dc);
    }
    *width = std::int32_t(std::min(size.cx / scale, double(kNcpEmpty)));
    *height = std::int32_t(std::min(size.cy / scale, double(kNcpEmpty)));
}

// Box values are listed as minx, maxy, maxx, miny, that is upper left corner and then lower right;
// keep this order in every brace initializer.
Box ncp_box_about(std::int32_t x, std::int32_t y, std::int64_t half_w, std::int64_t half_h)
{
    return Box{ncp_c32(x - half_w), ncp_c32(y + half_h), ncp_c32(x + half_w), ncp_c32(y - half_h)};
}

// A negative amount shrinks the box, which the inner tool path of a circle uses.
void ncp_grow(Box* b, std::int32_t by)
{
    *b = Box{ncp_c32(std::int64_t(b->minx) - by), ncp_c32(std::int64_t(b->maxy) + by),
             ncp_c32(std::int64_t(b->maxx) + by), ncp_c32(std::int64_t(b->miny) - by)};
}

void ncp_add_point(Box* b, std::int32_t x, std::int32_t y)
{
    // Works from the empty box without a special case: its minimum lies above its maximum, so the
    // first point replaces all four bounds.
    b->minx = std::min(b->minx, x);
    b->maxx = std::max(b->maxx, x);
    b->miny = std::min(b->miny, y);
    b->maxy = std::max(b->maxy, y);
}

void ncp_add_box(Box* b, const Box& o)
{
    // An empty box has to be skipped, because adding its corners would stretch the target to the
    // empty bounds of 715000000 on both sides.
    if (o.minx > o.maxx)
        return;
    ncp_add_point(b, o.minx, o.miny);
    ncp_add_point(b, o.maxx, o.maxy);
}

}  // namespace

// ---- records ---------------------------------------------------------------------

void nc_xform_point(DbPoint* p, std::int32_t rx, std::int32_t ry, std::int32_t ox, std::int32_t oy, int mirror_x,
                    int mirror_y, int swap)
{
    // Mirrors act on the offset from the reference point, then the axes are swapped, then
    // reference and shift are added. Point (30, 10) about (10, 0) with mirror x, swap and shift
    // (100, 0): the offset (20, 10) becomes (-20, 10), then (10, -20), and the result is (120,
    // -20).
    std::int64_t u = std::int64_t(p->x) - rx, v = std::int64_t(p->y) - ry;
    if (mirror_x)
        u = -u;
    if (mirror_y)
        v = -v;
    if (swap)
        std::swap(u, v);
    p->x = std::int32_t(rx + std::int64_t(ox) + u);
    p->y = std::int32_t(ry + std::int64_t(oy) + v);
}

// Returns an unlinked path that the caller owns until an insertion succeeds; otherwise it goes
// back through nc_path_free.
NcPath* nc_path_new(AppState*, int kind, int tool, std::int32_t feed_rate, int side, int index, int sequence,
                    int panel)
{
    auto* p = static_cast<NcPath*>(mem_alloc(sizeof(NcPath)));
    if (!p)
        return nullptr;
    // Zeroing matters: it leaves the links null and the path unmarked, and the same step on the
    // extension gives empty location lists and null text.
    std::memset(static_cast<void*>(p), 0, sizeof *p);
    p->kind = kind;
    // Tool numbers outside 1 to 99 are stored as 0. Lookups by tool must normalise the number in
    // the same way before comparing.
    p->tool = tool >= 1 && tool <= 99 ? tool : 0;
    p->feed_rate = feed_rate;
    p->comp_side = side;
    p->comp_index = index;
    p->sequence = sequence;
    p->panel = panel;
    // Kinds outside 1 to 10 have size 0 and get no extension, so the typed accessors answer null
    // for them.
    if (const std::uint32_t n = ncp_ext_size(kind)) {
        p->ext = mem_alloc(n);
        if (!p->ext) {
            mem_free(p, sizeof(NcPath));
            return nullptr;
        }
        std::memset(p->ext, 0, n);
    }
    return p;
}

// Refuses a path that is already in the list and a predecessor that is not, since linking either
// would corrupt the chain. A null predecessor means the front. On 0 nothing was linked and the
// caller still owns the path.
int nc_path_insert_after(AppState* app, ListHead* list, NcPath* after, NcPath* path)
{
    if (!list || !path || ncp_in_list(list, path) || (after && !ncp_in_list(list, after)))
        return 0;
    ncp_link(list, after, path);
    undo_record(app, kUndoCreated, kUndoNcPath, list, path, after, nullptr);
    return 1;
}

int nc_path_append(AppState* app, ListHead* list, NcPath* path)
{
    // In an empty list the last path is null, which inserts at the front and so also at the end.
    return nc_path_insert_after(app, list, list ? static_cast<NcPath*>(list->last) : nullptr, path);
}

int nc_path_insert_sorted(AppState* app, ListHead* list, NcPath* path)
{
    if (!list || !path)
        return 0;
    // A tool new to the list goes to the end. Otherwise the path lands behind the first one of its
    // tool and moves on past the following ones of that tool while its sequence is not above
    // theirs: among sequences 5, 3, 1 a new 2 is placed between 3 and 1.
    auto* at = static_cast<NcPath*>(list->first);
    while (at && at->tool != path->tool)
        at = at->next;
    if (!at)
        return nc_path_append(app, list, path);
    while (at->next && at->next->tool == path->tool && path->sequence <= at->next->sequence)
        at = at->next;
    return nc_path_insert_after(app, list, at, path);
}

NcPath* nc_path_find_or_add_full(AppState* app, ListHead* list, int kind, int tool, std::int32_t feed_rate,
                                 int side, int index, int sequence, int panel)
{
    if (!list)
        return nullptr;
    // Without this, asking for tool 120 would miss the path stored with tool 0 and add another one
    // on every call.
    const int stored = tool >= 1 && tool <= 99 ? tool : 0;
    // Sequence is not compared: a path that matches otherwise is returned with the sequence it
    // already has.
    for (auto* p = static_cast<NcPath*>(list->first); p; p = p->next)
        if (p->kind == kind && p->tool == stored && p->feed_rate == feed_rate && p->comp_side == side &&
            p->comp_index == index && p->panel == panel)
            return p;
    NcPath* p = nc_path_new(app, kind, tool, feed_rate, side, index, sequence, panel);
    // Freeing clears p, so a failed insertion returns null and not a dangling pointer.
    if (p && !nc_path_insert_sorted(app, list, p))
        nc_path_free(app, nullptr, &p);
    return p;
}

// A looser match than the full version: feed rate and compensation are ignored, and the first path
// of the kind, tool and panel value is taken. A path created here has those fields 0.
NcPath* nc_path_find_or_add(AppState* app, ListHead* list, int kind, int tool, int panel)
{
    if (!list)
        return nullptr;
    const int stored = tool >= 1 && tool <= 99 ? tool : 0;
    for (auto* p = static_cast<NcPath*>(list->first); p; p = p->next)
        if (p->kind == kind && p->tool == stored && p->panel == panel)
            return p;
    return nc_path_find_or_add_full(app, list, kind, tool, 0, 0, 0, 0, panel);
}

// The copy is unlinked and belongs to the caller; nc_path_copy_into puts it into a list as well.
NcPath* nc_path_copy(AppState* app, NcPath* path, std::int32_t rx, std::int32_t ry, std::int32_t ox,
                     std::int32_t oy, int mirror_x, int mirror_y, int swap)
{
    return ncp_copy(app, path, NcpMap{false, rx, ry, ox, oy, mirror_x, mirror_y, swap, 1.0, 1.0});
}

NcPath* nc_path_copy_into(AppState* app, ListHead* list, NcPath* path, std::int32_t rx, std::int32_t ry,
                          std::int32_t ox, std::int32_t oy, int mirror_x, int mirror_y, int swap)
{
    NcPath* c = list ? nc_path_copy(app, path, rx, ry, ox, oy, mirror_x, mirror_y, swap) : nullptr;
    // The insertion is recorded in the journal even though the copying itself was not.
    if (c && !nc_path_insert_sorted(app, list, c))
        nc_path_free(app, nullptr, &c);
    return c;
}

// The numbers in the map stay neutral because the image alone places the points. The copy belongs
// to the caller, marked as changed.
NcPath* nc_path_copy_transformed(AppState* app, NcPath* path, StepImage* image)
{
    if (!image)
        return nullptr;
    NcpMap m{false, 0, 0, 0, 0, 0, 0, 0, 1.0, 1.0};
    m.image = image;
    return ncp_copy(app, path, m);
}

// Scaling is about the origin, not about the path's own position; the offset has to make up for
// any movement this causes.
NcPath* nc_path_copy_scaled(AppState* app, NcPath* path, double scale_x, double scale_y, std::int32_t ox,
                            std::int32_t oy)
{
    return ncp_copy(app, path, NcpMap{true, 0, 0, ox, oy, 0, 0, 0, scale_x, scale_y});
}

NcPath* nc_path_copy_scaled_into(AppState* app, ListHead* list, NcPath* path, double scale_x, double scale_y,
                                 std::int32_t ox, std::int32_t oy)
{
    NcPath* c = list ? nc_path_copy_scaled(app, path, scale_x, scale_y, ox, oy) : nullptr;
    if (c && !nc_path_insert_sorted(app, list, c))
        nc_path_free(app, nullptr, &c);
    return c;
}

// A pure shift without an application state; the result is unlinked and the caller's to free.
NcPath* nc_path_copy_at(NcPath* path, std::int32_t dx, std::int32_t dy)
{
    return nc_path_copy(nullptr, path, 0, 0, dx, dy, 0, 0, 0);
}

// ---- freeing and deleting -------------------------------------------------------

void nc_path_free(AppState* app, LayerRec* layer, NcPath** slot)
{
    // Does not touch any list, so a linked path must be unlinked first or its neighbours would
    // point to freed memory. The layer may be null; it supplies the path list handed on to the
    // location deletion.
    NcPath* p = slot ? *slot : nullptr;
    if (!p)
        return;
    ListHead* paths = layer ? lyr_nc_paths(layer) : nullptr;
    undo_push_recording(0);
    // A mill path owns three lists, while nc_path_locs would name just the expanded one, so it
    // needs its own branch.
    if (NcMillLists* m = ncp_mill(p)) {
        nc_loc_delete_list(app, paths, &m->drawn);
        nc_loc_delete_list(app, paths, &m->expanded);
        nc_loc_delete_list(app, paths, &m->compensated);
    } else if (ListHead* locs = nc_path_locs(p)) {
        nc_loc_delete_list(app, paths, locs);
    }
    if (NcTextExt* t = ncp_text(p))
        str_free_slot(&t->text);
    if (NcMarkExt* m = ncp_mark(p))
        str_free_slot(&m->text);
    undo_pop_recording();
    // The extension size is derived from the kind, so both must be read before the path itself is
    // released.
    if (p->ext)
        mem_free(p->ext, ncp_ext_size(p->kind));
    mem_free(p, sizeof(NcPath));
    *slot = nullptr;
}

// Takes the path out without freeing or recording it; from then on the caller is responsible for
// it. The cleared links also mean that a walk cannot continue from it, so the successor has to be
// fetched beforehand.
int nc_path_unlink(ListHead* list, NcPath* path)
{
    if (!list || !path || !ncp_in_list(list, path))
        return 0;
    if (path->prev)
        path->prev->next = path->next;
    else
        list->first = path->next;
    if (path->next)
        path->next->prev = path->prev;
    else
        list->last = path->prev;
    --list->count;
    path->next = path->prev = nullptr;
    return 1;
}

// Empties the expanded list of a route and the location list of a milled slot or circle. Drill
// hits are the path's own data and stay. Returns 1 for any path, even when there was nothing to
// empty.
int nc_withdraw_derived(AppState* app, ListHead* paths, NcPath* path)
{
    if (!path)
        return 0;
    ListHead* derived = nullptr;
    if (NcMillLists* m = ncp_mill(path))
        derived = &m->expanded;
    else if (path->kind == 5 || path->kind == 7)
        derived = nc_path_locs(path);
    if (derived)
        ncp_empty_list(app, paths, derived);
    return 1;
}

int nc_path_delete(AppState* app, LayerRec* layer, ListHead* list, NcPath** slot)
{
    NcPath* p = slot ? *slot : nullptr;
    if (!p || !list || !ncp_in_list(list, p))
        return 0;
    // Must be read before unlinking, which clears it; the journal needs the predecessor to put the
    // path back in its place.
    NcPath* prev = p->prev;
    nc_path_unlink(list, p);
    p->mark = 0;
    nc_withdraw_derived(app, list, p);
    // Once recorded, the path is kept alive for undo and must not be freed here. It is freed at
    // once when the journal does not take it.
    if (!undo_record(app, kUndoDeleted, kUndoNcPath, list, p, prev, nullptr))
        nc_path_free(app, layer, &p);
    *slot = nullptr;
    return 1;
}

int nc_path_delete_all(AppState* app, LayerRec* layer, ListHead* list)
{
    if (!list)
        return 0;
    while (list->first) {
        auto* p = static_cast<NcPath*>(list->first);
        // Each deletion removes the head, so the loop ends; a refused one has to return, or it
        // would try the same head forever.
        if (!nc_path_delete(app, layer, list, &p))
            return 0;
    }
    return 1;
}

int nc_path_list_free(AppState* app, LayerRec* layer, ListHead** list)
{
    if (!list || !*list)
        return 0;
    const int ok = nc_path_delete_all(app, layer, *list);
    lst_free_head(*list);
    *list = nullptr;
    return ok;
}

// Frees the paths for good, without journal records, so unlike nc_path_delete_all this cannot be
// undone. The list head itself stays, empty.
int nc_path_list_release(AppState* app, LayerRec* layer, ListHead* list)
{
    if (!list)
        return 0;
    while (list->first) {
        auto* p = static_cast<NcPath*>(list->first);
        nc_path_unlink(list, p);
        nc_path_free(app, layer, &p);
    }
    return 1;
}

// Searches the layers of the current list in order and returns the layer's number, or -1 when no
// path has the kind.
int nc_first_layer_with_kind(AppState* app, int kind)
{
    for (LayerRec* l = app && app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next) {
        ListHead* paths = lyr_nc_paths(l);
        for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next)
            if (p->kind == kind)
                return lyr_number(l);
    }
    return -1;
}

int nc_delete_panel_paths(AppState* app)
{
    for (LayerRec* l = app && app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next) {
        ListHead* paths = lyr_nc_paths(l);
        for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p;) {
            // Fetched first, because deletion clears the path's links and may free it.
            NcPath* next = p->next;
            if (p->panel)
                nc_path_delete(app, l, paths, &p);
            p = next;
        }
    }
    return 1;
}

// ---- the journal's replays (record kind 45) ----------------------------------------

int nc_path_restore(ListHead* list, NcPath* previous, NcPath* path)
{
    // Puts a withdrawn path back without making a new record, as this is itself a replay.
    if (!list || !path || ncp_in_list(list, path))
        return 0;
    path->next = path->prev = nullptr;
    // The predecessor may be null or no longer in the list; the path then goes to the front.
    ncp_link(list, previous && ncp_in_list(list, previous) ? previous : nullptr, path);
    path->changed = 1;
    return 1;
}

// Unlinks but does not free, so the same path can be restored later. Derived locations are dropped
// on the way.
int nc_path_withdraw(AppState* app, ListHead* list, NcPath* path)
{
    nc_withdraw_derived(app, list, path);
    return nc_path_unlink(list, path);
}

// Exchanges a path's contents with a changed-record copy (not linked): links
// and the selection mark stay with the path.
int nc_path_swap(NcPath* path, NcPath* copy)
{
    // kinds that share an extension record (plated and unplated drills,
    // milled and drilled slots and circles) swap too: a kind change is undone so
    auto ext_class = [](int kind) { return kind == 3 || kind == 6 || kind == 8 ? kind - 1 : kind; };
    // Kind 3 counts as 2, 6 as 5 and 8 as 7, so a plated drill path swaps with an unplated one,
    // but a drill path never with a slot.
    if (!path || !copy || ext_class(path->kind) != ext_class(copy->kind))
        return 0;
    // The whole records are exchanged first, then links and mark are put back. The address of the
    // path does not change, so its neighbours in the list still point to it.
    const NcPath kept = *path;
    *path = *copy;
    path->next = kept.next;
    path->prev = kept.prev;
    path->mark = kept.mark;
    *copy = kept;
    copy->next = copy->prev = nullptr;
    // Undoes the exchange of extensions for drill paths: each record keeps its own hits and just
    // the common fields change places. For other kinds the extension moves along with the
    // contents.
    if (ext_class(path->kind) == 2)
        std::swap(path->ext, copy->ext);
    return 1;
}

int nc_path_set_changed(NcPath* path)
{
    if (!path)
        return 0;
    path->changed = 1;
    return 1;
}

// ---- fields ------------------------------------------------------------------------

ListHead* nc_path_locs(NcPath* path)
{
    // For a mill path this is the expanded list, not the drawn one. The pointer leads into the
    // path's extension and is valid until that is freed or swapped. Marks have no locations and
    // give null.
    if (!path || !path->ext)
        return nullptr;
    switch (path->kind) {
    case 1: return &ncp_mill(path)->expanded;
    case 2:
    case 3: return &static_cast<NcDrillExt*>(path->ext)->hits;
    case 4: return &ncp_text(path)->hits;
    case 5:
    case 6: return &ncp_slot(path)->locs;
    case 7:
    case 8: return &ncp_circle(path)->locs;
    default: return nullptr;
    }
}

ListHead* nc_mill_drawn_locs(NcPath* path)
{
    NcMillLists* m = ncp_mill(path);
    return m ? &m->drawn : nullptr;
}
ListHead* nc_mill_expanded(NcPath* path)
{
    NcMillLists* m = ncp_mill(path);
    return m ? &m->expanded : nullptr;
}
ListHead* nc_mill_compensated(NcPath* path)
{
    NcMillLists* m = ncp_mill(path);
    return m ? &m->compensated : nullptr;
}

// The flag is the NC editor record's own, so that resetting the record
// (a new design) also ends the suppression; a caller without a state asks
// the current one's.
int nc_comp_suppressed(AppState* app)
{
    // With a null state the current one is asked, so suppression also applies to callers that have
    // no state at hand.
    if (!app)
        app = app_state_current();
    const NcEditorState* ed = nc_add_settings(app);
    return ed && ed->edit_suppresses_compensation ? 1 : 0;
}

// A mill path not expanded yet shows its drawn route.
ListHead* nc_mill_shown_locs(AppState* app, NcPath* path)
{
    NcMillLists* m = ncp_mill(path);
    if (!m)
        return nc_path_locs(path);
    // Suppression outranks everything and shows the drawn route. Next comes the compensated list,
    // if compensation is switched on and the list has content, then the expanded one. An empty
    // list is never preferred to the drawn route.
    if (nc_comp_suppressed(app))
        return &m->drawn;
    if (app && app_nc_compensation(app) && m->compensated.first)
        return &m->compensated;
    return m->expanded.first ? &m->expanded : &m->drawn;
}

// Answers for drilled text, optional stops and operator messages; for other kinds out stays
// untouched.
int nc_path_text_xy(NcPath* path, DbPoint* out)
{
    if (NcTextExt* t = ncp_text(path)) {
        *out = DbPoint{t->x, t->y};
        return 1;
    }
    if (NcMarkExt* m = ncp_mark(path)) {
        *out = DbPoint{m->x, m->y};
        return 1;
    }
    return 0;
}

// Like the other setters here it neither marks the path as changed nor writes a journal record;
// that is left to the caller.
int nc_path_set_xy(NcPath* path, std::int32_t x, std::int32_t y)
{
    if (NcTextExt* t = ncp_text(path)) {
        t->x = x;
        t->y = y;
        return 1;
    }
    if (NcMarkExt* m = ncp_mark(path)) {
        m->x = x;
        m->y = y;
        return 1;
    }
    return 0;
}

// The string still belongs to the path and must not be freed by the caller. An optional stop or a
// message without text gives null.
const char* nc_path_text(NcPath* path)
{
    if (NcTextExt* t = ncp_text(path))
        return t->text;
    NcMarkExt* m = ncp_mark(path);
    return m ? m->text : nullptr;
}

int nc_path_set_text(NcPath* path, const char* text)
{
    if (NcTextExt* t = ncp_text(path))
        return nc_str_assign(&t->text, text), 1;
    NcMarkExt* m = ncp_mark(path);
    // Optional stops share the mark record with messages but take no text.
    if (!m || path->kind != 10)
        return 0;
    nc_str_assign(&m->text, text);
    return 1;
}

int nc_path_vertical(NcPath* path)
{
    NcTextExt* t = ncp_text(path);
    return t ? t->vertical : 0;
}

int nc_path_set_vertical(NcPath* path, int vertical)
{
    NcTextExt* t = ncp_text(path);
    if (!t)
        return 0;
    t->vertical = vertical;
    return 1;
}

// Either output may be null. When the path is not a slot, neither is written, so callers that
// ignore the result should preset them.
int nc_path_slot(NcPath* path, DbPoint* start, DbPoint* end)
{
    NcSlotExt* s = ncp_slot(path);
    if (!s)
        return 0;
    if (start)
        *start = DbPoint{s->sx, s->sy};
    if (end)
        *end = DbPoint{s->ex, s->ey};
    return 1;
}

int nc_path_set_slot(NcPath* path, std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey)
{
    NcSlotExt* s = ncp_slot(path);
    if (!s)
        return 0;
    s->sx = sx;
    s->sy = sy;
    s->ex = ex;
    s->ey = ey;
    return 1;
}

int nc_path_circle(NcPath* path, DbPoint* centre, std::int32_t* radius)
{
    NcCircleExt* c = ncp_circle(path);
    if (!c)
        return 0;
    if (centre)
        *centre = DbPoint{c->cx, c->cy};
    if (radius)
        *radius = c->radius;
    return 1;
}

int nc_path_circle_flags(NcPath* path, int* outside, int* direction)
{
    NcCircleExt* c = ncp_circle(path);
    if (!c)
        return 0;
    if (outside)
        *outside = c->outside;
    if (direction)
        *direction = c->direction;
    return 1;
}

int nc_path_set_circle(NcPath* path, std::int32_t cx, std::int32_t cy, std::int32_t radius, int outside,
                       int direction)
{
    NcCircleExt* c = ncp_circle(path);
    if (!c)
        return 0;
    c->cx = cx;
    c->cy = cy;
    c->radius = radius;
    c->outside = outside;
    c->direction = direction;
    return 1;
}

int nc_path_set_pilot_tool(NcPath* path, int tool)
{
    if (!path)
        return 0;
    path->pilot_tool = tool;
    // The flag follows the tool number: setting tool 0 switches the pilot holes off.
    path->pilot_holes = tool != 0;
    return 1;
}

NcLoc* nc_drill_add_hit(AppState* app, NcPath* path, std::int32_t x, std::int32_t y)
{
    // The kind is tested here because nc_path_locs would also hand out the lists of routes, texts,
    // slots and circles.
    if (!path || (path->kind != 2 && path->kind != 3))
        return nullptr;
    return nc_loc_append_hit(app, nc_path_locs(path), x, y);
}

const char* nc_path_kind_name(LayerRec* layer, NcPath* path)
{
    // Indexed by kind. Entry 3 is empty because that name depends on the layer's subtype and is
    // chosen below.
    static const char* const names[] = {nullptr,         "Mill Path",      "Plated Drill Path", nullptr,
                                        "Drilled Text",  "Milled Slot",    "Drilled Slot",      "Milled Circle",
                                        "Drilled Circle", "Optional Stop", "Operator Message"};
    if (!path || path->kind < 1 || path->kind > 10)
        return nullptr;
    if (path->kind == 3)
        return lyr_nc_subtype(layer) == 0 ? "Tented Drill Path" : "Unplated Drill Path";
    return names[path->kind];
}

// Searches every path of the current layer list, so avoid calling it per path in a loop when the
// layer is known. Null means that no layer there holds the path.
LayerRec* nc_path_owner_layer(AppState* app, NcPath* path)
{
    for (LayerRec* l = app && app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next)
        if (ncp_in_list(lyr_nc_paths(l), path))
            return l;
    return nullptr;
}

// ---- walks ---------------------------------------------------------------------------

NcPath* nc_layer_first_path(LayerRec* layer)
{
    ListHead* paths = lyr_nc_paths(layer);
    return paths ? static_cast<NcPath*>(paths->first) : nullptr;
}

namespace {
// A null path starts at the head of the list, otherwise the search goes on behind it and the list
// is not used. Passing each result back in walks all matches; the walk must stop at null, since
// passing null again would start over.
template <class Pred>
NcPath* ncp_next_where(ListHead* list, NcPath* path, Pred pred)
{
    NcPath* p = path ? path->next : list ? static_cast<NcPath*>(list->first) : nullptr;
    while (p && !pred(p))
        p = p->next;
    return p;
}
}  // namespace

NcPath* nc_path_next(ListHead* list, NcPath* path)
{
    return ncp_next_where(list, path, [](NcPath*) { return true; });
}
// Unlike the version with a list, null gives null here and does not start at the first path.
NcPath* nc_path_next(NcPath* path)
{
    return path ? path->next : nullptr;
}
NcPath* nc_path_next_pcb(ListHead* list, NcPath* path)
{
    return ncp_next_where(list, path, [](NcPath* p) { return p->panel == 0; });
}
NcPath* nc_path_next_panel(ListHead* list, NcPath* path)
{
    return ncp_next_where(list, path, [](NcPath* p) { return p->panel != 0; });
}
NcPath* nc_path_next_of_kind(ListHead* list, NcPath* path, int kind)
{
    return ncp_next_where(list, path, [kind](NcPath* p) { return p->kind == kind; });
}
NcPath* nc_path_next_pcb_of_kind(ListHead* list, NcPath* path, int kind)
{
    return ncp_next_where(list, path, [kind](NcPath* p) { return p->kind == kind && p->panel == 0; });
}
NcPath* nc_layer_first_pcb_path(LayerRec* layer)
{
    return nc_path_next_pcb(lyr_nc_paths(layer), nullptr);
}
NcPath* nc_layer_first_panel_path(LayerRec* layer)
{
    return nc_path_next_panel(lyr_nc_paths(layer), nullptr);
}

// ---- tool sizes and extents ----------------------------------------------------------

std::int32_t nc_layer_tool_size(LayerRec* layer, int reference)
{
    NcToolTable* table = lyr_tool_table(layer);
    return nc_tool_size(table ? nc_tool_find(table, reference) : nullptr);
}

std::int32_t nc_path_tool_size(LayerRec* layer, NcPath* path)
{
    return path ? nc_layer_tool_size(layer, path->tool) : 0;
}

// Finds the owning layer first, because the tool number has a meaning only in that layer's tool
// table.
std::int32_t nc_path_tool_size(AppState* app, NcPath* path)
{
    return nc_path_tool_size(nc_path_owner_layer(app, path), path);
}

int nc_drill_format_excellon(AppState* app)
{
    // Entry 1 holds the drill format and entry 2 the mill format; code 5 stands for Excellon in
    // both.
    return app && app->settings && app->settings->formats.type[1] == 5 ? 1 : 0;
}

// With centre_only the box encloses the line of the tool's centre, otherwise it is widened to the
// tool's edge. A path without points leaves the empty box, whose minx exceeds its maxx; callers
// test for that.
Box* nc_path_extents(Box* out, AppState* app, LayerRec* layer, NcPath* path, int centre_only)
{
    if (!out)
        return out;
    *out = Box{kNcpEmpty, -kNcpEmpty, -kNcpEmpty, kNcpEmpty};
    if (!path)
        return out;
    const std::int32_t s = nc_path_tool_size(layer, path);
    Box b = *out;
    switch (path->kind) {
    case 1: {
        ListHead* list = nc_mill_shown_locs(app, path);
        for (auto* l = list ? static_cast<NcLoc*>(list->first) : nullptr; l; l = l->next) {
            DbPoint st{}, en{}, c{};
            // An arc can bulge beyond its end points, so its own extents are added and not just
            // the points.
            if (nc_arc_points(l, &st, &en, &c)) {
                Box a{};
                geo_arc_extents(&a, c.x, c.y, nc_arc_radius(l), st.x, st.y, en.x, en.y);
                ncp_add_box(&b, a);
            } else {
                ncp_add_point(&b, l->x, l->y);
            }
        }
        break;
    }
    case 2:
    case 3: {
        ListHead* list = nc_path_locs(path);
        for (auto* l = list ? static_cast<NcLoc*>(list->first) : nullptr; l; l = l->next) {
            DbPoint p{};
            nc_loc_pos(l, &p);
            ncp_add_point(&b, p.x, p.y);
        }
        break;
    }
    case 4: {
        NcTextExt* t = ncp_text(path);
        const std::int64_t n = t->text ? std::int64_t(std::strlen(t->text)) : 0;
        const std::int64_t h = std::int64_t(s * 7.199999999999999);
        // The same character advance as in nc_path_length, so the width of a text equals its
        // length there.
        const std::int64_t pitch = std::int64_t((nc_drill_format_excellon(app) ? 5 : 6) * double(s) * 1.2);
        // Vertical text runs upwards from its origin with the character height to the left;
        // horizontal text runs to the right with the height above.
        if (t->vertical)
            b = Box{ncp_c32(t->x - h), ncp_c32(t->y + n * pitch), t->x, t->y};
        else
            b = Box{t->x, ncp_c32(t->y + h), ncp_c32(t->x + n * pitch), t->y};
        break;
    }
    case 5:
    case 6: {
        NcSlotExt* sl = ncp_slot(path);
        ncp_add_point(&b, sl->sx, sl->sy);
        ncp_add_point(&b, sl->ex, sl->ey);
        break;
    }
    case 7:
    case 8: {
        NcCircleExt* c = ncp_circle(path);
        b = ncp_box_about(c->cx, c->cy, c->radius, c->radius);
        // The tool runs beside the circle. With radius 1000 and tool size 200, cutting outside
        // puts the centre at 1100 and the outer edge at 1200; cutting inside puts the centre at
        // 900 and the edge at 1000. Returning here avoids the general widening below, which would
        // add the tool a second time.
        if (c->outside)
            ncp_grow(&b, centre_only ? s / 2 : s);
        else if (centre_only)
            ncp_grow(&b, -(s / 2));
        *out = b;
        return out;
    }
    case 9:
    case 10: {
        NcMarkExt* m = ncp_mark(path);
        std::int32_t w = 0, h = 0;
        // Marks are sized by their text at the current zoom, so their extents change with the
        // view. A stop is a square as wide as its word, and no tool size is added to either mark.
        ncp_screen_text(app, path->kind == 9 ? "STOP" : m->text ? m->text : "", &w, &h);
        if (path->kind == 9)
            b = ncp_box_about(m->x, m->y, w / 2, w / 2);
        else
            b = ncp_box_about(m->x, m->y, w / 2, h / 2);
        *out = b;
        return out;
    }
    default: return out;
    }
    // Leaves before widening, so that an empty route returns exactly the empty bounds.
    if (b.minx > b.maxx)
        return out;
    if (!centre_only)
        ncp_grow(&b, s / 2);
    *out = b;
    return out;
}

Box* nc_layer_extents(Box* out, AppState* app, LayerRec* layer, int centre_only, int which)
{
    if (!out)
        return out;
    *out = Box{kNcpEmpty, -kNcpEmpty, -kNcpEmpty, kNcpEmpty};
    ListHead* paths = lyr_nc_paths(layer);
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next) {
        // With which set to 1 the board's own paths count, with 2 the panel's, and with other
        // values both.
        if ((which == 1 && p->panel) || (which == 2 && !p->panel))
            continue;
        Box b{};
        nc_path_extents(&b, app, layer, p, centre_only);
        // Paths without points return an empty box, which is ignored here; if nothing counts, the
        // result is empty as well.
        ncp_add_box(out, b);
    }
    return out;
}

int nc_path_extents(NcPath* path, Box* out)
{
    if (!path || !out)
        return 0;
    // Without a state, a route's compensated list is not considered. The result is 0 if the box
    // came out empty, although out has been written.
    nc_path_extents(out, nullptr, nullptr, path, 1);
    return out->minx <= out->maxx ? 1 : 0;
}

// Despite its name it may return an existing path of the same kind and tool. Any nonzero sr is
// passed on as panel value 1, and kinds other than 2 and 3 give null.
NcPath* nc_drill_path_new(AppState* app, ListHead* paths, int kind, int tool, int sr)
{
    return kind == 2 || kind == 3 ? nc_path_find_or_add(app, paths, kind, tool, sr != 0) : nullptr;
}
