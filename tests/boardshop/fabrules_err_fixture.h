// The error-list tests' job: an empty design without findings or composites,
// the current list's layers 0 and 1 at hand; the panel closed afterwards.
#pragma once

#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "model/model.h"

#include "frame_ui_fixture.h"

namespace fabrules_test {

class ErrFixture : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        err_free_all(state);
        comp_list_free_all(comp_list(state));
        l0 = lyr_find(state->lists[0], 0);
        l1 = lyr_find(state->lists[0], 1);
    }
    void TearDown() override
    {
        err_close_panel(state);
        err_free_all(state);
        comp_list_free_all(comp_list(state));
        frame_ui::Fixture::TearDown();
    }

    LayerRec* l0 = nullptr;
    LayerRec* l1 = nullptr;
};

}  // namespace fabrules_test
