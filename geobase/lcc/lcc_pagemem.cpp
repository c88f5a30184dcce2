// Page memory: fixed-size items cut from pages of virtual memory, the free
// list through the items, set-aside pages for reuse, walks, and the usage
// report over every instance.
#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "lcc_coll.h"

namespace {

// Hands out equal items from mmap pages through one free list per object. NewItem pops that list
// and calls NewPage when it is empty; DelItem pushes an item back. A page starts with a link to
// the next one and is in m_pages while in use, or in m_setAside after FreeAll, from where NewPage
// takes it before mapping another. DelAll and DelFreePages give memory back to the system. Each
// object also enters itself in g_instances, which PutStateAll reads.
LCC_PageMem* g_instances = nullptr;  // newest first

const char kSeparator[] = "\n--------------------------------------\n";

char* reserve_page(std::size_t bytes)
{
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, not null; callers test for null.
    return p == MAP_FAILED ? nullptr : static_cast<char*>(p);
}

}  // namespace

LCC_PageMem::LCC_PageMem() : m_nextInstance(g_instances)
{
    g_instances = this;
}

LCC_PageMem::~LCC_PageMem()
{
    // Walks the addresses of the links, so the newest instance needs no case of its own.
    for (LCC_PageMem** p = &g_instances; *p; p = &(*p)->m_nextInstance) {
        if (*p == this) {
            *p = m_nextInstance;
            break;
        }
    }
    DelAll();
}

// Pages hold a power of two bytes, at least 1,024, above (items + 1) x size
// (one slot is the page header); items are whole 4-byte words and at least
// one pointer, since free items link through their first word.
void LCC_PageMem::Init(int itemSize, int itemsPerPage)
{
    if (itemSize <= 0) {
        if (m_pages || m_setAside)
            FreeAll();
        return;
    }
    if (itemsPerPage < 1)
        itemsPerPage = 1;
    long long need = (static_cast<long long>(itemsPerPage) + 1) * itemSize;
    long long bytes = 1024;
    while (bytes <= need)
        bytes *= 2;
    int itemWords = (itemSize + 3) / 4;
    if (itemWords * 4 < static_cast<int>(sizeof(char*)))
        itemWords = sizeof(char*) / 4;
    // The slot count comes from the size asked for, the slot width from the rounded one. Size 10
    // with 100 items needs 1010 bytes, so 1024; 1024 / 10 = 102 slots of 3 words make 306 words.
    long long pageWords = bytes / itemSize * itemWords;
    // Keeps the word count within an int and still a whole number of slots.
    if (pageWords > 0x7FFFFFFF)
        pageWords = 0x7FFFFFFF / itemWords * itemWords;
    if (m_pages || m_setAside) {
        // Pages of equal length can be cut anew for another item size, so they are set aside
        // instead of unmapped.
        if (pageWords == m_pageWords) {
            m_itemWords = itemWords;
            FreeAll();
            return;
        }
        // Has to run before m_pageWords changes, because the length passed to munmap is worked out
        // from it.
        DelAll();
    }
    m_pageWords = static_cast<int>(pageWords);
    m_itemWords = itemWords;
}

void* LCC_PageMem::NewItem(int clear)
{
    if (!m_free && !NewPage(0))
        return nullptr;
    char* item = m_free;
    // The link is in the item's first word, so it is read before clearing. Without clear, the item
    // keeps that link and whatever else it held.
    m_free = GetLink(item);
    if (clear)
        std::memset(item, 0, ItemBytes());
    m_lastItem = item;
    return item;
}

void LCC_PageMem::DelItem(void* item)
{
    if (!item)
        return;
    // Overwrites the item's first word. The item goes to the front, so the next NewItem returns
    // it.
    SetLink(item, m_free);
    m_free = static_cast<char*>(item);
}

int LCC_PageMem::NewPage(int clear)
{
    if (m_itemWords <= 0)
        return 0;
    char* page = m_setAside;
    if (page) {
        m_setAside = GetLink(page);
    } else {
        page = reserve_page(static_cast<std::size_t>(m_pageWords) * 4);
        if (!page)
            return 0;
    }
    SetLink(page, m_pages);
    m_pages = page;
    // A page taken from the set-aside chain still holds old data. Clearing comes before the links
    // are written, as it would wipe them.
    if (clear)
        std::memset(page + sizeof(char*), 0, static_cast<std::size_t>(m_pageWords) * 4 - sizeof(char*));
    // Items in address order in front of the free list.
    std::size_t size = ItemBytes();
    char* end = page + GetItemsInPageCount() * size;  // last item
    char* chain = m_free;
    // Runs from the last item to the first, so that the list ends up ascending: with three items,
    // the third links to the old list, the second to the third, the first to the second.
    for (char* item = end; item > page; item -= size) {
        SetLink(item, chain);
        chain = item;
    }
    m_free = chain;
    return 1;
}

void LCC_PageMem::FreeAll()
{
    m_free = nullptr;
    // The whole chain goes in front of the set-aside pages.
    if (m_pages) {
        char* last = m_pages;
        while (GetLink(last))
            last = GetLink(last);
        SetLink(last, m_setAside);
        m_setAside = m_pages;
        m_pages = nullptr;
    }
}

void LCC_PageMem::ClearItems()
{
    // Brings every set-aside page back into use, so that it is cleared too.
    while (m_setAside)
        NewPage(0);
    // NewPage has listed the items of those pages already; the list starts empty again so that
    // none is entered twice. Afterwards all items are free, including those still held by callers.
    m_free = nullptr;
    std::size_t size = ItemBytes();
    for (char* page = m_pages; page; page = GetLink(page)) {
        std::memset(page + size, 0, static_cast<std::size_t>(m_pageWords) * 4 - size);
        char* chain = m_free;
        for (char* item = page + GetItemsInPageCount() * size; item > page; item -= size) {
            SetLink(item, chain);
            chain = item;
        }
        m_free = chain;
    }
}

// Takes the chain head by reference and leaves it null. The next link is read before munmap, since
// it lies in the page.
void LCC_PageMem::ReleasePages(char*& chain)
{
    while (chain) {
        char* next = GetLink(chain);
        munmap(chain, static_cast<std::size_t>(m_pageWords) * 4);
        chain = next;
    }
}

void LCC_PageMem::DelAll()
{
    ReleasePages(m_pages);
    ReleasePages(m_setAside);
    m_free = nullptr;
    m_lastItem = nullptr;
    m_walkPage = m_walkItem = m_walkEnd = nullptr;
}

// Gives back the set-aside pages and the pages whose items are all free,
// then chains the remaining free items in ascending address order.
void LCC_PageMem::DelFreePages()
{
    ReleasePages(m_setAside);
    std::map<char*, int> freeIn;  // page -> free items
    for (char* page = m_pages; page; page = GetLink(page))
        freeIn[page] = 0;
    std::vector<char*> items;
    for (char* item = m_free; item; item = GetLink(item)) {
        // Finds the page with the highest start not above the item: with pages at 1000 and 5000,
        // item 1200 gives 5000, and one step back gives 1000.
        auto it = freeIn.upper_bound(item);
        if (it != freeIn.begin()) {
            --it;
            ++it->second;
        }
        // Addresses are collected now because the free list runs through the items, and unmapping
        // a page would cut it.
        items.push_back(item);
    }
    int perPage = GetItemsInPageCount();
    char* prev = nullptr;
    for (char* page = m_pages; page;) {
        char* next = GetLink(page);
        if (freeIn[page] == perPage) {
            if (prev)
                SetLink(prev, next);
            else
                m_pages = next;
            munmap(page, static_cast<std::size_t>(m_pageWords) * 4);
            // Removed from the map as well, so that the rebuild below drops the items of this
            // page.
            freeIn.erase(page);
        } else {
            prev = page;
        }
        page = next;
    }
    std::sort(items.begin(), items.end());
    m_free = nullptr;
    // Goes from the highest address down and pushes in front, which leaves the lowest one first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto page = freeIn.upper_bound(*it);
        if (page == freeIn.begin())
            continue;
        --page;
        if (*it >= PageEnd(page->first))
            continue;
        SetLink(*it, m_free);
        m_free = *it;
    }
    // The walk may have stood on a page that is now gone.
    m_walkPage = m_walkItem = m_walkEnd = nullptr;
}

// m_nextInstance stays with each object, as it is the object's place in the instance list and not
// part of its memory.
void LCC_PageMem::Swap(LCC_PageMem& other)
{
    std::swap(m_lastItem, other.m_lastItem);
    std::swap(m_free, other.m_free);
    std::swap(m_setAside, other.m_setAside);
    std::swap(m_pages, other.m_pages);
    std::swap(m_pageWords, other.m_pageWords);
    std::swap(m_itemWords, other.m_itemWords);
}

int LCC_PageMem::GetPagesCount() const
{
    int n = 0;
    for (char* page = m_pages; page; page = GetLink(page))
        ++n;
    return n;
}

int LCC_PageMem::GetFreeItemsCount() const
{
    int n = 0;
    for (char* item = m_free; item; item = GetLink(item))
        ++n;
    return n;
}

// Numbers slots over all pages, the header slot included: with 102 slots to a page, the first item
// of the first page is 1 and that of the second 103. Null gives 0, an address outside the pages
// -1. New pages go in front, so adding one shifts the numbers.
int LCC_PageMem::GetIdx(const void* item) const
{
    if (!item)
        return 0;
    const char* p = static_cast<const char*>(item);
    int slots = m_itemWords ? m_pageWords / m_itemWords : 0, before = 0;
    for (char* page = m_pages; page; page = GetLink(page), before += slots)
        if (p >= page && p < PageEnd(page))
            return before + static_cast<int>((p - page) / ItemBytes());
    return -1;
}

void* LCC_PageMem::GetPageBeg()
{
    m_walkPage = m_pages;
    if (!m_walkPage)
        return nullptr;
    m_walkEnd = m_walkPage + (GetItemsInPageCount() + 1) * ItemBytes();
    // The first slot holds the page link, so items begin one slot in.
    return m_walkItem = m_walkPage + ItemBytes();
}

void* LCC_PageMem::GetPageEnd() const
{
    return m_walkPage ? m_walkEnd : nullptr;
}

void* LCC_PageMem::GetNextPage()
{
    if (!m_walkPage)
        return nullptr;
    m_walkPage = GetLink(m_walkPage);
    if (!m_walkPage)
        return nullptr;
    m_walkEnd = m_walkPage + (GetItemsInPageCount() + 1) * ItemBytes();
    return m_walkItem = m_walkPage + ItemBytes();
}

void* LCC_PageMem::GetFirstItem()
{
    return GetPageBeg();
}

// Passes every slot behind the header, free items included, in address order within a page.
void* LCC_PageMem::GetNextItem()
{
    if (!m_walkPage || !m_walkItem)
        return nullptr;
    m_walkItem += ItemBytes();
    if (m_walkItem < m_walkEnd)
        return m_walkItem;
    return GetNextPage();
}

void LCC_PageMem::PutState(const char* path, const char* mode, const char* title) const
{
    // An object with no page in use writes nothing.
    if (!m_pages || !path)
        return;
    FILE* f = std::fopen(path, mode ? mode : "a");
    if (!f)
        return;
    if (title && *title) {
        // A leading line break is written ahead of the rest of the title.
        if (*title == '\n') {
            std::fputs("\n", f);
            ++title;
        }
        std::fputs(title, f);
    }
    int all = GetAllItemsCount(), freeItems = GetFreeItemsCount(), used = all - freeItems;
    std::fprintf(f, "  * LCC_PageMem");
    std::fprintf(f, ".  Item size=%d", m_itemWords * 4);
    std::fprintf(f, ".  Items in page=%d", GetItemsInPageCount());
    std::fprintf(f, ".  Pages count=%d\n", GetPagesCount());
    // Guards the division; 100 items with 20 free print 80.00.
    if (all)
        std::fprintf(f, "  %.2f percents used.", used * 100.0 / all);
    std::fprintf(f, "  All items=%d  Used=%d  Free=%d", all, used, freeItems);
    std::fprintf(f, "\n");
    std::fclose(f);
}

void LCC_PageMem::PutStateAll(const char* path, const char* mode, const char* title)
{
    if (!path)
        return;
    // Any mode other than "a", null included, starts the file anew.
    FILE* f = std::fopen(path, mode && std::strcmp(mode, "a") == 0 ? "a" : "w");
    if (!f)
        return;
    std::fputs(kSeparator, f);
    if (title && *title)
        std::fprintf(f, "%s", title);
    std::fputs("  *** Report All LCC_PageMem objects\n", f);
    // Closed before the loop, because each PutState opens the same path itself to append.
    std::fclose(f);
    int n = 0;
    // Counts every object, also those that write no entry.
    for (LCC_PageMem* m = g_instances; m; m = m->m_nextInstance, ++n)
        m->PutState(path, "a", "");
    f = std::fopen(path, "a");
    if (!f)
        return;
    std::fprintf(f, "\n  *** All objects = %d", n);
    std::fputs(kSeparator, f);
    std::fclose(f);
}
