// The hand-written matrix, stephdr, tools, attribute and netlist files: read,
// written and read again to the same text, written as the goldens; the cases
// of each file kind; and the sizes and angles of the line files held to the
// database.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "odb/odb_attr.h"
#include "odb/odb_eda.h"
#include "odb/odb_features.h"
#include "odb/odb_font.h"
#include "odb/odb_matrix.h"
#include "odb/odb_netlist.h"
#include "odb/odb_profile.h"
#include "odb/odb_stephdr.h"
#include "odb/odb_tools.h"
#include "design_test_util.h"
#include "odb_test_util.h"

namespace {

struct OdbFileKind {
    const char* fixture;
    bool block;
    std::function<OdbRecord*()> make;
};

std::string odb_files_write(OdbRecord* root, bool block)
{
    return block ? odb_test::write_block(static_cast<OdbBlockRoot*>(root)) : odb_test::write_lines(root);
}

int odb_files_read(OdbRecord* root, bool block, const std::string& text, OdbErrorLog* log)
{
    return block ? odb_test::read_block(static_cast<OdbBlockRoot*>(root), text, log)
                 : odb_test::read_lines(root, text, log);
}

// The job's dictionary from the fixtures, for the attribute lists.
struct OdbFilesDictionary {
    OdbFilesDictionary()
    {
        odb_test::read_block(&dictionary.system_defs, odb_test::fixture("SysAttr.att"));
        odb_test::read_block(&dictionary.user_defs, odb_test::fixture("userattr"));
        odb_set_attr_dictionary(&dictionary);
    }
    ~OdbFilesDictionary() { odb_set_attr_dictionary(nullptr); }
    OdbAttrDictionary dictionary;
};

}  // namespace

TEST(OdbFiles, ReadWriteReadAgainEqualsTheGoldens)
{
    OdbFilesDictionary dictionary;
    const OdbFileKind kinds[] = {
        {"matrix", true, [] { return new OdbMatrixFile; }},
        {"stephdr", true, [] { return new OdbStepHeader; }},
        {"tools", true, [] { return new OdbToolsFile; }},
        {"SysAttr.att", true, [] { return new OdbAttrDefFile; }},
        {"userattr", true, [] { return new OdbAttrDefFile; }},
        {"attrlist", true, [] { return new OdbAttrList; }},
        {"netlist", false, [] { return new OdbNetlistFile; }},
    };
    for (const OdbFileKind& kind : kinds) {
        SCOPED_TRACE(kind.fixture);
        std::unique_ptr<OdbRecord> first(kind.make());
        OdbErrorLog log;
        EXPECT_EQ(1, odb_files_read(first.get(), kind.block, odb_test::fixture(kind.fixture), &log));
        EXPECT_EQ(0, log.error_count()) << odb_test::joined(odb_test::log_errors(log));
        const std::string written = odb_files_write(first.get(), kind.block);
        EXPECT_EQ(odb_test::golden(kind.fixture), written);
        std::unique_ptr<OdbRecord> second(kind.make());
        EXPECT_EQ(1, odb_files_read(second.get(), kind.block, written, &log));
        EXPECT_EQ(written, odb_files_write(second.get(), kind.block));
        std::unique_ptr<OdbRecord> copy(first->Clone());
        ASSERT_NE(nullptr, copy);
        EXPECT_EQ(written, odb_files_write(copy.get(), kind.block));
    }
}

// ---- matrix ------------------------------------------------------------------------------

TEST(OdbMatrix, RowsAndColumns)
{
    OdbMatrixFile matrix;
    OdbErrorLog log;
    odb_test::read_block(&matrix,
                         "STEP {\n COL=abc\n NAME=Panel\n}\n"
                         "LAYER {\n NAME=*TOP_Layer*\n CONTEXT=SIDEWAYS\n POLARITY=UP\n TYPE=GLUE\n FOO=1\n}\n"
                         "WHATEVER {\n ROW=3\n}\n",
                         &log);
    EXPECT_EQ((std::vector<std::string>{"LINE: 2; STEP record: key COL \"abc\": Invalid short value",
                                        "LINE: 7; LAYER record: key CONTEXT \"SIDEWAYS\": "
                                        "Invalid context data value",
                                        "LINE: 8; LAYER record: key POLARITY \"UP\": Invalid polarity name",
                                        "LINE: 9; LAYER record: key TYPE \"GLUE\": Invalid layer type",
                                        "LINE: 10; Unknown record type \"FOO\"",
                                        "LINE: 11; LAYER record: key ROW is missing",
                                        "LINE: 12; Unknown record type \"WHATEVER\"",
                                        "LINE: 13; Unknown record type \"ROW\""}),
              odb_test::log_errors(log));
    auto* step = static_cast<OdbMatrixStep*>(matrix.steps.first());
    EXPECT_EQ(0, step->col);  // a non-numeric column is an error and keeps its value
    auto* row = static_cast<OdbMatrixLayer*>(matrix.layers.first());
    EXPECT_STREQ("*top_layer*", row->name.c_str());
    EXPECT_EQ(1, row->board);
    EXPECT_EQ(kOdbDocument, row->type);
    EXPECT_EQ(0, row->negative);
    EXPECT_EQ(1, matrix.layers.count());
    const std::string written = odb_test::write_block(&matrix);
    EXPECT_NE(std::string::npos, written.find("    NAME=panel\n"));
    EXPECT_NE(std::string::npos, written.find("    NAME=*top_layer*\n"));
    EXPECT_NE(std::string::npos, written.find("    START_NAME=\n"));
}

TEST(OdbMatrix, DesignTypesOfRows)
{
    const struct {
        int type;
        bool negative;
        bool top_before;
        int design;
        bool top_after;
    } cases[] = {
        {kOdbComponent, false, false, 4, false}, {kOdbDocument, false, true, 4, true},
        {kOdbDrill, false, false, 21, false},    {kOdbRout, false, false, 21, false},
        {kOdbMixed, true, false, 2, true},       {kOdbPowerGround, false, false, 14, true},
        {kOdbSignal, false, false, 1, true},     {kOdbSilkScreen, false, false, 7, false},
        {kOdbSilkScreen, false, true, 8, true},  {kOdbSolderMask, false, false, 11, false},
        {kOdbSolderMask, false, true, 12, true}, {kOdbSolderPaste, false, false, 19, false},
        {kOdbSolderPaste, false, true, 20, true}, {42, false, false, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        OdbMatrixLayer row;
        row.type = c.type;
        row.negative = c.negative;
        bool top = c.top_before;
        EXPECT_EQ(c.design, odb_design_type(&row, &top));
        EXPECT_EQ(c.top_after, top);
    }
    const struct {
        int design;
        int type;
        int negative;
    } back[] = {{0, kOdbSignal, 0},       {5, kOdbSignal, 0},      {2, kOdbPowerGround, 1}, {14, kOdbPowerGround, 0},
                {6, kOdbDocument, 0},     {17, kOdbSilkScreen, 0}, {12, kOdbSolderMask, 0}, {19, kOdbSolderPaste, 0},
                {21, kOdbRout, 0},        {9, kOdbSignal, 0}};
    for (const auto& b : back) {
        SCOPED_TRACE(b.design);
        OdbMatrixLayer row(1, "L", true, nullptr, nullptr);
        type_from_design(&row, b.design);
        EXPECT_EQ(b.type, row.type);
        if (b.type == kOdbPowerGround) {
            EXPECT_EQ(b.negative, row.negative);
        }
    }
    OdbMatrixLayer comp(5, "COMP_+_TOP");
    EXPECT_EQ(kOdbComponent, comp.type);
    EXPECT_EQ(1, is_top_components(&comp));
}

namespace {

// Gives each mapped row a design layer and a mapping of its own.
struct OdbRowMapper {
    std::vector<std::unique_ptr<LayerRec>> layers;
    static int map(void* context, OdbMatrixLayer* row)
    {
        auto* self = static_cast<OdbRowMapper*>(context);
        self->layers.push_back(std::make_unique<LayerRec>());
        LayerRec* layer = self->layers.back().get();
        layer->partner = layer;
        layer->type = 99;
        row->design_layer = layer;
        row->mapping = reinterpret_cast<OdbLayerMapEntry*>(layer);
        return 1;
    }
};

}  // namespace

TEST(OdbMatrix, OuterLayersAndComponentLayers)
{
    OdbMatrixFile matrix;
    ASSERT_EQ(1, odb_test::read_block(&matrix, odb_test::fixture("matrix")));
    OdbRowMapper mapper;
    assign_outer_layers(&matrix, &OdbRowMapper::map, &mapper);
    std::vector<OdbMatrixLayer*> rows;
    OdbEach<OdbMatrixLayer> each(matrix.layers);
    while (OdbMatrixLayer* row = each.Next())
        rows.push_back(row);
    ASSERT_EQ(9u, rows.size());
    OdbMatrixLayer* top = rows[2];
    OdbMatrixLayer* bottom = rows[4];
    EXPECT_EQ(0, top->design_layer->type);
    EXPECT_EQ(3, bottom->design_layer->type);
    EXPECT_EQ(99, rows[3]->design_layer->type);  // the plane keeps its type
    EXPECT_EQ(top->mapping, rows[0]->mapping);     // comp_+_top
    EXPECT_EQ(bottom->mapping, rows[6]->mapping);  // comp_+_bot
    EXPECT_EQ(nullptr, rows[0]->design_layer);     // component rows are not mapped
    EXPECT_EQ(bottom->design_layer, top->design_layer->partner);
    EXPECT_EQ(top->design_layer, bottom->design_layer->partner);
    EXPECT_EQ(kOdbDocument, rows[8]->type);  // MISC
    EXPECT_EQ(4, rows[8]->design_layer->type);
}

TEST(OdbMatrix, OneSignalRowEndsAsBottom)
{
    OdbMatrixFile matrix;
    odb_test::read_block(&matrix,
    "LAYER {\n ROW=1\n CONTEXT=BOARD\n TYPE=SIGNAL\n NAME=only\n POLARITY=POSITIVE\n}\n");
    OdbRowMapper mapper;
    assign_outer_layers(&matrix, &OdbRowMapper::map, &mapper);
    auto* row = static_cast<OdbMatrixLayer*>(matrix.layers.first());
    EXPECT_EQ(3, row->design_layer->type);
    EXPECT_EQ(row->design_layer, row->design_layer->partner);
    EXPECT_EQ(1, maps_to(nullptr, row, row->design_layer));
    EXPECT_EQ(0, maps_to(nullptr, row, nullptr));
    EXPECT_EQ(1, is_copper_like(nullptr, row));  // Bottom
    row->design_layer->type = 7;
    EXPECT_EQ(0, is_copper_like(nullptr, row));
    row->design_layer = nullptr;
    EXPECT_EQ(1, is_copper_like(nullptr, row));  // no layer yet
}

// ---- step header ---------------------------------------------------------------------------

TEST(OdbStepHeader, Cases)
{
    OdbStepHeader header;
    OdbErrorLog log;
    odb_test::read_block(&header,
                         "X_DATUM=1\nY_DATUM=2\n"
                         "STEP-REPEAT {\n NAME=pcb\n ANGLE=-90\n MIRROR=maybe\n SPIN=1\n}\n"
                         "ONLINE_DRC_MODE=SOMETIMES\nCOLOUR=blue\nODD {\n X_ORIGIN=3\n}\n",
                         &log);
    EXPECT_EQ((std::vector<std::string>{"LINE: 6; STEP-REPEAT record: key MIRROR \"maybe\": Value not valid",
                                        "LINE: 7; Unknown record type \"SPIN\"",
                                        "LINE: 8; STEP-REPEAT record: key X is missing",
                                        "LINE: 8; STEP-REPEAT record: key Y is missing",
                                        "LINE: 8; STEP-REPEAT record: key DX is missing",
                                        "LINE: 8; STEP-REPEAT record: key DY is missing",
                                        "LINE: 8; STEP-REPEAT record: key NX is missing",
                                        "LINE: 8; STEP-REPEAT record: key NY is missing",
                                        "LINE: 10; Unknown record type \"COLOUR\"",
                                        "LINE: 11; Unknown record type \"ODD\""}),
              odb_test::log_errors(log));
    EXPECT_EQ(3.0, header.x_origin);  // an unknown block's keys go to the header
    ASSERT_EQ(1, header.repeats.count());
    auto* repeat = static_cast<OdbStepRepeat*>(header.repeats.first());
    EXPECT_EQ(0, repeat->mirror);
    EXPECT_EQ(0, header.drc.mode);
    const std::string written = odb_test::write_block(&header);
    EXPECT_NE(std::string::npos, written.find("    ANGLE=270\n"));
    EXPECT_NE(std::string::npos, written.find("ONLINE_DRC_STAT=GREEN\n"));
    EXPECT_NE(std::string::npos, written.find("ONLINE_DRC_MODE=DISABLED\n"));
    EXPECT_EQ(std::string::npos, written.find("AFFECTING_BOM"));

    OdbStepHeader plain;
    EXPECT_EQ(1, odb_test::read_block(&plain, "X_DATUM=0.5\nY_DATUM=0.25\n"));
    EXPECT_EQ(0.0, plain.x_origin);
    EXPECT_EQ(0.0, plain.y_origin);
    EXPECT_TRUE(plain.repeats.is_empty());
}

// A metric tree would be read 25.4 times too large: its UNITS fail the file.
TEST(OdbStepHeader, MetricUnitsFailTheRead)
{
    const struct {
        const char* text;
        int ok;
    } cases[] = {{"UNITS=INCH\nX_DATUM=1\n", 1}, {"UNITS=inch\n", 1}, {"UNITS=MM\nX_DATUM=25.4\n", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        OdbStepHeader header;
        OdbErrorLog log;
        EXPECT_EQ(c.ok, odb_test::read_block(&header, c.text, &log));
        EXPECT_EQ(c.ok ? 0 : 1, log.error_count());
        OdbToolsFile tools;
        OdbErrorLog tools_log;
        EXPECT_EQ(c.ok, odb_test::read_block(&tools, c.text[7] == 'M' ? "UNITS=MM\n" : "UNITS=INCH\n", &tools_log));
    }
    OdbStepHeader header;
    OdbErrorLog log;
    odb_test::read_block(&header, "UNITS=MM\n", &log);
    EXPECT_EQ(std::vector<std::string>{"LINE: 1; Units \"MM\" not supported: only INCH data are read"},
              odb_test::log_errors(log));
}

// ---- drill tools -------------------------------------------------------------------------

TEST(OdbTools, SizesRoundAsSymbolSizesDo)
{
    EXPECT_EQ(171450, odb_mils_to_db(13.5));
    EXPECT_EQ(64770, odb_mils_to_db(5.1));  // truncating gave 64,769: no pad found its tool
    EXPECT_EQ(254000, odb_mils_to_db(20));
    OdbToolsFile file;
    ASSERT_EQ(1, odb_test::read_block(&file, odb_test::fixture("tools")));
    ASSERT_NE(nullptr, find_by_size(&file, 64770));
    EXPECT_EQ(2, find_by_size(&file, 64770)->num);
    EXPECT_EQ(1, find_by_size(&file, 171450)->num);
    EXPECT_EQ(nullptr, find_by_size(&file, 64769));
}

// A drill pad's symbol names its size rounded as the name writes it ("r126"
// for a 125.984 mil tool): a hit takes the tool of exactly its size, else
// the nearest within half the name's last digit.
TEST(OdbTools, RoundedSymbolSizeFindsTheNearestTool)
{
    const struct {
        const char* name;
        std::int32_t tolerance;  // half a unit of the last digit, database units
    } names[] = {{"r126", 6350}, {"r12.5", 635}, {"r12.25", 64}, {"s5.125", 6}, {"rect20x40", 6350}, {"", 6350}};
    for (const auto& n : names)
        EXPECT_EQ(n.tolerance, odb_symbol_size_tolerance(n.name)) << n.name;
    OdbToolsFile file;
    ASSERT_EQ(1, odb_test::read_block(&file, odb_test::fixture("tools")));
    const struct {
        double mils;          // the symbol's size
        const char* name;
        int num;              // the tool found, 0 none
    } hits[] = {{14, "r14", 1}, {13, "r13", 1}, {125, "r125", 3}, {126, "r126", 0}, {5, "r5", 2},
                {5.1, "r5.1", 2}, {5.2, "r5.2", 0}};
    for (const auto& h : hits) {
        OdbTool* tool = find_by_size(&file, odb_mils_to_db(h.mils), odb_symbol_size_tolerance(h.name));
        EXPECT_EQ(h.num, tool ? tool->num : 0) << h.name;
    }
}

TEST(OdbTools, ToolsBecomeOneNcToolPerSize)
{
    ListHead tables{};
    NcToolTable* table = nc_tbl_add(nullptr, &tables, 1, 3, "DrillTable_1");
    ASSERT_NE(nullptr, table);
    ListHead paths{};
    LayerRec layer{};
    layer.tool_table = table;
    layer.nc_paths = &paths;
    OdbToolsFile file;
    odb_test::read_block(&file,
                         "TOOLS {\n NUM=1\n TYPE=PLATED\n DRILL_SIZE=13.5\n}\n"
                         "TOOLS {\n NUM=2\n TYPE=PLATED\n DRILL_SIZE=13.5\n}\n"
                         "TOOLS {\n NUM=3\n TYPE=VIA\n DRILL_SIZE=5.1\n}\n");
    odb_tools_to_design(&file, nullptr, &layer, 0);
    std::vector<OdbTool*> tools;
    OdbEach<OdbTool> each(file.tools);
    while (OdbTool* t = each.Next())
        tools.push_back(t);
    ASSERT_EQ(3u, tools.size());
    EXPECT_NE(0, tools[0]->reference);
    EXPECT_EQ(tools[0]->reference, tools[1]->reference);
    EXPECT_NE(tools[0]->reference, tools[2]->reference);
    EXPECT_EQ(171450, nc_tool_size(nc_tool_find(table, tools[0]->reference)));
    EXPECT_EQ(64770, nc_tool_size(nc_tool_find(table, tools[2]->reference)));
    EXPECT_EQ(nullptr, nc_tool_find(table, 3));  // two tools only
    // one drill path per tool and kind: the two 13.5 mil tools share theirs
    ASSERT_NE(nullptr, tools[0]->path);
    ASSERT_NE(nullptr, tools[2]->path);
    EXPECT_EQ(tools[0]->path, tools[1]->path);
    EXPECT_NE(tools[0]->path, tools[2]->path);
    int path_count = 0;
    for (auto* p = static_cast<NcPath*>(paths.first); p; p = p->next)
        ++path_count;
    EXPECT_EQ(2, path_count);

    LayerRec bare{};
    EXPECT_EQ(0, odb_tools_to_design(&file, nullptr, &bare, 0));  // no tool table
    nc_path_list_release(nullptr, &layer, &paths);
    nc_tbl_free(&table);
}

// Imported into the panel, the paths go into the layer's one list with the
// panel flag, apart from the board's paths of the same tools.
TEST(OdbTools, PanelImportMakesPanelPaths)
{
    ListHead tables{};
    NcToolTable* table = nc_tbl_add(nullptr, &tables, 1, 3, "DrillTable_1");
    ASSERT_NE(nullptr, table);
    ListHead paths{};
    LayerRec layer{};
    layer.tool_table = table;
    layer.nc_paths = &paths;
    OdbToolsFile file;
    odb_test::read_block(&file, "TOOLS {\n NUM=1\n TYPE=PLATED\n DRILL_SIZE=13.5\n}\n"
                                "TOOLS {\n NUM=2\n TYPE=NON_PLATED\n DRILL_SIZE=20\n}\n");
    ASSERT_EQ(1, odb_tools_to_design(&file, nullptr, &layer, 1));
    EXPECT_EQ(2, paths.count);
    for (auto* p = static_cast<NcPath*>(paths.first); p; p = p->next)
        EXPECT_NE(0, p->panel);
    ASSERT_EQ(1, odb_tools_to_design(&file, nullptr, &layer, 0));
    EXPECT_EQ(4, paths.count) << "board paths are made apart from the panel's";
    nc_path_list_release(nullptr, &layer, &paths);
    nc_tbl_free(&table);
}

// A tool's sizes and tolerances (mils) must fit the database: a value
// beyond it is an error of its line, never a size clamped to the limit,
// whether or not a hole uses the tool.
TEST(OdbTools, SizesBeyondTheDatabaseAreErrors)
{
    const struct {
        const char* assignment;
        const char* error;  // "" when read
    } cases[] = {
        {"DRILL_SIZE=1e300", "LINE: 4; TOOLS record: key DRILL_SIZE \"1e300\": Invalid coordinate value"},
        {"DRILL_SIZE=56300", "LINE: 4; TOOLS record: key DRILL_SIZE \"56300\": Invalid coordinate value"},
        {"DRILL_SIZE=13.5\n FINISH_SIZE=-1e20",
         "LINE: 5; TOOLS record: key FINISH_SIZE \"-1e20\": Invalid coordinate value"},
        {"DRILL_SIZE=13.5\n MAX_TOL=nan", "LINE: 5; TOOLS record: key MAX_TOL \"nan\": Invalid double value"},
        {"DRILL_SIZE=56299", ""},
        {"DRILL_SIZE=13.5", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        OdbToolsFile file;
        OdbErrorLog log;
        const int ok = odb_test::read_block(
            &file, std::string("TOOLS {\n NUM=1\n TYPE=PLATED\n ") + c.assignment + "\n}\n", &log);
        EXPECT_EQ(*c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{},
                  odb_test::log_errors(log));
        EXPECT_EQ(*c.error ? 0 : 1, ok);
    }
}

TEST(OdbTools, ExportedFromTheToolTable)
{
    ListHead tables{};
    NcToolTable* table = nc_tbl_add(nullptr, &tables, 1, 3, "DrillTable_1");
    ASSERT_NE(nullptr, table);
    NcTool* tented = nc_tool_find_or_add(table, 254000, 3);  // 20 mil, used by no plated path
    ASSERT_NE(nullptr, tented);
    LayerRec layer{};
    layer.tool_table = table;
    OdbToolsFile file;
    ASSERT_EQ(1, odb_tools_from_design(&file, nullptr, &layer));
    ASSERT_EQ(1, file.tools.count());
    const std::string written = odb_test::write_block(&file);
    EXPECT_NE(std::string::npos, written.find("    TYPE=NON_PLATED\n"));
    EXPECT_NE(std::string::npos, written.find("    DRILL_SIZE=20\n"));
    EXPECT_NE(std::string::npos, written.find("    MIN_TOL=0\n    MAX_TOL=0\n    BIT=\n"));
    nc_tbl_free(&table);
}

// ---- netlist ---------------------------------------------------------------------------------

TEST(OdbNetlist, SampleLines)
{
    OdbNetlistFile netlist;
    OdbErrorLog log;
    odb_test::read_lines(&netlist,
                         "H optimize y staggered n\n"
                         "0 0.01 1 1 T e e\n"
                         "3 0 1 1 B 0.02 0.03 M c staggered 1.1 1.1 0.005 v by=s\n"
                         "3 0.01 1 1 X e e\n"
                         "4 0.01 1 1 T e q by=z bogus by\n",
                         &log);
    EXPECT_EQ((std::vector<std::string>{"LINE: 4; Value not valid", "LINE: 5; Value not valid",
                                        "LINE: 5; Value not valid", "LINE: 5; Extraneous data on input line"}),
              odb_test::log_errors(log));
    EXPECT_EQ(1, netlist.optimize);
    EXPECT_EQ(0, netlist.staggered);
    std::vector<OdbNetPoint*> points;
    OdbEach<OdbNetPoint> each(netlist.points);
    while (OdbNetPoint* p = each.Next())
        points.push_back(p);
    ASSERT_EQ(4u, points.size());
    const OdbNetPoint& first = *points[0];
    EXPECT_EQ(0, first.net);
    EXPECT_EQ(0.01, first.radius);
    EXPECT_EQ(0, first.side);
    EXPECT_EQ(1, first.end_point);
    EXPECT_EQ(0, first.exposure);
    EXPECT_EQ(4, first.access);
    const OdbNetPoint& second = *points[1];
    EXPECT_EQ(3, second.net);
    EXPECT_EQ(2, second.side);
    EXPECT_EQ(0.02, second.width);
    EXPECT_EQ(0.03, second.height);
    EXPECT_EQ(0, second.end_point);
    EXPECT_EQ(1, second.exposure);  // the "c" after M is the exposure letter
    EXPECT_EQ(1.1, second.sx);
    EXPECT_EQ(0.005, second.sr);
    EXPECT_EQ(1, second.flags[0]);
    EXPECT_EQ(1, second.access);
    EXPECT_EQ(0, points[2]->side);  // X is refused
    EXPECT_EQ(4, points[3]->access);
}

TEST(OdbNetlist, MissingHeaderIsReportedAndTheRestRead)
{
    OdbNetlistFile netlist;
    OdbErrorLog log;
    odb_test::read_lines(&netlist, "$0 gnd\n$1 vcc\n1 0.01 0 0 T e e\nx 0.01 0 0 T e e\n", &log);
    EXPECT_EQ((std::vector<std::string>{"LINE: 1; Invalid netlist file header record",
                                        "LINE: 4; Missing net number in netlist record"}),
              odb_test::log_errors(log));
    EXPECT_EQ(2, netlist.nets.count());
    EXPECT_STREQ("vcc", netlist.nets.lookup(1)->name.c_str());
    EXPECT_EQ(2, netlist.points.count());

    OdbNetlistFile empty;  // a step not read from a job writes the header and comments
    EXPECT_EQ("H optimize n staggered n\n#\n#Netlist points\n#\n", odb_test::write_lines(&empty));
}

// ---- sizes and angles of the line files ------------------------------------------------------

namespace {

template <class T>
T* odb_first(const OdbRecordList& list)
{
    return dynamic_cast<T*>(list.first());
}

OdbNetPoint* odb_first_point(OdbRecord* root)
{
    return odb_first<OdbNetPoint>(static_cast<OdbNetlistFile*>(root)->points);
}

}  // namespace

// A size in a fonts, features, EDA data or netlist file must fit the
// database once converted, and a D-code's angle must be a sane rotation: a
// value beyond is an error of its line naming the field, and the value is
// not taken (never one clamped to the limit where it is used). Sizes within
// the range, negative ones too, read as written.
TEST(OdbFiles, SizesAndAnglesBeyondTheirRangeAreErrorsOfTheirField)
{
    using Make = std::function<OdbRecord*()>;
    using Get = std::function<const double*(OdbRecord*)>;  // null: the value is not kept
    const Make font = [] { return new OdbFontFile; };
    const Make features = [] { return new OdbFeaturesFile; };
    const Make eda = [] { return new OdbEdaData; };
    const Make netlist = [] { return new OdbNetlistFile; };
    const Make wheel = [] { return new OdbWheelFile; };
    const auto as_font = [](OdbRecord* r) { return static_cast<OdbFontFile*>(r); };
    const auto package = [](OdbRecord* r) { return static_cast<OdbEdaData*>(r)->package_at(0); };
    const char* const size_fault = "Coordinate or size out of range";
    const struct {
        const char* name;
        Make make;
        const char* text;  // '@' stands for the value
        const char* where;
        const char* fault;
        Get get;
    } cases[] = {
        {"font x size", font, "XSIZE @\n", "LINE: 1; XSIZE record: field 2 (size)", size_fault,
         [&](OdbRecord* r) { return &as_font(r)->xsize; }},
        {"font y size", font, "XSIZE 0.3\nYSIZE @\n", "LINE: 2; YSIZE record: field 2 (size)", size_fault,
         [&](OdbRecord* r) { return &as_font(r)->ysize; }},
        {"font offset", font, "OFFSET @\n", "LINE: 1; OFFSET record: field 2 (offset)", size_fault,
         [&](OdbRecord* r) { return &as_font(r)->offset; }},
        {"font stroke width", font, "CHAR A\nLINE 0 0 0.1 0.3 P R @\nECHAR\n",
         "LINE: 2; LINE record: field 8 (width)", size_fault,
         [&](OdbRecord* r) -> const double* {
             auto* ch = odb_first<OdbFontChar>(as_font(r)->chars);
             auto* stroke = ch ? odb_first<OdbFontStroke>(ch->strokes) : nullptr;
             return stroke ? &stroke->width : nullptr;
         }},
        {"text width factor", features, "T 1 1 standard P 0 0.1 0.2 @ 'AA' 1\n",
         "LINE: 1; T record: field 9 (width factor)", size_fault,
         [](OdbRecord* r) -> const double* {
             auto* t = dynamic_cast<OdbTextFeature*>(static_cast<OdbFeaturesFile*>(r)->FeatureAt(0));
             return t ? &t->width_factor : nullptr;
         }},
        {"plane fill size", eda, "HDR\nNET N\nSNT PLN S C @\n", "LINE: 3; SNT record: field 5", size_fault,
         [](OdbRecord* r) -> const double* {
             OdbEdaNet* net = static_cast<OdbEdaData*>(r)->net_at(0);
             auto* plane = net ? odb_first<OdbSubnetPlane>(net->subnets) : nullptr;
             return plane ? &plane->fill_size : nullptr;
         }},
        {"outline circle radius", eda, "HDR\nPKG P 0 0 0 0 0\nCR 0 0 @\n",
         "LINE: 3; CR record: field 4 (radius)", size_fault,
         [&](OdbRecord* r) -> const double* {
             auto* circle = package(r) ? odb_first<OdbOutlineCircle>(package(r)->outlines) : nullptr;
             return circle ? &circle->radius : nullptr;
         }},
        {"outline square half side", eda, "HDR\nPKG P 0 0 0 0 0\nSQ 0 0 @\n",
         "LINE: 3; SQ record: field 4 (half side)", size_fault,
         [&](OdbRecord* r) -> const double* {
             auto* square = package(r) ? odb_first<OdbOutlineSquare>(package(r)->outlines) : nullptr;
             return square ? &square->half : nullptr;
         }},
        {"pin hole", eda, "HDR\nPKG P 0 0 0 0 0\nPIN 1 T 0 0 @\n", "LINE: 3; PIN record: field 6 (hole)",
         size_fault,
         [&](OdbRecord* r) -> const double* {
             OdbEdaPin* pin = package(r) ? package(r)->pin_at(0) : nullptr;
             return pin ? &pin->hole : nullptr;
         }},
        {"package pitch", eda, "HDR\nPKG P @ 0 0 0 0\n", "LINE: 2; PKG record: field 3 (pitch)", size_fault,
         [&](OdbRecord* r) -> const double* { return package(r) ? &package(r)->pitch : nullptr; }},
        {"net point radius", netlist, "H optimize n staggered y\n0 @ 1 1 T e e\n",
         "LINE: 2; 0 record: field 2", size_fault,
         [](OdbRecord* r) -> const double* {
             OdbNetPoint* p = odb_first_point(r);
             return p ? &p->radius : nullptr;
         }},
        {"staggered radius", netlist, "H optimize n staggered y\n0 0.01 1 1 T e e staggered 1 1 @\n",
         "LINE: 2; 0 record: field 11", size_fault,
         [](OdbRecord* r) -> const double* {
             OdbNetPoint* p = odb_first_point(r);
             return p ? &p->sr : nullptr;
         }},
        {"D-code angle", wheel, "DCODE10 r10 @ NO_MIRROR\n", "LINE: 1; DCODE10 record: field 3 (angle)",
         "Rotation out of range", nullptr},
    };
    for (const auto& c : cases) {
        for (const char* value : {"1e300", "-4000000000", "0.025", "-0.025"}) {
            SCOPED_TRACE(std::string(c.name) + " " + value);
            std::string text = c.text;
            text.replace(text.find('@'), 1, value);
            std::unique_ptr<OdbRecord> root(c.make());
            OdbErrorLog log;
            const int ok = odb_test::read_lines(root.get(), text, &log);
            const std::vector<std::string> errors = odb_test::log_errors(log);
            const double written = std::strtod(value, nullptr);
            const double* read = c.get ? c.get(root.get()) : nullptr;
            if (c.get)
                ASSERT_NE(nullptr, read);
            if (std::fabs(written) > 1) {
                EXPECT_EQ(0, ok);
                EXPECT_EQ(std::string(c.where) + " \"" + value + "\": " + c.fault,
                          errors.empty() ? std::string("no error") : errors.front());
                if (read)
                    EXPECT_NE(written, *read);
            } else {
                EXPECT_EQ(1, ok);
                EXPECT_EQ(std::vector<std::string>{}, errors);
                if (read)
                    EXPECT_EQ(written, *read);
            }
        }
    }
}

// ---- rows standing for composites -----------------------------------------------------------

TEST(OdbMatrix, RowOfACompositeWalksItsLayers)
{
    AppState* app = design_test::design_state("OdbMatrixComposite");
    undo_set_recording(0);
    comp_list_free_all(comp_list(app));
    LayerRec* first = lyr_find(app->lists[0], 1);
    LayerRec* second = lyr_find(app->lists[0], 2);
    LayerRec* other = lyr_find(app->lists[0], 3);
    ASSERT_TRUE(first && second && other);
    first->type = 8;   // Silk bot
    second->type = 0;  // Top
    comp_edit(app, 0, 0, 1, 1, "stack");
    comp_edit(app, 0, 1, 2, -1, "");
    OdbMatrixLayer row(1, "stack", false, comp_get_or_create(comp_list(app), 0), nullptr);
    OdbRowLayerIter it(app, &row);
    bool clear = true;
    EXPECT_EQ(first, it.Next(&clear));
    EXPECT_FALSE(clear);
    EXPECT_EQ(second, it.Next(&clear));
    EXPECT_TRUE(clear);
    EXPECT_EQ(nullptr, it.Next(&clear));
    EXPECT_EQ(1, maps_to(app, &row, second));
    EXPECT_EQ(0, maps_to(app, &row, other));
    EXPECT_EQ(0, is_copper_like(app, &row));  // its first layer is silkscreen

    OdbMatrixLayer single(2, "top", false, nullptr, second);
    OdbRowLayerIter one(app, &single);
    EXPECT_EQ(second, one.Next(&clear));
    EXPECT_FALSE(clear);
    EXPECT_EQ(nullptr, one.Next(&clear));
    EXPECT_EQ(1, is_copper_like(app, &single));
    comp_list_free_all(comp_list(app));
}

// ---- required keys ------------------------------------------------------------------------

// The keys a block must assign: one left out is an error at the block's end
// naming the record and the key; the optional ones keep their defaults.
TEST(OdbBlockRecords, BlockWithoutARequiredKeyIsAnError)
{
    const std::string layer[] = {"ROW=1", "CONTEXT=BOARD", "TYPE=SIGNAL", "NAME=top", "POLARITY=NEGATIVE",
                                 "START_NAME=", "END_NAME=", "OLD_NAME="};
    const std::string step[] = {"COL=1", "NAME=pcb"};
    const std::string tool[] = {"NUM=1",   "TYPE=PLATED",     "MIN_TOL=0",      "MAX_TOL=0",
                                "BIT=",    "FINISH_SIZE=12", "DRILL_SIZE=13.5"};
    const std::string repeat[] = {"NAME=pcb", "X=0",    "Y=0",    "DX=1",     "DY=1",
                                  "NX=2",     "NY=1",   "ANGLE=0", "MIRROR=NO"};
    const std::string attribute[] = {"NAME=.size", "PROMPT=Size", "ENTITY=FEATURE", "MIN_VAL=0", "MAX_VAL=9"};
    const struct {
        const char* file;
        const char* block;
        const std::string* keys;
        int n;
        int required;  // the first keys are required, the rest optional
    } blocks[] = {
        {"matrix", "LAYER", layer, 8, 5},
        {"matrix", "STEP", step, 2, 2},
        {"tools", "TOOLS", tool, 7, 2},  // NUM and TYPE; DRILL_SIZE below
        {"stephdr", "STEP-REPEAT", repeat, 9, 9},
        {"userattr", "INTEGER", attribute, 5, 1},
    };
    for (const auto& b : blocks)
        for (int left_out = 0; left_out < b.n; ++left_out) {
            const std::string key = b.keys[left_out].substr(0, b.keys[left_out].find('='));
            SCOPED_TRACE(std::string(b.block) + " without " + key);
            std::string text = std::string(b.block) + " {\n";
            for (int k = 0; k < b.n; ++k)
                if (k != left_out)
                    text += " " + b.keys[k] + "\n";
            text += "}\n";
            const int end_line = b.n + 1;
            const bool required = left_out < b.required || key == "DRILL_SIZE";
            const std::vector<std::string> expected =
                required ? std::vector<std::string>{"LINE: " + std::to_string(end_line) + "; " + b.block +
                                                    " record: key " + key + " is missing"}
                         : std::vector<std::string>{};
            OdbErrorLog log;
            std::unique_ptr<OdbBlockRoot> root;
            if (std::string(b.file) == "matrix")
                root.reset(new OdbMatrixFile);
            else if (std::string(b.file) == "tools")
                root.reset(new OdbToolsFile);
            else if (std::string(b.file) == "userattr")
                root.reset(new OdbAttrDefFile);
            else
                root.reset(new OdbStepHeader);
            EXPECT_EQ(required ? 0 : 1, odb_test::read_block(root.get(), text, &log));
            EXPECT_EQ(expected, odb_test::log_errors(log));
        }
}

// A key given with a value the record refuses is reported as that and does
// not count as missing too; a layer type of the format the reader does not
// map (MASK) is no error and leaves the row a document layer.
TEST(OdbBlockRecords, ValueFaultsNameTheRecordAndTheKey)
{
    OdbMatrixFile matrix;
    OdbErrorLog log;
    EXPECT_EQ(0, odb_test::read_block(&matrix,
                                      "LAYER {\n ROW=x1\n CONTEXT=BOARD\n TYPE=MASK\n NAME=m\n"
                                      " POLARITY=UP\n}\n",
                                      &log));
    EXPECT_EQ((std::vector<std::string>{"LINE: 2; LAYER record: key ROW \"x1\": Invalid short value",
                                        "LINE: 6; LAYER record: key POLARITY \"UP\": Invalid polarity name"}),
              odb_test::log_errors(log));
    auto* row = static_cast<OdbMatrixLayer*>(matrix.layers.first());
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(kOdbDocument, row->type);

    // a word that is no layer or tool type (one cut short) is an error
    for (const char* cut : {"COMP", "SOLDER_", "SIGNALS"}) {
        SCOPED_TRACE(cut);
        OdbMatrixFile cut_matrix;
        OdbErrorLog cut_log;
        EXPECT_EQ(0, odb_test::read_block(&cut_matrix,
                                          std::string("LAYER {\n ROW=1\n CONTEXT=BOARD\n TYPE=") + cut +
                                              "\n NAME=m\n POLARITY=POSITIVE\n}\n",
                                          &cut_log));
        EXPECT_EQ(std::vector<std::string>{"LINE: 4; LAYER record: key TYPE \"" + std::string(cut) +
                                           "\": Invalid layer type"},
                  odb_test::log_errors(cut_log));
    }
    OdbToolsFile cut_tools;
    OdbErrorLog cut_tools_log;
    EXPECT_EQ(0, odb_test::read_block(&cut_tools, "TOOLS {\n NUM=1\n TYPE=NON_PL\n DRILL_SIZE=10\n}\n",
                                      &cut_tools_log));
    EXPECT_EQ(std::vector<std::string>{"LINE: 3; TOOLS record: key TYPE \"NON_PL\": Invalid tool type"},
              odb_test::log_errors(cut_tools_log));

    OdbToolsFile tools;
    OdbErrorLog tools_log;
    odb_test::read_block(&tools, "THICKNESS=abc\nTOOLS {\n NUM=1\n TYPE=PLATED\n DRILL_SIZE=1e300\n}\n",
                         &tools_log);
    EXPECT_EQ((std::vector<std::string>{"LINE: 1; key THICKNESS \"abc\": Invalid double value",
                                        "LINE: 5; TOOLS record: key DRILL_SIZE \"1e300\": "
                                        "Invalid coordinate value"}),
              odb_test::log_errors(tools_log));
}
