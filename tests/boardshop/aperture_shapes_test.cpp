// Aperture shapes: the catalogue and factory, the free functions for no
// aperture, and the behaviour of the round, square, rectangle family,
// triangle and undefined classes with the worked numbers of their rules.
#include <cmath>
#include <cstring>
#include <string>

#include "aperture_shape_util.h"
#include "photoplot/photoplot.h"

namespace {

using apt_test::App;

// Makes single apertures through the factory or the makers of apt_test, changes them by setter,
// record text, dialog data, scaling, growing or mirroring, and checks the numbers that come out.
// Sizes are in database units, 12700 to the mil. Where a test declares an App, it does so first,
// as that starts the polygon engine and supplies the settings for the calls that take a state.
// Shapes from the factory belong to the test until apt_delete, but a variant conversion or
// apt_for_table can replace the pointer.
TEST(AptCatalogue, FactoryMakesOnlyItsTypes)
{
    App app;
    // 29 is the type of the undefined aperture, which comes from apt_undefined_shared or a clone
    // and not from the factory.
    for (int t : {0, 22, 29, 30, -1})
        EXPECT_EQ(apt_create(t), nullptr) << t;
    const int made[] = {kAptRound,       kAptSquare, kAptRectangle, kAptRectRounded, kAptRectChamfered,
                        kAptTriangle,    kAptTarget, kAptThermal,   kAptDonut,       kAptOctagon,
                        kAptOblong,      kAptDonutSquare, kAptOctIrregular, kAptThermalRound};
    for (int t : made) {
        Aperture* a = apt_create(t);
        ASSERT_NE(a, nullptr) << t;
        EXPECT_EQ(a->type(), t);
        EXPECT_TRUE(a->is_type(t));
        EXPECT_FALSE(a->is_type(t + 1));
        // The defaults of a new shape are valid as they stand, and validate accepts a null message
        // buffer.
        EXPECT_EQ(a->validate(nullptr), 1) << t;
        apt_delete(a);
    }
    // The second number 9 selects type 12, the chamfered rectangle, while 2 leaves the plain
    // family type 3.
    EXPECT_EQ(apt_type_of(3, 9), 12);
    EXPECT_EQ(apt_type_of(3, 2), 3);
}

TEST(AptCatalogue, DefaultsAndNames)
{
    App app;
    Aperture* r = apt_create(kAptRectRounded);
    // The defaults are 50 by 10 mils with a corner of 2 mils.
    EXPECT_EQ(r->size_x(), 635000);
    EXPECT_EQ(r->size_y(), 127000);
    EXPECT_EQ(static_cast<AptRectCornered*>(r)->corner_param(), 25400);
    EXPECT_STREQ(r->type_title(), "Rectangle Rounded");
    EXPECT_STREQ(r->type_short_name(), "RectRnd");
    EXPECT_STREQ(r->subtype_short_name(), "Rnd");
    EXPECT_STREQ(r->family_name(), "Rectangle");
    apt_delete(r);
    Aperture* t = apt_create(kAptTriangle);
    EXPECT_EQ(t->size_x(), 635000);
    EXPECT_STREQ(t->type_name(), "Triangle");
    apt_delete(t);
    Aperture* u = apt_undefined_shared();
    // The short name of the undefined aperture is empty, as for a null pointer, so only the title
    // tells a reader what it is.
    EXPECT_STREQ(apt_type_name(u), "");
    EXPECT_STREQ(apt_type_title(u), "Undefined");
    EXPECT_STREQ(apt_type_name(nullptr), "");
}

TEST(AptCatalogue, FreeFunctionsOfNoAperture)
{
    DbPoint p{0, 0};
    EXPECT_EQ(apt_type(nullptr), 0);
    EXPECT_EQ(apt_thermal_template(nullptr, nullptr, 0, 0), -1);
    EXPECT_EQ(apt_nc_drill_kind(nullptr), 1);
    EXPECT_EQ(apt_export_pads_pieces(nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(apt_export_pads_shape(nullptr, nullptr, 0), 1);
    // Without a shape the distance is this very large value, which loses any search for the
    // smallest distance.
    EXPECT_EQ(apt_distance_to_point(1, 2, nullptr, 0, 0, &p), 715000000);
    EXPECT_EQ(apt_distance_to_flash(nullptr, nullptr, 0, 0, 0, 0, &p, &p), 715000000);
    std::int32_t d = 0;
    // The return value says whether the flashes touch; the distance comes back through the last
    // pointer and is filled in here as well.
    EXPECT_EQ(apt_flash_gap(nullptr, nullptr, 0, 0, 0, 0, &p, &p, &d), 0);
    EXPECT_EQ(d, 715000000);
    // Without a shape the centre is the flash position itself, so the result can be used without a
    // null check.
    DbPoint* c = apt_flash_centre(nullptr, &p, 7, 8);
    EXPECT_EQ(c->x, 7);
    EXPECT_EQ(c->y, 8);
    // The buffer holds old text to show that it is emptied and not just left alone.
    char buf[kAptAdTextBytes] = "old";
    EXPECT_STREQ(apt_take_macro_name(nullptr, nullptr, 0, buf), "");
    // Two null pointers do not count as equal shapes.
    EXPECT_EQ(apt_equals(nullptr, nullptr), 0);
    apt_delete(nullptr);
}

TEST(AptUndefined, SharedAndClones)
{
    App app;
    Aperture* shared = apt_undefined_shared();
    // A clone is an object of its own that the test must delete, unlike the shared one.
    Aperture* copy = apt_clone(shared);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, shared);
    EXPECT_EQ(copy->type(), 29);
    EXPECT_TRUE(copy->equals(shared));
    Aperture* round = apt_create(kAptRound);
    // Equality is asked from both sides, since each class has its own comparison and must refuse a
    // foreign type.
    EXPECT_FALSE(copy->equals(round));
    EXPECT_FALSE(round->equals(copy));
    // The drill size is 100 mils although the aperture itself has size 0.
    EXPECT_EQ(copy->nc_tool_size(), 1270000);
    // Non-zero start values show that the four sides are really written.
    Box b{1, 2, 3, 4};
    copy->extent_box(&b);
    EXPECT_EQ(b.minx, 0);
    EXPECT_EQ(b.maxy, 0);
    EXPECT_EQ(b.maxx, 0);
    EXPECT_EQ(b.miny, 0);
    char text[kAptTextBytes] = "x";
    copy->write_record(text, 3, 3);
    EXPECT_STREQ(text, "");
    copy->symbol_name(text, 3, 3);
    EXPECT_STREQ(text, "null");
    copy->set_rotation(45);
    EXPECT_EQ(copy->rotation(), 0.0);
    // The setter reports success but stores nothing, so a return of 1 is no proof that the size
    // changed.
    EXPECT_EQ(copy->set_size_x(5000), 1);
    EXPECT_EQ(copy->size_x(), 0);
    EXPECT_EQ(copy->take_macro_name(app.ptr(), 0, text), nullptr);
    ApertureLineRec rec;
    apl_parse_line(&rec, "Undefined", 3);
    // The refusal leaves the message buffer as it was, so a caller has to look at the return
    // value.
    char message[kAptTextBytes] = "kept";
    EXPECT_EQ(copy->parse_record(app.ptr(), &rec, message), 0);
    EXPECT_STREQ(message, "kept");
    Aperture* made = nullptr;
    EXPECT_EQ(apt_from_record(app.ptr(), &rec, &made, message), 0);
    EXPECT_EQ(made, nullptr);
    // the outline is a circle of 5 units
    Box e{};
    pe_get_bounds(copy->pe_outline(), &e);
    EXPECT_EQ(e.maxx, 5);
    apt_delete(shared);  // never deleted through the free function
    EXPECT_EQ(apt_undefined_shared()->type(), 29);
    apt_delete(copy);
    apt_delete(round);
}

TEST(AptRound, FlashDistanceAndPoints)
{
    App app;
    Aperture* a = apt_test::round(1000);
    Aperture* b = apt_test::round(1000);
    DbPoint pa{0, 0}, pb{0, 0};
    // The centres are 3000 apart and each radius is 500, which leaves 2000. The two points lie on
    // the line between the centres, at 500 and 3000 - 500 = 2500.
    EXPECT_EQ(apt_distance_to_flash(a, b, 0, 0, 3000, 0, &pa, &pb), 2000);
    EXPECT_EQ(pa.x, 500);
    EXPECT_EQ(pa.y, 0);
    EXPECT_EQ(pb.x, 2500);
    EXPECT_EQ(pb.y, 0);
    DbPoint c{0, 0};
    EXPECT_EQ(apt_distance_to_point(1000, 0, a, 0, 0, &c), 500);
    EXPECT_EQ(c.x, 500);
    // Inside the shape the distance is negative: 100 - 500 = -400.
    EXPECT_EQ(apt_distance_to_point(100, 0, a, 0, 0, &c), -400);
    apt_delete(a);
    apt_delete(b);
}

TEST(AptRound, GrownValidateAndRecord)
{
    App app;
    AptRound* r = apt_test::round(635000);
    // 635000 - 700000 would be negative, so the result stops at the floor of 12700 units, one mil.
    Aperture* g = r->grown(-700000);
    EXPECT_EQ(g->size_x(), 12700);
    apt_delete(g);
    AptRound* small = apt_test::round(5000);
    // The floor applies even to a growth of 0: a diameter of 5000 comes back as 12700.
    g = small->grown(0);
    EXPECT_EQ(g->size_x(), 12700);
    apt_delete(g);
    apt_delete(small);

    r->set_rotation(45);
    EXPECT_EQ(r->rotation(), 0.0);
    char msg[kAptTextBytes];
    // The member is written directly to give validate a value to refuse.
    r->diameter_ = -1;
    EXPECT_EQ(r->validate(msg), 0);
    EXPECT_STREQ(msg, "Diameter must be greater than or equal to 0.");
    // The limit itself is already too large for validate.
    r->diameter_ = 715000000;
    EXPECT_EQ(r->validate(msg), 0);
    EXPECT_STREQ(msg, "Diameter exceeds database limits.");
    // A diameter of 0 is valid, and on success the message is emptied.
    r->diameter_ = 0;
    EXPECT_EQ(r->validate(msg), 1);
    EXPECT_STREQ(msg, "");
    r->set_diameter(635000);

    ApertureLineRec rec;
    apl_parse_line(&rec, "Round", 3);
    msg[0] = '\0';
    // A record without its diameter is refused before anything is stored, so the old size stays.
    // The %i in the message is still unfilled.
    EXPECT_EQ(r->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Required field: Diameter not present in \ninput data for Dcode %i.");
    EXPECT_EQ(r->size_x(), 635000);
    apl_parse_line(&rec, "Square s:5", 3);
    msg[0] = '\0';
    EXPECT_EQ(r->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Invalid Type or Subtype for Dcode %i.");

    char text[kAptTextBytes];
    AptRound* fifty = apt_test::round(635000);
    // A resolution of 100 gives two decimals, and 635000 / 12700 is 50.
    fifty->write_record(text, 0, 100);
    EXPECT_STREQ(text, "Round d:50.00");
    fifty->symbol_name(text, 0, 0);
    EXPECT_EQ(std::string(text).rfind("r", 0), 0u);
    fifty->scale(app.ptr(), 50.0);
    EXPECT_EQ(fifty->size_x(), 317500);
    fifty->set_diameter(5);
    // Half of 5 is 2.5, and the whole number stored is 2.
    fifty->scale(app.ptr(), 50.0);
    EXPECT_EQ(fifty->size_x(), 2);
    // A factor of 0 is ignored, so a shape cannot be scaled away.
    fifty->scale(app.ptr(), 0.0);
    EXPECT_EQ(fifty->size_x(), 2);
    apt_delete(fifty);
    apt_delete(r);
}

TEST(AptRound, TouchesBox)
{
    App app;
    Aperture* r = apt_test::round(10000);
    // box of 100000 units about the origin
    EXPECT_EQ(r->touches_box(-50000, 50000, 50000, -50000, 0, 0), 0);
    EXPECT_EQ(r->touches_box(-50000, 50000, 50000, -50000, 46000, 0), 1);
    // The radius is 5000, so the disc reaches exactly back to the edge at 50000, and that counts
    // as touching. One unit further out it no longer does.
    EXPECT_EQ(r->touches_box(-50000, 50000, 50000, -50000, 55000, 0), 1);
    EXPECT_EQ(r->touches_box(-50000, 50000, 50000, -50000, 55001, 0), 0);
    apt_delete(r);
}

TEST(AptSquare, CornersSymmetryAndEquality)
{
    App app;
    AptSquare* s = apt_test::square(5);
    // Half of 5 is cut to 2, so the corners lie at -2 and 2 and the extent is 4 instead of 5.
    EXPECT_EQ(s->corners[0].x, -2);
    EXPECT_EQ(s->corners[1].x, 2);
    EXPECT_EQ(s->extent_width(), 4);
    EXPECT_TRUE(s->is_symmetric_at(90));
    EXPECT_TRUE(s->is_symmetric_at(270));
    EXPECT_FALSE(s->is_symmetric_at(45));
    EXPECT_FALSE(s->is_symmetric_at(30));
    AptSquare* t = apt_test::square(5, 90);
    // The angle is part of equality, even where a quarter turn covers the same area. A difference
    // of 0.0005 degrees is within the tolerance.
    EXPECT_FALSE(s->equals(t));
    t->set_rotation(0.0005);
    EXPECT_TRUE(s->equals(t));
    Aperture* g = apt_create(kAptSquare);
    g->set_rotation(30);
    // 635000 - 800000 ends at the floor of 12700, and the angle is carried over.
    Aperture* grown = g->grown(-800000);
    EXPECT_EQ(grown->size_x(), 12700);
    EXPECT_EQ(grown->rotation(), 30.0);
    apt_delete(grown);
    apt_delete(g);
    apt_delete(s);
    apt_delete(t);
}

TEST(AptSquare, MacroOnlyWhenTurned)
{
    App app;
    GbrMacroCtx* reg = am_registry_new();
    apt_test::Dir dir;
    std::FILE* f = std::fopen(dir.file("m.gbr").c_str(), "w+");
    char buf[kAptAdTextBytes];
    AptSquare* s = apt_test::square(635000, 270);
    int status = 0;
    // A multiple of 90 degrees needs no macro, since the plain R text describes the square as
    // well.
    s->write_macro(app.ptr(), f, reg, &status);
    EXPECT_EQ(s->macro_name, nullptr);
    // 635000 units are 0.05 inch, the output unit of the test's settings.
    EXPECT_STREQ(s->take_macro_name(app.ptr(), 0, buf), "R,0.05000X0.05000");
    s->set_rotation(30);
    s->write_macro(app.ptr(), f, reg, &status);
    ASSERT_NE(s->macro_name, nullptr);
    // Copied into a string because taking the name clears the member it points to.
    std::string name = s->macro_name;
    EXPECT_EQ(name.substr(name.size() - 3), "_30");
    EXPECT_EQ(std::string(s->take_macro_name(app.ptr(), 0, buf)), name);
    EXPECT_EQ(s->macro_name, nullptr);
    // The name can be taken once. After that the plain text is returned although the square is
    // still turned, so write_macro has to come before the take.
    EXPECT_STREQ(s->take_macro_name(app.ptr(), 0, buf), "R,0.05000X0.05000");
    std::fclose(f);
    am_registry_free(reg);
    apt_delete(s);
}

TEST(AptRectangle, CornersTextsAndVariants)
{
    App app;
    AptRectangle* r = apt_test::rect(5, 3);
    // Whole-number halves: 5 gives 2 and 3 gives 1.
    EXPECT_EQ(r->corners[0].x, -2);
    EXPECT_EQ(r->corners[0].y, 1);
    apt_delete(r);

    char buf[kAptAdTextBytes];
    r = apt_test::rect(635000, 127000);
    EXPECT_STREQ(r->take_macro_name(app.ptr(), 0, buf), "R,0.05000X0.01000");
    r->set_rotation(90);
    // A quarter turn is written by swapping width and height, without a macro.
    EXPECT_STREQ(r->take_macro_name(app.ptr(), 0, buf), "R,0.01000X0.05000");
    EXPECT_TRUE(r->is_symmetric_at(180));
    EXPECT_FALSE(r->is_symmetric_at(90));
    apt_delete(r);

    ApertureLineRec rec;
    char msg[kAptTextBytes] = "";
    r = apt_test::rect(10, 10);
    apl_parse_line(&rec, "Rectangle Sq w:1000", 3);
    EXPECT_EQ(r->parse_record(app.ptr(), &rec, msg), 1);
    // A missing height becomes half the width, and a missing width becomes twice the height, as
    // 300 gives 600 below.
    EXPECT_EQ(r->size_y(), 500);
    apl_parse_line(&rec, "Rectangle Sq h:300", 3);
    EXPECT_EQ(r->parse_record(app.ptr(), &rec, msg), 1);
    EXPECT_EQ(r->size_x(), 600);
    apl_parse_line(&rec, "Rectangle Sq a:5", 3);
    EXPECT_EQ(r->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Must specify either width or height /nin input data for Dcode %i.");
    // The refused record left the earlier width in place.
    EXPECT_EQ(r->size_x(), 600);

    // 100 by 40 to rounded: radius 8; an unknown variant keeps the rectangle
    r->set_size_x(100);
    r->set_size_y(40);
    // On null the old shape still belongs to the caller.
    EXPECT_EQ(r->convert_variant(5), nullptr);
    // Asking for the variant it already has returns the same object.
    EXPECT_EQ(r->convert_variant(0), r);
    // From here on the test works with the returned pointer alone: r and later v are not deleted,
    // just the last shape is.
    Aperture* v = r->convert_variant(1);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type(), kAptRectRounded);
    EXPECT_EQ(static_cast<AptRectCornered*>(v)->corner_param(), 8);
    EXPECT_EQ(v->size_x(), 100);
    Aperture* c = v->convert_variant(2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type(), kAptRectChamfered);
    // Between the two cornered variants the corner of 8 is carried over and not worked out again.
    EXPECT_EQ(static_cast<AptRectCornered*>(c)->corner_param(), 8);
    Aperture* plain = c->convert_variant(0);
    EXPECT_EQ(plain->type(), kAptRectangle);
    EXPECT_EQ(plain->size_y(), 40);
    apt_delete(plain);
}

TEST(AptChamfered, CornersValidateAndGrown)
{
    App app;
    AptRectCornered* c = apt_test::cornered(kAptRectChamfered, 100, 60, 10);
    ASSERT_EQ(c->corner_count(), 8);
    const DbPoint* p = c->corner_points();
    // The points start on the left side below the upper left cut: half the width is 50 and half
    // the height 30, so the first is (-50, 30 - 10) and the next (-50 + 10, 30).
    EXPECT_EQ(p[0].x, -50);
    EXPECT_EQ(p[0].y, 20);
    EXPECT_EQ(p[1].x, -40);
    EXPECT_EQ(p[1].y, 30);
    // Index 8 repeats the first point and closes the outline; it is not included in the corner
    // count.
    EXPECT_EQ(p[8].x, -50);
    const int only_ul[4] = {1, 0, 0, 0};
    AptRectCornered* one = apt_test::cornered(kAptRectChamfered, 100, 60, 10, 0.0, only_ul);
    // A cut corner has two points and a square one has one: 2 + 3 = 5.
    EXPECT_EQ(one->corner_count(), 5);
    apt_delete(one);

    char msg[kAptTextBytes];
    // Twice 30 equals the height of 60, and the rule asks for less than that; 29 gives 58 and
    // passes.
    c->set_corner_param(30);
    EXPECT_EQ(c->validate(msg), 0);
    EXPECT_STREQ(msg, "The Radius * 2 must be  less than either the Width or the Height.");
    c->set_corner_param(29);
    EXPECT_EQ(c->validate(msg), 1);
    apt_delete(c);

    c = apt_test::cornered(kAptRectChamfered, 100000, 50000, 10000);
    Aperture* g = c->grown(10000);
    ASSERT_EQ(g->type(), kAptRectChamfered);
    EXPECT_EQ(g->size_x(), 110000);
    EXPECT_EQ(g->size_y(), 60000);
    // The corner grows by the mean of both side ratios: 1.1 for the width and 1.2 for the height
    // give 1.15.
    EXPECT_EQ(static_cast<AptRectCornered*>(g)->corner_param(), std::int32_t(10000 * 1.15));
    apt_delete(g);
    g = c->grown(-90000);
    // Both sides fall to the floor of 12700, and the result is a plain rectangle. Code that grows
    // a shape must not assume that the class stays the same.
    EXPECT_EQ(g->type(), kAptRectangle);
    EXPECT_EQ(g->size_x(), 12700);
    EXPECT_EQ(g->size_y(), 12700);
    apt_delete(g);
    apt_delete(c);
}

TEST(AptRounded, ValidateSymbolAndParse)
{
    App app;
    char msg[kAptTextBytes];
    AptRectCornered* r = apt_test::cornered(kAptRectRounded, 100000, 50000, 0);
    EXPECT_EQ(r->validate(msg), 0);
    EXPECT_STREQ(msg, "Radius must be greater than 0.");
    // a width beyond the database limits fails here too
    ApertureLineRec rec;
    apl_parse_line(&rec, "Rectangle Rnd w:800000000 h:100000 r:1000", 3);
    EXPECT_EQ(r->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Width exceeds database limits.\n for Dcode %i.");

    const int ul_lr[4] = {1, 0, 0, 1};
    AptRectCornered* s = apt_test::cornered(kAptRectRounded, 50 * 12700, 10 * 12700, 2 * 12700, 0.0, ul_lr);
    char text[kAptTextBytes];
    s->symbol_name(text, 0, 1);
    // The digits after the last x name the rounded corners: 2 is the upper left and 4 the lower
    // right.
    EXPECT_STREQ(text, "rect50x10xr2x24");
    for (int i = 0; i < 4; ++i)
        s->corner_flags[i] = 1;
    s->symbol_name(text, 0, 1);
    // With all four corners rounded the digits are left out.
    EXPECT_STREQ(text, "rect50x10xr2");
    apt_delete(s);

    apl_parse_line(&rec, "Rectangle Rnd w:100 h:40 ul:0", 3);
    EXPECT_EQ(r->parse_record(app.ptr(), &rec, msg), 1);
    // A missing radius becomes a tenth of the smaller side, 40 / 10 = 4, and corner flags that are
    // not given count as set.
    EXPECT_EQ(r->corner_param(), 4);
    EXPECT_EQ(r->corner_flag_ul(), 0);
    EXPECT_EQ(r->corner_flag_ur(), 1);

    r->set_size_x(100000);
    r->set_size_y(50000);
    r->set_corner_param(25400);
    AptDialogRecord d{100000, 50000, 0, 0.0};
    r->load_params(&d);
    // Twice the old radius is 50800, more than the height of 50000, and the new one is a tenth of
    // the smaller side.
    EXPECT_EQ(r->corner_param(), 5000);

    const int only_ul[4] = {1, 0, 0, 0};
    AptRectCornered* m = apt_test::cornered(kAptRectRounded, 1000, 500, 100, 0.0, only_ul);
    // A first argument of 1 swaps left and right, and 0 swaps upper and lower. The flags have to
    // move along, or the wrong corner would be rounded.
    m->mirror(app.ptr(), 1);
    EXPECT_EQ(m->corner_flag_ul(), 0);
    EXPECT_EQ(m->corner_flag_ur(), 1);
    m->mirror(app.ptr(), 1);
    m->mirror(app.ptr(), 0);
    EXPECT_EQ(m->corner_flag_ul(), 0);
    EXPECT_EQ(m->corner_flag_ll(), 1);
    apt_delete(m);
    apt_delete(r);
}

TEST(AptTriangle, DrillTextsAndSizes)
{
    App app;
    AptTriangle* t = apt_test::triangle(635000, 635000);
    // This agrees with the circle inscribed in the triangle: its radius is about 196225.8, cut to
    // 196225 and doubled.
    EXPECT_EQ(t->nc_tool_size(), 392450);
    char text[kAptTextBytes];
    t->write_record(text, 3, 3);
    EXPECT_STREQ(text, "Triangle b:635000 h:635000 a:0.000000");
    t->scale(app.ptr(), 150);
    EXPECT_EQ(t->size_x(), 952500);
    // A negative factor is ignored like a factor of 0.
    t->scale(app.ptr(), -10);
    EXPECT_EQ(t->size_x(), 952500);
    apt_delete(t);

    t = apt_test::triangle(10000, 20000);
    Aperture* g = t->grown(-5000);
    // The floor works on each side alone: the base would be 5000 and becomes 12700, while the
    // height keeps its 15000.
    EXPECT_EQ(g->size_x(), 12700);
    EXPECT_EQ(g->size_y(), 15000);
    apt_delete(g);
    t->set_rotation(90);
    // Turned by 90 degrees, the height of 20000 lies along x, so half the extent there is 10000.
    EXPECT_EQ(t->half_extent_width(), 10000);
    EXPECT_EQ(t->half_extent_height(), 5000);
    EXPECT_LT(t->corners[1].x, 0);  // apex along -x

    ApertureLineRec rec;
    char msg[kAptTextBytes] = "";
    apl_parse_line(&rec, "Triangle h:1000", 3);
    EXPECT_EQ(t->parse_record(app.ptr(), &rec, msg), 1);
    // A missing base takes the height unchanged, unlike the rectangle, which doubles it.
    EXPECT_EQ(t->size_x(), 1000);
    EXPECT_EQ(t->size_y(), 1000);
    apl_parse_line(&rec, "Triangle Sq h:1000", 3);
    EXPECT_EQ(t->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Invalid Type or Subtype for Dcode %i.");
    msg[0] = '\0';
    apl_parse_line(&rec, "Triangle b:0 h:100", 3);
    EXPECT_EQ(t->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Base must be greater than 0.\n for Dcode %i.");
    t->set_size_x(0);
    EXPECT_EQ(t->nc_tool_size(), 0);
    apt_delete(t);
}

TEST(AptBase, RotationSuffixRanksAndMirror)
{
    App app;
    Aperture* s = apt_create(kAptSquare);
    struct Case {
        double angle;
        int result;
        const char* text;
    };
    const Case cases[] = {{0, 1, "x"},     {90.0005, 1, "x"}, {-270, 1, "x"},     {180, 1, "x"},
                          {45, 0, "x_45"}, {-30, 0, "x_330"}, {359.9995, 0, "x_359"}};
    for (const Case& c : cases) {
        s->set_rotation(c.angle);
        char name[kAptTextBytes] = "x";
        // The result is 1 and the name stays as it was for a multiple of 90 degrees within the
        // tolerance. Otherwise whole degrees are appended, brought to a positive angle first: -30
        // gives 330.
        EXPECT_EQ(s->rotation_suffix(name), c.result) << c.angle;
        EXPECT_STREQ(name, c.text) << c.angle;
    }
    Aperture* r1 = apt_create(kAptRound);
    Aperture* r2 = apt_create(kAptRound);
    Aperture* u = apt_clone(apt_undefined_shared());
    EXPECT_EQ(r1->ranks_after(r1, r2), 0);
    EXPECT_EQ(r1->ranks_after(r1, u), 0);
    // The undefined aperture ranks neither after nor before another shape, so a sort must not
    // expect an order from it.
    EXPECT_EQ(r1->ranks_after(u, r1), 0);
    EXPECT_EQ(r1->ranks_after(s, r1), 1);
    EXPECT_EQ(r1->ranks_after(r1, s), 0);

    s->set_rotation(30);
    s->mirror(app.ptr(), 1);
    EXPECT_DOUBLE_EQ(s->rotation(), -30.0);
    s->set_rotation(30);
    s->mirror(app.ptr(), 0);
    // Mirroring with 0 turns the angle into 180 minus itself, while 1 only changes its sign.
    EXPECT_DOUBLE_EQ(s->rotation(), 150.0);
    apt_delete(r1);
    apt_delete(r2);
    apt_delete(u);
    apt_delete(s);
}

TEST(AptBase, MirrorDropsStaleCaches)
{
    App app;
    Aperture* t = apt_test::triangle(100000, 50000);
    Box before{};
    t->extent_box(&before);
    // The extent and the outline items are asked for before the mirroring so that there are cached
    // results that could go stale.
    ASSERT_NE(t->outline_items(), nullptr);
    t->mirror(app.ptr(), 0);  // apex now along -y
    Box after{};
    t->extent_box(&after);
    EXPECT_EQ(after.maxy, -before.miny);
    PEGeom* outline = t->pe_outline();
    Box b{};
    pe_get_bounds(outline, &b);
    EXPECT_EQ(b.maxy, after.maxy);
    apt_delete(t);
}

TEST(AptBase, ExtentIsCachedAndSettersKeepCachesOnEqualValues)
{
    App app;
    Aperture* s = apt_test::square(1000);
    Box b{};
    s->extent_box(&b);
    PEGeom* geom = s->pe_outline();
    ListHead* items = s->outline_items();
    // Setting the size it already has succeeds without dropping the caches, so pointers fetched
    // before stay good. A real change gives no such promise.
    EXPECT_EQ(s->set_size_x(1000), 1);
    EXPECT_EQ(s->pe_outline(), geom);
    EXPECT_EQ(s->outline_items(), items);
    EXPECT_EQ(s->set_size_x(-1), 0);
    EXPECT_EQ(s->set_size_x(715000001), 0);
    EXPECT_EQ(s->size_x(), 1000);
    ListHead* v = s->outline_vertices_rotated(360);
    ASSERT_NE(v, nullptr);
    // Four corners and the first one again, which closes the outline. The list belongs to the
    // caller, who frees it.
    EXPECT_EQ(vtx_count(v), 5);
    EXPECT_EQ(vtx_location(vtx_first(v)).x, -500);
    vtx_list_free(v, 1);
    apt_delete(s);
}

TEST(AptBase, ParamsCarryBoundedIndices)
{
    App app;
    ApertureParams set;
    adp_init(&set);
    Aperture* c = apt_create(kAptRectChamfered);
    c->put_params(&set);
    EXPECT_EQ(adp_field_count(&set), 3);
    EXPECT_STREQ(adp_field_name(&set, 2), "Corner");
    // The variant index is the number that convert_variant takes: 0 plain, 1 rounded, 2 chamfered.
    EXPECT_EQ(adp_variant(&set), 2);
    EXPECT_STREQ(adp_variant_name(&set, 1), "Round");
    EXPECT_STREQ(adp_option_name(&set, 3), "LowerRight");
    adp_set_option(&set, 0, 0);
    adp_set_field_value(&set, 0, 200000, kAdpLength);
    EXPECT_EQ(c->get_params(&set), 1);
    EXPECT_EQ(c->size_x(), 200000);
    EXPECT_EQ(static_cast<AptRectCornered*>(c)->corner_flag_ul(), 0);
    // Option 0 is the upper left corner; without its cut the eight points become seven.
    EXPECT_EQ(c->corner_count(), 7);
    adp_set_field_value(&set, 1, -5, kAdpLength);
    EXPECT_EQ(c->get_params(&set), 0);
    char text[128];
    apt_param_text(c, text, sizeof text, 3, 3);
    // The height is still 127000, so the refused -5 was not stored.
    EXPECT_STREQ(text, "200000:127000:25400");
    // Ten bytes would have room for part of the second number, but the text ends after the last
    // field that fits whole.
    apt_param_text(c, text, 10, 3, 3);
    EXPECT_STREQ(text, "200000");
    apt_delete(c);
}

}  // namespace

namespace {

// A round aperture whose engine gives no outline.
struct AptShapesNoOutline : AptRound {
    PEGeom* pe_outline() override { return nullptr; }
};

TEST(AptBase, ExtentWithoutOutlineIsEmptyBox)
{
    App app;
    // The object lives on the stack, so apt_delete must not be called on it.
    AptShapesNoOutline a;
    Box b{1, 2, 3, 4};
    // With no outline to measure, the box is set to zeros, and the extents that follow from it are
    // 0 too.
    a.extent_box(&b);
    EXPECT_EQ(b.minx, 0);
    EXPECT_EQ(b.maxy, 0);
    EXPECT_EQ(b.maxx, 0);
    EXPECT_EQ(b.miny, 0);
    EXPECT_EQ(a.extent_width(), 0);
    EXPECT_EQ(a.half_extent_height(), 0);
}

TEST(AptCatalogue, TableKeepsTheSharedUndefined)
{
    App app;
    Aperture* separate = apt_clone(apt_undefined_shared());
    EXPECT_EQ(apt_for_table(separate), apt_undefined_shared());  // the copy is freed
    EXPECT_EQ(apt_for_table(apt_undefined_shared()), apt_undefined_shared());
    Aperture* r = apt_create(kAptRound);
    // Other shapes pass through with the same pointer, so the caller can store the result in each
    // case. After the call above, separate must not be used again.
    EXPECT_EQ(apt_for_table(r), r);
    EXPECT_EQ(apt_for_table(nullptr), nullptr);
    apt_delete(r);
}

}  // namespace

namespace {

TEST(AptRectVariants, SymbolConstructorsReadCornerCodes)
{
    App app;
    // Here a corner of 0 asks for the default and a code of 0 for all four corners.
    AptRectRounded all(100000, 50000, 0, 0);
    EXPECT_EQ(all.corner_param(), 10000);  // the smaller side / 5
    EXPECT_EQ(all.corner_flag_ul() + all.corner_flag_ur() + all.corner_flag_ll() + all.corner_flag_lr(), 4);
    // The code is read digit by digit: 1 upper right, 2 upper left, 3 lower left, 4 lower right.
    // So 14 is not a bit mask.
    AptRectRounded some(100000, 50000, 3000, 14);
    EXPECT_EQ(some.corner_param(), 3000);
    EXPECT_EQ(some.corner_flag_ur(), 1);
    EXPECT_EQ(some.corner_flag_lr(), 1);
    EXPECT_EQ(some.corner_flag_ul(), 0);
    EXPECT_EQ(some.corner_flag_ll(), 0);
    // A code of -1 means no corner, and then the corner size stays 0 instead of taking the
    // default.
    AptRectChamfered none(100000, 50000, 0, -1);
    EXPECT_EQ(none.corner_param(), 0);
    EXPECT_EQ(none.corner_count(), 4);
    AptRectChamfered two(100, 60, 10, 23);
    EXPECT_EQ(two.corner_flag_ul(), 1);
    EXPECT_EQ(two.corner_flag_ll(), 1);
    // Two cut corners with two points and two square ones with one give 6.
    EXPECT_EQ(two.corner_count(), 6);
}

}  // namespace

namespace {

// A round aperture whose engine gives no flash outline either.
struct AptShapesNoFlash : AptRound {
    PEGeom* pe_outline_at(std::int32_t, std::int32_t) override { return nullptr; }
};

TEST(AptBase, FlashGapOfShapesWithoutGeometryIsTheCentreDistance)
{
    App app;
    AptShapesNoFlash a, b;
    DbPoint pa{1, 1}, pb{1, 1};
    std::int32_t d = 0;
    EXPECT_EQ(apt_flash_gap(&a, &b, 0, 0, 3000, 4000, &pa, &pb, &d), 0);
    // The centres are 3000 and 4000 apart on the axes, so the distance is 5000, and the points
    // returned are the centres themselves.
    EXPECT_EQ(d, 5000);
    EXPECT_EQ(pa.x, 0);
    EXPECT_EQ(pb.y, 4000);
    // two real rounds overlapping: touching, negative distance
    Aperture* r1 = apt_test::round(10000);
    Aperture* r2 = apt_test::round(10000);
    EXPECT_EQ(apt_flash_gap(r1, r2, 0, 0, 8000, 0, &pa, &pb, &d), 1);
    EXPECT_EQ(apt_flash_gap(r1, r2, 0, 0, 12000, 0, &pa, &pb, &d), 0);
    // 12000 less two radii of 5000; the two units allow for whole-number coordinates from the
    // engine.
    EXPECT_NEAR(d, 2000, 2);
    apt_delete(r1);
    apt_delete(r2);
}

TEST(AptRounded, OutlineVerticesAreClosedAndFollowTheArcs)
{
    App app;
    Aperture* r = apt_test::cornered(kAptRectRounded, 1000000, 600000, 200000, 30.0);
    ListHead* v = r->outline_vertices();
    ASSERT_NE(v, nullptr);
    // A chamfered outline would have nine vertices with the closing one, so more than 12 shows
    // that the arcs are followed in several steps.
    EXPECT_GT(vtx_count(v), 12);
    DbPoint first = vtx_location(vtx_first(v)), last = vtx_location(vtx_last(v));
    EXPECT_EQ(first.x, last.x);
    EXPECT_EQ(first.y, last.y);
    // every vertex on or inside the outline
    for (VertexNode* n = vtx_first(v); n; n = vtx_next(n)) {
        DbPoint p = vtx_location(n);
        // A point inside gives a negative distance and passes too. The two units absorb the
        // rounding of the turned vertices, and the nearest point is not asked for, hence the null.
        EXPECT_LE(r->distance_to_point(p.x, p.y, 0, 0, nullptr), 2) << p.x << "," << p.y;
    }
    vtx_list_free(v, 1);
    apt_delete(r);
}

}  // namespace

namespace {

// The one-size shapes carry their size and rotation through the dialog
// record: saved from one object, loaded into a fresh one of the same type.
TEST(AptDialog, OneSizeShapesCarrySizeAndRotation)
{
    for (int type : {kAptSquare, kAptHexagon}) {
        SCOPED_TRACE(type);
        Aperture* a = apt_create(type);
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->set_size_x(300000), 1);
        a->set_rotation(30.0);
        AptDialogRecord rec{};
        a->save_params(&rec);
        EXPECT_EQ(rec.size, 300000);
        EXPECT_EQ(rec.rotation, 30.0);
        // The new shape has the default size, so 300000 can only come from the record.
        Aperture* b = apt_create(type);
        b->load_params(&rec);
        EXPECT_EQ(b->size_x(), 300000);
        EXPECT_EQ(b->rotation(), 30.0);
        EXPECT_TRUE(b->equals(a));
        apt_delete(a);
        apt_delete(b);
    }
}

TEST(AptDialog, FieldsAndCarriedSizes)
{
    App app;
    // What a type shows in the dialog: its number of fields, the name of the first one, whether it
    // can be turned and how many variants it offers.
    struct Case {
        int type;
        int fields;
        const char* first_name;
        int rotatable;
        int variants;
    };
    const Case cases[] = {{kAptRound, 1, "Diameter", 0, 0},  {kAptSquare, 1, "Width", 1, 0},
                          {kAptRectangle, 2, "Width", 1, 3}, {kAptRectRounded, 3, "Width", 1, 3},
                          {kAptTriangle, 2, "Base", 1, 0},   {kAptOblong, 2, "Width", 1, 0},
                          {kAptOctagon, 1, "Width", 1, 2},   {kAptOctIrregular, 3, "Width", 1, 2}};
    for (const Case& c : cases) {
        ApertureParams set;
        adp_init(&set);
        Aperture* a = apt_create(c.type);
        // Set on the round aperture as well, which ignores it and reports itself as not rotatable.
        a->set_rotation(45);
        a->put_params(&set);
        EXPECT_EQ(adp_field_count(&set), c.fields) << c.type;
        EXPECT_STREQ(adp_field_name(&set, 0), c.first_name) << c.type;
        EXPECT_EQ(adp_field_kind(&set, 0), kAdpLength);
        EXPECT_EQ(adp_rotatable(&set), c.rotatable) << c.type;
        EXPECT_EQ(adp_variant_count(&set), c.variants) << c.type;
        // unchanged values change nothing; a size beyond the limits is refused
        EXPECT_EQ(a->get_params(&set), 1);
        adp_set_field_value(&set, 0, 715000001, kAdpLength);
        EXPECT_EQ(a->get_params(&set), 0) << c.type;
        // The refused size must not have reached the shape.
        EXPECT_NE(a->size_x(), 715000001);
        apt_delete(a);
    }

    // a rectangle's sizes carried to a rounded rectangle: radius a tenth of
    // the smaller side; a missing height is half the width
    AptDialogRecord rec{0, 0, 0, 0.0};
    Aperture* r = apt_test::rect(100000, 40000, 30);
    r->save_params(&rec);
    EXPECT_EQ(rec.size, 100000);
    EXPECT_EQ(rec.second_size, 40000);
    EXPECT_EQ(rec.rotation, 30.0);
    Aperture* rr = apt_create(kAptRectRounded);
    rr->load_params(&rec);
    EXPECT_EQ(rr->size_y(), 40000);
    // The default corner of 25400 does not fit a height of 40000, so a tenth of it, 4000, is used.
    EXPECT_EQ(static_cast<AptRectCornered*>(rr)->corner_param(), 4000);
    EXPECT_EQ(rr->rotation(), 30.0);
    rec.second_size = 0;
    Aperture* t = apt_create(kAptTriangle);
    t->load_params(&rec);
    EXPECT_EQ(t->size_y(), 100000);  // the triangle takes the first size
    r->load_params(&rec);
    // The rectangle halves the width for a missing height, 100000 / 2, where the triangle above
    // repeats it.
    EXPECT_EQ(r->size_y(), 50000);
    Aperture* round = apt_create(kAptRound);
    round->load_params(&rec);
    EXPECT_EQ(round->size_x(), 100000);
    // scaling keeps a corner: a vanished one becomes a tenth of the smaller side
    static_cast<AptRectCornered*>(rr)->set_corner_param(1);
    rr->scale(app.ptr(), 50.0);
    EXPECT_EQ(rr->size_x(), 50000);
    // Half of 1 leaves no whole unit, so the corner is set anew from the scaled height: 20000 / 10
    // = 2000.
    EXPECT_EQ(static_cast<AptRectCornered*>(rr)->corner_param(), 2000);
    apt_delete(r);
    apt_delete(rr);
    apt_delete(t);
    apt_delete(round);
}

}  // namespace
