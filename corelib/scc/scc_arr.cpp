// The element-independent logic of the arrays: bounds, copy on write,
// storage growth, insertion and deletion announced to iterators, and sort.
#include "scc_arr.h"

#include <algorithm>

static const char kScc[] = "scc/scc";
static const char kSccArr[] = "scc/scc_arr";

int _SCC_ArrayBuffer::IsValid() const
{
    if (!SSM_Check(base <= first, "", kScc, 420)) return 0;
    if (!SSM_Check(end <= limit, "", kScc, 423)) return 0;
    return 1;
}

int OnSCCArrayIteratorNotification(int code, SCC_ArrayParam* param, int& position)
{
    if (!SSM_Check(param != nullptr, "", kScc, 916)) return 0;
    if (code != 1 && code != 2) return 0;
    const SCC_ArrayParam& p = *param;
    if (p.backwardFrom - p.backwardCount < position && position <= p.backwardFrom)
        position += p.backwardTo - p.backwardFrom;
    else if (p.forwardFrom <= position && position <= p.forwardFrom + p.forwardCount)
        position += p.forwardTo - p.forwardFrom;
    else if (code == 2)
        position = SCC_ARRAY_DETACHED;
    return 0;
}

_SCC_Array::_SCC_Array(const _SCC_Array& src) : m_iterators(src.m_iterators), m_order(src.m_order) {}

_SCC_Array::~_SCC_Array() { m_iterators.DisconnectAll(); }

_SCC_Array& _SCC_Array::operator=(const _SCC_Array& src)
{
    if (this != &src) SetData(src.GetData());
    return *this;
}

int _SCC_Array::GetUpperBound() const
{
    _SCC_ArrayBuffer* b = GetData();
    return b ? b->end : 0;
}

int _SCC_Array::GetLowerBound() const
{
    _SCC_ArrayBuffer* b = GetData();
    return b ? b->first : 0;
}

int _SCC_Array::GetCount() const
{
    _SCC_ArrayBuffer* b = GetData();
    return b ? b->end - b->first : 0;
}

int _SCC_Array::InBounds(int i) const
{
    _SCC_ArrayBuffer* b = GetData();
    return b && b->first <= i && i < b->end;
}

int _SCC_Array::GetOrder() const
{
    _SCC_ArrayBuffer* b = GetData();
    return b ? b->order : m_order;
}

void _SCC_Array::SetOrder(int order)
{
    m_order = order;
    if (_SCC_ArrayBuffer* b = GetData()) b->order = order;
}

_SCC_ArrayBuffer* _SCC_Array::AllocData(int slots) { return slots <= 0 ? nullptr : new _SCC_ArrayBuffer(); }

void _SCC_Array::CopyData(_SCC_ArrayBuffer*, int, int, int) { SSM_Check(false, "", kScc, 690); }

int _SCC_Array::Comp(long, long)
{
    SSM_Check(false, "_SCC_Array::Comp is called.", kSccArr, 150);
    return 0;
}

void _SCC_Array::Swap(long, long) { SSM_Check(false, "_SCC_Array::Swap is called.", kSccArr, 153); }

int _SCC_Array::Granularity() { return std::clamp(2 * GetCount(), 1, 10000); }

int _SCC_Array::IsValid()
{
    _SCC_ArrayBuffer* b = GetData();
    if (b && b->IsValid()) return 1;
    SSM_Check(false, "", kScc, 434);
    return 0;
}

void _SCC_Array::CheckArray(int i)
{
    const int first = GetLowerBound(), end = GetUpperBound();
    if (i >= end)
        ChangeBounds(first, i + 1);
    else if (i < first)
        ChangeBounds(i, end);
    else if (GetData()->GetRefCount() >= 2)
        ChangeBounds(first, end);  // private copy before the element is touched
}

_SCC_ArrayBuffer* _SCC_Array::CreateBuffer(int low, int high, bool inserting)
{
    if (high <= low) return nullptr;
    _SCC_ArrayBuffer* cur = GetData();
    if (cur && cur->first == cur->end && !inserting) {
        // An emptied block: the touched index becomes the only element.
        const int p = cur->first;
        if (low == p)
            low = high - 1;
        else if (high == p)
            high = low + 1;
    }
    int slack = std::max(high - low, Granularity());
    if (!SSM_Check(slack >= 1, "In SCC_Array, Granularity should be > 0", kScc, 521)) slack = 1;
    const bool growTop = !cur || cur->limit < high;
    const bool growBottom = !cur || low < cur->base;
    const int limit = growTop ? high + slack : cur->limit;
    const int base = growBottom ? low - slack : cur->base;
    _SCC_ArrayBuffer* b = cur;
    if (growTop || growBottom || cur->GetRefCount() >= 2) {
        b = AllocData(limit - base);
        if (!b) return nullptr;
        b->order = cur ? cur->order : m_order;
    }
    b->base = base;
    b->limit = limit;
    b->first = low;
    b->end = high;
    SSM_Check(b->first <= b->end, "", kScc, 547);
    return b;
}

void _SCC_Array::ChangeBounds(int low, int high)
{
    _SCC_ArrayBuffer* cur = GetData();
    const int oldFirst = GetLowerBound(), oldEnd = GetUpperBound();
    _SCC_ArrayBuffer* nb = CreateBuffer(low, high);
    if (nb && nb == cur) return;
    if (nb && cur) {
        const int a = std::max(oldFirst, nb->first), e = std::min(oldEnd, nb->end);
        if (e > a) CopyData(nb, a - nb->base, a - cur->base, e - a);
    }
    Adopt(nb);
    SCC_ArrayParam param = MakeParam(0, 0);
    Notify(3, param);
}

// Switches to a new block; a block that the array cannot hold (the untyped
// base keeps no storage) is freed at once.
void _SCC_Array::Adopt(_SCC_ArrayBuffer* block)
{
    SetData(block);
    if (block && GetData() != block) delete block;
}

SCC_ArrayParam _SCC_Array::MakeParam(int index, int count)
{
    SCC_ArrayParam p{};
    p.index = index;
    p.count = count;
    p.array = this;
    return p;
}

void _SCC_Array::Insert(int index, int count)
{
    if (count == 0) return;
    SCC_ArrayParam p = MakeParam(index, count);
    _SCC_ArrayBuffer* cur = GetData();
    if (!cur || cur->first == cur->end) {
        // No element yet: exactly the new slots.
        _SCC_ArrayBuffer* nb = CreateBuffer(std::min(index, index + count), std::max(index, index + count), true);
        if (nb != cur) Adopt(nb);
        Notify(1, p);
        return;
    }
    const int first = cur->first, end = cur->end;
    int newFirst, newEnd;
    // The moving block and its shift; the unmoved elements keep their index.
    int moveLow = 0, moveHigh = 0, shift = 0;
    if (index < first && index + count > first) {
        shift = index + count - first;
        newFirst = index;
        newEnd = end + shift;
        moveLow = first;
        moveHigh = end;
        p.backwardFrom = end - 1;
        p.backwardTo = end - 1 + shift;
        p.backwardCount = end - first;
        p.forwardFrom = p.forwardTo = first;
    } else if (index < first) {
        newFirst = std::min(index, index + count);
        newEnd = end;
        p.backwardFrom = p.backwardTo = end - 1;
        p.backwardCount = end - first;
        p.forwardFrom = p.forwardTo = first;
    } else if (index < end && count > 0) {
        shift = count;
        newFirst = first;
        newEnd = end + count;
        moveLow = index;
        moveHigh = end;
        p.backwardFrom = end - 1;
        p.backwardTo = end - 1 + count;
        p.backwardCount = end - index;
        p.forwardFrom = p.forwardTo = first;
        p.forwardCount = index - first;
    } else if (index < end) {
        shift = count;
        newFirst = first + count;
        newEnd = end;
        moveLow = first;
        moveHigh = index;
        p.forwardFrom = first;
        p.forwardTo = first + count;
        p.forwardCount = index - first;
        p.backwardFrom = p.backwardTo = end - 1;
        p.backwardCount = end - index;
    } else if (index + count < end) {
        // The whole array moves down to end at index + count; the opened
        // slots run from there up to index.
        shift = index + count - end;
        newFirst = first + shift;
        newEnd = index;
        moveLow = first;
        moveHigh = end;
        p.forwardFrom = first;
        p.forwardTo = first + shift;
        p.forwardCount = end - first;
        p.backwardFrom = p.backwardTo = end - 1;
    } else {
        newFirst = first;
        newEnd = std::max(index, index + count);
        p.forwardFrom = p.forwardTo = first;
        p.forwardCount = end - first;
        p.backwardFrom = p.backwardTo = end - 1;
    }

    if (moveHigh == moveLow) moveLow = moveHigh = end;  // nothing moves
    const int oldBase = cur->base;
    _SCC_ArrayBuffer* nb = CreateBuffer(newFirst, newEnd, true);
    if (!nb) return;
    if (nb != cur) {
        MoveRange(nb, oldBase, first, moveLow, 0);
        MoveRange(nb, oldBase, moveHigh, end, 0);
    }
    MoveRange(nb, oldBase, moveLow, moveHigh, shift);
    if (nb != cur) Adopt(nb);
    Notify(1, p);
}

// Copies the elements low .. high - 1 of the current block (whose base was
// oldBase) to their index + shift in target; an upward move inside one block
// copies from the top down.
void _SCC_Array::MoveRange(_SCC_ArrayBuffer* target, int oldBase, int low, int high, int shift)
{
    if (high <= low || (target == GetData() && shift == 0)) return;
    if (shift > 0)
        CopyData(target, high - 1 + shift - target->base, high - 1 - oldBase, -(high - low));
    else
        CopyData(target, low + shift - target->base, low - oldBase, high - low);
}

void _SCC_Array::Delete(int index, int count)
{
    _SCC_ArrayBuffer* cur = GetData();
    if (!cur || count == 0) return;
    const int first = cur->first, end = cur->end;
    if (!(first <= index && index < end && first <= index + count && index + count <= end)) return;
    SCC_ArrayParam p = MakeParam(index, count);
    int newFirst, newEnd, moveLow, moveHigh, shift;
    if (count > 0) {
        p.forwardFrom = index + count;
        p.forwardTo = index;
        p.forwardCount = end - index - count;
        p.backwardFrom = p.backwardTo = index - 1;
        p.backwardCount = index - first;
        p.removedFirst = index;
        p.removedCount = count;
        newFirst = first;
        newEnd = end - count;
        moveLow = index + count;
        moveHigh = end;
        shift = -count;
    } else {
        p.backwardFrom = index + count - 1;
        p.backwardTo = index - 1;
        p.backwardCount = index + count - first;
        p.forwardFrom = p.forwardTo = index;
        p.forwardCount = end - index;
        p.removedFirst = index + count;
        p.removedCount = -count;
        newFirst = first - count;
        newEnd = end;
        moveLow = first;
        moveHigh = index + count;
        shift = -count;
    }
    Notify(2, p);

    cur = GetData();  // a listener may have changed the array
    if (!cur || cur->first != first || cur->end != end) return;
    if (newFirst == newEnd) {
        // Every element gone: a private block stays as an emptied block.
        if (cur->GetRefCount() >= 2)
            SetData(nullptr);
        else
            cur->first = cur->end = newFirst;
        return;
    }
    const int oldBase = cur->base;
    _SCC_ArrayBuffer* nb = CreateBuffer(newFirst, newEnd);
    if (!nb) return;
    if (nb != cur) {
        const int keepLow = count > 0 ? first : index, keepHigh = count > 0 ? index : end;
        MoveRange(nb, oldBase, keepLow, keepHigh, 0);
    }
    MoveRange(nb, oldBase, moveLow, moveHigh, shift);
    if (nb != cur) Adopt(nb);
}

void _SCC_Array::Clear()
{
    _SCC_ArrayBuffer* cur = GetData();
    if (!cur) return;
    const int first = cur->first, n = cur->end - cur->first;
    SetData(nullptr);
    SCC_ArrayParam p = MakeParam(first, n);
    p.removedFirst = first;
    p.removedCount = n;
    Notify(2, p);
}

void _SCC_Array::Sort(long start, long count, int order)
{
    _SCC_ArrayBuffer* b = GetData();
    if (!b) return;
    SetOrder(order);
    if (count < 1) return;
    SSM_Check(order != 0, "", kScc, 707);
    if (!SSM_Check(start >= GetLowerBound(), "", kScc, 708)) return;
    if (!SSM_Check(start + count <= GetUpperBound(), "", kScc, 709)) return;
    if (count < 2) return;

    // Quicksort with an explicit stack, always deferring the larger part.
    long lowStack[30], highStack[30];
    int top = 0;
    long lo = start, hi = start + count - 1;
    for (;;) {
        const long size = hi - lo + 1;
        if (size <= 8) {
            ShortSort(lo, hi, order);
        } else {
            Swap(lo + size / 2, lo);
            long loguy = lo, higuy = hi + 1;
            for (;;) {
                do {
                    ++loguy;
                } while (loguy <= hi && Comp(loguy, lo) <= 0);
                do {
                    --higuy;
                } while (higuy > lo && Comp(higuy, lo) >= 0);
                if (higuy < loguy) break;
                Swap(loguy, higuy);
            }
            Swap(lo, higuy);
            if (higuy - 1 - lo >= hi - loguy) {
                if (lo + 1 < higuy && top < 30) {
                    lowStack[top] = lo;
                    highStack[top++] = higuy - 1;
                }
                if (loguy < hi) {
                    lo = loguy;
                    continue;
                }
            } else {
                if (loguy < hi && top < 30) {
                    lowStack[top] = loguy;
                    highStack[top++] = hi;
                }
                if (lo + 1 < higuy) {
                    hi = higuy - 1;
                    continue;
                }
            }
        }
        if (top == 0) return;
        --top;
        lo = lowStack[top];
        hi = highStack[top];
    }
}

// Selection sort from the top: the first element of greatest Comp goes last.
void _SCC_Array::ShortSort(long low, long high, int)
{
    for (long h = high; h > low; --h) {
        long max = low;
        for (long p = low + 1; p <= h; ++p)
            if (Comp(p, max) > 0) max = p;
        if (max != h) Swap(max, h);
    }
}
