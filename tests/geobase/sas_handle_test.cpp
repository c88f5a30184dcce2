// Area handles sharing one engine, and the two arc point generators
// checked against the true arc.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "polyiter_fixture.h"
#include "sas_handle.h"
#include "sdb_ctl.h"
#include "sdb_poly.h"

namespace {

void DropInputs(AreaData* d)
{
    for (DBD_GeomHdr** l : {&d->input0List, &d->input0SecondList, &d->input1List, &d->input1SecondList,
                            &d->plainList}) {
        SAS_DeleteList(*l);
        *l = nullptr;
    }
}

TEST(AreaHandle, FirstInputMakesTheEngineAndTheLastHandleDestroysIt)
{
    pit::Scope s;
    SAS_Area a;
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(a.MultiAreas(), 0);
    DB_Circle* c = DB_Circle::CreateTemp(SYS_Point(0, 0), 1000);
    EXPECT_GT(a.AddPolygon(c, 0, 1, 1), 0);
    ASSERT_NE(a.GetData(), nullptr);
    EXPECT_EQ(a.GetData()->refCount, 1);
    c->Delete();
    DropInputs(a.GetData());
    // Geometries refused by the four-argument form, the three-argument
    // form does nothing.
    EXPECT_EQ(a.AddGeom(nullptr, 1, 0, 0), 0);
    DB_Poly* one = DB_Poly::CreateTemp(1, 0);
    EXPECT_EQ(a.AddGeom(one, 1, 0, 0), 0);
    EXPECT_EQ(a.AddGeom(one, 1, 0), 0);
    one->Delete();
    {
        SAS_Area b;
        b = a;
        SAS_Area c2(b);
        EXPECT_EQ(a.GetData(), b.GetData());
        EXPECT_EQ(a.GetData()->refCount, 3);
        // The operators compute nothing and share the other operand's engine.
        SAS_Area sum = c2 + b;
        EXPECT_EQ(sum.GetData(), a.GetData());
        EXPECT_EQ(a.GetData()->refCount, 4);
        EXPECT_EQ(a == b, 0);
        EXPECT_EQ(a != b, 0);
        EXPECT_EQ(a.UniteArea(b), 0);
        SAS_Area p;
        p = &a;
        EXPECT_EQ(a.GetData()->refCount, 5);
    }
    EXPECT_EQ(a.GetData()->refCount, 1);
    a.SetDecMode(3);
    EXPECT_EQ(a.GetData()->decMode, 3);
    // A centre geometry belongs to the engine and goes with it.
    DB_Poly* g = pit::Make(pit::Corners({{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_GT(a.AddGeomCent(g, 0), 0);
    EXPECT_NE(g->GetData()->GetFlags() & 0x800000u, 0u);
    EXPECT_EQ(ReleaseArea(nullptr), nullptr);
}

// Temporary geometries alive in the scope's database.
long LiveTemps(pit::Scope& s)
{
    return static_cast<DBC_TempGeomCtl*>(s.db)->GetGeomCount();
}

TEST(AreaHandle, QueuedInputsGoWithTheEngineOrItsClear)
{
    pit::Scope s;
    const long before = LiveTemps(s);
    auto square = [] {
        const SYS_Point pts[5] = {SYS_Point(0, 0), SYS_Point(100, 0), SYS_Point(100, 100), SYS_Point(0, 100),
                                  SYS_Point(0, 0)};
        DB_Poly* g = DB_Poly::CreateTemp(0, 5);
        g->SetTemp(5, pts);
        return g;
    };
    auto queue = [&](SAS_Area& a) {
        EXPECT_GT(a.AddGeom(square(), 1, 0, 0), 0);
        EXPECT_GT(a.AddGeom(square(), 1, 0, 1), 0);
        EXPECT_GT(a.AddGeom(square(), 0, -1, 0), 0);
        EXPECT_GT(a.AddGeom(square(), 0, 1, 1), 0);
        EXPECT_GT(a.AddGeom(square(), 0, 0, 0), 0);  // a plain geometry
    };
    {
        SAS_Area a;
        queue(a);
        SAS_Area b(a);
        EXPECT_EQ(LiveTemps(s), before + 5);
    }
    // The last handle destroyed the engine with its queued inputs.
    EXPECT_EQ(LiveTemps(s), before);
    SAS_Area c;
    queue(c);
    c.Clear();
    EXPECT_EQ(LiveTemps(s), before);
    EXPECT_EQ(c.GetData()->input0List, nullptr);
    EXPECT_EQ(c.GetData()->plainList, nullptr);
}

TEST(AreaHandle, ReleaseDestroysAtTheLastReference)
{
    auto* d = new AreaData;
    d->refCount = 2;
    EXPECT_EQ(ReleaseArea(d), d);
    EXPECT_EQ(d->refCount, 1);
    EXPECT_EQ(ReleaseArea(d), nullptr);  // destroyed: ASan reports a leak otherwise
}

// Distance of a point from the circle.
double OffCircle(const SYS_Point& p, const SYS_Point& c, long r)
{
    return std::fabs(std::hypot(double(p.x) - c.x, double(p.y) - c.y) - std::fabs(double(r)));
}

TEST(ArcApx, RotationStepsByTheChordAngleAndStaysWithinTheTolerance)
{
    ArcApx1 a;
    EXPECT_EQ(a.tolerance, 381.0);
    a.SetTolerance(10);
    a.SetTolerance(0);  // keeps 10
    const SYS_Point c(0, 0);
    // The lower half circle, left to right.
    a.Start(SYS_Point(-1000, 0), SYS_Point(1000, 0), c, 1000);
    const double theta = 2 * std::acos(0.99);
    std::vector<SYS_Point> pts;
    SYS_Point p;
    while (a.Next(&p))
        pts.push_back(p);
    // Every rotation until the point passes 4 units before the end.
    size_t want = 0;
    while (-1000 * std::cos((want + 1) * theta) < 996)
        ++want;
    EXPECT_EQ(want, 10u);
    ASSERT_EQ(pts.size(), want);
    double prev = std::atan2(0.0, -1000.0);
    for (const SYS_Point& q : pts) {
        EXPECT_LT(q.y, 0);
        EXPECT_LE(OffCircle(q, c, 1000), 2.0);
        double ang = std::atan2(double(q.y), double(q.x));
        double d = ang - prev;
        while (d < 0)
            d += 2 * M_PI;
        EXPECT_NEAR(d, theta, 0.003);
        prev = ang;
        // The chord to the arc stays within the tolerance.
        EXPECT_LT(q.x, 996);
    }
    // A clockwise arc runs over the top.
    a.Start(SYS_Point(-1000, 0), SYS_Point(1000, 0), c, -1000);
    ASSERT_EQ(a.Next(&p), 1);
    EXPECT_GT(p.y, 0);
}

TEST(ArcApx, DegenerateArcsGiveNoInnerPoint)
{
    struct Case {
        const char* name;
        long r, tol;
    } cases[] = {{"zero radius", 0, 10}, {"tolerance above the diameter", 100, 250}, {"tolerance the diameter", 100, 200}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ArcApx1 a;
        a.SetTolerance(k.tol);
        a.Start(SYS_Point(-k.r, 0), SYS_Point(k.r, 0), SYS_Point(0, 0), k.r);
        SYS_Point p;
        EXPECT_EQ(a.Next(&p), 0);
        ArcApx2 b;
        b.Start(SYS_Point(-k.r, 0), SYS_Point(k.r, 0), SYS_Point(0, 0), k.r);
        EXPECT_EQ(b.Next(&p), 0);
    }
}

TEST(ArcApx, TablePointsLieOnTheHalfCircle)
{
    {
        ArcApx2 a;
        ArcApx2 other;
        EXPECT_EQ(ArcApx2::TableSize(), 1800);
        EXPECT_EQ(ArcApx2::TableTolerance(), 38100.0);
        EXPECT_EQ(ArcApx2::CosTable()[0], -1.0);
        EXPECT_EQ(ArcApx2::SinTable()[900], -1.0);
        EXPECT_EQ(ArcApx2::CosTable()[1799], 1.0);
        EXPECT_DOUBLE_EQ(ArcApx2::CosTable()[901], -ArcApx2::CosTable()[899]);
        // |r| no greater than the tolerance: no point.
        SYS_Point p;
        a.Start(SYS_Point(-38100, 0), SYS_Point(38100, 0), SYS_Point(0, 0), 38100);
        EXPECT_EQ(a.Next(&p), 0);
        const long r = 100000;
        for (long sign : {1L, -1L}) {
            SCOPED_TRACE(sign);
            a.Start(SYS_Point(-r, 0), SYS_Point(r, 0), SYS_Point(0, 0), sign * r);
            // Step 2 (900 - trunc(0.619 x 900)) = 686 over 1,800 entries.
            EXPECT_EQ(a.step, 686);
            int n = 0;
            while (a.Next(&p)) {
                ++n;
                EXPECT_LE(OffCircle(p, SYS_Point(0, 0), r), 2.0);
                EXPECT_TRUE(sign > 0 ? p.y < 0 : p.y > 0);
            }
            EXPECT_EQ(n, 2);
        }
    }
    // The last instance took the tables with it; a new one builds them again.
    EXPECT_EQ(ArcApx2::CosTable(), nullptr);
    ArcApx2 again;
    EXPECT_EQ(ArcApx2::TableSize(), 1800);
}

}  // namespace
