// The Query command frame: Query Net on a pad shows the pad's net; an empty
// spot says "not found", or shows the step-and-repeat rows inside the area
// the copies cover; the dialog's title and prompts by command; the end
// closes the dialog and forgets the queried object; design-rule violations
// at one place shown in turn; a query replayed from a macro opens no dialog.
#include <string>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/cmd.h"
#include "tools/tools.h"

#include "edit_change_fixture.h"

namespace {

constexpr std::int32_t kQcMil = edit_add_test::kMil;
using QcRows = std::vector<std::pair<std::string, std::string>>;

// Adds to the edit fixture an aperture for pads and vias and a violation list, and reads the query
// dialog back as rows of label and value.
class ToolsQueryCommand : public edit_change_test::Fixture {
protected:
    int round = -1;
    // Remembers whether the design already had a violation list. A list made here is freed in
    // TearDown, while one that was there before is emptied and left in place.
    ListHead* saved_violations = nullptr;
    void SetUp() override
    {
        edit_change_test::Fixture::SetUp();
        saved_violations = state->drc_violations;
        if (!saved_violations)
            state->drc_violations = lst_new_head();
        round = apt_table_find_or_add_shape(state->apertures, 1, 20 * kQcMil, 20 * kQcMil, 0.0, nullptr, nullptr);
        ASSERT_GE(round, 0);
    }
    void TearDown() override
    {
        // The step-and-repeat offsets are freed without reference to the design state, so they are
        // dropped here to keep them from the next test.
        app_sr_free_all();
        // The entries go before the list head that holds them is freed below.
        drc_violations_clear(state);
        if (!saved_violations) {
            lst_free_head(state->drc_violations);
            state->drc_violations = nullptr;
        }
        edit_change_test::Fixture::TearDown();
    }
    // Null while no query dialog is open, which the tests use to tell whether one was opened.
    plat::HWND dialog() { return state->window->query1; }
    std::string title()
    {
        char text[80] = "";
        plat::GetWindowText(dialog(), text, sizeof text);
        return text;
    }
    // the rows shown: labels from the first up to the first hidden one
    QcRows rows()
    {
        QcRows out;
        for (int id = kQryFirstLabel; id <= kQryLastLabel; ++id) {
            plat::HWND label = plat::GetDlgItem(dialog(), id);
            plat::HWND value = plat::GetDlgItem(dialog(), id + kQryValueOffset);
            if (!plat::IsWindowVisible(label) && !plat::IsWindowVisible(value))
                break;
            out.emplace_back(plat::IsWindowVisible(label) ? frame_ui::item_text(dialog(), id) : std::string(),
                             plat::IsWindowVisible(value) ? frame_ui::item_text(dialog(), id + kQryValueOffset)
                                                          : std::string());
        }
        return out;
    }
    std::string value(const std::string& label)
    {
        for (const auto& r : rows())
            if (r.first == label)
                return r.second;
        return "<none>";
    }
    // Counts the vias with flag 0x80, the mark the test expects to be gone when the query ends.
    int via_count_flagged()
    {
        int n = 0;
        for (auto* v = static_cast<Via*>(dsn_via_list(state)->first); v; v = v->next)
            n += (v->flags & 0x80) != 0;
        return n;
    }
    // Makes a flash on the top layer at the given x in mils and y 0. Undo recording is switched
    // off around it, and the push must be matched by the pop, so that setup leaves no undo step
    // behind.
    PadNode* pad(ListHead* list, std::int32_t x_mil)
    {
        undo_push_recording(0);
        PadNode* p = pad_create(state, list, x_mil * kQcMil, 0, top, round, nullptr, 1);
        undo_pop_recording();
        return p;
    }
};

TEST_F(ToolsQueryCommand, QueryNetOnAPadShowsItsNetAndTheEndForgetsIt)
{
    NetRec* gnd = net_create(state, net_list(state), "GND");
    ASSERT_NE(gnd, nullptr);
    PadNode* p = pad(net_pads(gnd), 100);
    ASSERT_NE(p, nullptr);
    // Ties the pad to its net by hand; the query goes from the pad under the point to this net.
    p->net = gnd;
    cmd_start(state, 501);
    EXPECT_EQ(status(), "QUERY: Select Net...");
    EXPECT_EQ(dialog(), nullptr) << "opened at the first point";
    click(100 * kQcMil, 0, kEventPoint);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(title(), "Query Net");
    EXPECT_EQ(value("Type:"), "Net");
    EXPECT_EQ(value("Net:"), "GND");
    ASSERT_NE(state->settings->queried_ref, nullptr);
    // The object remembered is the net, kind 5, although the click was on a pad.
    EXPECT_EQ(state->settings->queried_ref->kind, 5);
    EXPECT_EQ(cln_query_found(state), 1);
    EXPECT_EQ(selection.count, 1);
    // nothing there: the net is forgotten
    click(3000 * kQcMil, 0, kEventPoint);
    EXPECT_EQ(rows(), (QcRows{{"Item", "not found"}}));
    EXPECT_EQ(cln_query_found(state), 0);
    EXPECT_EQ(selection.count, 0);
    // Finds the net once more, so that the end of the command has something to forget.
    click(100 * kQcMil, 0, kEventPoint);
    EXPECT_EQ(cln_query_found(state), 1);
    click(0, 0, kEventBack);
    EXPECT_TRUE(state->command->done);
    EXPECT_EQ(dialog(), nullptr) << "the end closes the dialog";
    EXPECT_EQ(cln_query_found(state), 0);
    EXPECT_EQ(selection.count, 0);
}

TEST_F(ToolsQueryCommand, QueryDcodeOfAViaQueriesItsPadstackDcodes)
{
    // A template for the search: it is released as soon as the design has its own padstack, p, and
    // the via uses that one.
    Padstack temp;
    pst_init(&temp);
    temp.layer_set = -1;
    pst_set_layer_dcode(&temp, top, round);
    Padstack* p = pst_find_or_add(state, &temp, "V1");
    pst_release(&temp);
    undo_push_recording(0);
    ASSERT_NE(via_create(state, dsn_via_list(state), 200 * kQcMil, 0, p, nullptr), nullptr);
    undo_pop_recording();
    cmd_start(state, 504);
    click(200 * kQcMil, 0, kEventPoint);
    EXPECT_EQ(title(), "Query Dcode");
    ASSERT_NE(state->settings->queried_ref, nullptr);
    EXPECT_EQ(state->settings->queried_ref->kind, 22) << "a via's D-code query";
    EXPECT_EQ(value("Dcode:"), "D" + std::to_string(apt_dcode_of_index(round)));
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(via_count_flagged(), 0) << "the end leaves nothing highlighted";
}

TEST_F(ToolsQueryCommand, AnEmptySpotAmongStepAndRepeatCopiesSaysSo)
{
    PadNode* tagged = pad(dsn_pad_list(state), 0);
    ASSERT_NE(tagged, nullptr);
    // Puts the flash in step-and-repeat group 1. The offset added to that group places a copy 1000
    // mils to the right, where no real object exists.
    tagged->sr = 1;
    ASSERT_NE(app_sr_add_offset(state, 1, 1000 * kQcMil, 0), nullptr);
    cmd_start(state, 505);
    EXPECT_EQ(status(), "QUERY: Select Item...");
    // The rows for a copy have no label, so it reads as empty. The doubled && is how a Windows
    // static control is given a plain &, since a single one marks a shortcut letter.
    struct Case {
        const char* name;
        std::int32_t x_mil;
        QcRows expected;
    } cases[] = {
        {"a copy's place", 1000, {{"", "Step && Repeat "}, {"", "Data Present."}}},
        {"far from every copy", 5000, {{"Item", "not found"}}},
    };
    for (const Case& k : cases) {
        click(k.x_mil * kQcMil, 0, kEventPoint);
        EXPECT_EQ(title(), "Query All") << k.name;
        EXPECT_EQ(rows(), k.expected) << k.name;
        // A copy's place counts as nothing found, the same as an empty spot.
        EXPECT_EQ(cln_query_found(state), 0) << k.name;
    }
    click(0, 0, kEventPoint);
    EXPECT_EQ(value("Type:"), "Flash") << "the tagged flash itself";
}

TEST_F(ToolsQueryCommand, ViolationsAtOnePlaceAreShownInTurn)
{
    // Two end points as x, y pairs: a line from 0 to 100 mils at y 0, so the clicks at 50 hit its
    // middle.
    const std::int32_t where[4] = {0, 0, 100 * kQcMil, 0};
    DrcViolationEnd end{};
    end.layer = top;
    // This violation and the next differ just in the 5 and 8 mils given here, which is what lets
    // the Clr row tell them apart.
    ASSERT_NE(drc_violation_add(state, 1, 0, 5 * kQcMil, 3 * kQcMil, where, &end, &end), nullptr);
    ASSERT_NE(drc_violation_add(state, 1, 0, 8 * kQcMil, 3 * kQcMil, where, &end, &end), nullptr);
    const std::int32_t elsewhere[4] = {0, 900 * kQcMil, 100 * kQcMil, 900 * kQcMil};
    ASSERT_NE(drc_violation_add(state, 1, 0, 11 * kQcMil, 3 * kQcMil, elsewhere, &end, &end), nullptr);
    cmd_start(state, 506);
    EXPECT_EQ(status(), "QUERY: Select Error...");
    std::vector<std::string> shown;
    // Three clicks on two violations: the third has to come round to the first again.
    for (int i = 0; i < 3; ++i) {
        click(50 * kQcMil, 0, kEventPoint);
        EXPECT_EQ(title(), "Query DRC");
        shown.push_back(value("Clr:"));
    }
    ASSERT_NE(shown[0], "<none>");
    EXPECT_NE(shown[0], shown[1]) << "the second violation at the place";
    EXPECT_EQ(shown[2], shown[0]) << "then the first again";
    // one violation under the point is found on every click
    click(50 * kQcMil, 900 * kQcMil, kEventPoint);
    const std::string lone = value("Clr:");
    click(50 * kQcMil, 900 * kQcMil, kEventPoint);
    EXPECT_EQ(value("Clr:"), lone);
    EXPECT_NE(lone, shown[0]);
    // nothing under the point, and an empty list: no rows
    click(50 * kQcMil, 500 * kQcMil, kEventPoint);
    EXPECT_TRUE(rows().empty());
    drc_violations_clear(state);
    click(50 * kQcMil, 0, kEventPoint);
    EXPECT_TRUE(rows().empty());
}

TEST_F(ToolsQueryCommand, QueryReplayedFromAMacroOpensNoDialog)
{
    NetRec* gnd = net_create(state, net_list(state), "GND");
    ASSERT_NE(gnd, nullptr);
    PadNode* p = pad(net_pads(gnd), 100);
    ASSERT_NE(p, nullptr);
    p->net = gnd;
    const std::size_t from = plat::ui_log().size();
    const std::string out = dir.file("found.txt");
    // The macro writes queryfound! to a file after each point: 1 at the pad at 100, 0 at the empty
    // spot at 3000. It closes the file itself, so the text is complete when the test reads it.
    play("open \"" + out + "\" for output as #1\nquery_net@\naxy@ 100, 0\nprint #1, queryfound!\n" +
         "axy@ 3000, 0\nprint #1, queryfound!\nclose #1\nend@\n");
    EXPECT_EQ(frame_test::read_file(out), "1\n0\n") << "the net found, then nothing";
    // Looks at the log entries made since the macro began, which would also show a dialog that was
    // opened and closed again; the check on dialog() sees just the end state.
    for (std::size_t i = from; i < plat::ui_log().size(); ++i)
        EXPECT_NE(plat::ui_log()[i].name, "QueryDlgBox");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(cln_query_found(state), 0);
}

}  // namespace
