// Teardrop stroke fans on finger pads: the oval finger (a stadium) and the
// rectangular finger, worked in the pad frame where the finger's length lies
// along x and the trace starts at the frame's origin; td_emit_finger takes
// the strokes back to board coordinates.
#include <cmath>
#include <initializer_list>
#include <cstdlib>

#include "pads/td_teardrop.h"
#include "model/angle_norm.h"

namespace {

// chord ends this close (each coordinate) to a flank crossing are that crossing
constexpr std::int32_t kTdNearEnd = 100;
// the short-trace neck stops this far (radians) before the arc's far end
constexpr double kTdNeckBack = 0.05;
// Pi less 0.05 rad. It replaces the sweep-based angle once an arc turns more than half way round,
// so the short-trace neck never sits more than half a turn from the arc's start.
constexpr double kTdNeckBackHalfTurn = 3.0915926535897933;

// Rectangle edges in the order the exit point is searched.
enum TdEdge { kTdBottom, kTdRight, kTdTop, kTdLeft, kTdNoEdge };

// Working set of one teardrop, in pad-frame units. td_finger_values fills it and can return false
// with the later fields still unset, so nothing here may be read after a refusal.
struct TdFinger {
    std::int32_t w;
    std::int32_t hl, hs;        // half length and half width, shrunk by half the trace width
    std::int32_t xl, xr, yb, yt;  // shrunk rectangle
    std::int32_t cl, cr;        // cap centres of the stadium
    double lt;                  // neck distance from the exit point
    double f;
    TdFrameTrace t;             // the trace in the pad frame
    double rho;                 // arc trace radius: |centre|
};

// The common values and checks; integer_width selects the integer width test.
bool td_finger_values(TeardropContext* td, bool oval, bool integer_width, TdFinger* v)
{
    const std::int32_t w = td->trace_width;
    const std::int32_t lw = td->length - w, sw = td->size - w;
    v->w = w;
    // Integer halves truncate: a length of 1001 with a trace of 100 leaves lw = 901 and hl = 450.
    v->hl = lw / 2;
    v->hs = sw / 2;
    if (sw < 1 || lw < 1)
        return false;
    // hl - offset equals -xl, so this places the pad origin against the left end: the oval needs
    // xl <= -1, while the rectangle also accepts xl = 0, an end edge running through the origin.
    // td_rect_chord has a case for that edge.
    if (oval ? v->hl - td->offset < 1 : v->hl - td->offset < 0)
        return false;
    const std::int32_t half = td->size / 2;
    // The two tests differ only by the fraction. With size 101, half is 50: the integer limit is
    // 200 / 3 = 66 and refuses w = 66, while the floating limit 66.67 accepts it.
    if (integer_width ? !(w < (4 * half) / 3) : !(w < 4.0 / 3.0 * half))
        return false;
    v->xl = td->offset - v->hl;
    v->xr = td->offset + v->hl;
    v->yb = -v->hs;
    v->yt = v->hs;
    // The cap centres sit one cap radius inside the ends. Offset 0, hl 500 and hs 200 give centres
    // at -300 and 300, with the caps reaching -500 and 500.
    v->cl = td->offset - v->hl + v->hs;
    v->cr = td->offset + v->hl - v->hs;
    // Half of the chosen percentage of the shrunk length: lw = 1000 at 50 percent gives a neck
    // distance of 250.
    v->lt = lw * td->length_pct * 0.01 * 0.5;
    v->f = td->width_pct * 0.01;
    td_to_pad_frame(td, &v->t);
    // The trace starts at the origin, so the distance from there to the arc's centre is the
    // radius. The arc methods use it for every circle of the trace.
    v->rho = td_distance(kTdOrigin, v->t.centre);
    // The context is given its width only here, after the checks, so a refused pad keeps the old
    // value.
    td->width = w;
    return true;
}

// The neck on the straight trace Lt from the exit point; -1 when it fails.
int td_segment_neck(const TeardropContext* td, const TdFinger& v, TdPoint exit, double lt, bool rect, TdPoint* neck)
{
    // Intersects a full circle of radius lt about the exit with the piece of trace from the exit
    // to p1. The result code is 1 for a single crossing, 0 for two and -1 for none; none means the
    // trace ends before the circle, and then p1 itself may serve as the neck if short traces are
    // allowed.
    TdPoint p, q;
    const TdPoint p1 = v.t.p1;
    const int found = td_segment_arc_cross(exit, 0, kTdTwoPi, lt, exit, p1, &p, &q);
    if (found == 1) {
        *neck = p;
        return 0;
    }
    if (found == 0 || !td->allow_short)
        return -1;
    // For a rectangle the fallback also needs the trace end to lie more than half the pad's width
    // from the origin.
    if (rect && td_distance(kTdOrigin, p1) <= td->size / 2)
        return -1;
    *neck = p1;
    return 0;
}

// The oval finger's exit point on a straight trace from the origin to p1.
int td_oval_segment_exit(const TdFinger& v, TdPoint p1, TdPoint* exit)
{
    // The straight flanks run between the cap centres, not the full length, because the caps take
    // over from there. The crossing test is bounded on both sides, so a trace leaving through a
    // cap misses both flanks and falls through to the arcs.
    const TdPoint edges[2][2] = {{{v.cl, -v.hs}, {v.cr, -v.hs}}, {{v.cr, v.hs}, {v.cl, v.hs}}};
    for (const auto& edge : edges)
        if (td_line_cross(kTdOrigin, p1, edge[0], edge[1], 1, exit) == 0)
            return 0;
    // right cap, then left cap
    const struct {
        std::int32_t cx;
        double sweep;
    } caps[2] = {{v.cr, -kTdPi}, {v.cl, kTdPi}};
    for (const auto& cap : caps) {
        TdPoint q;
        if (td_segment_arc_cross(TdPoint{cap.cx, 0}, kTdPi / 2, cap.sweep, v.hs, kTdOrigin, p1, exit, &q) != -1)
            return 0;
    }
    return -1;
}

// The flank chord of an oval finger seen from the neck: the first pair of
// tangent points that both lie on their caps' outer halves.
int td_oval_flank_chord(const TdFinger& v, TdPoint neck, TdPoint* f1, TdPoint* f2)
{
    // t[0] and t[1] belong to the right cap, t[2] and t[3] to the left. Both caps must yield
    // tangent points, even if the chord then uses just one of them.
    TdPoint t[4];
    bool outer[4];
    const struct {
        std::int32_t cx;
        double sweep;
    } caps[2] = {{v.cr, -kTdPi}, {v.cl, kTdPi}};
    for (int c = 0; c < 2; ++c) {
        const TdPoint centre{caps[c].cx, 0};
        const double d2 = td_square(double(neck.x) - centre.x) + td_square(neck.y);
        // Tangent length by Pythagoras: a neck 500 from the centre of a cap of radius 300 gives
        // 400, and the circle of that radius about the neck cuts the cap at the tangent points. A
        // neck inside the cap circle makes the root NaN, which the finite test refuses.
        const double tangent = std::sqrt(d2 - td_square(v.hs));
        if (!std::isfinite(tangent) || td_circle_cross(centre, neck, v.hs, tangent, &t[2 * c], &t[2 * c + 1]) != 0)
            return -1;
        // A tangent point on a cap's inner half lies within the stadium and not on its outline, so
        // it cannot end the chord.
        for (int k = 0; k < 2; ++k)
            outer[2 * c + k] = td_on_arc(centre, kTdPi / 2, caps[c].sweep, t[2 * c + k]) == 0;
    }
    // The order decides which pair wins: both points on the right cap first, then one on each cap,
    // then both on the left. Changing it can change the chord when more than two points qualify.
    static const int pairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    for (const auto& pair : pairs)
        if (outer[pair[0]] && outer[pair[1]]) {
            *f1 = t[pair[0]];
            *f2 = t[pair[1]];
            return 0;
        }
    return -1;
}

// Each chord end pulled in along the curved flank that leaves the neck
// along the line from the reference point.
int td_pull_in(TdPoint reference, TdPoint neck, TdPoint* f1, TdPoint* f2)
{
    // The second pass works with the end the first pass has already moved, so f2 is cut against
    // the shortened chord. The order of the two ends therefore matters.
    for (TdPoint* f : {f1, f2}) {
        TdArc arc;
        const int code = td_tangent_arc(reference, neck, *f, &arc);
        if (code < 0)
            return -1;
        if (code == 3)
            continue;  // a straight flank keeps its chord end
        TdPoint p, q;
        // The flank's circle passes through the chord end, so two crossings are that end and a
        // second point further along the chord. A single crossing means there is no second point
        // within the chord, and the end stays where it is.
        const int found = td_segment_arc_cross(arc.centre, 0, kTdTwoPi, arc.radius, *f1, *f2, &p, &q);
        if (found == -1)
            return -1;
        // Picks the crossing that is not the end itself: if p is within 100 units of f in x and in
        // y, p is f and q is the new end.
        if (found == 0)
            *f = std::abs(p.x - f->x) < kTdNearEnd && std::abs(p.y - f->y) < kTdNearEnd ? q : p;
    }
    return 0;
}

// The edge of the shrunk rectangle a point lies on, in search order.
TdEdge td_rect_edge(const TdFinger& v, TdPoint e)
{
    // Exact comparison works because td_rect_arc_exit copies the edge's own coordinate into the
    // point. At a corner the first match wins, so (xr, yb) counts as the bottom edge.
    if (e.y == v.yb)
        return kTdBottom;
    if (e.x == v.xr)
        return kTdRight;
    if (e.y == v.yt)
        return kTdTop;
    if (e.x == v.xl)
        return kTdLeft;
    return kTdNoEdge;
}

// The rectangle's flank chord as seen from the neck: the edge through the
// exit point (diagonal false, M is the exit point) or a diagonal.
int td_rect_chord(const TdFinger& v, TdEdge edge, TdPoint e, TdPoint neck, TdPoint* c1, TdPoint* c2, bool* diagonal)
{
    *diagonal = false;
    // With the neck above or below the rectangle, the chord spans the full length at the exit's
    // height.
    if (neck.x >= v.xl && neck.x <= v.xr) {
        *c1 = TdPoint{v.xl, e.y};
        *c2 = TdPoint{v.xr, e.y};
        return 0;
    }
    const bool left = neck.x < v.xl;
    const TdEdge end_edge = left ? kTdLeft : kTdRight;
    const std::int32_t near_x = left ? v.xl : v.xr, far_x = left ? v.xr : v.xl;
    // From here on the neck lies beyond one end. If the exit is on that same end, the end edge can
    // serve as the chord, provided the neck is level with it.
    if (edge == end_edge) {
        // an end edge through the pad origin bounds the chord itself
        if ((v.yb <= neck.y && neck.y <= v.yt) || near_x == 0) {
            *c1 = TdPoint{near_x, v.yb};
            *c2 = TdPoint{near_x, v.yt};
            return 0;
        }
        *diagonal = true;
        // The diagonal turns its face to the neck. With the rectangle from (-500, -200) to (500,
        // 200) and the neck at (-700, 300), the chord runs from (-500, -200) to (500, 200).
        if (neck.y > v.yt) {
            *c1 = TdPoint{near_x, v.yb};
            *c2 = TdPoint{far_x, v.yt};
        } else {
            *c1 = TdPoint{near_x, v.yt};
            *c2 = TdPoint{far_x, v.yb};
        }
        return 0;
    }
    *diagonal = true;
    // The exit is on a long side but the neck is past an end: again the diagonal facing the neck
    // is used, so a neck to the lower left gets the one from upper left to lower right.
    if (edge == kTdBottom) {
        *c1 = left ? TdPoint{v.xl, v.yt} : TdPoint{v.xl, v.yb};
        *c2 = left ? TdPoint{v.xr, v.yb} : TdPoint{v.xr, v.yt};
        return 0;
    }
    if (edge == kTdTop) {
        *c1 = left ? TdPoint{v.xl, v.yb} : TdPoint{v.xl, v.yt};
        *c2 = left ? TdPoint{v.xr, v.yt} : TdPoint{v.xr, v.yb};
        return 0;
    }
    // An exit on the end away from the neck, or on no edge, has no usable chord.
    return -1;
}

// The signed travel from the arc's start to p about the centre.
double td_travel(TdPoint centre, double start, double sweep, TdPoint p)
{
    const double e = td_direction(double(p.y) - centre.y, double(p.x) - centre.x);
    // Measured the way the arc turns: with start 1.0, a point in direction 2.5 is 1.5 along a
    // positive sweep, and one in direction 0.5 is 0.5 along a negative sweep and comes back as
    // -0.5. td_arc_neck uses the result as the sweep of the stretch from start to exit.
    double d = sweep > 0 ? e - start : start - e;
    d = angle_raise(d, kTdTwoPi, 0);
    d = angle_lower(d, kTdTwoPi, kTdTwoPi);
    return sweep > 0 ? d : -d;
}

// The neck 0.05 rad short of the arc's far end.
int td_short_arc_neck(const TdFinger& v, TdPoint* neck)
{
    const double sweep = v.t.sweep;
    double a = sweep > 0 ? sweep - kTdNeckBack : sweep + kTdNeckBack;
    // A sweep of 1.2 puts the neck 1.15 from the start; a sweep of -4 is cut to -3.0916 instead of
    // -3.95.
    if (std::fabs(sweep) > kTdPi)
        a = sweep > 0 ? kTdNeckBackHalfTurn : -kTdNeckBackHalfTurn;
    return td_polar_point(v.t.centre, v.rho, v.t.start, a, neck);
}

// The rectangular finger's tangent point: on the long side's level or the
// end edge's x; false when the tangent cannot reach it.
bool td_rect_tangent_point(const TdFinger& v, TdPoint e, TdPoint n, TdPoint c, TdPoint* g)
{
    // The radius (x, y) turned by a quarter is (-y, x). Only the ratio of the two parts is used,
    // so the vector needs no scaling, but zero parts must be handled before the divisions.
    const double tx = -(double(n.y) - c.y), ty = double(n.x) - c.x;  // tangent direction
    // An exit strictly between the ends lies on a long side. The x found there is not limited to
    // the side's length; td_rect_arc_line tests the resulting chord point itself.
    if (v.xl < e.x && e.x < v.xr) {
        const double level = e.y < 0 ? -v.yt : v.yt;
        if (tx == 0) {
            *g = TdPoint{n.x, n.y < 0 ? -v.yt : v.yt};
            return true;
        }
        if (ty == 0)
            return false;
        g->y = static_cast<std::int32_t>(level);
        return td_round(n.x + (level - n.y) * tx / ty, &g->x);
    }
    if (ty == 0) {
        *g = TdPoint{e.x, n.y};
        return true;
    }
    if (tx == 0)
        return false;
    // Follows the tangent to the end edge: from n = (700, 100) along (2, 1) to x = 500, y is 100 -
    // 200 * 1 / 2 = 0. A result above or below the edge means the tangent misses it.
    double y = n.y + (double(e.x) - n.x) * ty / tx;
    if (y < v.yb || y > v.yt)
        return false;
    g->x = e.x;
    return td_round(y, &g->y);
}

// Where the oval finger's trace arc leaves the stadium.
int td_oval_arc_exit(const TdFinger& v, TdPoint* exit)
{
    const TdPoint c = v.t.centre;
    const TdPoint edges[2][2] = {{{v.cl, -v.hs}, {v.cr, -v.hs}}, {{v.cr, v.hs}, {v.cl, v.hs}}};
    for (const auto& edge : edges) {
        TdPoint q;
        // The crossing must lie on the flank and within the trace's sweep. If there are two, the
        // first is the exit.
        if (td_segment_arc_cross(c, v.t.start, v.t.sweep, v.rho, edge[0], edge[1], exit, &q) != -1)
            return 0;
    }
    // left cap, then right cap
    const struct {
        std::int32_t cx;
        double sweep;
    } caps[2] = {{v.cl, kTdPi}, {v.cr, -kTdPi}};
    for (int k = 0; k < 2; ++k) {
        const TdPoint centre{caps[k].cx, 0};
        TdPoint x[2];
        // No contact with the left cap moves on to the right one; no contact with the right cap
        // ends the search.
        if (td_circle_cross(c, centre, v.rho, v.hs, &x[0], &x[1]) != 0) {
            if (k == 0)
                continue;
            return -1;
        }
        int counted = 0;
        for (const TdPoint& p : x)
            if (td_on_arc(centre, kTdPi / 2, caps[k].sweep, p) == 0 && td_on_arc(c, v.t.start, v.t.sweep, p) == 0) {
                *exit = p;
                ++counted;
            }
        // A trace that meets the same cap twice has no single exit, so it is refused rather than
        // guessed.
        if (counted == 2)
            return -1;
        if (counted == 1)
            return 0;
    }
    return -1;
}

// The crossing of the chord f1-f2 with the trace's tangent at n, in slope form.
int td_chord_tangent_cross(TdPoint f1, TdPoint f2, TdPoint n, TdPoint c, TdPoint* m)
{
    // The tangent is square to the radius, so it is vertical when n is level with the centre.
    // Vertical lines have no slope and take their own branches; otherwise a radius of (3, 4) gives
    // slope -3/4.
    const bool chord_vertical = f1.x == f2.x, tangent_vertical = n.y == c.y;
    double x, y;
    if (chord_vertical && tangent_vertical)
        return -1;
    if (tangent_vertical) {
        x = n.x;
        y = f1.y + (x - f1.x) * (double(f2.y) - f1.y) / (double(f2.x) - f1.x);
    } else {
        const double st = -(double(n.x) - c.x) / (double(n.y) - c.y);
        const double kt = n.y - st * n.x;
        if (chord_vertical) {
            x = f1.x;
            y = st * x + kt;
        } else {
            const double sc = (double(f2.y) - f1.y) / (double(f2.x) - f1.x);
            const double kc = f1.y - sc * f1.x;
            if (td_slope_cross(sc, st, kc, kt, &x, &y) != 0)
                return -1;
        }
    }
    if (!td_round(x, &m->x) || !td_round(y, &m->y))
        return -1;
    return td_on_segment(f1, *m, f2) == 0 ? 0 : -1;
}

// The neck on an arc trace Lt from the exit point, for the oval (choose by
// direction) or the rectangle (the one outside the shrunk rectangle).
int td_arc_neck(const TdFinger& v, TdPoint exit, double lt, bool rect, TdPoint* neck)
{
    const TdPoint c = v.t.centre;
    const double start = v.t.start, sweep = v.t.sweep;
    TdPoint x[2];
    // The circle of radius lt about the exit cuts the trace circle at one point on either side of
    // the exit; the rest of the method chooses the one away from the pad.
    if (td_circle_cross(c, exit, v.rho, lt, &x[0], &x[1]) != 0)
        return -1;
    bool ok[2];
    // For the oval, points on the stretch from start to exit are behind the exit and drop out.
    // With start 0, sweep 2 and the exit at 1.0, a candidate at 0.8 is dropped and one at 1.2
    // kept.
    const double delta = td_travel(c, start, sweep, exit);
    for (int k = 0; k < 2; ++k) {
        const bool on = td_on_arc(c, start, sweep, x[k]) == 0;
        ok[k] = rect ? on && td_in_box(v.xl, v.yb, v.xr, v.yt, x[k].x, x[k].y) == -1
                     : on && td_on_arc(c, start, delta, x[k]) != 0;
    }
    if (!ok[0] && !ok[1])
        return -1;
    if (ok[0] != ok[1]) {
        *neck = ok[0] ? x[0] : x[1];
        return 0;
    }
    // Two candidates outside the rectangle leave nothing to choose by, so the rectangle gives up
    // where the oval goes on to compare directions.
    if (rect)
        return -1;
    // Takes the smaller direction angle for a positive sweep and the larger one for a negative
    // sweep.
    const double d0 = td_direction(double(x[0].y) - c.y, double(x[0].x) - c.x);
    const double d1 = td_direction(double(x[1].y) - c.y, double(x[1].x) - c.x);
    *neck = (sweep > 0) == (d0 < d1) ? x[0] : x[1];
    return 0;
}

// Common last step: scales the chord to the wanted span, places it around m1 and m2, and emits the
// fan. A chord of 1000 at 80 percent gives a span of 800. It fails if m1 and m2 are further apart
// than the span, and returns 1 on success as td_emit_finger does.
int td_span_emit(TeardropContext* td, const TdFinger& v, TdPoint neck, TdPoint c1, TdPoint c2, TdPoint m1, TdPoint m2,
                 TdPoint reference)
{
    const double span = td_distance(c1, c2) * v.f;
    TdPoint a, b;
    if (td_span_on_chord(c1, c2, m1, m2, span, &a, &b) != 0)
        return -1;
    return td_emit_finger(td, neck, a, b, span, v.w, &reference);
}

// Straight rectangular traces: exit point, its edge and the neck.
int td_rect_segment_neck(TeardropContext* td, const TdFinger& v, TdPoint* exit, TdEdge* edge, TdPoint* neck)
{
    const TdPoint p1 = v.t.p1;
    // The corner pairs follow the order of TdEdge, which lets the loop index be cast to the edge.
    // Reordering one without the other would mislabel the exit.
    const TdPoint corners[4][2] = {{{v.xl, v.yb}, {v.xr, v.yb}},
                                   {{v.xr, v.yb}, {v.xr, v.yt}},
                                   {{v.xr, v.yt}, {v.xl, v.yt}},
                                   {{v.xl, v.yt}, {v.xl, v.yb}}};
    *edge = kTdNoEdge;
    for (int k = 0; k < 4; ++k)
        if (td_line_cross(kTdOrigin, p1, corners[k][0], corners[k][1], 1, exit) == 0) {
            *edge = static_cast<TdEdge>(k);
            break;
        }
    if (*edge == kTdNoEdge)
        return -1;
    double lt = v.lt;
    const double rest = td_distance(p1, *exit);
    // A trace that ends within the neck distance either fails or has the distance cut to what is
    // left, which puts the neck at the trace's end.
    if (rest <= lt) {
        if (!td->allow_short)
            return -1;
        lt = rest;
    }
    return td_segment_neck(td, v, *exit, lt, true, neck);
}

}  // namespace

// Fans strokes from the neck n to targets between a and b. With a reference point, each stroke
// leaves n along the line from it; with null all are straight. Returns 1 on success, and on
// failure -1 with stroke_count at 0, so half-written strokes are not counted.
int td_emit_finger(TeardropContext* td, TdPoint n, TdPoint a, TdPoint b, double w_span, std::int32_t w,
                   const TdPoint* reference)
{
    const int count = td_stroke_count(w_span, w);
    if (count > kTdMaxStrokes) {
        td->stroke_count = 0;
        return -1;
    }
    TdPoint q[kTdMaxStrokes + 1];
    td_targets(a, b, count, q);
    const TdPoint start = td_frame_out(td, n);
    for (int i = 0; i < count; ++i) {
        TdArc arc{};
        // Code 3 marks a straight stroke, as td_tangent_arc reports it, and stays in force without
        // a reference.
        int code = 3;
        if (reference) {
            code = td_tangent_arc(*reference, n, q[i], &arc);
            if (code < 0) {
                td->stroke_count = 0;
                return -1;
            }
        }
        TeardropStroke* s = &td->strokes[i];
        td_stroke_from_arc(s, start, td_frame_out(td, q[i]), &arc, code);
        // The arc was solved in the pad frame, while the stroke's ends are already on the board.
        // Its centre is taken across and the start angle measured again from board points; a
        // mirrored frame also reverses the turning sense, hence the flipped sweep.
        if (code == 0) {
            s->centre = td_frame_out(td, arc.centre);
            s->start_angle = td_direction(double(s->start.y) - s->centre.y, double(s->start.x) - s->centre.x);
            if (td->mirrored)
                s->sweep = -s->sweep;
        }
    }
    td->stroke_count = count;
    return 1;
}

int td_oval_seg_line(TeardropContext* td)
{
    TdFinger v;
    if (!td_finger_values(td, true, true, &v))
        return -1;
    TdPoint exit, neck, f1, f2, m;
    if (td_oval_segment_exit(v, v.t.p1, &exit) != 0)
        return -1;
    double lt = v.lt;
    const double rest = td_distance(v.t.p1, exit);
    if (rest < lt) {
        if (!td->allow_short)
            return -1;
        lt = rest;
    }
    if (td_segment_neck(td, v, exit, lt, false, &neck) != 0 || td_oval_flank_chord(v, neck, &f1, &f2) != 0)
        return -1;
    // Lines are crossed without bounds here, so m may fall beyond the chord; td_span_on_chord then
    // uses the chord's midpoint.
    if (td_line_cross(f1, f2, neck, exit, 0, &m) != 0)
        return -1;
    return td_span_emit(td, v, neck, f1, f2, m, m, kTdOrigin);
}

int td_oval_seg_curve(TeardropContext* td)
{
    TdFinger v;
    if (!td_finger_values(td, true, true, &v))
        return -1;
    TdPoint exit, neck, f1, f2, m;
    if (td_oval_segment_exit(v, v.t.p1, &exit) != 0)
        return -1;
    // The full neck distance goes in uncut: on a short trace td_segment_neck finds no crossing and
    // falls back to the trace's end.
    if (td_segment_neck(td, v, exit, v.lt, false, &neck) != 0 || td_oval_flank_chord(v, neck, &f1, &f2) != 0)
        return -1;
    // The ends are pulled in before the crossing is sought, so the span and its centre come from
    // the shortened chord.
    if (td_pull_in(kTdOrigin, neck, &f1, &f2) != 0 || td_line_cross(f1, f2, neck, exit, 0, &m) != 0)
        return -1;
    return td_span_emit(td, v, neck, f1, f2, m, m, kTdOrigin);
}

int td_rect_seg_line(TeardropContext* td)
{
    TdFinger v;
    if (!td_finger_values(td, false, true, &v))
        return -1;
    TdPoint exit, neck, c1, c2, m;
    TdEdge edge;
    if (td_rect_segment_neck(td, v, &exit, &edge, &neck) != 0)
        return -1;
    bool diagonal;
    if (td_rect_chord(v, edge, exit, neck, &c1, &c2, &diagonal) != 0)
        return -1;
    // A chord along an edge already contains the exit. A diagonal does not in general, so there
    // the trace's own line is crossed with it.
    m = exit;
    if (diagonal && td_line_cross(kTdOrigin, v.t.p1, c1, c2, 0, &m) != 0)
        return -1;
    return td_span_emit(td, v, neck, c1, c2, m, m, kTdOrigin);
}

int td_rect_seg_curve(TeardropContext* td)
{
    TdFinger v;
    if (!td_finger_values(td, false, false, &v))
        return -1;
    TdPoint exit, neck, c1, c2;
    TdEdge edge;
    if (td_rect_segment_neck(td, v, &exit, &edge, &neck) != 0)
        return -1;
    // No diagonals in this variant: the chord is the level line through the exit, or the end edge
    // when the exit is at xl or xr, corners included.
    if (v.xl < exit.x && exit.x < v.xr) {
        c1 = TdPoint{v.xl, exit.y};
        c2 = TdPoint{v.xr, exit.y};
    } else {
        c1 = TdPoint{exit.x, v.yt};
        c2 = TdPoint{exit.x, v.yb};
    }
    if (td_pull_in(kTdOrigin, neck, &c1, &c2) != 0)
        return -1;
    return td_span_emit(td, v, neck, c1, c2, exit, exit, kTdOrigin);
}

int td_oval_arc_line(TeardropContext* td)
{
    TdFinger v;
    if (!td_finger_values(td, true, true, &v))
        return -1;
    TdPoint exit, neck, f1, f2, m1, m2;
    if (td_oval_arc_exit(v, &exit) != 0)
        return -1;
    double lt = v.lt;
    // Straight distance, not length along the arc, to match the circle td_arc_neck draws about the
    // exit.
    const double rest = td_distance(v.t.p1, exit);
    if (rest < lt) {
        if (!td->allow_short)
            return -1;
        lt = rest;
    }
    if (td_arc_neck(v, exit, lt, false, &neck) != 0 || td_oval_flank_chord(v, neck, &f1, &f2) != 0)
        return -1;
    // The span has to cover two points: where the trace's tangent at the neck meets the chord, and
    // where the straight line from exit to neck does. Both must lie on the chord.
    if (td_chord_tangent_cross(f1, f2, neck, v.t.centre, &m1) != 0)
        return -1;
    if (td_line_cross(f1, f2, exit, neck, 0, &m2) != 0 || td_on_segment(f1, m2, f2) != 0)
        return -1;
    return td_span_emit(td, v, neck, f1, f2, m1, m2, kTdOrigin);
}

int td_oval_arc_curve(TeardropContext* td)
{
    TdFinger v;
    if (!td_finger_values(td, true, true, &v))
        return -1;
    TdPoint exit, neck, g, c1, c2, m;
    if (td_oval_arc_exit(v, &exit) != 0)
        return -1;
    if (td_distance(v.t.p1, exit) < v.lt) {
        if (!td->allow_short || td_short_arc_neck(v, &neck) != 0)
            return -1;
    } else if (td_arc_neck(v, exit, v.lt, false, &neck) != 0) {
        return -1;
    }
    // On a curved trace g replaces the origin as reference, both for pulling in the chord and for
    // the strokes, so the two agree on the direction at the neck.
    if (!td_axis_point(neck, v.t.centre, &g))
        return -1;
    // An exit on a straight flank has exactly the height hs or -hs, and the whole flank becomes
    // the chord. Otherwise the exit is on a cap.
    if (exit.y == v.hs || exit.y == -v.hs) {
        c1 = TdPoint{v.cl, exit.y};
        c2 = TdPoint{v.cr, exit.y};
    } else {
        const TdPoint cap{exit.x < v.cl ? v.cl : v.cr, 0};
        TdPoint k1, k2;
        double r1, r2;
        // Finds the two circles that touch line g-neck at the neck and also touch the cap;
        // td_homothety then gives each contact point on the cap, and these become the chord ends.
        if (td_tangent_circles(g, neck, cap, v.hs, &k1, &k2, &r1, &r2) != 0)
            return -1;
        if (td_homothety(cap, v.hs, k1, r1, &c1) != 0 || td_homothety(cap, v.hs, k2, r2, &c2) != 0)
            return -1;
    }
    if (td_pull_in(g, neck, &c1, &c2) != 0 || td_line_cross(c1, c2, neck, exit, 0, &m) != 0)
        return -1;
    return td_span_emit(td, v, neck, c1, c2, m, m, g);
}

int td_rect_arc_line(TeardropContext* td)
{
    TdFinger v;
    if (!td_finger_values(td, false, false, &v))
        return -1;
    TdPoint exit, neck, g, c1, c2, m1, m2;
    if (td_rect_arc_exit(v.t.p1, v.t.centre, v.t.start, v.t.sweep, v.xl, v.yb, v.xr, v.yt, &exit) != 0)
        return -1;
    double lt = v.lt;
    const double rest = td_distance(v.t.p1, exit);
    if (rest <= lt) {
        if (!td->allow_short)
            return -1;
        lt = rest;
    }
    if (td_arc_neck(v, exit, lt, true, &neck) != 0 || !td_rect_tangent_point(v, exit, neck, v.t.centre, &g))
        return -1;
    bool diagonal;
    if (td_rect_chord(v, td_rect_edge(v, exit), exit, neck, &c1, &c2, &diagonal) != 0)
        return -1;
    if (td_line_cross(neck, g, c1, c2, 0, &m1) != 0 || td_on_segment(c1, m1, c2) != 0)
        return -1;
    if (td_line_cross(neck, exit, c1, c2, 0, &m2) != 0 || td_on_segment(c1, m2, c2) != 0)
        return -1;
    // The span must hold both points: m2 from the exit line and m1 from the tangent at the neck.
    return td_span_emit(td, v, neck, c1, c2, m2, m1, kTdOrigin);
}

int td_rect_arc_curve(TeardropContext* td)
{
    TdFinger v;
    if (!td_finger_values(td, false, false, &v))
        return -1;
    // A trace ending inside or on the shrunk rectangle is refused before any exit is sought.
    if (td_in_box(v.xl, v.yb, v.xr, v.yt, v.t.p1.x, v.t.p1.y) == 0)
        return -1;
    TdPoint exit, neck, g, c1, c2;
    if (td_rect_arc_exit(v.t.p1, v.t.centre, v.t.start, v.t.sweep, v.xl, v.yb, v.xr, v.yt, &exit) != 0)
        return -1;
    if (td_distance(v.t.p1, exit) <= v.lt) {
        if (!td->allow_short || td_short_arc_neck(v, &neck) != 0)
            return -1;
    } else {
        // Here the tangent point serves as a test: the tangent at the neck must reach the exit's
        // edge, but the chord does not use where.
        TdPoint unused;
        if (td_arc_neck(v, exit, v.lt, true, &neck) != 0 || !td_rect_tangent_point(v, exit, neck, v.t.centre, &unused))
            return -1;
    }
    if (!td_axis_point(neck, v.t.centre, &g))
        return -1;
    bool diagonal;
    if (td_rect_chord(v, td_rect_edge(v, exit), exit, neck, &c1, &c2, &diagonal) != 0)
        return -1;
    if (td_pull_in(g, neck, &c1, &c2) != 0)
        return -1;
    TdPoint x1, x2;
    const int found = td_line_circle(v.t.centre, v.rho, c1, c2, &x1, &x2);
    if (found == -1)
        return -1;
    // The chord's line can meet the full trace circle twice; the crossing nearer the pad origin
    // centres the span. When it just touches, both points are the same.
    const TdPoint m = found == 1 || td_distance(kTdOrigin, x1) <= td_distance(kTdOrigin, x2) ? x1 : x2;
    return td_span_emit(td, v, neck, c1, c2, m, m, g);
}
