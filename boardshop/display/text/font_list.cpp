// Font records and the design's font list: record set-up, the glyph tables,
// the load dispatcher, the capital-height measure, and the search that fills
// the list with the fonts found on the machine.
#include "display/text/font.h"

#include "display/display.h"
#include "frame/frame.h"
#include "frame/dialogs.h"
#include "frame/job_spans.h"
#include "model/model.h"
#include "model/records.h"
#include "model/angle_norm.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Set by the font search, cleared by a reset of the list or the refresh switch.
bool g_fonts_found = false;

char* font_dup_string(const char* s)
{
    std::size_t n = std::strlen(s) + 1;
    auto* p = static_cast<char*>(std::malloc(n));
    if (p)
        std::memcpy(p, s, n);
    return p;
}

// Replaces a name slot by a copy; null or empty leaves it, as does a name
// equal to the stored one in other letter case.
int font_set_string(char** slot, const char* name)
{
    if (!name || !*name)
        return 1;
    if (*slot && str_icompare(*slot, name) == 0)
        return 1;
    char* copy = font_dup_string(name);
    if (!copy)
        return 0;
    std::free(*slot);
    *slot = copy;
    return 1;
}

void font_free_strokes(GlyphStroke* s)
{
    while (s) {
        GlyphStroke* next = s->next;
        vtx_list_free(s->vertices, 1);
        std::free(s);
        s = next;
    }
}

void font_free_table(FontRec* font)
{
    if (!font->glyphs)
        return;
    for (std::uint32_t c = font->first_char; c <= font->last_char; ++c) {
        FontGlyph& g = font->glyphs[c - font->first_char];
        font_free_strokes(g.first_stroke);
        font_free_strokes(g.first_flat);
        if (c == 0xffffffffu)
            break;
    }
    std::free(font->glyphs);
    font->glyphs = nullptr;
}

std::uint32_t font_glyph_count(const FontRec* font)
{
    return font->glyphs ? font->last_char - font->first_char + 1 : 0;
}

// Rounds half away from zero, saturated to the int32 range.
std::int32_t font_round(double v)
{
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return std::int32_t(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// Lowest and highest y of an arc stroke {centre, start, end}, running
// counter-clockwise from start to end.
void font_arc_y_range(const VertexNode* c, const VertexNode* s, const VertexNode* e, double* lo, double* hi)
{
    double r = std::hypot(double(s->x) - c->x, double(s->y) - c->y);
    double a0 = std::atan2(double(s->y) - c->y, double(s->x) - c->x);
    double a1 = std::atan2(double(e->y) - c->y, double(e->x) - c->x);
    double sweep = a1 - a0;
    sweep = angle_raise_past(sweep, 2 * M_PI, 0);
    *lo = std::min(double(s->y), double(c->y) + r * std::sin(a1));
    *hi = std::max(double(s->y), double(c->y) + r * std::sin(a1));
    for (double top : {M_PI / 2, 3 * M_PI / 2}) {
        double d = top - a0;
        d = angle_raise(d, 2 * M_PI, 0);
        d = angle_lower(d, 2 * M_PI, 2 * M_PI);
        if (d <= sweep) {
            double y = c->y + r * std::sin(top);
            *lo = std::min(*lo, y);
            *hi = std::max(*hi, y);
        }
    }
}

FontRec*& font_head(AppState* state)
{
    static FontRec* no_design = nullptr;
    if (!state || !state->design) {
        no_design = nullptr;
        return no_design;
    }
    return state->design->fonts;
}

// The base name of a path of either separator.
const char* font_base_name(const char* name)
{
    const char* base = name;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':')
            base = p + 1;
    return base;
}

}  // namespace

// ---- records ----------------------------------------------------------------

FontRec* font_new()
{
    return static_cast<FontRec*>(std::calloc(1, sizeof(FontRec)));
}

int font_set_file_name(FontRec* font, const char* name)
{
    if (!font)
        return 0;
    if (!font_set_string(&font->file_name, name))
        return 0;
    if (name && *name)
        font->kind = std::uint8_t(font_type_of_file(font->file_name));
    return 1;
}

int font_set_face_name(FontRec* font, const char* name)
{
    return font ? font_set_string(&font->face_name, name) : 0;
}

int font_set_name(FontRec* font, const char* name)
{
    return font_set_face_name(font, name);
}

FontRec* font_init(FontRec* font, const char* file_name, const char* face_name, std::uint32_t first,
                   std::uint32_t last, std::uint32_t default_char, std::int32_t ascent, std::int32_t descent,
                   std::uint8_t state)
{
    if (!font || last < first || last > kFontCodeMax)
        return nullptr;
    font_free_table(font);
    std::uint64_t n = std::uint64_t(last) - first + 1;
    font->glyphs = static_cast<FontGlyph*>(std::calloc(std::size_t(n), sizeof(FontGlyph)));
    if (!font->glyphs || !font_set_file_name(font, file_name) || !font_set_face_name(font, face_name)) {
        std::free(font->glyphs);
        font->glyphs = nullptr;
        std::free(font->file_name);
        std::free(font->face_name);
        font->file_name = font->face_name = nullptr;
        return nullptr;
    }
    font->first_char = first;
    font->last_char = last;
    font->default_char = default_char;
    font->ascent = ascent;
    font->descent = descent;
    font->leading = 0;
    font->max_advance = 0;
    font->state = state;
    for (std::uint64_t i = 0; i < n; ++i)
        font->glyphs[i].code = std::uint32_t(first + i);
    return font;
}

FontGlyph* font_glyph(FontRec* font, std::uint32_t code)
{
    if (!font || !font->glyphs || code < font->first_char || code > font->last_char)
        return nullptr;
    return &font->glyphs[code - font->first_char];
}

FontGlyph* font_glyph_init(FontRec* font, std::uint32_t code, std::int32_t advance)
{
    FontGlyph* g = font_glyph(font, code);
    if (!g)
        return nullptr;
    font_free_strokes(g->first_stroke);
    font_free_strokes(g->first_flat);
    *g = FontGlyph{};
    g->code = code;
    g->advance = advance;
    return g;
}

GlyphStroke* font_glyph_add_stroke(FontGlyph* glyph, int kind)
{
    if (!glyph)
        return nullptr;
    auto* s = static_cast<GlyphStroke*>(std::calloc(1, sizeof(GlyphStroke)));
    if (!s)
        return nullptr;
    s->vertices = vtx_list_new();
    if (!s->vertices) {
        std::free(s);
        return nullptr;
    }
    s->kind = kind;
    if (glyph->last_stroke)
        glyph->last_stroke->next = s;
    else
        glyph->first_stroke = s;
    glyph->last_stroke = s;
    return s;
}

int font_type_of_file(const char* name)
{
    if (!name)
        return 0;
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return 0;
    static const struct {
        const char* ext;
        int kind;
    } kinds[] = {{"EFN", kFontEfn}, {"TTF", kFontTrueType}, {"SHP", kFontShp}, {"SHX", kFontShx}};
    for (const auto& k : kinds)
        if (str_icompare(dot + 1, k.ext) == 0)
            return k.kind;
    return 0;
}

int font_is_truetype(const FontRec* font)
{
    return font && font->kind == kFontTrueType;
}

int font_is_stroke(const FontRec* font)
{
    return font && (font->kind == kFontEfn || font->kind == kFontShp || font->kind == kFontShx);
}

void font_unload(FontRec* font)
{
    if (!font)
        return;
    font_free_table(font);
    font->first_char = font->last_char = font->default_char = 0;
    font->ascent = font->descent = font->leading = 0;
    font->state = std::uint8_t(font->state & ~kFontLoaded);
}

void font_free(FontRec* font)
{
    if (!font)
        return;
    font_unload(font);
    std::free(font->file_name);
    std::free(font->face_name);
    std::free(font);
}

int font_normalise(FontRec* font)
{
    if (!font)
        return 0;
    std::int64_t full = std::int64_t(font->ascent) + font->descent;
    bool scale = full > 0 && full < 10000;
    double f = scale ? 10000.0 / double(full) : 1.0;
    if (scale) {
        font->ascent = font_round(font->ascent * f);
        font->descent = font_round(font->descent * f);
        font->leading = font_round(font->leading * f);
        font->max_advance = font_round(font->max_advance * f);
    }
    for (std::uint32_t i = 0; i < font_glyph_count(font); ++i) {
        FontGlyph& g = font->glyphs[i];
        if (scale)
            g.advance = font_round(g.advance * f);
        g.has_curves = 0;
        for (GlyphStroke* s = g.first_stroke; s; s = s->next)
            for (VertexNode* v = vtx_first(s->vertices); v; v = vtx_next(v)) {
                if (scale)
                    vtx_set(v, font_round(v->x * f), font_round(v->y * f), v->type);
                if (v->type & 1)
                    g.has_curves = 1;
            }
    }
    return 1;
}

std::int32_t font_side_bearing(const FontGlyph* glyph)
{
    if (!glyph)
        return 0;
    bool any = false;
    std::int32_t lo = 0, hi = 0;
    for (const GlyphStroke* s = glyph->first_stroke; s; s = s->next)
        for (VertexNode* v = vtx_first(s->vertices); v; v = vtx_next(v)) {
            if (v->type & 1)
                continue;
            if (!any || v->x < lo)
                lo = v->x;
            if (!any || v->x > hi)
                hi = v->x;
            any = true;
        }
    return any ? std::int32_t(std::int64_t(glyph->advance) - (std::int64_t(hi) - lo)) : 0;
}

char* font_face_from_file(const char* file_name, char* out, int size)
{
    if (!out || size <= 0)
        return out;
    int n = 0;
    for (const char* p = file_name ? file_name : ""; *p && *p != '.' && n < size - 1; ++p, ++n) {
        unsigned char c = static_cast<unsigned char>(*p);
        out[n] = n == 0 ? char(c) : char(std::tolower(c));
    }
    out[n] = 0;
    return out;
}

// ---- the design's list ------------------------------------------------------

FontRec* font_list_first(AppState* state)
{
    return font_head(state);
}

void font_list_push(AppState* state, FontRec* font)
{
    if (!font || !state || !state->design)
        return;
    FontRec*& head = font_head(state);
    font->next = head;
    head = font;
}

void font_list_unlink(AppState* state, FontRec* font)
{
    if (!font || !state || !state->design)
        return;
    for (FontRec** p = &font_head(state); *p; p = &(*p)->next)
        if (*p == font) {
            *p = font->next;
            font->next = nullptr;
            return;
        }
}

FontRec* font_find_by_file(AppState* state, const char* name)
{
    if (!name)
        return nullptr;
    for (FontRec* f = font_list_first(state); f; f = f->next)
        if (f->file_name && str_icompare(f->file_name, name) == 0)
            return f;
    return nullptr;
}

FontRec* font_find_by_name(AppState* state, const char* name)
{
    if (!name)
        return nullptr;
    for (FontRec* f = font_list_first(state); f; f = f->next)
        if (f->face_name && str_icompare(f->face_name, name) == 0)
            return f;
    return nullptr;
}

FontRec* font_find_simple(AppState* state)
{
    return font_find_by_file(state, "SIMPLE.EFN");
}

// The default font's file name in name, which holds at least 13 bytes.
char* font_default_desc(AppState* state, char* name, int)
{
    constexpr int kFontDefaultDescSize = 13;
    if (!name)
        return nullptr;
    const FontRec* simple = font_find_simple(state);
    str_copy_n(name, simple && simple->file_name ? simple->file_name : "SIMPLE.EFN", kFontDefaultDescSize);
    return name;
}

FontRec* font_get(AppState* state, const char* file_name)
{
    if (!state || !state->design || !file_name || !*file_name)
        return nullptr;
    if (FontRec* f = font_find_by_file(state, file_name))
        return f;
    FontRec* f = font_new();
    if (!f)
        return nullptr;
    if (!font_set_file_name(f, file_name)) {
        font_free(f);
        return nullptr;
    }
    font_list_push(state, f);
    return f;
}

FontRec* font_get_by_face(AppState* state, const char* face_name)
{
    if (!state || !state->design || !face_name || !*face_name)
        return nullptr;
    if (FontRec* f = font_find_by_name(state, face_name))
        return f;
    FontRec* f = font_new();
    if (!f)
        return nullptr;
    if (!font_set_face_name(f, face_name)) {
        font_free(f);
        return nullptr;
    }
    font_list_push(state, f);
    return f;
}

char* font_make_file_name(AppState* state, char* buffer, int kind)
{
    const char* ext = kind == kFontEfn ? "EFN" : kind == kFontTrueType ? "TTF" : kind == kFontShp ? "SHP" : "SHX";
    int n = 0;
    for (FontRec* f = font_list_first(state); f; f = f->next)
        ++n;
    for (int i = n + 1;; ++i) {
        str_format(buffer, 13, "_SYS%04d.%s", i % 10000, ext);
        if (!font_find_by_file(state, buffer) || i >= n + 10000)
            return buffer;
    }
}

int font_load(AppState* state, FontRec* font, int warn)
{
    if (!font)
        return 0;
    if (font->state & kFontLoaded)
        return 1;
    ui_cursor_wait();
    ui_flash(state, "%s", "Loading Font ");
    int ok = 0;
    switch (font_type_of_file(font->file_name)) {
    case kFontEfn:
        ok = font_efn_read(state, font);
        break;
    case kFontTrueType:
        ok = font_ttf_read(state, font, warn);
        break;
    case kFontShp:
    case kFontShx:
        ok = font_shape_read(state, font);
        break;
    default:
        font->state |= kFontBadKind;
        break;
    }
    if (ok) {
        std::int32_t widest = 0;
        for (std::uint32_t i = 0; i < font_glyph_count(font); ++i)
            widest = std::max(widest, font->glyphs[i].advance);
        font->max_advance = widest;
    }
    ui_flash_close(state);
    ui_cursor_arrow();
    return ok ? 1 : 0;
}

int font_load_glyphs(AppState* state, FontRec* font)
{
    return font_load(state, font, 0);
}

int font_release_glyphs(AppState* state, FontRec* font)
{
    if (!font)
        return 0;
    if (font == font_find_simple(state))
        return 0;
    if (state && state->settings && state->settings->text_style.font == font)
        return 0;
    if (style_list_uses_font(state, font))
        return 0;
    font_unload(font);
    return 1;
}

int font_release_idle(AppState* state, FontRec* font)
{
    return font_release_glyphs(state, font);
}

int font_replace_by_simple(AppState* state, FontRec* font)
{
    FontRec* simple = font_find_simple(state);
    if (!font || font == simple)
        return 0;
    if (state && state->settings && state->settings->text_style.font == font)
        state->settings->text_style.font = simple;
    style_list_repoint_font(state, font, simple);
    font_list_unlink(state, font);
    font_free(font);
    return 1;
}

int font_reload_simple(AppState* state, int force)
{
    FontRec* simple = font_find_simple(state);
    if (!simple)
        return 0;
    if (!force && style_list_uses_font(state, simple))
        return 1;
    font_unload(simple);
    return font_load_glyphs(state, simple);
}

int font_reload_default(AppState* state, int flag)
{
    return font_reload_simple(state, flag);
}

int font_list_reset(AppState* state)
{
    if (!state || !state->design)
        return 0;
    FontRec* simple = font_find_simple(state);
    font_list_unlink(state, simple);
    while (FontRec* f = font_list_first(state)) {
        font_list_unlink(state, f);
        style_list_free_font(state, f);
        if (state->settings && state->settings->text_style.font == f)
            state->settings->text_style.font = simple;
        font_free(f);
    }
    if (simple)
        font_list_push(state, simple);
    g_fonts_found = false;
    return 1;
}

int font_measure_capital(AppState*, FontRec* font)
{
    if (!font)
        return 0;
    // "H" laid out at the font's own full height, left and base-line
    // justified, is the glyph at scale 1: its box is the box of its strokes.
    bool any = false;
    double lo = 0, hi = 0;
    auto take = [&](double a, double b) {
        lo = any ? std::min(lo, a) : a;
        hi = any ? std::max(hi, b) : b;
        any = true;
    };
    if (FontGlyph* g = font_glyph(font, 'H'))
        for (GlyphStroke* s = g->first_stroke; s; s = s->next) {
            VertexNode* v = vtx_first(s->vertices);
            if (s->kind == kGlyphStrokeArc && v && vtx_next(v) && vtx_next(vtx_next(v))) {
                double a, b;
                font_arc_y_range(v, vtx_next(v), vtx_next(vtx_next(v)), &a, &b);
                take(a, b);
                continue;
            }
            for (; v; v = vtx_next(v))
                take(v->y, v->y);
        }
    // Without "H" strokes the capital is taken as the full ascent.
    std::int32_t height = any ? std::int32_t(std::lround(hi - lo)) : font->ascent;
    std::int32_t leading = font->ascent - height;
    font->leading = std::min(std::max(leading, 0), std::max(font->ascent, 0));
    return 1;
}

int font_refresh_setting(AppState* state, int on)
{
    if (!state || !state->settings)
        return 0;
    Settings* s = state->settings;
    std::int32_t value = on ? 1 : 0;
    if (value)
        g_fonts_found = false;
    if (s->refresh_fonts != value) {
        s->refresh_fonts = value;
        s->modified[state->current_editor] = 1;
    }
    return 1;
}

int mc_set_refreshfonts(AppState* state, int on)
{
    return font_refresh_setting(state, on);
}

void font_search_forget()
{
    g_fonts_found = false;
}

std::FILE* font_open_in(const char* dir, const char* name, const char* mode)
{
    if (!dir || !*dir || !name)
        return nullptr;
    const char* base = font_base_name(name);
    if (!*base)
        return nullptr;
    std::string folder = dir;
    if (folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    std::string exact = folder + base;
    if (std::FILE* f = std::fopen(exact.c_str(), mode))
        return f;
    // The file system tells letter case apart; font names do not.
    std::string pattern = folder + "*";
    PathFindRecord rec{};
    int search = path_find_open(pattern.c_str(), &rec);
    if (search < 0)
        return nullptr;
    std::FILE* found = nullptr;
    do {
        if (!(rec.attributes & kFileAttrDirectory) && str_icompare(rec.name, base) == 0) {
            std::string path = folder + rec.name;
            found = std::fopen(path.c_str(), mode);
        }
    } while (!found && path_find_next(search, &rec));
    path_find_close(search);
    return found;
}

// ---- the font search and the dialogs' list --------------------------------

namespace {

void font_search_efn_dir(AppState* state, const char* dir)
{
    std::string folder = dir;
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    if (folder.empty() || !path_dir_exists(folder.c_str()))
        return;
    std::string pattern = folder + "/*.efn";
    PathFindRecord rec{};
    int search = path_find_open(pattern.c_str(), &rec);
    if (search < 0)
        return;
    do {
        if (rec.attributes & kFileAttrDirectory)
            continue;
        FontRec* f = font_get(state, rec.name);
        if (f && !f->face_name) {
            char face[kPathSize];
            font_set_face_name(f, font_face_from_file(f->file_name, face, sizeof face));
        }
    } while (path_find_next(search, &rec));
    path_find_close(search);
}

bool font_same_dir(const char* a, const char* b)
{
    std::string x = a ? a : "", y = b ? b : "";
    while (!x.empty() && (x.back() == '/' || x.back() == '\\'))
        x.pop_back();
    while (!y.empty() && (y.back() == '/' || y.back() == '\\'))
        y.pop_back();
    return x == y;
}

void font_search(AppState* state)
{
    ui_cursor_wait();
    ui_flash(state, "%s", "Finding Fonts");
    const char* program = path_program_dir();
    const char* startup = path_startup_dir();
    const char* home = path_home_dir();
    font_search_efn_dir(state, program);
    if (!font_same_dir(startup, program))
        font_search_efn_dir(state, startup);
    if (!font_same_dir(home, startup))
        font_search_efn_dir(state, home);
    font_ttf_list_faces(state);
    g_fonts_found = true;
    ui_flash_close(state);
    ui_cursor_arrow();
}

}  // namespace

FontDialogList* font_dialog_list(AppState* state, int name_mode)
{
    if (!g_fonts_found)
        font_search(state);
    auto* list = static_cast<FontDialogList*>(std::calloc(1, sizeof(FontDialogList)));
    if (!list)
        return nullptr;
    list->name_mode = name_mode;
    for (int kind : {kFontEfn, kFontTrueType, kFontShp, kFontShx}) {
        FontRec* next = nullptr;
        for (FontRec* f = font_list_first(state); f; f = next) {
            next = f->next;
            if (f->kind != kind)
                continue;
            if (!f->file_name) {
                char text[kPathSize * 2];
                str_format(text, sizeof text, "Cannot locate font %s\nDefaulting to %s", "", "SIMPLE.EFN");
                ui_message_box(state, text, "");
                font_replace_by_simple(state, f);
                continue;
            }
            if (!f->face_name) {
                char face[kPathSize];
                font_set_face_name(f, font_face_from_file(f->file_name, face, sizeof face));
            }
            auto* node = static_cast<FontListNode*>(std::calloc(1, sizeof(FontListNode)));
            if (!node)
                break;
            node->font = f;
            const char* key = name_mode ? f->face_name : f->file_name;
            FontListNode** at = &list->first;
            FontListNode* before = nullptr;
            while (*at) {
                const char* other = name_mode ? (*at)->font->face_name : (*at)->font->file_name;
                if (str_icompare(other ? other : "", key ? key : "") >= 0)
                    break;
                before = *at;
                at = &(*at)->next;
            }
            node->next = *at;
            *at = node;
            if (!node->next)
                list->last = node;
            (void)before;
            if (state && state->settings && state->settings->text_style.font == f)
                list->chosen = node;
        }
    }
    return list;
}

void font_dialog_list_free(FontDialogList* list)
{
    if (!list)
        return;
    for (FontListNode* n = list->first; n;) {
        FontListNode* next = n->next;
        std::free(n);
        n = next;
    }
    std::free(list);
}

void font_list_job_spans(JobSpans* spans) { job_span(spans, g_fonts_found, kJobCopied); }
