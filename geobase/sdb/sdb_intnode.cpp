// Interface nodes: the process-wide table that names registered nodes in
// 32-bit words, the display operations over the node's hooks, the record's
// circular list of nodes, the owning container and the pick point.
#include "sdb_intnode.h"

#include <new>
#include <unordered_map>
#include <vector>

namespace {

// Slot 0 is never handed out: a name of 0 means no node.
struct NodeTable {
    std::vector<DBR_IntNode*> slots{nullptr};
    std::vector<uint32_t> free;
    long used = 0;
};

NodeTable& node_table()
{
    static NodeTable t;
    return t;
}

// Undo names: a counter that never wraps (0 stays "no name") and the living
// nodes that took one.
struct UndoNameTable {
    std::unordered_map<uint32_t, DBR_IntNode*> nodes;
    uint32_t last = 0;
};

UndoNameTable& undo_name_table()
{
    static UndoNameTable t;
    return t;
}

}  // namespace

// ---------------------------------------------------------------------------
// The node.

DBR_IntNode::~DBR_IntNode()
{
    ClearLinks();
    if (m_undoName)
        undo_name_table().nodes.erase(m_undoName);
}

uint32_t DBR_IntNode::TakeUndoName()
{
    if (m_undoName)
        return m_undoName;
    UndoNameTable& t = undo_name_table();
    if (t.last == 0xFFFFFFFFu)
        return 0;
    try {
        t.nodes.emplace(t.last + 1, this);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    m_undoName = ++t.last;
    return m_undoName;
}

DBR_IntNode* DBR_IntNode::FromUndoName(uint32_t name)
{
    if (!name)
        return nullptr;
    UndoNameTable& t = undo_name_table();
    auto it = t.nodes.find(name);
    return it == t.nodes.end() ? nullptr : it->second;
}

int DBR_IntNode::TakeId()
{
    if (m_id)
        return 1;
    NodeTable& t = node_table();
    try {
        if (t.free.empty()) {
            if (t.slots.size() >= 0xFFFFFFFFu)
                return 0;
            t.free.reserve(t.slots.size());
            t.slots.push_back(this);
            m_id = static_cast<uint32_t>(t.slots.size() - 1);
        } else {
            m_id = t.free.back();
            t.free.pop_back();
            t.slots[m_id] = this;
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    ++t.used;
    return 1;
}

void DBR_IntNode::ReleaseId()
{
    if (!m_id)
        return;
    NodeTable& t = node_table();
    t.slots[m_id] = nullptr;
    // The free list was reserved to the table's size when the slot was made.
    t.free.push_back(m_id);
    --t.used;
    m_id = 0;
}

DBR_IntNode* DBR_IntNode::FromNodeId(uint32_t id)
{
    NodeTable& t = node_table();
    return id < t.slots.size() ? t.slots[id] : nullptr;
}

long DBR_IntNode::GetRegisteredCount()
{
    return node_table().used;
}

int DBR_IntNode::GetQueryInfo(SYS_String* text)
{
    *text = SYS_String("");
    return 0;
}

void DBR_IntNode::GetResume(SYS_String* text)
{
    *text = SYS_String("");
}

int DBR_IntNode::Select(int on, long type)
{
    if (type == -2)
        type = GetType();
    if (!ProcessGraFlag(DBR_GRA_SELECT, on, type))
        return 0;
    ProcessRedraw(type, nullptr);
    return 1;
}

int DBR_IntNode::SetSelected(int on, long type)
{
    if (type == -2)
        type = GetType();
    return ProcessGraFlag(DBR_GRA_SELECT, on, type);
}

void DBR_IntNode::Move(SYS_Point& offset, int redraw, long type)
{
    SYS_Box before = SYS_Box::Void();
    SYS_Box after = SYS_Box::Void();
    if (redraw)
        GetExtents(&before, type);
    ProcessMove(offset, type);
    if (redraw && GetExtents(&after, type)) {
        before.Combine(after);
        ProcessRedraw(type, &before);
    }
}

// ---------------------------------------------------------------------------
// The list.

int DBR_IntList::Register(DBR_IntNode* node)
{
    if (!node)
        return 0;
    if (node->IsRegistered())
        Unregister(node);
    if (!node->TakeId())
        return 0;
    DBR_IntNode* head = GetHead();
    if (!head) {
        node->m_next = node->m_prev = node;
        m_head = node->m_id;
        return 1;
    }
    DBR_IntNode* tail = head->m_prev;
    node->m_next = head;
    node->m_prev = tail;
    tail->m_next = node;
    head->m_prev = node;
    return 1;
}

void DBR_IntList::Unregister(DBR_IntNode* node)
{
    if (!node)
        return;
    DBR_IntNode* head = GetHead();
    if (node->IsRegistered() && head) {
        if (node == head)
            m_head = node->m_next == node ? 0 : node->m_next->m_id;
        node->m_prev->m_next = node->m_next;
        node->m_next->m_prev = node->m_prev;
    }
    node->ClearLinks();
}

void DBR_IntList::Unregister(int key)
{
    DBR_IntNode* head = GetHead();
    if (!head)
        return;
    DBR_IntNode* n = head;
    do {
        if (n->OnGetUserData(key)) {
            Unregister(n);
            delete n;
            return;
        }
        n = n->m_next;
    } while (n != head);
}

void* DBR_IntList::GetUserData(int key) const
{
    DBR_IntNode* head = GetHead();
    if (!head)
        return nullptr;
    DBR_IntNode* n = head;
    do {
        if (void* d = n->OnGetUserData(key))
            return d;
        n = n->m_next;
    } while (n != head);
    return nullptr;
}

void DBR_IntList::SetUserData(int key, void* data)
{
    DBR_IntNode* head = GetHead();
    if (!head)
        return;
    DBR_IntNode* n = head;
    do {
        if (n->OnSetUserData(key, data))
            return;
        n = n->m_next;
    } while (n != head);
}

void DBR_IntList::OnDelete()
{
    DBR_IntNode* head = GetHead();
    m_head = 0;
    if (!head)
        return;
    DBR_IntNode* n = head;
    for (;;) {
        DBR_IntNode* next = n->m_next;
        n->ClearLinks();
        if (n->OnDelete())
            delete n;
        if (next == head)
            break;
        n = next;
    }
}

void DBR_IntList::OnDeleteInterface()
{
    DBR_IntNode* head = GetHead();
    if (!head)
        return;
    DBR_IntNode* n = head;
    do {
        n->OnDeleteInterface();
        n = n->m_next;
    } while (n != head);
}

void DBR_IntList::OnUpdatePointers()
{
    DBR_IntNode* head = GetHead();
    if (!head)
        return;
    DBR_IntNode* n = head;
    do {
        n->OnUpdatePointers();
        n = n->m_next;
    } while (n != head);
}

long DBR_IntList::GetCount() const
{
    DBR_IntNode* head = GetHead();
    if (!head)
        return 0;
    long count = 0;
    DBR_IntNode* n = head;
    do {
        ++count;
        n = n->m_next;
    } while (n != head);
    return count;
}

// ---------------------------------------------------------------------------
// Container and pick point.

ODB_Container& ODB_Container::operator=(DBR_IntNode& node)
{
    if (m_node != &node)
        delete m_node;
    m_node = &node;
    return *this;
}

int SDB_PickPoint::OnSetUserData(int key, void* data)
{
    if (key != DBR_PICKPOINT_KEY || !data)
        return 0;
    m_point = *static_cast<const SYS_Point*>(data);
    return 1;
}

int SDB_PickPoint::SetRecordPickPoint(DBR_IntList& list, const SYS_Point& p)
{
    SYS_Point q = p;
    if (list.GetUserData(DBR_PICKPOINT_KEY)) {
        list.SetUserData(DBR_PICKPOINT_KEY, &q);
        return 1;
    }
    auto* node = new (std::nothrow) SDB_PickPoint(q);
    if (!node)
        return 0;
    if (!list.Register(node)) {
        delete node;
        return 0;
    }
    return 1;
}
