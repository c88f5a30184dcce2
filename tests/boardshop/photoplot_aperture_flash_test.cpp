// Every shape class here flashed in an RS-274-X file at 0, 30 and 90 degrees
// (its %AM from write_macro, its %ADD from take_macro_name) is read by gerbv
// without complaint, and the flash's area in gerbv's image matches the
// shape's analytic area within 1 %.
#include <cmath>
#include <fstream>
#include <string>

#include "aperture_shape_util.h"
#include "photoplot/photoplot.h"
#include "frame_ui_fixture.h"

namespace {


constexpr double kAptGbrDpi = 2000.0;

struct AptGbrShape {
    const char* name;
    Aperture* (*make)();
    double area_sq_in;  // analytic area
};

constexpr double kAptGbrPi = 3.14159265358979323846;

Aperture* aptgbr_round() { return apt_test::round(6350000); }                        // 0.5 in
Aperture* aptgbr_square() { return apt_test::square(3810000); }                      // 0.3 in
Aperture* aptgbr_rect() { return apt_test::rect(5080000, 2540000); }                 // 0.4 x 0.2 in
Aperture* aptgbr_rounded()
{
    const int three[4] = {1, 1, 0, 1};
    return apt_test::cornered(kAptRectRounded, 5080000, 3810000, 1270000, 0.0, three);  // r 0.1 in
}
Aperture* aptgbr_chamfered() { return apt_test::cornered(kAptRectChamfered, 5080000, 3810000, 1270000); }
Aperture* aptgbr_triangle() { return apt_test::triangle(5080000, 3810000); }
Aperture* aptgbr_oblong() { return apt_test::oblong(6350000, 2540000); }        // 0.5 x 0.2 in
Aperture* aptgbr_octagon() { return apt_test::octagon(5080000); }              // 0.4 in across flats
Aperture* aptgbr_oct_irregular() { return apt_test::oct_irregular(6350000, 3810000, 1270000); }
Aperture* aptgbr_donut_ring(int type)
{
    auto* d = static_cast<AptDonut*>(apt_create(type));
    AptDialogRecord rec{6350000, 0, 3810000, 0.0};  // 0.5 and 0.3 in
    d->load_params(&rec);
    return d;
}
Aperture* aptgbr_donut() { return aptgbr_donut_ring(kAptDonut); }
Aperture* aptgbr_thermal()
{
    auto* t = static_cast<AptThermal*>(apt_create(kAptThermal));
    t->outer = 6350000;  // 0.5 in, hole 0.3 in, gaps 0.1 in
    t->inner = 3810000;
    apt_invalidate(t);
    return t;
}
Aperture* aptgbr_thermal_round_ends(int square)
{
    auto* t = static_cast<AptThermalRound*>(apt_create(kAptThermalRound));
    t->outer = 6350000;  // 0.5 in, hole 0.3 in, gaps 0.1 in
    t->inner = 3810000;
    t->gap = 1270000;
    t->square_ends = std::uint8_t(square);
    apt_invalidate(t);
    return t;
}
Aperture* aptgbr_thermal_round() { return aptgbr_thermal_round_ends(1); }
Aperture* aptgbr_thermal_rounded() { return aptgbr_thermal_round_ends(0); }
// the part of a disc of radius r within |y| <= g
double aptgbr_disc_strip(double r, double g)
{
    return 2.0 * (g * std::sqrt(r * r - g * g) + r * r * std::asin(g / r));
}
Aperture* aptgbr_donut_square() { return aptgbr_donut_ring(kAptDonutSquare); }
Aperture* aptgbr_two(int type, std::int32_t w, std::int32_t h)
{
    Aperture* a = apt_create(type);
    a->set_size_x(w);
    a->set_size_y(h);
    return a;
}
Aperture* aptgbr_diamond() { return aptgbr_two(kAptDiamond, 3810000, 6350000); }  // 0.3 x 0.5 in
Aperture* aptgbr_ellipse() { return aptgbr_two(kAptEllipse, 6350000, 2540000); }  // 0.5 x 0.2 in
Aperture* aptgbr_hexagon() { return aptgbr_two(kAptHexagon, 5080000, -1); }  // 0.4 in corner to corner; -1 refused
Aperture* aptgbr_hex_corner(int type, std::int32_t w, std::int32_t h)
{
    auto* a = static_cast<AptHexHorizontal*>(aptgbr_two(type, w, h));
    a->set_corner(1270000);  // 0.1 in
    return a;
}
Aperture* aptgbr_hex_horizontal() { return aptgbr_hex_corner(kAptHexHorizontal, 6350000, 3810000); }
Aperture* aptgbr_hex_vertical() { return aptgbr_hex_corner(kAptHexVertical, 3810000, 6350000); }
Aperture* aptgbr_bullet() { return aptgbr_two(kAptBullet, 5080000, 2540000); }              // 0.4 x 0.2 in
Aperture* aptgbr_butterfly() { return aptgbr_two(kAptButterfly, 6350000, 6350000); }        // 0.5 in
Aperture* aptgbr_butterfly_square() { return aptgbr_two(kAptButterflySquare, 6350000, 6350000); }
Aperture* aptgbr_moire()
{
    auto* m = static_cast<AptMoire*>(apt_create(kAptMoire));
    m->ring_width_ = 254000;  // rings 0.02 in wide, 0.04 in apart, three of them
    m->ring_gap_ = 508000;
    m->ring_count_ = 3;
    // the cross 0.02 in wide and as long as the rings are wide (0.36 in):
    // gerbv sizes its image by the rings alone
    m->line_width_ = 254000;
    m->line_length_ = 4572000;
    apt_invalidate(m);
    return m;
}
// the moire primitive: three rings and two square-ended bars; the bars'
// crossing lies in the empty centre
double aptgbr_moire_area()
{
    double rings = 0.0, under_bars = 0.0;
    for (int i = 1; i <= 3; ++i) {
        double outer = 0.06 * i, inner = outer - 0.02;
        rings += kAptGbrPi * (outer * outer - inner * inner);
        under_bars += 2.0 * (aptgbr_disc_strip(outer, 0.01) - aptgbr_disc_strip(inner, 0.01));
    }
    return rings + (2.0 * 0.36 * 0.02 - 0.02 * 0.02) - under_bars;
}

const AptGbrShape kAptGbrShapes[] = {
    {"round", aptgbr_round, kAptGbrPi * 0.25 * 0.25},
    {"square", aptgbr_square, 0.3 * 0.3},
    {"rect", aptgbr_rect, 0.4 * 0.2},
    {"rounded", aptgbr_rounded, 0.4 * 0.3 - 3 * (4.0 - kAptGbrPi) * 0.1 * 0.1 / 4.0},
    {"chamfered", aptgbr_chamfered, 0.4 * 0.3 - 4 * 0.1 * 0.1 / 2.0},
    {"triangle", aptgbr_triangle, 0.4 * 0.3 / 2.0},
    {"oblong", aptgbr_oblong, 0.3 * 0.2 + kAptGbrPi * 0.1 * 0.1},
    {"octagon", aptgbr_octagon, 2.0 * (std::sqrt(2.0) - 1.0) * 0.4 * 0.4},
    {"oct_irregular", aptgbr_oct_irregular, 0.5 * 0.3 - 4 * 0.1 * 0.1 / 2.0},
    {"donut", aptgbr_donut, kAptGbrPi * (0.25 * 0.25 - 0.15 * 0.15)},
    {"donut_square", aptgbr_donut_square, 0.5 * 0.5 - 0.3 * 0.3},
    // two bars across the ring cut the four gaps; they meet inside the hole
    {"thermal", aptgbr_thermal,
     kAptGbrPi * (0.25 * 0.25 - 0.15 * 0.15) - 2.0 * (aptgbr_disc_strip(0.25, 0.05) - aptgbr_disc_strip(0.15, 0.05))},
    // four half bars from the centre cut the same gaps
    {"thermal_round", aptgbr_thermal_round,
     kAptGbrPi * (0.25 * 0.25 - 0.15 * 0.15) - 2.0 * (aptgbr_disc_strip(0.25, 0.05) - aptgbr_disc_strip(0.15, 0.05))},
    // four arcs 0.1 wide on radius 0.2, each 30 degrees long, with round caps
    {"thermal_rounded", aptgbr_thermal_rounded, 4.0 * (0.1 * 0.2 * kAptGbrPi / 6.0 + kAptGbrPi * 0.05 * 0.05)},
    {"diamond", aptgbr_diamond, 0.3 * 0.5 / 2.0},
    // the 36-point polygon: 36 triangles of the stretched unit circle
    {"ellipse", aptgbr_ellipse, 18.0 * 0.25 * 0.1 * std::sin(kAptGbrPi / 18.0)},
    {"hexagon", aptgbr_hexagon, 1.5 * std::sqrt(3.0) * 0.2 * 0.2},
    // the box less four corner triangles of c by half the other size
    {"hex_horizontal", aptgbr_hex_horizontal, 0.5 * 0.3 - 0.1 * 0.3},
    {"hex_vertical", aptgbr_hex_vertical, 0.3 * 0.5 - 0.1 * 0.3},
    {"bullet", aptgbr_bullet, 0.3 * 0.2 + kAptGbrPi * 0.1 * 0.1 / 2.0},
    {"butterfly", aptgbr_butterfly, kAptGbrPi * 0.25 * 0.25 / 2.0},
    {"butterfly_square", aptgbr_butterfly_square, 2.0 * 0.25 * 0.25},
    {"moire", aptgbr_moire, aptgbr_moire_area()},
};

// With the program's settings file: the aperture arc deviation of 0.0005 inch
// keeps the rounded rectangle's macro outline under 50 vertices, which gerbv
// (like some photoplotters) needs; the default deviation is ten times finer.
class AptGerber : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        apt_test::engine();
        ini_write("Preferences", "Aper_Arc_Deviation", "0.0005");
    }
};

// the number of lit pixels of a PNG, counted by ImageMagick
double aptgbr_lit_pixels(const std::string& png)
{
    std::string out = apt_test::capture(std::string(KORVEL_MAGICK) + " '" + png +
                                        "' -colorspace gray -threshold 50% -format '%[fx:mean*w*h]' info:");
    return std::atof(out.c_str());
}

TEST_F(AptGerber, EveryClassFlashesWithItsArea)
{
    if (std::string(KORVEL_GERBV).empty() || std::string(KORVEL_MAGICK).empty())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    apt_test::Dir dir;
    AppState* app = state;
    for (const AptGbrShape& s : kAptGbrShapes)
        for (double angle : {0.0, 30.0, 90.0}) {
            std::string label = std::string(s.name) + " at " + std::to_string(int(angle));
            Aperture* a = s.make();
            a->set_rotation(angle);
            std::string path = dir.file(std::string(s.name) + std::to_string(int(angle)) + ".gbr");
            std::FILE* f = std::fopen(path.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs("%FSLAX36Y36*%\n%MOIN*%\n", f);
            GbrMacroCtx* reg = am_registry_new();
            int status = 0;
            a->write_macro(app, f, reg, &status);
            EXPECT_EQ(status, 0) << label;
            char ad[kAptAdTextBytes];
            char* text = a->take_macro_name(app, 0, ad);
            ASSERT_NE(text, nullptr);
            ASSERT_STRNE(text, "") << label;
            std::fprintf(f, "%%ADD10%s*%%\nG01*\nD10*\nX0Y0D03*\nM02*\n", text);
            std::fclose(f);
            am_registry_free(reg);

            std::string png = path + ".png";
            std::string err = apt_test::capture(std::string(KORVEL_GERBV) + " -x png -D " +
                                                std::to_string(int(kAptGbrDpi)) +
                                                " -B 0 -b '#000000' -f '#FFFFFFFF' -o '" + png + "' '" + path +
                                                "' 2>&1");
            EXPECT_EQ(err.find("CRITICAL"), std::string::npos) << label << "\n" << err;
            EXPECT_EQ(err.find("WARNING"), std::string::npos) << label << "\n" << err;
            double lit = aptgbr_lit_pixels(png);
            double expected = s.area_sq_in * kAptGbrDpi * kAptGbrDpi;
            EXPECT_NEAR(lit, expected, expected * 0.01) << label;
            apt_delete(a);
        }
}

}  // namespace
