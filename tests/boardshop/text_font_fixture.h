// A state with a design of its own (the program's design is made once per
// run) and program and home folders in a private directory, for the font
// tests: the design's font list is emptied and the text style's font put
// back after each test.
#pragma once

#include "display/text/font.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include "cmd_test_util.h"
#include "frame_test_util.h"

#include <gtest/gtest.h>

namespace text_font_test {

class FontState : public frame_test::KorvelHomeTest {
protected:
    explicit FontState(const char* name) : name_(name) {}
    void SetUp() override
    {
        KorvelHomeTest::SetUp();
        state = cmd_test::make_state(name_);
        saved_design = state->design;
        state->design = &design;
        saved_font = state->settings->text_style.font;
        font_search_forget();
    }
    void TearDown() override
    {
        while (FontRec* f = font_list_first(state)) {
            font_list_unlink(state, f);
            font_free(f);
        }
        state->settings->text_style.font = saved_font;
        state->design = saved_design;
        KorvelHomeTest::TearDown();
    }

    Design design{};
    AppState* state = nullptr;
    Design* saved_design = nullptr;
    FontRec* saved_font = nullptr;

private:
    const char* name_;
};

}  // namespace text_font_test
