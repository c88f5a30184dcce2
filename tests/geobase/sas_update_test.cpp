// The update engine's sweep: the complete event list of small cases, the
// crossing queue, and random segment sets against the crossings that GEOS
// (python3-shapely) finds, with the Y order replayed between events checked
// in exact arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sas_checks.h"
#include "sas_order.h"
#include "sas_scan.h"
#include "sas_slider.h"
#include "sas_update.h"
#include "sdb_database.h"
#include "sdb_poly.h"
#include "test_tools.h"

namespace {

struct UpdInputReset {
    UpdInputReset() { UPD_Data::Get()->inList.Clear(); }
    ~UpdInputReset() { UPD_Data::Get()->inList.Clear(); }
};

// Full load of the given polygons and the sweep.
int UpdSweep(SAS_Scan& s, const std::vector<DB_Poly*>& polys)
{
    for (DB_Poly* g : polys)
        s.LoadNode(&g->GetNode());
    s.SortX();
    return s.Update();
}

struct UpdEv {
    int type;
    long x, y;
    int ord;
    bool operator==(const UpdEv&) const = default;
};

void PrintTo(const UpdEv& e, std::ostream* os)
{
    *os << "{" << e.type << " (" << e.x << "," << e.y << ") ord " << e.ord << "}";
}

std::vector<UpdEv> UpdEvents(const SAS_Scan& s)
{
    std::vector<UpdEv> v;
    for (int i = 0; i < s.eventCount; ++i) {
        const XItem& e = s.events.items[i];
        const SYS_Point p = e.GetPnt();
        v.push_back({e.GetType(), p.x, p.y, e.GetOrd()});
    }
    return v;
}

TEST(SasUpdate, NoInputLeavesEventsAlone)
{
    pit::Scope scope;
    UpdInputReset reset;
    SAS_Scan s;
    DB_Poly* g = pit::Make(pit::Corners({{1, 1}}));
    s.LoadArr(&g, 1);
    s.eventCount = 1;
    EXPECT_EQ(s.Update(), 0);
    EXPECT_EQ(s.eventCount, 1);
    EXPECT_EQ(s.events.items[0].GetNode(), g->GetData());
    s.eventCount = 0;
    UPD_Data engine;
    EXPECT_EQ(engine.Update(), 0);
}

TEST(SasUpdate, SmallCasesGiveTheirEventLists)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::pair<long, long>>> polys;
        std::vector<UpdEv> want;
    } cases[] = {
        {"one straight chain", {{{0, 0}, {10, 4}}}, {{0, 0, 0, 1}, {1, 10, 4, 1}}},
        {"two chains crossing once",
         {{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}},
         {{0, 0, 0, 1}, {0, 0, 10, 2}, {2, 5, 5, 1}, {1, 10, 0, 1}, {1, 10, 10, 1}}},
        // a zigzag that keeps going right: no event at its corners
        {"chain turning at corners", {{{0, 0}, {5, 8}, {9, 2}, {14, 6}}}, {{0, 0, 0, 1}, {1, 14, 6, 1}}},
        // three pieces ending at one point: the lowest goes first
        {"ends at one point",
         {{{0, 0}, {10, 5}}, {{0, 5}, {10, 5}}, {{0, 10}, {10, 5}}},
         {{0, 0, 0, 1}, {0, 0, 5, 2}, {0, 0, 10, 3}, {1, 10, 5, 1}, {1, 10, 5, 1}, {1, 10, 5, 1}}},
        // a triangle: two chains from the leftmost corner, the upper one turning
        // right at the top corner without an event
        {"triangle",
         {{{0, 0}, {10, 0}, {4, 8}, {0, 0}}},
         {{0, 0, 0, 1}, {0, 0, 0, 2}, {1, 10, 0, 1}, {1, 10, 0, 1}}},
    };
    for (const Case& c : cases) {
        pit::Scope scope;
        UpdInputReset reset;
        SAS_Scan s;
        std::vector<DB_Poly*> polys;
        for (const auto& p : c.polys)
            polys.push_back(pit::Make(pit::Corners(p)));
        ASSERT_EQ(UpdSweep(s, polys), 1) << c.name;
        EXPECT_EQ(UpdEvents(s), c.want) << c.name;
        EXPECT_GE(s.maxDepth, 2) << c.name;
    }
}

// A repeated last corner (a zero-length step, kept in a polygon of three
// points) is passed over: the chain ends at it.
TEST(SasUpdate, ZeroLengthStepPassedOver)
{
    pit::Scope scope;
    UpdInputReset reset;
    SAS_Scan s;
    DB_Poly* g = pit::Make(pit::Corners({{0, 0}, {5, 8}, {7, 9}}));
    g->GetPoint(2)->x = 5;
    g->GetPoint(2)->y = 8;
    ASSERT_EQ(UpdSweep(s, {g}), 1);
    EXPECT_EQ(UpdEvents(s), (std::vector<UpdEv>{{0, 0, 0, 1}, {1, 5, 8, 1}}));
    EXPECT_EQ(s.events.items[1].GetOffSet(), 2);
}

TEST(SasUpdate, CrossingSwapsTheChainsOnReplay)
{
    pit::Scope scope;
    UpdInputReset reset;
    SAS_Scan s;
    DB_Poly* a = pit::Make(pit::Corners({{0, 0}, {100, 100}}));
    DB_Poly* b = pit::Make(pit::Corners({{0, 100}, {100, 0}}));
    ASSERT_EQ(UpdSweep(s, {a, b}), 1);
    ASSERT_EQ(s.eventCount, 5);
    EXPECT_EQ(s.xmin, 0);
    EXPECT_EQ(s.xmax, 100);
    EXPECT_LE(s.ymin, 0);
    EXPECT_GE(s.ymax, 100);
    EXPECT_EQ(s.maxDepth, 3);
    SAS_YSlider sl(&s);
    sl.GoId(2);
    EXPECT_EQ(sl.GetYItem(1)->event->GetNode(), a->GetData());
    sl.GoId(3);
    EXPECT_EQ(sl.GetYItem(1)->event->GetNode(), b->GetData());
    EXPECT_EQ(sl.GetYItem(2)->event->GetNode(), a->GetData());
}

// The memory estimate of a swept scanner: 1,000 for the record, 18 per
// slider slot, 16 per event, 8 per crossing point, 88 per segment.
TEST(SasUpdate, ScanMemoryEstimate)
{
    pit::Scope scope;
    UpdInputReset reset;
    EXPECT_EQ(GetScanAllocatedSize(nullptr), 0);
    EXPECT_EQ(GetScanUsedSize(nullptr), 0);
    SAS_Scan s;
    DB_Poly* a = pit::Make(pit::Corners({{0, 0}, {100, 100}}));
    DB_Poly* b = pit::Make(pit::Corners({{0, 100}, {100, 0}}));
    ASSERT_EQ(UpdSweep(s, {a, b}), 1);
    s.slider.Init(&s);
    const long slots = s.slider.line.capacity;
    EXPECT_GT(slots, 0);
    EXPECT_EQ(GetScanUsedSize(&s), 1000 + 18 * slots + 16 * 5 + 8 * 1);
    const long pagePoints = s.crossPoints.mem.GetItemsInPageCount();
    EXPECT_EQ(GetScanAllocatedSize(&s), 1000 + 18 * slots + 16 * s.events.arr.GetMaxCount() + 8 * pagePoints);
    s.slider.Clear();
}

// Loading an array of polygons runs the whole load: the same events as the
// load, sort and sweep done step by step.
TEST(SasUpdate, LoadPolyArrSweeps)
{
    pit::Scope scope;
    UpdInputReset reset;
    DB_Poly* polys[] = {pit::Make(pit::Corners({{0, 0}, {100, 100}})), pit::Make(pit::Corners({{0, 100}, {100, 0}})),
                        pit::Make(pit::Corners({{20, 0}, {80, 0}, {50, 90}, {20, 0}}))};
    SAS_Scan a, b;
    EXPECT_EQ(a.LoadPolyArr(polys, 3), 1);
    ASSERT_EQ(UpdSweep(b, {polys[0], polys[1], polys[2]}), 1);
    EXPECT_EQ(UpdEvents(a), UpdEvents(b));
    EXPECT_GT(a.eventCount, 6);
}

TEST(SasUpdate, EditLevelOneSeeksNoCrossings)
{
    pit::Scope scope;
    UpdInputReset reset;
    SAS_Scan s;
    s.LoadNode(&pit::Make(pit::Corners({{0, 0}, {10, 10}}))->GetNode());
    s.LoadNode(&pit::Make(pit::Corners({{0, 10}, {10, 0}}))->GetNode());
    s.SortX();
    s.editLevel = 1;
    ASSERT_EQ(s.Update(), 1);
    for (const UpdEv& e : UpdEvents(s))
        EXPECT_LT(e.type, 2);
    EXPECT_EQ(s.eventCount, 4);
}

// Crossing queue: one record per pair and point; a crossing above a piece's
// end at its x is filed one unit to the left.
TEST(SasUpdate, CrossingRecordsFiledOnce)
{
    UPD_Data u;
    SAS_Seg a, b;
    a.start = SYS_Point(0, 0);
    a.end = SYS_Point(10, 10);
    b.start = SYS_Point(0, 10);
    b.end = SYS_Point(20, 0);
    SYS_Point p(5, 5);
    const int i = u.P_Insert(&a, &b, &p);
    SYS_Point q(5, 5);
    EXPECT_EQ(u.P_Insert(&a, &b, &q), i);
    EXPECT_EQ(u.cross.size(), 1u);
    SYS_Point r(10, 12);
    u.P_Insert(&a, &b, &r);
    EXPECT_EQ(r.x, 9);
    EXPECT_EQ(u.cross.size(), 2u);
    EXPECT_EQ(u.NextCross().x, 5);
}

// ---------------------------------------------------------------------------
// Random segments against the oracle.

struct UpdSegRec {
    long x1, y1, x2, y2;
};

// Proper crossings of every pair (no shared end, no overlap), as GEOS
// computes them; then, marked 2, the nodes GEOS puts where pieces only touch
// (an end on another piece, the ends of a shared stretch).
const char* kUpdCrossScript = R"PY(
import sys
from shapely.geometry import LineString, Point
segs = []
for line in open(sys.argv[1]):
    v = line.split()
    if len(v) == 4:
        segs.append(LineString([(float(v[0]), float(v[1])), (float(v[2]), float(v[3]))]))
for i in range(len(segs)):
    for j in range(i + 1, len(segs)):
        a, b = segs[i], segs[j]
        if not a.crosses(b):
            if a.intersects(b):
                x = a.intersection(b)
                for g in getattr(x, 'geoms', [x]):
                    for c in g.coords:
                        print("%.3f %.3f 2" % (c[0], c[1]))
            continue
        x = a.intersection(b)
        if x.geom_type != 'Point':
            continue
        # within the engine's touching tolerance of an end: either answer holds
        near = min([b.distance(Point(c)) for c in a.coords] + [a.distance(Point(c)) for c in b.coords])
        amb = 1 if near <= 4.0 else 0
        print("%.3f %.3f %d" % (x.x, x.y, amb))
)PY";

// Sign of y_a - y_b at x = X / 2, exactly.
int UpdExactOrder(const UpdSegRec& a, const UpdSegRec& b, long X)
{
    auto num = [X](const UpdSegRec& s, __int128& n, __int128& d) {
        if (s.x1 == s.x2) {
            n = 2 * static_cast<__int128>(std::min(s.y1, s.y2));
            d = 1;
            return;
        }
        const long xa = std::min(s.x1, s.x2) == s.x1 ? s.x1 : s.x2;
        const long ya = xa == s.x1 ? s.y1 : s.y2;
        const long xb = xa == s.x1 ? s.x2 : s.x1;
        const long yb = xa == s.x1 ? s.y2 : s.y1;
        d = xb - xa;
        n = 2 * static_cast<__int128>(ya) * d + static_cast<__int128>(yb - ya) * (X - 2 * xa);
    };
    __int128 na, da, nb, db;
    num(a, na, da);
    num(b, nb, db);
    const __int128 l = na * db, r = nb * da;
    return l < r ? -1 : l > r ? 1 : 0;
}

constexpr double kUpdNear = 4.5;
// Crossings nearer to each other than this form one cluster.
constexpr double kUpdCluster = 32.0;

// How the random segments touch each other.
enum class UpdTouch {
    None,     // general position
    Ends,     // every other segment starts at the end of an earlier one
    Inside,   // every other segment starts or ends inside an earlier one
    Overlap,  // every other segment runs along part of an earlier one
};

// A point at a quarter step along o (coordinates are multiples of 4, so
// every quarter point is a whole point).
SYS_Point UpdQuarter(const UpdSegRec& o, int q)
{
    return SYS_Point(static_cast<int>(o.x1 + (o.x2 - o.x1) * q / 4), static_cast<int>(o.y1 + (o.y2 - o.y1) * q / 4));
}

void UpdRandomRound(unsigned seed, int count, bool vertical, UpdTouch touch = UpdTouch::None)
{
    pit::Scope scope;
    UpdInputReset reset;
    std::mt19937 rng(seed);
    const bool quarters = touch == UpdTouch::Inside || touch == UpdTouch::Overlap;
    std::uniform_int_distribution<long> coord(0, quarters ? 50000 : 200000);
    const long scale = quarters ? 4 : 1;
    std::vector<UpdSegRec> segs;
    std::vector<DB_Poly*> polys;
    std::map<const DBD_GeomData*, int> index;
    std::ostringstream text;
    for (int i = 0; i < count; ++i) {
        UpdSegRec r{coord(rng) * scale, coord(rng) * scale, coord(rng) * scale, coord(rng) * scale};
        if (vertical && i % 5 == 0)
            r.x2 = r.x1;
        if (touch != UpdTouch::None && i % 2 == 1) {
            // o is one of the plain segments, whose quarter points are whole.
            const UpdSegRec& o = touch == UpdTouch::Ends ? segs[rng() % segs.size()] : segs[2 * (rng() % ((i + 1) / 2))];
            if (touch == UpdTouch::Ends) {
                r.x1 = o.x2;
                r.y1 = o.y2;
            } else if (touch == UpdTouch::Inside) {
                const SYS_Point q = UpdQuarter(o, 1 + static_cast<int>(rng() % 3));
                if (i % 4 == 1) {
                    r.x1 = q.x;
                    r.y1 = q.y;
                } else {
                    r.x2 = q.x;
                    r.y2 = q.y;
                }
            } else if (i % 4 == 1) {
                // from inside o to beyond its end
                const SYS_Point q = UpdQuarter(o, 2);
                r = {q.x, q.y, o.x2 + (o.x2 - q.x), o.y2 + (o.y2 - q.y)};
            } else {
                // inside o
                const SYS_Point a = UpdQuarter(o, 1), b = UpdQuarter(o, 3);
                r = {a.x, a.y, b.x, b.y};
            }
        }
        segs.push_back(r);
        polys.push_back(pit::Make(pit::Corners({{r.x1, r.y1}, {r.x2, r.y2}})));
        index[polys.back()->GetData()] = i;
        text << r.x1 << " " << r.y1 << " " << r.x2 << " " << r.y2 << "\n";
    }
    SAS_Scan s;
    ASSERT_EQ(UpdSweep(s, polys), 1);

    // One insert and one delete per chain.
    std::vector<int> inserts(count), deletes(count);
    std::vector<SYS_Point> found;
    for (int i = 0; i < s.eventCount; ++i) {
        const XItem& e = s.events.items[i];
        if (e.GetType() == 2)
            found.push_back(e.GetPnt());
        else
            ++(e.GetType() == 0 ? inserts : deletes)[index.at(e.GetNode())];
    }
    EXPECT_EQ(CountOrdErrors(&s, 0), 0) << "seed " << seed;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(inserts[i], 1) << "seed " << seed << " segment " << i;
        EXPECT_EQ(deletes[i], 1) << "seed " << seed << " segment " << i;
    }

    // Every crossing of the oracle is one event within 4 units on each axis
    // (the engine takes crossings that near the sweep point as that point),
    // plus the rounding to whole units; and there are no others.
    const std::string out = oracle::RunPython(kUpdCrossScript, text.str());
    ASSERT_EQ(out.find("python failed"), std::string::npos) << out;
    std::vector<std::pair<double, double>> want;
    std::vector<int> loose;  // an end lies within the touching tolerance
    std::vector<std::pair<double, double>> touches;
    std::istringstream in(out);
    double x, y;
    int amb;
    while (in >> x >> y >> amb) {
        if (amb == 2) {
            touches.push_back({x, y});
            continue;
        }
        want.push_back({x, y});
        loose.push_back(amb);
    }
    // Nearest pairs are matched first.
    struct Cand {
        double d;
        size_t w, f;
    };
    std::vector<Cand> cands;
    for (size_t i = 0; i < want.size(); ++i) {
        const auto [wx, wy] = want[i];
        // Where crossings lie close together, a swap found while checking
        // one of them is reported at that one's point.
        double near = kUpdNear;
        for (const auto& [ox, oy] : want) {
            const double d = std::max(std::fabs(ox - wx), std::fabs(oy - wy));
            if (d > 0 && d < kUpdCluster)
                near = std::max(near, d + kUpdNear);
        }
        for (size_t j = 0; j < found.size(); ++j) {
            const double d = std::max(std::fabs(found[j].x - wx), std::fabs(found[j].y - wy));
            if (d <= near)
                cands.push_back({d, i, j});
        }
    }
    std::sort(cands.begin(), cands.end(), [](const Cand& a, const Cand& b) { return a.d < b.d; });
    std::vector<bool> wantDone(want.size()), used(found.size());
    for (const Cand& c : cands)
        if (!wantDone[c.w] && !used[c.f])
            wantDone[c.w] = used[c.f] = true;
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(wantDone[i] || loose[i]) << "seed " << seed << ": no crossing event near " << want[i].first
                                             << "," << want[i].second;
    // Where three or more pieces cross within a unit, the pieces may be put
    // in order there by more swaps than crossings: such a further event lies
    // at a crossing of the oracle too. A group that starts where a piece has
    // just ended on another piece's inside is placed next to the ended
    // piece's position and may need a swap there to reach its side: such an
    // event lies at a node of the oracle's where pieces touch.
    for (size_t j = 0; j < found.size(); ++j) {
        bool atCrossing = used[j];
        for (size_t i = 0; i < want.size() && !atCrossing; ++i)
            atCrossing = std::fabs(found[j].x - want[i].first) <= kUpdNear &&
                         std::fabs(found[j].y - want[i].second) <= kUpdNear;
        for (size_t i = 0; i < touches.size() && !atCrossing; ++i)
            atCrossing = std::fabs(found[j].x - touches[i].first) <= kUpdNear &&
                         std::fabs(found[j].y - touches[i].second) <= kUpdNear;
        EXPECT_TRUE(atCrossing) << "seed " << seed << ": crossing event at " << found[j].x << "," << found[j].y
                                << " has none of the oracle's";
    }
    size_t unmatched = 0;
    for (bool u : used)
        unmatched += u ? 0 : 1;
    EXPECT_LE(unmatched * 20, found.size() + 20) << "seed " << seed;

    // Between consecutive event x, the replayed Y order is the exact order.
    SAS_YSlider sl(&s);
    sl.GetFirst();
    int checked = 0;
    for (int i = 0; i < s.eventCount; ++i) {
        sl.GoId(i + 1);
        if (i + 1 >= s.eventCount)
            break;
        const long x0 = s.events.items[i].GetX(), x1 = s.events.items[i + 1].GetX();
        // A crossing event may stand up to 4 units from the true crossing, so
        // the order is exact only more than that away from the events.
        if (x1 - x0 < 10)
            continue;
        const long X = x0 + x1;  // twice the midway x
        for (int k = 1; k + 1 < sl.GetCount(); ++k) {
            const UpdSegRec& lo = segs[index.at(sl.GetYItem(k)->event->GetNode())];
            const UpdSegRec& hi = segs[index.at(sl.GetYItem(k + 1)->event->GetNode())];
            EXPECT_LE(UpdExactOrder(lo, hi, X), 0) << "seed " << seed << " after event " << i << " position " << k << " at x " << X / 2.0 << ": ("
                << lo.x1 << "," << lo.y1 << ")-(" << lo.x2 << "," << lo.y2 << ") above (" << hi.x1 << "," << hi.y1
                << ")-(" << hi.x2 << "," << hi.y2 << ")";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(SasUpdate, RandomSegmentsMatchOracleCrossings)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    for (unsigned seed = 1; seed <= 6; ++seed)
        UpdRandomRound(seed, seed <= 4 ? 60 : 150, seed % 2 == 0);
}

TEST(SasUpdate, SharedEndsMatchOracleCrossings)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    for (unsigned seed = 21; seed <= 24; ++seed)
        UpdRandomRound(seed, seed <= 22 ? 60 : 150, seed % 2 == 0, UpdTouch::Ends);
}

TEST(SasUpdate, TJunctionsMatchOracleCrossings)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    for (unsigned seed = 31; seed <= 34; ++seed)
        UpdRandomRound(seed, seed <= 32 ? 60 : 150, seed % 2 == 0, UpdTouch::Inside);
}

TEST(SasUpdate, CollinearOverlapsMatchOracleCrossings)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    for (unsigned seed = 41; seed <= 44; ++seed)
        UpdRandomRound(seed, seed <= 42 ? 60 : 150, seed % 2 == 0, UpdTouch::Overlap);
}

}  // namespace
