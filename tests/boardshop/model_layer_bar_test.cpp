// The layer bar driven headless: opening and closing, one repaint for a
// burst of layer changes, the mouse in the number and colour cells, the
// All On / All Off buttons, scrolling the current layer into view, the tips
// in the main window's title, the repaint in the colours File > Setup >
// Colors edited, and the rows' pixels against a golden image.
#include "frame_test_util.h"
#include "model_layer_ui_util.h"

#include "edit/edit.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class ModelLayerBar : public model_layer_ui::Fixture {
protected:
    void SetUp() override
    {
        model_layer_ui::Fixture::SetUp();
        make_layers(6);
        lyr_bar_toggle(state, 0);
        bar = state->window->layer_bar;
        lbart_pump();
    }
    void TearDown() override
    {
        lyr_bar_close(state);
        model_layer_ui::Fixture::TearDown();
    }
    // Delivers what is queued for the bar.
    int lbart_pump()
    {
        int repaints = 0;
        plat::MSG m{};
        while (plat::PeekMessage(&m, bar, 0, 0, plat::PM_REMOVE)) {
            if (m.message == kLbarRepaintMessage)
                ++repaints;
            plat::DispatchMessage(&m);
        }
        return repaints;
    }
    void lbart_mouse(int row, int zone, plat::UINT msg)
    {
        int x = 0, y = 0;
        ASSERT_EQ(lyr_bar_row_point(state, row, zone, &x, &y), 1);
        plat::SendMessage(bar, msg, 0, plat::MAKELPARAM(plat::WORD(x), plat::WORD(y)));
    }
    plat::HWND bar = nullptr;
};

TEST_F(ModelLayerBar, TogglesOpenAndClosed)
{
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(lyr_bar_is_open(state), 1);
    EXPECT_GT(lyr_bar_width(state), 0);
    const int width = lyr_bar_width(state);
    const int area_open = state->session->views[state->current_editor].area_w;
    lyr_bar_toggle(state, 0);
    EXPECT_EQ(lyr_bar_is_open(state), 0);
    EXPECT_EQ(lyr_bar_width(state), 0);
    // the drawing area takes the bar's width back
    EXPECT_EQ(state->session->views[state->current_editor].area_w, area_open + width);
    EXPECT_EQ(state->window->layer_bar, nullptr);
    lyr_bar_toggle(state, 0);
    bar = state->window->layer_bar;
    EXPECT_EQ(lyr_bar_is_open(state), 1);
}

// View > Layer Bar moves the drawing area's left edge: the picture drawn
// for the old area no longer fits, so the view is drawn anew.
TEST_F(ModelLayerBar, TheCommandRedrawsTheViewForItsNewArea)
{
    for (int round = 0; round < 2; ++round) {
        state->settings->full_redraw = 0;
        lyr_bar_toggle(state, 1);
        EXPECT_EQ(state->settings->full_redraw, 1) << (round == 0 ? "closing" : "opening");
    }
    bar = state->window->layer_bar;
    ASSERT_NE(bar, nullptr);
}

TEST_F(ModelLayerBar, ABurstOfFiftyChangesRepaintsOnce)
{
    for (int i = 0; i < 50; ++i)
        lyr_change_status(layer(1 + i % 5), i % 2);
    for (int i = 0; i < 50; ++i)
        lyr_changed_notify(state);
    EXPECT_EQ(lbart_pump(), 1);
    lyr_changed_notify(state);
    EXPECT_EQ(lbart_pump(), 1);
    EXPECT_EQ(lbart_pump(), 0);
}

TEST_F(ModelLayerBar, LeftClicksSetTheCurrentLayerAndSwitchLayersOnAndOff)
{
    const std::size_t from = plat::ui_log().size();
    lbart_mouse(2, 1, plat::WM_LBUTTONUP);
    EXPECT_EQ(lyr_current_number(state), 2);
    lbart_mouse(2, 2, plat::WM_LBUTTONUP);  // the current layer stays On
    EXPECT_EQ(lyr_status(layer(2)), 0);
    lbart_mouse(3, 3, plat::WM_LBUTTONUP);
    EXPECT_EQ(lyr_status(layer(3)), 1);
    lbart_mouse(3, 2, plat::WM_LBUTTONUP);
    EXPECT_EQ(lyr_status(layer(3)), 0);
    lyr_change_status(layer(4), 2);
    lbart_mouse(4, 2, plat::WM_LBUTTONUP);  // Ref is left alone
    EXPECT_EQ(lyr_status(layer(4)), 2);
    const std::vector<std::string> p = model_layer_ui::posted(from);
    ASSERT_EQ(p.size(), 4u) << plat::ui_log_text();
    EXPECT_EQ(p[0], "setlayer@ 2");
    EXPECT_EQ(p[1].rfind("edit_layer@ 2 -2 -2 -2 1", 0), 0u) << p[1];
    EXPECT_EQ(p[2].rfind("edit_layer@ 3 -2 -2 -2 1", 0), 0u) << p[2];
    EXPECT_EQ(p[3].rfind("edit_layer@ 3 -2 -2 -2 0", 0), 0u) << p[3];
}

// The bar is a tool window: opening it, clicking its buttons or its rows
// leave the keys with the main window, where the single-key commands are.
TEST_F(ModelLayerBar, KeysStayWithTheMainWindowAfterClicksOnTheBar)
{
    plat::HWND main = state->window->main;
    ASSERT_NE(main, nullptr);
    lyr_bar_toggle(state, 0);
    plat::SetFocus(main);
    lyr_bar_toggle(state, 0);  // opened again
    bar = state->window->layer_bar;
    lbart_pump();
    EXPECT_EQ(plat::GetFocus(), main) << "after opening";
    for (int id : {kLbarRedraw, kLbarAllOn, kLbarAllOff}) {
        plat::HWND button = plat::GetDlgItem(bar, id);
        ASSERT_NE(button, nullptr);
        plat::SendMessage(button, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, 0);
        plat::SendMessage(button, plat::WM_LBUTTONUP, 0, 0);
        lbart_pump();
        EXPECT_EQ(plat::GetFocus(), main) << "after button " << id;
    }
    plat::SetFocus(plat::GetDlgItem(bar, kLbarRedraw));
    lbart_mouse(3, 3, plat::WM_LBUTTONDOWN);
    lbart_mouse(3, 3, plat::WM_LBUTTONUP);
    EXPECT_EQ(plat::GetFocus(), main) << "after a click on a row";
    plat::SetFocus(plat::GetDlgItem(bar, kLbarRedraw));
    lbart_mouse(2, 1, plat::WM_RBUTTONDOWN);
    lbart_mouse(2, 1, plat::WM_RBUTTONUP);
    EXPECT_EQ(plat::GetFocus(), main) << "after a right click on a row";
}

// Macro command 10153: a layer's display changed; the bar is repainted
// once; a number no layer has changes nothing.
TEST_F(ModelLayerBar, LayerDisplayCommandRepaintsTheBarForALayerThatExists)
{
    lbart_pump();
    cmd_macro_exec(state, 10153, 2, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(lbart_pump(), 1);
    EXPECT_EQ(mc_layer_display(state, 2), 1);
    EXPECT_EQ(lbart_pump(), 1);
    EXPECT_EQ(mc_layer_display(state, 99), 0);
    EXPECT_EQ(mc_layer_display(state, -1), 0);
    EXPECT_EQ(lbart_pump(), 0);
}

TEST_F(ModelLayerBar, RightClickOnTheNumberSetsTheTopLayerOnce)
{
    const std::size_t from = plat::ui_log().size();
    lbart_mouse(4, 1, plat::WM_RBUTTONUP);
    ASSERT_NE(lyr_top(state), nullptr);
    EXPECT_EQ(lyr_number(lyr_top(state)), 4);
    lbart_mouse(4, 1, plat::WM_RBUTTONUP);
    EXPECT_EQ(model_layer_ui::posted(from), (std::vector<std::string>{"settoplayer@ 4"}));
    // switching the top layer off clears it
    lbart_mouse(4, 3, plat::WM_LBUTTONUP);
    EXPECT_EQ(lyr_top(state), nullptr);
}

TEST_F(ModelLayerBar, AllOffKeepsTheCurrentAndRefLayersAndAllOnTurnsTheRestOn)
{
    lyr_make_current(state, 1);
    lyr_set_top(state, 3);
    lyr_change_status(layer(5), 2);
    lyr_change_draw_visible(layer(2), 0);
    plat::expect_box("Layer(s) are set as REF", plat::IDOK);
    plat::expect_box("Layer(s) are set as REF", plat::IDOK);
    const std::size_t from = plat::ui_log().size();
    plat::SendMessage(bar, plat::WM_COMMAND, plat::WPARAM(kLbarAllOff), 0);
    for (int n : {0, 2, 3, 4})
        EXPECT_EQ(lyr_status(layer(n)), 1) << n;
    EXPECT_EQ(lyr_status(layer(1)), 0);
    EXPECT_EQ(lyr_status(layer(5)), 2);
    EXPECT_EQ(lyr_top(state), nullptr);
    plat::SendMessage(bar, plat::WM_COMMAND, plat::WPARAM(kLbarAllOn), 0);
    for (int n : {0, 1, 2, 3, 4})
        EXPECT_EQ(lyr_status(layer(n)), 0) << n;
    EXPECT_EQ(lyr_status(layer(5)), 2);
    EXPECT_EQ(lyr_draw_visible(layer(2)), 1);
    EXPECT_EQ(model_layer_ui::posted(from), (std::vector<std::string>{"layer_alloff@ 1", "layer_alloff@ 0"}));
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Showing the current layer alone (the inspection layer set-up): the same
// rules as All Off and All On, without the layer bar's macro commands.
TEST_F(ModelLayerBar, IsolatingTheCurrentLayerKeepsRefLayersAndShowingAgainTurnsAllOn)
{
    lyr_make_current(state, 2);
    lyr_change_status(layer(4), 2);
    lyr_change_draw_visible(layer(1), 0);
    const std::size_t from = plat::ui_log().size();
    plat::expect_box("Warning", plat::IDOK);
    ASSERT_EQ(lyr_isolate_current(state, 1), 1);
    for (int n : {0, 1, 3, 5})
        EXPECT_EQ(lyr_status(layer(n)), 1) << n;
    EXPECT_EQ(lyr_status(layer(2)), 0);
    EXPECT_EQ(lyr_status(layer(4)), 2);
    plat::expect_box("Warning", plat::IDOK);
    ASSERT_EQ(lyr_isolate_current(state, 0), 1);
    for (int n : {0, 1, 2, 3, 5})
        EXPECT_EQ(lyr_status(layer(n)), 0) << n;
    EXPECT_EQ(lyr_status(layer(4)), 2);
    EXPECT_EQ(lyr_draw_visible(layer(1)), 1);
    EXPECT_EQ(model_layer_ui::posted(from), std::vector<std::string>{});
    EXPECT_EQ(plat::unexpected_report(), "");
    int boxes = 0;
    for (std::size_t i = from; i < plat::ui_log().size(); ++i)
        if (plat::ui_log()[i].kind == "box") {
            ++boxes;
            EXPECT_EQ(plat::ui_log()[i].text, "Layer(s) are set as REF (reference). \nTheir status will remain REF.");
        }
    EXPECT_EQ(boxes, 2);
}

TEST_F(ModelLayerBar, MakingALayerBelowTheRowsCurrentScrollsItIntoView)
{
    make_layers(90);
    lbart_pump();
    EXPECT_EQ(lyr_bar_first_row(state), 0);
    lyr_make_current(state, 85);
    const int first = lyr_bar_first_row(state);
    EXPECT_GT(first, 0);
    EXPECT_LE(first, 85);
    // no empty rows follow the last layer
    int x = 0, y = 0;
    lyr_bar_row_point(state, 89 - first, 1, &x, &y);
    {
        plat::RECT r{};
        plat::GetClientRect(bar, &r);
        EXPECT_LT(y, r.bottom);
    }
    lyr_make_current(state, 0);
    EXPECT_EQ(lyr_bar_first_row(state), 0);
    // the arrows page by the visible rows (90 - first of them)
    plat::SendMessage(bar, plat::WM_COMMAND, plat::WPARAM(kLbarDown), 0);
    EXPECT_EQ(lyr_bar_first_row(state), 90 - first);
    plat::SendMessage(bar, plat::WM_COMMAND, plat::WPARAM(kLbarUp), 0);
    EXPECT_EQ(lyr_bar_first_row(state), 0);
    make_layers(6);
}

TEST_F(ModelLayerBar, TipsShowInTheTitleAndTheTitleComesBack)
{
    state->settings->toolbar_help = 1;
    plat::SetWindowText(main, "Board");
    lbart_mouse(1, 1, plat::WM_MOUSEMOVE);
    lbart_mouse(1, 2, plat::WM_MOUSEMOVE);
    lbart_mouse(1, 3, plat::WM_MOUSEMOVE);
    plat::SendMessage(bar, plat::WM_MOUSEMOVE, 0, plat::MAKELPARAM(2, 2));  // over the buttons
    state->settings->toolbar_help = 0;
    const std::vector<std::string>& t = frame_ui::titles();
    ASSERT_GE(t.size(), 5u);
    EXPECT_EQ(t[t.size() - 4], "Left button sets active layer. Right button sets top layer");
    EXPECT_EQ(t[t.size() - 3], "DRAW Color: Left button = On/Off. Right button = Color");
    EXPECT_EQ(t[t.size() - 2], "FLASH Color: Left button = On/Off. Right button = Color");
    EXPECT_EQ(t.back(), "Board");
}

TEST_F(ModelLayerBar, AddingLayersIsRefusedInTheProbeEditor)
{
    const int editor = state->current_editor;
    state->current_editor = kEditorProbe;
    plat::expect_box("Not allowed to add layer(s) in FP editor.", plat::IDOK);
    EXPECT_EQ(lyr_bar_add_layers(state), 0);
    state->current_editor = editor;
    EXPECT_EQ(plat::unexpected_report(), "");
}

// File > Setup > Colors with the bar open: a palette colour edited in the
// dialog's custom colours repaints the bar, whose draw and flash cells of
// the layers using that index show the new colour; other rows keep theirs.
TEST_F(ModelLayerBar, SetupColorsRepaintsTheBarInTheEditedColour)
{
    // row 2's layer draws and flashes in index 4, custom colour 2 of the dialog
    ASSERT_EQ(lyr_draw_color(layer(2)), 4);
    auto cell = [&](int row, int zone) {
        int x = 0, y = 0;
        EXPECT_EQ(lyr_bar_row_point(state, row, zone, &x, &y), 1);
        plat::HDC dc = plat::GetDC(bar);
        const plat::COLORREF c = plat::GetPixel(dc, x, y);
        plat::ReleaseDC(bar, dc);
        return c;
    };
    plat::UpdateWindow(bar);
    const plat::COLORREF other = cell(1, 2);
    ASSERT_EQ(cell(2, 2), clr_palette_color(4));
    ASSERT_NE(clr_palette_color(4), plat::RGB(0x12, 0x34, 0x56));
    plat::expect_color("color", plat::RGB(0x12, 0x34, 0x56), 2);
    ASSERT_EQ(clr_setup_colors(state), 1);
    EXPECT_EQ(clr_palette_color(4), plat::RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(lbart_pump(), 1);
    plat::UpdateWindow(bar);
    EXPECT_EQ(cell(2, 2), plat::RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(cell(2, 3), plat::RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(cell(1, 2), other);
    clr_palette_reset_default();
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Rows: layer 1 current, layer 3 top, layer 4 Off, layer 5 with its flash
// hidden, layer 6 Ref; compared pixel for pixel with the golden image.
TEST_F(ModelLayerBar, RowsMatchTheGoldenImage)
{
    lyr_set_top(state, 2);
    lyr_change_status(layer(3), 1);
    lyr_change_flash_visible(layer(4), 0);
    lyr_change_status(layer(5), 2);
    plat::InvalidateRect(bar, nullptr, plat::TRUE);
    plat::UpdateWindow(bar);
    frame_test::TempDir dir;
    const std::string out = dir.file("model_layer_bar_rows.png");
    ASSERT_TRUE(plat::SaveWindowPNG(bar, out.c_str()));
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick missing";
    const std::string golden = std::string(KORVEL_SOURCE_DIR) + "tests/golden/layer_bar_rows.png";
    std::string cmd = std::string("'") + KORVEL_COMPARE + "' -metric AE '";
    cmd += out;
    cmd += "' '";
    cmd += golden;
    cmd += "' null: 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[128] = {};
    if (!std::fgets(buf, sizeof buf, p))
        buf[0] = '\0';
    pclose(p);
    EXPECT_EQ(std::string(buf).substr(0, 1), "0") << buf << " (" << out << ")";
}

}  // namespace
