// Fixture geometry: plate stacks and their layout rules, grid snapping and
// fitting, the 3-D pin axes (distances checked against numpy's closest
// points of two lines), the holes a leaning pin makes in each plate
// (checked against numpy's intersections with the plate faces), and the
// grid points with the search for the one that serves a test point.
#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geobase/python_oracle.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/testdriver.h"
#include "testfix/testfix.h"

#include "frame_ui_fixture.h"

#include <gtest/gtest.h>

namespace {

bool tfg_have_numpy()
{
    return oracle::HavePython() && oracle::RunPython("import numpy\nprint('ok')\n", "").rfind("ok", 0) == 0;
}

std::vector<double> tfg_numbers(const std::string& text)
{
    std::vector<double> v;
    std::istringstream in(text);
    for (double d; in >> d;)
        v.push_back(d);
    return v;
}

// a list of n new plates
void tfg_plates(ListHead* list, int n)
{
    for (int i = 0; i < n; ++i)
        tf_plate_append(list, tf_plate_new());
}

TEST(TestfixGeometry, PlateStacksOfTwoFourAndSix)
{
    const struct {
        int count;
        std::vector<int> types;
    } cases[] = {
        {2, {4, 1}},
        {4, {4, 1, 4, 2}},
        {6, {4, 1, 4, 3, 4, 2}},
    };
    for (const auto& c : cases) {
        ListHead plates{};
        tfg_plates(&plates, c.count);
        tf_plates_assign_types(&plates);
        tf_plates_default_thick(&plates);
        int pos = 0;
        std::int64_t thick = 0;
        for (auto* p = static_cast<FixturePlate*>(plates.first); p; p = p->next, ++pos) {
            EXPECT_EQ(p->id, pos + 1) << c.count;
            EXPECT_EQ(p->type, c.types[pos]) << c.count << " plate " << pos + 1;
            if (p->type == 4) {
                EXPECT_EQ(p->material, 3) << c.count;
                EXPECT_EQ(p->breakout, 0) << c.count;
            }
            thick += p->thick;
        }
        EXPECT_EQ(tf_plates_total_thick(&plates), thick);
        EXPECT_EQ(tf_plates_even_4(&plates), c.count >= 4 ? 1 : 0) << c.count;
        // the grid plate: the Grid plate, else a last Board plate
        FixturePlate* grid = tf_plate_grid(&plates);
        ASSERT_NE(grid, nullptr) << c.count;
        EXPECT_EQ(grid->type, c.count == 2 ? 1 : 2);
        tf_plates_clear(&plates);
    }
    ListHead one{};
    tfg_plates(&one, 1);
    EXPECT_EQ(tf_plate_grid(&one), nullptr);
    EXPECT_EQ(tf_plates_total_thick(nullptr), 0);
    tfg_plates(&one, 2);
    EXPECT_EQ(tf_plates_even_4(&one), 0);  // three plates
    tf_plates_clear(&one);
}

TEST(TestfixGeometry, SnapRoundsHalvesAwayFromZeroAndFitCentresThePlate)
{
    Fixture fixture{};
    FixtureGrid* grid = tf_grid_new();
    tf_grid_set_spacing(grid, 100, 100);
    tf_grid_append(&fixture.grids, grid);
    const struct {
        std::int32_t in, out;
    } cases[] = {{50, 100}, {-50, -100}, {49, 0}, {-49, 0}, {149, 100}, {151, 200}, {-151, -200}, {0, 0}};
    for (const auto& c : cases) {
        std::int32_t x = c.in, y = c.in;
        tf_grid_snap(&fixture, &x, &y);
        EXPECT_EQ(x, c.out) << c.in;
        EXPECT_EQ(y, c.out) << c.in;
    }
    // a plate of 301 x 201 centred on a box of 1001 x 999: halves truncated, then snapped
    FixturePlate plate{};
    tf_plate_set_dimension(&plate, 0, 201, 301, 0);
    const Box box{0, 999, 1001, 0};
    tf_plate_fit(&fixture, &plate, &box);
    // x = 500 - 150 = 350 -> 400; y = 499 - 100 = 399 -> 400
    EXPECT_EQ(plate.dimension[0], 400);
    EXPECT_EQ(plate.dimension[3], 400);
    EXPECT_EQ(plate.dimension[2], 701);
    EXPECT_EQ(plate.dimension[1], 601);
    tf_grids_clear(&fixture.grids);
}

AxisLine tfg_pin(std::int32_t tx, std::int32_t ty, std::int32_t px, std::int32_t py, std::int32_t height)
{
    AxisPoint tip{}, top{};
    tf_axis_point_set(&tip, tx, ty, 0);
    tf_axis_point_set(&top, px, py, height);
    return tf_axis_line_make(tip, top);
}

TEST(TestfixGeometry, AxisDistancesOfParallelCrossingAndOutOfRangePins)
{
    const std::int32_t h = 10000000;
    // two vertical pins: parallel, the distance of their tips
    EXPECT_DOUBLE_EQ(tf_axis_distance(tfg_pin(0, 0, 0, 0, h), tfg_pin(3000, 4000, 3000, 4000, h)), 5000.0);
    // leaning pins whose axes cross half way up
    AxisLine a = tfg_pin(-100000, 0, 100000, 0, h), b = tfg_pin(-100000, -100000, 100000, 100000, h);
    AxisPoint at{};
    EXPECT_EQ(tf_axis_lines_cross(a, b, &at), 1);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
    EXPECT_EQ(at.z, h / 2);
    EXPECT_DOUBLE_EQ(tf_axis_distance(a, b), 0.0);
    // axes collinear in plan: no crossing by the plan rule
    EXPECT_EQ(tf_axis_lines_cross(a, tfg_pin(100000, 0, -100000, 0, h), nullptr), 0);
    // lines that would cross above the pins, at twice their height: the
    // smaller end distance (tips 100,000 apart, tops 50,000)
    AxisLine low = tfg_pin(-100000, 0, -50000, 0, h), other = tfg_pin(-100000, -100000, -50000, -50000, h);
    EXPECT_EQ(tf_axis_lines_cross(low, other, &at), 1);
    EXPECT_EQ(at.z, 2 * h);
    EXPECT_DOUBLE_EQ(tf_axis_distance(low, other), 50000.0);
    // in range at either end height
    EXPECT_EQ(tf_axis_in_range(AxisPoint{0, 0, 0}, a), 1);
    EXPECT_EQ(tf_axis_in_range(AxisPoint{0, 0, h}, a), 1);
    EXPECT_EQ(tf_axis_in_range(AxisPoint{0, 0, h + 1}, a), 0);
    EXPECT_EQ(tf_axis_both_zero(1e-6, -1e-6), 1);
    EXPECT_EQ(tf_axis_both_zero(2e-6, 0), 0);
    // parallel in every orientation of the zero components
    EXPECT_EQ(tf_axis_parallel(tfg_pin(0, 0, 10, 20, 30), -1, -2, -3), 1);
    EXPECT_EQ(tf_axis_parallel(tfg_pin(0, 0, 10, 0, 30), 1, 0, 3), 1);
    EXPECT_EQ(tf_axis_parallel(tfg_pin(0, 0, 10, 0, 30), 1, 1, 3), 0);
    EXPECT_EQ(tf_axis_parallel(tfg_pin(0, 0, 10, 20, 30), 1, 2, 4), 0);
}

// numpy: the closest points of the two infinite lines by least squares,
// truncated, then the horizontal distance or the smaller end distance when
// either lies outside its pin's height.
const char* const kTfgSkewScript = R"PY(
import sys
import numpy as np
for line in open(sys.argv[1]):
    f = [float(v) for v in line.split()]
    if not f:
        continue
    tipa, topa, tipb, topb = (np.array(f[i:i + 3]) for i in (0, 3, 6, 9))
    u, v = tipa - topa, tipb - topb
    m = np.array([u, -v]).T
    (t, s), *_ = np.linalg.lstsq(m, tipb - tipa, rcond=None)
    p, q = np.trunc(tipa + t * u), np.trunc(tipb + s * v)
    h = f[5]
    if 0 <= p[2] <= h and 0 <= q[2] <= h:
        d = np.hypot(p[0] - q[0], p[1] - q[1])
    else:
        d = min(np.hypot(*(tipa - tipb)[:2]), np.hypot(*(topa - topb)[:2]))
    print('%.6f' % d)
)PY";

TEST(TestfixGeometry, SkewPinDistancesAgreeWithNumpy)
{
    if (!tfg_have_numpy())
        GTEST_SKIP() << "numpy (python3-numpy) is not available: skipped";
    std::mt19937 rng(68);
    std::uniform_int_distribution<int> pos(-2000000, 2000000), lean(-600000, 600000);
    const std::int32_t h = 8000000;
    std::ostringstream in;
    std::vector<double> ours;
    for (int i = 0; i < 300; ++i) {
        const std::int32_t ax = pos(rng), ay = pos(rng), bx = pos(rng), by = pos(rng);
        const std::int32_t apx = ax + lean(rng), apy = ay + lean(rng), bpx = bx + lean(rng), bpy = by + lean(rng);
        AxisLine a = tfg_pin(ax, ay, apx, apy, h), b = tfg_pin(bx, by, bpx, bpy, h);
        if (tf_axis_parallel(a, b.dx, b.dy, b.dz) || tf_axis_lines_cross(a, b, nullptr))
            continue;
        ours.push_back(tf_axis_distance(a, b));
        in << ax << ' ' << ay << " 0 " << apx << ' ' << apy << ' ' << h << ' ' << bx << ' ' << by << " 0 " << bpx
           << ' ' << bpy << ' ' << h << '\n';
    }
    const std::vector<double> theirs = tfg_numbers(oracle::RunPython(kTfgSkewScript, in.str()));
    ASSERT_EQ(theirs.size(), ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i)
        EXPECT_NEAR(ours[i], theirs[i], 2.0) << i;
}

// numpy: the axis point at each face depth of the non-spacing plates; the
// hole's centre is the middle of the two and its diameter their distance
// plus the shaft.
const char* const kTfgHoleScript = R"PY(
import sys
import numpy as np
f = [float(v) for v in open(sys.argv[1]).read().split()]
tip, top, shaft, n = np.array(f[0:2]), np.array(f[2:4]), f[4], int(f[5])
plates = np.array(f[6:6 + 2 * n]).reshape(n, 2)
total = plates[:, 1].sum()
depth = 0.0
for kind, thick in plates:
    if kind != 4:
        a = tip + (top - tip) * depth / total
        b = tip + (top - tip) * (depth + thick) / total
        c = (a + b) / 2
        print('%.3f %.3f %.3f' % (c[0], c[1], np.linalg.norm(b - a) + shaft))
    depth += thick
)PY";

TEST(TestfixGeometry, ALeaningPinsHolesMeetEachPlateFace)
{
    if (!tfg_have_numpy())
        GTEST_SKIP() << "numpy (python3-numpy) is not available: skipped";
    ListHead plates{};
    tfg_plates(&plates, 6);
    tf_plates_assign_types(&plates);
    tf_plates_default_thick(&plates);
    ListHead defs{};
    ProbeDef* def = tf_pindef_new();
    def->id = 2;
    tf_pindef_append(&defs, def);
    const struct {
        std::int32_t tip_x, tip_y, top_x, top_y;
    } pins[] = {{1000000, 2000000, 1300000, 1900000}, {-500000, 0, -500000, 0}, {0, 0, 0, 254000}};
    for (const auto& c : pins) {
        ProbePin* pin = tf_pin_new();
        pin->pindef_id = 2;
        pin->tip_x = c.tip_x;
        pin->tip_y = c.tip_y;
        pin->top_x = c.top_x;
        pin->top_y = c.top_y;
        tf_pin_plate_holes(&defs, &plates, pin);
        std::ostringstream in;
        in << c.tip_x << ' ' << c.tip_y << ' ' << c.top_x << ' ' << c.top_y << ' ' << def->shaftdia << " 6";
        for (auto* p = static_cast<FixturePlate*>(plates.first); p; p = p->next)
            in << ' ' << p->type << ' ' << p->thick;
        const std::vector<double> want = tfg_numbers(oracle::RunPython(kTfgHoleScript, in.str()));
        ASSERT_EQ(want.size(), 9u);  // three plates are not Spacing
        std::size_t i = 0;
        for (auto* h = static_cast<PinHole*>(pin->holes->first); h; h = h->next, i += 3) {
            ASSERT_LT(i, want.size());
            EXPECT_NEAR(h->x, want[i], 2.0);
            EXPECT_NEAR(h->y, want[i + 1], 2.0);
            EXPECT_NEAR(h->diameter, want[i + 2], 3.0);
        }
        EXPECT_EQ(i, want.size());
        // the box of the first and the last hole
        tf_pin_calc_bbox(nullptr, pin);
        auto* first = static_cast<PinHole*>(pin->holes->first);
        EXPECT_LE(pin->bbox[0], first->x - first->diameter / 2);
        EXPECT_GE(pin->bbox[1], first->y + first->diameter / 2);
        tf_pin_free(pin);
    }
    // a pin whose definition is missing gets no holes and an empty box
    ProbePin* lost = tf_pin_new();
    lost->pindef_id = 9;
    tf_pin_plate_holes(&defs, &plates, lost);
    tf_pin_calc_bbox(nullptr, lost);
    EXPECT_EQ(lost->holes->first, nullptr);
    for (std::int32_t w : lost->bbox)
        EXPECT_EQ(w, 0);
    tf_pin_free(lost);
    tf_pindefs_clear(&defs);
    tf_plates_clear(&plates);
}

TEST(TestfixGeometry, DoubleDensityGridLaysCentresAfterTheirCorners)
{
    FixtureGrid* grid = tf_grid_new();
    tf_grid_set_spacing(grid, 100, 100);
    grid->double_density = 1;
    FixturePlate plate{};
    tf_plate_set_dimension(&plate, 0, 200, 200, 0);
    tf_grid_build_points(grid, &plate);
    const std::int32_t want[][2] = {{0, 0},   {50, 50},   {0, 100},   {50, 150},
                                    {100, 0}, {150, 50}, {100, 100}, {150, 150}};
    std::size_t i = 0;
    for (auto* p = static_cast<GridPoint*>(grid->points->first); p; p = p->next, ++i) {
        ASSERT_LT(i, std::size(want));
        EXPECT_EQ(p->x, want[i][0]) << i;
        EXPECT_EQ(p->y, want[i][1]) << i;
    }
    EXPECT_EQ(i, std::size(want));
    EXPECT_EQ(grid->id, 1);
    EXPECT_EQ(grid->size_x, 200);
    // an empty plate box lays out nothing
    FixtureGrid* empty = tf_grid_new();
    tf_plate_set_dimension(&plate, 10, 200, 10, 0);
    tf_grid_build_points(empty, &plate);
    EXPECT_EQ(tf_grid_point_count(empty), 0);
    EXPECT_EQ(empty->origin_x, 10);
    tf_grid_free(grid);
    tf_grid_free(empty);
}

TEST(TestfixGeometry, GridPointSearchTiesTakenPointsAndPreferences)
{
    FixtureGrid* grid = tf_grid_new();
    tf_grid_set_spacing(grid, 100, 100);
    FixturePlate plate{};
    tf_plate_set_dimension(&plate, 0, 300, 300, 0);
    tf_grid_build_points(grid, &plate);
    ListHead* pts = grid->points;
    auto at = [&](std::int32_t x, std::int32_t y) {
        for (auto* p = static_cast<GridPoint*>(pts->first); p; p = p->next)
            if (p->x == x && p->y == y)
                return p;
        return static_cast<GridPoint*>(nullptr);
    };
    // midway between (100, 100) and (200, 100): the one earlier in the list
    EXPECT_EQ(tf_grid_find_point(pts, 150, 100, 100, 100, 0, 1), at(100, 100));
    EXPECT_EQ(tf_grid_find_point(pts, 150, 100, 100, 100, 0, 2), at(100, 100));
    // taken: only preference 1 may choose it
    at(100, 100)->assigned = 1;
    EXPECT_EQ(tf_grid_find_point(pts, 110, 100, 100, 100, 0, 1), at(100, 100));
    EXPECT_EQ(tf_grid_find_point(pts, 110, 100, 100, 100, 0, 2), at(200, 100));
    // every surrounding point taken: none
    for (auto* p = static_cast<GridPoint*>(pts->first); p; p = p->next)
        p->assigned = 1;
    EXPECT_EQ(tf_grid_find_point(pts, 150, 150, 100, 100, 0, 2), nullptr);
    // farther than one spacing from every point
    EXPECT_EQ(tf_grid_find_point(pts, 150, 500, 100, 100, 0, 1), nullptr);
    tf_grid_free(grid);
}

// The grid's assignment flags follow the probe pins' top points exactly, under
// the meter; a cancel stops the walk and answers 0; no points answers 1.
class TfGridReset : public frame_ui::Fixture {};

TEST_F(TfGridReset, FlagsFollowThePinTopsAndACancelStops)
{
    constexpr std::int32_t mil = 12700;
    ::Fixture fixture{};
    fixture.side = 1;
    EXPECT_EQ(tf_grid_reset_assignments(nullptr, &fixture), 1) << "no grid";
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fputs("TFGRID\nSPACING 1270000 1270000\nEND_TFGRID\nEND_TFGRIDS\n", f);
    std::rewind(f);
    ASSERT_EQ(tf_grids_read(&fixture.grids, f), 1);
    std::fclose(f);
    FixturePlate plate{};
    const std::int32_t box[4] = {0, 2000 * mil, 2000 * mil, 0};
    std::memcpy(plate.dimension, box, sizeof box);
    tf_grids_regenerate(&plate, &fixture.grids);
    auto* grid = static_cast<FixtureGrid*>(fixture.grids.first);
    ASSERT_GT(tf_grid_point_count(grid), 100);
    auto* first = static_cast<GridPoint*>(grid->points->first);
    GridPoint* second = first->next;
    GridPoint* third = second->next;
    for (auto* p = first; p; p = p->next)
        p->assigned = 1;
    // one pin held exactly at the first point, one a unit off the second,
    // one whose tip (not its top) is on the third
    ProbePin pins[3] = {};
    pins[0].top_x = first->x;
    pins[0].top_y = first->y;
    pins[1].top_x = second->x + 1;
    pins[1].top_y = second->y;
    pins[2].tip_x = third->x;
    pins[2].tip_y = third->y;
    pins[2].top_x = third->x + 5 * mil;
    pins[0].next = &pins[1];
    pins[1].next = &pins[2];
    fixture.probes.first = &pins[0];
    fixture.probes.last = &pins[2];

    plat::expect_dialog("MeterDlgBox", {});
    EXPECT_EQ(tf_grid_reset_assignments(nullptr, &fixture), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    int taken = 0;
    for (auto* p = first; p; p = p->next)
        taken += p->assigned;
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(first->assigned, 1);

    for (auto* p = first; p; p = p->next)
        p->assigned = 7;
    plat::expect_dialog("MeterDlgBox", {plat::ui::wait(2), plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(tf_grid_reset_assignments(nullptr, &fixture), 0);
    auto* last = static_cast<GridPoint*>(grid->points->last);
    EXPECT_EQ(last->assigned, 7) << "the walk stopped before the end";
    fixture.probes = ListHead{};
    tf_grids_clear(&fixture.grids);
}

}  // namespace
