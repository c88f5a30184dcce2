// Fabrication-rule records and their stores: identities and layouts, initial
// state, the undo hooks, deletion with the thermal rings, slots and pages,
// and the three-pass compaction.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rc_world.h"
#include "sdb_integrity.h"

namespace {

struct RcTypeRow {
    long type;
    long got;
    std::string title;
    std::string expectTitle;
    size_t recBytes, dataBytes;
    size_t expectRec, expectData;
};

template <class R>
RcTypeRow RcRow(long type, const char* title, size_t rec, size_t data)
{
    return {type, R::GetType(), static_cast<const char*>(R::GetTypeTitle()), title, sizeof(R), sizeof(typename R::Data),
            rec, data};
}

TEST(DffRecords, TypesTitlesAndSizes)
{
    const RcTypeRow rows[] = {
        RcRow<DB_DFF_Copper>(1, "DFF_Copper", 32, 4),
        RcRow<DB_DFF_Mask>(2, "DFF_Mask", 32, 4),
        RcRow<DB_DFF_ThermalTemplate>(3, "DFF_ThermalTemplate", 44, 16),
        RcRow<DB_DFF_Thermal>(4, "DFF_Thermal", 52, 16),
        RcRow<DB_DFF_AcidTrap>(5, "DFF_AcidTrap", 32, 4),
        RcRow<DB_DFF_Sliver>(6, "DFF_Sliver", 32, 4),
        RcRow<DB_DFF_SolderBridge>(7, "DFF_SolderBridge", 32, 4),
        RcRow<DB_DFF_StarvedThermal>(8, "DFF_StarvedThermal", 44, 8),
        RcRow<DB_DFF_PinHole>(9, "DFF_PinHole", 32, 4),
    };
    for (const RcTypeRow& r : rows) {
        SCOPED_TRACE(r.expectTitle);
        EXPECT_EQ(r.got, r.type);
        EXPECT_EQ(r.title, r.expectTitle);
        EXPECT_EQ(r.recBytes, r.expectRec);
        EXPECT_EQ(r.dataBytes, r.expectData);
    }
}

// Slot sizes and slots per page of both stores of every type.
TEST(DffStores, PageNumbers)
{
    struct Row {
        uint32_t hdrSlot, hdrPerPage, dataSlot, dataPerPage;
        uint32_t expect[4];
    };
    const Row rows[] = {
        {DBM_FixHdrList<DB_DFF_Copper>::kSlotSize, DBM_FixHdrList<DB_DFF_Copper>::kPerPage,
         DBM_FixDataList<DB_DFF_CopperData>::kSlotSize, DBM_FixDataList<DB_DFF_CopperData>::kPerPage, {32, 2047, 4, 16380}},
        {DBM_FixHdrList<DB_DFF_PinHole>::kSlotSize, DBM_FixHdrList<DB_DFF_PinHole>::kPerPage,
         DBM_FixDataList<DB_DFF_PinHoleData>::kSlotSize, DBM_FixDataList<DB_DFF_PinHoleData>::kPerPage, {32, 2047, 4, 16380}},
        {DBM_FixHdrList<DB_DFF_ThermalTemplate>::kSlotSize, DBM_FixHdrList<DB_DFF_ThermalTemplate>::kPerPage,
         DBM_FixDataList<DB_DFF_ThermalTemplateData>::kSlotSize, DBM_FixDataList<DB_DFF_ThermalTemplateData>::kPerPage,
         {44, 1489, 16, 4095}},
        {DBM_FixHdrList<DB_DFF_Thermal>::kSlotSize, DBM_FixHdrList<DB_DFF_Thermal>::kPerPage,
         DBM_FixDataList<DB_DFF_ThermalData>::kSlotSize, DBM_FixDataList<DB_DFF_ThermalData>::kPerPage, {52, 1260, 16, 4095}},
        {DBM_FixHdrList<DB_DFF_StarvedThermal>::kSlotSize, DBM_FixHdrList<DB_DFF_StarvedThermal>::kPerPage,
         DBM_FixDataList<DB_DFF_StarvedThermalData>::kSlotSize, DBM_FixDataList<DB_DFF_StarvedThermalData>::kPerPage,
         {44, 1489, 8, 8190}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.hdrSlot);
        EXPECT_EQ(r.hdrSlot, r.expect[0]);
        EXPECT_EQ(r.hdrPerPage, r.expect[1]);
        EXPECT_EQ(r.dataSlot, r.expect[2]);
        EXPECT_EQ(r.dataPerPage, r.expect[3]);
    }
    EXPECT_EQ(sizeof(DBM_FixHdrList<DB_DFF_Thermal>), 64u);
}

TEST(DffRecords, NewRecordsAndBlocks)
{
    RcWorld w;
    DB_DFF_ThermalTemplate* t = w.tmpl->Create();
    EXPECT_EQ(t->GetState(), 0u);
    EXPECT_EQ(t->GetData()->GetId(), -1);
    EXPECT_EQ(t->GetData()->GetCenter().x, 0);
    EXPECT_EQ(t->GetData()->GetCenter().y, 0);
    EXPECT_EQ(t->GetNameParent().GetStringHdr(), nullptr);
    EXPECT_EQ(t->GetFirstThermal(), nullptr);
    EXPECT_EQ(t->GetThermalCount(), 0);
    EXPECT_EQ(t->GetCtl(), w.tmpl);
    DB_DFF_Thermal* th = w.thermal->Create();
    EXPECT_EQ(th->GetData()->GetLocation().origin.x, 0);
    EXPECT_EQ(th->GetData()->GetLocation().orientation, 0);
    EXPECT_EQ(th->GetRingNext(), th);
    EXPECT_EQ(th->GetRingPrev(), th);
    EXPECT_EQ(th->GetTemplate(), nullptr);
    DB_DFF_StarvedThermal* st = w.starved->Create();
    EXPECT_EQ(st->GetData()->GetTieCount(), 0);
    EXPECT_EQ(st->GetRingNext(), st);
    EXPECT_EQ(st->GetThermal(), nullptr);
    // Words of a fresh template slot: header zero, name/first/count zero.
    const uint32_t* words = reinterpret_cast<const uint32_t*>(t);
    EXPECT_EQ(words[1], 0u);  // last record: no next
    EXPECT_EQ(words[2], 0u);  // first record: no previous
    EXPECT_EQ(words[3], 0u);
    EXPECT_NE(words[4], 0u);  // data block
    EXPECT_EQ(words[8], 0u);
    EXPECT_EQ(words[9], 0u);
    EXPECT_EQ(words[10], 0u);
}

// The undo hooks: each object and data block is recorded once per
// checkpoint, once more for the temporary checkpoint.
TEST(DffRecords, UndoHooks)
{
    RcWorld w;
    DB_DFF_Copper* r = w.copper->Create();
    r->RecordModifyObject();
    r->RecordModifyObject();
    EXPECT_EQ(w.calls.object, 1);
    EXPECT_EQ(r->GetState(), DFF_REC_OBJECT);
    r->RecordModifyData();
    EXPECT_EQ(w.calls.object, 1);
    EXPECT_EQ(w.calls.data, 1);
    EXPECT_EQ(r->GetState(), DFF_REC_OBJECT | DFF_REC_DATA);

    // With temporary checkpoints the first recording serves both.
    w.db->DBC_UndoCtl::EnableTempCheckpoint(1);
    DB_DFF_Copper* q = w.copper->Create();
    q->RecordModifyObject();
    EXPECT_EQ(q->GetState(), DFF_REC_OBJECT | DFF_REC_TEMP_OBJECT);
    w.copper->EnableTempRecording(q);
    q->RecordModifyObject();
    q->RecordModifyObject();
    EXPECT_EQ(w.calls.object, 2);
    EXPECT_EQ(w.calls.tempObject, 1);
    // Data after the temporary checkpoint closed: one temporary data entry.
    q->RecordModifyData();
    EXPECT_EQ(w.calls.data, 2);
    w.copper->EnableTempRecording(q);
    q->RecordModifyData();
    EXPECT_EQ(w.calls.tempData, 1);
    EXPECT_EQ(w.calls.tempObject, 2);
    w.copper->EnableRecording(q);
    EXPECT_EQ(q->GetState() & DFF_REC_UNDO_BITS, 0u);

    // A refused recording leaves the bit clear, so the next call tries again.
    w.copper->answer = 0;
    DB_DFF_Copper* x = w.copper->Create();
    x->RecordModifyData();
    EXPECT_EQ(x->GetState(), 0u);
    w.copper->answer = 1;
    x->RecordModifyObject();
    EXPECT_EQ(x->GetState() & DFF_REC_OBJECT, DFF_REC_OBJECT);

    // A temporary record never records.
    int before = w.calls.object + w.calls.data;
    DB_DFF_Copper* tmp = w.copper->AllocateTemp(w.copper->ArenaRef());
    tmp->RecordModifyObject();
    tmp->RecordModifyData();
    EXPECT_EQ(w.calls.object + w.calls.data, before);
    EXPECT_EQ(tmp->GetState(), DFF_REC_TEMPORARY);
    w.copper->AppendTemp(tmp);
    EXPECT_EQ(tmp->GetState(), 0u);
    EXPECT_EQ(w.copper->GetLastRecord(), tmp);
}

// A template with two thermals of one starved thermal each: deleting it
// deletes all five, and no ring pointer is left dangling.
TEST(DffRecords, TemplateDeletionCascades)
{
    RcWorld w;
    DB_DFF_ThermalTemplate* t = w.tmpl->Create();
    DB_DFF_Thermal* a = w.thermal->Create();
    DB_DFF_Thermal* b = w.thermal->Create();
    DFF_IncludeThermal(t, a);
    DFF_IncludeThermal(t, b);
    DB_DFF_StarvedThermal* sa = w.starved->Create();
    DB_DFF_StarvedThermal* sb = w.starved->Create();
    DFF_IncludeStarved(a, sa);
    DFF_IncludeStarved(b, sb);
    EXPECT_EQ(t->GetThermalCount(), 2);
    EXPECT_EQ(t->GetFirstThermal(), a);
    EXPECT_EQ(a->GetRingNext(), b);
    EXPECT_EQ(b->GetRingNext(), a);
    EXPECT_EQ(a->GetRingPrev(), b);

    // Deleting a first thermal makes its successor first.
    DB_DFF_Thermal* c = w.thermal->Create();
    DFF_IncludeThermal(t, c);
    w.calls.deleted.clear();
    a->Delete();
    EXPECT_EQ(t->GetThermalCount(), 2);
    EXPECT_EQ(t->GetFirstThermal(), b);
    EXPECT_EQ(b->GetRingPrev(), c);
    EXPECT_EQ(c->GetRingNext(), b);
    EXPECT_EQ((std::vector<long>{4, 8}), w.calls.deleted);

    w.calls.deleted.clear();
    t->Delete();
    EXPECT_EQ((std::vector<long>{3, 4, 8, 4}), w.calls.deleted);
    EXPECT_EQ(w.tmpl->GetRecordCount(), 0);
    EXPECT_EQ(w.thermal->GetRecordCount(), 0);
    EXPECT_EQ(w.starved->GetRecordCount(), 0);
    (void)sa;
}

TEST(DffRecords, InterfaceListAtDeletion)
{
    RcWorld w;
    DB_DFF_Copper* r = w.copper->Create();
    ODB_DFF_Copper h1(r), h2(r);
    h1.Register();
    h2.Register();
    SYS_Point p(5, 6);
    h1.SetPickPoint(&p, 1);
    EXPECT_EQ(r->GetIntList().GetCount(), 3);
    r->Delete();
    EXPECT_FALSE(h1.IsValid());
    EXPECT_FALSE(h2.IsValid());
    EXPECT_FALSE(h1.IsRegistered());
    EXPECT_FALSE(h2.IsRegistered());
}

TEST(DffStores, SlotsAndPages)
{
    RcWorld w;
    DB_DFF_Copper* a = w.copper->Create();
    DB_DFF_Copper* b = w.copper->Create();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(DBM_Ref(a) & 0xFFFF, 16u);
    EXPECT_EQ(DBM_Ref(b), DBM_Ref(a) + 32);
    EXPECT_EQ(DBM_Page::Of(a)->GetKindWord(), 1);
    EXPECT_EQ(DBM_Page::Of(a->GetData())->GetKindWord(), DBM_TYPE_FIXDATA);
    EXPECT_EQ(DBM_Page::Of(a)->GetCtl(), w.copper);
    // Freeing and allocating again gives the same slot (last in, first out).
    SYS_Ref old = DBM_Ref(b);
    b->Delete();
    EXPECT_EQ(DBM_Ref(w.copper->Create()), old);
    // A full page, then one more record on a second page.
    while (w.copper->GetRecordCount() < 2047)
        w.copper->Create();
    EXPECT_EQ(w.copper->GetHeaderPageCount(), 1);
    EXPECT_EQ(w.copper->GetFreeHead(), 0u);
    w.copper->Create();
    EXPECT_EQ(w.copper->GetHeaderPageCount(), 2);
    EXPECT_EQ(w.copper->GetAllocatedSize(), 2 * 65536);
    EXPECT_EQ(w.copper->GetUsedSize(), 2 * 16 + 32 * 2048);
    EXPECT_EQ(w.copper->GetObjectCount(), 2048);
    // Both page chains of both stores enter the page map.
    auto* map = new DBT_PageMap;
    w.copper->AddPagesToMap(*map);
    w.copper->data.AddPagesToMap(*map);
    EXPECT_TRUE(map->IsDBPage(a));
    EXPECT_TRUE(map->IsDBPage(w.copper->GetLastRecord()));
    EXPECT_TRUE(map->IsDBPage(a->GetData()));
    EXPECT_FALSE(map->IsDBPage(w.tmpl));
    delete map;
}

TEST(DffStores, NoPageNoRecord)
{
    DBM_FixHdrList<DB_DFF_Mask> store;
    EXPECT_EQ(store.Allocate(0), nullptr);
    EXPECT_EQ(store.AllocateTemp(0), nullptr);
    EXPECT_EQ(store.GetHeaderPageCount(), 0);
    EXPECT_EQ(store.GetRecordCount(), 0);
    EXPECT_EQ(store.GetFreeHead(), 0u);
}

// Compaction: random deletions over three pages, then the three passes.
TEST(DffStores, GarbageCollection)
{
    RcWorld w;
    std::vector<DB_DFF_Thermal*> th;
    DB_DFF_ThermalTemplate* t = w.tmpl->Create();
    for (int i = 0; i < 3000; ++i)
        th.push_back(w.thermal->Create());
    for (int i = 2990; i < 3000; ++i)
        DFF_IncludeThermal(t, th[i]);
    // Keep every seventh of the first 2,990 and the ten ring members.
    for (int i = 0; i < 2990; ++i)
        if (i % 7)
            th[i]->Delete();
    int live = 2990 / 7 + 1 + 10;
    ASSERT_EQ(w.thermal->GetRecordCount(), live);
    EXPECT_EQ(w.thermal->GetHeaderPageCount(), 3);
    ODB_DFF_Thermal last(th[2999]);
    last.Register();
    ODB_DFF_Thermal loose(th[2999]);  // unregistered: not told of the move
    th[2999]->GetData()->SetLocation(SYS_Location(SYS_Point(7, 8), 9));

    w.tmpl->Pass1();
    w.thermal->Pass1();
    w.tmpl->Pass2();
    w.thermal->Pass2();
    w.tmpl->Pass3();
    w.thermal->Pass3();

    EXPECT_EQ(w.thermal->GetHeaderPageCount(), 1);
    EXPECT_EQ(w.thermal->CountFreeHeaders(), 1260 - live);
    EXPECT_EQ(w.thermal->data.GetPageCount(), 1);
    EXPECT_EQ(w.thermal->data.CountFreeBlocks(), 4095 - live);
    // The list holds every live record, in the first slots.
    std::vector<DB_DFF_Thermal*> list = RcWorld::List(w.thermal);
    ASSERT_EQ(static_cast<int>(list.size()), live);
    for (DB_DFF_Thermal* r : list)
        EXPECT_LT((DBM_Ref(r) & 0xFFFF), 16u + 52u * live);
    // The ring follows the moves; the registered handle too.
    EXPECT_EQ(t->GetThermalCount(), 10);
    DB_DFF_Thermal* m = t->GetFirstThermal();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(m->GetTemplate(), t);
        EXPECT_EQ(m->GetRingNext()->GetRingPrev(), m);
        m = m->GetRingNext();
    }
    EXPECT_EQ(m, t->GetFirstThermal());
    ASSERT_TRUE(last.IsValid());
    EXPECT_EQ(last.GetRecord(), t->GetFirstThermal()->GetRingPrev());
    EXPECT_EQ(last.GetData()->GetLocation().origin.x, 7);
    EXPECT_EQ(last.GetData()->GetLocation().orientation, 9);
    EXPECT_NE(loose.GetRecord(), last.GetRecord());
    // Allocation goes on from the tail of the last page.
    DB_DFF_Thermal* n = w.thermal->Create();
    EXPECT_EQ(DBM_Ref(n) & 0xFFFF, 16u + 52u * live);
}

TEST(DffStores, CollectingAnEmptyStoreReleasesEverything)
{
    RcWorld w;
    for (int i = 0; i < 2100; ++i)
        w.copper->Create();
    while (DB_DFF_Copper* r = w.copper->GetFirstRecord())
        r->Delete();
    w.copper->Pass1();
    w.copper->Pass2();
    w.copper->Pass3();
    EXPECT_EQ(w.copper->GetHeaderPageCount(), 0);
    EXPECT_EQ(w.copper->GetFreeHead(), 0u);
    EXPECT_EQ(w.copper->data.GetPageCount(), 0);
    EXPECT_EQ(w.copper->data.GetFreeHead(), 0u);
}

}  // namespace

namespace {

// Re-basing through an address table: links translated by page, the
// interface list emptied, the undo marks cleared.
TEST(DffStores, UpdatePagePointersThroughTable)
{
    RcWorld w;
    DB_DFF_Thermal* a = w.thermal->Create();
    DB_DFF_Thermal* b = w.thermal->Create();
    ODB_DFF_Thermal h(a);
    h.Register();
    a->SetState(a->GetState() | DFF_REC_OBJECT | DFF_REC_TEMP_DATA | DBR_GRA_GLUED);
    SYS_Ref page = SYS_Arena::PageOf(DBM_Ref(a));
    SYS_Ref dataPage = SYS_Arena::PageOf(a->GetDataRef());
    // The saved words named page 0x7ff00000; it came back at the record's page.
    const SYS_Ref saved = 0x7ff00000u;
    a->SetNextRef(saved | (DBM_Ref(b) & 0xFFFF));
    DBM_AddressTable table;
    ASSERT_TRUE(table.InitAddressTable());
    table.SetAddressInTable(saved, page);
    table.SetAddressInTable(page, page);
    table.SetAddressInTable(dataPage, dataPage);
    w.thermal->UpdateHeaderPagePointers(&table);
    EXPECT_EQ(a->GetNextRef(), DBM_Ref(b));
    EXPECT_EQ(a->GetIntList().GetHead(), nullptr);
    EXPECT_EQ(a->GetState(), static_cast<uint32_t>(DBR_GRA_GLUED));
    EXPECT_EQ(w.thermal->GetFirstRecord(), a);
    EXPECT_EQ(w.thermal->GetLastRecord(), b);
    // The handle was let go with the list; it still names the record.
    h.Rebind(nullptr);
}

TEST(DffRecords, UpdatedPointerFollowsMoves)
{
    RcWorld w;
    DB_DFF_Copper* a = w.copper->Create();
    DB_DFF_Copper* b = w.copper->Create();
    DB_DFF_Copper* p = a;
    a->GetUpdatedPointer(&p);
    EXPECT_EQ(p, a);
    uint32_t state = a->GetState();
    a->SetState(DBM_Ref(b) | DFF_REC_MOVED);
    a->GetUpdatedPointer(&p);
    EXPECT_EQ(p, b);
    DB_DFF_Copper* none = nullptr;
    a->GetUpdatedPointer(&none);
    EXPECT_EQ(none, nullptr);
    a->SetState(state);
}

}  // namespace

namespace {

// Live slots already at the front: pass 1 moves nothing, pass 3 gives back
// the pages behind them and threads the tail of the last one.
TEST(DffStores, CompactStoreOnlyLosesItsEmptyPages)
{
    RcWorld w;
    std::vector<DB_DFF_Copper*> recs;
    for (int i = 0; i < 2047 * 2 + 5; ++i)
        recs.push_back(w.copper->Create());
    EXPECT_EQ(w.copper->GetHeaderPageCount(), 3);
    for (size_t i = 100; i < recs.size(); ++i)
        recs[i]->Delete();
    std::vector<DB_DFF_Copper*> before = RcWorld::List(w.copper);
    w.copper->Pass1();
    w.copper->Pass2();
    w.copper->Pass3();
    EXPECT_EQ(RcWorld::List(w.copper), before);
    EXPECT_EQ(w.copper->GetHeaderPageCount(), 1);
    EXPECT_EQ(w.copper->CountFreeHeaders(), 2047 - 100);
    EXPECT_EQ(w.copper->GetFreeHead(), DBM_Ref(recs[99]) + 32);
    // A run ending exactly at a page's end leaves no free head, though the
    // next page is still there until pass 3.
    while (w.copper->GetRecordCount() < 2050)
        w.copper->Create();
    for (int i = 0; i < 3; ++i)
        w.copper->GetLastRecord()->Delete();
    EXPECT_EQ(w.copper->GetHeaderPageCount(), 2);
    w.copper->Pass1();
    w.copper->Pass2();
    EXPECT_EQ(w.copper->GetFreeHead(), 0u);
    w.copper->Pass3();
    EXPECT_EQ(w.copper->GetHeaderPageCount(), 1);
}

}  // namespace
