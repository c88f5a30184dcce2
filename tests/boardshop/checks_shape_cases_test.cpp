// The distance engine's worked cases: the numbers of the flash-line and
// polygon rules, the pairs that are not measured, the running minimum,
// NC path pieces, and the conversion of item references to shapes.
#include <cmath>
#include <vector>

#include "checks/shape_internal.h"
#include "checks_shape_util.h"
#include "design_fixture.h"
#include "display/display.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

constexpr std::int32_t kMil = 12700;

// ---- distances ------------------------------------------------------------------

struct ChkCase {
    const char* name;
    std::int32_t distance;
};

TEST(ChkShapeCases, WorkedNumbers)
{
    chk_test::App app;
    chk_test::Services services;
    ListHead* h_line = chk_test::points_list({{0, 0}, {100 * kMil, 0}});
    ListHead* single = chk_test::points_list({{0, 0}});
    ListHead* across = chk_test::points_list({{0, -50 * kMil}, {0, 50 * kMil}});
    ShapeRec line20 = chk_test::line(h_line, app.round(20 * kMil));
    DbPoint pa{-1, -1}, pb{-1, -1};
    struct Row {
        ChkCase c;
        ShapeRec a, b;
    };
    ShapeRec rect_item{};
    rect_item.kind = kShapeRect;
    ShapeRec symbol{};
    symbol.kind = kShapeBox;
    geo_box_from_corners(&symbol.box, 0, 0, 10 * kMil, 10 * kMil);
    const std::vector<Row> rows = {
        {{"10 mil flash 30 mil from a 20 mil line", 15 * kMil}, chk_test::flash(app.round(10 * kMil), 50 * kMil, 30 * kMil), line20},
        {{"the same flash 15 mil from it", 0}, chk_test::flash(app.round(10 * kMil), 50 * kMil, 15 * kMil), line20},
        {{"a flash inside the line's width", 0}, chk_test::flash(app.round(4 * kMil), 50 * kMil, 2 * kMil), line20},
        {{"a line crossing an arc", 0}, chk_test::line(across, app.round(kMil)),
         chk_test::arc(app.round(kMil), {0, 0}, {20 * kMil, 0}, {0, 20 * kMil})},
        {{"a one-vertex line", kChkNothing}, chk_test::line(single, app.round(kMil)), chk_test::flash(app.round(kMil), 0, 0)},
        {{"a rectangle item against a flash", 0}, rect_item, chk_test::flash(app.round(kMil), 0, 0)},
        {{"a drill hit against a symbol", 0}, chk_test::hole(kMil, 100 * kMil, 0), symbol},
    };
    for (Row r : rows) {
        pa = pb = DbPoint{-1, -1};
        EXPECT_EQ(chk_shape_distance(app.ptr(), &r.a, &r.b, &pa, &pb), r.c.distance) << r.c.name;
        if (r.c.distance == 0) {
            // one place for both: where the shapes meet
            EXPECT_EQ(pa.x, pb.x) << r.c.name;
            EXPECT_EQ(pa.y, pb.y) << r.c.name;
        }
        if (r.c.distance == kChkNothing) {
            EXPECT_EQ(pa.x, -1) << r.c.name << ": points untouched";
        }
        // the order of the two shapes does not matter
        EXPECT_EQ(chk_shape_distance(app.ptr(), &r.b, &r.a, &pb, &pa), r.c.distance) << r.c.name << " reversed";
    }
    // the closest points of the 15 mil gap: on the flash's edge and the line's
    ShapeRec f = chk_test::flash(app.round(10 * kMil), 50 * kMil, 30 * kMil);
    ASSERT_EQ(chk_shape_distance(app.ptr(), &f, &line20, &pa, &pb), 15 * kMil);
    EXPECT_EQ(pa.x, 50 * kMil);
    EXPECT_EQ(pa.y, 25 * kMil);
    EXPECT_EQ(pb.x, 50 * kMil);
    EXPECT_EQ(pb.y, 10 * kMil);
    for (ListHead* l : {h_line, single, across})
        vtx_list_free(l, 1);
}

// Overlapping shapes have distance 0 and one place, given as both points: a
// point inside both shapes, checked here with the shapes' own geometry (a
// round flash is a disc, a line of a round aperture the set of points
// within half its width of its segments).
namespace {

double chk_seg_dist(DbPoint p, DbPoint a, DbPoint b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

struct ChkDisc {
    DbPoint at;
    double radius;
    bool holds(DbPoint p) const { return std::hypot(double(p.x) - at.x, double(p.y) - at.y) <= radius + 2; }
};
struct ChkStroke {
    std::vector<DbPoint> points;
    double half;
    bool holds(DbPoint p) const
    {
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            if (chk_seg_dist(p, points[i], points[i + 1]) <= half + 2)
                return true;
        return false;
    }
};

}  // namespace

TEST(ChkShapeCases, OverlappingShapesMeetAtOnePointInsideBoth)
{
    chk_test::App app;
    struct Side {
        std::vector<DbPoint> points;  // one point: a round flash; more: a line
        std::int32_t size;            // the round aperture's diameter
    };
    struct Row {
        const char* name;
        Side a, b;
    };
    const std::vector<Row> rows = {
        {"two diagonal tracks crossing", {{{0, 0}, {100 * kMil, 100 * kMil}}, 8 * kMil},
         {{{0, 100 * kMil}, {100 * kMil, 0}}, 20 * kMil}},
        {"a thin track whose edge runs inside a wide one", {{{0, 0}, {100 * kMil, 0}}, 40 * kMil},
         {{{0, 25 * kMil}, {100 * kMil, 25 * kMil}}, 12 * kMil}},
        {"a track ending inside a pad", {{{70 * kMil, 70 * kMil}}, 60 * kMil},
         {{{-200 * kMil, -300 * kMil}, {75 * kMil, 60 * kMil}}, 8 * kMil}},
        {"two pads overlapping off centre", {{{0, 0}}, 60 * kMil}, {{{35 * kMil, 10 * kMil}}, 30 * kMil}},
        {"a small pad inside a wide track", {{{30 * kMil, -5 * kMil}}, 6 * kMil},
         {{{0, 0}, {100 * kMil, 0}, {100 * kMil, 100 * kMil}}, 40 * kMil}},
        {"a bent track across the board's edge", {{{-50 * kMil, 500 * kMil}, {900 * kMil, 500 * kMil}}, 2 * kMil},
         {{{400 * kMil, 300 * kMil}, {420 * kMil, 480 * kMil}, {440 * kMil, 700 * kMil}}, 10 * kMil}},
    };
    for (const Row& r : rows) {
        std::vector<ListHead*> lists;
        auto shape = [&](const Side& s) {
            if (s.points.size() == 1)
                return chk_test::flash(app.round(s.size), s.points[0].x, s.points[0].y);
            lists.push_back(chk_test::points_list(s.points));
            return chk_test::line(lists.back(), app.round(s.size));
        };
        auto holds = [](const Side& s, DbPoint p) {
            if (s.points.size() == 1)
                return ChkDisc{s.points[0], s.size / 2.0}.holds(p);
            return ChkStroke{s.points, s.size / 2.0}.holds(p);
        };
        ShapeRec a = shape(r.a), b = shape(r.b);
        for (bool reversed : {false, true}) {
            DbPoint pa{-1, -1}, pb{-1, -1};
            const std::int32_t d = reversed ? chk_shape_distance(app.ptr(), &b, &a, &pb, &pa)
                                            : chk_shape_distance(app.ptr(), &a, &b, &pa, &pb);
            EXPECT_EQ(d, 0) << r.name;
            EXPECT_TRUE(pa.x == pb.x && pa.y == pb.y) << r.name << ": one place for both";
            EXPECT_TRUE(holds(r.a, pa) && holds(r.b, pa))
                << r.name << (reversed ? " reversed" : "") << ": (" << pa.x << ", " << pa.y << ") is not inside both";
        }
        for (ListHead* l : lists)
            vtx_list_free(l, 1);
    }
}

TEST(ChkShapeCases, MeetingPointsOfRandomShortsStayWhereTheyWere)
{
    // random overlapping round pads and round-ended tracks (one to three
    // segments): every meeting point, folded into one number, as the probes
    // measured one by one against both shapes gave it
    chk_test::App app;
    std::uint32_t seed = 7;
    auto rnd = [&seed](std::int32_t m) {
        seed = seed * 1664525u + 1013904223u;
        return std::int32_t((seed >> 4) % std::uint32_t(m));
    };
    std::vector<ListHead*> lists;
    auto shape = [&](bool pad) {
        const std::int32_t size = (2 + rnd(40)) * kMil;
        const DbPoint at{rnd(60 * kMil), rnd(60 * kMil)};
        if (pad)
            return chk_test::flash(app.round(size), at.x, at.y);
        std::vector<DbPoint> points{at};
        for (int k = 1 + rnd(3); k > 0; --k)
            points.push_back(DbPoint{points.back().x + rnd(80 * kMil) - 40 * kMil,
                                     points.back().y + rnd(80 * kMil) - 40 * kMil});
        lists.push_back(chk_test::points_list(points));
        return chk_test::line(lists.back(), app.round(size));
    };
    std::uint64_t folded = 0;
    int shorts = 0;
    for (int i = 0; i < 400; ++i) {
        ShapeRec a = shape(i % 3 != 0), b = shape(i % 3 == 1);
        DbPoint pa{}, pb{};
        if (chk_shape_distance(app.ptr(), &a, &b, &pa, &pb) != 0)
            continue;
        ++shorts;
        folded = folded * 1000003u + std::uint32_t(pa.x);
        folded = folded * 1000003u + std::uint32_t(pa.y);
    }
    for (ListHead* l : lists)
        vtx_list_free(l, 1);
    EXPECT_EQ(shorts, 176);
    EXPECT_EQ(folded, 7669621980329011570u);
}

TEST(ChkShapeCases, MeetingPointsOfOblongsAxisLinesAndSliversStayWhereTheyWere)
{
    // oblong flashes at several angles, round ones, tracks of axis-parallel
    // and slanted segments, and pairs that overlap by a few units only (a
    // common box narrower than its grid): every meeting point, folded into
    // one number, as the probes measured one by one against both shapes
    // gave it
    chk_test::App app;
    std::uint32_t seed = 5;
    auto rnd = [&seed](std::int32_t m) {
        seed = seed * 1664525u + 1013904223u;
        return std::int32_t((seed >> 4) % std::uint32_t(m));
    };
    std::vector<ListHead*> lists;
    auto shape = [&](int kind, DbPoint at) {
        const std::int32_t size = (2 + rnd(30)) * kMil;
        if (kind == 0)
            return chk_test::flash(app.round(size), at.x, at.y);
        if (kind == 1) {
            static const double kAngles[] = {0.0, 90.0, 30.0, 135.0};
            const std::int32_t w = size + rnd(40) * kMil;
            const std::int32_t h = rnd(2) ? size : w;
            return chk_test::flash(apt_temp_oblong(&app.temps, w, h, kAngles[rnd(4)]), at.x, at.y);
        }
        std::vector<DbPoint> points{at};
        for (int k = 1 + rnd(3); k > 0; --k) {
            const std::int32_t len = rnd(60 * kMil) - 30 * kMil;
            const int way = rnd(3);
            points.push_back(
                DbPoint{points.back().x + (way == 1 ? 0 : len), points.back().y + (way == 0 ? 0 : len)});
        }
        lists.push_back(chk_test::points_list(points));
        return chk_test::line(lists.back(), app.round(size));
    };
    std::uint64_t folded = 0;
    int shorts = 0;
    for (int i = 0; i < 600; ++i) {
        const DbPoint at{rnd(60 * kMil), rnd(60 * kMil)};
        ShapeRec a = shape(i % 3, at);
        ShapeRec b{};
        if (i % 4 == 3 && a.kind == kShapeFlash) {
            // a round flash beside it, overlapping its box by up to 20 units
            const std::int32_t size = (2 + rnd(30)) * kMil;
            const std::int32_t off = a.box.maxx + size / 2 - rnd(20);
            b = chk_test::flash(app.round(size), off, at.y + rnd(2 * kMil) - kMil);
        } else {
            b = shape(rnd(3), DbPoint{rnd(60 * kMil), rnd(60 * kMil)});
        }
        DbPoint pa{}, pb{};
        if (chk_shape_distance(app.ptr(), &a, &b, &pa, &pb) != 0)
            continue;
        ++shorts;
        folded = folded * 1000003u + std::uint32_t(pa.x);
        folded = folded * 1000003u + std::uint32_t(pa.y);
    }
    for (ListHead* l : lists)
        vtx_list_free(l, 1);
    EXPECT_EQ(shorts, 187);
    EXPECT_EQ(folded, 11070552407457837853u);
}

TEST(ChkShapeCases, MeetingPointsOfShortsAFewUnitsDeepStayWhereTheyWere)
{
    // a round pad and, below it, a pad, a level track or a slanted one whose
    // box reaches up into the pad's by 0 to 40 units (a common box only a
    // few units tall, its rows repeated or a few apart), either taken first:
    // every meeting point, folded into one number, as the probes measured
    // one by one against both shapes gave it
    chk_test::App app;
    std::uint32_t seed = 11;
    auto rnd = [&seed](std::int32_t m) {
        seed = seed * 1664525u + 1013904223u;
        return std::int32_t((seed >> 4) % std::uint32_t(m));
    };
    std::vector<ListHead*> lists;
    std::uint64_t folded = 0;
    int shorts = 0;
    for (int i = 0; i < 450; ++i) {
        const std::int32_t size = (2 + rnd(30)) * kMil, size_b = (2 + rnd(30)) * kMil;
        const DbPoint at{rnd(60 * kMil), rnd(60 * kMil)};
        ShapeRec a = chk_test::flash(app.round(size), at.x, at.y);
        const std::int32_t top = a.box.miny + rnd(41) - size_b / 2;  // the other shape's centre line
        ShapeRec b{};
        if (i % 3 == 0) {
            b = chk_test::flash(app.round(size_b), at.x + rnd(2 * kMil) - kMil, top);
        } else {
            const DbPoint end{at.x + rnd(kMil) - kMil / 2, top};
            const DbPoint from = i % 3 == 1 ? DbPoint{end.x - rnd(40 * kMil), top}
                                            : DbPoint{end.x + rnd(40 * kMil) - 20 * kMil, top - rnd(40 * kMil)};
            std::vector<DbPoint> points{from, end};
            if (rnd(2))
                points.push_back(DbPoint{end.x + rnd(40 * kMil), end.y});
            lists.push_back(chk_test::points_list(points));
            b = chk_test::line(lists.back(), app.round(size_b));
        }
        DbPoint pa{}, pb{};
        const std::int32_t d = i % 2 ? chk_shape_distance(app.ptr(), &b, &a, &pb, &pa)
                                     : chk_shape_distance(app.ptr(), &a, &b, &pa, &pb);
        if (d != 0)
            continue;
        ++shorts;
        folded = folded * 1000003u + std::uint32_t(pa.x);
        folded = folded * 1000003u + std::uint32_t(pa.y);
    }
    for (ListHead* l : lists)
        vtx_list_free(l, 1);
    EXPECT_EQ(shorts, 263);
    EXPECT_EQ(folded, 14911636181070009059u);
}

TEST(ChkShapeCases, RunningMinimumKeepsTheFirstOfEqualCandidates)
{
    std::int32_t best = kChkNothing;
    DbPoint a{}, b{};
    EXPECT_EQ(chk_dist_keep_min(50, {1, 1}, {2, 2}, &best, &a, &b), 1);
    EXPECT_EQ(chk_dist_keep_min(50, {3, 3}, {4, 4}, &best, &a, &b), 0);
    EXPECT_EQ(a.x, 1);
    EXPECT_EQ(b.x, 2);
    EXPECT_EQ(chk_dist_keep_min(-7, {5, 5}, {6, 6}, &best, &a, &b), 1);
    EXPECT_EQ(best, 0) << "a negative distance counts as 0";
    std::int32_t d = 0;
    DbPoint p1{1, 1}, p2{2, 2};
    EXPECT_EQ(chk_dist_better(30, &p1, &p2, 30, {9, 9}, {9, 9}, &d), 0);
    EXPECT_EQ(p1.x, 1);
    EXPECT_EQ(chk_dist_better(30, &p1, &p2, 20, {9, 9}, {8, 8}, &d), 1);
    EXPECT_EQ(d, 20);
    EXPECT_EQ(p2.x, 8);
}

// A solid square outline of 200 mil with a 100 mil square void in the middle.
struct ChkPolyFixture {
    DrawAttr attr{nullptr, -1, 0, 0};
    Item* poly;
    ChkPolyFixture(int with_void)
    {
        poly = itm_poly_new(chk_test::points_list({{0, 0}, {200 * kMil, 0}, {200 * kMil, 200 * kMil}, {0, 200 * kMil}, {0, 0}}),
                            &attr, 1, 0);
        if (with_void)
            itm_poly_append(itm_poly_void_list(poly),
                            chk_test::points_list({{50 * kMil, 50 * kMil}, {150 * kMil, 50 * kMil}, {150 * kMil, 150 * kMil},
                                                   {50 * kMil, 150 * kMil}, {50 * kMil, 50 * kMil}}),
                            &attr, -1, 0);
    }
    ~ChkPolyFixture()
    {
        itm_free(poly);
    }
    ShapeRec shape() const
    {
        ShapeRec s{};
        s.kind = kShapePoly;
        s.object = poly;
        s.vertices = itm_vertices(poly);
        s.box = itm_box(poly);
        return s;
    }
};

// The line searches pass over segment pairs whose boxes lie further apart
// than the nearest pair found; they must give what measuring every pair in
// order gives: the same distance and the same first pair of points.
struct ChkEveryPair {
    std::int32_t d = kChkNothing;
    DbPoint a{}, b{};
};
ChkEveryPair chk_every_stroke_pair(ListHead* a, Aperture* aa, ListHead* b, Aperture* ab)
{
    ChkEveryPair r;
    DbPoint ca{}, cb{};
    const std::int32_t c = chk_centreline_distance(nullptr, a, b, &ca, &cb, nullptr, nullptr);
    if (c <= 0) {
        r.d = c;
        return r;
    }
    for (VertexNode *v = vtx_first(a), *n = vtx_next(v); n && r.d > 0; v = n, n = vtx_next(n))
        for (VertexNode *w = vtx_first(b), *m = vtx_next(w); m && r.d > 0; w = m, m = vtx_next(m)) {
            DbPoint pa{}, pb{};
            const std::int32_t d = chk_prim_distance(chk_prim_stroke(ab, DbPoint{w->x, w->y}, DbPoint{m->x, m->y}),
                                                     chk_prim_stroke(aa, DbPoint{v->x, v->y}, DbPoint{n->x, n->y}),
                                                     &pb, &pa);
            chk_dist_keep_min(d, pa, pb, &r.d, &r.a, &r.b);
        }
    return r;
}

TEST(ChkShapeCases, LineSearchesAgreeWithEveryPair)
{
    chk_test::App app;
    std::uint32_t seed = 60121;
    auto rnd = [&seed](std::int32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return std::int32_t((seed >> 8) % std::uint32_t(n));
    };
    Aperture* apertures[] = {app.round(8 * kMil), app.rect(6 * kMil, 14 * kMil), app.oblong(5 * kMil, 12 * kMil),
                             apt_temp_rect(&app.temps, 9 * kMil, 4 * kMil, 30.0)};
    int measured = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<ListHead*> lists;
        for (int k = 0; k < 3; ++k) {
            // a random walk of 2 to 24 vertices, some running parallel to each other
            ListHead* l = vtx_list_new();
            std::int32_t x = rnd(600 * kMil), y = rnd(600 * kMil);
            const int n = 2 + rnd(23);
            for (int i = 0; i < n; ++i) {
                vtx_append(l, x, y, 0);
                x += rnd(2) ? rnd(80 * kMil) - 40 * kMil : 0;
                y += rnd(2) ? rnd(80 * kMil) - 40 * kMil : 0;
            }
            lists.push_back(l);
        }
        // the centre lines: every segment pair in order
        std::int32_t want_c = kChkNothing;
        DbPoint wc_a{}, wc_b{};
        VertexNode *wc_u = nullptr, *wc_v = nullptr;
        for (VertexNode *u = vtx_first(lists[0]), *un = vtx_next(u); un && want_c > 0; u = un, un = vtx_next(un))
            for (VertexNode *v = vtx_first(lists[1]), *vn = vtx_next(v); vn && want_c > 0; v = vn, vn = vtx_next(vn)) {
                DbPoint a{}, b{};
                const std::int32_t d =
                    geo_segment_segment_distance(u->x, u->y, un->x, un->y, v->x, v->y, vn->x, vn->y, &a, &b);
                if (chk_dist_keep_min(d, a, b, &want_c, &wc_a, &wc_b)) {
                    wc_u = u;
                    wc_v = v;
                }
            }
        DbPoint ca{}, cb{};
        VertexNode *cu = nullptr, *cv = nullptr;
        EXPECT_EQ(chk_centreline_distance(app.ptr(), lists[0], lists[1], &ca, &cb, &cu, &cv), want_c) << round;
        EXPECT_TRUE(ca.x == wc_a.x && ca.y == wc_a.y && cb.x == wc_b.x && cb.y == wc_b.y && cu == wc_u && cv == wc_v)
            << "round " << round;
        Aperture* aa = apertures[rnd(4)];
        Aperture* ab = apertures[rnd(4)];
        DbPoint pa{-1, -1}, pb{-1, -1};
        const ChkEveryPair want = chk_every_stroke_pair(lists[0], aa, lists[1], ab);
        const std::int32_t got = chk_line_line_distance(app.ptr(), lists[0], aa, lists[1], ab, &pa, &pb);
        EXPECT_EQ(got, want.d < 0 ? 0 : want.d) << "round " << round;
        if (want.d > 0 && want.d != kChkNothing) {
            ++measured;
            EXPECT_TRUE(pa.x == want.a.x && pa.y == want.a.y && pb.x == want.b.x && pb.y == want.b.y)
                << "round " << round;
        }
        // a flash against the strokes of a line, and a piece against a bare
        // polyline (polygon outlines)
        const DbPoint at{rnd(600 * kMil), rnd(600 * kMil)};
        const ChkPrim flash = chk_prim_flash(ab, at);
        std::int32_t want_f = kChkNothing, want_p = kChkNothing;
        DbPoint wf_a{}, wf_b{}, wp_a{}, wp_b{};
        for (VertexNode *v = vtx_first(lists[2]), *n = vtx_next(v); n; v = n, n = vtx_next(n)) {
            DbPoint a{}, b{};
            if (want_f > 0) {
                const std::int32_t d =
                    chk_prim_distance(chk_prim_stroke(aa, DbPoint{v->x, v->y}, DbPoint{n->x, n->y}), flash, &a, &b);
                chk_dist_keep_min(d, a, b, &want_f, &wf_a, &wf_b);
            }
            if (want_p > 0) {
                const std::int32_t d =
                    chk_prim_distance(flash, chk_prim_segment(DbPoint{v->x, v->y}, DbPoint{n->x, n->y}), &a, &b);
                chk_dist_keep_min(d, a, b, &want_p, &wp_a, &wp_b);
            }
        }
        DbPoint fa{}, fb{};
        const std::int32_t df = chk_flash_line_distance(app.ptr(), ab, at.x, at.y, lists[2], aa, &fa, &fb);
        EXPECT_EQ(df, want_f) << "round " << round;
        EXPECT_TRUE(fa.x == wf_b.x && fa.y == wf_b.y && fb.x == wf_a.x && fb.y == wf_a.y) << "round " << round;
        const std::int32_t dp = chk_prim_polyline_distance(flash, lists[2], &fa, &fb);
        EXPECT_EQ(dp, want_p) << "round " << round;
        EXPECT_TRUE(fa.x == wp_a.x && fa.y == wp_a.y && fb.x == wp_b.x && fb.y == wp_b.y) << "round " << round;
        for (ListHead* l : lists)
            vtx_list_free(l, 1);
    }
    EXPECT_GT(measured, 150) << "most pairs lie apart";
}

TEST(ChkShapeCases, PolygonsByFillClass)
{
    chk_test::App app;
    chk_test::Services services;
    ChkPolyFixture solid(1);
    ShapeRec p = solid.shape();
    DbPoint a{}, b{};
    // in the copper band, away from the void
    ShapeRec in_copper = chk_test::flash(app.round(10 * kMil), 20 * kMil, 100 * kMil);
    EXPECT_EQ(chk_shape_distance(app.ptr(), &in_copper, &p, &a, &b), 0);
    // centred in the void: 50 mil to its edges less the 5 mil radius
    ShapeRec in_void = chk_test::flash(app.round(10 * kMil), 100 * kMil, 100 * kMil);
    EXPECT_EQ(chk_shape_distance(app.ptr(), &in_void, &p, &a, &b), 45 * kMil);
    ShapeRec hole_in_void = chk_test::hole(20 * kMil, 100 * kMil, 100 * kMil);
    EXPECT_EQ(chk_shape_distance(app.ptr(), &hole_in_void, &p, &a, &b), 40 * kMil);
    const DbPoint st = chk_circle_start(100 * kMil, 100 * kMil, 20 * kMil);
    ShapeRec circle = chk_test::arc(app.round(2 * kMil), {100 * kMil, 100 * kMil}, st, st);
    EXPECT_EQ(chk_shape_distance(app.ptr(), &circle, &p, &a, &b), 29 * kMil) << "a circle inside the void";
    ShapeRec circle_in_copper = chk_test::arc(app.round(2 * kMil), {25 * kMil, 100 * kMil},
                                              chk_circle_start(25 * kMil, 100 * kMil, 10 * kMil),
                                              chk_circle_start(25 * kMil, 100 * kMil, 10 * kMil));
    EXPECT_EQ(chk_shape_distance(app.ptr(), &circle_in_copper, &p, &a, &b), 0);
    // a polygon inside a solid polygon without voids
    ChkPolyFixture plain(0);
    ShapeRec outer = plain.shape();
    DrawAttr attr{nullptr, -1, 0, 0};
    Item* inner = itm_poly_new(chk_test::points_list({{80 * kMil, 80 * kMil}, {90 * kMil, 80 * kMil}, {90 * kMil, 90 * kMil},
                                                      {80 * kMil, 80 * kMil}}),
                               &attr, 1, 0);
    ShapeRec in = p;
    in.object = inner;
    in.vertices = itm_vertices(inner);
    EXPECT_EQ(chk_shape_distance(app.ptr(), &in, &outer, &a, &b), 0);
    // the same small polygon inside the void of the first: 30 mil from its edges
    EXPECT_EQ(chk_shape_distance(app.ptr(), &in, &p, &a, &b), 30 * kMil);
    itm_free(inner);
    // holes only meet solid copper: fill classes 1 to 4 give 0; a flash
    // against a plane area (class 4) is measured as solid
    for (int fill_class = 1; fill_class <= 4; ++fill_class) {
        chk_test::set_fill_class(solid.poly, fill_class);
        EXPECT_EQ(chk_shape_distance(app.ptr(), &hole_in_void, &p, &a, &b), 0) << "class " << fill_class;
    }
    chk_test::set_fill_class(solid.poly, 4);
    EXPECT_EQ(chk_shape_distance(app.ptr(), &in_void, &p, &a, &b), 45 * kMil);
}

// Stroke- and pad-filled polygons are measured by their fill items, not by
// their outline: a flash inside the outline but clear of the fill is apart.
class ChkFilledPolygons : public design_test::StartedDesign {};

TEST_F(ChkFilledPolygons, StrokeAndPadFillsAreMeasuredByTheirItems)
{
    chk_test::Services services;
    chk_test::App temps;
    const int d10 = apt_table_find_or_add_shape(state->apertures, 1, 10 * kMil, 10 * kMil, 0.0, nullptr, nullptr);
    ASSERT_GE(d10, 0);
    ChkPolyFixture filled(0);
    const DrawAttr attr{nullptr, d10, 0, -1};
    itm_list_append(itm_poly_fill_line_list(filled.poly),
                    itm_line_new(chk_test::points_list({{0, 50 * kMil}, {200 * kMil, 50 * kMil}}), &attr));
    pad_new_unjournalled(itm_poly_fill_pad_list(filled.poly), 100 * kMil, 20 * kMil, nullptr, d10);
    ShapeRec p = filled.shape();
    ShapeRec flash = chk_test::flash(temps.round(10 * kMil), 100 * kMil, 100 * kMil);
    DbPoint a{}, b{};
    EXPECT_EQ(chk_shape_distance(state, &flash, &p, &a, &b), 0) << "solid: inside the copper";
    // strokes: the line's edge at 55 mil, the flash's at 95 mil
    chk_test::set_fill_class(filled.poly, 1);
    EXPECT_EQ(chk_shape_distance(state, &flash, &p, &a, &b), 40 * kMil);
    EXPECT_EQ(b.y, 55 * kMil) << "the point on the polygon lies on its fill line";
    // fill pads: the pad's edge at 25 mil
    chk_test::set_fill_class(filled.poly, 3);
    EXPECT_EQ(chk_shape_distance(state, &flash, &p, &a, &b), 70 * kMil);
    EXPECT_EQ(b.y, 25 * kMil);
    // a stroke-filled polygon against a solid one: from the fill line's
    // edge to the solid polygon's outline 20 mil below the square
    const DrawAttr plain{nullptr, -1, 0, 0};
    Item* below = itm_poly_new(chk_test::points_list({{0, -220 * kMil}, {200 * kMil, -220 * kMil},
                                                      {200 * kMil, -20 * kMil}, {0, -20 * kMil}, {0, -220 * kMil}}),
                               &plain, 1, 0);
    ShapeRec q = p;
    q.object = below;
    q.vertices = itm_vertices(below);
    q.box = itm_box(below);
    chk_test::set_fill_class(filled.poly, 1);
    EXPECT_EQ(chk_shape_distance(state, &p, &q, &a, &b), 65 * kMil);
    itm_free(below);
}

TEST(ChkShapeCases, ComponentAgainstAnItemInsideItsBox)
{
    chk_test::App app;
    ListHead* l = chk_test::points_list({{10, 10}, {90, 90}});
    ShapeRec line = chk_test::line(l, app.round(4));
    ShapeRec comp{};
    comp.kind = kShapeComponent;
    geo_box_from_corners(&comp.box, 0, 0, 100, 100);
    DbPoint a{}, b{};
    EXPECT_EQ(chk_shape_distance(app.ptr(), &comp, &line, &a, &b), 0);
    // outside the box it is measured: box edge to the line's edge
    geo_box_from_corners(&comp.box, 200, 0, 300, 100);
    EXPECT_EQ(chk_shape_distance(app.ptr(), &comp, &line, &a, &b), 105);
    vtx_list_free(l, 1);
}

// ---- NC paths -------------------------------------------------------------------

TEST(ChkShapeCases, NcPathPieces)
{
    chk_test::App app;
    chk_test::Services services;
    DbPoint a{}, b{};
    // a drilled circle is one arc of the radius less half the tool
    chk_test::FakePath circle;
    circle.kind = 8;
    circle.tool = 20 * kMil;
    circle.centre = {0, 0};
    circle.radius = 100 * kMil;
    NcLoc* next = nullptr;
    NcPiece piece{};
    ASSERT_EQ(chk_nc_path_next_piece(reinterpret_cast<NcPath*>(&circle), circle.tool,
                                     chk_test::fake_services().nc_first(reinterpret_cast<NcPath*>(&circle)), &next, &piece),
              kNcPieceArc);
    EXPECT_EQ(piece.radius, 90 * kMil);
    EXPECT_EQ(piece.first.x, -90 * kMil);
    EXPECT_EQ(next, nullptr);
    ShapeRec c = chk_test::nc_path(app, &circle);
    ShapeRec centre_flash = chk_test::flash(app.round(10 * kMil), 0, 0);
    EXPECT_EQ(chk_shape_distance(app.ptr(), &c, &centre_flash, &a, &b), 75 * kMil);

    // a mill path: a move, a vertex equal to the next one (a point), a hole,
    // a tab and an extraction point (skipped), a last vertex (a point)
    chk_test::FakePath mill;
    mill.kind = 1;
    mill.tool = 2 * kMil;
    mill.add(0, {0, 0});
    mill.add(0, {100 * kMil, 0});
    mill.add(1, {100 * kMil, 0});
    mill.add(3, {500 * kMil, 500 * kMil});
    mill.add(4, {600 * kMil, 600 * kMil});
    mill.add(0, {100 * kMil, 0});
    std::vector<int> types;
    NcLoc* loc = chk_test::fake_services().nc_first(reinterpret_cast<NcPath*>(&mill));
    while (loc) {
        const int t = chk_nc_path_next_piece(reinterpret_cast<NcPath*>(&mill), mill.tool, loc, &next, &piece);
        types.push_back(t);
        loc = next;
    }
    EXPECT_EQ(types, (std::vector<int>{kNcPieceMove, kNcPiecePoint, kNcPiecePoint, kNcPieceSkip, kNcPieceSkip,
                                        kNcPiecePoint}));
    ShapeRec m = chk_test::nc_path(app, &mill);
    // the skipped tab lies at (500, 500) mil: a flash there is far from the path
    ShapeRec at_tab = chk_test::flash(app.round(2 * kMil), 500 * kMil, 500 * kMil);
    EXPECT_GT(chk_shape_distance(app.ptr(), &m, &at_tab, &a, &b), 400 * kMil);

    // an optional stop measured directly is its tool flashed at the mark; met
    // while walking another path it is a 10-unit flash
    chk_test::FakePath stop;
    stop.kind = 9;
    stop.tool = 40 * kMil;
    stop.mark = {0, 100 * kMil};
    ShapeRec s = chk_test::nc_path(app, &stop);
    ShapeRec f = chk_test::flash(app.round(10 * kMil), 0, 200 * kMil);
    EXPECT_EQ(chk_shape_distance(app.ptr(), &s, &f, &a, &b), 75 * kMil);
    EXPECT_EQ(chk_shape_distance(app.ptr(), &m, &s, &a, &b), 100 * kMil - kMil - 5);
}

// Pilot holes and tab perforation holes stand for the location they were
// made from: the walker measures them there, not at their own stored place.
class ChkNcLinks : public design_test::StartedDesign {};

TEST_F(ChkNcLinks, PilotAndTabHolesAreMeasuredAtTheirSource)
{
    chk_test::App temps;
    LayerRec* layer = lyr_find(state->current_list, 0);
    ASSERT_NE(layer, nullptr);
    ListHead* paths = lyr_nc_paths(layer);
    NcPath* route = nc_path_new(state, 1, 1, 0, 0, 0, 0, 0);
    NcPath* drill = nc_path_new(state, 3, 2, 0, 0, 0, 0, 0);
    ASSERT_TRUE(route && drill);
    nc_path_append(state, paths, route);
    nc_path_append(state, paths, drill);
    NcLoc* plunge = nc_loc_append_plunge(state, nc_mill_drawn_locs(route), 100 * kMil, 0);
    NcLoc* perforation = nc_loc_append_perforation(state, nc_mill_expanded(route), 0, 100 * kMil, nullptr);
    ListHead* hits = nc_path_locs(drill);
    NcLoc* pilot = nc_loc_append_pilot(state, hits, plunge);
    NcLoc* tab_hole = nc_loc_append_tab_perf(state, hits, perforation);
    ASSERT_TRUE(plunge && perforation && pilot && tab_hole);
    // the derived holes' own coordinates are left where they were made
    pilot->x = pilot->y = tab_hole->x = tab_hole->y = -300 * kMil;

    const std::int32_t tool = 10 * kMil;
    NcLoc* next = nullptr;
    NcPiece piece{};
    ASSERT_EQ(chk_nc_path_next_piece(drill, tool, pilot, &next, &piece), kNcPiecePoint);
    EXPECT_EQ(piece.first.x, 100 * kMil);
    EXPECT_EQ(piece.first.y, 0);
    EXPECT_EQ(next, tab_hole);
    ASSERT_EQ(chk_nc_path_next_piece(drill, tool, tab_hole, &next, &piece), kNcPiecePoint);
    EXPECT_EQ(piece.first.x, 0);
    EXPECT_EQ(piece.first.y, 100 * kMil);
    EXPECT_EQ(next, nullptr);

    ShapeRec d{};
    d.kind = kShapeNcPath;
    d.nc_path = drill;
    d.aperture = temps.round(tool);
    d.size_x = d.size_y = tool;
    d.box = Box{-715000000, 715000000, 715000000, -715000000};
    DbPoint a{}, b{};
    const struct {
        const char* name;
        DbPoint flash;
        std::int32_t distance;
    } rows[] = {
        {"beside the plunge", {100 * kMil, 30 * kMil}, 20 * kMil},
        {"beside the perforation", {30 * kMil, 100 * kMil}, 20 * kMil},
        {"at the holes' own place", {-300 * kMil, -300 * kMil}, 0},
    };
    for (const auto& r : rows) {
        ShapeRec f = chk_test::flash(temps.round(10 * kMil), r.flash.x, r.flash.y);
        const std::int32_t got = chk_shape_distance(state, &d, &f, &a, &b);
        if (r.distance > 0)
            EXPECT_EQ(got, r.distance) << r.name;
        else
            EXPECT_GT(got, 300 * kMil) << r.name;
    }
    // moving the plunge moves its pilot hole with it
    nc_loc_set_xy(plunge, 200 * kMil, 0);
    ShapeRec f = chk_test::flash(temps.round(10 * kMil), 200 * kMil, 30 * kMil);
    EXPECT_EQ(chk_shape_distance(state, &d, &f, &a, &b), 20 * kMil);
    nc_path_list_release(state, layer, paths);
}

// ---- conversion of references ---------------------------------------------------

TEST(ChkShapeRec, KindsOfReferences)
{
    const struct {
        int ref_kind, item_kind, shape;
    } rows[] = {
        {1, kItemLine, kShapeLine},  {1, kItemRect, kShapeRect},  {1, kItemCircle, kShapeArc},
        {1, kItemArc, kShapeArc},    {1, kItemText, kShapeText},  {1, kItemPoly, kShapePoly},
        {1, 64, kShapeNone},         {2, 0, kShapePoint},         {4, 0, kShapeComponent},
        {6, 0, kShapeFlash},         {45, 0, kShapeNcPath},       {46, 0, kShapeNcVertex},
        {50, 0, kShapeBox},          {51, 0, kShapeDrillPair},    {52, 0, kShapeHole},
        {58, 0, kShapeStepImage},    {3, 0, kShapeNone},          {59, 0, kShapeNone},
        {0, 0, kShapeNone},
    };
    for (const auto& r : rows)
        EXPECT_EQ(chk_shape_kind(r.ref_kind, r.item_kind), r.shape) << r.ref_kind << "/" << r.item_kind;
}

TEST(ChkShapeRec, DrawnItemsInTheMainAndCapEditors)
{
    chk_test::App app;
    ShapeRec s{};
    EXPECT_EQ(chk_item_to_shapes(app.ptr(), nullptr, &s), 0);
    EXPECT_EQ(s.kind, kShapeNone);

    DrawAttr attr{nullptr, -1, 0, 5 * kMil};
    Item* circle = itm_circle_new(100 * kMil, 0, 10 * kMil, &attr);
    ItemRef* ref = ref_make_item(nullptr, circle);
    ASSERT_EQ(chk_item_to_shapes(app.ptr(), ref, &s), 1);
    EXPECT_EQ(s.kind, kShapeArc);
    EXPECT_EQ(s.start.x, 90 * kMil) << "the side toward x = 0";
    EXPECT_EQ(s.end.x, 90 * kMil);
    EXPECT_EQ(chk_circle_start(-100, 0, 10).x, -90);
    app.base.app.current_editor = kEditorCap;
    ASSERT_EQ(chk_item_to_shapes(app.ptr(), ref, &s), 1);
    EXPECT_EQ(s.kind, kShapeFlash);
    EXPECT_EQ(s.size_x, 20 * kMil);
    ref_release(ref);
    itm_free(circle);

    Item* rect = itm_new(kItemRect, &attr);
    rect->u.rect = ItemRect{0, 30 * kMil, 41 * kMil, 0};
    ref = ref_make_item(nullptr, rect);
    ASSERT_EQ(chk_item_to_shapes(app.ptr(), ref, &s), 1);
    EXPECT_EQ(s.kind, kShapeFlash);
    EXPECT_EQ(s.point.x, 41 * kMil / 2);
    EXPECT_EQ(s.point.y, 15 * kMil);
    EXPECT_EQ(apt_size_x(s.aperture), 41 * kMil);
    app.base.app.current_editor = kEditorCam;
    ASSERT_EQ(chk_item_to_shapes(app.ptr(), ref, &s), 1);
    EXPECT_EQ(s.kind, kShapeRect);
    EXPECT_EQ(s.end.x, 41 * kMil);
    ref_release(ref);
    itm_free(rect);

    Item* text = itm_new(kItemText, &attr);
    ref = ref_make_item(nullptr, text);
    ASSERT_EQ(chk_item_to_shapes(app.ptr(), ref, &s), 1);
    EXPECT_EQ(s.kind, kShapeText);
    EXPECT_EQ(apt_size_x(s.aperture), 10) << "the smallest round aperture";
    ref_release(ref);
    itm_free(text);
}

}  // namespace

TEST(ChkShapeCases, MeetingPointsOnAPlaneStayWhereTheyWere)
{
    // random round pads and tracks on, across and off the edge of a 48-
    // corner plane, and of the square with a void: every meeting point,
    // folded into one number, as the probes measured one by one gave it
    chk_test::App app;
    DrawAttr attr{nullptr, -1, 0, 0};
    std::vector<DbPoint> corners;
    for (int k = 0; k <= 48; ++k) {
        const double t = 2 * M_PI * (k % 48) / 48;
        corners.push_back(DbPoint{std::int32_t(100 * kMil + 90 * kMil * std::cos(t)),
                                  std::int32_t(100 * kMil + 90 * kMil * std::sin(t))});
    }
    Item* plane = itm_poly_new(chk_test::points_list(corners), &attr, 1, 0);
    const ChkPolyFixture with_void(1);
    std::uint32_t seed = 11;
    auto rnd = [&seed](std::int32_t m) {
        seed = seed * 1664525u + 1013904223u;
        return std::int32_t((seed >> 4) % std::uint32_t(m));
    };
    std::vector<ListHead*> lists;
    std::uint64_t folded = 0;
    int shorts = 0;
    for (int i = 0; i < 240; ++i) {
        ShapeRec p{};
        if (i % 4 == 3) {
            p = with_void.shape();
        } else {
            p.kind = kShapePoly;
            p.object = plane;
            p.vertices = itm_vertices(plane);
            p.box = itm_box(plane);
        }
        const std::int32_t size = (2 + rnd(30)) * kMil;
        const DbPoint at{rnd(210 * kMil) - 5 * kMil, rnd(210 * kMil) - 5 * kMil};
        ShapeRec o{};
        if (i % 2 == 0) {
            o = chk_test::flash(app.round(size), at.x, at.y);
        } else {
            lists.push_back(chk_test::points_list({at, {at.x + rnd(60 * kMil) - 30 * kMil, at.y + rnd(60 * kMil) - 30 * kMil}}));
            o = chk_test::line(lists.back(), app.round(size));
        }
        DbPoint pa{}, pb{};
        if (chk_shape_distance(app.ptr(), &p, &o, &pa, &pb) != 0)
            continue;
        ++shorts;
        folded = folded * 1000003u + std::uint32_t(pa.x);
        folded = folded * 1000003u + std::uint32_t(pa.y);
    }
    for (ListHead* l : lists)
        vtx_list_free(l, 1);
    itm_free(plane);
    EXPECT_EQ(shorts, 172);
    EXPECT_EQ(folded, 7735375183892341698u);
}
