// GenCAD reader: keyword tables, layer prefixes, the tokenizer, whole-line
// reading and line numbers, the record parser's fields by keyword and section,
// format errors and units.
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "cadx/gencad_internal.h"
#include "design_fixture.h"
#include "plat/testdriver.h"

namespace {

class GencadRead : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        gencad_units_reset();
    }
    void TearDown() override
    {
        done();
        gencad_units_reset();
        design_test::StartedDesign::TearDown();
    }
    GencadReader* over(const std::string& text)
    {
        done();
        file = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), file);
        std::rewind(file);
        reader = gencad_reader_new(state, file);
        return reader;
    }
    // the first line of the text parsed in the section; quiet unless asked
    int parse(const std::string& line, int section, GencadRecord* rec, bool quiet = true)
    {
        over(line + "\n");
        reader->quiet = quiet ? 1 : 0;
        EXPECT_EQ(gencad_next_line(reader), 1) << line;
        return gencad_parse_record(reader, section, rec);
    }
    void done()
    {
        if (!file)
            return;
        gencad_reader_free(reader);
        reader = nullptr;
        std::fclose(file);
        file = nullptr;
    }
    std::FILE* file = nullptr;
    GencadReader* reader = nullptr;
};

TEST_F(GencadRead, KeywordTablesLookUpIgnoringCaseAndNameTheirSentinels)
{
    EXPECT_EQ(gencad_section_code("$header"), kGcHeader);
    EXPECT_EQ(gencad_section_code("$CHANGES"), kGcChanges);
    EXPECT_EQ(gencad_section_code("$ENDHEADER"), kGcNoSection);
    EXPECT_EQ(gencad_section_end_code("$EndRoutes"), kGcRoutes);
    EXPECT_EQ(gencad_record_code("intertrack"), kGcIntertrack);
    EXPECT_EQ(gencad_record_code("INSERT"), kGcInsert);
    EXPECT_EQ(gencad_record_code("VOLTS"), kGcVolts);
    EXPECT_EQ(gencad_record_code("VOLT"), kGcNoKeyword);
    EXPECT_EQ(gencad_record_code(nullptr), kGcNoKeyword);
    EXPECT_EQ(gencad_unit_code("userMM"), kGcUserMm);
    EXPECT_EQ(gencad_flip_code("flip"), 1);
    EXPECT_EQ(gencad_side_code("SOLDERPASTE_TOP"), kGcSidePasteTop);
    EXPECT_EQ(gencad_pad_shape_code("finger"), kGcPadFinger);
    EXPECT_EQ(gencad_mirror_code("MIRRORY"), 2);
    // every word of a table finds its own index
    for (int i = 0; i < kGcKeywordCount; ++i)
        EXPECT_EQ(gencad_record_code(gencad_record_name(i)), i) << i;
    for (int i = 0; i < kGcSectionCount; ++i) {
        EXPECT_EQ(gencad_section_code(gencad_section_name(i)), i);
        EXPECT_EQ(gencad_section_end_code(gencad_section_end_name(i)), i);
    }
    EXPECT_STREQ(gencad_record_name(kGcNoKeyword), "KEYWORD_NO_KEY");
    EXPECT_STREQ(gencad_record_name(kGcIntertrack), "INTERTRACK");
    EXPECT_STREQ(gencad_section_name(kGcNoSection), "SECTION_START_NO_KEY");
    EXPECT_STREQ(gencad_section_end_name(kGcNoSection), "SECTION_END_NO_KEY");
    EXPECT_STREQ(gencad_unit_name(kGcUnitCount), "GC_UNIT_NO_KEY");
    EXPECT_STREQ(gencad_flip_name(kGcFlipCount), "FLIP_NO_KEY");
    EXPECT_STREQ(gencad_side_name(kGcSideNone), "LAYER_NO_KEY");
    EXPECT_STREQ(gencad_prefix_name(kGcPrefixNone), "LAYER_PRFX_NO_KEY");
    EXPECT_STREQ(gencad_pad_shape_name(kGcPadShapeCount), "PAD_NO_KEY");
    EXPECT_STREQ(gencad_mirror_name(kGcMirrorCount), "MIRROR_NO_KEY");
    EXPECT_STREQ(gencad_pad_shape_name(kGcPadRectangular), "RECTANGULAR");
}

TEST_F(GencadRead, LayerPrefixesNeedADigitAndPreferTheLongerWord)
{
    struct Case {
        const char* name;
        int prefix;
        std::int32_t number;
    } const cases[] = {
        {"LAYERSET2", kGcPrefixLayerset, 2}, {"LAYER2", kGcPrefixLayer, 2},   {"LAYERX", kGcPrefixNone, 0},
        {"inner12", kGcPrefixInner, 12},     {"INNER", kGcPrefixNone, 0},     {"INNERA", kGcPrefixNone, 0},
        {"GROUND3x", kGcPrefixNone, 0},    {"POWER0", kGcPrefixPower, 0},   {"TOP", kGcPrefixNone, 0},
        {"LAYERSET", kGcPrefixNone, 0},      {"LAYER-1", kGcPrefixNone, 0},
    };
    for (const Case& c : cases) {
        std::int32_t number = -7;
        EXPECT_EQ(gencad_layer_prefix(c.name, &number), c.prefix) << c.name;
        EXPECT_EQ(number, c.number) << c.name;
    }
}

TEST_F(GencadRead, TokensAreTypedAndQuotedTokensKeepTheirBlanks)
{
    GencadRecord rec{};
    over("  first\tword \"quoted word\" 12 -3 1.5 1.5e3 1.5E3 12e - \"\" \"open\r\n");
    ASSERT_EQ(gencad_next_line(reader), 1);
    struct Want {
        const char* text;
        int type;
    } const want[] = {{"first\tword", kGcTokWord}, {"quoted word", kGcTokWord}, {"12", kGcTokInt},
                      {"-3", kGcTokInt},       {"1.5", kGcTokReal},         {"1.5e3", kGcTokReal},
                      {"1.5E3", kGcTokWord},   {"12e", kGcTokInt},          {"-", kGcTokInt},
                      {"", kGcTokInt},         {"\"open", kGcTokWord}};
    // "first<tab>word" is one token: a tab does not separate
    ASSERT_EQ(reader->token_count, 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_STREQ(reader->texts[i], want[i].text) << i;
        EXPECT_EQ(reader->types[i], want[i].type) << i;
    }
    // the line end (CR LF) is no part of the line
    EXPECT_STREQ(reader->raw, "  first\tword \"quoted word\" 12 -3 1.5 1.5e3 1.5E3 12e - \"\" \"open");
    EXPECT_EQ(gencad_parse_record(reader, kGcHeader, &rec), 0);
    EXPECT_EQ(rec.kind, kGcKindRecord);
    EXPECT_EQ(rec.keyword, kGcNoKeyword);
}

TEST_F(GencadRead, LinesAreReadWholeCountedAndTheLastNeedsNoLineFeed)
{
    std::string longline = "LINE";
    for (int i = 0; i < 18; ++i)
        longline += " " + std::string(14, char('a' + i));
    longline += " last";  // 20 words in all: the 20th is dropped
    ASSERT_GT(longline.size(), 253u);
    over("\n   \nA 1\n" + longline + "\nB\nC no line feed");
    ASSERT_EQ(gencad_next_token(reader), 1);
    EXPECT_STREQ(reader->token, "A");
    EXPECT_EQ(reader->line_number, 4);  // two empty lines were counted
    ASSERT_EQ(gencad_next_token(reader), 1);
    EXPECT_STREQ(reader->token, "1");
    EXPECT_EQ(reader->token_type, kGcTokInt);
    ASSERT_EQ(gencad_next_line(reader), 1);
    EXPECT_EQ(reader->line_number, 5);
    EXPECT_EQ(reader->token_count, kGcMaxTokens);
    EXPECT_EQ(reader->cursor, -1);
    EXPECT_STREQ(reader->token, "LINE");
    EXPECT_EQ(std::string(reader->texts[18]), std::string(14, 'r'));
    EXPECT_EQ(std::string(reader->raw), longline);
    ASSERT_EQ(gencad_next_line(reader), 1);
    EXPECT_STREQ(reader->token, "B");
    EXPECT_EQ(reader->bytes, static_cast<std::int64_t>(1 + 4 + 4 + longline.size() + 1 + 2));
    // "C" has no line feed: read all the same, then the end (a check of the
    // whole file tells a file cut short by it)
    ASSERT_EQ(gencad_next_line(reader), 1);
    EXPECT_STREQ(reader->token, "C");
    EXPECT_EQ(reader->unended, 1);
    EXPECT_EQ(reader->eof, 0);
    EXPECT_EQ(gencad_next_line(reader), 0);
    EXPECT_EQ(reader->eof, 1);
    EXPECT_EQ(reader->token_type, 0);
    EXPECT_EQ(reader->line_number, 7);
    gencad_reader_reset(reader);
    EXPECT_EQ(reader->line_number, 1);
    EXPECT_EQ(reader->eof, 0);
    EXPECT_EQ(reader->unended, 0);
}

TEST_F(GencadRead, RecordsFillTheirFieldsBySection)
{
    GencadRecord r{};
    // ARC: six numbers; eight with the ellipse's sizes; seven is an error
    ASSERT_EQ(parse("ARC 1 2 3 4 5 6", kGcBoard, &r), 0);
    EXPECT_EQ(r.extra, 0);
    EXPECT_EQ(r.pt1.x, 12700);
    EXPECT_EQ(r.pt3.y, 6 * 12700);
    ASSERT_EQ(parse("ARC 1 2 3 4 5 6 7 8", kGcBoard, &r), 0);
    EXPECT_EQ(r.extra, 1);
    EXPECT_EQ(r.size1, 7 * 12700);
    EXPECT_EQ(r.size2, 8 * 12700);
    EXPECT_EQ(parse("ARC 1 2 3 4 5 6 7", kGcBoard, &r), 1);
    // exponents: lower case is a number, upper case a word
    ASSERT_EQ(parse("LINE 1.5e3 0 0 0", kGcBoard, &r), 0);
    EXPECT_EQ(r.pt1.x, 1500 * 12700);
    EXPECT_EQ(parse("LINE 1.5E3 0 0 0", kGcBoard, &r), 1);
    // numbers without a digit have no value
    for (const char* line : {"LINE - 0 0 0", "LINE e 0 0 0", "LINE \"\" 0 0 0", "PINCOUNT -"})
        EXPECT_EQ(parse(line, kGcBoard, &r), 1) << line;
    // a number is read whole: a trailing letter is no part of one
    EXPECT_EQ(parse("PINCOUNT 12e", kGcShapes, &r), 1);
    ASSERT_EQ(parse("PINCOUNT 12", kGcShapes, &r), 0);
    EXPECT_EQ(r.count, 12);
    EXPECT_EQ(parse("PINCOUNT 1.5", kGcShapes, &r), 1);  // an integer only
    // ATTRIBUTE: the value defaults to a blank
    ASSERT_EQ(parse("ATTRIBUTE cat key", kGcHeader, &r), 0);
    EXPECT_STREQ(r.text3, " ");
    ASSERT_EQ(parse("ATTRIBUTE cat key \"a value\"", kGcHeader, &r), 0);
    EXPECT_STREQ(r.text3, "a value");
    EXPECT_EQ(parse("ATTRIBUTE cat", kGcHeader, &r), 1);
    // ARTWORK by section
    ASSERT_EQ(parse("ARTWORK silk TOP", kGcBoard, &r), 0);
    EXPECT_STREQ(r.text_a, "TOP");
    EXPECT_EQ(parse("ARTWORK silk", kGcBoard, &r), 1);
    ASSERT_EQ(parse("ARTWORK a1 10 20 90 0", kGcShapes, &r), 0);
    EXPECT_EQ(r.extra, 1);
    EXPECT_EQ(r.pt1.y, 20 * 12700);
    EXPECT_DOUBLE_EQ(r.angle, 90.0);
    EXPECT_STREQ(r.text_a, "0");
    EXPECT_EQ(parse("ARTWORK a1 10 20 90 0", kGcComponents, &r), 1);
    ASSERT_EQ(parse("ARTWORK a1 10 20 90 0 FLIP", kGcComponents, &r), 0);
    EXPECT_STREQ(r.text_b, "FLIP");
    EXPECT_EQ(parse("ARTWORK a1", kGcRoutes, &r), 1);
    // PAD: "$PADS" with its size; "$PADSTACKS" short lines carry nothing
    ASSERT_EQ(parse("PAD p1 ROUND -1", kGcPads, &r), 0);
    EXPECT_EQ(r.size1, -12700);
    // a padstack's PAD without its rotation and mirror is a record cut short
    EXPECT_EQ(parse("PAD p1 TOP", kGcPadstacks, &r), 1);
    EXPECT_EQ(parse("PAD p1 TOP 45", kGcPadstacks, &r), 1);
    ASSERT_EQ(parse("PAD p1 TOP 45 0", kGcPadstacks, &r), 0);
    EXPECT_STREQ(r.text1, "p1");
    EXPECT_STREQ(r.text_a, "TOP");
    EXPECT_DOUBLE_EQ(r.angle, 45.0);
    EXPECT_STREQ(r.text_b, "0");
    EXPECT_EQ(parse("PAD p1 TOP 45 0", kGcShapes, &r), 1);
    // PIN: eight tokens
    ASSERT_EQ(parse("PIN 1 ps1 -10 20.5 TOP 270 0", kGcShapes, &r), 0);
    EXPECT_EQ(r.pt1.x, -10 * 12700);
    EXPECT_EQ(r.pt1.y, 260350);
    EXPECT_STREQ(r.text_b, "0");
    EXPECT_EQ(parse("PIN 1 ps1 -10 20 TOP 270", kGcShapes, &r), 1);
    // TEXT: the box is optional
    ASSERT_EQ(parse("TEXT 1 2 50 90 0 TOP \"R 1\"", kGcComponents, &r), 0);
    EXPECT_EQ(r.size1, 50 * 12700);
    EXPECT_STREQ(r.text1, "R 1");
    EXPECT_EQ(r.size2, 0);
    ASSERT_EQ(parse("TEXT 1 2 50 90 0 TOP R1 3 4 100 60", kGcComponents, &r), 0);
    EXPECT_EQ(r.pt2.x, 3 * 12700);
    EXPECT_EQ(r.size3, 60 * 12700);
    // a field deleted is a record cut short, with the box or without it
    for (const char* line : {"TEXT 1 2 50 90", "TEXT 1 2 50 90 0 TOP", "TEXT 1 2 50 90 0 TOP R1 3 4 100",
                             "TEXT 1 2 50 0 TOP R1 3 4 100 60", "TEXT 1 2 50 90 0 TOP R1 3"})
        EXPECT_EQ(parse(line, kGcComponents, &r), 1) << line;
    // TRACK by section
    ASSERT_EQ(parse("TRACK t1 12", kGcTracks, &r), 0);
    EXPECT_EQ(r.size1, 12 * 12700);
    ASSERT_EQ(parse("TRACK t1", kGcRoutes, &r), 0);
    EXPECT_EQ(parse("TRACK t1", kGcTracks, &r), 1);
    EXPECT_EQ(parse("TRACK t1", kGcPads, &r), 1);
    // VIA, UNITS, MECHANICAL, SHAPE
    ASSERT_EQ(parse("VIA vp 1 2 ALL 15 v1", kGcRoutes, &r), 0);
    EXPECT_STREQ(r.text_a, "ALL");
    EXPECT_EQ(r.size1, 15 * 12700);
    EXPECT_STREQ(r.text2, "v1");
    ASSERT_EQ(parse("UNITS USER 1000", kGcHeader, &r), 0);
    EXPECT_EQ(r.extra, 1);
    EXPECT_EQ(r.count, 1000);
    EXPECT_EQ(parse("UNITS USER x", kGcHeader, &r), 1);
    ASSERT_EQ(parse("MECHANICAL m1 FHOLE", kGcMech, &r), 0);
    EXPECT_STREQ(r.text2, "FHOLE");
    ASSERT_EQ(parse("SHAPE s1", kGcShapes, &r), 0);
    EXPECT_EQ(parse("SHAPE s1 0", kGcComponents, &r), 1);
    ASSERT_EQ(parse("SHAPE s1 MIRRORX FLIP", kGcComponents, &r), 0);
    EXPECT_STREQ(r.text_b, "FLIP");
    // POWERPIN, NAILLOC, TESTPAD
    ASSERT_EQ(parse("TESTPIN t 1 2 a b c d TOP", kGcTestpins, &r), 0);
    EXPECT_STREQ(r.text5, "d");
    EXPECT_STREQ(r.text_a, "TOP");
    ASSERT_EQ(parse("NAILLOC n s 1 2 a b c TOP", kGcRoutes, &r), 0);
    EXPECT_STREQ(r.text3, "a");
    ASSERT_EQ(parse("TESTPAD t 1 2 90 0 x", kGcRoutes, &r), 0);
    EXPECT_STREQ(r.text2, "x");
    // mirror, flip and layer words are words of their tables; a quote the
    // line does not close is a line cut inside a text
    for (const auto& [line, section] :
         {std::pair{"PIN 1 p 0 0 TOPX 0 0", kGcShapes}, {"PIN 1 p 0 0 TOP 0 x0", kGcShapes},
          {"SHAPE s1 MIRRORZ FLIP", kGcComponents}, {"SHAPE s1 0 FLOP", kGcComponents},
          {"PAD p1 TOP 45 1e300", kGcPadstacks}, {"TEXT 1 2 50 90 0 SILK R1", kGcComponents},
          {"VIA vp 1 2 AL 15 v1", kGcRoutes}, {"COMPONENT \"R1", kGcComponents},
          {"TEXT 1 2 50 90 0 TOP \"R 1", kGcComponents}})
        EXPECT_EQ(parse(line, section, &r), 1) << line;
    for (const auto& [line, section] :
         {std::pair{"PIN 1 p 0 0 inner2 0 MIRRORY", kGcShapes}, {"SHAPE s1 mirrorx flip", kGcComponents},
          {"PAD p1 LAYERSET2 45 0", kGcPadstacks}, {"TEXT 1 2 50 90 MIRRORX SOLDERMASK_BOTTOM R1", kGcComponents}})
        EXPECT_EQ(parse(line, section, &r), 0) << line;
    // section words whatever the section
    ASSERT_EQ(parse("$ENDBOARD", kGcPads, &r), 0);
    EXPECT_EQ(r.kind, kGcKindEnd);
    EXPECT_EQ(r.section_end, kGcBoard);
    EXPECT_EQ(r.keyword, kGcNoKeyword);
    ASSERT_EQ(parse("$pads extra words", kGcBoard, &r), 0);
    EXPECT_EQ(r.kind, kGcKindStart);
    EXPECT_EQ(r.section_start, kGcPads);
}

TEST_F(GencadRead, FormatErrorsQuoteTheLineAndItsNumber)
{
    GencadRecord r{};
    over("$HEADER\nGENCAD 1.4\nUNITS INCH\n\nLINE 1 2 x 4\n");
    reader->quiet = 0;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(gencad_next_line(reader), 1);
        ASSERT_EQ(gencad_parse_record(reader, kGcHeader, &r), 0);
    }
    ASSERT_EQ(gencad_next_line(reader), 1);
    plat::expect_box("Format error in line 6 of the GenCAD file:\nLINE 1 2 x 4", plat::IDOK);
    EXPECT_EQ(gencad_parse_record(reader, kGcBoard, &r), 1);
    // quiet: nothing shown
    reader->quiet = 1;
    EXPECT_EQ(gencad_parse_record(reader, kGcBoard, &r), 1);
}

TEST_F(GencadRead, UnitsSetUnitAndScale)
{
    struct Case {
        const char* line;
        int result;
        std::int32_t ten;  // 10 file units in database units
    } const cases[] = {
        {"UNITS INCH", 0, 10 * 12700000},   {"UNITS MM", 0, 10 * 500000},    {"UNITS MM100", 0, 50000},
        {"UNITS THOU", 0, 10 * 12700},      {"UNITS USER 1000", 0, 127000},  {"UNITS USERM 100", 0, 500000},
        {"UNITS USERMM 100", 0, 50000},     {"UNITS USER 0", 1, 0},          {"UNITS USERM", 1, 0},
        {"UNITS FURLONG", 0, -1},
    };
    for (const Case& c : cases) {
        gencad_units_reset();
        g_gencad_units.scale = 3.0;  // every record starts again from 1.0
        GencadRecord r{};
        ASSERT_EQ(parse(c.line, kGcHeader, &r), 0) << c.line;
        EXPECT_EQ(gencad_units_apply(&r), c.result) << c.line;
        if (c.result)
            continue;
        const std::int32_t ten = c.ten < 0 ? 10 * 12700 : c.ten;  // unknown words keep mils
        EXPECT_EQ(gencad_to_db(10.0), ten) << c.line;
    }
}

}  // namespace

namespace {

// A GenCAD file of the given body lines after a valid header section, padded
// with comment-free blank lines up to the total line count.
std::string gencad_text(const std::string& body, int total_lines)
{
    std::string text = "$HEADER\nGENCAD 1.4\nUNITS INCH\n$ENDHEADER\n" + body;
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    for (; lines < total_lines; ++lines)
        text += "\n";
    return text;
}

TEST_F(GencadRead, CheckTakesFilesWithTwoSectionsAndNoFormatErrorInTheirFirstLines)
{
    const std::string board = "$BOARD\nLINE 0 0 1 0\n$ENDBOARD\n";
    struct Case {
        const char* name;
        std::string text;
        int taken;
    } const cases[] = {
        {"short file", gencad_text(board, 10), 1},
        {"long file", gencad_text(board, 400), 1},
        {"one section", gencad_text("", 300), 0},
        // a file of sections with a record that does not read: a damaged
        // GenCAD file, which the import refuses saying where
        {"format error", gencad_text("$BOARD\nLINE 0 0 x 0\n$ENDBOARD\n", 300), -2},
        {"record of another section", gencad_text("$BOARD\nPAD p TOP\n$ENDBOARD\n", 20), -2},
        {"error beyond line 255", gencad_text(board + std::string(260, '\n') + "$PADS\nPAD p ROUND x\n", 0), 1},
        {"second section beyond line 255", gencad_text(std::string(260, '\n') + board, 0), 0},
        {"not GenCAD", "hello\nworld\n", 0},
    };
    for (const Case& c : cases) {
        over(c.text);
        EXPECT_EQ(gencad_check_file(state, file), c.taken) << c.name;
        EXPECT_EQ(std::ftell(file), 0) << c.name;  // rewound after reading
    }
}

}  // namespace
