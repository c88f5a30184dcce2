// Arc sectorization: the points of quarter arcs and whole circles against the
// exact circle (angles, radius, chord deviation), the circumscribed chain
// against the sector it must enclose (Boost.Geometry), steps that are zero,
// tiny or negative, the deviation preferences and the step they give, and the
// Arc/Circle Style dialog driven by a script.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "model/records.h"
#include "oracles/oracles.h"
#include "tools/tools.h"

#include "frame_ui_fixture.h"

namespace {

// Checks arc, circle and ellipse point generators by turning their vertex lists into plain point
// vectors and measuring angle, radius and chord depth against the exact curve. The circumscribed
// chain is compared by area with a finely sampled sector instead. The second half works on
// settings: a fixture sets known values, a queued script drives the dialog, and the results are
// read from the settings and from the UI log after a mark. Scripts and expected boxes must be
// queued before the dialog is opened, and the mark must be set before a run whose log entries are
// counted.
constexpr double kSctPi = 3.14159265358979323846;

// Copies a generator's result into a vector and hands the list to vtx_list_free, so a call can be
// passed straight in and its pointer must not be used afterwards.
std::vector<DbPoint> sct_points(ListHead* list)
{
    std::vector<DbPoint> out;
    // The count bounds the walk, because vtx_next can lead from the last vertex back to the first.
    // An empty list gives an empty vector.
    const int n = vtx_count(list);
    VertexNode* v = n > 0 ? vtx_first(list) : nullptr;
    for (int i = 0; v && i < n; ++i, v = vtx_next(v))
        out.push_back(vtx_location(v));
    vtx_list_free(list, 1);
    return out;
}

// Angle of p seen from c, in the range 0 up to 360. The casts come before the subtraction so that
// it is done in double and cannot overflow an integer. A point straight below the centre gives -90
// from atan2 and becomes 270.
double sct_deg(DbPoint p, DbPoint c)
{
    double a = std::atan2(double(p.y) - c.y, double(p.x) - c.x) * 180.0 / kSctPi;
    return a < 0 ? a + 360.0 : a;
}

double sct_radius(DbPoint p, DbPoint c) { return std::hypot(double(p.x) - c.x, double(p.y) - c.y); }

// The largest distance of a chord's middle from the circle.
double sct_worst_sagitta(const std::vector<DbPoint>& pts, DbPoint c, double r)
{
    // Starting at 0 means a chord whose middle lies on or outside the circle adds nothing, and
    // fewer than two points give 0. With both ends on the circle the middle is the chord's deepest
    // point, so one sample per chord is enough.
    double worst = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const double mx = (double(pts[i - 1].x) + pts[i].x) / 2, my = (double(pts[i - 1].y) + pts[i].y) / 2;
        worst = std::max(worst, r - std::hypot(mx - c.x, my - c.y));
    }
    return worst;
}

TEST(ToolsSectorize, QuarterArcPointsLieOnTheCircleAtTheirSteps)
{
    // The arc runs from (1000000, 0) to (0, 1000000) about the origin. With step 22 the next point
    // would be at 88 degrees, only 2 short of the end and under 22 / 8 = 2.75, so it is dropped
    // and the last chord spans 24 degrees.
    const DbPoint c{0, 0};
    struct Case {
        const char* name;
        double step;
        std::vector<double> inner;  // degrees of the inner points
    } cases[] = {
        {"step 10", 10.0, {10, 20, 30, 40, 50, 60, 70, 80}},
        {"step 22: nothing within an eighth of a step of the end", 22.0, {22, 44, 66}},
        {"step 45", 45.0, {45}},
        {"step 90: the ends alone", 90.0, {}},
    };
    for (const Case& k : cases) {
        // The arguments are start, end and centre as x, y pairs, then the step in degrees, the
        // flag that leaves out the start, a pointer not used here, and the circumscribe flag.
        const std::vector<DbPoint> pts =
            sct_points(sel_arc_to_points(1000000, 0, 0, 1000000, 0, 0, k.step, 0, nullptr, 0));
        // This has to be an ASSERT, since the lines below index the vector by the expected count.
        ASSERT_EQ(pts.size(), k.inner.size() + 2) << k.name;
        // The two ends are compared exactly: they must be the given points themselves, not values
        // recomputed from an angle and rounded.
        EXPECT_EQ(pts.front().x, 1000000) << k.name;
        EXPECT_EQ(pts.front().y, 0) << k.name;
        EXPECT_EQ(pts.back().x, 0) << k.name;
        EXPECT_EQ(pts.back().y, 1000000) << k.name;
        for (std::size_t i = 0; i < k.inner.size(); ++i) {
            // Rounding both coordinates moves a point by at most about 0.71 units, which at this
            // radius is some 0.00004 degrees, so 1e-4 leaves room for rounding but not for a wrong
            // step.
            EXPECT_NEAR(sct_deg(pts[i + 1], c), k.inner[i], 1e-4) << k.name << " point " << i;
            EXPECT_NEAR(sct_radius(pts[i + 1], c), 1000000.0, 1.5) << k.name << " point " << i;
        }
        // every chord stays within the sagitta of its step (and a unit); the
        // last step may be an eighth longer
        const double step = k.inner.empty() ? 90.0 : k.step * 1.125;
        // For step 22 the bound uses 24.75 degrees, which covers the real last chord of 24. With
        // no inner points the single chord spans the whole 90 degrees.
        EXPECT_LE(sct_worst_sagitta(pts, c, 1e6), 1e6 * (1 - std::cos(step / 2 * kSctPi / 180)) + 1.5) << k.name;
    }
}

TEST(ToolsSectorize, NegativeStepsRunClockwiseAndEqualEndsMakeACircle)
{
    // A centre away from the origin makes the test fail if an angle or radius were taken from the
    // origin instead.
    const DbPoint c{500, -300};
    // clockwise from 0 degrees round to 90: 270 degrees in 27 steps
    std::vector<DbPoint> cw = sct_points(sel_arc_to_points(1000500, -300, 500, 999700, 500, -300, -10.0, 0, nullptr, 0));
    // 270 / 10 = 27 steps have 28 points, both ends counted.
    ASSERT_EQ(cw.size(), 28u);
    // The expected angle falls by 10 per point: 350 for the first inner point, 100 for the last
    // one. The ends are left out because a point at 0 degrees could also read as just under 360.
    for (std::size_t i = 1; i + 1 < cw.size(); ++i)
        EXPECT_NEAR(sct_deg(cw[i], c), std::fmod(360.0 - 10.0 * double(i) + 360.0, 360.0), 1e-4) << i;

    std::vector<DbPoint> circle = sct_points(sel_arc_to_points(1000500, -300, 1000500, -300, 500, -300, 30.0, 0, nullptr, 0));
    // Equal ends mean a full turn, not an empty arc: 360 / 30 = 12 steps, and the start appears
    // again as the thirteenth point.
    ASSERT_EQ(circle.size(), 13u);
    for (std::size_t i = 1; i + 1 < circle.size(); ++i)
        EXPECT_NEAR(sct_deg(circle[i], c), 30.0 * double(i), 1e-4);

    // the start left out: consecutive arcs share their joint once
    std::vector<DbPoint> skipped = sct_points(sel_arc_to_points(1000000, 0, 0, 1000000, 0, 0, 10.0, 1, nullptr, 0));
    // The same quarter has ten points with its start, so nine remain and the first is now the one
    // at 10 degrees.
    ASSERT_EQ(skipped.size(), 9u);
    EXPECT_NEAR(sct_deg(skipped[0], DbPoint{0, 0}), 10.0, 1e-4);
}

TEST(ToolsSectorize, UnusableStepsAndCentredEndsGiveNoList)
{
    // An end that coincides with the centre has no direction from it, so there is no angle to
    // start from or stop at. The first call has its start there, the second its end.
    EXPECT_EQ(sel_arc_to_points(0, 0, 0, 100, 0, 0, 10.0, 0, nullptr, 0), nullptr);
    EXPECT_EQ(sel_arc_to_points(100, 0, 0, 0, 0, 0, 10.0, 0, nullptr, 0), nullptr);
    // All four generators must refuse these steps with a null result. Dividing a sweep by zero,
    // NaN or infinity gives no usable number of points.
    for (double bad : {0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(sel_arc_to_points(100, 0, 0, 100, 0, 0, bad, 0, nullptr, 0), nullptr) << bad;
        EXPECT_EQ(sel_arc_circumscribed(100, 0, 0, 100, 0, 0, bad, 0, nullptr), nullptr) << bad;
        EXPECT_EQ(sel_ellipse_to_points(100, 50, bad), nullptr) << bad;
        EXPECT_EQ(sel_ellipse_arc_to_points(100, 0, 0, 50, 0, 0, bad, 200, 100), nullptr) << bad;
    }
    // a step under 0.01 degree takes 0.01: a quarter in 9000 steps at most
    const std::vector<DbPoint> fine =
        sct_points(sel_arc_to_points(100000000, 0, 0, 100000000, 0, 0, 1e-9, 0, nullptr, 0));
    // 90 / 0.01 = 9000 steps make 9001 points at most. The large radius puts neighbouring points
    // about 17453 units apart, so rounding cannot merge them.
    EXPECT_GT(fine.size(), 8000u);
    EXPECT_LE(fine.size(), 9001u);
    // An ellipse with no width is refused even though its step is a good one.
    EXPECT_EQ(sel_ellipse_to_points(0, 100, 10.0), nullptr);
}

TEST(ToolsSectorize, CircumscribedChainsEncloseTheirSector)
{
    // The enclosure is measured as polygon areas by Boost.Geometry, so the test depends on that
    // oracle.
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    struct Case {
        const char* name;
        DbPoint s, e, c;
        double step;
    } cases[] = {
        {"quarter, 10 degrees", {1000000, 0}, {0, 1000000}, {0, 0}, 10.0},
        {"three quarters, 7 degrees", {300000, 100000}, {100000, -100000}, {100000, 100000}, 7.0},
        {"shallow arc, 40 degrees", {50000, 0}, {0, 50000}, {0, 0}, 40.0},
    };
    for (const Case& k : cases) {
        const std::vector<DbPoint> chain =
            sct_points(sel_arc_circumscribed(k.s.x, k.s.y, k.e.x, k.e.y, k.c.x, k.c.y, k.step, 0, nullptr));
        ASSERT_GE(chain.size(), 3u) << k.name;
        const double r = sct_radius(k.s, k.c);
        oracle::Polygon sector, outer;
        // Both rings begin at the centre, which closes the arc and the chain into pie slices whose
        // areas can be compared.
        sector.outer.push_back({double(k.c.x), double(k.c.y)});
        double a0 = std::atan2(double(k.s.y) - k.c.y, double(k.s.x) - k.c.x);
        double a1 = std::atan2(double(k.e.y) - k.c.y, double(k.e.x) - k.c.x);
        // The sweep has to run counterclockwise from start to end. In the three quarters case
        // atan2 gives 0 and -90 degrees, and adding a turn makes the end 270.
        if (a1 <= a0)
            a1 += 2 * kSctPi;
        // 2001 samples keep this ring within a fraction of a unit of the true arc, so its own
        // chords do not disturb the comparison.
        for (int i = 0; i <= 2000; ++i) {
            const double a = a0 + (a1 - a0) * i / 2000;
            sector.outer.push_back({k.c.x + r * std::cos(a), k.c.y + r * std::sin(a)});
        }
        // Repeating the first point closes the ring; the outer ring is closed the same way below.
        sector.outer.push_back(sector.outer.front());
        outer.outer.push_back({double(k.c.x), double(k.c.y)});
        for (const DbPoint& p : chain)
            outer.outer.push_back({double(p.x), double(p.y)});
        outer.outer.push_back(outer.outer.front());
        oracle::Correct(sector);
        oracle::Correct(outer);
        // rounding to whole units may cut under the circle by a unit at most
        const double outside = oracle::OverlayArea(sector, outer, oracle::Difference);
        // A strip one unit wide along the whole outline has about the perimeter as its area, so
        // this is the one unit of rounding expressed as an area.
        EXPECT_LE(outside, oracle::Perimeter(sector)) << k.name;
        // and the chain hugs the arc: within the sagitta of its step
        const double extra = oracle::Area(outer) - oracle::Area(sector);
        EXPECT_GT(extra, 0.0) << k.name;
        // The sector's area is r * r * angle / 2, so the limit allows the chain 4 percent more
        // than that.
        EXPECT_LT(extra, r * r * (a1 - a0) * 0.02) << k.name;
        // segment middles touch the circle from outside
        for (std::size_t i = 1; i + 1 < chain.size(); ++i)
            EXPECT_GE(sct_radius(chain[i], k.c), r - 1.0) << k.name;
    }
    // the circumscribe flag of the general generator keeps inner points outside too
    const std::vector<DbPoint> flagged =
        sct_points(sel_arc_to_points(1000000, 0, 0, 1000000, 0, 0, 10.0, 0, nullptr, 1));
    // More than three points ensures that the loop below tests inner points and not just the ends.
    ASSERT_GT(flagged.size(), 3u);
    for (const DbPoint& p : flagged)
        EXPECT_GE(sct_radius(p, DbPoint{0, 0}), 1000000.0 - 1.0);
}

TEST(ToolsSectorize, EllipsesAndPointsToward)
{
    const std::vector<DbPoint> ring = sct_points(sel_ellipse_to_points(2000000, 1000000, 10.0));
    // The ring does not repeat its first point, unlike the full circle from the arc generator, so
    // 360 / 10 gives exactly 36.
    ASSERT_EQ(ring.size(), 36u);
    for (const DbPoint& p : ring) {
        // The first two arguments are the full width and height, so dividing by half of each maps
        // the ellipse onto the unit circle, where u * u + v * v is 1.
        const double u = p.x / 1e6, v = p.y / 5e5;
        EXPECT_NEAR(u * u + v * v, 1.0, 1e-5);
    }
    const std::vector<DbPoint> half = sct_points(sel_ellipse_arc_to_points(1000000, 0, -1000000, 0, 0, 0, 30.0, 2000000, 1000000));
    ASSERT_EQ(half.size(), 7u);
    // 180 / 30 = 6 steps give seven points, and the fourth lies at 90 degrees: the top of the
    // ellipse, half its height above the centre.
    EXPECT_EQ(half[3].x, 0);
    EXPECT_EQ(half[3].y, 500000);

    // The third value is the distance to go from the first point toward the second. It may pass
    // the target: 10 along (3, 4) gives (6, 8). With both points equal there is no direction and
    // the first is returned. A distance of 1 toward (1, 1) is 0.707 on each axis and rounds to (1,
    // 1).
    struct Toward {
        std::int32_t x1, y1, t, x2, y2, ex, ey;
    } cases[] = {
        {0, 0, 5, 10, 0, 5, 0},   {0, 0, 5, 0, -10, 0, -5},  {0, 0, 5, 3, 4, 3, 4},  {0, 0, 10, 3, 4, 6, 8},
        {7, 7, 3, 7, 7, 7, 7},    {1, 1, 0, 10, 10, 1, 1},   {0, 0, 1, 1, 1, 1, 1},
    };
    for (const Toward& c : cases) {
        const DbPoint p = sel_point_toward(c.x1, c.y1, c.t, c.x2, c.y2);
        EXPECT_EQ(p.x, c.ex) << c.x2 << "," << c.y2 << " t " << c.t;
        EXPECT_EQ(p.y, c.ey) << c.x2 << "," << c.y2 << " t " << c.t;
    }
}

TEST(ToolsSectorize, StepForDeviation)
{
    // 6350 / 1270000 = 0.005: twice the arc cosine of 0.995, about 11.46 degrees
    EXPECT_NEAR(sel_step_for_deviation(6350, 1270000), 11.4639, 1e-4);
    // No deviation allowed means a step of 0, which the generators refuse with a null list, so a
    // caller must not pass it on unchecked.
    EXPECT_NEAR(sel_step_for_deviation(0, 1000), 0.0, 1e-12);
    // 1 - 5000 / 1000 = -4 is not a cosine, so the result has to be limited to a full turn. A zero
    // radius, which cannot be divided by, gives the same 360.
    EXPECT_NEAR(sel_step_for_deviation(5000, 1000), 360.0, 1e-9);  // beyond the diameter
    EXPECT_NEAR(sel_step_for_deviation(10, 0), 360.0, 1e-9);
    // the chord of that step deviates by the deviation
    const double step = sel_step_for_deviation(1000, 500000);
    // Runs the formula backwards: the depth of a chord spanning that step must return the 1000
    // units asked for.
    EXPECT_NEAR(500000 * (1 - std::cos(step / 2 * kSctPi / 180)), 1000.0, 1e-6);
}

class ToolsSectorizeUi : public frame_ui::Fixture {
protected:
    // The tests below rely on these values: refused input must leave 5.0 in place, and the dialog
    // must show 5.00 and 10.00. The command id only has to differ from 320, which locks part of
    // the dialog.
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        state->current_editor = kEditorCam;
        state->settings->output.sectorize = 0;
        state->settings->output.sect_angle = 5.0;
        state->settings->output.void_sect_angle = 10.0;
        state->settings->modified[kEditorCam] = 0;
        state->command->id = 858;
    }
    std::size_t mark = 0;  // log entries before it belong to earlier runs
    // Call this before each dialog run whose macros or boxes are counted, otherwise entries of the
    // previous loop pass are counted again.
    void start() { mark = plat::ui_log().size(); }
    // Collects the macros logged since the mark, in posting order. An entry without text is
    // represented by its name.
    std::vector<std::string> macro_lines()
    {
        std::vector<std::string> lines;
        for (std::size_t i = mark; i < plat::ui_log().size(); ++i) {
            const plat::UiLogEntry& e = plat::ui_log()[i];
            if (e.kind == "macro")
                lines.push_back(e.text.empty() ? e.name : e.text);
        }
        return lines;
    }
    int boxes()
    {
        int n = 0;
        // The comparison adds 1 for a box entry and 0 for anything else.
        for (std::size_t i = mark; i < plat::ui_log().size(); ++i)
            n += plat::ui_log()[i].kind == "box";
        return n;
    }
};

TEST_F(ToolsSectorizeUi, DeviationPreferencesInDatabaseUnits)
{
    // With nothing written yet the defaults apply. Below, 0.001 reads as 12700 units, so the
    // default of 6350 corresponds to 0.0005.
    EXPECT_NEAR(sel_arc_deviation(), 6350.0, 1e-6);
    EXPECT_NEAR(sel_aper_arc_deviation(), 635.0, 1e-6);
    struct Pref {
        const char* text;
        // Zero, a negative number, plain text and NaN each fall back to the default instead of
        // reaching the step calculation.
        double units;
    } cases[] = {{"0.001", 12700.0}, {"0", 6350.0}, {"-1", 6350.0}, {"abc", 6350.0}, {"nan", 6350.0}};
    for (const Pref& p : cases) {
        ini_write("Preferences", "Arc_Deviation", p.text);
        EXPECT_NEAR(sel_arc_deviation(), p.units, 1e-6) << p.text;
    }
    ini_write("Preferences", "Aper_Arc_Deviation", "0.0001");
    EXPECT_NEAR(sel_aper_arc_deviation(), 1270.0, 1e-6);
}

TEST_F(ToolsSectorizeUi, SettersRefuseWhatTheDialogRefuses)
{
    // The setters take hundredths of a degree, so 1250 is stored as 12.5.
    EXPECT_EQ(sel_set_sectorize(state, 1, 1250), 1);
    EXPECT_EQ(state->settings->output.sectorize, 1);
    EXPECT_NEAR(state->settings->output.sect_angle, 12.5, 1e-12);
    EXPECT_EQ(state->settings->modified[kEditorCam], 1);
    EXPECT_EQ(sect_method(state), 1);
    EXPECT_NEAR(sect_value(state), 12.5, 1e-12);
    // 18000 is 180 degrees, the first value above the range. A refused call returns 0 and keeps
    // the stored 12.5.
    for (int bad : {0, -5, 18000, 36000}) {
        EXPECT_EQ(sel_set_sectorize(state, 0, bad), 0) << bad;
        EXPECT_NEAR(state->settings->output.sect_angle, 12.5, 1e-12) << bad;
        EXPECT_EQ(sel_set_void_sectorize_angle(state, bad), 0) << bad;
    }
    EXPECT_EQ(state->settings->output.sectorize, 0);  // the flag is kept apart from the step
    // 17999 hundredths is the largest value the setter takes.
    EXPECT_EQ(sel_set_void_sectorize_angle(state, 17999), 1);
    EXPECT_NEAR(state->settings->output.void_sect_angle, 179.99, 1e-9);
}

TEST_F(ToolsSectorizeUi, DialogRefusesStepsOutsideTheRange)
{
    for (const char* bad : {"0.005", "180"}) {
        start();
        // The script ticks 1002 first because the angle field 1003 is disabled while that box is
        // clear. After the refused 1998 the window must still exist, and 2 then cancels it.
        plat::expect_dialog("SECTORIZE_DLG", {plat::ui::check(1002), plat::ui::type(1003, bad), plat::ui::click(1998),
                                              plat::ui::call([](plat::HWND d) { EXPECT_TRUE(plat::IsWindow(d)); }),
                                              plat::ui::click(2)});
        plat::expect_box("Sectorization angle must be greater than 0.01 and less than 180 degrees!",
                         plat::kDefaultButton);
        EXPECT_EQ(sel_sectorize_dialog(state), 0) << bad;
        EXPECT_NEAR(state->settings->output.sect_angle, 5.0, 1e-12) << bad;
        EXPECT_EQ(boxes(), 1) << bad;
        // Refused input followed by a cancel must post nothing, so no setting can change later
        // through a queued macro.
        EXPECT_TRUE(macro_lines().empty()) << bad;
    }
}

TEST_F(ToolsSectorizeUi, DialogAcceptsTheRangeEndsAndPostsTheChanges)
{
    struct Case {
        const char* angle;
        const char* void_angle;
        double stored;
        double stored_void;
    } cases[] = {{"0.01", "179.99", 0.01, 179.99}, {"179.99", "0.01", 179.99, 0.01}};
    // The second case swaps the values, so both fields meet both ends of the range and both angles
    // change again, which keeps the result at 1.
    for (const Case& c : cases) {
        start();
        plat::expect_dialog("SECTORIZE_DLG", {plat::ui::check(1002), plat::ui::type(1003, c.angle),
                                              plat::ui::type(1004, c.void_angle), plat::ui::click(1998)});
        EXPECT_EQ(sel_sectorize_dialog(state), 1) << c.angle;
        EXPECT_EQ(state->settings->output.sectorize, 1);
        EXPECT_NEAR(state->settings->output.sect_angle, c.stored, 1e-9) << c.angle;
        EXPECT_NEAR(state->settings->output.void_sect_angle, c.stored_void, 1e-9) << c.angle;
        EXPECT_EQ(boxes(), 0);
        const std::vector<std::string> lines = macro_lines();
        ASSERT_EQ(lines.size(), 3u) << c.angle;
        // rfind with position 0 is a prefix test; what follows the @ is not compared. The order
        // counts: both setters come before edit_sectorize@.
        EXPECT_EQ(lines[0].rfind("setsectorize@", 0), 0u);
        EXPECT_EQ(lines[1].rfind("set_polygon_sectorize_angle@", 0), 0u);
        EXPECT_EQ(lines[2].rfind("edit_sectorize@", 0), 0u);
    }
    // nothing changed: only the apply is posted, and the result is 0
    start();
    plat::expect_dialog("SECTORIZE_DLG", {plat::ui::click(1998)});
    EXPECT_EQ(sel_sectorize_dialog(state), 0);
    EXPECT_EQ(macro_lines(), std::vector<std::string>{"edit_sectorize@"});
}

TEST_F(ToolsSectorizeUi, DialogShowsAndTogglesTheStoredSettings)
{
    state->settings->output.sectorize = 1;
    plat::expect_dialog("SECTORIZE_DLG",
                        {plat::ui::call([](plat::HWND d) {
                             EXPECT_EQ(frame_ui::item_text(d, 1003), "5.00");
                             EXPECT_EQ(frame_ui::item_text(d, 1004), "10.00");
                             EXPECT_TRUE(plat::IsDlgButtonChecked(d, 1002));
                             EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(d, 1003)));
                         }),
                         plat::ui::check(1002, false), plat::ui::call([](plat::HWND d) {
                             // Clearing the box must disable the angle field and control 1006 at
                             // once, while the dialog is open.
                             EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(d, 1003)));
                             EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(d, 1006)));
                         }),
                         plat::ui::type(1004, "33"), plat::ui::key(plat::VK_RETURN), plat::ui::call([](plat::HWND d) {
                             EXPECT_TRUE(plat::IsWindow(d));  // Enter does not apply
                         }),
                         plat::ui::click(2)});
    // The typed 33 is dropped by the cancel, so the result is 0 and the stored 10 stays.
    EXPECT_EQ(sel_sectorize_dialog(state), 0);
    EXPECT_NEAR(state->settings->output.void_sect_angle, 10.0, 1e-12);

    // during Edit > Change > Sectorize only the step is asked for
    state->command->id = 320;
    // The flag is cleared on purpose: for command 320 the dialog shows the box ticked and locked
    // all the same, and accepting it stores the flag as 1.
    state->settings->output.sectorize = 0;
    plat::expect_dialog("SECTORIZE_DLG", {plat::ui::call([](plat::HWND d) {
                                              char caption[64] = {};
                                              plat::GetWindowText(d, caption, sizeof caption);
                                              EXPECT_STREQ(caption, "Sectorize");
                                              EXPECT_TRUE(plat::IsDlgButtonChecked(d, 1002));
                                              EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(d, 1002)));
                                              EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(d, 1004)));
                                          }),
                                          plat::ui::type(1003, "15"), plat::ui::click(1998)});
    EXPECT_EQ(sel_sectorize_dialog(state), 1);
    EXPECT_EQ(state->settings->output.sectorize, 1);
    EXPECT_NEAR(state->settings->output.sect_angle, 15.0, 1e-12);
    EXPECT_NEAR(state->settings->output.void_sect_angle, 10.0, 1e-12);
}

}  // namespace
