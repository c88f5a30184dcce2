// Undo log: record layout and placement in the page ring, checkpoints and
// their lists, step and numbered replay, temp spans, user records, and a
// random history of creations, deletions and changes replayed back and
// forth through a small record control of the test's own.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "report_watch.h"
#include "sdb_undo.h"
#include "sfmfile.h"

namespace {

// A record control over 16-byte records {state, a, b, data block}; the data
// block is a 16-byte arena block whose first word holds a value. It follows
// the handlers the log relies on: creation and deletion re-take the same
// slot (the free list is a stack), object records swap the saved bytes
// (keeping the data word and the free mark), data records swap blocks.
class RecCtl final : public DBU_Ctl {
public:
    static constexpr uint32_t kRecorded = 0x4, kTempRecorded = 0x1;
    static constexpr uint32_t kDataRecorded = 0x8, kTempDataRecorded = 0x2;

    explicit RecCtl(DBC_UndoCtl* log) : m_log(log) {}
    ~RecCtl() { m_slots.DeleteAllPages(); }

    uint32_t* Create(uint32_t a, uint32_t b)
    {
        auto* h = static_cast<uint32_t*>(m_slots.TakeSlot(ArenaRef(), 1, 16));
        h[0] = 0, h[1] = a, h[2] = b, h[3] = NewBlock(a ^ b);
        ++m_count;
        if (Log().RecordCreateObject(h, this))
            RecordState(h);
        return h;
    }
    void Delete(uint32_t* h)
    {
        uint32_t data = h[3];
        int recorded = IsCheckpointSet();
        if (recorded)
            RecordState(h);
        else
            FreeBlock(data);
        h[3] = 0;
        Push(h);
        if (recorded && !Log().RecordDeleteObject(h, data, this))
            FreeBlock(data);
    }
    void ModifyObject(uint32_t* h, uint32_t a, uint32_t b)
    {
        RecordState(h);
        h[1] = a, h[2] = b;
    }
    // A data change records the header too (its state word is restored with it).
    void ModifyData(uint32_t* h, uint32_t value)
    {
        RecordState(h);
        int saved = 0;
        if (!(h[0] & kDataRecorded)) {
            if (Log().RecordModifyData(h, h[3], this)) {
                h[0] |= kDataRecorded | (TempOn() ? kTempDataRecorded : 0);
                saved = 1;
            }
        } else if (!(h[0] & kTempDataRecorded) && TempOn()) {
            if (Log().RecordModifyTempData(h, h[3], this)) {
                h[0] |= kTempDataRecorded;
                saved = 1;
            }
        }
        // The log keeps the old block; the record gets a fresh copy.
        if (saved)
            h[3] = NewBlock(Value(h[3]));
        SetValue(h[3], value);
    }

    static uint32_t Value(SYS_Ref block) { return *DBM_Addr<uint32_t>(block); }
    static void SetValue(SYS_Ref block, uint32_t v) { *DBM_Addr<uint32_t>(block) = v; }

    // Live records by reference: the four words and the data value.
    std::map<SYS_Ref, std::array<uint32_t, 5>> Snapshot() const
    {
        std::map<SYS_Ref, std::array<uint32_t, 5>> s;
        for (auto* p = m_slots.GetPages().GetFirst(0); p; p = DBM_ObjPageList::GetNext(p)) {
            auto* w = reinterpret_cast<const uint32_t*>(reinterpret_cast<const char*>(p) + 16);
            for (uint32_t i = 0; i < (DBM_PAGE_SIZE - 16) / 16; ++i, w += 4)
                if (!(w[0] & DBM_FREE_MARK))
                    s[DBM_Ref(w)] = {w[0], w[1], w[2], w[3], Value(w[3])};
        }
        return s;
    }
    long Count() const { return m_count; }
    int misplaced = 0;  // re-created records that did not come back at their address
    void FreeAllLive()
    {
        for (auto& [r, w] : Snapshot())
            FreeBlock(w[3]);
    }

    void EnableRecording(void* h) override
    {
        auto* w = static_cast<uint32_t*>(h);
        if (!(w[0] & DBM_FREE_MARK))
            w[0] &= ~0xFu;
    }
    void EnableTempRecording(void* h) override
    {
        auto* w = static_cast<uint32_t*>(h);
        if (!(w[0] & DBM_FREE_MARK))
            w[0] &= ~0x3u;
    }
    int GetUndoInfo(void*, SYS_String* text) override
    {
        *text = "Rec";
        return 1;
    }
    void UndoCreateObject(DBU_Data* e) override { Remove(e); }
    void RedoDeleteObject(DBU_Data* e) override { Remove(e); }
    void UndoDeleteObject(DBU_Data* e) override { Bring(e); }
    void RedoCreateObject(DBU_Data* e) override { Bring(e); }
    void UndoModifyObject(DBU_Data* e) override { Swap(e); }
    void RedoModifyObject(DBU_Data* e) override { Swap(e); }
    void UndoModifyData(DBU_Data* e) override { SwapData(e); }
    void RedoModifyData(DBU_Data* e) override { SwapData(e); }
    void RemoveUndoData(DBU_Data* e) override
    {
        if (e->GetValue())
            FreeBlock(e->GetValue());
        e->SetValue(0);
    }

private:
    DBM_UndoPageList& Log() { return m_log->GetUndoList(); }
    int TempOn() const { return m_log->IsTempCheckpointEnabled(); }
    void RecordState(uint32_t* h)
    {
        if (!(h[0] & kRecorded)) {
            if (Log().RecordModifyObject(h, 16, this))
                h[0] |= kRecorded | (TempOn() ? kTempRecorded : 0);
        } else if (!(h[0] & kTempRecorded) && TempOn()) {
            if (Log().RecordModifyTempObject(h, 16, this))
                h[0] |= kTempRecorded;
        }
    }
    void Push(uint32_t* h)
    {
        m_slots.PushSlot(h);
        --m_count;
    }
    void Remove(DBU_Data* e)
    {
        auto* h = static_cast<uint32_t*>(e->GetObject());
        e->SetValue(h[3]);
        h[3] = 0;
        Push(h);
    }
    void Bring(DBU_Data* e)
    {
        auto* h = static_cast<uint32_t*>(m_slots.TakeSlot(ArenaRef(), 1, 16));
        misplaced += h != e->GetObject();
        h[3] = e->GetValue();
        e->SetValue(0);
        ++m_count;
    }
    void Swap(DBU_Data* e)
    {
        auto* h = static_cast<uint32_t*>(e->GetObject());
        auto* saved = reinterpret_cast<uint32_t*>(e->GetData());
        uint32_t live[4];
        std::memcpy(live, h, 16);
        std::memcpy(h, saved, 16);
        h[3] = live[3];
        std::memcpy(saved, live, 16);
    }
    void SwapData(DBU_Data* e)
    {
        auto* h = static_cast<uint32_t*>(e->GetObject());
        uint32_t v = e->GetValue();
        e->SetValue(h[3]);
        h[3] = v;
    }
    static SYS_Ref NewBlock(uint32_t v)
    {
        SYS_Ref r = DBM_Ref(DBM_ArenaHeap::Alloc(16));
        SetValue(r, v);
        return r;
    }
    static void FreeBlock(SYS_Ref r) { DBM_ArenaHeap::Free(DBM_Addr(r), 16); }

    DBC_UndoCtl* m_log;
    DBM_FixSlotList<DBM_ObjPageList> m_slots;
    long m_count = 0;
};

// The database side of checkpoints: temp checkpoints switch the temp
// recording on until the next user checkpoint, and the controls learn
// whether a checkpoint is set.
struct UndoHistory {
    DBC_UndoCtl log;
    RecCtl* ctl;

    explicit UndoHistory(long ringBytes = 0)
    {
        ctl = new RecCtl(&log);
        if (ringBytes)
            log.InitiateUndo(ringBytes);
        log.EnableUndo(1);
        ctl->EnableUndo(1);
    }
    ~UndoHistory()
    {
        log.EnableUndo(0);  // releases the data the log still owns
        ctl->FreeAllLive();
        delete ctl;
    }
    long Checkpoint(const char* name = nullptr)
    {
        SYS_String s(name ? name : "");
        long n = log.RecordCheckpoint(name ? &s : nullptr);
        log.EnableTempCheckpoint(0);
        ctl->SetCheckpointStatus(1);
        return n;
    }
    long TempCheckpoint()
    {
        long n = log.RecordTempCheckpoint();
        log.EnableTempCheckpoint(1);
        return n;
    }
    DBM_UndoPageList& List() { return log.GetUndoList(); }
};

// Walks the log forwards from its start, as the records lie.
std::vector<DBU_Data*> Records(DBM_UndoPageList& l)
{
    std::vector<DBU_Data*> out;
    if (!l.IsActive())
        return out;
    DBU_Data* r = l.GetLogStart();
    DBM_UndoPage* page = DBM_UndoPageList::GetOwningPage(r);
    for (;;) {
        out.push_back(r);
        if (r == l.GetLogEnd())
            break;
        if (DBM_Ref(r) == page->GetLastRecord()) {
            page = DBM_Addr<DBM_UndoPage>(page->GetNextRef());
            r = DBM_Addr<DBU_Data>(page->GetFirstRecord());
        } else {
            r = DBM_Addr<DBU_Data>(DBM_Ref(r) + r->GetSize());
        }
    }
    return out;
}

TEST(UndoLog, RingLifeCycleAndSizes)
{
    DBC_UndoCtl log;
    EXPECT_EQ(log.RecordCheckpoint(nullptr), 0);  // disabled
    log.EnableUndo(1);
    DBM_UndoPageList& l = log.GetUndoList();
    EXPECT_EQ(l.GetPageCount(), 33);  // 2 MB / 64 KB + 1
    EXPECT_EQ(log.GetUndoAllocatedSize(), 33 * 65536);
    EXPECT_FALSE(l.IsActive());
    EXPECT_EQ(l.GetPosition(), nullptr);
    EXPECT_EQ(DBM_Ref(l.GetLogStart()), l.GetFirstPage()->GetFirstRecord());
    // Ready: nothing is written before the first checkpoint.
    auto* word = static_cast<uint32_t*>(DBM_ArenaHeap::Alloc(16));
    EXPECT_EQ(log.Record(word, 0), 0);
    EXPECT_EQ(log.RecordTemp(word, 0), 0);  // nothing written: 0
    EXPECT_EQ(log.RecordTempCheckpoint(), 0);
    log.SyncUndo(5);  // inactive: nothing happens
    log.SyncRedo(5);
    EXPECT_EQ(l.GetPosition(), nullptr);
    EXPECT_EQ(log.RecordCheckpoint(nullptr), 1);
    EXPECT_EQ(l.GetFirstCheckpoint(), l.GetLogStart());
    EXPECT_EQ(log.Record(word, 0), 1);
    EXPECT_EQ(log.RecordTemp(word, 8), 1);
    EXPECT_EQ(l.GetPosition()->GetSize(), 40u);
    log.EnableUndo(0);
    EXPECT_EQ(l.GetPageCount(), 0);
    EXPECT_EQ(log.GetUndoAllocatedSize(), 0);
    EXPECT_EQ(log.Record(word, 0), 0);
    DBM_ArenaHeap::Free(word, 16);
}

TEST(UndoLog, RecordsWalkBackwardsThroughTheirTrailers)
{
    UndoHistory h;
    h.Checkpoint("start");
    uint32_t* r = h.ctl->Create(1, 2);
    DBM_UndoPageList& l = h.List();
    // A creation entry, then the header copy of the new record.
    std::vector<DBU_Data*> recs = Records(l);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0]->GetValue(), 6u);      // "start" and its zero
    EXPECT_EQ(recs[0]->GetSize(), 8u + 32);  // padded to whole words
    EXPECT_EQ(recs[1]->GetFlags(), DBU_CREATE_OBJECT);
    EXPECT_EQ(recs[2]->GetFlags(), DBU_MODIFY_OBJECT | DBU_HAS_DATA);
    EXPECT_EQ(recs[2]->GetValue(), 16u);
    EXPECT_EQ(DBM_Ref(recs[1]), DBM_Ref(recs[0]) + 40);
    const uint32_t* trailer = reinterpret_cast<const uint32_t*>(recs[2]->GetData() + 16);
    EXPECT_EQ(trailer[0], recs[2]->GetFlags());
    EXPECT_EQ(trailer[1], DBM_Ref(r));
    EXPECT_EQ(trailer[2], 16u);
    EXPECT_EQ(trailer[3], h.ctl->ArenaRef());
    // Stepping back: 32 + 16 over the copy, 16 over the creation.
    EXPECT_EQ(l.ShiftLeft(), 1);
    EXPECT_EQ(l.GetPosition(), recs[1]);
    EXPECT_EQ(l.ShiftLeft(), 1);
    EXPECT_EQ(l.GetPosition(), recs[0]);
    EXPECT_EQ(l.ShiftLeft(), 0);
    EXPECT_EQ(l.ShiftRight(), 1);
    EXPECT_EQ(l.ShiftRight(), 1);
    EXPECT_EQ(l.ShiftRight(), 0);
}

TEST(UndoLog, RecordsThatDoNotFitStartOnTheNextPage)
{
    UndoHistory h;
    h.Checkpoint();
    DBM_UndoPageList& l = h.List();
    DBM_UndoPage* first = l.GetFirstPage();
    auto* block = static_cast<char*>(DBM_ArenaHeap::Alloc(65484));
    // 65,484 bytes: exactly one empty page with header and trailer.
    EXPECT_EQ(h.log.Record(block, 65484), 1);
    DBM_UndoPage* second = DBM_Addr<DBM_UndoPage>(first->GetNextRef());
    EXPECT_EQ(DBM_Ref(l.GetPosition()), second->GetFirstRecord());
    EXPECT_EQ(h.log.Record(block, 65485), 0);  // can never be held
    EXPECT_EQ(h.log.Record(block, 0), 1);      // next page again
    EXPECT_EQ(DBM_Ref(l.GetPosition()), DBM_Addr<DBM_UndoPage>(second->GetNextRef())->GetFirstRecord());
    // Backwards across the page boundary.
    EXPECT_EQ(l.ShiftLeft(), 1);
    EXPECT_EQ(DBM_Ref(l.GetPosition()), second->GetFirstRecord());
    DBM_ArenaHeap::Free(block, 65484);
}

TEST(UndoLog, UserRecordsNeedArenaMemory)
{
    UndoHistory h;
    h.Checkpoint();
    ReportWatch watch;
    uint32_t outside = 5;
    EXPECT_TRUE(ReportWatch::Throws([&] { h.log.Record(&outside, 0); }));
    EXPECT_EQ(Records(h.List()).size(), 1u);  // nothing opened
}

TEST(UndoLog, CheckpointsReplaceAndNumber)
{
    UndoHistory h;
    DBM_UndoPageList& l = h.List();
    EXPECT_EQ(h.Checkpoint(), 1);
    EXPECT_EQ(h.Checkpoint(), 1);  // nothing between: replaced, same number
    EXPECT_EQ(Records(l).size(), 1u);
    h.ctl->Create(1, 1);
    EXPECT_EQ(h.Checkpoint(), 2);
    EXPECT_EQ(h.TempCheckpoint(), 3);
    h.ctl->Create(2, 2);
    EXPECT_EQ(h.Checkpoint(), 4);
    DBU_Data* four = l.GetPosition();
    // A plain replacement takes the last number used ...
    EXPECT_EQ(h.Checkpoint(), 4);
    EXPECT_EQ(l.GetPosition(), four);
    h.ctl->Create(3, 3);
    EXPECT_EQ(h.TempCheckpoint(), 5);
    EXPECT_EQ(h.Checkpoint(), 6);
    // ... a synchronised one keeps the number of the one it replaces.
    h.log.Undo(0);
    EXPECT_EQ(h.log.GetCheckpointNumber(), 4);
    EXPECT_EQ(h.log.SyncRecordCheckpoint(), 4);
    EXPECT_FALSE(h.log.IsRedoAvailable());
    EXPECT_EQ(h.Checkpoint(), 6);  // the counter did not go back
    EXPECT_EQ(h.log.GetCheckpointNumber(), 6);
    // The user chain runs 1, 2, 6; temp checkpoints hang off it.
    std::vector<int> chain;
    for (DBU_Data* c = l.GetFirstCheckpoint(); c; c = c->GetNextCheckpoint())
        chain.push_back(c->GetNumber());
    EXPECT_EQ(chain, (std::vector<int>{1, 2, 6}));
}

TEST(UndoLog, StepUndoAndRedo)
{
    UndoHistory h;
    h.Checkpoint();
    uint32_t* a = h.ctl->Create(1, 1);
    h.Checkpoint();
    auto before = h.ctl->Snapshot();
    h.ctl->ModifyObject(a, 7, 7);
    h.TempCheckpoint();
    h.ctl->ModifyObject(a, 8, 8);
    h.ctl->ModifyData(a, 99);
    auto after = h.ctl->Snapshot();
    // Changes after the last user checkpoint are undone across the temp
    // checkpoint, and Undo stops on that user checkpoint.
    h.log.Undo(0);
    EXPECT_EQ(h.log.GetCheckpointNumber(), 2);
    EXPECT_EQ(h.List().GetPosition(), h.List().GetCurrentUserCheckpoint());
    EXPECT_EQ(h.ctl->Snapshot(), before);
    h.log.Redo(0);
    EXPECT_EQ(h.ctl->Snapshot(), after);
    EXPECT_FALSE(h.log.IsRedoAvailable());
    // Right after a checkpoint, Undo(0) undoes the whole previous step.
    h.Checkpoint();
    h.log.Undo(0);
    EXPECT_EQ(h.log.GetCheckpointNumber(), 2);
    h.log.Undo(0);
    EXPECT_EQ(h.log.GetCheckpointNumber(), 1);
    EXPECT_EQ(h.ctl->Count(), 0);
    EXPECT_FALSE(h.log.IsUndoAvailable());
    h.log.Undo(0);  // nothing left: nothing happens
    h.log.Redo(0);
    EXPECT_EQ(h.ctl->Count(), 1);
    EXPECT_EQ(h.ctl->misplaced, 0);
}

TEST(UndoLog, StepModePassesOverUserRecordsNumberedModeAppliesThem)
{
    UndoHistory h;
    auto* mem = static_cast<uint32_t*>(DBM_ArenaHeap::Alloc(32));
    mem[0] = 1, mem[1] = 10, mem[2] = 20;
    h.Checkpoint();
    h.log.Record(mem, 0);
    mem[0] = 2;
    h.log.Record(mem + 1, 8);
    mem[1] = 11, mem[2] = 21;
    h.Checkpoint();
    h.log.Undo(0);
    EXPECT_EQ(h.log.GetCheckpointNumber(), 1);
    EXPECT_EQ(mem[0], 2u);  // passed over
    EXPECT_EQ(mem[1], 11u);
    h.log.Redo(0);
    EXPECT_EQ(h.log.GetCheckpointNumber(), 2);
    EXPECT_EQ(mem[0], 2u);
    h.log.Undo(1);
    EXPECT_EQ(mem[0], 1u);
    EXPECT_EQ(mem[1], 10u);
    EXPECT_EQ(mem[2], 20u);
    h.log.Redo(2);
    EXPECT_EQ(mem[0], 2u);
    EXPECT_EQ(mem[2], 21u);
    h.log.SyncUndo(1);
    EXPECT_EQ(mem[0], 1u);
    EXPECT_EQ(h.log.GetCheckpointNumber(), 1);
    h.log.SyncRedo(2);
    EXPECT_EQ(mem[0], 2u);
    EXPECT_EQ(mem[1], 11u);
    EXPECT_EQ(h.log.GetCheckpointNumber(), 2);
    DBM_ArenaHeap::Free(mem, 32);
}

TEST(UndoLog, UserCheckpointKillsTheTempSpan)
{
    UndoHistory h;
    h.Checkpoint();
    uint32_t* a = h.ctl->Create(1, 1);
    long t = h.TempCheckpoint();
    h.ctl->ModifyObject(a, 2, 2);  // temp copy: the record was recorded in this step
    h.Checkpoint();
    int temps = 0, dead = 0;
    for (DBU_Data* r : Records(h.List())) {
        temps += (r->GetFlags() & DBU_TEMP) != 0;
        dead += (r->GetFlags() & DBU_NOP) != 0;
    }
    EXPECT_EQ(temps, 0);
    EXPECT_EQ(dead, 2);  // the temp checkpoint and the temp copy
    EXPECT_EQ(a[0] & 0xF, 0u);  // recordable again
    // Undo(t) does not stop at the dead checkpoint.
    h.log.Undo(t);
    EXPECT_EQ(h.log.GetCheckpointNumber(), 1);
    EXPECT_EQ(h.ctl->Count(), 0);
}

TEST(UndoLog, RecordingAfterUndoDropsTheRedoTail)
{
    UndoHistory h;
    long base = DBM_ArenaHeap::LiveBytes();
    h.Checkpoint();
    uint32_t* a = h.ctl->Create(1, 1);
    h.Checkpoint();
    h.ctl->ModifyData(a, 5);
    h.ctl->Create(2, 2);
    h.Checkpoint();
    h.log.Undo(0);
    EXPECT_TRUE(h.log.IsRedoAvailable());
    h.ctl->ModifyObject(a, 3, 3);
    EXPECT_FALSE(h.log.IsRedoAvailable());
    // The undone creation's block and the newer data block are released:
    // only a's block remains.
    EXPECT_EQ(DBM_ArenaHeap::LiveBytes() - base, 16u);
    EXPECT_EQ(a[0] & 0x4, 0x4u);
}

TEST(UndoLog, CheckpointLists)
{
    UndoHistory h;
    h.Checkpoint("one");
    h.ctl->Create(1, 1);
    h.Checkpoint();
    h.ctl->Create(2, 2);
    h.Checkpoint("three");
    h.ctl->Create(3, 3);
    h.Checkpoint("four");
    SCC_Array<DBU_ChkInfo> list;
    auto numbers = [&](int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i)
            out.push_back(std::to_string(list[i].number) + static_cast<const char*>(list[i].name));
        return out;
    };
    // The position stands on "four": not in the undo list, heads no redo
    // list (it is the log end).
    int n = h.log.GetUndoCheckpointArray(list);
    EXPECT_EQ(numbers(n), (std::vector<std::string>{"3three", "1one"}));
    EXPECT_EQ(h.log.GetRedoCheckpointArray(list), 0);
    h.log.Undo(0);
    n = h.log.GetUndoCheckpointArray(list);
    EXPECT_EQ(numbers(n), (std::vector<std::string>{"1one"}));
    n = h.log.GetRedoCheckpointArray(list);
    EXPECT_EQ(numbers(n), (std::vector<std::string>{"3three"}));
    EXPECT_EQ(h.log.SyncFindUndoCheckpoint(2), 1);
    EXPECT_EQ(h.log.SyncFindRedoCheckpoint(4), 1);
    EXPECT_EQ(h.log.SyncFindUndoCheckpoint(4), 0);
    h.log.Undo(0);
    h.log.Undo(0);
    EXPECT_EQ(h.log.GetUndoCheckpointArray(list), 0);
    n = h.log.GetRedoCheckpointArray(list);
    EXPECT_EQ(numbers(n), (std::vector<std::string>{"1one", "3three"}));
    // An empty name at this level is a name.
    UndoHistory e;
    SYS_String empty("");
    e.log.RecordCheckpoint(&empty);
    e.ctl->Create(1, 1);
    e.Checkpoint();
    EXPECT_EQ(e.log.GetUndoCheckpointArray(list), 1);
}

TEST(UndoLog, ReplacedFirstCheckpointWithALongerNameOpensOnTheNextPage)
{
    UndoHistory h(1);  // a ring of one page
    DBM_UndoPageList& l = h.List();
    std::string fill(65400, 'x');
    SYS_String shortName("a"), longName(fill.c_str());
    h.log.RecordCheckpoint(&shortName);
    // Walk the ring so that the first checkpoint sits at the end of a page.
    auto* block = static_cast<char*>(DBM_ArenaHeap::Alloc(65460));
    h.log.Record(block, 65460);  // next page: the ring grows
    EXPECT_EQ(l.GetPageCount(), 2);
    h.Checkpoint();
    h.log.Record(block, 65460);
    h.Checkpoint();  // gives up the first step: checkpoint 2 starts the log
    ASSERT_EQ(l.GetFirstCheckpoint()->GetNumber(), 2);
    h.log.Undo(0);
    h.log.Undo(0);
    ASSERT_EQ(l.GetPosition(), l.GetLogStart());
    uint32_t startOffset = DBM_Ref(l.GetLogStart()) & 0xFFFF;
    ASSERT_GT(startOffset + 65400 + 32, 65536u);
    EXPECT_EQ(h.log.RecordCheckpoint(&longName), 3);
    DBU_Data* first = l.GetFirstCheckpoint();
    EXPECT_EQ(first, l.GetLogStart());
    EXPECT_EQ(DBM_Ref(first) & 0xFFFF, 20u);
    EXPECT_STREQ(first->GetData(), fill.c_str());
    EXPECT_EQ(l.GetPosition(), first);
    DBM_ArenaHeap::Free(block, 65460);
}

TEST(UndoLog, SmallRingRecyclesOldStepsOrGrows)
{
    UndoHistory h(1);
    DBM_UndoPageList& l = h.List();
    EXPECT_EQ(l.GetPageCount(), 1);
    auto* block = static_cast<char*>(DBM_ArenaHeap::Alloc(20000));
    h.Checkpoint();
    // One long step fills the page and more: the only user checkpoint lies
    // in the page to be reused, so the ring grows.
    for (int i = 0; i < 4; ++i)
        h.log.Record(block, 20000);
    EXPECT_EQ(l.GetPageCount(), 2);
    EXPECT_EQ(h.log.GetUndoAllocatedSize(), 2 * 65536);
    // Short steps from now on: the oldest steps are given up instead.
    for (int i = 0; i < 40; ++i) {
        h.log.Record(block, 20000);
        h.Checkpoint();
    }
    EXPECT_EQ(l.GetPageCount(), 2);
    EXPECT_GT(l.GetFirstCheckpoint()->GetNumber(), 30);
    EXPECT_EQ(l.GetFirstCheckpoint(), l.GetLogStart());
    // What is left still undoes to the log start.
    while (h.log.IsUndoAvailable())
        h.log.Undo(0);
    EXPECT_EQ(l.GetPosition(), l.GetLogStart());
    DBM_ArenaHeap::Free(block, 20000);
}

TEST(UndoLog, InterfaceRecordsChainAndDie)
{
    UndoHistory h;
    h.Checkpoint();
    auto* node = static_cast<uint32_t*>(DBM_ArenaHeap::Alloc(16));
    auto* other = static_cast<uint32_t*>(DBM_ArenaHeap::Alloc(16));
    h.log.BeginRecordingInterface();
    DBU_Data* r1 = h.log.EndRecordingInterface(node, nullptr, h.ctl);
    h.log.BeginRecordingInterface();
    DBU_Data* o1 = h.log.EndRecordingInterface(other, nullptr, h.ctl);
    h.log.BeginRecordingInterface();
    DBU_Data* r2 = h.log.EndRecordingInterface(node, r1, nullptr);
    EXPECT_EQ(r2->GetFlags(), DBU_MODIFY_INTERFACE | DBU_CHAINED);
    EXPECT_EQ(r2->GetCtl(), h.ctl);  // taken from the older record
    h.log.DestroyInterfaceRecords(r2);
    EXPECT_EQ(r2->GetFlags(), DBU_NOP);
    EXPECT_EQ(r1->GetFlags(), DBU_NOP);
    EXPECT_EQ(o1->GetFlags(), DBU_MODIFY_INTERFACE);
    DBM_ArenaHeap::Free(node, 16);
    DBM_ArenaHeap::Free(other, 16);
}

// A node outside the arena is named by its 32-bit name in the first entry;
// a continuation names the older entry.
TEST(UndoLog, InterfaceRecordOfANodeByName)
{
    UndoHistory h;
    h.Checkpoint();
    auto* object = static_cast<uint32_t*>(DBM_ArenaHeap::Alloc(16));
    h.log.BeginRecordingInterface();
    DBU_Data* r1 = h.log.EndRecordingInterfaceNode(object, 77, h.ctl);
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(r1->GetFlags(), DBU_MODIFY_INTERFACE);
    EXPECT_EQ(r1->GetValue(), 77u);
    EXPECT_EQ(r1->GetObject(), object);
    EXPECT_EQ(r1->GetCtl(), h.ctl);
    h.log.BeginRecordingInterface();
    DBU_Data* r2 = h.log.EndRecordingInterface(object, r1, nullptr);
    EXPECT_EQ(r2->GetValue(), DBM_Ref(r1));
    h.log.DestroyInterfaceRecords(r2);
    EXPECT_EQ(r1->GetFlags(), DBU_NOP);
    // An object outside the arena cannot be named: no entry.
    uint32_t local[4] = {};
    h.log.BeginRecordingInterface();
    EXPECT_EQ(h.log.EndRecordingInterfaceNode(local, 1, h.ctl), nullptr);
    DBM_ArenaHeap::Free(object, 16);
}

TEST(UndoLog, DumpPrintsTheLog)
{
    UndoHistory h;
    SYS_String name("first");
    h.log.RecordCheckpoint(&name);
    uint32_t* a = h.ctl->Create(1, 2);
    h.TempCheckpoint();
    auto* mem = static_cast<uint32_t*>(DBM_ArenaHeap::Alloc(16));
    h.log.Record(mem, 0);
    std::string path = testing::TempDir() + "undo_dump.txt";
    {
        SFM_File f(path.c_str());
        ASSERT_TRUE(f.Open("w"));
        h.log.DumpUndoList(&f);
        f.Close();
    }
    FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string text(4096, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
    char expected[512];
    SYS_Ref cp = DBM_Ref(h.List().GetFirstCheckpoint());
    SYS_Ref pos = DBM_Ref(h.List().GetPosition());
    SYS_Ref temp = DBM_Ref(h.List().GetCurrentTempCheckpoint());
    std::snprintf(expected, sizeof expected,
                  "Current object:          %08x\nCurrent user checkpoint: %08x\nCurrent temp checkpoint: %08x\n"
                  "Last checkpoint # used : 2\n\nCheckpoint->%x\tNumber:1\tfirst\n"
                  "\t\tCreateObject->%8x\tdata->%8x\tRec\n\t\tModifyObject->%8x\tsize: %8d\tRec\n"
                  "\nTempCheckpoint->%x\tNumber:2\n\t\tModUsrFixDat->%8x\tvalue:%8x\n",
                  pos, cp, temp, temp, DBM_Ref(a), 0u, DBM_Ref(a), 16, 0u, DBM_Ref(mem), 0u);
    EXPECT_EQ(text, expected);
    DBM_ArenaHeap::Free(mem, 16);
}

// Random histories: creations, deletions, object and data changes and
// user records under random user and temp checkpoints. Undoing everything
// gives the records of the first checkpoint byte for byte, redoing
// everything those of the last; every step in between matches its
// checkpoint's snapshot.
TEST(UndoLog, RandomHistoriesReplayExactly)
{
    long base = DBM_ArenaHeap::LiveBytes();
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed);
        UndoHistory h;
        auto* mem = static_cast<uint32_t*>(DBM_ArenaHeap::Alloc(64));
        std::vector<uint32_t*> live;
        using Snap = std::map<SYS_Ref, std::array<uint32_t, 5>>;
        std::vector<Snap> snaps;
        std::vector<std::array<uint32_t, 16>> mems;
        auto memSnap = [&] {
            std::array<uint32_t, 16> m;
            std::memcpy(m.data(), mem, 64);
            return m;
        };
        // Checkpoints from the first to the current one (a checkpoint that
        // replaces the current one keeps the count).
        auto chainLength = [&] {
            size_t n = 0;
            for (DBU_Data* c = h.List().GetFirstCheckpoint(); c; c = c->GetNextCheckpoint()) {
                ++n;
                if (c == h.List().GetCurrentUserCheckpoint())
                    break;
            }
            return n;
        };
        for (int i = 0; i < 5; ++i)
            live.push_back(h.ctl->Create(rng(), rng()));
        h.Checkpoint();
        snaps.push_back(h.ctl->Snapshot());
        mems.push_back(memSnap());
        for (int op = 0; op < 600; ++op) {
            int k = static_cast<int>(rng() % 100);
            if (k < 20 || live.empty()) {
                live.push_back(h.ctl->Create(rng(), rng()));
            } else if (k < 35) {
                size_t i = rng() % live.size();
                h.ctl->Delete(live[i]);
                live.erase(live.begin() + static_cast<long>(i));
            } else if (k < 55) {
                h.ctl->ModifyObject(live[rng() % live.size()], rng(), rng());
            } else if (k < 70) {
                h.ctl->ModifyData(live[rng() % live.size()], rng());
            } else if (k < 80) {
                // Temp user records die with their span, so only lasting
                // ones here.
                uint32_t at = rng() % 14, n = 4 * (rng() % 3);
                h.log.Record(mem + at, n);
                mem[at] = rng();
                if (n == 8)
                    mem[at + 1] = rng();
            } else if (k < 88) {
                h.TempCheckpoint();
            } else if (k < 96) {
                h.Checkpoint();
                size_t n = chainLength();
                snaps.resize(n - 1);
                mems.resize(n - 1);
                snaps.push_back(h.ctl->Snapshot());
                mems.push_back(memSnap());
            } else if (h.log.IsUndoAvailable()) {
                // Undo a few steps and carry on from there: the redo tail dies.
                int steps = 1 + static_cast<int>(rng() % 3);
                for (int s = 0; s < steps && h.log.IsUndoAvailable(); ++s)
                    h.log.Undo(0);
                long at = h.log.GetCheckpointNumber();
                std::vector<long> numbers;
                for (DBU_Data* c = h.List().GetFirstCheckpoint(); c; c = c->GetNextCheckpoint()) {
                    numbers.push_back(c->GetNumber());
                    if (c->GetNumber() == at)
                        break;
                }
                snaps.resize(numbers.size());
                mems.resize(numbers.size());
                ASSERT_EQ(h.ctl->Snapshot(), snaps.back()) << "seed " << seed;
                live.clear();
                for (auto& [r, w] : snaps.back())
                    live.push_back(DBM_Addr<uint32_t>(r));
                // User records are passed over in step mode: take the
                // memory back to the checkpoint's state by hand.
                std::memcpy(mem, mems.back().data(), 64);
            }
        }
        h.Checkpoint();
        snaps.resize(chainLength() - 1);
        mems.resize(snaps.size());
        snaps.push_back(h.ctl->Snapshot());
        mems.push_back(memSnap());
        // Step by step back to the first checkpoint, then forward again.
        std::vector<long> numbers;
        for (DBU_Data* c = h.List().GetFirstCheckpoint(); c; c = c->GetNextCheckpoint())
            numbers.push_back(c->GetNumber());
        ASSERT_EQ(numbers.size(), snaps.size());
        for (size_t s = snaps.size() - 1; s > 0; --s) {
            h.log.Undo(0);
            ASSERT_EQ(h.log.GetCheckpointNumber(), numbers[s - 1]);
            ASSERT_EQ(h.ctl->Snapshot(), snaps[s - 1]) << "seed " << seed << " step " << s;
        }
        for (size_t s = 1; s < snaps.size(); ++s) {
            h.log.Redo(0);
            ASSERT_EQ(h.ctl->Snapshot(), snaps[s]) << "seed " << seed << " step " << s;
        }
        // Numbered replay takes the user records along.
        std::memcpy(mem, mems.back().data(), 64);
        h.log.Undo(numbers.front());
        EXPECT_EQ(h.ctl->Snapshot(), snaps.front());
        EXPECT_EQ(memSnap(), mems.front());
        h.log.Redo(numbers.back());
        EXPECT_EQ(h.ctl->Snapshot(), snaps.back());
        EXPECT_EQ(memSnap(), mems.back());
        h.log.SyncUndo(numbers.front());
        EXPECT_EQ(h.ctl->Snapshot(), snaps.front());
        h.log.SyncRedo(numbers.back());
        EXPECT_EQ(h.ctl->Snapshot(), snaps.back());
        EXPECT_EQ(h.ctl->misplaced, 0);
        DBM_ArenaHeap::Free(mem, 64);
    }
    EXPECT_EQ(DBM_ArenaHeap::LiveBytes(), base);
}

}  // namespace
