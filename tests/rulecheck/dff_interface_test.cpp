// Interface undo entries of the handles through the real undo log: the
// replay of a handle's binding, its chain when entries are discarded, and
// the database's going.
#include <gtest/gtest.h>

#include <vector>

#include "rc_undo_world.h"

namespace {

DB_DFF_Copper* RiNew(RcUndoWorld& w)
{
    return static_cast<DB_DFF_Copper*>(w.copper->OnCreateObject());
}

// The nodes of a record's interface list, head first.
std::vector<DBR_IntNode*> RiNodes(DB_DFF_Record* r)
{
    std::vector<DBR_IntNode*> v;
    DBR_IntNode* head = r->GetIntList().GetHead();
    for (DBR_IntNode* n = head; n; n = n->GetNextNode() == head ? nullptr : n->GetNextNode())
        v.push_back(n);
    return v;
}

// Undo puts a registered handle back on the record it designated when it
// recorded, registered there; redo moves it on again.
TEST(DffInterface, UndoAndRedoMoveTheHandle)
{
    RcUndoWorld w;
    DB_DFF_Copper* a = RiNew(w);
    DB_DFF_Copper* b = RiNew(w);
    ODB_DFF_Copper h(a);
    h.Register();
    w.Checkpoint();
    h.RecordInterface(0);
    ASSERT_TRUE(h.IsInterfaceRecorded());
    h = ODB_DFF_Copper(b);
    EXPECT_EQ(RiNodes(b), std::vector<DBR_IntNode*>{&h});
    w.Checkpoint();
    w.db->Undo(0);
    EXPECT_EQ(h.GetRecord(), a);
    EXPECT_EQ(RiNodes(a), std::vector<DBR_IntNode*>{&h});
    EXPECT_TRUE(RiNodes(b).empty());
    w.db->Redo(0);
    EXPECT_EQ(h.GetRecord(), b);
    EXPECT_EQ(RiNodes(b), std::vector<DBR_IntNode*>{&h});
    EXPECT_TRUE(RiNodes(a).empty());
}

// The handle that recorded is found again after it unregistered and another
// handle took its slot in the node table.
TEST(DffInterface, ReplayFindsTheHandleAfterItRegisteredAgain)
{
    RcUndoWorld w;
    DB_DFF_Copper* a = RiNew(w);
    DB_DFF_Copper* b = RiNew(w);
    ODB_DFF_Copper h(a), g(b);
    h.Register();
    w.Checkpoint();
    h.RecordInterface(0);
    const uint32_t slot = h.GetNodeId();
    h.Unregister();
    g.Register();
    ASSERT_EQ(g.GetNodeId(), slot);
    h = g;
    h.Register();
    w.Checkpoint();
    w.db->Undo(0);
    EXPECT_EQ(h.GetRecord(), a);
    EXPECT_EQ(g.GetRecord(), b);
    EXPECT_EQ(RiNodes(a), std::vector<DBR_IntNode*>{&h});
    EXPECT_EQ(RiNodes(b), std::vector<DBR_IntNode*>{&g});
}

// An unregistered handle ends registered with the record the replay gives it.
TEST(DffInterface, ReplayRegistersAnUnregisteredHandle)
{
    RcUndoWorld w;
    DB_DFF_Copper* a = RiNew(w);
    DB_DFF_Copper* b = RiNew(w);
    ODB_DFF_Copper h(a);
    w.Checkpoint();
    h.RecordInterface(0);
    h = ODB_DFF_Copper(b);
    EXPECT_FALSE(h.IsRegistered());
    w.Checkpoint();
    w.db->Undo(0);
    EXPECT_EQ(h.GetRecord(), a);
    EXPECT_EQ(RiNodes(a), std::vector<DBR_IntNode*>{&h});
}

// Deleting a record whose registered handle has recorded continues the
// handle's chain; undoing the deletion binds the handle again, redoing it
// leaves the handle empty.
TEST(DffInterface, DeletionAndItsUndoCarryTheHandle)
{
    RcUndoWorld w;
    DB_DFF_Copper* a = RiNew(w);
    ODB_DFF_Copper h(a), other(a);
    h.Register();
    other.Register();
    w.Checkpoint();
    h.RecordInterface(0);
    DBU_Data* first = h.GetInterfaceEntry();
    w.Checkpoint();
    a->Delete();
    EXPECT_FALSE(h.IsValid());
    EXPECT_FALSE(other.IsValid());
    ASSERT_NE(h.GetInterfaceEntry(), first);
    EXPECT_EQ(h.GetInterfaceEntry()->GetFlags(), DBU_MODIFY_INTERFACE | DBU_CHAINED);
    EXPECT_EQ(h.GetInterfaceEntry()->GetValue(), DBM_Ref(first));
    w.db->Undo(0);
    ASSERT_EQ(w.copper->GetFirstRecord(), a);
    EXPECT_EQ(h.GetRecord(), a);
    EXPECT_EQ(RiNodes(a), std::vector<DBR_IntNode*>{&h});
    EXPECT_FALSE(other.IsValid());  // it never recorded
    w.db->Redo(0);
    EXPECT_EQ(w.copper->GetRecordCount(), 0);
    EXPECT_FALSE(h.IsValid());
    EXPECT_FALSE(h.IsRegistered());
}

// RecordInterface with others: every other node of the list records too.
TEST(DffInterface, RecordInterfaceTellsTheOtherNodes)
{
    RcUndoWorld w;
    DB_DFF_Copper* a = RiNew(w);
    ODB_DFF_Copper h(a), g(a), k(a);
    h.Register();
    g.Register();
    w.Checkpoint();
    h.RecordInterface(1);
    EXPECT_TRUE(h.IsInterfaceRecorded());
    EXPECT_TRUE(g.IsInterfaceRecorded());
    EXPECT_FALSE(k.IsInterfaceRecorded());
    // Without undo the entry is dropped.
    w.db->EnableDBUndo(0);
    h.RecordInterface(0);
    EXPECT_FALSE(h.IsInterfaceRecorded());
    w.db->EnableDBUndo(1);
}

// Discarding entries of a chain of three (newest first: e3, e2, e1, the
// last naming the handle).
TEST(DffInterface, DiscardedEntriesLeaveTheChain)
{
    enum Which { kNewest, kMiddle, kLast };
    struct Case {
        const char* name;
        Which removed;
    };
    const Case cases[] = {{"newest", kNewest}, {"middle", kMiddle}, {"last", kLast}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RcUndoWorld w;
        DB_DFF_Copper* a = RiNew(w);
        ODB_DFF_Copper h(a);
        h.Register();
        w.Checkpoint();
        std::vector<DBU_Data*> e;
        for (int i = 0; i < 3; ++i) {
            h.RecordInterface(0);
            e.push_back(h.GetInterfaceEntry());
        }
        const uint32_t name = e[0]->GetValue();
        ASSERT_EQ(name, h.GetUndoName());
        DBU_Data* gone = e[c.removed == kNewest ? 2 : c.removed == kMiddle ? 1 : 0];
        w.copper->RemoveUndoData(gone);
        EXPECT_EQ(gone->GetFlags(), DBU_NOP);
        if (c.removed == kNewest) {
            EXPECT_EQ(h.GetInterfaceEntry(), e[1]);
            EXPECT_EQ(e[1]->GetValue(), DBM_Ref(e[0]));
        } else if (c.removed == kMiddle) {
            EXPECT_EQ(h.GetInterfaceEntry(), e[2]);
            EXPECT_EQ(e[2]->GetValue(), DBM_Ref(e[0]));
            EXPECT_EQ(e[2]->GetFlags(), DBU_MODIFY_INTERFACE | DBU_CHAINED);
        } else {
            EXPECT_EQ(h.GetInterfaceEntry(), e[2]);
            EXPECT_EQ(e[1]->GetValue(), name);
            EXPECT_EQ(e[1]->GetFlags(), static_cast<uint32_t>(DBU_MODIFY_INTERFACE));
        }
    }
}

// The log drops a redo tail: the handle's chain goes back to what stays.
TEST(DffInterface, DroppedRedoTailShortensTheChain)
{
    RcUndoWorld w;
    DB_DFF_Copper* a = RiNew(w);
    DB_DFF_Copper* b = RiNew(w);
    ODB_DFF_Copper h(a);
    h.Register();
    w.Checkpoint();
    h.RecordInterface(0);
    DBU_Data* kept = h.GetInterfaceEntry();
    w.Checkpoint();
    h.RecordInterface(0);
    h.RecordInterface(0);
    h = ODB_DFF_Copper(b);
    w.Checkpoint();
    w.db->Undo(0);
    EXPECT_EQ(h.GetRecord(), a);
    // A new change drops the undone step.
    b->RecordModifyObject();
    EXPECT_EQ(h.GetInterfaceEntry(), kept);
    EXPECT_EQ(kept->GetFlags(), static_cast<uint32_t>(DBU_MODIFY_INTERFACE));
}

// The database goes: the handles forget their entries. A handle destroyed
// while its entries stay in the log is not mistaken for another.
TEST(DffInterface, EntriesOfGoneHandlesAndDatabases)
{
    RcUndoWorld w;
    DB_DFF_Copper* a = RiNew(w);
    DB_DFF_Copper* b = RiNew(w);
    ODB_DFF_Copper h(a);
    h.Register();
    w.Checkpoint();
    h.RecordInterface(0);
    w.db->OnBeforeDeleteDB();
    EXPECT_FALSE(h.IsInterfaceRecorded());

    w.Checkpoint();
    {
        ODB_DFF_Copper gone(a);
        gone.Register();
        gone.RecordInterface(0);
        // Without undo the destructor leaves the entries in the log.
        w.db->EnableDBUndo(0);
    }
    w.db->EnableDBUndo(1);
    ODB_DFF_Copper next(b);
    next.Register();
    w.db->Undo(0);
    EXPECT_EQ(next.GetRecord(), b);
    EXPECT_EQ(RiNodes(b), std::vector<DBR_IntNode*>{&next});
}

}  // namespace
