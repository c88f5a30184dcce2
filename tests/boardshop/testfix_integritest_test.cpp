// The Integri-test files of three test points, compared with files worked
// out by hand: the standard form (thru as TOP, net numbers only for nets
// with test points) and the extended form through the set-up dialog (thru
// as THRU, no <SANDR> without step-and-repeat); the coordinate text in
// every unit, its whole integer part kept.
#include <string>
#include <vector>

#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/testdriver.h"
#include "testfix/testfix.h"

#include "design_fixture.h"
#include "frame_test_util.h"

#include <gtest/gtest.h>

namespace {

// Internal units in one mil, so the positions below can be read directly against the mils in the
// expected files.
constexpr std::int32_t kItMil = 12700;

class TfIntegritest : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // Recording stays off through the test and is turned on again only after TearDown has
        // removed the nets.
        undo_set_recording(0);
        NetRec* a = net_create(state, net_list(state), "A");
        // A net without test points between two that have some. The files number only nets with
        // points, so C comes out as 2, not 3.
        net_create(state, net_list(state), "EMPTY");
        NetRec* c = net_create(state, net_list(state), "C");
        test_point(a, 1000 * kItMil, 500 * kItMil, 1);
        // Half a mil below zero is cut towards zero but keeps its sign, giving "-0" in both files.
        // Side 3 is the thru case, written as 1 in the standard form and 0 in the extended one.
        test_point(a, 200 * kItMil, -kItMil / 2, 3);
        test_point(c, 300 * kItMil, 400 * kItMil, 2);
        align_pin_new(state, tf_align_pin_list(state), 1, 3, -1, 100 * kItMil, 100 * kItMil);
        state->current_editor = kEditorCam;
        // The dialog takes its proposed name "board" from this path, and the extended file is
        // written to the same directory.
        str_copy_n(state->file_names[kEditorCam], dir.file("board.pcb").c_str(), kPathSize);
        fp_it_settings_init(state, 1);
    }
    void TearDown() override
    {
        // Pairs with the call in SetUp. This and the removals below need state, so they come
        // before the base TearDown.
        fp_it_settings_init(state, 0);
        align_pin_list_clear(state, tf_align_pin_list(state));
        net_remove_all(state, net_list(state), 1);
        state->file_names[kEditorCam][0] = '\0';
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // Adds a point to the net's own list with the next id of that list. probed_side is 3 for every
    // point, so only side tells them apart by face.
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

TEST_F(TfIntegritest, StandardForm)
{
    const std::string path = dir.file("job");
    plat::expect_box("Integri-test test File has been output as " + path + ".net", plat::IDOK);
    EXPECT_EQ(fp_it_export(state, path.c_str()), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    // The file opens with ten lines, each a digit from 0 to 9 five times over: "0 0 0 0 0" down to
    // "9 9 9 9 9".
    std::string lead;
    for (int i = 0; i < 10; ++i)
        for (int k = 0; k < 5; ++k)
            lead += std::to_string(i) + (k < 4 ? " " : "\n");
    // Each point's line starts with its net number and its x and y in mils. The thru point ends in
    // "1 1" just as the top one does, and the line starting with -1 closes the file.
    EXPECT_EQ(frame_test::read_file(path + ".net"), lead + "1 1000 500 1 1\n"
                                                          "1 200 -0 1 1\n"
                                                          "2 300 400 2 2\n"
                                                          "-1 0 0 0 0\n");
}

TEST_F(TfIntegritest, ExtendedFormThroughTheDialog)
{
    plat::expect_dialog("TFITOUTSETUP_DLG",
                        {plat::ui::call([&](plat::HWND dlg) {
                             // Control 100 is disabled until the extended form is chosen, so it is
                             // checked before and after that click.
                             EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 100)));
                             char text[kPathSize] = "";
                             plat::GetDlgItemText(dlg, kItDlgName, text, sizeof text);
                             EXPECT_STREQ(text, "board");
                         }),
                         plat::ui::click(kItDlgExtended), plat::ui::type(kItDlgName, "job"),
                         plat::ui::call([&](plat::HWND dlg) {
                             EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 100)));
                             EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 126))) << "no step-and-repeat";
                         }),
                         plat::ui::click(kItDlgOk)});
    plat::expect_box("Integri-test test File has been output as " + dir.file("job.ext"), plat::IDOK);
    EXPECT_EQ(fp_it_export_cmd(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    // The codes under <DEFINITION> are those of the SD column: the three points end in TOP=1,
    // THRU=0 and BOT=2. The alignment pin, made with side 3, ends in 0 as well.
    EXPECT_EQ(frame_test::read_file(dir.file("job.ext")), "<JOB>\nNAME=DefaultJobName\nTESTFMT=STANDARD\n"
                                                          "<DEFINITION>\nBOT=2\nDOUBLESIDED=N\nFLIP=N\nTHRU=0\nTOP=1\n"
                                                          "TRES=STANDARD\nTSCALE=ENGLISH\nUNITS=Mils\nUNITSIZE=1\n"
                                                          "<TOOLING>\nXC YC\n"
                                                          "<ALIGN>\nAUTO=N\nXC YC SD\n100 100 0\n"
                                                          "<INTPLANE>\nABORT=N\nAUTO=N\nPLANES=0\nNN\n"
                                                          "<BOARDPOINT>\nPB XC YC SD PT\n"
                                                          "<TESTPOINT>\nDELIM=SPACE\nPLACEHOLD=!\nNN XC YC SD\n"
                                                          "1 1000 500 1\n1 200 -0 0\n2 300 400 2\n"
                                                          "<END>\n");
}

TEST_F(TfIntegritest, CoordinateTextInEveryUnit)
{
    struct Case {
        const char* units;
        int unitsize;
        std::int32_t value;
        const char* text;
    };
    // unitsize is the number of counts in one unit. 12700000 is one inch, so 1000 counts to the
    // inch give "1000"; 500000 is one millimetre, so 100 counts give "100". A micron is 500 units,
    // and 500000000 / 500 = 1000000.
    const Case cases[] = {
        {"Mils", 1, 12700000, "1000"},
        {"mils", 1, -6350, "-0"},
        {"Microns", 1, 500000000, "1000000"},  // seven digits, none dropped
        {"Millimeters", 100, 500000, "100"},
        {"Centimeters", 1, 5000000, "1"},
        {"Inches", 1000, 12700000, "1000"},
    };
    // The formatter reads these shared settings, so they are changed in place. Each case sets both
    // fields, and nothing carries over from the one before.
    IntegriTestSettings* s = fp_it_settings();
    for (const Case& c : cases) {
        str_copy_n(s->units, c.units, int(sizeof s->units));
        s->unitsize = c.unitsize;
        EXPECT_EQ(fp_it_format_coord(state, c.value, 6), c.text) << c.units << " " << c.value;
    }
}

}  // namespace
