// Interface nodes: application objects that stand for a database record
// (record handles, pick points) and the record's list of them, which tells
// every node when the record dies, moves or is journalled; the container
// that owns one node; the pick point.
//
// Records and undo records name nodes in 32-bit words, while nodes are
// application objects that may live anywhere (on the stack too). A node
// therefore takes a slot in one process-wide table when it is registered in
// a list and gives it back when it is unregistered or destroyed; the slot
// number is the node's 32-bit name in its record's list. Undo entries, which
// must find the node again after it unregistered and registered anew, name
// it by a second name that lasts as long as the node.
#pragma once

#include <cstdint>

#include "sysgeom.h"
#include "sysnode.h"
#include "sysstr.h"

class DBM_AddressTable;
class DBR_Group;
class SFM_File;
class SFM_MessageDB;

// Graphic flag bits of the display operations (the record flags).
enum : unsigned long {
    DBR_GRA_NETCOLOURED = 0x4000,
    DBR_GRA_LIGHTED = 0x8000,
    DBR_GRA_SELECT = 0x10000,
    DBR_GRA_PART_SELECTED = 0x20000,
    DBR_GRA_ERASED = 0x40000,
    DBR_GRA_PART_ERASED = 0x80000,
    DBR_GRA_HIGHLIGHTED = 0x100000,
    DBR_GRA_PART_HIGHLIGHTED = 0x200000,
    DBR_GRA_GLUED = 0x400000,
    DBR_GRA_SELECTED = 0x800000,
};

constexpr int DBR_PICKPOINT_KEY = 10000;  // user-data key of the pick point

class DBR_IntList;

class DBR_IntNode {
public:
    DBR_IntNode() = default;
    // A copy starts unregistered, whatever its source's state.
    DBR_IntNode(const DBR_IntNode&) {}
    // Assignment keeps the target's list membership.
    DBR_IntNode& operator=(const DBR_IntNode&) { return *this; }
    // Clears the links and gives the table slot back; it does not unlink
    // the node (unregister first).
    virtual ~DBR_IntNode();

    virtual int GetExtents(SYS_Box*, long) { return 0; }
    virtual DBR_Group* GetGroupHandle() { return nullptr; }
    virtual int GetQueryInfo(SYS_String* text);
    virtual void GetResume(SYS_String* text);
    virtual long GetType() const { return 10000; }
    virtual int OnDelete() { return 0; }
    virtual void OnDeleteInterface() {}
    virtual void OnRecordHeader() {}
    virtual void OnUpdatePointers() {}
    virtual void* OnGetUserData(int) { return nullptr; }
    virtual int OnSetUserData(int, void*) { return 0; }
    virtual int ProcessEnd(unsigned long, int, SYS_EndType) { return 1; }
    virtual int ProcessTest(SFM_File*, SFM_MessageDB*, long) { return 1; }

private:
    virtual void ProcessFlip(long) {}
    virtual unsigned long ProcessGetGraFlag(long) { return 0; }
    virtual int ProcessGraFlag(unsigned long, int, long) { return 1; }
    virtual void ProcessMove(SYS_Point&, long) {}
    virtual int ProcessPartFlag(unsigned long, int) { return 1; }
    virtual void ProcessPickPoint(SYS_Point*, long) {}
    virtual void ProcessRotate(long, long) {}
    virtual void ProcessRedraw(long, SYS_Box*) {}
    virtual void ProcessDrawObject(long, const SYS_Transform*) {}

public:
    void Draw(long type) { ProcessRedraw(type, nullptr); }
    void DrawObject(long type) { ProcessDrawObject(type, nullptr); }
    void Erase(long type) { FlagAndRedraw(DBR_GRA_ERASED, 1, type); }
    void Highlight(long type) { FlagAndRedraw(DBR_GRA_HIGHLIGHTED, 1, type); }
    void Unhighlight(long type) { FlagAndRedraw(DBR_GRA_HIGHLIGHTED, 0, type); }
    void Light(long type) { FlagAndRedraw(DBR_GRA_LIGHTED, 1, type); }
    void Unlight(long type) { FlagAndRedraw(DBR_GRA_LIGHTED, 0, type); }
    void Unselect(long type) { FlagAndRedraw(DBR_GRA_SELECT, 0, type); }
    int Select(int on, long type);
    int SetSelected(int on, long type);
    void SetErased(int on, long type) { ProcessGraFlag(DBR_GRA_ERASED, on, type); }
    void SetViewNetColored(int on, long type) { ProcessGraFlag(DBR_GRA_NETCOLOURED, on, type); }
    void SetGlued(int on, long type) { ProcessGraFlag(DBR_GRA_GLUED, on, type); }
    int SetHighlighted(int on, long type) { return ProcessGraFlag(DBR_GRA_HIGHLIGHTED, on, type); }
    int SetLighted(int on, long type) { return ProcessGraFlag(DBR_GRA_LIGHTED, on, type); }
    void SetPartErased(int on) { ProcessPartFlag(DBR_GRA_PART_ERASED, on); }
    void SetPartHighlighted(int on) { ProcessPartFlag(DBR_GRA_PART_HIGHLIGHTED, on); }
    int SetPartSelected(int on) { return ProcessPartFlag(DBR_GRA_PART_SELECTED, on); }
    int IsErased(long type) { return Flag(DBR_GRA_ERASED, type); }
    int IsHighlighted(long type) { return Flag(DBR_GRA_HIGHLIGHTED, type); }
    int IsViewNetColored(long type) { return Flag(DBR_GRA_NETCOLOURED, type); }
    int IsGlued(long type) { return Flag(DBR_GRA_GLUED, type); }
    int IsLighted(long type) { return Flag(DBR_GRA_LIGHTED, type); }
    int IsSelected(long type) { return Flag(DBR_GRA_SELECTED, type); }
    int IsPartErased() { return Flag(DBR_GRA_PART_ERASED, -2); }
    int IsPartHighlighted() { return Flag(DBR_GRA_PART_HIGHLIGHTED, -2); }
    int IsPartSelected() { return Flag(DBR_GRA_PART_SELECTED, -2); }
    void SetPickPoint(SYS_Point* p, long type) { ProcessPickPoint(p, type); }
    void Redraw(SYS_Box* box, long type) { ProcessRedraw(type, box); }
    void Move(SYS_Point& offset, int redraw, long type);
    int IsRegistered() const { return m_next != nullptr; }
    // The graphic flags the node answers for a type (-2: the node itself);
    // the geometry iterators' display queries read them.
    unsigned long GetGraFlag(long type) { return ProcessGetGraFlag(type); }
    void Flip(int, long) {}
    void Rotate(long, int, long) {}

    DBR_IntNode* GetNextNode() const { return m_next; }
    DBR_IntNode* GetPrevNode() const { return m_prev; }
    // The node's 32-bit name while it is registered, 0 otherwise.
    uint32_t GetNodeId() const { return m_id; }
    // The registered node of a name; null for 0 or a free slot.
    static DBR_IntNode* FromNodeId(uint32_t id);
    // Slots in use in the process-wide table.
    static long GetRegisteredCount();
    // The name under which the node's undo entries know it. Unlike the
    // table slot it stays while the node lives, registered or not, and it
    // is never handed out again in the process, so that an entry outliving
    // its node names nothing rather than another node. Taken on first use;
    // 0 when none could be had.
    uint32_t TakeUndoName();
    uint32_t GetUndoName() const { return m_undoName; }
    // The living node of an undo name; null for 0 or a destroyed node.
    static DBR_IntNode* FromUndoName(uint32_t name);

private:
    friend class DBR_IntList;
    void FlagAndRedraw(unsigned long mask, int on, long type)
    {
        ProcessGraFlag(mask, on, type);
        ProcessRedraw(type, nullptr);
    }
    int Flag(unsigned long mask, long type) { return (ProcessGetGraFlag(type) & mask) != 0; }
    // Takes or gives back the table slot.
    int TakeId();
    void ReleaseId();
    void ClearLinks()
    {
        m_next = m_prev = nullptr;
        ReleaseId();
    }

    DBR_IntNode* m_next = nullptr;  // circular list of the record's nodes
    DBR_IntNode* m_prev = nullptr;
    uint32_t m_id = 0;              // table slot while registered
    uint32_t m_undoName = 0;        // name in undo entries, for the node's life
};

// A record's interface list: the head node's 32-bit name, 0 when empty.
class DBR_IntList {
public:
    DBR_IntList() = default;
    DBR_IntList(const DBR_IntList&) = default;
    DBR_IntList& operator=(const DBR_IntList&) = default;
    // As OnDelete.
    ~DBR_IntList() { OnDelete(); }

    // Appends the node at the tail; a node already linked is unlinked
    // first. 0 when no table slot could be had (the node stays unlinked).
    int Register(DBR_IntNode* node);
    void Unregister(DBR_IntNode* node);
    // Unlinks and destroys the first node that answers the key.
    void Unregister(int key);
    void* GetUserData(int key) const;
    void SetUserData(int key, void* data);
    // The record dies: every node is detached; nodes that answer OnDelete
    // with non-zero are destroyed.
    void OnDelete();
    void OnDeleteInterface();
    void OnUpdatePointers();
    // A saved database read back: the stored name is stale.
    void UpdatePointers(DBM_AddressTable* table)
    {
        if (table)
            m_head = 0;
    }

    DBR_IntNode* GetHead() const { return DBR_IntNode::FromNodeId(m_head); }
    int IsEmpty() const { return m_head == 0; }
    long GetCount() const;

private:
    uint32_t m_head = 0;
};
static_assert(sizeof(DBR_IntList) == 4);

// Owns one node; a control hands out nodes for records through it.
class ODB_Container {
public:
    ODB_Container() = default;
    ODB_Container(const ODB_Container&) = delete;
    ODB_Container& operator=(const ODB_Container&) = delete;
    virtual ~ODB_Container() { Invalidate(); }

    void Invalidate()
    {
        delete m_node;
        m_node = nullptr;
    }
    // Takes ownership of a node made with new.
    ODB_Container& operator=(DBR_IntNode& node);
    int operator==(const ODB_Container& c) const { return m_node == c.m_node; }
    DBR_IntNode* operator->() const { return m_node; }
    DBR_IntNode* GetPtr() const { return m_node; }
    int IsValid() const { return m_node != nullptr; }
    long GetType() const { return m_node->GetType(); }

    void Draw(long type) { m_node->Draw(type); }
    void Erase(long type) { m_node->Erase(type); }
    void Highlight(long type) { m_node->Highlight(type); }
    void Unhighlight(long type) { m_node->Unhighlight(type); }
    void Light(long type) { m_node->Light(type); }
    void Unlight(long type) { m_node->Unlight(type); }
    void Unselect(long type) { m_node->Unselect(type); }
    int IsErased(long type) { return m_node->IsErased(type); }
    int IsHighlighted(long type) { return m_node->IsHighlighted(type); }
    int IsLighted(long type) { return m_node->IsLighted(type); }
    int IsSelected(long type) { return m_node->IsSelected(type); }
    void SetErased(int on, long type) { m_node->SetErased(on, type); }
    int SetHighlighted(int on, long type) { return m_node->SetHighlighted(on, type); }
    int SetLighted(int on, long type) { return m_node->SetLighted(on, type); }
    int SetSelected(int on, long type) { return m_node->SetSelected(on, type); }
    void SetPickPoint(SYS_Point* p, long type) { m_node->SetPickPoint(p, type); }
    void Redraw(SYS_Box* box, long type) { m_node->Redraw(box, type); }
    void Move(SYS_Point& offset, int redraw, long type) { m_node->Move(offset, redraw, type); }
    void Flip(int on, long type) { m_node->Flip(on, type); }
    void Rotate(long angle, int on, long type) { m_node->Rotate(angle, on, type); }
    // The held node's own type.
    int Select(int on) { return m_node->Select(on, m_node->GetType()); }

private:
    DBR_IntNode* m_node = nullptr;
};

// The point at which a record was picked: a transient node of the record's
// list answering the user-data key 10000.
class SDB_PickPoint : public DBR_IntNode {
public:
    explicit SDB_PickPoint(const SYS_Point& p) : m_point(p) {}
    SDB_PickPoint(const SDB_PickPoint& o) : DBR_IntNode(), m_point(o.m_point) {}
    SDB_PickPoint& operator=(const SDB_PickPoint& o)
    {
        m_point = o.m_point;
        return *this;
    }
    ~SDB_PickPoint() override = default;

    int OnDelete() override { return 1; }
    void* OnGetUserData(int key) override { return key == DBR_PICKPOINT_KEY ? &m_point : nullptr; }
    int OnSetUserData(int key, void* data) override;

    // What a record handle's pick-point hook does: offers the point to the
    // node that answers key 10000, or registers a new pick point. 0 when
    // no pick point could be registered.
    static int SetRecordPickPoint(DBR_IntList& list, const SYS_Point& p);

private:
    SYS_Point m_point;
};
