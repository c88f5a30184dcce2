// Two list services of the base library used by the geometry database: the
// notifying intrusive list with first and last ends (the database list), and
// synchronised values whose members run change callbacks when the shared
// value changes.
#pragma once

#include "scc.h"

// Intrusive doubly linked list over the elements' own SCC_DListNode links,
// itself a notifier. Around a wholesale replacement (TakeOver) and a clearing
// (RemoveAll) it tells its listeners code 5 before and code 6 after, with the
// list as data; other codes are its users' to send.
template <class T, int owns>
class SCC_DNList : public SCC_Notifier {
public:
    enum { kBeforeChange = 5, kAfterChange = 6 };

    SCC_DNList() = default;
    SCC_DNList(const SCC_DNList&) = delete;
    SCC_DNList& operator=(const SCC_DNList&) = delete;
    ~SCC_DNList() { Clear(); }

    T* GetFirst() const { return m_first; }
    T* GetLast() const { return m_last; }
    static T* GetNext(const T* e) { return e->m_next; }
    static T* GetPrev(const T* e) { return e->m_prev; }
    int IsEmpty() const { return m_first == nullptr; }
    int GetCount() const
    {
        int n = 0;
        for (T* e = m_first; e; e = e->m_next)
            ++n;
        return n;
    }
    int Contains(const T* e) const
    {
        for (T* p = m_first; p; p = p->m_next)
            if (p == e)
                return 1;
        return 0;
    }

    T* AddTail(T* e)
    {
        e->m_next = nullptr;
        e->m_prev = m_last;
        if (m_last)
            m_last->m_next = e;
        else
            m_first = e;
        m_last = e;
        return e;
    }
    T* AddHead(T* e)
    {
        e->m_prev = nullptr;
        e->m_next = m_first;
        if (m_first)
            m_first->m_prev = e;
        else
            m_last = e;
        m_first = e;
        return e;
    }
    // Unlinks e; null (and nothing changed) when e is not in the list.
    T* Remove(T* e)
    {
        if (!e || !Contains(e))
            return nullptr;
        if (e->m_prev)
            e->m_prev->m_next = e->m_next;
        else
            m_first = e->m_next;
        if (e->m_next)
            e->m_next->m_prev = e->m_prev;
        else
            m_last = e->m_prev;
        e->m_next = e->m_prev = nullptr;
        return e;
    }
    void RemoveAll()
    {
        Notify(kBeforeChange, Self());
        Clear();
        Notify(kAfterChange, Self());
    }
    // This list takes all of other's elements in their order; its own go
    // (deleted when the list owns them) and other ends empty.
    void TakeOver(SCC_DNList& other)
    {
        if (&other == this)
            return;
        Notify(kBeforeChange, Self());
        Clear();
        m_first = other.m_first;
        m_last = other.m_last;
        other.m_first = other.m_last = nullptr;
        Notify(kAfterChange, Self());
    }

private:
    int* Self() { return reinterpret_cast<int*>(this); }
    void Clear()
    {
        while (T* e = m_first) {
            m_first = e->m_next;
            e->m_next = e->m_prev = nullptr;
            if (owns)
                delete e;
        }
        m_last = nullptr;
    }

    T* m_first = nullptr;
    T* m_last = nullptr;
};

// A change callback of a synchronised value; Call gets the member whose
// value changed.
class VIRT_ONARG : public SCC_SafeDListNode<VIRT_ONARG> {
public:
    virtual void Call(void* arg) = 0;
};

typedef SCC_SafeDList<VIRT_ONARG, 0, SCC_NullNotifier> SYNC_CallbackList;

// A value shared by a group of synchronised objects. Each member keeps its
// own callbacks; the group shares one reference-counted cluster with the
// members, a was-set flag and the value.
template <class T>
class SYNC : public SCC_DListNode<SYNC<T>> {
public:
    struct Cluster {
        SCC_DList<SYNC, 0, SCC_NullNotifier> members;
        int refs = 0;
        int isSet = 0;
        T value{};
    };

    SYNC() { Enter(new Cluster); }
    SYNC(const SYNC&) = delete;
    SYNC& operator=(const SYNC&) = delete;
    ~SYNC()
    {
        Leave();
        m_callbacks.RemoveAll();
    }

    // Setting the value the group already holds changes nothing; otherwise
    // every member runs each of its callbacks with itself as argument.
    void Set(const T& v)
    {
        if (m_cluster->isSet && m_cluster->value == v)
            return;
        m_cluster->value = v;
        m_cluster->isSet = 1;
        for (SYNC* m = m_cluster->members.GetHead(); m; m = m->m_next) {
            // The next callback is held by its own safe iterator, so a
            // callback may remove itself or others while it runs.
            typename SYNC_CallbackList::Iterator next(m->m_callbacks.GetHead());
            while (VIRT_ONARG* cb = next.Get()) {
                next.Next();
                cb->Call(m);
            }
        }
    }
    const T& Get() const { return m_cluster->value; }
    int IsSet() const { return m_cluster->isSet; }
    // Leaves this member's group and joins other's.
    void Join(SYNC& other)
    {
        if (other.m_cluster == m_cluster)
            return;
        Cluster* c = other.m_cluster;
        Leave();
        Enter(c);
    }
    int GetGroupSize() const { return m_cluster->refs; }
    SYNC_CallbackList& GetCallbacks() { return m_callbacks; }

private:
    void Enter(Cluster* c)
    {
        m_cluster = c;
        ++c->refs;
        c->members.AddHead(this);
    }
    void Leave()
    {
        m_cluster->members.Remove(this);
        if (--m_cluster->refs == 0)
            delete m_cluster;
        m_cluster = nullptr;
    }

    SYNC_CallbackList m_callbacks;
    Cluster* m_cluster = nullptr;
};
