// Gerber to NC mill: one Mill tool per line aperture (each path milled by
// the tool of its size), ends joined when they meet or lie within a quarter
// of the tool size, a circle made a milled circle, no dialog while a macro
// runs, Cancel of "Joining Paths" keeping the circles, the circle dialog's
// radius by mill edge and side, an NC target keeping its own items, and the
// dialog's question and posted command.
#include <cstdint>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "nced_fixture.h"

namespace {

using namespace plat;

constexpr std::int32_t kG2mTestMil = 12700;

class NcedGerberMill : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        source = lyr_find(state->lists[0], 9110);
        ASSERT_NE(source, nullptr);
        source->type = 1;
        items = dsn_item_list(state);
        ASSERT_NE(items, nullptr);
        layers_before = lyr_count(state->lists[0]);
        playing = state->command->macro_running;
        nced_test::posted_all().clear();
    }
    void TearDown() override
    {
        cmd_macro_set_trace(nullptr);
        state->command->macro_running = playing;
        for (auto* it = static_cast<Item*>(items->first); it;) {
            Item* next = it->next;
            itm_delete(state, items, it, 1);
            it = next;
        }
        for (LayerRec* l = lyr_first(state->lists[0]); l; l = l->next)
            nc_path_delete_all(state, l, lyr_nc_paths(l));
        for (int d : made)
            apt_table_clear(state->apertures, apt_index_of_dcode(d));
        nced_test::Fixture::TearDown();
    }
    void aperture(int dcode, std::int32_t size)
    {
        ASSERT_EQ(apt_table_set_from_params(state->apertures, apt_index_of_dcode(dcode), 1, size, size, 0, nullptr,
                                            nullptr),
                  apt_index_of_dcode(dcode));
        made.push_back(dcode);
    }
    void line(LayerRec* on, int dcode, const std::vector<DbPoint>& pts)
    {
        ListHead* v = vtx_list_new();
        for (const DbPoint& p : pts)
            vtx_append(v, p.x, p.y, 0);
        const DrawAttr attr{on, apt_index_of_dcode(dcode), 0x80, -1};
        ASSERT_NE(itm_add_line(state, items, v, &attr, nullptr, 1), nullptr);
    }
    void circle(LayerRec* on, int dcode, std::int32_t cx, std::int32_t cy, std::int32_t r)
    {
        const DrawAttr attr{on, apt_index_of_dcode(dcode), 0x80, -1};
        ASSERT_NE(itm_add_circle(state, items, cx, cy, r, &attr, nullptr, 1), nullptr);
    }
    int items_on(LayerRec* l)
    {
        int n = 0;
        for (auto* it = static_cast<Item*>(items->first); it; it = it->next)
            n += it->layer == l ? 1 : 0;
        return n;
    }
    LayerRec* made_layer() { return static_cast<LayerRec*>(state->lists[0]->last); }
    // paths of the layer as "kind:tool size in mils:drawn locations"
    std::vector<std::string> paths_of(LayerRec* l)
    {
        std::vector<std::string> out;
        for (auto* p = static_cast<NcPath*>(lyr_nc_paths(l)->first); p; p = p->next) {
            NcTool* t = nc_tool_find(lyr_tool_table(l), p->tool);
            const int locs = p->kind == 1 ? nc_mill_drawn_locs(p)->count : 0;
            out.push_back(std::to_string(p->kind) + ":" + std::to_string(t ? t->size / kG2mTestMil : -1) + ":" +
                          std::to_string(locs));
        }
        return out;
    }
    // arcs 0 leaves the lines as drawn (the arc conversion joins lines too)
    int convert(int target = -1, int arcs = 1)
    {
        return nced_gerber_to_mill(state, source->number, target, 0, 1, arcs, "");
    }
    LayerRec* source = nullptr;
    ListHead* items = nullptr;
    std::vector<int> made;
    int layers_before = 0;
    int playing = 0;
};

TEST_F(NcedGerberMill, EachLineApertureMakesAMillTool)
{
    aperture(10, 10 * kG2mTestMil);
    aperture(11, 20 * kG2mTestMil);
    line(source, 10, {{0, 0}, {1000 * kG2mTestMil, 0}});
    line(source, 11, {{0, 500 * kG2mTestMil}, {1000 * kG2mTestMil, 500 * kG2mTestMil}});
    state->command->macro_running = 1;
    undo_set_recording(1);
    EXPECT_EQ(convert(), 2);
    EXPECT_EQ(undo_recording(), 1) << "recording is back on after the conversion";
    undo_set_recording(0);
    ASSERT_EQ(lyr_count(state->lists[0]), layers_before + 1);
    LayerRec* target = made_layer();
    EXPECT_EQ(target->type, 21);
    NcToolTable* table = lyr_tool_table(target);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->kind, 2);
    std::vector<std::string> tools;
    for (auto* t = static_cast<NcTool*>(table->tools.first); t; t = t->next)
        tools.push_back(std::to_string(t->type) + ":" + std::to_string(t->size / kG2mTestMil));
    EXPECT_EQ(tools, (std::vector<std::string>{"2:10", "2:20"}));
    // each path is milled by the tool of its own line's size
    EXPECT_EQ(paths_of(target), (std::vector<std::string>{"1:10:2", "1:20:2"}));
    auto* first = static_cast<NcPath*>(lyr_nc_paths(target)->first);
    EXPECT_EQ(static_cast<NcLoc*>(nc_mill_drawn_locs(first)->first)->kind, 5);
    EXPECT_EQ(static_cast<NcLoc*>(nc_mill_drawn_locs(first)->last)->kind, 4);
    EXPECT_EQ(items_on(target), 0) << "the copies are gone";
    EXPECT_EQ(items_on(source), 2);
    EXPECT_EQ(unexpected_report(), "");
}

// Two lines of a 10 mil tool whose ends lie the gap apart: joined while the
// gap is within a quarter of the tool (2.5 mil).
TEST_F(NcedGerberMill, EndsJoinWithinAQuarterOfTheTool)
{
    aperture(10, 10 * kG2mTestMil);
    struct Case {
        std::int32_t gap;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {0, {"1:10:3"}},
        {2 * kG2mTestMil, {"1:10:3"}},
        {3 * kG2mTestMil, {"1:10:2", "1:10:2"}},
    };
    state->command->macro_running = 1;
    int number = 9120;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        LayerRec* target = lyr_find(state->lists[0], number++);
        target->type = 21;
        line(source, 10, {{0, 0}, {400 * kG2mTestMil, 0}});
        line(source, 10, {{400 * kG2mTestMil + c.gap, 0}, {400 * kG2mTestMil + c.gap, 300 * kG2mTestMil}});
        convert(target->number, 0);
        EXPECT_EQ(paths_of(target), c.paths);
        for (auto* it = static_cast<Item*>(items->first); it;) {
            Item* next = it->next;
            itm_delete(state, items, it, 1);
            it = next;
        }
    }
}

TEST_F(NcedGerberMill, ACircleBecomesAMilledCircle)
{
    aperture(10, 10 * kG2mTestMil);
    circle(source, 10, 100 * kG2mTestMil, 100 * kG2mTestMil, 50 * kG2mTestMil);
    state->command->macro_running = 1;
    EXPECT_EQ(convert(), 1);
    LayerRec* target = made_layer();
    ASSERT_EQ(paths_of(target), std::vector<std::string>{"7:10:0"});
    DbPoint c{};
    std::int32_t r = 0;
    nc_path_circle(static_cast<NcPath*>(lyr_nc_paths(target)->first), &c, &r);
    EXPECT_EQ(c.x, 100 * kG2mTestMil);
    EXPECT_EQ(r, 50 * kG2mTestMil);
    EXPECT_EQ(unexpected_report(), "");
}

// Cancel in "Joining Paths" drops the mill paths; the circles added before
// stay.
TEST_F(NcedGerberMill, CancelledJoiningKeepsTheCircles)
{
    aperture(10, 10 * kG2mTestMil);
    // under the first line's end: the redundant-data removal tests it
    // against the union of both lines
    circle(source, 10, 0, 0, 2 * kG2mTestMil);
    line(source, 10, {{0, 0}, {400 * kG2mTestMil, 0}});
    line(source, 10, {{400 * kG2mTestMil, 0}, {400 * kG2mTestMil, 300 * kG2mTestMil}});
    state->command->macro_running = 1;
    expect_dialog("StatusCancelDlg", {ui::click(IDCANCEL)});
    EXPECT_EQ(convert(-1, 0), 1);
    EXPECT_EQ(paths_of(made_layer()), std::vector<std::string>{"7:10:0"});
}

// With the arc conversion the two touching lines are joined into one path
// (undo off: the joined lines are freed); the circle under the first line's
// end stays a milled circle.
TEST_F(NcedGerberMill, ArcConversionJoinsTouchingLines)
{
    aperture(10, 10 * kG2mTestMil);
    circle(source, 10, 0, 0, 2 * kG2mTestMil);
    line(source, 10, {{0, 0}, {400 * kG2mTestMil, 0}});
    line(source, 10, {{400 * kG2mTestMil, 0}, {400 * kG2mTestMil, 300 * kG2mTestMil}});
    state->command->macro_running = 1;
    EXPECT_EQ(convert(), 2);
    EXPECT_EQ(paths_of(made_layer()), (std::vector<std::string>{"7:10:0", "1:10:3"}));
    EXPECT_EQ(items_on(source), 3);
}

// A 100 mil circle with a 20 mil tool: Circle Edge gives 60 mil inside and
// 40 mil outside, Centerline 50 mil.
TEST_F(NcedGerberMill, CircleRadiusFollowsTheMillEdge)
{
    aperture(10, 20 * kG2mTestMil);
    circle(source, 10, 0, 0, 50 * kG2mTestMil);
    struct Case {
        int edge, side;
        std::int32_t radius;
        int outside;
    };
    const Case cases[] = {{1065, 1036, 60, 0}, {1065, 1037, 40, 1}, {1064, 1036, 50, 0}};
    int number = 9120;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        LayerRec* target = lyr_find(state->lists[0], number++);
        target->type = 21;
        expect_dialog("NC_G2M_CIRCLE_PROP_DLG", {ui::check(c.side), ui::check(c.edge), ui::click(1020)});
        EXPECT_EQ(convert(target->number), 1);
        auto* p = static_cast<NcPath*>(lyr_nc_paths(target)->first);
        ASSERT_NE(p, nullptr);
        DbPoint centre{};
        std::int32_t r = 0;
        int outside = -1, direction = -1;
        nc_path_circle(p, &centre, &r);
        nc_path_circle_flags(p, &outside, &direction);
        EXPECT_EQ(r, c.radius * kG2mTestMil);
        EXPECT_EQ(outside, c.outside);
        EXPECT_EQ(unexpected_report(), "");
    }
}

// Cancel in a mill path's dialog drops that path; "use for all" after a
// Cancel drops the rest without a dialog.
TEST_F(NcedGerberMill, MillPathDialogsAndUseForAll)
{
    aperture(10, 10 * kG2mTestMil);
    line(source, 10, {{0, 0}, {400 * kG2mTestMil, 0}});
    line(source, 10, {{0, 300 * kG2mTestMil}, {400 * kG2mTestMil, 300 * kG2mTestMil}});
    line(source, 10, {{0, 600 * kG2mTestMil}, {400 * kG2mTestMil, 600 * kG2mTestMil}});
    expect_dialog("NC_G2M_MILL_PROP_DLG", {ui::check(1043), ui::click(1020)});
    expect_dialog("NC_G2M_MILL_PROP_DLG", {ui::check(1047), ui::click(1021)});
    EXPECT_EQ(convert(), 1);
    LayerRec* target = made_layer();
    ASSERT_EQ(paths_of(target), std::vector<std::string>{"1:10:2"});
    EXPECT_EQ(static_cast<NcPath*>(lyr_nc_paths(target)->first)->comp_side, 1);
    EXPECT_EQ(unexpected_report(), "");
}

// The mill path dialog on a table without drill tools or index values:
// Pilot Holes disabled; Left shows the note on compensating by the tool
// radius, None hides it again and leaves the scratch error list empty.
TEST_F(NcedGerberMill, MillPathDialogCompensationControls)
{
    aperture(10, 10 * kG2mTestMil);
    line(source, 10, {{0, 0}, {400 * kG2mTestMil, 0}});
    bool pilot = true, note_none = true, note_left = false, note_after = true;
    std::string note;
    int errors = -1;
    const auto note_shown = [](HWND d) { return IsWindowVisible(GetDlgItem(d, 1046)) != 0; };
    expect_dialog("NC_G2M_MILL_PROP_DLG", {ui::call([&](HWND d) {
                                               pilot = IsWindowEnabled(GetDlgItem(d, 1032)) != 0;
                                               note_none = note_shown(d);
                                           }),
                                           ui::check(1043), ui::call([&](HWND d) {
                                               note_left = note_shown(d);
                                               note = frame_ui::item_text(d, 1046);
                                           }),
                                           ui::check(1041), ui::call([&](HWND d) {
                                               note_after = note_shown(d);
                                               errors = err_count(11);
                                           }),
                                           ui::click(1020)});
    EXPECT_EQ(convert(), 1);
    EXPECT_FALSE(pilot);
    EXPECT_FALSE(note_none);
    EXPECT_TRUE(note_left);
    EXPECT_EQ(note, "No Compensation Index Table, compensate by tool radius.");
    EXPECT_FALSE(note_after);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(static_cast<NcPath*>(lyr_nc_paths(made_layer())->first)->comp_side, 0);
    EXPECT_EQ(unexpected_report(), "");
}

// An existing NC layer as the target keeps its own drawn items; only the
// source's data is converted.
TEST_F(NcedGerberMill, AnNcTargetKeepsItsItems)
{
    aperture(10, 10 * kG2mTestMil);
    LayerRec* target = lyr_find(state->lists[0], 9120);
    target->type = 21;
    line(target, 10, {{0, 900 * kG2mTestMil}, {500 * kG2mTestMil, 900 * kG2mTestMil}});
    line(source, 10, {{0, 0}, {400 * kG2mTestMil, 0}});
    state->command->macro_running = 1;
    EXPECT_EQ(convert(target->number), 1);
    EXPECT_EQ(items_on(target), 1);
    EXPECT_EQ(paths_of(target), std::vector<std::string>{"1:10:2"});
}

// OK asks about a table without mill tools (Cancel stays in the dialog),
// then posts "nc_gerber_to_mill@".
TEST_F(NcedGerberMill, DialogAsksThenPosts)
{
    aperture(10, 10 * kG2mTestMil);
    line(source, 10, {{0, 0}, {400 * kG2mTestMil, 0}});
    state->attr->layer = source;
    cmd_macro_set_trace(nced_test::trace_all);
    const std::string question = "A new tool table has been specified.\n\nFor each unique size of DCode in the data "
                                 "to be converted a\nmill tool of that size will be created.";
    bool redundant = false, arcs = false;
    expect_dialog("GERBER_TO_NCMILL", {ui::call([&](HWND d) {
                                           redundant = IsDlgButtonChecked(d, 1005) == BST_CHECKED;
                                           arcs = IsDlgButtonChecked(d, 1006) == BST_CHECKED;
                                       }),
                                       ui::type(1004, "10"), ui::click(1020), ui::click(1020)});
    expect_box(question, IDCANCEL);
    expect_box(question, IDOK);
    expect_dialog("NC_G2M_MILL_PROP_DLG", {ui::click(1020)});
    EXPECT_EQ(cmd_nced_utilities_gerber_to_mill(state), 1);
    EXPECT_TRUE(redundant);
    EXPECT_TRUE(arcs);
    char expected[64];
    std::snprintf(expected, sizeof expected, "10771:%d:10", source->number);
    EXPECT_EQ(nced_test::posted_all(), std::vector<std::string>{expected});
    EXPECT_EQ(paths_of(made_layer()), std::vector<std::string>{"1:10:2"});
    EXPECT_EQ(unexpected_report(), "");
}

}  // namespace
