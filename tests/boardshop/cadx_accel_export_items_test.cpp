// ACCEL ASCII export of drawn items: the anchor of upper-left justified
// texts at every angle, mirrored or not, and arcs and circles with their
// start and sweep angles.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "cadx/accel_export.h"
#include "cadx/accel_internal.h"
#include "cadx_accel_test_util.h"
#include "checks/checks.h"
#include "design_fixture.h"
#include "model/model.h"

namespace {

// Checks the geometry of text anchors and arc angles first, then the text written for arcs, lines,
// rectangles and polygons. The writers share the global g_accelx, whose ox and oy are subtracted
// from positions before 12700 units become one mil. Tests change that origin, so the fixture's
// SetUp returns it to zero. Output goes to a temporary file and is compared as a whole, blanks
// included.
TEST(AccelTextAnchor, CornersAndTurnedBoxes)
{
    const Box box{1000, 3000, 9000, 2000};  // left, top, right, bottom
    // The box is 8000 wide and 1000 high. At 30 degrees the anchor is on the left edge, 1000 * sin
    // 30 = 500 below the top. Mirrored, it is on the right edge, 8000 * sin 30 = 4000 below the
    // top, so y becomes -1000, outside the box.
    const struct {
        double angle;
        int mirrored;
        std::int32_t x, y;
    } cases[] = {
        {0, 0, 1000, 3000},    {0, 1, 9000, 3000},   {360, 0, 1000, 3000}, {90, 0, 1000, 2000},
        {90, 1, 9000, 2000},   {180, 0, 9000, 2000}, {180, 1, 1000, 2000}, {270, 0, 9000, 3000},
        {270, 1, 1000, 3000},  {90.0005, 0, 1000, 2000},
        {30, 0, 1000, 2500},   {30, 1, 9000, -1000}, {120, 0, 5000, 2000}, {120, 1, 8500, 2000},
        {200, 0, 9000, 2342},  {200, 1, 1000, 4736}, {300, 0, 5000, 3000}, {300, 1, 1500, 3000},
    };
    for (const auto& c : cases) {
        const DbPoint p = accel_text_anchor(box, c.mirrored, c.angle);
        EXPECT_EQ(p.x, c.x) << c.angle << " " << c.mirrored;
        EXPECT_EQ(p.y, c.y) << c.angle << " " << c.mirrored;
    }
}

TEST(AccelArcAngles, StartAndSweepAboveZero)
{
    // A start on the positive x axis is given as 360, not 0, and equal end points mean a full
    // circle. An arc across that axis wraps: from 350 to 10 the sweep is 10 - 350 + 360 = 20.
    const struct {
        const char* name;
        std::int32_t sx, sy, ex, ey;
        double start, sweep;
    } cases[] = {
        {"circle", 100, 0, 100, 0, 360, 360},
        {"quarter from 0", 100, 0, 0, 100, 360, 90},
        {"across 0", 98481, -17365, 98481, 17365, 350, 20},
        {"three quarters", 0, 100, 100, 0, 90, 270},
        {"from 180", -100, 0, 0, -100, 180, 90},
    };
    for (const auto& c : cases) {
        double start = 0, sweep = 0;
        accel_arc_angles(0, 0, c.sx, c.sy, c.ex, c.ey, &start, &sweep);
        EXPECT_NEAR(start, c.start, 0.001) << c.name;
        EXPECT_NEAR(sweep, c.sweep, 0.001) << c.name;
    }
}

class AccelExportItems : public accel_test::WriterTest {
protected:
    void SetUp() override
    {
        accel_test::WriterTest::SetUp();
        g_accelx.ox = g_accelx.oy = 0;
    }
};

TEST_F(AccelExportItems, CirclesAndArcsWithTheirNet)
{
    std::FILE* f = std::tmpfile();
    const AccelArc circle{1270000, 1270000, 635000, 1905000, 1270000, 1905000, 1270000};
    ASSERT_EQ(accel_write_arc(f, circle, 127000, nullptr, 4), 0);
    EXPECT_EQ(accel_test::text_of(f),
              "    (ARC (PT 100 100) (RADIUS 50) (STARTANGLE 360.000000) (SWEEPANGLE 360.000000) (WIDTH 10) )\n");
    std::fclose(f);
    NetRec* gnd = net_find_or_create(state, "GND");
    // The origin moves the centre to 100 - 10 = 90 and 100 + 10 = 110 mil but leaves the radius at
    // 50.
    g_accelx.ox = 127000;
    g_accelx.oy = -127000;
    f = std::tmpfile();
    const AccelArc quarter{1270000, 1270000, 635000, 1270000, 1905000, 635000, 1270000};
    ASSERT_EQ(accel_write_arc(f, quarter, 12700, gnd, 2), 0);
    EXPECT_EQ(accel_test::text_of(f),
              "  (ARC (PT 90 110) (RADIUS 50) (STARTANGLE 90.000000) (SWEEPANGLE 90.000000) (WIDTH 1)"
              " (NETNAMEREF \"GND\"))\n");
    std::fclose(f);
}

TEST_F(AccelExportItems, LinesRectanglesAndPolygons)
{
    ListHead* path = vtx_list_new();
    // The third point is less than 0.05 mil from the second in x and y, so both become (10, 0) and
    // the piece between them is dropped: four points give two lines.
    for (const auto& p : {std::pair{0, 0}, {127000, 0}, {127500, 600}, {127000, 254000}})
        vtx_append(path, p.first, p.second, 0);
    NetRec* gnd = net_find_or_create(state, "GND");
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(accel_write_segments(f, path, 12700, gnd, 2), 0);
    EXPECT_EQ(accel_test::text_of(f),
              "  (LINE (PT 0 0) (PT 10 0) (WIDTH 1) (NETNAMEREF \"GND\"))\n"
              "  (LINE (PT 10 0) (PT 10 20) (WIDTH 1) (NETNAMEREF \"GND\"))\n");
    std::fclose(f);

    f = std::tmpfile();
    ASSERT_EQ(accel_write_rect(f, Box{0, 254000, 127000, 0}, 12700, nullptr, 0), 0);
    EXPECT_EQ(accel_test::text_of(f),
              "(LINE (PT 0 0) (PT 0 20) (WIDTH 1) )\n"
              "(LINE (PT 0 20) (PT 10 20) (WIDTH 1) )\n"
              "(LINE (PT 0 0) (PT 10 0) (WIDTH 1) )\n"
              "(LINE (PT 10 0) (PT 10 20) (WIDTH 1) )\n");
    std::fclose(f);

    vtx_append(path, 0, 0, 0);  // closed
    g_accelx.ox = -127000;
    f = std::tmpfile();
    // Points are written from last to first, without the repeated closing point or the near
    // duplicate, and the origin of -127000 adds 10 to each x.
    ASSERT_EQ(accel_write_poly(f, path, kAoPoly, 4, gnd, 1), 0);
    EXPECT_EQ(accel_test::text_of(f),
              "    (POLY\n"
              "      (PT 10 0)\n"
              "      (PT 20 20)\n"
              "      (PT 20 0)\n"
              " (NETNAMEREF \"GND\")    )\n");
    std::fclose(f);
    vtx_list_free(path, 1);
    ListHead* empty = vtx_list_new();
    f = std::tmpfile();
    // An empty path is no error: nothing is written and the result is 0.
    EXPECT_EQ(accel_write_poly(f, empty, kAoPoly, 4, nullptr, 0), 0);
    EXPECT_EQ(accel_write_segments(f, empty, 1, nullptr, 0), 0);
    EXPECT_EQ(accel_test::text_of(f), "");
    std::fclose(f);
    vtx_list_free(empty, 1);
}

}  // namespace
