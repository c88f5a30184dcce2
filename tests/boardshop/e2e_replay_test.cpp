// A modify session on the sample board, driven through the command road
// while the macro recorder runs, then the recorded file played on a fresh
// copy of the board: the design it leaves saves byte for byte as the design
// the session left.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "design/design.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "macro/macro.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

#include "design_fixture.h"
#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;

constexpr std::int32_t kErpMil = 12700;

class E2eReplay : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // the selection list the program's main window keeps, a list of the
        // program's own: an import's set-aside job trades it for its own
        if (!state->selection)
            state->selection = lst_new_or_die();
        state->session->select_mode = 1;
    }
    void TearDown() override
    {
        if (state->command->id && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        edit_sel_clear(state, 1);
        undo_clear_current(state);
        design_test::StartedDesign::TearDown();
    }

    void open_board(const std::string& path)
    {
        // the way the program opens the board named on its command line
        ASSERT_EQ(file_open_design(state, path.c_str()), 1);
        state->current_editor = kEditorCam;
        state->settings->undo_on = 1;
        undo_init(state);
        undo_set_recording(1);
    }
    void click(std::int32_t x, std::int32_t y)
    {
        state->session->cursor_x = x;
        state->session->cursor_y = y;
        cmd_event(state, x, y, kEventPoint);
    }
    // a two-vertex line of the design: the midpoint picks it
    DbPoint line_midpoint(int skip)
    {
        for (Item* i = itm_first(dsn_item_list(state)); i; i = itm_next(i)) {
            if (itm_kind(i) != 1 || vtx_count(itm_vertices(i)) != 2 || skip-- > 0)
                continue;
            VertexNode* a = vtx_first(itm_vertices(i));
            VertexNode* b = vtx_next(a);
            return DbPoint{(a->x + b->x) / 2, (a->y + b->y) / 2};
        }
        return DbPoint{0, 0};
    }
    // the sample board as a/board.pcb and b/board.pcb; its text
    std::string two_copies()
    {
        std::string board = frame_test::read_file(e2e_source("examples/demo.pcb"));
        // this window has no status bar: the board's settings keep it so, and
        // every open of the board sees the same view
        for (std::size_t at; (at = board.find("\nSTATUSBAR 1")) != std::string::npos;)
            board[at + 11] = '0';
        ::mkdir(dir.file("a").c_str(), 0777);
        ::mkdir(dir.file("b").c_str(), 0777);
        frame_test::write_file(dir.file("a/board.pcb"), board);
        frame_test::write_file(dir.file("b/board.pcb"), board);
        return board;
    }
    std::string save(const std::string& path)
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        EXPECT_NE(f, nullptr);
        if (!f)
            return "";
        EXPECT_EQ(dsn_write(state, f, "out.pcb"), 0);
        std::fclose(f);
        return frame_test::read_file(path);
    }
};

TEST_F(E2eReplay, RecordedModifySessionReplaysHeadlessToTheSameDesign)
{
    const std::string board = two_copies();
    ASSERT_FALSE(board.empty());
    open_board(dir.file("a/board.pcb"));
    const DbPoint first = line_midpoint(0), second = line_midpoint(3);
    ASSERT_NE(first.x | first.y, 0);

    const std::string script = dir.file("b/session.mac");
    ASSERT_EQ(mac_record_start(state, script.c_str()), 1);
    // move a line 100 mil right
    cmd_start(state, 302);
    click(first.x, first.y);
    DbPoint base{state->session->edit_transform.cx, state->session->edit_transform.cy};
    click(base.x + 100 * kErpMil, base.y);
    cmd_event(state, 0, 0, kEventEnd);
    // two copies of another, 50 mil up
    cmd_macro_post(state, 10126, 2, 0, 0, 0, 0, nullptr);  // setcopies@
    cmd_start(state, 303);
    click(second.x, second.y);
    base = DbPoint{state->session->edit_transform.cx, state->session->edit_transform.cy};
    click(base.x, base.y + 50 * kErpMil);
    cmd_event(state, 0, 0, kEventEnd);
    // the moved line deleted, that taken back and done again
    cmd_start(state, 306);
    click(first.x + 100 * kErpMil, first.y);
    cmd_event(state, 0, 0, kEventEnd);
    cmd_start(state, 300);
    cmd_start(state, 301);
    ASSERT_EQ(mac_record_stop(state), 1);
    const std::string expected = save(dir.file("a/out.pcb"));
    ASSERT_NE(expected, board);

    // the recorded file played on a fresh copy of the board in the same
    // window: picks and object snaps see the same view
    const std::string text = frame_test::read_file(script);
    ASSERT_NE(text.find("axy@"), std::string::npos) << text;
    open_board(dir.file("b/board.pcb"));
    mac_run_file(state, script.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(save(dir.file("b/out.pcb")), expected) << text;
}

}  // namespace

namespace {

// Drill hits added by clicks in the NC editor while the recorder runs:
// two clicks on one point of the sample board's NC drill layer give two hits
// of one path, each click one undo step. The recorded file played on a fresh
// copy leaves the same design, and the saved file reads back with the hits.
TEST_F(E2eReplay, RecordedDrillHitsReplayAndSurviveSaveAndReopen)
{
    const std::string board = two_copies();
    ASSERT_FALSE(board.empty());
    const DbPoint at{4000 * kErpMil, 1500 * kErpMil};
    // the NC editor on the drill layer (layer 7, "NCDrill")
    auto open_in_nc_editor = [&](const std::string& path) {
        if (state->current_editor != kEditorCam)
            ASSERT_EQ(ed_switch_cam(state), 1);
        open_board(path);
        ASSERT_EQ(ed_switch_nc(state), 1);
        LayerRec* drills = lyr_find(state->lists[0], 7);
        ASSERT_NE(drills, nullptr);
        drawattr_set_layer(state, drills);
    };
    // the hits at the point: the number of paths holding them, and of hits
    auto hits_at = [&](int* path_count) {
        int hits = 0;
        *path_count = 0;
        for (NcPath* p = nc_layer_first_path(lyr_find(state->lists[0], 7)); p; p = p->next) {
            int here = 0;
            ListHead* locs = p->kind == 2 || p->kind == 3 ? nc_path_locs(p) : nullptr;
            for (auto* l = static_cast<NcLoc*>(locs ? locs->first : nullptr); l; l = l->next)
                here += l->kind == 1 && l->x == at.x && l->y == at.y ? 1 : 0;
            hits += here;
            *path_count += here ? 1 : 0;
        }
        return hits;
    };
    int paths = 0;
    open_in_nc_editor(dir.file("a/board.pcb"));
    const std::string script = dir.file("b/session.mac");
    ASSERT_EQ(mac_record_start(state, script.c_str()), 1);
    cmd_macro_post(state, 10283, 2, 0, 0, 0, 0, nullptr);  // the 40 mil drill, as the toolbar sets it
    cmd_start(state, 1206);
    click(at.x, at.y);
    click(at.x, at.y);
    cmd_event(state, 0, 0, kEventEnd);
    ASSERT_EQ(mac_record_stop(state), 1);
    EXPECT_EQ(hits_at(&paths), 2);
    EXPECT_EQ(paths, 1);
    undo_replay_back(state);
    EXPECT_EQ(hits_at(&paths), 1);
    undo_replay_forward(state);
    EXPECT_EQ(hits_at(&paths), 2);
    const std::string expected = save(dir.file("a/out.pcb"));

    const std::string text = frame_test::read_file(script);
    ASSERT_NE(text.find("axy@"), std::string::npos) << text;
    open_in_nc_editor(dir.file("b/board.pcb"));
    mac_run_file(state, script.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(save(dir.file("b/out.pcb")), expected) << text;

    ASSERT_EQ(ed_switch_cam(state), 1);
    open_board(dir.file("a/out.pcb"));
    EXPECT_EQ(hits_at(&paths), 2);
    EXPECT_EQ(paths, 1);
}

// Hits of one tool at one point, added plated, unplated and in the Panel
// editor's NC data, lie in three paths apart; pilot holes given to the route
// of NCRout make Find Tool of the pilot tool select the route's plunges.
// The recorded session played on a fresh copy leaves the same design, and
// both hold after a save and a reopen.
TEST_F(E2eReplay, RecordedPlatedUnplatedPanelHitsAndPilotHolesReplay)
{
    const std::string board = two_copies();
    ASSERT_FALSE(board.empty());
    const DbPoint at{4000 * kErpMil, 1500 * kErpMil};
    const DbPoint route_start{30000000, -500000};  // the plunge of NCRout's route
    auto open_in_nc_editor = [&](const std::string& path) {
        if (state->current_editor != kEditorCam)
            ASSERT_EQ(ed_switch_cam(state), 1);
        open_board(path);
        ASSERT_EQ(ed_switch_nc(state), 1);
        drawattr_set_layer(state, lyr_find(state->lists[0], 7));
    };
    // the drill paths of NCDrill holding hits at the point: "kind/panel flag/tool/hits"
    auto paths_at = [&] {
        std::vector<std::string> out;
        for (NcPath* p = nc_layer_first_path(lyr_find(state->lists[0], 7)); p; p = p->next) {
            int here = 0;
            ListHead* locs = p->kind == 2 || p->kind == 3 ? nc_path_locs(p) : nullptr;
            for (auto* l = static_cast<NcLoc*>(locs ? locs->first : nullptr); l; l = l->next)
                here += l->kind == 1 && l->x == at.x && l->y == at.y ? 1 : 0;
            if (here)
                out.push_back(std::to_string(p->kind) + "/" + std::to_string(p->panel) + "/" +
                              std::to_string(p->tool) + "/" + std::to_string(here));
        }
        return out;
    };
    // Find Tool of tool 2 on NCRout: "45:path kind" per path, "46:path kind:location kind" per location
    auto find_tool_2 = [&] {
        drawattr_set_layer(state, lyr_find(state->lists[0], 8));
        cmd_macro_exec(state, 10283, 2, 0, 0, 0, 0, nullptr);
        cmd_start(state, 1225);
        std::vector<std::string> out;
        for (auto* r = static_cast<ItemRef*>(state->selection->first); r; r = r->next) {
            std::string one = std::to_string(r->kind) + ":" + std::to_string(static_cast<NcPath*>(r->w2)->kind);
            if (r->kind == 46)
                one += ":" + std::to_string(static_cast<NcLoc*>(r->w3)->kind);
            out.push_back(one);
        }
        cmd_event(state, 0, 0, kEventEnd);
        return out;
    };
    const std::vector<std::string> apart = {"2/0/2/1", "3/0/2/1", "2/1/2/1"};
    // the Panel editor asks for its library folder (cancelled here) and
    // would say that the board has no panelization anchor
    const char* kFolderQuestion = "Before completing this operation, you need to choose";
    ini_write("Show Messages", "Panelization_Anchor_Set_Warning", "No");

    open_in_nc_editor(dir.file("a/board.pcb"));
    // before: NCRout's unplated drills of tool 2 and the perforation holes its tool drills
    const std::vector<std::string> before = find_tool_2();
    EXPECT_EQ(std::count(before.begin(), before.end(), "45:3"), 1);
    EXPECT_EQ(std::count(before.begin(), before.end(), "46:1:5"), 0) << "the route has no pilot holes yet";
    drawattr_set_layer(state, lyr_find(state->lists[0], 7));
    const std::string script = dir.file("b/session.mac");
    ASSERT_EQ(mac_record_start(state, script.c_str()), 1);
    // pilot holes of tool 2 (the pilot list's first tool after "None") for
    // the route: a single pick opens the dialog
    cmd_macro_post(state, 10001, 8, 0, 0, 0, 0, nullptr);
    cmd_start(state, 1261);
    plat::expect_dialog("NC_PILOT_HOLES", {plat::ui::select(1004, 1), plat::ui::click(1021)});
    click(route_start.x, route_start.y);
    cmd_event(state, 0, 0, kEventEnd);
    // hits of the 40 mil drill on NCDrill, plated and then tented
    cmd_macro_post(state, 10001, 7, 0, 0, 0, 0, nullptr);
    cmd_macro_post(state, 10283, 2, 0, 0, 0, 0, nullptr);
    for (int plated : {1, 0}) {
        cmd_macro_post(state, 10823, plated, 0, 0, 0, 0, nullptr);  // the Plated / Tented pair
        cmd_start(state, 1206);
        click(at.x, at.y);
        cmd_event(state, 0, 0, kEventEnd);
    }
    // into the Panel editor and from there into the NC editor: panel data
    plat::expect_box(kFolderQuestion, plat::IDCANCEL);
    cmd_start(state, 607);
    ASSERT_EQ(state->current_editor, kEditorPanel);
    cmd_start(state, 605);
    ASSERT_EQ(state->current_editor, kEditorNc);
    cmd_macro_post(state, 10001, 7, 0, 0, 0, 0, nullptr);
    cmd_macro_post(state, 10283, 2, 0, 0, 0, 0, nullptr);
    cmd_macro_post(state, 10823, 1, 0, 0, 0, 0, nullptr);
    cmd_start(state, 1206);
    click(at.x, at.y);
    cmd_event(state, 0, 0, kEventEnd);
    ASSERT_EQ(mac_record_stop(state), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(paths_at(), apart);
    const std::string expected = save(dir.file("a/out.pcb"));

    const std::string text = frame_test::read_file(script);
    open_in_nc_editor(dir.file("b/board.pcb"));
    plat::expect_box(kFolderQuestion, plat::IDCANCEL);
    mac_run_file(state, script.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(paths_at(), apart) << text;
    EXPECT_EQ(save(dir.file("b/out.pcb")), expected) << text;

    // after: both saved designs reopened in the NC editor keep the paths
    // apart, and Find Tool selects what it did and the route's plunge,
    // which the pilot tool drills
    auto with_plunge = [&](const std::vector<std::string>& found) {
        std::vector<std::string> rest;
        for (const std::string& f : found)
            if (f != "46:1:5")
                rest.push_back(f);
        return std::count(found.begin(), found.end(), "46:1:5") == 1 && rest == before;
    };
    for (const char* saved : {"a/out.pcb", "b/out.pcb"}) {
        SCOPED_TRACE(saved);
        open_in_nc_editor(dir.file(saved));
        EXPECT_EQ(paths_at(), apart);
        const std::vector<std::string> after = find_tool_2();
        EXPECT_TRUE(with_plunge(after)) << testing::PrintToString(after);
    }
    ASSERT_EQ(ed_switch_cam(state), 1);
    ini_write("Show Messages", "Panelization_Anchor_Set_Warning", "Yes");
}

// The design file without the lines that describe the window it was shown
// in (the view's extent, the status bar and the toolbar differ between the test's window
// and the program's).
std::string erp_without_window(const std::string& text)
{
    std::string out;
    for (const std::string& line : e2e_lines(text))
        if (line.rfind("WND_EXT ", 0) != 0 && line.rfind("STATUSBAR ", 0) != 0 && line.rfind("TOOLBAR ", 0) != 0)
            out += line + '\n';
    return out;
}

// A PADS import recorded in the program's window, then the recorded file
// played by the program itself in a batch run: both leave the same design.
TEST_F(E2eReplay, RecordedPadsImportReplaysHeadless)
{
    // the file to import, beside the scripts
    const std::string pads = dir.file("board.asc");
    frame_test::write_file(pads, frame_test::read_file(std::string(KORVEL_TEST_DATA) + "/pads/board_v30.asc"));
    const std::string script = dir.file("import.mac");
    const std::string before = save(dir.file("before.pcb"));
    ASSERT_EQ(mac_record_start(state, script.c_str()), 1);
    cmd_macro_post(state, 10868, 0, 0, 0, 0, 0, pads.c_str());  // import_cad_pads@
    ASSERT_EQ(mac_record_stop(state), 1);
    ASSERT_NE(cmp_first(state), nullptr) << "the parts were placed";
    const std::string expected = save(dir.file("expected.pcb"));
    ASSERT_NE(erp_without_window(expected), erp_without_window(before));

    std::string text = frame_test::read_file(script);
    ASSERT_NE(text.find("import_cad_pads@"), std::string::npos) << text;
    // the batch run saves what the replay left, under the same name
    frame_test::write_file(script, text + "setsaveasfile@ \"out.pcb\"\n");
    ::mkdir(dir.file("run").c_str(), 0777);
    ASSERT_EQ(e2e_run_program(dir.file("run/"), "/M '" + script + "'"), 0)
        << frame_test::read_file(dir.file("run/stderr.txt"));
    const std::string replayed = frame_test::read_file(dir.file("run/out.pcb"));
    // a new fixture takes the size last set in the program run, and this
    // process may have run other designs' fixtures before
    auto without_fixture_size = [](const std::string& text) {
        std::string out;
        for (const std::string& line : e2e_lines(text))
            if (line.rfind("Test_Fixture_Width ", 0) != 0 && line.rfind("Test_Fixture_Height ", 0) != 0)
                out += line + '\n';
        return out;
    };
    EXPECT_EQ(without_fixture_size(erp_without_window(replayed)), without_fixture_size(erp_without_window(expected)));
}

}  // namespace
