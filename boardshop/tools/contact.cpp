// Contact tests of flashes, probes and points against drawn items, pads and
// vias, and the centre-line crossing tests of polylines, arcs, circles and
// polygons, with the crossing points inserted into the vertex lists when
// asked. Reads Item, PadNode, Via and the aperture table; writes only vertex
// lists (inserted crossings and split points).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr std::int32_t kCtcNoApertureGrow = 381000;  // 30 mils: a flash whose aperture is missing
constexpr int kCtcInsertedType = 1;                  // vertex type of an inserted crossing

Box ctc_segment_box(const VertexNode* a, const VertexNode* b)
{
    Box box{};
    geo_box_from_corners(&box, a->x, a->y, b->x, b->y);
    return box;
}

Box ctc_list_box(ListHead* list)
{
    Box box{};
    geo_vertex_list_extents(list, &box);
    return box;
}

// One crossing found on the segment that starts at `from` and ends at `to`.
struct CtcHit {
    // The nodes are borrowed from the list. They must stay in it until ctc_insert_all has run,
    // which uses them to find the segment again.
    ListHead* list;
    VertexNode* from;
    VertexNode* to;
    DbPoint at;
};

// Inserts the point into the segment from..to, after any point inserted there
// before that lies nearer to from, so several points go in along the segment.
void ctc_insert_on_segment(const CtcHit& hit)
{
    VertexNode* cur = hit.from;
    // Squared distances are enough for ordering and need no root. With points already at 10 and 30
    // along the segment, a new one at 20 passes the first (100 < 400), stops at the second (900 >=
    // 400) and goes between them.
    const double d = geo_distance_sq(hit.from->x, hit.from->y, hit.at.x, hit.at.y);
    for (VertexNode* n = vtx_next(cur); n && n != hit.to; n = vtx_next(n)) {
        if (geo_distance_sq(hit.from->x, hit.from->y, n->x, n->y) >= d)
            break;
        cur = n;
    }
    vtx_insert_after(hit.list, cur, hit.at.x, hit.at.y, kCtcInsertedType);
}

void ctc_insert_all(const std::vector<CtcHit>& hits)
{
    for (const CtcHit& h : hits)
        ctc_insert_on_segment(h);
}

// The polyline's segments (original vertices) meeting the window, or all
// when there is none.
template <class Fn>
int ctc_each_segment(ListHead* list, const Box* window, Fn&& fn)
{
    // A single vertex makes no segment, so it counts as nothing to test, the same as a missing
    // list.
    if (!list || list->count < 2)
        return 0;
    VertexNode* a = vtx_first(list);
    for (VertexNode* b = vtx_next(a); b; a = b, b = vtx_next(b)) {
        if (window) {
            const Box sb = ctc_segment_box(a, b);
            if (!geo_boxes_overlap(&sb, window))
                continue;
        }
        // A true result from fn ends the walk and becomes the return value 1. A callback that
        // changes the list should stop here, as sel_item_hits_point does when it splits, or
        // collect its points for later.
        if (fn(a, b))
            return 1;
    }
    return 0;
}

// Segment-against-curve crossings of a polyline (circle or arc), inserted
// with insert; counted up to max_count.
template <class Meet>
int ctc_curve_crossings(ListHead* list, const Box* window, int insert, int max_count, Meet&& meet)
{
    // Crossings are collected first and inserted after the walk, so that the list does not change
    // while its segments are being visited and both points of one segment are measured against its
    // original ends.
    std::vector<CtcHit> hits;
    int count = 0;
    ctc_each_segment(list, window, [&](VertexNode* a, VertexNode* b) {
        DbPoint p[2]{};
        const int n = meet(a, b, &p[0], &p[1]);
        // One segment can meet the curve twice. The count is checked here as well as after the
        // segment, so a limit of 1 takes only the first of two points.
        for (int i = 0; i < n && count < max_count; ++i) {
            ++count;
            if (insert)
                hits.push_back({list, a, b, p[i]});
        }
        return count >= max_count;
    });
    ctc_insert_all(hits);
    return count;
}

// Returns the class that poly_fill_class reports, or -1 for a null item, another kind or a failed
// query, so callers need no checks of their own.
int ctc_fill_class(Item* polygon)
{
    int c = -1;
    if (!polygon || itm_kind(polygon) != kItemPoly || poly_fill_class(polygon, &c) != 0)
        return -1;
    return c;
}

// The rule of a curve against a polygon: `cross` tests a ring, `stroke`
// one fill stroke, `first` is the curve's first point.
template <class Cross, class Stroke>
int ctc_poly_rule(Item* polygon, DbPoint first, Cross&& cross, Stroke&& stroke)
{
    // Class 2 is judged by its fill strokes alone, class 0 by outline and voids, class 1 by
    // outline and then strokes. Other classes never count as crossed.
    const int c = ctc_fill_class(polygon);
    auto strokes = [&]() {
        ListHead* list = itm_poly_fill_line_list(polygon);
        for (Item* s = list ? static_cast<Item*>(list->first) : nullptr; s; s = s->next)
            if (stroke(s))
                return 1;
        return 0;
    };
    if (c == 2)
        return strokes();
    if (c != 0 && c != 1)
        return 0;
    ListHead* outline = itm_vertices(polygon);
    if (cross(outline))
        return 1;
    // The outline was not crossed, so the curve lies wholly inside or wholly outside and its first
    // point speaks for all of it. This test is valid only after the crossing test above.
    if (poly_point_classify(first.x, first.y, outline) == 0)
        return 0;
    // Inside a class 1 outline the curve may still run between the strokes, so only a crossed
    // stroke counts.
    if (c == 1)
        return strokes();
    ListHead* voids = itm_poly_void_list(polygon);
    // Crossing a void's edge means contact with the filled area. A curve that starts in a void
    // without crossing its ring stays in that hole and touches nothing. A curve in none of the
    // voids lies in the fill, hence the final 1.
    for (Item* v = voids ? static_cast<Item*>(voids->first) : nullptr; v; v = v->next) {
        ListHead* ring = itm_vertices(v);
        if (cross(ring))
            return 1;
        if (poly_point_inside(first.x, first.y, ring))
            return 0;
    }
    return 1;
}

ArcGeom ctc_arc_of(Item* item)
{
    DbPoint c{}, s{}, e{};
    std::int32_t r = 0;
    // The radius is read because itm_arc_get delivers it, but ArcGeom does without: centre and
    // start point already determine it.
    itm_arc_get(item, &c, &r, &s, &e);
    return ArcGeom{c.x, c.y, s.x, s.y, e.x, e.y};
}

int ctc_polylines_cross(ListHead* a, ListHead* b)
{
    if (!a || !b || a->count < 2 || b->count < 2)
        return 0;
    const Box ba = ctc_list_box(a), bb = ctc_list_box(b);
    return geo_polylines_cross(a, b, &ba, &bb);
}

int ctc_arcs_meet(const ArcGeom* a, const ArcGeom* b)
{
    DbPoint p{}, q{};
    return geo_arc_arc_intersect(a, b, &p, &q) != 0;
}

// The point less than 1 from the line drawn with the aperture: the flash at
// the first vertex, each segment's swept outline and the flash at its end.
int ctc_line_covers_point(Aperture* aperture, ListHead* list, std::int32_t x, std::int32_t y)
{
    if (!aperture || !list || list->count < 1)
        return 0;
    DbPoint near{};
    // Each segment below tests only the flash at its end, so the flash at the very first vertex is
    // tested here. This also handles a list of one vertex.
    VertexNode* first = vtx_first(list);
    if (apt_distance_to_point(x, y, aperture, first->x, first->y, &near) < 1)
        return 1;
    const bool round = apt_type(aperture) == 1;
    const std::int32_t w = apt_size_x(aperture), h = apt_size_y(aperture);
    return ctc_each_segment(list, nullptr, [&](VertexNode* a, VertexNode* b) {
        if (round) {
            double fx = 0, fy = 0;
            // The distance to the centre line less half the width is the distance to the edge. At
            // width 10 a point 5.9 away leaves 0.9 and is covered, while one 6 away leaves 1 and
            // is not.
            if (geo_point_segment_distance_f(x, y, a->x, a->y, b->x, b->y, 1, &fx, &fy) - w / 2.0 < 1)
                return true;
        } else if (ListHead* band = geo_segment_rect_outline(a->x, a->y, b->x, b->y, w, h)) {
            // A point on the band's outline or less than 1 from it counts as covered too. The band
            // belongs to this loop and is freed before the result is used, so neither way out
            // leaks it.
            const bool in = poly_point_classify(x, y, band) != 0 || geo_point_polyline_distance(x, y, band, &near) < 1;
            vtx_list_free(band, 1);
            if (in)
                return true;
        }
        return apt_distance_to_point(x, y, aperture, b->x, b->y, &near) < 1;
    });
}

}  // namespace

// ---- flash and probe predicates ----

Box* sel_flash_box(AppState* app, std::int32_t x, std::int32_t y, int aperture, Box* out)
{
    // The box begins as the bare point and is then grown, either by the aperture or, when there is
    // no app or no such aperture, by the fixed amount.
    geo_box_set(out, x, y, x, y);
    Aperture* a = app ? apt_table_get(app->apertures, aperture) : nullptr;
    if (!a) {
        geo_box_grow(out, kCtcNoApertureGrow, kCtcNoApertureGrow);
        return out;
    }
    return geo_box_grow_by_aperture(a, out);
}

Box* sel_pad_box(AppState* app, PadNode* pad, Box* out)
{
    if (!pad)
        return sel_flash_box(app, 0, 0, -1, out);
    return sel_flash_box(app, pad->x, pad->y, pad->dcode, out);
}

int geo_flash_touches_polyline(AppState* app, std::int32_t x, std::int32_t y, Aperture* flash, ListHead* vertices,
                               Aperture* line, DbPoint* on_flash, DbPoint* on_line)
{
    DbPoint pf{}, pl{};
    // Distances are whole numbers, so "less than 1" means a gap of 0 or an overlap. The two
    // nearest points are handed out whether or not the shapes touch, and either pointer may be
    // null.
    const std::int32_t d = chk_flash_line_distance(app, flash, x, y, vertices, line, &pf, &pl);
    if (on_flash)
        *on_flash = pf;
    if (on_line)
        *on_line = pl;
    return d < 1;
}

int itm_touches_shape(AppState* app, std::int32_t x, std::int32_t y, Aperture* flash, Item* item)
{
    if (!item)
        return 0;
    DrawAttr attr{};
    const int kind = itm_attr_and_kind(item, &attr);
    // The item's own aperture gives its drawn width, so the contact is measured to the edge of the
    // copper and not to the centre line.
    Aperture* own = apt_of_draw_attr(app, &attr);
    DbPoint p{}, q{};
    switch (kind) {
    case kItemLine:
        return geo_flash_touches_polyline(app, x, y, flash, itm_vertices(item), own, nullptr, nullptr);
    case kItemCircle: {
        DbPoint c{};
        std::int32_t r = 0;
        itm_circle_get(item, &c, &r);
        // A full circle goes to the arc test as an arc that starts and ends at its leftmost point:
        // centre (100, 50) with radius 20 gives (80, 50) twice. ctc_circle_crosses_poly uses the
        // same form.
        const ArcGeom full{c.x, c.y, c.x - r, c.y, c.x - r, c.y};
        return chk_arc_flash_distance(&full, own, flash, x, y, &p, &q) < 1;
    }
    case kItemArc: {
        const ArcGeom arc = ctc_arc_of(item);
        return chk_arc_flash_distance(&arc, own, flash, x, y, &p, &q) < 1;
    }
    case kItemPoly:
        return chk_flash_polygon_distance(app, flash, x, y, item, &p, &q) < 1;
    default:
        return 0;
    }
}

int geo_flash_touches_flash(AppState*, std::int32_t x, std::int32_t y, Aperture* a, std::int32_t fx,
                            std::int32_t fy, Aperture* b)
{
    DbPoint p{}, q{};
    return apt_distance_to_flash(a, b, x, y, fx, fy, &p, &q) < 1;
}

int itm_touches_probe(AppState* app, std::int32_t x, std::int32_t y, std::int32_t diameter, Item* item)
{
    if (!item || !app)
        return 0;
    // The probe is a round flash from the temporary apertures, so a test of a point is the flash
    // test with a small diameter; itm_touches_point only supplies the default one.
    return itm_touches_shape(app, x, y, apt_temp_round(app->temp_apertures, diameter), item);
}

int itm_touches_point(AppState* app, std::int32_t x, std::int32_t y, Item* item)
{
    return itm_touches_probe(app, x, y, kCtcDefaultProbe, item);
}

int geo_probe_touches_flash(AppState* app, std::int32_t x, std::int32_t y, std::int32_t diameter, std::int32_t fx,
                            std::int32_t fy, int aperture)
{
    if (!app)
        return 0;
    Aperture* flash = apt_table_get(app->apertures, aperture);
    // An unknown aperture means no contact here, whereas sel_flash_box answers the same case with
    // an enlarged box.
    if (!flash)
        return 0;
    return geo_flash_touches_flash(app, x, y, apt_temp_round(app->temp_apertures, diameter), fx, fy, flash);
}

int via_touches_point(AppState* app, LayerRec* layer, std::int32_t x, std::int32_t y, Via* via)
{
    if (!via || !via->padstack)
        return 0;
    // The first padstack entry for the layer decides. A via without an entry for that layer has no
    // pad to touch there.
    for (PadstackLayerEntry* e = via->padstack->layers_first; e; e = e->next)
        if (e->layer == layer)
            return geo_probe_touches_flash(app, x, y, kCtcDefaultProbe, via->x, via->y, e->dcode);
    return 0;
}

int pad_touches_point(AppState* app, std::int32_t x, std::int32_t y, PadNode* pad)
{
    if (!pad)
        return 0;
    return geo_probe_touches_flash(app, x, y, kCtcDefaultProbe, pad->x, pad->y, pad->dcode);
}

// ---- points on items ----

int sel_item_hits_point(AppState* app, std::int32_t x, std::int32_t y, const Box* window, Item* item, int split)
{
    if (!item)
        return 0;
    switch (itm_kind(item)) {
    case kItemLine: {
        ListHead* list = itm_vertices(item);
        // Only the centre line is tested; itm_covers_point is the test that includes the drawn
        // width. The split may insert during the walk because the callback returns true at once
        // and so ends it.
        return ctc_each_segment(list, window, [&](VertexNode* a, VertexNode* b) {
            if (!geo_point_on_segment(x, y, a->x, a->y, b->x, b->y))
                return false;
            if (split)
                vtx_insert_after(list, a, x, y, kCtcInsertedType);
            return true;
        });
    }
    case kItemArc: {
        const ArcGeom a = ctc_arc_of(item);
        return geo_point_on_arc(x, y, a.cx, a.cy, a.sx, a.sy, a.ex, a.ey);
    }
    case kItemPoly: {
        const int c = ctc_fill_class(item);
        if (c == 0 || c == 1)
            return poly_point_in_item(x, y, item);
        if (c != 2)
            return 0;
        ListHead* strokes = itm_poly_fill_line_list(item);
        // The strokes are searched with split off, so picking a point on a hatched polygon never
        // adds vertices to its fill.
        for (Item* s = strokes ? static_cast<Item*>(strokes->first) : nullptr; s; s = s->next)
            if (sel_item_hits_point(app, x, y, window, s, 0))
                return 1;
        return 0;
    }
    default:
        return 0;
    }
}

int itm_covers_point(AppState* app, std::int32_t x, std::int32_t y, Item* item)
{
    if (!item || !app)
        return 0;
    DrawAttr attr{};
    const int kind = itm_attr_and_kind(item, &attr);
    Aperture* own = apt_of_draw_attr(app, &attr);
    switch (kind) {
    case kItemArc: {
        const ArcGeom a = ctc_arc_of(item);
        DbPoint near{};
        const std::int32_t d = geo_point_arc_distance(x, y, &a, &near);
        // The limit is inclusive: an arc drawn 20 wide covers points up to 10 from its centre
        // line, on either side of it.
        return std::abs(d) <= apt_size_x(own) / 2;
    }
    case kItemLine:
        return ctc_line_covers_point(own, itm_vertices(item), x, y);
    case kItemPoly: {
        const int c = ctc_fill_class(item);
        if (c == 0 || c == 1)
            return poly_point_in_item(x, y, item);
        if (c != 2)
            return 0;
        ListHead* strokes = itm_poly_fill_line_list(item);
        // Each stroke is tested with its own aperture by calling this function again, so the width
        // of the fill strokes counts.
        for (Item* s = strokes ? static_cast<Item*>(strokes->first) : nullptr; s; s = s->next)
            if (itm_covers_point(app, x, y, s))
                return 1;
        return 0;
    }
    default:
        return 0;
    }
}

// ---- centre-line crossings ----

int geo_polylines_cross_insert(ListHead* a, ListHead* b, int insert)
{
    if (!a || !b || a->count < 2 || b->count < 2)
        return 0;
    // Segments of a that miss the box of b are skipped, and for each one left only the segments of
    // b near it are tried. This avoids intersecting every pair in long lists.
    const Box bb = ctc_list_box(b);
    std::vector<CtcHit> hits;
    const int found = ctc_each_segment(a, &bb, [&](VertexNode* a0, VertexNode* a1) {
        const Box sa = ctc_segment_box(a0, a1);
        ctc_each_segment(b, &sa, [&](VertexNode* b0, VertexNode* b1) {
            DbPoint p{};
            if (geo_segment_intersect(a0->x, a0->y, a1->x, a1->y, b0->x, b0->y, b1->x, b1->y, 1, &p) <= 0)
                return false;
            // The same point is recorded for both lists, so that after an insert the two polylines
            // share a vertex at the crossing.
            hits.push_back({a, a0, a1, p});
            hits.push_back({b, b0, b1, p});
            // Without insert one crossing settles the answer and both walks stop. With insert they
            // go on to collect all crossings, so found stays 0 and the hits decide the result.
            return !insert;
        });
        return !insert && !hits.empty();
    });
    if (insert)
        ctc_insert_all(hits);
    return found || !hits.empty();
}

int geo_circle_crossings(std::int32_t cx, std::int32_t cy, std::int32_t r, ListHead* vertices, const Box* window,
                         int insert, int max_count)
{
    return ctc_curve_crossings(vertices, window, insert, max_count,
                               [&](VertexNode* a, VertexNode* b, DbPoint* p, DbPoint* q) {
                                   return geo_segment_circle_intersect(a->x, a->y, b->x, b->y, cx, cy, r, p, q);
                               });
}

int geo_circle_crosses_polyline(std::int32_t cx, std::int32_t cy, std::int32_t r, ListHead* vertices,
                                const Box* window, int insert)
{
    // The limit of 1 ends the walk at the first crossing; with insert, that crossing is the only
    // one put into the list.
    return geo_circle_crossings(cx, cy, r, vertices, window, insert, 1) != 0;
}

int geo_arc_crosses_polyline(const ArcGeom* arc, ListHead* vertices, const Box* window, int insert)
{
    if (!arc)
        return 0;
    // For a plain yes or no the first crossing is enough. With insert the limit is set so high
    // that in practice every crossing goes into the list.
    return ctc_curve_crossings(vertices, window, insert, insert ? 1 << 30 : 1,
                               [&](VertexNode* a, VertexNode* b, DbPoint* p, DbPoint* q) {
                                   return geo_segment_arc_intersect(a->x, a->y, b->x, b->y, arc, p, q);
                               }) != 0;
}

int geo_polyline_crosses_poly(ListHead* vertices, Item* polygon)
{
    if (!vertices || vertices->count < 2)
        return 0;
    // ctc_poly_rule uses the first vertex to tell inside from outside once it knows that the
    // outline is not crossed.
    const DbPoint first = vtx_location(vtx_first(vertices));
    return ctc_poly_rule(
        polygon, first, [&](ListHead* ring) { return ctc_polylines_cross(vertices, ring); },
        [&](Item* s) {
            if (itm_kind(s) == kItemLine)
                return ctc_polylines_cross(itm_vertices(s), vertices);
            if (itm_kind(s) == kItemArc) {
                const ArcGeom a = ctc_arc_of(s);
                // The stroke's own box limits the test to the polyline's segments near that arc.
                const Box box = itm_box(s);
                return geo_arc_crosses_polyline(&a, vertices, &box, 0);
            }
            return 0;
        });
}

int geo_arc_crosses_poly(const ArcGeom* arc, const Box* window, Item* polygon)
{
    if (!arc)
        return 0;
    // The window restricts which segments of rings and line strokes are tried, so it has to
    // contain the whole arc. Arc strokes are compared without it.
    return ctc_poly_rule(
        polygon, DbPoint{arc->sx, arc->sy}, [&](ListHead* ring) { return geo_arc_crosses_polyline(arc, ring, window, 0); },
        [&](Item* s) {
            if (itm_kind(s) == kItemLine)
                return geo_arc_crosses_polyline(arc, itm_vertices(s), window, 0);
            if (itm_kind(s) == kItemArc) {
                const ArcGeom b = ctc_arc_of(s);
                return ctc_arcs_meet(arc, &b);
            }
            return 0;
        });
}

int geo_strokes_cross_poly(ListHead* strokes, Item* polygon)
{
    // One crossing stroke is enough. Only line and arc strokes are looked at; other kinds in the
    // list are passed over.
    for (Item* s = strokes ? static_cast<Item*>(strokes->first) : nullptr; s; s = s->next) {
        if (itm_kind(s) == kItemLine && geo_polyline_crosses_poly(itm_vertices(s), polygon))
            return 1;
        if (itm_kind(s) == kItemArc) {
            const ArcGeom a = ctc_arc_of(s);
            const Box box = itm_box(s);
            if (geo_arc_crosses_poly(&a, &box, polygon))
                return 1;
        }
    }
    return 0;
}

// the circle as a closed curve against a polygon (its point on the left
// stands for its first point)
static int ctc_circle_crosses_poly(std::int32_t cx, std::int32_t cy, std::int32_t r, Item* polygon)
{
    // No window is passed on from here, so every segment of the rings and strokes is tried against
    // the circle.
    const ArcGeom full{cx, cy, cx - r, cy, cx - r, cy};
    return ctc_poly_rule(
        polygon, DbPoint{cx - r, cy}, [&](ListHead* ring) { return geo_circle_crossings(cx, cy, r, ring, nullptr, 0, 1) != 0; },
        [&](Item* s) -> int {
            if (itm_kind(s) == kItemLine)
                return geo_circle_crossings(cx, cy, r, itm_vertices(s), nullptr, 0, 1) != 0;
            if (itm_kind(s) == kItemArc) {
                const ArcGeom b = ctc_arc_of(s);
                return ctc_arcs_meet(&full, &b);
            }
            return 0;
        });
}

// ---- item against item ----

namespace {

constexpr int kCtcRoundType = 1;  // the round aperture's shape type

// Also false for a missing aperture, which sends geo_polylines_touch_wide to the general distance
// check.
bool ctc_round(Aperture* a) { return a && apt_type(a) == kCtcRoundType; }

Aperture* ctc_own_aperture(AppState* app, Item* item)
{
    DrawAttr attr{};
    itm_attr_and_kind(item, &attr);
    return apt_of_draw_attr(app, &attr);
}

bool ctc_pairable(int kind)
{
    return kind == kItemLine || kind == kItemCircle || kind == kItemArc || kind == kItemPoly;
}

// the order of the kinds in the pair table: line, circle, arc, polygon
int ctc_rank(int kind)
{
    // Sorting a pair by this rank leaves ctc_touch ten combinations instead of sixteen. The
    // default value 3 stands for polygons only because ctc_pairable has already refused other
    // kinds.
    switch (kind) {
    case kItemLine:
        return 0;
    case kItemCircle:
        return 1;
    case kItemArc:
        return 2;
    default:
        return 3;
    }
}

bool ctc_area_class(Item* polygon)
{
    const int c = ctc_fill_class(polygon);
    return c >= 0 && c <= 2;
}

// The nearest point pair of a gap below 1 as the touching point; a
// measured overlap gives no points.
int ctc_close(std::int32_t d, DbPoint on_a, DbPoint on_b, DbPoint* out)
{
    if (d >= 1)
        return 0;
    if (out && d > 0)
        geo_midpoint(on_a.x, on_a.y, on_b.x, on_b.y, out);
    return 1;
}

// vertex of `from` within ra + rb of a segment of `to`; the vertex in out
int ctc_vertex_near_segments(ListHead* from, std::int32_t ra, ListHead* to, std::int32_t rb, DbPoint* out)
{
    // Two segments that do not cross are nearest at an end of one of them, so testing vertices
    // against segments is enough once crossings are ruled out. It must be done in both directions,
    // as geo_polylines_touch_wide does.
    for (VertexNode* v = vtx_first(from); v; v = vtx_next(v)) {
        Box vb{};
        // The boxes are a cheap filter before the exact distance. With ra 5 and rb 3 the vertex
        // box reaches 5 out and the segment box 3, so a pair more than 8 apart in x or y is
        // dropped early.
        geo_box_around_point(&vb, v->x, v->y, ra);
        const int hit = ctc_each_segment(to, nullptr, [&](VertexNode* a, VertexNode* b) {
            Box sb = ctc_segment_box(a, b);
            geo_box_grow(&sb, rb, rb);
            if (!geo_boxes_overlap(&sb, &vb))
                return false;
            double fx = 0, fy = 0;
            return geo_point_segment_distance_f(v->x, v->y, a->x, a->y, b->x, b->y, 1, &fx, &fy) <=
                   double(ra) + double(rb);
        });
        if (hit) {
            if (out)
                *out = DbPoint{v->x, v->y};
            return 1;
        }
    }
    return 0;
}

Box ctc_grown_box(Item* item, Aperture* aperture)
{
    Box box = itm_box(item);
    geo_box_grow_by_aperture(aperture, &box);
    return box;
}

// The pair test; items already ordered line, circle, arc, polygon.
int ctc_touch(AppState* app, Item* a, Aperture* aa, Item* b, Aperture* ab, const Box* window, int crossing_only,
              int insert, DbPoint* out)
{
    const int ka = itm_kind(a), kb = itm_kind(b);
    DbPoint pa{}, pb{};
    const std::int32_t wa = apt_size_x(aa), wb = apt_size_x(ab);
    if (ka == kItemLine) {
        ListHead* la = itm_vertices(a);
        switch (kb) {
        case kItemLine:
            // Crossing centre lines count as contact whatever the widths, and this is the only
            // step for two lines that can insert vertices. The width test follows only if the
            // caller allows more than crossings.
            if (geo_polylines_cross_insert(la, itm_vertices(b), insert))
                return 1;
            return !crossing_only && geo_polylines_touch_wide(app, la, aa, itm_vertices(b), ab, out);
        case kItemCircle: {
            DbPoint c{};
            std::int32_t r = 0;
            itm_circle_get(b, &c, &r);
            return geo_circle_touches_polyline(c.x, c.y, r, wb, window, la, wa, insert, crossing_only);
        }
        case kItemArc: {
            const ArcGeom arc = ctc_arc_of(b);
            if (geo_arc_crosses_polyline(&arc, la, window, insert))
                return 1;
            return !crossing_only && ctc_close(chk_line_arc_distance(la, aa, &arc, ab, &pa, &pb), pa, pb, out);
        }
        default:
            if (geo_polyline_crosses_poly(la, b))
                return 1;
            // The measured distance is used only for classes 0 to 2; a polygon that could not be
            // classified counts as not touching.
            return !crossing_only && ctc_area_class(b) &&
                   ctc_close(chk_line_polygon_distance(app, la, aa, b, &pa, &pb), pa, pb, out);
        }
    }
    if (ka == kItemCircle) {
        DbPoint c{};
        std::int32_t r = 0;
        itm_circle_get(a, &c, &r);
        switch (kb) {
        case kItemCircle: {
            DbPoint c2{};
            std::int32_t r2 = 0;
            itm_circle_get(b, &c2, &r2);
            // The circles are handed over in the order b, a. The parameters of geo_circles_touch
            // are named that way round, and each width has to stay with its radius.
            return geo_circles_touch(c2.x, c2.y, r2, wb, c.x, c.y, r, wa, crossing_only);
        }
        case kItemArc: {
            const ArcGeom arc = ctc_arc_of(b);
            return geo_circle_touches_arc(c.x, c.y, r, wa, &arc, wb, crossing_only);
        }
        default:
            return geo_circle_touches_poly(c.x, c.y, r, wa, b, crossing_only);
        }
    }
    const ArcGeom arc = ctc_arc_of(a);
    if (kb == kItemArc) {
        const ArcGeom other = ctc_arc_of(b);
        if (ka == kItemArc) {
            if (ctc_arcs_meet(&arc, &other))
                return 1;
            return !crossing_only && ctc_close(chk_arc_arc_distance(&arc, aa, &other, ab, &pa, &pb), pa, pb, out);
        }
    }
    if (ka == kItemArc) {
        if (geo_arc_crosses_poly(&arc, window, b))
            return 1;
        return !crossing_only && ctc_area_class(b) &&
               ctc_close(chk_arc_polygon_distance(app, &arc, aa, b, &pa, &pb), pa, pb, out);
    }
    // Only two polygons get this far: the pair is ordered by rank, and each earlier kind of a has
    // returned by now.
    if (itm_polys_touch(app, a, b))
        return 1;
    if (crossing_only)
        return 0;
    const int ca = ctc_fill_class(a), cb = ctc_fill_class(b);
    if (ca < 0 || ca > 1 || cb < 0 || cb > 1)
        return 0;
    return ctc_close(chk_polygon_polygon_distance(app, a, b, &pa, &pb), pa, pb, out);
}

int ctc_items_touch(AppState* app, Item* a, Aperture* aa, Item* b, Aperture* ab, const Box* window,
                    int crossing_only, int insert, DbPoint* out)
{
    if (!app || !a || !b)
        return 0;
    const int ka = itm_kind(a), kb = itm_kind(b);
    if (!ctc_pairable(ka) || !ctc_pairable(kb))
        return 0;
    // An aperture given by the caller takes precedence over the item's own, so a pair can be
    // tested as if drawn with other widths.
    if (!aa)
        aa = ctc_own_aperture(app, a);
    if (!ab)
        ab = ctc_own_aperture(app, b);
    Box own{};
    // If the first item is a circle or an arc, its box grown by its aperture replaces the caller's
    // window. This happens before the swap below, so the window still belongs to the curve when
    // the curve becomes the second item.
    if (ka == kItemCircle || ka == kItemArc) {
        own = ctc_grown_box(a, aa);
        window = &own;
    }
    // Touching does not depend on the order, so the pair can be exchanged. The apertures have to
    // change places with their items.
    if (ctc_rank(kb) < ctc_rank(ka))
        return ctc_touch(app, b, ab, a, aa, window, crossing_only, insert, out);
    return ctc_touch(app, a, aa, b, ab, window, crossing_only, insert, out);
}

}  // namespace

int itm_items_touch(AppState* app, Item* a, Aperture* aperture_a, Item* b, Aperture* aperture_b, const Box* window,
                    int crossing_only, int insert)
{
    return ctc_items_touch(app, a, aperture_a, b, aperture_b, window, crossing_only, insert, nullptr);
}

int geo_polylines_touch_wide(AppState* app, ListHead* a, Aperture* aperture_a, ListHead* b, Aperture* aperture_b,
                             DbPoint* out)
{
    if (!a || !b || a->count < 2 || b->count < 2)
        return 0;
    // Two round lines need only half widths and vertex distances. ctc_touch looks for crossings
    // before it calls this, which the vertex test relies on. Other shapes go through the general
    // check.
    if (ctc_round(aperture_a) && ctc_round(aperture_b)) {
        const std::int32_t ra = apt_size_x(aperture_a) / 2, rb = apt_size_x(aperture_b) / 2;
        return ctc_vertex_near_segments(a, ra, b, rb, out) || ctc_vertex_near_segments(b, rb, a, ra, out);
    }
    DbPoint pa{}, pb{};
    if (chk_line_line_distance(app, a, aperture_a, b, aperture_b, &pa, &pb) >= 1)
        return 0;
    // The reported point lies midway between the nearest points of the two centre lines, not
    // between the edges.
    if (out && chk_centreline_distance(app, a, b, &pa, &pb, nullptr, nullptr) < kChkNothing)
        geo_midpoint(pa.x, pa.y, pb.x, pb.y, out);
    return 1;
}

int geo_circle_touches_polyline(std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t circle_width,
                                const Box* window, ListHead* vertices, std::int32_t line_width, int insert,
                                int crossing_only)
{
    if (!vertices || vertices->count < 2)
        return 0;
    if (geo_circle_crosses_polyline(cx, cy, r, vertices, window, insert))
        return 1;
    if (crossing_only)
        return 0;
    // Half of both widths together is the reach from one centre line to the other. Widths of 10
    // and 6 give 8, so a circle of radius 100 is tried again at 92 if the polyline starts inside
    // it, or at 108 if it starts outside.
    const std::int32_t h = (circle_width + line_width) / 2;
    const VertexNode* first = vtx_first(vertices);
    Box grown{};
    if (window)
        grown = *window;
    if (geo_distance_f(cx, cy, first->x, first->y) < r) {
        // inside the ring: the copper band reaches to r - h
        if (r - h <= 0)
            return 1;
        // The window is moved together with the radius so that it goes on fitting the circle being
        // tested.
        if (window)
            geo_box_grow(&grown, -h, -h);
        return geo_circle_crosses_polyline(cx, cy, r - h, vertices, window ? &grown : nullptr, 0);
    }
    if (window)
        geo_box_grow(&grown, h, h);
    // No vertices are inserted in this second pass, since its crossings lie on the shifted circle
    // and not on the real one.
    return geo_circle_crosses_polyline(cx, cy, r + h, vertices, window ? &grown : nullptr, 0);
}

int geo_circles_touch(std::int32_t bcx, std::int32_t bcy, std::int32_t br, std::int32_t bw, std::int32_t acx,
                      std::int32_t acy, std::int32_t ar, std::int32_t aw, int crossing_only)
{
    const std::int64_t d = geo_distance(acx, acy, bcx, bcy);
    if (d == 0)
        return 1;
    if (crossing_only)
        return 0;
    // The sum is made in 64 bits, so two large widths cannot overflow. For radii 100 and 20 with
    // centres 70 apart the gap inside is 100 - 70 - 20 = 10; widths 12 and 10 give h = 11, so they
    // touch.
    const std::int64_t h = (std::int64_t(aw) + bw) / 2;
    // a centre inside the other circle: the gap is between the rings, the
    // smaller inside the larger (both terms negative when they cross)
    if (d < br || d < ar)
        return std::max(br - d - ar, ar - d - br) < h;
    // Circles beside each other: radii 100 and 20 with centres 130 apart leave a gap of 10. A gap
    // equal to h does not count as contact.
    return d - ar - br < h;
}

int geo_circle_touches_arc(std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t width, const ArcGeom* arc,
                           std::int32_t arc_width, int crossing_only)
{
    if (!arc)
        return 0;
    DbPoint p{}, q{};
    if (geo_circle_arc_intersect(cx, cy, r, arc, &p, &q) != 0)
        return 1;
    if (crossing_only)
        return 0;
    const std::int32_t h = (width + arc_width) / 2;
    // With no crossing found, the arc's start point tells which side of the circle the arc is on,
    // and so whether the circle is tried again smaller or larger.
    const bool inside = geo_distance_f(cx, cy, arc->sx, arc->sy) < r;
    // The half widths reach the centre of the circle, so anything inside it is touched. This also
    // keeps a radius of 0 or less out of the intersection test.
    if (inside && r - h <= 0)
        return 1;
    return geo_circle_arc_intersect(cx, cy, inside ? r - h : r + h, arc, &p, &q) != 0;
}

int geo_circle_touches_poly(std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t width, Item* polygon,
                            int crossing_only)
{
    if (!polygon)
        return 0;
    if (ctc_circle_crosses_poly(cx, cy, r, polygon))
        return 1;
    if (crossing_only)
        return 0;
    ListHead* outline = itm_vertices(polygon);
    const VertexNode* first = outline ? vtx_first(outline) : nullptr;
    if (!first)
        return 0;
    // Only the circle's width counts; the polygon is taken at its outline or strokes. At width 10
    // a circle of 50 is tried again at 45 when the first outline vertex is inside it, else at 55.
    const std::int32_t h = width / 2;
    const bool inside = geo_distance_f(cx, cy, first->x, first->y) < r;
    if (inside && r - h <= 0)
        return 1;
    return ctc_circle_crosses_poly(cx, cy, inside ? r - h : r + h, polygon);
}

int itm_polys_touch(AppState* app, Item* a, Item* b)
{
    if (!app || !a || !b)
        return 0;
    // The boxes are grown by each polygon's own aperture before they are compared, so polygons
    // whose drawn edges reach each other are not dropped by this early test.
    const Box ba = ctc_grown_box(a, ctc_own_aperture(app, a));
    const Box bb = ctc_grown_box(b, ctc_own_aperture(app, b));
    if (!geo_boxes_overlap(&ba, &bb))
        return 0;
    const int ca = ctc_fill_class(a), cb = ctc_fill_class(b);
    // If either polygon is class 2, its strokes are run against the other one, which applies its
    // own class rule. Distances between areas are measured only when both are class 0 or 1.
    if (ca == 2)
        return geo_strokes_cross_poly(itm_poly_fill_line_list(a), b);
    if (ca != 0 && ca != 1)
        return 0;
    if (cb == 2)
        return geo_strokes_cross_poly(itm_poly_fill_line_list(b), a);
    if (cb != 0 && cb != 1)
        return 0;
    DbPoint pa{}, pb{};
    return chk_polygon_polygon_distance(app, a, b, &pa, &pb) < 1;
}

int itm_items_touch_near(AppState* app, Item* a, int aperture_a, Item* b, int aperture_b, const Box* box_b,
                         int crossing_only, DbPoint* out)
{
    if (!app || !a || !b)
        return 0;
    const int ka = itm_kind(a), kb = itm_kind(b);
    // The first item has to be a line, an arc or a polygon; a circle is accepted in neither place
    // here, while itm_items_touch takes one.
    if (ka != kItemLine && ka != kItemArc && ka != kItemPoly)
        return 0;
    Aperture* aa = apt_table_get(app->apertures, aperture_a);
    Aperture* ab = apt_table_get(app->apertures, aperture_b);
    // The aperture numbers are optional in effect: one that is not in the table falls back to the
    // item's own aperture.
    if (!aa)
        aa = ctc_own_aperture(app, a);
    if (!ab)
        ab = ctc_own_aperture(app, b);
    if (kb == kItemText) {
        // the text as the filled rectangle of its box
        const Box t = itm_box(b);
        DbPoint pa{}, pb{};
        if (ka == kItemLine) {
            ListHead* list = itm_vertices(a);
            // A centre line that meets the box is contact at once; only then does the width count,
            // and only if the caller asked for more than crossings.
            if (ctc_each_segment(list, &t, [&](VertexNode* s, VertexNode* e) {
                    return geo_segment_meets_box(s->x, s->y, e->x, e->y, &t) != 0;
                }))
                return 1;
            if (crossing_only)
                return 0;
        } else if (ka == kItemArc) {
            const ArcGeom arc = ctc_arc_of(a);
            if (geo_box_meets_arc(&t, &arc))
                return 1;
            if (crossing_only)
                return 0;
        } else {
            return 0;
        }
        // The box corners are both part of the box, hence the + 1: from 0 to 9 the rectangle is 10
        // wide. It is flashed unrotated at the box centre, so the usual flash distance checks can
        // be used.
        Aperture* rect = apt_temp_rect(app->temp_apertures, t.maxx - t.minx + 1, t.maxy - t.miny + 1, 0.0);
        const DbPoint c = geo_box_center(&t);
        if (ka == kItemLine)
            return ctc_close(chk_flash_line_distance(app, rect, c.x, c.y, itm_vertices(a), aa, &pb, &pa), pa, pb,
                             out);
        const ArcGeom arc = ctc_arc_of(a);
        return ctc_close(chk_arc_flash_distance(&arc, aa, rect, c.x, c.y, &pa, &pb), pa, pb, out);
    }
    if (kb != kItemLine && kb != kItemArc && kb != kItemPoly)
        return 0;
    // insert is fixed at 0, so this entry never changes a vertex list.
    return ctc_items_touch(app, a, aa, b, ab, box_b, crossing_only, 0, out);
}

int geo_polyline_end_contacts(AppState* app, Aperture* aperture, ListHead* vertices)
{
    // Returns bits: 1 when the first end touches the rest of the line, 2 when the last end does, 3
    // for both. With fewer than three vertices there is no rest to touch.
    const int n = vertices ? vtx_count(vertices) : 0;
    if (n < 3)
        return 0;
    std::vector<VertexNode*> v;
    for (VertexNode* p = vtx_first(vertices); p; p = vtx_next(p))
        v.push_back(p);
    VertexNode* first = v.front();
    VertexNode* last = v.back();
    // Ends that touch each other count for both sides, so no further test is needed.
    if (geo_flash_touches_flash(app, first->x, first->y, aperture, last->x, last->y, aperture))
        return 3;
    // the flash at an end against the line of the segments that touch
    // neither that end's vertex nor its neighbour
    auto touches_rest = [&](VertexNode* end, std::size_t from, std::size_t to) {
        // A part needs at least two vertices. With three vertices both ranges shrink to one, so
        // only ends touching each other can give a result.
        if (to <= from)
            return false;
        // The part is a scratch copy, so the caller's list is not changed, and it is freed before
        // returning. If it cannot be made, that end counts as free.
        ListHead* part = vtx_list_new_scratch();
        if (!part)
            return false;
        for (std::size_t i = from; i <= to; ++i)
            vtx_append_scratch(part, v[i]->x, v[i]->y, 0);
        const bool hit = geo_flash_touches_polyline(app, end->x, end->y, aperture, part, aperture, nullptr, nullptr);
        vtx_list_free_scratch(part, 1);
        return hit;
    };
    // For five vertices the first end is tested against vertices 2 to 4 and the last against 0 to
    // 2. The segments next to an end are left out, as they would touch its flash simply by being
    // joined to it.
    const bool at_first = touches_rest(first, 2, v.size() - 1);
    const bool at_last = touches_rest(last, 0, v.size() - 3);
    return (at_first ? 1 : 0) | (at_last ? 2 : 0);
}
