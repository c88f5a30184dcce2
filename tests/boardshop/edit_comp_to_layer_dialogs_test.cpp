// The composite-to-layer dialogs: the composites listed as "C%d: %s" with
// the one shown preselected, the targets "[New Layer]" and every layer but
// the NC data layers; a target holding data asks first; OK records the
// conversion's macro command with the choice; none to choose from says so.
#include <string>
#include <vector>

#include "edit_add_fixture.h"

namespace {

using edit_add_test::kMil;
using plat::ui::select_text;

// The fixture gives each dialog test two composites, a plain top layer that already holds a line,
// a negative plane and an NC data layer. A test queues the dialog clicks and message boxes it
// expects, calls a conversion command, then reads the posted macro text back through the UI log.
// Expectations must be queued before the command, because dialog and boxes run inside that call.
// The log runs on through a test, so posted commands add up from one call to the next.
class EditCompToLayer : public edit_add_test::Fixture {
protected:
    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        std::snprintf(top->name, sizeof top->name, "Top");
        // Composites are numbered from 0 but labelled from 1: number 0 is listed as "C1: Outer",
        // and macro commands carry the 0. Layers follow the same rule, so layer number 1 below is
        // shown as L2.
        comp_set_name(comp_get_or_create(comp_list(state), 0), "Outer");
        comp_set_name(comp_get_or_create(comp_list(state), 1), "Inner");
        LayerRec* plane = lyr_find(state->current_list, 1);
        lyr_put_type(plane, 2);
        lyr_put_negative_flag(plane, 1);
        std::snprintf(plane->name, sizeof plane->name, "Plane");
        LayerRec* nc = lyr_find(state->current_list, 2);
        // Type 21 is what keeps this layer, L3, out of the target list.
        lyr_put_type(nc, 21);
        // the top layer holds a line
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, 100 * kMil, 0, 0);
        const DrawAttr a{top, -1, 0, 0};
        // The push and pop must stay paired around the added line, so that the recording state the
        // commands later run under is the one from before.
        undo_push_recording(0);
        itm_add_line(state, dsn_item_list(state), v, &a, nullptr, 1);
        undo_pop_recording();
    }
    std::vector<std::string> posted()
    {
        // Reads the log from its start, so the result holds every macro command of the test so
        // far, oldest first. Size checks therefore count over several commands.
        std::vector<std::string> out;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == "macro")
                out.push_back(e.text);
        return out;
    }
    static std::vector<std::string> rows(plat::HWND dialog, int id)
    {
        std::vector<std::string> out;
        const int n = int(plat::SendDlgItemMessage(dialog, id, plat::LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // LB_GETTEXT is given no buffer size, so a row must fit in 63 characters and the
            // terminator.
            char text[64] = "";
            plat::SendDlgItemMessage(dialog, id, plat::LB_GETTEXT, plat::WPARAM(i),
                                     reinterpret_cast<plat::LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
};

TEST_F(EditCompToLayer, TheListsOfferTheCompositesAndEveryLayerButNcData)
{
    state->settings->composite_view = 1;
    // Number 1 is the second composite, so row 1, "C2: Inner", must come up selected.
    state->settings->composite_id = 1;
    plat::expect_dialog("C2LYR_DLG", {plat::ui::call([](plat::HWND dialog) {
                                          EXPECT_EQ(rows(dialog, 4000),
                                                    (std::vector<std::string>{"C1: Outer", "C2: Inner"}));
                                          EXPECT_EQ(plat::SendDlgItemMessage(dialog, 4000, plat::LB_GETCURSEL, 0, 0),
                                                    1);
                                          // the NC data layer L3 is left out
                                          EXPECT_EQ(rows(dialog, 4001), (std::vector<std::string>{
                                                                            "[New Layer]", "L1:Top", "L2(Neg):Plane"}));
                                      }),
                                      plat::ui::click(4002)});
    EXPECT_EQ(cmd_utilities_composite_to_layer(state), 1);
    EXPECT_TRUE(plat::unused_expectations().empty());
    const std::vector<std::string> lines = posted();
    ASSERT_FALSE(lines.empty());
    // Searching backwards from position 0 makes this a test for the beginning of the text. The 1
    // is the preselected composite.
    EXPECT_EQ(lines.back().rfind("conv_composite2layer@ 1", 0), 0u) << lines.back();
    // No target row was picked, so the command carries -1, the value for a new layer.
    EXPECT_NE(lines.back().find("-1"), std::string::npos) << lines.back();
}

TEST_F(EditCompToLayer, ATargetHoldingDataAsksFirst)
{
    // In this dialog 4002 is the target list and 4003 is OK, whereas in C2LYR_DLG 4002 is OK. The
    // choice is scripted twice because the first OK is refused at the question and the dialog
    // stays open.
    plat::expect_dialog("COMPO2LYR_DLG",
                        {select_text(4002, "L1:Top"), plat::ui::click(4003), select_text(4002, "L1:Top"),
                         plat::ui::click(4003)});
    plat::expect_box("Selected layer has data on it!\n\nContinue?", plat::IDCANCEL);
    plat::expect_box("Selected layer has data on it!\n\nContinue?", plat::IDOK);
    // the recorded command runs: the composite holds no layer
    plat::expect_box("No polygons found in composite!", plat::IDOK);
    // The 1 says that a command was recorded, not that polygons were made: the conversion itself
    // finds nothing here.
    EXPECT_EQ(cmd_utilities_convert_composite(state), 1);
    EXPECT_TRUE(plat::unused_expectations().empty());
    const std::vector<std::string> lines = posted();
    // Exactly one command for two OK clicks shows that the refused one posted nothing.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("composite2layer@ 0", 0), 0u) << lines[0];
    // Cancel records nothing
    plat::expect_dialog("COMPO2LYR_DLG", {plat::ui::click(4004)});
    EXPECT_EQ(cmd_utilities_convert_composite(state), 0);
    EXPECT_EQ(posted().size(), 1u);
}

TEST_F(EditCompToLayer, ANewJobForgetsTheRememberedChoice)
{
    // OK with no target row chosen takes the remembered target
    const auto no_target = plat::ui::call([](plat::HWND dialog) {
        // An index of -1 clears a list box's selection, so OK has to fall back on another source
        // for the target.
        plat::SendDlgItemMessage(dialog, 4002, plat::LB_SETCURSEL, plat::WPARAM(-1), 0);
    });
    // each recorded command runs and finds nothing in the composite
    plat::expect_dialog("COMPO2LYR_DLG", {select_text(4002, "L1:Top"), plat::ui::click(4003)});
    plat::expect_box("Selected layer has data on it!\n\nContinue?", plat::IDOK);
    plat::expect_box("No polygons found in composite!", plat::IDOK);
    ASSERT_EQ(cmd_utilities_convert_composite(state), 1);
    plat::expect_dialog("COMPO2LYR_DLG", {no_target, plat::ui::click(4003)});
    // This question is the evidence that the fallback was L1: a new layer would hold no data to
    // ask about.
    plat::expect_box("Selected layer has data on it!\n\nContinue?", plat::IDOK);
    plat::expect_box("No polygons found in composite!", plat::IDOK);
    ASSERT_EQ(cmd_utilities_convert_composite(state), 1);
    EXPECT_TRUE(plat::unused_expectations().empty()) << "the remembered L1 asked about its data";
    ASSERT_EQ(posted().size(), 2u);
    EXPECT_EQ(posted()[1], posted()[0]);
    // a new job forgets it: the same OK makes a new layer without a question
    app_job_reset(state);
    // With no composite the command would stop at its own message before any dialog, so one is put
    // back if the reset removed it.
    if (!comp_first(state))
        comp_set_name(comp_get_or_create(comp_list(state), 0), "Outer");
    plat::expect_dialog("COMPO2LYR_DLG", {no_target, plat::ui::click(4003)});
    // No data question is queued before this box, since the target is a new layer again.
    plat::expect_box("No polygons found in composite!", plat::IDOK);
    ASSERT_EQ(cmd_utilities_convert_composite(state), 1);
    EXPECT_TRUE(plat::unused_expectations().empty());
    const std::vector<std::string> lines = posted();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("-1"), std::string::npos) << lines.back();
}

TEST_F(EditCompToLayer, WithoutCompositesTheConversionSaysSo)
{
    // SetUp has made two composites, which must go before the empty case can be reached.
    comp_list_free_all(comp_list(state));
    ASSERT_EQ(comp_first(state), nullptr);
    plat::expect_box("No composites exist!", plat::kDefaultButton);
    // The 0 comes with no dialog opened and no command posted.
    EXPECT_EQ(cmd_utilities_composite_to_layer(state), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_TRUE(posted().empty());
}

}  // namespace
