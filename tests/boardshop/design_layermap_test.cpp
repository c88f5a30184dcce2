// The layer map of an external design file: reading its layers and tool
// tables, mapping them onto design layers, new layers and none, the refusals,
// and the load map a merge reads through.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "design/design.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/testdriver.h"

#include "design_fixture.h"
#include "frame_test_util.h"

namespace {

// Two tool tables, and layers: Top, a default-named one, two NC data layers
// on table 1 and one on table 2.
const char* const kExternalFile =
    "*STATUSB\nMODE Cam\nDATABASE other.pcb\nVERSION 7.0\nDBVERSION 6.499900\n"
    "DB_EXT -12700000 -12700000 12700000 12700000\n*END_STATUS\n\n"
    "*SETTINGS\nUNIT 0\n*END_SETTINGS\n\n"
    "*NC_TOOL_TBLS\n"
    "NC_TOOL_TBL 1 3 0 Drill Tools\n"
    "NC_TOOL 1 1 3 254000 21166666 211666666 0 60000 2000 0 1 1 1 1 254000 \n"
    "END_NC_TOOL_TBL\n"
    "NC_TOOL_TBL 2 3 0 Other Drills\n"
    "NC_TOOL 1 1 3 508000 21166666 211666666 0 60000 2000 0 1 1 1 1 508000 \n"
    "END_NC_TOOL_TBL\n"
    "*END_NC_TOOL_TBLS\n\n"
    "*LAYERSWID4\n"
    "0 Top 0  1  1 0 0 0 0\n"
    "1 Layer_2 4  2  2 0 0 0 0\n"
    "2 DrillA 21  3  3 0 0 1 0\n"
    "3 DrillB 21  4  4 0 0 1 1\n"
    "4 DrillC 21  5  5 0 0 2 0\n"
    "*END_LAYERS\n\n";

// Each test starts with a design holding layer 0 of type 0 and layer 1 of type 3, and with an
// external file on disk that no mapping has read yet. The expected numbers below rest on this: the
// first layer a mapping makes is number 2.
class DesignLayerMap : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the lines below reach through state.
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        layers = state->lists[0];
        lyr_put_type(lyr_find(layers, 0), 0);
        lyr_put_type(lyr_find(layers, 1), 3);
        path = dir.file("other.pcb");
        write_file(path, kExternalFile);
    }
    void TearDown() override
    {
        // The mapping queries take no state argument, so a mapping left behind by one test could
        // still be seen by the next. It is dropped while state is still there, before the base
        // tears down.
        dsn_free_load_maps(state);
        design_test::StartedDesign::TearDown();
    }
    // Returns void because ASSERT_NE needs that. A failed open ends only this helper, not the test
    // that called it. Mode "w" truncates, so one name can be written again and again.
    static void write_file(const std::string& name, const std::string& text)
    {
        std::FILE* f = std::fopen(name.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    // Joins the logged message boxes as "caption: text" lines and skips other kinds of log entry.
    // An empty result means that no box was shown, which is how the tests check for silence.
    static std::string boxes()
    {
        std::string out;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == "box")
                out += e.caption + ": " + e.text + "\n";
        return out;
    }
    // A design without a table list counts as zero tables.
    int table_count() { return nc_tbl_list(state) ? nc_tbl_list(state)->count : 0; }
    ListHead* layers = nullptr;
    std::string path;
    frame_test::TempDir dir;
};

TEST_F(DesignLayerMap, StartReadsTheFilesLayersAndToolTables)
{
    ASSERT_EQ(mc_external_map_layer_start(state, path.c_str()), 0);
    EXPECT_EQ(dsn_layermap_active(), 1);
    EXPECT_EQ(dsn_layermap_count(), 0);
    ListHead* ext = dsn_external_layers();
    ASSERT_NE(ext, nullptr);
    // Each layer becomes number:name:type:table. Row "3 DrillB 21 4 4 0 0 1 1" turns into
    // 3:DrillB:21:1, the table being the field before the last. Layers without a table show 0.
    std::string seen;
    for (LayerRec* l = lyr_nth(ext, 0); l; l = l->next)
        seen += std::to_string(l->number) + ":" + l->name + ":" + std::to_string(l->type) + ":"
                + std::to_string(nc_tbl_number(l->tool_table)) + " ";
    EXPECT_EQ(seen, "0:Top:0:0 1:Layer_2:4:0 2:DrillA:21:1 3:DrillB:21:1 4:DrillC:21:2 ");
    // the design itself is untouched
    EXPECT_EQ(lyr_max_number(layers), 1);
    EXPECT_EQ(boxes(), "");

    // cancel drops the mapping and the external lists
    EXPECT_EQ(mc_external_map_cancel(state), 1);
    EXPECT_EQ(dsn_layermap_active(), 0);
    EXPECT_EQ(dsn_external_layers(), nullptr);
}

TEST_F(DesignLayerMap, MissingFileFailsSilentlyAndAForeignHeaderIsRefused)
{
    EXPECT_EQ(mc_external_map_layer_start(state, dir.file("none.pcb").c_str()), 1);
    EXPECT_EQ(dsn_layermap_active(), 0);
    EXPECT_EQ(boxes(), "");

    const std::string foreign = dir.file("foreign.pcb");
    write_file(foreign, "not a design\n");
    // The box must be announced before the call that raises it. The missing file above needs no
    // such line, since it returns 1 without a box.
    plat::expect_box("Layer Mapping aborted", plat::kDefaultButton);
    EXPECT_EQ(mc_external_map_layer_start(state, foreign.c_str()), 1);
    EXPECT_EQ(dsn_layermap_active(), 0);
    EXPECT_EQ(boxes(), std::string("Layer Mapping aborted: ") + dsn_header_message(1) + "\n");
    // no mapping: the map commands make no entries
    EXPECT_EQ(mc_external_map_layer2layer(state, 0, 0), 1);
    EXPECT_EQ(mc_external_map_layer2new(state, 0, 4), 1);
    EXPECT_EQ(dsn_layermap_count(), 0);
    EXPECT_EQ(lyr_max_number(layers), 1);
}

// The same external layer may be mapped repeatedly: each call adds an entry and a layer, and the
// names of new layers may repeat, as "Top" does on layers 2 and 4.
TEST_F(DesignLayerMap, NewLayersTakeTypeAndNameByTheRules)
{
    ASSERT_EQ(mc_external_map_layer_start(state, path.c_str()), 0);
    struct Case {
        int external, type;
        int new_type;           // the type the new layer gets
        const char* name;       // its name
    };
    // Top exists: a new Top is no Top; no Silk top yet: type 7 is given;
    // a second Silk top is not; a default external name keeps the design's
    const Case cases[] = {
        {0, 0, 4, "Top"},
        {1, 7, 7, "Layer_4"},
        {0, 7, 4, "Top"},
        {1, 1, 1, "Layer_6"},
    };
    // New layers take the highest number plus one, so the four cases land on 2 to 5. Default names
    // count from one: layer 3 becomes Layer_4 and layer 5 becomes Layer_6.
    int number = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(number);
        ASSERT_EQ(mc_external_map_layer2new(state, c.external, c.type), 0);
        LayerRec* made = lyr_find_existing(layers, number);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->type, c.new_type);
        EXPECT_STREQ(made->name, c.name);
        // Entries are kept in the order of the calls and indexed from zero, so layer 2 belongs to
        // entry 0.
        const DsnLayerMapEntry* e = dsn_layermap_nth(number - 2);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->target, made);
        EXPECT_EQ(e->created, 1);
        EXPECT_EQ(e->discard, 0);
        // The entry records the type of the external layer, not the type asked for or given: 0 for
        // Top and 4 for Layer_2, even where the new layer got 7 or 1.
        EXPECT_EQ(e->type, c.external == 0 ? 0 : 4);
        ++number;
    }
    // an external layer the file lacks: nothing happens
    EXPECT_EQ(mc_external_map_layer2new(state, 9, 4), 1);
    EXPECT_EQ(mc_external_map_layer2none(state, 9), 1);
    EXPECT_EQ(lyr_max_number(layers), 5);
    EXPECT_EQ(dsn_layermap_count(), 4);

    // none: a new Graphic layer whose data is to go
    ASSERT_EQ(mc_external_map_layer2none(state, 0), 0);
    // External layer 0 now has three entries, with targets 2, 4 and 6. The look-up yields the
    // latest one.
    const DsnLayerMapEntry* none = dsn_layermap_find(0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->target, lyr_find_existing(layers, 6));
    EXPECT_EQ(none->target->type, 4);
    EXPECT_EQ(none->created, 1);
    EXPECT_EQ(none->discard, 1);

    // cancel keeps the layers made so far
    mc_external_map_cancel(state);
    EXPECT_EQ(lyr_max_number(layers), 6);
    EXPECT_EQ(dsn_layermap_count(), 0);
}

TEST_F(DesignLayerMap, NcDataLayersOnOneTableShareOneCopy)
{
    ASSERT_EQ(mc_external_map_layer_start(state, path.c_str()), 0);
    // Counted before any mapping, so the checks below hold whatever number of tables the design
    // starts with.
    const int tables = table_count();
    // onto an existing layer: lends its target's table to nobody
    lyr_put_type(lyr_find(layers, 2), 21);
    ASSERT_EQ(mc_external_map_layer2layer(state, 2, 2), 0);
    ASSERT_EQ(mc_external_map_layer2new(state, 3, 21), 0);  // layer 3
    ASSERT_EQ(mc_external_map_layer2new(state, 2, 21), 0);  // layer 4
    ASSERT_EQ(mc_external_map_layer2new(state, 4, 21), 0);  // layer 5
    LayerRec* b = lyr_find_existing(layers, 3);
    LayerRec* a = lyr_find_existing(layers, 4);
    LayerRec* c = lyr_find_existing(layers, 5);
    ASSERT_TRUE(a && b && c);
    // Three new layers bring only two tables: external layers 3 and 2 both use table 1 and share
    // its copy, while external layer 4 brings table 2.
    EXPECT_EQ(table_count(), tables + 2);
    ASSERT_NE(b->tool_table, nullptr);
    EXPECT_EQ(a->tool_table, b->tool_table);
    EXPECT_NE(c->tool_table, b->tool_table);
    EXPECT_EQ(lyr_find_existing(layers, 2)->tool_table, nullptr);
    // the copies belong to the design, numbered above the count, with the tools
    EXPECT_EQ(b->tool_table->number, tables + 1);
    EXPECT_EQ(c->tool_table->number, tables + 2);
    EXPECT_STREQ(b->tool_table->name, "Drill Tools");
    EXPECT_STREQ(c->tool_table->name, "Other Drills");
    EXPECT_EQ(nc_tbl_find(nc_tbl_list(state), tables + 2), c->tool_table);
    // The subtype comes from the last field of the layer row, 1 for DrillB and 0 for DrillC.
    EXPECT_EQ(b->nc_subtype, 1);
    EXPECT_EQ(c->nc_subtype, 0);
    // The design's layer must not point into the external lists, because cancel drops those.
    EXPECT_NE(b->tool_table, lyr_find_existing(dsn_external_layers(), 3)->tool_table);
}

TEST_F(DesignLayerMap, AMissingDesignLayerIsRefused)
{
    ASSERT_EQ(mc_external_map_layer_start(state, path.c_str()), 0);
    plat::expect_box("Layer Mapping aborted", plat::kDefaultButton);
    EXPECT_EQ(mc_external_map_layer2layer(state, 0, 50), 1);
    // The message counts layers from one, so number 50 is reported as 51.
    EXPECT_EQ(boxes(), "Layer Mapping aborted: Layer 51 does not exist\n");
    EXPECT_EQ(dsn_layermap_count(), 0);
    // an external layer the file lacks maps as Graphic data
    ASSERT_EQ(mc_external_map_layer2layer(state, 9, 1), 0);
    const DsnLayerMapEntry* e = dsn_layermap_find(9);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, 4);
    EXPECT_EQ(e->created, 0);
    EXPECT_EQ(e->target, lyr_find_existing(layers, 1));
    EXPECT_EQ(lyr_max_number(layers), 1);
}

TEST_F(DesignLayerMap, TheLoadMapResolvesMappedLayersAndKeepsTheOthers)
{
    ASSERT_EQ(mc_external_map_layer_start(state, path.c_str()), 0);
    LayerRec* top = lyr_find_existing(layers, 0);
    LayerRec* bottom = lyr_find_existing(layers, 1);
    ASSERT_EQ(mc_external_map_layer2layer(state, 0, 1), 0);
    ASSERT_EQ(mc_external_map_layer2layer(state, 4, 0), 0);
    ASSERT_EQ(mc_external_map_layer2layer(state, 4, 1), 0);  // the newest entry wins
    dsn_layermap_install();
    EXPECT_EQ(dsn_map_layer(layers, 0), bottom);
    EXPECT_EQ(dsn_map_layer(layers, 4), bottom);
    EXPECT_EQ(dsn_map_layer(layers, 1), bottom);  // no entry: by number
    // Layer 3 has no entry and the design has no layer 3, so the fallback by number finds nothing.
    // An external layer left unmapped is not created by this look-up.
    EXPECT_EQ(dsn_map_layer(layers, 3), nullptr);
    EXPECT_EQ(dsn_map_layer(layers, 12000), nullptr);
    // With an entry present, the creating variant returns the mapped target as well and ignores
    // the number itself.
    EXPECT_EQ(dsn_map_layer_or_create(layers, 0), bottom);
    // an open frees the mapping: numbers stand for themselves again
    dsn_free_load_maps(state);
    EXPECT_EQ(dsn_map_layer(layers, 0), top);
    // Without its entry, 4 is again a plain number, and the design has only layers 0 and 1.
    EXPECT_EQ(dsn_map_layer(layers, 4), nullptr);
}

TEST_F(DesignLayerMap, ASecondStartReplacesTheMapping)
{
    ASSERT_EQ(mc_external_map_layer_start(state, path.c_str()), 0);
    ASSERT_EQ(mc_external_map_layer2layer(state, 0, 1), 0);
    const std::string small = dir.file("small.pcb");
    write_file(small, "*STATUSB\nMODE Cam\nDATABASE small.pcb\nVERSION 7.0\nDBVERSION 6.499900\n*END_STATUS\n\n"
                      "*LAYERSWID4\n0 Only 3  1  1 0 0 0 0\n*END_LAYERS\n\n");
    // Started without a cancel in between. The old entry has to go too, since it refers to a layer
    // of the first file.
    ASSERT_EQ(mc_external_map_layer_start(state, small.c_str()), 0);
    EXPECT_EQ(dsn_layermap_count(), 0);
    ASSERT_NE(dsn_external_layers(), nullptr);
    EXPECT_EQ(lyr_max_number(dsn_external_layers()), 0);
    EXPECT_STREQ(lyr_nth(dsn_external_layers(), 0)->name, "Only");
}

TEST_F(DesignLayerMap, AnOpenFreesTheMappingAtItsEnd)
{
    ASSERT_EQ(mc_external_map_layer_start(state, path.c_str()), 0);
    ASSERT_EQ(mc_external_map_layer2layer(state, 0, 1), 0);
    dsn_layermap_install();
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    dsn_read(state, 0, f);
    // The stream stays the caller's to close after dsn_read.
    std::fclose(f);
    EXPECT_EQ(dsn_layermap_active(), 0);
    EXPECT_EQ(dsn_layermap_count(), 0);
    EXPECT_EQ(dsn_external_layers(), nullptr);
    // The layer is looked up afresh after the read instead of being compared with a pointer taken
    // before it.
    EXPECT_EQ(dsn_map_layer(layers, 0), lyr_find_existing(layers, 0));
}

// File Merge's probe: step-and-repeat records or panel images before the end
// of the step-and-repeat section make a file unmergeable.
TEST_F(DesignLayerMap, StepAndRepeatProbe)
{
    const std::string head =
        "*STATUSB\nMODE Cam\nDATABASE p.pcb\nVERSION 7.0\nDBVERSION 6.499900\n*END_STATUS\n\n";
    struct Case {
        const char* name;
        std::string text;
        int expected;
    };
    // The images section counts even when empty, but only ahead of the section end: in "empty
    // table" it follows *END_STEP&REPEAT and the answer is 0. The record keyword must match as a
    // whole word and in capitals.
    const Case cases[] = {
        {"plain", head + kExternalFile, 0},
        {"images", head + "*PE_IMAGES\n*END_PE_IMAGES\n", 1},
        {"record", head + "*STEP&REPEAT\nSTEP_REPEAT 1 0 0\n*END_STEP&REPEAT\n", 1},
        {"empty table", head + "*STEP&REPEAT\n*END_STEP&REPEAT\n*PE_IMAGES\n", 0},
        {"word inside a word", head + "NO_STEP_REPEAT step_repeat\n", 0},
        {"foreign header", "STEP_REPEAT\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.file("probe.pcb");
        write_file(file, c.text);
        EXPECT_EQ(dsn_has_step_repeat(state, file.c_str()), c.expected);
    }
    // A file that cannot be opened also gives 0, as does a foreign header, so 0 alone does not
    // tell a caller that the file is a readable design.
    EXPECT_EQ(dsn_has_step_repeat(state, dir.file("absent.pcb").c_str()), 0);
}

}  // namespace
