// Splitting a straight edge at buffered crossings and at the crossings of a
// pair test: the pieces follow each other in the list in travel order, and
// points at the edge's ends (by parameter, or within the snap distance by
// position) or without a parameter leave the edge whole there.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine_test_util.h"
#include "pe_graf.h"
#include "pe_polygraf.h"

namespace {

using engtest::EngineScope;

struct Pt {
  GmPoint p;
  double t;
};

// The ends of the pieces in list order: start of the first, then each end.
std::vector<GmPoint> PieceEnds(const PolyEdgeList& list) {
  std::vector<GmPoint> out;
  for (PolyEdge* e = list.GetFirst(); e; e = e->GetNextInList()) {
    if (out.empty()) out.push_back(e->GetSegEndLoc(PESeg::Start));
    EXPECT_EQ(e->GetSegEndLoc(PESeg::Start), out.back());
    EXPECT_EQ(e->GetNode(PolyEdge::ParentEnd)->GetLoc(), e->GetSegEndLoc(PESeg::Start));
    EXPECT_EQ(e->GetNode(PolyEdge::ChildEnd)->GetLoc(), e->GetSegEndLoc(PESeg::End));
    out.push_back(e->GetSegEndLoc(PESeg::End));
  }
  return out;
}

TEST(GraphSplit, StraightEdgeAtBufferedPoints) {
  EngineScope engine;
  const GmPoint a(0, 0), b(1000, 2000);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<Pt> pts;  // in travel order
    std::vector<GmPoint> ends;
  } cases[] = {
      {"three crossings",
       {{{250, 500}, 0.25}, {{500, 1000}, 0.5}, {{750, 1500}, 0.75}},
       {a, {250, 500}, {500, 1000}, {750, 1500}, b}},
      {"within the snap of either end",
       {{{3, 4}, 0.002}, {{500, 1000}, 0.5}, {{995, 1995}, 0.997}},
       {a, {500, 1000}, b}},
      {"just beyond the snap", {{{6, 1}, 0.003}, {{1000, 1994}, 0.997}}, {a, {6, 1}, {1000, 1994}, b}},
      {"end parameters", {{{250, 500}, 0.0}, {{500, 1000}, 1e-17}, {{750, 1500}, 1.0}}, {a, b}},
      {"no parameter", {{{250, 500}, nan}, {{750, 1500}, 0.75}}, {a, {750, 1500}, b}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PolyGraf g(nullptr);
    PolyEdgeList work;
    PolyEdge* e = new PolyEdge(g.GetNode(a), g.GetNode(b), new PESeg(a.x, a.y, b.x, b.y));
    work.Append(e);
    PolyEdgeXPts buf(9);
    for (const Pt& p : c.pts) ASSERT_TRUE(buf.AppendXPt(p.p, p.t));
    g.SplitEdge(&work, e, &buf);
    EXPECT_EQ(PieceEnds(work), c.ends);
    work.Clear();
    g.ClearGraph();
  }
}

TEST(GraphSplit, StraightEdgeAtPairCrossings) {
  EngineScope engine;
  struct Case {
    const char* name;
    GmPoint a0, a1, b0, b1;          // the split edge b, crossed by a
    std::vector<GmPoint> ends;       // of b's pieces
  } cases[] = {
      {"one crossing", {0, 1000}, {1000, 1000}, {0, 0}, {1000, 2000}, {{0, 0}, {500, 1000}, {1000, 2000}}},
      {"overlap: two crossings", {250, 500}, {750, 1500}, {0, 0}, {1000, 2000},
       {{0, 0}, {250, 500}, {750, 1500}, {1000, 2000}}},
      {"reversed overlap", {750, 1500}, {250, 500}, {1000, 2000}, {0, 0},
       {{1000, 2000}, {750, 1500}, {250, 500}, {0, 0}}},
      {"at its end", {998, 0}, {998, 3000}, {0, 0}, {1000, 2000}, {{0, 0}, {1000, 2000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PolyGraf g(nullptr);
    PESeg other(c.a0.x, c.a0.y, c.a1.x, c.a1.y);
    PolyEdgeList work;
    PolyEdge* e = new PolyEdge(g.GetNode(c.b0), g.GetNode(c.b1), new PESeg(c.b0.x, c.b0.y, c.b1.x, c.b1.y));
    work.Append(e);
    SegXs xs;
    ASSERT_GT(xs.SegXSeg(&other, e->GetSeg()), 0);
    g.SplitEdge(&work, e, xs, SegXs::Second);
    EXPECT_EQ(PieceEnds(work), c.ends);
    work.Clear();
    g.ClearGraph();
  }
}

}  // namespace
