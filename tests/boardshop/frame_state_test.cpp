// Application state records: creation with their defaults, the resets,
// settings-file preferences, the memory size text and the autosave count,
// and the job reset emptying the layer lists.
#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"
#include "plat/process.h"

#include "frame_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using frame_test::TempDir;

// Returns a fresh set of records with no window unless a test passes one. The last two arguments,
// 0 and 0xFFFFFF, are what the creation test reads back as window->background and
// window->contrast. No caller here frees the result.
AppState* make_state(plat::HWND hwnd = nullptr)
{
    AppState* s = app_job_create(hwnd, nullptr, nullptr, 0, 0xFFFFFF);
    frame_test::keep_alive(s);
    return s;
}

TEST(FrameState, CreationFillsEveryRecordWithItsDefaults)
{
    AppState* s = make_state();
    EXPECT_EQ(s->current_editor, 0);
    EXPECT_EQ(s->ready, 1);
    EXPECT_EQ(s->ready2, 1);
    EXPECT_EQ(s->window->background, 0u);
    EXPECT_EQ(s->window->contrast, 0xFFFFFFu);
    EXPECT_EQ(s->window->help_context, 0);
    EXPECT_EQ(s->current_list, s->lists[0]);
    for (const auto& name : s->file_names)
        EXPECT_STREQ(name, "");

    const CommandState* c = s->command;
    EXPECT_EQ(c->id, 0);
    EXPECT_EQ(c->done, 1);
    EXPECT_EQ(c->record_settings, 1);
    EXPECT_EQ(c->spare, 1);
    EXPECT_EQ(c->macro_running, 0);

    EXPECT_EQ(s->attr->width, -1);
    EXPECT_EQ(s->attr->dcode, 0);
    EXPECT_EQ(s->attr_ex->layer_type, 31);
    EXPECT_EQ(s->attr_ex->width, -1);

    const SessionState* ss = s->session;
    EXPECT_EQ(ss->ortho_mode, 2);
    EXPECT_EQ(ss->select_mode, 1);
    EXPECT_EQ(ss->saved_select_mode, 1);
    // 2015 is 0x7DF, the low eleven bits without bit 5 (2047 - 32); 1023 below is the low ten
    // bits.
    EXPECT_EQ(ss->kind_masks[0], 2015);
    EXPECT_EQ(ss->kind_masks[1], 1023);
    EXPECT_DOUBLE_EQ(ss->angles[0], 90.0);
    EXPECT_EQ(ss->copies, 1);
    // Square requests fitted to the 640 x 480 drawing area taken before the
    // first layout: the height is the request, the width follows the aspect.
    EXPECT_EQ(ss->views[kEditorCam].height, 2000 * 12700);
    // Evaluated left to right in integers: 25400000 * 4 = 101600000, which still fits 32 bits,
    // then / 3 cuts off to 33866666. Grouping 4 / 3 first would give 1 and a square view.
    EXPECT_EQ(ss->views[kEditorCam].width, 2000 * 12700 * 4 / 3);
    EXPECT_EQ(ss->views[kEditorPart].height, 1200 * 12700);
    EXPECT_EQ(ss->views[kEditorSymbol].height, 1200 * 12700);
    EXPECT_EQ(ss->views[kEditorCap].height, 400 * 12700);
    EXPECT_EQ(ss->views[kEditorCap].hist_head, ss->views[kEditorCap].hist_tail);
    EXPECT_EQ(ss->view_box[2], 1000 * 12700);
    for (ListHead* sel : ss->selections)
        EXPECT_NE(sel, nullptr);

    const Settings* st = s->settings;
    EXPECT_DOUBLE_EQ(st->version, 6.4999);
    EXPECT_STREQ(st->version_text, "7.0");
    EXPECT_EQ(st->resolution, 10);
    EXPECT_EQ(st->unit_system, 0);
    EXPECT_EQ(st->autosave_word, 1);
    EXPECT_EQ(st->autosave_on, 0);
    EXPECT_EQ(st->autosave_minutes, 10);
    EXPECT_EQ(st->undo_on, 1);
    EXPECT_EQ(st->fill_mode, 1);
    EXPECT_EQ(st->part_name_mirror, 4);
    EXPECT_EQ(st->highlight_count, 1024);
    // 635000 is 50 * 12700, so 50 mil. On the same scale 12700000 is one inch, which makes the
    // film box below 24 by 20 inches.
    EXPECT_EQ(st->pin_size, 635000);
    EXPECT_EQ(st->sym_drill_size, 635000);
    EXPECT_EQ(st->film_box[2], 24 * 12700000);
    EXPECT_EQ(st->film_box[3], 20 * 12700000);
    EXPECT_EQ(st->formats.max_value, 25000000);
    EXPECT_STREQ(st->formats.end_of_block, "*\n");
    EXPECT_EQ(st->separators[0], ' ');
    EXPECT_EQ(st->separators[1], '-');
    EXPECT_EQ(st->separators[2], '/');
}

TEST(FrameState, GridTablesAndSnapPerEditor)
{
    AppState* s = make_state();
    Settings* st = s->settings;
    for (int e = 0; e < kEditorCount; ++e) {
        SCOPED_TRACE(e);
        int grid = st->grid_index[e];
        // The Cap editor has a default index of its own because its grid table is finer; a default
        // shared by all editors would fail here.
        EXPECT_EQ(grid, e == kEditorCap ? 3 : 2);
        EXPECT_EQ(st->grid_snap[e], 1);
        EXPECT_EQ(st->snap_pixels[e], 10);
        EXPECT_EQ(st->snap_distance[e], 10 * 12700);
        const std::int32_t* english = app_grid_entry(st, e, grid, 0);
        const std::int32_t* metric = app_grid_entry(st, e, grid, 1);
        // Grid index 2 of the common table is 25 mils or 3 mm; index 3 of the
        // Cap editor's finer table 4 mils or 1 mm.
        EXPECT_EQ(english[0], e == kEditorCap ? 4 * 12700 : 25 * 12700);
        // Both unit systems share one length scale: 500000 to the millimetre, so a mil of 0.0254
        // mm comes to 12700. A metric entry can therefore be used without conversion wherever an
        // English one is.
        EXPECT_EQ(metric[0], e == kEditorCap ? 500000 : 1500000);
        EXPECT_EQ(english[1], english[0]);
    }
    // Entry (editor, grid, unit) is word pair 2 * ((editor * 5 + grid) * 2 + unit).
    EXPECT_EQ(app_grid_entry(st, 1, 4, 1), &st->grid_table[2 * ((1 * 5 + 4) * 2 + 1)]);
    EXPECT_EQ(st->grid_table[2 * ((1 * 5 + 4) * 2 + 1)], 500000);  // Part editor, grid 4, metric: 1 mm
}

TEST(FrameState, ResetsPutTheSubRecordsBack)
{
    AppState* s = make_state();
    // Each value set here differs from its default, so a reset that did nothing would be noticed.
    s->command->id = 205;
    s->command->done = 0;
    s->attr->width = 77;
    s->pointer->client_x = 9;
    s->session->ortho_mode = 0;
    s->session->copies = 4;
    app_command_reset(s);
    app_drawattr_reset(s);
    app_pointer_reset(s);
    app_session_reset(s);
    EXPECT_EQ(s->command->id, 0);
    EXPECT_EQ(s->command->done, 1);
    EXPECT_EQ(s->attr->width, -1);
    EXPECT_EQ(s->pointer->client_x, 0);
    // This word goes back to 1, not 0, so clearing the whole pointer record to zeros would not be
    // a correct reset.
    EXPECT_EQ(s->pointer->reset_word, 1);
    EXPECT_EQ(s->session->ortho_mode, 2);
    EXPECT_EQ(s->session->copies, 1);
    // Set after the four resets have run, so the 0 checked below can come from app_modified_clear
    // alone.
    s->settings->modified[3] = 1;
    app_modified_clear(s);
    EXPECT_EQ(s->settings->modified[3], 0);
}

// The defaults switch suppressed graphics back on and clear the display
// flags, whatever the design had set.
TEST(FrameState, DefaultsSwitchSuppressedGraphicsBackOn)
{
    AppState* s = make_state();
    // Set by hand first, so that the zeros below are the work of app_job_defaults and not left
    // over from creation.
    s->settings->graphics_off = 1;
    s->settings->display_flag = 1;
    s->settings->full_redraw = 1;
    app_job_defaults(s);
    EXPECT_EQ(s->settings->graphics_off, 0);
    EXPECT_EQ(s->settings->display_flag, 0);
    EXPECT_EQ(s->settings->full_redraw, 0);
}

// Without a defaults design new text is 50 mil high, not 0 (texts of no
// height would be added); every new job puts that height back.
TEST(FrameState, ANewJobsTextStyleIsFiftyMilHigh)
{
    AppState* s = make_state();
    EXPECT_EQ(s->settings->text_style.height, 635000);
    EXPECT_DOUBLE_EQ(s->settings->text_style.x_scale, 1.0);
    s->settings->text_style.height = 0;
    // The Cam editor has to be current: from another editor app_job_reset leaves the design's
    // settings alone, as the next test shows, and the height would stay 0.
    s->current_editor = kEditorCam;
    app_job_reset(s);
    EXPECT_EQ(s->settings->text_style.height, 635000);
}

TEST(FrameState, JobResetOutsideTheCamEditorLeavesTheDesign)
{
    AppState* s = make_state();
    s->current_editor = kEditorPart;
    str_copy_n(s->file_names[kEditorCam], "board.pcb", kPathSize);
    // Any index other than the default 2 would do; it shows whether a reset has touched the grid.
    s->settings->grid_index[0] = 4;
    app_job_reset(s);
    EXPECT_STREQ(s->file_names[kEditorCam], "board.pcb");
    EXPECT_EQ(s->settings->grid_index[0], 4);
    s->current_editor = kEditorCam;
    app_job_reset(s);
    EXPECT_STREQ(s->file_names[kEditorCam], "");
    EXPECT_EQ(s->settings->grid_index[0], 2);
    // The reset gives each editor its own default; writing 2 for all of them would break the Cap
    // editor's grid.
    EXPECT_EQ(s->settings->grid_index[kEditorCap], 3);
    // The flag has to be down again once the reset has returned.
    EXPECT_EQ(s->settings->reset_in_progress, 0);
}

TEST(FrameState, JobResetFreesBothLayerListsAndEveryPointerToTheirLayers)
{
    AppState* s = make_state();
    s->current_editor = kEditorCam;
    app_job_reset(s);
    // Measured after a first reset, so that whatever a reset leaves allocated is counted in both
    // readings and the difference comes from what the test adds in between.
    const long bytes_without_layers = mem_data_bytes();
    ListHead* design = s->lists[0];
    ListHead* symbol = s->lists[1];
    // lyr_find adds a layer the list lacks, which is how these lists get filled; the end of the
    // test shows the same on an emptied list. The later lookups use lyr_find_existing, as their
    // layers are already there.
    for (int n : {0, 1, 2, 5})
        ASSERT_NE(lyr_find(design, n), nullptr);
    ASSERT_NE(lyr_find(symbol, 0), nullptr);
    ASSERT_NE(lyr_find(symbol, 3), nullptr);
    // Three records outside the lists now point at layers. The reset has to null them along with
    // freeing the layers, or they would be left pointing at released memory.
    s->attr->layer = lyr_find_existing(design, 2);
    s->attr_ex->layer = lyr_find_existing(symbol, 3);
    s->settings->top_layer = lyr_find_existing(design, 5);
    // a DRC pass naming a layer in its chain and in an embedded selector
    DrcPass* pass = drc_pass_new();
    ASSERT_NE(pass, nullptr);
    // The test does not free the pass or its selector; after this call they are left for the job
    // reset to clear away.
    drc_pass_append(s, pass);
    DrcLayerSel* sel = drc_layer_sel_new();
    drc_layer_sel_set_layer(sel, lyr_find_existing(design, 1));
    drc_pass_add_layer_sel(pass, sel);
    drc_layer_sel_set_layer(&pass->drill2pad_pad_lyr, lyr_find_existing(design, 2));
    s->drc->bins[0].enabled = 1;
    // Moved off the design list so that the return to it after the reset can be seen.
    s->current_list = symbol;

    // After this call the list heads may still be used, but pass, sel and the layer pointers taken
    // above may not.
    app_job_reset(s);

    for (ListHead* list : {design, symbol}) {
        EXPECT_EQ(list->first, nullptr);
        EXPECT_EQ(list->last, nullptr);
        EXPECT_EQ(lyr_count(list), 0);
    }
    EXPECT_EQ(s->lists[0], design);  // the heads stay for the whole run
    EXPECT_EQ(s->lists[1], symbol);
    EXPECT_EQ(s->current_list, design);
    EXPECT_EQ(s->attr->layer, nullptr);
    EXPECT_EQ(s->attr_ex->layer, nullptr);
    EXPECT_EQ(s->settings->top_layer, nullptr);
    EXPECT_EQ(drc_pass_first(s), nullptr);  // the passes went with the layers they named
    EXPECT_EQ(s->drc->bins[0].enabled, 0);
    // This test never writes bin 3, so the 5 shows that the bins hold their default colours after
    // the reset and are not simply zeroed.
    EXPECT_EQ(s->drc->bins[3].colour, 5);
    EXPECT_EQ(mem_data_bytes(), bytes_without_layers);  // every layer and what it owns freed

    // The emptied list takes new layers as before.
    LayerRec* again = lyr_find(design, 4);
    ASSERT_NE(again, nullptr);
    // A count of 1 means that lyr_find added just the layer asked for and that no earlier layer
    // came back.
    EXPECT_EQ(lyr_count(design), 1);
    EXPECT_EQ(lyr_number(again), 4);
}

TEST(FrameState, AnyEditorModifiedIgnoresThePanelEditor)
{
    AppState* s = make_state();
    EXPECT_EQ(app_any_editor_modified(s), 0);
    s->settings->modified[kEditorPanel] = 1;
    EXPECT_EQ(app_any_editor_modified(s), 0);
    // The Panel flag is still set at this point, so it neither counts by itself nor hides another
    // editor's change.
    s->settings->modified[kEditorNc] = 1;
    EXPECT_EQ(app_any_editor_modified(s), 1);
}

TEST(FrameState, MemorySizeText)
{
    struct Case {
        unsigned long bytes;
        const char* text;
    };
    // The cases sit on both sides of each change of unit, which comes at 1000 of the smaller unit
    // and not at 1024. Values are rounded to the nearest whole: 1023999 / 1024 = 999.999 gives
    // 1000K, and 1024000 / 1048576 = 0.98 gives 1M. Just below the step to G, 1023999999 / 1048576
    // = 976.56 gives 977M, so the divisors remain powers of 1024.
    const Case cases[] = {
        {0, "0"}, {1023, "1023"}, {1024, "1K"}, {1023999, "1000K"},
        {1024000, "1M"}, {1023999999, "977M"}, {1024000000, "1G"},
    };
    for (const auto& c : cases) {
        char out[32];
        EXPECT_STREQ(app_format_memory(out, sizeof out, c.bytes), c.text) << c.bytes;
    }
}

// Adds nothing to the base fixture except a suite name for the tests that go through the settings
// file. GoogleTest builds a new fixture object for each test.
class FrameStatePrefs : public frame_test::KorvelHomeTest {
};

TEST_F(FrameStatePrefs, ExplodeModeAndDisplaySizesFromTheSettingsFile)
{
    AppState* s = make_state();
    struct Case {
        const char* value;
        int flag;
    };
    // Text that starts with 0 means off, while empty text and words mean on. A plain atoi() != 0
    // would not do, since it gives 0 for both "" and "yes".
    const Case cases[] = {{"0", 0}, {"00", 0}, {"0x", 0}, {"1", 1}, {"", 1}, {"yes", 1}};
    for (const auto& c : cases) {
        ini_write("Preferences", "ExplodeCustomsMode", c.value);
        app_read_explode_mode(s);
        EXPECT_EQ(s->settings->explode_customs, c.flag) << '"' << c.value << '"';
    }
    ini_write("Preferences", "DisplayPinSize", "20");
    app_read_display_sizes(s);
    // The key is given in mils: 20 becomes 254000. The symbol drill size has no key written here
    // and keeps its 50 mil default.
    EXPECT_EQ(s->settings->pin_size, 20 * 12700);
    EXPECT_EQ(s->settings->sym_drill_size, 635000);
    ini_write("Apertures", "GapWidthFactor", "0.25");
    app_read_aperture_prefs();
    EXPECT_DOUBLE_EQ(app_gap_width_factor(), 0.25);
    // This test wrote no key for the ratio or the corner factor, only GapWidthFactor.
    EXPECT_DOUBLE_EQ(app_aperture_ratio(), 0.75);
    EXPECT_DOUBLE_EQ(app_rect_corner_factor(), 0.10);
}

// Without an "Editor" key the text editor is the user's: $VISUAL, else
// $EDITOR, else xdg-open; the key, when set, wins and is what is written.
TEST_F(FrameStatePrefs, TextEditorIsTheUsersUnlessTheSettingsNameOne)
{
    struct Case {
        const char* name;
        const char* visual;  // null: unset
        const char* editor;
        const char* key;
        const char* expected;
    } cases[] = {
        {"visual first", "gvim -f", "nano", "", "gvim -f"},
        {"editor next", nullptr, "nano", "", "nano"},
        {"blank visual skipped", "  ", "nano", "", "nano"},
        {"neither: the desktop's", nullptr, nullptr, "", "xdg-open"},
        {"the key wins", "gvim", "nano", "kate -n", "kate -n"},
    };
    const char* old_visual = std::getenv("VISUAL");
    const char* old_editor = std::getenv("EDITOR");
    // The values are copied before the loop because setenv and unsetenv may invalidate the
    // pointers getenv returned. Afterwards old_visual and old_editor serve only to tell whether a
    // variable was set at all.
    const std::string keep_visual = old_visual ? old_visual : "", keep_editor = old_editor ? old_editor : "";
    for (const Case& c : cases) {
        c.visual ? setenv("VISUAL", c.visual, 1) : unsetenv("VISUAL");
        c.editor ? setenv("EDITOR", c.editor, 1) : unsetenv("EDITOR");
        ini_write("Preferences", "Editor", c.key);
        pref_read_keys();
        EXPECT_STREQ(pref_editor(), c.expected) << c.name;
        // Writing must store the key as the user left it, not the editor worked out from it.
        // Storing "nano" for an empty key would pin that choice, and later changes to $VISUAL or
        // $EDITOR would have no effect.
        pref_write_keys();
        char value[64];
        // The default "?" tells a missing key from an empty one: the key has to be there, even
        // with no text.
        ini_read("Preferences", "Editor", "?", value, sizeof value);
        EXPECT_STREQ(value, c.key) << c.name;
    }
    // Unset variables are unset again and not set to empty text, so later tests find the
    // environment as it was.
    old_visual ? setenv("VISUAL", keep_visual.c_str(), 1) : unsetenv("VISUAL");
    old_editor ? setenv("EDITOR", keep_editor.c_str(), 1) : unsetenv("EDITOR");
}

TEST_F(FrameStatePrefs, PreferenceKeysOfThePathSetUp)
{
    pref_read_keys();
    // Compared with the platform's own answer, since with no key the result depends on the
    // environment the test runs in.
    EXPECT_STREQ(pref_editor(), plat::default_text_editor().c_str());
    EXPECT_EQ(pref_backup_on(), 1);
    ini_write("Preferences", "BackupFiles", "OFF");
    ini_write("Preferences", "Editor", "vi -R");
    pref_read_keys();
    EXPECT_EQ(pref_backup_on(), 0);
    EXPECT_STREQ(pref_editor(), "vi -R");
    // The setter changes the values in memory; pref_write_keys then puts them in the file, where
    // the switch is spelled "On" whatever form was read before.
    pref_set_backup(1, "/backups");
    pref_write_keys();
    char value[64];
    ini_read("Preferences", "BackupFiles", "", value, sizeof value);
    EXPECT_STREQ(value, "On");
    ini_read("Preferences", "BackupDirectory", "", value, sizeof value);
    EXPECT_STREQ(value, "/backups");
}

// The backup switch as the settings file gives it: only "Off", in any case
// of letters, turns backups off.
TEST_F(FrameStatePrefs, BackupSwitchIsOffOnlyForOff)
{
    pref_read_keys();
    EXPECT_EQ(backup_get_enabled(), 1) << "key missing";
    const struct {
        const char* value;
        // The whole word must match, so "Offline" leaves backups on. So does "0", unlike
        // ExplodeCustomsMode, where it means off.
        int on;
    } cases[] = {{"", 1}, {"0", 1}, {"oFF", 0}, {"On", 1}, {"OFF", 0}, {"Offline", 1}};
    for (const auto& c : cases) {
        ini_write("Preferences", "BackupFiles", c.value);
        pref_read_keys();
        EXPECT_EQ(backup_get_enabled(), c.on) << '"' << c.value << '"';
    }
    ini_write("Preferences", "BackupDirectory", "/keep/here/");
    pref_read_keys();
    EXPECT_STREQ(backup_get_dir(), "/keep/here/");
    // switching keeps the folder
    backup_set_enabled(0);
    EXPECT_EQ(backup_get_enabled(), 0);
    EXPECT_STREQ(backup_get_dir(), "/keep/here/");
    backup_set_dir("");
    EXPECT_STREQ(backup_get_dir(), "");
    EXPECT_EQ(backup_get_enabled(), 0);
    // The backup functions take no state record, so the switch outlives this test and is put back
    // on for the tests that follow.
    backup_set_enabled(1);
}

// Remove Covered Data starts from its defaults once per job: the tolerance
// follows the display unit in force when the dialog opens.
TEST_F(FrameStatePrefs, CoveredDataDefaultsComeBackWithEveryJob)
{
    AppState* s = make_state();
    // The once-per-job mark is not passed in and so is not part of the new state; an earlier load
    // may have used it up.
    cvd_rearm_defaults();
    // Every field starts away from its default, so one that the load skipped would show.
    CvdChoices c{7, 1, 1, 1, 1};
    s->settings->unit_system = 0;
    ASSERT_EQ(cvd_load_defaults(s, &c), 1);
    // 1270 is 0.1 mil. With metric units the default is 1000, which is 0.002 mm, a rounder figure
    // and not a conversion of the first.
    EXPECT_EQ(c.tolerance, 1270);
    EXPECT_EQ(c.delete_pads, 0);
    EXPECT_EQ(c.delete_graphics, 0);
    EXPECT_EQ(c.move_to_layer, 0);
    EXPECT_EQ(c.window_area, 0);
    // the user's choices stay until the next job
    c = CvdChoices{5000, 1, 0, 1, 1};
    // 0 reports that nothing was loaded, and the choices must come through unchanged.
    EXPECT_EQ(cvd_load_defaults(s, &c), 0);
    EXPECT_EQ(c.tolerance, 5000);
    EXPECT_EQ(c.delete_pads, 1);
    cvd_rearm_defaults();
    s->settings->unit_system = 1;
    ASSERT_EQ(cvd_load_defaults(s, &c), 1);
    EXPECT_EQ(c.tolerance, 1000);
    EXPECT_EQ(c.delete_pads, 0);
}

// Timer ticks of the autosave count: with a one-minute interval and the
// current editor modified, the 61st tick posts command 960 once.
TEST(FrameAutosave, IntervalPassedWithChangesPostsTheSaveOnce)
{
    plat::test_begin();
    AppState* s = make_state();
    s->settings->autosave_on = 1;
    s->settings->autosave_minutes = 1;
    s->settings->modified[kEditorCam] = 1;
    plat::MSG msg;
    // One minute is 60 counts, and the interval has to be exceeded, not just reached, so sixty
    // ticks post nothing.
    for (int tick = 1; tick <= 60; ++tick)
        app_autosave_count(s);
    EXPECT_FALSE(plat::PeekMessage(&msg, nullptr, plat::WM_COMMAND, plat::WM_COMMAND, plat::PM_NOREMOVE));
    app_autosave_count(s);
    // PM_REMOVE takes the message off the queue, so the next peek can find only a newly posted
    // one. ASSERT is needed because msg is read on the next line.
    ASSERT_TRUE(plat::PeekMessage(&msg, nullptr, plat::WM_COMMAND, plat::WM_COMMAND, plat::PM_REMOVE));
    EXPECT_EQ(plat::LOWORD(msg.wParam), 960);
    app_autosave_count(s);  // pending: no second post
    EXPECT_FALSE(plat::PeekMessage(&msg, nullptr, plat::WM_COMMAND, plat::WM_COMMAND, plat::PM_NOREMOVE));
    EXPECT_EQ(app_autosave_pending(), 1);

    // With no changes to save the count starts over, so a later edit gets a full interval.
    s->settings->modified[kEditorCam] = 0;
    app_autosave_count(s);
    EXPECT_EQ(s->settings->autosave_seconds, 0);
    s->settings->autosave_on = 0;
    // A count in progress is planted here, so the 0 below shows that switching autosave off
    // discards it.
    s->settings->autosave_seconds = 30;
    app_autosave_count(s);
    EXPECT_EQ(s->settings->autosave_seconds, 0);
    plat::test_begin();
}

}  // namespace
