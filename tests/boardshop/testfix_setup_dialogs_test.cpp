// The fixture set-up dialogs through the test driver: the drill
// calculation aid's two forms, the plate configuration (stack layout,
// breakout check, unchanged OK, preview), the probe definitions, the
// configuration hub with the drill rule and the toolbar code; and the
// relocation command driven by its events.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/frame.h"
#include "plat/gdi.h"
#include "plat/image.h"
#include "plat/plat.h"
#include "plat/testdriver.h"

#include "frame_test_util.h"
#include "testfix_setup_util.h"

namespace {

using plat::HWND;
using tf_setup::mil;
namespace ui = plat::ui;

std::vector<std::string> sd_lines(HWND dlg, int id)
{
    std::vector<std::string> out;
    const int n = int(plat::SendDlgItemMessage(dlg, id, plat::LB_GETCOUNT, 0, 0));
    for (int k = 0; k < n; ++k) {
        char text[256] = "";
        plat::SendDlgItemMessage(dlg, id, plat::LB_GETTEXT, plat::WPARAM(k), plat::LPARAM(text));
        out.push_back(text);
    }
    return out;
}

std::string sd_text(HWND dlg, int id)
{
    char text[128] = "";
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

class TfSetupDialogs : public tf_setup::Design {
protected:
    HWND owner() { return state->window->main; }
};

// Form 2: holes of 18.5, 19 and 21 mil (shown with the 2-mil oversize as
// 20.5, 21 and 23) bracketed by 3 mil give one drill of 23 mil, which OK
// hands to "bn_adddrill@".
TEST_F(TfSetupDialogs, DrillAidBracketsUndrilledHolesIntoOneDrill)
{
    plates(top, 4);
    int x = 1000;
    for (double shaft : {18.5, 19.0, 21.0})
        probe(top, definition(tf_rule_probe_defs(rule), mil(shaft))->id, mil(x += 100), mil(500));
    std::vector<std::string> holes, brackets;
    plat::expect_dialog("TFDRLFROMUNDRLEDS_DLG",
                        {ui::call([&](HWND dlg) { holes = sd_lines(dlg, 1006); }), ui::type(1018, "3"),
                         ui::click(1017), ui::call([&](HWND dlg) { brackets = sd_lines(dlg, 1019); }),
                         ui::click(1020), ui::click(1013)});
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(tf_drlcalc_run(owner(), 2), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(holes, (std::vector<std::string>{
                         "20.50   PROBE:1 PLT:1 SIDE:Top", "20.50   PROBE:1 PLT:2 SIDE:Top",
                         "21.00   PROBE:2 PLT:1 SIDE:Top", "21.00   PROBE:2 PLT:2 SIDE:Top",
                         "23.00   PROBE:3 PLT:1 SIDE:Top", "23.00   PROBE:3 PLT:2 SIDE:Top"}));
    EXPECT_EQ(brackets, std::vector<std::string>{"23.00"});
    EXPECT_EQ(posted(from), std::vector<std::string>{"bn_adddrill@ " + std::to_string(mil(23))});
    EXPECT_EQ(tf_drill_table_state(state), 2);
}

// Form 1 without a drill table: a definition of MAXDEFLECTION 5 gives the
// angles 0 to 4, each with "N/A"; one of 0.4 gives no line at all.
TEST_F(TfSetupDialogs, DrillAidSuggestsOneLinePerAngle)
{
    plates(top, 4);
    definition(tf_rule_probe_defs(rule), mil(20));
    definition(tf_rule_probe_defs(rule), mil(20))->maxdeflection = 0.4;
    std::vector<std::string> five, none;
    plat::expect_dialog("TFDRLFROMPROBES_DLG",
                        {ui::select(1008, 0), ui::select(1007, 0),
                         ui::call([&](HWND dlg) { five = sd_lines(dlg, 1005); }), ui::select(1008, 1),
                         ui::select(1007, 0), ui::call([&](HWND dlg) { none = sd_lines(dlg, 1005); }),
                         ui::click(1014)});
    EXPECT_EQ(tf_drlcalc_run(owner(), 1), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five[0], "0 -     20.00 -    N/A -    23.00");
    for (int a = 0; a < 5; ++a) {
        EXPECT_EQ(five[a].substr(0, 2), std::to_string(a) + " ");
        EXPECT_NE(five[a].find("N/A"), std::string::npos);
    }
    EXPECT_TRUE(none.empty());
}

// Three plates asked for give the six-plate stack with its default
// thicknesses; OK builds the fixture with the grid typed in.
TEST_F(TfSetupDialogs, PlateCountThreeGivesTheSixPlateStack)
{
    std::vector<std::string> shown;
    plat::expect_dialog("Top Fixture", {ui::type(1005, "50"), ui::type(1006, "50"), ui::type(1007, "3"),
                                        ui::type(1003, "10"), ui::call([&](HWND dlg) {
                                            for (int r = 0; r < 6; ++r)
                                                shown.push_back(sd_text(dlg, 3001 + r) + " " + sd_text(dlg, 5001 + r));
                                        }),
                                        ui::click(7002)});
    EXPECT_EQ(tf_plate_dialog(owner(), top, "Top Fixture"), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(shown, (std::vector<std::string>{"Spacing 200.00", "Board 125.00", "Spacing 200.00", "Guide 100.00",
                                               "Spacing 200.00", "Grid 187.00"}));
    const int types[] = {4, 1, 4, 3, 4, 2};
    const double thick[] = {200, 125, 200, 100, 200, 187};
    int k = 0;
    for (auto* p = static_cast<FixturePlate*>(top->plates.first); p; p = p->next, ++k) {
        ASSERT_LT(k, 6);
        EXPECT_EQ(p->id, k + 1);
        EXPECT_EQ(p->type, types[k]);
        EXPECT_EQ(p->thick, mil(thick[k]));
    }
    EXPECT_EQ(k, 6);
    EXPECT_EQ(top->width, mil(10000));
    auto* grid = static_cast<FixtureGrid*>(top->grids.first);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->spacing_x, mil(50));
    EXPECT_GT(tf_grid_point_count(grid), 0);
}

// A 30-mil breakout over a 25-mil grid blocks OK with the warning; a
// thickness of 0 is refused and the plate keeps its own; Cancel then
// leaves the fixture as it was.
TEST_F(TfSetupDialogs, PlateBreakoutOverTheGridBlocksOk)
{
    plates(top, 4);
    int rows_left = 0;
    plat::expect_box("Invalid input for plate thickness", plat::kDefaultButton);
    plat::expect_box("Plate breakout value should not exceed grid size.", plat::kDefaultButton);
    plat::expect_dialog("TFPLATE_CONFIG",
                        {ui::type(5002, "0"), ui::type(1005, "25"),
                         ui::call([&](HWND dlg) { EXPECT_EQ(sd_text(dlg, 5002), "125.00"); }),
                         ui::type(1006, "25"), ui::type(6002, "30"), ui::click(7002),
                         ui::call([&](HWND dlg) { rows_left = plat::IsWindow(dlg) ? 1 : 0; }), ui::click(7003)});
    EXPECT_EQ(tf_plate_dialog(owner(), top, "TFPLATE_CONFIG"), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(rows_left, 1);
    EXPECT_EQ(tf_plate_count(&top->plates), 4);
    EXPECT_EQ(static_cast<FixtureGrid*>(top->grids.first)->spacing_x, mil(100));
}

// OK on an unchanged dialog keeps the probes, drill layers and errors.
TEST_F(TfSetupDialogs, UnchangedPlateDialogKeepsTheFixture)
{
    plates(top, 4);
    probe(top, definition(tf_rule_probe_defs(rule), mil(17))->id, mil(1000), mil(500));
    add_drill(mil(20));
    ASSERT_EQ(tf_drill_fixture(state, top), 1);
    tf_error_append(&top->errors, tf_error_new());
    plat::expect_dialog("TFPLATE_CONFIG", {ui::click(7002)});
    EXPECT_EQ(tf_plate_dialog(owner(), top, "TFPLATE_CONFIG"), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_NE(top->probes.first, nullptr);
    EXPECT_NE(top->errors.first, nullptr);
    EXPECT_NE(layer_named("TFTPLATE_2"), nullptr);
    EXPECT_EQ(top->drilled, 2);
}

// The preview: the stack from the top edge, scaled to the control's
// height, over the left two thirds: Spacing black, Board green, Grid red.
TEST_F(TfSetupDialogs, PlatePreviewDrawsTheStack)
{
    plates(top, 4);  // 200, 125, 200, 187 mil: 712 in all
    std::vector<plat::COLORREF> seen;
    // the control as PNG, compared with its golden image (written instead
    // with KORVEL_UPDATE_GOLDEN set)
    const bool update = std::getenv("KORVEL_UPDATE_GOLDEN") != nullptr;
    const std::string got = home.file("preview.png");
    const std::string want = std::string(KORVEL_TEST_GOLDEN) + "/boardshop/tf_plate_preview.png";
    plat::expect_dialog("TFPLATE_CONFIG", {ui::call([&](HWND dlg) {
                                               plat::SendMessage(dlg, plat::WM_PAINT, 0, 0);
                                               HWND ctl = plat::GetDlgItem(dlg, 7004);
                                               plat::RECT r{};
                                               plat::GetClientRect(ctl, &r);
                                               plat::HDC dc = plat::GetDC(ctl);
                                               const int h = r.bottom, w = r.right;
                                               const int mid[] = {200 * h / 712 / 2, (200 + 62) * h / 712,
                                                                  (525 + 93) * h / 712};
                                               for (int y : mid) {
                                                   seen.push_back(plat::GetPixel(dc, w / 4, y));
                                                   seen.push_back(plat::GetPixel(dc, w * 9 / 10, y));
                                               }
                                               plat::ReleaseDC(ctl, dc);
                                               plat::SaveWindowPNG(ctl, (update ? want : got).c_str());
                                           }),
                                           ui::click(7003)});
    EXPECT_EQ(tf_plate_dialog(owner(), top, "TFPLATE_CONFIG"), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    const plat::COLORREF black = plat::RGB(0, 0, 0);
    EXPECT_EQ(seen, (std::vector<plat::COLORREF>{black, black, plat::RGB(0, 255, 0), black, plat::RGB(255, 0, 0),
                                                 black}));
    if (!update)
        EXPECT_EQ(frame_test::pixels_differing(got, want), 0);
}

// Probe definitions: 33 refused, 32 added; rows found by id; Cancel
// changes nothing, OK replaces the rule's list renumbered and clears the
// fixtures' errors.
TEST_F(TfSetupDialogs, ProbeDefinitionsAddRefuseAndCancel)
{
    plat::expect_box("Invalid user input", plat::kDefaultButton);
    plat::expect_dialog("TFADDPROBE_DLG", {ui::type(1003, "33"), ui::click(1001), ui::type(1003, "32"),
                                           ui::click(1001)});
    std::string last_row;
    plat::expect_dialog("TFPROBE_CONFIG", {ui::click(10013), ui::scroll(10001, plat::SB_THUMBPOSITION, 24),
                                           ui::call([&](HWND dlg) { last_row = sd_text(dlg, 1008); }),
                                           ui::click(10003)});
    EXPECT_EQ(tf_defs_dialog(owner(), tf_rule_probe_defs(rule), 2), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(last_row, "32");
    EXPECT_EQ(tf_pindef_count(tf_rule_probe_defs(rule)), 0);

    // ids 1 and 3: the row of id 2 stays empty
    definition(tf_rule_probe_defs(rule), mil(20));
    definition(tf_rule_probe_defs(rule), mil(30))->id = 3;
    tf_error_append(&bottom->errors, tf_error_new());
    std::vector<std::string> ids;
    plat::expect_dialog("TFPROBE_CONFIG", {ui::call([&](HWND dlg) {
                                               for (int r = 0; r < 3; ++r)
                                                   ids.push_back(sd_text(dlg, 1001 + r));
                                           }),
                                           ui::type(3001, "22"), ui::check(10016), ui::click(10002)});
    EXPECT_EQ(tf_defs_dialog(owner(), tf_rule_probe_defs(rule), 2), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "", "3"}));
    EXPECT_EQ(tf_pindef_find(tf_rule_probe_defs(rule), 1)->shaftdia, mil(22));
    ProbeDef* second = tf_pindef_find(tf_rule_probe_defs(rule), 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->shaftdia, mil(30));
    EXPECT_EQ(tf_rule_defl_mode(rule), 2);
    EXPECT_EQ(bottom->errors.first, nullptr);
}

// The hub: the drill rule unchanged posts both oversizes and asks
// nothing; "Stiffener" makes every stiffener definition a Tool even after
// Cancel; the toolbar's Config runs with code 100000, 0 afterwards.
TEST_F(TfSetupDialogs, HubAndDrillRuleThroughTheToolbar)
{
    definition(tf_rule_stiffener_defs(rule), mil(50), 3);
    int code_inside = -1;
    plat::expect_dialog("TFDRLRULE_DLG", {ui::click(105)});
    plat::expect_dialog("TFTOOLDEF_DLG", {ui::click(10003)});
    plat::expect_dialog("TF_CONFIG", {ui::call([&](HWND) { code_inside = ui_tool_code(state); }), ui::click(111),
                                      ui::click(104), ui::click(105)});
    const std::size_t from = plat::ui_log().size();
    tf_toolbar_command(state, 1171);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(code_inside, 100000);
    EXPECT_EQ(ui_tool_code(state), 0);
    EXPECT_EQ(posted(from), (std::vector<std::string>{"bn_set_mindrloversize@ 25400",
                                                      "bn_set_maxdrloversize@ 63500"}));
    EXPECT_EQ(tf_pindef_find(tf_rule_stiffener_defs(rule), 1)->type, 4);
}

// A changed rule with a drilled fixture asks before removing the drill
// layers; Cancel keeps them although the rule changed.
TEST_F(TfSetupDialogs, DrillRuleChangeAsksBeforeRemovingDrills)
{
    plates(top, 4);
    probe(top, definition(tf_rule_probe_defs(rule), mil(17))->id, mil(1000), mil(500));
    add_drill(mil(20));
    ASSERT_EQ(tf_drill_fixture(state, top), 1);
    for (int answer : {plat::kEscape, plat::kDefaultButton}) {
        plat::expect_box("Do you want to delete all the drill data created!", answer);
        plat::expect_dialog("TFDRLRULE_DLG", {ui::type(102, answer == plat::kEscape ? "6" : "7"), ui::click(105)});
        EXPECT_EQ(tf_drill_rule_dialog(state, owner()), 1);
        EXPECT_EQ(plat::unexpected_report(), "");
        if (answer == plat::kEscape)
            EXPECT_NE(layer_named("TFTPLATE_2"), nullptr);
        else
            EXPECT_EQ(layer_named("TFTPLATE_2"), nullptr);
    }
    EXPECT_EQ(tf_rule_max_oversize(rule), mil(7));
}

// Relocation by events: dropped at (1049, 1051) mil on a 100-mil grid the
// outline lands at (1000, 1100) and the probes are gone; Cancel in the
// confirmation changes nothing.
TEST_F(TfSetupDialogs, RelocationSnapsTheOutlineToTheGrid)
{
    const std::int32_t box[4] = {0, mil(3000), mil(4000), 0};
    plates(top, 4, mil(100), box);
    probe(top, definition(tf_rule_probe_defs(rule), mil(17))->id, mil(1000), mil(500));
    for (int answer : {plat::kEscape, plat::kDefaultButton}) {
        plat::expect_box("Are you sure you want to relocate your fixture", answer);
        tf_relocate_cmd(state, 0, 0, 0, 1);
        tf_relocate_cmd(state, mil(1049), mil(1051), 1, 1);
        tf_relocate_cmd(state, mil(1049), mil(1051), 4, 1);
        EXPECT_EQ(state->command->done, 1);
        EXPECT_EQ(plat::unexpected_report(), "");
        std::int32_t now[4];
        tf_fixture_plates_box(top, now);
        if (answer == plat::kEscape) {
            EXPECT_EQ(now[0], 0);
            EXPECT_EQ(now[3], 0);
            EXPECT_NE(top->probes.first, nullptr);
        } else {
            EXPECT_EQ(now[0], mil(1000));
            EXPECT_EQ(now[3], mil(1100));
            EXPECT_EQ(now[2], mil(5000));
            EXPECT_EQ(now[1], mil(4100));
            EXPECT_EQ(top->probes.first, nullptr);
        }
        EXPECT_EQ(tf_view_word(&top->view, 5), 1);  // the view switches are back
    }
}

}  // namespace

namespace {

// The add-drill dialog refuses a size below one database unit; "Del"
// without a choice says so; OK posts the drill added.
TEST_F(TfSetupDialogs, DrillAidAddsAndDeletesNewDrills)
{
    plates(top, 4);
    definition(tf_rule_probe_defs(rule), mil(20));
    std::vector<std::string> drills;
    plat::expect_dialog("TFDRLIN_DLG", {ui::type(2001, "0"), ui::click(2003), ui::type(2001, "25"), ui::click(2003)});
    plat::expect_dialog("TFDRLIN_DLG", {ui::type(2001, "30"), ui::click(2003)});
    plat::expect_box("Please select drill to be deleted", plat::kDefaultButton);
    plat::expect_dialog("TFDRLFROMPROBES_DLG",
                        {ui::click(1016), ui::click(1016), ui::click(1012), ui::select_many(1009, {1}),
                         ui::click(1012), ui::call([&](HWND dlg) { drills = sd_lines(dlg, 1009); }), ui::click(1013)});
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(tf_drlcalc_run(owner(), 1), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(drills, std::vector<std::string>{"25.00"});
    EXPECT_EQ(posted(from), std::vector<std::string>{"bn_adddrill@ " + std::to_string(mil(25))});
}

// The report lists a test point no definition type accepts under "Type"
// and one whose pad size no definition serves under "Size".
TEST_F(TfSetupDialogs, ReportListsTestPointsWithoutProbes)
{
    definition(tf_rule_probe_defs(rule), mil(20))->padmax = mil(10);
    NetRec* net = net_create(state, net_list(state), "N1");
    const struct {
        int objcode;
        int x;
    } points[] = {{5, 100}, {4, 200}};
    for (const auto& p : points) {
        TestPoint* tp = tp_new();
        tp->objcode = p.objcode;
        tp->aperture = -1;
        tp->x = tp->obj_x = mil(p.x);
        tp->side = 1;
        tp_add(state, net_test_points(net), tp);
    }
    std::vector<std::string> by_type, by_size;
    plat::expect_dialog("TFREPDRPPIN_DLG", {ui::call([&](HWND dlg) {
                                                by_type = sd_lines(dlg, 1001);
                                                by_size = sd_lines(dlg, 1002);
                                            }),
                                            ui::click(1003)});
    tf_testfeature_report_dialog(owner());
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(by_type, std::vector<std::string>{"100.00:0.00"});
    EXPECT_EQ(by_size, std::vector<std::string>{"200.00:0.00"});
    net_remove_all(state, net_list(state), 1);
}

// Delete All: nothing is asked for an empty list; OK posts the macro
// command, which empties the list.
TEST_F(TfSetupDialogs, DeleteAllAsksAndPosts)
{
    plates(top, 4);
    EXPECT_EQ(cmd_bn_delete_all(state, 10646), 0);
    probe(top, definition(tf_rule_probe_defs(rule), mil(20))->id, mil(1000), mil(500));
    plat::expect_box("Ok to delete all test fixture probes? Cancel to abort.", plat::kDefaultButton);
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(cmd_bn_delete_all(state, 10644), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(posted(from), std::vector<std::string>{"bn_delalltoppins@"});
    EXPECT_EQ(top->probes.first, nullptr);
}

// File > Config > Load and Save post their macro commands with the path.
TEST_F(TfSetupDialogs, ConfigMenuEntriesPostThePath)
{
    const std::string file = home.file("menu.job");
    plat::expect_file("save", {file});
    plat::expect_file("open", {file});
    const std::size_t from = plat::ui_log().size();
    cmd_bned_file_config_save(state);
    cmd_bned_file_config_load(state);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(posted(from), (std::vector<std::string>{"bn_saveconfig@ " + file, "bn_readconfig@ " + file}));
}

// The stagger pick without test points says so and picks nothing; with
// one, a click on it reverses the staggering; the end puts object snap back.
TEST_F(TfSetupDialogs, StaggerPickReversesThePickedGroup)
{
    plat::expect_box("Please create test points first.", plat::kDefaultButton);
    const int reversed = tp_stagger_reversed();
    tf_stagger_cmd(state, 0, 0, 0);
    tf_stagger_cmd(state, mil(100), mil(100), 1);
    EXPECT_EQ(tp_stagger_reversed(), reversed);
    tf_stagger_cmd(state, 0, 0, 3);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(plat::unexpected_report(), "");

    NetRec* net = net_create(state, net_list(state), "N1");
    TestPoint* tp = tp_new();
    tp->x = tp->obj_x = mil(1000);
    tp->y = tp->obj_y = mil(500);
    tp->side = 1;
    tp->objcode = 4;
    tp_add(state, net_test_points(net), tp);
    const std::int32_t snap = app_snap_object_value(state);
    tf_stagger_cmd(state, 0, 0, 0);
    EXPECT_EQ(state->command->done, 0);
    tf_stagger_cmd(state, mil(1000), mil(500), 1);
    EXPECT_NE(tp_stagger_reversed(), reversed);
    tf_stagger_cmd(state, 0, 0, 4);
    EXPECT_EQ(app_snap_object_value(state), snap);
    EXPECT_EQ(plat::unexpected_report(), "");
    net_remove_all(state, net_list(state), 1);
    if (tp_stagger_reversed() != reversed)
        tp_stagger_reverse(state, nullptr);
}

// Fixture Extent zooms to the data and the shown fixtures' plates grown by
// a twentieth of the height on every side.
TEST_F(TfSetupDialogs, FixtureExtentZoomsToThePlates)
{
    const std::int32_t box[4] = {0, mil(3000), mil(4000), 0};
    plates(top, 4, mil(100), box);
    EXPECT_EQ(tf_view_fixture_extent(state), 1);
    const EditorView& v = state->session->views[4];
    EXPECT_EQ(v.cx, mil(2000));
    EXPECT_EQ(v.cy, mil(1500));
    EXPECT_GE(v.height, mil(3300));
}

}  // namespace
