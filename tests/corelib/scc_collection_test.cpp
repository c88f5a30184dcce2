// The standard collection over a small source, properties of focused items
// and saved handles.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "scc_coll.h"
#include "sysnode.h"

namespace {

// A source of items (handles) with a slider; every item shares one change event.
struct Source {
    std::vector<SCC_Handle> items;
    // SIZE_MAX, like any index past the end, means that there is no current item.
    size_t slider = SIZE_MAX;
    SCC_Notifier event;
    SCC_Notifier itemEvent;
    // The handle travels in the pointer argument; it is a plain number and must not be
    // dereferenced.
    void Send(int code, SCC_Handle h) { event.Notify(code, reinterpret_cast<int*>(h)); }
};

// Feeds the collection from a Source: these overrides give access to the items, and the collection
// keeps its own sorted and filtered list of them. The cursor lives in the Source, so views on one
// Source share it. Handle 0 means no item and can't be used for a real one.
class View : public SCC_StdCollection {
public:
    explicit View(Source* s, SCC_StdCollection* parent = nullptr) : SCC_StdCollection(parent), src(s) {}
    Source* src;
    std::map<SCC_Handle, int> keys;  // sort key per handle, for a custom sort

protected:
    SCC_Handle _GetSlider() override { return src->slider < src->items.size() ? src->items[src->slider] : 0; }
    void _SetSlider(SCC_Handle h) override
    {
        // Reset first, so that an unknown handle leaves no current item instead of the previous
        // one.
        src->slider = SIZE_MAX;
        for (size_t i = 0; i < src->items.size(); ++i)
            if (src->items[i] == h) src->slider = i;
    }
    int _GetFirst() override
    {
        src->slider = 0;
        return !src->items.empty();
    }
    int _GetNext() override
    {
        src->slider = src->slider == SIZE_MAX ? 0 : src->slider + 1;
        return src->slider < src->items.size();
    }
    // Every item returns the same notifier, so four items must not lead to four subscriptions.
    SCC_Notifier* GetEvent() override { return _GetSlider() ? &src->itemEvent : nullptr; }
};

struct Listener : SCC_EventNode<int> {
    std::vector<std::pair<int, SCC_Handle>> got;
    int OnNotification(int code, int* h) override
    {
        got.emplace_back(code, reinterpret_cast<SCC_Handle>(h));
        return 0;
    }
};

std::vector<SCC_Handle> Items(SCC_StdCollection& c)
{
    std::vector<SCC_Handle> v;
    for (long i = 0; c.GetAt(i); ++i) v.push_back(c.GetAt(i));
    return v;
}

struct Even : SYS_Filter {
    int IsTrue(intptr_t v) const override { return v % 2 == 0; }
};

struct CollectionTest : ::testing::Test {
    // src comes first so that it is built before view takes its address and destroyed after it.
    Source src;
    View view{&src};
    Listener listener;
    void SetUp() override
    {
        src.items = {40, 10, 30, 20};
        view.SetEvent(&src.event);
        view.SetNotificationHandler(&listener);
        view.AllowReload(1);
        listener.got.clear();
    }
};

TEST_F(CollectionTest, ReloadSortsAndSendsOneFive)
{
    EXPECT_EQ(Items(view), (std::vector<SCC_Handle>{10, 20, 30, 40}));
    view.Reload();
    EXPECT_TRUE(listener.got.empty());  // nothing changed
    src.items.push_back(25);
    view.Reload();
    // A reload that finds a change sends a single message 5 with handle 0 rather than one per
    // item.
    EXPECT_EQ(listener.got, (std::vector<std::pair<int, SCC_Handle>>{{5, 0}}));
    // A null comparison falls back to the order of the handles, and the 1 reverses it; the cast
    // gives nullptr the function pointer type.
    view.SetSort(static_cast<int (*)(const SCC_Handle&, const SCC_Handle&)>(nullptr), 1);
    EXPECT_EQ(Items(view), (std::vector<SCC_Handle>{40, 30, 25, 20, 10}));
}

TEST_F(CollectionTest, SourceNotificationsTable)
{
    Even even;
    view.SetFilter(&even);
    src.items = {10, 20, 30, 40};
    view.Reload();
    listener.got.clear();
    src.Send(1, 15);  // fails the filter, not shown
    EXPECT_TRUE(listener.got.empty());
    src.items.push_back(50);
    src.Send(1, 50);
    EXPECT_EQ(Items(view), (std::vector<SCC_Handle>{10, 20, 30, 40, 50}));
    // The source still lists 20 here, so it is the message, not a new read, that takes it out.
    src.Send(2, 20);
    EXPECT_EQ(Items(view), (std::vector<SCC_Handle>{10, 30, 40, 50}));
    EXPECT_EQ(listener.got, (std::vector<std::pair<int, SCC_Handle>>{{1, 50}, {2, 20}}));
}

TEST_F(CollectionTest, ChangedSortKeyMovesTheItemAndKeepsFocus)
{
    // A lambda without captures converts to a function pointer, so it reaches the view's keys
    // through a static pointer.
    static std::map<SCC_Handle, int>* keys;
    keys = &view.keys;
    view.keys = {{10, 1}, {20, 2}, {30, 3}, {40, 4}};
    view.SetSort([](const SCC_Handle& a, const SCC_Handle& b) { return (*keys)[a] - (*keys)[b]; }, 0);
    view.SetFocus(20, false);
    listener.got.clear();
    view.keys[20] = 9;
    // The key went from 2 to 9, past those of 30 and 40, so the item moves to the end; the move is
    // reported as a removal and an insertion, and the focus survives it.
    src.Send(3, 20);
    EXPECT_EQ(Items(view), (std::vector<SCC_Handle>{10, 30, 40, 20}));
    EXPECT_EQ(listener.got, (std::vector<std::pair<int, SCC_Handle>>{{2, 20}, {1, 20}}));
    EXPECT_TRUE(view.IsInFocus(20, nullptr));
    listener.got.clear();
    src.Send(3, 30);  // still in order
    EXPECT_EQ(listener.got, (std::vector<std::pair<int, SCC_Handle>>{{3, 30}}));
}

TEST_F(CollectionTest, ItemThatNowFailsTheFilterLeaves)
{
    struct NotThirty : SYS_Filter {
        bool on = false;
        int IsTrue(intptr_t v) const override { return !on || v != 30; }
    } f;
    view.SetFilter(&f);
    view.SetFocus(30, false);
    listener.got.clear();
    // The filter passes 30 until this point so that it can be shown and focused first.
    f.on = true;
    src.Send(3, 30);
    EXPECT_EQ(listener.got, (std::vector<std::pair<int, SCC_Handle>>{{2, 30}}));
    EXPECT_EQ(Items(view), (std::vector<SCC_Handle>{10, 20, 40}));
    EXPECT_FALSE(view.HasFocus());
}

TEST_F(CollectionTest, SuspendQueuesTheNewestPerHandle)
{
    view.Suspend(1);
    src.Send(3, 10);
    src.Send(3, 10);
    src.Send(2, 20);
    src.Send(3, 10);
    EXPECT_TRUE(listener.got.empty());
    view.Suspend(0);
    // Each handle gets one message, at the place of its first: 10 comes before 20 although its
    // last message arrived later.
    EXPECT_EQ(listener.got, (std::vector<std::pair<int, SCC_Handle>>{{3, 10}, {2, 20}}));
}

TEST_F(CollectionTest, FocusCursorAndData)
{
    view.SetFocus(99, false);
    EXPECT_TRUE(listener.got.empty());
    view.SetFocus(20, false);
    view.SetFocus(40, true);
    EXPECT_EQ(listener.got, (std::vector<std::pair<int, SCC_Handle>>{{3, 20}}));
    EXPECT_EQ(view.GetFocus(0), 20);
    EXPECT_EQ(view.GetFocus(1), 40);
    EXPECT_EQ(view.GetFocus(2), 0);
    long idx;
    EXPECT_TRUE(view.IsInFocus(40, &idx));
    // The index counts within the focused items; in the view 40 is at position 3.
    EXPECT_EQ(idx, 1);
    EXPECT_TRUE(view.GetFirst());
    EXPECT_EQ(view.GetSlider(), 10);
    EXPECT_TRUE(view.GetNext());
    EXPECT_EQ(view.GetSlider(), 20);
    EXPECT_EQ(view.GetPositionByHandle(30), 2);
    EXPECT_EQ(view.GetPositionByHandle(0), -1);
    EXPECT_EQ(view.GetAt(9), 0);
    listener.got.clear();
    view.SetHandleData(30, 77);
    EXPECT_EQ(view.GetHandleData(30), 77);
    EXPECT_EQ(view.GetHandleData(10), 0);
    EXPECT_EQ(listener.got, (std::vector<std::pair<int, SCC_Handle>>{{3, 30}}));
    EXPECT_EQ(view.EnableNotifications(0), 1);
    src.Send(4, 10);
    // The one entry is the 3 from SetHandleData; the 4 was not passed on.
    EXPECT_EQ(listener.got.size(), 1u);
}

TEST_F(CollectionTest, SubscribesToItemEventsAndUnsubscribesOnClear)
{
    EXPECT_EQ(src.itemEvent.GetCount(), 1);  // one shared subscription
    src.itemEvent.Notify(4, reinterpret_cast<int*>(SCC_Handle(30)));
    EXPECT_EQ(listener.got, (std::vector<std::pair<int, SCC_Handle>>{{4, 30}}));
    view.Clear();
    EXPECT_EQ(src.itemEvent.GetCount(), 0);
    EXPECT_TRUE(view.IsEmpty());
    src.Send(6, 0);
}

TEST_F(CollectionTest, ParentFocusDrivesTheChild)
{
    Source childSrc;
    childSrc.items = {1, 2, 3};
    View child(&childSrc, &view);
    child.AllowReload(1);
    EXPECT_EQ(Items(child), (std::vector<SCC_Handle>{1, 2, 3}));
    Listener childListener;
    child.SetNotificationHandler(&childListener);
    view.OnNotification(4, reinterpret_cast<int*>(SCC_Handle(10)));  // parent item not focused
    EXPECT_TRUE(childListener.got.empty());
    view.SetFocus(10, false);
    childSrc.slider = 0;
    // Now that 10 is focused in the parent, message 2 about it must leave the child with fewer
    // than its three items.
    child.OnParentNotification(2, reinterpret_cast<int*>(SCC_Handle(10)));
    EXPECT_TRUE(Items(child).size() < 3u);
}

TEST(SccProperty, CommonValueOfFocusedItems)
{
    struct Prop : SCC_StdProperty {
        std::map<SCC_Handle, int> values;
        // Fails for a handle without a value. This override hides the base's overload for a whole
        // collection, which the using declaration below brings back.
        int GetValue(SCC_Handle h, SCC_Variant& v) override
        {
            auto it = values.find(h);
            if (it == values.end()) return 0;
            v = SCC_Variant(it->second);
            return 1;
        }
        using SCC_StdProperty::GetValue;
    };
    Source src;
    src.items = {1, 2, 3};
    View view(&src);
    view.AllowReload(1);
    for (SCC_Handle h : {1, 2, 3}) view.SetFocus(h, true);
    // Equal values give that value, differing ones succeed with an empty variant, and one item
    // without a value (2 in the last case) makes the whole call fail.
    struct Case {
        std::map<SCC_Handle, int> values;
        int result;
        bool empty;
    } cases[] = {{{{1, 5}, {2, 5}, {3, 5}}, 1, false}, {{{1, 5}, {2, 6}, {3, 5}}, 1, true}, {{{1, 5}, {3, 5}}, 0, false}};
    for (const Case& c : cases) {
        Prop p;
        p.values = c.values;
        SCC_Variant v;
        EXPECT_EQ(p.GetValue(&view, v), c.result);
        if (c.result) {
            EXPECT_EQ(v.IsEmpty(), c.empty);
        }
    }
    View unfocused(&src);
    SCC_StdProperty base;
    SCC_Variant v(1);
    // With nothing in focus there is nothing to set, and that counts as success.
    EXPECT_EQ(base.SetValue(&unfocused, v, 0), 1);
}

struct Saved : SCC_SavedHandles {
    SCC_Notifier* event = nullptr;
    struct Obj : SCC_HandleWithEvent {
        using SCC_HandleWithEvent::SCC_HandleWithEvent;
        SCC_Notifier* event;
        int updates = 0;
        SCC_Notifier* GetChangeEvent() override { return event; }
        void OnUpdatePointers() override { ++updates; }
    };
    Element CreateByType(SCC_Handle h, long type) override
    {
        Obj* o = new Obj(h, type, this);
        // event has no initial value in Obj, so it is set before the object is handed out;
        // Saved::event therefore has to be set before the first Save.
        o->event = event;
        return Element(o);
    }
};

TEST(SccSavedHandles, OrderFindAndSelfRemoval)
{
    SCC_Notifier itemEvent;
    Saved set;
    set.event = &itemEvent;
    // The set sorts by type first, then by handle: (1, 5), (1, 50), (2, 10).
    EXPECT_EQ(set.Save(10, 2), 1);
    EXPECT_EQ(set.Save(50, 1), 1);
    EXPECT_EQ(set.Save(5, 1), 1);
    EXPECT_EQ(set.Save(5, 1), 0);
    EXPECT_EQ(set.GetCount(), 3);
    EXPECT_EQ(set[0]->GetHandle(), 5);
    EXPECT_EQ(set[1]->GetHandle(), 50);
    EXPECT_EQ(set[2]->GetType(), 2);
    long index = -1;
    EXPECT_EQ(set.Find(50, 1, &index)->GetHandle(), 50);
    EXPECT_EQ(index, 1);
    // A failed search leaves index as the earlier one set it.
    EXPECT_FALSE(set.Find(7, 1, &index));
    EXPECT_EQ(index, 1);

    // Message 7 marks the order as stale, and the next Find sorts the set again.
    itemEvent.Notify(7, nullptr);
    EXPECT_TRUE(set.NeedsSort());
    set.Find(5, 1, nullptr);
    EXPECT_FALSE(set.NeedsSort());
    // every saved object hears 2 and removes itself from the set
    itemEvent.Notify(2, nullptr);
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_EQ(itemEvent.GetCount(), 0);
}

}  // namespace
