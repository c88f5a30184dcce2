// Damaged EFN stroke fonts: a base height, code, origin, advance or point
// that is not a whole number within the cell, a block's F or W line deleted
// or a line cut fails the read with its line named, and the font is not
// loaded; the small fixture and the built-in font still read.
#include "display/display.h"
#include "display/text/font.h"
#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"

#include "cmd_test_util.h"
#include "frame_test_util.h"
#include "text_font_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kEfndValid = {
    "Small",    // 1
    "22",       // 2
    "65  'A'",  // 3
    "F10",      // 4
    "W20",      // 5
    "X10Y55",   // 6
    "X12Y60",   // 7
    "Lift",     // 8
    "X11Y50",   // 9
    "EOC",      // 10
    "66  'B'",  // 11
    "F0",       // 12
    "W9",       // 13
    "EOC",      // 14
};

class TextFontEfnDamage : public text_font_test::FontState {
protected:
    TextFontEfnDamage() : FontState("TextFontEfnDamage") {}
    FontRec* font_of(const std::vector<std::string>& lines)
    {
        frame_test::write_file(home.file("small.efn"), frame_test::join_lines(lines));
        if (FontRec* old = font_find_by_file(state, "small.efn")) {
            font_list_unlink(state, old);
            font_free(old);
        }
        return font_get(state, "small.efn");
    }
};

TEST_F(TextFontEfnDamage, TheFixtureAndTheBuiltInFontRead)
{
    FontRec* f = font_of(kEfndValid);
    ASSERT_TRUE(font_load_glyphs(state, f));
    EXPECT_EQ(f->ascent, 24);
    EXPECT_EQ(font_glyph(f, 'A')->advance, 20);
    EXPECT_EQ(font_glyph(f, 'B')->advance, 9);
    ASSERT_TRUE(efn_write_simple(home.path().c_str()));
    FontRec* simple = font_get(state, "SIMPLE.EFN");
    ASSERT_TRUE(font_load_glyphs(state, simple)) << font_efn_fault()->what;
    EXPECT_EQ(simple->ascent, 24);
    EXPECT_EQ(simple->descent, 8);
}

TEST_F(TextFontEfnDamage, ADamagedLineFailsTheReadWithItsLine)
{
    struct Case {
        int line;          // from 1, the line replaced
        const char* text;  // null: the line deleted
        int fault_line;
        const char* message;
    } cases[] = {
        {2, "twenty", 2, "base height record: field 1 (base height) \"twenty\" is not a number"},
        {2, "", 2, "base height record: 0 field(s) where 1 belong"},
        {2, "1e300", 2, "field 1 (base height) \"1e300\" is outside -1000000 to 1000000"},
        {2, "-4000000000", 2, "field 1 (base height) \"-4000000000\" is outside"},
        {2, "nan", 2, "field 1 (base height) \"nan\" is not a number"},
        {2, "22x", 2, "field 1 (base height) \"22x\" is not a number"},
        {3, "sixty  'A'", 3, "code record: field 1 (code) \"sixty\" is not a number"},
        {3, "6", 3, "code record: field 1 (code) \"6\" is outside 32 to 126"},
        {3, "1e300  'A'", 3, "field 1 (code) \"1e300\" is outside 32 to 126"},
        {4, "Fabc", 4, "F record: field 1 (x origin) \"abc\" is not a number"},
        {4, "F", 4, "F record: field 1 (x origin) is missing"},
        {4, "F1e300", 4, "field 1 (x origin) \"1e300\" is outside"},
        {4, "F-4000000000", 4, "field 1 (x origin) \"-4000000000\" is outside"},
        {4, "F1 0", 4, "field 1 (x origin) \"1 0\" is not a number"},
        {4, nullptr, 4, "F record: the block's F line is not there"},
        {5, "W2x", 5, "W record: field 1 (advance) \"2x\" is not a number"},
        {5, nullptr, 5, "W record: the block's W line is not there"},
        {6, "X10Y", 6, "point record: field 2 (y) is missing"},
        {6, "X10", 6, "point record: 1 field(s) where 2 belong"},
        {6, "X1e300Y55", 6, "point record: field 1 (x) \"1e300\" is outside"},
        {6, "XnanY55", 6, "point record: field 1 (x) \"nan\" is not a number"},
        {6, "X-4000000000Y55", 6, "point record: field 1 (x) \"-4000000000\" is outside"},
        {6, "X10Y55abc", 6, "point record: field 2 (y) \"55abc\" is not a number"},
        {11, "66  'B'\n66  'B'", 12, "F record: the block's F line is not there"},
        {12, nullptr, 12, "F record: the block's F line is not there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(deleted)");
        std::vector<std::string> lines = kEfndValid;
        if (c.text)
            lines[std::size_t(c.line - 1)] = c.text;
        else
            lines.erase(lines.begin() + (c.line - 1));
        FontRec* f = font_of(lines);
        EXPECT_FALSE(font_load_glyphs(state, f));
        EXPECT_EQ(f->state & 0x01, 0) << "not loaded";
        EXPECT_EQ(font_efn_fault()->line, c.fault_line);
        EXPECT_NE(std::string(font_efn_fault()->what).find(c.message), std::string::npos)
            << font_efn_fault()->what;
        EXPECT_STREQ(font_efn_fault_file(), "small.efn");
    }
}

}  // namespace
