// The NC export driver on an NC data layer: a drill program gerbv reads back
// with the design's hits, a mill program with drill hits first, header and
// tool description files (start line, end of header, pass-through and
// renumbering, missing-tools report), the questions, and the failures that
// are reported: a layer that is no NC data, an output that cannot be opened
// or closed.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fabrules/fabrules.h"
#include "nced_fixture.h"
#include "nc/nc_writer.h"

namespace {

constexpr std::int32_t kNcxtInch = 12700000;

class NcExport : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        saved_formats = state->settings->formats;
        saved_output = state->settings->output;
        saved_modal = state->settings->export_modal[1];
        saved_modal2 = state->settings->export_modal[2];
        OutputFormats& f = state->settings->formats;
        for (int slot : {1, 2}) {
            f.type[slot] = 5;
            f.unit[slot] = 0;
            f.zero[slot] = 0;
            f.mode[slot] = 0;
            f.integer_digits[slot] = 2;
            f.decimal_digits[slot] = 4;
            state->settings->export_modal[slot] = 0;
        }
        OutputOptions& o = state->settings->output;
        for (int m : {0, 1}) {
            o.generate_header[m] = 1;
            o.generate_tools[m] = 1;
            o.excellon_ver[m] = 1;
            o.excellon_t00[m] = 0;
            o.header[m][0] = '\0';
            o.tools_file[m][0] = '\0';
            o.parse_tools[m] = 0;
            o.exc_offset[m] = 0;
        }
        for (int i = 0; i < 7; ++i)
            o.drill_tool[i] = o.mill_tool[i] = 0;
        o.include_drills = 0;
        o.nc_sr[0] = o.nc_sr[1] = 0;
        table = nc_tbl_add(state, tables, 1, 1, "Drills");
        ASSERT_NE(table, nullptr);
        nc_layer_with(table);
        state->current_editor = kEditorCam;
        number = 9100;
        out = home.file("out.drl");
        // reports open in an editor that exits at once
        pref_set_editor(state, "true");
    }
    void TearDown() override
    {
        state->settings->formats = saved_formats;
        state->settings->output = saved_output;
        state->settings->export_modal[1] = saved_modal;
        state->settings->export_modal[2] = saved_modal2;
        if (state->command)
            state->command->macro_running = 0;
        nc_path_list_release(state, layer, lyr_nc_paths(layer));
        nced_test::Fixture::TearDown();
    }
    NcPath* drill(int kind, int ref, std::vector<std::pair<double, double>> inches)
    {
        NcPath* p = nc_path_new(state, kind, ref, 0, 0, 0, 0, 0);
        nc_path_append(state, lyr_nc_paths(layer), p);
        for (auto [x, y] : inches)
            nc_drill_add_hit(state, p, std::int32_t(std::lround(x * kNcxtInch)),
                             std::int32_t(std::lround(y * kNcxtInch)));
        return p;
    }
    // a milled slot of the tool from (0, 0) to (1, 0) inch
    NcPath* mill_slot(int ref)
    {
        NcPath* p = nc_path_new(state, 5, ref, 0, 0, 0, 0, 0);
        nc_path_append(state, lyr_nc_paths(layer), p);
        nc_path_set_slot(p, 0, 0, kNcxtInch, 0);
        return p;
    }
    bool exists(const std::string& path)
    {
        std::FILE* f = std::fopen(path.c_str(), "r");
        if (f)
            std::fclose(f);
        return f != nullptr;
    }
    NcToolTable* table = nullptr;
    int number = 0;
    std::string out;
    OutputFormats saved_formats{};
    OutputOptions saved_output{};
    std::int32_t saved_modal = 0, saved_modal2 = 0;
};

// the hits of gerbv's re-export (inches with four decimals), by tool size
std::vector<std::string> ncxt_gerbv_hits(const std::string& drl, std::string* err_text)
{
    const std::string back = drl + ".back", err = drl + ".err";
    const std::string cmd = std::string(KORVEL_GERBV) + " -x drill -o '" + back + "' '" + drl + "' 2> '" + err + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    *err_text = frame_test::read_file(err);
    std::istringstream in(frame_test::read_file(back));
    std::map<std::string, std::string> sizes;
    std::vector<std::string> hits;
    std::string line, size;
    while (std::getline(in, line)) {
        int t = 0;
        double x = 0, y = 0;
        char c[32];
        if (std::sscanf(line.c_str(), "T%dC%31s", &t, c) == 2)
            sizes["T" + std::to_string(t)] = c;
        else if (line.size() > 1 && line[0] == 'T')
            size = sizes[line];
        else if (std::sscanf(line.c_str(), "X%lfY%lf", &x, &y) == 2) {
            char text[96];
            std::snprintf(text, sizeof text, "%s %.4f %.4f", size.c_str(), x / 10000, y / 10000);
            hits.push_back(text);
        }
    }
    return hits;
}

TEST_F(NcExport, ADrillProgramIsReadBackByGerbvWithTheDesignsHits)
{
    tool(table, 1, 3, kNcxtInch / 50);
    tool(table, 2, 3, kNcxtInch * 35 / 1000);
    drill(2, 1, {{1.0, 0.5}, {-0.25, 0.0}, {0.00006, 1.99994}});
    drill(3, 2, {{1.2345, 2.0}});
    EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 1);
    EXPECT_EQ(frame_test::read_file(out),
              "M48\r\nINCH,TZ\r\nVER,1\r\nFMAT,2\r\nT01C0.02\r\nT02C0.035\r\n%"
              "\r\nT01F100\r\nX10000Y5000\r\nX-2500Y0\r\nX1Y19999"
              "\r\nT02\r\nX12345Y20000"
              "\r\nM30\r\n");
    std::string err;
    const std::vector<std::string> hits = ncxt_gerbv_hits(out, &err);
    EXPECT_EQ(err, "");
    // the design's hits, on the output's grid of 0.0001 inch
    const std::vector<std::string> want = {"0.020 1.0000 0.5000", "0.020 -0.2500 0.0000", "0.020 0.0001 1.9999",
                                           "0.035 1.2345 2.0000"};
    EXPECT_EQ(hits, want);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// "drill_sort@" orders the hits from the drill start park location; the
// drill program gerbv reads back holds them in that order.
TEST_F(NcExport, TheDrillSortIsTheOrderOfTheDrillProgram)
{
    tool(table, 1, 3, kNcxtInch / 50);
    drill(2, 1, {{3.0, 0.0}, {0.5, 0.0}, {2.0, 0.0}, {1.0, 0.5}});
    nced_park_reset();
    nced_drill_sort_settings_reset();
    nced_park_current_set(state)[0] = ParkPoint{0, 0};
    state->command->macro_running = 1;
    cmd_macro_exec(state, 10092, 0, 0, 0, 0, 0, nullptr);
    state->command->macro_running = 0;
    EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 1);
    std::string err;
    const std::vector<std::string> hits = ncxt_gerbv_hits(out, &err);
    EXPECT_EQ(err, "");
    const std::vector<std::string> want = {"0.020 0.5000 0.0000", "0.020 1.0000 0.5000", "0.020 2.0000 0.0000",
                                           "0.020 3.0000 0.0000"};
    EXPECT_EQ(hits, want);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(NcExport, AMillProgramWithDrillHitsWritesTheDrillsFirst)
{
    state->settings->output.include_drills = 1;
    tool(table, 1, 3, kNcxtInch / 50);
    tool(table, 3, 2, kNcxtInch / 16);
    mill_slot(3);
    drill(2, 1, {{0.5, 0.5}});
    EXPECT_EQ(nc_export_mill(state, number, out.c_str(), 0), 1);
    EXPECT_EQ(frame_test::read_file(out),
              "M48\r\nINCH,TZ\r\nVER,1\r\nFMAT,2\r\nT01C0.02\r\nT03C0.0625\r\n%"
              "\r\nT01F100\r\nX5000Y5000"
              "\r\nT03\r\nG00X0Y0M15\r\nG01X10000Y0\r\nM16"
              "\r\nM30\r\n");
    // without drill hits: the mill features alone
    state->settings->output.include_drills = 0;
    EXPECT_EQ(nc_export_mill(state, number, out.c_str(), 0), 1);
    EXPECT_EQ(frame_test::read_file(out),
              "M48\r\nINCH,TZ\r\nVER,1\r\nFMAT,2\r\nT03C0.0625\r\n%"
              "\r\nT03F100\r\nG00X0Y0M15\r\nG01X10000Y0\r\nM16"
              "\r\nM30\r\n");
}

TEST_F(NcExport, ALayerThatIsNoNcDataIsReportedAndNothingIsWritten)
{
    layer->type = 1;
    plat::expect_box("is not an NC data layer", plat::IDOK);
    EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 0);
    EXPECT_FALSE(exists(out));
    ASSERT_FALSE(plat::ui_log().empty());
    EXPECT_NE(plat::ui_log().back().text.find("L9101"), std::string::npos) << plat::ui_log().back().text;
    // a layer that does not exist is not made by the lookup
    const int count = lyr_count(state->lists[0]);
    plat::expect_box("is not an NC data layer", plat::IDOK);
    EXPECT_EQ(nc_export_layer(state, 9200, out.c_str(), 1, 0), 0);
    EXPECT_EQ(lyr_count(state->lists[0]), count);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(NcExport, AnOutputThatCannotBeOpenedOrClosedIsReported)
{
    tool(table, 1, 3, kNcxtInch / 50);
    drill(2, 1, {{1.0, 0.5}});
    const std::string folder = home.path();
    plat::expect_box(("Cannot open " + folder).c_str(), plat::IDOK);
    EXPECT_EQ(nc_export_layer(state, number, folder.c_str(), 1, 0), 0);
    // the full device takes the buffered text and fails at the close
    plat::expect_box("Error writing the NC output file.", plat::IDOK);
    EXPECT_EQ(nc_export_layer(state, number, "/dev/full", 1, 0), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(NcExport, QuestionsCancelBeforeTheFileAndAMacroAsksNothing)
{
    tool(table, 1, 3, kNcxtInch / 50);
    drill(2, 5, {{1.0, 0.5}});
    plat::expect_box("Tool Ref 5 not defined in table\nContinue?", plat::IDCANCEL);
    EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 12);
    EXPECT_FALSE(exists(out));
    plat::expect_box("Tool Ref 5 not defined in table\nContinue?", plat::IDOK);
    EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 1);
    EXPECT_EQ(frame_test::read_file(out), "M48\r\nINCH,TZ\r\nVER,1\r\nFMAT,2\r\n%\r\nM30\r\n");
    ASSERT_NE(state->command, nullptr);
    state->command->macro_running = 1;
    EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(NcExport, HeaderFileStartAndEndLinesAreNotRepeated)
{
    tool(table, 1, 3, kNcxtInch / 50);
    drill(2, 1, {{1.0, 0.5}});
    const std::string header = home.file("head.txt");
    frame_test::write_file(header, "m48\nINCH,TZ\n%\n");
    OutputOptions& o = state->settings->output;
    o.generate_header[0] = 0;
    str_copy_n(o.header[0], header.c_str(), int(sizeof o.header[0]));
    // the tool definitions follow a closed header: message 202 first
    plat::expect_box("The header is already closed", plat::IDOK);
    EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 1);
    EXPECT_EQ(frame_test::read_file(out), "m48\nINCH,TZ\n%\nT01C0.02\r\n\r\nT01F100\r\nX10000Y5000\r\nM30\r\n");
    // a header without the start line gets one; a missing one is reported
    frame_test::write_file(header, "INCH,TZ\n");
    EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 1);
    EXPECT_EQ(frame_test::read_file(out).substr(0, 14), "M48\r\nINCH,TZ\nT");
    str_copy_n(o.header[0], home.file("missing.txt").c_str(), int(sizeof o.header[0]));
    plat::expect_box("missing.txt for reading", plat::IDOK);
    EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 1);
    EXPECT_EQ(frame_test::read_file(out).substr(0, 10), "T01C0.02\r\n");
    EXPECT_EQ(plat::unexpected_report(), "");
}

// "Include" chosen with no file named, as a fresh settings folder has it:
// the program is written as with "Generate", complete for its reader, and
// no missing-tools report is made.
TEST_F(NcExport, IncludingFilesThatAreNotNamedGeneratesTheHeaderAndTools)
{
    tool(table, 1, 3, kNcxtInch / 50);
    tool(table, 2, 3, kNcxtInch * 35 / 1000);
    drill(2, 1, {{1.0, 0.5}});
    drill(3, 2, {{1.2345, 2.0}});
    for (int format : {5, 7}) {
        state->settings->formats.type[1] = format;
        OutputOptions& o = state->settings->output;
        o.generate_header[0] = o.generate_tools[0] = 1;
        EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 1);
        const std::string generated = frame_test::read_file(out);
        o.generate_header[0] = o.generate_tools[0] = 0;
        EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 1);
        EXPECT_EQ(frame_test::read_file(out), generated) << "format " << format;
    }
    std::string report = out;
    report.replace(report.size() - 3, 3, "err");
    EXPECT_FALSE(exists(report));
    state->settings->formats.type[1] = 5;
    EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 1);
    std::string err;
    const std::vector<std::string> hits = ncxt_gerbv_hits(out, &err);
    EXPECT_EQ(err, "");
    EXPECT_EQ(hits, (std::vector<std::string>{"0.020 1.0000 0.5000", "0.035 1.2345 2.0000"}));
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(NcExport, ToolFilesPassThroughRenumberAndReportWhatTheyLack)
{
    NcTool* small = tool(table, 1, 3, 171450);  // 0.0135 inch
    small->number = 7;
    tool(table, 2, 3, kNcxtInch / 50);
    tool(table, 3, 2, kNcxtInch / 16);  // a mill tool of the layer
    drill(2, 1, {{1.0, 0.5}});
    drill(2, 2, {{0.5, 0.5}});
    mill_slot(3);
    const std::string tools = home.file("tools.txt");
    frame_test::write_file(tools, "; drills\nT3C0.0135\nT9C0.0500\n");
    OutputOptions& o = state->settings->output;
    o.generate_tools[0] = 0;
    o.parse_tools[0] = 2;
    str_copy_n(o.tools_file[0], tools.c_str(), int(sizeof o.tools_file[0]));
    EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 1);
    EXPECT_EQ(frame_test::read_file(out),
              "M48\r\nINCH,TZ\r\nVER,1\r\nFMAT,2\r\n; drills\nT07C0.0135\n%"
              "\r\nT07F100\r\nX10000Y5000\r\nT02\r\nX5000Y5000\r\nM30\r\n");
    // tools 2 and the mill tool 3 were in no included file
    std::string report = out;
    report.replace(report.size() - 3, 3, "err");
    EXPECT_EQ(frame_test::read_file(report),
              "In exporting your mill file " + out +
                  "\nThe following tool definitions were used in your file but were not found\n"
                  "in your included tools file " +
                  tools +
                  "\n\nTool         Size\n===================\n"
                  " 2          0.020\n"
                  " 3          0.062\n");
    // mode 0 copies every line and lists every tool
    o.parse_tools[0] = 0;
    EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 1);
    EXPECT_NE(frame_test::read_file(out).find("; drills\nT3C0.0135\nT9C0.0500\n%"), std::string::npos);
    EXPECT_NE(frame_test::read_file(report).find(" 7          0.013\n 2          0.020\n 3          0.062\n"),
              std::string::npos)
        << frame_test::read_file(report);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// A tool line of an included file whose number or size does not read whole
// is told as an error naming the file and the line, and left out: never
// read by its leading digits, never a size beyond the database.
TEST_F(NcExport, AToolLineThatDoesNotReadIsToldAndLeftOut)
{
    NcTool* small = tool(table, 1, 3, 171450);  // 0.0135 inch
    small->number = 7;
    drill(1, 1, {{1.0, 0.5}});
    const std::string tools = home.file("tools.txt");
    OutputOptions& o = state->settings->output;
    o.generate_tools[0] = 0;
    str_copy_n(o.tools_file[0], tools.c_str(), int(sizeof o.tools_file[0]));
    struct Case {
        const char* name;
        const char* line;
        int mode;
    } const cases[] = {
        {"a size with two points", "T3C0.01.35", 2},
        {"a size made a word", "T3CXQ", 2},
        {"a size cut off", "T3C", 2},
        {"a size of 1e300", "T3C1e300", 2},
        {"a size of nan", "T7Cnan", 1},
        {"a number of -4000000000", "T4000000000C0.0135", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame_test::write_file(tools, std::string("; drills\n") + c.line + "\nT5C0.0500\n");
        o.parse_tools[0] = c.mode;
        const std::size_t from = plat::ui_log().size();
        plat::expect_box("Drill Export", plat::IDOK);
        EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 1);
        std::string shown;
        for (std::size_t i = from; i < plat::ui_log().size(); ++i)
            if (plat::ui_log()[i].kind == "box")
                shown += plat::ui_log()[i].text;
        EXPECT_EQ(shown.rfind(tools + ", line 2: the tool line \"" + c.line + "\"", 0), 0u) << shown;
        EXPECT_EQ(frame_test::read_file(out).find(c.line), std::string::npos);
    }
    // the valid forms still read: a size without its leading zero, a sign
    frame_test::write_file(tools, "; drills\nT3C.0135F100\n");
    o.parse_tools[0] = 2;
    EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 1);
    EXPECT_NE(frame_test::read_file(out).find("; drills\nT07C.0135F100\n"), std::string::npos)
        << frame_test::read_file(out);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(NcExport, SiebAndMeyerProgramsWithAndWithoutTheToolTable)
{
    tool(table, 1, 3, 500000);
    drill(2, 1, {{1.0, 0.5}, {0.5, 0.5}});
    for (int slot : {1, 2})
        state->settings->formats.type[slot] = 7;
    EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 1);
    EXPECT_EQ(frame_test::read_file(out),
              "%%3000\r\nG90\r\nX10000Y5000T1\r\nX5000Y5000"
              "\r\n$\r\n\r\nT01D100\r\n\r\n$\r\n");
    // format 6 writes no tool block with generated descriptions
    state->settings->formats.type[1] = 6;
    EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 1);
    EXPECT_EQ(frame_test::read_file(out), "%%1000\r\nG90\r\nX10000Y5000T1\r\nX5000Y5000");
    // an included tool description file sits between two "$" lines
    const std::string tools = home.file("sm_tools.txt");
    frame_test::write_file(tools, "T01D100\n");
    OutputOptions& o = state->settings->output;
    o.generate_tools[0] = 0;
    o.parse_tools[0] = 1;
    str_copy_n(o.tools_file[0], tools.c_str(), int(sizeof o.tools_file[0]));
    EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 1);
    EXPECT_EQ(frame_test::read_file(out), "%%1000\r\nG90\r\nX10000Y5000T1\r\nX5000Y5000\r\n$\r\nT01D100\n\r\n$\r\n");
    // questions of the format: a drilled circle, then the undefined tool
    NcPath* circle = nc_path_new(state, 8, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), circle);
    nc_path_set_circle(circle, 0, 0, kNcxtInch, 0, 0);
    plat::expect_box("Drilled Circles found in data.", plat::IDCANCEL);
    EXPECT_EQ(nc_export_layer(state, number, out.c_str(), 1, 0), 12);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(NcExport, GerbvReadsTheRoutProgramComplainingOnlyOfRoutCodes)
{
    tool(table, 3, 2, kNcxtInch / 16);
    mill_slot(3);
    EXPECT_EQ(nc_export_mill(state, number, out.c_str(), 0), 1);
    std::string err;
    ncxt_gerbv_hits(out, &err);
    // whatever gerbv says names a rout code it does not support
    std::istringstream lines(err);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        const bool rout = line.find("G00") != std::string::npos || line.find("G01") != std::string::npos ||
                          line.find("M15") != std::string::npos || line.find("M16") != std::string::npos ||
                          line.find("rout") != std::string::npos;
        EXPECT_TRUE(rout) << line;
    }
}

}  // namespace

namespace {

// Duplicate drill hits before a drill export: with the switch on, the
// redundant hit (same spot, same tool) goes and the count is told in a
// timed box; a coincident hit of another size stays, whatever the
// analysis's own fix switches were, and those switches come back after the
// call; with the switch off nothing is searched.
TEST_F(NcExport, DuplicateHitsAreRemovedWithTheFixSwitchesRestored)
{
    tool(table, 1, 3, kNcxtInch / 50);
    tool(table, 2, 3, kNcxtInch / 40);
    struct Case {
        const char* name;
        const char* setting;
        int removed;
        std::size_t hits_left, other_left;
    };
    const Case cases[] = {
        {"switch on", "Yes", 1, 2, 1},
        {"switch off", "No", 0, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NcPath* small = drill(2, 1, {{1.0, 1.0}, {1.0, 1.0}, {2.0, 2.0}});
        NcPath* large = drill(2, 2, {{2.0, 2.0}});
        ini_write("DrillParams", "Delete_Redundant_Drill_Hits", c.setting);
        nced_set_fix_drill_errors(0, 1);
        std::string told, title;
        if (c.removed)
            plat::expect_dialog("tMessageBox", {plat::ui::call([&](plat::HWND d) {
                                                    char text[300] = {};
                                                    plat::GetDlgItemText(d, 1001, text, int(sizeof text));
                                                    told = text;
                                                    plat::GetWindowText(d, text, int(sizeof text));
                                                    title = text;
                                                }),
                                                plat::ui::click(1002)});
        EXPECT_EQ(nc_delete_redundant_hits(state, number), c.removed);
        EXPECT_EQ(plat::unexpected_report(), "");
        if (c.removed) {
            char label[64] = "";
            lyr_label(layer, label);
            EXPECT_EQ(told, std::string("Deleted 1 duplicate drill hits on layer ") + label
                                + "\nUse Info | Find | Drill errors to review changes");
            EXPECT_EQ(title, "Drill Export");
        }
        EXPECT_EQ(std::size_t(nc_path_locs(small)->count), c.hits_left);
        EXPECT_EQ(std::size_t(nc_path_locs(large)->count), c.other_left);
        EXPECT_EQ(nced_drill_run_settings()->delete_redundant, 0);
        EXPECT_EQ(nced_drill_run_settings()->delete_smaller, 1);
        nc_path_list_release(state, layer, lyr_nc_paths(layer));
    }
    ini_write("DrillParams", "Delete_Redundant_Drill_Hits", "Yes");
    nced_set_fix_drill_errors(1, 1);
    err_free_all(state);
}

}  // namespace
