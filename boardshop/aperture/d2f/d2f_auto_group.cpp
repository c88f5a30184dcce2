// Automatic draw-to-flash, candidate groups: the window scan of a layer, how
// a group grows from a seed among its neighbours, the checks that reject
// traces, larger drawings and lone trace pieces, and the conversion of a
// recognised group through the pattern matcher. Works on the run's
// D2fAutoJob and its member records.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/d2f/d2f.h"
#include "checks/checks.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr int kHalo = 8;              // pixels of the halo around a group
constexpr double kHaloShare = 0.12;   // more of the halo set: part of a larger drawing
constexpr double kTravelShare = 1.2;  // a straight trace travels no more than this times its extent

// The box of every examined object, kept from when it was examined: a
// converted object is gone, and its reference must not be read again.
std::unordered_map<const ItemRef*, Box> g_examined_box;

// Here `seen` must be the reference stored in the examined list, since the box map is keyed by its
// address. The box is erased before the release, so no key is left pointing at freed memory.
void examined_drop(D2fAutoJob* job, ItemRef* seen)
{
    ref_list_remove(job->examined, seen);
    g_examined_box.erase(seen);
    ref_release(seen);
}

std::int32_t grp_w(const Box& b)
{
    // Box edges are inclusive: minx 0 and maxx 99 give a width of 100, and a single point has a
    // width of 1.
    return b.maxx - b.minx + 1;
}

std::int32_t grp_h(const Box& b)
{
    return b.maxy - b.miny + 1;
}

void grp_box_add(Box* into, const Box& b, bool first)
{
    // The first box replaces whatever `into` held. Merging with a stale or zeroed box would
    // stretch the result to old coordinates or to the origin.
    if (first) {
        *into = b;
        return;
    }
    into->minx = std::min(into->minx, b.minx);
    into->miny = std::min(into->miny, b.miny);
    into->maxx = std::max(into->maxx, b.maxx);
    into->maxy = std::max(into->maxy, b.maxy);
}

int group_count(const D2fAutoJob* job)
{
    int n = 0;
    for (D2fAutoMember* m = job->group; m; m = m->next)
        ++n;
    return n;
}

// the box of the group's members and of its largest member
void group_boxes_of(D2fAutoJob* job)
{
    // Starting below zero lets the first member set largest_box, and on equal areas the earlier
    // member stays. An empty group leaves both boxes of the job as they were.
    double largest = -1;
    bool first = true;
    for (D2fAutoMember* m = job->group; m; m = m->next) {
        grp_box_add(&job->group_box, m->box, first);
        first = false;
        const double area = double(grp_w(m->box)) * double(grp_h(m->box));
        if (area > largest) {
            largest = area;
            job->largest_box = m->box;
        }
    }
}

// appends a member; the reference moves into the group's list
int group_add_ref(AppState* state, D2fAutoJob* job, ItemRef* ref)
{
    Box b{};
    // A reference without extents still joins, with a zero box that also enters the group box.
    if (!ref_extents(state, ref, &b))
        b = Box{0, 0, 0, 0};
    auto* m = static_cast<D2fAutoMember*>(mem_alloc(sizeof(D2fAutoMember)));
    // The examined list gets a copy of its own because `ref` is linked into job->refs. The two
    // have separate lifetimes: the group is freed after each attempt, while the examined entry
    // stays to keep the object from being picked again.
    ItemRef* seen = ref_copy(ref);
    if (!m || !seen) {
        if (m)
            mem_free(m, sizeof(D2fAutoMember));
        if (seen)
            ref_release(seen);
        // On 0 nothing was linked, so the caller still owns `ref` and has to release it.
        return 0;
    }
    ref_list_append(job->examined, seen);
    g_examined_box[seen] = b;
    // From here job->refs owns `ref`, and the member record merely points to it. The reference
    // must already be off any other list, because ref_list_append links the object itself.
    ref_list_append(&job->refs, ref);
    *m = D2fAutoMember{nullptr, ref, b};
    // Appending at the tail keeps the members in joining order, so job->group stays the seed.
    D2fAutoMember** tail = &job->group;
    while (*tail)
        tail = &(*tail)->next;
    *tail = m;
    return 1;
}

// below the distance; at distance 0 (tolerance 0) touching objects count
bool near_enough(std::int32_t d, std::int32_t near)
{
    // With a distance of 100, objects 99 apart join and objects 100 apart do not. With 0 the first
    // test cannot hold, as d2f_auto_distance gives no negative values, so touching objects need
    // the second one.
    return d < near || (near == 0 && d == 0);
}

bool is_line(ItemRef* r)
{
    // A pad reference has no item and therefore counts as no line.
    Item* it = ref_item(r);
    return it && itm_kind(it) == kItemLine;
}

// the objects of the layer in the box, unhighlighted (picking marks them)
int pick_box(AppState* state, D2fAutoJob* job, const Box& box, ListHead* out)
{
    return d2f_auto_pick(state, job, box, out);
}

// drops the examined objects (and, with a limit, those larger than the
// maximum draw size plus the tolerance) from the list
void drop_examined(AppState* state, D2fAutoJob* job, ListHead* list, ItemRef* also, bool size_limit)
{
    ItemRef* r = static_cast<ItemRef*>(list->first);
    while (r) {
        // The successor is read first because `r` may be released below.
        ItemRef* next = r->next;
        bool drop = d2f_auto_examined(job, r) || (also && ref_equal(r, also));
        if (!drop && size_limit) {
            Box b{};
            // An object whose extents cannot be found is dropped too. With a maximum width of 1000
            // and a tolerance of 10, a width of 1010 stays and 1011 goes. The sum is made in 64
            // bits so that large limits cannot overflow.
            drop = !ref_extents(state, r, &b) || grp_w(b) > std::int64_t(job->max_width) + job->tolerance ||
                   grp_h(b) > std::int64_t(job->max_height) + job->tolerance;
        }
        if (drop) {
            ref_list_remove(list, r);
            ref_release(r);
        }
        r = next;
    }
}

// ---- group checks ----

// all members lines along one straight path: a piece of trace
bool straight_trace(AppState* state, D2fAutoJob* job)
{
    // Relies on job->group_box being current, which d2f_auto_group_check sees to. One member that
    // is not a line is enough to answer false.
    std::int32_t thin = 0, wide = 0;
    std::vector<DbPoint> path;
    for (D2fAutoMember* m = job->group; m; m = m->next) {
        if (!is_line(m->ref))
            return false;
        const std::int32_t pen = d2f_auto_pen(state, m->ref);
        // The first member sets both pens, so the starting zeros do not win the minimum.
        thin = m == job->group ? pen : std::min(thin, pen);
        wide = m == job->group ? pen : std::max(wide, pen);
        // The vertices of all members go into one path in joining order, so the step from the end
        // of one line to the start of the next counts as travel below.
        for (VertexNode* v = vtx_first(itm_vertices(ref_item(m->ref))); v; v = vtx_next(v))
            path.push_back(DbPoint{v->x, v->y});
    }
    // Pens of 100 and 200 may still be one trace; 100 and 201 are taken as a drawing.
    if (path.empty() || std::int64_t(wide) > 2 * std::int64_t(thin))
        return false;
    std::int32_t minx = path[0].x, maxx = minx, miny = path[0].y, maxy = miny;
    for (const DbPoint& p : path) {
        minx = std::min(minx, p.x);
        maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
    }
    // The centre lines may spread by twice the tolerance across the path. If they spread further
    // in both directions, the path is not straight along either axis.
    const std::int64_t near = 2 * std::int64_t(job->tolerance);
    if (std::int64_t(maxx) - minx > near && std::int64_t(maxy) - miny > near)
        return false;
    double tx = 0, ty = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        tx += std::fabs(double(path[i].x) - path[i - 1].x);
        ty += std::fabs(double(path[i].y) - path[i - 1].y);
    }
    // Travel is compared with the group's size along the main direction. In a box 1100 long the
    // limit is 1320: one pass of 1000 is a trace, while going there and back travels 2000 and is
    // kept as a possible pad.
    const double extent = tx >= ty ? double(grp_w(job->group_box)) : double(grp_h(job->group_box));
    return std::max(tx, ty) <= kTravelShare * extent;
}

// The group's raster against the surroundings' raster: more than 12 percent
// of an 8-pixel halo around the group set means a larger drawing. 1 part of
// a larger drawing, 0 not, -1 out of memory.
int larger_drawing(AppState* state, D2fAutoJob* job)
{
    // The value -2 means no member seen yet, which keeps it apart from a negative aperture number
    // read from an item. A group of mixed apertures, or one with a pad in it, leaves with 0 before
    // any raster is made.
    int dcode = -2;
    for (D2fAutoMember* m = job->group; m; m = m->next) {
        Item* it = ref_item(m->ref);
        if (!it)
            return 0;
        if (dcode != -2 && it->aperture != dcode)
            return 0;
        dcode = it->aperture;
    }
    Aperture* a = apt_table_get(state->apertures, dcode);
    if (dcode < 0 || !a || apt_type(a) == 29)
        return 0;
    // The surroundings reach out by twice the smaller side of the shared aperture.
    const std::int32_t grow = 2 * std::min(apt_size_x(a), apt_size_y(a));
    const std::int32_t pixel = d2f_auto_pixel(job->tolerance);
    const Box& g = job->group_box;
    // Box is initialised in the order minx, maxy, maxx, miny.
    Box around{g.minx - grow, g.maxy + grow, g.maxx + grow, g.miny - grow};
    // Nine pixels are added on each side: eight for the halo and one to spare, so that the halo of
    // a group in the middle stays inside the raster.
    const std::int64_t side_w = std::int64_t(grp_w(around)) + 2 * (kHalo + 1) * std::int64_t(pixel);
    const std::int64_t side_h = std::int64_t(grp_h(around)) + 2 * (kHalo + 1) * std::int64_t(pixel);
    // Above 20000 pixels a side the test is skipped and the group counts as standing alone, which
    // bounds the memory for the two rasters.
    if (side_w / pixel > 20000 || side_h / pixel > 20000)
        return 0;
    RasterBitmap* group = rst_work_new(pixel, std::int32_t(side_w), std::int32_t(side_h));
    // The clone has the same size and pixel, and both are centred on the same point below, so one
    // pixel position means the same place in each.
    RasterBitmap* all = group ? rst_work_clone(group) : nullptr;
    if (!all) {
        rst_work_free(&group);
        return -1;
    }
    // The sum is made in 64 bits, since two large coordinates could overflow before the halving.
    const std::int32_t cx = std::int32_t((std::int64_t(g.minx) + g.maxx) / 2);
    const std::int32_t cy = std::int32_t((std::int64_t(g.miny) + g.maxy) / 2);
    rst_work_centre(group, cx, cy);
    rst_work_centre(all, cx, cy);
    int ok = 1;
    for (D2fAutoMember* m = job->group; m && ok; m = m->next)
        ok = rst_work_draw_ref(state, group, m->ref);
    ListHead near{};
    // A failed pick shares the flag with failed drawing, so both end as -1 after the list and the
    // rasters have been freed.
    if (pick_box(state, job, around, &near) < 0)
        ok = 0;
    for (ItemRef* r = static_cast<ItemRef*>(near.first); r && ok; r = r->next)
        ok = rst_work_draw_ref(state, all, r);
    ref_release_list(&near);
    int result = 0;
    if (ok) {
        const int cols = rst_work_columns(group), rows = rst_work_rows(group);
        long halo = 0, dark = 0;
        auto visit = [&](int x, int y) {
            // Pixels of the group itself and positions off the raster are left out of both counts,
            // so the share is measured on surrounding pixels alone.
            if (x < 0 || y < 0 || x >= cols || y >= rows || rst_pixel_test(group, x, y))
                return;
            ++halo;
            dark += rst_pixel_test(all, x, y);
        };
        int top = -1, bottom = -1, top_s = 0, top_e = 0, bottom_s = 0, bottom_e = 0;
        for (int y = 0; y < rows; ++y) {
            // The row is reduced to its first and last group pixel. Gaps inside that span, such as
            // the hole of a ring, do not count as halo.
            int s = -1, e = -1;
            for (int x = 0; x < cols; ++x)
                if (rst_pixel_test(group, x, y)) {
                    if (s < 0)
                        s = x;
                    e = x;
                }
            if (s < 0)
                continue;
            for (int k = 1; k <= kHalo; ++k) {
                visit(s - k, y);
                visit(e + k, y);
            }
            // Rows are visited upwards in index, so `bottom` is fixed at the first row with group
            // pixels and `top` moves on to the last.
            if (bottom < 0) {
                bottom = y;
                bottom_s = s;
                bottom_e = e;
            }
            top = y;
            top_s = s;
            top_e = e;
        }
        // rows above and below whose spans narrow away from the group
        for (int k = 1; k <= kHalo && top >= 0; ++k) {
            // The span shrinks by one pixel at each end per row. For a top row from 10 to 20, the
            // first halo row covers 2 to 28 and the eighth covers 9 to 21.
            const int narrow = k - 1;
            for (int x = top_s - kHalo + narrow; x <= top_e + kHalo - narrow; ++x)
                visit(x, top + k);
            for (int x = bottom_s - kHalo + narrow; x <= bottom_e + kHalo - narrow; ++x)
                visit(x, bottom - k);
        }
        // Of 1000 halo pixels, 119 dark ones leave the group standing alone and 121 make it part
        // of a larger drawing. An empty halo gives 0 without a division.
        result = halo > 0 && double(dark) > kHaloShare * double(halo) ? 1 : 0;
    } else {
        result = -1;
    }
    rst_work_free(&group);
    rst_work_free(&all);
    return result;
}

// a line of at least four vertices that doubles back within its pen
bool painted_fill(AppState* state, ItemRef* r)
{
    if (!is_line(r))
        return false;
    std::vector<DbPoint> v;
    for (VertexNode* n = vtx_first(itm_vertices(ref_item(r))); n; n = vtx_next(n))
        v.push_back(DbPoint{n->x, n->y});
    if (v.size() < 4)
        return false;
    // One unit is added to the pen, so a step of exactly the pen width still passes after
    // rounding.
    const double pen = double(d2f_auto_pen(state, r)) + 1;
    auto dist = [](DbPoint a, DbPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); };
    // Looks at four vertices at a time: a short step in the middle, then a stroke that ends nearer
    // the start than it began. With a pen of 100, the points (0,0), (1000,0), (1000,80), (0,80)
    // match: the step is 80, and the distance to the start falls from about 1003 to 80.
    for (std::size_t i = 0; i + 3 < v.size(); ++i)
        if (dist(v[i + 1], v[i + 2]) <= pen && dist(v[i + 3], v[i]) < dist(v[i + 2], v[i]))
            return true;
    return false;
}

// the width of a single object as a pad: a line by its pen, other shapes by
// the smaller side of their box; -1 for a text
std::int32_t single_width(AppState* state, const D2fAutoMember* m)
{
    Item* it = ref_item(m->ref);
    // A reference without an item, such as a pad, is measured by its stored box.
    if (!it)
        return std::min(grp_w(m->box), grp_h(m->box));
    if (itm_kind(it) == kItemText)
        return -1;
    if (itm_kind(it) == kItemLine)
        return d2f_auto_pen(state, m->ref);
    return std::min(grp_w(m->box), grp_h(m->box));
}

// a neighbour at least as wide touches the object: it is part of a trace
// (1), not (0), out of memory (-1)
int touches_wider(AppState* state, D2fAutoJob* job, const D2fAutoMember* m)
{
    // The search box is wider than the tolerance; the exact distance test below decides which
    // neighbours count.
    const std::int32_t grow = 2 * job->tolerance;
    Box around{m->box.minx - grow, m->box.maxy + grow, m->box.maxx + grow, m->box.miny - grow};
    ListHead near{};
    // Builds a filter of its own instead of calling d2f_auto_pick, so the job's filter and its
    // flash setting do not hide a neighbouring trace here.
    SelectionFilter* filter = d2f_filter_new(state, job->layer, 1, "");
    if (!filter)
        return -1;
    pick_add_area(state, around.minx, around.maxy, around.maxx, around.miny, 1, filter, &near);
    edit_filter_free(state, filter);
    ref_list_unhighlight(&near);
    // For anything but a line, an arc or a pad this is 0, and then any touching neighbour is at
    // least as wide.
    const std::int32_t own = d2f_auto_pen(state, m->ref);
    bool wider = false;
    for (ItemRef* r = static_cast<ItemRef*>(near.first); r && !wider; r = r->next) {
        // The pick can return the object itself under another reference, hence ref_equal and not a
        // pointer comparison. Without the skip it would touch itself at equal width.
        if (ref_equal(r, m->ref))
            continue;
        if (!near_enough(d2f_auto_distance(state, r, m->ref), job->tolerance))
            continue;
        wider = d2f_auto_pen(state, r) >= own;
    }
    ref_release_list(&near);
    return wider ? 1 : 0;
}

}  // namespace

void d2f_auto_group_boxes(D2fAutoJob* job)
{
    group_boxes_of(job);
}

int d2f_auto_group_add(AppState* state, D2fAutoJob* job, ItemRef* ref)
{
    return group_add_ref(state, job, ref);
}

std::int32_t d2f_auto_pixel(std::int32_t tolerance)
{
    // A quarter of the tolerance, at least 1: a tolerance of 1000 gives 250, and 3 gives 1 where
    // the plain division would give 0.
    return tolerance == 0 ? 12700 : std::max<std::int32_t>(1, tolerance / 4);
}

std::int32_t d2f_auto_pen(AppState* state, ItemRef* ref)
{
    if (Item* it = ref_item(ref)) {
        // Other kinds of item have no pen and give 0, which callers must tell from a real width.
        if (itm_kind(it) != kItemLine && itm_kind(it) != kItemArc)
            return 0;
        // A width of 0 or more on the item wins; a negative one means the pen comes from the
        // smaller side of its aperture.
        if (it->width >= 0)
            return it->width;
        Aperture* a = apt_table_get(state->apertures, it->aperture);
        return a ? std::min(apt_size_x(a), apt_size_y(a)) : 0;
    }
    if (PadNode* pad = ref_pad(ref)) {
        Aperture* a = apt_table_get(state->apertures, pad->dcode);
        return a ? std::min(apt_size_x(a), apt_size_y(a)) : 0;
    }
    return 0;
}

std::int32_t d2f_auto_distance(AppState* state, ItemRef* a, ItemRef* b)
{
    ShapeRec sa{}, sb{};
    chk_shape_clear(&sa);
    chk_shape_clear(&sb);
    // When either object has no shape to measure, kChkNothing is returned in place of a distance.
    if (!chk_item_to_shapes(state, a, &sa) || !chk_item_to_shapes(state, b, &sb))
        return kChkNothing;
    DbPoint pa{}, pb{};
    const std::int32_t d = chk_shape_distance(state, &sa, &sb, &pa, &pb);
    // Negative results become 0, which near_enough needs for its touching test at tolerance 0.
    return d < 0 ? 0 : d;
}

int d2f_auto_pick(AppState* state, D2fAutoJob* job, const Box& box, ListHead* out)
{
    // The job's exclude_flashes is inverted for this argument. Callers take any negative result of
    // this function as out of memory.
    SelectionFilter* filter = d2f_filter_new(state, job->layer, !job->exclude_flashes, job->filter);
    if (!filter)
        return -1;
    const int n = pick_add_area(state, box.minx, box.maxy, box.maxx, box.miny, 1, filter, out);
    edit_filter_free(state, filter);
    // picking marks what it takes; the matcher reads marks as its matches
    ref_list_unhighlight(out);
    return n;
}

int d2f_auto_examined(D2fAutoJob* job, ItemRef* ref)
{
    return job->examined && ref_list_find(job->examined, ref) ? 1 : 0;
}

void d2f_auto_examined_forget(D2fAutoJob* job, ItemRef* ref)
{
    // The stored copy is looked up first, because `ref` is normally a different reference to the
    // same object and its address is not a key of the box map.
    if (ItemRef* seen = job->examined ? ref_list_find(job->examined, ref) : nullptr)
        examined_drop(job, seen);
}

void d2f_auto_examined_remember(AppState* state, D2fAutoJob* job, ItemRef* ref)
{
    Box b{};
    if (!ref_extents(state, ref, &b))
        b = Box{0, 0, 0, 0};
    // Unlike d2f_auto_group_add, this makes no copy: the examined list takes `ref` itself. The
    // caller must not release it or keep it on another list.
    ref_list_append(job->examined, ref);
    g_examined_box[ref] = b;
}

void d2f_auto_examined_clear(D2fAutoJob* job)
{
    if (job->examined)
        ref_release_list(job->examined);
    // The map is emptied together with the list, since its keys are the addresses just released.
    g_examined_box.clear();
}

void d2f_auto_group_free(D2fAutoJob* job)
{
    // Only the member records are freed in this loop. Their references belong to job->refs and are
    // released once, below. Calling this on an empty group frees no members.
    while (D2fAutoMember* m = job->group) {
        job->group = m->next;
        mem_free(m, sizeof(D2fAutoMember));
    }
    ref_list_unhighlight(&job->refs);
    ref_release_list(&job->refs);
    job->refs = ListHead{};
}

int d2f_auto_group_grow(AppState* state, D2fAutoJob* job, ItemRef* seed, ListHead* candidates, std::int32_t near,
                        int limit)
{
    // Frees the previous group first. The seed is consumed whether this succeeds or fails, joined
    // candidates move into the group, and those left over stay with the caller.
    d2f_auto_group_free(job);
    if (!d2f_auto_group_add(state, job, seed)) {
        ref_release(seed);
        return 0;
    }
    const std::int64_t most_w = std::int64_t(job->max_width) + job->tolerance;
    const std::int64_t most_h = std::int64_t(job->max_height) + job->tolerance;
    Box box = job->group->box;
    // Passes repeat until one adds nothing, because a join can bring an earlier candidate within
    // reach. If the seed touches B, B touches C and the list runs C, B, the first pass takes B and
    // the second takes C.
    for (bool joined = true; joined;) {
        joined = false;
        ItemRef* r = static_cast<ItemRef*>(candidates->first);
        while (r) {
            ItemRef* next = r->next;
            Box b{};
            if (!ref_extents(state, r, &b)) {
                ref_list_remove(candidates, r);
                ref_release(r);
                r = next;
                continue;
            }
            Box grown = box;
            grp_box_add(&grown, b, false);
            // An object that would make the group too large is dropped for good. The group's box
            // can only grow, so it would not fit in a later pass either.
            if (limit && (grp_w(grown) > most_w || grp_h(grown) > most_h)) {
                ref_list_remove(candidates, r);
                ref_release(r);
                r = next;
                continue;
            }
            bool close = false;
            // The distance is measured to each member until one is close enough; nearness to the
            // group's box would not do.
            for (D2fAutoMember* m = job->group; m && !close; m = m->next) {
                close = near_enough(d2f_auto_distance(state, m->ref, r), near);
            }
            if (close) {
                // Unlinked before joining because the group links the same reference into its own
                // list. If the add fails, it is on no list and is released here; the partial group
                // is left for d2f_auto_group_free.
                ref_list_remove(candidates, r);
                if (!d2f_auto_group_add(state, job, r)) {
                    ref_release(r);
                    return 0;
                }
                box = grown;
                joined = true;
            }
            r = next;
        }
    }
    d2f_auto_group_boxes(job);
    return 1;
}

int d2f_auto_group_check(AppState* state, D2fAutoJob* job)
{
    if (!job->group)
        return kAutoNotPad;
    // The boxes are rebuilt first, since the limits below and the checks of larger groups read
    // job->group_box.
    d2f_auto_group_boxes(job);
    const Box& g = job->group_box;
    if (grp_w(g) < job->min_width || grp_h(g) < job->min_width)
        return kAutoNotPad;
    // A group reaching even partly outside the layer area is refused.
    const Box& area = job->layer_area;
    if (g.minx < area.minx || g.maxx > area.maxx || g.miny < area.miny || g.maxy > area.maxy)
        return kAutoNotPad;
    if (group_count(job) > 1) {
        if (straight_trace(state, job))
            return kAutoNotPad;
        // The raster test comes after the straight trace test, which is far cheaper and already
        // settles plain trace pieces.
        const int larger = larger_drawing(state, job);
        if (larger < 0) {
            d2f_auto_no_memory(state);
            return kAutoAbort;
        }
        return larger ? kAutoNotPad : kAutoGoOn;
    }
    D2fAutoMember* m = job->group;
    // This comes before the ignore_single test on purpose of order: one line that paints a whole
    // shape goes on even when single objects are to be ignored.
    if (painted_fill(state, m->ref))
        return kAutoGoOn;
    if (ref_pad(m->ref) || job->ignore_single)
        return kAutoNotPad;
    const std::int32_t width = single_width(state, m);
    // A negative width marks a text. A single line is judged here by its pen, although its box has
    // already passed the minimum.
    if (width < 0 || width < job->min_width)
        return kAutoNotPad;
    const int wider = touches_wider(state, job, m);
    if (wider < 0) {
        d2f_auto_no_memory(state);
        return kAutoAbort;
    }
    return wider ? kAutoNotPad : kAutoGoOn;
}

int d2f_auto_convert(AppState* state, D2fAutoJob* job)
{
    DrawModeHandle* h = nullptr;
    draw_mode_open(state, 4, &h);
    for (ItemRef* r = static_cast<ItemRef*>(job->refs.first); r; r = r->next)
        draw_mode_ref(state, r, h);
    draw_mode_close(state, h);
    const int done = d2f_convert_group(state, &job->refs, &job->params, &job->layer_area, job->tolerance,
                                       job->exclude_flashes);
    // a converted member is gone: it is forgotten, its reference let go
    while (ItemRef* r = ref_list_pop(&job->refs)) {
        // A surviving member stays on the examined list, so it is not picked as a seed again. A
        // deleted one is removed there, because its stored reference must not be read later.
        if (d2f_was_deleted(r))
            d2f_auto_examined_forget(job, r);
        else
            ref_set_highlight(r, 0);
        ref_release(r);
    }
    // The records point to references released above, so they are freed without touching them.
    // Group and list are now both empty, and a later d2f_auto_group_free has nothing to release
    // twice.
    while (D2fAutoMember* m = job->group) {
        job->group = m->next;
        mem_free(m, sizeof(D2fAutoMember));
    }
    return done ? kAutoGoOn : kAutoAbort;
}

int d2f_auto_group_convert(AppState* state, D2fAutoJob* job)
{
    int r = d2f_auto_group_check(state, job);
    if (r != kAutoGoOn)
        return r;
    r = d2f_auto_shape(state, job);
    if (r != kAutoGoOn)
        return r;
    // The same check runs again on the group as d2f_auto_shape leaves it, with its boxes computed
    // afresh, before anything is converted.
    r = d2f_auto_group_check(state, job);
    if (r != kAutoGoOn)
        return r;
    return d2f_auto_convert(state, job);
}

int d2f_auto_scan_layer(AppState* state, D2fAutoJob* job)
{
    const Box area = job->layer_area;
    if (area.minx > area.maxx || area.miny > area.maxy)
        return kAutoAreaDone;
    char label[64] = "";
    lyr_label(job->layer, label);
    char text[160];
    std::snprintf(text, sizeof text, "Auto D2F: Checking layer %s ...", label);
    if (!(state->command && state->command->macro_running))
        ui_status_message(state, text);
    // Windows are three times the largest pad in each direction. The minimum of 1 keeps a maximum
    // size of 0 from causing a division by zero.
    const std::int64_t step_w = std::max<std::int64_t>(1, 3 * std::int64_t(job->max_width));
    const std::int64_t step_h = std::max<std::int64_t>(1, 3 * std::int64_t(job->max_height));
    // Rounds up so the last partial window is counted: a width of 1000 with steps of 300 gives
    // 1299 / 300 = 4 columns.
    const std::int64_t cols = (std::int64_t(grp_w(area)) + step_w - 1) / step_w;
    const std::int64_t rows = (std::int64_t(grp_h(area)) + step_h - 1) / step_h;
    const std::int64_t windows = std::max<std::int64_t>(1, cols * rows);
    std::int64_t visited = 0;
    for (std::int64_t row = 0; row < rows; ++row)
        for (std::int64_t col = 0; col < cols; ++col) {
            Box win{};
            win.minx = std::int32_t(area.minx + col * step_w);
            win.miny = std::int32_t(area.miny + row * step_h);
            // Edges are inclusive, hence the -1: steps of 300 from 0 give 0 to 299, then 300 to
            // 599. The last window is cut at the edge of the area.
            win.maxx = std::int32_t(std::min<std::int64_t>(area.maxx, win.minx + step_w - 1));
            win.maxy = std::int32_t(std::min<std::int64_t>(area.maxy, win.miny + step_h - 1));
            job->search_window = win;
            ui_progress_nocancel(text, int(100 * visited++ / windows));
            // examined objects wholly left of and below the window are behind it
            for (ItemRef* r = static_cast<ItemRef*>(job->examined->first); r;) {
                ItemRef* next = r->next;
                auto known = g_examined_box.find(r);
                // Later windows lie in the same row or higher, so an object ending below this one
                // cannot reach them. The stored box is compared because the object itself may have
                // been converted.
                if (known != g_examined_box.end() && known->second.maxx < win.minx && known->second.maxy < win.miny)
                    examined_drop(job, r);
                r = next;
            }
            // Each round takes one seed. Joining a group puts it on the examined list, so the next
            // pick drops it, and the loop ends when nothing new is left in the window.
            for (;;) {
                if (d2f_abort_check(state))
                    return kAutoAbort;
                ListHead picks{};
                if (pick_box(state, job, win, &picks) < 0) {
                    d2f_auto_no_memory(state);
                    return kAutoAbort;
                }
                drop_examined(state, job, &picks, nullptr, true);
                ItemRef* seed = ref_list_pop(&picks);
                ref_release_list(&picks);
                if (!seed)
                    break;
                Box sb{};
                ref_extents(state, seed, &sb);
                // Any group within the maximum size that holds the seed fits in this box. A seed
                // from 100 to 200 with a maximum width of 500 gives -300 to 600.
                Box around{std::int32_t(std::int64_t(sb.maxx) - job->max_width),
                           std::int32_t(std::int64_t(sb.miny) + job->max_height),
                           std::int32_t(std::int64_t(sb.minx) + job->max_width),
                           std::int32_t(std::int64_t(sb.maxy) - job->max_height)};
                geo_box_normalize(&around);
                ListHead candidates{};
                if (pick_box(state, job, around, &candidates) < 0) {
                    ref_release(seed);
                    d2f_auto_no_memory(state);
                    return kAutoAbort;
                }
                // No size limit is needed here, as growing tests the joint box. The seed is
                // removed so that it cannot join its own group.
                drop_examined(state, job, &candidates, seed, false);
                const int grown = d2f_auto_group_grow(state, job, seed, &candidates, job->tolerance, 1);
                ref_release_list(&candidates);
                // The seed has been released by the failed grow, so it must not be released again.
                if (!grown) {
                    d2f_auto_no_memory(state);
                    return kAutoAbort;
                }
                const int r = d2f_auto_group_convert(state, job);
                // Clears what a refused group leaves behind; after a conversion the lists are
                // already empty.
                d2f_auto_group_free(job);
                if (r == kAutoAbort)
                    return kAutoAbort;
            }
        }
    return kAutoAreaDone;
}
