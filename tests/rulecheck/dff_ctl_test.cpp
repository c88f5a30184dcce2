// Typed controls: creation and deletion with undo, replay of created,
// deleted and modified records, the data copies and the notification marks.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "rc_undo_world.h"

namespace {

TEST(DffCtl, EntersTheControllerTable)
{
    RcUndoWorld w;
    EXPECT_EQ(w.db->GetCtl(3), w.tmpl);
    EXPECT_EQ(w.db->GetCtl(1), w.copper);
    EXPECT_EQ(w.tmpl->GetType(), 3);
    EXPECT_EQ(*w.tmpl->GetTempFlags(), 0x7fffffffu);
}

// A new control belongs to the database added last, not to the default one.
TEST(DffCtl, TakesTheDatabaseAddedLast)
{
    RcDB* first = new RcDB;
    RcDB* last = new RcDB;
    SDB::SetDefaultDB(first);
    {
        RcCopperCtl c;
        EXPECT_EQ(c.GetDB(), last);
        EXPECT_EQ(last->GetCtl(1), &c);
        EXPECT_EQ(first->GetCtl(1), nullptr);
        *last->GetCtlSlot(1) = nullptr;
    }
    SDB::SetDefaultDB(nullptr);
    delete last;
    delete first;
}

// Create, change and delete under checkpoints; undo gives back every record
// byte for byte at its address, redo the last state.
TEST(DffCtl, UndoAndRedoRestoreRecordsAtTheirAddresses)
{
    RcUndoWorld w;
    auto* a = static_cast<DB_DFF_ThermalTemplate*>(w.tmpl->OnCreateObject());
    auto* b = static_cast<DB_DFF_ThermalTemplate*>(w.tmpl->OnCreateObject());
    ASSERT_NE(a, nullptr);
    w.db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr));
    // State 1: a with id 7 centre (1, 2); b glued.
    ODB_DFF_ThermalTemplate ha(a), hb(b);
    a->RecordModifyData();
    a->GetData()->SetId(7);
    a->GetData()->SetCenter(SYS_Point(1, 2));
    hb.SetGlued(1, 3);
    std::vector<uint32_t> aData1 = RcBytes(a->GetData(), 16);
    w.db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr));
    // State 2: a's id changed, b deleted.
    a->RecordModifyData();
    a->GetData()->SetId(9);
    b->Delete();
    EXPECT_EQ(w.tmpl->GetRecordCount(), 1);
    std::vector<uint32_t> aData2 = RcBytes(a->GetData(), 16);

    w.db->Undo(0);
    ASSERT_EQ(w.tmpl->GetRecordCount(), 2);
    EXPECT_EQ(RcBytes(a->GetData(), 16), aData1);
    // Like its selection, a record's glue is not brought back by its image:
    // the record returns unglued and the glued count agrees.
    EXPECT_EQ(b->GetState() & DBR_GRA_GLUED, 0u);
    EXPECT_EQ(w.tmpl->GetGluedCount(), 0);
    EXPECT_EQ(b->GetData()->GetId(), -1);
    w.db->Undo(0);
    EXPECT_EQ(a->GetData()->GetId(), -1);
    EXPECT_EQ(b->GetState() & DBR_GRA_GLUED, 0u);
    w.db->Undo(0);
    EXPECT_EQ(w.tmpl->GetRecordCount(), 0);
    // Redo to the last state: the records come back at their addresses.
    w.db->Redo(0);
    ASSERT_EQ(w.tmpl->GetRecordCount(), 2);
    EXPECT_EQ(w.tmpl->GetFirstRecord(), a);
    EXPECT_EQ(w.tmpl->GetLastRecord(), b);
    w.db->Redo(0);
    EXPECT_EQ(RcBytes(a->GetData(), 16), aData1);
    w.db->Redo(0);
    EXPECT_EQ(RcBytes(a->GetData(), 16), aData2);
    EXPECT_EQ(w.tmpl->GetRecordCount(), 1);
    (void)ha;
}

// A body change (the template's ring words) comes back with undo, while a
// highlight made since stays.
TEST(DffCtl, UndoOfABodyKeepsLaterHighlight)
{
    RcUndoWorld w;
    auto* t = static_cast<DB_DFF_ThermalTemplate*>(w.tmpl->OnCreateObject());
    w.db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr));
    uint32_t* words = reinterpret_cast<uint32_t*>(t);
    t->RecordModifyObject();
    words[9] = 0x123450;  // first thermal word, as a ring change writes it
    words[10] = 3;        // count
    ODB_DFF_ThermalTemplate(t).SetHighlighted(1, 3);
    w.db->Undo(0);
    std::vector<uint32_t> after = RcBytes(t, sizeof(*t));
    EXPECT_EQ(after[9], 0u);
    EXPECT_EQ(after[10], 0u);
    EXPECT_EQ(after[0] & 0x300000, 0x100000u);
    w.db->Redo(0);
    EXPECT_EQ(words[9], 0x123450u);
    words[9] = 0, words[10] = 0;
}

// Clearing all selections, highlights and lights; selections come back
// through their undo entries.
TEST(DffCtl, ClearAllAndSelectionEntries)
{
    RcUndoWorld w;
    std::vector<DB_DFF_Copper*> r;
    for (int i = 0; i < 4; ++i)
        r.push_back(static_cast<DB_DFF_Copper*>(w.copper->OnCreateObject()));
    ODB_DFF_Copper h0(r[0]), h1(r[1]), h2(r[2]), h3(r[3]);
    h1.SetSelected(1, 1);
    h2.SetPartSelected(1);
    SYS_Point p(1, 1);
    h1.SetPickPoint(&p, 1);
    h0.SetHighlighted(1, 1);
    h3.SetPartHighlighted(1);
    h0.SetLighted(1, 1);
    h2.SetLighted(1, 1);
    EXPECT_EQ(w.copper->GetSelectedCount(0), 2);
    EXPECT_EQ(w.copper->GetSelectedCount(1), 2);
    EXPECT_EQ(w.copper->GetHighlightedCount(), 2);
    int redraws = w.db->redraws;
    w.copper->UnselectAll();
    EXPECT_EQ(w.db->redraws, redraws + 1);
    EXPECT_EQ(w.copper->GetSelectedCount(0), 0);
    EXPECT_EQ(w.copper->GetSelectedCount(1), 0);
    EXPECT_EQ(w.copper->GetSelLast(), nullptr);
    EXPECT_EQ(r[1]->GetIntList().GetCount(), 0);
    for (DB_DFF_Copper* x : r)
        EXPECT_EQ(x->GetState() & DFF_REC_SELECTION, 0u);
    w.copper->UnhighlightAll();
    EXPECT_EQ(w.copper->GetHighlightedCount(), 0);
    EXPECT_EQ(r[0]->GetState() & 0x300000, 0u);
    EXPECT_EQ(r[3]->GetState() & 0x300000, 0u);
    w.copper->UnlightAll(1);
    EXPECT_EQ(w.copper->GetLightedCount(), 0);
    EXPECT_EQ(r[0]->GetState() & DBR_GRA_LIGHTED, 0u);
    EXPECT_EQ(r[2]->GetState() & DBR_GRA_LIGHTED, 0u);
    h2.SetLighted(1, 1);
    w.copper->UnlightAll(0);
    EXPECT_EQ(r[2]->GetState() & DBR_GRA_LIGHTED, 0u);
    EXPECT_EQ(w.copper->GetLightedCount(), 0);
}

TEST(DffCtl, ContainersAndGroupPointers)
{
    RcUndoWorld w;
    auto* r = static_cast<DB_DFF_Copper*>(w.copper->OnCreateObject());
    ODB_Container c;
    w.copper->GetContainer(reinterpret_cast<const DBR_Group*>(r), &c);
    ASSERT_TRUE(c.IsValid());
    EXPECT_EQ(static_cast<ODB_DFF_Copper*>(c.GetPtr())->GetRecord(), r);
    EXPECT_FALSE(c->IsRegistered());
    w.copper->GetContainer(&r->GetGeomParent(), &c);
    EXPECT_EQ(static_cast<ODB_DFF_Copper*>(c.GetPtr())->GetRecord(), r);
    w.copper->GetContainer(static_cast<const DBD_GeomParent*>(nullptr), &c);
    EXPECT_FALSE(static_cast<ODB_DFF_Copper*>(c.GetPtr())->IsValid());
    auto* g = reinterpret_cast<DBR_Group*>(r);
    EXPECT_EQ(w.copper->GetUpdatedPointer(g), g);
}

TEST(DffCtl, DataCopiesWithoutRecording)
{
    RcUndoWorld w;
    w.db->EnableDBUndo(0);
    auto* r = static_cast<DB_DFF_Copper*>(w.copper->OnCreateObject());
    long freeBefore = w.copper->GetDataList().CountFreeBlocks();
    // Undo off: no copy, nothing recorded.
    EXPECT_EQ(w.copper->RecordModifyData(r), 0);
    EXPECT_EQ(w.copper->GetDataList().CountFreeBlocks(), freeBefore);
    auto* t = static_cast<DB_DFF_Copper*>(w.copper->OnCreateTempObject());
    EXPECT_TRUE(t->IsTemporary());
    EXPECT_EQ(w.copper->GetRecordCount(), 1);
    w.copper->OnConvertFromTemp(t);
    EXPECT_EQ(w.copper->GetRecordCount(), 2);
    EXPECT_EQ(w.copper->GetUsedSize(), 16 + 2 * 32 + 65536 - 4 * w.copper->GetDataList().CountFreeBlocks());
}

// The control records but the log is not running: the record gets a fresh
// copy of its data block all the same, and the block it had goes back.
TEST(DffCtl, DataCopiesWithTheLogInactiveGiveTheOldBlockBack)
{
    RcUndoWorld w;
    w.db->EnableDBUndo(0);
    auto* r = static_cast<DB_DFF_Copper*>(w.copper->OnCreateObject());
    ODB_DFF_Copper(r).SetDataFlags(0x1234);
    w.copper->SetUndoState(DBU_Ctl::kUndoEnabled | DBU_Ctl::kCheckpointSet);
    const long freeBefore = w.copper->GetDataList().CountFreeBlocks();
    for (int temp : {0, 1}) {
        SCOPED_TRACE(temp);
        DB_DFF_CopperData* old = r->GetData();
        EXPECT_EQ(temp ? w.copper->RecordModifyTempData(r) : w.copper->RecordModifyData(r), 0);
        EXPECT_NE(r->GetData(), old);
        EXPECT_EQ(r->GetData()->GetWord(), 0x1234u);
        EXPECT_EQ(w.copper->GetDataList().CountFreeBlocks(), freeBefore);
    }
    w.copper->SetUndoState(0);
}

TEST(DffCtl, NotificationMarks)
{
    RcUndoWorld w;
    w.db->EnableDBUndo(0);
    auto* r = static_cast<DB_DFF_Copper*>(w.copper->OnCreateObject());
    w.copper->NotifyObjectAdded(r);
    w.copper->NotifyDataChanged(r);
    EXPECT_EQ(r->GetState() & DFF_REC_NOTIFY_KIND, 0x1000000u);
    EXPECT_EQ(w.copper->pending_count, 1);
    w.copper->NotifyObjectDeleted(r);
    EXPECT_EQ(r->GetState() & DFF_REC_NOTIFY_KIND, 0u);
    EXPECT_EQ(w.copper->pending_count, 0);
    auto* t = static_cast<DB_DFF_Copper*>(w.copper->OnCreateTempObject());
    w.copper->NotifyDataChanged(t);
    EXPECT_EQ(w.copper->pending_count, 0);
    w.copper->DeleteObject(t);
}

}  // namespace

namespace {

// A selection made before a checkpoint comes back when an undo has cleared
// it; a discarded deletion gives its data block back.
TEST(DffCtl, SelectionEntriesAndDiscardedBlocks)
{
    RcUndoWorld w;
    auto* a = static_cast<DB_DFF_Copper*>(w.copper->OnCreateObject());
    auto* b = static_cast<DB_DFF_Copper*>(w.copper->OnCreateObject());
    ODB_DFF_Copper hb(b);
    hb.SetSelected(1, 1);
    w.db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr));
    w.db->RecordSelection();
    a->RecordModifyData();
    w.db->Undo(0);
    EXPECT_TRUE(hb.IsSelected(-2));
    EXPECT_EQ(w.copper->GetSelectedCount(1), 1);
    EXPECT_EQ(w.copper->GetFirstRecord(), b);

    // Deletion entry discarded: its block returns to the free list.
    long freeBefore = w.copper->GetDataList().CountFreeBlocks();
    DBU_Data e;
    std::memset(static_cast<void*>(&e), 0, sizeof(e));
    DB_DFF_CopperData* block = w.copper->GetDataList().AllocateBlock(w.copper->ArenaRef());
    e.SetFlags(DBU_DELETE_OBJECT);
    e.SetValue(DBM_Ref(block));
    w.copper->MarkUndoData(&e, 1);
    EXPECT_EQ(block->GetWord(), DFF_REC_MOVED);
    w.copper->MarkUndoData(&e, 0);
    EXPECT_EQ(block->GetWord(), 0u);
    w.copper->RemoveUndoData(&e);
    EXPECT_EQ(e.GetValue(), 0u);
    EXPECT_EQ(w.copper->GetDataList().CountFreeBlocks(), freeBefore);
}

}  // namespace

namespace {

TEST(DffCtl, RecordsByName)
{
    RcUndoWorld w;
    w.db->EnableDBUndo(0);
    auto* a = static_cast<DB_DFF_ThermalTemplate*>(w.tmpl->OnCreateObject());
    auto* b = static_cast<DB_DFF_ThermalTemplate*>(w.tmpl->OnCreateObject());
    b->GetNameParent().SetName(SYS_String("Relief"));
    EXPECT_EQ(w.tmpl->GetHandleByName(SYS_String("Relief")), static_cast<int>(DBM_Ref(b)));
    EXPECT_EQ(w.tmpl->GetHandleByName(SYS_String("relief")), 0);
    EXPECT_EQ(w.tmpl->GetHandleByName(SYS_String("")), static_cast<int>(DBM_Ref(a)));
    ODB_Container c;
    EXPECT_EQ(w.tmpl->GetContainer(SYS_String("RELIEF"), &c), 1);
    EXPECT_EQ(static_cast<ODB_DFF_ThermalTemplate*>(c.GetPtr())->GetRecord(), b);
    EXPECT_EQ(w.tmpl->GetContainer(SYS_String("other"), &c), 0);
    EXPECT_EQ(static_cast<ODB_DFF_ThermalTemplate*>(c.GetPtr())->GetRecord(), b);
    // A type without names matches only the empty name.
    auto* k = static_cast<DB_DFF_Copper*>(w.copper->OnCreateObject());
    EXPECT_EQ(w.copper->GetContainer(SYS_String(""), &c), 1);
    EXPECT_EQ(static_cast<ODB_DFF_Copper*>(c.GetPtr())->GetRecord(), k);
    EXPECT_EQ(w.copper->GetContainer(SYS_String("x"), &c), 0);
}

}  // namespace

namespace {

struct RcListener : SCC_EventNode<int> {
    int OnNotification(int code, int* p) override
    {
        got.push_back({code, p});
        return 0;
    }
    std::vector<std::pair<int, void*>> got;
};

TEST(DffCtl, NotificationsThroughTheTypeEvent)
{
    RcUndoWorld w;
    w.db->EnableDBUndo(0);
    SCC_Notifier source;
    RcListener l;
    l.Append(&source);
    w.copper->SetEvent(&source, 0);
    EXPECT_EQ(w.copper->GetEvent(0), &DFF_ClassEvent<DB_DFF_Copper>::Event());

    auto* a = static_cast<DB_DFF_Copper*>(w.copper->OnCreateObject());
    auto* b = static_cast<DB_DFF_Copper*>(w.copper->OnCreateObject());
    w.copper->Notify();  // nothing pending: nothing sent
    EXPECT_TRUE(l.got.empty());
    w.copper->NotifyObjectAdded(a);
    w.copper->NotifyDataChanged(a);  // sent once, as added
    w.copper->NotifyDataChanged(b);
    w.copper->Notify();
    ASSERT_EQ(l.got.size(), 2u);
    EXPECT_EQ(l.got[0], (std::pair<int, void*>(1, a)));
    EXPECT_EQ(l.got[1], (std::pair<int, void*>(3, b)));
    EXPECT_EQ(w.copper->pending_count, 0);
    // A selection is sent as a change and marks the selection changed.
    ODB_DFF_Copper(b).SetSelected(1, 1);
    l.got.clear();
    w.copper->Notify();
    ASSERT_EQ(l.got.size(), 1u);
    EXPECT_EQ(l.got[0], (std::pair<int, void*>(3, b)));
    EXPECT_TRUE(w.copper->IsSelChanged());
    EXPECT_EQ(b->GetState() & DFF_REC_SEL_MARK, DFF_REC_SEL_MARK);
    // A deletion is sent at once; codes 5 to 7.
    l.got.clear();
    a->Delete();
    w.copper->Notify(5);
    w.copper->Notify(6);
    w.copper->Notify(4);
    w.copper->OnDBActivate(0);
    ASSERT_EQ(l.got.size(), 4u);
    EXPECT_EQ(l.got[0], (std::pair<int, void*>(2, a)));
    EXPECT_EQ(l.got[1].first, 5);
    EXPECT_EQ(l.got[2].first, 6);
    EXPECT_EQ(l.got[3].first, 6);
}

}  // namespace
