// Text layout: a string, a TextStyle and its font's glyphs become Items
// (lines, filled polygons with voids, arcs) in database units; the sizes,
// line steps and boxes that the text commands and drawing need.
#include "display/text/text_style.h"

#include "display/display.h"
#include "display/text/font.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr double kLayoutDegree = M_PI / 180.0;

// Double to database units, toward zero, saturated: a slant near 90 degrees
// makes its tangent unbounded.
std::int32_t layout_trunc(double v)
{
    // Only NaN differs from itself; it becomes 0 here.
    if (!(v == v))
        return 0;
    // Tested before the cast, because converting a double outside the integer range is undefined.
    // The limits are the same on both sides, so a result can be negated without overflow.
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483647.0)
        return -2147483647;
    return std::int32_t(v);
}

// Angles 0 and 360 skip the rotation, so upright text keeps its exact coordinates and loses
// nothing to truncation.
bool layout_rotated(double angle)
{
    return angle != 0.0 && angle != 360.0;
}

// Database units per font unit: a height of 1800 over an ascent of 700 and a descent of 200 gives
// 2.0. Without a font, or when the sum is not positive, the scale is 0 instead of a division by
// zero.
double layout_scale(const TextStyle* s)
{
    FontRec* f = s->font;
    std::int64_t full = f ? std::int64_t(f->ascent) + f->descent : 0;
    return full > 0 ? double(s->height) / double(full) : 0.0;
}

// Has to hold before glyphs are looked up or font metrics are read; most of the layout below goes
// through this test.
bool layout_loaded(const TextStyle* s)
{
    return s && s->font && (s->font->state & kFontLoaded) && s->font->glyphs;
}

bool layout_vertical(const TextStyle* s)
{
    return (s->flags & kStyleVertical) != 0;
}

double layout_tan(double degrees)
{
    return std::tan(degrees * kLayoutDegree);
}

// The advance vector of a glyph, rotated by the style's angle; without the
// character spacing when `spacing` is false.
DbPoint layout_advance(const TextStyle* s, const FontGlyph* g, bool spacing)
{
    double cs = spacing ? s->char_space : 0;
    double u, v = 0;
    if (!layout_vertical(s)) {
        // The character spacing is stretched together with the glyph: an advance of 500 at scale 2
        // with spacing 100 and x_scale 1.5 gives (1000 + 100) * 1.5 = 1650.
        u = (g->advance * layout_scale(s) + cs) * s->x_scale;
    } else {
        // Characters of vertical text follow each other along the text direction by the full
        // height, whatever the glyph's own advance. With the usual angle of 270 degrees this runs
        // downwards. A slant tilts the column sideways in proportion to the step.
        u = s->height + cs;
        if (s->slant != 0)
            v = -u * layout_tan(s->slant);
    }
    // Mirrored in the text's own axes, before the rotation; done after it, the text would flip
    // about the wrong line.
    if (s->flags & kStyleMirror) {
        u = -u;
        v = -v;
    }
    std::int32_t x = layout_trunc(u), y = layout_trunc(v);
    if (layout_rotated(s->angle))
        txt_rotate(&x, &y, s->angle);
    return {x, y};
}

FontGlyph* layout_glyph(const TextStyle* s, unsigned char c)
{
    return layout_loaded(s) ? font_glyph(s->font, c) : nullptr;
}

// The sum is formed in 64 bits and held at the ends of the coordinate range, so a very long text
// piles up at the edge instead of wrapping to the other side.
std::int32_t layout_add(std::int32_t a, std::int64_t b)
{
    std::int64_t v = std::int64_t(a) + b;
    return std::int32_t(std::clamp<std::int64_t>(v, -2147483647, 2147483647));
}

struct LayoutGlyphRange {
    std::int32_t min_x, max_x;
};

LayoutGlyphRange layout_glyph_x_range(const FontGlyph* g, const GlyphStroke* strokes)
{
    LayoutGlyphRange r{0, 0};
    bool any = false;
    (void)g;
    for (const GlyphStroke* s = strokes; s; s = s->next)
        for (VertexNode* v = vtx_first(s->vertices); v; v = vtx_next(v)) {
            // The first vertex sets both ends, because a glyph need not reach 0: vertices from 100
            // to 400 give {100, 400} and not {0, 400}. A glyph without vertices gives {0, 0}.
            r.min_x = any ? std::min(r.min_x, v->x) : v->x;
            r.max_x = any ? std::max(r.max_x, v->x) : v->x;
            any = true;
        }
    return r;
}

// A glyph vertex in font units to an offset from the pen, database units.
DbPoint layout_place(const TextStyle* s, double scale, std::int32_t x, std::int32_t y, LayoutGlyphRange range)
{
    const FontRec* f = s->font;
    double X, Y;
    if (!layout_vertical(s)) {
        // Moves the glyph so that the justified line falls on the pen, in font units and before
        // scaling. With ascent 800 and descent 200, Top subtracts 800, Bottom adds 200, and
        // centring subtracts 300, the middle between 800 and -200.
        std::int64_t sy = y;
        if (s->just & kJustBase)
            ;
        else if (s->just & kJustTop)
            sy -= f->ascent;
        else if (s->just & kJustBottom)
            sy += f->descent;
        else
            sy -= (std::int64_t(f->ascent) - f->descent) / 2;
        Y = double(sy) * scale;
        X = double(x) * s->x_scale * scale;
        // Uses the justified and scaled Y, so points on the pen's line stay where they are and the
        // rest shift in proportion to their distance from it.
        if (s->slant != 0)
            X += Y * layout_tan(s->slant);
    } else {
        // The glyph's downward direction becomes the text direction: with ascent 800, descent 200
        // and scale 1, y = 800 lands at 0 and y = -200 at 1000, the full height. The usual
        // rotation by 270 degrees stands it upright again.
        X = (double(f->ascent) - y) * scale;
        double sx;
        // Puts the glyph's rightmost vertex on the pen's line. This uses the shape's own extent
        // and not its advance, so glyphs of different width line up along the column.
        if (s->just & kJustRight)
            sx = double(x) - range.max_x;
        else if (s->just & kJustLeft)
            sx = double(x) + range.min_x;
        else
            sx = double(x) - double(std::int64_t(range.max_x) - range.min_x) / 2;
        Y = sx * s->x_scale * scale;
        if (s->slant != 0)
            Y -= X * layout_tan(s->slant);
    }
    if (s->flags & kStyleMirror)
        X = -X;
    // Truncated relative to the pen and not after adding it, so a glyph gets the same shape
    // wherever it stands in the text.
    std::int32_t ix = layout_trunc(X), iy = layout_trunc(Y);
    if (layout_rotated(s->angle))
        txt_rotate(&ix, &iy, s->angle);
    return {ix, iy};
}

// The caller owns the returned list and has to free it or hand it to an item. Null means the list
// could not be made.
ListHead* layout_vertices(const TextStyle* s, double scale, const GlyphStroke* stroke, LayoutGlyphRange range,
                          DbPoint pen)
{
    ListHead* list = vtx_list_new();
    if (!list)
        return nullptr;
    for (VertexNode* v = vtx_first(stroke->vertices); v; v = vtx_next(v)) {
        DbPoint p = layout_place(s, scale, v->x, v->y, range);
        vtx_append(list, layout_add(pen.x, p.x), layout_add(pen.y, p.y), 0);
    }
    return list;
}

// The working copy of a text: each tab replaced by tab_size spaces.
std::string layout_expand_tabs(const char* text, const TextStyle* s)
{
    std::string out;
    // A negative tab_size counts as 0, so the tab then disappears. The caller's text is not
    // changed.
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\t')
            out.append(std::size_t(std::max(0, s->tab_size)), ' ');
        else
            out += *p;
    }
    return out;
}

}  // namespace

// Counter-clockwise about the origin: (100, 0) turned by 90 degrees gives (0, 100). Both inputs
// are copied first because each result needs both of them. The four products are truncated one by
// one, so results can differ by a unit from rounding the whole sum.
void txt_rotate(std::int32_t* x, std::int32_t* y, double degrees)
{
    double c = std::cos(degrees * kLayoutDegree), s = std::sin(degrees * kLayoutDegree);
    double px = *x, py = *y;
    std::int64_t nx = std::int64_t(layout_trunc(px * c)) - layout_trunc(py * s);
    std::int64_t ny = std::int64_t(layout_trunc(px * s)) + layout_trunc(py * c);
    *x = std::int32_t(std::clamp<std::int64_t>(nx, -2147483647, 2147483647));
    *y = std::int32_t(std::clamp<std::int64_t>(ny, -2147483647, 2147483647));
}

int geo_rotate_point(double* x, double* y, double degrees)
{
    if (!x || !y)
        return 0;
    // Fractions are dropped before turning, so the result is that of a point in whole database
    // units: 10.7 is turned as 10.
    std::int32_t ix = layout_trunc(*x), iy = layout_trunc(*y);
    txt_rotate(&ix, &iy, degrees);
    *x = ix;
    *y = iy;
    return 1;
}

// Direction from point 1 to point 2 in degrees, from above -180 up to 180. Two equal points fall
// into the first case and give -90.
double txt_direction(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    if (x1 == x2)
        return y2 > y1 ? 90.0 : -90.0;
    if (y1 == y2)
        return x2 > x1 ? 0.0 : 180.0;
    double a = std::atan(double(std::int64_t(y2) - y1) / double(std::int64_t(x2) - x1)) / kLayoutDegree;
    // The arctangent only knows the right half plane. For a step of (-1, -1) it gives 45,
    // corrected to -135; for (-1, 1) it gives -45, corrected to 135. The differences are taken in
    // 64 bits since the points may lie at opposite ends of the range.
    if (x2 < x1)
        a += a >= 0 ? -180.0 : 180.0;
    return a;
}

// Appends the items of one character to list and moves the pen on. Mode 0 steps the pen back by
// the advance before drawing, mode 1 steps it forward afterwards, and another mode leaves it in
// place. A character without a glyph returns 0 and does not move the pen.
int txt_stroke_char(AppState*, std::uint32_t code, const DrawAttr* attr, const TextStyle* s, DbPoint* pen, int mode,
                    ListHead* list)
{
    FontGlyph* g = layout_loaded(s) ? font_glyph(s->font, code) : nullptr;
    if (!g || !pen || !list)
        return 0;
    // Curves are turned into straight pieces the first time the glyph is needed, and the result
    // stays with the glyph for later use.
    if (g->has_curves && !g->first_flat)
        glyph_flatten(g, font_flatten_tolerance(s->font));
    const GlyphStroke* strokes = g->has_curves ? g->first_flat : g->first_stroke;
    DbPoint adv = layout_advance(s, g, true);
    if (mode == 0) {
        pen->x = layout_add(pen->x, -std::int64_t(adv.x));
        pen->y = layout_add(pen->y, -std::int64_t(adv.y));
    }
    double scale = layout_scale(s);
    LayoutGlyphRange range = layout_glyph_x_range(g, strokes);
    DrawAttr line_attr = attr ? *attr : DrawAttr{nullptr, -1, 0, 0};
    DrawAttr fill_attr = line_attr;
    // Filled shapes take neither an aperture nor a line width; lines and arcs keep the caller's
    // attributes.
    fill_attr.dcode = -1;
    fill_attr.width = 0;
    // Voids belong to the outline before them, so the order of the strokes matters. If that
    // outline could not be made this is null, and its voids are dropped instead of being cut into
    // an earlier polygon.
    Item* last_poly = nullptr;
    bool mirrored = (s->flags & kStyleMirror) != 0;
    for (const GlyphStroke* st = strokes; st; st = st->next) {
        if (st->kind == kGlyphStrokeArc) {
            ListHead* v = layout_vertices(s, scale, st, range, *pen);
            // An arc stroke holds its centre, then its two ends. With fewer than three vertices
            // nothing is drawn.
            VertexNode* c = v ? vtx_first(v) : nullptr;
            VertexNode* a = c ? vtx_next(c) : nullptr;
            VertexNode* b = a ? vtx_next(a) : nullptr;
            if (b) {
                auto r = layout_trunc(std::hypot(double(a->x) - c->x, double(a->y) - c->y));
                // an arc whose circle leaves the coordinate range (a text carried
                // to the range's edge by a font's huge advances) is not drawn
                const std::int64_t reach = std::max(std::max(std::int64_t(c->x), -std::int64_t(c->x)),
                                                    std::max(std::int64_t(c->y), -std::int64_t(c->y))) +
                                           r;
                // For a centre at x = 2147483000 and a radius of 1000 the reach is 2147484000,
                // beyond 2147483647, so the arc is left out.
                if (reach > 2147483647) {
                    vtx_list_free(v, 1);
                    continue;
                }
                // a mirror turns the arc's sense: its ends swap to stay counter-clockwise
                VertexNode* from = mirrored ? b : a;
                VertexNode* to = mirrored ? a : b;
                if (Item* it = itm_arc_new(c->x, c->y, r, from->x, from->y, to->x, to->y, &line_attr))
                    itm_list_append(list, it);
            }
            // The arc was given plain numbers, so the list is freed whether or not an item was
            // made. Lines and polygons below take the list over instead.
            vtx_list_free(v, 1);
            continue;
        }
        ListHead* v = layout_vertices(s, scale, st, range, *pen);
        if (!v)
            return 0;
        // the item makers free a list of one vertex they refuse, not an
        // empty one: the count is taken before the list is handed over
        const int n = vtx_count(v);
        if (st->kind == kGlyphStrokeOpen) {
            // A single vertex would be refused as a line, so it is doubled to make a dot of zero
            // length.
            if (n == 1) {
                VertexNode* only = vtx_first(v);
                vtx_append(v, only->x, only->y, 1);  // a dot: type 1 keeps the append from merging it
            }
            // Counted again because the dot has just gained a vertex; the old count would say 1
            // and the list would be left unfreed if the line were refused.
            const int line_n = vtx_count(v);
            if (Item* it = itm_line_new(v, &line_attr))
                itm_list_append(list, it);
            else if (line_n != 1)
                vtx_list_free(v, 1);
        } else if (st->kind == kGlyphStrokeOutline) {
            last_poly = itm_poly_new(v, &fill_attr, 1, 0);
            if (last_poly)
                itm_list_append(list, last_poly);
            else if (n != 1)
                vtx_list_free(v, 1);
        } else if (st->kind == kGlyphStrokeVoid && last_poly && itm_poly_voids(last_poly)) {
            if (Item* hole = itm_poly_new(v, &fill_attr, -1, 0))
                itm_list_append(itm_poly_voids(last_poly), hole);
            else if (n != 1)
                vtx_list_free(v, 1);
        } else {
            vtx_list_free(v, 1);
        }
    }
    if (mode == 1) {
        pen->x = layout_add(pen->x, adv.x);
        pen->y = layout_add(pen->y, adv.y);
    }
    return 1;
}

// Moves the pen from the justification point to where the first character of the line begins. Left
// justified horizontal text and Top justified vertical text already begin there. Only the
// characters up to the next carriage return count, so text must point at the start of the line.
void txt_line_offset(const TextStyle* s, const char* text, DbPoint* pen)
{
    if (!s || !text || !pen)
        return;
    bool vertical = layout_vertical(s);
    if ((!vertical && (s->just & kJustLeft)) || (vertical && (s->just & kJustTop)))
        return;
    std::int64_t sx = 0, sy = 0;
    const char* end = std::strchr(text, '\r');
    std::size_t n = end ? std::size_t(end - text) : std::strlen(text);
    std::size_t last = n;
    // Finds the last character that has a glyph. Its advance is then taken without character
    // spacing, so an unseen gap at the end does not push the line off its point.
    for (std::size_t i = 0; i < n; ++i)
        if (layout_glyph(s, static_cast<unsigned char>(text[i])))
            last = i;
    for (std::size_t i = 0; i < n; ++i) {
        FontGlyph* g = layout_glyph(s, static_cast<unsigned char>(text[i]));
        if (!g)
            continue;
        DbPoint a = layout_advance(s, g, i != last);
        sx += a.x;
        sy += a.y;
    }
    bool whole = (!vertical && (s->just & kJustRight)) || (vertical && (s->just & kJustBottom));
    // Three glyphs with advance 100 and spacing 10 are 320 long, so Right or Bottom moves the pen
    // back 320 and centring moves it back 160.
    if (!whole) {
        sx /= 2;
        sy /= 2;
    }
    pen->x = layout_add(pen->x, -sx);
    pen->y = layout_add(pen->y, -sy);
}

namespace {

// The step from one line's start to the next.
DbPoint layout_line_step(const TextStyle* s)
{
    double a = s->angle * kLayoutDegree;
    bool turned = layout_rotated(s->angle);
    if (!layout_vertical(s)) {
        // Lines follow at right angles to the text direction: height 1000 and line spacing 200
        // give (0, -1200) at 0 degrees and (1200, 0) at 90 degrees.
        double p = double(s->height) + s->line_space;
        if (!turned)
            return {0, layout_trunc(-p)};
        return {layout_trunc(std::sin(a) * p), layout_trunc(-std::cos(a) * p)};
    }
    // Columns are spaced by the widest advance in the font, so the distance does not depend on the
    // characters used. At the usual 270 degrees the step points to the right.
    std::int32_t max_advance = s->font ? s->font->max_advance : 0;
    double p = (layout_scale(s) * max_advance + s->line_space) * s->x_scale;
    if (!turned)
        return {0, layout_trunc(p)};
    return {layout_trunc(-std::sin(a) * p), layout_trunc(std::cos(a) * p)};
}

}  // namespace

// Leaves the pen on the justification point of the new line. txt_line_offset still has to move it
// to the first character, as txt_stroke does.
void txt_next_line(const TextStyle* s, DbPoint* line_start, DbPoint* pen)
{
    if (!s || !line_start)
        return;
    DbPoint step = layout_line_step(s);
    line_start->x = layout_add(line_start->x, step.x);
    line_start->y = layout_add(line_start->y, step.y);
    if (pen)
        *pen = *line_start;
}

// For a text that ends in a carriage return: takes back the line step already made, in line_start
// as well, and finds where the line before that return ended.
void txt_line_end(const char* text, const TextStyle* s, DbPoint* line_start, DbPoint* out)
{
    if (!s || !line_start || !out)
        return;
    DbPoint step = layout_line_step(s);
    line_start->x = layout_add(line_start->x, -std::int64_t(step.x));
    line_start->y = layout_add(line_start->y, -std::int64_t(step.y));
    *out = *line_start;
    bool vertical = layout_vertical(s);
    // Such lines end exactly at their justification point, so no advances are needed.
    if ((!vertical && (s->just & kJustRight)) || (vertical && (s->just & kJustBottom)))
        return;
    bool at_start = (!vertical && (s->just & kJustLeft)) || (vertical && (s->just & kJustTop));
    std::size_t n = text ? std::strlen(text) : 0;
    if (n == 0)
        return;
    // the characters between the carriage return before the final one and it
    std::size_t end = n - 1;
    std::size_t begin = end;
    while (begin > 0 && text[begin - 1] != '\r')
        --begin;
    for (std::size_t i = begin; i < end; ++i) {
        FontGlyph* g = layout_glyph(s, static_cast<unsigned char>(text[i]));
        if (!g)
            continue;
        DbPoint a = layout_advance(s, g, true);
        // A centred line extends half its length past the point, so half of each advance is added.
        out->x = layout_add(out->x, at_start ? a.x : a.x / 2);
        out->y = layout_add(out->y, at_start ? a.y : a.y / 2);
    }
}

// Sum of the glyph widths without character spacing, which the fitting in txt_stroke adds
// separately. For vertical text each byte counts as one height, with or without a glyph.
std::int32_t txt_string_width(const char* text, const TextStyle* s)
{
    if (!text || !layout_loaded(s))
        return 0;
    if (layout_vertical(s))
        return layout_trunc(double(std::strlen(text)) * s->height);
    double scale = layout_scale(s);
    std::int64_t w = 0;
    for (const char* p = text; *p; ++p)
        if (FontGlyph* g = layout_glyph(s, static_cast<unsigned char>(*p)))
            w += layout_trunc(g->advance * s->x_scale * scale);
    return std::int32_t(std::clamp<std::int64_t>(w, -2147483647, 2147483647));
}

// Returns the length of the longest line and, through lines, their number. A final carriage return
// opens another line, so "ab\r" counts 2, and null or empty text counts 1. The line count is also
// valid when the font is not loaded, although the length is then 0.
std::int32_t txt_block_size(const char* text, const TextStyle* s, int* lines)
{
    int n = 1;
    std::int64_t widest = 0, line = 0;
    bool any = false;  // a character or tab on the current line
    bool loaded = layout_loaded(s);
    bool vertical = s && layout_vertical(s);
    double scale = loaded ? layout_scale(s) : 0;
    // Scaled as in layout_advance: by x_scale for horizontal text and not at all for vertical
    // text, so that the box agrees with what is drawn.
    std::int64_t spacing = !s ? 0 : vertical ? s->char_space : layout_trunc(s->char_space * s->x_scale);
    auto width_of = [&](FontGlyph* g) -> std::int64_t {
        return vertical ? s->height : layout_trunc(g->advance * s->x_scale * scale);
    };
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\r') {
            widest = std::max(widest, line);
            line = 0;
            any = false;
            ++n;
            continue;
        }
        std::int64_t w = 0;
        bool counts = false;
        if (loaded && *p == '\t') {
            FontGlyph* space = layout_glyph(s, ' ');
            // A tab counts as one character as wide as tab_size spaces, so it brings character
            // spacing only once.
            w = space ? std::int64_t(s->tab_size) * width_of(space) : 0;
            counts = true;
        } else if (FontGlyph* g = loaded ? layout_glyph(s, static_cast<unsigned char>(*p)) : nullptr) {
            w = width_of(g);
            counts = true;
        }
        if (!counts)
            continue;
        // Three characters of width 100 with spacing 10 make 320, not 330. Characters without a
        // glyph were passed over above and add no spacing.
        if (any)
            line += spacing;  // between characters, not after the last
        line += w;
        any = true;
    }
    widest = std::max(widest, line);
    if (lines)
        *lines = n;
    return std::int32_t(std::clamp<std::int64_t>(widest, -2147483647, 2147483647));
}

ListHead* txt_stroke(AppState* state, const DrawAttr* attr, const char* text, const TextStyle* style,
                     std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, DbPoint* line_start,
                     DbPoint* pen, int mode)
{
    // Set first, so that the early returns below still leave defined values in both.
    if (line_start)
        *line_start = {x1, y1};
    if (pen)
        *pen = {x2, y2};
    if (!style)
        return nullptr;
    // The items are temporary, so making them must not be recorded for undo. The ways out from
    // here on have to pop this again.
    undo_push_recording(0);
    ListHead* list = lst_new_counted();
    if (!list) {
        undo_pop_recording();
        return nullptr;
    }
    std::string work = layout_expand_tabs(text, style);
    DbPoint at{x1, y1}, start{x1, y1};
    if (style->just & kJustFitted) {
        TextStyle fit = *style;
        // Fitted text is centred on the middle between its two points and runs from the first
        // towards the second, whatever justification and angle the style holds. The changes are
        // made to a copy.
        fit.just = std::uint16_t(style->just & kJustCentre);
        fit.angle = txt_direction(x1, y1, x2, y2);
        std::int64_t n = std::int64_t(work.size());
        std::int64_t w = txt_string_width(work.c_str(), &fit);
        double dx = double(x2) - x1, dy = double(y2) - y1;
        std::int64_t d = layout_trunc(std::sqrt(dx * dx + dy * dy));
        // Text is only made smaller, never stretched: if it is shorter than the distance d, it
        // keeps its spacing and height and stays centred.
        if ((n - 1) * fit.char_space + w > d) {
            if (w <= d && n > 1) {
                // Spacing is given up first. Five characters of total width 800 with spacing 100
                // need 1200; for a distance of 1000 the spacing becomes (1000 - 800) / 4 = 50.
                fit.char_space = std::int32_t((d - w) / (n - 1));
            } else {
                fit.char_space = 0;
                if (w > 0)
                    fit.height = layout_trunc(double(fit.height) * double(d) / double(w));
            }
        }
        at = {std::int32_t((std::int64_t(x1) + x2) / 2), std::int32_t((std::int64_t(y1) + y2) / 2)};
        txt_line_offset(&fit, work.c_str(), &at);
        for (char c : work)
            txt_stroke_char(state, static_cast<unsigned char>(c), attr, &fit, &at, mode, list);
        start = {x1, y1};  // fitted text starts at point 1
    } else {
        const char* p = work.c_str();
        bool line_begins = true;
        for (; *p; ++p) {
            // Put off until the line's first character, so that p points at the line to be
            // measured. After a final carriage return there is none, and the pen stays on the
            // justification point.
            if (line_begins) {
                txt_line_offset(style, p, &at);
                line_begins = false;
            }
            if (*p == '\r') {
                txt_next_line(style, &start, &at);
                line_begins = true;
                continue;
            }
            // The result is not needed: a character without a glyph adds nothing and does not move
            // the pen.
            txt_stroke_char(state, static_cast<unsigned char>(*p), attr, style, &at, mode, list);
        }
    }
    // The justification point of the last line, which is what a caller needs to carry on with
    // txt_next_line or txt_line_end.
    if (line_start)
        *line_start = start;
    if (pen)
        *pen = at;
    undo_pop_recording();
    // The list and its items belong to the caller, who releases them with txt_strokes_free. An
    // empty text gives an empty list, not null.
    return list;
}

ListHead* txt_stroke_item(AppState* state, const DrawAttr* attr, Item* item, DbPoint* line_start, DbPoint* pen,
                          int mode)
{
    DbPoint a{}, b{};
    const char* text = itm_text_get(state, item, &a, &b, nullptr);
    TextStyle* style = itm_text_style(item);
    // An item without text or style returns null and leaves line_start and pen unwritten.
    if (!text || !style)
        return nullptr;
    return txt_stroke(state, attr, text, style, a.x, a.y, b.x, b.y, line_start, pen, mode);
}

void txt_strokes_free(AppState* state, ListHead* list)
{
    if (!list)
        return;
    // Undo recording is off here just as it was when the items were made, so their removal leaves
    // no trace in the undo steps.
    undo_push_recording(0);
    itm_list_delete_and_free(state, list, 0);
    undo_pop_recording();
}

// Builds the text's box unrotated, turns its four corners about point 1 and returns the upright
// box around them. It does not load the font: unless the glyphs are already there, the result is a
// zero box.
Box* txt_extents(Box* out, const char* text, TextStyle* s, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                 std::int32_t y2)
{
    if (!out)
        return nullptr;
    *out = Box{0, 0, 0, 0};
    if (!s || !layout_loaded(s))
        return out;
    double scale = layout_scale(s);
    bool vertical = layout_vertical(s);
    double corners[4][2];
    double ox = x1, oy = y1, angle = s->angle;
    if (s->just & kJustFitted) {
        double dx = double(x2) - x1, dy = double(y2) - y1;
        double len = std::sqrt(dx * dx + dy * dy);
        double h = vertical ? scale * s->font->max_advance * s->x_scale : double(s->height);
        // Starts at point 1, runs the whole distance to point 2 and lies half above and half below
        // the line between them, even if the text itself is shorter.
        double box[4][2] = {{0, -h / 2}, {len, -h / 2}, {len, h / 2}, {0, h / 2}};
        std::memcpy(corners, box, sizeof corners);
        for (auto& c : corners) {
            c[0] += ox;
            c[1] += oy;
        }
        angle = txt_direction(x1, y1, x2, y2);
    } else {
        int n = 1;
        double w = txt_block_size(text, s, &n);
        // Mirrored text runs the other way from its point. Left and right may come out exchanged;
        // the minimum and maximum taken at the end put them in order.
        if (s->flags & kStyleMirror)
            w = -w;
        double left, right, bottom, top;
        if (!vertical) {
            // Justification places the first line and further lines go down from there. Three
            // lines of height 1000 with spacing 200 total 3400, so with Top the box goes from y1
            // down to y1 - 3400.
            double total = double(n) * s->height + double(n - 1) * s->line_space;
            if (s->just & kJustBase)
                top = y1 + s->font->ascent * scale;
            else if (s->just & kJustTop)
                top = y1;
            else if (s->just & kJustBottom)
                top = double(y1) + s->height;
            else
                top = y1 + double(s->height / 2);
            bottom = top - total;
            if (s->just & kJustLeft)
                left = x1;
            else if (s->just & kJustRight)
                left = x1 - w;
            else
                left = x1 - layout_trunc(w / 2);
            right = left + w;
        } else {
            // In vertical text Top and Bottom act along the text direction and so decide the x
            // extent before rotation, while Left and Right decide the y extent.
            if (s->just & kJustBottom)
                left = x1 - w;
            else if (s->just & kJustTop)
                left = x1;
            else
                left = x1 - layout_trunc(w / 2);
            right = left + w;
            double column = s->font->max_advance * scale * s->x_scale;
            double total = (double(n - 1) * s->line_space + n * s->font->max_advance * scale) * s->x_scale;
            if (s->just & kJustLeft)
                bottom = y1;
            else if (s->just & kJustRight)
                bottom = y1 - column;
            else
                bottom = y1 - column / 2;
            // Further columns lie towards positive y before rotation, as in layout_line_step, so
            // the box grows upwards from the first column.
            top = bottom + total;
            if (s->slant > 0) {
                bottom -= (right - x1) * layout_tan(s->slant);
                top += (x1 - left) * layout_tan(s->slant);
            } else if (s->slant < 0) {
                bottom -= (x1 - left) * layout_tan(s->slant);
                top += (right - x1) * layout_tan(s->slant);
            }
        }
        double box[4][2] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
        std::memcpy(corners, box, sizeof corners);
    }
    bool first = true;
    for (auto& c : corners) {
        // Made relative to point 1, turned, then moved back. A box 1000 long and 200 high above
        // its point, turned by 90 degrees, reaches from -200 to 0 in x and from 0 to 1000 in y.
        std::int32_t cx = layout_trunc(c[0] - ox), cy = layout_trunc(c[1] - oy);
        if (layout_rotated(angle))
            txt_rotate(&cx, &cy, angle);
        std::int32_t px = layout_add(x1, cx), py = layout_add(y1, cy);
        // The first corner replaces the zero box; otherwise the origin would be drawn into the
        // extents of a text far away from it.
        if (first) {
            *out = Box{px, py, px, py};
            first = false;
        }
        out->minx = std::min(out->minx, px);
        out->maxx = std::max(out->maxx, px);
        out->miny = std::min(out->miny, py);
        out->maxy = std::max(out->maxy, py);
    }
    return out;
}

// Shortens the caller's own buffer: "ab\r\r" becomes "ab", and a text of nothing but returns
// becomes empty. Returns inside the text stay.
char* txt_strip_trailing_returns(char* text)
{
    if (!text)
        return text;
    std::size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == '\r')
        text[--n] = 0;
    return text;
}

// To be called before txt_stroke or txt_extents, which only look for loaded glyphs and do not load
// them.
int txt_load_style_font(AppState* state, TextStyle* style)
{
    return style ? font_load_glyphs(state, style->font) : 0;
}

// Draws a text at (x, y) with the current drawing attributes, in mode 0.
int draw_text_string(AppState* app, const char* text, TextStyle* style, std::int32_t x, std::int32_t y)
{
    if (!app || !style || !text)
        return 0;
    if (!txt_load_style_font(app, style))
        return 0;
    // Both points are the same and no end position is asked for, since nothing is drawn after this
    // text.
    ListHead* list = txt_stroke(app, app->attr, text, style, x, y, x, y, nullptr, nullptr, 1);
    if (!list)
        return 0;
    for (Item* it = itm_first(list); it; it = itm_next(it))
        draw_item(app, it, 0);
    // The items were made only to be drawn once and belong to no design, so they are released
    // straight away.
    txt_strokes_free(app, list);
    return 1;
}
