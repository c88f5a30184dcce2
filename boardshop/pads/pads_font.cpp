// PADS import, the ROMANSIM stroke font: the binary font file read into a
// design font (checked against the file's length), the PADS font entry with
// the header's metrics, and the width and placement of PADS texts.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display/text/font.h"
#include "display/text/text_style.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "pads/pads_internal.h"

double font_width_factor = 8.0 / 11.0;

namespace {

constexpr int kPadsFontHeader = 28;

PadsFont* g_pads_fonts = nullptr;  // newest first

struct PadsFontHeader {
    int width_base, ascent, cap_drop, baseline, first_char, last_char;
    int font_metric;  // the font record has no slot for it: read, not kept
};

int padsf_i16(const std::vector<unsigned char>& b, std::size_t at)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)));
}

// The header's values; 1 when they cannot describe a font (a zero or
// negative width base or ascent, a reversed or out-of-range character span,
// or an index that runs past the file).
int padsf_header(const std::vector<unsigned char>& b, PadsFontHeader* h)
{
    if (b.size() < kPadsFontHeader)
        return 1;
    h->width_base = padsf_i16(b, 6);
    h->ascent = padsf_i16(b, 8);
    h->cap_drop = padsf_i16(b, 10);
    h->baseline = padsf_i16(b, 12);
    h->first_char = padsf_i16(b, 20);
    h->last_char = padsf_i16(b, 22) & 0xFF;
    h->font_metric = padsf_i16(b, 24);
    if (h->width_base <= 0 || h->ascent <= 0 || h->first_char < 0 || h->first_char > h->last_char)
        return 1;
    const std::size_t count = static_cast<std::size_t>(h->last_char - h->first_char + 1);
    return kPadsFontHeader + 4 * count + 4 > b.size() ? 1 : 0;
}

// The glyphs from the index and the stroke data; 1 when an entry or a
// stroke runs past the file or memory runs out.
int pads_font_glyphs(const std::vector<unsigned char>& b, const PadsFontHeader& h, FontRec* font, int* low, int* high)
{
    const std::size_t count = static_cast<std::size_t>(h.last_char - h.first_char + 1);
    const std::size_t base = kPadsFontHeader + 4 * count + 4;
    bool first_point = true;
    for (int c = h.first_char; c <= h.last_char; ++c) {
        const std::size_t entry = kPadsFontHeader + 4 * static_cast<std::size_t>(c - h.first_char);
        const std::size_t offset = static_cast<std::size_t>(b[entry] | (b[entry + 1] << 8));
        std::uint8_t advance = b[entry + 2];
        const int origin = b[entry + 3];
        if (c == 32)
            advance = static_cast<std::uint8_t>(advance - 5);
        FontGlyph* glyph = font_glyph_init(font, static_cast<std::uint32_t>(c), advance);
        if (!glyph)
            return 1;
        std::size_t at = base + offset;
        GlyphStroke* stroke = nullptr;
        for (;;) {
            if (at + 1 >= b.size())
                return 1;  // the walk to y = -1 ran past the file
            const int x = static_cast<std::int8_t>(b[at]);
            const int y = static_cast<std::int8_t>(b[at + 1]);
            at += 2;
            if (y == -1)
                break;
            if (y == -2) {
                stroke = nullptr;
                continue;
            }
            if (!stroke) {
                stroke = font_glyph_add_stroke(glyph, kGlyphStrokeOpen);
                if (!stroke)
                    return 1;
            }
            const int py = y - h.baseline;
            if (!vtx_append(stroke->vertices, x - origin, py, 0))
                return 1;
            if (first_point) {
                *low = *high = py;
                first_point = false;
            }
            if (py < *low)
                *low = py;
            if (py > *high)
                *high = py;
        }
    }
    return 0;
}

// The whole file from the first folder that has it; empty when none.
bool padsf_read_file(const char* name, std::vector<unsigned char>* bytes)
{
    const char* dirs[] = {path_program_dir(), path_startup_dir(), path_home_dir()};
    for (const char* dir : dirs) {
        char path[kPathSize];
        str_copy_n(path, dir ? dir : "", kPathSize);
        str_append_n(path, name, kPathSize);
        std::FILE* f = std::fopen(path, "rb");
        if (!f)
            continue;
        bool ok = std::fseek(f, 0, SEEK_END) == 0;
        const long size = ok ? std::ftell(f) : -1;
        ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
        if (ok) {
            bytes->resize(static_cast<std::size_t>(size));
            ok = std::fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
        }
        std::fclose(f);
        return ok;
    }
    return false;
}

}  // namespace

int pads_font_error(const char* text)
{
    pads_message(202, kSeverityError, text);
    return 2;
}

PadsFont* pads_font_find(const char* name)
{
    for (PadsFont* f = g_pads_fonts; f; f = f->next)
        if (std::strcmp(f->name, name) == 0)
            return f;
    return nullptr;
}

PadsFont* pads_font_entry_add(const char* name, FontRec* font, double width_base, double cap_drop, double baseline)
{
    auto* entry = static_cast<PadsFont*>(mem_alloc(sizeof(PadsFont)));
    if (!entry)
        return nullptr;
    std::memset(entry, 0, sizeof *entry);
    str_copy_n(entry->name, name, sizeof entry->name);
    entry->font = font;
    entry->width_base = width_base;
    entry->cap_drop = cap_drop;
    entry->baseline = baseline;
    entry->next = g_pads_fonts;
    g_pads_fonts = entry;
    return entry;
}

void pads_fonts_reset() { g_pads_fonts = nullptr; }

void pads_fonts_free()
{
    while (PadsFont* f = g_pads_fonts) {
        g_pads_fonts = f->next;
        mem_free(f, sizeof *f);
    }
}

int pads_font_load(AppState* app, const char* name)
{
    // the program's own font beside it, made when missing
    romansim_write(path_program_dir());
    std::vector<unsigned char> bytes;
    if (!padsf_read_file(name, &bytes))
        return 1;
    PadsFontHeader h{};
    if (padsf_header(bytes, &h))
        return 1;
    FontRec* font = font_find_by_file(app, name);
    if (!font) {
        font = font_new();
        if (!font)
            return pads_font_error("new font");
        if (!font_init(font, name, "ROMANSIM", static_cast<std::uint32_t>(h.first_char),
                       static_cast<std::uint32_t>(h.last_char), static_cast<std::uint32_t>(h.first_char), h.ascent,
                       0, 0)) {
            font_free(font);
            return pads_font_error("init font. Memory problem");
        }
        font->kind = kFontEfn;
        int low = 0, high = 0;
        if (pads_font_glyphs(bytes, h, font, &low, &high)) {
            font_free(font);
            return 1;
        }
        font->state = kFontLoaded;
        font->descent = high - h.ascent - low;
        font_list_push(app, font);
        font_width_factor = static_cast<double>(h.ascent) / (2.0 * h.width_base);
    }
    if (!pads_font_entry_add("ROMANSIM", font, h.width_base, h.cap_drop, h.baseline))
        return pads_font_error("add font def");
    return 0;
}

double pads_text_width(const char* text, const TextStyle* style, double width_base)
{
    double units = 5.0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        // a character the font does not hold counts as a gap of 5
        const FontGlyph* glyph = font_glyph(style->font, *p);
        units += (glyph ? glyph->advance : 0) + 5;
    }
    return units * style->height / (2.0 * width_base);
}

void pads_text_origin(const char* text, std::int32_t x, std::int32_t y, const TextStyle* style, std::int32_t* out_x,
                      std::int32_t* out_y)
{
    *out_x = x;
    *out_y = y;
    const PadsFont* e = pads_font_find("ROMANSIM");
    if (!e)
        return;
    const double k = 2.0 * e->width_base * style->x_scale;
    if (k == 0.0)
        return;
    const int just = style->just;
    double dx = 0.0, v = 0.0;
    if (just & kJustRight)
        dx = -pads_text_width(text, style, e->width_base);
    else if ((just & kJustCentre) && !(just & kJustLeft))
        dx = -pads_text_width(text, style, e->width_base) / 2.0;
    if (just & kJustTop)
        v = -e->cap_drop;
    else if (just & kJustBottom)
        v = 0.0;
    else if (just & kJustCentre)
        v = -e->cap_drop / 2.0;
    if (style->flags & kStyleMirror)
        dx = -dx;
    const double dy = style->height * v / k;
    const double a = style->angle * 0.017453292519943295;
    // a font's cap drop or a long text may reach past the design: clamped
    // like every coordinate
    const auto padsf_clamp = [](double v) {
        const double limit = kImportCoordLimit;
        return static_cast<std::int32_t>(v > limit ? limit : v < -limit ? -limit : v);
    };
    *out_x = padsf_clamp(x + std::trunc(dx * std::cos(a) - dy * std::sin(a)));
    *out_y = padsf_clamp(y + std::trunc(dx * std::sin(a) + dy * std::cos(a)));
}
