// Chamfer and fillet: the corners of drawn lines are cut by a straight
// segment whose ends lie the backoff back along both legs, or rounded by an
// arc of the set radius tangent to both legs. Only corners whose legs are
// long enough and whose angle lies between the minimum and maximum angle are
// worked. Vertices that touch a pad or join more than two segments are asked
// about in single picking and logged to "chamfer.err"/"fillet.err" beside
// the design in window and multiple picking. Each apply is one undo step.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "aperture/aperture.h"
#include "display/draw/mode_draw.h"
#include "edit/change/chg_common.h"
#include "edit/corner/corner.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/file_cmds.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "model/angle_norm.h"

namespace {

// Turns picked corners into chamfers or fillets, for drawn lines and for the locations of NC mill
// paths. corner_command receives the events, corner_select gathers vertices into the application's
// selection and marks them, and corner_work hands a finished selection to corner_apply. There the
// lines are joined and filtered, each corner is measured by corner_check, and the accepted ones
// are rebuilt. The marks matter beyond display: they tell the length test that a leg is shared by
// two corners and tell the fillet code which vertices to round. Settings, filter and window state
// live in g_corner, so only one such command can run at a time.
constexpr std::int32_t kCornerMil = 12700;
constexpr int kCornerRefLineVertex = 9, kCornerRefNcLoc = 46;
constexpr int kCornerNcMillPath = 1, kCornerNcPoint = 0, kCornerNcArc = 2, kCornerNcPlunge = 5, kCornerNcPlungeArc = 6;
constexpr std::uint8_t kCornerWindowBit = 0x80, kCornerMultipleBit = 0x40;

// The settings for the program run and the running command's state.
struct CornerState {
    // The settings outlast a command, while the filter exists only from the start event to
    // corner_finish, which frees it and sets it to null. corner_command tests the filter on resume
    // for that reason.
    CornerSettings settings;
    SelectionFilter* filter = nullptr;
    LayerRec* suspended_layer = nullptr;
    int saved_snap = 0;
    std::uint8_t modes = 0;   // window and multiple bits seen last
    ChgWindow corner;
};
CornerState g_corner;

const char* corner_title() { return g_corner.settings.chamfer ? "Chamfer Vertex" : "Fillet Vertex"; }
const char* corner_verb() { return g_corner.settings.chamfer ? "chamfer" : "fillet"; }

// Gives null for any reference that is not a vertex of a line item, so callers use it both to
// fetch the line and to tell line references from NC ones.
Item* corner_line_of(ItemRef* r)
{
    if (!r || r->kind != kCornerRefLineVertex)
        return nullptr;
    Item* item = ref_item(r);
    return item && itm_kind(item) == kItemLine ? item : nullptr;
}

bool corner_same_point(const VertexNode* a, const VertexNode* b) { return a->x == b->x && a->y == b->y; }

// Closed means that two different vertices, the first and the last, lie on the same point. A list
// with a single vertex is not closed.
bool corner_closed(ListHead* vertices)
{
    VertexNode* f = vtx_first(vertices);
    VertexNode* l = vtx_last(vertices);
    return f && l && f != l && corner_same_point(f, l);
}

// Needs a reference only for the length of the drawing call. In this code mode 6 is used before an
// item is changed or deleted, and mode 0 once the new shape exists.
void corner_draw_item(AppState* app, ListHead* list, Item* item, int mode)
{
    ItemRef* r = ref_make_item(list, item);
    if (r) {
        draw_ref(app, r, mode);
        ref_release(r);
    }
}

DbPoint corner_toward(const VertexNode* from, const VertexNode* to, std::int32_t d)
{
    // the point d from `from` toward `to`
    DbPoint out{};
    // The segment is given as running from `to` to `from`, so a negative extension pulls its end
    // back. With from (0,0), to (100,0) and d 30 the result is (30,0).
    geo_extend_segment(to->x, to->y, from->x, from->y, -d, &out);
    return out;
}

// The neighbours P and N of a line vertex for the corner test; false when
// the vertex has no corner (open ends, the last vertex).
bool corner_neighbours(ListHead* vertices, VertexNode* v, VertexNode** p, VertexNode** n)
{
    *n = vtx_next(v);
    // The last vertex never counts as a corner. On a closed line it repeats the first vertex, so
    // the corner there is handled once, through the first.
    if (!*n)
        return false;
    *p = vtx_prev(v);
    // The first vertex of a closed line takes the vertex before the last as its neighbour, because
    // the last one lies on the same point and would give a leg of length zero.
    if (!*p) {
        if (!corner_closed(vertices))
            return false;
        *p = vtx_prev(vtx_last(vertices));
    }
    // A closed line with only two vertices would find the vertex itself as its neighbour, and is
    // refused here.
    return *p != nullptr && *p != v;
}

// The counter-clockwise angle at V from V->P to V->N folded into 0..180.
double corner_angle(const VertexNode* p, const VertexNode* v, const VertexNode* n)
{
    const double a1 = std::atan2(double(p->y) - v->y, double(p->x) - v->x);
    const double a2 = std::atan2(double(n->y) - v->y, double(n->x) - v->x);
    // With P straight above V and N to its right the angles are 90 and 0. The difference of -90 is
    // raised to 270 and then folded to 90. A straight run gives 180, a line doubling back on
    // itself 0.
    double a = (a2 - a1) * 180.0 / M_PI;
    a = angle_raise(a, 360.0, 0);
    a = angle_lower(a, 360.0, 360.0);
    return a > 180.0 ? 360.0 - a : a;
}

// The distance from the corner to each tangent point is radius / tan(angle / 2); dividing by 360
// instead of 180 halves the angle while turning it into radians. A right angle gives the radius
// itself, and 60 degrees with radius 100 gives 173. An angle of 0 must be refused beforehand, as
// corner_check does.
std::int32_t corner_fillet_distance(std::int32_t radius, double angle)
{
    return std::int32_t(std::trunc(radius / std::tan(angle * M_PI / 360.0)));
}

// ---- the log --------------------------------------------------------------------

struct CornerLog {
    // A null file is the normal state in single picking, where no log is opened, and makes both
    // writing and closing do nothing.
    std::FILE* file = nullptr;
    char name[kPathSize] = "";  // beside the design, as every check's log
    bool written = false;
};

void corner_log_open(AppState* app, CornerLog* log)
{
    str_copy_n(log->name, g_corner.settings.chamfer ? "chamfer.err" : "fillet.err", kPathSize);
    path_beside_design(app, log->name);
    log->file = std::fopen(log->name, "wt");
    if (log->file)
        log_file_header(log->file, g_corner.settings.chamfer ? "Chamfer" : "Fillet", app);
    if (!log->file) {
        char text[kPathSize + 64];
        std::snprintf(text, sizeof text, "Failed to open error file %s", log->name);
        ui_message_box(nullptr, text, corner_title());
    }
}

// A log that received at least one block is opened for the user; one that holds only its header is
// deleted again.
void corner_log_close(CornerLog* log)
{
    if (!log->file)
        return;
    std::fclose(log->file);
    log->file = nullptr;
    if (log->written)
        ui_run_text_editor(log->name);
    else
        std::remove(log->name);
}

// One block of positions under its heading; nothing when empty.
void corner_log_block(AppState* app, CornerLog* log, const std::vector<DbPoint>& at, const char* because)
{
    if (!log->file || at.empty())
        return;
    // Layer numbers count from 0 inside the program and from 1 in the log.
    std::fprintf(log->file, "Vertices at the following locations on layer %d could not be %s\nbecause %s:\n\n",
                 lyr_current_number(app) + 1, g_corner.settings.chamfer ? "chamfered" : "filleted", because);
    for (const DbPoint& p : at)
        std::fprintf(log->file, "%s\n", unit_format_xy_cur_trimmed(app, p.x, p.y));
    std::fprintf(log->file, "\n");
    log->written = true;
}

// ---- the checks before working ---------------------------------------------------

bool corner_vertex_marked(VertexNode* v) { return v && vtx_is_marked(v); }

// Returns the distance to cut from each leg, or -1 when the reference has no workable corner.
// Whether the previous vertex is marked is passed on because both corners then take from the same
// leg.
std::int32_t corner_check_line(ItemRef* r)
{
    Item* item = corner_line_of(r);
    VertexNode* v = ref_vertex(r);
    VertexNode *p = nullptr, *n = nullptr;
    if (!item || !v || !corner_neighbours(itm_vertices(item), v, &p, &n))
        return -1;
    return corner_check(p, v, n, corner_vertex_marked(p));
}

// Joins two selected lines meeting end to end; the selection loses both
// lines' references and gets the selected vertices of the new line.
void corner_join_two(AppState* app, ListHead* selection, ItemRef* ra, ItemRef* rb)
{
    // The shared point can be at either end of either line, so copies are turned until it is the
    // last vertex of `joined` and the first of `tail`. If a ends at the point and b starts there,
    // nothing is turned; if both start there, a is reversed.
    Item* a = corner_line_of(ra);
    Item* b = corner_line_of(rb);
    ListHead* list = static_cast<ListHead*>(ra->w1);
    ListHead* list_b = static_cast<ListHead*>(rb->w1);
    const bool a_first = ref_vertex(ra) == vtx_first(itm_vertices(a));
    const bool b_first = ref_vertex(rb) == vtx_first(itm_vertices(b));
    ListHead* va = vtx_list_new();
    ListHead* vb = vtx_list_new();
    for (VertexNode* v = vtx_first(itm_vertices(a)); v; v = vtx_next(v))
        vtx_append(va, v->x, v->y, vtx_type(v));
    for (VertexNode* v = vtx_first(itm_vertices(b)); v; v = vtx_next(v))
        vtx_append(vb, v->x, v->y, vtx_type(v));
    ListHead* joined = nullptr;
    ListHead* tail = nullptr;
    if (a_first && b_first) {
        vtx_list_reverse(va);
        joined = va, tail = vb;
    } else if (a_first) {
        joined = vb, tail = va;
    } else if (b_first) {
        joined = va, tail = vb;
    } else {
        vtx_list_reverse(vb);
        joined = va, tail = vb;
    }
    // the shared point once: the tail's first vertex goes, its mark kept
    VertexNode* shared = vtx_last(joined);
    // Either copy of the shared point may carry the mark, and the surviving vertex must have it,
    // or the corner would drop out of the new selection.
    vtx_mark(shared, vtx_is_marked(shared) || vtx_is_marked(vtx_first(tail)));
    vtx_remove(tail, vtx_first(tail), 0);
    vtx_list_append_list(joined, tail);
    vtx_list_free(tail, 1);

    // Attributes, net and sr are read from line a now, because both lines are deleted below.
    // Layer, aperture and width are equal on both by the caller's test; the other values follow a.
    const DrawAttr attr{a->layer, a->aperture, a->flags, a->width};
    NetRec* owner = ref_net(ra);
    const std::uint8_t sr = a->sr;
    // References to either line go before the lines do, since they would otherwise point at
    // deleted vertices. The next pointer is fetched before the release.
    for (ItemRef* r = static_cast<ItemRef*>(selection->first); r;) {
        ItemRef* next = r->next;
        if (ref_item(r) == a || ref_item(r) == b) {
            ref_list_remove(selection, r);
            ref_release(r);
        }
        r = next;
    }
    corner_draw_item(app, list, a, 6);
    corner_draw_item(app, list_b, b, 6);
    itm_delete(app, list_b, b, 1);
    itm_delete(app, list, a, 1);
    Item* line = itm_add_line(app, list, joined, &attr, owner, 1);
    if (!line) {
        vtx_list_free(joined, 1);
        return;
    }
    line->sr = sr;
    // Rebuilds the selection from the marks, so each vertex picked on the two old lines is
    // selected again on the new one.
    for (VertexNode* v = vtx_first(itm_vertices(line)); v; v = vtx_next(v))
        if (vtx_is_marked(v))
            ref_make_vertex_to(selection, list, line, v);
}

bool corner_is_end(ItemRef* r)
{
    Item* item = corner_line_of(r);
    VertexNode* v = ref_vertex(r);
    return item && v && (v == vtx_first(itm_vertices(item)) || v == vtx_last(itm_vertices(item)));
}

// Two lines meeting at a corner have no common vertex that could be cut, so they are first made
// into one line. Joining goes on until no pair fits, which turns a chain of several lines into a
// single one.
void corner_join_lines(AppState* app, ListHead* selection)
{
    bool again = true;
    while (again) {
        again = false;
        for (auto* r = static_cast<ItemRef*>(selection->first); r && !again; r = r->next) {
            if (!corner_is_end(r) || corner_closed(itm_vertices(ref_item(r))))
                continue;
            Item* a = ref_item(r);
            for (ItemRef* s = r->next; s; s = s->next) {
                Item* b = corner_line_of(s);
                // Only open lines of the same layer, aperture and width are joined, since one item
                // can hold just one of each. Both ends must also be selected and lie on exactly
                // the same point.
                if (!b || b == a || !corner_is_end(s) || corner_closed(itm_vertices(b)) || b->layer != a->layer ||
                    b->aperture != a->aperture || b->width != a->width ||
                    !corner_same_point(ref_vertex(r), ref_vertex(s)))
                    continue;
                corner_join_two(app, selection, r, s);
                again = true;
                break;
            }
        }
    }
}

// Takes a pad as a circle over its largest dimension and adds half the line's own. A 60 mil pad
// and a 10 mil line touch when the vertex is at most 30 + 5 = 35 mils from the pad's centre. A
// long narrow pad therefore also counts as touched beside its short side.
bool corner_touches_pad(AppState* app, Item* item, VertexNode* v)
{
    Aperture* own = apt_of_index_or_width(app, item->aperture, item->width);
    const std::int32_t half_line = apt_max_dimension(own) / 2;
    FlashWalk* cursor = nullptr;
    WalkFlash f{};
    for (int r = walk_flash_first(app, item->layer, &cursor, &f); r == kWalkDelivered;
         r = walk_flash_next(app, cursor, &f)) {
        Aperture* a = apt_of_index_or_width(app, f.aperture, 0);
        const std::int32_t reach = apt_max_dimension(a) / 2 + half_line;
        if (geo_distance(v->x, v->y, f.x, f.y) <= reach) {
            walk_flash_free(cursor);  // left before its end
            return true;
        }
    }
    return false;
}

// Runs after the joining, so a plain meeting of two like lines is already one vertex. Another
// selected vertex on the same point then means a further segment, except for the first and last
// vertex of one closed line. Only selected vertices are compared.
bool corner_joins_many(ListHead* selection, ItemRef* r)
{
    Item* item = ref_item(r);
    VertexNode* v = ref_vertex(r);
    for (auto* s = static_cast<ItemRef*>(selection->first); s; s = s->next) {
        Item* other = corner_line_of(s);
        VertexNode* w = ref_vertex(s);
        if (!other || s == r || w == v || !corner_same_point(v, w))
            continue;
        if (other != item)
            return true;
        ListHead* vs = itm_vertices(item);
        const bool ends = (v == vtx_first(vs) && w == vtx_last(vs)) || (w == vtx_first(vs) && v == vtx_last(vs));
        if (!ends)
            return true;
    }
    return false;
}

void corner_pad_and_junction_checks(AppState* app, ListHead* selection, int single, CornerLog* log)
{
    std::vector<DbPoint> pads, junctions;
    int answer = 0;  // single picking: 0 not asked, 1 yes, 2 no
    std::vector<ItemRef*> drop;
    for (auto* r = static_cast<ItemRef*>(selection->first); r; r = r->next) {
        Item* item = corner_line_of(r);
        if (!item) {
            drop.push_back(r);
            continue;
        }
        VertexNode* v = ref_vertex(r);
        // The pad test goes first, and the junction test is skipped when it hits, so a vertex is
        // logged for one reason only.
        const bool pad = corner_touches_pad(app, item, v);
        const bool many = !pad && corner_joins_many(selection, r);
        // Vertices that would fail the corner test anyway are passed over, so nobody is asked
        // about a corner that cannot be worked. corner_apply drops them later.
        if ((!pad && !many) || corner_check_line(r) < 0)
            continue;
        if (single) {
            // The question is put once per call and its answer holds for the remaining vertices,
            // whichever of the two reasons they have.
            if (!answer) {
                char text[200];
                std::snprintf(text, sizeof text,
                              pad ? "The selected vertex touches a pad, %s the vertex anyway?"
                                  : "The selected vertex connects more than two line segments, %s the vertex anyway?",
                              corner_verb());
                answer = ui_message_box_style(app, text, corner_title(), plat::MB_YESNO) == plat::IDYES ? 1 : 2;
            }
            if (answer == 2)
                drop.push_back(r);
        } else {
            (pad ? pads : junctions).push_back(DbPoint{v->x, v->y});
            drop.push_back(r);
        }
    }
    // Dropped after the scan, because corner_joins_many has to see the whole selection for each
    // vertex. The mark is cleared as well, or the neighbour's length test would still reckon with
    // this corner.
    for (ItemRef* r : drop) {
        if (corner_line_of(r))
            vtx_mark(ref_vertex(r), 0);
        ref_list_remove(selection, r);
        ref_release(r);
    }
    corner_log_block(app, log, pads, "they touch a pad");
    corner_log_block(app, log, junctions, "they join multiple line segments");
}

// ---- chamfer and fillet of lines ---------------------------------------------------

bool corner_segment_cross(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy,
                          double* x, double* y)
{
    const double rx = bx - ax, ry = by - ay, sx = dx - cx, sy = dy - cy;
    // The cross product of the two directions; zero means they are parallel or one of the segments
    // has no length. t and u are the positions along the first and second segment, and both must
    // lie within 0..1 for a real crossing.
    const double den = rx * sy - ry * sx;
    if (den == 0.0)
        return false;
    const double t = ((cx - ax) * sy - (cy - ay) * sx) / den;
    const double u = ((cx - ax) * ry - (cy - ay) * rx) / den;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
        return false;
    *x = ax + t * rx;
    *y = ay + t * ry;
    return true;
}

// The segment through Q perpendicular to Q-O reaching r + 1 mil either side.
void corner_perpendicular(const DbPoint& q, const DbPoint& o, std::int32_t r, double out[4])
{
    const double dx = double(q.x) - o.x, dy = double(q.y) - o.y;
    const double len = std::hypot(dx, dy);
    // The centre lies one radius from Q, right at the end of a segment of that length. The extra
    // mil keeps rounded coordinates from moving the crossing just past the end.
    const double reach = double(r) + kCornerMil;
    const double nx = len > 0 ? -dy / len * reach : 0.0, ny = len > 0 ? dx / len * reach : 0.0;
    out[0] = q.x + nx, out[1] = q.y + ny, out[2] = q.x - nx, out[3] = q.y - ny;
}

// Degrees swept counter-clockwise about C, brought to 0 or more. From a point to the right of C to
// one below it the difference is -90, so the sweep is 270.
double corner_sweep_ccw(const DbPoint& c, const DbPoint& from, const DbPoint& to)
{
    double a = std::atan2(double(to.y) - c.y, double(to.x) - c.x) - std::atan2(double(from.y) - c.y,
                                                                                  double(from.x) - c.x);
    a *= 180.0 / M_PI;
    a = angle_raise(a, 360.0, 0);
    return a;
}

// Takes over the vertex list in every case: it goes into the new line, or is freed when it has
// fewer than two vertices or the line cannot be added. Callers must not use the list afterwards.
Item* corner_make_line(AppState* app, ListHead* list, ListHead* vertices, const Item& proto, NetRec* owner)
{
    if (vtx_count(vertices) < 2) {
        vtx_list_free(vertices, 1);
        return nullptr;
    }
    const DrawAttr attr{proto.layer, proto.aperture, proto.flags, proto.width};
    Item* line = itm_add_line(app, list, vertices, &attr, owner, 1);
    if (!line) {
        vtx_list_free(vertices, 1);
        return nullptr;
    }
    line->sr = proto.sr;
    corner_draw_item(app, list, line, 0);
    return line;
}

// N the neighbour beyond A, P the one beyond B: the fillet arc between the
// tangent points A and B. False when no centre is found.
bool corner_add_fillet_arc(AppState* app, ListHead* list, const Item& proto, NetRec* owner, const DbPoint& a,
                           const DbPoint& n, const DbPoint& b, const DbPoint& p)
{
    DbPoint c{};
    if (!corner_fillet_centre(a, n, b, p, g_corner.settings.radius, &c))
        return false;
    // The arc is given by start and end counter-clockwise about the centre, and the fillet is the
    // shorter way round. If A to B sweeps 270 degrees, the ends are swapped and B to A sweeps 90.
    const bool b_to_a = corner_sweep_ccw(c, a, b) >= 180.0;
    const DbPoint s = b_to_a ? b : a, e = b_to_a ? a : b;
    const DrawAttr attr{proto.layer, proto.aperture, proto.flags, proto.width};
    Item* arc = itm_add_arc(app, list, c.x, c.y, g_corner.settings.radius, s.x, s.y, e.x, e.y, &attr, owner, 1);
    if (!arc)
        return false;
    arc->sr = proto.sr;
    corner_draw_item(app, list, arc, 0);
    return true;
}

DbPoint corner_pt(const VertexNode* v) { return DbPoint{v->x, v->y}; }

// A line rebuilt with fillets at its marked vertices: false when a fillet
// fails (the caller takes the step back).
bool corner_fillet_item(AppState* app, ListHead* list, Item* item, NetRec* owner)
{
    // The vertices and the item's values are copied first because the line is deleted before its
    // pieces are added. The copies start unmarked and then take over each mark.
    ListHead* copy = vtx_list_new();
    for (VertexNode* v = vtx_first(itm_vertices(item)); v; v = vtx_next(v))
        vtx_mark(vtx_append(copy, v->x, v->y, 0), vtx_is_marked(v));
    const Item proto = *item;
    corner_draw_item(app, list, item, 6);
    itm_delete(app, list, item, 1);

    const std::int32_t r = g_corner.settings.radius;
    VertexNode* first = vtx_first(copy);
    VertexNode* last = vtx_last(copy);
    DbPoint s = corner_pt(first), e = corner_pt(last);
    VertexNode* from = vtx_next(first);
    bool ok = true;
    // A closed line may be rounded where it starts and ends. Its arc is added here, and the
    // remaining run then starts at tangent point A and ends at B instead of both being at the
    // corner.
    if (vtx_is_marked(first) && corner_closed(copy)) {
        VertexNode* p = vtx_prev(last);
        VertexNode* n = vtx_next(first);
        const std::int32_t d = corner_fillet_distance(r, corner_angle(p, first, n));
        const DbPoint a = corner_toward(first, n, d), b = corner_toward(first, p, d);
        ok = corner_add_fillet_arc(app, list, proto, owner, a, corner_pt(n), b, corner_pt(p));
        s = a, e = b;
    }
    // Collects vertices up to the next marked one. For (0,0), (100,0), (100,100) in mils, radius
    // 20 and the middle vertex marked, it gives a line to (80,0), an arc about (80,20) and a line
    // from (100,20) on.
    ListHead* run = vtx_list_new();
    vtx_append(run, s.x, s.y, 0);
    for (VertexNode* v = from; v && ok; v = vtx_next(v)) {
        if (v == last) {
            vtx_append(run, e.x, e.y, 0);
            corner_make_line(app, list, run, proto, owner);
            // The list now belongs to corner_make_line, so it must not be freed again after the
            // loop.
            run = nullptr;
            break;
        }
        if (!vtx_is_marked(v)) {
            vtx_append(run, v->x, v->y, 0);
            continue;
        }
        VertexNode* p = vtx_prev(v);
        VertexNode* n = vtx_next(v);
        const std::int32_t d = corner_fillet_distance(r, corner_angle(p, v, n));
        const DbPoint a = corner_toward(v, n, d), b = corner_toward(v, p, d);
        vtx_append(run, b.x, b.y, 0);
        corner_make_line(app, list, run, proto, owner);
        ok = corner_add_fillet_arc(app, list, proto, owner, a, corner_pt(n), b, corner_pt(p));
        run = vtx_list_new();
        vtx_append(run, a.x, a.y, 0);
    }
    if (run)
        vtx_list_free(run, 1);
    vtx_list_free(copy, 1);
    return ok;
}

// Cuts one vertex through journalled inserts and deletes, so undo can restore it. A later marked
// vertex of the same line then finds the new point as its neighbour; that point lies on the same
// leg, so the direction still holds.
void corner_chamfer_vertex(AppState* app, ItemRef* ref, std::int32_t d)
{
    Item* item = ref_item(ref);
    ListHead* items = static_cast<ListHead*>(ref->w1);
    ListHead* vs = itm_vertices(item);
    VertexNode* v = ref_vertex(ref);
    VertexNode *p = nullptr, *n = nullptr;
    if (!corner_neighbours(vs, v, &p, &n))
        return;
    const DbPoint a = corner_toward(v, p, d), b = corner_toward(v, n, d);
    // For an inner vertex P, V, N becomes P, A, B, N. The new points go in before V is removed,
    // each placed after a vertex that stays.
    if (vtx_prev(v)) {
        VertexNode* ia = vtx_insert_undo(app, items, item, 0, vs, p, a.x, a.y, 0);
        vtx_insert_undo(app, items, item, 0, vs, ia, b.x, b.y, 0);
        vtx_delete(app, items, item, 0, vs, v);
    } else {
        // At the start of a closed line both copies of the corner have to go. V, N .. P, V becomes
        // B, N .. P, A, B: the point B is inserted at both ends, so the line stays closed.
        VertexNode* old_last = vtx_last(vs);
        VertexNode* ia = vtx_insert_undo(app, items, item, 0, vs, p, a.x, a.y, 0);
        vtx_insert_undo(app, items, item, 0, vs, ia, b.x, b.y, 0);
        vtx_insert_undo(app, items, item, 0, vs, v, b.x, b.y, 0);
        vtx_delete(app, items, item, 0, vs, v);
        vtx_delete(app, items, item, 0, vs, old_last);
    }
    Box box{};
    // Cutting a corner can shrink the line's extents, so its box is computed anew.
    itm_set_box(item, itm_extents(&box, app, item));
    app_mark_modified(app);
}

// ---- NC mill paths --------------------------------------------------------------

NcLoc* corner_nc_loc(ItemRef* r)
{
    // Accepts locations of mill paths only; a location on any other kind of path is ignored by the
    // whole command.
    if (!r || r->kind != kCornerRefNcLoc)
        return nullptr;
    NcPath* path = ref_nc_path(r);
    return path && path->kind == kCornerNcMillPath ? ref_nc_vertex(r) : nullptr;
}

// The corner of an NC location: P and N its neighbours, V the location
// that gives way to the new points. A path point whose previous location is
// no arc is its own V. A plunge at the path's closing location takes the
// closing location as V (the earliest of the locations the path ends with
// there, a plain point) and the location before it as P; N follows the
// plunge.
bool corner_nc_neighbours(ItemRef* r, NcLoc** p, NcLoc** v, NcLoc** n)
{
    NcLoc* at = corner_nc_loc(r);
    if (!at)
        return false;
    if (at->kind == kCornerNcPoint) {
        *p = at->prev, *v = at, *n = at->next;
    } else if (at->kind == kCornerNcPlunge) {
        NcLoc* close = static_cast<NcLoc*>(nc_mill_drawn_locs(ref_nc_path(r))->last);
        auto here = [at](const NcLoc* l) { return l && l != at && l->x == at->x && l->y == at->y; };
        if (!here(close))
            return false;
        // Steps back over further locations on the plunge's point to the first of them, so that P
        // is a location somewhere else and the leg has a length.
        while (here(close->prev))
            close = close->prev;
        if (close->kind != kCornerNcPoint)
            return false;
        *p = close->prev, *v = close, *n = at->next;
        // Too short a path has no second leg: the location before the closing one would be the
        // plunge, or the one after the plunge the closing one.
        if (*p == at || *n == close)
            return false;
    } else {
        return false;
    }
    return *p && *n && (*p)->kind != kCornerNcArc && (*p)->kind != kCornerNcPlungeArc;
}

VertexNode corner_nc_vertex(const NcLoc* l)
{
    VertexNode v{};
    v.x = l->x, v.y = l->y;
    return v;
}

// The NC counterpart of corner_check_line, with the same result. The location's own mark field
// plays the part of the vertex mark.
std::int32_t corner_check_nc(ItemRef* r)
{
    NcLoc *p = nullptr, *v = nullptr, *n = nullptr;
    if (!corner_nc_neighbours(r, &p, &v, &n))
        return -1;
    const VertexNode vp = corner_nc_vertex(p), vv = corner_nc_vertex(v), vn = corner_nc_vertex(n);
    return corner_check(&vp, &vv, &vn, p->mark != 0);
}

// Replaces a location by one of its kind at another point (journalled).
void corner_nc_replace(AppState* app, LayerRec* layer, ListHead* list, NcLoc* loc, const DbPoint& to)
{
    nc_loc_insert_after(app, list, loc, loc->kind, to.x, to.y);
    nc_loc_delete(app, layer, list, &loc);
}

// Chamfer (A and B joined straight) or fillet (a point at B, an arc to A) of
// one NC corner; V deleted, the path flagged for re-expansion. At a closing
// plunge the path then starts at B: the plunge and the locations that ended
// the path at the corner move there.
void corner_nc_work(AppState* app, ItemRef* r, std::int32_t d)
{
    NcLoc *p = nullptr, *v = nullptr, *n = nullptr;
    if (!corner_nc_neighbours(r, &p, &v, &n))
        return;
    NcPath* path = ref_nc_path(r);
    LayerRec* layer = static_cast<LayerRec*>(r->w1);
    ListHead* list = nc_mill_drawn_locs(path);
    NcLoc* picked = ref_nc_vertex(r);
    // Copies of the three points, because the coordinates of V are still needed after V has been
    // deleted.
    const VertexNode vp = corner_nc_vertex(p), vv = corner_nc_vertex(v), vn = corner_nc_vertex(n);
    const DbPoint a = corner_toward(&vv, &vp, d), b = corner_toward(&vv, &vn, d);
    picked->mark = 0;
    NcLoc* end = nullptr;  // the last new location of the corner
    if (g_corner.settings.chamfer) {
        // Working from V and P outwards gives P, A, V, B, N; deleting V below leaves P, A, B, N.
        end = nc_loc_insert_after(app, list, v, kCornerNcPoint, b.x, b.y);
        nc_loc_insert_after(app, list, p, kCornerNcPoint, a.x, a.y);
    } else {
        DbPoint c{};
        // The centre is found before the list is touched, so a corner without one leaves the
        // locations as they were.
        if (!corner_fillet_centre(b, DbPoint{vn.x, vn.y}, a, DbPoint{vp.x, vp.y}, g_corner.settings.radius, &c))
            return;
        NcLoc* at_a = nc_loc_insert_after(app, list, p, kCornerNcPoint, a.x, a.y);
        // from A round to B the short way
        const int cw = corner_sweep_ccw(c, a, b) > 180.0 ? 1 : 0;
        end = nc_loc_insert_arc(app, list, at_a, kCornerNcArc, b.x, b.y, c.x, c.y, g_corner.settings.radius, cw, 0);
    }
    nc_loc_delete(app, layer, list, &v);
    if (picked->kind == kCornerNcPlunge && end) {
        // Each location after the corner that still lies on the old point is moved to B, and then
        // the plunge too, so the path closes where it starts. The next pointer is read first
        // because the replacement deletes the current location.
        for (NcLoc* l = end->next; l;) {
            NcLoc* next = l->next;
            if (l->x == vv.x && l->y == vv.y)
                corner_nc_replace(app, layer, list, l, b);
            l = next;
        }
        corner_nc_replace(app, layer, list, picked, b);
    }
    nc_path_set_changed(path);
    app_mark_modified(app);
}

void corner_unmark_all(ListHead* selection)
{
    for (auto* r = static_cast<ItemRef*>(selection->first); r; r = r->next)
        if (corner_line_of(r))
            vtx_mark(ref_vertex(r), 0);
        else if (NcLoc* loc = corner_nc_loc(r))
            loc->mark = 0;
}

// ---- the select frame --------------------------------------------------------------

// The command's toolbar: after the layer box the distance, the two angle
// lists, Filter and SelectAll, 10 pixels apart, showing the settings.
void corner_toolbar(AppState* app)
{
    const CornerSettings& st = g_corner.settings;
    ui_toolbar_build(app);
    const int label = st.chamfer ? 1208 : 1210, field = st.chamfer ? 1209 : 1211;
    // A negative entry stands for a gap of that many pixels; other entries are toolbar codes. The
    // label and field depend on the operation, so the settings must be set before this is called.
    for (int code : {-10, label, field, -10, 1212, 1213, -10, 1214, 1215, -10, 1128, -10, 1153}) {
        if (code < 0)
            ui_toolbar_add_gap(app, -code);
        else
            ui_toolbar_add(app, code);
    }
    ui_toolbar_arrange(app);
    if (st.chamfer)
        ui_toolbar_show_backoff(app, st.backoff);
    else
        ui_toolbar_show_radius(app, st.radius);
    ui_toolbar_set_min_angle(app, st.min_angle);
    ui_toolbar_set_max_angle(app, st.max_angle);
}

void corner_filter_setup(AppState* app, SelectionFilter* f)
{
    // Everything is switched off first and then opened for the current layer and the one sort of
    // vertex wanted, so nothing from an earlier use of the filter remains. Line and NC picking
    // keep separate filter texts.
    edit_filter_reset_layers(app, f, 0);
    edit_filter_set_draw_layer(app, f, lyr_current_id(app), 1);
    edit_filter_set_all_kinds(app, f, 0);
    if (g_corner.settings.nc) {
        edit_filter_set_nc_locations(app, f, 1);
        for (int k : {58, 59, 60, 62, 63, 64, 66})
            edit_filter_set_kind(app, f, k, 0);
        edit_filter_parse_tools(app, f, app->session->filter_texts[1]);
    } else {
        edit_filter_set_kind(app, f, 15, 1);
        edit_filter_parse_dcodes(app, f, app->session->filter_texts[0]);
    }
}

// Order matters: the drawing and the unmarking both walk the references that the last call
// removes.
void corner_release_selection(AppState* app)
{
    draw_ref_list(app, app->selection, 0);
    corner_unmark_all(app->selection);
    edit_sel_clear(app, 1);
}

void corner_mark_and_show(AppState* app, ListHead* from)
{
    for (auto* r = static_cast<ItemRef*>(from->first); r; r = r->next)
        if (corner_line_of(r))
            vtx_mark(ref_vertex(r), 1);
        else if (NcLoc* loc = corner_nc_loc(r))
            loc->mark = 1;
    draw_ref_list(app, from, 4);
}

// Collects the area's vertices into the selection, marked and highlighted;
// the number of references it added.
int corner_collect(AppState* app, const Box& box, int crossing, int outside)
{
    // The caller gets a list of its own. Each reference either moves to the selection or, if
    // already there, is released, and the emptied head is freed at the end. The count covers new
    // references only, which corner_select uses to notice a repeated pick.
    ListHead* found = pick_items_collect(app, box.minx, box.maxy, box.maxx, box.miny, crossing, outside,
                                         g_corner.filter);
    if (!found)
        return 0;
    corner_mark_and_show(app, found);
    int added = 0;
    while (auto* r = static_cast<ItemRef*>(found->first)) {
        ref_list_remove(found, r);
        if (ref_list_find(app->selection, r)) {
            ref_release(r);
            continue;
        }
        ref_list_append(app->selection, r);
        ++added;
    }
    lst_free_head(found);
    return added;
}

// Undoes what the start event set up: snap, selection, filter, toolbar and, for NC, the suppressed
// compensation. Setting done also stops corner_command from showing another prompt.
void corner_finish(AppState* app)
{
    chg_band(app, nullptr, false);
    edit_mode_multiple_off(app);
    edit_group_mode_off(app);
    app->session->select_mode &= std::uint8_t(~0x10);
    app_snap_object_set(app, g_corner.saved_snap);
    corner_release_selection(app);
    edit_filter_free(app, g_corner.filter);
    g_corner.filter = nullptr;
    app->command->done = 1;
    ui_toolbar_build(app);
    if (g_corner.settings.nc)
        nc_comp_restore(app);
}

void corner_prompt(AppState* app)
{
    const char* title = g_corner.settings.chamfer ? "Chamfer" : "Fillet";
    char text[160];
    // The sub-states are 0 for single picking, 1 for multiple, 2 for the first window corner and 3
    // for the second.
    switch (app->command->sub_state) {
    case 1: std::snprintf(text, sizeof text, "%s: Pick vertices; Right Btn when done", title); break;
    case 2: std::snprintf(text, sizeof text, "%s: Pick 1st corner of window", title); break;
    case 3: std::snprintf(text, sizeof text, "%s: Pick 2nd corner of window; Right Btn to 1st Corner", title); break;
    default: std::snprintf(text, sizeof text, "%s: Pick a vertex; 'W' to Window", title); break;
    }
    ui_status_message(app, text);
}

void corner_work(AppState* app)
{
    // Passes 0 for single picking, where corner_apply asks the user, and 1 or 2 where it writes a
    // log. The selection is released even when nothing was picked.
    const int sub_state = app->command->sub_state;
    if (ref_list_count(app->selection) > 0)
        corner_apply(app, app->selection, sub_state == 2 || sub_state == 1 ? sub_state : 0);
    corner_release_selection(app);
}

// One event of the select frame; true when the selection is ready to work.
bool corner_select(AppState* app, std::int32_t x, std::int32_t y, int event)
{
    CommandState* c = app->command;
    const std::uint8_t mode = app->session->select_mode;
    switch (event) {
    case kEventStart:
        // The window bit wins when both bits are set.
        c->sub_state = (mode & kCornerWindowBit) ? 2 : (mode & kCornerMultipleBit) ? 1 : 0;
        g_corner.modes = mode & (kCornerWindowBit | kCornerMultipleBit);
        corner_release_selection(app);
        // The previous snap state is saved before it is turned off, so that corner_finish can put
        // it back.
        g_corner.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 0);
        return false;
    case kEventPoint:
        if (c->sub_state == 2) {
            g_corner.corner = ChgWindow{x, y};
            chg_band(app, &g_corner.corner, true);
            c->sub_state = 3;
            return false;
        }
        if (c->sub_state == 3) {
            chg_band(app, nullptr, false);
            Box box{};
            geo_box_from_corners(&box, g_corner.corner.x, g_corner.corner.y, x, y);
            // Several windows can be taken one after another; each adds to the selection, and only
            // the back event in sub-state 2 starts the work.
            corner_collect(app, box, mode & 0x20, (mode & 0x10) ? 1 : 0);
            c->sub_state = 2;
            return false;
        } else {
            std::int32_t half = app->settings->snap_distance[app->current_editor];
            if (half < 3)
                half = 2;
            const Box box{x - half, y + half, x + half, y - half};
            // a pick that adds nothing is ready too: in multiple picking it
            // works the vertices picked so far
            const int added = corner_collect(app, box, 1, 0);
            return c->sub_state == 0 || added == 0;
        }
    case kEventBack:
        if (c->sub_state == 0) {
            corner_finish(app);
        } else if (c->sub_state == 2) {
            // With vertices selected the back event means go; with none it ends the command.
            if (ref_list_count(app->selection) > 0)
                return true;
            corner_finish(app);
        } else if (c->sub_state == 3) {
            chg_band(app, nullptr, false);
            c->sub_state = 2;
        }
        return false;
    case kEventResume:
        // Only a changed mode resets the sub-state. Otherwise a half-drawn window survives the
        // interruption, and corner_command shows its band again.
        if ((mode & (kCornerWindowBit | kCornerMultipleBit)) != g_corner.modes) {
            g_corner.modes = mode & (kCornerWindowBit | kCornerMultipleBit);
            c->sub_state = (mode & kCornerWindowBit) ? 2 : (mode & kCornerMultipleBit) ? 1 : 0;
        }
        return false;
    case kEventEnd:
        corner_finish(app);
        return false;
    default:
        return false;
    }
}

}  // namespace

CornerSettings& corner_settings() { return g_corner.settings; }

int corner_set_backoff(AppState*, std::int32_t value)
{
    g_corner.settings.backoff = value;
    return 1;
}
int corner_set_radius(AppState*, std::int32_t value)
{
    g_corner.settings.radius = value;
    return 1;
}
int corner_set_min_angle(AppState*, std::int32_t value)
{
    g_corner.settings.min_angle = value;
    return 1;
}
int corner_set_max_angle(AppState*, std::int32_t value)
{
    g_corner.settings.max_angle = value;
    return 1;
}

// Returns the distance to take from each leg, or -1. Angles are compared in degrees, both limits
// included.
std::int32_t corner_check(const VertexNode* p, const VertexNode* v, const VertexNode* n, bool prev_marked)
{
    const CornerSettings& s = g_corner.settings;
    const double a = corner_angle(p, v, n);
    if (a < s.min_angle || a > s.max_angle || a <= 0.0)
        return -1;
    const std::int32_t d = s.chamfer ? s.backoff : corner_fillet_distance(s.radius, a);
    const std::int32_t next_len = geo_distance(v->x, v->y, n->x, n->y);
    const std::int32_t prev_len = geo_distance(p->x, p->y, v->x, v->y);
    // Each leg must be strictly longer than what is cut from it. When the previous vertex is
    // marked its leg is cut at both ends: a 35 mil leg allows a backoff of 20 alone, but not
    // beside a marked neighbour, as 35 <= 40. The wider type keeps the doubling from overflowing.
    if (next_len <= d || prev_len <= (prev_marked ? 2 * std::int64_t(d) : d))
        return -1;
    return d;
}

// The centre is where the perpendiculars to the two legs, raised at the tangent points A and B,
// cross. N and P only give the directions of the legs.
bool corner_fillet_centre(const DbPoint& a, const DbPoint& n, const DbPoint& b, const DbPoint& p,
                          std::int32_t radius, DbPoint* centre)
{
    double s1[4], s2[4];
    corner_perpendicular(a, n, radius, s1);
    corner_perpendicular(b, p, radius, s2);
    double x = 0, y = 0;
    if (!corner_segment_cross(s1[0], s1[1], s1[2], s1[3], s2[0], s2[1], s2[2], s2[3], &x, &y))
        return false;
    const double da = std::hypot(x - a.x, y - a.y), db = std::hypot(x - b.x, y - b.y);
    // The crossing counts only if it is within one mil of the radius from both points; with a
    // distance that does not belong to the radius and angle there is no tangent arc.
    if (std::fabs(da - radius) >= kCornerMil || std::fabs(db - radius) >= kCornerMil)
        return false;
    *centre = DbPoint{std::int32_t(std::lround(x)), std::int32_t(std::lround(y))};
    return true;
}

// Joins, then filters, then measures, since each stage changes what the next one sees. Returns 0
// when nothing was worked; otherwise chamfers and NC corners are counted singly, line fillets by
// the item.
int corner_apply(AppState* app, ListHead* selection, int sub_state)
{
    ui_feedback_erase(app);
    draw_ref_list(app, selection, 0);
    CornerLog log;
    if (sub_state != 0)
        corner_log_open(app, &log);
    if (!g_corner.settings.nc) {
        corner_join_lines(app, selection);
        corner_pad_and_junction_checks(app, selection, sub_state == 0, &log);
    }
    // the corner test; the distance of each remaining vertex kept beside it
    std::vector<std::pair<ItemRef*, std::int32_t>> work;
    std::vector<ItemRef*> drop;
    for (auto* r = static_cast<ItemRef*>(selection->first); r; r = r->next) {
        // Marks stay untouched until all corners are measured, so the result does not depend on
        // the order of picking. A marked neighbour counts in the length test even if it fails
        // itself.
        const std::int32_t d = corner_line_of(r) ? corner_check_line(r) : corner_nc_loc(r) ? corner_check_nc(r) : -1;
        if (d < 0)
            drop.push_back(r);
        else
            work.emplace_back(r, d);
    }
    for (ItemRef* r : drop) {
        if (corner_line_of(r))
            vtx_mark(ref_vertex(r), 0);
        else if (NcLoc* loc = corner_nc_loc(r))
            loc->mark = 0;
        ref_list_remove(selection, r);
        ref_release(r);
    }
    if (work.empty() && sub_state == 0) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "Can not %s the selected vertex because it does not meet the backoff and/or angle requirements!",
                      corner_verb());
        ui_message_box(app, text, corner_title());
    }
    int worked = 0;
    if (!work.empty()) {
        undo_begin_step(app);
        bool nc_changed = false;
        for (auto it = work.begin(); it != work.end();) {
            if (!corner_nc_loc(it->first)) {
                ++it;
                continue;
            }
            corner_nc_work(app, it->first, it->second);
            nc_changed = true;
            ++worked;
            // A worked location's reference leaves the selection at once, so only line vertices
            // remain for the code below.
            ref_list_remove(selection, it->first);
            ref_release(it->first);
            it = work.erase(it);
        }
        // Expanding once after all corners spares a repeat for paths with several of them.
        if (nc_changed)
            nc_expand_dirty(app);
        if (work.empty()) {
            // NC points only
        } else if (g_corner.settings.chamfer) {
            for (auto& [r, d] : work) {
                ListHead* list = static_cast<ListHead*>(r->w1);
                corner_draw_item(app, list, ref_item(r), 6);
                vtx_mark(ref_vertex(r), 0);
                corner_chamfer_vertex(app, r, d);
                corner_draw_item(app, list, ref_item(r), 0);
                ++worked;
            }
            // the worked vertices are gone: their references go too
            ref_release_list(selection);
        } else {
            // one item at a time with every selected vertex it holds (the
            // vertices carry their marks); the references go before the
            // items are rebuilt
            struct CornerFilletJob {
                Item* item;
                ListHead* list;
                NetRec* owner;
            };
            std::vector<CornerFilletJob> jobs;
            for (auto& w : work) {
                Item* item = ref_item(w.first);
                bool seen = false;
                // A line with three marked vertices appears three times in the work list but must
                // be rebuilt once, since the rebuild deletes it and rounds all its marked corners
                // together.
                for (const CornerFilletJob& j : jobs)
                    seen = seen || j.item == item;
                if (!seen)
                    jobs.push_back({item, static_cast<ListHead*>(w.first->w1), ref_net(w.first)});
            }
            work.clear();
            ref_release_list(selection);
            bool failed = false;
            for (const CornerFilletJob& j : jobs) {
                if (!corner_fillet_item(app, j.list, j.item, j.owner)) {
                    failed = true;
                    break;
                }
                ++worked;
            }
            if (failed) {
                // A failed fillet leaves its line already deleted, so the whole step is taken
                // back, including pieces and NC corners finished before it, and the count returns
                // to 0.
                undo_take_back(app);
                worked = 0;
            }
        }
        app_mark_modified(app);
    }
    ui_feedback_redraw(app);
    corner_log_close(&log);
    return worked;
}

int corner_command(AppState* app, int x, int y, int event, int nc, int chamfer)
{
    if (event == kEventStart) {
        // Set before anything else because the filter, the toolbar and the prompts all read these
        // two settings.
        g_corner.settings.nc = nc;
        g_corner.settings.chamfer = chamfer;
        edit_filter_free(app, g_corner.filter);
        g_corner.filter = edit_filter_new(app);
        if (!g_corner.filter) {
            app->command->done = 1;
            return 0;
        }
        app->command->done = 0;
        corner_filter_setup(app, g_corner.filter);
        corner_toolbar(app);
        if (nc)
            nc_comp_suppress(app, nullptr);
    } else if (event == kEventSuspend) {
        // The layer is remembered because it may change while the command is suspended. On resume
        // with another layer, the old selection is released and the filter is set up for the new
        // one.
        g_corner.suspended_layer = lyr_current_id(app);
        return 1;
    } else if (event == kEventResume && g_corner.filter && lyr_current_id(app) != g_corner.suspended_layer) {
        corner_release_selection(app);
        corner_filter_setup(app, g_corner.filter);
    }
    const bool ready = corner_select(app, x, y, event);
    if (ready) {
        corner_work(app);
        const std::uint8_t mode = app->session->select_mode;
        // The window mode may have been switched off by the time the work is done; the command
        // then goes on with single picking.
        if (app->command->sub_state == 2 && !(mode & (kCornerWindowBit | kCornerMultipleBit)))
            app->command->sub_state = 0;
    }
    if (!app->command->done) {
        if (app->command->sub_state == 3)
            chg_band(app, &g_corner.corner, true);
        corner_prompt(app);
    }
    return 1;
}
