// Machining order of an NC layer: nearest-neighbour orderings of drill hits
// (with the band bias, checked against an independent numpy walk) and of
// mill features, one tool between a start and an end hit, moving a hit or
// path before or after another, and first/last of a tool.
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "nced_fixture.h"
#include "test_tools.h"
#include "aperture_shape_util.h"

namespace {

// Coordinate unit of these tests. layout() divides by it, so positions that have to appear there
// are whole multiples of it.
constexpr std::int32_t kM = 1000000;

// Builds small NC layers path by path, lets the order functions rearrange them and compares the
// result as one line of text. The helpers append in call order, so the order of the calls in a
// test is the machining order before the sort.
class NcedOrder : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        table = nc_tbl_add(state, tables, 1, 1, "Order");
        for (int ref = 1; ref <= 5; ++ref)
            tool(table, ref, 1)->export_order = ref;
        // paths belongs to layer, so it is fetched after the base SetUp and this call have run.
        nc_layer_with(table);
        paths = lyr_nc_paths(layer);
    }
    // The hits keep the order given, which is the order a sort has to change. kind is 2 or 3 in
    // these tests; layout() prints hits for those two kinds.
    NcPath* drill(int kind, int tool_ref, const std::vector<std::pair<int, int>>& hits, int panel = 0)
    {
        NcPath* p = nc_path_new(state, kind, tool_ref, 0, 0, 0, 0, panel);
        nc_path_append(state, paths, p);
        for (auto [x, y] : hits)
            nc_drill_add_hit(state, p, x, y);
        return p;
    }
    NcPath* slot(int kind, int tool_ref, int sx, int sy, int ex, int ey)
    {
        NcPath* p = nc_path_new(state, kind, tool_ref, 0, 0, 0, 0, 0);
        nc_path_set_slot(p, sx, sy, ex, ey);
        nc_path_append(state, paths, p);
        return p;
    }
    // The points go in as given: the first is the start of the route and the last its end, which
    // is where the walk to the next path goes on from.
    NcPath* mill(int tool_ref, const std::vector<std::pair<int, int>>& points)
    {
        NcPath* p = nc_path_new(state, 1, tool_ref, 0, 0, 0, 0, 0);
        for (auto [x, y] : points)
            nc_loc_append_point(state, nc_mill_drawn_locs(p), x, y);
        nc_path_append(state, paths, p);
        return p;
    }
    // "kind/tool:x,y x,y | ..." with x, y in millions
    std::string layout()
    {
        // Two hits of tool 1 at 1,000,000 and 3,000,000 in a kind 2 path read "2/1:1,0 3,0". A
        // path left without hits would still show as "2/1:", so leftovers cannot hide.
        std::string s;
        for (auto* p = static_cast<NcPath*>(paths->first); p; p = p->next) {
            if (!s.empty())
                s += " | ";
            s += std::to_string(p->kind) + "/" + std::to_string(p->tool) + ":";
            ListHead* list = p->kind == 1 ? nc_mill_drawn_locs(p) : p->kind == 2 || p->kind == 3 ? nc_path_locs(p) : nullptr;
            // Slots have two ends instead of a list of points. They are printed as start>end,
            // which makes a reversed slot visible: 9,0>4,0 turns into 4,0>9,0.
            if (p->kind == 5 || p->kind == 6) {
                DbPoint a{}, b{};
                nc_path_slot(p, &a, &b);
                s += std::to_string(a.x / kM) + "," + std::to_string(a.y / kM) + ">" + std::to_string(b.x / kM) + ","
                     + std::to_string(b.y / kM);
                continue;
            }
            bool first = true;
            for (auto* l = list ? static_cast<NcLoc*>(list->first) : nullptr; l; l = l->next) {
                // Integer division drops the remainder: 1,500,000 would print as 1.
                s += (first ? "" : " ") + std::to_string(l->x / kM) + "," + std::to_string(l->y / kM);
                first = false;
            }
        }
        return s;
    }
    // index counts from 0 and must be below the number of hits, as the loop follows next without a
    // check. The reference holds plain pointers, so build a new one after a move that may have put
    // the hit into another path.
    static ItemRef hit_ref(LayerRec* l, NcPath* p, int index)
    {
        ItemRef r{};
        r.kind = 46;
        r.w1 = l;
        r.w2 = p;
        auto* h = static_cast<NcLoc*>(nc_path_locs(p)->first);
        for (int i = 0; i < index; ++i)
            h = h->next;
        r.w3 = h;
        return r;
    }
    // Refers to the path as a whole; w3 stays null because no single hit is meant.
    static ItemRef path_ref(LayerRec* l, NcPath* p)
    {
        ItemRef r{};
        r.kind = 45;
        r.w1 = l;
        r.w2 = p;
        return r;
    }
    NcToolTable* table = nullptr;
    ListHead* paths = nullptr;
};

TEST_F(NcedOrder, NearestDrillOrderCases)
{
    struct Case {
        const char* name;
        int mode;
        // Full width of the band. The bias uses half of it, so kM stands for 500,000 to each side.
        std::int32_t band;
        std::vector<std::pair<int, int>> hits;
        const char* expected;
    };
    // All cases start the walk at 0,0. In the last one the hit above is 2,000,000 away and the one
    // below 3,000,000, so plain distance would give the opposite order.
    const Case cases[] = {
        {"a row along x from its nearest end", 0, 0, {{5 * kM, 0}, {kM, 0}, {3 * kM, 0}, {2 * kM, 0}, {4 * kM, 0}},
         "2/1:1,0 2,0 3,0 4,0 5,0"},
        // 2,000,000 below with a half band of 500,000: 1,500,000 nearer than
        // its distance, so before the hit 1,000,000 to the right
        {"band bias below the point", 1, kM, {{kM, 0}, {0, -2 * kM}}, "2/1:0,-2 1,0"},
        {"no bias without the mode", 0, kM, {{kM, 0}, {0, -2 * kM}}, "2/1:1,0 0,-2"},
        {"above the point counts farther", 1, kM, {{0, 2 * kM}, {0, -3 * kM}}, "2/1:0,-3 0,2"},
    };
    for (const Case& c : cases) {
        // The expected text covers the whole layer, so paths of the previous case must be gone.
        nc_path_delete_all(state, layer, paths);
        drill(2, 1, c.hits);
        EXPECT_EQ(nced_sort_drill_nearest(state, layer, 0, 0, c.mode, c.band), 1) << c.name;
        EXPECT_EQ(layout(), c.expected) << c.name;
    }
}

TEST_F(NcedOrder, NearestDrillOrderMovesHitsBetweenPathsAndReversesSlots)
{
    // tool 1: plated and unplated hits interleaved by position, a slot whose
    // end lies nearer; tool 2 untouched behind
    drill(2, 1, {{kM, 0}, {3 * kM, 0}});
    drill(3, 1, {{2 * kM, 0}});
    slot(6, 1, 9 * kM, 0, 4 * kM, 0);
    // This hit lies exactly on the start point. It would come first if the walk mixed tools, so
    // its place at the end shows that tool 1 is finished before tool 2.
    drill(2, 2, {{0, 0}});
    nced_sort_drill_nearest(state, layer, 0, 0, 0, 0);
    // A path has one kind and one tool, so the walk 1, 2, 3 over kinds 2, 3, 2 needs three paths.
    // From 3 the slot's end at 4 is nearer than its start at 9, hence the reversal.
    EXPECT_EQ(layout(), "2/1:1,0 | 3/1:2,0 | 2/1:3,0 | 6/1:4,0>9,0 | 2/2:0,0");
}

// Every candidate 715,000,000 or more away: the objects stay, in their order.
TEST_F(NcedOrder, FarObjectsAreKeptInTheirOldOrder)
{
    // Seen from -400,-400 the first hit is about 1,131,000,000 away and the second about
    // 1,063,000,000. The nearer one is second in the list, so a sort that did pick by distance
    // would swap them.
    drill(2, 1, {{400 * kM, 400 * kM}, {300 * kM, 400 * kM}});
    mill(2, {{400 * kM, 400 * kM}, {410 * kM, 400 * kM}});
    mill(2, {{300 * kM, 400 * kM}, {310 * kM, 400 * kM}});
    nced_sort_drill_nearest(state, layer, -400 * kM, -400 * kM, 0, 0);
    nced_sort_mill_nearest(state, layer, -400 * kM, -400 * kM);
    EXPECT_EQ(layout(), "2/1:400,400 300,400 | 1/2:400,400 410,400 | 1/2:300,400 310,400");
}

TEST_F(NcedOrder, NearestMillOrderFollowsTheEnds)
{
    // The paths are added out of order with a drill path among them. The walk goes 0 to 1, then
    // from the end at 4 to 5, then from the end at 9 to 10, and the drill path ends up behind the
    // mill paths.
    mill(1, {{10 * kM, 0}, {11 * kM, 0}});
    mill(1, {{5 * kM, 0}, {9 * kM, 0}});
    drill(2, 3, {{0, 0}});
    mill(1, {{kM, 0}, {4 * kM, 0}});
    nced_sort_mill_nearest(state, layer, 0, 0);
    EXPECT_EQ(layout(), "1/1:1,0 4,0 | 1/1:5,0 9,0 | 1/1:10,0 11,0 | 2/3:0,0");
    // Printing follows next from the head, so a stale prev or tail pointer would go unnoticed
    // there. These two lines check both ends of the relinked list.
    EXPECT_EQ(static_cast<NcPath*>(paths->first)->prev, nullptr);
    EXPECT_EQ(static_cast<NcPath*>(paths->last)->kind, 2);
}

TEST_F(NcedOrder, BetweenStartAndEndHits)
{
    // From 3 the hits at 5 and 1 are equally far, 2,000,000 each; the result takes 5, which is
    // earlier in the list. Then 6 is nearest, then 1, and the end hit at 0 is held back until
    // last.
    drill(2, 1, {{5 * kM, 0}, {0, 0}, {kM, 0}, {3 * kM, 0}, {6 * kM, 0}});
    char message[128] = "";
    // from the hit at 3 to the hit at 0: the rest by nearest from 3, 0 last
    EXPECT_EQ(nced_sort_drill_between(state, layer, 1, 3 * kM, 0, 0, 0, 0, 0, message, int(sizeof message)), 1);
    EXPECT_EQ(layout(), "2/1:3,0 5,0 6,0 1,0 0,0");

    // no hit of the tool: the message, nothing changed
    const std::string before = layout();
    // The box opens inside the sort call, so the expectation has to be set first. Tool 4 is in the
    // table but has no hit on the layer.
    plat::expect_box("No hit found at the start point.", plat::IDOK);
    EXPECT_EQ(nced_sort_drill_between(state, layer, 4, 0, 0, 0, 0, 0, 0, message, int(sizeof message)), 0);
    EXPECT_STREQ(message, "No hit found at the start point.");
    EXPECT_EQ(layout(), before);
}

TEST_F(NcedOrder, MoveBeforeAndAfter)
{
    struct Case {
        const char* name;
        bool before;
        bool a_is_hit;
        bool b_is_hit;
        const char* expected;
    };
    // layout each time: tool 3 hit at 9 in its own path, then tool 5 hits 1 2 3
    const Case cases[] = {
        {"a hit before a middle hit of another tool splits the path", true, true, true, "2/5:1,0 | 2/3:9,0 | 2/5:2,0 3,0"},
        {"a hit after a middle hit of another tool splits the path", false, true, true, "2/5:1,0 2,0 | 2/3:9,0 | 2/5:3,0"},
        {"a hit before a path of another tool", true, true, false, "2/3:9,0 | 2/5:1,0 2,0 3,0"},
        {"a path before a middle hit takes the hits before it along", true, false, true,
         "2/5:1,0 | 2/3:9,0 | 2/5:2,0 3,0"},
        {"a path after a middle hit moves the later hits behind it", false, false, true,
         "2/5:1,0 2,0 | 2/3:9,0 | 2/5:3,0"},
    };
    for (const Case& c : cases) {
        nc_path_delete_all(state, layer, paths);
        NcPath* a = drill(2, 3, {{9 * kM, 0}});
        NcPath* b = drill(2, 5, {{kM, 0}, {2 * kM, 0}, {3 * kM, 0}});
        ItemRef ra = c.a_is_hit ? hit_ref(layer, a, 0) : path_ref(layer, a);
        // Index 1 is the hit at 2, the middle one, so a move next to it has to cut the path in
        // two.
        ItemRef rb = c.b_is_hit ? hit_ref(layer, b, 1) : path_ref(layer, b);
        if (c.before)
            nced_order_move_before(state, &ra, &rb);
        else
            nced_order_move_after(state, &ra, &rb);
        EXPECT_EQ(layout(), c.expected) << c.name;
    }

    // one tool: the hit lands right before or after the other
    nc_path_delete_all(state, layer, paths);
    NcPath* p = drill(2, 5, {{kM, 0}, {2 * kM, 0}, {3 * kM, 0}});
    ItemRef first = hit_ref(layer, p, 0), last = hit_ref(layer, p, 2);
    nced_order_move_after(state, &first, &last);
    EXPECT_EQ(layout(), "2/5:2,0 3,0 1,0");
    // The path now reads 2 3 1, so index 0 is the hit at 2 and index 2 the hit at 1. Fresh
    // references by position undo the first move.
    ItemRef now_first = hit_ref(layer, p, 0), now_last = hit_ref(layer, p, 2);
    nced_order_move_before(state, &now_last, &now_first);
    EXPECT_EQ(layout(), "2/5:1,0 2,0 3,0");
}

TEST_F(NcedOrder, MovingTheOnlyHitDeletesItsPath)
{
    // Same tool as the target but another kind, so the hit cannot join the target's path and needs
    // one of its own.
    NcPath* a = drill(3, 5, {{9 * kM, 0}});
    NcPath* b = drill(2, 5, {{kM, 0}});
    ItemRef ra = hit_ref(layer, a, 0), rb = path_ref(layer, b);
    nced_order_move_after(state, &ra, &rb);
    EXPECT_EQ(layout(), "2/5:1,0 | 3/5:9,0");
    // The emptied path has to leave the list; if it stayed, the count would be 3.
    EXPECT_EQ(paths->count, 2);
    EXPECT_TRUE(app_is_modified(state, state->current_editor));
}

TEST_F(NcedOrder, FirstAndLastOfATool)
{
    drill(2, 1, {{kM, 0}, {2 * kM, 0}});
    NcPath* other = drill(2, 2, {{5 * kM, 0}});
    NcPath* p = drill(3, 1, {{3 * kM, 0}, {4 * kM, 0}});
    ItemRef r = hit_ref(layer, p, 1);
    // The hit at 4 leaves its path and goes ahead of the first object of tool 1. That one is of
    // kind 2, so the kind 3 hit gets a new path at the front.
    nced_order_drill_first(state, &r);
    EXPECT_EQ(layout(), "3/1:4,0 | 2/1:1,0 2,0 | 2/2:5,0 | 3/1:3,0");
    // The hit now sits in the new front path, so the reference is built again from there. Moved
    // last, it rejoins the kind 3 path behind the hit at 3 and the front path disappears.
    ItemRef back = hit_ref(layer, static_cast<NcPath*>(paths->first), 0);
    nced_order_drill_last(state, &back);
    EXPECT_EQ(layout(), "2/1:1,0 2,0 | 2/2:5,0 | 3/1:3,0 4,0");
    // already last: nothing moves
    ItemRef self = hit_ref(layer, static_cast<NcPath*>(paths->last), 1);
    nced_order_drill_last(state, &self);
    EXPECT_EQ(layout(), "2/1:1,0 2,0 | 2/2:5,0 | 3/1:3,0 4,0");
    (void)other;

    // mill paths: the path itself moves
    nc_path_delete_all(state, layer, paths);
    mill(1, {{0, 0}, {kM, 0}});
    NcPath* m = mill(1, {{2 * kM, 0}, {3 * kM, 0}});
    ItemRef mr = path_ref(layer, m);
    nced_order_mill_first(state, &mr);
    EXPECT_EQ(layout(), "1/1:2,0 3,0 | 1/1:0,0 1,0");
    // The same reference serves twice because a mill move relinks the path itself and m stays
    // valid.
    nced_order_mill_last(state, &mr);
    EXPECT_EQ(layout(), "1/1:0,0 1,0 | 1/1:2,0 3,0");
}

// Random hits of one tool sorted with the band bias give the same walk as an
// independent numpy script; no hit is lost.
TEST_F(NcedOrder, NearestDrillOrderWithBandBiasMatchesNumpy)
{
    KORVEL_NEED_PYTHON_MODULE("numpy", "numpy");
    // A fixed seed keeps runs repeatable. The standard does not fix how the distribution maps the
    // numbers, but the script reads the very same hits from a file, so the comparison does not
    // depend on it.
    std::mt19937 rng(82);
    std::uniform_int_distribution<int> coord(-50 * kM, 50 * kM);
    std::vector<std::pair<int, int>> hits(300);
    for (auto& h : hits)
        h = {coord(rng), coord(rng)};
    struct Run {
        int mode;
        std::int32_t band;
    };
    for (const Run run : {Run{0, 0}, Run{1, 4 * kM}, Run{2, 6 * kM}}) {
        nc_path_delete_all(state, layer, paths);
        // Half of the hits are kind 2 and half kind 3. With one tool they form a single walk,
        // which the sort spreads over many paths as the kind changes.
        drill(2, 1, std::vector<std::pair<int, int>>(hits.begin(), hits.begin() + 150));
        drill(3, 1, std::vector<std::pair<int, int>>(hits.begin() + 150, hits.end()));
        // The start lies outside the square of hits, beyond its corner at low x and high y.
        const std::int32_t px = -60 * kM, py = 60 * kM;
        nced_sort_drill_nearest(state, layer, px, py, run.mode, run.band);
        std::string got;
        int count = 0;
        // Reads hits across path borders in machining order, in full units, since random positions
        // would lose digits in layout().
        for (auto* p = static_cast<NcPath*>(paths->first); p; p = p->next)
            for (auto* l = static_cast<NcLoc*>(nc_path_locs(p)->first); l; l = l->next, ++count)
                got += std::to_string(l->x) + " " + std::to_string(l->y) + "\n";
        EXPECT_EQ(count, 300);
        const std::string input = home.file("hits.txt");
        {
            std::ofstream out(input);
            // The script expects half the band: 4,000,000 is written as 2,000,000. The hits follow
            // in their original order, not the sorted one.
            out << run.mode << " " << run.band / 2 << " " << px << " " << py << "\n";
            for (auto& h : hits)
                out << h.first << " " << h.second << "\n";
        }
        const std::string script = std::string(KORVEL_SOURCE_DIR) + "tests/data/nced/drill_nearest.py";
        const std::string want = apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + input + "'");
        // The texts are compared whole, so a single swapped pair or a missing final newline fails
        // the run.
        EXPECT_EQ(got, want) << "mode " << run.mode;
    }
}

}  // namespace
