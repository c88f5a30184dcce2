// The generic geometry iterator on polygons and circles (corners, arcs,
// length, y at x, dumps, display queries, edits), the layer walk with it,
// and the crossing iterators narrowed to a range of points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "sdb_geomiter.h"
#include "sdb_poly.h"
#include "sdb_world.h"

namespace {

// Stores the points exactly as given; a closed outline needs its first point repeated at the end.
DB_Poly* GiPoly(std::vector<SYS_Point> pts, long layer = 1)
{
    return DB_Poly::Create(static_cast<long>(pts.size()), layer, pts.data(), 0, 0);
}

// The arc record has to exist before GetArc can return it, so SetMiscArcData comes first. The
// fields are then written in place, with no check that the centre fits the end points.
void GiSetArc(DBD_GeomHdr* g, long i, SYS_Point c, long r)
{
    g->SetMiscArcData(static_cast<int>(i), 1);
    DBD_GeomArc* a = g->GetArc(i);
    a->x = c.x;
    a->y = c.y;
    a->radius = static_cast<int32_t>(r);
}

// DumpObject writes to a C stream, so the text takes a detour through a temporary file that is
// rewound before reading. The character is kept in an int so that EOF differs from any byte.
std::string GiDump(const ODB_GeomIter& it)
{
    FILE* f = std::tmpfile();
    it.DumpObject(f);
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;)
        s += static_cast<char>(c);
    std::fclose(f);
    return s;
}

TEST(GenericIterator, CircleIsThreeCornersAndTwoHalfArcs)
{
    GgWorld w;
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(0, 0), 10, 0);
    ODB_GeomIter it(&c->GetNode());
    ASSERT_TRUE(it.IsValid());
    EXPECT_TRUE(it.IsCircle());
    EXPECT_EQ(it.GetPointCount(), 3);
    // A new iterator already stands on its first corner, so that one is taken before the loop.
    // GetNext returns 0 at the end without moving, which leaves the current id at 2.
    std::vector<SYS_Point> seen{it.GetPoint()};
    while (it.GetNext())
        seen.push_back(it.GetPoint());
    EXPECT_EQ(seen, (std::vector<SYS_Point>{{-10, 0}, {10, 0}, {-10, 0}}));
    EXPECT_EQ(it.GetCurentId(), 2);
    // An arc belongs to the segment that starts at a corner: corner 2 ends the second half and
    // starts nothing.
    EXPECT_FALSE(it.IsArc());
    EXPECT_TRUE(it.IsPrevArc());
    // Past the end the pointer form gives null while the value form gives (0, 0), which could also
    // be a real corner; the pointer tells the two apart.
    EXPECT_EQ(it.GetNextPointPtr(), nullptr);
    EXPECT_EQ(it.GetNextPoint(), SYS_Point(0, 0));
    ASSERT_TRUE(it.GetFirstSeg());
    EXPECT_EQ(it.GetCurentId(), 0);
    EXPECT_TRUE(it.IsArc());
    EXPECT_FALSE(it.IsPrevArc());
    // The last segment starts at corner 1, one before the last corner, and GetNextSeg refuses to
    // go on from there.
    ASSERT_TRUE(it.GetLastSeg());
    EXPECT_EQ(it.GetCurentId(), 1);
    EXPECT_FALSE(it.GetNextSeg());
    EXPECT_TRUE(it.IsArcValid());
    SYS_Point centre;
    long r = 0;
    EXPECT_EQ(it.GetArc(&centre, &r), 1);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(it.GetArc(-1, &centre, &r), 1);
    EXPECT_EQ(it.GetArc(0, &centre, &r), 0);
    // Directions of the corners.
    const int next[] = {1, -1, 0}, prev[] = {0, 1, -1};
    for (long k = 0; k < 3; ++k) {
        it.GoTo(0, k);
        EXPECT_EQ(it.GetNextDir(), next[k]);
        EXPECT_EQ(it.GetPrevDir(), prev[k]);
    }
    EXPECT_EQ(GiDump(it), "SEG 0\t(-10,0 10,0) ARC(C:0,0 R:10)\nSEG 1\t(10,0 -10,0) ARC(C:0,0 R:10)\n");
    // Setting the arc at corner 2 does nothing; elsewhere it is the circle.
    it.SetArcRadius(20);
    EXPECT_EQ(c->GetRadius(), 10);
    it.GoTo(0, 1);
    it.SetArcRadius(20);
    EXPECT_EQ(c->GetRadius(), 20);
    it.InsAfterCrn(SYS_Point(1, 1));  // circles are not edited
    EXPECT_EQ(c->GetPointCount(), 1);
    DB_Circle* neg = DB_Circle::Create(1, SYS_Point(3, 3), -5, 0);
    ODB_GeomIter n(&neg->GetNode());
    // The length takes the radius without its sign: 2 * 5 * pi.
    EXPECT_DOUBLE_EQ(n.GetLength(), 10.0 * M_PI);
}

TEST(GenericIterator, YAtXOfLinesAndArcs)
{
    GgWorld w;
    struct Case {
        const char* name;
        std::vector<SYS_Point> pts;
        long r;  // arc on the first point about (0, 0); 0 for a line
        long x;
        // 0 when x lies outside the segment, 1 for a single y, 2 for a vertical segment, where
        // ymin and ymax are its two ends.
        int result;
        long ymin, ymax;
    };
    const Case cases[] = {
        {"diagonal", {{0, 0}, {10, 10}}, 0, 5, 1, 5, 5},
        {"vertical", {{5, 0}, {5, 10}}, 0, 5, 2, 0, 10},
        {"outside", {{0, 0}, {10, 10}}, 0, 11, 0, 0, 0},
        {"lower half", {{-10, 0}, {10, 0}}, 10, 0, 1, -10, -10},
        {"upper half", {{-10, 0}, {10, 0}}, -10, 0, 1, 10, 10},
        {"at x 6", {{-10, 0}, {10, 0}}, 10, 6, 1, -8, -8},
    };
    // From (-10, 0) to (10, 0) a positive radius runs counter-clockwise, through the lower half,
    // and a negative one through the upper. At x = 6 the distance from the centre line is sqrt(100
    // - 36) = 8, hence -8 for radius 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DB_Poly* p = GiPoly(c.pts);
        if (c.r)
            GiSetArc(p, 0, SYS_Point(0, 0), c.r);
        ODB_GeomIter it(&p->GetNode());
        long lo = 0, hi = 0;
        EXPECT_EQ(it.GetYMinMax_for_x(c.x, &lo, &hi), c.result);
        // For a miss, just the result is checked; nothing is assumed about lo and hi.
        if (c.result) {
            EXPECT_EQ(lo, c.ymin);
            EXPECT_EQ(hi, c.ymax);
        }
    }
    // A circle's first half runs below its centre, its second above.
    DB_Circle* circle = DB_Circle::Create(1, SYS_Point(0, 0), 10, 0);
    ODB_GeomIter it(&circle->GetNode());
    long lo = 0, hi = 0;
    EXPECT_EQ(it.GetYMinMax_for_x(0, &lo, &hi), 1);
    EXPECT_EQ(lo, -10);
    // Moves on to the second half, where the same x = 6 gives +8.
    it.GetNext();
    EXPECT_EQ(it.GetYMinMax_for_x(6, &lo, &hi), 1);
    EXPECT_EQ(lo, 8);
    EXPECT_EQ(it.GetYMinMax_for_x(11, &lo, &hi), 0);
}

TEST(GenericIterator, PolygonLengthDumpAndEdits)
{
    GgWorld w;
    DB_Poly* p = GiPoly({{0, 0}, {20, 0}, {20, 30}});
    GiSetArc(p, 0, SYS_Point(10, 0), 10);
    ODB_GeomIter it(&p->GetNode());
    EXPECT_EQ(it.GetPointCount(), 3);
    EXPECT_TRUE(it.HasArcs());
    EXPECT_EQ(it.GetArcCount(), 1);
    EXPECT_TRUE(it.IsArcValid());
    // A half circle of radius 10 plus the straight 30. GetLength measures from the current corner
    // and leaves the iterator on the last one, so a second call gives 0 and the position must be
    // reset before further use.
    EXPECT_NEAR(it.GetLength(), 10.0 * M_PI + 30.0, 1e-6);
    EXPECT_TRUE(it.IsLast());
    EXPECT_EQ(it.GetLength(), 0.0);
    EXPECT_EQ(GiDump(it), "SEG 0\t(0,0 20,0) ARC(C:10,0 R:10)\nSEG 1\t(20,0 20,30) \n");
    it.GetFirst();
    EXPECT_EQ(it.GetArcCenter(), SYS_Point(10, 0));
    EXPECT_EQ(it.GetArcRadius(), 10);
    it.GetNext();
    EXPECT_EQ(it.GetArcRadius(), 0);  // no arc record: 0
    // The segment leaving corner 1 is vertical; going up counts as 1, like going right.
    EXPECT_EQ(it.GetNextDir(), 1);
    EXPECT_EQ(it.GetPrevDir(), 1);
    it.InsAfterCrn(SYS_Point(25, 10));  // current stays, the point goes after it
    EXPECT_EQ(it.GetCurentId(), 1);
    EXPECT_EQ(it.GetNextPoint(), SYS_Point(25, 10));
    EXPECT_EQ(p->GetPointCount(), 4);
    EXPECT_EQ(it.GetLastIndex(), 3);
    it.GetNext();
    // Works on the current corner, now 2, which is the one just inserted; DelCrn then removes that
    // same corner and the count returns to 3.
    it.SetPoint(SYS_Point(26, 10));
    EXPECT_EQ(p->GetPoint(2)->Get(), SYS_Point(26, 10));
    it.DelCrn();
    EXPECT_EQ(p->GetPointCount(), 3);
    EXPECT_FALSE(it.IsClosed());
    ODB_GeomIter two(&GiPoly({{0, 0}, {5, 0}, {0, 0}})->GetNode());
    // Closed means that the last point equals the first; a polygon record need not be.
    EXPECT_TRUE(two.IsClosed());
    ODB_GeomIter one(&GiPoly({{1, 1}})->GetNode());
    EXPECT_EQ(GiDump(one), "Invalid or Empty segment\n");
    // Groups and other kinds give an invalid iterator.
    ODB_GeomIter none(&DB_GeomGroup::Create(0, 1, 0)->GetNode());
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.GetFirst(), 0);
    EXPECT_EQ(GiDump(none), "Invalid or Empty segment\n");
}

TEST(GenericIterator, DisplayQueriesReadTheHeaderOrTheOwner)
{
    GgWorld w;
    DBD_GeomParent* o = w.NewOwner();
    DB_Poly* p = GiPoly({{0, 0}, {10, 0}});
    ODB_GeomIter it(&p->GetNode());
    EXPECT_EQ(it.IsSelected(5), 0);  // no owner yet
    o->SetGeometry(p, 1, 0);
    p->SetGraFlag(DBD_GH_SELECTED, 1);
    // Type -2 reads the flags in the geometry's own header, while 5 is passed on to the owner's
    // container.
    EXPECT_EQ(it.IsSelected(-2), 1);
    EXPECT_EQ(it.IsErased(-2), 0);
    w.app->containerFlags = DBR_GRA_SELECTED | DBR_GRA_ERASED;
    EXPECT_EQ(it.IsSelected(5), 1);
    EXPECT_EQ(w.app->askedType, 5);
    EXPECT_EQ(it.IsErased(5), 1);
    EXPECT_EQ(it.IsHighlighted(5), 0);
    w.app->containerFlags = 0;
    // The header is still marked as selected, yet the answer is 0: for type 5 the container
    // decides alone, and the header's flag is not mixed in.
    EXPECT_EQ(it.IsSelected(5), 0);
    ODB_Container c;
    EXPECT_EQ(it.GetContainer(&c), 1);
    EXPECT_TRUE(c.IsValid());
}

TEST(GenericIterator, PartMarksGoThroughTheOwnersContainer)
{
    GgWorld w;
    DB_Poly* loose = GiPoly({{0, 0}, {10, 0}, {20, 0}});
    ODB_GeomIter none(&loose->GetNode());
    // The result is 1 although no mark was set, so a caller cannot take 1 as proof of a change.
    EXPECT_EQ(none.SetSegSelected(1, 1), 1);  // no owner: nothing changes
    EXPECT_EQ(none.GetGraFlag(), 0u);
    DBD_GeomParent* o = w.NewOwner();
    DB_Poly* p = GiPoly({{0, 0}, {10, 0}, {20, 0}});
    o->SetGeometry(p, 1, 0);
    ODB_GeomIter it(&p->GetNode());
    EXPECT_EQ(it.SetSegSelected(1, 1), 1);
    EXPECT_TRUE(it.IsSegSelected());
    // Order matters here: the container is first asked to end the change, with the mark bit and
    // its value, and the summary flag is set after it has agreed.
    EXPECT_EQ(w.app->nodeLog, (std::vector<std::string>{"end 1 1 0", "part 131072 1"}));
    EXPECT_EQ(w.app->askedType, -2);
    // The node already reports the summary flag: no second part call.
    w.app->nodeLog.clear();
    // The container's flags are set by the test, not by the calls under test, so each step below
    // chooses what the node claims to have already.
    w.app->containerFlags = DBR_GRA_PART_SELECTED;
    it.GetNext();
    EXPECT_EQ(it.SetCrnSelected(1, 1), 1);
    EXPECT_EQ(w.app->nodeLog, std::vector<std::string>{});
    // Erase marks at the last point; the node refuses the end.
    w.app->nodeLog.clear();
    w.app->nodeAnswer = 0;
    it.GetNext();
    // The node reports the selected flag but not the erased one, so it is asked and refuses. The
    // refusal comes back as 0 and no part entry follows, yet the mark on the point itself stays
    // set.
    EXPECT_EQ(it.SetPartGraFlag(8, 1, 1), 0);
    EXPECT_EQ(w.app->nodeLog, (std::vector<std::string>{"end 8 1 1"}));
    EXPECT_TRUE(it.IsCrnErased());
    // Clearing an erase mark clears the summary flag the node reports.
    w.app->nodeLog.clear();
    w.app->nodeAnswer = 1;
    w.app->containerFlags = DBR_GRA_PART_ERASED;
    EXPECT_EQ(it.SetPartGraFlag(8, 0, 0), 1);
    EXPECT_EQ(w.app->nodeLog, (std::vector<std::string>{"part 524288 0"}));
    EXPECT_FALSE(it.IsCrnErased());
    // A circle is left alone.
    ODB_GeomIter c(&DB_Circle::Create(1, SYS_Point(0, 0), 3, 0)->GetNode());
    EXPECT_EQ(c.SetSegSelected(1, 0), 1);
}

TEST(GenericIterator, OwnerBindsAndFindsSelectedSegmentsAndCorners)
{
    GgWorld w;
    DBD_GeomParent* o = w.NewOwner();
    DB_Poly* p = GiPoly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    o->SetGeometry(p, 1, 0);
    p->SetMiscGraData(3, 1 | 2, 1);  // both marks on the last point
    // Starts unbound: the first search binds it to the owner's geometry and looks at point 0 as
    // well. Later calls go on after the current position, which is why each search below gets an
    // iterator of its own.
    ODB_GeomIter it;
    EXPECT_EQ(o->GetNextSelectedSeg(&it), 0);  // the last point starts no segment
    // A failed search leaves the iterator on the last segment start, 2 for four points.
    EXPECT_EQ(it.GetCurentId(), 2);
    ODB_GeomIter c;
    EXPECT_EQ(o->GetNextSelectedCrn(&c), 1);
    EXPECT_EQ(c.GetCurentId(), 3);
    EXPECT_EQ(o->GetNextSelectedCrn(&c), 0);
    p->SetMiscGraData(0, 1, 1);
    p->SetMiscGraData(2, 1, 1);
    ODB_GeomIter s;
    // Points 0, 2 and 3 now carry the segment mark, and the search is to find 0 and then 2.
    EXPECT_EQ(o->GetNextSelectedSeg(&s), 1);
    EXPECT_EQ(s.GetCurentId(), 0);
    EXPECT_EQ(o->GetNextSelectedSeg(&s), 1);
    EXPECT_EQ(s.GetCurentId(), 2);
    // A circle carries no marks.
    DBD_GeomParent* oc = w.NewOwner();
    oc->SetGeometry(DB_Circle::Create(1, SYS_Point(0, 0), 4, 0), 1, 0);
    ODB_GeomIter ci;
    EXPECT_EQ(oc->GetNextSelectedSeg(&ci), 0);
    EXPECT_TRUE(ci.IsCircle());
    ODB_GeomIter none;
    // An owner without geometry leaves the iterator unbound.
    w.NewOwner()->GetGeomIter(none);
    EXPECT_FALSE(none.IsValid());
}

TEST(GenericIterator, LayerWalkStopsAtOtherKinds)
{
    GgWorld w;
    DBD_GeomParent* a = w.NewOwner();
    DBD_GeomParent* b = w.NewOwner();
    a->SetGeometry(GiPoly({{0, 0}, {1, 1}}, 2), 2, 0);
    b->SetGeometry(DB_Circle::Create(2, SYS_Point(5, 5), 1, 0), 2, 0);
    DBL_Layer* l = w.db->GetLayer(2);
    ODB_GeomIter it;
    std::vector<int> kinds;
    while (l->GetNextGeomIter(&it, 1))
        kinds.push_back(it.GetKind());
    // The circle was added last and comes first, so the walk runs from the newest geometry to the
    // oldest.
    EXPECT_EQ(kinds, (std::vector<int>{ODB_GeomIter::kCircle, ODB_GeomIter::kPoly}));
    EXPECT_FALSE(it.IsValid());
    // A group met on the way ends the walk.
    DBD_GeomHdr* grp = DB_GeomGroup::Create(0, 2, 0);
    w.db->GetLayer(2)->ScanInsert(grp, 1);
    // The finished walk left the iterator invalid, so this call starts afresh. It meets the group
    // and returns 0 although the circle and the polygon are still on the layer.
    EXPECT_EQ(l->GetNextGeomIter(&it, 1), 0);
}

TEST(CrossingIterators, PolygonRangeNarrowsTheWalk)
{
    GgWorld w;
    std::vector<SYS_Point> pts;
    for (int i = 0; i < 10; ++i)
        pts.push_back(SYS_Point(i * 10, (i % 2) * 10));
    DB_Poly* p = GiPoly(pts);
    // The arc sits on point 5 and so covers segment 5-6; the other segments are straight.
    GiSetArc(p, 5, SYS_Point(55, 5), 8);
    ODB_PolyCrossIter c;
    c = ODB_PolyGeomIter(&p->GetNode());
    // Setting the start also moves the current point there.
    c.SetBegId(3);
    EXPECT_EQ(c.GetCurentId(), 3);
    c.SetEndId(6);
    EXPECT_TRUE(c.IsValid());
    EXPECT_EQ(c.GetBegId(), 3);
    EXPECT_EQ(c.GetEndId(), 6);
    // The end segment is the one that arrives at the end id, here 5-6, the arc. The start segment
    // leaves the start id, here 3-4, a straight one.
    EXPECT_TRUE(c.IsEndArc());
    EXPECT_FALSE(c.IsStartArc());
    c.GoTo(0, 6);
    // The walk stops at the range's end, although the record goes on to point 9.
    EXPECT_EQ(c.GetNext(), 0);
    c.SetEndId(4);
    EXPECT_FALSE(c.IsEndArc());
    c.SetEndId(3);
    EXPECT_FALSE(c.IsEndArc());  // a single point has no segment
    // -1 stands for the last point of the record.
    c.SetEndId(-1);
    EXPECT_EQ(c.GetEndId(), 9);
    c.SetEndId(5);
    // A start behind the end, 7 against 5, makes the iterator invalid instead of swapping or
    // clamping the two.
    c.SetBegId(7);
    EXPECT_FALSE(c.IsValid());
    // A plain polygon iterator made from it covers the whole record.
    c.SetBegId(2);
    c.SetEndId(6);
    ODB_PolyGeomIter whole = c;
    long last = 0;
    whole.GetLastId(&last);
    EXPECT_EQ(last, 9);
    EXPECT_EQ(whole.GetCurentId(), c.GetCurentId());
    // The generic form takes the range.
    ODB_GeomCrossIter g;
    g = c;
    EXPECT_EQ(g.GetBegId(), 2);
    EXPECT_EQ(g.GetEndId(), 6);
    // With the start at 5 the first segment of the range is the arc 5-6.
    g.SetBegId(5);
    EXPECT_TRUE(g.IsStartArc());
    ODB_PolyCrossIter back;
    back = g;
    EXPECT_EQ(back.GetBegId(), 5);
    EXPECT_EQ(back.GetEndId(), 6);
    // Its copy constructor binds the whole geometry and keeps the current.
    ODB_GeomCrossIter copy(g);
    EXPECT_EQ(copy.GetBegId(), 0);
    EXPECT_EQ(copy.GetEndId(), 9);
    EXPECT_EQ(copy.GetCurentId(), g.GetCurentId());
}

TEST(CrossingIterators, CircleRangeIsAnArc)
{
    GgWorld w;
    DB_Circle* circle = DB_Circle::Create(1, SYS_Point(0, 0), 10, 0);
    ODB_GeomCrossIter g;
    g = ODB_GeomIter(&circle->GetNode());
    EXPECT_EQ(g.GetBegId(), 0);
    EXPECT_EQ(g.GetEndId(), 2);
    EXPECT_EQ(g.GetCurentId(), 0);
    // Cuts the range down to the first half circle. Unlike SetBegId, setting the end leaves the
    // current corner alone.
    g.SetEndId(1);
    EXPECT_TRUE(g.IsEndArc());
    EXPECT_EQ(g.GetCurentId(), 0);
    g.SetBegId(2);
    EXPECT_EQ(g.GetCurentId(), 2);
    // Corner 2 is the circle's last, so no arc starts there.
    EXPECT_FALSE(g.IsStartArc());
    // From a polygon iterator a circle keeps its whole range.
    ODB_GeomCrossIter h;
    h = ODB_PolyGeomIter(&circle->GetNode());
    EXPECT_EQ(h.GetEndId(), 2);
    ODB_GeomCrossIter none;
    // On an unbound iterator the call is ignored and the start stays at 0.
    none.SetBegId(1);
    EXPECT_EQ(none.GetBegId(), 0);
    EXPECT_FALSE(none.IsStartArc());
}

}  // namespace
