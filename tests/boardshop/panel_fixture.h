// A started design with its panel model, journal recording off and the
// design's anchor kept, emptied again after each test; and the text of a
// temporary stream.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "design_fixture.h"
#include "model/model.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

namespace panel_test {

constexpr std::int32_t kInch = 12700000;

class PanelFixture : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_init(state);
        undo_set_recording(0);
        panel = state->panel;
        ASSERT_NE(panel, nullptr);
        saved_anchor[0] = state->design->anchor_set;
        saved_anchor[1] = state->design->anchor_x;
        saved_anchor[2] = state->design->anchor_y;
        saved_params = *panel->params;
        state->design->anchor_set = 1;
        state->design->anchor_x = state->design->anchor_y = 0;
    }
    void TearDown() override
    {
        pnl_model_reset(panel);
        *panel->params = saved_params;
        undo_init(state);
        state->design->anchor_set = saved_anchor[0];
        state->design->anchor_x = saved_anchor[1];
        state->design->anchor_y = saved_anchor[2];
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // a panel of the size at the origin, without borders
    void panel_size(std::int32_t w, std::int32_t h)
    {
        panel->params->width = w;
        panel->params->height = h;
    }
    // an image whose design box is (0, 0)-(w, h), placed at (x, y)
    StepImage* image_at(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
    {
        StepImage* im = pnl_image_add_at(state, x, y, 0.0);
        if (im) {
            const Box box{0, h, w, 0};
            pnl_image_set_boxes(im, &box);
        }
        return im;
    }
    PanelModel* panel = nullptr;
    std::int32_t saved_anchor[3] = {0, 0, 0};
    PanelParams saved_params{};
};

inline std::string stream_text(std::FILE* f)
{
    std::rewind(f);
    std::string out;
    for (int c; (c = std::fgetc(f)) != EOF;)
        out += char(c);
    return out;
}

inline std::FILE* text_stream(const std::string& text)
{
    std::FILE* f = std::tmpfile();
    std::fputs(text.c_str(), f);
    std::rewind(f);
    return f;
}

}  // namespace panel_test
