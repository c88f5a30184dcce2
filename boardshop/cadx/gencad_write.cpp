// GenCAD export output: the primitives every line is written with (words,
// quoted words, numbers in file units, line ends) and the pad writers that
// the aperture shapes call for "$PADS".
#include <cctype>
#include <cstdio>

#include "cadx/accel_internal.h"
#include "cadx/cadx.h"
#include "cadx/gencad_internal.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

// Output runs through one shared state: the stream named by the latest pad writer and the flag
// that picks the file units. A pad writer stores its stream through gcw_head, then chains the
// word, number and point writers, which all end in gcw_printf. Zero means success, so a chain
// joined by || stops at the first failed write and hands back 1. The units have to be set before
// the first number, since values are converted as they go out.
GencadExport g_gencad_export = {};

namespace {

int gcw_failed()
{
    accel_message(kGcExportModule, 1, 2);
    return 1;
}

int gcw_printf(const char* format, const char* text)
{
    // A stream never set counts as a failed write, so callers need only the one check.
    if (!g_gencad_export.out || std::fprintf(g_gencad_export.out, format, text) < 0)
        return gcw_failed();
    return 0;
}

bool gcw_has_space(const char* text)
{
    // The cast matters: isspace is undefined for negative values, which plain char can give for
    // letters beyond ASCII.
    for (const char* p = text; *p; ++p)
        if (std::isspace(static_cast<unsigned char>(*p)))
            return true;
    return false;
}

// the head of a pad: PAD name shape 0
int gcw_head(std::FILE* out, const char* name, int shape)
{
    // The stream must be stored before the first word, because the writers below take no stream of
    // their own.
    g_gencad_export.out = out;
    return gencad_put_keyword(kGcPad) || gencad_put_word(name) || gencad_put_word(gencad_pad_shape_name(shape)) ||
           gcw_printf("%s\n", " 0");
}

int gcw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    return gencad_put_keyword(kGcLine) || gencad_put_point(x1, y1) || gencad_put_point_last(x2, y2);
}

// an arc from start to end about the midpoint of the two
int gcw_arc(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    // The sum is taken in 64 bits, as two large coordinates of the same sign could overflow 32.
    // Halves drop toward zero: 3 and 4 give 3.
    const auto cx = static_cast<std::int32_t>((std::int64_t(x1) + x2) / 2);
    const auto cy = static_cast<std::int32_t>((std::int64_t(y1) + y2) / 2);
    return gencad_put_keyword(kGcArc) || gencad_put_point(x1, y1) || gencad_put_point(x2, y2) ||
           gencad_put_point_last(cx, cy);
}

int gcw_circle(std::FILE* out, const char* name, int shape, std::int32_t diameter)
{
    return gcw_head(out, name, shape) || gencad_put_keyword(kGcCircle) || gencad_put_point(0, 0) ||
           gencad_put_number(diameter / 2) || gencad_put_newline();
}

// lines between consecutive vertices, first to last
int gcw_outline(std::FILE* out, const char* name, int shape, ListHead* vertices)
{
    if (gcw_head(out, name, shape))
        return 1;
    // A missing list leaves both ends null, so the head stands alone and the pad still counts as
    // written.
    auto* first = vertices ? static_cast<VertexNode*>(vertices->first) : nullptr;
    auto* last = vertices ? static_cast<VertexNode*>(vertices->last) : nullptr;
    // Stopping at the last vertex keeps v->next valid. Three vertices give two lines here and, if
    // the ring is open, a third that closes it; a single vertex gives none.
    for (VertexNode* v = first; v && v != last; v = v->next)
        if (gcw_line(v->x, v->y, v->next->x, v->next->y))
            return 1;
    // a pad's outline is closed: back to the first vertex when it does not
    // end there
    if (first && last && first != last && (first->x != last->x || first->y != last->y))
        return gcw_line(last->x, last->y, first->x, first->y);
    return 0;
}

}  // namespace

void gencad_export_units(AppState* app)
{
    // Without an application or settings the flag falls back to false.
    g_gencad_export.mm100 = app && app->settings && app->settings->unit_system != 0;
}

double gencad_file_value(std::int32_t value)
{
    return g_gencad_export.mm100 ? unit_from_db(value, 1) * 100.0 : unit_from_db(value, 0);
}

int gencad_put_word(const char* text)
{
    // Null is an absent word, not an error: nothing is written and the chain goes on.
    if (!text)
        return 0;
    return gcw_printf(gcw_has_space(text) ? "\"%s\" " : "%s ", text);
}

int gencad_put_last(const char* text)
{
    if (!text)
        return 0;
    return gcw_printf(gcw_has_space(text) ? "\"%s\"\n" : "%s\n", text);
}

int gencad_put_keyword(int keyword) { return gencad_put_word(gencad_record_name(keyword)); }

int gencad_put_real(double value)
{
    char text[64];
    // The padding adds to that of the final format, so 1.5 goes out as one space, 1.500 and two
    // spaces.
    std::snprintf(text, sizeof text, " %.03f ", value);
    return gcw_printf("%s ", text);
}

int gencad_put_number(std::int32_t value) { return gencad_put_real(gencad_file_value(value)); }

int gencad_put_number_last(std::int32_t value)
{
    char text[64];
    std::snprintf(text, sizeof text, " %.03f", gencad_file_value(value));
    return gcw_printf("%s\n", text);
}

int gencad_put_point(std::int32_t x, std::int32_t y) { return gencad_put_number(x) || gencad_put_number(y); }

int gencad_put_point_last(std::int32_t x, std::int32_t y)
{
    return gencad_put_number(x) || gencad_put_number_last(y);
}

int gencad_put_newline() { return gcw_printf("%s", "\n"); }

// The format reaches fprintf with text as its single argument, so it may hold no more than one %s.
int gencad_put_format(const char* format, const char* text) { return gcw_printf(format, text); }

// ---- pad writers -------------------------------------------------------------

int gencad_pad_round(const char* pad_name, std::int32_t diameter, std::FILE* out)
{
    return gcw_circle(out, pad_name, kGcPadRound, diameter);
}

int gencad_pad_annular(const char* pad_name, std::int32_t outer, std::FILE* out)
{
    return gcw_circle(out, pad_name, kGcPadAnnular, outer);
}

int gencad_pad_rectangular(const char* pad_name, std::int32_t width, std::int32_t height, std::FILE* out)
{
    // The size is written as twice the half, not as the width itself, to stay centred on the
    // origin: width 25 gives a corner at -12 and a size of 24.
    const std::int32_t hw = width / 2, hh = height / 2;
    return gcw_head(out, pad_name, kGcPadRectangular) || gencad_put_keyword(kGcRectangle) ||
           gencad_put_point(-hw, -hh) || gencad_put_point(2 * hw, 2 * hh) || gencad_put_newline();
}

// Lines along the long sides and half circles at the ends, each arc running
// counter-clockwise from its start to its end, as GenCAD draws arcs.
int gencad_pad_finger(const char* pad_name, std::int32_t width, std::int32_t height, std::FILE* out)
{
    if (gcw_head(out, pad_name, kGcPadFinger))
        return 1;
    const std::int32_t hw = width / 2, hh = height / 2;
    if (height >= width) {
        // Distance from the pad's centre to each arc's centre. Width 40 and height 100 give hw 20,
        // hh 50 and d 30, so the sides run from -30 to 30 and the arcs of radius 20 reach 50.
        const std::int32_t d = hh - hw;
        return gcw_line(hw, -d, hw, d) || gcw_arc(hw, d, -hw, d) || gcw_line(-hw, d, -hw, -d) ||
               gcw_arc(-hw, -d, hw, -d);
    }
    // The same shape lying down: the arcs sit left and right, and e is above zero or, when both
    // halves round alike, zero.
    const std::int32_t e = hw - hh;
    return gcw_line(-e, -hh, e, -hh) || gcw_arc(e, -hh, e, hh) || gcw_line(e, hh, -e, hh) ||
           gcw_arc(-e, hh, -e, -hh);
}

int gencad_pad_octagon(const char* pad_name, ListHead* vertices, std::FILE* out)
{
    return gcw_outline(out, pad_name, kGcPadOctagon, vertices);
}

int gencad_pad_hexagon(const char* pad_name, ListHead* vertices, std::FILE* out)
{
    return gcw_outline(out, pad_name, kGcPadHexagon, vertices);
}

int gencad_pad_polygon(const char* pad_name, ListHead* vertices, std::FILE* out)
{
    // The vertices are only read; the list stays with the caller.
    return gcw_outline(out, pad_name, kGcPadPolygon, vertices);
}
