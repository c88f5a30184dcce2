// Teardrop geometry: the crossings of a line with a pad's outline, the size
// of a pad teardrop flash and the V-shaped pieces of a line teardrop.
#include "tools/cln_teardrop.h"

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "tools/cln_padindex.h"

namespace {

constexpr int kTdRound = 1;
constexpr int kTdRectangle = 3;
constexpr int kTdSquare = 2;
constexpr int kTdOblong = 9;

int td_shape(const PadLocGroup* g) { return g && g->aperture ? apt_type(g->aperture) : 0; }

bool td_boxed(const PadLocGroup* g)
{
    const int t = td_shape(g);
    return t == kTdRectangle || t == kTdOblong;
}

Box td_box(const TdHit& hit)
{
    PadLocHit h{hit.x, hit.y, hit.group};
    Box b{};
    padloc_pad_box(&h, &b);
    return b;
}

// llround rounds halves away from zero, so -2.5 becomes -3 and 2.5 becomes 3; points mirrored
// about the origin stay mirrored.
std::int32_t td_round(double v) { return static_cast<std::int32_t>(std::llround(v)); }

// Point at parameter t on a-b, 0 at a and 1 at b. The differences are taken in double, so ends far
// apart do not overflow 32 bits.
DbPoint td_at(DbPoint a, DbPoint b, double t)
{
    return {td_round(a.x + t * (double(b.x) - a.x)), td_round(a.y + t * (double(b.y) - a.y))};
}

// p is the crossing on the outline and q is the end of the segment on the outer side of it. The
// piece builders and td_fan read p to q as the direction leading away from the pad, so callers
// must not swap them.
void td_put(TdHit* out, int n, const PadLocGroup* g, std::int32_t x, std::int32_t y, DbPoint p, DbPoint q)
{
    out[n] = TdHit{nullptr, x, y, const_cast<PadLocGroup*>(g), p, q};
}

// Liang-Barsky clip of a-b to the box; the edge of each end of the clipped
// part (0 left, 1 right, 2 bottom, 3 top, -1 none)
int td_box_hits(PadLocGroup* g, std::int32_t x, std::int32_t y, DbPoint a, DbPoint b, TdHit* out)
{
    PadLocHit h{x, y, g};
    Box box{};
    padloc_pad_box(&h, &box);
    // p[i] tells whether the segment moves into (negative) or out of (positive) the half-plane of
    // edge i, and q[i] is the signed distance of a from that edge, negative when a is outside. For
    // a box of -10..10 both ways and a segment (0,0)-(30,0), p is {-30, 30, 0, 0} and all q are
    // 10; only edge 1 moves a limit, giving t1 = 1/3 and a hit at (10,0).
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(a.x) - box.minx, double(box.maxx) - a.x, double(a.y) - box.miny,
                         double(box.maxy) - a.y};
    double t0 = 0, t1 = 1;
    int e0 = -1, e1 = -1;
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so dividing would fail: it is either wholly
        // outside, which ends the test, or not limited by this edge at all.
        if (p[i] == 0) {
            if (q[i] < 0)
                return 0;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t0) {
                t0 = r;
                e0 = i;
            }
        } else if (r < t1) {
            t1 = r;
            e1 = i;
        }
    }
    // An empty or single-point overlap is no crossing, so a segment that only grazes a corner
    // gives nothing.
    if (t0 >= t1)
        return 0;
    // td_at rounds both coordinates, so the one across the edge is overwritten with the edge's own
    // value. td_rect_piece and td_pad_diameter find the edge again by comparing with ==, and a hit
    // one unit off would match none.
    auto snap = [&](double t, int edge) {
        DbPoint pt = td_at(a, b, t);
        if (edge == 0)
            pt.x = box.minx;
        else if (edge == 1)
            pt.x = box.maxx;
        else if (edge == 2)
            pt.y = box.miny;
        else if (edge == 3)
            pt.y = box.maxy;
        return pt;
    };
    // Strictly inside: an end lying on the outline counts as outside here. No limit is moved for
    // such an end, its edge stays -1, and the tests below then drop the hit.
    auto inside = [&](DbPoint v) { return v.x > box.minx && v.x < box.maxx && v.y > box.miny && v.y < box.maxy; };
    const bool ain = inside(a), bin = inside(b);
    if (ain && bin)
        return 0;
    if (ain) {
        if (e1 < 0)
            return 0;
        td_put(out, 0, g, x, y, snap(t1, e1), b);
        return 1;
    }
    if (bin) {
        if (e0 < 0)
            return 0;
        td_put(out, 0, g, x, y, snap(t0, e0), a);
        return 1;
    }
    // A segment passing right through must enter by one edge and leave by another. Each of the two
    // hits gets the end on its own side as q, so both teardrops point away from the pad.
    if (e0 < 0 || e1 < 0)
        return 0;
    td_put(out, 0, g, x, y, snap(t0, e0), a);
    td_put(out, 1, g, x, y, snap(t1, e1), b);
    return 2;
}

// The parameters (0..1) where segment a-b crosses the circle of radius r
// around c; the count.
int td_circle_params(DbPoint a, DbPoint b, DbPoint c, double r, double* t)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double fx = double(a.x) - c.x, fy = double(a.y) - c.y;
    // Putting a + t(b - a) into the circle's equation gives qa t² + qb t + qc = 0. For a = (0,0),
    // b = (200,0) and r = 50 around the origin, qa = 40000, qb = 0 and qc = -2500; the roots are
    // -0.25 and 0.25, and only 0.25 is on the segment.
    const double qa = dx * dx + dy * dy;
    // A segment of zero length has no direction and would divide by zero below.
    if (qa == 0)
        return 0;
    const double qb = 2 * (dx * fx + dy * fy);
    const double qc = fx * fx + fy * fy - r * r;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0)
        return 0;
    const double s = std::sqrt(disc);
    int n = 0;
    // qa is positive, so the smaller root comes first and t is ascending, which td_circle_hits
    // depends on. A tangent's equal roots are stored once.
    for (double v : {(-qb - s) / (2 * qa), (-qb + s) / (2 * qa)})
        if (v >= 0 && v <= 1 && (n == 0 || v != t[0]))
            t[n++] = v;
    return n;
}

int td_circle_hits(PadLocGroup* g, std::int32_t x, std::int32_t y, DbPoint a, DbPoint b, TdHit* out)
{
    const double r = g->half_x;
    const DbPoint c{x, y};
    auto inside = [&](DbPoint v) {
        const double ex = double(v.x) - x, ey = double(v.y) - y;
        return ex * ex + ey * ey < r * r;
    };
    const bool ain = inside(a), bin = inside(b);
    if (ain && bin)
        return 0;
    double t[2];
    const int n = td_circle_params(a, b, c, r, t);
    if (ain || bin) {
        if (n < 1)
            return 0;
        // the one crossing: the later for an end inside at a, the earlier at b
        const double tc = ain ? t[n - 1] : t[0];
        td_put(out, 0, g, x, y, td_at(a, b, tc), ain ? b : a);
        return 1;
    }
    // With both ends outside, fewer than two crossings means a miss, a tangent or an end just on
    // the circle; none of these gets a teardrop.
    if (n < 2)
        return 0;
    td_put(out, 0, g, x, y, td_at(a, b, t[0]), a);
    td_put(out, 1, g, x, y, td_at(a, b, t[1]), b);
    return 2;
}

// quarter turns, exact
DbPoint td_turn(DbPoint v, int angle)
{
    switch (angle) {
    case 90:
        return {-v.y, v.x};
    case 180:
        return {-v.x, -v.y};
    case 270:
        return {v.y, -v.x};
    default:
        return v;
    }
}

// Builds the V on a straight edge in a local frame: the hit is the origin, the edge lies along x
// and the outside is +y. Returns the number of points, 0 when the piece does not fit, or -1 when
// the hit is not strictly between the corners of an edge. The caller treats -1 as nothing to warn
// about.
int td_rect_piece(const TdHit& hit, std::int32_t hw, int k, DbPoint* out)
{
    const Box box = td_box(hit);
    const DbPoint p = hit.p;
    const bool in_x = p.x > box.minx && p.x < box.maxx;
    const bool in_y = p.y > box.miny && p.y < box.maxy;
    int angle = 0;
    DbPoint left{}, right{};
    // The angle is the turn that brings this edge's outward side to +y. left and right are its
    // corners as seen after that turn, so lc is negative and rc positive on all four edges.
    if (p.y == box.maxy && in_x) {
        angle = 0;
        left = {box.minx, box.maxy};
        right = {box.maxx, box.maxy};
    } else if (p.x == box.maxx && in_y) {
        angle = 90;
        left = {box.maxx, box.maxy};
        right = {box.maxx, box.miny};
    } else if (p.y == box.miny && in_x) {
        angle = 180;
        left = {box.maxx, box.miny};
        right = {box.minx, box.miny};
    } else if (p.x == box.minx && in_y) {
        angle = 270;
        left = {box.minx, box.miny};
        right = {box.minx, box.maxy};
    } else {
        return -1;
    }
    auto to_local = [&](DbPoint v) { return td_turn(DbPoint{v.x - p.x, v.y - p.y}, angle); };
    const std::int64_t lc = to_local(left).x, rc = to_local(right).x;
    const DbPoint q = to_local(hit.q);
    // After this test q.y can be zero only if q.x is zero too, so the division for xs never has a
    // zero divisor.
    if (std::llabs(q.x) > std::llabs(q.y))
        return 0;  // flatter than 45 degrees
    // k is a percentage of the half width. With hw = 10 and k = 200 the tip stands 20 above the
    // edge; it must not pass the segment's end, hence the test against q.y.
    const std::int64_t t = std::int64_t(hw) * k / 100;
    if (t > q.y)
        return 0;
    // The tip is put on the line's centre at height t, and the legs come down at 45 degrees to xs
    // - t and xs + t. For a perpendicular line and t = 20 the points are (-20,0), (0,20) and
    // (20,0).
    const std::int64_t xs = q.x == 0 ? 0 : std::llround(double(q.x) / q.y * double(t));
    const DbPoint l{std::int32_t(xs - t), 0}, m{std::int32_t(xs), std::int32_t(t)}, r{std::int32_t(xs + t), 0};
    int n = 0;
    // A leg is kept only if its foot, widened by half the stroke, stays on the edge: a foot at -20
    // with hw = 10 needs lc at or below -30. Near a corner one leg may be left, giving two points
    // instead of three.
    if (l.x - std::int64_t(hw) >= lc) {
        out[n++] = l;
        out[n++] = m;
        if (r.x + std::int64_t(hw) <= rc)
            out[n++] = r;
    } else if (r.x + std::int64_t(hw) <= rc) {
        out[n++] = r;
        out[n++] = m;
    } else {
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        // Turns the points back by the rest of the full circle and moves them from the hit to
        // board coordinates.
        const DbPoint back = td_turn(out[i], (360 - angle) % 360);
        out[i] = {back.x + p.x, back.y + p.y};
    }
    return n;
}

// Builds the V on a circle: the tip is on the line and both legs run as tangents to a circle hw
// smaller than the pad, so a stroke of half width hw ends level with the pad's outline. Example:
// half_x = 50, hw = 10, k = 200 and a line along +x from the centre give the tip (70,0) and the
// feet (23,33) and (23,-33).
int td_round_piece(const TdHit& hit, std::int32_t hw, int k, DbPoint* out)
{
    const DbPoint c{hit.x, hit.y};
    const double r = double(hit.group->half_x) + double(std::int64_t(hw) * k / 100);
    double t[2];
    // The hit is inside the widened circle, so exactly one crossing means the segment is long
    // enough to carry the tip. No crossing means it ends too soon.
    if (td_circle_params(hit.p, hit.q, c, r, t) != 1)
        return 0;
    const DbPoint tip = td_at(hit.p, hit.q, t[0]);
    const double inner = double(hit.group->half_x) - hw;
    const double ex = double(tip.x) - c.x, ey = double(tip.y) - c.y;
    const double dist = std::hypot(ex, ey);
    // Without a positive inner radius and a tip beyond it there is no tangent; it also keeps the
    // acos argument below 1.
    if (inner <= 0 || dist <= inner)
        return 0;
    // The radius to a tangent point is perpendicular to the tangent, so the angle at the centre
    // between tip and foot has cosine inner / dist.
    const double base = std::atan2(ey, ex), spread = std::acos(inner / dist);
    out[0] = {td_round(c.x + inner * std::cos(base + spread)), td_round(c.y + inner * std::sin(base + spread))};
    out[1] = tip;
    out[2] = {td_round(c.x + inner * std::cos(base - spread)), td_round(c.y + inner * std::sin(base - spread))};
    return 3;
}

}  // namespace

int td_segment_hits(PadLocGroup* group, std::int32_t x, std::int32_t y, DbPoint a, DbPoint b, TdHit* out)
{
    const int shape = td_shape(group);
    if (shape == kTdRectangle || shape == kTdSquare)
        return td_box_hits(group, x, y, a, b, out);
    if (shape == kTdRound)
        return td_circle_hits(group, x, y, a, b, out);
    return 0;
}

// Returns 0 when the flash would not fit. half_x + hw is the mean of the widths 2 * half_x and 2 *
// hw.
std::int32_t td_pad_diameter(const TdHit& hit, std::int32_t hw)
{
    if (!td_boxed(hit.group))
        return hit.group->half_x + hw;
    const Box box = td_box(hit);
    const DbPoint p = hit.p;
    // On a box the diameter is half the edge's length plus hw, and the flash must not reach past
    // either corner. An edge of 100 with hw = 10 gives 60, so the hit must be at least 30 from
    // both corners.
    if (p.y == box.maxy || p.y == box.miny) {
        const std::int32_t d = (box.maxx - box.minx) / 2 + hw;
        return p.x - d / 2 >= box.minx && p.x + d / 2 <= box.maxx ? d : 0;
    }
    if (p.x == box.maxx || p.x == box.minx) {
        const std::int32_t d = (box.maxy - box.miny) / 2 + hw;
        return p.y - d / 2 >= box.miny && p.y + d / 2 <= box.maxy ? d : 0;
    }
    return 0;
}

// Fills out with the sizes, in percent of hw, of the nested pieces for one hit: multiples of a
// step s and then m itself. The outermost piece m comes last and is written even when no smaller
// one fits below it. Returns the count.
int td_fan(const TdHit& hit, int m, int* out, int out_room)
{
    int n = 0;
    const double dx = double(hit.q.x) - hit.p.x, dy = double(hit.q.y) - hit.p.y;
    // A step of 200 spaces the pieces one full line width apart for a line leaving squarely.
    int s = 200, last = 0;
    if (td_boxed(hit.group)) {
        const std::int64_t ax = std::llabs(std::int64_t(hit.q.x) - hit.p.x);
        const std::int64_t ay = std::llabs(std::int64_t(hit.q.y) - hit.p.y);
        // The slant lowers the step from 200 towards 100 at 45 degrees. With ax = 50, ay = 100 and
        // m = 500 the step is 150 and last is 350, so the result is 150, 300, 500.
        if (ax != 0 && ay != 0)
            s = int(200 - 100 * (ax < ay ? ax : ay) / (ax < ay ? ay : ax));
        last = m > s && s > 100 ? m - s : 0;
    } else {
        const double ux = double(hit.x) - hit.p.x, uy = double(hit.y) - hit.p.y;
        const double du = std::hypot(ux, uy), dd = std::hypot(dx, dy);
        if (du > 0 && dd > 0) {
            // Length of the segment's part at right angles to the radius through the hit; divided
            // by dd it is the sine of the angle between them. A radial line keeps s = 200, and
            // with m = 500 the limit is 400, giving 200, 400, 500.
            const double across = std::fabs(dx * uy - dy * ux) / du;
            s = 200 - int(100 * across / dd);
        }
        last = m > s && s >= 100 ? m - s / 2 : 0;
    }
    // One place is held back for m, so a full array loses inner pieces and not the outermost one.
    for (int k = s; s > 0 && k <= last && n < out_room - 1; k += s)
        out[n++] = k;
    if (n < out_room)
        out[n++] = m;
    return n;
}

int td_piece(const TdHit& hit, std::int32_t hw, int k, DbPoint* out)
{
    return td_boxed(hit.group) ? td_rect_piece(hit, hw, k, out) : td_round_piece(hit, hw, k, out);
}

// ---- the engine ------------------------------------------------------------

namespace {

// Room for the sizes of one hit's pieces, the outermost included.
constexpr int kTdMaxFan = 64;

// whether a line Item's first vertex carries the teardrop mark
bool td_line_marked(Item* item)
{
    const VertexNode* v = item ? vtx_first(itm_vertices(item)) : nullptr;
    return v && (v->type & kTdMark);
}

ListHead* td_item_owner(AppState* app, void* net)
{
    return net ? net_items(static_cast<NetRec*>(net)) : dsn_item_list(app);
}

ListHead* td_pad_owner(AppState* app, PadNode* pad) { return pad->net ? net_pads(pad->net) : dsn_pad_list(app); }

// the walk's current line's vertices into run->points; the count
int td_points(ItemWalk* cursor, const WalkDesc& d, TdRun* run)
{
    if (run->points.size() < std::size_t(d.vertex_count) + 1)
        run->points.resize(std::size_t(d.vertex_count) + 1);
    return padloc_line_points(cursor, run->points.data());
}

// Calls visit(hit) for each indexed pad of a group larger than hw whose
// grown box meets segment a-b's box.
template <class Visit>
void td_segment_pads(PadLocGroup* groups, std::int32_t hw, DbPoint a, DbPoint b, Visit visit)
{
    for (PadLocGroup* g = groups; g; g = g->next) {
        // A line at least as wide as the pad leaves no room for a teardrop.
        if (g->half_x <= hw)
            continue;
        // Widened to 64 bits first, so that growing the box near the ends of the 32-bit range
        // cannot wrap.
        const std::int64_t minx = std::min(a.x, b.x) - std::int64_t(g->half_x);
        const std::int64_t maxx = std::max(a.x, b.x) + std::int64_t(g->half_x);
        const std::int64_t miny = std::min(a.y, b.y) - std::int64_t(g->half_y);
        const std::int64_t maxy = std::max(a.y, b.y) + std::int64_t(g->half_y);
        padloc_walk_box(g, minx, miny, maxx, maxy, [&](PadLocColumn*, PadLocRow*, const PadLocHit& hit) {
            visit(hit);
            return true;
        });
    }
}

void td_report(AppState* app, TdRun* run, const char* what, DbPoint at, LayerRec* layer)
{
    if (run->report)
        std::fprintf(run->report, "Could not put %s teardrop at %s on layer %d\n", what,
                     unit_format_xy_cur_trimmed(app, at.x, at.y), lyr_number(layer) + 1);
    // Counted even when there is no report to write to.
    ++run->warnings;
}

// A round flash of diameter d at the hit, in the line's net; false when the
// table is full or the DRC refused it (then kept for td_finish).
bool td_make_pad(AppState* app, TdRun* run, const TdHit& hit, std::int32_t d, LayerRec* layer, NetRec* net, int drc)
{
    const int index = apt_table_find_or_add_shape(app->apertures, 1, d, d, 0.0, nullptr, nullptr);
    if (index < 0)
        return false;
    ListHead* list = net ? net_pads(net) : dsn_pad_list(app);
    PadNode* pad = pad_create(app, list, hit.p.x, hit.p.y, layer, index, net, 1);
    if (!pad)
        return false;
    // A refused pad goes into the list with its owner, because pad_delete needs that owner again
    // in td_finish. The mark is set only on pads that are kept.
    if (drc && drc_new_pad_violates(app, pad, layer)) {
        run->rejected_pads.emplace_back(pad, list);
        return false;
    }
    pad->flags |= kTdMark;
    return true;
}

// One piece as a line of marked vertices with the line's D-code.
bool td_make_line(AppState* app, TdRun* run, const DbPoint* pts, int n, LayerRec* layer, int dcode, NetRec* net,
                  int drc)
{
    ListHead* vertices = vtx_list_new();
    if (!vertices)
        return false;
    for (int i = 0; i < n; ++i)
        if (VertexNode* v = vtx_append(vertices, pts[i].x, pts[i].y, 0))
            v->type |= kTdMark;
    DrawAttr attr{};
    attr.layer = layer;
    attr.dcode = dcode;
    attr.flags = 0;
    attr.width = -1;
    if (net) {
        ListHead* list = net_items(net);
        Item* line = itm_add_line(app, list, vertices, &attr, net, 1);
        if (!line)
            return false;
        if (drc && drc_new_line_violates(app, line, layer)) {
            run->rejected_lines.emplace_back(line, list);
            return false;
        }
        return true;
    }
    // A piece without a net goes to run->loose_lines with undo recording off, and a refused one is
    // deleted on the spot instead of waiting for td_finish. The earlier recording state is put
    // back on the single way out, so a caller that had it off keeps it off.
    const int recording = undo_recording();
    undo_set_recording(0);
    Item* line = itm_add_line(app, run->loose_lines, vertices, &attr, nullptr, 0);
    bool kept = line != nullptr;
    if (line && drc && drc_new_line_violates(app, line, layer)) {
        itm_delete(app, run->loose_lines, line, 0);
        kept = false;
    }
    undo_set_recording(recording);
    return kept;
}

// Makes the teardrop of one hit: a single flash in mode 1, otherwise a fan of V pieces.
void td_hit_teardrops(AppState* app, TdRun* run, const TdHit& hit, std::int32_t hw, int dcode, LayerRec* layer,
                      NetRec* net, int m, int drc, int mode)
{
    if (mode == 1) {
        const std::int32_t d = td_pad_diameter(hit, hw);
        // A flash that does not fit the edge is passed over without a warning; only a failed
        // creation is reported.
        if (d <= 0)
            return;
        if (!td_make_pad(app, run, hit, d, layer, net, drc))
            td_report(app, run, "pad", hit.p, layer);
        return;
    }
    int k[kTdMaxFan];
    const int n = td_fan(hit, m, k, kTdMaxFan);
    bool kept = false, last = false;
    for (int i = 0; i < n; ++i) {
        DbPoint pts[3];
        const int count = td_piece(hit, hw, k[i], pts);
        // A negative count is a hit at a corner and counts as settled. Zero points, a failed
        // creation or a DRC refusal count as not made.
        last = count < 0 || (count > 0 && td_make_line(app, run, pts, count, layer, dcode, net, drc));
        kept = kept || last;
    }
    // Warns once per hit, and only if no piece of the fan was kept; a fan that is partly refused
    // stays silent.
    if (!last && !kept)
        td_report(app, run, "line", hit.p, layer);
}

struct TdLine {
    Item* item;
    NetRec* net;
};

}  // namespace

// Removes marked lines and marked pads on the layer that touch an indexed pad. Marked ones that
// touch none stay. Both kinds are gathered first and deleted after their walk, so the walk never
// stands on a deleted node.
int td_delete_old(AppState* app, PadLocGroup* groups, LayerRec* layer, TdRun* run)
{
    std::vector<std::pair<Item*, ListHead*>> lines;
    ItemWalk* cursor = nullptr;
    WalkDesc d{};
    for (int r = walk_items_first(app, layer, &cursor, &d); r == kWalkDelivered; r = walk_items_next(app, cursor, &d)) {
        Item* item = walk_items_current(cursor);
        // Lines belonging to a component are left alone, here and in td_make_layer.
        if (walk_desc_kind(&d) != kItemLine || walk_items_component(cursor) || !td_line_marked(item))
            continue;
        const int n = td_points(cursor, d, run);
        bool touches = false;
        for (int i = 0; i + 1 < n && !touches; ++i)
            for (PadLocGroup* g = groups; g && !touches; g = g->next) {
                const DbPoint a = run->points[std::size_t(i)], b = run->points[std::size_t(i) + 1];
                padloc_walk_box(g, std::int64_t(std::min(a.x, b.x)) - g->half_x,
                                std::int64_t(std::min(a.y, b.y)) - g->half_y,
                                std::int64_t(std::max(a.x, b.x)) + g->half_x,
                                std::int64_t(std::max(a.y, b.y)) + g->half_y,
                                [&](PadLocColumn*, PadLocRow*, const PadLocHit& hit) {
                                    touches = padloc_segment_hits_pad(&hit, a.x, a.y, b.x, b.y) != 0;
                                    // touches is assigned and not accumulated, so the walk is told
                                    // to stop at the first contact; a later pad would otherwise
                                    // overwrite it with false.
                                    return !touches;
                                });
            }
        if (touches)
            lines.emplace_back(item, td_item_owner(app, walk_items_node_owner(cursor)));
    }
    for (auto& [item, list] : lines)
        itm_delete(app, list, item, 1);

    std::vector<PadNode*> pads;
    FlashWalk* fc = nullptr;
    WalkFlash f{};
    for (int r = walk_flash_first(app, layer, &fc, &f); r == kWalkDelivered; r = walk_flash_next(app, fc, &f)) {
        PadNode* pad = walk_flash_pad(fc);
        if (!pad || !(pad->flags & kTdMark))
            continue;
        Aperture* own = apt_table_get(app->apertures, f.aperture);
        // Half the largest dimension reaches at least as far as the flash does from its centre, so
        // the box search only narrows the candidates and the exact distance decides. Distance 0,
        // mere contact, counts as touching.
        const std::int32_t reach = own ? apt_max_dimension(own) / 2 : 0;
        bool touches = false;
        for (PadLocGroup* g = groups; g && !touches; g = g->next)
            padloc_walk_box(g, std::int64_t(f.x) - reach - g->half_x, std::int64_t(f.y) - reach - g->half_y,
                            std::int64_t(f.x) + reach + g->half_x, std::int64_t(f.y) + reach + g->half_y,
                            [&](PadLocColumn*, PadLocRow*, const PadLocHit& hit) {
                                touches = own && g->aperture &&
                                          apt_distance_to_flash(own, g->aperture, f.x, f.y, hit.x, hit.y, nullptr,
                                                                nullptr) <= 0;
                                return !touches;
                            });
        if (touches)
            pads.push_back(pad);
    }
    for (PadNode* pad : pads)
        pad_delete(app, td_pad_owner(app, pad), pad, 1);
    return 0;
}

// For each unmarked line on the layer, finds the crossings of its segments with the indexed pads
// and makes a teardrop at each hit. Returns 0 when done or 9 when the progress display asks to
// stop; teardrops made up to then remain. Mode 3 makes nothing.
int td_make_layer(AppState* app, PadLocGroup* groups, LayerRec* layer, TdRun* run, int m, int drc, long* done,
                  long total, long step, int mode)
{
    if (mode == 3)
        return 0;
    // the lines first: the new pieces join the walked lists
    std::vector<TdLine> lines;
    ItemWalk* cursor = nullptr;
    WalkDesc d{};
    for (int r = walk_items_first(app, layer, &cursor, &d); r == kWalkDelivered; r = walk_items_next(app, cursor, &d)) {
        Item* item = walk_items_current(cursor);
        // Marked lines are teardrop pieces themselves and must not get teardrops of their own.
        if (walk_desc_kind(&d) == kItemLine && !walk_items_component(cursor) && item && !td_line_marked(item))
            lines.push_back({item, static_cast<NetRec*>(walk_items_node_owner(cursor))});
    }
    long since = 0;
    std::vector<TdHit> hits;
    for (const TdLine& line : lines) {
        Aperture* own = apt_table_get(app->apertures, itm_aperture(line.item));
        const std::int32_t hw = own ? apt_size_x(own) / 2 : 0;
        hits.clear();
        std::vector<DbPoint> pts;
        for (const VertexNode* v = vtx_first(itm_vertices(line.item)); v; v = vtx_next(v)) {
            pts.push_back({v->x, v->y});
            // Ends after one lap if the vertex list links back to its head; the first point is not
            // repeated.
            if (vtx_next(v) == vtx_first(itm_vertices(line.item)))
                break;
        }
        // Written as i + 1 < size because size() - 1 would wrap for a line with no vertices.
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            td_segment_pads(groups, hw, pts[i], pts[i + 1], [&](const PadLocHit& pad) {
                TdHit two[2]{};
                const int n = td_segment_hits(pad.group, pad.x, pad.y, pts[i], pts[i + 1], two);
                for (int j = 0; j < n; ++j)
                    hits.push_back(two[j]);
            });
        for (const TdHit& hit : hits)
            td_hit_teardrops(app, run, hit, hw, itm_aperture(line.item), layer, line.net, m, drc, mode);
        ++since;
        // done runs on across calls, so the caller can show one percentage over several layers. A
        // total of 0 or less turns off both the display and the chance to stop.
        if (since >= step) {
            *done += since;
            since = 0;
            if (total > 0 && !ui_progress("Teardrops", int(*done * 100 / total)))
                return 9;
        }
    }
    *done += since;
    return 0;
}

// Call it after the teardrops are made: until then, the netted lines and the pads refused by the
// DRC are still in their lists. Undo recording is off during the deletion and then restored, and
// the emptied lists make a second call harmless.
void td_finish(AppState* app, TdRun* run)
{
    const int recording = undo_recording();
    undo_set_recording(0);
    for (auto& [item, list] : run->rejected_lines)
        itm_delete(app, list, item, 1);
    for (auto& [pad, list] : run->rejected_pads)
        pad_delete(app, list, pad, 1);
    run->rejected_lines.clear();
    run->rejected_pads.clear();
    undo_set_recording(recording);
}
