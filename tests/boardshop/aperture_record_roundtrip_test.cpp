// Aperture record text of every shape class here: random shapes written in
// every unit and resolution, read back and written again give the same text;
// at database units, and in mils or millimetres at seven decimals, the shape
// read back equals the one written.
#include <random>
#include <string>

#include "aperture_shape_util.h"

namespace {

using apt_test::App;

// Draws random shapes, writes them as record text, parses that text into a fresh shape and writes
// it again. A seeded generator is passed through the shape maker, so the order of draws decides
// which shapes are tested. Corners are drawn after the sides because their upper bound depends on
// the smaller side. A second test pins exact texts and the conversion of single values to database
// units. The tests own the shapes and release them with apt_delete.
Aperture* aptrt_random_shape(std::mt19937& rng, int type)
{
    std::uniform_int_distribution<std::int32_t> size(12700, 60000000);
    std::uniform_int_distribution<int> milli(-359999999, 359999999);
    std::uniform_int_distribution<int> bit(0, 1);
    Aperture* a = apt_create(type);
    std::int32_t w = size(rng), h = size(rng);
    a->set_size_x(w);
    a->set_size_y(h);
    if (type == kAptRectRounded || type == kAptRectChamfered) {
        auto* c = static_cast<AptRectCornered*>(a);
        std::uniform_int_distribution<std::int32_t> corner(1, (w < h ? w : h) / 4);
        c->set_corner_param(corner(rng));
        c->set_corner_flag_ul(bit(rng));
        c->set_corner_flag_ur(bit(rng));
        c->set_corner_flag_ll(bit(rng));
        c->set_corner_flag_lr(bit(rng));
        apt_invalidate(c);
    }
    if (type == kAptOctIrregular) {
        // set_size_y sets the width; the height comes through the record
        AptDialogRecord d{w, h, 0, 0.0};
        a->load_params(&d);
        std::uniform_int_distribution<std::int32_t> corner(1, (w < h ? w : h) / 2 - 1);
        static_cast<AptOctIrregular*>(a)->set_corner(corner(rng));
    }
    // an angle of six decimals, as the record writes it
    a->set_rotation(milli(rng) / 1000000.0);
    return a;
}

TEST(AptRecordRoundTrip, WriteParseWriteIsStable)
{
    App app;
    std::mt19937 rng(19);
    // The shapes of this list have one piece and no hole.
    const int types[] = {kAptRound,    kAptSquare,  kAptRectangle, kAptRectRounded, kAptRectChamfered,
                         kAptTriangle, kAptOctagon, kAptOblong,    kAptOctIrregular};
    // A resolution of 100 writes two decimals and 10000000 writes seven; 3 is the one entry that
    // is not a power of ten.
    const int resolutions[] = {10, 100, 1000, 10000, 100000, 1000000, 10000000, 3};
    for (int type : types)
        for (int trial = 0; trial < 6; ++trial) {
            Aperture* a = aptrt_random_shape(rng, type);
            for (int unit = 0; unit <= 3; ++unit)
                for (int res : resolutions) {
                    char first[kAptTextBytes], second[kAptTextBytes], msg[kAptTextBytes] = "";
                    a->write_record(first, unit, res);
                    ApertureLineRec rec;
                    ASSERT_EQ(apl_parse_line(&rec, first, unit), 1) << first;
                    // The second shape starts from the factory defaults, so its sizes have to come
                    // from the text. Reusing the first shape would hide a field that was not read.
                    Aperture* b = apt_create(type);
                    b->parse_record(app.ptr(), &rec, msg);
                    b->write_record(second, unit, res);
                    // Only the text is compared here, since a coarse resolution loses digits: two
                    // decimals of a mil are steps of 127 units.
                    EXPECT_STREQ(first, second) << "unit " << unit << " resolution " << res;
                    // One database unit is 1/12700 mil, about 0.00008, or 0.000002 mm. Both are
                    // larger than the seventh decimal, so no unit is lost.
                    int exact = unit == 3 || ((unit == 0 || unit == 1) && res == 10000000);
                    if (exact) {
                        EXPECT_TRUE(a->equals(b)) << first << " unit " << unit << " resolution " << res;
                    }
                    apt_delete(b);
                }
            apt_delete(a);
        }
}

TEST(AptRecordRoundTrip, DatabaseUnitsGiveIntegers)
{
    App app;
    Aperture* r = apt_create(kAptRectChamfered);
    char text[kAptTextBytes];
    // In unit 3 the sizes are whole numbers whatever the resolution, while the angle keeps six
    // decimals.
    r->write_record(text, 3, 3);
    EXPECT_STREQ(text, "Rectangle Cham w:635000 h:127000 c:25400 ul:1 ur:1 ll:1 lr:1 a:0.000000");
    ApertureLineRec rec;
    ASSERT_EQ(apl_parse_line(&rec, text, 3), 1);
    Aperture* back = nullptr;
    char msg[kAptTextBytes] = "";
    // apt_from_record picks the class from the record and hands over a new shape, which the caller
    // deletes.
    ASSERT_EQ(apt_from_record(app.ptr(), &rec, &back, msg), 1) << msg;
    EXPECT_TRUE(back->equals(r));
    apt_delete(back);
    apt_delete(r);

    struct Case {
        const char* text;
        int unit;
        std::int32_t diameter;
    };
    // A mil is 12700 units, so 1.5 mils give 19050. In database units 1.5 has to become a whole
    // number and is rounded to 2.
    const Case cases[] = {{"Round d:1.5", 0, 19050}, {"Round d:1.5", 3, 2}, {"Round d:10", 0, 127000}};
    for (const Case& c : cases) {
        ASSERT_EQ(apl_parse_line(&rec, c.text, c.unit), 1);
        Aperture* a = nullptr;
        ASSERT_EQ(apt_from_record(app.ptr(), &rec, &a, msg), 1) << c.text;
        EXPECT_EQ(a->size_x(), c.diameter) << c.text << " unit " << c.unit;
        apt_delete(a);
    }
}

}  // namespace
