// The round thermal: its worked numbers, validation table, texts, copies,
// variants and the gaps of both outline kinds.
#include <cmath>
#include <string>

#include "aperture_shape_util.h"
#include "frame_ui_fixture.h"
#include "photoplot/photoplot.h"

namespace {

using apt_test::App;

AptThermalRound* aptthr_make(std::int32_t od, std::int32_t id, std::int32_t gap, int spokes = 4, int square = 1,
                             double spoke = 45.0, double angle = 0.0)
{
    auto* t = static_cast<AptThermalRound*>(apt_create(kAptThermalRound));
    t->outer = od;
    t->inner = id;
    t->gap = gap;
    t->spokes = spokes;
    t->square_ends = std::uint8_t(square);
    t->set_spoke_angle(spoke);
    t->set_rotation(angle);
    apt_invalidate(t);
    return t;
}

// 1 when the point at the angle on the mid-ring circle is copper
int aptthr_copper_at(Aperture* a, double degrees, double radius)
{
    double r = degrees * M_PI / 180.0;
    return pe_pt_in_polys(a->pe_outline(), std::int32_t(std::lround(radius * std::cos(r))),
                          std::int32_t(std::lround(radius * std::sin(r)))) != 0;
}

TEST(AptThermalRound, DefaultTextsAndRecords)
{
    App app;
    Aperture* t = apt_create(kAptThermalRound);
    ASSERT_NE(t, nullptr);
    char text[kAptTextBytes];
    t->write_record(text, 3, 3);
    EXPECT_STREQ(text, "Thermal Rnd od:1016000 id:762000 sa:45 n:4 g:127000 se:1 a:0.000000");
    t->symbol_name(text, 3, 3);
    EXPECT_STREQ(text, "ths1016000x762000x45x4x127000");
    t->describe(text, 3, 3);
    EXPECT_STREQ(text, "Therm Rnd 1016000:762000:4:127000 a45.00");

    auto* r = static_cast<AptThermalRound*>(t);
    ApertureLineRec rec;
    char msg[kAptTextBytes] = "";
    ASSERT_EQ(apl_parse_line(&rec, "Thermal Rnd od:1000000", 3), 1);
    EXPECT_EQ(r->parse_record(app.ptr(), &rec, msg), 1) << msg;
    EXPECT_EQ(r->inner, 750000);
    EXPECT_EQ(r->gap, 125000);
    EXPECT_EQ(r->square_ends, 1);
    ASSERT_EQ(apl_parse_line(&rec, "Thermal Rnd id:750000 se:0 n:3", 3), 1);
    EXPECT_EQ(r->parse_record(app.ptr(), &rec, msg), 1) << msg;
    EXPECT_EQ(r->outer, 1000000);
    EXPECT_EQ(r->square_ends, 0);
    EXPECT_EQ(r->spokes, 3);
    ASSERT_EQ(apl_parse_line(&rec, "Thermal Rnd od:1000000 id:750000 se:5", 3), 1);
    EXPECT_EQ(r->parse_record(app.ptr(), &rec, msg), 1) << msg;
    EXPECT_EQ(r->square_ends, 1);
    ASSERT_EQ(apl_parse_line(&rec, "Thermal Rnd n:3", 3), 1);
    EXPECT_EQ(r->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Must specify either inner diameter or outer \ndiameter in input data for Dcode %i.");
    ASSERT_EQ(apl_parse_line(&rec, "Thermal Sq os:1000000", 3), 1);
    msg[0] = '\0';
    EXPECT_EQ(r->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Invalid Type or Subtype for Dcode %i.");
    apt_delete(t);
}

TEST(AptThermalRound, ValidationTable)
{
    App app;
    struct Case {
        std::int32_t od, id, gap;
        int spokes, square;
        double spoke;
        const char* message;
    };
    const Case cases[] = {
        {0, 10, 1, 4, 1, 45, "Outer Diameter must be greater than 0."},
        {10, 0, 1, 4, 1, 45, "Inner Diameter must be greater than 0."},
        {10, 10, 1, 4, 1, 45, "Outer Diameter must be greater than the Inner Diameter."},
        {715000000, 10, 1, 4, 1, 45, "Outer Diameter exceeds database limits."},
        {1000, 500, 100, 4, 1, 360, "Spoke Angle must be between -360 and +360."},
        {1000, 500, 100, 4, 1, -359.99, ""},
        {1000, 500, 100, 0, 1, 45, "Number of Spokes must be greater than 0."},
        {1000, 500, -1, 4, 1, 45, "Gap Width must be greater than 0."},
        {1000, 500, 715000000, 4, 1, 45, "Gap Width exceeds database limits."},
        {1000, 500, 0, 4, 1, 45, ""},
        // rounded ends: mid radius 375, half ring 125; a gap of 500 leaves
        // h = 125 + 250 = 375, no copper between the gaps
        {1000, 500, 500, 4, 0, 45, "Gap Width is too wide for the ring."},
        {1000, 500, 498, 4, 0, 45, ""},
        {1000, 500, 500, 4, 1, 45, ""},
    };
    for (const Case& c : cases) {
        AptThermalRound* t = aptthr_make(c.od, c.id, c.gap, c.spokes, c.square, c.spoke);
        char msg[kAptTextBytes] = "x";
        EXPECT_EQ(t->validate(msg), c.message[0] ? 0 : 1) << c.od << " " << c.id << " " << c.gap;
        EXPECT_STREQ(msg, c.message);
        apt_delete(t);
    }
}

TEST(AptThermalRound, GrownScaleEqualsAndVariants)
{
    App app;
    Aperture* t = apt_create(kAptThermalRound);
    Aperture* g = t->grown(-650000);
    EXPECT_EQ(g->type(), kAptRound);
    EXPECT_EQ(g->size_x(), 366000);
    apt_delete(g);
    g = t->grown(100000);
    ASSERT_EQ(g->type(), kAptThermalRound);
    auto* gr = static_cast<AptThermalRound*>(g);
    EXPECT_EQ(gr->outer, 1116000);
    EXPECT_EQ(gr->inner, 862000);
    EXPECT_EQ(gr->gap, 141583);
    EXPECT_EQ(gr->spokes, 4);
    EXPECT_EQ(gr->spoke, 4500);
    apt_delete(g);
    AptThermalRound* small = aptthr_make(10000, 5000, 1000);
    g = small->grown(-5000);
    EXPECT_EQ(g->type(), kAptRound);
    EXPECT_EQ(g->size_x(), 12700);
    apt_delete(g);
    apt_delete(small);

    AptThermalRound* s = aptthr_make(1000000, 800000, 1);
    s->scale(app.ptr(), 0.0);
    s->scale(app.ptr(), -5.0);
    EXPECT_EQ(s->outer, 1000000);
    s->scale(app.ptr(), 10.0);
    EXPECT_EQ(s->outer, 100000);
    EXPECT_EQ(s->gap, 10000);  // the vanished gap: half the new ring width
    apt_delete(s);

    AptThermalRound* a = aptthr_make(1016000, 762000, 127000, 4, 1, 45.0, 0.0005);
    EXPECT_EQ(t->equals(a), 1);
    a->set_rotation(0.002);
    EXPECT_EQ(t->equals(a), 0);
    apt_delete(a);

    EXPECT_EQ(t->convert_variant(1), t);
    EXPECT_EQ(t->convert_variant(7), nullptr);
    Aperture* simple = t->convert_variant(0);
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->type(), kAptThermal);
    Aperture* back = simple->convert_variant(1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type(), kAptThermalRound);
    Aperture* fresh = apt_create(kAptThermalRound);
    EXPECT_EQ(back->equals(fresh), 1);
    apt_delete(fresh);
    apt_delete(back);
}

TEST(AptThermalRound, GapsOfBothOutlines)
{
    App app;
    const double mid = 444500.0;
    for (int square : {1, 0}) {
        // 30 degrees of rotation and a spoke angle of 45: the first gap at 75
        AptThermalRound* t = aptthr_make(1016000, 762000, 127000, 4, square, 45.0, 30.0);
        for (int k = 0; k < 4; ++k) {
            EXPECT_FALSE(aptthr_copper_at(t, 75.0 + 90.0 * k, mid)) << square << " gap " << k;
            EXPECT_TRUE(aptthr_copper_at(t, 120.0 + 90.0 * k, mid)) << square << " copper " << k;
        }
        EXPECT_FALSE(aptthr_copper_at(t, 0.0, 0.0));
        apt_delete(t);
    }
    // three spokes at 120-degree steps
    AptThermalRound* three = aptthr_make(1016000, 762000, 127000, 3, 1, 0.0, 0.0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(aptthr_copper_at(three, 120.0 * k, mid)) << k;
        EXPECT_TRUE(aptthr_copper_at(three, 60.0 + 120.0 * k, mid)) << k;
    }
    EXPECT_EQ(three->is_symmetric_at(120), 1);
    EXPECT_EQ(three->is_symmetric_at(90), 0);
    apt_delete(three);
    // the round ends stop half a ring width short of each gap edge: the
    // first arc's start is x = 425970, h = 127000 before the turn
    AptThermalRound* r = aptthr_make(1016000, 762000, 127000, 4, 0, 0.0, 0.0);
    double edge = std::atan2(127000.0, 425970.0) * 180.0 / M_PI;
    EXPECT_TRUE(aptthr_copper_at(r, edge + 1.0, mid));
    // beyond the arc's end point the round cap reaches w / 2 = 63500 further
    EXPECT_FALSE(aptthr_copper_at(r, edge - 63500.0 / mid * 180.0 / M_PI - 0.5, mid));
    apt_delete(r);
}

// Round ends with a negative gap (only a file can give one): the gap
// closes, as the arcs' round ends or the arcs themselves overlap across the
// gap line, and the copper stays; only a gap of minus the outer diameter
// leaves no point on the mid circle for an arc to end at, and no arc.
TEST(AptThermalRound, NegativeGapsCloseTheRoundEndedGaps)
{
    App app;
    const double mid = 444500.0;  // w 127000: h = 63500 + gap / 2
    struct Case {
        const char* what;
        std::int32_t gap;
        int arcs;            // copper arcs of the outline
        bool gap_is_copper;  // the gap line's point on the mid circle
    };
    const Case cases[] = {
        {"positive: an open gap", 127000, 4, false},
        {"ends overlap (h 38500)", -50000, 4, true},
        {"arcs overlap (h -36500)", -200000, 4, true},
        {"one unit short of minus the outer diameter", -1015998, 4, true},
        {"minus the outer diameter (h = -rm)", -1016000, 0, false},
        {"beyond it", -1200000, 0, false},
    };
    for (const Case& c : cases) {
        AptThermalRound* t = aptthr_make(1016000, 762000, c.gap, 4, 0, 0.0, 0.0);
        ListHead* items = t->spoke_items(app.ptr());
        ASSERT_NE(items, nullptr) << c.what;
        EXPECT_EQ(items->count, c.arcs) << c.what;
        itm_list_free(items);
        EXPECT_EQ(t->pe_outline() != nullptr, c.arcs > 0) << c.what;
        for (int k = 0; k < 4 && c.arcs; ++k) {
            EXPECT_EQ(aptthr_copper_at(t, 90.0 * k, mid) != 0, c.gap_is_copper) << c.what << " gap " << k;
            EXPECT_TRUE(aptthr_copper_at(t, 45.0 + 90.0 * k, mid)) << c.what << " spoke " << k;
        }
        apt_delete(t);
    }
}

TEST(AptThermalRound, MacroNamesStayUniqueForDifferentShapes)
{
    App app;
    apt_test::Dir dir;
    std::string path = dir.file("tr.gbr");
    std::FILE* f = std::fopen(path.c_str(), "w");
    GbrMacroCtx* reg = am_registry_new();
    int status = 0;
    // in whole mils both read ths80x60x45x4x10
    AptThermalRound* a = aptthr_make(1016000, 762000, 127000);
    AptThermalRound* b = aptthr_make(1016000 + 500, 762000, 127000);
    a->write_macro(app.ptr(), f, reg, &status);
    b->write_macro(app.ptr(), f, reg, &status);
    char na[kAptAdTextBytes], nb[kAptAdTextBytes];
    a->take_macro_name(app.ptr(), 0, na);
    b->take_macro_name(app.ptr(), 0, nb);
    std::fclose(f);
    EXPECT_STREQ(na, "ths80x60x45x4x10");
    EXPECT_STRNE(na, nb);
    std::string text = frame_test::read_file(path);
    EXPECT_NE(text.find(std::string("%AM") + nb + "*"), std::string::npos) << text;
    am_registry_free(reg);
    apt_delete(a);
    apt_delete(b);
}

}  // namespace
