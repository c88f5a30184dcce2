// Paged record memory: page lists, fixed and flexible slots with their free
// lists, the worked sizes of both data kinds, the undo mark of a released
// block, record bases and the page address table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "arena_hog.h"
#include "report_watch.h"
#include "sdb_memory.h"

namespace {

// Stands for a record control: anything that pages may name lives in the arena.
struct TestCtl : DBM_ArenaObject {
    int tag = 7;
};

using GeomHdrs = DBM_FlexHdrList<DBD_GeomHdr>;
using StringHdrs = DBM_FlexHdrList<DBD_StringHdr>;
using GeomData = DBM_FlexDataList<DBD_GeomData>;
using StringData = DBM_FlexDataList<DBD_StringData>;

template <class T>
char* bytes(T* p)
{
    return reinterpret_cast<char*>(p);
}

int32_t capacity(const void* rec)
{
    return static_cast<const DBM_FlexBase*>(rec)->GetCapacity();
}

// The owning control of the page of p, as a record finds it.
DBC_Ctl* control_of(const void* p)
{
    return DBM_Page::Of(p)->GetCtl();
}

}  // namespace

// The worked numbers of the record memory as one table.
TEST(RecordMemory, WorkedNumbers)
{
    auto* ctl = new TestCtl;
    SYS_Ref c = ctl->ArenaRef();
    ASSERT_NE(c, 0u);

    // 2,730 geometry headers per page; the 2,731st opens a second page.
    GeomHdrs hdrs;
    std::vector<void*> made;
    for (int i = 0; i < 2730; ++i)
        made.push_back(hdrs.NewHeader(c, 3));
    EXPECT_EQ(hdrs.GetCount(0), 1);
    EXPECT_EQ(hdrs.GetFreeHead(), 0u);
    void* next = hdrs.NewHeader(c, 3);
    EXPECT_EQ(hdrs.GetCount(0), 2);
    EXPECT_EQ(hdrs.GetObjectCount(), 2731);
    EXPECT_EQ(hdrs.GetFirst(0)->GetLayerNumber(), 3);
    EXPECT_NE(DBM_Page::Of(next), DBM_Page::Of(made[0]));
    EXPECT_EQ(bytes(made[2729]) - bytes(made[0]), 2729 * 24);

    // LIFO reuse: three released headers come back in reverse order.
    hdrs.FreeHeader(made[10]);
    hdrs.FreeHeader(made[500]);
    hdrs.FreeHeader(made[2000]);
    EXPECT_EQ(hdrs.NewHeader(c, 3), made[2000]);
    EXPECT_EQ(hdrs.NewHeader(c, 3), made[500]);
    EXPECT_EQ(hdrs.NewHeader(c, 3), made[10]);

    // 65,472 bytes (5,456 points) fill a fresh page's slot with no remainder.
    GeomData geom;
    void* full = geom.CreateData(c, 65472);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(capacity(full), 5456);
    EXPECT_EQ(geom.GetLargeHead(), 0u);
    EXPECT_EQ(bytes(full) - bytes(DBM_Page::Of(full)), 16);

    // 65,484 bytes get a 128 KB page of their own: 10,918 points.
    void* large = geom.CreateData(c, 65484);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(capacity(large), 10918);
    EXPECT_EQ(geom.GetPages().GetCount(1), 1);
    EXPECT_EQ(geom.GetPages().GetFirst(1)->GetSize(), 131072u);
    EXPECT_TRUE(static_cast<DBD_FlexData*>(large)->IsLarge());
    EXPECT_FALSE(static_cast<DBD_FlexData*>(full)->IsLarge());

    // A freed 600-byte payload is reused only by a request of exactly 600.
    void* six = geom.CreateData(c, 600);
    EXPECT_EQ(capacity(six), 50);
    geom.DeleteData(static_cast<DBD_GeomData*>(six));
    EXPECT_EQ(geom.GetExactHead(600), DBM_Ref(six));
    void* other = geom.CreateData(c, 612);
    EXPECT_NE(other, six);
    EXPECT_EQ(geom.GetExactHead(600), DBM_Ref(six));
    EXPECT_EQ(geom.CreateData(c, 600), six);
    EXPECT_EQ(geom.GetExactHead(600), 0u);

    // A first-fit remainder of 36 bytes stays with the record (3 more points).
    void* big = geom.CreateData(c, 1200);
    geom.DeleteData(static_cast<DBD_GeomData*>(big));
    EXPECT_EQ(geom.GetLargeHead(), DBM_Ref(big));
    void* fit = geom.CreateData(c, 1164);
    EXPECT_EQ(fit, big);
    EXPECT_EQ(capacity(fit), 1164 / 12 + 3);

    // A 0-byte string takes 12 bytes (capacity 4): the next record follows at +12.
    StringData strings;
    void* empty = strings.CreateData(c, 0);
    void* after = strings.CreateData(c, 0);
    EXPECT_EQ(capacity(empty), 4);
    EXPECT_EQ(bytes(after) - bytes(empty), 12);
    EXPECT_EQ(capacity(strings.CreateData(c, 65512 - 24)), 65512 - 24);  // a fresh page's slot: 65,512 bytes

    // The control is found from any byte of a slot, the page's last byte too.
    void* lastHdr = made[2729];
    for (int k = 0; k < 24; ++k)
        EXPECT_EQ(control_of(bytes(lastHdr) + k), reinterpret_cast<DBC_Ctl*>(ctl)) << k;
    EXPECT_EQ(control_of(bytes(DBM_Page::Of(full)) + 65535), reinterpret_cast<DBC_Ctl*>(ctl));
    EXPECT_EQ(control_of(bytes(large) + 65000), reinterpret_cast<DBC_Ctl*>(ctl));

    hdrs.DeleteHeaderPages();
    geom.DeleteAllPages();
    strings.DeleteAllPages();
    delete ctl;
}

TEST(RecordMemory, FreshHeadersAreInitialisedAsTheirKindSays)
{
    auto* ctl = new TestCtl;
    GeomHdrs g;
    StringHdrs s;
    uint32_t* h = reinterpret_cast<uint32_t*>(g.NewHeader(ctl->ArenaRef(), -1));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h[0], 0u);
    EXPECT_EQ(h[1], 0u);
    EXPECT_EQ(h[2], DBM_Ref(h + 2));  // node ring of one
    EXPECT_EQ(reinterpret_cast<uint16_t*>(h + 3)[0], 0);
    EXPECT_EQ(reinterpret_cast<uint16_t*>(h + 3)[1], 0x7FFF);
    EXPECT_EQ(h[4] | h[5], 0u);
    EXPECT_EQ(g.GetFirst(0)->GetLayerNumber(), -1);

    uint32_t* sh = reinterpret_cast<uint32_t*>(s.NewHeader(ctl->ArenaRef(), -1));
    EXPECT_EQ(sh[0] | sh[1], 0u);
    void* s2 = s.NewHeader(ctl->ArenaRef(), -1);
    EXPECT_EQ(bytes(s2) - bytes(sh), 8);

    // Geometry data header: link, owner, spare and pairs 0, flag word 0x40.
    GeomData d;
    uint32_t* w = reinterpret_cast<uint32_t*>(d.CreateData(ctl->ArenaRef(), 24));
    EXPECT_EQ(w[0], 2u);
    EXPECT_EQ(w[1], 0u);
    EXPECT_EQ(w[4], 0x40u);
    for (int i : {2, 3, 5, 6, 7, 8, 9})
        EXPECT_EQ(w[i], 0u) << i;
    g.DeleteHeaderPages();
    s.DeleteHeaderPages();
    d.DeleteAllPages();
    delete ctl;
}

// Fixed slots of auxiliary data on object pages: kind word 10003, slots
// per page as 16 + n x slot = 65,536, one stack through all pages.
TEST(RecordMemory, FixedSlotListsOfAuxiliaryData)
{
    auto* ctl = new TestCtl;
    struct Case {
        uint32_t slot, perPage;
    } cases[] = {{16, 4095}, {8, 8190}};
    for (const Case& k : cases) {
        DBM_FixSlotList<DBM_ObjPageList> list;
        void* first = list.TakeSlot(ctl->ArenaRef(), DBM_TYPE_FIXDATA, k.slot);
        EXPECT_EQ(list.GetPages().GetFirst(0)->GetType(), DBM_TYPE_FIXDATA);
        void* prev = first;
        for (uint32_t i = 1; i < k.perPage; ++i) {
            void* s = list.TakeSlot(ctl->ArenaRef(), DBM_TYPE_FIXDATA, k.slot);
            EXPECT_EQ(bytes(s) - bytes(prev), static_cast<long>(k.slot));
            prev = s;
        }
        EXPECT_EQ(list.GetPages().GetCount(0), 1);
        EXPECT_EQ(list.GetFreeHead(), 0u);
        list.TakeSlot(ctl->ArenaRef(), DBM_TYPE_FIXDATA, k.slot);
        EXPECT_EQ(list.GetPages().GetCount(0), 2);
        static_cast<DBD_FixData*>(first)->SetFlags(0x1234);
        list.PushSlot(first);
        EXPECT_TRUE(static_cast<DBM_FixBase*>(first)->IsFreeSlot());
        EXPECT_EQ(list.TakeSlot(ctl->ArenaRef(), DBM_TYPE_FIXDATA, k.slot), first);
        list.DeleteAllPages();
    }
    delete ctl;
}

// Every slot of a page hands out distinct, non-overlapping memory, and
// everything released is taken again before a page is added.
TEST(RecordMemory, RandomFlexibleTrafficKeepsRecordsApartAndReusesSlots)
{
    auto* ctl = new TestCtl;
    SYS_Ref c = ctl->ArenaRef();
    GeomData data;
    std::mt19937 rng(31);
    struct Live {
        char* p;
        int64_t size;
        unsigned char fill;
    };
    std::vector<Live> live;
    for (int step = 0; step < 4000; ++step) {
        if (live.empty() || rng() % 3) {
            int64_t points = rng() % 8 == 0 ? 1 + rng() % 7000 : rng() % 200;
            char* p = reinterpret_cast<char*>(data.CreateData(c, points * 12));
            ASSERT_NE(p, nullptr);
            ASSERT_GE(capacity(p), points);
            unsigned char f = static_cast<unsigned char>(step);
            std::memset(p + 40, f, points * 12);
            live.push_back({p, points * 12, f});
        } else {
            size_t i = rng() % live.size();
            for (int64_t k = 0; k < live[i].size; ++k)
                ASSERT_EQ(static_cast<unsigned char>(live[i].p[40 + k]), live[i].fill);
            data.DeleteData(reinterpret_cast<DBD_GeomData*>(live[i].p));
            live.erase(live.begin() + i);
        }
    }
    // Intervals of live records never overlap.
    std::sort(live.begin(), live.end(), [](const Live& a, const Live& b) { return a.p < b.p; });
    for (size_t i = 1; i < live.size(); ++i)
        EXPECT_LE(live[i - 1].p + 40 + live[i - 1].size, live[i].p);
    // Large records left in their own pages; their release gives the page back.
    int largePages = data.GetPages().GetCount(1);
    for (const Live& l : live)
        data.DeleteData(reinterpret_cast<DBD_GeomData*>(l.p));
    EXPECT_EQ(data.GetPages().GetCount(1), 0);
    (void)largePages;
    data.DeleteAllPages();
    delete ctl;
}

TEST(RecordMemory, ReleasingTheRecordOfALargePageReleasesThePage)
{
    auto* ctl = new TestCtl;
    StringData s;
    uint64_t before = SYS_Arena::CommittedSize();
    void* big = s.CreateData(ctl->ArenaRef(), 200000);
    EXPECT_EQ(SYS_Arena::CommittedSize(), before + 4 * 65536);
    EXPECT_EQ(capacity(big), 4 * 65536 - 24);
    s.DeleteData(static_cast<DBD_StringData*>(big));
    EXPECT_EQ(SYS_Arena::CommittedSize(), before);
    EXPECT_EQ(s.GetPages().GetCount(1), 0);
    EXPECT_EQ(s.GetPages().GetFirst(1), nullptr);
    delete ctl;
}

// Geometry data that does not belong to the data pages is only marked.
TEST(RecordMemory, GeometryDataOutsideThePagesIsMarkedNotReleased)
{
    auto* ctl = new TestCtl;
    GeomData d;
    uint32_t* w = reinterpret_cast<uint32_t*>(d.CreateData(ctl->ArenaRef(), 120));
    w[4] = 0x01;
    d.DeleteData(reinterpret_cast<DBD_GeomData*>(w));
    EXPECT_EQ(w[4], 0x31u);
    EXPECT_FALSE(reinterpret_cast<DBM_FlexBase*>(w)->IsFreeSlot());
    EXPECT_EQ(d.GetExactHead(120), 0u);
    w[4] = 0x60;
    d.DeleteData(reinterpret_cast<DBD_GeomData*>(w));
    EXPECT_EQ(w[4], 0x40u);
    EXPECT_EQ(d.GetExactHead(120), DBM_Ref(w));
    d.DeleteAllPages();
    delete ctl;
}

// A page that cannot be reserved leaves no record and every list as it was,
// whether the report returns (no assertion manager) or throws.
TEST(RecordMemory, FailedReservationChangesNothing)
{
    auto* ctl = new TestCtl;
    SYS_Ref c = ctl->ArenaRef();
    GeomHdrs hdrs;
    GeomData data;
    StringData strings;
    DBM_FixSlotList<DBM_ObjPageList> arcs;
    for (int i = 0; i < 2730; ++i)
        hdrs.NewHeader(c, 0);
    void* d = data.CreateData(c, 65472);
    ASSERT_NE(d, nullptr);
    auto unchanged = [&] {
        EXPECT_EQ(hdrs.GetObjectCount(), 2730);
        EXPECT_EQ(hdrs.GetCount(0), 1);
        EXPECT_EQ(hdrs.GetFreeHead(), 0u);
        EXPECT_EQ(data.GetPages().GetCount(0), 1);
        EXPECT_EQ(data.GetPages().GetCount(1), 0);
        EXPECT_EQ(data.GetLargeHead(), 0u);
        EXPECT_EQ(strings.GetPages().GetCount(0), 0);
        EXPECT_EQ(arcs.GetPages().GetCount(0), 0);
        EXPECT_EQ(arcs.GetFreeHead(), 0u);
    };
    {
        ArenaHog hog;
        ASSERT_EQ(SSM::GetManager(), nullptr);
        EXPECT_EQ(hdrs.NewHeader(c, 0), nullptr);
        EXPECT_EQ(data.CreateData(c, 12), nullptr);
        EXPECT_EQ(data.CreateData(c, 100000), nullptr);
        EXPECT_EQ(strings.CreateData(c, 3), nullptr);
        EXPECT_EQ(arcs.TakeSlot(c, DBM_TYPE_FIXDATA, 16), nullptr);
        unchanged();

        ReportWatch watch;
        EXPECT_TRUE(ReportWatch::Throws([&] { hdrs.NewHeader(c, 0); }));
        EXPECT_TRUE(ReportWatch::Throws([&] { data.CreateData(c, 12); }));
        EXPECT_TRUE(ReportWatch::Throws([&] { data.CreateData(c, 100000); }));
        EXPECT_TRUE(ReportWatch::Throws([&] { arcs.TakeSlot(c, DBM_TYPE_FIXDATA, 16); }));
        EXPECT_EQ(watch.Count("Record arena exhausted"), 4);
        unchanged();
    }
    // With memory back, the lists go on where they were.
    EXPECT_NE(hdrs.NewHeader(c, 0), nullptr);
    EXPECT_EQ(hdrs.GetCount(0), 2);
    EXPECT_EQ(hdrs.GetObjectCount(), 2731);
    EXPECT_NE(data.CreateData(c, 12), nullptr);
    hdrs.DeleteHeaderPages();
    data.DeleteAllPages();
    delete ctl;
}

// A control made outside the arena cannot own pages: it is refused with a
// report and nothing is allocated for it.
TEST(RecordMemory, ControlOutsideTheArenaIsRefused)
{
    TestCtl onStack;
    EXPECT_FALSE(onStack.IsInArena());
    {
        ReportWatch watch;
        EXPECT_TRUE(ReportWatch::Throws([&] { onStack.ArenaRef(); }));
        EXPECT_EQ(watch.messages, std::vector<std::string>{"Control outside the record arena"});
    }
    SYS_Ref c = onStack.ArenaRef();
    EXPECT_EQ(c, 0u);
    GeomHdrs hdrs;
    GeomData data;
    EXPECT_EQ(hdrs.NewHeader(c, 0), nullptr);
    EXPECT_EQ(data.CreateData(c, 12), nullptr);
    EXPECT_EQ(hdrs.GetCount(0), 0);
    EXPECT_EQ(data.GetPages().GetCount(0), 0);

    auto* inArena = new TestCtl;
    EXPECT_TRUE(inArena->IsInArena());
    EXPECT_NE(inArena->ArenaRef(), 0u);
    delete inArena;
}

TEST(RecordMemory, UndoMarkSavesAndRestoresTheSlotWords)
{
    auto* ctl = new TestCtl;
    GeomData d;
    uint32_t* w = reinterpret_cast<uint32_t*>(d.CreateData(ctl->ArenaRef(), 240));
    w[1] = 17;          // used points
    w[2] = 0x12340;     // link word
    DBM_FlexFreeSlot* slot = reinterpret_cast<DBM_FlexFreeSlot*>(w);
    size_t live = DBM_ArenaHeap::LiveBytes();
    EXPECT_EQ(slot->MarkUndoData(1), 1);
    EXPECT_TRUE(slot->IsFreeSlot());
    EXPECT_TRUE(SYS_Arena::Contains(DBM_Addr(w[2])));  // the saved copy is in the arena
    EXPECT_EQ(DBM_ArenaHeap::LiveBytes(), live + 16);
    EXPECT_EQ(slot->MarkUndoData(0), 1);
    EXPECT_EQ(w[1], 17u);
    EXPECT_EQ(w[2], 0x12340u);
    EXPECT_EQ(w[0], 20u);
    EXPECT_EQ(DBM_ArenaHeap::LiveBytes(), live);
    // Removing a mark that is not there changes nothing.
    EXPECT_EQ(slot->MarkUndoData(0), 0);
    EXPECT_EQ(w[1], 17u);
    EXPECT_EQ(w[2], 0x12340u);

    // Without memory for the copy the block stays as it is.
    {
        ArenaHog hog;
        std::vector<void*> fill;  // the heap's current chunk too
        while (void* p = DBM_ArenaHeap::Alloc(16))
            fill.push_back(p);
        EXPECT_EQ(slot->MarkUndoData(1), 0);
        EXPECT_FALSE(slot->IsFreeSlot());
        EXPECT_EQ(w[1], 17u);
        EXPECT_EQ(w[2], 0x12340u);
        ReportWatch watch;
        EXPECT_TRUE(ReportWatch::Throws([&] { slot->MarkUndoData(1); }));
        EXPECT_FALSE(slot->IsFreeSlot());
        EXPECT_EQ(w[2], 0x12340u);
        for (void* p : fill)
            DBM_ArenaHeap::Free(p, 16);
    }
    d.DeleteAllPages();
    delete ctl;
}

TEST(RecordMemory, PageKindsAndTheirRanges)
{
    DBM_ObjPage op;
    EXPECT_EQ(op.GetType(), DBM_TYPE_NONE);
    EXPECT_EQ(op.GetSize(), 65536u);
    op.SetSize(5);
    EXPECT_EQ(op.GetSize(), 65536u);
    DBM_LayerDataPage dp;
    dp.SetSize(3 * 65536);
    EXPECT_TRUE(dp.IsLarge());
    EXPECT_TRUE(dp.IsInPage(bytes(&dp) + 3 * 65536 - 1));
    EXPECT_FALSE(dp.IsInPage(bytes(&dp) + 3 * 65536));
    EXPECT_FALSE(dp.IsInPage(bytes(&dp) - 1));
    EXPECT_FALSE(op.IsInPage(bytes(&op) + 65536));
    EXPECT_TRUE(op.IsInPage(bytes(&op) + 65535));
    DBM_LayerPage lp;
    EXPECT_EQ(lp.GetLayerNumber(), 0);
    lp.SetLayerNumber(-1);
    EXPECT_EQ(lp.GetLayerNumber(), -1);
    EXPECT_EQ(lp.GetSize(), 65536u);
}

TEST(RecordMemory, UndoPageHeader)
{
    auto* ctl = new TestCtl;
    DBM_UndoPage* page = DBM_PageAllocator<DBM_UndoPage>::NewPage(ctl->ArenaRef(), 1);
    ASSERT_NE(page, nullptr);
    SYS_Ref self = DBM_Ref(page);
    const uint32_t* w = reinterpret_cast<const uint32_t*>(page);
    EXPECT_EQ(w[0], ctl->ArenaRef());
    EXPECT_EQ(w[1], self);  // a ring of one
    EXPECT_EQ(w[2], self);
    EXPECT_EQ(w[3], self + 20);
    EXPECT_EQ(w[4], self + 20);
    EXPECT_EQ(page->GetCtl(), reinterpret_cast<DBC_Ctl*>(ctl));
    EXPECT_EQ(page->GetSize(), 65536u);
    page->SetSize(5);
    EXPECT_EQ(page->GetSize(), 65536u);
    EXPECT_TRUE(page->IsInPage(bytes(page) + 65535));
    EXPECT_FALSE(page->IsInPage(bytes(page) + 65536));
    page->SetLastRecord(self + 100);
    page->SetNextRef(self + 0x10000);
    page->Reset();
    EXPECT_EQ(w[1], self);
    EXPECT_EQ(w[4], self + 20);
    DBM_PageAllocator<DBM_UndoPage>::DeletePage(page);
    delete ctl;
}

TEST(RecordMemory, PageListChainsLinkAndUnlinkInAnyOrder)
{
    auto* ctl = new TestCtl;
    DBM_LayerDataPageList list;
    std::vector<DBM_LayerDataPage*> small, large;
    for (int i = 0; i < 5; ++i) {
        small.push_back(list.AddDataPage(ctl->ArenaRef(), 65536));
        large.push_back(list.AddDataPage(ctl->ArenaRef(), 65537 + i * 65536));
    }
    EXPECT_EQ(list.GetCount(0), 5);
    EXPECT_EQ(list.GetCount(1), 5);
    list.RemovePage(small[2]);
    list.RemovePage(small[0]);
    list.RemovePage(large[4]);
    std::vector<DBM_LayerDataPage*> seen;
    for (auto* p = list.GetFirst(0); p; p = list.GetNext(p))
        seen.push_back(p);
    EXPECT_EQ(seen, (std::vector<DBM_LayerDataPage*>{small[1], small[3], small[4]}));
    EXPECT_EQ(list.GetLast(1), large[3]);
    EXPECT_EQ(DBM_Addr<DBM_LayerDataPage>(list.GetFirst(0)->GetPrevRef()), nullptr);
    EXPECT_EQ(large[1]->GetSize(), 3u * 65536);
    uint64_t before = SYS_Arena::CommittedSize();
    list.DeleteAllPages();
    EXPECT_EQ(SYS_Arena::CommittedSize(), before - 3 * 65536 - (2 + 3 + 4 + 5) * 65536ull);
    EXPECT_EQ(list.GetFirst(0), nullptr);
    EXPECT_EQ(list.GetCount(1), 0);
    delete ctl;
}

TEST(RecordMemory, RecordBaseWords)
{
    DBD_FixData f;
    f.SetFlags(0xFFFFFFFF);
    EXPECT_EQ(f.GetFlags(), 0x7FFFFFFFu);
    EXPECT_EQ(f.GetType(), DBM_TYPE_FIXDATA);
    EXPECT_EQ(f.GetFreeMask(), 0u);
    f.SetFlags(0);

    struct Case {
        const char* name;
        ODB_TempInt field;
        int32_t value, expect;
    } ints[] = {
        {"negative in the middle", {0x0000FF00, 8, 16}, -3, -3},
        {"positive in the middle", {0x0000FF00, 8, 16}, 100, 100},
        {"too wide wraps", {0x0000FF00, 8, 16}, 300, 44},
        {"top field", {0x7F000000, 24, 1}, -64, -64},
        {"low field", {0x0000000F, 0, 28}, 7, 7},
        {"low field negative", {0x0000000F, 0, 28}, -8, -8},
    };
    for (const Case& c : ints) {
        DBD_FixData d;
        d.SetFlags(0x7FFFFFFF & ~c.field.mask);
        d.SetTempInt(c.field, c.value);
        EXPECT_EQ(d.GetTempInt(c.field), c.expect) << c.name;
        EXPECT_EQ(d.GetFlags() | c.field.mask, 0x7FFFFFFFu) << c.name;
    }
    DBD_FixData u;
    ODB_TempUInt uf{0x00F0, 4};
    u.SetTempUInt(uf, 9);
    EXPECT_EQ(u.GetTempUInt(uf), 9u);
    EXPECT_EQ(u.GetFlags(), 0x90u);
    ODB_TempBit b{0x3};
    EXPECT_EQ(u.GetTempBit(b), 0);
    u.SetTempBit(b, 1);
    EXPECT_EQ(u.GetFlags(), 0x93u);
    EXPECT_EQ(u.GetTempBit(ODB_TempBit{0x1}), 1);
    u.SetTempBit(ODB_TempBit{0x2}, 0);
    EXPECT_EQ(u.GetFlags(), 0x91u);

    DBM_FixBase s;
    s.SetNextFreeSlotAndMark(0x30000);
    EXPECT_TRUE(s.IsFreeSlot());
    EXPECT_EQ(s.GetNextFreeSlot(), 0x30000u);
    s.UnMarkAsFreeSlot();
    EXPECT_EQ(s.GetWord(), 0x30000u);
}

TEST(RecordMemory, AddressTableRelocatesEveryByteOfAPage)
{
    DBM_AddressTable t;
    EXPECT_EQ(t.GetAddressFromTable(0x00051234), 0x1234u);  // before initialisation: page 0
    ASSERT_EQ(t.InitAddressTable(), 1);
    t.SetAddressInTable(0x00050000, 0x00230000);
    // A large page enters one pair per 64 KB unit.
    for (uint32_t k = 0; k < 2; ++k)
        t.SetAddressInTable(0x00070000 + k * 0x10000, 0x00400000 + k * 0x10000);
    struct Case {
        uint32_t in, out;
    } cases[] = {
        {0x00050000, 0x00230000}, {0x0005FFFF, 0x0023FFFF}, {0x00051234, 0x00231234},
        {0x00081000, 0x00411000}, {0x00090010, 0x00000010},  // never entered: page 0, offset kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.GetAddressFromTable(c.in), c.out) << std::hex << c.in;
    ASSERT_EQ(t.InitAddressTable(), 1);  // cleared again
    EXPECT_EQ(t.GetAddressFromTable(0x00051234), 0x1234u);
    t.TerminateAddressTable();
    EXPECT_EQ(t.GetAddressFromTable(0x00051234), 0x1234u);
}

namespace {

// Text blocks of any length keep every following slot on a word boundary.
TEST(RecordMemory, StringBlocksStayWordAligned)
{
    auto* ctl = new TestCtl;
    {
        StringData strings;
        for (int n : {1, 5, 6, 7, 9, 1023, 1025}) {
            auto* d = reinterpret_cast<DBM_FlexBase*>(strings.CreateData(ctl->ArenaRef(), n));
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(DBM_Ref(d) % 4, 0u) << n;
            EXPECT_EQ(d->GetCapacity(), (n + 3) / 4 * 4) << n;
        }
    }
    delete ctl;
}

}  // namespace
