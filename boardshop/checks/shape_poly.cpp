// The distance engine's polygon pairs: a polygon item against an arc, a
// hole, a box, a flash, a line or another polygon, measured by its fill
// class: solid (outline and voids), stroke fill (its fill items) or flash
// fill (its fill pads). Negative results lie inside the polygon's copper.
#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/shape_internal.h"
#include "frame/frame.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

enum SpClassKind { kSpNone, kSpSolid, kSpStroke, kSpFlash };

// The polygon's fill as the engine measures it.
struct SpFill {
    // At most one of voids, strokes and pads is set, the one that fits `kind`. The outline is set
    // for each polygon whose fill class could be read, even when the class is not one the engine
    // measures.
    SpClassKind kind = kSpNone;
    int fill_class = -1;
    ListHead* outline = nullptr;
    ListHead* voids = nullptr;   // polygon Items
    ListHead* strokes = nullptr; // line, rectangle, circle, arc and text Items
    ListHead* pads = nullptr;    // PadNodes
};

// Classes 0 and 4 are solid, 1 and 2 stroke fill, 3 flash fill. A null item, another item kind, a
// failed class read or any other class leaves kSpNone, which the callers' fill walk turns into
// kChkNothing.
SpFill sp_fill(Item* polygon)
{
    SpFill f;
    int fill_class = -1;
    if (!polygon || itm_kind(polygon) != kItemPoly || poly_fill_class(polygon, &fill_class) != 0)
        return f;
    f.fill_class = fill_class;
    f.outline = itm_vertices(polygon);
    switch (fill_class) {
    case 0:
    case 4:
        f.kind = kSpSolid;
        f.voids = itm_poly_void_list(polygon);
        break;
    case 1:
    case 2:
        f.kind = kSpStroke;
        f.strokes = itm_poly_fill_line_list(polygon);
        break;
    case 3:
        f.kind = kSpFlash;
        f.pads = itm_poly_fill_pad_list(polygon);
        break;
    default:
        break;
    }
    return f;
}

Item* sp_first(ListHead* list)
{
    return list ? static_cast<Item*>(list->first) : nullptr;
}

// A missing outline counts as holding nothing, so the caller treats the point as outside.
bool sp_inside(DbPoint p, ListHead* outline)
{
    return outline && poly_point_inside(p.x, p.y, outline);
}

// A fill item as a shape: lines keep their vertices, circles become full
// arcs, texts and rectangles their boxes.
struct SpItem {
    // `kind` decides which of the other fields mean anything: vertices for a line, arc for circles
    // and arcs, box for rectangles and texts. Aperture and extents are filled for each kind.
    int kind = 0;
    ListHead* vertices = nullptr;
    Aperture* aperture = nullptr;
    ArcGeom arc{};
    Box box{};     // the item's own box (rectangle) or extents (text)
    Box extents{}; // with the line width
};

SpItem sp_item(AppState* app, Item* it)
{
    SpItem s;
    DrawAttr attr{};
    s.kind = itm_attr_and_kind(it, &attr);
    s.aperture = apt_of_draw_attr(app, &attr);
    itm_extents(&s.extents, app, it);
    switch (s.kind) {
    case kItemLine:
        s.vertices = itm_vertices(it);
        break;
    case kItemRect:
        s.box = itm_rect_box(it);
        break;
    case kItemText:
        s.box = s.extents;
        break;
    case kItemCircle: {
        DbPoint c{};
        std::int32_t r = 0;
        itm_circle_get(it, &c, &r);
        // A circle is passed on as an arc whose start and end are the same point, which the arc
        // routines take as a full turn.
        const DbPoint st = chk_circle_start(c.x, c.y, r);
        s.arc = ArcGeom{c.x, c.y, st.x, st.y, st.x, st.y};
        break;
    }
    case kItemArc: {
        DbPoint c{}, a{}, b{};
        std::int32_t r = 0;
        itm_arc_get(it, &c, &r, &a, &b);
        s.arc = ArcGeom{c.x, c.y, a.x, a.y, b.x, b.y};
        break;
    }
    default:
        break;
    }
    return s;
}

// Takes the box by value, so the item's own box keeps its size.
Box sp_grown(Box b, std::int32_t d)
{
    geo_box_grow(&b, d, d);
    return b;
}

// The common pattern of a solid polygon: D to the outline; with D not 0
// and the reference point inside the outline, the voids the other shape
// can reach are measured too; -D when the point lies in copper.
template <class Reach, class Measure>
std::int32_t sp_solid(const SpFill& f, std::int32_t outline_d, DbPoint oa, DbPoint ob, DbPoint ref,
                      Reach reach, Measure measure, DbPoint* pp, DbPoint* po, bool visit_all = false)
{
    // A single reference point can stand for the whole shape because a shape that meets the
    // outline has distance 0 and returns before any containment test.
    std::int32_t d = kChkNothing;
    chk_dist_keep_min(outline_d, oa, ob, &d, pp, po);
    if (outline_d == kChkNothing)
        d = kChkNothing;
    // Touching returns 0. With the reference point outside the outline, the voids don't matter and
    // the positive distance to the outline is the answer.
    if (d == 0 || !sp_inside(ref, f.outline))
        return d;
    bool in_void = false;
    // `d` starts at the outline's distance and can only shrink from void to void; a void that is
    // touched makes it 0 and ends the loop.
    for (Item* v = sp_first(f.voids); v && d != 0; v = itm_next(v)) {
        const bool holds = sp_inside(ref, itm_vertices(v));
        // With `visit_all` set, `reach` is never called and each void is measured until the loop
        // ends. Otherwise a void out of reach has no part in the distance.
        if (visit_all || reach(v)) {
            DbPoint a{}, b{};
            const std::int32_t vd = measure(itm_vertices(v), &a, &b);
            chk_dist_keep_min(vd, a, b, &d, pp, po);
        }
        // Tested after the measurement, so the edge of the void that holds the point has already
        // been counted when the loop stops.
        if (holds) {
            in_void = true;
            break;
        }
    }
    // In a void the distance is a real gap to copper and stays positive; in copper it is a depth
    // and turns negative. With the outline 300 away and a void's edge 40 away, a point in that
    // void gives 40 and one in the copper beside it gives -40.
    return in_void ? d : -d;
}

// The fill of a stroke- or flash-filled polygon against another shape:
// `stroke` measures one fill item, `pad` one fill pad (its aperture and
// location), each putting the point on the polygon first. Stops at touch.
template <class Stroke, class Pad>
std::int32_t sp_fill_items(AppState* app, const SpFill& f, Stroke stroke, Pad pad, DbPoint* on_poly,
                           DbPoint* on_other)
{
    // kChkNothing is positive, so `best > 0` lets the walk start and ends it at the first touch or
    // overlap. It is also the result for an empty list or for a polygon of kind kSpNone, where
    // neither loop runs.
    std::int32_t best = kChkNothing;
    if (f.kind == kSpStroke) {
        for (Item* it = sp_first(f.strokes); it && best > 0; it = itm_next(it)) {
            DbPoint p{}, q{};
            // The item's record is built just for this call, so the measuring routine must not
            // keep a pointer to it.
            const std::int32_t d = stroke(sp_item(app, it), &p, &q);
            chk_dist_keep_min(d, p, q, &best, on_poly, on_other);
        }
    } else if (f.kind == kSpFlash) {
        for (PadNode* n = f.pads ? static_cast<PadNode*>(f.pads->first) : nullptr; n && best > 0;
             n = n->next) {
            DbPoint p{}, q{};
            const std::int32_t d = pad(pad_aperture(app, n), pad_location(n), &p, &q);
            chk_dist_keep_min(d, p, q, &best, on_poly, on_other);
        }
    }
    return best;
}

// ---- flash ----------------------------------------------------------------------------

// flash-outline: the flash against the outline's edges.
std::int32_t sp_flash_outline(Aperture* flash, DbPoint c, ListHead* outline, DbPoint* on_poly,
                              DbPoint* on_flash)
{
    // The polyline routine puts the point on the piece first, this helper the point on the polygon
    // first, hence the exchanged arguments.
    return chk_prim_polyline_distance(chk_prim_flash(flash, c), outline, on_flash, on_poly);
}

} // namespace

// Solid copper is measured by its edges with the flash's centre as reference point; the other
// fills are measured item by item or pad by pad. The callbacks give the polygon's point first, so
// `p` and `q` trade places wherever the called routine wants the flash's point first.
std::int32_t chk_flash_polygon_distance(AppState* app, Aperture* flash, std::int32_t x, std::int32_t y,
                                        Item* polygon, DbPoint* on_flash, DbPoint* on_poly)
{
    const SpFill f = sp_fill(polygon);
    const DbPoint c{x, y};
    if (f.kind == kSpSolid) {
        DbPoint a{}, b{};
        const std::int32_t d0 = sp_flash_outline(flash, c, f.outline, &a, &b);
        const std::int32_t s = apt_size_x(flash) > apt_size_y(flash) ? apt_size_x(flash) : apt_size_y(flash);
        return sp_solid(
            f, d0, a, b, c,
            [&](Item* v) {
                // A void counts only if the flash's centre lies in its box grown by half the
                // flash's larger side. For a 60 by 40 flash that is 30, so a void from x = 100 to
                // 200 is looked at for centres from 70 to 230. A void that holds the centre always
                // passes this test.
                const Box e = sp_grown(itm_box(v), s / 2);
                return geo_point_in_box(x, y, &e) != 0;
            },
            [&](ListHead* vs, DbPoint* p, DbPoint* q) { return sp_flash_outline(flash, c, vs, p, q); },
            on_poly, on_flash);
    }
    return sp_fill_items(
        app, f,
        [&](const SpItem& s, DbPoint* p, DbPoint* q) -> std::int32_t {
            switch (s.kind) {
            case kItemLine:
                return chk_flash_line_distance(app, flash, x, y, s.vertices, s.aperture, q, p);
            case kItemRect:
            case kItemText:
                return chk_box_flash_distance(s.box, flash, c, p, q);
            case kItemCircle:
            case kItemArc:
                return chk_arc_flash_distance(&s.arc, s.aperture, flash, x, y, p, q);
            default:
                return kChkNothing;
            }
        },
        [&](Aperture* pad, DbPoint at, DbPoint* p, DbPoint* q) {
            return chk_flash_flash_distance(pad, at, flash, c, p, q);
        },
        on_poly, on_flash);
}

namespace {

// ---- line -----------------------------------------------------------------------------

std::int32_t sp_line_outline(AppState*, ListHead* line, Aperture* aperture, ListHead* outline,
                             DbPoint* on_line, DbPoint* on_poly)
{
    // Fewer than two vertices means no segment to measure, and without an aperture the line has no
    // width; both count as nothing found, not as touching.
    if (vtx_count(line) < 2 || vtx_count(outline) < 2 || !aperture)
        return kChkNothing;
    std::int32_t best = kChkNothing;
    VertexNode* v = vtx_first(line);
    // Each segment of the line is drawn as a stroke of its own and run against the whole outline.
    // The smallest distance wins, and the loop ends at the first contact.
    for (VertexNode* n = vtx_next(v); n && best > 0; v = n, n = vtx_next(n)) {
        DbPoint a{}, b{};
        const std::int32_t d = chk_prim_polyline_distance(
            chk_prim_stroke(aperture, DbPoint{v->x, v->y}, DbPoint{n->x, n->y}), outline, &a, &b);
        chk_dist_keep_min(d, a, b, &best, on_line, on_poly);
    }
    return best;
}

} // namespace

std::int32_t chk_line_polygon_distance(AppState* app, ListHead* vertices, Aperture* aperture, Item* polygon,
                                       DbPoint* on_line, DbPoint* on_poly)
{
    if (vtx_count(vertices) < 2)
        return kChkNothing;
    const SpFill f = sp_fill(polygon);
    if (f.kind == kSpSolid) {
        DbPoint a{}, b{};
        const std::int32_t d0 = sp_line_outline(app, vertices, aperture, f.outline, &a, &b);
        // A line that meets the outline is settled here: an overlap is reported as 0, not as a
        // negative depth, and the voids are not visited. When nothing was found, the point
        // arguments stay untouched.
        if (d0 <= 0 || d0 == kChkNothing) {
            if (d0 != kChkNothing) {
                *on_line = a;
                *on_poly = b;
            }
            return d0 == kChkNothing ? d0 : 0;
        }
        // Half the line's width, taken from the larger side of the aperture. The vertex extents
        // cover only the centre line, so the box has to grow by this much to cover the drawn line.
        const std::int32_t s =
            (apt_size_x(aperture) > apt_size_y(aperture) ? apt_size_x(aperture) : apt_size_y(aperture)) / 2;
        Box line_box{};
        geo_vertex_list_extents(vertices, &line_box);
        const Box reach_box = sp_grown(line_box, s);
        VertexNode* first = vtx_first(vertices);
        // The smallest distance so far, shared by both callbacks: the measuring one lowers it and
        // the reach test grows each void's box by it. With 300 to the outline and a first void at
        // 50, later voids are measured only if their boxes come within 50 of the line's.
        std::int32_t cur = d0;
        // The first vertex can speak for the whole line, since a line that crosses the outline has
        // already returned.
        return sp_solid(
            f, d0, b, a, DbPoint{first->x, first->y},
            [&](Item* v) {
                const Box e = sp_grown(itm_box(v), cur);
                return geo_boxes_overlap(&e, &reach_box) != 0;
            },
            [&](ListHead* vs, DbPoint* p, DbPoint* q) {
                const std::int32_t d = sp_line_outline(app, vertices, aperture, vs, q, p);
                if (d >= 0 && d < cur)
                    cur = d;
                return d;
            },
            on_poly, on_line);
    }
    return sp_fill_items(
        app, f,
        [&](const SpItem& s, DbPoint* p, DbPoint* q) -> std::int32_t {
            switch (s.kind) {
            case kItemLine:
                return chk_line_line_distance(app, s.vertices, s.aperture, vertices, aperture, p, q);
            case kItemRect:
            case kItemText:
                return chk_box_line_distance(s.box, vertices, aperture, p, q);
            case kItemCircle:
            case kItemArc:
                return chk_line_arc_distance(vertices, aperture, &s.arc, s.aperture, q, p);
            default:
                return kChkNothing;
            }
        },
        [&](Aperture* pad, DbPoint at, DbPoint* p, DbPoint* q) {
            return chk_flash_line_distance(app, pad, at.x, at.y, vertices, aperture, p, q);
        },
        on_poly, on_line);
}

std::int32_t chk_arc_polygon_distance(AppState* app, const ArcGeom* arc, Aperture* aperture, Item* polygon,
                                      DbPoint* on_arc, DbPoint* on_poly)
{
    const SpFill f = sp_fill(polygon);
    if (f.kind == kSpSolid) {
        // The band is built once and used for the outline and for each void, so all the distances
        // are taken from the same piece.
        const ChkPrim band = chk_prim_arc(aperture, *arc);
        DbPoint a{}, b{};
        const std::int32_t d0 = chk_prim_polyline_distance(band, f.outline, &a, &b);
        // The arc's start point is the reference point. The final `true` has the voids measured
        // without a reach test, so the callback given for it is a mere placeholder.
        return sp_solid(
            f, d0, b, a, DbPoint{arc->sx, arc->sy}, [](Item*) { return true; },
            [&](ListHead* vs, DbPoint* p, DbPoint* q) { return chk_prim_polyline_distance(band, vs, q, p); },
            on_poly, on_arc, true);
    }
    return sp_fill_items(
        app, f,
        [&](const SpItem& s, DbPoint* p, DbPoint* q) -> std::int32_t {
            switch (s.kind) {
            case kItemLine:
                // The line's point comes first in this routine and the line belongs to the
                // polygon's fill, so `p` and `q` go in unswapped. The pad callback further down
                // needs them swapped, because there the arc comes first.
                return chk_line_arc_distance(s.vertices, s.aperture, arc, aperture, p, q);
            case kItemRect:
            case kItemText:
                return chk_box_arc_distance(s.box, *arc, aperture, p, q);
            case kItemCircle:
            case kItemArc:
                return chk_arc_arc_distance(&s.arc, s.aperture, arc, aperture, p, q);
            default:
                return kChkNothing;
            }
        },
        [&](Aperture* pad, DbPoint at, DbPoint* p, DbPoint* q) {
            return chk_arc_flash_distance(arc, aperture, pad, at.x, at.y, q, p);
        },
        on_poly, on_arc);
}

namespace {

std::int32_t sp_box_outline(const Box& box, ListHead* outline, DbPoint* on_box, DbPoint* on_poly)
{
    return chk_prim_polyline_distance(chk_prim_box(box), outline, on_box, on_poly);
}

} // namespace

std::int32_t chk_box_polygon_distance(AppState* app, const Box& box, Item* polygon, DbPoint* on_box,
                                      DbPoint* on_poly)
{
    const SpFill f = sp_fill(polygon);
    if (f.kind == kSpSolid) {
        DbPoint a{}, b{};
        const std::int32_t d0 = sp_box_outline(box, f.outline, &a, &b);
        // The box's minimum corner is the reference point, and the voids are visited without a
        // reach test.
        return sp_solid(
            f, d0, b, a, DbPoint{box.minx, box.miny}, [](Item*) { return true; },
            [&](ListHead* vs, DbPoint* p, DbPoint* q) { return sp_box_outline(box, vs, q, p); }, on_poly,
            on_box, true);
    }
    return sp_fill_items(
        app, f,
        [&](const SpItem& s, DbPoint* p, DbPoint* q) -> std::int32_t {
            switch (s.kind) {
            case kItemLine:
                return chk_box_line_distance(box, s.vertices, s.aperture, q, p);
            case kItemCircle:
            case kItemArc:
                return chk_box_arc_distance(box, s.arc, s.aperture, q, p);
            case kItemText:
                // A text is measured by its extents alone. Overlapping boxes give 0 and leave `p`
                // and `q` at the origin, while separate ones give the gap between the boxes.
                return geo_boxes_overlap(&box, &s.extents) ? 0 : geo_box_box_distance(&box, &s.extents, q, p);
            default:
                return kChkNothing;
            }
        },
        [&](Aperture* pad, DbPoint at, DbPoint* p, DbPoint* q) {
            return chk_box_flash_distance(box, pad, at, q, p);
        },
        on_poly, on_box);
}

std::int32_t chk_circle_polygon_distance(AppState* app, std::int32_t cx, std::int32_t cy, std::int32_t r,
                                         Aperture* aperture, Item* polygon, DbPoint* on_circle,
                                         DbPoint* on_poly)
{
    const SpFill f = sp_fill(polygon);
    const DbPoint c{cx, cy};
    const DbPoint st = chk_circle_start(cx, cy, r);
    // The circle as an arc with equal start and end, used both for the solid case and for each
    // fill item, so both measure the same full turn drawn with the aperture.
    const ArcGeom full{cx, cy, st.x, st.y, st.x, st.y};
    if (f.kind == kSpSolid) {
        const ChkPrim ring = chk_prim_arc(aperture, full);
        DbPoint a{}, b{};
        const std::int32_t d0 = chk_prim_polyline_distance(ring, f.outline, &a, &b);
        return sp_solid(
            f, d0, b, a, c, [](Item*) { return true; },
            [&](ListHead* vs, DbPoint* p, DbPoint* q) { return chk_prim_polyline_distance(ring, vs, q, p); },
            on_poly, on_circle, true);
    }
    return sp_fill_items(
        app, f,
        [&](const SpItem& s, DbPoint* p, DbPoint* q) -> std::int32_t {
            switch (s.kind) {
            case kItemLine:
                return chk_line_arc_distance(s.vertices, s.aperture, &full, aperture, p, q);
            case kItemRect:
            case kItemText:
                return chk_box_arc_distance(s.extents, full, aperture, p, q);
            case kItemCircle:
            case kItemArc:
                return chk_arc_arc_distance(&full, aperture, &s.arc, s.aperture, q, p);
            default:
                return kChkNothing;
            }
        },
        [&](Aperture* pad, DbPoint at, DbPoint* p, DbPoint* q) {
            return chk_arc_flash_distance(&full, aperture, pad, at.x, at.y, q, p);
        },
        on_poly, on_circle);
}

namespace {

// contained: the inner outline lies inside the outer polygon's outline;
// its voids decide how far the inner one is from copper.
std::int32_t sp_contained(AppState* app, ListHead* inner, const Box& inner_box, const SpFill& outer,
                          DbPoint* on_inner, DbPoint* on_outer)
{
    // Without voids there is no copper edge to measure here, and the negated kChkNothing says
    // "inside, at no known depth". The point arguments are not written in this case.
    if (!sp_first(outer.voids))
        return -kChkNothing;
    // The caller has made sure that the two outlines don't touch, so the first vertex tells where
    // the inner outline lies.
    VertexNode* first = vtx_first(inner);
    const DbPoint ref{first->x, first->y};
    std::int32_t best = kChkNothing;
    bool in_void = false;
    for (Item* v = sp_first(outer.voids); v && best != 0; v = itm_next(v)) {
        // The void's box is grown by the best distance so far, so voids that can't improve on it
        // are skipped: once a void at 50 is found, one whose box is 80 away is passed over.
        const Box e = sp_grown(itm_box(v), best);
        if (geo_boxes_overlap(&e, &inner_box)) {
            DbPoint a{}, b{};
            const std::int32_t d =
                chk_centreline_distance(app, inner, itm_vertices(v), &a, &b, nullptr, nullptr);
            chk_dist_keep_min(d, a, b, &best, on_inner, on_outer);
        }
        // Comes after the measurement, so the edge of the holding void is counted before the loop
        // ends.
        if (sp_inside(ref, itm_vertices(v))) {
            in_void = true;
            break;
        }
    }
    // Lying in a void 40 from its edge gives 40, a gap; lying in copper 40 from a void gives -40.
    // The distance to the outer polygon's own outline takes no part in either.
    return in_void ? best : -best;
}

// the fill of `fill` (stroke or flash) against the polygon `other`; points
// on the fill first
std::int32_t sp_fill_against(AppState* app, const SpFill& fill, Item* other, DbPoint* on_fill,
                             DbPoint* on_other)
{
    // Each fill item goes back through the public routine for its shape, which works out the fill
    // of `other` again. If `other` is itself stroke or flash filled, this becomes a walk of one
    // fill inside a walk of the other, ended by the first contact.
    return sp_fill_items(
        app, fill,
        [&](const SpItem& s, DbPoint* p, DbPoint* q) -> std::int32_t {
            switch (s.kind) {
            case kItemLine:
                return chk_line_polygon_distance(app, s.vertices, s.aperture, other, p, q);
            case kItemCircle:
            case kItemArc:
                return chk_arc_polygon_distance(app, &s.arc, s.aperture, other, p, q);
            case kItemText:
                return chk_box_polygon_distance(app, s.extents, other, p, q);
            default:
                return kChkNothing;
            }
        },
        [&](Aperture* pad, DbPoint at, DbPoint* p, DbPoint* q) {
            return chk_flash_polygon_distance(app, pad, at.x, at.y, other, p, q);
        },
        on_fill, on_other);
}

} // namespace

std::int32_t chk_polygon_polygon_distance(AppState* app, Item* h, Item* l, DbPoint* on_h, DbPoint* on_l)
{
    const SpFill fh = sp_fill(h), fl = sp_fill(l);
    if (fh.kind == kSpNone || fl.kind == kSpNone)
        return kChkNothing;
    // Fill items are measured against the other polygon, so the polygon that is not solid has to
    // lead. When that is L, the two point arguments change places as well. From the next test on,
    // H leads if it is not solid, and what is left is two solids.
    if (fh.kind == kSpSolid && fl.kind != kSpSolid)
        return sp_fill_against(app, fl, h, on_l, on_h);
    if (fh.kind != kSpSolid)
        return sp_fill_against(app, fh, l, on_h, on_l);
    DbPoint a{}, b{};
    // Two solids are compared by their outlines first. A result of 0 or kChkNothing is returned as
    // it is, without points.
    const std::int32_t d = chk_centreline_distance(app, fh.outline, fl.outline, &a, &b, nullptr, nullptr);
    if (d == 0 || d == kChkNothing)
        return d;
    VertexNode* h0 = vtx_first(fh.outline);
    VertexNode* l0 = vtx_first(fl.outline);
    // The outlines don't meet, so one vertex shows whether a whole outline lies inside the other.
    // If H is inside L, the voids of L decide the result; the test after this one handles L inside
    // H, with the points swapped.
    if (sp_inside(DbPoint{h0->x, h0->y}, fl.outline)) {
        Box hb{};
        geo_vertex_list_extents(fh.outline, &hb);
        return sp_contained(app, fh.outline, hb, fl, on_h, on_l);
    }
    if (sp_inside(DbPoint{l0->x, l0->y}, fh.outline)) {
        Box lb{};
        geo_vertex_list_extents(fl.outline, &lb);
        return sp_contained(app, fl.outline, lb, fh, on_l, on_h);
    }
    // Neither outline holds the other, so the distance between them is a true gap and stays
    // positive. Either point argument may be null here.
    if (on_h)
        *on_h = a;
    if (on_l)
        *on_l = b;
    return d;
}

// H a polygon item; L of kind 104 to 112.
std::int32_t chk_polygon_shape_distance(AppState* app, const ShapeRec& h, const ShapeRec& l, DbPoint* ph,
                                        DbPoint* pl)
{
    Item* poly = h.object;
    switch (l.kind) {
    case kShapeArc: {
        const ArcGeom arc = chk_shape_arc(l);
        return chk_arc_polygon_distance(app, &arc, l.aperture, poly, pl, ph);
    }
    case kShapeDrillPair:
    case kShapeHole: {
        // holes are measured against solid copper only; a hole in a void
        // is as far from copper as from the void's edge
        const SpFill f = sp_fill(poly);
        // The order matters: an unreadable or unknown fill is nothing found, while a known class
        // other than 0 is a pair that is not measured and gives 0. That includes class 4, which is
        // treated as solid elsewhere.
        if (f.kind == kSpNone)
            return kChkNothing;
        if (f.fill_class != 0)
            return 0;
        // The hole is measured as a round flash of its own diameter. The temporary aperture is at
        // least 10 units across, so a hole of size 4 is measured as one of 10.
        std::int32_t d = chk_flash_polygon_distance(app, chk_temp_round(app, l.size_x), l.point.x, l.point.y,
                                                    poly, pl, ph);
        // A drill pair has a second hole at `start` with diameter `size_y`. Its points go into
        // locals first, so they can't overwrite those of the first hole before the two distances
        // are compared.
        if (l.kind == kShapeDrillPair) {
            DbPoint a{}, b{};
            const std::int32_t d2 = chk_flash_polygon_distance(app, chk_temp_round(app, l.size_y), l.start.x,
                                                               l.start.y, poly, &b, &a);
            chk_dist_better(d, ph, pl, d2, a, b, &d);
        }
        return d;
    }
    case kShapeBox:
    case kShapeText:
        // A text is measured by its box, just like a plain box. The routine wants the point on L
        // first, hence `pl` before `ph`.
        return chk_box_polygon_distance(app, l.box, poly, pl, ph);
    case kShapeFlash:
        return chk_flash_polygon_distance(app, l.aperture, l.point.x, l.point.y, poly, pl, ph);
    case kShapeLine:
        return chk_line_polygon_distance(app, l.vertices, l.aperture, poly, pl, ph);
    case kShapePoly:
        // Here both shapes are polygons and H goes first, so the points are passed in their own
        // order, unlike in the cases above.
        return chk_polygon_polygon_distance(app, poly, l.object, ph, pl);
    default:
        return 0;
    }
}
