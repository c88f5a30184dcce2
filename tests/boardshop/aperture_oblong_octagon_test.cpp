// The oblong, the regular octagon and the irregular octagon: their geometry
// worked by hand, texts, validation tables, copies, variants and the
// aperture-definition texts of the photoplot writer.
#include <cmath>
#include <string>

#include "aperture_shape_util.h"
#include "photoplot/photoplot.h"

namespace {

using apt_test::App;

// Compares the oblong and both octagons with numbers worked by hand. The tests build a shape
// through apt_create or the apt_test helpers, with an App alive, and free it with apt_delete.
// Sizes are database units, 12700 to the mil, so the default oblong of 635000 by 127000 reads as
// 50.0 by 10.0. For the photoplot texts, write_macro runs first: it either leaves macro_name null,
// and take_macro_name then forms a standard aperture text, or sets it, and take_macro_name hands
// that name out.
TEST(AptOblong, DefaultsCentreLineAndNames)
{
    App app;
    auto* o = static_cast<AptOblong*>(apt_create(kAptOblong));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->size_x(), 635000);
    EXPECT_EQ(o->size_y(), 127000);
    EXPECT_STREQ(o->type_short_name(), "Oblong");
    DbPoint p1{}, p2{};
    std::int32_t s = 0;
    o->centre_line(&p1, &p2, &s);
    // The end centres lie half the difference of the sides from the middle: (635000 - 127000) / 2
    // = 254000. The short side comes back as the stroke width.
    EXPECT_EQ(p1.x, -254000);
    EXPECT_EQ(p2.x, 254000);
    EXPECT_EQ(p1.y, 0);
    EXPECT_EQ(s, 127000);
    char text[kAptTextBytes];
    o->symbol_name(text, 0, 10);
    EXPECT_STREQ(text, "oval50.0x10.0");
    char ad[kAptAdTextBytes];
    EXPECT_STREQ(o->take_macro_name(app.ptr(), 0, ad), "O,0.05000X0.01000");
    o->set_rotation(90);
    // A quarter turn needs no macro: the two sizes, in inches, just change places.
    EXPECT_STREQ(o->take_macro_name(app.ptr(), 0, ad), "O,0.01000X0.05000");
    o->symbol_name(text, 0, 10);
    // The symbol name leaves the quarter turn out, while describe below shows it.
    EXPECT_STREQ(text, "oval50.0x10.0");
    o->describe(text, 0, 10);
    EXPECT_STREQ(text, "Oblong 50.0:10.0 a90.00");
    EXPECT_EQ(o->min_width(), 127000);
    EXPECT_EQ(o->max_dimension(), 635000);
    EXPECT_EQ(o->nc_tool_size(), 127000);
    EXPECT_EQ(o->is_symmetric_at(180), 1);
    EXPECT_EQ(o->is_symmetric_at(90), 0);
    // upright: the centre line stands on the Y axis
    o->centre_line(&p1, &p2, &s);
    EXPECT_EQ(p1.x, 0);
    EXPECT_EQ(p1.y, -254000);
    apt_delete(o);
}

// A standard oblong can lie along X or Y, so 45 degrees needs a macro while 0 does not. The
// macro's name carries the angle as a suffix, which keeps differently turned oblongs apart.
TEST(AptOblong, MacroOnlyWhenTurned)
{
    App app;
    GbrMacroCtx* reg = am_registry_new();
    apt_test::Dir dir;
    std::FILE* f = std::fopen(dir.file("o.gbr").c_str(), "w+");
    char buf[kAptAdTextBytes];
    AptOblong* o = apt_test::oblong(635000, 127000, 0.0);
    int status = 0;
    o->write_macro(app.ptr(), f, reg, &status);
    EXPECT_EQ(o->macro_name, nullptr);
    o->set_rotation(45);
    o->write_macro(app.ptr(), f, reg, &status);
    ASSERT_NE(o->macro_name, nullptr);
    // The name is copied because take_macro_name below resets the pointer to null.
    std::string name = o->macro_name;
    EXPECT_EQ(name.rfind("oval", 0), 0u);
    EXPECT_EQ(name.substr(name.size() - 3), "_45");
    EXPECT_EQ(std::string(o->take_macro_name(app.ptr(), 0, buf)), name);
    EXPECT_EQ(o->macro_name, nullptr);
    std::fclose(f);
    am_registry_free(reg);
    apt_delete(o);
}

TEST(AptOblong, DistanceToPointByHand)
{
    App app;
    // 100 by 40: end centres at (+-30, 0), radius 20
    AptOblong* o = apt_test::oblong(100, 40);
    struct Case {
        std::int32_t x, y, d;
    };
    const Case cases[] = {
        {0, 50, 30},    // above the long side
        {0, 0, -20},    // the centre: 20 to either long side
        {90, 0, 40},    // beyond the end arc: 60 from the end centre less 20
        {-60, 40, 30},  // off the end arc at 45 degrees: 50 less 20
        {35, 0, -15},   // inside near the end: the long sides are 20 away,
                        // clamped to the rectangle's side
        {0, -25, 5},
        {28, 0, -20},   // inside, nearest the short side: the long sides count
    };
    for (const Case& c : cases) {
        DbPoint near{};
        // The point and the flash are moved by the same amount, so the result must depend on their
        // difference alone. Distances inside the shape are negative.
        EXPECT_EQ(o->distance_to_point(c.x + 1000, c.y + 2000, 1000, 2000, &near), c.d) << c.x << "," << c.y;
    }
    // turned a quarter: the axis on Y
    o->set_rotation(90);
    // The end centre is now at (0, 30), so the distance is 60 less the radius 20. The
    // nearest-point argument may be null.
    EXPECT_EQ(o->distance_to_point(0, 90, 0, 0, nullptr), 40);
    EXPECT_EQ(o->distance_to_point(50, 0, 0, 0, nullptr), 30);
    // equal sizes: a circle
    AptOblong* c = apt_test::oblong(100, 100);
    // With equal sides both end centres fall on the middle: 80 less the radius 50.
    EXPECT_EQ(c->distance_to_point(80, 0, 0, 0, nullptr), 30);
    apt_delete(c);
    apt_delete(o);
}

TEST(AptOblong, TouchesBoxByTheEndsOnly)
{
    App app;
    // The end centres are at (+-450, 0) with radius 50. Box arguments run left, top, right,
    // bottom, followed by the place of the flash.
    AptOblong* o = apt_test::oblong(1000, 100);
    // a box the middle of the slot crosses, far from both ends
    EXPECT_EQ(o->touches_box(-10, 1000, 10, -1000, 0, 0), 0);
    // a box near the right end
    EXPECT_EQ(o->touches_box(460, 10, 500, -10, 0, 0), 1);
    // The same box is out of reach once the flash moves to x = -2000, where the right end stops at
    // -1500.
    EXPECT_EQ(o->touches_box(460, 10, 500, -10, -2000, 0), 0);
    apt_delete(o);
}

TEST(AptOblong, ValidationRecordsAndCopies)
{
    App app;
    struct Case {
        std::int32_t w, h;
        const char* message;
    };
    // The limit 715000000 is itself refused. Width is checked before height, so two zeros report
    // the width.
    const Case cases[] = {
        {0, 10, "Width must be greater than 0."},
        {10, 0, "Height must be greater than 0."},
        {715000000, 10, "Width exceeds database limits."},
        {10, 715000000, "Height exceeds database limits."},
        {0, 0, "Width must be greater than 0."},
        {10, 10, ""},
    };
    for (const Case& c : cases) {
        AptOblong* o = apt_test::oblong(c.w, c.h);
        // The buffer starts non-empty to show that a valid shape clears the message.
        char msg[kAptTextBytes] = "x";
        EXPECT_EQ(o->validate(msg), c.message[0] ? 0 : 1) << c.w << " " << c.h;
        EXPECT_STREQ(msg, c.message);
        apt_delete(o);
    }
    ApertureLineRec rec;
    char msg[kAptTextBytes] = "";
    auto* o = static_cast<AptOblong*>(apt_create(kAptOblong));
    ASSERT_EQ(apl_parse_line(&rec, "Oblong w:100", 3), 1);
    EXPECT_EQ(o->parse_record(app.ptr(), &rec, msg), 1) << msg;
    // With the width alone, the height becomes half of it.
    EXPECT_EQ(o->size_y(), 50);
    ASSERT_EQ(apl_parse_line(&rec, "Oblong h:30 a:12.5", 3), 1);
    EXPECT_EQ(o->parse_record(app.ptr(), &rec, msg), 1) << msg;
    // With the height alone, the width becomes twice it: 30 gives 60.
    EXPECT_EQ(o->size_x(), 60);
    EXPECT_EQ(o->rotation(), 12.5);
    ASSERT_EQ(apl_parse_line(&rec, "Oblong a:3", 3), 1);
    EXPECT_EQ(o->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Must specify either width or height /nin input data for Dcode %i.");
    // A refused record leaves the sizes as they were.
    EXPECT_EQ(o->size_x(), 60);
    char text[kAptTextBytes];
    o->write_record(text, 3, 3);
    EXPECT_STREQ(text, "Oblong w:60 h:30 a:12.500000");

    // Rotations 0.001 degrees apart still count as equal; 0.002 apart do not.
    AptOblong* t = apt_test::oblong(60, 30, 12.5 + 0.001);
    EXPECT_EQ(o->equals(t), 1);
    t->set_rotation(12.5 + 0.002);
    EXPECT_EQ(o->equals(t), 0);
    Aperture* g = o->grown(-100);
    EXPECT_EQ(g->type(), kAptOblong);
    // 60 - 100 would be negative, so both sides stop at the floor of 12700, one mil. The rotation
    // is kept.
    EXPECT_EQ(g->size_x(), 12700);
    EXPECT_EQ(g->size_y(), 12700);
    EXPECT_EQ(g->rotation(), 12.5);
    Aperture* g2 = o->grown(20000);
    // The amount is added once to the whole side, not once at each end: 60 + 20000.
    EXPECT_EQ(g2->size_x(), 20060);
    EXPECT_EQ(g2->size_y(), 20030);
    apt_delete(g);
    apt_delete(g2);
    apt_delete(t);
    apt_delete(o);
}

TEST(AptOblong, ObroundVerticesStayOnTheOutline)
{
    App app;
    // One wide and one tall slot, so that the end arcs are checked on both axes.
    for (auto wh : {std::pair<std::int32_t, std::int32_t>{1000, 400}, {400, 1000}}) {
        ListHead* v = cap_obround_vertices(wh.first, wh.second, 50, -70);
        ASSERT_NE(v, nullptr);
        AptOblong* o = apt_test::oblong(wh.first, wh.second);
        int n = 0;
        for (VertexNode* p = vtx_first(v); p; p = vtx_next(p), ++n) {
            DbPoint at = vtx_location(p);
            std::int32_t d = o->distance_to_point(at.x, at.y, 50, -70, nullptr);
            // A point on the outline has distance 0; the one unit allows for rounding to whole
            // coordinates.
            EXPECT_LE(std::abs(d), 1) << n;
        }
        // A plain rectangle would have four vertices, so this shows that the end arcs were cut
        // into chords.
        EXPECT_GE(n, 20);
        vtx_list_free(v, 1);
        apt_delete(o);
    }
    // A side of zero gives no list at all.
    EXPECT_EQ(cap_obround_vertices(0, 10, 0, 0), nullptr);
}

TEST(AptOctagon, CornersNamesAndTexts)
{
    App app;
    auto* o = static_cast<AptOctagon*>(apt_create(kAptOctagon));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->size_x(), 635000);
    // half the width and half the side, the latter 635000 * 0.2071067811865
    const std::int32_t h = 317500, a = 131512;
    // The corners run clockwise from the upper end of the left side, and the ninth repeats the
    // first to close the ring.
    const DbPoint want[9] = {{-h, a}, {-a, h}, {a, h}, {h, a}, {h, -a}, {a, -h}, {-a, -h}, {-h, -a}, {-h, a}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(o->corners[i].x, want[i].x) << i;
        EXPECT_EQ(o->corners[i].y, want[i].y) << i;
    }
    char text[kAptTextBytes];
    o->symbol_name(text, 3, 3);
    // the corner cut 635000 * 0.29289321881 = 185987.19...
    EXPECT_STREQ(text, "oct635000x635000x185987");
    o->write_record(text, 3, 3);
    EXPECT_STREQ(text, "Octagon Reg w:635000 a:0.000000");
    // Eight equal sides repeat every 45 degrees.
    EXPECT_EQ(o->is_symmetric_at(45), 1);
    EXPECT_EQ(o->is_symmetric_at(30), 0);
    char ad[kAptAdTextBytes];
    // the circle through the corners: 635000 * 1.082392824168533 units
    EXPECT_STREQ(o->take_macro_name(app.ptr(), 0, ad), "P,0.05412X8X22.5");

    GbrMacroCtx* reg = am_registry_new();
    apt_test::Dir dir;
    std::FILE* f = std::fopen(dir.file("oct.gbr").c_str(), "w+");
    int status = 0;
    // 90 is a multiple of 45, so the octagon looks unturned and stays a standard polygon. 22.5 is
    // not, and a macro is written.
    o->set_rotation(90);
    o->write_macro(app.ptr(), f, reg, &status);
    EXPECT_EQ(o->macro_name, nullptr);
    o->set_rotation(22.5);
    o->write_macro(app.ptr(), f, reg, &status);
    ASSERT_NE(o->macro_name, nullptr);
    std::string name = o->macro_name;
    EXPECT_EQ(std::string(o->take_macro_name(app.ptr(), 0, ad)), name);
    std::fclose(f);
    am_registry_free(reg);

    Aperture* g = o->grown(-1000000);
    // Shrinking past zero stops at one mil, as with the oblong.
    EXPECT_EQ(g->size_x(), 12700);
    EXPECT_EQ(g->rotation(), 22.5);
    apt_delete(g);
    apt_delete(o);
}

TEST(AptOctagon, DistancesAndValidation)
{
    App app;
    AptOctagon* o = apt_test::octagon(1000);
    // flats at 500; the diagonal flat at 500 from the centre as well
    EXPECT_EQ(o->distance_to_point(700, 0, 0, 0, nullptr), 200);
    // Inside, the nearest flat counts: 100 from the centre leaves 400 to the flat at 500.
    EXPECT_EQ(o->distance_to_point(0, -100, 0, 0, nullptr), -400);
    // The point is about 848.5 from the centre, on the normal of the diagonal flat, which leaves
    // about 348.5. The tolerance covers rounded corners.
    EXPECT_NEAR(o->distance_to_point(600, 600, 0, 0, nullptr), 600 * std::sqrt(2.0) - 500, 2);
    AptOctagon* p = apt_test::octagon(1000);
    DbPoint a{}, b{};
    // Flash to flash: the centres are 1300 apart and each octagon takes up 500 of that.
    EXPECT_EQ(o->distance_to_flash(p, 1300, 0, 0, 0, &a, &b), 300);
    apt_delete(p);
    struct Case {
        std::int32_t w;
        const char* message;
    };
    const Case cases[] = {{0, "Width must be greater than 0."},
                          {715000000, "Width exceeds database limits."},
                          {1, ""}};
    for (const Case& c : cases) {
        AptOctagon* v = apt_test::octagon(c.w);
        char msg[kAptTextBytes] = "x";
        EXPECT_EQ(v->validate(msg), c.message[0] ? 0 : 1);
        EXPECT_STREQ(msg, c.message);
        apt_delete(v);
    }
    ApertureLineRec rec;
    char msg[kAptTextBytes] = "";
    ASSERT_EQ(apl_parse_line(&rec, "Octagon Reg a:10", 3), 1);
    // The width is a required field here, and without it the octagon keeps its old size.
    EXPECT_EQ(o->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Required field: Width not present /nin input data for Dcode %i.");
    EXPECT_EQ(o->size_x(), 1000);
    apt_delete(o);
}

TEST(AptOctagon, VariantsConvertBothWays)
{
    App app;
    Aperture* o = apt_test::octagon(635000, 30);
    // Asking for the variant a shape already is returns the same object, while an unknown number
    // returns null.
    EXPECT_EQ(o->convert_variant(0), o);
    EXPECT_EQ(o->convert_variant(5), nullptr);
    // From here on o is neither used nor deleted, and the same goes for irr after its conversion
    // below. Code that converts a shape must carry on with the returned pointer.
    Aperture* irr = o->convert_variant(1);
    ASSERT_NE(irr, nullptr);
    EXPECT_EQ(irr->type(), kAptOctIrregular);
    EXPECT_EQ(irr->size_x(), 635000);
    EXPECT_EQ(irr->size_y(), 635000);
    // 635000 * 0.29289321881 cut to a whole number, the corner at which the irregular octagon has
    // the outline of the regular one.
    EXPECT_EQ(static_cast<AptOctIrregular*>(irr)->corner_size(), 185987);
    EXPECT_EQ(irr->rotation(), 30.0);
    EXPECT_EQ(irr->convert_variant(1), irr);
    Aperture* back = irr->convert_variant(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type(), kAptOctagon);
    EXPECT_EQ(back->size_x(), 635000);
    EXPECT_EQ(back->rotation(), 30.0);
    // Built directly with the same width and rotation, as the reference for the shape that went
    // there and back.
    Aperture* fresh = apt_test::octagon(635000, 30);
    EXPECT_EQ(back->equals(fresh), 1);
    // the corners follow the width and the rotation
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(back->corner_points()[i].x, fresh->corner_points()[i].x);
        EXPECT_EQ(back->corner_points()[i].y, fresh->corner_points()[i].y);
    }
    apt_delete(fresh);
    apt_delete(back);
}

TEST(AptOctIrregular, DefaultsValidationAndTexts)
{
    App app;
    auto* o = static_cast<AptOctIrregular*>(apt_create(kAptOctIrregular));
    ASSERT_NE(o, nullptr);
    // The corner size is the length cut off each side: 317500 - 127000 = 190500.
    const DbPoint want[8] = {{-190500, 317500}, {190500, 317500},   {317500, 190500},   {317500, -190500},
                             {190500, -317500}, {-190500, -317500}, {-317500, -190500}, {-317500, 190500}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(o->corners[i].x, want[i].x) << i;
        EXPECT_EQ(o->corners[i].y, want[i].y) << i;
    }
    // The message buffer may be null when just the result matters.
    EXPECT_EQ(o->validate(nullptr), 1);
    EXPECT_STREQ(o->type_short_name(), "Oct Irreg");
    char text[kAptTextBytes];
    o->write_record(text, 3, 3);
    EXPECT_STREQ(text, "Octagon Irr w:635000 h:635000 c:127000 a:0.000000");
    o->set_rotation(10);
    o->describe(text, 3, 3);
    EXPECT_STREQ(text, "Oct Irreg 635000:635000:127000 a10.00");
    o->symbol_name(text, 3, 3);
    EXPECT_STREQ(text, "oct635000x635000x127000_10");

    struct Case {
        std::int32_t w, h, c;
        const char* message;
    };
    // The checks run width, height, corner. The corner must stay strictly below half the smaller
    // side: for 200 by 100, 50 is refused and 49 passes.
    const Case cases[] = {
        {0, 10, 1, "Width must be greater than 0."},
        {10, 0, 1, "Height must be greater than 0."},
        {10, 10, 0, "Corner must be greater than 0."},
        {100, 200, 50, "Corner must be less than Width/2 and less than Height/2."},
        {200, 100, 50, "Corner must be less than Width/2 and less than Height/2."},
        {200, 100, 49, ""},
    };
    for (const Case& c : cases) {
        AptOctIrregular* v = apt_test::oct_irregular(c.w, c.h, c.c);
        char msg[kAptTextBytes] = "x";
        EXPECT_EQ(v->validate(msg), c.message[0] ? 0 : 1) << c.w << " " << c.h << " " << c.c;
        EXPECT_STREQ(msg, c.message);
        apt_delete(v);
    }

    // the larger side is the largest dimension; set_size_y sets the width
    AptOctIrregular* tall = apt_test::oct_irregular(50 * 12700, 100 * 12700, 12700);
    EXPECT_EQ(tall->max_dimension(), 100 * 12700);
    EXPECT_EQ(tall->min_width(), 50 * 12700);
    tall->set_size_y(40 * 12700);
    EXPECT_EQ(tall->size_x(), 40 * 12700);
    EXPECT_EQ(tall->size_y(), 100 * 12700);
    EXPECT_EQ(tall->is_symmetric_at(180), 0);
    apt_delete(tall);

    ApertureLineRec rec;
    char msg[kAptTextBytes] = "";
    ASSERT_EQ(apl_parse_line(&rec, "Octagon Irr w:400", 3), 1);
    EXPECT_EQ(o->parse_record(app.ptr(), &rec, msg), 1) << msg;
    EXPECT_EQ(o->size_y(), 400);
    // With the width alone, the height copies it and the corner becomes a quarter: 400 / 4.
    EXPECT_EQ(o->corner_size(), 100);
    ASSERT_EQ(apl_parse_line(&rec, "Octagon Irr c:3", 3), 1);
    EXPECT_EQ(o->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Must specify either width or height \nin input data for Dcode %i.");
    apt_delete(o);
}

TEST(AptOctIrregular, GrownScaleAndMacro)
{
    App app;
    auto* o = static_cast<AptOctIrregular*>(apt_create(kAptOctIrregular));
    Aperture* g = o->grown(12700);
    auto* gi = static_cast<AptOctIrregular*>(g);
    EXPECT_EQ(gi->size_x(), 647700);
    EXPECT_EQ(gi->size_y(), 647700);
    // both ratios 647700 / 635000 = 1.02
    EXPECT_EQ(gi->corner_size(), 129540);
    apt_delete(g);
    // The factor is a percentage: 0.001 % of 635000 is 6.35, cut to 6.
    o->scale(app.ptr(), 0.001);
    EXPECT_EQ(o->size_x(), 6);
    EXPECT_EQ(o->corner_size(), 1);  // 1.27 truncated
    AptOctIrregular* s = apt_test::oct_irregular(400, 800, 2);
    // 10 % turns 400 by 800 into 40 by 80, and the corner 2 into 0.2, which would be cut to 0. It
    // becomes 40 / 4 = 10 instead, since a zero corner is not valid.
    s->scale(app.ptr(), 10.0);
    EXPECT_EQ(s->corner_size(), 10);  // vanished: the smaller side / 4
    apt_delete(s);

    // an irregular octagon is always a macro, at any rotation
    GbrMacroCtx* reg = am_registry_new();
    apt_test::Dir dir;
    std::FILE* f = std::fopen(dir.file("irr.gbr").c_str(), "w+");
    int status = 0;
    AptOctIrregular* m = apt_test::oct_irregular(50 * 12700, 30 * 12700, 5 * 12700);
    m->write_macro(app.ptr(), f, reg, &status);
    ASSERT_NE(m->macro_name, nullptr);
    char ad[kAptAdTextBytes];
    EXPECT_EQ(std::string(m->take_macro_name(app.ptr(), 0, ad)), "oct50x30x5");
    std::fclose(f);
    am_registry_free(reg);
    apt_delete(m);
    apt_delete(o);
}

}  // namespace
