// The editing tools' tests: a started design whose journal records in editor
// 2, a counted item list the test fills with recording off (fill()), and an
// undo step begun, so that Undo takes back exactly what the test then does.
#pragma once

#include "model/model.h"

#include "design_fixture.h"

namespace tools_test {

class JournalledItems : public design_test::StartedDesign {
public:
    ListHead* items = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        state->settings->undo_on = 1;
        undo_init(state);
        undo_switch_editor(state, state->current_editor, 2);
        state->current_editor = 2;
        items = lst_new_counted();
        undo_set_recording(0);
        fill();
        undo_set_recording(1);
        undo_begin_step(state);
    }
    void TearDown() override
    {
        undo_clear_editor(state, 2);
        undo_set_recording(0);
        itm_list_delete_all(state, items, 0);
        lst_free_head(items);
        undo_set_recording(1);
        undo_switch_editor(state, 2, 0);
        state->current_editor = 0;
        design_test::StartedDesign::TearDown();
    }

protected:
    // the data that exists before the step; none by default
    virtual void fill() {}
};

}  // namespace tools_test
