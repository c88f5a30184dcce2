// The tool sections of files older than the tool tables: read into the
// design's "Drill Tools" and "Mill Tools" on open, and, when such a file is
// merged, given to the layers its drill and mill layers map onto.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/footprint.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

#include "design_fixture.h"
#include "frame_test_util.h"

namespace {

const char* const kOldHead =
    "*STATUSB\nMODE Cam\nDATABASE old.pcb\nVERSION 5.0\nDBVERSION 5.000000\n*END_STATUS\n\n"
    "*SETTINGS\nMODE Cam\n*END_SETTINGS\n\n";

// top-level drill tools in both forms, mill tools in both forms, and a
// fixture block with drill tools of its own
const char* const kOldSections =
    "*DRILLTOOLS1\n*DRILLTOOL1 1 254000 10 2\n*DRILLTOOL1 2 508000 99 1\n*END_DRILLTOOLS\n\n"
    "*DRILLTOOLS\n*DRILLTOOL 3 381000 11\n*END_DRILLTOOLS\n\n"
    "*MILLTOOLS\n*MILLTOOL 4 1500 2000000 0\n*END_MILLTOOLS\n\n"
    "*MILLTOOLS1\n*MILLTOOL1 7 1000 1000000 0 3\n*END_MILLTOOLS\n\n"
    "*TESTFIXTURE_RULE\n*DRILLTOOLS1\n*DRILLTOOL1 1 900000 10 1\n*END_DRILLTOOLS\n*END_TESTFIXTURE_RULE\n\n";

class DesignOldTools : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
    }
    void TearDown() override
    {
        dsn_free_load_maps(state);
        design_test::StartedDesign::TearDown();
    }
    std::string write(const char* name, const std::string& text)
    {
        const std::string path = dir.file(name);
        frame_test::write_file(path, text);
        return path;
    }
    NcToolTable* table(const char* name) { return nc_tbl_find_by_name(nc_tbl_list(state), name); }
    // "reference:number:type:size:shape" of every tool
    static std::string tools(NcToolTable* t)
    {
        std::string out;
        for (auto* tool = t ? static_cast<NcTool*>(t->tools.first) : nullptr; tool; tool = tool->next)
            out += std::to_string(tool->reference) + ":" + std::to_string(tool->number) + ":"
                   + std::to_string(tool->type) + ":" + std::to_string(tool->size) + ":"
                   + std::to_string(tool->shape) + " ";
        return out;
    }
    frame_test::TempDir dir;
};

// On open: drill records of both forms into "Drill Tools" (kind 3), the
// shape of a defined aperture taken; mill records into "Mill Tools" (kind 2),
// the older form's T code being its tool number. The fixture block is its
// reader's, which reads its drill tools into "Test Fixture Drill Tools".
TEST_F(DesignOldTools, OpenReadsDrillAndMillToolsIntoTheirTables)
{
    const int target = apt_type_of_name("Target");
    ASSERT_GE(target, 0);
    app_job_reset(state);
    apt_table_define(state->apertures, 0, target, 254000, 254000, 0.0, 0, "", cap_library(state, 0));
    const std::string path = write("old.pcb", std::string(kOldHead) + kOldSections);
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    dsn_read(state, 0, f);
    std::fclose(f);
    NcToolTable* drills = table("Drill Tools");
    ASSERT_NE(drills, nullptr);
    EXPECT_EQ(drills->kind, 3);
    EXPECT_EQ(tools(drills), "1:1:3:254000:4 2:2:3:508000:1 3:3:3:381000:1 ");
    ASSERT_NE(nc_tool_find(drills, 1), nullptr);
    ASSERT_NE(nc_tool_find(drills, 2), nullptr);
    EXPECT_EQ(nc_tool_find(drills, 1)->export_order, 2);
    EXPECT_EQ(nc_tool_find(drills, 2)->export_order, 1);
    NcToolTable* mills = table("Mill Tools");
    ASSERT_NE(mills, nullptr);
    EXPECT_EQ(mills->kind, 2);
    EXPECT_EQ(tools(mills), "4:4:2:2000000:1 3:7:2:1000000:1 ");
    ASSERT_NE(nc_tool_find(mills, 3), nullptr);
    // 1000 inch/min as plunge and retract feeds, the cutting feed untouched
    EXPECT_EQ(nc_tool_find(mills, 3)->infeed, 211666666);
    EXPECT_EQ(nc_tool_find(mills, 3)->outfeed, 211666666);
    EXPECT_EQ(nc_tool_find(mills, 3)->feed_rate, nc_tool_find(mills, 4)->feed_rate);

    // the fixture block's own reader
    const std::string block = write("block.txt", "*DRILLTOOL1 1 900000 10 1\n*END_DRILLTOOLS\n");
    f = std::fopen(block.c_str(), "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dsn_read_fixture_old_drill_tools(state, f), 1);
    std::fclose(f);
    EXPECT_EQ(tools(table("Test Fixture Drill Tools")), "1:1:3:900000:4 ");
    EXPECT_EQ(tools(table("Drill Tools")), "1:1:3:254000:4 2:2:3:508000:1 3:3:3:381000:1 ");
}

// A section cut off by the end of the file keeps what it read.
TEST_F(DesignOldTools, EndOfFileStopsASectionKeepingItsTools)
{
    const std::string path = write("cut.txt", "*DRILLTOOL 5 300000 10\n*DRILLTOOL 6 400000");
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dsn_read_old_tools(state, f, DK_S_DRILLTOOLS), 0);
    std::fclose(f);
    EXPECT_EQ(tools(table("Drill Tools")), "5:5:3:300000:1 ");
}

// A merged old file: its drill, fixture drill and mill layers mapped to new
// layers get one design copy of each temporary table; a drill layer mapped
// onto an existing layer adds the file's drill tools to that layer's table.
TEST_F(DesignOldTools, MergeGivesMappedLayersTheFilesOldTools)
{
    ListHead* layers = state->lists[0];
    lyr_put_type(lyr_find(layers, 0), 0);
    LayerRec* own = lyr_find(layers, 1);
    lyr_put_type(own, 21);
    NcToolTable* mine = nc_tbl_add(state, nc_tbl_list(state), 1, 3, "Mine");
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(nc_tool_find_or_add(mine, 508000, 3), nullptr);
    lyr_assign_tool_table(state, own, mine);

    const std::string text = std::string(kOldHead)
                             + "*LAYERSWID4\n0 Top 0  2  2 0 0 0 0\n1 Drill 9  3  3 0 0 0 0\n"
                               "2 FixDrill 9  4  4 0 1 0 0\n3 Rout 10  5  5 0 0 0 0\n4 Drill2 15  6  6 0 0 0 0\n"
                               "*END_LAYERS\n\n"
                             + kOldSections;
    const std::string path = write("oldmerge.pcb", text);
    ASSERT_EQ(mc_external_map_layer_start(state, path.c_str()), 0);
    ASSERT_EQ(mc_external_map_layer2new(state, 1, 21), 0);   // layer 2
    ASSERT_EQ(mc_external_map_layer2new(state, 2, 21), 0);   // layer 3
    ASSERT_EQ(mc_external_map_layer2new(state, 3, 21), 0);   // layer 4
    ASSERT_EQ(mc_external_map_layer2new(state, 4, 21), 0);   // layer 5
    ASSERT_EQ(mc_external_map_layer2layer(state, 1, 1), 0);  // and onto layer 1
    FootprintDef* fp = lib_fp_create(dsn_footprint_list(state, 0), "OLD");
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dsn_merge(state, "OLD", f, fp), 0);
    std::fclose(f);

    NcToolTable* drills = table("Drill Tools");
    NcToolTable* fixture = table("Test Fixture Drill Tools");
    NcToolTable* mills = table("Mill Tools");
    ASSERT_NE(drills, nullptr);
    ASSERT_NE(fixture, nullptr);
    ASSERT_NE(mills, nullptr);
    // the later top-level drill section replaced the earlier one
    EXPECT_EQ(tools(drills), "3:3:3:381000:1 ");
    EXPECT_EQ(tools(fixture), "1:1:3:900000:1 ");
    EXPECT_EQ(drills->kind, 3);
    EXPECT_EQ(mills->kind, 2);
    // two drill layers share the one drill copy
    EXPECT_EQ(lyr_find_existing(layers, 2)->tool_table, drills);
    EXPECT_EQ(lyr_find_existing(layers, 5)->tool_table, drills);
    EXPECT_EQ(lyr_find_existing(layers, 3)->tool_table, fixture);
    EXPECT_EQ(lyr_find_existing(layers, 4)->tool_table, mills);
    // numbered one above the highest in the order made
    EXPECT_GT(drills->number, mine->number);
    EXPECT_NE(drills->number, fixture->number);
    EXPECT_NE(fixture->number, mills->number);
    // the existing layer keeps its table, which gained the file's sizes
    EXPECT_EQ(own->tool_table, mine);
    EXPECT_NE(nc_tool_find_by_size(mine, 381000, 3), nullptr);
    EXPECT_EQ(mine->tools.count, 2);
    EXPECT_EQ(table("Mine"), mine);
}

}  // namespace
