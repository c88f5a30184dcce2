// Graph linking and the walks over the nodes: the ring order of straight
// edges must follow the tenths-of-a-degree rule (then the exact turn) for
// every pair; linking what AddGeom added must give the rings that linking
// edge after edge gives; and a boolean run as one operation must give the
// same result and the same progress reports as its public steps run one by
// one (the operation folds node counts, merges of close nodes and scanline
// counts into its walks). An edge's output values read as unset until the
// extraction sets them on an edge out of its rings, whatever the sweeps keep
// in the storage those values share.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine_test_util.h"
#include "pe_graf.h"
#include "pe_line.h"
#include "pe_list.h"
#include "pe_polygraf.h"

namespace {

using engtest::EngineScope;

int Tenths(double x, double y) {
  int a = GmRoundToInt(GmDPoint(x, y).AngleDegrees() * 10.0);
  return a == 3600 ? 0 : a;
}

// The ring rule for two straight edges leaving a node along a and b.
bool ExpectedPrecedes(const GmPoint& a, const GmPoint& b) {
  const int ta = Tenths(a.x, a.y), tb = Tenths(b.x, b.y);
  if (ta != tb) return ta > tb;
  return double(b.y) * a.x < double(b.x) * a.y;
}

TEST(GraphLink, StraightRingOrderFollowsTenthsThenTurn) {
  EngineScope engine;
  std::mt19937 rng(5);
  std::uniform_int_distribution<int32_t> coord(-3000000, 3000000);
  std::uniform_int_distribution<int32_t> nudge(-40, 40);
  std::uniform_int_distribution<int> pick(0, 3);
  PolyNode o(GmPoint(0, 0));
  auto dir = [&](const GmPoint& base) {
    switch (pick(rng)) {
      case 0: return GmPoint(coord(rng), coord(rng));
      case 1: return GmPoint(base.x + nudge(rng), base.y + nudge(rng));  // nearly the same direction
      case 2: return GmPoint(coord(rng), nudge(rng));                    // near the x axis, either side
      default: return GmPoint(nudge(rng), coord(rng) / 1000);           // short, near the y axis
    }
  };
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    const GmPoint a = GmPoint(coord(rng), coord(rng));
    const GmPoint b = dir(a);
    if (a == GmPoint(0, 0) || b == GmPoint(0, 0)) continue;
    PolyNode na(a), nb(b);
    // One edge leaves the node, the other arrives at it.
    PolyEdge ea(&o, &na, new PESeg(0, 0, a.x, a.y));
    PolyEdge eb(&nb, &o, new PESeg(b.x, b.y, 0, 0));
    ASSERT_EQ(o.Precedes(&ea, &eb), ExpectedPrecedes(a, b)) << a.x << "," << a.y << " " << b.x << "," << b.y;
    ASSERT_EQ(o.Precedes(&eb, &ea), ExpectedPrecedes(b, a)) << a.x << "," << a.y << " " << b.x << "," << b.y;
    ++checked;
  }
  EXPECT_GT(checked, 190000);
}

// The ring order keeps each straight edge's directions from its last
// comparison: once the edge's ends move or swap, the order must follow the
// edge as it now lies, never the kept directions.
TEST(GraphLink, StraightRingOrderFollowsAnEdgeWhoseEndsChange) {
  EngineScope engine;
  std::mt19937 rng(11);
  std::uniform_int_distribution<int32_t> coord(-3000000, 3000000);
  PolyNode o(GmPoint(0, 0));
  int flipped = 0;
  for (int i = 0; i < 20000; ++i) {
    const GmPoint a(coord(rng), coord(rng)), b(coord(rng), coord(rng)), c(coord(rng), coord(rng));
    if (a == GmPoint(0, 0) || b == GmPoint(0, 0) || c == GmPoint(0, 0) || a == c) continue;
    PolyNode na(a), nb(b), nc(c);
    PolyEdge ea(&o, &na, new PESeg(0, 0, a.x, a.y));
    PolyEdge eb(&nb, &o, new PESeg(b.x, b.y, 0, 0));
    ASSERT_EQ(o.Precedes(&ea, &eb), ExpectedPrecedes(a, b));
    ASSERT_EQ(o.Precedes(&eb, &ea), ExpectedPrecedes(b, a));
    // The far end moves: the direction from o is now towards c.
    ea.AdjustEnd(PolyEdge::ChildEnd, &nc);
    ASSERT_EQ(o.Precedes(&ea, &eb), ExpectedPrecedes(c, b)) << i;
    ASSERT_EQ(o.Precedes(&eb, &ea), ExpectedPrecedes(b, c)) << i;
    flipped += ExpectedPrecedes(a, b) != ExpectedPrecedes(c, b);
    // Reversed, the edge reaches o instead of leaving it, along the same
    // line: the order at o stays.
    ea.Reverse();
    eb.Reverse();
    ASSERT_EQ(o.Precedes(&ea, &eb), ExpectedPrecedes(c, b)) << i;
    ASSERT_EQ(o.Precedes(&eb, &ea), ExpectedPrecedes(b, c)) << i;
  }
  EXPECT_GT(flipped, 5000);
}

// The output loop and polygon id share storage with the sweeps' fields: the
// intersection sweep's leaf word must neither show through them nor be
// cleared when the edge leaves its rings (a split takes the edge out of its
// rings and keeps its leaf), and a value set is forgotten once the edge is
// linked and out again.
TEST(GraphLink, OutputValuesReadOnlyOnceSetOutOfTheRings) {
  EngineScope engine;
  PolyNode a(GmPoint(0, 0)), b(GmPoint(10, 20));
  PolyEdge e(&a, &b, new PESeg(0, 0, 10, 20));
  PolyXEdge* x = new PolyXEdge(e);
  ASSERT_EQ(e.GetXEdge(), x);
  EXPECT_EQ(e.GetOutputPolyLoop(), nullptr);
  e.Linkup();
  e.Unlink();
  EXPECT_EQ(e.GetXEdge(), x);
  EXPECT_EQ(e.GetOutputPolyLoop(), nullptr);
  EXPECT_EQ(e.GetOutputPolyId(), 0);
  delete x;
  ASSERT_EQ(e.GetXEdge(), nullptr);

  PolyLoop loop;
  e.Linkup();
  e.SetOutputPolyId(7);  // ignored while linked
  e.SetOutputPolyLoop(&loop);
  e.Unlink();
  EXPECT_EQ(e.GetOutputPolyId(), 0);
  EXPECT_EQ(e.GetOutputPolyLoop(), nullptr);
  e.SetOutputPolyId(7);
  e.SetOutputPolyLoop(&loop);
  EXPECT_EQ(e.GetOutputPolyId(), 7);
  EXPECT_EQ(e.GetOutputPolyLoop(), &loop);
  e.Linkup();
  EXPECT_EQ(e.GetOutputPolyId(), 0);
  EXPECT_EQ(e.GetOutputPolyLoop(), nullptr);
  e.Unlink();
  EXPECT_EQ(e.GetOutputPolyId(), 0);
  EXPECT_EQ(e.GetOutputPolyLoop(), nullptr);
  EXPECT_EQ(e.GetOutputStamp(), 0);
  e.SetOutputStamp(3);
  EXPECT_EQ(e.GetOutputStamp(), 3);
}

// The memo of split nodes answers only while on, with the node noted at a
// location, and keeps the last kSize nodes noted.
TEST(GraphLink, SplitNodesAnswerOnlyWhileOnAndKeepTheLastNoted) {
  EngineScope engine;
  constexpr int kSize = PolySplitNodes::kSize;
  std::vector<std::unique_ptr<PolyNode>> n;
  for (int i = 0; i <= kSize; ++i) n.push_back(std::make_unique<PolyNode>(GmPoint(i * 7 - 20, 5 - i * 3)));
  PolyNode origin(GmPoint(0, 0));
  PolySplitNodes memo;
  memo.Note(n[0].get());
  EXPECT_EQ(memo.Find(n[0]->GetLoc()), nullptr);  // off: nothing noted
  memo.Start();
  EXPECT_EQ(memo.Find(n[0]->GetLoc()), nullptr);
  EXPECT_EQ(memo.Find(GmPoint(0, 0)), nullptr);  // an empty slot answers nothing
  for (int i = 0; i < kSize; ++i) memo.Note(n[i].get());
  for (int i = 0; i < kSize; ++i) EXPECT_EQ(memo.Find(n[i]->GetLoc()), n[i].get()) << i;
  EXPECT_EQ(memo.Find(GmPoint(0, 0)), nullptr);
  EXPECT_EQ(memo.Find(GmPoint(-20, 6)), nullptr);  // beside a noted node
  // One more: the oldest goes, and a node at the origin is found.
  memo.Note(n[kSize].get());
  EXPECT_EQ(memo.Find(n[0]->GetLoc()), nullptr);
  for (int i = 1; i <= kSize; ++i) EXPECT_EQ(memo.Find(n[i]->GetLoc()), n[i].get()) << i;
  memo.Note(&origin);
  EXPECT_EQ(memo.Find(GmPoint(0, 0)), &origin);
  EXPECT_EQ(memo.Find(n[1]->GetLoc()), nullptr);
  // Off again, it answers nothing, and the next start forgets everything.
  memo.Stop();
  EXPECT_EQ(memo.Find(n[kSize]->GetLoc()), nullptr);
  memo.Start();
  for (int i = 0; i <= kSize; ++i) EXPECT_EQ(memo.Find(n[i]->GetLoc()), nullptr) << i;
  EXPECT_EQ(memo.Find(GmPoint(0, 0)), nullptr);
}

// Closed outlines with many shared and nearly shared corners, collinear
// overlaps and opposing duplicates: corners on a coarse grid, some moved by
// a few units.
std::vector<engtest::Pts> CrowdedOutlines(unsigned seed, int count) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> cell(0, 6), jitter(-3, 3), coin(0, 3), sides(3, 6);
  std::vector<engtest::Pts> out;
  for (int i = 0; i < count; ++i) {
    engtest::Pts pts;
    const int n = sides(rng);
    const int cx = cell(rng) * 100, cy = cell(rng) * 100;
    for (int k = 0; k < n; ++k) {
      const double a = -6.283185307179586 * k / n;
      GmPoint p(cx + int32_t(std::lround(150 * std::cos(a) / 50)) * 50, cy + int32_t(std::lround(150 * std::sin(a) / 50)) * 50);
      if (coin(rng) == 0) {
        // y before x: one draw per call's arguments, whose order of
        // evaluation differs between compilers.
        const int dy = jitter(rng);
        p = GmPoint(p.x + jitter(rng), p.y + dy);
      }
      if (pts.empty() || pts.back() != p) pts.push_back(p);
    }
    if (pts.size() >= 3) out.push_back(pts);
  }
  return out;
}

PEList* ToList(const std::vector<engtest::Pts>& outlines) {
  PEList* l = new PEList();
  for (const engtest::Pts& p : outlines) l->Add(engtest::MakePoly(p));
  return l;
}

// Every node with the ids of its ring's edges, in queue order.
std::string Rings(const PolyGraf& g) {
  std::ostringstream os;
  for (PolyNode* n = g.MinNode(); n; n = n->GetNext()) {
    os << n->GetX() << "," << n->GetY() << ":";
    for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n)) os << " " << e->GetId();
    os << "\n";
  }
  return os.str();
}

TEST(GraphLink, AddGeomLinksTheRingsThatEdgeByEdgeLinkingGives) {
  EngineScope engine;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    PEList* la = ToList(CrowdedOutlines(seed, 12));
    PEList* lb = ToList(CrowdedOutlines(seed + 100, 6));
    PolyGraf planned(nullptr, true);
    planned.AddGeom(la, PolyGraf_Union, PolyGraf::FirstSet);
    planned.AddGeom(lb, PolyGraf_Union, PolyGraf::SecondSet);
    planned.LinkAllEdges();
    // The same edges one by one, in the same order (so with the same ids).
    PolyGraf single(nullptr, true);
    for (int set = 0; set < 2; ++set)
      for (const PEGeom* m = (set ? lb : la)->GetFirst(); m; m = m->GetNext())
        for (const PEGeom* v = static_cast<const PEList*>(m)->GetFirst(); v && v->GetNext(); v = v->GetNext()) {
          const GmPoint s = static_cast<const PEVertex*>(v)->GetLoc();
          const GmPoint t = static_cast<const PEVertex*>(v->GetNext())->GetLoc();
          PolyNode* from = single.GetNode(s);
          PolyNode* to = single.GetNode(t);
          single.AddEdge(from, to, new PESeg(s.x, s.y, t.x, t.y), PolyGraf::WhichSet(set));
        }
    single.LinkAllEdges();
    EXPECT_EQ(Rings(planned), Rings(single)) << "seed " << seed;
    delete la;
    delete lb;
  }
}

// Edges added to a set after AddGeom's (by AddGeom again or by AddEdge)
// link as if each had been added on its own, ids included.
TEST(GraphLink, EdgesAddedAfterAddGeomLinkAsEdgeByEdgeLinkingGives) {
  EngineScope engine;
  for (unsigned seed = 1; seed <= 10; ++seed) {
    PEList* la = ToList(CrowdedOutlines(seed, 8));
    PEList* lb = ToList(CrowdedOutlines(seed + 100, 4));
    const GmPoint s0(0, 0), t0(70000, 90000);
    PolyGraf planned(nullptr, true);
    planned.AddGeom(la, PolyGraf_Union, PolyGraf::FirstSet);
    planned.AddEdge(planned.GetNode(s0), planned.GetNode(t0), new PESeg(s0.x, s0.y, t0.x, t0.y), PolyGraf::FirstSet);
    planned.AddGeom(lb, PolyGraf_Union, PolyGraf::FirstSet);
    planned.LinkAllEdges();
    PolyGraf single(nullptr, true);
    auto add = [&single](const GmPoint& s, const GmPoint& t) {
      PolyNode* from = single.GetNode(s);
      PolyNode* to = single.GetNode(t);
      single.AddEdge(from, to, new PESeg(s.x, s.y, t.x, t.y), PolyGraf::FirstSet);
    };
    for (const PEList* l : {la, lb}) {
      for (const PEGeom* m = l->GetFirst(); m; m = m->GetNext())
        for (const PEGeom* v = static_cast<const PEList*>(m)->GetFirst(); v && v->GetNext(); v = v->GetNext())
          add(static_cast<const PEVertex*>(v)->GetLoc(), static_cast<const PEVertex*>(v->GetNext())->GetLoc());
      if (l == la) add(s0, t0);
    }
    single.LinkAllEdges();
    EXPECT_EQ(Rings(planned), Rings(single)) << "seed " << seed;
    delete la;
    delete lb;
  }
}

std::vector<int> g_linkReports;
int Record(int pct) {
  g_linkReports.push_back(pct);
  return 1;
}

std::string Saved(const PEList& l) {
  std::ostringstream os;
  l.Save(os, 0);
  return os.str();
}

TEST(GraphLink, OneOperationMatchesItsStepsRunOneByOne) {
  EngineScope engine;
  const PolyGraf::MeterFunc old = PolyGraf::GetMeterCallback();
  PolyGraf::SetMeterCallback(Record);
  for (unsigned seed = 1; seed <= 40; ++seed) {
    PEList* a = ToList(CrowdedOutlines(seed, 14));
    PEList* b = ToList(CrowdedOutlines(seed + 500, 5));
    for (PolyGraf_Op op : {PolyGraf_Union, PolyGraf_Subtract}) {
      g_linkReports.clear();
      PEList whole;
      {
        PolyGraf g(nullptr);
        g.Combine(a, b, op, whole);
      }
      const std::vector<int> wholeReports = g_linkReports;
      g_linkReports.clear();
      PEList steps;
      {
        PolyGraf g(nullptr);
        g.AddGeom(a, op, PolyGraf::FirstSet);
        g.AddGeom(b, op, PolyGraf::SecondSet);
        g.LinkAllEdges();
        ASSERT_TRUE(g.PerformIntersections(true, true, true));
        g.RemoveOpposingDups();
        ASSERT_TRUE(g.ScanEdges(op));
        ASSERT_TRUE(g.ExtractPolygons(steps));
        g.ClearGraph();
      }
      EXPECT_EQ(Saved(whole), Saved(steps)) << "seed " << seed << " op " << op;
      EXPECT_EQ(wholeReports, g_linkReports) << "seed " << seed << " op " << op;
    }
    delete a;
    delete b;
  }
  PolyGraf::SetMeterCallback(old);
}

// The same crowded outlines with a circle below them: once a curve is on
// the sweep line the candidate walk passes over touching candidates instead
// of ending at the first, and the walk after a split must not take them
// again (a split that changed nothing took the same two candidates in turn
// for ever, and the operation never returned). The circle, far from the
// outlines, comes back whole.
TEST(GraphLink, TouchingCandidatesPassedOverAreNotTakenAgainAfterASplit) {
  EngineScope engine;
  const PECircle circle(GmPoint(300, -10000), 1000, zem_CKW);
  for (unsigned seed = 1; seed <= 40; ++seed) {
    PEList* a = ToList(CrowdedOutlines(seed, 14));
    a->Add(circle.Copy());
    PEList* b = ToList(CrowdedOutlines(seed + 500, 5));
    for (PolyGraf_Op op : {PolyGraf_Union, PolyGraf_Subtract}) {
      PEList out;
      PolyGraf g(nullptr);
      g.Combine(a, b, op, out);
      ASSERT_EQ(g.GetStatus(), PolyGraf::StatusOk) << "seed " << seed << " op " << op;
      int circles = 0;
      for (const PEGeom* r = out.GetFirst(); r; r = r->GetNext()) circles += r->Bounds() == circle.Bounds();
      EXPECT_EQ(circles, 1) << "seed " << seed << " op " << op;
    }
    delete a;
    delete b;
  }
}

}  // namespace
