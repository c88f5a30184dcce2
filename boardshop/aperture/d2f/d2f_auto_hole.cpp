// Automatic draw-to-flash around a drill hit that lies on no object: a ring
// becomes a Donut aperture, two, three or four thermal pieces become one
// Custom aperture (a new CAP of the design's list 0), and every match of the
// group is converted by that D-code.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "aperture/d2f/d2f.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "poly/poly.h"
#include "model/angle_norm.h"

namespace {

constexpr std::int32_t kDonutPixel = 1587;     // an eighth of a mil
constexpr std::int32_t kDonutMargin = 25400;   // the donut raster's side beyond the group
constexpr std::int32_t kDonutAgree = 3175;     // middles and ring widths agree within this
constexpr std::int32_t kPieceMargin = 12700;   // the pieces' rasters beyond the group
constexpr std::int32_t kPieceLeastPixel = 635;
constexpr int kPieceBlock = 4;                 // a 4 x 4 block of differing pixels is a mismatch
constexpr double kRightAngleSlack = 1.0;       // degrees
constexpr const char* kNoAperture = "Auto D2F: Unable to create new aperture for conversion!";
constexpr const char* kNoCap = "Auto D2F: Unable to create custom aperture for conversion!";

struct P {
    double x, y;
};

std::int32_t hole_w(const Box& b)
{
    return b.maxx - b.minx + 1;
}

std::int32_t hole_h(const Box& b)
{
    return b.maxy - b.miny + 1;
}

double hole_dist(P a, P b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

void hole_tell(AppState* state, const char* text)
{
    // While a macro runs the message is a timed box, so the macro is not held up waiting for an
    // answer.
    if (state->command && state->command->macro_running)
        ui_message_box_timed_excl(state, text, kAutoCaption, 30);
    else
        ui_message_box_style(state, text, kAutoCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// the dark runs of a row or column of a raster
std::vector<std::pair<int, int>> runs_of(const RasterBitmap* b, bool column, int index)
{
    // Both ends of a run are inclusive: the pixels 0 1 1 0 1 give (1,2) and (4,4).
    std::vector<std::pair<int, int>> runs;
    const int n = column ? rst_work_rows(b) : rst_work_columns(b);
    for (int i = 0; i < n;) {
        auto at = [&](int k) { return column ? rst_work_get(b, index, k) : rst_work_get(b, k, index); };
        if (!at(i)) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < n && at(j + 1))
            ++j;
        runs.emplace_back(i, j);
        i = j + 1;
    }
    return runs;
}

// A ring's edges on one line: outer left, inner left, inner right, outer
// right (pixels). Missing edges take the line's last pixel.
void ring_edges(const std::vector<std::pair<int, int>>& runs, int last, int e[4])
{
    // A single run from 10 to 90 on a line ending at 100 gives 10, 90, 100, 100. Its left width of
    // 81 against a right width of 1 then fails ring_agrees, so a solid shape is not taken for a
    // ring.
    e[0] = runs.size() > 0 ? runs[0].first : last + 1;
    e[1] = runs.size() > 0 ? runs[0].second : last;
    e[2] = runs.size() > 1 ? runs[1].first : last;
    e[3] = runs.size() > 1 ? runs[1].second : last;
}

// the line's middles and ring widths agree: 1, with the outer and inner
// spans and the middle in pixels
bool ring_agrees(const int e[4], std::int32_t pixel, double* outer, double* inner, double* middle)
{
    // Edges 10, 19, 80, 89 give both middles at 49.5, ring widths of 10 and 10, an outer span of
    // 80 and an inner span of 60.
    const double outer_mid = (e[0] + e[3]) / 2.0, inner_mid = (e[1] + e[2]) / 2.0;
    const double left = e[1] - e[0] + 1, right = e[3] - e[2] + 1;
    // At the donut pixel of 1587 a difference of two pixels makes 3174 and passes, while three
    // pixels fail.
    if (std::fabs(outer_mid - inner_mid) * pixel > kDonutAgree || std::fabs(left - right) * pixel > kDonutAgree)
        return false;
    *outer = e[3] - e[0] + 1;
    *inner = e[2] - e[1] - 1;
    *middle = (outer_mid + inner_mid) / 2;
    return true;
}

// 7 converted, 6 not a donut, 8 stopped
int donut(AppState* state, D2fAutoJob* job, std::int32_t hx, std::int32_t hy)
{
    const Box& g = job->group_box;
    // Without a tolerance no group is tried as a donut. kAutoNotPad leaves the group untouched, so
    // the thermal test can go on with it.
    if (job->tolerance == 0 || hx < g.minx || hx > g.maxx || hy < g.miny || hy > g.maxy)
        return kAutoNotPad;
    const double bx = (double(g.minx) + g.maxx) / 2, by = (double(g.miny) + g.maxy) / 2;
    if (hole_dist(P{double(hx), double(hy)}, P{bx, by}) >= job->tolerance)
        return kAutoNotPad;
    // The raster is square on the larger side. The margin of about 16 pixels is shared by opposite
    // sides, so the ring has light pixels around it.
    const std::int32_t side = std::max(hole_w(g), hole_h(g)) + kDonutMargin;
    RasterBitmap* b = rst_work_new(kDonutPixel, side, side);
    if (!b)
        return kAutoAbort;
    rst_work_centre(b, std::int32_t(bx), std::int32_t(by));
    int result = kAutoNotPad;
    bool ok = true;
    for (D2fAutoMember* m = job->group; m && ok; m = m->next)
        ok = rst_work_draw_ref(state, b, m->ref);
    if (!ok) {
        rst_work_free(&b);
        return kAutoAbort;
    }
    // The raster is centred on the group's box, so its middle row and column cross the ring
    // through the centre.
    const int mid_row = rst_work_rows(b) / 2, mid_col = rst_work_columns(b) / 2;
    const auto row = runs_of(b, false, mid_row), col = runs_of(b, true, mid_col);
    int re[4], ce[4];
    double ro = 0, ri = 0, rm = 0, co = 0, ci = 0, cm = 0;
    // The column must show exactly two runs, and the second must end before the last row. A row
    // with fewer than two runs is sorted out by ring_agrees.
    if (row.size() <= 2 && col.size() == 2 && col[1].second < rst_work_rows(b) - 1) {
        ring_edges(row, rst_work_columns(b) - 1, re);
        ring_edges(col, rst_work_rows(b) - 1, ce);
        if (ring_agrees(re, kDonutPixel, &ro, &ri, &rm) && ring_agrees(ce, kDonutPixel, &co, &ci, &cm)) {
            // Row and column are averaged and turned into database units: spans of 80 and 82
            // pixels give 81 * 1587 = 128547.
            const std::int32_t outer = std::int32_t((ro + co) / 2 * kDonutPixel);
            const std::int32_t inner = std::int32_t((ri + ci) / 2 * kDonutPixel);
            // Pixel positions count from the point of pixel (0, 0), so the ring's middle is found
            // from there and need not be the middle of the box.
            const DbPoint lo = rst_work_point(b, 0, 0);
            const std::int32_t cx = std::int32_t(lo.x + rm * kDonutPixel);
            const std::int32_t cy = std::int32_t(lo.y + cm * kDonutPixel);
            // This aperture serves the comparison alone and is deleted after drawing; the one for
            // the conversion comes from the table below.
            Aperture* a = apt_from_params(kAptDonut, outer, inner, 0.0, nullptr, nullptr);
            RasterBitmap* shape = a ? rst_work_clone(b) : nullptr;
            if (!shape) {
                apt_delete(a);
                rst_work_free(&b);
                return kAutoAbort;
            }
            // The clone carries the group's pixels, which must go before the ideal ring is drawn.
            rst_work_clear(shape);
            const int drawn = rst_work_draw_aperture(state, shape, a, cx, cy);
            apt_delete(a);
            // After the exclusive-or, the pixels that remain set are those where the drawing and
            // the ideal ring differ.
            rst_work_xor(shape, b);
            // The allowed mismatch grows with the ring, at one percent of the outer size: 1270000
            // / 100 / 1587 gives a block of 8 pixels, while small rings allow none.
            const int block = std::max(1, outer / 100 / kDonutPixel);
            const bool same = drawn && !rst_work_has_block(shape, block, block);
            rst_work_free(&shape);
            if (!drawn)
                result = kAutoAbort;
            else if (same) {
                // whole mils
                const std::int32_t o = (outer + 6350) / 12700 * 12700, i = (inner + 6350) / 12700 * 12700;
                // The comparison used the measured sizes, but the aperture gets the rounded ones:
                // 1276000 becomes 1270000. An equal Donut already in the table is reused.
                const int index = apt_table_find_or_add_shape(state->apertures, kAptDonut, o, i, 0.0, nullptr,
                                                              nullptr);
                if (index < 0) {
                    hole_tell(state, kNoAperture);
                    result = kAutoAbort;
                } else {
                    job->params = D2fConvParams{0, 0, 0, 0, apt_dcode_of_index(index)};
                    // The conversion empties the group and its reference list, so callers must not
                    // read the members after any result but kAutoNotPad.
                    result = d2f_auto_convert(state, job);
                }
            }
        }
    }
    rst_work_free(&b);
    return result;
}

// ---- thermal pieces ----

struct Pieces {
    std::vector<PEGeom*> list;  // the separate polygons, owned by `merged`
    PEGeom* merged = nullptr;
    // Deletes the merged geometry once, and the entries of `list` go with it. Pass Pieces by
    // reference, because a copy would delete the same geometry again.
    ~Pieces()
    {
        if (merged)
            pe_delete_geom(merged);
    }
};

// The distance between two pieces, with the point halfway between their closest points. In a
// thermal this marks the middle of a spoke gap.
struct Gap {
    double width;
    P mid;
};

Gap gap_of(PEGeom* a, PEGeom* b)
{
    DbPoint pa{}, pb{};
    const std::int32_t d = pe_distance(a, b, &pa, &pb);
    return Gap{double(d), P{(double(pa.x) + pb.x) / 2, (double(pa.y) + pb.y) / 2}};
}

double point_distance(PEGeom* g, P p)
{
    DbPoint near{};
    std::int32_t d = 0;
    // The query takes whole units, so the point is rounded to the nearest one.
    pe_dist_to_point(g, std::int32_t(std::lround(p.x)), std::int32_t(std::lround(p.y)), &near, &d);
    return d;
}

// where segment a-b crosses segment c-d; false when they do not
bool crossing(P a, P b, P c, P d, P* x)
{
    const double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
    const double den = rx * sy - ry * sx;
    // Parallel segments, and those of zero length, have no single crossing point and would divide
    // by zero.
    if (std::fabs(den) < 1e-9)
        return false;
    const double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / den;
    const double u = ((c.x - a.x) * ry - (c.y - a.y) * rx) / den;
    // Both parameters must lie within their segments, ends included. For (0,0)-(10,0) and
    // (5,-5)-(5,5) both are 0.5, and the crossing is (5,0).
    if (t < 0 || t > 1 || u < 0 || u > 1)
        return false;
    *x = P{a.x + t * rx, a.y + t * ry};
    return true;
}

double segment_distance(P a, P b, P p)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
    // A segment of zero length is treated as its first point. The clamp below measures a point
    // beyond an end to that end and not to the endless line.
    double t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    return hole_dist(p, P{a.x + t * dx, a.y + t * dy});
}

// the angle at x from a to b is a right angle (90 or 270 degrees)
bool right_angle(P x, P a, P b)
{
    double deg = (std::atan2(b.y - x.y, b.x - x.x) - std::atan2(a.y - x.y, a.x - x.x)) * 180 / M_PI;
    // The difference of two atan2 angles can be negative or exceed a full turn, so it is brought
    // into one turn first. A right angle in the other direction, -90, then reads as 270.
    deg = angle_raise(deg, 360.0, 0);
    deg = angle_lower(deg, 360.0, 360);
    return std::fabs(deg - 90) <= kRightAngleSlack || std::fabs(deg - 270) <= kRightAngleSlack;
}

// The work rasters of the piece tests: centred on the centre, a pixel of the
// smallest pen among the members (at least 635 units).
struct PieceRasters {
    AppState* state;
    D2fAutoJob* job;
    // Set this before asking for a raster: empty() centres on it and draw() turns the pieces about
    // it.
    P centre;
    std::int32_t pixel;
    std::int32_t side;
    // Set by any failure and not cleared again, so thermal_centre can make several rasters and
    // test once at the end.
    bool failed = false;

    // All rasters share size, pixel and centre, so they can be combined pixel by pixel. The caller
    // frees the result.
    RasterBitmap* empty()
    {
        RasterBitmap* b = rst_work_new(pixel, side, side);
        if (!b) {
            failed = true;
            return nullptr;
        }
        rst_work_centre(b, std::int32_t(std::lround(centre.x)), std::int32_t(std::lround(centre.y)));
        return b;
    }
    RasterBitmap* group()
    {
        RasterBitmap* b = empty();
        for (D2fAutoMember* m = job->group; b && m; m = m->next)
            if (!rst_work_draw_ref(state, b, m->ref)) {
                rst_work_free(&b);
                failed = true;
            }
        return b;
    }
    // a piece turned about the centre by each of the angles, drawn dark
    void draw(RasterBitmap* b, PEGeom* piece, std::initializer_list<double> angles)
    {
        for (double deg : angles) {
            // At 0 degrees the piece is copied, not rotated, so there is a separate geometry to
            // delete in either case and the original is kept.
            PEGeom* turned = deg == 0 ? pe_copy(piece)
                                      : pe_rotate_copy(piece, std::int32_t(std::lround(centre.x)),
                                                       std::int32_t(std::lround(centre.y)), deg);
            if (!turned) {
                failed = true;
                return;
            }
            ListHead items{};
            DrawAttr attr{job->layer, -1, 0, 0};
            // The raster is drawn from items, so the polygon is turned into a temporary list that
            // is freed after drawing.
            pe_geom_to_items(turned, &attr, 0, &items);
            pe_delete_geom(turned);
            for (Item* it = itm_first(&items); it; it = itm_next(it))
                if (!rst_work_draw_item(state, b, it))
                    failed = true;
            itm_list_free_items(&items);
        }
    }
};

bool same_raster(const RasterBitmap* a, RasterBitmap* b)
{
    // The second raster is overwritten with the difference, so it must not be needed afterwards.
    // Thin differences along edges pass; a solid block of differing pixels does not.
    rst_work_xor(b, a);
    return !rst_work_has_block(b, kPieceBlock, kPieceBlock);
}

// The thermal tests by the number of pieces: 1 and the centre when the group
// is one, 0 not, -1 out of memory.
int thermal_centre(AppState* state, D2fAutoJob* job, Pieces& pc, P hit, double t, P* centre,
                   std::int32_t pixel)
{
    const std::size_t n = pc.list.size();
    const std::int32_t side = std::max(hole_w(job->group_box), hole_h(job->group_box)) + kPieceMargin;
    // The work starts about the drill hit; the three-piece and four-piece cases move the centre to
    // the crossing they find.
    PieceRasters pr{state, job, hit, pixel, side};
    if (n == 2) {
        PEGeom* a = pc.list[0];
        PEGeom* b = pc.list[1];
        const Gap gap = gap_of(a, b);
        // The gap's middle is mirrored through the hit and should land in the middle of the other
        // gap. With the hit at (0,0) and a gap of 200 at (0,1000), the point is (0,-1000).
        const P r{2 * hit.x - gap.mid.x, 2 * hit.y - gap.mid.y};
        const std::int32_t rx = std::int32_t(std::lround(r.x)), ry = std::int32_t(std::lround(r.y));
        if (pe_pt_in_polys(a, rx, ry) || pe_pt_in_polys(b, rx, ry))
            return 0;
        const double da = point_distance(a, r), db = point_distance(b, r);
        // In that example both pieces are 100 away and the sum equals the gap of 200. A point off
        // the middle, or a second gap of another width, fails here.
        if (std::fabs(da - db) > t || std::fabs(da + db - gap.width) > t)
            return 0;
        *centre = hit;
        pr.centre = hit;
        RasterBitmap* group = pr.group();
        RasterBitmap* made = pr.empty();
        if (made)
            pr.draw(made, a, {0, 180});
        const bool match = group && made && !pr.failed && same_raster(group, made);
        rst_work_free(&group);
        rst_work_free(&made);
        return pr.failed ? -1 : match ? 1 : 0;
    }
    if (n == 3) {
        PEGeom* p[3] = {pc.list[0], pc.list[1], pc.list[2]};
        const Gap ab = gap_of(p[0], p[1]), ac = gap_of(p[0], p[2]), bc = gap_of(p[1], p[2]);
        // All three gaps must have the same width within the tolerance, compared pair by pair.
        if (std::fabs(ab.width - ac.width) > t || std::fabs(ab.width - bc.width) > t ||
            std::fabs(ac.width - bc.width) > t)
            return 0;
        // Each row tries another gap as the odd one: the first two should face each other across
        // the hit, and the third lies at a right angle to them.
        const Gap* pairs[3][3] = {{&ab, &ac, &bc}, {&ab, &bc, &ac}, {&ac, &bc, &ab}};
        for (const auto& pair : pairs) {
            const P p1 = pair[0]->mid, p3 = pair[1]->mid, p2 = pair[2]->mid;
            if (segment_distance(p1, p3, hit) > t)
                continue;
            // The line from P2 through the hit is extended to twice its length, so that it can
            // cross the line between P1 and P3. With gaps at (-1000,0), (1000,0) and (0,1000), it
            // crosses at (0,0).
            const P beyond{2 * hit.x - p2.x, 2 * hit.y - p2.y};
            P x{};
            if (!crossing(p2, beyond, p1, p3, &x) || hole_dist(x, hit) > t || !right_angle(x, p1, p2))
                continue;
            *centre = x;
            pr.centre = x;
            // the large piece holds the point opposite P2; a small one does not
            const P opposite{2 * x.x - p2.x, 2 * x.y - p2.y};
            PEGeom* large = nullptr;
            PEGeom* small = nullptr;
            for (PEGeom* piece : p) {
                Box b{};
                pe_get_bounds(piece, &b);
                // The piece's box is enough here. The opposite point lies where the fourth gap
                // would be, and the large piece spans that place.
                const bool holds = opposite.x >= b.minx && opposite.x <= b.maxx && opposite.y >= b.miny &&
                                   opposite.y <= b.maxy;
                if (holds)
                    large = piece;
                else
                    small = piece;
            }
            // Both sizes are needed. If two small pieces qualify, the last one serves as the
            // sample for all quarters.
            if (!large || !small)
                return 0;
            RasterBitmap* g1 = pr.group();
            RasterBitmap* g2 = pr.group();
            RasterBitmap* four = pr.empty();
            RasterBitmap* two = pr.empty();
            bool match = false;
            if (g1 && g2 && four && two) {
                // Four turned small pieces make a thermal with four gaps. Against the group, the
                // difference is the bridge the large piece has in place of the fourth gap.
                pr.draw(four, small, {0, 90, 180, 270});
                // Two turned large pieces bridge the gap at P2 as well, so the difference from the
                // group lies there. Half a turn carries it onto the first difference, and the two
                // must then match.
                pr.draw(two, large, {0, 180});
                rst_work_xor(four, g1);
                rst_work_xor(two, g2);
                RasterBitmap* back = rst_work_turned(two, 180);
                if (!back)
                    pr.failed = true;
                else
                    match = !pr.failed && same_raster(four, back);
                rst_work_free(&back);
            }
            for (RasterBitmap* r : {g1, g2, four, two})
                rst_work_free(&r);
            // The first arrangement that passes the geometric tests decides; the remaining rows
            // are not tried after it.
            return pr.failed ? -1 : match ? 1 : 0;
        }
        return 0;
    }
    if (n == 4) {
        PEGeom* a = pc.list[0];
        PEGeom* others[3] = {pc.list[1], pc.list[2], pc.list[3]};
        // the piece opposite A: A's gaps to the other two equal, and A farther from it
        // {opposite, the two whose gaps to A must be equal}, in the order tried
        const int order[3][3] = {{2, 0, 1}, {1, 0, 2}, {0, 1, 2}};
        int opp = -1;
        for (const auto& o : order) {
            const Gap gu = gap_of(a, others[o[1]]), gv = gap_of(a, others[o[2]]), go = gap_of(a, others[o[0]]);
            // Gaps of 200, 200 and 900 from A single out the third piece as the one across the
            // centre, since neighbours are nearer than the opposite piece.
            if (std::fabs(gu.width - gv.width) <= t && go.width > gu.width && go.width > gv.width) {
                opp = o[0];
                break;
            }
        }
        if (opp < 0)
            return 0;
        PEGeom* d = others[opp];
        // B and C are the two pieces left over: for an opposite index of 0 they are 1 and 2, for 1
        // they are 0 and 2, for 2 they are 0 and 1.
        PEGeom* b = others[opp == 0 ? 1 : 0];
        PEGeom* c = others[opp == 2 ? 1 : 2];
        const Gap g_ab = gap_of(a, b), g_ac = gap_of(a, c), g_db = gap_of(d, b), g_dc = gap_of(d, c);
        // A's own two gaps were already found equal, so comparing D's gaps with each other and
        // with A-B covers all four.
        if (std::fabs(g_db.width - g_dc.width) > t || std::fabs(g_db.width - g_ab.width) > t)
            return 0;
        P x{};
        // Gap A-B faces D-C, and A-C faces D-B. The lines joining facing gaps must cross near the
        // hit at a right angle, and the crossing becomes the centre.
        if (!crossing(g_ab.mid, g_dc.mid, g_ac.mid, g_db.mid, &x) || hole_dist(x, hit) > t ||
            !right_angle(x, g_ab.mid, g_ac.mid))
            return 0;
        *centre = x;
        pr.centre = x;
        RasterBitmap* group = pr.group();
        RasterBitmap* made = pr.empty();
        if (made)
            pr.draw(made, a, {0, 90, 180, 270});
        const bool match = group && made && !pr.failed && same_raster(group, made);
        rst_work_free(&group);
        rst_work_free(&made);
        return pr.failed ? -1 : match ? 1 : 0;
    }
    // A group of one piece, or of more than four, is not a thermal.
    return 0;
}

// The pieces become a Custom aperture about the centre: 7 converted, 6 the
// group stays, 8 stopped.
int custom_from_pieces(AppState* state, D2fAutoJob* job, Pieces& pc, P centre)
{
    ApertureTable* table = state->apertures;
    // Looked up before the CAP is made, so a full table stops here without adding anything to the
    // list.
    const int free_entry = apt_table_first_free(table);
    if (free_entry < 0) {
        hole_tell(state, kNoAperture);
        return kAutoAbort;
    }
    LibList* caps = cap_library(state, 0);
    CapRec* cap = caps ? cap_new_named_by_size(state, hole_w(job->group_box), hole_h(job->group_box)) : nullptr;
    if (!cap) {
        hole_tell(state, kNoCap);
        return kAutoAbort;
    }
    cap_list_append(caps, cap);
    ListHead items{};
    DrawAttr attr{job->layer, -1, 0, 0};
    pe_geom_to_items(pc.merged, &attr, 0, &items);
    // the matcher flashes each copy at the centre of its members' box, which
    // can lie off the thermal's centre (a three-piece thermal is not
    // symmetric): the geometry is taken about that point so the copper
    // stays where it was
    (void)centre;
    const Box& g = job->group_box;
    const std::int32_t cx = std::int32_t((std::int64_t(g.minx) + g.maxx) / 2);
    const std::int32_t cy = std::int32_t((std::int64_t(g.miny) + g.maxy) / 2);
    // Items are stored relative to the centre of the group's box, the same point the matcher
    // places its flash on.
    const int converted = dc_items_to_cap(state, cap, nullptr, &items, cx, cy);
    itm_list_free_items(&items);
    // An equal CAP already in the list takes the place of the new one, and everything below must
    // use that record.
    if (CapRec* same = cap_drop_if_duplicate(state, caps, cap))
        cap = same;
    // An aperture that already uses this CAP is reused; otherwise the free entry found at the
    // start is filled.
    int index = apt_table_first_with_cap(table, cap);
    if (index < 0) {
        Aperture* a = apt_create(kAptCustom);
        if (!a) {
            hole_tell(state, kNoAperture);
            return kAutoAbort;
        }
        apt_set_cap(a, cap);
        Aperture* held = a;
        // If the table does not accept the aperture, it still belongs to this function and is
        // deleted.
        if (apt_table_set(table, free_entry, &held) != 1) {
            apt_delete(a);
            hole_tell(state, kNoAperture);
            return kAutoAbort;
        }
        index = free_entry;
    }
    if (!converted)
        return kAutoNotPad;
    // The group is converted by D-code alone; the other parameters stay zero.
    job->params = D2fConvParams{0, 0, 0, 0, apt_dcode_of_index(index)};
    return d2f_auto_convert(state, job);
}

}  // namespace

CapRec* cap_new_named_by_size(AppState* state, std::int32_t width, std::int32_t height)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s%sX%s", apt_type_long_name(kAptCustom),
                  unit_format_db_cur_trimmed(state, width), unit_format_db_cur_trimmed(state, height));
    // the name is one word
    for (char* c = name; *c; ++c)
        if (*c == ' ')
            *c = '_';
    CapRec* cap = cap_new(name);
    if (!cap)
        return nullptr;
    // a taken name gets a number; the geometry is compared once it is made
    cap_make_name_unique(cap_library(state, 0), cap);
    // The record is not on the list yet; the caller appends it.
    return cap;
}

int d2f_auto_around_hole(AppState* state, D2fAutoJob* job, std::int32_t hx, std::int32_t hy, ListHead* window)
{
    // The donut test runs first, on the group as it was handed in, so its members and boxes must
    // be up to date.
    int r = donut(state, job, hx, hy);
    if (r != kAutoNotPad)
        return r == kAutoAbort ? kAutoAbort : r;
    // every object of the window inside a square about the hit joins
    const Box& g0 = job->group_box;
    // The square reaches as far as the group's farthest side from the hit, plus the tolerance. A
    // box from -900 to 1000 around a hit at 0 gives 1000, and with a tolerance of 10 the half side
    // is 1010.
    const std::int64_t far = std::max({std::abs(std::int64_t(g0.minx) - hx), std::abs(std::int64_t(g0.maxx) - hx),
                                       std::abs(std::int64_t(g0.miny) - hy), std::abs(std::int64_t(g0.maxy) - hy)});
    const std::int64_t half = far + job->tolerance;
    for (ItemRef* ref = static_cast<ItemRef*>(window->first); ref;) {
        ItemRef* next = ref->next;
        Box b{};
        // The object must lie wholly inside the square; one that merely reaches into it, such as a
        // trace passing by, stays out.
        if (!d2f_auto_examined(job, ref) && ref_extents(state, ref, &b) && b.minx >= hx - half &&
            b.maxx <= hx + half && b.miny >= hy - half && b.maxy <= hy + half) {
            // Objects that join leave the caller's window list and belong to the group, even if
            // the thermal test fails later.
            ref_list_remove(window, ref);
            if (!d2f_auto_group_add(state, job, ref)) {
                ref_release(ref);
                d2f_auto_no_memory(state);
                return kAutoAbort;
            }
        }
        ref = next;
    }
    // The added objects may have moved the box, and the centre test and the raster sizes below
    // depend on it.
    d2f_auto_group_boxes(job);
    const Box& g = job->group_box;
    const P hit{double(hx), double(hy)};
    const P box_centre{(double(g.minx) + g.maxx) / 2, (double(g.miny) + g.maxy) / 2};
    if (hole_dist(hit, box_centre) > job->tolerance)
        return kAutoNotPad;
    Pieces pc;
    // Undo recording is off while the temporary polygons are made and restored right after, before
    // any return.
    undo_push_recording(0);
    int status = 0;
    pc.merged = pe_from_ref_list(state, &job->refs, &status);
    undo_pop_recording();
    if (!pc.merged)
        return kAutoNotPad;
    // Drawing merges into a list when it falls into separate pieces; a single polygon is stored as
    // the one entry.
    if (pe_is_list(pc.merged))
        for (PEGeom* piece = pe_first_geom(pc.merged); piece; piece = pe_next_geom(piece))
            pc.list.push_back(piece);
    else
        pc.list.push_back(pc.merged);
    std::int32_t pixel = 0;
    for (D2fAutoMember* m = job->group; m; m = m->next) {
        const std::int32_t pen = d2f_auto_pen(state, m->ref);
        // Zero pens are skipped and 0 means none found yet: pens of 0, 5000 and 3000 give 3000.
        // Without any pen the least pixel applies.
        if (pen > 0)
            pixel = pixel == 0 ? pen : std::min(pixel, pen);
    }
    pixel = std::max(pixel, kPieceLeastPixel);
    // Two percent of the larger side: a thermal 100000 wide allows gaps and centres to differ by
    // 2000.
    const double t = std::max(hole_w(g), hole_h(g)) / 50.0;
    P centre{};
    const int found = thermal_centre(state, job, pc, hit, t, &centre, pixel);
    if (found < 0) {
        d2f_auto_no_memory(state);
        return kAutoAbort;
    }
    if (!found)
        return kAutoNotPad;
    return custom_from_pieces(state, job, pc, centre);
}
