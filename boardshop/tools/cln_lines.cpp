// Line segment cleanup of the covered-data removal: polylines exploded into
// two-point lines (so that covered pieces can be found one by one), then
// overlaps between straight, parallel pieces of one D-code and width removed
// and the touching pieces chained into one line again; pieces reaching out
// of the search box are handed to the silent join, which mends lines cut at
// a window's edge. Every change is journalled in the caller's undo step.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

namespace {

constexpr int kCllGrid = 0;
constexpr int kCllDrawHighlight = 4;
constexpr int kCllDrawNormal = 0;

struct CllEnds {
    DbPoint a, b;  // first and last vertex
};

bool cll_same(DbPoint p, DbPoint q) { return p.x == q.x && p.y == q.y; }

Item* cll_line(ItemRef* r)
{
    Item* item = r && r->kind == 1 ? ref_item(r) : nullptr;
    return item && itm_kind(item) == kItemLine ? item : nullptr;
}

CllEnds cll_ends(Item* line)
{
    ListHead* v = itm_vertices(line);
    return CllEnds{vtx_location(vtx_first(v)), vtx_location(vtx_last(v))};
}

Box cll_seg_box(const CllEnds& e)
{
    return Box{std::min(e.a.x, e.b.x), std::max(e.a.y, e.b.y), std::max(e.a.x, e.b.x), std::min(e.a.y, e.b.y)};
}

bool cll_boxes_meet(const Box& p, const Box& q)
{
    return p.minx <= q.maxx && q.minx <= p.maxx && p.miny <= q.maxy && q.miny <= p.maxy;
}

Box cll_box_union(const Box& p, const Box& q)
{
    return Box{std::min(p.minx, q.minx), std::max(p.maxy, q.maxy), std::max(p.maxx, q.maxx),
               std::min(p.miny, q.miny)};
}

bool cll_on(DbPoint p, const CllEnds& s) { return geo_point_on_segment(p.x, p.y, s.a.x, s.a.y, s.b.x, s.b.y) != 0; }

// on the segment but none of its two ends: a shared end alone is no overlap
bool cll_inside(DbPoint p, const CllEnds& s) { return !cll_same(p, s.a) && !cll_same(p, s.b) && cll_on(p, s); }

bool cll_in_box(DbPoint p, const Box& b) { return p.x >= b.minx && p.x <= b.maxx && p.y >= b.miny && p.y <= b.maxy; }

// The layer's lines touching the box: drawn items of the layer with every
// drawn sub-kind but lines switched off. Null when there are none.
ListHead* cll_collect(AppState* app, LayerRec* layer, const Box* box)
{
    SelectionFilter* f = edit_filter_new(app);
    if (!f)
        return nullptr;
    edit_filter_reset_layers(app, f, 0);
    edit_filter_set_layer(app, f, layer, 1);
    edit_filter_set_all_kinds(app, f, 0);
    edit_filter_set_kind(app, f, 11, 1);
    edit_filter_set_kind(app, f, 35, 1);
    for (int k = 2; k <= 7; ++k)
        edit_filter_set_kind(app, f, k, 0);
    ListHead* found = pick_items_collect(app, box->minx, box->maxy, box->maxx, box->miny, 1, 0, f);
    edit_filter_free(app, f);
    if (!found)
        return nullptr;
    // anything but a line (the filter's other kinds) leaves
    for (auto* r = static_cast<ItemRef*>(found->first); r; r = r->next)
        if (!cll_line(r))
            ref_mark_drop(r);
    ref_list_purge(found);
    return found;
}

void cll_free_list(ListHead* list)
{
    if (!list)
        return;
    ref_release_list(list);
    lst_free_head(list);
}

void cll_title(char* out, std::size_t size, const char* format, int phases, LayerRec* layer)
{
    char label[128];
    lyr_label(layer, label);
    std::snprintf(out, size, format, phases, label);
}

// A two-point (or longer) line with the attributes, list and owner of the
// model item; null when memory ran out.
Item* cll_make_line(AppState* app, ListHead* list, Item* model, const std::vector<DbPoint>& points)
{
    DrawAttr attr{};
    itm_get_attr(model, &attr);
    ListHead* v = vtx_list_new();
    if (!v)
        return nullptr;
    for (const DbPoint& p : points)
        vtx_append(v, p.x, p.y, 0);
    Item* line = itm_add_line(app, list, v, &attr, itm_owner(model), 1);
    if (!line)
        vtx_list_free(v, 1);
    return line;
}

void cll_delete_line(AppState* app, ListHead* list, Item* line)
{
    itm_delete(app, list, line, itm_index_prev(line) != nullptr);
}

// X becomes the line [p, q]: made on X's layer with its attributes and net,
// X's old line deleted, the reference pointed at the new one.
void cll_become(AppState* app, ItemRef* x, DbPoint p, DbPoint q)
{
    Item* old = cll_line(x);
    ListHead* list = ref_owner_list(x);
    Item* line = cll_make_line(app, list, old, {p, q});
    if (!line)
        return;
    cll_delete_line(app, list, old);
    ref_set_item(x, line);
}

// A new line [p, q] with the attributes and owner of the named piece; its
// reference appended to the cluster.
void cll_add(AppState* app, std::vector<ItemRef*>& cluster, ItemRef* like, DbPoint p, DbPoint q)
{
    ListHead* list = ref_owner_list(like);
    if (Item* line = cll_make_line(app, list, cll_line(like), {p, q}))
        if (ItemRef* r = ref_make_item(list, line))
            cluster.push_back(r);
}

// The relation code of A to B and its action applied; 0 when they do not
// overlap.
int cll_resolve_pair(AppState* app, std::vector<ItemRef*>& cluster, std::size_t ia, std::size_t ib)
{
    ItemRef* A = cluster[ia];
    ItemRef* B = cluster[ib];
    const CllEnds ea = cll_ends(cll_line(A));
    const CllEnds eb = cll_ends(cll_line(B));
    const DbPoint a1 = ea.a, a2 = ea.b, b1 = eb.a, b2 = eb.b;
    if ((cll_same(a1, b1) && cll_same(a2, b2)) || (cll_same(a1, b2) && cll_same(a2, b1))) {
        ListHead* list = ref_owner_list(A);
        cll_delete_line(app, list, cll_line(A));
        cluster.erase(cluster.begin() + std::ptrdiff_t(ia));
        ref_release(A);
        return 12;
    }
    if (cll_same(a1, b1) && cll_on(a2, eb)) {
        cll_become(app, B, a2, b2);
        return 3;
    }
    if (cll_same(a1, b2) && cll_on(a2, eb)) {
        cll_become(app, B, a2, b1);
        return 4;
    }
    if (cll_same(a2, b1) && cll_on(a1, eb)) {
        cll_become(app, B, b2, a1);
        return 5;
    }
    if (cll_same(a2, b2) && cll_on(a1, eb)) {
        cll_become(app, B, b1, a1);
        return 6;
    }
    const bool a1_on = cll_inside(a1, eb), a2_on = cll_inside(a2, eb);
    if (a1_on) {
        if (cll_on(b1, ea)) {
            cll_become(app, A, a2, b1);
            cll_become(app, B, a1, b2);
            cll_add(app, cluster, A, b1, a1);
            return 7;
        }
        if (cll_on(b2, ea)) {
            cll_become(app, A, b1, a1);
            cll_become(app, B, b2, a2);
            cll_add(app, cluster, A, a1, b2);
            return 9;
        }
        if (a2_on) {
            cll_become(app, B, b1, a1);
            cll_add(app, cluster, B, a2, b2);
            return 11;
        }
        cll_become(app, B, b1, a1);
        cll_add(app, cluster, B, b2, a1);
        return 1;
    }
    if (a2_on) {
        if (cll_on(b1, ea)) {
            cll_become(app, A, a1, b1);
            cll_become(app, B, a2, b2);
            cll_add(app, cluster, A, b1, a2);
            return 8;
        }
        if (cll_on(b2, ea)) {
            cll_become(app, A, a1, b2);
            cll_become(app, B, a2, b1);
            cll_add(app, cluster, A, b2, a2);
            return 10;
        }
        cll_become(app, B, b1, a2);
        cll_add(app, cluster, B, b2, a2);
        return 2;
    }
    return 0;
}

// Overlaps removed pair by pair until a full scan finds none.
void cll_remove_overlaps(AppState* app, std::vector<ItemRef*>& cluster)
{
    bool found = true;
    while (found) {
        found = false;
        for (std::size_t ia = 0; ia < cluster.size() && !found; ++ia)
            for (std::size_t ib = 0; ib < cluster.size() && !found; ++ib) {
                if (ia == ib)
                    continue;
                const Box ba = cll_seg_box(cll_ends(cll_line(cluster[ia])));
                const Box bb = cll_seg_box(cll_ends(cll_line(cluster[ib])));
                if (cll_boxes_meet(ba, bb))
                    found = cll_resolve_pair(app, cluster, ia, ib) != 0;
            }
    }
}

// The first piece left with an end at p (its index), or -1.
long cll_piece_at(const std::vector<ItemRef*>& pieces, DbPoint p)
{
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const CllEnds e = cll_ends(cll_line(pieces[i]));
        if (cll_same(e.a, p) || cll_same(e.b, p))
            return long(i);
    }
    return -1;
}

// The chain grows at its last point while a piece left ends there; absorbed
// pieces' lines are deleted and their references released.
void cll_extend(AppState* app, std::vector<ItemRef*>& pieces, std::vector<DbPoint>& chain)
{
    for (long i = cll_piece_at(pieces, chain.back()); i >= 0; i = cll_piece_at(pieces, chain.back())) {
        ItemRef* p = pieces[std::size_t(i)];
        const CllEnds e = cll_ends(cll_line(p));
        chain.push_back(cll_same(e.a, chain.back()) ? e.b : e.a);
        pieces.erase(pieces.begin() + i);
        cll_delete_line(app, ref_owner_list(p), cll_line(p));
        ref_release(p);
    }
}

// Pieces touching through exact end points become one line each.
void cll_chain(AppState* app, std::vector<ItemRef*>& cluster)
{
    std::vector<ItemRef*> pieces = cluster;
    std::vector<ItemRef*> seeds;
    while (!pieces.empty()) {
        ItemRef* m = pieces.front();
        pieces.erase(pieces.begin());
        seeds.push_back(m);
        Item* line = cll_line(m);
        const CllEnds e = cll_ends(line);
        if (cll_piece_at(pieces, e.a) < 0 && cll_piece_at(pieces, e.b) < 0)
            continue;
        ListHead* list = ref_owner_list(m);
        std::vector<DbPoint> chain{e.a, e.b};
        // the new line needs the attributes of the seed: made before the
        // seed's line goes
        cll_extend(app, pieces, chain);
        std::reverse(chain.begin(), chain.end());
        cll_extend(app, pieces, chain);
        if (Item* joined = cll_make_line(app, list, line, chain)) {
            cll_delete_line(app, list, line);
            ref_set_item(m, joined);
        }
    }
    cluster = seeds;
}

// Direction class of a piece: 0 vertical, 1 horizontal, 2 sloped with its
// slope value.
struct CllDirection {
    int cls;
    double slope;
};

CllDirection cll_direction(const CllEnds& e)
{
    if (e.a.x == e.b.x)
        return {0, 0.0};
    if (e.a.y == e.b.y)
        return {1, std::numeric_limits<double>::max()};
    return {2, double(e.a.x - e.b.x) / double(e.a.y - e.b.y)};
}

// Groups of equal D-code and width, split into subgroups of one direction.
std::vector<std::vector<ItemRef*>> cll_subgroups(ListHead* lines)
{
    std::vector<ItemRef*> rest;
    while (ItemRef* r = ref_list_pop(lines)) {
        r->next = nullptr;
        rest.push_back(r);
    }
    std::vector<std::vector<ItemRef*>> out;
    while (!rest.empty()) {
        Item* first = cll_line(rest.front());
        std::vector<ItemRef*> group, others;
        for (ItemRef* r : rest) {
            Item* l = cll_line(r);
            (l->aperture == first->aperture && l->width == first->width ? group : others).push_back(r);
        }
        rest = others;
        while (!group.empty()) {
            const CllDirection d0 = cll_direction(cll_ends(cll_line(group.front())));
            std::vector<ItemRef*> sub, left;
            for (ItemRef* r : group) {
                const CllDirection d = cll_direction(cll_ends(cll_line(r)));
                (d.cls == d0.cls && (d.cls != 2 || d.slope == d0.slope) ? sub : left).push_back(r);
            }
            group = left;
            out.push_back(sub);
        }
    }
    return out;
}

// P joins the cluster when its box meets a member's and an end of one lies
// on the other.
bool cll_touches_cluster(const std::vector<ItemRef*>& cluster, const CllEnds& p)
{
    const Box pb = cll_seg_box(p);
    for (ItemRef* m : cluster) {
        const CllEnds e = cll_ends(cll_line(m));
        if (!cll_boxes_meet(pb, cll_seg_box(e)))
            continue;
        if (cll_on(p.a, e) || cll_on(p.b, e) || cll_on(e.a, p) || cll_on(e.b, p))
            return true;
    }
    return false;
}

// A cluster grown from the grid's first piece; the pieces leave the grid.
std::vector<ItemRef*> cll_take_cluster(const Box& all, int* filed)
{
    std::vector<ItemRef*> cluster;
    GridCell* cursor = nullptr;
    ItemRef* first = spatial_grid_query_first(kCllGrid, all.minx, all.maxy, all.maxx, all.miny, &cursor);
    if (!first)
        return cluster;
    const Box fb = cll_seg_box(cll_ends(cll_line(first)));
    ItemRef* taken = grid_remove(kCllGrid, first, &fb);
    if (!taken)
        return cluster;
    taken->next = nullptr;
    --*filed;
    cluster.push_back(taken);
    Box ub = fb;
    for (bool grew = true; grew && *filed > 0;) {
        grew = false;
        std::vector<ItemRef*> joining;
        for (ItemRef* o = spatial_grid_query_first(kCllGrid, ub.minx, ub.maxy, ub.maxx, ub.miny, &cursor); o;
             o = grid_query(kCllGrid, ub.minx, ub.maxy, ub.maxx, ub.miny, o, &cursor))
            if (cll_touches_cluster(cluster, cll_ends(cll_line(o))))
                joining.push_back(o);
        for (ItemRef* o : joining) {
            const Box ob = cll_seg_box(cll_ends(cll_line(o)));
            if (ItemRef* r = grid_remove(kCllGrid, o, &ob)) {
                r->next = nullptr;
                --*filed;
                cluster.push_back(r);
                ub = cll_box_union(ub, ob);
                grew = true;
            }
        }
    }
    return cluster;
}

}  // namespace

int cln_explode_lines(AppState* app, LayerRec* layer, const Box* box, int phases)
{
    char title[256];
    cll_title(title, sizeof title, "Phase 1 of %d: Exploding all lines on layer %s ...", phases, layer);
    ListHead* found = cll_collect(app, layer, box);
    if (!found)
        return 1;
    for (auto* r = static_cast<ItemRef*>(found->first); r; r = r->next)
        if (vtx_count(itm_vertices(cll_line(r))) < 3)
            ref_mark_drop(r);
    ref_list_purge(found);
    const int n = ref_list_count(found);
    int ok = 1;
    if (n > 0)
        ui_progress(title, 0);
    int done = 0;
    for (auto* r = static_cast<ItemRef*>(found->first); r && ok; r = r->next) {
        Item* line = cll_line(r);
        ListHead* list = ref_owner_list(r);
        VertexNode* p = vtx_first(itm_vertices(line));
        for (VertexNode* q = vtx_next(p); q; p = q, q = vtx_next(q))
            cll_make_line(app, list, line, {vtx_location(p), vtx_location(q)});
        cll_delete_line(app, list, line);
        app_mark_modified(app);
        ++done;
        ok = ui_progress(title, done * 100 / n);
    }
    if (n > 0)
        ui_progress_close();
    cll_free_list(found);
    return ok ? 1 : 0;
}

int cln_overlap_phase(AppState* app, LayerRec* layer, const Box* box, int phases)
{
    char title[256];
    cll_title(title, sizeof title, "Phase 5 of %d: Removing overlapping line segments on layer %s", phases, layer);
    ListHead* found = cll_collect(app, layer, box);
    if (!found)
        return 1;
    const int n = ref_list_count(found);
    if (n == 0) {
        cll_free_list(found);
        return 1;
    }
    ListHead reach{};  // pieces reaching out of the box: the join's list
    ui_progress(title, 0);
    int handled = 0;
    bool cancelled = false;
    std::vector<std::vector<ItemRef*>> subs = cll_subgroups(found);
    lst_free_head(found);
    std::size_t s = 0;
    for (; s < subs.size() && !cancelled; ++s) {
        std::vector<ItemRef*>& sub = subs[s];
        Box all = cll_seg_box(cll_ends(cll_line(sub.front())));
        for (ItemRef* r : sub)
            all = cll_box_union(all, cll_seg_box(cll_ends(cll_line(r))));
        grid_build(kCllGrid, all.minx, all.maxy, all.maxx, all.miny);
        int filed = 0;
        for (ItemRef* r : sub) {
            const Box b = cll_seg_box(cll_ends(cll_line(r)));
            if (grid_insert(kCllGrid, r, &b))
                ++filed;
            else
                ref_release(r);
        }
        sub.clear();
        while (filed > 0 && !cancelled) {
            std::vector<ItemRef*> cluster = cll_take_cluster(all, &filed);
            if (cluster.empty())
                break;
            const std::size_t members = cluster.size();
            if (members > 1) {
                for (ItemRef* r : cluster)
                    draw_ref(app, r, kCllDrawHighlight);
                cll_remove_overlaps(app, cluster);
                cll_chain(app, cluster);
                for (ItemRef* r : cluster)
                    draw_ref(app, r, kCllDrawNormal);
                app_mark_modified(app);
            }
            for (ItemRef* r : cluster) {
                const CllEnds e = cll_ends(cll_line(r));
                if (cll_in_box(e.a, *box) && cll_in_box(e.b, *box))
                    ref_release(r);
                else
                    ref_list_append(&reach, r);
            }
            handled += int(members);
            cancelled = !ui_progress(title, handled * 100 / n);
        }
        grid_clear(kCllGrid);
    }
    for (; s < subs.size(); ++s)
        for (ItemRef* r : subs[s])
            ref_release(r);
    ui_progress_close();
    int ok = cancelled ? 0 : 1;
    if (ok && reach.first) {
        char join_title[256];
        cll_title(join_title, sizeof join_title, "Phase 6 of %d: Joining line segments on layer %s ...", phases,
                  layer);
        ok = join_lines_collect(app, &reach, 1, 0, 1, join_title, join_title);
    }
    ref_release_list(&reach);
    return ok;
}
