// PADS ASCII import: the keyword codes of header and section lines, the
// tokenizer and token accessors with their units, the *PCB* section and the
// LAYER DATA pass, the driver's refusals and cancel (which leave the open
// design as it was), and the CAD dispatchers.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "design/design.h"
#include "display/text/font.h"
#include "frame/cmd.h"
#include "design_fixture.h"
#include "design_test_util.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads.h"
#include "pads/pads_internal.h"
#include "pads_test_util.h"

namespace {

// For a header line the call returns a unit code and also stores two globals, the version index
// and the token count of a layer line. For a section line the returned code is what counts. A
// caller that wants the version of a header therefore has to read it from g_pads after the call.
TEST(PadsKeywords, HeaderAndSectionLines)
{
    struct Case {
        const char* line;
        int code, version, tokens;
    };
    // The codes read 2 for mils, 3 for inches, 4 for metric and 5 for basic, and a header that
    // names no unit falls back to 2. METRICAL is taken as METRIC. Versions run from 1 for V1 to 7
    // for V4.0, with 0 where the header names none. The V4.0 rows raise the token count from 31 to
    // 65.
    const Case cases[] = {
        {"!PADS-POWERPCB-V1.5-MILS! DESIGN", 2, 2, 31},
        {"!PADS-POWERPCB-V3.0-MILS! DESIGN DATABASE", 2, 5, 31},
        {"!PADS-POWERPCB-V1! x", 2, 1, 31},
        {"*PADS-POWERPCB-V2.0-METRIC*", 4, 3, 31},
        {"*PADS-POWERPCB-V2.1-INCHES*", 3, 4, 31},
        {"!PADS-POWERPCB-V3.5-BASIC!", 5, 6, 31},
        {"!PADS-POWERPCB-V4.0-BASIC! DESIGN", 5, 7, 65},
        {"!PADS-POWERPCB-V4.0-METRICAL!", 4, 7, 65},
        {"!PADS-POWERPCB-V4.0!", 2, 7, 65},
        {"!PADS-OTHER-INCHES!", 3, 0, 31},
        {"!PADSX!", 2, 0, 31},
    };
    for (const Case& c : cases) {
        // No row expects -1, so the rows that expect 0 prove that the call stores the 0 itself and
        // does not leave the version of the header before it standing.
        g_pads.version = -1;
        EXPECT_EQ(pads_keyword_code(c.line), c.code) << c.line;
        EXPECT_EQ(g_pads.version, c.version) << c.line;
        EXPECT_EQ(g_pads.layer_line_tokens, c.tokens) << c.line;
    }
    // A section word has to stand complete and in capitals between two asterisks: *PARTS* is not
    // *PART*, and *PCB without its closing mark gives 0. The first pair need not open the line, so
    // a*MISC*b* still reads as MISC. Exclamation marks serve header lines and do not make a
    // section, which is why !LINES! gives 0.
    const struct {
        const char* line;
        int code;
    } sections[] = {
        {"*REMARK* text", 1}, {"*PCB*   GENERAL", 6}, {"*END*", 7},        {"*LINES* x", 9},
        {"!LINES! x", 0},     {"*PARTDECAL*", 13},    {"*PART*", 15},       {"*PARTS*", 0},
        {"*pcb*", 0},         {"*CONNECTION*", 26},   {"*TESTPOINT*", 24},  {"*JUMPER*", 25},
        {"no marks", 0},      {"*PCB", 0},            {"a*MISC*b*", 20},    {"*ROUTE*", 18},
    };
    for (const auto& s : sections)
        EXPECT_EQ(pads_keyword_code(s.line), s.code) << s.line;
}

// The check of the whole file before the import: a header whose version
// holds other than digits and points is damaged and refused with its line;
// a version this reader does not know is no damage (it reads as
// unrecognised).
TEST(PadsCheckWhole, AHeaderWhoseVersionCannotBeReadIsRefused)
{
    // A version without a point, such as V6, is whole, while a V with nothing behind it counts as
    // unreadable. A single letter among the digits is enough to refuse the header, as in V3.X.
    const struct {
        const char* header;
        int whole;
    } cases[] = {
        {"!PADS-POWERPCB-V3.0-MILS! DESIGN DATABASE ASCII FILE 1.0", 1},
        {"!PADS-POWERPCB-V9.5-MILS! DESIGN DATABASE ASCII FILE 1.0", 1},
        {"*PADS-PERFORM-V6-BASIC* DESIGN DATABASE ASCII FILE 1.0", 1},
        {"!PADS-POWERPCB-VX.X-MILS! DESIGN DATABASE ASCII FILE 1.0", 0},
        {"!PADS-POWERPCB-V3.X-BASIC! DESIGN DATABASE ASCII FILE 1.0", 0},
        {"*PADS-POWERPCB-V* DESIGN DATABASE ASCII FILE 1.0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        std::FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        const std::string text = std::string(c.header) + "\n*PCB*\nMAXIMUMLAYER 2\n*END*\n";
        std::fwrite(text.data(), 1, text.size(), f);
        std::rewind(f);
        ImportFault fault{};
        EXPECT_EQ(pads_check_whole(f, &fault), c.whole);
        // The fault record is looked at after a refusal alone; for a whole file nothing is
        // expected of its contents.
        if (!c.whole) {
            EXPECT_EQ(fault.line, 1);
            EXPECT_STREQ(fault.what, "the version of its header line cannot be read");
        }
        std::fclose(f);
    }
}

// Every text is scaled to one database unit of which a mil holds 12700. These unit numbers are not
// the codes that pads_keyword_code returns: here 0 is mils, 1 millimetres, 2 inches and 3 the
// basic unit, a third of a database unit.
TEST(PadsCoordinates, UnitsRoundingAndKinds)
{
    struct Case {
        int units;
        const char* text;
        int kind;
        int result;
        std::int32_t value;
    };
    // Inches: 12.5 * 12700000 = 158750000. Millimetres: 2.5 * 500000 = 1250000. Basic: 7 / 3 =
    // 2.33 gives 2, and -7 gives -2. The limit is 715000000 and is itself allowed: 56299 mils make
    // 714997300 and pass, 56300 mils would make 715010000 and are refused. In basic units
    // 2145000000 / 3 is exactly the limit, and three more units go past it.
    const Case cases[] = {
        {2, "12.5", kPadsTokDecimal, 0, 158750000},
        {3, "-7", kPadsTokInt, 0, -2},
        {3, "7", kPadsTokInt, 0, 2},
        {0, "1", kPadsTokInt, 0, 12700},
        {0, "-0.5", kPadsTokDecimal, 0, -6350},
        {1, "2.5", kPadsTokDecimal, 0, 1250000},
        // beyond the database: refused (2), never clamped
        {0, "56299", kPadsTokInt, 0, 714997300},
        {0, "56300", kPadsTokInt, 2, 0},
        {0, "99999999", kPadsTokInt, 2, 0},
        {0, "-99999999", kPadsTokInt, 2, 0},
        {0, "100000000000000000000", kPadsTokInt, 2, 0},
        {2, "4000000000", kPadsTokInt, 2, 0},
        {3, "2145000000", kPadsTokInt, 0, 715000000},
        {3, "2145000003", kPadsTokInt, 2, 0},
        {3, "999999999999999999999999", kPadsTokInt, 2, 0},
        {3, "-", kPadsTokInt, 1, 0},
        {0, "ABC", kPadsTokWord, 1, 0},
    };
    for (const Case& c : cases) {
        g_pads.units = c.units;
        // The start value 99 shows that a refused text also writes its result: the rows with
        // result 1 or 2 expect 0 in v, so a caller that needs its old value after a failure must
        // keep a copy.
        std::int32_t v = 99;
        EXPECT_EQ(pads_coord_from_text(c.text, c.kind, &v), c.result) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    // g_pads is shared by all the tests of the program, so the unit is put back to mils for those
    // that read coordinates without setting it.
    g_pads.units = 0;
}

// The fixture gives each test a started design in state and a folder of its own in home. The
// reader's settings in g_pads lie outside it, so a test sets the fields it depends on, such as the
// version, before it reads.
class PadsImportTest : public design_test::StartedDesign {
protected:
    ListHead* layers() { return state->current_list; }
    // Writing the design out turns "unchanged" into a comparison of two strings. The name handed
    // to the writer is the same for each call, so it cannot cause a difference; the tests check
    // the design's own file name and modified flag separately.
    std::string saved()
    {
        return design_test::written_by([&](std::FILE* f) { dsn_write(state, f, "board.pcb"); });
    }
};

TEST_F(PadsImportTest, TokensKindsAndLines)
{
    std::string many;
    for (int i = 0; i < 85; ++i)
        many += std::to_string(i) + " ";
    // Version 5 is what makes the reader pass over the .REUSE. line below. The next test reads
    // such a line at version 3 and gets it as an ordinary line.
    g_pads.version = 5;
    pads_test::TextReader t(state, "*REMARK* skipped\n\n   \nWORD 12 -3.5 +- . T7 N8 X9\n.REUSE. skipped\n" + many +
                                "\r\nLAST 1");
    PadsReader* r = t.reader;
    ASSERT_EQ(pads_next_line(r), 1);
    EXPECT_EQ(r->line_number, 4);
    EXPECT_STREQ(r->line, "WORD 12 -3.5 +- . T7 N8 X9");
    // The kind follows from the characters and does not promise a value: "+-" is of the integer
    // kind and "." of the decimal kind although neither holds a digit. The accessors below make
    // the final decision, which is why token 3 is refused by pads_tok_int.
    const int kinds[] = {kPadsTokWord, kPadsTokInt, kPadsTokDecimal, kPadsTokInt, kPadsTokDecimal, kPadsTokWord,
                         kPadsTokWord, kPadsTokWord};
    ASSERT_EQ(r->token_count, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(r->token_kinds[i], kinds[i]) << i;
    std::int32_t v = 0;
    // The accessors return 0 for success and 1 for refusal, the reverse of pads_next_line and
    // pads_next_token, which return 1 when there is something to read. Mixing up the two
    // conventions would turn a test for failure around.
    EXPECT_EQ(pads_tok_int(r, 1, &v), 0);
    EXPECT_EQ(v, 12);
    EXPECT_EQ(pads_tok_int(r, 2, &v), 1) << "a decimal is no integer";
    EXPECT_EQ(pads_tok_int(r, 3, &v), 1) << "signs without digits";
    EXPECT_EQ(pads_tok_int(r, 8, &v), 1) << "no such token";
    double d = 0;
    EXPECT_EQ(pads_tok_double(r, 2, &d), 0);
    EXPECT_EQ(d, -3.5);
    // This accessor accepts a T or an N in front of the number, so T7 gives 7 and N8 gives 8.
    // Another letter is refused, as X9 shows, even though all three tokens are of the word kind.
    EXPECT_EQ(pads_tok_int_tn(r, 5, &v), 0);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(pads_tok_int_tn(r, 6, &v), 0);
    EXPECT_EQ(v, 8);
    EXPECT_EQ(pads_tok_int_tn(r, 7, &v), 1);
    char word[8];
    EXPECT_EQ(pads_tok_word(r, 0, word, sizeof word), 0);
    EXPECT_STREQ(word, "WORD");
    EXPECT_EQ(pads_tok_word(r, 1, word, sizeof word), 1);
    // WORD needs five bytes with its terminator and the size given is 4. A name is refused because
    // a shortened one could match another object; the text accessor on the next line keeps the
    // first three characters instead.
    EXPECT_EQ(pads_tok_name(r, 0, word, 4), 1) << "a name that does not fit is refused";
    EXPECT_EQ(pads_tok_text(r, 0, word, 4), 0);
    EXPECT_STREQ(word, "WOR") << "a display text is cut";
    // the token walk, then the next line
    EXPECT_EQ(pads_next_token(r), 1);
    EXPECT_STREQ(r->token, "WORD");
    EXPECT_EQ(pads_next_token(r), 1);
    EXPECT_STREQ(r->token, "12");
    ASSERT_EQ(pads_next_line(r), 1);
    // The line holds 85 numbers and is still accepted: the five behind the eightieth are dropped
    // without an error. Since the numbers start at 0, the last one kept is 79.
    EXPECT_EQ(r->token_count, kPadsMaxTokens) << "the first 80 tokens are kept";
    EXPECT_STREQ(r->tokens[79], "79");
    ASSERT_EQ(pads_next_line(r), 1) << "a last line without line feed is read";
    EXPECT_STREQ(r->line, "LAST 1");
    // The end of the file is reported by a return of 0 together with at_end. The last line before
    // it returned 1 although no line feed closes it.
    EXPECT_EQ(pads_next_line(r), 0);
    EXPECT_EQ(r->at_end, 1);
    // The version is global as well; left at 5 it would change how later tests treat .REUSE.
    // lines.
    g_pads.version = 0;
}

TEST_F(PadsImportTest, MarkRewindAndReuseLinesBeforeVersionFive)
{
    g_pads.version = 3;
    pads_test::TextReader t(state, "A 1\n.REUSE. kept\nB 2\n");
    PadsReader* r = t.reader;
    ASSERT_EQ(pads_next_line(r), 1);
    PadsMark mark;
    pads_mark(r, &mark);
    ASSERT_EQ(pads_next_line(r), 1);
    EXPECT_STREQ(r->line, ".REUSE. kept");
    ASSERT_EQ(pads_next_line(r), 1);
    EXPECT_STREQ(r->line, "B 2");
    pads_rewind(r, &mark);
    ASSERT_EQ(pads_next_line(r), 1);
    EXPECT_STREQ(r->line, ".REUSE. kept");
    EXPECT_EQ(r->line_number, 2);
    g_pads.version = 0;
}

// The section reader is called with its own section line already current and stops with the next
// section line current. A driver must therefore look at r->line after it returns and not fetch
// another line first, or it would lose a section.
TEST_F(PadsImportTest, PcbSectionSetsParametersAndRebuildsTheLayers)
{
    pads_test::TextReader t(state, frame_test::read_file(pads_test::fixture("board_v0.asc")));
    PadsReader* r = t.reader;
    g_pads.version = 0;
    g_pads.units = 0;
    g_pads.layer_data_count = 0;
    // The flag is set to the opposite of what the section must leave, so that the 0 expected below
    // has to come from the read.
    g_pads.plane_strip = 1;
    ASSERT_EQ(pads_next_line(r), 1) << "the remark line is passed over";
    ASSERT_EQ(pads_keyword_code(r->line), 6);
    ASSERT_EQ(pads_read_pcb(r), 0);
    EXPECT_EQ(pads_keyword_code(r->line), 7) << "left on the next section line";
    EXPECT_EQ(g_pads.hatch_angle, 45);
    // The lengths are written as mils times 12700, the database's scale: a hatch grid of 25 mils
    // is stored as 317500. The angle and the scale factor are plain numbers and are not converted.
    EXPECT_EQ(g_pads.hatch_grid, 25 * 12700);
    EXPECT_EQ(g_pads.thermal_width, 15 * 12700);
    EXPECT_EQ(g_pads.ref_text_height, 60 * 12700);
    EXPECT_EQ(g_pads.ref_text_width, 8 * 12700);
    EXPECT_EQ(g_pads.scale, 2.5);
    EXPECT_EQ(g_pads.origin_x, 100 * 12700);
    EXPECT_EQ(g_pads.origin_y, -200 * 12700);
    EXPECT_EQ(g_pads.window_centre_x, 1100 * 12700);
    EXPECT_EQ(g_pads.plane_strip, 0);
    EXPECT_EQ(g_pads.max_layer, 4);
    // Layer numbers in the design are one less than those in the file. With a highest layer of 4
    // the board occupies numbers 0 to 3, Top at 0, Bottom at 3 and the two between them internal;
    // number 4 is the first that is graphic and has status 1.
    const int types[] = {kPadsTypeTop, kPadsTypeInternal, kPadsTypeInternal, kPadsTypeBottom, kPadsTypeGraphic};
    for (int i = 0; i < 5; ++i) {
        LayerRec* layer = lyr_find_existing(layers(), i);
        ASSERT_NE(layer, nullptr) << i;
        EXPECT_EQ(layer->type, types[i]) << i;
        EXPECT_EQ(layer->status, i < 4 ? 0 : 1) << i;
    }
    EXPECT_EQ(lyr_find_existing(layers(), 29)->type, kPadsTypeGraphic);
    ASSERT_NE(g_pads.zero_layer, nullptr);
    EXPECT_EQ(g_pads.zero_layer->number, 31);
    EXPECT_STREQ(g_pads.zero_layer->name, "PadsZeroLyr");
    // The two outer layers point at each other, so the partner links have to be set in pairs;
    // changing one side alone would break the walk back from the other.
    EXPECT_EQ(lyr_find_existing(layers(), 0)->partner, lyr_find_existing(layers(), 3));
    EXPECT_EQ(lyr_find_existing(layers(), 3)->partner, lyr_find_existing(layers(), 0));
    ASSERT_NE(g_pads.silk_top_layer, nullptr);
    EXPECT_EQ(g_pads.silk_top_layer->type, kPadsTypeSilkTop);
    EXPECT_EQ(g_pads.silk_top_layer->number, 32) << "new layers follow the zero layer";
    EXPECT_NE(lyr_first_of_type(layers(), kPadsTypeSilkBottom), nullptr);
    LayerRec* border = lyr_first_of_type(layers(), kPadsTypeBorder);
    ASSERT_NE(border, nullptr);
    EXPECT_STREQ(border->name, "PadsBorderLyr");
    // the import's style as the driver sets it up: an earlier test's font is gone
    g_pads.text_style = state->settings->text_style;
    EXPECT_EQ(pads_after_pcb(state), 0);
    EXPECT_EQ(g_pads.teardrops_on, 0) << "bit 19 of TEARDROP";
    EXPECT_GE(g_pads.refdes_dcode, 0);
}

TEST_F(PadsImportTest, MaximumLayerOutsideTheLayerCountIsRefused)
{
    // A count of 32, of 0 and a negative one all fail the section with the same box. The
    // five-layer and six-layer checks elsewhere in these tests depend on this range holding before
    // layers are created.
    for (const char* text : {"*PCB*\nMAXIMUMLAYER 32\n*END*\n", "*PCB*\nMAXIMUMLAYER 0\n*END*\n",
                             "*PCB*\nMAXIMUMLAYER -5\n*END*\n"}) {
        g_pads.version = 0;
        pads_test::TextReader t(state, text);
        ASSERT_EQ(pads_next_line(t.reader), 1);
        // A box is announced before the call that raises it, together with the button that answers
        // it. The check for unused expectations afterwards is what proves that it really appeared.
        plat::expect_box("MAXIMUMLAYER out of range", plat::IDOK);
        EXPECT_EQ(pads_read_pcb(t.reader), kPadsFailed) << text;
        EXPECT_TRUE(plat::unused_expectations().empty()) << text;
    }
}

// This pass runs ahead of the sections: it searches the file for the LAYER DATA block, fills
// g_pads.pads_layers and puts the reader back at the start, so that the driver can then read the
// file in order.
TEST_F(PadsImportTest, LayerDataPassFillsTheLayerRecords)
{
    pads_test::TextReader t(state, frame_test::read_file(pads_test::fixture("layers_v30.asc")));
    PadsReader* r = t.reader;
    g_pads.version = 5;
    g_pads.mixed_planes = 0;
    g_pads.layer_data_count = 0;
    ASSERT_EQ(pads_read_layer_data(r), 0);
    EXPECT_EQ(r->line_number, 0) << "the file is rewound";
    // The table is indexed by the file's own layer number, from 1, while the design's records
    // count from 0. Entry 1 here and design layer 0 below are therefore the same Top layer.
    const PadsLayerInfo* info = g_pads.pads_layers;
    EXPECT_STREQ(info[1].name, "Top_Side");
    EXPECT_EQ(info[1].layer_type, 1);
    EXPECT_STREQ(info[1].assoc_silk, "Silkscreen_Top");
    EXPECT_STREQ(info[1].assoc_mask, "Solder_Mask_Top");
    EXPECT_EQ(info[2].layer_type, 2);
    EXPECT_EQ(info[2].plane_kind, 2);
    // The flag was cleared before the pass, so it is the mixed plane of layer 2 that raises it.
    EXPECT_EQ(g_pads.mixed_planes, 1);
    ASSERT_NE(info[2].nets, nullptr);
    EXPECT_STREQ(info[2].nets->name, "AGND") << "newest first";
    ASSERT_NE(info[2].nets->next, nullptr);
    EXPECT_STREQ(info[2].nets->next->name, "GND");
    EXPECT_STREQ(info[4].assoc_silk, "") << "a keyword alone has an empty value";
    EXPECT_STREQ(info[0].name, "") << "layer 0 is passed over";
    // A longer layer name is cut to its first 31 characters and is not refused, unlike the names
    // that pass through pads_tok_name.
    EXPECT_EQ(std::string(info[29].name), std::string("A_name_much_longer_than_the_thirty-one").substr(0, 31));
    EXPECT_EQ(g_pads.layer_data_count, 30);
    LayerRec* top = lyr_find_existing(layers(), 0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->draw_color, 2) << "ROUTE 7 through the colour map";
    EXPECT_EQ(top->flash_color, 2);
    // The net names hang on the global layer table as linked lists. Clearing the table keeps the
    // next test from meeting the names and associations of this board.
    pads_layer_info_clear();
}

TEST_F(PadsImportTest, LayerDataPassRefusals)
{
    // The refusals cover a file without a *MISC* section, a *MISC* section without the LAYER DATA
    // block, an unknown layer type, an unknown plane kind and a KEEPOUT entry within COLORS. Each
    // returns 1, and no box is announced for them here.
    const char* texts[] = {
        "!PADS-POWERPCB-V3.0-MILS!\n*PCB*\n*END*\n",
        "!PADS-POWERPCB-V3.0-MILS!\n*MISC*\nNOTHING\n*END*\n",
        "*MISC*\nLAYER DATA\n{\nLAYER 1\n{\nLAYER_TYPE SIDEWAYS\n}\n}\n",
        "*MISC*\nLAYER DATA\n{\nLAYER 1\n{\nPLANE HALF\n}\n}\n",
        "*MISC*\nLAYER DATA\n{\nLAYER 1\n{\nCOLORS\n{\nKEEPOUT 3\n}\n}\n}\n",
    };
    for (const char* text : texts) {
        g_pads.version = 5;
        pads_test::TextReader t(state, text);
        EXPECT_EQ(pads_read_layer_data(t.reader), 1) << text;
    }
    // an entry of the layer's own block that is no word of the table (a
    // name or an association cut short), or a line of the block that is no
    // LAYER line, a layer name left out, or a layer's block without its
    // LAYER line, is damage, shown with its line; inside a sub-block such
    // as COLORS another word is passed by
    const struct {
        const char* text;
        int result;
    } entries[] = {
        {"*MISC*\nLAYER DATA\n{\nLAYER 1\n{\nLAYER_N\nLAYER_TYPE ROUTING\n}\n}\n", 1},
        {"*MISC*\nLAYER DATA\n{\nLAYER 1\n{\nASSOCIATED_SILK\n}\n}\n", 1},
        {"*MISC*\nLAYER DATA\n{\nLAYER 1\n{\nCOLORS\n{\nSHADE 3\n}\n}\n}\n", 0},
        {"*MISC*\nLAYER DATA\n{\nLAYE\n{\nLAYER_NAME Top\n}\n}\n", 1},
        {"*MISC*\nLAYER DATA\n{\nLAYER 1\n{\nLAYER_NAME  \n}\n}\n", 1},
        {"*MISC*\nLAYER DATA\n{\nLAYER 1\n{\nLAYER_NAME Top\n}\n{\nLAYER_NAME Bottom\n}\n}\n", 1},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.text);
        g_pads.version = 5;
        pads_test::TextReader t(state, e.text);
        if (e.result)
            plat::expect_box(std::strstr(e.text, "NAME  ") ? "(layer name) is missing"
                             : std::strstr(e.text, "Bottom")  ? "without its LAYER line"
                                                              : "(keyword) is no ",
                             plat::IDOK);
        EXPECT_EQ(pads_read_layer_data(t.reader), e.result);
        EXPECT_TRUE(plat::unused_expectations().empty()) << plat::unexpected_report();
    }
    pads_layer_info_clear();
}

// The LAYER DATA pass has to come before the *PCB* section, since the section takes layer names
// and silk and mask associations from the table that the pass has filled. Here it turns the names
// that layer 1 refers to into layer types.
TEST_F(PadsImportTest, PcbAssociationsTypeTheNamedLayers)
{
    pads_test::TextReader t(state, frame_test::read_file(pads_test::fixture("layers_v30.asc")));
    PadsReader* r = t.reader;
    g_pads.version = 5;
    g_pads.layer_data_count = 0;
    ASSERT_EQ(pads_read_layer_data(r), 0);
    // The pass has rewound the file, so reading starts again at its first line; the second line
    // fetched is the *PCB* line.
    ASSERT_EQ(pads_next_line(r), 1);
    ASSERT_EQ(pads_next_line(r), 1);
    ASSERT_EQ(pads_keyword_code(r->line), 6);
    ASSERT_EQ(pads_read_pcb(r), 0);
    EXPECT_STREQ(lyr_find_existing(layers(), 0)->name, "Top_Side");
    EXPECT_EQ(lyr_find_existing(layers(), 25)->type, kPadsTypeSilkTop);
    EXPECT_EQ(lyr_find_existing(layers(), 29)->type, kPadsTypeMaskTop);
    // The association is kept as the file's layer number and the design record carries one less:
    // silk index 26 is design layer 25, and mask index 30 is design layer 29.
    EXPECT_EQ(g_pads.pads_layers[1].assoc_silk_index, 26);
    EXPECT_EQ(g_pads.pads_layers[1].assoc_mask_index, 30);
    EXPECT_EQ(g_pads.silk_top_layer, lyr_find_existing(layers(), 25));
    pads_layer_info_clear();
}

// The setting is a text in inches: 0.001 * 12700000 = 12700 and 0.02 gives 254000. The values 0, x
// and 0.05 are not accepted and give the default of 6350; by its scale 0.05 would have been
// 635000.
TEST_F(PadsImportTest, ArcToleranceSetting)
{
    const struct {
        const char* value;
        double tolerance;
    } cases[] = {{"0.05", 6350.0}, {"0.001", 12700.0}, {"0", 6350.0}, {"x", 6350.0}, {"0.02", 254000.0}};
    for (const auto& c : cases) {
        ini_write("Preferences", "Arc_Approximation_Tolerance", c.value);
        std::FILE* f = std::fopen(pads_test::fixture("board_v0.asc").c_str(), "r");
        ASSERT_NE(f, nullptr);
        // The setting is read anew by each pads_read, as the changed value takes effect in the
        // same program run. The stream stays the caller's, who closes it after the read.
        EXPECT_EQ(pads_read(state, 0, f, 0), 0);
        std::fclose(f);
        EXPECT_DOUBLE_EQ(g_pads.arc_tolerance, c.tolerance) << c.value;
    }
}

// A refused file, an unopenable one and a cancel leave the open design, its
// name and its modified flag as they were.
TEST_F(PadsImportTest, RefusedOrCancelledImportKeepsTheOpenDesign)
{
    LayerRec* layer = lyr_find(layers(), 5);
    ASSERT_NE(layer, nullptr);
    str_copy_n(layer->name, "Kept", sizeof layer->name);
    str_copy_n(state->file_names[kEditorCam], "/boards/kept.pcb", kPathSize);
    // The flag starts at 1 so that an import which clears it is noticed. The saved bytes are
    // compared for the contents, and the name and the flag have checks of their own below.
    state->settings->modified[kEditorCam] = 1;
    const std::string before = saved();

    plat::expect_box("This is not a PADS PCB file", plat::IDOK);
    plat::expect_box(pads_test::fixture("lines_first.asc") + " was not imported: its data cannot be converted.",
                     plat::IDOK);
    // The import returns 0 for this refusal, for the missing file and for both cancels below. The
    // return value does not tell them apart, so the boxes and the state of the design have to
    // carry the checks.
    EXPECT_EQ(pads_import(state, 1, 2, pads_test::fixture("lines_first.asc").c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(saved(), before);

    plat::expect_box("cannot be opened", plat::IDOK);
    EXPECT_EQ(pads_import(state, 1, 2, pads_test::fixture("missing.asc").c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(saved(), before);

    // a cancel at a meter update
    std::string big = "*PCB*\nMAXIMUMLAYER 2\n";
    // The repeated section lines make the file long enough for the progress meter to be updated
    // while it is read, which is the moment at which the cancel is noticed.
    for (int i = 0; i < 400; ++i)
        big += "*CONN*\n";
    big += "*END*\n";
    const std::string path = home.file("big.asc");
    frame_test::write_file(path, big);
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(pads_import(state, 1, 2, path.c_str()), 0);
    EXPECT_EQ(saved(), before);
    EXPECT_STREQ(state->file_names[kEditorCam], "/boards/kept.pcb");
    EXPECT_EQ(state->settings->modified[kEditorCam], 1);
    EXPECT_STREQ(lyr_find_existing(layers(), 5)->name, "Kept");

    // and at the third, when the board's layers, vias and decals are being read
    plat::expect_dialog("MeterDlgBox", {plat::ui::wait(2), plat::ui::click(plat::IDCANCEL)});
    // The later cancel strikes when part of the new board already exists. It shows that the old
    // design is kept until the import has succeeded, or is put back completely.
    EXPECT_EQ(pads_import(state, 1, 2, pads_test::fixture("board_v40.asc").c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(saved(), before);
    EXPECT_STREQ(state->file_names[kEditorCam], "/boards/kept.pcb");
    EXPECT_EQ(state->settings->modified[kEditorCam], 1);
}

// A route that places a via the file does not define would come in
// without its hole: the error refuses the import and the open design stays
// as it was (the sample board's export, its via renamed in the *VIA*
// section).
TEST_F(PadsImportTest, AnUnknownViaRefusesTheImportAndKeepsTheOpenDesign)
{
    LayerRec* layer = lyr_find(layers(), 5);
    ASSERT_NE(layer, nullptr);
    str_copy_n(layer->name, "Kept", sizeof layer->name);
    const std::string before = saved();
    std::string text = frame_test::read_file(frame_test::source_root() + "tests/golden/demo/demo.asc");
    const std::size_t via = text.find("\nVIA:0 ");
    ASSERT_NE(via, std::string::npos);
    // The search includes the line feed, so it finds the name at the start of a line; adding 1
    // keeps that line feed. Five characters, VIA:0, become VIA:0x, and the routes further on still
    // ask for VIA:0.
    text.replace(via + 1, 5, "VIA:0x");
    const std::string path = home.file("via.asc");
    frame_test::write_file(path, text);
    // The boxes stand in the order in which the import raises them: a warning that does not stop
    // it, the error that names the via problem, and at the end the refusal with the file's path.
    plat::expect_box("Copper pieces drawn on pad terminals", plat::IDOK);
    plat::expect_box("Unknown via", plat::IDOK);
    plat::expect_box(path + " was not imported: its data cannot be converted", plat::IDOK);
    EXPECT_EQ(pads_import(state, 1, 2, path.c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(saved(), before);
}

// A decal's record that has lost a field but still reads as numbers is
// refused, naming the section, the field and the line: a terminal whose
// label position lost its y (the pin's y would have come from the label's
// x), a finger pad whose length went (its offset read as the length, a
// finger of no length) or that stands without its length and offset. The
// open design stays.
TEST_F(PadsImportTest, DecalRecordsShortOfAFieldAreRefused)
{
    const std::string before = saved();
    const std::string demo = frame_test::read_file(frame_test::source_root() + "tests/golden/demo/demo.asc");
    // A whole finger line holds level, width, shape, angle, length, offset and drill, in that
    // order. Without its length, "-2 3900000 OF 0 0 1524000" has the old offset 0 as field 5 and
    // the old drill as field 6, so the fault is a length of 0. The terminal line counts T-11430000
    // as field 1, which makes the label's x field 3.
    const struct {
        const char* from;
        const char* to;
        const char* box;
        const char* fault;
        bool read_on;  // the decal is read on: its pin left without a top pad is warned of
    } cases[] = {
        {"\nT-11430000 -11430000  0  0 \n", "\nT-11430000 -11430000  0 \n", "The field 3 (label x)",
         "PARTDECAL record: field 3 (label x) \"0\" stands without the label y (line 2781)", false},
        {"\nT-11430000 -11430000  0  0 \n", "\nT-11430000 -11430000  0  X0 \n", "The field \"X0\" is not a number",
         "PARTDECAL record: field 4 (number) \"X0\" is not a number (line 2781)", false},
        {"\n -2  3900000 OF 0  4500000  0  1524000 \n", "\n -2  3900000 OF 0  0  1524000 \n",
         "The field 5 (finger length)", "PARTDECAL record: field 5 (finger length) \"0\" is not above 0 (line 2767)", true},
        {"\n -2  3900000 OF 0  4500000  0  1524000 \n", "\n -2  3900000 OF 0 \n", "The field 5 (finger length)",
         "PARTDECAL record: field 5 (finger length) is missing (line 2767)", true},
        {"\n -2  3900000 OF 0  4500000  0  1524000 \n", "\n -2  3900000 OF 0  4500000 \n",
         "The field 6 (finger offset)", "PARTDECAL record: field 6 (finger offset) is missing (line 2767)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = demo;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        // Each replacement keeps the line feeds at both ends, so the lines behind it do not move
        // and the numbers 2767 and 2781 in the messages stay right. An edit to the demo file above
        // these records would shift them.
        text.replace(at, std::strlen(c.from), c.to);
        const std::string path = home.file("decal.asc");
        frame_test::write_file(path, text);
        plat::expect_box(c.box, plat::IDOK);
        // A fault in a finger pad lets the read go on and is reported at the end; a fault in a
        // terminal stops it at once. That is why these rows expect two more boxes before the
        // refusal, and the refusal still names the first fault.
        if (c.read_on) {
            plat::expect_box("(case 242)", plat::IDOK);
            plat::expect_box("Copper pieces drawn on pad terminals", plat::IDOK);
        }
        plat::expect_box(path + " was not imported: " + c.fault, plat::IDOK);
        EXPECT_EQ(pads_import(state, 1, 2, path.c_str()), 0);
        EXPECT_TRUE(plat::unused_expectations().empty()) << plat::unexpected_report();
        EXPECT_EQ(saved(), before);
    }
}

// This calls pads_read directly, below pads_import, which turns a cancel into 0. At this level the
// cancel has a return code of its own that the import can tell from a failure.
TEST_F(PadsImportTest, CancelEndsTheReadWithNine)
{
    std::string big = "*PCB*\nMAXIMUMLAYER 2\n";
    for (int i = 0; i < 400; ++i)
        big += "*CONN*\n";
    big += "*END*\n";
    std::FILE* f = design_test::stream_of(big);
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(pads_read(state, 0, f, 0), kPadsCancelled);
    std::fclose(f);
}

TEST_F(PadsImportTest, DispatchersNoteTheFileKindAndReachTheImport)
{
    const struct {
        int version, kind;
    } exports[] = {{100, 1021}, {200, 1022}, {210, 1023}, {300, 1024}, {250, 1024}};
    // The file kind is noted although the export is then refused, so it records what was asked for
    // and not what was written. Version 250 has no kind of its own and shares 1024 with 300.
    for (const auto& e : exports) {
        // the empty design reaches the PADS export, which refuses it
        plat::expect_box("needs a Top and a Bottom layer", plat::IDOK);
        cad_export_pads(state, e.version, home.file("x.asc").c_str());
        EXPECT_EQ(state->settings->cad_file_kind, e.kind) << e.version;
    }
    // import_cad@ 1, 1 and import_cad_pads@ reach the same import
    plat::expect_box("missing.asc\" cannot be opened", plat::IDOK);
    EXPECT_EQ(cad_import_dispatch(state, 1, 1, pads_test::fixture("missing.asc").c_str()), 0);
    EXPECT_EQ(state->settings->cad_file_kind, 1021);
    plat::expect_box("missing.asc\" cannot be opened", plat::IDOK);
    EXPECT_EQ(cad_import_pads(state, pads_test::fixture("missing.asc").c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(cad_import_dispatch(state, 7, 1, "x"), 0) << "no importer of format 7";
    // For imports the kind is 1020 plus the format number, 1021 for format 1 and 1027 for format
    // 7. It is set even though format 7 has no importer, and no box is raised in that case.
    EXPECT_EQ(state->settings->cad_file_kind, 1027);
}

}  // namespace

namespace {

// A font file in the layout the import reads: header, index, stroke data.
struct PadsFontBytes {
    std::string bytes;
    // Values are stored with the low byte first. The buffer grows when the position lies behind
    // its end, filled with zeros, so fields may be written in any order. Negative values keep
    // their two's complement bits: -3 becomes FD FF.
    void put16(std::size_t at, int v)
    {
        if (bytes.size() < at + 2)
            bytes.resize(at + 2, '\0');
        bytes[at] = static_cast<char>(v & 0xFF);
        bytes[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
};

// Characters 'A' (two points, a lift, one point), 'B' (two lifts in a row,
// then one point between lifts) and the space; width base 10, ascent 14,
// cap drop 12, base line 2.
PadsFontBytes pads_hand_font()
{
    PadsFontBytes f;
    f.bytes.assign(28, '\0');
    f.put16(6, 10);
    f.put16(8, 14);
    f.put16(10, 12);
    f.put16(12, 2);
    // The character range runs from 32 to 66 inclusive, so the index needs 66 - 32 + 1 = 35
    // entries. BadFontFilesAreRefused damages these two fields and the ones above by their
    // positions.
    f.put16(20, 32);
    f.put16(22, 66);
    f.put16(24, 14);
    // With a header of 28 bytes and 35 entries of 4 bytes the index ends at 168; four more bytes
    // follow it, and the stroke data starts at 172. The offsets in the index are counted from that
    // start and not from the start of the file.
    const std::size_t index = 28, count = 66 - 32 + 1, base = index + 4 * count + 4;
    f.bytes.resize(base, '\0');
    std::string strokes;
    // A pair is one signed byte each for x and y. An x of 0 with y -2 lifts the pen and with y -1
    // ends the character, so these two pairs cannot be used as points.
    auto pair = [&](int x, int y) {
        strokes += static_cast<char>(x);
        strokes += static_cast<char>(y);
    };
    for (int c = 32; c <= 66; ++c) {
        const std::size_t e = index + 4 * static_cast<std::size_t>(c - 32);
        // The offset is taken before the character's strokes are added. The 33 characters from 32
        // to 64 have an end mark of two bytes each, so 'A' starts at 66; its five pairs take ten
        // bytes and 'B' starts at 76.
        f.put16(e, static_cast<int>(strokes.size()));
        // An index entry holds the offset in two bytes, then the advance and then the x origin.
        // The space has an advance of 9 and the others 6; 'A' alone has an origin of 1, which the
        // placement test subtracts from its points.
        f.bytes[e + 2] = static_cast<char>(c == 32 ? 9 : 6);
        f.bytes[e + 3] = static_cast<char>(c == 'A' ? 1 : 0);
        if (c == 'A') {
            pair(1, 2), pair(5, 16), pair(0, -2), pair(3, 0), pair(0, -1);
        } else if (c == 'B') {
            pair(0, -2), pair(0, -2), pair(2, 5), pair(0, -2), pair(0, -1);
        } else {
            pair(0, -1);
        }
    }
    f.bytes += strokes;
    return f;
}

int pads_stroke_count(const FontGlyph* g, std::vector<int>* sizes)
{
    // The vertex counts are appended, so a caller that looks at a second glyph has to clear the
    // vector first. The glyph must not be null, as its first stroke is read without a check.
    int n = 0;
    for (const GlyphStroke* s = g->first_stroke; s; s = s->next, ++n)
        sizes->push_back(vtx_count(s->vertices));
    return n;
}

}  // namespace

TEST_F(PadsImportTest, ProgramFontIsWrittenAndLoads)
{
    // Fonts stay loaded across tests. Without this call an earlier ROMANSIM could be found and the
    // file need not be written into this test's own folder.
    pads_fonts_free();
    ASSERT_EQ(pads_font_load(state, "ROMANSIM.FNT"), 0);
    EXPECT_TRUE(frame_test::exists(home.file("ROMANSIM.FNT")));
    EXPECT_DOUBLE_EQ(font_width_factor, 0.7);
    const PadsFont* e = pads_font_find("ROMANSIM");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(pads_font_find("romansim"), nullptr) << "names compare exactly";
    const FontGlyph* a = font_glyph(e->font, 'A');
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->first_stroke, nullptr);
    EXPECT_EQ(e->font->ascent, 21);
    EXPECT_GT(e->font->descent, 0) << "descenders below the base line";
    pads_fonts_free();
}

TEST_F(PadsImportTest, HandMadeFontGlyphsWidthsAndPlacement)
{
    frame_test::write_file(home.file("HAND.FNT"), pads_hand_font().bytes);
    pads_fonts_free();
    ASSERT_EQ(pads_font_load(state, "HAND.FNT"), 0);
    EXPECT_DOUBLE_EQ(font_width_factor, 0.7);
    // The font is listed as ROMANSIM although it came from HAND.FNT: the name it is listed under
    // does not follow the file's name.
    const PadsFont* e = pads_font_find("ROMANSIM");
    ASSERT_NE(e, nullptr);
    std::vector<int> sizes;
    // 'A' has points (1,2) and (5,16), a lift and then (3,0), which makes one polyline of two
    // vertices and one of a single vertex. In 'B' the two lifts in a row and the lift before the
    // end mark enclose no points and must not leave empty polylines behind.
    EXPECT_EQ(pads_stroke_count(font_glyph(e->font, 'A'), &sizes), 2);
    EXPECT_EQ(sizes, (std::vector<int>{2, 1}));
    const VertexNode* first = vtx_first(font_glyph(e->font, 'A')->first_stroke->vertices);
    EXPECT_EQ(first->x, 0) << "x less the origin";
    EXPECT_EQ(first->y, 0) << "y less the base line";
    sizes.clear();
    EXPECT_EQ(pads_stroke_count(font_glyph(e->font, 'B'), &sizes), 1) << "no empty polyline";
    EXPECT_EQ(sizes, (std::vector<int>{1}));
    EXPECT_EQ(font_glyph(e->font, ' ')->advance, 4) << "the space's advance less 5";
    EXPECT_EQ(e->font->descent, 14 - 14 - (-2)) << "largest y - ascent - smallest y";

    TextStyle style{};
    style.font = e->font;
    style.height = 1000;
    style.x_scale = 0.7;
    // The width is a sum of font units times the height, divided by twice the width base of 10. An
    // empty text still has 5 units, which make 250. A letter adds its advance of 6 and 5 more, so
    // "AB" has 5 + 11 + 11 = 27 units, or 1350.
    EXPECT_DOUBLE_EQ(pads_text_width("", &style, 10), 5 * 1000 / 20.0);
    EXPECT_DOUBLE_EQ(pads_text_width(" ", &style, 10), (5 + 9) * 1000 / 20.0) << "a space adds its entry's advance";
    EXPECT_DOUBLE_EQ(pads_text_width("AB", &style, 10), (5 + 11 + 11) * 1000 / 20.0);
    // Offsets in height are divided by k, which includes the x scale: 20 * 0.7 = 14. The cap drop
    // of 12 thus becomes 1000 * 12 / 14 = 857 and its half 428, while the text width is used
    // without that scale.
    const double k = 2 * 10 * 0.7, w = pads_text_width("AB", &style, 10);
    struct Case {
        std::uint16_t just;
        double angle;
        std::uint8_t flags;
        std::int32_t x, y;
    };
    // The origin returned is the left bottom corner for a text justified at (100,200). Right and
    // top would shift it by (-1350,-857); turned by 90 degrees that is (857,-1350), hence
    // (957,-1150). Mirrored text grows to the left, so right justification adds the width.
    // kJustCentre alone centres both ways, and together with kJustLeft it centres the height
    // alone.
    const Case cases[] = {
        {kJustLeft | kJustBottom, 0, 0, 100, 200},
        {kJustRight | kJustTop, 90, 0, 100 + static_cast<std::int32_t>(1000 * 12 / k), 200 - static_cast<std::int32_t>(w)},
        {kJustRight | kJustBottom, 0, kStyleMirror, 100 + static_cast<std::int32_t>(w), 200},
        {kJustCentre, 0, 0, 100 - static_cast<std::int32_t>(w / 2), 200 - static_cast<std::int32_t>(1000 * 6 / k)},
        {kJustLeft | kJustCentre, 0, 0, 100, 200 - static_cast<std::int32_t>(1000 * 6 / k)},
    };
    for (const Case& c : cases) {
        style.just = c.just;
        style.angle = c.angle;
        style.flags = c.flags;
        std::int32_t x = 0, y = 0;
        pads_text_origin("AB", 100, 200, &style, &x, &y);
        EXPECT_EQ(x, c.x) << c.just << " " << c.angle;
        EXPECT_EQ(y, c.y) << c.just << " " << c.angle;
    }
    pads_fonts_free();
}

TEST_F(PadsImportTest, BadFontFilesAreRefused)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each damaged font is the good one with a single change, so a refusal can be put down to that
    // field. The first character becomes 70 above a last of 66, and the offset of 'A' points to
    // 60000, far behind the end of the data.
    PadsFontBytes zero_width = pads_hand_font();
    zero_width.put16(6, 0);
    PadsFontBytes zero_ascent = pads_hand_font();
    zero_ascent.put16(8, -3);
    PadsFontBytes reversed = pads_hand_font();
    reversed.put16(20, 70);
    PadsFontBytes far_offset = pads_hand_font();
    far_offset.put16(28 + 4 * ('A' - 32), 60000);
    PadsFontBytes no_end = pads_hand_font();
    // The byte removed is the y of the last pair, which belongs to the end mark of 'B'. A reader
    // that walks to the end mark without watching the size would run past the data.
    no_end.bytes.resize(no_end.bytes.size() - 1);
    const Case cases[] = {
        {"truncated header", pads_hand_font().bytes.substr(0, 20)},
        {"truncated index", pads_hand_font().bytes.substr(0, 60)},
        {"width base 0", zero_width.bytes},
        {"negative ascent", zero_ascent.bytes},
        {"first above last", reversed.bytes},
        {"offset past the file", far_offset.bytes},
        {"no end mark", no_end.bytes},
    };
    for (const Case& c : cases) {
        frame_test::write_file(home.file("BAD.FNT"), c.bytes);
        pads_fonts_free();
        EXPECT_EQ(pads_font_load(state, "BAD.FNT"), 1) << c.what;
        // The refusal has to leave no half-built font in the design's list, where a later search
        // by file name would find it.
        EXPECT_EQ(font_find_by_file(state, "BAD.FNT"), nullptr) << c.what;
    }
    // A missing file is refused under this name, whereas ROMANSIM.FNT is written when it does not
    // exist.
    EXPECT_EQ(pads_font_load(state, "NONE.FNT"), 1);
}

// A recognised header needs the LAYER DATA block and a good ROMANSIM font:
// without either the import is refused and the open design stays.
TEST_F(PadsImportTest, VersionedFileWithoutLayerDataOrFontIsRefused)
{
    str_copy_n(lyr_find(layers(), 2)->name, "Kept", sizeof lyr_find(layers(), 2)->name);
    const std::string before = saved();
    const std::string no_misc = home.file("no_misc.asc");
    // A recognised version in the header is what makes the layer data compulsory. The plain boards
    // in the other tests, which begin with *PCB*, are read without it.
    frame_test::write_file(no_misc, "!PADS-POWERPCB-V3.0-MILS!\n*PCB*\nMAXIMUMLAYER 2\n*END*\n");
    plat::expect_box("The layer data could not be read", plat::IDOK);
    plat::expect_box(no_misc + " was not imported: its data cannot be converted.", plat::IDOK);
    EXPECT_EQ(pads_import(state, 1, 2, no_misc.c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(saved(), before);

    // a font file beside the program that is no font: it is not replaced
    frame_test::write_file(home.file("ROMANSIM.FNT"), "not a font");
    plat::expect_box("ROMANSIM.FNT could not be found", plat::IDOK);
    plat::expect_box(pads_test::fixture("layers_v30.asc") + " was not imported", plat::IDOK);
    EXPECT_EQ(pads_import(state, 1, 2, pads_test::fixture("layers_v30.asc").c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(frame_test::read_file(home.file("ROMANSIM.FNT")), "not a font");
}

// The tables are global lists with the newest entry in front. They are emptied at the start, since
// this test has no fixture and other tests may have filled them.
TEST(PadsTables, DecalsViasPartsAndLookups)
{
    pads_tables_reset();
    // two pins' pad stacks on one chain: pin 1 (two lines), then pin 2 with
    // a thermal line on level 2
    auto line = [](std::int32_t pin, std::int32_t count, std::int32_t level, std::int32_t shape) {
        PadsPadLayer l{};
        l.pin = pin, l.line_count = count, l.level = level, l.shape = shape;
        return pads_pad_layer_copy(l);
    };
    // A decal has one chain for all its pins, and line_count says how many lines each pin has.
    // Both pins here have two lines, so the search for a level has to stop after two and must not
    // run on into the next pin.
    PadsPadLayer* a = line(1, 2, -2, 1);
    a->next = line(1, 2, -1, 1);
    a->next->next = line(2, 2, 2, 9);
    a->next->next->next = line(2, 2, -2, 2);
    ASSERT_NE(pads_decal_add("RC05", a), nullptr);
    PadsPadLayer* b = line(0, 1, -2, 2);
    ASSERT_NE(pads_decal_add("RC05", b), nullptr);
    // The pointer found is the very chain that was added, so the table keeps the caller's lines.
    // They belong to the table from then on, until pads_tables_free.
    EXPECT_EQ(pads_decal_find("RC05"), b) << "the newest of a name";
    EXPECT_EQ(pads_decal_find("rc05"), nullptr) << "names compare exactly";
    EXPECT_EQ(pads_decal_add(std::string(132, 'X').c_str(), nullptr), nullptr) << "a name that does not fit";

    EXPECT_EQ(pads_pin_entry(a, 2), a->next->next);
    // Pin 0 is the default pad stack: decal b has one and serves pin 7 with it. Decal a has none,
    // so a pin without lines gives null there, which a caller must be ready for.
    EXPECT_EQ(pads_pin_entry(b, 7), b) << "the default pad stack";
    EXPECT_EQ(pads_pin_entry(a, 7), nullptr);
    EXPECT_EQ(pads_level_entry(a, -1, 0), a->next);
    // The last argument asks for a thermal line, one with shape 9. The search begins at the pin's
    // first line, so the same call finds the line when it is started at pin 2.
    EXPECT_EQ(pads_level_entry(a, 2, 1), nullptr) << "pin 2's thermal is not pin 1's";
    EXPECT_EQ(pads_level_entry(a->next->next, 2, 1), a->next->next);
    EXPECT_EQ(pads_level_entry(a->next->next, -2, 1), nullptr) << "not a thermal shape";

    PadsViaDef* via = pads_via_add("STANDARDVIA", 36 * 12700, 1, 4, line(0, 1, -2, 1));
    ASSERT_NE(via, nullptr);
    EXPECT_EQ(pads_via_find("STANDARDVIA"), via);
    EXPECT_EQ(pads_via_find("BURIEDVIA"), nullptr);
    ASSERT_NE(pads_part_add("R1", "RES@RC05", 90.0), nullptr);
    EXPECT_STREQ(pads_part_type("R1"), "RES@RC05");
    EXPECT_EQ(pads_part_angle("R1"), 90.0);
    // An unknown part has an angle of 0, which is also a proper angle. The type is the way to tell
    // the two apart, since it is null for a part that is not listed.
    EXPECT_EQ(pads_part_angle("R2"), 0.0);
    EXPECT_EQ(pads_part_type("R2"), nullptr);
    EXPECT_EQ(pads_part_add("R3", std::string(263, 'T').c_str(), 0.0), nullptr);

    const struct {
        const char* word;
        int shape, style, adjust;
    } words[] = {{"R", 1, 0, 0},  {"OF", 5, 0, 0}, {"RF", 6, 0, 0}, {"ST", 10, 0, 0}, {"A", 3, 1, 1},
                 {"L", 0, 2, 0},  {"LA", 0, 2, 1}, {"CA", 0, 3, 1}, {"C", 0, 3, 0},   {"r", 0, 0, 0}};
    for (const auto& w : words) {
        EXPECT_EQ(pads_shape_code(w.word), w.shape) << w.word;
        EXPECT_EQ(pads_teardrop_style(w.word), w.style) << w.word;
        EXPECT_EQ(pads_teardrop_adjust(w.word), w.adjust) << w.word;
    }
    pads_tables_free();
    EXPECT_EQ(pads_decal_find("RC05"), nullptr);
}

namespace {

// The aperture a padstack puts on design layer n, -1 for none.
int pads_layer_dcode(AppState* app, Padstack* padstack, int n)
{
    return pst_dcode_of_layer(padstack, lyr_find_existing(app->current_list, n));
}

int pads_apt(AppState* app, int type, double x_mils, double y_mils, double angle)
{
    const int index = apt_table_find_params(app->apertures, type, static_cast<std::int32_t>(x_mils * 12700),
                                            static_cast<std::int32_t>(y_mils * 12700), angle, nullptr, nullptr);
    // A missing aperture must be reported here. The index would be negative, and a comparison with
    // a layer that has no pad, which is -1, could otherwise pass by mistake.
    EXPECT_GE(index, 0) << "no aperture of type " << type << " " << x_mils << " x " << y_mils;
    return index;
}

// A two-layer board read from *PCB*, the reader left before the stack lines
// given; stacks read go from the Top to the Bottom layer without a span.
struct PadsTwoLayerStack {
    PadsTwoLayerStack(AppState* app, const std::string& lines) : t(app, "*PCB*\nMAXIMUMLAYER 2\n*END*\n" + lines)
    {
        // A constructor cannot use the ASSERT macros, which return from their function, so success
        // is kept in a flag that the test asserts. The *PCB* section has to be read before the
        // layers are looked up, because reading it creates them.
        pcb_read = pads_next_line(t.reader) == 1 && pads_read_pcb(t.reader) == 0;
        first = lyr_first_of_type(app->current_list, kPadsTypeTop);
        last = lyr_first_of_type(app->current_list, kPadsTypeBottom);
    }
    Padstack* read(int count, const char* name)
    {
        // The stack reader fetches its lines itself, starting behind the current one. The reader
        // stands on *END* after the constructor, so the first line it takes is the first one given
        // to the constructor. The D-codes of the outer pads come back in top and bottom.
        return pads_read_stack(t.reader, count, name, 0, first, last, nullptr, &top, &bottom);
    }
    pads_test::TextReader t;
    bool pcb_read = false;
    LayerRec* first = nullptr;
    LayerRec* last = nullptr;
    int top = 0, bottom = 0;
};

}  // namespace

// A six-layer V3.0 board: through, blind, surface, finger and thermal
// stacks, an unknown shape, and a stack cut short by the next section.
TEST_F(PadsImportTest, ViaSectionMakesPadstacksSpansAndKeepsTheLines)
{
    pads_test::TextReader t(state, frame_test::read_file(pads_test::fixture("vias_v30.asc")));
    PadsReader* r = t.reader;
    g_pads.layer_data_count = 0;
    pads_warn_once(13);
    pads_via_list_free();
    pads_tables_reset();
    ASSERT_EQ(pads_next_line(r), 1);
    ASSERT_EQ(pads_keyword_code(r->line), 2) << "a header line in mils";
    ASSERT_EQ(g_pads.version, 5);
    ASSERT_EQ(pads_next_line(r), 1);
    ASSERT_EQ(pads_read_pcb(r), 0);
    ASSERT_EQ(pads_keyword_code(r->line), 11);
    // each fault is met twice: once where the lines are kept, once where
    // the padstack is made
    plat::expect_box("Invalid pad stack line \"5 40 X\" (line 21)", plat::IDOK);
    plat::expect_box("Unknown pad shape \"X\" (line 21)", plat::IDOK);
    plat::expect_box("A pad stack line was expected instead of \"*END*\"", plat::IDOK);
    plat::expect_box("A pad stack line was expected instead of \"*END*\"", plat::IDOK);
    EXPECT_EQ(pads_read_via_section(r), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_STREQ(r->line, "*END*") << "the reader stays on the section line";

    Padstack* p = nullptr;
    // through: the 55-mil round pad on every layer, the 36-mil drill
    ASSERT_EQ(pads_via_padstack("STANDARDVIA", &p), 1);
    ASSERT_NE(p, nullptr);
    const int round55 = pads_apt(state, 1, 55, 55, 0);
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(pads_layer_dcode(state, p, n), round55) << n;
    EXPECT_EQ(cad_padstack_drill_size(state, p), 36 * 12700);
    EXPECT_EQ(p->layer_set, -1);
    EXPECT_EQ(p->unplated, 0);
    EXPECT_STREQ(p->name, "STANDARDVIA");

    // blind from layer 1 to 4: a span of the first four layers, the inner
    // pad only within it, unplated, the larger drill
    ASSERT_EQ(pads_via_padstack("BLIND14", &p), 1);
    ASSERT_NE(p, nullptr);
    ASSERT_GE(p->layer_set, 1);
    LayerSet* span = lyr_set_find(dsn_layer_sets(state), p->layer_set);
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->type, 1);
    EXPECT_EQ(lyr_set_member_count(span), 4);
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(lyr_set_order_of(span, lyr_find_existing(layers(), n)) >= 0, n < 4) << n;
    const int round40 = pads_apt(state, 1, 40, 40, 0);
    const int round50 = pads_apt(state, 1, 50, 50, 0);
    // The outer pads of 40 mils go to the ends of the span, layers 0 and 3, and the inner pad of
    // 50 mils to the layers between. Layers 4 and 5 lie outside the span and stay empty.
    const int blind[] = {round40, round50, round50, round40, -1, -1};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(pads_layer_dcode(state, p, n), blind[n]) << n;
    EXPECT_EQ(p->unplated, 1);
    EXPECT_EQ(cad_padstack_drill_size(state, p), 30 * 12700);

    // Top to Bottom named by number: no span
    ASSERT_EQ(pads_via_padstack("THROUGH16", &p), 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->layer_set, -1);
    // The via reaches from Top to Bottom but has pads on the four inner layers alone. The empty
    // outer layers do not turn it into a span.
    const int through[] = {-1, round50, round50, round50, round50, -1};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(pads_layer_dcode(state, p, n), through[n]) << n;

    // a single outer pad makes no padstack, but the via is listed
    ASSERT_EQ(pads_via_padstack("SURFACE", &p), 1);
    EXPECT_EQ(p, nullptr);
    ASSERT_EQ(pads_via_padstack("SHORT", &p), 1);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(pads_via_padstack("NOSUCH", &p), 0);

    // fingers: 20 x 60 at 90 degrees stands upright, 45 degrees keeps the
    // angle with the length along x, equal sides make a square; the
    // thermal line gives no pad
    ASSERT_EQ(pads_via_padstack("FINGERS", &p), 1);
    ASSERT_NE(p, nullptr);
    // The finger of 20 by 60 mils at 90 degrees has its sides swapped and its angle set to 0,
    // while the one at 45 degrees needs an aperture of type 9 that carries the angle.
    const int fingers[] = {pads_apt(state, 3, 20, 60, 0), pads_apt(state, 9, 60, 20, 45), pads_apt(state, 2, 30, 30, 0),
                           -1, -1, -1};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(pads_layer_dcode(state, p, n), fingers[n]) << n;
    // The stack has lines with drills of 12 and of 10 mils, as the kept lines below show; the
    // padstack takes the larger.
    EXPECT_EQ(cad_padstack_drill_size(state, p), 12 * 12700);

    // the lines kept for the teardrops
    PadsViaDef* def = pads_via_find("FINGERS");
    ASSERT_NE(def, nullptr);
    std::vector<PadsPadLayer*> lines;
    for (PadsPadLayer* line = def->pads; line; line = line->next)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]->line_count, 5);
    EXPECT_EQ(lines[0]->shape, 6);
    EXPECT_EQ(lines[0]->orientation, 90.0);
    EXPECT_EQ(lines[0]->length, 60 * 12700);
    EXPECT_EQ(lines[0]->drill, 12 * 12700);
    EXPECT_EQ(lines[3]->shape, 1) << "an unknown shape keeps the default";
    EXPECT_EQ(lines[3]->level, 5);
    EXPECT_EQ(lines[4]->shape, 9);
    // The first three thermal values are lengths and are scaled from mils. The fourth is a plain
    // number and must be stored as it is read.
    const std::int32_t thermal[] = {60 * 12700, 45 * 12700, 20 * 12700, 4};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines[4]->thermal[i], thermal[i]) << i;
    EXPECT_EQ(lines[4]->drill, 10 * 12700);
    def = pads_via_find("BLIND14");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->first_layer, 1);
    EXPECT_EQ(def->last_layer, 4);
    ASSERT_NE(def->pads, nullptr);
    ASSERT_NE(def->pads->next, nullptr);
    EXPECT_EQ(def->pads->next->non_plated, 1);
    EXPECT_EQ(def->pads->next->drill, 30 * 12700);
    pads_via_list_free();
    pads_tables_free();
    g_pads.version = 0;
}

TEST_F(PadsImportTest, ViaAndStackLineRefusals)
{
    struct Case {
        const char* text;
        const char* box;  // empty: none
        int result;
    };
    const Case cases[] = {
        {"*VIA*\nNODRILL X 3\n*END*\n", "Invalid via definition \"NODRILL X 3\" (line 4)", kPadsFailed},
        {"*VIA*\nNOCOUNT 36\n*END*\n", "Invalid via definition", kPadsFailed},
        {"*VIA*\nV 36 1\n-2 R 55\n*END*\n", "Invalid pad stack line \"-2 R 55\" (line 5)", kPadsOk},
        {"*VIA*\nV 36 1\n251 55 R\n*END*\n", "Invalid pad stack line \"251 55 R\" (line 5)", kPadsOk},
        {"*VIA*\n*END*\n", "", kPadsOk},
    };
    for (const Case& c : cases) {
        g_pads.version = 0;
        // The via list outlives a section, so it is emptied before each row; a via named V would
        // otherwise be met again from the row before.
        pads_via_list_free();
        pads_test::TextReader t(state, std::string("*PCB*\nMAXIMUMLAYER 2\n") + c.text);
        ASSERT_EQ(pads_next_line(t.reader), 1);
        ASSERT_EQ(pads_read_pcb(t.reader), 0);
        if (*c.box)
            plat::expect_box(c.box, plat::IDOK);
        EXPECT_EQ(pads_read_via_section(t.reader), c.result) << c.text;
        EXPECT_TRUE(plat::unused_expectations().empty()) << c.text;
    }
    pads_via_list_free();

    // a surface pad hands its D-code back; a stack line record keeps what
    // was read before a bad token
    g_pads.version = 0;
    PadsTwoLayerStack b(state, "-2 60 S\n7 25 Q\n");
    ASSERT_TRUE(b.pcb_read);
    EXPECT_EQ(b.read(1, "S"), nullptr);
    EXPECT_EQ(b.top, pads_apt(state, 2, 60, 60, 0));
    EXPECT_EQ(b.bottom, -1);
    // pads_read_stack_line works on the current line and does not fetch one, unlike
    // pads_read_stack. The surface stack has used up the first line, so the faulty one must be
    // made current here.
    ASSERT_EQ(pads_next_line(b.t.reader), 1);
    PadsPadLayer line{};
    // The defaults are the caller's to set. Reading "7 25 Q" overwrites the level and the size,
    // then stops at Q, which leaves the shape at the 1 given here.
    line.level = -2;
    line.shape = 1;
    plat::expect_box("Invalid pad stack line \"7 25 Q\"", plat::IDOK);
    EXPECT_EQ(pads_read_stack_line(b.t.reader, &line), kPadsFailed);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(line.level, 7);
    EXPECT_EQ(line.size, 25 * 12700);
    EXPECT_EQ(line.shape, 1);
}

// A finger pad set off from its pin: a shape of its own, made once and
// found again for the next pad of the same size, angle and offset.
TEST_F(PadsImportTest, OffsetFingersShareTheirShape)
{
    g_pads.version = 5;
    // The cache has to be empty at the start, or the check below that it holds a single entry
    // could meet shapes from an earlier design.
    cad_shape_cache_reset();
    // Both lines describe a finger 20 mils wide and 60 long, at angle 0 and set off by 10 mils,
    // without a drill. Level -2 is the Top layer and level 0 the Bottom one, so the second pad
    // must find the shape that the first has made.
    PadsTwoLayerStack b(state, "-2 20 RF 0 60 10 0\n0 20 RF 0 60 10 0\n");
    ASSERT_TRUE(b.pcb_read);
    Padstack* p = b.read(2, "OFFSET");
    ASSERT_NE(p, nullptr);
    const int top = b.top;
    ASSERT_GE(top, 0);
    EXPECT_EQ(b.bottom, top);
    CadShapeCacheEntry* entry = cad_shape_cache_find(3, 0.0, 0, 10 * 12700, 0, 60 * 12700, 20 * 12700, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->dcode, top);
    EXPECT_EQ(cad_shape_cache_first(), entry) << "one shape made";
    EXPECT_EQ(entry->next, nullptr);
    EXPECT_EQ(pst_dcode_of_layer(p, b.first), top);
    EXPECT_EQ(pst_dcode_of_layer(p, b.last), top);
    // The entries hold D-codes of this test's design and would mean nothing in the next one, so
    // they are dropped before the design goes.
    cad_shape_cache_reset();
    g_pads.version = 0;
}
