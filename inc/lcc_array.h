// General containers of the geometry library: the dynamic array of raw
// items, its sorted form, and the pointer collections built on one shared
// array of pointer items (plain, with a cursor, sorted, stack and queue).
// Heap blocks; failures are return values (0 or a null address) and leave
// the container as it was. Copies share the data block: only one of them
// may be destroyed or grown.
#pragma once

#include <cstddef>

typedef int (*LCC_CompareFunc)(const void*, const void*);

class LCC_Array {
public:
    LCC_Array() = default;
    LCC_Array(const LCC_Array&) = default;
    LCC_Array& operator=(const LCC_Array&) = default;
    ~LCC_Array() { Free(); }

    int Init(int itemSize, int step);
    void Free();
    // Room for n items (see the source for keep, setCount and step).
    int Alloc(int n, int keep, int setCount, int step = -1);
    int Compress();
    int Copy(const LCC_Array& src);

    void* Create(const void* src, int n, int step = -1);
    void* Create(const LCC_Array& src, int step = -1);
    void* Create(int n, int step = -1) { return Create(nullptr, n, step); }
    void* Insert(int pos, const void* src, int n, int step = -1);
    void* Insert(int pos, const LCC_Array& src, int step = -1);
    void* Delete(int pos, int n);
    void* Set(int pos, const void* src, int n);
    void* Get(int pos, void* dst, int n) const;

    int SetCount(int n);
    int SetDivisible(int step);
    void* GetSecPtr(int pos) const { return m_data + static_cast<std::ptrdiff_t>(pos) * m_itemSize; }
    int GetCount() const { return m_count; }
    int GetMaxCount() const { return m_capacity; }
    int GetSecSize() const { return m_itemSize; }
    int GetDivisible() const { return m_step; }
    void* GetData() const { return m_data; }

private:
    const void* StableItems(const LCC_Array& src, LCC_Array& copy, int& ok) const;

    char* m_data = nullptr;  // capacity x item size bytes, or null
    int m_capacity = 0;      // items the block holds
    int m_count = 0;         // items in use
    int m_itemSize = 0;      // bytes per item
    int m_step = 1;          // growth step in items
};

class LCC_SortArray : public virtual LCC_Array {
public:
    LCC_SortArray() = default;
    LCC_SortArray(const LCC_SortArray&) = default;
    LCC_SortArray& operator=(const LCC_SortArray&) = default;

    int Init(int itemSize, int step)
    {
        m_compare = nullptr;
        return LCC_Array::Init(itemSize, step);
    }
    void SetSortFunction(LCC_CompareFunc f) { m_compare = f; }
    LCC_CompareFunc GetSortFunction() const { return m_compare; }
    // Stable merge sort; stays inside the array whatever the comparison
    // answers. 0 without a comparison, with no items or without memory.
    int Sort();
    void* CreateSorting(const void* src, int n);
    void* CreateSorting(const LCC_Array& src) { return CreateSorting(src.GetData(), src.GetCount()); }
    void* CreateSorting(const LCC_SortArray& src) { return CreateSorting(src.GetData(), src.GetCount()); }

private:
    LCC_CompareFunc m_compare = nullptr;
};

// Items are single pointers (pointer-sized on this build). Operations that
// return void* return the pointer stored in the item reached, 0 for none.
class LCC_ArrayPtr : public virtual LCC_Array {
public:
    LCC_ArrayPtr() = default;
    LCC_ArrayPtr(const LCC_ArrayPtr&) = default;
    LCC_ArrayPtr& operator=(const LCC_ArrayPtr&) = default;

    int Init(int step) { return LCC_Array::Init(sizeof(void*), step); }
    // 1 when appended, 0 without memory.
    int Create(void* p) { return LCC_Array::Create(&p, 1) != nullptr; }
    void* Insert(int pos, void* p) { return LCC_Array::Insert(pos, &p, 1) ? p : nullptr; }
    void* Insert(int pos, const LCC_ArrayPtr& src) { return At(LCC_Array::Insert(pos, src)); }
    void* Set(int pos, void* p) { return InRange(pos) ? At(LCC_Array::Set(pos, &p, 1)) : nullptr; }
    void* Get(int pos) const { return InRange(pos) ? At(GetSecPtr(pos)) : nullptr; }
    void* Delete(int pos, int n) { return At(LCC_Array::Delete(pos, n)); }

protected:
    int InRange(int pos) const { return pos >= 0 && pos < GetCount(); }
    static void* At(const void* item) { return item ? *static_cast<void* const*>(item) : nullptr; }
};

class LCC_SortArrayPtr : public LCC_ArrayPtr, public LCC_SortArray {
public:
    LCC_SortArrayPtr() = default;
    LCC_SortArrayPtr(const LCC_SortArrayPtr&) = default;
    LCC_SortArrayPtr& operator=(const LCC_SortArrayPtr&) = default;

    int Init(int step) { return LCC_SortArray::Init(sizeof(void*), step); }
    void* CreateSorting(void* p) { return At(LCC_SortArray::CreateSorting(&p, 1)); }
    void* CreateSorting(const LCC_ArrayPtr& src) { return At(LCC_SortArray::CreateSorting(src)); }
    void* CreateSorting(const LCC_SortArrayPtr& src) { return At(LCC_SortArray::CreateSorting(static_cast<const LCC_Array&>(src))); }
    using LCC_ArrayPtr::Delete;
    using LCC_ArrayPtr::Get;
    using LCC_ArrayPtr::Insert;
    using LCC_ArrayPtr::Set;
};

// A pointer array with a cursor (an item index, -1 after Init).
class LCC_ArrayListPtr : public LCC_ArrayPtr {
public:
    LCC_ArrayListPtr() = default;
    LCC_ArrayListPtr(const LCC_ArrayListPtr&) = default;
    LCC_ArrayListPtr& operator=(const LCC_ArrayListPtr&) = default;

    int Init(int step)
    {
        m_cursor = -1;
        return LCC_ArrayPtr::Init(step);
    }
    void* Include(void* p);
    void* Include(int pos, void* p);
    void* IncludeBefore(void* p);
    void* IncludeAfter(void* p);
    void* Exclude() { return Exclude(m_cursor); }
    void* Exclude(int pos);
    void* Get() const { return LCC_ArrayPtr::Get(m_cursor); }
    void* Get(int pos);
    void* Set(void* p) { return LCC_ArrayPtr::Set(m_cursor, p); }
    void* Set(int pos, void* p);
    void* Find(void* p);
    void* GetFirst();
    void* GetLast();
    void* GetNext();
    void* GetPrev();
    int GetCursor() const { return m_cursor; }

private:
    int m_cursor = -1;
};

class LCC_SortArrayListPtr : public LCC_ArrayListPtr, public LCC_SortArray {
public:
    LCC_SortArrayListPtr() = default;
    LCC_SortArrayListPtr(const LCC_SortArrayListPtr&) = default;
    LCC_SortArrayListPtr& operator=(const LCC_SortArrayListPtr&) = default;

    int Init(int step)
    {
        SetSortFunction(nullptr);
        return LCC_ArrayListPtr::Init(step);
    }
    // Sorted insertion; the cursor stays.
    void* IncludeSorting(void* p) { return At(CreateSorting(&p, 1)); }
    using LCC_ArrayListPtr::Get;
    using LCC_ArrayListPtr::Set;
};

class LCC_ArrayStackPtr : public LCC_ArrayPtr {
public:
    int Push(void* p) { return Create(p); }
    void* Pop();
};

class LCC_ArrayQueuePtr : public LCC_ArrayPtr {
public:
    int Push(void* p) { return Create(p); }
    void* Pop();
};
