// Teardrop geometry: crossings of a line with round and rectangular pads,
// pad teardrop sizes, the fan of line teardrop pieces and each piece's
// shape (legs tangent to the inner circle, checked with Boost.Geometry);
// the engine on a design: fans, pad teardrops replaced by a rerun, reports;
// the run by macro: one undo step, no report when clean, a closed report
// with warnings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "oracles/oracles.h"
#include "tools/cln_padindex.h"
#include "tools/cln_teardrop.h"
#include "tools/tools.h"

#include "design_fixture.h"

namespace {

// Tests teardrops in three layers that build on each other. The geometry tests feed hand-made pad
// groups to the crossing, size, fan and piece functions; the engine tests index real pads and
// collect line pieces in a separate list; the run tests go through the macro commands, so pieces
// land in the design and warnings in a file. Multipliers are percentages of the line's half width
// throughout: 100 puts a tip one half width outside the pad. This constant is the number of
// database units in one mil.
constexpr std::int32_t kTdtMil = 12700;

// Rounding matters for fractions such as 19.9, where a product just under the whole number would
// lose a unit if it were cut off.
DbPoint tdt_mil(double x, double y) { return {std::int32_t(std::lround(x * kTdtMil)), std::int32_t(std::lround(y * kTdtMil))}; }

// Needs no design: the two pad groups are filled by hand with an aperture and its half sizes, 20
// by 20 and 30 by 20 mils.
class ToolsTeardropGeometry : public ::testing::Test {
protected:
    Aperture* round40 = nullptr;
    Aperture* rect60x40 = nullptr;
    PadLocGroup round{};
    PadLocGroup rect{};
    void SetUp() override
    {
        round40 = apt_from_params(1, 40 * kTdtMil, 40 * kTdtMil, 0.0, nullptr, nullptr);
        rect60x40 = apt_from_params(3, 60 * kTdtMil, 40 * kTdtMil, 0.0, nullptr, nullptr);
        ASSERT_TRUE(round40 && rect60x40);
        round = PadLocGroup{nullptr, round40, 20 * kTdtMil, 20 * kTdtMil, {}};
        rect = PadLocGroup{nullptr, rect60x40, 30 * kTdtMil, 20 * kTdtMil, {}};
    }
    void TearDown() override
    {
        // The groups only point at the apertures, which the fixture created and has to delete
        // itself.
        apt_delete(round40);
        apt_delete(rect60x40);
    }
    // the single hit of a segment from inside the pad at the origin
    TdHit hit(PadLocGroup& g, DbPoint inside, DbPoint outside)
    {
        // Room for two hits is needed because a segment may cross the whole pad. The check is an
        // EXPECT since ASSERT cannot be used in a function that returns a value.
        TdHit h[2]{};
        EXPECT_EQ(td_segment_hits(&g, 0, 0, inside, outside, h), 1);
        return h[0];
    }
    // Returns the multipliers of the pieces to draw for one hit, 32 at most, the last being m
    // itself in the cases below.
    std::vector<int> fan(const TdHit& h, int m)
    {
        int k[32];
        const int n = td_fan(h, m, k, 32);
        return std::vector<int>(k, k + n);
    }
};

TEST_F(ToolsTeardropGeometry, CrossingsOfRoundAndRectangularPads)
{
    // from the centre outwards: one hit, P on the outline, Q the outer end
    TdHit h = hit(round, {0, 0}, tdt_mil(100, 0));
    EXPECT_EQ(h.p.x, 20 * kTdtMil);
    EXPECT_EQ(h.p.y, 0);
    EXPECT_EQ(h.q.x, 100 * kTdtMil);
    // The outer end is passed first here: Q must be the end outside the pad whichever way the
    // segment runs.
    h = hit(rect, tdt_mil(0, 100), {0, 0});
    EXPECT_EQ(h.p.y, 20 * kTdtMil);
    EXPECT_EQ(h.q.y, 100 * kTdtMil);
    // passing through: two hits, each with the end on its side
    TdHit two[2]{};
    // The hits come in the order of the segment, so the first belongs to its start at -100 and the
    // second to its end at 100.
    ASSERT_EQ(td_segment_hits(&rect, 0, 0, tdt_mil(-100, 5), tdt_mil(100, 5), two), 2);
    EXPECT_EQ(two[0].p.x, -30 * kTdtMil);
    EXPECT_EQ(two[0].q.x, -100 * kTdtMil);
    EXPECT_EQ(two[1].p.x, 30 * kTdtMil);
    EXPECT_EQ(two[1].q.x, 100 * kTdtMil);
    ASSERT_EQ(td_segment_hits(&round, 0, 0, tdt_mil(0, -100), tdt_mil(0, 100), two), 2);
    EXPECT_EQ(two[0].p.y, -20 * kTdtMil);
    EXPECT_EQ(two[1].p.y, 20 * kTdtMil);
    // wholly inside or wholly outside: none
    EXPECT_EQ(td_segment_hits(&round, 0, 0, tdt_mil(-5, 0), tdt_mil(5, 0), two), 0);
    // At 50 mils the line passes above the rectangle, whose half height is 20.
    EXPECT_EQ(td_segment_hits(&rect, 0, 0, tdt_mil(-100, 50), tdt_mil(100, 50), two), 0);
}

TEST_F(ToolsTeardropGeometry, PadTeardropDiameters)
{
    const std::int32_t hw = 5 * kTdtMil;
    // Half of 40 mils plus the half width of 5 makes 25.
    EXPECT_EQ(td_pad_diameter(hit(round, {0, 0}, tdt_mil(0, 80)), hw), 25 * kTdtMil);
    // a rectangle's top edge: half the width plus hw, fitting along the edge
    EXPECT_EQ(td_pad_diameter(hit(rect, {0, 0}, tdt_mil(0, 80)), hw), 35 * kTdtMil);
    // On the top edge the diameter would be 35, reaching 17.5 mils to each side of x = 27 and so
    // past the corner at 30. It does not fit and the result is 0, meaning no teardrop.
    EXPECT_EQ(td_pad_diameter(hit(rect, tdt_mil(27, 0), tdt_mil(27, 80)), hw), 0);
    // its left edge: half the height plus hw
    EXPECT_EQ(td_pad_diameter(hit(rect, {0, 0}, tdt_mil(-80, 0)), hw), 25 * kTdtMil);
}

TEST_F(ToolsTeardropGeometry, RadialLineOnARoundPadMakesTangentVPieces)
{
    const std::int32_t hw = 5 * kTdtMil;
    const TdHit h = hit(round, {0, 0}, tdt_mil(70, 70));
    EXPECT_EQ(fan(h, 100), (std::vector<int>{100}));
    // The fan takes multiples of a first step s up to m - s / 2 and then m itself. With s = 200
    // and m = 300 that is 200 and 300; with m = 100 no multiple fits and only m remains.
    EXPECT_EQ(fan(h, 300), (std::vector<int>{200, 300}));
    for (int k : {100, 200, 300}) {
        DbPoint pts[3];
        // Point 1 is the tip, points 0 and 2 are the outer ends of the legs.
        ASSERT_EQ(td_piece(h, hw, k, pts), 3) << k;
        // the tip on the line, r = half size + hw * k outside the centre
        const double tip = std::hypot(pts[1].x, pts[1].y);
        // For k = 100 the tip is 25 mils from the centre, for k = 300 it is 35. The line runs at
        // 45 degrees, so x and y must agree.
        EXPECT_NEAR(tip, 20.0 * kTdtMil + hw * k / 100, 1.0) << k;
        EXPECT_NEAR(pts[1].x, pts[1].y, 1.0) << k;
        // each leg touches the circle of half size - hw
        const oracle::DPoint centre{0, 0};
        for (int leg : {0, 2}) {
            const oracle::Ring line{{double(pts[leg].x), double(pts[leg].y)}, {double(pts[1].x), double(pts[1].y)}};
            // The leg's end lies 15 mils from the centre and the leg's line comes no closer than
            // that, so the end is the tangent point itself.
            EXPECT_NEAR(oracle::DistanceToLine(centre, line), 15.0 * kTdtMil, 1.0) << k << " leg " << leg;
            EXPECT_NEAR(std::hypot(pts[leg].x, pts[leg].y), 15.0 * kTdtMil, 1.0) << k << " leg " << leg;
        }
    }
    // a nearly tangent line starts the fan at s = 101, with steps to m - s / 2
    const TdHit tangent = hit(round, tdt_mil(0, 19.9), tdt_mil(100, 19.9));
    // The limit is 300 - 50 = 250, so 202 is taken, 303 is not, and 300 ends the fan.
    EXPECT_EQ(fan(tangent, 300), (std::vector<int>{101, 202, 300}));
    // a line as wide as the pad gets no piece
    DbPoint pts[3];
    // With a half width equal to the pad's half size, the inner circle the legs should touch has
    // shrunk to nothing.
    EXPECT_EQ(td_piece(h, 20 * kTdtMil, 100, pts), 0);
}

TEST_F(ToolsTeardropGeometry, RectanglePiecesByEdgeCornerAndSlope)
{
    const std::int32_t hw = 5 * kTdtMil;
    struct Case {
        const char* name;
        DbPoint inside, outside;
        int count;
        std::vector<DbPoint> want;
    };
    // On an edge the legs end one half width to each side of the crossing. At x = 27 the right one
    // would end at 32, past the corner at 30, so only the left one and the tip remain. The line to
    // (100, 90) leaves through the top edge at about 42 degrees and gets 0 points; the one to (60,
    // 40) passes exactly through the corner at (30, 20), which is told apart by -1.
    const std::vector<Case> cases = {
        {"top edge", {0, 0}, tdt_mil(0, 100), 3, {tdt_mil(-5, 20), tdt_mil(0, 25), tdt_mil(5, 20)}},
        {"near the right corner: one leg", tdt_mil(27, 0), tdt_mil(27, 100), 2, {tdt_mil(22, 20), tdt_mil(27, 25)}},
        {"near the left corner: the other leg", tdt_mil(-27, 0), tdt_mil(-27, 100), 2,
         {tdt_mil(-22, 20), tdt_mil(-27, 25)}},
        {"right edge", {0, 0}, tdt_mil(100, 0), 3, {tdt_mil(30, 5), tdt_mil(35, 0), tdt_mil(30, -5)}},
        {"bottom edge", {0, 0}, tdt_mil(0, -100), 3, {tdt_mil(5, -20), tdt_mil(0, -25), tdt_mil(-5, -20)}},
        {"left edge", {0, 0}, tdt_mil(-100, 0), 3, {tdt_mil(-30, -5), tdt_mil(-35, 0), tdt_mil(-30, 5)}},
        {"flatter than 45 degrees", {0, 0}, tdt_mil(100, 90), 0, {}},
        {"through a corner", {0, 0}, tdt_mil(60, 40), -1, {}},
    };
    for (const Case& c : cases) {
        const TdHit h = hit(rect, c.inside, c.outside);
        DbPoint pts[3];
        ASSERT_EQ(td_piece(h, hw, 100, pts), c.count) << c.name;
        // The loop follows the expected points, so cases returning 0 or -1 never read the unfilled
        // array.
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_EQ(pts[i].x, c.want[i].x) << c.name << " " << i;
            EXPECT_EQ(pts[i].y, c.want[i].y) << c.name << " " << i;
        }
    }
    // fans: square on, at 45 degrees, and at 2:1
    EXPECT_EQ(fan(hit(rect, {0, 0}, tdt_mil(0, 100)), 300), (std::vector<int>{300}));
    EXPECT_EQ(fan(hit(rect, {0, 0}, tdt_mil(50, 50)), 400), (std::vector<int>{400}));
    // Here s is 190 and the limit 400 - 95 = 305, so 380 is left out and the fan goes straight to
    // 400.
    EXPECT_EQ(fan(hit(rect, {0, 0}, tdt_mil(10, 100)), 400), (std::vector<int>{190, 400}));
}

// The engine on a design: a round 40-mil pad on Top with a 10-mil line
// leaving it, the pad indexed as the selection would.

class ToolsTeardropEngine : public design_test::StartedDesign {
protected:
    // Layer types as found, written back in TearDown because SetUp changes them on the design's
    // own layers.
    std::vector<std::pair<LayerRec*, int>> saved_types;
    LayerRec* top = nullptr;
    int pad40 = -1, line10 = -1, rect60 = -1, square40 = -1;
    PadLocGroup* groups = nullptr;
    // Receives the line pieces through run.loose_lines, so the engine tests can look at them apart
    // from the items of the design.
    ListHead loose{};
    TdRun run;
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // Recording stays off while pads and lines are created and deleted directly, and TearDown
        // switches it on again.
        undo_set_recording(0);
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l)) {
            saved_types.emplace_back(l, l->type);
            l->type = 4;
        }
        top = lyr_find(state->current_list, 0);
        ASSERT_NE(top, nullptr);
        // Index 0 becomes the only layer of type 0, after the loop has given the others type 4.
        top->type = 0;
        pad40 = apt_index_of_dcode(10);
        line10 = apt_index_of_dcode(11);
        rect60 = apt_index_of_dcode(12);
        ASSERT_EQ(apt_table_define(state->apertures, pad40, 1, 40 * kTdtMil, 40 * kTdtMil, 0.0, 0, nullptr, nullptr), 1);
        ASSERT_EQ(apt_table_define(state->apertures, line10, 1, 10 * kTdtMil, 10 * kTdtMil, 0.0, 0, nullptr, nullptr), 1);
        ASSERT_EQ(apt_table_define(state->apertures, rect60, 3, 60 * kTdtMil, 40 * kTdtMil, 0.0, 0, nullptr, nullptr), 1);
        square40 = apt_index_of_dcode(13);
        ASSERT_EQ(apt_table_define(state->apertures, square40, 2, 40 * kTdtMil, 40 * kTdtMil, 0.0, 0, nullptr, nullptr),
                  1);
        run.loose_lines = &loose;
    }
    void TearDown() override
    {
        padloc_free(&groups);
        itm_list_free_items(&loose);
        itm_list_delete_all(state, dsn_item_list(state), 1);
        pad_list_delete_all(state, dsn_pad_list(state), 1);
        apt_table_reset(state->apertures);
        for (auto& [l, t] : saved_types)
            l->type = t;
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // Creates the pad and also enters it in the location groups. The engine works from those
    // groups, so a pad missing there would get no teardrop.
    PadNode* pad_at(std::int32_t x, std::int32_t y, int dcode)
    {
        PadNode* p = pad_create(state, dsn_pad_list(state), x, y, top, dcode, nullptr, 1);
        EXPECT_EQ(padloc_add_pad(state, &groups, p, top), kPadLocStored);
        return p;
    }
    void line(DbPoint a, DbPoint b)
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, a.x, a.y, 0);
        vtx_append(v, b.x, b.y, 0);
        DrawAttr attr{top, line10, 0, -1};
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1), nullptr);
    }
    // Deletes old teardrops before making new ones, which is what lets a second call replace pads
    // instead of stacking them. Line pieces in the loose list are not part of the design, so a
    // test frees them itself between calls.
    int make(int mode, int m)
    {
        long done = 0;
        td_delete_old(state, groups, top, &run);
        if (mode == 3)
            return 0;  // delete only
        return td_make_layer(state, groups, top, &run, m, 0, &done, 1, 0, mode);
    }
    std::vector<std::vector<DbPoint>> loose_lines()
    {
        std::vector<std::vector<DbPoint>> out;
        for (auto* it = static_cast<Item*>(loose.first); it; it = it->next) {
            std::vector<DbPoint> pts;
            const VertexNode* first = vtx_first(itm_vertices(it));
            for (const VertexNode* v = first; v; v = vtx_next(v)) {
                // The mark is checked on each vertex, as it is carried by the vertices rather than
                // by the item.
                EXPECT_TRUE(v->type & kTdMark);
                pts.push_back({v->x, v->y});
                // The vertex list is circular: without this test the walk would never end.
                if (vtx_next(v) == first)
                    break;
            }
            out.push_back(pts);
        }
        return out;
    }
    // Pad teardrops are ordinary pads in the design's list and differ from drawn ones by this
    // flag.
    std::vector<PadNode*> marked_pads()
    {
        std::vector<PadNode*> out;
        for (auto* p = static_cast<PadNode*>(dsn_pad_list(state)->first); p; p = p->next)
            if (p->flags & kTdMark)
                out.push_back(p);
        return out;
    }
};

TEST_F(ToolsTeardropEngine, LineTeardropsFanOutByTheMultiplier)
{
    pad_at(0, 0, pad40);
    line({0, 0}, tdt_mil(100, 0));
    ASSERT_EQ(make(2, 100), 0);
    auto pieces = loose_lines();
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_EQ(pieces[0].size(), 3u);
    // the tip half a width outside the pad
    EXPECT_EQ(pieces[0][1].x, 25 * kTdtMil);
    EXPECT_EQ(pieces[0][1].y, 0);
    itm_list_free_items(&loose);
    ASSERT_EQ(make(2, 300), 0);
    pieces = loose_lines();
    ASSERT_EQ(pieces.size(), 2u);
    // The fan for 300 is 200 and 300, so the tips lie 10 and 15 mils outside the radius of 20.
    EXPECT_EQ(pieces[0][1].x, 30 * kTdtMil);
    EXPECT_EQ(pieces[1][1].x, 35 * kTdtMil);
    EXPECT_EQ(run.warnings, 0);
}

TEST_F(ToolsTeardropEngine, PadTeardropsAreReplacedByARerun)
{
    pad_at(0, 0, pad40);
    line({0, 0}, tdt_mil(100, 0));
    ASSERT_EQ(make(1, 100), 0);
    auto drops = marked_pads();
    ASSERT_EQ(drops.size(), 1u);
    // The teardrop is a round pad centred where the line crosses the outline, with the 25-mil
    // diameter expected in the geometry tests.
    EXPECT_EQ(drops[0]->x, 20 * kTdtMil);
    Aperture* a = apt_table_get(state->apertures, drops[0]->dcode);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(apt_type(a), 1);
    EXPECT_EQ(apt_size_x(a), 25 * kTdtMil);
    // The first teardrop was not removed by the test, so a count of still one shows that the call
    // deleted it.
    ASSERT_EQ(make(1, 100), 0);
    EXPECT_EQ(marked_pads().size(), 1u);
    // delete only: the old one goes
    ASSERT_EQ(make(3, 100), 0);
    EXPECT_EQ(marked_pads().size(), 0u);
    // The one pad left is the drawn one; deleting must not take unmarked pads.
    EXPECT_EQ(dsn_pad_list(state)->count, 1);
}

TEST_F(ToolsTeardropEngine, AFlatEntryIsReportedAndACornerGetsOneLeg)
{
    // An unnamed temporary file takes the warnings and is read back through the same stream.
    run.report = std::tmpfile();
    ASSERT_NE(run.report, nullptr);
    pad_at(0, 0, rect60);
    line({0, 0}, tdt_mil(100, 90));
    line(tdt_mil(27, 0), tdt_mil(27, 100));
    ASSERT_EQ(make(2, 100), 0);
    auto pieces = loose_lines();
    // Of the two lines, the flat one gives only a warning, and the one near the corner gives a leg
    // and a tip, hence a piece of two points.
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].size(), 2u);
    EXPECT_EQ(run.warnings, 1);
    // The stream was just written, and C requires repositioning before it may be read.
    std::rewind(run.report);
    char text[200] = "";
    ASSERT_NE(std::fgets(text, sizeof text, run.report), nullptr);
    const std::string line_text = text;
    EXPECT_EQ(line_text.rfind("Could not put line teardrop at ", 0), 0u) << line_text;
    // The layer at index 0 is reported as number 1.
    EXPECT_NE(line_text.find(" on layer 1\n"), std::string::npos) << line_text;
    std::fclose(run.report);
    // The pointer is cleared so that the run does not keep a closed stream.
    run.report = nullptr;
}


// A track that passes through a pad gets a teardrop on each side: round,
// square and rectangular pads, straight through, slanted, and with a vertex
// inside. Each V's tip lies half a width outside the outline; the legs of a
// round (and, by the round rule, a square) pad touch the circle of half size
// - hw, a rectangle's legs end on its edge (Boost.Geometry distances).
TEST_F(ToolsTeardropEngine, ATrackPassingThroughAPadGetsOneOnEachSide)
{
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    const double hw = 5.0 * kTdtMil;
    const oracle::DPoint centre{0, 0};
    // The rectangle's outline in units, its first corner repeated at the end to close it.
    oracle::Polygon rect_outline;
    rect_outline.outer = {{-30.0 * kTdtMil, -20.0 * kTdtMil}, {-30.0 * kTdtMil, 20.0 * kTdtMil},
                          {30.0 * kTdtMil, 20.0 * kTdtMil},   {30.0 * kTdtMil, -20.0 * kTdtMil},
                          {-30.0 * kTdtMil, -20.0 * kTdtMil}};
    struct Case {
        const char* name;
        int pad;  // 0 round, 1 square, 2 rectangle
        std::vector<DbPoint> track;
    };
    // The slanted and offset tracks make the two crossings differ, so a piece built from the wrong
    // hit or end would show up. In the cases with a vertex inside, two separate segments give one
    // crossing each.
    const std::vector<Case> cases = {
        {"round, straight through", 0, {tdt_mil(-100, 0), tdt_mil(100, 0)}},
        {"round, slanted off centre", 0, {tdt_mil(-100, -40), tdt_mil(100, 20)}},
        {"round, a vertex at the centre", 0, {tdt_mil(0, -100), {0, 0}, tdt_mil(100, 0)}},
        {"square, straight through", 1, {tdt_mil(0, -100), tdt_mil(0, 100)}},
        {"rectangle, across its length", 2, {tdt_mil(-100, 5), tdt_mil(100, 5)}},
        {"rectangle, across its width", 2, {tdt_mil(-10, -100), tdt_mil(-10, 100)}},
        {"rectangle, slanted", 2, {tdt_mil(-100, -20), tdt_mil(100, 10)}},
        {"rectangle, a vertex inside", 2, {tdt_mil(-100, 3), tdt_mil(2, 3), tdt_mil(2, -100)}},
    };
    for (const Case& c : cases) {
        const bool round = c.pad < 2;
        pad_at(0, 0, c.pad == 0 ? pad40 : c.pad == 1 ? square40 : rect60);
        ListHead* v = vtx_list_new();
        for (const DbPoint& p : c.track)
            vtx_append(v, p.x, p.y, 0);
        DrawAttr attr{top, line10, 0, -1};
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1), nullptr) << c.name;
        ASSERT_EQ(make(2, 100), 0) << c.name;
        const auto pieces = loose_lines();
        ASSERT_EQ(pieces.size(), 2u) << c.name;
        // The whole track serves as reference, because the two tips may belong to different
        // segments of it.
        oracle::Ring track;
        for (const DbPoint& p : c.track)
            track.push_back({double(p.x), double(p.y)});
        for (const auto& piece : pieces) {
            ASSERT_GE(piece.size(), 2u) << c.name;
            const DbPoint tip = piece[1];  // V tips and single legs alike
            const oracle::DPoint t{double(tip.x), double(tip.y)};
            EXPECT_NEAR(oracle::DistanceToLine(t, track), 0.0, 1.0) << c.name << ": the tip on the track";
            if (round) {
                ASSERT_EQ(piece.size(), 3u) << c.name;
                // Even on a track off the centre the tip lies 25 mils from the centre, measured
                // radially and not along the track.
                EXPECT_NEAR(std::hypot(t.x, t.y), 20.0 * kTdtMil + hw, 1.0) << c.name;
                for (int leg : {0, 2}) {
                    const oracle::Ring l{{double(piece[leg].x), double(piece[leg].y)}, t};
                    EXPECT_NEAR(oracle::DistanceToLine(centre, l), 15.0 * kTdtMil, 1.0) << c.name << " leg " << leg;
                }
            } else {
                EXPECT_NEAR(oracle::Distance(t, rect_outline), hw, 1.0) << c.name;
                // Steps of two visit points 0 and 2 and pass over the tip at 1; a piece with a
                // single leg has only point 0.
                for (std::size_t leg = 0; leg < piece.size(); leg += 2) {
                    const oracle::DPoint e{double(piece[leg].x), double(piece[leg].y)};
                    EXPECT_NEAR(oracle::Distance(e, rect_outline), 0.0, 1.0) << c.name << " leg " << leg;
                }
            }
        }
        EXPECT_EQ(run.warnings, 0) << c.name;
        // Each case needs an empty design, otherwise old pieces and tracks would add to the count
        // of two. The groups are freed through the pointer's address, since the next pad_at builds
        // on it and TearDown frees it once more.
        itm_list_free_items(&loose);
        itm_list_delete_all(state, dsn_item_list(state), 1);
        pad_list_delete_all(state, dsn_pad_list(state), 1);
        padloc_free(&groups);
    }
}

// The run through its macro commands, in a temporary working directory.
class ToolsTeardropRun : public ToolsTeardropEngine {
protected:
    // The run writes teardrop.err into the working directory, so each test gets a temporary one.
    frame_test::TempDir dir;
    std::filesystem::path cwd;
    ListHead selection{};
    ListHead* saved_selection = nullptr;
    void SetUp() override
    {
        // The base comes first here because it prepares the state used below, and last in TearDown
        // for the same reason.
        ToolsTeardropEngine::SetUp();
        cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        pref_set_editor(nullptr, "true");
        saved_selection = state->selection;
        state->selection = &selection;
    }
    void TearDown() override
    {
        // Clears the test's own list; after the next line the state points at the saved one again.
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        std::filesystem::current_path(cwd);
        ToolsTeardropEngine::TearDown();
    }
    // Adds a reference to the pad to the current selection. A run empties that selection, so a
    // test has to select again before the next one.
    void select(PadNode* pad) { ASSERT_NE(ref_make_pad_to(state->selection, pad), nullptr); }
    int items() const { return dsn_item_list(state)->count; }
    bool report_exists() const { return frame_test::exists(dir.file("teardrop.err")); }
};

TEST_F(ToolsTeardropRun, ACleanRunKeepsItsLinesAndNoReportAndARerunReplaces)
{
    PadNode* pad = pad_at(0, 0, pad40);
    // no line anywhere: nothing changes
    select(pad);
    // Clearing the flags left by creating the pad lets the check below show that a run without
    // lines modifies nothing.
    app_clear_modified_all(state);
    ASSERT_EQ(mc_teardrop(state, 2, 100, 0), 0);
    EXPECT_FALSE(app_is_modified(state, state->current_editor));
    EXPECT_FALSE(report_exists());
    line({0, 0}, tdt_mil(100, 0));
    select(pad);
    // mc_teardrops takes its mode, multiplier and DRC flag from this call, while mc_teardrop
    // receives them as arguments.
    mc_teardrop_set(2, 100, 0);
    ASSERT_EQ(mc_teardrops(state), 0);
    // The track and its one piece: here the piece goes into the design, not into the loose list.
    EXPECT_EQ(items(), 2);
    EXPECT_EQ(selection.count, 0);
    EXPECT_FALSE(report_exists());
    EXPECT_EQ(td_report_warnings(), 0);
    select(pad);
    ASSERT_EQ(mc_teardrops(state), 0);
    EXPECT_EQ(items(), 2) << "the first run's piece was replaced";
    // delete only
    select(pad);
    ASSERT_EQ(mc_teardrop(state, 3, 100, 0), 0);
    // Mode 3 removes the piece and leaves the track that was drawn.
    EXPECT_EQ(items(), 1);
}

TEST_F(ToolsTeardropRun, WarningsLeaveTheReportClosedForTheEditor)
{
    PadNode* pad = pad_at(0, 0, rect60);
    // The flat line from the engine test: it leaves the top edge at less than 45 degrees and
    // cannot take a teardrop.
    line({0, 0}, tdt_mil(100, 90));
    select(pad);
    mc_teardrop_set(2, 100, 0);
    // A warning is not a failure, so the run still returns 0.
    ASSERT_EQ(mc_teardrops(state), 0);
    EXPECT_EQ(td_report_warnings(), 1);
    // This is an ASSERT because the file is read right after it.
    ASSERT_TRUE(report_exists());
    const std::string text = frame_test::read_file(dir.file("teardrop.err"));
    EXPECT_EQ(text.rfind("Could not put line teardrop at ", 0), 0u) << text;
    EXPECT_EQ(items(), 1);
}

}  // namespace
