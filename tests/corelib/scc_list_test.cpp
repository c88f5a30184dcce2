// Intrusive lists: the reference-tracking list and the safe list whose
// iterators survive removal of their element.
#include <gtest/gtest.h>

#include <vector>

#include "scc.h"

namespace {

// Checks linking, moving and unlinking on intrusive lists, where the links sit inside the elements
// themselves. Nodes and Values turn a list into a vector, so one comparison covers both membership
// and order. A node of SCC_RefDList knows its list, so it can leave by itself or by being
// destroyed; in the safe list, iterators standing on an element are moved on when it goes. Where a
// template list holds stack elements, its second argument is 0, so it links them without deleting
// them.
std::vector<SCC_DListRefNode*> Nodes(SCC_RefDList& l)
{
    std::vector<SCC_DListRefNode*> v;
    for (SCC_DListRefNode* n = l.GetHead(); n; n = n->GetNext()) v.push_back(n);
    return v;
}

TEST(SccRefDList, AddHeadMovesANodeBetweenLists)
{
    SCC_RefDList a, b;
    SCC_DListRefNode x, y;
    a.AddTail(&x);
    a.AddTail(&y);
    // x is still in a here. AddHead has to take it out of a first, which leaves y as both head and
    // tail of a.
    b.AddHead(&x);
    EXPECT_EQ(Nodes(a), (std::vector<SCC_DListRefNode*>{&y}));
    EXPECT_EQ(a.GetTail(), &y);
    EXPECT_EQ(Nodes(b), (std::vector<SCC_DListRefNode*>{&x}));
    EXPECT_TRUE(a.IsValid());
    EXPECT_TRUE(b.IsValid());
}

TEST(SccRefDList, InsertAtTheEndsMovesHeadAndTail)
{
    SCC_RefDList l;
    SCC_DListRefNode a, n1, n2;
    l.AddTail(&a);
    // Inserting before the head or after the tail has to update the list's own end pointers too;
    // the two removals below return n1 and n2 only if that happened.
    l.InsertBefore(l.GetHead(), &n1);
    l.InsertAfter(l.GetTail(), &n2);
    EXPECT_EQ(Nodes(l), (std::vector<SCC_DListRefNode*>{&n1, &a, &n2}));
    EXPECT_EQ(l.GetTail(), &n2);
    EXPECT_EQ(l.RemoveHead(), &n1);
    EXPECT_EQ(l.RemoveTail(), &n2);
    SCC_RefDList empty;
    EXPECT_EQ(empty.RemoveHead(), nullptr);
    EXPECT_EQ(empty.RemoveTail(), nullptr);
}

TEST(SccRefDList, MergeAndMoveAssignment)
{
    SCC_RefDList a, b;
    SCC_DListRefNode x, y, z, b1;
    a.AddTail(&x);
    a.AddTail(&y);
    b.AddTail(&z);
    b.Merge(a);
    EXPECT_EQ(Nodes(b), (std::vector<SCC_DListRefNode*>{&z, &x, &y}));
    EXPECT_EQ(a.GetHead(), nullptr);

    SCC_RefDList c, d;
    SCC_DListRefNode a1, a2;
    c.AddTail(&a1);
    c.AddTail(&a2);
    d.AddTail(&b1);
    // Assignment takes the nodes over instead of copying them: c ends up empty although it is an
    // ordinary lvalue, and b1, the former content of d, is left without a list.
    d = c;
    EXPECT_EQ(Nodes(d), (std::vector<SCC_DListRefNode*>{&a1, &a2}));
    EXPECT_EQ(a1.GetList(), &d);
    EXPECT_EQ(c.GetHead(), nullptr);
    EXPECT_EQ(b1.GetList(), nullptr);
}

TEST(SccRefDList, NotifyNodesStopsWhenANodeLeaves)
{
    struct Leaver : SCC_DListRefNode {
        int calls = 0;
        int OnNotification(int code, void*) override
        {
            ++calls;
            // The node unlinks itself in the middle of its own notification, so NotifyNodes cannot
            // rely on this node's next link after the call.
            ChangeList(nullptr);
            return code + 1;
        }
    };
    SCC_RefDList l;
    SCC_DListRefNode plain;
    Leaver leaver;
    SCC_DListRefNode after;
    EXPECT_EQ(l.NotifyNodes(4, nullptr), 0);
    l.AddTail(&plain);
    EXPECT_EQ(l.NotifyNodes(4, nullptr), 4);
    l.AddTail(&leaver);
    l.AddTail(&after);
    // With code 4, plain lets the 4 through and leaver answers 4 + 1, so the result is 5.
    EXPECT_EQ(l.NotifyNodes(4, nullptr), 5);
    EXPECT_EQ(leaver.calls, 1);
    EXPECT_EQ(Nodes(l), (std::vector<SCC_DListRefNode*>{&plain, &after}));
}

TEST(SccRefDList, DestroyingNodeAndList)
{
    SCC_DListRefNode kept;
    {
        SCC_RefDList l;
        l.AddTail(&kept);
        {
            // The constructor that takes a list puts the node at its head, in front of kept. The
            // end of the scope unlinks it again.
            SCC_DListRefNode gone(&l);
            EXPECT_EQ(l.GetHead(), &gone);
        }
        EXPECT_EQ(Nodes(l), (std::vector<SCC_DListRefNode*>{&kept}));
    }
    EXPECT_EQ(kept.GetList(), nullptr);
}

TEST(SccSList, OwningListDeletesItsElements)
{
    // Static, because a local struct cannot use an automatic variable of the function around it.
    static int alive = 0;
    struct E : SCC_SListNode<E> {
        E() { ++alive; }
        ~E() { --alive; }
    };
    {
        SCC_SList<E, 1, SCC_NullNotifier> owning;
        owning.AddHead(new E);
        owning.AddHead(new E);
        E* mid = owning.GetHead();
        // Remove only unlinks, even in an owning list, so the caller has to delete the element.
        // alive goes from 2 to 1 here, and the list's destructor deletes the other one.
        owning.Remove(mid);
        delete mid;
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
    struct D : SCC_DListNode<D> {};
    D a, b;
    {
        SCC_DList<D, 0, SCC_NullNotifier> linking;
        linking.AddHead(&a);
        linking.AddHead(&b);
    }
    // b was added last and stood before a, so its m_next pointed to a. A non-owning list clears
    // such links when it dies, and the stack elements live on.
    EXPECT_EQ(a.m_next, nullptr);
    EXPECT_EQ(b.m_next, nullptr);
}

TEST(SccSList, NotifyingListIsAnEvent)
{
    struct E : SCC_SListNode<E> {};
    SCC_SList<E, 0, SCC_Notifier> list;
    SCC_SList<E, 0, SCC_Notifier>::Iterator it;
    // The iterator connects to the list as a listener, the same way a node is appended to an
    // event.
    it.Append(&list);
    E a;
    list.AddHead(&a);
    EXPECT_EQ(it.SetCurrent(&a), nullptr);
    EXPECT_EQ(list.GetCount(), 1);
    // a is declared after the list and so dies first; it is taken out before that.
    list.RemoveAll();
}

struct Item : SCC_SafeDListNode<Item> {
    explicit Item(int v) : v(v) {}
    int v;
};
// Non-owning, so tests that create an Item with new also delete it themselves.
typedef SCC_SafeDList<Item, 0, SCC_NullNotifier> ItemList;

std::vector<int> Values(ItemList& l)
{
    std::vector<int> v;
    for (ItemList::Iterator it(l.GetHead()); it.Get(); it.Next()) v.push_back(it->v);
    return v;
}

TEST(SccSafeList, RemovingTheElementUnderIteratorsMovesThemOn)
{
    ItemList l;
    Item a(1), b(2), c(3);
    l.AddTail(&a);
    l.AddTail(&b);
    l.AddTail(&c);
    ItemList::Iterator i1(&b), i2(&b), onLast(&c);
    l.Remove(&b);
    EXPECT_EQ(i1.Get(), &c);
    EXPECT_EQ(i2.Get(), &c);  // every iterator on the element moves, not only the first
    l.Remove(&c);
    EXPECT_EQ(onLast.Get(), nullptr);
    // i1 had moved from b to c, so removing c moves it a second time, now past the end to null.
    EXPECT_EQ(i1.Get(), nullptr);
    EXPECT_EQ(Values(l), (std::vector<int>{1}));
    EXPECT_EQ(l.GetCount(), 1);
    EXPECT_TRUE(l.IsValid());
}

TEST(SccSafeList, DestroyingAnElementRemovesIt)
{
    ItemList l;
    Item a(1);
    auto* b = new Item(2);
    Item c(3);
    l.AddTail(&a);
    l.AddTail(b);
    l.AddTail(&c);
    ItemList::Iterator it(b);
    delete b;
    EXPECT_EQ(it.Get(), &c);
    EXPECT_EQ(Values(l), (std::vector<int>{1, 3}));
    Item loose(9);
    { Item other(7); }  // unlinked: no list changes
    EXPECT_EQ(l.GetCount(), 2);
}

TEST(SccSafeList, WalkSurvivesRemovalOfTheCurrentElement)
{
    ItemList l;
    std::vector<Item*> items;
    for (int i = 0; i < 6; ++i) l.AddTail(items.emplace_back(new Item(i)));
    std::vector<int> seen;
    // The loop header has no step because the body chooses one. Deleting 0 already puts the
    // iterator on 1, and a further Next would skip 1 unseen. For odd values Next does the step.
    for (ItemList::Iterator it(l.GetHead()); it.Get();) {
        Item* cur = it.Get();
        seen.push_back(cur->v);
        if (cur->v % 2 == 0) {
            delete cur;  // iterator moves on by itself
        } else {
            it.Next();
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Values(l), (std::vector<int>{1, 3, 5}));
    while (Item* h = l.RemoveHead()) delete h;
}

// The elements read backwards through the previous links.
std::vector<int> ValuesBackwards(ItemList& l)
{
    std::vector<int> v;
    // The walk can end at a node that is not an element, so IsElement must be tested before the
    // cast to Item.
    for (ItemList::Node* p = l.GetTail(); p && p->IsElement(); p = p->m_prev) v.push_back(static_cast<Item*>(p)->v);
    return v;
}

// Linking an element that is already in the list moves it, also next to or
// onto itself; an element that already stands at the asked place stays, and
// so do the iterators on it.
TEST(SccSafeList, MovingALinkedElementNextToItself)
{
    enum Op { After, Before, Head, Tail };
    struct Case {
        // position and node are indexes from 0, while order holds the values 1 to 3. For "after
        // the tail", position 2 and node 0 put value 1 behind value 3, giving 2, 3, 1.
        const char* name;
        Op op;
        int position;  // index of the position element, -1 for none
        int node;
        std::vector<int> order;
    } cases[] = {
        {"after its predecessor", After, 0, 1, {1, 2, 3}},
        {"after its successor", After, 1, 0, {2, 1, 3}},
        {"after itself", After, 1, 1, {1, 2, 3}},
        {"after the tail", After, 2, 0, {2, 3, 1}},
        {"after no element: head", After, -1, 1, {2, 1, 3}},
        {"before its successor", Before, 1, 0, {1, 2, 3}},
        {"before its predecessor", Before, 0, 1, {2, 1, 3}},
        {"before itself", Before, 1, 1, {1, 2, 3}},
        {"before the head", Before, 0, 2, {3, 1, 2}},
        {"before no element: tail", Before, -1, 1, {1, 3, 2}},
        {"head to head", Head, -1, 0, {1, 2, 3}},
        {"tail to head", Head, -1, 2, {3, 1, 2}},
        {"tail to tail", Tail, -1, 2, {1, 2, 3}},
        {"head to tail", Tail, -1, 0, {2, 3, 1}},
    };
    for (const Case& c : cases) {
        ItemList l;
        Item items[] = {Item(1), Item(2), Item(3)};
        for (Item& i : items) l.AddTail(&i);
        Item* node = &items[c.node];
        // Without a position, InsertAfter puts the node at the head and InsertBefore at the tail.
        Item* position = c.position < 0 ? nullptr : &items[c.position];
        ItemList::Iterator on(node);
        switch (c.op) {
        case After: l.InsertAfter(position, node); break;
        case Before: l.InsertBefore(position, node); break;
        case Head: l.AddHead(node); break;
        case Tail: l.AddTail(node); break;
        }
        EXPECT_TRUE(node->IsLinked()) << c.name;
        EXPECT_EQ(l.GetCount(), 3) << c.name;
        EXPECT_EQ(Values(l), c.order) << c.name;
        // Reading in both directions finds a previous link that was left stale although the next
        // links are right.
        EXPECT_EQ(ValuesBackwards(l), std::vector<int>(c.order.rbegin(), c.order.rend())) << c.name;
        // An unchanged order means that the node already stood at the asked place, so the iterator
        // must not have moved on to its successor.
        if (c.order == std::vector<int>{1, 2, 3}) {
            EXPECT_EQ(on.Get(), node) << c.name;
        }
        l.RemoveAll();
    }
}

TEST(SccSafeList, TakeOverRemoveAllAndEmptyList)
{
    ItemList src, dst;
    Item a(1), b(2), c(3), old(0);
    EXPECT_EQ(src.GetHead(), nullptr);
    EXPECT_EQ(src.GetTail(), nullptr);
    dst.AddTail(&old);
    src.AddTail(&a);
    src.AddTail(&b);
    src.AddTail(&c);
    // TakeOver replaces the content of dst: old is unlinked, and a, b and c change lists in their
    // order.
    dst.TakeOver(src);
    EXPECT_EQ(Values(dst), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(src.IsEmpty());
    EXPECT_FALSE(old.IsLinked());
    dst.RemoveAll();
    EXPECT_FALSE(a.IsLinked());
    EXPECT_TRUE(dst.IsEmpty());
}

}  // namespace
