// The silkscreen-to-mask and mask-to-trace checks on a small design: 20 mil
// round openings on the mask layer, 10 mil silkscreen lines and texts, and
// copper traces with or without a pad under the opening. The gaps are laid
// out by hand: the edge of a line at height y above an opening at the
// origin stands y - 15 mil from the opening. A random fixture of openings,
// silkscreen lines and arcs, traces and pads is compared with shapely.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "model/records.h"
#include "plat/dialog.h"
#include "plat/testdriver.h"

#include "design_fixture.h"
#include "poly_test_util.h"

namespace {

// Database units per mil. Distances are written in mils and multiplied by this, so a 20 mil
// opening is 254,000 units across.
constexpr std::int32_t kMkTestMil = 12700;
constexpr int kMkRoundIndex = 10;   // 20 mil round
// Shape and size match the aperture above, so nothing but the D-code can tell the two kinds of
// opening apart.
constexpr int kMkSquareIndex = 40;  // 20 mil round too, another D-code

// Fixture with one copper, one mask and one silkscreen layer. The helpers take positions and
// widths in database units, add the objects straight to the design, and read the outcome back from
// the error lists.
class ChkMaskCheck : public design_test::StartedDesign {
protected:
    LayerRec* copper = nullptr;
    LayerRec* mask = nullptr;
    LayerRec* silk = nullptr;

    void SetUp() override
    {
        // The base class comes first because the lines below work on its state; TearDown runs its
        // base last for the same reason.
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        err_free_all(state);
        // Clears the records that number the pairs of layer and clearance. The tests expect ids
        // counted from 1, so records left by an earlier test would shift them.
        chk_lyrch_free();
        // The numbers 0, 1 and 2 are repeated as literals in silk_check and trace_check, so the
        // two places have to change together.
        copper = layer(0, 0);
        mask = layer(1, 11);
        silk = layer(2, 7);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kMkRoundIndex, 1, 20 * kMkTestMil, 0, 0.0, nullptr,
                                            nullptr),
                  kMkRoundIndex);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kMkSquareIndex, 1, 20 * kMkTestMil, 0, 0.0, nullptr,
                                            nullptr),
                  kMkSquareIndex);
        // While a macro runs the checks show no result box. Without this, each check would need a
        // box scripted for it beforehand.
        state->command->macro_running = 1;
    }
    void TearDown() override
    {
        state->command->macro_running = 0;
        err_free_all(state);
        chk_lyrch_free();
        apt_table_reset(state->apertures);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // The number must name a layer of the current list, because the record found is written to
    // straight away.
    LayerRec* layer(int number, int type)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        l->type = type;
        l->status = 0;
        l->flash_visible = l->draw_visible = 1;
        return l;
    }
    void opening(std::int32_t x, int index = kMkRoundIndex)
    {
        // A failing ASSERT returns from this helper alone, and the calling test goes on. The
        // helper has to return void for the macro to compile.
        ASSERT_NE(pad_create(state, dsn_pad_list(state), x, 0, mask, index, nullptr, 1), nullptr);
    }
    // a 10 mil horizontal line from x0 to x1 at height y (mils)
    void line(LayerRec* on, std::int32_t x0, std::int32_t x1, std::int32_t y, std::int32_t width = 10 * kMkTestMil)
    {
        // The aperture index is -1, so the trace takes its thickness from the width given here and
        // not from the aperture table.
        DrawAttr attr{on, -1, 0x80, width};
        ListHead* v = vtx_list_new();
        vtx_append(v, x0, y, 0);
        vtx_append(v, x1, y, 0);
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1), nullptr);
    }
    // the centres of the live errors of a (circular) list, by x
    std::vector<std::int32_t> error_xs(int list)
    {
        // The error box is symmetric about its opening, so the midpoint is the opening's centre: a
        // box from -15 to 15 mil gives 0. Sorting makes the result independent of the order in the
        // list.
        std::vector<std::int32_t> xs;
        // The list is a ring, so the walk stops on coming back to the first record. Deleted
        // records can still be linked in and are passed over; an empty list gives an empty vector.
        ErrorRec* first = err_list_head(list)->first;
        for (ErrorRec* e = first; e; e = e->next == first ? nullptr : e->next)
            if (!e->deleted)
                xs.push_back((e->min_x + e->max_x) / 2);
        std::sort(xs.begin(), xs.end());
        return xs;
    }
    // Runs silkscreen layer 2 against mask layer 1 and returns the number of new errors, which go
    // to list 7. A blank D-code string selects every opening.
    int silk_check(std::int32_t clearance, int remove_old = 0, const char* dcodes = "")
    {
        return chk_check_silk(state, 2, 1, clearance, remove_old, dcodes);
    }
    // Runs copper layer 0 against mask layer 1 without a D-code filter; its errors go to list 8.
    int trace_check(std::int32_t clearance, int remove_old = 0)
    {
        return chk_check_mask_trace(state, 0, 1, clearance, remove_old, "");
    }
};

// Wide enough to keep the cases apart. A line reaching 30 mil past its opening, with a 5 mil round
// end, still stops 155 mil short of the next opening's edge.
constexpr std::int32_t kMkApart = 200 * kMkTestMil;  // openings along x

TEST_F(ChkMaskCheck, SilkWithinTheClearanceOfAnOpening)
{
    // The 5 mil row pins the limit itself: a gap equal to the clearance is an error. The -3 row is
    // a line that overlaps the opening.
    const struct {
        std::int32_t gap;  // mils between the line's edge and the opening
        bool error;
    } rows[] = {{4, true}, {5, true}, {6, false}, {-3, true}};
    std::vector<std::int32_t> expected;
    for (std::size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        // Openings are laid out with rising x, so the expected list is already in the order
        // error_xs returns.
        const std::int32_t x = std::int32_t(i) * kMkApart;
        opening(x);
        // The 15 is the opening's 10 mil radius plus half the 10 mil line. For a gap of 4 the
        // centre line is at 19, its lower edge at 14, and the opening ends at 10.
        line(silk, x - 30 * kMkTestMil, x + 30 * kMkTestMil, (15 + rows[i].gap) * kMkTestMil);
        if (rows[i].error)
            expected.push_back(x);
    }
    EXPECT_EQ(silk_check(5 * kMkTestMil), int(expected.size()));
    EXPECT_EQ(error_xs(7), expected);
    ErrorRec* first = err_list_head(7)->first;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->owner, mask) << "errors are on the mask layer";
    EXPECT_EQ(first->detail, 1) << "the id of {silk layer, 5 mil}";
    // the box: the clearance round the opening grown by its aperture
    EXPECT_EQ(first->max_x - first->min_x, 2 * 15 * kMkTestMil);
    EXPECT_EQ(err_count(8), 0);
}

TEST_F(ChkMaskCheck, TextOverAnOpeningIsFound)
{
    opening(0);
    // This opening has no text near it, so the single error shows that text is judged by where it
    // stands.
    opening(kMkApart);
    DrawAttr attr{silk, -1, 0x80, 2 * kMkTestMil};
    ASSERT_NE(itm_add_text(state, dsn_item_list(state), "AB", -5 * kMkTestMil, -5 * kMkTestMil, 0, 0,
                           &state->settings->text_style, &attr, nullptr, 1),
              nullptr);
    EXPECT_EQ(silk_check(2 * kMkTestMil), 1);
    EXPECT_EQ(error_xs(7), std::vector<std::int32_t>{0});
}

TEST_F(ChkMaskCheck, RerunsIdsAndRemovingOldErrors)
{
    opening(0);
    line(silk, -30 * kMkTestMil, 30 * kMkTestMil, 18 * kMkTestMil);  // 3 mil
    EXPECT_EQ(silk_check(5 * kMkTestMil), 1);
    EXPECT_EQ(silk_check(5 * kMkTestMil), 0) << "a rerun adds no duplicate";
    EXPECT_EQ(err_count(7), 1);
    EXPECT_EQ(chk_lyrch_id(2, 5 * kMkTestMil), 1);
    // The line is 3 mil off, so it breaks the 4 mil clearance as well. The old error goes and one
    // new error comes, which keeps the count at 1.
    EXPECT_EQ(silk_check(4 * kMkTestMil, 1), 1) << "old errors removed first";
    EXPECT_EQ(err_count(7), 1);
    EXPECT_EQ(err_list_head(7)->first->detail, 2) << "another clearance, another record";
    EXPECT_EQ(chk_lyrch_id(2, 4 * kMkTestMil), 2);
    // The first 2 is a record id and the second a layer number; they are equal here by coincidence
    // of the fixture.
    EXPECT_EQ(chk_lyrch_layer(2), 2);
    EXPECT_EQ(chk_check_silk(state, 2, 9, 5 * kMkTestMil, 0, ""), 0) << "a missing layer does nothing";
    // Two pairs have been numbered so far, and an id that was not handed out answers -1.
    EXPECT_EQ(chk_lyrch_layer(3), -1);
}

TEST_F(ChkMaskCheck, TheDcodeFilterSelectsOpenings)
{
    opening(0, kMkRoundIndex);
    opening(kMkApart, kMkSquareIndex);
    // One line passes both openings at the same 3 mil gap, so any difference in the result comes
    // from the filter.
    line(silk, -30 * kMkTestMil, kMkApart + 30 * kMkTestMil, 18 * kMkTestMil);
    char only_square[32];
    // Builds a "low:high" range centred on the second opening's D-code. The count of 1 below shows
    // that the first opening's code lies outside it.
    std::snprintf(only_square, sizeof only_square, "%d:%d", apt_dcode_of_index(kMkSquareIndex) - 5,
                  apt_dcode_of_index(kMkSquareIndex) + 5);
    EXPECT_EQ(silk_check(5 * kMkTestMil, 0, only_square), 1);
    EXPECT_EQ(error_xs(7), std::vector<std::int32_t>{kMkApart});
    // Removing the old errors matters here: otherwise the error already found at the second
    // opening would not count as new, and the result would be 1.
    EXPECT_EQ(silk_check(5 * kMkTestMil, 1, ""), 2) << "blank: every opening";
}

// A trace into the opening that touches the pad under it belongs to the
// pad; one crossing an opening without a pad, or passing within the
// clearance without touching, is an error.
TEST_F(ChkMaskCheck, TracesAgainstOpenings)
{
    opening(0);
    ASSERT_NE(pad_create(state, dsn_pad_list(state), 0, 0, copper, kMkRoundIndex, nullptr, 1), nullptr);
    // The trace starts at the pad's centre and so touches it. This is the exempt case, and the one
    // opening of the four without an error.
    line(copper, 0, 0 + 60 * kMkTestMil, 0);  // into the pad

    const std::int32_t x1 = kMkApart;  // crossing, no pad under it
    opening(x1);
    line(copper, x1 - 30 * kMkTestMil, x1 + 30 * kMkTestMil, 0);

    const std::int32_t x2 = 2 * kMkApart;  // a pad, a trace 3 mil off the opening
    opening(x2);
    ASSERT_NE(pad_create(state, dsn_pad_list(state), x2, 0, copper, kMkRoundIndex, nullptr, 1), nullptr);
    // The lower edge is at 13 mil and the opening ends at 10. The pad does not help, because the
    // exemption needs a trace that touches it.
    line(copper, x2 - 30 * kMkTestMil, x2 + 30 * kMkTestMil, 18 * kMkTestMil);

    const std::int32_t x3 = 3 * kMkApart;  // a pad; a trace crossing the opening but missing it
    opening(x3);
    ASSERT_NE(pad_create(state, dsn_pad_list(state), x3, 0, copper, kMkRoundIndex, nullptr, 1), nullptr);
    // With a 2 mil width the lower edge is at 11 mil, 1 mil away from both the opening and the
    // equally large pad. The trace is within the clearance but touches neither, so it is an error.
    line(copper, x3 - 30 * kMkTestMil, x3 + 30 * kMkTestMil, 12 * kMkTestMil, 2 * kMkTestMil);

    EXPECT_EQ(trace_check(5 * kMkTestMil), 3);
    EXPECT_EQ(error_xs(8), (std::vector<std::int32_t>{x1, x2, x3}));
    EXPECT_EQ(err_count(7), 0);
    // The second run finds the same three errors again and adds none of them.
    EXPECT_EQ(trace_check(5 * kMkTestMil), 0);
}

TEST_F(ChkMaskCheck, MessagesUnlessAMacroRuns)
{
    // Undoes the setting from SetUp, so that the checks show their boxes.
    state->command->macro_running = 0;
    opening(0);
    line(silk, -30 * kMkTestMil, 30 * kMkTestMil, 18 * kMkTestMil);
    // Each box is scripted before the call that opens it. The number in its text is that of new
    // errors, which is why the unchanged design reports none the second time.
    plat::expect_box("Found 1 new Silk to Solder errors!", plat::IDOK);
    EXPECT_EQ(silk_check(5 * kMkTestMil), 1);
    plat::expect_box("Found no new Silk to Solder errors!", plat::IDOK);
    EXPECT_EQ(silk_check(5 * kMkTestMil), 0);
    plat::expect_box("Found no new Solder to Trace errors!", plat::IDOK);
    // The design has no copper at all, so this check has nothing to find.
    EXPECT_EQ(trace_check(5 * kMkTestMil), 0);
}

// Random openings, silkscreen lines and arcs, copper traces and pads under
// some openings, both checks against shapely: an opening is an error when
// an object comes within the clearance of it; a trace that touches the
// opening is exempt when it touches a copper pad under the opening. The
// oracle marks an opening borderline when a distance lies within its
// polygon error of a threshold; those are left out of the comparison.
const char* const kMkOracle = R"PY(
import sys, math
from shapely.geometry import Point, LineString
MARGIN = 300.0
ops, pads, objs, clear = [], {}, [], 0.0
exempt = set()
def arc(cx, cy, r, sx, sy, ex, ey):
    a0 = math.atan2(sy - cy, sx - cx)
    a1 = math.atan2(ey - cy, ex - cx)
    span = (a1 - a0) % (2 * math.pi)
    n = 512
    return LineString([(cx + r * math.cos(a0 + span * i / n), cy + r * math.sin(a0 + span * i / n)) for i in range(n + 1)])
for line in open(sys.argv[1]):
    w = line.split()
    if not w:
        continue
    v = [float(x) for x in w[1:]]
    if w[0] == 'C':
        clear = v[0]
    elif w[0] == 'O':
        ops.append(Point(v[0], v[1]).buffer(v[2] / 2, resolution=128))
    elif w[0] == 'P':
        pads[int(v[0])] = Point(v[1], v[2]).buffer(v[3] / 2, resolution=128)
    elif w[0] == 'SL':
        objs.append((w[0], LineString([(v[1], v[2]), (v[3], v[4])]).buffer(v[0] / 2, resolution=128)))
    elif w[0] == 'SA':
        objs.append((w[0], arc(*v[1:]).buffer(v[0] / 2, resolution=128)))
    elif w[0] == 'TL':
        objs.append(('T', LineString([(v[1], v[2]), (v[3], v[4])]).buffer(v[0] / 2, resolution=128)))
boxes = [g.bounds for kind, g in objs]
def box_distance(a, b):
    # no closer than their boxes: a lower bound of the distance
    dx = max(0.0, a[0] - b[2], b[0] - a[2])
    dy = max(0.0, a[1] - b[3], b[1] - a[3])
    return math.hypot(dx, dy)
def verdict(i, trace):
    border = False
    opening = ops[i].bounds
    for (kind, g), box in zip(objs, boxes):
        if (kind == 'T') != trace:
            continue
        # farther than the clearance and its margin: neither an error nor
        # borderline, which the exact distance would also say
        if box_distance(box, opening) >= clear + MARGIN:
            continue
        d = g.distance(ops[i])
        if abs(d - clear) < MARGIN:
            border = True
            continue
        if d > clear:
            continue
        if not trace:
            return 1
        if d > MARGIN:
            return 1
        if d > 0:
            border = True
            continue
        pad = pads.get(i)
        if pad is None:
            return 1
        t = g.distance(pad)
        if 0 < t < MARGIN:
            border = True
        elif t > 0:
            return 1
        else:
            exempt.add(i)
    return 2 if border else 0
for i in range(len(ops)):
    print(verdict(i, False), verdict(i, True))
print(len(exempt))
)PY";

TEST_F(ChkMaskCheck, RandomFixtureAgreesWithShapely)
{
    // The 12 mil pad is smaller than both openings, so a trace can touch the opening and still
    // miss it. The 30 mil pad covers both openings, so a trace that reaches the opening also
    // touches the pad.
    const int kOpen20 = kMkRoundIndex, kOpen28 = 11, kPad12 = 12, kPad30 = 13;
    const std::pair<int, std::int32_t> sizes[] = {{kOpen28, 28}, {kPad12, 12}, {kPad30, 30}};
    for (const auto& s : sizes)
        ASSERT_EQ(apt_table_set_from_params(state->apertures, s.first, 1, s.second * kMkTestMil, 0, 0.0, nullptr,
                                            nullptr),
                  s.first);
    const std::int32_t clearance = 6 * kMkTestMil;
    constexpr double kMkPi = 3.14159265358979323846;
    // A fixed seed repeats the same fixture on each run with the same library. All draws share
    // this generator, so adding or moving one changes every shape drawn after it.
    std::mt19937 rng(4711);
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    // Rounds to whole database units, so that the design and the oracle work from identical
    // coordinates.
    auto mil = [&](double a, double b) { return std::int32_t(std::lround(uni(a, b) * kMkTestMil)); };
    // Each shape is added to the design and also written here as a tagged line of numbers. The two
    // must stay in step, or the oracle judges a different board.
    std::ostringstream in;
    in << "C " << clearance << "\n";

    struct Opening {
        std::int32_t x, y;
    };
    std::vector<Opening> openings;
    const int kGrid = 6;
    for (int gx = 0; gx < kGrid; ++gx)
        for (int gy = 0; gy < kGrid; ++gy) {
            // Centres shift by at most 10 mil on a 150 mil grid, so neighbours stay at least 130
            // mil apart and each error box belongs to one opening.
            const Opening o{gx * 150 * kMkTestMil + mil(-10, 10), gy * 150 * kMkTestMil + mil(-10, 10)};
            const bool big = rng() % 2;
            ASSERT_NE(pad_create(state, dsn_pad_list(state), o.x, o.y, mask, big ? kOpen28 : kOpen20, nullptr, 1),
                      nullptr);
            in << "O " << o.x << ' ' << o.y << ' ' << (big ? 28 : 20) * kMkTestMil << "\n";
            const int pad = rng() % 3;  // none, 12 or 30 mil copper under the opening
            if (pad) {
                ASSERT_NE(pad_create(state, dsn_pad_list(state), o.x, o.y, copper, pad == 1 ? kPad12 : kPad30,
                                     nullptr, 1),
                          nullptr);
                in << "P " << openings.size() << ' ' << o.x << ' ' << o.y << ' ' << (pad == 1 ? 12 : 30) * kMkTestMil
                   << "\n";
            }
            // Comes after the pad's line is written, because that line uses the size of the vector
            // as the index of the current opening.
            openings.push_back(o);
        }
    // The grid ends at 750 mil, and start points run from -20 to 770, a little past it on both
    // sides.
    const double extent = (kGrid - 1) * 150.0 + 20;
    // Adds one straight line to the design and writes the same integers to the oracle's input
    // under the given tag.
    auto add_line = [&](LayerRec* on, const char* tag, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                        std::int32_t y1, std::int32_t width) {
        DrawAttr attr{on, -1, 0x80, width};
        ListHead* v = vtx_list_new();
        vtx_append(v, x0, y0, 0);
        vtx_append(v, x1, y1, 0);
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1), nullptr);
        in << tag << ' ' << width << ' ' << x0 << ' ' << y0 << ' ' << x1 << ' ' << y1 << "\n";
    };
    // silkscreen: lines anywhere and arcs round points near openings
    for (int i = 0; i < 60; ++i) {
        const std::int32_t x0 = mil(-20, extent), y0 = mil(-20, extent);
        const double a = uni(0, 2 * kMkPi), len = uni(10, 100) * kMkTestMil;
        add_line(silk, "SL", x0, y0, x0 + std::int32_t(std::lround(len * std::cos(a))),
                 y0 + std::int32_t(std::lround(len * std::sin(a))), mil(3, 12));
    }
    for (int i = 0; i < 30; ++i) {
        const Opening& o = openings[rng() % openings.size()];
        const std::int32_t cx = o.x + mil(-40, 40), cy = o.y + mil(-40, 40), r = mil(10, 50);
        // The sweep is between 0.3 and 5.5 radians, always short of a full turn of about 6.28.
        // Start and end therefore stay distinct, and the oracle can recover the sweep from the two
        // end points.
        const double a0 = uni(0, 2 * kMkPi), a1 = a0 + uni(0.3, 5.5);
        const std::int32_t sx = cx + std::int32_t(std::lround(r * std::cos(a0)));
        const std::int32_t sy = cy + std::int32_t(std::lround(r * std::sin(a0)));
        const std::int32_t ex = cx + std::int32_t(std::lround(r * std::cos(a1)));
        const std::int32_t ey = cy + std::int32_t(std::lround(r * std::sin(a1)));
        const std::int32_t width = mil(3, 10);
        DrawAttr attr{silk, -1, 0x80, width};
        ASSERT_NE(itm_add_arc(state, dsn_item_list(state), cx, cy, r, sx, sy, ex, ey, &attr, nullptr, 1), nullptr);
        in << "SA " << width << ' ' << cx << ' ' << cy << ' ' << r << ' ' << sx << ' ' << sy << ' ' << ex << ' '
           << ey << "\n";
    }
    // copper: traces leaving openings (into their pads or not) and loose ones
    for (int i = 0; i < 70; ++i) {
        std::int32_t x0 = mil(-20, extent), y0 = mil(-20, extent);
        // Every other trace starts within 8 mil of an opening's centre on each axis. That can hit
        // or miss the 12 mil pad, whose radius is 6, so both outcomes occur.
        if (i % 2 == 0) {
            const Opening& o = openings[rng() % openings.size()];
            x0 = o.x + mil(-8, 8);
            y0 = o.y + mil(-8, 8);
        }
        const double a = uni(0, 2 * kMkPi), len = uni(15, 90) * kMkTestMil;
        add_line(copper, "TL", x0, y0, x0 + std::int32_t(std::lround(len * std::cos(a))),
                 y0 + std::int32_t(std::lround(len * std::sin(a))), mil(2, 10));
    }

    const std::vector<double> verdicts = poly_test::oracle(kMkOracle, in.str());
    // Two verdicts for each of the 36 openings and one closing count make 73 numbers. This has to
    // be an ASSERT because the loop below indexes the vector.
    ASSERT_EQ(verdicts.size(), 2 * openings.size() + 1) << "the oracle did not answer";
    // Collects the centres of the live errors. The box is the opening's centre plus and minus one
    // distance, so the sum of its sides is even and the division exact, for negative coordinates
    // too.
    auto centres = [&](int list) {
        std::set<std::pair<std::int32_t, std::int32_t>> at;
        ErrorRec* first = err_list_head(list)->first;
        for (ErrorRec* e = first; e; e = e->next == first ? nullptr : e->next)
            if (!e->deleted)
                at.insert({(e->min_x + e->max_x) / 2, (e->min_y + e->max_y) / 2});
        return at;
    };
    const int silk_found = silk_check(clearance);
    const int trace_found = trace_check(clearance);
    const auto silk_errors = centres(7), trace_errors = centres(8);
    // The set merges equal centres, so matching sizes show that no opening was reported twice.
    EXPECT_EQ(int(silk_errors.size()), silk_found);
    EXPECT_EQ(int(trace_errors.size()), trace_found);
    int compared = 0, silk_expected = 0, trace_expected = 0;
    for (std::size_t i = 0; i < openings.size(); ++i) {
        const std::pair<std::int32_t, std::int32_t> at{openings[i].x, openings[i].y};
        // A verdict is 0 for no error, 1 for an error and 2 for borderline. Since the set's count
        // is 0 or 1, it can be compared with the verdict directly.
        const int s = int(verdicts[2 * i]), t = int(verdicts[2 * i + 1]);
        if (s != 2) {
            ++compared;
            silk_expected += s;
            EXPECT_EQ(silk_errors.count(at), std::size_t(s)) << "silkscreen at opening " << i;
        }
        if (t != 2) {
            ++compared;
            trace_expected += t;
            EXPECT_EQ(trace_errors.count(at), std::size_t(t)) << "traces at opening " << i;
        }
    }
    // At most 4 of the 72 verdicts may be borderline; more would leave the comparison with too
    // little to say.
    EXPECT_GE(compared, int(2 * openings.size()) - 4) << "too many borderline openings";
    // the fixture reaches both answers in both checks
    EXPECT_GT(silk_expected, 3);
    EXPECT_LT(silk_expected, int(openings.size()) - 3);
    EXPECT_GT(trace_expected, 3);
    EXPECT_LT(trace_expected, int(openings.size()) - 3);
    // The last number counts openings where a trace touched both the opening and its pad, so the
    // exemption is known to have been exercised.
    EXPECT_GT(verdicts.back(), 2) << "openings where a trace into a pad is exempt";
}

}  // namespace
