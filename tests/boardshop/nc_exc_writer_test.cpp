// The Excellon writer: header and VER directions, tool definitions with
// feeds, spindle texts, link chains and compensation values, tool lines of
// the mill pass, drill mode changes, routs with split arcs, canned cycles and
// text, panel patterns, and the end of the program.
#include <cstdio>
#include <string>
#include <vector>

#include "nc_writer_fixture.h"
#include "poly/poly.h"

namespace {

constexpr std::int32_t kExctInch = 12700000;
constexpr std::int32_t kExctMil = 12700;

class NcExcWriter : public nc_writer_test::Fixture {
protected:
    std::string body(int tool_type)
    {
        w.tool_type = tool_type;
        nc_exc_body(&w, &paths, table, &used, &drill_mode, tool_type);
        return written();
    }
    int drill_mode = 1;
};

TEST_F(NcExcWriter, HeaderUnitsSuppressionAndVersion)
{
    struct Case {
        int metric, zero, version;
        const char* text;
        int reversed;
    };
    const Case cases[] = {
        {0, 0, 1, "M48\r\nINCH,TZ\r\nVER,1\r\nFMAT,2\r\n", 0},
        {1, 1, 3, "M48\r\nMETRIC,LZ\r\nVER,3\r\nFMAT,2\r\n", 1},
        {0, 2, 4, "M48\r\nINCH\r\nVER,4\r\nFMAT,2\r\n", 1},
        {0, 0, 7, "M48\r\nINCH,TZ\r\nVER,7\r\nFMAT,2\r\n", 1},
        {0, 0, 8, "M48\r\nINCH,TZ\r\nVER,8\r\nFMAT,2\r\n", 1},
        {0, 0, 5, "M48\r\nINCH,TZ\r\nVER,5\r\nFMAT,2\r\n", 0},
    };
    for (const Case& c : cases) {
        restart();
        w.metric = c.metric;
        w.zero_suppression = c.zero;
        w.exc_version = c.version;
        nc_exc_header(&w);
        EXPECT_EQ(written(), c.text) << c.version;
        EXPECT_EQ(w.reversed, c.reversed) << c.version;
    }
}

TEST_F(NcExcWriter, ToolDefinitionsWithWordsChainsAndCompensation)
{
    NcTool* a = tool(1, 3, 3, 171450);  // 0.0135 inch
    NcTool* b = tool(2, 1, 1, kExctInch);
    tool(3, 2, 2, 50 * kExctMil);  // a mill: not of the drill type
    NcTool* d = tool(4, 4, 3, 20 * kExctMil);
    nc_tool_find_or_add_ref(table, 5);  // unused
    a->infeed = kNcDefaultFeed;
    a->outfeed = 2 * kNcDefaultFeed;
    a->rpms = 65000;
    a->max_hits = 3000;
    b->rpms = 120000;
    b->infeed = d->infeed = kNcDefaultFeed;
    b->outfeed = d->outfeed = kNcDefaultFeed;
    b->max_hits = d->max_hits = 0;
    d->rpms = 5000;
    // 1 -> 4 -> 1 leads back into itself; 2 -> 4 is a chain headed by 2
    a->link_tool = 4;
    d->link_tool = 1;
    b->link_tool = 4;
    nc_tbl_set_comp_value(table, 3, kExctInch / 100);
    nc_tbl_set_comp_value(table, 7, 0);
    w.tool_words[0] = w.tool_words[1] = w.tool_words[2] = w.tool_words[3] = 1;
    w.exc_detect = 1;
    w.exc_atc = 1;
    nc_exc_tool_defs(&w, &used, table);
    EXPECT_EQ(written(),
              "T01C1.F100B100S120.000H0\r\n"
              "T03C0.0135F100B200S65H3000\r\n"
              "T04C0.02F100B100S05H0\r\n"
              "1/4/3\r\n"
              "CP,3,100\r\n"
              "DETECT,ON\r\nATC,ON\r\n");
}

TEST_F(NcExcWriter, MillPassToolLinesCarryTheCompensationIndex)
{
    struct Case {
        int number, index;
        const char* line;
    };
    const Case cases[] = {{5, 0, "T05"}, {5, 3, "T0503"}, {5, 5, "T05"}, {17, 0, "T1717"}, {16, 0, "T16"}};
    for (const Case& c : cases) {
        restart();
        nc_used_tools_free(&used);
        nc_path_list_release(state, nullptr, &paths);
        tool(1, c.number, 2, 20 * kExctMil);
        NcPath* p = add(5, 1);
        p->comp_index = c.index;
        nc_path_set_slot(p, 0, 0, kExctInch, 0);
        w.feed_written = 0;
        const std::string text = body(2);
        EXPECT_EQ(text.substr(0, text.find('F')), std::string("\r\n") + c.line) << c.number << "/" << c.index;
    }
    // the drill pass never adds an index
    restart();
    nc_used_tools_free(&used);
    nc_path_list_release(state, nullptr, &paths);
    tool(1, 17, 3, 20 * kExctMil);
    nc_drill_add_hit(state, add(2, 1), kExctInch, 0);
    drill_mode = 1;
    w.feed_written = 0;
    EXPECT_EQ(body(3), "\r\nT17F100\r\nX10000Y0");
}

TEST_F(NcExcWriter, RoutsSlotsCirclesAndDrillModes)
{
    tool(1, 2, 1, 62 * kExctMil);
    NcPath* route = add(1, 1);
    route->comp_side = 1;
    ListHead* cut = nc_mill_compensated(route);
    // a straight line; a 270-degree counter-clockwise arc about (1, 0) from
    // (2, 0) to (1, -1); a line that changes y only; a full circle about (1, 2)
    nc_loc_append_plunge(state, cut, 0, 0);
    nc_loc_append_arc(state, cut, 2 * kExctInch, 0, kExctInch, 0, kExctInch, 0);
    nc_loc_append_point(state, cut, kExctInch, -kExctInch);
    nc_loc_append_arc(state, cut, kExctInch, kExctInch, kExctInch, 2 * kExctInch, kExctInch, 1);
    nc_loc_append_extract(state, cut, kExctInch, kExctInch);
    NcPath* slot = add(5, 1);
    nc_path_set_slot(slot, 0, 0, 0, kExctInch);
    NcPath* inside = add(7, 1);
    nc_path_set_circle(inside, kExctInch, kExctInch, kExctInch / 2, 0, 1);
    NcPath* outside = add(7, 1);
    nc_path_set_circle(outside, 0, 0, kExctInch, 1, 0);
    NcPath* drilled = add(6, 1);
    nc_path_set_slot(drilled, 0, 0, kExctInch, 0);
    NcPath* hits = add(2, 1);
    nc_drill_add_hit(state, hits, 0, 0);
    w.modal = 1;
    // the mill pass, then the drill pass: G05 before the first drill feature
    body(2);
    const std::string text = body(3);
    EXPECT_EQ(text,
              "\r\nT02F100"
              "\r\nG00X0Y0G41\r\nM15"
              "\r\nG01X20000"
              // 270 degrees in two arcs of 135 through (1 - 0.7071, 0.7071)
              "\r\nG03X2929Y7071A10000"
              "\r\nG03X10000Y-10000A10000"
              // straight after an arc: G01 again, the unchanged X left out
              "\r\nG01Y10000"
              // the full circle from (1, 1) in two clockwise halves
              "\r\nG02X10000Y30000A10000"
              "\r\nG02X10000Y10000A10000"
              "\r\nM16\r\nG40"
              // the milled slot without a side: M15 on the G00 line, no G40
              "\r\nG00X0Y0M15\r\nG01Y10000\r\nM16"
              // inside circle: a canned G32; outside: two arcs, side 2
              "\r\nG32X10000Y10000A5000"
              "\r\nG00X-10000Y0G42\r\nM15\r\nG01Y0"
              "\r\nG03X10000Y0A10000\r\nG03X-10000Y0A10000\r\nM16"
              // the drill pass
              "\r\nT02"
              "\r\nG05\r\nX0Y0G85X10000Y0"
              "\r\nX0");
}

TEST_F(NcExcWriter, VersionThreeSwapsDirectionsAndCompensationSides)
{
    tool(1, 1, 2, 62 * kExctMil);
    NcPath* route = add(1, 1);
    route->comp_side = 1;
    ListHead* cut = nc_mill_compensated(route);
    nc_loc_append_plunge_arc(state, cut, 0, 0, kExctInch, 0, kExctInch, 1);
    nc_loc_append_extract(state, cut, 2 * kExctInch, 0);
    w.exc_version = 3;
    nc_exc_header(&w);
    restart();
    drill_mode = 2;
    EXPECT_EQ(body(2), "\r\nT01F100\r\nG00X0Y0G42\r\nM15\r\nG03X20000Y0A10000\r\nM16\r\nG40");
}

TEST_F(NcExcWriter, ArcsWithCentreOffsetsAndTheirSigns)
{
    tool(1, 1, 2, 62 * kExctMil);
    ListHead* cut = nc_mill_compensated(add(1, 1));
    nc_loc_append_plunge_arc(state, cut, 0, 0, kExctInch, 0, kExctInch, 0);
    nc_loc_append_extract(state, cut, 2 * kExctInch, 0);
    drill_mode = 2;
    w.arc_form = 1;
    EXPECT_EQ(body(2), "\r\nT01F100\r\nG00X0Y0M15\r\nG03X20000Y0I10000J0\r\nM16");
    restart();
    w.negate_ij = 1;
    w.feed_written = 0;
    EXPECT_EQ(body(2), "\r\nT01F100\r\nG00X0Y0M15\r\nG03X20000Y0I-10000J0\r\nM16");
}

TEST_F(NcExcWriter, DrilledCircleTextStopAndMessage)
{
    tool(1, 1, 3, 20 * kExctMil);
    NcPath* circle = add(8, 1);
    nc_path_set_circle(circle, kExctInch, 0, kExctInch / 16, 0, 0);
    NcPath* stop = add(9, 0);
    nc_path_set_xy(stop, 0, kExctInch);
    NcPath* text = add(4, 1);
    nc_path_set_text(text, "TOP SIDE");
    nc_path_set_xy(text, 2 * kExctInch, kExctInch);
    NcPath* plain = add(4, 1);
    nc_path_set_text(plain, "REV2");
    nc_path_set_vertical(plain, 1);
    nc_path_set_xy(plain, 0, 0);
    NcPath* blank = add(4, 1);
    nc_path_set_text(blank, " ");
    NcPath* message = add(10, 0);
    nc_path_set_text(message, "Turn the board");
    w.zero_suppression = 1;
    nc_used_tools_add(&used, 0, 0, 0);
    EXPECT_EQ(body(3),
              // the feed's 100 with trailing zeros cut
              "\r\nT01F1"
              "\r\nX01Y0G84X00125"
              "\r\nM06X0Y01"
              "\r\nM97,\"TOP SIDE\"\r\nX02Y01"
              "\r\nM98,REV2\r\nX0Y0"
              "\r\nM47,Turn the board");
}

TEST_F(NcExcWriter, PatternOfAPanelWritesTheBoardOnceWithRepeats)
{
    tool(1, 1, 3, 20 * kExctMil);
    nc_drill_add_hit(state, add(2, 1), kExctInch, 0);
    const std::int32_t at[3][2] = {{5 * kExctInch, 5 * kExctInch}, {15 * kExctInch, 5 * kExctInch},
                                   {25 * kExctInch, 5 * kExctInch}};
    const double angles[3] = {0.0, 180.0, 0.0};
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(pnl_image_add_at(state, at[i][0], at[i][1], angles[i]), nullptr);
    w.board_only = 0;
    w.pattern = 1;
    w.step_order = 1;
    // The anchor (1, 1) lands on each step's location: the hit (1, 0) is
    // written at (5, 4). The anchor's written position p = (5, 5); the
    // half-turned repeat is corrected by p - R(p) = 2p, so the repeats are at
    // W2 = (10, 0) + (10, 10) and W3 = (20, 0), written one from the other.
    w.origin_x = kExctInch;
    w.origin_y = kExctInch;
    EXPECT_EQ(body(3),
              "\r\nT01F100\r\nM25\r\nX50000Y40000"
              "\r\nM01"
              "\r\nM02X200000Y100000M80M90"
              "\r\nM02X0Y-100000"
              "\r\nM02\r\nM08");
    EXPECT_EQ(w.coord_mode, 1);
    EXPECT_EQ(w.angle, 0.0);
    // stepped without a pattern: the tool line again at every step; the
    // half-turned step turns the hit about the anchor
    restart();
    w.pattern = 0;
    w.feed_written = 0;
    EXPECT_EQ(body(3), "\r\nT01F100\r\nX50000Y40000\r\nT01\r\nX150000Y60000\r\nT01\r\nX250000Y40000");
    pnl_model_reset(state->panel);
}

TEST_F(NcExcWriter, PathSelectionByKindPanelFlagAndMode)
{
    // panel paths of tool 1 before and after its first board path, a stop
    // that goes with the path before it, a drill path without hits, a mill
    // path, and a path of another tool
    NcPath* panel_before = add(2, 1, 1);
    nc_drill_add_hit(state, panel_before, 0, 0);
    NcPath* stop = add(9, 0, 1);
    NcPath* board = add(2, 1);
    nc_drill_add_hit(state, board, 0, 0);
    NcPath* empty = add(3, 1);
    NcPath* route = add(1, 1);
    NcPath* other = add(2, 2);
    nc_drill_add_hit(state, other, 0, 0);
    NcPath* panel_after = add(6, 1, 1);
    auto walk = [&](NcPathSelector sel) {
        std::vector<NcPath*> out;
        for (NcPath* p = nc_path_select_next(&paths, nullptr, &sel); p; p = nc_path_select_next(&paths, p, &sel))
            out.push_back(p);
        return out;
    };
    using V = std::vector<NcPath*>;
    EXPECT_EQ(walk({1, 3, 1, 0}), (V{panel_before, stop})) << "panel paths up to the first board path";
    EXPECT_EQ(walk({1, 3, 1, 1}), (V{panel_after})) << "panel paths after the first board path";
    EXPECT_EQ(walk({1, 3, 0, 3}), (V{board})) << "board paths; no hits, no drill";
    EXPECT_EQ(walk({1, 2, 0, 3}), (V{route}));
    EXPECT_EQ(walk({1, 1, 0, 3}), (V{board, route}));
    EXPECT_EQ(walk({2, 3, 0, 3}), (V{other}));
    (void)empty;
    // a stop alone in its list fits every selector
    ListHead alone{nullptr, nullptr, 0};
    NcPath* only = nc_path_new(state, 10, 0, 0, 0, 0, 0, 0);
    nc_path_append(state, &alone, only);
    NcPathSelector any{7, 2, 0, 3};
    EXPECT_EQ(nc_path_select_next(&alone, nullptr, &any), only);
    nc_path_list_release(state, nullptr, &alone);
}

TEST_F(NcExcWriter, UsedToolsAreKeptInExportOrder)
{
    NcUsedTools list{nullptr, nullptr, 0};
    const int orders[][2] = {{1, 5}, {2, 3}, {3, 5}, {4, 0}, {2, 9}};
    for (const auto& o : orders)
        nc_used_tools_add(&list, o[0], 10 + o[0], o[1]);
    std::string refs;
    for (NcUsedTool* e = list.first; e; e = e->next)
        refs += std::to_string(e->reference);
    EXPECT_EQ(refs, "4213") << "equal orders keep their arrival; a listed reference is not added again";
    EXPECT_EQ(nc_used_tools_find_number(&list, 13)->reference, 3);
    nc_used_tools_remove(&list, nc_used_tools_find_ref(&list, 2));
    EXPECT_EQ(nc_used_tools_find_ref(&list, 2), nullptr);
    nc_used_tools_free(&list);
    EXPECT_EQ(list.first, nullptr);
}

TEST_F(NcExcWriter, EndWithAndWithoutT00)
{
    nc_exc_end(&w);
    EXPECT_EQ(written(), "\r\nM30\r\n");
    restart();
    w.exc_t00 = 1;
    nc_exc_end(&w);
    EXPECT_EQ(written(), "\r\nT00\r\nM30\r\n");
}

}  // namespace
