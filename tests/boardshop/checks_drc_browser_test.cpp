// The DRC violation browser driven by hand: the kind list, the all and
// stepping states, wrapping, deleting one and all, closing, the layer-name
// dialog, view_drc@, the query panel's place and the histogram bins
// dialog with its colour swatches.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "edit/edit.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/display.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/testdriver.h"
#include "plat/window.h"

#include "checks_drc_util.h"

namespace {

using drc_test::kMil;

std::vector<std::string> br_test_posted()
{
    std::vector<std::string> out;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            out.push_back(e.text);
    return out;
}

class ChkDrcBrowser : public drc_test::DrcDesign {
  protected:
    plat::HWND dlg = nullptr;

    void SetUp() override
    {
        drc_test::DrcDesign::SetUp();
        str_copy_n(top->name, "TOP", int(sizeof top->name));
    }
    void TearDown() override
    {
        drc_browser_close(state);
        ui_pump_messages(state);
        drc_find_set_type(state, 0);
        drc_test::DrcDesign::TearDown();
    }
    // a violation of the kind between drill marks of 4 mils at x and x + 10 mils
    DrcViolation* violation(std::uint32_t kind, std::int32_t x)
    {
        DrcViolationEnd a{}, b{};
        a.layer = b.layer = top;
        a.marker = drc_drill_mark_add(drc_marker_drills(), x, 0, 4 * kMil, 4 * kMil);
        b.marker = drc_drill_mark_add(drc_marker_drills(), x + 10 * kMil, 0, 4 * kMil, 4 * kMil);
        a.marker_kind = b.marker_kind = 46;
        const std::int32_t where[4] = {x, 0, x + 10 * kMil, 0};
        return drc_violation_add(state, kind, 0, 5 * kMil, 10 * kMil, where, &a,
                                 drc_kind_has_two_objects(kind) ? &b : nullptr);
    }
    void open()
    {
        ASSERT_EQ(cmd_find_drc(state), 1);
        dlg = drc_browser_window();
        ASSERT_NE(dlg, nullptr);
    }
    void click(int id)
    {
        plat::SendMessage(dlg, plat::WM_COMMAND, plat::MAKEWPARAM(id, plat::BN_CLICKED),
                          reinterpret_cast<plat::LPARAM>(plat::GetDlgItem(dlg, id)));
    }
    void choose(int entry)
    {
        plat::SendDlgItemMessage(dlg, 2001, plat::CB_SETCURSEL, plat::WPARAM(entry), 0);
        plat::SendMessage(dlg, plat::WM_COMMAND, plat::MAKEWPARAM(2001, plat::CBN_SELCHANGE),
                          reinterpret_cast<plat::LPARAM>(plat::GetDlgItem(dlg, 2001)));
    }
    std::vector<std::string> kinds()
    {
        std::vector<std::string> out;
        const auto n = plat::SendDlgItemMessage(dlg, 2001, plat::CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            char text[64] = "";
            plat::SendDlgItemMessage(dlg, 2001, plat::CB_GETLBTEXT, plat::WPARAM(i),
                                     reinterpret_cast<plat::LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    int chosen() { return int(plat::SendDlgItemMessage(dlg, 2001, plat::CB_GETCURSEL, 0, 0)); }
    std::string text() { return frame_ui::item_text(dlg, 2002); }
    bool enabled(int id) { return plat::IsWindowEnabled(plat::GetDlgItem(dlg, id)) != 0; }
    bool visible(int id) { return plat::IsWindowVisible(plat::GetDlgItem(dlg, id)) != 0; }
};

// Kinds 4 and 16 only: "All DRC Types", "Trk-Trk Clr", "Min Trk", all of
// them shown; nothing opens without violations.
TEST_F(ChkDrcBrowser, KindListHoldsTheKindsWithViolationsInOrder)
{
    EXPECT_EQ(cmd_find_drc(state), 0);
    EXPECT_EQ(drc_browser_window(), nullptr);
    violation(DRCF_MINTRK, 0);
    violation(DRCF_TRKTRK, 100 * kMil);
    violation(DRCF_TRKTRK, 200 * kMil);
    open();
    EXPECT_EQ(kinds(), (std::vector<std::string>{"All DRC Types", "Trk-Trk Clr", "Min Trk"}));
    EXPECT_EQ(chosen(), 0);
    EXPECT_EQ(text(), "3 of 3 Visible");
    EXPECT_TRUE(visible(2003));
    EXPECT_FALSE(visible(2005));
    EXPECT_TRUE(visible(2009));
    EXPECT_FALSE(visible(2008));
    EXPECT_TRUE(drc_show_violations(state));
    choose(1);
    EXPECT_EQ(drc_find_kind(), DRCF_TRKTRK);
    EXPECT_EQ(text(), "2 of 2 Visible");
}

// Opening the browser shows only the layers of the violations; the layer
// bar must be asked to repaint, so that its rows show the same states.
TEST_F(ChkDrcBrowser, ShowingTheViolationsLayersRepaintsTheLayerBar)
{
    violation(DRCF_TRKTRK, 0);
    lyr_bar_toggle(state, 0);
    plat::HWND bar = state->window->layer_bar;
    ASSERT_NE(bar, nullptr);
    ui_pump_messages(state);
    open();
    EXPECT_EQ(inner->status, 1) << "a layer without violations goes off";
    EXPECT_EQ(top->status, 0);
    plat::MSG m{};
    EXPECT_TRUE(plat::PeekMessage(&m, bar, kLbarRepaintMessage, kLbarRepaintMessage, plat::PM_NOREMOVE))
        << "the bar's rows would still show the old states";
    lyr_bar_close(state);
}

// One visible violation: Last disabled; after First "Error: 1 of 1" with
// Next and Prev disabled. Three: Next on the last shows the first again.
TEST_F(ChkDrcBrowser, SteppingStatesAndWrapping)
{
    DrcViolation* a = violation(DRCF_TRKTRK, 0);
    violation(DRCF_MINTRK, 100 * kMil);
    open();
    choose(2);  // Min Trk alone
    EXPECT_EQ(text(), "1 of 1 Visible");
    EXPECT_TRUE(enabled(2003));
    EXPECT_FALSE(enabled(2004));
    click(2003);
    EXPECT_EQ(text(), "Error: 1 of 1");
    EXPECT_TRUE(visible(2005));
    EXPECT_FALSE(enabled(2005));
    EXPECT_FALSE(enabled(2006));
    EXPECT_TRUE(enabled(2008));

    DrcViolation* b = violation(DRCF_TRKTRK, 200 * kMil);
    DrcViolation* c = violation(DRCF_TRKTRK, 300 * kMil);
    choose(0);
    choose(1);  // Trk-Trk Clr: a, b, c
    click(2003);
    EXPECT_EQ(drc_current(state), a);
    click(2005);
    click(2005);
    EXPECT_EQ(drc_current(state), c);
    EXPECT_EQ(text(), "Error: 3 of 3");
    click(2005);
    EXPECT_EQ(text(), "Error: 1 of 3");
    EXPECT_EQ(drc_current(state), a);
    click(2006);
    EXPECT_EQ(text(), "Error: 3 of 3");
    EXPECT_EQ(drc_current(state), c);
    click(2006);
    EXPECT_EQ(drc_current(state), b);
    click(2007);
    EXPECT_EQ(text(), "3 of 3 Visible");
    const std::vector<std::string> posted = br_test_posted();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "find_drcnext@"), 2);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "find_drcprev@"), 2);
}

// Deleting the only violation of the chosen kind switches to "All DRC
// Types"; Delete All with it asks with the empty text and removes every
// violation; find_drc@ then closes the browser.
TEST_F(ChkDrcBrowser, DeletingOneAndAllThenClosing)
{
    violation(DRCF_TRKTRK, 0);
    violation(DRCF_MINTRK, 100 * kMil);
    violation(DRCF_MINTRK, 200 * kMil);
    open();
    choose(1);
    click(2003);
    click(2008);
    EXPECT_EQ(kinds(), (std::vector<std::string>{"All DRC Types", "Min Trk"}));
    EXPECT_EQ(chosen(), 0);
    EXPECT_EQ(drc_find_kind(), 0u);
    EXPECT_EQ(text(), "2 of 2 Visible");
    plat::expect_box("Deleting DRC violations can NOT be undone!\n\nDelete all Violations?", plat::IDOK);
    click(2009);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(drc_violations_count(state, 0), 0);
    EXPECT_EQ(cmd_find_drc(state), 1);
    ui_pump_messages(state);
    EXPECT_EQ(drc_browser_window(), nullptr);
    EXPECT_FALSE(plat::IsWindow(dlg));
    EXPECT_FALSE(drc_show_violations(state));
}

// The delete question names the kind: 16384 reads like 32768; Cancel keeps
// them.
TEST_F(ChkDrcBrowser, DeleteQuestionOfAKind)
{
    violation(DRCF_PLDRILLCOP, 0);
    open();
    choose(1);
    plat::expect_box("Delete all Unplated Drill to Copper clearance Violations?", plat::IDCANCEL);
    click(2009);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(drc_violations_count(state, 0), 1);
}

// Make Layer offers "DRC" and makes the layer from the violations.
TEST_F(ChkDrcBrowser, MakeLayerOffersDrc)
{
    violation(DRCF_TRKTRK, 0);
    open();
    std::string offered;
    plat::expect_dialog("DRCMakeLayer", {plat::ui::call([&](plat::HWND d) { offered = frame_ui::item_text(d, 3001); }),
                                         plat::ui::click(3002)});
    click(2010);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(offered, "DRC");
    EXPECT_NE(lyr_find_by_name(state->current_list, "DRC"), nullptr);
    const std::vector<std::string> posted = br_test_posted();
    EXPECT_NE(std::find(posted.begin(), posted.end(), "find_drcmakelayer@ DRC"), posted.end());
}

// view_drc@ flips the show-violations flag of the settings; the view draws
// the check marks while it is set, in the editor it was set in only.
TEST_F(ChkDrcBrowser, ViewDrcFlipsTheFlag)
{
    drc_show_violations_set(state, 0);
    EXPECT_EQ(check_marks_shown(state), 0);
    cmd_view_drc(state);
    EXPECT_TRUE(drc_show_violations(state));
    EXPECT_EQ(check_marks_shown(state), 1);
    EXPECT_EQ(state->settings->show_drc_violations[state->current_editor], 1) << "kept in the settings";
    const int editor = state->current_editor;
    state->current_editor = editor == 0 ? 1 : 0;
    EXPECT_EQ(check_marks_shown(state), 0) << "another editor keeps its own flag";
    state->current_editor = editor;
    drc_view_toggle(state);
    EXPECT_FALSE(drc_show_violations(state));
    EXPECT_EQ(check_marks_shown(state), 0);
}

// The histogram dialog posts one drchisto_setdata@ per bin on Run (an
// emptied edit keeps the bin's value) and nothing on Cancel.
TEST_F(ChkDrcBrowser, HistogramDialogPostsEveryBin)
{
    namespace ui = plat::ui;
    std::string unit;
    plat::expect_dialog("DRCHISTO_DLG", {ui::click(1999)});
    EXPECT_EQ(drc_histo_dialog_open(state), 0);
    EXPECT_TRUE(br_test_posted().empty());
    drc_state(state)->bins[1].max = 9 * kMil;
    plat::expect_dialog("DRCHISTO_DLG", {ui::call([&](plat::HWND d) { unit = frame_ui::item_text(d, 1104); }),
                                         ui::check(1000), ui::type(1005, "3"), ui::type(1010, "7"),
                                         ui::type(1011, ""), ui::click(1025)});
    EXPECT_EQ(drc_histo_dialog_open(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(unit, unit_name_cur(state));
    const std::vector<std::string> posted = br_test_posted();
    ASSERT_EQ(posted.size(), 4u);
    EXPECT_EQ(posted[0].rfind("drchisto_setdata@ 0 1 38100 88900", 0), 0u) << posted[0];
    EXPECT_NE(posted[1].find(" 114300 "), std::string::npos) << posted[1];
    EXPECT_EQ(drc_state(state)->bins[0].min, 3 * kMil);
    EXPECT_EQ(drc_state(state)->bins[1].max, 9 * kMil);
}

// The "DRC Violation" query panel: hidden until a violation is stepped to,
// then shown with its right edge on the browser's left edge at the
// browser's top, and hidden again by "All".
TEST_F(ChkDrcBrowser, QueryPanelSitsLeftOfTheBrowserAtItsTop)
{
    violation(DRCF_TRKTRK, 0);
    violation(DRCF_TRKTRK, 100 * kMil);
    open();
    plat::HWND q = state->window->query2;
    EXPECT_TRUE(q == nullptr || !plat::IsWindowVisible(q));
    for (int step : {2003, 2005, 2005}) {
        click(step);
        q = state->window->query2;
        ASSERT_NE(q, nullptr);
        EXPECT_TRUE(plat::IsWindowVisible(q)) << step;
        char title[64] = "";
        plat::GetWindowText(q, title, sizeof title);
        EXPECT_STREQ(title, "DRC Violation");
        plat::RECT b{}, r{};
        plat::GetWindowRect(dlg, &b);
        plat::GetWindowRect(q, &r);
        EXPECT_EQ(r.right, b.left) << step;
        EXPECT_EQ(r.top, b.top) << step;
        EXPECT_GT(r.right - r.left, 0);
    }
    click(2007);
    EXPECT_FALSE(plat::IsWindowVisible(state->window->query2));
}

// The query panel describes the violation stepped to with Query's rows of
// a violation: its pass by name, its layer, its check, the rule and the
// distance with both closest points; a SHORT (distance 0) shows "SHORT"
// and blank points.
TEST_F(ChkDrcBrowser, QueryPanelDescribesTheViolationAsQueryDoes)
{
    DrcPass* p = drc_pass_new();
    ASSERT_NE(p, nullptr);
    str_copy_n(p->name, "RULES", int(sizeof p->name));
    drc_pass_append(state, p);
    violation(DRCF_TRKTRK, 0);
    DrcViolation* touching = violation(DRCF_TRKTRK, 100 * kMil);
    touching->value = 0;
    for (std::int32_t& w : touching->where)
        w = 0;
    open();
    auto shown = [&] {
        std::vector<std::pair<std::string, std::string>> rows;
        plat::HWND q = state->window->query2;
        for (int id = 1400; q && id <= 1416; ++id)
            if (plat::IsWindowVisible(plat::GetDlgItem(q, id)))
                rows.push_back({frame_ui::item_text(q, id), frame_ui::item_text(q, id + 20)});
        return rows;
    };
    auto value = [](const std::vector<std::pair<std::string, std::string>>& rows, const std::string& label) {
        for (const auto& [l, v] : rows)
            if (l == label)
                return v;
        return "(no " + label + ")";
    };
    click(2003);  // First
    auto rows = shown();
    EXPECT_EQ(value(rows, "Pass:"), "RULES");
    EXPECT_EQ(value(rows, "Type:"), "Track To Track");
    EXPECT_EQ(value(rows, "Dist:"), unit_format_db_cur_trimmed(state, 10 * kMil));
    EXPECT_EQ(value(rows, "Pt2:").find(':') != std::string::npos, true) << value(rows, "Pt2:");
    click(2005);  // Next: the SHORT
    rows = shown();
    EXPECT_EQ(value(rows, "Pass:"), "RULES");
    EXPECT_EQ(value(rows, "Dist:"), "SHORT");
    // a short's place: both points where the shapes meet
    EXPECT_NE(value(rows, "Pt1:").find(':'), std::string::npos) << value(rows, "Pt1:");
    EXPECT_EQ(value(rows, "Pt1:"), value(rows, "Pt2:"));
}

// the centre of a control in its dialog's client coordinates
plat::POINT br_test_centre(plat::HWND dlg, int id)
{
    plat::RECT r{};
    plat::GetWindowRect(plat::GetDlgItem(dlg, id), &r);
    plat::POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    plat::MapWindowPoints(nullptr, dlg, &c, 1);
    return c;
}

void br_test_release(plat::HWND dlg, plat::POINT at)
{
    plat::SendMessage(dlg, plat::WM_LBUTTONUP, 0, plat::MAKELPARAM(plat::WORD(at.x), plat::WORD(at.y)));
}

// The four swatches' centres as the dialog is shown (its composed picture,
// read back by ImageMagick), as COLORREFs; empty when it cannot be read.
std::vector<plat::COLORREF> br_test_seen(plat::HWND dlg, const std::string& png)
{
    std::vector<plat::COLORREF> out;
    if (!plat::window_image_save(dlg, png.c_str()))
        return out;
    plat::RECT w{};
    plat::GetWindowRect(dlg, &w);
    std::string format;
    for (int i = 0; i < 4; ++i) {
        plat::RECT r{};
        plat::GetWindowRect(plat::GetDlgItem(dlg, 1015 + i), &r);
        const std::string at = "p{" + std::to_string((r.left + r.right) / 2 - w.left) + "," +
                               std::to_string((r.top + r.bottom) / 2 - w.top) + "}";
        for (const char* channel : {".r", ".g", ".b"})
            format += "%[fx:int(255*" + at + channel + "+0.5)] ";
    }
    const std::string cmd = std::string(KORVEL_MAGICK) + " '" + png + "' -format '" + format + "' info: 2>&1";
    std::string text;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            text.append(buf, n);
        pclose(p);
    }
    std::istringstream in(text);
    unsigned r = 0, g = 0, b = 0;
    while (in >> r >> g >> b)
        out.push_back(plat::COLORREF(r | g << 8 | b << 16));
    return out;
}

// The histogram swatches show the bins' colours (default i + 2), also when
// the dialog is painted again; a colour chosen in "DRC Histo Colors"
// replaces the bin's and is drawn, a chooser cancelled keeps the old one, a
// release beside the swatches opens nothing; the focus moves on after a
// choice. Run posts the working colours; Cancel of the dialog keeps the
// bins' colours.
TEST_F(ChkDrcBrowser, HistogramSwatchesTakeTheChosenColour)
{
    if (std::string(KORVEL_MAGICK).empty())
        GTEST_SKIP() << "ImageMagick missing";
    namespace ui = plat::ui;
    const std::string png = home.file("histo.png");
    for (bool run : {false, true}) {
        SCOPED_TRACE(run ? "Run" : "Cancel");
        const std::size_t from = plat::ui_log().size();
        std::vector<plat::COLORREF> before, after, repainted;
        int focus_before = 0, focus_after = 0;
        plat::expect_dialog("DRCHISTO_DLG",
                            {ui::call([&](plat::HWND d) {
                                 before = br_test_seen(d, png);
                                 focus_before = plat::GetDlgCtrlID(plat::GetFocus());
                                 br_test_release(d, br_test_centre(d, 1016));
                                 focus_after = plat::GetDlgCtrlID(plat::GetFocus());
                                 br_test_release(d, br_test_centre(d, 1017));
                                 br_test_release(d, plat::POINT{1, 1});
                                 after = br_test_seen(d, png);
                                 // the dialog's face spoilt, as by a window over it
                                 plat::RECT all{};
                                 plat::GetClientRect(d, &all);
                                 plat::HDC dc = plat::GetDC(d);
                                 plat::FillRect(dc, &all,
                                                plat::HBRUSH(plat::GetStockObject(plat::WHITE_BRUSH)));
                                 plat::ReleaseDC(d, dc);
                                 plat::InvalidateRect(d, nullptr, 1);
                                 plat::UpdateWindow(d);
                                 repainted = br_test_seen(d, png);
                             }),
                             ui::click(run ? 1025 : 1999)});
        plat::expect_dialog("DRC Histo Colors", {ui::click(3009)});
        plat::expect_dialog("DRC Histo Colors", {ui::click(1999)});
        EXPECT_EQ(drc_histo_dialog_open(state), run ? 1 : 0);
        EXPECT_EQ(plat::unexpected_report(), "");
        const std::vector<plat::COLORREF> shown = {clr_palette_color(2), clr_palette_color(3),
                                                   clr_palette_color(4), clr_palette_color(5)};
        const std::vector<plat::COLORREF> chosen = {clr_palette_color(2), clr_palette_color(9),
                                                    clr_palette_color(4), clr_palette_color(5)};
        EXPECT_EQ(before, shown);
        EXPECT_EQ(after, chosen);
        EXPECT_EQ(repainted, chosen);
        EXPECT_EQ(focus_before, 1000);
        EXPECT_EQ(focus_after, 1005);
        std::vector<std::string> posted;
        for (std::size_t k = from; k < plat::ui_log().size(); ++k)
            if (plat::ui_log()[k].kind == "macro")
                posted.push_back(plat::ui_log()[k].text);
        if (!run) {
            EXPECT_TRUE(posted.empty());
            EXPECT_EQ(drc_state(state)->bins[1].colour, 3);
            continue;
        }
        ASSERT_EQ(posted.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const std::string& line = posted[std::size_t(i)];
            const int colour = i == 1 ? 9 : i + 2;
            EXPECT_EQ(line.substr(line.rfind(' ') + 1), std::to_string(colour)) << line;
            EXPECT_EQ(drc_state(state)->bins[i].colour, colour);
        }
    }
}

}  // namespace
