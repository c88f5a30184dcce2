// The bag: items of one size appended in linked heap blocks, walked forward
// and back; the string and pile forms over 1-byte items.
#include <cstdlib>
#include <cstring>

#include "lcc_coll.h"

// Cuts equal slots from heap blocks linked both ways and finds them again by index. TakeRun hands
// out every slot: Create takes one, the pile takes a run, and the string form stores byte by byte
// once EnsureRoom has appended enough blocks. m_lastIndex holds the state: -1 for empty, -2 after
// a Restart, when the old blocks stay to be written over, else the last item's index. The walk has
// its own block, item and index, set by Get and moved by GetNext and GetPrev. Init must come
// first, since it fixes the slot and block sizes.
int LCC_Bag::Init(int itemSize, int itemsPerBlock)
{
    // Goes first, so that a second Init drops the blocks cut to the old size.
    Free();
    m_itemSize = itemSize > 0 ? itemSize : 1;
    m_perBlock = itemsPerBlock > 0 ? itemsPerBlock : 1;
    m_blockSize = static_cast<int>(static_cast<std::size_t>(m_perBlock) * m_itemSize + kHeader);
    return 1;
}

void LCC_Bag::Free()
{
    for (char* b = m_first; b;) {
        // The link lies in the block itself, so it is read before the block is freed.
        char* next = Next(b);
        std::free(b);
        b = next;
    }
    m_first = m_last = m_write = m_writePos = m_writeEnd = nullptr;
    m_walkBlock = m_walkItem = m_walkEnd = nullptr;
    m_walkIndex = -1;
    m_lastIndex = -1;
}

// Blocks left by a Restart or appended by EnsureRoom lie behind the write block and are used up
// before a new one is made.
char* LCC_Bag::NextWriteBlock()
{
    if (m_write && Next(m_write))
        return Next(m_write);
    return AppendBlock();
}

// Counts free slots and appends blocks until n fit, without moving the write position. With 10
// one-byte slots to a block and 7 taken, 3 are left; a need of 15 appends two blocks, which makes
// 23.
int LCC_Bag::EnsureRoom(long long n)
{
    long long room = 0;
    char* from = nullptr;
    if (m_lastIndex == -2) {
        from = m_first;
    } else if (m_write) {
        room = (DataEnd(m_write) - (m_writePos + m_itemSize)) / m_itemSize;
        from = Next(m_write);
    }
    for (char* b = from; b; b = Next(b))
        room += m_perBlock;
    while (room < n) {
        if (!AppendBlock())
            return 0;
        room += m_perBlock;
    }
    return 1;
}

char* LCC_Bag::AppendBlock()
{
    char* b = static_cast<char*>(std::malloc(static_cast<std::size_t>(m_blockSize)));
    if (!b)
        return nullptr;
    Next(b) = nullptr;
    Prev(b) = m_last;
    if (m_last)
        Next(m_last) = b;
    else
        m_first = b;
    m_last = b;
    return b;
}

// The slot after the last written one: after a Restart the first block's
// first slot, else the next slot of the write block or of the block after it.
char* LCC_Bag::TakeRun(int n)
{
    if (m_itemSize <= 0 || n <= 0 || n > m_perBlock)
        return nullptr;
    std::size_t run = static_cast<std::size_t>(n) * m_itemSize;
    char* pos;
    if (m_lastIndex == -2) {
        pos = m_first + kHeader;
        m_write = m_first;
    } else if (!m_write) {
        // EnsureRoom may have appended blocks before the first write, so an existing first block
        // is used.
        char* b = m_first ? m_first : AppendBlock();
        if (!b)
            return nullptr;
        m_write = b;
        pos = b + kHeader;
    } else {
        pos = m_writePos + m_itemSize;
        // A run is never split: if the rest of the block is too short, it stays unused and the run
        // starts the next block.
        if (pos + run > DataEnd(m_write)) {
            char* b = NextWriteBlock();
            if (!b)
                return nullptr;
            m_write = b;
            pos = b + kHeader;
        }
    }
    m_writeEnd = DataEnd(m_write);
    // Marks the run's last slot, not the free one behind it; the next call adds one item size to
    // it.
    m_writePos = pos + run - m_itemSize;
    m_lastIndex = m_lastIndex == -2 ? n - 1 : m_lastIndex + n;
    return pos;
}

void* LCC_Bag::Create(const void* src)
{
    char* slot = TakeRun(1);
    if (slot && src)
        std::memcpy(slot, src, static_cast<std::size_t>(m_itemSize));
    return slot;
}

void LCC_Bag::Restart()
{
    // An empty bag keeps -1, so -2 implies a first block, which TakeRun then uses without a test.
    if (m_lastIndex >= 0)
        m_lastIndex = -2;
}

void LCC_Bag::Move(LCC_Bag& other)
{
    if (&other == this)
        return;
    // The own blocks go before the assignment overwrites the pointers to them; the source is
    // emptied afterwards, so that each block has one owner.
    Free();
    *this = other;
    other.m_first = other.m_last = other.m_write = other.m_writePos = other.m_writeEnd = nullptr;
    other.m_walkBlock = other.m_walkItem = other.m_walkEnd = nullptr;
    other.m_walkIndex = other.m_lastIndex = -1;
}

void LCC_Bag::Compress(int fromWalk)
{
    char* keep = fromWalk ? m_walkBlock : m_write;
    if (!keep)
        return;
    for (char* b = Next(keep); b;) {
        char* next = Next(b);
        std::free(b);
        b = next;
    }
    Next(keep) = nullptr;
    m_last = keep;
    // Items in the released blocks are gone.
    int blocks = 0;
    for (char* b = m_first; b; b = Next(b))
        ++blocks;
    // With 4 items to a block and two blocks kept, 8 items fit, so a last index of 9 drops to 7.
    int kept = blocks * m_perBlock;
    if (m_lastIndex >= kept)
        m_lastIndex = kept - 1;
    if (fromWalk && m_write) {
        bool live = false;
        for (char* b = m_first; b; b = Next(b))
            live = live || b == m_write;
        // The write block was among those released. The position moves to the last slot kept, so
        // the next write starts a new block.
        if (!live) {
            m_write = keep;
            m_writePos = DataEnd(keep) - m_itemSize;
            m_writeEnd = DataEnd(keep);
        }
    }
}

void* LCC_Bag::Copy(void* dst, const void* item) const
{
    if (dst && item)
        std::memcpy(dst, item, static_cast<std::size_t>(m_itemSize));
    return const_cast<void*>(item);
}

void* LCC_Bag::GetFirst(void* dst)
{
    return Get(0, dst);
}

void* LCC_Bag::GetNext(void* dst)
{
    // An item beyond the current one implies a next block when this one is used up. At the last
    // item the walk stays where it is.
    if (!m_walkItem || m_walkIndex >= m_lastIndex)
        return nullptr;
    m_walkItem += m_itemSize;
    if (m_walkItem >= m_walkEnd) {
        m_walkBlock = Next(m_walkBlock);
        m_walkItem = m_walkBlock + kHeader;
        m_walkEnd = DataEnd(m_walkBlock);
    }
    ++m_walkIndex;
    return Copy(dst, m_walkItem);
}

void* LCC_Bag::GetPrev(void* dst)
{
    if (!m_walkItem || m_walkIndex <= 0)
        return nullptr;
    if (m_walkItem == m_walkBlock + kHeader) {
        m_walkBlock = Prev(m_walkBlock);
        m_walkEnd = DataEnd(m_walkBlock);
        m_walkItem = m_walkEnd - m_itemSize;
    } else {
        m_walkItem -= m_itemSize;
    }
    --m_walkIndex;
    return Copy(dst, m_walkItem);
}

void* LCC_Bag::GetCurrent(void* dst) const
{
    return m_walkItem ? Copy(dst, m_walkItem) : nullptr;
}

void* LCC_Bag::Get(int i, void* dst)
{
    if (i < 0 || i > m_lastIndex)
        return nullptr;
    char* b = m_first;
    // With 4 items to a block, item 6 takes 6 / 4 = 1 step and is slot 6 % 4 = 2 of that block.
    for (int k = i / m_perBlock; k > 0 && b; --k)
        b = Next(b);
    if (!b)
        return nullptr;
    m_walkBlock = b;
    m_walkEnd = DataEnd(b);
    m_walkItem = b + kHeader + static_cast<std::size_t>(i % m_perBlock) * m_itemSize;
    m_walkIndex = i;
    return Copy(dst, m_walkItem);
}

void LCC_Bag::Seek(const LCC_BagCtrl& c)
{
    m_walkBlock = c.block;
    m_walkItem = c.item;
    m_walkEnd = c.end;
    m_walkIndex = c.index;
}

// --- strings ---------------------------------------------------------------

int LCC_String::Init(int blockBytes)
{
    m_strings = 0;
    m_current = -1;
    return LCC_Bag::Init(1, blockBytes);
}

const char* LCC_String::Create(const char* s)
{
    if (!s)
        return nullptr;
    // Room first, so that a string is never stored in part.
    std::size_t n = std::strlen(s) + 1;
    if (m_itemSize <= 0 || !EnsureRoom(static_cast<long long>(n)))
        return nullptr;
    for (std::size_t i = 0; i < n; ++i)
        LCC_Bag::Create(s + i);
    ++m_strings;
    // The stored bytes may cross a block border, so the caller's own pointer is returned, not an
    // address in the bag.
    return s;
}

// Copies the string starting at start into buf and leaves the walk on its
// first byte.
char* LCC_String::ReadAt(const LCC_BagCtrl& start, char* buf)
{
    Seek(start);
    char* out = buf;
    for (const char* c = static_cast<const char*>(GetCurrent(nullptr)); c; c = static_cast<const char*>(LCC_Bag::GetNext(nullptr))) {
        if (out)
            *out++ = *c;
        if (*c == '\0')
            break;
    }
    Seek(start);
    return buf;
}

char* LCC_String::GetFirst(char* buf)
{
    if (m_strings == 0 || !LCC_Bag::GetFirst(nullptr))
        return nullptr;
    m_current = 0;
    m_start = Tell();
    return ReadAt(m_start, buf);
}

char* LCC_String::GetNext(char* buf)
{
    if (m_current < 0 || m_current + 1 >= m_strings)
        return nullptr;
    // Starts from the saved start, as the caller may have moved the byte walk; the byte after the
    // terminator begins the next string.
    Seek(m_start);
    for (const char* c = static_cast<const char*>(GetCurrent(nullptr)); c && *c; c = static_cast<const char*>(LCC_Bag::GetNext(nullptr))) {
    }
    if (!LCC_Bag::GetNext(nullptr))
        return nullptr;
    ++m_current;
    m_start = Tell();
    return ReadAt(m_start, buf);
}

char* LCC_String::GetPrev(char* buf)
{
    if (m_current <= 0)
        return nullptr;
    Seek(m_start);
    // With "ab" and "cd" stored, the second starts at byte 3: this step lands on byte 2, the loop
    // goes back to byte 0, and the failing step there leaves the walk on it.
    LCC_Bag::GetPrev(nullptr);  // the previous string's terminator
    // Back to the byte after the terminator before it, or to the first byte.
    while (const char* c = static_cast<const char*>(LCC_Bag::GetPrev(nullptr))) {
        if (*c == '\0') {
            LCC_Bag::GetNext(nullptr);
            break;
        }
    }
    --m_current;
    m_start = Tell();
    return ReadAt(m_start, buf);
}

char* LCC_String::GetLast(char* buf)
{
    return Get(m_strings - 1, buf);
}

char* LCC_String::Get(int i, char* buf)
{
    if (i < 0 || i >= m_strings)
        return nullptr;
    // Strings have no index, so the search starts at the first. Each one passed is copied into
    // buf, which must therefore hold the longest up to i.
    char* r = GetFirst(buf);
    while (r && m_current < i)
        r = GetNext(buf);
    return r;
}

// --- pile ------------------------------------------------------------------

int LCC_Pile::Init(int blockBytes)
{
    m_sections = 0;
    return LCC_Bag::Init(1, blockBytes);
}

void* LCC_Pile::Create(int size, const void* src)
{
    // A section is contiguous, so one larger than the block size given to Init is refused.
    char* p = TakeRun(size);
    if (!p)
        return nullptr;
    if (src)
        std::memcpy(p, src, static_cast<std::size_t>(size));
    ++m_sections;
    return p;
}

void* LCC_Pile::Create(const char* s)
{
    return s ? Create(static_cast<int>(std::strlen(s)) + 1, s) : nullptr;
}
