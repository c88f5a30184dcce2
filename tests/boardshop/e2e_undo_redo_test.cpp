// Undo and Redo over the commands that change the design, end to end: each
// case is the set-up that brings the sample board to where the command
// runs (an editor entered, a part opened, a panel laid out), the command's
// macro lines, and what puts an editor's work into the design before it is
// saved (a part saved into the design's library, the CAM editor entered
// again). Batch runs of the program save the design before the command,
// after it, after it and Undo, and after it, Undo and Redo; each saves the
// design once after the set-up, so that the journal holds only what the
// command records. After Undo the saved design is the one before the
// command; after Redo the one after it. A command the program does not
// journal (a conversion that clears the journal, as the DXF and ODB++
// imports, net extraction, Add Via, layer removal and the layer copies do,
// and the rendering of vents) leaves Undo
// and Redo nothing to take back: the design stays as the command left it.
// Every run exits 0 and prints nothing but the boxes the command is known
// to show; under the sanitizers a leak or a bad access fails the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;

struct UrCase {
    const char* name;
    const char* setup;    // macro lines before the command
    const char* command;  // the command's macro lines
    bool journalled;      // Undo takes the command back
    const char* said;     // standard error of each run ("": nothing)
    const char* finish = "";  // lines before each save: an editor's work put into the design
    // the file compared, %s standing for the run ("before", "after" ...) as
    // in `finish`: a library the finish writes; null: the saved design
    const char* compared = nullptr;
};

constexpr const char* kUrPanel =
    "util_paneled@\n"
    "set_panel_dimensions@ 12000, 9000\n"
    "set_panel_border_spacing@ 500, 500, 500, 500\n"
    "set_panel_use_spacebetween@ 1\n"
    "set_panel_image_spacing@ 200, 200\n"
    "set_panel_compute_copies@ 1\n"
    "set_panel_use_autocalc@ 1\n";

constexpr const char* kUrPanelVents =
    "util_paneled@\n"
    "set_panel_dimensions@ 12000, 9000\n"
    "set_panel_border_spacing@ 500, 500, 500, 500\n"
    "set_panel_use_spacebetween@ 1\n"
    "set_panel_image_spacing@ 200, 200\n"
    "set_panel_compute_copies@ 1\n"
    "set_panel_use_autocalc@ 1\n"
    "do_panel_autocalc@\n"
    "add_panel_vent@ \"Dots\"\n"
    "set_panel_vent_pattern@ 1\n"
    "set_panel_dotpatternline@ 0, 1, 40, 100, 0\n"
    "set_panel_dotpatternlineenable@ 0, 1\n"
    "set_panel_dotpatternystep@ 100\n"
    "set_panel_vent_offsetfromedge@ 100\n"
    "set_panel_vent_offsetfromimages@ 50\n"
    "set_panel_vent_nopartials@ 1\n"
    "add_panel_vent_layer@ 0\n"
    "add_panel_vent@ \"Hatch\"\n"
    "set_panel_vent_pattern@ 2\n"
    "set_panel_hatchpatternline@ 0, 1, 10, 100, 4500\n"
    "set_panel_vent_offsetfromedge@ 100\n"
    "add_panel_vent_layer@ 1\n";

constexpr const char* kUrAnchor =
    "Anchor set: No Panelization Anchor was set in PCB so setting Panelization Anchor to (0,0)\n";
constexpr const char* kUrDxfUnit =
    "WARNING: in.dxf does not say which unit its coordinates are in; they were read in millimetres.\n";

// The sample board's top copper: a track from (315, 2835) mils to the
// right; a pick there takes the copper pour of the layer below it.
// clang-format off
const UrCase kUrCases[] = {
    // the CAM editor's drawing and editing
    {"CamAddLine", "setlayer@ 0\nsetdcode@ 10\n",
     "add_line@\naxy@ 0, 0\naxy@ 300, 0\naxy@ 300, 300\nend@\n", true, ""},
    {"CamAddRectangle", "setlayer@ 0\nsetdcode@ 10\n", "add_rectangle@\naxy@ 400, 0\naxy@ 600, 100\nend@\n", true, ""},
    {"CamAddCircle", "setlayer@ 0\nsetdcode@ 10\n", "add_circle@\naxy@ 800, 200\naxy@ 900, 200\nend@\n", true, ""},
    {"CamAddArc", "setlayer@ 0\nsetdcode@ 10\n",
     "add_arc3pts@\naxy@ 1000, 0\naxy@ 1200, 0\naxy@ 1100, 100\nend@\n", true, ""},
    {"CamDelete", "setlayer@ 0\n", "edit_delete@\naxy@ 1000, 2834.6\nend@\n", true, ""},
    {"CamMove", "setlayer@ 0\n", "edit_move@\naxy@ 1000, 2834.6\naxy@ 1100, 2900\nend@\n", true, ""},
    {"CamCopy", "setlayer@ 0\n", "edit_copy@\naxy@ 1000, 2834.6\naxy@ 1100, 2900\nend@\n", true, ""},
    {"CamMirror", "setlayer@ 0\n", "edit_mirv@\naxy@ 1000, 2834.6\naxy@ 1100, 2900\nend@\n", true, ""},
    {"CamRotate", "setlayer@ 0\n", "edit_rotate@\naxy@ 1000, 2834.6\naxy@ 1000, 2834.6\nend@\n", true, ""},
    {"CamChangeDcode", "", "change_dcode@\naxy@ 1000, 2834.6\nedit_chgdcode@ 12\nend@\n", true, ""},
    {"CamAddFlash", "setlayer@ 0\nsetdcode@ 14\n", "add_flash@\naxy@ 500, 500\nend@\n", true, ""},
    {"CamAddPolygon", "setlayer@ 0\n", "add_gr_poly@\naxy@ 0, 0\naxy@ 100, 0\naxy@ 100, 100\naxy@ 0, 0\nend@\n",
     true, ""},
    // edits the program never journals: it clears the journal
    {"CamAddVia", "", "add_via@\naxy@ 500, 500\nend@\n", false, ""},
    {"CamLayerRemove", "", "edit_removelyr@ 2\n", false, ""},
    {"CamLayerScale", "", "edit_scale@ 0, 2, 100000000, 100000000\n", false, ""},
    {"CamClearSilkscreen", "", "clearsilk@ 2, 3, 5, 5\n", false, ""},
    // imports that add to the open design
    {"HpglImport", "setlayer@ 0\n", "hpgl_in@ 0, 0, 0, \"in.plt\"\n", true, ""},
    {"DxfAppended", "", "import_dxf@ 0, 0, \"in.dxf\"\nimport_dxf_convert2cam@ \"in.dxf\"\n", false, kUrDxfUnit},
    {"OdbConverted", "", "import_odb@ \"in.tgz\"\nimport_odb_convert2cam@ \"in.tgz\"\n", false, ""},
    // net extraction
    {"NetExtract", "", "netextract4@ 0, 1, 0, 1, 0\n", false, ""},
    // net names
    {"NetRename", "", "change_netname@\naxy@ 1000, 2834.6\nedit_netname@ \"NEWNET\"\nend@\n", true, ""},
    // the Part editor: a line added to the sample's R0805, the part saved
    // into the design's library and the CAM editor entered again
    {"PartAddLine", "util_parted@\nopenlibitem@ 0, \"R0805\"\nsetlayer@ 0\n",
     "add_line@\naxy@ 0, 0\naxy@ 30, 0\naxy@ 30, 30\nend@\n", true, "",
     "saveaslibitem@ \"R0805\"\nutil_camed@\n"},
    // the Symbol editor: a line in a new symbol, the symbol saved into the
    // design's symbol library and the library written
    {"SymbolAddLine", "util_paneled@\nutil_symboled@\nnewlibitem@\nsetlayer@ 0\n",
     "add_line@\naxy@ 0, 0\naxy@ 30, 0\naxy@ 30, 30\nend@\n", true, kUrAnchor,
     "saveaslibitem@ \"SYM1\"\nsaveaslib@ 3, 0, \"%s.smb\"\nutil_paneled@\nutil_camed@\n", "%s.smb"},
    // the NC editor: a drill hit on the drill layer
    {"NcAddDrillHit", "util_nced@\nsetlayer@ 7\n", "nc_add_drill_hit@\naxy@ 100, 100\nend@\n", true, "",
     "util_camed@\n"},
    // the Panel editor
    {"PanelAutoCalc", kUrPanel, "do_panel_autocalc@\n", true, kUrAnchor},
    {"PanelRenderVents", kUrPanelVents, "do_panel_rendervents@\n", false, kUrAnchor},
};
// clang-format on

// The saved design without what a save writes of the session rather than
// of the data: the name it was saved as and the settings section (view,
// current layer and D-code, grids, options).
std::string ur_masked(const std::string& text)
{
    std::string kept;
    bool settings = false;
    for (const std::string& line : e2e_lines(text)) {
        if (line == "*SETTINGS")
            settings = true;
        if (!settings && line.rfind("DATABASE ", 0) != 0)
            kept += line + "\n";
        if (line == "*END_SETTINGS")
            settings = false;
    }
    return kept;
}

// The inputs the imports read, laid out in `dir`.
void ur_lay_out_inputs(const std::string& dir)
{
    frame_test::write_file(dir + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    frame_test::write_file(dir + "in.plt", frame_test::read_file(e2e_source("tests/data/hpgl/picture.plt")));
    frame_test::write_file(dir + "in.dxf", frame_test::read_file(e2e_source("tests/data/dxf/circles_r12.dxf")));
    ASSERT_EQ(e2e_system("mkdir -p '" + dir + "pack' && cp -R '" + e2e_source("tests/golden/demo/odb") + "' '" + dir +
                         "pack/in' && mkdir -p '" + dir + "pack/in/fonts'"),
              0);
    frame_test::write_file(dir + "pack/in/fonts/standard", "XSIZE 0.3\nYSIZE 0.3\nOFFSET 0\n");
    ASSERT_EQ(e2e_system("cd '" + dir + "pack' && tar -czf ../in.tgz in && cd .. && rm -rf pack"), 0);
}

std::string ur_named(const char* text, const std::string& run)
{
    std::string out = text;
    for (std::size_t at; (at = out.find("%s")) != std::string::npos;)
        out.replace(at, 2, run);
    return out;
}

// One run of the case: set-up (with the save that leaves the journal
// empty unless it is the run before the command), the command and what
// follows it, the editor's finish and the save as `run`.pcb; the compared
// file's text, masked.
std::string ur_run(const std::string& dir, const UrCase& c, const std::string& then, const std::string& run,
                   int* status, std::string* said)
{
    const std::string mac = run + ".mac";
    const std::string body = run == "before" ? std::string() : "setsaveasfile@ \"start.pcb\"\n" + std::string(c.command) + then;
    frame_test::write_file(dir + mac, std::string(c.setup) + body + ur_named(c.finish, run) + "setsaveasfile@ \"" +
                                          run + ".pcb\"\n");
    *status = e2e_run_program(dir, "/M " + mac + " demo.pcb");
    *said = frame_test::read_file(dir + "stderr.txt");
    return ur_masked(frame_test::read_file(dir + ur_named(c.compared ? c.compared : "%s.pcb", run)));
}

class E2eUndoRedo : public ::testing::TestWithParam<int> {};

TEST_P(E2eUndoRedo, UndoGivesBackTheDesignBeforeAndRedoTheDesignAfter)
{
    const UrCase& c = kUrCases[GetParam()];
    frame_test::TempDir tmp;
    const std::string dir = tmp.path();
    ur_lay_out_inputs(dir);
    int status = -1;
    std::string said;
    const std::string before = ur_run(dir, c, "", "before", &status, &said);
    EXPECT_EQ(status, 0) << said;
    const std::string after = ur_run(dir, c, "", "after", &status, &said);
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(said, c.said);
    ASSERT_NE(before, "") << said;
    ASSERT_NE(after, before) << "the command changes the design\n" << said;

    const std::string undone = ur_run(dir, c, "undo@\n", "undone", &status, &said);
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(undone, c.journalled ? before : after) << "after Undo";

    const std::string redone = ur_run(dir, c, "undo@\nredo@\n", "redone", &status, &said);
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(redone, after) << "after Redo";
}

INSTANTIATE_TEST_SUITE_P(Commands, E2eUndoRedo, ::testing::Range(0, int(std::size(kUrCases))),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kUrCases[info.param].name); });

// Undo then Redo with earlier steps in the journal (the set-up is not
// saved first): the design after them is the one the command left. The
// rendering of vents journals nothing, so Undo takes back the step before
// it and Redo brings that step back; the vents drawn on the way (a dot vent
// with partial dots is drawn, not rendered) add no apertures and change no
// vent.
TEST(E2eUndoRedoSteps, UndoThenRedoGiveBackTheDesignTheCommandLeft)
{
    struct Case {
        const char* name;
        const char* setup;
        const char* command;
        const char* said;
    };
    const std::string vents = std::string(kUrPanelVents) +
                              "add_panel_vent@ \"Partial\"\n"
                              "set_panel_vent_pattern@ 1\n"
                              "set_panel_dotpatternline@ 0, 1, 20, 100, 0\n"
                              "set_panel_dotpatternlineenable@ 0, 1\n"
                              "set_panel_dotpatternystep@ 100\n"
                              "add_panel_vent_layer@ 2\n";
    const Case cases[] = {
        {"render vents", vents.c_str(), "do_panel_rendervents@\n", kUrAnchor},
        {"HPGL import after a line", "setlayer@ 0\nsetdcode@ 10\nadd_line@\naxy@ 0, 0\naxy@ 300, 0\nend@\n",
         "hpgl_in@ 0, 0, 0, \"in.plt\"\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame_test::TempDir tmp;
        const std::string dir = tmp.path();
        ur_lay_out_inputs(dir);
        frame_test::write_file(dir + "after.mac", std::string(c.setup) + c.command + "setsaveasfile@ \"after.pcb\"\n");
        frame_test::write_file(dir + "redone.mac",
                               std::string(c.setup) + c.command + "undo@\nredo@\nsetsaveasfile@ \"redone.pcb\"\n");
        EXPECT_EQ(e2e_run_program(dir, "/M after.mac demo.pcb"), 0);
        EXPECT_EQ(frame_test::read_file(dir + "stderr.txt"), c.said);
        EXPECT_EQ(e2e_run_program(dir, "/M redone.mac demo.pcb"), 0);
        EXPECT_EQ(frame_test::read_file(dir + "stderr.txt"), c.said);
        const std::string after = ur_masked(frame_test::read_file(dir + "after.pcb"));
        ASSERT_NE(after, "");
        EXPECT_EQ(ur_masked(frame_test::read_file(dir + "redone.pcb")), after);
    }
}

// A command that fails or that journals nothing leaves the journal of the
// design as it was: after it, Undo still takes back the HPGL import made
// before it. A refused File Open, and a part library loaded with its layers
// mapped (the run of the load alone gives the design Undo must leave).
TEST(E2eUndoRedoKept, ARefusedOpenAndAMappedPartLibraryKeepTheJournal)
{
    struct Case {
        const char* name;
        const char* command;
        int status;
    };
    const Case cases[] = {
        {"refused open", "setopenfile@ \"bad.pcb\"\n", 1},
        {"mapped part library", "lib_setextpartlib_wmap@ 1, 0, \"parts.plb\"\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame_test::TempDir tmp;
        const std::string dir = tmp.path();
        ur_lay_out_inputs(dir);
        frame_test::write_file(dir + "bad.pcb", "this is no design\n");
        const std::string prepare = "saveaslib@ 2, 0, \"parts.plb\"\nsetsaveasfile@ \"start.pcb\"\n";
        frame_test::write_file(dir + "alone.mac", prepare + c.command + "setsaveasfile@ \"alone.pcb\"\n");
        frame_test::write_file(dir + "kept.mac", prepare + "setlayer@ 0\nhpgl_in@ 0, 0, 0, \"in.plt\"\n" + c.command +
                                                     "undo@\nsetsaveasfile@ \"kept.pcb\"\n");
        EXPECT_EQ(e2e_run_program(dir, "/M alone.mac demo.pcb"), c.status) << frame_test::read_file(dir + "stderr.txt");
        EXPECT_EQ(e2e_run_program(dir, "/M kept.mac demo.pcb"), c.status) << frame_test::read_file(dir + "stderr.txt");
        const std::string alone = ur_masked(frame_test::read_file(dir + "alone.pcb"));
        ASSERT_NE(alone, "");
        EXPECT_EQ(ur_masked(frame_test::read_file(dir + "kept.pcb")), alone);
    }
}

}  // namespace
