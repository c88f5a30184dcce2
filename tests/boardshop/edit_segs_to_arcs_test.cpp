// Segments to arcs: the arc finder's runs (even segments, sweep limits of
// short runs, repeated points, merging across a short bridge) against a
// numpy circle fit, and the conversion of selected lines and of a layer.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "edit/lines/arc_finder.h"
#include "geobase/python_oracle.h"

#include "edit_change_fixture.h"

namespace {

using edit_add_test::kMil;

constexpr double kPi = 3.14159265358979323846;

// points on a circle: from start_deg, count steps of step_deg each
std::vector<S2aPoint> circle_points(double cx, double cy, double r, double start_deg, double step_deg, int steps)
{
    std::vector<S2aPoint> out;
    for (int k = 0; k <= steps; ++k) {
        const double a = (start_deg + k * step_deg) * kPi / 180.0;
        out.push_back(S2aPoint{std::int32_t(std::lround(cx + r * std::cos(a))),
                               std::int32_t(std::lround(cy + r * std::sin(a))), 0});
    }
    return out;
}

// numpy's least-squares circle through the points: cx, cy, r
std::vector<double> numpy_circle(const std::vector<S2aPoint>& points)
{
    static const char* const kScript = R"PY(
import sys
import numpy as np
pts = np.loadtxt(sys.argv[1], ndmin=2)
x, y = pts[:, 0], pts[:, 1]
a = np.column_stack([2 * x, 2 * y, np.ones(len(x))])
sol = np.linalg.lstsq(a, x * x + y * y, rcond=None)[0]
cx, cy = sol[0], sol[1]
print('%.6f %.6f %.6f' % (cx, cy, np.sqrt(sol[2] + cx * cx + cy * cy)))
)PY";
    std::ostringstream in;
    for (const S2aPoint& p : points)
        in << p.x << ' ' << p.y << '\n';
    std::istringstream out(oracle::RunPython(kScript, in.str()));
    std::vector<double> v;
    for (double d; out >> d;)
        v.push_back(d);
    return v;
}

TEST(ArcFinder, TwelveSegmentCircleIsOneFullArcOnTheNumpyFit)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "python3 is not available: skipped";
    if (oracle::RunPython("import numpy\nprint('ok')\n", "").rfind("ok", 0) != 0)
        GTEST_SKIP() << "numpy (python3-numpy) is not available: skipped";
    std::vector<S2aPoint> p = circle_points(1000001.0, -2000003.0, 500 * kMil, 0.0, 30.0, 12);
    p.back() = p.front();  // closed
    // a closed run is fitted on the diameter from its first point: the
    // circumscribed type's middle point lies opposite it
    for (int type : {kS2aCircumscribed}) {
        ASSERT_EQ(s2a_find_arcs(p.data(), int(p.size()), type, 5 * kMil), 1) << type;
        EXPECT_EQ(p.front().mark, kS2aStart);
        EXPECT_EQ(p.back().mark, kS2aEnd);
        for (std::size_t k = 1; k + 1 < p.size(); ++k)
            EXPECT_EQ(p[k].mark, kS2aInside) << k;
        ArcGeom arc{};
        ASSERT_EQ(s2a_fit_arc(p.data(), 0, 12, type, &arc), 1);
        EXPECT_EQ(arc.sx, arc.ex);
        EXPECT_EQ(arc.sy, arc.ey);
        const std::vector<double> fit = numpy_circle(std::vector<S2aPoint>(p.begin(), p.end() - 1));
        ASSERT_EQ(fit.size(), 3u);
        EXPECT_NEAR(arc.cx, fit[0], 1.0) << type;
        EXPECT_NEAR(arc.cy, fit[1], 1.0) << type;
        EXPECT_NEAR(geo_distance(arc.cx, arc.cy, arc.sx, arc.sy), fit[2], 1.0) << type;
    }
}

TEST(ArcFinder, RunsAcceptedAndRefused)
{
    struct Case {
        const char* name;
        std::vector<S2aPoint> points;
        int accepted;  // the whole run is one arc
    };
    std::vector<S2aPoint> eight = circle_points(0, 0, 400 * kMil, 10.0, 45.0, 8);
    eight.back() = eight.front();
    // chords 10, 10, 10 and 6 mil on a circle of 40 mil
    std::vector<S2aPoint> uneven;
    {
        const double r = 40.0 * kMil;
        double a = 0.0;
        uneven.push_back(S2aPoint{std::int32_t(std::lround(r)), 0, 0});
        for (double chord : {10.0, 10.0, 10.0, 6.0}) {
            a += 2.0 * std::asin(chord * kMil / (2.0 * r));
            uneven.push_back(
                S2aPoint{std::int32_t(std::lround(r * std::cos(a))), std::int32_t(std::lround(r * std::sin(a))), 0});
        }
    }
    std::vector<S2aPoint> repeated(6, S2aPoint{5 * kMil, 5 * kMil, 0});
    std::vector<S2aPoint> straight;
    for (int k = 0; k < 6; ++k)
        straight.push_back(S2aPoint{k * 10 * kMil, 0, 0});
    std::vector<S2aPoint> stray = circle_points(0, 0, 400 * kMil, 0.0, 10.0, 6);
    stray[2] = circle_points(0, 0, 406 * kMil, 20.0, 0.0, 0)[0];  // 6 mil off the circle
    const Case cases[] = {
        {"4 x 60 degrees", circle_points(0, 0, 800 * kMil, 15.0, 60.0, 4), 1},
        {"4 x 61 degrees", circle_points(0, 0, 800 * kMil, 15.0, 61.0, 4), 0},
        {"4 x 60 degrees clockwise", circle_points(0, 0, 800 * kMil, 15.0, -60.0, 4), 1},
        {"4 x 61 degrees clockwise", circle_points(0, 0, 800 * kMil, 15.0, -61.0, 4), 0},
        {"5 x 55 degrees", circle_points(0, 0, 800 * kMil, 0.0, 55.0, 5), 1},
        {"5 x 56 degrees", circle_points(0, 0, 800 * kMil, 0.0, 56.0, 5), 0},
        {"8 x 45 degrees: the closed octagon", eight, 0},
        {"9 x 35 degrees: no limit past 8 segments", circle_points(0, 0, 800 * kMil, 0.0, 35.0, 9), 1},
        {"segments 10, 10, 10, 6", uneven, 0},
        {"repeated points only", repeated, 0},
        {"straight", straight, 0},
        {"a point off by more than the tolerance", stray, 0},
    };
    for (const Case& k : cases) {
        std::vector<S2aPoint> p = k.points;
        EXPECT_EQ(s2a_run_is_arc(p.data(), 0, int(p.size()) - 1, kS2aCircumscribed, 5 * kMil), k.accepted)
            << k.name;
        // the finder marks the whole run as one arc exactly when the run is one
        const int found = s2a_find_arcs(p.data(), int(p.size()), kS2aCircumscribed, 5 * kMil);
        const bool whole = found == 1 && p.front().mark == kS2aStart && p.back().mark == kS2aEnd;
        EXPECT_EQ(whole, k.accepted == 1) << k.name;
    }
}

TEST(ArcFinder, TwoArcsAcrossAShortBridgeMerge)
{
    // six 10-degree segments, a bridge of two 2-degree ones, six more
    std::vector<S2aPoint> p = circle_points(0, 0, 500 * kMil, 0.0, 10.0, 6);
    for (const S2aPoint& q : circle_points(0, 0, 500 * kMil, 62.0, 2.0, 1))
        p.push_back(q);
    for (const S2aPoint& q : circle_points(0, 0, 500 * kMil, 74.0, 10.0, 5))
        p.push_back(q);
    const int n = int(p.size());
    ASSERT_EQ(n, 15);
    EXPECT_EQ(s2a_find_arcs(p.data(), n, kS2aCircumscribed, 5 * kMil), 1);
    EXPECT_EQ(p[0].mark, kS2aStart);
    for (int k = 1; k < n - 1; ++k)
        EXPECT_EQ(p[k].mark, kS2aInside) << k;
    EXPECT_EQ(p[n - 1].mark, kS2aEnd);
}

class EditSegsToArcs : public edit_change_test::Fixture {
protected:
    void SetUp() override
    {
        edit_change_test::Fixture::SetUp();
        // D-code 0: round 10 mil, so the tolerance is a fortieth: 0.25 mil
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 0, 1, 10 * kMil, 0, 0.0, nullptr, nullptr), 0);
    }
    Item* line(const std::vector<S2aPoint>& points)
    {
        ListHead* v = vtx_list_new();
        for (const S2aPoint& p : points)
            vtx_append(v, p.x, p.y, 0);
        const DrawAttr a{top, 0, 0x80, -1};
        undo_push_recording(0);
        Item* i = itm_add_line(state, dsn_item_list(state), v, &a, nullptr, 1);
        undo_pop_recording();
        return i;
    }
    Item* arc(std::int32_t cx, std::int32_t cy, std::int32_t r, double from_deg, double to_deg)
    {
        const DrawAttr a{top, 0, 0x80, -1};
        auto at = [&](double d, bool y) {
            const double rad = d * kPi / 180.0;
            return std::int32_t(std::lround(y ? cy + r * std::sin(rad) : cx + r * std::cos(rad)));
        };
        undo_push_recording(0);
        Item* i = itm_add_arc(state, dsn_item_list(state), cx, cy, r, at(from_deg, false), at(from_deg, true),
                              at(to_deg, false), at(to_deg, true), &a, nullptr, 1);
        undo_pop_recording();
        return i;
    }
    std::vector<Item*> of_kind(int kind)
    {
        std::vector<Item*> out;
        for (Item* i : items())
            if (itm_kind(i) == kind)
                out.push_back(i);
        return out;
    }
};

TEST_F(EditSegsToArcs, SelectedCircleBecomesOneArcInOneUndoStep)
{
    std::vector<S2aPoint> p = circle_points(0, 0, 300 * kMil, 0.0, 30.0, 12);
    p.back() = p.front();
    Item* ring = line(p);
    // 4 vertices on a circle elsewhere: never converted
    Item* short_line = line(circle_points(2000 * kMil, 0, 300 * kMil, 0.0, -30.0, 3));
    edit_sel_add(state, ref_make_item(dsn_item_list(state), ring));
    edit_sel_add(state, ref_make_item(dsn_item_list(state), short_line));
    play("edit_segments_to_arcs@ 0\n");
    const std::vector<Item*> arcs = of_kind(kItemArc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0]->u.arc.sx, arcs[0]->u.arc.ex);
    EXPECT_EQ(arcs[0]->u.arc.sy, arcs[0]->u.arc.ey);
    EXPECT_NEAR(arcs[0]->u.arc.r, 300.0 * kMil, 2.0);
    EXPECT_EQ(of_kind(kItemLine), std::vector<Item*>{short_line});
    EXPECT_EQ(selection.first, nullptr);
    undo_take_back(state);
    EXPECT_TRUE(of_kind(kItemArc).empty());
    EXPECT_EQ(of_kind(kItemLine).size(), 2u);
}

TEST_F(EditSegsToArcs, StraightStretchesStayAndAnArcAtTheEndLeavesNoPiece)
{
    // two straight segments, then six 10-degree segments ending the line
    std::vector<S2aPoint> p{{-200 * kMil, -100 * kMil, 0}};
    for (const S2aPoint& q : circle_points(-100 * kMil, 500 * kMil, 500 * kMil, -90.0, 10.0, 6))
        p.push_back(q);  // from (-100, 0) mil
    line(p);
    ListHead refs{};
    ref_make_item_to(&refs, dsn_item_list(state), of_kind(kItemLine)[0]);
    ASSERT_EQ(s2a_convert_lines(state, &refs, kS2aCircumscribed, 1, 1 * kMil), 1);
    ref_release_list(&refs);
    const std::vector<Item*> lines = of_kind(kItemLine), arcs = of_kind(kItemArc);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(mils(itm_vertices(lines[0])), (edit_add_test::Mils{{-200, -100}, {-100, 0}}));
    EXPECT_EQ(arcs[0]->u.arc.sx, p[1].x);
    EXPECT_EQ(arcs[0]->u.arc.ex, p.back().x);
    EXPECT_EQ(arcs[0]->u.arc.ey, p.back().y);
}

TEST_F(EditSegsToArcs, ArcTypeMacroAndLayerWideMergeAndAbsorb)
{
    play("set_arc_conv_type@ 2\n");
    EXPECT_EQ(s2a_arc_type(), 2);
    // two continuing arcs of one circle and a line whose vertices follow it
    arc(0, 0, 400 * kMil, 0.0, 40.0);
    arc(0, 0, 400 * kMil, 40.0, 80.0);
    line(circle_points(0, 0, 400 * kMil, 80.0, 10.0, 2));
    ASSERT_EQ(s2a_convert_layer(state, top, 2, 1 * kMil), 1);
    const std::vector<Item*> arcs = of_kind(kItemArc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_TRUE(of_kind(kItemLine).empty());
    const double start = std::atan2(arcs[0]->u.arc.sy, arcs[0]->u.arc.sx) * 180.0 / kPi;
    const double end = std::atan2(arcs[0]->u.arc.ey, arcs[0]->u.arc.ex) * 180.0 / kPi;
    EXPECT_NEAR(start, 0.0, 0.01);
    EXPECT_NEAR(end, 100.0, 0.01);
    play("set_arc_conv_type@ 0\n");
}

}  // namespace

namespace {

TEST_F(EditSegsToArcs, CommandConvertsAPickedLineAndAWindowAfterTheQuestion)
{
    std::vector<S2aPoint> p = circle_points(0, 0, 300 * kMil, 0.0, 30.0, 12);
    p.back() = p.front();
    line(p);
    // single pick: the conversion is posted at once
    cmd_start(state, 379);
    EXPECT_EQ(status(), "Segments->Arc: Select Line, Right Button: Cancel ...");
    std::size_t from = plat::ui_log().size();
    click(300 * kMil, 0, kEventPoint);
    EXPECT_EQ(posted(from), std::vector<std::string>{"edit_segments_to_arcs@ 0"});
    EXPECT_EQ(of_kind(kItemArc).size(), 1u);
    click(0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    // window: two corners, then the right button asks
    std::vector<S2aPoint> q = circle_points(2000 * kMil, 0, 300 * kMil, 0.0, 30.0, 12);
    q.back() = q.front();
    line(q);
    state->session->select_mode |= 0x80;
    cmd_start(state, 379);
    EXPECT_EQ(status(), "Segments->Arc: Select Search Area, Right Button: Cancel ...");
    click(1600 * kMil, -400 * kMil, kEventPoint);
    EXPECT_EQ(status(), "Segments->Arc: Select Second Corner of Search Area...");
    click(2400 * kMil, 400 * kMil, kEventPoint);
    EXPECT_EQ(status(), "Segments->Arc: Cntl: Add/Delete, Right Button: Process...");
    from = plat::ui_log().size();
    plat::expect_box("Convert any segmented arcs in the selected items to true arcs?", plat::IDOK);
    click(0, 0, kEventBack);
    // back to the first corner: object snap off again
    EXPECT_EQ(posted(from), (std::vector<std::string>{"edit_segments_to_arcs@ 0", "setsnap@ 0"}));
    EXPECT_EQ(of_kind(kItemArc).size(), 2u);
    EXPECT_TRUE(of_kind(kItemLine).empty());
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(state->session->select_mode & 0x80, 0x80);
    state->session->select_mode &= ~0x80;
}

}  // namespace
