// A headless program state holding the shared design as the program starts
// it (polygon engine running, the built-in stroke font loaded), reset and
// emptied of that font again after each test.
#pragma once

#include <gtest/gtest.h>

#include "design/design.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"

#include "aperture_shape_util.h"
#include "frame_ui_fixture.h"

namespace design_test {

class StartedDesign : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        // the polygon engine runs for the whole program, as start-up starts it
        apt_test::engine();
        app_editor_docs_create(state);
        state->design = app_design();
        app_sr_free_all();
        // the program's start-up font: the built-in stroke font beside it
        efn_write_simple(path_program_dir());
        FontRec* simple = font_get(state, "SIMPLE.EFN");
        ASSERT_NE(simple, nullptr);
        font_set_name(simple, "Simple");
        ASSERT_NE(font_load_glyphs(state, simple), 0);
        state->settings->text_style.font = simple;
    }
    void TearDown() override
    {
        app_job_reset(state);
        app_sr_free_all();
        // the design held no font before: the stroke font goes with its glyphs
        if (FontRec* simple = font_find_simple(state)) {
            font_list_unlink(state, simple);
            style_list_free_font(state, simple);
            if (state->settings->text_style.font == simple)
                state->settings->text_style.font = nullptr;
            font_free(simple);
        }
        frame_ui::Fixture::TearDown();
    }
};

// The started design in batch mode (every box is answered and printed, as in
// a batch run, so that a refused open needs no script), for tests that open
// designs through File Open: a later state gets its own selection and check
// lists as start-up makes them, and what a case loaded into the external
// slots goes after it.
class BatchOpenDesign : public StartedDesign {
protected:
    void SetUp() override
    {
        batch = true;
        StartedDesign::SetUp();
        if (!state->selection)
            state->selection = lst_new_or_die();
        if (!state->drc_violations)
            state->drc_violations = lst_new_or_die();
    }
    void TearDown() override
    {
        for (int slot = 1; slot < 3; ++slot) {
            lib_fp_list_clear(state, dsn_footprint_list(state, slot));
            cap_list_free_all(state, dsn_cap_list(state, slot));
        }
        dsn_free_load_maps(state);
        StartedDesign::TearDown();
    }
};

}  // namespace design_test
