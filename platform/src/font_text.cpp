// Logical fonts and text: font objects and the stock fonts, face
// enumeration, text metrics and character widths, glyph outlines in the
// platform's native record form, text extents, and text output drawn from
// the glyph outlines by the rasteriser (text ignores the binary raster
// operation and is drawn in the text colour over an optional background).
#include "font_internal.h"

#include "gdi_draw.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <strings.h>

namespace plat::detail {

// The DC's selected font, or the stock system font when none is selected or there is no DC.
Font* dc_font(Dc* dc)
{
    if (dc && dc->st.font) return dc->st.font;
    return font_of(ToObj(stock_font(SYSTEM_FONT)));
}

namespace {

// Makes a font object from a copy of the description. The font is registered even when no face was
// found; the text functions therefore test the face themselves.
Font* font_new(const LOGFONT& lf)
{
    Font* f = new Font;
    f->type = OBJ_FONT;
    f->lf = lf;
    // Ends a name that fills the whole field, so that later readers can treat it as a C string.
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    f->face = resolve_face(f->lf);
    // Counts this font on the face, so that remove_font_file does not free the face while the font
    // uses it.
    face_retain(f->face);
    obj_register(f);
    return f;
}

// Cuts the name to fit and always ends it: size 4 turns Arial into Ari. The size must be at least
// 1, as size - 1 would wrap round at zero.
void set_name(char* dst, std::size_t size, const std::string& s)
{
    std::size_t n = std::min(size - 1, s.size());
    std::memcpy(dst, s.data(), n);
    dst[n] = 0;
}

}  // namespace

// Each stock font is made on its first request and then kept, so the same number always gives the
// same handle.
HFONT stock_font(int which)
{
    static Font* fonts[DEFAULT_GUI_FONT + 1] = {};
    // A number that names no stock font is answered with the system font, which also keeps the
    // index inside the table.
    if (which < OEM_FIXED_FONT || which > DEFAULT_GUI_FONT || which == 15) which = SYSTEM_FONT;
    if (!fonts[which]) {
        LOGFONT lf;
        switch (which) {
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT:
            // Positive heights in this table ask for the cell height, not the em.
            lf.lfHeight = 16;
            lf.lfWeight = FW_BOLD;
            set_name(lf.lfFaceName, LF_FACESIZE, "DejaVu Sans");
            break;
        case OEM_FIXED_FONT:
        case ANSI_FIXED_FONT:
        case SYSTEM_FIXED_FONT:
            lf.lfHeight = which == SYSTEM_FIXED_FONT ? 16 : 13;
            lf.lfWeight = FW_NORMAL;
            set_name(lf.lfFaceName, LF_FACESIZE, "DejaVu Sans Mono");
            break;
        default:  // ANSI_VAR_FONT, DEFAULT_GUI_FONT
            lf.lfHeight = 13;
            lf.lfWeight = FW_NORMAL;
            set_name(lf.lfFaceName, LF_FACESIZE, "DejaVu Sans");
            break;
        }
        fonts[which] = font_new(lf);
        fonts[which]->stock = true;
    }
    return reinterpret_cast<HFONT>(fonts[which]);
}

const char* const kDialogTextFace = "DejaVu Sans Condensed";

// As tall as the default GUI font, but in the condensed face. Where that is not installed,
// resolve_face falls back on DejaVu Sans or whatever it finds after it.
HFONT control_default_font()
{
    static Font* font = nullptr;
    if (!font) {
        LOGFONT lf;
        lf.lfHeight = 13;
        lf.lfWeight = FW_NORMAL;
        set_name(lf.lfFaceName, LF_FACESIZE, kDialogTextFace);
        font = font_new(lf);
        font->stock = true;
    }
    return reinterpret_cast<HFONT>(font);
}

}  // namespace plat::detail

namespace plat {

using namespace detail;

HFONT CreateFontIndirect(const LOGFONT* lf)
{
    if (!lf) return nullptr;
    return reinterpret_cast<HFONT>(font_new(*lf));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision, DWORD quality,
                 DWORD pitch_and_family, const char* face)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Compared with zero before the narrowing: a value such as 256 would become 0 as a byte and
    // lose the italic.
    lf.lfItalic = BYTE(italic != 0);
    lf.lfUnderline = BYTE(underline != 0);
    lf.lfStrikeOut = BYTE(strike_out != 0);
    lf.lfCharSet = BYTE(charset);
    lf.lfOutPrecision = BYTE(out_precision);
    lf.lfClipPrecision = BYTE(clip_precision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitch_and_family);
    if (face) set_name(lf.lfFaceName, LF_FACESIZE, face);
    // The name is copied on the way, so the caller's string need not outlive the call.
    return CreateFontIndirect(&lf);
}

namespace {

// Enumeration record of one face, with metrics at its design size.
int enum_face(const FaceInfo& info, bool by_family, FONTENUMPROC proc, LPARAM data)
{
    ENUMLOGFONT elf;
    set_name(elf.elfLogFont.lfFaceName, LF_FACESIZE, info.family);
    set_name(elf.elfFullName, LF_FULLFACESIZE, by_family ? info.full_name : info.full_name);
    set_name(elf.elfStyle, LF_FACESIZE, info.style);
    elf.elfLogFont.lfWeight = info.weight;
    elf.elfLogFont.lfItalic = info.italic ? 1 : 0;
    elf.elfLogFont.lfCharSet = ANSI_CHARSET;
    elf.elfLogFont.lfOutPrecision = OUT_TT_PRECIS;
    elf.elfLogFont.lfQuality = PROOF_QUALITY;
    NEWTEXTMETRIC ntm;
    // A font on the stack, never registered as an object; it only carries the face and the height
    // for text_metrics.
    Font probe;
    probe.lf = elf.elfLogFont;
    // Asks by full name, since the family name could lead to another face of the same family.
    set_name(probe.lf.lfFaceName, LF_FACESIZE, info.full_name);
    probe.face = resolve_face(probe.lf);
    face_retain(probe.face);
    if (probe.face) {
        // Minus the units per em makes the em equal to the font's own grid, so the scale is 1 and
        // the metrics come out in font units.
        probe.lf.lfHeight = -LONG(probe.face->upem);
        text_metrics(&probe, ntm);
        ntm.ntmSizeEM = UINT(probe.face->upem);
        ntm.ntmCellHeight = UINT(ntm.tmHeight);
        ntm.ntmAvgWidth = UINT(ntm.tmAveCharWidth);
        elf.elfLogFont.lfHeight = ntm.tmHeight;
    }
    // From 600 on a face counts as bold; regular means neither italic nor bold.
    ntm.ntmFlags = (info.italic ? NTM_ITALIC : 0) | (info.weight >= 600 ? NTM_BOLD : 0) |
                   (!info.italic && info.weight < 600 ? NTM_REGULAR : 0);
    // The callback's answer is handed back, and a zero ends the enumeration.
    return proc(&elf, &ntm, info.truetype ? TRUETYPE_FONTTYPE : 0, data);
}

}  // namespace

int AddFontResourceEx(const char* file, DWORD, void*)
{
    return add_font_file(file);
}

BOOL RemoveFontResourceEx(const char* file, DWORD, void*)
{
    return remove_font_file(file) ? TRUE : FALSE;
}

// Without a family name, calls back once per family; with one, once for each of its faces. Returns
// the last answer of the callback, or 1 when it was never called.
int EnumFontFamilies(HDC hdc, const char* family, FONTENUMPROC proc, LPARAM data)
{
    if (!dc_of(hdc) || !proc) return 0;
    // The loops below walk the list itself, so the callback must not add or remove font files.
    const std::vector<FaceInfo>& faces = installed_faces();
    int result = 1;
    if (!family || !*family) {
        for (std::size_t i = 0; i < faces.size(); ++i) {
            // Works because the list is sorted by family: a family seen before can only be the
            // neighbour just above.
            if (i > 0 && faces[i].family == faces[i - 1].family) continue;
            // The family's regular face stands for it.
            const FaceInfo* best = &faces[i];
            // Looks through the rest of the group for the face nearest to weight 400 upright. On a
            // tie the earlier one stays.
            for (std::size_t j = i; j < faces.size() && faces[j].family == faces[i].family; ++j)
                if (face_distance(faces[j], 400, false) < face_distance(*best, 400, false)) best = &faces[j];
            result = enum_face(*best, false, proc, data);
            if (!result) break;
        }
        return result;
    }
    for (const FaceInfo& f : faces) {
        if (strcasecmp(f.family.c_str(), family) != 0) continue;
        result = enum_face(f, true, proc, data);
        if (!result) break;
    }
    return result;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* out)
{
    Dc* d = dc_of(hdc);
    if (!d || !out) return FALSE;
    const Font* f = dc_font(d);
    // Without a face text_metrics would only give zeros, so the call fails instead.
    if (!f || !f->face) return FALSE;
    text_metrics(f, *out, text_scale(d));
    return TRUE;
}

// Reports the family of the face in use, which may differ from the name the font was asked for.
// The result counts the terminator: DejaVu Sans gives 12 when out is null, and a size of 5 writes
// Deja and returns 5.
int GetTextFace(HDC hdc, int size, char* out)
{
    Dc* d = dc_of(hdc);
    const Font* f = d ? dc_font(d) : nullptr;
    if (!f || !f->face) return 0;
    const std::string& name = f->face->info.family;
    if (!out) return int(name.size()) + 1;
    if (size <= 0) return 0;
    set_name(out, std::size_t(size), name);
    return int(std::strlen(out)) + 1;
}

// The array must have room for last - first + 1 values. Each width is rounded by itself, so under
// a scaling mapping their sum can differ from the extent of the same text, which layout rounds as
// a whole.
BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, int* widths)
{
    Dc* d = dc_of(hdc);
    if (!d || !widths || first > last || last > 255) return FALSE;
    const Font* f = dc_font(d);
    if (!f || !f->face) return FALSE;
    const TextScale ts = text_scale(d);
    for (UINT c = first; c <= last; ++c) widths[c - first] = char_advance(f, static_cast<unsigned char>(c), ts);
    return TRUE;
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths) { return GetCharWidth32(hdc, first, last, widths); }

namespace {

// The fraction counts upward from the whole part also for negative numbers: -1.5 is the value -2
// with the fraction 32768.
double fixed_value(FIXED f) { return f.value + f.fract / 65536.0; }

POINTFX to_fx(double x, double y)
{
    auto one = [](double v) {
        // The limit keeps the product within 32 bits. For -1.5 it is -98304; the shift gives -2
        // and the low half 32768, which fixed_value reads back as -1.5.
        auto fx = std::int32_t(std::lround(std::clamp(v, -32767.0, 32767.0) * 65536.0));
        FIXED f;
        f.value = short(fx >> 16);
        f.fract = WORD(fx & 0xFFFF);
        return f;
    };
    return POINTFX{one(x), one(y)};
}

// Writer of the native outline records into a byte buffer.
struct OutlineWriter {
    // Places in it are kept as offsets, because the storage may move whenever bytes are added.
    std::vector<BYTE> buf;
    std::size_t record = 0;  // offset of the open record
    // Zero while no record is open, so that the next segment starts a new one.
    WORD open_type = 0;

    void put(const void* p, std::size_t n)
    {
        const BYTE* b = static_cast<const BYTE*>(p);
        buf.insert(buf.end(), b, b + n);
    }
    // Writes the header with its size still open; end_contour fills that in when the records are
    // known.
    void begin_contour(POINTFX start)
    {
        TTPOLYGONHEADER h;
        h.dwType = TT_POLYGON_TYPE;
        h.pfxStart = start;
        record = buf.size();
        put(&h, sizeof h);
        open_type = 0;
        contour = record;
    }
    void end_contour()
    {
        // The size covers the header and all records after it, so a reader adds it to reach the
        // next contour. It is the first field of the header.
        auto cb = DWORD(buf.size() - contour);
        std::memcpy(buf.data() + contour, &cb, sizeof cb);
        open_type = 0;
    }
    // A record starts with its type and a point count of zero, which point raises.
    void begin_record(WORD type)
    {
        record = buf.size();
        WORD head[2] = {type, 0};
        put(head, sizeof head);
        open_type = type;
    }
    void point(POINTFX p)
    {
        put(&p, sizeof p);
        WORD n;
        // The count is copied out and back, since its place in the byte buffer need not be aligned
        // for a WORD.
        std::memcpy(&n, buf.data() + record + 2, sizeof n);
        ++n;
        std::memcpy(buf.data() + record + 2, &n, sizeof n);
    }
    // Forces the next segment into a record of its own, even when it is of the same type.
    void close_record() { open_type = 0; }
    // Offset of the open contour's header, where end_contour writes the size.
    std::size_t contour = 0;
};

}  // namespace

// Fills the metrics, then builds the whole outline in memory and copies it if it fits. A caller
// can ask for the size first, with no buffer or size 0, and call again with enough room.
DWORD GetGlyphOutline(HDC hdc, UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD size, void* buffer,
                      const MAT2* transform)
{
    Dc* d = dc_of(hdc);
    if (!d || !transform || !metrics) return GDI_ERROR;
    const Font* f = dc_font(d);
    if (!f || !f->face) return GDI_ERROR;
    // The flags are taken off to compare the format. Asking for an unhinted outline changes
    // nothing, because the outlines are read without hinting anyway.
    UINT kind = format & ~(GGO_GLYPH_INDEX | GGO_UNHINTED);
    if (kind != GGO_METRICS && kind != GGO_NATIVE && kind != GGO_BEZIER) return GDI_ERROR;
    // The character is either a glyph index already or a character code; codes above 255 have no
    // place in the ANSI page and get glyph 0.
    unsigned index = (format & GGO_GLYPH_INDEX) ? ch : (ch > 255 ? 0 : glyph_index(f->face, static_cast<unsigned char>(ch)));
    const GlyphData& g = glyph_data(f->face, index);
    // Only the font's scale is applied, not the DC's mapping, so the outline is in logical units.
    const double s = font_scale(f).scale;
    const double m11 = fixed_value(transform->eM11), m12 = fixed_value(transform->eM12);
    const double m21 = fixed_value(transform->eM21), m22 = fixed_value(transform->eM22);
    auto tx = [&](PtD p) { return PtD{(m11 * p.x + m21 * p.y) * s, (m12 * p.x + m22 * p.y) * s}; };

    // Metrics: the transformed control box and advance.
    GLYPHMETRICS gm;
    if (g.contours.empty()) {
        // A glyph without contours, such as a blank, reports a box of 1 by 1 and not an empty one.
        gm.gmBlackBoxX = gm.gmBlackBoxY = 1;
    } else {
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        // All four corners are needed, as a rotation or slant can make any of them the outermost.
        for (PtD corner : {PtD{g.xmin, g.ymin}, PtD{g.xmax, g.ymin}, PtD{g.xmin, g.ymax}, PtD{g.xmax, g.ymax}}) {
            PtD p = tx(corner);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        // The origin is the top left corner with y upward, hence rounded down in x and up in y. A
        // glyph from 0.4 to 7.2 gets origin 0 and a width of 8 - 0 = 8.
        gm.gmptGlyphOrigin = POINT{LONG(std::floor(x0)), LONG(std::ceil(y1))};
        gm.gmBlackBoxX = UINT(std::max(1.0, std::ceil(x1) - std::floor(x0)));
        gm.gmBlackBoxY = UINT(std::max(1.0, std::ceil(y1) - std::floor(y0)));
    }
    PtD inc = tx(PtD{g.advance, 0});
    gm.gmCellIncX = short(std::clamp(round_half_away(inc.x), -32768, 32767));
    gm.gmCellIncY = short(std::clamp(round_half_away(inc.y), -32768, 32767));
    *metrics = gm;
    // The metrics are already written, and the buffer is not touched.
    if (kind == GGO_METRICS) return 1;

    OutlineWriter w;
    const bool bezier = kind == GGO_BEZIER;
    for (const GlyphContour& c : g.contours) {
        PtD st = tx(c.start);
        w.begin_contour(to_fx(st.x, st.y));
        PtD cur = c.start;
        for (const GlyphSeg& seg : c.segs) {
            if (seg.kind == GlyphSeg::Line) {
                // Lines that follow each other share one record, until a curve comes between or
                // the contour ends.
                if (w.open_type != TT_PRIM_LINE) w.begin_record(TT_PRIM_LINE);
                PtD p = tx(seg.to);
                w.point(to_fx(p.x, p.y));
            } else if (seg.kind == GlyphSeg::Conic && !bezier) {
                // A run of conics with implied joints is one spline record
                // ending on the first explicit on-curve point.
                if (w.open_type != TT_PRIM_QSPLINE) w.begin_record(TT_PRIM_QSPLINE);
                // Inside a run only the control points are written; a reader finds the joints
                // halfway between them. Writing an implied joint as a point would make it be taken
                // for a control point.
                PtD c1 = tx(seg.c1);
                w.point(to_fx(c1.x, c1.y));
                if (!seg.to_implied) {
                    PtD p = tx(seg.to);
                    w.point(to_fx(p.x, p.y));
                    w.close_record();
                }
            } else {
                PtD a, b;
                if (seg.kind == GlyphSeg::Conic) {
                    // Raises the conic to a cubic of the same shape: each control lies two thirds
                    // of the way from its end towards the conic's control. In one coordinate, from
                    // 0 by 30 to 90 gives 20 and 50.
                    a = PtD{cur.x + 2.0 / 3 * (seg.c1.x - cur.x), cur.y + 2.0 / 3 * (seg.c1.y - cur.y)};
                    b = PtD{seg.to.x + 2.0 / 3 * (seg.c1.x - seg.to.x), seg.to.y + 2.0 / 3 * (seg.c1.y - seg.to.y)};
                } else {
                    a = seg.c1;
                    b = seg.c2;
                }
                // Cubics in a row share one record, each adding two controls and its end, so the
                // count is a multiple of 3.
                if (w.open_type != TT_PRIM_CSPLINE) w.begin_record(TT_PRIM_CSPLINE);
                for (PtD p : {a, b, seg.to}) {
                    PtD q = tx(p);
                    w.point(to_fx(q.x, q.y));
                }
            }
            // Kept in font units, as the next conic is raised before the transform is applied.
            cur = seg.to;
        }
        w.end_contour();
    }
    const DWORD need = DWORD(w.buf.size());
    // The size is 0 for a glyph without contours, which is not an error.
    if (!buffer || size == 0) return need;
    // Nothing is copied when the buffer is too small, not even the contours that would fit.
    if (size < need) return GDI_ERROR;
    if (need) std::memcpy(buffer, w.buf.data(), need);
    return need;
}

// ---- text extents and output ----------------------------------------------

namespace {

// Advances of a run in logical units; tabs expand when tabs are given, to
// stops counted from a point `tab_origin` units before the run's start.
struct Layout {
    std::vector<int> x;  // start of each character
    int width = 0;
};

// Works out where each character starts, relative to the start of the run, and the width of the
// whole. The measuring functions and draw_run share it, so that what was measured is what gets
// drawn.
Layout layout(const Font* f, const char* text, int n, const int* dx, bool tabs, int tab_count, const int* stops,
              int tab_origin, const TextScale& ts)
{
    // Positions are summed wide and held within the int range, so that
    // extreme spacings or tab stops cannot overflow. Glyph advances are
    // whole device pixels, summed there and rounded to logical units once
    // per position.
    auto clamp_int = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); };
    Layout l;
    // Kept unrounded so that errors do not add up. Three advances of 7 pixels at 3 pixels per unit
    // put the pen at 2, 5 and 7, where adding up rounded widths of 2 would end at 6.
    double exact = 0;  // the pen in logical units before rounding
    std::int64_t pen = 0;
    // Without stops of its own a run has a tab every eight widths of x, and at least every 8
    // units, so the division below is never by zero.
    const std::int64_t def_tab = 8 * std::int64_t(std::max(1, char_advance(f, 'x', ts)));
    auto next_stop = [](std::int64_t pos, std::int64_t step) {
        // The first multiple of step beyond pos.
        std::int64_t q = pos / step;
        // Division cuts towards zero, so a negative position must be taken one step down. With
        // steps of 8, position -5 leads to 0, and position 8, already on a stop, leads to 16.
        if (pos < 0 && q * step != pos) --q;
        return (q + 1) * step;
    };
    for (int i = 0; i < n; ++i) {
        l.x.push_back(clamp_int(pen));
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (tabs && ch == '\t') {
            // Stops are measured from their own origin, so it is added here and taken off again
            // once the stop is found.
            std::int64_t pos = pen + tab_origin;
            std::int64_t next = 0;
            if (tab_count <= 0 || !stops) {
                next = next_stop(pos, def_tab);
            } else if (tab_count == 1) {
                // A single stop is a distance that repeats.
                next = next_stop(pos, std::max(1, stops[0]));
            } else {
                bool found = false;
                for (int k = 0; k < tab_count && !found; ++k)
                    if (stops[k] > pos) {
                        // Several stops are positions, and the first one in the caller's order
                        // that lies beyond the pen is taken.
                        next = stops[k];
                        found = true;
                    }
                // Past the last stop a tab is as wide as a blank.
                if (!found) next = pos + char_advance(f, ' ', ts);
            }
            pen = std::clamp<std::int64_t>(next - tab_origin, INT_MIN, INT_MAX);
            // The pen restarts from the whole unit of the stop, dropping any fraction from before
            // it.
            exact = double(pen);
            continue;
        }
        // Given spacings replace the glyph advances altogether and are counted from the rounded
        // pen, in logical units.
        if (dx)
            exact = double(pen) + dx[i];
        else
            exact += char_advance_device(f, ch, ts) / ts.sx;
        pen = std::int64_t(round_half_away(std::clamp(exact, double(INT_MIN), double(INT_MAX))));
    }
    l.width = clamp_int(pen);
    return l;
}

// A device coordinate or length rounded to whole pixels and held within
// +-2^29, far beyond any surface, so that sums of two cannot overflow.
int held(double v) { return round_half_away(std::clamp(v, -536870912.0, 536870912.0)); }

// Paints from the back to the front: the opaque rectangle, the background of the run, the glyphs,
// then underline and strike-out. Coordinates come in logical units and are mapped here, so all
// that is painted is in device pixels.
void draw_run(DrawCtx& c, const Font* f, int x, int y, const char* text, int n, const int* dx, bool tabs,
              int tab_count, const int* stops, int tab_origin, UINT options, const RECT* rect, int* width_out)
{
    const TextScale ts = text_scale(c.dc);
    Layout l = layout(f, text, n, dx, tabs, tab_count, stops, tab_origin, ts);
    if (width_out) *width_out = l.width;
    const DcState& st = c.dc->st;
    const double ax = std::fabs(c.m.sx), ay = std::fabs(c.m.sy);
    TEXTMETRIC tm;
    text_metrics(f, tm, ts);
    // With TA_UPDATECP the text starts at the DC's current position, and the x and y given are
    // ignored.
    POINT ref = (st.text_align & TA_UPDATECP) ? st.pos : POINT{x, y};
    double X = c.m.dev_x(ref.x), Y = c.m.dev_y(ref.y);
    // TA_CENTER contains the bit of TA_RIGHT, so the field is cut out whole and compared; testing
    // single bits would take centred text for right-aligned. TA_BASELINE and TA_BOTTOM below are
    // alike.
    UINT h = st.text_align & TA_CENTER;
    if (h == TA_CENTER) X -= l.width * ax / 2;
    else if (h == TA_RIGHT) X -= l.width * ax;
    UINT v = st.text_align & TA_BASELINE;
    double base = Y;
    if (v == TA_TOP) base = Y + tm.tmAscent * ay;
    else if (v == TA_BOTTOM) base = Y - tm.tmDescent * ay;

    // A copy, so that the clipping below ends with this run.
    Target t = c.t;
    if (rect) {
        POINT a = c.devi(POINT{rect->left, rect->top}), b = c.devi(POINT{rect->right, rect->bottom});
        // The mapping can turn an axis round, so the corners are put in order again.
        RECT r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        if (options & ETO_OPAQUE) {
            Paint bg;
            bg.colour = surface_colour(c.surface, st.bk_colour);
            // Uses the context's own target: the rectangle is filled before the clip is narrowed
            // to it.
            fill_rect(c.t, r, bg);
        }
        if (options & ETO_CLIPPED) {
            t.clip.left = std::max(t.clip.left, r.left);
            t.clip.top = std::max(t.clip.top, r.top);
            t.clip.right = std::min(t.clip.right, r.right);
            t.clip.bottom = std::min(t.clip.bottom, r.bottom);
        }
    }
    // Left out when the opaque rectangle has already laid the background, and for an empty run.
    if (st.bk_mode == OPAQUE && !(rect && (options & ETO_OPAQUE)) && n > 0) {
        Paint bg;
        bg.colour = surface_colour(c.surface, st.bk_colour);
        int top = held(base - tm.tmAscent * ay);
        fill_rect(t, RECT{round_half_away(X), top, round_half_away(X + l.width * ax), top + held(tm.tmHeight * ay)}, bg);
    }
    // Backgrounds are painted even without a face; from here on there would be nothing to draw
    // with.
    if (!f->face) return;
    Paint ink;
    ink.colour = surface_colour(c.surface, st.text_colour);
    const double s = font_scale(f).scale;
    std::vector<Ring> rings;
    for (int i = 0; i < n; ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (tabs && ch == '\t') continue;
        const GlyphData& g = glyph_data(f->face, glyph_index(f->face, ch));
        rings.clear();
        double gx = X + l.x[std::size_t(i)] * ax;
        // The y scale is negative to turn the glyph upright on the device. The tolerance is a
        // tenth of a pixel expressed in font units: at 0.01 pixels per unit it is 10.
        glyph_rings(g, gx, base, s * ax, -s * ay, 0.1 / std::max(1e-9, s * ay), rings);
        fill_glyph(t, rings, ink);
    }
    // A sixteenth of the cell height, so 2 pixels for a cell of 32, and never thinner than one
    // pixel.
    const int thick = std::max(1, held(tm.tmHeight * ay / 16));
    if (f->lf.lfUnderline) {
        // Halfway down the descent, but at least a pixel below the baseline, so that small text
        // keeps a gap.
        int uy = held(base + std::max(1.0, tm.tmDescent * ay / 2));
        fill_rect(t, RECT{round_half_away(X), uy, round_half_away(X + l.width * ax), uy + thick}, ink);
    }
    if (f->lf.lfStrikeOut) {
        int sy = held(base - tm.tmAscent * ay / 3);
        fill_rect(t, RECT{round_half_away(X), sy, round_half_away(X + l.width * ax), sy + thick}, ink);
    }
    // Moves the current position along by the width in logical units, so the next run continues
    // where this one ended. Only x changes.
    if (st.text_align & TA_UPDATECP)
        c.dc->st.pos.x = LONG(std::clamp<std::int64_t>(std::int64_t(c.dc->st.pos.x) + l.width, INT_MIN, INT_MAX));
}

int text_len(const char* text, int count) { return count < 0 ? int(std::strlen(text)) : count; }

}  // namespace

BOOL GetTextExtentPoint32(HDC hdc, const char* text, int count, SIZE* out)
{
    Dc* d = dc_of(hdc);
    // Null text is accepted with a count of zero; the width is then 0 and the height still that of
    // a line.
    if (!d || !out || (!text && count > 0) || count < 0) return FALSE;
    const Font* f = dc_font(d);
    if (!f || !f->face) return FALSE;
    TEXTMETRIC tm;
    const TextScale ts = text_scale(d);
    text_metrics(f, tm, ts);
    out->cx = layout(f, text, count, nullptr, false, 0, nullptr, 0, ts).width;
    out->cy = tm.tmHeight;
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, const char* text, int count, SIZE* out)
{
    return GetTextExtentPoint32(hdc, text, count, out);
}

DWORD GetTabbedTextExtent(HDC hdc, const char* text, int count, int tab_count, const int* tab_stops)
{
    Dc* d = dc_of(hdc);
    if (!d || !text || count <= 0) return 0;
    const Font* f = dc_font(d);
    if (!f || !f->face) return 0;
    TEXTMETRIC tm;
    const TextScale ts = text_scale(d);
    text_metrics(f, tm, ts);
    int w = layout(f, text, count, nullptr, true, tab_count, tab_stops, 0, ts).width;
    // Width in the low half and height in the high half, each held at 65535 because it has just 16
    // bits.
    return MAKELONG(WORD(std::clamp(w, 0, 0xFFFF)), WORD(std::clamp(int(tm.tmHeight), 0, 0xFFFF)));
}

LONG TabbedTextOut(HDC hdc, int x, int y, const char* text, int count, int tab_count, const int* tab_stops,
                   int tab_origin)
{
    DrawCtx c;
    if (!draw_begin(hdc, c) || !text || count < 0) return 0;
    const Font* f = dc_font(c.dc);
    if (!f) return 0;
    int w = 0;
    // Tab stops count from tab_origin; the run starts x - tab_origin past it.
    const int origin = int(std::clamp<std::int64_t>(std::int64_t(x) - tab_origin, INT_MIN, INT_MAX));
    // With x = 100 and tab_origin = 20 the run starts 80 past the origin. A stop at 96 then lies
    // 16 into the run, so the next character lands at 116.
    draw_run(c, f, x, y, text, count, nullptr, true, tab_count, tab_stops, origin, 0, nullptr, &w);
    TEXTMETRIC tm;
    text_metrics(f, tm, text_scale(c.dc));
    return LONG(MAKELONG(WORD(std::clamp(w, 0, 0xFFFF)), WORD(std::clamp(int(tm.tmHeight), 0, 0xFFFF))));
}

// Null text with a count of zero is allowed, so the call can serve just to fill the rectangle with
// ETO_OPAQUE.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count, const int* dx)
{
    DrawCtx c;
    if (!draw_begin(hdc, c) || (!text && count > 0)) return FALSE;
    const Font* f = dc_font(c.dc);
    if (!f) return FALSE;
    draw_run(c, f, x, y, text ? text : "", int(count), dx, false, 0, nullptr, 0, options, rect, nullptr);
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count)
{
    // Must be tested before the conversion to UINT, which would make a huge count of it.
    if (count < 0) return FALSE;
    return ExtTextOut(hdc, x, y, 0, nullptr, text, UINT(count), nullptr);
}

// Strips prefixes, splits the text into lines, then either measures or draws them. Returns the
// height of all lines together, also when the rectangle cuts some of them off.
int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format)
{
    Dc* d = dc_of(hdc);
    if (!d || !text || !rect) return 0;
    const Font* f = dc_font(d);
    if (!f || !f->face) return 0;
    int n = text_len(text, count);
    // Prefix characters: "&x" underlines x (not drawn here), "&&" is "&".
    std::string s;
    // "&File && more" becomes "File & more"; a single & at the very end is dropped.
    for (int i = 0; i < n; ++i) {
        char ch = text[i];
        if (!(format & DT_NOPREFIX) && ch == '&') {
            if (i + 1 < n && text[i + 1] == '&') ++i;
            else continue;
            ch = '&';
        }
        // Carriage returns are dropped, so that a CR LF pair makes one line break.
        if (ch != '\r') s.push_back(ch);
    }
    const bool tabs = format & DT_EXPANDTABS;
    // Positions are worked out wide and held within the int range.
    auto fit = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); };
    // In logical units, like the widths it is compared with.
    const std::int64_t room = std::int64_t(rect->right) - rect->left;
    const TextScale ts = text_scale(d);
    auto width_of = [&](const std::string& line) {
        return layout(f, line.data(), int(line.size()), nullptr, tabs, 0, nullptr, 0, ts).width;
    };
    std::vector<std::string> lines;
    if (format & DT_SINGLELINE) {
        for (char& ch : s)
            if (ch == '\n') ch = ' ';
        lines.push_back(s);
    } else {
        std::size_t at = 0;
        while (true) {
            std::size_t nl = s.find('\n', at);
            std::string para = s.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
            if ((format & DT_WORDBREAK) && width_of(para) > room) {
                // Break at blanks so that each line fits where it can.
                std::string line;
                std::size_t p = 0;
                while (p < para.size()) {
                    std::size_t sp = para.find(' ', p);
                    std::string word = para.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
                    std::string trial = line.empty() ? word : line + " " + word;
                    // A line is closed only if it already has something on it, so a word wider
                    // than the room gets a line of its own and is not split. The blank at the
                    // break is dropped.
                    if (!line.empty() && width_of(trial) > room) {
                        lines.push_back(line);
                        line = word;
                    } else {
                        line = trial;
                    }
                    if (sp == std::string::npos) break;
                    p = sp + 1;
                }
                lines.push_back(line);
            } else {
                lines.push_back(para);
            }
            // Text that ends in a newline yields one more, empty line, which counts in the height;
            // empty text counts as one line.
            if (nl == std::string::npos) break;
            at = nl + 1;
        }
    }
    TEXTMETRIC tm;
    text_metrics(f, tm, ts);
    const int lh = tm.tmHeight + tm.tmExternalLeading;
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, width_of(line));
    const int total = fit(std::int64_t(lh) * std::int64_t(lines.size()));
    // Only the right and bottom edges are changed, and nothing is drawn.
    if (format & DT_CALCRECT) {
        rect->right = fit(std::int64_t(rect->left) + widest);
        rect->bottom = fit(std::int64_t(rect->top) + total);
        return total;
    }
    DrawCtx c;
    draw_begin(hdc, c);
    UINT saved_align = c.dc->st.text_align;
    // The positions below are for the top left of each line. The DC's own alignment would shift
    // them, and TA_UPDATECP would ignore them, so it is set aside and put back after the last
    // line.
    c.dc->st.text_align = TA_LEFT | TA_TOP;
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        // Only a single line is placed vertically. One taller than the rectangle sticks out at
        // both ends: a height of 10 and a line of 16 start it 3 above the top.
        if (format & DT_VCENTER) y = fit(rect->top + (std::int64_t(rect->bottom) - rect->top - lh) / 2);
        else if (format & DT_BOTTOM) y = fit(std::int64_t(rect->bottom) - lh);
    }
    for (const std::string& line : lines) {
        int w = width_of(line);
        int x = rect->left;
        if (format & DT_CENTER) x = fit(rect->left + (std::int64_t(rect->right) - rect->left - w) / 2);
        else if (format & DT_RIGHT) x = fit(std::int64_t(rect->right) - w);
        // The rectangle is passed for clipping only and is not filled. With DT_NOCLIP it is left
        // out, and lines may run past its edges.
        draw_run(c, f, x, y, line.data(), int(line.size()), nullptr, tabs, 0, nullptr, 0,
                 (format & DT_NOCLIP) ? 0 : ETO_CLIPPED, (format & DT_NOCLIP) ? nullptr : rect, nullptr);
        y = fit(std::int64_t(y) + lh);
    }
    c.dc->st.text_align = saved_align;
    return total;
}

}  // namespace plat
