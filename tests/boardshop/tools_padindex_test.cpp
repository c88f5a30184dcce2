// The pad location index: insert results with and without a tolerance,
// sorted columns and rows against a brute-force set on random points, box
// walks, taking points out, segment hits by aperture shape, and the adders of
// pads, vias, pins and the selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "design/footprint.h"
#include "model/records.h"
#include "tools/cln_padindex.h"
#include "tools/tools.h"

#include "design_fixture.h"

namespace {

// Database units per mil. Aperture sizes are given in mils, but many test points are bare units,
// so a tolerance of 2 there means two units, far less than a pad's width.
constexpr std::int32_t kPliMil = 12700;
using PliPoint = std::pair<std::int32_t, std::int32_t>;

// Holds the head of an index that keeps one group per aperture, each with columns sorted by x and
// rows sorted by y. Tests that need an empty index call padloc_free in between.
class ToolsPadIndex : public design_test::StartedDesign {
protected:
    // A null head is an empty index; the add calls create groups as apertures turn up, and
    // padloc_free brings it back to null.
    PadLocGroup* groups = nullptr;
    int d10 = -1, d11 = -1, d12 = -1, d13 = -1;
    LayerRec* l1 = nullptr;
    LayerRec* l2 = nullptr;
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        d10 = apt_index_of_dcode(10);
        d11 = apt_index_of_dcode(11);
        d12 = apt_index_of_dcode(12);
        d13 = apt_index_of_dcode(13);
        // round 10 mil, round 20 mil, square 10 mil, rectangle 20 x 10 mil
        ASSERT_EQ(apt_table_define(state->apertures, d10, 1, 10 * kPliMil, 10 * kPliMil, 0.0, 0, nullptr, nullptr), 1);
        ASSERT_EQ(apt_table_define(state->apertures, d11, 1, 20 * kPliMil, 20 * kPliMil, 0.0, 0, nullptr, nullptr), 1);
        ASSERT_EQ(apt_table_define(state->apertures, d12, 2, 10 * kPliMil, 10 * kPliMil, 0.0, 0, nullptr, nullptr), 1);
        ASSERT_EQ(apt_table_define(state->apertures, d13, 3, 20 * kPliMil, 10 * kPliMil, 0.0, 0, nullptr, nullptr), 1);
        l1 = lyr_find(state->current_list, 0);
        l2 = lyr_find(state->current_list, 1);
        ASSERT_NE(l1, nullptr);
        ASSERT_NE(l2, nullptr);
    }
    void TearDown() override
    {
        // The groups point at apertures of the state's table, so the index is released before the
        // base fixture takes the design down.
        padloc_free(&groups);
        design_test::StartedDesign::TearDown();
    }
    Aperture* aperture(int index) { return apt_table_get(state->apertures, index); }
    // Finds a group by aperture pointer and gives null when nothing was stored for that aperture,
    // which the pli_ helpers accept.
    PadLocGroup* group(int index)
    {
        for (PadLocGroup* g = groups; g; g = g->next)
            if (g->aperture == aperture(index))
                return g;
        return nullptr;
    }
};

// every stored position of a group, column by column, row by row
std::vector<PliPoint> pli_positions(const PadLocGroup* g)
{
    // A null group gives an empty list, and columns whose rows were taken out add nothing.
    std::vector<PliPoint> out;
    for (PadLocColumn* c = g ? g->columns.first : nullptr; c; c = c->next)
        for (PadLocRow* r = c->first; r; r = r->next)
            out.emplace_back(c->x, r->y);
    return out;
}

// Counts emptied columns as well, which pli_positions cannot show.
int pli_column_count(const PadLocGroup* g)
{
    int n = 0;
    for (PadLocColumn* c = g ? g->columns.first : nullptr; c; c = c->next)
        ++n;
    return n;
}

TEST_F(ToolsPadIndex, InsertResultsFollowTheToleranceAndTheAperture)
{
    // The first point is 1000, 1000 in each row of the table; the columns and rows expected are
    // those of the d10 group after both inserts. The tolerance includes its end: with 2, x 1002
    // joins the column at 1000 and 1003 starts another. For 1001, 1003 the column is joined but y
    // is 3 away, so it gains a second row.
    const struct {
        const char* name;
        std::int32_t tol;
        PliPoint second;
        bool other_aperture;
        int result;
        int columns;  // of the first aperture's group
        int rows;
    } rows[] = {
        {"same place, same aperture", 0, {1000, 1000}, false, kPadLocPresent, 1, 1},
        {"same place, other aperture", 0, {1000, 1000}, true, kPadLocStored, 1, 1},
        {"one unit right, no tolerance", 0, {1001, 1000}, false, kPadLocStored, 2, 2},
        {"tolerance 2, two right joins", 2, {1002, 1000}, false, kPadLocPresent, 1, 1},
        {"tolerance 2, two left joins", 2, {998, 1001}, false, kPadLocPresent, 1, 1},
        {"tolerance 2, three right is a new column", 2, {1003, 1000}, false, kPadLocStored, 2, 2},
        {"tolerance 2, three left is a new first column", 2, {997, 1000}, false, kPadLocStored, 2, 2},
        {"tolerance 2, three up is a new row", 2, {1001, 1003}, false, kPadLocStored, 1, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each case starts from an empty index, otherwise the points of the case before would
        // change the counts.
        padloc_free(&groups);
        ASSERT_EQ(padloc_add_tol(state, &groups, aperture(d10), 1000, 1000, row.tol), kPadLocStored);
        EXPECT_EQ(padloc_add_tol(state, &groups, aperture(row.other_aperture ? d11 : d10), row.second.first,
                                 row.second.second, row.tol),
                  row.result);
        EXPECT_EQ(pli_column_count(group(d10)), row.columns);
        EXPECT_EQ(int(pli_positions(group(d10)).size()), row.rows);
        if (row.other_aperture) {
            EXPECT_EQ(pli_positions(group(d11)), std::vector<PliPoint>{row.second});
        }
    }
    // the group keeps the aperture's half sizes; without an aperture nothing
    EXPECT_EQ(group(d10)->half_x, 5 * kPliMil);
    // A null aperture has a result of its own, distinct from stored and present.
    EXPECT_EQ(padloc_add(state, &groups, nullptr, 0, 0), kPadLocNoAperture);
}

// Random points on a coarse grid (many repeats): with tolerance 0 the index
// holds exactly the distinct points, in x then y order; with a tolerance
// every point lies within it of a stored one and columns (rows of a column)
// are more than the tolerance apart.
TEST_F(ToolsPadIndex, RandomInsertsKeepColumnsAndRowsSortedAndApart)
{
    // The fixed seed repeats the same points from run to run, so a failure can be followed up.
    std::mt19937 rng(76111);
    for (std::int32_t tol : {0, 3, 40}) {
        SCOPED_TRACE(tol);
        padloc_free(&groups);
        // The draws become multiples of 7 in x and 5 in y, negative ones included. Tolerance 3 is
        // smaller than both steps, so only exact repeats join, while 40 spans several steps and
        // merges neighbours.
        std::uniform_int_distribution<std::int32_t> coord(-60, 60);
        std::set<PliPoint> distinct;
        std::vector<PliPoint> all;
        for (int i = 0; i < 600; ++i) {
            const PliPoint p{coord(rng) * 7, coord(rng) * 5};
            const int result = padloc_add_tol(state, &groups, aperture(d10), p.first, p.second, tol);
            ASSERT_TRUE(result == kPadLocStored || result == kPadLocPresent);
            // The point must be looked up before it is inserted into distinct below, or each one
            // would seem to be a repeat.
            if (tol == 0) {
                EXPECT_EQ(result == kPadLocPresent, distinct.count(p) == 1) << p.first << "," << p.second;
            }
            distinct.insert(p);
            all.push_back(p);
        }
        const std::vector<PliPoint> stored = pli_positions(group(d10));
        if (tol == 0) {
            // A set of pairs sorts by x and then y, the order in which columns and rows are
            // walked, so the two can be compared directly.
            EXPECT_EQ(stored, std::vector<PliPoint>(distinct.begin(), distinct.end()));
        }
        for (PadLocColumn* c = group(d10)->columns.first; c; c = c->next) {
            if (c->next) {
                // The gap is strictly greater than the tolerance, since a point exactly that far
                // away joins. It is taken in 64 bits so that the subtraction cannot overflow.
                EXPECT_GT(std::int64_t(c->next->x) - c->x, tol);
            }
            for (PadLocRow* r = c->first; r; r = r->next)
                if (r->next) {
                    EXPECT_GT(std::int64_t(r->next->y) - r->y, tol);
                }
            // The last pointers are checked as well as the links: each must name an element with
            // nothing after it.
            ASSERT_NE(c->last, nullptr);
            EXPECT_EQ(c->last->next, nullptr);
        }
        EXPECT_EQ(group(d10)->columns.last->next, nullptr);
        for (const PliPoint& p : all) {
            // With a tolerance some points are not stored themselves, so each inserted point must
            // find a stored one within the tolerance on both axes separately.
            const bool covered = std::any_of(stored.begin(), stored.end(), [&](const PliPoint& s) {
                return std::abs(s.first - p.first) <= tol && std::abs(s.second - p.second) <= tol;
            });
            EXPECT_TRUE(covered) << p.first << "," << p.second;
        }
    }
}

// The columns and rows as a walk from the head of each sorted list decides
// them: a point joins the first column (row) whose x (y) plus the tolerance
// reaches it when it lies within the tolerance, else goes in front of it.
struct PliModel {
    // Pairs of a column's x and its sorted row values. A column whose rows are all erased stays in
    // the list, as it does in the index.
    std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> columns;
    // Gives the index of the first key that reaches v from below, or the number of keys if none
    // does. With keys 0 and 5 and tolerance 3, v = 3 gives 0 because 0 + 3 is not less than 3, and
    // v = 4 gives 1. The sum is made in 64 bits.
    static std::size_t first_reaching(const std::vector<std::int32_t>& keys, std::int32_t v, std::int32_t tol)
    {
        std::size_t i = 0;
        while (i < keys.size() && std::int64_t(keys[i]) + tol < v)
            ++i;
        return i;
    }
    int insert(std::int32_t x, std::int32_t y, std::int32_t tol)
    {
        std::vector<std::int32_t> xs;
        for (const auto& c : columns)
            xs.push_back(c.first);
        const std::size_t i = first_reaching(xs, x, tol);
        // Either no column reaches x, or the one found starts too far to the right. With columns 0
        // and 10, tolerance 3 and x = 5, index 1 is found, but 10 - 3 = 7 lies beyond 5, so a new
        // column goes in front of it and the list stays sorted.
        if (i == columns.size() || std::int64_t(columns[i].first) - tol > x) {
            columns.insert(columns.begin() + std::ptrdiff_t(i), {x, {y}});
            return kPadLocStored;
        }
        std::vector<std::int32_t>& rows = columns[i].second;
        const std::size_t j = first_reaching(rows, y, tol);
        // The same test for rows, except that a match leaves everything as it is. An emptied
        // column has no rows, so the point is inserted.
        if (j < rows.size() && std::int64_t(rows[j]) - tol <= y)
            return kPadLocPresent;
        rows.insert(rows.begin() + std::ptrdiff_t(j), y);
        return kPadLocStored;
    }
    std::vector<PliPoint> positions() const
    {
        std::vector<PliPoint> out;
        for (const auto& c : columns)
            for (std::int32_t y : c.second)
                out.emplace_back(c.first, y);
        return out;
    }
};

// Points close enough to two neighbouring columns (or rows) join the lower
// one, as a walk from the head of the list finds it; with points taken out
// between the inserts (emptied columns stay until taken from the front),
// every result and the whole index stay those of the walk.
TEST_F(ToolsPadIndex, CoincidentPointsJoinTheColumnAndRowAWalkFromTheHeadFinds)
{
    // columns 0 and 5 are 5 apart, tolerance 3: x 2 and 3 reach both
    for (std::int32_t tol : {0, 3, 9}) {
        SCOPED_TRACE(tol);
        padloc_free(&groups);
        PliModel model;
        std::mt19937 rng(5150 + unsigned(tol));
        std::uniform_int_distribution<std::int32_t> coord(-40, 40);
        // About one step in ten takes a point out. At the start there is no group yet, and such a
        // step then inserts instead.
        std::uniform_int_distribution<int> action(0, 9);
        for (int i = 0; i < 3000; ++i) {
            if (action(rng) == 0 && group(d10)) {
                // take out the first stored position, as the isolated pad
                // removal's deletes and pop_any do
                PadLocColumn* c = group(d10)->columns.first;
                // Emptied columns stay in the list, so the first column may have no row. If none
                // has one, c ends up null and nothing is deleted on either side.
                while (c && !c->first)
                    c = c->next;
                if (c) {
                    // Columns are more than the tolerance apart, so x names exactly one of them.
                    // Only the row is erased in the model, and the column is kept.
                    for (auto& mc : model.columns)
                        if (mc.first == c->x) {
                            mc.second.erase(mc.second.begin());
                            break;
                        }
                    padloc_row_delete(c, c->first);
                }
                continue;
            }
            const std::int32_t x = coord(rng), y = coord(rng);
            // Both sides get the same point and must give the same result. This stops at the first
            // mismatch, because from then on the two would hold different data and each later
            // message would mislead.
            ASSERT_EQ(padloc_add_tol(state, &groups, aperture(d10), x, y, tol), model.insert(x, y, tol))
                << x << "," << y;
        }
        EXPECT_EQ(pli_positions(group(d10)), model.positions());
        // The positions above cannot show emptied columns, so the column x values are compared
        // too.
        std::vector<std::int32_t> xs;
        for (PadLocColumn* c = group(d10)->columns.first; c; c = c->next)
            xs.push_back(c->x);
        std::vector<std::int32_t> model_xs;
        for (const auto& c : model.columns)
            model_xs.push_back(c.first);
        EXPECT_EQ(xs, model_xs) << "emptied columns kept in place";
        // a range walk starts at the first non-empty column at or right of x
        for (std::int32_t x = -45; x <= 45; ++x) {
            PadLocColumn* c = padloc_column_first(&group(d10)->columns, x);
            // The plain walk used as the reference: it passes columns left of x and those without
            // rows, and ends at null when nothing is left. The x range runs past the largest
            // coordinate to cover that end.
            PadLocColumn* walked = group(d10)->columns.first;
            while (walked && (walked->x < x || !walked->first))
                walked = walked->next;
            EXPECT_EQ(c, walked) << x;
        }
    }
}

TEST_F(ToolsPadIndex, BoxWalkVisitsExactlyThePositionsInside)
{
    std::mt19937 rng(9112);
    std::uniform_int_distribution<std::int32_t> coord(0, 400);
    // The set removes repeats, as the index does at tolerance 0, and keeps x then y order, so the
    // comparison below also checks the order of the walk.
    std::set<PliPoint> points;
    for (int i = 0; i < 300; ++i) {
        const PliPoint p{coord(rng), coord(rng)};
        points.insert(p);
        padloc_add(state, &groups, aperture(d10), p.first, p.second);
    }
    for (int b = 0; b < 50; ++b) {
        std::int32_t x0 = coord(rng), x1 = coord(rng), y0 = coord(rng), y1 = coord(rng);
        // The corners are drawn independently and swapped into order, since the walk expects the
        // lower bound first.
        if (x0 > x1)
            std::swap(x0, x1);
        if (y0 > y1)
            std::swap(y0, y1);
        std::vector<PliPoint> expect, seen;
        for (const PliPoint& p : points)
            if (p.first >= x0 && p.first <= x1 && p.second >= y0 && p.second <= y1)
                expect.push_back(p);
        // The first column or row is looked up by its lower bound only and may already lie beyond
        // the box, so the loop condition checks the upper bound as well. Points on the box edges
        // count as inside.
        for (PadLocColumn* c = padloc_column_first(&group(d10)->columns, x0); c && c->x <= x1;
             c = padloc_column_next(c, x1))
            for (PadLocRow* r = padloc_row_first(c, y0); r && r->y <= y1; r = padloc_row_next(r, y1))
                seen.emplace_back(c->x, r->y);
        EXPECT_EQ(seen, expect) << "box " << x0 << "," << y0 << " " << x1 << "," << y1;
    }
    // The largest coordinate drawn is 400, so no column can start at or after 401.
    EXPECT_EQ(padloc_column_first(&group(d10)->columns, 401), nullptr);
}

TEST_F(ToolsPadIndex, TakingPointsOutEmptiesTheIndex)
{
    // pop_any hands out every point once, then 15 with no column left
    const std::vector<PliPoint> pts = {{5, 5}, {5, 9}, {1, 1}, {8, 2}};
    // The point with x = 8 goes to another aperture, so that pop_any has to move on from one group
    // to the next.
    for (const PliPoint& p : pts)
        padloc_add(state, &groups, aperture(p.first == 8 ? d11 : d10), p.first, p.second);
    // A set, because the order in which points are handed out is not part of the test; with four
    // distinct points it also shows that none came twice.
    std::set<PliPoint> popped;
    DbPoint at{};
    for (std::size_t i = 0; i < pts.size(); ++i) {
        ASSERT_EQ(padloc_pop_any(&groups, &at), 0);
        popped.emplace(at.x, at.y);
    }
    EXPECT_EQ(popped, std::set<PliPoint>(pts.begin(), pts.end()));
    EXPECT_EQ(padloc_pop_any(&groups, &at), kPadLocEmpty);
    // The groups themselves remain once their points are gone; only their columns are freed.
    for (PadLocGroup* g = groups; g; g = g->next) {
        EXPECT_EQ(g->columns.first, nullptr);
    }

    // rows deleted by a walk leave empty columns that the walks skip and
    // pop_any frees
    padloc_free(&groups);
    for (const PliPoint& p : pts)
        padloc_add(state, &groups, aperture(d10), p.first, p.second);
    // The columns are at 1, 5 and 8, so a search from 2 finds the one at 5, with rows 5 and 9.
    PadLocColumn* five = padloc_column_first(&group(d10)->columns, 2);
    ASSERT_NE(five, nullptr);
    ASSERT_EQ(five->x, 5);
    // Deleting a row returns the one after it, so a walk can go on while it deletes; after the
    // last row it returns null, and both ends of the column are cleared.
    PadLocRow* after = padloc_row_delete(five, padloc_row_first(five, 0));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->y, 9);
    EXPECT_EQ(padloc_row_delete(five, after), nullptr);
    EXPECT_EQ(five->first, nullptr);
    EXPECT_EQ(five->last, nullptr);
    // The search from 0 gives column 1, and the step from there passes the emptied column 5 and
    // arrives at 8.
    EXPECT_EQ(padloc_column_next(padloc_column_first(&group(d10)->columns, 0), 100)->x, 8);
    for (PadLocColumn* c = group(d10)->columns.first; c; c = c->next)
        while (c->first)
            padloc_row_delete(c, c->first);
    // All three columns are still linked although none has a row. The pop below finds no point,
    // frees them and clears both ends of the list.
    EXPECT_EQ(pli_column_count(group(d10)), 3);
    EXPECT_EQ(padloc_pop_any(&groups, &at), kPadLocEmpty);
    EXPECT_EQ(group(d10)->columns.first, nullptr);
    EXPECT_EQ(group(d10)->columns.last, nullptr);
}

TEST_F(ToolsPadIndex, SegmentHitsThePadByItsApertureShape)
{
    // Three shapes lie at the same place, each in its own group, so a result depends on the
    // aperture and not on the position.
    padloc_add(state, &groups, aperture(d10), 0, 0);
    padloc_add(state, &groups, aperture(d12), 0, 0);
    padloc_add(state, &groups, aperture(d13), 0, 0);
    const std::int32_t m = kPliMil;
    // The diagonal is the line x + y = 9.5 mils. It passes 9.5 / 1.414 = 6.7 mils from the centre,
    // outside the round pad's radius of 5, but the square's corner at 5, 5 adds up to 10 and is
    // cut off. The rectangle reaches 10 mils sideways and 5 up, so a line at x = 9 hits it and one
    // at y = 6 does not.
    const struct {
        const char* name;
        int dcode_index;
        DbPoint a, b;
        int hit;
    } rows[] = {
        {"round: passing 4.9 mil from the centre", d10, {-20 * m, 49 * m / 10}, {20 * m, 49 * m / 10}, 1},
        {"round: passing 5.1 mil from the centre", d10, {-20 * m, 51 * m / 10}, {20 * m, 51 * m / 10}, 0},
        {"round: diagonal past the square's corner", d10, {12 * m, -25 * m / 10}, {-25 * m / 10, 12 * m}, 0},
        {"square: the same diagonal cuts its corner", d12, {12 * m, -25 * m / 10}, {-25 * m / 10, 12 * m}, 1},
        {"square: ending inside", d12, {20 * m, 0}, {4 * m, 0}, 1},
        {"rectangle: 9 mil right of centre, wide side", d13, {9 * m, -20 * m}, {9 * m, 20 * m}, 1},
        {"rectangle: 6 mil above centre, short side", d13, {-20 * m, 6 * m}, {20 * m, 6 * m}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The hit holds only a position and its group; shape and size come from the group's
        // aperture.
        const PadLocHit hit{0, 0, group(row.dcode_index)};
        EXPECT_EQ(padloc_segment_hits_pad(&hit, row.a.x, row.a.y, row.b.x, row.b.y), row.hit);
    }
    Box box{};
    const PadLocHit rect{100, 200, group(d13)};
    padloc_pad_box(&rect, &box);
    EXPECT_EQ(box.minx, 100 - 10 * m);
    EXPECT_EQ(box.maxx, 100 + 10 * m);
    EXPECT_EQ(box.miny, 200 - 5 * m);
    EXPECT_EQ(box.maxy, 200 + 5 * m);
}

TEST_F(ToolsPadIndex, AddersTakeTheObjectsApertureOnTheLayer)
{
    // This list belongs to the test and not to the design, so its pads are freed by hand at the
    // end.
    ListHead pads{};
    PadNode* on = pad_new_unjournalled(&pads, 100, 200, l1, d10);
    PadNode* off = pad_new_unjournalled(&pads, 300, 400, l2, d10);
    PadNode* bare = pad_new_unjournalled(&pads, 500, 600, l1, -1);
    ASSERT_TRUE(on && off && bare);
    EXPECT_EQ(padloc_add_pad(state, &groups, on, l1), kPadLocStored);
    EXPECT_EQ(padloc_add_pad(state, &groups, on, l1), kPadLocPresent);
    EXPECT_EQ(padloc_add_pad_tol(state, &groups, off, l1, 1000), kPadLocNoAperture) << "not on the layer";
    EXPECT_EQ(padloc_add_pad(state, &groups, bare, l1), kPadLocNoAperture) << "no D-code";

    // The padstack has a D-code on the first layer only, so the same via is stored there and has
    // no aperture on the second.
    Padstack* stack = pst_new();
    ASSERT_NE(stack, nullptr);
    pst_set_layer_dcode(stack, l1, d11);
    Via via{};
    via.x = 700;
    via.y = 800;
    via.padstack = stack;
    EXPECT_EQ(padloc_add_via(state, &groups, &via, l1), kPadLocStored);
    EXPECT_EQ(padloc_add_via(state, &groups, &via, l2), kPadLocNoAperture);
    // Two units from the via at 700 is still within the tolerance of 2, so no second position
    // appears.
    EXPECT_EQ(padloc_add_padstack_tol(state, &groups, 702, 800, stack, l1, 2), kPadLocPresent);
    EXPECT_EQ(pli_positions(group(d10)), (std::vector<PliPoint>{{100, 200}}));
    EXPECT_EQ(pli_positions(group(d11)), (std::vector<PliPoint>{{700, 800}}));

    // a padstack pin at (10, 0) of a component placed at (1000, 2000) turned
    // a quarter; on the bottom side the pads of the layers whose partner is
    // the given layer count
    FootprintDef fp{};
    Component comp{};
    comp.footprint = &fp;
    comp.x = 1000;
    comp.y = 2000;
    comp.rotation = 90.0;
    CompPin pin{};
    pin.kind = 2;
    pin.x = 10;
    pin.padstack = stack;
    pin.smt_dcode = -1;
    padloc_free(&groups);
    // The last argument limits which pin layer counts. The result is stored although nothing was
    // added, so a caller cannot take it as proof of a new point; the null head below shows the
    // index is still empty.
    EXPECT_EQ(padloc_add_pin(state, &groups, &comp, &pin, l1, l2), kPadLocStored) << "another pin layer: skipped";
    EXPECT_EQ(groups, nullptr);
    // Without a pin layer there is no such limit. The quarter turn takes the pin's offset from 10,
    // 0 to 0, 10, which gives 1000, 2010.
    EXPECT_EQ(padloc_add_pin(state, &groups, &comp, &pin, l1, nullptr), kPadLocStored);
    EXPECT_EQ(pli_positions(group(d11)), (std::vector<PliPoint>{{1000, 2010}}));
    EXPECT_EQ(padloc_add_pin(state, &groups, &comp, &pin, l2, nullptr), kPadLocNoAperture);

    comp.mirror = 1;
    // The layers belong to the design, so their partners are saved here and put back at the end of
    // the test.
    LayerRec* const l1_partner = l1->partner;
    LayerRec* const l2_partner = l2->partner;
    l1->partner = l2;
    l2->partner = l1;
    padloc_free(&groups);
    EXPECT_EQ(padloc_add_pin(state, &groups, &comp, &pin, l2, nullptr), kPadLocStored) << "l1's pad, by partner";
    EXPECT_EQ(pli_positions(group(d11)).size(), 1u);
    EXPECT_EQ(padloc_add_pin(state, &groups, &comp, &pin, l1, nullptr), kPadLocNoAperture) << "l2 has no pad";
    EXPECT_EQ(padloc_add_pin(state, &groups, &comp, &pin, l2, l1), kPadLocPresent) << "the pin layer's pad";
    l1->partner = l1_partner;
    l2->partner = l2_partner;
    // The padstack goes only after the via and the pin have been used for the last time; both
    // point at it.
    pst_free(stack);
    for (PadNode* p = pad_first(&pads); p;) {
        // The link is read before the pad is freed, since it is gone afterwards.
        PadNode* next = p->next;
        pad_free(p);
        p = next;
    }
}

TEST_F(ToolsPadIndex, SelectionGivesItsPadsAndViasOfTheLayerUnhighlighted)
{
    ListHead pads{};
    PadNode* pad = pad_new_unjournalled(&pads, 100, 200, l1, d10);
    ASSERT_NE(pad, nullptr);
    // Pad and vias are highlighted beforehand, otherwise the checks for a cleared highlight would
    // pass without any work done.
    pad_highlight(pad);
    Padstack* stack = pst_new();
    pst_set_layer_dcode(stack, l1, d11);
    Via near_via{};
    near_via.x = 300;
    near_via.padstack = stack;
    Via other_layer_via = near_via;
    other_layer_via.x = 500;
    via_highlight(&near_via);
    via_highlight(&other_layer_via);
    // The references are linked by hand in a local array. The via without a layer in w3 is taken
    // for the layer asked for, while the one naming the second layer is not.
    ItemRef refs[3]{};
    refs[0].kind = 6;
    refs[0].w1 = pad;
    refs[0].w4 = l1;
    refs[1].kind = 7;
    refs[1].w2 = &near_via;
    refs[2].kind = 7;
    refs[2].w2 = &other_layer_via;
    refs[2].w3 = l2;
    refs[0].next = &refs[1];
    refs[1].next = &refs[2];
    ListHead selection{&refs[0], &refs[2], 3};
    ListHead* const saved = state->selection;
    state->selection = &selection;
    // Stores a point under a third aperture beforehand, so that its absence afterwards proves the
    // index was emptied first.
    padloc_add(state, &groups, aperture(d12), 0, 0);
    EXPECT_EQ(padloc_from_selection(state, l1, &groups), kPadLocStored);
    // The selection is a local list, so the design's own pointer is put back straight after the
    // call and before any check.
    state->selection = saved;
    EXPECT_EQ(group(d12), nullptr) << "the out head was emptied first";
    EXPECT_EQ(pli_positions(group(d10)), (std::vector<PliPoint>{{100, 200}}));
    EXPECT_EQ(pli_positions(group(d11)), (std::vector<PliPoint>{{300, 0}}));
    EXPECT_EQ(pad_is_highlighted(pad), 0);
    EXPECT_EQ(via_is_highlighted(&near_via), 0);
    // This via was not added to the index, yet its highlight is cleared too: the call unhighlights
    // what it passes over as well as what it takes.
    EXPECT_EQ(via_is_highlighted(&other_layer_via), 0);
    pst_free(stack);
    pad_free(pad);
}

}  // namespace
