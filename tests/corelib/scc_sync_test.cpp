// The notifying database-list template and synchronised values.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "scc_sync.h"
#include "sysgeom.h"

namespace {

// Checks a list that is also an event, and values shared by a group of SYNC members. The list test
// records the codes sent while elements are linked, taken over and cleared. The value test hangs
// Count objects into the callback list of each member and reads back which member called them and
// how often. Stack elements and callbacks are kept out of owning lists.
struct Elem : SCC_DListNode<Elem> {
    explicit Elem(int v, int* deaths = nullptr) : v(v), deaths(deaths) {}
    ~Elem()
    {
        if (deaths)
            ++*deaths;
    }
    int v;
    int* deaths;
};

template <class L>
std::vector<int> values(const L& l)
{
    std::vector<int> out;
    for (Elem* e = l.GetFirst(); e; e = L::GetNext(e))
        out.push_back(e->v);
    return out;
}

// Keeps the codes in order of arrival. The data pointer is only compared, never read through.
struct SyncRecorder : SCC_EventNode<int> {
    std::vector<std::pair<int, void*>> seen;
    int OnNotification(int code, int* data) override
    {
        seen.push_back({code, data});
        return 0;
    }
};

}  // namespace

TEST(SccDNList, LinksEndsAndNotifiesAroundClearingAndReplacement)
{
    Elem a(1), b(2), c(3), d(4), outside(9);
    SCC_DNList<Elem, 0> list;
    SyncRecorder rec;
    rec.Append(&list);
    list.AddTail(&b);
    list.AddTail(&c);
    list.AddHead(&a);
    EXPECT_EQ(values(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.GetLast(), &c);
    // outside is in no list; Remove answers null and leaves the list as it is.
    EXPECT_EQ(list.Remove(&outside), nullptr);
    EXPECT_EQ(list.Remove(&b), &b);
    EXPECT_EQ(values(list), (std::vector<int>{1, 3}));
    EXPECT_EQ((SCC_DNList<Elem, 0>::GetPrev(&c)), &a);
    EXPECT_EQ(list.Remove(&c), &c);
    EXPECT_EQ(list.GetLast(), &a);
    EXPECT_TRUE(rec.seen.empty());  // appends and removals are the users' to announce

    SCC_DNList<Elem, 0> other;
    other.AddTail(&c);
    other.AddTail(&d);
    list.TakeOver(other);
    EXPECT_EQ(values(list), (std::vector<int>{3, 4}));
    EXPECT_TRUE(other.IsEmpty());
    void* self = &list;
    // Both notifications carry the list itself as data, and 5 comes before 6.
    EXPECT_EQ(rec.seen, (std::vector<std::pair<int, void*>>{{5, self}, {6, self}}));
    EXPECT_EQ(a.m_next, nullptr);  // replaced elements are unlinked
    list.RemoveAll();
    // TakeOver sent one pair and RemoveAll sends a second, so 4 entries are expected.
    EXPECT_EQ(rec.seen.size(), 4u);
    EXPECT_EQ(rec.seen[2].first, 5);
    EXPECT_EQ(rec.seen[3].first, 6);
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);

    int deaths = 0;
    {
        SCC_DNList<Elem, 1> owning;
        owning.AddTail(new Elem(1, &deaths));
        owning.AddTail(new Elem(2, &deaths));
        EXPECT_EQ(owning.GetCount(), 2);
    }
    EXPECT_EQ(deaths, 2);
}

namespace {

struct Count : VIRT_ONARG {
    std::vector<void*> calls;
    bool leave = false;
    void Call(void* arg) override
    {
        // Recorded first, because after delete this no member may be touched. leave may be set
        // only on a Count made with new.
        calls.push_back(arg);
        if (leave)
            delete this;
    }
};

}  // namespace

TEST(SyncValue, MembersRunTheirCallbacksWhenTheSharedValueChanges)
{
    SYNC<SYS_Point> a;
    Count ca, ca2;
    a.GetCallbacks().AddTail(&ca);
    a.GetCallbacks().AddTail(&ca2);
    EXPECT_FALSE(a.IsSet());
    a.Set(SYS_Point(1, 2));
    EXPECT_TRUE(a.IsSet());
    EXPECT_EQ(a.Get(), SYS_Point(1, 2));
    EXPECT_EQ(ca.calls, std::vector<void*>{&a});
    EXPECT_EQ(ca2.calls.size(), 1u);
    a.Set(SYS_Point(1, 2));  // the same value: nothing
    EXPECT_EQ(ca.calls.size(), 1u);

    {
        SYNC<SYS_Point> b;
        Count cb;
        b.GetCallbacks().AddTail(&cb);
        // b takes the group's value (1, 2) without running callbacks: cb.calls below holds just
        // the one call from Set.
        b.Join(a);
        EXPECT_EQ(a.GetGroupSize(), 2);
        EXPECT_EQ(b.Get(), SYS_Point(1, 2));
        b.Set(SYS_Point(5, 5));
        EXPECT_EQ(a.Get(), SYS_Point(5, 5));
        // Each callback gets the member whose list it hangs in, so ca sees a although the change
        // came through b.
        EXPECT_EQ(ca.calls.back(), &a);
        EXPECT_EQ(cb.calls, std::vector<void*>{&b});
        // cb is declared after b and dies first, so it is unlinked while both exist.
        b.GetCallbacks().RemoveAll();
    }
    EXPECT_EQ(a.GetGroupSize(), 1);
    EXPECT_EQ(a.Get(), SYS_Point(5, 5));

    // A callback may leave the list while it runs.
    Count* once = new Count;
    once->leave = true;
    // once runs first and deletes itself, and the callbacks behind it must still be reached. ca
    // counts 3 calls, for (1, 2), (5, 5) and (0, 0), and the list shrinks from 3 to 2.
    a.GetCallbacks().AddHead(once);
    a.Set(SYS_Point(0, 0));
    EXPECT_EQ(ca.calls.size(), 3u);
    EXPECT_EQ(a.GetCallbacks().GetCount(), 2);
    a.GetCallbacks().RemoveAll();
}
