// Group geometries and geometry owners: entry numbering on insertion and
// removal, deep copies, deletion of trees, installing single geometries and
// groups in an owner (order normalisation, temporary geometries consumed),
// moving an owner's geometry to another layer, relinking after a move.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "sdb_poly.h"
#include "sdb_world.h"

namespace {

// Each test builds polygons, circles and groups in a fresh GgWorld, changes them through group or
// owner calls, and reads back entries, parent links, layers and the world's per-layer lists.
// Records refer to each other by 32-bit references with 0 as null, so the helpers and checks
// convert between pointers and references. A sub-group is linked both ways: the parent's entry
// names the child, and the child's parent data holds the parent and its own entry index.
// Insertion, removal, deletion and copying are checked for keeping both ends in step. The layer is
// read from the kind word of the page a record lies on, not from the record itself.
long GgLayerOf(const DBD_GeomHdr* g)
{
    return DBM_Page::Of(g)->GetKindWord();
}

DB_Poly* GgPoly(std::vector<SYS_Point> pts, long layer)
{
    return DB_Poly::Create(static_cast<long>(pts.size()), layer, pts.data(), 0, 0);
}

// An entry refers to a geometry by the address of its node, but to a sub-group by the address of
// the group header. Reading a member back therefore needs a comparison with &p->GetNode(), or
// DBD_GeomHdr::FromNode. A null argument gives reference 0, and one entry may hold both a geometry
// and a sub-group.
DBD_GGroupData GgEntry(DBD_GeomHdr* geom, DB_GeomGroup* sub)
{
    return {geom ? DBM_Ref(&geom->GetNode()) : 0u, sub ? DBM_Ref(sub) : 0u, 0u};
}

// Copies the coordinates out, so that two distinct geometries can be compared by value and the
// result does not depend on the geometry living on.
std::vector<SYS_Point> GgPoints(const DBD_GeomHdr* g)
{
    std::vector<SYS_Point> v;
    for (long i = 0; i < g->GetPointCount(); ++i)
        v.push_back(g->GetPoint(i)->Get());
    return v;
}

TEST(GeometryGroups, NewGroupHasParentEntryAndRoom)
{
    GgWorld w;
    DB_GeomGroup* g = DB_GeomGroup::Create(2, 1, 3);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetNodeType(), SGN_GROUP);
    // The allocation covers the parent entry as well: 1 parent + 2 items + 3 spare = 6, while
    // GetItmCount leaves out both the parent entry and the spare room.
    EXPECT_EQ(g->GetData()->GetAllocCount(), 6);
    EXPECT_EQ(g->GetItmCount(), 2);
    EXPECT_EQ(g->GetParentDataPtr()->parent, 0u);
    // The index without a parent is -1, because 0 is a valid entry position.
    EXPECT_EQ(g->GetParentDataPtr()->index, -1);
    EXPECT_EQ(g->GetItmDataPtr()[1].geom, 0u);
    DB_GeomGroup* t = DB_GeomGroup::CreateTemp(0, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsTempGeom());
    EXPECT_EQ(t->GetItmCount(), 0);
    EXPECT_EQ(t->GetParentDataPtr()->index, -1);
}

TEST(GeometryGroups, InsertionAndRemovalRenumberLaterSubGroups)
{
    GgWorld w(1);
    DB_GeomGroup* g = DB_GeomGroup::Create(0, 1, 0);
    DB_GeomGroup* s0 = DB_GeomGroup::Create(0, 1, 0);
    DB_GeomGroup* s1 = DB_GeomGroup::Create(0, 1, 0);
    DB_GeomGroup* s2 = DB_GeomGroup::Create(0, 1, 0);
    DB_Poly* p = GgPoly({{0, 0}, {10, 0}}, 1);
    g->AddItm(GgEntry(nullptr, s0));
    g->AddItm(GgEntry(nullptr, s1));
    EXPECT_EQ(s0->GetParentDataPtr()->index, 0);
    EXPECT_EQ(s1->GetParentDataPtr()->index, 1);
    // One entry carries both p and s2. Inserting at 0 shifts the others, so the index stored in s0
    // goes from 0 to 1 and that in s1 from 1 to 2.
    g->InsertItm(0, GgEntry(p, s2));
    ASSERT_EQ(g->GetItmCount(), 3);
    EXPECT_EQ(s2->GetParentDataPtr()->GetParent(), g);
    EXPECT_EQ(s2->GetParentDataPtr()->index, 0);
    EXPECT_EQ(s0->GetParentDataPtr()->index, 1);
    EXPECT_EQ(s1->GetParentDataPtr()->index, 2);
    EXPECT_EQ(g->GetItmDataPtr()[0].GetGeom(), &p->GetNode());
    // Removing entry 1 frees s0 of its parent and moves s1 down.
    g->ExcludeItm(1);
    ASSERT_EQ(g->GetItmCount(), 2);
    EXPECT_EQ(s0->GetParentDataPtr()->parent, 0u);
    EXPECT_EQ(s1->GetParentDataPtr()->index, 1);
    EXPECT_EQ(g->GetItmDataPtr()[1].GetChild(), s1);
    // Taken from another group: that group's later sub-groups move down.
    DB_GeomGroup* h = DB_GeomGroup::Create(0, 1, 0);
    h->AddItm(GgEntry(nullptr, s0));
    // s2 still sits in entry 0 of g, and a sub-group has room for one parent only, so the
    // insertion first takes it out of g. The whole entry goes, p's reference included: g drops
    // from 2 entries to 1 and s1 moves from index 1 to 0. In h, s0 is pushed from 0 to 1.
    h->InsertItm(0, GgEntry(nullptr, s2));
    EXPECT_EQ(s0->GetParentDataPtr()->index, 1);
    EXPECT_EQ(g->GetItmCount(), 1);
    EXPECT_EQ(s1->GetParentDataPtr()->index, 0);
    EXPECT_EQ(s2->GetParentDataPtr()->GetParent(), h);
    EXPECT_EQ(s2->GetParentDataPtr()->index, 0);
    // Undo takes the whole step back: g's entries and the indices return.
    w.db->RecordCheckpoint(SYS_String(""));
    w.db->Undo(0);
    // Every entry of g was added within the undone step, so the group is back at the 0 items it
    // was created with.
    EXPECT_EQ(g->GetItmCount(), 0);
}

TEST(GeometryGroups, DeepCopyCopiesMembersAndSubGroups)
{
    GgWorld w;
    DB_GeomGroup* g = DB_GeomGroup::Create(0, 1, 2);
    DB_GeomGroup* s = DB_GeomGroup::Create(0, 1, 0);
    DB_Poly* a = GgPoly({{0, 0}, {10, 0}, {10, 10}}, 1);
    DB_Poly* b = GgPoly({{5, 5}, {6, 6}}, 1);
    s->AddItm(GgEntry(b, nullptr));
    g->AddItm(GgEntry(a, nullptr));
    g->AddItm(GgEntry(nullptr, s));
    DB_GeomGroup* c = DB_GeomGroup::Create(g, 2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(GgLayerOf(c), 2);
    // The copy allocates one entry more than its source, which is why the expectation is relative
    // to g and not a fixed count.
    EXPECT_EQ(c->GetData()->GetAllocCount(), g->GetData()->GetAllocCount() + 1);
    ASSERT_EQ(c->GetItmCount(), 2);
    // The data block refers back to its header; in a copy that must be the new header, not the
    // source's.
    EXPECT_EQ(c->GetData()->header, DBM_Ref(c));
    DBD_GeomHdr* ca = DBD_GeomHdr::FromNode(c->GetItmDataPtr()[0].GetGeom());
    EXPECT_NE(ca, a);
    EXPECT_EQ(GgLayerOf(ca), 2);
    EXPECT_EQ(GgPoints(ca), GgPoints(a));
    DB_GeomGroup* cs = c->GetItmDataPtr()[1].GetChild();
    ASSERT_NE(cs, nullptr);
    EXPECT_NE(cs, s);
    EXPECT_EQ(cs->GetParentDataPtr()->GetParent(), c);
    // s was entry 1 of g, and the copied sub-group has to carry the same position under its new
    // parent.
    EXPECT_EQ(cs->GetParentDataPtr()->index, 1);
    ASSERT_EQ(cs->GetItmCount(), 1);
    EXPECT_EQ(GgPoints(DBD_GeomHdr::FromNode(cs->GetItmDataPtr()[0].GetGeom())), GgPoints(b));
    // The copy through the generic header copy is the same deep copy.
    DBD_GeomHdr* d = DBD_GeomHdr::Create(g, 3, 0, SGN_GROUP, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(GgLayerOf(d), 3);
    EXPECT_EQ(static_cast<DB_GeomGroup*>(d)->GetItmCount(), 2);
}

TEST(GeometryGroups, DeletingASubGroupLeavesItsParent)
{
    GgWorld w;
    DB_GeomGroup* top = DB_GeomGroup::Create(0, 1, 0);
    DB_GeomGroup* s0 = DB_GeomGroup::Create(0, 1, 0);
    DB_GeomGroup* s1 = DB_GeomGroup::Create(0, 1, 0);
    DB_Poly* a = GgPoly({{0, 0}, {10, 0}}, 1);
    s0->AddItm(GgEntry(a, nullptr));
    top->AddItm(GgEntry(nullptr, s0));
    top->AddItm(GgEntry(nullptr, s1));
    // Counted after everything has been created, so the later difference comes from the deletion
    // alone: s0 and its polygon a, 2 in total, while top and s1 stay.
    const long before = w.db->GetLayer(1)->GetGeomCount();
    s0->Delete();
    EXPECT_EQ(top->GetItmCount(), 1);
    EXPECT_EQ(top->GetItmDataPtr()[0].GetChild(), s1);
    EXPECT_EQ(s1->GetParentDataPtr()->index, 0);
    // The group and its member are gone.
    EXPECT_EQ(w.db->GetLayer(1)->GetGeomCount(), before - 2);
}

TEST(GeometryOwner, ClockwiseClosedPolygonIsStoredCounterClockwise)
{
    GgWorld w;
    DBD_GeomParent* o = w.NewOwner();
    EXPECT_EQ(o->GetGeomType(), SGN_DBROOT);
    EXPECT_EQ(o->GetIndex(), 0x7fff);
    EXPECT_FALSE(o->HasGeometry());
    DB_Poly* cw = GgPoly({{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}}, 1);
    // The sign gives the direction and closed polygons answer with magnitude 2: this square runs
    // up, right, down and back, which is clockwise, hence -2. After installation the same polygon
    // answers 2.
    ASSERT_EQ(cw->VerticesOrder(), -2);
    o->SetGeometry(cw, 1, 0);
    ASSERT_EQ(o->GetGeom(), cw);
    EXPECT_EQ(cw->VerticesOrder(), 2);
    // The reversal happens in place, as the pointer is still cw, and keeps {0, 0} as start and
    // end; only the points between them change order.
    EXPECT_EQ(GgPoints(cw), (std::vector<SYS_Point>{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
    EXPECT_EQ(cw->GetOwnerNode(), o);
    EXPECT_EQ(w.Listed(1), (std::vector<DBD_GeomHdr*>{cw}));
    // Installing the same geometry again changes nothing.
    o->SetGeometry(cw, 2, 0);
    EXPECT_EQ(o->GetGeom(), cw);
    // The layer argument 2 has no effect because cw is already the owner's geometry.
    EXPECT_EQ(GgLayerOf(cw), 1);
    // An open clockwise polyline keeps its order; the old geometry goes.
    DBD_GeomParent* o2 = w.NewOwner();
    DB_Poly* open = GgPoly({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, 1);
    o2->SetGeometry(open, 1, 0);
    // First and last point differ, so the polyline is open and is stored as given even though it
    // turns clockwise.
    EXPECT_EQ(GgPoints(open), (std::vector<SYS_Point>{{0, 0}, {0, 100}, {100, 100}, {100, 0}}));
    DB_Poly* next = GgPoly({{1, 1}, {2, 2}}, 1);
    o2->SetGeometry(next, 0, 0);
    EXPECT_EQ(o2->GetGeom(), next);
    // The geometry installed later is listed first, so the order of this expectation matters; open
    // was replaced and is no longer listed.
    EXPECT_EQ(w.Listed(1), (std::vector<DBD_GeomHdr*>{next, cw}));
}

TEST(GeometryOwner, TemporaryGeometryIsCopiedOntoTheOldLayer)
{
    GgWorld w;
    DBD_GeomParent* o = w.NewOwner();
    // Gives the owner a geometry on layer 3, which the later call with layer 0 falls back to.
    o->SetGeometry(GgPoly({{0, 0}, {5, 5}}, 3), 3, 0);
    ASSERT_EQ(o->GetLayerNumber(), 3);
    DB_Poly* t = DB_Poly::CreateTemp(3, 0);
    ASSERT_NE(t, nullptr);
    const SYS_Point pts[] = {{0, 0}, {20, 0}, {20, 20}};
    t->SetTemp(3, pts);
    // Creates the arc record of point 0; GetArc(0) is dereferenced right after, so this has to
    // come first.
    t->SetMiscArcData(0, 1);
    t->GetArc(0)->x = 10;
    t->GetArc(0)->radius = 10;
    t->SetFilledFlag(1);
    // The cast selects the count kept by the temporary geometry control. It is taken while t still
    // exists, so consuming t must lower it by exactly 1.
    const long temps = static_cast<DBC_TempGeomCtl*>(w.db)->GetGeomCount();
    o->SetGeometry(t, 0, 0);
    DBD_GeomHdr* g = o->GetGeom();
    ASSERT_NE(g, nullptr);
    // t has been consumed by now, so only its pointer value is compared and nothing is read
    // through it.
    EXPECT_NE(g, t);
    EXPECT_EQ(GgLayerOf(g), 3);
    EXPECT_FALSE(g->IsTempGeom());
    EXPECT_TRUE(g->IsFilled());
    EXPECT_TRUE(g->HasArcs());
    EXPECT_EQ(GgPoints(g), (std::vector<SYS_Point>{{0, 0}, {20, 0}, {20, 20}}));
    ASSERT_NE(g->GetArc(0), nullptr);
    EXPECT_EQ(g->GetArc(0)->radius, 10);
    EXPECT_EQ(static_cast<DBC_TempGeomCtl*>(w.db)->GetGeomCount(), temps - 1);
    EXPECT_EQ(w.Listed(3), (std::vector<DBD_GeomHdr*>{g}));
}

TEST(GeometryOwner, LayerChangeMovesEveryChildOfAGroup)
{
    GgWorld w;
    DBD_GeomParent* o = w.NewOwner();
    DB_GeomGroup* g = DB_GeomGroup::Create(0, 1, 1);
    DB_GeomGroup* s = DB_GeomGroup::Create(0, 1, 0);
    DB_Poly* a = GgPoly({{0, 0}, {10, 0}}, 1);
    DB_Poly* b = GgPoly({{0, 5}, {10, 5}}, 1);
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(3, 3), 2, 0);
    s->AddItm(GgEntry(b, nullptr));
    s->AddItm(GgEntry(c, nullptr));
    g->AddItm(GgEntry(a, s));
    o->SetGeometry(g, 1, 0);
    // Once installed, the group's own node holds its entry count as index: 1, since a and s share
    // a single entry.
    EXPECT_EQ(g->GetNode().GetIndex(), 1);
    // Only a, b and c are listed; the groups g and s are not, although they count as geometries of
    // the layer.
    EXPECT_EQ(w.Listed(1).size(), 3u);
    for (DBD_GeomHdr* m : {static_cast<DBD_GeomHdr*>(a), static_cast<DBD_GeomHdr*>(b),
                           static_cast<DBD_GeomHdr*>(c)})
        EXPECT_EQ(m->GetOwnerNode(), o);
    const long layer1 = w.db->GetLayer(1)->GetGeomCount();
    // The layer belongs to the page, so moving means records on other pages. The pointers g, s, a,
    // b and c are not used after this call; everything is fetched again from the owner or the
    // list.
    o->SetLayerNumber(2);
    EXPECT_EQ(w.Listed(1).size(), 0u);
    // Five geometries leave layer 1: the polygons a and b, the circle c and the two groups.
    EXPECT_EQ(w.db->GetLayer(1)->GetGeomCount(), layer1 - 5);
    std::vector<DBD_GeomHdr*> moved = w.Listed(2);
    ASSERT_EQ(moved.size(), 3u);
    for (DBD_GeomHdr* m : moved) {
        EXPECT_EQ(GgLayerOf(m), 2);
        EXPECT_EQ(m->GetOwnerNode(), o);
    }
    auto* ng = DB_GeomGroup::Of(o->GetGeom());
    ASSERT_NE(ng, nullptr);
    EXPECT_EQ(GgLayerOf(ng), 2);
    EXPECT_EQ(o->GetLayerNumber(), 2);
    DB_GeomGroup* ns = ng->GetItmDataPtr()[0].GetChild();
    ASSERT_NE(ns, nullptr);
    EXPECT_EQ(GgLayerOf(ns), 2);
    EXPECT_EQ(ns->GetParentDataPtr()->GetParent(), ng);
    EXPECT_EQ(GgPoints(DBD_GeomHdr::FromNode(ns->GetItmDataPtr()[0].GetGeom())),
              (std::vector<SYS_Point>{{0, 5}, {10, 5}}));
    // A single geometry moves with its misc records.
    DBD_GeomParent* o2 = w.NewOwner();
    DB_Poly* p = GgPoly({{0, 0}, {10, 0}, {10, 10}}, 1);
    p->SetMiscArcData(0, 1);
    p->SetMiscGraData(1, DBD_MARK_SELECT, 1);
    o2->SetGeometry(p, 1, 0);
    o2->SetLayerNumber(3);
    DBD_GeomHdr* q = o2->GetGeom();
    EXPECT_EQ(GgLayerOf(q), 3);
    EXPECT_NE(q->GetArc(0), nullptr);
    EXPECT_NE(q->GetPoint(1)->misc, 0u);  // the mark record moved too
    EXPECT_EQ(w.Listed(3), (std::vector<DBD_GeomHdr*>{q}));
    // Nothing happens on the same layer.
    o2->SetLayerNumber(3);
    EXPECT_EQ(o2->GetGeom(), q);
}

TEST(GeometryOwner, DestroyingAnOwnerTakesItsGroupOutOfTheParent)
{
    GgWorld w;
    DB_GeomGroup* parent = DB_GeomGroup::Create(0, 1, 0);
    DB_GeomGroup* g = DB_GeomGroup::Create(0, 1, 0);
    DB_GeomGroup* other = DB_GeomGroup::Create(0, 1, 0);
    parent->AddItm(GgEntry(nullptr, g));
    parent->AddItm(GgEntry(nullptr, other));
    g->AddItm(GgEntry(GgPoly({{0, 0}, {1, 1}}, 1), nullptr));
    DBD_GeomParent* o = w.NewOwner();
    o->SetGeometry(g, 1, 0);
    // The destructor is run by hand, so the object must not be used or destroyed again; the
    // world's owner list is emptied straight after. The owner's group g goes with it, and other
    // moves from index 1 to 0 in parent.
    o->~DBD_GeomParent();
    w.owners.clear();
    EXPECT_EQ(parent->GetItmCount(), 1);
    EXPECT_EQ(other->GetParentDataPtr()->index, 0);
    EXPECT_EQ(w.Listed(1).size(), 0u);
}

TEST(GeometryOwner, ReadersOfAnEmptyOwnerGiveZero)
{
    GgWorld w;
    DBD_GeomParent* o = w.NewOwner();
    EXPECT_EQ(o->GetLayerNumber(), 0);
    EXPECT_EQ(o->GetLayer(), nullptr);
    EXPECT_EQ(o->GetLayerDepth(), 0);
    EXPECT_EQ(o->GetLength(), 0.0);
    EXPECT_EQ(o->GetSize(), 0);
    EXPECT_EQ(o->GetUsed(), 0);
    EXPECT_EQ(o->GetGraFlagGeom(), 0u);
    // With no geometry there is nothing to set the flag on, and the call answers 0; with one it
    // answers 1, as below.
    EXPECT_EQ(o->SetGraFlagGeom(DBD_GH_SELECTED, 1), 0);
    o->SetLayerNumber(2);
    o->UpdatePointers(nullptr);
    EXPECT_FALSE(o->HasGeometry());
    DB_Poly* p = GgPoly({{0, 0}, {30, 40}}, 2);
    o->SetGeometry(p, 2, 0);
    EXPECT_EQ(o->GetLayerNumber(), 2);
    EXPECT_EQ(o->GetLayer(), w.db->GetLayer(2));
    EXPECT_EQ(o->GetSize(), p->GetData()->GetAllocSize());
    EXPECT_EQ(o->GetUsed(), 24);
    // The segment spans 30 by 40, so its length is the square root of 900 + 1600, which is 50.
    EXPECT_DOUBLE_EQ(o->GetLength(), 50.0);
    EXPECT_EQ(o->SetGraFlagGeom(DBD_GH_SELECTED | DBD_GH_FILLED, 1), 1);
    // Both flags were passed, but only the selected one reads back, although the call answered 1.
    EXPECT_EQ(o->GetGraFlagGeom(), static_cast<unsigned long>(DBD_GH_SELECTED));
}

TEST(GeometryOwner, RelinksToAMovedHeader)
{
    GgWorld w;
    DBD_GeomParent* o = w.NewOwner();
    DB_Poly* p = GgPoly({{0, 0}, {1, 1}}, 1);
    DB_Poly* q = GgPoly({{0, 0}, {1, 1}}, 1);
    o->SetGeometry(p, 1, 0);
    // As the collector leaves it: the old header forwards to the new one.
    q->GetNode().SetRoot(o);
    // The forwarding reference overlays the first word of p's header, so that word is kept and put
    // back as soon as the owner has been updated.
    const uint32_t saved = *reinterpret_cast<uint32_t*>(p);
    *reinterpret_cast<uint32_t*>(p) = DBM_Ref(q) | DBM_FREE_MARK;
    // The owner still refers to p; the free mark in p's first word tells it to follow the
    // reference to q.
    o->UpdatePointers(nullptr);
    *reinterpret_cast<uint32_t*>(p) = saved;
    EXPECT_EQ(o->GetGeom(), q);
    EXPECT_EQ(q->GetNode().GetNextRef(), DBM_Ref(o));
    // A geometry that left the ring leaves the owner empty.
    q->GetNode().SetRoot(&q->GetNode());
    // q's node is now its own root and no longer leads back to the owner, so the owner drops it.
    o->UpdatePointers(nullptr);
    EXPECT_FALSE(o->HasGeometry());
    // p was installed in the owner and never taken out in the regular way; making its node its own
    // root cuts that link before the world is torn down.
    p->GetNode().SetRoot(&p->GetNode());
}

}  // namespace
