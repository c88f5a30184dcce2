// The remaining general containers of the geometry library: page memory for
// many small fixed-size items, the append-only bag with its string and pile
// forms, the hash multimap with byte keys, the linked list with its stack,
// queue and record-buffer forms, the intrusive node chain, and the simple
// page chain with its section heap and fixed-section store. Heap blocks
// (page memory: virtual memory); failures are return values and leave the
// container as it was. Link words are pointer-sized. Copies share storage:
// only one of them may be destroyed or changed afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

typedef int (*LCC_CompareFunc)(const void*, const void*);

// ---------------------------------------------------------------------------
// Fixed-size items in pages of virtual memory. A page's first item-sized slot
// is its header (its first word links to the next page); free items are
// chained through their first word. Every instance is on one global list.
class LCC_PageMem {
public:
    LCC_PageMem();
    LCC_PageMem(const LCC_PageMem&) = delete;  // the global list holds each instance once
    LCC_PageMem& operator=(const LCC_PageMem&) = delete;
    ~LCC_PageMem();

    void Init(int itemSize, int itemsPerPage);
    // An item, or null when no page could be reserved.
    void* NewItem() { return NewItem(0); }
    void* NewItem(int clear);
    void DelItem(void* item);
    int NewPage(int clear);
    void FreeAll();
    void Clear() { FreeAll(); }
    void ClearItems();
    void DelAll();
    void DelFreePages();
    void Swap(LCC_PageMem& other);

    int GetPagesCount() const;
    int GetItemsInPageCount() const { return m_itemWords ? m_pageWords / m_itemWords - 1 : 0; }
    int GetPageCount() const { return GetItemsInPageCount(); }
    int GetAllItemsCount(int pages = -1) const { return GetItemsInPageCount() * (pages == -1 ? GetPagesCount() : pages); }
    int GetFreeItemsCount() const;
    int GetUsedItemsCount(int pages = -1) const { return GetAllItemsCount(pages) - GetFreeItemsCount(); }
    // Slot position counting every slot (headers too) page by page; 0 for
    // null, -1 for an item of no page.
    int GetIdx(const void* item) const;
    void* GetItm(int) const { return nullptr; }
    int GetItemSize() const { return m_itemWords * 4; }

    void* GetPageBeg();
    void* GetPageEnd() const;
    void* GetNextPage();
    void* GetFirstItem();
    void* GetNextItem();

    void PutState(const char* path, const char* mode, const char* title) const;
    static void PutStateAll(const char* path, const char* mode, const char* title);

private:
    char* PageEnd(const char* page) const { return const_cast<char*>(page) + static_cast<std::size_t>(m_pageWords) * 4; }
    std::size_t ItemBytes() const { return static_cast<std::size_t>(m_itemWords) * 4; }
    // Links sit in items that need not be pointer-aligned (12-byte items).
    static char* GetLink(const void* p)
    {
        char* r;
        std::memcpy(&r, p, sizeof r);
        return r;
    }
    static void SetLink(void* p, char* v) { std::memcpy(p, &v, sizeof v); }
    void ReleasePages(char*& chain);

    char* m_walkEnd = nullptr;     // end of the walk page
    void* m_lastItem = nullptr;    // last item handed out
    char* m_walkPage = nullptr;
    char* m_walkItem = nullptr;
    char* m_free = nullptr;        // free items, chained through their first word
    char* m_setAside = nullptr;    // pages kept for reuse after FreeAll
    char* m_pages = nullptr;       // page chain, newest first
    int m_pageWords = 0;           // page size in 4-byte words
    int m_itemWords = 0;           // item size in 4-byte words (at least a pointer)
    LCC_PageMem* m_nextInstance = nullptr;
};

// ---------------------------------------------------------------------------
// Items of one size appended in heap blocks {next, previous, items}.
struct LCC_BagCtrl {
    char* block;
    char* item;
    char* end;
    int index;
};

class LCC_Bag {
public:
    LCC_Bag() = default;
    LCC_Bag(const LCC_Bag&) = default;
    LCC_Bag& operator=(const LCC_Bag&) = default;
    ~LCC_Bag() { Free(); }

    int Init(int itemSize, int itemsPerBlock);
    void* Create(const void* src);
    void Free();
    void Restart();
    void Move(LCC_Bag& other);
    // Releases the blocks after the write block (or after the walk block);
    // items in them are gone.
    void Compress(int fromWalk);

    void* GetFirst(void* dst);
    void* GetNext(void* dst);
    void* GetPrev(void* dst);
    void* GetCurrent(void* dst) const;
    void* Get(int i, void* dst);
    void* GetLast(void* dst) { return Get(m_lastIndex, dst); }
    LCC_BagCtrl Tell() const { return {m_walkBlock, m_walkItem, m_walkEnd, m_walkIndex}; }
    void Seek(const LCC_BagCtrl& c);
    int GetCount() const { return m_lastIndex >= 0 ? m_lastIndex + 1 : 0; }
    int SecSize() const { return m_itemSize; }
    int SecInBag() const { return m_perBlock; }

protected:
    static constexpr std::size_t kHeader = 2 * sizeof(char*);  // {next, previous}
    static char*& Next(char* block) { return reinterpret_cast<char**>(block)[0]; }
    static char*& Prev(char* block) { return reinterpret_cast<char**>(block)[1]; }
    char* DataEnd(char* block) const { return block + kHeader + static_cast<std::size_t>(m_perBlock) * m_itemSize; }
    // The block after the write block: the one kept from before a Restart, or
    // a new one appended; null without memory.
    char* NextWriteBlock();
    char* AppendBlock();
    // Appends blocks until n more items fit; 0 without memory (the blocks
    // appended so far stay for later items).
    int EnsureRoom(long long n);
    // n contiguous items within one block (a new block when the rest of the
    // write block is too short); null when n exceeds a block or memory runs out.
    char* TakeRun(int n);
    void* Copy(void* dst, const void* item) const;

    int m_itemSize = 0;
    int m_perBlock = 0;
    int m_blockSize = 0;         // items x size + header
    char* m_first = nullptr;
    char* m_last = nullptr;
    char* m_write = nullptr;     // current write block
    char* m_writePos = nullptr;  // the last written item
    char* m_writeEnd = nullptr;
    int m_lastIndex = -1;        // -1: no blocks; -2: restarted, blocks kept
    char* m_walkBlock = nullptr;
    char* m_walkItem = nullptr;
    char* m_walkEnd = nullptr;
    int m_walkIndex = -1;
};

// Zero-terminated strings one after another in a bag of bytes.
class LCC_String : public LCC_Bag {
public:
    int Init(int blockBytes);
    const char* Create(const char* s);
    char* GetFirst(char* buf);
    char* GetNext(char* buf);
    char* GetPrev(char* buf);
    char* GetLast(char* buf);
    char* Get(int i, char* buf);
    int GetStringCount() const { return m_strings; }

private:
    char* ReadAt(const LCC_BagCtrl& start, char* buf);
    int m_strings = 0;
    int m_current = -1;     // string under the walk
    LCC_BagCtrl m_start{};  // its first byte
};

// Byte sections of any length, each within one block.
class LCC_Pile : public LCC_Bag {
public:
    int Init(int blockBytes);
    void* Create(int size, const void* src);
    void* Create(const char* s);
    int GetSectionCount() const { return m_sections; }
    void Free()
    {
        LCC_Bag::Free();
        m_sections = 0;
    }

private:
    int m_sections = 0;
};

// ---------------------------------------------------------------------------
// Hash multimap with fixed-size byte keys and values; nodes are heap blocks
// {previous, next, bucket, key, value}, newest first in their bucket.
class LCC_Map {
public:
    LCC_Map() { Free(); }
    LCC_Map(const LCC_Map&) = default;
    LCC_Map& operator=(const LCC_Map&) = default;
    ~LCC_Map() { Free(); }

    int Init(int keySize, int valueSize, int buckets);
    void Free();
    unsigned HashKey(const char* key) const;
    int Create(const char* key, const char* value);
    int GetFirst(const char* key, char* value);
    int GetNext(char* value);
    int Get(char* value) const;
    int Set(const char* value);
    int Remove();
    int Remove(const char* key);
    void RemoveAll();
    int GetFirstMap(char* key, char* value);
    int GetNextMap(char* key, char* value);
    int GetCount() const { return m_count; }
    int GetBucketCount() const { return m_bucketCount; }

private:
    struct Node {
        Node* prev;
        Node* next;
        unsigned bucket;
    };
    static constexpr std::size_t kNode = (sizeof(Node) + 7) / 8 * 8;
    char* Key(Node* n) const { return reinterpret_cast<char*>(n) + kNode; }
    char* Value(Node* n) const { return Key(n) + m_keySize; }
    Node* SameKeyFrom(Node* n, const char* key) const;
    void Unlink(Node* n);
    int CopyOut(Node* n, char* key, char* value) const;

    Node** m_buckets = nullptr;
    Node* m_current = nullptr;
    int m_bucketCount = 17;
    int m_walkBucket = 0;
    int m_count = 0;
    int m_keySize = 0;
    int m_valueSize = 0;
};

// Typed maps over 4-byte integers and pointers (pointer-sized).
template <class K, class V>
class LCC_MapOf : public LCC_Map {
public:
    int Init(int buckets) { return LCC_Map::Init(sizeof(K), sizeof(V), buckets); }
    int Create(K k, V v) { return LCC_Map::Create(Bytes(&k), Bytes(&v)); }
    int GetFirst(K k, V* v) { return LCC_Map::GetFirst(Bytes(&k), Bytes(v)); }
    int GetNext(V* v) { return LCC_Map::GetNext(Bytes(v)); }
    int Get(V* v) const { return LCC_Map::Get(Bytes(v)); }
    int Set(V v) { return LCC_Map::Set(Bytes(&v)); }
    int Remove(K k) { return LCC_Map::Remove(Bytes(&k)); }
    int Remove() { return LCC_Map::Remove(); }
    int GetFirstMap(K* k, V* v) { return LCC_Map::GetFirstMap(Bytes(k), Bytes(v)); }
    int GetNextMap(K* k, V* v) { return LCC_Map::GetNextMap(Bytes(k), Bytes(v)); }

private:
    template <class T>
    static char* Bytes(T* p)
    {
        return reinterpret_cast<char*>(p);
    }
    template <class T>
    static const char* Bytes(const T* p)
    {
        return reinterpret_cast<const char*>(p);
    }
};
typedef LCC_MapOf<int32_t, int32_t> LCC_MapInt2Int;
typedef LCC_MapOf<int32_t, void*> LCC_MapInt2Ptr;
typedef LCC_MapOf<void*, int32_t> LCC_MapPtr2Int;
typedef LCC_MapOf<void*, void*> LCC_MapPtr2Ptr;

// ---------------------------------------------------------------------------
// Doubly linked list of heap nodes {previous, next, item size, item bytes}.
struct LCC_NodeList {
    LCC_NodeList* prev;
    LCC_NodeList* next;
    int size;
    char* Item() { return reinterpret_cast<char*>(this) + kItem; }
    static constexpr std::size_t kItem = 24;  // header rounded to 8 bytes
};

class LCC_List {
public:
    LCC_List() = default;
    LCC_List(const LCC_List&) = default;
    LCC_List& operator=(const LCC_List&) = default;
    ~LCC_List() { Free(); }

    int Init(int itemSize);
    void Free();
    void* Include(const void* item, int size = 0);
    void* IncludeBefore(const void* item, int size = 0);
    void* IncludeAfter(const void* item, int size = 0);
    void* IncludeSorting(const void* item, int size = 0);
    void* Exclude();
    // Stable merge sort of the nodes; stays inside the list whatever the
    // comparison answers. The first node becomes current.
    int Sort();
    void* GetFirst(int* size = nullptr);
    void* GetNext(int* size = nullptr);
    void* GetLast(int* size = nullptr);
    void* GetPrev(int* size = nullptr);
    LCC_NodeList* GetNode() const { return m_current; }
    void* SetNode(const LCC_NodeList* node, int* size = nullptr);
    int GetCount() const { return m_count; }
    void SetSortFunction(LCC_CompareFunc f) { m_compare = f; }

protected:
    LCC_NodeList* NewNode(const void* item, int size);
    void LinkBefore(LCC_NodeList* node, LCC_NodeList* before);  // before null: append
    void* Reached(LCC_NodeList* node, int* size);

    LCC_NodeList* m_first = nullptr;
    LCC_NodeList* m_last = nullptr;
    LCC_NodeList* m_current = nullptr;
    int m_count = 0;
    int m_itemSize = -1;
    int m_offset = 0;  // item offset within the owning record
    LCC_CompareFunc m_compare = nullptr;
};

class LCC_Stack : public LCC_List {
public:
    int Push(const void* item, int size = 0) { return Include(item, size) != nullptr; }
    int Pop(void* dst, int* size = nullptr);
};

class LCC_Queue : public LCC_List {
public:
    int Push(const void* item, int size = 0) { return Include(item, size) != nullptr; }
    int Pop(void* dst, int* size = nullptr);
};

// A list whose items are the fields of the object itself: a class derived
// from it keeps the current item in its own members behind the list part.
class LCC_ListClass : public LCC_List {
public:
    int Init(int objectSize);
    int Include() { return LCC_List::Include(Fields(), m_itemSize) != nullptr; }
    int IncludeBefore() { return LCC_List::IncludeBefore(Fields(), m_itemSize) != nullptr; }
    int IncludeAfter() { return LCC_List::IncludeAfter(Fields(), m_itemSize) != nullptr; }
    int IncludeSorting() { return LCC_List::IncludeSorting(Fields(), m_itemSize) != nullptr; }
    int GetFirst() { return Load(LCC_List::GetFirst()); }
    int GetLast() { return Load(LCC_List::GetLast()); }
    int GetNext() { return Load(LCC_List::GetNext()); }
    int GetPrev() { return Load(LCC_List::GetPrev()); }
    int SetNode(const LCC_NodeList* node) { return Load(LCC_List::SetNode(node)); }
    int Exclude();
    int Remove() { return Exclude(); }

protected:
    char* Fields() { return reinterpret_cast<char*>(this) + m_offset; }
    int Load(const void* item);
};

class LCC_StackClass : public LCC_ListClass {
public:
    int Push() { return Include(); }
    int Pop();
};

class LCC_QueueClass : public LCC_ListClass {
public:
    int Push() { return Include(); }
    int Pop();
};

// ---------------------------------------------------------------------------
// Chain of caller-owned nodes; a walk may remove the node it stands on.
struct LCC_Node {
    LCC_Node* prev;
    LCC_Node* next;
};

class LCC_NodeIter {
public:
    LCC_NodeIter() { InitNodeIter(); }
    void InitNodeIter();
    void IncludeNode(LCC_Node* node);
    int ExcludeNode(LCC_Node* node = nullptr);
    LCC_Node* GetFirstNode();
    LCC_Node* GetLastNode();
    LCC_Node* GetNextNode();
    LCC_Node* GetPrevNode();
    LCC_Node* GetCurrNode() const { return m_current; }
    void SetCurrNode(LCC_Node* n) { m_current = n; }
    int GetCountNode() const { return m_count; }

private:
    LCC_Node* m_first;
    LCC_Node* m_last;
    LCC_Node* m_current;
    int m_count;
    int m_pending;  // 1: GetNextNode returns the current node; 2: GetPrevNode does
};

// ---------------------------------------------------------------------------
// Heap pages {next, data} of one data size.
class LCC_Page {
public:
    LCC_Page() = default;
    LCC_Page(const LCC_Page&) = default;
    LCC_Page& operator=(const LCC_Page&) = default;
    ~LCC_Page() { FreeAll(); }

    int InitPage(int size);
    void* CreatePage();
    void FreeAll();
    int GetPageSize() const { return m_size; }

protected:
    static constexpr std::size_t kHeader = sizeof(char*);
    static char* NextPage(char* page) { return *reinterpret_cast<char**>(page); }
    static char* Data(char* page) { return page ? page + kHeader : nullptr; }

    int m_size = 0;          // data bytes per page
    char* m_last = nullptr;
    char* m_first = nullptr;
};

// Sections of any size placed one behind the other in pages.
class LCC_Heap : public LCC_Page {
public:
    void* CreateSec(int size, const void* src);
    void ClearHeap()
    {
        m_lastSec = m_free = m_end = nullptr;
    }

protected:
    char* m_lastSec = nullptr;  // last section handed out
    char* m_free = nullptr;     // first byte behind it
    char* m_end = nullptr;      // end of the current page's data
};

class LCC_FixSec : public LCC_Heap {
public:
    int InitFixSec(int size, int perPage);
    void* CreateFixSec(const void* src);
    void* GetFirstFixSec(void* dst);
    void* GetNextFixSec(void* dst);
    void* GetFixSec(int i, void* dst);
    int GetCountFixSec() const { return m_count; }

private:
    void* Out(void* dst);

    int m_secSize = 0;
    int m_perPage = 0;
    int m_count = 0;
    int m_walkIndex = -1;
    char* m_walkSec = nullptr;
    int m_walkInPage = 0;
    char* m_walkPage = nullptr;
};
