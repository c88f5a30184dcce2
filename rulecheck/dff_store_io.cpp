// Fixed-slot stores on their raw pages: the page records of the archive
// (with the end marker that says where the written slots stop), the free
// list rebuilt after reading, the checks of stored references before they
// are relocated, and the page-by-page fragmentation dump.
#include "dff_records.h"

#include "sdb_archive.h"
#include "sfmfile.h"

#include <vector>

namespace {

constexpr uint32_t dff_io_body = DBM_PAGE_SIZE - DBM_PAGE_HEADER;  // 65,520 bytes of slots
// Pages a store can have: the record arena holds at most 2 GB.
constexpr uint32_t dff_io_max_pages = 0x8000;

char* dff_io_first(const DBM_ObjPage* p)
{
    return reinterpret_cast<char*>(const_cast<DBM_ObjPage*>(p)) + DBM_PAGE_HEADER;
}

int dff_io_free(const char* slot)
{
    return (*reinterpret_cast<const uint32_t*>(slot) & DFF_REC_MOVED) != 0;
}

// The slot after the last live slot of a page (its first slot when none is
// live).
SYS_Ref dff_io_end_of_used(const DBM_ObjPage* page, uint32_t size)
{
    char* first = dff_io_first(page);
    uint32_t end = 0;
    for (uint32_t i = 0; i < dff_io_body / size; ++i)
        if (!dff_io_free(first + i * size))
            end = i + 1;
    return DBM_Ref(first + end * size);
}

// 1 when `end` is a slot of the page and it and every slot behind it are free.
int dff_io_free_tail(const DBM_ObjPage* page, SYS_Ref end, uint32_t size)
{
    char* first = dff_io_first(page);
    char* s = DBM_Addr<char>(end);
    if (s < first || s >= first + dff_io_body || (s - first) % size)
        return 0;
    for (; s + size <= first + dff_io_body; s += size)
        if (!dff_io_free(s))
            return 0;
    return 1;
}

}  // namespace

SYS_Ref DFF_WriteEnd(const DBM_ObjPageList& pages, SYS_Ref freeHead, uint32_t size, int keepUndo)
{
    const DBM_ObjPage* last = pages.GetLast(0);
    if (!last)
        return 0;
    if (keepUndo)
        return dff_io_end_of_used(last, size);
    // The free head ends the written slots when the store was collected: it
    // is then the free tail of the last page. A store that was not is
    // written up to its last live slot, so that no record is cut off.
    if (freeHead && !dff_io_free_tail(last, freeHead, size))
        return dff_io_end_of_used(last, size);
    return freeHead;
}

int DFF_WritePages(CArchive& ar, const DBM_ObjPageList& pages, SYS_Ref end)
{
    for (int chain = 0; chain < 2; ++chain)
        for (DBM_ObjPage* p = pages.GetFirst(chain); p; p = DBM_ObjPageList::GetNext(p))
            if (!p->Write(ar, DBM_Addr(end)) || !ar.IsOK())
                return 0;
    return 1;
}

int DFF_ReadPages(CArchive& ar, DBM_ObjPageList& pages, SYS_Ref ctl, uint32_t count, uint32_t size, long kind,
                  int keepUndo, SYS_Ref* freeHead)
{
    *freeHead = 0;
    // Every page record holds at least its three words.
    if (count > dff_io_max_pages || static_cast<uint64_t>(count) * 12 > ar.GetRemaining())
        return 0;
    void* end = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        DBM_ObjPage* page = pages.AddPage(ctl, DBM_PAGE_SIZE);
        if (!page)
            return 0;
        page->SetType(DBM_TYPE_NONE);
        if (!page->Read(ar, &end) || page->GetType() != kind)
            return 0;
        // Only the last page may stop early, and only at a slot boundary.
        if (end && ((static_cast<char*>(end) - dff_io_first(page)) % size || i + 1 < count))
            return 0;
    }
    if (!count)
        return 1;
    DBM_ObjPage* last = pages.GetLast(0);
    char* pageEnd = dff_io_first(last) + dff_io_body;
    if (end && static_cast<char*>(end) + size <= pageEnd) {
        char* s = static_cast<char*>(end);
        *freeHead = DBM_Ref(s);
        for (; s + size <= pageEnd; s += size)
            *reinterpret_cast<uint32_t*>(s) = s + 2 * size <= pageEnd ? DBM_Ref(s + size) | DFF_REC_MOVED : DFF_REC_MOVED;
    }
    if (keepUndo) {
        // Free slots inside the written slots go back on the free list.
        for (DBM_ObjPage* p = pages.GetFirst(0); p; p = DBM_ObjPageList::GetNext(p)) {
            char* stop = p == last && end ? static_cast<char*>(end) : dff_io_first(p) + dff_io_body;
            for (char* s = dff_io_first(p); s + size <= stop; s += size)
                if (dff_io_free(s)) {
                    *reinterpret_cast<uint32_t*>(s) = *freeHead | DFF_REC_MOVED;
                    *freeHead = DBM_Ref(s);
                }
        }
    }
    return 1;
}

void DFF_ForgetPages(DBM_AddressTable& table, const DBM_ObjPageList& pages)
{
    if (!table.IsInUse())
        return;
    // One mark per 64 KB unit of the arena for the chain's pages, then one
    // pass over the table.
    std::vector<bool> mine(0x10000);
    for (int chain = 0; chain < 2; ++chain)
        for (DBM_ObjPage* p = pages.GetFirst(chain); p; p = DBM_ObjPageList::GetNext(p))
            mine[DBM_Ref(p) >> 16] = true;
    for (uint32_t old = 1; old < 0x10000; ++old) {
        const SYS_Ref to = table.GetAddressFromTable(old << 16);
        if ((to >> 16) && mine[to >> 16])
            table.SetAddressInTable(old << 16, 0);
    }
}

void* DFF_ReadTarget(const DBM_AddressTable& table, SYS_Ref ref, SYS_Ref ctl, long kind, uint32_t size)
{
    if (!ref || !table.IsEntered(ref))
        return nullptr;
    const SYS_Ref at = table.GetAddressFromTable(ref);
    auto* page = DBM_Addr<DBM_ObjPage>(SYS_Arena::PageOf(at));
    const uint32_t off = at - DBM_Ref(page);
    if (page->GetCtlRef() != ctl || page->GetType() != kind || off < DBM_PAGE_HEADER ||
        (off - DBM_PAGE_HEADER) % size || off - DBM_PAGE_HEADER + size > dff_io_body)
        return nullptr;
    return DBM_Addr(at);
}

namespace {

void dff_io_print_pages(SFM_File* file, const DBM_ObjPageList& pages, uint32_t size)
{
    int number = 0, usedPages = 0, freePages = 0, totalUsed = 0;
    for (DBM_ObjPage* p = pages.GetFirst(0); p; p = DBM_ObjPageList::GetNext(p)) {
        file->Printf("\n        Page %d\n        STATE    COUNT    SIZE\n", ++number);
        const char* first = dff_io_first(p);
        const int n = static_cast<int>(dff_io_body / size);
        int used = 0, fragments = 0;
        for (int i = 0; i < n;) {
            const int isFree = dff_io_free(first + i * size);
            int run = 1;
            while (i + run < n && dff_io_free(first + (i + run) * size) == isFree)
                ++run;
            file->Printf(isFree ? "        Free    %6d  %6d\n" : "        Used    %6d  %6d\n", run,
                         run * static_cast<int>(size));
            if (isFree && i + run < n)
                ++fragments;  // a used run follows in this page
            else if (!isFree)
                used += run;
            i += run;
        }
        if (used)
            file->Printf("\n        Fragmentation: %d%%   Slots Used: %d\n", fragments * 100 / used, used);
        else
            file->Printf("\n        Fragmentation: 0%%   Slots Used: %d\n", 0);
        ++(used ? usedPages : freePages);
        totalUsed += used;
    }
    if (number)
        file->Printf("\n        Pages: Used: %d   Free: %d   Total Slots Used: %d\n", usedPages, freePages, totalUsed);
}

}  // namespace

void DFF_PrintStores(SFM_File* file, const SYS_String& title, const DBM_ObjPageList& headers, uint32_t headerSize,
                     const DBM_ObjPageList& data, uint32_t dataSize)
{
    file->Printf("\n%s\n", static_cast<const char*>(title));
    file->Printf("\n    ------------- HEADER ----------------\n");
    dff_io_print_pages(file, headers, headerSize);
    file->Printf("\n    -------------- DATA -----------------\n");
    dff_io_print_pages(file, data, dataSize);
}
