// The simple load of a scanner (one interval per geometry), and the slider
// queries: the chains below and above a point, the nearest geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "oracles.h"
#include "polyiter_fixture.h"
#include "sas_scan.h"
#include "sas_slider.h"
#include "sdb_memory.h"
#include "sdb_scanner.h"

namespace {

struct SimEv {
    long x, y;
    int type, ord, dir, off;
    DBD_GeomData* data;
    bool operator==(const SimEv&) const = default;
};

void PrintTo(const SimEv& e, std::ostream* os)
{
    *os << "(" << e.x << "," << e.y << " t" << e.type << " ord" << e.ord << " dir" << e.dir << " off" << e.off << ")";
}

std::vector<SimEv> SimEvents(const SAS_Scan& s)
{
    std::vector<SimEv> v;
    for (long i = 0; i < s.eventCount; ++i) {
        const XItem& e = s.events.items[i];
        const SYS_Point p = e.GetPnt();
        v.push_back({p.x, p.y, e.GetType(), e.GetOrd(), e.GetDir(), e.GetOffSet(), e.GetNode()});
    }
    return v;
}

std::vector<DBD_GeomHdr*> SimList(DBD_GeomHdr* head)
{
    std::vector<DBD_GeomHdr*> v;
    for (DBD_GeomHdr* g = head; g && v.size() < 1000; g = DBM_Addr<DBD_GeomHdr>(g->GetScanNextRef()))
        v.push_back(g);
    return v;
}

// Links geometries through their scan words, as an unowned list.
DBD_GeomHdr* SimLink(const std::vector<DBD_GeomHdr*>& gs)
{
    for (size_t i = 0; i < gs.size(); ++i) {
        gs[i]->SetScanPrevRef(i ? DBM_Ref(gs[i - 1]) : 0);
        gs[i]->SetScanNextRef(i + 1 < gs.size() ? DBM_Ref(gs[i + 1]) : 0);
    }
    return gs.empty() ? nullptr : gs[0];
}

// Worked by hand: a wide triangle, a circle, a wide vertical line, a single
// point (no interval) and a diagonal line.
TEST(SasSimLoad, EventsOrdsListAndMasks)
{
    pit::Scope scope;
    DB_Poly* a = pit::Make(pit::Corners({{0, 0}, {10, 5}, {20, 0}}), 4);
    DB_Circle* b = DB_Circle::Create(1, SYS_Point(15, 30), 5, 0);
    DB_Poly* c = pit::Make(pit::Corners({{5, -10}, {5, 40}}), 10);
    DB_Poly* d = pit::Make(pit::Corners({{100, 100}}));
    DB_Poly* e = pit::Make(pit::Corners({{30, 0}, {40, 10}}));
    DBD_GeomHdr* head = SimLink({d, e, b, c, a});
    SAS_Scan s;
    EXPECT_EQ(s.LoadSimNode(head), 8);
    EXPECT_EQ(s.mode, 1);
    DBD_GeomData *A = a->GetData(), *B = b->GetData(), *C = c->GetData(), *E = e->GetData();
    const std::vector<SimEv> want = {
        {0, 0, 0, 1, 1, 0, A},  {5, -10, 0, 2, 1, 0, C}, {5, 40, 1, 2, 1, 1, C},  {10, 30, 0, 2, 1, 0, B},
        {20, 0, 1, 1, 1, 2, A}, {20, 30, 1, 1, 1, 1, B}, {30, 0, 0, 1, 1, 0, E}, {40, 10, 1, 1, 1, 1, E},
    };
    EXPECT_EQ(SimEvents(s), want);
    EXPECT_EQ(s.maxDepth, 3);
    EXPECT_EQ(SimList(s.listHead), (std::vector<DBD_GeomHdr*>{a, c, b, e}));
    EXPECT_EQ(a->GetScanPrevRef(), 0u);
    EXPECT_EQ(s.listEnd, nullptr);
    EXPECT_EQ(s.xmin, 0);
    EXPECT_EQ(s.xmax, 40);
    EXPECT_EQ(s.ymin, -15);
    EXPECT_EQ(s.ymax, 45);
    EXPECT_EQ(s.winQuery.margin, 5);
    EXPECT_EQ(s.winQuery.x2, 40);
    EXPECT_EQ(s.winQuery.y1, -15);
    // bands of height 2 from -15
    EXPECT_EQ(A->spare, 0xFC0u);
    EXPECT_EQ(B->spare, 0x3F00000u);
    EXPECT_EQ(C->spare, 0x7FFFFFFFu);
    EXPECT_EQ(E->spare, 0x1F80u);
    for (DBD_GeomData* g : {A, B, C, E})
        EXPECT_FALSE(g->IsSDBDeleteFlag());
    EXPECT_TRUE(d->GetData()->IsSDBDeleteFlag());
    // the slider can replay the events in linked form
    EXPECT_EQ(s.slider.evCount, 8);
    EXPECT_EQ(s.slider.GoIdL(4), 1);
    EXPECT_EQ(s.slider.GetCount(), 3);
    // loading the relinked list again gives the same events
    EXPECT_EQ(s.LoadSimNode(s.listHead), 8);
    EXPECT_EQ(SimEvents(s), want);
    EXPECT_EQ(SimList(s.listHead), (std::vector<DBD_GeomHdr*>{a, c, b, e}));
    // a null list loads nothing and leaves the events
    EXPECT_EQ(s.LoadSimNode(nullptr), 0);
    EXPECT_EQ(s.eventCount, 8);
    s.Clear();
    for (DBD_GeomData* g : {A, B, C, E})
        EXPECT_TRUE(g->IsSDBDeleteFlag());
}

// An owned scanner keeps the list ends in its owner; geometries without an
// interval, and blocks already given up, leave the owner's list.
TEST(SasSimLoad, OwnedListAndDroppedGeometries)
{
    pit::Scope scope;
    SDB_Scanner owner;
    DB_Poly* a = pit::Make(pit::Corners({{50, 0}, {60, 0}}));
    DB_Poly* dot = pit::Make(pit::Corners({{0, 0}}));
    DB_Poly* gone = pit::Make(pit::Corners({{0, 5}, {90, 5}}));
    DB_Poly* b = pit::Make(pit::Corners({{10, 0}, {20, 0}}));
    for (DB_Poly* g : {a, dot, gone, b})
        owner.AddTailGeom(g);
    gone->GetData()->SetSASDeleteFlag(1);
    SAS_Scan s;
    s.owner = &owner;
    EXPECT_EQ(s.LoadSimNode(owner.GetFirstGeom()), 4);
    EXPECT_EQ(owner.GetFirstGeom(), b);
    EXPECT_EQ(owner.GetLastGeom(), a);
    EXPECT_EQ(SimList(owner.GetFirstGeom()), (std::vector<DBD_GeomHdr*>{b, a}));
    EXPECT_EQ(dot->GetScanNextRef(), 0u);
    EXPECT_EQ(dot->GetScanPrevRef(), 0u);
    EXPECT_EQ(gone->GetScanNextRef(), 0u);
    s.owner = nullptr;
}

// Random boxes: the events replay so that, between consecutive event
// abscissae, the active intervals are those whose x span covers that x, and
// each insert stands at the top, each delete at its geometry's position.
TEST(SasSimLoad, RandomIntervalsReplay)
{
    pit::Scope scope;
    std::mt19937 rng(33);
    std::uniform_int_distribution<long> co(-5000, 5000), len(0, 800);
    for (int round = 0; round < 20; ++round) {
        std::vector<DBD_GeomHdr*> gs;
        std::vector<std::pair<long, long>> span;
        for (int i = 0; i < 40; ++i) {
            const long x = co(rng), y = co(rng);
            const long x2 = x + len(rng) + 1, y2 = y + len(rng) - 400;
            gs.push_back(pit::Make(pit::Corners({{x, y}, {(x + x2) / 2, y2}, {x2, y}})));
            span.push_back({x, x2});
        }
        SAS_Scan s;
        ASSERT_EQ(s.LoadSimNode(SimLink(gs)), 80);
        std::vector<DBD_GeomData*> active;
        long depth = 0;
        for (long i = 0; i < s.eventCount; ++i) {
            const XItem& e = s.events.items[i];
            if (i) {
                ASSERT_LE(s.events.items[i - 1].GetX(), e.GetX());
            }
            if (e.GetType() == 0) {
                active.push_back(e.GetNode());
                EXPECT_EQ(e.GetOrd(), static_cast<int>(active.size()));
            } else {
                auto at = std::find(active.begin(), active.end(), e.GetNode());
                ASSERT_NE(at, active.end());
                EXPECT_EQ(e.GetOrd(), static_cast<int>(at - active.begin()) + 1);
                active.erase(at);
            }
            depth = std::max<long>(depth, static_cast<long>(active.size()) + 1);
            if (i + 1 < s.eventCount && s.events.items[i + 1].GetX() > e.GetX() + 1) {
                const long mid = e.GetX() + 1;
                size_t want = 0;
                for (const auto& [x1, x2] : span)
                    want += x1 <= mid && mid <= x2;
                EXPECT_EQ(active.size(), want) << "at x " << mid;
            }
        }
        EXPECT_TRUE(active.empty());
        EXPECT_EQ(s.maxDepth, std::max<long>(depth, 2));
        const std::vector<DBD_GeomHdr*> list = SimList(s.listHead);
        ASSERT_EQ(list.size(), gs.size());
        for (size_t i = 1; i < list.size(); ++i)
            EXPECT_LE(list[i - 1]->GetPoint(0)->x, list[i]->GetPoint(0)->x);
    }
}

}  // namespace

namespace {

// A full load ready for queries, as a scanner's update leaves it: list data
// built, bands over the y extent, each geometry's band mask set.
void SlqPrepare(SAS_Scan& s, std::vector<DB_Poly*> polys)
{
    UPD_Data::Get()->inList.Clear();
    ASSERT_EQ(s.LoadPolyArr(polys.data(), static_cast<int>(polys.size())), 1);
    UPD_Data::Get()->inList.Clear();
    s.slider.Init(&s);
    s.sliderRefs = 0;
    s.SetDiSl(1);
    s.winQuery.InitRng(s.ymin, s.ymax);
    for (DB_Poly* g : polys) {
        long lo = g->GetPoint(0)->y, hi = lo;
        for (long i = 1; i < g->GetPointCount(); ++i) {
            lo = std::min<long>(lo, g->GetPoint(i)->y);
            hi = std::max<long>(hi, g->GetPoint(i)->y);
        }
        g->GetData()->spare = static_cast<uint32_t>(s.winQuery.bands.DefMask(lo, hi));
    }
}

TEST(SasSliderQuery, ChainsBelowAndAbove)
{
    pit::Scope scope;
    SAS_Scan s;
    SlqPrepare(s, {pit::Make(pit::Corners({{0, 10}, {100, 10}})), pit::Make(pit::Corners({{0, 20}, {100, 60}})),
                   pit::Make(pit::Corners({{0, 80}, {100, 80}}))});
    constexpr long far = 1066800000L;
    struct {
        long x, y;
        int k;
        long dn, up;
    } cases[] = {
        {50, 5, 0, -far, 10}, {50, 15, 1, 10, 40}, {50, 50, 2, 40, 80},
        {50, 90, 3, 80, far}, {-10, 0, -1, -far, far}, {200, 0, -2, -far, far},
    };
    for (const auto& c : cases) {
        SYS_Point dn(1, 1), up(1, 1);
        EXPECT_EQ(s.slider.GetVSGL(SYS_Point(c.x, c.y), dn, up), c.k) << c.x << "," << c.y;
        EXPECT_EQ(dn, SYS_Point(c.x, c.dn)) << c.x << "," << c.y;
        EXPECT_EQ(up, SYS_Point(c.x, c.up)) << c.x << "," << c.y;
    }
    // the order form has no pieces: the positions, with the initial y
    SYS_Point dn, up;
    EXPECT_EQ(s.slider.GetVSG(SYS_Point(50, 50), dn, up), 2);
    EXPECT_EQ(dn, SYS_Point(50, -far));
    EXPECT_EQ(up, SYS_Point(50, far));
    // a simple load is no full load
    SAS_Scan simple;
    EXPECT_GT(simple.LoadSimNode(SimLink({pit::Make(pit::Corners({{0, 0}, {9, 9}}))})), 0);
    EXPECT_EQ(simple.slider.GetVSGL(SYS_Point(5, 0), dn, up), 0);
    EXPECT_EQ(simple.slider.GetVSG(SYS_Point(5, 0), dn, up), 0);
}

// Random polylines: the nearest geometry's distance is Boost.Geometry's
// smallest distance, within the unit the answer is truncated to.
TEST(SasSliderQuery, NearestAgainstBoost)
{
    pit::Scope scope;
    std::mt19937 rng(1933);
    std::uniform_int_distribution<long> co(0, 20000), step(-1500, 1500);
    for (int round = 0; round < 10; ++round) {
        std::vector<DB_Poly*> polys;
        std::vector<oracle::Ring> lines;
        for (int i = 0; i < 25; ++i) {
            std::vector<std::pair<long, long>> pts;
            long x = co(rng), y = co(rng);
            oracle::Ring r;
            for (int k = 0; k < 4; ++k) {
                pts.push_back({x, y});
                r.push_back({static_cast<double>(x), static_cast<double>(y)});
                x += step(rng);
                y += step(rng);
            }
            polys.push_back(pit::Make(pit::Corners(pts)));
            lines.push_back(r);
        }
        SAS_Scan s;
        SlqPrepare(s, polys);
        for (int q = 0; q < 30; ++q) {
            const SYS_Point p(co(rng), co(rng));
            double best = 1e300;
            for (const oracle::Ring& r : lines)
                best = std::min(best, oracle::DistanceToLine({static_cast<double>(p.x), static_cast<double>(p.y)}, r));
            for (long radius : {500L, 3000L, 100000L}) {
                SYS_Point near;
                XItem* ev = nullptr;
                long dist = radius;
                const int got = s.slider.GetNearNode(p, near, dist, ev);
                if (best < radius - 1) {
                    ASSERT_EQ(got, 1) << p.x << "," << p.y << " r " << radius;
                    // Truncated to units, measured to a foot rounded onto
                    // the grid (up to half a diagonal off).
                    EXPECT_NEAR(static_cast<double>(dist), best, 1.71);
                    ASSERT_NE(ev, nullptr);
                    EXPECT_NEAR(std::hypot(near.x - p.x, near.y - p.y), best, 1.5);
                } else if (best > radius + 1) {
                    EXPECT_EQ(got, 0);
                    EXPECT_EQ(dist, radius);
                }
            }
        }
    }
}

TEST(SasSliderQuery, NearestEdgeCases)
{
    pit::Scope scope;
    SAS_Scan s;
    DB_Poly* a = pit::Make(pit::Corners({{0, 0}, {100, 0}}));
    DB_Poly* b = pit::Make(pit::Corners({{0, 50}, {100, 50}}));
    SlqPrepare(s, {a, b});
    SYS_Point near;
    XItem* ev = nullptr;
    long dist = 0;
    EXPECT_EQ(s.slider.GetNearNode(SYS_Point(50, 10), near, dist, ev), 0);
    dist = 100;
    ASSERT_EQ(s.slider.GetNearNode(SYS_Point(50, 10), near, dist, ev), 1);
    EXPECT_EQ(dist, 10);
    EXPECT_EQ(near, SYS_Point(50, 0));
    EXPECT_EQ(ev->GetNode(), a->GetData());
    // a hidden geometry is passed over
    a->GetData()->SetSASHideFlag(1);
    dist = 100;
    ASSERT_EQ(s.slider.GetNearNode(SYS_Point(50, 10), near, dist, ev), 1);
    EXPECT_EQ(dist, 40);
    EXPECT_EQ(ev->GetNode(), b->GetData());
    a->GetData()->SetSASHideFlag(0);
    // a chain that ended left of the point is found through its delete
    dist = 100;
    ASSERT_EQ(s.slider.GetNearNode(SYS_Point(130, 40), near, dist, ev), 1);
    EXPECT_EQ(dist, 31);
    EXPECT_EQ(near, SYS_Point(100, 50));
    // the nearest event point
    GetNearNodeMode = 0;
    dist = 100;
    const int got = s.slider.GetNearNode(SYS_Point(90, 45), near, dist, ev);
    GetNearNodeMode = 2;
    ASSERT_EQ(got, 1);
    EXPECT_EQ(near, SYS_Point(100, 50));
    EXPECT_EQ(dist, 11);
}

// The window of positions, with four chains active (positions 1 to 4).
TEST(SasSliderQuery, WindowOfPositions)
{
    pit::Scope scope;
    SAS_Scan s;
    SlqPrepare(s, {pit::Make(pit::Corners({{0, 10}, {100, 10}})), pit::Make(pit::Corners({{0, 20}, {100, 20}})),
                   pit::Make(pit::Corners({{0, 30}, {100, 30}})), pit::Make(pit::Corners({{0, 40}, {100, 40}}))});
    ASSERT_EQ(s.slider.GoIdL(4), 1);
    ASSERT_EQ(s.slider.GetCount(), 5);
    struct {
        int type, pos, lo, hi;
        int result, lo2, hi2;
    } cases[] = {
        {0, 1, 2, 3, 0, 3, 4},  // insert below: shifted up
        {0, 2, 2, 3, 0, 3, 4},
        {0, 3, 2, 3, 3, 2, 4},  // insert inside: widened, the new item enters
        {0, 4, 2, 3, 0, 2, 3},  // above: nothing
        {1, 1, 2, 3, 0, 1, 2},  // delete below: shifted down
        {1, 2, 2, 3, 1, 1, 2},  // lower edge gone: the item below enters
        {1, 3, 2, 3, 3, 2, 3},  // upper edge gone: the item above drops in
        {1, 4, 2, 3, 0, 2, 3},
        {1, 2, 1, 4, 0, 1, 3},  // inside: shrunk
        {1, 1, 1, 3, 0, 0, 2},  // lower edge gone, nothing below
        {2, 1, 2, 3, 2, 2, 3},  // swap next to the lower edge
        {3, 3, 2, 3, 3, 2, 3},  // swap at the upper edge
        {2, 2, 2, 3, 0, 2, 3},  // swap of the two edges
    };
    for (const auto& c : cases) {
        int lo = c.lo, hi = c.hi;
        const int r = s.slider.NextInReg(c.type, c.pos, lo, hi);
        EXPECT_EQ(r, c.result) << c.type << " at " << c.pos;
        EXPECT_EQ(lo, c.lo2) << c.type << " at " << c.pos;
        EXPECT_EQ(hi, c.hi2) << c.type << " at " << c.pos;
        EXPECT_EQ(s.slider.item, r ? s.slider.GetYItem(r) : nullptr);
    }
    // backwards, an insert undone is a delete
    int lo = 2, hi = 3;
    EXPECT_EQ(s.slider.PrevInReg(0, 2, lo, hi), 1);
    EXPECT_EQ(lo, 1);
    lo = 2;
    hi = 3;
    EXPECT_EQ(s.slider.PrevInReg(1, 3, lo, hi), 3);
    EXPECT_EQ(hi, 4);
}

// The window method finds the chains near the point, and never answers
// nearer than the true distance.
TEST(SasSliderQuery, NearestByWindow)
{
    pit::Scope scope;
    SAS_Scan s;
    DB_Poly* a = pit::Make(pit::Corners({{0, 0}, {100, 0}}));
    DB_Poly* b = pit::Make(pit::Corners({{0, 50}, {100, 50}}));
    DB_Poly* c = pit::Make(pit::Corners({{60, 20}, {80, 22}}));
    SlqPrepare(s, {a, b, c});
    GetNearNodeMode = 1;
    struct {
        long x, y, dist;
        DB_Poly* geom;
    } cases[] = {
        {50, 40, 10, b},   // directly above
        {50, 18, 10, c},   // c starts right of the point
        {90, 21, 10, c},   // c ended left of the point
        {130, 40, 31, b},  // everything ended
        {-20, 5, 20, a},   // nothing started yet
    };
    for (const auto& t : cases) {
        SYS_Point near;
        XItem* ev = nullptr;
        long dist = 100;
        EXPECT_EQ(s.slider.GetNearNode(SYS_Point(t.x, t.y), near, dist, ev), 1) << t.x << "," << t.y;
        EXPECT_EQ(dist, t.dist) << t.x << "," << t.y;
        EXPECT_EQ(ev ? ev->GetNode() : nullptr, t.geom->GetData()) << t.x << "," << t.y;
    }
    GetNearNodeMode = 2;
}

// A nearer geometry in the nested scanner replaces the outer answer.
TEST(SasSliderQuery, NearestLooksIntoTheNestedScanner)
{
    pit::Scope scope;
    SAS_Scan s;
    SlqPrepare(s, {pit::Make(pit::Corners({{0, 0}, {100, 0}}))});
    SYS_Point near;
    XItem* ev = nullptr;
    long dist = 100;
    ASSERT_EQ(s.slider.GetNearNode(SYS_Point(50, 30), near, dist, ev), 1);
    EXPECT_EQ(dist, 30);
    s.nested = new SAS_Scan(0);
    s.nested->parent = &s;
    DB_Poly* inner = pit::Make(pit::Corners({{40, 40}, {60, 40}}));
    SlqPrepare(*s.nested, {inner});
    dist = 100;
    ASSERT_EQ(s.slider.GetNearNode(SYS_Point(50, 30), near, dist, ev), 1);
    EXPECT_EQ(dist, 10);
    EXPECT_EQ(near, SYS_Point(50, 40));
    EXPECT_EQ(ev->GetNode(), inner->GetData());
}

// The event-point method against every event point.
TEST(SasSliderQuery, NearestEventPoint)
{
    pit::Scope scope;
    std::mt19937 rng(4133);
    std::uniform_int_distribution<long> co(0, 10000), step(-900, 900);
    std::vector<DB_Poly*> polys;
    for (int i = 0; i < 30; ++i) {
        const long x = co(rng), y = co(rng);
        polys.push_back(pit::Make(pit::Corners({{x, y}, {x + step(rng), y + step(rng)}, {x + step(rng), y + step(rng)}})));
    }
    SAS_Scan s;
    SlqPrepare(s, polys);
    GetNearNodeMode = 0;
    for (int q = 0; q < 50; ++q) {
        const SYS_Point p(co(rng), co(rng));
        double best = 2000.0 * 2000.0;
        for (long i = 0; i < s.eventCount; ++i) {
            const XItem& e = s.events.items[i];
            if (e.GetType() == 2)
                continue;
            const double dx = e.GetX() - p.x, dy = e.GetY() - p.y;
            best = std::min(best, dx * dx + dy * dy);
        }
        SYS_Point near;
        XItem* ev = nullptr;
        long dist = 2000;
        const int got = s.slider.GetNearNode(p, near, dist, ev);
        if (best < 2000.0 * 2000.0) {
            ASSERT_EQ(got, 1);
            EXPECT_EQ(dist, static_cast<long>(std::sqrt(best)));
            EXPECT_EQ(near, ev->GetPnt());
        } else {
            EXPECT_EQ(got, 0);
        }
    }
    GetNearNodeMode = 2;
}

}  // namespace
