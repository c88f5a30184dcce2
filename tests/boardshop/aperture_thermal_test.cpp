// The simple thermal: its worked numbers, validation table, record texts,
// gaps of the engine outline, crossing test and macro.
#include <cmath>
#include <string>

#include "aperture_shape_util.h"
#include "frame_ui_fixture.h"
#include "photoplot/photoplot.h"

namespace {

using apt_test::App;

// Checks the simple thermal, a ring cut by four gaps, from its stored fields to its record text,
// outline and plotted macro. Lengths use 12700 units per mil, so 1016000 reads back as 80.0, and
// the spoke angle is stored in hundredths of a degree. The helper writes the diameters straight
// into the object and then calls apt_invalidate, so that nothing derived from older values stays
// in use. The caller owns the result and ends it with apt_delete.
AptThermal* aptth_make(std::int32_t od, std::int32_t id, double spoke = 45.0, double angle = 0.0)
{
    auto* t = static_cast<AptThermal*>(apt_create(kAptThermal));
    t->outer = od;
    t->inner = id;
    t->set_spoke_angle(spoke);
    t->set_rotation(angle);
    apt_invalidate(t);
    return t;
}

TEST(AptThermal, ValidationTable)
{
    App app;
    struct Case {
        std::int32_t od, id;
        double spoke;
        const char* message;
    };
    // The ratio limit is tested one unit apart: an inner diameter of 100000 allows a difference of
    // 141421.36, so 241421 passes and 241422 fails. The spoke range excludes its ends, as 359.99
    // passes and 360 does not.
    const Case cases[] = {
        {0, 10, 45, "Outer Diameter must be greater than 0."},
        {10, 0, 45, "Inner Diameter must be greater than 0."},
        {10, 10, 45, "Outer Diameter must be greater than the Inner Diameter."},
        {715000000, 700000000, 45, "Outer Diameter exceeds database limits."},
        {241421, 100000, 45, ""},
        {241422, 100000, 45, "OD - ID must be less than ID * (1.4142136)."},
        {200000, 100000, 360, "Spoke Angle must be between -360 and +360."},
        {200000, 100000, -360, "Spoke Angle must be between -360 and +360."},
        {200000, 100000, 359.99, ""},
    };
    for (const Case& c : cases) {
        AptThermal* t = aptth_make(c.od, c.id, c.spoke);
        // The buffer starts filled, so a valid thermal has to clear the message as well as return
        // 1.
        char msg[kAptTextBytes] = "x";
        EXPECT_EQ(t->validate(msg), c.message[0] ? 0 : 1) << c.od << " " << c.id << " " << c.spoke;
        EXPECT_STREQ(msg, c.message);
        apt_delete(t);
    }
}

TEST(AptThermal, RecordsNamesAndTexts)
{
    App app;
    auto* t = static_cast<AptThermal*>(apt_create(kAptThermal));
    char text[kAptTextBytes];
    t->write_record(text, 3, 3);
    EXPECT_STREQ(text, "Thermal Simple od:1016000 id:762000 sa:45 a:0.000000");
    t->symbol_name(text, 0, 10);
    EXPECT_STREQ(text, "ths80.0x60.0x45x4x10.0");
    t->set_rotation(30);
    t->symbol_name(text, 0, 10);
    EXPECT_STREQ(text, "ths80.0x60.0x45x4x10.0_30");
    t->describe(text, 0, 10);
    EXPECT_STREQ(text, "Thermal 80.0:60.0 sa45.00 a30.00");

    ApertureLineRec rec;
    char msg[kAptTextBytes] = "";
    struct Case {
        const char* line;
        std::int32_t od, id, spoke;
    };
    // A missing diameter is derived at three quarters: od 100000 gives id 75000, and id 100 gives
    // 100 / 0.75 = 133.33, stored as 133. One object takes the rows in turn, so 4500 following
    // 3050 shows that a missing sa goes back to 45 degrees.
    const Case cases[] = {{"Thermal Simple od:100000", 100000, 75000, 4500},
                          {"Thermal Simple id:75000 sa:30.5", 100000, 75000, 3050},
                          {"Thermal Simple id:100", 133, 100, 4500}};
    for (const Case& c : cases) {
        ASSERT_EQ(apl_parse_line(&rec, c.line, 3), 1) << c.line;
        EXPECT_EQ(t->parse_record(app.ptr(), &rec, msg), 1) << c.line << " " << msg;
        EXPECT_EQ(t->outer, c.od) << c.line;
        EXPECT_EQ(t->inner, c.id) << c.line;
        EXPECT_EQ(t->spoke, c.spoke) << c.line;
    }
    ASSERT_EQ(apl_parse_line(&rec, "Thermal Simple sa:10", 3), 1);
    EXPECT_EQ(t->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Must specify either inner or outer diameter \nin input data for Dcode %i.");
    EXPECT_EQ(t->outer, 133);
    apt_delete(t);
}

TEST(AptThermal, GrownCopperPointAndMirror)
{
    App app;
    Aperture* t = apt_create(kAptThermal);
    Aperture* g = t->grown(-300000);
    ASSERT_EQ(g->type(), kAptThermal);
    EXPECT_EQ(g->nc_tool_size(), 462000);
    EXPECT_EQ(g->size_x(), 716000);
    apt_delete(g);
    // Shrinking both diameters by 700000 would leave 316000 and 62000, and their difference of
    // 254000 is over 62000 * 1.4142136 = 87681. The result is a round aperture of the outer size.
    g = t->grown(-700000);
    ASSERT_EQ(g->type(), kAptRound);
    EXPECT_EQ(g->size_x(), 316000);
    apt_delete(g);

    DbPoint p{};
    // The centre of the ring is hollow, so the point returned lies in the copper, halfway across
    // the ring: (1016000 + 762000) / 4 = 444500. The flash position is added to it.
    t->flash_centre(&p, 0, 0);
    EXPECT_EQ(p.x, 444500);
    EXPECT_EQ(p.y, 0);
    t->flash_centre(&p, 10, 20);
    EXPECT_EQ(p.x, 444510);
    EXPECT_EQ(p.y, 20);

    auto* th = static_cast<AptThermal*>(t);
    // spoke 30: copper at 60 degrees; mirrored to 150, a gap lies at 60
    th->set_spoke_angle(30.0);
    const std::int32_t mx = std::int32_t(std::lround(444500 * std::cos(M_PI / 3)));
    const std::int32_t my = std::int32_t(std::lround(444500 * std::sin(M_PI / 3)));
    // The outline is requested before the mirror too, so one kept from this call would fail the
    // check that follows it.
    EXPECT_NE(pe_pt_in_polys(th->pe_outline(), mx, my), 0);
    th->mirror(app.ptr(), 1);
    EXPECT_EQ(th->spoke, 15000);
    EXPECT_EQ(pe_pt_in_polys(th->pe_outline(), mx, my), 0);  // the outline follows
    th->set_spoke_angle(45.0);
    // Mirroring with 1 gives 180 minus the angle, with 0 it changes the sign.
    th->mirror(app.ptr(), 1);
    EXPECT_EQ(th->spoke, 13500);
    th->mirror(app.ptr(), 0);
    EXPECT_EQ(th->spoke, -13500);
    Aperture* same = aptth_make(1016000, 762000, -135.0);
    EXPECT_EQ(t->equals(same), 1);
    same->set_rotation(0.002);
    EXPECT_EQ(t->equals(same), 0);
    apt_delete(same);
    EXPECT_EQ(t->convert_variant(0), t);
    apt_delete(t);
}

TEST(AptThermal, OutlineHasFourGapsAtTheSpokeAngle)
{
    App app;
    for (double rotation : {0.0, 30.0}) {
        AptThermal* t = aptth_make(1016000, 762000, 45.0, rotation);
        PEGeom* ring = t->pe_outline();
        ASSERT_NE(ring, nullptr);
        const double mid = (1016000 + 762000) / 4.0;
        for (int k = 0; k < 8; ++k) {
            // Starting at a gap, steps of 45 degrees alternate between gap and copper; with
            // rotation 30 the gaps lie at 75, 165, 255 and 345.
            double a = (45.0 + rotation + 45.0 * k) * M_PI / 180.0;
            std::int32_t x = std::int32_t(std::lround(mid * std::cos(a)));
            std::int32_t y = std::int32_t(std::lround(mid * std::sin(a)));
            int inside = pe_pt_in_polys(ring, x, y);
            // even steps are gap centres, odd ones copper
            EXPECT_EQ(inside != 0, k % 2 == 1) << "rotation " << rotation << " step " << k;
        }
        EXPECT_EQ(pe_pt_in_polys(ring, 0, 0), 0);
        // Unlike pe_outline, the copy has its centre filled, and the caller must free it.
        PEGeom* solid = t->pe_outline_copy();
        EXPECT_NE(pe_pt_in_polys(solid, 0, 0), 0);
        pe_delete_geom(solid);
        apt_delete(t);
    }
}

TEST(AptThermal, TouchesBoxOnlyWhereTheCircleCrossesAnEdge)
{
    App app;
    AptThermal* t = aptth_make(1000, 700);
    EXPECT_EQ(t->touches_box(-100, 100, 100, -100, 0, 0), 0);      // inside the circle
    EXPECT_EQ(t->touches_box(2000, 3000, 3000, 2000, 0, 0), 0);    // far outside
    EXPECT_EQ(t->touches_box(-100, 100, 600, -100, 0, 0), 1);      // an edge through the outline
    EXPECT_EQ(t->touches_box(-600, 600, 600, -600, 0, 0), 0);      // around the circle
    // Radius 500 around x = 450 meets the top edge y = 100 at 450 - 489.9, about -40, which is
    // within the box.
    EXPECT_EQ(t->touches_box(-100, 100, 100, -100, 450, 0), 1);    // moved flash
    apt_delete(t);
}

TEST(AptThermal, MacroAngleAndUniqueNames)
{
    App app;
    apt_test::Dir dir;
    std::string path = dir.file("t.gbr");
    std::FILE* f = std::fopen(path.c_str(), "w");
    GbrMacroCtx* reg = am_registry_new();
    int status = 0;
    AptThermal* t = aptth_make(1016000, 762000, 45.0, 100.0);
    t->write_macro(app.ptr(), f, reg, &status);
    ASSERT_NE(t->macro_name, nullptr);
    std::string name = t->macro_name;
    EXPECT_EQ(name, "ths80x60x45x4x10_100");
    char ad[kAptAdTextBytes];
    EXPECT_EQ(std::string(t->take_macro_name(app.ptr(), 0, ad)), name);
    EXPECT_EQ(t->macro_name, nullptr);
    // a second thermal of the same short name gets a name of its own
    AptThermal* u = aptth_make(1016000 + 1, 762000, 45.0, 100.0);
    u->write_macro(app.ptr(), f, reg, &status);
    ASSERT_NE(u->macro_name, nullptr);
    EXPECT_NE(std::string(u->macro_name), name);
    std::fclose(f);
    std::string text = frame_test::read_file(path);
    // The angle is spoke plus rotation less a quarter turn, 45 + 100 - 90 = 55, which gives the
    // same gaps because they repeat every 90 degrees.
    EXPECT_NE(text.find("7, 0, 0, 0.08000, 0.06000, 0.01000, 55.00*"), std::string::npos) << text;
    am_registry_free(reg);
    apt_delete(u);
    apt_delete(t);
}

}  // namespace
