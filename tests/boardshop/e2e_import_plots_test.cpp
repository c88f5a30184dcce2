// Batch runs of the HPGL and DXF imports on files of other writers: a KiCad
// 6 HPGL plot (a command the reader does not know, passed over and listed)
// and an R12 drawing that names no unit (read in millimetres, which it
// says) import with exit status 0; the same files damaged at one field are
// refused with exit status 1, the fault on standard error.
#include <gtest/gtest.h>

#include <string>

#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;

struct E2eImportCase {
    const char* name;
    const char* file;     // the input, from the source tree
    const char* replace;  // text of the input replaced to damage it, or null
    const char* with;
    const char* macro;    // the import, reading "in.*"
    int status;
    const char* said;     // a text standard error must hold, or null
};

TEST(E2eImportPlots, ValidPlotsExitZeroAndDamagedOnesExitOne)
{
    const std::string hpgl = "setlayer@ 0\nhpgl_in@ 0, 0, 0, \"in.plt\"\nend\n";
    const std::string dxf = "import_dxf@ 1, 0, \"in.dxf\"\nimport_dxf_convert2cam@ \"\"\nend\n";
    const E2eImportCase cases[] = {
        {"kicad hpgl", "tests/data/hpgl/valid/kicad/ecc83-pp-F_Cu.plt", nullptr, nullptr, hpgl.c_str(), 0,
         "the PT command was passed over"},
        {"kicad hpgl, a y deleted", "tests/data/hpgl/valid/kicad/ecc83-pp-F_Cu.plt", "PA 5697,4380;", "PA 5697,;",
         hpgl.c_str(), 1, "a value is missing beside a comma"},
        {"kicad hpgl, a polygon mode of 1e300", "tests/data/hpgl/valid/kicad/ecc83-pp-F_Cu.plt", "PM 0;", "PM 1e300;",
         hpgl.c_str(), 1, "the PM command at line 4: 1e300 is outside the parameter range"},
        {"pjl job", "tests/data/hpgl/valid/pjl_wrapped.plt", nullptr, nullptr, hpgl.c_str(), 0, nullptr},
        {"r12 without a unit", "tests/data/dxf/valid/ezdxf_r12_none.dxf", nullptr, nullptr, dxf.c_str(), 0,
         "does not say which unit its coordinates are in; they were read in millimetres."},
        {"r12, a number made a word", "tests/data/dxf/valid/ezdxf_r12_none.dxf", " 10\n35.0\n", " 10\n35.0mm\n",
         dxf.c_str(), 1, "is not a number"},
    };
    for (const E2eImportCase& c : cases) {
        SCOPED_TRACE(c.name);
        frame_test::TempDir dir;
        std::string text = frame_test::read_file(e2e_source(c.file));
        ASSERT_FALSE(text.empty());
        if (c.replace) {
            const std::size_t at = text.find(c.replace);
            ASSERT_NE(at, std::string::npos) << c.replace;
            text.replace(at, std::string(c.replace).size(), c.with);
        }
        const bool is_dxf = std::string(c.file).find(".dxf") != std::string::npos;
        frame_test::write_file(dir.file(is_dxf ? "in.dxf" : "in.plt"), text);
        frame_test::write_file(dir.file("import.mac"), c.macro);
        frame_test::write_file(dir.file("board.pcb"),
                               frame_test::read_file(e2e_source("tests/data/design/add_draw.pcb")));
        EXPECT_EQ(e2e_run_program(dir.path(), "/M import.mac board.pcb"), c.status)
            << frame_test::read_file(dir.file("stderr.txt"));
        const std::string err = frame_test::read_file(dir.file("stderr.txt"));
        if (c.said)
            EXPECT_NE(err.find(c.said), std::string::npos) << err;
        else
            EXPECT_EQ(err, "");
    }
}

}  // namespace
