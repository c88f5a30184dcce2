// The command toolbar driven as a user would: typed fields and clicks reach
// the toolbar's procedure with their notification codes, and the macro
// commands it posts are read from the executor's trace. Also the item list,
// the deferred refresh, the field setters, the selection filter dialog and
// the rendered layouts against golden images.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame_ui_fixture.h"
#include "model/model.h"
#include "plat/image.h"

namespace {

struct TbPosted {
    int id, a1;
    std::string text;
};
std::vector<TbPosted>& tb_posted()
{
    static std::vector<TbPosted> log;
    return log;
}
void tb_test_trace(AppState*, int id, int a1, const char* text)
{
    tb_posted().push_back({id, a1, text ? text : ""});
}

int tb_test_id(const char* token)
{
    std::uint32_t command = 0;
    cmd_token_command_of(cmd_token_find_by_name(token), &command);
    return int(command);
}

class ToolbarTest : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        state->ready = state->ready2 = 1;
        tb_posted().clear();
        cmd_macro_set_trace(tb_test_trace);
        ui_toolbar_toggle(state, 0);
        tb = state->window->toolbar;
        ASSERT_NE(tb, nullptr);
    }
    void TearDown() override
    {
        cmd_macro_set_trace(nullptr);
        if (state->window->toolbar)
            ui_toolbar_close(state);
        frame_ui::Fixture::TearDown();
    }
    // The user typed into a field and left it.
    void type_and_leave(int id, const char* text, int code)
    {
        plat::SetDlgItemText(tb, id, text);
        plat::SendMessage(tb, plat::WM_COMMAND, plat::MAKEWPARAM(id, code),
                          reinterpret_cast<plat::LPARAM>(plat::GetDlgItem(tb, id)));
    }
    // A refused field keeps the focus with its whole text selected.
    bool refused(int id)
    {
        plat::DWORD start = 0, end = 0;
        plat::SendDlgItemMessage(tb, id, plat::EM_GETSEL, reinterpret_cast<plat::WPARAM>(&start),
                                 reinterpret_cast<plat::LPARAM>(&end));
        bool selected = start == 0 && end == frame_ui::item_text(tb, id).size();
        bool focused = plat::GetFocus() == plat::GetDlgItem(tb, id);
        plat::SetFocus(main);
        return selected && focused;
    }
    plat::HWND tb = nullptr;
};

constexpr int kTbListFocusLost = 4;
constexpr int kTbEditFocusLost = 512;

TEST_F(ToolbarTest, ZeroRotationBecomesNinety)
{
    state->session->angles[0] = 45;
    type_and_leave(1111, "0", kTbListFocusLost);
    // the posted setter ran and showed its value again
    EXPECT_EQ(frame_ui::item_text(tb, 1111), "90.00");
    ASSERT_EQ(tb_posted().size(), 1u);
    EXPECT_EQ(tb_posted()[0].id, tb_test_id("setrot100angle@"));
    EXPECT_EQ(tb_posted()[0].a1, 9000);
    // Already 90: nothing to post; a value too large for the command is refused.
    tb_posted().clear();
    state->session->angles[0] = 90;
    type_and_leave(1111, "junk", kTbListFocusLost);
    type_and_leave(1111, "1e300", kTbListFocusLost);
    EXPECT_TRUE(tb_posted().empty());
    EXPECT_EQ(frame_ui::item_text(tb, 1111), "90");
    type_and_leave(1111, "12.345", kTbListFocusLost);
    ASSERT_EQ(tb_posted().size(), 1u);
    EXPECT_EQ(tb_posted()[0].a1, 1234);
}

TEST_F(ToolbarTest, TextHeightMustBeDigits)
{
    state->settings->text_style.height = 1;
    type_and_leave(1156, "12.5", kTbEditFocusLost);
    EXPECT_TRUE(refused(1156));
    EXPECT_TRUE(tb_posted().empty());
    type_and_leave(1156, "0", kTbEditFocusLost);
    EXPECT_TRUE(refused(1156));
    type_and_leave(1156, "h=125", kTbEditFocusLost);
    ASSERT_EQ(tb_posted().size(), 1u);
    EXPECT_EQ(tb_posted()[0].id, tb_test_id("textcapheight@"));
    EXPECT_EQ(tb_posted()[0].a1, 125 * 12700);
}

TEST_F(ToolbarTest, PinNamesGetADigitAndEightCharactersAreRefused)
{
    type_and_leave(1121, "ABC", kTbEditFocusLost);
    EXPECT_EQ(frame_ui::item_text(tb, 1121), "ABC0");
    ASSERT_EQ(tb_posted().size(), 1u);
    EXPECT_EQ(tb_posted()[0].id, tb_test_id("set_pinseq@"));
    EXPECT_EQ(tb_posted()[0].text, "ABC0");
    EXPECT_STREQ(state->settings->pin_name, "ABC0");
    type_and_leave(1121, "ABCDEFGH", kTbEditFocusLost);
    EXPECT_TRUE(refused(1121));
    EXPECT_EQ(tb_posted().size(), 1u);
    ui_toolbar_set_name(state, "ABCDEFGHIJ");
    EXPECT_STREQ(state->settings->pin_name, "ABCDEFG");
}

TEST_F(ToolbarTest, CopiesAndWidthsThatDoNotFitAreRefused)
{
    type_and_leave(1112, "99999999999", kTbEditFocusLost);
    EXPECT_EQ(frame_ui::item_text(tb, 1112), "1");
    ASSERT_EQ(tb_posted().size(), 1u);
    EXPECT_EQ(tb_posted()[0].a1, 1);
    tb_posted().clear();
    type_and_leave(1118, "99999999", kTbEditFocusLost);
    EXPECT_TRUE(tb_posted().empty());
    type_and_leave(1118, "12", kTbEditFocusLost);
    ASSERT_EQ(tb_posted().size(), 1u);
    EXPECT_EQ(tb_posted()[0].id, tb_test_id("setwidth@"));
    EXPECT_EQ(tb_posted()[0].a1, 12 * 12700);
}

TEST_F(ToolbarTest, FiveLayerChangesRefillTheListOnce)
{
    plat::MSG pending{};
    while (plat::PeekMessage(&pending, tb, 9999, 9999, plat::PM_REMOVE))
        plat::DispatchMessage(&pending);
    for (int i = 0; i < 5; ++i)
        ui_toolbar_refresh_later(state);
    EXPECT_EQ(ui_toolbar_refresh_pending(), 5);
    plat::SendDlgItemMessage(tb, 1104, plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>("marker"));
    int handled = 0;
    plat::MSG m{};
    while (plat::PeekMessage(&m, tb, 9999, 9999, plat::PM_REMOVE)) {
        plat::DispatchMessage(&m);
        ++handled;
        int marker = int(plat::SendDlgItemMessage(tb, 1104, plat::CB_FINDSTRINGEXACT, plat::WPARAM(-1),
                                                  reinterpret_cast<plat::LPARAM>("marker")));
        if (handled < 5) {
            EXPECT_GE(marker, 0) << "refilled after " << handled;
        } else {
            EXPECT_LT(marker, 0);
        }
    }
    EXPECT_EQ(handled, 5);
    EXPECT_EQ(ui_toolbar_refresh_pending(), 0);
}

TEST_F(ToolbarTest, ItemListKeepsFiftyAndTabsNeverMoveBack)
{
    ui_toolbar_clear(state);
    for (int i = 0; i < 60; ++i)
        ui_toolbar_add(state, 1104 + i);
    EXPECT_EQ(state->settings->toolbar_items[49], 1104 + 49);
    ui_toolbar_add(state, 1100 - 1);
    ui_toolbar_clear(state);
    ui_toolbar_add_tab(state, 2, 1.0);
    ui_toolbar_add_tab(state, 2, 0.0);
    ui_toolbar_add_tab(state, 1, 0.5);
    ui_toolbar_add_tab(state, 7, 100);
    EXPECT_EQ(state->settings->toolbar_items[0], 0);
    ui_toolbar_add_gap(state, 0);
    EXPECT_EQ(state->settings->toolbar_params[0], 10);
    ui_toolbar_add(state, 1143);
    ui_toolbar_add_tab(state, 1, 5);  // left of x: no move back
    ui_toolbar_add(state, 1144);
    ui_toolbar_arrange(state);
    plat::RECT a{}, b{};
    plat::GetWindowRect(plat::GetDlgItem(tb, 1143), &a);
    plat::GetWindowRect(plat::GetDlgItem(tb, 1144), &b);
    EXPECT_EQ(b.left, a.right + 2);
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(tb, 1144)));
    EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(tb, 1150)));
}

TEST_F(ToolbarTest, AngleListsPickTheNearestEntry)
{
    struct Case {
        int angle, min_entry, max_entry;
    };
    const Case cases[] = {{82, 1, 0}, {83, 0, 0}, {52, 3, 0}, {53, 2, 0}, {112, 0, 1}, {113, 0, 2}, {128, 0, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(ui_toolbar_set_min_angle(state, c.angle), c.min_entry) << c.angle;
        EXPECT_EQ(ui_toolbar_set_max_angle(state, c.angle), c.max_entry) << c.angle;
    }
    EXPECT_EQ(plat::SendDlgItemMessage(tb, 1215, plat::CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(plat::SendDlgItemMessage(tb, 1111, plat::CB_GETCOUNT, 0, 0), 6);
}

TEST_F(ToolbarTest, NcToolListWithoutToolsSaysSo)
{
    state->current_editor = kEditorNc;
    // a current layer without a tool table
    state->attr->layer = lyr_find(state->current_list, 0);
    ASSERT_NE(state->attr->layer, nullptr);
    ui_toolbar_fill_layers(state);
    EXPECT_EQ(ui_toolbar_fill_nc_tools(state, 3), 0);
    EXPECT_EQ(frame_ui::item_text(tb, 1185), "No Tools Defined");
    state->current_editor = kEditorCam;
}

std::vector<std::string> tb_test_list(plat::HWND tb, int id)
{
    std::vector<std::string> out;
    int n = int(plat::SendDlgItemMessage(tb, id, plat::CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[256] = {};
        plat::SendDlgItemMessage(tb, id, plat::CB_GETLBTEXT, plat::WPARAM(i), reinterpret_cast<plat::LPARAM>(text));
        out.emplace_back(text);
    }
    return out;
}

TEST_F(ToolbarTest, PadstackListShowsUsedCurrentAndDefinedInTableOrder)
{
    PadstackTable* table = state->padstack_tables[0];
    ASSERT_NE(table, nullptr);
    LayerRec* layer = lyr_find(state->current_list, 0);
    ASSERT_NE(layer, nullptr);
    struct Entry {
        int index;
        const char* name;
        bool defined;
    };
    const Entry entries[] = {{0, "VIA20", true}, {1, "SPARE", false}, {2, "SMD", true},
                             {3, "PAD60", true}, {4, "OLD", false},   {5, "", false}};
    for (const Entry& e : entries) {
        Padstack* p = pst_nth(table, e.index);
        pst_set_name(p, e.name);
        if (e.defined)
            pst_set_layer_dcode(p, layer, 10 + e.index);
    }
    pst_set_used(pst_nth(table, 4), 1);  // a stale mark: nothing uses it
    state->session->current_padstack = pst_nth(table, 5);
    ui_toolbar_fill_padstacks(state);
    EXPECT_EQ(tb_test_list(tb, 1134), (std::vector<std::string>{"1: VIA20", "3: SMD", "4: PAD60", "6: [Undefined]"}));
    EXPECT_EQ(plat::SendDlgItemMessage(tb, 1134, plat::CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(ui_toolbar_current_padstack(state), 5);

    state->session->current_padstack = pst_nth(table, 3);
    ui_toolbar_refresh_padstacks(state);
    EXPECT_EQ(tb_test_list(tb, 1134), (std::vector<std::string>{"1: VIA20", "3: SMD", "4: PAD60"}));
    EXPECT_EQ(plat::SendDlgItemMessage(tb, 1134, plat::CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(ui_toolbar_current_padstack(state), 3);

    state->session->current_padstack = pst_nth(table, 0);
    ui_toolbar_select_padstack(state);
    EXPECT_EQ(plat::SendDlgItemMessage(tb, 1134, plat::CB_GETCURSEL, 0, 0), 0);
    state->session->current_padstack = nullptr;
    EXPECT_EQ(ui_toolbar_current_padstack(state), -1);
}

TEST_F(ToolbarTest, FieldSettersShowTheirValues)
{
    ui_ortho_set(state, 1);
    EXPECT_EQ(frame_ui::item_text(tb, 1106), "L45");
    ui_ortho_set(state, 7);
    EXPECT_EQ(frame_ui::item_text(tb, 1106), "L0");
    state->attr->flags = 0x82;
    ui_toolbar_show_polarity(state);
    ui_toolbar_show_endcap(state);
    EXPECT_EQ(frame_ui::item_text(tb, 1115), "Neg");
    EXPECT_EQ(frame_ui::item_text(tb, 1116), "Rnd Cap");
    ui_toolbar_show_arc_type(state, 5);
    EXPECT_EQ(frame_ui::item_text(tb, 1184), "");
    ui_toolbar_show_circle_dir(state, 0);
    EXPECT_EQ(frame_ui::item_text(tb, 1191), "Counter-Clockwise");
    ui_toolbar_set_net_name(state, "GND_NET_WITH_A_VERY_LONG_NAME");
    EXPECT_EQ(std::string(ui_toolbar_kept_net_name()), "GND_NET_WITH_A_");
}

TEST_F(ToolbarTest, NetNameWithABlankIsRefused)
{
    ui_toolbar_set_net_name(state, "VCC");
    plat::expect_box("Spaces are Illegal", plat::IDOK);
    type_and_leave(1122, "A B", kTbListFocusLost);
    EXPECT_TRUE(tb_posted().empty());
    EXPECT_EQ(frame_ui::item_text(tb, 1122), "VCC");
}

// ---- selection filter --------------------------------------------------------------

TEST_F(ToolbarTest, SelectionFilterPostsTextsAlwaysAndBitsWhenChanged)
{
    plat::expect_dialog("SELECTION_FILTER_DLG", {plat::ui::click(plat::IDOK)});
    plat::SendMessage(tb, plat::WM_COMMAND, plat::MAKEWPARAM(1128, 0), 0);
    ASSERT_EQ(tb_posted().size(), 3u);
    EXPECT_EQ(tb_posted()[0].id, tb_test_id("setbydcode@"));
    EXPECT_EQ(tb_posted()[1].id, tb_test_id("setbytoolref@"));
    EXPECT_EQ(tb_posted()[2].id, tb_test_id("setbytabid@"));
    tb_posted().clear();
    std::string longer(100, '7');
    plat::expect_dialog("SELECTION_FILTER_DLG",
                        {plat::ui::check(1517, false), plat::ui::type(1506, longer), plat::ui::click(plat::IDOK)});
    ui_selection_filter_dialog(state);
    ASSERT_EQ(tb_posted().size(), 4u);
    EXPECT_EQ(tb_posted()[1].text, std::string(78, '7'));
    EXPECT_EQ(tb_posted()[3].id, tb_test_id("set_optionalstop_filter@"));
    EXPECT_EQ(tb_posted()[3].a1, 0);
}

// ---- rendered layouts --------------------------------------------------------------

// The toolbar as the screen shows it: its menu-coloured face and every
// visible control painted at its place.
bool tb_test_render(plat::HWND tb, const std::string& path)
{
    plat::RECT c{};
    plat::GetClientRect(tb, &c);
    plat::HDC tdc = plat::GetDC(tb);
    plat::HDC mem = plat::CreateCompatibleDC(tdc);
    plat::HBITMAP bmp = plat::CreateCompatibleBitmap(tdc, c.right, c.bottom);
    plat::HGDIOBJ old = plat::SelectObject(mem, bmp);
    plat::HBRUSH face = plat::CreateSolidBrush(plat::GetSysColor(plat::COLOR_MENU));
    plat::FillRect(mem, &c, face);
    plat::DeleteObject(face);
    for (plat::HWND w = plat::GetWindow(tb, plat::GW_CHILD); w; w = plat::GetWindow(w, plat::GW_HWNDNEXT)) {
        if (!plat::IsWindowVisible(w))
            continue;
        plat::InvalidateRect(w, nullptr, plat::TRUE);
        plat::UpdateWindow(w);
        plat::RECT r{};
        plat::GetWindowRect(w, &r);
        plat::POINT tl{r.left, r.top};
        plat::ScreenToClient(tb, &tl);
        plat::HDC wdc = plat::GetDC(w);
        plat::BitBlt(mem, tl.x, tl.y, r.right - r.left, r.bottom - r.top, wdc, 0, 0, plat::SRCCOPY);
        plat::ReleaseDC(w, wdc);
    }
    plat::SelectObject(mem, old);
    plat::DeleteDC(mem);
    plat::ReleaseDC(tb, tdc);
    bool ok = plat::SaveBitmapPNG(bmp, path.c_str());
    plat::DeleteObject(bmp);
    return ok;
}

TEST_F(ToolbarTest, LayoutsRenderAsTheGoldenImages)
{
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick not found";
    struct Layout {
        const char* name;
        void (*build)(AppState*);
    };
    const Layout layouts[] = {
        {"cam", [](AppState* s) { s->current_editor = kEditorCam; ui_toolbar_build(s); }},
        {"part", [](AppState* s) { s->current_editor = kEditorPart; ui_toolbar_build(s); }},
        {"cap", [](AppState* s) { s->current_editor = kEditorCap; ui_toolbar_build(s); }},
        {"probe", [](AppState* s) { s->current_editor = kEditorProbe; ui_toolbar_build(s); }},
        {"nails", [](AppState* s) { s->current_editor = kEditorNails; ui_toolbar_build(s); }},
        {"nc", [](AppState* s) { s->current_editor = kEditorNc; ui_toolbar_build(s); }},
        {"panel", [](AppState* s) { s->current_editor = kEditorPanel; ui_toolbar_build(s); }},
        {"symbol", [](AppState* s) { s->current_editor = kEditorSymbol; ui_toolbar_build(s); }},
        {"text_placement", ui_toolbar_layout_text_placement},
        {"part_placement", ui_toolbar_layout_part_placement},
        {"symbol_drawing", [](AppState* s) { ui_toolbar_layout_symbol_drawing(s, 1); }},
        {"nc_operator_msg", [](AppState* s) { ui_toolbar_layout_nc_operator_msg(s, 1, "Change tool"); }},
        {"nc_circle", [](AppState* s) { ui_toolbar_layout_nc_circle(s, 1, 0); }},
    };
    const std::string golden = std::string(KORVEL_TEST_GOLDEN) + "/toolbar/";
    bool regenerate = std::getenv("KORVEL_REGENERATE_GOLDEN") != nullptr;
    for (const Layout& l : layouts) {
        l.build(state);
        std::string out = home.file(std::string(l.name) + ".png");
        ASSERT_TRUE(tb_test_render(tb, out));
        if (regenerate)
            frame_test::run("cp '" + out + "' '" + golden + l.name + ".png'");
        EXPECT_EQ(frame_test::pixels_differing(out, golden + l.name + ".png"), 0) << l.name;
    }
    state->current_editor = kEditorCam;
}

TEST_F(ToolbarTest, StateButtonsRenderPressedAndRaised)
{
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick not found";
    plat::HWND w = plat::CreateWindow("STATIC", "", plat::WS_CHILD | plat::WS_VISIBLE, 0, 0, 100, 20, main,
                                      nullptr, nullptr, nullptr);
    plat::HDC dc = plat::GetDC(w);
    state->settings->object_snap[kEditorCam] = 1;
    state->settings->grid_snap[kEditorCam] = 0;
    for (int i = 0; i < 5; ++i) {
        plat::DRAWITEMSTRUCT d{};
        d.CtlID = plat::UINT(1310 + i);
        d.hDC = dc;
        d.rcItem = plat::RECT{i * 20, 0, i * 20 + 18, 18};
        ui_state_button_draw(state, &d);
    }
    plat::ReleaseDC(w, dc);
    std::string out = home.file("state_buttons.png");
    ASSERT_TRUE(plat::SaveWindowPNG(w, out.c_str()));
    const std::string golden = std::string(KORVEL_TEST_GOLDEN) + "/toolbar/state_buttons.png";
    if (std::getenv("KORVEL_REGENERATE_GOLDEN"))
        frame_test::run("cp '" + out + "' '" + golden + "'");
    EXPECT_EQ(frame_test::pixels_differing(out, golden), 0);
}

}  // namespace

namespace {

// At start-up the toolbar opens unless the user closed it last: View > Tool
// Bar keeps the choice in the settings file (a toggle that is no user's
// choice, an editor entered or a design read, keeps nothing).
TEST_F(ToolbarTest, StartShowsTheToolbarUnlessTheUserClosedItLast)
{
    ui_toolbar_close(state);
    ui_toolbar_start(state);
    EXPECT_NE(state->window->toolbar, nullptr) << "no choice kept: shown";
    state->command->done = 0;
    ui_toolbar_toggle(state, 1);  // View > Tool Bar closes it
    EXPECT_EQ(state->window->toolbar, nullptr);
    char value[16] = "";
    ini_read("ViewSettings", "ToolBarState", "", value, int(sizeof value));
    EXPECT_STREQ(value, "Off");
    ui_toolbar_start(state);
    EXPECT_EQ(state->window->toolbar, nullptr) << "closed by the user: stays closed";
    ui_toolbar_toggle(state, 0);  // not the user's choice
    ui_toolbar_toggle(state, 0);
    ini_read("ViewSettings", "ToolBarState", "", value, int(sizeof value));
    EXPECT_STREQ(value, "Off");
    ui_toolbar_toggle(state, 1);  // View > Tool Bar opens it again
    EXPECT_NE(state->window->toolbar, nullptr);
    ini_read("ViewSettings", "ToolBarState", "", value, int(sizeof value));
    EXPECT_STREQ(value, "On");
    ui_toolbar_close(state);
    ui_toolbar_start(state);
    EXPECT_NE(state->window->toolbar, nullptr);
}

}  // namespace
