// The flat interface as the main program uses it: a script that builds,
// combines, queries, saves and deletes; the meter's reports and its cancel;
// and the interface's listed edge cases.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "ZemPE.h"
#include "pe_line.h"
#include "pe_list.h"
#include "pe_obj.h"
#include "pe_test_util.h"

namespace {

// Drives the engine only as a caller of the flat functions would, with small shapes whose results
// can be worked out by hand. Each test holds an Engine, which starts the library and closes it
// when the test ends, and the helpers below build squares and lists of them. Ownership is much of
// what is tested: some calls consume their input, others leave it to the caller, and two tests
// compare the count of live objects before and after. A null result is read together with the last
// status, and the meter tests share two globals with their callback.
struct Engine {
  Engine() { ZemPE_StartZemPE(); }
  ~Engine() {
    ZemPE_CloseZemPE();
  }
};

// Corners run from the lower left up and round, which is clockwise, the winding of an outline. The
// caller owns the polygon until a list or a consuming call takes it.
PEGeom* Square(long l, long b, long r, long t) {
  PEGeom* p = ZemPE_NewPEPoly();
  ZemPE_AddVtx(p, l, b);
  ZemPE_AddVtx(p, l, t);
  ZemPE_AddVtx(p, r, t);
  ZemPE_AddVtx(p, r, b);
  ZemPE_ClosePoly(p);
  return p;
}

// Clockwise outlines have negative area, so subtracting makes them count as positive and voids as
// negative.
double Area(PEGeom* list) {
  double a = 0;
  for (PEGeom* g = ZemPE_FirstGeom(list); g; g = ZemPE_NextGeom(g)) a -= g->GetArea();
  return a;
}

TEST(Flat, ScriptBuildsCombinesQueriesSavesAndDeletes) {
  Engine e;
  // Counted after the engine has started, so that the closing check sees only what the script
  // itself made.
  const int live0 = LiveObjects();
  PEGeom* a = Square(0, 0, 1000, 1000);
  ASSERT_EQ(ZemPE_AddVoidCircle(a, 500, 500, 200), 1);
  EXPECT_EQ(ZemPE_HasVoids(a), 1);
  PEGeom* b = Square(500, 500, 1500, 1500);
  PEGeom* list = ZemPE_NewPEList();
  // Copies go into the list because the merge consumes it, while a and b are still needed for the
  // operations further down.
  ASSERT_EQ(ZemPE_AddGeom(list, ZemPE_Copy(a)), 1);
  ASSERT_EQ(ZemPE_AddGeom(list, ZemPE_Copy(b)), 1);
  EXPECT_EQ(ZemPE_GetListSize(list), 2);

  PEList* merged = ZemPE_Merge(list, 1);  // consumes the list
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(ZemPE_GetLastStatus(), ZemPE_StatusOk);
  EXPECT_EQ(ZemPE_GetListSize(merged), 1);
  cs_POINTREC ll, ur;
  ZemPE_GetBounds(merged, &ll, &ur);
  EXPECT_EQ(ll.x, 0);
  EXPECT_EQ(ur.y, 1500);
  EXPECT_EQ(ZemPE_PtInPolys(merged, {1200, 1200}), 1);
  // (1200, 200) lies inside the bounding box of the merged shape but outside both squares, so a
  // test by bounds alone would fail here.
  EXPECT_EQ(ZemPE_PtInPolys(merged, {1200, 200}), 0);

  PEList* diff = ZemPE_Subtract(a, b);
  ASSERT_NE(diff, nullptr);
  PEList* common = ZemPE_Overlap(a, b);
  ASSERT_NE(common, nullptr);
  PEList* x = ZemPE_Xor(a, b);
  ASSERT_NE(x, nullptr);
  // What the two share is in the union but not in the xor. Roughly, the union is 1,655,752 (b
  // fills a quarter of the void), the overlap 218,584 and the xor 1,437,168.
  EXPECT_NEAR(Area(x), Area(merged) - Area(common), 1.0);

  PEList* grown = ZemPE_OverUnderPoly(b, 100, 4, 1);
  ASSERT_NE(grown, nullptr);
  ZemPE_GetBounds(grown, &ll, &ur);
  // The square from 500 to 1500 grows by 100 on each side.
  EXPECT_EQ(ll.x, 400);
  EXPECT_EQ(ur.x, 1600);

  const char* file = "flat_script_save.txt";
  ZemPE_Save(merged, file);
  std::ifstream is(file);
  std::stringstream text;
  text << is.rdbuf();
  EXPECT_NE(text.str().find("(LIST"), std::string::npos);
  std::remove(file);

  // The input list is absent because the merge already consumed it; a and b outlived every
  // operation.
  for (PEGeom* g : {static_cast<PEGeom*>(merged), static_cast<PEGeom*>(diff), static_cast<PEGeom*>(common),
                    static_cast<PEGeom*>(x), static_cast<PEGeom*>(grown), a, b})
    ZemPE_DeleteGeom(g);
  EXPECT_EQ(LiveObjects(), live0);
}

TEST(Flat, SubtractOfASquareFromItselfIsEmptyNotFailed) {
  Engine e;
  PEGeom* a = Square(0, 0, 100, 100);
  // Null stands for an empty result as well as for a failed one, so only the status tells them
  // apart.
  EXPECT_EQ(ZemPE_Subtract(a, a), nullptr);
  EXPECT_EQ(ZemPE_GetLastStatus(), ZemPE_StatusOk);
  ZemPE_DeleteGeom(a);
}

// A slot 99 by 51 with half-circle ends through three points: each arc's
// whole-unit centre leaves its ends about a unit off the circle, and the
// merge scales the slot 10,000 times. The ends come back on the circles
// they had, (-1, 26) and (99, 26) of radius 25, whatever the pieces of the
// half circles were fitted to inside the engine.
TEST(Flat, MergeOfASlotKeepsItsRoundEnds) {
  Engine e;
  PEGeom* slot = ZemPE_NewPEPoly();
  ZemPE_AddVtx(slot, 0, 0);
  // The arc starts at the vertex just added and passes through (-27, 25). From (-1, 26) to (0, 0)
  // is about 26.02, a unit more than the radius of 25.
  ZemPE_AddArc3PToLine(slot, 0, 0, -27, 25, 0, 51);
  ZemPE_AddVtx(slot, 99, 51);
  ZemPE_AddArc3PToLine(slot, 99, 51, 124, 23, 99, 0);
  ZemPE_ClosePoly(slot);
  PEGeom* list = ZemPE_NewPEList();
  ZemPE_AddGeom(list, slot);
  PEList* m = ZemPE_Merge(list, 1);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(ZemPE_GetListSize(m), 1);
  std::vector<std::pair<long, long>> centres;
  PELineSegScan* scan = ZemPE_StartSegScan(ZemPE_FirstGeom(m));
  cs_POINTREC s, t, c;
  long r = 0;
  zem_CLOCKDIR d = zem_CCW;
  // The scan returns 0 at its end, which stops the loop; the straight sides return 1 and are
  // skipped.
  while (int kind = ZemPE_NextSegment(scan, &s, &t, &c, &r, &d)) {
    if (kind != 2) continue;
    EXPECT_EQ(r, 25);
    centres.push_back({c.x, c.y});
  }
  ZemPE_CloseSegScan(scan);
  // The whole vector is compared, so each end must come back as one arc, the left one first. A
  // half circle left in two pieces would list its centre twice.
  EXPECT_EQ(centres, (std::vector<std::pair<long, long>>{{-1, 26}, {99, 26}}));
  ZemPE_DeleteGeom(m);
}

TEST(Flat, MergeOfAnEmptyListKeepsIt) {
  Engine e;
  PEGeom* list = ZemPE_NewPEList();
  // The flag asks for the input to be consumed, yet with nothing to merge the list stays with the
  // caller, who must still delete it.
  EXPECT_EQ(ZemPE_Merge(list, 1), nullptr);
  EXPECT_EQ(ZemPE_GetGeomType(list), PE_LIST);
  ZemPE_DeleteGeom(list);
}

// The callback receives nothing but a percentage, so its record and its cancel point live in
// globals. A test that uses the meter has to set both before it registers the callback and
// unregister it afterwards. A negative cancel point means never cancel.
std::vector<int> g_reports;
int g_cancelAt = -1;
int Meter(int pct) {
  g_reports.push_back(pct);
  // Returning 0 asks for a cancel. The comparison is at or above, since a report may jump over the
  // exact value asked for.
  return (g_cancelAt >= 0 && pct >= g_cancelAt) ? 0 : 1;
}

// Neighbours overlap by 30 in x and 60 in y, until the row drops back to the bottom after every
// seventh square and the chain breaks. Forty squares thus form six separate groups.
PEGeom* Many(int n) {
  PEGeom* list = ZemPE_NewPEList();
  for (int i = 0; i < n; ++i) ZemPE_AddGeom(list, Square(i * 70, (i % 7) * 90, i * 70 + 100, (i % 7) * 90 + 150));
  return list;
}

TEST(Flat, MeterRisesThroughThePhasesToOneHundred) {
  Engine e;
  g_reports.clear();
  g_cancelAt = -1;
  ZemPE_SetMeterCallback(Meter);
  // No pointer to the input is kept, so the merge has to consume it.
  PEList* r = ZemPE_Merge(Many(40), 1);
  ZemPE_SetMeterCallback(nullptr);
  ASSERT_NE(r, nullptr);
  ASSERT_FALSE(g_reports.empty());
  // Strictly rising, so no percentage is reported twice.
  for (size_t i = 1; i < g_reports.size(); ++i) EXPECT_LT(g_reports[i - 1], g_reports[i]);
  EXPECT_EQ(g_reports.back(), 100);
  auto has = [](int v) { return std::find(g_reports.begin(), g_reports.end(), v) != g_reports.end(); };
  EXPECT_TRUE(has(50));
  EXPECT_TRUE(has(80));
  EXPECT_GT(g_reports.front(), 0);
  ZemPE_DeleteGeom(r);
}

// A cancel in any phase gives null and the cancelled status, never a part
// of the result that would pass for the whole.
TEST(Flat, CancelInAnyPhaseGivesNullAndCancelledStatus) {
  for (int at : {1, 30, 55, 79, 85, 99}) {
    Engine e;
    const int live0 = LiveObjects();
    g_reports.clear();
    g_cancelAt = at;
    ZemPE_SetMeterCallback(Meter);
    PEGeom* in = Many(40);
    // Flag 0 leaves the input with the caller, which lets the same list be merged again below.
    PEList* r = ZemPE_Merge(in, 0);
    EXPECT_EQ(r, nullptr) << at;
    EXPECT_EQ(ZemPE_GetLastStatus(), ZemPE_StatusCancelled) << at;
    // A cancelled run must not report 100, which a display would take for completion.
    EXPECT_LE(g_reports.back(), 99) << at;
    // The input survives a cancel unchanged in place.
    EXPECT_EQ(ZemPE_GetListSize(in), 40);
    // The callback goes before the second merge; the cancel point is still set and would stop that
    // one too.
    ZemPE_SetMeterCallback(nullptr);
    PEList* again = ZemPE_Merge(in, 1);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(ZemPE_GetLastStatus(), ZemPE_StatusOk);
    ZemPE_DeleteGeom(again);
    // The second merge consumed the input and its result is deleted, so any surplus would be left
    // over from the cancelled run.
    EXPECT_EQ(LiveObjects(), live0);
  }
  g_cancelAt = -1;
}

TEST(Flat, BuildingEdgeCases) {
  Engine e;
  PEGeom* l = ZemPE_NewPELine();
  EXPECT_EQ(ZemPE_AddVtx(l, 10, 10), 1);
  // A repeat of the last vertex is reported as success but not stored, so the count stays at 1.
  EXPECT_EQ(ZemPE_AddVtx(l, 10, 10), 1);
  EXPECT_EQ(static_cast<PELine*>(l)->GetVtxCount(), 1);
  // An arc of radius 0 is refused and leaves the line as it was.
  EXPECT_EQ(ZemPE_AddArcToLine(l, 0, 0, 0, 1, 0, 0, 1, zem_CCW), 0);
  EXPECT_EQ(static_cast<PELine*>(l)->GetVtxCount(), 1);
  EXPECT_EQ(ZemPE_PolyDirection(l), zem_CKW);
  ZemPE_DeleteGeom(l);

  // A straight piece then a half circle: 1, then 2 with the arc's data, then 0.
  PEGeom* m = ZemPE_NewPELine();
  ZemPE_AddVtx(m, 0, 0);
  ZemPE_AddVtx(m, 100, 0);
  ZemPE_AddArcToLine(m, 200, 0, 100, 100, 0, 300, 0, zem_CKW);
  PELineSegScan* scan = ZemPE_StartSegScan(m);
  cs_POINTREC s, t, c;
  long r = 0;
  // Starts as the opposite of the expected direction, so the check below passes only if the scan
  // writes it.
  zem_CLOCKDIR d = zem_CCW;
  EXPECT_EQ(ZemPE_NextSegment(scan, &s, &t, &c, &r, &d), 1);
  EXPECT_EQ(ZemPE_NextSegment(scan, &s, &t, &c, &r, &d), 2);
  EXPECT_EQ(c.x, 200);
  EXPECT_EQ(r, 100);
  EXPECT_EQ(d, zem_CKW);
  EXPECT_EQ(ZemPE_NextSegment(scan, &s, &t, &c, &r, &d), 0);
  ZemPE_CloseSegScan(scan);
  ZemPE_DeleteGeom(m);

  // Filled with ones to show that a null geometry really sets the box to zero.
  cs_POINTREC ll{1, 1}, ur{1, 1};
  ZemPE_GetBounds(nullptr, &ll, &ur);
  EXPECT_EQ(ll.x + ll.y + ur.x + ur.y, 0);
  PEGeom* line = ZemPE_NewPELine();
  EXPECT_EQ(ZemPE_RectIsAxisAligned(line), 1);
  ZemPE_DeleteGeom(line);
}

TEST(Flat, AddVoidOfAPolygonWithVoidsMakesIslands) {
  Engine e;
  PEGeom* big = Square(0, 0, 1000, 1000);
  PEGeom* donut = Square(100, 100, 900, 900);
  ZemPE_AddVoidLine(donut, static_cast<PEPoly*>(Square(200, 200, 300, 300))->Outline());
  ZemPE_AddVoidCircle(donut, 600, 600, 100);
  PEGeom* islands = nullptr;
  // The outline of the donut becomes a void of the big square, and its own two voids come back as
  // solid polygons in a new list that the caller deletes.
  EXPECT_EQ(ZemPE_AddVoid(big, donut, &islands), 1);
  ASSERT_NE(islands, nullptr);
  EXPECT_EQ(ZemPE_GetListSize(islands), 2);
  for (PEGeom* g = ZemPE_FirstGeom(islands); g; g = ZemPE_NextGeom(g)) EXPECT_EQ(ZemPE_GetGeomType(g), PE_POLY);
  EXPECT_EQ(ZemPE_HasVoids(big), 1);
  ZemPE_DeleteGeom(islands);
  ZemPE_DeleteGeom(big);
}

TEST(Flat, ListEdgeCases) {
  Engine e;
  PEGeom* three = ZemPE_NewPEList();
  for (int i = 0; i < 3; ++i) ZemPE_AddGeom(three, Square(i, i, i + 10, i + 10));
  PEGeom* target = ZemPE_NewPEList();
  EXPECT_EQ(ZemPE_AddGeom(target, three), 1);  // moves the three, deletes the emptied list
  EXPECT_EQ(ZemPE_GetListSize(target), 3);
  // With three members the call gives null and leaves the list intact.
  EXPECT_EQ(ZemPE_ExtractPolyFromSinglePolyList(target), nullptr);
  PEGeom* single = ZemPE_NewPEList();
  ZemPE_AddGeom(single, ZemPE_YankGeom(target));
  // Extraction empties the list without deleting it, so the polygon and the list are each deleted
  // below.
  PEGeom* p = ZemPE_ExtractPolyFromSinglePolyList(single);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(ZemPE_GetListSize(single), 0);
  ZemPE_DeleteGeom(p);
  ZemPE_DeleteGeom(single);
  ZemPE_DeleteGeom(target);
}

TEST(Flat, OperationEdgeCases) {
  Engine e;
  // Crossing points: none for null, two for crossing squares.
  PEGeom* a = Square(0, 0, 100, 100);
  PEGeom* b = Square(50, 50, 150, 150);
  // A null operand gives an empty list rather than null, and that list still has to be deleted.
  PEList* none = ZemPE_GetIntersectPt(nullptr, a);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(ZemPE_GetListSize(none), 0);
  ZemPE_DeleteGeom(none);
  PEList* two = ZemPE_GetIntersectPt(a, b);
  ASSERT_NE(two, nullptr);
  // The outlines cross at (50, 100) and (100, 50).
  EXPECT_EQ(ZemPE_GetListSize(two), 2);
  ZemPE_DeleteGeom(two);

  // Rectangular pen 10 x 20 round the box (0, 0)-(100, 50), filled.
  PEGeom* out = ZemPE_NewPEList();
  ZemPE_AddRect(out, 0, 0, 100, 50, 10, 20, 1, 1);
  ASSERT_EQ(ZemPE_GetListSize(out), 1);
  cs_POINTREC ll, ur;
  ZemPE_GetBounds(out, &ll, &ur);
  // The pen reaches half its size beyond the box: 5 in x, and 10 in y.
  EXPECT_EQ(ll.x, -5);
  EXPECT_EQ(ll.y, -10);
  EXPECT_EQ(ur.x, 105);
  EXPECT_EQ(ur.y, 60);
  ZemPE_DeleteGeom(out);

  PEGeom* circ = ZemPE_NewPEList();
  ZemPE_AddCircle(circ, 0, 0, 100, 15, 1);
  long r = 0;
  ZemPE_GetCircle(ZemPE_FirstGeom(circ), &ll, &r);
  // Half the pen width is added in whole units: 100 + 15 / 2 = 107.
  EXPECT_EQ(r, 107);
  ZemPE_DeleteGeom(circ);

  // Inside a closed square line: -1 and a positive distance.
  PEGeom* sq = ZemPE_NewPELine();
  ZemPE_AddVtx(sq, 0, 0);
  ZemPE_AddVtx(sq, 0, 100);
  ZemPE_AddVtx(sq, 100, 100);
  ZemPE_AddVtx(sq, 100, 0);
  ZemPE_ClosePoly(sq);
  long dist = 0;
  EXPECT_EQ(ZemPE_DistToPoint(sq, 30, 50, &ll, &dist), -1);
  // The left side is nearest to (30, 50); the others are 50, 50 and 70 away.
  EXPECT_EQ(dist, 30);

  // Mirror with flag 0 about (0, 0) maps x to -x.
  ZemPE_Mirror(sq, {0, 0}, 0);
  ZemPE_GetBounds(sq, &ll, &ur);
  EXPECT_EQ(ll.x, -100);
  EXPECT_EQ(ur.x, 0);

  // Chamfer code 16 makes square caps; code 4 round caps.
  PEGeom* seg = ZemPE_NewPELine();
  ZemPE_AddVtx(seg, 0, 0);
  ZemPE_AddVtx(seg, 100, 0);
  PEGeom* strokes = ZemPE_NewPEList();
  ZemPE_LineToPoly(strokes, seg, 20, 16);
  ZemPE_GetBounds(strokes, &ll, &ur);
  // The cap reaches half the width of 20 past the end at x = 0; a stroke cut flush would stop at
  // 0.
  EXPECT_EQ(ll.x, -10);
  ZemPE_DeleteGeom(strokes);
  ZemPE_DeleteGeom(seg);
  ZemPE_DeleteGeom(sq);
  ZemPE_DeleteGeom(a);
  ZemPE_DeleteGeom(b);
}

}  // namespace
