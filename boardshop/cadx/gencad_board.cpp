// GenCAD import: the geometry records shared by the sections, "$BOARD",
// "$ROUTES" (items, flashes, vias and planes of the nets), "$MECH" (drill
// holes) and the pouring of the planes after the main pass.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "cadx/accel_internal.h"
#include "cadx/gencad_internal.h"
#include "checks/checks.h"
#include "design/design.h"
#include "display/display.h"
#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

// The layer type looked up for the board's starting pen; kGcbNcData below is the type given to the
// layer made for drill holes.
constexpr int kGcbBorder = 6;
constexpr int kGcbNcData = 21;
constexpr int kGcbDrillKind = 3;
constexpr int kGcbSenseDark = 0;
constexpr int kGcbSenseClear = 1;

// the single-layer group, refilled with the pen's layer
LayerGroup g_gcb_single = {};

// The consecutive LINE records not yet drawn.
struct GcbPending {
    // Null while no run is open. The list belongs to this record until gcb_flush copies and frees
    // it.
    ListHead* points;
};

// Draws the pending run as one line item per layer of the group and closes the run. Without a
// group or an item list the run is dropped, but its points are still freed, so the caller can
// start a new run either way.
void gcb_flush(AppState* app, GcbPending* pending, LayerGroup* group, ListHead* items, const DrawAttr* pen,
               void* owner, int index)
{
    if (!pending->points)
        return;
    if (group && items) {
        for (ImportLayerTarget* t = group->members.targets; t; t = t->next) {
            ListHead* copy = vtx_list_new();
            if (!copy)
                continue;
            // A line item takes over the list it is given, so each layer needs a copy of its own;
            // a copy that no item took is freed below.
            for (VertexNode* v = vtx_first(pending->points); v; v = vtx_next(v))
                vtx_append(copy, v->x, v->y, 0);
            DrawAttr attr = *pen;
            attr.layer = t->layer;
            // a LINE from a point to itself leaves one vertex: no line
            if (vtx_count(copy) < 2 || !itm_add_line(app, items, copy, &attr, owner, index))
                vtx_list_free(copy, 1);
        }
    }
    vtx_list_free(pending->points, 1);
    pending->points = nullptr;
}

// False for a null vertex, so an empty list matches no point and its first point gets appended.
bool gcb_same(const VertexNode* v, DbPoint p) { return v && v->x == p.x && v->y == p.y; }

// Tells whether the word asks for mirroring and corrects the angle to suit. MIRRORY is expressed
// as the one mirror flag plus a half turn: at 30 degrees it leaves 210 and returns true. A null
// word changes nothing and returns false.
int gcb_mirror_word(const char* word, double* angle)
{
    const int code = word ? gencad_mirror_code(word) : kGcMirrorCount;
    if (word && !std::strcmp(gencad_mirror_name(code), "MIRRORY"))
        *angle += 180.0;
    return code < kGcMirrorCount && std::strcmp(gencad_mirror_name(code), "0") != 0 &&
           std::strncmp(gencad_mirror_name(code), "MIRROR", 6) == 0;
}

// the pen's layer in the single-layer group
LayerGroup* gcb_single(LayerRec* layer)
{
    // The one shared group is emptied before it is refilled, so a pointer from an earlier call now
    // shows the new layer. A null layer leaves an empty group, on which geometry draws nothing.
    lyr_import_map_clear(&g_gcb_single.members);
    g_gcb_single.number = -1;
    if (layer)
        lyr_import_map_add(&g_gcb_single.members, layer);
    return &g_gcb_single;
}

}  // namespace

LayerGroup* gencad_single_group(LayerRec* layer) { return gcb_single(layer); }

// The angle is both input and result: it gets the half turn of MIRRORY first and is reduced
// afterwards, so callers can use it as it stands.
int gencad_turn_mode(const char* mirror, double* angle)
{
    const int mirrored = gcb_mirror_word(mirror, angle);
    *angle = cad_angle_reduce(*angle);
    return mirrored;
}

namespace {

// The record's text box (its width and height, size2 and size3) holds the
// text as written, the space between its characters included, which the
// style of the import does not know: a one-line text of two or more
// characters upright or turned by a right angle gets the character gap that
// makes it as long as its box.
void gcb_fit_text_box(const GencadRecord* r, TextStyle* style)
{
    const char* text = r->text1;
    const std::size_t n = text ? std::strlen(text) : 0;
    // One character has no gap to widen, and line breaks or tabs make the length no sum of equal
    // gaps. These texts, and those without a positive box, keep the spacing the style came with.
    if (n < 2 || std::strpbrk(text, "\r\n\t") || r->size2 <= 0 || r->size3 <= 0)
        return;
    // The angle in quarter turns: 90 gives 1 and passes, 45 gives 0.5 and returns. At such an
    // angle the extents would not measure the text along its own direction.
    const double turns = style->angle / 90.0;
    if (std::fabs(turns - std::round(turns)) > 1e-6)
        return;
    // An even number of quarter turns lays the text along x, so the box width is its length; an
    // odd number lays it along y and the height counts.
    const bool upright = (long(std::lround(turns)) % 2) == 0;
    Box box{};
    // The gap is cleared before measuring, so that the extents give the length of the bare
    // characters.
    style->char_space = 0;
    txt_extents(&box, text, style, r->pt1.x, r->pt1.y, r->pt1.x, r->pt1.y);
    const std::int64_t length = upright ? std::int64_t(box.maxx) - box.minx : std::int64_t(box.maxy) - box.miny;
    const std::int64_t wanted = upright ? r->size2 : r->size3;
    // a box much longer than its text is no measure of the text: a gap of
    // more than half the height stays 0
    const std::int64_t gap = wanted > length ? (wanted - length) / std::int64_t(n - 1) : 0;
    // Five characters have four gaps: a text 400 long in a box of 520 gets (520 - 400) / 4 = 30,
    // which is taken at height 100 because it is not above 50. A text already as long as its box
    // gets 0.
    if (gap <= style->height / 2)
        style->char_space = std::int32_t(gap);
}

}  // namespace

int gencad_add_text(AppState* app, const GencadRecord* r, ListHead* items, const DrawAttr* pen, void* owner,
                    int index)
{
    // A copy of the import's style, so the height, angle, mirroring and gap set for this text do
    // not reach the next one.
    TextStyle style = g_gencad.text_style;
    style.just = 33;
    style.height = r->size1;
    double angle = r->angle;
    if (gcb_mirror_word(r->text_a, &angle))
        style.flags = static_cast<std::uint8_t>(style.flags | kStyleMirror);
    else
        style.flags = static_cast<std::uint8_t>(style.flags & ~kStyleMirror);
    style.angle = cad_angle_reduce(angle);
    // Height, mirroring and angle have to be set by now, since the fit measures the text with this
    // style and reads its angle.
    gcb_fit_text_box(r, &style);
    LayerGroup* group = gencad_layer_group(app, r->text_b);
    // A text whose layer name gives no group is left out without failing the import.
    if (!group || !items)
        return 0;
    for (ImportLayerTarget* t = group->members.targets; t; t = t->next) {
        DrawAttr attr = *pen;
        attr.layer = t->layer;
        itm_add_text(app, items, r->text1 ? r->text1 : "", r->pt1.x, r->pt1.y, r->pt1.x, r->pt1.y, &style, &attr,
                     owner, index);
    }
    return 0;
}

// Reads from the reader's current line up to the first record that is not geometry, and leaves
// that record as the current line for the caller. Returns 1 when a record cannot be parsed, else
// 0. LAYER and TRACK records change the caller's pen, so their effect outlasts the call.
int gencad_read_geometry(GencadReader* reader, int section, LayerGroup* group, ListHead* items, DrawAttr* pen,
                         void* owner, int index)
{
    AppState* app = reader->app;
    if (!group)
        group = gcb_single(pen->layer);
    GcbPending pending{nullptr};
    GencadRecord r;
    int result = 0;
    for (int have = reader->token_count > 0 && !reader->eof; have; have = gencad_next_line(reader)) {
        if (gencad_parse_record(reader, section, &r)) {
            result = 1;
            break;
        }
        if (r.kind != kGcKindRecord)
            break;
        if (r.keyword == kGcLine) {
            // A LINE that starts where the run ends extends it: (0,0) to (10,0) and then (10,0) to
            // (10,5) become one line item with three vertices.
            if (pending.points && gcb_same(vtx_last(pending.points), r.pt1)) {
                vtx_append(pending.points, r.pt2.x, r.pt2.y, 0);
                continue;
            }
            gcb_flush(app, &pending, group, items, pen, owner, index);
            pending.points = vtx_list_new();
            if (pending.points) {
                vtx_append(pending.points, r.pt1.x, r.pt1.y, 0);
                vtx_append(pending.points, r.pt2.x, r.pt2.y, 0);
            }
            continue;
        }
        if (r.keyword == kGcTrack) {
            // The pending lines were read under the old aperture, so they are drawn before the pen
            // changes. A TRACK naming the same aperture leaves the run open, and an unknown name
            // leaves the pen as it was.
            GencadName* track = gencad_name_find(g_gencad.tracks, r.text_a);
            if (track) {
                if (track->aperture != pen->dcode)
                    gcb_flush(app, &pending, group, items, pen, owner, index);
                pen->dcode = track->aperture;
            }
            continue;
        }
        // Other records end the run here. A LAYER record relies on it: the pending lines must be
        // drawn on the old group before the new one replaces it.
        gcb_flush(app, &pending, group, items, pen, owner, index);
        switch (r.keyword) {
        case kGcArc:
            if (r.extra) {
                // The points of an elliptical arc are put in the pending run, so that gcb_flush
                // does the copying per layer and the freeing.
                pending.points = sel_ellipse_arc_to_points(r.pt1.x, r.pt1.y, r.pt2.x, r.pt2.y, r.pt3.x, r.pt3.y,
                                                           g_gencad.arc_step, r.size1, r.size2);
                gcb_flush(app, &pending, group, items, pen, owner, index);
            } else {
                // The radius is the distance from the start to the centre: a start 30 and 40 away
                // gives 50. The differences are taken as doubles because they could overflow 32
                // bits.
                const double dx = double(r.pt1.x) - r.pt3.x, dy = double(r.pt1.y) - r.pt3.y;
                const auto radius = static_cast<std::int32_t>(std::lround(std::sqrt(dx * dx + dy * dy)));
                for (ImportLayerTarget* t = group ? group->members.targets : nullptr; t; t = t->next) {
                    DrawAttr attr = *pen;
                    attr.layer = t->layer;
                    if (items)
                        itm_add_arc(app, items, r.pt3.x, r.pt3.y, radius, r.pt1.x, r.pt1.y, r.pt2.x, r.pt2.y, &attr,
                                    owner, index);
                }
            }
            break;
        case kGcCircle:
            for (ImportLayerTarget* t = group ? group->members.targets : nullptr; t; t = t->next) {
                DrawAttr attr = *pen;
                attr.layer = t->layer;
                if (items)
                    itm_add_circle(app, items, r.pt1.x, r.pt1.y, r.size1, &attr, owner, index);
            }
            break;
        case kGcRectangle:
            // Drawn as an open-ended line of five vertices whose last repeats the first, so the
            // fourth side appears and the inside stays unfilled.
            pending.points = vtx_list_new();
            if (pending.points) {
                const std::int32_t x = r.pt1.x, y = r.pt1.y;
                vtx_append(pending.points, x, y, 0);
                vtx_append(pending.points, x + r.size1, y, 0);
                vtx_append(pending.points, x + r.size1, y + r.size2, 0);
                vtx_append(pending.points, x, y + r.size2, 0);
                vtx_append(pending.points, x, y, 0);
            }
            gcb_flush(app, &pending, group, items, pen, owner, index);
            break;
        case kGcText:
            gencad_add_text(app, &r, items, pen, owner, index);
            break;
        case kGcLayer: {
            // An unknown layer leaves the group null, and the lines, arcs and circles that follow
            // are dropped until a LAYER record names a known one. The pen keeps its former layer.
            LayerGroup* named = gencad_layer_group(app, r.text_a);
            group = named;
            if (named && named->members.targets) {
                // the first member: the oldest of the newest-first list
                ImportLayerTarget* t = named->members.targets;
                while (t->next)
                    t = t->next;
                pen->layer = t->layer;
            }
            break;
        }
        default:
            gcb_flush(app, &pending, group, items, pen, owner, index);
            return 0;
        }
    }
    // The run still open at the end of the geometry, or at a record that failed to parse, is drawn
    // here and its points freed.
    gcb_flush(app, &pending, group, items, pen, owner, index);
    return result;
}

// ---- outlines --------------------------------------------------------------

namespace {

// One LINE or ARC of an outline: an edge from a to b (an arc counter-
// clockwise about c, as GenCAD draws arcs), and the line it was read from.
struct GcbEdge {
    // The centre c has a meaning for arcs alone. gcb_chain sets used when it takes the edge, so an
    // edge goes into one figure.
    int arc;
    DbPoint a, b, c;
    std::int32_t line;
    int used;
};
// Limits the work of gcb_chain, where finding the next edge can mean a scan of the whole list, and
// keeps the edge indexes well within an int.
constexpr int kGcbMaxEdges = 1 << 16;

bool gcb_eq(DbPoint p, DbPoint q) { return p.x == q.x && p.y == q.y; }

// The edge's points onto the list, from a to b (forward) or from b to a,
// its first point left out when the list already ends there.
int gcb_edge_points(ListHead* list, const GcbEdge& e, int forward, double step)
{
    const DbPoint from = forward ? e.a : e.b;
    const DbPoint to = forward ? e.b : e.a;
    if (!e.arc) {
        if (!gcb_same(vtx_last(list), from))
            vtx_append(list, from.x, from.y, 0);
        vtx_append(list, to.x, to.y, 0);
        return 1;
    }
    // The arc is divided from a to b whichever way it is wanted, because swapping the ends would
    // give the other part of the circle. For the backward direction the resulting points are
    // reversed instead.
    ListHead* points = sel_arc_to_points(e.a.x, e.a.y, e.b.x, e.b.y, e.c.x, e.c.y, step, 0, nullptr, 0);
    if (!points)
        return 0;
    std::vector<DbPoint> run;
    for (VertexNode* v = vtx_first(points); v; v = vtx_next(v))
        run.push_back(DbPoint{v->x, v->y});
    vtx_list_free(points, 1);
    if (!forward)
        std::reverse(run.begin(), run.end());
    for (const DbPoint& p : run)
        if (!gcb_same(vtx_last(list), p))
            vtx_append(list, p.x, p.y, 0);
    // the arc's own ends exactly, whatever the sectorizing rounded
    VertexNode* last = vtx_last(list);
    last->x = to.x;
    last->y = to.y;
    return 1;
}

// The unused edge with an end at p, searched from the one after `after` in
// file order; its index and whether it runs from p (forward), or -1.
int gcb_edge_at(std::vector<GcbEdge>& edges, std::size_t after, DbPoint p, int* forward)
{
    // The search wraps round: with five edges and after = 3 it tries 4, 0, 1, 2 and then 3. The
    // record next in the file is thus preferred where several edges meet at one point.
    const std::size_t n = edges.size();
    for (std::size_t k = 1; k <= n; ++k) {
        GcbEdge& e = edges[(after + k) % n];
        if (e.used)
            continue;
        if (gcb_eq(e.a, p)) {
            *forward = 1;
            return int((after + k) % n);
        }
        if (gcb_eq(e.b, p)) {
            *forward = 0;
            return int((after + k) % n);
        }
    }
    return -1;
}

// Takes over the points in both outcomes: they go into the outline, or are freed when it is full.
// The caller must not free them after a 0.
int gcb_figure_add(GencadOutline* outline, ListHead* points, int closed, std::int32_t line)
{
    if (outline->count >= kGcMaxFigures) {
        vtx_list_free(points, 1);
        return 0;
    }
    outline->figures[outline->count++] = GencadFigure{points, closed, line};
    return 1;
}

// The edges chained into figures: from the first unused edge on, each
// figure takes the edges that meet its end (in file order after the last
// taken) until it closes; one that does not close grows at its start too.
int gcb_chain(std::vector<GcbEdge>& edges, GencadOutline* outline, double step)
{
    // On a 0 the figures added so far stay in the outline, and the caller has to free them.
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (edges[i].used)
            continue;
        // the chain as edge indexes with their directions
        std::vector<std::pair<int, int>> chain{{int(i), 1}};
        edges[i].used = 1;
        const DbPoint head = edges[i].a;
        DbPoint tail = edges[i].b;
        std::size_t last = i;
        int closed = gcb_eq(head, tail) && edges[i].arc;  // an arc round to its start: a circle
        // Four lines round a square close when the fourth brings the tail back to the head. The
        // loop also ends when no unused edge meets the tail, which leaves the figure open.
        while (!closed) {
            int forward = 0;
            const int j = gcb_edge_at(edges, last, tail, &forward);
            if (j < 0)
                break;
            edges[std::size_t(j)].used = 1;
            chain.emplace_back(j, forward);
            tail = forward ? edges[std::size_t(j)].b : edges[std::size_t(j)].a;
            last = std::size_t(j);
            closed = gcb_eq(tail, head);
        }
        // The first edge may have come from the middle of an open path, so the edges that lead up
        // to its start are still to be collected.
        if (!closed) {
            DbPoint start = head;
            std::size_t before = i;
            for (;;) {
                int forward = 0;
                const int j = gcb_edge_at(edges, before, start, &forward);
                if (j < 0)
                    break;
                edges[std::size_t(j)].used = 1;
                // an edge that ends at the start runs forward before it
                const int runs = forward ? 0 : 1;
                // Put in front to keep the chain in walking order. An edge whose a end lies at the
                // start is walked from b to a, and its b becomes the new start.
                chain.insert(chain.begin(), {j, runs});
                start = runs ? edges[std::size_t(j)].a : edges[std::size_t(j)].b;
                before = std::size_t(j);
            }
        }
        ListHead* points = vtx_list_new();
        if (!points)
            return 0;
        std::int32_t line = edges[std::size_t(chain.front().first)].line;
        for (const auto& [index, forward] : chain) {
            const GcbEdge& e = edges[std::size_t(index)];
            // The chain need not follow file order, so the lowest line number is kept;
            // gencad_outline_closed names it as the place where an open figure begins.
            line = std::min(line, e.line);
            if (!gcb_edge_points(points, e, forward, step)) {
                vtx_list_free(points, 1);
                return 0;
            }
        }
        if (!gcb_figure_add(outline, points, closed, line))
            return 0;
    }
    return 1;
}

}  // namespace

void gencad_outline_free(GencadOutline* outline)
{
    for (int i = 0; i < outline->count; ++i)
        vtx_list_free(outline->figures[i].points, 1);
    // With the count at 0 a second call does nothing, which the plane reader needs: it frees an
    // outline that gencad_read_outline may already have emptied.
    outline->count = 0;
}

// Returns 1 when the figures are closed, which holds for an empty outline too. At the first open
// one it records a fault that names what was being read, and returns 0.
int gencad_outline_closed(GencadReader* reader, const GencadOutline* outline, const char* what)
{
    for (int i = 0; i < outline->count; ++i) {
        const GencadFigure& f = outline->figures[i];
        if (f.closed)
            continue;
        const VertexNode* a = vtx_first(f.points);
        const VertexNode* b = vtx_last(f.points);
        // the ends in the file's own units
        const double per = g_gencad_units.scale * unit_factor(g_gencad_units.unit);
        // Database units times k are file units: at 100 database units to the file unit, 2500 is
        // reported as 25. Without a usable scale the database value is printed.
        const double k = per > 0 ? 1.0 / per : 1.0;
        import_fault(&reader->field_fault, f.line,
                     "the outline of %s does not close: the LINE and ARC records from this line on run from "
                     "(%g, %g) to (%g, %g) and no record joins those ends",
                     what, a ? a->x * k : 0.0, a ? a->y * k : 0.0, b ? b->x * k : 0.0, b ? b->y * k : 0.0);
        return 0;
    }
    return 1;
}

// Collects LINE and ARC records as edges and chains them once reading ends, while a CIRCLE or
// RECTANGLE becomes a closed figure at once and so comes before the chained ones. Returns 0 on
// success, when the caller owns the figures; on failure the outline is left empty. Another kind of
// record ends the outline and stays the current line.
int gencad_read_outline(GencadReader* reader, int section, GencadOutline* outline)
{
    outline->count = 0;
    std::vector<GcbEdge> edges;
    GencadRecord r;
    const double step = g_gencad.arc_step > 0 ? g_gencad.arc_step : 10.0;
    int failed = 0;
    for (int have = reader->token_count > 0 && !reader->eof; have; have = gencad_next_line(reader)) {
        if (gencad_parse_record(reader, section, &r)) {
            failed = 1;
            break;
        }
        if (r.kind != kGcKindRecord)
            break;
        const std::int32_t line = reader->line_number - 1;
        if (r.keyword == kGcLine || r.keyword == kGcArc) {
            if (r.extra) {
                // an elliptical arc has no place in an outline
                import_fault(&reader->field_fault, line, "an ARC of an outline takes no width and height");
                failed = gencad_format_error(reader);
                break;
            }
            // a LINE from a point to itself adds nothing to a figure
            if (r.keyword == kGcLine && gcb_eq(r.pt1, r.pt2))
                continue;
            // An arc with an end on its centre has no radius and no direction there, so it could
            // not be divided into points.
            if (r.keyword == kGcArc && (gcb_eq(r.pt1, r.pt3) || gcb_eq(r.pt2, r.pt3))) {
                import_fault(&reader->field_fault, line, "ARC record: its start or end lies on its centre");
                failed = gencad_format_error(reader);
                break;
            }
            if (edges.size() >= std::size_t(kGcbMaxEdges)) {
                import_fault(&reader->field_fault, line, "an outline of more than %d records", kGcbMaxEdges);
                failed = gencad_format_error(reader);
                break;
            }
            edges.push_back(GcbEdge{r.keyword == kGcArc, r.pt1, r.pt2, r.pt3, line, 0});
            continue;
        }
        if (r.keyword != kGcCircle && r.keyword != kGcRectangle)
            break;
        ListHead* list = vtx_list_new();
        if (!list) {
            failed = 1;
            break;
        }
        if (r.keyword == kGcCircle) {
            // A circle is an arc that starts and ends at its rightmost point: radius 50 about
            // (100,100) runs from (150,100) round to (150,100). The points go straight into the
            // list.
            const std::int32_t sx = r.pt1.x + r.size1;
            sel_arc_to_points(sx, r.pt1.y, sx, r.pt1.y, r.pt1.x, r.pt1.y, step, 0, list, 1);
        } else {
            const std::int32_t x = r.pt1.x, y = r.pt1.y;
            vtx_append(list, x, y, 0);
            vtx_append(list, x + r.size1, y, 0);
            vtx_append(list, x + r.size1, y + r.size2, 0);
            vtx_append(list, x, y + r.size2, 0);
            vtx_append(list, x, y, 0);
        }
        // The list is not freed on failure here, as gcb_figure_add has done so.
        if (!gcb_figure_add(outline, list, 1, line)) {
            import_fault(&reader->field_fault, line, "an outline of more than %d figures", kGcMaxFigures);
            failed = gencad_format_error(reader);
            break;
        }
    }
    if (!failed && !gcb_chain(edges, outline, step)) {
        import_fault(&reader->field_fault, edges.empty() ? 0 : edges.front().line,
                     "an outline of more than %d figures, or no memory for it", kGcMaxFigures);
        failed = 1;
    }
    if (failed)
        gencad_outline_free(outline);
    return failed;
}

// ---- "$BOARD" --------------------------------------------------------------

namespace {

// The list has to match the records gencad_read_geometry handles. A word listed here but unknown
// there would come back unread while the caller reports the reader as advanced.
bool gcb_geometry_word(int keyword)
{
    switch (keyword) {
    case kGcLine: case kGcArc: case kGcCircle: case kGcRectangle: case kGcText: case kGcLayer: case kGcTrack:
        return true;
    default:
        return false;
    }
}

}  // namespace

int gencad_read_board(GencadReader* reader)
{
    AppState* app = reader->app;
    ListHead* graphics = dsn_item_list(app);
    // The pen outlives the single record, because the handler below holds it by reference: a LAYER
    // or TRACK record stays in force for the rest of the section.
    DrawAttr pen{lyr_first_of_type(app->current_list, kGcbBorder), g_gencad.pen_aperture, 0, -1};
    ListHead* attributes = dsn_attr_list(app, 7);
    return gencad_section(reader, kGcBoard, [&](const GencadRecord& r, int* advanced) -> int {
        switch (r.keyword) {
        case kGcAttribute:
            return att_add(attributes, r.text1, r.text2, r.text3) ? 0 : 1;
        case kGcThickness:
            // The value is stored as the text read from the line, not as a converted number.
            return att_add(attributes, "GENCAD", "THICKNESS", reader->texts[1]) ? 0 : 1;
        case kGcCutout:
            return 0;  // names the contour that follows, which is read
        case kGcFilled: case kGcMask:
            return gencad_pass_over(reader, kGcBoard);
        case kGcArtwork: {
            LayerGroup* group = gencad_layer_group(app, r.text_a);
            *advanced = 1;
            if (!gencad_next_line(reader))
                return 0;
            // An empty group, not null: gencad_read_geometry takes null to mean the pen's layer,
            // and artwork on an unknown layer would then be drawn there.
            if (!group)
                group = gcb_single(nullptr);
            return gencad_read_geometry(reader, kGcBoard, group, graphics, &pen, nullptr, 1);
        }
        default:
            if (!gcb_geometry_word(r.keyword))
                return gencad_pass_over(reader, kGcBoard);
            *advanced = 1;
            return gencad_read_geometry(reader, kGcBoard, nullptr, graphics, &pen, nullptr, 1);
        }
    });
}

// ---- "$ROUTES" -------------------------------------------------------------

namespace {

// Places a via of the net. The record may name a padstack, or a pad from which a padstack is built
// for the layers the record gives; if neither yields one, the import reports it and fails.
int gencad_via_add(GencadReader* reader, NetRec* net, const GencadRecord& r)
{
    AppState* app = reader->app;
    Padstack* padstack = nullptr;
    if (GencadName* entry = gencad_name_find(g_gencad.padstacks, r.text1)) {
        padstack = entry->padstack;
        // A VIA with a drill of its own gets a variant: for a padstack drilled 300 and a VIA of
        // 350, a copy with 350 is found or added. The named padstack stays unchanged for the other
        // vias.
        if (padstack && r.size1 >= 1 && r.size1 != entry->drill) {
            Padstack temp;
            pst_init(&temp);
            pst_copy(&temp, padstack);
            pst_set_drill_size(app, r.size1, &temp);
            padstack = pst_find_or_add(app, &temp, r.text2);
            pst_release(&temp);
        }
    } else {
        LayerGroup* group = nullptr;
        // Top and bottom stand for the layer spans the import has set up, and without spans they
        // give no group. Another name is looked up as a layer or layer group.
        const int side = r.text_a ? gencad_side_code(r.text_a) : kGcSideNone;
        if (side == kGcSideTop)
            group = g_gencad.spans ? &g_gencad.top_span : nullptr;
        else if (side == kGcSideBottom)
            group = g_gencad.spans ? &g_gencad.bottom_span : nullptr;
        else
            group = gencad_layer_group(app, r.text_a);
        GencadName* pad = gencad_name_find(g_gencad.pads, r.text1);
        if (group && pad) {
            Padstack temp;
            pst_init(&temp);
            for (ImportLayerTarget* t = group->members.targets; t; t = t->next)
                pst_set_layer_dcode(&temp, t->layer, pad->aperture);
            // The VIA's own drill size goes before the pad's; with neither the padstack is left
            // without a drill size.
            const std::int32_t drill = r.size1 > 0 ? r.size1 : pad->drill;
            if (drill > 0)
                pst_set_drill_size(app, drill, &temp);
            temp.layer_set = group->number;
            padstack = pst_find_or_add(app, &temp, r.text2);
            pst_release(&temp);
        }
    }
    if (!padstack) {
        accel_message(kGcImportModule, 102, 2, reader->line_number - 1);
        return 1;
    }
    return via_create(app, net_vias(net), r.pt1.x, r.pt1.y, padstack, net) ? 0 : 1;
}

}  // namespace

int gencad_read_routes(GencadReader* reader)
{
    AppState* app = reader->app;
    // No layer and no aperture at first. The pen is kept from one ROUTE to the next, so a PLANE
    // uses the LAYER and TRACK records read before it.
    DrawAttr pen{nullptr, -1, 0, -1};
    NetRec* net = nullptr;
    std::int32_t plane_width = 0;
    GencadPour** tail = &g_gencad.pours;
    // New planes go behind those already queued, in file order. gencad_pour_planes depends on the
    // order, as it looks for the voids of a plane among the later entries.
    while (*tail)
        tail = &(*tail)->next;
    return gencad_section(reader, kGcRoutes, [&](const GencadRecord& r, int* advanced) -> int {
        const std::int32_t line = reader->line_number - 1;
        if (r.keyword == kGcRoute) {
            char name[256];
            str_copy_n(name, r.text1 ? r.text1 : "", sizeof name);
            cad_short_net_name(name);
            // The net must exist by now: ROUTE selects a net for the records that follow but does
            // not create one. The name is shortened first.
            net = net_find(app, name);
            if (!net) {
                accel_message(kGcImportModule, 12, 2, name, line);
                return 1;
            }
            return 0;
        }
        if (r.keyword == kGcNailloc)
            return gencad_pass_over(reader, kGcRoutes);
        // The pad is looked up ahead of the check for a net, so a TESTPAD with an unknown pad is
        // skipped and does not stop the import.
        GencadName* pad = r.keyword == kGcTestpad ? gencad_name_find(g_gencad.pads, r.text1) : nullptr;
        if (r.keyword == kGcTestpad && !pad) {
            if (!reader->quiet)
                    import_skip(line, "the TESTPAD record of pad \"%.40s\", which $PADS lacks, was passed over",
                            r.text1 ? r.text1 : "");
            return 0;
        }
        // The records below attach something to the current net, so a ROUTE has to come before
        // them.
        if (!net) {
            accel_message(kGcImportModule, 101, 2, line);
            return 1;
        }
        switch (r.keyword) {
        case kGcAttribute:
            return att_add(net_attributes(net), r.text1, r.text2, r.text3) ? 0 : 1;
        case kGcPlane: {
            *advanced = 1;
            GencadOutline outline;
            // Set before the first test below, since a missing next line leads to
            // gencad_outline_free without gencad_read_outline having run.
            outline.count = 0;
            if (!gencad_next_line(reader) || gencad_read_outline(reader, kGcRoutes, &outline) || !outline.count ||
                !gencad_outline_closed(reader, &outline, "a plane")) {
                gencad_outline_free(&outline);
                accel_message(kGcImportModule, 10, 2, line);
                return 1;
            }
            if (!pen.layer) {
                gencad_outline_free(&outline);
                accel_message(kGcImportModule, 7, 2, line);
                return 1;
            }
            // A pen without an aperture gives width 0, which makes gencad_pour_planes place the
            // plain polygon instead of pouring it.
            if (pen.dcode == -1)
                plane_width = 0;
            else if (Aperture* aperture = apt_table_get(app->apertures, pen.dcode))
                plane_width = apt_size_x(aperture);
            else
                accel_message(kGcImportModule, 6, 2, line);
            // each figure of the outline a plane of its own: one inside
            // another becomes its void when poured
            for (int i = 0; i < outline.count; ++i) {
                auto* pour = static_cast<GencadPour*>(mem_alloc(sizeof(GencadPour)));
                if (!pour) {
                    // The figures before i already belong to queued pours, so the rest alone are
                    // freed.
                    for (int k = i; k < outline.count; ++k)
                        vtx_list_free(outline.figures[k].points, 1);
                    return 2;
                }
                *pour = GencadPour{nullptr, net, pen.layer, outline.figures[i].points, plane_width, 0};
                // The points now belong to the pour, and gencad_pours_free will free them.
                outline.figures[i].points = nullptr;
                *tail = pour;
                tail = &pour->next;
            }
            return 0;
        }
        case kGcTestpad: {
            double angle = r.angle;
            // The aperture table holds finished shapes, so turning and mirroring the pad means
            // asking for the dcode of the turned aperture, not storing an angle with the pad.
            const int mirrored = gencad_turn_mode(r.text_a, &angle);
            const int dcode = pst_rotated_dcode(app, pad->aperture, angle, mirrored);
            pad_create(app, net_pads(net), r.pt1.x, r.pt1.y, pen.layer, dcode, net, 1);
            return 0;
        }
        case kGcVia:
            return gencad_via_add(reader, net, r);
        default:
            if (!gcb_geometry_word(r.keyword))
                return gencad_pass_over(reader, kGcRoutes);
            *advanced = 1;
            return gencad_read_geometry(reader, kGcRoutes, nullptr, net_items(net), &pen, net, 1);
        }
    });
}

// ---- "$MECH" ---------------------------------------------------------------

int gencad_read_mech(GencadReader* reader)
{
    AppState* app = reader->app;
    return gencad_section(reader, kGcMech, [&](const GencadRecord& r, int*) -> int {
        // a MECHANICAL record names the holes that follow, which are read
        if (r.keyword != kGcHole && r.keyword != kGcFhole)
            return r.keyword == kGcMechanical ? 0 : gencad_pass_over(reader, kGcMech);
        // The drill layer and its tool table are made at the first hole, so a file without holes
        // adds neither. Later holes find the layer in g_gencad.
        if (!g_gencad.drill_layer) {
            LayerRec* layer = lyr_new_last(app->current_list);
            ListHead* tables = nc_tbl_list(app);
            int count = 0;
            // Entries are counted by asking for them in turn until one is missing: with two
            // tables, indexes 0 and 1 answer and the new table becomes number 3.
            while (nc_tbl_nth(tables, count))
                ++count;
            NcToolTable* table =
                layer ? nc_tbl_add(app, tables, count + 1, kGcbDrillKind, "GenCAD Drills") : nullptr;
            if (!table)
                return 1;
            lyr_put_type(layer, kGcbNcData);
            lyr_assign_tool_table(app, layer, table);
            g_gencad.drill_layer = layer;
        }
        LayerRec* layer = g_gencad.drill_layer;
        NcToolTable* table = lyr_tool_table(layer);
        // Holes of one size share a tool, and through it one path to which their hits are added.
        const int tool = nc_tool_find_or_add_reference(table, r.size1, kGcbDrillKind);
        NcPath* path = tool > 0 ? nc_path_find_or_add(app, lyr_nc_paths(layer), kGcbDrillKind, tool, 0) : nullptr;
        if (path)
            nc_drill_add_hit(app, path, r.pt1.x, r.pt1.y);
        return 0;
    });
}

// ---- pouring ---------------------------------------------------------------

void gencad_pours_free()
{
    while (GencadPour* p = g_gencad.pours) {
        // The head is unlinked before it is freed, so the list stays valid throughout.
        g_gencad.pours = p->next;
        vtx_list_free(p->outline, 1);
        mem_free(p, sizeof(GencadPour));
    }
    // The shared group outlives the import, so it is emptied lest it keep a pointer to one of its
    // layers.
    lyr_import_map_clear(&g_gcb_single.members);
}

// Turns the queued outlines into polygons of their nets. Each open entry takes the later outlines
// inside it as voids and is then poured or placed as it is. The queue itself is left for
// gencad_pours_free.
void gencad_pour_planes(AppState* app)
{
    int count = 0;
    for (GencadPour* p = g_gencad.pours; p; p = p->next)
        ++count;
    int i = 0;
    for (GencadPour* p = g_gencad.pours; p; p = p->next) {
        char text[96];
        str_format(text, sizeof text, "GenCAD In Pouring polygon %d of %d", ++i, count);
        ui_status_message(app, text);
        // Already used as a void of an earlier plane, so it must not become copper of its own.
        if (p->done)
            continue;
        ListHead scratch{};
        DrawAttr attr{p->layer, -1, 0, -1};
        // The polygon gets a copy of the outline, because the original is still needed for the
        // inside test below and is freed with the queue.
        ListHead* ring = vtx_list_new();
        if (!ring)
            break;
        for (VertexNode* v = vtx_first(p->outline); v; v = vtx_next(v))
            vtx_append(ring, v->x, v->y, 0);
        if (!poly_add_checked(app, &scratch, ring, &attr, kGcbSenseDark, 0))
            continue;
        // The scratch list was empty before, so its last item is the polygon just added.
        Item* polygon = static_cast<Item*>(scratch.last);
        for (GencadPour* q = p->next; q; q = q->next) {
            if (q->done || q->layer != p->layer || q->net != p->net)
                continue;
            VertexNode* first = vtx_first(q->outline);
            // The first vertex decides: an outline that starts inside this one is taken to lie
            // inside it as a whole. Entries of another net or layer have been passed by.
            if (!first || !poly_point_inside(first->x, first->y, p->outline))
                continue;
            ListHead* hole = vtx_list_new();
            if (!hole)
                continue;
            for (VertexNode* v = first; v; v = vtx_next(v))
                vtx_append(hole, v->x, v->y, 0);
            poly_void_append(itm_poly_voids(polygon), hole, &attr, kGcbSenseClear);
            // Marked so that the outer loop passes over it when its turn comes.
            q->done = 1;
        }
        // The voids are complete at this point, which pouring needs. The width of the plane's
        // track serves as the clearance of the pour.
        if (p->width > 0) {
            poly_pour_set_clearance(p->width);
            ListHead poured{};
            const int done = poly_pour(app, polygon, p->layer, &poured, nullptr);
            // The polygon was the pattern for the pour and goes once that is done; the net
            // receives the poured items in its place. After a failed pour the remaining planes are
            // not tried.
            itm_delete(app, &scratch, polygon, 0);
            itm_list_move_to_owner(app, &poured, p->net);
            if (!done) {
                accel_message(kGcImportModule, 9, 2);
                break;
            }
        } else {
            // Without a width the polygon itself, voids included, becomes an item of the net.
            itm_list_move_to_owner(app, &scratch, p->net);
        }
    }
    ui_status_message(app, "");
}
