// Shared objects, the reference-tracking list and the default comparison
// and hashing of keys.
#include "scc.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

void* SCC_SharedBuffer::s_LastAllocated = nullptr;
size_t SCC_SharedBuffer::s_LastSize = 0;

void* SCC_SharedBuffer::operator new(size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    s_LastAllocated = p;
    s_LastSize = size;
    return p;
}

void SCC_SharedBuffer::operator delete(void* p) { std::free(p); }

SCC_SharedBuffer::SCC_SharedBuffer() { Mark(); }

SCC_SharedBuffer::SCC_SharedBuffer(const SCC_SharedBuffer&) { Mark(); }

// The object is a heap object when it lies inside the block that the class's
// operator new handed out last; that block then counts as taken, so a later
// stack or member object is never mistaken for it.
void SCC_SharedBuffer::Mark()
{
    const char* block = static_cast<const char*>(s_LastAllocated);
    const char* self = reinterpret_cast<const char*>(this);
    m_heap = block && s_LastSize && self >= block && self < block + s_LastSize;
    if (m_heap) s_LastSize = 0;
    m_count = -1;
}

void SCC_SharedBuffer::Release(SCC_SharedBuffer* obj, void (*destroy)(SCC_SharedBuffer*))
{
    if (obj->Deref() == 0) destroy(obj);
}

long SCC_SharedBuffer::Ref(void*)
{
    if (m_count < 0)
        m_count = m_heap ? 1 : 2;
    else
        ++m_count;
    return m_count;
}

// ---------------------------------------------------------------------------

static const char kSccPath[] = "scc/scc";

SCC_DListRefNode::SCC_DListRefNode(SCC_RefDList* list) : m_list(nullptr)
{
    if (list) list->AddHead(this);
}

SCC_DListRefNode::SCC_DListRefNode(const SCC_DListRefNode& src) : SCC_DListNode<SCC_DListRefNode>(), m_list(nullptr)
{
    m_next = m_prev = nullptr;
    if (src.m_list) src.m_list->InsertBefore(const_cast<SCC_DListRefNode*>(&src), this);
}

SCC_DListRefNode::~SCC_DListRefNode()
{
    if (m_list) m_list->Remove(this);
}

SCC_DListRefNode& SCC_DListRefNode::operator=(SCC_DListRefNode& src)
{
    if (this == &src) return *this;
    ChangeList(nullptr);
    if (src.m_list) src.m_list->InsertBefore(&src, this);
    return *this;
}

void SCC_DListRefNode::ChangeList(SCC_RefDList* list)
{
    if (m_list) {
        if (m_prev)
            m_prev->m_next = m_next;
        else
            m_list->m_head = m_next;
        if (m_next)
            m_next->m_prev = m_prev;
        else
            m_list->m_tail = m_prev;
        m_next = m_prev = nullptr;
    }
    m_list = list;
}

int SCC_DListRefNode::OnNotification(int code, void*) { return code; }

SCC_RefDList::~SCC_RefDList()
{
    RemoveAll();
    m_head = m_tail = nullptr;
}

SCC_RefDList& SCC_RefDList::operator=(SCC_RefDList& other)
{
    if (m_head != other.m_head) {
        RemoveAll();
        m_head = other.m_head;
        m_tail = other.m_tail;
        other.m_head = other.m_tail = nullptr;
    }
    for (SCC_DListRefNode* n = m_head; n; n = n->m_next) n->m_list = this;
    return *this;
}

SCC_DListRefNode* SCC_RefDList::AddHead(SCC_DListRefNode* node)
{
    if (!SSM_Check(node != nullptr, "", kSccPath, 259)) return nullptr;
    node->ChangeList(this);
    node->m_prev = nullptr;
    node->m_next = m_head;
    if (m_head)
        m_head->m_prev = node;
    else
        m_tail = node;
    m_head = node;
    return node;
}

SCC_DListRefNode* SCC_RefDList::AddTail(SCC_DListRefNode* node)
{
    if (!SSM_Check(node != nullptr, "", kSccPath, 250)) return nullptr;
    node->ChangeList(this);
    node->m_next = nullptr;
    node->m_prev = m_tail;
    if (m_tail)
        m_tail->m_next = node;
    else
        m_head = node;
    m_tail = node;
    return node;
}

SCC_DListRefNode* SCC_RefDList::InsertBefore(SCC_DListRefNode* position, SCC_DListRefNode* node)
{
    if (!SSM_Check(position != nullptr, "", kSccPath, 230)) return nullptr;
    if (!SSM_Check(node != nullptr, "", kSccPath, 231)) return nullptr;
    if (position == node) return node;
    node->ChangeList(this);
    node->m_next = position;
    node->m_prev = position->m_prev;
    if (position->m_prev)
        position->m_prev->m_next = node;
    else
        m_head = node;
    position->m_prev = node;
    return node;
}

SCC_DListRefNode* SCC_RefDList::InsertAfter(SCC_DListRefNode* position, SCC_DListRefNode* node)
{
    if (!SSM_Check(position != nullptr, "", kSccPath, 240)) return nullptr;
    if (!SSM_Check(node != nullptr, "", kSccPath, 241)) return nullptr;
    if (position == node) return node;
    node->ChangeList(this);
    node->m_prev = position;
    node->m_next = position->m_next;
    if (position->m_next)
        position->m_next->m_prev = node;
    else
        m_tail = node;
    position->m_next = node;
    return node;
}

SCC_DListRefNode* SCC_RefDList::Remove(SCC_DListRefNode* node)
{
    if (!SSM_Check(node != nullptr, "", kSccPath, 277)) return nullptr;
    node->ChangeList(nullptr);
    return node;
}

SCC_DListRefNode* SCC_RefDList::RemoveHead() { return m_head ? Remove(m_head) : nullptr; }

SCC_DListRefNode* SCC_RefDList::RemoveTail() { return m_tail ? Remove(m_tail) : nullptr; }

void SCC_RefDList::RemoveAll()
{
    while (m_head) Remove(m_head);
}

void SCC_RefDList::Merge(SCC_RefDList& other)
{
    if (&other == this) return;
    while (other.m_head) AddTail(other.m_head);
}

int SCC_RefDList::IsValid()
{
    for (SCC_DListRefNode* n = m_head; n; n = n->m_next)
        if (n->m_list != this) return 0;
    return 1;
}

int SCC_RefDList::NotifyNodes(int code, void* param)
{
    int result = 0;
    for (SCC_DListRefNode* n = m_head; n;) {
        result = n->OnNotification(code, param);
        n = n->GetList() == this ? n->m_next : nullptr;  // a node that left ends the walk
    }
    return result;
}

// ---------------------------------------------------------------------------

int SCC_Compare(double a, double b)
{
    if (a < b) return -1;
    if (a > b) return 1;
    return 0;  // equal or unordered
}

int SCC_Compare(const char* a, const char* b)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++p, ++q) {
        if (*p != *q) return *p < *q ? -1 : 1;
        if (!*p) return 0;
    }
}

int SCC_Compare(const void* a, const void* b)
{
    uintptr_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

int SCC_Compare(void* a, void* b) { return SCC_Compare(static_cast<const void*>(a), static_cast<const void*>(b)); }

// The k-th character (signed) is weighted by k * M^k, in 32-bit wrap-around.
long SCC_StringHash(const char* key, long size, int nocase)
{
    if (size <= 0 || !key) return 0;
    const uint32_t M = 6293815u;
    uint32_t h = 0, m = M;
    for (uint32_t k = 1; key[k - 1]; ++k) {
        int c = static_cast<signed char>(key[k - 1]);
        if (nocase && c >= 0) c = std::tolower(c);
        h += k * static_cast<uint32_t>(c) * m;
        m *= M;
    }
    return static_cast<long>(h % static_cast<uint32_t>(size));
}

long SCC_Hash(const char* key, long size) { return SCC_StringHash(key, size, 0); }

// The whole address, so that no bits of a 64-bit pointer are dropped.
long SCC_Hash(const void* key, long size)
{
    if (size <= 0) return 0;
    return static_cast<long>(reinterpret_cast<uintptr_t>(key) % static_cast<uintptr_t>(size));
}

long SCC_Hash(void* key, long size) { return SCC_Hash(static_cast<const void*>(key), size); }

// ---------------------------------------------------------------------------

int SCC_Compare(const SYS_String& a, const SYS_String& b)
{
    return SCC_Compare(static_cast<const char*>(a), static_cast<const char*>(b));
}

long SCC_Hash(const SYS_String& key, long size) { return SCC_StringHash(key, size, 0); }

int SCC_Compare(const SCC_StrNoCase& a, const SCC_StrNoCase& b)
{
    return strcasecmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

long SCC_Hash(const SCC_StrNoCase& key, long size) { return SCC_StringHash(key, size, 1); }

bool operator==(const SCC_StrNoCase& a, const SCC_StrNoCase& b) { return SCC_Compare(a, b) == 0; }

