// The common road of the tester exports: the checks before an export, the
// two format selections keeping their kind, the save dialog of the one-file
// formats, and test points turned into flashes on three new layers (read
// back by gerbv).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "photoplot/photoplot.h"
#include "plat/testdriver.h"
#include "testfix/testfix.h"

#include "design_fixture.h"
#include "frame_test_util.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kTesMil = 12700;

// the log from the mark on (the main window stays open: no new test begins)
std::size_t tes_mark = 0;

std::vector<std::string> tes_posted()
{
    std::vector<std::string> out;
    for (std::size_t i = tes_mark; i < plat::ui_log().size(); ++i)
        if (plat::ui_log()[i].kind == "macro")
            out.push_back(plat::ui_log()[i].text);
    return out;
}

class TfExportSelect : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;
    NetRec* net = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        state->current_editor = kEditorCam;
        str_copy_n(state->file_names[kEditorCam], dir.file("board.pcb").c_str(), kPathSize);
        net = net_create(state, net_list(state), "N1");
        tf_export_kinds_reset();
    }
    void TearDown() override
    {
        tf_export_kinds_reset();
        tf_fixture_clear(state, tf_top_fixture(state));
        tf_fixture_clear(state, tf_bottom_fixture(state));
        net_remove_all(state, net_list(state), 1);
        state->file_names[kEditorCam][0] = '\0';
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    void test_point(std::int32_t x, std::int32_t y, int side)
    {
        TestPoint* tp = tp_new();
        tp->id = tf_next_id(net_test_points(net));
        tp->x = tp->obj_x = x;
        tp->y = tp->obj_y = y;
        tp->side = side;
        tp->probed_side = 3;
        tp->net = net;
        tp_add(state, net_test_points(net), tp);
    }
    void probe(::Fixture* f)
    {
        ProbePin* pin = tf_pin_new();
        pin->id = 1;
        pin->side = tf_fixture_side(f);
        tf_pin_append(state, tf_fixture_probes(f), pin);
    }
};

// Flying probe and netlists need a test point; the bed of nails a pin, no
// violation and drilled fixtures; each refusal says why under "Info".
TEST_F(TfExportSelect, ChecksRefuseWhatIsNotReady)
{
    struct Case {
        const char* name;
        int mode;
        const char* box;
    };
    const Case empty[] = {
        {"flying probe", 1, "Please create test point first."},
        {"netlists", 3, "Please create test point first."},
        {"bed of nails", 2, "There is no test probe in fixture."},
    };
    for (const Case& c : empty) {
        tes_mark = plat::ui_log().size();
        plat::expect_box(c.box, plat::IDOK);
        EXPECT_EQ(tf_export_check(state, c.mode), 0) << c.name;
        EXPECT_EQ(plat::unexpected_report(), "") << c.name;
    }
    test_point(100 * kTesMil, 100 * kTesMil, 1);
    tes_mark = plat::ui_log().size();
    EXPECT_EQ(tf_export_check(state, 1), 1);
    EXPECT_EQ(tf_export_check(state, 3), 1);
    EXPECT_EQ(plat::unexpected_report(), "");

    // one probe, not drilled (or moved since): the check's summary, then the drilling message
    ::Fixture* top = tf_top_fixture(state);
    probe(top);
    tes_mark = plat::ui_log().size();
    plat::expect_box("No violations found", plat::IDOK);
    plat::expect_box("There are probes that either have not been drilled, \nwere moved, or have been deleted. \n"
                     "Please run the Drill function first.",
                     plat::IDOK);
    EXPECT_EQ(tf_export_check(state, 2), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    top->drilled = 1;
    tes_mark = plat::ui_log().size();
    plat::expect_box("No violations found", plat::IDOK);
    plat::expect_box("Please run the Drill function first.", plat::IDOK);
    EXPECT_EQ(tf_export_check(state, 2), 0) << "moved after drilling";
    EXPECT_EQ(plat::unexpected_report(), "");
    top->drilled = 2;
    tes_mark = plat::ui_log().size();
    plat::expect_box("No violations found", plat::IDOK);
    EXPECT_EQ(tf_export_check(state, 2), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Each selection starts on its kept kind (TTI, Integri-test at first), OK
// keeps the checked kind for the next time and runs it; Cancel runs nothing.
TEST_F(TfExportSelect, SelectionsKeepTheirKind)
{
    auto checked = [](int id) {
        return plat::ui::call([id](plat::HWND dlg) { EXPECT_EQ(plat::IsDlgButtonChecked(dlg, id), plat::BST_CHECKED); });
    };
    tes_mark = plat::ui_log().size();
    plat::expect_dialog("TFOUT_FPEXPORTSEL_DLG", {checked(kTfFpSelIntegritest), plat::ui::click(kTfFpSelProbot),
                                                  plat::ui::click(kTfFpSelOk)});
    // Probot's command refuses a design without test points
    plat::expect_box("Please create test points first.", plat::IDOK);
    cmd_fp_export_choose(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(tf_export_kept_kind(1), kTfExportProbot);

    tes_mark = plat::ui_log().size();
    plat::expect_dialog("TFOUT_FPEXPORTSEL_DLG", {checked(kTfFpSelProbot), plat::ui::click(kTfFpSelCancel)});
    EXPECT_EQ(cmd_fp_export_choose(state), 0);
    EXPECT_EQ(plat::unexpected_report(), "") << "Cancel runs nothing";
    EXPECT_EQ(tf_export_kept_kind(1), kTfExportProbot);

    // bed of nails: TTI asks for its file and posts its export with the path
    tes_mark = plat::ui_log().size();
    plat::expect_dialog("TFOUT_BNEXPORTSEL_DLG", {checked(kTfBnSelTti), plat::ui::click(kTfBnSelOk)});
    plat::expect_file("Export TTI Tester Data", {dir.file("out.ttu")});
    plat::expect_box("Do you want to export fixture drills now?", plat::IDCANCEL);
    cmd_bn_export_choose(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(tes_posted(), (std::vector<std::string>{"bn_export_tti@ " + dir.file("out.ttu")}));
    EXPECT_EQ(tf_export_kept_kind(2), kTfExportTti);

    // Mania runs its own set-up; ECT and the entry without a format do nothing
    tes_mark = plat::ui_log().size();
    plat::expect_dialog("TFOUT_BNEXPORTSEL_DLG", {plat::ui::click(kTfBnSelMania), plat::ui::click(kTfBnSelOk)});
    plat::expect_dialog("TFMANOUTSETUP_DLG", {plat::ui::click(kManiaDlgCancel)});
    EXPECT_EQ(cmd_bn_export_choose(state), 0);
    EXPECT_EQ(tf_export_kept_kind(2), kTfExportMania);
    EXPECT_EQ(tf_export_run(state, kTfExportEct), 0);
    EXPECT_EQ(tf_export_run(state, kTfExportNone), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(tes_posted(), (std::vector<std::string>{"bn_mania_init@"})) << "Cancel in the set-up exports nothing";
}

// The netlist kinds' save dialog is titled per form; the chosen file gets
// the test-point netlist. A cancelled dialog posts nothing.
TEST_F(TfExportSelect, NetlistKindsAskForTheFileAndPostTheirExport)
{
    test_point(100 * kTesMil, 100 * kTesMil, 1);
    struct Case {
        int kind;
        const char* title;
        const char* token;
    };
    const Case cases[] = {{kTfExportIpc356, "Export Netlist IPC-D356", "export_ipc356_testpt@ "},
                          {kTfExportIpc356A, "Export Netlist IPC-D356A", "export_ipc356A_testpt@ "}};
    for (const Case& c : cases) {
        const std::string out = dir.file(std::string("tp") + std::to_string(c.kind) + ".net");
        tes_mark = plat::ui_log().size();
        plat::expect_file(c.title, {out});
        EXPECT_EQ(tf_export_run(state, c.kind), 1);
        EXPECT_EQ(plat::unexpected_report(), "") << c.title;
        EXPECT_EQ(tes_posted(), (std::vector<std::string>{c.token + out})) << c.title;
        EXPECT_TRUE(frame_test::exists(out)) << c.title;
    }
    tes_mark = plat::ui_log().size();
    plat::expect_cancel("Export Netlist IPC-D356");
    EXPECT_EQ(tf_export_run(state, kTfExportIpc356), 1);
    EXPECT_TRUE(tes_posted().empty());
    // a kind with its own title
    state->file_names[kEditorCam][0] = '\0';
    char path[kPathSize] = "";
    tes_mark = plat::ui_log().size();
    plat::expect_file("Export ATG Tester Data", {dir.file("x.les")});
    EXPECT_EQ(tf_export_file_dialog(nullptr, path, kTfExportAtg), 0);
    EXPECT_EQ(std::string(path), dir.file("x.les"));
}

// Three new layers at the end (top, bottom, thru); one flash per test point
// on the layer of its side, which gerbv reads back; the box names the layers.
TEST_F(TfExportSelect, TestPointsBecomeFlashesOnThreeNewLayers)
{
    ASSERT_EQ(apt_table_set_from_params(state->apertures, 10, 1, 40 * kTesMil, 0, 0.0, nullptr, nullptr), 10);
    state->attr->dcode = 10;
    test_point(500 * kTesMil, 500 * kTesMil, 1);
    test_point(1000 * kTesMil, 500 * kTesMil, 1);
    test_point(500 * kTesMil, 1000 * kTesMil, 2);
    test_point(1500 * kTesMil, 1500 * kTesMil, 3);
    const int before = lyr_count(state->current_list);
    tes_mark = plat::ui_log().size();
    std::string box;
    plat::expect_box("Info", plat::IDOK);
    EXPECT_EQ(mc_testpt2gerber(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "box")
            box = e.text;
    ASSERT_EQ(lyr_count(state->current_list), before + 3);
    LayerRec* layers[3];
    char labels[3][64];
    for (int i = 0; i < 3; ++i) {
        layers[i] = lyr_nth(state->current_list, before + i);
        lyr_label(layers[i], labels[i]);
    }
    EXPECT_EQ(box, std::string("Top test points -> ") + labels[0] + " \nBottom test points -> " + labels[1] +
                       " \nThru test points -> " + labels[2]);
    const int expected[3] = {2, 1, 1};
    for (int i = 0; i < 3; ++i) {
        int flashes = 0;
        for (PadNode* p = pad_first_on_layer(dsn_pad_list(state), layers[i]); p; p = pad_next_on_layer(p, layers[i]))
            ++flashes;
        EXPECT_EQ(flashes, expected[i]) << labels[i];
    }
    if (std::string(KORVEL_GERBV).empty())
        GTEST_SKIP() << "gerbv is missing";
    for (int i = 0; i < 3; ++i) {
        const std::string gbr = dir.file("tp" + std::to_string(i) + ".gbr");
        const std::string back = gbr + ".rs274x";
        ASSERT_EQ(gbr_export_sr274x(state, layers[i]->number, -1, gbr.c_str(), 0), 0);
        // gerbv writes the image it read: its flashes are its D03 operations
        const std::string cmd = std::string("'") + KORVEL_GERBV + "' -x rs274x -o '" + back + "' '" + gbr + "' 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        const std::string text = frame_test::read_file(back);
        int d03 = 0;
        for (std::size_t at = text.find("D03*"); at != std::string::npos; at = text.find("D03*", at + 1))
            ++d03;
        EXPECT_EQ(d03, expected[i]) << labels[i];
    }
}

// No test points still gives three empty layers; under a macro no box.
TEST_F(TfExportSelect, NoTestPointsStillAddsThreeLayers)
{
    const int before = lyr_count(state->current_list);
    state->command->macro_running = 1;
    tes_mark = plat::ui_log().size();
    EXPECT_EQ(mc_testpt2gerber(state), 1);
    state->command->macro_running = 0;
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(lyr_count(state->current_list), before + 3);
}

}  // namespace
