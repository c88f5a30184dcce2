// Region queries: the worked boundary cases, the output lists, box and
// circle regions over loaded scanners against shapely's intersects, the
// visibility sweep and the crossing-point records.
#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sas_region.h"
#include "sas_scan.h"
#include "sdb_geom.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"
#include "test_tools.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A scanner fully loaded with the geometries, their band masks set over
// the scanner's y range as the layer scanner sets them.
void RgLoad(SAS_Scan& s, const std::vector<DBD_GeomHdr*>& geoms)
{
    UPD_Data::Get()->inList.Clear();
    s.Clear();
    for (DBD_GeomHdr* g : geoms)
        s.LoadNode(&g->GetNode());
    s.SortX();
    s.Update();
    s.slider.Init(&s);
    s.sliderRefs = 0;
    s.slider.MakeListData();
    s.slider.GetFirstL();
    s.winQuery.InitRng(s.ymin, s.ymax);
    for (DBD_GeomHdr* g : geoms) {
        long lo = 0, hi = 0;
        ODB_PolyGeomIter it(&g->GetNode());
        GeomYRange(it, lo, hi);
        DBD_GeomData* d = g->GetData();
        d->SetSDBDeleteFlag(0);
        d->spare = static_cast<uint32_t>(s.winQuery.bands.DefMask(lo, hi));
    }
}

DBD_GeomHdr* RgLine(std::vector<std::pair<long, long>> pts)
{
    return pit::Make(pit::Corners(pts));
}

std::vector<DBD_GeomHdr*> RgOut(MultiRegion& m)
{
    std::vector<DBD_GeomHdr*> v;
    for (DBD_GeomHdr* g = m.GetFirst(); g; g = m.GetNext())
        v.push_back(g);
    return v;
}

std::vector<DBD_GeomHdr*> RgList(const NodeList* l)
{
    std::vector<DBD_GeomHdr*> v;
    for (; l; l = l->next)
        v.push_back(l->node);
    return v;
}

TEST(SasRegion, CircleRegionChainsAndBox)
{
    SAS_Reg r;
    r.SetCir(SYS_Point(0, 0), 10);
    ASSERT_NE(r.dn, nullptr);
    ASSERT_NE(r.up, nullptr);
    EXPECT_EQ(r.dn->start, SYS_Point(-10, 0));
    EXPECT_EQ(r.dn->end, SYS_Point(10, 0));
    EXPECT_EQ(r.dn->kind, GeomSeg::KindArc);
    EXPECT_EQ(r.dn->d2, 10.0);
    EXPECT_EQ(r.dn->yLow, -14);
    EXPECT_EQ(r.dn->yHigh, 0);
    EXPECT_EQ(r.up->d2, -10.0);
    EXPECT_EQ(r.up->yLow, -4);
    EXPECT_EQ(r.up->yHigh, 10);
    EXPECT_EQ(r.leftLink, nullptr);
    EXPECT_EQ(r.rightLink, nullptr);
    EXPECT_EQ(r.xmin, -10);
    EXPECT_EQ(r.ymin, -14);
    EXPECT_EQ(r.xmax, 6);
    EXPECT_EQ(r.ymax, 10);
}

TEST(SasRegion, PointRegionAndBoxRegion)
{
    SAS_Reg r;
    r.Initiate(SYS_Point(7, 3), 0);
    ASSERT_NE(r.dn, nullptr);
    EXPECT_EQ(r.up, nullptr);
    EXPECT_EQ(r.dn->next, nullptr);
    EXPECT_EQ(r.dn->start, SYS_Point(7, 3));
    EXPECT_EQ(r.dn->end, SYS_Point(7, 3));

    SYS_Point ll(0, 0), ur(10, 5);
    BoxToReg(&ll, &ur, 0, &r);
    ASSERT_NE(r.dn, nullptr);
    ASSERT_NE(r.up, nullptr);
    EXPECT_EQ(r.dn->end, SYS_Point(10, 0));
    ASSERT_NE(r.dn->next, nullptr);
    EXPECT_EQ(r.dn->next->end, SYS_Point(10, 5));
    EXPECT_EQ(r.up->kind, GeomSeg::KindVertical);
    EXPECT_EQ(r.up->next->end, SYS_Point(10, 5));
    // Both chains start and end at the same points: no closing pieces.
    EXPECT_EQ(r.leftLink, nullptr);
    EXPECT_EQ(r.rightLink, nullptr);
    EXPECT_EQ(r.xmin, 0);
    EXPECT_EQ(r.xmax, 6);
    EXPECT_EQ(r.ymin, -4);
    EXPECT_EQ(r.ymax, 5);

    // Two chains with separate left and right ends get vertical links.
    Bnd_Seg* a = r.pieces.NewSeg();
    Bnd_Seg* b = r.pieces.NewSeg();
    a->Set(0, 0, 10, 0);
    b->Set(0, 10, 10, 10);
    r.UpdBound(b, a);
    ASSERT_NE(r.leftLink, nullptr);
    EXPECT_EQ(r.leftLink->start, SYS_Point(0, 0));
    EXPECT_EQ(r.leftLink->end, SYS_Point(0, 10));
    ASSERT_NE(r.rightLink, nullptr);
    EXPECT_EQ(r.rightLink->start, SYS_Point(10, 0));
    EXPECT_EQ(r.dn->next, r.rightLink);
}

TEST(SasRegion, OutputListsAndWorkMarks)
{
    pit::Scope scope;
    DBD_GeomHdr* g = RgLine({{0, 0}, {10, 0}});
    DBD_GeomHdr* h = RgLine({{0, 5}, {10, 5}});
    // A plain region has no node bag: nothing is listed and no mark is left.
    SAS_Reg plain;
    plain.WriteNode(g);
    EXPECT_EQ(plain.outHead, nullptr);
    EXPECT_EQ(plain.nodeCount, 0);
    EXPECT_EQ(g->GetData()->GetFlags() & SAS_REG_MARKS, 0u);
    std::FILE* f = std::tmpfile();
    plain.PrintOut(f);
    std::fclose(f);

    MultiRegion m;
    g->GetData()->dataFlags |= SAS_REG_BELOW;
    m.crossPoint[0] = SYS_Point(4, 0);
    m.WriteNode(g);
    m.WriteNode(g);
    m.WriteNode(&h->GetNode());
    EXPECT_EQ(RgOut(m), (std::vector<DBD_GeomHdr*>{g, h}));
    EXPECT_EQ(m.nodeCount, 2);
    EXPECT_EQ(g->GetData()->GetFlags() & SAS_REG_MARKS, SAS_REG_PROCS | SAS_REG_CROSS);
    EXPECT_EQ(m.IsTransp(g->GetData()), 1);
    ASSERT_NE(m.GetFirstItem(), nullptr);
    EXPECT_EQ(*m.GetIntPoint(), SYS_Point(4, 0));
    m.CloseOut();
    EXPECT_EQ(g->GetData()->GetFlags() & SAS_REG_MARKS, 0u);
    EXPECT_EQ(m.IsTransp(g->GetData()), 0);

    // Given back entries are reused.
    NodeList* first = m.outHead;
    NodeList* last = m.outTail;
    m.DelOut();
    EXPECT_EQ(m.GetFirst(), nullptr);
    EXPECT_EQ(first->node, nullptr);
    EXPECT_EQ(m.NewListItem(), last);
    EXPECT_EQ(m.NewListItem(), first);

    // A geometry already in a near list only raises the count.
    m.queryMask = 0xFFFFFFFFu;
    g->GetData()->spare = 1;
    m.WriteNea(g);
    const long n = m.nodeCount;
    m.WriteNea(g);
    EXPECT_EQ(m.nodeCount, n + 1);
    EXPECT_EQ(RgList(m.neaAboveHead), (std::vector<DBD_GeomHdr*>{g}));
    EXPECT_EQ(m.neaBelowHead, nullptr);
    // Masks apart: the lower slices go below.
    h->GetData()->dataFlags &= ~SAS_REG_MARKS;
    h->GetData()->spare = 0x1;
    m.queryMask = 0x30;
    m.WriteNea(h);
    EXPECT_EQ(RgList(m.neaBelowHead), (std::vector<DBD_GeomHdr*>{h}));
}

TEST(SasRegion, PrintOutWritesBoxAndGeometries)
{
    pit::Scope scope;
    DBD_GeomHdr* g = pit::Make({pit::A(0, 0, 5, 0, 5), pit::P(10, 0), pit::P(20, 5)});
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(50, 60), 7, 0);
    MultiRegion m;
    SYS_Point ll(0, 0), ur(100, 50);
    m.SetBoxRegion(&ll, &ur, 0);
    m.WriteNode(g);
    m.WriteNode(c);
    std::FILE* f = std::tmpfile();
    m.PrintOut(f);
    std::rewind(f);
    std::string text;
    char buf[256];
    while (std::fgets(buf, sizeof buf, f))
        text += buf;
    std::fclose(f);
    EXPECT_EQ(text, ";ll 0,-4\n;ur 96,50\n"
                    "[\nP 0,0\nC 5,0,5\nP 10,0\nP 20,5\n]\n"
                    "[\nP 43,60\nC 50,60,7\nP 57,60\nC 50,60,7\nP 43,60\n]\n");
}

TEST(SasRegion, MultiRegionSettersAndSliders)
{
    pit::Scope scope;
    MultiRegion m;
    EXPECT_EQ(m.AddScan(nullptr), 0);
    EXPECT_EQ(m.AddSlider(nullptr), 0);
    SAS_Scan a, b;
    RgLoad(a, {RgLine({{0, 0}, {100, 100}})});
    RgLoad(b, {RgLine({{0, 100}, {100, 0}})});
    EXPECT_EQ(m.AddScan(&a), 1);
    SAS_YSlider other(&a);
    EXPECT_EQ(m.AddSlider(&other), 0);
    EXPECT_EQ(m.AddScan(&b), 2);

    EXPECT_EQ(m.SetBoxRegion(nullptr, nullptr, 0), 0);
    EXPECT_EQ(m.SetCircleRegion(nullptr, 5), 0);
    EXPECT_EQ(m.SetMonoRegion(static_cast<DBD_GeomHdr*>(nullptr), 0, 0), 0);
    SYS_Point c(50, 50);
    EXPECT_EQ(m.SetCircleRegion(&c, 10), 1);
    ASSERT_NE(m.dn, nullptr);
    // A header without corners leaves the region without chains.
    DB_Poly* empty = DB_Poly::Create(4L, 1L, 0L, 0L);
    ASSERT_NE(empty, nullptr);
    empty->GetData()->SetUsedCount(0);
    EXPECT_EQ(m.SetMonoRegion(empty, 0, 0), 0);
    EXPECT_EQ(m.dn, nullptr);
    EXPECT_EQ(m.up, nullptr);

    // Both diagonals cross the circle at the centre; each is listed once
    // and carries no work mark afterwards.
    m.SetCircleRegion(&c, 10);
    EXPECT_EQ(m.Cross(), 2);
    for (DBD_GeomHdr* g = m.GetFirst(); g; g = m.GetNext())
        EXPECT_EQ(g->GetData()->GetFlags() & SAS_REG_MARKS, 0u);
    // A repeated query adds to the lists; a new region empties them.
    EXPECT_EQ(m.Cross(), 4);
    m.SetCircleRegion(&c, 10);
    EXPECT_EQ(m.Cross(), 2);
    EXPECT_EQ(m.nodeCount, 2);
}

TEST(SasRegion, MonoRegionAlongAPolyline)
{
    pit::Scope scope;
    DBD_GeomHdr* path = RgLine({{0, 0}, {100, 0}, {200, 50}});
    MultiRegion m;
    ASSERT_EQ(m.SetMonoRegion(path, 10, 0), 1);
    ASSERT_NE(m.dn, nullptr);
    EXPECT_EQ(m.up, nullptr);
    EXPECT_EQ(m.dn->start, SYS_Point(-10, 0));
    std::vector<SYS_Point> ends;
    for (Bnd_Seg* s = m.dn; s; s = s->next)
        ends.push_back(s->end);
    EXPECT_EQ(ends, (std::vector<SYS_Point>{{0, 0}, {100, 0}, {200, 50}, {210, 50}}));
    // One chain: what crosses it is found.
    DBD_GeomHdr* cross = RgLine({{150, -50}, {150, 100}});
    DBD_GeomHdr* miss = RgLine({{20, 20}, {60, 40}});
    SAS_Scan s;
    RgLoad(s, {cross, miss});
    m.AddScan(&s);
    EXPECT_EQ(m.Cross(), 1);
    EXPECT_EQ(RgOut(m), (std::vector<DBD_GeomHdr*>{cross}));
}

TEST(SasRegion, RegionsFromGeometries)
{
    pit::Scope scope;
    DB_Circle* circle = DB_Circle::Create(1, SYS_Point(50, 60), 7, 0);
    DBD_GeomHdr* dot = RgLine({{5, 5}});
    struct {
        const char* name;
        DBD_GeomHdr* g;
        long d;
        int mode;
        SYS_Point start, end;
        int kind;
        bool upper;
    } cases[] = {
        {"circle grown by d", circle, 3, 0, {40, 60}, {60, 60}, GeomSeg::KindArc, true},
        {"one corner, band", dot, 4, 1, {1, 5}, {9, 5}, GeomSeg::KindArc, true},
        {"one corner, line", dot, 4, 0, {1, 5}, {9, 5}, GeomSeg::KindStraight, false},
    };
    for (const auto& c : cases) {
        MultiRegion m;
        ASSERT_EQ(m.SetMonoRegion(c.g, c.d, c.mode), 1) << c.name;
        ASSERT_NE(m.dn, nullptr) << c.name;
        EXPECT_EQ(m.dn->start, c.start) << c.name;
        EXPECT_EQ(m.dn->end, c.end) << c.name;
        EXPECT_EQ(m.dn->kind, c.kind) << c.name;
        EXPECT_EQ(m.up != nullptr, c.upper) << c.name;
    }
    // An arc that turns back in x is split in the polygon itself; the lower
    // chain is the run holding the first corner.
    DBD_GeomHdr* bulge = pit::Make({pit::A(0, -10, 0, 0, 10), pit::P(0, 10)});
    ASSERT_EQ(bulge->GetPointCount(), 2);
    MultiRegion m;
    ASSERT_EQ(m.SetMonoRegion(bulge, 0, 0), 1);
    EXPECT_EQ(bulge->GetPointCount(), 3);
    ASSERT_NE(m.dn, nullptr);
    EXPECT_EQ(m.dn->start, SYS_Point(0, -10));
    EXPECT_EQ(m.dn->end, SYS_Point(10, 0));
    EXPECT_EQ(m.dn->next, nullptr);
}

// Random polylines and circles on a grid of 10, box regions with edges
// between the grid lines (some with rounded corners), circle regions and
// bands round polylines:
// the query lists exactly the geometries whose outline meets the region,
// as shapely says, where the answer does not depend on the tolerances.
TEST(SasRegion, RandomRegionsMatchShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    pit::Scope scope;
    std::mt19937 rng(5);
    std::uniform_int_distribution<long> c(0, 200), d(-30, 30);
    std::ostringstream text;
    std::vector<DBD_GeomHdr*> geoms;
    for (int i = 0; i < 160; ++i) {
        if (i % 5 == 4) {
            const long x = c(rng) * 10, y = c(rng) * 10, r = (rng() % 20 + 1) * 10;
            geoms.push_back(DB_Circle::Create(1, SYS_Point(x, y), r, 0));
            text << "O " << x << " " << y << " " << r << "\n";
            continue;
        }
        const long x = c(rng) * 10, y = c(rng) * 10;
        std::vector<std::pair<long, long>> pts{{x, y}};
        const int n = 1 + static_cast<int>(rng() % 4);
        while (static_cast<int>(pts.size()) <= n) {
            const std::pair<long, long> q{pts.back().first + d(rng) * 10, pts.back().second + d(rng) * 10};
            if (q != pts.back())
                pts.push_back(q);
        }
        geoms.push_back(RgLine(pts));
        text << "L";
        for (const auto& [px, py] : pts)
            text << " " << px << " " << py;
        text << "\n";
    }
    SAS_Scan s;
    RgLoad(s, geoms);
    std::vector<std::vector<int>> got;
    // The geometries a query lists, as a row of flags.
    auto collect = [&](MultiRegion& m, int k) {
        m.Cross();
        std::vector<int> row(geoms.size(), 0);
        std::set<DBD_GeomHdr*> seen;
        for (DBD_GeomHdr* g = m.GetFirst(); g; g = m.GetNext()) {
            EXPECT_TRUE(seen.insert(g).second) << "listed twice in region " << k;
            const auto at = std::find(geoms.begin(), geoms.end(), g);
            ASSERT_NE(at, geoms.end());
            row[static_cast<size_t>(at - geoms.begin())] = 1;
            EXPECT_EQ(g->GetData()->GetFlags() & (SAS_REG_PROCS | SAS_REG_CROSS), 0u);
        }
        got.push_back(row);
        // Marks of geometries that were not listed do not hide them from the
        // next query.
        for (DBD_GeomHdr* g : geoms)
            g->GetData()->dataFlags &= ~SAS_REG_MARKS;
    };
    for (int k = 0; k < 80; ++k) {
        MultiRegion m;
        m.AddScan(&s);
        if (k % 4 == 3) {
            // The band between two sloped lines: closed by vertical links.
            const long x0 = c(rng) * 10 + 5, ya = c(rng) * 10 + 5;
            const long x1 = x0 + static_cast<long>(rng() % 50 + 1) * 10, yb = ya + d(rng) * 10;
            const long h = static_cast<long>(rng() % 30 + 1) * 10;
            m.DelRegion();
            Bnd_Seg* lo = m.pieces.NewSeg();
            Bnd_Seg* hi = m.pieces.NewSeg();
            lo->Set(x0, ya, x1, yb);
            hi->Set(x0, ya + h, x1, yb + h);
            m.UpdBound(hi, lo);
            text << "Q " << x0 << " " << ya << " " << x1 << " " << yb << " " << h << "\n";
        } else if (k % 4 == 2) {
            SYS_Point cc(static_cast<int32_t>(c(rng) * 10 + 5), static_cast<int32_t>(c(rng) * 10 + 5));
            const long r = static_cast<long>(rng() % 30 + 3) * 10 + 3;
            m.SetCircleRegion(&cc, r);
            text << "C " << cc.x << " " << cc.y << " " << r << "\n";
        } else {
            const long x = c(rng) * 10 + 5, y = c(rng) * 10 + 5;
            const long w = static_cast<long>(rng() % 60 + 1) * 10, h = static_cast<long>(rng() % 60 + 1) * 10;
            const long r = k % 4 == 1 ? static_cast<long>(rng() % 5 + 1) * 10 : 0;
            SYS_Point ll(static_cast<int32_t>(x), static_cast<int32_t>(y));
            SYS_Point ur(static_cast<int32_t>(x + w), static_cast<int32_t>(y + h));
            m.SetBoxRegion(&ll, &ur, r);
            text << "B " << x << " " << y << " " << x + w << " " << y + h << " " << r << "\n";
        }
        collect(m, k);
    }
    // Bands of half-width w round x-monotone polylines off the grid (the
    // offset engine builds their two sides).
    for (int k = 80; k < 110; ++k) {
        MultiRegion m;
        m.AddScan(&s);
        std::vector<std::pair<long, long>> pts;
        long x = c(rng) * 10 + 5, y = c(rng) * 10 + 5;
        const int n = 2 + static_cast<int>(rng() % 3);
        for (int i = 0; i < n; ++i) {
            pts.push_back({x, y});
            x += static_cast<long>(rng() % 30 + 1) * 10;
            y += d(rng) * 10;
        }
        const long w = static_cast<long>(rng() % 8 + 1) * 10 + 3;
        ASSERT_EQ(m.SetMonoRegion(RgLine(pts), w, 1), 1);
        text << "Z " << w;
        for (const auto& [px, py] : pts)
            text << " " << px << " " << py;
        text << "\n";
        collect(m, k);
    }
    const std::string out = oracle::RunPython(R"PY(
import sys
from shapely.geometry import LineString, Point, Polygon, box
geoms, regions = [], []
for line in open(sys.argv[1]):
    t = line.split()
    v = [float(a) for a in t[1:]]
    if t[0] == 'L':
        geoms.append(LineString(list(zip(v[0::2], v[1::2]))))
    elif t[0] == 'O':
        geoms.append(Point(v[0], v[1]).buffer(v[2], 256).exterior)
    elif t[0] == 'C':
        regions.append(Point(v[0], v[1]).buffer(v[2], 256))
    elif t[0] == 'Z':
        regions.append(LineString(list(zip(v[1::2], v[2::2]))).buffer(v[0], 256))
    elif t[0] == 'Q':
        regions.append(Polygon([(v[0], v[1]), (v[2], v[3]), (v[2], v[3] + v[4]), (v[0], v[1] + v[4])]))
    else:
        b = box(v[0], v[1], v[2], v[3])
        regions.append(b.buffer(v[4], 256) if v[4] > 0 else b)
for r in regions:
    inner, outer = r.buffer(-6), r.buffer(6)
    row = []
    for g in geoms:
        if g.intersects(inner):
            row.append('1')
        elif not g.intersects(outer):
            row.append('0')
        else:
            row.append('-')
    print(''.join(row))
)PY",
                                              text.str());
    ASSERT_EQ(out.find("python failed"), std::string::npos) << out;
    std::istringstream in(out);
    int decided = 0, hits = 0, bandHits = 0, bandMisses = 0;
    for (size_t k = 0; k < got.size(); ++k) {
        std::string row;
        in >> row;
        ASSERT_EQ(row.size(), geoms.size()) << out;
        for (size_t i = 0; i < geoms.size(); ++i) {
            if (row[i] == '-')
                continue;
            ++decided;
            hits += row[i] == '1';
            if (k >= 80)
                (row[i] == '1' ? bandHits : bandMisses) += 1;
            EXPECT_EQ(got[k][i], row[i] - '0') << "region " << k << " geometry " << i;
        }
    }
    EXPECT_GT(hits, 100);
    EXPECT_GT(decided - hits, 1000);
    EXPECT_GT(bandHits, 40);
    EXPECT_GT(bandMisses, 1000);
}

// A region whose owner installs a node bag of its own.
struct RgBagged final : SAS_Reg {
    LCC_Bag own;
    RgBagged()
    {
        own.Init(static_cast<int>(sizeof(NodeList)), 16);
        nodeBag = &own;
    }
    ~RgBagged() override
    {
        outHead = outTail = freeNodes = nullptr;
        visAboveHead = visBelowHead = aboveTail = belowTail = neaAboveHead = neaBelowHead = nullptr;
        nodeBag = nullptr;
    }
};

// A closed polygon around the region's start point is listed only while the
// containment test is armed (a below count held at entry).
TEST(SasRegion, ContainmentOfTheStartPoint)
{
    pit::Scope scope;
    DBD_GeomHdr* ring = RgLine({{-100, -100}, {300, -100}, {300, 300}, {-100, 300}, {-100, -100}});
    DBD_GeomHdr* open = RgLine({{-100, -50}, {300, -50}});
    SAS_Scan s;
    RgLoad(s, {ring, open});
    for (int armed = 0; armed < 2; ++armed) {
        RgBagged r;
        SYS_Point c(50, 50);
        r.SetSld(&s.slider);
        r.Initiate(c, 20);
        r.belowCount = armed;
        r.Cross();
        EXPECT_EQ(RgList(r.outHead), armed ? std::vector<DBD_GeomHdr*>{ring} : std::vector<DBD_GeomHdr*>{})
            << armed;
        if (armed) {
            ASSERT_NE(r.outHead, nullptr);
            EXPECT_EQ(r.outHead->point, SYS_Point(30, 50));
        }
        r.CloseOut();
        for (DBD_GeomHdr* g : {ring, open})
            g->GetData()->dataFlags &= ~SAS_REG_MARKS;
    }
}

// The near query sorts what reaches into the region: a geometry marked below
// by an earlier query goes to the lower list, the others to the upper one.
TEST(SasRegion, NearQuerySortsBySide)
{
    pit::Scope scope;
    DBD_GeomHdr* fromBelow = RgLine({{10, 100}, {30, 150}});
    DBD_GeomHdr* fromAbove = RgLine({{12, 200}, {32, 150}});
    DBD_GeomHdr* far = RgLine({{0, 400}, {40, 420}});
    SAS_Scan s;
    RgLoad(s, {fromBelow, fromAbove, far});
    RgBagged r;
    r.SetSld(&s.slider);
    SYS_Point ll(0, 140), ur(50, 160);
    BoxToReg(&ll, &ur, 0, &r);
    fromBelow->GetData()->dataFlags |= SAS_REG_BELOW;
    r.NeaCross();
    EXPECT_EQ(RgList(r.neaBelowHead), (std::vector<DBD_GeomHdr*>{fromBelow}));
    EXPECT_EQ(RgList(r.neaAboveHead), (std::vector<DBD_GeomHdr*>{fromAbove}));
    EXPECT_EQ(r.outHead, nullptr);
    EXPECT_EQ(r.nodeCount, 2);
    // Without an upper chain the near query does nothing.
    RgBagged one;
    one.SetSld(&s.slider);
    one.Initiate(SYS_Point(20, 150), 0);
    one.NeaCross();
    EXPECT_EQ(one.nodeCount, 0);
}

TEST(SasRegion, PieceCrossingCases)
{
    pit::Scope scope;
    Bnd_SegArr st;
    auto line = [&st](long x1, long y1, long x2, long y2) {
        Bnd_Seg* s = st.NewSeg();
        s->Set(x1, y1, x2, y2);
        return s;
    };
    auto arc = [&st](long x1, long y1, long x2, long y2, long cx, long cy, long r) {
        Bnd_Seg* s = st.NewSeg();
        SetArcPiece(s, x1, y1, x2, y2, cx, cy, r);
        return s;
    };
    struct {
        const char* name;
        Bnd_Seg* a;
        Bnd_Seg* b;
        int want;
        SYS_Point at;
    } cases[] = {
        {"lines crossing", line(0, 0, 100, 100), line(0, 100, 100, 0), 1, {50, 50}},
        {"lines apart", line(0, 0, 100, 10), line(0, 50, 100, 60), 0, {}},
        {"one line, shared stretch", line(0, 0, 100, 50), line(40, 20, 200, 100), 3, {40, 20}},
        {"one line, no shared stretch", line(0, 0, 100, 50), line(120, 60, 200, 100), 0, {}},
        {"line over a vertical", line(0, 0, 100, 100), line(30, -10, 30, 200), 1, {30, 30}},
        {"vertical under a line's end", line(0, 0, 100, 100), line(130, -10, 130, 200), 0, {}},
        {"verticals within 4", line(10, 0, 10, 50), line(12, 20, 12, 80), 3, {10, 20}},
        {"verticals apart", line(10, 0, 10, 50), line(20, 20, 20, 80), 0, {}},
        {"arc and line", arc(-10, 0, 10, 0, 0, 0, 10), line(-20, -6, 0, -6), 1, {-8, -6}},
        {"one circle twice", arc(-10, 0, 10, 0, 0, 0, 10), arc(-10, 0, 10, 0, 2, 1, 11), 3, {-10, 0}},
        {"arc and vertical", arc(-10, 0, 10, 0, 0, 0, -10), line(0, -20, 0, 40), 1, {0, 10}},
    };
    for (const auto& c : cases) {
        SAS_Reg r;
        EXPECT_EQ(r.CrossPieces(*c.a, *c.b), c.want) << c.name;
        if (c.want) {
            EXPECT_EQ(r.crossPoint[0], c.at) << c.name;
        }
    }
}

// The lower half of a circle stands for the whole circle: a chain that meets
// only the upper half is found from the lower one.
TEST(SasRegion, CircleHalfTestsTheWholeCircle)
{
    pit::Scope scope;
    DB_Circle* g = DB_Circle::Create(1, SYS_Point(0, 0), 10, 0);
    SAS_Reg r;
    Bnd_Seg* chain = r.pieces.NewSeg();
    chain->Set(-20, 6, 20, 6);
    SAS_Seg lower;
    ASSERT_EQ(lower.SetItem(g->GetData(), 0, 1), 1);
    EXPECT_GT(lower.d2, 0.0);
    SYS_Point p(0, 0);
    EXPECT_EQ(r.CrossBsgSeg(chain, lower, p, 0), 1);
    EXPECT_EQ(std::abs(r.crossPoint[0].x), 8);
    EXPECT_EQ(r.crossPoint[0].y, 6);
    // A chain above the circle meets neither half.
    chain->Set(-20, 18, 20, 18);
    EXPECT_EQ(r.CrossBsgSeg(chain, lower, p, 0), 0);
}

// Crossing points of an active piece with a boundary chain, recorded once
// per clip slot, and the comparison of the first record with the sweep.
TEST(SasRegion, CrossingPointsOfAnActivePiece)
{
    pit::Scope scope;
    DBD_GeomHdr* line = RgLine({{0, 0}, {100, 100}});
    DBD_GeomHdr* other = RgLine({{0, 300}, {100, 300}});
    SAS_Scan s;
    RgLoad(s, {line, other});
    SAS_Reg r;
    r.SetSld(&s.slider);
    SYS_Point ll(20, 40), ur(80, 60);
    BoxToReg(&ll, &ur, 0, &r);
    SYS_Point at(10, -50);
    ASSERT_EQ(s.slider.GoL(at), 0);
    r.itemCur = s.slider.line.GetItem(1);
    ASSERT_EQ(r.itemCur->event->GetNode(), line->GetData());
    r.dnItem = r.itemCur;
    r.CheckBnd(r.dn, at, 1, 0);
    ASSERT_EQ(r.GetCrossCount(), 1);
    const SAS_RegCrossPnt* c = r.GetCrossPnt(0);
    EXPECT_EQ(c->x, 40);
    EXPECT_EQ(c->y, 40);
    EXPECT_EQ(c->state, 0);
    EXPECT_EQ(c->side, 0);
    EXPECT_EQ(c->data, line->GetData());
    // The item above was walked too (its slot taken), finding nothing.
    EXPECT_EQ(r.itemCur, s.slider.line.GetItem(2));
    EXPECT_EQ(r.itemCur->clipLow, 1);
    // The clip slot is taken: the same item is not walked again.
    r.P_Delete();
    r.itemCur = s.slider.line.GetItem(1);
    EXPECT_EQ(r.itemCur->clipLow, 1);
    r.CheckBnd(r.dn, at, 1, 0);
    EXPECT_EQ(r.GetCrossCount(), 0);

    // The first record matches the item it came from at the event's x.
    const SYS_Point p(40, 40);
    r.SetCrossPoint(&p, 0, 0, 0, line->GetData());
    r.eventX = 40;
    EXPECT_EQ(r.EvComp(), 1);
    r.eventX = 50;
    EXPECT_EQ(r.EvComp(), 1);
    EXPECT_EQ(r.GetCrossCount(), 1);
    // A record of another geometry does not match: passed, it is dropped.
    r.P_Delete();
    r.SetCrossPoint(&p, 0, 0, 0, other->GetData());
    r.eventX = 40;
    EXPECT_EQ(r.EvComp(), -1);
    EXPECT_EQ(r.GetCrossCount(), 1);
    r.eventX = 50;
    EXPECT_EQ(r.EvComp(), -1);
    EXPECT_EQ(r.GetCrossCount(), 0);
}

TEST(SasRegion, ChainsInstalledAsGiven)
{
    SAS_Reg r;
    Bnd_Seg* left = r.pieces.NewSeg();
    Bnd_Seg* top = r.pieces.NewSeg();
    Bnd_Seg* bottom = r.pieces.NewSeg();
    Bnd_Seg* right = r.pieces.NewSeg();
    left->Set(0, 0, 0, 20);
    top->Set(0, 20, 50, 20);
    left->next = top;
    bottom->Set(0, 0, 50, 0);
    right->Set(50, 0, 50, 20);
    bottom->next = right;
    SYS_Point lo(0, -4), hi(46, 20);
    r.UpdInfo(left, bottom, &lo, &hi);
    EXPECT_EQ(r.leftLink, left);
    EXPECT_EQ(r.rightLink, right);
    EXPECT_EQ(r.xmax, 46);
    EXPECT_EQ(r.ymin, -4);
    // An upper chain alone becomes the lower one.
    r.UpdInfo(top, nullptr, &lo, &hi);
    EXPECT_EQ(r.dn, top);
    EXPECT_EQ(r.up, nullptr);
    EXPECT_EQ(r.leftLink, nullptr);
}

// Two scanners queried together give what each gives alone.
TEST(SasRegion, SeveralScannersUniteTheirAnswers)
{
    pit::Scope scope;
    std::mt19937 rng(9);
    std::uniform_int_distribution<long> c(0, 1000), d(-100, 100);
    std::vector<DBD_GeomHdr*> ga, gb;
    for (int i = 0; i < 60; ++i) {
        const long x = c(rng), y = c(rng);
        (i % 2 ? ga : gb).push_back(RgLine({{x, y}, {x + d(rng), y + d(rng)}, {x + d(rng), y + d(rng)}}));
    }
    SAS_Scan a, b;
    RgLoad(a, ga);
    RgLoad(b, gb);
    for (int k = 0; k < 10; ++k) {
        SYS_Point ll(static_cast<int32_t>(c(rng)), static_cast<int32_t>(c(rng)));
        SYS_Point ur(ll.x + static_cast<int32_t>(rng() % 300 + 10),
                     ll.y + static_cast<int32_t>(rng() % 300 + 10));
        auto run = [&](std::vector<SAS_Scan*> scans) {
            MultiRegion m;
            for (SAS_Scan* s : scans)
                m.AddScan(s);
            m.SetBoxRegion(&ll, &ur, 0);
            m.Cross();
            auto v = RgOut(m);
            std::sort(v.begin(), v.end());
            return v;
        };
        auto both = run({&a, &b});
        auto one = run({&a});
        auto two = run({&b});
        one.insert(one.end(), two.begin(), two.end());
        std::sort(one.begin(), one.end());
        EXPECT_EQ(both, one) << "region " << k;
    }
}

// Horizontal lines under and over a box region; two short ones appear inside
// its x stretch, one above and one below it.
TEST(SasRegion, VisibleAboveAndBelow)
{
    pit::Scope scope;
    DBD_GeomHdr* y100 = RgLine({{-100, 100}, {100, 100}});
    DBD_GeomHdr* y120 = RgLine({{-100, 120}, {100, 120}});
    DBD_GeomHdr* y200 = RgLine({{-100, 200}, {100, 200}});
    DBD_GeomHdr* y250 = RgLine({{-100, 250}, {100, 250}});
    DBD_GeomHdr* y180 = RgLine({{10, 180}, {20, 180}});
    DBD_GeomHdr* y130 = RgLine({{25, 130}, {35, 130}});
    SAS_Scan s;
    RgLoad(s, {y100, y120, y200, y250, y180, y130});
    MultiRegion m;
    m.AddScan(&s);
    SYS_Point ll(0, 140), ur(50, 160);
    m.SetBoxRegion(&ll, &ur, 0);
    EXPECT_EQ(m.Cross(), 0);
    EXPECT_EQ(m.savedBelow, 2);
    EXPECT_EQ(m.savedTop, 2);
    m.GetVisible();
    EXPECT_EQ(RgList(m.visAboveHead), (std::vector<DBD_GeomHdr*>{y200, y180}));
    EXPECT_EQ(RgList(m.visBelowHead), (std::vector<DBD_GeomHdr*>{y130, y120}));
    EXPECT_EQ(m.nodeCount, 4);
    // Written once only: a second sweep adds nothing.
    m.GetVisible();
    EXPECT_EQ(m.nodeCount, 4);
    // Before any slider is bound nothing happens.
    MultiRegion fresh;
    fresh.SetBoxRegion(&ll, &ur, 0);
    fresh.GetVisible();
    EXPECT_EQ(fresh.visAboveHead, nullptr);
}

// Two lines over the region and two under it cross inside its x stretch:
// after each crossing the other line of the pair is the nearest one.
TEST(SasRegion, VisibleAcrossCrossings)
{
    pit::Scope scope;
    DBD_GeomHdr* a = RgLine({{-100, 200}, {200, 260}});
    DBD_GeomHdr* b = RgLine({{-100, 250}, {200, 190}});
    DBD_GeomHdr* c = RgLine({{-100, 100}, {200, 40}});
    DBD_GeomHdr* d = RgLine({{-100, 50}, {200, 110}});
    SAS_Scan s;
    RgLoad(s, {a, b, c, d});
    MultiRegion m;
    m.AddScan(&s);
    SYS_Point ll(0, 140), ur(100, 160);
    m.SetBoxRegion(&ll, &ur, 0);
    EXPECT_EQ(m.Cross(), 0);
    m.GetVisible();
    EXPECT_EQ(RgList(m.visAboveHead), (std::vector<DBD_GeomHdr*>{a, b}));
    EXPECT_EQ(RgList(m.visBelowHead), (std::vector<DBD_GeomHdr*>{d, c}));
}

// A region that declares geometries transparent sees through them.
struct RgSeeThrough final : MultiRegion {
    DBD_GeomData* glass = nullptr;
    int IsTransparent(DBD_GeomData* d) override { return d == glass; }
};

TEST(SasRegion, TransparentGeometriesAreSeenThrough)
{
    pit::Scope scope;
    DBD_GeomHdr* y100 = RgLine({{-100, 100}, {100, 100}});
    DBD_GeomHdr* y120 = RgLine({{-100, 120}, {100, 120}});
    DBD_GeomHdr* y200 = RgLine({{-100, 200}, {100, 200}});
    DBD_GeomHdr* y250 = RgLine({{-100, 250}, {100, 250}});
    SAS_Scan s;
    RgLoad(s, {y100, y120, y200, y250});
    RgSeeThrough m;
    m.glass = y200->GetData();
    m.AddScan(&s);
    SYS_Point ll(0, 140), ur(50, 160);
    m.SetBoxRegion(&ll, &ur, 0);
    m.Cross();
    m.GetVisible();
    EXPECT_EQ(RgList(m.visAboveHead), (std::vector<DBD_GeomHdr*>{y250}));
    EXPECT_EQ(RgList(m.visBelowHead), (std::vector<DBD_GeomHdr*>{y120}));
}

TEST(SasRegion, CrossingPointRecords)
{
    pit::Scope scope;
    DBD_GeomHdr* g = RgLine({{0, 0}, {10, 0}});
    DBD_GeomHdr* h = RgLine({{0, 5}, {10, 5}});
    SAS_Reg r;
    EXPECT_EQ(r.EvComp(), -1);
    struct {
        long x, y;
        int state, side;
        DBD_GeomHdr* geom;
    } adds[] = {
        {5, 5, 0, 1, g}, {5, 5, 1, 1, g}, {3, 9, 0, 0, h}, {5, 5, 0, 0, g}, {5, 2, 1, 0, h}, {3, 9, 1, 0, h},
    };
    for (const auto& a : adds) {
        const SYS_Point p(static_cast<int32_t>(a.x), static_cast<int32_t>(a.y));
        r.SetCrossPoint(&p, a.state, a.side, 7, a.geom->GetData());
    }
    // Sorted by x, y, side; the repeats at one place for one geometry and
    // side are stored once.
    ASSERT_EQ(r.GetCrossCount(), 4);
    const long want[][3] = {{3, 9, 0}, {5, 2, 0}, {5, 5, 0}, {5, 5, 1}};
    for (int i = 0; i < 4; ++i) {
        const SAS_RegCrossPnt* p = r.GetCrossPnt(i);
        EXPECT_EQ(p->x, want[i][0]) << i;
        EXPECT_EQ(p->y, want[i][1]) << i;
        EXPECT_EQ(p->side, want[i][2]) << i;
        EXPECT_EQ(p->spare, 0);
    }
    EXPECT_EQ(r.firstCross, r.GetCrossPnt(0));
    // An event left of the first record sorts first; one right of it with
    // no slider to check drops the record.
    r.eventX = 1;
    EXPECT_EQ(r.EvComp(), -1);
    EXPECT_EQ(r.GetCrossCount(), 4);
    r.eventX = 4;
    EXPECT_EQ(r.EvComp(), -1);
    EXPECT_EQ(r.GetCrossCount(), 3);
    EXPECT_EQ(r.firstCross->x, 5);
    r.P_Delete();
    r.P_Delete();
    r.P_Delete();
    EXPECT_EQ(r.firstCross, nullptr);
    r.P_Delete();
    EXPECT_EQ(r.GetCrossCount(), 0);
}

} // namespace
