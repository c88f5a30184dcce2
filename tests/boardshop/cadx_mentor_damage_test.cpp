// Board Station import: the fixture directory with one line of one file
// damaged. A damaged field refuses the import with the file, the line, the
// record and the field named, and the open design stays as it was.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cadx/cadx.h"
#include "design_fixture.h"
#include "frame/frame.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/testdriver.h"

namespace {

const std::string kMdBoard = frame_test::source_root() + "tests/data/mentor/board/";

// The text with its line (from 1) replaced.
std::string md_replace_line(const std::string& text, int line, const std::string& with)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    EXPECT_LE(line, int(lines.size()));
    lines[static_cast<std::size_t>(line - 1)] = with;
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

class MentorDamageTest : public design_test::StartedDesign {};

TEST_F(MentorDamageTest, DamagedFieldsRefuseTheImportAndKeepTheOpenDesign)
{
    struct Case {
        const char* file;
        int line;
        const char* text;
        const char* message;  // the error box's text
        const char* shown = nullptr;  // the file the box names, when not the damaged one
        int boxes = 0;                // of that file: 1, or 0 for two from the geometry file
    };
    const Case cases[] = {
        // the components file: the side is an integer, x, y and the rotation numbers
        {"comps", 2, "U1 x DEV DIP2 100000 100000 nan 0",
         "Line 2: component record: field 7 (side) \"nan\" is not a number\n"},
        {"comps", 2, "U1 x DEV DIP2 100000 100000 XQ 0",
         "Line 2: component record: field 7 (side) \"XQ\" is not a number\n"},
        {"comps", 2, "U1 x DEV DIP2 100000 100000 1e300 0",
         "Line 2: component record: field 7 (side) \"1e300\" is outside -2147483648 to 2147483647\n"},
        {"comps", 2, "U1 x DEV DIP2 100000 100000 1.5 0",
         "Line 2: component record: field 7 (side) \"1.5\" is not a whole number\n"},
        {"comps", 2, "U1 x DEV DIP2 100000 XQ 1 0",
         "Line 2: component record: field 6 (y) \"XQ\" is not a number\n"},
        {"comps", 2, "U1 x DEV DIP2 1e300 100000 1 0",
         "Line 2: component record: field 5 (x) \"1e300\" is beyond the database limit of 715000000 units\n"},
        {"comps", 2, "U1 x DEV DIP2 100000 100000 1 nan",
         "Line 2: component record: field 8 (rotation) \"nan\" is not a number\n"},
        {"comps", 2, "U1 x DEV DIP2 100000 100000 1 1e308",
         "Line 2: component record: field 8 (rotation) \"1e308\" is not an angle\n"},
        {"comps", 4, " (REFLOC \"TN, 0, 0, XQ, @BL, 5000, , 500, , 1, \")",
         "Line 3: REFLOC record: field 3 (angle) \"XQ\" is not a number\n"},
        {"comps", 4, " (REFLOC \"TN, 0, 1e300, 0, @BL, 5000, , 500, , 1, \")",
         "Line 3: REFLOC record: field 2 (y) \"1e300\" is beyond the database limit of 715000000 units\n"},
        {"comps", 3, "U1 x DEV DIP2 300000 100000 2 90 -",
         "Line 3: component record: field 1 (designator) \"U1\" is placed already\n"},
        // the nets file: a member names a pin of its placed part
        {"nets", 2, "NET 'GND' U1-XQ U2-1",
         "Line 2: NET record: field 3 (member) \"U1-XQ\" names no pin of its part\n"},
        {"nets", 2, "NET 'GND' U1- U2-1",
         "Line 2: NET record: field 3 (member) \"U1-\" names no pin of its part\n"},
        {"nets", 3, "NET 'SIGNAL_NAME_LONGER_THAN_15' U1-2 'U2-1e300'",
         "Line 3: NET record: field 4 (member) \"U2-1e300\" names no pin of its part\n"},
        {"nets", 2, "NET 'GND' U1 U2-1", "Line 2: NET record: field 3 (member) \"U1\" is no REF-PIN\n"},
        {"nets", 2, "NET 'GND' U1-1 U7-1",
         "Line 2: NET record: field 4 (member) \"U7-1\" names a part the components file does not list\n"},
        // the geometry file: a flash or an arc with a field left out
        {"geoms_ascii", 4, "$$circle(\"PAD_2\", 0, 60, 0);",
         "Line 4: $$circle record: 4 field(s) where at least 5 belong\n"},
        {"geoms_ascii", 4, "$$circle(\"PAD_2\", 0, 0, 60);",
         "Line 4: $$circle record: 4 field(s) where at least 5 belong\n"},
        {"geoms_ascii", 4, "$$circle(\"PAD_2\", 0, , 60, 0);",
         "Line 4: $$circle record: field 3 (y) is missing\n"},
        {"geoms_ascii", 25, "$$arc(\"SILKSCREEN\", 0, 0, 20, 0, 0, 2);",
         "Line 25: $$arc record: 7 field(s) where at least 8 belong\n"},
        // the geometry file: what a statement draws is on a layer of the layers file
        {"layers", 13, "# SIGNAL 51 SIGNAL 4",
         "Line 8: $$circle record: field 1 (layer) \"SIGNAL\" names no layer of the layers file\n",
         "geoms_ascii"},
        {"layers", 18, "# BOARD_OUTLINE 30 BORDER 14",
         "Line 31: $$attribute record: field 1 (name) \"BOARD_OUTLINE\" has no layer of the layers file to "
         "go on\n",
         "geoms_ascii"},
        // every pin of a component gets a padstack
        {"geoms_ascii", 24, "$$attribute(\"COMPONENT_DEFAULT_PADSTACK\", \"PIN61\");",
         "Line 20: $$create_component record: field 1 (name) \"DIP2\" has the pin 1 without a padstack\n",
         nullptr, 1},
        // what a statement draws belongs to a geometry
        {"geoms_ascii", 1, "$$lock_windows();", "Line 2: $$page record: comes before any geometry is created\n"},
        // a geometry or a pin of a name given twice could be reached only once
        {"geoms_ascii", 27, "$$create_component(\"DIP2\");",
         "Line 27: $$create_component record: field 1 (name) \"DIP2\" is created already\n"},
        {"geoms_ascii", 23, "$$attribute(\"COMPONENT_PIN_DEFINITION\", \"1\", , , , (100, 0));",
         "Line 23: $$attribute record: field 2 (value) \"1\" names a pin defined already\n"},
        // a geometry's page and the board's outline belong to one geometry
        {"geoms_ascii", 10, "$$page(0, 0, 0, @mils, 0, 0);",
         "Line 10: $$page record: the geometry VIA20 has its $$page already\n"},
        {"geoms_ascii", 27, "$$attribute(\"BOARD_OUTLINE\", \"\", , , , (0, 0, 10, 0, 10, 10, 0, 0));",
         "Line 27: $$attribute record: the BOARD_OUTLINE in the geometry DIP2, which is no board\n"},
        // the technology file: each layer of the stack is a layer of the layers file
        {"layers", 10, "# SIGNAL_5 7 SIGNAL 8",
         "Line 7: $$define_physical_layer record: field 3 (layer) \"SIGNAL_5\" names no layer of the layers "
         "file\n",
         "tech_2"},
        {"geoms_ascii", 25, "$$path(\"SILK\", 10, \"\", (-50, -50, 150, -50));",
         "Line 25: $$path record: field 1 (layer) \"SILK\" names no layer of the layers file\n"},
        {"geoms_ascii", 26, "$$text(\"SILKSCREEN_9\", \"^$ref\", 0, 60, 40, @BL, 0);",
         "Line 26: $$text record: field 1 (layer) \"SILKSCREEN_9\" names no layer of the layers file\n"},
        {"geoms_ascii", 4, "$$circle(\"PAD_2\", 0, 0, 60, -4000000000);",
         "Line 4: $$circle record: field 5 (width) \"-4e+09\" is beyond the database limit of "
         "715000000 units\n"},
        {"geoms_ascii", 4, "$$circle(\"PAD_2\", 0, 4000000000, 60, 0);",
         "Line 4: $$circle record: field 3 (y) \"4e+09\" is beyond the database limit of 715000000 units\n"},
        // the font: every point read whole, also one no character takes
        {"std", 9, "I XQ 1", "Line 9: I record: field 2 (x) \"XQ\" is not a number\n"},
        {"std", 2, "B 1e300", "Line 2: B record: field 2 (B value) \"1e300\" does not fit 32 bits\n"},
        {"std", 6, "T 5", "Line 6: T record: field 3 (y) is missing\n"},
        {"std", 4, "C nan", "Line 4: C record: field 2 (character code) \"nan\" is not a number\n"},
        {"std", 4, "# gone", "Line 5: I record: a stroke before any character\n"},
        // the traces file: "# NET" names the net of the traces after it
        {"traces", 7, "# NET", "Line 7: # NET record: field 3 (net name) is missing\n"},
        // a path is drawn on a layer the layer table names
        {"traces", 5, "# gone",
         "Line 10: SEG record: field 4 (layer) \"3\" is an entry of the layer table that no XRF named\n"},
        // an area fill has the vertices its ARE counts, on a layer of the layers file
        {"traces", 16, "# gone",
         "Line 12: ARE record: field 4 (vertex count) \"4\" is more than the 3 VER record(s) after it\n"},
        {"traces", 38, "# gone",
         "Line 34: ARE record: field 4 (vertex count) \"4\" is more than the 3 VER record(s) after it\n"},
        {"traces", 17, "VER 1 1",
         "Line 17: VER record: field 1 (keyword) \"VER\" is beyond the vertex count of its ARE\n"},
        {"traces", 12, "ARE \"GND\" \"SIGNAL_9\" \"S\" 4 0 0",
         "Line 12: ARE record: field 3 (layer) \"SIGNAL_9\" names no layer of the layers file\n"},
    };
    for (const Case& c : cases) {
        const std::string dir = home.file("damaged" + std::to_string(&c - cases) + "/");
        ASSERT_EQ(std::system(("cp -r '" + kMdBoard + "' '" + dir + "'").c_str()), 0);
        const std::string clean = frame_test::read_file(kMdBoard + c.file);
        frame_test::write_file(dir + c.file, md_replace_line(clean, c.line, c.text));
        LayerRec* kept = lyr_find(state->current_list, 3);
        ASSERT_NE(kept, nullptr);
        str_copy_n(kept->name, "Kept", sizeof kept->name);
        const std::size_t before = plat::ui_log().size();
        // the geometry file's reader shows its error itself, the import's end again
        const std::string shown = dir + (c.shown ? c.shown : c.file);
        if (c.boxes == 0 && shown == dir + "geoms_ascii")
            plat::expect_box(shown, plat::IDOK);
        plat::expect_box(shown, plat::IDOK);
        plat::expect_box("The Board Station file " + dir + " was not imported", plat::IDOK);
        EXPECT_EQ(cad_import_dispatch(state, 6, 0, dir.c_str()), 0) << c.text;
        EXPECT_TRUE(plat::unused_expectations().empty()) << c.text;
        ASSERT_GT(plat::ui_log().size(), before + 1) << c.text;
        EXPECT_EQ(plat::ui_log()[plat::ui_log().size() - 2].caption, shown) << c.text;
        EXPECT_EQ(plat::ui_log()[plat::ui_log().size() - 2].text, c.message) << c.text;
        ASSERT_NE(lyr_find_existing(state->current_list, 3), nullptr) << c.text;
        EXPECT_STREQ(lyr_find_existing(state->current_list, 3)->name, "Kept") << c.text;
    }
}

// The same files with what the format allows written otherwise: each still
// imports.
TEST_F(MentorDamageTest, ValidFormsOfTheDamagedRecordsStillImport)
{
    struct Case {
        const char* file;
        int line;
        const char* text;
        int passed_over;  // the records the import notes it passed over
    };
    const Case cases[] = {
        {"comps", 2, "U1 x DEV DIP2 100000 100000 1 0.0", 3},
        {"comps", 2, "U1 x DEV DIP2 1.0e5 100000 1 0", 3},
        // a member of a part that is not placed connects nothing
        {"nets", 2, "NET 'GND' U1-1 U2-1 U3-1", 4},
        {"geoms_ascii", 4, "$$circle(\"PAD_2\", 0, 0, 60, );", 3},
        {"geoms_ascii", 4, "$$circle(\"PAD_2\", 0, 0, 60, , , @Radius_absent);", 3},
        {"traces", 7, "# NET \"GND\" and a remark", 3},
        {"traces", 7, "# NETS of the board", 3},
    };
    for (const Case& c : cases) {
        const std::string dir = home.file("valid" + std::to_string(&c - cases) + "/");
        ASSERT_EQ(std::system(("cp -r '" + kMdBoard + "' '" + dir + "'").c_str()), 0);
        const std::string clean = frame_test::read_file(kMdBoard + c.file);
        frame_test::write_file(dir + c.file, md_replace_line(clean, c.line, c.text));
        plat::expect_box(dir + ": " + std::to_string(c.passed_over) + " record(s) passed over.", plat::IDOK);
        EXPECT_EQ(cad_import_dispatch(state, 6, 0, dir.c_str()), 1) << c.text;
        EXPECT_EQ(plat::unexpected_report(), "") << c.text;
        EXPECT_TRUE(plat::unused_expectations().empty()) << c.text;
    }
}

}  // namespace
