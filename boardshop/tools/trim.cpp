// Trimming line items against a trimmer (a polyline, circle or arc): each
// selected segment is cut at its crossings with the trimmer, the stretch
// that meets the search box goes, and the line is rebuilt from the pieces
// that remain.
#include "tools/trim.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "plat/msgbox.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "tools/tools.h"

namespace {

using TrimPiece = std::vector<DbPoint>;

// Order by x, then by y for equal x. It sorts the crossings of a segment, and trim_cut_segment
// uses the same order to tell which way the segment runs, so the two uses must stay in step.
bool trim_before(const DbPoint& a, const DbPoint& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }

bool trim_same(const DbPoint& a, const DbPoint& b) { return a.x == b.x && a.y == b.y; }

// The bounding box of the trimmer. A line without vertices leaves the box inverted, and
// trim_box_clear_of_trimmer then takes it as lying apart from the search box.
Box trim_extents(const Trimmer* t)
{
    // Box is filled in the order minx, maxy, maxx, miny. The start values are inside out, so the
    // first vertex replaces all four sides.
    Box box{kSelEmptyCoord, -kSelEmptyCoord, -kSelEmptyCoord, kSelEmptyCoord};
    if (t->kind == kTrimLine) {
        for (VertexNode* v = vtx_first(t->line); v; v = vtx_next(v)) {
            box.minx = std::min(box.minx, v->x);
            box.maxx = std::max(box.maxx, v->x);
            box.miny = std::min(box.miny, v->y);
            box.maxy = std::max(box.maxy, v->y);
        }
    } else if (t->kind == kTrimCircle) {
        box = Box{t->cx - t->r, t->cy + t->r, t->cx + t->r, t->cy - t->r};
    } else if (t->kind == kTrimArc) {
        // The arc record holds no radius; it is the distance from the centre to the start point.
        const ArcGeom& a = t->arc;
        geo_arc_extents(&box, a.cx, a.cy, geo_distance(a.cx, a.cy, a.sx, a.sy), a.sx, a.sy, a.ex, a.ey);
    }
    return box;
}

// The crossings of segment a-b with the trimmer, ordered by x then y.
std::vector<DbPoint> trim_crossings(const Trimmer* t, DbPoint a, DbPoint b)
{
    std::vector<DbPoint> out;
    if (t->kind == kTrimLine) {
        VertexNode* p = vtx_first(t->line);
        for (VertexNode* q = vtx_next(p); p && q; p = q, q = vtx_next(q)) {
            DbPoint c{};
            const int r = geo_segment_intersect_f(a.x, a.y, b.x, b.y, p->x, p->y, q->x, q->y, 1, &c.x, &c.y);
            // Only results 1 and 2 add a crossing; for other results c is ignored.
            if (r == 1 || r == 2)
                out.push_back(c);
        }
    } else {
        DbPoint c[2]{};
        const int n = t->kind == kTrimCircle
                          ? geo_segment_circle_intersect(a.x, a.y, b.x, b.y, t->cx, t->cy, t->r, &c[0], &c[1])
                          : geo_segment_arc_intersect(a.x, a.y, b.x, b.y, &t->arc, &c[0], &c[1]);
        for (int i = 0; i < n && i < 2; ++i)
            out.push_back(c[i]);
    }
    std::sort(out.begin(), out.end(), trim_before);
    // A trimmer line with a vertex on a-b can report the same point for both of its segments that
    // meet there. Unique only drops equal neighbours, so the sort has to come first: (5,0), (2,0),
    // (5,0) becomes (2,0), (5,0).
    out.erase(std::unique(out.begin(), out.end(), trim_same), out.end());
    return out;
}

// a-b onto the current piece: nothing for a zero-length pair; a new piece
// starts with a
void trim_piece_append(std::vector<TrimPiece>& pieces, bool& open, DbPoint a, DbPoint b)
{
    // Leaving before open is touched matters: when a cut reaches exactly to b, no piece is started
    // here and the next segment starts one at its own first point.
    if (trim_same(a, b))
        return;
    if (!open) {
        pieces.push_back({a});
        open = true;
    }
    // Usually a is already the last point, because segments follow one another, and only b is
    // added; the shared vertex is not doubled.
    if (!trim_same(pieces.back().back(), a))
        pieces.back().push_back(a);
    pieces.back().push_back(b);
}

// Cuts a-b: the first stretch between consecutive points of (a, crossings,
// b) that meets the box goes. true when something was cut.
bool trim_cut_segment(const Trimmer* t, DbPoint a, DbPoint b, const Box* box, std::vector<TrimPiece>& pieces,
                      bool& open)
{
    std::vector<DbPoint> cross = trim_crossings(t, a, b);
    // The crossings come in ascending order but are needed from a to b. For a = (10,0), b = (0,0)
    // with crossings at x 3 and 7, the list is turned into 7, 3.
    if (trim_before(b, a))
        std::reverse(cross.begin(), cross.end());
    // A segment the trimmer does not cross is kept whole, even when it meets the search box.
    if (cross.empty()) {
        trim_piece_append(pieces, open, a, b);
        return false;
    }
    // Neighbouring points of run bound the stretches. In the example run is 10, 7, 3, 0; a box
    // around x = 5 meets the stretch 7 to 3, which leaves 10 to 7 and 3 to 0.
    std::vector<DbPoint> run{a};
    run.insert(run.end(), cross.begin(), cross.end());
    run.push_back(b);
    for (std::size_t i = 0; i + 1 < run.size(); ++i) {
        if (!geo_segment_meets_box(run[i].x, run[i].y, run[i + 1].x, run[i + 1].y, box))
            continue;
        // The part before the cut goes in as one straight segment from a, so crossings passed on
        // the way do not become vertices of the new line.
        trim_piece_append(pieces, open, a, run[i]);
        // Closing the piece makes the remainder after the cut start a new one; otherwise the two
        // sides of the gap would be joined again.
        open = false;
        trim_piece_append(pieces, open, run[i + 1], b);
        return true;
    }
    trim_piece_append(pieces, open, a, b);
    return false;
}

// A segment is identified by the vertex it starts at, compared by address, so the references must
// come from this very line and be read before it is replaced.
bool trim_selected(ListHead* segments, VertexNode* start)
{
    for (auto* r = static_cast<ItemRef*>(segments ? segments->first : nullptr); r; r = r->next)
        if (r->kind == 10 && ref_vertex(r) == start)
            return true;
    return false;
}

// The trimmed item replaced by one line per piece, in the same list and
// owner, with its attributes.
void trim_replace_item(AppState* app, Item* item, const std::vector<TrimPiece>& pieces, ListHead* list)
{
    // Drawn in the erasing mode while the item still exists. Attributes, owner and target list are
    // likewise read before itm_delete.
    draw_item(app, item, 6);
    DrawAttr attr{};
    itm_get_attr(item, &attr);
    undo_begin_step(app);
    void* owner = itm_index_prev(item) ? itm_owner(item) : nullptr;
    const bool cam = app->current_editor == kEditorCam;
    int index = 0;
    ListHead* target = list;
    // In the CAM editor the new lines go to the item list of the owning net record if there is
    // one, and otherwise to the editor's list; index is set to 1 in both cases. Other editors take
    // list and index from itm_list_of_editor.
    if (cam) {
        target = owner ? net_items(static_cast<NetRec*>(owner)) : itm_list_of_editor(app, &index);
        index = 1;
    } else {
        target = itm_list_of_editor(app, &index);
    }
    // The delete and the additions below follow one undo_begin_step. With no pieces left, the item
    // is deleted and nothing takes its place.
    itm_delete(app, list, item, 1);
    for (const TrimPiece& piece : pieces) {
        if (piece.size() < 2)
            continue;
        ListHead* vertices = vtx_list_new();
        for (const DbPoint& p : piece)
            vtx_append(vertices, p.x, p.y, 0);
        if (Item* line = itm_add_line(app, target, vertices, &attr, owner, index))
            draw_item(app, line, 0);
    }
    app_mark_modified(app);
}

}  // namespace

// Returns 1 when the search box may be used and 0 when the trimmer runs through it or lies inside
// it. A missing trimmer or box also counts as clear. The cheap comparison of extents comes first
// and the exact crossing test last.
int trim_box_clear_of_trimmer(const Trimmer* trimmer, const Box* box)
{
    if (!trimmer || !box || trimmer->kind == kTrimNone)
        return 1;
    const Box t = trim_extents(trimmer);
    if (t.maxx < box->minx || t.miny > box->maxy || t.maxy < box->miny || t.minx > box->maxx)
        return 1;
    // A trimmer wholly inside the box crosses none of its edges, so the tests below would miss it.
    if (t.minx >= box->minx && t.maxx <= box->maxx && t.miny >= box->miny && t.maxy <= box->maxy)
        return 0;
    if (trimmer->kind == kTrimLine) {
        VertexNode* p = vtx_first(trimmer->line);
        for (VertexNode* q = vtx_next(p); p && q; p = q, q = vtx_next(q))
            if (geo_segment_crosses_box_edge(p->x, p->y, q->x, q->y, box))
                return 0;
        return 1;
    }
    // Overlapping extents alone do not block the box: one lying well inside a large circle has no
    // crossings and is clear, so segments can be picked inside a circular trimmer.
    ListHead* crossings = trimmer->kind == kTrimCircle ? geo_box_circle_crossings(box, trimmer->cx, trimmer->cy, trimmer->r)
                                                       : geo_box_arc_crossings(box, &trimmer->arc);
    const bool crosses = crossings && crossings->count > 0;
    if (crossings)
        vtx_list_free(crossings, 1);
    return crosses ? 0 : 1;
}

// Rebuilds one line without the stretches cut from its selected segments. Returns 1 when the line
// was replaced, after which line must not be used by the caller, and 0 when it stays as it was.
int trim_item_segments(AppState* app, const Trimmer* trimmer, Item* line, ListHead* segments, const Box* box)
{
    if (!app || !trimmer || !line || itm_kind(line) != kItemLine)
        return 0;
    // The list holding the line is taken from the first reference that names one. It is read now
    // because the references are released before the line is replaced.
    ListHead* list = nullptr;
    for (auto* r = static_cast<ItemRef*>(segments ? segments->first : nullptr); r && !list; r = r->next)
        list = static_cast<ListHead*>(r->w1);
    std::vector<TrimPiece> pieces;
    // Both flags run over the whole line: open tells whether the next segment continues the last
    // piece, so unselected neighbours stay joined to what remains of a cut segment.
    bool open = false, trimmed = false;
    VertexNode* a = vtx_first(itm_vertices(line));
    for (VertexNode* b = vtx_next(a); a && b; a = b, b = vtx_next(b)) {
        const DbPoint pa{a->x, a->y}, pb{b->x, b->y};
        if (trim_selected(segments, a))
            trimmed = trim_cut_segment(trimmer, pa, pb, box, pieces, open) || trimmed;
        else
            trim_piece_append(pieces, open, pa, pb);
    }
    // The references point to vertices of the line, so they are given back before
    // trim_replace_item deletes it.
    ref_release_list(segments);
    if (!trimmed)
        return 0;
    trim_replace_item(app, line, pieces, list ? list : itm_list_of_editor(app, nullptr));
    return 1;
}

// ---- the command ----

namespace {

// One trim command at a time: its filters, the saved attributes and the
// trimmer with the points entered for it.
struct TrimState {
    SelectionFilter* snap;
    SelectionFilter* segments;
    DrawAttr saved_attr;
    int saved_snap;
    Trimmer trimmer;
    // The points entered for the trimmer. Once it is made, points[0] is used again for the first
    // corner of a selection window.
    DbPoint points[3];
    // Selections in a row that trimmed nothing; the third brings up a hint and starts the count
    // again.
    int failures;
    int command;  // 360..364
};
// Set from the start event until trim_finish. The helpers below use it without a test, so they may
// only run in between; trim_command makes sure of that.
TrimState* g_trim = nullptr;

constexpr int kTrimFeedbackLine = 1, kTrimFeedbackRect = 2, kTrimFeedbackCircle = 3, kTrimFeedbackArc = 6;
constexpr int kTrimAngleLock = 1106, kTrimFilter = 1128;

const char* trim_title(int command)
{
    static const char* const kTitles[] = {"[Trim:Line]", "[Trim:Circle]", "[Trim:Arc]", "[Trim:3Pt Arc]",
                                          "[Trim:2Pt Arc]"};
    return kTitles[command >= 360 && command <= 364 ? command - 360 : 0];
}

// The states of the command: 0, 1 and 2 take the first, second and third point of the trimmer, 3
// takes further points of a line trimmer, 4 picks a single segment, 5 and 6 take the corners of a
// selection window.
const char* trim_prompt(int command, int sub)
{
    switch (sub) {
    case 0:
        return command == 360   ? "Enter Pt of Line. Rt.Btn.to Trim"
               : command == 361 ? "Enter Center of Circle. Rt.Btn.to Exit"
               : command == 362 ? "Enter Center of Arc. Rt.Btn.to Exit"
                                : "Enter First Pt.";
    case 1:
        return command == 361 ? "Enter Radius of Circle." : command == 362 ? "Enter Start Angle." : "Enter Second Pt.";
    case 2:
        return command == 362 ? "Enter End Angle." : "Enter Third Pt.";
    case 3:
        return "Enter Pt of Line. Rt.Btn.to Trim";
    case 4:
        return "Sel. Segment to Trim.'W'=Group Rt.Btn=New Trim";
    case 5:
        return "Sel. 1st Crnr.'W'=Single Rt.Btn=New Trim";
    default:
        return "Sel. 2nd Crnr.'W'=Single";
    }
}

void trim_message(AppState* app, const char* text)
{
    if (!app->command->macro_running)
        ui_message_box_style(app, text, trim_title(g_trim->command), plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// the trimmer drawn in a mode (4 shown, 6 erased) through a scratch item
void trim_draw(AppState* app, int mode)
{
    const Trimmer& t = g_trim->trimmer;
    const DrawAttr attr{app->attr ? app->attr->layer : nullptr, -1, 0, 0};
    Item* item = nullptr;
    // Recording is set to 0 while the scratch item is made, drawn and freed, and put back by the
    // pop below; the two calls must stay paired.
    undo_push_recording(0);
    // A line trimmer with only one point has nothing to draw yet. The item gets a copy of the
    // vertices, so freeing it leaves the trimmer's own list alone.
    if (t.kind == kTrimLine && t.line && vtx_count(t.line) >= 2)
        item = itm_line_new(geo_vertex_list_copy(t.line), &attr);
    else if (t.kind == kTrimCircle)
        item = itm_circle_new(t.cx, t.cy, t.r, &attr);
    else if (t.kind == kTrimArc)
        item = itm_arc_new(t.arc.cx, t.arc.cy, geo_distance(t.arc.cx, t.arc.cy, t.arc.sx, t.arc.sy), t.arc.sx,
                           t.arc.sy, t.arc.ex, t.arc.ey, &attr);
    if (item) {
        draw_item(app, item, mode);
        itm_free(item);
    }
    undo_pop_recording();
}

void trim_free_trimmer(AppState* app)
{
    // Erasing needs the geometry, so it comes before the vertex list is freed. The record is then
    // cleared, which lets trim_finish call this again after a trimmer was dropped.
    trim_draw(app, 6);
    Trimmer& t = g_trim->trimmer;
    if (t.line)
        vtx_list_free(t.line, 1);
    t = Trimmer{};
}

// Entered only for states 0 and 4: the point states share the first set of buttons and the
// selection states the second.
void trim_toolbar(AppState* app, int sub)
{
    ui_toolbar_clear(app);
    if (sub <= 3) {
        ui_toolbar_add_gap(app, 10);
        ui_toolbar_add(app, kTrimAngleLock);
    } else {
        ui_toolbar_add_tab(app, 2, 7.0 / 12.0);
        ui_toolbar_add(app, kTrimFilter);
    }
    ui_toolbar_arrange(app);
}

void trim_filters_setup(AppState* app)
{
    SelectionFilter* seg = g_trim->segments;
    edit_filter_layers_from_display(app, seg);
    edit_filter_set_nc_layers(app, seg);
    // All kinds are switched off first and kind 16 alone is switched on again; the other order
    // would clear it.
    edit_filter_set_all_kinds(app, seg, 0);
    edit_filter_set_kind(app, seg, 16, 1);
    // If the session's filter text does not parse to 0, the segments are not restricted by D-code.
    if (edit_filter_parse_dcodes(app, seg, app->session->filter_texts[0]) != 0)
        edit_filter_set_all_dcodes(app, seg, 1);
    SelectionFilter* snap = g_trim->snap;
    edit_filter_layers_from_display(app, snap);
    edit_filter_set_nc_layers(app, snap);
    edit_filter_set_all_kinds(app, snap, 1);
    for (int kind : {15, 16, 18, 19, 20, 21, 24, 25, 27, 28, 29, 30, 31, 36, 37})
        edit_filter_set_kind(app, snap, kind, 0);
    edit_filter_set_kind(app, snap, 23, 1);
    // texts and polygon classes only when their snap-to option is set
    const int options = app->session->kind_masks[0];
    const struct {
        int kind, bit;
    } kOptional[] = {{5, 0x001}, {6, 0x002}, {8, 0x040}, {9, 0x080}, {10, 0x100}};
    // With options 0x041, for example, kinds 5 and 8 are switched on and 6, 9 and 10 off.
    for (const auto& o : kOptional)
        edit_filter_set_kind(app, snap, o.kind, (options & o.bit) ? 1 : 0);
}

// Changes the state and does what belongs to entering it. State 0 drops the trimmer and state 4
// draws it, so a new trimmer must be complete before state 4 is entered.
void trim_enter(AppState* app, int sub)
{
    CommandState* c = app->command;
    c->sub_state = sub;
    if (sub == 0) {
        trim_free_trimmer(app);
        g_trim->failures = 0;
    }
    edit_filter_range_reset(g_trim->segments);
    if (sub == 0 || sub == 4)
        trim_toolbar(app, sub);
    if (sub == 4)
        trim_draw(app, 4);
}

void trim_show(AppState* app)
{
    CommandState* c = app->command;
    char line[160];
    std::snprintf(line, sizeof line, "%s:%s", trim_title(g_trim->command), trim_prompt(g_trim->command, c->sub_state));
    ui_status_message(app, line);
    const DbPoint* p = g_trim->points;
    const std::int32_t first[2] = {p[0].x, p[0].y}, second[2] = {p[1].x, p[1].y};
    // Kind 0 stays for states 0, 4 and 5, which clears the rubber-band feedback.
    int kind = 0;
    switch (c->sub_state) {
    case 1:
        kind = g_trim->command == 361 ? kTrimFeedbackCircle : kTrimFeedbackArc;
        break;
    case 2:
        kind = kTrimFeedbackArc;
        break;
    case 3: {
        // A line trimmer grows from its last vertex, not from points[0], so the feedback follows
        // both added and undone points.
        auto* last = static_cast<VertexNode*>(g_trim->trimmer.line ? g_trim->trimmer.line->last : nullptr);
        const std::int32_t from[2] = {last ? last->x : 0, last ? last->y : 0};
        ui_feedback_set(app, kTrimFeedbackLine, from, nullptr);
        return;
    }
    case 6:
        kind = kTrimFeedbackRect;
        break;
    default:
        break;
    }
    ui_feedback_set(app, kind, kind ? first : nullptr, kind == kTrimFeedbackArc && c->sub_state == 2 ? second : nullptr);
}

// the point snapped to an object when object snap is on
DbPoint trim_snap(AppState* app, std::int32_t x, std::int32_t y)
{
    // A successful pick is read back from the session's cursor position. Without one, the entered
    // point is used unchanged.
    if (app_snap_object_on(app) && edit_pick_toggle(app, x, y, g_trim->snap, 0))
        return DbPoint{app->session->cursor_x, app->session->cursor_y};
    return DbPoint{x, y};
}

void trim_made(AppState* app)
{
    app_snap_object_set(app, 1);
    trim_enter(app, 4);
}

// Trims what the search box selects: the nearest segment (pick) or every
// segment in or across the window, item by item.
void trim_select(AppState* app, const Box& box, bool window, std::int32_t x, std::int32_t y)
{
    // Tested before anything is picked; a refused box does not add to failures.
    if (!trim_box_clear_of_trimmer(&g_trim->trimmer, &box)) {
        trim_message(app, "Selection Ignored - Search Window Cannot Cross Trimmer");
        return;
    }
    int trimmed = 0;
    if (!window) {
        ItemRef* ref = pick_item_near(app, x, y, app_snap_distance(app), g_trim->segments);
        if (ref && ref->kind == 10) {
            ListHead one{};
            ref_list_append(&one, ref);
            // The picked reference goes into a list on the stack, which trim_item_segments
            // releases together with it.
            trimmed = trim_item_segments(app, &g_trim->trimmer, ref_item(ref), &one, &box);
        } else if (ref) {
            ref_release(ref);
        }
    } else if (ListHead* found = pick_items_collect(app, box.minx, box.maxy, box.maxx, box.miny, 1, 0,
                                                    g_trim->segments)) {
        // Takes the references of one item out of found in each round. With A1, B1, A2 the first
        // round moves A1 and A2 and leaves B1. A line must be trimmed in one call, because
        // trimming replaces it and references left over would point to the deleted item.
        while (auto* first = static_cast<ItemRef*>(found->first)) {
            Item* item = ref_item(first);
            ListHead same{};
            for (ItemRef* r = first; r;) {
                // Read before the reference is moved, since moving it to the other list changes
                // its next link.
                ItemRef* next = r->next;
                if (ref_item(r) == item)
                    ref_list_append(&same, ref_list_remove(found, r));
                r = next;
            }
            if (first->kind == 10)
                trimmed += trim_item_segments(app, &g_trim->trimmer, item, &same, &box);
            else
                ref_release_list(&same);
        }
        ref_release_list(found);
        lst_free_head(found);
    }
    if (trimmed) {
        g_trim->failures = 0;
    } else if (!app->command->macro_running && ++g_trim->failures >= 3) {
        trim_message(app, "Select Line Segments that Cross Trimmer");
        g_trim->failures = 0;
    }
}

void trim_arc_from(AppState* app, DbPoint centre, DbPoint start, DbPoint end)
{
    // This clears the trimmer record, so the kind and geometry are set only afterwards.
    trim_free_trimmer(app);
    g_trim->trimmer.kind = kTrimArc;
    g_trim->trimmer.arc = ArcGeom{centre.x, centre.y, start.x, start.y, end.x, end.y};
    trim_made(app);
}

// Handles an entered point according to the state. Up to state 3 it is snapped and builds the
// trimmer; from state 4 on the raw position selects what to trim.
void trim_point(AppState* app, std::int32_t x, std::int32_t y)
{
    CommandState* c = app->command;
    DbPoint* p = g_trim->points;
    const int cmd = g_trim->command;
    const int sub = c->sub_state;
    if (sub <= 3) {
        const DbPoint q = trim_snap(app, x, y);
        if (sub == 0) {
            p[0] = q;
            if (cmd == 360) {
                trim_free_trimmer(app);
                g_trim->trimmer.kind = kTrimLine;
                g_trim->trimmer.line = vtx_list_new();
                vtx_append(g_trim->trimmer.line, q.x, q.y, 0);
                cmd_step_undo_on(app);
                // Recording stays pushed for as long as state 3 lasts. Each way out of that state,
                // and a suspend, has to pop it.
                undo_push_recording(1);
                trim_enter(app, 3);
            } else {
                trim_enter(app, 1);
            }
            return;
        }
        if (sub == 3) {
            auto* last = static_cast<VertexNode*>(g_trim->trimmer.line->last);
            // Repeating the last point adds nothing, so no zero-length trimmer segment arises.
            if (last->x != q.x || last->y != q.y) {
                trim_draw(app, 6);
                vtx_append(g_trim->trimmer.line, q.x, q.y, 0);
                trim_draw(app, 4);
            }
            return;
        }
        // The test covers state 2 as well, so a third point on the first is passed over too.
        if (q.x == p[0].x && q.y == p[0].y)
            return;  // a second point on the first is ignored
        if (sub == 1) {
            p[1] = q;
            if (cmd == 361) {
                trim_free_trimmer(app);
                g_trim->trimmer = Trimmer{kTrimCircle, nullptr, p[0].x, p[0].y, geo_distance(p[0].x, p[0].y, q.x, q.y),
                                          ArcGeom{}};
                trim_made(app);
            } else if (cmd == 364) {
                const std::int32_t dx = std::abs(q.x - p[0].x), dy = std::abs(q.y - p[0].y);
                DbPoint centre{};
                std::int32_t r = 0;
                // Both differences cannot be zero here, so this holds when the points lie level or
                // upright to each other; they then span a diameter. Otherwise the last argument
                // follows the longer side: dx 3, dy 8 passes 1, dx 8, dy 3 passes 0.
                if ((dx == 0) != (dy == 0))
                    geo_circle_on_diameter(p[0].x, p[0].y, q.x, q.y, &centre, &r);
                else
                    geo_circle_tangent_axis(p[0].x, p[0].y, q.x, q.y, &centre, &r, dx <= dy ? 1 : 0);
                DbPoint s = p[0], e = q;
                if (poly_turn_sign(q.x, q.y, p[0].x, p[0].y, centre.x, centre.y) > 0)
                    std::swap(s, e);
                trim_arc_from(app, centre, s, e);
            } else {
                trim_enter(app, 2);
            }
            return;
        }
        p[2] = q;
        if (cmd == 362) {
            // The second point fixes both radius and start. The third gives only a direction: the
            // end is placed at distance r from the centre toward it.
            const std::int32_t r = geo_distance(p[0].x, p[0].y, p[1].x, p[1].y);
            trim_arc_from(app, p[0], p[1], sel_point_toward(p[0].x, p[0].y, r, q.x, q.y));
        } else {
            DbPoint centre{};
            std::int32_t r = 0;
            geo_circle_3_points(p[0].x, p[0].y, p[1].x, p[1].y, q.x, q.y, &centre, &r);
            // The first two points are the ends of the arc. The third lies on the circle and
            // decides by its turn sign which end becomes the start.
            DbPoint s = p[0], e = p[1];
            if (poly_turn_sign(q.x, q.y, p[0].x, p[0].y, p[1].x, p[1].y) > 0)
                std::swap(s, e);
            trim_arc_from(app, centre, s, e);
        }
        return;
    }
    const std::int32_t d = app_snap_distance(app);
    if (sub == 4) {
        // A square reaching d to each side: at (100,200) with d = 5 it spans x 95 to 105 and y 195
        // to 205.
        trim_select(app, Box{x - d, y + d, x + d, y - d}, false, x, y);
    } else if (sub == 5) {
        p[0] = DbPoint{x, y};
        trim_enter(app, 6);
    } else {
        // The corners may be entered in any order: (8,2) and then (3,9) give minx 3, maxy 9, maxx
        // 8, miny 2.
        const Box box{std::min(p[0].x, x), std::max(p[0].y, y), std::max(p[0].x, x), std::min(p[0].y, y)};
        trim_select(app, box, true, x, y);
        trim_enter(app, 5);
    }
}

// Ends the command and restores the saved attributes and snap setting. The trimmer is erased and
// the filters freed while g_trim still exists; after the delete none of the helpers above may run.
void trim_finish(AppState* app)
{
    CommandState* c = app->command;
    if (c->sub_state == 3) {
        cmd_step_undo_off(app);
        undo_pop_recording();
    }
    edit_mode_group_only_off(app);
    edit_mode_cross_off(app);
    ui_feedback_set(app, 0, nullptr, nullptr);
    trim_free_trimmer(app);
    *app->attr = g_trim->saved_attr;
    app_snap_object_set(app, g_trim->saved_snap);
    ui_toolbar_build(app);
    edit_filter_free(app, g_trim->snap);
    edit_filter_free(app, g_trim->segments);
    delete g_trim;
    g_trim = nullptr;
    ref_pool_free();
    c->done = 1;
}

void trim_resume_mode(AppState* app)
{
    CommandState* c = app->command;
    // The selection mode may have changed during the suspension. Single picking and window
    // selection are matched to it, and a window with one corner entered is given up when group
    // mode is off.
    const bool group = (app->session->select_mode & 0x80) != 0;
    if (group && c->sub_state == 4)
        c->sub_state = 5;
    else if (!group && (c->sub_state == 5 || c->sub_state == 6))
        c->sub_state = 4;
    trim_filters_setup(app);
    trim_draw(app, 4);
}

}  // namespace

// Null while no trim command runs. The pointer leads into g_trim and is valid only until
// trim_finish.
const Trimmer* trim_current_trimmer() { return g_trim ? &g_trim->trimmer : nullptr; }

// Returns 1 for events taken while the command runs, and 0 when it could not start or is not
// running.
int trim_command(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    if (event == kEventStart) {
        c->done = 0;
        if (g_trim)
            trim_finish(app);
        g_trim = new (std::nothrow) TrimState{};
        if (!g_trim || !(g_trim->snap = edit_filter_new(app)) || !(g_trim->segments = edit_filter_new(app))) {
            // The conditions above stop at the first failure and the segment filter is made last,
            // so it never exists here and only the snap filter is handed back.
            if (g_trim) {
                edit_filter_free(app, g_trim->snap);
                delete g_trim;
                g_trim = nullptr;
            }
            c->done = 1;
            return 0;
        }
        // Set again because trim_finish, run for a command still active, has set done to 1.
        c->done = 0;
        g_trim->command = c->id;
        trim_filters_setup(app);
        edit_group_mode_off(app);
        edit_mode_multiple_off(app);
        edit_mode_inside(app, 0);
        edit_mode_cross_on(app);
        // Saved before the D-code and width are overwritten below; trim_finish and a suspend put
        // these values back.
        g_trim->saved_attr = *app->attr;
        g_trim->saved_snap = app_snap_object_on(app);
        app->attr->dcode = -1;
        app->attr->width = 0;
        trim_enter(app, 0);
        trim_show(app);
        return 1;
    }
    if (!g_trim)
        return 0;
    switch (event) {
    case kEventPoint:
        trim_point(app, x, y);
        break;
    case kEventBack:
        switch (c->sub_state) {
        case 0:
            trim_finish(app);
            return 1;
        case 1:
        case 2:
            trim_enter(app, c->sub_state - 1);
            break;
        // Going back from a line trimmer does not discard it: it ends the point entry and moves on
        // to selecting segments.
        case 3:
            cmd_step_undo_off(app);
            undo_pop_recording();
            app_snap_object_set(app, 1);
            trim_enter(app, 4);
            break;
        case 6:
            trim_enter(app, 5);
            break;
        // From states 4 and 5 the trimmer is dropped and a new one is begun.
        default:
            trim_enter(app, 0);
            break;
        }
        break;
    case kEventEnd:
        trim_finish(app);
        return 1;
    case kEventSuspend:
        if (c->sub_state == 3)
            undo_pop_recording();
        *app->attr = g_trim->saved_attr;
        app_snap_object_set(app, g_trim->saved_snap);
        return 1;
    case kEventResume:
        // Saved afresh, so changes made during the suspension are what the command restores at its
        // end.
        g_trim->saved_attr = *app->attr;
        g_trim->saved_snap = app_snap_object_on(app);
        app->attr->dcode = -1;
        app->attr->width = 0;
        if (c->sub_state == 3)
            undo_push_recording(1);
        trim_resume_mode(app);
        break;
    case kEventUndoStep:
        if (c->sub_state == 3 && g_trim->trimmer.line) {
            trim_draw(app, 6);
            vtx_remove(g_trim->trimmer.line, vtx_last(g_trim->trimmer.line), 0);
            // Once the last remaining point is taken back, state 3 is left, with its recording
            // popped, and the trimmer starts over.
            if (vtx_count(g_trim->trimmer.line) <= 0) {
                cmd_step_undo_off(app);
                undo_pop_recording();
                trim_enter(app, 0);
            } else {
                trim_draw(app, 4);
            }
        }
        break;
    default:
        break;
    }
    if (!c->done)
        trim_show(app);
    return 1;
}

// the command switch's name of the handler
int cmd_edit_trim(AppState* app, int x, int y, int event) { return trim_command(app, x, y, event); }
