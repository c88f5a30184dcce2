// The square, square-round and rectangular thermals: their worked numbers,
// validation tables, texts at every unit, copies, variants, dialog fields,
// and the gaps and open corners of their outlines.
#include <cmath>
#include <cstring>
#include <string>

#include "aperture_shape_util.h"
#include "frame_ui_fixture.h"
#include "photoplot/photoplot.h"

namespace {

using apt_test::App;

// A spoked thermal of the type with its parameters, caches rebuilt.
AptThermalRound* aptsq_make(int type, std::int32_t o, std::int32_t i, std::int32_t gap, int spokes = 4,
                            int flag = 1, double spoke = 45.0, double angle = 0.0)
{
    // The square, square-round and rectangular types are all reached through AptThermalRound, so
    // one helper fills them. The sizes go straight into the fields with no range check, which lets
    // the tests build shapes that validate refuses. The invalidate call has to come last, after
    // every direct write, or an outline could be served for the old sizes.
    auto* t = static_cast<AptThermalRound*>(apt_create(type));
    t->outer = o;
    t->inner = i;
    t->gap = gap;
    t->spokes = spokes;
    t->square_ends = std::uint8_t(flag);
    t->set_spoke_angle(spoke);
    t->set_rotation(angle);
    apt_invalidate(t);
    return t;
}

// For a rectangle, outer holds the full width and inner the full height, not the size of the
// opening, which follows from air. The open flag travels in square_ends. Because air is written
// after aptsq_make has already dropped the caches, they are dropped a second time.
AptThermalRect* aptsq_rect(std::int32_t w, std::int32_t h, std::int32_t gap, std::int32_t air, int spokes = 4,
                           int open = 1, double spoke = 45.0, double angle = 0.0)
{
    auto* t = static_cast<AptThermalRect*>(aptsq_make(kAptThermalRectangle, w, h, gap, spokes, open, spoke, angle));
    t->air = air;
    apt_invalidate(t);
    return t;
}

// Tests one point in aperture coordinates, centred on the origin, against the cached outline. The
// outline stays with the aperture, so nothing is freed here.
int aptsq_copper(Aperture* a, std::int32_t x, std::int32_t y)
{
    return pe_pt_in_polys(a->pe_outline(), x, y) != 0;
}

// Counts separate bodies of copper. A missing outline counts as 0 and a single polygon as 1, since
// only a list has a size to ask for. A closed frame with its hole therefore gives 1, and four gaps
// that cut right through give 4.
int aptsq_pieces(Aperture* a)
{
    PEGeom* g = a->pe_outline();
    if (!g)
        return 0;
    return pe_is_list(g) ? pe_list_size(g) : 1;
}

TEST(AptThermalSquare, DefaultTextsNamesAndParsing)
{
    App app;
    struct Case {
        int type;
        const char* line;
        const char* name;
        const char* size;
    };
    // These are the values a new aperture carries. Written with unit 3 the sizes come out as whole
    // database numbers. For the square, the default gap equals the ring width: (1016000 - 762000)
    // / 2 = 127000. The rectangle instead starts with a gap of 254000, twice its air gap of
    // 127000.
    const Case cases[] = {
        {kAptThermalSquare, "Thermal Sq os:1016000 is:762000 sa:45 n:4 g:127000 oc:1 a:0",
         "s_tho1016000x762000x45x4x127000", "Therm Sq 1016000:762000:4:127000 a45.00"},
        {kAptThermalSqRound, "Thermal SqRnd os:1016000 id:762000 sa:45 n:4 g:127000 a:0",
         "sr_ths1016000x762000x45x4x127000", "Therm Sq Rnd 1016000:762000:45:4:127000"},
        {kAptThermalRectangle, "Thermal Rect w:1016000 h:508000 sa:45 n:4 g:254000 ag:127000 oc:1 a:0",
         "rc_tho1016000x508000x45x4x254000x127000", "Therm Rect 1016000:508000"},
    };
    for (const Case& c : cases) {
        Aperture* t = apt_create(c.type);
        ASSERT_NE(t, nullptr) << c.type;
        char text[kAptTextBytes];
        t->write_record(text, 3, 3);
        EXPECT_STREQ(text, c.line);
        t->symbol_name(text, 3, 3);
        EXPECT_STREQ(text, c.name);
        t->describe(text, 3, 3);
        EXPECT_STREQ(text, c.size);
        // every unit at resolutions that keep the sizes apart: the text read
        // back writes the same text
        const int aptsq_units[][2] = {{0, 0}, {0, 10}, {0, 100}, {1, 10}, {1, 100}, {1, 1000},
                                      {2, 1000}, {2, 10000}, {3, 0}, {3, 10}};
        // Each pair is a unit and a resolution. The comparison is text against text, not field
        // against field, because a coarse resolution may round the sizes while the rounded line
        // must still survive a second trip unchanged.
        for (const auto& ur : aptsq_units) {
            int unit = ur[0], res = ur[1];
            {
                Aperture* u = apt_create(c.type);
                // A rotation other than the default 0 makes the trip prove something: the aperture
                // that reads the line back starts fresh, so the 30 degrees can only reach the
                // second text through the parsed record.
                u->set_rotation(30.0);
                u->write_record(text, unit, res);
                ApertureLineRec rec;
                char msg[kAptTextBytes] = "";
                ASSERT_EQ(apl_parse_line(&rec, text, unit), 1) << text;
                Aperture* back = apt_create(c.type);
                EXPECT_EQ(back->parse_record(app.ptr(), &rec, msg), 1) << text << " " << msg;
                char again[kAptTextBytes];
                back->write_record(again, unit, res);
                EXPECT_STREQ(again, text) << unit << " " << res;
                apt_delete(back);
                apt_delete(u);
            }
        }
        apt_delete(t);
    }
}

TEST(AptThermalSquare, LinesWithMissingFields)
{
    App app;
    ApertureLineRec rec;
    char msg[kAptTextBytes] = "";
    auto* sq = static_cast<AptThermalSquare*>(aptsq_make(kAptThermalSquare, 1016000, 762000, 127000, 4, 1, 45, 30));
    // With only the inner side given, the outer side follows as 600000 * 4 / 3 = 800000 and the
    // gap as the ring width, (800000 - 600000) / 2 = 100000. The aperture held other sizes and a
    // 30 degree rotation before, so the checks also show that missing fields are filled by rule
    // and do not keep old values.
    ASSERT_EQ(apl_parse_line(&rec, "Thermal Sq is:600000 oc:0", 3), 1);
    EXPECT_EQ(sq->parse_record(app.ptr(), &rec, msg), 1) << msg;
    EXPECT_EQ(sq->outer, 800000);
    EXPECT_EQ(sq->gap, 100000);
    EXPECT_EQ(sq->rotation(), 0.0);  // no "a": the rotation is reset
    EXPECT_EQ(sq->square_ends, 0);
    // A line with neither side gives nothing to derive from, so it is refused, and the outer side
    // of 800000 left by the previous line must stay. The %i in the message is compared as it
    // stands, because parse_record does not fill in the code number itself.
    ASSERT_EQ(apl_parse_line(&rec, "Thermal Sq n:3", 3), 1);
    EXPECT_EQ(sq->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Must specify either inner side or outer side \nin input data for Dcode %i.");
    EXPECT_EQ(sq->outer, 800000);
    msg[0] = '\0';
    // The line parser accepts this text as a valid thermal line. It is the square's own
    // parse_record that turns it down, since the subtype in the record belongs to the round
    // thermal.
    ASSERT_EQ(apl_parse_line(&rec, "Thermal Rnd od:1000000", 3), 1);
    EXPECT_EQ(sq->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Invalid Type or Subtype for Dcode %i.");
    apt_delete(sq);

    auto* sr = static_cast<AptThermalSqRound*>(apt_create(kAptThermalSqRound));
    // The square-round shape uses the same proportions from its hole diameter: 750000 * 4 / 3 =
    // 1000000 for the side, then (1000000 - 750000) / 2 = 125000 for the gap.
    ASSERT_EQ(apl_parse_line(&rec, "Thermal SqRnd id:750000", 3), 1);
    EXPECT_EQ(sr->parse_record(app.ptr(), &rec, msg), 1) << msg;
    EXPECT_EQ(sr->outer, 1000000);
    EXPECT_EQ(sr->gap, 125000);
    // The square-round shape adds the code suffix to a validation message, whereas the rectangle
    // further down passes the same kind of message on bare. Both forms are fixed here as exact
    // strings.
    ASSERT_EQ(apl_parse_line(&rec, "Thermal SqRnd os:1000000 n:0", 3), 1);
    EXPECT_EQ(sr->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Number of Spokes must be greater than 0.\n for Dcode %i.");
    ASSERT_EQ(apl_parse_line(&rec, "Thermal SqRnd sa:10", 3), 1);
    EXPECT_EQ(sr->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Must specify either outer side or inner \ndiameter in input data for Dcode %i.");
    apt_delete(sr);

    auto* rc = static_cast<AptThermalRect*>(apt_create(kAptThermalRectangle));
    // Width alone sets the height to half of it, 50000. Gap and air both come out as 10000, a
    // tenth of the width, which differs from the proportions of a newly created rectangle. The
    // spoke angle is held in hundredths of a degree, so 4500 means 45 degrees.
    ASSERT_EQ(apl_parse_line(&rec, "Thermal Rect w:100000", 3), 1);
    EXPECT_EQ(rc->parse_record(app.ptr(), &rec, msg), 1) << msg;
    EXPECT_EQ(rc->inner, 50000);
    EXPECT_EQ(rc->gap, 10000);
    EXPECT_EQ(rc->air, 10000);
    EXPECT_EQ(rc->spokes, 4);
    EXPECT_EQ(rc->spoke, 4500);
    EXPECT_EQ(rc->square_ends, 1);
    // Three spokes are allowed here only because oc:0 turns open corners off. The width follows
    // from the height as 300000 * 2 = 600000.
    ASSERT_EQ(apl_parse_line(&rec, "Thermal Rect h:300000 oc:0 n:3", 3), 1);
    EXPECT_EQ(rc->parse_record(app.ptr(), &rec, msg), 1) << msg;
    EXPECT_EQ(rc->outer, 600000);
    // The same count without the oc field is refused. The corner flag goes back to open when the
    // field is missing, even though the line before had stored 0 in this very aperture, and open
    // corners limit the count to 1, 2 or 4.
    ASSERT_EQ(apl_parse_line(&rec, "Thermal Rect h:300000 n:3", 3), 1);
    EXPECT_EQ(rc->parse_record(app.ptr(), &rec, msg), 0);
    // nothing appended after a failed validation
    EXPECT_STREQ(msg, "Number of Spokes must be 1, 2, or 4.");
    ASSERT_EQ(apl_parse_line(&rec, "Thermal Rect n:3", 3), 1);
    EXPECT_EQ(rc->parse_record(app.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Must specify either width or height \nin input data for Dcode %i.");
    apt_delete(rc);
}

// Every field of a line is checked before an outline is made from it: an
// outline cuts one gap per spoke, so a count of many thousands would take
// minutes to refuse.
TEST(AptThermalSquare, LineFieldsAreCheckedBeforeAnyOutline)
{
    App app;
    // The first row leaves corners open, where 200000 spokes would also break the rule of 1, 2 or
    // 4; expecting the 360 message shows that the upper limit is tested earlier. The pair 361 and
    // 360 fixes the limit as inclusive. Only the square-round row carries the code suffix.
    const struct {
        const char* text;
        const char* message;  // empty: accepted
    } lines[] = {
        {"Thermal Rect h:300000 n:200000", "Number of Spokes must be 360 or less."},
        {"Thermal Rect h:300000 oc:0 n:2147483647", "Number of Spokes must be 360 or less."},
        {"Thermal Rect h:300000 oc:0 n:361", "Number of Spokes must be 360 or less."},
        {"Thermal Rect h:300000 oc:0 n:360", ""},
        {"Thermal Rect h:300000 oc:0 n:-1", "Number of Spokes must not be negative."},
        {"Thermal Rect h:300000 oc:0 g:-5", "Gap Width must be greater than 0."},
        {"Thermal Rect h:300000 oc:0 g:715000000", "Gap Width exceeds database limits."},
        {"Thermal Rect h:300000 oc:0 ag:-5", "Air Gap must be greater than 0."},
        {"Thermal Rect h:300000 oc:0 ag:715000000", "Air Gap exceeds database limits."},
        {"Thermal Rect h:300000 oc:0 sa:400", "Spoke Angle must be between -360 and +360."},
        {"Thermal Rnd od:1000000 n:100000", "Number of Spokes must be 360 or less."},
        {"Thermal Rnd od:1000000 se:0 n:361", "Number of Spokes must be 360 or less."},
        {"Thermal Sq os:1000000 n:100000", "Number of Spokes must be 360 or less."},
        {"Thermal SqRnd os:1000000 n:100000", "Number of Spokes must be 360 or less.\n for Dcode %i."},
        {"Thermal SqRnd os:1000000 n:360", ""},
    };
    // Every row must get through apl_parse_line, so a refusal can only come from apt_from_record,
    // which is the path that creates an aperture from a record. The message buffer starts empty
    // because accepted rows expect it to be empty afterwards.
    for (const auto& l : lines) {
        ApertureLineRec rec{};
        ASSERT_EQ(apl_parse_line(&rec, l.text, 3), 1) << l.text;
        char msg[kAptTextBytes] = "";
        Aperture* made = nullptr;
        EXPECT_EQ(apt_from_record(app.ptr(), &rec, &made, msg), l.message[0] ? 0 : 1) << l.text;
        EXPECT_STREQ(msg, l.message) << l.text;
        apt_delete(made);
    }
}

TEST(AptThermalSquare, ValidationTables)
{
    App app;
    struct Case {
        int type;
        std::int32_t o, i, gap;
        int spokes, flag;
        double spoke;
        const char* message;
    };
    // Rows with two faults fix the order of the checks. With a gap of -1 and no spokes, the square
    // complains about the gap, while the square-round complains about the spokes. The size limit
    // is exclusive: 714999999 passes and 715000000 does not. The spoke angle limits are exclusive
    // too, so 360 fails and -359.99 passes.
    const Case cases[] = {
        {kAptThermalSquare, 0, 10, 1, 4, 1, 45, "Outer Width must be greater than 0."},
        {kAptThermalSquare, 10, 0, 1, 4, 1, 45, "Inner Width must be greater than 0."},
        {kAptThermalSquare, 10, 10, 1, 4, 1, 45, "Outer Width must be greater than the Inner Width."},
        {kAptThermalSquare, 715000000, 10, 1, 4, 1, 45, "Outer Width exceeds database limits."},
        {kAptThermalSquare, 714999999, 10, 1, 4, 1, 45, ""},
        {kAptThermalSquare, 1000, 500, 100, 4, 1, 360, "Spoke Angle must be between -360 and +360."},
        {kAptThermalSquare, 1000, 500, 100, 4, 1, -359.99, ""},
        {kAptThermalSquare, 1000, 500, -1, 0, 1, 45, "Gap Width must be greater than 0."},
        {kAptThermalSquare, 1000, 500, 100, 0, 1, 45, "Number of Spokes must be greater than 0."},
        {kAptThermalSquare, 1000, 500, 715000000, 3, 1, 45, ""},  // no upper limit on the gap
        {kAptThermalSqRound, 0, 10, 1, 4, 1, 45, "Outer Width must be greater than 0."},
        {kAptThermalSqRound, 10, 0, 1, 4, 1, 45, "Inner Diameter must be greater than 0."},
        {kAptThermalSqRound, 10, 10, 1, 4, 1, 45, "Outer Diameter must be greater than the Inner Diameter."},
        {kAptThermalSqRound, 1000, 500, 100, 4, 1, -360, "Spoke Angle must be between -360 and +360."},
        {kAptThermalSqRound, 1000, 500, -1, 0, 1, 45, "Number of Spokes must be greater than 0."},
        {kAptThermalSqRound, 1000, 500, -1, 4, 1, 45, "Gap Width must be greater than 0."},
        {kAptThermalSqRound, 715000000, 10, 1, 4, 1, 45, "Outer Side exceeds database limits."},
        {kAptThermalSqRound, 1000, 500, 715000000, 4, 1, 45, "Gap Width exceeds database limits."},
        {kAptThermalSqRound, 1000, 500, 0, 4, 0, 45, ""},
    };
    for (const Case& c : cases) {
        AptThermalRound* t = aptsq_make(c.type, c.o, c.i, c.gap, c.spokes, c.flag, c.spoke);
        // The buffer starts with a stray character so that an accepted shape proves validate
        // clears it. A caller can therefore read an empty message as success.
        char msg[kAptTextBytes] = "x";
        EXPECT_EQ(t->validate(msg), c.message[0] ? 0 : 1) << c.type << " " << c.o << " " << c.i << " " << c.gap;
        EXPECT_STREQ(msg, c.message);
        // The message buffer is optional: with a null pointer the verdict must be the same as with
        // a buffer.
        EXPECT_EQ(t->validate(nullptr), c.message[0] ? 0 : 1);
        apt_delete(t);
    }
    struct RectCase {
        std::int32_t w, h;
        int spokes, open;
        double spoke;
        const char* message;
    };
    // Spoke count and angle are restricted only while corners are open. So 3 spokes, or an angle
    // of 30 degrees, fail with open set to 1 and pass with 0. Zero and negative multiples of 45
    // count as valid, as the rows with 0 and -135 show, and a closed-corner rectangle may have no
    // spokes at all.
    const RectCase rects[] = {
        {0, 10, 4, 1, 45, "Width must be greater than 0."},
        {10, 0, 4, 1, 45, "Height must be greater than 0."},
        {715000000, 10, 4, 1, 45, "Width exceeds database limits."},
        {10, 715000000, 4, 1, 45, "Height exceeds database limits."},
        {1000, 500, 3, 1, 45, "Number of Spokes must be 1, 2, or 4."},
        {1000, 500, 3, 0, 45, ""},
        {1000, 500, 0, 0, 45, ""},
        {1000, 500, 2, 1, 30, "Spoke Angle must be 0 or a multiple of 45 degrees."},
        {1000, 500, 2, 0, 30, ""},
        {1000, 500, 1, 1, -135, ""},
        {1000, 500, 4, 1, 0, ""},
    };
    for (const RectCase& c : rects) {
        AptThermalRect* t = aptsq_rect(c.w, c.h, 100, 50, c.spokes, c.open, c.spoke);
        char msg[kAptTextBytes] = "x";
        EXPECT_EQ(t->validate(msg), c.message[0] ? 0 : 1) << c.w << " " << c.h << " " << c.spokes;
        EXPECT_STREQ(msg, c.message);
        apt_delete(t);
    }
}

TEST(AptThermalSquare, GrownScaleDialogAndCopperPoint)
{
    App app;
    AptThermalRound* sq = aptsq_make(kAptThermalSquare, 300000, 200000, 50000);
    // Growth is added once to the full side, not to each edge: 300000 - 100000 = 200000. At this
    // much shrinkage the result is no longer a thermal but a plain square, so callers must look at
    // the type of what they get before casting it. The result is a new object that the caller
    // deletes.
    Aperture* g = sq->grown(-100000);
    ASSERT_EQ(g->type(), kAptSquare);
    EXPECT_EQ(g->size_x(), 200000);
    apt_delete(g);
    g = sq->grown(100000);
    ASSERT_EQ(g->type(), kAptThermalSquare);
    // f = (400/300 + 300/200) / 2 = 1.41667
    EXPECT_EQ(static_cast<AptThermalRound*>(g)->gap, 70833);
    apt_delete(g);
    apt_delete(sq);
    AptThermalRound* sr = aptsq_make(kAptThermalSqRound, 300000, 200000, 50000, 4, 1, 45, 30);
    g = sr->grown(-100000);
    ASSERT_EQ(g->type(), kAptSquare);
    apt_delete(g);
    // The rotation has to follow the shape into the grown copy; the earlier square had none, so
    // this is where it is first seen.
    g = sr->grown(100000);
    ASSERT_EQ(g->type(), kAptThermalSqRound);
    EXPECT_EQ(g->rotation(), 30.0);
    apt_delete(g);
    apt_delete(sr);

    Aperture* rect = apt_create(kAptThermalRectangle);
    rect->set_rotation(30.0);
    // Width and height each lose the same 400000: 1016000 becomes 616000 and 508000 becomes
    // 108000. The result is a solid rectangle that still has the 30 degree rotation, which matters
    // once the two sides differ.
    g = rect->grown(-400000);
    ASSERT_EQ(g->type(), kAptRectangle);
    EXPECT_EQ(g->size_x(), 616000);
    EXPECT_EQ(g->size_y(), 108000);
    EXPECT_EQ(g->rotation(), 30.0);
    apt_delete(g);
    // Gap and air scale by the mean of the two side ratios, (1116/1016 + 608/508) / 2 = 1.14764.
    // That gives 254000 * 1.14764 = 291500 and 127000 * 1.14764 = 145750.
    g = rect->grown(100000);
    ASSERT_EQ(g->type(), kAptThermalRectangle);
    auto* gr = static_cast<AptThermalRect*>(g);
    EXPECT_EQ(gr->outer, 1116000);
    EXPECT_EQ(gr->inner, 608000);
    EXPECT_EQ(gr->gap, 291500);
    EXPECT_EQ(gr->air, 145750);
    EXPECT_EQ(gr->rotation(), 30.0);
    apt_delete(g);

    DbPoint p{};
    rect->set_rotation(0.0);
    // The centre of this shape is a hole, so the point returned lies in the middle of the
    // right-hand bar: half the width less half the air gap, 508000 - 63500 = 444500. The
    // coordinates passed in are added to it.
    rect->flash_centre(&p, 0, 0);
    EXPECT_EQ(p.x, 444500);
    EXPECT_EQ(p.y, 0);
    rect->flash_centre(&p, 10, 20);
    EXPECT_EQ(p.x, 444510);
    EXPECT_EQ(p.y, 20);

    // Only the width and the rotation are given. The rest follows from the width of 500000: half
    // for the height, a quarter for the gap and a tenth for the air. The gap rule is not the one
    // used for a parsed line, where a tenth is taken.
    AptDialogRecord rec{500000, 0, 0, 15.0};
    rect->load_params(&rec);
    auto* r = static_cast<AptThermalRect*>(rect);
    EXPECT_EQ(r->inner, 250000);
    EXPECT_EQ(r->gap, 125000);
    EXPECT_EQ(r->air, 50000);
    EXPECT_EQ(r->rotation(), 15.0);
    apt_delete(rect);

    AptThermalRect* small = aptsq_rect(100, 100, 10, 1);
    small->scale(app.ptr(), 50.0);
    EXPECT_EQ(small->gap, 0);
    EXPECT_EQ(small->air, 10);
    // The factor is a percentage. The 50 above took the width from 100 to 50, and a factor of 0
    // must leave it there instead of collapsing the shape.
    small->scale(app.ptr(), 0.0);
    EXPECT_EQ(small->outer, 50);
    apt_delete(small);

    // the rectangle's dialog: six fields, variant 4, one box
    AptThermalRect* d = aptsq_rect(1016000, 508000, 254000, 127000, 4, 0);
    ApertureParams set;
    adp_init(&set);
    d->put_params(&set);
    ASSERT_EQ(adp_field_count(&set), 6);
    const char* names[6] = {"Width", "Height", "Spoke Angle", "Num Spokes", "Gap Width", "Air Gap"};
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(adp_field_name(&set, i), names[i]);
    EXPECT_EQ(adp_field_value(&set, 5), 127000);
    EXPECT_EQ(adp_variant(&set), 4);
    EXPECT_STREQ(adp_variant_name(&set, 4), "Rectangle");
    EXPECT_STREQ(adp_option_name(&set, 0), "Open Corners");
    EXPECT_EQ(adp_option(&set, 0), 0);
    EXPECT_EQ(d->get_params(&set), 1);
    // A bad value in one field makes get_params return 0, and the aperture must keep its earlier
    // air of 127000. The set itself still holds the -1, so the field is overwritten before the
    // next attempt.
    adp_set_field_value(&set, 5, -1, kAdpLength);
    EXPECT_EQ(d->get_params(&set), 0);
    EXPECT_EQ(d->air, 127000);
    adp_set_field_value(&set, 5, 100000, kAdpLength);
    // The option is read back into square_ends, the same byte the constructor helper sets for open
    // corners.
    adp_set_option(&set, 0, 1);
    EXPECT_EQ(d->get_params(&set), 1);
    EXPECT_EQ(d->air, 100000);
    EXPECT_EQ(d->square_ends, 1);
    apt_delete(d);

    AptThermalRound* s = aptsq_make(kAptThermalSquare, 1016000, 762000, 127000, 4, 0);
    adp_init(&set);
    s->put_params(&set);
    EXPECT_STREQ(adp_field_name(&set, 0), "Outer Side");
    EXPECT_STREQ(adp_field_name(&set, 1), "Inner Side");
    EXPECT_EQ(adp_variant(&set), 2);
    EXPECT_STREQ(adp_option_name(&set, 0), "Open Corners");
    apt_delete(s);
    // The square-round shape offers no corner option, because that byte has no effect on it. Field
    // 3 is the number of spokes, and a refused -1 leaves the old count of 4.
    AptThermalRound* q = aptsq_make(kAptThermalSqRound, 1016000, 762000, 127000);
    adp_init(&set);
    q->put_params(&set);
    EXPECT_STREQ(adp_field_name(&set, 0), "Outer Width");
    EXPECT_STREQ(adp_field_name(&set, 1), "Inner Diameter");
    EXPECT_EQ(adp_variant(&set), 3);
    EXPECT_EQ(adp_option_count(&set), 0);
    adp_set_field_value(&set, 3, -1, kAdpCount);
    EXPECT_EQ(q->get_params(&set), 0);
    EXPECT_EQ(q->spokes, 4);
    apt_delete(q);
}

TEST(AptThermalSquare, EqualsMirrorAndVariants)
{
    App app;
    AptThermalRound* a = aptsq_make(kAptThermalSquare, 1016000, 762000, 127000);
    // Rotations are compared with a tolerance: 0.0005 degrees apart still counts as equal, 0.002
    // does not.
    AptThermalRound* b = aptsq_make(kAptThermalSquare, 1016000, 762000, 127000, 4, 1, 45, 0.0005);
    EXPECT_EQ(a->equals(b), 1);
    b->set_rotation(0.002);
    EXPECT_EQ(a->equals(b), 0);
    apt_delete(b);
    // For the square the corner flag changes the outline, so it takes part in the comparison.
    b = aptsq_make(kAptThermalSquare, 1016000, 762000, 127000, 4, 0);
    EXPECT_EQ(a->equals(b), 0);
    apt_delete(b);
    AptThermalRound* s1 = aptsq_make(kAptThermalSqRound, 1016000, 762000, 127000, 4, 1);
    AptThermalRound* s2 = aptsq_make(kAptThermalSqRound, 1016000, 762000, 127000, 4, 0);
    EXPECT_EQ(s1->equals(s2), 1);  // the flag byte means nothing here
    EXPECT_EQ(s1->equals(a), 0);
    apt_delete(s2);
    AptThermalRect* r1 = aptsq_rect(1016000, 508000, 254000, 127000);
    // Sizes are compared exactly, so an air gap that differs by a single unit is enough. The field
    // is then corrected without dropping any caches, and equality must follow from the fields
    // alone.
    AptThermalRect* r2 = aptsq_rect(1016000, 508000, 254000, 127001);
    EXPECT_EQ(r1->equals(r2), 0);
    r2->air = 127000;
    EXPECT_EQ(r1->equals(r2), 1);
    apt_delete(r2);

    a->set_rotation(30.0);
    // The two mirror directions turn 30 degrees into -30 and into 180 - 30 = 150. The spoke angle
    // stays at 4500 in both cases, as it is measured within the shape and not on the board.
    a->mirror(app.ptr(), 1);
    EXPECT_EQ(a->rotation(), -30.0);
    EXPECT_EQ(a->spoke, 4500);
    a->set_rotation(30.0);
    a->mirror(app.ptr(), 0);
    EXPECT_EQ(a->rotation(), 150.0);
    EXPECT_EQ(a->spoke, 4500);

    // a round thermal with square ends becomes a square thermal with open
    // corners: the flag byte carries over with its other meaning
    AptThermalRound* round = aptsq_make(kAptThermalRound, 900000, 600000, 90000, 3, 1, 20, 10);
    // A conversion returns an object of the new type, and the test treats it as taking over the
    // old one: the source pointer is not used or deleted again. Asking for the variant it already
    // has returns the same object, and an unknown variant returns null and leaves the source
    // usable.
    Aperture* made = round->convert_variant(2);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->type(), kAptThermalSquare);
    auto* sq = static_cast<AptThermalRound*>(made);
    EXPECT_EQ(sq->outer, 900000);
    EXPECT_EQ(sq->spokes, 3);
    EXPECT_EQ(sq->gap, 90000);
    EXPECT_EQ(sq->spoke, 2000);
    EXPECT_EQ(sq->square_ends, 1);
    EXPECT_EQ(sq->rotation(), 10.0);
    EXPECT_EQ(made->convert_variant(2), made);
    EXPECT_EQ(made->convert_variant(5), nullptr);
    // The rectangle needs an air gap that the square does not store, so it is taken from the ring
    // width: (900000 - 600000) / 2 = 150000.
    made = made->convert_variant(4);
    ASSERT_EQ(made->type(), kAptThermalRectangle);
    EXPECT_EQ(static_cast<AptThermalRect*>(made)->air, 150000);
    made = made->convert_variant(3);
    ASSERT_EQ(made->type(), kAptThermalSqRound);
    EXPECT_EQ(made->convert_variant(3), made);
    made = made->convert_variant(1);
    ASSERT_EQ(made->type(), kAptThermalRound);
    EXPECT_EQ(static_cast<AptThermalRound*>(made)->spokes, 3);
    // The plain thermal does not carry the spoke count along. The 3 spokes that survived every
    // step so far are lost here, and the rectangle made from it ends up with 4.
    made = made->convert_variant(0);
    ASSERT_EQ(made->type(), kAptThermal);
    made = made->convert_variant(4);
    ASSERT_EQ(made->type(), kAptThermalRectangle);
    EXPECT_EQ(static_cast<AptThermalRect*>(made)->spokes, 4);
    apt_delete(made);
    apt_delete(r1);
    apt_delete(s1);
    apt_delete(a);
}

TEST(AptThermalSquare, GapsAndOpenCorners)
{
    App app;
    // open corners at 45 degrees: every corner square goes, four separate
    // bars of copper remain, one per side
    AptThermalRound* oc = aptsq_make(kAptThermalSquare, 1016000, 762000, 127000, 4, 1, 45.0);
    EXPECT_EQ(aptsq_pieces(oc), 4);
    EXPECT_FALSE(aptsq_copper(oc, 444500, 444500));
    EXPECT_FALSE(aptsq_copper(oc, 444500, 300000));
    EXPECT_TRUE(aptsq_copper(oc, 444500, 0));
    EXPECT_TRUE(aptsq_copper(oc, 0, -444500));
    // plain gaps at 45 degrees: the corners keep copper beside the gap
    AptThermalRound* pg = aptsq_make(kAptThermalSquare, 1016000, 762000, 127000, 4, 0, 45.0);
    EXPECT_EQ(aptsq_pieces(pg), 4);
    EXPECT_FALSE(aptsq_copper(pg, 444500, 444500));
    EXPECT_TRUE(aptsq_copper(pg, 444500, 300000));
    // open corners at 0 degrees: a band across the middle of each side
    AptThermalRound* o0 = aptsq_make(kAptThermalSquare, 1016000, 762000, 127000, 4, 1, 0.0);
    EXPECT_FALSE(aptsq_copper(o0, 444500, 0));
    EXPECT_FALSE(aptsq_copper(o0, 0, 444500));
    EXPECT_TRUE(aptsq_copper(o0, 444500, 444500));
    EXPECT_TRUE(aptsq_copper(o0, 444500, 70000));
    // gap 0: the frame stays closed
    AptThermalRound* closed = aptsq_make(kAptThermalSquare, 1016000, 762000, 0, 4, 1, 0.0);
    EXPECT_EQ(aptsq_pieces(closed), 1);
    EXPECT_TRUE(aptsq_copper(closed, 444500, 0));
    // no spokes: no gaps, nothing divided by zero
    AptThermalRound* none = aptsq_make(kAptThermalSquare, 1016000, 762000, 127000, 0, 1, 45.0);
    EXPECT_EQ(aptsq_pieces(none), 1);
    // the rotation turns the finished outline
    AptThermalRound* turned = aptsq_make(kAptThermalSquare, 1016000, 762000, 127000, 4, 1, 0.0, 45.0);
    DbPoint side = geo_rotate_deg(444500, 0, 45.0);
    EXPECT_FALSE(aptsq_copper(turned, side.x, side.y));
    // The placed outline is a separate geometry that the caller frees, unlike the cached one. The
    // corners keep their copper with gaps at 0 degrees, so the turned square reaches 508000 *
    // sqrt(2) = 718420 along x, plus the offset of 100.
    PEGeom* at = turned->pe_outline_at(100, 200);
    Box box{};
    pe_get_bounds(at, &box);
    EXPECT_NEAR(box.maxx, 100 + 718420, 2);
    pe_delete_geom(at);
    for (AptThermalRound* t : {oc, pg, o0, closed, none, turned})
        apt_delete(t);

    // square-round: the square's corners cut by the diagonal gaps
    AptThermalRound* sr = aptsq_make(kAptThermalSqRound, 1016000, 762000, 127000);
    EXPECT_EQ(aptsq_pieces(sr), 4);
    EXPECT_FALSE(aptsq_copper(sr, 0, 0));
    EXPECT_FALSE(aptsq_copper(sr, 450000, 450000));
    EXPECT_TRUE(aptsq_copper(sr, 480000, 0));
    EXPECT_TRUE(aptsq_copper(sr, 400000, 300000));
    apt_delete(sr);

    // the rectangle at 45 degrees: each gap moved 254,000 along x ends in a
    // corner; with open corners the corner goes whole. The default's wide
    // gaps take the short sides whole: two bars remain
    AptThermalRect* rc = aptsq_rect(1016000, 508000, 254000, 127000, 4, 1, 45.0);
    EXPECT_EQ(aptsq_pieces(rc), 2);
    EXPECT_FALSE(aptsq_copper(rc, 480000, 230000));
    EXPECT_FALSE(aptsq_copper(rc, 480000, 0));
    EXPECT_TRUE(aptsq_copper(rc, 0, 190000));
    EXPECT_TRUE(aptsq_copper(rc, 0, -190000));
    apt_delete(rc);
    // narrower gaps: the left edge meets the inner top at x 310,289, the
    // right edge the inner right side at y 56,289
    AptThermalRect* rn = aptsq_rect(1016000, 508000, 100000, 127000, 4, 1, 45.0);
    EXPECT_EQ(aptsq_pieces(rn), 4);
    EXPECT_FALSE(aptsq_copper(rn, 480000, 230000));
    EXPECT_FALSE(aptsq_copper(rn, -480000, -230000));
    EXPECT_FALSE(aptsq_copper(rn, 315000, 190000));
    EXPECT_TRUE(aptsq_copper(rn, 305000, 190000));
    EXPECT_FALSE(aptsq_copper(rn, 440000, 60000));
    EXPECT_TRUE(aptsq_copper(rn, 440000, 52000));
    EXPECT_TRUE(aptsq_copper(rn, 0, 190000));
    apt_delete(rn);
    // Without open corners only the slanted band is cut. Its centre line is y = x - 254000, so
    // (300000, 190000) is about 101800 away, well outside the half width of 50000.
    AptThermalRect* rp = aptsq_rect(1016000, 508000, 100000, 127000, 4, 0, 45.0);
    EXPECT_FALSE(aptsq_copper(rp, 440000, 190000));  // on the moved diagonal
    EXPECT_TRUE(aptsq_copper(rp, 300000, 190000));
    EXPECT_TRUE(aptsq_copper(rp, 440000, 0));
    apt_delete(rp);
    // spoke angle 90: the gaps stay centred on the axes
    AptThermalRect* r90 = aptsq_rect(1016000, 508000, 100000, 127000, 4, 0, 90.0);
    EXPECT_FALSE(aptsq_copper(r90, 0, 190000));
    EXPECT_FALSE(aptsq_copper(r90, 440000, 0));
    EXPECT_TRUE(aptsq_copper(r90, 440000, 190000));
    apt_delete(r90);
}

}  // namespace

namespace {

// At the size limits and with odd spoke counts the outlines, texts and
// macros are made without overflow or a division by zero (the sanitizers
// watch).
TEST(AptThermalSquare, SizeLimitsAndOddSpokeCounts)
{
    App app;
    apt_test::Dir dir;
    std::string path = dir.file("limits.gbr");
    std::FILE* f = std::fopen(path.c_str(), "w");
    GbrMacroCtx* reg = am_registry_new();
    int status = 0;
    const int types[] = {kAptThermalSquare, kAptThermalSqRound, kAptThermalRectangle};
    for (int type : types)
        for (int flag : {0, 1})
            for (int spokes : {-3, 0, 1, 7}) {
                // The sizes are the largest outer value validate accepts, the smallest inner one
                // and a gap nearly as wide as the shape. Negative and zero spoke counts are
                // included because outlines and texts can be asked for without validate having
                // run.
                AptThermalRound* t = aptsq_make(type, 714999999, 1, 714999998, spokes, flag, 359.99, 45.0);
                if (type == kAptThermalRectangle)
                    static_cast<AptThermalRect*>(t)->air = 714999999;
                apt_invalidate(t);
                t->pe_outline();
                t->outline_items();
                char text[kAptTextBytes];
                t->write_record(text, 0, 10);
                t->symbol_name(text, 2, 10000);
                t->describe(text, 1, 1000);
                // One step grows past the accepted size and the other shrinks far below zero. Only
                // the arithmetic is under test, so the type of the result is not looked at.
                Aperture* g = t->grown(1000000);
                apt_delete(g);
                g = t->grown(-2000000000);
                apt_delete(g);
                t->write_macro(app.ptr(), f, reg, &status);
                char ad[kAptAdTextBytes];
                t->take_macro_name(app.ptr(), 0, ad);
                // The file and the macro registry are shared by all 24 combinations, so later
                // macros are written with earlier ones already registered. Even the longest sizes
                // must keep the macro name text within 32 characters.
                EXPECT_LE(std::strlen(ad), 32u);
                apt_delete(t);
            }
    std::fclose(f);
    am_registry_free(reg);
    // no spokes: a closed frame, whatever the corner style
    for (int type : types) {
        AptThermalRound* t = aptsq_make(type, 1016000, 508000, 127000, 0, 1, 45.0);
        EXPECT_EQ(aptsq_pieces(t), 1) << type;
        apt_delete(t);
    }
}

}  // namespace
