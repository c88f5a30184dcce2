// Vias through the undo journal, via numbers, and the pin-label list.
#include "frame/frame.h"
#include "model/records.h"

#include "cmd_test_util.h"
#include "model_journal_util.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Journalling in editor 2, whose journal no other editor clears.
AppState* vias_journal_state(const char* name)
{
    AppState* s = model_test::journal_state(name);
    undo_switch_editor(s, s->current_editor, 2);
    s->current_editor = 2;
    return s;
}

TEST(ModelVias, DeleteComesBackBetweenItsNeighboursAndRedoRemovesIt)
{
    AppState* s = vias_journal_state("ModelViasUndo");
    ListHead* vias = lst_new_counted();
    Via* v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = via_create(s, vias, i * 100, 0, nullptr, nullptr);
    EXPECT_EQ(vias->count, 3);
    undo_begin_step(s);
    via_highlight(v[1]);
    EXPECT_EQ(via_delete(s, vias, v[1]), v[2]);
    EXPECT_EQ(via_is_highlighted(v[1]), 0);
    EXPECT_EQ(vias->count, 2);
    EXPECT_EQ(v[0]->next, v[2]);
    undo_replay_back(s);
    EXPECT_EQ(vias->count, 3);
    EXPECT_EQ(v[0]->next, v[1]);
    EXPECT_EQ(v[1]->next, v[2]);
    undo_replay_forward(s);
    EXPECT_EQ(vias->count, 2);
    EXPECT_EQ(v[0]->next, v[2]);
    undo_clear_editor(s, 2);  // frees the deleted via
    undo_set_recording(0);
    via_list_delete_all(s, vias);
    EXPECT_EQ(vias->first, nullptr);
    EXPECT_EQ(vias->last, nullptr);
    EXPECT_EQ(vias->count, 0);
    undo_set_recording(1);
    undo_switch_editor(s, 2, 0);
    s->current_editor = 0;
    lst_free_head(vias);
}

TEST(ModelVias, NumbersAreAssignedFromTheDesignCounter)
{
    AppState* s = cmd_test::make_state("ModelViasIds");
    app_editor_docs_create(s);
    s->design = app_design();
    undo_set_recording(0);
    via_id_reset(s);
    ListHead vias{};
    Via* a = via_create(s, &vias, 0, 0, nullptr, nullptr);
    Via* b = via_create(s, &vias, 5, 5, nullptr, nullptr);
    EXPECT_EQ(via_find_by_id(&vias, 0), nullptr);
    via_id_raise(s, 40);
    EXPECT_EQ(via_assign_id(s, b), 41);
    EXPECT_EQ(via_find_by_id(&vias, 41), b);
    via_id_raise(s, 3);
    EXPECT_EQ(via_assign_id(s, a), 42);
    via_id_reset(s);
    EXPECT_EQ(via_assign_id(s, a), 1);
    ListHead other{};
    via_move_to_list(a, &vias, &other);
    EXPECT_EQ(vias.count, 1);
    EXPECT_EQ(other.first, a);
    via_list_delete_all(s, &vias);
    via_list_delete_all(s, &other);
    via_id_reset(s);
}

TEST(ModelVias, PinLabelsAreReplacedPerObjectAndCutToSeven)
{
    pinlbl_clear();
    PadNode pad{};
    Via via{};
    pinlbl_set(6, nullptr, &pad, "A1");
    pinlbl_set(6, nullptr, &pad, "PIN_NUMBER_12");
    pinlbl_set(7, &via, nullptr, "V");
    EXPECT_EQ(pinlbl_count(), 2);
    EXPECT_STREQ(pinlbl_find(6, nullptr, &pad), "PIN_NUM");
    EXPECT_STREQ(pinlbl_find(7, &via, nullptr), "V");
    EXPECT_EQ(pinlbl_find(7, nullptr, &pad), nullptr);
    EXPECT_EQ(pinlbl_all_bottom_pads(), 0);
    pinlbl_clear();
    EXPECT_EQ(pinlbl_count(), 0);
    EXPECT_EQ(pinlbl_all_bottom_pads(), 0);
}

}  // namespace
