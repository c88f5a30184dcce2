// Imports that empty the design's layer list and fill it again, run with the
// command toolbar closed and open: the toolbar's layer list, refilled while
// an import's meter lets messages through, adds no layer of its own, so
// both runs give the same layers, numbered alike.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cadx/cadx.h"
#include "design_fixture.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads.h"
#include "plat/testdriver.h"

namespace {

class ToolbarImport : public design_test::StartedDesign {
protected:
    std::string layers() const
    {
        std::string out;
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            out += std::to_string(lyr_number(l)) + ":" + l->name + " ";
        return out;
    }
};

TEST_F(ToolbarImport, LayersAreNumberedAsWithTheToolbarClosed)
{
    const std::string data = KORVEL_TEST_DATA;
    struct Case {
        const char* name;
        std::function<int(AppState*)> run;
    };
    const Case cases[] = {
        {"GenCAD", [&](AppState* s) { return gencad_import_file(s, (data + "/gencad/small.cad").c_str()); }},
        {"PADS", [&](AppState* s) { return pads_import(s, 1, 2, (data + "/pads/export_v30.asc").c_str()); }},
    };
    state->ready = state->ready2 = 1;
    for (const Case& c : cases) {
        std::string seen[2];
        for (int toolbar = 0; toolbar < 2; ++toolbar) {
            app_job_reset(state);
            if (toolbar)
                ui_toolbar_toggle(state, 0);
            ASSERT_EQ(state->window->toolbar != nullptr, toolbar == 1) << c.name;
            ASSERT_EQ(c.run(state), 1) << c.name << ' ' << plat::ui_log_text();
            seen[toolbar] = layers();
            if (toolbar) {
                // the toolbar lists the design's layers and nothing more
                EXPECT_EQ(plat::SendDlgItemMessage(state->window->toolbar, 1104, plat::CB_GETCOUNT, 0, 0),
                          lyr_count(state->current_list))
                    << c.name;
                ui_toolbar_close(state);
            }
        }
        EXPECT_FALSE(seen[0].empty()) << c.name;
        EXPECT_EQ(seen[1], seen[0]) << c.name;
    }
}

// Filling the list in each editor with no layer makes none and selects
// nothing; the current drawing layer is left as it was.
TEST_F(ToolbarImport, FillingAnEmptyLayerListMakesNoLayer)
{
    state->ready = state->ready2 = 1;
    ui_toolbar_toggle(state, 0);
    ASSERT_NE(state->window->toolbar, nullptr);
    const int editor = state->current_editor;
    ListHead* list = state->current_list;
    ListHead* empty = lst_new_head();
    ASSERT_NE(empty, nullptr);
    for (int e : {kEditorCam, kEditorSymbol, kEditorNc, kEditorPanel}) {
        state->current_editor = e;
        state->current_list = empty;
        ui_toolbar_fill_layers(state);
        EXPECT_EQ(lyr_first(empty), nullptr) << e;
        EXPECT_EQ(plat::SendDlgItemMessage(state->window->toolbar, 1104, plat::CB_GETCOUNT, 0, 0), 0) << e;
    }
    state->current_editor = editor;
    state->current_list = list;
    ui_toolbar_fill_layers(state);
    ui_toolbar_close(state);
    lst_free_head(empty);
}

}  // namespace
