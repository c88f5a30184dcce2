// Export Drill/Mill Data and the Drill Sort set-up, driven by script on a
// design with an NC layer of drill and mill data, a mill-only and a
// drill-only NC layer and a Gerber layer typed Drill Pl: which rows are
// offered, their names, Apply, the metric precision warning, the format
// commands recorded in order before the output commands, the overwrite
// question, and the sort's recorded commands.
#include <cmath>
#include <string>
#include <vector>

#include "design/design.h"
#include "nced_fixture.h"
#include "photoplot/photoplot.h"
#include "testfix/testfix.h"

namespace {

using plat::ui::call;
using plat::ui::check;
using plat::ui::click;
using plat::ui::select;
using plat::ui::type;

constexpr std::int32_t kNxtInch = 12700000;

class NcOutExport : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        saved_formats = state->settings->formats;
        saved_output = state->settings->output;
        OutputFormats& f = state->settings->formats;
        for (int slot : {1, 2}) {
            f.type[slot] = 5;
            f.unit[slot] = 0;
            f.zero[slot] = 1;
            f.mode[slot] = 0;
            f.integer_digits[slot] = 2;
            f.decimal_digits[slot] = 4;
        }
        OutputOptions& o = state->settings->output;
        for (int m : {0, 1}) {
            o.generate_header[m] = 1;
            o.generate_tools[m] = 1;
            o.exc_offset[m] = 0;
        }
        for (int i = 0; i < 7; ++i)
            o.drill_tool[i] = o.mill_tool[i] = 0;
        o.include_drills = 0;
        table = nc_tbl_add(state, tables, 1, 1, "Tools");
        ASSERT_NE(table, nullptr);
        tool(table, 1, 3, kNxtInch / 50);
        tool(table, 3, 2, kNxtInch / 16);
        mixed = layer;
        nc_layer_with(table, mixed);
        drill_on(mixed, {{0.5, 0.5}});
        mill_on(mixed);
        mill_only = lyr_find(state->lists[0], 9101);
        nc_layer_with(table, mill_only);
        mill_on(mill_only);
        drill_only = lyr_find(state->lists[0], 9102);
        nc_layer_with(table, drill_only);
        drill_on(drill_only, {{1.0, 1.0}});
        lyr_change_name(drill_only, "TOP");
        lyr_put_file_name(drill_only, "");
        gerber_drill = lyr_find(state->lists[0], 9103);
        gerber_drill->type = 9;
        lyr_put_file_name(gerber_drill, (home.path() + "nc/board.txt").c_str());
        state->current_editor = kEditorCam;
        pref_set_editor(state, "true");
        nc_file_kind_ext(1002, drill_ext, int(sizeof drill_ext));
        nc_file_kind_ext(1003, mill_ext, int(sizeof mill_ext));
        path_slot_set(1004, "");
        nced_test::posted_all().clear();
        cmd_macro_set_trace(nced_test::trace_all);
    }
    void TearDown() override
    {
        cmd_macro_set_trace(nullptr);
        state->settings->formats = saved_formats;
        state->settings->output = saved_output;
        for (LayerRec* l : {mixed, mill_only, drill_only})
            nc_path_list_release(state, l, lyr_nc_paths(l));
        nced_test::Fixture::TearDown();
    }
    void drill_on(LayerRec* l, std::vector<std::pair<double, double>> inches)
    {
        NcPath* p = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
        nc_path_append(state, lyr_nc_paths(l), p);
        for (auto [x, y] : inches)
            nc_drill_add_hit(state, p, std::int32_t(std::lround(x * kNxtInch)), std::int32_t(std::lround(y * kNxtInch)));
        nc_path_expand(state, l, p);
    }
    void mill_on(LayerRec* l)
    {
        NcPath* p = nc_path_new(state, 5, 3, 0, 0, 0, 0, 0);
        nc_path_append(state, lyr_nc_paths(l), p);
        nc_path_set_slot(p, 0, 0, kNxtInch, 0);
        nc_path_expand(state, l, p);
    }
    // the dialog line of a layer, scrolling it into view
    int line_of(plat::HWND dlg, LayerRec* l)
    {
        int k = 0;
        for (LayerRec* m = lyr_first(state->current_list); m && m != l; m = lyr_next(m))
            ++k;
        const int count = lyr_count(state->current_list);
        const int last = count > 16 ? count - 16 : 0;
        const int top = k < last ? k : last;
        plat::SendMessage(dlg, plat::WM_VSCROLL, plat::MAKEWPARAM(plat::SB_THUMBPOSITION, top), 0);
        return k - top;
    }
    std::string expected_name(const std::string& base, const char* ext) { return base + "." + ext; }
    NcToolTable* table = nullptr;
    LayerRec *mixed = nullptr, *mill_only = nullptr, *drill_only = nullptr, *gerber_drill = nullptr;
    char drill_ext[16] = "", mill_ext[16] = "";
    OutputFormats saved_formats{};
    OutputOptions saved_output{};
};

struct NxtRowSeen {
    bool enabled;
    std::string file;
};

TEST_F(NcOutExport, RowsAreOfferedByContentWithTheKindExtension)
{
    std::vector<NxtRowSeen> drill_rows, mill_rows;
    auto look = [&](std::vector<NxtRowSeen>& into) {
        return [&](plat::HWND dlg) {
            for (LayerRec* l : {mixed, mill_only, drill_only, gerber_drill}) {
                const int line = line_of(dlg, l);
                into.push_back({plat::IsWindowEnabled(plat::GetDlgItem(dlg, 2101 + line)) != 0,
                                frame_ui::item_text(dlg, 2201 + line)});
            }
        };
    };
    std::string title;
    plat::expect_dialog("EXPDRL_DLG", {call(look(drill_rows)), call([&](plat::HWND dlg) {
                                           char text[64] = "";
                                           plat::GetWindowText(dlg, text, int(sizeof text));
                                           title = text;
                                       }),
                                       click(1027)});
    EXPECT_EQ(nc_export(state, 137), 0);
    EXPECT_EQ(title, "Export Drill Data");
    ASSERT_EQ(drill_rows.size(), 4u);
    EXPECT_TRUE(drill_rows[0].enabled);
    EXPECT_FALSE(drill_rows[1].enabled) << "a mill-only NC layer is not drill data";
    EXPECT_TRUE(drill_rows[2].enabled);
    EXPECT_TRUE(drill_rows[3].enabled) << "a Gerber layer typed Drill Pl";
    EXPECT_EQ(drill_rows[2].file, expected_name("TOP", drill_ext));
    EXPECT_EQ(drill_rows[3].file, expected_name(home.path() + "nc/board", drill_ext));

    plat::expect_dialog("EXPDRL_DLG", {call(look(mill_rows)), click(1027)});
    EXPECT_EQ(nc_export(state, 138), 0);
    ASSERT_EQ(mill_rows.size(), 4u);
    EXPECT_TRUE(mill_rows[0].enabled);
    EXPECT_TRUE(mill_rows[1].enabled);
    EXPECT_FALSE(mill_rows[2].enabled);
    EXPECT_FALSE(mill_rows[3].enabled);
    EXPECT_EQ(mill_rows[2].file, expected_name("TOP", mill_ext));
    // Cancel wrote nothing back
    EXPECT_EQ(lyr_export_flag(drill_only), 0);
    EXPECT_TRUE(nced_test::posted_all().empty());
}

// A name without a folder is offered beside the open design, which may lie
// in another folder than the working one; a name with its own folder stays.
TEST_F(NcOutExport, NamesWithoutAFolderAreOfferedBesideTheDesign)
{
    char saved[kPathSize];
    str_copy_n(saved, state->file_names[kEditorCam], kPathSize);
    const std::string design = home.path() + "boards/board.pcb";
    str_copy_n(state->file_names[kEditorCam], design.c_str(), kPathSize);
    std::vector<NxtRowSeen> rows;
    plat::expect_dialog("EXPDRL_DLG", {call([&](plat::HWND dlg) {
                                           for (LayerRec* l : {drill_only, gerber_drill}) {
                                               const int line = line_of(dlg, l);
                                               rows.push_back({true, frame_ui::item_text(dlg, 2201 + line)});
                                           }
                                       }),
                                       click(1027)});
    EXPECT_EQ(nc_export(state, 137), 0);
    str_copy_n(state->file_names[kEditorCam], saved, kPathSize);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].file, expected_name(home.path() + "boards/TOP", drill_ext));
    EXPECT_EQ(rows[1].file, expected_name(home.path() + "nc/board", drill_ext));
}

TEST_F(NcOutExport, ApplyMovesTheNamesIntoThePath)
{
    const std::string out = home.path() + "out";
    std::string moved, untouched;
    plat::expect_dialog("EXPDRL_DLG", {type(1001, out), click(1002), call([&](plat::HWND dlg) {
                                           moved = frame_ui::item_text(dlg, 2201 + line_of(dlg, gerber_drill));
                                           untouched = frame_ui::item_text(dlg, 2201 + line_of(dlg, mill_only));
                                       }),
                                       click(1027)});
    nc_export(state, 137);
    EXPECT_EQ(moved, expected_name(out + "/board", drill_ext));
    EXPECT_EQ(untouched.find(out), std::string::npos) << "only eligible rows move: " << untouched;
}

TEST_F(NcOutExport, MetricWithTwoIntegerDigitsWarnsOnlyBeyond99Millimetres)
{
    // the data reach 1.0 inch (25.4 mm): no warning; the dialog ends
    plat::expect_dialog("EXPDRL_DLG", {click(1024), select(1015, 1), click(1026)});
    EXPECT_EQ(nc_export(state, 137), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    // hits reaching 100 mm: the warning; Cancel keeps the dialog open
    drill_on(drill_only, {{100.0 / 25.4, 0.0}, {0.0, 0.1}});
    nced_test::posted_all().clear();
    plat::expect_dialog("EXPDRL_DLG", {click(1024), select(1015, 1), click(1026), click(1027)});
    plat::expect_box("Metric files saved with Integer Digits", plat::IDCANCEL);
    EXPECT_EQ(nc_export(state, 137), 0);
    EXPECT_TRUE(nced_test::posted_all().empty());
    // 98.9 mm stays quiet
    nc_path_list_release(state, drill_only, lyr_nc_paths(drill_only));
    drill_on(drill_only, {{98.9 / 25.4, -98.9 / 25.4}, {0.0, 0.1}});
    plat::expect_dialog("EXPDRL_DLG", {click(1024), select(1015, 1), click(1026)});
    EXPECT_EQ(nc_export(state, 137), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(NcOutExport, OkRecordsTheFormatChangesInOrderThenOneOutputPerFlaggedLayer)
{
    const std::string out = home.path();
    plat::expect_dialog("EXPDRL_DLG",
                        {type(1001, out), click(1002), select(1007, 2), call([&](plat::HWND dlg) {
                             plat::SendMessage(dlg, plat::WM_COMMAND,
                                               plat::MAKEWPARAM(2001 + line_of(dlg, drill_only), 0), 0);
                             plat::SendMessage(dlg, plat::WM_COMMAND, plat::MAKEWPARAM(2001 + line_of(dlg, mixed), 0),
                                               0);
                         }),
                         click(1026)});
    EXPECT_EQ(nc_export(state, 137), 1);
    const std::string mixed_file = out + lyr_name(mixed) + "." + drill_ext;
    const std::string top_file = out + "TOP." + drill_ext;
    // Sieb & Meyer 3000's defaults against the stored Excellon English 2.4 trailing
    const std::vector<std::string> expected = {"10187:1", "10184:1", "10188:1", "10185:1", "10789:1",
                                               "11077:" + std::to_string(lyr_number(mixed)) + ":" + mixed_file,
                                               "11077:" + std::to_string(lyr_number(drill_only)) + ":" + top_file};
    const bool mixed_first = lyr_number(mixed) < lyr_number(drill_only);
    ASSERT_TRUE(mixed_first);
    EXPECT_EQ(nced_test::posted_all(), expected);
    EXPECT_EQ(state->settings->formats.type[1], 7);
    EXPECT_EQ(state->settings->formats.integer_digits[1], 3);
    EXPECT_TRUE(frame_test::exists(top_file));
    EXPECT_STREQ(lyr_file_name(drill_only), top_file.c_str());
    EXPECT_EQ(lyr_export_flag(mill_only), 0);
}

TEST_F(NcOutExport, OverwriteAllAsksOnceAndCancelEndsTheExport)
{
    const std::string out = home.path();
    const std::string mixed_file = out + lyr_name(mixed) + "." + mill_ext;
    const std::string mill_file = out + lyr_name(mill_only) + "." + mill_ext;
    frame_test::write_file(mixed_file, "old");
    frame_test::write_file(mill_file, "old");
    auto flag_both = call([&](plat::HWND dlg) {
        plat::SendMessage(dlg, plat::WM_COMMAND, plat::MAKEWPARAM(2001 + line_of(dlg, mixed), 0), 0);
        plat::SendMessage(dlg, plat::WM_COMMAND, plat::MAKEWPARAM(2001 + line_of(dlg, mill_only), 0), 0);
    });
    plat::expect_dialog("EXPDRL_DLG", {type(1001, out), click(1002), flag_both, click(1026)});
    plat::expect_dialog("FILE_OVERWRITE_DLG", {click(1998)});  // overwrite all, checked at first
    EXPECT_EQ(nc_export(state, 138), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_NE(frame_test::read_file(mill_file), "old");
    EXPECT_NE(frame_test::read_file(mixed_file), "old");
    ASSERT_EQ(nced_test::posted_all().size(), 2u);
    EXPECT_EQ(nced_test::posted_all()[0].substr(0, 6), "11078:");

    // the dialog starts with every flag clear; Cancel Operation ends before writing
    frame_test::write_file(mixed_file, "old");
    nced_test::posted_all().clear();
    plat::expect_dialog("EXPDRL_DLG", {flag_both, click(1026)});
    plat::expect_dialog("FILE_OVERWRITE_DLG", {check(1212), click(1998)});
    EXPECT_EQ(nc_export(state, 138), 0);
    EXPECT_TRUE(nced_test::posted_all().empty());
    EXPECT_EQ(frame_test::read_file(mixed_file), "old");
}

TEST_F(NcOutExport, PlateDrillsAndPanelLevelUseTheirOwnCommands)
{
    const std::string out = home.path();
    lyr_put_export_flag(drill_only, 0);
    auto flag_top = call([&](plat::HWND dlg) {
        plat::SendMessage(dlg, plat::WM_COMMAND, plat::MAKEWPARAM(2001 + line_of(dlg, drill_only), 0), 0);
    });
    plat::expect_dialog("EXPDRL_DLG", {type(1001, out), click(1002), flag_top, click(1026)});
    EXPECT_EQ(cmd_bned_file_export_plate_drills(state, 1111), 1);
    ASSERT_EQ(nced_test::posted_all().size(), 1u);
    EXPECT_EQ(nced_test::posted_all()[0].substr(0, 6), "10600:");
    // Drill Data from the Panel editor records the panel's command
    nced_test::posted_all().clear();
    state->current_editor = kEditorPanel;
    plat::expect_dialog("EXPDRL_DLG", {type(1001, out), click(1002), flag_top, click(1026)});
    plat::expect_dialog("FILE_OVERWRITE_DLG", {click(1998)});  // the plate drills' file
    EXPECT_EQ(nc_export(state, 137), 1);
    state->current_editor = kEditorCam;
    ASSERT_EQ(nced_test::posted_all().size(), 1u);
    EXPECT_EQ(nced_test::posted_all()[0].substr(0, 6), "10182:");
}

TEST_F(NcOutExport, NoDrillDataStopsBeforeTheDialog)
{
    for (LayerRec* l : {mixed, drill_only})
        nc_path_list_release(state, l, lyr_nc_paths(l));
    plat::expect_box("No Drill Data", plat::IDOK);
    EXPECT_EQ(nc_export(state, 137), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    // mill data remain
    plat::expect_dialog("EXPDRL_DLG", {click(1027)});
    EXPECT_EQ(nc_export(state, 138), 0);
}

// A merged PCB placed in the design with drill data: drill export asks
// whether to go on without it (not while a macro plays); mill export, with
// no merged mill data, asks nothing.
TEST_F(NcOutExport, MergedPcbDrillDataAsksBeforeTheDialog)
{
    FootprintDef* merged = lib_fp_create(dsn_footprint_list(state, 0), "MERGED");
    ASSERT_NE(merged, nullptr);
    lib_fp_set_type(merged, 1);
    NcPath* p = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, nc_data_layer_entry(lib_fp_nc_data(merged), drill_only), p);
    nc_drill_add_hit(state, p, 0, 0);
    EXPECT_EQ(nc_merged_drill_data(state), 0) << "not placed";
    ListHead pins{};
    ASSERT_NE(cmp_create(state, dsn_component_list(state), merged, kNxtInch, 0, 0, 0, &pins, nullptr), nullptr);
    EXPECT_EQ(nc_merged_drill_data(state), 1);
    EXPECT_EQ(nc_merged_mill_data(state), 0);

    const char* question = "NC Data data in Merged PCBs will not be exported\n(Explode NC Data to export it)";
    plat::expect_box(question, plat::IDCANCEL);
    EXPECT_EQ(nc_export(state, 137), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    plat::expect_box(question, plat::IDOK);
    plat::expect_dialog("EXPDRL_DLG", {click(1027)});
    EXPECT_EQ(nc_export(state, 1111), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    plat::expect_dialog("EXPDRL_DLG", {click(1027)});
    EXPECT_EQ(nc_export(state, 138), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    // a playing macro answers for the user
    state->command->macro_running = 1;
    plat::expect_dialog("EXPDRL_DLG", {click(1027)});
    EXPECT_EQ(nc_export(state, 137), 0);
    state->command->macro_running = 0;
    EXPECT_EQ(plat::unexpected_report(), "");

    // the mill question once merged mill data exist
    NcPath* m = nc_path_new(state, 5, 3, 0, 0, 0, 0, 0);
    nc_path_append(state, nc_data_layer_entry(lib_fp_nc_data(merged), mill_only), m);
    nc_path_set_slot(m, 0, 0, kNxtInch, 0);
    EXPECT_EQ(nc_merged_mill_data(state), 1);
    plat::expect_box(question, plat::IDCANCEL);
    EXPECT_EQ(nc_export(state, 138), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_TRUE(nced_test::posted_all().empty());
    // the merged data name the fixture's layers, which go at its end
    nc_data_clear(state, lib_fp_nc_data(merged));
}

// ---- Drill Sort ----

TEST_F(NcOutExport, DrillSortWithoutADrillLayerShowsTheMessage)
{
    for (LayerRec* l : {mixed, drill_only})
        nc_path_list_release(state, l, lyr_nc_paths(l));
    plat::expect_box("The operation cannot be done on this selection.", plat::IDOK);
    EXPECT_EQ(nc_drill_sort_dialog(state), 1);
    EXPECT_TRUE(nced_test::posted_all().empty());
}

TEST_F(NcOutExport, DrillSortRecordsItsCommandsAndKeepsTheLastWidth)
{
    nc_drill_sort_dialog_reset();
    state->settings->unit_system = 0;
    state->attr->layer = drill_only;
    std::string width, unit, layer_text;
    plat::expect_dialog("DRILL_SORT_DLG", {call([&](plat::HWND dlg) {
                                               width = frame_ui::item_text(dlg, 1005);
                                               unit = frame_ui::item_text(dlg, 1104);
                                               layer_text = frame_ui::item_text(dlg, 8003);
                                           }),
                                           check(1001), type(1005, ""), check(10000), click(1998)});
    EXPECT_EQ(nc_drill_sort_dialog(state), 1);
    EXPECT_EQ(width, "50.00");
    EXPECT_EQ(unit, "mils");
    EXPECT_EQ(layer_text.substr(0, 6), "L9103:");
    EXPECT_EQ(nced_test::posted_all(), (std::vector<std::string>{"10146:1", "10093:1"}));
    EXPECT_NE(plat::ui_log_text().find("drill_sort_set@ 1 0 635000 9102"), std::string::npos) << plat::ui_log_text();

    // the kept width stays; a typed width replaces it; Closest disables it
    bool width_enabled = true;
    plat::expect_dialog("DRILL_SORT_DLG", {call([&](plat::HWND dlg) { width = frame_ui::item_text(dlg, 1005); }),
                                           type(1005, "25"), check(1002), call([&](plat::HWND dlg) {
                                               width_enabled = plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1005)) != 0;
                                           }),
                                           click(1998)});
    EXPECT_EQ(nc_drill_sort_dialog(state), 1);
    EXPECT_EQ(width, "50.00");
    EXPECT_FALSE(width_enabled);
    EXPECT_NE(plat::ui_log_text().find("drill_sort_set@ 2 0 317500 9102"), std::string::npos) << plat::ui_log_text();

    // the recorded commands set the sort's settings
    EXPECT_EQ(nced_drill_sort_settings()->scheme, 2);
    EXPECT_EQ(nced_drill_sort_settings()->scan_width, 317500);
    EXPECT_EQ(nced_drill_sort_settings()->layer, 9102);
    EXPECT_EQ(nced_drill_sort_settings()->first_last, 1);

    nced_test::posted_all().clear();
    plat::expect_dialog("DRILL_SORT_DLG", {click(1999)});
    EXPECT_EQ(nc_drill_sort_dialog(state), 0);
    EXPECT_TRUE(nced_test::posted_all().empty());
    nc_drill_sort_dialog_reset();
    nced_drill_sort_settings_reset();
}

// A drill layer becomes current; a layer without drill data ends the
// running command and stays off.
TEST_F(NcOutExport, DrillSortSettingsMakeTheDrillLayerCurrent)
{
    nced_drill_sort_settings_reset();
    EXPECT_EQ(nced_drill_sort_settings()->scheme, 0);
    EXPECT_EQ(nced_drill_sort_settings()->scan_width, 635000);
    EXPECT_EQ(nced_drill_sort_settings()->first_last, 0);
    EXPECT_EQ(mc_drill_firstlast(1), 1);
    EXPECT_EQ(nced_drill_sort_settings()->first_last, 1);
    state->attr->layer = mill_only;
    state->command->done = 0;
    EXPECT_EQ(mc_drill_sort_set(state, 1, 317500, lyr_number(drill_only)), 1);
    EXPECT_EQ(lyr_current_id(state), drill_only);
    EXPECT_EQ(state->command->done, 0);
    EXPECT_EQ(nced_drill_sort_settings()->scheme, 1);
    EXPECT_EQ(nced_drill_sort_settings()->scan_width, 317500);
    EXPECT_EQ(nced_drill_sort_settings()->layer, lyr_number(drill_only));
    EXPECT_EQ(mc_drill_sort_set(state, 2, 1000, lyr_number(mill_only)), 0);
    EXPECT_EQ(lyr_current_id(state), drill_only);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(nced_drill_sort_settings()->layer, lyr_number(mill_only));
    state->command->done = 0;
    nced_drill_sort_settings_reset();
}

}  // namespace
