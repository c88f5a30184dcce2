// NC Add Optional Stop and NC Add Operator Message as the dispatcher drives
// them: a feature picked, then the mark placed next to it in the layer's
// path list (a message before or after it), three misses in a row giving
// one message, an empty message text refused, one undo step each.
#include <cstdint>
#include <string>
#include <vector>

#include "nced_fixture.h"

namespace {

constexpr std::int32_t kStopFar = 50000000;

class NcedStops : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        table = nc_tbl_add(state, tables, 10, 1, "Stops");
        tool(table, 1, 3, 254000);
        tool(table, 2, 3, 381000);
        nc_layer_with(table);
        first = drill(1, 0, 0);
        second = drill(2, 3000000, 0);
        state->command->done = 0;
    }
    NcPath* drill(int tool_ref, std::int32_t x, std::int32_t y)
    {
        NcPath* p = nc_path_new(state, 2, tool_ref, 0, 0, 0, 4, 0);
        nc_path_append(state, lyr_nc_paths(layer), p);
        nc_drill_add_hit(state, p, x, y);
        return p;
    }
    // the layer's paths as kinds in list order, a drill path by its tool
    std::string order()
    {
        std::string s;
        for (NcPath* p = nc_layer_first_path(layer); p; p = p->next)
            s += p->kind == 2 ? "D" + std::to_string(p->tool) + " " : p->kind == 9 ? "S " : "M ";
        return s;
    }
    NcToolTable* table = nullptr;
    NcPath* first = nullptr;
    NcPath* second = nullptr;
};

TEST_F(NcedStops, AStopFollowsItsFeatureAtTheClickedPlace)
{
    cmd_nc_add_optional_stop(state, 0, 0, 0);
    cmd_nc_add_optional_stop(state, 0, 0, 1);  // the first drill path
    cmd_nc_add_optional_stop(state, 700000, 800000, 1);
    EXPECT_EQ(order(), "D1 S D2 ");
    NcPath* stop = first->next;
    DbPoint at{};
    nc_path_text_xy(stop, &at);
    EXPECT_EQ(at.x, 700000);
    EXPECT_EQ(at.y, 800000);
    EXPECT_EQ(stop->tool, 0);
    EXPECT_EQ(stop->sequence, 4);
    // the right button in step 2 only drops the feature; in step 1 it ends
    cmd_nc_add_optional_stop(state, 3000000, 0, 1);
    cmd_nc_add_optional_stop(state, 0, 0, 4);
    EXPECT_EQ(state->command->done, 0);
    cmd_nc_add_optional_stop(state, 0, 0, 4);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(order(), "D1 S D2 ");
}

// Misses in a row: two and then a feature give no message; three give it
// once, and the count starts again.
TEST_F(NcedStops, ThreeMissesGiveOneMessage)
{
    cmd_nc_add_optional_stop(state, 0, 0, 0);
    const std::size_t from = plat::ui_log().size();
    cmd_nc_add_optional_stop(state, kStopFar, kStopFar, 1);
    cmd_nc_add_optional_stop(state, kStopFar, kStopFar, 1);
    cmd_nc_add_optional_stop(state, 0, 0, 1);  // found: the count starts again
    cmd_nc_add_optional_stop(state, 0, 0, 4);
    cmd_nc_add_optional_stop(state, kStopFar, kStopFar, 1);
    cmd_nc_add_optional_stop(state, kStopFar, kStopFar, 1);
    EXPECT_EQ(boxes_since(from).size(), 0u);
    plat::expect_box("You must select a mill path or group of drills on the\nactive layer!", plat::IDOK);
    cmd_nc_add_optional_stop(state, kStopFar, kStopFar, 1);
    EXPECT_EQ(boxes_since(from).size(), 1u);
    cmd_nc_add_optional_stop(state, kStopFar, kStopFar, 1);
    cmd_nc_add_optional_stop(state, kStopFar, kStopFar, 1);
    EXPECT_EQ(boxes_since(from).size(), 1u);
    cmd_nc_add_optional_stop(state, 0, 0, 3);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Messages: an empty toolbar text is refused and the command waits in its
// second step; Before puts the message just ahead of the feature (also the
// list's first), After just behind it. Each is one undo step.
TEST_F(NcedStops, MessagesGoBeforeOrAfterTheirFeature)
{
    state->settings->undo_on = 1;
    undo_init(state);
    undo_set_recording(1);
    mc_nc_set_operator_msg_pos(state, nc, 1);
    cmd_nc_add_operator_msg(state, 0, 0, 0);
    cmd_nc_add_operator_msg(state, 0, 0, 1);
    plat::expect_box("Message text must be specified on tool bar before the operator message can be added!", plat::IDOK);
    cmd_nc_add_operator_msg(state, 100, 100, 1);
    EXPECT_EQ(order(), "D1 D2 ");
    mc_nc_set_operator_msg_text(state, nc, "  Turn the board  ");
    cmd_nc_add_operator_msg(state, 100, 100, 1);
    EXPECT_EQ(order(), "M D1 D2 ");
    EXPECT_STREQ(nc_path_text(static_cast<NcPath*>(lyr_nc_paths(layer)->first)), "Turn the board");

    mc_nc_set_operator_msg_pos(state, nc, 0);
    cmd_nc_add_operator_msg(state, 3000000, 0, 1);
    cmd_nc_add_operator_msg(state, 200, 200, 1);
    EXPECT_EQ(order(), "M D1 D2 M ");
    mc_nc_set_operator_msg_pos(state, nc, 1);
    cmd_nc_add_operator_msg(state, 3000000, 0, 1);
    cmd_nc_add_operator_msg(state, 300, 300, 1);
    EXPECT_EQ(order(), "M D1 M D2 M ");
    cmd_nc_add_operator_msg(state, 0, 0, 3);

    undo_replay_back(state);
    EXPECT_EQ(order(), "M D1 D2 M ");
    undo_replay_back(state);
    EXPECT_EQ(order(), "M D1 D2 ");
    undo_clear_all(state);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// The rubber band follows a chosen feature and comes back at a resume on
// the same layer; a layer changed while the command was set aside drops the
// feature, and the next picks choose and place on the new layer.
TEST_F(NcedStops, ALayerChangeAtResumeDropsTheChosenFeature)
{
    cmd_nc_add_optional_stop(state, 0, 0, 0);
    EXPECT_EQ(state->session->feedback_kind, 0);
    cmd_nc_add_optional_stop(state, 0, 0, 1);  // the first drill path
    const int band = state->session->feedback_kind;
    EXPECT_NE(band, 0);
    cmd_nc_add_optional_stop(state, 0, 0, 5);
    cmd_nc_add_optional_stop(state, 0, 0, 6);
    EXPECT_EQ(state->session->feedback_kind, band);

    cmd_nc_add_optional_stop(state, 0, 0, 5);
    LayerRec* other = lyr_find(state->lists[0], 9101);
    ASSERT_NE(other, nullptr);
    nc_layer_with(table, other);
    NcPath* there = nc_path_new(state, 2, 2, 0, 0, 0, 7, 0);
    nc_path_append(state, lyr_nc_paths(other), there);
    nc_drill_add_hit(state, there, 0, 0);
    cmd_nc_add_optional_stop(state, 0, 0, 6);
    EXPECT_EQ(state->session->feedback_kind, 0);
    cmd_nc_add_optional_stop(state, 0, 0, 1);  // picks on the new layer
    EXPECT_EQ(state->session->feedback_kind, band);
    cmd_nc_add_optional_stop(state, 400000, 500000, 1);
    EXPECT_EQ(order(), "D1 D2 ");
    ASSERT_NE(there->next, nullptr);
    EXPECT_EQ(there->next->kind, 9);
    EXPECT_EQ(there->next->sequence, 7);
    cmd_nc_add_optional_stop(state, 0, 0, 3);
    EXPECT_EQ(plat::unexpected_report(), "");
    nc_path_delete_all(state, other, lyr_nc_paths(other));
}

}  // namespace
