// Offset Mill Path: a mill path replaced for good by one along its offset,
// compared with shapely's offset of the drawn route; compensation None
// afterwards, its place in the layer's list, tool, sequence and pilot holes
// kept; every mill path of the layer at once as one undo step with slots and
// circles left alone; the dialogs' choices and the refused distance.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "aperture_shape_util.h"
#include "nced_fixture.h"
#include "test_tools.h"

namespace {

constexpr std::int32_t kOffTestMil = 12700;

// Hausdorff distance between shapely's offset of each route (mitred corners,
// as the mill offset cuts them) and the route the program made (arcs
// sampled by the test), one line per case.
const char* const kOffsetOracle = R"PY(
import sys
from shapely.geometry import LineString
for line in open(sys.argv[1]):
    parts = line.split("|")
    drawn = list(map(float, parts[0].split()))
    made = list(map(float, parts[1].split()))
    d = float(parts[2])
    src = LineString(list(zip(drawn[0::2], drawn[1::2])))
    # the mill offset meets at sharp corners: mitred joins
    want = src.parallel_offset(abs(d), "left" if d > 0 else "right", join_style=2, mitre_limit=10.0)
    got = LineString(list(zip(made[0::2], made[1::2])))
    print("%.3f" % want.hausdorff_distance(got))
)PY";

class NcedOffset : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        table = nc_tbl_add(state, tables, 8, 1, "Offset");
        tool(table, 1, 2, 10 * kOffTestMil);  // 10 mil mill
        tool(table, 2, 3, 20 * kOffTestMil);  // drill
        nc_layer_with(table);
    }
    NcPath* mill(const std::vector<DbPoint>& pts, int side, int index = 0)
    {
        NcPath* p = nc_path_new(state, 1, 1, 0, side, index, 3, 0);
        EXPECT_EQ(nc_path_append(state, lyr_nc_paths(layer), p), 1);
        ListHead* drawn = nc_mill_drawn_locs(p);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const int kind = i == 0 ? 5 : i + 1 == pts.size() ? 4 : 0;
            nc_loc_insert_data(state, drawn, static_cast<NcLoc*>(drawn->last), kind, pts[i].x, pts[i].y, nullptr, 0);
        }
        return p;
    }
    NcPath* other(int kind)
    {
        NcPath* p = nc_path_new(state, kind, kind == 5 || kind == 7 ? 1 : 2, 0, 1, 0, 0, 0);
        EXPECT_EQ(nc_path_append(state, lyr_nc_paths(layer), p), 1);
        if (kind == 5)
            nc_path_set_slot(p, 0, 3000000, 1000000, 3000000);
        else
            nc_path_set_circle(p, 0, -3000000, 500000, 1, 0);
        return p;
    }
    // the route as points, arcs sampled every half degree
    static std::vector<double> sampled(ListHead* list)
    {
        std::vector<double> out;
        for (auto* l = static_cast<NcLoc*>(list->first); l; l = l->next) {
            if (l->kind == 3 || l->kind == 8 || l->kind == 7)
                continue;
            out.push_back(l->x);
            out.push_back(l->y);
            NcLoc* next = nc_loc_next_real(l);
            NcArcData* a = nc_arc_data(l);
            if (!a || !next)
                continue;
            const double a0 = std::atan2(double(l->y) - a->cy, double(l->x) - a->cx);
            double sweep = std::atan2(double(next->y) - a->cy, double(next->x) - a->cx) - a0;
            if (a->direction == 0)
                while (sweep <= 0)
                    sweep += 2 * M_PI;
            else
                while (sweep >= 0)
                    sweep -= 2 * M_PI;
            const int steps = int(std::fabs(sweep) / (M_PI / 360)) + 1;
            for (int k = 1; k < steps; ++k) {
                const double t = a0 + sweep * k / steps;
                out.push_back(a->cx + a->radius * std::cos(t));
                out.push_back(a->cy + a->radius * std::sin(t));
            }
        }
        return out;
    }
    static std::string route_text(ListHead* list)
    {
        std::string s;
        for (auto* l = static_cast<NcLoc*>(list->first); l; l = l->next)
            s += std::to_string(l->kind) + "@" + std::to_string(l->x) + "," + std::to_string(l->y) + " ";
        return s;
    }
    NcPath* path_at(int index)
    {
        NcPath* p = nc_layer_first_path(layer);
        for (int i = 0; p && i < index; ++i)
            p = p->next;
        return p;
    }
    NcToolTable* table = nullptr;
};

const std::vector<DbPoint> kOffRoute{{0, 0}, {2000000, 0}, {2000000, 1500000}, {3000000, 2500000}, {500000, 2500000}};

// Each case offsets a copy of one open route (a convex, a concave and a
// sloped corner) and is compared with shapely; the new path takes the old
// one's place, tool, sequence and pilot holes, compensation None.
TEST_F(NcedOffset, PathsMoveAsShapelyOffsetsThem)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    table->use_comp = 1;
    table->comp_values[1] = 10 * kOffTestMil;  // tool number 1
    table->comp_values[7] = 30 * kOffTestMil;
    struct Case {
        const char* name;
        int side, index, use_assigned, direction;
        std::int32_t expect;  // signed offset, positive left
    };
    const Case cases[] = {
        {"Left path, assigned distance and direction", 1, 0, 1, 0, 5 * kOffTestMil},
        {"no compensation goes right", 0, 0, 1, 0, -5 * kOffTestMil},
        {"Right path, told Left", 2, 0, 1, 1, 5 * kOffTestMil},
        {"Left path, told Right, tool radius", 1, 7, 0, 2, -5 * kOffTestMil},
        {"compensation index value", 2, 7, 1, 0, -15 * kOffTestMil},
    };
    apt_test::Dir dir;
    const std::string input = dir.file("routes.txt");
    std::ofstream out(input);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NcPath* first = other(5);
        NcPath* p = mill(kOffRoute, c.side, c.index);
        p->pilot_holes = 1;
        p->pilot_tool = 2;
        NcPath* last = other(7);
        ASSERT_EQ(nced_offset_by_params(state, layer, p, c.use_assigned, c.direction), 1);
        NcPath* fresh = first->next;
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->next, last);
        EXPECT_EQ(fresh->kind, 1);
        EXPECT_EQ(fresh->tool, 1);
        EXPECT_EQ(fresh->sequence, 3);
        EXPECT_EQ(fresh->comp_side, 0);
        EXPECT_EQ(fresh->comp_index, 0);
        EXPECT_EQ(fresh->pilot_holes, 1);
        EXPECT_EQ(fresh->pilot_tool, 2);
        int mills = 0;
        for (NcPath* q = nc_layer_first_path(layer); q; q = q->next)
            mills += q->kind == 1 ? 1 : 0;
        EXPECT_EQ(mills, 1);
        for (const DbPoint& q : kOffRoute)
            out << q.x << ' ' << q.y << ' ';
        out << '|';
        for (double v : sampled(nc_mill_drawn_locs(fresh)))
            out << v << ' ';
        out << '|' << c.expect << '\n';
        nc_path_delete_all(state, layer, lyr_nc_paths(layer));
    }
    out.close();
    const std::string script = dir.file("oracle.py");
    std::ofstream(script) << kOffsetOracle;
    std::istringstream lines(apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + input + "' 2>&1"));
    for (const Case& c : cases) {
        double h = -1;
        ASSERT_TRUE(lines >> h) << c.name << ": " << lines.str();
        // two units of rounding plus the oracle's and the test's arc sampling
        EXPECT_LE(h, 2.0 + 10.0) << c.name;
    }
}

TEST_F(NcedOffset, RefusedPathsChangeNothing)
{
    NcPath* slot = other(5);
    NcPath* empty = nc_path_new(state, 1, 1, 0, 1, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), empty);
    NcPath* p = mill(kOffRoute, 1);
    EXPECT_EQ(nced_offset_path(state, layer, slot, 63500), 0);
    EXPECT_EQ(nced_offset_path(state, layer, empty, 63500), 0);
    EXPECT_EQ(nced_offset_path(state, layer, p, 0), 0);
    EXPECT_EQ(path_at(0), slot);
    EXPECT_EQ(path_at(1), empty);
    EXPECT_EQ(path_at(2), p);
    EXPECT_EQ(empty->comp_side, 1);
    EXPECT_EQ(p->comp_side, 1);
}

// "nc_offset_all_mill_paths@": every mill path of the current layer, slots
// and circles untouched, one undo step that restores every route.
TEST_F(NcedOffset, AllMillPathsAreOneUndoStepAndLeaveSlotsAndCircles)
{
    NcPath* slot = other(5);
    NcPath* a = mill(kOffRoute, 1);
    NcPath* circle = other(7);
    NcPath* b = mill({{0, -1000000}, {1000000, -1000000}}, 2);
    const std::string a_before = route_text(nc_mill_drawn_locs(a));
    const std::string b_before = route_text(nc_mill_drawn_locs(b));
    nc_expand_layer(state, layer);
    state->settings->undo_on = 1;
    undo_init(state);
    undo_set_recording(1);
    EXPECT_EQ(mc_nc_offset_all_mill_paths(state, 1, 0), 2);
    EXPECT_EQ(path_at(0), slot);
    EXPECT_EQ(path_at(2), circle);
    EXPECT_NE(path_at(1), a);
    EXPECT_NE(path_at(3), b);
    EXPECT_EQ(path_at(1)->comp_side, 0);
    // the straight route moved 5 mil to its right (down)
    EXPECT_EQ(route_text(nc_mill_drawn_locs(path_at(3))), "5@0,-1063500 4@1000000,-1063500 ");
    DbPoint s{}, e{};
    nc_path_slot(slot, &s, &e);
    EXPECT_EQ(s.y, 3000000);
    DbPoint c{};
    std::int32_t r = 0;
    nc_path_circle(circle, &c, &r);
    EXPECT_EQ(r, 500000);

    undo_replay_back(state);
    EXPECT_EQ(lyr_nc_paths(layer)->count, 4);
    EXPECT_EQ(path_at(1), a);
    EXPECT_EQ(path_at(3), b);
    EXPECT_EQ(route_text(nc_mill_drawn_locs(a)), a_before);
    EXPECT_EQ(route_text(nc_mill_drawn_locs(b)), b_before);
    undo_clear_all(state);
}

// The command's two dialogs through the test driver: the choices posted,
// a picked path offset by its dialog's distance, a refused distance kept
// out.
TEST_F(NcedOffset, DialogsPostTheChoicesAndRefuseABadDistance)
{
    nced_test::posted_all().clear();
    cmd_macro_set_trace(nced_test::trace_all);
    state->command->id = 1230;
    state->settings->unit_system = 0;

    // All Mill Paths with the tool radius to the right: posted, command ends
    NcPath* a = mill({{0, 0}, {1000000, 0}}, 1);
    plat::expect_dialog("OFFSET_MILL_PATH", {plat::ui::check(1002), plat::ui::check(1006), plat::ui::check(1009),
                                             plat::ui::click(1011)});
    cmd_nc_utils_offset_mill_path(state, 0, 0, 0);
    EXPECT_EQ(state->command->done, 1);
    ASSERT_EQ(nced_test::posted_all().size(), 1u) << ::testing::PrintToString(nced_test::posted_all());
    EXPECT_EQ(nced_test::posted_all()[0], "10859:0");
    EXPECT_EQ(route_text(nc_mill_drawn_locs(path_at(0))), "5@0,-63500 4@1000000,-63500 ");
    EXPECT_NE(path_at(0), a);

    // individually, a dialog per path: a negative distance refused, then 2 mil left
    nced_test::posted_all().clear();
    plat::expect_dialog("OFFSET_MILL_PATH", {plat::ui::check(1001), plat::ui::check(1003), plat::ui::click(1011)});
    cmd_nc_utils_offset_mill_path(state, 0, 0, 0);
    EXPECT_EQ(state->command->done, 0);
    ASSERT_GE(nced_test::posted_all().size(), 1u);  // object snap switched on follows
    EXPECT_EQ(nced_test::posted_all()[0], "10860:0");
    plat::expect_dialog("OFFSET_MILL_PATH_DATA",
                        {plat::ui::type(1010, "-3"), plat::ui::click(1011), plat::ui::type(1010, "2"), plat::ui::check(1008),
                         plat::ui::click(1011)});
    plat::expect_box("The offset distance must be a non-zero positive value!", plat::IDOK);
    const std::size_t log_from = plat::ui_log().size();
    cmd_nc_utils_offset_mill_path(state, 500000, -63500, 1);
    EXPECT_EQ(boxes_since(log_from).size(), 1u);
    EXPECT_EQ(route_text(nc_mill_drawn_locs(path_at(0))), "5@0,-38100 4@1000000,-38100 ");
    cmd_nc_utils_offset_mill_path(state, 0, 0, 3);
    EXPECT_EQ(state->command->done, 1);

    // individually by parameters: the assigned distance (half the 10 mil
    // tool) to the left, no dialog at the pick
    nced_test::posted_all().clear();
    plat::expect_dialog("OFFSET_MILL_PATH", {plat::ui::check(1001), plat::ui::check(1004), plat::ui::check(1005),
                                             plat::ui::check(1008), plat::ui::click(1011)});
    cmd_nc_utils_offset_mill_path(state, 0, 0, 0);
    EXPECT_EQ(state->command->done, 0);
    ASSERT_GE(nced_test::posted_all().size(), 1u);
    EXPECT_EQ(nced_test::posted_all()[0], "10860:1");
    cmd_nc_utils_offset_mill_path(state, 500000, -38100, 1);
    EXPECT_EQ(route_text(nc_mill_drawn_locs(path_at(0))), "5@0,25400 4@1000000,25400 ");
    EXPECT_EQ(path_at(0)->comp_side, 0);
    cmd_nc_utils_offset_mill_path(state, 0, 0, 3);
    EXPECT_EQ(plat::unexpected_report(), "");
    cmd_macro_set_trace(nullptr);
}

}  // namespace
