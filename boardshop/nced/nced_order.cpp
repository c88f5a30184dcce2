// Machining order of an NC layer's paths (NcPath) and of a drill path's hits
// (NcLoc): nearest-neighbour orderings per tool (mill features by start,
// drill hits and features under the sort metric), one tool's hits between a
// start and an end hit, and moving one object before or after another (or
// to the first or last place of its tool).
#include "nced/nced.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "poly/poly.h"

namespace {

// a candidate this far away or farther is never chosen
constexpr std::int64_t kOrdFar = 715000000;
constexpr int kOrdRefPath = 45, kOrdRefHit = 46;

bool ord_drill_kind(int kind) { return kind == 2 || kind == 3 || kind == 4 || kind == 6 || kind == 8; }
bool ord_mill_kind(int kind) { return kind == 1 || kind == 5 || kind == 7; }
bool ord_hit_kind(int kind) { return kind == 2 || kind == 3; }

bool ord_compatible(const NcPath* a, const NcPath* b)
{
    return a && b && a->kind == b->kind && a->tool == b->tool && a->panel == b->panel;
}

ListHead* ord_hits(NcPath* p) { return p && ord_hit_kind(p->kind) ? nc_path_locs(p) : nullptr; }

DbPoint ord_loc_pos(NcLoc* l)
{
    DbPoint p{0, 0};
    nc_loc_pos(l, &p);
    return p;
}

// First and last point of a feature: its location list's ends; a slot's
// stored ends, a drilled text's position, a circle's centre when the derived
// list is still empty.
bool ord_feature_point(NcPath* p, bool last, DbPoint* out)
{
    ListHead* list = p->kind == 1 ? nc_mill_drawn_locs(p) : nc_path_locs(p);
    if (p->kind == 5 || p->kind == 6) {
        DbPoint s{}, e{};
        nc_path_slot(p, &s, &e);
        *out = last ? e : s;
        return true;
    }
    if (list && list->first) {
        *out = ord_loc_pos(static_cast<NcLoc*>(last ? list->last : list->first));
        return true;
    }
    if (p->kind == 4 || p->kind == 9 || p->kind == 10)
        return nc_path_text_xy(p, out) != 0;
    if (p->kind == 7 || p->kind == 8) {
        std::int32_t r = 0;
        return nc_path_circle(p, out, &r) != 0;
    }
    return false;
}

struct OrdMetric {
    int mode;             // 0 plain, 1 across y, 2 across x
    std::int64_t half;    // half the band
};

std::int64_t ord_distance(const OrdMetric& m, DbPoint p, DbPoint q)
{
    const std::int64_t d = geo_distance(p.x, p.y, q.x, q.y);
    const std::int64_t s = m.mode == 1 ? std::int64_t(p.y) - q.y : m.mode == 2 ? std::int64_t(p.x) - q.x : 0;
    std::int64_t bias = 0;
    if (m.mode == 1 || m.mode == 2)
        bias = s > m.half ? s - m.half : s < -m.half ? s + m.half : 0;
    return d - bias;
}

// Paths move inside the list without a journal record.
void ord_relink_after(AppState* app, ListHead* list, NcPath* after, NcPath* path)
{
    undo_push_recording(0);
    nc_path_unlink(list, path);
    nc_path_insert_after(app, list, after, path);
    undo_pop_recording();
}

// A new path like the model (kind, tool, feed, compensation, panel flag;
// sequence 0) inserted after "after"; null when it could not be made.
NcPath* ord_new_like(AppState* app, ListHead* list, NcPath* after, const NcPath* model)
{
    NcPath* p = nc_path_new(app, model->kind, model->tool, model->feed_rate, model->comp_side, model->comp_index, 0,
                            model->panel);
    if (p && !nc_path_insert_after(app, list, after, p))
        nc_path_free(app, nullptr, &p);
    return p;
}

// A hit moved to another hit list after "after" (at the head for none). A
// move inside one list cannot be journalled as a move: it goes unrecorded.
void ord_move_hit(AppState* app, ListHead* from, ListHead* to, NcLoc* after, NcLoc* hit)
{
    if (from != to) {
        nc_loc_move_after(app, from, to, after, hit);
        return;
    }
    if (after == hit)
        return;
    undo_push_recording(0);
    nc_loc_unlink(from, hit);
    nc_loc_link_after(app, to, after, hit);
    undo_pop_recording();
}

// ---- nearest-neighbour orderings -----------------------------------------------

// The working lists of one tool's drill-kind paths, taken out of the layer.
struct OrdDrillWork {
    std::vector<NcPath*> order;     // every moved path in its old order
    std::vector<NcPath*> drills, texts, slots, circles, other;
    std::vector<NcPath*> freed;     // emptied drill paths (already freed)
    std::vector<NcPath*> placed;
    bool placeholder = false;       // "other" stands in the slots as one slot
    DbPoint ph_start{}, ph_end{};
    bool ph_placed = false;
};

bool ord_in(const std::vector<NcPath*>& v, const NcPath* p) { return std::find(v.begin(), v.end(), p) != v.end(); }

void ord_erase(std::vector<NcPath*>& v, NcPath* p)
{
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

// The first path of the class and tool; its predecessor is the anchor.
NcPath* ord_first_of(ListHead* list, int tool, bool drill)
{
    for (auto* p = static_cast<NcPath*>(list->first); p; p = p->next)
        if (p->tool == tool && (drill ? ord_drill_kind(p->kind) : ord_mill_kind(p->kind)))
            return p;
    return nullptr;
}

// The placeholder of the other panel flag's paths: from the first point of
// their first path through the panel's first image to the last point of
// their last path through its last image.
void ord_placeholder(AppState* app, const std::vector<NcPath*>& other, DbPoint* start, DbPoint* end)
{
    *start = *end = DbPoint{0, 0};
    ord_feature_point(other.front(), false, start);
    ord_feature_point(other.back(), true, end);
    if (app->panel) {
        if (StepImage* first = pnl_first_image(app->panel))
            pnl_image_map_point(first, start);
        if (StepImage* last = pnl_last_image(app->panel))
            pnl_image_map_point(last, end);
    }
}

// Takes the tool's drill-kind paths out of the list; the anchor is the path
// before the first of them.
NcPath* ord_drill_collect(AppState* app, ListHead* list, int tool, OrdDrillWork* w)
{
    NcPath* first = ord_first_of(list, tool, true);
    NcPath* anchor = first ? first->prev : nullptr;
    const int panel = nced_panel_mode(app);
    NcPath* next = nullptr;
    for (NcPath* p = first; p; p = next) {
        next = p->next;
        if (p->tool != tool || !ord_drill_kind(p->kind))
            continue;
        if ((p->panel ? 1 : 0) != panel) {
            if (!panel)
                continue;  // stays where it is
            nc_path_unlink(list, p);
            w->other.push_back(p);
            w->order.push_back(p);
            continue;
        }
        nc_path_unlink(list, p);
        w->order.push_back(p);
        switch (p->kind) {
        case 6: w->slots.push_back(p); break;
        case 8: w->circles.push_back(p); break;
        case 4: w->texts.push_back(p); break;
        default: w->drills.push_back(p); break;
        }
    }
    if (!w->other.empty()) {
        w->placeholder = true;
        ord_placeholder(app, w->other, &w->ph_start, &w->ph_end);
    }
    return anchor;
}

// A hit placed after the anchor: into the anchor when it is compatible with
// the hit's path, else into a new like path after it (the new anchor). An
// emptied source path is freed.
void ord_place_hit(AppState* app, LayerRec* layer, ListHead* list, NcPath** anchor, NcPath* from, NcLoc* hit,
                   OrdDrillWork* w)
{
    NcPath* into = *anchor;
    if (!ord_compatible(into, from)) {
        into = ord_new_like(app, list, *anchor, from);
        if (!into)
            return;
        *anchor = into;
    }
    ListHead* to = ord_hits(into);
    ord_move_hit(app, ord_hits(from), to, static_cast<NcLoc*>(to->last), hit);
    if (w && !ord_hits(from)->first && ord_in(w->drills, from)) {
        ord_erase(w->drills, from);
        w->freed.push_back(from);
        nc_path_free(app, layer, &from);
    }
}

void ord_place_path(AppState* app, ListHead* list, NcPath** anchor, NcPath* p, OrdDrillWork* w)
{
    nc_path_insert_after(app, list, *anchor, p);
    *anchor = p;
    w->placed.push_back(p);
}

// Orders the collected paths from P; the leftovers (nothing nearer than the
// far limit) follow in their old order.
void ord_drill_run(AppState* app, LayerRec* layer, ListHead* list, NcPath* anchor, DbPoint p, const OrdMetric& m,
                   OrdDrillWork* w)
{
    for (;;) {
        std::int64_t best = kOrdFar;
        NcPath* path = nullptr;
        NcLoc* hit = nullptr;
        bool reverse = false, ph = false;
        for (NcPath* d : w->drills)
            for (auto* h = static_cast<NcLoc*>(ord_hits(d)->first); h; h = h->next) {
                const std::int64_t s = ord_distance(m, p, ord_loc_pos(h));
                if (s < best) {
                    best = s;
                    path = d;
                    hit = h;
                }
            }
        auto consider = [&](NcPath* c, DbPoint q, bool rev) {
            const std::int64_t s = ord_distance(m, p, q);
            if (s < best) {
                best = s;
                path = c;
                hit = nullptr;
                reverse = rev;
                ph = false;
            }
        };
        for (NcPath* t : w->texts) {
            DbPoint q{};
            if (ord_feature_point(t, false, &q))
                consider(t, q, false);
        }
        for (NcPath* s : w->slots) {
            DbPoint a{}, b{};
            nc_path_slot(s, &a, &b);
            const bool end_nearer = ord_distance(m, p, b) < ord_distance(m, p, a);
            consider(s, end_nearer ? b : a, end_nearer);
        }
        if (w->placeholder && !w->ph_placed && ord_distance(m, p, w->ph_start) < best) {
            best = ord_distance(m, p, w->ph_start);
            path = nullptr;
            hit = nullptr;
            ph = true;
        }
        for (NcPath* c : w->circles) {
            DbPoint q{};
            if (ord_feature_point(c, false, &q))
                consider(c, q, false);
        }
        if (ph) {
            for (NcPath* o : w->other)
                ord_place_path(app, list, &anchor, o, w);
            w->ph_placed = true;
            p = w->ph_end;
            continue;
        }
        if (!path)
            break;
        if (hit) {
            p = ord_loc_pos(hit);
            ord_place_hit(app, layer, list, &anchor, path, hit, w);
            continue;
        }
        if (reverse) {
            DbPoint a{}, b{};
            nc_path_slot(path, &a, &b);
            nc_path_set_slot(path, b.x, b.y, a.x, a.y);
            nc_path_set_changed(path);
        }
        ord_erase(w->texts, path);
        ord_erase(w->slots, path);
        ord_erase(w->circles, path);
        ord_place_path(app, list, &anchor, path, w);
        ord_feature_point(path, true, &p);
    }
    // nothing is lost: what no candidate reached follows in its old order
    for (NcPath* o : w->order) {
        if (ord_in(w->freed, o) || ord_in(w->placed, o))
            continue;
        if (ord_in(w->other, o) && w->ph_placed)
            continue;
        ord_place_path(app, list, &anchor, o, w);
    }
}

}  // namespace

int nced_sort_drill_nearest(AppState* app, LayerRec* layer, std::int32_t x, std::int32_t y, int mode,
                            std::int32_t band)
{
    ListHead* list = lyr_nc_paths(layer);
    NcToolTable* table = lyr_tool_table(layer);
    if (!app || !list || !table)
        return 0;
    undo_suspend_and_clear(app);
    const OrdMetric m{mode, band / 2};
    for (auto* t = static_cast<NcTool*>(table->tools.first); t; t = t->next) {
        if (!ord_first_of(list, t->reference, true))
            continue;
        OrdDrillWork w;
        NcPath* anchor = ord_drill_collect(app, list, t->reference, &w);
        ord_drill_run(app, layer, list, anchor, DbPoint{x, y}, m, &w);
    }
    undo_pop_recording();
    app_mark_modified(app);
    nc_expand_dirty(app);
    return 1;
}

int nced_sort_drill_between(AppState* app, LayerRec* layer, int tool, std::int32_t sx, std::int32_t sy,
                            std::int32_t ex, std::int32_t ey, int mode, std::int32_t band, char* message,
                            int size)
{
    ListHead* list = lyr_nc_paths(layer);
    if (!app || !list)
        return 0;
    const OrdMetric m{mode, band / 2};
    // the hits nearest to the two points
    NcPath* start_path = nullptr;
    NcPath* end_path = nullptr;
    NcLoc* start_hit = nullptr;
    NcLoc* end_hit = nullptr;
    std::int64_t best_start = kOrdFar, best_end = kOrdFar;
    for (auto* p = static_cast<NcPath*>(list->first); p; p = p->next) {
        if (p->tool != tool || !ord_hit_kind(p->kind))
            continue;
        for (auto* h = static_cast<NcLoc*>(ord_hits(p)->first); h; h = h->next) {
            const DbPoint q = ord_loc_pos(h);
            const std::int64_t ds = ord_distance(m, DbPoint{sx, sy}, q);
            const std::int64_t de = ord_distance(m, DbPoint{ex, ey}, q);
            if (ds < best_start) {
                best_start = ds;
                start_path = p;
                start_hit = h;
            }
            if (de < best_end) {
                best_end = de;
                end_path = p;
                end_hit = h;
            }
        }
    }
    if (!start_hit || !end_hit) {
        const char* text = msg_text(781, start_hit ? 6 : 5);
        if (message && size > 0)
            std::snprintf(message, std::size_t(size), "%s", text);
        msg_show(text, kSeverityWarning, 0);
        return 0;
    }
    undo_suspend_and_clear(app);
    // the end hit waits outside; its path's fields stay known for the end
    NcPath end_model = *end_path;
    nc_loc_unlink(ord_hits(end_path), end_hit);
    if (!ord_hits(end_path)->first)
        nc_path_delete(app, layer, list, &end_path);
    OrdDrillWork w;
    NcPath* anchor = ord_drill_collect(app, list, tool, &w);
    DbPoint p{sx, sy};
    if (start_hit != end_hit && ord_in(w.drills, start_path)) {
        p = ord_loc_pos(start_hit);
        ord_place_hit(app, layer, list, &anchor, start_path, start_hit, &w);
    }
    ord_drill_run(app, layer, list, anchor, p, m, &w);
    // the end hit goes last
    NcPath* last = nullptr;
    for (auto* q = static_cast<NcPath*>(list->first); q; q = q->next)
        if (q->tool == tool && ord_drill_kind(q->kind))
            last = q;
    NcPath* into = ord_compatible(last, &end_model) ? last : ord_new_like(app, list, last, &end_model);
    if (into)
        nc_loc_link_after(app, ord_hits(into), static_cast<NcLoc*>(ord_hits(into)->last), end_hit);
    else
        nc_loc_free(app, list, &end_hit);
    undo_pop_recording();
    app_mark_modified(app);
    nc_expand_dirty(app);
    return 1;
}

int nced_sort_mill_nearest(AppState* app, LayerRec* layer, std::int32_t x, std::int32_t y)
{
    ListHead* list = lyr_nc_paths(layer);
    NcToolTable* table = lyr_tool_table(layer);
    if (!app || !list || !table)
        return 0;
    undo_suspend_and_clear(app);
    const OrdMetric plain{0, 0};
    const int panel = nced_panel_mode(app);
    for (auto* t = static_cast<NcTool*>(table->tools.first); t; t = t->next) {
        NcPath* first = ord_first_of(list, t->reference, false);
        if (!first)
            continue;
        NcPath* anchor = first->prev;
        std::vector<NcPath*> work, other, order, placed;
        NcPath* next = nullptr;
        for (NcPath* p = first; p; p = next) {
            next = p->next;
            if (p->tool != t->reference || !ord_mill_kind(p->kind))
                continue;
            if ((p->panel ? 1 : 0) != panel && !panel)
                continue;
            nc_path_unlink(list, p);
            order.push_back(p);
            ((p->panel ? 1 : 0) != panel ? other : work).push_back(p);
        }
        DbPoint ph_start{}, ph_end{};
        bool ph = !other.empty(), ph_placed = false;
        if (ph)
            ord_placeholder(app, other, &ph_start, &ph_end);
        DbPoint p{x, y};
        for (;;) {
            std::int64_t best = kOrdFar;
            NcPath* pick = nullptr;
            bool pick_ph = false;
            for (NcPath* c : work) {
                DbPoint q{};
                if (ord_feature_point(c, false, &q) && ord_distance(plain, p, q) < best) {
                    best = ord_distance(plain, p, q);
                    pick = c;
                }
            }
            if (ph && !ph_placed && ord_distance(plain, p, ph_start) < best) {
                pick = nullptr;
                pick_ph = true;
            }
            if (pick_ph) {
                for (NcPath* o : other) {
                    nc_path_insert_after(app, list, anchor, o);
                    anchor = o;
                    placed.push_back(o);
                }
                ph_placed = true;
                p = ph_end;
                continue;
            }
            if (!pick)
                break;
            ord_erase(work, pick);
            nc_path_insert_after(app, list, anchor, pick);
            anchor = pick;
            placed.push_back(pick);
            ord_feature_point(pick, true, &p);
        }
        for (NcPath* o : order)
            if (!ord_in(placed, o)) {
                nc_path_insert_after(app, list, anchor, o);
                anchor = o;
            }
    }
    undo_pop_recording();
    app_mark_modified(app);
    return 1;
}

// ---- moving one object before or after another --------------------------------

namespace {

struct OrdObj {
    LayerRec* layer = nullptr;
    NcPath* path = nullptr;
    NcLoc* hit = nullptr;  // null: the path itself
};

bool ord_obj(ItemRef* r, OrdObj* o)
{
    if (!r || (r->kind != kOrdRefPath && r->kind != kOrdRefHit) || !r->w1 || !r->w2)
        return false;
    o->layer = static_cast<LayerRec*>(r->w1);
    o->path = static_cast<NcPath*>(r->w2);
    // a location of a feature without a hit list stands for the feature
    o->hit = r->kind == kOrdRefHit && ord_hit_kind(o->path->kind) ? static_cast<NcLoc*>(r->w3) : nullptr;
    return true;
}

// the hit list of a path that may take the moving hit's place: the target
// when compatible with the model, else a new like path after "after"
NcPath* ord_target(AppState* app, ListHead* list, NcPath* candidate, NcPath* after, NcPath* model)
{
    return ord_compatible(candidate, model) ? candidate : ord_new_like(app, list, after, model);
}

// hits from "first" to the end of the path move, in order, to the front of
// the target
void ord_move_tail(AppState* app, NcPath* from, NcLoc* first, NcPath* to)
{
    if (!to)
        return;
    NcLoc* after = nullptr;
    for (NcLoc* h = first; h;) {
        NcLoc* next = h->next;
        ord_move_hit(app, ord_hits(from), ord_hits(to), after, h);
        after = h;
        h = next;
    }
}

// hits before "stop" move, in order, to the end of the target
void ord_move_head(AppState* app, NcPath* from, NcLoc* stop, NcPath* to)
{
    if (!to)
        return;
    for (auto* h = static_cast<NcLoc*>(ord_hits(from)->first); h && h != stop;) {
        NcLoc* next = h->next;
        ord_move_hit(app, ord_hits(from), ord_hits(to), static_cast<NcLoc*>(ord_hits(to)->last), h);
        h = next;
    }
}

void ord_drop_if_empty(AppState* app, LayerRec* layer, ListHead* list, NcPath* p)
{
    if (p && ord_hits(p) && !ord_hits(p)->first)
        nc_path_delete(app, layer, list, &p);
}

int ord_move(AppState* app, ItemRef* ra, ItemRef* rb, bool before)
{
    OrdObj a, b;
    if (!app || !ord_obj(ra, &a) || !ord_obj(rb, &b) || a.layer != b.layer)
        return 0;
    ListHead* list = lyr_nc_paths(a.layer);
    NcPath* pa = a.path;
    NcPath* pb = b.path;
    if ((a.hit && a.hit == b.hit) || (!a.hit && pa == pb))
        return 1;
    if (a.hit) {
        ListHead* from = ord_hits(pa);
        if (b.hit) {
            if (ord_compatible(pa, pb)) {
                NcLoc* after = before ? b.hit->prev : b.hit;
                if (after == a.hit)
                    after = a.hit->prev;
                ord_move_hit(app, from, ord_hits(pb), after, a.hit);
            } else if (before && b.hit == ord_hits(pb)->first) {
                NcPath* t = ord_new_like(app, list, pb->prev, pa);
                if (t)
                    ord_move_hit(app, from, ord_hits(t), nullptr, a.hit);
            } else if (before) {
                ord_move_tail(app, pb, b.hit, ord_target(app, list, pb->next, pb, pb));
                NcPath* t = ord_new_like(app, list, pb, pa);
                if (t)
                    ord_move_hit(app, from, ord_hits(t), nullptr, a.hit);
            } else {
                NcPath* t = ord_new_like(app, list, pb, pa);
                if (t) {
                    ord_move_hit(app, from, ord_hits(t), nullptr, a.hit);
                    if (b.hit->next)
                        ord_move_tail(app, pb, b.hit->next, ord_target(app, list, t->next, t, pb));
                }
            }
        } else if (before) {
            NcPath* t = ord_target(app, list, pb, pb->prev, pa);
            if (t)
                ord_move_hit(app, from, ord_hits(t), static_cast<NcLoc*>(ord_hits(t)->last), a.hit);
        } else {
            NcPath* t = ord_target(app, list, pb->next, pb, pa);
            if (t)
                ord_move_hit(app, from, ord_hits(t), nullptr, a.hit);
        }
        ord_drop_if_empty(app, a.layer, list, pa);
    } else {
        ord_relink_after(app, list, before ? pb->prev == pa ? pa->prev : pb->prev : pb, pa);
        if (b.hit && before && b.hit != ord_hits(pb)->first)
            ord_move_head(app, pb, b.hit, ord_target(app, list, pa, pa->prev, pb));
        if (b.hit && !before && b.hit->next)
            ord_move_tail(app, pb, b.hit->next, ord_target(app, list, pa->next, pa, pb));
    }
    app_mark_modified(app);
    return 1;
}

// The first (or last) object of the reference's tool and class: the first
// (last) hit of the first (last) such path, or the path without hits.
int ord_first_last(AppState* app, ItemRef* r, bool drill, bool first)
{
    OrdObj o;
    if (!app || !ord_obj(r, &o))
        return 0;
    ListHead* list = lyr_nc_paths(o.layer);
    NcPath* end = nullptr;
    for (auto* p = static_cast<NcPath*>(list->first); p; p = p->next)
        if (p->tool == o.path->tool && (drill ? ord_drill_kind(p->kind) : ord_mill_kind(p->kind))) {
            end = p;
            if (first)
                break;
        }
    if (!end)
        return 0;
    ItemRef target{};
    target.kind = kOrdRefPath;
    target.w1 = o.layer;
    target.w2 = end;
    if (ListHead* hits = ord_hits(end); hits && hits->first) {
        target.kind = kOrdRefHit;
        target.w3 = first ? hits->first : hits->last;
    }
    OrdObj t;
    ord_obj(&target, &t);
    if (t.path == o.path && t.hit == o.hit)
        return 1;
    return ord_move(app, r, &target, first);
}

}  // namespace

int nced_order_move_before(AppState* app, ItemRef* a, ItemRef* b) { return ord_move(app, a, b, true); }
int nced_order_move_after(AppState* app, ItemRef* a, ItemRef* b) { return ord_move(app, a, b, false); }
int nced_order_drill_first(AppState* app, ItemRef* r) { return ord_first_last(app, r, true, true); }
int nced_order_drill_last(AppState* app, ItemRef* r) { return ord_first_last(app, r, true, false); }
int nced_order_mill_first(AppState* app, ItemRef* r) { return ord_first_last(app, r, false, true); }
int nced_order_mill_last(AppState* app, ItemRef* r) { return ord_first_last(app, r, false, false); }
