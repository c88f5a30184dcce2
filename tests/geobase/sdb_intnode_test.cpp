// Interface nodes: the display operations over the hooks, the record's
// circular list (registration, removal by key, user data, the record's
// deletion), the 32-bit node names, the owning container and pick points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdb_intnode.h"

namespace {

// A node that logs its hook calls; `keep` answers OnDelete.
struct GgProbe : DBR_IntNode {
    explicit GgProbe(std::vector<std::string>* log, long type = 42, int keep = 1)
        : log(log), type(type), keep(keep)
    {
    }
    ~GgProbe() override { log->push_back("dtor"); }
    long GetType() const override { return type; }
    int OnDelete() override
    {
        log->push_back("delete");
        return !keep;
    }
    void OnDeleteInterface() override { log->push_back("interface"); }
    void* OnGetUserData(int key) override { return key == userKey ? &value : nullptr; }
    int OnSetUserData(int key, void* data) override
    {
        if (key != userKey)
            return 0;
        value = *static_cast<int*>(data);
        return 1;
    }
    int GetExtents(SYS_Box* box, long) override
    {
        if (!extents)
            return 0;
        *box = SYS_Box(at.x, at.y, at.x + 10, at.y + 10);
        return 1;
    }
    unsigned long ProcessGetGraFlag(long t) override
    {
        log->push_back("get " + std::to_string(t));
        return flags;
    }
    int ProcessGraFlag(unsigned long mask, int on, long t) override
    {
        log->push_back("gra " + std::to_string(mask) + " " + std::to_string(on) + " " + std::to_string(t));
        return graResult;
    }
    void ProcessMove(SYS_Point& offset, long) override
    {
        at = SYS_Point(at.x + offset.x, at.y + offset.y);
        log->push_back("move");
    }
    void ProcessRedraw(long t, SYS_Box* box) override
    {
        std::string s = "redraw ";
        s += std::to_string(t);
        if (box) {
            s += " ";
            s += std::to_string(box->GetLeft());
            s += ",";
            s += std::to_string(box->GetLower());
            s += ",";
            s += std::to_string(box->GetRight());
            s += ",";
            s += std::to_string(box->GetUpper());
        }
        log->push_back(s);
    }

    std::vector<std::string>* log;
    long type;
    int keep;
    int userKey = 7;
    int value = 0;
    int extents = 1;
    int graResult = 1;
    unsigned long flags = 0;
    SYS_Point at{0, 0};
};

std::vector<DBR_IntNode*> GgOrder(const DBR_IntList& l)
{
    std::vector<DBR_IntNode*> v;
    DBR_IntNode* h = l.GetHead();
    if (!h)
        return v;
    DBR_IntNode* n = h;
    do {
        v.push_back(n);
        EXPECT_EQ(n->GetNextNode()->GetPrevNode(), n);
        n = n->GetNextNode();
    } while (n != h);
    return v;
}

TEST(InterfaceNodes, ListKeepsRegistrationOrderAndNames)
{
    std::vector<std::string> log;
    GgProbe a(&log), b(&log), c(&log);
    const long base = DBR_IntNode::GetRegisteredCount();
    DBR_IntList list;
    EXPECT_FALSE(a.IsRegistered());
    EXPECT_EQ(a.GetNodeId(), 0u);
    list.Register(&a);
    list.Register(&a);  // the only node again: still alone
    EXPECT_EQ(GgOrder(list), (std::vector<DBR_IntNode*>{&a}));
    list.Register(&b);
    list.Register(&c);
    EXPECT_EQ(GgOrder(list), (std::vector<DBR_IntNode*>{&a, &b, &c}));
    EXPECT_EQ(DBR_IntNode::GetRegisteredCount(), base + 3);
    EXPECT_NE(b.GetNodeId(), 0u);
    EXPECT_EQ(DBR_IntNode::FromNodeId(b.GetNodeId()), &b);
    // Registering a linked node moves it to the tail.
    list.Register(&a);
    EXPECT_EQ(GgOrder(list), (std::vector<DBR_IntNode*>{&b, &c, &a}));
    // The head passes on to its next node.
    list.Unregister(&b);
    EXPECT_EQ(GgOrder(list), (std::vector<DBR_IntNode*>{&c, &a}));
    EXPECT_FALSE(b.IsRegistered());
    EXPECT_EQ(b.GetNodeId(), 0u);
    list.Unregister(&c);
    list.Unregister(&a);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(DBR_IntNode::GetRegisteredCount(), base);
    // A copy starts unregistered.
    list.Register(&a);
    GgProbe copy(a);
    EXPECT_FALSE(copy.IsRegistered());
    list.Unregister(&a);
}

// The undo name outlives unregistering and registering again, differs
// between nodes, and is not handed out again once its node is gone.
TEST(InterfaceNodes, UndoNameLastsWithTheNode)
{
    std::vector<std::string> log;
    GgProbe a(&log), b(&log);
    EXPECT_EQ(a.GetUndoName(), 0u);
    const uint32_t name = a.TakeUndoName();
    ASSERT_NE(name, 0u);
    EXPECT_EQ(a.TakeUndoName(), name);
    EXPECT_NE(b.TakeUndoName(), name);
    DBR_IntList list;
    list.Register(&b);
    list.Register(&a);
    const uint32_t slot = a.GetNodeId();
    list.Unregister(&b);
    list.Unregister(&a);
    list.Register(&b);  // takes a's old slot
    list.Register(&a);
    EXPECT_NE(a.GetNodeId(), slot);
    EXPECT_EQ(a.GetUndoName(), name);
    EXPECT_EQ(DBR_IntNode::FromUndoName(name), &a);
    list.Unregister(&a);
    EXPECT_EQ(DBR_IntNode::FromUndoName(name), &a);
    // A copy has a name of its own.
    GgProbe copy(a);
    EXPECT_EQ(copy.GetUndoName(), 0u);
    list.Unregister(&b);
    uint32_t gone;
    {
        GgProbe c(&log);
        gone = c.TakeUndoName();
        EXPECT_EQ(DBR_IntNode::FromUndoName(gone), &c);
    }
    EXPECT_EQ(DBR_IntNode::FromUndoName(gone), nullptr);
    GgProbe d(&log);
    EXPECT_GT(d.TakeUndoName(), gone);
    EXPECT_EQ(DBR_IntNode::FromUndoName(0), nullptr);
}

TEST(InterfaceNodes, UserDataGoesToTheFirstNodeThatAnswers)
{
    std::vector<std::string> log;
    GgProbe a(&log), b(&log), c(&log);
    a.userKey = 1;
    b.userKey = 2;
    c.userKey = 2;
    DBR_IntList list;
    list.Register(&a);
    list.Register(&b);
    list.Register(&c);
    EXPECT_EQ(list.GetUserData(2), &b.value);
    EXPECT_EQ(list.GetUserData(3), nullptr);
    int v = 5;
    list.SetUserData(2, &v);
    EXPECT_EQ(b.value, 5);
    EXPECT_EQ(c.value, 0);
    // No node answers: nothing changes, nothing is destroyed.
    list.Unregister(9);
    EXPECT_EQ(GgOrder(list).size(), 3u);
    EXPECT_TRUE(log.empty());
    list.Unregister(&a);
    list.Unregister(&b);
    list.Unregister(&c);
}

TEST(InterfaceNodes, RecordDeletionDestroysTransientNodesOnly)
{
    std::vector<std::string> log;
    GgProbe handle(&log, 42, 1);
    auto* transient = new GgProbe(&log, 43, 0);
    const long base = DBR_IntNode::GetRegisteredCount();
    {
        DBR_IntList list;
        list.Register(&handle);
        list.Register(transient);
        list.OnDeleteInterface();
        EXPECT_EQ(log, (std::vector<std::string>{"interface", "interface"}));
        log.clear();
        list.OnDelete();
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(log, (std::vector<std::string>{"delete", "delete", "dtor"}));
        EXPECT_FALSE(handle.IsRegistered());
        EXPECT_EQ(DBR_IntNode::GetRegisteredCount(), base);
    }
    // A list read back from a file forgets its stale head.
    DBR_IntList list;
    list.Register(&handle);
    DBR_IntList copy = list;
    copy.UpdatePointers(nullptr);
    EXPECT_FALSE(copy.IsEmpty());
    DBM_AddressTable* table = reinterpret_cast<DBM_AddressTable*>(&copy);
    copy.UpdatePointers(table);
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_TRUE(handle.IsRegistered());
    list.Unregister(&handle);
}

TEST(InterfaceNodes, DisplayOperationsCallTheHooks)
{
    std::vector<std::string> log;
    GgProbe n(&log, 42);
    EXPECT_EQ(n.Select(1, -2), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"gra 65536 1 42", "redraw 42"}));
    log.clear();
    n.graResult = 0;
    EXPECT_EQ(n.Select(0, 5), 0);
    EXPECT_EQ(n.SetSelected(1, -2), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"gra 65536 0 5", "gra 65536 1 42"}));
    log.clear();
    n.Erase(3);
    n.Unlight(3);
    EXPECT_EQ(log, (std::vector<std::string>{"gra 262144 1 3", "redraw 3", "gra 32768 0 3", "redraw 3"}));
    n.flags = DBR_GRA_SELECTED | DBR_GRA_PART_ERASED;
    EXPECT_EQ(n.IsSelected(-2), 1);
    EXPECT_EQ(n.IsErased(-2), 0);
    EXPECT_EQ(n.IsPartErased(), 1);
    EXPECT_EQ(n.IsPartSelected(), 0);
    // Move: without redraw only the move; with it the union of both boxes.
    log.clear();
    SYS_Point off(5, 0);
    n.Move(off, 0, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"move"}));
    log.clear();
    n.Move(off, 1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"move", "redraw 1 5,0,20,10"}));
    log.clear();
    n.extents = 0;
    n.Move(off, 1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"move"}));
}

TEST(InterfaceNodes, ContainerOwnsItsNode)
{
    std::vector<std::string> log;
    {
        ODB_Container c;
        EXPECT_FALSE(c.IsValid());
        c = *new GgProbe(&log, 42);
        EXPECT_TRUE(c.IsValid());
        EXPECT_EQ(c.GetType(), 42);
        EXPECT_EQ(c.Select(1), 1);
        EXPECT_EQ(log, (std::vector<std::string>{"gra 65536 1 42", "redraw 42"}));
        log.clear();
        c = *new GgProbe(&log, 50);
        EXPECT_EQ(log, (std::vector<std::string>{"dtor"}));
        EXPECT_EQ(c->GetType(), 50);
    }
    EXPECT_EQ(log.back(), "dtor");
}

TEST(PickPoint, AnswersItsKeyOnly)
{
    SDB_PickPoint p(SYS_Point(3, 4));
    auto* at = static_cast<SYS_Point*>(p.OnGetUserData(DBR_PICKPOINT_KEY));
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(*at, SYS_Point(3, 4));
    for (int key : {10001, 0, -1})
        EXPECT_EQ(p.OnGetUserData(key), nullptr);
    SYS_Point q(7, 8);
    EXPECT_EQ(p.OnSetUserData(10001, &q), 0);
    EXPECT_EQ(*at, SYS_Point(3, 4));
    EXPECT_EQ(p.OnSetUserData(DBR_PICKPOINT_KEY, &q), 1);
    EXPECT_EQ(*at, SYS_Point(7, 8));
    EXPECT_EQ(p.GetType(), 10000);
    EXPECT_EQ(p.OnDelete(), 1);
}

TEST(PickPoint, OneOnARecordAndGoneWithIt)
{
    std::vector<std::string> log;
    GgProbe handle(&log, 42, 1);
    const long base = DBR_IntNode::GetRegisteredCount();
    DBR_IntList list;
    EXPECT_EQ(list.GetUserData(DBR_PICKPOINT_KEY), nullptr);
    list.Register(&handle);
    ASSERT_EQ(SDB_PickPoint::SetRecordPickPoint(list, SYS_Point(1, 2)), 1);
    ASSERT_EQ(SDB_PickPoint::SetRecordPickPoint(list, SYS_Point(5, 6)), 1);
    EXPECT_EQ(list.GetCount(), 2);
    auto* at = static_cast<SYS_Point*>(list.GetUserData(DBR_PICKPOINT_KEY));
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(*at, SYS_Point(5, 6));
    // A copy of the registered pick point is not registered.
    auto* node = static_cast<SDB_PickPoint*>(GgOrder(list)[1]);
    EXPECT_TRUE(node->IsRegistered());
    SDB_PickPoint copy(*node);
    EXPECT_FALSE(copy.IsRegistered());
    EXPECT_EQ(*static_cast<SYS_Point*>(copy.OnGetUserData(DBR_PICKPOINT_KEY)), SYS_Point(5, 6));
    // Removal by key destroys it.
    list.Unregister(DBR_PICKPOINT_KEY);
    EXPECT_EQ(list.GetUserData(DBR_PICKPOINT_KEY), nullptr);
    EXPECT_EQ(list.GetCount(), 1);
    // The record's deletion destroys it and leaves the handle alive.
    SDB_PickPoint::SetRecordPickPoint(list, SYS_Point(9, 9));
    EXPECT_EQ(DBR_IntNode::GetRegisteredCount(), base + 2);
    list.OnDelete();
    EXPECT_EQ(DBR_IntNode::GetRegisteredCount(), base);
    EXPECT_FALSE(handle.IsRegistered());
    EXPECT_EQ(log, (std::vector<std::string>{"delete"}));
}

}  // namespace
