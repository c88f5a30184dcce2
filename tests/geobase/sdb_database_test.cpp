// Database object and layers: highlight tables, layer stacks and covering
// lists, visibility and colours with their undo, sketch lists, the default
// database, checked indices, and journalled records through the controls.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "report_watch.h"
#include "sdb_database.h"

namespace {

struct TestDB final : DBS_Database {
    TestDB(long types, long layers, long colours) : DBS_Database(types, layers, colours) {}
    DBS_Database* GetDB() override { return this; }
};

// An application control with a selection mark that NotifyAll reads.
struct AppCtl final : DBC_Ctl {
    void AddToPageMap(DBT_PageMap&) const override {}
    void CollectGarbagePass1() override {}
    void CollectGarbagePass2() override {}
    void CollectGarbagePass3() override {}
    long GetAllocatedSize() override { return 0; }
    DBS_Database* GetDB() override { return SDB::GetDBList().GetLast(); }
    long GetObjectCount() const override { return objects; }
    long GetUsedSize() override { return 0; }
    void TestIntegrity(DBT_IntegrityTest&) override {}
    int IsSelChanged() const override { return selChanged; }
    void SetSelChanged(int on) override { selChanged = on; }
    void Notify(int code) override { notified.push_back(code); }
    void UnselectAll() override { ++unselects; }
    long GetSelectedCount(int) const override { return 2; }

    int selChanged = 0;
    long objects = 0;
    int unselects = 0;
    std::vector<int> notified;
};

// Counts the notifications of a notifier by code.
struct Listener : SCC_EventNode<int> {
    explicit Listener(SCC_Notifier& n) { Append(&n); }
    int OnNotification(int code, int*) override
    {
        codes.push_back(code);
        return 0;
    }
    std::vector<int> codes;
};

uint32_t* W(void* p)
{
    return static_cast<uint32_t*>(p);
}

TEST(Database, HighlightTablesPairColoursEightStepsApart)
{
    struct Case {
        const char* name;
        long count;
        std::vector<long> table;
    } cases[] = {
        {"none", 0, {}},
        {"one, the main program's", 1, {14}},
        {"sixteen", 16, {14, -7, -6, -5, -4, -3, -2, -1, 7, 1, 2, 3, 4, 5, 6, 7}},
        {"thirty-two", 32, {14, 9,  10, 11, 12, 13, 14, 15, 15, 1,  2,  3,  4,  5,  6,  7,
                            24, 25, 26, 27, 28, 29, 30, 31, 16, 17, 18, 19, 20, 21, 22, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* db = new TestDB(2, 1, c.count);
        ASSERT_EQ(db->GetHighlightColorCount(), c.count);
        for (long i = 0; i < c.count; ++i)
            EXPECT_EQ(db->GetHighlightColor(i), c.table[static_cast<size_t>(i)]) << i;
        delete db;
    }
}

TEST(Database, ConstructionSetsTheDocumentedState)
{
    auto* db = new TestDB(4, 3, 1);
    EXPECT_EQ(db->GetCtlCount(), 4);
    EXPECT_EQ(db->GetLayerCount(), 3);
    EXPECT_EQ(db->IsDBModified(), 0);
    EXPECT_EQ(db->GetSketchColor(), 14);
    EXPECT_EQ(db->GetXORSketchColor(), 15);
    EXPECT_EQ(db->IsSketchVisible(), 1);
    EXPECT_EQ(db->GetBackgroundColor(0), 0);
    EXPECT_EQ(db->GetSelectColor(0), 15);
    EXPECT_EQ(db->GetAllowSaveGarbageFlag(), 1);
    for (long t = 0; t < 4; ++t)
        EXPECT_EQ(db->IsVisible(t), 1);
    EXPECT_EQ(db->IsEmpty(), 1);
    EXPECT_STREQ(static_cast<const char*>(db->GetLayer(2)->GetTypeTitle()), "Layer 2, Depth 0");
    EXPECT_STREQ(static_cast<const char*>(db->GetDBName()), "Movaneth");
    SYS_String name;
    db->GetLayerName(3, &name);
    EXPECT_STREQ(static_cast<const char*>(name), "Layer_3");
    EXPECT_EQ(SDB::GetDBList().GetLast(), db);
    delete db;
    auto* bare = new TestDB(0, 0, 0);
    EXPECT_EQ(bare->IsEmpty(), 1);
    delete bare;
}

TEST(Layers, StacksListedInEveryLayerTheyCover)
{
    auto* db = new TestDB(2, 3, 1);
    EXPECT_EQ(db->GetMultiLayer(0)->GetStackSlots(), 3);
    EXPECT_EQ(db->GetMultiLayer(1)->GetStackSlots(), 2);
    EXPECT_EQ(db->GetMultiLayer(2)->GetStackSlots(), 1);
    DBL_Layer* s = db->CreateLayerStack(0, 2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetLayerNumber(), 0);
    EXPECT_EQ(s->GetLayerDepth(), 2);
    EXPECT_EQ(db->CreateLayerStack(0, 2), s);
    for (long layer = 0; layer < 3; ++layer) {
        DBL_Layer** list = nullptr;
        ASSERT_EQ(db->GetAllLayers(layer, &list), 2) << layer;
        EXPECT_EQ(list[0], db->GetLayer(static_cast<int>(layer)));
        EXPECT_EQ(list[1], s);
    }
    EXPECT_EQ(db->CreateLayer(), 3);
    EXPECT_EQ(db->GetMultiLayer(3)->GetStackSlots(), 1);
    EXPECT_EQ(db->GetMultiLayer(0)->GetStackSlots(), 4);
    EXPECT_EQ(db->GetMultiLayer(2)->GetStackSlots(), 2);
    DBL_Layer** list = nullptr;
    EXPECT_EQ(db->GetAllLayers(3, &list), 1);  // the old stack does not reach it
    delete db;
}

TEST(Layers, DepthWalkAndInheritedJournalBits)
{
    auto* db = new TestDB(1, 4, 1);
    DBL_MultiLayer* ml = db->GetMultiLayer(0);
    db->GetLayer(0)->EnableUndo(1);
    db->GetLayer(0)->SetCheckpointStatus(1);
    DBL_Layer* d3 = db->CreateLayerStack(0, 3);
    DBL_Layer* d1 = db->CreateLayerStack(0, 1);
    EXPECT_EQ(ml->GetLowestDepth(), 1);
    EXPECT_EQ(ml->GetHighestDepth(), 3);
    std::vector<long> walked;
    ml->ForEachStack([&](DBL_Layer* l) { walked.push_back(l->GetLayerDepth()); });
    EXPECT_EQ(walked, (std::vector<long>{0, 1, 3}));
    EXPECT_EQ(d3->GetUndoState(), 5u);  // undo enabled and checkpoint set, copied
    EXPECT_EQ(d1->GetUndoState(), 5u);
    EXPECT_EQ(db->GetLayer(1)->GetUndoState(), 0u);
    delete db;
}

// Indices outside a table are reported and never followed.
TEST(Database, IndicesOutsideTheTablesAreReported)
{
    auto* db = new TestDB(3, 2, 2);
    ReportWatch watch;
    DBL_Layer** list = reinterpret_cast<DBL_Layer**>(&watch);
    const std::vector<std::function<void()>> calls = {
        [&] { db->GetHighlightColor(2); },
        [&] { db->SetHighlightColor(1, -1); },
        [&] { db->IsVisible(3); },
        [&] { db->SetVisible(-1, 0, -1); },
        [&] { db->SetColor(0, 3, 5); },
        [&] { db->CreateLayerStack(2, 0); },
        [&] { db->CreateLayerStack(1, 1); },
        [&] { db->GetAllLayers(-1, &list); },
        [&] { db->GetLayer(0)->InsertGeomIntoScanner(nullptr, 3); },
        [&] { SDB::RegisterCtl(nullptr, 3); },
    };
    for (const auto& call : calls)
        EXPECT_TRUE(ReportWatch::Throws(call));
    EXPECT_EQ(watch.Count("Bad parameter"), static_cast<int>(calls.size()));
    EXPECT_EQ(db->GetHighlightColor(1), -7);  // the good entries are untouched
    EXPECT_EQ(db->IsDBModified(), 0);
    delete db;
    EXPECT_TRUE(ReportWatch::Throws([] { SDB::RegisterCtl(nullptr, 0); }));  // no database
}

TEST(Database, VisibilityAndColoursReachTheirTableOnly)
{
    auto* db = new TestDB(3, 4, 1);
    db->SetVisible(1, 0, -1);
    EXPECT_EQ(db->IsVisible(1), 0);
    EXPECT_EQ(db->GetLayer(2)->IsGeomVisible(1), 1);
    db->SetVisible(1, 0, 2);
    EXPECT_EQ(db->GetLayer(2)->IsGeomVisible(1), 0);
    EXPECT_EQ(db->GetLayer(1)->IsGeomVisible(1), 1);
    EXPECT_EQ(db->IsVisible(2), 1);
    db->SetDBModified(0);
    db->SetVisible(1, 1, 4);  // no such layer: nothing
    db->SetColor(4, 1, 9);
    EXPECT_EQ(db->IsDBModified(), 0);
    DBL_Layer* l = db->GetLayer(0);
    EXPECT_EQ(l->GetGeomColor(3), 0);
    l->SetGeomColor(3, 9);
    EXPECT_EQ(db->IsDBModified(), 0);
    db->SetColor(0, 2, 9);
    EXPECT_EQ(l->GetGeomColor(2), 9);
    EXPECT_EQ(db->IsDBModified(), 1);
    l->SetSpecialColor(2, 4);
    EXPECT_EQ(l->GetSpecialColor(2), 4);
    l->SetDefaultSpecialColor();
    EXPECT_EQ(l->GetSpecialColor(2), 9);
    {
        ReportWatch watch;
        EXPECT_TRUE(ReportWatch::Throws([&] { db->SetSelectColor(-2); }));
        EXPECT_EQ(watch.Count("In DBS_Database::SetSelectColor(), Bad color"), 1);
    }
    delete db;
}

// With undo on and a checkpoint recorded, a display change writes one user
// record of the old word, and a numbered undo restores it.
TEST(Database, VisibilityAndColourRestoredByUndo)
{
    auto* db = new TestDB(2, 2, 1);
    DBM_UndoPageList& log = db->GetUndoList();
    DBL_Layer* l = db->GetLayer(1);
    l->SetGeomVisible(1, 0);  // undo off: no record
    EXPECT_EQ(log.GetPosition(), nullptr);
    l->SetGeomVisible(1, 1);
    db->EnableDBUndo(1);
    long first = db->RecordCheckpoint(SYS_String(""));
    ASSERT_NE(first, 0);
    DBU_Data* cp = log.GetPosition();
    l->SetGeomVisible(1, 0);
    ASSERT_NE(log.GetPosition(), cp);
    EXPECT_TRUE(log.GetPosition()->IsUserRecord());
    EXPECT_EQ(log.GetPosition()->GetValue(), 4u);
    EXPECT_EQ(*reinterpret_cast<const int32_t*>(log.GetPosition()->GetData()), 1);
    l->SetLayerVisible(0);
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(log.GetPosition()->GetData()), 0x6u);
    db->SetColor(1, 0, 12);
    db->RecordCheckpoint(SYS_String("after"));
    EXPECT_EQ(l->IsLayerVisible(), 0);
    db->Undo(first);
    EXPECT_EQ(l->IsGeomVisible(1), 1);
    EXPECT_EQ(l->IsLayerVisible(), 1);
    EXPECT_EQ(l->GetGeomColor(0), 0);
    db->Redo(first + 1);
    EXPECT_EQ(l->IsGeomVisible(1), 0);
    EXPECT_EQ(l->GetGeomColor(0), 12);
    db->EnableDBUndo(0);
    delete db;
}

TEST(Database, SketchListsRunNewestFirst)
{
    auto* db = new TestDB(1, 1, 1);
    auto* a = db->CreateTempGeom(12, SGN_POLYGON);
    auto* b = db->CreateTempGeom(12, SGN_POLYGON);
    auto* c = db->CreateTempGeom(12, SGN_CIRCLE);
    EXPECT_EQ(db->GetNextSketch(nullptr), nullptr);
    db->AddSketch(a);
    db->AddSketch(a);  // alone in the list: still once
    EXPECT_EQ(db->GetNextSketch(a), nullptr);
    db->AddSketch(b);
    db->AddSketch(c);
    auto walk = [&](DBD_GeomHdr* (DBS_Database::*next)(DBD_GeomHdr*) const) {
        std::vector<DBD_GeomHdr*> v;
        for (DBD_GeomHdr* g = (db->*next)(nullptr); g && v.size() < 8; g = (db->*next)(g))
            v.push_back(g);
        return v;
    };
    EXPECT_EQ(walk(&DBS_Database::GetNextSketch), (std::vector<DBD_GeomHdr*>{c, b, a}));
    db->AddSketch(b);
    EXPECT_EQ(walk(&DBS_Database::GetNextSketch), (std::vector<DBD_GeomHdr*>{b, c, a}));
    EXPECT_EQ(W(b)[0] & 0x300, 0x100u);
    db->AddXORSketch(b);
    EXPECT_EQ(W(b)[0] & 0x300, 0x200u);
    EXPECT_EQ(walk(&DBS_Database::GetNextSketch), (std::vector<DBD_GeomHdr*>{c, a}));
    EXPECT_EQ(walk(&DBS_Database::GetNextXORSketch), (std::vector<DBD_GeomHdr*>{b}));
    // Deleting a sketch takes it out of its list.
    DBC_TempGeomCtl* temp = db;
    temp->DeleteObject(a);
    EXPECT_EQ(walk(&DBS_Database::GetNextSketch), (std::vector<DBD_GeomHdr*>{c}));
    EXPECT_EQ(temp->GetGeomCount(), 2);
    delete db;
}

TEST(Database, DefaultDatabaseFollowsTheList)
{
    Listener list(SDB::GetDBList());
    auto* a = new TestDB(1, 1, 1);
    auto* b = new TestDB(1, 1, 1);
    EXPECT_EQ(list.codes, (std::vector<int>{1, 1}));
    EXPECT_EQ(SDB::GetNextDB(nullptr), a);
    EXPECT_EQ(SDB::GetNextDB(a), b);
    EXPECT_EQ(SDB::GetNextDB(b), nullptr);
    SDB::SetDefaultDB(a);
    SDB::SetTempDB();
    SDB::SetPrimeDB();
    EXPECT_EQ(SDB::GetDefaultDB(), a);
    SDB::UseTempDB(b);
    EXPECT_EQ(SDB::GetDefaultDB(), b);
    SDB::SetPrimeDB();
    EXPECT_EQ(SDB::GetDefaultDB(), a);
    SDB::SetTempDB();
    EXPECT_EQ(SDB::GetDefaultDB(), b);
    SDB::UseTempDB(nullptr);
    EXPECT_EQ(SDB::GetDefaultDB(), a);
    list.codes.clear();
    a->SetDBSelected(1);
    a->SetDBSelected(1);
    EXPECT_EQ(list.codes, (std::vector<int>{3}));
    list.codes.clear();
    delete a;  // the default and first database: none is left default
    EXPECT_EQ(list.codes, (std::vector<int>{2}));
    EXPECT_EQ(SDB::GetDefaultDB(), nullptr);
    EXPECT_EQ(SDB::GetPrimeDB(), nullptr);
    EXPECT_EQ(SDB::GetDBList().GetFirst(), b);
    delete b;
    EXPECT_EQ(SDB::GetDBList().GetFirst(), nullptr);
}

TEST(Database, RegisteredControlsAnswerForTheDatabase)
{
    auto* db = new TestDB(3, 1, 1);
    auto* c = new AppCtl;
    ASSERT_EQ(SDB::RegisterCtl(c, 2), 1);
    EXPECT_EQ(db->GetCtl(2), c);
    EXPECT_EQ(db->GetSelectedCount(), 2);
    c->objects = 1;
    EXPECT_EQ(db->IsEmpty(), 0);
    Listener sel(*db->GetSelChangeEvent());
    c->selChanged = 1;
    db->NotifyAll(7);
    EXPECT_EQ(c->selChanged, 1);
    EXPECT_TRUE(sel.codes.empty());
    db->NotifyAll(4);
    EXPECT_EQ(c->selChanged, 0);
    EXPECT_EQ(sel.codes, (std::vector<int>{0}));
    EXPECT_EQ(c->notified, (std::vector<int>{7, 4}));
    db->SetDBSelected(1);
    db->UnselectAll();
    EXPECT_EQ(c->unselects, 1);
    EXPECT_EQ(db->IsDBSelected(), 0);
    delete c;
    delete db;
}

struct OriginWatch : VIRT_ONARG {
    void Call(void*) override { ++calls; }
    int calls = 0;
};

TEST(Database, OriginIsPublishedOnlyBySetOrigin)
{
    auto* db = new TestDB(1, 1, 1);
    OriginWatch watch;
    DBS_Database::origin_sync.GetCallbacks().AddHead(&watch);
    db->SetOriginX(5);
    EXPECT_EQ(db->GetOrigin().x, 5);
    EXPECT_EQ(watch.calls, 0);
    db->SetOrigin(SYS_Point(7, 8));
    db->SetOrigin(SYS_Point(7, 8));  // the value the group holds: no callback
    EXPECT_EQ(watch.calls, 1);
    EXPECT_EQ(DBS_Database::origin_sync.Get().y, 8);
    DBS_Database::origin_sync.GetCallbacks().Remove(&watch);
    delete db;
}

}  // namespace

namespace {

// A database made default with undo on and a first checkpoint.
struct UndoDB {
    UndoDB(long types, long layers) : db(new TestDB(types, layers, 1))
    {
        SDB::SetDefaultDB(db);
        db->EnableDBUndo(1);
        first = db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr));
    }
    ~UndoDB()
    {
        db->EnableDBUndo(0);
        delete db;
    }
    TestDB* db;
    long first;
};

DBU_Data* before(DBU_Data* r)
{
    return reinterpret_cast<DBU_Data*>(reinterpret_cast<char*>(r) - 16);
}

TEST(Records, CreationIsJournalledOncePerStep)
{
    UndoDB u(2, 2);
    DBS_Database* db = u.db;
    DBM_UndoPageList& log = db->GetUndoList();
    db->RecordTempCheckpoint();
    auto* g = db->CreateGeom(36, 1, SGN_POLYGON, 0);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(W(g)[0] & 0xF, 0x5u);
    DBU_Data* copy = log.GetPosition();
    EXPECT_EQ(copy->GetKind(), DBU_MODIFY_OBJECT);
    EXPECT_EQ(copy->GetValue(), 24u);
    EXPECT_EQ(copy->GetObject(), g);
    EXPECT_EQ(before(copy)->GetFlags(), DBU_CREATE_OBJECT | DBU_GEOM_CTL);
    EXPECT_EQ(db->IsDBModified(), 1);
    DBL_Layer* l = db->GetLayer(1);
    EXPECT_EQ(static_cast<DBM_LayerPage*>(DBM_Page::Of(g))->GetLayerNumber(), 1);
    EXPECT_EQ(DBM_Page::Of(g)->GetCtl(), static_cast<DBC_Ctl*>(l));
    EXPECT_EQ(l->RecordModifyObject(g), 1);  // an explicit change always writes
    // A control without undo writes nothing and leaves the state bits clear.
    l->EnableUndo(0);
    auto* quiet = db->CreateGeom(12, 1, SGN_CIRCLE, 0);
    EXPECT_EQ(W(quiet)[0] & 0xF, 0u);
    EXPECT_EQ(l->RecordModifyData(quiet), 0);
    // A string: creation and header copy of 8 bytes.
    auto* s = db->CreateString(5);
    EXPECT_EQ(W(s)[0] & 0xF, 0x5u);
    EXPECT_EQ(log.GetPosition()->GetValue(), 8u);
    EXPECT_EQ(before(log.GetPosition())->GetKind(), DBU_CREATE_OBJECT);
}

TEST(Records, DeletionKeepsTheBlockOnlyWhenJournalled)
{
    UndoDB u(1, 1);
    DBS_Database* db = u.db;
    DBL_Layer* l = db->GetLayer(0);
    // No checkpoint set on the layer: the block is freed at once.
    l->SetCheckpointStatus(0);
    auto* g = db->CreateGeom(36, 0, SGN_POLYGON, 0);
    uint32_t block = W(g)[1];
    db->DeleteGeom(g);
    EXPECT_EQ(l->GetDataList().GetExactHead(36), block);
    EXPECT_EQ(l->GetGeomCount(), 0);
    // Journalled: an undo gives the header back at its address, with its block.
    l->SetCheckpointStatus(1);
    g = db->CreateGeom(36, 0, SGN_POLYGON, 0);
    block = W(g)[1];
    W(DBM_Addr(block))[10] = 77;  // first item's x
    long cp = db->RecordCheckpoint(SYS_String("before delete"));
    db->DeleteGeom(g);
    EXPECT_EQ(l->GetGeomCount(), 0);
    EXPECT_NE(W(g)[0] & DBM_FREE_MARK, 0u);
    db->RecordCheckpoint(SYS_String("after"));
    Listener events(*db->GetUndoRedoEvent());
    db->Undo(0);
    EXPECT_EQ(events.codes.size(), 1u);
    EXPECT_EQ(db->GetUndoList().GetCheckpointNumber(), cp);
    EXPECT_EQ(l->GetGeomCount(), 1);
    EXPECT_EQ(W(g)[0] & DBM_FREE_MARK, 0u);
    EXPECT_EQ(W(g)[1], block);
    EXPECT_EQ(W(DBM_Addr(block))[10], 77u);
    db->Redo(0);
    EXPECT_EQ(l->GetGeomCount(), 0);
    db->Undo(cp);  // numbered: no event
    EXPECT_EQ(events.codes.size(), 2u);
    // A deletion the log cannot take frees the block instead of losing it.
    db->EnableDBUndo(0);
    l->EnableUndo(1);
    l->SetCheckpointStatus(1);
    g = db->CreateGeom(48, 0, SGN_POLYGON, 0);
    block = W(g)[1];
    db->DeleteGeom(g);
    EXPECT_EQ(l->GetDataList().GetExactHead(48), block);
}

TEST(Records, GroupUndoStopsAtItsCheckpointOrTheLogStart)
{
    UndoDB u(1, 1);
    DBS_Database* db = u.db;
    std::vector<long> cps;
    for (int i = 0; i < 4; ++i) {
        db->CreateGeom(12, 0, SGN_POLYGON, 0);
        cps.push_back(db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr)));
    }
    DBL_Layer* l = db->GetLayer(0);
    Listener events(*db->GetUndoRedoEvent());
    db->GroupUndo(cps[1]);
    EXPECT_EQ(db->GetUndoList().GetCheckpointNumber(), cps[1]);
    EXPECT_EQ(l->GetGeomCount(), 2);
    EXPECT_EQ(events.codes.size(), 1u);
    db->GroupRedo(cps[1]);  // redoes the step that starts at that checkpoint
    EXPECT_EQ(l->GetGeomCount(), 3);
    // Numbers the walked side does not hold end at the end of the log.
    db->GroupUndo(999);
    EXPECT_EQ(l->GetGeomCount(), 0);
    EXPECT_EQ(db->GetUndoList().IsUndoAvailable(), 0);
    db->GroupRedo(999);
    EXPECT_EQ(l->GetGeomCount(), 4);
    EXPECT_EQ(db->GetUndoList().IsRedoAvailable(), 0);
    EXPECT_EQ(events.codes.size(), 4u);
}

// Random histories through the controls and user records under random user
// and temporary checkpoints: undoing all gives the first snapshot back
// byte for byte, redoing all the last.
struct Tracked {
    uint32_t ref;
    int layer;   // -1 for a string
};

class History {
public:
    explicit History(unsigned seed) : u(3, 2), rng(seed) {}

    // Live records by address: header words (without the undo state bits,
    // which are bookkeeping of the log) and the payload of the block; with
    // `user`, the journalled display words too.
    std::map<uint32_t, std::vector<uint32_t>> Snapshot(bool user) const
    {
        std::map<uint32_t, std::vector<uint32_t>> m;
        for (const Tracked& t : all) {
            const uint32_t* h = DBM_Addr<uint32_t>(t.ref);
            if (h[0] & DBM_FREE_MARK)
                continue;
            std::vector<uint32_t> v{h[0] & ~0xFu, h[1]};
            const uint32_t* d = DBM_Addr<uint32_t>(h[1]);
            if (t.layer >= 0) {
                v.insert(v.end(), h + 2, h + 6);
                v.push_back(d[1]);
                v.push_back(d[2]);
                v.insert(v.end(), d + 10, d + 10 + 3 * d[1]);
            } else {
                v.push_back(d[1]);
                const unsigned char* text = reinterpret_cast<const unsigned char*>(d + 2);
                v.insert(v.end(), text, text + d[1]);
            }
            m[t.ref] = v;
        }
        if (user)
            for (int n = 0; n < 2; ++n) {
                DBL_Layer* l = u.db->GetLayer(n);
                m[n] = {l->GetLayerFlags(), static_cast<uint32_t>(l->GetGeomColor(0)),
                        static_cast<uint32_t>(l->GetGeomColor(2))};
            }
        return m;
    }

    // One random operation; checkpoints only with `checkpoints`.
    void Step(bool checkpoints = true)
    {
        DBS_Database* db = u.db;
        int op = Pick(checkpoints ? 12 : 10);
        if (op <= 1) {
            int n = Pick(2);
            auto* g = db->CreateGeom(12 * (1 + Pick(6)), n, SGN_POLYGON, 0);
            uint32_t* d = DBM_Addr<uint32_t>(W(g)[1]);
            d[1] = 1 + Pick(static_cast<int>(d[0]));
            // Random coordinates; the third word of a point names its misc
            // record and stays null.
            for (uint32_t i = 0; i < d[1] * 3; ++i)
                d[10 + i] = i % 3 == 2 ? 0 : rng();
            all.push_back({DBM_Ref(g), n});
        } else if (op == 2) {
            if (uint32_t* h = Live(0))
                db->DeleteGeom(reinterpret_cast<DBD_GeomHdr*>(h));
        } else if (op == 3) {
            if (uint32_t* h = Live(Pick(2) ? 0 : -1)) {
                DBC_RecordHeaderState(h);
                h[0] ^= 0x80;
            }
        } else if (op <= 5) {
            if (uint32_t* h = Live(0)) {
                uint32_t* d = Writable(h);
                d[10 + 3 * Pick(static_cast<int>(d[1])) + Pick(2)] = rng();
            }
        } else if (op == 6) {
            auto* s = db->CreateString(1 + Pick(40));
            uint32_t* d = DBM_Addr<uint32_t>(W(s)[1]);
            std::memset(d + 2, 'a' + Pick(26), d[1]);
            all.push_back({DBM_Ref(s), -1});
        } else if (op == 7) {
            if (uint32_t* h = Live(-1))
                db->DeleteString(reinterpret_cast<DBD_StringHdr*>(h));
        } else if (op == 8) {
            if (uint32_t* h = Live(-1)) {
                uint32_t* d = Writable(h);
                reinterpret_cast<char*>(d + 2)[Pick(static_cast<int>(d[1]))] = 'z';
            }
        } else if (op == 9) {
            DBL_Layer* l = db->GetLayer(Pick(2));
            if (Pick(2))
                l->SetGeomColor(Pick(2) * 2, Pick(100));
            else
                l->SetLayerVisible(Pick(2));
        } else if (op == 10) {
            db->RecordTempCheckpoint();
        } else {
            db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr));
        }
    }

    UndoDB u;
    std::vector<Tracked> all;

private:
    int Pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    // A random live record of a kind (0 geometry, -1 string), or null.
    uint32_t* Live(int kind)
    {
        std::vector<uint32_t*> live;
        for (const Tracked& t : all)
            if ((t.layer >= 0) == (kind >= 0) && !(DBM_Addr<uint32_t>(t.ref)[0] & DBM_FREE_MARK))
                live.push_back(DBM_Addr<uint32_t>(t.ref));
        return live.empty() ? nullptr : live[static_cast<size_t>(Pick(static_cast<int>(live.size())))];
    }
    // The undo hook of a data change: the first change of a step hands the
    // block to the log and continues on a private copy.
    uint32_t* Writable(uint32_t* h)
    {
        DBC_Ctl* ctl = DBM_Page::Of(h)->GetCtl();
        const int temp = u.db->IsTempCheckpointEnabled();
        int fresh = 0;
        if (!(h[0] & 0x8)) {
            if (ctl->RecordModifyData(h)) {
                h[0] |= 0x8 | (temp ? 0x2 : 0);
                fresh = 1;
            }
        } else if (!(h[0] & 0x2) && temp && ctl->RecordModifyTempData(h)) {
            h[0] |= 0x2;
            fresh = 1;
        }
        uint32_t* d = DBM_Addr<uint32_t>(h[1]);
        if (!fresh)
            return d;
        // The copy keeps its own capacity word; a geometry block its header.
        uint32_t* copy = nullptr;
        uint32_t n = 0;
        if (ctl->IsGeomCtl()) {
            copy = W(static_cast<DBC_GeomCtl*>(ctl)->CreateData(d[0] * 12));
            n = 10 + d[1] * 3;
        } else {
            copy = W(static_cast<DBC_StringCtl*>(ctl)->CreateData(d[1]));
            n = 2 + (d[1] + 3) / 4;
        }
        if (!copy)
            return d;
        for (uint32_t i = 1; i < n; ++i)
            copy[i] = d[i];
        if (ctl->IsGeomCtl())
            copy[3] = DBM_Ref(h);
        h[1] = DBM_Ref(copy);
        return copy;
    }

    std::mt19937 rng;
};

TEST(Records, RandomHistoriesUndoToTheFirstSnapshotAndRedoToTheLast)
{
    // No check of the libraries fails on the way (an address outside the
    // record arena would be one).
    ReportWatch watch;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        History h(seed);
        DBS_Database* db = h.u.db;
        // Records made before the log was active are part of the start.
        db->EnableDBUndo(0);
        for (int i = 0; i < 6; ++i)
            h.Step();
        db->EnableDBUndo(1);
        long first = db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr));
        auto start = h.Snapshot(true);
        auto startRecords = h.Snapshot(false);
        for (int i = 0; i < 300; ++i)
            h.Step();
        long last = db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr));
        auto end = h.Snapshot(true);
        ASSERT_NE(start, end);
        db->Undo(first);
        EXPECT_EQ(h.Snapshot(true), start);
        db->Redo(last);
        EXPECT_EQ(h.Snapshot(true), end);
        // Steps pass over the user records: the records alone come back.
        while (db->GetUndoList().IsUndoAvailable())
            db->Undo(0);
        EXPECT_EQ(h.Snapshot(false), startRecords);
        while (db->GetUndoList().IsRedoAvailable())
            db->Redo(0);
        EXPECT_EQ(h.Snapshot(true), end);
        // Inside a step, back to a temporary checkpoint: records already
        // journalled in the step are journalled again for the temporary one.
        for (int i = 0; i < 60; ++i)
            h.Step(false);
        long temp = db->RecordTempCheckpoint();
        auto mid = h.Snapshot(true);
        for (int i = 0; i < 60; ++i)
            h.Step(false);
        db->Undo(temp);
        EXPECT_EQ(h.Snapshot(true), mid);
    }
    EXPECT_TRUE(watch.messages.empty());
}

}  // namespace

namespace {

// An owner node of object type 1 in a page of an application control, on a
// ring of two with the geometry's node.
struct Owner {
    explicit Owner(AppCtl* ctl) { node = W(slots.TakeSlot(ctl->ArenaRef(), 1, 16)); }
    ~Owner() { slots.DeleteAllPages(); }
    void Link(DBD_GeomHdr* g)
    {
        node[0] = DBM_Ref(W(g) + 2);
        reinterpret_cast<int16_t*>(node + 1)[0] = SGN_DBROOT;
        W(g)[2] = DBM_Ref(node);
    }
    DBM_FixSlotList<DBM_ObjPageList> slots;
    uint32_t* node;
};

TEST(Records, OwnedGeometryLeavesItsScannerAndComesBack)
{
    UndoDB u(2, 1);
    DBS_Database* db = u.db;
    auto* app = new AppCtl;
    Owner owner(app);
    DBL_Layer* l = db->GetLayer(0);
    SDB_Scanner* scan = l->GetScanner(1);
    auto* a = db->CreateGeom(24, 0, SGN_POLYGON, 0);
    auto* c = db->CreateGeom(12, 0, SGN_CIRCLE, 0);
    auto* g = db->CreateGeom(24, 0, SGN_POLYGON, 0);
    owner.Link(g);
    for (DBD_GeomHdr* h : {a, c, g})
        l->ScanInsert(h, 1);
    EXPECT_EQ(W(g)[0] & 0x400, 0x400u);
    EXPECT_EQ(scan->GetFirstGeom(), g);  // new blocks carry SDB_DELETE: added at the head
    EXPECT_EQ(l->GetNextGeom(nullptr, 1), g);
    EXPECT_EQ(l->GetNextGeom(g, 1), c);
    EXPECT_EQ(l->GetNextPoly(g, 1), a);  // the circle is passed over
    EXPECT_EQ(l->GetNextPoly(a, 1), nullptr);
    db->RecordCheckpoint(SYS_String(""));
    db->DeleteGeom(g);
    EXPECT_EQ(scan->GetFirstGeom(), c);
    EXPECT_EQ(owner.node[0], DBM_Ref(owner.node));  // the owner is a ring of its own
    const uint32_t* block = DBM_Addr<uint32_t>(W(g)[1]);
    EXPECT_EQ(block, nullptr);
    db->RecordCheckpoint(SYS_String(""));
    db->Undo(0);
    EXPECT_EQ(W(g)[0] & (0x400 | DBM_FREE_MARK), 0x400u);
    EXPECT_EQ(scan->GetFirstGeom(), g);
    EXPECT_EQ(W(g)[2], DBM_Ref(owner.node));  // the header's own link is back
    EXPECT_EQ(DBM_Addr<uint32_t>(W(g)[1])[4] & 0x10, 0u);  // listed blocks are not hidden
    db->Redo(0);
    EXPECT_EQ(scan->GetFirstGeom(), c);
    EXPECT_EQ(W(c)[4], 0u);
    // Taking a listed geometry out marks its block hidden; a geometry out of
    // its scanner is not touched by a modification.
    l->ScanRemove(a, 1);
    EXPECT_EQ(DBM_Addr<uint32_t>(W(a)[1])[4] & 0x10, 0x10u);
    l->ScanModify(a, 1);
    EXPECT_EQ(scan->GetLastGeom(), c);
    EXPECT_EQ(W(a)[4] | W(a)[5], 0u);
    delete app;
}

// The undo control's own writers: the four change records mark the default
// database modified, the others do not.
TEST(Records, UndoControlWritersMarkTheDefaultDatabase)
{
    UndoDB u(1, 1);
    DBS_Database* db = u.db;
    DBL_Layer* l = db->GetLayer(0);
    auto* g = db->CreateTempGeom(12, SGN_POLYGON);
    DBM_UndoPageList& log = db->GetUndoList();
    struct Case {
        const char* name;
        std::function<int()> write;
        uint32_t flags;
        int marks;
    } cases[] = {
        {"create", [&] { return db->OnRecordCreateObject(g, l); }, DBU_CREATE_OBJECT | DBU_GEOM_CTL, 1},
        {"delete", [&] { return db->OnRecordDeleteObject(g, 0, l); }, DBU_DELETE_OBJECT | DBU_GEOM_CTL, 1},
        {"data", [&] { return db->OnRecordModifyData(g, 0, l); }, DBU_MODIFY_DATA | DBU_GEOM_CTL, 1},
        {"object", [&] { return db->OnRecordModifyObject(g, 24, l); },
         DBU_MODIFY_OBJECT | DBU_HAS_DATA | DBU_GEOM_CTL, 1},
        {"temp data", [&] { return db->OnRecordModifyTempData(g, 0, l); },
         DBU_MODIFY_DATA | DBU_TEMP | DBU_GEOM_CTL, 0},
        {"selection", [&] { return db->OnRecordSelection(g, l); }, DBU_SELECT_OBJECT | DBU_GEOM_CTL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->SetDBModified(0);
        EXPECT_EQ(c.write(), 1);
        EXPECT_EQ(log.GetPosition()->GetFlags(), c.flags);
        EXPECT_EQ(db->IsDBModified(), c.marks);
    }
    db->EnableDBUndo(0);
    db->DBC_TempGeomCtl::DeleteObject(g);
}

TEST(Records, CheckpointsNeedUndo)
{
    auto* db = new TestDB(1, 1, 1);
    EXPECT_EQ(db->RecordCheckpoint(SYS_String("x")), 0);
    EXPECT_EQ(db->RecordTempCheckpoint(), 0);
    EXPECT_EQ(db->GetUndoList().GetFirstPage(), nullptr);
    db->EnableDBUndo(1);
    long n = db->RecordCheckpoint(SYS_String(""));
    EXPECT_EQ(db->GetUndoList().GetPosition()->GetFlags(), uint32_t{DBU_CHECKPOINT});  // unnamed
    EXPECT_EQ(db->GetLayer(0)->IsCheckpointSet(), 1);
    db->RecordTempCheckpoint();
    EXPECT_EQ(db->IsTempCheckpointEnabled(), 1);
    EXPECT_EQ(db->GetLayer(0)->IsTempCheckpointEnabled(), 1);
    EXPECT_GT(db->RecordCheckpoint(SYS_String("named")), n);
    EXPECT_EQ(db->GetLayer(0)->IsTempCheckpointEnabled(), 0);
    db->EnableDBUndo(0);
    EXPECT_EQ(db->GetLayer(0)->GetUndoState(), 0u);
    delete db;
}

}  // namespace
