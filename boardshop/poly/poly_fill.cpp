// Filling polygon Items: horizontal solid strokes of a round D-code, hatch
// lines at up to three angles, a grid of D-code flashes and the border
// polyline of the outline and every void. Strokes go into the polygon's fill
// strokes list and flashes into its fill flashes list; the outline and voids
// stay. Each fill line's crossings with the rings are found, vertex touches
// resolved, and the crossings paired from the left.
#include <algorithm>
#include <cmath>
#include <vector>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"
#include "model/angle_norm.h"

namespace {

// One mil in coordinate units. pf_solid takes this much off the stroke width so that neighbouring
// strokes overlap.
constexpr std::int32_t kPfMil = 12700;
// a D-code without a positive size strokes this wide (0.25 mil)
constexpr std::int32_t kPfThinWidth = 3175;
// scan lines run across the whole coordinate range
constexpr double kPfFar = 715000000.0;
// products of neighbour distances nearer zero than this put a neighbour on the line
constexpr double kPfOnLine = 1e-6;

// Coordinates are rounded to whole units so that they can be compared exactly with ring points.
// The ring and vertex let pf_resolve look up the neighbours on either side.
struct FillCrossing {
    std::int32_t x, y;
    Item* ring;        // the outline polygon or the void whose edge was crossed
    // The start of the crossed edge, or its end when the rounded crossing lands there. The
    // crossing lies on that vertex only if the coordinates match, which pf_resolve checks first.
    int vertex;        // index into the ring's points of the vertex it belongs to
};

// One ring's distinct points (the closing repeat left out).
struct PfRing {
    Item* item;
    std::vector<DbPoint> p;
};

// What one polygon's fill works with: its rings, attributes and the meter.
struct PfRun {
    AppState* app;
    Item* polygon;
    // The outline comes first, then the voids. This is a snapshot taken by pf_collect_rings, so
    // the vertex lists must not change while a fill is running.
    std::vector<PfRing> rings;
    const char* title;
    long done;
    long total;
    bool cancelled;
};

std::vector<DbPoint> pf_ring_points(ListHead* vertices)
{
    std::vector<DbPoint> p;
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v))
        p.push_back(vtx_location(v));
    // Without the closing repeat, the wrap from last point to first is a real edge, and the
    // neighbours of a vertex are never the vertex itself under another index.
    if (p.size() > 1 && p.front().x == p.back().x && p.front().y == p.back().y)
        p.pop_back();
    return p;
}

void pf_collect_rings(PfRun& run)
{
    run.rings.clear();
    run.rings.push_back({run.polygon, pf_ring_points(run.polygon->u.poly.vertices)});
    for (Item* v = itm_first(run.polygon->u.poly.voids); v; v = itm_next(v))
        run.rings.push_back({v, pf_ring_points(v->u.poly.vertices)});
}

// the line through (x0, y0)-(x1, y1) normalised: a x + b y + c is the signed distance
struct PfLine {
    // The end points serve the intersection in pf_crossings; a, b and c serve the side test in
    // pf_resolve.
    double x0, y0, x1, y1;
    double a, b, c;
};

PfLine pf_line(double x0, double y0, double x1, double y1)
{
    // For a line from (0, 100) to (10, 100) this gives a = 0, b = 1, c = -100 after scaling, so a
    // point at y = 130 is at +30 and one at y = 90 at -10. Two equal end points leave a and b at
    // zero, and every distance is then zero.
    PfLine l{x0, y0, x1, y1, y0 - y1, x1 - x0, 0.0};
    const double len = std::hypot(l.a, l.b);
    if (len > 0) {
        l.a /= len;
        l.b /= len;
    }
    l.c = -(l.a * x0 + l.b * y0);
    return l;
}

double pf_dist(const PfLine& l, const DbPoint& p) { return l.a * p.x + l.b * p.y + l.c; }

// sorted by x, then y; equal entries of one ring are kept once
void pf_insert(std::vector<FillCrossing>& list, const FillCrossing& c)
{
    // A vertex on the line is found by both of its edges; keeping it twice would upset the
    // pairing. Equal points of different rings both stay, because each ring is crossed in its own
    // right.
    for (const FillCrossing& e : list)
        if (e.x == c.x && e.y == c.y && e.ring == c.ring)
            return;
    auto at = std::upper_bound(list.begin(), list.end(), c, [](const FillCrossing& a, const FillCrossing& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    list.insert(at, c);
}

std::int32_t pf_round(double v) { return std::int32_t(std::lround(v)); }

void pf_crossings(const PfRun& run, const PfLine& l, std::vector<FillCrossing>& out)
{
    const double rx = l.x1 - l.x0, ry = l.y1 - l.y0;
    for (const PfRing& ring : run.rings) {
        const std::size_t n = ring.p.size();
        if (n < 2)
            continue;
        for (std::size_t i = 0; i < n; ++i) {
            const DbPoint& a = ring.p[i];
            const DbPoint& b = ring.p[(i + 1) % n];
            const double sx = double(b.x) - a.x, sy = double(b.y) - a.y;
            const double den = rx * sy - ry * sx;
            // An edge parallel to the fill line, or of no length, gives no crossing of its own. If
            // it lies on the line, its ends are reported by the edges next to it.
            if (den == 0.0)
                continue;
            const double qx = a.x - l.x0, qy = a.y - l.y0;
            // With the line (0, 0)-(10, 0) and the edge (4, -2)-(4, 2), den is 40, t is 20 / 40 =
            // 0.5 and u is 16 / 40 = 0.4, which puts the crossing at (4, 0).
            const double t = (qx * ry - qy * rx) / den;   // along the edge
            const double u = (qx * sy - qy * sx) / den;   // along the line
            // Both ends count as hits, so a line through a vertex cannot slip between two edges.
            // The double report this causes is merged by pf_insert.
            if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
                continue;
            const std::int32_t x = pf_round(a.x + t * sx), y = pf_round(a.y + t * sy);
            // Moving the index on to the edge's end makes both edges at a vertex name the same
            // vertex, so it does not matter which of them was inserted first.
            const bool on_end = x == b.x && y == b.y;
            pf_insert(out, {x, y, ring.item, int(on_end ? (i + 1) % n : i)});
        }
    }
}

const PfRing* pf_ring_of(const PfRun& run, Item* item)
{
    for (const PfRing& r : run.rings)
        if (r.item == item)
            return &r;
    return nullptr;
}

// drops touches at vertices, keeps true crossings (see the pairing rule)
void pf_resolve(const PfRun& run, const PfLine& l, std::vector<FillCrossing>& list)
{
    // The loop header does not advance k: each branch either steps on or erases the entry at k,
    // which brings the next one to the same place.
    for (std::size_t k = 0; k < list.size();) {
        const FillCrossing& e = list[k];
        const PfRing* ring = pf_ring_of(run, e.ring);
        const std::size_t n = ring ? ring->p.size() : 0;
        // A crossing inside an edge is a true one and stays. Rings of fewer than three points have
        // no two separate neighbours to judge by, so their entries stay too.
        if (n < 3 || ring->p[std::size_t(e.vertex)].x != e.x || ring->p[std::size_t(e.vertex)].y != e.y) {
            ++k;
            continue;
        }
        const std::size_t v = std::size_t(e.vertex);
        const std::size_t prev = (v + n - 1) % n, next = (v + 1) % n;
        const double dp = pf_dist(l, ring->p[prev]), dn = pf_dist(l, ring->p[next]);
        const double p = dp * dn;
        // The sign tells whether the ring passes through the line at this vertex. Neighbours at +5
        // and +3 give 15, a touch that is dropped; +5 and -3 give -15, a crossing that is kept.
        if (p >= kPfOnLine) {
            list.erase(list.begin() + std::ptrdiff_t(k));
            continue;
        }
        if (p <= -kPfOnLine) {
            ++k;
            continue;
        }
        // an edge runs along the line: judge it by the vertices beyond its ends
        const bool prev_on = std::fabs(dp) <= std::fabs(dn);
        // The neighbour nearer the line is taken as the other end of the edge lying on it. The two
        // outer vertices are the ones just before and just after that edge.
        const std::size_t nb = prev_on ? prev : next;
        const std::size_t outer_v = prev_on ? next : prev;
        const std::size_t outer_nb = prev_on ? (nb + n - 1) % n : (nb + 1) % n;
        // The far end has to be the very next entry to be handled together with this one;
        // otherwise this entry is kept by itself.
        if (k + 1 < list.size() && list[k + 1].ring == e.ring && list[k + 1].x == ring->p[nb].x &&
            list[k + 1].y == ring->p[nb].y) {
            const double q = pf_dist(l, ring->p[outer_v]) * pf_dist(l, ring->p[outer_nb]);
            // Outer vertices at +5 and -5 mean the ring crosses the line along this edge, so the
            // two entries must count as one. At +5 and +5 the ring only rests on the line, and
            // both entries stay.
            if (q <= -kPfOnLine) {
                list.erase(list.begin() + std::ptrdiff_t(k));
                ++k;  // the second entry stays
                continue;
            }
            k += 2;
            continue;
        }
        ++k;
    }
}

// the fill line's crossings resolved and paired from the left
std::vector<std::pair<DbPoint, DbPoint>> pf_pairs(const PfRun& run, const PfLine& l)
{
    std::vector<FillCrossing> list;
    pf_crossings(run, l, list);
    pf_resolve(run, l, list);
    std::vector<std::pair<DbPoint, DbPoint>> pairs;
    // Going from left to right, odd entries enter the filled area and even ones leave it.
    // Crossings at 10, 20, 30 and 40, with a void from 20 to 30, give strokes 10-20 and 30-40. A
    // last entry without a partner draws nothing.
    for (std::size_t k = 0; k + 1 < list.size(); k += 2)
        pairs.push_back({DbPoint{list[k].x, list[k].y}, DbPoint{list[k + 1].x, list[k + 1].y}});
    return pairs;
}

DrawAttr pf_stroke_attr(Item* polygon, int dcode)
{
    DrawAttr a{};
    itm_get_attr(polygon, &a);
    a.dcode = apt_index_of_dcode(dcode);
    a.width = -1;
    return a;
}

int pf_add_stroke(PfRun& run, const DrawAttr& attr, DbPoint a, DbPoint b)
{
    // a stroke's vertex list that cannot be had fails the fill (-1) rather
    // than ending the program
    ListHead* v = lst_new_head();
    if (!v)
        return -1;
    if (!vtx_append(v, a.x, a.y, 0) || !vtx_append(v, b.x, b.y, 0)) {
        vtx_list_free(v, 1);
        return -1;
    }
    // Until the line item has been added, the vertex list still belongs to this function, so each
    // failure path frees it.
    if (!itm_add_line(run.app, run.polygon->u.poly.fill_lines, v, &attr, nullptr, 0)) {
        vtx_list_free(v, 1);
        return -1;
    }
    return 0;
}

// one fill line done; 1 when the user cancelled
int pf_step(PfRun& run)
{
    ++run.done;
    // The meter is updated on every tenth line only, so a cancel is noticed at those lines.
    // Clamping to 1..100 keeps the 0 and -1 that the callers send at the start and end apart from
    // progress values.
    if (run.done % 10 == 0 && run.total > 0) {
        const int percent = int(double(run.done) / double(run.total) * 100.0);
        if (ui_progress(run.title, std::clamp(percent, 1, 100)) == 0) {
            run.cancelled = true;
            return 1;
        }
    }
    return 0;
}

int pf_solid(PfRun& run, const FillSettings& s)
{
    Aperture* aperture = run.app && run.app->apertures
                             ? apt_table_get(run.app->apertures, apt_index_of_dcode(s.word[kFwDcode]))
                             : nullptr;
    std::int32_t width = aperture ? apt_size_y(aperture) : 0;
    if (width < 1)
        width = kPfThinWidth;
    // A width of 50800 gives a spacing of 38100, an overlap of one mil. A stroke of one mil or
    // less is spaced by its full width, so the spacing is at least 1 and the loops below end.
    const std::int32_t spacing = width > kPfMil ? width - kPfMil : width;
    const Box& box = run.polygon->box;
    run.title = "Solid Filling Polygons";
    run.done = 0;
    run.total = 0;
    for (double y = box.miny; y < box.maxy; y += spacing)
        ++run.total;
    const DrawAttr attr = pf_stroke_attr(run.polygon, s.word[kFwDcode]);
    ui_progress(run.title, 0);
    int result = 0;
    // The 64-bit y lets the last addition go past the 32-bit range without overflow. A failed
    // stroke breaks only the inner loop; the test of result ends this one.
    for (std::int64_t y = box.miny; y < box.maxy && result == 0; y += spacing) {
        const PfLine l = pf_line(-kPfFar, double(y), kPfFar, double(y));
        for (const auto& pr : pf_pairs(run, l))
            if (pf_add_stroke(run, attr, pr.first, pr.second) != 0) {
                result = -1;
                break;
            }
        if (result == 0)
            result = pf_step(run);
    }
    ui_progress(run.title, -1);
    return result;
}

double pf_reduce_angle(int angle)
{
    angle = int(angle_lower_to_whole(angle_raise_whole(angle, 360, 0), 360, 360));
    // A hatch line has no direction, so half a turn changes nothing: 225 becomes 45.
    if (angle >= 180)
        angle -= 180;
    return angle;
}

// the lines of one hatch family, each handed to `line`; stops on a nonzero answer
template <typename Fn>
int pf_hatch_lines(const Box& common, const FillSettings& s, int family, Fn line)
{
    double step = s.word[kFwStep + family];
    if (step < 1)
        step = 1;
    double x0 = common.minx, y0 = common.miny, x1 = common.maxx, y1 = common.maxy;
    // The phase moves the starting corner, less one step so that the strip before the first
    // shifted line is covered too. With phase 300 and step 1000 the corner moves by -700, and the
    // next line falls at +300.
    if (s.word[kFwFlags] & kFillFlagPhase) {
        x0 += s.word[kFwPhaseX] - step;
        y0 += s.word[kFwPhaseY] - step;
    }
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    const double angle = pf_reduce_angle(s.word[kFwLineAngle + family]);
    const double rad = (3.141592653589793 * angle) * 0.005555555555555556;
    // Steep lines are stepped along x and flat ones along y, which keeps the tangent away from
    // values that would throw the far end out of reach. The step is measured along that axis, so
    // at 45 degrees a step of 100 puts lines about 71 apart.
    if (angle >= 46 && angle <= 134) {
        double xa = x0, xb = x0 + (y1 - y0) / std::tan(rad);
        while (xb > x0) {
            xa -= step;
            xb -= step;
        }
        for (; xa < x1 || xb < x1; xa += step, xb += step)
            if (int r = line(pf_line(xa, y0, xb, y1)))
                return r;
    } else {
        double ya = y0, yb = y0 + std::tan(rad) * (x1 - x0);
        // Backs up until the right end is no higher than the lower corner, so that rising lines
        // also cover the bottom right. In a box 100 by 100 at 45 degrees with step 30, yb goes
        // from +100 to -20 in four steps.
        while (yb > y0) {
            ya -= step;
            yb -= step;
        }
        for (; ya < y1 || yb < y1; ya += step, yb += step)
            if (int r = line(pf_line(x0, ya, x1, yb)))
                return r;
    }
    return 0;
}

int pf_hatch(PfRun& run, const FillSettings& s, const Box& common)
{
    run.title = "Hatch Filling Polygons";
    run.done = 0;
    run.total = 0;
    // A D-code of 0 switches a family off. This first pass only counts lines, so the meter has its
    // total before any stroke is made.
    for (int f = 0; f < 3; ++f)
        if (s.word[kFwLineDcode + f] != 0)
            pf_hatch_lines(common, s, f, [&](const PfLine&) {
                ++run.total;
                return 0;
            });
    for (int f = 0; f < 3; ++f) {
        if (s.word[kFwLineDcode + f] == 0)
            continue;
        const DrawAttr attr = pf_stroke_attr(run.polygon, s.word[kFwLineDcode + f]);
        // A nonzero answer ends the family and is passed up unchanged: -1 for a failed stroke, 1
        // for a cancel.
        const int r = pf_hatch_lines(common, s, f, [&](const PfLine& l) {
            for (const auto& pr : pf_pairs(run, l))
                if (pf_add_stroke(run, attr, pr.first, pr.second) != 0)
                    return -1;
            return pf_step(run);
        });
        if (r != 0)
            return r;
    }
    return 0;
}

int pf_dcode(PfRun& run, const FillSettings& s, const Box& common)
{
    // Slots 0 and 1 hold the column steps of the two alternating rows; slot 2 holds the distance
    // between rows.
    const std::int32_t ystep = s.word[kFwStep + 2];
    // a step below 1 would never end: nothing is placed
    if (ystep < 1)
        return -1;
    for (int row = 0; row < 2; ++row)
        if (s.word[kFwLineDcode + row] != 0 && s.word[kFwStep + row] < 1)
            return -1;
    run.title = "Dcode Filling Polygons";
    run.done = 0;
    run.total = 0;
    std::int64_t y0 = common.miny;
    if ((s.word[kFwFlags] & kFillFlagPhase) && s.word[kFwPhaseY] > 0)
        y0 += s.word[kFwPhaseY] - ystep;
    for (std::int64_t y = y0; y < common.maxy; y += ystep)
        ++run.total;
    LayerRec* layer = itm_layer(run.polygon);
    int row = 0;
    for (std::int64_t y = y0; y < common.maxy; y += ystep, row ^= 1) {
        const int dcode = s.word[kFwLineDcode + row];
        if (dcode != 0) {
            const std::int32_t xstep = s.word[kFwStep + row];
            // Each row starts from the common box rather than from its first crossing, so the
            // columns line up across rows and polygons.
            std::int64_t x = common.minx;
            if ((s.word[kFwFlags] & kFillFlagPhase) && s.word[kFwPhaseX] > 0)
                x += s.word[kFwPhaseX] - xstep;
            x += s.word[kFwRowOffset + row];
            const PfLine l = pf_line(common.minx, double(y), common.maxx, double(y));
            for (const auto& pr : pf_pairs(run, l)) {
                // x carries on from one pair to the next, so a void does not shift the grid. With
                // flashes due at every 100 and a pair 150-420, the row gets 200, 300 and 400. A
                // flash exactly on the left crossing is placed, one on the right crossing is not.
                while (x < pr.first.x)
                    x += xstep;
                for (; x < pr.second.x; x += xstep)
                    if (!pad_create_plain(run.app, run.polygon->u.poly.fill_pads, std::int32_t(x), std::int32_t(y),
                                          layer, apt_index_of_dcode(dcode)))
                        return -1;
            }
        }
        if (pf_step(run))
            return 1;
    }
    return 0;
}

int pf_border(PfRun& run, const FillSettings& s)
{
    if (s.word[kFwDcode] == 0)
        return 0;
    const DrawAttr attr = pf_stroke_attr(run.polygon, s.word[kFwDcode]);
    std::vector<ListHead*> rings{run.polygon->u.poly.vertices};
    for (Item* v = itm_first(run.polygon->u.poly.voids); v; v = itm_next(v))
        rings.push_back(v->u.poly.vertices);
    for (ListHead* ring : rings) {
        ListHead* copy = vtx_list_new();
        if (!copy)
            return -1;
        // Copies the ring's own list rather than the points in run.rings, so a closing repeat is
        // kept and the border line closes.
        for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v)) {
            const DbPoint p = vtx_location(v);
            vtx_append(copy, p.x, p.y, 0);
        }
        if (vtx_count(copy) < 2 || !itm_add_line(run.app, run.polygon->u.poly.fill_lines, copy, &attr, nullptr, 0)) {
            vtx_list_free(copy, 1);
            // A ring with fewer than two vertices has no border to draw and is passed over; for a
            // longer one the same branch means the line could not be added.
            if (vtx_count(ring) >= 2)
                return -1;
        }
    }
    return 0;
}

void pf_ensure_lists(Item* polygon)
{
    // Only missing lists are created. Strokes and flashes already there stay, and a new fill is
    // added to them.
    ItemPoly& p = polygon->u.poly;
    if (!p.fill_lines)
        p.fill_lines = lst_new_counted();
    if (!p.fill_pads)
        p.fill_pads = lst_new_counted();
}

int pf_one(AppState* app, Item* polygon, const FillSettings& s, const Box& common)
{
    const int method = s.word[kFwMethod];
    DrawAttr attr{};
    itm_get_attr(polygon, &attr);
    if (app && app->current_list)
        attr.layer = lyr_find(app->current_list, s.word[kFwLayer]);
    if (method != kFillRaster && s.word[kFwDcode] != 0) {
        attr.dcode = apt_index_of_dcode(s.word[kFwDcode]);
        attr.width = -1;
    } else {
        attr.dcode = -1;
        attr.width = 0;
    }
    itm_set_attr(&attr, polygon);
    FillSettings* copy = nullptr;
    // The polygon gets its own copy of the settings. It is made before the stored ones are
    // replaced, so a failed copy leaves those in place.
    if (!fill_settings_dup(&copy, const_cast<FillSettings*>(&s)))
        return -1;
    if (FillSettings* old = itm_poly_set_fill_settings(polygon, copy))
        fill_settings_free(old);
    polygon->u.poly.subtype = method == kFillRaster ? 0 : 1;
    pf_ensure_lists(polygon);
    PfRun run{app, polygon, {}, "", 0, 0, false};
    pf_collect_rings(run);
    if (method == kFillVector) {
        int r = 0;
        if (s.word[kFwType] == kFillSolid) {
            r = pf_solid(run, s);
        } else if (s.word[kFwType] == kFillHatched) {
            // The meter is opened and closed around the call, because pf_hatch and pf_dcode return
            // early on a cancel or failure; pf_solid handles its own.
            ui_progress("Hatch Filling Polygons", 0);
            r = pf_hatch(run, s, common);
            ui_progress("Hatch Filling Polygons", -1);
        } else if (s.word[kFwType] == kFillDcode) {
            ui_progress("Dcode Filling Polygons", 0);
            r = pf_dcode(run, s, common);
            ui_progress("Dcode Filling Polygons", -1);
        }
        // A cancel (1) or failure (-1) also skips the border; strokes already added remain.
        if (r != 0)
            return r;
    }
    if (method != kFillRaster && !(s.word[kFwFlags] & kFillFlagNoBorder) && s.word[kFwType] != kFillDcode)
        return pf_border(run, s);
    return 0;
}

// fills the polygons in order over their common box (widened by 2 units), so
// the patterns of all of them line up
int pf_fill_all(AppState* app, const std::vector<Item*>& polygons, const FillSettings& s)
{
    if (polygons.empty())
        return 0;
    Box common = polygons.front()->box;
    for (Item* p : polygons) {
        common.minx = std::min(common.minx, p->box.minx);
        common.miny = std::min(common.miny, p->box.miny);
        common.maxx = std::max(common.maxx, p->box.maxx);
        common.maxy = std::max(common.maxy, p->box.maxy);
    }
    common.minx -= 2;
    common.miny -= 2;
    common.maxx += 2;
    common.maxy += 2;
    // The first nonzero answer stops the run, leaving earlier polygons filled and later ones
    // untouched.
    for (Item* p : polygons)
        if (int r = pf_one(app, p, s, common))
            return r;
    return 0;
}

}  // namespace

int poly_fill_list(AppState* app, Item* first, FillSettings* settings)
{
    if (!settings)
        return 0;
    std::vector<Item*> polygons;
    for (Item* p = first; p; p = itm_next(p))
        if (itm_kind(p) == kItemPoly)
            polygons.push_back(p);
    // Works from a copy, because pf_one frees a polygon's stored settings and the caller's pointer
    // may be to those.
    const FillSettings s = *settings;
    return pf_fill_all(app, polygons, s);
}

int poly_fill_list_head(AppState* app, ListHead* list, FillSettings* settings)
{
    return list ? poly_fill_list(app, static_cast<Item*>(list->first), settings) : 0;
}

int poly_fill_items(AppState* app, ListHead* list, FillSettings* settings, int, int)
{
    if (!list || !settings)
        return -1;
    return poly_fill_list_head(app, list, settings);
}

int poly_fill_solid_and_border(AppState* app, Item* polygon, FillSettings* settings)
{
    if (!polygon || !settings || itm_kind(polygon) != kItemPoly)
        return 0;
    // Skips pf_one, so the polygon's attributes, subtype and stored settings stay as they are.
    pf_ensure_lists(polygon);
    PfRun run{app, polygon, {}, "", 0, 0, false};
    pf_collect_rings(run);
    if (int r = pf_solid(run, *settings))
        return r;
    return pf_border(run, *settings);
}

int poly_fill_from_settings(AppState* app, Item* polygon)
{
    FillSettings* s = poly_fill_settings(polygon);
    if (!s)
        return 0;
    // The copy is needed because pf_one replaces and frees the very settings s points to.
    const FillSettings copy = *s;
    // The old strokes and flashes go first, since filling only adds. The common box is then this
    // polygon's alone, so hatch lines and flashes are laid out from its own corner.
    itm_list_delete_all(app, polygon->u.poly.fill_lines, 0);
    pad_list_delete_all(app, polygon->u.poly.fill_pads, 0);
    return pf_fill_all(app, {polygon}, copy);
}
