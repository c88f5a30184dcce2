// Interactive feedback: every rubber-band kind and every cursor drawn over a
// picture and erased again leaves the picture as it was (ImageMagick counts
// the differing pixels), the shown and repainted flags keep erase and redraw
// paired, and the snapping rules.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame_ui_fixture.h"
#include "plat/gdi.h"
#include "plat/image.h"

namespace {

// Paints a known picture, lets the feedback code draw over it and erase itself, and compares the
// result with the picture kept by SetUp. The tests place a kind, its anchors and the cursor in the
// shared state, call redraw and erase, and compare pixels in memory or through saved images.
// Drawing is exclusive-or, so one call too many or too few leaves marks behind; the shown and
// resized flags that prevent this are checked too. The remaining tests check the numbers behind
// it: snapping, the angle lock and the choice of cursor.
class FeedbackTest : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        state->ready = state->ready2 = 1;
        // A small window keeps the many pictures cheap.
        plat::MoveWindow(main, 0, 0, 320, 240, plat::TRUE);
        plat::RECT r{};
        plat::GetClientRect(main, &r);
        // Takes the client size read back from the window, which can be smaller than the 320 by
        // 240 asked for because of its frame.
        view_window_resized(state, r.right, r.bottom);
        view_set_size(state, 2540000, 2540000, state->current_editor);
        // The pattern goes on after the view is set up, and both copies of the base picture are
        // taken after the pattern, since later comparisons are made against them.
        fb_test_pattern();
        base = shot("base");
        base_pixels = pixels();
    }

    // A picture of coloured bands and a grey field, as drawn data would be.
    void fb_test_pattern()
    {
        plat::HDC dc = plat::GetDC(main);
        // COLORREF keeps red in its lowest byte, so the first band is red and the third blue.
        static const plat::COLORREF kColours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080, 0xC0C0C0, 0xFFFFFF};
        for (int i = 0; i < 6; ++i) {
            // Six bands of 55 pixels reach x = 330 and the height is 600, so the window is covered
            // to its edges and the excess is clipped.
            plat::RECT band{i * 55, 0, i * 55 + 55, 600};
            plat::HBRUSH b = plat::CreateSolidBrush(kColours[i]);
            plat::FillRect(dc, &band, b);
            plat::DeleteObject(b);
        }
        plat::ReleaseDC(main, dc);
    }

    // The window's pixels, for the many cases checked in memory; ImageMagick
    // checks a saved pair of each test independently.
    std::vector<unsigned char> pixels()
    {
        // The same file is overwritten on each call. The bytes include the bitmap header, which
        // stays equal while the window keeps its size, so comparing the vectors compares the
        // pixels.
        std::string path = home.file("pixels.bmp");
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(plat::SaveBitmapBMP(plat::GetWindowBitmap(main), path.c_str()));
        std::string bytes = frame_test::read_file(path);
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    }

    std::string shot(const std::string& name)
    {
        // A name used twice replaces the earlier picture, so "base" has to stay reserved for the
        // one SetUp takes.
        std::string path = home.file(name + ".png");
        EXPECT_TRUE(plat::SaveBitmapPNG(plat::GetWindowBitmap(main), path.c_str()));
        return path;
    }

    // Setting the kind also works out the cursor kind, so a test that wants a particular
    // cursor_word has to store it after this call.
    void fb_place(int kind)
    {
        std::int32_t p1[2] = {-500000, -300000};
        std::int32_t p2[2] = {400000, -600000};
        // anchors and cursor well inside the view
        ui_feedback_set(state, kind, p1, p2);
        state->session->cursor_x = 300000;
        state->session->cursor_y = 450000;
    }

    std::string base;
    std::vector<unsigned char> base_pixels;
};

bool fb_have_compare()
{
    // The macro is a string fixed when the program is built. Tests that call pixels_differing ask
    // here first and are skipped when it is empty.
    return !std::string(KORVEL_COMPARE).empty();
}

TEST_F(FeedbackTest, EveryKindDrawnAndErasedLeavesThePictureUnchanged)
{
    if (!fb_have_compare())
        GTEST_SKIP() << "ImageMagick not found";
    // Kinds drawn by the frame itself (the others go to the display and
    // editing subsystems); the cursor is switched off to see the kind alone.
    const int kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 15, 16, 20, 21, 32, 33, 34, 36, 37, 38, 41};
    state->settings->text_style.height = 254000;
    state->settings->text_style.x_scale = 1.0;
    for (int ortho = 0; ortho < 3; ++ortho) {
        state->session->ortho_mode = ortho;
        for (int kind : kinds) {
            fb_place(kind);
            // Has to follow fb_place, which has just chosen a cursor.
            state->pointer->cursor_word = 0;
            ui_feedback_redraw(state);
            // Without this check a kind that draws nothing would pass the erase check below.
            EXPECT_NE(pixels(), base_pixels) << "kind " << kind << " drew nothing";
            ui_feedback_erase(state);
            EXPECT_TRUE(pixels() == base_pixels) << "kind " << kind << " ortho " << ortho;
        }
    }
    // One kind is repeated with its cursor left on and judged by ImageMagick, independently of the
    // comparison in memory.
    fb_place(8);
    ui_feedback_redraw(state);
    std::string drawn = shot("drawn");
    ui_feedback_erase(state);
    EXPECT_GT(frame_test::pixels_differing(base, drawn), 0);
    EXPECT_EQ(frame_test::pixels_differing(base, shot("after")), 0);
    ui_feedback_set(state, 0, nullptr, nullptr);
}

TEST_F(FeedbackTest, EveryCursorKindAndStyleErasesCleanly)
{
    if (!fb_have_compare())
        GTEST_SKIP() << "ImageMagick not found";
    // Placed once, ahead of the loops, since placing again would replace the cursor kind they set.
    fb_place(0);
    for (int style = 0; style < 3; ++style) {
        for (int kind = 0; kind <= 10; ++kind) {
            state->pointer->cursor_style = style;
            state->pointer->cursor_word = kind;
            ui_feedback_redraw(state);
            // Kind 0 draws no cursor, so only its erase is checked.
            if (kind != 0) {
                EXPECT_NE(pixels(), base_pixels) << "cursor " << kind << " style " << style;
            }
            ui_feedback_erase(state);
            EXPECT_TRUE(pixels() == base_pixels) << "cursor " << kind << " style " << style;
        }
    }
    state->pointer->cursor_style = 2;
    state->pointer->cursor_word = 6;
    ui_feedback_redraw(state);
    std::string drawn = shot("drawn");
    ui_feedback_erase(state);
    EXPECT_GT(frame_test::pixels_differing(base, drawn), 0);
    EXPECT_EQ(frame_test::pixels_differing(base, shot("after")), 0);
}

// The free-standing exclusive-or line and arc: drawn once they change the
// picture, drawn again they take themselves away.
TEST_F(FeedbackTest, LineAndArcDrawnTwiceLeaveThePicture)
{
    ui_draw_line_xor(state, -600000, -500000, 700000, 400000);
    EXPECT_NE(pixels(), base_pixels);
    ui_draw_line_xor(state, -600000, -500000, 700000, 400000);
    EXPECT_TRUE(pixels() == base_pixels);
    // Each direction draws a different part of the circle, and the same arguments must cancel it
    // exactly.
    for (int clockwise : {0, 1}) {
        ui_draw_arc_xor(state, 0, 0, 800000, 0, 0, 800000, clockwise);
        const std::vector<unsigned char> drawn = pixels();
        EXPECT_NE(drawn, base_pixels) << clockwise;
        ui_draw_arc_xor(state, 0, 0, 800000, 0, 0, 800000, clockwise);
        EXPECT_TRUE(pixels() == base_pixels) << clockwise;
    }
}

TEST_F(FeedbackTest, EraseTwiceDrawsOnceAndRedrawTwiceDrawsOnce)
{
    if (!fb_have_compare())
        GTEST_SKIP() << "ImageMagick not found";
    fb_place(2);
    ui_feedback_redraw(state);
    ui_feedback_erase(state);
    // Exclusive-or would bring the drawing back if this second erase drew again; the shown flag
    // has to stop it.
    ui_feedback_erase(state);
    EXPECT_EQ(frame_test::pixels_differing(base, shot("twice_erased")), 0);
    ui_feedback_redraw(state);
    // In the same way a second redraw would remove the first one, so the picture must still differ
    // from the base below.
    ui_feedback_redraw(state);
    std::string once = shot("once");
    EXPECT_GT(frame_test::pixels_differing(base, once), 0);
    ui_feedback_erase(state);
    EXPECT_EQ(frame_test::pixels_differing(base, shot("erased")), 0);
}

TEST_F(FeedbackTest, AfterARepaintEraseDrawsNothing)
{
    if (!fb_have_compare())
        GTEST_SKIP() << "ImageMagick not found";
    fb_place(21);
    ui_feedback_redraw(state);
    EXPECT_EQ(state->pointer->feedback_shown, 1);
    // The repaint draws the data again, without the feedback.
    plat::InvalidateRect(main, nullptr, 0);
    // Asks for the whole picture to be painted, which wipes the feedback off the screen although
    // feedback_shown is still 1.
    state->settings->full_redraw = 1;
    view_paint(state);
    // The paint leaves this mark so that the next erase knows there is nothing on the screen to
    // take off.
    EXPECT_EQ(state->window->resized, 1);
    // The paint replaced the bands, so they are put back by hand. If the erase did draw, its marks
    // would show against them.
    fb_test_pattern();
    ui_feedback_erase(state);
    EXPECT_EQ(frame_test::pixels_differing(base, shot("repainted")), 0);
    ui_feedback_redraw(state);
    EXPECT_GT(frame_test::pixels_differing(base, shot("redrawn")), 0);
    ui_feedback_erase(state);
    EXPECT_EQ(frame_test::pixels_differing(base, shot("erased")), 0);
}

TEST_F(FeedbackTest, NothingIsDrawnWhileDrawingIsDisabled)
{
    fb_place(2);
    state->session->drawing_enabled = 0;
    ui_feedback_redraw(state);
    // The flag has to stay 0, or the next erase would draw a shape that was never on the screen.
    EXPECT_EQ(state->pointer->feedback_shown, 0);
    state->session->drawing_enabled = 1;
}

// Plain arithmetic, so no window or fixture is needed.
TEST(FeedbackSnap, SnapRoundGoesToTheNearestLineHalvesAwayFromTheOrigin)
{
    struct Case {
        std::int32_t v, g, o, want;
    };
    // The origin is taken off before rounding and added back after: 160 - 25 = 135 goes to 100,
    // giving 125. A grid of zero or less returns the value as it is. In the last row adding half a
    // step would overflow 32 bits, yet 2,000,000,000 must come out.
    const Case cases[] = {
        {149, 100, 0, 100},   {150, 100, 0, 200},   {-150, 100, 0, -200}, {-149, 100, 0, -100},
        {160, 100, 25, 125},  {0, 100, 0, 0},       {77, 0, 0, 77},       {-77, -5, 3, -77},
        {2147483647, 1000000000, 0, 2000000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(snap_round(c.v, c.g, c.o), c.want) << c.v << " " << c.g << " " << c.o;
}

TEST_F(FeedbackTest, AngleLockZeroBendsThroughTheLongerAxis)
{
    std::int32_t p1[2] = {0, 0};
    ui_feedback_set(state, 1, p1, nullptr);
    state->session->cursor_x = 10;
    state->session->cursor_y = 3;
    state->session->ortho_mode = 0;
    ui_feedback_redraw(state);
    // From the anchor at 0, 0 the longer run is along x, so the bend lies at 10, 0; with the
    // cursor at 3, 10 it moves to 0, 10.
    EXPECT_EQ(state->session->feedback_x, 10);
    EXPECT_EQ(state->session->feedback_y, 0);
    // Takes the first shape off before the cursor moves on.
    ui_feedback_erase(state);
    state->session->cursor_x = 3;
    state->session->cursor_y = 10;
    ui_feedback_redraw(state);
    EXPECT_EQ(state->session->feedback_x, 0);
    EXPECT_EQ(state->session->feedback_y, 10);
    ui_feedback_erase(state);
    ui_feedback_set(state, 0, nullptr, nullptr);
}

TEST_F(FeedbackTest, CursorKindFollowsSelectionModeAndSnap)
{
    struct Case {
        std::uint8_t mode;
        int snap, feedback, want;
    };
    // The upper bits of the mode choose among the selection cursors, and object snap turns 1 into
    // 2 and 7 into 8. The last two rows show feedback overriding mode 0x80, which alone gives 3:
    // kind 10 with snap gives 2, and kind 40 gives 9.
    const Case cases[] = {
        {0x80, 0, 0, 3}, {0x90, 0, 0, 5}, {0xA0, 0, 0, 4}, {0xB0, 0, 0, 6}, {0x00, 1, 0, 2},
        {0x00, 0, 0, 1}, {0x40, 0, 0, 7}, {0x40, 1, 0, 8}, {0x80, 1, 10, 2}, {0x80, 0, 40, 9},
    };
    for (const Case& c : cases) {
        // Mode and snap have to be in place before ui_feedback_set, which reads them to choose the
        // cursor.
        state->session->select_mode = c.mode;
        state->settings->object_snap[state->current_editor] = c.snap;
        ui_feedback_set(state, c.feedback, nullptr, nullptr);
        EXPECT_EQ(state->pointer->cursor_word, c.want) << int(c.mode) << " " << c.snap << " " << c.feedback;
    }
    ui_feedback_set(state, 0, nullptr, nullptr);
}

// A command that sets another kind while its feedback is on the screen, or
// a change of the cursor kind (object snap switched), takes the old drawing
// off first: the next erase then finds what is shown.
TEST_F(FeedbackTest, ANewKindOrCursorWhileShownIsErasedCleanly)
{
    const int e = state->current_editor;
    state->session->select_mode = 0;
    state->settings->object_snap[e] = 0;
    fb_place(2);
    EXPECT_EQ(state->pointer->cursor_word, 1);
    ui_feedback_redraw(state);
    // ASSERT, because the erase checks further on would prove nothing if no feedback had been
    // drawn.
    ASSERT_NE(pixels(), base_pixels);
    // the new kind comes with the pick square of object snap
    state->settings->object_snap[e] = 1;
    std::int32_t p1[2] = {200000, 100000};
    ui_feedback_set(state, 3, p1, nullptr);
    EXPECT_EQ(state->pointer->cursor_word, 2);
    // Still shown: setting the kind took off the old shape and cursor and drew the new ones, so
    // one erase must be enough.
    EXPECT_EQ(state->pointer->feedback_shown, 1);
    ui_feedback_erase(state);
    EXPECT_TRUE(pixels() == base_pixels) << "a new kind while shown";
    ui_feedback_redraw(state);
    state->settings->object_snap[e] = 0;
    // The cursor on the screen is still kind 2 here. It must be erased as kind 2 before the word
    // becomes 1, or the pick square would stay behind.
    ui_cursor_kind_update(state);
    EXPECT_EQ(state->pointer->cursor_word, 1);
    ui_feedback_erase(state);
    EXPECT_TRUE(pixels() == base_pixels) << "a new cursor kind while shown";
    ui_feedback_set(state, 0, nullptr, nullptr);
}

TEST_F(FeedbackTest, GridSnapUsesTheEditorsGridAndOrigin)
{
    Settings* st = state->settings;
    int e = state->current_editor;
    // Points into the settings themselves, so writing through it changes the grid that
    // snap_to_grid uses, also for the later change to g[0].
    std::int32_t* g = app_grid_entry(st, e, st->grid_index[e], 0);
    g[0] = 1000;
    g[1] = 500;
    st->editor_pairs[e][0] = 100;
    st->editor_pairs[e][1] = 0;
    std::int32_t x = 1640, y = -260;
    snap_to_grid(state, &x, &y);
    // With a step of 1000 and an origin of 100, 1640 - 100 = 1540 rounds to 2000, and adding the
    // origin gives 2100. In y, -260 is more than half of 500 and goes to -500.
    EXPECT_EQ(x, 2100);
    EXPECT_EQ(y, -500);
    // A zero step turns snapping off for x, so 1640 comes back unchanged.
    g[0] = 0;
    x = 1640;
    snap_to_grid(state, &x, &y);
    EXPECT_EQ(x, 1640);
}

}  // namespace
