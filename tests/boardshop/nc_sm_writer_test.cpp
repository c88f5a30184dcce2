// The Sieb & Meyer writer: tool numbers on drill sequences and run starts,
// compensation and feed on a run's first move, arcs in one piece with signed
// radii or centre offsets, canned circles, slots, text, stops, the panel
// markers with the repeat list, feed text and the format 7 tool table.
#include <cstdio>
#include <string>

#include "nc_writer_fixture.h"
#include "poly/poly.h"

namespace {

constexpr std::int32_t kSmtInch = 12700000;
constexpr std::int32_t kSmtMil = 12700;

class NcSmWriter : public nc_writer_test::Fixture {
protected:
    std::string body(int tool_type)
    {
        w.tool_type = tool_type;
        nc_sm_body(&w, &paths, table, &used, tool_type, &first_line);
        return written();
    }
    int first_line = 1;
};

TEST_F(NcSmWriter, EveryDrillPathsFirstHitCarriesTheToolNumber)
{
    tool(1, 3, 3, 20 * kSmtMil);
    NcPath* a = add(2, 1);
    nc_drill_add_hit(state, a, 0, 0);
    nc_drill_add_hit(state, a, kSmtInch, 0);
    NcPath* b = add(3, 1);
    nc_drill_add_hit(state, b, 2 * kSmtInch, 0);
    add(2, 1);  // no hits: not selected
    w.coord_mode = 2;
    EXPECT_EQ(body(3), "\r\nG91\r\nX0Y0T3\r\nX10000Y0\r\nX10000Y0T3");
    EXPECT_EQ(first_line, 0);
    EXPECT_EQ(body(3).find("G9", 5), std::string::npos) << "the mode line comes once";
}

TEST_F(NcSmWriter, RunsStateCompensationAndFeedOnTheirFirstMove)
{
    tool(1, 2, 2, 62 * kSmtMil);
    NcPath* route = add(1, 1);
    route->comp_side = 1;
    ListHead* cut = nc_mill_compensated(route);
    // a line, a 270-degree clockwise arc about (1, 0) from (1, 1) to (0, 0),
    // a line, then a second run that is its start alone
    nc_loc_append_plunge(state, cut, 0, kSmtInch);
    nc_loc_append_arc(state, cut, kSmtInch, kSmtInch, kSmtInch, 0, kSmtInch, 1);
    nc_loc_append_point(state, cut, 0, 0);
    nc_loc_append_extract(state, cut, 3 * kSmtInch, 0);
    nc_loc_append_plunge(state, cut, 5 * kSmtInch, 5 * kSmtInch);
    NcPath* ccw = add(1, 1);
    ccw->feed_rate = 2 * kNcDefaultFeed;
    ListHead* cut2 = nc_mill_compensated(ccw);
    // counter-clockwise half turns: 90 degrees (+R) and 270 degrees (-R)
    nc_loc_append_plunge_arc(state, cut2, kSmtInch, 0, 0, 0, kSmtInch, 0);
    nc_loc_append_arc(state, cut2, 0, kSmtInch, 0, 0, kSmtInch, 0);
    nc_loc_append_extract(state, cut2, kSmtInch, 0);
    first_line = 0;
    EXPECT_EQ(body(2),
              "\r\nX0Y10000T0T2"
              "\r\nX10000Y10000G01G41F25"
              "\r\nX0Y0G02R-10000"
              "\r\nX30000Y0G01"
              "\r\nX30000Y0T0"
              // a run of its start alone closes at its start
              "\r\nX50000Y50000T0T2"
              "\r\nX50000Y50000T0"
              // the path's own feed rate, arcs that start the run
              "\r\nX10000Y0T0T2"
              "\r\nX0Y10000G03G40F50R10000"
              "\r\nX10000Y0G03R-10000"
              "\r\nX10000Y0T0");
}

TEST_F(NcSmWriter, CentreOffsetsRunFromTheCentreToTheStart)
{
    tool(1, 2, 2, 62 * kSmtMil);
    ListHead* cut = nc_mill_compensated(add(1, 1));
    nc_loc_append_plunge_arc(state, cut, kSmtInch, 0, 0, 0, kSmtInch, 0);
    nc_loc_append_extract(state, cut, 0, kSmtInch);
    w.arc_form = 1;
    first_line = 0;
    EXPECT_EQ(body(2), "\r\nX10000Y0T0T2\r\nX0Y10000G03G40F25I10000J0\r\nX0Y10000T0");
}

TEST_F(NcSmWriter, CirclesSlotsTextStopsAndMessages)
{
    tool(1, 4, 1, 62 * kSmtMil);
    struct Circle {
        int outside, dir;
        const char* code;
    };
    const Circle circles[] = {{0, 0, "G45"}, {0, 1, "G46"}, {1, 0, "G47"}, {1, 1, "G48"}};
    for (const Circle& c : circles)
        nc_path_set_circle(add(7, 1), kSmtInch, kSmtInch, kSmtInch / 2, c.outside, c.dir);
    NcPath* slot = add(5, 1);
    slot->comp_side = 2;
    nc_path_set_slot(slot, 0, 0, kSmtInch, 0);
    NcPath* text = add(4, 1);
    nc_path_set_text(text, "TOP SIDE");
    nc_path_set_xy(text, 0, kSmtInch);
    nc_path_set_text(add(4, 1), "  ");
    NcPath* stop = add(9, 0);
    nc_path_set_xy(stop, kSmtInch, 0);
    nc_path_set_text(add(10, 0), "Check the board");
    first_line = 0;
    EXPECT_EQ(body(1),
              // only the first circle opens with a run start: the tool is new
              "\r\nX10000Y10000T0T4"
              "\r\nX10000Y10000G45R5000F25\r\nX10000Y10000T0"
              "\r\nX10000Y10000G46R5000F25\r\nX10000Y10000T0"
              "\r\nX10000Y10000G47R5000F25\r\nX10000Y10000T0"
              "\r\nX10000Y10000G48R5000F25\r\nX10000Y10000T0"
              "\r\nX0Y0T0T4\r\nX10000Y0G01G42F25\r\nX10000Y0T0"
              "\r\nX0Y10000T4M97,TOP SIDE"
              "\r\nX10000Y0M20T0"
              "\r\nM47,Check the board");
}

TEST_F(NcSmWriter, FeedTextIsCutAtItsDecimalPoint)
{
    struct Case {
        std::int32_t rate;
        const char* text;
    };
    const Case cases[] = {{21633334, "26"}, {21616667, "25"}, {kNcDefaultFeed, "25"}, {0, "0"}, {500000, "0"}};
    char text[32];
    for (const Case& c : cases)
        EXPECT_STREQ(nc_sm_fmt_feed(c.rate, text), c.text) << c.rate;
}

TEST_F(NcSmWriter, APatternPanelMarksTheFirstToolAndEndsWithTheRepeatList)
{
    tool(1, 3, 3, 20 * kSmtMil);
    nc_drill_add_hit(state, add(2, 1), kSmtInch, 0);
    const double angles[4] = {0.0, 90.0, 180.0, 270.0};
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(pnl_image_add_at(state, (10 + 10 * i) * kSmtInch, 0, angles[i]), nullptr);
    w.board_only = 0;
    w.pattern = 1;
    w.step_order = 1;
    first_line = 0;
    // the board once where it stands, then every step with its code
    EXPECT_EQ(body(3),
              "\r\nXYM50M30\r\nX10000Y0T3M31"
              "\r\nX100000Y0M50"
              "\r\nX200000Y0M60M90"
              "\r\nX300000Y0M90"
              "\r\nX400000Y0M60M30");
    EXPECT_EQ(w.coord_mode, 1);
    pnl_model_reset(state->panel);
}

TEST_F(NcSmWriter, ABoardOnlyExportWritesNoMarkers)
{
    tool(1, 3, 3, 20 * kSmtMil);
    nc_drill_add_hit(state, add(2, 1), kSmtInch, 0);
    ASSERT_NE(pnl_image_add_at(state, 10 * kSmtInch, 0, 0.0), nullptr);
    first_line = 0;
    EXPECT_EQ(body(3), "\r\nX10000Y0T3");
    pnl_model_reset(state->panel);
}

TEST_F(NcSmWriter, ToolTableOfTheThreeThousandFormat)
{
    NcTool* a = tool(1, 2, 3, 500000);     // 1 mm
    NcTool* b = tool(2, 11, 1, 317500);    // 0.635 mm
    tool(3, 12, 2, 2000000);               // a mill: not of the drill type
    a->infeed = 25000000;
    a->outfeed = 50000000;
    a->rpms = 65999;
    a->max_hits = 2599;
    b->infeed = b->outfeed = 0;
    b->rpms = 999;
    b->max_hits = 99;
    w.tool_type = 3;
    w.tool_words[0] = w.tool_words[1] = w.tool_words[2] = w.tool_words[3] = 1;
    nc_sm_tool_table(&w, &used, table);
    EXPECT_EQ(written(), "\r\n$\r\n\r\nT02D100F30R60S65N25\r\nT11D64F0R0S0N0\r\n\r\n$\r\n");
}

}  // namespace
