// The value dialogs of the layer parameter dialog: the learn-type range
// rule, picking and typing a learn-type value with the layer dialog's list
// updated, and the default settings saved from the working layer or
// removed again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "inspect/aoi_valuedlg.h"
#include "inspect_run_fixture.h"

namespace {

using plat::ui::call;
using plat::ui::check;
using plat::ui::click;
using plat::ui::key;
using plat::ui::select;
using plat::ui::type;

// The dot separates the two ends and is no decimal point: "10.50" means 10 to 50, both included,
// and "-5.5" means -5 to 5. The value itself may have decimals, as 12.7 does.
TEST(AoiLearnRange, ValuesAllowedByARangeText)
{
    // Both ends are needed, so ".50", "10." and "1050" allow nothing. A stray character after the
    // dot is passed over, and a third number does not raise the upper end: "10.50.70" refuses 60.
    // NORANGE takes any text but an empty one, and only in that spelling.
    const struct {
        const char* range;
        const char* value;
        int allowed;
    } cases[] = {
        {"10.50", "10", 1},      {"10.50", "50", 1},       {"10.50", "9", 0},     {"10.50", "51", 0},
        {"10.50", "12.7", 1},    {"10.50", "", 0},          {"10.50", " 12", 1},   {"NORANGE", "any text", 1},
        {"NORANGE", "", 0},      {"-5.5", "-5", 1},         {"-5.5", "5", 1},      {"-5.5", "-6", 0},
        {"-5.5", "6", 0},        {"No Range", "1", 0},      {".50", "20", 0},      {"10.", "20", 0},
        {"10.x50", "20", 1},     {"10.x50", "60", 0},       {"1050", "20", 0},     {"10.50.70", "60", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(aoi_range_allows(c.range, c.value), c.allowed) << "\"" << c.range << "\" \"" << c.value << "\"";
}

constexpr int kIvLearn = 110, kIvLayerCancel = 116, kIvSaveDefault = 123;

// New Job, Layer setup of the job's second layer with the given actions,
// then Close without saving.
class AoiValueDialogs : public aoi_run_test::Job {
protected:
    void SetUp() override
    {
        // Has to be set before the base SetUp, which writes the text to camtek.ini. In the tests
        // below, a opens the list dialog with 5 and 6, while b opens the typing dialog with the
        // range 10.50.
        camtek_ini = "[Runtime Parameters]\na=[N]5,6\nb=[D]7,10.50\nc=[N]1\n";
        aoi_run_test::Job::SetUp();
        // Puts one line on each of the first three design layers; the fourth, Drill, stays empty.
        for (int layer = 0; layer < 3; ++layer)
            line(0, 0, 4000, 3000, layer);
    }
    // The layer actions are played inside the layer dialog, and inner queues the dialogs which
    // those actions open. The actions in after are played in the job dialog once the layer dialog
    // has closed, before the click on Close.
    void run(std::vector<plat::UiAction> layer_actions, const std::function<void()>& inner,
             std::vector<plat::UiAction> after = {})
    {
        expect_new_job();
        std::vector<plat::UiAction> job = {click(aoi_run_test::kJobLayer)};
        job.insert(job.end(), after.begin(), after.end());
        job.push_back(click(aoi_run_test::kJobClose));
        plat::expect_dialog("JOB_SETUP", job);
        // The list counts from 0, so index 1 is the job's second layer.
        plat::expect_dialog("SEL_LAYER_SETUP", {select(402, 1), click(403)});
        plat::expect_dialog("LAYER_SETUP", layer_actions);
        // Called between the layer dialog and the exit dialog, so the expectations stand in the
        // order in which the dialogs open.
        inner();
        plat::expect_dialog("CAMTEK_EXIT", {check(aoi_run_test::kExitNoSave), click(aoi_run_test::kExitOk)});
        // This one event runs the whole command with all its dialogs, so everything must be queued
        // by now and the checks inside the actions have run when it returns.
        event(kEventStart);
        EXPECT_EQ(plat::unexpected_report(), "");
    }
    static plat::UiAction pick_line(int at)
    {
        // This only moves the selection; the dialog reacts to the double click, which the tests
        // send as a separate notification.
        return call([at](plat::HWND dlg) { plat::SendDlgItemMessage(dlg, kIvLearn, plat::LB_SETCURSEL, at, 0); });
    }
    static AoiLayer* layer(int n) { return aoi_job_layer_at(aoi_job(), n); }
    // The layer being edited in the open dialog, as opposed to layer(n), which looks up a record
    // of the job by its number. Both are looked up on each call, as the job exists only while the
    // command runs.
    static AoiLayer* work() { return aoi_setup_data()->layer; }
};

TEST_F(AoiValueDialogs, LearnTypeValuesArePickedOrTypedInRange)
{
    // Keeps the value that the dialog first shows, so the test can see that a refused 9 is
    // replaced by it without knowing what it is. It lives outside the lambdas because the actions
    // run later, inside run.
    std::string b_value;
    auto inner = [&] {
    plat::expect_dialog("CHANGE_LEARN_TYPE_EDIT",
                        {call([&](plat::HWND dlg) {
                             EXPECT_EQ(frame_ui::item_text(dlg, 301), "10.50");
                             b_value = frame_ui::item_text(dlg, 302);
                         }),
                         type(302, "9"), click(303),
                         call([&](plat::HWND dlg) { EXPECT_EQ(frame_ui::item_text(dlg, 302), b_value); }),
                         type(302, ""), click(303), type(302, "12.7"), click(303)});
    // Two boxes, one for the refused 9 and one for the empty text. The typing dialog stays open
    // after each, and only 12.7 closes it.
    plat::expect_box("", plat::IDOK);
    plat::expect_box("", plat::IDOK);
    plat::expect_dialog("CHANGE_LEARN_TYPE", {call([&](plat::HWND dlg) {
                                                  EXPECT_EQ(frame_ui::item_text(dlg, 204), "a");
                                                  EXPECT_EQ(lines(dlg, 201), (std::vector<std::string>{"5", "6"}));
                                                  EXPECT_EQ(plat::SendDlgItemMessage(dlg, 201, plat::LB_GETCURSEL,
                                                                                     0, 0),
                                                            0);
                                              }),
                                              select(201, 1), click(202)});
    // a pick cancelled keeps the value
    plat::expect_dialog("CHANGE_LEARN_TYPE", {select(201, 0), click(203)});
    };
    run({call([&](plat::HWND dlg) {
             EXPECT_EQ(lines(dlg, kIvLearn).size(), 3u);
             EXPECT_EQ(lines(dlg, kIvLearn)[1].rfind("b:", 0), 0u);
         }),
         pick_line(1), notify(kIvLearn, plat::LBN_DBLCLK),
         call([&](plat::HWND dlg) {
             EXPECT_EQ(lines(dlg, kIvLearn)[1], "b:12.7");
             // the selection moved on to the next line
             EXPECT_EQ(plat::SendDlgItemMessage(dlg, kIvLearn, plat::LB_GETCURSEL, 0, 0), 2);
         }),
         pick_line(0), notify(kIvLearn, plat::LBN_DBLCLK),
         call([&](plat::HWND dlg) { EXPECT_EQ(lines(dlg, kIvLearn)[0], "a:6"); }), pick_line(0),
         notify(kIvLearn, plat::LBN_DBLCLK),
         call([&](plat::HWND dlg) { EXPECT_EQ(lines(dlg, kIvLearn)[0], "a:6"); }), click(kIvLayerCancel)},
        inner);
    // The boxes have no caption, so each text begins with the separator that boxes() puts after
    // it.
    EXPECT_EQ(boxes(), (std::vector<std::string>{": Input is out of range", ": Input is out of range"}));
}

// the "camtek_def_" keys of the settings file, in order
std::vector<std::string> default_keys(const std::string& settings)
{
    std::vector<std::string> keys;
    std::size_t at = 0;
    // Each search goes on from the equals sign of the last key. If a key has none, the rest of the
    // text is taken as the key and the next search, starting past the end, finds nothing.
    while ((at = settings.find("camtek_def_", at)) != std::string::npos) {
        const std::size_t end = settings.find('=', at);
        keys.push_back(settings.substr(at, end - at));
        at = end;
    }
    return keys;
}

TEST_F(AoiValueDialogs, SavingOnlyRotationWritesOneKeyAndChangesUnconfirmedLayers)
{
    const std::vector<std::string> before = default_keys(frame_test::read_file(path_settings_file()));
    auto inner = [&] {
    // All the boxes are ticked when the dialog opens. The click on 414 clears them and the one on
    // 405 ticks rotation again, so OK saves that single key.
    plat::expect_dialog("CHANGE_DEFAULT", {call([&](plat::HWND dlg) {
                                               EXPECT_TRUE(checked(dlg, 417));
                                               for (int id = 403; id <= 412; ++id)
                                                   EXPECT_TRUE(checked(dlg, id)) << id;
                                           }),
                                           click(414), click(405), click(415)});
    };
    run({call([&](plat::HWND) {
             // Layer 1 is confirmed and must keep its rotation of 0; layers 2 and 3 are not and
             // take the 2 of the working layer. The change reaches them as soon as the default is
             // saved, before the layer dialog is left by Cancel.
             layer(1)->setup_confirmed = 1;
             layer(1)->rotation = 0;
             layer(2)->setup_confirmed = 0;
             layer(3)->setup_confirmed = 0;
             work()->rotation = 2;  // "90 Rot"
         }),
         click(kIvSaveDefault),
         call([&](plat::HWND) {
             EXPECT_EQ(layer(1)->rotation, 0);
             EXPECT_EQ(layer(2)->rotation, 2);
             EXPECT_EQ(layer(3)->rotation, 2);
         }),
         click(kIvLayerCancel)},
        inner);
    // A new key goes behind the existing ones, so the old order must be unchanged with rotation at
    // the end.
    std::vector<std::string> expected = before;
    expected.push_back("camtek_def_rotation");
    const std::string settings = frame_test::read_file(path_settings_file());
    EXPECT_EQ(default_keys(settings), expected) << settings;
    // The file holds the angle 90, not the code 2 used in the record.
    EXPECT_NE(settings.find("camtek_def_rotation=90"), std::string::npos) << settings;
}

TEST_F(AoiValueDialogs, RestoringForAPanelLayerRemovesOnlyItsResolutionKey)
{
    settings_extra = "camtek_def_resolution_panel=3\ncamtek_def_resolution_art=2\ncamtek_def_thick=9\n"
                     "camtek_def_rotation=90\n";
    // The base SetUp has already written the settings file, so setting the member alone would have
    // no effect here. The keys are appended to the file and land in its last section.
    frame_test::write_file(path_settings_file(), frame_test::read_file(path_settings_file()) + settings_extra);
    auto inner = [&] {
    plat::expect_dialog("CHANGE_DEFAULT", {click(418),
                                           call([&](plat::HWND dlg) {
                                               for (int id = 403; id <= 414; ++id)
                                                   EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, id)))
                                                       << id;
                                           }),
                                           click(415)});
    // Cancel changes nothing; OK with neither radio neither
    plat::expect_dialog("CHANGE_DEFAULT", {click(416)});
    // The save radio is on when the dialog opens, so it is switched off directly to reach OK with
    // no choice made.
    plat::expect_dialog("CHANGE_DEFAULT", {call([](plat::HWND dlg) {
                                               plat::CheckDlgButton(dlg, 417, plat::BST_UNCHECKED);
                                           }),
                                           click(415)});
    };
    std::string after_restore;
    // Machine type 1 makes the working layer a panel. The three clicks on the save button meet the
    // three dialogs queued above; the file is read after the first and must still be the same
    // after the other two.
    run({call([&](plat::HWND) { work()->machine_type = 1; }), click(kIvSaveDefault),
         call([&](plat::HWND) { after_restore = frame_test::read_file(path_settings_file()); }),
         click(kIvSaveDefault), click(kIvSaveDefault),
         call([&](plat::HWND) { EXPECT_EQ(frame_test::read_file(path_settings_file()), after_restore); }),
         click(kIvLayerCancel)},
        inner);
    // Of the six default keys, the panel resolution, the thickness and the rotation are removed.
    // The resolution for artwork stays because the layer is a panel, and the layup and machine
    // type stay as well.
    EXPECT_EQ(default_keys(after_restore), (std::vector<std::string>{"camtek_def_layup", "camtek_def_machinetype",
                                                                     "camtek_def_resolution_art"}))
        << after_restore;
}

}  // namespace
