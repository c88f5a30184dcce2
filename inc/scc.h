// Collections of corelib: reference-counted shared objects, events with
// prioritised listeners, intrusive linked lists, the safe list whose
// iterators survive removals, and the chained hash map.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "ssmcheck.h"

// Item handles of the collections: addresses of the source's objects, so
// they are pointer-sized (0 means no item).
typedef intptr_t SCC_Handle;

// ---------------------------------------------------------------------------
// Shared objects

// Base of every reference-counted object. A heap object made by the class's
// operator new is freed when its last reference goes; an object on the stack,
// static or a member gets a reference on its first Ref that is never given
// back, so reference counting never frees it.
class SCC_SharedBuffer {
public:
    static void* s_LastAllocated;  // address most recently returned by operator new

    static void* operator new(size_t size);
    static void operator delete(void* p);

    SCC_SharedBuffer();
    SCC_SharedBuffer(const SCC_SharedBuffer&);
    SCC_SharedBuffer& operator=(const SCC_SharedBuffer&) { return *this; }  // counts are per object

    long Ref(void* self);
    long Deref() { return --m_count; }
    // Gives back one reference of obj; when it was the last, destroy(obj)
    // destroys and frees the object. Holders call this rather than deleting
    // inline: only the count shows whether the object may go, and the
    // compiler, which cannot follow counts, sees no path that frees an object
    // a holder may still use or one that lives on the stack.
    static void Release(SCC_SharedBuffer* obj, void (*destroy)(SCC_SharedBuffer*));
    long GetRefCount() const { return m_count < 0 ? 0 : m_count; }
    int IsShared() const { return m_count > 1; }
    // 1 when the object lies in the block of the class's operator new that
    // was handed out just before it was constructed.
    int IsOnHeap() const { return m_heap; }

private:
    void Mark();

    int32_t m_count;  // negative: constructed, no reference taken yet
    int32_t m_heap;   // explicit heap flag (replaces an address kept in the count)
    static size_t s_LastSize;
};

// Owning smart pointer over a class derived from SCC_SharedBuffer.
template <class T>
class SCC_SharedPointer {
public:
    SCC_SharedPointer(T* p = nullptr) : m_p(p) { Take(); }
    SCC_SharedPointer(const SCC_SharedPointer& o) : m_p(o.m_p) { Take(); }
    ~SCC_SharedPointer() { Release(); }
    SCC_SharedPointer& operator=(const SCC_SharedPointer& o) { return Assign(o.m_p); }
    SCC_SharedPointer& operator=(T* p) { return Assign(p); }

    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    operator T*() const { return m_p; }
    T* Get() const { return m_p; }
    bool IsNull() const { return m_p == nullptr; }

private:
    void Take()
    {
        if (m_p) m_p->Ref(static_cast<void*>(m_p));
    }
    SCC_SharedPointer& Assign(T* p)
    {
        if (p == m_p) return *this;  // the same object: its count stays as it is
        if (p) p->Ref(static_cast<void*>(p));  // new reference first
        Release();
        m_p = p;
        return *this;
    }
    void Release()
    {
        T* p = m_p;
        m_p = nullptr;
        if (p) SCC_SharedBuffer::Release(p, &Destroy);
    }
    // Destroys the object through its class (its virtual destructor when it
    // has one) and frees it through SCC_SharedBuffer::operator delete.
    static void Destroy(SCC_SharedBuffer* obj) { delete static_cast<T*>(obj); }

    T* m_p;
};

// ---------------------------------------------------------------------------
// Events and notification

template <class T> class SCC_Event;

// A listener: an element of an event's ring.
template <class T>
class SCC_EventNode {
public:
    SCC_EventNode() : m_event(nullptr), m_prev(this), m_next(this) {}
    SCC_EventNode(const SCC_EventNode& src) : SCC_EventNode()
    {
        if (src.m_event) JoinBefore(const_cast<SCC_EventNode*>(&src));
    }
    SCC_EventNode& operator=(const SCC_EventNode& src)
    {
        if (this != &src) {
            if (src.m_event)
                JoinBefore(const_cast<SCC_EventNode*>(&src));
            else
                Disconnect();
        }
        return *this;
    }
    virtual ~SCC_EventNode() { Disconnect(); }

    virtual int OnNotification(int, T*) { return 0; }
    virtual void OnNodeRemoved(SCC_EventNode*) {}
    virtual int GetPriority() { return INT_MAX; }
    virtual SCC_Event<T>* GetOwnerEvent() { return m_event; }

    // Places the node in other's ring just before other.
    void JoinBefore(SCC_EventNode* other)
    {
        Disconnect();
        if (!other || other == this) return;
        m_prev = other->m_prev;
        m_next = other;
        other->m_prev->m_next = this;
        other->m_prev = this;
        m_event = other->m_event;
    }
    // Places the node last in the ring of event, whatever its priority.
    void Append(SCC_Event<T>* event);
    void Disconnect()
    {
        if (!m_event) return;
        m_event->OnNodeRemoved(this);
        m_event = nullptr;
        Unlink();
    }
    int IsConnected() const { return m_event != nullptr; }
    SCC_EventNode* GetNextNode() const { return m_next; }
    SCC_EventNode* GetPrevNode() const { return m_prev; }

protected:
    void Unlink()
    {
        m_prev->m_next = m_next;
        m_next->m_prev = m_prev;
        m_prev = m_next = this;
    }
    void LinkBefore(SCC_EventNode* pos, SCC_Event<T>* event)
    {
        m_prev = pos->m_prev;
        m_next = pos;
        pos->m_prev->m_next = this;
        pos->m_prev = this;
        m_event = event;
    }

    SCC_Event<T>* m_event;
    SCC_EventNode* m_prev;
    SCC_EventNode* m_next;

    friend class SCC_Event<T>;
};

// An event: the sentinel of its ring of listeners, first listener first.
template <class T>
class SCC_Event : public SCC_EventNode<T> {
public:
    typedef SCC_EventNode<T> Node;

    // Record of one running dispatch, on the dispatcher's stack. Listeners
    // reach it through the event's chain (OnNodeRemoved moves it back).
    struct Saver {
        Node* current;  // the listener the dispatch stands on
        Saver* next;    // the enclosing dispatch of the same event
    };

    // Pushes a dispatch record on a chain and pops it on every exit from the
    // dispatch, an exception from a listener included. The chain head's
    // address and the enclosing record are kept here, where no listener
    // reaches them, so the pop restores exactly the head the push replaced
    // and the record never outlives the dispatch in the chain.
    class SaverScope {
    public:
        SaverScope(Saver& s, Saver** head) : m_head(head), m_outer(*head)
        {
            s.current = nullptr;
            s.next = m_outer;
            *head = &s;
        }
        ~SaverScope() { *m_head = m_outer; }
        SaverScope(const SaverScope&) = delete;
        SaverScope& operator=(const SaverScope&) = delete;

    private:
        Saver** m_head;
        Saver* m_outer;
    };

    SCC_Event() : m_savers(nullptr), m_enabled(1) {}
    SCC_Event(const SCC_Event& src) : Node(), m_savers(nullptr), m_enabled(src.m_enabled)
    {
        TakeOver(const_cast<SCC_Event&>(src));
    }
    SCC_Event& operator=(const SCC_Event& src)
    {
        if (this != &src) {
            DisconnectAll();
            TakeOver(const_cast<SCC_Event&>(src));
        }
        return *this;
    }
    ~SCC_Event() override { DisconnectAll(); }

    int Notify(int code, T* param)
    {
        Saver s;
        SaverScope scope(s, &m_savers);
        if (!m_enabled) return 0;
        s.current = this->m_next;
        while (s.current != this) {
            s.current->OnNotification(code, param);
            int enabled = m_enabled;
            s.current = s.current->m_next;
            if (!enabled) break;
        }
        return 0;
    }

    void OnNodeRemoved(Node* node) override
    {
        for (Saver* s = m_savers; s; s = s->next)
            if (s->current == node) s->current = node->m_prev;
    }

    int IsEnabled() const { return m_enabled; }
    int Enable(int enable)
    {
        int old = m_enabled;
        m_enabled = enable;
        return old;
    }
    Node* GetFirst() const { return this->m_next == this ? nullptr : this->m_next; }
    int IsEmpty() const { return this->m_next == this; }
    int GetCount() const
    {
        int n = 0;
        for (Node* p = this->m_next; p != this; p = p->m_next) ++n;
        return n;
    }
    // Detaches every listener, first to last, without calling them.
    void DisconnectAll()
    {
        while (this->m_next != this) this->m_next->Disconnect();
    }

protected:
    void TakeOver(SCC_Event& src)
    {
        if (src.m_next == &src) return;
        this->m_next = src.m_next;
        this->m_prev = src.m_prev;
        this->m_next->m_prev = this;
        this->m_prev->m_next = this;
        src.m_next = src.m_prev = &src;
        for (Node* p = this->m_next; p != this; p = p->m_next) p->m_event = this;
        // Dispatches of src still running (this copy or assignment was made
        // by one of its listeners) stand on listeners that are no longer
        // src's: they end. Left there, they would walk this event's ring, in
        // which src never comes, and miss the removal of the listener they
        // stand on, which this event reports to its own dispatches only.
        for (Saver* s = src.m_savers; s; s = s->next) s->current = &src;
    }

    Saver* m_savers;  // innermost running dispatch

public:
    int m_enabled;  // while 0 a dispatch calls nobody
};

template <class T>
void SCC_EventNode<T>::Append(SCC_Event<T>* event)
{
    Disconnect();
    if (event) LinkBefore(event, event);
}

// A listener that calls a plain function, connected in priority order.
template <class T>
class SCC_EventHook : public SCC_EventNode<T> {
public:
    typedef int (*Callback)(int code, T* param);

    SCC_EventHook(Callback callback = nullptr, SCC_Event<T>* event = nullptr, int priority = 0)
        : m_priority(priority), m_callback(callback)
    {
        if (event) Connect(event);
    }
    SCC_EventHook(const SCC_EventHook& src)
        : SCC_EventNode<T>(src), m_priority(src.m_priority), m_callback(src.m_callback)
    {
    }
    SCC_EventHook& operator=(const SCC_EventHook& src)
    {
        SCC_EventNode<T>::operator=(src);
        m_priority = src.m_priority;
        m_callback = src.m_callback;
        return *this;
    }

    // Inserts the hook before the first element whose priority is not
    // greater than its own, so equal priorities are visited newest first.
    void Connect(SCC_Event<T>* event)
    {
        this->Disconnect();
        if (!event) return;
        SCC_EventNode<T>* p = event->GetNextNode();
        while (p != event && p->GetPriority() > m_priority) p = p->GetNextNode();
        this->LinkBefore(p, event);
    }
    int OnNotification(int code, T* param) override { return m_callback ? m_callback(code, param) : 0; }
    int GetPriority() override { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }

protected:
    int m_priority;
    Callback m_callback;
};

// A listener that calls a member function of an object.
template <class C, class T>
class SCC_ObjectEventHook : public SCC_EventHook<T> {
public:
    typedef int (C::*Method)(int code, T* param);

    SCC_ObjectEventHook(C* object = nullptr, Method method = nullptr, SCC_Event<T>* event = nullptr,
                        int priority = 0)
        : SCC_EventHook<T>(nullptr, nullptr, priority), m_object(object), m_method(method)
    {
        if (event) this->Connect(event);
    }
    SCC_ObjectEventHook(const SCC_ObjectEventHook& src)
        : SCC_EventHook<T>(src), m_object(src.m_object), m_method(src.m_method)
    {
    }
    SCC_ObjectEventHook& operator=(const SCC_ObjectEventHook& src)
    {
        SCC_EventHook<T>::operator=(src);
        m_object = src.m_object;
        m_method = src.m_method;
        return *this;
    }
    void Set(C* object, Method method)
    {
        m_object = object;
        m_method = method;
    }
    int OnNotification(int code, T* param) override
    {
        return (m_object && m_method) ? (m_object->*m_method)(code, param) : 0;
    }

protected:
    C* m_object;
    Method m_method;
};

// Event with integer payload that maps and notifying lists derive from.
class SCC_Notifier : public SCC_Event<int> {};

// Stand-in for SCC_Notifier in containers that send no notifications.
class SCC_NullNotifier {
public:
    class Node {};
};

// ---------------------------------------------------------------------------
// Linked lists (intrusive: the element derives from the node class)

template <class T>
class SCC_SListNode {
public:
    T* m_next = nullptr;
};

template <class T>
class SCC_DListNode : public SCC_SListNode<T> {
public:
    T* m_prev = nullptr;
};

template <class T, int owns, class Notifier>
class SCC_SList : public Notifier {
public:
    SCC_SList() : m_head(nullptr) {}
    SCC_SList(const SCC_SList&) = delete;
    SCC_SList& operator=(const SCC_SList&) = delete;
    ~SCC_SList() { RemoveAll(); }

    T* GetHead() const { return m_head; }
    int IsEmpty() const { return m_head == nullptr; }
    T* AddHead(T* e)
    {
        e->m_next = m_head;
        m_head = e;
        return e;
    }
    // Unlinks e (searching for its predecessor); nothing when e is absent.
    T* Remove(T* e)
    {
        for (T** pp = &m_head; *pp; pp = &(*pp)->m_next) {
            if (*pp == e) {
                *pp = e->m_next;
                e->m_next = nullptr;
                return e;
            }
        }
        return nullptr;
    }
    void RemoveAll()
    {
        while (T* e = m_head) {
            m_head = e->m_next;
            e->m_next = nullptr;
            if (owns) delete e;
        }
    }

    class Iterator : public Notifier::Node {
    public:
        Iterator(T* e = nullptr) : m_current(e) {}
        virtual ~Iterator() = default;
        virtual T* SetCurrent(T* e)
        {
            T* old = m_current;
            m_current = e;
            return old;
        }
        T* m_current;
    };

protected:
    T* m_head;
};

template <class T, int owns, class Notifier>
class SCC_DList : public SCC_SList<T, owns, Notifier> {
    typedef SCC_SList<T, owns, Notifier> Base;

public:
    SCC_DList() : m_tail(nullptr) {}
    ~SCC_DList() { RemoveAll(); }

    T* GetTail() const { return m_tail; }
    T* AddHead(T* e)
    {
        e->m_prev = nullptr;
        e->m_next = this->m_head;
        if (this->m_head)
            this->m_head->m_prev = e;
        else
            m_tail = e;
        this->m_head = e;
        return e;
    }
    T* Remove(T* e)
    {
        T* p = this->m_head;
        while (p && p != e) p = p->m_next;
        if (!p) return nullptr;
        Unlink(e);
        return e;
    }
    void RemoveAll()
    {
        while (T* e = this->m_head) {
            this->m_head = e->m_next;
            e->m_next = nullptr;
            e->m_prev = nullptr;
            if (owns) delete e;
        }
        m_tail = nullptr;
    }

protected:
    void Unlink(T* e)
    {
        if (e->m_prev)
            e->m_prev->m_next = e->m_next;
        else
            this->m_head = e->m_next;
        if (e->m_next)
            e->m_next->m_prev = e->m_prev;
        else
            m_tail = e->m_prev;
        e->m_next = e->m_prev = nullptr;
    }

    T* m_tail;
};

class SCC_RefDList;

// A node that knows which list holds it.
class SCC_DListRefNode : public SCC_DListNode<SCC_DListRefNode> {
public:
    SCC_DListRefNode() : m_list(nullptr) {}
    explicit SCC_DListRefNode(SCC_RefDList* list);
    SCC_DListRefNode(const SCC_DListRefNode& src);
    virtual ~SCC_DListRefNode();
    SCC_DListRefNode& operator=(SCC_DListRefNode& src);

    void ChangeList(SCC_RefDList* list);
    SCC_RefDList* GetList() const { return m_list; }
    SCC_DListRefNode* GetNext() const { return m_next; }
    SCC_DListRefNode* GetPrev() const { return m_prev; }
    virtual int OnNotification(int code, void* param);

protected:
    SCC_RefDList* m_list;
    friend class SCC_RefDList;
};

// A list of SCC_DListRefNode; sends no notifications, owns nothing.
class SCC_RefDList : public SCC_DList<SCC_DListRefNode, 0, SCC_NullNotifier> {
public:
    SCC_RefDList() = default;
    ~SCC_RefDList();
    SCC_RefDList& operator=(SCC_RefDList& other);  // a move

    SCC_DListRefNode* AddHead(SCC_DListRefNode* node);
    SCC_DListRefNode* AddTail(SCC_DListRefNode* node);
    SCC_RefDList& operator+=(SCC_DListRefNode* node)
    {
        AddTail(node);
        return *this;
    }
    SCC_DListRefNode* InsertBefore(SCC_DListRefNode* position, SCC_DListRefNode* node);
    SCC_DListRefNode* InsertAfter(SCC_DListRefNode* position, SCC_DListRefNode* node);
    SCC_DListRefNode* Remove(SCC_DListRefNode* node);
    SCC_DListRefNode* RemoveHead();
    SCC_DListRefNode* RemoveTail();
    void RemoveAll();
    void Merge(SCC_RefDList& other);
    int IsValid();
    int NotifyNodes(int code, void* param);

    friend class SCC_DListRefNode;
};

// ---------------------------------------------------------------------------
// Safe list: every element carries the list of iterators standing on it, and
// removing the element moves them on.

template <class T>
class SCC_SafeDListNode : public SCC_DListNode<SCC_SafeDListNode<T>> {
public:
    SCC_SafeDListNode()
    {
        this->m_next = this;
        this->m_prev = this;
    }
    SCC_SafeDListNode(const SCC_SafeDListNode&) : SCC_SafeDListNode() {}
    SCC_SafeDListNode& operator=(const SCC_SafeDListNode&) { return *this; }
    virtual ~SCC_SafeDListNode();

    virtual void DetachFromList(SCC_SafeDListNode*) {}
    virtual int IsElement() { return 1; }

    int IsLinked() const { return this->m_next != this; }
    SCC_RefDList m_iterators;  // iterators standing on this node
};

template <class T, int owns, class Notifier>
class SCC_SafeDList : public Notifier {
public:
    typedef SCC_SafeDListNode<T> Node;

    class RootNode : public Node {
    public:
        explicit RootNode(SCC_SafeDList* list) : m_list(list) {}
        void DetachFromList(Node* node) override { m_list->RemoveNode(node); }
        int IsElement() override { return 0; }
        SCC_SafeDList* m_list;
    };

    class Iterator : public SCC_DListRefNode {
    public:
        Iterator() : m_current(nullptr) {}
        explicit Iterator(T* element) : m_current(nullptr) { Set(element); }
        Iterator(const Iterator& src) : SCC_DListRefNode(), m_current(nullptr) { SetNode(src.m_current); }
        Iterator& operator=(const Iterator& src)
        {
            if (this != &src) SetNode(src.m_current);
            return *this;
        }
        ~Iterator() override = default;

        // Positions the iterator on an element (null ends it).
        void Set(T* element) { SetNode(element); }
        T* Get() const { return static_cast<T*>(m_current); }
        operator T*() const { return Get(); }
        T* operator->() const { return Get(); }
        // Steps to the next element, or ends at the last.
        T* Next()
        {
            if (!m_current) return nullptr;
            Node* n = m_current->m_next;
            SetNode(n && n->IsElement() ? n : nullptr);
            return Get();
        }
        int OnNotification(int code, void* param) override
        {
            if (code == 6) {
                SetNode(nullptr);
            } else if (code == 2 && param == static_cast<void*>(m_current)) {
                Node* n = m_current->m_next;
                SetNode(n && n != m_current && n->IsElement() ? n : nullptr);
            }
            return 0;
        }

    private:
        void SetNode(Node* node)
        {
            m_current = node;
            if (node)
                node->m_iterators.AddHead(this);
            else
                ChangeList(nullptr);
        }
        Node* m_current;
    };

    SCC_SafeDList() : m_root(this) {}
    SCC_SafeDList(const SCC_SafeDList&) = delete;
    SCC_SafeDList& operator=(const SCC_SafeDList&) = delete;
    virtual ~SCC_SafeDList() { RemoveAll(); }

    virtual int IsEmpty() { return m_root.m_next == &m_root; }
    virtual int GetCount()
    {
        int n = 0;
        for (Iterator it(GetHead()); it.Get(); it.Next()) ++n;
        return n;
    }
    virtual T* InsertBefore(T* position, T* node)
    {
        Link(node, position ? static_cast<Node*>(position) : &m_root);
        return node;
    }
    virtual T* InsertAfter(T* position, T* node)
    {
        Node* pos = position ? static_cast<Node*>(position) : &m_root;
        Link(node, pos->m_next);
        return node;
    }
    virtual T* Remove(T* node)
    {
        if (node) RemoveNode(node);
        return node;
    }
    virtual T* RemoveHead() { return IsEmpty() ? nullptr : Remove(GetHead()); }
    virtual T* RemoveTail() { return IsEmpty() ? nullptr : Remove(GetTail()); }
    virtual void RemoveAll()
    {
        while (m_root.m_next != &m_root) Unlink(m_root.m_next);
    }
    virtual T* GetHead() { return IsEmpty() ? nullptr : static_cast<T*>(m_root.m_next); }
    virtual T* GetTail() { return IsEmpty() ? nullptr : static_cast<T*>(m_root.m_prev); }
    virtual T* AddHead(T* node)
    {
        Link(node, m_root.m_next);
        return node;
    }
    virtual T* AddTail(T* node)
    {
        Link(node, &m_root);
        return node;
    }
    virtual void Hook(void*) {}
    virtual int IsValid()
    {
        for (Node* p = m_root.m_next; p != &m_root; p = p->m_next)
            if (!p->m_iterators.IsValid()) return 0;
        return 1;
    }
    virtual SCC_SafeDList& TakeOver(SCC_SafeDList& other)
    {
        RemoveAll();
        if (&other == this || other.IsEmpty()) return other;
        m_root.m_next = other.m_root.m_next;
        m_root.m_prev = other.m_root.m_prev;
        m_root.m_next->m_prev = &m_root;
        m_root.m_prev->m_next = &m_root;
        other.m_root.m_next = other.m_root.m_prev = &other.m_root;
        return other;
    }

    // Tells the iterators on node that it goes away (each moves on), then
    // unlinks it.
    void RemoveNode(Node* node)
    {
        if (!node->IsLinked()) return;
        while (SCC_DListRefNode* it = node->m_iterators.GetHead()) {
            it->OnNotification(2, static_cast<void*>(node));
            if (node->m_iterators.GetHead() == it) node->m_iterators.Remove(it);
        }
        Unlink(node);
    }

protected:
    // Links element just before `before`. A linked element is first taken out
    // of its place (its iterators move on) unless it already stands there:
    // `before` is then its successor, or the element itself when it is linked
    // after its own predecessor, and removing it would lose the anchor.
    void Link(T* element, Node* before)
    {
        Node* node = element;
        if (node->IsLinked()) {
            if (before == node || before == node->m_next) {
                node->m_iterators.NotifyNodes(1, static_cast<void*>(node));
                return;
            }
            RemoveNode(node);
        }
        node->m_prev = before->m_prev;
        node->m_next = before;
        before->m_prev->m_next = node;
        before->m_prev = node;
        node->m_iterators.NotifyNodes(1, static_cast<void*>(node));
    }
    static void Unlink(Node* node)
    {
        node->m_prev->m_next = node->m_next;
        node->m_next->m_prev = node->m_prev;
        node->m_next = node->m_prev = node;
    }

    RootNode m_root;
};

template <class T>
SCC_SafeDListNode<T>::~SCC_SafeDListNode()
{
    SCC_SafeDListNode* p = this->m_prev;
    while (p && p != this && p->IsElement()) p = p->m_prev;
    if (p && p != this)
        p->DetachFromList(this);
    else if (this->m_next != this) {
        this->m_prev->m_next = this->m_next;
        this->m_next->m_prev = this->m_prev;
        this->m_next = this->m_prev = this;
    }
    // Iterators still standing here no longer stand anywhere.
    while (SCC_DListRefNode* it = m_iterators.GetHead()) {
        it->OnNotification(6, nullptr);
        if (m_iterators.GetHead() == it) m_iterators.Remove(it);
    }
}

// ---------------------------------------------------------------------------
// Default comparison and hashing of keys

int SCC_Compare(double a, double b);
int SCC_Compare(const char* a, const char* b);
int SCC_Compare(const void* a, const void* b);
int SCC_Compare(void* a, void* b);
inline int SCC_Compare(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }
inline int SCC_Compare(long a, long b) { return a < b ? -1 : (a > b ? 1 : 0); }

long SCC_Hash(const char* key, long size);
long SCC_Hash(const void* key, long size);
long SCC_Hash(void* key, long size);
// String hash; with nocase each character goes through tolower first.
long SCC_StringHash(const char* key, long size, int nocase);

// Default hash of integer keys: the signed remainder made non-negative.
template <class K>
long SCC_DefaultHash(const K& key, long size)
{
    if constexpr (std::is_integral_v<K> || std::is_enum_v<K>) {
        if (size <= 0) return 0;
        long long r = static_cast<long long>(key) % size;
        return static_cast<long>(r < 0 ? r + size : r);
    } else {
        return SCC_Hash(key, size);
    }
}

// Default ordering of a key type: SCC_Compare where one is declared.
template <class T>
int SCC_DefaultCompare(const T& a, const T& b)
{
    if constexpr (requires { SCC_Compare(a, b); })
        return SCC_Compare(a, b);
    else
        return 0;
}

// ---------------------------------------------------------------------------
// Hash map: a fixed number of buckets, each an owning singly linked list.

template <class K, class V>
class SCC_Map : public SCC_Notifier {
public:
    typedef long (*HashFunction)(const K& key, long size);

    class MapNode : public SCC_SListNode<MapNode> {
    public:
        explicit MapNode(const K& k, long h) : m_key(k), m_value(), m_hash(h) {}
        K m_key;
        V m_value;
        long m_hash;
    };
    typedef SCC_SList<MapNode, 1, SCC_NullNotifier> Bucket;

    class _Iterator {};
    class Iterator : public _Iterator, public Bucket::Iterator {
    public:
        Iterator() : m_bucket(0), m_map(nullptr) {}
        explicit Iterator(const SCC_Map* map, long start = 0) : m_bucket(0), m_map(nullptr) { Start(map, start); }
        void Start(const SCC_Map* map, long start = 0)
        {
            m_map = map;
            this->m_current = nullptr;
            m_bucket = start < 0 ? 0 : start;
            if (!map) return;
            Seek();
        }
        void Next()
        {
            if (!m_map || !this->m_current) return;
            this->m_current = this->m_current->m_next;
            if (!this->m_current) {
                ++m_bucket;
                Seek();
            }
        }
        int IsValid() const { return m_map && this->m_current && m_bucket < m_map->m_size; }
        MapNode* GetNode() const { return this->m_current; }
        const K& GetKey() const { return this->m_current->m_key; }
        V& GetValue() const { return this->m_current->m_value; }
        long GetBucket() const { return m_bucket; }
        const SCC_Map* GetMap() const { return m_map; }

    protected:
        void Seek()
        {
            while (m_bucket < m_map->m_size && !m_map->m_buckets[m_bucket].GetHead()) ++m_bucket;
            this->m_current = m_bucket < m_map->m_size ? m_map->m_buckets[m_bucket].GetHead() : nullptr;
        }
        long m_bucket;
        const SCC_Map* m_map;
    };

    explicit SCC_Map(long buckets = 53, HashFunction hash = nullptr) : m_unique(1), m_size(buckets < 1 ? 1 : buckets)
    {
        m_count = 0;
        m_hash = hash ? hash : &SCC_DefaultHash<K>;
        m_buckets = new Bucket[m_size];
        Notify(5, nullptr);
    }
    SCC_Map(const SCC_Map& src) : SCC_Notifier(), m_unique(src.m_unique), m_size(src.m_size)
    {
        m_count = 0;
        m_hash = src.m_hash;
        m_buckets = new Bucket[m_size];
        CopyEntries(src);
    }
    SCC_Map& operator=(const SCC_Map& src)
    {
        if (this == &src) return *this;
        RemoveAll();
        delete[] m_buckets;
        m_unique = src.m_unique;
        m_size = src.m_size;
        m_hash = src.m_hash;
        m_buckets = new Bucket[m_size];
        CopyEntries(src);
        return *this;
    }
    ~SCC_Map() override
    {
        Notify(6, nullptr);
        delete[] m_buckets;
    }

    MapNode* Find(const K& key, long hash = -1) const
    {
        if (hash < 0) hash = BucketOf(key);
        if (hash >= m_size) return nullptr;
        for (MapNode* n = m_buckets[hash].GetHead(); n; n = n->m_next)
            if (n->m_hash == hash && n->m_key == key) return n;
        return nullptr;
    }
    V* Lookup(const K& key) const
    {
        MapNode* n = Find(key);
        return n ? &n->m_value : nullptr;
    }
    V* Add(const K& key)
    {
        long h = BucketOf(key);
        if (m_unique && Find(key, h)) return nullptr;
        MapNode* n = new MapNode(key, h);
        m_buckets[h].AddHead(n);
        ++m_count;
        Notify(1, reinterpret_cast<int*>(&n->m_value));
        return &n->m_value;
    }
    V& FindOrAdd(const K& key)
    {
        if (MapNode* n = Find(key)) return n->m_value;
        return *Add(key);
    }
    void Remove(const K& key)
    {
        MapNode* n = Find(key);
        if (!n) return;
        Notify(2, reinterpret_cast<int*>(&n->m_value));
        --m_count;
        m_buckets[n->m_hash].Remove(n);
        delete n;
    }
    void RemoveAll()
    {
        Notify(6, nullptr);
        for (long i = 0; i < m_size; ++i) m_buckets[i].RemoveAll();
        m_count = 0;
    }
    long GetCount() const { return m_count; }
    long GetBucketCount() const { return m_size; }
    void SetUnique(int unique) { m_unique = unique; }
    int IsUnique() const { return m_unique; }

protected:
    // The key's bucket; a hash function that answers outside the buckets
    // gives bucket 0, for adding and finding alike.
    long BucketOf(const K& key) const
    {
        long h = m_hash(key, m_size);
        return h < 0 || h >= m_size ? 0 : h;
    }

    // Copies every entry, keeping each bucket's order.
    void CopyEntries(const SCC_Map& src)
    {
        for (long b = 0; b < m_size; ++b) {
            MapNode* last = nullptr;
            for (MapNode* s = src.m_buckets[b].GetHead(); s; s = s->m_next) {
                MapNode* n = new MapNode(s->m_key, s->m_hash);
                n->m_value = s->m_value;
                if (last)
                    last->m_next = n;
                else
                    m_buckets[b].AddHead(n);
                last = n;
                ++m_count;
            }
        }
    }

    int m_unique;
    long m_size;
    long m_count;
    HashFunction m_hash;
    Bucket* m_buckets;
};

// ---------------------------------------------------------------------------
// String keys, variants and value convertors

#include "sysstr.h"

int SCC_Compare(const SYS_String& a, const SYS_String& b);
long SCC_Hash(const SYS_String& key, long size);

// A string key whose comparison and hash ignore letter case.
class SCC_StrNoCase : public SYS_String {
public:
    SCC_StrNoCase() = default;
    SCC_StrNoCase(const char* s) : SYS_String(s) {}
    SCC_StrNoCase(const SYS_String& s) : SYS_String(s) {}
};
int SCC_Compare(const SCC_StrNoCase& a, const SCC_StrNoCase& b);
long SCC_Hash(const SCC_StrNoCase& key, long size);
bool operator==(const SCC_StrNoCase& a, const SCC_StrNoCase& b);

class SCC_Variant;

// Converts a variant between two representations (for instance a unit);
// the base passes the value through.
class SCC_Convertor : public SCC_SharedBuffer {
public:
    virtual ~SCC_Convertor() = default;
    // inward is 1 for a value under test, 0 for range limits.
    virtual SCC_Variant Convert(SCC_Variant value, int inward);
};

// A typed value: long, double, string or empty.
class SCC_Variant {
public:
    enum ValueType : int { Long = 1, Double = 2, String = 3, Empty = 4 };

    SCC_Variant() { Clear(); }
    SCC_Variant(int v) : m_type(Long), m_long(v), m_double(0) {}
    SCC_Variant(long v) : m_type(Long), m_long(v), m_double(0) {}
    SCC_Variant(double v) : m_type(Double), m_long(0), m_double(v) {}
    SCC_Variant(const SYS_String& v) : m_type(String), m_long(0), m_double(0), m_string(v) {}
    SCC_Variant(const char* v) : m_type(String), m_long(0), m_double(0), m_string(v ? v : "") {}
    SCC_Variant(const SCC_Variant& v) = default;
    ~SCC_Variant() = default;
    SCC_Variant& operator=(const SCC_Variant& v);

    ValueType GetType() const { return m_type; }
    bool IsEmpty() const { return m_type == Empty; }
    void Clear();

    // Conversions; reading a text that is no number, or a value outside the
    // 32-bit range for long, throws SYS_Exception.
    operator long() const;
    operator double() const;
    operator SYS_String() const;

    bool operator==(const SCC_Variant& v) const;
    bool operator!=(const SCC_Variant& v) const { return !(*this == v); }

    // 1 when the value satisfies spec: a range such as "[0,10)" or a maximum
    // string length; on a range failure the variant becomes the message.
    int Validate(SYS_String spec, SCC_Convertor* conv);

protected:
    ValueType GetSuperiorType(ValueType t) const { return t > m_type ? t : m_type; }

    ValueType m_type;
    long m_long;
    double m_double;
    SYS_String m_string;
};
