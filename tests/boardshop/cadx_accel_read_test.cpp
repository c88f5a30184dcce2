// ACCEL ASCII reading: the token classes, quoted strings with their escapes
// and length limit, over-long words, line counting, the tables, and the
// walking primitives with numbers in their units.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "cadx/accel_internal.h"
#include "design_fixture.h"
#include "frame/frame.h"

namespace {

// A reader over a text; the file goes with the reader.
struct AccelTextReader {
    AccelTextReader(AppState* app, const std::string& text)
    {
        file = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), file);
        std::rewind(file);
        reader = accel_reader_new(app, file);
    }
    ~AccelTextReader()
    {
        accel_reader_free(reader);
        std::fclose(file);
    }
    AccelTextReader(const AccelTextReader&) = delete;
    AccelTextReader& operator=(const AccelTextReader&) = delete;
    std::FILE* file = nullptr;
    AccelReader* reader = nullptr;
};

struct AccelToken {
    int type;
    std::string text;
    bool operator==(const AccelToken& o) const { return type == o.type && text == o.text; }
};

std::vector<AccelToken> accel_tokens_of(AppState* app, const std::string& text)
{
    AccelTextReader t(app, text);
    std::vector<AccelToken> out;
    for (int guard = 0; guard < 100; ++guard) {
        EXPECT_EQ(accel_lex(t.reader), kAccelOk) << text;
        if (t.reader->type == kAccelTokEnd)
            break;
        out.push_back({t.reader->type, t.reader->text});
    }
    return out;
}

class AccelRead : public design_test::StartedDesign {};

TEST_F(AccelRead, TokenClassesAndEscapes)
{
    constexpr int W = kAccelTokWord, S = kAccelTokString, I = kAccelTokInteger, R = kAccelTokReal;
    constexpr int O = kAccelTokOpen, C = kAccelTokClose;
    struct Case {
        const char* name;
        std::string text;
        std::vector<AccelToken> tokens;
    };
    const Case cases[] = {
        {"integers", "12 - +-3", {{I, "12"}, {I, "-"}, {I, "+-3"}}},
        {"reals", "1.5 1.2.3 .", {{R, "1.5"}, {R, "1.2.3"}, {R, "."}}},
        {"attached letters make words", "1e5 5mil 1.5x", {{W, "1e5"}, {W, "5mil"}, {W, "1.5x"}}},
        {"parentheses end words", "(PT 1 2)", {{O, "("}, {W, "PT"}, {I, "1"}, {I, "2"}, {C, ")"}}},
        {"tab is no gap", "a\tb c", {{W, "a\tb"}, {W, "c"}}},
        {"gaps of every kind", "\r\n a\r\rb\n", {{W, "a"}, {W, "b"}}},
        {"escaped quote", "\"a\\\"b\"", {{S, "a\"b"}}},
        {"escaped backslash", "\"a\\\\\"x", {{S, "a\\"}, {W, "x"}}},
        {"other escapes kept", "\"a\\nb\"", {{S, "a\\nb"}}},
        {"string next to words", "x\"y z\"(", {{W, "x\"y"}, {W, "z\""}, {O, "("}}},
        {"empty string", "\"\" 1", {{S, ""}, {I, "1"}}},
        {"word ends with the file", "ZZ", {{W, "ZZ"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accel_tokens_of(state, c.text), c.tokens) << c.name;
}

TEST_F(AccelRead, LongStringKeepsItsLastCharacterAndIsFlagged)
{
    std::string body;
    for (int i = 0; i < 600; ++i)
        body += char('a' + i % 26);
    AccelTextReader t(state, "\"" + body + "\" next");
    ASSERT_EQ(accel_lex(t.reader), kAccelOk);
    EXPECT_EQ(t.reader->type, kAccelTokString);
    const std::string text = t.reader->text;
    ASSERT_EQ(text.size(), 509u);
    EXPECT_EQ(text.substr(0, 508), body.substr(0, 508));
    EXPECT_EQ(text.back(), body.back());
    EXPECT_EQ(t.reader->text_cut, 1);
    ASSERT_EQ(accel_lex(t.reader), kAccelOk);
    EXPECT_STREQ(t.reader->text, "next");
}

TEST_F(AccelRead, LongWordIsCutFlaggedAndReadingGoesOn)
{
    const std::string fits(510, 'w');
    {
        AccelTextReader t(state, fits + " x");
        ASSERT_EQ(accel_lex(t.reader), kAccelOk);
        EXPECT_EQ(std::string(t.reader->text), fits);
        EXPECT_EQ(t.reader->text_cut, 0);
    }
    AccelTextReader t(state, std::string(800, 'w') + "(PT");
    ASSERT_EQ(accel_lex(t.reader), kAccelOk);
    EXPECT_EQ(t.reader->type, kAccelTokWord);
    EXPECT_EQ(std::string(t.reader->text), fits);
    EXPECT_EQ(t.reader->text_cut, 1);
    ASSERT_EQ(accel_lex(t.reader), kAccelOk);
    EXPECT_EQ(t.reader->type, kAccelTokOpen);
    ASSERT_EQ(accel_lex(t.reader), kAccelOk);
    EXPECT_STREQ(t.reader->text, "PT");
}

TEST_F(AccelRead, LineEndsOfEveryKindCountOnce)
{
    struct Case {
        const char* name;
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"LF", "a\nb\nc", 3},
        {"CR LF", "a\r\nb\r\nc", 3},
        {"CR", "a\rb\rc", 3},
        {"CR LF inside a string", "\"x\r\ny\" c", 2},
    };
    for (const Case& c : cases) {
        AccelTextReader t(state, c.text);
        do
            ASSERT_EQ(accel_lex(t.reader), kAccelOk);
        while (t.reader->type != kAccelTokEnd && std::string(t.reader->text) != "c");
        EXPECT_EQ(t.reader->line, c.line) << c.name;
    }
}

TEST_F(AccelRead, StringCutByTheEndOfTheFileIsAnError)
{
    {
        plat::expect_box("The file ends inside a quoted text (line 3)", plat::IDOK);
        AccelTextReader t(state, "a\r\n\r\n\"abc");
        ASSERT_EQ(accel_lex(t.reader), kAccelOk);
        EXPECT_EQ(accel_lex(t.reader), kAccelError);
        EXPECT_STREQ(t.reader->text, "abc");
    }
    {
        plat::expect_box("The file ends inside a quoted text (line 1)", plat::IDOK);
        AccelTextReader t(state, "\"ab\\");
        EXPECT_EQ(accel_lex(t.reader), kAccelError);
    }
    plat::expect_box("The file ends after an opening quote (line 2)", plat::IDOK);
    AccelTextReader t(state, "x\n\"");
    ASSERT_EQ(accel_lex(t.reader), kAccelOk);
    EXPECT_EQ(accel_lex(t.reader), kAccelError);
    EXPECT_EQ(t.reader->type, kAccelTokEnd);
}

TEST_F(AccelRead, TablesFindWordsWithoutRegardToCase)
{
    EXPECT_EQ(accel_object_index("pt"), kAoPt);
    EXPECT_EQ(accel_object_index("PadStyleDef"), kAoPadstyledef);
    EXPECT_EQ(accel_object_index("ALTS"), 0);
    EXPECT_EQ(accel_object_index("ZZOBJEND"), kAccelObjUnknown);
    EXPECT_EQ(accel_object_index("NOSUCHOBJECT"), 281);
    EXPECT_EQ(accel_keyword_index("mm"), kAkMm);
    EXPECT_EQ(accel_keyword_index("ZZKEYEND"), 152);
    EXPECT_EQ(accel_keyword_index("VERTPOUR"), 149);
    EXPECT_STREQ(accel_object_name(kAoWorkspacesize), "WORKSPACESIZE");
    EXPECT_STREQ(accel_object_name(kAoViastyleref), "VIASTYLEREF");
    EXPECT_STREQ(accel_object_name(kAoDimextlinegraphics), "DIMEXTLINEGRAPHICS");
    EXPECT_STREQ(accel_keyword_name(kAkThrm4_45), "THRM4_45");
    EXPECT_STREQ(accel_keyword_name(kAkTangoproAscii), "TANGOPRO_ASCII");
    // every word finds its own position
    for (int i = 0; i < kAccelObjUnknown; ++i)
        EXPECT_EQ(accel_object_index(accel_object_name(i)), i) << accel_object_name(i);
    for (int i = 0; i < kAccelKeyUnknown; ++i)
        EXPECT_EQ(accel_keyword_index(accel_keyword_name(i)), i) << accel_keyword_name(i);
}

TEST_F(AccelRead, ObjectsAreFoundClosedAndSkipped)
{
    int index = -1;
    {
        AccelTextReader t(state, "ACCEL_ASCII \"board.pcb\"\n");
        ASSERT_EQ(accel_read_keyword(t.reader, &index), kAccelOk);
        EXPECT_EQ(index, kAkAccelAscii);
        EXPECT_EQ(accel_next_object(t.reader, &index), kAccelError);
    }
    {
        AccelTextReader t(state, "(LIBRARY () (PADSTYLEDEF \"x\" (a (b)) ) 7 (VIA)) (NET");
        ASSERT_EQ(accel_next_object(t.reader, &index), kAccelOk);
        EXPECT_EQ(index, kAoLibrary);
        EXPECT_EQ(accel_next_object(t.reader, &index), kAccelUnexpected);  // "()" ends the enclosing object
        ASSERT_EQ(accel_next_object(t.reader, &index), kAccelOk);
        EXPECT_EQ(index, kAoPadstyledef);
        ASSERT_EQ(accel_skip_object(t.reader), kAccelOk);
        ASSERT_EQ(accel_next_object(t.reader, &index), kAccelOk);  // 7 is passed over
        EXPECT_EQ(index, kAoVia);
        ASSERT_EQ(accel_close_object(t.reader), kAccelOk);
        EXPECT_EQ(accel_next_object(t.reader, &index), kAccelUnexpected);
        EXPECT_EQ(accel_close_object(t.reader), kAccelOk);  // stands on the closing parenthesis
        ASSERT_EQ(accel_next_object(t.reader, &index), kAccelOk);
        EXPECT_EQ(index, kAoNet);
        EXPECT_EQ(accel_skip_object(t.reader), kAccelError);
    }
    {
        AccelTextReader t(state, "(noSuch) (PT 1 2) (WIDTH 3) 4 (LINE");
        ASSERT_EQ(accel_next_object(t.reader, &index), kAccelOk);
        EXPECT_EQ(index, kAccelObjUnknown);
        ASSERT_EQ(accel_close_object(t.reader), kAccelOk);
        EXPECT_EQ(accel_expect_object(t.reader, kAoPt), kAccelOk);
        ASSERT_EQ(accel_close_object(t.reader), kAccelOk);
        EXPECT_EQ(accel_expect_one_of(t.reader, kAoPt, kAoLine), kAccelUnexpected);
        ASSERT_EQ(accel_close_object(t.reader), kAccelOk);
        EXPECT_EQ(accel_expect_object(t.reader, kAoLine), kAccelUnexpected);  // 4 is no "("
        EXPECT_EQ(accel_expect_one_of(t.reader, kAoPt, kAoLine), kAccelOk);
        EXPECT_EQ(accel_expect_object(t.reader, kAoLine), kAccelError);
    }
}

TEST_F(AccelRead, NumbersTakeTheirUnitWord)
{
    std::int32_t x = 0, y = 0;
    {
        AccelTextReader t(state, "(PT 10 20 MM) (WIDTH 10 MIL) (WIDTH 2.5 inch) (RADIUS -1.5)");
        ASSERT_EQ(accel_expect_object(t.reader, kAoPt), kAccelOk);
        ASSERT_EQ(accel_read_point(t.reader, &x, &y), kAccelOk);
        EXPECT_EQ(x, 127000);
        EXPECT_EQ(y, 10000000);
        EXPECT_EQ(t.reader->type, kAccelTokClose);
        ASSERT_EQ(accel_close_object(t.reader), kAccelOk);
        ASSERT_EQ(accel_expect_object(t.reader, kAoWidth), kAccelOk);
        ASSERT_EQ(accel_read_number(t.reader, &x), kAccelOk);
        EXPECT_EQ(x, 127000);
        ASSERT_EQ(accel_close_object(t.reader), kAccelOk);
        ASSERT_EQ(accel_expect_object(t.reader, kAoWidth), kAccelOk);
        ASSERT_EQ(accel_read_number(t.reader, &x), kAccelOk);  // any word is consumed, in the file unit
        EXPECT_EQ(x, 31750);
        EXPECT_EQ(t.reader->type, kAccelTokClose);
        ASSERT_EQ(accel_close_object(t.reader), kAccelOk);
        t.reader->unit = kAccelUnitMm;
        ASSERT_EQ(accel_expect_object(t.reader, kAoRadius), kAccelOk);
        ASSERT_EQ(accel_read_number(t.reader, &x), kAccelOk);
        EXPECT_EQ(x, -750000);
    }
    {
        AccelTextReader t(state, "5mil \"7\" 1.5 8 1e5");
        plat::expect_box("Not a number: \"5mil\" in line 1.", plat::IDOK);
        EXPECT_EQ(accel_read_number(t.reader, &x), kAccelError);
        plat::expect_box("Not a number: \"7\" in line 1.", plat::IDOK);
        EXPECT_EQ(accel_read_number(t.reader, &x), kAccelError);
        ASSERT_EQ(accel_read_point(t.reader, &x, &y), kAccelOk);
        EXPECT_EQ(x, 19050);
        EXPECT_EQ(y, 101600);
        EXPECT_EQ(t.reader->type, kAccelTokEnd);  // the word after a number is taken for its unit
    }
}

// A coordinate beyond what the database holds, in the file's unit or its
// own, is refused with its line: never clamped to the limit.
TEST_F(AccelRead, NumbersBeyondTheDatabaseAreRefused)
{
    struct Case {
        const char* text;
        std::int32_t value;  // 0: refused, the value untouched
        const char* box;
    };
    const Case cases[] = {
        {"56299 x", 714997300, nullptr},
        {"56300 x", 0, "A number beyond the design's range: \"56300\" in line 1."},
        {"1430 mm", 715000000, nullptr},
        {"1430.001 mm", 0, "A number beyond the design's range: \"1430.001\" in line 1."},
        {"100000000000000000000 x", 0, "A number beyond the design's range: \"100000000000000000000\" in line 1."},
        {"-4000000000 x", 0, "A number beyond the design's range: \"-4000000000\" in line 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AccelTextReader t(state, c.text);
        std::int32_t x = 7;
        if (c.box)
            plat::expect_box(c.box, plat::IDOK);
        EXPECT_EQ(accel_read_number(t.reader, &x), c.box ? kAccelError : kAccelOk);
        EXPECT_EQ(x, c.box ? 7 : c.value);
        EXPECT_TRUE(plat::unused_expectations().empty());
    }
}

TEST_F(AccelRead, ValuesOfEveryKind)
{
    AccelTextReader t(state,
                      "12 1.5 99999999999 - \"name\" TRUE FALSE yes 90.5 +-1 " + std::string("1") +
                          std::string(400, '0') + " 2 \"s\" w (WIDTH 17) (WIDTH 17 MIL)");
    std::int32_t n = 0;
    ASSERT_EQ(accel_read_integer(t.reader, &n), kAccelOk);
    EXPECT_EQ(n, 12);
    // a value of the wrong kind is reported with its line
    plat::expect_box("Not a whole number: \"1.5\" in line 1.", plat::IDOK);
    EXPECT_EQ(accel_read_integer(t.reader, &n), kAccelError);  // a real
    plat::expect_box("A number out of range: \"99999999999\" in line 1.", plat::IDOK);
    EXPECT_EQ(accel_read_integer(t.reader, &n), kAccelError);  // beyond 32 bits
    plat::expect_box("Not a whole number: \"-\" in line 1.", plat::IDOK);
    EXPECT_EQ(accel_read_integer(t.reader, &n), kAccelError);  // a sign alone
    char text[8];
    ASSERT_EQ(accel_read_string(t.reader, text, sizeof text), kAccelOk);
    EXPECT_STREQ(text, "name");
    int flag = -1;
    ASSERT_EQ(accel_read_bool(t.reader, &flag), kAccelOk);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(accel_read_bool(t.reader, &flag), kAccelOk);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(accel_read_bool(t.reader, &flag), kAccelError);
    double angle = 0;
    ASSERT_EQ(accel_read_angle(t.reader, &angle), kAccelOk);
    EXPECT_DOUBLE_EQ(angle, 90.5);
    plat::expect_box("Not a rotation: \"+-1\" in line 1.", plat::IDOK);
    EXPECT_EQ(accel_read_angle(t.reader, &angle), kAccelError);  // does not scan
    plat::expect_box("Not a rotation: \"1" + std::string(39, '0') + "\" in line 1.", plat::IDOK);
    EXPECT_EQ(accel_read_angle(t.reader, &angle), kAccelError);  // not finite
    EXPECT_EQ(accel_read_string(t.reader, text, sizeof text), kAccelError);  // a number
    ASSERT_EQ(accel_read_token_text(t.reader, text, 2), kAccelOk);  // cut to the buffer
    EXPECT_STREQ(text, "s");
    ASSERT_EQ(accel_read_token_text(t.reader, text, sizeof text), kAccelOk);
    EXPECT_STREQ(text, "w");
    int first = -1, second = -2;
    ASSERT_EQ(accel_expect_object(t.reader, kAoWidth), kAccelOk);
    ASSERT_EQ(accel_read_width_aperture(t.reader, &first), kAccelOk);
    ASSERT_EQ(accel_close_object(t.reader), kAccelOk);
    ASSERT_EQ(accel_expect_object(t.reader, kAoWidth), kAccelOk);
    ASSERT_EQ(accel_read_width_aperture(t.reader, &second), kAccelOk);
    ASSERT_EQ(accel_close_object(t.reader), kAccelOk);
    EXPECT_EQ(first, second);
    EXPECT_EQ(apt_table_find_or_add_shape(state->apertures, 1, 215900, 215900, 0.0, nullptr, nullptr), first);
    EXPECT_EQ(accel_read_token_text(t.reader, text, sizeof text), kAccelError);
}

TEST_F(AccelRead, ResetStartsOverOnTheStream)
{
    AccelTextReader t(state, "a\nb \"");
    ASSERT_EQ(accel_lex(t.reader), kAccelOk);
    ASSERT_EQ(accel_lex(t.reader), kAccelOk);
    EXPECT_EQ(t.reader->line, 2);
    std::rewind(t.file);
    accel_reader_reset(t.reader, t.file);
    EXPECT_EQ(t.reader->line, 1);
    EXPECT_EQ(t.reader->chars_since_step, 0);
    ASSERT_EQ(accel_lex(t.reader), kAccelOk);
    EXPECT_STREQ(t.reader->text, "a");
    EXPECT_EQ(t.reader->chars_since_step, 2);
}

}  // namespace
