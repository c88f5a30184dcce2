// The "*FONTS" section: the glyph strokes of every font the design's texts
// use, so a design draws where its font files are missing; and the map from
// TrueType file names written in a design to the fonts found for them.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "design/design.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"

namespace {

constexpr int kFntMapNameChars = 16;     // a mapped file name, with the terminator
constexpr int kFntVerticesPerLine = 8;
constexpr std::uint8_t kFntTextFont = 0x04;
constexpr std::uint8_t kFntSymbolFont = 0x08;

struct FntMapEntry {
    FontRec* font;
    char file_name[kFntMapNameChars];
};

std::vector<FntMapEntry> g_fnt_map;
int g_fnt_old_header = 0;
// the font of the first damaged stroke record of the section read (none: empty)
std::string g_fnt_damaged;

int fnt_is(const char* word, int keyword) { return str_icompare(word, dsn_keyword(keyword)) == 0; }

int fnt_keyword_of_kind(int kind)
{
    if (kind & kGlyphStrokeOpen || kind == 0)
        return DK_FONTLINE;
    if (kind & kGlyphStrokeOutline)
        return DK_FONTPOLY;
    if (kind & kGlyphStrokeVoid)
        return DK_FONTVOID;
    return DK_FONTARC;
}

int fnt_write_stroke(GlyphStroke* stroke, std::FILE* stream)
{
    if (dsn_printf(stream, "%s %d", dsn_keyword(fnt_keyword_of_kind(stroke->kind)), vtx_count(stroke->vertices)))
        return 1;
    int k = 0;
    for (VertexNode* v = vtx_first(stroke->vertices); v; v = vtx_next(v)) {
        DbPoint p = vtx_location(v);
        if (k > 0 && k % kFntVerticesPerLine == 0 && dsn_printf(stream, "\n"))
            return 1;
        if (dsn_printf(stream, " %ld %ld %d", long(p.x), long(p.y), vtx_type(v)))
            return 1;
        ++k;
    }
    return dsn_printf(stream, "\n");
}

// Reads one header in either form; the font record or null.
FontRec* fnt_read_header(AppState* app, std::FILE* stream, int old_form)
{
    std::int32_t metric_a = 0, metric_b = 0, metric_c = 0, first = 0, last = 0;
    if (old_form) {
        std::int32_t v[4];
        if (dsn_read_ints(stream, v, 4) != 4)
            return nullptr;
        metric_b = v[0];
        first = v[1];
        last = v[2];
        metric_a = v[3];
    } else {
        std::int32_t v[5];
        if (dsn_read_ints(stream, v, 5) != 5)
            return nullptr;
        metric_b = v[0];
        metric_c = v[1];
        first = v[2];
        last = v[3];
        metric_a = v[4];
    }
    char kind_word[32], file_name[128], display[256];
    display[0] = '\0';
    if (!dsn_read_word(stream, kind_word, sizeof kind_word) || !dsn_read_word(stream, file_name, sizeof file_name))
        return nullptr;
    dsn_read_quoted(stream, display, sizeof display);
    // a range no font kind holds marks a damaged header: its table would be
    // as large as the range asks, whatever the file holds
    if (first < 0 || last < first || std::uint32_t(last) > kFontCodeMax)
        return nullptr;
    int type = font_type_of_file(file_name);
    if (metric_c == 0 && type == kFontEfn) {
        metric_b = 24;
        metric_c = 8;
    }
    FontRec* font = nullptr;
    const char* own_file = file_name;
    if (type == kFontTrueType) {
        font = font_find_by_name(app, display);
        if (font && font->file_name)
            own_file = font->file_name;
    }
    if (!font)
        font = font_find_by_file(app, file_name);
    int is_new = font == nullptr;
    if (is_new)
        font = font_new();
    else
        font_unload(font);
    std::uint8_t state = std::uint8_t(kFontLoaded | (str_icompare(kind_word, "SYMBOL") == 0 ? kFntSymbolFont
                                                                                           : kFntTextFont));
    std::string keep_file(own_file);
    if (!font || !font_init(font, keep_file.c_str(), display, std::uint32_t(first), std::uint32_t(last),
                            std::uint32_t(metric_a), metric_b, metric_c, state)) {
        if (is_new)
            font_free(font);
        return nullptr;
    }
    if (is_new)
        font_list_push(app, font);
    if (type == kFontTrueType) {
        FntMapEntry entry{font, {}};
        std::size_t n = strnlen(file_name, kFntMapNameChars - 1);
        std::memcpy(entry.file_name, file_name, n);
        entry.file_name[n] = '\0';
        g_fnt_map.push_back(entry);
    }
    return font;
}

// A font read from "*FONTS" made ready for use: its widest advance when the
// file gave none, its curve flags, and a TrueType font scaled to its
// 10,000-unit cell. Stroke and shape fonts keep the units they were written
// in, so that the next save writes the header and glyphs read.
void fnt_finish(FontRec* font)
{
    if (!font || !font->glyphs)
        return;
    std::uint32_t count = font->last_char - font->first_char + 1;
    if (font->max_advance == 0)
        for (std::uint32_t i = 0; i < count; ++i)
            font->max_advance = std::max(font->max_advance, font->glyphs[i].advance);
    if (font_is_truetype(font)) {
        font_normalise(font);
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        FontGlyph& g = font->glyphs[i];
        g.has_curves = 0;
        for (GlyphStroke* s = g.first_stroke; s && !g.has_curves; s = s->next)
            for (VertexNode* v = vtx_first(s->vertices); v; v = vtx_next(v))
                if (vtx_type(v) & 1) {
                    g.has_curves = 1;
                    break;
                }
    }
}

}  // namespace

FontRec* dsn_font_map_find(const char* file_name)
{
    for (const FntMapEntry& entry : g_fnt_map)
        if (str_icompare(entry.file_name, file_name) == 0)
            return entry.font;
    return nullptr;
}

void dsn_font_map_free() { g_fnt_map.clear(); }

void dsn_fonts_load_reset()
{
    g_fnt_map.clear();
    g_fnt_old_header = 0;
    g_fnt_damaged.clear();
}

namespace {

// A stroke record's vertices; *damaged when the record holds fewer than
// its count says.
ListHead* fnt_read_vertices(FontRec* font, std::FILE* stream, bool* damaged)
{
    *damaged = false;
    std::int32_t count = 0;
    if (!dsn_read_int(stream, &count) || count < 0)
        return nullptr;
    std::int32_t raise = 0;
    if (g_fnt_old_header && font)
        raise = font_type_of_file(font->file_name) == kFontEfn ? font->descent : font->ascent / 2;
    if (dsn_text_old_conversion())
        raise += 6;
    ListHead* vertices = vtx_list_new();
    std::int32_t read = 0;
    // a damaged stroke record is dropped and reported by the font reader
    dsn_fault_quiet(1);
    for (; read < count; ++read) {
        std::int32_t v[3];
        if (dsn_read_ints(stream, v, 3) != 3)
            break;
        if (vertices)
            vtx_append(vertices, v[0], v[1] + raise, v[2]);
    }
    dsn_fault_quiet(0);
    // a record of no vertex holds nothing and is left out; one short of its
    // count is damage
    *damaged = read < count;
    return vertices;
}

}  // namespace

ListHead* dsn_read_font_vertices(FontRec* font, std::FILE* stream)
{
    bool damaged = false;
    return fnt_read_vertices(font, stream, &damaged);
}

int dsn_read_font_stroke(FontRec* font, FontGlyph* glyph, int kind, std::FILE* stream)
{
    bool damaged = false;
    ListHead* vertices = fnt_read_vertices(font, stream, &damaged);
    if (!vertices)
        return 1;  // no count: nothing to store
    if (damaged) {
        // a glyph's strokes are the shapes of the design's texts: a record
        // short of its vertices refuses the file, as any damaged record does
        if (g_fnt_damaged.empty())
            g_fnt_damaged = font && font->file_name && font->file_name[0] ? font->file_name : "?";
        dsn_fault(stream, "a stroke record of the font %s holds fewer vertices than its count", g_fnt_damaged.c_str());
    }
    if (vtx_count(vertices) == 0) {
        // a stroke without a vertex draws nothing: it is not stored
        vtx_list_free(vertices, 1);
        return 1;
    }
    GlyphStroke* stroke = font_glyph_add_stroke(glyph, kind);
    if (!stroke) {
        vtx_list_free(vertices, 1);
        return 0;
    }
    vtx_list_free(stroke->vertices, 1);
    stroke->vertices = vertices;
    return 1;
}

FontGlyph* dsn_read_font_char(FontRec* font, std::FILE* stream)
{
    std::int32_t v[2];
    if (dsn_read_ints(stream, v, 2) == 2 && font && v[0] >= 0)
        return font_glyph_init(font, std::uint32_t(v[0]), v[1]);
    return nullptr;
}

int dsn_read_font_header(AppState* app, std::FILE* stream, int keyword, FontRec** out)
{
    g_fnt_old_header = keyword == DK_FONTHEADER;
    FontRec* font = fnt_read_header(app, stream, keyword == DK_FONTHEADER);
    if (out)
        *out = font;
    return font ? 1 : 2;
}

namespace {

// The warning about the section's first damaged stroke record, once.
int fnt_warn_damaged(AppState* app, int result)
{
    if (g_fnt_damaged.empty())
        return result;
    if (dsn_faulted()) {
        // the load's own fault says it, and the file is refused
        g_fnt_damaged.clear();
        return result;
    }
    char text[300];
    str_format(text, int(sizeof text), "Damaged stroke record found in font %s!", g_fnt_damaged.c_str());
    g_fnt_damaged.clear();
    ui_message_box_timed(app, text, "Read PCB", 48, 10);
    return result;
}

}  // namespace

int dsn_read_fonts(AppState* app, std::FILE* stream)
{
    char word[128];
    FontRec* font = nullptr;
    FontGlyph* glyph = nullptr;
    int refused = 0;  // the last header was refused: its characters are read and dropped
    std::vector<FontRec*> read;
    g_fnt_damaged.clear();
    while (dsn_read_word(stream, word, sizeof word)) {
        if (fnt_is(word, DK_S_END_FONTS)) {
            for (FontRec* f : read)
                fnt_finish(f);
            return fnt_warn_damaged(app, 1);
        }
        if (fnt_is(word, DK_FONTHEADER2) || fnt_is(word, DK_FONTHEADER)) {
            dsn_read_font_header(app, stream, fnt_is(word, DK_FONTHEADER) ? DK_FONTHEADER : DK_FONTHEADER2, &font);
            glyph = nullptr;
            refused = font == nullptr;
            if (font)
                read.push_back(font);
        } else if (fnt_is(word, DK_FONTCHAR)) {
            glyph = dsn_read_font_char(font, stream);
        } else {
            int kind = fnt_is(word, DK_FONTLINE)   ? kGlyphStrokeOpen
                       : fnt_is(word, DK_FONTPOLY) ? kGlyphStrokeOutline
                       : fnt_is(word, DK_FONTVOID) ? kGlyphStrokeVoid
                       : fnt_is(word, DK_FONTARC)  ? kGlyphStrokeArc
                                                   : 0;
            if (!kind) {
                // the section holds its headers, characters and strokes only
                dsn_record_unknown(stream, word);
                return fnt_warn_damaged(app, 2);
            }
            if (refused)
                vtx_list_free(dsn_read_font_vertices(nullptr, stream), 1);
            else if (!dsn_read_font_stroke(font, glyph, kind, stream))
                return fnt_warn_damaged(app, 2);
        }
    }
    return fnt_warn_damaged(app, 0);
}

int dsn_read_font_headers(AppState* app, std::FILE* stream, int flag)
{
    (void)flag;
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (fnt_is(word, DK_S_END_FONTS))
            return 1;
        if (fnt_is(word, DK_FONTHEADER2) || fnt_is(word, DK_FONTHEADER)) {
            FontRec* font = nullptr;
            dsn_read_font_header(app, stream, fnt_is(word, DK_FONTHEADER) ? DK_FONTHEADER : DK_FONTHEADER2, &font);
            if (font) {
                font_unload(font);
                font_load_glyphs(app, font);
            }
        }
    }
    return 0;
}

int dsn_write_font_char(FontGlyph* glyph, std::FILE* stream)
{
    if (!glyph || glyph->advance == 0)
        return 0;
    if (dsn_printf(stream, "%s %d %d\n", dsn_keyword(DK_FONTCHAR), int(glyph->code), int(glyph->advance)))
        return 1;
    for (GlyphStroke* s = glyph->first_stroke; s; s = s->next)
        if (fnt_write_stroke(s, stream))
            return 1;
    return 0;
}

int dsn_write_font_stroke(GlyphStroke* stroke, std::FILE* stream) { return stroke ? fnt_write_stroke(stroke, stream) : 0; }

int dsn_write_fonts(AppState* app, std::FILE* stream)
{
    for (FontRec* f = font_list_first(app); f; f = f->next)
        f->state = std::uint8_t(f->state & ~kFontInUse);
    if (app->settings && app->settings->text_style.font)
        app->settings->text_style.font->state |= kFontInUse;
    for (TextStyle* s = style_list_first(app); s; s = s->next)
        if (s->font)
            s->font->state |= kFontInUse;
    if (dsn_write_head(stream, DK_S_FONTS))
        return 1;
    for (FontRec* f = font_list_first(app); f; f = f->next) {
        if ((f->state & (kFontInUse | kFontLoaded)) != (kFontInUse | kFontLoaded) || !f->glyphs)
            continue;
        if (dsn_printf(stream, "%s %d %d %d %d %d %s %s ", dsn_keyword(DK_FONTHEADER2), int(f->ascent),
                       int(f->descent), int(f->first_char), int(f->last_char), int(f->default_char),
                       (f->state & kFntSymbolFont) ? "SYMBOL" : "ASCII", f->file_name ? f->file_name : "") ||
            dsn_write_quoted(stream, f->face_name ? f->face_name : "") || dsn_printf(stream, "\n"))
            return 1;
        for (std::uint32_t code = f->first_char; code <= f->last_char; ++code)
            if (dsn_write_font_char(font_glyph(f, code), stream))
                return 1;
    }
    return dsn_write_end(stream, DK_S_END_FONTS);
}
