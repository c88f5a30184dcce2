// The record reader of a pair of sizes and the rotation that the classes of
// two sizes share (rectangle family, oblong, bullet, irregular octagon, the
// long hexagons, diamond, ellipse, rectangular thermal, triangle): which
// size comes from which, the missing-size and wrong-family messages, bad
// numbers, the rotation, and what the classes add after it.
#include <cmath>
#include <string>

#include "aperture_shape_util.h"

namespace {

using apt_test::App;

constexpr std::int32_t kAspSame = -1;  // the size the shape had before
constexpr double kAspKept = 7.0;       // the rotation every shape starts with
constexpr const char* kAspSlash = "Must specify either width or height /nin input data for Dcode %i.";
constexpr const char* kAspNewline = "Must specify either width or height \nin input data for Dcode %i.";

struct AspCase {
    const char* name;
    int type;
    const char* line;        // read in database units
    int result;
    std::int32_t x, y;       // size_x and size_y after it, or kAspSame
    double rotation;
    std::string message;     // the message buffer held "old: " before
};

TEST(ApertureSizePair, RecordReaderCases)
{
    App app;
    const AspCase cases[] = {
        {"both sizes and the rotation", kAptRectangle, "Rectangle Sq w:1000 h:400 a:30", 1, 1000, 400, 30.0, ""},
        {"width alone: height half of it", kAptRectangle, "Rectangle Sq w:1001", 1, 1001, 500, kAspKept, ""},
        {"height alone: width twice it", kAptRectangle, "Rectangle Sq h:300", 1, 600, 300, kAspKept, ""},
        {"a bad width counts as missing", kAptRectangle, "Rectangle Sq w:abc h:300", 1, 600, 300, kAspKept, ""},
        {"a bad rotation is not read", kAptRectangle, "Rectangle Sq w:10 h:4 a:x", 1, 10, 4, kAspKept, ""},
        {"neither size: the message replaces, nothing changes", kAptRectangle, "Rectangle Sq a:45", 0, kAspSame,
         kAspSame, kAspKept, kAspSlash},
        {"another family: the message is appended", kAptRectangle, "Oblong w:100 h:50", 0, kAspSame, kAspSame,
         kAspKept, std::string("old: ") + "Invalid Type or Subtype for Dcode %i."},
        {"another subtype", kAptRectangle, "Rectangle Rnd w:100 h:50", 0, kAspSame, kAspSame, kAspKept,
         std::string("old: ") + "Invalid Type or Subtype for Dcode %i."},
        {"doubled height held at the database limit", kAptRectangle, "Rectangle Sq h:400000000", 0, kAptBig,
         400000000, kAspKept, "Width exceeds database limits.\n for Dcode %i."},
        {"oblong height alone", kAptOblong, "Oblong h:250", 1, 500, 250, kAspKept, ""},
        {"oblong neither", kAptOblong, "Oblong", 0, kAspSame, kAspSame, kAspKept, kAspSlash},
        {"rounded rectangle", kAptRectRounded, "Rectangle Rnd h:300 a:-15", 1, 600, 300, -15.0, ""},
        {"chamfered rectangle neither", kAptRectChamfered, "Rectangle Cham", 0, kAspSame, kAspSame, kAspKept,
         kAspNewline},
        {"bullet width alone", kAptBullet, "Bullet w:800", 1, 800, 400, kAspKept, ""},
        {"bullet failing validation appends nothing", kAptBullet, "Bullet w:0 h:10", 0, 0, 10, kAspKept,
         "Width must be greater than 0."},
        {"horizontal hexagon: one size gives both", kAptHexHorizontal, "Hexagon Horiz h:500", 1, 500, 500, kAspKept,
         ""},
        {"vertical hexagon neither", kAptHexVertical, "Hexagon Vert", 0, kAspSame, kAspSame, kAspKept,
         kAspNewline},
        {"irregular octagon: one size gives both", kAptOctIrregular, "Octagon Irr w:700 a:90", 1, 700, 700, 90.0,
         ""},
        {"diamond width alone: height twice it", kAptDiamond, "Diamond w:100", 1, 100, 200, kAspKept, ""},
        {"diamond height alone: width half of it", kAptDiamond, "Diamond h:101 a:12.5", 1, 50, 101, 12.5, ""},
        {"ellipse height alone: width twice it", kAptEllipse, "Ellipse h:100", 1, 200, 100, kAspKept, ""},
        {"ellipse failing validation appends the D-code", kAptEllipse, "Ellipse w:0 h:10", 0, 0, 10, kAspKept,
         "Width must be greater than 0.\n for Dcode %i."},
        {"rectangular thermal height alone", kAptThermalRectangle, "Thermal Rect h:300000", 1, 600000, 300000,
         kAspKept, ""},
        {"rectangular thermal neither", kAptThermalRectangle, "Thermal Rect", 0, kAspSame, kAspSame, kAspKept,
         kAspNewline},
        {"triangle: one size gives both", kAptTriangle, "Triangle h:300", 1, 300, 300, kAspKept, ""},
        {"triangle neither: the message is appended", kAptTriangle, "Triangle a:10", 0, kAspSame, kAspSame,
         kAspKept, std::string("old: ") + "Must specify either base or height \nin input data for Dcode %i."},
    };
    for (const AspCase& c : cases) {
        SCOPED_TRACE(c.name);
        ApertureLineRec rec{};
        // the bad-number rows make the line itself bad; the record keeps the rest
        apl_parse_line(&rec, c.line, 3);
        Aperture* a = apt_create(c.type);
        ASSERT_NE(a, nullptr);
        a->set_rotation(kAspKept);
        std::int32_t x0 = a->size_x(), y0 = a->size_y();
        char message[kAptTextBytes] = "old: ";
        EXPECT_EQ(a->parse_record(app.ptr(), &rec, message), c.result);
        EXPECT_EQ(a->size_x(), c.x == kAspSame ? x0 : c.x);
        EXPECT_EQ(a->size_y(), c.y == kAspSame ? y0 : c.y);
        EXPECT_DOUBLE_EQ(a->rotation(), c.rotation);
        EXPECT_EQ(std::string(message), c.message);
        apt_delete(a);
    }
}

}  // namespace
