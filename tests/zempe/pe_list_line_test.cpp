// Lists, scans, vertices and polylines: ownership moves, walks, the segment
// scan over typed vertices, closing, reversing and signed distances.
#include <functional>
#include <memory>

#include "pe_test_util.h"

namespace {

using ListTest = PETest;
using LineTest = PETest;

TEST_F(ListTest, MembershipEdits) {
  PEList a;
  // Join with true deletes the other list, so b has to come from the heap and must not be touched
  // afterwards.
  PEList* b = new PEList;
  a.Add(new PEVertex(1, 1, GmVertex::VtxPlain));
  a.Join(b, true);  // empty other: nothing moves, other still deleted
  EXPECT_EQ(a.Count(), 1u);
  PEGeom* only = a.GetFirst();
  // Remove only unlinks: the caller owns the vertex until it is added again below. Taking out the
  // sole member must clear both ends of the list.
  EXPECT_EQ(a.Remove(only), only);
  EXPECT_EQ(a.GetFirst(), nullptr);
  EXPECT_EQ(a.GetLast(), nullptr);
  EXPECT_EQ(a.Count(), 0u);
  a.Add(only);
  PEVertex* front = new PEVertex(0, 0, GmVertex::VtxPlain);
  a.Insert(front, a.GetFirst());
  EXPECT_EQ(a.GetFirst(), front);
  EXPECT_EQ(a.GetLast(), only);
  EXPECT_EQ(a.Yank(), front);
  delete front;
  a.Add(nullptr);
  EXPECT_EQ(a.Count(), 1u);
  // An empty list reports 0, the same value as touching, so a caller cannot read 0 as contact
  // without checking the count.
  EXPECT_DOUBLE_EQ(PEList().DistToPoint(GmPoint(5, 5), false, nullptr), 0.0);
}

// Assignment leaves each list owning its own members.
TEST_F(ListTest, AssignmentCopiesTheMembers) {
  PEList a, b;
  a.Add(new PESeg(0, 0, 10, 0));
  b.Add(new PEVertex(5, 5, GmVertex::VtxPlain));
  b = a;
  ASSERT_EQ(b.Count(), 1u);
  EXPECT_NE(b.GetFirst(), a.GetFirst());
  EXPECT_EQ(b.GetFirst()->GetGeomType(), PE_SEG);
  PEList& same = b;
  b = same;  // self-assignment keeps the member
  EXPECT_EQ(b.Count(), 1u);
  PELine l, m;
  l.AddVertex(GmPoint(0, 0), GmVertex::VtxPlain);
  l.AddSeg(PEArc(GmPoint(50, 0), 50, GmPoint(0, 0), GmPoint(100, 0), zem_CKW));
  m = l;
  EXPECT_EQ(m.GetVtxCount(), l.GetVtxCount());
  EXPECT_NE(m.GetFirst(), l.GetFirst());
  EXPECT_EQ(m.HasCurve(), 1);
  // The half circle of radius 50 measures about 157 and its chord 100, so equal lengths show that
  // the arc data came across and not just the end points.
  EXPECT_NEAR(m.GetLength(), l.GetLength(), 1e-9);
}

TEST_F(ListTest, ReverseTurnsOrderAndMembers) {
  PEList l;
  GmPoint p1[2] = {{0, 0}, {10, 0}}, p2[2] = {{20, 0}, {30, 0}};
  PELine* first = new PELine(p1, 2);
  PELine* second = new PELine(p2, 2);
  l.Add(first);
  l.Add(second);
  l.Reverse();
  EXPECT_EQ(l.GetFirst(), second);
  // Each member is reversed as well as the order, so walking the list from its new start meets x =
  // 30, 20, 10, 0.
  EXPECT_EQ(second->GetFirstVtx()->GetLoc(), GmPoint(30, 0));
  EXPECT_EQ(first->GetFirstVtx()->GetLoc(), GmPoint(10, 0));
}

TEST_F(ListTest, Scans) {
  PEListScan none(nullptr);
  EXPECT_EQ(++none, nullptr);
  PEList l;
  l.Add(new PEVertex(1, 1, GmVertex::VtxPlain));
  l.Add(new PEVertex(2, 2, GmVertex::VtxPlain));
  PEListScan s(&l);
  // A scan starts before the first member: the current item is null until the first step, and
  // after the end Reset takes it back there.
  EXPECT_EQ(s.GetCurr(), nullptr);
  EXPECT_EQ(++s, l.GetFirst());
  EXPECT_EQ(++s, l.GetLast());
  EXPECT_EQ(++s, nullptr);
  s.Reset();
  EXPECT_EQ(++s, l.GetFirst());

  PEPoly* poly = MakeBoxPoly(0, 0, 100, 100);
  PELine* v1 = MakeBoxLine(10, 10, 20, 20);
  PELine* v2 = MakeBoxLine(30, 30, 40, 40);
  // The polygon takes over both voids, so the single delete at the end frees them too. The scan
  // gives the polygon itself first and then the voids in the order added.
  poly->AddVoid(v1);
  poly->AddVoid(v2);
  PELineScan ls(poly);
  EXPECT_EQ(ls.GetCurr(), nullptr);
  EXPECT_EQ(++ls, poly);
  EXPECT_EQ(++ls, v1);
  EXPECT_EQ(ls.GetCurr(), v1);
  EXPECT_EQ(++ls, v2);
  EXPECT_EQ(++ls, nullptr);
  delete poly;
}

TEST_F(ListTest, VertexStrokeIsACircleOfHalfTheEvenWidth) {
  PEVertex v(10, 20, GmVertex::VtxPlain);
  PEList out;
  // The width 7 goes up to the even 8, giving a radius of 4. The circle comes out as two arcs
  // about the vertex.
  ASSERT_EQ(v.MakePoly(7, PEGeom::CornerRound, PEGeom::EndCapRound, out), 1);
  PELineSegScan scan(static_cast<const PELine*>(out.GetFirst()));
  int arcs = 0;
  while (PESeg* s = ++scan) {
    ASSERT_EQ(s->GetGeomType(), PE_ARC);
    EXPECT_EQ(static_cast<PEArc*>(s)->GetRadius(), 4);
    EXPECT_EQ(static_cast<PEArc*>(s)->GetCenter(), GmPoint(10, 20));
    ++arcs;
  }
  EXPECT_EQ(arcs, 2);
}

TEST_F(LineTest, RepeatedPlainVerticesAreDropped) {
  PELine l;
  EXPECT_EQ(l.AddVertex(GmPoint(10, 10), GmVertex::VtxPlain), 1);
  EXPECT_EQ(l.AddVertex(GmPoint(10, 10), GmVertex::VtxPlain), 0);
  EXPECT_EQ(l.GetVtxCount(), 1);
  // Only a plain vertex is dropped as a repeat here. An arc vertex at the same place is kept
  // because it describes a curve, so the count goes to 2.
  EXPECT_EQ(l.AddVertex(GmPoint(10, 10), GmVertex::VtxArc), 1);
  EXPECT_EQ(l.GetVtxCount(), 2);
  EXPECT_EQ(l.GetCurvePointCount(), 1);
}

TEST_F(LineTest, FromARectangleAndACircle) {
  PELine fromRect{PERect(GmBbox(0, 0, 100, 50))};
  EXPECT_EQ(fromRect.GetVtxCount(), 5);
  EXPECT_EQ(fromRect.GetCurvePointCount(), 0);
  EXPECT_TRUE(fromRect.IsClosed());
  PELine fromCircle{PECircle(GmPoint(0, 0), 100, zem_CKW)};
  // Each half circle is a plain start, two vertices of type 1 and a plain end. The plain vertex at
  // (100, 0) is shared, so two halves take 1 + 3 + 3 = 7 vertices but count as two segments.
  std::vector<GmVertex> want = {{-100, 0, 0}, {0, 0, 1}, {100, 1, 1}, {100, 0, 0}, {0, 0, 1}, {100, 1, 1}, {-100, 0, 0}};
  std::vector<GmVertex> got = Vertices(fromCircle);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i] == want[i]) << i;
  EXPECT_EQ(fromCircle.GetSegCount(), 2);
  EXPECT_NEAR(fromCircle.GetLength(), 2 * 3.141592653589793 * 100, 1e-9);
}

TEST_F(LineTest, SegmentScan) {
  PELine one;
  one.AddVertex(GmPoint(1, 1), GmVertex::VtxPlain);
  PELineSegScan s1(&one);
  EXPECT_EQ(++s1, nullptr);
  GmPoint two[2] = {{0, 0}, {5, 5}};
  PELine l2(two, 2);
  PELineSegScan s2(&l2);
  PESeg* s = ++s2;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetGeomType(), PE_SEG);
  EXPECT_EQ(++s2, nullptr);
  EXPECT_EQ(++s2, nullptr);
  // An arc whose end vertex is missing gives no piece.
  PELine broken;
  broken.AddVertex(GmPoint(0, 0), GmVertex::VtxPlain);
  broken.AddVertex(GmPoint(5, 0), GmVertex::VtxArc);
  PELineSegScan s3(&broken);
  EXPECT_EQ(++s3, nullptr);
}

TEST_F(LineTest, CloseAndReverse) {
  GmPoint pts[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
  PELine closed(pts, 4);
  // Close leaves a line alone when its ends already meet. Given only the first three points it
  // adds a copy of the start, which also makes four.
  closed.Close();
  EXPECT_EQ(closed.GetVtxCount(), 4);
  PELine open(pts, 3);
  open.Close();
  EXPECT_EQ(open.GetVtxCount(), 4);
  PELine arc{PEArc(GmPoint(0, 0), 100, GmPoint(100, 0), GmPoint(0, 100), zem_CCW)};
  arc.Reverse();
  PELineSegScan scan(&arc);
  PESeg* s = ++scan;
  ASSERT_EQ(s->GetGeomType(), PE_ARC);
  EXPECT_EQ(s->GetEndLoc(PESeg::Start), GmPoint(0, 100));
  EXPECT_EQ(s->GetEndLoc(PESeg::End), GmPoint(100, 0));
  // Swapping the ends must flip the direction too: clockwise from (0, 100) to (100, 0) is the same
  // quarter, while counter-clockwise would be the other 270 degrees.
  EXPECT_EQ(s->GetDir(), zem_CKW);
}

TEST_F(LineTest, SignedDistanceOfAClosedLine) {
  std::unique_ptr<PELine> sq(MakeBoxLine(0, 0, 100, 100));
  EXPECT_DOUBLE_EQ(sq->DistToPoint(GmPoint(150, 50), false, nullptr), 50.0);
  EXPECT_DOUBLE_EQ(sq->DistToPoint(GmPoint(50, 40), false, nullptr), -40.0);
  EXPECT_DOUBLE_EQ(sq->DistToPoint(GmPoint(100, 50), false, nullptr), 0.0);
  EXPECT_EQ(sq->GetDir(), zem_CKW);
}

TEST_F(LineTest, TransformsOfALineWithAnArc) {
  PELine l;
  l.AddVertex(GmPoint(0, 0), GmVertex::VtxPlain);
  l.AddVertex(GmPoint(100, 0), GmVertex::VtxPlain);
  l.AddSeg(PEArc(GmPoint(100, 100), 100, GmPoint(100, 0), GmPoint(200, 100), zem_CCW));
  l.Move(GmPoint(5, 5));
  EXPECT_EQ(l.Bounds(), GmBbox(5, 5, 205, 105));
  // The steps build on each other. The quarter turn about the origin sends (x, y) to (-y, x), so x
  // runs from -105 to -5 and y from 5 to 205; the mirror then negates x.
  l.Rotate(90);
  EXPECT_EQ(l.Bounds(), GmBbox(-105, 5, -5, 205));
  l.Mirror(GmPoint(0, 0), zem_YAXIS);
  EXPECT_EQ(l.Bounds(), GmBbox(5, 5, 105, 205));
  PELine single;
  single.AddVertex(GmPoint(3, 4), GmVertex::VtxPlain);
  single.Move(GmPoint(1, 1));
  ASSERT_EQ(single.GetVtxCount(), 1);
  EXPECT_EQ(single.GetFirstVtx()->GetLoc(), GmPoint(4, 5));
}

TEST_F(LineTest, TransformsOfAPlainLineMoveEachVertexAndDropCollapsedOnes) {
  // Scaled down by ten, (12, 0) and (14, 3) both land on (1, 0), so
  // the second goes; vertices apart before stay apart.
  const std::vector<GmPoint> pts = {{0, 0}, {12, 0}, {14, 3}, {100, 0}, {100, 50}, {0, 0}};
  auto make = [&] {
    PELine l;
    for (const GmPoint& p : pts) l.AddVertex(p, GmVertex::VtxPlain);
    return l;
  };
  struct Case {
    const char* name;
    std::function<void(PELine&)> op;
    std::function<GmPoint(GmPoint)> pt;
  };
  const Case cases[] = {
      {"scale", [](PELine& l) { l.Scale(0.1); }, [](GmPoint p) { p.Scale(0.1, 0.1); return p; }},
      {"move", [](PELine& l) { l.Move(GmPoint(-7, 9)); }, [](GmPoint p) { p.Move(GmPoint(-7, 9)); return p; }},
      {"rotate", [](PELine& l) { l.Rotate(30); }, [](GmPoint p) { p.Rotate(30); return p; }},
      {"mirror", [](PELine& l) { l.Mirror(GmPoint(5, 5), zem_XAXIS); },
       [](GmPoint p) { p.Mirror(GmPoint(5, 5), zem_XAXIS); return p; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PELine l = make();
    c.op(l);
    std::vector<GmVertex> want;
    for (const GmPoint& p : pts) {
      GmPoint q = c.pt(p);
      // The expected list drops a point equal to the last one kept, so only neighbours collapse
      // and the closing (0, 0) survives.
      if (want.empty() || want.back().GetLoc() != q) want.emplace_back(q, GmVertex::VtxPlain);
    }
    EXPECT_EQ(Vertices(l), want);
    EXPECT_EQ(l.GetCurvePointCount(), 0);
  }
  PELine shrunk = make();
  shrunk.Scale(0.1);
  // The table builds its expectation with the same dropping rule; this count states the outcome on
  // its own: six points less one.
  EXPECT_EQ(shrunk.GetVtxCount(), 5);
}

TEST_F(LineTest, RemoveCollinearVertices) {
  GmPoint pts[6] = {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {20, 20}};
  PELine l(pts, 6);
  // Only points inside a straight run go: (5, 0) and (10, 5). At (10, 10) the path turns diagonal,
  // so it stays, as do both ends.
  l.RemoveCollinearVtxs();
  std::vector<GmVertex> v = Vertices(l);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[1].GetLoc(), GmPoint(10, 0));
  EXPECT_EQ(v[2].GetLoc(), GmPoint(10, 10));
}

}  // namespace
