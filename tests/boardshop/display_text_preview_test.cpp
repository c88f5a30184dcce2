// The text being placed, previewed at the cursor: Build Part's text drawn at
// the place in the current text style and drawing attributes, exactly as a
// text item of the same text there, erased by drawing it again; nothing
// without a text being placed, without a current layer or on a layer that
// is off.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display_draw_util.h"
#include "design_fixture.h"
#include "display/display.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/gdi.h"

namespace {

constexpr plat::COLORREF kTpvWhite = 0xFFFFFF;

// 400 by 300 pixels over (0, 0)-(400,000, 300,000), one pixel per 1,000
// units, device y = 150 - (y - 150,000) / 1,000.
class DrawTextPreview : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        state->current_editor = kEditorCam;
        state->window->dc = plat::GetDC(main);
        state->window->background = kTpvWhite;
        state->window->contrast = 0;
        Settings* s = state->settings;
        s->fill_mode = 1;
        s->transparent = 0;
        s->view_rotation = 0;
        s->view_mirror = 0;
        s->graphics_off = 0;
        s->text_style.height = 40000;
        state->session->edit_transform = EditTransform{};
        saved_view = state->session->views[kEditorCam];
        draw_test::view_set(state, kEditorCam);
        draw_test::layers_all_off(state);
        top = lyr_find(state->current_list, 0);
        saved_type = lyr_type(top);
        lyr_put_type(top, 0);
        top->status = 0;
        top->draw_visible = top->flash_visible = 1;
        top->draw_color = top->flash_color = 2;
        state->attr->layer = top;
        tpv_clear();
    }
    void TearDown() override
    {
        mc_part_cancel(state);
        lyr_put_type(top, saved_type);
        state->session->views[kEditorCam] = saved_view;
        plat::ReleaseDC(main, state->window->dc);
        state->window->dc = nullptr;
        design_test::StartedDesign::TearDown();
    }
    // Build Part started: its text to place is "REF"
    void tpv_start_build_part()
    {
        plat::expect_box("No VIAS in design", plat::IDNO);
        state->command->id = 655;
        ASSERT_EQ(bpart_command(state, 0, 0, 0), 1);
        ASSERT_STREQ(bpart_place_text(), "REF");
        tpv_clear();
    }
    void tpv_clear()
    {
        plat::RECT all{0, 0, 800, 600};
        plat::HBRUSH white = plat::CreateSolidBrush(kTpvWhite);
        plat::FillRect(state->window->dc, &all, white);
        plat::DeleteObject(white);
    }
    std::vector<plat::COLORREF> tpv_shot() const { return draw_test::window_shot(state); }
    static long tpv_not_white(const std::vector<plat::COLORREF>& shot)
    {
        long n = 0;
        for (plat::COLORREF c : shot)
            n += c != kTpvWhite;
        return n;
    }
    EditorView saved_view{};
    LayerRec* top = nullptr;
    int saved_type = 0;
};

TEST_F(DrawTextPreview, TheTextBeingPlacedIsDrawnThereAsItsTextItemIsAndErasedAgain)
{
    tpv_start_build_part();
    // a text item of the same text at the same place, in the same style and
    // attributes, drawn in the same exclusive-or mode
    ListHead own{};
    Item* item = itm_add_text(state, &own, "REF", 120000, 90000, 120000, 90000, &state->settings->text_style,
                              state->attr, nullptr, 0);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(draw_item_list(state, &own, 2), 1);
    const std::vector<plat::COLORREF> want = tpv_shot();
    itm_delete(state, &own, item, 0);
    tpv_clear();

    EXPECT_EQ(draw_text_preview(state, 120000, 90000, 2), 1);
    const std::vector<plat::COLORREF> got = tpv_shot();
    EXPECT_GT(tpv_not_white(got), 100);
    long differ = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        differ += got[i] != want[i];
    EXPECT_EQ(differ, 0);
    // centred on the place (120, 210) in pixels, 40 pixels high at most
    int minx = 400, maxx = -1, miny = 300, maxy = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (got[std::size_t(y) * 400 + std::size_t(x)] != kTpvWhite) {
                minx = x < minx ? x : minx;
                maxx = x > maxx ? x : maxx;
                miny = y < miny ? y : miny;
                maxy = y > maxy ? y : maxy;
            }
    EXPECT_NEAR((minx + maxx) / 2.0, 120, 3);
    EXPECT_NEAR((miny + maxy) / 2.0, 210, 3);
    EXPECT_LE(maxy - miny, 42);
    EXPECT_GT(maxx - minx, maxy - miny);  // three letters side by side
    // in light grey, exclusive-or onto the window: drawn again, it is gone
    long grey = 0;
    for (plat::COLORREF c : got)
        grey += c == (kTpvWhite ^ 0xC0C0C0u);
    EXPECT_EQ(grey, tpv_not_white(got));
    EXPECT_EQ(draw_text_preview(state, 120000, 90000, 2), 1);
    EXPECT_EQ(tpv_not_white(tpv_shot()), 0);
}

TEST_F(DrawTextPreview, NothingIsDrawnWithoutATextALayerOrWithTheLayerOff)
{
    // no command placing a text
    EXPECT_EQ(draw_text_preview(state, 200000, 150000, 2), 0);
    EXPECT_EQ(tpv_not_white(tpv_shot()), 0);
    tpv_start_build_part();  // clears the window
    // the current layer switched off
    top->status = 1;
    draw_text_preview(state, 200000, 150000, 2);
    EXPECT_EQ(tpv_not_white(tpv_shot()), 0);
    // no current layer
    top->status = 0;
    state->attr->layer = nullptr;
    tpv_clear();
    draw_text_preview(state, 200000, 150000, 2);
    EXPECT_EQ(tpv_not_white(tpv_shot()), 0);
    // both back: the text shows
    state->attr->layer = top;
    tpv_clear();
    EXPECT_EQ(draw_text_preview(state, 200000, 150000, 2), 1);
    EXPECT_GT(tpv_not_white(tpv_shot()), 100);
}

}  // namespace
