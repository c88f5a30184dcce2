// Text styles: the design's list of shared styles with their reference
// counts, the setters the text commands and dialogs use, and the conversion
// between capital and full text heights through a font.
#include "display/text/text_style.h"

#include "display/display.h"
#include "display/text/font.h"
#include "frame/frame.h"
#include "model/model.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kStyleSameDouble = 1e-14;  // doubles this close are one value

TextStyle*& style_head(AppState* state)
{
    static TextStyle* no_design = nullptr;
    if (!state || !state->design) {
        no_design = nullptr;
        return no_design;
    }
    return state->design->text_styles;
}

bool style_same(double a, double b)
{
    return std::fabs(a - b) <= kStyleSameDouble;
}

std::int32_t style_saturate(double v)
{
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483647.0)
        return -2147483647;
    return std::int32_t(v);  // toward zero
}

// Sets a double attribute from hundredths; unchanged when the stored value
// in hundredths, truncated, is the integer.
int style_set_hundredths(double* slot, int hundredths)
{
    if (std::int64_t(*slot * 100) == hundredths)
        return 0;
    *slot = hundredths * 0.01;
    return 1;
}

FontRec* style_current_font()
{
    AppState* s = app_state_current();
    return s && s->settings ? s->settings->text_style.font : nullptr;
}

}  // namespace

TextStyle* style_new()
{
    auto* s = static_cast<TextStyle*>(std::calloc(1, sizeof(TextStyle)));
    if (!s)
        return nullptr;
    s->tab_size = 5;
    s->x_scale = 1.0;
    return s;
}

TextStyle* style_list_first(AppState* state)
{
    return style_head(state);
}

void style_unlink(AppState* state, TextStyle* s)
{
    if (!s)
        return;
    TextStyle*& head = style_head(state);
    if (s->prev)
        s->prev->next = s->next;
    else if (head == s)
        head = s->next;
    if (s->next)
        s->next->prev = s->prev;
    s->prev = s->next = nullptr;
}

void style_move_first(AppState* state, TextStyle* s)
{
    if (!s)
        return;
    style_unlink(state, s);
    TextStyle*& head = style_head(state);
    s->next = head;
    if (head)
        head->prev = s;
    head = s;
}

// Frees a style taken off the list, with its hold on the font's glyphs.
void style_free(AppState* state, TextStyle* style)
{
    if (!style)
        return;
    FontRec* font = style->font;
    std::free(style);
    font_release_glyphs(state, font);
}

TextStyle* style_find(AppState* state, FontRec* font, std::int32_t height, std::int32_t char_space,
                      std::int32_t line_space, double angle, double slant, double x_scale, int just, int flags)
{
    for (TextStyle* s = style_head(state); s; s = s->next)
        if (s->font == font && s->height == height && s->char_space == char_space && s->line_space == line_space &&
            style_same(s->angle, angle) && style_same(s->slant, slant) && style_same(s->x_scale, x_scale) &&
            s->just == just && s->flags == flags)
            return s;
    return nullptr;
}

TextStyle* style_get(AppState* state, FontRec* font, std::int32_t height, std::int32_t char_space,
                     std::int32_t line_space, double angle, double slant, double x_scale, int just, int flags)
{
    TextStyle* s = style_find(state, font, height, char_space, line_space, angle, slant, x_scale, just, flags);
    if (!s) {
        if (!state || !state->design || !(s = style_new()))
            return nullptr;
        s->font = font;
        s->height = height;
        s->char_space = char_space;
        s->line_space = line_space;
        s->angle = angle;
        s->slant = slant;
        s->x_scale = x_scale;
        s->just = std::uint16_t(just);
        s->flags = std::uint8_t(flags);
        TextStyle*& head = style_head(state);
        s->next = head;
        if (head)
            head->prev = s;
        head = s;
    }
    ++s->ref_count;
    return s;
}

TextStyle* style_share(AppState* state, const TextStyle* style)
{
    if (!style)
        return nullptr;
    return style_get(state, style->font, style->height, style->char_space, style->line_space, style->angle,
                     style->slant, style->x_scale, style->just, style->flags);
}

TextStyle* style_get_from(AppState* state, const TextStyle* style)
{
    return style_share(state, style);
}

void style_release(AppState* state, TextStyle* style)
{
    if (!style)
        return;
    if (style->ref_count > 0)
        --style->ref_count;
    if (style->ref_count > 0)
        return;
    style_unlink(state, style);
    style_free(state, style);
}

void style_copy(const TextStyle* src, TextStyle* dst)
{
    if (!src || !dst || src == dst)
        return;
    dst->font = src->font;
    dst->height = src->height;
    dst->char_space = src->char_space;
    dst->line_space = src->line_space;
    dst->tab_size = src->tab_size;
    dst->angle = src->angle;
    dst->slant = src->slant;
    dst->x_scale = src->x_scale;
    dst->just = src->just;
    dst->flags = src->flags;
}

const char* style_font_file_name(const TextStyle* style)
{
    return style && style->font ? style->font->file_name : nullptr;
}

const char* style_font_face_name(const TextStyle* style)
{
    return style && style->font ? style->font->face_name : nullptr;
}

int style_set_font_file(AppState* state, TextStyle* style, const char* file_name)
{
    if (!style)
        return 0;
    FontRec* f = font_get(state, file_name);
    if (!f || f == style->font)
        return 0;
    style->font = f;
    return 1;
}

int style_set_font_face(AppState* state, TextStyle* style, int kind, const char* face_name)
{
    if (!style || !face_name || !*face_name)
        return 0;
    FontRec* f = font_find_by_name(state, face_name);
    if (!f) {
        std::string file;
        if (kind == kFontEfn) {
            file = face_name;
            file += ".efn";
        } else {
            char made[16];
            file = font_make_file_name(state, made, kind);
        }
        f = font_get_by_face(state, face_name);
        if (!f || !font_set_file_name(f, file.c_str()))
            return 0;
    }
    if (f == style->font)
        return 0;
    style->font = f;
    return 1;
}

int style_set_height(TextStyle* style, std::int32_t height)
{
    if (!style || style->height == height)
        return 0;
    style->height = height;
    return 1;
}

int style_set_cap_height(TextStyle* style, std::int32_t cap_height)
{
    return style ? style_set_height(style, style_cap_to_full(style->font, cap_height)) : 0;
}

int style_set_char_space(TextStyle* style, std::int32_t value)
{
    if (!style || style->char_space == value)
        return 0;
    style->char_space = value;
    return 1;
}

int style_set_line_space(TextStyle* style, std::int32_t value)
{
    if (!style || style->line_space == value)
        return 0;
    style->line_space = value;
    return 1;
}

int style_set_angle(TextStyle* style, int hundredths)
{
    return style ? style_set_hundredths(&style->angle, hundredths) : 0;
}

int style_set_slant(TextStyle* style, int hundredths)
{
    return style ? style_set_hundredths(&style->slant, hundredths) : 0;
}

int style_set_x_scale(TextStyle* style, int hundredths)
{
    return style ? style_set_hundredths(&style->x_scale, hundredths) : 0;
}

int style_set_just(TextStyle* style, int just)
{
    if (!style)
        return 0;
    auto v = std::uint16_t((style->just & 0xff00) | (just & 0xff));
    if (v == style->just)
        return 0;
    style->just = v;
    return 1;
}

int style_set_fitted(TextStyle* style, int on)
{
    if (!style)
        return 0;
    auto v = std::uint16_t((style->just & 0xff) | (on ? kJustFitted : 0));
    if (v == style->just)
        return 0;
    style->just = v;
    return 1;
}

namespace {

int style_set_flag(TextStyle* style, std::uint8_t bit, int on)
{
    if (!style)
        return 0;
    auto v = std::uint8_t(on ? style->flags | bit : style->flags & ~bit);
    if (v == style->flags)
        return 0;
    style->flags = v;
    return 1;
}

}  // namespace

int style_set_mirror(TextStyle* style, int on)
{
    return style_set_flag(style, kStyleMirror, on);
}

int style_set_vertical(TextStyle* style, int on)
{
    return style_set_flag(style, kStyleVertical, on);
}

// A font whose capital has no height takes the capital as the full height.
std::int32_t style_cap_to_full(const FontRec* font, std::int32_t value)
{
    if (!font)
        return value;
    std::int64_t cap = std::int64_t(font->ascent) - font->leading;
    std::int64_t full = std::int64_t(font->ascent) + font->descent;
    if (cap <= 0 || full <= 0)
        return value;
    return style_saturate(double(std::int64_t(value) * full / cap));
}

std::int32_t style_full_to_cap(const FontRec* font, std::int32_t value)
{
    if (!font)
        return value;
    std::int64_t cap = std::int64_t(font->ascent) - font->leading;
    std::int64_t full = std::int64_t(font->ascent) + font->descent;
    if (cap <= 0 || full <= 0)
        return value;
    return style_saturate(double(std::int64_t(value) * cap / full));
}

// ---- the font list's side -------------------------------------------------------

int style_list_uses_font(AppState* state, FontRec* font)
{
    for (TextStyle* s = style_head(state); s; s = s->next)
        if (s->font == font)
            return 1;
    return 0;
}

void style_list_repoint_font(AppState* state, FontRec* from, FontRec* to)
{
    for (TextStyle* s = style_head(state); s; s = s->next)
        if (s->font == from)
            s->font = to;
}

void style_list_free_font(AppState* state, FontRec* font)
{
    for (TextStyle* s = style_head(state); s;) {
        TextStyle* next = s->next;
        if (s->font == font) {
            style_unlink(state, s);
            std::free(s);
        }
        s = next;
    }
}

void style_list_copy_font(AppState* state, const TextStyle* first, const FontRec* font, FontRec* to)
{
    TextStyle* last = style_head(state);
    while (last && last->next)
        last = last->next;
    for (const TextStyle* s = first; s; s = s->next) {
        if (s->font != font)
            continue;
        TextStyle* copy = style_new();
        if (!copy)
            return;
        style_copy(s, copy);
        copy->font = to;
        copy->ref_count = s->ref_count;
        copy->prev = last;
        if (last)
            last->next = copy;
        else
            style_head(state) = copy;
        last = copy;
    }
}

// The current style lives in the Settings record, outside the list; what it
// must share with the design is its font. A font the design's list no longer
// holds (freed with the fonts of the design read before) gives way to the
// default font.
int tstyle_ensure_current(AppState* state, int)
{
    if (!state || !state->settings || !state->design)
        return 0;
    TextStyle& cur = state->settings->text_style;
    for (FontRec* f = font_list_first(state); f; f = f->next)
        if (f == cur.font)
            return 1;
    cur.font = font_find_simple(state);
    return cur.font ? 1 : 0;
}

// ---- the style list kept across a failed read --------------------------------------

struct TextStylesKept {
    struct Entry {
        std::string font;  // the font's file name, empty for none
        TextStyle values;  // links and font unused
    };
    std::vector<Entry> entries;
};

namespace {

const char* style_font_key(const TextStyle* s)
{
    return s->font && s->font->file_name ? s->font->file_name : "";
}

bool style_kept_same(const TextStylesKept::Entry& e, const TextStyle* s)
{
    const TextStyle& v = e.values;
    return str_icompare(e.font.c_str(), style_font_key(s)) == 0 && v.height == s->height &&
           v.char_space == s->char_space && v.line_space == s->line_space && v.tab_size == s->tab_size &&
           style_same(v.angle, s->angle) && style_same(v.slant, s->slant) && style_same(v.x_scale, s->x_scale) &&
           v.just == s->just && v.flags == s->flags;
}

}  // namespace

TextStylesKept* tstyle_list_keep(AppState* state)
{
    auto* kept = new TextStylesKept;
    for (TextStyle* s = style_head(state); s; s = s->next) {
        TextStylesKept::Entry e{style_font_key(s), *s};
        e.values.prev = e.values.next = nullptr;
        e.values.font = nullptr;
        kept->entries.push_back(e);
    }
    return kept;
}

void tstyle_list_give_back(AppState* state, TextStylesKept* kept)
{
    if (!kept)
        return;
    if (!state || !state->design) {
        delete kept;
        return;
    }
    // each kept style's record among those the read made, in the kept order
    std::vector<TextStyle*> order;
    for (const TextStylesKept::Entry& e : kept->entries)
        for (TextStyle* s = style_head(state); s; s = s->next)
            if (style_kept_same(e, s)) {
                style_unlink(state, s);
                s->ref_count = e.values.ref_count;
                order.push_back(s);
                break;
            }
    // what is left came from the read that failed: nothing of the design
    // given back names it; it goes once the kept styles are listed again,
    // so that their fonts keep their glyphs
    std::vector<TextStyle*> left;
    while (TextStyle* s = style_head(state)) {
        style_unlink(state, s);
        left.push_back(s);
    }
    for (auto s = order.rbegin(); s != order.rend(); ++s)
        style_move_first(state, *s);
    for (TextStyle* s : left)
        style_free(state, s);
    delete kept;
}

void tstyle_list_kept_free(TextStylesKept* kept)
{
    delete kept;
}

// ---- names other subsystems use -------------------------------------------------

TextStyle* tstyle_acquire(AppState* state, TextStyle* style)
{
    return style_share(state, style);
}

void tstyle_release(AppState* state, TextStyle* style)
{
    style_release(state, style);
}

void tstyle_copy_fields(TextStyle* from, TextStyle* to)
{
    style_copy(from, to);
}

int tstyle_ref_count(TextStyle* style)
{
    return style ? style->ref_count : 0;
}

FontRec* tstyle_font(TextStyle* style)
{
    return style ? style->font : nullptr;
}

TextStyle* tstyle_scratch_copy(TextStyle* style)
{
    TextStyle* copy = style_new();
    if (copy && style)
        style_copy(style, copy);
    return copy;
}

void tstyle_scratch_free(TextStyle* style)
{
    std::free(style);
}

TextStyle* tstyle_set_font(TextStyle* style, FontRec* font)
{
    if (style)
        style->font = font;
    return style;
}

double tstyle_angle(TextStyle* style)
{
    return style ? style->angle : 0;
}

int tstyle_mirror(TextStyle* style)
{
    return style && (style->flags & kStyleMirror) ? 1 : 0;
}

int tstyle_fitted(TextStyle* style)
{
    return style && (style->just & kJustFitted) ? 1 : 0;
}

TextStyle* tstyle_set_angle(TextStyle* style, double degrees)
{
    if (style)
        style->angle = degrees;
    return style;
}

std::int32_t text_cap_of_height(TextStyle* style, std::int32_t height)
{
    return style_full_to_cap(style ? style->font : style_current_font(), height);
}

std::int32_t text_height_of_cap(TextStyle* style, std::int32_t cap_height)
{
    return style_cap_to_full(style ? style->font : style_current_font(), cap_height);
}
