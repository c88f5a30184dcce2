// Tango PRO / ACCEL EDA import of texts: text styles with their fonts and
// the messages of missing elements, text items with their justification
// (multi-line texts anchored from their box), and fields with their values.
#include <cstdio>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "cadx/accel_internal.h"
#include "cadx/tango_import.h"
#include "cadx_tango_test_util.h"
#include "display/text/font.h"
#include "model/cad_run.h"
#include "model/model.h"
#include "model/records.h"

namespace {

const char* const kTangoDefaultStyle =
    "(textStyleDef \"(Default)\" (font (fontType Stroke) (fontFamily SanSerif) (fontFace \"QUALITY\")"
    " (fontHeight 80) (strokeWidth 8) (extra 1)) (more 2))";

class TangoText : public tango_test::ReaderTest {
protected:
    void SetUp() override
    {
        tango_test::ReaderTest::SetUp();
        layer = lyr_find(state->current_list, 6);
        items = dsn_item_list(state);
    }
    TangoTextStyle* default_style()
    {
        AccelReader* reader = inside(std::string(kTangoDefaultStyle) + " (NEXT)");
        EXPECT_EQ(tango_read_text_style(reader), kAccelOk);
        int object = 0;
        EXPECT_EQ(accel_next_object(reader, &object), kAccelOk);  // read to its end
        EXPECT_STREQ(reader->text, "NEXT");
        return tango_find_text_style("(Default)");
    }
    Item* last_text() { return static_cast<Item*>(items->last); }
    LayerRec* layer = nullptr;
    ListHead* items = nullptr;
};

TEST_F(TangoText, TextStylesTakeFontHeightAndStroke)
{
    TangoTextStyle* style = default_style();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->height, 1016000);
    EXPECT_EQ(style->stroke_aperture, apt_table_find_or_add_shape(state->apertures, 1, 101600, 101600, 0.0, nullptr,
                                                                  nullptr));
    EXPECT_EQ(style->font, font_get(state, "simple.efn"));
    EXPECT_EQ(tango_find_text_style("(default)"), nullptr);  // exact names

    // a serif family asks for roman.efn: missing, the current font is taken
    const std::string serif =
        "(textStyleDef \"Serif\" (font (fontType Stroke) (fontFamily Serif) (fontFace \"Q\") (fontHeight 1 mm)"
        " (strokeWidth 0.1 mm)))";
    AccelReader* reader = inside(serif);
    plat::expect_box("font could not be loaded: the current font is used (line 1)", plat::IDOK);
    ASSERT_EQ(tango_read_text_style(reader), kAccelOk);
    EXPECT_EQ(tango_find_text_style("Serif")->font, state->settings->text_style.font);
    EXPECT_EQ(tango_find_text_style("Serif")->height, 500000);
    // present, it is used
    frame_test::write_file(std::string(path_program_dir()) + "roman.efn",
                           frame_test::read_file(std::string(path_program_dir()) + "simple.efn"));
    reader = inside(serif);
    ASSERT_EQ(tango_read_text_style(reader), kAccelOk);
    FontRec* roman = tango_find_text_style("Serif")->font;
    EXPECT_EQ(roman, font_get(state, "roman.efn"));
    EXPECT_NE(roman, style->font);
    std::remove((std::string(path_program_dir()) + "roman.efn").c_str());
}

TEST_F(TangoText, TextStyleElementsComeInTheirOrder)
{
    const struct {
        const char* name;
        std::string text;
        const char* box;
        const char* value_box = nullptr;  // the unreadable value, reported first
    } cases[] = {
        {"no name", "(textStyleDef (font))", "A text style without a name (line 1)"},
        {"no font", "(textStyleDef \"A\" (fontType Stroke))", "A text style without FONT (line 1)"},
        {"family first", "(textStyleDef \"A\" (font (fontFamily Serif) (fontType Stroke)))",
         "A text style without FONTTYPE"},
        {"family a string", "(textStyleDef \"A\" (font (fontType Stroke) (fontFamily \"Serif\")))",
         "The font family is not a keyword"},
        {"no face", "(textStyleDef \"A\" (font (fontType Stroke) (fontFamily Serif) (fontHeight 1)))",
         "A text style without FONTFACE"},
        {"height a word", "(textStyleDef \"A\" (font (fontType S) (fontFamily S) (fontFace \"Q\") (fontHeight x)))",
         "The font height is not a number", "Not a number: \"x\" in line 1."},
        {"no stroke",
         "(textStyleDef \"A\" (font (fontType S) (fontFamily S) (fontFace \"Q\") (fontHeight 1)\n(x 1)))",
         "A text style without STROKEWIDTH (line 2)"},
    };
    for (const auto& c : cases) {
        AccelReader* reader = inside(c.text);
        if (c.value_box)
            plat::expect_box(c.value_box, plat::IDOK);
        plat::expect_box(c.box, plat::IDOK);
        EXPECT_EQ(tango_read_text_style(reader), kAccelError) << c.name;
    }
    EXPECT_EQ(g_tango.text_styles, nullptr);
}

TEST_F(TangoText, SingleLineTextsTakeJustificationRotationAndMirror)
{
    TangoTextStyle* style = default_style();
    AccelReader* reader = inside(
        "(text (pt 100 200) \"AB\" (textStyleRef \"(Default)\") (extent 1 2) (justify Center) (rotation 90)"
        " (isFlipped True))");
    ASSERT_EQ(tango_read_text(reader, items, layer, 1), kAccelOk);
    Item* text = last_text();
    ASSERT_EQ(text->kind & 63, kItemText);
    EXPECT_STREQ(text->u.text.string, "AB");
    EXPECT_EQ(text->u.text.x, 1270000);
    EXPECT_EQ(text->u.text.y, 2540000);
    EXPECT_EQ(text->aperture, style->stroke_aperture);
    EXPECT_EQ(text->layer, layer);
    EXPECT_EQ(text->u.text.style->just, 4);
    EXPECT_DOUBLE_EQ(text->u.text.style->angle, 90.0);
    EXPECT_EQ(text->u.text.style->flags & kStyleMirror, kStyleMirror);
    EXPECT_EQ(text->u.text.style->height, 1016000);
    EXPECT_EQ(text->u.text.style->char_space, 254000);

    // an unknown justification keeps lower left
    reader = inside("(text (pt 0 0) \"C\" (textStyleRef \"(Default)\")\n(justify Sideways))");
    plat::expect_box("Unknown justification (line 2)", plat::IDOK);
    ASSERT_EQ(tango_read_text(reader, items, layer, 1), kAccelOk);
    EXPECT_EQ(last_text()->u.text.style->just, 17);
    EXPECT_EQ(last_text()->u.text.style->flags & kStyleMirror, 0);

    const struct {
        const char* name;
        std::string text;
        const char* box;
    } errors[] = {
        {"unknown style", "(text (pt 0 0) \"C\" (textStyleRef \"Bold\"))", "Unknown text style (line 1)"},
        {"no style", "(text (pt 0 0) \"C\" (justify Left))", "A text without TEXTSTYLEREF (line 1)"},
        {"style not a text", "(text (pt 0 0) \"C\" (textStyleRef Bold))", "A text style name was expected"},
        {"unknown object", "(text (pt 0 0) \"C\" (textStyleRef \"(Default)\") (font 1))",
         "Unknown object in a text (line 1)"},
    };
    for (const auto& c : errors) {
        reader = inside(c.text);
        plat::expect_box(c.box, plat::IDOK);
        EXPECT_EQ(tango_read_text(reader, items, layer, 1), kAccelError) << c.name;
    }
}

TEST_F(TangoText, MultiLineTextSitsWithItsLowerLeftOnThePoint)
{
    default_style();
    AccelReader* reader =
        inside("(text (pt 100 100) \"Two\\\\r\\\\nlines\" (textStyleRef \"(Default)\") (justify LowerLeft))");
    ASSERT_EQ(tango_read_text(reader, items, layer, 1), kAccelOk);
    Item* text = last_text();
    EXPECT_STREQ(text->u.text.string, "Two\rlines");
    Box box{};
    itm_extents(&box, state, text);
    // the box is grown by half the stroke width (4 mil) on each side, and the
    // text is moved up by the whole height of that box: its bottom lies half
    // a stroke above the point, its left side half a stroke left of it
    EXPECT_NEAR(box.minx, 1270000 - 50800, 30000);
    EXPECT_NEAR(box.miny, 1270000 + 50800, 2);
    EXPECT_GT(box.maxy - box.miny, 2 * 1016000);  // two lines high

    // upper left: made as it is, anchored at the point
    reader = inside("(text (pt 100 100) \"Two\\\\r\\\\nlines\" (textStyleRef \"(Default)\") (justify UpperLeft))");
    ASSERT_EQ(tango_read_text(reader, items, layer, 1), kAccelOk);
    EXPECT_EQ(last_text()->u.text.style->just, 9);
    EXPECT_EQ(last_text()->u.text.y, 1270000);
}

TEST_F(TangoText, FieldValues)
{
    cad_fields_reset();
    cad_field_set("Title", "Sample board");
    const std::time_t now = std::time(nullptr);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%s", std::ctime(&now));
    char w[5][16];
    ASSERT_EQ(std::sscanf(stamp, "%15s %15s %15s %15s %15s", w[0], w[1], w[2], w[3], w[4]), 5);
    const std::string date = std::string(w[0]) + " " + w[1] + " " + w[2] + ", " + w[4];
    const struct {
        const char* name;
        std::string value;
    } cases[] = {
        {"Title", "Sample board"}, {"Current Date", date},   {"CURRENT DATE", date}, {"Current Dates", date},
        {"CurDate", date},         {"Curing", "Curing"},     {"Current", "Current"}, {"title", "title"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tango_field_value(c.name), c.value) << c.name;
    const std::string time = tango_field_value("CURRENT TIME");
    ASSERT_EQ(time.size(), 8u);
    EXPECT_EQ(time[2], ':');
    EXPECT_EQ(time[5], ':');
    EXPECT_EQ(std::string(tango_field_value("CurTime")).size(), 8u);
    cad_fields_reset();
}

TEST_F(TangoText, FieldsNeedAStyleANameAndAPoint)
{
    // no text style yet: passed over, nothing made
    AccelReader* reader = inside("(field \"Title\" (pt 0 0)) (NEXT)");
    const int before = items->count;
    ASSERT_EQ(tango_read_field(reader, items, layer, 1), kAccelOk);
    EXPECT_EQ(items->count, before);
    int object = 0;
    ASSERT_EQ(accel_next_object(reader, &object), kAccelOk);
    EXPECT_STREQ(reader->text, "NEXT");

    default_style();
    cad_fields_reset();
    cad_field_set("Title", "Sample board");
    reader = inside("(field \"Title\" (pt 10 20) (rotation 180) (justify UpperRight))");
    ASSERT_EQ(tango_read_field(reader, items, layer, 1), kAccelOk);
    Item* text = last_text();
    EXPECT_STREQ(text->u.text.string, "Sample board");
    EXPECT_EQ(text->u.text.x, 127000);
    EXPECT_EQ(text->u.text.style->just, 10);
    EXPECT_DOUBLE_EQ(text->u.text.style->angle, 180.0);

    // the point must come first: passed over to the end of the field
    reader = inside("(field \"Title\" (rotation 0) (pt 1 1)) (NEXT)");
    const int count = items->count;
    ASSERT_EQ(tango_read_field(reader, items, layer, 1), kAccelOk);
    EXPECT_EQ(items->count, count);
    ASSERT_EQ(accel_next_object(reader, &object), kAccelOk);
    EXPECT_STREQ(reader->text, "NEXT");

    reader = inside("(field \"Title\" (pt 1 1) (width 3))");
    plat::expect_box("Unknown object in a field (line 1)", plat::IDOK);
    EXPECT_EQ(tango_read_field(reader, items, layer, 1), kAccelError);
    cad_fields_reset();
}

}  // namespace
