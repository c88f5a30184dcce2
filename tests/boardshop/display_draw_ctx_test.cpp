// A drawing pass set up on the main window: fields derived from the editor
// and its settings, the saved context, input polling and the palette read
// from the settings file.
#include <gtest/gtest.h>

#include "display_draw_util.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "frame_ui_fixture.h"
#include "plat/messages.h"
#include "plat/profile.h"
#include "plat/queue.h"

namespace {

// Runs draw_ctx_begin and the calls that depend on it against the main window's real device
// context. Each test starts from a view of 800,000 by 600,000 units on 800 by 600 pixels, so one
// pixel is 1,000 units.
class DrawCtxPass : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        state->window->dc = plat::GetDC(main);
        EditorView& v = state->session->views[state->current_editor];
        v.cx = 0;
        v.cy = 0;
        v.width = 800000;
        v.height = 600000;
        v.area_cx = 400;
        v.area_cy = 300;
        v.area_w = 800;
        v.area_h = 600;
        // Order is left, top, right, bottom with y growing upward: half the view's width and
        // height on either side of the centre (0, 0).
        std::int32_t box[4] = {-400000, 300000, 400000, -300000};
        for (int i = 0; i < 4; ++i)
            state->session->view_box[i] = box[i];
    }
    void TearDown() override
    {
        plat::ReleaseDC(main, state->window->dc);
        state->window->dc = nullptr;
        dev_limits_set(0);
        frame_ui::Fixture::TearDown();
    }
    // The context works through the other structures (draw_ctx_pop restores xf by way of ctx), so
    // all four have to outlive draw_ctx_end.
    ViewXform xf{};
    StepDrawState step{};
    GdiCache cache{};
    DrawCtx ctx{};
};

TEST_F(DrawCtxPass, BeginDerivesTheModeAndSettings)
{
    struct Case {
        int mode, transparent, fill;
        int rop2, cull, highlight;
        plat::DWORD mask_rop;
    };
    // Transparent changes the raster operation only together with fill and only in mode 0: without
    // fill the pen stays R2_COPYPEN although the mask operation is still the transparent one, and
    // mode 2 ignores the setting. Mode 8 is the row that turns culling off.
    const Case cases[] = {
        {0, 1, 1, plat::R2_MERGEPEN, 1, 0, 0x006A01E9u},
        {0, 1, 0, plat::R2_COPYPEN, 1, 0, 0x006A01E9u},
        {0, 0, 1, plat::R2_COPYPEN, 1, 0, 0x00E20746u},
        {2, 1, 1, plat::R2_COPYPEN, 1, 1, 0x00E20746u},
        {8, 0, 1, plat::R2_COPYPEN, 0, 1, 0x00E20746u},
    };
    for (const Case& c : cases) {
        state->settings->transparent = c.transparent;
        state->settings->fill_mode = c.fill;
        // A known operation before each begin, since the previous row may have left R2_MERGEPEN
        // and saved_rop2 is compared below.
        plat::SetROP2(state->window->dc, plat::R2_COPYPEN);
        draw_ctx_begin(state, &ctx, &xf, &step, &cache, c.mode, 0, c.fill);
        EXPECT_EQ(plat::GetROP2(state->window->dc), c.rop2) << c.mode;
        EXPECT_EQ(ctx.saved_rop2, plat::R2_COPYPEN);
        EXPECT_EQ(ctx.cull, c.cull) << c.mode;
        EXPECT_EQ(ctx.highlight, c.highlight);
        EXPECT_EQ(ctx.not_highlight, !c.highlight);
        EXPECT_EQ(ctx.mask_rop, c.mask_rop) << c.mode;
        // the memory device contexts are made when first asked for, once
        EXPECT_EQ(ctx.mem_dc, nullptr);
        EXPECT_EQ(ctx.flash_dc, nullptr);
        const plat::HDC mem = draw_ctx_mem_dc(&ctx), flash = draw_ctx_flash_dc(&ctx);
        EXPECT_NE(mem, nullptr);
        EXPECT_NE(flash, nullptr);
        EXPECT_NE(mem, flash);
        EXPECT_EQ(draw_ctx_mem_dc(&ctx), mem);
        EXPECT_EQ(draw_ctx_flash_dc(&ctx), flash);
        EXPECT_EQ(step.words[0], 1);
        EXPECT_DOUBLE_EQ(xf.scale_x, 0.001);
        EXPECT_EQ(ctx.window_box[0], 0);
        EXPECT_EQ(ctx.window_box[2], 800);
        // A quarter of the window each way: 800 / 4 and 600 / 4.
        EXPECT_EQ(ctx.max_image_w, 200);
        EXPECT_EQ(ctx.max_image_h, 150);
        // 8 pixels are 8,000 units here, below 1 mil
        EXPECT_EQ(ctx.chord_tol, 8000);
        EXPECT_EQ(ctx.grey, 0xC0C0C0u);
        draw_ctx_end(&ctx);
        // The test puts the operation back itself, from the value the context still holds after
        // draw_ctx_end.
        plat::SetROP2(state->window->dc, ctx.saved_rop2);
    }
}

TEST_F(DrawCtxPass, TurnedViewSquaresTheViewBox)
{
    state->settings->view_rotation = 90;
    // 6,000,000 units on 600 pixels make 10,000 units per pixel vertically. Only the tolerance
    // follows this; the box below comes from session->view_box.
    state->session->views[state->current_editor].height = 6000000;
    draw_ctx_begin(state, &ctx, &xf, &step, &cache, 0, 0, 1);
    // 8 pixels are 80,000 units: the chord tolerance stops at 1 mil
    EXPECT_EQ(ctx.chord_tol, 12700);
    // A quarter turn swaps width and height, so the half height of 300,000 is widened to the
    // larger half, 400,000.
    EXPECT_EQ(ctx.view_box[0], -400000);
    EXPECT_EQ(ctx.view_box[1], 400000);
    EXPECT_EQ(ctx.view_box[3], -400000);
    draw_ctx_end(&ctx);
}

TEST_F(DrawCtxPass, PushPopRestoresColoursAndTransform)
{
    draw_ctx_begin(state, &ctx, &xf, &step, &cache, 0, 0, 1);
    ctx.draw_pen_colour = 0x112233;
    DrawCtxSave* s = draw_ctx_push(&ctx);
    ASSERT_NE(s, nullptr);
    ctx.draw_pen_colour = 0x445566;
    ctx.cull = 0;
    // The transform lies outside ctx, so this checks that the save covers it too.
    xf.rotation = 180;
    draw_ctx_pop(s, &ctx);
    EXPECT_EQ(ctx.draw_pen_colour, 0x112233u);
    EXPECT_EQ(ctx.cull, 1);
    EXPECT_EQ(xf.rotation, 0);
    // A null save has to be accepted.
    draw_ctx_pop(nullptr, &ctx);
    draw_ctx_end(&ctx);
}

TEST_F(DrawCtxPass, WaitingKeyAbortsAfterAHundredShapes)
{
    draw_ctx_begin(state, &ctx, &xf, &step, &cache, 0, 0, 1);
    plat::PostMessage(main, plat::WM_KEYDOWN, 0x41, 0);
    // These calls only count; the next one looks at the message queue and starts the count again
    // from 0.
    for (int i = 0; i < 100; ++i)
        draw_poll(state, &ctx);
    EXPECT_EQ(ctx.aborted, 0);
    draw_poll(state, &ctx);
    EXPECT_EQ(ctx.aborted, 1);
    EXPECT_EQ(ctx.poll_count, 0);
    plat::MSG m{};
    // The key is still there to be removed: polling looks at the queue without taking the message
    // from it.
    EXPECT_TRUE(plat::PeekMessage(&m, main, plat::WM_KEYDOWN, plat::WM_KEYDOWN, plat::PM_REMOVE));
    // Another full count with an empty queue. The flag falls back to 0 without being reset here,
    // so each look sets it anew.
    for (int i = 0; i < 101; ++i)
        draw_poll(state, &ctx);
    EXPECT_EQ(ctx.aborted, 0);
    draw_ctx_end(&ctx);
}

TEST_F(DrawCtxPass, PaletteReadFromSettings)
{
    clr_palette_reset_default();
    plat::WritePrivateProfileString("Colors", "Color_03", "123456", path_settings_file());
    plat::WritePrivateProfileString("Colors", "Color_16", "", path_settings_file());
    ASSERT_EQ(clr_palette_load_ini(), 1);
    // Names in the file count from 1 and indices from 0, so Color_03 is index 2. The digits are
    // read as hexadecimal; as decimal they would give 0x1E240.
    EXPECT_EQ(clr_palette_color(2), 0x123456u);
    EXPECT_EQ(clr_palette_color(15), 0xC08080u);
    EXPECT_EQ(clr_palette_color(0), 0x0000FFu);
    // The palette outlives the test, so the changed colour is taken out again.
    clr_palette_reset_default();
}

}  // namespace
