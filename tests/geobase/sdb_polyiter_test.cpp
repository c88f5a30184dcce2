// Polygon iterator: binding and navigation at the range ends, point and arc
// access, segment classes, single and range editing, and random edit
// sequences against a plain model of points and arcs, undone byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "polyiter_fixture.h"

namespace {

using pit::A;
using pit::P;
using pit::Pt;

TEST(PolyIter, EmptyRecordTakesItsFirstPointAsFirstLastAndCurrent)
{
    pit::Scope s;
    DB_Poly* g = DB_Poly::Create(0L, 1L, 4L, 0L);
    ODB_PolyGeomIter it(g->GetNode());
    EXPECT_FALSE(it.IsValid());
    EXPECT_EQ(it.GetFirst(), 0);
    EXPECT_EQ(it.GetPointPtr(), nullptr);
    EXPECT_EQ(it.GetFirstSeg(), 0);
    // An arc belongs to the segment leaving the old tail. An empty record has no tail, so centre
    // (5, 5) and radius 7 are dropped and only the plain point (3, 4) is stored.
    it.AddArcCrnToTail(SYS_Point(5, 5), 7, SYS_Point(3, 4));
    ASSERT_TRUE(it.IsValid());
    EXPECT_EQ(pit::Read(g), std::vector<Pt>{P(3, 4)});
    EXPECT_TRUE(it.IsFirst() && it.IsLast());
    EXPECT_FALSE(g->HasArcs());
    it.DelCrn();
    EXPECT_FALSE(it.IsValid());
    EXPECT_EQ(g->GetPointCount(), 0);
    // Deleting the sole point left the iterator invalid. The next append has to make it valid
    // again on id 0, without a GetFirst in between.
    it.AddCrnToTail(SYS_Point(1, 2));
    EXPECT_EQ(it.GetCurentId(), 0);
    EXPECT_TRUE(it.IsFirst() && it.IsLast());
}

TEST(PolyIter, OnePointRecordHasNoSegments)
{
    pit::Scope s;
    DB_Poly* g = pit::Make({P(1, 1)});
    ODB_PolyGeomIter it(&g->GetNode());
    EXPECT_TRUE(it.IsValid());
    // A valid position does not imply a segment: with one point the segment calls all answer 0
    // while IsValid stays true.
    EXPECT_EQ(it.GetFirstSeg(), 0);
    EXPECT_EQ(it.GetLastSeg(), 0);
    EXPECT_EQ(it.GetNextSeg(), 0);
    EXPECT_EQ(it.IsFirstSeg(), 0);
    it.DelCrn();
    EXPECT_FALSE(it.IsValid());
}

TEST(PolyIter, NavigationAtTheRangeEnds)
{
    pit::Scope s;
    // Four corners have point ids 0 to 3, but only ids 0 to 2 start a segment. The expectations
    // below depend on that difference.
    DB_Poly* g = pit::Make(pit::Corners({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    ODB_PolyGeomIter it(g->GetNode());
    it.Invalidate();
    // After Invalidate neither GoTo nor GetLast can find a position; GetFirst is the call that
    // makes the iterator usable again.
    EXPECT_EQ(it.GoTo(2, 0), 0);
    EXPECT_EQ(it.GetLast(), 0);
    EXPECT_EQ(it.GetFirst(), 1);
    // With 1 as second argument the target here is the point after the given id: 1 leads to 2,
    // while 3 would need point 4 and fails. A failed move must leave the current point as it was.
    EXPECT_EQ(it.GoTo(1, 1), 1);
    EXPECT_EQ(it.GetCurentId(), 2);
    EXPECT_EQ(it.GoToSeg(3, 0), 0);
    EXPECT_EQ(it.GoTo(3, 1), 0);
    EXPECT_EQ(it.GetCurentId(), 2);
    EXPECT_TRUE(it.IsLastSeg());
    // Point 2 starts the last segment, so the segment step fails in place, yet the point step that
    // follows can still reach point 3.
    EXPECT_EQ(it.GetNextSeg(), 0);
    EXPECT_EQ(it.GetCurentId(), 2);
    EXPECT_EQ(it.GetNext(), 1);
    EXPECT_TRUE(it.IsLast());
    EXPECT_EQ(it.GetNext(), 0);
    long id = -1;
    EXPECT_EQ(it.GetNextId(&id), 0);
    EXPECT_EQ(it.GetPrevId(&id), 1);
    EXPECT_EQ(id, 2);
    // From point 3 this steps back to 2, the start of the last segment, not to the last point.
    EXPECT_EQ(it.GetLastSeg(), 1);
    EXPECT_EQ(it.GetCurentId(), 2);
    EXPECT_EQ(it.GetFirstSeg(), 1);
    EXPECT_TRUE(it.IsFirstSeg());
    EXPECT_EQ(it.GetPrev(), 0);
    SYS_Point p;
    EXPECT_EQ(it.GetPrevPoint(&p), 0);
    EXPECT_EQ(it.GetNextPoint(&p), 1);
    EXPECT_EQ(p, SYS_Point(10, 0));
    EXPECT_EQ(it.GetPrevPointPtr(), nullptr);
    EXPECT_EQ(it.GetPointCount(), 4);
    // The copy has its own position: equal while both stand on the same point, different once one
    // of them moves.
    ODB_PolyGeomIter copy = it;
    EXPECT_TRUE(copy == it);
    copy.GetNext();
    EXPECT_TRUE(copy != it);
}

TEST(PolyIter, InsertBeforeTheFirstPointMakesItTheFirst)
{
    pit::Scope s;
    DB_Poly* g = pit::Make(pit::Corners({{0, 0}, {10, 0}}));
    ODB_PolyGeomIter it(g->GetNode());
    // The new point takes id 0 and pushes the others up. The current id goes from 0 to 1 so that
    // the iterator stays on the same point (0, 0).
    it.InsBefore(SYS_Point(-5, 0));
    EXPECT_EQ(it.GetCurentId(), 1);
    EXPECT_EQ(it.GetPoint(), SYS_Point(0, 0));
    it.GetFirst();
    EXPECT_EQ(it.GetPoint(), SYS_Point(-5, 0));
    EXPECT_EQ(it.GetPointCount(), 3);
}

TEST(PolyIter, DeletingTheLastOfThreeMovesToTheNewLast)
{
    pit::Scope s;
    DB_Poly* g = pit::Make(pit::Corners({{0, 0}, {10, 0}, {20, 0}}));
    ODB_PolyGeomIter it(g->GetNode());
    it.GoTo(2, 0);
    // No point follows id 2 to take its place, so the iterator falls back to id 1.
    it.DelCrn();
    EXPECT_EQ(it.GetCurentId(), 1);
    EXPECT_TRUE(it.IsLast());
}

TEST(PolyIter, ArcToTailOnOnePoint)
{
    pit::Scope s;
    DB_Poly* g = pit::Make({P(0, 0)});
    ODB_PolyGeomIter it(g->GetNode());
    // The arc is written on the old tail (0, 0), where its segment starts; the added end point
    // stays plain. The sign of the radius is kept.
    it.AddArcCrnToTail(SYS_Point(10, 0), -10, SYS_Point(20, 0));
    EXPECT_EQ(pit::Read(g), (std::vector<Pt>{A(0, 0, 10, 0, -10), P(20, 0)}));
    EXPECT_EQ(it.IsArc(), 1);
    SYS_Point c;
    long r = 0;
    // The first argument picks the segment: 1 is the one leaving the current point and -1 the one
    // entering it. Values 0 and 2 yield no arc even though this point has one.
    EXPECT_EQ(it.GetArc(0, &c, &r), 0);
    EXPECT_EQ(it.GetArc(2, &c, &r), 0);
    EXPECT_EQ(it.GetArc(1, &c, &r), 1);
    EXPECT_EQ(c, SYS_Point(10, 0));
    EXPECT_EQ(r, -10);
    EXPECT_EQ(it.GetPrevArc(&c, &r), 0);
    it.GetNext();
    EXPECT_EQ(it.IsArc(), 0);
    EXPECT_EQ(it.IsPrevArc(), 1);
    EXPECT_EQ(it.GetArc(-1, &c, &r), 1);
    EXPECT_EQ(it.GetPrevArcCenter(), SYS_Point(10, 0));
    // Called from point 1, this changes the arc stored on point 0, since a segment's data sits on
    // its start point.
    it.SetPrevArcRadius(-11);
    EXPECT_EQ(it.GetPrevArcRadius(), -11);
    EXPECT_EQ(it.GetArcCount(), 1);
    it.DelPrevArc();
    EXPECT_FALSE(it.HasArcs());
    EXPECT_EQ(it.GetArcCount(), 0);
}

TEST(PolyIter, SegmentClasses)
{
    pit::Scope s;
    // The iterator has no record yet. The five-argument GetSegType works from the passed numbers
    // alone; SetParent attaches a record further down.
    ODB_PolyGeomIter it;
    // Class 0 means both distances lie under the tolerance. Equal distances give 6 to 9 and
    // unequal ones 10 to 13: (7, -5) is class 10 although 7 and 5 differ by less than the
    // tolerance 4. With tolerance 0 even (0, 0) is not short and falls into class 2.
    const struct {
        long dx, dy, tol;
        int type;
    } cases[] = {
        {3, -2, 4, 0},  {5, 0, 4, 2},   {-5, 0, 4, 3},  {0, -5, 4, 4},  {0, 5, 4, 5},
        {5, -5, 4, 6},  {-5, -5, 4, 7}, {5, 5, 4, 8},   {-5, 5, 4, 9},  {7, -5, 4, 10},
        {-7, -5, 4, 11}, {7, 5, 4, 12}, {-7, 5, 4, 13}, {0, 0, 0, 2},
    };
    for (const auto& c : cases) {
        const long adx = c.dx < 0 ? -c.dx : c.dx, ady = c.dy < 0 ? -c.dy : c.dy;
        EXPECT_EQ(static_cast<int>(it.GetSegType(c.dx, c.dy, adx, ady, c.tol)), c.type) << c.dx << "," << c.dy;
    }
    // The first segment is an arc, which has class 1 whatever its direction. The others run 7
    // along y and then 7 back along x.
    DB_Poly* g = pit::Make({A(0, 0, 5, 0, 5), P(10, 0), P(10, -7), P(3, -7)});
    it.SetParent(&g->GetNode());
    EXPECT_EQ(static_cast<int>(it.GetSegType(4)), 1);
    // No segment enters the first point, and the answer is 0, the same value a short segment gets.
    EXPECT_EQ(static_cast<int>(it.GetPrevSegType(4)), 0);
    it.GetNext();
    EXPECT_EQ(static_cast<int>(it.GetPrevSegType(4)), 1);
    EXPECT_EQ(static_cast<int>(it.GetSegType(4)), 4);
    EXPECT_EQ(it.GetNextDir(), -1);
    EXPECT_EQ(it.GetPrevDir(), 1);
    it.GetLast();
    EXPECT_EQ(it.GetNextDir(), 0);
    EXPECT_EQ(static_cast<int>(it.GetPrevSegType(4)), 3);
}

TEST(PolyIter, AttributesAndReversal)
{
    pit::Scope s;
    DB_Poly* g = pit::Make({A(0, 0, 10, 0, 10), P(20, 0), P(0, 0)}, 8);
    ODB_PolyGeomIter it(g->GetNode());
    EXPECT_EQ(it.GetWidth(), 8);
    it.SetWidth(12);
    EXPECT_EQ(g->GetWidth(), 12);
    EXPECT_TRUE(it.IsClosed());
    EXPECT_TRUE(it.IsClosedParent());
    it.SetFilledFlag(1);
    EXPECT_TRUE(it.IsFilled());
    EXPECT_EQ(it.IsSelected(-2), 0);
    // With -2 the queries answer from the record's own flags, so setting two of them directly is
    // enough; the glued answer stays 0.
    g->SetFlags(g->GetFlags() | DBD_GH_SELECTED | DBD_GH_ERASED);
    EXPECT_EQ(it.IsSelected(-2), 1);
    EXPECT_EQ(it.IsErased(-2), 1);
    EXPECT_EQ(it.IsGlued(-2), 0);
    it.GoTo(1, 0);
    // Reversing ids 0 to the end (-1) turns the arc from (0, 0) to (20, 0) around. It now starts
    // at (20, 0), so it moves from point 0 to point 1, and its radius changes sign from 10 to -10.
    // The current id stays 1.
    it.Invert(0, -1);
    EXPECT_EQ(it.GetCurentId(), 1);
    EXPECT_EQ(pit::Read(g), (std::vector<Pt>{P(0, 0), A(20, 0, 10, 0, -10), P(0, 0)}));
    EXPECT_EQ(it.IsArc(), 1);

    DB_Circle* c = DB_Circle::Create(1, SYS_Point(5, 6), 7, 0);
    ODB_PolyGeomIter ci(c->GetNode());
    EXPECT_TRUE(ci.IsCircle());
    EXPECT_TRUE(ci.IsClosedParent());
    EXPECT_EQ(ci.GetCircleCenter(), SYS_Point(5, 6));
    ci.SetCircle(SYS_Point(1, 2), -3);
    SYS_Point cc;
    long r = 0;
    EXPECT_EQ(ci.GetCircle(&cc, &r), 1);
    EXPECT_EQ(cc, SYS_Point(1, 2));
    EXPECT_EQ(r, -3);
    // A full circle has a centre and a radius but does not count as an arc segment.
    EXPECT_EQ(ci.GetArcCount(), 0);
}

TEST(PolyIter, MitreMarksOnPoints)
{
    pit::Scope s;
    DB_Poly* g = pit::Make(pit::Corners({{0, 0}, {10, 0}, {10, 10}}));
    ODB_PolyGeomIter it(g->GetNode());
    it.GetNext();
    it.SetSegMitre(1);
    EXPECT_EQ(it.IsSegMitre(), 1);
    EXPECT_EQ(it.GetGraFlag(), 0u);  // the mitre bit is not a display mark
    EXPECT_EQ(it.IsPrevSegMitre(), 0);
    // The mark is kept on point 1, the start of the segment, so from point 2 it shows up as the
    // previous segment's mark.
    it.GetNext();
    EXPECT_EQ(it.IsPrevSegMitre(), 1);
    it.GetPrev();
    it.SetSegMitre(0);
    EXPECT_EQ(pit::Marks(g, 1), 0u);
}

TEST(PolyIter, RangeInsertionCopiesArcsAndMovesPoints)
{
    pit::Scope s;
    DB_Poly* src = pit::Make({P(0, 0), A(10, 0, 15, 0, 5), P(20, 0), P(30, 0)});
    src->SetMiscGraData(1, 2, 1);
    DB_Poly* dst = pit::Make(pit::Corners({{-1, -1}, {-2, -2}}));
    ODB_PolyGeomIter si(src->GetNode()), di(dst->GetNode());
    si.GoTo(2, 0);
    di.InsAfterCrn(&si, 1, 0);  // end before the source's current: nothing
    EXPECT_EQ(dst->GetPointCount(), 2);
    si.GoTo(1, 0);
    // The range runs from the source's current point 1 up to and including id 2. The final 0
    // copies, so the source keeps its points.
    di.InsAfterCrn(&si, 2, 0);
    EXPECT_EQ(pit::Read(dst), (std::vector<Pt>{P(-1, -1), A(10, 0, 15, 0, 5), P(20, 0), P(-2, -2)}));
    // Point 1 is the copy of the source's arc point. It arrives without marks, although graphic
    // data was set on the source.
    EXPECT_EQ(pit::Marks(dst, 1), 0u);
    EXPECT_TRUE(dst->HasArcs());
    EXPECT_EQ(di.GetCurentId(), 0);
    // The copy owns its arc record: deleting the source leaves it intact.
    src->Delete();
    EXPECT_EQ(pit::Read(dst)[1], A(10, 0, 15, 0, 5));

    DB_Poly* all = pit::Make(pit::Corners({{5, 5}, {6, 6}}));
    DB_Poly* empty = DB_Poly::Create(0L, 1L, 2L, 0L);
    ODB_PolyGeomIter ai(all->GetNode()), ei(empty->GetNode());
    // End -1 means up to the source's last point, and the final 1 moves the points, which empties
    // the source and invalidates its iterator.
    ei.InsBefore(&ai, -1, 1);
    EXPECT_FALSE(ai.IsValid());
    EXPECT_EQ(all->GetPointCount(), 0);
    EXPECT_EQ(pit::Read(empty), pit::Corners({{5, 5}, {6, 6}}));
    // Inserting before into an empty record leaves the iterator on the last inserted point, here
    // id 1 of two.
    EXPECT_EQ(ei.GetCurentId(), 1);
}

// ---------------------------------------------------------------------------
// Random edit sequences against a plain model.

struct PiModel {
    // As in the record, an arc is kept on the point where its segment starts; radius 0 stands for
    // a straight segment.
    std::vector<Pt> pts;
    // -1 stands for an invalid iterator and goes with an empty point list.
    long cur = -1;
    long Last() const { return static_cast<long>(pts.size()) - 1; }
};

void pi_check(const DBD_GeomHdr* g, const ODB_PolyGeomIter& it, const PiModel& m, int step)
{
    // A failing ASSERT leaves only this helper, not the test, so the caller has to ask
    // HasFatalFailure after each call.
    ASSERT_EQ(pit::Read(g), m.pts) << "step " << step;
    ASSERT_EQ(it.IsValid(), m.cur >= 0) << "step " << step;
    if (m.cur >= 0) {
        ASSERT_EQ(it.GetCurentId(), m.cur) << "step " << step;
        long last = -1;
        ASSERT_TRUE(it.GetLastId(&last));
        ASSERT_EQ(last, m.Last()) << "step " << step;
    }
}

struct PiSnapshot {
    // Comparing the reference as well makes sure that undo brings back the same block, not an
    // equal copy elsewhere.
    SYS_Ref block;
    std::vector<char> bytes;
    std::vector<Pt> pts;
    uint32_t flags;
};

PiSnapshot pi_snap(const DBD_GeomHdr* g)
{
    const DBD_GeomData* d = g->GetData();
    const char* b = reinterpret_cast<const char*>(d);
    // The copy ends with the used size, so spare room behind it is not compared, while a changed
    // used size shows as a different length.
    std::vector<char> bytes(b, b + 40 + d->GetUsedSize());
    // The scanner's hide mark (data flag 0x10) tells whether a scanner may
    // read the block; a geometry outside every scanner keeps it from the
    // swap. It is not part of the record's content.
    bytes[16] = static_cast<char>(bytes[16] & ~0x10);
    return {g->GetDataRef(), bytes, pit::Read(g), g->GetFlags()};
}

void pi_expect_same(const PiSnapshot& a, const PiSnapshot& b)
{
    EXPECT_EQ(a.block, b.block);
    EXPECT_EQ(a.bytes, b.bytes);
    EXPECT_EQ(a.pts, b.pts);
    EXPECT_EQ(a.flags, b.flags);
}

TEST(PolyIter, RandomEditsFollowThePlainModelAndUndoRestoresTheBytes)
{
    pit::Scope s(1);
    // The fixed seed repeats the same edits on each run of a build. Another standard library may
    // map the numbers differently, and the order of two rnd calls within one argument list is up
    // to the compiler.
    std::mt19937 rng(3217);
    // Both bounds are inclusive and lo must not exceed hi, so callers make sure that a list is not
    // empty before asking for 0 to n - 1.
    auto rnd = [&rng](long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng); };
    for (int round = 0; round < 12; ++round) {
        PiModel tm, sm;
        for (int i = 0; i < 6; ++i)
            tm.pts.push_back(P(i * 100, rnd(-50, 50)));
        tm.pts[2] = A(200, 0, 250, 10, 60);
        for (int i = 0; i < 5; ++i)
            sm.pts.push_back(P(-i * 100, 1000 + rnd(-50, 50)));
        sm.pts[1] = A(-100, 1000, -150, 990, -70);
        DB_Poly* tg = pit::Make(tm.pts);
        DB_Poly* sg = pit::Make(sm.pts);
        // Taken after both records are built, so undoing to it returns to the starting shapes
        // instead of removing the records.
        const long edit = s.db->RecordCheckpoint(SYS_String("edit"));
        const PiSnapshot t0 = pi_snap(tg), s0 = pi_snap(sg);
        ODB_PolyGeomIter it(tg->GetNode()), si(sg->GetNode());
        tm.cur = sm.cur = 0;
        for (int step = 0; step < 60; ++step) {
            const SYS_Point p(rnd(-1000, 1000), rnd(-1000, 1000));
            // Size and current index before the edit; the model updates below are computed from
            // these old values.
            const long n = static_cast<long>(tm.pts.size());
            const long c = tm.cur;
            // Values 13 to 15 have no case of their own and reach the default, so range edits come
            // up three times in sixteen.
            const int op = static_cast<int>(rnd(0, 15));
            switch (op) {
            case 0:
                it.InsBefore(p);
                if (n == 0)
                    tm.pts = {P(p.x, p.y)}, tm.cur = 0;
                else if (c >= 0)
                    tm.pts.insert(tm.pts.begin() + c, P(p.x, p.y)), tm.cur = c + 1;
                break;
            case 1:
            case 2: {
                op == 1 ? it.InsAfterCrn(p) : it.InsAfterSeg(p);
                if (n == 0) {
                    tm.pts = {P(p.x, p.y)}, tm.cur = 0;
                } else if (c >= 0) {
                    // After the corner means c + 1, after the segment means behind its end point,
                    // c + 2. On the last point of four, c = 3 gives 5, which is cut to 4, so both
                    // append.
                    const long at = std::min(c + (op == 1 ? 1 : 2), n);
                    tm.pts.insert(tm.pts.begin() + at, P(p.x, p.y));
                }
                break;
            }
            case 3:
                it.AddCrnToTail(p);
                tm.pts.push_back(P(p.x, p.y));
                if (n == 0)
                    tm.cur = 0;
                break;
            case 4: {
                const SYS_Point centre(rnd(-500, 500), rnd(-500, 500));
                // The radius is never 0, because the model reads 0 as no arc.
                const long r = rnd(1, 900) * (rnd(0, 1) ? 1 : -1);
                it.AddArcCrnToTail(centre, r, p);
                if (n == 0) {
                    tm.pts = {P(p.x, p.y)}, tm.cur = 0;
                } else {
                    tm.pts.back().cx = centre.x, tm.pts.back().cy = centre.y, tm.pts.back().r = r;
                    tm.pts.push_back(P(p.x, p.y));
                }
                break;
            }
            case 5:
                // Removing the point before lowers the current id by one, which keeps the iterator
                // on the same point. On the first point nothing happens.
                it.DelBefore();
                if (c > 0)
                    tm.pts.erase(tm.pts.begin() + c - 1), tm.cur = c - 1;
                break;
            case 6:
            case 7:
                // Both calls remove point c + 1 and differ in where they leave the iterator: with
                // c = 2 the first stays on 2, the second steps back to 1. From c = 0 neither
                // moves.
                op == 6 ? it.DelAfterCrn() : it.DelAfterSeg();
                if (c >= 0 && c < n - 1) {
                    tm.pts.erase(tm.pts.begin() + c + 1);
                    if (op == 7 && c > 0)
                        tm.cur = c - 1;
                }
                break;
            case 8:
                it.DelCrn();
                if (c >= 0) {
                    tm.pts.erase(tm.pts.begin() + c);
                    // The next point slides into the freed id, so c stays. Deleting the last of
                    // five moves from 4 to 3, and deleting the only point gives -1.
                    tm.cur = tm.pts.empty() ? -1 : c == n - 1 ? n - 2 : c;
                }
                break;
            case 9:
                // The last point starts no segment and so gets no arc.
                if (c >= 0 && c < n - 1) {
                    const SYS_Point centre(rnd(-500, 500), rnd(-500, 500));
                    const long r = rnd(1, 900) * (rnd(0, 1) ? 1 : -1);
                    if (it.IsArc())
                        it.SetArc(centre, r);
                    else
                        it.CreateArc(centre, r);
                    tm.pts[c].cx = centre.x, tm.pts[c].cy = centre.y, tm.pts[c].r = r;
                }
                break;
            case 10:
                // Called in any state on purpose: on a straight segment, the last point or an
                // empty record it must change nothing.
                it.DelArc();
                if (c >= 0)
                    tm.pts[c].cx = tm.pts[c].cy = tm.pts[c].r = 0;
                break;
            case 11:
                if (c >= 0) {
                    // Only the corner moves; an arc stored on it keeps its centre and radius.
                    it.SetPoint(p);
                    tm.pts[c].x = p.x, tm.pts[c].y = p.y;
                }
                break;
            case 12:
                if (n > 0) {
                    it.GetFirst();
                    const long to = rnd(0, n - 1);
                    it.GoTo(to, 0);
                    tm.cur = to;
                }
                break;
            default: {
                // A range from the source, copied or moved.
                if (sm.pts.empty()) {
                    // Earlier moves may have emptied the source and invalidated its iterator. The
                    // first append makes it valid again on id 0.
                    for (int i = 0; i < 3; ++i)
                        si.AddCrnToTail(SYS_Point(i * 7, -i * 7)), sm.pts.push_back(P(i * 7, -i * 7));
                    sm.cur = 0;
                }
                const long sn = static_cast<long>(sm.pts.size());
                // GoTo fails on an invalid iterator, so a valid position is set first.
                si.GetFirst();
                sm.cur = rnd(0, sn - 1);
                si.GoTo(sm.cur, 0);
                // One time in four the range is open-ended. Otherwise the end may lie before the
                // start, a range that must insert nothing.
                const long end = rnd(0, 3) == 0 ? -1 : rnd(0, sn - 1);
                const int move = static_cast<int>(rnd(0, 1));
                const int place = static_cast<int>(rnd(0, 3));
                switch (place) {
                case 0: it.InsBefore(&si, end, move); break;
                case 1: it.InsAfterCrn(&si, end, move); break;
                case 2: it.InsAfterSeg(&si, end, move); break;
                default: it.AddToTail(&si, end, move); break;
                }
                const long ss = sm.cur, e = end == -1 ? sn - 1 : end;
                // This leaves the outer switch with the model unchanged, so the check after it
                // proves that the target was not touched.
                if (e < ss || (n > 0 && c < 0 && place != 3))
                    break;
                const long k = e - ss + 1;
                std::vector<Pt> range(sm.pts.begin() + ss, sm.pts.begin() + e + 1);
                long at = 0;
                if (n > 0)
                    at = place == 0 ? c : place == 1 ? c + 1 : place == 2 ? std::min(c + 2, n) : n;
                tm.pts.insert(tm.pts.begin() + at, range.begin(), range.end());
                // Inserting before shifts the current point by the range length: c = 1 and k = 2
                // give 3. Other places leave it alone. In an empty target it becomes the last
                // inserted point for place 0 and the first otherwise.
                tm.cur = n == 0 ? (place == 0 ? k - 1 : 0) : (place == 0 ? c + k : c);
                if (move) {
                    sm.pts.erase(sm.pts.begin() + ss, sm.pts.begin() + e + 1);
                    // The source's last index after the move. Taking ids 3 and 4 of five gives 2,
                    // so the current falls back from 3 to 2; taking 1 and 2 leaves it on 1; taking
                    // all gives -1.
                    const long sl = sn - 1 - k;
                    sm.cur = sl < 0 ? -1 : ss > sl ? sl : ss;
                }
                ASSERT_EQ(pit::Read(sg), sm.pts) << "source, step " << step;
                break;
            }
            }
            pi_check(tg, it, tm, step);
            if (HasFatalFailure())
                return;
        }
        s.db->RecordCheckpoint(SYS_String("end"));
        // Rolls back all steps of the round on both records at once. The iterators still hold
        // positions from the edited state and are not used after this.
        s.db->Undo(edit);
        pi_expect_same(pi_snap(tg), t0);
        pi_expect_same(pi_snap(sg), s0);
    }
}

}  // namespace
