// Layer draw buffers: an owner's geometry handed over for drawing lands in
// the prime layer's list of the owner's type, as itself or as a transformed
// temporary copy that the buffer frees; groups hand over every member;
// erased, empty and layerless geometry adds nothing.
#include <gtest/gtest.h>

#include <vector>

#include "sdb_group.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"
#include "sdb_world.h"
#include "systrans.h"

namespace {

DB_Poly* DbfPoly(std::vector<SYS_Point> pts, long layer, long depth = 0)
{
    return DB_Poly::Create(static_cast<long>(pts.size()), layer, pts.data(), 0, depth);
}

std::vector<SYS_Point> DbfPoints(const DBD_GeomHdr* g)
{
    std::vector<SYS_Point> v;
    for (long i = 0; i < g->GetPointCount(); ++i)
        v.push_back(g->GetPoint(i)->Get());
    return v;
}

// The cast selects the database's temporary geometry control, so the count covers temporaries and
// not layer geometry. Tests compare it with an earlier reading instead of a fixed number.
long DbfTemps(GgWorld& w)
{
    return static_cast<DBC_TempGeomCtl*>(w.db)->GetGeomCount();
}

// Geometry of the owner's object type (1) handed to layer `layer`'s buffer.
std::vector<DBD_GeomHdr*> DbfBuffered(GgWorld& w, long layer)
{
    std::vector<DBD_GeomHdr*> v;
    DBL_Layer* l = w.db->GetLayer(static_cast<int>(layer));
    // Entries are iterators, and GetParent leads back to the geometry each one walks. The result
    // keeps buffer order and repeats, which the tests compare directly.
    for (long i = 0; i < l->GetDrawBufferCount(1); ++i)
        v.push_back(l->GetDrawBufferEntry(1, i)->GetParent());
    return v;
}

TEST(LayerDrawBuffer, OwnedGeometryIsBufferedAsItself)
{
    GgWorld w;
    DBD_GeomParent* o = w.NewOwner();
    DB_Poly* p = DbfPoly({{0, 0}, {10, 0}, {10, 10}}, 2);
    o->SetGeometry(p, 2, 0);
    o->DrawGeom(nullptr);
    o->DrawGeom(nullptr);
    // Nothing is merged: drawing twice without a transform leaves two entries for the same
    // polygon.
    EXPECT_EQ(DbfBuffered(w, 2), (std::vector<DBD_GeomHdr*>{p, p}));
    const ODB_PolyGeomIter* it = w.db->GetLayer(2)->GetDrawBufferEntry(1, 0);
    // The entry stands on the first point, ready to be walked from the start.
    EXPECT_EQ(it->GetCurentId(), 0);
    EXPECT_EQ(it->GetPoint(), SYS_Point(0, 0));
    // Other types and layers stay empty; reading outside gives nothing.
    EXPECT_EQ(w.db->GetLayer(2)->GetDrawBufferCount(0), 0);
    EXPECT_EQ(w.db->GetLayer(1)->GetDrawBufferCount(1), 0);
    // Two entries exist, so index 2 is the first one past the end; type 5 has no list here. Both
    // give null.
    EXPECT_EQ(w.db->GetLayer(2)->GetDrawBufferEntry(1, 2), nullptr);
    EXPECT_EQ(w.db->GetLayer(2)->GetDrawBufferEntry(5, 0), nullptr);
    w.db->GetLayer(2)->ClearDrawBuffer(1);
    EXPECT_EQ(w.db->GetLayer(2)->GetDrawBufferCount(1), 0);
    // The buffer did not own this polygon, so clearing drops the entries and leaves the geometry
    // intact.
    EXPECT_EQ(DbfPoints(p), (std::vector<SYS_Point>{{0, 0}, {10, 0}, {10, 10}}));
}

TEST(LayerDrawBuffer, StackGeometryGoesToThePrimeLayer)
{
    GgWorld w;
    DBD_GeomParent* o = w.NewOwner();
    DB_Poly* p = DbfPoly({{0, 0}, {5, 5}}, 1, 2);
    o->SetGeometry(p, 1, 2);
    // Makes sure the case is the intended one: with depth 2 the polygon's control is not layer 1
    // itself, yet its entry must still land there.
    ASSERT_NE(w.db->GetLayer(1), p->GetGeomCtl()->GetLayer());
    o->DrawGeom(nullptr);
    EXPECT_EQ(DbfBuffered(w, 1), (std::vector<DBD_GeomHdr*>{p}));
}

TEST(LayerDrawBuffer, TransformBuffersAnOwnedCopyWithArcs)
{
    GgWorld w;
    DBD_GeomParent* o = w.NewOwner();
    DB_Poly* p = DbfPoly({{0, 0}, {20, 0}, {20, 20}}, 3);
    // The arc record has to be switched on before GetArc can be used to fill it. Centre (10,0)
    // with radius 10 fits the first edge, from (0,0) to (20,0).
    p->SetMiscArcData(0, 1);
    p->GetArc(0)->x = 10;
    p->GetArc(0)->y = 0;
    p->GetArc(0)->radius = 10;
    p->SetFilledFlag(1);
    p->SetWidth(76200);
    o->SetGeometry(p, 3, 0);
    const long temps = DbfTemps(w);
    SYS_Transform t;
    t.SetMove(100L, 50L);
    o->DrawGeom(&t);
    // Exactly one temporary appears for one transformed draw; checked first, since the rest of the
    // test examines that copy.
    ASSERT_EQ(DbfTemps(w), temps + 1);
    std::vector<DBD_GeomHdr*> got = DbfBuffered(w, 3);
    ASSERT_EQ(got.size(), 1u);
    DBD_GeomHdr* c = got[0];
    EXPECT_NE(c, p);
    EXPECT_TRUE(c->IsTempGeom());
    EXPECT_TRUE(c->IsFilled());
    EXPECT_EQ(c->GetWidth(), 76200);
    // Every point moves by (100,50), so (20,20) becomes (120,70). The arc centre moves along, from
    // (10,0) to (110,50), while the radius stays 10.
    EXPECT_EQ(DbfPoints(c), (std::vector<SYS_Point>{{100, 50}, {120, 50}, {120, 70}}));
    ASSERT_NE(c->GetArc(0), nullptr);
    EXPECT_EQ(c->GetArc(0)->GetCenter(), SYS_Point(110, 50));
    EXPECT_EQ(c->GetArc(0)->radius, 10);
    EXPECT_EQ(w.db->GetLayer(3)->GetDrawBufferEntry(1, 0)->GetCurentId(), 0);
    // The source is untouched; clearing frees the copy.
    EXPECT_EQ(DbfPoints(p), (std::vector<SYS_Point>{{0, 0}, {20, 0}, {20, 20}}));
    EXPECT_EQ(p->GetArc(0)->GetCenter(), SYS_Point(10, 0));
    w.db->GetLayer(3)->ClearDrawBuffers();
    // Back at the starting count, which shows that clearing the buffer also released the copy it
    // held.
    EXPECT_EQ(DbfTemps(w), temps);
    EXPECT_EQ(w.db->GetLayer(3)->GetDrawBufferCount(1), 0);
    // A copy left in the buffer goes with the database's temporary pages.
    o->DrawGeom(&t);
    EXPECT_EQ(DbfTemps(w), temps + 1);
}

TEST(LayerDrawBuffer, TransformedCircleCopyKeepsFillAndWidth)
{
    GgWorld w;
    DBD_GeomParent* o = w.NewOwner();
    DB_Circle* c = DB_Circle::Create(0, SYS_Point(10, 10), 5, 0);
    ASSERT_NE(c, nullptr);
    c->SetFilledFlag(1);
    c->SetWidth(1000);
    o->SetGeometry(c, 0, 0);
    SYS_Transform t;
    t.SetMove(-10L, 30L);
    o->DrawGeom(&t);
    std::vector<DBD_GeomHdr*> got = DbfBuffered(w, 0);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_NE(got[0], c);
    // Guards the downcast below, which is valid only if the copy is still a circle.
    ASSERT_TRUE(got[0]->GetData()->IsCircle());
    const auto* copy = static_cast<const DB_Circle*>(got[0]);
    // The centre moves by (-10,30): 10 - 10 = 0 and 10 + 30 = 40.
    EXPECT_EQ(copy->GetCenter(), SYS_Point(0, 40));
    EXPECT_EQ(copy->GetRadius(), 5);
    EXPECT_TRUE(copy->IsFilled());
    EXPECT_EQ(copy->GetWidth(), 1000);
    EXPECT_EQ(c->GetCenter(), SYS_Point(10, 10));
}

TEST(LayerDrawBuffer, GroupHandsOverMembersAndSubGroups)
{
    GgWorld w;
    DBD_GeomParent* o = w.NewOwner();
    DB_GeomGroup* g = DB_GeomGroup::Create(0, 1, 0);
    DB_GeomGroup* s = DB_GeomGroup::Create(0, 1, 0);
    DB_Poly* a = DbfPoly({{0, 0}, {1, 1}}, 1);
    DB_Poly* b = DbfPoly({{2, 2}, {3, 3}}, 1);
    DB_Poly* inner = DbfPoly({{4, 4}, {5, 5}}, 1);
    s->AddItm({DBM_Ref(&inner->GetNode()), 0u, 0u});
    g->AddItm({DBM_Ref(&a->GetNode()), 0u, 0u});
    // This item carries both a polygon and a sub-group, unlike the one before it.
    g->AddItm({DBM_Ref(&b->GetNode()), DBM_Ref(s), 0u});
    o->SetGeometry(g, 1, 0);
    o->DrawGeom(nullptr);
    // Order matters here: items come in the order they were added, and an item's own polygon
    // precedes the members of its sub-group.
    EXPECT_EQ(DbfBuffered(w, 1), (std::vector<DBD_GeomHdr*>{a, b, inner}));
    // With a transform every member is copied and moved.
    w.db->GetLayer(1)->ClearDrawBuffers();
    const long temps = DbfTemps(w);
    SYS_Transform t;
    t.SetMove(10L, 0L);
    o->DrawGeom(&t);
    std::vector<DBD_GeomHdr*> got = DbfBuffered(w, 1);
    ASSERT_EQ(got.size(), 3u);
    // Three copies for three polygons; neither the group nor the sub-group adds a temporary of its
    // own.
    EXPECT_EQ(DbfTemps(w), temps + 3);
    // The third entry is the sub-group's polygon, so the move by (10,0) reaches nested members
    // too: (4,4) becomes (14,4).
    EXPECT_EQ(DbfPoints(got[2]), (std::vector<SYS_Point>{{14, 4}, {15, 5}}));
}

TEST(LayerDrawBuffer, NothingForErasedEmptyOrLayerlessGeometry)
{
    GgWorld w;
    SYS_Transform t;
    t.SetMove(1L, 1L);
    // Read once, before any drawing, so the check at the end covers all the transformed draws in
    // this test.
    const long temps = DbfTemps(w);
    // Erased as a whole.
    DBD_GeomParent* o = w.NewOwner();
    DB_Poly* p = DbfPoly({{0, 0}, {1, 1}}, 1);
    o->SetGeometry(p, 1, 0);
    p->SetGraFlag(DBD_GH_ERASED, 1);
    o->DrawGeom(nullptr);
    o->DrawGeom(&t);
    EXPECT_TRUE(DbfBuffered(w, 1).empty());
    // Dropping the flag and drawing again shows that the flag alone held the polygon back, not
    // some fault in the setup.
    p->SetGraFlag(DBD_GH_ERASED, 0);
    o->DrawGeom(nullptr);
    EXPECT_EQ(DbfBuffered(w, 1).size(), 1u);
    w.db->GetLayer(1)->ClearDrawBuffers();
    // Without points.
    DBD_GeomParent* e = w.NewOwner();
    DB_Poly* none = DB_Poly::Create(0L, 2L, 0L, 0L);
    ASSERT_NE(none, nullptr);
    ASSERT_EQ(none->GetPointCount(), 0);
    e->SetGeometry(none, 2, 0);
    e->DrawGeom(nullptr);
    e->DrawGeom(&t);
    EXPECT_TRUE(DbfBuffered(w, 2).empty());
    // A temporary geometry lies on no layer of the database.
    DB_Poly* tp = DB_Poly::CreateTemp(0, 2);
    const SYS_Point pts[] = {{0, 0}, {3, 3}};
    // Two points are set so that emptiness cannot be the reason why nothing is buffered.
    tp->SetTemp(2, pts);
    // No owner holds this geometry, so it is handed over directly instead of through DrawGeom.
    tp->AddToDrawGeomBuffer(nullptr);
    tp->AddToDrawGeomBuffer(&t);
    for (long l = 0; l < w.db->GetLayerCount(); ++l)
        for (long type = 0; type < 2; ++type)
            EXPECT_EQ(w.db->GetLayer(static_cast<int>(l))->GetDrawBufferCount(type), 0);
    // The one extra temporary is the geometry created just above; a copy left behind by any
    // transformed draw would raise the count further.
    EXPECT_EQ(DbfTemps(w), temps + 1);
    // Neither an owner nor a buffer holds this geometry, so the test has to delete it.
    tp->Delete();
}

TEST(LayerDrawBuffer, GarbageCollectionEmptiesTheBuffers)
{
    GgWorld w;
    DBD_GeomParent* o = w.NewOwner();
    o->SetGeometry(DbfPoly({{0, 0}, {1, 1}}, 0), 0, 0);
    SYS_Transform t;
    // Taken before the draws, so an equal count after the collection means no transformed copy
    // outlived it.
    const long temps = DbfTemps(w);
    o->DrawGeom(&t);
    o->DrawGeom(nullptr);
    ASSERT_EQ(DbfBuffered(w, 0).size(), 2u);
    // Pointers obtained from GetDrawBufferEntry must not be kept across this call, since it
    // empties the lists.
    w.db->CollectGarbage();
    EXPECT_TRUE(DbfBuffered(w, 0).empty());
    EXPECT_EQ(DbfTemps(w), temps);
}

}  // namespace
