// Message boxes: every button set with each default button, and Escape,
// answered through the test script; batch answers and reporting.
#include "plat/plat.h"
#include "plat/testdriver_gtest.h"

namespace {

using namespace plat;

struct BoxCase {
    const char* name;
    UINT type;
    int defaults[3];  // result of Enter with MB_DEFBUTTON1, 2, 3
    int escape;       // 0: Escape does nothing
};

const BoxCase kBoxes[] = {
    {"ok", MB_OK, {IDOK, IDOK, IDOK}, IDOK},
    {"ok cancel", MB_OKCANCEL, {IDOK, IDCANCEL, IDOK}, IDCANCEL},
    {"abort retry ignore", MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, 0},
    {"yes no cancel", MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
    {"yes no", MB_YESNO, {IDYES, IDNO, IDYES}, 0},
    {"retry cancel", MB_RETRYCANCEL, {IDRETRY, IDCANCEL, IDRETRY}, IDCANCEL},
};

class BoxTest : public UiTest {};

TEST_F(BoxTest, DefaultButtonAndEscapeGiveThePlatformsResults)
{
    const UINT defbutton[] = {MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3};
    for (const BoxCase& c : kBoxes) {
        for (int d = 0; d < 3; ++d) {
            expect_box(c.name, kDefaultButton);
            EXPECT_EQ(MessageBox(nullptr, "text", c.name, c.type | defbutton[d] | MB_TASKMODAL), c.defaults[d])
                << c.name << " default " << d + 1;
        }
        expect_box(c.name, kEscape);
        EXPECT_EQ(MessageBox(nullptr, "text", c.name, c.type | MB_ICONQUESTION), c.escape) << c.name;
        if (!c.escape) {  // the box stays open: a script that presses Escape there is wrong
            EXPECT_NE(unexpected_report().find("Escape does nothing"), std::string::npos) << c.name;
        }
        test_begin();
    }
}

TEST_F(BoxTest, ScriptPressesANamedButtonAndFindsTheBoxByCaptionOrText)
{
    expect_box("Delete layer?", IDNO);
    expect_box("already exists", IDYES);
    EXPECT_EQ(MessageBox(nullptr, "Layer 3 is not empty.", "Delete layer?", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "out.gbr already exists.", "Save", MB_YESNOCANCEL), IDYES);
    EXPECT_EQ(ui_log_text(), "box \"Delete layer?\": Layer 3 is not empty. -> 7\n"
                             "box \"Save\": out.gbr already exists. -> 6\n");
}

TEST_F(BoxTest, UnexpectedBoxFailsTheTestAndReturnsZero)
{
    EXPECT_EQ(MessageBox(nullptr, "Disk full", "Error", MB_OK | MB_ICONHAND), 0);
    EXPECT_EQ(unexpected_report(), "unexpected box \"Error\": Disk full");
    test_begin();
}

TEST(BoxBatch, BatchAnswersTheDefaultReportsOnStandardErrorAndErrorBoxesSetTheExitStatus)
{
    batch_begin();
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(nullptr, "Keep going?", "Question", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(exit_status(), 0);
    EXPECT_EQ(MessageBox(nullptr, "Cannot open x.pcb", "Error", MB_OK | MB_ICONERROR), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Question: Keep going?\nError: Cannot open x.pcb\n");
    EXPECT_EQ(exit_status(), 1);
    test_begin();
}

}  // namespace
