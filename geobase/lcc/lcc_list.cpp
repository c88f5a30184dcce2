// The linked list of heap nodes with its sorted insertion, sort, stack and
// queue forms and the record-buffer forms; the intrusive node chain.
#include <cstdlib>
#include <cstring>

#include "lcc_array.h"
#include "lcc_coll.h"

// Keeps copies of items in heap nodes linked both ways and builds the stack, queue and
// record-buffer forms on them. Insertions go through NewNode and LinkBefore, which makes the new
// node current; the Get calls move the same m_current through Reached, and Exclude removes the
// node it points at. LCC_NodeIter instead links nodes owned by the caller and neither allocates
// nor frees. Separate from both, LCC_Heap cuts sections from the pages of LCC_Page, and LCC_FixSec
// gives them one size, so that an index leads to page and place.
int LCC_List::Init(int itemSize)
{
    m_itemSize = itemSize;
    return 1;
}

void LCC_List::Free()
{
    for (LCC_NodeList* n = m_first; n;) {
        LCC_NodeList* next = n->next;
        std::free(n);
        n = next;
    }
    m_first = m_last = m_current = nullptr;
    m_count = 0;
}

LCC_NodeList* LCC_List::NewNode(const void* item, int size)
{
    // A positive size overrides the list's own, so nodes of one list may differ in length; with
    // neither, the node has no item bytes.
    int n = size > 0 ? size : (m_itemSize > 0 ? m_itemSize : 0);
    LCC_NodeList* node = static_cast<LCC_NodeList*>(std::malloc(LCC_NodeList::kItem + static_cast<std::size_t>(n)));
    if (!node)
        return nullptr;
    node->size = n;
    if (item && n)
        std::memcpy(node->Item(), item, static_cast<std::size_t>(n));
    return node;
}

// Links the node in front of before, or at the end when before is null. Every insertion relies on
// that null case, on the count kept here and on the new node becoming current.
void LCC_List::LinkBefore(LCC_NodeList* node, LCC_NodeList* before)
{
    LCC_NodeList* prev = before ? before->prev : m_last;
    node->prev = prev;
    node->next = before;
    if (prev)
        prev->next = node;
    else
        m_first = node;
    if (before)
        before->prev = node;
    else
        m_last = node;
    ++m_count;
    m_current = node;
}

void* LCC_List::Include(const void* item, int size)
{
    LCC_NodeList* node = NewNode(item, size);
    if (!node)
        return nullptr;
    LinkBefore(node, nullptr);
    return node->Item();
}

void* LCC_List::IncludeBefore(const void* item, int size)
{
    if (!m_current)
        return Include(item, size);
    LCC_NodeList* node = NewNode(item, size);
    if (!node)
        return nullptr;
    LinkBefore(node, m_current);
    return node->Item();
}

void* LCC_List::IncludeAfter(const void* item, int size)
{
    if (!m_current)
        return Include(item, size);
    LCC_NodeList* node = NewNode(item, size);
    if (!node)
        return nullptr;
    // Behind the last node, next is null and LinkBefore appends.
    LinkBefore(node, m_current->next);
    return node->Item();
}

// Before the first node that sorts after the new item, so equal items keep
// their order of insertion. The comparison gets the addresses of pointers to
// the items' owning records (item less the list's item offset).
void* LCC_List::IncludeSorting(const void* item, int size)
{
    // Without a comparison the item is simply appended. The search below expects a list already in
    // order.
    if (!m_compare || !m_first)
        return Include(item, size);
    LCC_NodeList* node = NewNode(item, size);
    if (!node)
        return nullptr;
    const char* mine = node->Item() - m_offset;
    LCC_NodeList* at = m_first;
    for (; at; at = at->next) {
        const char* theirs = at->Item() - m_offset;
        // Into 3, 5, 7 a new 5 goes before the 7, since comparing it with the equal 5 gives 0 and
        // the search moves on.
        if (m_compare(&mine, &theirs) < 0)
            break;
    }
    LinkBefore(node, at);
    return node->Item();
}

void* LCC_List::Exclude()
{
    LCC_NodeList* n = m_current;
    if (!n)
        return nullptr;
    if (n->prev)
        n->prev->next = n->next;
    else
        m_first = n->next;
    if (n->next)
        n->next->prev = n->prev;
    else
        m_last = n->prev;
    --m_count;
    // The following node becomes current, or the one before it if the last was removed. This is
    // set before the node is freed, as its links are read here.
    m_current = n->next ? n->next : n->prev;
    std::free(n);
    if (!m_first) {
        Free();
        // Null means that the list is now empty as well as that there was nothing to remove;
        // LCC_ListClass::Exclude tests m_current beforehand to tell the two apart.
        return nullptr;
    }
    return m_current->Item();
}

// {record pointer, node} pairs sorted by the list's comparison on their first
// member (the pair's address is the address of its record pointer).
int LCC_List::Sort()
{
    if (m_count < 2 || !m_compare)
        return 0;
    struct Pair {
        const char* record;
        LCC_NodeList* node;
    };
    LCC_SortArray pairs;
    pairs.Init(sizeof(Pair), m_count);
    for (LCC_NodeList* n = m_first; n; n = n->next) {
        Pair p{n->Item() - m_offset, n};
        // The list is not relinked until all pairs are stored and sorted, so a failure here leaves
        // its order as it was.
        if (!pairs.Create(&p, 1))
            return 0;
    }
    pairs.SetSortFunction(m_compare);
    if (!pairs.Sort())
        return 0;
    LCC_NodeList* prev = nullptr;
    for (int i = 0; i < pairs.GetCount(); ++i) {
        // Nodes are relinked where they lie and no item is copied, so item addresses stay valid
        // through a sort.
        LCC_NodeList* n = static_cast<Pair*>(pairs.GetSecPtr(i))->node;
        n->prev = prev;
        if (prev)
            prev->next = n;
        else
            m_first = n;
        prev = n;
    }
    prev->next = nullptr;
    m_last = prev;
    m_current = m_first;
    return 1;
}

// A null node leaves m_current and size alone, so a walk that runs off either end still stands on
// its last node and can turn back.
void* LCC_List::Reached(LCC_NodeList* node, int* size)
{
    if (!node)
        return nullptr;
    m_current = node;
    if (size)
        *size = node->size;
    return node->Item();
}

void* LCC_List::GetFirst(int* size)
{
    return Reached(m_first, size);
}

void* LCC_List::GetLast(int* size)
{
    return Reached(m_last, size);
}

void* LCC_List::GetNext(int* size)
{
    return m_current ? Reached(m_current->next, size) : nullptr;
}

void* LCC_List::GetPrev(int* size)
{
    return m_current ? Reached(m_current->prev, size) : nullptr;
}

// The node must belong to this list, as later insertions and removals work on its neighbours.
void* LCC_List::SetNode(const LCC_NodeList* node, int* size)
{
    return Reached(const_cast<LCC_NodeList*>(node), size);
}

int LCC_Stack::Pop(void* dst, int* size)
{
    // GetLast makes the newest appended node current, which is the one Exclude removes. The copy
    // comes before Exclude, which frees the item; dst needs room for the node's full size.
    if (!GetLast(size))
        return 0;
    if (dst)
        std::memcpy(dst, m_current->Item(), static_cast<std::size_t>(m_current->size));
    Exclude();
    return 1;
}

int LCC_Queue::Pop(void* dst, int* size)
{
    // Include appends at the end, so taking from the front gives first in, first out.
    if (!GetFirst(size))
        return 0;
    if (dst)
        std::memcpy(dst, m_current->Item(), static_cast<std::size_t>(m_current->size));
    Exclude();
    return 1;
}

// The item is the object's own fields behind the list part.
int LCC_ListClass::Init(int objectSize)
{
    // Item address less this offset gives the comparison a record pointer through which the
    // object's own fields are found at their usual place.
    m_offset = sizeof(LCC_ListClass);
    m_itemSize = objectSize > m_offset ? objectSize - m_offset : 0;
    return 1;
}

int LCC_ListClass::Load(const void* item)
{
    // A null item, as at the end of a walk, leaves the fields unchanged.
    if (!item)
        return 0;
    std::memcpy(Fields(), item, static_cast<std::size_t>(m_itemSize));
    return 1;
}

int LCC_ListClass::Exclude()
{
    if (!m_current)
        return 0;
    LCC_List::Exclude();
    return 1;
}

int LCC_StackClass::Pop()
{
    if (!GetLast())
        return 0;
    return Exclude();
}

int LCC_QueueClass::Pop()
{
    if (!GetFirst())
        return 0;
    return Exclude();
}

// --- node chain -------------------------------------------------------------

void LCC_NodeIter::InitNodeIter()
{
    m_first = m_last = m_current = nullptr;
    m_count = 0;
    m_pending = 0;
}

void LCC_NodeIter::IncludeNode(LCC_Node* node)
{
    node->next = nullptr;
    node->prev = m_last;
    if (m_last)
        m_last->next = node;
    else
        m_first = node;
    m_last = node;
    ++m_count;
    m_pending = 0;
}

// A walk may remove the node it stands on: the walk goes on from its
// neighbour without skipping or repeating a node.
int LCC_NodeIter::ExcludeNode(LCC_Node* node)
{
    if (!node)
        node = m_current;
    if (!node)
        return 0;
    if (node->prev)
        node->prev->next = node->next;
    else
        m_first = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        m_last = node->prev;
    --m_count;
    if (!m_first) {
        m_current = nullptr;
        m_pending = 0;
    } else if (node == m_current) {
        // In A, B, C with B removed, A becomes current with pending 2: GetNextNode moves on to C,
        // while GetPrevNode returns A itself. With A removed, B becomes current with pending 1 and
        // GetNextNode returns B itself.
        if (node->prev) {
            m_current = node->prev;
            m_pending = 2;
        } else {
            m_current = node->next;
            m_pending = 1;
        }
    } else {
        m_pending = 0;
    }
    return 1;
}

LCC_Node* LCC_NodeIter::GetFirstNode()
{
    m_pending = 0;
    return m_current = m_first;
}

LCC_Node* LCC_NodeIter::GetLastNode()
{
    m_pending = 0;
    return m_current = m_last;
}

LCC_Node* LCC_NodeIter::GetNextNode()
{
    int pending = m_pending;
    // Cleared before use, so that the mark holds for one step and the following call moves on
    // normally.
    m_pending = 0;
    if (pending == 1)
        return m_current;
    if (!m_current || !m_current->next)
        return nullptr;
    return m_current = m_current->next;
}

LCC_Node* LCC_NodeIter::GetPrevNode()
{
    int pending = m_pending;
    m_pending = 0;
    if (pending == 2)
        return m_current;
    if (!m_current || !m_current->prev)
        return nullptr;
    return m_current = m_current->prev;
}

// --- pages, heap, fixed sections ------------------------------------------

int LCC_Page::InitPage(int size)
{
    FreeAll();
    m_size = size;
    return 1;
}

void* LCC_Page::CreatePage()
{
    if (m_size <= 0)
        return nullptr;
    char* page = static_cast<char*>(std::malloc(kHeader + static_cast<std::size_t>(m_size)));
    if (!page)
        return nullptr;
    *reinterpret_cast<char**>(page) = nullptr;
    // Pages are chained in order of creation; GetFixSec counts on this to reach a section by its
    // index.
    if (m_last)
        *reinterpret_cast<char**>(m_last) = page;
    else
        m_first = page;
    m_last = page;
    return Data(page);
}

void LCC_Page::FreeAll()
{
    for (char* p = m_first; p;) {
        char* next = NextPage(p);
        std::free(p);
        p = next;
    }
    m_first = m_last = nullptr;
}

void* LCC_Heap::CreateSec(int size, const void* src)
{
    if (size < 0 || size > m_size)
        return nullptr;
    // With pages of 100 bytes and 80 used, a section of 30 opens a new page and the last 20 bytes
    // stay unused.
    if (!m_free || m_free + size > m_end) {
        char* data = static_cast<char*>(CreatePage());
        if (!data)
            return nullptr;
        m_free = data;
        m_end = data + m_size;
    }
    char* sec = m_free;
    if (src)
        std::memcpy(sec, src, static_cast<std::size_t>(size));
    m_free += size;
    m_lastSec = sec;
    return sec;
}

int LCC_FixSec::InitFixSec(int size, int perPage)
{
    // The page size is an exact multiple of the section size, so each page but the last is full
    // and index arithmetic works.
    InitPage(size * perPage);
    // Must follow InitPage, which has freed the pages the heap was cutting from.
    ClearHeap();
    m_secSize = size;
    m_perPage = perPage;
    m_count = 0;
    m_walkIndex = -1;
    m_walkSec = m_walkPage = nullptr;
    m_walkInPage = 0;
    return 1;
}

void* LCC_FixSec::CreateFixSec(const void* src)
{
    void* sec = CreateSec(m_secSize, src);
    if (sec)
        ++m_count;
    return sec;
}

void* LCC_FixSec::Out(void* dst)
{
    if (dst)
        std::memcpy(dst, m_walkSec, static_cast<std::size_t>(m_secSize));
    return m_walkSec;
}

void* LCC_FixSec::GetFirstFixSec(void* dst)
{
    return GetFixSec(0, dst);
}

void* LCC_FixSec::GetNextFixSec(void* dst)
{
    // Index -1 means that no walk has begun; GetFirstFixSec or GetFixSec starts one.
    if (m_walkIndex < 0 || m_walkIndex + 1 >= m_count)
        return nullptr;
    ++m_walkIndex;
    if (++m_walkInPage == m_perPage) {
        m_walkPage = NextPage(m_walkPage);
        m_walkSec = Data(m_walkPage);
        m_walkInPage = 0;
    } else {
        m_walkSec += m_secSize;
    }
    return Out(dst);
}

void* LCC_FixSec::GetFixSec(int i, void* dst)
{
    if (i < 0 || i >= m_count)
        return nullptr;
    char* page = m_first;
    // With 4 sections to a page, section 5 is on the second page (5 / 4 = 1) in place 1 (5 % 4).
    for (int k = i / m_perPage; k > 0; --k)
        page = NextPage(page);
    m_walkPage = page;
    m_walkInPage = i % m_perPage;
    m_walkSec = Data(page) + static_cast<std::size_t>(m_walkInPage) * m_secSize;
    m_walkIndex = i;
    return Out(dst);
}
