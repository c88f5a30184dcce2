// PADS ASCII import: the keyword codes of header and section lines, the
// tokenizer and token accessors with their units, the *PCB* section and the
// LAYER DATA pass, the driver's refusals and cancel (which leave the open
// design as it was), and the CAD dispatchers.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "design/design.h"
#include "design_fixture.h"
#include "design_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads.h"
#include "pads/pads_internal.h"

namespace {

std::string pads_fixture(const char* name) { return std::string(KORVEL_TEST_DATA) + "/pads/" + name; }

// A reader on a text; the file is closed with the reader.
struct PadsTextReader {
    explicit PadsTextReader(AppState* app, const std::string& text)
    {
        file = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), file);
        std::rewind(file);
        reader = pads_reader_open(app, file);
    }
    ~PadsTextReader()
    {
        pads_reader_close(reader);
        std::fclose(file);
    }
    std::FILE* file = nullptr;
    PadsReader* reader = nullptr;
};

TEST(PadsKeywords, HeaderAndSectionLines)
{
    struct Case {
        const char* line;
        int code, version, tokens;
    };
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
        g_pads.version = -1;
        EXPECT_EQ(pads_keyword_code(c.line), c.code) << c.line;
        EXPECT_EQ(g_pads.version, c.version) << c.line;
        EXPECT_EQ(g_pads.layer_line_tokens, c.tokens) << c.line;
    }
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

TEST(PadsCoordinates, UnitsRoundingAndKinds)
{
    struct Case {
        int units;
        const char* text;
        int kind;
        int result;
        std::int32_t value;
    };
    const Case cases[] = {
        {2, "12.5", kPadsTokDecimal, 0, 158750000},
        {3, "-7", kPadsTokInt, 0, -2},
        {3, "7", kPadsTokInt, 0, 2},
        {0, "1", kPadsTokInt, 0, 12700},
        {0, "-0.5", kPadsTokDecimal, 0, -6350},
        {1, "2.5", kPadsTokDecimal, 0, 1250000},
        {0, "99999999", kPadsTokInt, 0, 715000000},
        {0, "-99999999", kPadsTokInt, 0, -715000000},
        {3, "999999999999999999999999", kPadsTokInt, 1, 0},
        {0, "ABC", kPadsTokWord, 1, 0},
    };
    for (const Case& c : cases) {
        g_pads.units = c.units;
        std::int32_t v = 99;
        EXPECT_EQ(pads_coord_from_text(c.text, c.kind, &v), c.result) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    g_pads.units = 0;
}

class PadsImportTest : public design_test::StartedDesign {
protected:
    ListHead* layers() { return state->current_list; }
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
    g_pads.version = 5;
    PadsTextReader t(state, "*REMARK* skipped\n\n   \nWORD 12 -3.5 +- . T7 N8 X9\n.REUSE. skipped\n" + many +
                                "\r\nLAST 1");
    PadsReader* r = t.reader;
    ASSERT_EQ(pads_next_line(r), 1);
    EXPECT_EQ(r->line_number, 4);
    EXPECT_STREQ(r->line, "WORD 12 -3.5 +- . T7 N8 X9");
    const int kinds[] = {kPadsTokWord, kPadsTokInt, kPadsTokDecimal, kPadsTokInt, kPadsTokDecimal, kPadsTokWord,
                         kPadsTokWord, kPadsTokWord};
    ASSERT_EQ(r->token_count, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(r->token_kinds[i], kinds[i]) << i;
    std::int32_t v = 0;
    EXPECT_EQ(pads_tok_int(r, 1, &v), 0);
    EXPECT_EQ(v, 12);
    EXPECT_EQ(pads_tok_int(r, 2, &v), 1) << "a decimal is no integer";
    EXPECT_EQ(pads_tok_int(r, 3, &v), 1) << "signs without digits";
    EXPECT_EQ(pads_tok_int(r, 8, &v), 1) << "no such token";
    double d = 0;
    EXPECT_EQ(pads_tok_double(r, 2, &d), 0);
    EXPECT_EQ(d, -3.5);
    EXPECT_EQ(pads_tok_int_tn(r, 5, &v), 0);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(pads_tok_int_tn(r, 6, &v), 0);
    EXPECT_EQ(v, 8);
    EXPECT_EQ(pads_tok_int_tn(r, 7, &v), 1);
    char word[8];
    EXPECT_EQ(pads_tok_word(r, 0, word, sizeof word), 0);
    EXPECT_STREQ(word, "WORD");
    EXPECT_EQ(pads_tok_word(r, 1, word, sizeof word), 1);
    EXPECT_EQ(pads_tok_name(r, 0, word, 4), 1) << "a name that does not fit is refused";
    EXPECT_EQ(pads_tok_text(r, 0, word, 4), 0);
    EXPECT_STREQ(word, "WOR") << "a display text is cut";
    // the token walk, then the next line
    EXPECT_EQ(pads_next_token(r), 1);
    EXPECT_STREQ(r->token, "WORD");
    EXPECT_EQ(pads_next_token(r), 1);
    EXPECT_STREQ(r->token, "12");
    ASSERT_EQ(pads_next_line(r), 1);
    EXPECT_EQ(r->token_count, kPadsMaxTokens) << "the first 80 tokens are kept";
    EXPECT_STREQ(r->tokens[79], "79");
    ASSERT_EQ(pads_next_line(r), 1) << "a last line without line feed is read";
    EXPECT_STREQ(r->line, "LAST 1");
    EXPECT_EQ(pads_next_line(r), 0);
    EXPECT_EQ(r->at_end, 1);
    g_pads.version = 0;
}

TEST_F(PadsImportTest, MarkRewindAndReuseLinesBeforeVersionFive)
{
    g_pads.version = 3;
    PadsTextReader t(state, "A 1\n.REUSE. kept\nB 2\n");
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

TEST_F(PadsImportTest, PcbSectionSetsParametersAndRebuildsTheLayers)
{
    std::FILE* f = std::fopen(pads_fixture("board_v0.asc").c_str(), "r");
    ASSERT_NE(f, nullptr);
    PadsReader* r = pads_reader_open(state, f);
    g_pads.version = 0;
    g_pads.units = 0;
    g_pads.layer_data_count = 0;
    g_pads.plane_strip = 1;
    ASSERT_EQ(pads_next_line(r), 1) << "the remark line is passed over";
    ASSERT_EQ(pads_keyword_code(r->line), 6);
    ASSERT_EQ(pads_read_pcb(r), 0);
    EXPECT_EQ(pads_keyword_code(r->line), 7) << "left on the next section line";
    EXPECT_EQ(g_pads.hatch_angle, 45);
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
    EXPECT_EQ(lyr_find_existing(layers(), 0)->partner, lyr_find_existing(layers(), 3));
    EXPECT_EQ(lyr_find_existing(layers(), 3)->partner, lyr_find_existing(layers(), 0));
    ASSERT_NE(g_pads.silk_top_layer, nullptr);
    EXPECT_EQ(g_pads.silk_top_layer->type, kPadsTypeSilkTop);
    EXPECT_EQ(g_pads.silk_top_layer->number, 32) << "new layers follow the zero layer";
    EXPECT_NE(lyr_first_of_type(layers(), kPadsTypeSilkBottom), nullptr);
    LayerRec* border = lyr_first_of_type(layers(), kPadsTypeBorder);
    ASSERT_NE(border, nullptr);
    EXPECT_STREQ(border->name, "PadsBorderLyr");
    EXPECT_EQ(pads_after_pcb(state), 0);
    EXPECT_EQ(g_pads.teardrops_on, 0) << "bit 19 of TEARDROP";
    EXPECT_GE(g_pads.refdes_dcode, 0);
    pads_reader_close(r);
    std::fclose(f);
}

TEST_F(PadsImportTest, MaximumLayerOutsideTheLayerCountIsRefused)
{
    for (const char* text : {"*PCB*\nMAXIMUMLAYER 32\n*END*\n", "*PCB*\nMAXIMUMLAYER 0\n*END*\n",
                             "*PCB*\nMAXIMUMLAYER -5\n*END*\n"}) {
        g_pads.version = 0;
        PadsTextReader t(state, text);
        ASSERT_EQ(pads_next_line(t.reader), 1);
        plat::expect_box("MAXIMUMLAYER out of range", plat::IDOK);
        EXPECT_EQ(pads_read_pcb(t.reader), kPadsFailed) << text;
        EXPECT_TRUE(plat::unused_expectations().empty()) << text;
    }
}

TEST_F(PadsImportTest, LayerDataPassFillsTheLayerRecords)
{
    std::FILE* f = std::fopen(pads_fixture("layers_v30.asc").c_str(), "r");
    ASSERT_NE(f, nullptr);
    PadsReader* r = pads_reader_open(state, f);
    g_pads.version = 5;
    g_pads.mixed_planes = 0;
    g_pads.layer_data_count = 0;
    ASSERT_EQ(pads_read_layer_data(r), 0);
    EXPECT_EQ(r->line_number, 0) << "the file is rewound";
    const PadsLayerInfo* info = g_pads.pads_layers;
    EXPECT_STREQ(info[1].name, "Top_Side");
    EXPECT_EQ(info[1].layer_type, 1);
    EXPECT_STREQ(info[1].assoc_silk, "Silkscreen_Top");
    EXPECT_STREQ(info[1].assoc_mask, "Solder_Mask_Top");
    EXPECT_EQ(info[2].layer_type, 2);
    EXPECT_EQ(info[2].plane_kind, 2);
    EXPECT_EQ(g_pads.mixed_planes, 1);
    ASSERT_NE(info[2].nets, nullptr);
    EXPECT_STREQ(info[2].nets->name, "AGND") << "newest first";
    ASSERT_NE(info[2].nets->next, nullptr);
    EXPECT_STREQ(info[2].nets->next->name, "GND");
    EXPECT_STREQ(info[4].assoc_silk, "") << "a keyword alone has an empty value";
    EXPECT_STREQ(info[0].name, "") << "layer 0 is passed over";
    EXPECT_EQ(std::string(info[29].name), std::string("A_name_much_longer_than_the_thirty-one").substr(0, 31));
    EXPECT_EQ(g_pads.layer_data_count, 30);
    LayerRec* top = lyr_find_existing(layers(), 0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->draw_color, 2) << "ROUTE 7 through the colour map";
    EXPECT_EQ(top->flash_color, 2);
    pads_reader_close(r);
    std::fclose(f);
    pads_layer_info_clear();
}

TEST_F(PadsImportTest, LayerDataPassRefusals)
{
    const char* texts[] = {
        "!PADS-POWERPCB-V3.0-MILS!\n*PCB*\n*END*\n",
        "!PADS-POWERPCB-V3.0-MILS!\n*MISC*\nNOTHING\n*END*\n",
        "*MISC*\nLAYER DATA\n{\nLAYER 1\n{\nLAYER_TYPE SIDEWAYS\n}\n}\n",
        "*MISC*\nLAYER DATA\n{\nLAYER 1\n{\nPLANE HALF\n}\n}\n",
        "*MISC*\nLAYER DATA\n{\nLAYER 1\n{\nCOLORS\n{\nKEEPOUT 3\n}\n}\n}\n",
    };
    for (const char* text : texts) {
        g_pads.version = 5;
        PadsTextReader t(state, text);
        EXPECT_EQ(pads_read_layer_data(t.reader), 1) << text;
    }
    pads_layer_info_clear();
}

TEST_F(PadsImportTest, PcbAssociationsTypeTheNamedLayers)
{
    std::FILE* f = std::fopen(pads_fixture("layers_v30.asc").c_str(), "r");
    ASSERT_NE(f, nullptr);
    PadsReader* r = pads_reader_open(state, f);
    g_pads.version = 5;
    g_pads.layer_data_count = 0;
    ASSERT_EQ(pads_read_layer_data(r), 0);
    ASSERT_EQ(pads_next_line(r), 1);
    ASSERT_EQ(pads_next_line(r), 1);
    ASSERT_EQ(pads_keyword_code(r->line), 6);
    ASSERT_EQ(pads_read_pcb(r), 0);
    EXPECT_STREQ(lyr_find_existing(layers(), 0)->name, "Top_Side");
    EXPECT_EQ(lyr_find_existing(layers(), 25)->type, kPadsTypeSilkTop);
    EXPECT_EQ(lyr_find_existing(layers(), 29)->type, kPadsTypeMaskTop);
    EXPECT_EQ(g_pads.pads_layers[1].assoc_silk_index, 26);
    EXPECT_EQ(g_pads.pads_layers[1].assoc_mask_index, 30);
    EXPECT_EQ(g_pads.silk_top_layer, lyr_find_existing(layers(), 25));
    pads_reader_close(r);
    std::fclose(f);
    pads_layer_info_clear();
}

TEST_F(PadsImportTest, ArcToleranceSetting)
{
    const struct {
        const char* value;
        double tolerance;
    } cases[] = {{"0.05", 6350.0}, {"0.001", 12700.0}, {"0", 6350.0}, {"x", 6350.0}, {"0.02", 254000.0}};
    for (const auto& c : cases) {
        ini_write("Preferences", "Arc_Approximation_Tolerance", c.value);
        std::FILE* f = std::fopen(pads_fixture("board_v0.asc").c_str(), "r");
        ASSERT_NE(f, nullptr);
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
    state->settings->modified[kEditorCam] = 1;
    const std::string before = saved();

    plat::expect_box("This is not a PADS PCB file", plat::IDOK);
    EXPECT_EQ(pads_import(state, 1, 2, pads_fixture("lines_first.asc").c_str()), 1);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(saved(), before);

    plat::expect_box("cannot be opened", plat::IDOK);
    EXPECT_EQ(pads_import(state, 1, 2, pads_fixture("missing.asc").c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(saved(), before);

    // a cancel at a meter update
    std::string big = "*PCB*\nMAXIMUMLAYER 2\n";
    for (int i = 0; i < 400; ++i)
        big += "*CONN*\n";
    big += "*END*\n";
    const std::string path = home.file("big.asc");
    frame_test::write_file(path, big);
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    EXPECT_EQ(pads_import(state, 1, 2, path.c_str()), 1);
    EXPECT_EQ(saved(), before);
    EXPECT_STREQ(state->file_names[kEditorCam], "/boards/kept.pcb");
    EXPECT_EQ(state->settings->modified[kEditorCam], 1);
    EXPECT_STREQ(lyr_find_existing(layers(), 5)->name, "Kept");
}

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
    for (const auto& e : exports) {
        cad_export_pads(state, e.version, home.file("x.asc").c_str());
        EXPECT_EQ(state->settings->cad_file_kind, e.kind) << e.version;
    }
    // import_cad@ 1, 1 and import_cad_pads@ reach the same import
    plat::expect_box("missing.asc\" cannot be opened", plat::IDOK);
    EXPECT_EQ(cad_import_dispatch(state, 1, 1, pads_fixture("missing.asc").c_str()), 0);
    EXPECT_EQ(state->settings->cad_file_kind, 1021);
    plat::expect_box("missing.asc\" cannot be opened", plat::IDOK);
    EXPECT_EQ(cad_import_pads(state, pads_fixture("missing.asc").c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(cad_import_dispatch(state, 7, 1, "x"), 0) << "no importer of format 7";
    EXPECT_EQ(state->settings->cad_file_kind, 1027);
}

}  // namespace
