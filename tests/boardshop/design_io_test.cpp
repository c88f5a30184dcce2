// The design file's settings, layer, design-settings and step-and-repeat
// sections, the writer driver, the reader road and the defaults file.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/resource.h>

#include "design/design.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/testdriver.h"

#include "design_test_util.h"
#include "frame_ui_fixture.h"

using design_test::next_word;
using design_test::stream_of;
using design_test::text_of;
using design_test::written_by;

namespace {

class DesignIo : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        app_sr_free_all();
        while (LayerRec* l = lyr_nth(layers(), 0))
            lyr_delete(state, layers(), l);
        state->design->anchor_set = 0;
        vtx_list_free(static_cast<ListHead*>(state->design->words[33]), 1);
        state->design->words[33] = nullptr;
    }
    void TearDown() override
    {
        app_sr_free_all();
        frame_ui::Fixture::TearDown();
    }
    ListHead* layers() { return state->lists[0]; }
    LayerRec* add_layer(int number, const char* name, int type)
    {
        LayerRec* l = lyr_find(layers(), number);
        str_copy_n(l->name, name, sizeof l->name);
        l->type = type;
        return l;
    }
    std::string written(int (*writer)(AppState*, std::FILE*))
    {
        return written_by([&](std::FILE* f) { EXPECT_EQ(writer(state, f), 0); });
    }
    // reads the section after its head word
    void read_section(const std::string& text)
    {
        std::FILE* f = stream_of(text);
        std::string head = next_word(f);
        int stop = 0;
        EXPECT_GE(dsn_dispatch_word(state, f, head.c_str(), &stop), 0) << head;
        std::fclose(f);
    }
    // The golden file's text; with KORVEL_UPDATE_GOLDEN set the actual text
    // is written there first (review the change before committing it).
    static std::string io_golden(const char* name, const std::string& actual)
    {
        std::string path = std::string(KORVEL_SOURCE_DIR) + "tests/golden/design/" + name;
        if (std::getenv("KORVEL_UPDATE_GOLDEN"))
            frame_test::write_file(path, actual);
        return frame_test::read_file(path);
    }
};

TEST_F(DesignIo, SettingsReadBackWriteTheSameText)
{
    Settings* s = state->settings;
    s->unit_system = 1;
    s->resolution = 3;
    s->composite_view = 1;
    s->composite_id = 2;
    s->output.mill_commands[2] = 99;
    s->output.parse_tools[0] = 2;
    str_copy_n(s->output.header[1], "M48 header line", sizeof s->output.header[1]);
    str_copy_n(s->formats.poly_exterior, "C:\\cam\\ext \"x\"", sizeof s->formats.poly_exterior);
    std::string first = written(dsn_write_settings);
    ASSERT_NE(first.find("*SETTINGS\nUNIT 1\nRESOLUTION 3\n"), std::string::npos);
    ASSERT_NE(first.find("IMP_POEX \"C:\\\\cam\\\\ext \\\"x\\\"\"\n"), std::string::npos);
    ASSERT_NE(first.find("HEADER MILL M48 header line\n"), std::string::npos);
    ASSERT_EQ(first.substr(first.size() - 15), "*END_SETTINGS\n\n");

    app_job_defaults(state);
    EXPECT_EQ(s->unit_system, 0);
    std::FILE* f = stream_of(first);
    EXPECT_EQ(dsn_read_settings(state, f), 0);
    EXPECT_EQ(next_word(f), "");
    std::fclose(f);
    EXPECT_EQ(s->unit_system, 1);
    EXPECT_EQ(s->output.mill_commands[2], 99);
    EXPECT_STREQ(s->formats.poly_exterior, "C:\\cam\\ext \"x\"");
    EXPECT_EQ(written(dsn_write_settings), first);
}

TEST_F(DesignIo, SettingsReaderRecordRules)
{
    Settings* s = state->settings;
    s->formats.import_polarity = -1;
    const std::string old_ext = file_kind_default_ext(1000);
    plat::expect_box("ABC", plat::IDOK);
    plat::expect_box("XYZ", plat::IDOK);
    std::FILE* f = stream_of("MODE Fp unit 1 ipc_cr 1 EXP_PARSE_TOOLS 7 2 IMP_DEFAULTPOLARITY 0\n"
                             "HEADER ABC some line\nFEXT XYZ .q\nFEXT PCB abcde \n*end_settings after");
    EXPECT_EQ(dsn_read_settings(state, f), 1);
    EXPECT_EQ(next_word(f), "after");
    std::fclose(f);
    EXPECT_EQ(s->unit_system, 1) << "UNIT in any case";
    EXPECT_EQ(s->ipc_cr, 0) << "IPC_CR only as spelled";
    EXPECT_EQ(s->output.parse_tools[0], 1);
    EXPECT_EQ(s->output.parse_tools[1], 2);
    EXPECT_EQ(s->formats.import_polarity, -1);
    EXPECT_STREQ(file_kind_default_ext(1000), "abcd");
    file_kind_set_default_ext(1000, old_ext.c_str());
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(DesignIo, FilmboxOriginDerivedOnlyAtTheEndOfTheFile)
{
    Settings* s = state->settings;
    s->output.filmbox_origin = 5;
    std::FILE* f = stream_of("FILMBOX 0 0 10 -10\n*END_SETTINGS\n");
    dsn_read_settings(state, f);
    std::fclose(f);
    EXPECT_EQ(s->output.filmbox_origin, 5);
    f = stream_of("FILMBOX 0 0 10 -10\n");
    dsn_read_settings(state, f);
    std::fclose(f);
    EXPECT_EQ(s->output.filmbox_origin, 2);
}

TEST_F(DesignIo, DbSettingsBorderLinesOfFourVertices)
{
    EXPECT_EQ(written(dsn_write_db_settings), "*DB_SETTINGS\n*END_DB_SETTINGS\n\n");
    read_section("*DB_SETTINGS ANCHOR 5 -6 LINE 9 0 0 1 1 2 2 3 3 4 4 5 5 6 6 7 7 8 8 0 *END_DB_SETTINGS");
    EXPECT_EQ(state->design->anchor_set, 1);
    EXPECT_EQ(state->design->anchor_y, -6);
    EXPECT_EQ(written(dsn_write_db_settings), "*DB_SETTINGS\nANCHOR 5 -6\n"
                                              "LINE 9 0 0 1 1 2 2 3 3\n 4 4 5 5 6 6 7 7\n 8 8 0\n"
                                              "*END_DB_SETTINGS\n\n");
}

TEST_F(DesignIo, FilesRecordsKeepPositionsAndFlagRules)
{
    LayerRec* a = add_layer(0, "A", 0);
    LayerRec* b = add_layer(1, "B", 3);
    LayerRec* c = add_layer(2, "C", 4);
    str_copy_n(a->file_name, "with space.gbr", sizeof a->file_name);
    str_copy_n(b->file_name, "b.gbr", sizeof b->file_name);
    b->mirror = 1;
    EXPECT_EQ(written(dsn_write_files), "*FILES2\n2 b.gbr 1 0\n*END_FILES\n\n");
    c->negative = 1;
    read_section("*FILES2\n3 c.gbr 5 2\n9 none.gbr 0 0\n*END_FILES\n");
    EXPECT_STREQ(c->file_name, "c.gbr");
    EXPECT_EQ(c->mirror, 1) << "any non-zero mirror flag is 1";
    EXPECT_EQ(c->negative, 1) << "a negative flag of 2 changes nothing";
}

TEST_F(DesignIo, LayerMapsIgnoreLayersTheDesignLacks)
{
    LayerRec* a = add_layer(0, "A", 0);
    LayerRec* b = add_layer(1, "B", 3);
    a->partner = a;
    b->partner = b;
    read_section("*LAYERMAPS FromTo 0 1 FromTo 7 0 FromTo 1 0 *END_LAYERMAPS");
    EXPECT_EQ(a->partner, b);
    EXPECT_EQ(b->partner, a);
    EXPECT_EQ(lyr_find_existing(layers(), 7), nullptr);
    EXPECT_EQ(written(dsn_write_layermaps), "*LAYERMAPS\nFromTo 0 1 \nFromTo 1 0 \n*END_LAYERMAPS\n\n");
}

TEST_F(DesignIo, NumberedLayerFormReplacesTheLayerTable)
{
    add_layer(0, "Old0", 0);
    add_layer(5, "Gone", 4);
    read_section("*LAYERSWID4\n"
                 "0 Top Copper 0  1  2 0 0 0 0\n"
                 "3 Comp 5  7  8 1 0 0 0\n"
                 "4 abcdefghijklmnopqrst 4 3 3 2 0 0 0\n"
                 "*END_LAYERS\n");
    EXPECT_EQ(lyr_find_existing(layers(), 5), nullptr) << "a layer the file lacks is deleted";
    LayerRec* top = lyr_find_existing(layers(), 0);
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->name, "TopCopper");
    EXPECT_EQ(top->flash_color, 2);
    LayerRec* comp = lyr_find_existing(layers(), 3);
    ASSERT_NE(comp, nullptr);
    EXPECT_EQ(comp->type, 4) << "composite type read as graphic";
    EXPECT_EQ(comp->status, 1);
    EXPECT_STREQ(lyr_find_existing(layers(), 4)->name, "abcdefghijklmno");
    for (LayerRec* l = lyr_nth(layers(), 0); l; l = l->next)
        EXPECT_EQ(l->export_flag, 0);
}

TEST_F(DesignIo, OldestLayerFormSetsBothColoursFromOneNumber)
{
    std::string text = "*LAYERS\n";
    for (int i = 0; i < 32; ++i)
        text += "L" + std::to_string(i) + " 1 " + std::to_string(i % 10) + " 0\n";
    text += "*GRAPHIC";
    std::FILE* f = stream_of(text);
    next_word(f);
    dsn_read_layer_records(state, layers(), nullptr, f, 0);
    EXPECT_EQ(next_word(f), "*GRAPHIC");
    std::fclose(f);
    LayerRec* l7 = lyr_find_existing(layers(), 7);
    ASSERT_NE(l7, nullptr);
    EXPECT_STREQ(l7->name, "L7");
    EXPECT_EQ(l7->draw_color, 7);
    EXPECT_EQ(l7->flash_color, 7);
}

TEST_F(DesignIo, LayerSectionStopsAtEndOfFileAndStepsPastStrayWords)
{
    std::FILE* f = stream_of("stray 2 Two 4 3 3 0 0 0 0\n");
    dsn_read_layer_records(state, layers(), nullptr, f, 5);
    std::fclose(f);
    ASSERT_NE(lyr_find_existing(layers(), 2), nullptr);
    EXPECT_STREQ(lyr_find_existing(layers(), 2)->name, "Two");
}

TEST_F(DesignIo, LayerRecordsOutsideTheLayerNumbersAreDropped)
{
    // each dropped record takes its whole line: its fields land on no layer
    read_section("*LAYERSWID4\n"
                 "0 Top 0  1  2 0 0 0 0\n"
                 "2147483647 Huge 4  3  3 0 0 0 0\n"
                 "10000 Over 4  3  3 0 0 0 0\n"
                 "99999999999999999999 Wide 4  3  3 0 0 0 0\n"
                 "-1 Neg 4  3  3 0 0 0 0\n"
                 "9999 Last 3  5  5 0 0 0 0\n"
                 "*END_LAYERS\n");
    std::vector<std::string> read;
    for (LayerRec* l = lyr_nth(layers(), 0); l; l = l->next)
        read.push_back(std::to_string(l->number) + " " + l->name);
    EXPECT_EQ(read, (std::vector<std::string>{"0 Top", "9999 Last"}));
}

TEST_F(DesignIo, StepAndRepeatNumbersSurviveAWriteAndRead)
{
    app_sr_add_offset(state, 3, 100, 200);
    app_sr_add_offset(state, 3, 300, 400);
    app_sr_add_offset(state, 7, -5, 5);
    std::string text = written(dsn_write_step_repeat);
    EXPECT_EQ(text, "*STEP&REPEAT\nSTEP_REPEAT 3 100 200\nSTEP_REPEAT 3 300 400\nSTEP_REPEAT 7 -5 5\n"
                    "*END_STEP&REPEAT\n\n");
    app_sr_free_all();
    EXPECT_EQ(written(dsn_write_step_repeat), "") << "nothing without offsets";
    read_section(text + "STEP_REPEAT 0 1 1");
    read_section("*STEP&REPEAT STEP_REPEAT 256 1 1 STEP_REPEAT -1 1 1 *END_STEP&REPEAT");
    EXPECT_EQ(app_sr_offset_count(3), 2);
    EXPECT_EQ(app_sr_offset_count(7), 1);
    EXPECT_EQ(dsn_check_sr_ref(3), 3);
    dsn_sr_invalid_reset();
    EXPECT_EQ(dsn_check_sr_ref(4), 0);
    EXPECT_EQ(dsn_sr_invalid(), 1);
    EXPECT_EQ(written(dsn_write_step_repeat), text);
}

TEST_F(DesignIo, EmptyDesignSavesToTheGoldenFile)
{
    std::string text = written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write(state, f, "empty.pcb"), 0); });
    EXPECT_NE(text.find("DB_EXT -12700000 -12700000 12700000 12700000\n"), std::string::npos);
    EXPECT_EQ(text, io_golden("empty.pcb", text));
}

TEST_F(DesignIo, HeaderNamesTheEditorAndFormatVersion)
{
    state->current_editor = kEditorPart;
    EXPECT_EQ(written_by([&](std::FILE* f) { dsn_write_header(state, f, "x.pcb"); }),
              "*STATUSB\nMODE Fp\nDATABASE x.pcb\nVERSION 7.0\nDBVERSION 6.499900\n"
              "DB_EXT -12700000 -12700000 12700000 12700000\n*END_STATUS\n\n");
    state->current_editor = kEditorCam;
}

TEST_F(DesignIo, SavedDesignOpensWithTheSameSettingsAndLayers)
{
    add_layer(0, "Top", 0);
    add_layer(1, "Bottom", 3);
    state->settings->unit_system = 1;
    app_sr_add_offset(state, 2, 10, 20);
    std::string saved = written_by([&](std::FILE* f) { dsn_write(state, f, "a.pcb"); });
    lyr_delete(state, layers(), lyr_find_existing(layers(), 1));
    app_sr_free_all();
    state->settings->unit_system = 0;
    std::FILE* f = stream_of(saved);
    EXPECT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    EXPECT_EQ(state->settings->unit_system, 1);
    ASSERT_NE(lyr_find_existing(layers(), 1), nullptr);
    EXPECT_EQ(app_sr_offset_count(2), 1);
    EXPECT_EQ(written_by([&](std::FILE* g) { dsn_write(state, g, "a.pcb"); }), saved);
}

TEST_F(DesignIo, RefusedHeaderIsReportedAndNothingRead)
{
    plat::expect_box("Database format not recognized", plat::IDOK);
    std::FILE* f = stream_of("*STATUSB\nmode Cam\nDATABASE a\nVERSION 7\n*SETTINGS UNIT 1 *END_SETTINGS\n");
    state->settings->unit_system = 0;
    EXPECT_EQ(dsn_read(state, 0, f), 0);
    std::fclose(f);
    EXPECT_EQ(state->settings->unit_system, 0);
    EXPECT_NE(plat::ui_log_text().find("Open File aborted"), std::string::npos);
}

TEST_F(DesignIo, DefaultsFileHasAnEmptyLineAfterEveryFourthLayer)
{
    for (int i = 0; i < 7; ++i)
        add_layer(i, ("L" + std::to_string(i)).c_str(), 4);
    state->settings->composite_view = 1;
    state->settings->composite_id = 3;
    ASSERT_EQ(dsn_save_defaults(state), 0);
    EXPECT_EQ(state->settings->composite_view, 1) << "composite view stays on";
    EXPECT_EQ(state->settings->composite_id, 3);
    std::string text = frame_test::read_file(path_defaults_file());
    EXPECT_NE(text.find("COMPOSITE_VIEW 0\nCOMPOSITE_ID 0\n"), std::string::npos);
    EXPECT_NE(text.find("3 L3 4  5  5 0 0 0 0\n\n4 L4"), std::string::npos);
    EXPECT_EQ(text.find("6 L6 4  9  9 0 0 0 0\n\n*END_LAYERS"), std::string::npos);
    EXPECT_NE(text.find("*END_LAYERS\n\n*LAYERMAPS\n"), std::string::npos);
    EXPECT_EQ(text.find("*FILES2"), std::string::npos);
}

TEST_F(DesignIo, FailedDefaultsWriteLeavesTheOldFile)
{
    const std::string path = path_defaults_file();
    const std::string old_text = "*STATUSB\nMODE Cam\nDATABASE korvel.cam\nVERSION 7.0\n*END_STATUS\n\nold\n";
    frame_test::write_file(path, old_text);
    for (int i = 0; i < 40; ++i)
        add_layer(i, ("L" + std::to_string(i)).c_str(), 4);
    plat::expect_box("Disk Full !", plat::IDOK);
    // a file-size limit makes the writes fail part of the way
    struct rlimit old_limit {};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    small.rlim_cur = 2048;
    setrlimit(RLIMIT_FSIZE, &small);
    int result = dsn_save_defaults(state);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(frame_test::read_file(path), old_text);
    EXPECT_FALSE(frame_test::exists(path + ".tmp"));
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(DesignIo, DefaultsTakeLayersAndSettingsNotLaterToolTables)
{
    frame_test::write_file(path_defaults_file(),
                           "*STATUSB\nMODE Cam\nDATABASE korvel.cam\nVERSION 7.0\n*END_STATUS\n\n"
                           "*SETTINGS\nUNIT 1\n*END_SETTINGS\n\n"
                           "*LAYERSWID4\n0 Top 0  1  1 0 0 0 0\n1 Bot 3  2  2 0 0 0 0\n*END_LAYERS\n\n"
                           "*LAYERSWID4\n5 Later 0  1  1 0 0 0 0\n*END_LAYERS\n");
    dsn_defaults_read(state);
    EXPECT_EQ(state->settings->unit_system, 1);
    ASSERT_NE(lyr_find_existing(layers(), 1), nullptr);
    EXPECT_STREQ(lyr_find_existing(layers(), 1)->name, "Bot");
    EXPECT_EQ(lyr_find_existing(layers(), 5), nullptr);
}

TEST_F(DesignIo, NewerDefaultsFileIsRefused)
{
    frame_test::write_file(path_defaults_file(), "*STATUSB\nMODE Cam\nDATABASE korvel.cam\nVERSION 9\nDBVERSION 8.0\n"
                                                 "*END_STATUS\n*SETTINGS\nUNIT 1\n*END_SETTINGS\n");
    plat::expect_box("Default settings Database Version not compatible", plat::IDOK);
    state->settings->unit_system = 0;
    dsn_defaults_read(state);
    EXPECT_EQ(state->settings->unit_system, 0);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Every file of tests/data/design (the fuzzer's seeds and the inputs it found
// faults with) goes through the header check and the reader road again.
TEST(DesignReplay, StoredInputsReadWithoutFaults)
{
    plat::batch_begin();
    plat::WNDCLASS wc{};
    wc.lpfnWndProc = plat::DefWindowProc;
    wc.lpszClassName = "DesignReplay";
    plat::RegisterClass(&wc);
    plat::HWND hwnd = plat::CreateWindow("DesignReplay", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    AppState* s = app_job_create(hwnd, nullptr, nullptr, 0, 0xFFFFFF);
    frame_test::keep_alive(s);
    app_editor_docs_create(s);
    s->design = app_design();
    // KORVEL_DESIGN_REPLAY_DIR replays another folder (inputs being triaged)
    const char* other = std::getenv("KORVEL_DESIGN_REPLAY_DIR");
    const std::string dir = other ? std::string(other) + "/" : std::string(KORVEL_SOURCE_DIR) + "tests/data/design/";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::FILE* f = std::fopen(entry.path().c_str(), "r");
        ASSERT_NE(f, nullptr) << entry.path();
        dsn_header_check(s, f);
        std::rewind(f);
        app_job_reset(s);
        dsn_read(s, 0, f);
        std::fclose(f);
        ++files;
    }
    EXPECT_GE(files, 2);
    app_sr_free_all();
    plat::test_begin();
}

TEST_F(DesignIo, OlderFormsSaveInTheCurrentForm)
{
    const std::string source = std::string(KORVEL_SOURCE_DIR) + "tests/data/design/older_forms.pcb";
    std::FILE* f = std::fopen(source.c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    LayerRec* inner = lyr_find_existing(layers(), 1);
    ASSERT_NE(inner, nullptr);
    EXPECT_STREQ(inner->name, "InnerOne");
    EXPECT_EQ(lyr_find_existing(layers(), 2)->type, 4);
    EXPECT_EQ(state->settings->output.parse_tools[0], 2);
    EXPECT_EQ(state->settings->output.parse_tools[1], 1);
    std::string saved = written_by([&](std::FILE* g) { dsn_write(state, g, "older_forms.pcb"); });
    EXPECT_EQ(saved, io_golden("older_forms.pcb", saved));

    // the current form reads back to the same text
    f = stream_of(saved);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    EXPECT_EQ(written_by([&](std::FILE* g) { dsn_write(state, g, "older_forms.pcb"); }), saved);
}

TEST_F(DesignIo, CarriageReturnLineFeedReadsTheSame)
{
    std::string lf = "*STATUSB\nMODE Cam\nDATABASE a.pcb\nVERSION 7.0\n*END_STATUS\n\n*SETTINGS\nUNIT 1\n"
                     "HEADER DRILL M48 line\n*END_SETTINGS\n\n*LAYERSWID4\n0 Top 0  1  1 0 0 0 0\n*END_LAYERS\n\n"
                     "*FILES2\n1 t.gbr 1 0\n*END_FILES\n";
    std::string crlf;
    for (char c : lf) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    std::string saved[2];
    const std::string* inputs[2] = {&lf, &crlf};
    for (int i = 0; i < 2; ++i) {
        std::FILE* f = stream_of(*inputs[i]);
        ASSERT_EQ(dsn_read(state, 0, f), 1);
        std::fclose(f);
        EXPECT_STREQ(state->settings->output.header[0], "M48 line");
        ASSERT_NE(lyr_find_existing(layers(), 0), nullptr);
        EXPECT_STREQ(lyr_find_existing(layers(), 0)->file_name, "t.gbr");
        saved[i] = written_by([&](std::FILE* g) { dsn_write(state, g, "a.pcb"); });
    }
    EXPECT_EQ(saved[0], saved[1]);
}

TEST_F(DesignIo, CancelledLoadMeterEndsTheLoadWithFailure)
{
    std::string text = "*STATUSB\nMODE Cam\nDATABASE a.pcb\nVERSION 7.0\n*END_STATUS\n\n*SETTINGS\nUNIT 1\n"
                       "*END_SETTINGS\n\n*LAYERSWID4\n0 Top 0  1  1 0 0 0 0\n*END_LAYERS\n";
    // without a meter every step goes on
    std::FILE* f = stream_of(text);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(dsn_progress_step(f), 1);
    // the first step after the meter opens updates it and sees the cancel
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    dsn_progress_begin(f, "a.pcb");
    EXPECT_EQ(dsn_read(state, 0, f), 0);
    dsn_progress_end();
    std::fclose(f);
    EXPECT_EQ(lyr_find_existing(layers(), 0), nullptr) << "no section after the cancel was read";
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
