// The standard collection, properties of items and saved handles.
#include "scc_coll.h"

#include "sysnode.h"

// Keeps a filtered, sorted list of item handles in step with a source that is walked through
// _GetFirst and _GetNext, and tells listeners about changes. Reload rebuilds the list from that
// source, while OnNotification applies single events to it. The cursor, an index into m_items, and
// the slider, the current handle, are moved together by SetSlider and SetPosition. A collection
// may hang under a parent, whose events make it reload or drop items. Further down, properties
// work on the focused handles, and saved handles form a sorted set of objects that react to
// events.
SCC_StdCollection::SCC_StdCollection(SCC_StdCollection* parent)
    : m_connections(53), m_sourceEvent(nullptr), m_filter(nullptr), m_handleData(53), m_parent(nullptr),
      m_suspendedFlag(0), m_reloadAllowed(0), m_hasItems(0),
      m_parentHook(this, &SCC_StdCollection::OnParentNotification)
{
    // SetParent ends in Reload; with m_reloadAllowed still 0 that only works out m_hasItems and
    // leaves the list unfilled.
    SetParent(parent);
}

// Takes over settings, not contents: items, focus and handle data are left out, and the copy loads
// its own list at the end if the source was allowed to.
SCC_StdCollection::SCC_StdCollection(const SCC_StdCollection& src) : SCC_StdCollection(src.m_parent)
{
    m_filter = src.m_filter;
    m_items.SetSort(src.m_items.GetSort());
    m_items.SetOrder(src.m_items.GetOrder());
    SetEvent(src.m_sourceEvent);
    if (src.m_reloadAllowed) AllowReload(1);
}

SCC_StdCollection& SCC_StdCollection::operator=(const SCC_StdCollection& src)
{
    if (this == &src) return *this;
    // Clear also turns reloading off, so SetParent below only probes and the one full load comes
    // last, with filter, sort and parent in place.
    Clear();
    m_filter = src.m_filter;
    m_items.SetSort(src.m_items.GetSort());
    m_items.SetOrder(src.m_items.GetOrder());
    if (src.m_sourceEvent) SetEvent(src.m_sourceEvent);
    // SetParent only adds the hook to the new parent, so the link to the former one is ended here.
    m_parentHook.Disconnect();
    SetParent(src.m_parent);
    if (src.m_reloadAllowed) AllowReload(1);
    return *this;
}

SCC_StdCollection::~SCC_StdCollection() = default;

int SCC_StdCollection::OnItem() const
{
    return m_cursor.GetArray() != nullptr && m_items.InBounds(m_cursor.GetPosition());
}

void SCC_StdCollection::DetachCursor() { m_cursor.Detach(); }

void SCC_StdCollection::SetFilter(SYS_Filter* filter)
{
    m_filter = filter;
    Reload();
}

void SCC_StdCollection::SetSort(int (*compare)(const SCC_Handle&, const SCC_Handle&), int descending)
{
    SetSort(new SCC_Sort<SCC_Handle>(compare), descending);
}

void SCC_StdCollection::SetSort(SCC_Sort<SCC_Handle>* sort, int descending)
{
    m_items.SetSort(sort);
    // Items placed by the old comparison can't be searched by the new one. With the list emptied,
    // Reload also sees any items it finds as a change and sends 5.
    m_items.Clear();
    m_items.SetOrder(descending ? -1 : 1);
    Reload();
}

// Inserts handle at the end of its run of equal values.
void SCC_StdCollection::InsertSorted(SCC_SortableArray<SCC_Handle>& array, SCC_Handle handle, int* at)
{
    int low, high;
    array.FindRange(handle, low, high);
    // With sort values 3, 5, 5, 8 at indexes 0 to 3, another 5 gets the range 1 to 3 and goes in
    // at 3, before the 8.
    array.InsertAt(high, handle);
    if (at) *at = high;
}

// Each call with connect set adds one use of the current item's notifier, each call without takes
// one away; the first use subscribes a hook and the last removes it. GetEvent takes no handle, so
// callers place the slider on the item first.
void SCC_StdCollection::ConnectEvent(int connect, SCC_Notifier** lastEvent, EventHook** lastHook)
{
    SCC_Notifier* e = GetEvent();
    if (!e) return;
    const SCC_Handle key = reinterpret_cast<SCC_Handle>(e);
    EventHook* hook = lastHook ? *lastHook : nullptr;
    // A loop passes lastEvent and lastHook so that a run of items with the same notifier searches
    // the map once.
    if (!lastEvent || e != *lastEvent) {
        SCC_Map<SCC_Handle, EventHook>::MapNode* node = m_connections.Find(key);
        hook = node ? &node->m_value : nullptr;
        // SetEvent has already subscribed the collection itself to m_sourceEvent; a hook on it as
        // well would handle each event twice.
        if (!hook && connect && e != m_sourceEvent) {
            hook = m_connections.Add(key);
            hook->Set(this, &SCC_StdCollection::OnNotification);
            hook->SetPriority(0);
            hook->Connect(e);
        }
        if (lastEvent) *lastEvent = e;
        if (lastHook) *lastHook = hook;
    }
    if (!hook) return;
    if (connect) {
        ++hook->useCount;
    } else if (--hook->useCount <= 0) {
        // The cached pointer must go before Remove destroys the hook it points to.
        if (lastHook && *lastHook == hook) *lastHook = nullptr;
        m_connections.Remove(key);  // destroys the hook: unsubscribed from e
    }
}

// Sends 5 only if the sequence of handles really changed. Until reloading is allowed it just looks
// for a first matching item and sends 3 without a handle when m_hasItems flips.
void SCC_StdCollection::Reload()
{
    if (!m_reloadAllowed) {
        const int had = m_hasItems;
        m_hasItems = FindNextTempItem(0) != 0;
        if (had != m_hasItems) m_notifications.Notify(3, nullptr);
        return;
    }
    SCC_SortableArray<SCC_Handle> kept(m_items);  // shares the storage
    m_items.Clear();
    SCC_Handle parentSlider = 0;
    if (m_parent) {
        // The parent must be loaded before its items are walked. Its slider is noted here and put
        // back after the walk.
        m_parent->AllowReload(1);
        parentSlider = m_parent->GetSlider();
    }
    SetSlider(0);
    SCC_Notifier* lastEvent = nullptr;
    EventHook* lastHook = nullptr;
    ConnectEvent(1, &lastEvent, &lastHook);
    if (_GetFirst()) {
        do {
            const SCC_Handle h = GetSlider();
            if (Filter(h)) {
                int low, high;
                // The source may deliver a handle twice. A handle compares equal to itself, so
                // searching its run of equal values is enough to find the earlier entry.
                m_items.FindRange(h, low, high);
                bool present = false;
                for (int i = low; i < high && !present; ++i) present = m_items[i] == h;
                if (!present) m_items.InsertAt(high, h);
            }
            // Items the filter rejects are connected too, so a later change that makes them pass
            // can be heard.
            ConnectEvent(1, &lastEvent, &lastHook);
        } while (_GetNext());
    }
    if (m_parent) m_parent->_SetSlider(parentSlider);

    bool same = kept.GetCount() == m_items.GetCount();
    // The two arrays may start at different lower bounds, so they are compared by offset.
    for (int i = 0; same && i < m_items.GetCount(); ++i)
        same = kept[kept.GetLowerBound() + i] == m_items[m_items.GetLowerBound() + i];
    if (same) return;

    m_hasItems = m_focus.GetCount() > 0;
    // Focus survives a reload for handles that are still listed; the others drop out of it.
    SCC_SortableArray<SCC_Handle> oldFocus(m_focus);
    m_focus.Clear();
    m_focus.SetSort(static_cast<SCC_Sort<SCC_Handle>*>(nullptr));
    for (int i = oldFocus.GetLowerBound(); i < oldFocus.GetUpperBound(); ++i) {
        const SCC_Handle h = oldFocus[i];
        if (h && GetPositionByHandle(h) >= 0) m_focus.Add(h);
    }
    if (m_focus.GetCount()) m_focus.Sort(m_focus.GetLowerBound(), m_focus.GetCount(), 1);
    m_notifications.Notify(5, nullptr);
}

// Whether the item sits in sort order between its neighbours.
int SCC_StdCollection::InOrder(long index)
{
    const long first = m_items.GetLowerBound(), last = m_items.GetUpperBound() - 1;
    // A lone item has no neighbour on either side, so this test must come before the comparisons.
    if (first == last) return 1;
    if (index == first) return m_items.Comp(index, index + 1) <= 0;
    if (index == last) return m_items.Comp(index, index - 1) >= 0;
    return m_items.Comp(index, index - 1) >= 0 && m_items.Comp(index, index + 1) <= 0;
}

// Applies one event to the list and publishes it: 1 adds, 2 removes, 3 is a change, 4 is only
// passed on, 5 reloads, 6 empties everything and 7 exchanges handles. The param pointer carries
// the handle itself. A handle that neither passes the filter nor is listed is ignored.
int SCC_StdCollection::OnNotification(int code, int* param)
{
    const SCC_Handle h = reinterpret_cast<SCC_Handle>(param);
    int passes = 1, present = 0;
    if (h) {
        passes = Filter(h);
        present = GetPositionByHandle(h) >= 0;
        if (!passes && !present) return 0;
    }
    // While suspended, events are queued, leaving out a repeat of the newest entry. Codes 5 and 6
    // affect the whole list, so they run at once and make the queue obsolete.
    if (m_suspendedFlag) {
        if (code != 5 && code != 6) {
            const int n = m_suspended.GetCount();
            if (n == 0 || m_suspended[m_suspended.GetUpperBound() - 1].code != code ||
                m_suspended[m_suspended.GetUpperBound() - 1].handle != h)
                m_suspended.Add(SuspendedEvent{code, h});
            return 0;
        }
        m_suspended.Clear();
    }

    const Position saved(m_cursor);  // a detached copy, restored at the end
    Position temp;
    if (present) temp.Attach(&m_items, static_cast<int>(GetPositionByHandle(h)));
    // Cases 1 and 3 place the cursor themselves; the others need it on the item now.
    if (code != 1 && code != 3) SetSlider(h);

    if (code == 3 && !present) code = 1;  // it passes the filter now
    switch (code) {
    case 1: {
        int at;
        InsertSorted(m_items, h, &at);
        m_cursor.Attach(&m_items, at);
        // The slider must be on the new item before ConnectEvent asks for its notifier, and
        // listeners hear of it once it is listed.
        SetSlider(h);
        ConnectEvent(1);
        Publish(1, h);
        break;
    }
    case 2: {
        long fi;
        if (IsInFocus(h, &fi)) m_focus.Delete(static_cast<int>(fi), 1);
        if (OnItem()) {
            ConnectEvent(0);
            // Listeners are told while the item is still listed and under the cursor, so they can
            // still look it up.
            Publish(2, h);
            // A listener may have moved the cursor or changed the list during Publish, hence the
            // second test.
            if (OnItem()) m_items.Delete(m_cursor.GetPosition(), 1);
            m_handleData.Remove(h);
        }
        break;
    }
    case 3: {
        m_cursor.Attach(&m_items, temp.GetPosition());
        SetSlider(h);
        if (!OnItem()) break;
        // An item that still fits its place is a plain change; otherwise listeners see a removal
        // and, if it still passes, an addition. When 20 in 10, 20, 30 becomes 35, it is out of
        // order at index 1, so 2 is sent, it goes in again at index 2, and 1 follows.
        if (passes && InOrder(m_cursor.GetPosition())) {
            Publish(3, h);
            break;
        }
        long fi;
        // The item leaves the focus for the move and returns to it only if it still passes the
        // filter.
        const bool focused = IsInFocus(h, &fi);
        if (focused) m_focus.Delete(static_cast<int>(fi), 1);
        Publish(2, h);
        ConnectEvent(0);
        if (OnItem()) m_items.Delete(m_cursor.GetPosition(), 1);
        if (passes) {
            int at;
            InsertSorted(m_items, h, &at);
            m_cursor.Attach(&m_items, at);
            ConnectEvent(1);
            if (focused) InsertSorted(m_focus, h);
            SetSlider(h);
            Publish(1, h);
        }
        break;
    }
    case 4:
        Publish(4, h);
        break;
    case 5:
        Reload();
        break;
    case 6:
        // Published first, so listeners can still read the items and their data.
        Publish(6, h);
        m_handleData.RemoveAll();
        m_connections.RemoveAll();
        m_items.Clear();
        m_focus.Clear();
        break;
    case 7: {
        for (int i = m_items.GetLowerBound(); i < m_items.GetUpperBound(); ++i) m_items[i] = UpdateHandle(m_items[i]);
        for (int i = m_focus.GetLowerBound(); i < m_focus.GetUpperBound(); ++i) m_focus[i] = UpdateHandle(m_focus[i]);
        for (int i = m_suspended.GetLowerBound(); i < m_suspended.GetUpperBound(); ++i)
            m_suspended[i].handle = UpdateHandle(m_suspended[i].handle);
        if (m_focus.GetCount()) m_focus.Sort(m_focus.GetLowerBound(), m_focus.GetCount(), 1);
        Publish(7, 0);
        break;
    }
    default:
        break;
    }

    // Back to the kept index (not following the item) and its item.
    if (saved.GetArray() && !saved.IsDetached()) {
        // With the cursor on index 2 and an insertion at 0, it stays on 2, which now holds the
        // former item 1. If the index has dropped off the end, GetAt gives 0 and SetSlider
        // detaches the cursor.
        m_cursor.Attach(&m_items, saved.GetPosition());
        SetSlider(GetAt(saved.GetPosition()));
    } else {
        DetachCursor();
        SetSlider(0);
    }
    return 0;
}

// Ending a suspension replays the queue from newest to oldest, with just the newest event of each
// handle. From 1 for A, 3 for B, 3 for A, it replays 3 for A and 3 for B; as A isn't listed yet,
// OnNotification treats its 3 as 1.
void SCC_StdCollection::Suspend(int suspend)
{
    if (suspend) {
        m_suspendedFlag = 1;
        return;
    }
    if (!m_suspendedFlag) return;
    // Must be cleared before the replay, or OnNotification would queue the events again.
    m_suspendedFlag = 0;
    SCC_Array<SuspendedEvent> queue(m_suspended);
    const int n = queue.GetCount();
    SCC_Map<SCC_Handle, int> replayed(n > 0 ? n : 1);
    for (int i = queue.GetUpperBound() - 1; i >= queue.GetLowerBound(); --i) {
        const SuspendedEvent e = queue[i];
        if (replayed.Find(e.handle)) continue;
        replayed.Add(e.handle);
        OnNotification(e.code, reinterpret_cast<int*>(e.handle));
    }
    m_suspended.Clear();
}

// Events for a parent item outside the parent's focus are ignored, as are codes outside 1 to 6. A
// removal is passed on item by item, 6 empties this collection, and the rest reload it.
int SCC_StdCollection::OnParentNotification(int code, int* param)
{
    const SCC_Handle h = reinterpret_cast<SCC_Handle>(param);
    if (!HandleNotificationsAllowed(h) || code < 1 || code > 6) return 0;
    if (code == 2) {
        SetSlider(0);
        while (_GetNextByParentSlider()) {
            const SCC_Handle item = _GetSlider();
            if (Filter(item)) {
                OnNotification(2, reinterpret_cast<int*>(item));
                // OnNotification moves the slider away, so it is set back for the next step of the
                // walk.
                _SetSlider(item);
            }
        }
    } else if (code == 6) {
        OnNotification(6, param);
    } else {
        Reload();
    }
    return 0;
}

void SCC_StdCollection::SetParent(SCC_StdCollection* parent)
{
    m_parent = parent;
    if (parent) {
        // Loading the parent before hooking up keeps its first load from calling back into this
        // collection.
        parent->AllowReload(1);
        parent->SetNotificationHandler(&m_parentHook);
    }
    Reload();
}

void SCC_StdCollection::AllowReload(int allow)
{
    const int was = m_reloadAllowed;
    m_reloadAllowed = allow;
    // Switching off leaves the list as it is; switching on, or a call while reloading is off, runs
    // Reload.
    if (!was) Reload();
}

// Searches the source rather than m_items and returns 0 if nothing passes. The slider is put back;
// the cursor isn't touched.
SCC_Handle SCC_StdCollection::FindNextTempItem(SCC_Handle handle)
{
    const SCC_Handle saved = _GetSlider();
    _SetSlider(handle);
    SCC_Handle found = 0;
    while (_GetNext()) {
        const SCC_Handle item = _GetSlider();
        if (Filter(item)) {
            found = item;
            break;
        }
    }
    _SetSlider(saved);
    return found;
}

// Filter, sort, parent and source event stay, so AllowReload(1) can fill the list again.
void SCC_StdCollection::Clear()
{
    m_handleData.RemoveAll();
    m_connections.RemoveAll();
    m_items.Clear();
    m_focus.Clear();
    AllowReload(0);
}

void SCC_StdCollection::SetEvent(SCC_Notifier* event)
{
    if (!event) return;
    Append(event);
    m_sourceEvent = event;
}

void SCC_StdCollection::SetNotificationHandler(SCC_EventNode<int>* listener)
{
    if (listener) listener->Append(&m_notifications);
}

int SCC_StdCollection::EnableNotifications(int enable) { return m_notifications.Enable(enable); }

int SCC_StdCollection::HandleNotificationsAllowed(SCC_Handle handle)
{
    if (!handle) return 1;
    return m_parent && m_parent->IsInFocus(handle, nullptr);
}

// Tells whether the cursor is off an item, so a filled list with a detached cursor also gives 1.
int SCC_StdCollection::IsEmpty() { return !OnItem(); }

// Item handles reach the filter as its int argument.
int SCC_StdCollection::Filter(SCC_Handle handle) { return m_filter ? m_filter->IsTrue(handle) : 1; }

// Here index counts from 0 whatever the array's lower bound. The 0 returned past the end is what
// stops the loops in SCC_StdProperty.
SCC_Handle SCC_StdCollection::GetFocus(long index)
{
    const int i = m_focus.GetLowerBound() + static_cast<int>(index);
    return index >= 0 && m_focus.InBounds(i) ? m_focus[i] : 0;
}

// Different items can share a sort value, so the run of equals is searched for the handle itself.
// Unlike in GetFocus, index is the raw array index.
bool SCC_StdCollection::IsInFocus(SCC_Handle handle, long* index)
{
    int low, high;
    m_focus.FindRange(handle, low, high);
    int i = low;
    while (i < high && m_focus[i] != handle) ++i;
    if (index) *index = i;
    return i < high;
}

// An unlisted handle counts as 0 and clears the focus, even with add set. Only replacing the focus
// is announced, with 3; adding and clearing are silent.
void SCC_StdCollection::SetFocus(SCC_Handle handle, bool add)
{
    if (GetPositionByHandle(handle) < 0) handle = 0;
    if (!add || !handle) m_focus.Clear();
    if (!handle) return;
    InsertSorted(m_focus, handle);
    if (add) return;
    const Position saved(m_cursor);
    const SCC_Handle slider = _GetSlider();
    SetSlider(handle);
    Publish(3, handle);
    _SetSlider(slider);
    if (saved.GetArray() && !saved.IsDetached())
        m_cursor.Attach(&m_items, saved.GetPosition());
    else
        DetachCursor();
}

void SCC_StdCollection::SetSlider(SCC_Handle handle)
{
    const long at = handle ? GetPositionByHandle(handle) : -1;
    if (at < 0) {
        DetachCursor();
        _SetSlider(0);
        return;
    }
    m_cursor.Attach(&m_items, static_cast<int>(at));
    _SetSlider(handle);
}

// An index out of bounds is accepted: OnItem is then false and the slider becomes 0.
void SCC_StdCollection::SetPosition(long index)
{
    m_cursor.Attach(&m_items, static_cast<int>(index));
    _SetSlider(GetAt(index));
}

SCC_Handle SCC_StdCollection::GetAt(long index)
{
    return m_items.InBounds(static_cast<int>(index)) ? m_items[static_cast<int>(index)] : 0;
}

long SCC_StdCollection::GetPositionByHandle(SCC_Handle handle)
{
    if (!handle) return -1;
    // A plain scan, because an item whose value has just changed may no longer sit where a sorted
    // search would look.
    for (int i = m_items.GetLowerBound(); i < m_items.GetUpperBound(); ++i)
        if (m_items[i] == handle) return i;
    return -1;
}

int SCC_StdCollection::GetHandleData(SCC_Handle handle)
{
    SCC_Map<SCC_Handle, Position>::MapNode* node = m_handleData.Find(handle);
    return node ? node->m_value.data : 0;
}

void SCC_StdCollection::SetHandleData(SCC_Handle handle, int data)
{
    m_handleData.FindOrAdd(handle).data = data;
    // Sent through the source event so that its subscribers, this collection included, filter and
    // place the item afresh.
    if (m_sourceEvent) m_sourceEvent->Notify(3, reinterpret_cast<int*>(handle));
}

int SCC_StdCollection::GetFirst()
{
    if (m_items.GetCount() == 0) {
        DetachCursor();
        SetSlider(0);
    } else {
        SetPosition(m_items.GetLowerBound());
    }
    return OnItem();
}

// After the last item the cursor rests one past the end and the slider keeps that item. GetPrev
// can't step back from there, since it too needs OnItem.
int SCC_StdCollection::GetNext()
{
    if (OnItem()) {
        m_cursor.SetPosition(m_cursor.GetPosition() + 1);
        if (OnItem()) _SetSlider(m_items[m_cursor.GetPosition()]);
    }
    return OnItem();
}

int SCC_StdCollection::GetPrev()
{
    if (OnItem()) {
        m_cursor.SetPosition(m_cursor.GetPosition() - 1);
        if (OnItem()) _SetSlider(m_items[m_cursor.GetPosition()]);
    }
    return OnItem();
}

// ---------------------------------------------------------------------------

SCC_StdProperty::SCC_StdProperty(const SCC_StdProperty& src)
    : SCC_SharedBuffer(), m_convertor(src.m_convertor), m_validation(src.m_validation)
{
}

SCC_StdProperty& SCC_StdProperty::operator=(const SCC_StdProperty& src)
{
    m_convertor = src.m_convertor;
    m_validation = src.m_validation;
    return *this;
}

// To the collection overloads below, 0 means failure and ends their loop.
int SCC_StdProperty::GetValue(SCC_Handle, SCC_Variant&) { return 0; }

int SCC_StdProperty::SetValue(SCC_Handle, SCC_Variant&, int) { return 0; }

// Merges the focused items' values: 5, 5, 7 sets value to 5, keeps it, then clears it and still
// returns 1. Pass value in empty, since anything it holds joins the comparison.
int SCC_StdProperty::GetValue(SCC_StdCollection* collection, SCC_Variant& value)
{
    if (!collection) return GetValue(SCC_Handle(0), value);
    if (!collection->HasFocus()) return 0;
    for (long i = 0;; ++i) {
        const SCC_Handle h = collection->GetFocus(i);
        if (!h) break;
        SCC_Variant v;
        if (!GetValue(h, v)) return 0;
        if (value.IsEmpty()) {
            value = v;
        } else if (value != v) {
            value.Clear();
            return 1;
        }
    }
    return 1;
}

int SCC_StdProperty::SetValue(SCC_StdCollection* collection, SCC_Variant& value, int flag)
{
    if (!collection) return SetValue(SCC_Handle(0), value, flag);
    for (long i = 0;; ++i) {
        const SCC_Handle h = collection->GetFocus(i);
        if (!h) break;
        // A failure stops here; items already set keep their new value.
        if (!SetValue(h, value, flag)) return 0;
    }
    return 1;
}

SCC_StdProperty* SCC_StdProperty::SetConvertor(SCC_SharedPointer<SCC_Convertor> convertor)
{
    m_convertor = convertor;
    return this;
}

// ---------------------------------------------------------------------------

SCC_HandleWithEvent::SCC_HandleWithEvent(const SCC_HandleWithEvent& src)
    : SCC_EventNode<int>(src), SCC_SharedBuffer(), m_type(src.m_type), m_handle(src.m_handle), m_owner(src.m_owner)
{
}

SCC_HandleWithEvent& SCC_HandleWithEvent::operator=(const SCC_HandleWithEvent& src)
{
    SCC_EventNode<int>::operator=(src);
    m_type = src.m_type;
    m_handle = src.m_handle;
    m_owner = src.m_owner;
    return *this;
}

int SCC_HandleWithEvent::OnNotification(int code, int* param)
{
    if (code == 7) OnUpdatePointers();
    SCC_SavedHandles* owner = m_owner;
    // On 2 or 6 the owner may release this object during the call, so no member is used
    // afterwards.
    return owner ? owner->HandleNotification(m_handle, m_type, code, param) : 0;
}

// (type, handle), each by signed value; an empty slot sorts first.
static int CompareSaved(const SCC_SavedHandles::Element& a, const SCC_SavedHandles::Element& b)
{
    if (!a || !b) return !a && !b ? 0 : (!a ? -1 : 1);
    if (a->GetType() != b->GetType()) return a->GetType() < b->GetType() ? -1 : 1;
    if (a->GetHandle() != b->GetHandle()) return a->GetHandle() < b->GetHandle() ? -1 : 1;
    return 0;
}

SCC_SavedHandles::SCC_SavedHandles() : m_needsSort(0) { SetSort(&CompareSaved); }

SCC_SavedHandles::Element SCC_SavedHandles::Find(SCC_Handle handle, long type, long* index)
{
    // Code 7 only marks the order as stale, so a round of such events to many objects costs a
    // single sort here.
    if (m_needsSort) {
        m_needsSort = 0;
        if (GetCount()) Sort(GetLowerBound(), GetCount(), 1);
    }
    SCC_HandleWithEvent probe(handle, type, nullptr);
    int low, high;
    {
        const Element key(&probe);
        FindRange(key, low, high);
    }
    // Set even when nothing matches: it is then the place where Save inserts.
    if (index) *index = low;
    return low < high ? (*this)[low] : Element();
}

int SCC_SavedHandles::Save(SCC_Handle handle, long type)
{
    long index;
    if (Find(handle, type, &index)) return 0;
    Element object = CreateByType(handle, type);
    if (!object) return 0;
    if (SCC_Notifier* e = object->GetChangeEvent()) object->Append(e);
    // Opening the slot at the index from Find keeps the array sorted without another sort.
    Insert(static_cast<int>(index), 1);
    (*this)[static_cast<int>(index)] = object;
    return 1;
}

int SCC_SavedHandles::Delete(SCC_Handle handle, long type)
{
    long index;
    if (!Find(handle, type, &index)) return 0;
    // Read before the deletion to locate the slot that falls free: with five items from 0, end is
    // 5 and slot 4 is emptied.
    const int end = GetUpperBound();
    _SCC_Array::Delete(static_cast<int>(index), 1);
    // The slot left behind holds no reference, so the object goes now.
    if (m_buffer && end - 1 - m_buffer->base < m_buffer->limit - m_buffer->base && GetUpperBound() == end - 1)
        m_buffer->data[end - 1 - m_buffer->base] = Element();
    return 1;
}

int SCC_SavedHandles::HandleNotification(SCC_Handle handle, long type, int code, int*)
{
    if (code == 2)
        Delete(handle, type);
    else if (code == 6)
        Clear();
    else if (code == 7)
        m_needsSort = 1;
    return 0;
}
