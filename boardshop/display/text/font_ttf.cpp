// TrueType fonts: the installed faces entered into the design's font list,
// glyphs built from the platform's native outlines (quadratic splines kept
// as control points) in a 10,000-unit character cell, contours sorted into
// outlines and voids, and the flattening of curves into straight segments.
#include "display/text/font.h"

#include "display/display.h"

#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "model/records.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kTtfCellHeight = 10000;         // font units of a TrueType character cell
constexpr double kTtfToleranceDefault = 0.001;
constexpr double kTtfToleranceMin = 0.0001;
constexpr double kTtfToleranceMax = 0.1;
constexpr double kTtfTinyLength2 = 2.22e-16;  // squared chord lengths at or below are a point

double g_curve_tolerance = kTtfToleranceDefault;

struct TtfFaceEntry {
    std::string face;  // up to 31 characters
    std::string full;  // up to 63 characters
};

int ttf_collect(const plat::ENUMLOGFONT* font, const plat::NEWTEXTMETRIC*, plat::DWORD font_type, plat::LPARAM data)
{
    if (!(font_type & plat::TRUETYPE_FONTTYPE))
        return 1;
    auto* list = reinterpret_cast<std::vector<TtfFaceEntry>*>(data);
    TtfFaceEntry e;
    e.face.assign(font->elfLogFont.lfFaceName, strnlen(font->elfLogFont.lfFaceName, plat::LF_FACESIZE - 1));
    e.full.assign(font->elfFullName, strnlen(font->elfFullName, plat::LF_FULLFACESIZE - 1));
    list->push_back(e);
    return 1;
}

// Signed area (y upward: positive counter-clockwise) of a contour's vertices.
double ttf_signed_area(ListHead* vertices)
{
    double a = 0;
    VertexNode* first = vtx_first(vertices);
    for (VertexNode* v = first; v; v = vtx_next(v)) {
        VertexNode* w = vtx_next(v) ? vtx_next(v) : first;
        a += double(v->x) * w->y - double(w->x) * v->y;
    }
    return a / 2;
}

bool ttf_is_clockwise(ListHead* vertices)
{
    return ttf_signed_area(vertices) <= -1.0;
}

bool ttf_is_counter_clockwise(ListHead* vertices)
{
    return ttf_signed_area(vertices) >= 1.0;
}

// Whether (x, y) lies inside the contour's polygon (even-odd rule; points of
// its edges count as outside).
bool ttf_point_inside(ListHead* vertices, std::int32_t x, std::int32_t y)
{
    bool inside = false;
    VertexNode* first = vtx_first(vertices);
    for (VertexNode* v = first; v; v = vtx_next(v)) {
        VertexNode* w = vtx_next(v) ? vtx_next(v) : first;
        double x1 = v->x, y1 = v->y, x2 = w->x, y2 = w->y;
        double cross = (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
        if (cross == 0 && x >= std::min(x1, x2) && x <= std::max(x1, x2) && y >= std::min(y1, y2) &&
            y <= std::max(y1, y2))
            return false;
        if ((y1 > y) != (y2 > y) && x < x1 + (y - y1) * (x2 - x1) / (y2 - y1))
            inside = !inside;
    }
    return inside;
}

std::int32_t ttf_min_x(ListHead* vertices)
{
    std::int32_t m = 0;
    bool any = false;
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v)) {
        m = any ? std::min(m, v->x) : v->x;
        any = true;
    }
    return m;
}

void ttf_append_stroke(FontGlyph* g, GlyphStroke* s)
{
    s->next = nullptr;
    if (g->last_stroke)
        g->last_stroke->next = s;
    else
        g->first_stroke = s;
    g->last_stroke = s;
}

void ttf_make_outline(GlyphStroke* s)
{
    s->kind = kGlyphStrokeOutline;
    if (!ttf_is_clockwise(s->vertices))
        vtx_list_reverse(s->vertices);
}

// Sorts the glyph's contours into clockwise outlines, each followed by the
// counter-clockwise voids it holds, leftmost outline first.
void ttf_sort_contours(FontGlyph* g)
{
    if (!g->first_stroke)
        return;
    if (!g->first_stroke->next) {
        ttf_make_outline(g->first_stroke);
        return;
    }
    std::vector<GlyphStroke*> rest;
    std::vector<std::int32_t> min_x;
    for (GlyphStroke* s = g->first_stroke; s; s = s->next) {
        rest.push_back(s);
        min_x.push_back(ttf_min_x(s->vertices));
    }
    g->first_stroke = g->last_stroke = nullptr;
    while (!rest.empty()) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < rest.size(); ++i)
            if (min_x[i] < min_x[best])
                best = i;
        GlyphStroke* outline = rest[best];
        rest.erase(rest.begin() + std::ptrdiff_t(best));
        min_x.erase(min_x.begin() + std::ptrdiff_t(best));
        ttf_make_outline(outline);
        ttf_append_stroke(g, outline);
        std::vector<GlyphStroke*> voids;
        for (std::size_t i = 0; i < rest.size();) {
            GlyphStroke* c = rest[i];
            VertexNode* p = vtx_first(c->vertices);
            bool take = p && ttf_is_counter_clockwise(c->vertices) && ttf_point_inside(outline->vertices, p->x, p->y);
            for (GlyphStroke* v : voids)
                if (take && ttf_point_inside(v->vertices, p->x, p->y))
                    take = false;
            if (!take) {
                ++i;
                continue;
            }
            c->kind = kGlyphStrokeVoid;
            ttf_append_stroke(g, c);
            voids.push_back(c);
            rest.erase(rest.begin() + std::ptrdiff_t(i));
            min_x.erase(min_x.begin() + std::ptrdiff_t(i));
        }
    }
}

// 16.16 fixed point to font units, truncated toward zero.
std::int32_t ttf_fixed(const plat::FIXED& f)
{
    std::int32_t v = std::int32_t(std::uint32_t(std::uint16_t(f.value)) << 16 | f.fract);
    return v / 65536;
}

// Reads the native outline of a code into the glyph's strokes, one per contour.
void ttf_read_outline(plat::HDC dc, std::uint32_t code, FontGlyph* g)
{
    plat::MAT2 identity{};
    identity.eM11.value = 1;
    identity.eM22.value = 1;
    plat::GLYPHMETRICS gm;
    plat::DWORD size = plat::GetGlyphOutline(dc, code, plat::GGO_NATIVE, &gm, 0, nullptr, &identity);
    if (size == plat::GDI_ERROR || size == 0)
        return;
    std::vector<unsigned char> buf(size);
    if (plat::GetGlyphOutline(dc, code, plat::GGO_NATIVE, &gm, size, buf.data(), &identity) == plat::GDI_ERROR)
        return;
    std::size_t at = 0;
    while (at + sizeof(plat::TTPOLYGONHEADER) <= size) {
        plat::TTPOLYGONHEADER head;
        std::memcpy(&head, buf.data() + at, sizeof head);
        if (head.cb < sizeof head || at + head.cb > size)
            break;
        GlyphStroke* s = font_glyph_add_stroke(g, kGlyphStrokeOutline);
        if (!s)
            return;
        std::int32_t sx = ttf_fixed(head.pfxStart.x), sy = ttf_fixed(head.pfxStart.y);
        vtx_append(s->vertices, sx, sy, 0);
        std::size_t c = at + sizeof head;
        const std::size_t end = at + head.cb;
        constexpr std::size_t kCurveHead = offsetof(plat::TTPOLYCURVE, apfx);
        while (c + kCurveHead <= end) {
            plat::WORD type = 0, count = 0;
            std::memcpy(&type, buf.data() + c + offsetof(plat::TTPOLYCURVE, wType), sizeof type);
            std::memcpy(&count, buf.data() + c + offsetof(plat::TTPOLYCURVE, cpfx), sizeof count);
            std::size_t points = c + kCurveHead;
            if (points + count * sizeof(plat::POINTFX) > end)
                break;
            for (int i = 0; i < count; ++i) {
                plat::POINTFX p;
                std::memcpy(&p, buf.data() + points + std::size_t(i) * sizeof p, sizeof p);
                bool control = type == plat::TT_PRIM_QSPLINE && i + 1 < count;
                vtx_append(s->vertices, ttf_fixed(p.x), ttf_fixed(p.y), control ? 3 : 0);
            }
            c = points + count * sizeof(plat::POINTFX);
        }
        vtx_append(s->vertices, sx, sy, 0);  // closes the contour
        at = end;
    }
}

int ttf_glyph_has_curves(const FontGlyph* g)
{
    for (GlyphStroke* s = g->first_stroke; s; s = s->next)
        for (VertexNode* v = vtx_first(s->vertices); v; v = vtx_next(v))
            if (v->type & 1)
                return 1;
    return 0;
}

struct TtfPoint {
    std::int64_t x, y;
    int type;
};

bool ttf_same(const TtfPoint& a, const TtfPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// Largest distance of the points strictly between a and e from the line a-e;
// the squared cross product when a and e (nearly) coincide.
double ttf_piece_distance(const std::vector<TtfPoint>& p, std::size_t a, std::size_t e)
{
    double dx = double(p[e].x - p[a].x), dy = double(p[e].y - p[a].y);
    double len2 = dx * dx + dy * dy;
    double worst = 0;
    for (std::size_t i = a + 1; i < e; ++i) {
        double cross = dx * double(p[i].y - p[a].y) - dy * double(p[i].x - p[a].x);
        double d = len2 > kTtfTinyLength2 ? std::fabs(cross) / std::sqrt(len2) : cross * cross;
        worst = std::max(worst, d);
    }
    return worst;
}

// Flattens a vertex list in place: each curve piece is split at its middle
// until its control points lie within t of its chord.
void ttf_flatten_points(std::vector<TtfPoint>& p, double t)
{
    std::size_t a = 0;
    while (a + 1 < p.size()) {
        std::size_t e = a + 1;
        while (e < p.size() && (p[e].type & 1))
            ++e;
        if (e >= p.size())
            break;  // control points after the last outline vertex stay
        if (e == a + 1) {
            a = e;
            continue;
        }
        if (ttf_piece_distance(p, a, e) > t) {
            // de Casteljau halving with integer midpoints, truncated toward zero
            std::vector<TtfPoint> level(p.begin() + std::ptrdiff_t(a), p.begin() + std::ptrdiff_t(e) + 1);
            std::size_t m = level.size() - 1;
            std::vector<TtfPoint> left{level.front()}, right{level.back()};
            for (std::size_t k = 1; k <= m; ++k) {
                for (std::size_t l = 0; l + k <= m; ++l)
                    level[l] = {(level[l].x + level[l + 1].x) / 2, (level[l].y + level[l + 1].y) / 2, 3};
                left.push_back(level[0]);
                right.push_back(level[m - k]);
            }
            TtfPoint mid = left.back();
            if (!ttf_same(mid, p[a]) && !ttf_same(mid, p[e])) {
                mid.type = 0;
                std::vector<TtfPoint> piece(left.begin(), left.end() - 1);
                piece.push_back(mid);
                for (std::size_t i = right.size() - 1; i-- > 0;)
                    piece.push_back(right[i]);
                piece.back() = p[e];
                p.erase(p.begin() + std::ptrdiff_t(a), p.begin() + std::ptrdiff_t(e) + 1);
                p.insert(p.begin() + std::ptrdiff_t(a), piece.begin(), piece.end());
                continue;  // the piece from a to the midpoint next
            }
            // the midpoint falls on an end: the piece can get no better
        }
        p.erase(p.begin() + std::ptrdiff_t(a) + 1, p.begin() + std::ptrdiff_t(e));
        a = a + 1;
    }
}

}  // namespace

double font_curve_tolerance()
{
    return g_curve_tolerance;
}

void font_curve_tolerance_set(double tolerance)
{
    g_curve_tolerance = tolerance;
}

int font_curve_tolerance_read()
{
    char text[64] = "";
    ini_read("Preferences", "TTFontCurveFitTolerance", "", text, sizeof text);
    char* end = nullptr;
    double v = std::strtod(text, &end);
    bool number = end && end != text;
    bool write = !number;
    if (number) {
        if (v < kTtfToleranceMin) {
            v = kTtfToleranceMin;
            write = true;
        } else if (v > kTtfToleranceMax) {
            v = kTtfToleranceMax;
            write = true;
        }
        g_curve_tolerance = v;
    }
    if (write) {
        char out[32];
        str_format(out, sizeof out, "%6.4f", g_curve_tolerance);
        ini_write("Preferences", "TTFontCurveFitTolerance", out);
    }
    return 1;
}

int font_read_tt_tolerance()
{
    return font_curve_tolerance_read();
}

double font_flatten_tolerance(const FontRec* font)
{
    if (!font)
        return 0;
    return (double(font->ascent) + font->descent + font->leading) * g_curve_tolerance;
}

int glyph_flatten(FontGlyph* glyph, double tolerance)
{
    if (!glyph)
        return 0;
    for (GlyphStroke* s = glyph->first_stroke; s; s = s->next) {
        std::vector<TtfPoint> p;
        for (VertexNode* v = vtx_first(s->vertices); v; v = vtx_next(v))
            p.push_back({v->x, v->y, v->type & 0x3f});
        ttf_flatten_points(p, tolerance);
        auto* flat = static_cast<GlyphStroke*>(std::calloc(1, sizeof(GlyphStroke)));
        if (!flat || !(flat->vertices = vtx_list_new())) {
            std::free(flat);
            return 0;
        }
        flat->kind = s->kind;
        if (glyph->last_flat)
            glyph->last_flat->next = flat;
        else
            glyph->first_flat = flat;
        glyph->last_flat = flat;
        for (const TtfPoint& q : p)
            if (!vtx_append(flat->vertices, std::int32_t(q.x), std::int32_t(q.y), q.type))
                return 0;
    }
    return 1;
}

plat::HFONT font_ttf_create(AppState* state, plat::HWND window, int height, FontRec* font, int warn)
{
    (void)window;
    if (!font || !font->face_name || !*font->face_name) {
        ui_message_box_style(state, "Unspecified font facename", "Font Selection", plat::MB_OK);
        return nullptr;
    }
    plat::LOGFONT lf;
    lf.lfHeight = -(height ? height : 2048);
    lf.lfWeight = 0;
    lf.lfCharSet = plat::DEFAULT_CHARSET;
    lf.lfOutPrecision = plat::OUT_TT_ONLY_PRECIS;
    lf.lfClipPrecision = plat::CLIP_DEFAULT_PRECIS;
    lf.lfQuality = plat::PROOF_QUALITY;
    lf.lfPitchAndFamily = plat::DEFAULT_PITCH | plat::FF_DONTCARE;
    if (std::strlen(font->face_name) >= std::size_t(plat::LF_FACESIZE) && warn)
        ui_message_box_style(state, "Face name too long, truncated name used!\nSystem may select incorrect font.",
                             "Font Selection", plat::MB_OK);
    std::strncpy(lf.lfFaceName, font->face_name, plat::LF_FACESIZE - 1);
    lf.lfFaceName[plat::LF_FACESIZE - 1] = 0;
    return plat::CreateFontIndirect(&lf);
}

int font_ttf_read(AppState* state, FontRec* font, int warn)
{
    if (!font)
        return 0;
    font->state = std::uint8_t(font->state & ~kFontLoaded);
    plat::HDC dc = plat::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    plat::HFONT hf = dc ? font_ttf_create(state, nullptr, kTtfCellHeight, font, warn) : nullptr;
    if (!dc || !hf) {
        if (dc)
            plat::DeleteDC(dc);
        font->state |= kFontNotCreated;
        return 0;
    }
    plat::HGDIOBJ old = plat::SelectObject(dc, hf);
    plat::TEXTMETRIC tm;
    plat::GetTextMetrics(dc, &tm);
    int ok = 0;
    std::uint32_t first = tm.tmFirstChar, last = tm.tmLastChar;
    if (last >= first &&
        font_init(font, nullptr, nullptr, first, last, tm.tmDefaultChar, tm.tmAscent, tm.tmDescent, kFontTableSet)) {
        std::vector<int> widths(last - first + 1, 0);
        plat::GetCharWidth(dc, first, last, widths.data());
        for (std::uint32_t code = first; code <= last; ++code) {
            FontGlyph* g = font_glyph_init(font, code, widths[code - first]);
            ttf_read_outline(dc, code, g);
            ttf_sort_contours(g);
        }
        font->leading = tm.tmInternalLeading;
        for (std::uint32_t code = first; code <= last; ++code) {
            FontGlyph* g = font_glyph(font, code);
            g->has_curves = ttf_glyph_has_curves(g);
        }
        font->state |= kFontLoaded;
        ok = 1;
    }
    plat::SelectObject(dc, old);
    plat::DeleteObject(hf);
    plat::DeleteDC(dc);
    return ok;
}

int font_ttf_list_faces(AppState* state)
{
    plat::HWND main = app_main_window();
    plat::HDC dc = plat::GetDC(main);
    std::vector<TtfFaceEntry> families, faces;
    plat::EnumFontFamilies(dc, nullptr, ttf_collect, reinterpret_cast<plat::LPARAM>(&families));
    for (const TtfFaceEntry& fam : families)
        plat::EnumFontFamilies(dc, fam.face.c_str(), ttf_collect, reinterpret_cast<plat::LPARAM>(&faces));
    if (dc)
        plat::ReleaseDC(main, dc);
    for (const TtfFaceEntry& face : faces) {
        FontRec* f = font_get_by_face(state, face.full.c_str());
        if (!f)
            return 0;
        char name[16];
        if (!font_set_file_name(f, font_make_file_name(state, name, kFontTrueType)))
            return 0;
    }
    return 1;
}
