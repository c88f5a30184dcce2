// The text reports through a batch run: a macro of the report save commands
// played headless on the sample board writes each report, equal to its
// golden text once the project file and date lines are masked; a report
// that cannot be written says so and the run exits 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;

std::string e2r_masked(const std::string& text)
{
    std::string out;
    for (const std::string& line : e2e_lines(text)) {
        const bool varying = line.rfind("Project file name:", 0) == 0 || line.rfind("Date:", 0) == 0;
        out += varying ? std::string("(masked)") : line;
        out += '\n';
    }
    return out;
}

TEST(E2eReports, SaveCommandsOfAMacroWriteEveryReport)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    frame_test::write_file(dir + "reports.mac", "report_bom_save@ \"bom.rpt\"\n"
                                                "report_centroid_save@ 0, \"centroid.rpt\"\n"
                                                "report_dcode_save@ -1, 0, 0, \"dcode.rpt\"\n"
                                                "report_dcode_save@ -1, 1, 0, \"dcode-on.rpt\"\n"
                                                "report_net_save@ 1, \"netlist-pins.rpt\"\n"
                                                "report_net_save@ 2, \"netlist-xy.rpt\"\n"
                                                "report_panel_save@ \"panel.rpt\"\n");
    ASSERT_EQ(e2e_run_program(dir, "/M reports.mac demo.pcb"), 0) << frame_test::read_file(dir + "stderr.txt");
    const char* const names[] = {"bom.rpt",          "centroid.rpt",   "dcode.rpt", "dcode-on.rpt",
                                 "netlist-pins.rpt", "netlist-xy.rpt", "panel.rpt"};
    for (const char* name : names) {
        const std::string got = e2r_masked(frame_test::read_file(dir + name));
        // KORVEL_E2E_GOLDEN=folder writes the masked texts there, to look at
        if (const char* keep = std::getenv("KORVEL_E2E_GOLDEN"))
            frame_test::write_file(std::string(keep) + "/" + name, got);
        EXPECT_EQ(got, frame_test::read_file(e2e_source((std::string("tests/golden/reports/") + name).c_str())))
            << name;
    }
}

TEST(E2eReports, AReportThatCannotBeWrittenSaysSoAndTheRunExitsOne)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    frame_test::write_file(dir + "reports.mac", "report_bom_save@ \"missing/bom.rpt\"\n");
    EXPECT_EQ(e2e_run_program(dir, "/M reports.mac demo.pcb"), 1);
    const std::string said = frame_test::read_file(dir + "stderr.txt");
    EXPECT_NE(said.find("Report BOM: Unable to open the report file missing/bom.rpt!"), std::string::npos) << said;
}

}  // namespace

// The logs and reports a check writes under its own default name land
// beside the design, not in the folder the program was started from: the
// DRC's errors.drc with no error file set, and the net check's log.
TEST(E2eReports, DefaultLogsLandBesideTheDesign)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    ::mkdir((dir + "boards").c_str(), 0777);
    frame_test::write_file(dir + "boards/demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    frame_test::write_file(dir + "checks.mac", "drc_Add_PassName@ \"BESIDE\"\n"
                                               "drc_Set_Trk2Trk_Test@ 0, 1\n"
                                               "drc_Set_Trk2Trk_Val@ 0, 12\n"
                                               "drc_Add_Drc_Lyr_To_Pass@ 0, 0, -1, 0\n"
                                               "util_drc@\n"
                                               "axy@ -1000, -1000\n"
                                               "axy@ 6000, 5000\n"
                                               "drc_Run_Pass@ 0\n"
                                               "end@\n"
                                               "setnetextrparm@ 0\n"
                                               "setnetcheckparms@ 1, 0, 1\n"
                                               "util_net_check@\n");
    ASSERT_EQ(e2e_run_program(dir, "/M checks.mac boards/demo.pcb"), 0) << frame_test::read_file(dir + "stderr.txt");
    EXPECT_NE(frame_test::read_file(dir + "boards/errors.drc").find("Track To Track"), std::string::npos);
    EXPECT_FALSE(frame_test::read_file(dir + "boards/netcheck.err").empty());
    for (const char* name : {"errors.drc", "netcheck.err"})
        EXPECT_TRUE(frame_test::read_file(dir + name).empty()) << name << " in the working folder";
}
