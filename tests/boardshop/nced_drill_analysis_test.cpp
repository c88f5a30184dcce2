// Drill analysis: the pair cases (redundant, overlapped, clearance,
// coincident, a hit touching a drilled slot, merged findings), the fixes
// deleting the right hit, random hits against a numpy pairwise oracle, and
// the dialog refusing a clearance of 0 while keeping the stored one.
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "aperture_shape_util.h"
#include "fabrules/fabrules.h"
#include "nced_fixture.h"
#include "poly/poly.h"
#include "test_tools.h"

namespace {

constexpr std::int32_t kDaMil = 12700;

// Every pair of hits standing more than 1 unit apart but no farther than the
// clearance plus their radii, with the box around both; one line per pair.
const char* const kDrillPairOracle = R"PY(
import sys
import numpy as np
rows = np.loadtxt(sys.argv[1], dtype=np.int64, ndmin=2)
clearance = int(sys.argv[2])
x, y, size = rows[:, 0], rows[:, 1], rows[:, 2]
box = rows[:, 3:7]  # minx maxy maxx miny
dx = np.abs(x[:, None] - x[None, :])
dy = np.abs(y[:, None] - y[None, :])
d = np.floor(np.sqrt((dx * dx + dy * dy).astype(np.float64))).astype(np.int64)
d = np.where(dx == 0, dy, np.where(dy == 0, dx, d))
r = (size[:, None] + 1) // 2 + (size[None, :] + 1) // 2
hit = (d > 1) & (d <= clearance + r)
for i, j in zip(*np.nonzero(np.triu(hit, 1))):
    print(min(box[i, 0], box[j, 0]), max(box[i, 1], box[j, 1]), max(box[i, 2], box[j, 2]), min(box[i, 3], box[j, 3]))
)PY";

class NcedDrillAnalysis : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        table = nc_tbl_add(state, tables, 12, 1, "Drills");
        tool(table, 1, 3, 20 * kDaMil)->number = 11;
        tool(table, 2, 3, 30 * kDaMil)->number = 12;
        tool(table, 3, 3, 10 * kDaMil)->number = 13;
        nc_layer_with(table);
        err_free_all(state);
        nced_set_fix_drill_errors(0, 0);
    }
    void TearDown() override
    {
        err_free_all(state);
        nced_set_fix_drill_errors(1, 1);
        nc_path_delete_all(state, layer, lyr_nc_paths(layer));
        nced_test::Fixture::TearDown();
    }
    NcPath* drill(int tool_ref, const std::vector<DbPoint>& hits, int kind = 2)
    {
        NcPath* p = nc_path_new(state, kind, tool_ref, 0, 0, 0, 0, 0);
        nc_path_append(state, lyr_nc_paths(layer), p);
        for (const DbPoint& h : hits)
            nc_drill_add_hit(state, p, h.x, h.y);
        return p;
    }
    int run(std::int32_t clearance, int overlapped = 1, int coincident = 1, int redundant = 1)
    {
        return nced_drill_analysis(state, lyr_number(layer), overlapped, coincident, redundant, clearance);
    }
    // the drill-error list's entries as "code/tool/kind"
    static std::vector<std::string> errors()
    {
        std::vector<std::string> out;
        ErrorListHead* head = err_list_head(5);
        ErrorRec* e = head ? head->first : nullptr;
        for (int i = 0; e && i < 10000; ++i) {
            if (!e->deleted)
                out.push_back(std::to_string(e->fix_state) + "/" + std::to_string(e->fix_extra) + "/"
                              + std::to_string(e->fix_kind));
            e = e->next;
            if (e == head->first)
                break;
        }
        return out;
    }
    static std::vector<Box> error_boxes()
    {
        std::vector<Box> out;
        ErrorListHead* head = err_list_head(5);
        ErrorRec* e = head ? head->first : nullptr;
        for (int i = 0; e && i < 100000; ++i) {
            if (!e->deleted)
                out.push_back(Box{e->min_x, e->max_y, e->max_x, e->min_y});
            e = e->next;
            if (e == head->first)
                break;
        }
        return out;
    }
    NcToolTable* table = nullptr;
};

// The pair cases, each on its own data: what the list records (code, tool
// number, kind) and how many hits each path keeps.
TEST_F(NcedDrillAnalysis, PairCases)
{
    struct Case {
        const char* name;
        std::vector<DbPoint> a;  // 20 mil hits, plated
        int b_tool;              // the second path's tool (0 none)
        std::vector<DbPoint> b;
        std::int32_t clearance;
        int fix_redundant, fix_smaller;
        std::vector<std::string> want;
        int a_left, b_left;
        int fixed;
    };
    const Case cases[] = {
        {"redundant, 1 unit apart", {{0, 0}, {1, 0}}, 0, {}, 0, 0, 0, {"1/11/6", "1/11/6"}, 2, 0, 0},
        {"redundant, fixed: the first one goes", {{0, 0}, {1, 0}}, 0, {}, 0, 1, 0, {"2/11/6"}, 1, 0, 1},
        {"2 units apart overlap", {{0, 0}, {2, 0}}, 0, {}, 0, 1, 1, {"0/0/6"}, 2, 0, 0},
        {"25 mil apart, 10 mil clearance", {{0, 0}, {25 * kDaMil, 0}}, 0, {}, 10 * kDaMil, 0, 0, {"0/0/6"}, 2, 0, 0},
        {"35 mil apart, 10 mil clearance", {{0, 0}, {35 * kDaMil, 0}}, 0, {}, 10 * kDaMil, 0, 0, {}, 2, 0, 0},
        {"coincident, smaller examined first", {{0, 0}}, 2, {{0, 1}}, 0, 0, 1, {"2/11/6"}, 0, 1, 1},
        {"coincident, larger examined first", {{5, 5}}, 2, {{5, 5}}, 0, 0, 1, {"2/11/6"}, 0, 1, 1},
        // both sides report, the larger hit's box holds the smaller's: merged
        {"coincident, not fixed", {{0, 0}}, 2, {{0, 0}}, 0, 0, 0, {"1/11/6"}, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        err_free_all(state);
        nced_set_fix_drill_errors(c.fix_redundant, c.fix_smaller);
        NcPath* a = nullptr;
        NcPath* b = nullptr;
        if (std::string(c.name).find("larger") != std::string::npos) {
            b = drill(c.b_tool, c.b);
            a = drill(1, c.a);
        } else {
            a = drill(1, c.a);
            b = c.b_tool ? drill(c.b_tool, c.b) : nullptr;
        }
        EXPECT_EQ(run(c.clearance), c.fixed);
        EXPECT_EQ(errors(), c.want);
        EXPECT_EQ(nc_path_locs(a)->count, c.a_left);
        if (b) {
            EXPECT_EQ(nc_path_locs(b)->count, c.b_left);
        }
        nc_path_delete_all(state, layer, lyr_nc_paths(layer));
    }
}

// In the Panel editor the panel's own hits are checked against the board's
// hits as every step image places them: a panel hit on a smaller placed hit
// is only reported (code 0), never deleting the board's hit; a smaller panel
// hit on a larger placed one is deleted.
TEST_F(NcedDrillAnalysis, PanelHitsMeetThePlacedBoardHits)
{
    PanelModel* panel = state->panel;
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(pnl_image_add_at(state, 0, 0, 0.0), nullptr);
    ASSERT_NE(pnl_image_add_at(state, 2000000, 0, 0.0), nullptr);
    NcPath* board = drill(1, {{100000, 0}});  // 20 mil
    NcPath* big = drill(2, {{100000, 0}});    // 30 mil, on the first image's copy
    big->panel = 1;
    NcPath* small = drill(3, {{2100000, 0}});  // 10 mil, on the second image's copy
    small->panel = 1;
    nced_set_fix_drill_errors(1, 1);
    state->current_editor = kEditorPanel;
    EXPECT_EQ(run(0), 1);
    state->current_editor = kEditorNc;
    EXPECT_EQ(errors(), (std::vector<std::string>{"0/0/6", "2/13/6"}));
    EXPECT_EQ(nc_path_locs(board)->count, 1);
    EXPECT_EQ(nc_path_locs(big)->count, 1);
    EXPECT_EQ(nc_path_locs(small)->count, 0);
    pnl_model_reset(panel);
}

// A hit touching a drilled slot gives one finding for the slot: the scan of
// the slot stops there, so the slot hit further on that stands exactly on
// the hit (a redundant pair of its own) is not reached. Running again finds
// nothing new (the list merges the findings).
TEST_F(NcedDrillAnalysis, SlotsStopTheScanAndRepeatsMerge)
{
    NcPath* slot = nc_path_new(state, 6, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), slot);
    nc_path_set_slot(slot, -100 * kDaMil, 0, 100 * kDaMil, 0);
    nc_path_expand(state, layer, slot);
    ASSERT_GT(nc_path_locs(slot)->count, 3);
    auto* third = static_cast<NcLoc*>(nc_path_locs(slot)->first)->next->next;
    NcPath* hits = drill(1, {{third->x, third->y}});
    nced_drill_run_settings()->found = 0;
    run(0);
    EXPECT_EQ(errors(), std::vector<std::string>{"0/0/6"});
    EXPECT_EQ(nced_drill_run_settings()->found, 1);
    EXPECT_EQ(run(0), 0);
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(nced_drill_run_settings()->found, 1);  // nothing new
    EXPECT_EQ(nc_path_locs(hits)->count, 1);
}

TEST_F(NcedDrillAnalysis, ErrorAtFindsTheHitOfTheTool)
{
    drill(1, {{1000, 2000}});
    drill(2, {{5000, 5000}}, 3);
    struct Case {
        int tool, kind;
        Box box;
        int want;
    };
    const Case cases[] = {
        {11, 6, {900, 2101, 1101, 1900}, 1}, {11, 6, {900, 2104, 1104, 1900}, 0},
        {11, 7, {900, 2101, 1101, 1900}, 0}, {12, 7, {4000, 6000, 6000, 4000}, 1},
        {12, 6, {4000, 6000, 6000, 4000}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nced_drill_error_at(state, layer, c.tool, c.kind, &c.box), c.want);
}

// Random hits of three sizes: every clearance finding is the box of a pair
// the numpy oracle finds, and every oracle pair lies inside a finding.
TEST_F(NcedDrillAnalysis, RandomHitsAgreeWithNumpy)
{
    KORVEL_NEED_PYTHON_MODULE("numpy", "python3-numpy");
    std::mt19937 rng(83134);
    std::uniform_int_distribution<int> coord(0, 8000000);
    std::uniform_int_distribution<int> which(1, 3);
    std::vector<DbPoint> by_tool[4];
    for (int i = 0; i < 150; ++i)
        by_tool[which(rng)].push_back(DbPoint{coord(rng), coord(rng)});
    NcPath* paths[4] = {};
    for (int t = 1; t <= 3; ++t)
        paths[t] = drill(t, by_tool[t]);
    apt_test::Dir dir;
    const std::string input = dir.file("hits.txt");
    {
        std::ofstream out(input);
        for (int t = 1; t <= 3; ++t)
            for (auto* l = static_cast<NcLoc*>(nc_path_locs(paths[t])->first); l; l = l->next) {
                const std::int32_t size = nc_layer_tool_size(layer, t);
                Box b{};
                nc_loc_extents(&b, state, l, size);
                out << l->x << ' ' << l->y << ' ' << size << ' ' << b.minx << ' ' << b.maxy << ' ' << b.maxx << ' '
                    << b.miny << '\n';
            }
    }
    const std::int32_t clearance = 10 * kDaMil;
    run(clearance);
    const std::string script = dir.file("oracle.py");
    std::ofstream(script) << kDrillPairOracle;
    std::istringstream lines(apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + input + "' "
                                               + std::to_string(clearance) + " 2>&1"));
    std::vector<Box> pairs;
    Box b{};
    while (lines >> b.minx >> b.maxy >> b.maxx >> b.miny)
        pairs.push_back(b);
    const std::vector<Box> found = error_boxes();
    ASSERT_GT(pairs.size(), 10u) << lines.str();
    auto same = [](const Box& p, const Box& q) {
        return p.minx == q.minx && p.maxy == q.maxy && p.maxx == q.maxx && p.miny == q.miny;
    };
    auto inside = [](const Box& p, const Box& q) {
        return p.minx >= q.minx && p.maxy <= q.maxy && p.maxx <= q.maxx && p.miny >= q.miny;
    };
    for (const Box& f : found) {
        bool known = false;
        for (const Box& p : pairs)
            known = known || same(f, p);
        EXPECT_TRUE(known) << f.minx << "," << f.miny;
    }
    for (const Box& p : pairs) {
        bool covered = false;
        for (const Box& f : found)
            covered = covered || inside(p, f);
        EXPECT_TRUE(covered) << p.minx << "," << p.miny;
    }
    EXPECT_LE(found.size(), pairs.size());
}

// The dialog: a clearance of 0 is refused at OK with its message, the
// stored clearance kept and the dialog left open; OK with a layer posts the
// fix flags that changed and the run, and reports what it found.
TEST_F(NcedDrillAnalysis, DialogRefusesAClearanceOfZero)
{
    drill(1, {{0, 0}, {1, 0}});
    state->settings->unit_system = 0;
    DrillRunSettings* run_settings = nced_drill_run_settings();
    run_settings->clearance = 127000;
    nced_test::posted_all().clear();
    cmd_macro_set_trace(nced_test::trace_all);
    plat::expect_dialog("NC_DRILL_ANALYSIS", {plat::ui::check(1005, true), plat::ui::type(1006, "0"),
                                              plat::ui::check(1010, true), plat::ui::click(1021),
                                              plat::ui::click(1022)});
    plat::expect_box("Value is invalid - it must be greater than 0!", plat::IDOK);
    EXPECT_EQ(nced_drill_analysis_dialog(state), 0);
    EXPECT_EQ(run_settings->clearance, 127000);
    EXPECT_TRUE(nced_test::posted_all().empty());

    plat::expect_dialog("NC_DRILL_ANALYSIS", {plat::ui::check(1004, true), plat::ui::check(1003, true),
                                              plat::ui::type(1006, "12"), plat::ui::check(1010, true),
                                              plat::ui::click(1021)});
    plat::expect_box("Fixed 1 of 1 Drill Errors Found!", plat::IDOK);
    EXPECT_EQ(nced_drill_analysis_dialog(state), 1);
    cmd_macro_set_trace(nullptr);
    ASSERT_GE(nced_test::posted_all().size(), 2u);
    EXPECT_EQ(nced_test::posted_all()[0], "10969:1");
    EXPECT_EQ(nced_test::posted_all().back(), "10884:" + std::to_string(lyr_number(layer)));
    EXPECT_EQ(run_settings->clearance, 12 * kDaMil);
    err_close_panel(state);
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
