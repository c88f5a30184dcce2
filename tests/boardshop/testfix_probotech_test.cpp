// The open/short test text of three nets, compared with lines worked out by
// hand: labels only for nets with test points, brackets by side, a line
// kept below 79 characters with eight-blank continuations, one short line
// per adjacent pair; the neutral file, the PROBOTECH files by kind and
// side, and the neutral file's set-up posting its export.
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/testdriver.h"
#include "testfix/testfix.h"

#include "design_fixture.h"
#include "frame_test_util.h"
#include "testfix_ipc_util.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kPtMil = 12700;
constexpr int kPtPad = 10;  // round 60 mils

// GND: seven top test points along y = 100 and a pad at (100, 100); EMPTY:
// none; SIG: a bottom and a thru test point, a pad at (150, 150), 10.7 mils
// from GND's pad.
class TfOpenShort : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;
    ipc_test::GraphicLayers graphic;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        graphic.take(state);
        LayerRec* top = lyr_put_type(lyr_find(state->current_list, 0), 0);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kPtPad, 1, 60 * kPtMil, 0, 0.0, nullptr, nullptr),
                  kPtPad);
        NetRec* gnd = net_create(state, net_list(state), "GND");
        net_create(state, net_list(state), "EMPTY");
        NetRec* sig = net_create(state, net_list(state), "SIG");
        pad_create(state, net_pads(gnd), 100 * kPtMil, 100 * kPtMil, top, kPtPad, gnd, 1);
        pad_create(state, net_pads(sig), 150 * kPtMil, 150 * kPtMil, top, kPtPad, sig, 1);
        for (int i = 1; i <= 7; ++i)
            test_point(gnd, i * 100 * kPtMil, 100 * kPtMil, 1);
        test_point(sig, 150 * kPtMil, 300 * kPtMil, 2);
        test_point(sig, -55 * kPtMil / 10, 0, 3);
        state->current_editor = kEditorCam;
        str_copy_n(state->file_names[kEditorCam], dir.file("board.pcb").c_str(), kPathSize);
        mc_flyprobe_init(state);
    }
    void TearDown() override
    {
        net_remove_all(state, net_list(state), 1);
        apt_table_reset(state->apertures);
        graphic.give_back(state);
        state->file_names[kEditorCam][0] = '\0';
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    void test_point(NetRec* net, std::int32_t x, std::int32_t y, int side)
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
};

const char* const kOpenLines = "net=0 cap=0 <100,100> <200,100> <300,100> <400,100> <500,100> <600,100> \n"
                               "        <700,100> \n"
                               "net=1 cap=0 [150,300] (-5,0) \n";
const char* const kShortLines = "net=0/1 cap=0 <100,100> [150,300] \n";
const char* const kShortHeader = "test=SHORTS\nfirstpoint=(firstxy)\nsecondpoint=(stepxy)\nuplimit=4\nlolimit=null\n"
                                 "instrument=R]T\n";

TEST_F(TfOpenShort, NeutralFile)
{
    const std::string path = dir.file("job.tst");
    plat::expect_box(path + " has been written. ", plat::IDOK);
    EXPECT_EQ(mc_flyprobe_export_zem(state, path.c_str()), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(frame_test::read_file(path), std::string("Korvel_Test_Neutral_File\nver1.0\nOPEN_TEST\n") + kOpenLines +
                                               "END_OPEN_TEST\nSHORT_TEST\n" + kShortLines + "END_SHORT_TEST\n");
    std::string text = frame_test::read_file(path);
    for (std::size_t at = 0, next; at < text.size(); at = next + 1) {
        next = text.find('\n', at);
        EXPECT_LT(next - at, 79u) << text.substr(at, next - at);
    }
}

// Short test from the bottom: only BOT.SHT; both from the top: two files
// and one message naming both.
TEST_F(TfOpenShort, ProbotechFilesByKindAndSide)
{
    state->command->macro_running = 1;
    EXPECT_EQ(mc_flyprobe_export_probotech(state, dir.path().c_str(), 2, 2), 1);
    state->command->macro_running = 0;
    EXPECT_EQ(frame_test::read_file(dir.file("BOT.SHT")), std::string(kShortHeader) + kShortLines);
    for (const char* other : {"BOT.OPN", "TOP.OPN", "TOP.SHT"})
        EXPECT_FALSE(frame_test::exists(dir.file(other))) << other;

    plat::expect_box(dir.file("TOP.OPN") + " has been written. \n" + dir.file("TOP.SHT") + " has been written.",
                     plat::IDOK);
    EXPECT_EQ(mc_flyprobe_export_probotech(state, dir.path().c_str(), 3, 1), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(frame_test::read_file(dir.file("TOP.OPN")),
              std::string("test=OPENS\nfirstpoint=(firstxy)\nsecondpoint=(stepxy)\nuplimit=4\nlolimit=null\n"
                          "instrument=R]T\n") +
                  kOpenLines);
    plat::expect_box("Write error, export aborted.", plat::IDOK);
    EXPECT_EQ(mc_flyprobe_export_probotech(state, dir.file("missing/").c_str(), 1, 1), 0);
}

// The neutral set-up proposes the design's folder and name and posts the
// export of folder + name + ".tst".
TEST_F(TfOpenShort, NeutralSetupPostsTheExport)
{
    plat::expect_dialog("TFACTOUTSETUP_DLG", {plat::ui::call([&](plat::HWND dlg) {
                                                  char text[kPathSize] = "";
                                                  plat::GetDlgItemText(dlg, kPtDlgName, text, sizeof text);
                                                  EXPECT_STREQ(text, "board");
                                              }),
                                              plat::ui::click(kPtDlgOk)});
    plat::expect_box(" has been written. ", plat::IDOK);
    EXPECT_EQ(zem_export_cmd(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_TRUE(frame_test::exists(dir.file("board.tst")));
}

}  // namespace
