// Record controls: neutral answers of the abstract control, the auxiliary
// record control's slots, and the undo state of flexible-header controls.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "report_watch.h"
#include "sdb_ctl.h"

namespace {

// The operations that other parts of the database give every control.
template <class Base>
struct Supplied : Base {
    // These stubs answer with nothing and null. They exist so that the control classes can be
    // created here, and the tests must not draw conclusions from their values.
    void AddToPageMap(DBT_PageMap&) const override {}
    long GetAllocatedSize() override { return 0; }
    DBS_Database* GetDB() override { return nullptr; }
    long GetUsedSize() override { return 0; }
    void TestIntegrity(DBT_IntegrityTest&) override {}
};

// Completes a control class on top of Supplied so that it can be created. The garbage passes do
// nothing, and the object count is passed on to the control's own function, so the counts in the
// tests are real ones.
template <class Base>
struct Concrete final : Supplied<Base> {
    void CollectGarbagePass1() override {}
    void CollectGarbagePass2() override {}
    void CollectGarbagePass3() override {}
    long GetObjectCount() const override { return Base::GetObjectCount(); }
};

// Unlike Concrete, this answers the object count itself with 0 and doesn't call the base.
struct Bare final : Supplied<DBC_Ctl> {
    void CollectGarbagePass1() override {}
    void CollectGarbagePass2() override {}
    void CollectGarbagePass3() override {}
    long GetObjectCount() const override { return 0; }
};

TEST(RecordControls, AbstractControlAnswersNeutrally)
{
    auto* c = new Bare;
    EXPECT_EQ(c->GetType(), 10000);
    EXPECT_STREQ(static_cast<const char*>(c->GetTypeTitle()), "Undefined");
    EXPECT_EQ(c->GetUndoState(), 0u);
    EXPECT_EQ(c->IsGeomCtl(), 0);
    SYS_String text;
    EXPECT_EQ(c->GetUndoInfo(nullptr, &text), 0);
    EXPECT_EQ(c->RecordModifyObject(nullptr), 0);
    EXPECT_EQ(c->RecordModifyTempData(nullptr), 0);
    EXPECT_EQ(c->GetSelectedCount(1), 0);
    EXPECT_EQ(c->GetIOType(), SDB_IO_NONE);
    EXPECT_EQ(c->OnCreateObject(), nullptr);
    // The two switches set separate bits that add up: 1 and 4 give 5.
    c->EnableUndo(1);
    c->SetCheckpointStatus(1);
    EXPECT_EQ(c->GetUndoState(), 5u);
    delete c;
}

TEST(RecordControls, MiscRecordsLiveInFixedSlotsOfTheirControl)
{
    // The control has to come from new, because its pages refer to it by its place in the arena.
    auto* c = new Concrete<DBC_MiscGeomCtl>;
    EXPECT_STREQ(static_cast<const char*>(c->GetTypeTitle()), "Misc");
    EXPECT_EQ(c->GetObjectCount(), 0);
    DBD_MiscArcData* arc = c->CreateArcData();
    ASSERT_NE(arc, nullptr);
    // A fresh record is read as plain words, so leftovers in any of the first four would show.
    const uint32_t* w = reinterpret_cast<const uint32_t*>(arc);
    EXPECT_EQ(w[0] | w[1] | w[2] | w[3], 0u);
    DBM_ObjPage* page = static_cast<DBM_ObjPage*>(DBM_Page::Of(arc));
    EXPECT_EQ(page->GetCtlRef(), c->ArenaRef());
    EXPECT_EQ(page->GetType(), 10003);
    // The page stores the control as a reference to its DBU_Ctl base. The address is taken as that
    // base first and then cast down to DBC_Ctl, so that the comparison is between pointers to the
    // same object.
    EXPECT_EQ(static_cast<DBC_Ctl*>(static_cast<DBU_Ctl*>(DBM_Addr<DBU_Ctl>(page->GetCtlRef()))), c);
    // 4,095 arc records and 8,190 mark records to a page.
    std::vector<DBD_MiscArcData*> arcs{arc};
    // One arc exists already, so the loop starts at 1 and stops with the first page exactly full.
    // The next record, the 4,096th, must open a second page.
    for (int i = 1; i < 4095; ++i)
        arcs.push_back(c->CreateArcData());
    EXPECT_EQ(c->GetArcList().GetPages().GetCount(0), 1);
    arcs.push_back(c->CreateArcData());
    EXPECT_EQ(c->GetArcList().GetPages().GetCount(0), 2);
    std::vector<DBD_MiscGraData*> marks;
    for (int i = 0; i < 8190; ++i)
        marks.push_back(c->CreateGraData());
    EXPECT_EQ(c->GetGraList().GetPages().GetCount(0), 1);
    // Freed slots come back last in, first out, zeroed.
    marks[5]->refCount = 3;
    c->DeleteGraData(marks[5]);
    c->DeleteGraData(marks[9]);
    EXPECT_EQ(c->CreateGraData(), marks[9]);
    DBD_MiscGraData* again = c->CreateGraData();
    EXPECT_EQ(again, marks[5]);
    EXPECT_EQ(again->refCount, 0);
    EXPECT_EQ(again->GetMarks(), 0u);
    c->DeleteArcData(arcs[0]);
    EXPECT_EQ(c->CreateArcData(), arcs[0]);
    delete c;
}

TEST(RecordControls, ControlOutsideTheArenaGetsNoPages)
{
    Concrete<DBC_MiscGeomCtl> local;  // not made by new: pages could not name it
    {
        ReportWatch watch;
        EXPECT_TRUE(ReportWatch::Throws([&] { local.CreateArcData(); }));
        EXPECT_EQ(watch.Count("Control outside the record arena"), 1);
    }
    // The refusal has to come before a page is added to the list. A page left behind would belong
    // to a control that it can't refer to.
    EXPECT_EQ(local.GetArcList().GetPages().GetCount(0), 0);
}

TEST(RecordControls, FlexHeaderControlClearsTheUndoStateOfUsedHeaders)
{
    auto* c = new Concrete<DBC_FlexHdrCtl<DBD_StringHdr>>;
    SYS_String text;
    EXPECT_EQ(c->GetUndoInfo(nullptr, &text), 1);
    EXPECT_STREQ(static_cast<const char*>(text), "String");
    // The control passes its own arena reference, which the new page will carry, and -1 as the
    // layer number because strings lie on no layer.
    auto* a = reinterpret_cast<uint32_t*>(c->NewHeader(c->ArenaRef(), -1));
    auto* b = reinterpret_cast<uint32_t*>(c->NewHeader(c->ArenaRef(), -1));
    EXPECT_EQ(c->GetObjectCount(), 2);
    // 0x1F sets all five low bits and 0x300 stands for other flags. EnableTempRecording clears the
    // lowest two, so 0x1F becomes 0x1C. EnableRecording clears the low four, which leaves 0x10.
    a[0] = 0x1F | 0x300;
    c->EnableTempRecording(a);
    EXPECT_EQ(a[0], 0x1Cu | 0x300);
    c->EnableRecording(a);
    EXPECT_EQ(a[0], 0x10u | 0x300);  // the temporary mark and the rest stay
    c->FreeHeader(b);
    // In a freed header the first word is the link to the next free slot. Clearing its low bits as
    // if they were undo state would damage the free list.
    uint32_t freeWord = b[0];
    c->EnableRecording(b);
    EXPECT_EQ(b[0], freeWord);  // a free slot keeps its link
    EXPECT_EQ(c->GetObjectCount(), 1);
    auto* g = new Concrete<DBC_FlexHdrCtl<DBD_GeomHdr>>;
    EXPECT_EQ(g->GetUndoInfo(nullptr, &text), 1);
    EXPECT_STREQ(static_cast<const char*>(text), "Geometry");
    delete g;
    delete c;
}

}  // namespace

namespace {

// String records written as the string control writes them, replayed by
// its own undo handlers.
struct StringHistory {
    DBC_UndoCtl log;
    Concrete<DBC_StringCtl>* ctl = new Concrete<DBC_StringCtl>;

    StringHistory()
    {
        // Both the log and the control need undo switched on.
        log.EnableUndo(1);
        ctl->EnableUndo(1);
    }
    ~StringHistory()
    {
        // The log is switched off while the control still exists, because its records refer to
        // headers and text blocks in the control's pages. Deleting the control first would leave
        // those references pointing at nothing.
        log.EnableUndo(0);
        delete ctl;  // its pages hold every block
    }
    DBM_UndoPageList& L() { return log.GetUndoList(); }
    // Closes the current undo step. The temporary checkpoint is switched off afterwards, so the
    // changes that follow are recorded as ordinary ones.
    long Checkpoint()
    {
        long n = log.RecordCheckpoint(nullptr);
        log.EnableTempCheckpoint(0);
        return n;
    }
    // Must run before the header is changed, since it saves the 8 bytes as they stand. Bit 0x4
    // says that the state is already saved, bit 0x1 that it is saved for a temporary checkpoint
    // too. So a second change in one step saves nothing more, unless a temporary checkpoint has
    // begun since. A bit is set only if the log took the record.
    void RecordState(uint32_t* h)
    {
        if (!(h[0] & 0x4) && L().RecordModifyObject(h, 8, ctl))
            h[0] |= 0x4 | (log.IsTempCheckpointEnabled() ? 0x1 : 0);
        else if ((h[0] & 0x4) && !(h[0] & 0x1) && log.IsTempCheckpointEnabled() &&
                 L().RecordModifyTempObject(h, 8, ctl))
            h[0] |= 0x1;
    }
    SYS_Ref Text(const std::string& t)
    {
        // The text starts after the block's first 8 bytes and is stored without a closing zero, so
        // readers have to go by the block's used length.
        DBD_StringData* d = ctl->CreateData(static_cast<long>(t.size()));
        std::memcpy(reinterpret_cast<char*>(d) + 8, t.data(), t.size());
        return DBM_Ref(d);
    }
    uint32_t* Create(const std::string& t)
    {
        auto* h = reinterpret_cast<uint32_t*>(ctl->NewHeader(ctl->ArenaRef(), -1));
        // The header gets its text before the creation is recorded, so the log meets a complete
        // object.
        h[1] = Text(t);
        if (L().RecordCreateObject(h, ctl))
            RecordState(h);
        return h;
    }
    void Delete(uint32_t* h)
    {
        // The order matters. The state is saved while the header is intact, and the data reference
        // is taken out before FreeHeader turns the slot into a free one. The block then belongs to
        // the log if RecordDeleteObject takes it, and is deleted here if not. Without that test it
        // would either leak or be deleted twice.
        RecordState(h);
        uint32_t data = h[1];
        h[1] = 0;
        ctl->FreeHeader(h);
        if (!L().RecordDeleteObject(h, data, ctl))
            ctl->DeleteData(DBM_Addr<DBD_StringData>(data));
    }
    void SetText(uint32_t* h, const std::string& t)
    {
        // The old block changes owner like a deleted string's: the log keeps it for undo, or it is
        // deleted at once. The header state isn't saved, because the data record covers the swap.
        SYS_Ref old = h[1];
        h[1] = Text(t);
        if (!L().RecordModifyData(h, old, ctl))
            ctl->DeleteData(DBM_Addr<DBD_StringData>(old));
    }
    void SetFlags(uint32_t* h, uint32_t bits)
    {
        RecordState(h);
        // The low four bits hold the undo state set just above and have to be kept. All the other
        // bits are replaced, not added to.
        h[0] = (h[0] & 0xF) | bits;
    }
    // Used headers by reference: flags, data reference and text.
    std::map<SYS_Ref, std::tuple<uint32_t, uint32_t, std::string>> Snapshot() const
    {
        std::map<SYS_Ref, std::tuple<uint32_t, uint32_t, std::string>> s;
        for (auto* p = ctl->GetFirst(0); p; p = DBM_LayerPageList::GetNext(p)) {
            // The slots start 16 bytes into the page and take 8 bytes each, the flag word and the
            // data reference. Free slots are passed over, since their words are not flags and
            // text. The text is copied, so a snapshot stays as it was when the records change
            // later.
            auto* w = reinterpret_cast<const uint32_t*>(reinterpret_cast<const char*>(p) + 16);
            for (uint32_t i = 0; i < (DBM_PAGE_SIZE - 16) / 8; ++i, w += 2) {
                if (w[0] & DBM_FREE_MARK)
                    continue;
                auto* d = DBM_Addr<DBM_FlexBase>(w[1]);
                s[DBM_Ref(w)] = {w[0], w[1], std::string(reinterpret_cast<const char*>(d) + 8, d->GetUsed())};
            }
        }
        return s;
    }
};

TEST(RecordControls, StringHandlersReplayCreationDeletionAndChanges)
{
    StringHistory h;
    // An opening checkpoint gives the first step a boundary to be undone to.
    h.Checkpoint();
    uint32_t* a = h.Create("alpha");
    uint32_t* b = h.Create("beta");
    h.Checkpoint();
    auto first = h.Snapshot();
    // The same string is changed and then deleted within one step, and a new one takes its slot.
    // Undo has to go strictly backwards: take out "gamma", bring back the longer text, then put
    // "alpha" in its place.
    h.SetText(a, "ALPHA, longer");
    h.SetFlags(b, 0x300);
    h.Delete(a);
    uint32_t* c = h.Create("gamma");
    EXPECT_EQ(c, a);  // the freed slot is reused
    h.Checkpoint();
    auto second = h.Snapshot();
    EXPECT_EQ(h.ctl->GetStringCount(), 2);
    // Selection and highlight bits set now survive undoing the change.
    b[0] |= 0x10000;
    h.log.Undo(0);
    EXPECT_EQ(h.ctl->GetStringCount(), 2);
    auto undone = h.Snapshot();
    EXPECT_EQ(std::get<0>(undone[DBM_Ref(b)]), 0x10000u);
    b[0] &= ~0x10000u;
    EXPECT_EQ(h.Snapshot(), first);
    h.log.Redo(0);
    EXPECT_EQ(h.Snapshot(), second);
    // Undoing everything takes the strings away; the deleted one comes
    // back at its address on the way.
    h.log.Undo(0);
    h.log.Undo(0);
    EXPECT_EQ(h.ctl->GetStringCount(), 0);
    h.log.Redo(0);
    EXPECT_EQ(h.Snapshot(), first);
    EXPECT_EQ(std::get<2>(h.Snapshot()[DBM_Ref(a)]), "alpha");
    // Recording now drops the redo tail and releases the blocks it held.
    h.Create("delta");
    EXPECT_FALSE(h.log.IsRedoAvailable());
}

TEST(RecordControls, StringBlocksHeldByTheLogAreMarkedFree)
{
    StringHistory h;
    h.Checkpoint();
    uint32_t* a = h.Create("held text");
    h.Checkpoint();
    // After SetText this block is referred to by the log alone, no longer by the header.
    SYS_Ref old = a[1];
    h.SetText(a, "new");
    auto* block = DBM_Addr<DBM_FlexFreeSlot>(old);
    int32_t used = block->GetUsed();
    h.L().MarkUndoData(1);
    EXPECT_TRUE(block->IsFreeSlot());
    h.L().MarkUndoData(0);
    EXPECT_FALSE(block->IsFreeSlot());
    // Marking has to be reversible: the used length must survive it, because undo needs the block
    // with its text.
    EXPECT_EQ(block->GetUsed(), used);
    h.log.Undo(0);
    // Undo puts the very same block back, not a copy of it.
    EXPECT_EQ(a[1], old);
}

}  // namespace

namespace {

// The layer number 7 is an arbitrary value, different from the -1 of controls without a layer, so
// that it can be recognised on the page below.
struct TestGeomCtl final : Supplied<DBC_GeomCtl> {
    DBL_Layer* GetLayer() override { return nullptr; }
    long GetLayerDepth() override { return 0; }
    long GetLayerNumber() override { return 7; }
};

// Geometry headers keep their data block and their last two words when a
// header copy is swapped back, and come back at their address.
TEST(RecordControls, GeometryHandlersKeepDataAndTailWords)
{
    DBC_UndoCtl log;
    log.EnableUndo(1);
    auto* ctl = new TestGeomCtl;
    DBM_UndoPageList& l = log.GetUndoList();
    EXPECT_STREQ(static_cast<const char*>(ctl->GetTypeTitle()), "Geometry");
    log.RecordCheckpoint(nullptr);
    auto* h = reinterpret_cast<uint32_t*>(ctl->NewHeader(ctl->ArenaRef(), ctl->GetLayerNumber()));
    EXPECT_EQ(static_cast<DBM_LayerPage*>(DBM_Page::Of(h))->GetLayerNumber(), 7);
    DBD_GeomData* block = ctl->CreateData(36);
    EXPECT_EQ(reinterpret_cast<uint32_t*>(block)[4], 0x40u);
    h[1] = DBM_Ref(block);
    // Words 4 and 5 are the tail that undo is to leave alone. They get values now and different
    // ones later, so it shows which pair is kept.
    h[4] = 11, h[5] = 12;
    ASSERT_EQ(l.RecordCreateObject(h, ctl), 1);
    EXPECT_EQ(l.GetPosition()->GetFlags(), DBU_CREATE_OBJECT | DBU_GEOM_CTL);
    log.RecordCheckpoint(nullptr);
    // Saves all six words of the header, 24 bytes. The copy in before is the test's own, for
    // comparison after undo.
    l.RecordModifyObject(h, 24, ctl);
    uint32_t before[6];
    std::memcpy(before, h, 24);
    h[0] = 0x300, h[4] = 21, h[5] = 22;
    DBD_GeomData* other = ctl->CreateData(12);
    // The block is swapped without telling the log, so the first block now belongs to no one and
    // has to be deleted by hand at the end.
    h[1] = DBM_Ref(other);
    // Deleted with the block kept for the log.
    l.RecordDeleteObject(h, h[1], ctl);
    h[1] = 0;
    ctl->FreeHeader(h);
    EXPECT_EQ(ctl->GetGeomCount(), 0);
    log.RecordCheckpoint(nullptr);
    // Two records are undone: the deletion brings the header back with the block it had, then the
    // change restores the saved words. Words 0 and 2 come from the saved copy, while word 1 and
    // the tail keep their later values, 21 and 22 instead of 11 and 12.
    log.Undo(0);
    EXPECT_EQ(ctl->GetGeomCount(), 1);
    EXPECT_EQ(h[0], before[0]);
    EXPECT_EQ(h[1], DBM_Ref(other));  // the live block stays
    EXPECT_EQ(h[4], 21u);             // and so do the last two words
    EXPECT_EQ(h[5], 22u);
    EXPECT_EQ(h[2], before[2]);
    log.Undo(0);
    EXPECT_EQ(ctl->GetGeomCount(), 0);
    log.Redo(0);
    EXPECT_EQ(ctl->GetGeomCount(), 1);
    EXPECT_EQ(h[1], DBM_Ref(other));  // the block it had when taken out
    // The log lets go of its records first. The two blocks can then be deleted while the control
    // and its pages still exist, and the control goes last.
    log.EnableUndo(0);
    ctl->DeleteData(other);
    ctl->DeleteData(block);  // replaced above without a data record
    delete ctl;
}

}  // namespace

namespace {

using TestTempCtl = Concrete<DBC_TempGeomCtl>;

TEST(RecordControls, TemporaryGeometryIsMarkedAndTyped)
{
    auto* ctl = new TestTempCtl;
    EXPECT_EQ(ctl->GetLayer(), nullptr);
    EXPECT_EQ(ctl->GetLayerNumber(), -1);
    EXPECT_EQ(ctl->IsGeomCtl(), 1);
    // One call makes both parts, the header and a data block with room for 120 bytes of points,
    // and links them to each other.
    auto* h = reinterpret_cast<uint32_t*>(ctl->CreateTempObject(120, SGN_POLYGON));
    ASSERT_NE(h, nullptr);
    // 0x10 is the temporary mark, the same bit that the recording switches leave in place on
    // string headers.
    EXPECT_EQ(h[0], 0x10u);
    // Word 3 holds two 16-bit values, read here one by one: the geometry type and the index. The
    // ring link stands just before them in word 2, and an object on no list points to its own
    // link.
    const uint16_t* node = reinterpret_cast<const uint16_t*>(h + 3);
    EXPECT_EQ(node[0], 2);        // polygon
    EXPECT_EQ(node[1], 0x7FFF);   // index
    EXPECT_EQ(h[2], DBM_Ref(h + 2));  // the node alone on its ring
    const uint32_t* d = DBM_Addr<uint32_t>(h[1]);
    // A point takes 12 bytes, so the count is 120 / 12 = 10.
    EXPECT_EQ(d[0], 10u);         // 120 bytes: 10 points
    EXPECT_EQ(d[3], DBM_Ref(h));  // back to the header
    // 0x42 is 0x40, which the geometry control's blocks carry as well, together with 2, the
    // polygon type also found in the header.
    EXPECT_EQ(d[4], 0x42u);       // in the data pages, type bits
    EXPECT_EQ(static_cast<DBM_LayerPage*>(DBM_Page::Of(h))->GetLayerNumber(), -1);
    EXPECT_EQ(ctl->GetGeomCount(), 1);
    delete ctl;
}

}  // namespace
