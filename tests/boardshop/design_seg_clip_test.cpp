// Segment clipping to a window: region codes, the clipping cases, and random
// segments against shapely's intersection of the segment with the box.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "aperture_shape_util.h"
#include "design/design.h"
#include "test_tools.h"

namespace {

// One table row: a segment as x0, y0, x1, y1, the expected return value, and the expected ends in
// the same order. Rows expecting 0 leave out zeroed, and it is not compared.
struct SegClipCase {
    const char* what;
    std::int32_t in[4];
    int result;
    std::int32_t out[4];  // checked when the result is 1
};

}  // namespace

TEST(SegClip, RegionCodesCountTheEdgesAsInside)
{
    // The window takes its low x and y, then its high x and y. The codes are bits: 1 left, 2
    // right, 4 below, 8 above, so (-11, -21) gives 1 + 4 = 5. The coordinates are doubles, so half
    // a unit outside already counts.
    clip_set_window(-10, -20, 30, 40);
    struct {
        double x, y;
        int code;
    } rows[] = {
        {0, 0, 0},       {-10, -20, 0},  {30, 40, 0},    {-10.5, 0, 1}, {30.5, 0, 2},  {0, -20.5, 4},
        {0, 40.5, 8},    {-11, -21, 5},  {-11, 41, 9},   {31, -21, 6},  {31, 41, 10}, {-10, 40, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(clip_region_code(r.x, r.y), r.code) << r.x << ' ' << r.y;
}

TEST(SegClip, Cases)
{
    // clip_segment takes only the segment; the window is state set beforehand, so each test sets
    // its own and does not depend on the order in which tests run.
    clip_set_window(0, -10, 10, 10);
    const SegClipCase cases[] = {
        {"inside stays", {1, 2, 9, -3}, 1, {1, 2, 9, -3}},
        {"on the edges stays", {0, -10, 10, 10}, 1, {0, -10, 10, 10}},
        {"wholly left, vertical", {-5, -3, -5, 8}, 0, {}},
        {"wholly above", {-5, 11, 20, 30}, 0, {}},
        {"left to right", {-7, 4, 13, 4}, 1, {0, 4, 10, 4}},
        {"right to left", {13, -4, -7, -4}, 1, {10, -4, 0, -4}},
        {"bottom to top", {5, -30, 5, 25}, 1, {5, -10, 5, 10}},
        // y at x = 0 is -2.7 and 2.7: truncated toward zero, not rounded
        {"truncated toward zero below", {-3, 0, 7, -9}, 1, {0, -2, 7, -9}},
        {"truncated toward zero above", {-3, 0, 7, 9}, 1, {0, 2, 7, 9}},
        // the left edge is met below the window: then moved up to the bottom
        {"through a corner's region", {-2, -20, 8, 0}, 1, {3, -10, 8, 0}},
        {"passing the corner outside", {-4, 9, 2, 15}, 0, {}},
        {"one point on the edge", {-5, 15, 5, 5}, 1, {0, 10, 5, 5}},
    };
    // In the corner row the line has slope 2, so x = 0 is met at y = -16, below the window; moving
    // on to y = -10 gives x = 3. In the row passing the corner outside, the end codes 1 and 8
    // share no bit, so only the crossing (0, 13) shows that it misses.
    for (const SegClipCase& c : cases) {
        // The clipped ends are written back into the arguments, so a copy is passed and the table
        // row stays intact for the comparison.
        std::int32_t v[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        int result = clip_segment(v[0], v[1], v[2], v[3]);
        EXPECT_EQ(result, c.result) << c.what;
        if (result == 1 && c.result == 1) {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(v[i], c.out[i]) << c.what << " value " << i;
        }
    }
}

TEST(SegClip, AWhollyOutsideSegmentKeepsItsValues)
{
    // both end points left of the window: refused before any division
    clip_set_window(0, 0, 100, 100);
    // The x difference is 0, so a division by it must not be reached. The end codes, 5 and 9,
    // share the left bit, which is enough to refuse the segment.
    std::int32_t v[4] = {-5, -50, -5, 150};
    EXPECT_EQ(clip_segment(v[0], v[1], v[2], v[3]), 0);
    EXPECT_EQ(v[0], -5);
    EXPECT_EQ(v[1], -50);
    EXPECT_EQ(v[2], -5);
    EXPECT_EQ(v[3], 150);
}

namespace {

// Prints one line per segment, in input order: E and the distance to the box, or L with the
// distance and both clipped ends. Touching at a single point is no LineString, so it is reported
// as E with distance 0.
const char* const kSegClipOracle = R"PY(
import sys
from shapely.geometry import LineString, box
lines = open(sys.argv[1]).read().split('\n')
x0, y0, x1, y1 = map(float, lines[0].split())
b = box(x0, y0, x1, y1)
for line in lines[1:]:
    if not line.strip():
        continue
    ax, ay, bx, by = map(float, line.split())
    s = LineString([(ax, ay), (bx, by)])
    d = s.distance(b)
    g = s.intersection(b)
    if g.is_empty or g.geom_type != 'LineString':
        print('E', d)
    else:
        c = list(g.coords)
        print('L', d, c[0][0], c[0][1], c[-1][0], c[-1][1])
)PY";

}  // namespace

TEST(SegClip, RandomSegmentsMatchShapelysIntersection)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    const std::int32_t window[4] = {-3000, -2000, 5000, 7000};
    std::mt19937 rng(6135);
    // Both ranges reach 9000 units past the window on either side, which mixes segments that are
    // inside, crossing and missing.
    std::uniform_int_distribution<std::int32_t> xs(-12000, 14000), ys(-11000, 16000);
    std::vector<std::vector<std::int32_t>> segments;
    for (int i = 0; i < 4000; ++i)
        segments.push_back({xs(rng), ys(rng), xs(rng), ys(rng)});
    // axis-parallel ones too, on and beside the edges
    segments.push_back({-3000, -9000, -3000, 9000});
    segments.push_back({-3001, -9000, -3001, 9000});
    segments.push_back({-9000, 7000, 9000, 7000});
    apt_test::Dir dir;
    std::string input = dir.file("segments.txt");
    {
        // The block closes the stream, so the file is complete on disk before Python opens it.
        std::ofstream out(input);
        out << window[0] << ' ' << window[1] << ' ' << window[2] << ' ' << window[3] << '\n';
        for (const auto& s : segments)
            out << s[0] << ' ' << s[1] << ' ' << s[2] << ' ' << s[3] << '\n';
    }
    std::string script = dir.file("oracle.py");
    std::ofstream(script) << kSegClipOracle;
    // Error output is merged into the result, so a Python failure breaks the parsing below and its
    // text appears in the assertion message.
    std::string result = apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + input + "' 2>&1");
    std::istringstream lines(result);
    clip_set_window(window[0], window[1], window[2], window[3]);
    int crossing = 0;
    for (const auto& s : segments) {
        std::string kind;
        double distance = 0;
        // Results are matched to segments by position alone, so a line that cannot be read ends
        // the test instead of shifting the later pairs.
        ASSERT_TRUE(lines >> kind >> distance) << result;
        double e[4] = {0, 0, 0, 0};
        if (kind == "L") {
            ASSERT_TRUE(lines >> e[0] >> e[1] >> e[2] >> e[3]) << result;
        }
        std::int32_t v[4] = {s[0], s[1], s[2], s[3]};
        int got = clip_segment(v[0], v[1], v[2], v[3]);
        std::ostringstream label;
        label << s[0] << ' ' << s[1] << ' ' << s[2] << ' ' << s[3];
        if (kind == "E") {
            // a segment passing within a unit of a corner may keep a point
            if (distance > 1.0) {
                EXPECT_EQ(got, 0) << label.str();
            }
            continue;
        }
        ++crossing;
        ASSERT_EQ(got, 1) << label.str();
        // shapely keeps the segment's direction; the clipped ends lie
        // within a unit of the exact ones on each axis
        for (int i = 0; i < 4; ++i)
            EXPECT_LT(std::fabs(v[i] - e[i]), 1.0) << label.str() << " value " << i;
        // Being within a unit of the exact point would still allow an end just outside; here each
        // x, y pair must lie in the window, edges included.
        for (int i = 0; i < 4; i += 2) {
            EXPECT_GE(v[i], window[0]) << label.str();
            EXPECT_LE(v[i], window[2]) << label.str();
            EXPECT_GE(v[i + 1], window[1]) << label.str();
            EXPECT_LE(v[i + 1], window[3]) << label.str();
        }
    }
    // Keeps the test from passing on misses alone, which would leave the clipped coordinates
    // unchecked.
    EXPECT_GT(crossing, 500);
}
