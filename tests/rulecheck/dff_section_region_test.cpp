// The check section's regions on the area engine: a layer's polygons grown
// by half their width and united (against shapely), boxes that miss, cut
// or hold the layer, the inverse of a negative layer, and checks run on a
// database layer and on a composite layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "rc_section_world.h"
#include "geobase/python_oracle.h"
#include "sas_area.h"
#include "sas_polylist.h"
#include "sas_winquery.h"
#include "sdb_poly.h"

namespace {

using SrWorld = RcSectionWorld;

struct SrPoly {
    std::vector<SYS_Point> pts;  // closed
    long width;
};

DBD_GeomHdr* SrTemp(const SrPoly& p)
{
    DB_Poly* g = DB_Poly::CreateTemp(static_cast<long>(p.pts.size()), 0);
    for (size_t i = 0; i < p.pts.size(); ++i) {
        g->GetPoint(static_cast<long>(i))->x = p.pts[i].x;
        g->GetPoint(static_cast<long>(i))->y = p.pts[i].y;
    }
    g->SetFilledFlag(1);
    g->GetData()->width = static_cast<int32_t>(p.width);
    return g;
}

// Outlines count positive, voids negative; in square units (the polygon
// area is given in square mils of 38,100 units).
double SrArea(DBD_GeomHdr* list)
{
    double a = 0;
    for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g)) {
        const double s = std::fabs(static_cast<DB_Poly*>(g)->PolyArea()) * 38100.0 * 38100.0;
        a += g->IsClockwise() ? -s : s;
    }
    return a;
}

const std::vector<SrPoly>& SrLayer()
{
    static const std::vector<SrPoly> polys = {
        {{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, 0},
        {{{800, 800}, {1800, 800}, {1800, 1600}, {800, 1600}, {800, 800}}, 100},
        {{{5000, 0}, {6000, 0}, {5500, 700}, {5000, 0}}, 41},  // half of 41 is 20
    };
    return polys;
}

void SrFill(SrWorld& w, long layer)
{
    for (const SrPoly& p : SrLayer())
        w.db->WriteObjects(layer, 1, SrTemp(p), 0);
}

// The region's list taken out of the section (the test owns it).
DBD_GeomHdr* SrTake(SrWorld& w)
{
    DBD_GeomHdr* r = w.db->regionList;
    w.db->regionList = nullptr;
    return r;
}

TEST(DffSectionRegion, UnionGrownByHalfTheWidthAgainstShapely)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3";
    SrWorld w;
    SrFill(w, 1);
    DBD_GeomHdr* r = w.db->SetRegionInt(1, nullptr, 1, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(SrTake(w), r);
    const double ours = SrArea(r);
    SAS_DeleteList(r);
    std::ostringstream in;
    for (const SrPoly& p : SrLayer()) {
        in << p.width / 2;
        for (const SYS_Point& q : p.pts)
            in << " " << q.x << " " << q.y;
        in << "\n";
    }
    const std::string script = R"(
import sys
try:
    from shapely.geometry import Polygon
    from shapely.ops import unary_union
except ImportError:
    print("noshapely"); sys.exit(0)
parts = []
perim = 0.0
for line in open(sys.argv[1]):
    v = [int(x) for x in line.split()]
    g = Polygon(list(zip(v[1::2], v[2::2])))
    parts.append(g.buffer(v[0], 64) if v[0] else g)
u = unary_union(parts)
print(u.area, u.length)
)";
    const std::string out = oracle::RunPython(script, in.str());
    if (out.rfind("noshapely", 0) == 0)
        GTEST_SKIP() << "python3-shapely missing";
    std::istringstream s(out);
    double area = 0, perimeter = 0;
    ASSERT_TRUE(s >> area >> perimeter) << out;
    EXPECT_NEAR(ours, area, perimeter * 6);
}

TEST(DffSectionRegion, BoxesMissCutOrHoldTheLayer)
{
    SrWorld w;
    SrFill(w, 1);
    const double all = SrArea(w.db->SetRegionInt(1, nullptr, 1, 0));
    SAS_DeleteList(SrTake(w));
    SYS_Box holds(-500, -500, 7000, 3000);
    EXPECT_DOUBLE_EQ(SrArea(w.db->SetRegionInt(1, &holds, 1, 0)), all);
    SAS_DeleteList(SrTake(w));
    // Cutting the extent: only the polygons the box meets, whole.
    SYS_Box cut(4900, -100, 5100, 100);
    DBD_GeomHdr* part = w.db->SetRegionInt(1, &cut, 1, 0);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(SAS_ListNext(part), nullptr);
    EXPECT_GT(SrArea(part), 350000.0);
    EXPECT_LT(SrArea(part), all / 3);
    SAS_DeleteList(SrTake(w));
    // Missing it: no region.
    w.db->regionList = SrTemp(SrLayer()[0]);
    SAS_DeleteList(w.db->regionList);
    SYS_Box away(10000, 10000, 11000, 11000);
    EXPECT_EQ(w.db->SetRegionInt(1, &away, 1, 0), nullptr);
    EXPECT_EQ(w.db->regionList, nullptr);
    // A layer without the type's geometry leaves the region as it was.
    EXPECT_EQ(w.db->SetRegionInt(2, nullptr, 1, 0), nullptr);
    EXPECT_EQ(w.db->SetRegionInt(1, nullptr, 5, 0), nullptr);
    // The mask region is grown by the mask expansion.
    w.db->WriteObjects(2, 2, SrTemp(SrLayer()[0]), 0);
    w.db->SetMaskExpansion(100);
    EXPECT_EQ(w.db->SetMaskRegion(2, nullptr), 1);
    EXPECT_EQ(w.db->maskRegionList, w.db->regionList);
    EXPECT_NEAR(SrArea(w.db->maskRegionList), 1200.0 * 1200, 1200.0 * 4 * 6);
    EXPECT_EQ(w.db->WriteErrors(), 0);  // frees the shared region once
    EXPECT_EQ(w.db->maskRegionList, nullptr);
}

// A copper outline with a 100-unit hole: with the size 400 the hole closes
// (grown by 196) and is a pin hole.
DBD_GeomHdr* SrRing()
{
    DBD_GeomHdr* ring = SrTemp({{{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}, {0, 0}}, 0});
    DBD_GeomHdr* hole = SrTemp({{{950, 950}, {950, 1050}, {1050, 1050}, {1050, 950}, {950, 950}}, 0});
    hole->SetClockwiseFlag(1);
    SAS_SetListNext(ring, hole);
    return ring;
}

long SrErrors(const ComLyr* e)
{
    long n = 0;
    for (DBD_GeomHdr* g = e->errList; g; g = SAS_ListNext(g))
        ++n;
    return n;
}

// A negative layer's region is the complement of its data (grown as a
// positive layer's): the holes of the outside, clockwise, the area the
// positive region has; a box takes the holes it meets. Pin holes on a
// negative layer are its small drawn shapes.
TEST(DffSectionRegion, ANegativeLayerIsTheComplementOfItsData)
{
    SrWorld w;
    SrFill(w, 1);
    SrFill(w, 3);
    w.db->SetNegativeLayer(3, 1);
    DBD_GeomHdr* pos = w.db->SetRegionInt(1, nullptr, 1, 0);
    const double positive = SrArea(pos);
    long outlines = 0;
    for (DBD_GeomHdr* g = pos; g; g = SAS_ListNext(g))
        outlines += g->IsClockwise() ? 0 : 1;
    SAS_DeleteList(SrTake(w));
    DBD_GeomHdr* neg = w.db->SetRegionInt(3, nullptr, 1, 0);
    ASSERT_NE(neg, nullptr);
    EXPECT_EQ(SrTake(w), neg);
    EXPECT_EQ(w.db->negativeLayer, 1);
    long holes = 0;
    for (DBD_GeomHdr* g = neg; g; g = SAS_ListNext(g)) {
        EXPECT_TRUE(g->IsClockwise());
        ++holes;
    }
    EXPECT_EQ(holes, outlines);
    EXPECT_NEAR(SrArea(neg), -positive, 1.0);
    SAS_DeleteList(neg);
    SYS_Box cut(4900, -100, 5100, 100);
    DBD_GeomHdr* part = w.db->SetRegionInt(3, &cut, 1, 0);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(SAS_ListNext(part), nullptr);
    EXPECT_TRUE(part->IsClockwise());
    SAS_DeleteList(SrTake(w));

    // the 100-unit square drawn: copper all round it, a pin hole at 400
    w.db->WriteObjects(2, 1, SrTemp({{{950, 950}, {1050, 950}, {1050, 1050}, {950, 1050}, {950, 950}}, 0}), 0);
    w.db->SetNegativeLayer(2, 1);
    SYS_Box all(-10000, -10000, 10000, 10000);
    EXPECT_EQ(w.db->FindPinHoles(2, all, 400), 1);
    EXPECT_EQ(w.db->FindPinHoles(2, all, 50), 0);
}

TEST(DffSectionRegion, PinHolesOnADatabaseLayerAndOnACompositeLayer)
{
    SrWorld w;
    w.db->WriteObjects(1, 1, SrRing(), 0);
    ASSERT_EQ(w.Count(1), 1);
    SYS_Box all(-10000, -10000, 10000, 10000);
    EXPECT_EQ(w.db->FindPinHoles(1, all, 400), 1);
    ASSERT_EQ(w.Count(9), 1);
    auto* hole = static_cast<DB_DFF_PinHole*>(w.db->GetCtl(9)->OnGetFirstHeader());
    EXPECT_EQ(hole->GetGeomParent().GetLayerNumber(), 1);
    // A box away from the copper finds nothing; a smaller size neither.
    SYS_Box away(5000, 5000, 6000, 6000);
    EXPECT_EQ(w.db->FindPinHoles(1, away, 400), 0);
    EXPECT_EQ(w.db->FindPinHoles(1, all, 50), 0);
    EXPECT_EQ(w.Count(9), 1);
    // Deleting the layer's results takes the pin hole too, so a rerun
    // finds it once.
    w.db->DeleteAll(1);
    EXPECT_EQ(w.Count(9), 0);
    w.db->WriteObjects(1, 1, SrRing(), 0);
    EXPECT_EQ(w.db->FindPinHoles(1, all, 400), 1);
    EXPECT_EQ(w.Count(9), 1);

    // On a composite layer: no records; the results are the layer's errors
    // and a rerun replaces them.
    const long lay = w.db->CreateCompositeLayer(1);
    w.db->WriteObjects(lay, 1, SrRing(), 1);
    ComLyr* e = w.db->GetComDB().GetByLay(lay);
    EXPECT_EQ(w.db->FindPinHoles(lay, all, 400), 1);
    EXPECT_EQ(w.Count(9), 1);
    EXPECT_EQ(SrErrors(e), 1);
    DBD_GeomHdr* first = e->errList;
    EXPECT_EQ(w.db->FindPinHoles(lay, all, 400), 1);
    EXPECT_EQ(SrErrors(e), 1);
    EXPECT_NE(e->errList, first);
}

TEST(DffSectionRegion, PolygonAtAPoint)
{
    SrWorld w;
    w.db->WriteObjects(1, 1, SrRing(), 0);
    w.db->WriteObjects(1, 1, SrTemp({{{3000, 0}, {3500, 0}, {3500, 500}, {3000, 500}, {3000, 0}}, 0}), 0);
    struct Row {
        const char* name;
        SYS_Point p;
        long outlineX;  // x of the found polygon's lowest left corner; -1: none
    };
    const Row rows[] = {
        {"inside the ring", {500, 500}, 0},
        {"in the square", {3200, 100}, 3000},
        {"outside", {2500, 100}, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SYS_Point p = r.p;
        const long id = w.db->GetIdAtPoint(p, 1, 1);
        if (r.outlineX < 0) {
            EXPECT_EQ(id, 0);
            continue;
        }
        ASSERT_NE(id, 0);
        auto* g = DBM_Addr<DBD_GeomHdr>(static_cast<SYS_Ref>(id));
        long minX = 1L << 40;
        for (long i = 0; i < g->GetPointCount(); ++i)
            minX = std::min<long>(minX, g->GetPoint(i)->x);
        EXPECT_EQ(minX, r.outlineX);
        EXPECT_FALSE(g->IsClockwise());
    }
    // Composite layers answer the same way.
    const long lay = w.db->CreateCompositeLayer(3);
    w.db->WriteObjects(lay, 1, SrRing(), 1);
    SYS_Point in(500, 500), out(5000, 5000);
    EXPECT_NE(w.db->GetIdAtPoint(in, lay, 1), 0);
    EXPECT_EQ(w.db->GetIdAtPoint(out, lay, 1), 0);
    EXPECT_EQ(w.db->GetIdAtPoint(in, -400, 1), 0);
}

// A layer of many rectangles, some overlapping and some framing holes, so
// that the merged copper has outlines with voids and islands in the voids.
void SrRandomLayer(SrWorld& w, long layer, int count)
{
    unsigned seed = 12345;
    auto rnd = [&seed](long m) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<long>((seed >> 8) % static_cast<unsigned>(m));
    };
    auto rect = [&](long x0, long y0, long x1, long y1) {
        w.db->WriteObjects(layer, 1, SrTemp({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}, 0}), 0);
    };
    for (int i = 0; i < count; ++i) {
        const long x = rnd(40000), y = rnd(40000);
        if (i % 10 == 0) {
            // a frame round a hole, sometimes with an island in it
            const long s = 1000 + rnd(2000), t = 100 + rnd(200);
            rect(x, y, x + s, y + t);
            rect(x, y + s - t, x + s, y + s);
            rect(x, y, x + t, y + s);
            rect(x + s - t, y, x + s, y + s);
            if (i % 20 == 0)
                rect(x + s / 3, y + s / 3, x + 2 * s / 3, y + 2 * s / 3);
        } else {
            rect(x, y, x + 100 + rnd(1500), y + 100 + rnd(1500));
        }
    }
}

// -1 outside, 0 on the boundary, 1 inside a polygon without arcs (closed
// back to its first point whether or not it repeats it).
int SrPointIn(DBD_GeomHdr* g, const SYS_Point& p)
{
    const long n = g->GetPointCount();
    int wind = 0;
    for (long i = 0; i < n; ++i) {
        const long j = (i + 1) % n;
        const SYS_Point a(g->GetPoint(i)->x, g->GetPoint(i)->y), b(g->GetPoint(j)->x, g->GetPoint(j)->y);
        const double cross = double(b.x - a.x) * double(p.y - a.y) - double(p.x - a.x) * double(b.y - a.y);
        if (cross == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
            p.y <= std::max(a.y, b.y))
            return 0;
        if (a.y <= p.y) {
            if (b.y > p.y && cross > 0)
                ++wind;
        } else if (b.y <= p.y && cross < 0) {
            --wind;
        }
    }
    return wind ? 1 : -1;
}

// The area a polygon without arcs encloses, in square units.
double SrShoelace(DBD_GeomHdr* g)
{
    const long n = g->GetPointCount();
    double a = 0;
    for (long i = 0; i < n; ++i) {
        const long j = (i + 1) % n;
        a += double(g->GetPoint(i)->x) * g->GetPoint(j)->y - double(g->GetPoint(j)->x) * g->GetPoint(i)->y;
    }
    return std::fabs(a) / 2;
}

TEST(DffSectionRegion, PointsAskedTogetherFindWhatEachFindsAlone)
{
    SrWorld w;
    SrRandomLayer(w, 1, 400);
    w.db->Merge(1, 1);
    std::vector<DBD_GeomHdr*> merged;
    for (DBD_GeomHdr* g = w.db->GetFirstGeom(1, 1); g; g = SAS_ListNext(g))
        merged.push_back(g);
    ASSERT_GT(merged.size(), 50u);
    ASSERT_TRUE(std::any_of(merged.begin(), merged.end(), [](DBD_GeomHdr* g) { return g->IsClockwise(); }));
    // Random points, and the corners and edge midpoints of the merged copper,
    // where a point lies on chains and ties decide.
    std::vector<SYS_Point> pts;
    unsigned seed = 777;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const long x = static_cast<long>((seed >> 4) % 42000u) - 1000;
        seed = seed * 1103515245u + 12345u;
        pts.emplace_back(x, static_cast<long>((seed >> 4) % 42000u) - 1000);
    }
    for (DBD_GeomHdr* g : merged)
        for (long i = 0; i < g->GetPointCount(); ++i) {
            const long j = (i + 1) % g->GetPointCount();
            const SYS_Point a(g->GetPoint(i)->x, g->GetPoint(i)->y), b(g->GetPoint(j)->x, g->GetPoint(j)->y);
            pts.push_back(a);
            pts.emplace_back((a.x + b.x) / 2, (a.y + b.y) / 2);
        }
    std::vector<long> together(pts.size());
    w.db->GetIdsAtPoints(pts.data(), static_cast<long>(pts.size()), 1, 1, together.data());
    int inside = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << pts[i].x << ", " << pts[i].y);
        SYS_Point p = pts[i];
        ASSERT_EQ(together[i], w.db->GetIdAtPoint(p, 1, 1));
        if (i >= 3000)
            continue;
        // In copper off the boundary, the answer is the innermost outline
        // holding the point. (Outside copper it is the outline whose chain
        // lies below, if any: the program asks on copper.)
        DBD_GeomHdr* holder = nullptr;
        bool onEdge = false;
        int depth = 0;
        for (DBD_GeomHdr* g : merged) {
            const int in = SrPointIn(g, p);
            onEdge = onEdge || in == 0;
            if (in <= 0)
                continue;
            depth += g->IsClockwise() ? -1 : 1;
            if (!g->IsClockwise() && (!holder || SrShoelace(g) < SrShoelace(holder)))
                holder = g;
        }
        if (depth <= 0)
            holder = nullptr;
        if (onEdge || !holder)
            continue;
        ++inside;
        EXPECT_EQ(together[i], static_cast<long>(DBM_Ref(holder)));
    }
    EXPECT_GT(inside, 200);
    // Nothing asked, nothing found; a layer without copper finds nothing.
    w.db->GetIdsAtPoints(pts.data(), 0, 1, 1, together.data());
    long none[2] = {5, 5};
    w.db->GetIdsAtPoints(pts.data(), 2, 7, 1, none);
    EXPECT_EQ(none[0], 0);
    EXPECT_EQ(none[1], 0);
}

// Sum of the record areas of a type on a layer.
double SrLayerArea(SrWorld& w, long layer, long type)
{
    double a = 0;
    for (DBD_GeomHdr* g = w.db->GetFirstGeom(layer, type); g; g = SAS_ListNext(g)) {
        const double s = std::fabs(static_cast<DB_Poly*>(g)->PolyArea()) * 38100.0 * 38100.0;
        a += g->IsClockwise() ? -s : s;
    }
    return a;
}

TEST(DffSectionRegion, LayerOperationsWriteTheirResultBack)
{
    SrWorld w;
    const SrPoly sq = {{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, 0};
    w.db->WriteObjects(1, 1, SrTemp(sq), 0);
    // Grown by 100: a 1200-unit square with round corners.
    w.db->Expand(1, 1, 100, 0, 0);
    EXPECT_EQ(w.Count(1), 1);
    const double grown = SrLayerArea(w, 1, 1);
    EXPECT_NEAR(grown, 1000.0 * 1000 + 4 * 1000.0 * 100 + M_PI * 100 * 100, 1200.0 * 4 * 6);
    // The box less what is there: a frame around it.
    SYS_Box box(-500, -500, 1500, 1500);
    w.db->Create(&box, 2, 1);
    w.db->WriteObjects(3, 1, SrTemp(sq), 0);
    w.db->Create(&box, 3, 1);
    EXPECT_NEAR(SrLayerArea(w, 3, 1), 2000.0 * 2000 - 1000.0 * 1000, 8000.0 * 6);
    EXPECT_NEAR(SrLayerArea(w, 2, 1), 2000.0 * 2000, 8000.0 * 6);
    // Layer 2 less layer 1's copper.
    w.db->SubtractLayer(2, 1, 1);
    EXPECT_NEAR(SrLayerArea(w, 2, 1), 2000.0 * 2000 - grown, 8000.0 * 6);
    // ExpandAll of copper reaches composite layers that hold data.
    const long lay = w.db->CreateCompositeLayer(0);
    w.db->WriteObjects(lay, 1, SrTemp(sq), 1);
    const long empty = w.db->CreateCompositeLayer(1);
    w.db->ExpandAll(1, 50, 0, 0);
    double composite = 0;
    for (DBD_GeomHdr* g = w.db->GetComDB().GetByLay(lay)->geomList; g; g = SAS_ListNext(g))
        composite += std::fabs(static_cast<DB_Poly*>(g)->PolyArea()) * 38100.0 * 38100.0;
    EXPECT_NEAR(composite, 1000.0 * 1000 + 4 * 1000.0 * 50 + M_PI * 50 * 50, 1100.0 * 4 * 6);
    EXPECT_EQ(w.db->GetComDB().GetByLay(empty)->geomList, nullptr);
    EXPECT_GT(SrLayerArea(w, 1, 1), grown);
}

TEST(DffSectionRegion, ThermalRegionsOfALayer)
{
    SrWorld w;
    for (long x : {0L, 1000L, 5000L}) {
        ODB_DFF_Thermal t;
        t.Create();
        t.SetGeometry(SrTemp({{{x, 0}, {x + 100, 0}, {x + 100, 100}, {x, 100}, {x, 0}}, 0}), 1);
    }
    EXPECT_EQ(w.db->SetThermalRegions(1, nullptr), 1);
    EXPECT_EQ(w.db->thermalList, w.db->GetFirstGeom(1, 4));
    EXPECT_NE(w.db->thermalList, nullptr);
    EXPECT_EQ(w.db->thermalSlot.count, 0);
    SYS_Box holds(-10, -10, 6000, 200);
    EXPECT_EQ(w.db->SetThermalRegions(1, &holds), 1);
    EXPECT_EQ(w.db->thermalList, w.db->GetFirstGeom(1, 4));
    // A box over two of them: their window entries, no list.
    SYS_Box cut(-10, -10, 1200, 200);
    EXPECT_EQ(w.db->SetThermalRegions(1, &cut), 1);
    EXPECT_EQ(w.db->thermalList, nullptr);
    ASSERT_GT(w.db->thermalSlot.count, 0);
    std::set<DBD_GeomHdr*> seen;
    auto* items = static_cast<SAS_ClipResult*>(w.db->thermalSlot.arr->GetSecPtr(0));
    for (long i = 0; i < w.db->thermalSlot.count; ++i)
        seen.insert(items[i].geom);
    EXPECT_EQ(seen.size(), 2u);
    SYS_Box away(10000, 10000, 11000, 11000);
    EXPECT_EQ(w.db->SetThermalRegions(1, &away), 0);
    EXPECT_EQ(w.db->thermalSlot.count, 0);
    EXPECT_EQ(w.db->thermalList, nullptr);
    // No thermals: a layer without them, a composite layer, a layer outside.
    EXPECT_EQ(w.db->SetThermalRegions(2, nullptr), 1);
    EXPECT_EQ(w.db->thermalList, nullptr);
    EXPECT_EQ(w.db->SetThermalRegions(-1, nullptr), 0);
    EXPECT_EQ(w.db->SetThermalRegions(50, nullptr), 0);
}

}  // namespace
