// The aperture macros of the thermal, target and moire shapes: their texts in
// inches and millimetres, written once per name.
#include <string>

#include "aperture_shape_util.h"
#include "frame_ui_fixture.h"
#include "photoplot/photoplot.h"

namespace {

using apt_test::App;

// Writes thermal, target and moire macros through one registry into a file, then compares the
// whole file with the expected text. The registry carries the names already used from call to
// call, so a repeated name adds no second block. Lengths go in at 12,700,000 units to the inch, so
// 1016000 comes out as 0.08000.
TEST(GbrShapeMacros, ThermalTargetAndMoireTexts)
{
    App app;
    apt_test::Dir dir;
    std::string path = dir.file("shapes.gbr");
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    GbrMacroCtx* reg = am_registry_new();
    int error = 0;
    // 80 and 60 mil, a 10 mil gap, turned by 145 degrees: 55 within a quarter
    EXPECT_EQ(am_write_thermal(app.ptr(), f, 1016000, 762000, 127000, 145.0, "TH1", reg, &error), 0);
    // The sizes differ from the first TH1, so a second block would show up in the file comparison.
    am_write_thermal(app.ptr(), f, 1, 1, 1, 0.0, "TH1", reg, &error);  // the name is taken: nothing
    // Angles fold into 0 to 90 degrees: -30 becomes 60.
    am_write_thermal(app.ptr(), f, 1016000, 762000, 127000, -30.0, "TH2", reg, &error);
    char name[33];
    am_target_name(app.ptr(), 3175000, name);
    EXPECT_STREQ(name, "TARGET250");
    am_write_target(app.ptr(), f, 3175000, name, reg, &error);
    am_write_target(app.ptr(), f, 3175000, name, reg, &error);
    // The moire angle folds over a full turn instead, so -90 is written as 270.
    am_write_moire(app.ptr(), f, 2540000, 127000, 254000, 4, 127000, 3175000, -90.0, "MO", reg, &error);
    // Closing flushes the buffered text, so it has to come before the file is read back.
    std::fclose(f);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(frame_test::read_file(path),
              "%AMTH1*\r\n"
              "7, 0, 0, 0.08000, 0.06000, 0.01000, 55.00*\r\n"
              "%\r\n"
              "%AMTH2*\r\n"
              "7, 0, 0, 0.08000, 0.06000, 0.01000, 60.00*\r\n"
              "%\r\n"
              "%AMTARGET250*\r\n"
              "1,1,0.12500,0,0*\r\n"
              "1,0,0.08333,0,0*\r\n"
              "20,1,0.02083,0,0.125,0,-0.125,0*\r\n"
              "20,1,0.02083,0.125,0,-0.125,0,0*\r\n"
              "%\r\n"
              "%AMMO*\r\n"
              "6,0,0,0.20000,0.01000,0.02000,4,0.01000,0.25000,270.00000*\r\n"
              "%\r\n");
    MacroNameRec* e = am_find_macro(reg, "TARGET250");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->flag, 1);
    EXPECT_STREQ(e->source, "");
    am_registry_free(reg);

    // millimetres
    app.settings.formats.unit[0] = 1;
    // The same length is now named in thousandths of a millimetre: 0.25 inch is 6.35 mm, hence
    // 6350 where inches gave 250 mil.
    am_target_name(app.ptr(), 3175000, name);
    EXPECT_STREQ(name, "TARGET6350");
}

}  // namespace
