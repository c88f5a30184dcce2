// Matrix3 placements: the documented cases, and random chains of rotations
// and translations applied to points, checked against numpy's matrix
// products.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geobase/python_oracle.h"
#include "model/model.h"

namespace {

// Each call acts after the ones before it. The point (10, 21) moves to (0, 1), turns
// counterclockwise to (-1, 0) and moves to (99, 0); in the reverse order it would end at (-31,
// 90).
TEST(Matrix3, PlacesInTheOrderBuilt)
{
    Matrix3 m;
    m3_identity(&m);
    m3_translate(&m, -10, -20);
    m3_rotate_deg(&m, 90.0);
    m3_translate(&m, 100, 0);
    std::int32_t x = 10, y = 21;
    m3_apply(&m, &x, &y);
    EXPECT_EQ(x, 99);
    EXPECT_EQ(y, 0);
    // Steps add to what the matrix already holds, so it is reset before each new placement.
    m3_reset(&m);
    // Halves round away from zero: 0.5 becomes 1 and -0.5 becomes -1.
    m3_translate_f(&m, 0.5, -0.5);
    x = 0;
    y = 0;
    m3_apply(&m, &x, &y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, -1);
    m3_reset(&m);
    m3_rotate_deg(&m, 90.0);
    // The box spans x 0 to 20 and y 0 to 10. Turned by 90 degrees it spans x -10 to 0 and y 0 to
    // 20, so the minimum and maximum must be taken afresh from the turned corners.
    Box box{0, 10, 20, 0};
    m3_apply_box(&m, &box);
    EXPECT_EQ(box.minx, -10);
    EXPECT_EQ(box.maxy, 20);
    EXPECT_EQ(box.maxx, 0);
    EXPECT_EQ(box.miny, 0);
    Matrix3 copy;
    m3_copy(&copy, &m);
    DbPoint p{5, 0};
    m3_apply_point(&copy, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 5);
    // Far outside the database the result is clamped, not wrapped.
    m3_reset(&m);
    // The sum is 4000000000, which does not fit in 32 bits, so the limit has to be applied before
    // the conversion to an integer.
    m3_translate(&m, 2000000000, 0);
    x = 2000000000;
    y = 0;
    m3_apply(&m, &x, &y);
    EXPECT_EQ(x, 715000000);
}

// numpy composes the same steps as explicit 3x3 matrices, last step on the
// left, and applies them to each point.
const char* const kNumpyScript = R"PY(
import sys
import numpy as np
out = []
for line in open(sys.argv[1]):
    f = line.split()
    if not f:
        continue
    m = np.identity(3)
    i = 0
    steps = int(f[i]); i += 1
    for _ in range(steps):
        kind = f[i]; i += 1
        if kind == 'T':
            s = np.identity(3); s[0, 2] = float(f[i]); s[1, 2] = float(f[i + 1]); i += 2
        else:
            a = float(f[i]) * np.pi / 180.0; i += 1
            s = np.array([[np.cos(a), -np.sin(a), 0.0], [np.sin(a), np.cos(a), 0.0], [0.0, 0.0, 1.0]])
        m = s @ m
    p = m @ np.array([float(f[i]), float(f[i + 1]), 1.0])
    out.append('%.17g %.17g' % (p[0], p[1]))
print('\n'.join(out))
)PY";

TEST(Matrix3, RandomChainsMatchNumpy)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "python3 is not available: skipped";
    // Asked separately from Python itself, so that the skip message names what is missing.
    if (oracle::RunPython("import numpy\nprint('ok')\n", "").rfind("ok", 0) != 0)
        GTEST_SKIP() << "numpy (python3-numpy) is not available: skipped";
    // A fixed seed repeats the same generator sequence on each run, so a failing index can be
    // looked at again.
    std::mt19937 rng(61);
    std::uniform_int_distribution<int> pos(-100000000, 100000000), steps(1, 6), kind(0, 1);
    std::uniform_real_distribution<double> ang(-720.0, 720.0);
    struct Case {
        std::vector<std::pair<char, std::vector<double>>> steps;
        std::int32_t x, y;
    };
    std::vector<Case> cases;
    // The chain worked by hand in the test above goes first, ahead of 500 random ones.
    cases.push_back({{{'T', {-10, -20}}, {'R', {90}}, {'T', {100, 0}}}, 10, 21});
    for (int i = 0; i < 500; ++i) {
        Case c;
        for (int k = steps(rng); k > 0; --k) {
            if (kind(rng))
                c.steps.push_back({'T', {double(pos(rng)), double(pos(rng))}});
            else
                c.steps.push_back({'R', {ang(rng)}});
        }
        c.x = pos(rng);
        c.y = pos(rng);
        cases.push_back(c);
    }
    std::ostringstream input;
    // Seventeen significant digits carry a double through text unchanged, so numpy works on
    // exactly the same angles.
    input.precision(17);
    // One line per case: the number of steps, each step as T dx dy or R degrees, then the point.
    // The script prints one result per line in the same order, so result i belongs to case i.
    for (const Case& c : cases) {
        input << c.steps.size();
        for (const auto& s : c.steps) {
            input << ' ' << s.first;
            for (double v : s.second)
                input << ' ' << v;
        }
        input << ' ' << c.x << ' ' << c.y << '\n';
    }
    std::istringstream result(oracle::RunPython(kNumpyScript, input.str()));
    int exact = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        double wx, wy;
        ASSERT_TRUE(result >> wx >> wy) << "numpy gave too few results";
        const Case& c = cases[i];
        Matrix3 m;
        m3_identity(&m);
        for (const auto& s : c.steps) {
            if (s.first == 'T')
                m3_translate_f(&m, s.second[0], s.second[1]);
            else
                m3_rotate_deg(&m, s.second[0]);
        }
        // The floating-point path is compared first, before rounding and the limit of m3_apply
        // come into play.
        double fx = c.x, fy = c.y;
        m3_apply_f(&m, &fx, &fy);
        double scale = 1e-9 * (std::fabs(wx) + std::fabs(wy) + 1e9);
        EXPECT_NEAR(fx, wx, scale) << i;
        EXPECT_NEAR(fy, wy, scale) << i;
        std::int32_t x = c.x, y = c.y;
        m3_apply(&m, &x, &y);
        // Repeats the rule of m3_apply on numpy's value: limit first, then round halves away from
        // zero. The cast drops the fraction, so 2.5 goes through 3.0 to 3 and -2.5 through -3.0 to
        // -3. The limit matters because a long chain can carry a point past 715000000.
        auto rounded = [](double v) {
            v = std::max(-715000000.0, std::min(715000000.0, v));
            return static_cast<std::int32_t>(v >= 0 ? v + 0.5 : v - 0.5);
        };
        // Exact unless numpy's value sits within rounding noise of a half.
        auto near_half = [&](double v) { return std::fabs(std::fabs(v - std::trunc(v)) - 0.5) < scale; };
        if (!near_half(wx)) {
            EXPECT_EQ(x, rounded(wx)) << i;
        }
        if (!near_half(wy)) {
            EXPECT_EQ(y, rounded(wy)) << i;
        }
        exact += x == rounded(wx) && y == rounded(wy);
    }
    // Counts the cases where both coordinates equal numpy's rounded ones; of 501 cases at most ten
    // may differ.
    EXPECT_GT(exact, 490);
    double wx, wy;
    // Holds the script itself to the hand-worked answer (99, 0), so that the comparison does not
    // rest on numpy's side being taken on faith. The tolerance allows for the cosine of 90 degrees
    // not being exactly zero in floating point.
    std::istringstream first(oracle::RunPython(kNumpyScript, "3 T -10 -20 R 90 T 100 0 10 21\n"));
    ASSERT_TRUE(first >> wx >> wy);
    EXPECT_NEAR(wx, 99.0, 1e-9);
    EXPECT_NEAR(wy, 0.0, 1e-9);
}

}  // namespace
