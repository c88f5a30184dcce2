// NC Add Mill Path driven by point events as the dispatcher gives them:
// discarded and finished paths, a layer change that splits the path, taking
// back vertices before the journal, Line to Arc, continuing an existing
// path at its extraction, its plunge and mid-edge of a closed loop, joins
// as one undo step, a different-tool join while a macro plays, and a
// recorded drawing replayed from its macro file.
#include <algorithm>
#include <string>
#include <vector>

#include "macro/macro.h"
#include "nced_change_fixture.h"

namespace {

using nced_change_test::kNccMil;

class NcedMillPath : public nced_change_test::Fixture {
protected:
    void SetUp() override
    {
        nced_change_test::Fixture::SetUp();
        nced_set_current_table(state, nc, 1);
        nced_set_current_tool(state, nc, 1);
        state->session->ortho_mode = 2;
        nc->segment_type = 0;
        nc->tangent_arc = 0;
    }
    void TearDown() override
    {
        nc->segment_type = 0;
        state->session->ortho_mode = 0;
        nced_change_test::Fixture::TearDown();
    }
    // an open route through the points, plunge first
    NcPath* open_route(int tool_ref, std::vector<DbPoint> pts)
    {
        NcPath* p = add(1, tool_ref);
        undo_push_recording(0);
        ListHead* d = nc_mill_drawn_locs(p);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            if (i == 0)
                nc_loc_append_plunge(state, d, pts[i].x, pts[i].y);
            else if (i + 1 == pts.size())
                nc_loc_append_extract(state, d, pts[i].x, pts[i].y);
            else
                nc_loc_append_point(state, d, pts[i].x, pts[i].y);
        }
        undo_pop_recording();
        nc_path_expand(state, layer, p);
        return p;
    }
    void back() { cmd_event(state, 0, 0, kEventBack); }
    void take_back()
    {
        if (state->command->undo_mark)
            cmd_event(state, 0, 0, kEventUndoStep);
        else
            undo_take_back(state);
    }
    std::vector<std::string> drawn(NcPath* p) { return locs(nc_mill_drawn_locs(p)); }
};

constexpr std::int32_t kMpM = 100 * kNccMil;

TEST_F(NcedMillPath, RightButtonDiscardsAPointAndFinishesASegment)
{
    cmd_start(state, 1210);
    click(0, 0);
    click(0, 0);
    back();
    EXPECT_EQ(paths->count, 0);
    EXPECT_EQ(state->command->done, 0);
    click(0, 0);
    click(kMpM, 0);
    back();
    ASSERT_EQ(paths->count, 1);
    NcPath* p = all_paths()[0];
    EXPECT_EQ(drawn(p), (std::vector<std::string>{"5:0,0", "4:1270000,0"}));
    EXPECT_EQ(p->tool, 1);
    back();  // nothing under construction: the command ends
    EXPECT_EQ(state->command->done, 1);
    undo_take_back(state);
    EXPECT_EQ(paths->count, 0);
}

// Vertices are taken back one by one while drawing; after the last one the
// journal answers Edit > Undo again.
TEST_F(NcedMillPath, TakingBackVerticesThenTheJournal)
{
    cmd_start(state, 1210);
    click(0, 0);
    click(kMpM, 0);
    click(kMpM, kMpM);
    EXPECT_EQ(state->command->undo_mark, 1);
    take_back();
    take_back();
    EXPECT_EQ(state->command->undo_mark, 1);
    take_back();  // the plunge: nothing left
    EXPECT_EQ(state->command->undo_mark, 0);
    const int before = paths->count;
    EXPECT_EQ(before, 0);
    click(0, 0);
    click(2 * kMpM, 0);
    back();
    EXPECT_EQ(paths->count, before + 1);
    cmd_event(state, 0, 0, kEventEnd);
    undo_take_back(state);
    EXPECT_EQ(paths->count, before);
}

// Switching Line to Arc while drawing makes the last vertex an arc start; a
// layer change adds the path so far and goes on from its last point.
TEST_F(NcedMillPath, ArcSwitchAndLayerChange)
{
    LayerRec* second = lyr_find(state->lists[0], 9101);
    ASSERT_NE(second, nullptr);
    second->type = 21;
    lyr_put_tool_table(second, table);
    cmd_start(state, 1210);
    click(0, 0);
    click(kMpM, 0);
    cmd_event(state, 0, 0, kEventSuspend);
    mc_nc_set_mill_path_seg_type(state, nc, 1);
    cmd_event(state, 0, 0, kEventResume);
    click(2 * kMpM, kMpM);  // L0 arc: pending
    click(2 * kMpM, 0);  // the third point
    cmd_event(state, 0, 0, kEventSuspend);
    mc_nc_set_mill_path_seg_type(state, nc, 0);
    state->attr->layer = second;
    cmd_event(state, 0, 0, kEventResume);
    click(3 * kMpM, kMpM);
    back();
    cmd_event(state, 0, 0, kEventEnd);
    ASSERT_EQ(paths->count, 1);
    NcPath* p = all_paths()[0];
    const std::vector<std::string> first = drawn(p);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[1].substr(0, 2), "2:");
    EXPECT_EQ(first[2], "4:2540000,1270000");
    ListHead* other = lyr_nc_paths(second);
    ASSERT_EQ(other->count, 1);
    EXPECT_EQ(locs(nc_mill_drawn_locs(static_cast<NcPath*>(other->first))),
              (std::vector<std::string>{"5:2540000,1270000", "4:3810000,1270000"}));
    undo_set_recording(0);
    nc_path_delete_all(state, second, other);
    undo_set_recording(1);
    lyr_put_tool_table(second, nullptr);
    second->type = 0;
    state->attr->layer = layer;
}

// Continuing at the extraction, at the plunge (reversed) and in the middle
// of a closed rectangle's edge (opened there); each finished path replaces
// the old one in one undo step.
TEST_F(NcedMillPath, ContinuingExistingPaths)
{
    struct Case {
        const char* name;
        bool loop;
        DbPoint pick;
        std::vector<std::string> result;
    };
    const Case cases[] = {
        {"extraction", false, {2 * kMpM, kMpM},
         {"5:0,0", "0:1270000,0", "0:2540000,1270000", "4:2540000,2540000"}},
        {"plunge", false, {0, 0}, {"5:2540000,1270000", "0:1270000,0", "0:0,0", "4:2540000,2540000"}},
        {"mid-edge of a loop", true, {kMpM, kMpM / 2},
         {"5:1270000,635000", "0:1270000,1270000", "0:0,1270000", "0:0,0", "0:1270000,0", "0:1270000,635000",
          "4:2540000,2540000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NcPath* old = c.loop ? route(1, 0, 0, kMpM) : open_route(1, {{0, 0}, {kMpM, 0}, {2 * kMpM, kMpM}});
        const std::vector<std::string> before = drawn(old);
        cmd_start(state, 1210);
        const std::size_t from = plat::ui_log().size();
        plat::expect_box("NC Add Mill Path", plat::IDYES);
        click(c.pick.x, c.pick.y);
        EXPECT_EQ(boxes_since(from).size(), 1u);
        click(2 * kMpM, 2 * kMpM);
        back();
        cmd_event(state, 0, 0, kEventEnd);
        ASSERT_EQ(paths->count, 1);
        EXPECT_EQ(drawn(all_paths()[0]), c.result);
        undo_take_back(state);
        ASSERT_EQ(paths->count, 1);
        EXPECT_EQ(all_paths()[0], old);
        EXPECT_EQ(drawn(old), before);
        undo_set_recording(0);
        nc_path_delete_all(state, layer, paths);
        undo_clear_all(state);
        undo_set_recording(1);
    }
}

// Two paths joined into a new one: one undo brings both back. A path of
// another tool is left alone while a macro plays: the click adds a vertex.
TEST_F(NcedMillPath, JoinsAreOneUndoAndADifferentToolIsRefusedInAMacro)
{
    NcPath* a = open_route(1, {{0, 0}, {kMpM, 0}});
    NcPath* b = open_route(1, {{2 * kMpM, 0}, {3 * kMpM, 0}});
    NcPath* c = open_route(6, {{4 * kMpM, 0}, {5 * kMpM, 0}});
    cmd_start(state, 1210);
    plat::expect_box("NC Add Mill Path", plat::IDYES);
    click(kMpM, 0);  // continue a at its extraction
    plat::expect_box("NC Add Mill Path", plat::IDYES);
    click(2 * kMpM, 0);  // join b at its plunge
    state->command->macro_running = 1;
    const std::size_t from = plat::ui_log().size();
    plat::expect_box("NC Add Mill Path", plat::IDYES);
    click(4 * kMpM, 0);  // c's plunge, another tool
    state->command->macro_running = 0;
    (void)from;
    back();
    cmd_event(state, 0, 0, kEventEnd);
    ASSERT_EQ(paths->count, 2);
    NcPath* made = nullptr;
    for (NcPath* p : all_paths())
        if (p != c)
            made = p;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(drawn(made), (std::vector<std::string>{"5:0,0", "0:1270000,0", "0:2540000,0", "0:3810000,0",
                                                     "4:5080000,0"}));
    EXPECT_EQ(c->tool, 6);
    undo_take_back(state);
    EXPECT_EQ(paths->count, 3);
    std::vector<NcPath*> back_again = all_paths();
    EXPECT_NE(std::find(back_again.begin(), back_again.end(), a), back_again.end());
    EXPECT_NE(std::find(back_again.begin(), back_again.end(), b), back_again.end());
}

// Taking back into a joined part shows the joined path again: it stays.
TEST_F(NcedMillPath, TakingBackAJoinKeepsTheJoinedPath)
{
    NcPath* b = open_route(1, {{2 * kMpM, 0}, {3 * kMpM, 0}});
    cmd_start(state, 1210);
    click(0, 0);
    plat::expect_box("NC Add Mill Path", plat::IDYES);
    click(2 * kMpM, 0);
    take_back();  // b's extraction
    take_back();  // b's plunge: b leaves the joined list
    click(0, kMpM);
    back();
    cmd_event(state, 0, 0, kEventEnd);
    ASSERT_EQ(paths->count, 2);
    EXPECT_EQ(drawn(b), (std::vector<std::string>{"5:2540000,0", "4:3810000,0"}));
}

class NcedMillPathReplay : public NcedMillPath {
protected:
    frame_test::TempDir dir;
};

// A drawing recorded as point events replays to the same path.
TEST_F(NcedMillPathReplay, RecordedDrawingReplays)
{
    const std::string script = dir.file("draw.mac");
    ASSERT_EQ(mac_record_start(state, script.c_str()), 1);
    cmd_start(state, 1210);
    click(0, 0);
    click(kMpM, 0);
    click(kMpM, kMpM);
    back();
    cmd_event(state, 0, 0, kEventEnd);
    ASSERT_EQ(mac_record_stop(state), 1);
    ASSERT_EQ(paths->count, 1);
    const std::vector<std::string> made = drawn(all_paths()[0]);
    undo_take_back(state);
    ASSERT_EQ(paths->count, 0);
    const std::string text = frame_test::read_file(script);
    EXPECT_NE(text.find("nc_add_mill_path@"), std::string::npos) << text;
    mac_run_file(state, script.c_str(), 0, 0, 0, 0);
    ASSERT_EQ(paths->count, 1) << text;
    EXPECT_EQ(drawn(all_paths()[0]), made);
}

}  // namespace
