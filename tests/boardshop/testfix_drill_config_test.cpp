// Fixture plate drilling (layers per drilled plate, holes mapped to drills
// by the drill rule, each hole on its own plate's layer, the "Drill"
// button, New) and the fixture configuration file (saved and loaded into
// another design, unusable files and failed saves reported, the sample
// file of examples/).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/frame.h"
#include "plat/testdriver.h"

#include "testfix_setup_util.h"

namespace {

using tf_setup::mil;

class TfPlateDrill : public tf_setup::Design {};

// Vertical probes of 17, 24, 33 and 12 mil through Spacing, Board,
// Spacing, Grid: two layers named after plates 2 and 4, every hole on both
// of them with its drill; the 12-mil probe has none and is skipped.
TEST_F(TfPlateDrill, HolesGetTheSmallestDrillWithinTheOversizeRule)
{
    plates(top, 4);
    const std::int32_t shafts[] = {mil(17), mil(24), mil(33), mil(12)};
    for (int k = 0; k < 4; ++k)
        probe(top, definition(tf_rule_probe_defs(rule), shafts[k])->id, mil(1000 + 100 * k), mil(500));
    for (int d : {20, 30, 40})
        add_drill(mil(d));
    EXPECT_EQ(tf_drill_table_state(state), 1);
    const int before = layer_count();
    ASSERT_EQ(tf_drill_fixture(state, top), 1);
    EXPECT_EQ(top->drilled, 2);
    EXPECT_EQ(layer_count(), before + 2);
    const std::vector<std::string> expected = {"20@1000,500", "30@1100,500", "40@1200,500"};
    for (const char* name : {"TFTPLATE_2", "TFTPLATE_4"}) {
        SCOPED_TRACE(name);
        LayerRec* l = layer_named(name);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->type, 21);
        EXPECT_EQ(l->fixture, 1);
        EXPECT_EQ(l->tool_table, tf_drill_table(state));
        EXPECT_EQ(hits(l), expected);
    }
    EXPECT_EQ(layer_named("TFTPLATE_1"), nullptr);
    EXPECT_EQ(layer_named("TFTPLATE_3"), nullptr);
}

// Holes computed for another plate stack: listed in another order and one
// for a plate this fixture does not drill. Each hole lands on the layer of
// its own plate; the one without a layer is left out.
TEST_F(TfPlateDrill, EachHoleGoesToItsOwnPlatesLayer)
{
    plates(top, 4);
    definition(tf_rule_probe_defs(rule), mil(17));
    add_drill(mil(20));
    ProbePin* pin = tf_pin_new();
    pin->id = 1;
    pin->side = 1;
    pin->pindef_id = 1;
    const struct {
        int plate;
        int x;
    } holes[] = {{4, 400}, {2, 200}, {6, 600}};
    for (const auto& h : holes) {
        PinHole* hole = tf_pinhole_new();
        hole->plate_id = h.plate;
        hole->x = mil(h.x);
        hole->diameter = mil(17);
        tf_pinhole_append(pin->holes, hole);
    }
    tf_pin_append(state, &top->probes, pin);
    ASSERT_EQ(tf_drill_fixture(state, top), 1);
    EXPECT_EQ(hits(layer_named("TFTPLATE_2")), std::vector<std::string>{"20@200,0"});
    EXPECT_EQ(hits(layer_named("TFTPLATE_4")), std::vector<std::string>{"20@400,0"});
}

// "Drill" twice: the first run's layers go before the second makes its
// own, so the count does not grow; a TFTPLATE_ layer that is no NC data
// layer is left alone.
TEST_F(TfPlateDrill, DrillTwiceKeepsOneSetOfLayers)
{
    plates(top, 4);
    probe(top, definition(tf_rule_probe_defs(rule), mil(17))->id, mil(1000), mil(500));
    add_drill(mil(20));
    LayerRec* keep = lyr_new_last(state->lists[0]);
    lyr_change_name(keep, "TFTPLATE_9");
    const int before = layer_count();
    const char* made = "NC Data layers with drill data representing top test fixture plates have been created.";
    plat::expect_box(made, plat::kDefaultButton);
    EXPECT_EQ(tf_tool_drill(state), 1);
    EXPECT_EQ(layer_count(), before + 2);
    plat::expect_box(made, plat::kDefaultButton);
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(tf_tool_drill(state), 1);
    EXPECT_EQ(posted(from), (std::vector<std::string>{"bn_pltlyr_init@ 1", "bn_drill@ 1"}));
    EXPECT_EQ(layer_count(), before + 2);
    EXPECT_EQ(ui_tool_code(state), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    tf_plate_layers_remove(state, top);
    EXPECT_EQ(layer_named("TFTPLATE_9"), keep);
    EXPECT_EQ(layer_named("TFTPLATE_2"), nullptr);
    EXPECT_EQ(top->drilled, 0);
}

// "Drill" without a drill table sends the user to the calculation aid;
// left without drills it stops there, and its toolbar code goes back to 0.
TEST_F(TfPlateDrill, DrillWithoutTableOpensTheAidAndStops)
{
    plates(top, 4);
    probe(top, definition(tf_rule_probe_defs(rule), mil(17))->id, mil(1000), mil(500));
    int code_inside = -1;
    plat::expect_box("Drill table has not been defined! \nSystem will look up all the fixture hole sizes.",
                     plat::kDefaultButton);
    plat::expect_dialog("TFDRLFROMUNDRLEDS_DLG",
                        {plat::ui::call([&](plat::HWND) { code_inside = ui_tool_code(state); }),
                         plat::ui::click(1014)});
    const int before = layer_count();
    EXPECT_EQ(tf_tool_drill(state), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(code_inside, 100004);
    EXPECT_EQ(ui_tool_code(state), 0);
    EXPECT_EQ(layer_count(), before);
    EXPECT_EQ(top->drilled, 0);
}

// New removes test points, probes, stiffeners and drill layers; plates,
// grids and definitions stay.
TEST_F(TfPlateDrill, NewKeepsPlatesGridsAndDefinitions)
{
    plates(top, 4);
    const int id = definition(tf_rule_probe_defs(rule), mil(17))->id;
    probe(top, id, mil(1000), mil(500));
    probe(top, definition(tf_rule_stiffener_defs(rule), mil(50), 4)->id, mil(2000), mil(500), true);
    add_drill(mil(20));
    add_drill(mil(60));
    ASSERT_EQ(tf_drill_fixture(state, top), 1);
    NetRec* net = net_create(state, net_list(state), "N1");
    TestPoint* tp = tp_new();
    tp->x = tp->obj_x = mil(1000);
    tp->side = 1;
    tp_add(state, net_test_points(net), tp);
    plat::expect_box("Confirmation - New", plat::kDefaultButton);
    EXPECT_EQ(tf_new_cmd(state), 1);
    EXPECT_EQ(tp_count(net), 0);
    EXPECT_EQ(top->probes.first, nullptr);
    EXPECT_EQ(top->stiffeners.first, nullptr);
    EXPECT_EQ(layer_named("TFTPLATE_2"), nullptr);
    EXPECT_EQ(tf_plate_count(&top->plates), 4);
    EXPECT_NE(top->grids.first, nullptr);
    EXPECT_EQ(tf_pindef_count(tf_rule_probe_defs(rule)), 1);
    EXPECT_EQ(tf_pindef_count(tf_rule_stiffener_defs(rule)), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    net_remove_all(state, net_list(state), 1);
}

// ---- configuration file ----

class TfConfigFile : public tf_setup::Design {
protected:
    std::string path(const char* name) { return home.file(name); }
    // A set-up: a 10 x 8 in top fixture of four plates on a 100-mil grid,
    // a bottom one of six plates on 50 mil, one probe and one stiffener
    // definition and a drill rule of 3 / 6 mil.
    void build()
    {
        tf_fixture_set_width(top, mil(10000));
        tf_fixture_set_height(top, mil(8000));
        plates(top, 4);
        plates(bottom, 6, mil(50));
        definition(tf_rule_probe_defs(rule), mil(25))->maxdeflection = 4.0;
        definition(tf_rule_stiffener_defs(rule), mil(50), 4);
        tf_rule_set_min_oversize(rule, mil(3));
        tf_rule_set_max_oversize(rule, mil(6));
    }
    void write_text(const std::string& file, const std::string& text)
    {
        std::ofstream(file) << text;
    }
};

// Saved and loaded into another design (no fixtures, default rule, data
// at 5,000 mil): the set-up is back and the plates stand around the data.
TEST_F(TfConfigFile, SavedSetUpLoadsIntoAnotherDesignAroundItsData)
{
    build();
    const std::string file = path("setup.job");
    ASSERT_EQ(mc_bn_saveconfig(state, file.c_str()), 1);
    tf_fixture_clear(state, top);
    tf_fixture_clear(state, bottom);
    tf_pindefs_clear(tf_rule_probe_defs(rule));
    tf_pindefs_clear(tf_rule_stiffener_defs(rule));
    tf_rule_defaults(state, rule);
    LayerRec* layer = lyr_find(state->current_list, 0);
    ASSERT_EQ(apt_table_set_from_params(state->apertures, 10, 1, mil(60), mil(60), 0.0, nullptr, nullptr), 10);
    ASSERT_NE(pad_create(state, dsn_pad_list(state), mil(5000), mil(5000), layer, 10, nullptr, 1), nullptr);

    ASSERT_EQ(mc_bn_readconfig(state, file.c_str()), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(top->side, 1);
    EXPECT_EQ(bottom->side, 2);
    EXPECT_EQ(tf_plate_count(&top->plates), 4);
    EXPECT_EQ(tf_plate_count(&bottom->plates), 6);
    EXPECT_EQ(top->width, mil(10000));
    auto* grid = static_cast<FixtureGrid*>(bottom->grids.first);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->spacing_x, mil(50));
    EXPECT_GT(tf_grid_point_count(grid), 0);
    // centred on the pad, lower-left corner on the 100-mil grid
    std::int32_t box[4];
    tf_fixture_plates_box(top, box);
    EXPECT_EQ(box[0], mil(0));
    EXPECT_EQ(box[3], mil(1000));
    EXPECT_EQ(box[2], mil(10000));
    EXPECT_EQ(box[1], mil(9000));
    ASSERT_EQ(tf_pindef_count(tf_rule_probe_defs(rule)), 1);
    EXPECT_EQ(tf_pindef_find(tf_rule_probe_defs(rule), 1)->shaftdia, mil(25));
    EXPECT_DOUBLE_EQ(tf_pindef_find(tf_rule_probe_defs(rule), 1)->maxdeflection, 4.0);
    EXPECT_EQ(tf_pindef_count(tf_rule_stiffener_defs(rule)), 1);
    EXPECT_EQ(tf_rule_min_oversize(rule), mil(3));
    EXPECT_EQ(tf_rule_max_oversize(rule), mil(6));
    pad_list_delete_all(state, dsn_pad_list(state), 1);
    apt_table_reset(state->apertures);
}

// A missing file, an empty path and a file that is no configuration are
// reported, and the set-up in the design stays as it was.
TEST_F(TfConfigFile, UnusableFilesAreReportedAndKeepTheSetUp)
{
    build();
    const std::string foreign = path("notes.txt");
    write_text(foreign, "Korvel_Test_Fixture_Configuration_File\nver1.0\nhello\n"
                        "End_of_Korvel_Test_Fixture_Configuration_File\nTest_Fixture_Component_Side\n");
    const std::string files[] = {path("missing.job"), "", foreign};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        plat::expect_box("Error", plat::kDefaultButton);
        EXPECT_EQ(mc_bn_readconfig(state, file.c_str()), 0);
        EXPECT_EQ(plat::unused_expectations(), std::vector<std::string>{});
        EXPECT_EQ(tf_plate_count(&top->plates), 4);
        EXPECT_EQ(tf_plate_count(&bottom->plates), 6);
        EXPECT_NE(top->grids.first, nullptr);
    }
    EXPECT_EQ(plat::unexpected_report(), "");
}

// A save that cannot create its file or whose writes fail is reported.
TEST_F(TfConfigFile, FailedSavesAreReported)
{
    build();
    for (const std::string& file : {path("no/such/folder/setup.job"), std::string("/dev/full")}) {
        SCOPED_TRACE(file);
        plat::expect_box("Error", plat::kDefaultButton);
        EXPECT_EQ(mc_bn_saveconfig(state, file.c_str()), 0);
        EXPECT_EQ(plat::unused_expectations(), std::vector<std::string>{});
    }
    EXPECT_EQ(plat::unexpected_report(), "");
}

// A file holding only the rule section empties both fixtures and replaces
// the definitions; one without its end line is read to its end.
TEST_F(TfConfigFile, RuleSectionAloneEmptiesTheFixtures)
{
    build();
    const std::string file = path("rule.job");
    write_text(file, "Korvel_Test_Fixture_Configuration_File\nver1.0\n*TESTFIXTURE_RULE\nTFPINDEFS\nTFPINDEF\nID 1\n"
                     "SHAFTDIA 381000\nEND_TFPINDEF\nTFPINDEF\nID 2\nEND_TFPINDEF\nEND_TFPINDEFS\n"
                     "*END_TESTFIXTURE_RULE\n");
    ASSERT_EQ(mc_bn_readconfig(state, file.c_str()), 1);
    EXPECT_EQ(top->plates.first, nullptr);
    EXPECT_EQ(bottom->plates.first, nullptr);
    EXPECT_EQ(top->grids.first, nullptr);
    EXPECT_EQ(tf_pindef_count(tf_rule_probe_defs(rule)), 2);
    EXPECT_EQ(tf_pindef_find(tf_rule_probe_defs(rule), 1)->shaftdia, mil(30));
    EXPECT_EQ(plat::unexpected_report(), "");
}

// The sample set-up of examples/: both fixtures of four plates on a
// 100-mil grid, two probe and one stiffener definition.
TEST_F(TfConfigFile, SampleConfigurationReads)
{
    const std::string file = std::string(KORVEL_SOURCE_DIR) + "examples/fixture.job";
    ASSERT_EQ(mc_bn_readconfig(state, file.c_str()), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    for (::Fixture* f : {top, bottom}) {
        SCOPED_TRACE(f->side);
        EXPECT_EQ(tf_plate_count(&f->plates), 4);
        EXPECT_EQ(f->width, mil(6000));
        EXPECT_EQ(f->height, mil(5000));
        auto* grid = static_cast<FixtureGrid*>(f->grids.first);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->spacing_x, mil(100));
        EXPECT_TRUE(tf_fixture_ready_probes(state, f));
    }
    ListHead* probes = tf_rule_probe_defs(rule);
    ASSERT_EQ(tf_pindef_count(probes), 2);
    EXPECT_EQ(tf_pindef_find(probes, 1)->shaftdia, mil(20));
    EXPECT_EQ(tf_pindef_find(probes, 2)->shaftdia, mil(30));
    EXPECT_EQ(tf_pindef_count(tf_rule_stiffener_defs(rule)), 1);
    EXPECT_EQ(tf_pindef_find(tf_rule_stiffener_defs(rule), 1)->type, 4);
}

}  // namespace

namespace {

// A grid spacing read from a file so small that the 10 x 8 in plate would
// take more points than the largest fixture at 25 mil (8 million here, and
// billions at a spacing of 1) lays out none; the other grid is laid out.
TEST_F(TfConfigFile, TinyGridSpacingFromAFileLaysOutNoPoints)
{
    build();
    const std::string file = path("tiny.job");
    ASSERT_EQ(mc_bn_saveconfig(state, file.c_str()), 1);
    std::string text;
    {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string spacing = "SPACING 1270000 1270000";
    const std::size_t at = text.find(spacing);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, spacing.size(), "SPACING 40000 40000");
    write_text(file, text);
    ASSERT_EQ(mc_bn_readconfig(state, file.c_str()), 1);
    EXPECT_EQ(tf_grid_point_count(static_cast<FixtureGrid*>(top->grids.first)), 0);
    EXPECT_GT(tf_grid_point_count(static_cast<FixtureGrid*>(bottom->grids.first)), 0);
}

}  // namespace
