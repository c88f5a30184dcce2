// An import that loses data while it reads (a warning that a piece of the
// file was not taken) fails: the open design stays as it was and the batch
// run exits 1, naming the file. A warning that tells of an assumption (a
// pour outline without a hatch area, which holds no copper) lets the import
// stand.
#include <gtest/gtest.h>

#include <string>

#include "e2e_damage_util.h"
#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;

// The PADS file with one item put first in its *LINES* section.
std::string idl_with_lines_item(const std::string& text, const std::string& item)
{
    const std::size_t lines = text.find("*LINES*");
    const std::size_t after = text.find('\n', lines) + 1;
    return text.substr(0, after) + item + text.substr(after);
}

TEST(E2eImportDataLost, AnImportThatLosesDataKeepsTheOpenDesign)
{
    const std::string real = frame_test::read_file(e2e_source("tests/data/pads/full_design_v30.asc"));
    ASSERT_NE(real.find("*LINES*"), std::string::npos);
    struct Case {
        const char* name;
        std::string item;
        bool stands;
        const char* said;
    } cases[] = {
        {"spline", "SP1 LINES 0 0 1\nSPLINE 2 5 26\n0 0\n10 10\n", false,
         "Piece type \"SPLINE\" is not supported and was skipped"},
        {"whole file", "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame_test::TempDir tmp;
        const std::string dir = tmp.path();
        frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
        frame_test::write_file(dir + "in.asc", c.item.empty() ? real : idl_with_lines_item(real, c.item));
        frame_test::write_file(dir + "run.mac", "setsaveasfile@ \"before.pcb\"\nimport_cad_pads@ \"in.asc\"\n"
                                                "setsaveasfile@ \"after.pcb\"\n");
        const int status = e2e_run_program(dir, "/M run.mac demo.pcb");
        const std::string said = frame_test::read_file(dir + "stderr.txt");
        const std::string before = e2e_damage::masked_design(frame_test::read_file(dir + "before.pcb"));
        const std::string after = e2e_damage::masked_design(frame_test::read_file(dir + "after.pcb"));
        if (c.stands) {
            EXPECT_EQ(status, 0) << said;
            EXPECT_NE(after, before);
        } else {
            EXPECT_EQ(status, 1) << said;
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            EXPECT_NE(said.find("The PADS file in.asc was not imported"), std::string::npos) << said;
            EXPECT_EQ(after, before);
        }
    }
}

// A DXF drawing converted in place of the open design or appended to it: a
// block that inserts itself loses its nested inserts, which the warning
// tells; the conversion then fails and the open design comes back as it
// was. The drawing without the loop converts and stands.
TEST(E2eImportDataLost, ADxfConversionThatLosesDataKeepsTheOpenDesign)
{
    const std::string head = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
                             "0\nSECTION\n2\nBLOCKS\n"
                             "0\nBLOCK\n2\nLOOP\n10\n0\n20\n0\n"
                             "0\nLINE\n8\nTOP\n10\n0\n20\n0\n11\n1\n21\n0\n";
    const std::string tail = "0\nENDBLK\n0\nENDSEC\n"
                             "0\nSECTION\n2\nENTITIES\n"
                             "0\nINSERT\n8\nTOP\n2\nLOOP\n10\n0\n20\n0\n"
                             "0\nLINE\n8\nTOP\n10\n0\n20\n5\n11\n3\n21\n5\n"
                             "0\nENDSEC\n0\nEOF\n";
    struct Case {
        const char* name;
        std::string text;
        bool stands;
    } cases[] = {
        {"block inserting itself", head + "0\nINSERT\n8\nTOP\n2\nLOOP\n10\n1\n20\n1\n" + tail, false},
        {"whole drawing", head + tail, true},
    };
    for (const Case& c : cases)
        for (const int replace : {1, 0}) {
            SCOPED_TRACE(std::string(c.name) + (replace ? ", replacing" : ", appended"));
            frame_test::TempDir tmp;
            const std::string dir = tmp.path();
            frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
            frame_test::write_file(dir + "in.dxf", c.text);
            frame_test::write_file(dir + "run.mac",
                                   "setsaveasfile@ \"before.pcb\"\nimport_dxf@ " + std::to_string(replace) +
                                       ", 0, \"in.dxf\"\n"
                                       "import_dxf_convert2cam@ \"in.dxf\"\nsetsaveasfile@ \"after.pcb\"\n");
            const int status = e2e_run_program(dir, "/M run.mac demo.pcb");
            const std::string said = frame_test::read_file(dir + "stderr.txt");
            const std::string before = e2e_damage::masked_design(frame_test::read_file(dir + "before.pcb"));
            const std::string after = e2e_damage::masked_design(frame_test::read_file(dir + "after.pcb"));
            if (c.stands) {
                EXPECT_EQ(status, 0) << said;
                EXPECT_NE(after, before);
                EXPECT_NE(after.find("*SETTINGS"), std::string::npos);
            } else {
                EXPECT_EQ(status, 1) << said;
                EXPECT_NE(said.find("Block LOOP inserts itself"), std::string::npos) << said;
                EXPECT_NE(said.find("The DXF file in.dxf was not imported"), std::string::npos) << said;
                EXPECT_EQ(after, before);
            }
        }
}

// A pour outline without a hatch area draws no copper: the warning is an
// assumption and the import stands with exit 0.
TEST(E2eImportDataLost, APourWithoutHatchAreaImports)
{
    const std::string real = frame_test::read_file(e2e_source("tests/data/pads/pour_v30.asc"));
    const std::size_t hatch = real.find("H1 HATOUT");
    ASSERT_NE(hatch, std::string::npos);
    // the pour's hatch area and void left out: the outline alone remains
    const std::size_t end = real.find("\n*", hatch);
    ASSERT_NE(end, std::string::npos);
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    frame_test::write_file(dir + "in.asc", real.substr(0, hatch) + real.substr(end + 1));
    frame_test::write_file(dir + "run.mac", "import_cad_pads@ \"in.asc\"\nsetsaveasfile@ \"after.pcb\"\n");
    const int status = e2e_run_program(dir, "/M run.mac demo.pcb");
    const std::string said = frame_test::read_file(dir + "stderr.txt");
    EXPECT_EQ(status, 0) << said;
    EXPECT_NE(said.find("A copper pour without hatch area was skipped."), std::string::npos) << said;
    EXPECT_NE(frame_test::read_file(dir + "after.pcb").find("*SETTINGS"), std::string::npos);
}

}  // namespace
