// The thermal-shape analysis read off the outlines of the thermal apertures
// (two and four ties, straight and turned by 45 degrees) against the
// shapes' own parameters; shapes that are no thermal; the tie width rule.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "fabrules/fabrules.h"
#include "poly/poly.h"

#include "aperture_shape_util.h"

namespace {

struct TsAnalysis {
    int ok = 0;
    DbPoint tie{0, 0};
    std::int32_t width = 0, length = 0;
    double first = 0, step = 0;
    int count = 0;
};

TsAnalysis ts_analyse(Aperture* a)
{
    TsAnalysis r;
    r.ok = stt_recognise_thermal(a, &r.tie, &r.width, &r.length, &r.first, &r.step, &r.count);
    return r;
}

// the angle brought into [0, period)
double ts_mod(double a, double period)
{
    a = std::fmod(a, period);
    return a < 0 ? a + period : a;
}

class ThermalShape : public ::testing::Test {
protected:
    void SetUp() override { apt_test::engine(); }
    void TearDown() override
    {
        for (Aperture* a : made)
            apt_delete(a);
    }
    AptThermalRound* round(int spokes, double spoke_angle, double rotation)
    {
        auto* t = static_cast<AptThermalRound*>(apt_create(kAptThermalRound));
        t->outer = 1000000;
        t->inner = 600000;
        t->gap = 100000;
        t->spokes = spokes;
        t->square_ends = 1;
        t->set_spoke_angle(spoke_angle);
        t->set_rotation(rotation);
        made.push_back(t);
        return t;
    }
    std::vector<Aperture*> made;
};

// The round thermals: two ties give step 180, four step 90; the tie width
// is the gap, the length the ring width, the first angle one of the ties.
TEST_F(ThermalShape, RoundThermalsReadAsTheirOwnParameters)
{
    struct Case {
        int spokes;
        double spoke, rotation;
        double step;
    };
    const Case cases[] = {
        {2, 0.0, 0.0, 180.0},
        {2, 0.0, 45.0, 180.0},
        {4, 0.0, 0.0, 90.0},
        {4, 0.0, 45.0, 90.0},
        {4, 45.0, 0.0, 90.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spokes << " ties at " << c.spoke << " turned " << c.rotation);
        const TsAnalysis r = ts_analyse(round(c.spokes, c.spoke, c.rotation));
        ASSERT_EQ(r.ok, 1);
        EXPECT_EQ(r.count, c.spokes);
        EXPECT_DOUBLE_EQ(r.step, c.step);
        EXPECT_NEAR(ts_mod(r.first - c.spoke - c.rotation + 1.0, c.step), 1.0, 0.5) << r.first;
        EXPECT_NEAR(r.width, 100000, 2000);
        const std::int32_t ri = std::int32_t(std::lround(std::hypot(r.tie.x, r.tie.y)));
        EXPECT_NEAR(ri, 300000, 2000) << "the tie point lies on the inner radius";
        EXPECT_NEAR(r.length, 500000 - ri, 1);
    }
}

// A ring without a gap (one piece), a plain round flash and a donut are no
// thermals.
TEST_F(ThermalShape, ShapesWithoutTiesAreNoThermal)
{
    Aperture* pieces_one = round(0, 0.0, 0.0);
    Aperture* disc = apt_from_params(1, 500000, 0, 0.0, nullptr, nullptr);
    Aperture* donut = apt_from_params(7, 1000000, 600000, 0.0, nullptr, nullptr);
    made.push_back(disc);
    made.push_back(donut);
    for (Aperture* a : {pieces_one, disc, donut})
        EXPECT_EQ(ts_analyse(a).ok, 0);
    EXPECT_EQ(ts_analyse(nullptr).ok, 0);
}

// The square, square-round and simple thermals read as their own ties too;
// a ring cut once (one piece) or five times (five pieces) is no thermal.
TEST_F(ThermalShape, OtherThermalShapesAndPieceCounts)
{
    struct Case {
        const char* what;
        int type, spokes;
        double spoke;
        int count;  // 0: no thermal
        double step;
        std::int32_t width;
    };
    const Case cases[] = {
        {"square, four ties", kAptThermalSquare, 4, 0.0, 4, 90.0, 100000},
        {"square, four ties at 45", kAptThermalSquare, 4, 45.0, 4, 90.0, 100000},
        {"square, two ties", kAptThermalSquare, 2, 0.0, 2, 180.0, 100000},
        {"square-round, four ties", kAptThermalSqRound, 4, 0.0, 4, 90.0, 100000},
        {"square-round, four ties at 45", kAptThermalSqRound, 4, 45.0, 4, 90.0, 100000},
        {"round, one cut", kAptThermalRound, 1, 0.0, 0, 0.0, 0},
        {"round, five pieces", kAptThermalRound, 5, 0.0, 0, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* t = static_cast<AptThermalRound*>(apt_create(c.type));
        t->outer = 1000000;
        t->inner = 600000;
        t->gap = 100000;
        t->spokes = c.spokes;
        t->square_ends = 1;
        t->set_spoke_angle(c.spoke);
        made.push_back(t);
        const TsAnalysis r = ts_analyse(t);
        ASSERT_EQ(r.ok, c.count ? 1 : 0);
        if (!c.count)
            continue;
        EXPECT_EQ(r.count, c.count);
        EXPECT_DOUBLE_EQ(r.step, c.step);
        EXPECT_NEAR(ts_mod(r.first - c.spoke + 1.0, c.step), 1.0, 0.5) << r.first;
        EXPECT_NEAR(r.width, c.width, 2000);
    }
    // the simple thermal: four ties from 45 degrees, half the ring wide
    Aperture* simple = apt_from_params(5, 1000000, 600000, 0.0, nullptr, nullptr);
    made.push_back(simple);
    const TsAnalysis r = ts_analyse(simple);
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.count, 4);
    EXPECT_DOUBLE_EQ(r.step, 90.0);
    EXPECT_NEAR(ts_mod(r.first - 45.0 + 1.0, 90.0), 1.0, 0.5) << r.first;
    EXPECT_NEAR(r.width, 200000, 2000);
    // a rectangular frame 1,000,000 x 600,000 (air 100,000) cut at top and
    // bottom: two ties; with four ties it is not symmetric under 90 degrees
    for (int spokes : {2, 4}) {
        auto* rect = static_cast<AptThermalRect*>(apt_create(kAptThermalRectangle));
        rect->outer = 1000000;
        rect->inner = 600000;
        rect->air = 100000;
        rect->gap = 100000;
        rect->spokes = spokes;
        rect->square_ends = 1;
        rect->set_spoke_angle(90.0);
        made.push_back(rect);
        const TsAnalysis q = ts_analyse(rect);
        SCOPED_TRACE(spokes);
        if (spokes == 4) {
            EXPECT_EQ(q.ok, 0);
            continue;
        }
        ASSERT_EQ(q.ok, 1);
        EXPECT_EQ(q.count, 2);
        EXPECT_DOUBLE_EQ(q.step, 180.0);
        EXPECT_NEAR(ts_mod(q.first - 90.0 + 1.0, 180.0), 1.0, 0.5) << q.first;
        EXPECT_NEAR(q.width, 100000, 2000);
    }
}

// Drawn (custom) thermals: a ring from 300,000 to 500,000 cut by ties
// 100,000 wide, built in the polygon engine and set as a custom aperture's
// outline of the given nominal size.
class DrawnThermal : public ThermalShape {
protected:
    static constexpr std::int32_t kRo = 500000, kRi = 300000, kTie = 100000;
    // a polygon through the points (the engine's shapes run clockwise, as
    // the thermal apertures draw theirs)
    static PEGeom* poly(std::initializer_list<DbPoint> points)
    {
        PEGeom* p = pe_new_poly();
        for (const DbPoint& q : points)
            pe_add_vtx(p, q.x, q.y);
        pe_close_poly(p);
        return p;
    }
    // the ring from inner to outer radius, in a list
    static PEGeom* ring(std::int32_t outer, std::int32_t inner)
    {
        PEGeom* r = pe_new_poly();
        pe_add_arc_to_line(r, 0, 0, outer, -outer, 0, outer, 0, 1);
        pe_add_arc_to_line(r, 0, 0, outer, outer, 0, -outer, 0, 1);
        pe_close_poly(r);
        pe_add_void_circle(r, 0, 0, inner);
        PEGeom* list = pe_new_list();
        pe_add_geom(list, r);
        return list;
    }
    static PEGeom* minus(PEGeom* from, PEGeom* part)
    {
        PEGeom* out = pe_subtract(from, part);
        pe_delete_geom(from);
        pe_delete_geom(part);
        return out;
    }
    // the ring less ties along the angles, less an optional cut
    static PEGeom* pieces(const std::vector<double>& ties, PEGeom* cut)
    {
        PEGeom* out = ring(kRo, kRi);
        PEGeom* bar = poly({{0, kTie / 2}, {2 * kRo, kTie / 2}, {2 * kRo, -kTie / 2}, {0, -kTie / 2}});
        for (double a : ties)
            out = minus(out, pe_rotate_copy(bar, 0, 0, a));
        pe_delete_geom(bar);
        return cut ? minus(out, cut) : out;
    }
    // a square of the side centred on the point, added to the pieces
    static void sliver(PEGeom* list, std::int32_t x, std::int32_t y, std::int32_t side)
    {
        const std::int32_t h = side / 2;
        pe_add_geom(list, poly({{x - h, y + h}, {x + h, y + h}, {x + h, y - h}, {x - h, y - h}}));
    }
    Aperture* drawn(PEGeom* outline, std::int32_t size)
    {
        auto* c = static_cast<AptCustom*>(apt_create(kAptCustom));
        c->width = size;
        c->height = size;
        c->pe_cache = outline;
        made.push_back(c);
        return c;
    }
};

// Three ties at right angles: the first tie is the one after the widest
// piece counter-clockwise, every other one step 90 further.
TEST_F(DrawnThermal, ThreeTiesAtRightAngles)
{
    for (double turn : {0.0, 30.0}) {
        SCOPED_TRACE(turn);
        const TsAnalysis r = ts_analyse(drawn(pieces({turn, turn + 90.0, turn + 180.0}, nullptr), 2 * kRo));
        ASSERT_EQ(r.ok, 1);
        EXPECT_EQ(r.count, 3);
        EXPECT_DOUBLE_EQ(r.step, 90.0);
        EXPECT_NEAR(r.first, turn, 0.5);
        EXPECT_NEAR(r.width, kTie, 2000);
        EXPECT_NEAR(std::hypot(r.tie.x, r.tie.y), kRi, 2000);
        EXPECT_NEAR(r.length, kRo - kRi, 2000);
    }
    // three ties 120 degrees apart are not at right angles
    EXPECT_EQ(ts_analyse(drawn(pieces({0.0, 120.0, 240.0}, nullptr), 2 * kRo)).ok, 0);
}

// Slivers beside four ring pieces drop out before the pieces are counted;
// the ring every piece must lie in reaches the kept pieces' leftmost point
// (grown by 1/25): a piece that reaches further fails, whatever a dropped
// sliver further left.
TEST_F(DrawnThermal, SliversAreIgnoredAndPiecesMustLieInTheRing)
{
    const std::vector<double> ties{45.0, 135.0, 225.0, 315.0};
    PEGeom* with_slivers = pieces(ties, nullptr);
    sliver(with_slivers, 282843, 282843, 6000);
    sliver(with_slivers, -282843, -282843, 6000);
    ASSERT_EQ(pe_list_size(with_slivers), 6);
    const TsAnalysis r = ts_analyse(drawn(with_slivers, 2 * kRo));
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.count, 4);
    EXPECT_NEAR(ts_mod(r.first - 45.0 + 1.0, 90.0), 1.0, 0.5) << r.first;
    EXPECT_NEAR(r.width, kTie, 2000);

    // The left piece 30,000 shorter: the ring reaches 470,000 x 1.04 =
    // 488,800, the other pieces 500,000. The nominal size of twice the
    // drawing gives a tolerance of 40,000, so the symmetry tests alone would
    // pass the shape.
    const auto shortened = [&] {
        // the band from 470,000 outwards between 135 and 225 degrees
        PEGeom* wedge = poly({{0, 0}, {-2 * kRo, -2 * kRo}, {-2 * kRo, 2 * kRo}});
        PEGeom* band = ring(kRo + 10000, kRo - 30000);
        PEGeom* cut = pe_overlap(band, wedge);
        pe_delete_geom(wedge);
        pe_delete_geom(band);
        return pieces(ties, cut);
    };
    EXPECT_EQ(ts_analyse(drawn(shortened(), 4 * kRo)).ok, 0);
    PEGeom* far_sliver = shortened();
    sliver(far_sliver, -3 * kRo, 0, 6000);
    EXPECT_EQ(ts_analyse(drawn(far_sliver, 4 * kRo)).ok, 0);
}

TEST(ThermalTieWidthRule, PercentOfTheSizePlusTheBase)
{
    EXPECT_EQ(dff_tie_width(50, 0, 1000), 500);
    EXPECT_EQ(dff_tie_width(50, 0, 999), 499);
    EXPECT_EQ(dff_tie_width(50, 200, 999), 699);
}

}  // namespace
