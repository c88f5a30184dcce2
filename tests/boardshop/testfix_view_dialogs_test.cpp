// The view dialogs of fixtures and test points, through the test driver:
// "Visibility" and its Close commands, one fixture's view settings (a
// hidden fixture's flags, the size field's limits, the colour swatches),
// the test point colour and size dialogs; the Delete All Alignment Pins
// command; marker points kept per editor in the program state and drawn
// again by a full repaint; the point list in force in the Panel editor.
#include <string>
#include <vector>

#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/gdi.h"
#include "plat/testdriver.h"
#include "poly/poly.h"
#include "testfix/testfix.h"

#include "design_fixture.h"

namespace {

std::vector<std::string> tv_posted(std::size_t from)
{
    std::vector<std::string> out;
    const std::vector<plat::UiLogEntry>& log = plat::ui_log();
    for (std::size_t k = from; k < log.size(); ++k)
        if (log[k].kind == "macro")
            out.push_back(log[k].text);
    return out;
}

std::string tv_text(plat::HWND dlg, int id)
{
    char text[128] = "";
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

bool tv_checked(plat::HWND dlg, int id) { return plat::IsDlgButtonChecked(dlg, id) == plat::BST_CHECKED; }

// the swatch's centre in the dialog's client coordinates
plat::POINT tv_centre(plat::HWND dlg, int id)
{
    plat::RECT r{};
    plat::GetWindowRect(plat::GetDlgItem(dlg, id), &r);
    plat::POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    plat::MapWindowPoints(nullptr, dlg, &c, 1);
    return c;
}

// a left-button release at a client point of the dialog
void tv_release(plat::HWND dlg, plat::POINT at)
{
    plat::SendMessage(dlg, plat::WM_LBUTTONUP, 0, plat::MAKELPARAM(plat::WORD(at.x), plat::WORD(at.y)));
}

plat::COLORREF tv_pixel(plat::HWND dlg, plat::POINT at)
{
    plat::HDC dc = plat::GetDC(dlg);
    const plat::COLORREF c = plat::GetPixel(dc, at.x, at.y);
    plat::ReleaseDC(dlg, dc);
    return c;
}

class TfViewDialogs : public design_test::StartedDesign {
public:
    FixtureRule* rule = nullptr;
    ::Fixture* top = nullptr;
    ::Fixture* bottom = nullptr;
    std::size_t from = 0;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        state->settings->unit_system = 0;
        state->settings->resolution = 10;
        rule = tf_rule_of(state);
        ASSERT_NE(rule, nullptr);
        tf_rule_defaults(state, rule);
        top = tf_top_fixture(state);
        bottom = tf_bottom_fixture(state);
        ASSERT_NE(top, nullptr);
        ASSERT_NE(bottom, nullptr);
        tf_fixture_clear(state, top);
        tf_fixture_clear(state, bottom);
        from = plat::ui_log().size();
    }
    void TearDown() override
    {
        tf_fixture_clear(state, top);
        tf_fixture_clear(state, bottom);
        tf_rule_defaults(state, rule);
        design_test::StartedDesign::TearDown();
    }
};

// A fixture's "Visible" box switches its side's test points and the thru
// ones with it; switching both fixtures off hides thru points unless Thru
// is checked again by hand; Close posts the five boxes in order.
TEST_F(TfViewDialogs, VisibilityClosePostsTheFixturesAndTestPointSides)
{
    struct Case {
        const char* name;
        bool bottom_shown;  // at the start; the top fixture and all points are shown
        std::vector<plat::UiAction> actions;
        std::vector<int> posted;  // the five values in posting order
    };
    const Case cases[] = {
        {"unchanged", false, {}, {1, 0, 1, 1, 1}},
        {"top off with the bottom hidden", false, {plat::ui::click(kTfVaTopShown)}, {0, 0, 0, 1, 0}},
        {"top off with the bottom shown", true, {plat::ui::click(kTfVaTopShown)}, {0, 1, 0, 1, 1}},
        {"bottom on, its points off by hand", false,
         {plat::ui::click(kTfVaBottomShown), plat::ui::check(kTfVaTpBottom, false)}, {1, 1, 1, 0, 1}},
        {"both off", true, {plat::ui::click(kTfVaBottomShown), plat::ui::click(kTfVaTopShown)}, {0, 0, 0, 0, 0}},
        {"both off, thru again by hand", true,
         {plat::ui::click(kTfVaBottomShown), plat::ui::click(kTfVaTopShown), plat::ui::click(kTfVaTpThru)},
         {0, 0, 0, 0, 1}},
    };
    const char* tokens[] = {"view_settoptf@", "view_setbottf@", "view_settoptestpt@", "view_setbottestpt@",
                            "view_setthrutestpt@"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tf_view_set(&top->view, 4, 1);
        tf_view_set(&bottom->view, 4, c.bottom_shown ? 1 : 0);
        for (int id : {10582, 10583, 10584})
            cmd_macro_post(state, id, 1, 0, 0, 0, 0, "");
        const bool bottom_shown = c.bottom_shown;
        std::vector<plat::UiAction> actions = {plat::ui::call([bottom_shown](plat::HWND dlg) {
            EXPECT_TRUE(tv_checked(dlg, kTfVaTopShown));
            EXPECT_EQ(tv_checked(dlg, kTfVaBottomShown), bottom_shown);
            EXPECT_TRUE(tv_checked(dlg, kTfVaTpThru));
        })};
        actions.insert(actions.end(), c.actions.begin(), c.actions.end());
        actions.push_back(plat::ui::click(kTfVaClose));
        plat::expect_dialog("TFVIEWALL_DLG", actions);
        const std::size_t mark = plat::ui_log().size();
        EXPECT_EQ(tf_view_all_dialog(state), 1);
        EXPECT_EQ(plat::unexpected_report(), "");
        std::vector<std::string> expected;
        for (int k = 0; k < 5; ++k)
            expected.push_back(std::string(tokens[k]) + " " + std::to_string(c.posted[k]));
        EXPECT_EQ(tv_posted(mark), expected);
        EXPECT_EQ(tf_view_word(&top->view, 4), c.posted[0]);
        EXPECT_EQ(tf_view_word(&bottom->view, 4), c.posted[1]);
        EXPECT_EQ(view_tp_thru_visible(state), c.posted[4]);
    }
}

// "Settings", "Size" and "Color" of the Visibility dialog open the other
// dialogs on the top and bottom fixtures and on the design's rule.
TEST_F(TfViewDialogs, VisibilityOpensTheOtherDialogs)
{
    plat::expect_dialog("TFVIEWALL_DLG", {plat::ui::click(kTfVaTopSettings), plat::ui::click(kTfVaBottomSettings),
                                          plat::ui::click(kTfVaTpSize), plat::ui::click(kTfVaTpColor),
                                          plat::ui::click(kTfVaClose)});
    plat::expect_dialog("Top Fixture View Settings", {plat::ui::click(kTfVwCancel)});
    plat::expect_dialog("Bottom Fixture View Settings", {plat::ui::click(kTfVwCancel)});
    plat::expect_dialog("TEST_POINT_SIZE_DLG", {plat::ui::click(kTpSzCancel)});
    plat::expect_dialog("TEST_POINT_COLOR_DLG", {plat::ui::click(kTpClCancel)});
    EXPECT_EQ(tf_view_all_dialog(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(tv_posted(from).size(), 5u) << "only Close posts";
}

// A hidden fixture shows its part flags unchecked and OK stores them as 0;
// OK posts every setting for the fixture's side in order.
TEST_F(TfViewDialogs, ViewSettingsOfAHiddenFixturePostZeroFlags)
{
    tf_view_set(&bottom->view, 4, 0);
    tf_view_set(&bottom->view, 8, 1);
    ASSERT_EQ(bottom->view.show_plates, 1);
    plat::expect_dialog("TFVIEW_DLG", {plat::ui::call([](plat::HWND dlg) {
                                           for (int id : {kTfVwPlates, kTfVwGrids, kTfVwProbes, kTfVwStiffeners,
                                                          kTfVwViolations})
                                               EXPECT_FALSE(tv_checked(dlg, id)) << id;
                                           EXPECT_TRUE(tv_checked(dlg, kTfVwCircles));
                                           EXPECT_TRUE(tv_checked(dlg, kTfVwCenterLine));
                                           EXPECT_EQ(tv_text(dlg, kTfVwSize), "6.0");
                                       }),
                                       plat::ui::check(kTfVwCircles, false), plat::ui::click(kTfVwOk)});
    EXPECT_EQ(tf_view_dialog(state, nullptr, bottom), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(tv_posted(from),
              (std::vector<std::string>{"bn_view_pincircle@ 2 0", "bn_view_pinline@ 2 1", "bn_view_stiffener@ 2 0",
                                        "bn_view_plate@ 2 0", "bn_view_grid@ 2 0", "bn_view_testpin@ 2 0",
                                        "bn_view_violation@ 2 0", "bn_view_gridcolor@ 2 4",
                                        "bn_view_pincolor@ 2 6", "bn_view_toolcolor@ 2 7",
                                        "bn_view_gridsize@ 2 76200"}));
    EXPECT_EQ(bottom->view.show_plates, 0) << "stored as 0";
    EXPECT_EQ(bottom->view.show_violation, 0);
    tf_view_set(&bottom->view, 4, 1);
    EXPECT_EQ(tf_view_word(&bottom->view, 5), 0) << "shown again, its parts stay hidden";
    EXPECT_EQ(bottom->view.show_pincircle, 0);
}

// The size field refuses 0 and 150 (and text that is no number) and puts
// 6 mils back; a size in range goes out in database units.
TEST_F(TfViewDialogs, ViewSettingsSizeLimitsAndSwatches)
{
    tf_view_set(&top->view, 3, 127000);
    std::vector<plat::UiAction> actions = {
        plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(tv_text(dlg, kTfVwSize), "10.0"); })};
    for (const char* bad : {"0", "150", "-3", "x"}) {
        actions.push_back(plat::ui::type(kTfVwSize, bad));
        actions.push_back(plat::ui::key(plat::VK_TAB));
        actions.push_back(plat::ui::call([bad](plat::HWND dlg) { EXPECT_EQ(tv_text(dlg, kTfVwSize), "6.0") << bad; }));
    }
    actions.push_back(plat::ui::type(kTfVwSize, "100"));
    actions.push_back(plat::ui::key(plat::VK_TAB));
    // the probe swatch: chosen colour 9; the stiffener swatch: chooser cancelled
    actions.push_back(plat::ui::call([](plat::HWND dlg) {
        EXPECT_EQ(tv_text(dlg, kTfVwSize), "100");
        tv_release(dlg, tv_centre(dlg, kTfVwProbeSwatch));
        EXPECT_EQ(tv_pixel(dlg, tv_centre(dlg, kTfVwProbeSwatch)), clr_palette_color(9));
        tv_release(dlg, tv_centre(dlg, kTfVwToolSwatch));
        EXPECT_EQ(tv_pixel(dlg, tv_centre(dlg, kTfVwToolSwatch)), clr_palette_color(7));
        tv_release(dlg, plat::POINT{1, 1});
    }));
    actions.push_back(plat::ui::click(kTfVwOk));
    plat::expect_dialog("TFVIEW_DLG", actions);
    plat::expect_dialog("Colors For Test Probes", {plat::ui::click(3009)});
    plat::expect_dialog("Colors For Stiffeners", {plat::ui::click(1999)});
    EXPECT_EQ(tf_view_dialog(state, nullptr, top), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    const std::vector<std::string> posted = tv_posted(from);
    ASSERT_EQ(posted.size(), 11u);
    EXPECT_EQ(posted[8], "bn_view_pincolor@ 1 9");
    EXPECT_EQ(posted[9], "bn_view_toolcolor@ 1 7");
    EXPECT_EQ(posted[10], "bn_view_gridsize@ 1 1270000");
    EXPECT_EQ(top->view.probe_color, 9);

    // Cancel posts nothing
    const std::size_t mark = plat::ui_log().size();
    plat::expect_dialog("TFVIEW_DLG", {plat::ui::check(kTfVwPlates, false), plat::ui::click(kTfVwCancel)});
    EXPECT_EQ(tf_view_dialog(state, nullptr, top), 0);
    EXPECT_TRUE(tv_posted(mark).empty());
    EXPECT_EQ(top->view.show_plates, 1);
}

// The colour dialog: a swatch takes a chosen colour, a chooser closed
// without a choice keeps it, a release outside the swatches does nothing;
// OK posts the three colours; Cancel leaves the rule as it was.
TEST_F(TfViewDialogs, TestPointColoursAndCancel)
{
    mc_testpt_setcolor(rule, 1, 2, 3);
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const std::size_t mark = plat::ui_log().size();
        plat::expect_dialog("TEST_POINT_COLOR_DLG",
                            {plat::ui::call([](plat::HWND dlg) {
                                 EXPECT_EQ(tv_pixel(dlg, tv_centre(dlg, kTpClBottom)), clr_palette_color(2));
                                 tv_release(dlg, tv_centre(dlg, kTpClTop));
                                 tv_release(dlg, tv_centre(dlg, kTpClThru));
                                 tv_release(dlg, plat::POINT{1, 1});
                                 EXPECT_EQ(tv_pixel(dlg, tv_centre(dlg, kTpClTop)), clr_palette_color(12));
                             }),
                             plat::ui::click(ok ? kTpClOk : kTpClCancel)});
        plat::expect_dialog("Colors For Test Points", {plat::ui::click(3012)});
        plat::expect_dialog("Colors For Test Points", {plat::ui::click(1999)});
        EXPECT_EQ(cmd_fped_file_test_point_attribs_colors(state), ok ? 1 : 0);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_EQ(tv_posted(mark), ok ? std::vector<std::string>{"testpt_setcolor@ 12 2 3"} : std::vector<std::string>{});
        EXPECT_EQ(rule->top_color, ok ? 12 : 1);
        EXPECT_EQ(rule->thru_color, 3);
    }
}

// The size dialog in millimetres: 100 is taken as 100 mm, 100.5, 0 and a
// negative number are refused with the last good size put back.
TEST_F(TfViewDialogs, TestPointSizeInMillimetres)
{
    state->settings->unit_system = 1;
    mc_testpt_setsize(rule, 500000);
    plat::expect_dialog("TEST_POINT_SIZE_DLG",
                        {plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(tv_text(dlg, kTpSzSize).rfind("1.0", 0), 0u); }),
                         plat::ui::type(kTpSzSize, "100"), plat::ui::key(plat::VK_TAB),
                         plat::ui::type(kTpSzSize, "100.5"), plat::ui::key(plat::VK_TAB),
                         plat::ui::call([](plat::HWND dlg) { EXPECT_EQ(tv_text(dlg, kTpSzSize).rfind("100", 0), 0u); }),
                         plat::ui::type(kTpSzSize, "0"), plat::ui::key(plat::VK_TAB),
                         plat::ui::type(kTpSzSize, "-2"), plat::ui::key(plat::VK_TAB),
                         plat::ui::click(kTpSzOk)});
    EXPECT_EQ(cmd_fped_file_test_point_attribs_size(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(tv_posted(from), (std::vector<std::string>{"testpt_setsize@ 50000000"}));
    EXPECT_EQ(rule->tp_size, 50000000);
}

// Delete All Alignment Pins: nothing without an alignment pin; Cancel keeps
// them; OK posts "alignpt_clear@", which leaves the tooling origins.
TEST_F(TfViewDialogs, DeletingAllAlignmentPinsAsksFirst)
{
    ListHead* pins = tf_align_pin_list(state);
    ASSERT_NE(pins, nullptr);
    align_pin_new(state, pins, 3, 0, -1, 0, 0);
    EXPECT_EQ(cmd_fped_edit_delete_all_alignment_pins(state), 0);
    EXPECT_EQ(plat::unexpected_report(), "") << "only a tooling origin: no question";
    align_pin_new(state, pins, 1, 2, -1, 100, 100);
    for (int answer : {plat::IDCANCEL, plat::IDOK}) {
        const std::size_t mark = plat::ui_log().size();
        plat::expect_box("Ok to delete all existing alignment pins? Cancel to abort.", answer);
        EXPECT_EQ(cmd_fped_edit_delete_all_alignment_pins(state), answer == plat::IDOK ? 1 : 0);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_EQ(plat::ui_log()[mark].caption, "Confirmation - Delete");
        EXPECT_EQ(tv_posted(mark), answer == plat::IDOK ? std::vector<std::string>{"alignpt_clear@"}
                                                         : std::vector<std::string>{});
        EXPECT_EQ(align_pin_exists(state, 1, 2), answer == plat::IDOK ? 0 : 1);
    }
    EXPECT_EQ(align_pin_exists(state, 3, 0), 1);
    align_pin_list_free_points(pins);
}

// In the Panel editor the point list in force is the panel's, and a
// design's marker points section still reads into the design's list.
TEST_F(TfViewDialogs, ThePanelEditorWorksOnThePanelsPoints)
{
    const int editor = state->current_editor;
    state->current_editor = kEditorPanel;
    EXPECT_EQ(tf_align_pin_list(state), pnl_align_pins(state->panel));
    EXPECT_NE(tf_align_pin_list(state), state->design->align_pins);
    state->current_editor = kEditorCam;
    EXPECT_EQ(tf_align_pin_list(state), state->design->align_pins);
    state->current_editor = editor;
}

// Marker points live in the program state, one list per editor; a full
// repaint of the view draws the current editor's markers again on top of
// the new picture.
TEST_F(TfViewDialogs, MarkersLiveInTheStateAndAFullRepaintDrawsThem)
{
    marker_clear_all_editors(state);
    ASSERT_NE(state->marker_lists[kEditorCam], nullptr);
    marker_add(state, 3, 0, 0, 50 * 12700);
    EXPECT_EQ(state->marker_lists[state->current_editor]->first, state->current_markers[state->current_editor]);
    const int editor = state->current_editor;
    state->current_editor = kEditorNc;
    EXPECT_EQ(state->marker_lists[kEditorNc]->first, nullptr);
    state->current_editor = editor;

    // a picture of the view repainted in full, with and without the marker
    state->ready = state->ready2 = 1;
    plat::MoveWindow(main, 0, 0, 320, 240, plat::TRUE);
    plat::RECT r{};
    plat::GetClientRect(main, &r);
    view_window_resized(state, r.right, r.bottom);
    view_set_size(state, 2540000, 2540000, state->current_editor);
    state->window->dc = plat::GetDC(main);
    // the window starts white each time: the repaint itself draws no data here
    auto repainted = [&] {
        plat::HBRUSH white = plat::CreateSolidBrush(0xFFFFFF);
        plat::FillRect(state->window->dc, &r, white);
        plat::DeleteObject(white);
        plat::InvalidateRect(main, nullptr, 0);
        state->settings->full_redraw = 1;
        view_paint(state);
        std::vector<plat::COLORREF> out;
        plat::HDC dc = plat::GetDC(main);
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                out.push_back(plat::GetPixel(dc, x, y));
        plat::ReleaseDC(main, dc);
        return out;
    };
    const std::vector<plat::COLORREF> with_marker = repainted();
    marker_clear_all_editors(state);
    const std::vector<plat::COLORREF> without = repainted();
    int differing = 0;
    for (std::size_t k = 0; k < with_marker.size() && k < without.size(); ++k)
        differing += with_marker[k] != without[k] ? 1 : 0;
    EXPECT_GT(differing, 20) << "the marker's circle is drawn after the repaint";
    plat::ReleaseDC(main, state->window->dc);
    state->window->dc = nullptr;
}

}  // namespace
