// View commands through the command machinery, the view modes' refusals,
// the transparency stack, the view-options lines of the design file and the
// view-mode and view-options dialogs with the macro commands they post.
#include <climits>
#include <cstring>
#include <iterator>
#include <cstdio>
#include <string>
#include <vector>

#include "frame_ui_fixture.h"

namespace {

// One posted macro command: its id and first number. The text argument is not recorded.
struct VcPosted {
    int id, a1;
};
std::vector<VcPosted>& vc_posted()
{
    // The log is a function-local static because the trace hook is a plain function and cannot
    // carry a pointer to the test. It outlives each test, so SetUp has to empty it.
    static std::vector<VcPosted> log;
    return log;
}
void vc_trace(AppState*, int id, int a1, const char*)
{
    vc_posted().push_back({id, a1});
}

class ViewCmdTest : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        state->ready = state->ready2 = 1;
        // A square drawing area makes the fitted views square too, which is why the tests below
        // can expect width and height to follow each other.
        view_window_resized(state, 400, 400);
        // The log is emptied just before the hook is installed, so that it starts with the test's
        // own commands.
        vc_posted().clear();
        cmd_macro_set_trace(vc_trace);
    }
    void TearDown() override
    {
        // The hook is removed before the window and state are torn down, so nothing posted on the
        // way out is recorded.
        cmd_macro_set_trace(nullptr);
        frame_ui::Fixture::TearDown();
    }
    EditorView& view() { return state->session->views[state->current_editor]; }
};

TEST_F(ViewCmdTest, ZoomOutAtTheLimitKeepsTheSizeAndMovesTheCentre)
{
    // Doubling 800000000 would give 1600000000, more than a view may cover. The step is refused
    // for the size, yet the centre still moves to the point given.
    view_set_size(state, 800000000, 800000000, state->current_editor);
    cmd_start(state, 402);
    // Starting the command only arms it. It waits for points and is not done until the end event.
    EXPECT_EQ(state->command->done, 0);
    cmd_event(state, 1000, 2000, kEventPoint);
    EXPECT_EQ(view().width, 800000000);
    EXPECT_EQ(view().cx, 1000);
    EXPECT_EQ(view().cy, 2000);
    // Zoom in halves and stays active until ended.
    cmd_event(state, 0, 0, kEventPoint);
    EXPECT_EQ(view().width, 800000000);
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(state->command->done, 1);
    cmd_start(state, 401);
    cmd_event(state, 0, 0, kEventPoint);
    EXPECT_EQ(view().width, 400000000);
    EXPECT_EQ(view().cx, 0);
    cmd_event(state, 0, 0, kEventEnd);
}

TEST_F(ViewCmdTest, WindowCornersSharingAnXChangeNothingAndBackDropsACorner)
{
    view_set_size(state, 1000000, 1000000, state->current_editor);
    cmd_start(state, 404);
    EXPECT_EQ(state->command->done, 0);
    EXPECT_EQ(state->session->select_mode, 128);
    cmd_event(state, 5000, 0, kEventPoint);
    EXPECT_EQ(state->command->sub_state, 1);
    EXPECT_EQ(state->session->feedback_kind, 21);
    // Both corners have x 5000, which would make a window of width 0. The view stays as it was and
    // the command goes back to waiting for a first corner instead of ending.
    cmd_event(state, 5000, 90000, kEventPoint);
    EXPECT_EQ(view().width, 1000000);
    EXPECT_EQ(state->command->sub_state, 0);
    // A real window.
    cmd_event(state, 0, 0, kEventPoint);
    // The corners (0, 0) and (200000, 100000) give the centre (100000, 50000). The width of 200000
    // already decides the fit on the square area, so it is kept.
    cmd_event(state, 200000, 100000, kEventPoint);
    EXPECT_EQ(view().width, 200000);
    EXPECT_EQ(view().cx, 100000);
    EXPECT_EQ(view().cy, 50000);
    // Event 4 after one corner drops it; a second one ends the command.
    cmd_event(state, 7, 7, kEventPoint);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->sub_state, 0);
    EXPECT_EQ(state->command->done, 0);
    // With no corner left to drop, the same event ends the command, and the select mode and the
    // feedback return to their idle values.
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(state->session->select_mode, 1);
    EXPECT_EQ(state->session->feedback_kind, 0);
}

TEST_F(ViewCmdTest, PreviousViewWithAnEmptyRingSaysSo)
{
    // The ring is emptied first because the fixture's own set-up may have left views in it.
    view_history_reset(state, state->current_editor);
    plat::expect_box("No previous view", plat::IDOK);
    cmd_start(state, 414);
    EXPECT_EQ(state->command->done, 1);
    // With one view pushed and another size set after it, the command finds something to restore,
    // and the width must change from 123456.
    view_history_push(state);
    view_set_size(state, 123456, 123456, state->current_editor);
    cmd_start(state, 414);
    EXPECT_NE(view().width, 123456);
}

TEST_F(ViewCmdTest, RotationRoundsToQuarterTurns)
{
    // The flag is set by hand because the setter is called directly here, without a macro to run
    // it. It is cleared again after the loop.
    state->command->macro_running = 1;
    struct Case {
        int in, out;
    };
    // Angles are reduced to one turn and then go to the nearest quarter. 316 is nearer to 360 and
    // becomes 0, while 405 leaves 45, a tie that goes down to 0. INT_MIN leaves -128, that is 232,
    // giving 270; INT_MAX leaves 127, giving 90.
    const Case cases[] = {{-30, 0},  {100, 90}, {316, 0},         {720, 0},        {405, 0},
                          {200, 180}, {300, 270}, {INT_MIN, 270}, {INT_MAX, 90}, {-1, 0}};
    for (const Case& c : cases) {
        state->settings->view_rotation = 45;  // never a result: each case stores
        view_set_rotation(state, c.in);
        EXPECT_EQ(state->settings->view_rotation, c.out) << c.in;
    }
    state->command->macro_running = 0;
}

TEST_F(ViewCmdTest, MenuRotationPostsOnlyADifferentAngle)
{
    cmd_start(state, 431);
    // The second start asks for the angle that is already set, so it must add nothing to the log.
    cmd_start(state, 431);
    ASSERT_EQ(vc_posted().size(), 1u);
    EXPECT_EQ(vc_posted()[0].id, 10487);
    EXPECT_EQ(vc_posted()[0].a1, 90);
    EXPECT_EQ(state->settings->view_rotation, 90);
}

TEST_F(ViewCmdTest, NegateAndTransparencyRefuseEachOther)
{
    state->settings->transparent = 1;
    plat::expect_box("Cannot negate with Transparency on", plat::IDOK);
    // A refusal shows its box and leaves the flag alone. Once transparency is off, the same call
    // goes through with no box queued.
    view_set_negate(state, 1);
    EXPECT_EQ(state->settings->negate_layer, 0);
    state->settings->transparent = 0;
    view_set_negate(state, 1);
    EXPECT_EQ(state->settings->negate_layer, 1);
    plat::expect_box("Cannot use Transparency with negate on", plat::IDOK);
    view_set_transparency(state, 1);
    EXPECT_EQ(state->settings->transparent, 0);
}

TEST_F(ViewCmdTest, TransparencyStackWrapsAfterEight)
{
    // The stack is not part of the state, so entries from earlier tests may still be on it and are
    // drained first.
    while (view_transparency_depth() > 0)
        view_transparency_pop(state);
    // Each push stores the value it finds in the settings, so the numbers 1 to 9 tell the entries
    // apart. The ninth overwrites the first entry and the count starts again at 1, which is why
    // the next pop gives 9.
    for (int i = 1; i <= 9; ++i) {
        state->settings->transparent = i;
        view_transparency_push(state);
    }
    EXPECT_EQ(view_transparency_depth(), 1);
    view_transparency_pop(state);
    EXPECT_EQ(state->settings->transparent, 9);
    EXPECT_EQ(view_transparency_depth(), 0);
    view_transparency_pop(state);  // empty: entry 1 again, count stays 0
    EXPECT_EQ(state->settings->transparent, 9);
    EXPECT_EQ(view_transparency_depth(), 0);
}

// ---- option lines ----------------------------------------------------------------

std::string vc_read_text(std::FILE* f)
{
    // Reading starts at the current position, not at the top. The tests use this to see exactly
    // what the option reader has left in the file.
    std::string s;
    char buf[256];
    while (std::fgets(buf, sizeof buf, f))
        s += buf;
    return s;
}

std::FILE* vc_file_of(const std::string& text)
{
    std::FILE* f = std::tmpfile();
    std::fputs(text.c_str(), f);
    // The rewind is needed between writing and reading on the same stream. The caller closes the
    // file, which also removes it.
    std::rewind(f);
    return f;
}

TEST_F(ViewCmdTest, OptionLinesWrittenAndReadBackEqual)
{
    Settings* st = state->settings;
    for (int e = 0; e < kEditorCount; ++e) {
        EditorViewOptions& o = st->view_options[e];
        // The fields follow differing patterns over the editors, so a value stored under the wrong
        // editor or in the wrong field is likely to show in the comparison.
        o.film_box = e % 2;
        o.circuit_images = (e + 1) % 2;
        o.centroids = e % 3 == 0;
        o.merged = e % 3 == 1;
        o.min_repaint = e > 4;
        o.padstack_marks = e < 2;
        o.test_points[0] = e % 2;
        o.test_points[1] = e % 3 == 2;
        o.test_points[2] = e == 7;
        o.outline_top = e % 3;
        o.outline_bottom = (e + 1) % 3;
    }
    st->nc_annotate_mill = 1;
    st->nc_annotate_drill = 0;
    EditorViewOptions saved[kEditorCount];
    std::memcpy(saved, st->view_options, sizeof saved);
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(view_options_write(state, f), 0);
    // The writer does not put out the end marker, so it is added here, with a line of a following
    // section to show where reading stops.
    std::fputs("*END_VIEWOPTIONS4\nNEXTSECTION 5\n", f);
    std::rewind(f);
    std::string text = vc_read_text(f);
    // The line holds the editor count, 8, and then three flags for each editor in turn, 24 numbers
    // in all.
    std::string tp = "VIEWTESTPT4  8";
    for (int e = 0; e < kEditorCount; ++e)
        for (int k = 0; k < 3; ++k)
            tp += " " + std::to_string(saved[e].test_points[k]);
    EXPECT_NE(text.find(tp + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("VIEWFILMBOX2  8 0 1 0 1 0 1 0 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("VIEWMILLPATHDIR  1\nVIEWDRILLTENT  0\n"), std::string::npos) << text;
    // Every byte is overwritten before reading, so an option the reader fails to fill differs from
    // the saved copy.
    std::memset(st->view_options, 0x55, sizeof st->view_options);
    st->nc_annotate_mill = 9;
    std::rewind(f);
    view_options_read(state, f);
    EXPECT_EQ(std::memcmp(saved, st->view_options, sizeof saved), 0);
    EXPECT_EQ(st->nc_annotate_mill, 1);
    EXPECT_EQ(st->nc_annotate_drill, 0);
    // Reading ends directly behind the marker word. Its newline is still in the file for whoever
    // reads the next section.
    EXPECT_EQ(vc_read_text(f), "\nNEXTSECTION 5\n");
    std::fclose(f);
}

TEST_F(ViewCmdTest, LegacyKeywordsFillTheLaterEditorsFromEditorZero)
{
    Settings* st = state->settings;
    // The last editor gets 7, a value no line below contains, to show which keywords reach it and
    // which leave it alone.
    st->view_options[7].film_box = 7;
    st->view_options[7].min_repaint = 7;
    std::FILE* f = vc_file_of(
        "VIEWFILMBOX 1 0 0 0 0\n"
        "viewrepaint2 10 1 1 1 1 1 1 1 1 5 5\n"
        "VIEWTESTPT2 1 0 0 0 0  0 1 0 0 0  1 1 0 0 0\n"
        "VIEWDRILLPATH2 3 9 9 9 VIEWDRC 1 2 3 4 5 42 VIEWDRILLTENT 1\n"
        "*END_VIEWOPTIONS4\n");
    view_options_read(state, f);
    std::fclose(f);
    // The old line has five values, for editors 0 to 4. Editors 5 and 6 take the 1 of editor 0,
    // and editor 7 keeps its 7. The repaint line counts ten values: eight fill the editors and the
    // two fives are dropped.
    const int film[kEditorCount] = {1, 0, 0, 0, 0, 1, 1, 7};
    for (int e = 0; e < kEditorCount; ++e) {
        EXPECT_EQ(st->view_options[e].film_box, film[e]) << e;
        EXPECT_EQ(st->view_options[e].min_repaint, 1) << e;
    }
    EXPECT_EQ(st->view_options[0].test_points[0], 1);
    EXPECT_EQ(st->view_options[1].test_points[1], 1);
    // This old form lists five editors per test point, not three points per editor. Editor 0 has
    // 1, 0 and 1 in the three groups, and editor 6 inherits exactly that.
    EXPECT_EQ(st->view_options[6].test_points[2], 1);
    EXPECT_EQ(st->view_options[6].test_points[1], 0);
    // The drill path and DRC entries before it must be skipped with all their numbers, or this
    // keyword on the same line would be missed.
    EXPECT_EQ(st->nc_annotate_drill, 1);
}

TEST_F(ViewCmdTest, ADamagedCountStopsAtTheEndMarker)
{
    Settings* st = state->settings;
    st->nc_annotate_drill = 0;
    // The count promises a million values but two follow. The reader has to notice the marker
    // among the values, or it would run on into the layer section.
    std::FILE* f = vc_file_of("VIEWREPAINT2 1000000 1 1\n*END_VIEWOPTIONS4\n*LAYERS 3\n");
    view_options_read(state, f);
    EXPECT_EQ(vc_read_text(f), "\n*LAYERS 3\n");
    std::fclose(f);
    // A negative count stands for no values, so the next keyword is still read. The marker also
    // works in the middle of a line.
    f = vc_file_of("VIEWTESTPT4 -5 VIEWDRILLTENT 1 *END_VIEWOPTIONS4 rest");
    view_options_read(state, f);
    EXPECT_EQ(st->nc_annotate_drill, 1);
    EXPECT_EQ(vc_read_text(f), " rest");
    std::fclose(f);
}

// ---- dialogs ---------------------------------------------------------------------------

TEST_F(ViewCmdTest, ViewOptionsOkUnchangedPostsNothingAndAllEditorsPostsAll)
{
    plat::expect_dialog("VOPTION_DLG", {plat::ui::click(1601)});
    cmd_start(state, 862);
    EXPECT_TRUE(vc_posted().empty());
    // Only the two altered options are posted, in this order, and the first is also seen to take
    // effect in the settings.
    plat::expect_dialog("VOPTION_DLG", {plat::ui::check(1004), plat::ui::check(1303), plat::ui::click(1601)});
    cmd_start(state, 862);
    ASSERT_EQ(vc_posted().size(), 2u);
    EXPECT_EQ(vc_posted()[0].id, 10209);
    EXPECT_EQ(vc_posted()[0].a1, 1);
    EXPECT_EQ(vc_posted()[1].id, 10484);
    EXPECT_EQ(vc_posted()[1].a1, 2);
    EXPECT_EQ(state->settings->view_options[state->current_editor].min_repaint, 1);
    vc_posted().clear();
    plat::expect_dialog("VOPTION_DLG", {plat::ui::check(1501), plat::ui::click(1601)});
    cmd_start(state, 862);
    // With box 1501 checked, one command per option is posted even though no option was altered
    // this time. The order is part of the check, and 11100 is not in the sequence.
    const int all[] = {11097, 11098, 11099, 11101, 11102, 11103, 11104, 11105, 11106};
    ASSERT_EQ(vc_posted().size(), std::size(all));
    for (std::size_t i = 0; i < std::size(all); ++i)
        EXPECT_EQ(vc_posted()[i].id, all[i]);
}

TEST_F(ViewCmdTest, ViewModeDialogPostsTheChangedMode)
{
    // The mode is set to 1 beforehand so that clearing the box is a real change and gets posted.
    state->settings->fill_mode = 1;
    plat::expect_dialog("VMODE_DLG", {plat::ui::check(2400, false), plat::ui::click(plat::IDOK)});
    cmd_start(state, 856);
    ASSERT_EQ(vc_posted().size(), 1u);
    EXPECT_EQ(vc_posted()[0].id, 10010);
    EXPECT_EQ(vc_posted()[0].a1, 0);
    EXPECT_EQ(state->settings->fill_mode, 0);
}

}  // namespace
