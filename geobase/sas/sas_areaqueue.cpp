// The area sweep's event queue (entries by position in blocks, a Fenwick
// tree of the block sizes finding the block of a position) and its index of
// crossing records by pair of pieces.
#include <algorithm>
#include <cstring>

#include "sas_area.h"

AreaQueue::~AreaQueue()
{
    for (Block* b : blocks)
        delete b;
    for (Block* b : spare)
        delete b;
}

// Reuses a spare block where there is one. Its old entries stay in place; begin and end at 0 make
// it count as empty, and the caller sets its own position.
AreaQueue::Block* AreaQueue::NewBlock()
{
    Block* b;
    if (!spare.empty()) {
        b = spare.back();
        spare.pop_back();
    } else {
        b = new Block;
    }
    b->begin = b->end = 0;
    return b;
}

void AreaQueue::FreeBlock(Block* b)
{
    spare.push_back(b);
}

// Hands the blocks to the spare list instead of deleting them, so the next fill can reuse them.
void AreaQueue::Clear()
{
    for (Block* b : blocks)
        FreeBlock(b);
    blocks.clear();
    total = 0;
    Rebuild();
}

// Recomputes all that depends on block order: tree, search step and cache. It must follow each
// change to the list of blocks, since block numbers shift.
void AreaQueue::Rebuild()
{
    const int n = static_cast<int>(blocks.size());
    tree.assign(static_cast<size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        tree[static_cast<size_t>(i)] += blocks[static_cast<size_t>(i - 1)]->end - blocks[static_cast<size_t>(i - 1)]->begin;
        // Node i is complete here, so its sum passes once to the node that covers it, which builds
        // the tree in linear time.
        const int up = i + (i & -i);
        if (up <= n)
            tree[static_cast<size_t>(up)] += tree[static_cast<size_t>(i)];
    }
    topBit = 1;
    while (topBit * 2 <= n)
        topBit *= 2;
    // The cached number and start may now describe another block, so the next search starts from
    // the tree.
    cacheBlock = -1;
}

// Valid only while the list of blocks is unchanged. With three blocks, a change in block 0 touches
// nodes 1 and 2.
void AreaQueue::AddCount(int block, int delta)
{
    const int n = static_cast<int>(blocks.size());
    for (int i = block + 1; i <= n; i += i & -i)
        tree[static_cast<size_t>(i)] += delta;
}

// Needs 0 <= i < total: for i == total the descent would run past the last block. Whichever way it
// returns, the block found is the cached one, which Insert and Erase rely on.
int AreaQueue::Locate(int i, int* offset)
{
    if (cacheBlock >= 0 && i >= cacheStart) {
        const Block* b = blocks[static_cast<size_t>(cacheBlock)];
        if (i < cacheStart + (b->end - b->begin)) {
            *offset = i - cacheStart;
            return cacheBlock;
        }
        // Scans step into the next block.
        const int next = cacheBlock + 1;
        if (next < static_cast<int>(blocks.size())) {
            const int nextStart = cacheStart + (b->end - b->begin);
            const Block* c = blocks[static_cast<size_t>(next)];
            if (i < nextStart + (c->end - c->begin)) {
                cacheBlock = next;
                cacheStart = nextStart;
                *offset = i - nextStart;
                return next;
            }
        }
    }
    // The last block whose preceding blocks hold at most i entries.
    const int n = static_cast<int>(blocks.size());
    int pos = 0, rest = i;
    // Sizes 3, 4, 2 give nodes 3, 7, 2 and topBit 2. For i = 8, step 2 takes 7 and leaves 1; step
    // 1 is refused as 2 > 1. The result is block 2, offset 1.
    for (int step = topBit; step; step >>= 1)
        if (pos + step <= n && tree[static_cast<size_t>(pos + step)] <= rest) {
            pos += step;
            rest -= tree[static_cast<size_t>(pos)];
        }
    cacheBlock = pos;
    cacheStart = i - rest;
    *offset = rest;
    return pos;
}

// The reference holds only until the next Insert or Erase, which may shift entries within a block
// or move them to another.
AreaQueueEntry& AreaQueue::At(int i)
{
    int off = 0;
    Block* b = blocks[static_cast<size_t>(Locate(i, &off))];
    return b->item[b->begin + off];
}

void AreaQueue::SplitBlock(int block)
{
    Block* b = blocks[static_cast<size_t>(block)];
    Block* c = NewBlock();
    const int n = b->end - b->begin, keep = n / 2;
    // Both halves get room on either side for the next insertions.
    const int upper = n - keep;
    c->begin = (kBlockMax - upper) / 2;
    c->end = c->begin + upper;
    // The upper half must be copied out first, because centring the lower half may overwrite it.
    std::memcpy(c->item + c->begin, b->item + b->begin + keep, sizeof(AreaQueueEntry) * static_cast<size_t>(upper));
    const int lowBegin = (kBlockMax - keep) / 2;
    std::memmove(b->item + lowBegin, b->item + b->begin, sizeof(AreaQueueEntry) * static_cast<size_t>(keep));
    b->begin = lowBegin;
    b->end = lowBegin + keep;
    blocks.insert(blocks.begin() + block + 1, c);
    Rebuild();
}

void AreaQueue::RemoveBlock(int block)
{
    FreeBlock(blocks[static_cast<size_t>(block)]);
    blocks.erase(blocks.begin() + block);
    Rebuild();
}

void AreaQueue::Insert(int i, const AreaQueueEntry& e)
{
    if (blocks.empty()) {
        Block* b = NewBlock();
        b->begin = b->end = kBlockMax / 2;
        blocks.push_back(b);
        Rebuild();
    }
    int block, off;
    // Appending bypasses Locate, which has no answer for i == total.
    if (i == total) {
        block = static_cast<int>(blocks.size()) - 1;
        off = blocks[static_cast<size_t>(block)]->end - blocks[static_cast<size_t>(block)]->begin;
    } else {
        block = Locate(i, &off);
    }
    Block* b = blocks[static_cast<size_t>(block)];
    // The split keeps b as the lower half and empties the cache. An offset equal to keep stays in
    // b as an append; a larger one is counted from the start of the new block.
    if (b->end - b->begin == kBlockMax) {
        SplitBlock(block);
        const int keep = b->end - b->begin;
        if (off > keep) {
            off -= keep;
            ++block;
            b = blocks[static_cast<size_t>(block)];
        }
    }
    const int n = b->end - b->begin;
    // Move the shorter side where there is room for it.
    const bool left = b->begin > 0 && (off < n / 2 || b->end == kBlockMax);
    // A block that isn't full has room on at least one side, so the side chosen has a free place.
    // With begin 10 and offset 2, entries 10 and 11 move to 9 and 10, begin becomes 9, and the
    // hole is at 11, again begin + off.
    if (left) {
        std::memmove(b->item + b->begin - 1, b->item + b->begin, sizeof(AreaQueueEntry) * static_cast<size_t>(off));
        --b->begin;
    } else {
        std::memmove(b->item + b->begin + off + 1, b->item + b->begin + off,
                     sizeof(AreaQueueEntry) * static_cast<size_t>(n - off));
        ++b->end;
    }
    b->item[b->begin + off] = e;
    // The block located is the cached one, or the last: the cached start
    // holds.
    ++total;
    AddCount(block, 1);
}

void AreaQueue::Erase(int i)
{
    int off = 0;
    const int block = Locate(i, &off);
    Block* b = blocks[static_cast<size_t>(block)];
    const int n = b->end - b->begin;
    // Closes the gap from the shorter side. n stays the count before removal, so n - 1 is used
    // below.
    if (off < n / 2) {
        std::memmove(b->item + b->begin + 1, b->item + b->begin, sizeof(AreaQueueEntry) * static_cast<size_t>(off));
        ++b->begin;
    } else {
        std::memmove(b->item + b->begin + off, b->item + b->begin + off + 1,
                     sizeof(AreaQueueEntry) * static_cast<size_t>(n - off - 1));
        --b->end;
    }
    --total;
    // No empty block stays in the list. RemoveBlock recounts the tree, so AddCount is not needed
    // on this path.
    if (b->end == b->begin) {
        RemoveBlock(block);
        return;
    }
    AddCount(block, -1);
    // A small block joins its successor when both fit in half a block, so
    // removals in the middle leave no long row of nearly empty blocks.
    const int next = block + 1;
    if (n - 1 < kBlockMax / 4 && next < static_cast<int>(blocks.size())) {
        Block* c = blocks[static_cast<size_t>(next)];
        const int m = c->end - c->begin;
        if (n - 1 + m <= kBlockMax / 2) {
            const int start = (kBlockMax - (n - 1 + m)) / 2;
            // The block's own entries move to their final place before the successor's are
            // appended, as that copy could overwrite them. The total is unchanged, and RemoveBlock
            // recounts the merged block.
            std::memmove(b->item + start, b->item + b->begin, sizeof(AreaQueueEntry) * static_cast<size_t>(n - 1));
            std::memcpy(b->item + start + n - 1, c->item + c->begin, sizeof(AreaQueueEntry) * static_cast<size_t>(m));
            b->begin = start;
            b->end = start + n - 1 + m;
            c->end = c->begin;
            RemoveBlock(next);
        }
    }
}

// ---------------------------------------------------------------------------
// The index of crossing records by pair.

size_t AreaPairIndex::Home(const SAS_Seg* low, const SAS_Seg* high) const
{
    const uint64_t a = reinterpret_cast<uintptr_t>(low), b = reinterpret_cast<uintptr_t>(high);
    const uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full);
    return static_cast<size_t>(h ^ (h >> 29)) & (table.size() - 1);
}

// Probes linearly until a null low, which marks a free entry. The loop ends because Slot keeps at
// least half the table free.
AreaCross* AreaPairIndex::Find(const SAS_Seg* low, const SAS_Seg* high) const
{
    if (table.empty())
        return nullptr;
    const size_t mask = table.size() - 1;
    for (size_t i = Home(low, high);; i = (i + 1) & mask) {
        const Entry& e = table[i];
        if (!e.low)
            return nullptr;
        if (e.low == low && e.high == high)
            return e.first;
    }
}

void AreaPairIndex::Grow()
{
    std::vector<Entry> old;
    old.swap(table);
    table.assign(old.empty() ? 1024 : old.size() * 2, Entry{nullptr, nullptr, nullptr});
    const size_t mask = table.size() - 1;
    for (const Entry& e : old) {
        if (!e.low)
            continue;
        // Homes depend on the table size, so each entry is placed anew.
        size_t i = Home(e.low, e.high);
        while (table[i].low)
            i = (i + 1) & mask;
        table[i] = e;
    }
}

// Finds or adds the pair; a new one has a null record for the caller to fill. The reference is
// good only until a later Slot grows the table or Erase moves entries.
AreaCross*& AreaPairIndex::Slot(const SAS_Seg* low, const SAS_Seg* high)
{
    // Also creates the table on first use, before the mask is taken from its size. With 1024
    // entries, the check passes at 511 used and grows at 512.
    if (2 * (used + 1) > static_cast<int>(table.size()))
        Grow();
    const size_t mask = table.size() - 1;
    size_t i = Home(low, high);
    while (table[i].low) {
        if (table[i].low == low && table[i].high == high)
            return table[i].first;
        i = (i + 1) & mask;
    }
    table[i] = Entry{low, high, nullptr};
    ++used;
    return table[i].first;
}

void AreaPairIndex::Erase(const SAS_Seg* low, const SAS_Seg* high)
{
    if (table.empty())
        return;
    const size_t mask = table.size() - 1;
    size_t i = Home(low, high);
    while (table[i].low && !(table[i].low == low && table[i].high == high))
        i = (i + 1) & mask;
    if (!table[i].low)
        return;
    // Entries after the gap that would no longer be reached from their
    // home move into it.
    for (size_t j = (i + 1) & mask; table[j].low; j = (j + 1) & mask) {
        // Distances are taken modulo the table size, so wrapping is covered. With the gap at 5 and
        // j = 7, home 6 gives 1 < 2 and stays; home 4 gives 3 >= 2 and moves, leaving the gap at
        // 7.
        const size_t home = Home(table[j].low, table[j].high);
        // j may fill the gap at i when its home is not within (i, j].
        if (((j - home) & mask) >= ((j - i) & mask)) {
            table[i] = table[j];
            i = j;
        }
    }
    table[i] = Entry{nullptr, nullptr, nullptr};
    --used;
}

// Keeps the table at its grown size, and skips the fill when no entry is in use.
void AreaPairIndex::Clear()
{
    if (used)
        std::fill(table.begin(), table.end(), Entry{nullptr, nullptr, nullptr});
    used = 0;
}
