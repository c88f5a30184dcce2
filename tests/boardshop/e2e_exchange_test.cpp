// The exchange files the program writes carry what its own readers need:
// a DXF says its unit and defines every block it inserts, a DXF that says
// no unit is read in millimetres with a warning that a batch run prints
// (and still exits 0), and an ACCEL file gives its relative origin, which
// the import takes back.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;

// The DXF's (code, value) pairs.
std::vector<std::pair<int, std::string>> exch_dxf_pairs(const std::string& text)
{
    std::vector<std::pair<int, std::string>> pairs;
    const std::vector<std::string> lines = e2e_lines(text);
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        std::string value = lines[i + 1];
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        pairs.emplace_back(std::atoi(lines[i].c_str()), value);
    }
    return pairs;
}

// The value of a HEADER variable's group; empty when the file has none.
std::string exch_dxf_header(const std::string& text, const std::string& variable, int code)
{
    const auto pairs = exch_dxf_pairs(text);
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i)
        if (pairs[i].first == 9 && pairs[i].second == variable && pairs[i + 1].first == code)
            return pairs[i + 1].second;
    return "";
}

// The sample board's layers from 0 to `last` as DXF in the unit the setting
// gives (setunit@: 0 mils, 1 mm), read back without a unit chosen and saved.
struct ExchDxfRun {
    std::string dxf, said, back;
};

ExchDxfRun exch_dxf_round(const frame_test::TempDir& tmp, int unit, int first, int last)
{
    const std::string dir = tmp.path();
    frame_test::write_file(dir + "board.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    std::string mac = "setunit@ " + std::to_string(unit) + "\nexport_dxf_initinfo@ \"board.dxf\"\n"
                      "export_dxf_setlinemode@ 1\nexport_dxf_setroundasdonut@ 1\n";
    for (int layer = first; layer <= last; ++layer)
        mac += "export_dxf_layer@ " + std::to_string(layer) + "\n";
    mac += "export_dxf@\n";
    frame_test::write_file(dir + "export.mac", mac);
    ExchDxfRun r;
    EXPECT_EQ(e2e_run_program(dir, "/M export.mac board.pcb"), 0) << frame_test::read_file(dir + "stderr.txt");
    r.dxf = frame_test::read_file(dir + "board.dxf");
    frame_test::write_file(dir + "import.mac", "import_dxf@ 1, 0, 0, 0, 0, \"board.dxf\"\n"
                                               "import_dxf_convert2cam@ \"board.dxf\"\n"
                                               "setsaveasfile@ \"back.pcb\"\n");
    EXPECT_EQ(e2e_run_program(dir, "/M import.mac"), 0) << frame_test::read_file(dir + "stderr.txt");
    r.said = frame_test::read_file(dir + "stderr.txt");
    r.back = frame_test::read_file(dir + "back.pcb");
    return r;
}

// The design's extents as saved: x1 y1 x2 y2 in database units.
std::vector<long> exch_extents(const std::string& design)
{
    for (const std::string& line : e2e_lines(design)) {
        long x1, y1, x2, y2;
        if (std::sscanf(line.c_str(), "DB_EXT %ld %ld %ld %ld", &x1, &y1, &x2, &y2) == 4)
            return {x1, y1, x2, y2};
    }
    return {};
}

// The program's DXF names its unit (inches for a design in mils, whose
// coordinates it writes in inches; millimetres for one in mm), so reading
// it back needs no unit chosen, says nothing and gives the board's outline
// (the Border layer) its size, within a mil.
TEST(E2eExchangeDxf, OwnDrawingSaysItsUnitAndReadsBackAtItsSize)
{
    struct Case {
        int unit;
        const char* insunits;
    } const cases[] = {{0, "1"}, {1, "4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        frame_test::TempDir tmp;
        const ExchDxfRun r = exch_dxf_round(tmp, c.unit, 5, 5);
        EXPECT_EQ(exch_dxf_header(r.dxf, "$INSUNITS", 70), c.insunits);
        EXPECT_EQ(r.said, "");
        // the outline: a rounded rectangle of 60 by 45 million units drawn
        // 254,000 wide from (0, 0)
        const std::vector<long> want{-127000, -127000, 60127000, 45127000}, got = exch_extents(r.back);
        ASSERT_EQ(got.size(), 4u);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(double(got[k]), double(want[k]), 12700.0) << k;
    }
}

// Every block the program's DXF inserts is defined in its BLOCKS section:
// the caps of the board's tracks, which have their own width and name an
// aperture too, insert that aperture's block.
TEST(E2eExchangeDxf, EveryInsertedBlockIsDefined)
{
    frame_test::TempDir tmp;
    const ExchDxfRun r = exch_dxf_round(tmp, 0, 0, 8);
    const auto pairs = exch_dxf_pairs(r.dxf);
    std::set<std::string> defined, inserted;
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
        if (pairs[i] != std::pair<int, std::string>{0, "BLOCK"} && pairs[i] != std::pair<int, std::string>{0, "INSERT"})
            continue;
        // the block name: the entity's group 2
        for (std::size_t k = i + 1; k < pairs.size() && pairs[k].first != 0; ++k)
            if (pairs[k].first == 2) {
                (pairs[i].second == "BLOCK" ? defined : inserted).insert(pairs[k].second);
                break;
            }
    }
    EXPECT_GT(inserted.size(), 5u);
    for (const std::string& name : inserted)
        EXPECT_TRUE(defined.count(name)) << "INSERT of the undefined block " << name;
}

// A DXF without a unit (as other programs write them) is read in
// millimetres; the batch run prints the warning that says so, and since the
// unit taken is an assumption, not data lost, the run exits 0. A macro that
// gives the unit gets no warning and exits 0 too.
TEST(E2eExchangeDxf, DrawingWithoutAUnitIsReadInMillimetresWithAWarning)
{
    struct Case {
        const char* unit_line;
        int status;
        const char* said;
        long width;
    };
    const Case cases[] = {
        {"", 0, "WARNING: other.dxf does not say which unit its coordinates are in; they were read in millimetres.\n",
         12700000},
        {"import_dxf_importunit@ 2\n", 0, "", 322580000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit_line);
        frame_test::TempDir tmp;
        const std::string dir = tmp.path();
        frame_test::write_file(dir + "other.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nL1\n10\n0.0\n20\n0.0\n30\n0.0\n"
                                                  "11\n25.4\n21\n0.0\n31\n0.0\n0\nENDSEC\n0\nEOF\n");
        frame_test::write_file(dir + "import.mac", std::string("import_dxf@ 1, 0, 0, 0, 0, \"other.dxf\"\n") +
                                                       c.unit_line +
                                                       "import_dxf_convert2cam@ \"other.dxf\"\n"
                                                       "setsaveasfile@ \"back.pcb\"\n");
        EXPECT_EQ(e2e_run_program(dir, "/M import.mac"), c.status);
        EXPECT_EQ(frame_test::read_file(dir + "stderr.txt"), c.said);
        // 25.4 mm: one inch; 25.4 inches in the second case
        const std::vector<long> got = exch_extents(frame_test::read_file(dir + "back.pcb"));
        ASSERT_EQ(got.size(), 4u);
        EXPECT_EQ(got[2] - got[0], c.width);
    }
}

// The ACCEL file of the sample board gives, in its design header, where the
// design's origin lies in the file's coordinates (the board's extents less
// a 100 mil margin, rounded down to 100 mil: the export origin); the import
// moves the board back by it, so the pins' locations in the netlist with
// locations read back are those of the board.
TEST(E2eExchangeAccel, RelativeOriginIsWrittenAndTakenBack)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    frame_test::write_file(dir + "board.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    const std::string report = "report_centroid_save@ 0, \"centroid.rpt\"\n";
    frame_test::write_file(dir + "export.mac", "export_cad@ 10, \"board-accel.pcb\"\n" + report);
    ASSERT_EQ(e2e_run_program(dir, "/M export.mac board.pcb"), 0) << frame_test::read_file(dir + "stderr.txt");
    const std::string written = frame_test::read_file(dir + "centroid.rpt");
    const std::string file = frame_test::read_file(dir + "board-accel.pcb");
    // the board's left edge lies at -410 mil, its bottom at -10 mil
    EXPECT_NE(file.find("\n    (RELORIGIN 500.0 100.0)\n"), std::string::npos) << file.substr(0, 2000);
    frame_test::write_file(dir + "import.mac", "import_cad@ 10, 0, \"board-accel.pcb\"\n" + report);
    ASSERT_EQ(e2e_run_program(dir, "/M import.mac"), 0) << frame_test::read_file(dir + "stderr.txt");
    const std::string read = frame_test::read_file(dir + "centroid.rpt");
    auto rows = [](const std::string& text) {
        std::vector<std::string> kept;
        for (const std::string& line : e2e_lines(text))
            if (line.rfind("Project file name:", 0) != 0 && line.rfind("Date:", 0) != 0)
                kept.push_back(line);
        return kept;
    };
    EXPECT_GT(rows(written).size(), 10u);
    EXPECT_EQ(rows(read), rows(written));
}

}  // namespace
