// The Circuit-Line export of a small two-fixture design: the .CL test file
// and the .APF parameter file against lines worked out by hand (date
// masked), the drill, map and plot commands it posts, output formats the
// same before and after, the maps and the plot read back by gerbv; the
// failures it reports; the set-up dialog.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/testdriver.h"
#include "testfix/testfix.h"

#include "design_fixture.h"
#include "frame_test_util.h"
#include "testfix_setup_util.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kClMil = 12700;

struct Posted {
    int id, a1;
    std::string text;
};
std::vector<Posted> g_posted;

void record_post(AppState*, int id, int a1, const char* text) { g_posted.push_back({id, a1, text ? text : ""}); }

bool exists(const std::string& path) { return std::ifstream(path).good(); }

std::string one_line(std::string text)
{
    std::erase(text, '\n');
    std::erase(text, '\r');
    return text;
}

int count_of(const std::string& text, const char* what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// the draws gerbv reads from a file (written back as RS-274X), -1 when it
// cannot read it; the files are RS-274D, so gerbv warns of the missing
// format and apertures (those are in the .APF) but must read every draw
int gerbv_draws(const std::string& file)
{
    const std::string out = file + ".gbx", err = file + ".err";
    const std::string cmd =
        std::string(KORVEL_GERBV) + " -x rs274x -o '" + out + "' '" + file + "' 2> '" + err + "'";
    if (std::system(cmd.c_str()) != 0)
        return -1;
    const std::string errors = frame_test::read_file(err);
    if (errors.find("Unknown file type") != std::string::npos || errors.find("Could not read") != std::string::npos)
        return -1;
    const std::string text = frame_test::read_file(out);
    return count_of(text, "D01*");
}

// the flashes gerbv reads from a drill file, -1 when it cannot read it
int gerbv_holes(const std::string& file)
{
    const std::string out = file + ".gbx", err = file + ".err";
    const std::string cmd =
        std::string(KORVEL_GERBV) + " -x rs274x -o '" + out + "' '" + file + "' 2> '" + err + "'";
    if (std::system(cmd.c_str()) != 0)
        return -1;
    const std::string errors = frame_test::read_file(err);
    if (errors.find("Unknown file type") != std::string::npos || errors.find("Could not read") != std::string::npos)
        return -1;
    return count_of(frame_test::read_file(out), "D03*");
}

std::string without_date(const std::string& text)
{
    const std::string head = "* Date         ";
    if (text.compare(0, head.size(), head) != 0)
        return "no date line: " + text;
    const std::size_t end = text.find('\n');
    return end == std::string::npos || end == head.size() ? "empty date: " + text : text.substr(end + 1);
}

class TfCircuitLine : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;
    NetRec* nets[3] = {};

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i)
            nets[i] = net_create(state, net_list(state), names[i]);
        state->current_editor = kEditorCam;
        str_copy_n(state->file_names[kEditorCam], dir.file("board.pcb").c_str(), kPathSize);
        g_posted.clear();
    }
    void TearDown() override
    {
        cmd_macro_set_trace(nullptr);
        state->command->macro_running = 0;
        tf_fixture_clear(state, tf_top_fixture(state));
        tf_fixture_clear(state, tf_bottom_fixture(state));
        net_remove_all(state, net_list(state), 1);
        apt_table_reset(state->apertures);
        state->file_names[kEditorCam][0] = '\0';
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    TestPoint* test_point(NetRec* net, int end_point, int probed, int probed_side)
    {
        TestPoint* tp = tp_new();
        tp->id = tf_next_id(net_test_points(net));
        tp->side = probed_side == 2 ? 2 : 1;
        tp->probed = probed;
        tp->probed_side = probed_side;
        tp->objcode = 4;
        tp->aperture = -1;
        tp->end_point = end_point;
        tp->net = net;
        tp_add(state, net_test_points(net), tp);
        return tp;
    }
    void probe(::Fixture* f, int id, int tip_x, int tip_y, int top_x, int top_y)
    {
        ProbePin* pin = tf_pin_new();
        pin->id = id;
        pin->side = tf_fixture_side(f);
        pin->tip_x = tip_x * kClMil;
        pin->tip_y = tip_y * kClMil;
        pin->top_x = top_x * kClMil;
        pin->top_y = top_y * kClMil;
        tf_pin_append(state, tf_fixture_probes(f), pin);
    }
    void grid(::Fixture* f, int origin, int step)
    {
        FixtureGrid* g = tf_grid_new();
        g->origin_x = g->origin_y = origin * kClMil;
        g->spacing_x = g->spacing_y = step * kClMil;
        tf_grid_append(tf_fixture_grids(f), g);
    }
    void plate(::Fixture* f, int id, int type, bool drill_layer)
    {
        FixturePlate* p = tf_plate_new();
        p->id = id;
        p->type = type;
        tf_plate_append(tf_fixture_plates(f), p);
        if (drill_layer)
            layer(21, tf_plate_layer_name(id, tf_fixture_side(f)));
    }
    LayerRec* layer(int type, const char* name)
    {
        LayerRec* l = lyr_find(state->current_list, lyr_max_number(state->current_list) + 1);
        lyr_put_type(l, type);
        lyr_change_name(l, name);
        return l;
    }
    // Both fixtures with grids, probes and plates; three nets.
    void board()
    {
        ::Fixture* top = tf_top_fixture(state);
        ::Fixture* bottom = tf_bottom_fixture(state);
        grid(top, 0, 100);
        grid(bottom, 50, 50);
        probe(top, 1, 600, 450, 700, 500);
        probe(top, 2, 100, 100, 100, 100);
        probe(bottom, 1, 710, 820, 700, 800);
        probe(bottom, 2, 300, 250, 250, 250);
        plate(top, 1, 1, true);
        plate(top, 2, 2, true);
        plate(top, 3, 4, false);
        plate(top, 5, 3, true);
        plate(bottom, 1, 1, false);  // no drill layer: no file
        plate(bottom, 2, 2, true);
        test_point(nets[0], 0, 1, 2);  // written after the end point
        test_point(nets[0], 1, 1, 1);
        test_point(nets[1], 0, 2, 1);  // no end point: the net is left out
        test_point(nets[2], 1, 7, 1);  // its probe is gone
        test_point(nets[2], 0, 2, 2);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 0, 4, 40 * kClMil, 0, 0.0, nullptr, nullptr), 0);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 10, 1, 60 * kClMil, 60 * kClMil, 0.0, nullptr,
                                            nullptr),
                  10);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 11, 3, 60 * kClMil, 30 * kClMil, 0.0, nullptr,
                                            nullptr),
                  11);
    }
};

TEST_F(TfCircuitLine, FilesOfBothFixtures)
{
    board();
    LayerRec* top = layer(0, "TOPCU");  // a Top layer with one track, no Bottom layer
    DrawAttr attr = *state->attr;
    attr.layer = top;
    attr.dcode = 10;
    ListHead* track = vtx_list_new();
    vtx_append(track, 100 * kClMil, 100 * kClMil, 0);
    vtx_append(track, 200 * kClMil, 100 * kClMil, 0);
    ASSERT_NE(itm_add_line(state, dsn_item_list(state), track, &attr, nullptr, 1), nullptr);
    const OutputFormats before = state->settings->formats;
    ASSERT_EQ(mc_bn_circuitline_init(state), 1);
    mc_bn_exportcl_customer("ACME");
    mc_bn_exportcl_testedby("QA");
    cmd_macro_set_trace(record_post);
    state->command->macro_running = 1;
    const std::string d = dir.path();
    EXPECT_EQ(mc_bn_export_circuitline(state, d.c_str()), 1);
    cmd_macro_set_trace(nullptr);

    EXPECT_EQ(without_date(frame_test::read_file(d + "board.CL")), "* PCB NAME     board\n"
                                                                   "* CUSTOMER     ACME\n"
                                                                   "* TESTED BY    QA\n"
                                                                   "* UP STEP      100\n"
                                                                   "* DOWN STEP     50\n"
                                                                   "* NO. POINTS   4\n"
                                                                   "* NO. NETWORK  3\n"
                                                                   "* LABEL FORMAT 2\n"
                                                                   "*_\n"
                                                                   "@X  7Y  5 p1 L6.000-4.500\n"
                                                                   " X 13Y 15 n1 L13.200-15.400\n"
                                                                   " X  4Y  4 n3 L5.000-4.000\n"
                                                                   "* end.\n");
    EXPECT_EQ(frame_test::read_file(d + "board.APF"), "<HEADER>\nPARMFILE3\n<FILE LIST>\n"
                                                      "<FILE RECORD>UP.TOP/N\n0\n0\n2\n4\n"
                                                      "<FILE RECORD>UP.BOT/N\n0\n0\n2\n4\n"
                                                      "<FILE RECORD>UP.MP3/N\n0\n0\n2\n4\n"
                                                      "<FILE RECORD>DW.BOT/N\n0\n0\n2\n4\n"
                                                      "<FILE RECORD>" + d + "UP.MAP\n0\n0\n2\n4\n"
                                                      "<FILE RECORD>" + d + "DW.MAP\n0\n0\n2\n4\n"
                                                      "<FILE RECORD>" + d + "TOPPLOT.GBR\n0\n0\n2\n4\n"
                                                      "<FILE RECORD>" + d + "BOTPLOT.GBR\n0\n0\n2\n4\n"
                                                      "<AUXILIARY RECORD><APERTURES LIST>\n"
                                                      "10 10 40.000000 40.000000\n"
                                                      "70 1 60.000000 60.000000\n"
                                                      "71 2 60.000000 30.000000\n");

    // the drill format goes to slot 1 before the first drill file
    const int plate1 = lyr_number(lyr_find_by_name(state->current_list, "TFTPLATE_1"));
    std::vector<std::string> seen;
    for (const Posted& p : g_posted)
        if (p.id == 10600 || p.id == 10187)
            seen.push_back(std::to_string(p.id) + " " + std::to_string(p.a1) + " " + p.text);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], "10187 1 ");
    EXPECT_EQ(seen[1], "10600 " + std::to_string(plate1) + " " + d + "UP.TOP");
    std::vector<std::string> paths;
    for (const Posted& p : g_posted)
        if (p.id == 10600 || p.id == 10055)
            paths.push_back(p.text.substr(d.size()));
    EXPECT_EQ(paths, (std::vector<std::string>{"UP.TOP", "UP.BOT", "UP.MP3", "DW.BOT", "UP.MAP", "DW.MAP",
                                               "TOPPLOT.GBR"}));
    EXPECT_EQ(std::memcmp(&before, &state->settings->formats, sizeof before), 0);
    EXPECT_EQ(lyr_find_by_name(state->current_list, "TFCLOUT_TEMPLYR"), nullptr);
    EXPECT_FALSE(exists(d + "BOTPLOT.GBR"));

    // maps: a line from each probe's top to its tip (2.3 inch, no aperture);
    // the zero-length probe draws nothing
    EXPECT_EQ(one_line(frame_test::read_file(d + "UP.MAP")), "X700Y500D02*G01X600Y450D01*M02*");
    EXPECT_EQ(one_line(frame_test::read_file(d + "DW.MAP")),
              "X700Y800D02*G01X710Y820D01*X250Y250D02*G01X300D01*M02*");
    if (!std::string(KORVEL_GERBV).empty()) {
        EXPECT_EQ(gerbv_draws(d + "UP.MAP"), 1);
        EXPECT_EQ(gerbv_draws(d + "DW.MAP"), 2);
        EXPECT_EQ(gerbv_draws(d + "TOPPLOT.GBR"), 1) << frame_test::read_file(d + "TOPPLOT.GBR");
    }
}

// Reported failures: an empty folder, a test file that cannot be made (no
// parameter file, no drills), a fixture with probes and no grid, a folder
// too long for its file names.
TEST_F(TfCircuitLine, Failures)
{
    board();
    ASSERT_EQ(mc_bn_circuitline_init(state), 1);
    cmd_macro_set_trace(record_post);
    struct Case {
        std::string folder, message;
    };
    const Case cases[] = {
        {"", "Write error, export aborted"},
        {dir.file("missing/"), "Write error, export aborted"},
        {dir.path() + std::string(300, 'x') + "/", "Write error, export aborted"},
        // fits as a folder, not with "board.CL" joined on
        {dir.path() + std::string(254 - dir.path().size(), 'x') + "/", "Write error, export aborted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        g_posted.clear();
        plat::expect_box(c.message, plat::IDOK);
        EXPECT_EQ(mc_bn_export_circuitline(state, c.folder.c_str()), 0);
        EXPECT_TRUE(g_posted.empty());
    }
    EXPECT_FALSE(exists(dir.file("board.APF")));

    // an existing folder that takes the PCB name but not the whole name:
    // refused, nothing written under a cut name
    const std::string deep = dir.path() + std::string(249 - dir.path().size(), 'd') + "/";
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    mc_bn_exportcl_jobname("averyveryverylongname");
    g_posted.clear();
    plat::expect_box("Write error, export aborted", plat::IDOK);
    EXPECT_EQ(mc_bn_export_circuitline(state, deep.c_str()), 0);
    EXPECT_TRUE(g_posted.empty());
    EXPECT_EQ(rmdir(deep.c_str()), 0);  // still empty
    mc_bn_exportcl_jobname("board");

    // a parameter file that cannot be made after a complete test file
    ASSERT_EQ(mkdir(dir.file("board.APF").c_str(), 0700), 0);
    plat::expect_box("Write error, export aborted", plat::IDOK);
    EXPECT_EQ(mc_bn_export_circuitline(state, dir.path().c_str()), 0);
    EXPECT_TRUE(exists(dir.file("board.CL")));
    ASSERT_EQ(rmdir(dir.file("board.APF").c_str()), 0);
    std::remove(dir.file("board.CL").c_str());

    tf_grids_clear(tf_fixture_grids(tf_bottom_fixture(state)));
    ASSERT_EQ(mc_bn_circuitline_init(state), 1);
    plat::expect_box("The bottom fixture has no grid step, export aborted", plat::IDOK);
    EXPECT_EQ(mc_bn_export_circuitline(state, dir.path().c_str()), 0);
    EXPECT_FALSE(exists(dir.file("board.CL")));
    EXPECT_EQ(plat::unexpected_report(), "");
}

// The set-up shows the design's name and "Not Named"; OK posts the three
// texts and the export of the folder with a separator added.
TEST_F(TfCircuitLine, ThroughItsSetup)
{
    const std::string folder = dir.path().substr(0, dir.path().size() - 1);
    plat::expect_dialog("TFCLOUTSETUP_DLG", {plat::ui::call([&](plat::HWND dlg) {
                                                 char text[kPathSize] = "";
                                                 plat::GetDlgItemText(dlg, kClDlgName, text, sizeof text);
                                                 EXPECT_STREQ(text, "board");
                                                 plat::GetDlgItemText(dlg, kClDlgCustomer, text, sizeof text);
                                                 EXPECT_STREQ(text, "Not Named");
                                                 plat::GetDlgItemText(dlg, kClDlgTestedBy, text, sizeof text);
                                                 EXPECT_STREQ(text, "Not Named");
                                             }),
                                             plat::ui::type(kClDlgPath, folder), plat::ui::type(kClDlgName, "job"),
                                             plat::ui::type(kClDlgTestedBy, "Lab"), plat::ui::click(kClDlgOk)});
    plat::expect_box("Circuit-Line test files have been output in " + folder + "/", plat::IDOK);
    EXPECT_EQ(cl_export_cmd(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    const std::string cl = without_date(frame_test::read_file(dir.file("job.CL")));
    EXPECT_EQ(cl.substr(0, cl.find("* UP STEP")), "* PCB NAME     job\n* CUSTOMER     Not Named\n* TESTED BY    Lab\n");
    EXPECT_TRUE(exists(dir.file("job.APF")));
}

// A folder that does not exist is refused when the field is left and the
// stored one comes back; Cancel posts no export.
TEST_F(TfCircuitLine, SetupRefusesAMissingFolder)
{
    ASSERT_EQ(mc_bn_circuitline_init(state), 1);
    cmd_macro_set_trace(record_post);
    plat::expect_dialog("TFCLOUTSETUP_DLG", {plat::ui::type(kClDlgPath, dir.file("missing")),
                                             plat::ui::type(kClDlgName, "job"),  // leaves the folder field
                                             plat::ui::call([&](plat::HWND dlg) {
                                                 char text[kPathSize] = "";
                                                 plat::GetDlgItemText(dlg, kClDlgPath, text, sizeof text);
                                                 EXPECT_EQ(std::string(text), dir.path());
                                             }),
                                             plat::ui::click(kClDlgCancel)});
    plat::expect_box("Path doesn't exist.", plat::IDOK);
    EXPECT_EQ(cl_export_cmd(state), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    for (const Posted& p : g_posted)
        EXPECT_NE(p.id, 10712) << p.text;
}

// A drilled top fixture: one drill file per drilled plate (Board UP.TOP,
// Grid UP.BOT), each with both probes' holes as gerbv reads them.
class TfCircuitLineDrills : public tf_setup::Design {
protected:
    frame_test::TempDir dir;
};

TEST_F(TfCircuitLineDrills, PlateDrillFiles)
{
    using tf_setup::mil;
    plates(top, 4);
    probe(top, definition(tf_rule_probe_defs(rule), mil(17))->id, mil(1000), mil(500));
    probe(top, definition(tf_rule_probe_defs(rule), mil(24))->id, mil(1100), mil(500));
    for (int d : {20, 30})
        add_drill(mil(d));
    ASSERT_EQ(tf_drill_fixture(state, top), 1);
    ASSERT_EQ(mc_bn_circuitline_init(state), 1);
    mc_bn_exportcl_jobname("drilled");
    state->command->macro_running = 1;
    EXPECT_EQ(mc_bn_export_circuitline(state, dir.path().c_str()), 1);
    state->command->macro_running = 0;
    const std::string apf = frame_test::read_file(dir.file("drilled.APF"));
    EXPECT_NE(apf.find("<FILE RECORD>UP.TOP/N\n0\n0\n2\n4\n<FILE RECORD>UP.BOT/N\n"), std::string::npos) << apf;
    if (!std::string(KORVEL_GERBV).empty())
        for (const char* name : {"UP.TOP", "UP.BOT"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(gerbv_holes(dir.file(name)), 2) << frame_test::read_file(dir.file(name));
        }
}

}  // namespace
