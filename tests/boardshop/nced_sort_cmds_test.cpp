// The NC order and sort commands as a user drives them: picking before and
// after with the same-tool refusal, the first/last start checks, Sort Mill
// Paths with its completion message and its switch in the settings file,
// "drill_sort@" with and without picked hits, the machine moves drawn and
// erased, and the step-and-repeat options dialog.
#include <cstdio>
#include <string>
#include <vector>

#include "frame/cmd.h"
#include "nced_change_fixture.h"
#include "plat/gdi.h"
#include "plat/image.h"
#include "photoplot/photoplot.h"

namespace {

using nced_change_test::kNccMil;
namespace ui = plat::ui;

class NcedSortCmds : public nced_change_test::Fixture {
protected:
    void SetUp() override
    {
        nced_change_test::Fixture::SetUp();
        nced_park_reset();
        nced_drill_sort_settings_reset();
    }
    void TearDown() override
    {
        nced_park_reset();
        nced_drill_sort_settings_reset();
        nced_change_test::Fixture::TearDown();
    }
    // drill tools 1 and 2 on the layer, so that the tools read as T1, T2
    void drill_table()
    {
        NcToolTable* t = nc_tbl_add(state, tables, 2, 3, "Drills");
        tool(t, 1, 3, 10 * kNccMil);
        tool(t, 2, 3, 20 * kNccMil);
        lyr_put_tool_table(layer, t);
        nc->table_number = 2;
        nc->tool_ref = 1;
    }
    std::string hits()
    {
        std::string s;
        for (NcPath* p : all_paths()) {
            s += s.empty() ? "" : " | ";
            s += std::to_string(p->kind) + "/" + std::to_string(p->tool) + ":";
            for (auto* l = static_cast<NcLoc*>(nc_path_locs(p) ? nc_path_locs(p)->first : nullptr); l; l = l->next)
                s += " " + std::to_string(l->x / kNccMil);
        }
        return s;
    }
    std::string ini_value(const std::string& key)
    {
        const std::string script = home.file("ini.py");
        frame_test::write_file(script,
                               "import configparser,sys\n"
                               "c=configparser.ConfigParser()\n"
                               "c.optionxform=str\n"
                               "c.read(sys.argv[1])\n"
                               "print(c.get('Show Messages',sys.argv[2],fallback='-'))\n");
        std::string cmd = "/usr/bin/python3 '" + script + "' '" + path_settings_file() + "' '" + key + "'";
        std::FILE* p = popen(cmd.c_str(), "r");
        char line[128] = {};
        if (p) {
            if (!std::fgets(line, sizeof line, p))
                line[0] = 0;
            pclose(p);
        }
        return line;
    }
    // the menu command posted to the main window, 0 for none
    int posted_command()
    {
        plat::MSG m{};
        int id = 0;
        while (plat::PeekMessage(&m, main, plat::WM_COMMAND, plat::WM_COMMAND, plat::PM_REMOVE))
            id = int(m.wParam);
        return id;
    }
};

// Before: the first pick lands directly before the second; After: directly
// after. A second pick of another tool is refused and keeps the first; the
// chosen hit clicked again is not picked a second time.
TEST_F(NcedSortCmds, OrderBeforeAndAfterWithTheSameToolRefusal)
{
    drill_table();
    drill(2, 1, {{0, 0}, {100 * kNccMil, 0}, {200 * kNccMil, 0}});
    drill(2, 2, {{300 * kNccMil, 0}});
    nc->opmsg_before = 1;
    cmd_start(state, 1233);
    click(200 * kNccMil, 0);
    plat::expect_box("2nd pick must use the same Tool as 1st feature\nShould have been 1, was 2 ", plat::IDOK);
    click(300 * kNccMil, 0);
    EXPECT_EQ(hits(), "2/1: 0 100 200 | 2/2: 300");
    click(200 * kNccMil, 0);  // the chosen hit itself
    EXPECT_EQ(hits(), "2/1: 0 100 200 | 2/2: 300");
    click(0, 0);
    EXPECT_EQ(hits(), "2/1: 200 0 100 | 2/2: 300");

    nc->opmsg_before = 0;
    click(200 * kNccMil, 0);
    click(100 * kNccMil, 0);
    EXPECT_EQ(hits(), "2/1: 0 100 200 | 2/2: 300");
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(NcedSortCmds, FirstLastMovesToTheEndsOfTheTool)
{
    drill_table();
    drill(2, 1, {{0, 0}, {100 * kNccMil, 0}});
    drill(2, 2, {{300 * kNccMil, 0}});
    drill(3, 1, {{200 * kNccMil, 0}});
    nc->first_last = 1;
    cmd_start(state, 1264);
    click(200 * kNccMil, 0);
    EXPECT_EQ(hits(), "3/1: 200 | 2/1: 0 100 | 2/2: 300");
    nc->first_last = 0;
    click(0, 0);
    EXPECT_EQ(hits(), "3/1: 200 | 2/1: 100 0 | 2/2: 300");
}

// The start checks end the command with their message.
TEST_F(NcedSortCmds, StartChecks)
{
    struct Case {
        const char* name;
        int command;
        int layer_type;
        const char* text;
    };
    const Case cases[] = {
        {"order on a Graphic layer", 1233, 4, "Active Layer must be of type NC Data"},
        {"drill first/last without drills", 1264, 21, "Active Layer must be of type NC Data with Drills"},
        {"mill first/last without mill paths", 1280, 21, "Active Layer must be of type NC Data with Mill paths"},
    };
    drill(2, 2, {{0, 0}});
    for (const Case& c : cases) {
        if (c.command == 1264)
            nc_path_delete_all(state, layer, paths);
        layer->type = c.layer_type;
        plat::expect_box(c.text, plat::IDOK);
        cmd_start(state, c.command);
        EXPECT_EQ(state->command->done, 1) << c.name;
        EXPECT_EQ(plat::unexpected_report(), "") << c.name;
    }
    layer->type = 21;
}

// Sort Mill Paths orders the routes from the mill start park location,
// shows the completion message (clearing its box writes "NO", after which it
// is not shown) and asks for the mill machine moves.
TEST_F(NcedSortCmds, SortMillPathsAndTheCompletionMessage)
{
    route(1, 600 * kNccMil, 0, 50 * kNccMil);
    route(1, 0, 0, 50 * kNccMil);
    route(1, 300 * kNccMil, 0, 50 * kNccMil);
    nced_park_current_set(state)[2] = ParkPoint{1000 * kNccMil, 0};
    plat::expect_dialog("ZemMessageBox", {ui::click(1001), ui::click(1002)});
    cmd_start(state, 1232);
    std::vector<std::int32_t> starts;
    for (NcPath* p : all_paths())
        starts.push_back(static_cast<NcLoc*>(nc_mill_drawn_locs(p)->first)->x / kNccMil);
    EXPECT_EQ(starts, (std::vector<std::int32_t>{600, 300, 0}));
    EXPECT_EQ(ini_value("NC_Sort_Completed_Message"), "NO\n");
    EXPECT_EQ(posted_command(), 1256);

    // switched off: no message, the moves still asked for; a layer without
    // mill data is left as it is and still reported done
    nc_path_delete_all(state, layer, paths);
    drill(2, 2, {{0, 0}});
    const std::string before = hits();
    cmd_start(state, 1232);
    EXPECT_EQ(hits(), before);
    EXPECT_EQ(posted_command(), 1256);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// "drill_sort@" with the flag clear: every drill tool from the drill start
// park location; with it: the tool of the hit at the first point, from
// there to the hit at the last point, which becomes the current tool.
TEST_F(NcedSortCmds, DrillSortMacroCommand)
{
    drill_table();
    drill(2, 1, {{0, 0}, {200 * kNccMil, 0}, {100 * kNccMil, 0}});
    drill(2, 2, {{50 * kNccMil, 0}, {400 * kNccMil, 0}});
    nced_park_current_set(state)[0] = ParkPoint{500 * kNccMil, 0};
    state->command->macro_running = 1;
    cmd_macro_exec(state, 10146, 0, 0, 0, 0, 0, nullptr);
    cmd_macro_exec(state, 10093, 2, 0, 0, layer->number, 0, nullptr);
    cmd_macro_exec(state, 10092, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(hits(), "2/1: 200 100 0 | 2/2: 400 50");
    EXPECT_EQ(posted_command(), 0);  // no moves while a macro plays

    cmd_macro_exec(state, 10146, 1, 0, 0, 0, 0, nullptr);
    nc->tool_ref = 1;
    cmd_macro_exec(state, 10092, 50 * kNccMil, 0, 400 * kNccMil, 0, 0, nullptr);
    EXPECT_EQ(hits(), "2/1: 200 100 0 | 2/2: 50 400");
    EXPECT_EQ(nc->tool_ref, 2u);
    state->command->macro_running = 0;
}

// Sort Drill Hits with "Pick First And Last Drill": the drill sort dialog,
// then a first hit, a last hit of another tool refused with the first kept,
// a last hit of the same tool; "drill_sort@" posted with their positions
// sorts the tool from the first to the last.
TEST_F(NcedSortCmds, SortDrillHitsByPickingTheFirstAndLastHit)
{
    nc_drill_sort_dialog_reset();
    drill_table();
    drill(2, 1, {{0, 0}, {100 * kNccMil, 0}, {200 * kNccMil, 0}, {300 * kNccMil, 0}});
    drill(2, 2, {{500 * kNccMil, 0}});
    plat::expect_dialog("DRILL_SORT_DLG", {ui::click(1002), ui::click(10000), ui::click(1998)});
    cmd_start(state, 1231);
    EXPECT_EQ(state->command->done, 0);
    const std::size_t from = plat::ui_log().size();
    click(300 * kNccMil, 0);
    plat::expect_box("2nd pick must use the same Tool as 1st feature\nShould have been 1, was 2 ", plat::IDOK);
    click(500 * kNccMil, 0);
    EXPECT_TRUE(posted(from).empty());
    std::string done_text;
    plat::expect_dialog("ZemMessageBox",
                        {ui::call([&](plat::HWND d) { done_text = frame_ui::item_text(d, 1000); }), ui::click(1002)});
    click(0, 0);
    EXPECT_EQ(posted(from), std::vector<std::string>{"drill_sort@ " + std::to_string(300 * kNccMil) + " 0 0 0"});
    EXPECT_EQ(hits(), "2/1: 300 200 100 0 | 2/2: 500");
    EXPECT_EQ(done_text, "NC Sort Drill Done.\nTo View Sort Order, Use Info | Show | Drill Machine Moves");
    EXPECT_EQ(posted_command(), 1257);
    EXPECT_EQ(nced_drill_sort_settings()->first_tool, 0);
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(state->command->done, 1);
    nc_drill_sort_dialog_reset();
}

// The machine moves are exclusive-or lines: drawn twice they leave the
// window as it was.
TEST_F(NcedSortCmds, MovesDrawnTwiceLeaveTheWindowUnchanged)
{
    state->ready = state->ready2 = 1;
    drill_table();
    drill(2, 1, {{0, 0}, {200 * kNccMil, 100 * kNccMil}});
    route(6, 300 * kNccMil, 0, 50 * kNccMil);
    nced_park_current_set(state)[0] = ParkPoint{-300 * kNccMil, -200 * kNccMil};
    auto pixels = [&]() {
        const std::string path = home.file("moves.bmp");
        EXPECT_TRUE(plat::SaveBitmapBMP(plat::GetWindowBitmap(main), path.c_str()));
        return frame_test::read_file(path);
    };
    const std::string base = pixels();
    EXPECT_EQ(nced_moves_draw(state, layer, 3, 1), 1);
    EXPECT_NE(pixels(), base);
    EXPECT_EQ(nced_moves_draw(state, layer, 3, 1), 1);
    EXPECT_EQ(pixels(), base);
    // a tool without a feature on the layer
    EXPECT_EQ(nced_moves_draw(state, layer, 2, 1), 0);
    EXPECT_EQ(nced_moves_draw(state, layer, 2, 1), 0);
    EXPECT_EQ(pixels(), base);

    // the show command draws on start and erases on end (the cursor it
    // leaves on the screen is taken off to compare)
    cmd_start(state, 1257);
    EXPECT_NE(pixels(), base);
    cmd_event(state, 0, 0, kEventEnd);
    ui_feedback_erase(state);
    EXPECT_EQ(pixels(), base);
    state->ready = state->ready2 = 0;
}

plat::WNDPROC g_nsc_before = nullptr;

plat::LRESULT nsc_erasing_proc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp)
{
    if (msg == plat::WM_ERASEBKGND) {
        plat::RECT all{};
        plat::GetClientRect(hwnd, &all);
        plat::FillRect(reinterpret_cast<plat::HDC>(wp), &all,
                       reinterpret_cast<plat::HBRUSH>(plat::GetStockObject(plat::WHITE_BRUSH)));
        return 1;
    }
    return plat::CallWindowProc(g_nsc_before, hwnd, msg, wp, lp);
}

// A paint of the view while the moves are on show (the toolbar laid out
// anew, a menu closed over the view) draws them again over the new picture,
// whole or in part, so that the command's end takes them off as drawn.
TEST_F(NcedSortCmds, MovesOnShowOutliveAPaintOfTheView)
{
    state->ready = state->ready2 = 1;
    drill_table();
    drill(2, 1, {{0, 0}, {200 * kNccMil, 100 * kNccMil}});
    nced_park_current_set(state)[0] = ParkPoint{-300 * kNccMil, -200 * kNccMil};
    auto pixels = [&]() {
        const std::string path = home.file("moves.bmp");
        EXPECT_TRUE(plat::SaveBitmapBMP(plat::GetWindowBitmap(main), path.c_str()));
        return frame_test::read_file(path);
    };
    // the main window's background erased at the paint's start, as the
    // program's window class does it
    g_nsc_before = reinterpret_cast<plat::WNDPROC>(
        plat::SetWindowLongPtr(main, plat::GWLP_WNDPROC, reinterpret_cast<plat::LONG_PTR>(nsc_erasing_proc)));
    const auto paint = [&](const plat::RECT* part) {
        plat::InvalidateRect(main, part, 1);
        state->settings->full_redraw = 1;
        view_paint(state);
    };
    // the view about the park location and the hits
    EditorView& v = state->session->views[state->current_editor];
    v.cx = v.cy = 0;
    ASSERT_EQ(view_set_size(state, 1200 * kNccMil, 1200 * kNccMil, state->current_editor), 1);
    paint(nullptr);
    const std::string base = pixels();
    // a paint of the view takes off whatever was drawn over it
    ASSERT_EQ(nced_moves_draw(state, layer, 3, 1), 1);
    ASSERT_NE(pixels(), base);
    paint(nullptr);
    ASSERT_EQ(pixels(), base);
    const plat::RECT part{0, 0, 120, 90};
    for (const plat::RECT* r : {static_cast<const plat::RECT*>(nullptr), &part}) {
        cmd_start(state, 1257);
        ui_feedback_erase(state);
        const std::string shown = pixels();
        EXPECT_NE(shown, base);
        paint(r);
        ui_feedback_erase(state);
        EXPECT_EQ(pixels(), shown) << (r ? "part" : "whole");
        cmd_event(state, 0, 0, kEventEnd);
        ui_feedback_erase(state);
        EXPECT_EQ(pixels(), base) << (r ? "part" : "whole");
    }
    plat::SetWindowLongPtr(main, plat::GWLP_WNDPROC, reinterpret_cast<plat::LONG_PTR>(g_nsc_before));
    state->ready = state->ready2 = 0;
}

// Show Mill Machine Moves: a route of another tool picked makes its tool
// current (the moves redrawn for it); the command restores the object snap.
TEST_F(NcedSortCmds, ShowMovesTakesThePickedPathsTool)
{
    route(1, 0, 0, 100 * kNccMil);
    route(6, 500 * kNccMil, 0, 100 * kNccMil);
    nc->table_number = 1;
    nc->tool_ref = 1;
    app_snap_object_apply(state, 0);
    cmd_start(state, 1256);
    EXPECT_EQ(state->command->done, 0);
    EXPECT_EQ(app_snap_object_on(state), 1);
    click(550 * kNccMil, 0);
    EXPECT_EQ(nc->tool_ref, 6u);
    click(50 * kNccMil, 0);
    EXPECT_EQ(nc->tool_ref, 1u);
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(app_snap_object_on(state), 0);
}

TEST_F(NcedSortCmds, StepAndRepeatOptionsDialog)
{
    state->settings->output.nc_sr[0] = 2;
    state->settings->output.nc_sr[1] = 1;
    std::size_t from = plat::ui_log().size();
    bool shown = false;
    plat::expect_dialog("NC_SR_ORD_DLG", {ui::call([&](plat::HWND d) {
                                              shown = plat::IsDlgButtonChecked(d, 1003) == plat::BST_CHECKED
                                                      && plat::IsDlgButtonChecked(d, 1012) == plat::BST_CHECKED;
                                          }),
                                          ui::click(1998)});
    EXPECT_EQ(nced_sr_order_dialog(state), 1);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(posted(from).empty());

    from = plat::ui_log().size();
    plat::expect_dialog("NC_SR_ORD_DLG", {ui::click(1008), ui::click(1012), ui::click(1998)});
    cmd_start(state, 1235);
    EXPECT_EQ(posted(from), (std::vector<std::string>{"nc_exp_nc_use_SR@ 0", "nc_exp_nc_SR_order@ 7"}));
    EXPECT_EQ(state->settings->output.nc_sr[0], 7);
    EXPECT_EQ(state->settings->output.nc_sr[1], 0);

    from = plat::ui_log().size();
    plat::expect_dialog("NC_SR_ORD_DLG", {ui::click(1001), ui::click(1999)});
    EXPECT_EQ(nced_sr_order_dialog(state), 0);
    EXPECT_TRUE(posted(from).empty());
    EXPECT_EQ(state->settings->output.nc_sr[0], 7);
}

}  // namespace
