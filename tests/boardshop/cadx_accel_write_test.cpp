// ACCEL ASCII writing: the primitives' templates, quoted texts that read back
// unchanged, failed writes, the pad and via shape writers, outline
// simplification and the small helpers the other exchanges share.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cadx/accel_internal.h"
#include "cadx/cadx.h"
#include "design/footprint.h"
#include "cadx_accel_test_util.h"
#include "design_fixture.h"
#include "frame/frame.h"
#include "model/cad_outline.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// Checks the exact text the writer produces: primitives and shapes run from tables of cases whose
// output goes to a temporary stream and comes back as a status and a string. Lengths are integers
// at 12700 to the mil and the fixture has the writer print mils, so 127000 is written as 10.
// Quoted texts also pass back through the lexer, and failing writes must bring up a message box
// and an error status. The outline and pin cases build small lists by hand, call one helper and
// compare what it leaves; a test that builds a vertex list also frees it.
ListHead* accelw_vertices(const std::vector<std::pair<int, int>>& points)
{
    ListHead* list = vtx_list_new();
    for (const auto& p : points)
        vtx_append(list, p.first, p.second, 0);
    return list;
}

std::vector<std::pair<int, int>> accelw_points_of(ListHead* list)
{
    // The walk only reads the list, so the caller still owns and frees it. A closed outline's last
    // vertex is copied like the others, which lets a case tell closed from open.
    std::vector<std::pair<int, int>> out;
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v))
        out.emplace_back(v->x, v->y);
    return out;
}

class AccelWrite : public accel_test::WriterTest {
protected:
    // what the writer wrote, and its status
    std::pair<int, std::string> written(const std::function<int(std::FILE*)>& write)
    {
        // The temporary file vanishes when closed, so its text has to be taken out first. The text
        // is collected on failure too, leaving the caller to judge the status.
        std::FILE* f = std::tmpfile();
        const int status = write(f);
        std::string text = accel_test::text_of(f);
        std::fclose(f);
        return {status, text};
    }
};

TEST_F(AccelWrite, PrimitivesFollowTheirTemplates)
{
    struct Case {
        const char* name;
        std::function<int(std::FILE*)> write;
        const char* text;
    };
    // The last argument of the indented writers is a number of blanks: 4 puts four before
    // "(PATTERN". Angles carry six decimals but rotations one, so 270.04 becomes 270.0. In the
    // "word" case the || goes on to the null word only because success is 0; that second call adds
    // nothing to the text.
    const Case cases[] = {
        {"open", [](std::FILE* f) { return accel_write_open(f, kAoPattern, 4); }, "    (PATTERN"},
        {"open line", [](std::FILE* f) { return accel_write_open_line(f, kAoMultilayer, 2); }, "  (MULTILAYER\n"},
        {"open named", [](std::FILE* f) { return accel_write_open_named(f, kAoLibrary, "Library_1", 0); },
         "(LIBRARY \"Library_1\"\n"},
        {"close", [](std::FILE* f) { return accel_write_close(f); }, ")\n"},
        {"close at", [](std::FILE* f) { return accel_write_close_at(f, 2); }, "  )\n"},
        {"point", [](std::FILE* f) { return accel_write_point(f, 127000, -1270); }, " (PT 10 -0.1)"},
        {"point line", [](std::FILE* f) { return accel_write_point_line(f, 0, 12700, 3); }, "   (PT 0 1)\n"},
        {"coordinate", [](std::FILE* f) { return accel_write_coord_prop(f, kAoWidth, 63500); }, " (WIDTH 5)"},
        {"integer", [](std::FILE* f) { return accel_write_int_prop(f, kAoPadnum, 12); }, " (PADNUM 12)"},
        {"string", [](std::FILE* f) { return accel_write_string_prop(f, kAoPadstyleref, "P:Pad_1"); },
         " (PADSTYLEREF \"P:Pad_1\")"},
        {"keyword", [](std::FILE* f) { return accel_write_keyword_prop(f, kAoJustify, kAkUpperleft); },
         " (JUSTIFY UPPERLEFT)"},
        {"angle", [](std::FILE* f) { return accel_write_angle_prop(f, kAoStartangle, 360.0); },
         " (STARTANGLE 360.000000)"},
        {"rotation", [](std::FILE* f) { return accel_write_rotation(f, 270.04); }, " (ROTATION 270.0)"},
        {"coordinate line", [](std::FILE* f) { return accel_write_coord_line(f, kAoHolediam, 381000, 4); },
         "    (HOLEDIAM 30)\n"},
        {"keyword line", [](std::FILE* f) { return accel_write_keyword_line(f, kAoLayertype, kAkSignal, 2); },
         "  (LAYERTYPE SIGNAL)\n"},
        {"string line", [](std::FILE* f) { return accel_write_string_line(f, kAoDesigntitle, " ", 4); },
         "    (DESIGNTITLE \" \")\n"},
        {"integer line", [](std::FILE* f) { return accel_write_int_line(f, kAoLayernum, 3, 2); },
         "  (LAYERNUM 3)\n"},
        {"null text", [](std::FILE* f) { return accel_write_quoted(f, nullptr); }, " \"\""},
        {"word", [](std::FILE* f) { return accel_write_word(f, "ACCEL_ASCII") || accel_write_word(f, nullptr); },
         " ACCEL_ASCII"},
        {"newline", [](std::FILE* f) { return accel_write_newline(f); }, "\n"},
    };
    for (const Case& c : cases) {
        const auto [status, text] = written(c.write);
        EXPECT_EQ(status, kAccelOk) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST_F(AccelWrite, QuotedTextsReadBackUnchanged)
{
    // The texts mix quotes and backslashes in the places where escaping is easy to get wrong: a
    // backslash right before the closing quote, a backslash followed by a quote, and a backslash
    // with an n that must stay two characters.
    const char* texts[] = {"plain", "say \"hi\"", "C:\\dir\\", "\\", "a\\\"b", "\\n stays", ""};
    for (const char* original : texts) {
        std::FILE* f = std::tmpfile();
        ASSERT_EQ(accel_write_quoted(f, original), kAccelOk);
        ASSERT_EQ(accel_write_word(f, "END"), kAccelOk);
        // C requires a repositioning call between writing and reading one stream; this one also
        // puts the lexer at the start.
        std::rewind(f);
        AccelReader* reader = accel_reader_new(state, f);
        ASSERT_EQ(accel_lex(reader), kAccelOk) << original;
        EXPECT_EQ(reader->type, kAccelTokString) << original;
        EXPECT_STREQ(reader->text, original);
        // The marker word has to be the very next token. If a trailing backslash swallowed the
        // closing quote, END would end up inside the string instead.
        ASSERT_EQ(accel_lex(reader), kAccelOk) << original;
        EXPECT_STREQ(reader->text, "END") << original;
        accel_reader_free(reader);
        std::fclose(f);
    }
    EXPECT_EQ(written([](std::FILE* f) { return accel_write_quoted(f, "a\"b\\"); }).second, " \"a\\\"b\\\\\"");
}

TEST_F(AccelWrite, FailedWriteIsReported)
{
    // a stream opened for reading refuses every write
    char path[L_tmpnam + 32];
    // The file has to exist before it can be opened for reading, so it is first created empty and
    // closed.
    std::snprintf(path, sizeof path, "%s/accel_readonly.txt", ::testing::TempDir().c_str());
    std::FILE* w = std::fopen(path, "w");
    ASSERT_NE(w, nullptr);
    std::fclose(w);
    std::FILE* r = std::fopen(path, "r");
    ASSERT_NE(r, nullptr);
    // One box is queued per failing call, so a writer that failed silently or reported twice would
    // not match.
    plat::expect_box("The ACCEL file could not be written", plat::IDOK);
    EXPECT_EQ(accel_write_open_line(r, kAoNetlist, 0), kAccelError);
    plat::expect_box("The ACCEL file could not be written", plat::IDOK);
    // A shape is made of several properties, yet its failure must also give one box and the error
    // status.
    EXPECT_EQ(accel_shape_round(kAoPadshapetype, 127000, r), kAccelError);
    std::fclose(r);
    std::remove(path);
}

TEST_F(AccelWrite, ShapesCloseTheirShapeObject)
{
    struct Case {
        const char* name;
        std::function<int(std::FILE*)> write;
        const char* text;
    };
    // The keyword is a parameter because the same shape writers serve pads and vias; only the
    // property name in the output differs.
    const int P = kAoPadshapetype, V = kAoViashapetype;
    // Each text ends with one parenthesis more than it opens: the shape writer also closes the
    // object its caller opened. Calling it without an open object would unbalance the file. The
    // thermal sizes come out in argument order, so 762000, 508000 and 254000 give 60 outside, 40
    // inside and a spoke of 20.
    const Case cases[] = {
        {"target", [=](std::FILE* f) { return accel_shape_target(P, 127000, f); },
         " (PADSHAPETYPE TARGET) (SHAPEWIDTH 10) (SHAPEHEIGHT 10))\n"},
        {"round", [=](std::FILE* f) { return accel_shape_round(V, 254000, f); },
         " (VIASHAPETYPE ELLIPSE) (SHAPEWIDTH 20) (SHAPEHEIGHT 20))\n"},
        {"ellipse", [=](std::FILE* f) { return accel_shape_ellipse(P, 254000, 127000, f); },
         " (PADSHAPETYPE ELLIPSE) (SHAPEWIDTH 20) (SHAPEHEIGHT 10))\n"},
        {"rectangle", [=](std::FILE* f) { return accel_shape_rect(P, 12700, 25400, f); },
         " (PADSHAPETYPE RECT) (SHAPEWIDTH 1) (SHAPEHEIGHT 2))\n"},
        {"oval", [=](std::FILE* f) { return accel_shape_oval(V, 38100, 12700, f); },
         " (VIASHAPETYPE OVAL) (SHAPEWIDTH 3) (SHAPEHEIGHT 1))\n"},
        {"thermal", [=](std::FILE* f) { return accel_shape_thrm4(P, 762000, 508000, 254000, f); },
         " (PADSHAPETYPE THRM4) (OUTSIDEDIAM 60) (INSIDEDIAM 40) (SPOKEWIDTH 20))\n"},
        {"thermal 45", [=](std::FILE* f) { return accel_shape_thrm4_45(P, 762000, 508000, 127000, f); },
         " (PADSHAPETYPE THRM4_45) (OUTSIDEDIAM 60) (INSIDEDIAM 40) (SPOKEWIDTH 10))\n"},
        {"aperture names", [=](std::FILE* f) { return accel_shape_oval(P, 12700, 25400, f); },
         " (PADSHAPETYPE OVAL) (SHAPEWIDTH 1) (SHAPEHEIGHT 2))\n"},
    };
    for (const Case& c : cases) {
        const auto [status, text] = written(c.write);
        EXPECT_EQ(status, kAccelOk) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST_F(AccelWrite, PolygonShapeWritesItsOutlineBackwards)
{
    // a closed square with a point 0.05 mil beside a corner, dropped at 0.1 mil
    ListHead* square = accelw_vertices({{0, 0}, {127000, 0}, {127000 + 635, 635}, {127000, 127000}, {0, 127000},
                                        {0, 0}});
    // The || chain stops at the first failure, so the outline is written only into a pad shape
    // that was opened. Of the six vertices four remain: the near point is dropped and the closing
    // one is not repeated. The start stays first and the others follow in reverse, (0,10),
    // (10,10), (10,0).
    const auto [status, text] = written([&](std::FILE* f) {
        return accel_write_open(f, kAoPadshape, 4) || accel_write_int_prop(f, kAoLayernumref, 1) ||
               accel_shape_polygon(kAoPadshapetype, square, f);
    });
    EXPECT_EQ(status, kAccelOk);
    EXPECT_EQ(text,
              "    (PADSHAPE (LAYERNUMREF 1) (PADSHAPETYPE POLYGON) (SHAPEOUTLINE\n"
              "        (PT 0 0)\n"
              "        (PT 0 10)\n"
              "        (PT 10 10)\n"
              "        (PT 10 0)\n"
              "    ))\n");
    vtx_list_free(square, 1);
    ListHead* empty = vtx_list_new();
    // An outline without points is an error, not an empty polygon, so callers have to check the
    // status.
    EXPECT_EQ(written([&](std::FILE* f) { return accel_shape_polygon(kAoPadshapetype, empty, f); }).first,
              kAccelError);
    vtx_list_free(empty, 1);
    // metric units drop points within 0.01 mm
    state->settings->unit_system = 1;
    // At 12700 to the mil an inch is 12,700,000 units, which makes a millimetre 500,000 and 0.01
    // mm 5000.
    EXPECT_EQ(accel_outline_tolerance(), 5000);
}

TEST(CadOutlineSimplify, DropsNearPointsAndKeepsClosedListsClosed)
{
    using Points = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        Points in;
        int tolerance;
        Points out;
    };
    // Distance is taken from the last kept point, per axis and with the tolerance included. In the
    // first case (100,10) is 10 from (100,0) and goes, while (100,11) is 11 away and stays
    // although its dropped neighbour is 1 away. In the second, (10,-10) goes although its straight
    // distance is about 14. In a closed list the end must equal the start, so (8,8) gives way to
    // (0,0).
    const Case cases[] = {
        {"open, near points dropped", {{0, 0}, {5, 5}, {100, 0}, {100, 10}, {100, 11}}, 10,
         {{0, 0}, {100, 0}, {100, 11}}},
        {"tolerance itself is near", {{0, 0}, {10, -10}, {11, 0}}, 10, {{0, 0}, {11, 0}}},
        {"closed stays closed", {{0, 0}, {100, 0}, {100, 100}, {50, 50}, {0, 0}}, 10,
         {{0, 0}, {100, 0}, {100, 100}, {50, 50}, {0, 0}}},
        {"closed, last kept moves onto the start", {{0, 0}, {100, 0}, {100, 100}, {8, 8}, {0, 0}}, 10,
         {{0, 0}, {100, 0}, {100, 100}, {0, 0}}},
        {"closed, collapses to one point", {{0, 0}, {3, 3}, {0, 0}}, 10, {{0, 0}}},
        {"one point", {{7, 7}}, 10, {{7, 7}}},
    };
    for (const Case& c : cases) {
        ListHead* in = accelw_vertices(c.in);
        // The result is a list of its own beside the input, so both are freed.
        ListHead* out = cad_outline_simplify(in, c.tolerance);
        ASSERT_NE(out, nullptr) << c.name;
        EXPECT_EQ(accelw_points_of(out), c.out) << c.name;
        vtx_list_free(out, 1);
        vtx_list_free(in, 1);
    }
    ListHead* empty = vtx_list_new();
    // Empty and null input both give null rather than an empty list, so a caller has to test the
    // result before walking it.
    EXPECT_EQ(cad_outline_simplify(empty, 10), nullptr);
    EXPECT_EQ(cad_outline_simplify(nullptr, 10), nullptr);
    vtx_list_free(empty, 1);
}

TEST(AccelHelpers, SharedSmallOperations)
{
    // The number at the front of the text is used and what follows is ignored, which lets values
    // with a unit attached through; text without a number counts as 0.
    EXPECT_DOUBLE_EQ(accel_str_to_double("2.5mm"), 2.5);
    EXPECT_DOUBLE_EQ(accel_str_to_double("-1e3"), -1000.0);
    EXPECT_DOUBLE_EQ(accel_str_to_double("x"), 0.0);
    EXPECT_DOUBLE_EQ(accel_str_to_double(nullptr), 0.0);
    // The buffer must hold the blanks, the character and the terminator: an indent of 3 takes five
    // bytes.
    char buffer[8];
    EXPECT_STREQ(accel_indent(buffer, '(', 3), "   (");
    EXPECT_STREQ(accel_indent(buffer, ')', 0), ")");
    EXPECT_NEAR(accel_rad_to_deg(std::acos(-1.0)), 180.0, 1e-9);
    EXPECT_NEAR(accel_rad_to_deg(-std::acos(-1.0) / 2), -90.0, 1e-9);
}

TEST(AccelHelpers, PinNetsOfEveryPartAreCleared)
{
    int somewhere = 0;
    NetRec* net = reinterpret_cast<NetRec*>(&somewhere);  // any address: the links are only cleared
    CompPin pins[3]{};
    pins[0].net = net;
    pins[0].next = &pins[1];
    pins[2].net = net;
    // The heads are filled by hand with first, last and count, and everything lives on the stack,
    // so nothing here is freed.
    ListHead first_pins{&pins[0], &pins[1], 2}, second_pins{&pins[2], &pins[2], 1};
    FootprintDef parts[3]{};
    parts[0].pins = &first_pins;
    parts[0].next = &parts[1];
    parts[1].next = &parts[2];  // no pin list
    parts[2].pins = &second_pins;
    LibList list{};
    list.first = &parts[0];
    list.last = &parts[2];
    // The middle part has no pin list; the walk has to step over it and still reach the third
    // part, whose pin also starts with a net.
    tango_clear_pin_nets(&list);
    for (const CompPin& pin : pins)
        EXPECT_EQ(pin.net, nullptr);
    tango_clear_pin_nets(nullptr);
}

}  // namespace
