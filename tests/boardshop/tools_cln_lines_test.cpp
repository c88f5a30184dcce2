// Line segment cleanup: polylines exploded into two-point lines; straight,
// parallel pieces of one D-code and width lose their overlaps and touching
// pieces are chained; a window run joins again what reaches out of the box;
// random collinear sets end with no overlapping pieces and the same stroked
// area (Clipper).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "model/records.h"
#include "oracles/oracles.h"
#include "tools/tools.h"

#include "edit_add_fixture.h"

namespace {

constexpr std::int32_t kClnMil = edit_add_test::kMil;
using Pts = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Draws lines of two round D-codes on the top layer, runs the cleanup phases on them, and reads
// the result back as plain point lists.
class ToolsLineCleanup : public edit_add_test::Fixture {
protected:
    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        // D-codes 0: round 10 mil, 1: round 11 mil
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 0, 1, 10 * kClnMil, 0, 0.0, nullptr, nullptr), 0);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 1, 1, 11 * kClnMil, 0, 0.0, nullptr, nullptr), 1);
    }
    // A width of -1 is the default; tests that care whether the width survives pass their own.
    Item* line(const Pts& points, int dcode = 0, std::int32_t width = -1)
    {
        ListHead* v = vtx_list_new();
        for (auto [x, y] : points)
            vtx_append(v, x, y, 0);
        const DrawAttr a{top, dcode, 0x80, width};
        // The drawing is kept out of the undo record, so that taking back a step undoes the
        // cleanup alone and leaves the lines drawn here.
        undo_push_recording(0);
        Item* i = itm_add_line(state, dsn_item_list(state), v, &a, nullptr, 1);
        undo_pop_recording();
        return i;
    }
    std::vector<Pts> lines()
    {
        std::vector<Pts> out;
        for (Item* i : items())
            if (itm_kind(i) == kItemLine) {
                Pts p;
                for (VertexNode* v = vtx_first(itm_vertices(i)); v; v = vtx_next(v))
                    p.emplace_back(v->x, v->y);
                out.push_back(p);
            }
        return out;
    }
    // phases 1 and 5 (and 6) in one undo step, as the covered-data run does
    int run(const Box& box, bool explode = true)
    {
        // Both phases share the step opened here. The explosion comes first, since the overlap
        // phase compares straight pieces, and if it fails the second phase is skipped and the
        // failure returned.
        undo_begin_step(state);
        int ok = explode ? cln_explode_lines(state, top, &box, 6) : 1;
        if (ok)
            ok = cln_overlap_phase(state, top, &box, 6);
        return ok;
    }
    // A box is written as left, top, right, bottom, in that order. This one reaches 1000 mils out
    // from the origin on each side.
    static Box whole() { return Box{-1000 * kClnMil, 1000 * kClnMil, 1000 * kClnMil, -1000 * kClnMil}; }
};

// a line's points with its direction and the list's order normalised
std::vector<Pts> canonical(std::vector<Pts> all)
{
    // A line whose last point sorts before its first is turned round, so (100, 0) to (0, 0) reads
    // (0, 0) to (100, 0). Each line needs at least one point.
    for (Pts& p : all)
        if (p.back() < p.front())
            std::reverse(p.begin(), p.end());
    std::sort(all.begin(), all.end());
    return all;
}

TEST_F(ToolsLineCleanup, ExplodeSplitsLinesOfThreeOrMoreVerticesOnly)
{
    Item* two = line({{0, 0}, {100, 0}}, 1, 3 * kClnMil);
    line({{0, 500}, {100, 500}, {100, 700}, {300, 900}}, 1, 3 * kClnMil);
    line({{5000 * kClnMil, 0}, {5001 * kClnMil, 0}, {5001 * kClnMil, 5}});  // outside the box
    undo_begin_step(state);
    // These are plain units, not mils: the first two lines lie inside, while the third starts 5000
    // mils away.
    const Box box{-10, 1000, 1000, -10};
    ASSERT_EQ(cln_explode_lines(state, top, &box, 5), 1);
    // Four vertices give three pieces. With the untouched two-point line and the three-vertex line
    // outside the box, that makes five lines.
    const std::vector<Pts> want{{{0, 0}, {100, 0}},
                                {{0, 500}, {100, 500}},
                                {{100, 500}, {100, 700}},
                                {{100, 700}, {300, 900}},
                                {{5000 * kClnMil, 0}, {5001 * kClnMil, 0}, {5001 * kClnMil, 5}}};
    EXPECT_EQ(canonical(lines()), canonical(want));
    bool kept = false;
    for (Item* i : items()) {
        // Compares the item itself, not its points, so replacing the line with an equal one would
        // be noticed.
        kept = kept || i == two;
        // The pieces must carry the D-code, width and layer of their source. The line outside the
        // box has another D-code, but its three vertices keep it out of this check.
        if (vtx_count(itm_vertices(i)) == 2) {
            EXPECT_EQ(i->aperture, 1);
            EXPECT_EQ(i->width, 3 * kClnMil);
            EXPECT_EQ(i->layer, top);
        }
    }
    EXPECT_TRUE(kept) << "a two-point line is not exploded";
    // the step takes the explosion back
    undo_take_back(state);
    // The five lines are three again, as drawn.
    EXPECT_EQ(lines().size(), 3u);
}

TEST_F(ToolsLineCleanup, OverlapsAreRemovedAndTouchingPiecesChained)
{
    const std::int32_t m = kClnMil;
    struct Case {
        const char* name;
        std::vector<Pts> in;
        std::vector<int> dcodes;  // per line; 0 when left out
        // The cut points stay as vertices of the chain: 0 to 100 and 50 to 150 share 50 to 100,
        // which is kept once, leaving 0, 50, 100, 150.
        std::vector<Pts> out;
    } cases[] = {
        {"identical lines", {{{0, 0}, {100 * m, 0}}, {{0, 0}, {100 * m, 0}}}, {}, {{{0, 0}, {100 * m, 0}}}},
        {"identical, swapped ends", {{{0, 0}, {100 * m, 50 * m}}, {{100 * m, 50 * m}, {0, 0}}}, {},
         {{{0, 0}, {100 * m, 50 * m}}}},
        {"half overlap at a shared end", {{{0, 0}, {100 * m, 0}}, {{50 * m, 0}, {100 * m, 0}}}, {},
         {{{0, 0}, {50 * m, 0}, {100 * m, 0}}}},
        {"half overlap, staggered", {{{0, 0}, {100 * m, 0}}, {{50 * m, 0}, {150 * m, 0}}}, {},
         {{{0, 0}, {50 * m, 0}, {100 * m, 0}, {150 * m, 0}}}},
        {"one inside the other, vertical", {{{0, 0}, {0, 100 * m}}, {{0, 70 * m}, {0, 20 * m}}}, {},
         {{{0, 0}, {0, 20 * m}, {0, 70 * m}, {0, 100 * m}}}},
        {"end to end, sloped", {{{0, 0}, {30 * m, 30 * m}}, {{30 * m, 30 * m}, {60 * m, 60 * m}}}, {},
         {{{0, 0}, {30 * m, 30 * m}, {60 * m, 60 * m}}}},
        {"parallel on different axes", {{{0, 0}, {100 * m, 0}}, {{0, 10 * m}, {100 * m, 10 * m}}}, {},
         {{{0, 0}, {100 * m, 0}}, {{0, 10 * m}, {100 * m, 10 * m}}}},
        {"same slope, different axes", {{{0, 0}, {50 * m, 50 * m}}, {{0, 10 * m}, {50 * m, 60 * m}}}, {},
         {{{0, 0}, {50 * m, 50 * m}}, {{0, 10 * m}, {50 * m, 60 * m}}}},
        {"another D-code never merges", {{{0, 0}, {100 * m, 0}}, {{0, 0}, {100 * m, 0}}}, {0, 1},
         {{{0, 0}, {100 * m, 0}}, {{0, 0}, {100 * m, 0}}}},
        {"a crossing is no contact", {{{0, 0}, {100 * m, 0}}, {{50 * m, -50 * m}, {50 * m, 50 * m}}}, {},
         {{{0, 0}, {100 * m, 0}}, {{50 * m, -50 * m}, {50 * m, 50 * m}}}},
    };
    for (const Case& k : cases) {
        // Every case starts from an empty item list, or pieces of the one before could merge with
        // its lines.
        itm_list_delete_all(state, dsn_item_list(state), 1);
        for (std::size_t i = 0; i < k.in.size(); ++i)
            line(k.in[i], k.dcodes.empty() ? 0 : k.dcodes[i]);
        ASSERT_EQ(run(whole()), 1) << k.name;
        // Neither the order of the list nor the direction of a chain is laid down, so both sides
        // are normalised before comparing.
        EXPECT_EQ(canonical(lines()), canonical(k.out)) << k.name;
        // No line may come out of the run still highlighted.
        for (Item* i : items())
            EXPECT_FALSE(itm_is_highlighted(i)) << k.name;
    }
}

TEST_F(ToolsLineCleanup, WindowRunJoinsWhatReachesOutOfTheBox)
{
    const std::int32_t m = kClnMil;
    struct Case {
        const char* name;
        Box box;
        std::vector<Pts> out;
    } cases[] = {
        // the last line misses the window: only the join reaches it
        {"window", Box{-10 * m, 10 * m, 150 * m, -10 * m}, {{{0, 0}, {100 * m, 0}, {200 * m, 0}, {300 * m, 0}}}},
        // a window around the last line: the first two are never collected
        {"window on the far line", Box{250 * m, 10 * m, 350 * m, -10 * m},
         {{{0, 0}, {100 * m, 0}, {200 * m, 0}, {300 * m, 0}}}},
        // all inside: chained by the overlap phase alone
        {"whole layer", whole(), {{{0, 0}, {100 * m, 0}, {200 * m, 0}, {300 * m, 0}}}},
    };
    for (const Case& k : cases) {
        itm_list_delete_all(state, dsn_item_list(state), 1);
        line({{0, 0}, {100 * m, 0}});
        line({{100 * m, 0}, {200 * m, 0}});
        // Three lines end to end, so whichever of them the window touches, the result must be one
        // chain of four points.
        line({{200 * m, 0}, {300 * m, 0}});
        ASSERT_EQ(run(k.box), 1) << k.name;
        EXPECT_EQ(canonical(lines()), canonical(k.out)) << k.name;
    }
    // a polyline crossing the window's edge is exploded, and joined again
    itm_list_delete_all(state, dsn_item_list(state), 1);
    line({{0, 0}, {100 * m, 0}, {100 * m, 100 * m}, {200 * m, 100 * m}});
    // The window ends at x = 50 mils and only meets the first segment, yet the whole polyline is
    // split into three. The join must bring back all four vertices, including the corners far
    // outside.
    ASSERT_EQ(run(Box{-10 * m, 10 * m, 50 * m, -10 * m}), 1);
    const std::vector<Pts> got = lines();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(canonical(got), canonical({{{0, 0}, {100 * m, 0}, {100 * m, 100 * m}, {200 * m, 100 * m}}}));
}

// Area of the lines stroked with round ends and joins of the half width, all
// strokes united (Clipper's open-path offset, summed signed loop areas).
double stroked_area(const std::vector<Pts>& lines, double half)
{
    oracle::Paths paths;
    for (const Pts& l : lines) {
        oracle::Path p;
        for (auto [x, y] : l)
            p.push_back({x, y});
        paths.push_back(p);
    }
    // The union with nothing merges strokes that overlap, so a stretch drawn twice counts once.
    // Without it the lines before and after the cleanup would have different areas.
    const oracle::Paths stroked = oracle::Clip(oracle::Offset(paths, half, oracle::JoinRound, oracle::EndOpenRound,
                                                              2.0, 0.25),
                                               {}, oracle::Union);
    double area = 0;
    for (const oracle::Path& loop : stroked)
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const oracle::IntPoint& a = loop[i];
            const oracle::IntPoint& b = loop[(i + 1) % loop.size()];
            // Shoelace term of one edge. Holes run the other way round and so subtract from the
            // sum.
            area += (double(a.X) * double(b.Y) - double(b.X) * double(a.Y)) / 2;
        }
    return area;
}

// pieces of one straight axis overlap when their spans share more than a point
bool spans_overlap(const Pts& a, const Pts& b, bool by_x)
{
    auto lo = [&](const Pts& p) { return by_x ? std::min(p.front().first, p.back().first)
                                              : std::min(p.front().second, p.back().second); };
    auto hi = [&](const Pts& p) { return by_x ? std::max(p.front().first, p.back().first)
                                              : std::max(p.front().second, p.back().second); };
    // The comparison is strict, so 0 to 50 and 50 to 100, which share just a point, do not
    // overlap.
    return std::min(hi(a), hi(b)) > std::max(lo(a), lo(b));
}

TEST_F(ToolsLineCleanup, RandomCollinearSetsKeepTheirStrokedAreaWithoutOverlaps)
{
    std::mt19937 rng(1145);
    const double half = 5.0 * kClnMil;  // D-code 0: round 10 mil
    for (int round = 0; round < 24; ++round) {
        itm_list_delete_all(state, dsn_item_list(state), 1);
        // Odd rounds put the lines on the diagonal y = x, even rounds on the x axis.
        const bool sloped = round % 2 == 1;
        std::uniform_int_distribution<int> at(0, 40), count(2, 9);
        std::vector<Pts> before;
        const int n = count(rng);
        for (int i = 0; i < n; ++i) {
            // Ends fall on a grid of 10 mils with 41 places, so shared ends, duplicates and
            // reversed lines come up often.
            int s = at(rng), e = at(rng);
            // Two equal draws would give a line without length, so the end moves one grid step on.
            if (s == e)
                e = s + 1;
            const std::int32_t x0 = s * 10 * kClnMil, x1 = e * 10 * kClnMil;
            line({{x0, sloped ? x0 : 0}, {x1, sloped ? x1 : 0}});
            before.push_back({{x0, sloped ? x0 : 0}, {x1, sloped ? x1 : 0}});
        }
        ASSERT_EQ(run(whole()), 1) << round;
        std::vector<Pts> pieces;
        const std::vector<Pts> after = lines();
        for (const Pts& l : after) {
            // Chains are taken apart again, so that an overlap within one chain is found as well
            // as one between two chains.
            for (std::size_t i = 0; i + 1 < l.size(); ++i)
                pieces.push_back({l[i], l[i + 1]});
        }
        // All pieces of a round lie on one axis, and neither axis is vertical, so comparing spans
        // in x is enough.
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_FALSE(spans_overlap(pieces[i], pieces[j], true)) << round << " pieces " << i << ", " << j;
        // The area drawn before the cleanup is the measure: removing an overlap must not change
        // it, while a lost piece or a gap would. The allowed difference is one millionth of the
        // area.
        const double want = stroked_area(before, half);
        EXPECT_NEAR(stroked_area(after, half), want, want * 1e-6) << round;
    }
}

}  // namespace
