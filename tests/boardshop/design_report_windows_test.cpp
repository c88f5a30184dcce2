// Report windows driven as a person would: the netlist window with its form
// dialog, the copper area and panel copper area windows, the panel window's
// two tables, the symbol report's rows and window, the test point window;
// Save, Print... and Enter in each.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "design/design.h"
#include "design/report.h"
#include "display/display.h"
#include "frame/frame.h"
#include "macro/macro.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

#include "design_fixture.h"
#include "frame_test_util.h"
#include "report_test_util.h"

namespace {

using frame_test::read_file;

std::string rwin_text(plat::HWND dlg, int id)
{
    char text[256] = "";
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

bool rwin_shown(plat::HWND dlg, int id)
{
    plat::HWND w = plat::GetDlgItem(dlg, id);
    return plat::IsWindowVisible(w) && plat::IsWindowEnabled(w);
}

// Enter in the window (the dialog's IDOK) with the focus on a control; the
// focus moves on once the window's loop runs, and the window stays open.
plat::UiAction rwin_enter(int from)
{
    return plat::ui::call([from](plat::HWND dlg) {
        plat::SetFocus(plat::GetDlgItem(dlg, from));
        plat::SendMessage(dlg, plat::WM_COMMAND, plat::IDOK, 0);
    });
}

plat::UiAction rwin_focus_moved_from(int from)
{
    return plat::ui::call([from](plat::HWND dlg) {
        EXPECT_TRUE(plat::IsWindow(dlg));
        EXPECT_NE(plat::GetFocus(), plat::GetDlgItem(dlg, from));
    });
}

class RwinReports : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        rpt_set_fixed_date("Wed Dec 16 10:00:00 2026");
        app_job_reset(state);
        rpt_test::load(state, "examples/demo.pcb");
        state->command->macro_running = 0;
    }
    void TearDown() override
    {
        rpt_set_fixed_date(nullptr);
        pnl_model_reset(state->panel);
        design_test::StartedDesign::TearDown();
    }
    std::string out(const char* name) const { return home.file(name); }
};

// ---- netlist ------------------------------------------------------------------------

TEST_F(RwinReports, NetlistFormDialogChoosesTheFormTheWindowPostsIt)
{
    // the board's one net (17 rows of coordinates) and a net without members
    NetRec* first = net_first(state);
    ASSERT_NE(first, nullptr);
    const std::string first_net = net_get_name(first);
    ASSERT_NE(net_create(state, net_list(state), "EMPTY"), nullptr);
    const std::string path = out("net.rpt");
    plat::expect_dialog("SELECT_REPORT_DLG",
                        {plat::ui::call([](plat::HWND dlg) {
                             char caption[64] = "";
                             plat::GetWindowText(dlg, caption, sizeof caption);
                             EXPECT_STREQ(caption, "Select report form");
                             EXPECT_EQ(rwin_text(dlg, 1201), "Report RefDes/Pin# ");
                             EXPECT_EQ(rwin_text(dlg, 1202), "Report Coordinates ");
                             EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 1201), plat::BST_CHECKED);
                         }),
                         plat::ui::check(1202), plat::ui::click(plat::IDOK)});
    plat::expect_dialog("REPORT_NETLIST_DLG",
                        {plat::ui::call([&](plat::HWND dlg) {
                             for (int c = 1; c <= 4; ++c)
                                 EXPECT_EQ(rwin_text(dlg, kRptHeading + c), "X:Y");
                             EXPECT_EQ(rpt_test::cell(dlg, 0, 0), first_net);
                             EXPECT_EQ(rwin_text(dlg, kRptGoto), first_net);
                         }),
                         plat::ui::select_text(kRptGoto, "EMPTY"),
                         plat::ui::call([&](plat::HWND dlg) {
                             // its row is the last: the rows stop at the scroll maximum
                             EXPECT_EQ(rpt_test::scroll_max(dlg), 4);
                             EXPECT_EQ(rpt_test::cell(dlg, 13, 0), "EMPTY");
                             EXPECT_EQ(rpt_test::cell(dlg, 13, 1), "");
                         }),
                         rwin_enter(kRptSave), rwin_focus_moved_from(kRptSave), plat::ui::click(kRptPrint), plat::ui::click(kRptSave),
                         plat::ui::click(kRptClose)});
    plat::expect_dialog("NewPrintDlgBox", {plat::ui::click(plat::IDCANCEL)});
    plat::expect_file("save", {path});
    EXPECT_EQ(cmd_report_net(state), 1);
    EXPECT_EQ(rpt_test::posted(), (std::vector<std::string>{"report_net_print@ 2", "report_net_save@ 2 " + path}));
    const std::vector<std::string> lines = rpt_test::lines(read_file(path));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "Net              X:Y              X:Y              X:Y              X:Y");
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(RwinReports, NetlistPinFormHeadingsAndCancelledFormClosesTheWindow)
{
    plat::expect_dialog("SELECT_REPORT_DLG", {plat::ui::click(plat::IDOK)});
    plat::expect_dialog("REPORT_NETLIST_DLG", {plat::ui::call([](plat::HWND dlg) {
                                                   EXPECT_EQ(rwin_text(dlg, kRptHeading + 1), "Refdes:Pin");
                                                   EXPECT_NE(rpt_test::cell(dlg, 0, 1).find(':'), std::string::npos);
                                               }),
                                               plat::ui::click(kRptPrint), plat::ui::click(kRptClose)});
    plat::expect_dialog("NewPrintDlgBox", {plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(cmd_report_net(state), 1);
    EXPECT_EQ(rpt_test::posted(), std::vector<std::string>{"report_net_print@ 1"});
    // Cancel in the form dialog: the window closes, nothing is posted
    const std::size_t from = plat::ui_log().size();
    plat::expect_dialog("SELECT_REPORT_DLG", {plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(cmd_report_net(state), 1);
    EXPECT_EQ(rpt_test::posted(from), std::vector<std::string>{});
    EXPECT_EQ(plat::unexpected_report(), "");
}

// ---- copper area ---------------------------------------------------------------------

struct RwinCopperCase {
    const char* name;
    bool panel;
    const char* caption;        // the window's template
    const char* empty_text;     // the box without rows
    int max_of_15;              // scroll maximum with 15 rows
    std::vector<int> in_holes;  // heading columns shown only with in holes
    const char* save_comment;   // the macro comment Save records
};

void rwin_copper_fill(const RwinCopperCase& c, int rows, int in_holes)
{
    if (c.panel)
        rpt_panelcopper_begin(in_holes, "Sq In");
    else
        rpt_copper_begin(1, in_holes, "Sq In");
    for (int i = 1; i <= rows; ++i) {
        const std::string name = "L" + std::to_string(i);
        if (c.panel)
            rpt_panelcopper_add(name.c_str(), "1.0", "0.5", "2.0", "0.25", "3.75");
        else
            rpt_copper_add(name.c_str(), "1.0", "0.5", "1.5");
    }
    if (c.panel)
        rpt_panelcopper_totals("15.0", "7.5", "30.0", "3.75", "56.25");
    else
        rpt_copper_totals("15.0", "7.5", "22.5");
}

int rwin_copper_show(AppState* state, const RwinCopperCase& c)
{
    return c.panel ? rpt_panelcopper_show(state) : rpt_copper_show(state);
}

TEST_F(RwinReports, CopperWindowsScrollShowTheInHolesColumnsAndSaveThroughTheirComment)
{
    const RwinCopperCase cases[] = {
        {"CAM", false, "REPORT_COPAREA_DLG", "No layers processed", 1, {2, 3}, "' report_copper_save@"},
        {"panel", true, "REPORT_PANELCOPAREA_DLG", "No layers processed!", 2, {2, 4}, "' report_panelcopper_save@"},
    };
    for (const RwinCopperCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t from = plat::ui_log().size();
        const std::string path = out((std::string(c.name) + ".rpt").c_str());
        const std::string macro = out((std::string(c.name) + ".mac").c_str());
        rwin_copper_fill(c, 15, 1);
        ASSERT_EQ(mac_record_start(state, macro.c_str()), 1);
        plat::expect_dialog(
            c.caption,
            {plat::ui::call([&](plat::HWND dlg) {
                 EXPECT_EQ(rwin_text(dlg, kRptUnits), "Sq In");
                 EXPECT_EQ(rwin_text(dlg, kRptDate), "Wed Dec 16 10:00:00 2026");
                 if (!c.panel) {
                     EXPECT_EQ(rwin_text(dlg, kRptHeading), "Composite");
                 }
                 for (int h : c.in_holes)
                     EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(dlg, kRptHeading + h))) << h;
                 EXPECT_TRUE(rwin_shown(dlg, kRptScroll));
                 EXPECT_EQ(rpt_test::scroll_max(dlg, kRptScroll), c.max_of_15);
                 EXPECT_EQ(rpt_test::cell(dlg, 0, 0), "L1");
                 EXPECT_EQ(rpt_test::cell(dlg, 13, 0), "L14");
                 EXPECT_EQ(rwin_text(dlg, kRptTotal1), "15.0");
                 EXPECT_EQ(rwin_text(dlg, kRptTotal1 + 1), "7.5");
             }),
             plat::ui::scroll(kRptScroll, plat::SB_PAGEDOWN),
             plat::ui::call([&](plat::HWND dlg) {
                 // page down stops at the maximum
                 EXPECT_EQ(rpt_test::cell(dlg, 0, 0), "L" + std::to_string(1 + c.max_of_15));
             }),
             rwin_enter(kRptSave), rwin_focus_moved_from(kRptSave), plat::ui::click(kRptSave), plat::ui::click(kRptPrint),
             plat::ui::click(kRptClose)});
        plat::expect_file("save", {path});
        plat::expect_dialog("NewPrintDlgBox", {plat::ui::click(plat::IDCANCEL)});
        EXPECT_EQ(rwin_copper_show(state, c), 1);
        ASSERT_EQ(mac_record_stop(state), 1);
        // the comments are recorded, not posted; the file holds the rows
        EXPECT_EQ(rpt_test::posted(from), std::vector<std::string>{});
        const std::string recorded = read_file(macro);
        EXPECT_NE(recorded.find(c.save_comment), std::string::npos) << recorded;
        EXPECT_NE(recorded.find(path), std::string::npos) << recorded;
        const std::vector<std::string> lines = rpt_test::lines(read_file(path));
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[2], "Units:             Sq In");
        // Close discarded the rows
        plat::expect_box(c.empty_text, plat::kDefaultButton);
        EXPECT_EQ(rwin_copper_show(state, c), 1);
        EXPECT_EQ(plat::ui_log().back().caption, "Report Copper Area");
        // fourteen rows without in holes: no bar, the in-holes headings hidden
        rwin_copper_fill(c, 14, 0);
        plat::expect_dialog(c.caption, {plat::ui::call([&](plat::HWND dlg) {
                                            EXPECT_FALSE(rwin_shown(dlg, kRptScroll));
                                            for (int h : c.in_holes)
                                                EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(dlg, kRptHeading + h)))
                                                    << h;
                                            EXPECT_EQ(rpt_test::cell(dlg, 13, 0), "L14");
                                        }),
                                        plat::ui::click(kRptClose)});
        EXPECT_EQ(rwin_copper_show(state, c), 1);
        EXPECT_EQ(plat::unexpected_report(), "");
    }
}

// ---- panel ---------------------------------------------------------------------------

constexpr int kRwinSymbolScroll = 1014;

// Eight images: the images' bar scrolls to the count less 6; three symbols
// leave theirs hidden.
TEST_F(RwinReports, PanelTablesScrollByTheirOwnBarsAndTheButtonsPost)
{
    for (int i = 0; i < 8; ++i) {
        StepImage* im = pnl_image_new(state);
        ASSERT_NE(im, nullptr);
        im->loc_x = 1270000 * (i + 1);
        pnl_images_append(pnl_images_of(pnl_image_list(state->panel)), im);
    }
    SymbolDef* def = sym_append_new(dsn_symbol_list(state, 0), "FID");
    ASSERT_NE(def, nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(sym_inst_add(state, pnl_symbol_inst_list(state->panel), def, 1270000 * i, 0, 0.0, nullptr), nullptr);
    const std::string path = out("panel.rpt");
    plat::expect_dialog("REPORT_PANEL_DLG",
                        {plat::ui::call([](plat::HWND dlg) {
                             EXPECT_EQ(rwin_text(dlg, 1015), "8");
                             EXPECT_EQ(rwin_text(dlg, 1016), "3");
                             EXPECT_TRUE(rwin_shown(dlg, kRptScroll));
                             EXPECT_EQ(rpt_test::scroll_max(dlg, kRptScroll), 2);
                             EXPECT_FALSE(rwin_shown(dlg, kRwinSymbolScroll));
                             EXPECT_EQ(rpt_test::cell(dlg, 0, 0), "1");
                             EXPECT_EQ(rpt_test::cell(dlg, 7, 0), "FID");
                             EXPECT_EQ(rpt_test::cell(dlg, 10, 0), "");
                         }),
                         plat::ui::scroll(kRptScroll, plat::SB_PAGEDOWN),
                         plat::ui::call([](plat::HWND dlg) {
                             EXPECT_EQ(rpt_test::cell(dlg, 0, 0), "3");
                             EXPECT_EQ(rpt_test::cell(dlg, 5, 0), "8");
                             EXPECT_EQ(rpt_test::cell(dlg, 6, 0), "");
                             EXPECT_EQ(rpt_test::cell(dlg, 7, 0), "FID");  // the symbols stay
                         }),
                         plat::ui::scroll(kRptScroll, plat::SB_LINEUP),
                         plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(rpt_test::cell(dlg, 0, 0), "2"); }),
                         rwin_enter(kRptSave), rwin_focus_moved_from(kRptSave), plat::ui::click(kRptSave), plat::ui::click(kRptPrint),
                         plat::ui::click(kRptClose)});
    plat::expect_file("save", {path});
    plat::expect_dialog("NewPrintDlgBox", {plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(cmd_report_panel(state), 1);
    EXPECT_EQ(rpt_test::posted(), (std::vector<std::string>{"report_panel_save@ " + path, "report_panel_print@"}));
    EXPECT_EQ(rpt_test::lines(read_file(path))[5], "Number of Images:  8    ");
    EXPECT_EQ(plat::unexpected_report(), "");
}

// ---- symbols -------------------------------------------------------------------------

TEST_F(RwinReports, SymbolRowsShowTypeLocationAngleAndDrillLayerInTextAndWindow)
{
    SymbolDef* fiducial = sym_append_new(dsn_symbol_list(state, 0), "FID1");
    SymbolDef* coupon = sym_append_new(dsn_symbol_list(state, 0), "COUPON");
    ASSERT_NE(fiducial, nullptr);
    ASSERT_NE(coupon, nullptr);
    sym_set_type(fiducial, 3);
    sym_set_type(coupon, 1);
    ListHead* list = pnl_symbol_inst_list(state->panel);
    ASSERT_NE(sym_inst_add(state, list, fiducial, 1270000, 2540000, 90.0, nullptr), nullptr);
    for (int i = 0; i < 14; ++i)
        ASSERT_NE(sym_inst_add(state, list, coupon, 0, 1270000 * i, 0.0, nullptr), nullptr);
    const std::string location = unit_format_xy_cur(state, 1270000, 2540000);
    char row[160];
    std::snprintf(row, sizeof row, "%-20s     %-12s     %-20s     %-9s     %-20s", "FID1", "Fiducial", location.c_str(),
                  "90.00", "None");
    const std::string path = out("sym.rpt");
    ASSERT_EQ(mc_report_symbol_save(state, path.c_str()), 1);
    std::vector<std::string> lines = rpt_test::lines(read_file(path));
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[2], "Name                     Type             Location                 Angle         Drill Layer");
    EXPECT_EQ(lines[4], row);
    EXPECT_EQ(lines[5].substr(0, 37), "COUPON" + std::string(19, ' ') + "Coupon      ");
    // fifteen rows: one step of scrolling
    plat::expect_dialog("REPORT_SYMBOL_DLG",
                        {plat::ui::call([&](plat::HWND dlg) {
                             EXPECT_EQ(rpt_test::scroll_max(dlg, kRptScroll), 1);
                             const std::vector<std::string> want = {"FID1", "Fiducial", location, "90.00", "None"};
                             for (int c = 0; c < 5; ++c)
                                 EXPECT_EQ(rpt_test::cell(dlg, 0, c), want[std::size_t(c)]) << c;
                         }),
                         plat::ui::scroll(kRptScroll, plat::SB_PAGEDOWN),
                         plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(rpt_test::cell(dlg, 0, 1), "Coupon"); }),
                         rwin_enter(kRptSave), rwin_focus_moved_from(kRptSave), plat::ui::click(kRptPrint), plat::ui::click(kRptSave),
                         plat::ui::click(kRptClose)});
    const std::string saved = out("window.rpt");
    plat::expect_dialog("NewPrintDlgBox", {plat::ui::click(plat::IDCANCEL)});
    plat::expect_file("save", {saved});
    EXPECT_EQ(cmd_report_symbol(state), 1);
    EXPECT_EQ(rpt_test::posted(), (std::vector<std::string>{"report_symbol_print@", "report_symbol_save@ " + saved}));
    EXPECT_EQ(read_file(saved), read_file(path));
    // without symbols: the box under the window's caption
    pnl_model_reset(state->panel);
    plat::expect_box("No symbols in this project!", plat::kDefaultButton);
    EXPECT_EQ(cmd_report_symbol(state), 1);
    EXPECT_EQ(plat::ui_log().back().caption, "Report Symbol");
    EXPECT_EQ(plat::unexpected_report(), "");
}

// ---- test points ---------------------------------------------------------------------

// The board's net is not tested; thirteen more nets make fourteen rows, which
// this window scrolls by one (to the nets less 13).
TEST_F(RwinReports, TestPointWindowSaysWhatIsUntestedScrollsAndPosts)
{
    for (int i = 0; i < 13; ++i)
        ASSERT_NE(net_create(state, net_list(state), ("N" + std::to_string(i)).c_str()), nullptr);
    const std::string path = out("tp.rpt");
    plat::expect_dialog("REPORT_TESTPT_DLG",
                        {plat::ui::call([](plat::HWND dlg) {
                             EXPECT_EQ(rwin_text(dlg, 1014), "Look for '<-' for features not tested.");
                             EXPECT_EQ(rpt_test::scroll_max(dlg), 1);
                             EXPECT_EQ(rpt_test::cell(dlg, 0, 0), "GND");
                             EXPECT_EQ(rpt_test::cell(dlg, 0, 1), "55 - 0<-");
                             EXPECT_EQ(rwin_text(dlg, kRptTotal1), "55 - 0");
                         }),
                         plat::ui::scroll(kRptScroll, plat::SB_PAGEDOWN),
                         plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(rpt_test::cell(dlg, 0, 0), "N0"); }),
                         rwin_enter(kRptSave), rwin_focus_moved_from(kRptSave), plat::ui::click(kRptPrint),
                         plat::ui::click(kRptSave), plat::ui::click(kRptClose)});
    plat::expect_dialog("NewPrintDlgBox", {plat::ui::click(plat::IDCANCEL)});
    plat::expect_file("save", {path});
    EXPECT_EQ(cmd_report_testpt(state), 1);
    EXPECT_EQ(rpt_test::posted(), (std::vector<std::string>{"report_testpt_print@", "report_testpt_save@ " + path}));
    // nets without members: all tested
    app_job_reset(state);
    rpt_test::load(state, "tests/data/design/reports_dcode.pcb");
    ASSERT_NE(net_create(state, net_list(state), "ALONE"), nullptr);
    plat::expect_dialog("REPORT_TESTPT_DLG",
                        {plat::ui::call([](plat::HWND dlg) {
                             EXPECT_EQ(rwin_text(dlg, 1014), "All features are tested.");
                             EXPECT_EQ(rpt_test::scroll_max(dlg), 0);
                         }),
                         plat::ui::scroll(kRptScroll, plat::SB_LINEDOWN),
                         plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(rpt_test::cell(dlg, 0, 0), "ALONE"); }),
                         plat::ui::click(kRptClose)});
    EXPECT_EQ(cmd_report_testpt(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
