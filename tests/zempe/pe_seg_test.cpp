// Straight segments: the edge cases of crossings, sides, strokes, offsets and
// splits, and random crossings against a long-double brute force.
#include <cmath>
#include <memory>
#include <random>

#include "pe_test_util.h"

namespace {

using SegTest = PETest;

struct Xing {
  int n = 0;
  GmPoint pts[2];
  double par[2] = {0, 0}, other[2] = {0, 0};
  bool coincident = false;
};

Xing Cross(const PESeg& a, const PESeg& b) {
  Xing x;
  x.n = a.IntersectSeg(b, x.pts, x.par, x.other, x.coincident);
  return x;
}

TEST_F(SegTest, CrossingTable) {
  struct Case {
    const char* name;
    PESeg a, b;
    int n;
    bool coincident;
    GmPoint p0, p1;
    double a0, b0;
  } cases[] = {
      {"shared end", PESeg(0, 0, 100, 0), PESeg(100, 0, 100, 100), 1, false, {100, 0}, {}, 1.0, 0.0},
      {"end within a unit of the line", PESeg(50, 1, 50, -80), PESeg(0, 0, 100, 0), 1, false, {50, 1}, {}, 0.0, 0.5},
      {"proper crossing", PESeg(0, 0, 100, 100), PESeg(0, 100, 100, 0), 1, false, {50, 50}, {}, 0.5, 0.5},
      {"collinear overlap", PESeg(0, 0, 100, 0), PESeg(150, 0, 50, 0), 2, true, {50, 0}, {100, 0}, 0.5, 1.0},
      {"collinear touch", PESeg(0, 0, 100, 0), PESeg(100, 0, 200, 0), 1, false, {100, 0}, {}, 1.0, 0.0},
      {"collinear apart", PESeg(0, 0, 100, 0), PESeg(101, 0, 200, 0), 0, false, {}, {}, 0, 0},
      {"parallel two apart", PESeg(0, 0, 100, 0), PESeg(0, 2, 100, 2), 0, false, {}, {}, 0, 0},
      {"boxes overlap, no crossing", PESeg(0, 0, 100, 100), PESeg(60, 0, 100, 30), 0, false, {}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    Xing x = Cross(c.a, c.b);
    ASSERT_EQ(x.n, c.n) << c.name;
    EXPECT_EQ(x.coincident, c.coincident) << c.name;
    if (c.n >= 1) {
      EXPECT_EQ(x.pts[0], c.p0) << c.name;
      EXPECT_DOUBLE_EQ(x.par[0], c.a0) << c.name;
      EXPECT_DOUBLE_EQ(x.other[0], c.b0) << c.name;
    }
    if (c.n == 2) {
      EXPECT_EQ(x.pts[1], c.p1) << c.name;
    }
  }
}

TEST_F(SegTest, SidesOffsetsAndSplits) {
  PESeg s(0, 0, 100, 0);
  EXPECT_EQ(s.PointOnSeg(GmPoint(150, 0), 1.0), 1);   // on the extension
  EXPECT_EQ(s.PointOnSeg(GmPoint(50, -10), 1.0), -1);  // right of travel
  EXPECT_EQ(s.PointOnSeg(GmPoint(50, 10), 1.0), 1);    // left of travel
  EXPECT_EQ(s.PointOnSeg(GmPoint(50, 0), 1.0), 0);
  GmDPoint o0, o1;
  s.OffsetEnds(10, o0, o1);
  EXPECT_EQ(o0, GmDPoint(0, 10));
  EXPECT_EQ(o1, GmDPoint(100, 10));
  PESeg diag(0, 0, 100, 100);
  diag.OffsetEnds(10, o0, o1);
  EXPECT_EQ(o0, GmDPoint(-7, 7));
  PESeg neg(0, 0, -5, -5);
  double t = 0;
  std::unique_ptr<PESeg> rest(neg.IntSplit(t));
  EXPECT_EQ(neg.GetEndLoc(PESeg::End), GmPoint(-2, -2));
  EXPECT_EQ(rest->GetEndLoc(PESeg::Start), GmPoint(-2, -2));
  EXPECT_DOUBLE_EQ(t, 0.5);
  EXPECT_EQ(s.ExtendedSegPt(10), GmDPoint(110, 0));
  EXPECT_EQ(s.GetAlignment(), PESeg::AlignHoriz);
  EXPECT_EQ(PESeg(0, 0, 5, -5).GetAlignment(), PESeg::AlignAntiDiag);
}

TEST_F(SegTest, StrokeWithRoundCapsRunsClockwise) {
  PESeg s(0, 0, 100, 0);
  PEList out;
  ASSERT_EQ(s.MakePoly(3, PEGeom::CornerRound, PEGeom::EndCapRound, out), 1);
  auto* poly = static_cast<PEPoly*>(out.GetFirst());
  std::vector<GmVertex> v = Vertices(*poly);
  // L0, L1, arc about P1, R1, R0, arc about P0, L0: width 3 becomes 4.
  ASSERT_EQ(v.size(), 9u);
  EXPECT_EQ(v[0].GetLoc(), GmPoint(0, 2));
  EXPECT_EQ(v[1].GetLoc(), GmPoint(100, 2));
  EXPECT_EQ(v[2], GmVertex(100, 0, GmVertex::VtxArc));
  EXPECT_EQ(v[3], GmVertex(2, zem_CKW, GmVertex::VtxArc));
  EXPECT_EQ(v[4].GetLoc(), GmPoint(100, -2));
  EXPECT_EQ(v[5].GetLoc(), GmPoint(0, -2));
  EXPECT_EQ(v[8].GetLoc(), GmPoint(0, 2));
  EXPECT_EQ(poly->ComputeDirection(), zem_CKW);
  PEList sq;
  s.MakePoly(20, PEGeom::CornerRound, PEGeom::EndCapSquare, sq);
  EXPECT_EQ(sq.GetFirst()->Bounds(), GmBbox(-10, -10, 110, 10));
}

TEST_F(SegTest, DistanceReportsThisSegmentsPointFirst) {
  PESeg a(0, 0, 100, 0), b(150, 50, 150, 100);
  GmPoint onA, onB;
  double d = a.DistToSeg(&b, onA, onB);
  EXPECT_EQ(onA, GmPoint(100, 0));
  EXPECT_EQ(onB, GmPoint(150, 50));
  EXPECT_NEAR(d, std::sqrt(50.0 * 50 + 50 * 50), 1e-9);
}

// Long-double brute force of the crossing of two segments in general
// position: the point and both parameters.
TEST_F(SegTest, RandomCrossingsAgreeWithLongDouble) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> c(-1000000, 1000000);
  int crossing = 0;
  for (int i = 0; i < 20000; ++i) {
    // Coordinates last to first, as the recorded cases were drawn: one draw
    // per call's arguments, whose order of evaluation differs between
    // compilers.
    int ay1 = c(rng), ax1 = c(rng), ay0 = c(rng);
    PESeg a(c(rng), ay0, ax1, ay1);
    int by1 = c(rng), bx1 = c(rng), by0 = c(rng);
    PESeg b(c(rng), by0, bx1, by1);
    using LD = long double;
    GmPoint a0 = a.GetEndLoc(PESeg::Start), a1 = a.GetEndLoc(PESeg::End);
    GmPoint b0 = b.GetEndLoc(PESeg::Start), b1 = b.GetEndLoc(PESeg::End);
    LD rx = LD(a1.x) - a0.x, ry = LD(a1.y) - a0.y, sx = LD(b1.x) - b0.x, sy = LD(b1.y) - b0.y;
    LD den = rx * sy - ry * sx;
    LD t = ((LD(b0.x) - a0.x) * sy - (LD(b0.y) - a0.y) * sx) / den;
    LD u = ((LD(b0.x) - a0.x) * ry - (LD(b0.y) - a0.y) * rx) / den;
    LD la = std::sqrt(rx * rx + ry * ry), lb = std::sqrt(sx * sx + sy * sy);
    // Ends within 2 units of the other line go through the snapping rule;
    // they are covered by the table above.
    LD margin = 2.0L;
    bool clearA = t * la > margin && (1 - t) * la > margin, clearB = u * lb > margin && (1 - u) * lb > margin;
    bool outA = t * la < -margin || (1 - t) * la < -margin, outB = u * lb < -margin || (1 - u) * lb < -margin;
    Xing x = Cross(a, b);
    if (clearA && clearB) {
      ++crossing;
      ASSERT_EQ(x.n, 1) << i;
      LD px = a0.x + t * rx, py = a0.y + t * ry;
      // Rounded to whole units, then measured back: within a unit and a half.
      EXPECT_LE(std::fabs(double(px - x.pts[0].x)), 1.0) << i;
      EXPECT_LE(std::fabs(double(py - x.pts[0].y)), 1.0) << i;
      EXPECT_NEAR(x.par[0], double(t), 2.0 / double(std::max(std::fabs(rx), std::fabs(ry)))) << i;
      EXPECT_NEAR(x.other[0], double(u), 2.0 / double(std::max(std::fabs(sx), std::fabs(sy)))) << i;
    } else if (outA || outB) {
      EXPECT_EQ(x.n, 0) << i;
    }
  }
  EXPECT_GT(crossing, 2000);
}

// The sweep's shortcut for two straight pieces answers from the ends alone
// only what the full crossing test answers: no crossing, a shared end with
// its end parameters, or a proper crossing with its point and parameters.
// Pairs of every kind, at small and at large coordinates: general position,
// a shared end, ends near the other's line, near-parallel.
TEST_F(SegTest, StraightShortcutAgreesWithFullTest) {
  std::mt19937 rng(11);
  struct Family {
    const char* name;
    int32_t span;
    int minDecided;  // of 4000 pairs
  } families[] = {{"small", 2000, 1500}, {"bench", 20000000, 1500}, {"large", 700000000, 800}};
  for (const Family& fam : families) {
    std::uniform_int_distribution<int32_t> c(-fam.span / 2, fam.span / 2);
    std::uniform_int_distribution<int32_t> near(-4, 4);
    int decided = 0, shared = 0, crossed = 0;
    for (int i = 0; i < 4000; ++i) {
      // y before x in each point, as the recorded cases were drawn (see above).
      auto point = [&] {
        const int y = c(rng);
        return GmPoint(c(rng), y);
      };
      GmPoint a0 = point(), a1 = point(), b0 = point(), b1 = point();
      switch (i % 5) {
        case 1:  // a shared end
          (i % 2 ? b0 : b1) = (i % 3 ? a0 : a1);
          break;
        case 2: {  // an end near a's line
          double t = std::uniform_real_distribution<double>(-0.2, 1.2)(rng);
          const int dy = near(rng);
          b0 = GmPoint(int32_t(std::lround(a0.x + t * (double(a1.x) - a0.x))) + near(rng),
                       int32_t(std::lround(a0.y + t * (double(a1.y) - a0.y))) + dy);
          break;
        }
        case 3: {  // near-parallel copy of a, a few units off
          const int dy0 = near(rng);
          b0 = GmPoint(a0.x + near(rng), a0.y + dy0);
          const int dy1 = near(rng);
          b1 = GmPoint(a1.x + near(rng), a1.y + dy1);
          break;
        }
        case 4: {  // a shared end and the other end near the line
          b0 = a1;
          const int dy = near(rng);
          b1 = GmPoint(a1.x + (a1.x - a0.x) / 3 + near(rng), a1.y + (a1.y - a0.y) / 3 + dy);
          break;
        }
      }
      PESeg a(a0.x, a0.y, a1.x, a1.y), b(b0.x, b0.y, b1.x, b1.y);
      SegXs quick, full;
      int q = quick.StraightShortcut(a0, a1, b0, b1);
      if (q < 0) continue;
      ++decided;
      int n = full.SegXSeg(&a, &b);
      ASSERT_EQ(q, n) << fam.name << " " << i;
      EXPECT_EQ(quick.Coincident(), full.Coincident());
      if (n == 1) {
        ++(full.pts[0] == a0 || full.pts[0] == a1 ? shared : crossed);
        EXPECT_EQ(quick.pts[0], full.pts[0]) << fam.name << " " << i;
        EXPECT_EQ(quick.par[0], full.par[0]) << fam.name << " " << i;
        EXPECT_EQ(quick.otherPar[0], full.otherPar[0]) << fam.name << " " << i;
      }
    }
    EXPECT_GT(decided, fam.minDecided) << fam.name;
    EXPECT_GT(shared, 100) << fam.name;
    EXPECT_GT(crossed, 100) << fam.name;
  }
}

// Two plain segments take their bounds and crossing parameters from their
// ends (IntersectChords with plain set); the answers are those of the
// virtual Bounds and PointInvert, bit for bit: crossings in general
// position, near the ends, collinear overlaps and disjoint boxes.
TEST_F(SegTest, PlainChordsAnswerAsVirtualBoundsAndParameters) {
  std::mt19937 rng(23);
  for (int32_t span : {3000, 20000000, 700000000}) {
    std::uniform_int_distribution<int32_t> c(-span / 2, span / 2);
    int crossings = 0;
    for (int i = 0; i < 3000; ++i) {
      GmPoint a0(c(rng), c(rng)), a1(c(rng), c(rng)), b0(c(rng), c(rng)), b1(c(rng), c(rng));
      if (i % 4 == 1) b0 = GmPoint((a0.x / 2 + a1.x / 2) + 1, (a0.y / 2 + a1.y / 2));  // end near a's line
      if (i % 4 == 2) {  // collinear overlap
        b0 = GmPoint(a0.x / 2 + a1.x / 2, a0.y / 2 + a1.y / 2);
        b1 = a1;
      }
      const PESeg a(a0.x, a0.y, a1.x, a1.y), b(b0.x, b0.y, b1.x, b1.y);
      Xing plain, generic;
      plain.n = a.IntersectChords(b, plain.pts, plain.par, plain.other, plain.coincident, true);
      generic.n = a.IntersectChords(b, generic.pts, generic.par, generic.other, generic.coincident, false);
      ASSERT_EQ(plain.n, generic.n) << span << " " << i;
      EXPECT_EQ(plain.coincident, generic.coincident) << span << " " << i;
      for (int k = 0; k < plain.n; ++k) {
        EXPECT_EQ(plain.pts[k], generic.pts[k]) << span << " " << i;
        EXPECT_EQ(plain.par[k], generic.par[k]) << span << " " << i;
        EXPECT_EQ(plain.other[k], generic.other[k]) << span << " " << i;
      }
      crossings += plain.n == 1;
    }
    EXPECT_GT(crossings, 500) << span;
  }
}

}  // namespace
