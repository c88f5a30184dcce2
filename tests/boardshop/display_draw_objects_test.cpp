// Pads, vias and padstacks drawn in a mode on the main window.
#include <gtest/gtest.h>

#include <vector>

#include "aperture_shape_util.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "display_draw_util.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "frame_ui_fixture.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/gdi.h"

namespace {

class DobjView : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        state->window->dc = plat::GetDC(main);
        state->window->background = 0xFFFFFF;
        state->window->contrast = 0;
        state->settings->fill_mode = 1;
        state->settings->transparent = 0;
        EditorView& v = state->session->views[state->current_editor];
        v.cx = 200000;
        v.cy = 150000;
        v.width = 400000;
        v.height = 300000;
        v.area_cx = 200;
        v.area_cy = 150;
        v.area_w = 400;
        v.area_h = 300;
        const std::int32_t box[4] = {0, 300000, 400000, 0};
        for (int i = 0; i < 4; ++i)
            state->session->view_box[i] = box[i];
        plat::RECT all{0, 0, 800, 600};
        plat::HBRUSH white = plat::CreateSolidBrush(0xFFFFFF);
        plat::FillRect(state->window->dc, &all, white);
        plat::DeleteObject(white);
        for (LayerRec* l : {&top, &bottom}) {
            l->status = 0;
            l->flash_color = 4;
            l->draw_color = 5;
            l->flash_visible = 1;
            l->draw_visible = 1;
            l->partner = l;
        }
        // the table keeps copies
        Aperture* r = apt_test::round(40000);
        Aperture* q = apt_test::square(30000, 45.0);
        round_index = apt_table_add(state->apertures, r);
        octagon_index = apt_table_add(state->apertures, q);
        apt_delete(r);
        apt_delete(q);
    }
    void TearDown() override
    {
        apt_table_clear(state->apertures, round_index);
        apt_table_clear(state->apertures, octagon_index);
        plat::ReleaseDC(main, state->window->dc);
        state->window->dc = nullptr;
        dev_limits_set(0);
        frame_ui::Fixture::TearDown();
    }
    std::vector<plat::COLORREF> shot() const
    {
        std::vector<plat::COLORREF> out;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                out.push_back(plat::GetPixel(state->window->dc, x, y));
        return out;
    }
    static long dobj_differ(const std::vector<plat::COLORREF>& a, const std::vector<plat::COLORREF>& b)
    {
        long n = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            n += a[i] != b[i];
        return n;
    }
    LayerRec top{}, bottom{};
    int round_index = -1, octagon_index = -1;
};

TEST_F(DobjView, RoundPadFilledStraightOnTheWindowAndErased)
{
    ASSERT_GE(round_index, 0);
    const auto blank = shot();
    PadNode pad{};
    pad.x = 200000;
    pad.y = 150000;
    pad.dcode = round_index;
    pad.layer = &top;
    EXPECT_EQ(draw_pad(state, &pad, 0), 1);
    EXPECT_EQ(plat::GetPixel(state->window->dc, 200, 150), clr_palette_color(4));
    EXPECT_EQ(plat::GetPixel(state->window->dc, 215, 150), clr_palette_color(4));
    EXPECT_EQ(plat::GetPixel(state->window->dc, 225, 150), 0xFFFFFFu);
    draw_pad(state, &pad, 6);
    EXPECT_EQ(dobj_differ(blank, shot()), 0);
    // a turned square is not simple: drawn from its outline in a begun drawing
    pad.dcode = octagon_index;
    draw_pad(state, &pad, 0);
    EXPECT_GT(dobj_differ(blank, shot()), 300);
    draw_pad(state, &pad, 6);
    EXPECT_EQ(dobj_differ(blank, shot()), 0);
}

TEST_F(DobjView, ThroughHolePadstackTogglesOnceInTheExclusiveOrMode)
{
    Padstack ps{};
    PadstackLayerEntry e2{nullptr, &bottom, round_index};
    PadstackLayerEntry e1{&e2, &top, round_index};
    ps.layers_first = &e1;
    ps.layers_last = &e2;
    Via via{};
    via.x = 200000;
    via.y = 150000;
    via.padstack = &ps;
    const auto before = shot();
    draw_via(state, &via, 8);
    // the outline of the round flash (fill mode 0); flashed on both layers
    // the two images would cancel
    EXPECT_GT(dobj_differ(before, shot()), 60);
    draw_via(state, &via, 8);
    EXPECT_EQ(dobj_differ(before, shot()), 0);
    // in mode 0 both layers are flashed, the last colour on top
    draw_via(state, &via, 0);
    EXPECT_EQ(plat::GetPixel(state->window->dc, 200, 150), clr_palette_color(4));
}

TEST(DrawObjects, DesignatorFromEightPixelsBothWays)
{
    struct Case {
        std::int32_t w, h;
        bool cross;
    };
    // a rectangle flash w x h pixels, the cross in the clear colour
    const Case cases[] = {{6, 20, false}, {20, 6, false}, {8, 8, true}, {20, 20, true}};
    for (const Case& c : cases) {
        draw_test::Canvas cv(60, 60);
        draw_test::Ctx dc(cv);
        dc.xform.flip_y = 1;
        dc.xform.device_cy = 60;
        dc.ctx.view_box[0] = dc.ctx.view_box[3] = 0;
        dc.ctx.view_box[1] = dc.ctx.view_box[2] = 60;
        dc.ctx.show_padstack_ids = 1;
        dc.ctx.not_highlight = 1;
        dc.ctx.clear_pen_colour = 0x123456;  // in no palette entry
        Aperture* a = apt_test::rect(c.w, c.h);
        FlashImage table[2]{};
        table[0].index = 0;
        table[0].aperture = a;
        table[0].state = kFlashOutline;
        flash_image_size(a, &table[0], &dc.xform, &dc.ctx);
        table[0].state = kFlashOutline;
        table[1].index = -1;
        LayerRec layer{};
        layer.flash_visible = 1;
        PadstackLayerEntry e{nullptr, &layer, 0};
        Padstack ps{};
        ps.layers_first = ps.layers_last = &e;
        draw_padstack_flashes(nullptr, 30, 30, &ps, 0, &dc.ctx, table);
        gdi_batch_flush(&dc.cache, cv.dc);
        bool crossed = false;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                crossed = crossed || cv.at(x, y) == 0x123456u;
        EXPECT_EQ(crossed, c.cross) << c.w << " x " << c.h;
        apt_delete(a);
    }
}

}  // namespace
