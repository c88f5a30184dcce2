// The mill checks of compensated paths: imploded arcs by side with the arc's
// middle as the finding, crossings of the tool-centre path, tab errors; the
// analysis of a layer into the mill-error list (merged on a second run,
// found again after the layer's errors are deleted) and its dialog.
#include <string>
#include <vector>

#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "nced_test_util.h"

namespace {

// One mil is 12,700 units here, so the cutter below is 508,000 wide and both its offset and the
// radius of the test arcs are 254,000.
constexpr std::int32_t kMillanTestMil = 12700;
// a 40-mil cutter: offset 20 mil
constexpr std::int32_t kMillanTestTool = 40 * kMillanTestMil;
constexpr std::int32_t kMillanTestR = 20 * kMillanTestMil;

// Gives a test one layer with a tool table attached and error list 6 cleared for that layer. The
// path builders add to the layer's own path list, so both the direct checks and the layer analysis
// see the same paths, and entries() reads back what they recorded.
class NcedMillAnalysis : public nced_test::NcLayerFixture {
protected:
    NcedMillAnalysis() : NcLayerFixture(9310) {}
    // nced_mill_run_settings takes no state, so what one test leaves in the settings would reach
    // the next; they are written afresh here because the dialog test changes them.
    void SetUp() override
    {
        NcLayerFixture::SetUp();
        table = nc_tbl_add(state, nc_tbl_list(state), 31, 2, "Mill");
        ASSERT_NE(table, nullptr);
        nced_test::add_tool(table, 1, 1, 2, kMillanTestTool);
        lyr_put_tool_table(layer, table);
        // err_clear_layer takes no list index, so list 6 is made current before the call, here and
        // in TearDown.
        err_set_list(6);
        err_clear_layer(state, layer);
        *nced_mill_run_settings() = MillRunSettings{1, 1, 1, 1, 0};
    }
    void TearDown() override
    {
        err_set_list(6);
        err_clear_layer(state, layer);
        // The layer lets go of the table before all tables are deleted, so it is not left pointing
        // at a freed one.
        lyr_put_tool_table(layer, nullptr);
        nc_tbl_delete_all(state);
        NcLayerFixture::TearDown();
    }
    // Creates a path compensated to the given side (1 left, 2 right, 0 none) and hands it to the
    // layer's path list at once. The returned pointer is good until nc_path_delete_all empties
    // that list.
    NcPath* mill(int side)
    {
        NcPath* p = nc_path_new(state, 1, 1, 0, side, 0, 0, 0);
        nc_path_append(state, paths, p);
        return p;
    }
    // a half circle of radius 20 mil about the origin, counter-clockwise
    // (direction 0) from (r, 0) or clockwise from (-r, 0), over the top
    NcPath* half_circle(int side, int direction)
    {
        NcPath* p = mill(side);
        ListHead* l = nc_mill_drawn_locs(p);
        const std::int32_t from = direction ? -kMillanTestR : kMillanTestR;
        // The plunge lies three radii below the arc's start, so a straight cut leads into the arc.
        nc_loc_append_plunge(state, l, from, -3 * kMillanTestR);
        // An arc location holds the start, centre and radius; the arc ends at the location that
        // follows, here the extraction at (-from, 0).
        nc_loc_append_arc(state, l, from, 0, 0, 0, kMillanTestR, direction);
        nc_loc_append_extract(state, l, -from, 0);
        return p;
    }
    // Turns the first point into the plunge, the last into the extraction and those between into
    // plain points. A single point would give a plunge without an extraction.
    NcPath* route(int side, const std::vector<DbPoint>& pts)
    {
        NcPath* p = mill(side);
        ListHead* l = nc_mill_drawn_locs(p);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            if (i == 0)
                nc_loc_append_plunge(state, l, pts[i].x, pts[i].y);
            else if (i + 1 == pts.size())
                nc_loc_append_extract(state, l, pts[i].x, pts[i].y);
            else
                nc_loc_append_point(state, l, pts[i].x, pts[i].y);
        }
        return p;
    }
    // Copies the live entries of this layer out of list 6, so a test can go on reading them after
    // the list has changed.
    std::vector<ErrorRec> entries()
    {
        std::vector<ErrorRec> out;
        ErrorListHead* head = err_list_head(6);
        ErrorRec* e = head ? head->first : nullptr;
        // The entries may form a ring: the test for i == 0 lets the first one through, and the
        // walk stops on coming back to it or on null.
        for (int i = 0; e && (i == 0 || e != head->first); ++i, e = e->next)
            if (e->owner == layer && !e->deleted)
                out.push_back(*e);
        return out;
    }

    NcToolTable* table = nullptr;
};

TEST_F(NcedMillAnalysis, ImplodedArcsOnTheirInnerSideOnly)
{
    struct Case {
        const char* name;
        int side, direction, kinds;
    };
    // A counter-clockwise arc has its centre on the left and a clockwise one on the right.
    // Compensation towards the centre leaves a radius of 254,000 - 254,000 = 0 and the arc
    // implodes; away from it the radius grows to 508,000.
    const Case cases[] = {
        {"counter-clockwise, left", 1, 0, 1},
        {"counter-clockwise, right", 2, 0, 0},
        {"clockwise, right", 2, 1, 1},
        {"clockwise, left", 1, 1, 0},
    };
    for (const Case& c : cases) {
        NcPath* p = half_circle(c.side, c.direction);
        const std::int32_t o = nc_path_comp_offset(state, table, p);
        // The offset is half the tool size with the side in its sign: positive for left, negative
        // for right.
        EXPECT_EQ(o, c.side == 1 ? kMillanTestR : -kMillanTestR) << c.name;
        // Starting from -1 shows that the check writes kinds even when it finds nothing.
        int kinds = -1;
        EXPECT_EQ(nced_mill_check(state, layer, p, kMillanTestTool, c.side, o, 1, 0, 0, 0, 0, &kinds), c.kinds)
            << c.name;
        EXPECT_EQ(kinds, c.kinds) << c.name;
        nc_path_delete_all(state, layer, paths);
    }
    // one mil more radius than the offset does not implode
    NcPath* p = half_circle(1, 0);
    // The arc keeps its radius of 254,000 while the offset passed is 253,999: the one unit left
    // over is enough for no finding. The kinds pointer may be null.
    EXPECT_EQ(nced_mill_check(state, layer, p, kMillanTestTool, 1, kMillanTestR - 1, 1, 0, 0, 0, 0, nullptr), 0);

    // recorded: the box of half-side the tool size about the arc's middle
    EXPECT_EQ(nced_mill_check(state, layer, p, kMillanTestTool, 1, kMillanTestR, 1, 0, 0, 0, 1, nullptr), 1);
    const std::vector<ErrorRec> found = entries();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].min_x, -kMillanTestTool);
    EXPECT_EQ(found[0].max_x, kMillanTestTool);
    // The arc's middle is its top, (0, 254,000), so with a half-side of 508,000 the box runs from
    // -254,000 to 762,000 in y.
    EXPECT_EQ(found[0].min_y, kMillanTestR - kMillanTestTool);
    EXPECT_EQ(found[0].max_y, kMillanTestR + kMillanTestTool);
    EXPECT_EQ(found[0].detail, 0) << "check kind 0: an arc";
    EXPECT_EQ(found[0].fix_state, 1);
    EXPECT_EQ(found[0].fix_target, 1) << "the first group";
}

TEST_F(NcedMillAnalysis, ToolCentreCrossingsAndTheirPoints)
{
    // a bow tie 200 mil wide keeps its crossing at the centre when offset
    const std::int32_t w = 200 * kMillanTestMil;
    NcPath* tie = route(1, {{0, 0}, {w, w}, {w, 0}, {0, w}, {0, 0}});
    int kinds = 0;
    EXPECT_EQ(nced_mill_check(state, layer, tie, kMillanTestTool, 1, kMillanTestR, 0, 1, 0, 0, 1, &kinds), 1);
    // The return value is 1 while kinds is 2, so the two must not be mixed up. Kinds is a bit
    // mask: 1 for an imploded arc, 2 for a crossing, 4 for a tab error.
    EXPECT_EQ(kinds, 2);
    const std::vector<ErrorRec> found = entries();
    ASSERT_EQ(found.size(), 1u);
    // The record stores the check's number, not its bit: detail 0 goes with bit 1 and detail 1
    // with bit 2.
    EXPECT_EQ(found[0].detail, 1);
    // The box is centred on the finding, so the mean of its edges gives the crossing back.
    // Offsetting may move it, hence the tolerance of 40 mil about (100, 100) mil.
    const std::int32_t cx = (found[0].min_x + found[0].max_x) / 2, cy = (found[0].min_y + found[0].max_y) / 2;
    EXPECT_NEAR(cx, w / 2, 2 * kMillanTestR);
    EXPECT_NEAR(cy, w / 2, 2 * kMillanTestR);
    // The quiet form returns the kinds mask itself: 2 here, where the full check returned 1.
    EXPECT_EQ(nced_mill_check_quiet(state, layer, tie, kMillanTestTool, 1, kMillanTestR), 2);

    // a rectangle milled round its outside does not cross itself
    NcPath* box = route(2, {{0, 0}, {0, w}, {w, w}, {w, 0}, {0, 0}});
    EXPECT_EQ(nced_mill_check(state, layer, box, kMillanTestTool, 2, -kMillanTestR, 1, 1, 1, 0, 0, &kinds), 0);
    // kinds still held 2 from the bow tie, so 0 also shows that it is reset by each call.
    EXPECT_EQ(kinds, 0);
    EXPECT_EQ(nced_mill_check_quiet(state, layer, box, kMillanTestTool, 1, kMillanTestR), 0);
}

TEST_F(NcedMillAnalysis, TabsTooCloseToTheirSegmentsEndOrToEachOther)
{
    MillTab* tab = nc_tab_create(state, nc_tab_list(state), kMillanTestTool, 0, "T");
    ASSERT_NE(tab, nullptr);
    // The distances below are multiples of this length, so the cases hold whatever width the tab
    // yields for the tool.
    const std::int32_t length = nc_tab_width_for(tab, kMillanTestTool);
    ASSERT_GT(length, 0);
    const std::int32_t far = 20 * length;
    struct Case {
        const char* name;
        std::vector<std::int32_t> at;  // along the first segment
        int kinds;
    };
    // a tab nearer than half its length to a corner stands on that corner of
    // the tool-centre path only
    const Case cases[] = {
        {"0.4 L from the start", {length * 4 / 10 + kMillanTestMil}, 4},
        {"in the middle", {far / 2}, 0},
        {"two tabs closer than L", {far / 2, far / 2 + length * 8 / 10}, 4},
        {"two tabs 1.2 L apart", {far / 2, far / 2 + length * 12 / 10}, 0},
    };
    for (const Case& c : cases) {
        NcPath* p = mill(1);
        ListHead* l = nc_mill_drawn_locs(p);
        nc_loc_append_plunge(state, l, 0, 0);
        // A tab belongs to the segment it follows in the list, so the tabs go in after the plunge
        // and before the corner, in order of distance.
        for (std::int32_t at : c.at)
            nc_loc_append_tab(state, l, at, 0, tab);
        nc_loc_append_point(state, l, far, 0);
        nc_loc_append_extract(state, l, far, far);
        // The whole mask is compared, so a stray arc or crossing bit would fail the case too.
        EXPECT_EQ(nced_mill_check_quiet(state, layer, p, kMillanTestTool, 1, kMillanTestR), c.kinds) << c.name;
        nc_path_delete_all(state, layer, paths);
    }
}

TEST_F(NcedMillAnalysis, AnalysisMergesASecondRunAndFindsAgainAfterDeleting)
{
    half_circle(1, 0);
    half_circle(0, 0);  // not compensated: not checked
    const int layer_number = lyr_number(layer);
    EXPECT_EQ(nced_mill_analysis(state, layer_number, 1, 0, 0), 1);
    EXPECT_EQ(err_current_index(), 6);
    EXPECT_EQ(entries().size(), 1u);
    EXPECT_EQ(nced_mill_run_settings()->found, 1);
    // The same analysis as above with the same arguments, this time run through its macro.
    cmd_macro_exec(state, 10902, layer_number, 1, 0, 0, 0, nullptr);
    EXPECT_EQ(entries().size(), 1u) << "merged into the first run's entry";
    // found counts the findings of the last run and does not add up over runs; it stays 1 although
    // nothing new entered the list.
    EXPECT_EQ(nced_mill_run_settings()->found, 1);
    cmd_macro_exec(state, 10890, 6, layer_number, 0, 0, 0, nullptr);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(nced_mill_analysis(state, layer_number, 1, 0, 0), 1);
    EXPECT_EQ(nced_mill_analysis(state, layer_number, 0, 0, 0), 0) << "no check chosen";
    EXPECT_EQ(nced_mill_analysis(state, 4321, 1, 1, 1), 0) << "no such layer";
}

TEST_F(NcedMillAnalysis, DialogPostsTheChosenLayersAndReports)
{
    // Expected boxes and dialogs are queued before the command, which opens them while it runs.
    // The layer has no path yet, so the command ends at this message.
    plat::expect_box("No compensated mill paths on any layer to analyze!", plat::kDefaultButton);
    cmd_analysis_check_mill(state);

    half_circle(1, 0);
    const int layer_number = lyr_number(layer);
    char label[300];
    lyr_label(layer, label);
    std::vector<std::string> macros;
    bool bar_hidden = false;
    // The first click on 1013 comes with no layer ticked: it brings up the message and leaves the
    // dialog open. Then two of the three checks are switched off and the layer in box 1004 is
    // ticked, so the second click starts a run.
    plat::expect_dialog("NC_MILL_ANALYSIS",
                        {plat::ui::call([&](plat::HWND dlg) {
                             EXPECT_EQ(frame_ui::item_text(dlg, 1004), label);
                             EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(dlg, 1005)));
                             bar_hidden = !plat::IsWindowVisible(plat::GetDlgItem(dlg, 1009));
                             EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 1001), plat::BST_CHECKED);
                             EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 1012), plat::BST_CHECKED);
                         }),
                         plat::ui::click(1013), plat::ui::check(1002, false), plat::ui::check(1003, false),
                         plat::ui::check(1004), plat::ui::click(1013)});
    plat::expect_box("No layers were selected to analyze!", plat::kDefaultButton);
    plat::expect_box("Found 1 Mill Errors!", plat::kDefaultButton);
    // The log already holds entries from before this command, so the macros are gathered from this
    // position on.
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(cmd_analysis_check_mill(state), 1);
    EXPECT_TRUE(bar_hidden);
    for (std::size_t i = from; i < plat::ui_log().size(); ++i)
        if (plat::ui_log()[i].kind == "macro")
            macros.push_back(plat::ui_log()[i].text);
    const std::string n = std::to_string(layer_number);
    // The order matters: the layer's old errors are deleted before the analysis fills the list.
    // The flags 1 0 0 are the states of boxes 1001 to 1003.
    EXPECT_EQ(macros, (std::vector<std::string>{"delete_error_list@ 6 " + n, "nc_analysis_mill_errors@ " + n + " 1 0 0"}));
    EXPECT_EQ(nced_mill_run_settings()->check_path, 0);
    EXPECT_EQ(entries().size(), 1u);
    err_close_panel(state);
}

TEST_F(NcedMillAnalysis, DialogScrollsSevenLayersFiveAtATime)
{
    std::vector<LayerRec*> made{layer};
    half_circle(1, 0);
    for (int i = 0; i < 6; ++i) {
        LayerRec* l = lyr_find(state->lists[0], 9311 + i);
        ASSERT_NE(l, nullptr);
        lyr_put_type(l, 21);
        // Side 2 makes the path a compensated one; without such a path the layer would not be
        // offered in the dialog.
        NcPath* p = nc_path_new(state, 1, 1, 0, 2, 0, 0, 0);
        nc_path_append(state, lyr_nc_paths(l), p);
        nc_loc_append_plunge(state, nc_mill_drawn_locs(p), 0, 0);
        nc_loc_append_extract(state, nc_mill_drawn_locs(p), 100000, 0);
        made.push_back(l);
    }
    auto label = [&](std::size_t i) {
        char text[300];
        lyr_label(made[i], text);
        return std::string(text);
    };
    std::vector<std::string> first_boxes;
    // The text of the first box tells which layer the view starts at, so reading it after a scroll
    // gives the scroll position.
    auto look = plat::ui::call([&](plat::HWND dlg) { first_boxes.push_back(frame_ui::item_text(dlg, 1004)); });
    // Seven layers in five boxes leave start positions 0 to 2. A line down goes from 0 to 1, a
    // page down stops at 2, a page up returns to 0 and the thumb goes straight to 2. The dialog is
    // then left without a run, so the command returns 0.
    plat::expect_dialog("NC_MILL_ANALYSIS",
                        {plat::ui::call([&](plat::HWND dlg) {
                             EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(dlg, 1009)));
                         }),
                         look, plat::ui::scroll(1009, plat::SB_LINEDOWN), look,
                         plat::ui::scroll(1009, plat::SB_PAGEDOWN), look, plat::ui::scroll(1009, plat::SB_PAGEUP),
                         look, plat::ui::scroll(1009, plat::SB_THUMBPOSITION, 2), plat::ui::check(1008),
                         plat::ui::click(1011), plat::ui::click(1010), plat::ui::click(1014)});
    EXPECT_EQ(cmd_analysis_check_mill(state), 0);
    EXPECT_EQ(first_boxes, (std::vector<std::string>{label(0), label(1), label(2), label(0)}));
    // The loop starts at 1 because made[0] is the fixture's own layer; the other six got their
    // paths in this test.
    for (std::size_t i = 1; i < made.size(); ++i)
        nc_path_delete_all(state, made[i], lyr_nc_paths(made[i]));
}

}  // namespace
