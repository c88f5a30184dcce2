// Where a batch run's reports land and how its boxes read. After an ODB++
// archive import the design belongs in the archive's folder (the archive's
// expansion goes with the import): the net check's and the DRC's reports
// are written there, and a report that cannot be written fails the run.
// Boxes of a batch run are printed as "caption: text", a show-again box as
// well, each under its own caption.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;

// The sample board's ODB++ export packed as dir/arch/in.tgz, as the
// program's export packs it (its standard font included).
void ebr_pack_archive(const std::string& dir)
{
    ASSERT_EQ(e2e_system("mkdir -p '" + dir + "pack' '" + dir + "arch' && cp -R '" +
                         e2e_source("tests/golden/demo/odb") + "' '" + dir + "pack/in'"),
              0);
    ASSERT_EQ(e2e_system("mkdir -p '" + dir + "pack/in/fonts'"), 0);
    frame_test::write_file(dir + "pack/in/fonts/standard", "XSIZE 0.3\nYSIZE 0.3\nOFFSET 0\n");
    ASSERT_EQ(e2e_system("cd '" + dir + "pack' && tar -czf ../arch/in.tgz in && cd .. && rm -rf pack"), 0);
}

const char* const kEbrChecks =
    "import_odb@ \"arch/in.tgz\"\n"
    "import_odb_convert2cam@ \"arch/in.tgz\"\n"
    "netextract4@ 0, 1, 0, 1, 0\n"
    "setnetcheckparms@ 1, 0, 1\n"
    "util_net_check@\n"
    "drc_Add_PassName@ \"P\"\n"
    "drc_Set_Trk2Trk_Test@ 0, 1\n"
    "drc_Set_Trk2Trk_Val@ 0, 12\n"
    "drc_Add_Drc_Lyr_To_Pass@ 0, 0, -1, 0\n"
    "util_drc@\n"
    "axy@ -1000, -1000\n"
    "axy@ 6000, 5000\n"
    "drc_Run_Pass@ 0\n"
    "end@\n"
    "setsaveasfile@ \"out.pcb\"\n";

bool ebr_is_file(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The checks after an archive import write their reports beside the
// archive; with a report's place taken by a folder, the report cannot be
// written and the run fails, naming it.
TEST(E2eBatchReports, ChecksAfterAnArchiveImportReportBesideTheArchiveAndAReportLostFailsTheRun)
{
    struct Case {
        const char* blocked;  // a folder standing where this report goes ("": none)
        int status;
        const char* said;     // what standard error holds ("": nothing)
    };
    const Case cases[] = {
        {"", 0, ""},
        {"errors.drc", 1, "DRC: Cannot write the DRC error file arch/errors.drc; the report is lost"},
        {"netcheck.err", 1, "Net Check: Unable to open error file!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        frame_test::TempDir tmp;
        const std::string dir = tmp.path();
        frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
        ebr_pack_archive(dir);
        if (*c.blocked)
            ASSERT_EQ(::mkdir((dir + "arch/" + c.blocked).c_str(), 0777), 0);
        frame_test::write_file(dir + "checks.mac", kEbrChecks);
        EXPECT_EQ(e2e_run_program(dir, "/M checks.mac demo.pcb"), c.status);
        const std::string said = frame_test::read_file(dir + "stderr.txt");
        if (*c.said)
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        else
            EXPECT_EQ(said, "");
        for (const char* report : {"errors.drc", "netcheck.err"}) {
            EXPECT_FALSE(ebr_is_file(dir + report)) << report << " beside the design opened first";
            if (std::string(report) != c.blocked)
                EXPECT_TRUE(ebr_is_file(dir + "arch/" + report)) << report << " beside the archive\n" << said;
        }
        // the design read from the archive is named after its job, beside it
        const std::string saved = frame_test::read_file(dir + "out.pcb");
        EXPECT_FALSE(saved.empty()) << said;
    }
}

// Boxes a batch run prints, each with its caption: a warning of the
// message file under WARNING, the Panel editor's show-again box about its
// anchor under its own caption with its text.
TEST(E2eBatchReports, BoxesArePrintedAsCaptionAndText)
{
    struct Case {
        const char* macro;
        const char* line;  // a line standard error holds
    };
    const Case cases[] = {
        {"edit_netname@ \"NEWNAME\"\n", "WARNING: Select a net first."},
        {"util_paneled@\n",
         "Anchor set: No Panelization Anchor was set in PCB so setting Panelization Anchor to (0,0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.macro);
        frame_test::TempDir tmp;
        const std::string dir = tmp.path();
        frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
        frame_test::write_file(dir + "boxes.mac", c.macro);
        e2e_run_program(dir, "/M boxes.mac demo.pcb");
        const std::string said = frame_test::read_file(dir + "stderr.txt");
        const std::vector<std::string> lines = e2e_lines(said);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << said;
        EXPECT_EQ(said.find("NOMEMORY"), std::string::npos) << said;
        EXPECT_EQ(said.find("cancelled"), std::string::npos) << said;
    }
}

}  // namespace
