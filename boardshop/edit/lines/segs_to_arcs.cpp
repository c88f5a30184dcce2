// Segments to arcs: runs of short segments inside line items that follow a
// circular arc become arc items, the straight stretches stay lines. Edit >
// Line Change > Segments->Arcs (command 379) with edit_segments_to_arcs@ and
// set_arc_conv_type@, and the layer-wide conversion of the NC editor, which
// also merges continuing arcs and lets arcs absorb adjoining line vertices.
#include "display/draw/mode_draw.h"
#include "aperture/aperture.h"
#include "checks/checks.h"
#include "edit/change/chg_common.h"
#include "edit/edit.h"
#include "edit/lines/arc_finder.h"
#include "edit/lines/lines_filter.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr std::int32_t kS2aJoinTolerance = 25400;  // 2 mil: ends this close are joined first
// Bits of the session's select_mode: the first chooses window picking, the second turns a pick in
// mode 1 into adding or dropping a line.
constexpr std::uint8_t kS2aWindowBit = 0x80, kS2aCtrlBit = 0x40;
// An arc absorbs a line vertex only when the step to it is shorter than
// this fraction of the radius.
constexpr double kS2aAbsorbStep = 0.175;
constexpr const char* kS2aCollectTitle = "Segment->Arcs: Collecting lines ...";
constexpr const char* kS2aJoinTitle = "Segment->Arcs: Joining lines ...";

int g_s2a_type = 0;  // 0 circumscribed, 1 inscribed, 2 closest; the NC editor reads it too

// The point array of one run: sized for the longest line and reused.
struct S2aArray {
    // The size is both the limit s2a_convert_line checks and the byte count for the release, so it
    // must stay as allocated; 0 means no array.
    S2aPoint* points = nullptr;
    int size = 0;
};

// The running command: one at a time.
struct S2aFrame {
    SelectionFilter* filter = nullptr;
    int mode = 0;  // 0 single, 1 multiple, 2 window first corner, 3 second corner
    int saved_snap = 0;
    std::uint8_t saved_select_mode = 0;
    bool window_bit = false;
    ChgWindow corner;
};
S2aFrame g_s2a;

DrawAttr s2a_attr_of(Item* item) { return DrawAttr{item->layer, item->aperture, item->flags, item->width}; }

// Points from..to, both included, as a line drawn like the given item; null for fewer than two
// points or when the item cannot be made. The group and step-and-repeat byte are not part of
// DrawAttr and are copied afterwards.
Item* s2a_add_line(AppState* app, ListHead* list, Item* like, void* owner, const S2aPoint* p, int from, int to)
{
    if (to - from < 1)
        return nullptr;
    ListHead* v = vtx_list_new();
    for (int k = from; k <= to; ++k)
        vtx_append(v, p[k].x, p[k].y, 0);
    const DrawAttr attr = s2a_attr_of(like);
    Item* line = itm_add_line(app, list, v, &attr, owner, 1);
    if (!line) {
        // The list passes to the line only on success.
        vtx_list_free(v, 1);
        return nullptr;
    }
    line->group = like->group;
    line->sr = like->sr;
    return line;
}

void s2a_show(AppState* app, ListHead* list, Item* item, int mode)
{
    ItemRef* r = ref_make_item(list, item);
    draw_ref(app, r, mode);
    ref_release(r);
}

// The arc that starts at i; its end index.
int s2a_make_arc(AppState* app, ListHead* list, Item* like, void* owner, const S2aPoint* p, int n, int i, int type)
{
    // An arc spans at least three segments unless the points run out. The first point not marked
    // inside is its end: a start at 2 with 3 to 6 inside ends at 7, which may itself start the
    // next arc.
    int j = i + 3;
    while (j < n - 1 && p[j].mark == kS2aInside)
        ++j;
    if (j > n - 1)
        j = n - 1;
    ArcGeom arc{};
    if (!s2a_fit_arc(p, i, j, type, &arc)) {
        // cannot happen for a run the finder marked; keep the points as a line
        if (Item* line = s2a_add_line(app, list, like, owner, p, i, j))
            s2a_show(app, list, line, 0);
        // The same end index as for an arc, so the caller's walk goes on without a gap.
        return j;
    }
    const std::int32_t r = geo_distance(arc.cx, arc.cy, arc.sx, arc.sy);
    const DrawAttr attr = s2a_attr_of(like);
    if (Item* made = itm_add_arc(app, list, arc.cx, arc.cy, r, arc.sx, arc.sy, arc.ex, arc.ey, &attr, owner, 1)) {
        made->group = like->group;
        made->sr = like->sr;
        s2a_show(app, list, made, 0);
    }
    return j;
}

// One line rebuilt as arcs and straight pieces; the number of arcs made.
int s2a_convert_line(AppState* app, ListHead* list, Item* item, S2aArray* array, int type, std::int32_t tolerance)
{
    if (itm_kind(item) != kItemLine)
        return 0;
    const int n = vtx_count(itm_vertices(item));
    // Four vertices or fewer are never converted. The size test also turns every line away when
    // the array could not be allocated, as its size is then 0.
    if (n < 5 || n > array->size)
        return 0;
    S2aPoint* p = array->points;
    int k = 0;
    for (VertexNode* v = vtx_first(itm_vertices(item)); v; v = vtx_next(v), ++k)
        p[k] = S2aPoint{v->x, v->y, kS2aPlain};
    // The finder only marks the copied points, so a line without arcs is left untouched, with its
    // item and references still valid.
    if (!s2a_find_arcs(p, n, type, tolerance))
        return 0;
    void* owner = itm_owner(item);
    // Copied before the deletion below, because each new piece takes its attributes from it. Only
    // plain fields may be used later; the vertices went with the item.
    Item like = *item;  // attributes, group and step-and-repeat byte
    s2a_show(app, list, item, 6);
    itm_delete(app, list, item, 1);
    int arcs = 0;
    int i = 0;
    while (i < n - 1) {
        if (p[i].mark == kS2aStart) {
            i = s2a_make_arc(app, list, &like, owner, p, n, i, type);
            ++arcs;
            continue;
        }
        // Starting one past i guarantees progress whatever the mark at i is.
        int j = i + 1;
        while (j < n - 1 && p[j].mark == kS2aPlain)
            ++j;
        if (Item* line = s2a_add_line(app, list, &like, owner, p, i, j))
            s2a_show(app, list, line, 0);
        i = j;
    }
    app_mark_modified(app);
    return arcs;
}

int s2a_array_for(S2aArray* array, ListHead* list)
{
    int longest = 0;
    for (auto* r = static_cast<ItemRef*>(list ? list->first : nullptr); r; r = r->next)
        if (Item* item = r->kind == 1 ? ref_item(r) : nullptr; item && itm_kind(item) == kItemLine) {
            const int n = vtx_count(itm_vertices(item));
            if (n > longest)
                longest = n;
        }
    // Matches the five-vertex minimum of s2a_convert_line: if no line can qualify, nothing is
    // allocated and the size stays 0.
    if (longest <= 4)
        return 0;
    array->points = static_cast<S2aPoint*>(mem_alloc(std::uint32_t(sizeof(S2aPoint)) * std::uint32_t(longest)));
    array->size = array->points ? longest : 0;
    return array->size;
}

void s2a_array_free(S2aArray* array)
{
    if (array->points)
        mem_free(array->points, std::uint32_t(sizeof(S2aPoint)) * std::uint32_t(array->size));
    *array = S2aArray{};
}

// ---- the layer-wide conversion ----------------------------------------------------------

struct S2aArcRef {
    ItemRef* ref;
    Item* item;
    ListHead* list;
};

// The comparison is strict, so with a tolerance of 0 even coinciding points are not near.
bool s2a_near(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by, std::int32_t t)
{
    return geo_distance(ax, ay, bx, by) < t;
}

// Deletes the arc and adds one with the new geometry, its radius measured from the new start
// point. The old pointer is dead on return, so callers must store the result, which may be null,
// in their reference.
Item* s2a_replace_arc(AppState* app, ListHead* list, Item* like, const ArcGeom& a)
{
    // Owner and fields are read before the deletion.
    void* owner = itm_owner(like);
    Item copy = *like;
    const std::int32_t r = geo_distance(a.cx, a.cy, a.sx, a.sy);
    s2a_show(app, list, like, 6);
    itm_delete(app, list, like, 1);
    const DrawAttr attr = s2a_attr_of(&copy);
    Item* made = itm_add_arc(app, list, a.cx, a.cy, r, a.sx, a.sy, a.ex, a.ey, &attr, owner, 1);
    if (made) {
        made->group = copy.group;
        made->sr = copy.sr;
        s2a_show(app, list, made, 0);
    }
    return made;
}

// Continuing arcs of one D-code and list with nearby centres become one.
int s2a_merge_arcs(AppState* app, ListHead* arcs, std::int32_t t)
{
    int merged = 0;
    for (auto* a = static_cast<ItemRef*>(arcs->first); a; a = a->next) {
        bool again = true;
        // A merge moves an end of a, so arcs already passed over may touch it now; the scan
        // restarts behind a until a pass finds nothing.
        while (again) {
            again = false;
            // Read again on each pass, as the merge before it replaced the item.
            Item* ai = ref_item(a);
            ListHead* alist = ref_owner_list(a);
            for (auto* b = a->next; b; b = b->next) {
                Item* bi = ref_item(b);
                if (!ai || !bi || bi->aperture != ai->aperture || ref_owner_list(b) != alist)
                    continue;
                const ItemArc& x = ai->u.arc;
                const ItemArc& y = bi->u.arc;
                if (!s2a_near(x.cx, x.cy, y.cx, y.cy, t))
                    continue;
                ArcGeom m{x.cx, x.cy, 0, 0, 0, 0};
                // Either b leads into a or a leads into b, and the start-to-end direction is kept.
                // With a from 0 to 90 degrees and b from 90 to 150, the second case applies and
                // the result runs from 0 to 150.
                if (s2a_near(y.ex, y.ey, x.sx, x.sy, t)) {
                    m.sx = y.sx, m.sy = y.sy, m.ex = x.ex, m.ey = x.ey;
                } else if (s2a_near(y.sx, y.sy, x.ex, x.ey, t)) {
                    m.sx = x.sx, m.sy = x.sy, m.ex = y.ex, m.ey = y.ey;
                } else {
                    continue;
                }
                // the merged arc keeps a's centre and radius: its ends on a's circle
                const DbPoint s = sel_point_toward(x.cx, x.cy, x.r, m.sx, m.sy);
                const DbPoint e = sel_point_toward(x.cx, x.cy, x.r, m.ex, m.ey);
                m.sx = s.x, m.sy = s.y, m.ex = e.x, m.ey = e.y;
                // The references x and y point into the two items, so m has to be complete before
                // either is deleted.
                s2a_show(app, alist, bi, 6);
                itm_delete(app, alist, bi, 1);
                // b leaves the list before the scan restarts; the break below keeps the loop from
                // reading its next pointer after the release.
                ref_list_remove(arcs, b);
                ref_release(b);
                Item* made = s2a_replace_arc(app, alist, ai, m);
                ref_set_item(a, made);
                ++merged;
                // If the new arc could not be made, a has no item left and its scan ends;
                // s2a_list_compact drops the reference later.
                again = made != nullptr;
                break;
            }
        }
    }
    return merged;
}

// Line vertices from the line's end at (ex, ey) that lie on the arc's
// circle; the index of the last one absorbed, -1 when none. The vertices
// run from that end.
int s2a_absorb_from(const ItemArc& a, const DbPoint* v, int n, DbPoint* end, std::int32_t t)
{
    int last = -1;
    // Vertex 0 is the one touching the arc, so the test starts at 1.
    for (int k = 1; k < n; ++k) {
        // A vertex must lie within t of the circle and near the last one taken: for a radius of
        // 100000 the step has to be under 17500. The first vertex to fail either test ends the
        // run, even if later ones would fit.
        const double off = std::fabs(geo_distance_f(a.cx, a.cy, v[k].x, v[k].y) - a.r);
        const double step = geo_distance_f(end->x, end->y, v[k].x, v[k].y);
        if (off >= t || step >= kS2aAbsorbStep * a.r)
            break;
        *end = v[k];
        last = k;
    }
    return last;
}

// Each arc takes line vertices that continue it at either end (at most one
// line per arc); 1 when anything was absorbed.
int s2a_extend_arcs(AppState* app, ListHead* arcs, ListHead* lines, std::int32_t t)
{
    int any = 0;
    for (auto* a = static_cast<ItemRef*>(arcs->first); a; a = a->next) {
        Item* ai = ref_item(a);
        if (!ai)
            continue;
        ListHead* alist = ref_owner_list(a);
        for (auto* l = static_cast<ItemRef*>(lines->first); l; l = l->next) {
            Item* li = ref_item(l);
            if (!li || li->aperture != ai->aperture || ref_owner_list(l) != alist)
                continue;
            const int n = vtx_count(itm_vertices(li));
            if (n < 2)
                continue;
            // A scratch copy, so that the order can be reversed without touching the line.
            DbPoint* v = static_cast<DbPoint*>(mem_alloc(std::uint32_t(sizeof(DbPoint)) * std::uint32_t(n)));
            // Ends the whole pass, still reporting what earlier arcs absorbed.
            if (!v)
                return any;
            int k = 0;
            for (VertexNode* p = vtx_first(itm_vertices(li)); p; p = vtx_next(p))
                v[k++] = DbPoint{p->x, p->y};
            const ItemArc& x = ai->u.arc;
            ArcGeom m{x.cx, x.cy, x.sx, x.sy, x.ex, x.ey};
            int last = -1;
            bool reversed = false;
            // at the arc's end, then at its start
            for (int side = 0; side < 2 && last < 0; ++side) {
                const DbPoint at = side == 0 ? DbPoint{x.ex, x.ey} : DbPoint{x.sx, x.sy};
                reversed = false;
                // The line is turned so that its touching vertex comes first, as s2a_absorb_from
                // expects.
                if (s2a_near(v[n - 1].x, v[n - 1].y, at.x, at.y, t)) {
                    for (int i = 0; i < n / 2; ++i)
                        std::swap(v[i], v[n - 1 - i]);
                    reversed = true;
                } else if (!s2a_near(v[0].x, v[0].y, at.x, at.y, t)) {
                    continue;
                }
                DbPoint end = at;
                last = s2a_absorb_from(x, v, n, &end, t);
                if (last >= 0) {
                    if (side == 0)
                        m.ex = end.x, m.ey = end.y;
                    else
                        m.sx = end.x, m.sy = end.y;
                } else if (reversed) {
                    // Nothing was absorbed at this end, so the original order is restored before
                    // the other end is tried.
                    for (int i = 0; i < n / 2; ++i)
                        std::swap(v[i], v[n - 1 - i]);
                }
            }
            // This line gives the arc nothing; the next one is tried.
            if (last < 0) {
                mem_free(v, std::uint32_t(sizeof(DbPoint)) * std::uint32_t(n));
                continue;
            }
            // List, fields and owner are saved before the line is deleted, since the remainder is
            // built from them.
            ListHead* llist = ref_owner_list(l);
            Item like = *li;
            void* owner = itm_owner(li);
            s2a_show(app, llist, li, 6);
            itm_delete(app, llist, li, 1);
            Item* rest = nullptr;
            // The remainder starts at the last absorbed vertex, where the arc now ends: of six
            // vertices with last 3, vertices 3, 4 and 5 stay a line. With last 5 the line is used
            // up.
            if (last < n - 1) {
                ListHead* keep = vtx_list_new();
                for (int i = last; i < n; ++i)
                    vtx_append(keep, v[i].x, v[i].y, 0);
                const DrawAttr attr = s2a_attr_of(&like);
                rest = itm_add_line(app, llist, keep, &attr, owner, 1);
                if (rest) {
                    rest->group = like.group;
                    rest->sr = like.sr;
                    s2a_show(app, llist, rest, 0);
                } else {
                    vtx_list_free(keep, 1);
                }
            }
            // The reference now holds the remainder, which later arcs may shorten further, or
            // null, which the loop above skips.
            ref_set_item(l, rest);
            mem_free(v, std::uint32_t(sizeof(DbPoint)) * std::uint32_t(n));
            // Replaces the arc that ai and x refer to, so neither may be used after this; the
            // break leaves the inner loop at once.
            ref_set_item(a, s2a_replace_arc(app, alist, ai, m));
            any = 1;
            break;
        }
    }
    return any;
}

// The layer's items of one kind (1 lines, 4 arcs) in its extents.
ListHead* s2a_layer_items(AppState* app, LayerRec* layer, int kind)
{
    SelectionFilter* f = edit_filter_new(app);
    if (!f)
        return nullptr;
    // All layers go off before the wanted one goes on.
    edit_filter_reset_layers(app, f, 0);
    edit_filter_set_draw_layer(app, f, layer, 1);
    lines_filter_kinds(app, f, kind == 4);
    // Comes after lines_filter_kinds, which begins by resetting all kinds and would undo this
    // setting.
    edit_filter_set_kind(app, f, 1, kind == 1);
    Box box{};
    sel_box_empty(&box);
    ListHead* found = nullptr;
    // Null is returned when there is no filter or no extents. Otherwise the list is the caller's,
    // to be freed with s2a_list_free.
    if (sel_layer_extents(app, layer, &box))
        found = pick_items_collect(app, box.minx, box.maxy, box.maxx, box.miny, 1, 0, f);
    edit_filter_free(app, f);
    return found;
}

void s2a_list_free(ListHead* list)
{
    if (!list)
        return;
    // The references are released first, while the head still leads to them.
    ref_release_list(list);
    lst_free_head(list);
}

// drops references whose item is gone
void s2a_list_compact(ListHead* list)
{
    for (auto* r = static_cast<ItemRef*>(list->first); r;) {
        // Fetched before r may be released.
        ItemRef* next = r->next;
        if (!ref_item(r)) {
            ref_list_remove(list, r);
            ref_release(r);
        }
        r = next;
    }
}

// ---- the command ------------------------------------------------------------------------

bool s2a_window_bit(AppState* app) { return (app->session->select_mode & kS2aWindowBit) != 0; }

void s2a_toolbar(AppState* app)
{
    ui_toolbar_clear(app);
    ui_toolbar_add_gap(app, 10);
    ui_toolbar_add(app, 1183);
    ui_toolbar_add(app, 1184);
    ui_toolbar_add_tab(app, 2, 7.0 / 12.0);
    ui_toolbar_add(app, 1128);
    ui_toolbar_add(app, 1153);
    ui_toolbar_arrange(app);
    ui_toolbar_show_arc_type(app, g_s2a_type);
}

// Run at the start and again on resume, so the filter follows the layers shown and the D-code text
// of that moment. Arcs stay off, as only lines are converted.
void s2a_filter_setup(AppState* app, SelectionFilter* f)
{
    edit_filter_range_reset(f);
    lines_filter_shown_layers(app, f);
    edit_filter_parse_dcodes(app, f, app->session->filter_texts[0]);
    lines_filter_kinds(app, f, 0);
}

void s2a_clear_selection(AppState* app)
{
    // Redrawn normally before clearing, while the references are still there to draw.
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 1);
}

// Puts back the select mode, snap setting and toolbar that the command changed. Reached from the
// end event and from a back event in modes 0 and 2.
void s2a_finish(AppState* app)
{
    chg_band(app, nullptr, false);
    app->session->select_mode = g_s2a.saved_select_mode;
    app_snap_object_set(app, g_s2a.saved_snap);
    edit_filter_free(app, g_s2a.filter);
    // The next start passes this pointer to edit_filter_free, so it must not keep the freed
    // filter.
    g_s2a.filter = nullptr;
    s2a_clear_selection(app);
    app->command->done = 1;
    ui_toolbar_build(app);
}

// OK only posts the conversion with the current arc type and leaves the selection for it to work
// on; any other answer drops the selection.
void s2a_ask(AppState* app)
{
    if (ui_message_box_style(app, "Convert any segmented arcs in the selected items to true arcs?", "Segment->Arcs",
                             plat::MB_OKCANCEL) == plat::IDOK)
        cmd_macro_post(app, 10299, g_s2a_type, 0, 0, 0, 0, nullptr);
    else
        s2a_clear_selection(app);
}

void s2a_event(AppState* app, std::int32_t x, std::int32_t y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart:
        c->done = 0;
        // Both settings are saved before s2a_prompt, which runs after this event and sets the snap
        // to suit the mode.
        g_s2a.saved_select_mode = app->session->select_mode;
        g_s2a.saved_snap = app_snap_object_on(app);
        s2a_toolbar(app);
        g_s2a.window_bit = s2a_window_bit(app);
        g_s2a.mode = g_s2a.window_bit ? 2 : 0;
        edit_filter_free(app, g_s2a.filter);
        g_s2a.filter = edit_filter_new(app);
        if (!g_s2a.filter) {
            c->done = 1;
            return;
        }
        s2a_filter_setup(app, g_s2a.filter);
        break;
    case kEventPoint:
        switch (g_s2a.mode) {
        case 0:
            // A single pick is converted without a question. In a macro nothing is posted from
            // here.
            if (chg_pick_near(app, x, y, 1, g_s2a.filter)) {
                draw_ref_list(app, app->selection, 4);
                if (!c->macro_running)
                    cmd_macro_post(app, 10299, g_s2a_type, 0, 0, 0, 0, nullptr);
            }
            break;
        case 1:
            // With Ctrl the pick edits the selection, and dropped lines are purged before it is
            // redrawn; without Ctrl the point is the first corner of a new window.
            if (app->session->select_mode & kS2aCtrlBit) {
                if (chg_pick_near(app, x, y, 1, g_s2a.filter)) {
                    edit_sel_purge_dropped(app);
                    draw_ref_list(app, app->selection, 4);
                }
            } else {
                g_s2a.corner = ChgWindow{x, y};
                g_s2a.mode = 3;
            }
            break;
        case 2:
            g_s2a.corner = ChgWindow{x, y};
            g_s2a.mode = 3;
            break;
        default: {
            chg_band(app, nullptr, false);
            // The corners may come in any order, hence the normalizing.
            Box box{g_s2a.corner.x, g_s2a.corner.y, x, y};
            geo_box_normalize(&box);
            // A window that selects something leads to mode 1, where lines can be added or
            // dropped; an empty one goes back to waiting for a first corner.
            g_s2a.mode = chg_pick_area(app, &box, g_s2a.filter) ? 1 : 2;
            draw_ref_list(app, app->selection, 4);
            break;
        }
        }
        break;
    // Back undoes one stage: a selection is put to the question, a first corner is given up, and
    // with neither the command finishes.
    case kEventBack:
        switch (g_s2a.mode) {
        case 1:
            if (!c->macro_running)
                s2a_ask(app);
            g_s2a.mode = 2;
            break;
        case 3:
            chg_band(app, nullptr, false);
            g_s2a.mode = 2;
            break;
        default:
            s2a_finish(app);
            break;
        }
        break;
    case kEventEnd:
        s2a_finish(app);
        break;
    // Only the band is removed. Mode and corner stay, so s2a_command draws it again on resume if
    // the second corner is still awaited.
    case kEventSuspend:
        chg_band(app, nullptr, false);
        break;
    case kEventResume: {
        s2a_toolbar(app);
        if (g_s2a.filter)
            s2a_filter_setup(app, g_s2a.filter);
        const bool window = s2a_window_bit(app);
        // A changed window bit is noticed here alone. When window mode is switched off with a
        // selection pending, the question comes before the mode falls back to single picks.
        if (window != g_s2a.window_bit) {
            g_s2a.window_bit = window;
            if (!window && g_s2a.mode == 1 && app->selection && app->selection->first && !c->macro_running)
                s2a_ask(app);
            g_s2a.mode = window ? 2 : 0;
        }
        break;
    }
    default:
        break;
    }
}

void s2a_prompt(AppState* app)
{
    static const char* const kPrompts[4] = {
        "Segments->Arc: Select Line, Right Button: Cancel ...",
        "Segments->Arc: Cntl: Add/Delete, Right Button: Process...",
        "Segments->Arc: Select Search Area, Right Button: Cancel ...",
        "Segments->Arc: Select Second Corner of Search Area...",
    };
    // Snapping is on while lines are picked (modes 0 and 1) and off for window corners, which are
    // free points.
    const int snap = g_s2a.mode <= 1 ? 1 : 0;
    if (app_snap_object_on(app) != snap)
        app_snap_object_set(app, snap);
    ui_status_message(app, kPrompts[g_s2a.mode & 3]);
}

}  // namespace

int s2a_arc_type() { return g_s2a_type; }

int s2a_set_arc_type(AppState* app, int type)
{
    // Stored even without an application state; only the toolbar display needs one.
    g_s2a_type = type;
    if (app)
        ui_toolbar_show_arc_type(app, type);
    return 1;
}

// Returns 0 only when cancelled in the meter. Lines converted by then stay converted, so a caller
// who wants all or nothing must take the undo step back.
int s2a_convert_lines(AppState* app, ListHead* list, int type, int fixed, std::int32_t tolerance)
{
    if (!app || !list)
        return 1;
    S2aArray array;
    s2a_array_for(&array, list);
    ui_progress_close();
    ui_progress("Segment->Arcs", 0);
    const int count = ref_list_count(list);
    int done = 0, found = 0;
    bool cancelled = false;
    for (auto* r = static_cast<ItemRef*>(list->first); r && !cancelled; r = r->next) {
        Item* item = r->kind == 1 ? ref_item(r) : nullptr;
        ListHead* owner_list = ref_owner_list(r);
        if (item && owner_list && itm_kind(item) == kItemLine) {
            // Without a fixed tolerance each line gets one fortieth of its aperture's largest
            // dimension: 254000 (20 mil) gives 6350 (0.5 mil).
            const std::int32_t t =
                fixed ? tolerance : apt_table_entry_max_dimension(app->apertures, item->aperture) / 40;
            draw_ref(app, r, 4);
            const int arcs = s2a_convert_line(app, owner_list, item, &array, type, t);
            if (arcs) {
                found += arcs;
                char text[96];
                str_format(text, sizeof text, "Found %d Arcs, Processed %d of %d lines ...", found, done + 1, count);
                ui_progress_text(text);
                // The line was deleted by the conversion, so its reference must let go of it. The
                // emptied reference stays in the list, which keeps this loop's next pointer valid.
                ref_set_item(r, nullptr);
            } else {
                draw_ref(app, r, 0);
            }
        }
        ++done;
        cancelled = !ui_progress(nullptr, count ? 100 * done / count : 100);
    }
    ui_progress_close();
    s2a_array_free(&array);
    return cancelled ? 0 : 1;
}

int s2a_convert_selection(AppState* app, int type)
{
    ListHead* selection = app ? app->selection : nullptr;
    if (!selection)
        return 0;
    draw_ref_list(app, selection, 0);
    // The join treats a highlighted line as already used and skips it, so the selection's
    // highlight bits must be off before gathering.
    ref_list_unhighlight(selection);
    // The step starts before the join, so taking it back after a cancelled conversion also
    // restores the lines that were joined. A cancelled join has changed no lines yet.
    undo_begin_step(app);
    if (join_lines_collect(app, selection, 1, kS2aJoinTolerance, 1, kS2aCollectTitle, kS2aJoinTitle) &&
        !s2a_convert_lines(app, selection, type, 0, 0))
        undo_take_back(app);
    // Empties the list but keeps its head, which the application state still points to.
    ref_release_list(selection);
    return 1;
}

int s2a_convert_layer(AppState* app, LayerRec* layer, int type, std::int32_t tolerance)
{
    if (!app || !layer)
        return 1;
    if (ListHead* lines = s2a_layer_items(app, layer, 1)) {
        // As for the selection, highlighted lines would be left out of the join.
        ref_list_unhighlight(lines);
        if (join_lines_collect(app, lines, 1, kS2aJoinTolerance, 1, kS2aCollectTitle, kS2aJoinTitle))
            s2a_convert_lines(app, lines, type, 1, tolerance);
        s2a_list_free(lines);
    }
    // Collected after the conversion, so that new arcs and those already on the layer can be
    // merged together.
    ListHead* arcs = s2a_layer_items(app, layer, 4);
    if (!arcs)
        return 1;
    s2a_merge_arcs(app, arcs, tolerance);
    // Dropped here because a failed replacement leaves a reference without an item.
    s2a_list_compact(arcs);
    // The lines are collected anew, since joining and converting replaced items of the earlier
    // list.
    if (ListHead* lines = s2a_layer_items(app, layer, 1)) {
        // Absorbing vertices moves arc ends, which can bring two arcs together; only then is a
        // second merge needed.
        if (s2a_extend_arcs(app, arcs, lines, tolerance)) {
            s2a_list_compact(arcs);
            s2a_merge_arcs(app, arcs, tolerance);
        }
        s2a_list_free(lines);
    }
    s2a_list_free(arcs);
    return 1;
}

int s2a_command(AppState* app, int x, int y, int event)
{
    // The feedback is taken off before the event draws anything and put back after the prompt, so
    // every path has to reach the redraw below.
    ui_feedback_erase(app);
    s2a_event(app, x, y, event);
    if (!app->command->done && event != kEventSuspend && event != kEventEnd) {
        // The band is drawn again after each event that leaves the command waiting for the second
        // corner.
        if (g_s2a.mode == 3)
            chg_band(app, &g_s2a.corner, true);
        s2a_prompt(app);
    }
    ui_feedback_redraw(app);
    return 1;
}
