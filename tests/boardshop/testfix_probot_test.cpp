// The Probot file set of a small board, compared with files worked out by
// hand: points in columns by x with their sides (100.55 mil -> 10100,
// 100.54 -> 10000, y negated), nets in the order of their first points,
// adjacency, alignment pins; the RAID files; old files removed; and the
// command with its dialog (Cancel at the replace question keeps the files).
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/commdlg.h"
#include "plat/testdriver.h"
#include "testfix/testfix.h"

#include "design_fixture.h"
#include "frame_test_util.h"
#include "testfix_ipc_util.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kPbtMil = 12700;
constexpr int kPbtPad = 10;    // round 60 mils
constexpr int kPbtTrack = 11;  // round 20 mils

// the log from the mark on (the main window stays open: no new test begins)
std::size_t pbt_mark = 0;

std::vector<std::string> pbt_posted()
{
    std::vector<std::string> out;
    for (std::size_t i = pbt_mark; i < plat::ui_log().size(); ++i)
        if (plat::ui_log()[i].kind == "macro")
            out.push_back(plat::ui_log()[i].text);
    return out;
}

std::string pbt_box()
{
    std::string text;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "box")
            text = e.caption + ": " + e.text;
    return text;
}

// Nets made in the order VCC, CLK, GND; GND's points come first in the file.
// Pads (60 mils, top): GND at (100, 100), CLK at (170, 100) -- 10 mils
// apart, adjacent --, VCC at (300, 100) on the bottom.
class TfProbot : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;
    ipc_test::GraphicLayers graphic;
    LayerRec* top = nullptr;
    LayerRec* inner = nullptr;
    LayerRec* bottom = nullptr;
    NetRec* vcc = nullptr;
    NetRec* clk = nullptr;
    NetRec* gnd = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        graphic.take(state);
        top = lyr_put_type(lyr_find(state->current_list, 0), 0);
        inner = lyr_put_type(lyr_find(state->current_list, 1), 1);
        bottom = lyr_put_type(lyr_find(state->current_list, 2), 3);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kPbtPad, 1, 60 * kPbtMil, 0, 0.0, nullptr, nullptr),
                  kPbtPad);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kPbtTrack, 1, 20 * kPbtMil, 0, 0.0, nullptr, nullptr),
                  kPbtTrack);
        vcc = net_create(state, net_list(state), "VCC");
        clk = net_create(state, net_list(state), "CLK");
        gnd = net_create(state, net_list(state), "GND");
        pad_create(state, net_pads(gnd), 100 * kPbtMil, 100 * kPbtMil, top, kPbtPad, gnd, 1);
        pad_create(state, net_pads(clk), 170 * kPbtMil, 100 * kPbtMil, top, kPbtPad, clk, 1);
        pad_create(state, net_pads(vcc), 300 * kPbtMil, 100 * kPbtMil, bottom, kPbtPad, vcc, 1);
        DrawAttr attr{top, kPbtTrack, 0x80, -1};
        ListHead* v = vtx_list_new();
        vtx_append(v, 100 * kPbtMil, 100 * kPbtMil, 0);
        vtx_append(v, 100 * kPbtMil, 200 * kPbtMil, 0);
        ASSERT_NE(itm_add_line(state, net_items(gnd), v, &attr, gnd, 1), nullptr);
        // 100.55 and 100.54 mils: one column each
        test_point(gnd, 1276985, 100 * kPbtMil, 1, 1276985);
        test_point(gnd, 1276858, 100 * kPbtMil, 1, 1276858);
        test_point(clk, 170 * kPbtMil, 100 * kPbtMil, 3, 170 * kPbtMil);
        test_point(vcc, 300 * kPbtMil, 100 * kPbtMil, 1, 300 * kPbtMil);
        test_point(vcc, 300 * kPbtMil, 100 * kPbtMil, 2, 300 * kPbtMil);
        // the same place and side from another object: one point
        test_point(vcc, 300 * kPbtMil, 100 * kPbtMil, 1, 301 * kPbtMil);
        ListHead* pins = tf_align_pin_list(state);
        align_pin_new(state, pins, 1, 3, -1, 10 * kPbtMil, 10 * kPbtMil);
        align_pin_new(state, pins, 1, 3, -1, 1000 * kPbtMil, 20 * kPbtMil);
        state->current_editor = kEditorCam;
        str_copy_n(state->file_names[kEditorCam], dir.file("board.pcb").c_str(), kPathSize);
        fp_settings_reset(state);
    }
    void TearDown() override
    {
        align_pin_list_clear(state, tf_align_pin_list(state));
        net_remove_all(state, net_list(state), 1);
        apt_table_reset(state->apertures);
        fp_rule_reset(fp_rule_of(state));
        graphic.give_back(state);
        state->file_names[kEditorCam][0] = '\0';
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    void test_point(NetRec* net, std::int32_t x, std::int32_t y, int side, std::int32_t obj_x)
    {
        TestPoint* tp = tp_new();
        tp->id = tf_next_id(net_test_points(net));
        tp->x = x;
        tp->y = tp->obj_y = y;
        tp->obj_x = obj_x;
        tp->side = side;
        tp->probed_side = 3;
        tp->net = net;
        tp_add(state, net_test_points(net), tp);
    }
    std::string file(const char* ext) { return frame_test::read_file(dir.file(std::string("job") + ext)); }
    int dcode(int index) { return apt_dcode_of_index(index); }
};

TEST_F(TfProbot, FileSetEqualsTheHandWorkedFiles)
{
    pbt_mark = plat::ui_log().size();
    plat::expect_box("Probot Export", plat::IDOK);
    EXPECT_EQ(fp_export(state, dir.file("job").c_str()), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(pbt_box(), "Probot Export: Files for Job <job> have been successfully written to \n<" +
                             dir.path().substr(0, dir.path().size() - 1) + ">.");
    EXPECT_EQ(file(".hls"), "0 SWAPPED_SIGN_Y 100 2\n"
                            "Null 0 0\n"
                            "4 1000 -1000 100000 -2000 \n"
                            "10000 -10000 0\n"
                            "10100 -10000 0\n"
                            "17000 -10000 0\n"
                            "30000 -10000 0\n"
                            "30000 -10000 0\n");
    EXPECT_EQ(file(".sde"), "1\n1\n3\n1\n2\n");
    EXPECT_EQ(file(".net"), "2 4\n0\n1\n2\n3\n4\nN0000 1 0\nN0001 0 2\nN0002 1 3\n");
    EXPECT_EQ(file(".adj"), "0\n0\n1\n-1\n");
    EXPECT_EQ(file(".ep"), "-32767\n");
    EXPECT_FALSE(frame_test::exists(dir.file("job.apl"))) << "RAID files only on request";
    EXPECT_FALSE(frame_test::exists(dir.file("job.1")));
}

// Without swap-Y and with double-sided alignment (two pins each side); the
// thru pins no longer count.
TEST_F(TfProbot, DoubleSidedAlignmentWithoutSwap)
{
    FpRule* rule = fp_rule_of(state);
    rule->swap_y = 0;
    rule->align_both_sides = 1;
    ListHead* pins = tf_align_pin_list(state);
    align_pin_new(state, pins, 1, 1, -1, 1 * kPbtMil, 2 * kPbtMil);
    align_pin_new(state, pins, 1, 2, -1, 3 * kPbtMil, 4 * kPbtMil);
    align_pin_new(state, pins, 1, 1, -1, 5 * kPbtMil, 6 * kPbtMil);
    align_pin_new(state, pins, 1, 2, -1, 7 * kPbtMil, 8 * kPbtMil);
    align_pin_new(state, pins, 1, 1, -1, 9 * kPbtMil, 9 * kPbtMil);  // a third top pin: the bottom has two
    state->command->macro_running = 1;
    pbt_mark = plat::ui_log().size();
    EXPECT_EQ(fp_export(state, dir.file("job").c_str()), 1);
    state->command->macro_running = 0;
    EXPECT_EQ(plat::unexpected_report(), "") << "no box while a macro runs";
    const std::string head = "0 100 DOUBLE_SIDED_ALIGNMENT 2\n"
                             "Null 0 0\n"
                             "4 100 200 500 600 300 400 700 800 \n"
                             "10000 10000 0\n";
    EXPECT_EQ(file(".hls").substr(0, head.size()), head);
}

// The RAID files: apertures, one feature file per copper layer (top 1, inner
// 2, bottom 3) with flashes and segments of the job's nets in mils, y not
// negated; no NC layer, no drill list. An earlier export's numbered and
// named files go first; other files stay.
TEST_F(TfProbot, RaidFilesAndOldFilesRemoved)
{
    fp_rule_of(state)->raid = 1;
    frame_test::write_file(dir.file("job.7"), "old");
    frame_test::write_file(dir.file("job.dl"), "old");
    frame_test::write_file(dir.file("job.x7"), "kept");
    state->command->macro_running = 1;
    EXPECT_EQ(fp_export(state, dir.file("job").c_str()), 1);
    state->command->macro_running = 0;
    const std::string apl = file(".apl");
    EXPECT_NE(apl.find(std::to_string(dcode(kPbtPad)) + " C 60 60\n"), std::string::npos) << apl;
    EXPECT_NE(apl.find(std::to_string(dcode(kPbtTrack)) + " C 20 20\n"), std::string::npos) << apl;
    const std::string p = std::to_string(dcode(kPbtPad)), t = std::to_string(dcode(kPbtTrack));
    EXPECT_EQ(file(".1"), "F " + p + " 0 100.000 100.000 100.000 100.000\n" + "F " + p +
                              " 1 170.000 100.000 170.000 100.000\n" + "S " + t +
                              " 0 100.000 100.000 100.000 200.000\n");
    EXPECT_EQ(file(".2"), "");
    EXPECT_EQ(file(".3"), "F " + p + " 2 300.000 100.000 300.000 100.000\n");
    EXPECT_FALSE(frame_test::exists(dir.file("job.7")));
    EXPECT_FALSE(frame_test::exists(dir.file("job.dl")));
    EXPECT_EQ(frame_test::read_file(dir.file("job.x7")), "kept");
}

// No test points: nothing written, the job named in the message.
TEST_F(TfProbot, NoTestPointsWritesNothing)
{
    for (NetRec* n = net_first(state); n; n = net_next(n))
        while (auto* tp = static_cast<TestPoint*>(net_test_points(n)->first))
            tp_delete_no_undo(state, net_test_points(n), tp);
    pbt_mark = plat::ui_log().size();
    plat::expect_box("Files for Job <job> not written.", plat::IDOK);
    EXPECT_EQ(fp_export(state, dir.file("job").c_str()), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_FALSE(frame_test::exists(dir.file("job.hls")));
}

// "flyprobe_probotout@" sets the rule (default distance, swap-Y,
// alignment; RAID off) and exports: at 5 mils GND and CLK are not adjacent.
TEST_F(TfProbot, OneStepMacroSetsTheRule)
{
    fp_rule_of(state)->raid = 1;
    state->command->macro_running = 1;
    EXPECT_EQ(mc_flyprobe_probotout(state, 5 * kPbtMil, 0, 0, 0, dir.file("job").c_str()), 1);
    state->command->macro_running = 0;
    const FpRule* rule = fp_rule_of(state);
    EXPECT_EQ(rule->default_distance, 5 * kPbtMil);
    EXPECT_EQ(rule->swap_y, 0);
    EXPECT_EQ(rule->raid, 0);
    EXPECT_EQ(file(".adj"), "0\n");
    EXPECT_EQ(file(".hls").substr(0, 8), "0 100 2\n");
    EXPECT_FALSE(frame_test::exists(dir.file("job.apl")));
}

// The command refuses what is not ready, each with its own box.
TEST_F(TfProbot, CommandRefusals)
{
    pbt_mark = plat::ui_log().size();
    align_pin_list_clear(state, tf_align_pin_list(state));
    align_pin_new(state, tf_align_pin_list(state), 1, 1, -1, 0, 0);
    align_pin_new(state, tf_align_pin_list(state), 1, 2, -1, 0, 0);
    plat::expect_box("Please define two or three alignment pins first.", plat::IDOK);
    EXPECT_EQ(fp_probot_export_cmd(state), 0);
    align_pin_new(state, tf_align_pin_list(state), 1, 3, -1, 0, 0);
    align_pin_new(state, tf_align_pin_list(state), 1, 3, -1, 0, 0);
    state->file_names[kEditorCam][0] = '\0';
    plat::expect_box("Please load the design file.", plat::IDOK);
    EXPECT_EQ(fp_probot_export_cmd(state), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// The dialog proposes the design's folder and name; OK records the options
// and the export of the base path, which writes the files. Run again, the
// replace question's Cancel keeps the files and records no export.
TEST_F(TfProbot, DialogRecordsTheOptionsAndTheExport)
{
    const std::string folder = dir.path().substr(0, dir.path().size() - 1);
    pbt_mark = plat::ui_log().size();
    plat::expect_dialog("FLYPROBE_DLG", {plat::ui::call([&](plat::HWND dlg) {
                                             char text[kPathSize] = "";
                                             plat::GetDlgItemText(dlg, kFpDlgJobName, text, sizeof text);
                                             EXPECT_STREQ(text, "board");
                                             plat::GetDlgItemText(dlg, kFpDlgDir, text, sizeof text);
                                             EXPECT_EQ(std::string(text), folder);
                                             EXPECT_EQ(plat::IsDlgButtonChecked(dlg, kFpDlgTopToBottom),
                                                       plat::BST_CHECKED);
                                         }),
                                         plat::ui::click(kFpDlgBottomToTop), plat::ui::click(kFpDlgRaid),
                                         plat::ui::click(kFpDlgOk)});
    plat::expect_box("Probot Export", plat::IDOK);
    EXPECT_EQ(fp_probot_export_cmd(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    const std::string base = folder + "/board";
    EXPECT_EQ(pbt_posted(), (std::vector<std::string>{"flyprobe_setswapy@ 0", "flyprobe_setalign@ 0",
                                                      "flyprobe_setraid@ 1", "flyprobe_probotout2@ " + base}));
    EXPECT_EQ(frame_test::read_file(base + ".hls").substr(0, 8), "0 100 2\n");
    EXPECT_TRUE(frame_test::exists(base + ".apl"));

    frame_test::write_file(base + ".hls", "mine");
    pbt_mark = plat::ui_log().size();
    plat::expect_dialog("FLYPROBE_DLG", {plat::ui::click(kFpDlgOk)});
    plat::expect_box("These Probot files already exist. Do you want to replace them?", plat::IDCANCEL);
    EXPECT_EQ(fp_probot_export_cmd(state), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(frame_test::read_file(base + ".hls"), "mine");
    for (const std::string& line : pbt_posted())
        EXPECT_EQ(line.find("flyprobe_probotout2@"), std::string::npos) << line;
}

// Enter in a field moves the focus to the next control without closing the
// dialog; on a button it presses that button: Browse opens the folder
// dialog on the last folder that existed, and the folder chosen there goes
// into "Export to:" (a Cancel there leaves it); OK exports into it.
TEST_F(TfProbot, EnterMovesToTheNextControlAndBrowsePicksTheFolder)
{
    const std::string folder = dir.path().substr(0, dir.path().size() - 1);
    const std::string out = folder + "/out";
    ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);
    auto text_of = [](plat::HWND dlg, int id) {
        char text[kPathSize] = "";
        plat::GetDlgItemText(dlg, id, text, sizeof text);
        return std::string(text);
    };
    auto focus_is = [](int id) {
        return plat::ui::call([id](plat::HWND dlg) { EXPECT_EQ(plat::GetFocus(), plat::GetDlgItem(dlg, id)) << id; });
    };
    std::string start, second_start;
    pbt_mark = plat::ui_log().size();
    plat::expect_dialog("FLYPROBE_DLG",
                        {plat::ui::type(kFpDlgJobName, "job"), plat::ui::key(plat::VK_RETURN), focus_is(kFpDlgDir),
                         plat::ui::key(plat::VK_RETURN), focus_is(kFpDlgBrowse),
                         plat::ui::key(plat::VK_RETURN),  // presses Browse
                         plat::ui::call([&](plat::HWND dlg) { EXPECT_EQ(text_of(dlg, kFpDlgDir), out); }),
                         plat::ui::click(kFpDlgBrowse),  // cancelled
                         plat::ui::call([&](plat::HWND dlg) {
                             EXPECT_EQ(text_of(dlg, kFpDlgDir), out);
                             EXPECT_EQ(text_of(dlg, kFpDlgJobName), "job");
                         }),
                         plat::ui::click(kFpDlgOk)});
    plat::expect_folder(
        "folder", [&](plat::HWND b) { start = text_of(b, plat::kBrowseSelectionId); }, out);
    plat::expect_folder(
        "folder", [&](plat::HWND b) { second_start = text_of(b, plat::kBrowseSelectionId); }, "", false);
    plat::expect_box("Probot Export", plat::IDOK);
    EXPECT_EQ(fp_probot_export_cmd(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(start, folder) << "the folder dialog opens on the last folder that existed";
    EXPECT_EQ(second_start, out);
    const std::vector<std::string> posted = pbt_posted();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back(), "flyprobe_probotout2@ " + out + "/job");
    EXPECT_TRUE(frame_test::exists(out + "/job.hls"));
}

// A folder that does not exist is refused when left, and the last one that
// did comes back; an empty job name is refused.
TEST_F(TfProbot, DialogRefusesAMissingFolderAndAnEmptyName)
{
    const std::string folder = dir.path().substr(0, dir.path().size() - 1);
    pbt_mark = plat::ui_log().size();
    plat::expect_dialog("FLYPROBE_DLG",
                        {plat::ui::type(kFpDlgDir, (folder + "/missing").c_str()),
                         plat::ui::type(kFpDlgJobName, "board"),  // leaves the folder field
                         plat::ui::call([&](plat::HWND dlg) {
                             char text[kPathSize] = "";
                             plat::GetDlgItemText(dlg, kFpDlgDir, text, sizeof text);
                             EXPECT_EQ(std::string(text), folder);
                         }),
                         plat::ui::type(kFpDlgJobName, ""), plat::ui::click(kFpDlgOk),
                         plat::ui::type(kFpDlgJobName, "board"), plat::ui::click(kFpDlgCancel)});
    plat::expect_box("Path not exist.", plat::IDOK);
    plat::expect_box("Should give a job name.", plat::IDOK);
    EXPECT_EQ(fp_probot_export_cmd(state), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_TRUE(pbt_posted().empty());
}

}  // namespace
