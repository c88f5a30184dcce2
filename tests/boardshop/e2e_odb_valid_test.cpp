// Valid ODB++ archives written as other writers write them, kept in
// tests/data/odb_valid (made by its make_variants.py from the program's own
// export of examples/demo.pcb): lines ended by CR LF, members whose last
// line has no line feed, integer fields written as integral reals, blank
// and comment lines between the records. Each imports in a batch run with
// exit 0 and nothing said, into the design the undamaged archive gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_damage_util.h"
#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;
using namespace e2e_damage;

TEST(E2eOdbValidVariants, EachImportsWithExitZeroAsTheCleanArchiveDoes)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    const std::vector<std::string> variants = {"clean", "crlf", "no_final_lf", "integral_reals", "blank_comments"};
    std::string macro;
    for (const std::string& v : variants) {
        const std::string archive = frame_test::read_file(e2e_source(("tests/data/odb_valid/" + v + ".tgz").c_str()));
        ASSERT_FALSE(archive.empty()) << v;
        frame_test::write_file(dir + v + ".tgz", archive);
        macro += "import_odb@ \"" + v + ".tgz\"\nimport_odb_convert2cam@ \"" + v + ".tgz\"\nsetsaveasfile@ \"" + v +
                 ".pcb\"\n";
    }
    frame_test::write_file(dir + "valid.mac", macro);
    EXPECT_EQ(e2e_run_program(dir, "/M valid.mac demo.pcb", "ulimit -t 120;"), 0);
    EXPECT_EQ(frame_test::read_file(dir + "stderr.txt"), "");
    const std::string clean = frame_test::read_file(dir + "clean.pcb");
    ASSERT_FALSE(clean.empty());
    EXPECT_NE(masked_design(clean), masked_design(frame_test::read_file(dir + "demo.pcb")));
    for (const std::string& v : variants) {
        SCOPED_TRACE(v);
        const std::string got = frame_test::read_file(dir + v + ".pcb");
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(masked_design(got), masked_design(clean));
    }
}

}  // namespace
