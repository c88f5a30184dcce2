// Clean-up of mill-path location lists: collinear points dropped (not where
// the path turns back, not across an extraction), arcs of one circle merged
// below 355 degrees (not before a tab at their joint), small loops cut at
// their crossing, the clean-up of every mill path after a design is read,
// and the list replaced as one undo step; corners whose short segment turns
// inside out under compensation removed; a path corrected by offsetting it
// out by its compensation and back.
#include <string>
#include <vector>

#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_expand.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "nced_test_util.h"

namespace {

class NcedMillFix : public nced_test::NcLayerFixture {
protected:
    NcedMillFix() : NcLayerFixture(9300) {}
    void SetUp() override
    {
        NcLayerFixture::SetUp();
        mill = nc_path_new(state, 1, 1, 0, 0, 0, 0, 0);
        ASSERT_EQ(nc_path_append(state, paths, mill), 1);
        list = nc_mill_drawn_locs(mill);
    }
    void route(const std::vector<DbPoint>& pts)
    {
        nc_loc_delete_list(state, nullptr, list);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            if (i == 0)
                nc_loc_append_plunge(state, list, pts[i].x, pts[i].y);
            else if (i + 1 == pts.size())
                nc_loc_append_extract(state, list, pts[i].x, pts[i].y);
            else
                nc_loc_append_point(state, list, pts[i].x, pts[i].y);
        }
    }
    std::string locs() const
    {
        std::string out;
        for (auto* l = static_cast<NcLoc*>(list->first); l; l = l->next) {
            out += std::to_string(l->kind) + "@" + std::to_string(l->x) + "," + std::to_string(l->y);
            if (NcArcData* a = nc_arc_data(l))
                out += "c" + std::to_string(a->cx) + "," + std::to_string(a->cy);
            out += " ";
        }
        return out;
    }

    NcPath* mill = nullptr;
    ListHead* list = nullptr;
};

TEST_F(NcedMillFix, CollinearPointsTable)
{
    struct Case {
        const char* name;
        std::vector<DbPoint> pts;
        const char* after;
    };
    const Case cases[] = {
        {"B between A and C", {{0, 0}, {500, 0}, {1000, 0}}, "5@0,0 4@1000,0 "},
        {"the path turns back", {{0, 0}, {1000, 0}, {500, 0}}, "5@0,0 0@1000,0 4@500,0 "},
        {"B just off the line", {{0, 0}, {50000, 50}, {100000, 0}}, "5@0,0 4@100000,0 "},
        {"B off the line by more", {{0, 0}, {50000, 1400}, {100000, 0}}, "5@0,0 0@50000,1400 4@100000,0 "},
        {"a run of points", {{0, 0}, {10000, 10000}, {20000, 20000}, {30000, 30000}, {30000, 90000}},
         "5@0,0 0@30000,30000 4@30000,90000 "},
        // points closer than 1270 count as in line
        {"a short corner", {{0, 0}, {300, 300}, {300, 900}}, "5@0,0 4@300,900 "},
    };
    for (const Case& c : cases) {
        route(c.pts);
        nced_loc_drop_collinear(state, layer, list);
        EXPECT_EQ(locs(), c.after) << c.name;
    }
    // an extraction ends the walk until the next plunge
    nc_loc_delete_list(state, nullptr, list);
    nc_loc_append_plunge(state, list, 0, 0);
    nc_loc_append_extract(state, list, 500, 0);
    nc_loc_append_plunge(state, list, 1000, 0);
    nc_loc_append_point(state, list, 1500, 0);
    nc_loc_append_extract(state, list, 2000, 0);
    nced_loc_drop_collinear(state, layer, list);
    EXPECT_EQ(locs(), "5@0,0 4@500,0 5@1000,0 4@2000,0 ");
}

TEST_F(NcedMillFix, ArcsOfOneCircleMergeBelow355Degrees)
{
    struct Case {
        const char* name;
        DbPoint end;       // of the second arc, which starts at (-1000, 0)
        int direction2;
        bool tab;          // a tab at the second arc's start
        const char* after;
    };
    // the first arc sweeps 180 degrees counter-clockwise over the top
    const Case cases[] = {
        {"180 and 170", {985, -174}, 0, false, "5@2000,0 2@1000,0c0,0 4@985,-174 "},
        {"180 and 180", {1000, 0}, 0, false, "5@2000,0 2@1000,0c0,0 2@-1000,0c0,0 4@1000,0 "},
        {"other direction", {985, 174}, 1, false, "5@2000,0 2@1000,0c0,0 2@-1000,0c0,0 4@985,174 "},
        {"a tab at the joint", {985, -174}, 0, true, "5@2000,0 2@1000,0c0,0 2@-1000,0c0,0 3@-1000,0 4@985,-174 "},
    };
    for (const Case& c : cases) {
        nc_loc_delete_list(state, nullptr, list);
        nc_loc_append_plunge(state, list, 2000, 0);
        nc_loc_append_arc(state, list, 1000, 0, 0, 0, 1000, 0);
        nc_loc_append_arc(state, list, -1000, 0, 0, 0, 1000, c.direction2);
        if (c.tab)
            nc_loc_append_tab(state, list, -1000, 0, nullptr);
        nc_loc_append_extract(state, list, c.end.x, c.end.y);
        nced_loc_drop_collinear(state, layer, list);
        EXPECT_EQ(locs(), c.after) << c.name;
    }
}

TEST_F(NcedMillFix, LoopsShorterThanTheToleranceAreCut)
{
    struct Case {
        std::int32_t tolerance;
        const char* after;
    };
    // the first segment (1000 long) is the loop's longest
    const Case cases[] = {
        {1001, "5@0,0 0@900,0 0@900,-100 4@3000,-100 "},
        {1000, "5@0,0 0@1000,0 0@1000,100 0@900,100 0@900,-100 4@3000,-100 "},
    };
    for (const Case& c : cases) {
        route({{0, 0}, {1000, 0}, {1000, 100}, {900, 100}, {900, -100}, {3000, -100}});
        nced_loc_cut_loops(state, layer, list, c.tolerance);
        EXPECT_EQ(locs(), c.after) << c.tolerance;
    }
    // a loop of short segments after a long one is cut at its own crossing
    route({{0, 0}, {100000, 0}, {100500, 0}, {100500, 500}, {100200, 500}, {100200, -500}, {200000, -500}});
    nced_loc_cut_loops(state, layer, list, 12700);
    EXPECT_EQ(locs(), "5@0,0 0@100000,0 0@100200,0 0@100200,-500 4@200000,-500 ");
}

TEST_F(NcedMillFix, DesignReadCleansEveryMillPath)
{
    // a loop of segments 4000 and 8000 long after a long segment
    route({{0, 0}, {50000, 0}, {100000, 0}, {100000, 8000}, {96000, 8000}, {96000, 4000}, {104000, 4000},
           {104000, 100000}});
    NcPath* drill = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), drill);
    nc_drill_add_hit(state, drill, 0, 0);
    nc_drill_add_hit(state, drill, 5, 0);
    nc_drill_add_hit(state, drill, 10, 0);
    mill->changed = 0;
    EXPECT_GE(nced_load_cleanup_all(state), 1);
    EXPECT_EQ(locs(), "5@0,0 0@100000,0 0@100000,4000 0@104000,4000 4@104000,100000 ");
    EXPECT_EQ(nc_path_locs(drill)->count, 3);
    EXPECT_EQ(mill->changed, 1);
}

TEST_F(NcedMillFix, TheCleanUpIsOneUndoStep)
{
    route({{0, 0}, {50000, 0}, {100000, 0}, {100000, 70000}});
    const int undo_on = state->settings->undo_on;
    state->settings->undo_on = 1;
    undo_init(state);
    undo_set_recording(1);
    undo_begin_step(state);
    nced_loc_drop_collinear(state, layer, list);
    EXPECT_EQ(locs(), "5@0,0 0@100000,0 4@100000,70000 ");
    undo_replay_back(state);
    EXPECT_EQ(locs(), "5@0,0 0@50000,0 0@100000,0 4@100000,70000 ");
    undo_replay_forward(state);
    EXPECT_EQ(locs(), "5@0,0 0@100000,0 4@100000,70000 ");
    undo_clear_all(state);
    state->settings->undo_on = undo_on;
}


TEST_F(NcedMillFix, ShortSegmentsThatTurnInsideOutAreRemoved)
{
    // 5 mil of compensation
    constexpr std::int32_t d = 63500;
    constexpr std::int32_t far = 1000000;
    // more than the collinear tolerance, less than the distance
    constexpr std::int32_t jog = 10000;
    struct Case {
        const char* name;
        std::vector<DbPoint> pts;
        int side;
        const char* after;
    };
    const Case cases[] = {
        // a 10-unit jog is already gone as collinear
        {"10-unit jog", {{-far, 0}, {0, 0}, {0, 10}, {far, 10}}, 1, "5@-1000000,0 4@1000000,10 "},
        // a jog shorter than the distance turns inside out on either side
        // (one of its corners is an inner one); parallel neighbours do not
        // cross: the jog's middle
        {"jog up, left", {{-far, 0}, {0, 0}, {0, jog}, {far, jog}}, 1, "5@-1000000,0 0@0,5000 4@1000000,10000 "},
        {"jog up, right", {{-far, 0}, {0, 0}, {0, jog}, {far, jog}}, 2, "5@-1000000,0 0@0,5000 4@1000000,10000 "},
        {"jog down, right", {{-far, 0}, {0, 0}, {0, -jog}, {far, -jog}}, 2,
         "5@-1000000,0 0@0,-5000 4@1000000,-10000 "},
        {"jog down, left", {{-far, 0}, {0, 0}, {0, -jog}, {far, -jog}}, 1,
         "5@-1000000,0 0@0,-5000 4@1000000,-10000 "},
        // both corners of a U-turn inner ones: 2 d of shift against 10,000
        {"inside a U-turn, left turns", {{-far, 0}, {0, 0}, {0, jog}, {-far, jog}}, 1,
         "5@-1000000,0 0@0,5000 4@-1000000,10000 "},
        {"inside a U-turn, right turns", {{-far, 0}, {0, 0}, {0, -jog}, {-far, -jog}}, 2,
         "5@-1000000,0 0@0,-5000 4@-1000000,-10000 "},
        // 45-degree corners shift by d tan(22.5) = 26,302 each: a segment of
        // 50,000 goes, one of 55,000 stays
        {"between two half corners, short", {{-far, -far}, {0, 0}, {0, 50000}, {-far, 50000 + far}}, 1,
         "5@-1000000,-1000000 0@25000,25000 4@-1000000,1050000 "},
        {"between two half corners, long", {{-far, -far}, {0, 0}, {0, 55000}, {-far, 55000 + far}}, 1,
         "5@-1000000,-1000000 0@0,0 0@0,55000 4@-1000000,1055000 "},
        // the next segment rises 1 in 10: the neighbours meet 100,000 units back
        {"jog before a slope", {{-far, 0}, {0, 0}, {0, jog}, {far, jog + far / 10}}, 1,
         "5@-1000000,0 0@-100000,0 4@1000000,110000 "},
        {"outside a U-turn, left turns", {{-far, 0}, {0, 0}, {0, jog}, {-far, jog}}, 2,
         "5@-1000000,0 0@0,0 0@0,10000 4@-1000000,10000 "},
        {"outside a U-turn, right turns", {{-far, 0}, {0, 0}, {0, -jog}, {-far, -jog}}, 1,
         "5@-1000000,0 0@0,0 0@0,-10000 4@-1000000,-10000 "},
        {"a segment longer than the distance", {{-far, 0}, {0, 0}, {0, 2 * d}, {far, 2 * d}}, 1,
         "5@-1000000,0 0@0,0 0@0,127000 4@1000000,127000 "},
    };
    for (const Case& c : cases) {
        route(c.pts);
        nced_loc_fix_corners(state, layer, list, d, 0, c.side);
        EXPECT_EQ(locs(), c.after) << c.name;
    }

    // a closed route whose first segment is a jog: the ends meet again
    route({{0, 0}, {0, jog}, {far, jog}, {far, -far}, {-far, -far}, {-far, 0}, {0, 0}});
    nced_loc_fix_corners(state, layer, list, d, 1, 1);
    EXPECT_EQ(locs(), "5@0,5000 0@1000000,10000 0@1000000,-1000000 0@-1000000,-1000000 0@-1000000,0 4@0,5000 ");
    route({{0, 0}, {0, jog}, {far, jog}, {far, -far}, {-far, -far}, {-far, 0}, {0, 0}});
    nced_loc_fix_corners(state, layer, list, d, 1, 2);
    EXPECT_EQ(locs(), "5@0,5000 0@1000000,10000 0@1000000,-1000000 0@-1000000,-1000000 0@-1000000,0 4@0,5000 ");
    // its long sides stay on either side
    route({{0, 0}, {0, 2 * d}, {far, 2 * d}, {far, -far}, {-far, -far}, {-far, 0}, {0, 0}});
    nced_loc_fix_corners(state, layer, list, d, 1, 2);
    EXPECT_EQ(list->count, 7);

    // an arc on the inner side with a radius of at most the distance goes
    nc_loc_delete_list(state, nullptr, list);
    nc_loc_append_plunge(state, list, -far, 0);
    nc_loc_append_arc(state, list, 0, 0, 0, d / 2, d / 2, 0);
    nc_loc_append_point(state, list, 0, d);
    nc_loc_append_extract(state, list, -far, d);
    nced_loc_fix_corners(state, layer, list, d, 0, 1);
    EXPECT_EQ(locs(), "5@-1000000,0 0@0,31750 4@-1000000,63500 ");
    // on the outer side it stays
    nc_loc_delete_list(state, nullptr, list);
    nc_loc_append_plunge(state, list, -far, 0);
    nc_loc_append_arc(state, list, 0, 0, 0, d / 2, d / 2, 0);
    nc_loc_append_point(state, list, 0, d);
    nc_loc_append_extract(state, list, -far, d);
    nced_loc_fix_corners(state, layer, list, d, 0, 2);
    EXPECT_EQ(locs(), "5@-1000000,0 2@0,0c0,31750 0@0,63500 4@-1000000,63500 ");
}

TEST_F(NcedMillFix, ExpandedListsAreFixedForTheOppositeSide)
{
    constexpr std::int32_t far = 1000000;
    struct Case {
        int compensation;
        std::int32_t jog;  // a U-turn of left turns when up, right turns when down
        bool removed;
    };
    // compensation Left checks the right side, anything else the left
    const Case cases[] = {{1, -10000, true}, {1, 10000, false}, {2, 10000, true}, {0, 10000, true},
                          {2, -10000, false}};
    for (const Case& c : cases) {
        route({{-far, 0}, {0, 0}, {0, c.jog}, {-far, c.jog}});
        EXPECT_EQ(nced_comp_fix_expanded(state, layer, -63500, list, c.compensation, 0), 1);
        EXPECT_EQ(list->count, c.removed ? 3 : 4) << c.compensation << " " << c.jog;
    }
    ListHead empty{};
    EXPECT_EQ(nced_comp_fix_expanded(state, layer, 63500, &empty, 1, 0), 0);
}

}  // namespace

namespace {

// A 40-mil cutter: the correction offsets by 20 mil and back.
class NcedCompCorrect : public NcedMillFix {
protected:
    static constexpr std::int32_t kTool = 40 * 12700;
    void SetUp() override
    {
        NcedMillFix::SetUp();
        table = nc_tbl_add(state, nc_tbl_list(state), 31, 2, "Mill");
        ASSERT_NE(table, nullptr);
        nced_test::add_tool(table, 1, 1, 2, kTool);
        lyr_put_tool_table(layer, table);
    }
    void TearDown() override
    {
        lyr_put_tool_table(layer, nullptr);
        nc_tbl_delete_all(state);
        NcedMillFix::TearDown();
    }
    NcToolTable* table = nullptr;
};

TEST_F(NcedCompCorrect, AJogTheCutterCannotFollowIsRemoved)
{
    // a 1-mil jog up between two cuts to the right, then a turn up; cut on
    // the right with a 40-mil tool the jog's corner turns inside out
    route({{0, 0}, {1016000, 0}, {1016000, 12700}, {2032000, 12700}, {2032000, 1016000}});
    mill->comp_side = 2;
    EXPECT_NE(nced_mill_check_quiet(state, layer, mill, kTool, 2, -kTool / 2), 0);
    mill->changed = 0;
    ASSERT_EQ(nced_comp_correct_path(state, layer, mill), 1);
    EXPECT_EQ(mill->changed, 1);
    EXPECT_EQ(nced_mill_check_quiet(state, layer, mill, kTool, 2, -kTool / 2), 0) << locs();
    // one point in the jog's place, on neither of its ends; the rest stays
    ASSERT_EQ(list->count, 4) << locs();
    auto* l = static_cast<NcLoc*>(list->first);
    EXPECT_EQ(l->kind, 5);
    EXPECT_EQ(l->x, 0);
    EXPECT_EQ(l->y, 0);
    l = l->next;
    EXPECT_GT(l->y, 0) << locs();
    EXPECT_LT(l->y, 12700) << locs();
    l = l->next;
    EXPECT_EQ(l->x, 2032000);
    EXPECT_EQ(l->y, 12700);
    EXPECT_EQ(static_cast<NcLoc*>(list->last)->kind, 4);
}

// The expansion cleans the cut contour of the jog the tool cannot follow;
// the tool-centre list the mill check examines keeps it.
TEST_F(NcedCompCorrect, ExpansionRemovesTheJogTheToolCentreListKeeps)
{
    route({{0, 0}, {1016000, 0}, {1016000, 12700}, {2032000, 12700}, {2032000, 1016000}});
    mill->comp_side = 2;
    mill->changed = 1;
    ASSERT_EQ(nc_path_expand(state, layer, mill), 1);
    auto crossings = [](ListHead* locs) {
        ListHead points{};
        nced_path_self_crossings(locs, &points);
        const int n = points.count;
        vtx_list_free(&points, 0);
        return n;
    };
    EXPECT_EQ(crossings(nc_mill_expanded(mill)), 0);
    EXPECT_EQ(crossings(nc_mill_compensated(mill)), 0);
    ListHead centre{};
    ASSERT_EQ(nc_path_offset_locs(state, mill, &centre, -kTool / 2), 1);
    EXPECT_GT(crossings(&centre), 0);
    EXPECT_GT(centre.count, nc_mill_expanded(mill)->count);
    nc_loc_delete_list(state, nullptr, &centre);
}

TEST_F(NcedCompCorrect, TabsStayAndOtherPathsAreRefused)
{
    route({{0, 0}, {1016000, 0}, {1016000, 1016000}});
    MillTab tab{};
    ASSERT_NE(nc_tab_place(state, list, 508000, 0, &tab), 0);
    mill->comp_side = 1;
    ASSERT_EQ(nced_comp_correct_path(state, layer, mill), 1);
    int tabs = 0;
    for (auto* l = static_cast<NcLoc*>(list->first); l; l = l->next)
        if (l->kind == 3) {
            ++tabs;
            EXPECT_EQ(nc_loc_tab_ref(l), &tab);
            EXPECT_EQ(l->y, 0);
        }
    EXPECT_EQ(tabs, 1) << locs();

    route({});
    EXPECT_EQ(nced_comp_correct_path(state, layer, mill), 0);
    NcPath* drill = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, paths, drill);
    nc_drill_add_hit(state, drill, 0, 0);
    EXPECT_EQ(nced_comp_correct_path(state, layer, drill), 0);
    EXPECT_EQ(nced_comp_correct_path(state, layer, nullptr), 0);
}

}  // namespace
