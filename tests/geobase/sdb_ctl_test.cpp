// Record controls: neutral answers of the abstract control, the auxiliary
// record control's slots, and the undo state of flexible-header controls.
#include <gtest/gtest.h>

#include <vector>

#include "report_watch.h"
#include "sdb_ctl.h"

namespace {

// The operations that other parts of the database give every control.
template <class Base>
struct Concrete final : Base {
    void AddToPageMap(DBT_PageMap&) const override {}
    void CollectGarbagePass1() override {}
    void CollectGarbagePass2() override {}
    void CollectGarbagePass3() override {}
    long GetAllocatedSize() override { return 0; }
    DBS_Database* GetDB() override { return nullptr; }
    long GetObjectCount() const override { return Base::GetObjectCount(); }
    long GetUsedSize() override { return 0; }
    void TestIntegrity(DBT_IntegrityTest&) override {}
};

struct Bare final : DBC_Ctl {
    void AddToPageMap(DBT_PageMap&) const override {}
    void CollectGarbagePass1() override {}
    void CollectGarbagePass2() override {}
    void CollectGarbagePass3() override {}
    long GetAllocatedSize() override { return 0; }
    DBS_Database* GetDB() override { return nullptr; }
    long GetObjectCount() const override { return 0; }
    long GetUsedSize() override { return 0; }
    void TestIntegrity(DBT_IntegrityTest&) override {}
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
    c->EnableUndo(1);
    c->SetCheckpointStatus(1);
    EXPECT_EQ(c->GetUndoState(), 5u);
    delete c;
}

TEST(RecordControls, MiscRecordsLiveInFixedSlotsOfTheirControl)
{
    auto* c = new Concrete<DBC_MiscGeomCtl>;
    EXPECT_STREQ(static_cast<const char*>(c->GetTypeTitle()), "Misc");
    EXPECT_EQ(c->GetObjectCount(), 0);
    DBD_MiscArcData* arc = c->CreateArcData();
    ASSERT_NE(arc, nullptr);
    const uint32_t* w = reinterpret_cast<const uint32_t*>(arc);
    EXPECT_EQ(w[0] | w[1] | w[2] | w[3], 0u);
    DBM_ObjPage* page = static_cast<DBM_ObjPage*>(DBM_Page::Of(arc));
    EXPECT_EQ(page->GetCtlRef(), c->ArenaRef());
    EXPECT_EQ(page->GetType(), 10003);
    EXPECT_EQ(static_cast<DBC_Ctl*>(static_cast<DBU_Ctl*>(DBM_Addr<DBU_Ctl>(page->GetCtlRef()))), c);
    // 4,095 arc records and 8,190 mark records to a page.
    std::vector<DBD_MiscArcData*> arcs{arc};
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
    EXPECT_EQ(local.GetArcList().GetPages().GetCount(0), 0);
}

TEST(RecordControls, FlexHeaderControlClearsTheUndoStateOfUsedHeaders)
{
    auto* c = new Concrete<DBC_FlexHdrCtl<DBD_StringHdr>>;
    SYS_String text;
    EXPECT_EQ(c->GetUndoInfo(nullptr, &text), 1);
    EXPECT_STREQ(static_cast<const char*>(text), "String");
    auto* a = reinterpret_cast<uint32_t*>(c->NewHeader(c->ArenaRef(), -1));
    auto* b = reinterpret_cast<uint32_t*>(c->NewHeader(c->ArenaRef(), -1));
    EXPECT_EQ(c->GetObjectCount(), 2);
    a[0] = 0x1F | 0x300;
    c->EnableTempRecording(a);
    EXPECT_EQ(a[0], 0x1Cu | 0x300);
    c->EnableRecording(a);
    EXPECT_EQ(a[0], 0x10u | 0x300);  // the temporary mark and the rest stay
    c->FreeHeader(b);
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
