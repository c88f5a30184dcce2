// The union of complete scanners into one target scanner, checked against a
// full load of both geometry lists, and the area lists' insert groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "polyiter_fixture.h"
#include "sas_checks.h"
#include "sas_order.h"
#include "sas_scan.h"
#include "sas_slider.h"
#include "sas_update.h"
#include "sdb_memory.h"
#include "sdb_poly.h"

namespace {

struct UniInputReset {
    UniInputReset() { UPD_Data::Get()->inList.Clear(); }
    ~UniInputReset() { UPD_Data::Get()->inList.Clear(); }
};

void UniLoad(SAS_Scan& s, const std::vector<DB_Poly*>& polys)
{
    for (DB_Poly* g : polys)
        s.LoadNode(&g->GetNode());
    s.SortX();
    ASSERT_EQ(s.Update(), 1);
}

// A chain in a replayed Y order: its data block, event offset and type.
using UniChain = std::tuple<const void*, int, int>;

// The Y order of s after all events whose x lies below x.
std::vector<UniChain> UniOrderAt(SAS_Scan& s, long x)
{
    int n = 0;
    while (n < s.eventCount && s.events.items[n].GetX() < x)
        ++n;
    SAS_YSlider sl(&s);
    sl.GetFirst();
    sl.GoId(n);
    std::vector<UniChain> out;
    for (int k = 1; k < sl.GetCount(); ++k) {
        const XItem* e = sl.GetYItem(k)->event;
        out.emplace_back(e->GetNode(), e->GetOffSet(), e->GetType());
    }
    return out;
}

// Insert and delete events as (block, offset, type), sorted.
std::vector<UniChain> UniEnds(const SAS_Scan& s)
{
    std::vector<UniChain> v;
    for (int i = 0; i < s.eventCount; ++i) {
        const XItem& e = s.events.items[i];
        if (e.GetType() < 2)
            v.emplace_back(e.GetNode(), e.GetOffSet(), e.GetType());
    }
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<SYS_Point> UniCrossings(const SAS_Scan& s)
{
    std::vector<SYS_Point> v;
    for (int i = 0; i < s.eventCount; ++i)
        if (s.events.items[i].GetType() == 2)
            v.push_back(s.events.items[i].GetPnt());
    return v;
}

// Random closed outlines and single segments; every fourth piece shares an
// end with the previous one, every fifth is vertical.
// With `from`, every other piece starts at a corner of those polygons.
std::vector<DB_Poly*> UniRandomPolys(std::mt19937& rng, int count, const std::vector<DB_Poly*>* from = nullptr)
{
    std::uniform_int_distribution<long> c(0, 100000), d(-20000, 20000);
    std::vector<DB_Poly*> out;
    SYS_Point last(0, 0);
    for (int i = 0; i < count; ++i) {
        long x = c(rng), y = c(rng);
        if (from && !from->empty() && i % 2 == 1) {
            const DB_Poly* g = (*from)[static_cast<size_t>(i) % from->size()];
            const SYS_Point p = g->GetPoint(static_cast<long>(rng() % g->GetPointCount()))->Get();
            x = p.x;
            y = p.y;
        }
        if (i % 3 == 0) {
            std::vector<std::pair<long, long>> pts = {{x, y}, {x + d(rng), y + d(rng)}, {x + d(rng), y + d(rng)}, {x, y}};
            out.push_back(pit::Make(pit::Corners(pts)));
        } else {
            SYS_Point a(x, y);
            if (i % 4 == 0)
                a = last;
            SYS_Point b(a.x + d(rng), a.y + d(rng));
            // Vertical pieces, but none from a corner shared with the other
            // list: there the sources' collinear pieces tie.
            if (i % 5 == 0 && !(from && i % 2 == 1))
                b.x = a.x;
            out.push_back(pit::Make(pit::Corners({{a.x, a.y}, {b.x, b.y}})));
            last = b;
        }
    }
    return out;
}

void UniRound(unsigned seed, int count)
{
    pit::Scope scope;
    UniInputReset reset;
    std::mt19937 rng(seed);
    const std::vector<DB_Poly*> a = UniRandomPolys(rng, count);
    // Odd seeds: the second list starts pieces at corners of the first.
    const std::vector<DB_Poly*> b = UniRandomPolys(rng, count, seed % 2 ? &a : nullptr);
    std::vector<DB_Poly*> both = a;
    both.insert(both.end(), b.begin(), b.end());
    SAS_Scan sa, sb, full, target;
    UniLoad(sa, a);
    UniLoad(sb, b);
    UniLoad(full, both);

    UPD_Data u;
    ASSERT_EQ(u.AddScan(&sa), 1);
    ASSERT_EQ(u.AddScan(&sb), 2);
    ASSERT_EQ(u.UniteScan(&target), 1);
    EXPECT_EQ(u.srcCount, 0);
    EXPECT_EQ(u.scan, nullptr);

    EXPECT_EQ(CountOrdErrors(&target, 0), 0) << "seed " << seed;
    EXPECT_EQ(target.eventCount, full.eventCount) << "seed " << seed;
    EXPECT_EQ(UniEnds(target), UniEnds(full)) << "seed " << seed;
    EXPECT_GE(target.maxDepth, std::max(sa.maxDepth, sb.maxDepth));
    EXPECT_EQ(target.xmin, full.xmin);
    EXPECT_EQ(target.xmax, full.xmax);

    // Every crossing of the full load is one crossing of the union, within
    // the engine's tolerance of 4 units.
    std::vector<SYS_Point> want = UniCrossings(full), got = UniCrossings(target);
    EXPECT_EQ(got.size(), want.size()) << "seed " << seed;
    EXPECT_GT(want.size(), 0u);
    std::vector<bool> used(got.size());
    for (const SYS_Point& w : want) {
        bool found = false;
        for (size_t j = 0; j < got.size() && !found; ++j)
            if (!used[j] && std::labs(got[j].x - w.x) <= 4 && std::labs(got[j].y - w.y) <= 4)
                used[j] = found = true;
        EXPECT_TRUE(found) << "seed " << seed << ": no union crossing near " << w.x << "," << w.y;
    }

    // Replayed between events, both stand in the same order.
    std::vector<long> xs;
    for (int i = 0; i < full.eventCount; ++i)
        xs.push_back(full.events.items[i].GetX());
    int probes = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        if (xs[i + 1] - xs[i] < 10)
            continue;
        const long x = (xs[i] + xs[i + 1]) / 2;
        ASSERT_EQ(UniOrderAt(target, x), UniOrderAt(full, x)) << "seed " << seed << " at x " << x;
        ++probes;
    }
    EXPECT_GT(probes, 10);
}

TEST(SasUnite, UnionReplaysLikeOneFullLoad)
{
    for (unsigned seed = 1; seed <= 6; ++seed)
        UniRound(seed, seed <= 3 ? 12 : 60);
}

// The target may be one of the sources: it then holds both lists.
TEST(SasUnite, TargetAmongTheSources)
{
    pit::Scope scope;
    UniInputReset reset;
    std::mt19937 rng(42);
    const std::vector<DB_Poly*> a = UniRandomPolys(rng, 30), b = UniRandomPolys(rng, 30);
    std::vector<DB_Poly*> both = a;
    both.insert(both.end(), b.begin(), b.end());
    SAS_Scan sa, sb, full;
    UniLoad(sa, a);
    UniLoad(sb, b);
    UniLoad(full, both);
    UPD_Data u;
    ASSERT_EQ(u.AddScan(&sa), 1);
    ASSERT_EQ(u.AddScan(&sb), 2);
    ASSERT_EQ(u.UniteScan(&sa), 1);
    EXPECT_EQ(CountOrdErrors(&sa, 0), 0);
    EXPECT_EQ(sa.eventCount, full.eventCount);
    EXPECT_EQ(UniEnds(sa), UniEnds(full));
    EXPECT_EQ(UniCrossings(sa).size(), UniCrossings(full).size());
    EXPECT_EQ(sa.xmin, full.xmin);
    EXPECT_EQ(sa.xmax, full.xmax);
}

TEST(SasUnite, EmptySourceAddsNothing)
{
    pit::Scope scope;
    UniInputReset reset;
    SAS_Scan sa, empty, target;
    UniLoad(sa, {pit::Make(pit::Corners({{0, 0}, {100, 100}})), pit::Make(pit::Corners({{0, 100}, {100, 0}}))});
    UPD_Data u;
    ASSERT_EQ(u.AddScan(&sa), 1);
    ASSERT_EQ(u.AddScan(&empty), 2);
    ASSERT_EQ(u.UniteScan(&target), 1);
    EXPECT_EQ(UniEnds(target), UniEnds(sa));
    EXPECT_EQ(UniCrossings(target).size(), 1u);
    EXPECT_EQ(CountOrdErrors(&target, 0), 0);
}

TEST(SasUnite, AddSlRefusals)
{
    pit::Scope scope;
    UniInputReset reset;
    std::vector<std::unique_ptr<SAS_Scan>> scans;
    UPD_Data u;
    SAS_YSlider loose;
    EXPECT_EQ(u.AddSl(nullptr), 0);
    EXPECT_EQ(u.AddScan(nullptr), 0);
    EXPECT_EQ(u.AddSl(&loose), 0);  // no scanner
    for (int i = 0; i < UPD_Data::kMaxSources; ++i) {
        scans.push_back(std::make_unique<SAS_Scan>());
        ASSERT_EQ(u.AddScan(scans.back().get()), i + 1);
    }
    SAS_Scan extra;
    EXPECT_EQ(u.AddScan(&extra), 0);  // a 64th source
    EXPECT_EQ(u.srcCount, UPD_Data::kMaxSources);

    UPD_Data v;
    ASSERT_EQ(v.AddScan(scans[0].get()), 1);
    EXPECT_EQ(v.AddScan(scans[0].get()), 0);  // the same slider again
    SAS_YSlider second(scans[0].get());
    EXPECT_EQ(v.AddSl(&second), 0);  // another slider of a present scanner
    EXPECT_EQ(v.srcCount, 1);
    EXPECT_EQ(v.slTable[0], &scans[0]->slider);
}

// Two area lists whose geometries start at one point: one group, in order
// at the point, marked with their list; the second list's geometries pass
// only with the operand marks.
TEST(SasUnite, AreaListsGiveOrderedGroups)
{
    pit::Scope scope;
    UniInputReset reset;
    DB_Poly* up = pit::Make(pit::Corners({{0, 0}, {100, 50}}));
    DB_Poly* unmarked = pit::Make(pit::Corners({{0, 0}, {100, 10}}));
    DB_Poly* down = pit::Make(pit::Corners({{0, 0}, {100, -50}}));
    DB_Poly* later = pit::Make(pit::Corners({{30, 5}, {90, 5}}));
    DB_Poly* halfMarked = pit::Make(pit::Corners({{0, 0}, {100, 20}}));
    // List 0: up, later. List 1: unmarked, halfMarked (one bit of the pair
    // only), down.
    up->SetScanNextRef(DBM_Ref(later));
    unmarked->SetScanNextRef(DBM_Ref(halfMarked));
    halfMarked->SetScanNextRef(DBM_Ref(down));
    halfMarked->GetData()->dataFlags |= 0x200000u;
    down->GetData()->dataFlags |= 0x400000u | 0x1000000u;

    SAS_Scan s0, s1;
    UPD_Data u;
    ASSERT_EQ(u.AddScan(&s0), 1);
    ASSERT_EQ(u.AddScan(&s1), 2);
    u.Init(nullptr);
    ASSERT_EQ(u.SetAreaList(0, up), 1);
    ASSERT_EQ(u.SetAreaList(1, unmarked), 1);
    ASSERT_EQ(u.GetSegmentsA(), 2);
    EXPECT_EQ(u.group[0]->geom, down);
    EXPECT_EQ(u.group[0]->mark, 2);
    EXPECT_EQ(u.group[1]->geom, up);
    EXPECT_EQ(u.group[1]->mark, 1);
    EXPECT_EQ(u.group[0]->start, SYS_Point(0, 0));
    EXPECT_EQ(u.group[1]->end, SYS_Point(100, 50));

    ASSERT_EQ(u.GetSegmentsA(), 1);
    EXPECT_EQ(u.group[0]->geom, later);
    EXPECT_EQ(u.GetSegmentsA(), 0);  // every list used up
    EXPECT_EQ(u.NextInsert(), UPD_Data::kFar);
}

TEST(SasUnite, FirstListTakesUnmarkedGeometries)
{
    pit::Scope scope;
    UniInputReset reset;
    DB_Poly* a = pit::Make(pit::Corners({{10, 10}, {50, 10}}));
    DB_Poly* b = pit::Make(pit::Corners({{0, 0}, {40, 40}}));
    SAS_Scan s0;
    UPD_Data u;
    ASSERT_EQ(u.AddScan(&s0), 1);
    u.Init(nullptr);
    a->SetScanNextRef(DBM_Ref(b));
    ASSERT_EQ(u.SetAreaList(0, a), 1);
    // The list stands on a: b waits behind it although it starts further left.
    ASSERT_EQ(u.GetSegmentsA(), 1);
    EXPECT_EQ(u.group[0]->geom, a);
    ASSERT_EQ(u.GetSegmentsA(), 1);
    EXPECT_EQ(u.group[0]->geom, b);
    EXPECT_EQ(u.GetSegmentsA(), 0);
}

// A list standing on a geometry without points contributes nothing more,
// not even the geometries after it.
TEST(SasUnite, ListWithoutPointsStops)
{
    pit::Scope scope;
    UniInputReset reset;
    DB_Poly* none = DB_Poly::Create(0L, 1L, 0L, 0L);
    DB_Poly* after = pit::Make(pit::Corners({{0, 0}, {10, 0}}));
    DB_Poly* other = pit::Make(pit::Corners({{0, 0}, {10, 5}}));
    ASSERT_NE(none, nullptr);
    ASSERT_EQ(none->GetPointCount(), 0);
    none->SetScanNextRef(DBM_Ref(after));
    other->GetData()->dataFlags |= 0x800000u;
    SAS_Scan s0, s1;
    UPD_Data u;
    ASSERT_EQ(u.AddScan(&s0), 1);
    ASSERT_EQ(u.AddScan(&s1), 2);
    u.Init(nullptr);
    u.SetAreaList(0, none);
    u.SetAreaList(1, other);
    ASSERT_EQ(u.GetSegmentsA(), 1);
    EXPECT_EQ(u.group[0]->geom, other);
    EXPECT_EQ(u.group[0]->mark, 2);
    EXPECT_EQ(u.GetSegmentsA(), 0);
}

// Sources by their next points, then by what is left of their events.
TEST(SasUnite, CompSlSegsTable)
{
    pit::Scope scope;
    UniInputReset reset;
    SAS_Scan e0, e1, full;
    UniLoad(full, {pit::Make(pit::Corners({{0, 0}, {100, 100}}))});
    UPD_Data u;
    SAS_YSlider a(&e0), b(&e1), c(&full);
    c.MakeListData();
    c.GetFirstL();
    struct Row {
        SYS_Point pa, pb;
        SAS_YSlider* sb;
        int want;
    } rows[] = {
        {SYS_Point(1, 5), SYS_Point(2, 0), &b, -1},  // smaller x first
        {SYS_Point(3, 5), SYS_Point(2, 9), &b, 1},
        {SYS_Point(2, 4), SYS_Point(2, 5), &b, -1},  // then smaller y
        {SYS_Point(2, 6), SYS_Point(2, 5), &b, 1},
        {SYS_Point(2, 5), SYS_Point(2, 5), &b, 0},   // both used up
        {SYS_Point(2, 5), SYS_Point(2, 5), &c, 1},   // only b has events
    };
    for (const Row& r : rows) {
        a.workPt = r.pa;
        r.sb->workPt = r.pb;
        EXPECT_EQ(u.CompSlSegs(&a, r.sb, 0, 1), r.want) << r.pa.x << "," << r.pa.y << " / " << r.pb.x << "," << r.pb.y;
    }
    c.workPt = SYS_Point(2, 5);
    EXPECT_EQ(u.CompSlSegs(&c, &a, 0, 1), -1);  // only a has events
}

}  // namespace
