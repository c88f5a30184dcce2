// The rule database object and its use count: the object answers GetDB with
// itself through every part, owns the file manager while it lives, and lives
// from the first take to the last release; a failed build counts no use.
#include <gtest/gtest.h>

#include "dff_records.h"
#include "fabrules/dff_database.h"
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "sdb_memory.h"
#include "sfmanagr.h"
#include "ssm.h"

#include "frame_ui_fixture.h"

namespace {

class RuleDbUse : public frame_ui::Fixture {
protected:
    void TearDown() override
    {
        while (dff_db_use_count() > 0)
            dff_db_release(nullptr);
        dff_db_inject_failure(0);
        frame_ui::Fixture::TearDown();
    }
};

TEST_F(RuleDbUse, NestedTakesShareOneObjectTheLastReleaseDeletesIt)
{
    const std::size_t live = DBM_ArenaHeap::LiveBytes();
    RuleDb* a = dff_db_acquire();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(SDB::GetDefaultDB(), static_cast<DBS_Database*>(a));
    EXPECT_EQ(SFM::GetManager(), a->GetFileManager());
    EXPECT_NE(SFM::GetManager(), nullptr);
    RuleDb* b = dff_db_acquire();
    EXPECT_EQ(a, b);
    EXPECT_EQ(dff_db_use_count(), 2);
    dff_db_release(b);
    EXPECT_EQ(dff_db_use_count(), 1);
    EXPECT_EQ(dff_db_current(), a);
    EXPECT_EQ(SDB::GetDefaultDB(), static_cast<DBS_Database*>(a));
    dff_db_release(a);
    EXPECT_EQ(dff_db_use_count(), 0);
    EXPECT_EQ(dff_db_current(), nullptr);
    EXPECT_EQ(SDB::GetDefaultDB(), nullptr);
    EXPECT_EQ(SFM::GetManager(), nullptr);
    // the controllers went with the database
    EXPECT_EQ(DBM_ArenaHeap::LiveBytes(), live);
    // a release without a take changes nothing
    dff_db_release(nullptr);
    EXPECT_EQ(dff_db_use_count(), 0);
    // the next use builds a new database with a new file manager
    RuleDb* c = dff_db_acquire();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(SFM::GetManager(), c->GetFileManager());
    dff_db_release(c);
}

TEST_F(RuleDbUse, FailedBuildLeavesNoDatabaseAndCountsNoUse)
{
    dff_db_inject_failure(1);
    EXPECT_EQ(dff_db_acquire(), nullptr);
    EXPECT_EQ(dff_db_use_count(), 0);
    EXPECT_EQ(SDB::GetDefaultDB(), nullptr);
    EXPECT_EQ(SFM::GetManager(), nullptr);
    dff_db_release(nullptr);
    EXPECT_EQ(dff_db_use_count(), 0);
    RuleDb* db = dff_db_acquire();
    EXPECT_NE(db, nullptr);
    EXPECT_EQ(dff_db_use_count(), 1);
    dff_db_release(db);
}

TEST_F(RuleDbUse, LayerCountIsTheHighestLayerNumberPlusOne)
{
    lyr_find(state->current_list, 6);
    RuleDb* db = dff_db_acquire();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->GetLayerCount(), 7);
    dff_db_release(db);
}

TEST_F(RuleDbUse, GetDbAnswersTheWholeObjectThroughEveryPart)
{
    RuleDb* db = dff_db_acquire();
    ASSERT_NE(db, nullptr);
    DBS_Database* whole = db;
    DFF_Section* section = db;
    DBC_TempGeomCtl* temp = db;
    DBC_StringCtl* strings = db;
    DBC_MiscGeomCtl* misc = db;
    EXPECT_NE(static_cast<void*>(section), static_cast<void*>(whole));
    EXPECT_EQ(section->GetDB(), whole);
    EXPECT_EQ(temp->GetDB(), whole);
    EXPECT_EQ(strings->GetDB(), whole);
    EXPECT_EQ(misc->GetDB(), whole);
    // the nine result record controls are in the controller table
    for (long type = 1; type <= 9; ++type)
        EXPECT_NE(db->GetCtl(type), nullptr) << type;
    // whole-database counts through every control part
    EXPECT_EQ(temp->GetHighlightedCount(), whole->GetHighlightedCount());
    EXPECT_EQ(strings->GetLightedCount(), whole->GetLightedCount());
    dff_db_release(db);
}

// A handle that outlives the rule database forgets its entries in the
// database's undo log when the last use goes, so its own end touches no
// freed log.
TEST_F(RuleDbUse, LastReleaseMakesHandlesForgetTheirUndoEntries)
{
    RuleDb* db = dff_db_acquire();
    ASSERT_NE(db, nullptr);
    db->EnableDBUndo(1);
    db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr));
    ODB_DFF_Copper h;
    ASSERT_TRUE(h.Create());
    h.Register();
    db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr));
    h.RecordInterface(0);
    ASSERT_TRUE(h.IsInterfaceRecorded());
    h.Unbind();
    ASSERT_TRUE(h.IsInterfaceRecorded());
    dff_db_release(db);
    EXPECT_EQ(dff_db_current(), nullptr);
    EXPECT_FALSE(h.IsInterfaceRecorded());
}

TEST_F(RuleDbUse, BuildAndDeleteReportNoFailedCheck)
{
    SSM manager;
    try {
        RuleDb* db = dff_db_acquire();
        ASSERT_NE(db, nullptr);
        dff_db_release(db);
    } catch (...) {
        ADD_FAILURE() << "a failed check threw";
    }
    SSM::AssertObj first;
    for (first.GetFirst(&manager); first.IsValid(); first.GetNext())
        ADD_FAILURE() << static_cast<const char*>(first.GetData()->file) << " " << first.GetData()->line << " "
                      << static_cast<const char*>(first.GetData()->message);
}

}  // namespace
