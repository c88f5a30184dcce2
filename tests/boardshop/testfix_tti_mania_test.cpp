// The TTI and Mania bed-of-nails files of a few test points, compared with
// lines worked out by hand: TTI relative to the plates, P/S and sizes, no
// line for a deleted probe, net numbers only for nets with test points;
// Mania "U   40" and (1 in, 0.5 in) as X40 Y20, signs kept.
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

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kTmMil = 12700;
constexpr int kTmRound = 10;  // round 60 mils
constexpr int kTmRect = 11;   // rectangle 60 x 30 mils
constexpr int kTmSquare = 12;

class TfTesterFiles : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;
    NetRec* nets[3] = {};

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kTmRound, 1, 60 * kTmMil, 0, 0.0, nullptr, nullptr),
                  kTmRound);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kTmRect, 3, 60 * kTmMil, 30 * kTmMil, 0.0, nullptr,
                                            nullptr),
                  kTmRect);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kTmSquare, 2, 40 * kTmMil, 0, 0.0, nullptr, nullptr),
                  kTmSquare);
        const char* names[] = {"A", "EMPTY", "C"};
        for (int i = 0; i < 3; ++i)
            nets[i] = net_create(state, net_list(state), names[i]);
        state->current_editor = kEditorCam;
        str_copy_n(state->file_names[kEditorCam], dir.file("board.pcb").c_str(), kPathSize);
    }
    void TearDown() override
    {
        tf_fixture_clear(state, tf_top_fixture(state));
        tf_fixture_clear(state, tf_bottom_fixture(state));
        net_remove_all(state, net_list(state), 1);
        apt_table_reset(state->apertures);
        state->file_names[kEditorCam][0] = '\0';
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    TestPoint* test_point(NetRec* net, int x, int y, int side, int objcode, int aperture)
    {
        TestPoint* tp = tp_new();
        tp->id = tf_next_id(net_test_points(net));
        tp->x = tp->obj_x = x * kTmMil;
        tp->y = tp->obj_y = y * kTmMil;
        tp->side = side;
        tp->probed_side = 3;
        tp->objcode = objcode;
        tp->aperture = aperture;
        tp->net = net;
        tp_add(state, net_test_points(net), tp);
        return tp;
    }
    void probe(::Fixture* f, int id, int tip_x, int tip_y, int top_x, int top_y)
    {
        ProbePin* pin = tf_pin_new();
        pin->id = id;
        pin->side = tf_fixture_side(f);
        pin->tip_x = tip_x * kTmMil;
        pin->tip_y = tip_y * kTmMil;
        pin->top_x = top_x * kTmMil;
        pin->top_y = top_y * kTmMil;
        tf_pin_append(state, tf_fixture_probes(f), pin);
    }
    void plate(::Fixture* f, int left, int top, int right, int bottom)
    {
        FixturePlate* p = tf_plate_new();
        p->id = 1;
        p->type = 1;
        p->dimension[0] = left * kTmMil;
        p->dimension[1] = top * kTmMil;
        p->dimension[2] = right * kTmMil;
        p->dimension[3] = bottom * kTmMil;
        tf_plate_append(tf_fixture_plates(f), p);
    }
};

TEST_F(TfTesterFiles, TtiLines)
{
    ::Fixture* top = tf_top_fixture(state);
    ::Fixture* bottom = tf_bottom_fixture(state);
    plate(top, 100, 2000, 2000, 50);
    plate(bottom, 10, 2000, 2000, 20);
    probe(top, 1, 600, 450, 650, 500);
    probe(bottom, 1, 710, 820, 700, 800);
    TestPoint* a = test_point(nets[0], 600, 450, 1, 1, kTmRound);  // probed from the top, a thru pin
    a->probed = 1;
    a->probed_side = 1;
    TestPoint* b = test_point(nets[0], 700, 800, 3, 3, kTmRect);  // thru, probed from the bottom
    b->probed = 1;
    b->probed_side = 2;
    TestPoint* gone = test_point(nets[0], 900, 900, 1, 1, kTmRound);  // its probe was deleted
    gone->probed = 7;
    gone->probed_side = 1;
    test_point(nets[2], 300, 250, 2, 4, kTmRect);     // unprobed pad on the bottom
    test_point(nets[2], 1234, 567, 3, 2, kTmSquare);  // unprobed SMT pin, thru: top; a square has no size
    test_point(nets[2], 1, 1, 5, 1, kTmRound);        // no side: no line
    const std::string path = dir.file("out.ttu");
    state->command->macro_running = 1;
    EXPECT_EQ(mc_bn_export_tti(state, path.c_str()), 1);
    state->command->macro_running = 0;
    EXPECT_EQ(frame_test::read_file(path), "T,X500,Y400,X5.50,Y4.50,1,P,X60\n"
                                           "B,X700,Y800,X6.90,Y7.80,1,P,X60,Y30\n"
                                           "B,X290,Y230,M,M,2,S,X60,Y30\n"
                                           "T,X1134,Y517,M,M,2,S\n");
}

// Outside a macro: the drill question after a complete file (Cancel runs
// nothing), the error for a file that cannot be made.
TEST_F(TfTesterFiles, TtiBoxes)
{
    test_point(nets[0], 100, 100, 1, 1, -1);
    const std::string path = dir.file("out.ttu");
    plat::expect_box("Net list has been exported to " + path +
                         ". \nDo you want to export fixture drills now?\nOr you can do it later through "
                         "File->Export->Plate Drills",
                     plat::IDCANCEL);
    EXPECT_EQ(mc_bn_export_tti(state, path.c_str()), 1);
    EXPECT_EQ(frame_test::read_file(path), "T,X100,Y100,M,M,1,P\n");
    plat::expect_box("Write error, export aborted.", plat::IDOK);
    EXPECT_EQ(mc_bn_export_tti(state, dir.file("missing/out.ttu").c_str()), 0);
    plat::expect_box("Write error, export aborted.", plat::IDOK);
    EXPECT_EQ(mc_bn_export_tti(state, ""), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// The set-up proposes the design's name and 40; OK posts the export of
// folder + name, which writes every test point scaled, signs kept.
TEST_F(TfTesterFiles, ManiaThroughItsSetup)
{
    test_point(nets[0], 1000, 500, 1, 1, -1);
    test_point(nets[2], -250, 1000, 2, 4, -1);
    test_point(nets[2], 2000, 0, 3, 4, -1);
    const std::string folder = dir.path().substr(0, dir.path().size() - 1);
    plat::expect_dialog("TFMANOUTSETUP_DLG", {plat::ui::call([&](plat::HWND dlg) {
                                                  char text[kPathSize] = "";
                                                  plat::GetDlgItemText(dlg, kManiaDlgName, text, sizeof text);
                                                  EXPECT_STREQ(text, "board");
                                                  plat::GetDlgItemText(dlg, kManiaDlgScale, text, sizeof text);
                                                  EXPECT_STREQ(text, " 40.0");
                                              }),
                                              plat::ui::type(kManiaDlgPath, folder), plat::ui::type(kManiaDlgName, "job"),
                                              plat::ui::click(kManiaDlgOk)});
    plat::expect_box("Mania test File has been output as " + folder + "/job.", plat::IDOK);
    EXPECT_EQ(mania_export_cmd(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(frame_test::read_file(dir.file("job")), "U   40\nX40 Y20\nX-10 Y40\nX80 Y0\n");
}

}  // namespace
