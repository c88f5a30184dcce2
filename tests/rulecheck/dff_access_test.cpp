// Record access through the handles: creation and deletion through the
// type's control, stepping, names, keys, extents, data and the handle's
// hold on interface nodes.
#include <gtest/gtest.h>

#include <vector>

#include "rc_undo_world.h"

namespace {

TEST(DffAccess, CreateAndDeleteThroughTheTypeControl)
{
    RcUndoWorld w;
    ODB_DFF_Copper h;
    EXPECT_EQ(h.GetLast(), 0);  // no records yet
    EXPECT_FALSE(h.IsValid());
    ASSERT_EQ(h.Create(), 1);
    DB_DFF_Copper* first = h.GetRecord();
    h.Register();
    ASSERT_EQ(h.Create(), 1);  // registration follows the handle
    EXPECT_TRUE(h.IsRegistered());
    EXPECT_EQ(first->GetIntList().GetCount(), 0);
    DB_DFF_Copper* second = h.GetRecord();
    EXPECT_EQ(h.GetObjectCount(), 2);
    ODB_DFF_Copper last;
    EXPECT_EQ(last.GetLast(), 1);
    EXPECT_EQ(last.GetRecord(), second);
    EXPECT_EQ(last.GetPrev(), 1);
    EXPECT_EQ(last.GetRecord(), first);
    EXPECT_EQ(last.GetKey().low, DBM_Ref(first));
    EXPECT_EQ(last.GetKey().high, DBM_Ref(first));
    EXPECT_EQ(last.GetDB(), w.db);
    EXPECT_EQ(last.GetControl(), w.copper);
    // Deleting a selected record deselects it first and moves the handle to
    // the previous record; the first record leaves the handle unbound.
    h.SetSelected(1, 1);
    EXPECT_EQ(w.copper->GetSelectedCount(1), 1);
    h.Delete();
    EXPECT_EQ(w.copper->GetSelectedCount(1), 0);
    EXPECT_EQ(w.copper->GetSelectedCount(0), 0);
    EXPECT_EQ(h.GetRecord(), first);
    h.Delete();
    EXPECT_FALSE(h.IsValid());
    EXPECT_EQ(h.GetObjectCount(), 0);
    // Temporary records become permanent on request.
    ASSERT_EQ(h.CreateTemp(), 1);
    EXPECT_TRUE(h.GetRecord()->IsTemporary());
    EXPECT_EQ(h.GetObjectCount(), 0);
    h.ConvertFromTemp();
    EXPECT_EQ(h.GetObjectCount(), 1);
    EXPECT_EQ(*h.GetTempFlags(), 0x7fffffffu);
}

// Without a control of the type nothing is made and the handle stays.
TEST(DffAccess, NoControlNoRecord)
{
    RcWorld w;  // controls outside the controller table
    ODB_DFF_Mask h;
    EXPECT_EQ(h.Create(), 0);
    EXPECT_EQ(h.CreateTemp(), 0);
    EXPECT_FALSE(h.IsValid());
    EXPECT_EQ(h.GetObjectCount(), 0);
    EXPECT_EQ(h.GetTempFlags(), nullptr);
    EXPECT_EQ(ODB_DFF_Mask::GetEvent(nullptr), nullptr);
}

TEST(DffAccess, NamesOfTemplatesAndOthers)
{
    RcUndoWorld w;
    ODB_DFF_ThermalTemplate a, b, c;
    ASSERT_TRUE(a.Create() && b.Create() && c.Create());
    w.Checkpoint();
    b.SetName(SYS_String("relief 10"));
    c.SetName(SYS_String("relief 9"));
    SYS_String text;
    b.GetName(&text);
    EXPECT_STREQ(text, "relief 10");
    EXPECT_STREQ(b.GetNameText(), "relief 10");
    EXPECT_STREQ(a.GetNameText(), "");
    EXPECT_GT(b.GetNameLength(), 0);
    EXPECT_EQ(a.GetNameLength(), 0);
    EXPECT_GT(ODB_DFF_ThermalTemplate::CompareByName(b.GetRecord(), c.GetRecord()), 0);
    EXPECT_LT(ODB_DFF_ThermalTemplate::CompareByName(a.GetRecord(), c.GetRecord()), 0);
    // By name without regard to case; the empty name finds the unnamed one.
    ODB_DFF_ThermalTemplate h(b.GetRecord());
    h.Register();
    EXPECT_EQ(h.GetByName(SYS_String("RELIEF 9")), 1);
    EXPECT_EQ(h.GetRecord(), c.GetRecord());
    EXPECT_FALSE(h.IsRegistered());
    EXPECT_EQ(h.GetByName(SYS_String("")), 1);
    EXPECT_EQ(h.GetRecord(), a.GetRecord());
    EXPECT_EQ(h.GetByName(SYS_String("none")), 0);
    EXPECT_FALSE(h.IsValid());
    // The name comes back with undo.
    w.Checkpoint();
    w.db->Undo(0);
    EXPECT_STREQ(b.GetNameText(), "");
    // Other types: the empty name, no text, any name for GetByName("").
    ODB_DFF_Thermal t1, t2;
    ASSERT_TRUE(t1.Create() && t2.Create());
    EXPECT_EQ(t1.GetNameText(), nullptr);
    EXPECT_EQ(t1.GetNameLength(), 0);
    t1.GetName(&text);
    EXPECT_STREQ(text, "");
    t2.SetName(SYS_String("x"));  // only the undo hook and the notification
    EXPECT_EQ(t2.GetRecord()->GetState() & DFF_REC_NOTIFY_KIND, 3u << 24);
    ODB_DFF_Thermal k;
    EXPECT_EQ(k.GetByName(SYS_String("")), 1);
    EXPECT_EQ(k.GetRecord(), t1.GetRecord());
}

TEST(DffAccess, GeometryOfARecordWithoutGeometry)
{
    RcUndoWorld w;
    ODB_DFF_Copper h;
    ASSERT_EQ(h.Create(), 1);
    SYS_Box box(1, 2, 3, 4);
    EXPECT_EQ(h.GetExtents(&box), 1);
    EXPECT_EQ(box, SYS_Box(1066800000, 1066800000, -1066800000, -1066800000));
    EXPECT_EQ(h.GetLayerNumber(), 0);
    EXPECT_EQ(h.GetLength(), 0.0);
    h.Move(SYS_Point(5, 5));
    // Part selection gates the selected segments.
    EXPECT_EQ(h.GetNextSelectedSeg(static_cast<ODB_GeomIter*>(nullptr)), 0);
    w.Checkpoint();
    h.SetLayerNumber(2);
    EXPECT_EQ(h.GetRecord()->GetState() & DFF_REC_OBJECT, static_cast<uint32_t>(DFF_REC_OBJECT));
}

// The handle takes a node out of its record's list only when it is there.
TEST(DffAccess, UnregisterNodeAndPickPoint)
{
    RcUndoWorld w;
    ODB_DFF_Copper a, b, other;
    ASSERT_TRUE(a.Create() && other.Create());
    b = a;
    b.Register();
    other.Register();
    a.UnregisterNode(&other);  // another record's node
    EXPECT_TRUE(other.IsRegistered());
    a.UnregisterNode(&b);
    EXPECT_FALSE(b.IsRegistered());
    EXPECT_EQ(ODB_DFF_Copper::GetGroupHandleOf(&b), nullptr);
    SYS_Point p(9, 9);
    EXPECT_EQ(a.GetPickPoint(&p), 0);
    EXPECT_EQ(p, SYS_Point(9, 9));
    SYS_Point q(3, 4);
    a.SetPickPoint(&q, 9);
    EXPECT_EQ(a.GetPickPoint(&p), 1);
    EXPECT_EQ(p, q);
}

}  // namespace
