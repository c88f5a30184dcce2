// The standard collection: an observable, filtered and sorted view over the
// items of a data source, with a focus, a cursor, per-item data, counted
// subscriptions to the items' change events, suspension and a parent whose
// focus drives its contents; properties of items, and the sorted set of
// saved handles that forget deleted items by themselves.
#pragma once

#include "scc.h"
#include "scc_arr.h"

class SYS_Filter;

class SCC_StdCollection : public SCC_EventNode<int> {
public:
    struct SuspendedEvent {
        int code;
        SCC_Handle handle;
    };

    // The cursor over the items; as a value of the handle data map it holds
    // one handle's data.
    class Position : public SCC_ArrayIterator {
    public:
        Position() = default;
        Position(const Position& src) : SCC_ArrayIterator(src), data(src.data) {}
        Position& operator=(const Position& src)
        {
            SCC_ArrayIterator::operator=(src);
            data = src.data;
            return *this;
        }
        int data = 0;
    };

    // Subscription to one item change event, shared by the items that use it.
    class EventHook : public SCC_ObjectEventHook<SCC_StdCollection, int> {
    public:
        EventHook() : SCC_ObjectEventHook<SCC_StdCollection, int>(nullptr, nullptr, nullptr, 0) {}
        int useCount = 0;
    };

    explicit SCC_StdCollection(SCC_StdCollection* parent = nullptr);
    // A copy is a new view with the same parent, source, filter and sort; it
    // has its own maps, arrays and events and reloads itself.
    SCC_StdCollection(const SCC_StdCollection& src);
    SCC_StdCollection& operator=(const SCC_StdCollection& src);
    ~SCC_StdCollection() override;

    SCC_Notifier* GetChangeEvent() { return &m_notifications; }
    void SetFilter(SYS_Filter* filter);
    void SetSort(int (*compare)(const SCC_Handle&, const SCC_Handle&), int descending);
    void SetSort(SCC_Sort<SCC_Handle>* sort, int descending);
    long GetCount() const { return m_items.GetCount(); }

    int OnNotification(int code, int* handle) override;
    virtual void Reload();
    virtual void SetParent(SCC_StdCollection* parent);
    virtual void AllowReload(int allow);
    virtual int IsReloadAllowed() { return m_reloadAllowed; }
    virtual SCC_Handle FindNextTempItem(SCC_Handle handle);
    virtual void Clear();
    virtual SCC_Notifier* GetEvent() { return nullptr; }
    virtual void SetEvent(SCC_Notifier* event);
    virtual void SetNotificationHandler(SCC_EventNode<int>* listener);
    virtual int OnParentNotification(int code, int* handle);
    virtual int EnableNotifications(int enable);
    virtual int HandleNotificationsAllowed(SCC_Handle handle);
    virtual void Suspend(int suspend);
    virtual int IsEmpty();
    virtual int HasFocus() { return m_focus.GetCount() > 0; }
    virtual int Filter(SCC_Handle handle);
    virtual SCC_Handle GetFocus(long index);
    virtual bool IsInFocus(SCC_Handle handle, long* index);
    virtual void SetFocus(SCC_Handle handle, bool add);
    virtual SCC_Handle GetSlider() { return _GetSlider(); }
    virtual void SetSlider(SCC_Handle handle);
    virtual long GetPosition() { return m_cursor.GetPosition(); }
    virtual void SetPosition(long index);
    virtual SCC_Handle GetAt(long index);
    virtual long GetPositionByHandle(SCC_Handle handle);
    virtual int GetHandleData(SCC_Handle handle);
    virtual void SetHandleData(SCC_Handle handle, int data);
    virtual int GetFirst();
    virtual int GetNext();
    virtual int GetPrev();
    virtual SCC_Handle UpdateHandle(SCC_Handle) { return 0; }

protected:
    // The data source, for derived classes to supply.
    virtual SCC_Handle _GetSlider() { return 0; }
    virtual void _SetSlider(SCC_Handle) {}
    virtual int _GetFirst() { return 0; }
    virtual int _GetNext() { return 0; }
    virtual int _GetPrev() { return 0; }
    virtual int _GetFirstByParentSlider() { return _GetFirst(); }
    virtual int _GetNextByParentSlider() { return _GetNext(); }

    void ConnectEvent(int connect, SCC_Notifier** lastEvent = nullptr, EventHook** lastHook = nullptr);

private:
    int OnItem() const;
    void Publish(int code, SCC_Handle handle) { m_notifications.Notify(code, reinterpret_cast<int*>(handle)); }
    void InsertSorted(SCC_SortableArray<SCC_Handle>& array, SCC_Handle handle, int* at = nullptr);
    int InOrder(long index);
    void DetachCursor();

    SCC_SortableArray<SCC_Handle> m_focus;                // focused items, ascending handles
    SCC_Map<SCC_Handle, EventHook> m_connections;         // by address of an item change event
    SCC_Notifier* m_sourceEvent;                          // the event given to SetEvent
    SCC_Notifier m_notifications;                         // the collection's own change event
    SYS_Filter* m_filter;                                 // not owned; null passes everything
    SCC_Array<SuspendedEvent> m_suspended;                // queued while suspended
    SCC_SortableArray<SCC_Handle> m_items;                // the items shown, in sort order
    SCC_Map<SCC_Handle, Position> m_handleData;           // per-item data
    Position m_cursor;                                    // over the items
    SCC_StdCollection* m_parent;
    int m_suspendedFlag;
    int m_reloadAllowed;
    int m_hasItems;
    SCC_ObjectEventHook<SCC_StdCollection, int> m_parentHook;
};

// One attribute of the items of a collection, read and written as a variant.
class SCC_StdProperty : public SCC_SharedBuffer {
public:
    SCC_StdProperty() = default;
    SCC_StdProperty(const SCC_StdProperty& src);
    SCC_StdProperty& operator=(const SCC_StdProperty& src);
    virtual ~SCC_StdProperty() = default;

    // The common value of the focused items, or empty when they differ.
    virtual int GetValue(SCC_StdCollection* collection, SCC_Variant& value);
    virtual int GetValue(SCC_Handle handle, SCC_Variant& value);
    virtual int SetValue(SCC_StdCollection* collection, SCC_Variant& value, int flag);
    virtual int SetValue(SCC_Handle handle, SCC_Variant& value, int flag);
    virtual int HasSetMethod() { return 0; }
    virtual SCC_StdProperty* GetDataSource() { return this; }
    virtual const char* GetValidation() { return m_validation; }
    virtual void SetValidation(const char* text) { m_validation = text ? text : ""; }
    virtual SCC_SharedPointer<SCC_Convertor> GetConvertor() { return m_convertor; }
    virtual SCC_StdProperty* SetConvertor(SCC_SharedPointer<SCC_Convertor> convertor);

protected:
    SCC_SharedPointer<SCC_Convertor> m_convertor;
    SYS_String m_validation;
};

class SCC_SavedHandles;

// A shared object standing for one item; listens to the item's change event.
class SCC_HandleWithEvent : public SCC_EventNode<int>, public SCC_SharedBuffer {
public:
    SCC_HandleWithEvent(SCC_Handle handle, long type, SCC_SavedHandles* owner)
        : m_type(type), m_handle(handle), m_owner(owner)
    {
    }
    SCC_HandleWithEvent(const SCC_HandleWithEvent& src);
    SCC_HandleWithEvent& operator=(const SCC_HandleWithEvent& src);
    ~SCC_HandleWithEvent() override = default;

    SCC_Handle GetHandle() const { return m_handle; }
    long GetType() const { return m_type; }
    int OnNotification(int code, int* param) override;
    virtual SCC_Notifier* GetChangeEvent() { return nullptr; }
    virtual void OnUpdatePointers() {}

protected:
    long m_type;
    SCC_Handle m_handle;
    SCC_SavedHandles* m_owner;
};

// Saved handle objects in ascending order of (type, handle).
class SCC_SavedHandles : public SCC_SortableArray<SCC_SharedPointer<SCC_HandleWithEvent>> {
public:
    typedef SCC_SharedPointer<SCC_HandleWithEvent> Element;

    SCC_SavedHandles();
    SCC_SavedHandles(const SCC_SavedHandles& src) = default;
    SCC_SavedHandles& operator=(const SCC_SavedHandles& src) = default;
    ~SCC_SavedHandles() override = default;

    virtual int HandleNotification(SCC_Handle handle, long type, int code, int* param);
    virtual int Save(SCC_Handle handle, long type);
    virtual int Delete(SCC_Handle handle, long type);
    virtual Element Find(SCC_Handle handle, long type, long* index);
    int NeedsSort() const { return m_needsSort; }

protected:
    virtual Element CreateByType(SCC_Handle, long) { return Element(); }

private:
    unsigned char m_needsSort;
};
