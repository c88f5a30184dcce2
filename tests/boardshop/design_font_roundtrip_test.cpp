// A design's "*FONTS" section survives a save, an open and a second save byte
// for byte: fonts loaded from their own files (the built-in stroke font, a
// second stroke font beside the program) and fonts read from a design keep
// the units they were written in.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "design/design.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include "design_fixture.h"
#include "design_test_util.h"
#include "frame_test_util.h"

namespace {

// Texts in two styles: style 1 on the built-in stroke font, style 2 on the
// font the caller names; the font section, when given, goes before the styles.
std::string fontrt_design(const char* second_font, const char* fonts = "")
{
    std::string text = "*STATUSB\nMODE Cam\nDATABASE fontrt.pcb\nVERSION 7.0\nDBVERSION 6.499900\n"
                       "DB_EXT -12700000 -12700000 12700000 12700000\n*END_STATUS\n\n"
                       "*SETTINGS\nUNIT 1\n*END_SETTINGS\n\n";
    text.append(fonts);
    text.append("*TSTYLE\n"
                "TEXTSTYLE3 1 1000000 100000 200000 0.000000 0.000000 1.000000 0 0 SIMPLE.EFN\n");
    text.append("TEXTSTYLE3 2 1500000 150000 300000 0.000000 0.000000 1.000000 0 0 ");
    text.append(second_font);
    text.append("\n*END_TSTYLE\n\n"
                "*LAYERSWID4\n0 Top 0  2  2 0 0 0 0\n*END_LAYERS\n\n"
                "*GRAPHIC\nLAYER 0\nWIDTH -1\nAPERID 0\nFILL 0\nGR_ID 0\n"
                "TEXT2 1 1000000 1000000 3000000 2000000 \"AB\" 0\n"
                "TEXT2 2 1000000 3000000 3000000 4000000 \"BA\" 0\n"
                "*END_GRAPHIC\n\n");
    return text;
}

// A stroke font of two characters whose cell is 16 units high: ascent 12,
// descent 4.
const char* const kFontrtTinyEfn =
    "Tiny test font.\n10\n"
    "65  'A'\nF0\nW12\nX0Y55\nX6Y67\nX12Y55\nL\nX3Y51\nX9Y51\nEOC\n"
    "66  'B'\nF0\nW10\nX0Y55\nX0Y67\nX8Y61\nX0Y55\nEOC\n";

std::string fontrt_section(const std::string& design)
{
    std::size_t from = design.find("*FONTS\n");
    std::size_t to = design.find("*END_FONTS\n");
    if (from == std::string::npos || to == std::string::npos || to < from)
        return std::string();
    return design.substr(from, to - from);
}

class DesignFontRoundTrip : public design_test::StartedDesign {
protected:
    void TearDown() override
    {
        std::remove(tiny_path().c_str());
        design_test::StartedDesign::TearDown();
    }
    static std::string tiny_path() { return std::string(path_program_dir()) + "/FONTRTTINY.EFN"; }

    // File Open's order: the job is reset, then the design read.
    void open_text(const std::string& text)
    {
        app_job_reset(state);
        std::FILE* f = design_test::stream_of(text);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(dsn_read(state, 0, f), 1);
        std::fclose(f);
    }
    std::string save()
    {
        return design_test::written_by([&](std::FILE* g) { EXPECT_EQ(dsn_write(state, g, "fontrt.pcb"), 0); });
    }
};

TEST_F(DesignFontRoundTrip, BuiltInFontFromItsFileSavesTheSameAfterAnOpen)
{
    // No "*FONTS" in the text: its texts draw with the start-up font.
    open_text(fontrt_design("SIMPLE.EFN"));
    const std::string first = save();
    const std::string fonts = fontrt_section(first);
    ASSERT_NE(fonts.find("FONTHEADER2 24 8 32 126 32 ASCII SIMPLE.EFN \"Simple\"\n"), std::string::npos) << fonts;

    open_text(first);
    const std::string second = save();
    EXPECT_EQ(fontrt_section(second), fonts);
    EXPECT_EQ(second, first);
}

TEST_F(DesignFontRoundTrip, SecondFontFromItsFileSavesTheSameAfterAnOpen)
{
    frame_test::write_file(tiny_path(), kFontrtTinyEfn);
    app_job_reset(state);
    FontRec* tiny = font_get(state, "FONTRTTINY.EFN");
    ASSERT_NE(tiny, nullptr);
    ASSERT_EQ(font_load_glyphs(state, tiny), 1);
    EXPECT_EQ(tiny->ascent, 12);
    EXPECT_EQ(tiny->descent, 4);

    // the design names the loaded font: its styles use the record in memory
    std::FILE* f = design_test::stream_of(fontrt_design("FONTRTTINY.EFN"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    const std::string first = save();
    const std::string fonts = fontrt_section(first);
    ASSERT_NE(fonts.find("FONTHEADER2 12 4 32 126 32 ASCII FONTRTTINY.EFN \"Fontrttiny\"\nFONTCHAR 65 12\n"
                         "FONTLINE 3 0 0 0 6 12 0 12 0 0\nFONTLINE 2 3 -4 0 9 -4 0\n"),
              std::string::npos)
        << fonts;
    ASSERT_NE(fonts.find("SIMPLE.EFN"), std::string::npos) << fonts;

    // the font file is gone: the glyphs come from the design alone
    std::remove(tiny_path().c_str());
    open_text(first);
    FontRec* back = font_find_by_file(state, "FONTRTTINY.EFN");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ascent, 12);
    EXPECT_EQ(back->descent, 4);
    EXPECT_EQ(back->max_advance, 12);
    const std::string second = save();
    EXPECT_EQ(fontrt_section(second), fonts);
    EXPECT_EQ(second, first);
}

TEST_F(DesignFontRoundTrip, FontsWrittenInAnyUnitReadBackAsWritten)
{
    // a stroke font of a 32-unit cell and one of a 10,000-unit cell, as
    // earlier saves wrote them
    std::string text = fontrt_design("FONTRTWIDE.EFN",
                                     "*FONTS\n"
                "FONTHEADER2 24 8 65 65 65 ASCII SIMPLE.EFN \"Simple\"\nFONTCHAR 65 20\n"
                "FONTLINE 3 0 0 0 10 21 0 20 0 0\n"
                "FONTHEADER2 7500 2500 65 66 65 ASCII FONTRTWIDE.EFN \"Fontrtwide\"\nFONTCHAR 65 5000\n"
                "FONTLINE 2 0 0 0 5000 7500 0\nFONTCHAR 66 4000\nFONTARC 3 0 0 1 100 0 0 0 100 0\n"
                                     "*END_FONTS\n\n");
    open_text(text);
    const std::string first = save();
    const std::string fonts = fontrt_section(first);
    EXPECT_NE(fonts.find("FONTHEADER2 24 8 65 65 65 ASCII SIMPLE.EFN \"Simple\"\nFONTCHAR 65 20\n"
                         "FONTLINE 3 0 0 0 10 21 0 20 0 0\n"),
              std::string::npos)
        << fonts;
    EXPECT_NE(fonts.find("FONTHEADER2 7500 2500 65 66 65 ASCII FONTRTWIDE.EFN"), std::string::npos) << fonts;
    FontRec* wide = font_find_by_file(state, "FONTRTWIDE.EFN");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(font_glyph(wide, 65)->has_curves, 0);
    EXPECT_EQ(font_glyph(wide, 66)->has_curves, 1);

    open_text(first);
    // the styles keep their numbers too: the whole design reads back as written
    const std::string second = save();
    EXPECT_EQ(fontrt_section(second), fonts);
    EXPECT_EQ(second, first);
}

TEST_F(DesignFontRoundTrip, HeaderWithARangeNoFontHoldsIsRefusedAndTheRestRead)
{
    // Each refused header is followed by a character of its own, whose
    // strokes are read past; the font after them and the rest of the design
    // are read. A refused header of a font already known leaves it as it was.
    const char* const refused[] = {
        "FONTHEADER2 24 8 32 256 32 ASCII FONTRTOVER.EFN \"Over\"\n",
        "FONTHEADER2 24 8 0 70000 32 ASCII FONTRTHUGE.EFN \"Huge\"\n",
        "FONTHEADER2 24 8 -1 65 32 ASCII FONTRTNEG.EFN \"Neg\"\n",
        "FONTHEADER2 24 8 66 65 65 ASCII FONTRTBACK.EFN \"Back\"\n",
        "FONTHEADER 24 32 300 32 ASCII FONTRTOLD.EFN \"Old\"\n",
        "FONTHEADER2 24 8 32 1000 32 ASCII SIMPLE.EFN \"Simple\"\n",
    };
    std::string fonts = "*FONTS\n";
    for (const char* header : refused)
        fonts += std::string(header) + "FONTCHAR 65 30\nFONTLINE 2 0 0 0 9 9 0\n";
    fonts += "FONTHEADER2 7500 2500 65 65 65 ASCII FONTRTWIDE.EFN \"Fontrtwide\"\nFONTCHAR 65 5000\n"
             "FONTLINE 2 0 0 0 5000 7500 0\n*END_FONTS\n\n";
    open_text(fontrt_design("FONTRTWIDE.EFN", fonts.c_str()));

    for (const char* name : {"FONTRTOVER.EFN", "FONTRTHUGE.EFN", "FONTRTNEG.EFN", "FONTRTBACK.EFN", "FONTRTOLD.EFN"})
        EXPECT_EQ(font_find_by_file(state, name), nullptr) << name;
    FontRec* simple = font_find_by_file(state, "SIMPLE.EFN");
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->first_char, 32u);
    EXPECT_EQ(simple->last_char, 126u);
    ASSERT_NE(font_glyph(simple, 65), nullptr);
    EXPECT_NE(font_glyph(simple, 65)->advance, 30) << "the refused header's character is not stored";

    FontRec* wide = font_find_by_file(state, "FONTRTWIDE.EFN");
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(font_glyph(wide, 65), nullptr);
    EXPECT_EQ(font_glyph(wide, 65)->advance, 5000);
    ASSERT_NE(font_glyph(wide, 65)->first_stroke, nullptr);
    EXPECT_EQ(vtx_count(font_glyph(wide, 65)->first_stroke->vertices), 2);
    // the sections after the fonts: layers and texts
    LayerRec* top = lyr_find_existing(state->lists[0], 0);
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->name, "Top");
    EXPECT_NE(save().find("\"BA\""), std::string::npos);
}

TEST_F(DesignFontRoundTrip, EmptyStrokeRecordsAreLeftOutAndAShortOneRefusesTheFile)
{
    // records of no vertex and a sound one after them: the empty ones hold
    // nothing, are not stored and nothing is said
    const std::string empty = "*FONTS\n"
                              "FONTHEADER2 7500 2500 65 66 65 ASCII FONTRTDMG.EFN \"Fontrtdmg\"\nFONTCHAR 65 5000\n"
                              "FONTLINE 0\nFONTPOLY 0\nFONTLINE 2 0 0 0 5000 7500 0\nFONTCHAR 66 4000\n"
                              "FONTLINE 2 0 0 0 4000 0 0\n*END_FONTS\n\n";
    open_text(fontrt_design("FONTRTDMG.EFN", empty.c_str()));
    FontRec* font = font_find_by_file(state, "FONTRTDMG.EFN");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font_glyph(font, 65), nullptr);
    GlyphStroke* first = font_glyph(font, 65)->first_stroke;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(vtx_count(first->vertices), 2);
    EXPECT_EQ(first->next, nullptr) << "the empty records are not stored";
    ASSERT_NE(font_glyph(font, 66), nullptr);
    EXPECT_NE(font_glyph(font, 66)->first_stroke, nullptr);

    // a record one short of its count (the rest of the file follows it):
    // the file is refused, naming the font
    const std::string shorter = "*FONTS\n"
                                "FONTHEADER2 7500 2500 65 66 65 ASCII FONTRTSHORT.EFN \"Fontrtshort\"\nFONTCHAR 65 5000\n"
                                "FONTLINE 3 0 0 0 5000 7500 0\nFONTCHAR 66 4000\n"
                                "FONTLINE 2 0 0 0 4000 0 0\n*END_FONTS\n\n";
    plat::expect_box("The file, line 17 (section *FONTS): a stroke record of the font FONTRTSHORT.EFN holds fewer "
                     "vertices than its count. The design was not opened.",
                     plat::IDOK);
    app_job_reset(state);
    std::FILE* f = design_test::stream_of(fontrt_design("FONTRTSHORT.EFN", shorter.c_str()));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dsn_read(state, 0, f), 0);
    std::fclose(f);
    EXPECT_TRUE(plat::unused_expectations().empty());
}

}  // namespace
