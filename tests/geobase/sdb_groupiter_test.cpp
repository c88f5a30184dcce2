// The group iterator on a fixture tree: positioning, the depth-first,
// corner and segment walks both ways, insertion and removal through the
// iterator, extents, moves, transforms and comparison of whole trees, and
// the owner's selected-mark walk over a group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdb_group.h"
#include "sdb_poly.h"
#include "sdb_world.h"
#include "systrans.h"

namespace {

DB_Poly* GtPoly(std::vector<SYS_Point> pts)
{
    return DB_Poly::Create(static_cast<long>(pts.size()), 1, pts.data(), 0, 0);
}

DBD_GGroupData GtEntry(DBD_GeomHdr* geom, DB_GeomGroup* sub)
{
    return {geom ? DBM_Ref(&geom->GetNode()) : 0u, sub ? DBM_Ref(sub) : 0u, 0u};
}

// top: e0 {a, sub S = [b, c]}, e1 {d}, e2 {nothing, empty sub E},
//      e3 {single point f}, e4 {e}
struct GtTree {
    GtTree()
    {
        a = GtPoly({{0, 0}, {1, 0}, {1, 1}});
        b = GtPoly({{10, 0}, {11, 0}});
        c = GtPoly({{20, 0}, {21, 0}, {21, 1}});
        d = GtPoly({{30, 0}, {31, 0}});
        f = GtPoly({{40, 0}});
        e = GtPoly({{50, 0}, {51, 0}});
        top = DB_GeomGroup::Create(0, 1, 0);
        S = DB_GeomGroup::Create(0, 1, 0);
        E = DB_GeomGroup::Create(0, 1, 0);
        S->AddItm(GtEntry(b, nullptr));
        S->AddItm(GtEntry(c, nullptr));
        top->AddItm(GtEntry(a, S));
        top->AddItm(GtEntry(d, nullptr));
        top->AddItm(GtEntry(nullptr, E));
        top->AddItm(GtEntry(f, nullptr));
        top->AddItm(GtEntry(e, nullptr));
    }
    DB_Poly *a, *b, *c, *d, *e, *f;
    DB_GeomGroup *top, *S, *E;
};

// "g<entry>" per step, the group named by letter.
std::string GtWhere(const GtTree& t, const ODB_GeomGroupIter& it)
{
    long n = 0;
    DB_GeomGroup* g = it.GetGroup(&n);
    const char* name = g == t.top ? "T" : g == t.S ? "S" : g == t.E ? "E" : "?";
    return std::string(name) + std::to_string(n);
}

TEST(GroupIterator, PositioningAndClimbing)
{
    GgWorld w;
    GtTree t;
    ODB_GeomGroupIter it(&t.top->GetNode());
    EXPECT_EQ(it.GetTopGroup(), nullptr);
    EXPECT_TRUE(it.IsValid());
    EXPECT_EQ(GtWhere(t, it), "T0");
    EXPECT_EQ(it.GetParent(), t.top);
    EXPECT_EQ(it.GetCurentGeom(), &t.a->GetNode());
    EXPECT_EQ(it.GetCurentChild(), t.S);
    EXPECT_EQ(it.ODB_PolyGeomIter::GetParent(), t.a);
    EXPECT_EQ(it.GetPoint(), SYS_Point(0, 0));
    EXPECT_TRUE(it.IsFirstGroup());
    ASSERT_TRUE(it.GetFirstChildGroup());
    EXPECT_EQ(GtWhere(t, it), "S0");
    EXPECT_TRUE(it.GetNextGroup());
    EXPECT_TRUE(it.IsLastGroup());
    EXPECT_FALSE(it.GetNextGroup());
    EXPECT_TRUE(it.GetNextParentGroup());
    EXPECT_EQ(GtWhere(t, it), "T1");
    EXPECT_TRUE(it.GetLastGroup());
    EXPECT_EQ(GtWhere(t, it), "T4");
    EXPECT_FALSE(it.GetParentGroup());
    // Entries out of range are refused, the iterator unchanged.
    EXPECT_EQ(it.SetGroup(t.top, 5), 0);
    EXPECT_EQ(GtWhere(t, it), "T4");
    EXPECT_EQ(it.SetGroup(t.E, 0), 1);
    EXPECT_EQ(GtWhere(t, it), "E-1");
    EXPECT_EQ(it.GetCurentGeom(), nullptr);
    EXPECT_TRUE(it.IsValid());
    // A sub-group bound directly never climbs above its parent.
    ODB_GeomGroupIter sub(&t.S->GetNode());
    EXPECT_EQ(sub.GetTopGroup(), t.top);
    EXPECT_TRUE(sub.IsTopCorrect());
    EXPECT_TRUE(sub.GetParentGroup());
    EXPECT_FALSE(sub.GetParentGroup());
    sub.SetTopGroup(t.S);
    sub.SetGroup(t.top, 0);
    EXPECT_FALSE(sub.IsTopCorrect());
    // A single geometry is a tree of one item.
    ODB_GeomGroupIter single(&t.d->GetNode());
    EXPECT_TRUE(single.IsValid());
    EXPECT_EQ(single.GetGroup(nullptr), nullptr);
    EXPECT_EQ(single.GetParent(), t.d);
    EXPECT_EQ(single.GetCurentGeom(), &t.d->GetNode());
    EXPECT_FALSE(single.GetGlobalNextGroup());
    single.Invalidate();
    EXPECT_FALSE(single.IsValid());
}

TEST(GroupIterator, DepthFirstWalkBothWays)
{
    GgWorld w;
    GtTree t;
    ODB_GeomGroupIter it(&t.top->GetNode());
    std::vector<std::string> forward{GtWhere(t, it)};
    while (it.GetGlobalNextGroup())
        forward.push_back(GtWhere(t, it));
    EXPECT_EQ(forward, (std::vector<std::string>{"T0", "S0", "S1", "T1", "T2", "T3", "T4"}));
    EXPECT_EQ(GtWhere(t, it), "T4");  // the failing step left it in place
    std::vector<std::string> backward{GtWhere(t, it)};
    while (it.GetGlobalPrevGroup())
        backward.push_back(GtWhere(t, it));
    EXPECT_EQ(backward, (std::vector<std::string>{"T4", "T3", "T2", "T1", "S1", "S0", "T0"}));
    it.SetGroup(t.S, 1);
    EXPECT_TRUE(it.GetGlobalLastGroup());
    EXPECT_EQ(GtWhere(t, it), "T4");
    EXPECT_TRUE(it.GetGlobalFirstGroup());
    EXPECT_EQ(GtWhere(t, it), "T0");
}

TEST(GroupIterator, CornerAndSegmentWalks)
{
    GgWorld w;
    GtTree t;
    ODB_GeomGroupIter it(&t.top->GetNode());
    std::vector<SYS_Point> corners;
    ASSERT_TRUE(it.GetGlobalFirstGroupCrn());
    do
        corners.push_back(it.GetPoint());
    while (it.GetGlobalNextGroupCrn());
    const std::vector<SYS_Point> all{{0, 0},  {1, 0},  {1, 1},  {10, 0}, {11, 0}, {20, 0}, {21, 0},
                                     {21, 1}, {30, 0}, {31, 0}, {40, 0}, {50, 0}, {51, 0}};
    EXPECT_EQ(corners, all);
    std::vector<SYS_Point> back;
    ASSERT_TRUE(it.GetGlobalLastGroupCrn());
    do
        back.push_back(it.GetPoint());
    while (it.GetGlobalPrevGroupCrn());
    EXPECT_EQ(back, std::vector<SYS_Point>(all.rbegin(), all.rend()));
    // Segments start at every point but a geometry's last; the single
    // point geometry has none.
    std::vector<SYS_Point> segs;
    ASSERT_TRUE(it.GetGlobalFirstGroupSeg());
    do
        segs.push_back(it.GetPoint());
    while (it.GetGlobalNextGroupSeg());
    const std::vector<SYS_Point> starts{{0, 0}, {1, 0}, {10, 0}, {20, 0}, {21, 0}, {30, 0}, {50, 0}};
    EXPECT_EQ(segs, starts);
    EXPECT_EQ(it.GetPoint(), SYS_Point(50, 0));  // the failing step restored it
    std::vector<SYS_Point> segsBack;
    ASSERT_TRUE(it.GetGlobalLastGroupSeg());
    do
        segsBack.push_back(it.GetPoint());
    while (it.GetGlobalPrevGroupSeg());
    EXPECT_EQ(segsBack, std::vector<SYS_Point>(starts.rbegin(), starts.rend()));
}

TEST(GroupIterator, InsertionAndRemovalKeepTheCurrentEntry)
{
    GgWorld w(1);
    GtTree t;
    w.db->RecordCheckpoint(SYS_String(""));
    ODB_GeomGroupIter it(&t.top->GetNode());
    it.GetNextGroup();  // T1, d
    DB_Poly* x = GtPoly({{60, 0}, {61, 0}});
    DB_GeomGroup* X = DB_GeomGroup::Create(0, 1, 0);
    it.InsGroupBefore(&x->GetNode(), X, 0);
    EXPECT_EQ(GtWhere(t, it), "T2");
    EXPECT_EQ(it.GetCurentGeom(), &t.d->GetNode());
    EXPECT_EQ(X->GetParentDataPtr()->index, 1);
    EXPECT_EQ(t.E->GetParentDataPtr()->index, 3);
    it.InsGroupAfter(nullptr, nullptr, 0);
    EXPECT_EQ(GtWhere(t, it), "T2");
    EXPECT_EQ(t.top->GetItmDataPtr()[3].geom, 0u);
    EXPECT_EQ(t.E->GetParentDataPtr()->index, 4);
    // S leaves its entry 0 (and a with it) for the tail.
    it.AddGroupToTail(nullptr, t.S, 0);
    EXPECT_EQ(GtWhere(t, it), "T1");
    EXPECT_EQ(it.GetCurentGeom(), &t.d->GetNode());
    EXPECT_EQ(t.top->GetItmCount(), 7);
    EXPECT_EQ(t.S->GetParentDataPtr()->index, 6);
    EXPECT_EQ(t.top->GetItmDataPtr()[0].GetChild(), X);
    EXPECT_EQ(X->GetParentDataPtr()->index, 0);
    EXPECT_EQ(t.E->GetParentDataPtr()->index, 3);
    it.ExcludeGroupBefore();
    EXPECT_EQ(GtWhere(t, it), "T0");
    EXPECT_EQ(X->GetParentDataPtr()->parent, 0u);
    EXPECT_EQ(t.E->GetParentDataPtr()->index, 2);
    it.ExcludeGroupAfter();
    EXPECT_EQ(GtWhere(t, it), "T0");
    EXPECT_EQ(t.E->GetParentDataPtr()->index, 1);
    it.ExcludeGroup();
    EXPECT_EQ(GtWhere(t, it), "T0");
    EXPECT_EQ(it.GetCurentChild(), t.E);
    EXPECT_EQ(t.E->GetParentDataPtr()->index, 0);
    EXPECT_EQ(t.S->GetParentDataPtr()->index, 3);
    // An empty group gets its first entry and the iterator moves onto it.
    ODB_GeomGroupIter empty(&X->GetNode());
    EXPECT_EQ(GtWhere(t, empty), "?-1");
    empty.AddGroupToTail(&x->GetNode(), nullptr, 0);
    long n = -1;
    EXPECT_EQ(empty.GetGroup(&n), X);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(empty.GetPoint(), SYS_Point(60, 0));
    empty.ExcludeGroup();
    EXPECT_EQ(X->GetItmCount(), 0);
    EXPECT_EQ(empty.ODB_PolyGeomIter::GetParent(), nullptr);
    // The whole step is undone.
    w.db->RecordCheckpoint(SYS_String(""));
    w.db->Undo(0);
    EXPECT_EQ(t.top->GetItmCount(), 5);
    EXPECT_EQ(t.S->GetParentDataPtr()->index, 0);
    EXPECT_EQ(t.E->GetParentDataPtr()->index, 2);
}

TEST(GroupIterator, WholeTreeExtentsMovesAndComparison)
{
    GgWorld w;
    DB_GeomGroup* g = DB_GeomGroup::Create(0, 1, 0);
    DB_GeomGroup* s = DB_GeomGroup::Create(0, 1, 0);
    s->AddItm(GtEntry(GtPoly({{5, 7}, {15, -3}}), nullptr));
    g->AddItm(GtEntry(nullptr, s));
    ODB_GeomGroupIter it(&g->GetNode());
    SYS_Box box = SYS_Box::Void();
    it.GetExtents(&box, 0);
    EXPECT_EQ(box, SYS_Box(5, -3, 15, 7));
    DB_GeomGroup* copy = DB_GeomGroup::Create(g, 1);
    ODB_GeomGroupIter other(&copy->GetNode());
    EXPECT_EQ(it.CompareGeometry(other, 0), 1);
    SYS_Transform t;
    t.SetMove(100L, 0L);
    other.LinConvGeom(t);
    other.GetExtents(&box, 0);
    EXPECT_EQ(box, SYS_Box(105, -3, 115, 7));
    EXPECT_EQ(it.CompareGeometry(other, 0), 0);
    other.Move(SYS_Point(-100, 0));
    EXPECT_EQ(it.CompareGeometry(other, 0), 1);
    // A copy with one entry more still matches this group's entries; one
    // with an entry less does not.
    copy->AddItm(GtEntry(GtPoly({{0, 0}, {1, 1}}), nullptr));
    other.SetParent(&copy->GetNode());
    EXPECT_EQ(it.CompareGeometry(other, 0), 1);
    EXPECT_EQ(other.CompareGeometry(it, 0), 0);
    // A sub-group against a plain entry differs.
    DB_GeomGroup* flat = DB_GeomGroup::Create(0, 1, 0);
    flat->AddItm(GtEntry(nullptr, nullptr));
    ODB_GeomGroupIter fl(&flat->GetNode());
    EXPECT_EQ(it.CompareGeometry(fl, 0), 0);
    // An invalid iterator leaves the box alone.
    ODB_GeomGroupIter none;
    SYS_Box kept(1, 2, 3, 4);
    none.GetExtents(&kept, 0);
    EXPECT_EQ(kept, SYS_Box(1, 2, 3, 4));
}

TEST(GroupIterator, OwnerWalksSelectedSegmentsOfAGroup)
{
    GgWorld w;
    GtTree t;
    DBD_GeomParent* o = w.NewOwner();
    o->SetGeometry(t.top, 1, 0);
    EXPECT_EQ(t.top->GetNode().GetIndex(), 5);
    t.c->SetMiscGraData(1, 1, 1);
    t.e->SetMiscGraData(1, 2, 1);
    ODB_GeomGroupIter it;
    ASSERT_EQ(o->GetNextSelectedSeg(&it), 1);
    EXPECT_EQ(it.ODB_PolyGeomIter::GetParent(), t.c);
    EXPECT_EQ(it.GetPoint(), SYS_Point(21, 0));
    EXPECT_EQ(o->GetNextSelectedSeg(&it), 0);
    ODB_GeomGroupIter crn;
    ASSERT_EQ(o->GetNextSelectedCrn(&crn), 1);
    EXPECT_EQ(crn.GetPoint(), SYS_Point(51, 0));
    // The owner's copy of a transformed group.
    DBD_GeomParent* o2 = w.NewOwner();
    SYS_Transform tr;
    tr.SetMove(0L, 1000L);
    o2->CopyGeometry(t.S, 2, tr, 0);
    ODB_GeomGroupIter c2;
    o2->GetGeomGroupIter(c2);
    ASSERT_TRUE(c2.IsValid());
    EXPECT_EQ(c2.GetParent()->GetNodeType(), SGN_GROUP);
    // The copy of a sub-group belongs to no group.
    EXPECT_EQ(static_cast<DB_GeomGroup*>(c2.GetParent())->GetParentDataPtr()->parent, 0u);
    EXPECT_EQ(static_cast<DB_GeomGroup*>(c2.GetParent())->GetParentDataPtr()->index, -1);
    EXPECT_EQ(DBM_Page::Of(c2.GetParent())->GetKindWord(), 2);
    EXPECT_EQ(c2.GetPoint(), SYS_Point(10, 1000));
    EXPECT_EQ(w.Listed(2).size(), 2u);
}

}  // namespace
