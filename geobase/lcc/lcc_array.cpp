// The dynamic array of raw items, its sorted form and the cursor, stack and
// queue operations of the pointer collections.
#include <cstdlib>
#include <cstring>

#include "lcc_array.h"

int LCC_Array::Init(int itemSize, int step)
{
    Free();
    m_itemSize = itemSize;
    m_step = step;
    return 1;
}

void LCC_Array::Free()
{
    std::free(m_data);
    m_data = nullptr;
    m_capacity = m_count = 0;
}

// Room for n items. step -1 is the array's own growth step. The count
// becomes n when setCount is set or the count is below n. A new block holds
// n raised to a multiple of the step; with keep the first min(n, count)
// items move into it.
int LCC_Array::Alloc(int n, int keep, int setCount, int step)
{
    if (step == -1)
        step = m_step;
    if (step < 1)
        step = 1;
    if (n < 0 || m_itemSize <= 0)
        return 0;
    int count = setCount || m_count < n ? n : m_count;
    if (n <= m_capacity) {
        m_count = count;
        return 1;
    }
    long long capacity = (static_cast<long long>(n) - 1) / step * step + step;
    if (capacity > 0x7FFFFFFF)
        return 0;
    char* block = static_cast<char*>(std::malloc(static_cast<std::size_t>(capacity) * m_itemSize));
    if (!block)
        return 0;
    if (keep && m_data && m_count > 0)
        std::memcpy(block, m_data, static_cast<std::size_t>(n < m_count ? n : m_count) * m_itemSize);
    std::free(m_data);
    m_data = block;
    m_capacity = static_cast<int>(capacity);
    m_count = count;
    return 1;
}

int LCC_Array::Compress()
{
    if (m_count <= 0 || m_count >= m_capacity)
        return 1;
    char* block = static_cast<char*>(std::malloc(static_cast<std::size_t>(m_count) * m_itemSize));
    if (!block)
        return 0;
    std::memcpy(block, m_data, static_cast<std::size_t>(m_count) * m_itemSize);
    std::free(m_data);
    m_data = block;
    m_capacity = m_count;
    return 1;
}

int LCC_Array::Copy(const LCC_Array& src)
{
    if (&src == this)
        return 1;
    Init(src.m_itemSize, src.m_step);
    return src.m_count == 0 || Create(src) != nullptr;
}

void* LCC_Array::Create(const void* src, int n, int step)
{
    if (n < 0)
        return nullptr;
    int at = m_count;
    if (!Alloc(at + n, 1, 1, step))
        return nullptr;
    if (src && n)
        std::memcpy(GetSecPtr(at), src, static_cast<std::size_t>(n) * m_itemSize);
    return GetSecPtr(at);
}

// The items of src where they stay put while this array grows: a copy when
// src is this array. Null (and ok 0) without memory or for another item size.
const void* LCC_Array::StableItems(const LCC_Array& src, LCC_Array& copy, int& ok) const
{
    ok = src.m_itemSize == m_itemSize;
    if (!ok || &src != this)
        return src.m_data;
    copy.Init(m_itemSize, 1);
    ok = m_count == 0 || copy.Create(m_data, m_count) != nullptr;
    return copy.m_data;
}

void* LCC_Array::Create(const LCC_Array& src, int step)
{
    LCC_Array copy;
    int ok;
    const void* from = StableItems(src, copy, ok);
    return ok ? Create(from, src.m_count, step) : nullptr;
}

void* LCC_Array::Insert(int pos, const void* src, int n, int step)
{
    if (pos < 0 || pos > m_count || n < 0)
        return nullptr;
    int tail = m_count - pos;
    if (!Alloc(m_count + n, 1, 1, step))
        return nullptr;
    std::memmove(GetSecPtr(pos + n), GetSecPtr(pos), static_cast<std::size_t>(tail) * m_itemSize);
    if (src && n)
        std::memcpy(GetSecPtr(pos), src, static_cast<std::size_t>(n) * m_itemSize);
    return GetSecPtr(pos);
}

void* LCC_Array::Insert(int pos, const LCC_Array& src, int step)
{
    LCC_Array copy;
    int ok;
    const void* from = StableItems(src, copy, ok);
    return ok ? Insert(pos, from, src.m_count, step) : nullptr;
}

// Removes n items at pos. A range that reaches the end (or a negative n)
// cuts the array at pos and answers the item before it.
void* LCC_Array::Delete(int pos, int n)
{
    if (pos < 0 || pos > m_count)
        return nullptr;
    if (n >= 0 && pos + n < m_count) {
        std::memmove(GetSecPtr(pos), GetSecPtr(pos + n), static_cast<std::size_t>(m_count - pos - n) * m_itemSize);
        m_count -= n;
        return GetSecPtr(pos);
    }
    m_count = pos;
    return pos ? GetSecPtr(pos - 1) : nullptr;
}

void* LCC_Array::Set(int pos, const void* src, int n)
{
    if (pos < 0 || n < 0 || pos + n > m_count)
        return nullptr;
    if (src && n)
        std::memcpy(GetSecPtr(pos), src, static_cast<std::size_t>(n) * m_itemSize);
    return GetSecPtr(pos);
}

void* LCC_Array::Get(int pos, void* dst, int n) const
{
    if (pos < 0 || n < 0 || pos + n > m_count)
        return nullptr;
    if (dst && n)
        std::memcpy(dst, GetSecPtr(pos), static_cast<std::size_t>(n) * m_itemSize);
    return GetSecPtr(pos);
}

int LCC_Array::SetCount(int n)
{
    if (n < 0 || n > m_capacity)
        return 0;
    m_count = n;
    return 1;
}

int LCC_Array::SetDivisible(int step)
{
    if (step < 1)
        return 0;
    m_step = step;
    return 1;
}

// Bottom-up merge sort through a scratch block: every read and write stays
// inside the two blocks, so a comparison that is not a strict order (the
// sweep's tie tables) gives some order but never reaches outside.
int LCC_SortArray::Sort()
{
    int n = GetCount(), size = GetSecSize();
    if (!m_compare || n <= 0)
        return 0;
    char* scratch = static_cast<char*>(std::malloc(static_cast<std::size_t>(n) * size));
    if (!scratch)
        return 0;
    char* from = static_cast<char*>(GetData());
    char* to = scratch;
    for (int width = 1; width < n; width *= 2) {
        for (int lo = 0; lo < n; lo += 2 * width) {
            int mid = lo + width < n ? lo + width : n;
            int hi = lo + 2 * width < n ? lo + 2 * width : n;
            int a = lo, b = mid, k = lo;
            while (a < mid && b < hi) {
                // Take from the right run only when its item sorts strictly first.
                const char* pick = m_compare(from + static_cast<std::ptrdiff_t>(b) * size,
                                             from + static_cast<std::ptrdiff_t>(a) * size) < 0
                                       ? from + static_cast<std::ptrdiff_t>(b++) * size
                                       : from + static_cast<std::ptrdiff_t>(a++) * size;
                std::memcpy(to + static_cast<std::ptrdiff_t>(k++) * size, pick, size);
            }
            std::memcpy(to + static_cast<std::ptrdiff_t>(k) * size, from + static_cast<std::ptrdiff_t>(a) * size,
                        static_cast<std::size_t>(mid - a) * size);
            k += mid - a;
            std::memcpy(to + static_cast<std::ptrdiff_t>(k) * size, from + static_cast<std::ptrdiff_t>(b) * size,
                        static_cast<std::size_t>(hi - b) * size);
        }
        char* t = from;
        from = to;
        to = t;
    }
    if (from != GetData())
        std::memcpy(GetData(), from, static_cast<std::size_t>(n) * size);
    std::free(scratch);
    return 1;
}

// Into an empty array: append and sort. Otherwise each item, last first, goes
// where a binary search meets it (in front of an equal item).
void* LCC_SortArray::CreateSorting(const void* src, int n)
{
    if (!src || n <= 0 || !m_compare)
        return nullptr;
    int size = GetSecSize();
    if (GetCount() == 0) {
        void* first = Create(src, n);
        if (!first || !Sort())
            return nullptr;
        return GetSecPtr(0);
    }
    // Reserve first so that the inserts cannot fail half way.
    int count = GetCount();
    if (!Alloc(count + n, 1, 1))
        return nullptr;
    SetCount(count);
    void* last = nullptr;
    for (int i = n - 1; i >= 0; --i) {
        const char* x = static_cast<const char*>(src) + static_cast<std::ptrdiff_t>(i) * size;
        int lo = 0, hi = GetCount() - 1, pos;
        for (;;) {
            int mid = (lo + hi) / 2;
            int c = m_compare(x, GetSecPtr(mid));
            if (c == 1) {
                lo = mid;
                if (hi - lo <= 1) {
                    pos = m_compare(x, GetSecPtr(hi)) > 0 ? hi + 1 : hi;
                    break;
                }
            } else if (c == -1) {
                hi = mid;
                if (hi - lo < 2) {
                    pos = m_compare(x, GetSecPtr(lo)) < 1 ? lo : mid;
                    break;
                }
            } else {
                pos = mid;
                break;
            }
        }
        last = Insert(pos, x, 1);
    }
    return last;
}

void* LCC_ArrayListPtr::Include(void* p)
{
    int at = GetCount();
    if (!Create(p))
        return nullptr;
    m_cursor = at;
    return p;
}

void* LCC_ArrayListPtr::Include(int pos, void* p)
{
    if (pos < 0 || pos > GetCount() || !LCC_Array::Insert(pos, &p, 1))
        return nullptr;
    m_cursor = pos;
    return p;
}

void* LCC_ArrayListPtr::IncludeBefore(void* p)
{
    int at = m_cursor < 0 ? 0 : m_cursor;
    return Include(at, p);
}

void* LCC_ArrayListPtr::IncludeAfter(void* p)
{
    return Include(m_cursor + 1, p);
}

void* LCC_ArrayListPtr::Exclude(int pos)
{
    if (!InRange(pos))
        return nullptr;
    LCC_Array::Delete(pos, 1);
    m_cursor = pos < GetCount() ? pos : pos - 1;
    return LCC_ArrayPtr::Get(m_cursor);
}

void* LCC_ArrayListPtr::Get(int pos)
{
    if (!InRange(pos))
        return nullptr;
    m_cursor = pos;
    return LCC_ArrayPtr::Get(pos);
}

void* LCC_ArrayListPtr::Set(int pos, void* p)
{
    if (!InRange(pos))
        return nullptr;
    m_cursor = pos;
    return LCC_ArrayPtr::Set(pos, p);
}

void* LCC_ArrayListPtr::Find(void* p)
{
    for (void* q = GetFirst(); InRange(m_cursor); q = GetNext()) {
        if (q == p)
            return p;
        if (m_cursor == GetCount() - 1)
            break;
    }
    return nullptr;
}

void* LCC_ArrayListPtr::GetFirst()
{
    if (GetCount() == 0)
        return nullptr;
    m_cursor = 0;
    return LCC_ArrayPtr::Get(0);
}

void* LCC_ArrayListPtr::GetLast()
{
    if (GetCount() == 0)
        return nullptr;
    m_cursor = GetCount() - 1;
    return LCC_ArrayPtr::Get(m_cursor);
}

void* LCC_ArrayListPtr::GetNext()
{
    if (m_cursor + 1 >= GetCount())
        return nullptr;
    return LCC_ArrayPtr::Get(++m_cursor);
}

void* LCC_ArrayListPtr::GetPrev()
{
    if (m_cursor <= 0 || m_cursor > GetCount())
        return nullptr;
    return LCC_ArrayPtr::Get(--m_cursor);
}

void* LCC_ArrayStackPtr::Pop()
{
    int n = GetCount();
    if (n == 0)
        return nullptr;
    void* p = Get(n - 1);
    LCC_Array::Delete(n - 1, 1);
    return p;
}

void* LCC_ArrayQueuePtr::Pop()
{
    if (GetCount() == 0)
        return nullptr;
    void* p = Get(0);
    LCC_Array::Delete(0, 1);
    return p;
}
