// The external library slots outlive the job they were loaded into: a new
// or opened design, an ODB++ import converted or rolled back, a guarded
// import that stands or fails and a DXF import replacing the design all
// free or swap the job's layers under the slots' items. The part and
// custom-aperture libraries the program writes from the demo design are
// loaded into slot 1 before (or during) each job change and saved again
// after it: the saved libraries name the same layers as the ones saved
// before the change.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>

#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;

// The library section of a saved library file: from its head to the end
// (the settings and apertures before it are the open design's).
std::string ls_section(const std::string& text, const char* head)
{
    const std::size_t at = text.find(head);
    return at == std::string::npos ? std::string() : text.substr(at);
}

struct LsCase {
    const char* name;
    const char* before;  // macro lines run before the libraries are loaded
    const char* during;  // after they are loaded and saved, before the change
    const char* change;  // the job change
};

// clang-format off
const LsCase kLsCases[] = {
    {"new design", "", "", "setnewfile@\n"},
    {"design opened", "", "", "setopenfile@ \"demo.pcb\"\n"},
    {"ODB++ converted, loaded before", "", "import_odb@ \"board.tgz\"\n",
     "import_odb_convert2cam@ \"board.tgz\"\n"},
    {"ODB++ rolled back, loaded before", "", "import_odb@ \"board.tgz\"\n", "import_odb_rollback@\n"},
    {"ODB++ converted, loaded during", "import_odb@ \"board.tgz\"\n", "",
     "import_odb_convert2cam@ \"board.tgz\"\n"},
    {"ODB++ rolled back, loaded during", "import_odb@ \"board.tgz\"\n", "", "import_odb_rollback@\n"},
    {"GenCAD imported", "", "", "import_cad@ 11, 0, \"good.cad\"\n"},
    {"GenCAD failed", "", "", "import_cad@ 11, 0, \"bad.cad\"\n"},
    {"DXF replacing the design", "", "", "import_dxf@ 1, 0, \"in.dxf\"\nimport_dxf_convert2cam@ \"in.dxf\"\n"},
};
// clang-format on

TEST(E2eLibrarySlots, ExternalLibrariesNameTheSameLayersAfterTheJobChanges)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    const std::string cad = frame_test::read_file(e2e_source("tests/data/gencad/demo.cad"));
    frame_test::write_file(dir + "good.cad", cad);
    const std::size_t line = cad.find("\nLINE ");
    ASSERT_NE(line, std::string::npos);
    frame_test::write_file(dir + "bad.cad", cad.substr(0, line) + "\nLINE 1e308 x " + cad.substr(line + 6));
    frame_test::write_file(dir + "in.dxf", frame_test::read_file(e2e_source("tests/golden/demo/demo.dxf")));
    std::string macro = "saveaslib@ 2, 0, \"parts.plb\"\n"
                        "saveaslib@ 1, 0, \"caps.cap\"\n"
                        "export_odb_initinfo@ \"board.tgz\"\n";
    for (std::size_t i = 0; i < std::size(kLsCases); ++i) {
        const LsCase& c = kLsCases[i];
        const std::string n = "c" + std::to_string(i);
        macro += std::string("setopenfile@ \"demo.pcb\"\n") + c.before +
                 "lib_setextlib@ 1, 1, 0, \"caps.cap\"\n"
                 "lib_setextlib@ 2, 1, 0, \"parts.plb\"\n"
                 "saveaslib@ 1, 1, \"" + n + ".b.cap\"\n"
                 "saveaslib@ 2, 1, \"" + n + ".b.plb\"\n" +
                 c.during + c.change +
                 "saveaslib@ 1, 1, \"" + n + ".a.cap\"\n"
                 "saveaslib@ 2, 1, \"" + n + ".a.plb\"\n";
    }
    frame_test::write_file(dir + "slots.mac", macro);
    e2e_run_program(dir, "/M slots.mac demo.pcb");
    const std::string said = frame_test::read_file(dir + "stderr.txt");
    EXPECT_EQ(said.find("AddressSanitizer"), std::string::npos) << said;
    for (std::size_t i = 0; i < std::size(kLsCases); ++i) {
        SCOPED_TRACE(kLsCases[i].name);
        const std::string n = dir + "c" + std::to_string(i);
        for (const auto& [ext, head] : {std::pair<const char*, const char*>{".cap", "*CAP_LIBRARY "},
                                        std::pair<const char*, const char*>{".plb", "*FP_LIBRARY "}}) {
            const std::string before = ls_section(frame_test::read_file(n + ".b" + ext), head);
            ASSERT_FALSE(before.empty()) << ext << "\n" << said;
            EXPECT_EQ(ls_section(frame_test::read_file(n + ".a" + ext), head), before) << ext;
        }
    }
}

}  // namespace

// A part library holds the aperture table of the design it was saved from,
// custom apertures among them, but not their CAP records: a custom
// aperture takes the CAP of its name from the design it is loaded into.
// Loaded into the demo, whose FIDUCIAL the kept part library's D-code 17
// names, the library reads without a word; loaded into a new design, which
// has no CAP, the D-code is reported once.
TEST(E2eLibrarySlots, APartLibrarysCustomAperturesTakeTheDesignsCaps)
{
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    frame_test::write_file(dir + "parts.lib", frame_test::read_file(e2e_source("tests/data/library/part-library.lib")));
    const struct {
        const char* name;
        const char* macro;
        std::size_t reports;
    } cases[] = {
        {"into the demo", "lib_setextlib@ 2, 1, 0, \"parts.lib\"\n", 0},
        {"into a new design", "setnewfile@\nlib_setextlib@ 2, 1, 0, \"parts.lib\"\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame_test::write_file(dir + "load.mac", c.macro);
        e2e_run_program(dir, "/M load.mac demo.pcb");
        const std::string said = frame_test::read_file(dir + "stderr.txt");
        std::size_t reports = 0;
        for (std::size_t at = said.find("Error Creating Dcode"); at != std::string::npos;
             at = said.find("Error Creating Dcode", at + 1))
            ++reports;
        EXPECT_EQ(reports, c.reports) << said;
        if (c.reports)
            EXPECT_NE(said.find("Custom aperture has no associated CAP object."), std::string::npos) << said;
    }
}
