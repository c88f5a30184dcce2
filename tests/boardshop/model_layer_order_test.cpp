// Layer reorder playback: renumbering, moving the current layer, and
// applying a (partial) order list collected by the reorder macro commands;
// the layer records themselves move, so what they hold follows them.
#include "frame_ui_fixture.h"
#include "model/model.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using LorderRows = std::vector<std::pair<std::string, int>>;  // (name, number)

class ModelLayerOrder : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
    }
    void make(std::vector<int> numbers)
    {
        for (int n : numbers)
            lyr_change_name(lyr_find(state->current_list, n), ("N" + std::to_string(n)).c_str());
    }
    LorderRows rows()
    {
        LorderRows out;
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            out.push_back({lyr_name(l), lyr_number(l)});
        return out;
    }
};

TEST_F(ModelLayerOrder, RenumberGivesConsecutiveNumbers)
{
    make({0, 1, 5, 6});
    cmd_macro_post(state, 10412, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(rows(), (LorderRows{{"N0", 0}, {"N1", 1}, {"N5", 2}, {"N6", 3}}));
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(ModelLayerOrder, MovingTheCurrentLayerFirstRenumbersTheRest)
{
    make({0, 1, 2, 3});
    lyr_make_current(state, 3);
    LayerRec* moved = lyr_current_id(state);
    cmd_macro_post(state, 10509, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(rows(), (LorderRows{{"N3", 0}, {"N0", 1}, {"N1", 2}, {"N2", 3}}));
    EXPECT_EQ(lyr_current_id(state), moved);
    // past the end: after the last layer
    cmd_macro_post(state, 10509, 9, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(rows(), (LorderRows{{"N0", 1}, {"N1", 2}, {"N2", 3}, {"N3", 9}}));
    // after the second layer
    cmd_macro_post(state, 10509, 2, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(rows(), (LorderRows{{"N0", 1}, {"N1", 2}, {"N3", 3}, {"N2", 4}}));
    EXPECT_EQ(static_cast<LayerRec*>(state->current_list->last), lyr_find_existing(state->current_list, 4));
}

TEST_F(ModelLayerOrder, PartialPlaybackPutsTheNamedLayersFirst)
{
    make({0, 1, 2, 3, 4});
    LayerRec* l3 = lyr_find_existing(state->current_list, 3);
    LayerSetList* sets = dsn_layer_sets(state);
    lyr_set_clear_list(sets);
    lyr_set_put_member(lyr_set_get(sets, 1), 1, l3);
    cmd_macro_post(state, 10911, 0, 0, 0, 0, 0, nullptr);
    cmd_macro_post(state, 10912, 1, 1, 1, 0, 0, nullptr);
    cmd_macro_post(state, 10912, 0, 3, 0, 0, 0, nullptr);
    cmd_macro_post(state, 10913, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(rows(), (LorderRows{{"N3", 0}, {"N1", 1}, {"N0", 2}, {"N2", 3}, {"N4", 4}}));
    // the layer set still holds the same record, now numbered 0
    EXPECT_EQ(lyr_set_member_layer(lyr_set_first_member(lyr_set_find(sets, 1))), l3);
    EXPECT_EQ(lyr_number(l3), 0);
    lyr_set_clear_list(sets);
    // without init the first position command fills the list itself; a
    // later apply starts from a cleared list again
    cmd_macro_post(state, 10912, 0, 4, 7, 0, 0, nullptr);
    cmd_macro_post(state, 10913, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(rows(), (LorderRows{{"N4", 7}, {"N3", 8}, {"N1", 9}, {"N0", 10}, {"N2", 11}}));
    cmd_macro_post(state, 10913, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(rows(), (LorderRows{{"N4", 7}, {"N3", 8}, {"N1", 9}, {"N0", 10}, {"N2", 11}}));
}

}  // namespace
