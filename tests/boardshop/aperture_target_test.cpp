// The target: its worked numbers, texts, validation, outlines and macros.
#include <cmath>
#include <string>

#include "aperture_shape_util.h"
#include "frame_ui_fixture.h"
#include "photoplot/photoplot.h"

namespace {

using apt_test::App;

// Checks the target shape from its default texts through growth, validation and record parsing to
// its outline and macro. Shapes come from the factory and are released with apt_delete, including
// the copies that grown returns. Lengths are integers of 12700 units to the mil, so a diameter of
// 1587500 reads as 125 in the names. The last test writes two macros through one registry, so
// their names compete.
AptTarget* apttg_make(std::int32_t d, double angle = 0.0)
{
    auto* t = static_cast<AptTarget*>(apt_create(kAptTarget));
    t->set_size_x(d);
    t->set_rotation(angle);
    return t;
}

TEST(AptTarget, DefaultsTextsAndNames)
{
    App app;
    AptTarget* t = static_cast<AptTarget*>(apt_create(kAptTarget));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->size_x(), 1587500);
    EXPECT_EQ(t->nc_drill_kind(), 4);
    char text[kAptTextBytes];
    t->write_record(text, 3, 3);
    EXPECT_STREQ(text, "Target d:1587500 a:0.000000");
    t->describe(text, 0, 10);
    EXPECT_STREQ(text, "Target 125.0");
    t->symbol_name(text, 3, 3);
    // The middle sizes derive from the diameter with the fraction dropped: 1587500 / 12 gives
    // 132291 and 1587500 / 6 gives 264583.
    EXPECT_STREQ(text, "moire132291x264583x1x132291x1587500x0");
    t->set_rotation(45);
    t->symbol_name(text, 3, 3);
    // The name carries 360 less the angle: 45 gives x315 and 90 gives x270. Comparing the last
    // four characters needs a three-digit result.
    EXPECT_EQ(std::string(text).substr(std::strlen(text) - 4), "x315");
    t->set_rotation(90);
    t->symbol_name(text, 3, 3);
    EXPECT_EQ(std::string(text).substr(std::strlen(text) - 4), "x270");
    char ad[kAptAdTextBytes];
    EXPECT_STREQ(t->take_macro_name(app.ptr(), 0, ad), "TARGET125");
    apt_delete(t);
}

TEST(AptTarget, GrownValidationAndRecords)
{
    App app;
    AptTarget* t = apttg_make(254000, 30);
    // 254000 - 2000000 is negative, so the size stops at 12700, one mil, and growing that by 0
    // keeps it there. The rotation carries over.
    Aperture* g = t->grown(-2000000);
    EXPECT_EQ(g->size_x(), 12700);
    EXPECT_EQ(g->rotation(), 30.0);
    Aperture* g2 = g->grown(0);
    EXPECT_EQ(g2->size_x(), 12700);
    apt_delete(g2);
    apt_delete(g);

    ApertureParams set;
    adp_init(&set);
    t->put_params(&set);
    adp_set_field_value(&set, 0, 715000000, kAdpLength);
    EXPECT_EQ(t->get_params(&set), 1);  // the dialog takes the limit itself
    char msg[kAptTextBytes] = "";
    EXPECT_EQ(t->validate(msg), 0);
    EXPECT_STREQ(msg, "Diameter exceeds database limits.");
    t->set_size_x(0);
    EXPECT_EQ(t->validate(msg), 0);
    EXPECT_STREQ(msg, "Diameter must be greater than 0.");
    t->set_size_x(1000);

    ApertureLineRec rec;
    ASSERT_EQ(apl_parse_line(&rec, "Target a:12", 3), 1);
    EXPECT_EQ(t->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Required field: Diameter not present \nin input data for Dcode %i.");
    // The rejected line does contain an angle, yet neither value changes: a failed record must not
    // leave the shape half updated.
    EXPECT_EQ(t->size_x(), 1000);
    EXPECT_EQ(t->rotation(), 30.0);
    ASSERT_EQ(apl_parse_line(&rec, "Target d:2000 a:12", 3), 1);
    EXPECT_EQ(t->parse_record(app.ptr(), &rec, msg), 1) << msg;
    EXPECT_EQ(t->size_x(), 2000);
    EXPECT_EQ(t->rotation(), 12.0);
    ASSERT_EQ(apl_parse_line(&rec, "Round d:2000", 3), 1);
    msg[0] = '\0';
    EXPECT_EQ(t->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Invalid Type or Subtype for Dcode %i.");
    apt_delete(t);
}

TEST(AptTarget, OutlinesOfRingAndCross)
{
    App app;
    AptTarget* t = apttg_make(1200000);
    PEGeom* at = t->pe_outline_at(0, 0);
    Box b{};
    pe_get_bounds(at, &b);
    EXPECT_NEAR(b.maxx, 300000, 2);  // the ring's outer circle only
    pe_delete_geom(at);
    PEGeom* o = t->pe_outline();
    ASSERT_NE(o, nullptr);
    // cross arms reach D/2; the hole between ring and cross is clear
    EXPECT_NE(pe_pt_in_polys(o, 590000, 0), 0);
    EXPECT_EQ(pe_pt_in_polys(o, 610000, 0), 0);
    EXPECT_NE(pe_pt_in_polys(o, 0, 0), 0);
    EXPECT_EQ(pe_pt_in_polys(o, 130000, 130000), 0);   // in the ring's hole, off the bars
    EXPECT_NE(pe_pt_in_polys(o, 175000, 175000), 0);   // on the ring (radius 247487)
    EXPECT_EQ(pe_pt_in_polys(o, 300000, 300000), 0);   // outside the ring, off the bars
    t->set_rotation(45);
    // The outline is fetched again because the earlier one describes the unturned shape. (400000,
    // 400000) lies 565685 from the center, within the 600000 reach of a bar at 45 degrees.
    o = t->pe_outline();
    EXPECT_NE(pe_pt_in_polys(o, 400000, 400000), 0);   // the turned bar
    EXPECT_EQ(pe_pt_in_polys(o, 590000, 0), 0);
    ListHead* plain = t->polygon_outline_items();
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(itm_first(plain), nullptr);
    apt_delete(t);
}

// The turned target's outline macro has polygons of more than 50 vertices:
// the writer's warning is answered in a private settings file.
class AptTargetMacro : public frame_ui::Fixture {};

TEST_F(AptTargetMacro, StandardMacroOnlyAtQuarterTurns)
{
    apt_test::engine();
    AppState* app = state;
    apt_test::Dir dir;
    std::string path = dir.file("t.gbr");
    std::FILE* f = std::fopen(path.c_str(), "w");
    GbrMacroCtx* reg = am_registry_new();
    int status = 0;
    // 89.9995 is close enough to 90 to count as a quarter turn, so this shape gets the standard
    // primitives.
    AptTarget* t = apttg_make(3175000, 89.9995);
    t->write_macro(app, f, reg, &status);
    char ad[kAptAdTextBytes];
    EXPECT_STREQ(t->take_macro_name(app, 0, ad), "TARGET250");
    AptTarget* u = apttg_make(3175000, 45);
    // The answer has to be queued before write_macro, which raises the warning while it runs.
    plat::expect_dialog("Export Error", {plat::ui::check(1001, false), plat::ui::click(1002)});
    u->write_macro(app, f, reg, &status);
    // Both shapes would be called TARGET250. The registry already holds that name for a different
    // macro, so the second one gets a 0 appended.
    EXPECT_STREQ(u->take_macro_name(app, 0, ad), "TARGET2500");
    std::fclose(f);
    std::string text = frame_test::read_file(path);
    // The match at position 0 pins the macro to the start of the file. Its circle is 0.125 inch
    // across, half of 3175000 / 12700000 = 0.25.
    EXPECT_EQ(text.rfind("%AMTARGET250*\r\n1,1,0.12500,0,0*\r\n", 0), 0u) << text;
    std::size_t second = text.find("%AMTARGET2500*\r\n");
    ASSERT_NE(second, std::string::npos) << text;
    // the turned one is an outline macro, not the standard primitives
    EXPECT_EQ(text.find("1,1,", second), std::string::npos);
    am_registry_free(reg);
    apt_delete(u);
    apt_delete(t);
}

}  // namespace
