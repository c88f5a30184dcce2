// The round and square rings: their worked numbers, validation table,
// record texts, variants, grown copies and distances by hand.
#include <cmath>
#include <string>

#include "aperture_shape_util.h"
#include "photoplot/photoplot.h"

namespace {

using apt_test::App;

AptDonut* aptdn_ring(int type, std::int32_t outer, std::int32_t inner, double angle = 0.0)
{
    auto* d = static_cast<AptDonut*>(apt_create(type));
    AptDialogRecord rec{outer, 0, inner, angle};
    d->load_params(&rec);
    d->inner = inner;  // a hole of 0 too
    apt_invalidate(d);
    return d;
}

TEST(AptDonut, DefaultsTextsAndNames)
{
    App app;
    auto* d = static_cast<AptDonut*>(apt_create(kAptDonut));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->size_x(), 1016000);
    EXPECT_EQ(d->nc_tool_size(), 762000);
    char text[kAptTextBytes];
    d->write_record(text, 3, 3);
    EXPECT_STREQ(text, "Donut Rnd od:1016000 id:762000");
    d->symbol_name(text, 0, 10);
    EXPECT_STREQ(text, "donut_r80.0x60.0");
    d->describe(text, 0, 10);
    EXPECT_STREQ(text, "Donut 80.0:60.0");
    char ad[kAptAdTextBytes];
    EXPECT_STREQ(d->take_macro_name(app.ptr(), 0, ad), "C,0.08000X0.06000");
    d->set_rotation(30);
    EXPECT_EQ(d->rotation(), 0.0);
    EXPECT_EQ(d->is_symmetric_at(45), 1);
    // set_size_y changes the outer size only
    d->set_size_y(2000000);
    EXPECT_EQ(d->size_x(), 2000000);
    EXPECT_EQ(d->nc_tool_size(), 762000);
    DbPoint c{};
    d->flash_centre(&c, 10, 20);
    EXPECT_EQ(c.x, 10 + (2000000 + 762000) / 4);
    EXPECT_EQ(c.y, 20);
    apt_delete(d);

    auto* s = static_cast<AptDonutSquare*>(apt_create(kAptDonutSquare));
    s->set_rotation(30);
    s->write_record(text, 3, 3);
    EXPECT_STREQ(text, "Donut Sq os:1016000 is:762000 a:30.000000");
    s->symbol_name(text, 3, 3);
    EXPECT_STREQ(text, "donut_s1016000x762000_30");
    s->describe(text, 3, 3);
    EXPECT_STREQ(text, "Donut Sq 1016000:762000 a30.00");
    EXPECT_EQ(s->is_symmetric_at(45), 0);
    EXPECT_EQ(s->is_symmetric_at(90), 1);
    s->flash_centre(&c, 0, 0);
    EXPECT_NEAR(c.x, 444500 * std::cos(M_PI / 6), 1);
    EXPECT_NEAR(c.y, 444500 * std::sin(M_PI / 6), 1);
    apt_delete(s);
}

TEST(AptDonut, ValidationTableForBothRings)
{
    App app;
    struct Case {
        std::int32_t outer, inner;
        const char* message;
    };
    const Case cases[] = {
        {0, 10, "Outer Diameter must be greater than 0."},
        {10, 0, "Inner Diameter must be greater than 0."},
        {10, 10, "Outer Diameter must be greater than the Inner Diameter."},
        {10, 20, "Outer Diameter must be greater than the Inner Diameter."},
        {715000000, 10, "Outer Diameter exceeds database limits."},
        {20, 10, ""},
    };
    for (int type : {kAptDonut, kAptDonutSquare})
        for (const Case& c : cases) {
            AptDonut* d = aptdn_ring(type, c.outer, c.inner);
            char msg[kAptTextBytes] = "x";
            EXPECT_EQ(d->validate(msg), c.message[0] ? 0 : 1) << type << " " << c.outer << " " << c.inner;
            EXPECT_STREQ(msg, c.message);
            apt_delete(d);
        }
}

TEST(AptDonut, RecordsWithOneSize)
{
    App app;
    ApertureLineRec rec;
    char msg[kAptTextBytes] = "";
    AptDonut* d = aptdn_ring(kAptDonut, 100, 50);
    ASSERT_EQ(apl_parse_line(&rec, "Donut Rnd od:1016000", 3), 1);
    EXPECT_EQ(d->parse_record(app.ptr(), &rec, msg), 1) << msg;
    EXPECT_EQ(d->inner, 762000);
    ASSERT_EQ(apl_parse_line(&rec, "Donut Rnd id:762000", 3), 1);
    d->outer = 5;
    EXPECT_EQ(d->parse_record(app.ptr(), &rec, msg), 1) << msg;
    EXPECT_EQ(d->outer, 1016000);
    ASSERT_EQ(apl_parse_line(&rec, "Donut Rnd", 3), 1);
    EXPECT_EQ(d->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Must specify either outer or inner diameter \nin input data for Dcode %i.");
    EXPECT_EQ(d->outer, 1016000);
    ASSERT_EQ(apl_parse_line(&rec, "Donut Sq os:10", 3), 1);
    msg[0] = '\0';
    EXPECT_EQ(d->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Invalid Type or Subtype for Dcode %i.");
    apt_delete(d);

    AptDonut* s = aptdn_ring(kAptDonutSquare, 100, 50);
    ASSERT_EQ(apl_parse_line(&rec, "Donut Sq a:3", 3), 1);
    EXPECT_EQ(s->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Must specify either outer side or inner side \nin input data for Dcode %i.");
    ASSERT_EQ(apl_parse_line(&rec, "Donut Sq is:30 a:45", 3), 1);
    EXPECT_EQ(s->parse_record(app.ptr(), &rec, msg), 1) << msg;
    EXPECT_EQ(s->outer, 40);
    EXPECT_EQ(s->rotation(), 45.0);
    apt_delete(s);
}

TEST(AptDonut, GrownVariantsAndEquality)
{
    App app;
    Aperture* d = apt_create(kAptDonut);
    Aperture* g = d->grown(-700000);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->type(), kAptRound);
    EXPECT_EQ(g->size_x(), 316000);
    apt_delete(g);
    // a hole of exactly 127000 stays a ring
    g = d->grown(127000 - 762000);
    EXPECT_EQ(g->type(), kAptDonut);
    EXPECT_EQ(g->nc_tool_size(), 127000);
    apt_delete(g);
    g = d->grown(127000 - 762000 - 1);
    EXPECT_EQ(g->type(), kAptRound);
    apt_delete(g);

    AptDonut* s = aptdn_ring(kAptDonutSquare, 1016000, 762000, 30);
    g = s->grown(-700000);
    EXPECT_EQ(g->type(), kAptSquare);
    EXPECT_EQ(g->size_x(), 316000);
    EXPECT_EQ(g->rotation(), 30.0);
    apt_delete(g);
    g = s->grown(1000);
    EXPECT_EQ(g->type(), kAptDonutSquare);
    EXPECT_EQ(g->rotation(), 30.0);
    EXPECT_EQ(g->size_x(), 1017000);
    apt_delete(g);
    apt_delete(s);

    EXPECT_EQ(d->convert_variant(0), d);
    EXPECT_EQ(d->convert_variant(2), nullptr);
    Aperture* sq = d->convert_variant(1);
    ASSERT_NE(sq, nullptr);
    EXPECT_EQ(sq->type(), kAptDonutSquare);
    EXPECT_EQ(sq->rotation(), 0.0);
    EXPECT_EQ(sq->size_x(), 1016000);
    EXPECT_EQ(sq->nc_tool_size(), 762000);
    Aperture* other = aptdn_ring(kAptDonutSquare, 1016000, 762000, 0.001);
    EXPECT_EQ(sq->equals(other), 1);
    other->set_rotation(0.002);
    EXPECT_EQ(sq->equals(other), 0);
    apt_delete(other);
    Aperture* back = sq->convert_variant(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type(), kAptDonut);
    Aperture* fresh = apt_create(kAptDonut);
    EXPECT_EQ(back->equals(fresh), 1);
    apt_delete(fresh);
    apt_delete(back);
}

TEST(AptDonut, DistancesByHand)
{
    App app;
    AptDonut* d = aptdn_ring(kAptDonut, 1000, 600);
    struct Case {
        std::int32_t x, d;
    };
    // radii 500 and 300
    const Case cases[] = {{100, 200}, {700, 200}, {450, -50}, {350, -50}, {400, -100}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(d->distance_to_point(c.x + 5, 7, 5, 7, nullptr), c.d) << c.x;
    // another flash 200 beyond the outer edge; the hole does not count
    AptDonut* e = aptdn_ring(kAptDonut, 1000, 600);
    DbPoint a{}, b{};
    EXPECT_EQ(d->distance_to_flash(e, 1200, 0, 0, 0, &a, &b), 200);
    EXPECT_EQ(d->distance_to_flash(e, 900, 0, 0, 0, &a, &b), 0);
    apt_delete(e);

    AptDonut* s = aptdn_ring(kAptDonutSquare, 1000, 600);
    EXPECT_EQ(s->distance_to_point(100, 0, 0, 0, nullptr), 200);
    EXPECT_EQ(s->distance_to_point(700, 300, 0, 0, nullptr), 200);
    EXPECT_EQ(s->distance_to_point(450, 0, 0, 0, nullptr), -50);
    s->set_rotation(45);
    // along the normal of a turned flat, 700 and 100 from the centre
    EXPECT_NEAR(s->distance_to_point(495, 495, 0, 0, nullptr), 200, 2);
    EXPECT_NEAR(s->distance_to_point(71, 71, 0, 0, nullptr), 200, 2);
    // near the corner now on the X axis: inside the copper
    EXPECT_LT(s->distance_to_point(700, 0, 0, 0, nullptr), 0);
    AptDonut* s2 = aptdn_ring(kAptDonutSquare, 1000, 600);
    EXPECT_EQ(s2->distance_to_flash(s2, 1300, 0, 0, 0, &a, &b), 300);
    apt_delete(s2);
    apt_delete(s);
    apt_delete(d);
}

TEST(AptDonut, EngineOutlinesHaveTheHole)
{
    App app;
    for (int type : {kAptDonut, kAptDonutSquare}) {
        AptDonut* d = aptdn_ring(type, 100000, 60000, type == kAptDonutSquare ? 30.0 : 0.0);
        PEGeom* ring = d->pe_outline();
        ASSERT_NE(ring, nullptr) << type;
        PEGeom* solid = d->pe_outline_at(0, 0);
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(pe_pt_in_polys(ring, 0, 0), 0) << type;
        EXPECT_NE(pe_pt_in_polys(solid, 0, 0), 0) << type;
        EXPECT_NE(pe_pt_in_polys(ring, 0, 40000), 0) << type;
        PEGeom* copy = d->pe_outline_copy();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(pe_pt_in_polys(copy, 0, 0), 0) << type;
        pe_delete_geom(copy);
        pe_delete_geom(solid);
        apt_delete(d);
    }
}

}  // namespace
