// Teardrop stroke fans on round, square and annular pads: strokes of the
// trace width from a neck on the trace to the pad circle shrunk by half the
// trace width. Worked relative to the trace end at the pad centre (p0).
#include <cmath>
#include <cstdlib>

#include "pads/td_teardrop.h"
#include "model/angle_norm.h"

namespace {

struct TdRound {
    std::int32_t r;   // pad radius
    std::int32_t w;   // stroke width after the width limit
    double R;         // shrunk pad circle
    double L;         // neck distance from the centre
    double f;         // share of the chord the strokes span
    TdPoint D, C;     // far end, arc centre
};

// The width test (real or integer), then the width limit; false fails.
bool td_round_values(TeardropContext* td, bool integer_test, bool limit, TdRound* v)
{
    v->r = td->size / 2;
    std::int32_t w = td->width;
    if (integer_test ? !(w < (4 * v->r) / 3) : 4.0 / 3.0 * v->r <= w)
        return false;
    if (limit) {
        const std::int32_t max = (td->size - td->length) / 2;
        if (w > max)
            w = max;
    }
    td->width = v->w = w;
    v->R = v->r - w / 2;
    v->L = (1 + 0.015 * td->length_pct) * v->R;
    v->f = 0.01 * td->width_pct;
    if (v->f == 1.0)
        v->f = 0.999;
    v->D = TdPoint{td->p1.x - td->p0.x, td->p1.y - td->p0.y};
    v->C = TdPoint{td->centre.x - td->p0.x, td->centre.y - td->p0.y};
    return v->R > 0;
}

bool td_shift(TdPoint p, TdPoint by, TdPoint* out)
{
    return td_round(double(p.x) + by.x, &out->x) && td_round(double(p.y) + by.y, &out->y);
}

double td_norm(TdPoint p)
{
    return td_distance(kTdOrigin, p);
}

// where the tangents from n touch the circle of radius R about the origin
int td_tangent_points(TdPoint n, double R, TdPoint* t1, TdPoint* t2)
{
    const double n2 = td_square(n.x) + td_square(n.y);
    if (n2 < R * R)
        return -1;
    return td_circle_cross(kTdOrigin, n, R, std::sqrt(n2 - R * R), t1, t2);
}

// n strokes over the span; false when too many
bool td_stroke_targets(TeardropContext* td, TdPoint a, TdPoint b, double span, TdPoint* q, int* n)
{
    *n = td_stroke_count(span, td->width);
    if (*n > kTdMaxStrokes) {
        td->stroke_count = 0;
        return false;
    }
    td_targets(a, b, *n, q);
    return true;
}

// straight strokes from the neck to the shrunk pad circle, or tangent arcs
// leaving the neck along the trace (reference: the origin)
int td_fan_to_circle(TeardropContext* td, const TdRound& v, TdPoint neck, TdPoint a, TdPoint b, double span,
                     bool curved)
{
    TdPoint q[kTdMaxStrokes + 1];
    int n;
    if (!td_stroke_targets(td, a, b, span, q, &n))
        return -1;
    TdPoint start;
    if (!td_shift(neck, td->p0, &start))
        return -1;
    for (int i = 0; i < n; ++i) {
        TdPoint e, e2;
        if (td_segment_arc_cross(kTdOrigin, 0, kTdTwoPi, v.R, neck, q[i], &e, &e2) != 1)
            return -1;
        TdArc arc{};
        int code = 3;
        if (curved) {
            code = td_tangent_arc(kTdOrigin, neck, e, &arc);
            if (code < 0)
                return -1;
            if (code == 0 && !td_shift(arc.centre, td->p0, &arc.centre))
                return -1;
        }
        TdPoint end;
        if (!td_shift(e, td->p0, &end))
            return -1;
        td_stroke_from_arc(&td->strokes[i], start, end, &arc, code);
    }
    td->stroke_count = n;
    return 1;
}

// The straight-segment generators share everything but the width test, the
// exit test and the stroke kind.
int td_round_segment(TeardropContext* td, bool curved)
{
    TdRound v;
    if (!td_round_values(td, curved, td->shape == kTdAnnular, &v))
        return -1;
    TdPoint p, q;
    const int exits = td_segment_arc_cross(kTdOrigin, 0, kTdTwoPi, v.R, kTdOrigin, v.D, &p, &q);
    if (exits == -1 || (curved && exits != 1))
        return -1;
    TdPoint neck;
    const int at = td_segment_arc_cross(kTdOrigin, 0, kTdTwoPi, v.L, kTdOrigin, v.D, &p, &q);
    if (at == 1) {
        neck = p;
    } else if (at == 0) {
        return -1;
    } else {
        if (td_norm(v.D) <= v.R || !td->allow_short)
            return -1;
        neck = v.D;
    }
    TdPoint t1, t2;
    if (td_tangent_points(neck, v.R, &t1, &t2) != 0)
        return -1;
    const double span = td_distance(t1, t2) * v.f;
    TdPoint m, a, b;
    if (td_line_cross(neck, kTdOrigin, t1, t2, 0, &m) != 0)
        return -1;
    if (td_span_on_chord(t1, t2, m, m, span, &a, &b) != 0)
        return -1;
    return td_fan_to_circle(td, v, neck, a, b, span, curved);
}

// the arc trace's start brought into [0, 2pi)
double td_arc_start(const TeardropContext* td)
{
    double start = td->start;
    if (start < 0)
        start += kTdTwoPi;
    return start;
}

}  // namespace

// the second point of the trace's tangent at n (arc centre c): the
// tangent's crossing with the x axis, or a point of an axis-parallel tangent
bool td_axis_point(TdPoint n, TdPoint c, TdPoint* g)
{
    if (n.y == c.y) {
        *g = TdPoint{n.x, n.x};
        return true;
    }
    if (n.x == c.x) {
        *g = TdPoint{n.y, n.y};
        return true;
    }
    g->y = 0;
    return td_round(n.x + (double(n.y) - c.y) * n.y / (double(n.x) - c.x), &g->x);
}

int td_round_seg_line(TeardropContext* td)
{
    return td_round_segment(td, false);
}

int td_round_seg_curve(TeardropContext* td)
{
    return td_round_segment(td, true);
}

int td_round_arc_line(TeardropContext* td)
{
    TdRound v;
    if (!td_round_values(td, false, true, &v))
        return -1;
    const double start = td_arc_start(td), sweep = td->sweep;
    const double d = td_norm(v.D);
    if (v.L > d) {
        td->stroke_count = 0;
        if (!td->allow_short)
            return -1;
        v.L = d;
    }
    const double rho = td_distance(v.C, v.D);
    if (v.C.x == 0 && v.C.y == 0)
        return -1;
    TdPoint x1, x2;
    if (td_circle_cross(v.C, kTdOrigin, rho, v.R, &x1, &x2) != 0)
        return -1;
    if (td_on_arc(v.C, start, sweep, x1) != 0 && td_on_arc(v.C, start, sweep, x2) != 0)
        return -1;
    // a tight arc shortens the neck
    const double pv = (std::sqrt(2 * rho / v.R) - 1) * 2 / 3 * 100;
    if (!std::isfinite(pv) || pv < 1)
        return -1;
    const int p = static_cast<int>(pv);
    if (p < 1)
        return -1;
    if (p < td->length_pct)
        v.L = (1 + 0.015 * p) * v.R;
    if (td_circle_cross(v.C, kTdOrigin, rho, v.L, &x1, &x2) != 0)
        return -1;
    const bool on1 = td_on_arc(v.C, start, sweep, x1) == 0, on2 = td_on_arc(v.C, start, sweep, x2) == 0;
    if (on1 == on2)
        return -1;
    const TdPoint neck = on1 ? x1 : x2;
    TdPoint g;
    if (!td_axis_point(neck, v.C, &g))
        return -1;
    TdPoint p1, p2;
    if (td_line_circle(kTdOrigin, v.R, neck, g, &p1, &p2) == -1)
        return -1;
    TdPoint t1, t2;
    if (td_tangent_points(neck, v.R, &t1, &t2) != 0)
        return -1;
    const double span = td_distance(t1, t2) * v.f;
    TdPoint m, a, b;
    if (td_line_cross(neck, g, t1, t2, 0, &m) != 0 || td_on_segment(t1, m, t2) != 0)
        return -1;
    if (td_span_on_chord(t1, t2, m, m, span, &a, &b) != 0)
        return -1;
    return td_fan_to_circle(td, v, neck, a, b, span, false);
}

int td_round_arc_curve(TeardropContext* td)
{
    TdRound v;
    if (!td_round_values(td, false, true, &v))
        return -1;
    const double start = td_arc_start(td), sweep = td->sweep;
    const double rho = td_distance(v.D, v.C);
    // exit point: where the trace leaves the shrunk pad circle
    TdPoint x1, x2, exit;
    if (td_circle_cross(v.C, kTdOrigin, rho, v.R, &x1, &x2) != 0)
        return -1;
    if (td_on_arc(v.C, start, sweep, x1) == 0) {
        if (td_on_arc(v.C, start, sweep, x2) == 0)
            return -1;
        exit = x1;
    } else {
        if (td_on_arc(v.C, start, sweep, x2) != 0)
            return -1;
        exit = x2;
    }
    TdPoint neck;
    if (td_norm(v.D) <= v.L) {
        if (!td->allow_short)
            return -1;
        double a = sweep > 0 ? sweep - 0.05 : sweep + 0.05;
        if (std::fabs(sweep) > kTdPi)
            a = sweep > 0 ? 3.0915926535897933 : -3.0915926535897933;
        if (td_polar_point(v.C, rho, start, a, &neck) != 0 || !(td_norm(neck) > v.R))
            return -1;
    } else {
        if (td_circle_cross(v.C, kTdOrigin, rho, v.L, &x1, &x2) != 0)
            return -1;
        const double e = td_direction(double(exit.y) - v.C.y, double(exit.x) - v.C.x);
        double delta;
        if (sweep > 0) {
            delta = e - start;
            delta = angle_raise(delta, kTdTwoPi, 0);
        } else {
            delta = start - e;
            delta = angle_raise(delta, kTdTwoPi, 0);
            delta = -delta;
        }
        auto beyond_exit = [&](TdPoint x) {
            return td_on_arc(v.C, start, sweep, x) == 0 && td_on_arc(v.C, start, delta, x) != 0;
        };
        if (beyond_exit(x1))
            neck = x1;
        else if (beyond_exit(x2))
            neck = x2;
        else
            return -1;
    }
    TdPoint g;
    if (!td_axis_point(neck, v.C, &g))
        return -1;
    // flank ends: where circles touching the tangent at the neck touch the
    // shrunk pad circle
    TdPoint f1, f2;
    if (neck.y == v.C.y) {
        if (!td_round(-v.R, &f1.x) || !td_round(v.R, &f2.x))
            return -1;
        f1.y = f2.y = 0;
    } else if (neck.x == v.C.x) {
        if (!td_round(-v.R, &f1.y) || !td_round(v.R, &f2.y))
            return -1;
        f1.x = f2.x = 0;
    } else {
        TdPoint c1, c2;
        double r1, r2;
        if (td_tangent_circles(g, neck, kTdOrigin, v.R, &c1, &c2, &r1, &r2) != 0)
            return -1;
        if (td_homothety(kTdOrigin, v.R, c1, r1, &f1) != 0 || td_homothety(kTdOrigin, v.R, c2, r2, &f2) != 0)
            return -1;
    }
    const double span = td_distance(f1, f2) * v.f;
    TdPoint m, m2, a, b;
    if (td_segment_arc_cross(v.C, 0, kTdTwoPi, rho, f1, f2, &m, &m2) == -1)
        return -1;
    if (td_span_on_chord(f1, f2, m, m, span, &a, &b) != 0)
        return -1;
    TdPoint q[kTdMaxStrokes + 1];
    int n;
    if (!td_stroke_targets(td, a, b, span, q, &n))
        return -1;
    TdPoint start_point;
    if (!td_shift(neck, td->p0, &start_point))
        return -1;
    const bool cut = td->shape == kTdAnnular;
    for (int i = 0; i < n; ++i) {
        TdArc arc{};
        const int code = td_tangent_arc(g, neck, q[i], &arc);
        if (code < 0)
            return -1;
        TdPoint end = q[i];
        TeardropStroke* s = &td->strokes[i];
        td_stroke_from_arc(s, neck, end, &arc, code);
        if (cut && !(i < 2 && td->width_pct == 100)) {
            if (code == 0) {
                // the stroke ends where its circle meets the shrunk pad circle
                TdPoint y1, y2;
                if (td_circle_cross(arc.centre, kTdOrigin, s->radius, v.R, &y1, &y2) != 0)
                    return -1;
                if (td_on_arc(arc.centre, arc.start, arc.sweep, y1) == 0)
                    end = y1;
                else if (td_on_arc(arc.centre, arc.start, arc.sweep, y2) == 0)
                    end = y2;
                else
                    return -1;
                double sw = td_direction(double(end.y) - arc.centre.y, double(end.x) - arc.centre.x) - arc.start;
                if (sw > kTdPi)
                    sw -= kTdTwoPi;
                if (sw < -kTdPi)
                    sw += kTdTwoPi;
                s->sweep = sw;
                s->end = end;
                if (s->radius > kTdMaxArcRadius || std::fabs(sw) < kTdMinArcSweep)
                    s->is_arc = 0;
            } else {
                TdPoint y2;
                if (td_line_arc_cross(kTdOrigin, 0, kTdTwoPi, v.R, neck, q[i], 1, &end, &y2) != 1)
                    return -1;
                s->end = end;
            }
        }
        // back to board coordinates
        s->start = start_point;
        if (!td_shift(s->end, td->p0, &s->end))
            return -1;
        if (code == 0 && !td_shift(s->centre, td->p0, &s->centre))
            return -1;
    }
    td->stroke_count = n;
    return 1;
}
