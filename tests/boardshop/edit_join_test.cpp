// Join segments: chains of lines of one layer and D-code become one line,
// the silent join by its tolerance and lists, the interactive command with
// its question, the nets question and one undo step per join.
#include <string>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "tools/tools.h"

#include "edit_change_fixture.h"

namespace {

using edit_add_test::kMil;
using edit_add_test::Mils;

class EditJoin : public edit_change_test::Fixture {
protected:
    void SetUp() override
    {
        edit_change_test::Fixture::SetUp();
        // D-codes 0: round 10 mil, 1: round 11 mil, 2: round 20 mil
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 0, 1, 10 * kMil, 0, 0.0, nullptr, nullptr), 0);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 1, 1, 11 * kMil, 0, 0.0, nullptr, nullptr), 1);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 2, 1, 20 * kMil, 0, 0.0, nullptr, nullptr), 2);
    }
    // a line through the points (database units) on the top layer, indexed
    Item* line(std::vector<std::pair<std::int32_t, std::int32_t>> points, int dcode = 0, ListHead* list = nullptr,
               NetRec* net = nullptr, std::int32_t flags = 0x80, std::int32_t width = -1)
    {
        ListHead* v = vtx_list_new();
        for (auto [x, y] : points)
            vtx_append(v, x, y, 0);
        const DrawAttr a{top, dcode, flags, width};
        undo_push_recording(0);
        Item* i = itm_add_line(state, list ? list : dsn_item_list(state), v, &a, net, 1);
        undo_pop_recording();
        return i;
    }
    std::vector<Item*> lines_of(ListHead* list)
    {
        std::vector<Item*> out;
        for (Item* i : items_of(list))
            if (itm_kind(i) == kItemLine)
                out.push_back(i);
        return out;
    }
    // the silent join over every line of the design's list
    int join_all(std::int32_t tolerance, ListHead* refs)
    {
        for (Item* i : lines_of(dsn_item_list(state)))
            ref_make_item_to(refs, dsn_item_list(state), i);
        return join_lines(state, refs, tolerance, 0);
    }
};

TEST_F(EditJoin, ClosedLoopBecomesOneClosedLine)
{
    const std::int32_t s = 100 * kMil;
    line({{0, 0}, {s, 0}});
    line({{s, s}, {s, 0}});  // drawn the other way: taken reversed
    line({{s, s}, {0, s}});
    line({{0, s}, {0, 0}});
    ListHead refs{};
    ASSERT_EQ(join_all(0, &refs), 1);
    const std::vector<Item*> left = lines_of(dsn_item_list(state));
    ASSERT_EQ(left.size(), 1u);
    const Mils got = mils(itm_vertices(left[0]));
    EXPECT_EQ(got.front(), got.back());
    EXPECT_EQ(got.size(), 5u);
    EXPECT_EQ(left[0]->flags, 1);
    EXPECT_EQ(left[0]->width, -1);
    EXPECT_EQ(left[0]->aperture, 0);
    EXPECT_FALSE(itm_is_highlighted(left[0]));
    // the list now names the new line only
    ASSERT_EQ(ref_list_count(&refs), 1);
    EXPECT_EQ(ref_item(static_cast<ItemRef*>(refs.first)), left[0]);
    ref_release_list(&refs);
}

TEST_F(EditJoin, ToleranceLayerAndDcodeDecideWhatJoins)
{
    struct Case {
        const char* name;
        std::int32_t gap;        // between the first line's end and the second's start
        std::int32_t tolerance;
        int second_dcode;
        std::size_t lines_left;
    } cases[] = {
        {"coincident ends, tolerance 0", 0, 0, 0, 1},
        {"one unit apart, tolerance 0", 1, 0, 0, 2},
        {"one unit apart, tolerance 1", 1, 1, 0, 1},
        {"5 mil apart, tolerance 5 mil", 5 * kMil, 5 * kMil, 0, 1},
        {"5 mil apart, tolerance 4 mil", 5 * kMil, 4 * kMil, 0, 2},
        {"coincident, another D-code", 0, 0, 1, 2},
        {"coincident, another size", 0, 10 * kMil, 2, 2},
    };
    for (const Case& k : cases) {
        itm_list_delete_all(state, dsn_item_list(state), 1);
        line({{0, 0}, {100 * kMil, 0}});
        line({{100 * kMil + k.gap, 0}, {200 * kMil, 50 * kMil}}, k.second_dcode);
        ListHead refs{};
        EXPECT_EQ(join_all(k.tolerance, &refs), 1) << k.name;
        EXPECT_EQ(lines_of(dsn_item_list(state)).size(), k.lines_left) << k.name;
        EXPECT_EQ(ref_list_count(&refs), int(k.lines_left)) << k.name;
        for (Item* i : lines_of(dsn_item_list(state)))
            EXPECT_FALSE(itm_is_highlighted(i)) << k.name;
        ref_release_list(&refs);
    }
}

// A line with its own width, or a clear one, joins only lines drawn the same
// way, and the joined line keeps that drawing; dark aperture lines become
// {flag byte 1, width -1} as ever.
TEST_F(EditJoin, OwnWidthAndClearLinesKeepTheirDrawing)
{
    struct Side {
        std::int32_t flags, width;
    };
    struct Case {
        const char* name;
        Side first, second;
        std::size_t lines_left;
        Side joined;
    } cases[] = {
        {"aperture lines, caps differ", {0x80, -1}, {0, -1}, 1, {1, -1}},
        {"own width 8 mil", {0x80, 8 * kMil}, {0x80, 8 * kMil}, 1, {0x80, 8 * kMil}},
        {"own width 8 and 9 mil", {0x80, 8 * kMil}, {0x80, 9 * kMil}, 2, {}},
        {"own width, caps differ", {0x80, 8 * kMil}, {0, 8 * kMil}, 2, {}},
        {"own width and aperture", {0x80, 8 * kMil}, {0x80, -1}, 2, {}},
        {"clear aperture lines", {0x82, -1}, {0x82, -1}, 1, {0x82, -1}},
        {"clear and dark", {0x82, -1}, {0x80, -1}, 2, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        itm_list_delete_all(state, dsn_item_list(state), 1);
        line({{0, 0}, {100 * kMil, 0}}, 0, nullptr, nullptr, k.first.flags, k.first.width);
        line({{100 * kMil, 0}, {200 * kMil, 50 * kMil}}, 0, nullptr, nullptr, k.second.flags, k.second.width);
        ListHead refs{};
        EXPECT_EQ(join_all(0, &refs), 1);
        const std::vector<Item*> left = lines_of(dsn_item_list(state));
        ASSERT_EQ(left.size(), k.lines_left);
        if (k.lines_left == 1) {
            EXPECT_EQ(left[0]->flags, k.joined.flags);
            EXPECT_EQ(left[0]->width, k.joined.width);
            EXPECT_EQ(mils(itm_vertices(left[0])).size(), 3u);
        }
        ref_release_list(&refs);
    }
}

TEST_F(EditJoin, ChainRunsThroughTheSeedAndKeepsAShortBridgeBetweenNearEnds)
{
    // seed in the middle, one line before, one after 2 mil off its end
    line({{100 * kMil, 0}, {200 * kMil, 0}});
    line({{0, 0}, {100 * kMil, 0}});
    line({{202 * kMil, 0}, {300 * kMil, 0}});
    ListHead refs{};
    ASSERT_EQ(join_all(5 * kMil, &refs), 1);
    const std::vector<Item*> left = lines_of(dsn_item_list(state));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(mils(itm_vertices(left[0])), (Mils{{0, 0}, {100, 0}, {200, 0}, {202, 0}, {300, 0}}));
    ref_release_list(&refs);
}

TEST_F(EditJoin, FirstCandidateWithinATenthMilWinsOverANearerOne)
{
    struct Case {
        const char* name;
        std::int32_t first_off, second_off;  // where the candidates start, past the seed's end
        int expect_x_mils;                     // the joined line's last point
    } cases[] = {
        // 0.05 mil found first, 0.01 mil nearer: the first within 0.1 mil wins
        {"exact match taken at once", 635, 127, 300},
        // beyond 0.1 mil both are candidates: the nearer one
        {"nearest of the inexact", 2 * 1270, 1270 + 200, 400},
    };
    for (const Case& k : cases) {
        itm_list_delete_all(state, dsn_item_list(state), 1);
        Item* seed = line({{0, 0}, {100 * kMil, 0}});
        line({{100 * kMil + k.first_off, 0}, {300 * kMil, 0}});
        line({{100 * kMil + k.second_off, 0}, {400 * kMil, 0}});
        ListHead refs{};
        ref_make_item_to(&refs, dsn_item_list(state), seed);
        ASSERT_EQ(join_lines(state, &refs, 5 * kMil, 0), 1) << k.name;
        const std::vector<Item*> left = lines_of(dsn_item_list(state));
        ASSERT_EQ(left.size(), 2u) << k.name;
        EXPECT_EQ(mils(itm_vertices(left[1])).back().first, k.expect_x_mils) << k.name;
        ref_release_list(&refs);
    }
}

TEST_F(EditJoin, FarEndIsTakenReversedOnlyWithinTheTolerance)
{
    // the candidate's last vertex lies 3 mil from the seed's end, its first
    // vertex farther: reversed when the tolerance reaches 3 mil
    for (auto [tolerance, left] : {std::pair{3 * kMil, 1u}, std::pair{2 * kMil, 2u}}) {
        itm_list_delete_all(state, dsn_item_list(state), 1);
        line({{0, 0}, {100 * kMil, 0}});
        line({{100 * kMil, 80 * kMil}, {103 * kMil, 0}});
        ListHead refs{};
        ASSERT_EQ(join_all(tolerance, &refs), 1);
        const std::vector<Item*> lines = lines_of(dsn_item_list(state));
        EXPECT_EQ(lines.size(), left) << tolerance;
        if (left == 1u)
            EXPECT_EQ(mils(itm_vertices(lines[0])), (Mils{{0, 0}, {100, 0}, {103, 0}, {100, 80}}));
        ref_release_list(&refs);
    }
}

TEST_F(EditJoin, MixedNetsGiveALineOnNoNetAndOneNetKeepsIt)
{
    NetRec* a = net_create(state, net_list(state), "A");
    NetRec* b = net_create(state, net_list(state), "B");
    ASSERT_TRUE(a && b);
    struct Case {
        const char* name;
        NetRec* second;
        NetRec* expect;
    } cases[] = {{"one net", a, a}, {"two nets", b, nullptr}};
    for (const Case& k : cases) {
        itm_list_delete_all(state, net_items(a), 1);
        itm_list_delete_all(state, net_items(b), 1);
        Item* first = line({{0, 0}, {100 * kMil, 0}}, 0, net_items(a), a);
        line({{100 * kMil, 0}, {200 * kMil, 0}}, 0, net_items(k.second), k.second);
        ListHead refs{};
        ref_make_item_to(&refs, net_items(a), first);
        ASSERT_EQ(join_lines(state, &refs, 0, 0), 1) << k.name;
        ASSERT_EQ(ref_list_count(&refs), 1) << k.name;
        Item* made = ref_item(static_cast<ItemRef*>(refs.first));
        EXPECT_EQ(itm_owner(made), k.expect) << k.name;
        EXPECT_EQ(lines_of(k.expect ? net_items(k.expect) : dsn_item_list(state)), std::vector<Item*>{made})
            << k.name;
        ref_release_list(&refs);
        itm_list_delete_all(state, dsn_item_list(state), 1);
    }
}

TEST_F(EditJoin, CommandJoinsPickedChainInOneUndoStep)
{
    Item* l1 = line({{0, 0}, {100 * kMil, 0}});
    Item* l2 = line({{100 * kMil, 0}, {100 * kMil, 100 * kMil}});
    Item* lone = line({{500 * kMil, 0}, {600 * kMil, 0}});
    cmd_start(state, 341);
    EXPECT_EQ(status(), "Pick a Line to be joined; 'W' to Window");
    click(50 * kMil, 0, kEventPoint);
    EXPECT_TRUE(itm_is_highlighted(l1));
    EXPECT_TRUE(itm_is_highlighted(l2));
    EXPECT_EQ(status(), "Join: Pick Another; 'W'=Window; Ctl=Unselect; Right Btn to Join");
    // a line that joins nothing leaves no group
    click(550 * kMil, 0, kEventPoint);
    EXPECT_FALSE(itm_is_highlighted(lone));
    const std::size_t from = plat::ui_log().size();
    plat::expect_box("Join these segments into 1 line?", plat::IDOK);
    click(0, 0, kEventBack);
    EXPECT_EQ(posted(from), std::vector<std::string>{"join_ok@"});
    std::vector<Item*> left = lines_of(dsn_item_list(state));
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], lone);
    EXPECT_EQ(mils(itm_vertices(left[1])), (Mils{{0, 0}, {100, 0}, {100, 100}}));
    EXPECT_EQ(state->command->done, 0);
    // no groups: the right button ends the command
    click(0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    undo_take_back(state);
    left = lines_of(dsn_item_list(state));
    EXPECT_EQ(left.size(), 3u);
    for (Item* i : left)
        EXPECT_FALSE(itm_is_highlighted(i));
}

TEST_F(EditJoin, CancelQuestionAndCtrlUnselectDropGroups)
{
    Item* l1 = line({{0, 0}, {100 * kMil, 0}});
    Item* l2 = line({{100 * kMil, 0}, {200 * kMil, 0}});
    cmd_start(state, 341);
    click(50 * kMil, 0, kEventPoint);
    ASSERT_TRUE(itm_is_highlighted(l1));
    // Ctrl held (multiple bit): the group holding the picked line goes
    state->session->select_mode |= 0x40;
    click(150 * kMil, 0, kEventPoint);
    EXPECT_FALSE(itm_is_highlighted(l1));
    EXPECT_FALSE(itm_is_highlighted(l2));
    plat::expect_box("No line found which has been selected", plat::IDOK);
    click(150 * kMil, 0, kEventPoint);
    state->session->select_mode &= ~0x40;
    click(50 * kMil, 0, kEventPoint);
    const std::size_t from = plat::ui_log().size();
    plat::expect_box("Join these segments into 1 line?", plat::IDCANCEL);
    click(0, 0, kEventBack);
    EXPECT_EQ(posted(from), std::vector<std::string>{"join_cancel@"});
    EXPECT_FALSE(itm_is_highlighted(l1));
    EXPECT_EQ(lines_of(dsn_item_list(state)).size(), 2u);
}

TEST_F(EditJoin, RejectedNetsQuestionPostsRejectAndDropsTheChain)
{
    NetRec* a = net_create(state, net_list(state), "A");
    NetRec* b = net_create(state, net_list(state), "B");
    Item* l1 = line({{0, 0}, {100 * kMil, 0}}, 0, net_items(a), a);
    Item* l2 = line({{100 * kMil, 0}, {200 * kMil, 0}}, 0, net_items(b), b);
    cmd_start(state, 341);
    const std::size_t from = plat::ui_log().size();
    plat::expect_box("Do you want to proceed with Line not in a Net\nMay Cause Opens", plat::IDCANCEL);
    click(50 * kMil, 0, kEventPoint);
    EXPECT_EQ(posted(from), std::vector<std::string>{"join_reject@"});
    EXPECT_FALSE(itm_is_highlighted(l1));
    EXPECT_FALSE(itm_is_highlighted(l2));
    // no group is left: the right button ends the command without a question
    click(0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
}

}  // namespace

namespace {

TEST_F(EditJoin, WindowGathersEveryChainInTheBox)
{
    line({{0, 0}, {100 * kMil, 0}});
    line({{100 * kMil, 0}, {200 * kMil, 0}});
    line({{0, 50 * kMil}, {100 * kMil, 50 * kMil}});
    line({{100 * kMil, 50 * kMil}, {100 * kMil, 150 * kMil}});
    Item* outside = line({{900 * kMil, 0}, {1000 * kMil, 0}});
    line({{1000 * kMil, 0}, {1100 * kMil, 0}});
    state->session->select_mode |= 0x80;
    cmd_start(state, 341);
    EXPECT_EQ(status(), "Join: Pick 1st corner; 'W' = Single; Ctl to Unselect");
    click(-10 * kMil, -10 * kMil, kEventPoint);
    EXPECT_EQ(status(), "Join: Pick 2nd corner; 'W' = Single; Ctl to Unselect; Right Btn to 1st Corner");
    click(300 * kMil, 200 * kMil, kEventPoint);
    EXPECT_EQ(status(), "Join: Pick 1st corner; 'W' = Single; Ctl to Unselect; Right Btn to Join");
    EXPECT_FALSE(itm_is_highlighted(outside));
    plat::expect_box("Join these segments into 1 line?", plat::IDOK);
    click(0, 0, kEventBack);
    const std::vector<Item*> left = lines_of(dsn_item_list(state));
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(mils(itm_vertices(left[2])), (Mils{{0, 0}, {100, 0}, {200, 0}}));
    EXPECT_EQ(mils(itm_vertices(left[3])), (Mils{{0, 50}, {100, 50}, {100, 150}}));
    cmd_event(state, 0, 0, kEventEnd);
    state->session->select_mode &= ~0x80;
}

}  // namespace
