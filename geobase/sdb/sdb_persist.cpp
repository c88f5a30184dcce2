// Saved geometry database: page records, the sections of the geometry,
// string and auxiliary controls, scanners and layers, the database's header
// and display state, and the relocation of stored references after reading.
//
// Stored addresses are arena references. Reading trusts nothing in the
// file: counts are held against the bytes left and the page sizes, stored
// type numbers against the controller table, and before any reference is
// relocated every one of them must name a page that was read, so that a
// damaged file ends the read with 0 and never touches memory outside the
// pages it made.
#include <cstring>
#include <utility>
#include <vector>

#include "sdb_archive.h"
#include "sdb_database.h"
#include "sdb_geom.h"
#include "sdb_string.h"

namespace {

// 65,536 bytes less the 16 of the page header. The body divides evenly into both slot sizes of the
// auxiliary control: 4,095 slots of 16 bytes or 8,190 of 8.
constexpr uint32_t persist_body = DBM_PAGE_SIZE - DBM_PAGE_HEADER;  // 65,520
// The largest record a file may hold (a point block of about 5.6 million points).
constexpr uint32_t persist_max_large = 0x4000000;

// Rounds a byte count up to whole pages, with one page as the least: 0 gives 65,536, 65,536 stays
// as it is and 65,537 gives 131,072. The mask works because the page size is a power of two.
uint64_t persist_round_pages(uint64_t bytes)
{
    uint64_t n = (bytes + DBM_PAGE_SIZE - 1) & ~static_cast<uint64_t>(DBM_PAGE_SIZE - 1);
    return n < DBM_PAGE_SIZE ? DBM_PAGE_SIZE : n;
}

// Enters every 64 KB unit of a page read from the file. The old address
// must be a page address not entered before.
int persist_enter(DBM_AddressTable& t, uint32_t oldAddress, void* page, uint64_t size)
{
    // Address 0 stands for a null reference and so cannot name a page, and the low 16 bits are the
    // offset inside a 64 KB unit, so a page address has them clear. A table that is not in use
    // also refuses, which is why ReadDB opens it before reading any section.
    if (!t.IsInUse() || oldAddress == 0 || (oldAddress & 0xFFFF) != 0)
        return 0;
    const uint64_t units = size / DBM_PAGE_SIZE;
    // The last unit must still have a number below 65,536. A page at 0xFFFF0000 may have one unit,
    // since 0xFFFF + 1 is exactly 0x10000, but not two.
    if (static_cast<uint64_t>(oldAddress >> 16) + units > 0x10000)
        return 0;
    // All units are checked before the first is entered, so a refused page leaves the table as it
    // was.
    for (uint64_t k = 0; k < units; ++k)
        if (t.IsEntered(oldAddress + static_cast<uint32_t>(k * DBM_PAGE_SIZE)))
            return 0;
    // Old and new address advance by the same step, so a reference keeps its offset within the
    // unit it names.
    const SYS_Ref self = DBM_Ref(page);
    for (uint64_t k = 0; k < units; ++k)
        t.SetAddressInTable(oldAddress + static_cast<uint32_t>(k * DBM_PAGE_SIZE),
                            self + static_cast<uint32_t>(k * DBM_PAGE_SIZE));
    return 1;
}

// At least `count` records of `least` bytes each must still be in the file.
int persist_count_fits(CArchive& ar, uint64_t count, uint64_t least)
{
    // The product is formed in 64 bits. Callers pass counts read as 32-bit words and small record
    // sizes, so it cannot wrap and make a huge count look small.
    return count * least <= ar.GetRemaining();
}

// The address just behind the last used slot of a page (its first slot when
// none is used).
SYS_Ref persist_end_of_used(DBM_Page* page, uint32_t slotSize)
{
    char* first = reinterpret_cast<char*>(page) + DBM_PAGE_HEADER;
    const uint32_t n = persist_body / slotSize;
    uint32_t end = 0;
    // The whole page is scanned, because free slots may lie between used ones: with slots 0 and 5
    // used and the others free, `end` becomes 6 and slots 1 to 4 are written along with their free
    // marks.
    for (uint32_t i = 0; i < n; ++i)
        if (!reinterpret_cast<DBM_FixBase*>(first + i * slotSize)->IsFreeSlot())
            end = i + 1;
    return DBM_Ref(first + end * slotSize);
}

// 1 when `end` lies in the page and it and every slot behind it are free.
bool persist_free_tail(DBM_Page* page, SYS_Ref end, uint32_t slotSize)
{
    char* base = reinterpret_cast<char*>(page);
    char* s = DBM_Addr<char>(end);
    if (s < base + DBM_PAGE_HEADER || s >= base + DBM_PAGE_SIZE)
        return false;
    for (; s + slotSize <= base + DBM_PAGE_SIZE; s += slotSize)
        if (!reinterpret_cast<DBM_FixBase*>(s)->IsFreeSlot())
            return false;
    return true;
}

// 1 when no slot of any page is free.
template <class List>
bool persist_full(List& pages, uint32_t slotSize)
{
    for (auto* p = pages.GetFirst(0); p; p = List::GetNext(p)) {
        char* s = reinterpret_cast<char*>(p) + DBM_PAGE_HEADER;
        for (; s + slotSize <= reinterpret_cast<char*>(p) + DBM_PAGE_SIZE; s += slotSize)
            if (reinterpret_cast<DBM_FixBase*>(s)->IsFreeSlot())
                return false;
    }
    return true;
}

// Writes a fixed-slot page list; the end of use is the free-list head after
// a collection, else the end of the used slots of the last page.
template <class List>
int persist_write_fixed(CArchive& ar, List& pages, SYS_Ref freeHead, uint32_t slotSize, int withGarbage)
{
    auto* last = pages.GetLast(0);
    SYS_Ref end = withGarbage ? (last ? persist_end_of_used(last, slotSize) : 0) : freeHead;
    // Without garbage the free-list head ends the list only when the list
    // is collected: the head in the last page and every slot behind it
    // free. A list that is not is written up to its last used slot, so that
    // no record behind a free slot is lost.
    if (!withGarbage && last && (end ? !persist_free_tail(last, end, slotSize) : !persist_full(pages, slotSize)))
        end = persist_end_of_used(last, slotSize);
    // The same end is handed to each page, and DBM_ObjPage::Write shortens just the page that
    // contains it. The pages before the last are thus written whole, which persist_read_fixed
    // insists on.
    for (auto* p = pages.GetFirst(0); p; p = List::GetNext(p))
        if (!p->Write(ar, DBM_Addr(end)))
            return 0;
    return ar.IsOK();
}

// Reads `count` fixed-slot pages into a list and rebuilds its free list
// (the tail of the last page, and with garbage every marked slot).
template <class List>
int persist_read_fixed(CArchive& ar, List& pages, SYS_Ref ctl, uint32_t count, uint32_t slotSize, long freshKind,
                       long kind, unsigned short revision, SYS_Ref* freeHead)
{
    // Twelve bytes are the least a page record takes: its kind, its byte count and its old
    // address, with no slots behind them.
    if (!persist_count_fits(ar, count, 12))
        return 0;
    void* end = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        // The page joins the list before it is read, because DBM_ObjPage::Read finds the address
        // table through the page's control. On failure the page stays in the list, and ReadDB's
        // fail() clears it away with the rest.
        auto* page = pages.AddPage(ctl, DBM_PAGE_SIZE);
        if (!page)
            return 0;
        page->SetType(freshKind);
        if (!page->Read(ar, &end) || page->GetType() != kind)
            return 0;
        // The bytes read must end on a slot boundary, or the free list built from `end` would cut
        // through slots. With 16-byte slots a use of 32 passes and one of 40 is refused.
        if (end && (static_cast<uint32_t>(static_cast<char*>(end) - reinterpret_cast<char*>(page)) - DBM_PAGE_HEADER) %
                       slotSize)
            return 0;
        // Only the last page may stop early.
        if (end && i + 1 < count)
            return 0;
    }
    *freeHead = 0;
    if (!count)
        return 1;
    auto* last = pages.GetLast(0);
    char* pageEnd = reinterpret_cast<char*>(last) + DBM_PAGE_SIZE;
    if (end) {
        char* s = static_cast<char*>(end);
        *freeHead = DBM_Ref(s);
        // Chains the unread tail in ascending order. With 16-byte slots and 65,488 bytes used, two
        // slots remain: the first links to the one at 65,504, and that one gets a null link
        // because no further slot fits before the page end.
        for (; s + slotSize <= pageEnd; s += slotSize) {
            char* next = s + 2 * slotSize <= pageEnd ? s + slotSize : nullptr;
            reinterpret_cast<DBM_FixBase*>(s)->SetNextFreeSlotAndMark(DBM_Ref(next));
        }
    }
    // The top bit of the revision word says that the file was saved with garbage, so marked slots
    // may lie anywhere. Their stored links are addresses of the old memory, so each link is
    // replaced as the slot is pushed on the front of the new list.
    if (revision & 0x8000) {
        for (auto* p = pages.GetFirst(0); p; p = List::GetNext(p)) {
            char* s = reinterpret_cast<char*>(p) + DBM_PAGE_HEADER;
            char* stop = reinterpret_cast<char*>(p) + DBM_PAGE_SIZE;
            // The tail from `end` on has been chained above. Going over it again would push the
            // same slots a second time and tie the list into a loop.
            if (p == last && end)
                stop = static_cast<char*>(end);
            for (; s + slotSize <= stop; s += slotSize) {
                auto* b = reinterpret_cast<DBM_FixBase*>(s);
                if (b->IsFreeSlot()) {
                    b->SetNextFreeSlotAndMark(*freeHead);
                    *freeHead = DBM_Ref(s);
                }
            }
        }
    }
    return 1;
}

// Records of a data page: {capacity, used, ...}; the walk ends at the page
// end or at an all-zero head.
template <class Kind>
int persist_records_end(const char* rec, const char* end)
{
    // Fewer bytes than a record head cannot hold another record, so a small remainder at the page
    // end also ends the walk.
    if (end - rec < static_cast<long>(Kind::kHeader))
        return 1;
    const auto* w = reinterpret_cast<const uint32_t*>(rec);
    if (w[0] != 0 || w[1] != 0)
        return 0;
    // Kinds that declare a flag word need that word to be zero as well. A record with capacity 0
    // and use 0 but flags set is still a record, and the walk goes on past it.
    if constexpr (requires { Kind::kFlagWord; })
        return w[Kind::kFlagWord] == 0;
    return 1;
}

// The byte count a data page is written with.
template <class D>
uint32_t persist_data_used(DBM_FlexDataList<D>& data, DBM_LayerDataPage* page, int withGarbage, int isLast)
{
    using Kind = DBM_FlexKind<D>;
    char* base = reinterpret_cast<char*>(page);
    if (!withGarbage) {
        // The page's free tail, when a slot of the first-fit list is it (a
        // free slot with records behind it is written with them).
        uint32_t used = persist_body;
        // Goes through the whole free list for each page and considers the slots lying in this
        // page with no record behind them. If a free slot starts 1,000 bytes into the body and
        // reaches the page end, 1,000 is returned, and persist_read_data builds a new free slot
        // from the other 64,520 bytes.
        for (SYS_Ref r = data.GetLargeHead(); r; r = DBM_Addr<DBM_FlexBase>(r)->GetNextFreeSlot()) {
            char* s = DBM_Addr<char>(r);
            if (!page->IsInPage(s))
                continue;
            char* next = s + Kind::kHeader + Kind::Count2Size(DBM_Addr<DBM_FlexBase>(r)->GetCapacity());
            if (!persist_records_end<Kind>(next, base + DBM_PAGE_SIZE))
                continue;
            uint32_t off = static_cast<uint32_t>(s - base) - DBM_PAGE_HEADER;
            if (off < used)
                used = off;
        }
        return used;
    }
    // With garbage, just the last page may be shortened, and then by no more than its final record
    // if that one is free. Free records further forward keep their place in the bytes written.
    if (!isLast)
        return persist_body;
    char* rec = base + DBM_PAGE_HEADER;
    char* end = base + DBM_PAGE_SIZE;
    char* lastRec = nullptr;
    while (!persist_records_end<Kind>(rec, end)) {
        lastRec = rec;
        rec += Kind::kHeader + Kind::Count2Size(reinterpret_cast<DBM_FlexBase*>(rec)->GetCapacity());
    }
    if (lastRec && reinterpret_cast<DBM_FlexBase*>(lastRec)->IsFreeSlot())
        return static_cast<uint32_t>(lastRec - base) - DBM_PAGE_HEADER;
    return persist_body;
}

// Data pages and large records of a flexible-header control.
template <class D>
int persist_write_data(CArchive& ar, DBM_FlexDataList<D>& data, int withGarbage, int writeLargeCount)
{
    using Kind = DBM_FlexKind<D>;
    auto& pages = data.GetPages();
    // A large record held free (by the undo log while garbage is saved) is
    // not written: its page would be of no use to the reader.
    auto large = [](DBM_LayerDataPage* p) {
        return reinterpret_cast<DBM_FlexBase*>(reinterpret_cast<char*>(p) + DBM_PAGE_HEADER);
    };
    // The count goes into the file ahead of the records, so it has to leave out the same free
    // records that the loop at the end skips. If the two tests differed, the reader would lose
    // step with everything that follows.
    uint32_t k = 0;
    for (auto* p = pages.GetFirst(1); p; p = DBM_LayerDataPageList::GetNext(p))
        k += !large(p)->IsFreeSlot();
    ar.WriteU32(static_cast<uint32_t>(pages.GetCount(0)));
    if (writeLargeCount)
        ar.WriteU32(k);
    for (auto* p = pages.GetFirst(0); p; p = DBM_LayerDataPageList::GetNext(p)) {
        uint32_t used = persist_data_used(data, p, withGarbage, p == pages.GetLast(0));
        // Each page is written as size, used bytes, old address and then the bytes themselves.
        // persist_read_data takes the three words in this order, and from revision 5 on it accepts
        // no size other than 65,536.
        ar.WriteU32(p->GetSize());
        ar.WriteU32(used);
        ar.WriteU32(DBM_Ref(p));
        ar.WriteBytes(reinterpret_cast<char*>(p) + DBM_PAGE_HEADER, used);
    }
    for (auto* p = pages.GetFirst(1); p; p = DBM_LayerDataPageList::GetNext(p)) {
        DBM_FlexBase* rec = large(p);
        if (rec->IsFreeSlot())
            continue;
        // A large record is written up to its use and not its capacity, so slack at its end takes
        // no room in the file. The capacity in the copied head is therefore out of date, and the
        // reader sets it anew.
        int64_t used = Kind::Count2Size(rec->GetUsed());
        uint32_t c = static_cast<uint32_t>(Kind::kHeader + used);
        ar.WriteU32(c);
        ar.WriteU32(DBM_Ref(p));
        ar.WriteBytes(rec, c);
    }
    return ar.IsOK();
}

// Walks the records of a page read from the file; 0 when one runs past the
// page or states an impossible capacity or use.
template <class Kind, class F>
int persist_walk_read(char* page, F f)
{
    char* rec = page + DBM_PAGE_HEADER;
    char* end = page + DBM_PAGE_SIZE;
    while (!persist_records_end<Kind>(rec, end)) {
        auto* s = reinterpret_cast<DBM_FlexBase*>(rec);
        // The callback runs before the capacity is looked at, so it can first bring an older head
        // into the present form. The checks and the step to the next record then work with the
        // corrected value.
        if (!f(s))
            return 0;
        const int32_t cap = s->GetCapacity();
        // The payload has to fit behind the head and be a multiple of 4, which keeps the next head
        // aligned. With 100 bytes left and a 40-byte geometry head, 60 bytes remain, so a capacity
        // of 5 points passes and 6 does not.
        if (cap < 0 || Kind::Count2Size(cap) > end - rec - static_cast<int64_t>(Kind::kHeader) ||
            Kind::Count2Size(cap) % 4)
            return 0;
        rec += Kind::kHeader + Kind::Count2Size(cap);
    }
    return 1;
}

// Reads what persist_write_data wrote, together with older layouts. Up to revision 4 there is no
// count of large records, the size word is ignored, and capacity and use are in bytes. Up to
// revision 2 those two words are also swapped. Each page is read, converted, checked and then
// filled up to its end, so that a walk over its records covers the whole body.
template <class D>
int persist_read_data(CArchive& ar, DBM_FlexDataList<D>& data, SYS_Ref ctl, DBM_AddressTable& table,
                      unsigned short revision, int readLarge)
{
    using Kind = DBM_FlexKind<D>;
    const int64_t h = Kind::kHeader;
    // Strips the two flag bits that WriteDB adds on top of the revision number; with them left in,
    // a flagged old file would compare as a new one.
    const unsigned short rev = revision & 0x3FFF;
    uint32_t m = 0, k = 0;
    ar.ReadU32(&m);
    if (readLarge && rev > 4)
        ar.ReadU32(&k);
    if (!ar.IsOK() || !persist_count_fits(ar, m, 12) || !persist_count_fits(ar, k, 8))
        return 0;
    for (uint32_t i = 0; i < m; ++i) {
        uint32_t size = 0, used = 0, old = 0;
        ar.ReadU32(&size);
        ar.ReadU32(&used);
        if (rev <= 4)
            size = DBM_PAGE_SIZE;
        if (!ar.IsOK() || size != DBM_PAGE_SIZE || used > persist_body || used % 4)
            return 0;
        DBM_LayerDataPage* page = data.GetPages().AddDataPage(ctl, DBM_PAGE_SIZE);
        if (!page)
            return 0;
        char* base = reinterpret_cast<char*>(page);
        if (!ar.ReadU32(&old) || !persist_enter(table, old, page, page->GetSize()))
            return 0;
        if (!ar.ReadBytes(base + DBM_PAGE_HEADER, used))
            return 0;
        // The swap has to come before the conversion from bytes to counts, and it has to be done
        // inside the walk, since the step to the next record depends on the corrected capacity.
        if (rev <= 2 && !persist_walk_read<Kind>(base, [](DBM_FlexBase* s) {
                int32_t c = s->GetCapacity();
                s->SetCapacity(s->GetUsed());
                s->SetUsed(c);
                return 1;
            }))
            return 0;
        if (rev <= 4 && !persist_walk_read<Kind>(base, [](DBM_FlexBase* s) {
                // The capacity is converted for free slots too, because the walk steps by it. A
                // free slot has no use to convert, so its other word is left alone.
                s->SetCapacity(Kind::Size2Count(s->GetCapacity()));
                if (!s->IsFreeSlot())
                    s->SetUsed(Kind::Size2Count(s->GetUsed()));
                return 1;
            }))
            return 0;
        // Every record inside the page, its use within its capacity (the
        // last one may be marked free below).
        DBM_FlexBase* lastRec = nullptr;
        // Each call judges the record visited before it, so the final record of the walk is not
        // judged here. Its capacity may still grow below, and its use is to be compared with the
        // grown value.
        if (!persist_walk_read<Kind>(base, [&lastRec](DBM_FlexBase* s) {
                if (lastRec && !lastRec->IsFreeSlot() &&
                    (lastRec->GetUsed() < 0 || lastRec->GetUsed() > lastRec->GetCapacity()))
                    return 0;
                lastRec = s;
                return 1;
            }))
            return 0;
        // The walk runs over the full page and not just the bytes read, so the end of the last
        // record is compared with `used` separately.
        if (lastRec && reinterpret_cast<char*>(lastRec) - base - static_cast<int64_t>(DBM_PAGE_HEADER) +
                               h + Kind::Count2Size(lastRec->GetCapacity()) > used)
            return 0;  // the last record runs past the bytes written
        if (used < persist_body) {
            const int64_t r = static_cast<int64_t>(persist_body) - used;
            // A rest large enough for a head, and at least 12 bytes long, becomes a free slot of
            // its own. A smaller one goes to the last record: for texts, with their 8-byte heads,
            // a rest of 8 bytes widens that record and one of 12 becomes a slot.
            if (r >= (h > 12 ? h : 12)) {
                auto* rest = reinterpret_cast<DBM_FlexBase*>(base + DBM_PAGE_HEADER + used);
                data.PushLargeSlot(rest, Kind::Size2Count(r - h));
                lastRec = rest;
            } else if (lastRec) {
                lastRec->SetCapacity(lastRec->GetCapacity() + Kind::Size2Count(r));
            }
        }
        // Bytes still left behind the last record are added to its capacity, as far as they make
        // up whole units of it. A use that exceeds even the grown capacity turns the record into a
        // free slot, while a negative use ends the read.
        if (lastRec) {
            char* recEnd = reinterpret_cast<char*>(lastRec) + h + Kind::Count2Size(lastRec->GetCapacity());
            const int64_t gap = base + DBM_PAGE_SIZE - recEnd;
            if (gap > 0)
                lastRec->SetCapacity(lastRec->GetCapacity() + Kind::Size2Count(gap));
            if (!lastRec->IsFreeSlot() && lastRec->GetUsed() > lastRec->GetCapacity())
                lastRec->MarkAsFreeSlot();
            if (!lastRec->IsFreeSlot() && lastRec->GetUsed() < 0)
                return 0;
        }
    }
    for (uint32_t i = 0; i < k; ++i) {
        uint32_t c = 0, old = 0;
        ar.ReadU32(&c);
        // The length must cover at least the head and be no more than the file still holds. It is
        // tested before the page is made, so a false length cannot cause a large allocation.
        if (!ar.IsOK() || c < h || c > persist_max_large || c > ar.GetRemaining())
            return 0;
        DBM_LayerDataPage* page = data.GetPages().AddDataPage(ctl, persist_round_pages(uint64_t(c) + DBM_PAGE_HEADER));
        if (!page)
            return 0;
        char* base = reinterpret_cast<char*>(page);
        // One unit is entered whatever the size of the page. References name the head of the
        // record, which lies in the first 64 KB, and the page made here may be smaller than the
        // one that was saved.
        if (!ar.ReadU32(&old) || !persist_enter(table, old, page, DBM_PAGE_SIZE))
            return 0;
        if (!ar.ReadBytes(base + DBM_PAGE_HEADER, c))
            return 0;
        // The record's capacity is that of the page it is read into.
        auto* rec = reinterpret_cast<DBM_FlexBase*>(base + DBM_PAGE_HEADER);
        // For a geometry record of 70,000 bytes the page is 131,072 bytes. Less 16 for the page
        // header and 40 for the head, that leaves 131,016 bytes or 10,918 points, of which the
        // file supplied at most 5,830.
        rec->SetCapacity(Kind::Size2Count(page->GetSize() - DBM_PAGE_HEADER - h));
        // Free large records are not written, so one marked free is refused. The use must also be
        // covered by the bytes just read, or the tail of the record would be made of bytes that
        // did not come from the file.
        if (rec->IsFreeSlot() || rec->GetUsed() < 0 || Kind::Count2Size(rec->GetUsed()) > c - h)
            return 0;
    }
    return 1;
}

// A relocatable reference: 0 or inside a page that was read.
bool persist_ref_ok(const DBM_AddressTable& t, SYS_Ref r)
{
    return r == 0 || t.IsEntered(r);
}

// The record a stored reference names after relocation, when it lies in a
// page of `ctl` at a slot boundary of that page kind.
template <class T>
T* persist_target(const DBM_AddressTable& t, SYS_Ref r, const DBC_Ctl* ctl, uint64_t size)
{
    // The lookup comes first, since an address that was not entered has no page to inspect. After
    // that the page must belong to `ctl`, and `size` bytes from the target must lie between the
    // page header and the 64 KB limit. For a 40-byte head the offset may be 16 to 65,496.
    if (!t.IsEntered(r))
        return nullptr;
    const SYS_Ref n = t.GetAddressFromTable(r);
    auto* page = DBM_Addr<DBM_Page>(SYS_Arena::PageOf(n));
    const uint32_t off = n & 0xFFFF;
    if (page->GetCtl() != ctl || off < DBM_PAGE_HEADER || off + size > DBM_PAGE_SIZE)
        return nullptr;
    return DBM_Addr<T>(n);
}

// The pages of a list before a read, to remove what the read added.
template <class List>
class persist_mark {
public:
    // Notes the last page of both page classes, ordinary and large. This works because new pages
    // are added behind the existing ones, and the noted pages must stay in the list until Restore
    // is called.
    persist_mark(List& list, SYS_Ref head) : m_list(list), m_head(head)
    {
        for (int c = 0; c < 2; ++c)
            m_last[c] = list.GetLast(c);
    }
    // Removes the pages behind the marked ones; the former free-list head.
    SYS_Ref Restore()
    {
        for (int c = 0; c < 2; ++c) {
            auto* keep = m_last[c];
            // No noted page means that the list was empty, so everything from the first page on is
            // removed. The successor is fetched before RemovePage, because the page may not be
            // used after it.
            for (auto* p = keep ? List::GetNext(keep) : m_list.GetFirst(c); p;) {
                auto* next = List::GetNext(p);
                m_list.RemovePage(p);
                p = next;
            }
        }
        return m_head;
    }

private:
    List& m_list;
    SYS_Ref m_head;
    decltype(std::declval<List&>().GetLast(0)) m_last[2];
};

}  // namespace

// ---------------------------------------------------------------------------
// Page records.

int DBM_ObjPage::Write(CArchive& ar, void* end)
{
    // A page is written whole unless `end` lies in it. An end 1,040 bytes from the page start
    // gives a use of 1,024, as the 16 header bytes are not counted.
    uint32_t used = persist_body;
    char* self = reinterpret_cast<char*>(this);
    if (end && IsInPage(end))
        used = static_cast<uint32_t>(static_cast<char*>(end) - self) - DBM_PAGE_HEADER;
    ar.WriteU32(static_cast<uint32_t>(m_kind));
    ar.WriteU32(used);
    ar.WriteU32(DBM_Ref(this));
    ar.WriteBytes(self + DBM_PAGE_HEADER, used);
    return 1;
}

// Expects the page to be attached to a control of a database already, for the address table is
// reached that way. The stored kind is taken over unchecked, and the caller compares it. `end`
// becomes null for a full page and otherwise points just behind the bytes read, which for a use of
// 0 is the first slot.
int DBM_ObjPage::Read(CArchive& ar, void** end)
{
    uint32_t kind = 0, used = 0, old = 0;
    ar.ReadU32(&kind);
    ar.ReadU32(&used);
    if (!ar.ReadU32(&old) || used > persist_body)
        return 0;
    DBC_Ctl* ctl = GetCtl();
    DBS_Database* db = ctl ? ctl->GetDB() : nullptr;
    if (!db || !persist_enter(db->GetAddressTable(), old, this, DBM_PAGE_SIZE))
        return 0;
    m_kind = static_cast<int32_t>(kind);
    char* self = reinterpret_cast<char*>(this);
    if (!ar.ReadBytes(self + DBM_PAGE_HEADER, used))
        return 0;
    *end = used == persist_body ? nullptr : self + DBM_PAGE_HEADER + used;
    return 1;
}

// ---------------------------------------------------------------------------
// Geometry control.

int DBC_GeomCtl::Write(CArchive& ar, int withGarbage)
{
    // An empty control is just a title and a page count of 0. Otherwise the object count, the
    // header pages and the data pages follow, and Read stops or goes on by the same count.
    ar.WriteTitle(GetTypeTitle());
    const uint32_t n = static_cast<uint32_t>(GetCount(0));
    ar.WriteU32(n);
    if (!n)
        return ar.IsOK();
    ar.WriteU32(static_cast<uint32_t>(GetObjectCount()));
    if (!persist_write_fixed(ar, static_cast<DBM_LayerPageList&>(*this), GetFreeHead(), DBM_HdrSlot<DBD_GeomHdr>::kSize,
                             withGarbage))
        return 0;
    return persist_write_data(ar, m_data, withGarbage, 1);
}

// Mirrors Write step for step. The references in the header slots are still addresses of the old
// memory when this returns; CheckPagePointers and UpdatePagePointers deal with them once the whole
// file has been read.
int DBC_GeomCtl::Read(CArchive& ar, unsigned short revision)
{
    SYS_String title;
    if (!ar.ReadTitle(&title) || std::strcmp(title, GetTypeTitle()) != 0)
        return 0;
    uint32_t n = 0, objects = 0;
    if (!ar.ReadU32(&n))
        return 0;
    if (!n)
        return 1;
    DBS_Database* db = GetDB();
    if (!db || !ar.ReadU32(&objects) || objects > n * (persist_body / DBM_HdrSlot<DBD_GeomHdr>::kSize))
        return 0;
    // The stored count is held against the number of header slots here, and CheckPagePointers
    // later compares it with the slots really in use.
    SetObjectCount(static_cast<long>(objects));
    SYS_Ref head = 0;
    // Header pages carry the number of their layer as their kind, so a page that belongs to
    // another layer ends the read.
    if (!persist_read_fixed(ar, static_cast<DBM_LayerPageList&>(*this), ArenaRef(), n,
                            DBM_HdrSlot<DBD_GeomHdr>::kSize, 0, GetLayerNumber(), revision, &head))
        return 0;
    SetFreeHead(head);
    return persist_read_data(ar, m_data, ArenaRef(), db->GetAddressTable(), revision, 1);
}

namespace {

// Calls f on every used header slot of a header page list.
template <class List, class F>
void persist_each_header(List& pages, uint32_t slotSize, F f)
{
    for (auto* p = pages.GetFirst(0); p; p = List::GetNext(p)) {
        char* s = reinterpret_cast<char*>(p) + DBM_PAGE_HEADER;
        char* stop = reinterpret_cast<char*>(p) + DBM_PAGE_SIZE;
        for (; s + slotSize <= stop; s += slotSize)
            if (!reinterpret_cast<DBM_FixBase*>(s)->IsFreeSlot())
                f(s);
    }
}

}  // namespace

// Runs after all sections are read and before any reference is changed. It looks at old addresses
// and follows them through the table without writing, so a refusal leaves the records as they were
// read.
int DBC_GeomCtl::CheckPagePointers(const DBM_AddressTable& t)
{
    int ok = 1;
    long used = 0;
    DBS_Database* db = GetDB();
    // The database derives from several controls. The cast picks the auxiliary one, whose pages
    // the links of the points must lie in.
    const DBC_Ctl* misc = db ? static_cast<DBC_MiscGeomCtl*>(db) : nullptr;
    persist_each_header(static_cast<DBM_LayerPageList&>(*this), DBM_HdrSlot<DBD_GeomHdr>::kSize, [&](char* s) {
        ++used;
        if (!ok)
            return;
        const uint32_t* w = reinterpret_cast<const uint32_t*>(s);
        // words: flags, data, node link, node type/index, scan prev, scan next
        const SYS_Ref self = DBM_Ref(s);
        (void)self;
        // The node link and both scan links may be 0, but a header without a data block is
        // refused.
        if (!persist_ref_ok(t, w[2]) || !persist_ref_ok(t, w[4]) || !persist_ref_ok(t, w[5]) || !w[1]) {
            ok = 0;
            return;
        }
        const uint32_t* head = persist_target<uint32_t>(t, w[1], this, 40);
        if (!head) {
            ok = 0;
            return;
        }
        auto* page = DBM_Page::Of(head);
        const int32_t cap = static_cast<int32_t>(head[0]), cnt = static_cast<int32_t>(head[1]);
        // The kind word of a data page is used as its size in bytes, so `room` runs from the block
        // to the page end for ordinary and large pages alike. A block at the start of a 64 KB page
        // has 65,520 bytes, enough for 40 and 5,456 points.
        const uint64_t room = reinterpret_cast<const char*>(page) + page->GetKindWord() -
                              reinterpret_cast<const char*>(head);
        if (page->GetKindWord() < static_cast<int32_t>(DBM_PAGE_SIZE) || cap < 0 || cnt < 0 || cnt > cap ||
            40 + static_cast<uint64_t>(cap) * 12 > room) {
            ok = 0;
            return;
        }
        const uint32_t* items = head + 10;
        const bool group = (reinterpret_cast<const uint16_t*>(w + 3)[0]) == SGN_GROUP;
        for (int32_t k = 0; k < cnt && ok; ++k) {
            const uint32_t* item = items + k * 3;
            // In a group both the first and second word of an item are references. The second word
            // of item 0 is exempt from the check.
            if (group) {
                if (!persist_ref_ok(t, item[0]) || (k > 0 && !persist_ref_ok(t, item[1])))
                    ok = 0;
                continue;
            }
            if ((head[4] & 0x1) || !item[2])
                continue;
            const uint32_t* aux = persist_target<uint32_t>(t, item[2], misc, 8);
            // A first word of up to 256 is a plain value and not a reference. A larger one is
            // looked up without its mark bit, by the same limit that UpdatePagePointers uses when
            // it relocates the word.
            if (!aux || (aux[0] > 256 && (aux[0] & ~DBM_FREE_MARK) != 0 && !persist_ref_ok(t, aux[0] & ~DBM_FREE_MARK)))
                ok = 0;
        }
    });
    // A used slot that the count does not know of, or a missing one, shows that the pages and the
    // object count do not belong together.
    return ok && used == GetObjectCount();
}

void DBC_GeomCtl::UpdatePagePointers(DBM_AddressTable* t)
{
    // Blocks that no header read names (the undo log's, which is not
    // saved) keep no owner: their stored owner is an address of the old
    // memory.
    auto& pages = m_data.GetPages();
    for (auto* p = pages.GetFirst(0); p; p = DBM_LayerDataPageList::GetNext(p)) {
        char* rec = reinterpret_cast<char*>(p) + DBM_PAGE_HEADER;
        char* end = reinterpret_cast<char*>(p) + DBM_PAGE_SIZE;
        // This walk has no bounds checks of its own and relies on persist_read_data having
        // verified each capacity. It must come before the header pass, or it would wipe out owners
        // set there.
        while (!persist_records_end<DBM_FlexKind<DBD_GeomData>>(rec, end)) {
            auto* d = reinterpret_cast<DBD_GeomData*>(rec);
            if (!d->IsFreeSlot())
                d->header = 0;
            rec += 40 + static_cast<int64_t>(d->GetAllocCount()) * 12;
        }
    }
    for (auto* p = pages.GetFirst(1); p; p = DBM_LayerDataPageList::GetNext(p))
        reinterpret_cast<DBD_GeomData*>(reinterpret_cast<char*>(p) + DBM_PAGE_HEADER)->header = 0;
    // Every point block's auxiliary links are followed, whatever the
    // header's summary flags say: mark records are set without them.
    persist_each_header(static_cast<DBM_LayerPageList&>(*this), DBM_HdrSlot<DBD_GeomHdr>::kSize, [t](char* s) {
        auto* h = reinterpret_cast<DBD_GeomHdr*>(s);
        h->UpdatePointers(t);
        if (h->GetNodeType() == SGN_GROUP)
            return;
        DBD_GeomData* d = h->GetData();
        if (!d || d->IsCircle())
            return;
        DBD_GeomPoint* pts = d->GetPoints();
        for (int32_t k = 0, n = d->GetUsedCount(); k < n; ++k) {
            if (!pts[k].misc)
                continue;
            // The link is translated before it is followed, since the record can be reached
            // through its new address alone. The mark bit is taken off for the lookup and put back
            // afterwards, because the table knows plain addresses.
            pts[k].misc = t->GetAddressFromTable(pts[k].misc);
            uint32_t* first = DBM_Addr<uint32_t>(pts[k].misc);
            if (*first > 256) {
                uint32_t mark = *first & DBM_FREE_MARK;
                *first = t->GetAddressFromTable(*first & ~DBM_FREE_MARK) | mark;
            }
        }
    });
}

// ---------------------------------------------------------------------------
// String control. Large text records are counted after the data pages, as
// in the geometry section, so that the sections behind stay in step.

int DBC_StringCtl::Write(CArchive& ar, int withGarbage)
{
    ar.WriteTitle(GetTypeTitle());
    const uint32_t n = static_cast<uint32_t>(GetCount(0));
    ar.WriteU32(n);
    if (!n)
        return ar.IsOK();
    ar.WriteU32(static_cast<uint32_t>(GetObjectCount()));
    if (!persist_write_fixed(ar, static_cast<DBM_LayerPageList&>(*this), GetFreeHead(),
                             DBM_HdrSlot<DBD_StringHdr>::kSize, withGarbage))
        return 0;
    return persist_write_data(ar, m_data, withGarbage, 1);
}

// Same order as the geometry section. The header pages of texts belong to no layer and must carry
// the kind -1.
int DBC_StringCtl::Read(CArchive& ar, unsigned short revision)
{
    SYS_String title;
    if (!ar.ReadTitle(&title) || std::strcmp(title, GetTypeTitle()) != 0)
        return 0;
    uint32_t n = 0, objects = 0;
    if (!ar.ReadU32(&n))
        return 0;
    if (!n)
        return 1;
    DBS_Database* db = GetDB();
    if (!db || !ar.ReadU32(&objects) || objects > n * (persist_body / DBM_HdrSlot<DBD_StringHdr>::kSize))
        return 0;
    SetObjectCount(static_cast<long>(objects));
    SYS_Ref head = 0;
    if (!persist_read_fixed(ar, static_cast<DBM_LayerPageList&>(*this), ArenaRef(), n,
                            DBM_HdrSlot<DBD_StringHdr>::kSize, 0, -1, revision, &head))
        return 0;
    SetFreeHead(head);
    return persist_read_data(ar, m_data, ArenaRef(), db->GetAddressTable(), revision, 1);
}

// Unlike geometry, a header may have no data block, which stands for a header without stored text.
// A block has an 8-byte head with capacity and use counted in bytes, so a capacity of 100 needs
// 108 bytes of room.
int DBC_StringCtl::CheckPagePointers(const DBM_AddressTable& t)
{
    int ok = 1;
    long used = 0;
    persist_each_header(static_cast<DBM_LayerPageList&>(*this), DBM_HdrSlot<DBD_StringHdr>::kSize, [&](char* s) {
        ++used;
        const uint32_t* w = reinterpret_cast<const uint32_t*>(s);
        if (!ok || !w[1])
            return;
        const int32_t* head = persist_target<int32_t>(t, w[1], static_cast<DBC_Ctl*>(this), 8);
        if (!head) {
            ok = 0;
            return;
        }
        auto* page = DBM_Page::Of(head);
        const uint64_t room = reinterpret_cast<const char*>(page) + page->GetKindWord() -
                              reinterpret_cast<const char*>(head);
        if (page->GetKindWord() < static_cast<int32_t>(DBM_PAGE_SIZE) || head[0] < 0 || head[1] < 0 ||
            head[1] > head[0] || 8 + static_cast<uint64_t>(head[0]) > room)
            ok = 0;
    });
    return ok && used == GetObjectCount();
}

void DBC_StringCtl::UpdatePagePointers(DBM_AddressTable* t)
{
    persist_each_header(static_cast<DBM_LayerPageList&>(*this), DBM_HdrSlot<DBD_StringHdr>::kSize, [t](char* s) {
        reinterpret_cast<DBD_StringHdr*>(s)->UpdatePointers(t);
        // The undo log is not part of the file, so state bits that refer to it would have nothing
        // behind them after a read.
        reinterpret_cast<uint32_t*>(s)[0] &= ~DBC_HDR_UNDO_STATE;
    });
}

// ---------------------------------------------------------------------------
// Auxiliary data control.

int DBC_MiscGeomCtl::Write(CArchive& ar, int withGarbage)
{
    // Both page counts are written even when they are 0, so the reader finds the second list in
    // any case. No object count is stored here.
    ar.WriteTitle(GetTypeTitle());
    ar.WriteU32(static_cast<uint32_t>(m_arcs.GetPages().GetCount(0)));
    if (!persist_write_fixed(ar, m_arcs.GetPages(), m_arcs.GetFreeHead(), 16, withGarbage))
        return 0;
    ar.WriteU32(static_cast<uint32_t>(m_marks.GetPages().GetCount(0)));
    if (!persist_write_fixed(ar, m_marks.GetPages(), m_marks.GetFreeHead(), 8, withGarbage))
        return 0;
    return ar.IsOK();
}

// Each free-list head is set as soon as its own list has been read. If the second list then fails,
// ReadDB's fail() puts both heads back. References inside these records are checked and relocated
// from the points that link to them, by the geometry control.
int DBC_MiscGeomCtl::Read(CArchive& ar, unsigned short revision)
{
    SYS_String title;
    if (!ar.ReadTitle(&title) || std::strcmp(title, GetTypeTitle()) != 0)
        return 0;
    SYS_Ref ctl = ArenaRef();
    SYS_Ref head = 0;
    uint32_t a = 0, g = 0;
    if (!ar.ReadU32(&a) ||
        !persist_read_fixed(ar, m_arcs.GetPages(), ctl, a, 16, DBM_TYPE_NONE, DBM_TYPE_FIXDATA, revision, &head))
        return 0;
    m_arcs.SetFreeHead(head);
    if (!ar.ReadU32(&g) ||
        !persist_read_fixed(ar, m_marks.GetPages(), ctl, g, 8, DBM_TYPE_NONE, DBM_TYPE_FIXDATA, revision, &head))
        return 0;
    m_marks.SetFreeHead(head);
    return 1;
}

// ---------------------------------------------------------------------------
// Scanners and layers.

int SDB_Scanner::Write(CArchive& ar)
{
    // The first two words are addresses of the memory being saved; Read takes them over as they
    // are, and they need relocation before use.
    ar.WriteU32(m_first);
    ar.WriteU32(m_last);
    ar.WriteI32(m_colour);
    ar.WriteI32(m_special);
    ar.WriteI32(m_visible);
    ar.WriteI32(m_type);
    return 1;
}

// Reads into locals first, so that a refused record leaves the scanner unchanged. The stored type
// must be that of this scanner, and first and last must be both null or both set, since a chain
// with one end cannot be walked.
int SDB_Scanner::Read(CArchive& ar, unsigned short)
{
    uint32_t first = 0, last = 0;
    int32_t colour = 0, special = 0, visible = 0, type = 0;
    ar.ReadU32(&first);
    if (!ar.ReadU32(&last))
        return 0;
    ar.ReadI32(&colour);
    ar.ReadI32(&special);
    ar.ReadI32(&visible);
    if (!ar.ReadI32(&type) || type != m_type || (first == 0) != (last == 0))
        return 0;
    m_first = first;
    m_last = last;
    m_colour = colour;
    m_special = special;
    m_visible = visible;
    return 1;
}

int SDB_Scanner::CheckPagePointers(const DBM_AddressTable& t) const
{
    return persist_ref_ok(t, m_first) && persist_ref_ok(t, m_last);
}

int DBL_Layer::Write(CArchive& ar, int withGarbage)
{
    ar.WriteTitle(GetTypeTitle());
    ar.WriteU32(m_flags);
    // The number of scanners is not stored. Reading relies on a layer having the same number as
    // when it was written, so a change of that number changes the file format.
    for (long i = 0; i < m_scannerCount; ++i)
        m_scanners[i].Write(ar);
    return DBC_GeomCtl::Write(ar, withGarbage);
}

int DBL_Layer::Read(CArchive& ar, unsigned short revision)
{
    SYS_String title;
    if (!ar.ReadTitle(&title) || std::strcmp(title, GetTypeTitle()) != 0)
        return 0;
    uint32_t flags = 0;
    if (!ar.ReadU32(&flags))
        return 0;
    m_flags = flags;
    for (long i = 0; i < m_scannerCount; ++i)
        if (!m_scanners[i].Read(ar, revision))
            return 0;
    return DBC_GeomCtl::Read(ar, revision);
}

int DBL_Layer::CheckLayerPointers(const DBM_AddressTable& t)
{
    for (long i = 0; i < m_scannerCount; ++i)
        if (!m_scanners[i].CheckPagePointers(t))
            return 0;
    return DBC_GeomCtl::CheckPagePointers(t);
}

// Each slot starts with a word of 1 or 0 for a layer that is there or not, so empty depths keep
// their place and later layers return to the same depth.
int DBL_MultiLayer::Write(CArchive& ar, int withGarbage)
{
    ar.WriteU32(static_cast<uint32_t>(m_slots));
    for (long d = 0; d < m_slots; ++d) {
        DBL_Layer* l = m_stacks ? m_stacks[d] : nullptr;
        ar.WriteU32(l ? 1 : 0);
        if (l && !l->Write(ar, withGarbage))
            return 0;
    }
    return ar.IsOK();
}

int DBL_MultiLayer::Read(CArchive& ar, unsigned short revision)
{
    // Files before revision 4 hold a single layer with no slot count or presence words in front,
    // which is read into stack 0.
    if ((revision & 0x3FFF) < 4) {
        DBL_Layer* prime = GetLayerStack(0);
        return prime && prime->Read(ar, revision);
    }
    uint32_t s = 0;
    if (!ar.ReadU32(&s) || !persist_count_fits(ar, s, 4))
        return 0;
    for (uint32_t d = 0; d < s; ++d) {
        uint32_t present = 0;
        if (!ar.ReadU32(&present) || present > 1)
            return 0;
        if (!present)
            continue;
        // The layer is created at its stored depth, so after a gap, say with depths 0 and 2
        // present, depth 1 is left out and not filled by the next one.
        DBL_Layer* l = m_db ? m_db->CreateLayerStack(m_number, static_cast<long>(d)) : nullptr;
        if (!l || !l->Read(ar, revision))
            return 0;
    }
    return 1;
}

int DBL_MultiLayer::CheckPagePointers(const DBM_AddressTable& t)
{
    int ok = 1;
    // Once one layer has failed, the remaining ones are visited but no longer checked.
    ForEachStack([&ok, &t](DBL_Layer* l) { ok = ok && l->CheckLayerPointers(t); });
    return ok;
}

// ---------------------------------------------------------------------------
// The database.

int DBS_Database::WriteDB(CArchive& ar, DBS_SaveMode mode)
{
    // The revision number shares its word with two flags: 0x8000 for a file with garbage and
    // 0x4000 for a database that allows such files. A revision of 5 with both set is written as
    // 0xC005. The number itself must therefore stay below 0x4000.
    uint16_t w = GetSDBRevision();
    int garbage = 0;
    if (mode == DBS_SAVE_GARBAGE) {
        if (!m_allowSaveGarbage)
            return 0;
        garbage = 1;
        w |= 0x8000;
    }
    if (m_allowSaveGarbage)
        w |= 0x4000;
    ar.WriteTitle(GetDBName());
    ar.WriteU16(GetDBRevision());
    ar.WriteU16(w);
    // The undo data stays marked while the pages are written, so each way out after this point has
    // to take the marks off again: failures through fail(), success just before the end.
    if (garbage)
        GetUndoList().MarkUndoData(1);
    // Collecting has to happen before any page is written, since the free-list heads it leaves
    // decide how far the pages are written.
    if (mode == DBS_SAVE_COLLECT)
        CollectGarbage();
    auto fail = [&] {
        if (garbage)
            GetUndoList().MarkUndoData(0);
        return 0;
    };
    if (!OnWrite(ar))
        return fail();
    // Empty entries at the end of the type table are cut off. With ten types and the last control
    // at index 6, n becomes 7, and seven visibility bytes are written.
    long n = m_typeCount;
    while (n > 0 && !m_ctlTable[n - 1])
        --n;
    ar.WriteU32(static_cast<uint32_t>(m_animation));
    ar.WriteU32(static_cast<uint32_t>(m_background));
    ar.WriteU32(static_cast<uint32_t>(m_foreground));
    ar.WriteU32(static_cast<uint32_t>(m_highlightCount ? m_highlight[0] : 0));
    ar.WriteU32(static_cast<uint32_t>(n));
    ar.WriteU32(static_cast<uint32_t>(m_select));
    ar.WriteI32(static_cast<int32_t>(m_originX));
    ar.WriteI32(static_cast<int32_t>(m_originY));
    ar.WriteU32(static_cast<uint32_t>(m_unitType));
    if (n)
        ar.WriteBytes(m_visible, static_cast<std::size_t>(n));
    for (long t = 0; t < n; ++t) {
        DBC_Ctl* c = m_ctlTable[t];
        if (!c || c->GetIOType() != SDB_IO_SAVED)
            continue;
        // The type number in front of each control lets the reader find its place when the file
        // lacks a control that its own table has.
        ar.WriteU32(static_cast<uint32_t>(t));
        if (!c->Write(ar, garbage))
            return fail();
    }
    ar.WriteU32(static_cast<uint32_t>(m_layerCount));
    for (long i = 0; i < m_layerCount; ++i)
        if (!m_layers[i]->Write(ar, garbage))
            return fail();
    // Auxiliary data and texts come last, behind the layers that refer to them. ReadDB has to keep
    // this order, as nothing in the file tells where a section begins.
    if (!DBC_MiscGeomCtl::Write(ar, garbage) || !DBC_StringCtl::Write(ar, garbage) || !ar.IsOK())
        return fail();
    if (garbage)
        GetUndoList().MarkUndoData(0);
    SetDBModified(0);
    return 1;
}

int DBS_Database::ReadDB(CArchive& ar, int collect)
{
    SYS_String name;
    uint16_t dbRevision = 0, w = 0;
    ar.ReadTitle(&name);
    ar.ReadU16(&dbRevision);
    if (!ar.ReadU16(&w) || !OnRead(ar, name, dbRevision, w))
        return 0;
    uint32_t colours[4] = {}, n = 0, select = 0, unit = 0;
    int32_t ox = 0, oy = 0;
    for (uint32_t& c : colours)
        ar.ReadU32(&c);
    ar.ReadU32(&n);
    ar.ReadU32(&select);
    ar.ReadI32(&ox);
    ar.ReadI32(&oy);
    // The limit on n keeps the visibility bytes and the control table below within the types this
    // database has.
    if (!ar.ReadU32(&unit) || n > static_cast<uint32_t>(m_typeCount))
        return 0;
    std::vector<unsigned char> visible(n);
    if (n && !ar.ReadBytes(visible.data(), n))
        return 0;
    // Display state is taken over after the whole header, including the visibility bytes, has been
    // read, so a file that ends within it changes none of these values.
    m_animation = colours[0];
    m_background = colours[1];
    m_foreground = colours[2];
    if (m_highlightCount)
        m_highlight[0] = colours[3];
    m_select = select;
    m_originX = ox;
    m_originY = oy;
    m_unitType = static_cast<SYS_UnitType>(unit);
    for (uint32_t t = 0; t < n; ++t)
        m_visible[t] = visible[t];
    if (!m_addressTable.InitAddressTable())
        return 0;
    // A failed read takes back what it added to the database's own
    // controls and leaves empty layers, so that no record with addresses of
    // the file stays behind.
    persist_mark<DBM_ObjPageList> arcs(m_arcs.GetPages(), m_arcs.GetFreeHead());
    persist_mark<DBM_ObjPageList> marks(m_marks.GetPages(), m_marks.GetFreeHead());
    persist_mark<DBM_LayerPageList> strings(static_cast<DBM_LayerPageList&>(*static_cast<DBC_StringCtl*>(this)),
                                            DBC_StringCtl::GetFreeHead());
    persist_mark<DBM_LayerDataPageList> texts(DBC_StringCtl::GetDataList().GetPages(),
                                              DBC_StringCtl::GetDataList().GetLargeHead());
    const long stringCount = DBC_StringCtl::GetObjectCount();
    bool layersMade = false;
    // Shared way out for failures from here on. Pages added to the auxiliary and string lists are
    // removed, and their free-list heads and the text count return to the noted values. Layers are
    // rebuilt empty if the read had already replaced them.
    auto fail = [&] {
        m_addressTable.TerminateAddressTable();
        m_arcs.SetFreeHead(arcs.Restore());
        m_marks.SetFreeHead(marks.Restore());
        DBC_StringCtl::SetFreeHead(strings.Restore());
        DBC_StringCtl::GetDataList().SetLargeHead(texts.Restore());
        DBC_StringCtl::SetObjectCount(stringCount);
        if (layersMade)
            CreateAllLayers(m_layerCount);
        return 0;
    };
    for (long t = 0; t < static_cast<long>(n); ++t) {
        DBC_Ctl* c = m_ctlTable[t];
        if (!c || c->GetIOType() != SDB_IO_SAVED)
            continue;
        uint32_t k = 0;
        // A stored number above t means that the file lacks the controls in between, and the loop
        // jumps ahead. With saved controls at 3 and 5 and just 5 in the file, t goes from 3 to 5
        // and then on to 6. A number below t or beyond n is refused.
        if (!ar.ReadU32(&k) || k < static_cast<uint32_t>(t) || k >= n)
            return fail();
        t = static_cast<long>(k);
        c = m_ctlTable[t];
        if (!c || c->GetIOType() != SDB_IO_SAVED || !c->Read(ar, w))
            return fail();
    }
    uint32_t layers = 0;
    if (!ar.ReadU32(&layers) || !persist_count_fits(ar, layers, 4))
        return fail();
    CreateAllLayers(static_cast<long>(layers));
    // Set before the count is compared, so that fail() also clears up when fewer layers were made
    // than asked for.
    layersMade = true;
    if (m_layerCount != static_cast<long>(layers))
        return fail();
    for (long i = 0; i < m_layerCount; ++i)
        if (!m_layers[i]->Read(ar, w))
            return fail();
    if (!DBC_MiscGeomCtl::Read(ar, w))
        return fail();
    if (!DBC_StringCtl::Read(ar, w))
        return fail();
    // Every stored reference must name a page of this file before any is
    // followed.
    int ok = DBC_StringCtl::CheckPagePointers(m_addressTable);
    for (long i = 0; ok && i < m_layerCount; ++i)
        ok = m_layers[i]->CheckPagePointers(m_addressTable);
    if (!ok)
        return fail();
    // The address table must stay open through both calls, because UpdateDBPointer translates
    // through it while it is in use and treats pointers differently once it is closed.
    UpdatePagePointers();
    OnUpdatePointers();
    m_addressTable.TerminateAddressTable();
    m_allowSaveGarbage = (w & 0x4000) != 0;
    // Collection waits until all references are relocated, for before that the records still hold
    // addresses of the file. It runs if the file was saved with garbage and the caller asks for
    // it.
    if ((w & 0x8000) && collect)
        CollectGarbage();
    return 1;
}

// Relocates controls, layers and texts. Auxiliary records have no pass of their own here; the
// geometry of the layers updates them through its points. Running this twice would look up
// addresses that are already new.
void DBS_Database::UpdatePagePointers()
{
    ForEachCtl([this](DBC_Ctl* c) { c->UpdatePagePointers(&m_addressTable); });
    ForEachLayer([this](DBL_MultiLayer* ml) { ml->UpdatePagePointers(&m_addressTable); });
    DBC_StringCtl::UpdatePagePointers(&m_addressTable);
}

// Adjusts one pointer held outside the pages, in one of two ways. During a read it goes through
// the address table. Otherwise the first word of the record is inspected: with DBM_FREE_MARK set,
// the rest of the word is the new address, so the mark plus 0x00050010 yields 0x00050010. An
// unmarked record has not moved, and a null pointer stays null.
void DBS_Database::UpdateDBPointer(void** p)
{
    if (!*p)
        return;
    if (m_addressTable.IsInUse()) {
        *p = DBM_Addr(m_addressTable.GetAddressFromTable(DBM_Ref(*p)));
        return;
    }
    const uint32_t word = *static_cast<uint32_t*>(*p);
    if (word & DBM_FREE_MARK)
        *p = DBM_Addr(word & ~DBM_FREE_MARK);
}
