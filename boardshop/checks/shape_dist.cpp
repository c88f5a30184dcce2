// The distance engine: the edge-to-edge distance of two ShapeRecs with one
// point on each. chk_shape_distance orders the pair by kind and picks the
// routine of that pair; this file holds the dispatch and the pairs of
// points, holes, drill pairs, flashes, boxes, lines, arcs and step images.
// Polygon pairs are in shape_poly.cpp, NC path pairs in shape_nc.cpp.
#include "checks/checks.h"
#include "checks/shape_internal.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <span>
#include <vector>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "poly/poly.h"

namespace {

constexpr std::int32_t kSdProbe = 2;   // probe flash diameter, database units: a point
constexpr int kSdSteps = 16;           // probes between the pair routine's two points
constexpr int kSdVertices = 64;        // own points of a line or polygon tried
constexpr int kSdGrid = 16;            // grid steps over the boxes' common part
constexpr int kSdSearch = 4000;        // pattern search moves at most
constexpr std::size_t kSdStarts = 6;   // best probes the search starts from

std::int32_t sd_abs(std::int32_t v) { return v < 0 ? -v : v; }

void sd_put(DbPoint* out, DbPoint p)
{
    if (out)
        *out = p;
}

// H's point against L's point, both their own closest points.
std::int32_t sd_point_point(const ShapeRec& h, const ShapeRec& l, DbPoint* ph, DbPoint* pl)
{
    sd_put(ph, h.point);
    sd_put(pl, l.point);
    return geo_distance(h.point.x, h.point.y, l.point.x, l.point.y);
}

std::int32_t sd_box_box(const Box& a, const Box& b, bool overlap_test, DbPoint* pa, DbPoint* pb)
{
    if (overlap_test && geo_boxes_overlap(&a, &b))
        return 0;
    return geo_box_box_distance(&a, &b, pa, pb);
}

// Each hole of a drill pair as a round flash: its centre and diameter.
struct SdHole {
    DbPoint at;
    std::int32_t size;
};
SdHole sd_pair_hole(const ShapeRec& s, int which)
{
    return which == 0 ? SdHole{s.point, s.size_x} : SdHole{s.start, s.size_y};
}

}  // namespace

// ---- shared helpers -------------------------------------------------------------

int chk_dist_keep_min(std::int32_t d, DbPoint on_a, DbPoint on_b, std::int32_t* best, DbPoint* best_a,
                      DbPoint* best_b)
{
    if (d < 0)
        d = 0;
    if (sd_abs(d) >= sd_abs(*best))
        return 0;
    *best = d;
    sd_put(best_a, on_a);
    sd_put(best_b, on_b);
    return 1;
}

int chk_dist_better(std::int32_t d1, DbPoint* a1, DbPoint* b1, std::int32_t d2, DbPoint a2, DbPoint b2,
                    std::int32_t* out)
{
    *out = d1;
    if (d2 >= d1)
        return 0;
    *out = d2;
    sd_put(a1, a2);
    sd_put(b1, b2);
    return 1;
}

ArcGeom chk_shape_arc(const ShapeRec& s) { return ArcGeom{s.centre.x, s.centre.y, s.start.x, s.start.y, s.end.x, s.end.y}; }

Aperture* chk_temp_round(AppState* app, std::int32_t diameter)
{
    return apt_temp_round(app ? app->temp_apertures : nullptr, diameter);
}

std::int32_t chk_centreline_distance(AppState*, ListHead* a, ListHead* b, DbPoint* on_a, DbPoint* on_b,
                                     VertexNode** seg_a, VertexNode** seg_b)
{
    // Segment pairs in order, the first at the minimum kept; the polyline
    // engine's fast search, where it exists, must agree with this one on the
    // minimum, points and segments.
    VertexNode* a0 = vtx_first(a);
    VertexNode* b0 = vtx_first(b);
    if (!a0 || !vtx_next(a0) || !b0 || !vtx_next(b0))
        return kChkNothing;
    // pairs whose boxes lie further apart than the minimum so far are passed over
    std::int32_t best = kChkNothing;
    for (VertexNode* u = a0; vtx_next(u) && best > 0; u = vtx_next(u)) {
        VertexNode* un = vtx_next(u);
        Box ub{};
        geo_box_from_corners(&ub, u->x, u->y, un->x, un->y);
        for (VertexNode* v = b0; vtx_next(v) && best > 0; v = vtx_next(v)) {
            VertexNode* vn = vtx_next(v);
            Box vb{};
            geo_box_from_corners(&vb, v->x, v->y, vn->x, vn->y);
            if (chk_boxes_beyond(ub, vb, best - 1))
                continue;
            DbPoint pa{}, pb{};
            const std::int32_t d = geo_segment_segment_distance(u->x, u->y, un->x, un->y, v->x, v->y, vn->x, vn->y,
                                                                &pa, &pb);
            if (chk_dist_keep_min(d, pa, pb, &best, on_a, on_b)) {
                if (seg_a)
                    *seg_a = u;
                if (seg_b)
                    *seg_b = v;
            }
        }
    }
    return best;
}

// ---- flash, hole and box routines ---------------------------------------------------
// Each measures the solid pieces the shapes are made of (shape_prims.cpp):
// the routine of a pair only decides which pieces meet.

std::int32_t chk_flash_flash_distance(Aperture* a, DbPoint at_a, Aperture* b, DbPoint at_b, DbPoint* on_a,
                                      DbPoint* on_b)
{
    if (!a || !b)
        return kChkNothing;
    return chk_prim_distance(chk_prim_flash(a, at_a), chk_prim_flash(b, at_b), on_a, on_b);
}

std::int32_t chk_box_flash_distance(const Box& box, Aperture* aperture, DbPoint at, DbPoint* on_box,
                                    DbPoint* on_flash)
{
    if (!aperture)
        return kChkNothing;
    return chk_prim_distance(chk_prim_box(box), chk_prim_flash(aperture, at), on_box, on_flash);
}

std::int32_t chk_box_arc_distance(const Box& box, const ArcGeom& arc, Aperture* aperture, DbPoint* on_box,
                                  DbPoint* on_arc)
{
    if (!aperture)
        return kChkNothing;
    return chk_prim_distance(chk_prim_box(box), chk_prim_arc(aperture, arc), on_box, on_arc);
}

namespace {

// The strokes of a vertex list drawn with an aperture, each with its box;
// the first few kept in place, so that a short line needs no heap.
class SdStrokes {
public:
    SdStrokes(ListHead* vertices, Aperture* aperture)
    {
        VertexNode* v = vtx_first(vertices);
        if (!v || !aperture)
            return;
        for (VertexNode* n = vtx_next(v); n; v = n, n = vtx_next(n))
            add(chk_prim_stroke(aperture, DbPoint{v->x, v->y}, DbPoint{n->x, n->y}));
    }
    std::size_t size() const { return n_; }
    const ChkPrim& prim(std::size_t i) const { return i < kInPlace ? prims_[i] : more_[i - kInPlace]; }
    const Box& box(std::size_t i) const { return i < kInPlace ? boxes_[i] : more_boxes_[i - kInPlace]; }

private:
    static constexpr std::size_t kInPlace = 4;
    void add(ChkPrim p)
    {
        const Box b = chk_prim_extent(p);
        if (n_ < kInPlace) {
            prims_[n_] = std::move(p);
            boxes_[n_] = b;
        } else {
            more_.push_back(std::move(p));
            more_boxes_.push_back(b);
        }
        ++n_;
    }
    std::size_t n_ = 0;
    ChkPrim prims_[kInPlace];
    Box boxes_[kInPlace]{};
    std::vector<ChkPrim> more_;
    std::vector<Box> more_boxes_;
};

// the place of the segment starting at `v` among the list's segments
std::size_t sd_segment_index(ListHead* vertices, VertexNode* v)
{
    std::size_t i = 0;
    for (VertexNode* u = vtx_first(vertices); u && u != v; u = vtx_next(u))
        ++i;
    return i;
}

// A pair whose boxes lie further apart than `bound` cannot come closer than
// it: measuring it can neither lower the running minimum nor, when `bound`
// is a distance some pair reaches, give the first pair at the minimum.
bool sd_beyond(const Box& a, const Box& b, std::int64_t bound) { return chk_boxes_beyond(a, b, bound); }

// every segment of the vertex list drawn with the aperture against a piece
std::int32_t sd_strokes_prim(ListHead* vertices, Aperture* aperture, const ChkPrim& p, DbPoint* on_line,
                             DbPoint* on_p)
{
    VertexNode* v = vtx_first(vertices);
    if (!v || !vtx_next(v) || !aperture)
        return kChkNothing;
    const Box pb = chk_prim_extent(p);
    std::int32_t best = kChkNothing;
    for (VertexNode* n = vtx_next(v); n && best > 0; v = n, n = vtx_next(n)) {
        const ChkPrim stroke = chk_prim_stroke(aperture, DbPoint{v->x, v->y}, DbPoint{n->x, n->y});
        if (sd_beyond(chk_prim_extent(stroke), pb, best - 1))
            continue;
        DbPoint a{}, b{};
        const std::int32_t d = chk_prim_distance(stroke, p, &a, &b);
        chk_dist_keep_min(d, a, b, &best, on_line, on_p);
    }
    return best;
}

}  // namespace

std::int32_t chk_box_line_distance(const Box& box, ListHead* vertices, Aperture* aperture, DbPoint* on_box,
                                   DbPoint* on_line)
{
    return sd_strokes_prim(vertices, aperture, chk_prim_box(box), on_line, on_box);
}

std::int32_t chk_flash_line_distance(AppState*, Aperture* flash, std::int32_t x, std::int32_t y,
                                     ListHead* vertices, Aperture* line, DbPoint* on_flash, DbPoint* on_line)
{
    if (!flash)
        return kChkNothing;
    return sd_strokes_prim(vertices, line, chk_prim_flash(flash, DbPoint{x, y}), on_line, on_flash);
}

std::int32_t chk_line_line_distance(AppState* app, ListHead* a, Aperture* aa, ListHead* b, Aperture* ab,
                                    DbPoint* on_a, DbPoint* on_b)
{
    DbPoint ca{}, cb{};
    VertexNode *near_a = nullptr, *near_b = nullptr;
    const std::int32_t c = chk_centreline_distance(app, a, b, &ca, &cb, &near_a, &near_b);
    if (c == kChkNothing || !aa || !ab)
        return kChkNothing;
    if (c <= 0)
        return 0;
    // Each list's strokes once; every pair in order, the first at the
    // minimum kept. The strokes of the nearest centre lines bound the
    // minimum from above, so pairs further apart are passed over; that
    // pair's measure is kept for its turn in the loop.
    const SdStrokes sa(a, aa), sb(b, ab);
    std::int64_t bound = kChkNothing;
    std::size_t near_i = sa.size(), near_j = sb.size();
    std::int32_t near_d = kChkNothing;
    DbPoint near_pa{}, near_pb{};
    if (near_a && vtx_next(near_a) && near_b && vtx_next(near_b)) {
        near_i = sd_segment_index(a, near_a);
        near_j = sd_segment_index(b, near_b);
        near_d = chk_prim_distance(sb.prim(near_j), sa.prim(near_i), &near_pb, &near_pa);
        if (near_d != kChkNothing)
            bound = near_d < 0 ? 0 : near_d;
    }
    std::int32_t best = kChkNothing;
    for (std::size_t i = 0; i < sa.size() && best > 0; ++i) {
        for (std::size_t j = 0; j < sb.size() && best > 0; ++j) {
            if (sd_beyond(sa.box(i), sb.box(j), std::min<std::int64_t>(bound, best - 1)))
                continue;
            DbPoint pa{}, pb{};
            std::int32_t d;
            if (i == near_i && j == near_j) {
                d = near_d;
                pa = near_pa;
                pb = near_pb;
            } else {
                d = chk_prim_distance(sb.prim(j), sa.prim(i), &pb, &pa);
            }
            chk_dist_keep_min(d, pa, pb, &best, on_a, on_b);
        }
    }
    return best;
}

std::int32_t chk_line_arc_distance(ListHead* vertices, Aperture* line, const ArcGeom* arc, Aperture* arc_aperture,
                                   DbPoint* on_line, DbPoint* on_arc)
{
    if (!arc_aperture)
        return kChkNothing;
    return sd_strokes_prim(vertices, line, chk_prim_arc(arc_aperture, *arc), on_line, on_arc);
}

std::int32_t chk_arc_arc_distance(const ArcGeom* h, Aperture* ha, const ArcGeom* l, Aperture* la, DbPoint* on_h,
                                  DbPoint* on_l)
{
    if (!ha || !la)
        return kChkNothing;
    return chk_prim_distance(chk_prim_arc(ha, *h), chk_prim_arc(la, *l), on_h, on_l);
}

std::int32_t chk_arc_flash_distance(const ArcGeom* arc, Aperture* arc_aperture, Aperture* flash, std::int32_t x,
                                    std::int32_t y, DbPoint* on_arc, DbPoint* on_flash)
{
    if (!arc_aperture || !flash)
        return kChkNothing;
    return chk_prim_distance(chk_prim_arc(arc_aperture, *arc), chk_prim_flash(flash, DbPoint{x, y}), on_arc,
                             on_flash);
}

// ---- step images ---------------------------------------------------------------------

// The step image as the shape it is measured as: its border placed in the
// image (a line of its 10-unit aperture), or its box. The caller frees
// *copy with vtx_list_free.
static ShapeRec sd_step_image_as(const ShapeRec& s, ListHead** copy)
{
    ShapeRec t = s;
    *copy = nullptr;
    if (s.vertices && s.aperture) {
        *copy = geo_vertex_list_copy(s.vertices);
        for (VertexNode* v = vtx_first(*copy); v; v = vtx_next(v)) {
            DbPoint p{v->x, v->y};
            pnl_image_apply(s.step_image, &p);
            v->x = p.x;
            v->y = p.y;
        }
        t.vertices = *copy;
        t.kind = kShapeLine;
    } else {
        t.vertices = nullptr;
        t.kind = kShapeBox;
    }
    return t;
}

// ---- dispatch ----------------------------------------------------------------------------

namespace {

// 1 when the pair (H, L) with H's kind the higher is measured at all.
bool sd_measured(int h, int l)
{
    if (l == kShapeRect)
        return false;
    switch (h) {
    case kShapePoint: return l == kShapePoint;
    case kShapeArc: return l == kShapeArc;
    case kShapeDrillPair: return l == kShapeArc || l == kShapeDrillPair;
    case kShapeHole: return l >= kShapeArc;
    case kShapeStepImage: return l == kShapeArc || l == kShapeStepImage;
    case kShapeBox: return l == kShapeArc || l == kShapeStepImage || l == kShapeBox;
    case kShapeFlash: return l >= kShapeArc;
    case kShapeText:
    case kShapeLine:
    case kShapePoly: return l >= kShapePoint;
    case kShapeComponent:
        return l == kShapeArc || l == kShapeFlash || l == kShapeText || l == kShapeLine || l == kShapePoly ||
               l == kShapeComponent;
    case kShapeNcVertex:
    case kShapeNcPath: return true;
    default: return false;
    }
}

std::int32_t sd_flash_like(AppState* app, const ShapeRec& h, const ShapeRec& l, DbPoint* ph, DbPoint* pl);

// H against each hole of the drill pair L; the better of the two.
template <class Fn>
std::int32_t sd_each_hole(const ShapeRec& pair, Fn measure, DbPoint* ph, DbPoint* pl)
{
    DbPoint a{}, b{};
    std::int32_t d = measure(sd_pair_hole(pair, 0), ph, pl);
    std::int32_t d2 = measure(sd_pair_hole(pair, 1), &a, &b);
    chk_dist_better(d, ph, pl, d2, a, b, &d);
    return d;
}

// The component test: an item whose box lies inside the component's box is
// not measured against it.
bool sd_inside_component(const ShapeRec& comp, const ShapeRec& l)
{
    const Box b = l.object ? itm_box(l.object) : l.box;
    return geo_box_containment(&b, &comp.box) == 1;
}

}  // namespace

std::int32_t chk_shape_pair(AppState* app, const ShapeRec& h, const ShapeRec& l, DbPoint* ph, DbPoint* pl)
{
    if (!sd_measured(h.kind, l.kind))
        return 0;
    if (h.kind == kShapeStepImage || (l.kind == kShapeStepImage && h.kind != kShapeNcVertex)) {
        ListHead* copy = nullptr;
        const bool high = h.kind == kShapeStepImage;
        ShapeRec t = sd_step_image_as(high ? h : l, &copy);
        std::int32_t d;
        if (high)
            d = t.kind >= l.kind ? chk_shape_pair(app, t, l, ph, pl) : chk_shape_pair(app, l, t, pl, ph);
        else
            d = h.kind >= t.kind ? chk_shape_pair(app, h, t, ph, pl) : chk_shape_pair(app, t, h, pl, ph);
        vtx_list_free(copy, 1);
        return d;
    }
    const ArcGeom la = chk_shape_arc(l);
    switch (h.kind) {
    case kShapePoint:
        return sd_point_point(h, l, ph, pl);
    case kShapeArc: {
        const ArcGeom ha = chk_shape_arc(h);
        return chk_arc_arc_distance(&ha, h.aperture, &la, l.aperture, ph, pl);
    }
    case kShapeDrillPair:
    case kShapeHole:
    case kShapeFlash:
        return sd_flash_like(app, h, l, ph, pl);
    case kShapeBox:
        if (l.kind == kShapeArc)
            return chk_box_arc_distance(h.box, la, l.aperture, ph, pl);
        return sd_box_box(h.box, l.box, true, ph, pl);
    case kShapeText:
        switch (l.kind) {
        case kShapePoint: {
            DbPoint n{};
            const std::int32_t d = geo_point_box_distance(l.point.x, l.point.y, &h.box, &n);
            sd_put(ph, n);
            sd_put(pl, l.point);
            return d;
        }
        case kShapeArc: return chk_box_arc_distance(h.box, la, l.aperture, ph, pl);
        case kShapeDrillPair:
            return sd_each_hole(
                l,
                [&](SdHole hole, DbPoint* a, DbPoint* b) {
                    return chk_box_flash_distance(h.box, chk_temp_round(app, hole.size), hole.at, a, b);
                },
                ph, pl);
        case kShapeHole: return chk_box_flash_distance(h.box, chk_temp_round(app, l.size_x), l.point, ph, pl);
        case kShapeFlash: return chk_box_flash_distance(h.box, l.aperture, l.point, ph, pl);
        default: return sd_box_box(h.box, l.box, true, ph, pl);
        }
    case kShapeLine:
        switch (l.kind) {
        case kShapePoint: {
            DbPoint n{};
            const std::int32_t d = geo_point_polyline_distance(l.point.x, l.point.y, h.vertices, &n);
            if (d != kChkNothing) {
                sd_put(ph, n);
                sd_put(pl, l.point);
            }
            return d;
        }
        case kShapeArc: return chk_line_arc_distance(h.vertices, h.aperture, &la, l.aperture, ph, pl);
        case kShapeDrillPair:
            return sd_each_hole(
                l,
                [&](SdHole hole, DbPoint* a, DbPoint* b) {
                    return chk_flash_line_distance(app, chk_temp_round(app, hole.size), hole.at.x, hole.at.y,
                                                   h.vertices, h.aperture, b, a);
                },
                ph, pl);
        case kShapeHole:
            return chk_flash_line_distance(app, chk_temp_round(app, l.size_x), l.point.x, l.point.y, h.vertices,
                                           h.aperture, pl, ph);
        case kShapeBox:
        case kShapeText: return chk_box_line_distance(l.box, h.vertices, h.aperture, pl, ph);
        case kShapeFlash:
            return chk_flash_line_distance(app, l.aperture, l.point.x, l.point.y, h.vertices, h.aperture, pl, ph);
        default: return chk_line_line_distance(app, h.vertices, h.aperture, l.vertices, l.aperture, ph, pl);
        }
    case kShapePoly:
        if (l.kind == kShapePoint) {
            DbPoint n{};
            const std::int32_t d = geo_point_polyline_distance(l.point.x, l.point.y, h.vertices, &n);
            if (d != kChkNothing) {
                sd_put(ph, n);
                sd_put(pl, l.point);
            }
            return d;
        }
        return chk_polygon_shape_distance(app, h, l, ph, pl);
    case kShapeComponent:
        switch (l.kind) {
        case kShapeFlash: return chk_box_flash_distance(h.box, l.aperture, l.point, ph, pl);
        case kShapeComponent: return sd_box_box(h.box, l.box, false, ph, pl);
        default:
            if (sd_inside_component(h, l))
                return 0;
            if (l.kind == kShapeArc)
                return chk_box_arc_distance(h.box, la, l.aperture, ph, pl);
            if (l.kind == kShapePoly)
                return chk_box_polygon_distance(app, h.box, l.object, ph, pl);
            return chk_box_line_distance(h.box, l.vertices, l.aperture, ph, pl);
        }
    case kShapeNcVertex:
        return chk_shape_flash_distance(app, const_cast<ShapeRec*>(&l), h.point.x, h.point.y, h.aperture, pl, ph);
    case kShapeNcPath:
        return chk_nc_shape_distance(app, h, l, ph, pl);
    default:
        return 0;
    }
}

namespace {

// H a flash, a hole or a drill pair; L of a lower kind.
std::int32_t sd_flash_like(AppState* app, const ShapeRec& h, const ShapeRec& l, DbPoint* ph, DbPoint* pl)
{
    // H as one or two round or aperture flashes
    auto flash_of = [&](int which, Aperture** ap, DbPoint* at) {
        if (h.kind == kShapeFlash) {
            *ap = h.aperture;
            *at = h.point;
        } else {
            const SdHole hole = h.kind == kShapeHole ? SdHole{h.point, h.size_x} : sd_pair_hole(h, which);
            *ap = chk_temp_round(app, hole.size);
            *at = hole.at;
        }
    };
    auto one = [&](Aperture* ap, DbPoint at, DbPoint* a, DbPoint* b) -> std::int32_t {
        switch (l.kind) {
        case kShapeArc: {
            const ArcGeom arc = chk_shape_arc(l);
            return chk_arc_flash_distance(&arc, l.aperture, ap, at.x, at.y, b, a);
        }
        case kShapeDrillPair:
            return sd_each_hole(
                l,
                [&](SdHole hole, DbPoint* x, DbPoint* y) {
                    return chk_flash_flash_distance(ap, at, chk_temp_round(app, hole.size), hole.at, x, y);
                },
                a, b);
        case kShapeHole:
            return chk_flash_flash_distance(ap, at, chk_temp_round(app, l.size_x), l.point, a, b);
        case kShapeBox: return chk_box_flash_distance(l.box, ap, at, b, a);
        case kShapeFlash:
            return chk_flash_flash_distance(ap, at, l.aperture, l.point, a, b);
        default: return 0;
        }
    };
    Aperture* ap = nullptr;
    DbPoint at{};
    flash_of(0, &ap, &at);
    std::int32_t d = one(ap, at, ph, pl);
    if (h.kind == kShapeDrillPair) {
        DbPoint a{}, b{};
        flash_of(1, &ap, &at);
        chk_dist_better(d, ph, pl, one(ap, at, &a, &b), a, b, &d);
    }
    return d;
}

// How far the point lies outside the shape (0 inside or on it): a round
// flash of the smallest size at the point measured against it.
double sd_outside(AppState* app, const ShapeRec& s, DbPoint p, DbPoint* nearest = nullptr)
{
    ShapeRec probe{};
    probe.kind = kShapeFlash;
    probe.point = p;
    probe.aperture = chk_temp_round(app, kSdProbe);
    probe.size_x = probe.size_y = kSdProbe;
    geo_box_around_point(&probe.box, p.x, p.y, kSdProbe / 2);
    DbPoint ps{}, pp{};
    const std::int32_t d = s.kind >= probe.kind ? chk_shape_pair(app, s, probe, &ps, &pp)
                                                : chk_shape_pair(app, probe, s, &pp, &ps);
    if (nearest)
        *nearest = ps;
    return d == kChkNothing ? 1e18 : d < 0 ? 0.0 : double(d);
}

// The rows of a meeting point's grid, ascending (repeated where the span is
// short), as whole numbers and as doubles, with the sums of the rows below
// each.
struct SdRows {
    std::int32_t y[kSdGrid + 1] = {};
    double yd[kSdGrid + 1] = {};
    double below_sum[kSdGrid + 2] = {};
    // the rows again between -inf and +inf guards (padded[1 + j] is row j),
    // and rows per unit from row 0 where the rows lie at least a unit apart
    double padded[kSdGrid + 6] = {};
    double per_unit = 0;
    // once the rows are set
    void finish()
    {
        padded[0] = -HUGE_VAL;
        for (int j = 0; j <= kSdGrid; ++j)
            padded[1 + j] = yd[j];
        for (int j = kSdGrid + 2; j < kSdGrid + 6; ++j)
            padded[j] = HUGE_VAL;
        const double span = yd[kSdGrid] - yd[0];
        per_unit = span >= kSdGrid ? kSdGrid / span : 0;
    }
    // The number of rows below v (or_equal: up to v). Row j lies less than
    // a unit short of j / per_unit past row 0, so the count is where v
    // falls on that scale, whole, plus those of the next three rows below
    // v; the rows either side of those three tell whether it is, else all
    // the rows are counted.
    template <bool or_equal>
    int count(double v) const
    {
        auto below = [v](double row) { return or_equal ? row <= v : row < v; };
        const double t = (v - yd[0]) * per_unit;
        const int from = t > 0 ? (t < kSdGrid + 1 ? int(t) : kSdGrid + 1) : 0;
        const double* q = padded + 1 + from;
        if (below(q[-1]) && !below(q[3]))
            return from + int(below(q[0])) + int(below(q[1])) + int(below(q[2]));
        int n = 0;
        for (int j = 0; j <= kSdGrid; ++j)
            n += int(below(yd[j]));
        return n;
    }
    // bits of the rows within [in_lo, in_hi] into *in and of those within
    // [out_lo, out_hi], which holds it, into *out; an empty first stretch
    // is (+inf, -inf), counting all rows below it and none up to it
    void within_both(double in_lo, double in_hi, double out_lo, double out_hi, std::uint32_t* in,
                     std::uint32_t* out) const
    {
        const int j0 = count<false>(in_lo), j1 = count<true>(in_hi);
        *in = range(j0, j1);
        *out = range(std::min(j0, count<false>(out_lo)), std::max(j1, count<true>(out_hi)));
    }
    static std::uint32_t range(int from, int to)
    {
        return to <= from ? 0 : std::uint32_t((std::uint64_t(1) << to) - (std::uint64_t(1) << from));
    }
    // the sum of the rows of the bits set
    double sum(std::uint32_t bits) const
    {
        double total = 0;
        while (bits) {
            const int first = std::countr_zero(bits);
            const int end = first + std::countr_one(bits >> first);
            total += below_sum[end] - below_sum[first];
            bits &= end >= 32 ? 0 : ~std::uint32_t(0) << end;
        }
        return total;
    }
};

// Whether probes lie in a shape (sd_outside 0), for many probes: where the
// shape is made of capsules (a round or oblong flash, a line of a round
// aperture) a probe whose distance to a capsule's core lies clearly below or
// above where the engine's rounded distance turns from touching to apart is
// decided at once; the engine measures the probes near that edge and every
// probe of other shapes, so each answer is the engine's.
class SdInsideTest {
  public:
    SdInsideTest(AppState* app, const ShapeRec& s) : app_(app), s_(s)
    {
        Aperture* probe = chk_temp_round(app, kSdProbe);
        if (!probe || apt_type(probe) != 1)
            return;
        const std::int32_t probe_r = apt_size_x(probe) / 2;
        if (s.kind == kShapePoly) {
            plane_setup(probe_r);
            return;
        }
        if (!s.aperture)
            return;
        auto add = [&](const ChkPrim& prim) {
            if (prim.kind != ChkPrim::kCapsule)
                return false;
            // the engine's core distance c, rounded half up, gives touching
            // while c <= r + probe_r, i.e. while the exact one is below that
            // plus a half; the margin is far beyond the rounding errors of
            // either computation
            const double edge = double(prim.r) + probe_r + 0.5;
            add_cap(
                Cap{prim.a, prim.b, (edge - kMargin) * (edge - kMargin), (edge + kMargin) * (edge + kMargin)});
            return true;
        };
        bool all = false;
        if (s.kind == kShapeFlash) {
            all = add(chk_prim_flash(s.aperture, s.point));
        } else if (s.kind == kShapeLine) {
            VertexNode* v = vtx_first(s.vertices);
            all = v && vtx_next(v);
            for (VertexNode* n = v ? vtx_next(v) : nullptr; n && all; v = n, n = vtx_next(n))
                all = add(chk_prim_stroke(s.aperture, DbPoint{v->x, v->y}, DbPoint{n->x, n->y}));
        }
        fast_ = all;
    }
    // 1 surely inside, 0 surely outside, 2 for the engine to tell; without
    // branches on the answer, which follows no pattern over the probes
    ~SdInsideTest()
    {
        if (plane_)
            plane_->in_use = false;
    }
    SdInsideTest(const SdInsideTest&) = delete;
    SdInsideTest& operator=(const SdInsideTest&) = delete;
    int classify(DbPoint p) const
    {
        if (plane_)
            return plane_classify(p);
        if (!fast_)
            return 2;
        int in = 0, unsure = 0;
        for (const Cap& c : caps()) {
            const double d2 = c.core_sq(p);
            in |= int(d2 < c.in_sq);
            unsure |= int(d2 <= c.out_sq);
        }
        return in | (unsure & ~in) << 1;
    }
    // classify() of n probes into kind[]; a shape of capsules in one loop
    void classify_all(const DbPoint* p, std::size_t n, std::uint8_t* kind) const
    {
        if (!fast_ || plane_) {
            for (std::size_t k = 0; k < n; ++k)
                kind[k] = std::uint8_t(classify(p[k]));
            return;
        }
        std::fill(kind, kind + n, std::uint8_t(0));
        for (const Cap& c : caps())
            for (std::size_t k = 0; k < n; ++k) {
                const double d2 = c.core_sq(p[k]);
                kind[k] |= std::uint8_t(int(d2 < c.in_sq) | int(d2 <= c.out_sq) << 1);
            }
        // inside any capsule is inside (1), else near any is for the engine (2)
        for (std::size_t k = 0; k < n; ++k)
            kind[k] = std::uint8_t(kind[k] & 1 ? 1 : kind[k] & 2);
    }
    bool inside(DbPoint p) const
    {
        const int k = classify(p);
        return k == 2 ? measured(p) : k == 1;
    }
    [[gnu::noinline]] bool measured(DbPoint p) const { return sd_outside(app_, s_, p) == 0; }
    // whether grid() takes the columns at once rather than probe by probe
    bool by_columns() const { return fast_; }
    // The probes (gx[i], rows.y[j]) of the grid asked for in `wanted` (bit j
    // of wanted[i] for row j of column i): bit j of in[i] for those surely
    // inside, of unsure[i] for those the engine is to tell. A shape of
    // capsules gives each capsule's stretches of every column at once,
    // taken a hair short of surely touching and beyond surely apart (so that
    // a probe called inside here classify() calls inside too, and any
    // nearer an edge goes to the engine); other shapes are classified probe
    // by probe.
    void grid(const std::int32_t* gx, const SdRows& rows, const std::uint32_t* wanted, std::uint32_t* in,
              std::uint32_t* unsure) const
    {
        constexpr int kColumns = kSdGrid + 1;
        for (int i = 0; i < kColumns; ++i)
            in[i] = unsure[i] = 0;
        if (!fast_) {
            for (int i = 0; i < kColumns; ++i)
                for (std::uint32_t w = wanted[i]; w; w &= w - 1) {
                    const int j = std::countr_zero(w);
                    const int k = classify(DbPoint{gx[i], rows.y[j]});
                    in[i] |= std::uint32_t(k == 1) << j;
                    unsure[i] |= std::uint32_t(k == 2) << j;
                }
            return;
        }
        std::uint32_t near[kColumns] = {};
        for (const Cap& c : caps())
            for (int i = 0; i < kColumns; ++i) {
                if (!wanted[i])
                    continue;
                const Spans sp = c.spans(double(gx[i]));
                std::uint32_t cap_in = 0, cap_near = 0;
                rows.within_both(sp.in_lo, sp.in_hi, sp.out_lo, sp.out_hi, &cap_in, &cap_near);
                in[i] |= cap_in;
                near[i] |= cap_near;
            }
        for (int i = 0; i < kColumns; ++i) {
            in[i] &= wanted[i];
            unsure[i] = near[i] & wanted[i] & ~in[i];
        }
    }

    // The probes of grid column x inside both shapes, from what grid() gave
    // of each (t2 asked for the probes t1 may hold): those surely inside
    // both, and of those near an edge of either the ones the engine puts in
    // both.
    static std::uint32_t column_hits(const SdInsideTest& t1, const SdInsideTest& t2, std::int32_t x,
                                     const SdRows& rows, std::uint32_t in1, std::uint32_t unsure1, std::uint32_t in2,
                                     std::uint32_t unsure2)
    {
        std::uint32_t hit = in1 & in2;
        for (std::uint32_t w = (in1 | unsure1) & (in2 | unsure2) & (unsure1 | unsure2); w; w &= w - 1) {
            const int j = std::countr_zero(w);
            const DbPoint p{x, rows.y[j]};
            if ((unsure1 >> j & 1 ? t1.measured(p) : true) && (unsure2 >> j & 1 ? t2.measured(p) : true))
                hit |= std::uint32_t(1) << j;
        }
        return hit;
    }
    // The grid's probes inside both shapes where each is one capsule (a
    // round or oblong flash, a one-segment line of a round aperture): their
    // number and the sums of their xs and ys added to *n, *sx and *sy; false
    // for other shapes, nothing added. A column's rows within both
    // capsules' stretches beyond surely apart are those that may lie in
    // both; as both capsules are convex, those between the first and the
    // last lie in both where these two do (by classify()'s test), else each
    // of them is classified, the engine measuring those near an edge.
    static bool grid_of_capsules(const SdInsideTest& t1, const SdInsideTest& t2, const std::int32_t* gx,
                                 const SdRows& rows, std::int64_t* n, double* sx, double* sy)
    {
        if (!t1.fast_ || !t2.fast_ || t1.n_caps_ != 1 || t2.n_caps_ != 1)
            return false;
        const Cap &c1 = t1.few_[0], &c2 = t2.few_[0];
        for (int i = 0; i <= kSdGrid; ++i) {
            const std::int32_t x = gx[i];
            const Spans s1 = c1.spans<false>(double(x)), s2 = c2.spans<false>(double(x));
            const double lo = std::max(s1.out_lo, s2.out_lo), hi = std::min(s1.out_hi, s2.out_hi);
            if (!(lo <= hi))
                continue;  // no row near both
            const int from = rows.count<false>(lo), to = rows.count<true>(hi);
            if (to <= from)
                continue;
            const DbPoint first{x, rows.y[from]}, last{x, rows.y[to - 1]};
            std::uint32_t hit = SdRows::range(from, to);
            if (!(c1.kind(first) == 1 && c2.kind(first) == 1 && c1.kind(last) == 1 && c2.kind(last) == 1)) {
                hit = 0;
                for (int j = from; j < to; ++j) {
                    const DbPoint p{x, rows.y[j]};
                    const int k1 = c1.kind(p), k2 = c2.kind(p);
                    if (k1 && k2 && (k1 == 2 ? t1.measured(p) : true) && (k2 == 2 ? t2.measured(p) : true))
                        hit |= std::uint32_t(1) << j;
                }
            }
            const int count = std::popcount(hit);
            *n += count;
            *sx += double(x) * count;
            *sy += rows.sum(hit);
        }
        return true;
    }

  private:
    static constexpr double kMargin = 0.125;
    // how much further in, and out, a capsule's stretches of a column are taken
    static constexpr double kColumnSlack = 1.0 / 64;
    // a capsule's stretches of a column: the ys within in_r and within
    // out_r of its core, an empty one as (+inf, -inf)
    struct Spans {
        double in_lo, in_hi, out_lo, out_hi;
    };
    struct Cap {
        DbPoint a, b;
        double in_sq, out_sq;  // squared core distances surely touching, surely apart
        double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        double len_sq = dx * dx + dy * dy;
        double inv_len_sq = len_sq != 0 ? 1 / len_sq : 0;
        double core_sq(DbPoint p) const
        {
            const double px = double(p.x) - a.x, py = double(p.y) - a.y;
            const double t = std::clamp((px * dx + py * dy) * inv_len_sq, 0.0, 1.0);
            const double ex = px - t * dx, ey = py - t * dy;
            return ex * ex + ey * ey;
        }
        // classify() against this capsule alone
        int kind(DbPoint p) const
        {
            const double d2 = core_sq(p);
            return d2 < in_sq ? 1 : d2 <= out_sq ? 2 : 0;
        }
        // the column's stretches: those of both end discs and of the band
        // beside the segment, one stretch each as the capsule is convex
        double in_r = std::sqrt(in_sq) - kColumnSlack, out_r = std::sqrt(out_sq) + kColumnSlack;
        double in_r2 = in_r > 0 ? in_r * in_r : -1, out_r2 = out_r * out_r;
        double inv_dx = dx != 0 ? 1 / std::abs(dx) : 0, inv_dy = dy != 0 ? 1 / dy : 0;
        double len = std::sqrt(len_sq);
        double wo = out_r * len * inv_dx, wi = in_r * len * inv_dx;
        // the column's stretches, an empty one as (+inf, -inf); the same
        // sums, roots and bounds for every column, chosen by selects rather
        // than branches
        static constexpr double kInf = HUGE_VAL;
        // with_in: also the stretch within in_r (else left empty)
        template <bool with_in = true>
        [[gnu::always_inline]] Spans spans(double x) const
        {
            const double ea = x - a.x;
            Spans s{kInf, -kInf, kInf, -kInf};
            auto take = [](double* lo, double* hi, bool ok, double l, double h) {
                ok = ok && !(l > h);
                *lo = std::min(*lo, ok ? l : kInf);
                *hi = std::max(*hi, ok ? h : -kInf);
            };
            auto disc = [&](double cy, double ex2) {
                const double ho = out_r2 - ex2, hi = in_r2 - ex2;
                if (ho < 0)
                    return;
                const double so = std::sqrt(ho);
                take(&s.out_lo, &s.out_hi, true, cy - so, cy + so);
                if (with_in) {
                    const double si = std::sqrt(std::max(hi, 0.0));
                    take(&s.in_lo, &s.in_hi, hi >= 0, cy - si, cy + si);
                }
            };
            disc(a.y, ea * ea);
            if (len_sq == 0)
                return s;
            const double eb = x - b.x;
            disc(b.y, eb * eb);
            // the band, in ys from a's: the projection on the segment
            // within it, the distance across it within the radius
            double tl, th;
            if (dy != 0) {
                const double t0 = -ea * dx * inv_dy, t1 = (len_sq - ea * dx) * inv_dy;
                tl = std::min(t0, t1);
                th = std::max(t0, t1);
            } else {
                const bool on = ea * dx >= 0 && ea * dx <= len_sq;
                tl = on ? -kInf : kInf;
                th = on ? kInf : -kInf;
            }
            if (dx != 0) {
                // the segment's line crosses the column at c; the band
                // reaches r * len / |dx| either side of it
                const double c = ea * dy / dx;
                take(&s.out_lo, &s.out_hi, true, a.y + std::max(tl, c - wo), a.y + std::min(th, c + wo));
                if (with_in)
                    take(&s.in_lo, &s.in_hi, in_r > 0, a.y + std::max(tl, c - wi), a.y + std::min(th, c + wi));
            } else {
                take(&s.out_lo, &s.out_hi, std::abs(ea) <= out_r, a.y + tl, a.y + th);
                if (with_in)
                    take(&s.in_lo, &s.in_hi, std::abs(ea) <= in_r, a.y + tl, a.y + th);
            }
            return s;
        }
    };
    // A solid polygon without voids holds a probe that touches its outline
    // or lies inside it. Its outline's edges go into the cells of a grid
    // over its box that they come near; a probe in a cell no edge comes near
    // touches none and lies inside as every point of the cell does (the
    // first one asked tells), else the edges of its cell tell whether it
    // touches and the point-in-polygon test whether it lies inside. The
    // grid of the last plane is kept for the next short against the same
    // outline (the same vertices), as a pass measures one plane against many
    // objects.
    struct PlaneGrid {
        std::vector<DbPoint> vertices;
        std::vector<Cap> edges;
        double ox = 0, oy = 0, cw = 1, ch = 1;
        int side = 1;
        std::vector<std::vector<int>> cells;
        std::vector<int> parity;  // of a cell no edge comes near: 1 inside, 0 outside, -1 not asked yet
        bool in_use = false;      // by a test alive (the two shapes of a pair may both be planes)
        int cell_of(double offset, double size) const { return std::clamp(int(std::floor(offset / size)), 0, side - 1); }
    };
    // the kept grid of the outline, else one free to be built anew
    static PlaneGrid& plane_grid(const VertexNode* first, std::size_t* count, bool* same)
    {
        static thread_local PlaneGrid grids[2];
        for (PlaneGrid& g : grids) {
            if (g.in_use)
                continue;
            std::size_t n = 0;
            bool equal = true;
            for (const VertexNode* v = first; v; v = vtx_next(const_cast<VertexNode*>(v)), ++n)
                equal = equal && n < g.vertices.size() && g.vertices[n].x == v->x && g.vertices[n].y == v->y;
            *count = n;
            if (equal && n == g.vertices.size()) {
                *same = true;
                return g;
            }
        }
        *same = false;
        return grids[0].in_use ? grids[1] : grids[0];
    }
    void plane_setup(std::int32_t probe_r)
    {
        Item* polygon = s_.object;
        int fill_class = -1;
        if (!polygon || itm_kind(polygon) != kItemPoly || poly_fill_class(polygon, &fill_class) != 0 ||
            (fill_class != 0 && fill_class != 4))
            return;
        ListHead* voids = itm_poly_void_list(polygon);
        outline_ = itm_vertices(polygon);
        VertexNode* first = vtx_first(outline_);
        if ((voids && voids->first) || !first || !vtx_next(first))
            return;
        std::size_t n = 0;
        bool same = false;
        PlaneGrid& g = plane_grid(first, &n, &same);
        const double edge = double(probe_r) + 0.5;
        const double in_sq = (edge - kMargin) * (edge - kMargin), out_sq = (edge + kMargin) * (edge + kMargin);
        same = same && !g.edges.empty() && g.edges[0].in_sq == in_sq && g.edges[0].out_sq == out_sq;
        if (!same) {
            g = PlaneGrid{};
            Box box{first->x, first->y, first->x, first->y};
            g.vertices.push_back(DbPoint{first->x, first->y});
            for (VertexNode *v = first, *w = vtx_next(v); w; v = w, w = vtx_next(w)) {
                g.edges.push_back(Cap{DbPoint{v->x, v->y}, DbPoint{w->x, w->y}, in_sq, out_sq});
                g.vertices.push_back(DbPoint{w->x, w->y});
                geo_box_add_point(&box, DbPoint{w->x, w->y});
            }
            // whatever lies further off than this from an edge touches it surely not
            const double reach = edge + kMargin + 2;
            g.ox = box.minx - reach;
            g.oy = box.miny - reach;
            g.side = std::clamp(int(16 * std::sqrt(double(g.edges.size()))), 1, 512);
            g.cw = std::max(1.0, (double(box.maxx) - box.minx + 2 * reach) / g.side);
            g.ch = std::max(1.0, (double(box.maxy) - box.miny + 2 * reach) / g.side);
            g.cells.assign(std::size_t(g.side) * std::size_t(g.side), {});
            g.parity.assign(g.cells.size(), -1);
            for (std::size_t i = 0; i < g.edges.size(); ++i) {
                const Cap& c = g.edges[i];
                const int x0 = g.cell_of(std::min(c.a.x, c.b.x) - reach - g.ox, g.cw);
                const int x1 = g.cell_of(std::max(c.a.x, c.b.x) + reach - g.ox, g.cw);
                const int y0 = g.cell_of(std::min(c.a.y, c.b.y) - reach - g.oy, g.ch);
                const int y1 = g.cell_of(std::max(c.a.y, c.b.y) + reach - g.oy, g.ch);
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        g.cells[std::size_t(y) * std::size_t(g.side) + std::size_t(x)].push_back(int(i));
            }
        }
        g.in_use = true;
        plane_ = &g;
    }
    int plane_classify(DbPoint p) const
    {
        PlaneGrid& g = *plane_;
        const double fx = (double(p.x) - g.ox) / g.cw, fy = (double(p.y) - g.oy) / g.ch;
        // beyond the grid: far from every edge and outside
        if (fx < 0 || fy < 0 || fx >= g.side || fy >= g.side)
            return 0;
        const std::size_t cell = std::size_t(int(fy)) * std::size_t(g.side) + std::size_t(int(fx));
        const std::vector<int>& near = g.cells[cell];
        if (near.empty()) {
            int& parity = g.parity[cell];
            if (parity < 0)
                parity = poly_point_inside(p.x, p.y, outline_) ? 1 : 0;
            return parity;
        }
        bool unsure = false;
        for (int i : near) {
            const Cap& c = g.edges[std::size_t(i)];
            const double d2 = c.core_sq(p);
            if (d2 < c.in_sq)
                return 1;
            unsure = unsure || d2 <= c.out_sq;
        }
        if (unsure)
            return 2;
        return poly_point_inside(p.x, p.y, outline_) ? 1 : 0;
    }

    AppState* app_;
    const ShapeRec& s_;
    // the capsules: the first two here (a flash, a one-segment track), more
    // in many_
    Cap few_[2]{};
    std::vector<Cap> many_;
    std::size_t n_caps_ = 0;
    void add_cap(const Cap& c)
    {
        if (n_caps_ < 2) {
            few_[n_caps_++] = c;
            return;
        }
        if (many_.empty())
            many_.assign(few_, few_ + 2);
        many_.push_back(c);
        ++n_caps_;
    }
    std::span<const Cap> caps() const
    {
        return many_.empty() ? std::span<const Cap>(few_, n_caps_) : std::span<const Cap>(many_);
    }
    bool fast_ = false;
    PlaneGrid* plane_ = nullptr;
    ListHead* outline_ = nullptr;
};

DbPoint sd_between(DbPoint a, DbPoint b, int k, int n)
{
    return DbPoint{std::int32_t(a.x + (std::int64_t(b.x) - a.x) * k / n),
                   std::int32_t(a.y + (std::int64_t(b.y) - a.y) * k / n)};
}

// The probes of a meeting point off its grid, in a list of room enough for
// all: the line's and both shapes' own points.
struct SdPoints {
    DbPoint at[kSdSteps + 1 + 2 * (4 + 2 * kSdVertices)];
    std::size_t n = 0;
    void push_back(DbPoint p) { at[n++] = p; }
    const DbPoint* begin() const { return at; }
    const DbPoint* end() const { return at + n; }
};

// The characteristic points of a shape: its flash or pin point, its drills,
// an arc's ends and points around its circle, a line's or polygon's vertices
// (at most kSdVertices).
void sd_own_points(const ShapeRec& s, SdPoints* out)
{
    out->push_back(s.point);
    out->push_back(s.start);
    out->push_back(s.end);
    out->push_back(s.centre);
    if (s.kind == kShapeArc && s.radius > 0)
        for (int k = 0; k < kSdVertices; ++k) {
            const double t = 2 * M_PI * k / kSdVertices;
            out->push_back(DbPoint{std::int32_t(std::lround(s.centre.x + s.radius * std::cos(t))),
                                   std::int32_t(std::lround(s.centre.y + s.radius * std::sin(t)))});
        }
    if (!s.vertices)
        return;
    int n = 0;
    // the ring's last vertex leads back to the first
    for (auto* v = static_cast<const VertexNode*>(s.vertices->first); v && n < kSdVertices; v = v->next, ++n) {
        out->push_back(DbPoint{v->x, v->y});
        if (v == s.vertices->last)
            break;
    }
}

// The shape's box; an arc's from its circle and width where it has none.
Box sd_box(const ShapeRec& s)
{
    if (s.kind == kShapeArc && s.box.minx == s.box.maxx && s.box.miny == s.box.maxy) {
        const std::int64_t r = std::int64_t(s.radius) + s.size_x / 2 + 1;
        auto clamp = [](std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
        return Box{clamp(s.centre.x - r), clamp(s.centre.y + r), clamp(s.centre.x + r), clamp(s.centre.y - r)};
    }
    return s.box;
}

// From the start, steps toward the nearest point of the shape the probe
// lies farther from (which brings it into both where they are convex), else
// to the best of its eight neighbours, halving the step when none is better;
// the point and how far it lies outside.
std::pair<double, DbPoint> sd_pattern_search(AppState* app, const ShapeRec& a, const ShapeRec& b, DbPoint best,
                                             double best_out, std::int64_t span)
{
    auto outside = [&](DbPoint p) { return std::max(sd_outside(app, a, p), sd_outside(app, b, p)); };
    auto moved_by = [](DbPoint p, int dx, int dy, std::int32_t step) {
        return DbPoint{std::int32_t(std::clamp<std::int64_t>(p.x + std::int64_t(dx) * step, INT32_MIN, INT32_MAX)),
                       std::int32_t(std::clamp<std::int64_t>(p.y + std::int64_t(dy) * step, INT32_MIN, INT32_MAX))};
    };
    std::int32_t step = std::int32_t(std::clamp<std::int64_t>(span / kSdGrid, 1, 1 << 24));
    for (int round = 0; best_out > 0 && step >= 1 && round < kSdSearch; ++round) {
        bool moved = false;
        DbPoint near_a{}, near_b{};
        const double oa = sd_outside(app, a, best, &near_a), ob = sd_outside(app, b, best, &near_b);
        const DbPoint toward = oa >= ob ? near_a : near_b;
        for (int k : {4, 2, 1}) {
            const DbPoint p = sd_between(best, toward, k, 4);
            const double o = outside(p);
            if (o < best_out) {
                best = p;
                best_out = o;
                moved = true;
                break;
            }
        }
        for (int dx = -1; dx <= 1 && !moved; ++dx)
            for (int dy = -1; dy <= 1 && !moved; ++dy) {
                if (!dx && !dy)
                    continue;
                const DbPoint p = moved_by(best, dx, dy, step);
                const double o = outside(p);
                if (o < best_out) {
                    best = p;
                    best_out = o;
                    moved = true;
                }
            }
        if (!moved)
            step /= 2;
    }
    return {best_out, best};
}

// The probes of a meeting point: the line between the points the pair
// routine left, each shape's own points, and a grid over the common part of
// the shapes' boxes (its columns gx and its rows, both ascending; none where
// the boxes do not meet).
struct SdProbes {
    SdPoints points;  // all but the grid
    bool grid = false;
    std::int32_t gx[kSdGrid + 1];
    SdRows rows;
    Box common{};
};
SdProbes sd_probes(const ShapeRec& a, const ShapeRec& b, DbPoint pa, DbPoint pb)
{
    SdProbes out;
    for (int k = 0; k <= kSdSteps; ++k)
        out.points.push_back(sd_between(pa, pb, k, kSdSteps));
    sd_own_points(a, &out.points);
    sd_own_points(b, &out.points);
    const Box ba = sd_box(a), bb = sd_box(b);
    out.common = Box{std::max(ba.minx, bb.minx), std::min(ba.maxy, bb.maxy), std::min(ba.maxx, bb.maxx),
                     std::max(ba.miny, bb.miny)};
    const Box& common = out.common;
    out.grid = common.minx <= common.maxx && common.miny <= common.maxy;
    if (out.grid) {
        for (int i = 0; i <= kSdGrid; ++i) {
            out.gx[i] = sd_between({common.minx, 0}, {common.maxx, 0}, i, kSdGrid).x;
            out.rows.y[i] = sd_between({0, common.miny}, {0, common.maxy}, i, kSdGrid).y;
            out.rows.yd[i] = out.rows.y[i];
            out.rows.below_sum[i + 1] = out.rows.below_sum[i] + out.rows.y[i];
        }
        out.rows.finish();
    }
    return out;
}

// A point where two overlapping or touching shapes meet, from the probes
// one by one: of those inside both, the one nearest their centre (the
// centre itself when it lies in both), else the probe that lies least
// outside the farther of the two, moved by a shrinking pattern search until
// it lies in both.
DbPoint sd_meeting_point_probed(AppState* app, const ShapeRec& a, const ShapeRec& b, DbPoint pa,
                                const SdProbes& from, const SdInsideTest& in_a, const SdInsideTest& in_b)
{
    std::vector<DbPoint> probes(from.points.begin(), from.points.end());
    const Box& common = from.common;
    if (from.grid)
        for (int i = 0; i <= kSdGrid; ++i)
            for (int j = 0; j <= kSdGrid; ++j)
                probes.push_back(DbPoint{from.gx[i], from.rows.y[j]});
    auto outside = [&](DbPoint p) { return std::max(sd_outside(app, a, p), sd_outside(app, b, p)); };
    auto in_both = [&](DbPoint p) { return in_a.inside(p) && in_b.inside(p); };
    // of the probes inside both, the one nearest their centre, which lies
    // well inside where the shapes cross rather than on an edge
    std::vector<DbPoint> inside(probes.size());
    std::size_t n_inside = 0;
    for (const DbPoint& p : probes) {
        const int ka = in_a.classify(p), kb = in_b.classify(p);
        int both = ka & kb & 1;
        if ((ka | kb) & 2)
            both = (ka == 2 ? in_a.measured(p) : ka == 1) && (kb == 2 ? in_b.measured(p) : kb == 1);
        inside[n_inside] = p;
        n_inside += std::size_t(both);
    }
    inside.resize(n_inside);
    if (!inside.empty()) {
        double sx = 0, sy = 0;
        for (const DbPoint& p : inside) {
            sx += p.x;
            sy += p.y;
        }
        const DbPoint centre{std::int32_t(std::lround(sx / double(inside.size()))),
                             std::int32_t(std::lround(sy / double(inside.size())))};
        if (in_both(centre))
            return centre;
        // the first of the nearest by hypot: only those whose squared
        // distance lies within a hair of the least can be it, and only they
        // are measured so
        auto sq = [&](const DbPoint& p) {
            const double dx = double(p.x) - centre.x, dy = double(p.y) - centre.y;
            return dx * dx + dy * dy;
        };
        double least = sq(inside[0]);
        for (const DbPoint& p : inside)
            least = std::min(least, sq(p));
        const double band = least * (1 + 1e-9);
        std::size_t nearest = 0;
        double nearest_far = -1;
        for (std::size_t i = 0; i < inside.size(); ++i) {
            if (sq(inside[i]) > band)
                continue;
            const double far = std::hypot(double(inside[i].x) - centre.x, double(inside[i].y) - centre.y);
            if (nearest_far < 0 || far < nearest_far) {
                nearest = i;
                nearest_far = far;
            }
        }
        return inside[nearest];
    }
    // else the probes by how far they lie outside, the best first
    std::vector<std::pair<double, DbPoint>> ranked;
    ranked.reserve(probes.size());
    for (const DbPoint& p : probes)
        ranked.emplace_back(outside(p), p);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& l, const auto& r) { return l.first < r.first; });
    const std::int64_t span = std::max<std::int64_t>(std::int64_t(common.maxx) - common.minx,
                                                     std::int64_t(common.maxy) - common.miny);
    DbPoint best = pa;
    double best_out = 1e300;
    for (std::size_t start = 0; start < ranked.size() && start < kSdStarts; ++start) {
        const auto [o, p] = sd_pattern_search(app, a, b, ranked[start].second, ranked[start].first, span);
        if (o < best_out) {
            best = p;
            best_out = o;
        }
        if (best_out == 0)
            break;
    }
    return best;
}

// The same point with the grid taken column by column: what the centre
// needs, the number and sum of the probes inside both, comes from each
// column's stretches inside either shape, and the probes are gone through
// one by one only where the centre does not lie in both.
DbPoint sd_meeting_point(AppState* app, const ShapeRec& a, const ShapeRec& b, DbPoint pa, DbPoint pb)
{
    static_assert(kSdGrid + 1 <= 32, "a grid column is a 32-bit mask");
    const SdProbes probes = sd_probes(a, b, pa, pb);
    const SdInsideTest in_a(app, a), in_b(app, b);
    auto both = [](const SdInsideTest& t1, const SdInsideTest& t2, DbPoint p, int k1, int k2) {
        return (k1 == 2 ? t1.measured(p) : k1 == 1) && (k2 == 2 ? t2.measured(p) : k2 == 1);
    };
    // the shape taken at once first, the other asked only where it may hold the probe
    const bool swap = !in_a.by_columns() && in_b.by_columns();
    const SdInsideTest& t1 = swap ? in_b : in_a;
    const SdInsideTest& t2 = swap ? in_a : in_b;
    std::int64_t n = 0;
    double sx = 0, sy = 0;  // sums of whole numbers, exact in any order
    const std::size_t n_points = probes.points.n;
    std::uint8_t kinds_a[std::size(probes.points.at)], kinds_b[std::size(probes.points.at)];
    in_a.classify_all(probes.points.at, n_points, kinds_a);
    in_b.classify_all(probes.points.at, n_points, kinds_b);
    for (std::size_t k = 0; k < n_points; ++k) {
        const DbPoint p = probes.points.at[k];
        const int ka = kinds_a[k], kb = kinds_b[k];
        if (ka == 0 || kb == 0 || !both(in_a, in_b, p, ka, kb))
            continue;
        ++n;
        sx += p.x;
        sy += p.y;
    }
    if (probes.grid) {
        if (!SdInsideTest::grid_of_capsules(t1, t2, probes.gx, probes.rows, &n, &sx, &sy)) {
            const std::uint32_t all = std::uint32_t((std::uint64_t(1) << (kSdGrid + 1)) - 1);
            std::uint32_t wanted[kSdGrid + 1], in1[kSdGrid + 1], unsure1[kSdGrid + 1], in2[kSdGrid + 1],
                unsure2[kSdGrid + 1];
            std::fill(wanted, wanted + kSdGrid + 1, all);
            t1.grid(probes.gx, probes.rows, wanted, in1, unsure1);
            for (int i = 0; i <= kSdGrid; ++i)
                wanted[i] = in1[i] | unsure1[i];
            t2.grid(probes.gx, probes.rows, wanted, in2, unsure2);
            for (int i = 0; i <= kSdGrid; ++i) {
                const std::int32_t x = probes.gx[i];
                const std::uint32_t hit =
                    SdInsideTest::column_hits(t1, t2, x, probes.rows, in1[i], unsure1[i], in2[i], unsure2[i]);
                const int count = std::popcount(hit);
                n += count;
                sx += double(x) * count;
                sy += probes.rows.sum(hit);
            }
        }
    }
    if (n > 0) {
        const DbPoint centre{std::int32_t(std::lround(sx / double(n))),
                             std::int32_t(std::lround(sy / double(n)))};
        if (in_a.inside(centre) && in_b.inside(centre))
            return centre;
    }
    return sd_meeting_point_probed(app, a, b, pa, probes, in_a, in_b);
}

}  // namespace

std::int32_t chk_shape_distance(AppState* app, ShapeRec* a, ShapeRec* b, DbPoint* on_a, DbPoint* on_b)
{
    if (!a || !b)
        return 0;
    DbPoint pa{}, pb{};
    std::int32_t d;
    if (a->kind >= b->kind)
        d = chk_shape_pair(app, *a, *b, &pa, &pb);
    else
        d = chk_shape_pair(app, *b, *a, &pb, &pa);
    if (d == kChkNothing)
        return d;
    if (d > 0) {
        sd_put(on_a, pa);
        sd_put(on_b, pb);
        return d;
    }
    // overlapping or touching shapes have no closest points; both are given
    // one place where the shapes meet, so that reports point at it (a search,
    // made only for a caller that takes the points)
    if (!on_a && !on_b)
        return 0;
    const DbPoint at = sd_meeting_point(app, *a, *b, pa, pb);
    sd_put(on_a, at);
    sd_put(on_b, at);
    return 0;
}

std::int32_t chk_shape_flash_distance(AppState* app, ShapeRec* shape, std::int32_t x, std::int32_t y,
                                      Aperture* aperture, DbPoint* on_shape, DbPoint* on_flash)
{
    ShapeRec flash{};
    flash.kind = kShapeFlash;
    flash.point = DbPoint{x, y};
    flash.aperture = aperture;
    flash.size_x = flash.size_y = apt_size_x(aperture);
    geo_box_around_point(&flash.box, x, y, flash.size_x / 2);
    return chk_shape_distance(app, shape, &flash, on_shape, on_flash);
}

std::int32_t chk_shape_point_distance(AppState* app, ShapeRec* shape, std::int32_t x, std::int32_t y,
                                      DbPoint* on_shape)
{
    return chk_shape_flash_distance(app, shape, x, y, chk_temp_round(app, 10), on_shape, nullptr);
}
