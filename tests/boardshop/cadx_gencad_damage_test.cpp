// A valid GenCAD file of another writer damaged at one record: a field
// deleted from a text, a line of a pad's outline doubled or deleted, a
// number made a word early or late in the file. Each is refused with what
// is wrong and where (the record, the field or the pad, the line), never as
// "not a GenCAD file", and the open design stays as it was.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cadx/cadx.h"
#include "design/design.h"
#include "design_fixture.h"
#include "design_test_util.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/testdriver.h"

namespace {

std::vector<std::string> gcd_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);)
        lines.push_back(line);
    return lines;
}

// the line's fields less the one at index i (from 0, the keyword first)
std::string gcd_without_field(const std::string& line, int i)
{
    std::stringstream ss(line);
    std::string out, field;
    for (int k = 0; ss >> field; ++k)
        if (k != i)
            out += (out.empty() ? "" : " ") + field;
    return out;
}

class GencadDamage : public design_test::StartedDesign {
protected:
    std::string saved()
    {
        return design_test::written_by([&](std::FILE* f) { dsn_write(state, f, "board.pcb"); });
    }
};

TEST_F(GencadDamage, OneDamagedRecordIsRefusedSayingWhatAndWhere)
{
    const std::vector<std::string> clean =
        gcd_lines(frame_test::read_file(std::string(KORVEL_TEST_DATA) + "/gencad/valid/custom_pads.cad"));
    // the lines named below, as the writer wrote them (from 1)
    ASSERT_EQ(clean[44 - 1], "PAD P6 POLYGON 0");
    ASSERT_EQ(clean[46 - 1].rfind("LINE ", 0), 0u);
    ASSERT_EQ(clean[1427 - 1].rfind("TEXT ", 0), 0u);
    ASSERT_EQ(clean[12 - 1].rfind("LINE ", 0), 0u);
    ASSERT_EQ(clean[20 - 1].rfind("CIRCLE ", 0), 0u);
    ASSERT_EQ(clean[22 - 1].rfind("RECTANGLE ", 0), 0u);
    ASSERT_EQ(clean[8 - 1], "INTERTRACK 0");
    ASSERT_EQ(clean[1421 - 1], "COMPONENT \"R2\"");
    ASSERT_EQ(clean[1431 - 1], "COMPONENT \"AE2\"");
    ASSERT_EQ(clean[1496 - 1], "SIGNAL \"/PAD2\"");
    ASSERT_EQ(clean[1370 - 1], "SHAPE \"Diodes_SMD:DO-214AB\"");
    ASSERT_EQ(clean[1340 - 1], "PADSTACK PAD1 0");
    ASSERT_EQ(clean[1514 - 1], "TRACK TRACK400000");
    ASSERT_EQ(clean[1515 - 1], "LAYER TOP");

    struct Case {
        const char* name;
        int line;  // from 1
        enum { kDeleteField, kDouble, kDelete, kWord, kCut, kValue } damage;
        int field;
        std::vector<std::string> said;  // what the refusal says, each
        const char* value = nullptr;    // kValue: the field's new text
    } const cases[] = {
        {"a text's mirror word deleted", 1427, Case::kDeleteField, 5,
         {"TEXT record", "field 5 (mirror) \"SILKSCREEN_TOP\" is not a word this field takes", "line 1427"}},
        {"a text's height deleted", 1427, Case::kDeleteField, 3, {"TEXT record", "line 1427"}},
        {"a text's string and box deleted", 1427, Case::kDeleteField, 7, {"TEXT record", "line 1427"}},
        {"a pad's outline line doubled", 46, Case::kDouble, 0, {"outline of pad P6 does not close", "line "}},
        {"a round pad's circle doubled", 20, Case::kDouble, 0,
         {"a CIRCLE record follows the pad of line 19, which has its geometry already", "line 21"}},
        {"a rectangular pad's rectangle deleted", 22, Case::kDelete, 0,
         {"the pad of line 21 needs its RECTANGLE here, not a PAD record", "line 22"}},
        {"a pad's outline line deleted", 46, Case::kDelete, 0, {"outline of pad P6 does not close", "line "}},
        {"a board line's number made a word", 12, Case::kWord, 2, {"LINE record", "field 2 (start y)", "line 12"}},
        {"a pad line's number made a word", 46, Case::kWord, 3, {"LINE record", "field 3 (end x)", "line 46"}},
        // a component's placing records: each once, its place, rotation and
        // shape needed (the next component's own when its COMPONENT is lost)
        {"a component's place deleted", 1423, Case::kDelete, 0, {"component R2 has no PLACE record", "line 1421"}},
        {"a component's rotation deleted", 1425, Case::kDelete, 0,
         {"component R2 has no ROTATION record", "line 1421"}},
        {"a component's shape deleted", 1426, Case::kDelete, 0, {"component R2 has no SHAPE record", "line 1421"}},
        {"a component's start deleted", 1431, Case::kDelete, 0,
         {"component R2 of line 1421 has a second DEVICE record", "line 1431"}},
        {"a component's place doubled", 1423, Case::kDouble, 0,
         {"component R2 of line 1421 has a second PLACE record", "line 1424"}},
        // the first item of a section lost: what followed it would be
        // passed over, a component, a node, a shape's records, a pad
        {"the first component's start deleted", 1421, Case::kDelete, 0,
         {"the DEVICE record comes before the first COMPONENT record of $COMPONENTS", "line 1421"}},
        {"the first signal's start deleted", 1496, Case::kDelete, 0,
         {"the NODE record comes before the first SIGNAL record of $SIGNALS", "line 1496"}},
        {"the first shape's start deleted", 1370, Case::kDelete, 0,
         {"the INSERT record comes before the first SHAPE record of $SHAPES", "line 1370"}},
        {"the first padstack's start deleted", 1340, Case::kDelete, 0,
         {"the PAD record comes before the first PADSTACK record of $PADSTACKS", "line 1340"}},
        // a route's first layer or track lost: its lines would be dropped
        // or drawn without a width
        {"a route's layer deleted", 1515, Case::kDelete, 0,
         {"the LINE record of $ROUTES has no LAYER record before it", "line 1515"}},
        {"a route's track deleted", 1514, Case::kDelete, 0,
         {"the LINE record of $ROUTES has no TRACK record before it", "line 1515"}},
        // the header's intertrack spacing is a distance
        {"the intertrack spacing made a word", 8, Case::kWord, 1, {"INTERTRACK record", "field 1 (spacing)", "line 8"}},
        {"the intertrack spacing beyond the database", 8, Case::kValue, 1,
         {"INTERTRACK record", "field 1 (spacing)", "line 8"}, "1e300"},
        {"the intertrack spacing not a number", 8, Case::kValue, 1, {"INTERTRACK record", "line 8"}, "nan"},
        {"the intertrack spacing deleted", 8, Case::kDeleteField, 1, {"INTERTRACK record", "line 8"}},
        // the header's records, its units among them, outside any section
        {"the header's start word cut", 1, Case::kCut, 0, {"\"$HE\" stands outside any section", "line 1"}},
    };
    const std::string before = saved();
    for (const Case& c : cases) {
        std::vector<std::string> lines = clean;
        std::string& at = lines[std::size_t(c.line - 1)];
        switch (c.damage) {
        case Case::kDeleteField: at = gcd_without_field(at, c.field); break;
        case Case::kDouble: lines.insert(lines.begin() + (c.line - 1), at); break;
        case Case::kDelete: lines.erase(lines.begin() + (c.line - 1)); break;
        case Case::kCut: at = at.substr(0, at.size() / 2); break;
        case Case::kWord:
        case Case::kValue: {
            std::stringstream ss(at);
            std::string out, field;
            for (int k = 0; ss >> field; ++k) {
                const std::string damaged = c.damage == Case::kWord ? "x" + field : std::string(c.value);
                out += (out.empty() ? "" : " ") + (k == c.field ? damaged : field);
            }
            at = out;
            break;
        }
        }
        const std::size_t seen = plat::ui_log_text().size();
        const std::string path = home.file("damaged.cad");
        frame_test::write_file(path, frame_test::join_lines(lines));
        plat::expect_box("The GenCAD file " + path + " was not imported: ", plat::IDOK);
        EXPECT_EQ(gencad_import_file(state, path.c_str()), 0) << c.name;
        EXPECT_TRUE(plat::unused_expectations().empty()) << c.name;
        const std::string log = plat::ui_log_text().substr(seen);
        for (const std::string& s : c.said)
            EXPECT_NE(log.find(s), std::string::npos) << c.name << ": " << s << "\n" << log;
        EXPECT_EQ(log.find("not a GenCAD file"), std::string::npos) << c.name << "\n" << log;
        EXPECT_EQ(saved(), before) << c.name;
    }
}

}  // namespace
