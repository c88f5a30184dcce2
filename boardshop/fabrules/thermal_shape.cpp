// Reading a drawn thermal relief off an aperture's outline: on a negative
// plane the relief is drawn as its clearance, a ring around the centre cut
// by the ties, so two to four ring pieces arranged symmetrically about the
// centre make a thermal; the gaps between them are the ties.
#include "fabrules/fabrules.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "aperture/aperture.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

constexpr double kTsPi = 3.14159265358979323846;
constexpr int kTsDonut = 7;  // the Donut aperture shape

// Every polygon-engine object made during one analysis, deleted at its end.
struct TsOwned {
    std::vector<PEGeom*> geoms;
    ~TsOwned()
    {
        for (PEGeom* g : geoms)
            pe_delete_geom(g);
    }
    PEGeom* keep(PEGeom* g)
    {
        if (g)
            geoms.push_back(g);
        return g;
    }
};

struct TsGap {
    std::int32_t width;
    DbPoint mid;
};

double ts_len(double x, double y) { return std::sqrt(x * x + y * y); }

double ts_dist(DbPoint a, DbPoint b) { return ts_len(double(a.x) - b.x, double(a.y) - b.y); }

DbPoint ts_mid(DbPoint a, DbPoint b)
{
    return DbPoint{std::int32_t((std::int64_t(a.x) + b.x) / 2), std::int32_t((std::int64_t(a.y) + b.y) / 2)};
}

DbPoint ts_along(DbPoint from, double ux, double uy, double d)
{
    return DbPoint{std::int32_t(std::lround(from.x + ux * d)), std::int32_t(std::lround(from.y + uy * d))};
}

// The point at distance r from the centre towards p.
DbPoint ts_towards(DbPoint p, double r)
{
    const double l = ts_len(p.x, p.y);
    return l > 0 ? ts_along(DbPoint{0, 0}, p.x / l, p.y / l, r) : DbPoint{0, 0};
}

double ts_angle(DbPoint p) { return std::atan2(double(p.y), double(p.x)) * 180.0 / kTsPi; }

DbPoint ts_rotate(DbPoint p, double degrees)
{
    const double r = degrees * kTsPi / 180.0, c = std::cos(r), s = std::sin(r);
    return DbPoint{std::int32_t(std::lround(p.x * c - p.y * s)), std::int32_t(std::lround(p.x * s + p.y * c))};
}

bool ts_empty(PEGeom* g) { return !g || (pe_is_list(g) && pe_list_size(g) == 0); }

// b lies inside a grown by t and turned about the centre.
bool ts_covers(TsOwned& own, PEGeom* a, std::int32_t t, double degrees, PEGeom* b)
{
    PEGeom* grown = own.keep(pe_over_under_poly(a, t, 4, 1));
    PEGeom* turned = grown ? own.keep(pe_rotate_copy(grown, 0, 0, degrees)) : nullptr;
    return turned && ts_empty(own.keep(pe_subtract(b, turned)));
}

DbPoint ts_box_centre(PEGeom* g)
{
    Box b{};
    pe_get_bounds(g, &b);
    return DbPoint{std::int32_t((std::int64_t(b.minx) + b.maxx) / 2), std::int32_t((std::int64_t(b.maxy) + b.miny) / 2)};
}

double ts_box_area(PEGeom* g)
{
    Box b{};
    pe_get_bounds(g, &b);
    return (double(b.maxx) - b.minx) * (double(b.maxy) - b.miny);
}

std::vector<PEGeom*> ts_members(PEGeom* g);

// The narrowest distance between two pieces (or lists of pieces) and the
// midpoint of its nearest points.
TsGap ts_gap(PEGeom* a, PEGeom* b)
{
    TsGap best{-1, DbPoint{0, 0}};
    for (PEGeom* x : ts_members(a))
        for (PEGeom* y : ts_members(b)) {
            DbPoint p{}, q{};
            const std::int32_t d = pe_distance(x, y, &p, &q);
            if (best.width < 0 || d < best.width)
                best = TsGap{d, ts_mid(p, q)};
        }
    return best;
}

// The results from the gaps in counter-clockwise order from the first tie.
struct TsResult {
    DbPoint tie_point;
    std::int32_t tie_width, tie_length;
    double first_angle, step;
    int count;
};

TsResult ts_results(const std::vector<TsGap>& gaps, std::int32_t ri, std::int32_t h, double step)
{
    TsResult r{};
    r.tie_point = ts_towards(gaps[0].mid, ri);
    std::int32_t narrowest = gaps[0].width;
    double deviation = 0;
    for (std::size_t k = 0; k < gaps.size(); ++k) {
        narrowest = std::min(narrowest, gaps[k].width);
        const DbPoint actual = ts_towards(gaps[k].mid, ri);
        deviation = std::max(deviation, ts_dist(actual, ts_rotate(r.tie_point, step * double(k))));
    }
    r.tie_width = narrowest - std::int32_t(2 * deviation);
    r.tie_length = h - ri;
    r.first_angle = ts_angle(r.tie_point);
    r.step = step;
    r.count = int(gaps.size());
    return r;
}

// The gaps in counter-clockwise order, starting after the widest sweep
// between neighbouring gaps (the gap that follows the widest piece).
std::vector<TsGap> ts_ccw_from_widest(std::vector<TsGap> gaps)
{
    std::sort(gaps.begin(), gaps.end(), [](const TsGap& a, const TsGap& b) { return ts_angle(a.mid) < ts_angle(b.mid); });
    std::size_t first = 0;
    double widest = -1;
    for (std::size_t k = 0; k < gaps.size(); ++k) {
        const std::size_t prev = (k + gaps.size() - 1) % gaps.size();
        double sweep = ts_angle(gaps[k].mid) - ts_angle(gaps[prev].mid);
        if (sweep <= 0)
            sweep += 360;
        if (sweep > widest) {
            widest = sweep;
            first = k;
        }
    }
    std::rotate(gaps.begin(), gaps.begin() + std::ptrdiff_t(first), gaps.end());
    return gaps;
}

bool ts_two(TsOwned& own, const std::vector<PEGeom*>& p, std::int32_t h, std::int32_t t, std::int32_t ri,
            TsResult* out)
{
    DbPoint p1{}, p2{};
    const std::int32_t d1 = pe_distance(p[0], p[1], &p1, &p2);
    const DbPoint m = ts_mid(p1, p2);
    const double l = ts_dist(p1, p2);
    if (l <= 0)
        return false;
    const double ux = (double(p2.x) - p1.x) / l, uy = (double(p2.y) - p1.y) / l;
    const std::int32_t e = (d1 + 9) / 10;
    const DbPoint a = ts_along(p1, ux, uy, -e), b = ts_along(p2, ux, uy, e);
    const double ml = ts_len(m.x, m.y);
    DbPoint c = m;
    if (ml < h / 2.0 - t)
        c = ml > 0 ? ts_along(m, m.x / ml, m.y / ml, h / 2.0 + t) : m;
    // the first gap's band, from the centre's side out beyond the ring
    const double cl = ts_len(c.x, c.y);
    if (cl <= 0)
        return false;
    const double rx = c.x / cl, ry = c.y / cl;
    PEGeom* band = own.keep(pe_new_poly());
    const DbPoint corners[4] = {ts_along(a, rx, ry, -ml), ts_along(b, rx, ry, -ml), ts_along(b, rx, ry, 2.0 * h),
                                ts_along(a, rx, ry, 2.0 * h)};
    for (const DbPoint& k : corners)
        pe_add_vtx(band, k.x, k.y);
    pe_close_poly(band);
    if (pe_poly_direction(band) != pe_poly_direction(p[0]))
        pe_reverse(band);
    PEGeom* r0 = own.keep(pe_subtract(p[0], band));
    PEGeom* r1 = own.keep(pe_subtract(p[1], band));
    if (ts_empty(r0) || ts_empty(r1))
        return false;
    const TsGap second = ts_gap(r0, r1);
    const DbPoint m2 = second.mid;
    const double mm = ts_dist(m, m2);
    if (!(mm > ts_len(m.x, m.y) && mm > ts_len(m2.x, m2.y)))
        return false;
    if (std::abs(d1 - second.width) >= t)
        return false;
    // the centre on the line M-M2
    const double cross = std::fabs(double(m2.x - m.x) * -m.y - double(m2.y - m.y) * -m.x) / mm;
    if (cross > t)
        return false;
    if (!ts_covers(own, p[0], t, 180.0, p[1]))
        return false;
    *out = ts_results({TsGap{d1, m}, second}, ri, h, 180.0);
    return true;
}

// The gap lines of three ties: the line through the two gaps beside the
// widest piece must pass the centre within t, and the third gap's
// direction must meet it at a right angle.
bool ts_right_angle(const std::vector<TsGap>& ccw, std::int32_t t)
{
    const DbPoint a = ccw[2].mid, b = ccw[0].mid, c = ccw[1].mid;
    const double ab = ts_dist(a, b), oc = ts_len(c.x, c.y);
    if (ab <= 0 || oc <= 0)
        return false;
    const double off = std::fabs(double(b.x - a.x) * -a.y - double(b.y - a.y) * -a.x) / ab;
    const double cosine = ((double(b.x) - a.x) * c.x + (double(b.y) - a.y) * c.y) / (ab * oc);
    const double angle = std::acos(std::clamp(cosine, -1.0, 1.0)) * 180.0 / kTsPi;
    return off <= t && std::fabs(angle - 90.0) < 2.0;
}

bool ts_three(TsOwned& own, std::vector<PEGeom*> p, std::int32_t h, std::int32_t t, std::int32_t ri, TsResult* out)
{
    std::vector<TsGap> gaps;
    for (int i = 0; i < 3; ++i)
        gaps.push_back(ts_gap(p[i], p[(i + 1) % 3]));
    for (const TsGap& g : gaps)
        if (std::abs(g.width - gaps[0].width) > t)
            return false;
    // the widest piece first, then the one that turned by 90 lands on the
    // other
    std::size_t widest = 0;
    for (std::size_t i = 1; i < 3; ++i)
        if (ts_box_area(p[i]) > ts_box_area(p[widest]))
            widest = i;
    std::rotate(p.begin(), p.begin() + std::ptrdiff_t(widest), p.end());
    const DbPoint c1 = ts_box_centre(p[1]), c2 = ts_box_centre(p[2]);
    if (ts_dist(ts_rotate(c1, 90.0), c2) > t) {
        if (ts_dist(ts_rotate(c2, 90.0), c1) > t)
            return false;
        std::swap(p[1], p[2]);
    }
    if (!ts_covers(own, p[0], t, 180.0, p[1]) || !ts_covers(own, p[0], t, 180.0, p[2]) ||
        !ts_covers(own, p[1], t, 90.0, p[2]))
        return false;
    const std::vector<TsGap> ccw = ts_ccw_from_widest(gaps);
    double sweep = ts_angle(ccw[0].mid) - ts_angle(ccw[2].mid);
    if (sweep <= 0)
        sweep += 360;
    if (sweep < 170.0 || !ts_right_angle(ccw, t))
        return false;
    *out = ts_results(ccw, ri, h, 90.0);
    return true;
}

bool ts_four(TsOwned& own, const std::vector<PEGeom*>& p, std::int32_t h, std::int32_t t, std::int32_t ri,
             TsResult* out)
{
    // rotational order: each centre turned by 90 lands on the next one
    std::vector<PEGeom*> order{p[0]};
    std::vector<bool> used(4, false);
    used[0] = true;
    for (int k = 1; k < 4; ++k) {
        const DbPoint next = ts_rotate(ts_box_centre(order.back()), 90.0);
        int found = -1;
        for (int i = 0; i < 4 && found < 0; ++i)
            if (!used[std::size_t(i)] && ts_dist(ts_box_centre(p[std::size_t(i)]), next) <= t)
                found = i;
        if (found < 0)
            return false;
        used[std::size_t(found)] = true;
        order.push_back(p[std::size_t(found)]);
    }
    if (ts_dist(ts_rotate(ts_box_centre(order[3]), 90.0), ts_box_centre(order[0])) > t)
        return false;
    for (int k = 1; k < 4; ++k)
        if (!ts_covers(own, order[0], t, 90.0 * k, order[std::size_t(k)]))
            return false;
    std::vector<TsGap> gaps;
    for (int i = 0; i < 4; ++i)
        gaps.push_back(ts_gap(order[std::size_t(i)], order[std::size_t((i + 1) % 4)]));
    *out = ts_results(ts_ccw_from_widest(gaps), ri, h, 90.0);
    return true;
}

// The members of a list, or the geometry itself.
std::vector<PEGeom*> ts_members(PEGeom* g)
{
    std::vector<PEGeom*> out;
    if (g && pe_is_list(g)) {
        for (PEGeom* m = pe_first_geom(g); m; m = pe_next_geom(m))
            out.push_back(m);
    } else if (g) {
        out.push_back(g);
    }
    return out;
}

}  // namespace

int stt_recognise_thermal(Aperture* aperture, DbPoint* tie_point, std::int32_t* tie_width, std::int32_t* tie_length,
                          double* first_angle, double* step, int* count)
{
    PEGeom* outline = aperture ? apt_pe_outline(aperture) : nullptr;
    if (!outline)
        return 0;
    TsOwned own;
    PEGeom* copy = own.keep(pe_copy(outline));
    if (!copy)
        return 0;
    if (!pe_is_list(copy)) {
        PEGeom* list = own.keep(pe_new_list());
        own.geoms.pop_back();
        own.geoms.pop_back();
        own.keep(list);
        pe_add_geom(list, copy);
        copy = list;
    }
    PEGeom* merged = own.keep(pe_merge(copy, 0));
    std::vector<PEGeom*> pieces = ts_members(merged);
    const std::int32_t h = (std::max(apt_size_x(aperture), apt_size_y(aperture)) + 1) / 2;
    const std::int32_t t = h / 25;
    if (pieces.size() > 4) {
        // slivers drop out: only what survives shrinking by 1/100 of the
        // pieces' common box stays
        Box b{};
        pe_get_bounds(merged, &b);
        const std::int32_t s = std::min(b.maxx - b.minx, b.maxy - b.miny) / 100;
        std::vector<PEGeom*> kept;
        for (PEGeom* piece : pieces)
            if (!ts_empty(own.keep(pe_over_under_poly(piece, -s, 4, 1))))
                kept.push_back(piece);
        pieces = kept;
    }
    if (pieces.size() < 2 || pieces.size() > 4)
        return 0;
    std::int32_t ri = -1;
    for (PEGeom* piece : pieces) {
        DbPoint nearest{};
        std::int32_t d = 0;
        if (pe_dist_to_point(piece, 0, 0, &nearest, &d) != 1)
            return 0;
        if (ri < 0 || d < ri)
            ri = d;
    }
    // every piece inside the ring about the centre from 2 ri - m to D + m;
    // E is the leftmost point of the pieces kept (a dropped sliver counts
    // for nothing)
    DbPoint e = pe_extreme_pt(pieces[0]);
    for (std::size_t k = 1; k < pieces.size(); ++k) {
        const DbPoint left = pe_extreme_pt(pieces[k]);
        if (left.x < e.x)
            e = left;
    }
    const std::int32_t big_d = std::int32_t(2 * ts_len(e.x, e.y));
    const std::int32_t m = big_d / 25;
    Aperture* donut = apt_from_params(kTsDonut, big_d + m, std::max(2 * ri - m, 0), 0.0, nullptr, nullptr);
    PEGeom* ring = donut ? own.keep(apt_pe_outline_copy(donut)) : nullptr;
    if (donut)
        apt_delete(donut);
    if (!ring)
        return 0;
    for (PEGeom* piece : pieces)
        if (!ts_empty(own.keep(pe_subtract(piece, ring))))
            return 0;
    TsResult r{};
    bool ok = false;
    if (pieces.size() == 2)
        ok = ts_two(own, pieces, h, t, ri, &r);
    else if (pieces.size() == 3)
        ok = ts_three(own, pieces, h, t, ri, &r);
    else
        ok = ts_four(own, pieces, h, t, ri, &r);
    if (!ok)
        return 0;
    *tie_point = r.tie_point;
    *tie_width = r.tie_width;
    *tie_length = r.tie_length;
    *first_angle = r.first_angle;
    *step = r.step;
    *count = r.count;
    return 1;
}
