// The diamond, ellipse and hexagon shapes: corners and sizes worked by hand,
// validation tables, record texts, dialog parameters, copies and variants,
// and their engine outlines against shapely's construction of the same
// shapes.
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "aperture_shape_util.h"
#include "tools/tools.h"
#include "test_tools.h"

namespace {

using apt_test::App;

// Builds apertures through apt_create, changes them with their setters, and compares corners,
// sizes, texts and dialog values with figures worked by hand. Two small makers and two corner-list
// helpers serve the tests; where a test needs sizes the setters refuse, it writes the fields of
// the concrete class itself. Each test sets up an App first and frees its apertures with
// apt_delete. The last test goes another way: it writes engine outlines to a text file, has a
// Python script rebuild the shapes from the same numbers, and reads back how far the two differ.
Aperture* aptdh_make(int type, std::int32_t w, std::int32_t h, double angle = 0.0)
{
    Aperture* a = apt_create(type);
    a->set_size_x(w);
    a->set_size_y(h);
    a->set_rotation(angle);
    return a;
}

// Serves the horizontal and the vertical type alike, since both are reached through
// AptHexHorizontal. The cast is unchecked, so a type without a height and corner of its own, such
// as kAptHexagon, must not be passed.
AptHexHorizontal* aptdh_hex(int type, std::int32_t w, std::int32_t h, std::int32_t c, double angle = 0.0)
{
    auto* a = static_cast<AptHexHorizontal*>(apt_create(type));
    a->set_size_x(w);
    a->set_size_y(h);
    a->set_corner(c);
    a->set_rotation(angle);
    return a;
}

using AptDhPoints = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Copies corner_count() + 1 points, because the array ends with the first corner again: a diamond
// has 4 corners and gives 5 points. Being a copy, the list can be compared after the aperture is
// turned or deleted.
AptDhPoints aptdh_corners(Aperture* a)
{
    AptDhPoints out;
    const DbPoint* p = a->corner_points();
    for (int k = 0; k <= a->corner_count(); ++k)
        out.emplace_back(p[k].x, p[k].y);
    return out;
}

// Gives a braced list a type. EXPECT_EQ cannot deduce one from bare braces, and the macro would
// split the list at its commas without the call's parentheses around it.
AptDhPoints aptdh_pts(std::initializer_list<std::pair<std::int32_t, std::int32_t>> list)
{
    return AptDhPoints(list);
}

// ---- diamond -----------------------------------------------------------------

TEST(AptDiamond, DefaultsCornersAndToolSize)
{
    App app;
    Aperture* d = apt_create(kAptDiamond);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->family(), 12);
    // At 12700 units to the mil the default is 25 x 50 mil. The height of twice the width is the
    // same proportion that fills in a size left out of a record.
    EXPECT_EQ(d->size_x(), 317500);
    EXPECT_EQ(d->size_y(), 635000);
    EXPECT_EQ(d->is_polygonal(), 1);
    EXPECT_EQ(d->is_smd(), 0);
    EXPECT_EQ(d->is_symmetric_at(180), 1);
    EXPECT_EQ(d->is_symmetric_at(90), 0);
    d->set_size_x(300);
    d->set_size_y(400);
    // left, top, right, bottom, and the first again
    EXPECT_EQ(aptdh_corners(d), aptdh_pts({{-150, 0}, {0, 200}, {150, 0}, {0, -200}, {-150, 0}}));
    // the centre lies 150 x 200 / 250 = 120 from each edge
    EXPECT_EQ(d->nc_tool_size(), 240);
    EXPECT_EQ(d->min_width(), 300);
    EXPECT_EQ(d->max_dimension(), 400);
    d->set_rotation(90);
    // A positive angle turns counterclockwise, taking (x, y) to (-y, x): the left corner (-150, 0)
    // goes to (0, -150). The corners read before the turn must not be handed out again.
    EXPECT_EQ(aptdh_corners(d), aptdh_pts({{0, -150}, {-200, 0}, {0, 150}, {200, 0}, {0, -150}}));
    DbPoint near{0, 0};
    // The turned diamond has its top corner at (0, 150), so a point at (0, 400) is 400 - 150 = 250
    // away. A point inside the shape gives a negative distance, as the next check shows.
    EXPECT_EQ(d->distance_to_point(0, 400, 0, 0, &near), 250);
    EXPECT_LT(d->distance_to_point(10, 0, 0, 0, &near), 0);
    apt_delete(d);
}

// ---- the two-size checks, records and copies of both classes ----

struct AptDhValidCase {
    const char* name;
    std::int32_t w, h;
    const char* message;  // empty when valid
};

TEST(AptDiamondEllipse, ValidationTable)
{
    App app;
    // The width is checked before the height, so with both at 0 the width is reported. The limit
    // is exclusive: 715000000 itself is already refused.
    const AptDhValidCase cases[] = {
        {"both 0: width first", 0, 0, "Width must be greater than 0."},
        {"width at the limit", 715000000, 10, "Width exceeds database limits."},
        {"height at the limit", 1, 715000000, "Height exceeds database limits."},
        {"height 0", 1, 0, "Height must be greater than 0."},
        {"smallest", 1, 1, ""},
    };
    for (int type : {kAptDiamond, kAptEllipse})
        for (const AptDhValidCase& c : cases) {
            // the fields set directly: the setters refuse sizes at the limit
            Aperture* a = apt_create(type);
            // The cast has to name the class that was really created; writing through the other
            // class's type would be undefined behaviour.
            if (type == kAptDiamond) {
                static_cast<AptDiamond*>(a)->width = c.w;
                static_cast<AptDiamond*>(a)->height = c.h;
            } else {
                static_cast<AptEllipse*>(a)->width = c.w;
                static_cast<AptEllipse*>(a)->height = c.h;
            }
            // Starts with text in it so that the valid case proves validate() empties the message
            // on success instead of leaving it untouched.
            char message[kAptTextBytes] = "old";
            // An empty expected message doubles as the mark of a valid case, for which the return
            // value is 1.
            EXPECT_EQ(a->validate(message), c.message[0] == '\0' ? 1 : 0) << c.name;
            EXPECT_STREQ(message, c.message) << c.name << " type " << type;
            apt_delete(a);
        }
}

TEST(AptDiamondEllipse, RecordsNamesAndOneSizeRecords)
{
    App app;
    struct Case {
        int type;
        const char* text;     // record with only one size
        std::int32_t w, h;    // what it gives
    } cases[] = {
        {kAptDiamond, "Diamond w:317500", 317500, 635000},
        {kAptDiamond, "Diamond h:635000", 317500, 635000},
        {kAptEllipse, "Ellipse w:1270000", 1270000, 635000},
        {kAptEllipse, "Ellipse h:635000", 1270000, 635000},
    };
    // The missing size follows from the class's proportion: a diamond is twice as tall as wide, an
    // ellipse twice as wide as tall. So h:635000 gives the diamond a width of 317500 and the
    // ellipse one of 1270000.
    for (const Case& c : cases) {
        ApertureLineRec rec{};
        ASSERT_EQ(apl_parse_line(&rec, c.text, 3), 1) << c.text;
        Aperture* a = apt_create(c.type);
        char message[kAptTextBytes] = "";
        EXPECT_EQ(a->parse_record(app.ptr(), &rec, message), 1) << c.text << message;
        EXPECT_EQ(a->size_x(), c.w) << c.text;
        EXPECT_EQ(a->size_y(), c.h) << c.text;
        apt_delete(a);
    }
    // neither size: the message, the sizes unchanged
    ApertureLineRec none{};
    ASSERT_EQ(apl_parse_line(&none, "Diamond a:10", 3), 1);
    Aperture* d = apt_create(kAptDiamond);
    char message[kAptTextBytes] = "";
    EXPECT_EQ(d->parse_record(app.ptr(), &none, message), 0);
    // The %i comes back unfilled: parse_record is not told the D-code, so its message is still a
    // format string.
    EXPECT_STREQ(message, "Must specify either width or height \nin input data for Dcode %i.");
    EXPECT_EQ(d->size_x(), 317500);
    // a width so large that twice it passes the limit is reported, not wrapped
    ApertureLineRec huge{};
    // The width of 700000000 is itself under the limit of 715000000. It is the height derived from
    // it, 1400000000, that fails, which is why the message names the height. The text is that of
    // validate() with the D-code part added.
    ASSERT_EQ(apl_parse_line(&huge, "Diamond w:700000000", 3), 1);
    EXPECT_EQ(d->parse_record(app.ptr(), &huge, message), 0);
    EXPECT_STREQ(message, "Height exceeds database limits.\n for Dcode %i.");

    // record texts and names
    Aperture* e = aptdh_make(kAptEllipse, 1270000, 254000, 30);
    char text[kAptTextBytes];
    // The three texts treat the rotation differently. The record carries it with six decimals even
    // when it is 0, the symbol name adds whole degrees as a suffix and drops it at 0, and the
    // description shows two decimals.
    e->write_record(text, 3, 3);
    EXPECT_STREQ(text, "Ellipse w:1270000 h:254000 a:30.000000");
    e->symbol_name(text, 3, 3);
    EXPECT_STREQ(text, "el1270000x254000_30");
    e->describe(text, 3, 3);
    EXPECT_STREQ(text, "Ellipse 1270000:254000 a30.00");
    apt_delete(d);
    d = aptdh_make(kAptDiamond, 300000, 500000, 0);
    d->symbol_name(text, 3, 3);
    EXPECT_STREQ(text, "di300000x500000");
    d->write_record(text, 3, 3);
    EXPECT_STREQ(text, "Diamond w:300000 h:500000 a:0.000000");
    // the same sizes in another class are not equal
    Aperture* e2 = aptdh_make(kAptEllipse, 300000, 500000, 0);
    EXPECT_EQ(d->equals(e2), 0);
    // The clone is a separate aperture that the caller must delete; it compares equal and yields
    // the same corners as its source.
    Aperture* copy = d->clone();
    EXPECT_EQ(d->equals(copy), 1);
    EXPECT_EQ(aptdh_corners(copy), aptdh_corners(d));
    apt_delete(copy);
    apt_delete(e2);
    apt_delete(e);
    apt_delete(d);
}

TEST(AptDiamondEllipse, DialogGrownScaleAndDialogRecord)
{
    App app;
    for (int type : {kAptDiamond, kAptEllipse}) {
        Aperture* a = apt_create(type);
        ApertureParams set;
        adp_init(&set);
        // put_params fills the set from the aperture, the test edits a field as a user would, and
        // get_params takes the set back. Field numbers follow the order of the names: 0 is the
        // width, 1 the height.
        a->put_params(&set);
        EXPECT_EQ(adp_field_count(&set), 2);
        EXPECT_STREQ(adp_field_name(&set, 0), "Width");
        EXPECT_STREQ(adp_field_name(&set, 1), "Height");
        EXPECT_EQ(adp_rotatable(&set), 1);
        EXPECT_EQ(adp_variant_count(&set), 0);
        adp_set_field_value(&set, 1, 50000, kAdpLength);
        EXPECT_EQ(a->get_params(&set), 1);
        EXPECT_EQ(a->size_y(), 50000);
        // A negative width makes get_params return 0, and the bad value must not reach the
        // aperture.
        adp_set_field_value(&set, 0, -1, kAdpLength);
        EXPECT_EQ(a->get_params(&set), 0);
        EXPECT_NE(a->size_x(), -1);

        // grown() returns a new aperture and leaves this one as it was. The amount applies to the
        // whole size, not to each side: the width loses 100000, while the height of 50000 would
        // drop to -50000 and is held at 12700.
        Aperture* g = a->grown(-100000);
        EXPECT_EQ(g->size_y(), 12700) << type;  // never below 1 mil
        EXPECT_EQ(g->size_x(), a->size_x() - 100000);
        apt_delete(g);
        // Unlike grown(), scale() changes the aperture in place, and its factor is a percentage:
        // 50000 becomes 25000.
        a->scale(app.ptr(), 50.0);
        EXPECT_EQ(a->size_y(), 25000);

        // a dialog record without a height takes the class's proportion
        AptDialogRecord rec{400000, 0, 0, 15.0};
        a->load_params(&rec);
        EXPECT_EQ(a->size_y(), type == kAptDiamond ? 800000 : 200000);
        EXPECT_EQ(a->rotation(), 15.0);
        apt_delete(a);
    }
}

// ---- ellipse -----------------------------------------------------------------

TEST(AptEllipse, ThirtySixPointsClockwiseFromTheRightEnd)
{
    App app;
    Aperture* e = aptdh_make(kAptEllipse, 20000, 10000);
    EXPECT_EQ(e->is_smd(), 1);
    EXPECT_EQ(e->is_round_like(), 1);
    EXPECT_EQ(e->is_polygonal(), 0);
    EXPECT_EQ(e->nc_tool_size(), 10000);
    EXPECT_EQ(e->touches_box(100, 0, 0, 100, 0, 0), 1);
    // Takes the full axis lengths and a step in degrees. The first point therefore lies at half
    // the long axis, (10000, 0), and a step of -10 goes round clockwise in 36 points.
    ListHead* v = sel_ellipse_to_points(20000, 10000, -10.0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(vtx_count(v), 36);
    VertexNode* first = vtx_first(v);
    EXPECT_EQ(vtx_location(first).x, 10000);
    EXPECT_EQ(vtx_location(first).y, 0);
    DbPoint second = vtx_location(vtx_next(first));
    // cos(-10) x 10000 and sin(-10) x 5000, truncated toward zero
    EXPECT_EQ(second.x, 9848);
    // sin(-10) x 5000 is about -868.2; rounding down would give -869, so this value pins the
    // truncation toward zero.
    EXPECT_EQ(second.y, -868);
    vtx_list_free(v, 1);
    // tiny axes: repeated and collinear points merge
    ListHead* small = sel_ellipse_to_points(4, 2, -10.0);
    ASSERT_NE(small, nullptr);
    EXPECT_LT(vtx_count(small), 36);
    vtx_list_free(small, 1);
    EXPECT_EQ(sel_ellipse_to_points(0, 100, -10.0), nullptr);
    // the engine outline holds the same 36 points, turned by the rotation
    e->set_rotation(90);
    int corners = 0;
    for (PEGeom* p = pe_first_vtx(e->pe_outline()); p; p = pe_next_vtx(p))
        ++corners;
    EXPECT_GE(corners, 36);
    EXPECT_LE(corners, 37);  // with or without the closing repeat
    // Steps of 10 degrees from 0 hit both axis ends exactly, so the bounds equal the half axes
    // without any loss from the flattened curve.
    Box bounds{};
    pe_get_bounds(e->pe_outline(), &bounds);
    EXPECT_EQ(bounds.maxy, 10000);  // the long axis now upright
    EXPECT_EQ(bounds.maxx, 5000);
    // no outline for a zero axis
    static_cast<AptEllipse*>(e)->height = 0;
    apt_invalidate(e);
    EXPECT_EQ(e->pe_outline(), nullptr);
    EXPECT_EQ(e->pe_outline_at(10, 10), nullptr);
    apt_delete(e);
}

// ---- hexagons ----------------------------------------------------------------

TEST(AptHexagon, RegularCornersAndAcrossFlats)
{
    App app;
    Aperture* h = aptdh_make(kAptHexagon, 1000, 866);
    // The corners sit at half the width from the centre, 60 degrees apart: (500, 0), then (250,
    // 433), as 500 x sin(60) is about 433. The distance across the flats is 1000 x 0.866 = 866.
    EXPECT_EQ(aptdh_corners(h),
              aptdh_pts({{-250, 433}, {250, 433}, {500, 0}, {250, -433}, {-250, -433}, {-500, 0}, {-250, 433}}));
    EXPECT_EQ(h->size_y(), 866);
    EXPECT_EQ(h->min_width(), 866);
    EXPECT_EQ(h->nc_tool_size(), 866);
    // A height within one unit of the present distance across the flats leaves the width alone.
    // Without that, setting 865 would work back to a width near 999, and rounding could make the
    // width drift.
    for (std::int32_t near : {865, 866, 867}) {
        EXPECT_EQ(h->set_size_y(near), 1);
        EXPECT_EQ(h->size_x(), 1000) << near;
    }
    EXPECT_EQ(h->set_size_y(900), 1);
    // Further away the width is derived from the height: 900 x 2 / sqrt(3) is about 1039.2. A
    // negative height is refused with 0.
    EXPECT_EQ(h->size_x(), 1039);
    EXPECT_EQ(h->set_size_y(-1), 0);
    EXPECT_EQ(h->is_symmetric_at(60), 1);
    Aperture* hz = apt_create(kAptHexHorizontal);
    Aperture* vt = apt_create(kAptHexVertical);
    // A turn of 60 degrees maps the regular hexagon onto itself. The other two have a height and
    // corner of their own, so they do not claim that symmetry.
    EXPECT_EQ(hz->is_symmetric_at(60), 0);
    EXPECT_EQ(vt->is_symmetric_at(60), 0);
    EXPECT_EQ(vt->is_symmetric_at(180), 1);
    apt_delete(hz);
    apt_delete(vt);
    apt_delete(h);
}

TEST(AptHexagon, HorizontalAndVerticalCornersAndLeastWidth)
{
    App app;
    // The corner is measured along the long axis from the tip to where the flat edge starts. With
    // a half width of 500 and a corner of 200 the flats end at x = 300.
    AptHexHorizontal* hz = aptdh_hex(kAptHexHorizontal, 1000, 600, 200);
    EXPECT_EQ(aptdh_corners(hz),
              aptdh_pts({{-300, 300}, {300, 300}, {500, 0}, {300, -300}, {-300, -300}, {-500, 0}, {-300, 300}}));
    // the flats 600 apart; the slanted pairs 2 x 500 x 300 / sqrt(200^2 + 300^2)
    EXPECT_EQ(hz->nc_tool_size(), 600);
    EXPECT_EQ(hz->min_width(), 600);
    // In the vertical class the corner runs along the height: the tips are at y = 500 and -500,
    // and the upright sides reach from 300 to -300.
    AptHexHorizontal* vt = aptdh_hex(kAptHexVertical, 600, 1000, 200);
    EXPECT_EQ(aptdh_corners(vt),
              aptdh_pts({{-300, 300}, {0, 500}, {300, 300}, {300, -300}, {0, -500}, {-300, -300}, {-300, 300}}));
    EXPECT_EQ(vt->nc_tool_size(), 600);
    // a sharp horizontal hexagon: the slanted edges are closer than the flats
    AptHexHorizontal* sharp = aptdh_hex(kAptHexHorizontal, 1000, 1000, 400);
    // twice the distance from the centre to the line through (100, 500) and
    // (500, 0): 2 x a x b / sqrt(c^2 + b^2)
    double slant = 2.0 * 500.0 * 500.0 / std::sqrt(400.0 * 400.0 + 500.0 * 500.0);
    // About 781, less than the 1000 between the flats. The tolerance of one unit allows for
    // conversion to a whole number.
    EXPECT_NEAR(sharp->nc_tool_size(), slant, 1.0);
    EXPECT_LT(sharp->min_width(), 1000);
    apt_delete(sharp);
    apt_delete(vt);
    apt_delete(hz);
}

TEST(AptHexagon, ValidationTables)
{
    App app;
    // Checks run from width to height to corner, so the first failure is the one reported. The
    // corner must stay strictly under half the size it is measured along: for 200, a corner of 100
    // is refused and 99 passes.
    struct Case {
        const char* name;
        int type;
        std::int32_t w, h, c;
        const char* message;
    } cases[] = {
        {"regular width 0", kAptHexagon, 0, 0, 0, "Width must be greater than 0."},
        {"regular width limit", kAptHexagon, 715000000, 0, 0, "Width exceeds database limits."},
        {"regular fine", kAptHexagon, 1, 0, 0, ""},
        {"width 0", kAptHexHorizontal, 0, 0, 0, "Width must be greater than 0."},
        {"height 0", kAptHexHorizontal, 10, 0, 0, "Height must be greater than 0."},
        {"width limit", kAptHexHorizontal, 715000000, 10, 1, "Width exceeds database limits."},
        {"height limit", kAptHexVertical, 10, 715000000, 1, "Height exceeds database limits."},
        {"corner 0", kAptHexHorizontal, 200, 200, 0, "Corner must be greater than 0."},
        {"corner half the width", kAptHexHorizontal, 200, 200, 100, "Corner must be less than Width/2."},
        {"corner under half", kAptHexHorizontal, 200, 200, 99, ""},
        {"horizontal: only the width bounds the corner", kAptHexHorizontal, 400, 100, 150, ""},
        {"vertical corner half the height", kAptHexVertical, 400, 200, 100, "Corner must be less than Height/2."},
        {"vertical: only the height bounds the corner", kAptHexVertical, 100, 400, 150, ""},
    };
    for (const Case& c : cases) {
        Aperture* a = apt_create(c.type);
        // The width is reached through AptHexagon for all three types, the height and corner
        // through AptHexHorizontal. The regular hexagon has neither, so its h and c in the table
        // are not used.
        auto* hex = static_cast<AptHexagon*>(a);
        hex->width = c.w;
        if (c.type != kAptHexagon) {
            static_cast<AptHexHorizontal*>(a)->height = c.h;
            static_cast<AptHexHorizontal*>(a)->corner = c.c;
        }
        char message[kAptTextBytes] = "old";
        EXPECT_EQ(a->validate(message), c.message[0] == '\0' ? 1 : 0) << c.name;
        EXPECT_STREQ(message, c.message) << c.name;
        apt_delete(a);
    }
}

TEST(AptHexagon, RecordsNamesAndTexts)
{
    App app;
    ApertureLineRec rec{};
    ASSERT_EQ(apl_parse_line(&rec, "Hexagon Horiz w:635000", 3), 1);
    Aperture* hz = apt_create(kAptHexHorizontal);
    char message[kAptTextBytes] = "";
    EXPECT_EQ(hz->parse_record(app.ptr(), &rec, message), 1) << message;
    // With just a width in the record the height equals the width and the corner is a quarter of
    // it: 635000 / 4 = 158750.
    EXPECT_EQ(hz->size_y(), 635000);
    EXPECT_EQ(static_cast<AptHexHorizontal*>(hz)->corner_size(), 158750);

    struct Case {
        // Made while the table is initialised and deleted at the end of the loop body, after the
        // last comparison that needs it.
        Aperture* a;
        const char* record;
        const char* symbol;
        const char* text;
    } cases[] = {
        {aptdh_make(kAptHexagon, 1000, 866, 45), "Hexagon Reg w:1000 a:45.000000", "hex_l1000x866x250_45",
         "Hexagon 1000 a45.00"},
        {aptdh_hex(kAptHexHorizontal, 800, 600, 100), "Hexagon Horiz w:800 h:600 c:100 a:0.000000",
         "hex_l800x600x100", "Hex Horiz 800:600:100"},
        {aptdh_hex(kAptHexVertical, 800, 600, 100, 90), "Hexagon Vert w:800 h:600 c:100 a:90.000000",
         "hex_s800x600x100", "Hex Vert 800:600:100 a90.00"},
    };
    for (const Case& c : cases) {
        char text[kAptTextBytes];
        c.a->write_record(text, 3, 3);
        EXPECT_STREQ(text, c.record);
        // The regular hexagon's symbol spells out its derived height and corner, 866 and 1000 / 4
        // = 250, though its record holds just the width. The vertical one is turned by 90, which
        // its symbol leaves out while the record and the description show it.
        c.a->symbol_name(text, 3, 3);
        EXPECT_STREQ(text, c.symbol);
        c.a->describe(text, 3, 3);
        EXPECT_STREQ(text, c.text);
        // the record reads back into an equal shape
        ApertureLineRec back{};
        ASSERT_EQ(apl_parse_line(&back, c.record, 3), 1) << c.record;
        Aperture* made = nullptr;
        // Here no aperture is created beforehand: the record's leading words select the class, and
        // the result is a new aperture for the test to delete.
        ASSERT_EQ(apt_from_record(app.ptr(), &back, &made, message), 1) << c.record << message;
        EXPECT_EQ(made->equals(c.a), 1) << c.record;
        apt_delete(made);
        apt_delete(c.a);
    }
    ApertureLineRec bare{};
    ASSERT_EQ(apl_parse_line(&bare, "Hexagon Reg a:10", 3), 1);
    Aperture* h = apt_create(kAptHexagon);
    EXPECT_EQ(h->parse_record(app.ptr(), &bare, message), 0);
    EXPECT_STREQ(message, "Must specify width in input \ndata for Dcode %i.");
    apt_delete(h);
    apt_delete(hz);
}

TEST(AptHexagon, GrownVariantsAndDialog)
{
    App app;
    Aperture* hz = apt_create(kAptHexHorizontal);
    // Both sizes grow by the full amount, 635000 to 1270000, and the class is kept. The corner is
    // 254000, not the quarter of the new width (317500) that a record without a corner would get.
    Aperture* g = hz->grown(635000);
    EXPECT_EQ(g->type(), kAptHexHorizontal);
    EXPECT_EQ(g->size_x(), 1270000);
    EXPECT_EQ(g->size_y(), 1270000);
    EXPECT_EQ(static_cast<AptHexHorizontal*>(g)->corner_size(), 254000);
    apt_delete(g);
    apt_delete(hz);

    Aperture* a = aptdh_hex(kAptHexHorizontal, 800, 600, 100, 30);
    // Continue with the returned pointer, since the class of the object changes. Going from
    // horizontal to vertical swaps width and height, 800 x 600 to 600 x 800, and keeps the corner
    // and rotation, so the shape keeps its proportions.
    a = a->convert_variant(2);
    ASSERT_EQ(a->type(), kAptHexVertical);
    EXPECT_EQ(a->size_x(), 600);
    EXPECT_EQ(a->size_y(), 800);
    EXPECT_EQ(static_cast<AptHexHorizontal*>(a)->corner_size(), 100);
    EXPECT_EQ(a->rotation(), 30.0);
    // Asking for the present variant returns the same object. An unknown number returns null and
    // leaves the aperture usable, so that result must not be assigned to a.
    EXPECT_EQ(a->convert_variant(2), a);
    EXPECT_EQ(a->convert_variant(3), nullptr);
    // The way back is not the inverse: the width of 600 is kept, the height is set equal to it,
    // and the corner becomes a quarter, 150. The earlier 800 x 600 with corner 100 is not
    // restored.
    a = a->convert_variant(1);
    ASSERT_EQ(a->type(), kAptHexHorizontal);
    EXPECT_EQ(a->size_x(), 600);
    EXPECT_EQ(a->size_y(), 600);
    EXPECT_EQ(static_cast<AptHexHorizontal*>(a)->corner_size(), 150);
    a = a->convert_variant(0);
    ASSERT_EQ(a->type(), kAptHexagon);
    EXPECT_EQ(a->size_x(), 600);
    // the corners follow the new class
    Aperture* fresh = aptdh_make(kAptHexagon, 600, 519, 30);
    EXPECT_EQ(aptdh_corners(a), aptdh_corners(fresh));
    apt_delete(fresh);
    a = a->convert_variant(2);
    ASSERT_EQ(a->type(), kAptHexVertical);
    EXPECT_EQ(static_cast<AptHexHorizontal*>(a)->corner_size(), 150);

    ApertureParams set;
    adp_init(&set);
    a->put_params(&set);
    EXPECT_EQ(adp_field_count(&set), 3);
    EXPECT_STREQ(adp_field_name(&set, 2), "Corner");
    EXPECT_EQ(adp_variant_count(&set), 3);
    // The dialog numbers the variants as convert_variant does: 0 regular, 1 horizontal, 2
    // vertical.
    EXPECT_EQ(adp_variant(&set), 2);
    EXPECT_STREQ(adp_variant_name(&set, 1), "Horizontal");
    adp_set_field_value(&set, 2, 120, kAdpLength);
    EXPECT_EQ(a->get_params(&set), 1);
    EXPECT_EQ(static_cast<AptHexHorizontal*>(a)->corner_size(), 120);
    AptDialogRecord rec{0, 0, 0, 0.0};
    a->save_params(&rec);
    EXPECT_EQ(rec.size, 600);
    EXPECT_EQ(rec.second_size, 600);
    // Clearing the second size makes load_params derive the rest from the size again: the height
    // becomes 400 and the corner 400 / 4 = 100, replacing the 120 set through the dialog.
    rec.second_size = 0;
    rec.size = 400;
    a->load_params(&rec);
    EXPECT_EQ(a->size_y(), 400);
    EXPECT_EQ(static_cast<AptHexHorizontal*>(a)->corner_size(), 100);
    a->scale(app.ptr(), 50.0);
    EXPECT_EQ(a->size_x(), 200);
    // The corner scales along with the sizes, 100 to 50, so it stays under half the height.
    EXPECT_EQ(static_cast<AptHexHorizontal*>(a)->corner_size(), 50);
    apt_delete(a);
}

// ---- outlines against shapely ---------------------------------------------------

const char* const kAptDhOracleScript = R"PY(
import sys, math
from shapely.geometry import Polygon, box
from shapely.affinity import rotate, scale

for line in open(sys.argv[1]):
    head, _, coords = line.partition(';')
    t, w, h, c, angle = head.split()
    t, w, h, c = int(t), int(w), int(h), int(c)
    angle = float(angle)
    if t == 16:
        ref = Polygon([(-w / 2, 0), (0, h / 2), (w / 2, 0), (0, -h / 2)])
    elif t == 17:
        # 36 points every 10 degrees on the unit circle, stretched to the axes
        circle = Polygon([(math.cos(math.radians(-10 * k)), math.sin(math.radians(-10 * k))) for k in range(36)])
        ref = scale(circle, w / 2, h / 2, origin=(0, 0))
    elif t == 18:
        ref = Polygon([(math.cos(math.radians(60 * k)) * w / 2, math.sin(math.radians(60 * k)) * w / 2)
                       for k in range(6)])
    elif t == 19:
        # the box with the two pointed ends cut
        ref = box(-w / 2, -h / 2, w / 2, h / 2).intersection(
            Polygon([(-w / 2, 0), (-w / 2 + c, h / 2), (w / 2 - c, h / 2), (w / 2, 0), (w / 2 - c, -h / 2),
                     (-w / 2 + c, -h / 2)]))
    else:
        ref = rotate(Polygon([(-h / 2, 0), (-h / 2 + c, w / 2), (h / 2 - c, w / 2), (h / 2, 0),
                              (h / 2 - c, -w / 2), (-h / 2 + c, -w / 2)]), 90, origin=(0, 0))
    ref = rotate(ref, angle, origin=(0, 0))
    v = [float(s) for s in coords.split()]
    ours = Polygon(list(zip(v[0::2], v[1::2])))
    print(ours.is_valid, ref.area, ours.symmetric_difference(ref).area, ours.hausdorff_distance(ref), ref.length)
)PY";

struct AptDhOracleCase {
    // Written to the input file as a plain number, which the script's branches compare with 16 to
    // 19, leaving the vertical hexagon to the final else. Changing the enum values means changing
    // the script too.
    int type;
    std::int32_t w, h, c;
    double angle;
};

TEST(AptDiamondHexagonOracle, EngineOutlineMatchesShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    App app;
    apt_test::Dir dir;
    // The fixed seed repeats the same shapes on each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(2311);
    std::uniform_int_distribution<std::int32_t> size(200000, 20000000);
    std::uniform_real_distribution<double> turn(-360.0, 360.0);
    std::vector<AptDhOracleCase> cases;
    for (int type : {kAptDiamond, kAptEllipse, kAptHexagon, kAptHexHorizontal, kAptHexVertical})
        for (int k = 0; k < 5; ++k) {
            // The first case of each type is left unturned, which separates errors in the shape
            // from errors in the rotation. The corner is filled in below, once its bound is known.
            AptDhOracleCase c{type, size(rng), size(rng), 0, k == 0 ? 0.0 : turn(rng)};
            // Half the height for the vertical type, otherwise half the width, matching the
            // validation rule. Sizes start at 200000, so the bound is at least 100000 and the
            // range 1 to bound - 1 is never empty.
            std::int32_t bound = (type == kAptHexVertical ? c.h : c.w) / 2;
            c.c = std::uniform_int_distribution<std::int32_t>(1, bound - 1)(rng);
            cases.push_back(c);
        }
    std::string input = dir.file("shapes.txt");
    {
        std::ofstream out(input);
        // Seventeen significant digits carry a double through text unchanged, so the script turns
        // its reference by exactly the same angle.
        out.precision(17);
        for (const AptDhOracleCase& c : cases) {
            // the regular hexagon's second size would set its width
            Aperture* a = c.type == kAptHexHorizontal || c.type == kAptHexVertical
                              ? aptdh_hex(c.type, c.w, c.h, c.c, c.angle)
                              : aptdh_make(c.type, c.w, c.type == kAptHexagon ? -1 : c.h, c.angle);
            // The ring is obtained from the aperture and not freed here, so its points are written
            // out before apt_delete(a).
            PEGeom* ring = a->pe_outline();
            ASSERT_NE(ring, nullptr);
            out << c.type << ' ' << c.w << ' ' << c.h << ' ' << c.c << ' ' << c.angle << " ;";
            for (PEGeom* v = pe_first_vtx(ring); v; v = pe_next_vtx(v)) {
                DbPoint p = pe_vertex_to_point(v);
                out << ' ' << p.x << ' ' << p.y;
            }
            out << '\n';
            apt_delete(a);
        }
    }
    std::string script = dir.file("oracle.py");
    // The temporary stream closes at the end of this statement, and the input stream closed with
    // its block above, so both files are complete before Python starts.
    std::ofstream(script) << kAptDhOracleScript;
    std::string result = apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + input + "' 2>&1");
    std::istringstream lines(result);
    for (const AptDhOracleCase& c : cases) {
        std::string valid;
        double area = 0, diff = 0, hausdorff = 0, length = 0;
        // The script prints one line per input line in the same order, which pairs results with
        // cases. Error output is captured too, so a failed run ends up in this message.
        ASSERT_TRUE(lines >> valid >> area >> diff >> hausdorff >> length) << result;
        std::string label = "type " + std::to_string(c.type) + " angle " + std::to_string(c.angle);
        EXPECT_EQ(valid, "True") << label;
        // corners are whole units, truncated then rounded when turned
        EXPECT_LE(diff, 2.0 * length) << label;
        EXPECT_LE(hausdorff, 3.0) << label;
        EXPECT_GT(area, 0.0) << label;
    }
}

}  // namespace
