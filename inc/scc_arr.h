// Dynamic arrays with a movable lower bound and copy-on-write storage,
// sortable arrays, the sort object and iterators that follow their element
// through insertions and deletions.
#pragma once

#include "scc.h"

class _SCC_Array;

// Storage block shared between copies of an array.
class _SCC_ArrayBuffer : public SCC_SharedBuffer {
public:
    _SCC_ArrayBuffer() : order(1), first(0), base(0), end(0), limit(0) {}
    virtual ~_SCC_ArrayBuffer() = default;
    int IsValid() const;

    int order;  // direction of the comparisons of a sortable array: 1 or -1
    int first;  // lowest valid index
    int base;   // index the first storage slot stands for
    int end;    // one past the highest valid index
    int limit;  // one past the index of the last storage slot
};

// What moved where in one change of an array (payload of its iterator event).
struct SCC_ArrayParam {
    int index;
    int count;
    _SCC_Array* array;
    // the elements at from .. from + count - 1 now stand at to .. to + count - 1
    int forwardFrom, forwardTo, forwardCount;
    // the elements at from - count + 1 .. from now stand at to - count + 1 .. to
    int backwardFrom, backwardTo, backwardCount;
    int removedFirst, removedCount;
};

// Moves an iterator's position as a change of its array requires; a deleted
// element leaves the position detached (INT_MAX).
int OnSCCArrayIteratorNotification(int code, SCC_ArrayParam* param, int& position);

const int SCC_ARRAY_DETACHED = INT_MAX;

// The array's logic, independent of the element type.
class _SCC_Array {
public:
    _SCC_Array() : m_order(1) {}
    // The typed arrays get their storage in their own constructors: here
    // AllocData is still the untyped one.
    explicit _SCC_Array(int count) : m_order(1) { ChangeBounds(0, count); }
    _SCC_Array(int low, int high) : m_order(1) { ChangeBounds(low, high); }
    _SCC_Array(const _SCC_Array& src);
    virtual ~_SCC_Array();

    virtual _SCC_ArrayBuffer* GetData() const { return nullptr; }
    virtual int GetUpperBound() const;
    virtual int GetLowerBound() const;
    virtual void SetData(_SCC_ArrayBuffer*) {}
    virtual _SCC_ArrayBuffer* AllocData(int slots);
    virtual void CopyData(_SCC_ArrayBuffer* target, int targetSlot, int sourceSlot, int count);
    virtual int Comp(long i, long j);
    virtual void Swap(long i, long j);
    virtual void Sort(long start, long count, int order);
    virtual void ShortSort(long low, long high, int order);
    virtual int Granularity();
    virtual int GetCount() const;
    virtual int IsEmpty() const { return GetCount() == 0; }
    virtual int IsValid();

    void Insert(int index, int count);
    void Delete(int index, int count);
    void Clear();
    void RegisterIterator(SCC_EventHook<SCC_ArrayParam>& hook) { hook.Connect(&m_iterators); }
    SCC_Event<SCC_ArrayParam>* GetIteratorEvent() { return &m_iterators; }

    int GetOrder() const;
    void SetOrder(int order);
    // Without side effects: the array has storage and first <= i < end.
    int InBounds(int i) const;

protected:
    _SCC_Array& operator=(const _SCC_Array& src);
    void CheckArray(int i);
    void ChangeBounds(int low, int high);
    _SCC_ArrayBuffer* CreateBuffer(int low, int high) { return CreateBuffer(low, high, false); }
    _SCC_ArrayBuffer* CreateBuffer(int low, int high, bool inserting);
    void Notify(int code, SCC_ArrayParam& param) { m_iterators.Notify(code, &param); }
    SCC_ArrayParam MakeParam(int index, int count);
    void Adopt(_SCC_ArrayBuffer* block);
    void MoveRange(_SCC_ArrayBuffer* target, int oldBase, int low, int high, int shift);

    SCC_Event<SCC_ArrayParam> m_iterators;  // the iterators listen here
    int m_order;                             // direction kept while there is no block
};

// Iterator of an array: a listener that keeps standing on its element.
class SCC_ArrayIterator : public SCC_EventHook<SCC_ArrayParam> {
public:
    SCC_ArrayIterator() : m_position(SCC_ARRAY_DETACHED), m_array(nullptr) {}
    SCC_ArrayIterator(const SCC_ArrayIterator& src)
        : SCC_EventHook<SCC_ArrayParam>(), m_position(src.m_position), m_array(src.m_array)
    {
    }
    SCC_ArrayIterator& operator=(const SCC_ArrayIterator& src)
    {
        if (this == &src) return *this;
        SCC_EventNode<SCC_ArrayParam>::operator=(src);
        m_priority = src.m_priority;
        m_position = src.m_position;
        m_array = src.m_array;
        return *this;
    }
    ~SCC_ArrayIterator() override = default;

    int OnNotification(int code, SCC_ArrayParam* param) override
    {
        return OnSCCArrayIteratorNotification(code, param, m_position);
    }
    // Connects to the array's event; INT_MAX stands for the lower bound.
    virtual void Attach(_SCC_Array* array, int position)
    {
        m_array = array;
        if (!array) return;
        if (position == SCC_ARRAY_DETACHED) position = array->GetLowerBound();
        m_position = position;
        array->RegisterIterator(*this);
    }
    void Detach()
    {
        Disconnect();
        m_array = nullptr;
        m_position = SCC_ARRAY_DETACHED;
    }
    int GetPosition() const { return m_position; }
    void SetPosition(int position) { m_position = position; }
    _SCC_Array* GetArray() const { return m_array; }
    int IsDetached() const { return m_position == SCC_ARRAY_DETACHED; }

protected:
    int m_position;
    _SCC_Array* m_array;
};

template <class T>
class SCC_Array : public _SCC_Array {
public:
    class Buffer : public _SCC_ArrayBuffer {
    public:
        explicit Buffer(int slots) : data(new T[slots]()) {}
        ~Buffer() override { delete[] data; }
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;
        T* data;
    };
    typedef SCC_ArrayIterator Iterator;

    SCC_Array() = default;
    explicit SCC_Array(int count) { ChangeBounds(0, count); }
    SCC_Array(int low, int high) { ChangeBounds(low, high); }
    // The copy shares the block and has no iterators of its own.
    SCC_Array(const SCC_Array& src) : _SCC_Array(), m_buffer(src.m_buffer) { m_order = src.m_order; }
    SCC_Array& operator=(const SCC_Array& src)
    {
        if (this != &src) {
            m_order = src.m_order;
            _SCC_Array::operator=(src);
        }
        return *this;
    }
    ~SCC_Array() override { m_buffer = nullptr; }

    _SCC_ArrayBuffer* GetData() const override { return m_buffer.Get(); }
    void SetData(_SCC_ArrayBuffer* block) override { m_buffer = static_cast<Buffer*>(block); }
    _SCC_ArrayBuffer* AllocData(int slots) override { return slots <= 0 ? nullptr : new Buffer(slots); }
    void CopyData(_SCC_ArrayBuffer* target, int targetSlot, int sourceSlot, int count) override
    {
        Buffer* to = static_cast<Buffer*>(target);
        Buffer* from = m_buffer.Get();
        if (!to || !from) return;
        if (count > 0)
            for (int k = 0; k < count; ++k) to->data[targetSlot + k] = from->data[sourceSlot + k];
        else
            for (int k = 0; k < -count; ++k) to->data[targetSlot - k] = from->data[sourceSlot - k];
    }

    T& operator[](int i)
    {
        CheckArray(i);
        return m_buffer->data[i - m_buffer->base];
    }
    const T& operator[](int i) const { return const_cast<SCC_Array*>(this)->operator[](i); }
    T& GetAt(int i) { return (*this)[i]; }
    void SetAt(int i, const T& value) { (*this)[i] = value; }
    // Appends after the last element; returns its index.
    int Add(const T& value)
    {
        int i = GetUpperBound();
        (*this)[i] = value;
        return i;
    }
    // Opens one slot at index and stores value there.
    void InsertAt(int index, const T& value)
    {
        Insert(index, 1);
        (*this)[index] = value;
    }

protected:
    SCC_SharedPointer<Buffer> m_buffer;
};

// Comparison object shared by sortable arrays.
template <class T>
class SCC_Sort : public SCC_SharedBuffer {
public:
    typedef int (*CompareFunction)(const T& a, const T& b);
    explicit SCC_Sort(CompareFunction compare = nullptr) : m_compare(compare) {}
    virtual ~SCC_Sort() = default;
    virtual int Compare(const T& a, const T& b) { return m_compare ? m_compare(a, b) : SCC_DefaultCompare(a, b); }

protected:
    CompareFunction m_compare;
};

template <class T>
class SCC_SortableArray : public SCC_Array<T> {
public:
    SCC_SortableArray() : m_sort(new SCC_Sort<T>()) {}
    SCC_SortableArray(const SCC_SortableArray& src) : SCC_Array<T>(src), m_sort(src.m_sort) {}
    SCC_SortableArray& operator=(const SCC_SortableArray& src)
    {
        SCC_Array<T>::operator=(src);
        m_sort = src.m_sort;
        return *this;
    }

    int Comp(long i, long j) override
    {
        return m_sort->Compare((*this)[static_cast<int>(i)], (*this)[static_cast<int>(j)]) * this->GetOrder();
    }
    void Swap(long i, long j) override
    {
        T t = (*this)[static_cast<int>(i)];
        (*this)[static_cast<int>(i)] = (*this)[static_cast<int>(j)];
        (*this)[static_cast<int>(j)] = t;
    }
    virtual int Compare(const T& a, const T& b) { return m_sort->Compare(a, b) * this->GetOrder(); }

    void SetSort(typename SCC_Sort<T>::CompareFunction compare) { m_sort = new SCC_Sort<T>(compare); }
    void SetSort(SCC_Sort<T>* sort) { m_sort = sort ? sort : new SCC_Sort<T>(); }
    SCC_Sort<T>* GetSort() const { return m_sort.Get(); }

    // The run low .. high - 1 of elements equal to value in an array sorted
    // by Compare; when there is none, low = high = where value belongs.
    void FindRange(const T& value, int& low, int& high)
    {
        if (this->GetCount() == 0) {
            low = high = 0;
            return;
        }
        const int first = this->GetLowerBound(), end = this->GetUpperBound();
        auto c = [&](int i) { return Compare((*this)[i], value); };
        auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
        low = first;
        high = end - 1;
        int cl = c(low), ch = c(high);
        if (cl >= 0) {
            high = low;
        } else if (ch < 0) {
            low = high = end;
        } else if (ch == 0) {
            low = end - 1;
            high = end;
        } else {
            while (high - low > 0) {
                // Halved toward low, also below index 0, so that the run
                // always narrows.
                int mid = low + (high - low) / 2;
                int cm = c(mid);
                if (sign(cm) != sign(cl)) {
                    high = (mid == high && cm != 0) ? mid - 1 : mid;
                    ch = cm;
                }
                if (sign(cm) != sign(ch)) {
                    low = (mid == low && cm != 0) ? mid + 1 : mid;
                    cl = cm;
                }
            }
        }
        while (low > first && c(low - 1) == 0) --low;
        while (high < end && c(high) == 0) ++high;
    }

protected:
    SCC_SharedPointer<SCC_Sort<T>> m_sort;
};
