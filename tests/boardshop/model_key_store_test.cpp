// The function-key assignment store: one record per key, bare script names
// completed with the macro folder, bounded copies, and the working list's
// load, edit and commit cycle.
#include <string>

#include "frame/dialogs.h"
#include "frame/frame.h"
#include "macro/macro.h"
#include "model/model.h"

#include <gtest/gtest.h>

namespace {

// The live and working lists are shared by the whole process, so each test starts from a reset
// store and a known macro folder, and releases both afterwards.
class ModelKeyStore : public testing::Test {
protected:
    void SetUp() override
    {
        key_assign_reset();
        path_slot_set(kPathSlotMacroLibrary, "/work/macros");
    }
    void TearDown() override
    {
        path_slot_set(kPathSlotMacroLibrary, "");
        key_assign_release();
    }
    // Counts by walking the next links, so a second record for the same key would show up.
    int records(KeyAssignList* list)
    {
        int n = 0;
        for (KeyAssignment* r = list->first; r; r = r->next)
            ++n;
        return n;
    }
};

TEST_F(ModelKeyStore, SettingAKeyTwiceKeepsOneRecord)
{
    EXPECT_EQ(key_assign_set_live(3, 2, nullptr, 410, "Zoom In"), 0);
    EXPECT_EQ(key_assign_set_live(15, 1, "shift.mac", 0, nullptr), 0);
    // Key 15 was added in between, so the update has to find a record that is not the last one.
    // Command 410 becomes 402 and the count stays 2.
    EXPECT_EQ(key_assign_set_live(3, 2, nullptr, 402, "Zoom Out"), 0);
    EXPECT_EQ(records(key_assign_live()), 2);
    int kind = 0, command = 0;
    char script[300], text[80];
    ASSERT_NE(key_assign_get_live(3, &kind, &command, script, sizeof script, text, sizeof text), nullptr);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(command, 402);
    EXPECT_STREQ(text, "Zoom Out");
    EXPECT_STREQ(script, "");
    EXPECT_EQ(attr_fkey_lookup(15, &kind), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(attr_fkey_lookup(16, &kind), 0);
    // Without a list the call reports 1, where a successful set returns 0.
    EXPECT_EQ(key_assign_set(nullptr, 0, 0, 1, 1, 0, "x", ""), 1);
}

TEST_F(ModelKeyStore, BareScriptNamesGetTheMacroFolder)
{
    key_assign_set_live(1, 1, "route.mac", 0, nullptr);
    key_assign_set_live(2, 1, "/opt/jobs/panel.mac", 0, nullptr);
    int kind = 0, command = -1;
    char script[300], text[80];
    key_assign_get_live(1, &kind, &command, script, sizeof script, text, sizeof text);
    EXPECT_STREQ(script, "/work/macros/route.mac");
    key_assign_get_live(2, &kind, &command, script, sizeof script, text, sizeof text);
    EXPECT_STREQ(script, "/opt/jobs/panel.mac");
    // the joined path must fit the caller's buffer
    char small[16];
    // "/work/macros/route.mac" takes 22 characters plus the terminator, too many for 16 bytes. The
    // call fails and empties the buffer instead of handing back a cut path.
    EXPECT_EQ(key_assign_get_live(1, &kind, &command, small, sizeof small, text, sizeof text), nullptr);
    EXPECT_STREQ(small, "");
    // an unassigned key
    kind = 7;
    // Although the result is null, the outputs are still written: kind goes from 7 to the default
    // 1.
    EXPECT_EQ(key_assign_get_live(30, &kind, &command, script, sizeof script, text, sizeof text), nullptr);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(command, 0);
    EXPECT_STREQ(script, "");
    EXPECT_STREQ(text, "");
}

TEST_F(ModelKeyStore, LongTextsAreCutInsideTheirFields)
{
    // The leading slash makes this a full path, so no folder is put in front. Of its 300
    // characters 260 are kept, and of the description's 120 the first 79.
    std::string path = "/" + std::string(299, 'p');
    std::string description(120, 'd');
    key_assign_set_live(4, 1, path.c_str(), 0, description.c_str());
    KeyAssignment* r = key_assign_live()->first;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(r->script), path.substr(0, 260));
    EXPECT_EQ(std::string(r->description), description.substr(0, 79));
}

TEST_F(ModelKeyStore, WorkingListLoadsEditsAndCommits)
{
    key_assign_set_live(1, 2, nullptr, 100, "New");
    key_assign_set_live(2, 2, nullptr, 101, "Open");
    EXPECT_EQ(key_assign_load_working(), 1);
    EXPECT_EQ(records(key_assign_working()), 2);
    // Returns 1 when a record was removed and 0 when the key had none.
    EXPECT_EQ(key_assign_remove_working(1), 1);
    EXPECT_EQ(key_assign_remove_working(1), 0);
    key_assign_set_working(26, 1, "ctrl.mac", 0, nullptr);
    EXPECT_EQ(records(key_assign_live()), 2);  // live list untouched until commit
    // Before the commit live holds keys 1 and 2 and working holds 2 and 26. The commit replaces
    // the live list and empties the working one. Both lists have two records, so the count alone
    // proves nothing; the lookups of keys 1 and 26 below do.
    EXPECT_EQ(key_assign_commit(), 1);
    EXPECT_EQ(records(key_assign_working()), 0);
    EXPECT_EQ(records(key_assign_live()), 2);
    int kind = 0;
    EXPECT_EQ(key_assign_kind(1, &kind), 0);
    EXPECT_EQ(key_assign_kind(26, &kind), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(key_assign_live()->last->key, 26);
}

}  // namespace
