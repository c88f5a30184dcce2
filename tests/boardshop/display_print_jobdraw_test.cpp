// The drawing context of an output job: the job's box lands at its origin
// on the device, rotation, mirror and y direction follow the job, a zoom
// below 1 widens the view box, the colours are the job's on white, and a
// layer the design does not hold is neither drawn nor made.
#include "frame_ui_fixture.h"

#include "display/draw/draw_ctx.h"
#include "display/print/prn.h"
#include "display_draw_util.h"
#include "model/model.h"

namespace {

class JobDrawTest : public frame_ui::Fixture {
protected:
    PrintJob jdt_job(plat::HDC dc) const
    {
        PrintJob job{};
        job.dc = dc;
        job.scale = 1.0;
        job.zoom = 1.0;
        job.origin_x = 10;
        job.origin_y = 20;
        job.width_px = 400;
        job.height_px = 300;
        job.box[0] = 1000;  // min x
        job.box[1] = 1100;  // max y
        job.box[2] = 1200;  // max x
        job.box[3] = 1000;  // min y
        job.draw_colour = 0x0000FF;
        job.flash_colour = 0x00FF00;
        job.fill_mode = 2;
        return job;
    }
};

TEST_F(JobDrawTest, BoxTopLeftLandsAtTheOriginInEveryOrientation)
{
    draw_test::Canvas canvas(400, 300);
    struct Case {
        const char* name;
        int rotated, mirrored, y_up;
        int rotation, mirror_x, flip_y;
    };
    const Case cases[] = {
        {"plain", 0, 0, 0, 0, 0, 1},
        {"rotated", 1, 0, 0, 270, 0, 1},
        {"mirrored", 0, 1, 0, 0, 1, 1},
        {"y up", 0, 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        PrintJob job = jdt_job(canvas.dc);
        job.rotated = c.rotated;
        job.mirrored = c.mirrored;
        job.y_up = c.y_up;
        DrawCtx ctx;
        ViewXform xf;
        StepDrawState step;
        GdiCache cache;
        draw_ctx_job_begin(state, &ctx, &xf, &step, &cache, &job);
        EXPECT_EQ(xf.rotation, c.rotation) << c.name;
        EXPECT_EQ(xf.mirror_x, c.mirror_x) << c.name;
        EXPECT_EQ(xf.flip_y, c.flip_y) << c.name;
        EXPECT_EQ(xf.centre_x, 1100) << c.name;
        EXPECT_EQ(xf.centre_y, 1050) << c.name;
        // The box's corners: the smaller device x and y are the origin.
        std::int32_t x1, y1, x2, y2;
        draw_xform_point(1000, 1100, &x1, &y1, &xf);
        draw_xform_point(1200, 1000, &x2, &y2, &xf);
        EXPECT_EQ(std::min(x1, x2), 10) << c.name;
        if (c.y_up)
            EXPECT_GT(y1, y2) << c.name;  // device y grows with world y
        else
            EXPECT_EQ(std::min(y1, y2), 20) << c.name;
        EXPECT_EQ(ctx.cull, 0);
        EXPECT_EQ(ctx.fill_mode, 2);
        EXPECT_EQ(ctx.step_state->words[0], 1);
        draw_ctx_end(&ctx);
        plat::SetROP2(canvas.dc, ctx.saved_rop2);
    }
}

TEST_F(JobDrawTest, ColoursAreTheJobsOnWhiteAndZoomWidensTheView)
{
    draw_test::Canvas canvas(400, 300);
    PrintJob job = jdt_job(canvas.dc);
    job.zoom = 0.5;
    DrawCtx ctx;
    ViewXform xf;
    StepDrawState step;
    GdiCache cache;
    draw_ctx_job_begin(state, &ctx, &xf, &step, &cache, &job);
    EXPECT_DOUBLE_EQ(xf.scale_x, 0.5);
    EXPECT_EQ(ctx.view_box[2] - ctx.view_box[0], 800);
    EXPECT_EQ(ctx.view_box[1] - ctx.view_box[3], 600);
    EXPECT_EQ(ctx.view_box[0], 1100 - 400);
    EXPECT_EQ(ctx.window_box[2], 400);
    EXPECT_EQ(ctx.window_box[1], 300);
    EXPECT_EQ(ctx.max_image_w, 100);
    EXPECT_EQ(ctx.draw_pen_colour, 0x0000FFu);
    EXPECT_EQ(ctx.flash_brush_colour, 0x00FF00u);
    EXPECT_EQ(ctx.bg_pen_colour, 0xFFFFFFu);
    EXPECT_EQ(ctx.clear_brush_colour, 0xFFFFFFu);
    EXPECT_EQ(ctx.bg_clear_pen_colour, 0x0000FFu);
    EXPECT_EQ(ctx.chord_tol, 12700);
    EXPECT_EQ(ctx.not_highlight, 1);
    draw_ctx_end(&ctx);
    plat::SetROP2(canvas.dc, ctx.saved_rop2);
}

TEST_F(JobDrawTest, MissingLayerIsNeitherDrawnNorMade)
{
    app_editor_docs_create(state);
    state->design = app_design();
    draw_test::Canvas canvas(400, 300);
    PrintJob job = jdt_job(canvas.dc);
    job.number = 987;
    ASSERT_EQ(lyr_find_existing(state->current_list, 987), nullptr);
    EXPECT_EQ(draw_layer_job(state, &job), 1);
    EXPECT_EQ(lyr_find_existing(state->current_list, 987), nullptr);
    EXPECT_EQ(canvas.count_not_white(), 0);
    // A composite the design does not hold prints nothing.
    job.number = 5;
    EXPECT_EQ(draw_composite_job(state, &job), 0);
}

}  // namespace
