// Text drawn by the view in each kind of font: the built-in stroke font, a
// shape font written here as source and in compiled form, and a TrueType
// face, compared with golden images by ImageMagick.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/draw/redraw.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "display_draw_util.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/gdi.h"
#include "plat/image.h"

namespace {

// Shape definitions for "L", "T" and the space: pen up and down, vectors of
// length and direction (0x84 is 8 units north), ended by 0.
struct GoldenTextShape {
    int code;
    std::vector<int> bytes;
};
const std::vector<GoldenTextShape>& golden_text_shapes()
{
    // Keep the codes rising, because golden_text_shx() writes the last entry's code as the
    // highest. In a vector byte the high four bits are the length and the low four the direction,
    // so 0x8C goes 8 units south and 0x50 goes 5 east. The last pen-up move sets the advance: 'L'
    // ends at 5 + 2 = 7 and 'T' at 6 - 3 + 4 = 7.
    static const std::vector<GoldenTextShape> shapes = {
        {32, {2, 0x60, 0}},
        {76, {2, 0x84, 1, 0x8C, 0x50, 2, 0x20, 0}},
        {84, {2, 0x84, 1, 0x60, 2, 0x38, 1, 0x8C, 2, 0x40, 0}},
    };
    return shapes;
}

// The source form gives each shape a header line with code, byte count and name, then its bytes in
// decimal. The count includes the closing 0, so 'L' becomes "*76,8,s76" followed by
// "2,132,1,140,80,2,32,0".
std::string golden_text_shp()
{
    // Shape 0 describes the font itself: 8 units above the base line and 2 below.
    // golden_text_shx() writes the same sizes, so change both together.
    std::string s = "*0,4,Golden Shapes\n8,2,0,0\n";
    for (const GoldenTextShape& d : golden_text_shapes()) {
        s.append("*").append(std::to_string(d.code)).append(",").append(std::to_string(d.bytes.size()));
        s.append(",s").append(std::to_string(d.code)).append("\n");
        for (std::size_t i = 0; i < d.bytes.size(); ++i) {
            s += std::to_string(d.bytes[i] & 0xff);
            s += i + 1 < d.bytes.size() ? "," : "\n";
        }
    }
    return s;
}

// Appends the low 16 bits of v, low byte first: 76 gives 0x4C, then 0x00.
void golden_text_u16(std::string& out, int v)
{
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}

// The compiled form: header, counts, the index of numbers and lengths, the
// description with its sizes, then each definition after its name.
std::string golden_text_shx()
{
    const std::vector<GoldenTextShape>& shapes = golden_text_shapes();
    std::string info = "Golden Shapes";
    // The NUL has to be appended as a char, since a literal "\0" would add nothing. With the four
    // bytes after it the description is 13 + 1 + 4 = 18 bytes long.
    info += '\0';
    info += char(8);
    info += char(2);
    info += char(0);
    info += char(0);
    std::vector<std::string> defs;
    for (const GoldenTextShape& d : shapes) {
        std::string def = "s";
        def += std::to_string(d.code);
        def += '\0';
        for (int b : d.bytes)
            def += char(b & 0xff);
        defs.push_back(def);
    }
    std::string out = "Golden shapes 1.0\r\n\x1a";
    golden_text_u16(out, 0);
    golden_text_u16(out, shapes.back().code);
    // One more than the number of shapes, because the description has its own index entry, written
    // next under code 0.
    golden_text_u16(out, int(shapes.size()) + 1);
    golden_text_u16(out, 0);
    golden_text_u16(out, int(info.size()));
    // The index holds lengths but no offsets, so the definitions must follow in this same order. A
    // length covers the name and its NUL as well: 'T' takes 4 + 11 = 15.
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        golden_text_u16(out, shapes[i].code);
        golden_text_u16(out, int(defs[i].size()));
    }
    out += info;
    for (const std::string& d : defs)
        out += d;
    return out;
}

class TextGolden : public draw_test::WindowView {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        // only the DejaVu folder, so that the faces are the same everywhere
        const char* fontconfig = std::getenv("FONTCONFIG_FILE");
        // The flag tells an unset variable from an empty one. The value is copied because setenv()
        // may invalidate the pointer that getenv() returned.
        had_fontconfig = fontconfig != nullptr;
        saved_fontconfig = fontconfig ? fontconfig : "";
        std::string conf = home.file("fonts.conf");
        std::string text = "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>/usr/share/fonts/truetype/dejavu</dir>\n";
        text.append("<cachedir>").append(home.file("fc-cache")).append("</cachedir>\n</fontconfig>\n");
        frame_test::write_file(conf, text);
        // This has to come before the first font lookup, as fontconfig reads the variable when it
        // loads its configuration.
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);

        draw_test::design_open(state);
        draw_test::window_open(state, main);
        draw_test::redraw_plain(state);
        draw_test::view_set(state, kEditorCam);
        draw_test::layers_all_off(state);
        layer = draw_test::layer_shown(state, 0, 2, 3);
    }
    void TearDown() override
    {
        // Items go first, then the styles of each font, then the font, so that no listed style is
        // left pointing at a freed font.
        for (Item* it : items)
            itm_delete(state, dsn_item_list(state), it, 1);
        // The head is read afresh in each round, and unlinking it is what lets the loop end.
        while (FontRec* f = font_list_first(state)) {
            style_list_free_font(state, f);
            font_list_unlink(state, f);
            font_free(f);
        }
        // The default text style may still point at a font freed above.
        state->settings->text_style.font = nullptr;
        if (had_fontconfig)
            setenv("FONTCONFIG_FILE", saved_fontconfig.c_str(), 1);
        else
            unsetenv("FONTCONFIG_FILE");
        draw_test::WindowView::TearDown();
    }
    // With kind 0 the font is looked up by file name; otherwise the face is set on a scratch style
    // and the font taken from there. A failure is only recorded, so the result can be null.
    FontRec* golden_font(const char* file, int kind = 0, const char* face = nullptr)
    {
        TextStyle scratch{};
        FontRec* f = kind ? (style_set_font_face(state, &scratch, kind, face), scratch.font) : font_get(state, file);
        EXPECT_NE(f, nullptr) << file;
        EXPECT_EQ(f ? font_load_glyphs(state, f) : 0, 1) << file;
        return f;
    }
    // The text is not fitted between two points, so x, y is passed as both. The item is remembered
    // for TearDown() to delete. A failed ASSERT_NE leaves this helper only, not the calling test.
    void golden_text(FontRec* font, const char* text, std::int32_t x, std::int32_t y, std::int32_t height,
                     double angle = 0)
    {
        TextStyle style{};
        style.font = font;
        style.height = height;
        style.tab_size = 5;
        style.x_scale = 1.0;
        style.angle = angle;
        style.just = kJustLeft | kJustBase;
        // stroke fonts draw with a round pen, TrueType text is filled
        DrawAttr attr{layer, -1, 0x80, font_is_truetype(font) ? 0 : 2000};
        Item* it = itm_add_text(state, dsn_item_list(state), text, x, y, x, y, &style, &attr, nullptr, 1);
        ASSERT_NE(it, nullptr);
        items.push_back(it);
    }
    // The view as drawn; true when it matches the golden image (written
    // instead when KORVEL_UPDATE_GOLDEN is set).
    long golden_compare(const std::string& name)
    {
        clear();
        EXPECT_EQ(draw_redraw_view(state, 0), 0);
        // The test takes 0 from here as a match.
        return draw_test::window_golden(state, home.file(name + ".png"),
                                        std::string(KORVEL_TEST_GOLDEN) + "/boardshop/" + name + ".png");
    }

    LayerRec* layer = nullptr;
    std::vector<Item*> items;
    bool had_fontconfig = false;
    std::string saved_fontconfig;
};

TEST_F(TextGolden, EachKindOfFontDrawsItsText)
{
    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick compare not found";
    ASSERT_TRUE(efn_write_simple(path_program_dir()));
    frame_test::write_file(home.file("golden.shp"), golden_text_shp());
    frame_test::write_file(home.file("goldenc.shx"), golden_text_shx());
    FontRec* efn = golden_font("SIMPLE.EFN");
    FontRec* shp = golden_font("golden.shp");
    FontRec* shx = golden_font("goldenc.shx");
    FontRec* ttf = golden_font("", kFontTrueType, "DejaVu Sans");
    // Stops before a null font can reach golden_text().
    ASSERT_TRUE(efn && shp && shx && ttf);
    golden_text(efn, "Stroke 0123", 20000, 250000, 30000);
    // The shape fonts define only 'L', 'T' and the space, so their texts use nothing else.
    golden_text(shp, "LT TL", 20000, 190000, 30000);
    golden_text(shx, "TTLL", 220000, 190000, 30000, 15.0);
    golden_text(ttf, "TrueType Og", 20000, 110000, 40000);
    golden_text(efn, "AB\rCD", 20000, 50000, 20000);
    // All five texts share one image, so a change in any one font fails the whole comparison.
    EXPECT_EQ(golden_compare("text_font_kinds"), 0);
}

}  // namespace
