// NC path services: which tools suit which path kinds, tools by size, the
// output-format tests, the copy through a step image, path lengths and the
// snapping of drawn routes to the mill output grid.
#include <cmath>
#include <cstring>
#include <vector>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

#include "model_journal_util.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kNcsvMil = 12700;

class NcPathServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = model_test::journal_state("NcPathServices");
        layer = lyr_find(s->current_list, 0);
        ASSERT_NE(layer, nullptr);
        paths = lyr_nc_paths(layer);
        undo_clear_all(s);
        undo_pop_recording();
        undo_set_recording(0);
        table = nc_tbl_add(s, &tables, 1, 1, "T");
        ASSERT_NE(table, nullptr);
        nc_list_unlink(&tables, table);
        lyr_put_tool_table(layer, table);
        saved = s->settings->formats;
        saved_anchor = s->design->anchor_set;
        s->design->anchor_set = 0;
    }
    void TearDown() override
    {
        s->settings->formats = saved;
        s->design->anchor_set = saved_anchor;
        for (NcPath*& p : loose)
            nc_path_free(s, layer, &p);
        undo_clear_all(s);
        undo_set_recording(0);
        nc_path_list_release(s, layer, paths);
        lyr_put_tool_table(layer, nullptr);
        nc_tbl_free(&table);
        nc_tab_list_clear(&tabs);
    }
    NcTool* tool(int ref, int type, std::int32_t size)
    {
        NcTool* t = nc_tool_find_or_add_ref(table, ref);
        nc_tool_set_type(t, type);
        nc_tool_set_size(t, size);
        return t;
    }
    NcPath* add(int kind, int ref)
    {
        NcPath* p = nc_path_new(s, kind, ref, 0, 0, 0, 0, 0);
        nc_path_insert_sorted(s, paths, p);
        return p;
    }
    AppState* s = nullptr;
    LayerRec* layer = nullptr;
    ListHead* paths = nullptr;
    NcToolTable* table = nullptr;
    ListHead tables{nullptr, nullptr, 0};
    ListHead tabs{nullptr, nullptr, 0};
    std::vector<NcPath*> loose;
    OutputFormats saved{};
    std::int32_t saved_anchor = 0;
};

std::vector<NcLoc*> ncsv_locs(ListHead* list)
{
    std::vector<NcLoc*> out;
    for (auto* l = list ? static_cast<NcLoc*>(list->first) : nullptr; l; l = l->next)
        out.push_back(l);
    return out;
}

TEST_F(NcPathServices, ToolTypesSuitTheKindsTheyCut)
{
    struct Case {
        const char* name;
        int kind, type, fits;
    };
    const Case cases[] = {
        {"route with a drill", 1, 3, 0},       {"route with a mill", 1, 2, 1},
        {"route with either", 1, 1, 1},        {"milled slot with a drill", 5, 3, 0},
        {"milled circle with a mill", 7, 2, 1}, {"drilled slot with either", 6, 1, 1},
        {"drilled slot with a mill", 6, 2, 0}, {"plated drill with a mill", 2, 2, 0},
        {"unplated drill with a drill", 3, 3, 1}, {"drilled text with a mill", 4, 2, 0},
        {"drilled circle with a drill", 8, 3, 1}, {"stop with a mill", 9, 2, 1},
        {"message with a drill", 10, 3, 1},
    };
    for (const Case& c : cases) {
        tool(1, c.type, 20 * kNcsvMil);
        NcPath* p = add(c.kind, 1);
        EXPECT_EQ(nc_path_tool_fits(table, p), c.fits) << c.name;
        EXPECT_EQ(nc_layer_tools_fit(table, layer), c.fits) << c.name;
        nc_path_delete(s, layer, paths, &p);
    }
    // a tool the table does not hold is no misfit
    NcPath* p = add(1, 9);
    EXPECT_EQ(nc_path_tool_fits(table, p), 1);
    EXPECT_EQ(nc_path_tool_fits(table, nullptr), 0);
    nc_path_delete(s, layer, paths, &p);
    EXPECT_EQ(nc_layer_tools_fit(table, layer), 1);
}

TEST_F(NcPathServices, RoutesNeedTheirPilotToolAndADrillOfEachTabsHoleSize)
{
    tool(1, 2, 80 * kNcsvMil);
    NcPath* p = add(1, 1);
    nc_path_set_pilot_tool(p, 2);
    EXPECT_EQ(nc_path_tool_fits(table, p), 0) << "pilot tool missing";
    tool(2, 3, 30 * kNcsvMil);
    EXPECT_EQ(nc_path_tool_fits(table, p), 1);

    MillTab* tab = nc_tab_add(s, &tabs);
    ASSERT_NE(tab, nullptr);
    tab->style = 2;
    tab->hole_size = 20 * kNcsvMil;
    ListHead* drawn = nc_mill_drawn_locs(p);
    nc_loc_append_plunge(s, drawn, 0, 0);
    nc_loc_append_tab(s, drawn, 500 * kNcsvMil, 0, tab);
    nc_loc_append_extract(s, drawn, 1000 * kNcsvMil, 0);
    EXPECT_EQ(nc_path_tool_fits(table, p), 0) << "no tool of the hole size";
    tool(3, 2, 20 * kNcsvMil);
    EXPECT_EQ(nc_path_tool_fits(table, p), 0) << "a mill of the hole size does not drill";
    tool(4, 1, 20 * kNcsvMil + 1);
    EXPECT_EQ(nc_path_tool_fits(table, p), 0) << "the size must be exact";
    tool(5, 1, 20 * kNcsvMil);
    EXPECT_EQ(nc_path_tool_fits(table, p), 1);
    tab->hole_size = 0;
    nc_tool_set_type(nc_tool_find(table, 5), 2);
    EXPECT_EQ(nc_path_tool_fits(table, p), 1) << "a tab without holes needs no drill";
}

TEST_F(NcPathServices, ToolsBySizeTakeTheFirstOfTheTypeInListOrder)
{
    const std::int32_t d = 25 * kNcsvMil;
    tool(1, 2, d);      // mill
    tool(2, 3, d);      // drill
    tool(3, 1, d);      // either
    tool(4, 1, d + 1);  // either, another size
    EXPECT_EQ(nc_tool_by_size_not_mill(table, d), nc_tool_find(table, 2));
    EXPECT_EQ(nc_tool_by_size_not_drill(table, d), nc_tool_find(table, 1));
    EXPECT_EQ(nc_tool_by_size_either(table, d), nc_tool_find(table, 3));
    EXPECT_EQ(nc_tool_by_size_either(table, d + 1), nc_tool_find(table, 4));
    EXPECT_EQ(nc_tool_by_size_not_mill(table, d - 1), nullptr);
    EXPECT_EQ(nc_tool_by_size_either(nullptr, d), nullptr);
}

TEST_F(NcPathServices, OutputFormatTestsReadTheirSlot)
{
    struct Case {
        int drill, mill, drill_exc, mill_exc, mill_sm;
    };
    const Case cases[] = {{5, 5, 1, 1, 0}, {6, 7, 0, 0, 1}, {7, 6, 0, 0, 1}, {5, 6, 1, 0, 1}, {6, 5, 0, 1, 0}};
    for (const Case& c : cases) {
        s->settings->formats.type[1] = c.drill;
        s->settings->formats.type[2] = c.mill;
        EXPECT_EQ(nc_drill_format_excellon(s), c.drill_exc) << c.drill << "/" << c.mill;
        EXPECT_EQ(nc_mill_format_excellon(s), c.mill_exc) << c.drill << "/" << c.mill;
        EXPECT_EQ(nc_mill_format_sieb_meyer(s), c.mill_sm) << c.drill << "/" << c.mill;
    }
    EXPECT_EQ(nc_mill_format_excellon(nullptr), 0);
}

TEST_F(NcPathServices, ACopyThroughAStepImageIsTurnedMovedAndMarkedForExpansion)
{
    MillTab* tab = nc_tab_add(s, &tabs);
    NcPath* src = nc_path_new(s, 1, 1, 21166600, 1, 4, 3, 1);
    loose.push_back(src);
    src->pilot_holes = 1;
    src->pilot_tool = 2;
    ListHead* drawn = nc_mill_drawn_locs(src);
    nc_loc_append_plunge_arc(s, drawn, 1000, 0, 0, 0, 1000, 1);
    nc_loc_append_tab(s, drawn, 0, -1000, tab);
    nc_loc_append_point(s, drawn, -1000, 0);
    nc_loc_append_extract(s, drawn, -1000, 500);
    StepImage* image = pnl_image_new(s);
    ASSERT_NE(image, nullptr);
    image->loc_x = 50000;
    image->loc_y = 70000;
    image->angle = 90.0;

    NcPath* c = nc_path_copy_transformed(s, src, image);
    ASSERT_NE(c, nullptr);
    loose.push_back(c);
    EXPECT_EQ(c->kind, 1);
    EXPECT_EQ(c->tool, 1);
    EXPECT_EQ(c->feed_rate, 21166600);
    EXPECT_EQ(c->comp_side, 1);
    EXPECT_EQ(c->comp_index, 4);
    EXPECT_EQ(c->sequence, 0);
    EXPECT_EQ(c->panel, 0);
    EXPECT_EQ(c->pilot_holes, 1);
    EXPECT_EQ(c->pilot_tool, 2);
    EXPECT_EQ(c->changed, 1);
    EXPECT_EQ(c->next, nullptr);
    // a quarter turn about the origin, then moved to the image's location
    struct Want {
        int kind;
        std::int32_t x, y;
    };
    const Want want[] = {{2, 50000, 71000}, {3, 51000, 70000}, {0, 50000, 69000}, {4, 49500, 69000}};
    const std::vector<NcLoc*> got = ncsv_locs(nc_mill_drawn_locs(c));
    ASSERT_EQ(got.size(), 4u);
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i]->kind, want[i].kind) << i;
        EXPECT_EQ(got[i]->x, want[i].x) << i;
        EXPECT_EQ(got[i]->y, want[i].y) << i;
    }
    DbPoint centre{};
    nc_arc_center(got[0], &centre);
    EXPECT_EQ(centre.x, 50000);
    EXPECT_EQ(centre.y, 70000);
    EXPECT_EQ(nc_arc_radius(got[0]), 1000);
    EXPECT_EQ(nc_arc_dir(got[0]), 1);
    EXPECT_EQ(nc_loc_tab_ref(got[1]), tab);
    EXPECT_EQ(nc_path_copy_transformed(s, src, nullptr), nullptr);
    pnl_image_free(image);
}

TEST_F(NcPathServices, CopiesOfTheOtherKindsMapTheirPositions)
{
    StepImage* image = pnl_image_new(s);
    image->loc_x = 1000;
    image->loc_y = 2000;
    image->angle = 180.0;
    NcPath* text = nc_path_new(s, 4, 1, 0, 0, 0, 2, 1);
    loose.push_back(text);
    nc_path_set_text(text, "AB");
    nc_path_set_xy(text, 100, 200);
    nc_path_set_vertical(text, 1);
    NcPath* circle = nc_path_new(s, 7, 1, 0, 0, 0, 0, 0);
    loose.push_back(circle);
    nc_path_set_circle(circle, 300, 400, 5000, 1, 1);
    NcPath* slot = nc_path_new(s, 6, 1, 0, 0, 0, 0, 0);
    loose.push_back(slot);
    nc_path_set_slot(slot, 10, 20, 30, 40);
    NcPath* message = nc_path_new(s, 10, 0, 0, 0, 0, 0, 0);
    loose.push_back(message);
    nc_path_set_text(message, "turn the board");
    nc_path_set_xy(message, -5, 5);

    NcPath* t = nc_path_copy_transformed(s, text, image);
    NcPath* c = nc_path_copy_transformed(s, circle, image);
    NcPath* sl = nc_path_copy_transformed(s, slot, image);
    NcPath* m = nc_path_copy_transformed(s, message, image);
    for (NcPath* p : {t, c, sl, m}) {
        ASSERT_NE(p, nullptr);
        loose.push_back(p);
    }
    DbPoint at{};
    nc_path_text_xy(t, &at);
    EXPECT_EQ(at.x, 900);
    EXPECT_EQ(at.y, 1800);
    EXPECT_STREQ(nc_path_text(t), "AB");
    EXPECT_EQ(nc_path_vertical(t), 1);
    std::int32_t r = 0;
    int outside = 0, dir = 0;
    nc_path_circle(c, &at, &r);
    nc_path_circle_flags(c, &outside, &dir);
    EXPECT_EQ(at.x, 700);
    EXPECT_EQ(at.y, 1600);
    EXPECT_EQ(r, 5000);
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(dir, 1);
    DbPoint a{}, b{};
    nc_path_slot(sl, &a, &b);
    EXPECT_EQ(a.x, 990);
    EXPECT_EQ(a.y, 1980);
    EXPECT_EQ(b.x, 970);
    EXPECT_EQ(b.y, 1960);
    nc_path_text_xy(m, &at);
    EXPECT_EQ(at.x, 1005);
    EXPECT_EQ(at.y, 1995);
    EXPECT_STREQ(nc_path_text(m), "turn the board");
    pnl_image_free(image);
}

TEST_F(NcPathServices, LengthsByKind)
{
    s->settings->formats.type[1] = 5;
    tool(1, 1, 10000);
    NcPath* drill = add(2, 1);
    nc_drill_add_hit(s, drill, 0, 0);
    nc_drill_add_hit(s, drill, 3000, 4000);
    nc_drill_add_hit(s, drill, 3000, 0);
    EXPECT_EQ(nc_path_length(s, layer, drill), 9000);
    NcPath* text = add(4, 1);
    nc_path_set_text(text, "ABC");
    EXPECT_EQ(nc_path_length(s, layer, text), 3 * 60000);
    s->settings->formats.type[1] = 6;
    EXPECT_EQ(nc_path_length(s, layer, text), 3 * 72000);
    NcPath* slot = add(6, 1);
    nc_path_set_slot(slot, 0, 0, 6000, 8000);
    EXPECT_EQ(nc_path_length(s, layer, slot), 10000);
    NcPath* circle = add(8, 1);
    nc_path_set_circle(circle, 0, 0, 100000, 0, 0);
    EXPECT_EQ(nc_path_length(s, layer, circle), 628318);
    NcPath* route = add(1, 1);
    ListHead* expanded = nc_mill_expanded(route);
    nc_loc_append_plunge(s, expanded, 0, 0);
    nc_loc_append_arc(s, expanded, 100000, 0, 0, 0, 100000, 0);
    nc_loc_append_point(s, expanded, -100000, 0);
    nc_loc_append_extract(s, expanded, -100000, 50000);
    // a 100000 line, a half circle of radius 100000 and a 50000 line
    EXPECT_NEAR(double(nc_path_length(s, layer, route)), 100000 + 314159 + 50000, 2);
    EXPECT_EQ(nc_path_length(s, layer, add(9, 1)), 0);
    EXPECT_EQ(nc_path_length(s, layer, nullptr), 0);
}

// A compensated route is as long as the tool centre runs: on the inner side
// of its corner the two legs lose the tool radius each, on the outer side
// each reaches the radius further to the mitred corner.
TEST_F(NcPathServices, CompensatedRoutesMeasureTheirToolCentre)
{
    tool(1, 2, 10000);
    for (int side : {0, 1, 2}) {
        SCOPED_TRACE(side);
        NcPath* route = add(1, 1);
        route->comp_side = side;
        ListHead* drawn = nc_mill_drawn_locs(route);
        nc_loc_append_plunge(s, drawn, 0, 0);
        nc_loc_append_point(s, drawn, 100000, 0);
        nc_loc_append_extract(s, drawn, 100000, 50000);
        nc_path_expand(s, layer, route);
        const double want = side == 0 ? 150000 : side == 1 ? 140000 : 160000;
        EXPECT_NEAR(double(nc_path_length(s, layer, route)), want, 10);
    }
}

// An arc whose ends sit at different distances from its centre moves the
// centre to where both ends lie on its radius; the radius is then the ends'
// distance from the moved centre, so the arc runs through them and a second
// refresh (as on reading the saved route) leaves it unchanged.
TEST_F(NcPathServices, ARefreshedArcRunsThroughItsEndsAndStaysSo)
{
    struct Case {
        std::int32_t cx, cy, radius;
    } cases[] = {{0, 30000, 1000000}, {-20000, 20000, 1000000}, {0, 0, 1000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cx + c.cy);
        ListHead* drawn = nc_mill_drawn_locs(add(1, 1));
        nc_loc_append_arc(s, drawn, 1000000, 0, c.cx, c.cy, c.radius, 0);
        nc_loc_append_point(s, drawn, 0, 1000000);
        const std::vector<NcLoc*> got = ncsv_locs(drawn);
        ASSERT_EQ(got.size(), 2u);
        const NcArcData before = *nc_arc_data(got[0]);
        // the quarter circle of radius 1000000 around the origin, to the
        // rounding of the circles' crossing; both ends on its radius
        EXPECT_NEAR(before.cx, 0, 2);
        EXPECT_NEAR(before.cy, 0, 2);
        EXPECT_NEAR(before.radius, 1000000, 2);
        EXPECT_NEAR(std::hypot(1000000.0 - before.cx, 0.0 - before.cy), before.radius, 1.5);
        EXPECT_NEAR(std::hypot(0.0 - before.cx, 1000000.0 - before.cy), before.radius, 1.5);
        EXPECT_EQ(got[0]->x, 1000000);
        EXPECT_EQ(got[1]->y, 1000000);
        nc_arc_refresh(got[0]);
        const NcArcData after = *nc_arc_data(got[0]);
        EXPECT_EQ(after.cx, before.cx);
        EXPECT_EQ(after.cy, before.cy);
        EXPECT_EQ(after.radius, before.radius);
        EXPECT_EQ(got[0]->x, 1000000);
        EXPECT_EQ(got[0]->y, 0);
        EXPECT_EQ(got[1]->x, 0);
        EXPECT_EQ(got[1]->y, 1000000);
    }
}

TEST_F(NcPathServices, DrawnRoutesSnapToTheMillOutputGrid)
{
    // inch, 4 decimals: multiples of 1270 units
    s->settings->formats.unit[2] = 0;
    s->settings->formats.decimal_digits[2] = 4;
    NcPath* route = add(1, 1);
    NcPath* drill = add(2, 1);
    nc_drill_add_hit(s, drill, 1001, 1001);
    ListHead* drawn = nc_mill_drawn_locs(route);
    nc_loc_append_plunge(s, drawn, 634, -636);
    nc_loc_append_arc(s, drawn, 100000, 1, 0, 0, 100000, 0);
    nc_loc_append_point(s, drawn, -100001, 2);
    EXPECT_EQ(nc_paths_round_drawn(s, paths), 1);
    const std::vector<NcLoc*> got = ncsv_locs(drawn);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0]->x, 0);
    EXPECT_EQ(got[0]->y, -1270);
    EXPECT_EQ(got[1]->x, 100330);
    EXPECT_EQ(got[1]->y, 0);
    EXPECT_EQ(got[2]->x, -100330);
    EXPECT_EQ(got[2]->y, 0);
    // the arc still runs from its start to its end through the refresh
    DbPoint c{};
    nc_arc_center(got[1], &c);
    const std::int32_t r = nc_arc_radius(got[1]);
    EXPECT_NEAR(geo_distance(got[1]->x, got[1]->y, c.x, c.y), r, 2);
    EXPECT_NEAR(geo_distance(got[2]->x, got[2]->y, c.x, c.y), r, 2);
    // drill hits are not routes
    EXPECT_EQ(static_cast<NcLoc*>(nc_path_locs(drill)->first)->x, 1001);
    EXPECT_EQ(nc_locs_round_to_output(s, nullptr), 0);
}

}  // namespace
