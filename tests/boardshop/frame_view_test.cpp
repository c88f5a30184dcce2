// The view transform: centre clamp, size fitting, the history ring, the
// drawing-area layout on resizes, and pixels to world and back under mirror
// and rotation.
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "display/display.h"
#include "frame_ui_fixture.h"

namespace {

class ViewTest : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        // The base set-up creates the state, so the flags can be set only after it.
        state->ready = state->ready2 = 1;
    }
    // A negative editor number, the default, stands for the current editor.
    EditorView& view(int e = -1) { return state->session->views[e < 0 ? state->current_editor : e]; }
    // Writes the area into every editor's view directly and bypasses the layout, so that sizes
    // such as 0 or -1 can be tried. The views' extents are not refitted; a test has to call
    // view_set_size afterwards.
    void area(int w, int h)
    {
        for (EditorView& v : state->session->views) {
            v.area_w = w;
            v.area_h = h;
            v.area_cx = w / 2;
            v.area_cy = h / 2;
        }
    }
};

TEST_F(ViewTest, CentreClampKeepsTheViewInsideTheEdge)
{
    view().width = view().height = 2000000;
    // The edge lies at 715000000 and half the view is 1000000, so the centre can go no further
    // than 714000000. Each axis is clamped by itself.
    view_set_center(state, 715000000, 0);
    EXPECT_EQ(view().cx, 714000000);
    EXPECT_EQ(view().cy, 0);
    view_set_center(state, -800000000, 5);
    EXPECT_EQ(view().cx, -714000000);
    EXPECT_EQ(view().cy, 5);
    view_set_center(state, 1000, -2000);
    EXPECT_EQ(view().cx, 1000);
    EXPECT_EQ(view().cy, -2000);
}

// The request is in doubles and may be negative or beyond the limit. stored is the expected return
// value, 1 when the size was taken and 0 when it was refused.
struct ViewSizeCase {
    const char* name;
    int editor, aw, ah;
    double w, h;
    int stored;
    std::int32_t width, height;
};

TEST_F(ViewTest, SizeFittingFollowsTheAreaAspectAndLimits)
{
    // The fitted view covers the request at the area's aspect. On 200 x 100, a request of 100000 x
    // 400000 keeps the height and widens to 800000. For the cap editor the height is first raised
    // to 12700, and the 2:1 area then makes the width 25400.
    const ViewSizeCase cases[] = {
        {"cap minimum raises height first", kEditorCap, 400, 200, 1000, 1000, 1, 25400, 12700},
        {"wide request on a square area", kEditorCam, 400, 400, 800000000, 100, 1, 800000000, 800000000},
        {"minimum elsewhere", kEditorCam, 400, 400, 10, 10, 1, 31750, 31750},
        {"negative sizes count by size", kEditorCam, 200, 100, -400000, -100000, 1, 400000, 200000},
        {"tall request", kEditorCam, 200, 100, 100000, 400000, 1, 800000, 400000},
        {"area of 0 is 640 x 480", kEditorCam, 0, 0, 480000, 480000, 1, 640000, 480000},
        {"beyond the limit", kEditorCam, 400, 400, 1500000000, 1, 0, 7, 9},
        {"limit exactly", kEditorCam, 400, 400, 1430000000, 1, 0, 7, 9},
        {"no height left under the bars", kEditorCam, 400, -1, 10000000, 10000000, 0, 7, 9},
        {"no width left beside the layer bar", kEditorCam, -1, 400, 10000000, 10000000, 0, 7, 9},
    };
    for (const ViewSizeCase& c : cases) {
        area(c.aw, c.ah);
        // The values 7 and 9 are marks: a refused request must leave both in place.
        view(c.editor).width = 7;
        view(c.editor).height = 9;
        EXPECT_EQ(view_set_size(state, c.w, c.h, c.editor), c.stored) << c.name;
        EXPECT_EQ(view(c.editor).width, c.width) << c.name;
        EXPECT_EQ(view(c.editor).height, c.height) << c.name;
    }
}

TEST_F(ViewTest, SixteenPushesLeaveFifteenRestorableViews)
{
    view_history_reset(state, state->current_editor);
    for (int i = 1; i <= 16; ++i) {
        // The fields are set directly, without fitting, so that each pushed view carries its own
        // number in width and centre.
        view().width = 100000 * i;
        view().cx = i;
        view_history_push(state);
    }
    // The views come back newest first, from 16 down to 2. The first one pushed is no longer
    // there.
    for (int i = 16; i >= 2; --i) {
        ASSERT_EQ(view_history_pop(state), 0) << i;
        EXPECT_EQ(view().width, 100000 * i);
        EXPECT_EQ(view().cx, i);
    }
    // A pop with nothing left returns 1 and leaves the view as it is, so the centre is still the 2
    // restored last.
    EXPECT_EQ(view_history_pop(state), 1);
    EXPECT_EQ(view().cx, 2);
}

TEST_F(ViewTest, PopRestoresExactlyAfterAnAspectChange)
{
    area(400, 200);
    view_set_size(state, 800000, 400000, state->current_editor);
    view().cx = 123;
    view().cy = -456;
    view_history_push(state);
    // The area turns from 2:1 to square between push and pop. The restored 800000 x 400000 must
    // not be refitted to the new shape.
    area(300, 300);
    view_set_size(state, 100000, 100000, state->current_editor);
    view().cx = view().cy = 0;
    ASSERT_EQ(view_history_pop(state), 0);
    EXPECT_EQ(view().width, 800000);
    EXPECT_EQ(view().height, 400000);
    EXPECT_EQ(view().cx, 123);
    EXPECT_EQ(view().cy, -456);
}

TEST_F(ViewTest, DoublingTheWindowWidthKeepsUnitsPerPixel)
{
    view_window_resized(state, 400, 300);
    view_set_size(state, 400000, 300000, state->current_editor);
    EXPECT_EQ(view().width, 400000);
    // At 400000 units over 400 pixels, one pixel is 1000 units. With 800 pixels the width has to
    // become 800000 to keep that scale, while the height does not change.
    view_window_resized(state, 800, 300);
    EXPECT_EQ(view().area_w, 800);
    EXPECT_EQ(view().area_cx, 400);
    EXPECT_EQ(view().width, 800000);
    EXPECT_EQ(view().height, 300000);
    EXPECT_EQ(view_px_to_db(state, 10), 10000);
    EXPECT_EQ(view_db_to_px(state, 10000), 10);
}

TEST_F(ViewTest, MirrorAndRotationTurnPointerMovesAsDescribed)
{
    area(400, 400);
    view_set_size(state, 400000, 400000, kEditorCam);
    std::int32_t x0, y0, x1, y1;
    state->settings->view_mirror = 1;
    // Pixel (200, 200) is the middle of the area and maps to the view's centre under any mirror or
    // rotation. The same reference point therefore serves the rotated case below.
    view_screen_to_world(state, 200, 200, &x0, &y0);
    view_screen_to_world(state, 210, 200, &x1, &y1);
    EXPECT_LT(x1, x0);
    EXPECT_EQ(y1, y0);
    state->settings->view_mirror = 0;
    state->settings->view_rotation = 90;
    view_screen_to_world(state, 210, 200, &x1, &y1);
    EXPECT_EQ(x1, x0);
    EXPECT_NE(y1, y0);
}

TEST_F(ViewTest, ScreenAndWorldRoundTripWithinAPixel)
{
    area(640, 480);
    // The seed is fixed, so every run tries the same pixels.
    std::mt19937 rng(20);
    std::uniform_int_distribution<int> px(0, 639), py(0, 479);
    for (int mirror = 0; mirror < 2; ++mirror) {
        for (int rot : {0, 90, 180, 270}) {
            state->settings->view_mirror = mirror;
            state->settings->view_rotation = rot;
            view_set_size(state, 3000000, 2000000, kEditorCam);
            view_set_center(state, 5000000, -7000000);
            // Taken from the view after fitting: the requested 2000000 is raised to 2250000 by the
            // 4:3 area, which makes 4687.5 units per pixel.
            const double per_px = double(view().height) / view().area_h;
            for (int i = 0; i < 200; ++i) {
                int x = px(rng), y = py(rng);
                std::int32_t wx, wy;
                view_screen_to_world(state, x, y, &wx, &wy);
                int bx, by;
                view_world_to_screen(state, wx, wy, &bx, &by);
                EXPECT_LE(std::abs(bx - x), 1) << mirror << " " << rot;
                EXPECT_LE(std::abs(by - y), 1) << mirror << " " << rot;
                std::int32_t cx, cy;
                view_screen_to_world(state, bx, by, &cx, &cy);
                // The pixel may have moved by one and rounding may add up to half a pixel more,
                // hence the allowance of 1.5 pixels.
                EXPECT_LE(std::abs(double(cx) - wx), 1.5 * per_px);
                EXPECT_LE(std::abs(double(cy) - wy), 1.5 * per_px);
            }
        }
    }
}

TEST_F(ViewTest, FarPixelsAndPointsStayInRange)
{
    area(640, 480);
    view_set_size(state, 1400000000, 1000000000, kEditorCam);
    view().cx = 700000000;
    std::int32_t wx, wy;
    // At this scale such pixels lie far outside the 32-bit range, and the results must stop at its
    // maximum instead of wrapping. World y grows upwards, so a pixel far above the area gives a
    // large positive y.
    view_screen_to_world(state, 2000000000, -2000000000, &wx, &wy);
    EXPECT_EQ(wx, 2147483647);
    EXPECT_EQ(wy, 2147483647);
    EXPECT_EQ(view_px_to_db(state, 2000000000), 2147483647);
    // A far point lands on the device limit square, on its line to the origin
    // (the narrow limits; a drawing pass earlier in the run may have widened them).
    dev_limits_set(0);
    view_set_size(state, 31750, 31750, kEditorCam);
    view().cx = view().cy = 0;
    int sx, sy;
    view_world_to_screen(state, 700000000, 350000000, &sx, &sy);
    EXPECT_EQ(sx, 32767);
    // The point lies half as far up as it lies to the right. When x is cut to 32767, y must shrink
    // to about half of that; it is negative because screen y grows downwards. The tolerance of 2
    // covers rounding.
    EXPECT_NEAR(sy, -16382, 2);
    EXPECT_LT(sy, 0);
}

TEST_F(ViewTest, XformRotatesMirrorsAndRoundsHalfAway)
{
    ViewXform t{};
    t.scale_x = t.scale_y = 0.5;
    t.device_cx = 100;
    t.device_cy = 50;
    t.flip_y = 1;
    std::int32_t x, y;
    draw_xform_point(3, 0, &x, &y, &t);  // 1.5 rounds to 2
    EXPECT_EQ(x, 102);
    EXPECT_EQ(y, 50);
    // -3 at scale 0.5 is -1.5, which goes away from zero to -2 and so to 98, the mirror image of
    // the 102 above.
    draw_xform_point(-3, 0, &x, &y, &t);
    EXPECT_EQ(x, 98);
    t.mirror_x = 1;
    draw_xform_point(10, 0, &x, &y, &t);
    EXPECT_EQ(x, 95);
    // Mirroring is switched off again so that the rotation is seen alone.
    t.mirror_x = 0;
    t.rotation = 90;
    draw_xform_point(0, 10, &x, &y, &t);  // above the centre: drawn to the left
    EXPECT_EQ(x, 95);
    EXPECT_EQ(y, 50);
}

TEST_F(ViewTest, LayoutLeavesRoomForTheBars)
{
    view_store_client_size(state, 800, 600);
    // Storing the client size does not lay anything out by itself; the relayout turns it into a
    // drawing area. No bar is shown here, so the area is the whole client.
    view_relayout(state);
    EXPECT_EQ(view().area_w, 800);
    EXPECT_EQ(view().area_h, 600);
    EXPECT_EQ(view().area_cx, 400);
    EXPECT_EQ(view().area_cy, 300);
    view_repaint_box_full(state);
    const std::int32_t* b = state->session->view_box;
    // The box starts with its left and top edges. The top is the centre plus half the height
    // because world y grows upwards.
    EXPECT_EQ(b[0], view().cx - view().width / 2);
    EXPECT_EQ(b[1], view().cy + view().height / 2);
}

// View > Tool Bar and View > Status Bar take a strip of the client area or
// give it back: the drawing area is laid out for it at once, and the view,
// keeping its centre and covering what it showed at the area's new aspect,
// is drawn anew.
TEST_F(ViewTest, BarsToggledFromTheMenuRedrawTheViewForItsNewArea)
{
    struct Case {
        const char* name;
        void (*toggle)(AppState*);
        plat::HWND (*bar)(AppState*);
    } cases[] = {
        {"tool bar", [](AppState* s) { ui_toolbar_toggle(s, 1); }, [](AppState* s) { return s->window->toolbar; }},
        {"status bar", [](AppState* s) { ui_statbar_toggle(s, 1); },
         [](AppState* s) { return s->window->status_bar; }},
    };
    plat::RECT client{};
    plat::GetClientRect(main, &client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    view_window_resized(state, w, h);
    view_set_center(state, 3000000, -2000000);
    view_set_size(state, 50000000, 30000000, state->current_editor);
    for (const Case& k : cases) {
        // Each bar is shown and then hidden again before the next one is tried, so that never more
        // than one strip is missing from the area.
        for (const char* step : {"shown", "hidden"}) {
            SCOPED_TRACE(std::string(k.name) + " " + step);
            // This is a copy, not a reference, as the toggle changes the view in place.
            const EditorView before = view();
            // The flag is cleared so that a 1 afterwards can only come from the toggle.
            state->settings->full_redraw = 0;
            k.toggle(state);
            plat::RECT r{};
            const plat::HWND bar = k.bar(state);
            // Without a bar the rectangle stays all zero, and the expected area height below is
            // then the full client height.
            if (bar)
                plat::GetClientRect(bar, &r);
            EXPECT_EQ(bar != nullptr, std::string(step) == "shown");
            EXPECT_EQ(view().area_h, h - (r.bottom - r.top));
            EXPECT_EQ(view().area_w, w);
            EXPECT_EQ(state->settings->full_redraw, 1);
            EXPECT_EQ(view().cx, before.cx);
            EXPECT_EQ(view().cy, before.cy);
            // Fitting may enlarge the view to match the new aspect but must not cut off anything
            // that was visible.
            EXPECT_GE(view().width, before.width);
            EXPECT_GE(view().height, before.height);
            // The extents are whole numbers, so the ratios differ a little. With a height of at
            // least 30000000, one unit of rounding is well below the tolerance.
            EXPECT_NEAR(double(view().width) / view().height, double(view().area_w) / view().area_h, 1e-6);
        }
    }
}

}  // namespace

namespace {

TEST_F(ViewTest, FolderPickersKeepTheCaseOfTheChosenPath)
{
    char path[kPathSize] = "/tmp";
    plat::expect_file("folder", {"/tmp/Board/Gerbers"});
    EXPECT_EQ(ui_pick_folder_titled(main, "Caption", "Pick a folder", path), 1);
    EXPECT_STREQ(path, "/tmp/Board/Gerbers");
    // A cancelled picker returns 0 and must leave the path chosen before in the buffer.
    plat::expect_cancel("folder");
    EXPECT_EQ(ui_pick_folder(main, path), 0);
    EXPECT_STREQ(path, "/tmp/Board/Gerbers");
}

}  // namespace
