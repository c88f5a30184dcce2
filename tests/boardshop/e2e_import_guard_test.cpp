// The imports that replace the open design, run by the program in a batch
// macro on the sample board: a file cut in half (a Board Station directory
// without its files) exits 1, names the file on standard error and leaves
// the design saved after it equal to the one saved before it; the whole
// file exits 0 and changes the design.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;

// The lines of a saved design but for the view the open fitted and the
// name it was saved as.
std::vector<std::string> e2eig_design_lines(const std::string& text)
{
    std::vector<std::string> kept;
    for (const std::string& line : e2e_lines(text))
        if (line.rfind("WND_CENTER ", 0) != 0 && line.rfind("WND_EXT ", 0) != 0 && line.rfind("DATABASE ", 0) != 0)
            kept.push_back(line);
    return kept;
}

struct E2eigCase {
    const char* name;
    const char* command;  // the macro command before its file's name
    const char* input;    // the file or directory under tests/data
    const char* as;       // its name in the run's folder
};

const E2eigCase kE2eigCases[] = {
    {"PADS", "import_cad_pads@ ", "pads/board_v30.asc", "board.asc"},
    {"GenCAD", "import_cad@ 11, 0, ", "gencad/small.cad", "board.cad"},
    {"ACCEL", "import_cad@ 10, 0, ", "accel/import.pcb", "board-accel.pcb"},
    {"Board Station", "import_cad@ 6, 0, ", "mentor/board", "board"},
};

class E2eImportGuard : public ::testing::Test {
protected:
    // Runs the macro that saves, imports the file and saves again; the exit status.
    int run(const E2eigCase& c)
    {
        frame_test::write_file(dir.file("demo.pcb"), frame_test::read_file(e2e_source("examples/demo.pcb")));
        frame_test::write_file(dir.file("import.mac"), std::string("setsaveasfile@ \"before.pcb\"\n") + c.command +
                                                           "\"" + c.as + "\"\nsetsaveasfile@ \"after.pcb\"\nend\n");
        return e2e_run_program(dir.path(), "/M import.mac demo.pcb");
    }
    frame_test::TempDir dir;
};

TEST_F(E2eImportGuard, HalfAFileExitsOneAndKeepsTheDesignTheWholeFileImports)
{
    for (const E2eigCase& c : kE2eigCases) {
        SCOPED_TRACE(c.name);
        const std::string source = std::string(KORVEL_TEST_DATA) + "/" + c.input;
        const std::string target = dir.file(c.as);
        const bool directory = std::string(c.name) == "Board Station";
        ASSERT_EQ(e2e_system("rm -rf '" + target + "'"), 0);
        if (directory) {
            ASSERT_EQ(e2e_system("mkdir '" + target + "'"), 0);  // none of its files
        } else {
            const std::string whole = frame_test::read_file(source);
            frame_test::write_file(target, whole.substr(0, whole.size() / 2));
        }
        EXPECT_EQ(run(c), 1);
        const std::string err = frame_test::read_file(dir.file("stderr.txt"));
        EXPECT_NE(err.find(c.as), std::string::npos) << err;
        const std::string before = frame_test::read_file(dir.file("before.pcb"));
        ASSERT_FALSE(before.empty());
        EXPECT_TRUE(e2eig_design_lines(frame_test::read_file(dir.file("after.pcb"))) == e2eig_design_lines(before));

        ASSERT_EQ(e2e_system("rm -rf '" + target + "' && cp -r '" + source + "' '" + target + "'"), 0);
        EXPECT_EQ(run(c), 0) << frame_test::read_file(dir.file("stderr.txt"));
        EXPECT_FALSE(e2eig_design_lines(frame_test::read_file(dir.file("after.pcb"))) ==
                     e2eig_design_lines(frame_test::read_file(dir.file("before.pcb"))));
    }
}

}  // namespace
