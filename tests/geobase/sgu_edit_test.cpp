// Polygon editing utilities: monotone parts, trimming to an x range, range
// copies and joins, extents, removal of aligned points and of short pieces
// with the corner rules of the replacement point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "sas_lowcross.h"
#include "sdb_polyiter.h"
#include "sgu.h"

namespace {

using pit::A;
using pit::P;
using pit::Pt;

// Steps from the first point to point i, so the iterator stands on the end of piece i-1 -> i. The
// tests of the replacement point rely on this: they pass 2 to examine the piece from point 1 to
// point 2.
ODB_PolyGeomIter EditIterAt(DB_Poly* g, long i)
{
    ODB_PolyGeomIter it(&g->GetNode());
    it.GetFirst();
    it.GoTo(0, i);
    return it;
}

TEST(PolyEdit, MonoPartsOfAZigzag)
{
    pit::Scope scope;
    DB_Poly* src = pit::Make(pit::Corners({{0, 0}, {10, 0}, {5, 5}, {20, 5}}));
    ODB_PolyGeomIter it(&src->GetNode());
    // The source turns in x at 10 and again at 5, which gives three parts. The middle one runs
    // from 10 down to 5 but is delivered turned round, from (5, 5) to (10, 0), and the sign -1
    // tells that it was reversed.
    const std::vector<std::pair<int, std::vector<Pt>>> want = {
        {1, {P(0, 0), P(10, 0)}},
        {-1, {P(5, 5), P(10, 0)}},
        {1, {P(5, 5), P(20, 5)}},
    };
    // Each call carries on where the one before it left the iterator, so the expected parts must
    // be listed in source order and the same iterator must serve the whole loop.
    for (const auto& [sign, pts] : want) {
        DB_Poly* part = pit::Make({});
        EXPECT_EQ(SGU::GetMonoPart(&it, part), sign);
        EXPECT_EQ(pit::Read(part), pts);
        EXPECT_NE(SGU::IsMono(ODB_PolyGeomIter(&part->GetNode())), 0);
    }
    // Once the source is used up the sign is 0 and the target gets no points. Callers can loop
    // until they see 0, as the random test below does.
    DB_Poly* rest = pit::Make({});
    EXPECT_EQ(SGU::GetMonoPart(&it, rest), 0);
    EXPECT_EQ(rest->GetPointCount(), 0);

    // An arc goes with the part it lies in, turned round with it.
    DB_Poly* arcs = pit::Make({P(0, 0), A(100, 0, 50, 0, 50), P(50, 50)});
    ODB_PolyGeomIter ai(&arcs->GetNode());
    DB_Poly* first = pit::Make({});
    DB_Poly* second = pit::Make({});
    EXPECT_EQ(SGU::GetMonoPart(&ai, first), 1);
    EXPECT_EQ(pit::Read(first), (std::vector<Pt>{P(0, 0), P(100, 0)}));
    EXPECT_EQ(SGU::GetMonoPart(&ai, second), -1);
    // An arc is stored on its start point. Turning the piece round therefore moves the centre (50,
    // 0) from (100, 0) to the new start (50, 50) and flips the radius from 50 to -50. The centre
    // stays, and the old start becomes a plain point.
    EXPECT_EQ(pit::Read(second), (std::vector<Pt>{A(50, 50, 50, 0, -50), P(100, 0)}));
}

TEST(PolyEdit, MonotonyOfChains)
{
    pit::Scope scope;
    const struct {
        const char* name;
        std::vector<std::pair<long, long>> pts;
        // 1 for a chain toward +x, -1 toward -x, 0 for neither. Vertical pieces do not count
        // against a direction, but a chain made only of them has no direction and gives 0, as does
        // a single point.
        int want;
    } cases[] = {
        {"rising with a vertical step", {{0, 0}, {5, 0}, {5, 9}, {8, 1}}, 1},
        {"falling", {{9, 0}, {3, 4}, {1, 1}}, -1},
        {"reversing", {{0, 0}, {5, 0}, {3, 0}}, 0},
        {"constant x", {{4, 0}, {4, 9}}, 0},
        {"one point", {{4, 0}}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SGU::IsMono(ODB_PolyGeomIter(&pit::Make(pit::Corners(c.pts))->GetNode())), c.want) << c.name;
}

TEST(PolyEdit, PolyCutTrimsToTheRange)
{
    pit::Scope scope;
    const struct {
        const char* name;
        std::vector<Pt> pts;
        // Marks the chain as a void, which runs toward -x. The cut then meets the upper limit
        // first: from (300, 300) to (0, 0) the new head is (200, 200) and the new tail (100, 100).
        bool isVoid;
        // The cut point is put on the piece that crosses the limit, and the points before it go.
        // For the piece (80, 0) to (160, 80) the limit 100 gives y = 20. On the cut arc, x = 100
        // gives (100, 200) with centre and radius unchanged. A chain of several points that stops
        // short of the limits is left whole, whereas a single point outside them is removed.
        std::vector<Pt> want;
    } cases[] = {
        {"diagonal through both limits", {P(0, 0), P(300, 300)}, false, {P(100, 100), P(200, 200)}},
        {"void runs toward -x", {P(300, 300), P(0, 0)}, true, {P(200, 200), P(100, 100)}},
        {"inside already", {P(120, 0), P(180, 9)}, false, {P(120, 0), P(180, 9)}},
        {"limit on a vertex, then a vertical piece",
         {P(0, 0), P(100, 0), P(100, 50), P(300, 50)},
         false,
         {P(100, 0), P(100, 50), P(200, 50)}},
        {"cut on a vertex that starts an arc",
         {P(150, 0), A(200, 0, 250, 0, -50), P(300, 0)},
         false,
         {P(150, 0), P(200, 0)}},
        {"several pieces before the head", {P(0, 0), P(40, 10), P(80, 0), P(160, 80)}, false,
         {P(100, 20), P(160, 80)}},
        {"a cut arc keeps its circle",
         {A(0, 100, 100, 100, -100), P(200, 100)},
         false,
         {A(100, 200, 100, 100, -100), P(200, 100)}},
        {"one point outside", {P(50, 0)}, false, {}},
        {"one point inside", {P(150, 0)}, false, {P(150, 0)}},
        {"never reaching the limit", {P(0, 0), P(60, 5)}, false, {P(0, 0), P(60, 5)}},
    };
    for (const auto& c : cases) {
        DB_Poly* g = pit::Make(c.pts);
        // The flag has to be set before the cut, because it tells PolyCut which way the chain
        // runs.
        g->SetClockwiseFlag(c.isVoid);
        SGU::PolyCut(100, 200, g);
        EXPECT_EQ(pit::Read(g), c.want) << c.name;
    }
}

// The chain (running toward +x) trimmed to x1 < x < x2 by plain segment
// arithmetic, the limits lying off every vertex: the head first, then the
// tail on what is left (so a piece cut at both ends is cut again from its
// moved, rounded start). A chain that never reaches a limit keeps that end.
std::vector<Pt> EditClipModel(std::vector<Pt> c, long x1, long x2)
{
    // Interpolates from the end b and rounds y to the nearest unit. For a = (80, 0), b = (160, 80)
    // and x = 100 this is 80 + 80 * (100 - 160) / 80 = 20. Both callers pass a piece with a.x < x
    // < b.x, so the division is never by zero.
    auto at = [](const Pt& a, const Pt& b, long x) {
        const double y = b.y + double(b.y - a.y) * double(x - b.x) / double(b.x - a.x);
        return P(x, std::lround(y));
    };
    // Looks for the piece that strictly straddles x1. As x only rises along the chain there is at
    // most one, and if there is none the chain stays as it is. The strict comparisons are enough
    // because no limit falls on a vertex.
    for (size_t i = 0; c.front().x < x1 && i + 1 < c.size(); ++i)
        if (c[i].x < x1 && c[i + 1].x > x1) {
            std::vector<Pt> rest = {at(c[i], c[i + 1], x1)};
            rest.insert(rest.end(), c.begin() + static_cast<long>(i) + 1, c.end());
            c = rest;
            // The chain has just been replaced by a shorter one, so the index i no longer fits it
            // and the search must stop here.
            break;
        }
    // Searches from the back, on the chain whose head may already have moved. With a single point
    // j starts at 0 and nothing is cut.
    for (size_t j = c.size() - 1; c.back().x > x2 && j > 0; --j)
        if (c[j - 1].x < x2 && c[j].x > x2) {
            // Computed before the resize, which drops c[j], one of the two points it needs.
            const Pt end = at(c[j - 1], c[j], x2);
            c.resize(j);
            c.push_back(end);
            break;
        }
    return c;
}

// The same for a chain running toward -x (a void), by mirroring x.
std::vector<Pt> EditClipModelBack(std::vector<Pt> c, long x1, long x2)
{
    // Negating x makes the falling chain rise, and the limits change sign and places: 100 and 200
    // become -200 and -100. Only the x of the point itself is mirrored, which suffices because
    // these chains have no arcs.
    for (Pt& p : c)
        p.x = -p.x;
    c = EditClipModel(c, -x2, -x1);
    for (Pt& p : c)
        p.x = -p.x;
    return c;
}

// Random zigzags: the mono parts chain back into the source, each runs
// toward +x, and each part (and its reverse marked as a void) cut to a
// random range equals the trimmed chain of the model.
TEST(PolyEdit, MonoPartsCutToARangeMatchASegmentClip)
{
    pit::Scope scope;
    // The fixed seed makes a failing round come back on the next run with the same library.
    std::mt19937 rng(143);
    std::uniform_int_distribution<long> c(0, 500), n(2, 12);
    int cuts = 0;
    for (int round = 0; round < 150; ++round) {
        std::vector<Pt> src;
        const long k = n(rng);
        while (static_cast<long>(src.size()) < k) {
            const Pt p = P(2 * c(rng), 2 * c(rng));  // even: the limits are odd
            // Drops a candidate with the same x as the point before it. No piece is vertical then,
            // so every piece belongs to a rising or a falling part and the model never divides by
            // zero.
            if (src.empty() || p.x != src.back().x)
                src.push_back(p);
        }
        ODB_PolyGeomIter it(&pit::Make(src)->GetNode());
        std::vector<Pt> joined;
        for (;;) {
            DB_Poly* part = pit::Make({});
            const int sign = SGU::GetMonoPart(&it, part);
            if (sign == 0)
                break;
            // Read before the cut, since PolyCut changes the part in place. The model, the
            // reversed copy and the rejoined source all need the uncut points.
            std::vector<Pt> pts = pit::Read(part);
            EXPECT_EQ(SGU::IsMono(ODB_PolyGeomIter(&part->GetNode())), 1);
            // Both limits are odd and all vertices even, so a limit never hits a vertex and the
            // strict comparisons of the model hold.
            long x1 = 2 * c(rng) - 1, x2 = 2 * c(rng) + 1;
            if (x1 > x2)
                std::swap(x1, x2);
            SGU::PolyCut(x1, x2, part);
            EXPECT_EQ(pit::Read(part), EditClipModel(pts, x1, x2)) << "round " << round;
            // The same part reversed as a void.
            const std::vector<Pt> back(pts.rbegin(), pts.rend());
            DB_Poly* hole = pit::Make(back);
            hole->SetClockwiseFlag(1);
            SGU::PolyCut(x1, x2, hole);
            EXPECT_EQ(pit::Read(hole), EditClipModelBack(back, x1, x2)) << "round " << round << " as a void";
            ++cuts;
            // A falling part was turned round when it was extracted, so it is turned back here to
            // follow the source order again.
            if (sign < 0)
                std::reverse(pts.begin(), pts.end());
            // Neighbouring parts share the turning point, so all but the first part skip their
            // first point. For x = 0, 10, 5 the parts are 0, 10 and, turned back, 10, 5; appending
            // only the 5 restores the source.
            joined.insert(joined.end(), pts.begin() + (joined.empty() ? 0 : 1), pts.end());
        }
        EXPECT_EQ(joined, src) << "round " << round;
    }
    // Guards against a test that passes because it hardly cut anything: 150 rounds must yield more
    // than 300 parts.
    EXPECT_GT(cuts, 300);
}

TEST(PolyEdit, RangeCopiesAndJoins)
{
    pit::Scope scope;
    const std::vector<Pt> src4 = {P(0, 0), A(10, 0, 15, 0, 5), P(20, 0), P(30, 0)};
    struct Case {
        const char* name;
        std::vector<Pt> src, dst;
        int op;  // 0: copy (first, end, position); 1: join at end; 2: join backward
        // Used by the copy only. The range excludes end, and an end of -1 means up to the last
        // point. The points go in before position, or at the back when it is -1. So first 2, end
        // -1, position 1 puts points 2 and 3 of the source between the two target points.
        long first, end, position;
        // A join writes the shared joint once: (2, 2), (3, 3) joined to (1, 1), (2, 2) gives three
        // points. An empty target has no joint and takes every source point. A backward join reads
        // the source from its end, so each arc moves to its other end point with the radius sign
        // flipped. A copied arc start keeps its arc even if the arc's end is not copied.
        std::vector<Pt> want;
    };
    const Case cases[] = {
        {"copy a middle range with its arc", src4, {P(5, 5)}, 0, 1, 3, -1, {P(5, 5), A(10, 0, 15, 0, 5), P(20, 0)}},
        {"copy all before a point", src4, {P(5, 5), P(6, 6)}, 0, 2, -1, 1, {P(5, 5), P(20, 0), P(30, 0), P(6, 6)}},
        {"copy nothing", src4, {P(5, 5)}, 0, 2, 2, -1, {P(5, 5)}},
        {"copy into an empty target", src4, {}, 0, 0, 2, -1, {P(0, 0), A(10, 0, 15, 0, 5)}},
        {"join forward onto an empty target", {P(1, 1), P(2, 2)}, {}, 1, 0, 0, 0, {P(1, 1), P(2, 2)}},
        {"join forward from the joint", {P(2, 2), P(3, 3)}, {P(1, 1), P(2, 2)}, 1, 0, 0, 0,
         {P(1, 1), P(2, 2), P(3, 3)}},
        {"join forward of one point", {P(2, 2)}, {P(1, 1), P(2, 2)}, 1, 0, 0, 0, {P(1, 1), P(2, 2)}},
        {"join backward", {P(5, 5), P(9, 9)}, {P(0, 0), P(9, 9)}, 2, 0, 0, 0, {P(0, 0), P(9, 9), P(5, 5)}},
        {"join backward of three", {P(1, 1), P(5, 5), P(9, 9)}, {P(0, 0), P(9, 9)}, 2, 0, 0, 0,
         {P(0, 0), P(9, 9), P(5, 5), P(1, 1)}},
        {"join backward onto an empty target", {P(1, 1), P(5, 5), P(9, 9)}, {}, 2, 0, 0, 0,
         {P(9, 9), P(5, 5), P(1, 1)}},
        {"join backward of one point", {P(9, 9)}, {P(0, 0), P(9, 9)}, 2, 0, 0, 0, {P(0, 0), P(9, 9)}},
        {"join backward across an arc", {A(0, 100, 0, 0, -100), P(100, 0)}, {P(200, 0), P(100, 0)}, 2, 0, 0, 0,
         {P(200, 0), A(100, 0, 0, 0, 100), P(0, 100)}},
        {"join backward of arcs onto an empty target", {A(0, 100, 0, 0, -100), A(100, 0, 150, 0, 50), P(200, 0)},
         {}, 2, 0, 0, 0, {A(200, 0, 150, 0, -50), A(100, 0, 0, 0, 100), P(0, 100)}},
    };
    for (const Case& c : cases) {
        DB_Poly* s = pit::Make(c.src);
        DB_Poly* d = pit::Make(c.dst);
        if (c.op == 0)
            SGU::CopyPolyToPoly(c.first, c.end, c.position, *s, d);
        else
            SGU::JoinPoly(*s, c.op == 1, d);
        EXPECT_EQ(pit::Read(d), c.want) << c.name;
        // The source is passed by reference and must come out of both operations unchanged.
        EXPECT_EQ(pit::Read(s), c.src) << c.name;
    }
}

TEST(PolyEdit, Extents)
{
    pit::Scope scope;
    SYS_Point first, last;
    DB_Poly* chain = pit::Make(pit::Corners({{0, 0}, {100, 0}, {200, 50}, {100, 100}, {0, 200}}));
    SGU::PolyGetLeftRight(*chain, &first, &last);
    EXPECT_EQ(first, SYS_Point(0, 0));
    // These are the two ends of the chain in point order, not its extremes in x: the last point is
    // (0, 200) although the chain reaches x = 200.
    EXPECT_EQ(last, SYS_Point(0, 200));
    SGU::PolyGetLeftRight(*pit::Make({}), &first, &last);
    EXPECT_EQ(first, SYS_Point(0, 0));

    const struct {
        const char* name;
        std::vector<Pt> pts;
        // The sign of the radius decides which half of the circle counts. From (0, 0) to (100, 0)
        // about (50, 0), -50 goes over the top and reaches y = 50, while 50 goes underneath and
        // reaches -50. The end points alone would give 0 for both.
        long lo, hi;
    } minmax[] = {
        {"corners only", pit::Corners({{3, -4}, {9, 12}, {1, 7}}), -4, 12},
        {"arc over the top", {A(0, 0, 50, 0, -50), P(100, 0)}, 0, 50},
        {"arc under the bottom", {A(0, 0, 50, 0, 50), P(100, 0)}, -50, 0},
        {"arc turning back over the top", {A(100, 10, 50, 10, 50), P(0, 10)}, 10, 60},
    };
    for (const auto& c : minmax) {
        long lo = 0, hi = 0;
        SGU::PolyGetMinMax(*pit::Make(c.pts), &lo, &hi);
        EXPECT_EQ(lo, c.lo) << c.name;
        EXPECT_EQ(hi, c.hi) << c.name;
    }

    const struct {
        const char* name;
        DB_Poly* g;
        // Only the first run that meets x counts: the chain crosses x = 50 again at y = 150, yet
        // the range stays 0 to 0. A vertical run gives its whole height. When x is missed, lo
        // comes back greater than hi, which is how a caller can tell.
        long x, lo, hi;
    } onx[] = {
        {"first run only", chain, 50, 0, 0},
        {"vertical run", pit::Make(pit::Corners({{0, 0}, {100, 0}, {100, 100}, {0, 100}})), 100, 0, 100},
        {"missed", chain, 300, 1066800000, -1066800000},
        {"one point on it", pit::Make({P(50, 7)}), 50, 7, 7},
        {"one point off it", pit::Make({P(50, 7)}), 51, 1066800000, -1066800000},
    };
    for (const auto& c : onx) {
        long lo = 0, hi = 0;
        SGU::PolyXMinMax(*c.g, c.x, &lo, &hi);
        EXPECT_EQ(lo, c.lo) << c.name;
        EXPECT_EQ(hi, c.hi) << c.name;
    }
}

TEST(PolyEdit, ReduceAlignedPoints)
{
    pit::Scope scope;
    const struct {
        const char* name;
        // A point goes only if it lies on the line and between its neighbours. In 0, 10, 5 the
        // middle point is on the line but marks a turn, so it stays. Arcs merge only on the same
        // circle: two quarters about (0, 0) become one half arc from (100, 0) to (-100, 0), while
        // arcs that merely touch at the joint keep their point.
        std::vector<Pt> pts, want;
    } cases[] = {
        {"between its neighbours", pit::Corners({{0, 0}, {5, 0}, {10, 0}}), pit::Corners({{0, 0}, {10, 0}})},
        {"not between", pit::Corners({{0, 0}, {10, 0}, {5, 0}}), pit::Corners({{0, 0}, {10, 0}, {5, 0}})},
        {"a run of aligned points", pit::Corners({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), pit::Corners({{0, 0}, {3, 3}})},
        {"off the line", pit::Corners({{0, 0}, {5, 1}, {10, 0}}), pit::Corners({{0, 0}, {5, 1}, {10, 0}})},
        {"two arcs of one circle", {A(100, 0, 0, 0, 100), A(0, 100, 0, 0, 100), P(-100, 0)},
         {A(100, 0, 0, 0, 100), P(-100, 0)}},
        {"two arcs of different circles", {A(100, 0, 0, 0, 100), A(0, 100, 0, 50, 50), P(0, 0)},
         {A(100, 0, 0, 0, 100), A(0, 100, 0, 50, 50), P(0, 0)}},
        {"arc meets a straight piece", {A(100, 0, 0, 0, 100), P(0, 100), P(-100, 100)},
         {A(100, 0, 0, 0, 100), P(0, 100), P(-100, 100)}},
    };
    for (const auto& c : cases) {
        DB_Poly* g = pit::Make(c.pts);
        ODB_PolyGeomIter it(&g->GetNode());
        SGU::PolyReduceAligned(&it);
        EXPECT_EQ(pit::Read(g), c.want) << c.name;
    }
    // A repeated point (made by an edit: creation nudges repeats apart).
    DB_Poly* g = pit::Make(pit::Corners({{0, 0}, {1, 0}, {7, 3}}));
    g->SetCorner(1, SYS_Point(0, 0));
    ODB_PolyGeomIter it(&g->GetNode());
    SGU::PolyReduceAligned(&it);
    EXPECT_EQ(pit::Read(g), pit::Corners({{0, 0}, {7, 3}}));
}

// The replacement of the short piece P -> N (points 1 and 2), d = 10.
TEST(PolyEdit, ReplacementPointByDirectionClasses)
{
    pit::Scope scope;
    const struct {
        const char* name;
        std::vector<Pt> pts;
        int ok;
        // With axis or 45-degree pieces on both sides this is where their lines cross. Horizontal
        // y = 0 and the diagonal through (103, 3) meet at (100, 0). The diagonals y = x and x + y
        // = 206 meet at (103, 103), but x + y = 205 would need 102.5 and gives no point. Two
        // general pieces give the middle of the short piece, rounded down here: (101.5, 38)
        // becomes (101, 38).
        SYS_Point want;
    } cases[] = {
        {"horizontal, vertical", pit::Corners({{0, 0}, {100, 0}, {103, 3}, {103, 100}}), 1, {103, 0}},
        {"vertical, horizontal", pit::Corners({{0, 0}, {0, 100}, {3, 103}, {100, 103}}), 1, {0, 103}},
        {"horizontal, horizontal in line", pit::Corners({{0, 0}, {100, 0}, {103, 0}, {200, 0}}), 1, {103, 0}},
        {"horizontal, horizontal offset", pit::Corners({{0, 0}, {100, 0}, {103, 3}, {200, 3}}), 0, {0, 0}},
        {"vertical, vertical offset", pit::Corners({{0, 0}, {0, 100}, {3, 103}, {3, 200}}), 0, {0, 0}},
        {"horizontal, general", pit::Corners({{0, 0}, {100, 0}, {103, 3}, {200, 50}}), 1, {103, 0}},
        {"horizontal, diagonal", pit::Corners({{0, 0}, {100, 0}, {103, 3}, {203, 103}}), 1, {100, 0}},
        {"vertical, diagonal", pit::Corners({{0, 0}, {0, 100}, {3, 102}, {103, 2}}), 1, {0, 105}},
        {"diagonal, horizontal", pit::Corners({{0, 0}, {100, 100}, {103, 102}, {200, 102}}), 1, {102, 102}},
        {"diagonal, vertical", pit::Corners({{0, 0}, {100, 100}, {103, 102}, {103, 200}}), 1, {103, 103}},
        {"diagonals crossing on the grid", pit::Corners({{0, 0}, {100, 100}, {104, 102}, {204, 2}}), 1, {103, 103}},
        {"diagonals crossing off the grid", pit::Corners({{0, 0}, {100, 100}, {103, 102}, {203, 2}}), 0, {0, 0}},
        {"diagonals in one line", pit::Corners({{0, 0}, {100, 100}, {103, 103}, {200, 200}}), 1, {103, 103}},
        {"parallel diagonals", pit::Corners({{0, 0}, {100, 100}, {103, 102}, {200, 199}}), 0, {0, 0}},
        {"diagonals doubling back", pit::Corners({{0, 0}, {100, 100}, {103, 103}, {0, 0}}), 0, {0, 0}},
        {"diagonal, general", pit::Corners({{0, 0}, {100, 100}, {103, 102}, {200, 130}}), 1, {100, 100}},
        {"general, general", pit::Corners({{0, 0}, {100, 37}, {103, 39}, {300, 111}}), 1, {101, 38}},
        {"general, vertical", pit::Corners({{0, 0}, {100, 37}, {103, 39}, {103, 111}}), 1, {103, 39}},
        {"short incoming piece", pit::Corners({{98, 0}, {100, 0}, {103, 3}, {103, 100}}), 0, {0, 0}},
        {"arc, general", {P(0, 0), A(100, 0, 101, 0, 1), P(102, 0), P(300, 77)}, 1, {100, 0}},
        {"arc, horizontal", {P(0, 0), A(100, 0, 101, 0, 1), P(102, 0), P(300, 0)}, 0, {0, 0}},
        {"general, arc", {P(0, 0), P(100, 37), A(103, 39, 203, 39, 100), P(303, 39)}, 1, {103, 39}},
        {"no long piece after", pit::Corners({{0, 0}, {100, 0}, {102, 0}, {104, 0}}), 1, {104, 0}},
        {"far long piece", pit::Corners({{0, 0}, {100, 0}, {102, 0}, {104, 1}, {104, 100}}), 1, {104, 0}},
    };
    for (const auto& c : cases) {
        DB_Poly* g = pit::Make(c.pts);
        // Point 2 ends the short piece. Point 0 gives the incoming direction, and the outgoing one
        // comes from the first long piece after point 2, which may lie further on.
        ODB_PolyGeomIter it = EditIterAt(g, 2);
        SYS_Point got(0, 0);
        EXPECT_EQ(SGU::GetReplacePoint(&it, &got, 10), c.ok) << c.name;
        // On failure the expected point is only a filler, so it is not compared.
        if (c.ok) {
            EXPECT_EQ(got, c.want) << c.name;
        }
    }
    // The first point never moves; with nothing long after it there is none.
    DB_Poly* head = pit::Make(pit::Corners({{0, 0}, {3, 3}, {100, 100}}));
    ODB_PolyGeomIter it = EditIterAt(head, 1);
    // Starts away from the expected origin, so the check below shows that the point really was
    // written.
    SYS_Point got(9, 9);
    EXPECT_EQ(SGU::GetReplacePoint(&it, &got, 10), 1);
    EXPECT_EQ(got, SYS_Point(0, 0));
    // Every piece here is shorter than 10, so no long piece gives a direction on either side and
    // the call fails.
    DB_Poly* tiny = pit::Make(pit::Corners({{0, 0}, {3, 3}, {5, 5}}));
    it = EditIterAt(tiny, 1);
    EXPECT_EQ(SGU::GetReplacePoint(&it, &got, 10), 0);
}

TEST(PolyEdit, RemoveSmallPiecesKeepsTheCornerDirections)
{
    pit::Scope scope;
    const struct {
        const char* name;
        // In the staircase the line y = 0 meets x = 103, so (100, 0) and (103, 0) become the
        // single corner (103, 0), and the extra step up to (103, 4) vanishes into it as well. Two
        // horizontal pieces 3 units apart never cross, so their short link is kept although it is
        // below the limit.
        std::vector<Pt> pts, want;
    } cases[] = {
        {"staircase corner", pit::Corners({{0, 0}, {100, 0}, {103, 0}, {103, 100}}),
         pit::Corners({{0, 0}, {103, 0}, {103, 100}})},
        {"two short pieces in a row", pit::Corners({{0, 0}, {100, 0}, {103, 0}, {103, 4}, {103, 100}}),
         pit::Corners({{0, 0}, {103, 0}, {103, 100}})},
        {"short first piece stays at the first point", pit::Corners({{0, 0}, {3, 3}, {100, 100}, {200, 100}}),
         pit::Corners({{0, 0}, {100, 100}, {200, 100}})},
        {"last piece never examined", pit::Corners({{0, 0}, {100, 0}, {103, 0}}),
         pit::Corners({{0, 0}, {100, 0}, {103, 0}})},
        {"no replacement", pit::Corners({{0, 0}, {100, 0}, {103, 3}, {200, 3}}),
         pit::Corners({{0, 0}, {100, 0}, {103, 3}, {200, 3}})},
    };
    for (const auto& c : cases) {
        DB_Poly* g = pit::Make(c.pts);
        ODB_PolyGeomIter it(&g->GetNode());
        SGU::RemoveSmallPieces(&it, 10);
        EXPECT_EQ(pit::Read(g), c.want) << c.name;
        ASSERT_TRUE(it.IsValid()) << c.name;
        // The walk ends on the start of the last piece, the second last point, which is why a
        // short last piece such as (100, 0) to (103, 0) survives.
        EXPECT_EQ(it.GetCurentId(), g->GetPointCount() - 2) << c.name;
    }
    DB_Poly* empty = pit::Make({});
    ODB_PolyGeomIter it(&empty->GetNode());
    SGU::RemoveSmallPieces(&it, 10);
    EXPECT_FALSE(it.IsValid());
}

TEST(PolyEdit, EditsAreUndone)
{
    pit::Scope scope(1);
    const std::vector<Pt> before = {P(0, 0), A(100, 0, 150, 0, -50), P(200, 0), P(300, 300)};
    DB_Poly* g = pit::Make(before);
    // Recorded after the polygon is built and before the first edit, so undoing back to it reverts
    // the cut and the join but keeps the polygon itself.
    const long edit = scope.db->RecordCheckpoint(SYS_String("edit"));
    // Both limits cut: 120 falls inside the arc, whose start moves to (120, 40), and 250 falls on
    // the last piece at (250, 150). The undo thus has to bring back arc data as well as plain
    // points.
    SGU::PolyCut(120, 250, g);
    DB_Poly* tail = pit::Make(pit::Corners({{9, 9}, {1, 1}}));
    SGU::JoinPoly(*tail, 0, g);
    // Without this, edits that did nothing would let the final comparison pass.
    EXPECT_NE(pit::Read(g), before);
    scope.db->RecordCheckpoint(SYS_String("end"));
    scope.db->Undo(edit);
    EXPECT_EQ(pit::Read(g), before);
}

TEST(PolyEdit, SharedCrossingCalculatorKeepsItsTolerance)
{
    SAS_Low_Cross& c = SGU::SharedCross();
    // Every caller gets the same object, so a tolerance changed by one of them would reach all the
    // others.
    EXPECT_EQ(&c, &SGU::SharedCross());
    // Within 2 units of an end counts as at it, 3 units beyond does not.
    const SYS_Point a(0, 0), b(100, 0), atEnd(102, 0), off(103, 0);
    EXPECT_EQ(c.PntPosition(&atEnd, &a, &b), 3);
    EXPECT_EQ(c.PntPosition(&off, &a, &b), 0);
}

}  // namespace
