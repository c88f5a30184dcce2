// The variable text table dialog scripted through the test driver: what OK
// posts for added, changed and deleted labels, and nothing on Cancel.
#include "display/display.h"
#include "display/text/vartext.h"
#include "frame/frame.h"
#include "model/model.h"

#include "cmd_test_util.h"
#include "plat/testdriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using plat::ui::click;
using plat::ui::select;
using plat::ui::type;

class TextVarDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        plat::test_begin();
        // The dialogs are run by template name, so the templates have to be registered before a
        // test opens one.
        app_register_templates();
        state = cmd_test::make_state("TextVarDialogTest");
        saved_design = state->design;
        state->design = &design;
    }
    void TearDown() override
    {
        EXPECT_EQ(plat::unexpected_report(), "");
        plat::test_begin();
        // The table is cleared while the state still points at the fixture's design, before the
        // saved one returns.
        vartext_clear(state, vartext_table(state));
        state->design = saved_design;
    }
    // Adding a label makes it the current one, and the change command takes no label but sets the
    // current entry, so the order is fixed.
    void entry(const char* label, const char* value)
    {
        mc_add_variabletext_tab(state, label);
        mc_change_variabletext_tab(state, value);
    }
    // Joins the macro entries logged since mark, each closed by '|', so that a missing or extra
    // command shows in one comparison.
    std::string posted()
    {
        std::string out;
        const auto& log = plat::ui_log();
        for (std::size_t i = mark; i < log.size(); ++i)
            if (log[i].kind == "macro")
                out += log[i].text + "|";
        return out;
    }
    std::string table()
    {
        std::string out;
        for (VarTextEntry* e = vartext_table(state)->first; e; e = e->next)
            out += std::string(e->label) + "=" + vartext_entry_value(e) + ";";
        return out;
    }

    Design design{};
    std::size_t mark = 0;  // log entries before the dialog ran
    AppState* state = nullptr;
    Design* saved_design = nullptr;
};

TEST_F(TextVarDialogTest, AddedLabelLosesItsSpacesAndPostsItsValue)
{
    // The new-label dialog opens from within the table dialog when Add is clicked, so both scripts
    // must be waiting before vartext_dialog is called.
    plat::expect_dialog("ADD_VARIABLE_TEXT_DLG", {type(kVtDlgLabel, "Job Number"), click(kVtDlgOk)});
    plat::expect_dialog("VARIABLE_TEXT_DLG", {click(kVtDlgAdd), type(kVtDlgValue, "42"), click(kVtDlgOk)});
    EXPECT_EQ(vartext_dialog(state), 1);
    // The added label is current in the dialog, so the typed 42 goes to it without a selection.
    // The space is gone from the posted command as well as from the table.
    EXPECT_EQ(posted(), "add_variabletext_tab@ JobNumber|change_variabletext_tab@ 42|");
    EXPECT_EQ(table(), "JobNumber=42;");
}

TEST_F(TextVarDialogTest, DeletedAndChangedLabelsArePostedOnOk)
{
    entry("Job", "1");
    entry("Rev", "A");
    entry("Date", "today");
    // Taken after the entries are made, so that only what the dialog posts is compared.
    mark = plat::ui_log().size();
    // The rows are Job, Rev and Date. Deleting row 1 leaves Job at row 0, which is then selected
    // and changed.
    plat::expect_dialog("VARIABLE_TEXT_DLG", {select(kVtDlgList, 1), click(kVtDlgDel), select(kVtDlgList, 0),
                                              type(kVtDlgValue, "2"), click(kVtDlgOk)});
    EXPECT_EQ(vartext_dialog(state), 1);
    // Changing a value takes two commands, because edit first makes Job the current entry. Date
    // was not touched and posts nothing.
    EXPECT_EQ(posted(), "delete_variabletext_tab@ Rev|edit_variabletext_tab@ Job|change_variabletext_tab@ 2|");
    EXPECT_EQ(table(), "Job=2;Date=today;");
}

TEST_F(TextVarDialogTest, CancelPostsNothing)
{
    entry("Job", "1");
    mark = plat::ui_log().size();
    // The deletion is made in the dialog but may reach the table only through OK, so Job must
    // still be there afterwards.
    plat::expect_dialog("VARIABLE_TEXT_DLG", {select(kVtDlgList, 0), click(kVtDlgDel), click(kVtDlgCancel)});
    EXPECT_EQ(vartext_dialog(state), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(posted(), "");
    EXPECT_EQ(table(), "Job=1;");
}

// Escape cancels the table and the new-label dialog alike.
TEST_F(TextVarDialogTest, EscapeCancelsBothDialogs)
{
    entry("Job", "1");
    mark = plat::ui_log().size();
    // The label is typed before Escape, so the test shows that a filled field is dropped too and
    // no Rev appears.
    plat::expect_dialog("ADD_VARIABLE_TEXT_DLG", {type(kVtDlgLabel, "Rev"), plat::ui::key(plat::VK_ESCAPE)});
    plat::expect_dialog("VARIABLE_TEXT_DLG", {click(kVtDlgAdd), select(kVtDlgList, 0), click(kVtDlgDel),
                                              plat::ui::key(plat::VK_ESCAPE)});
    EXPECT_EQ(vartext_dialog(state), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(posted(), "");
    EXPECT_EQ(table(), "Job=1;");
}

}  // namespace
