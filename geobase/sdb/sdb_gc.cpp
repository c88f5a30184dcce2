// Garbage collection of the record memory in three passes (compact fixed
// slots and plan data records; follow the moves; move data records and
// release empty pages), the memory sizes of the controls, their statistics
// line and their page-by-page fragmentation reports; the layer scanner's
// list follows moved headers.
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>

#include "sas_scan.h"
#include "sdb_database.h"
#include "sdb_geom.h"
#include "sdb_layer.h"
#include "sdb_scanner.h"
#include "sdb_string.h"
#include "sfmfile.h"

namespace {

constexpr uint32_t kBody = DBM_PAGE_SIZE - DBM_PAGE_HEADER;  // bytes of slots in a 64 KB page

// ---------------------------------------------------------------------------
// Fixed-slot lists: the slots of a page chain, in page and address order.

template <class PL>
struct GcSlots {
    // Only a reference is held, so the view owns no pages and is good only while the list it was
    // made from lives.
    PL& pages;
    uint32_t size;

    // The division rounds down; the kBody % size bytes left at the end of a page belong to no slot
    // and are never visited.
    long PerPage() const { return static_cast<long>(kBody / size); }
    template <class P>
    DBM_FixBase* At(P* page, long i) const
    {
        return reinterpret_cast<DBM_FixBase*>(reinterpret_cast<char*>(page) + DBM_PAGE_HEADER + i * size);
    }
};

template <class PL>
GcSlots<PL> gc_slots(PL& pages, uint32_t size)
{
    return GcSlots<PL>{pages, size};
}

// Pass 1: used slots move from the back into the holes at the front; each
// moved slot's old base word holds its new address with bit 31 set.
template <class PL>
void gc_compact(PL& pages, uint32_t size)
{
    // Two positions close in on each other: f climbs from the first slot and b descends from the
    // last, and the work ends when they meet. Slots do not keep their order. With A, free, B, C
    // the result is A, C, B, free: C fills the hole, and then f and b meet on C's old slot.
    const GcSlots<PL> s = gc_slots(pages, size);
    auto* fp = pages.GetFirst(0);
    auto* bp = pages.GetLast(0);
    if (!fp)
        return;
    const long n = s.PerPage();
    // b starts on the last slot of the last page whether or not that slot is used; it is examined
    // only once f has found a hole to fill.
    long fi = 0, bi = n - 1;
    auto same = [&] { return fp == bp && fi == bi; };
    for (;;) {
        if (same())
            return;
        DBM_FixBase* f = s.At(fp, fi);
        if (f->IsFreeSlot()) {
            // The meeting test comes before each step back, so b cannot pass f. That also means a
            // previous page exists whenever bi drops below 0.
            while (!same() && s.At(bp, bi)->IsFreeSlot()) {
                if (--bi < 0) {
                    bp = DBM_Addr<std::remove_pointer_t<decltype(bp)>>(bp->GetPrevRef());
                    bi = n - 1;
                }
            }
            if (same())
                return;
            DBM_FixBase* b = s.At(bp, bi);
            std::memcpy(static_cast<void*>(f), b, size);
            // Marking must follow the copy, because it overwrites the base word that f has just
            // received. The word then works as a forwarding address until pass 3, so the old free
            // list is unusable from here on.
            b->SetNextFreeSlotAndMark(DBM_Ref(f));
        }
        // f and b differed at the top of the round, so a slot after f exists, at the latest b
        // itself, and fp is not followed past the chain's end.
        if (++fi == n) {
            fp = PL::GetNext(fp);
            fi = 0;
        }
    }
}

// Pass 2: the first free slot, scanning while pages start with a used slot;
// f runs on every used slot before it.
template <class PL, class F>
SYS_Ref gc_first_free(PL& pages, uint32_t size, F f)
{
    // Relies on gc_compact having run: all used slots then lie before the first free one, so
    // stopping there still shows f every live slot in chain 0.
    const GcSlots<PL> s = gc_slots(pages, size);
    for (auto* p = pages.GetFirst(0); p; p = PL::GetNext(p))
        for (long i = 0; i < s.PerPage(); ++i) {
            DBM_FixBase* slot = s.At(p, i);
            if (slot->IsFreeSlot())
                return DBM_Ref(slot);
            f(slot);
        }
    // No free slot at all: every page is full and the free list is empty.
    return 0;
}

// Pass 3: the slots from the head to the end of its page become the free
// list in address order; every page from the first one that starts free is
// released. Returns the new head.
template <class PL>
SYS_Ref gc_rethread(PL& pages, uint32_t size, SYS_Ref head)
{
    const GcSlots<PL> s = gc_slots(pages, size);
    if (head) {
        auto* page = DBM_Page::Of(DBM_Addr<void>(head));
        // Turns the head's address back into a slot index. With 16-byte slots, a head 48 bytes
        // behind the page header gives index 3, so slots 0 to 2 stay used.
        const long first = static_cast<long>((head - DBM_Ref(page) - DBM_PAGE_HEADER) / size);
        // A page whose first slot is free holds nothing live after compaction. It is released
        // below, so the head must not keep pointing into it.
        if (first == 0) {
            DBM_Addr<DBM_FixBase>(head)->SetNextFreeSlotAndMark(0);
            head = 0;
        } else {
            // Overwrites the forwarding addresses left by pass 1, so every reference into these
            // slots must have been followed before. The last slot of the page links to 0 and ends
            // the list.
            for (long i = first; i < s.PerPage(); ++i) {
                DBM_FixBase* slot = s.At(page, i);
                slot->SetNextFreeSlotAndMark(i + 1 < s.PerPage() ? DBM_Ref(s.At(page, i + 1)) : 0);
            }
        }
    }
    auto* p = pages.GetFirst(0);
    while (p && !s.At(p, 0)->IsFreeSlot())
        p = PL::GetNext(p);
    // Compaction left no used slot behind the first page that starts free, so the rest of the
    // chain can go without a look at each slot. The successor is read before its page is removed.
    while (p) {
        auto* next = PL::GetNext(p);
        pages.RemovePage(p);
        p = next;
    }
    return head;
}

// Bytes of the slots on a fixed free list (bounded by the slots that exist).
template <class PL>
long gc_free_fixed(const PL& pages, uint32_t size, SYS_Ref head)
{
    // One more than the slots the pages can hold. A list whose links run in a circle therefore
    // still ends the count.
    const long bound = static_cast<long>(kBody / size) * (pages.GetCount(0) + pages.GetCount(1)) + 1;
    long n = 0;
    for (SYS_Ref r = head; r && n < bound; r = DBM_Addr<DBM_FixBase>(r)->GetNextFreeSlot())
        ++n;
    return n * static_cast<long>(size);
}

long gc_pages_bytes(long count)
{
    return count * static_cast<long>(DBM_PAGE_SIZE);
}

// The fixed-slot part of a fragmentation report: one block per page with its
// runs of free and used slots.
template <class PL>
void gc_print_fixed(SFM_File* file, PL& pages, uint32_t size)
{
    const GcSlots<PL> s = gc_slots(pages, size);
    long used = 0, freePages = 0, total = 0;
    int number = 0;
    for (auto* p = pages.GetFirst(0); p; p = PL::GetNext(p)) {
        file->Printf("\n        Page %d\n        STATE    COUNT    SIZE\n", ++number);
        long slotsUsed = 0, holes = 0;
        long i = 0;
        // Each round takes the longest run of slots in one state, so free and used runs alternate
        // down the page.
        while (i < s.PerPage()) {
            const int isFree = s.At(p, i)->IsFreeSlot();
            long run = 0;
            while (i < s.PerPage() && s.At(p, i)->IsFreeSlot() == isFree)
                ++run, ++i;
            file->Printf(isFree ? "        Free    %6d  %6d\n" : "        Used    %6d  %6d\n", static_cast<int>(run),
                         static_cast<int>(run * size));
            // Only a free run with a used slot after it on the same page counts as a hole; the
            // free rest of a page does not. Runs of 2 used, 3 free, 2 used and a free rest give 1
            // hole over 4 used slots, hence 25%.
            if (isFree && i < s.PerPage())
                ++holes;
            if (!isFree)
                slotsUsed += run;
        }
        if (slotsUsed)
            file->Printf("\n        Fragmentation: %d%%   Slots Used: %d\n", static_cast<int>(holes * 100 / slotsUsed),
                         static_cast<int>(slotsUsed));
        else
            file->Printf("\n        Fragmentation: 0%%   Slots Used: %d\n", 0);
        (slotsUsed ? used : freePages) += 1;
        total += slotsUsed;
    }
    file->Printf("\n        Pages: Used: %d   Free: %d   Total Slots Used: %d\n", static_cast<int>(used),
                 static_cast<int>(freePages), static_cast<int>(total));
}

// Bytes of a data record's payload once compacted: its used items, at
// least the kind's minimum when the capacity allows, in whole words.
template <class Kind>
int64_t gc_compacted(int32_t capacity, int32_t used)
{
    // The result never exceeds the present capacity, which GcPlan and GcMove depend on to slide
    // records only towards the front. With no minimum in play, 5 used bytes in a 20-byte payload
    // become 8, while in a 6-byte payload the rounded 8 is cut back to 6.
    const int64_t cap = Kind::Count2Size(capacity);
    int64_t n = Kind::Count2Size(used);
    if (n < Kind::kMinPayload)
        n = Kind::kMinPayload < cap ? Kind::kMinPayload : cap;
    n = (n + 3) & ~int64_t{3};
    return n < cap ? n : cap;
}

// Whether a page's records end at rec: fewer than a header's bytes remain,
// or the bytes there were never made a record. A geometry record (12-byte
// items behind a 40-byte head) cannot always be split off a free area
// exactly, so up to a few bytes per split stay behind the last record of a
// page, zero as the page was reserved; a live geometry block always has
// flag bits and a string block a capacity.
template <class Kind>
bool gc_records_end(const char* rec, const char* end)
{
    if (end - rec < static_cast<long>(Kind::kHeader))
        return true;
    // Either of the first two words being set proves a record. Both being zero does not disprove
    // one for a kind with a flag word, so that word then decides.
    const auto* w = reinterpret_cast<const uint32_t*>(rec);
    if (w[0] != 0 || w[1] != 0)
        return false;
    if constexpr (requires { Kind::kFlagWord; })
        return w[Kind::kFlagWord] == 0;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Flexible-header controls.

template <class H>
int DBC_FlexHdrCtl<H>::PrepareGarbageCollection()
{
    using Kind = DBM_FlexKind<Data>;
    // A table left from an earlier preparation is freed first, so repeated calls do not leak.
    AbandonGarbageCollection();
    long live = 0;
    // Only chain 0 is counted. Each page of chain 1 holds a single record that stays where it is,
    // so it needs no table entry.
    for (auto* p = m_data.GetPages().GetFirst(0); p; p = DBM_LayerDataPageList::GetNext(p)) {
        char* rec = reinterpret_cast<char*>(p) + DBM_PAGE_HEADER;
        char* end = reinterpret_cast<char*>(p) + DBM_PAGE_SIZE;
        while (!gc_records_end<Kind>(rec, end)) {
            auto* s = reinterpret_cast<DBM_FlexBase*>(rec);
            live += !s->IsFreeSlot();
            rec += Kind::kHeader + Kind::Count2Size(s->GetCapacity());
        }
    }
    // With no live record there is nothing to save: success is reported without a table, and the
    // later passes cope with a count of 0.
    if (!live)
        return 1;
    // One 64-bit entry per live record, obtained before anything moves, so that running out of
    // memory is reported while the data is still untouched.
    m_gcTable = new (std::nothrow) uint64_t[static_cast<size_t>(live)];
    if (!m_gcTable)
        return 0;
    m_gcCapacity = static_cast<int32_t>(live);
    m_gcCount = 0;
    return 1;
}

template <class H>
void DBC_FlexHdrCtl<H>::AbandonGarbageCollection()
{
    // Harmless without a table, since deleting null does nothing; the failure path of the database
    // and the end of GcMove can both call it freely.
    delete[] m_gcTable;
    m_gcTable = nullptr;
    m_gcCapacity = m_gcCount = 0;
}

template <class H>
void DBC_FlexHdrCtl<H>::GcPlan()
{
    using Kind = DBM_FlexKind<Data>;
    // Headers really move here, whereas data records only get their new addresses assigned; their
    // bytes stay in place until GcMove.
    gc_compact(static_cast<DBM_LayerPageList&>(*this), DBM_HdrSlot<H>::kSize);
    m_gcCount = 0;
    // The slots on these lists will be overwritten or merged by the moves. GcMove puts the free
    // space that remains back on the large list.
    m_data.ClearFreeLists();
    auto* target = m_data.GetPages().GetFirst(0);
    if (!target)
        return;
    char* t = reinterpret_cast<char*>(target) + DBM_PAGE_HEADER;
    for (auto* p = m_data.GetPages().GetFirst(0); p; p = DBM_LayerDataPageList::GetNext(p)) {
        char* rec = reinterpret_cast<char*>(p) + DBM_PAGE_HEADER;
        char* end = reinterpret_cast<char*>(p) + DBM_PAGE_SIZE;
        while (!gc_records_end<Kind>(rec, end)) {
            auto* s = reinterpret_cast<DBM_FlexBase*>(rec);
            const int32_t cap = s->GetCapacity();
            // The step to the next record has to be taken before SetCapacity below replaces the
            // capacity with an address.
            rec += Kind::kHeader + Kind::Count2Size(cap);
            if (s->IsFreeSlot())
                continue;
            // The table was sized for every live record before anything moved.
            if (m_gcCount >= m_gcCapacity)
                return;
            // Capacity goes in the high half and the used count in the low half: capacity 10 with
            // 3 used is stored as 0x0000000A00000003. Entries follow the walk order, and
            // GcLiveRecords and GcMove read them back by counting live records in that same order.
            m_gcTable[m_gcCount++] =
                (static_cast<uint64_t>(static_cast<uint32_t>(cap)) << 32) | static_cast<uint32_t>(s->GetUsed());
            const int64_t size = Kind::kHeader + gc_compacted<Kind>(cap, s->GetUsed());
            // A record is not split over two pages. Since compacted sizes never exceed the old
            // ones, the target position cannot overtake the record being read, so a next page
            // exists whenever one is needed here.
            if (reinterpret_cast<char*>(target) + DBM_PAGE_SIZE - t < size) {
                target = DBM_LayerDataPageList::GetNext(target);
                t = reinterpret_cast<char*>(target) + DBM_PAGE_HEADER;
            }
            // From now until GcMove the capacity field holds the record's new address. Code that
            // walks the page in between must take the capacity from the table, or it would step by
            // an address.
            s->SetCapacity(static_cast<int32_t>(DBM_Ref(t)));
            t += size;
        }
    }
}

template <class H>
template <class F>
void DBC_FlexHdrCtl<H>::GcHeaders(F f)
{
    // The head is correct after this, but the links behind it are still forwarding addresses. No
    // header may be allocated before gc_rethread has run in GcMove.
    this->SetFreeHead(gc_first_free(static_cast<DBM_LayerPageList&>(*this), DBM_HdrSlot<H>::kSize,
                                    [&f](DBM_FixBase* slot) { f(reinterpret_cast<H*>(slot)); }));
}

template <class H>
template <class F>
void DBC_FlexHdrCtl<H>::GcLiveRecords(F f)
{
    using Kind = DBM_FlexKind<Data>;
    // Index of the next table entry; it advances for live records only, matching the order in
    // which GcPlan filled the table.
    int32_t k = 0;
    for (auto* p = m_data.GetPages().GetFirst(0); p; p = DBM_LayerDataPageList::GetNext(p)) {
        char* rec = reinterpret_cast<char*>(p) + DBM_PAGE_HEADER;
        char* end = reinterpret_cast<char*>(p) + DBM_PAGE_SIZE;
        while (!gc_records_end<Kind>(rec, end)) {
            auto* s = reinterpret_cast<DBM_FlexBase*>(rec);
            int32_t cap = s->GetCapacity();
            // A free slot was not touched by GcPlan, so its own capacity field is still right for
            // the step below.
            if (!s->IsFreeSlot() && k < m_gcCount) {
                const uint64_t e = m_gcTable[k++];
                cap = static_cast<int32_t>(e >> 32);
                f(s, cap, static_cast<int32_t>(e & 0xFFFFFFFFu));
            }
            rec += Kind::kHeader + Kind::Count2Size(cap);
        }
    }
    // Records with a page of their own got neither a new address nor a table entry, so their own
    // fields are passed on.
    for (auto* p = m_data.GetPages().GetFirst(1); p; p = DBM_LayerDataPageList::GetNext(p)) {
        auto* s = reinterpret_cast<DBM_FlexBase*>(reinterpret_cast<char*>(p) + DBM_PAGE_HEADER);
        if (!s->IsFreeSlot())
            f(s, s->GetCapacity(), s->GetUsed());
    }
}

template <class H>
void DBC_FlexHdrCtl<H>::GcMove()
{
    using Kind = DBM_FlexKind<Data>;
    // This destroys the forwarding addresses in the old header slots, so references to headers
    // must have been updated by now.
    this->SetFreeHead(
        gc_rethread(static_cast<DBM_LayerPageList&>(*this), DBM_HdrSlot<H>::kSize, this->GetFreeHead()));
    const int64_t h = Kind::kHeader;
    DBM_FlexBase* last = nullptr;  // the last record moved, at its new place
    // The rest of the last record's page behind it: a free slot on the
    // first-fit list when it can hold one, else more room for the record.
    auto closeTail = [&] {
        if (!last)
            return;
        char* endOfRec = reinterpret_cast<char*>(last) + h + Kind::Count2Size(last->GetCapacity());
        const int64_t rest = reinterpret_cast<char*>(DBM_Page::Of(last)) + DBM_PAGE_SIZE - endOfRec;
        // A free slot needs room for its header and at least 12 bytes in all. With a 40-byte head
        // and 12-byte items, a rest of 100 bytes becomes a free slot of 5 items, while a rest of
        // 24 bytes gives the last record 2 more items.
        if (rest >= (h > 12 ? h : 12))
            m_data.PushLargeSlot(reinterpret_cast<DBM_FlexBase*>(endOfRec), Kind::Size2Count(rest - h));
        else
            last->SetCapacity(last->GetCapacity() + Kind::Size2Count(rest));
    };
    int32_t k = 0;
    for (auto* p = m_data.GetPages().GetFirst(0); p; p = DBM_LayerDataPageList::GetNext(p)) {
        char* rec = reinterpret_cast<char*>(p) + DBM_PAGE_HEADER;
        char* end = reinterpret_cast<char*>(p) + DBM_PAGE_SIZE;
        while (!gc_records_end<Kind>(rec, end)) {
            auto* s = reinterpret_cast<DBM_FlexBase*>(rec);
            // Free slots are only stepped over; their space is reused by the records sliding down
            // or ends up in a page's tail.
            if (s->IsFreeSlot() || k >= m_gcCount) {
                rec += h + Kind::Count2Size(s->GetCapacity());
                continue;
            }
            const uint64_t e = m_gcTable[k++];
            const int32_t cap = static_cast<int32_t>(e >> 32), used = static_cast<int32_t>(e & 0xFFFFFFFFu);
            // The new address is read before the move, which may overwrite the record's old place.
            auto* t = DBM_Addr<DBM_FlexBase>(static_cast<SYS_Ref>(s->GetCapacity()));
            // The tail is closed only when the moves leave its page. By then every record still to
            // be read lies on a later page, so writing a free slot into the tail destroys nothing.
            if (last && DBM_Page::Of(last) != DBM_Page::Of(t))
                closeTail();
            const int64_t payload = gc_compacted<Kind>(cap, used);
            // The old and new places may overlap when a record slides by less than its own length,
            // so memcpy would not do. Only the payload that is kept is copied, not the unused
            // capacity.
            std::memmove(static_cast<void*>(t), s, static_cast<size_t>(h + payload));
            // The copy brought the new address along in its capacity field; the shrunken capacity
            // replaces it, and the record is a normal one again.
            t->SetCapacity(Kind::Size2Count(payload));
            t->SetUsed(used);
            last = t;
            // Steps by the old capacity from the table, since the record's own field may already
            // be overwritten.
            rec += h + Kind::Count2Size(cap);
        }
    }
    // The page of the last record has no successor move to trigger this, so its tail is closed by
    // hand.
    closeTail();
    // Every 64 KB data page after the last record's page is empty now.
    auto* p = last ? DBM_LayerDataPageList::GetNext(static_cast<DBM_LayerDataPage*>(DBM_Page::Of(last)))
                   : m_data.GetPages().GetFirst(0);
    while (p) {
        auto* next = DBM_LayerDataPageList::GetNext(p);
        m_data.GetPages().RemovePage(p);
        p = next;
    }
    AbandonGarbageCollection();
}

template <class H>
long DBC_FlexHdrCtl<H>::GetFlexAllocatedSize() const
{
    long bytes = gc_pages_bytes(this->GetCount(0) + this->GetCount(1));
    // Data pages are added by their own size because, unlike the header pages, they are not all
    // taken to be 64 KB.
    for (int chain = 0; chain < 2; ++chain)
        for (auto* p = m_data.GetPages().GetFirst(chain); p; p = DBM_LayerDataPageList::GetNext(p))
            bytes += static_cast<long>(p->GetSize());
    return bytes;
}

template <class H>
long DBC_FlexHdrCtl<H>::GetFlexUsedSize() const
{
    using Kind = DBM_FlexKind<Data>;
    // Starts from everything allocated and subtracts what is on the free lists, so page headers
    // and bytes that belong to no slot count as used.
    long bytes = GetFlexAllocatedSize();
    bytes -= gc_free_fixed(static_cast<const DBM_LayerPageList&>(*this), DBM_HdrSlot<H>::kSize, this->GetFreeHead());
    // Each list at most as long as the data pages have room for records.
    long bound = 1;
    // 12 bytes is taken as the smallest record, so no sound list can be longer than this; a
    // circular one stops here.
    for (int chain = 0; chain < 2; ++chain)
        for (auto* p = m_data.GetPages().GetFirst(chain); p; p = DBM_LayerDataPageList::GetNext(p))
            bound += static_cast<long>(p->GetSize() / 12);
    // The slots of exact list i have a payload of i bytes. Three slots on list 24 with a 40-byte
    // head take off 3 * (24 + 40) = 192 bytes.
    for (uint32_t i = 0; i < DBM_FlexDataList<Data>::kExactLists; ++i) {
        long n = 0;
        for (SYS_Ref r = m_data.GetExactHead(i); r && n < bound; r = DBM_Addr<DBM_FlexBase>(r)->GetNextFreeSlot())
            ++n;
        bytes -= n * static_cast<long>(i + Kind::kHeader);
    }
    long n = 0;
    // Slots on this list differ in size, so each one is measured by its own capacity.
    for (SYS_Ref r = m_data.GetLargeHead(); r && n < bound; r = DBM_Addr<DBM_FlexBase>(r)->GetNextFreeSlot(), ++n)
        bytes -= static_cast<long>(Kind::kHeader + Kind::Count2Size(DBM_Addr<DBM_FlexBase>(r)->GetCapacity()));
    return bytes;
}

template <class H>
void DBC_FlexHdrCtl<H>::PrintFlexFragmentation(SFM_File* file, const char* headerTitle) const
{
    using Kind = DBM_FlexKind<Data>;
    file->Printf("%s", headerTitle);
    gc_print_fixed(file, const_cast<DBM_LayerPageList&>(static_cast<const DBM_LayerPageList&>(*this)),
                   DBM_HdrSlot<H>::kSize);
    file->Printf("\n-------------- DATA ---------------------\n");
    long used = 0, freePages = 0, total = 0;
    int number = 0;
    for (auto* p = m_data.GetPages().GetFirst(0); p; p = DBM_LayerDataPageList::GetNext(p)) {
        file->Printf("\n        Page %d\n        STATE    COUNT    SIZE\tDATA_SIZE %d\n", ++number,
                     static_cast<int>(Kind::kHeader));
        char* rec = reinterpret_cast<char*>(p) + DBM_PAGE_HEADER;
        char* end = reinterpret_cast<char*>(p) + DBM_PAGE_SIZE;
        long recsUsed = 0, holes = 0;
        // Reads the capacity field directly, so the report is meaningful only outside a
        // collection; between GcPlan and GcMove the field of a live record holds an address.
        auto extent = [](char* r) {
            return static_cast<long>(Kind::kHeader + Kind::Count2Size(reinterpret_cast<DBM_FlexBase*>(r)->GetCapacity()));
        };
        while (!gc_records_end<Kind>(rec, end)) {
            const int isFree = reinterpret_cast<DBM_FlexBase*>(rec)->IsFreeSlot();
            long run = 0, bytes = 0;
            while (!gc_records_end<Kind>(rec, end) && reinterpret_cast<DBM_FlexBase*>(rec)->IsFreeSlot() == isFree) {
                ++run;
                bytes += extent(rec);
                rec += extent(rec);
            }
            file->Printf(isFree ? "        Free    %6d  %6d\n" : "        Used    %6d  %6d\n", static_cast<int>(run),
                         static_cast<int>(bytes));
            // As with fixed slots, free space behind the last used record of a page is not a hole.
            // Bytes at the end that never became a record appear in no run.
            if (isFree && !gc_records_end<Kind>(rec, end))
                ++holes;
            if (!isFree)
                recsUsed += run;
        }
        if (recsUsed)
            file->Printf("\n        Fragmentation: %d%%   Slots Used: %d\n", static_cast<int>(holes * 100 / recsUsed),
                         static_cast<int>(recsUsed));
        else
            file->Printf("\n        Fragmentation: 0%%   Slots Used: %d\n", 0);
        (recsUsed ? used : freePages) += 1;
        total += recsUsed;
    }
    file->Printf("\n        Pages: Used: %d   Free: %d   Total Slots Used: %d\n", static_cast<int>(used),
                 static_cast<int>(freePages), static_cast<int>(total));
}

// The member templates are defined in this source file, so other sources can link to them only for
// the header types instantiated here. GcHeaders and GcLiveRecords take lambdas and are
// instantiated by their calls below.
#define GC_INSTANTIATE(H)                                                              \
    template int DBC_FlexHdrCtl<H>::PrepareGarbageCollection();                        \
    template void DBC_FlexHdrCtl<H>::AbandonGarbageCollection();                       \
    template void DBC_FlexHdrCtl<H>::GcPlan();                                         \
    template void DBC_FlexHdrCtl<H>::GcMove();                                         \
    template long DBC_FlexHdrCtl<H>::GetFlexAllocatedSize() const;                     \
    template long DBC_FlexHdrCtl<H>::GetFlexUsedSize() const;                          \
    template void DBC_FlexHdrCtl<H>::PrintFlexFragmentation(SFM_File*, const char*) const;
GC_INSTANTIATE(DBD_GeomHdr)
GC_INSTANTIATE(DBD_StringHdr)
#undef GC_INSTANTIATE

// ---------------------------------------------------------------------------
// Geometry control.

void DBC_GeomCtl::CollectGarbagePass1()
{
    GcPlan();
}

void DBC_GeomCtl::CollectGarbagePass2()
{
    // Follows a forwarding address if the slot that r names was vacated. Null stays null, and an
    // address that is already new stays too, because a live slot has no mark; running it twice on
    // one reference does no harm.
    auto moved = [](SYS_Ref& r) {
        const uint32_t word = r ? *DBM_Addr<uint32_t>(r) : 0;
        if (word & DBM_FREE_MARK)
            r = word & ~DBM_FREE_MARK;
    };
    // Pass 1 must be complete for the headers and the auxiliary records before this pass, and pass
    // 3 of either must wait until it ends, because the forwarding addresses exist only in between.
    GcHeaders([](DBD_GeomHdr* h) { h->UpdatePointers(nullptr); });
    GcLiveRecords([&moved](DBM_FlexBase* s, int32_t, int32_t used) {
        auto* d = reinterpret_cast<DBD_GeomData*>(s);
        // Without an owner there is no node type to tell how the items are to be read.
        if (!d->header)
            return;
        // A local copy, used only to reach the header at its present place; the record's own field
        // is not written here.
        SYS_Ref owner = d->header;
        moved(owner);
        const auto* h = DBM_Addr<DBD_GeomHdr>(owner);
        uint32_t* items = reinterpret_cast<uint32_t*>(d->GetItems());
        if (h->GetNodeType() == SGN_GROUP) {
            moved(items[0]);
            for (int32_t k = 1; k < used; ++k) {
                // A member reference points 8 bytes into its header, while the forwarding word is
                // at the header's start. For node 0x5008 the slot 0x5000 is looked up; if that
                // moved to 0x3010, the node becomes 0x3018.
                if (SYS_Ref& node = items[k * 3]) {
                    SYS_Ref hdr = node - 8;
                    moved(hdr);
                    node = hdr + 8;
                }
                moved(items[k * 3 + 1]);
            }
            return;
        }
        // Every point block is looked at: mark records are set without the
        // header's summary flags, so the flags do not tell which blocks
        // name auxiliary records.
        if (d->IsCircle())
            return;
        // The third word of each 12-byte point names its auxiliary record, or is 0 for none.
        for (int32_t k = 0; k < used; ++k) {
            SYS_Ref& misc = items[k * 3 + 2];
            if (!misc)
                continue;
            // Must come before the link is read: the first word at the old place is now the
            // forwarding address, and the true link is in the moved copy.
            moved(misc);
            // An arc record's first word links the point's mark record
            // (above 256), or is 256 for none.
            uint32_t& link = *DBM_Addr<uint32_t>(misc);
            // The value 256 fails this test, so the "none" entry is never taken for an address and
            // looked up.
            if ((link & ~DBM_FREE_MARK) > DBD_NO_GRA_LINK) {
                SYS_Ref r = link & ~DBM_FREE_MARK;
                moved(r);
                link = r;
            }
        }
    });
}

void DBC_GeomCtl::CollectGarbagePass3()
{
    GcMove();
}

long DBC_GeomCtl::GetAllocatedSize()
{
    return GetFlexAllocatedSize();
}

long DBC_GeomCtl::GetUsedSize()
{
    return GetFlexUsedSize();
}

void DBC_GeomCtl::PrintFragmentation(SFM_File* file)
{
    PrintFlexFragmentation(file, "\n    --------- GEOMETRY HEADER -----------\n");
}

// ---------------------------------------------------------------------------
// String control.

void DBC_StringCtl::CollectGarbagePass1()
{
    GcPlan();
}

void DBC_StringCtl::CollectGarbagePass2()
{
    // String records contain no references that need following here, so only the headers are
    // visited.
    GcHeaders([](DBD_StringHdr* h) { h->UpdatePointers(nullptr); });
}

void DBC_StringCtl::CollectGarbagePass3()
{
    GcMove();
}

long DBC_StringCtl::GetAllocatedSize()
{
    return GetFlexAllocatedSize();
}

long DBC_StringCtl::GetUsedSize()
{
    return GetFlexUsedSize();
}

void DBC_StringCtl::PrintFragmentation(SFM_File* file)
{
    PrintFlexFragmentation(file, "\n    ---------- STRING HEADER ------------\n");
}

// ---------------------------------------------------------------------------
// Auxiliary data control: 16-byte arc and 8-byte mark slots.

void DBC_MiscGeomCtl::CollectGarbagePass1()
{
    // Both slot sizes are compacted separately; an arc's link to its mark is stale from here until
    // the geometry control's second pass corrects it.
    gc_compact(m_arcs.GetPages(), 16);
    gc_compact(m_marks.GetPages(), 8);
}

void DBC_MiscGeomCtl::CollectGarbagePass2()
{
    // The callbacks are empty because links inside arc records are corrected from the points that
    // own them. Only the new list heads are wanted here.
    m_arcs.SetFreeHead(gc_first_free(m_arcs.GetPages(), 16, [](DBM_FixBase*) {}));
    m_marks.SetFreeHead(gc_first_free(m_marks.GetPages(), 8, [](DBM_FixBase*) {}));
}

void DBC_MiscGeomCtl::CollectGarbagePass3()
{
    // Takes the heads found in pass 2, so that pass must have run; each head comes back as 0 if
    // its page was wholly free and has been released.
    m_arcs.SetFreeHead(gc_rethread(m_arcs.GetPages(), 16, m_arcs.GetFreeHead()));
    m_marks.SetFreeHead(gc_rethread(m_marks.GetPages(), 8, m_marks.GetFreeHead()));
}

long DBC_MiscGeomCtl::GetAllocatedSize()
{
    const auto& a = m_arcs.GetPages();
    const auto& m = m_marks.GetPages();
    return gc_pages_bytes(a.GetCount(0) + a.GetCount(1) + m.GetCount(0) + m.GetCount(1));
}

long DBC_MiscGeomCtl::GetUsedSize()
{
    return GetAllocatedSize() - gc_free_fixed(m_arcs.GetPages(), 16, m_arcs.GetFreeHead()) -
           gc_free_fixed(m_marks.GetPages(), 8, m_marks.GetFreeHead());
}

void DBC_MiscGeomCtl::PrintFragmentation(SFM_File* file)
{
    file->Printf("\n    ------------ ARC DATA ---------------\n");
    gc_print_fixed(file, m_arcs.GetPages(), 16);
    file->Printf("\n    ------------ GRA DATA ---------------\n");
    gc_print_fixed(file, m_marks.GetPages(), 8);
}

// ---------------------------------------------------------------------------
// Statistics line, layer report, driver.

int DBS_Database::PrepareGarbageCollection()
{
    // The first failure stops further tables from being allocated, since every later step is
    // guarded by ok.
    int ok = DBC_GeomCtl::PrepareGarbageCollection() && DBC_StringCtl::PrepareGarbageCollection();
    ForEachLayer([&ok](DBL_MultiLayer* ml) {
        ml->ForEachStack([&ok](DBL_Layer* l) { ok = ok && l->PrepareGarbageCollection(); });
    });
    if (ok)
        return 1;
    // All or nothing: tables that were already obtained are freed too. No slot or record has moved
    // yet, so the caller can go on with the data as it is.
    DBC_GeomCtl::AbandonGarbageCollection();
    DBC_StringCtl::AbandonGarbageCollection();
    ForEachLayer([](DBL_MultiLayer* ml) { ml->ForEachStack([](DBL_Layer* l) { l->AbandonGarbageCollection(); }); });
    return 0;
}

void DBC_Ctl::PrintStatistics(SFM_File* file)
{
    // Sizes are cut down to whole KB, so 1535 bytes print as 1. The casts match the arguments to
    // the int and string formats, which a variable argument list does not do by itself.
    file->Printf("%2d %-20s\t\tObject Count: %5d\tAllocated: %5d KB\tUsed %5d KB\n", static_cast<int>(GetType()),
                 static_cast<const char*>(GetTypeTitle()), static_cast<int>(GetObjectCount()),
                 static_cast<int>(GetAllocatedSize() / 1024), static_cast<int>(GetUsedSize() / 1024));
}

void DBL_MultiLayer::PrintFragmentation(SFM_File* f)
{
    ForEachStack([f](DBL_Layer* l) {
        f->Printf("\nLayer %2d, Depth %2d\n", static_cast<int>(l->GetLayerNumber()), static_cast<int>(l->GetLayerDepth()));
        l->PrintFragmentation(f);
    });
}

// ---------------------------------------------------------------------------
// The scanner's list part.

void SDB_Scanner::RemoveUnusedGeom()
{
    // The index and its nested one let go of blocks that are about to be
    // freed, before the collector plans the moves.
    for (SAS_Scan* s = m_scan; s; s = s->nested)
        s->RemoveGeom(DBD_GD_SAS_DELETE);
}

void SDB_Scanner::UpdateList()
{
    SAS_Scan::RelinkGeomList(this);
}

void SDB_Scanner::UpdatePointers(DBM_AddressTable* table)
{
    // Both ends of the list can name a header that moved, and each is corrected independently; an
    // empty list has nulls and is left alone.
    for (SYS_Ref* r : {&m_first, &m_last}) {
        if (!*r)
            continue;
        if (table) {
            *r = table->GetAddressFromTable(*r);
            continue;
        }
        // Without a table the new address is read from the vacated slot itself, so this has to run
        // after pass 1 and before pass 3 rewrites those words.
        const uint32_t word = *DBM_Addr<uint32_t>(*r);
        if (word & DBM_FREE_MARK)
            *r = word & ~DBM_FREE_MARK;
    }
    // The index corrects its own pointers only in the forwarding case; with an address table just
    // the two list ends are changed here.
    if (!table && m_scan)
        m_scan->CorrectPtr();
}
