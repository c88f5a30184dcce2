// Batch runs of the program that cannot do their job: a board that is not
// there, a macro naming a layer the board lacks, an output folder that
// cannot be written, Fire 9XXX and IPC-D-350 output onto a full device,
// output cut short by the file size limit. Each says why
// on standard error, exits 1, leaves no partial file under a final name and
// no working file in the temporary folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;

// The files in `dir` that are not complete ("" when none): a temporary
// name, a Gerber file without its end of program, a page image without its
// end chunk, a saved design without the input's last section end.
std::string e2f_partial_files(const std::string& dir, const std::string& design_tail)
{
    std::string partial;
    for (const std::string& name : e2e_names(dir)) {
        const std::string text = frame_test::read_file(dir + name);
        auto ends_with = [&](const std::string& tail) {
            return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
        };
        bool whole = name.find(".part") == std::string::npos;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".gbr") == 0)
            whole = whole && (ends_with("M02*") || ends_with("M02*\r\n"));
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
            whole = whole && ends_with(std::string("IEND\xAE\x42\x60\x82", 8));
        if (name == "demo-saved.pcb")
            whole = whole && ends_with(design_tail);
        if (!whole)
            partial += name + " ";
    }
    return partial;
}

struct E2fCase {
    const char* name;
    const char* args;
    const char* setup;   // shell commands before the run
    const char* said;    // a part of what standard error must say
    std::function<void(const std::string& dir)> prepare;
};

TEST(E2eFailures, BatchRunThatCannotDoItsJobSaysWhyLeavesNoPartialFileAndExitsOne)
{
    const std::string board = frame_test::read_file(e2e_source("examples/demo.pcb"));
    const std::string macro = frame_test::read_file(e2e_source("examples/demo.mac"));
    ASSERT_FALSE(board.empty());
    ASSERT_GT(board.size(), 16u);
    const std::string tail = board.substr(board.size() - 16);
    const E2fCase cases[] = {
        {"missing board", "/M demo.mac missing.pcb", "", "This file cannot be found",
         [&](const std::string& dir) { frame_test::write_file(dir + "demo.mac", macro); }},
        {"macro naming a missing layer", "/M bad.mac demo.pcb", "", "Layer 251 does not exist",
         [&](const std::string& dir) {
             frame_test::write_file(dir + "demo.pcb", board);
             ::mkdir((dir + "out").c_str(), 0777);
             ::mkdir((dir + "out/demo").c_str(), 0777);
             frame_test::write_file(dir + "bad.mac",
                                    "exportPCBgbrfile@ 250, -1, 0, 0, 0, \"out/demo/missing.gbr\"\n");
         }},
        {"read-only output folder", "/M demo.mac demo.pcb", "", "Cannot open file for write",
         [&](const std::string& dir) {
             frame_test::write_file(dir + "demo.pcb", board);
             frame_test::write_file(dir + "demo.mac", macro);
             ::mkdir((dir + "out").c_str(), 0777);
             if (::geteuid() == 0) {
                 // permissions do not stop the superuser: a folder of the
                 // process file system, where no file can be made
                 ASSERT_EQ(::symlink("/proc", (dir + "out/demo").c_str()), 0);
             } else {
                 ::mkdir((dir + "out/demo").c_str(), 0555);
             }
         }},
        // the laser plotter's and the IPC-D-350 formats onto a device that
        // takes no byte (a composite chain in Fire, a layer in IPC-D-350)
        {"Fire composite onto a full device", "/M full.mac demo.pcb", "", "Error writing the Gerber output file",
         [&](const std::string& dir) {
             frame_test::write_file(dir + "demo.pcb", board);
             frame_test::write_file(dir + "full.mac", "setup_fmtype@ 0, 2\n"
                                                      "exportPCBgbrfile@ 0, 0, 0, 0, 0, \"/dev/full\"\n");
         }},
        {"IPC-D-350 layer onto a full device", "/M full.mac demo.pcb", "", "Error writing the Gerber output file",
         [&](const std::string& dir) {
             frame_test::write_file(dir + "demo.pcb", board);
             frame_test::write_file(dir + "full.mac", "setup_fmtype@ 0, 9\n"
                                                      "exportPCBgbrfile@ 0, -1, 0, 0, 0, \"/dev/full\"\n");
         }},
        // 96 KB: room for the macro player's temporary copy of the macro, none
        // for the first page image
        {"output cut short by the file size limit", "/M demo.mac demo.pcb", "trap '' XFSZ; ulimit -f 96;", "Error writing",
         [&](const std::string& dir) {
             frame_test::write_file(dir + "demo.pcb", board);
             frame_test::write_file(dir + "demo.mac", macro);
         }},
    };
    for (const E2fCase& c : cases) {
        SCOPED_TRACE(c.name);
        frame_test::TempDir dir;
        c.prepare(dir.path());
        // a temporary folder of the run's own, to see what it leaves there
        const std::string tmp = dir.file("tmp");
        ASSERT_EQ(::mkdir(tmp.c_str(), 0700), 0);
        const int status = e2e_run_program(dir.path(), c.args, std::string(c.setup) + " export TMPDIR='" + tmp + "';");
        const std::string said = frame_test::read_file(dir.file("stderr.txt"));
        EXPECT_EQ(status, 1) << said;
        EXPECT_FALSE(said.empty());
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        struct stat st;
        if (::lstat(dir.file("out/demo").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            EXPECT_EQ(e2f_partial_files(dir.file("out/demo/"), tail), "");
        }
        EXPECT_FALSE(frame_test::exists(dir.file("out/demo/missing.gbr")));
        // no working file outlives the run (the macro error report may stay)
        for (const std::string& name : e2e_names(tmp + "/"))
            EXPECT_EQ(name, "basic.err") << "left in the temporary folder";
        if (std::string(c.name) == "missing board") {
            EXPECT_FALSE(frame_test::exists(dir.file("out")));  // the macro was not played
        }
        ::chmod(dir.file("out/demo").c_str(), 0755);
    }
}

}  // namespace
