#include "GmVertex.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

TEST(GmVertex, DumpShowsCurveLetters)
{
    struct {
        uint8_t type;
        const char* vtx;
        const char* thk;
    } cases[] = {
        {0, "\t(3, -4)", "\t (3, -4, 10, 20)"},
        {1, "\t(3, -4, A)", "\t (3, -4, 10, 20, A)"},
        {2, "\t(3, -4, C)", "\t (3, -4, 10, 20, C)"},
        {3, "\t(3, -4, E)", "\t (3, -4, 10, 20, E)"},
        {9, "\t(3, -4)", "\t (3, -4, 10, 20)"},
    };
    for (auto& c : cases) {
        std::ostringstream a, b;
        GmVertex(3, -4, c.type).Dump(a, 1);
        GmThkVtx(3, -4, 10, 20, c.type).Dump(b, 1);
        EXPECT_EQ(a.str(), c.vtx);
        EXPECT_EQ(b.str(), c.thk);
    }
}

TEST(GmVertex, CurvePointTypes)
{
    const bool expected[] = {false, true, true, true, false, false};
    for (uint8_t t = 0; t < 6; ++t) {
        EXPECT_EQ(GmVertex(0, 0, t).IsCurvePoint(), expected[t]) << int(t);
        EXPECT_EQ(GmThkVtx(0, 0, 1, 1, t).IsCurvePoint(), expected[t]) << int(t);
    }
}

TEST(GmVertex, SaveThenReadGivesEqualObjects)
{
    for (uint8_t t = 0; t <= 3; ++t) {
        GmVertex v(-715000000, 12345, t);
        GmThkVtx k(7, -8, 100, 200, t);
        std::stringstream ss;
        v.Save(ss);
        k.Save(ss);
        GmVertex rv;
        GmThkVtx rk;
        ASSERT_TRUE(rv.Read(ss));
        ASSERT_TRUE(rk.Read(ss));
        EXPECT_TRUE(rv == v) << int(t);
        EXPECT_TRUE(rk == k) << int(t);
    }
    std::ostringstream os;
    GmVertex(1, 2, 2).Save(os);
    EXPECT_EQ(os.str(), std::string(" 1 2 \x02", 6));
    os.str("");
    GmThkVtx(1, 2, 3, 4, 1).Save(os);
    EXPECT_EQ(os.str(), " 1 2 3 4 1");
}

TEST(GmVertex, TruncatedTextFailsAndLeavesObject)
{
    GmVertex v(5, 5, 1);
    std::istringstream a(" 1 2");
    EXPECT_FALSE(v.Read(a));
    EXPECT_TRUE(v == GmVertex(5, 5, 1));
    GmThkVtx k(1, 1, 1, 1);
    std::istringstream b(" 1 2 3 4");
    EXPECT_FALSE(k.Read(b));
    EXPECT_TRUE(k == GmThkVtx(1, 1, 1, 1));
}

TEST(GmThkVtx, BoundsAndTransformsKeepWidths)
{
    EXPECT_TRUE(GmThkVtx(0, 0, 10, 15).Bounds() == GmBbox(-8, -8, 8, 8));
    EXPECT_TRUE(GmThkVtx(4, 5, 0, 0).Bounds() == GmBbox(4, 5, 4, 5));
    GmThkVtx k(5, 5, 10, 10);
    k.Scale(2, 2);
    EXPECT_TRUE(k == GmThkVtx(10, 10, 10, 10));
    k.Rotate(90);
    EXPECT_TRUE(k == GmThkVtx(-10, 10, 10, 10));
    k.Mirror(GmPoint(0, 0), zem_YAXIS);
    k.Move(GmPoint(1, 1));
    EXPECT_TRUE(k == GmThkVtx(11, 11, 10, 10));

    GmVertex v(5, 5, GmVertex::VtxBezier);
    v.Scale(0.5, 0.5);
    EXPECT_TRUE(v == GmVertex(3, 3, GmVertex::VtxBezier));
    EXPECT_DOUBLE_EQ(v.Distance(GmVertex(6, 7)), 5);
    std::unique_ptr<GmVertex> c(v.Copy());
    EXPECT_TRUE(*c == v);
    EXPECT_TRUE(GmVertex(k) == GmVertex(11, 11));
    EXPECT_TRUE(GmPoint(k) == GmPoint(11, 11));
}

}  // namespace
