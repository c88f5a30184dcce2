// RS-274-X aperture macros and standard aperture definitions: the registry
// that keeps macro names unique within one file, the macro of an outline
// Item list, and the "C,", "R,", "O,", "P," definition texts.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/gbr_put.h"
#include "photoplot/photoplot.h"
#include "model/angle_norm.h"

namespace {

// Longest macro name in characters, terminator not counted. Name buffers handed to am_make_unique
// and am_macro_name need 33 bytes, because index 32 can be written.
constexpr int kAmNameMax = 32;
// Compared with the point count including the closing point; a longer outline brings a warning but
// is still written whole.
constexpr int kAmMaxVertices = 50;
// A threshold for warning only: the macro is already in the stream when its length is measured.
constexpr int kAmMaxChars = 4096;
// Item kinds as the model stores them
constexpr int kAmLine = 1, kAmRect = 2, kAmCircle = 4, kAmArc = 8, kAmPoly = 32;
constexpr int kAmNegative = 0x02;
constexpr int kAmRoundEnds = 0x80;

// A null app or null settings counts as inches.
int am_output_metric(AppState* app)
{
    return app && app->settings && app->settings->formats.unit[0] == 1;
}

// Exposure 1 draws and 0 erases what earlier primitives of the same macro drew, so the order of
// the items matters.
int am_exposure(Item* item)
{
    return (itm_flags(item) & kAmNegative) ? 0 : 1;
}

void am_circle(AppState* app, std::FILE* s, int* error, int exposure, std::int32_t diameter, DbPoint c)
{
    gbr_printf_crlf(s, error, "%d,%d,%.5lf,%.5lf,%.5lf%c\n", 1, exposure, gbr_output_value(app, diameter),
                    gbr_output_value(app, c.x), gbr_output_value(app, c.y), '*');
}

// A vector has square ends flush with its two points, so bends stay notched unless am_stroke adds
// discs. The closing 0.0 is the rotation.
void am_vector(AppState* app, std::FILE* s, int* error, int exposure, std::int32_t w, DbPoint a, DbPoint b)
{
    gbr_printf_crlf(s, error, "%d,%d,%.5lf,%.5lf,%.5lf,%.5lf,%.5lf,%.5lf%c\n", 20, exposure,
                    gbr_output_value(app, w), gbr_output_value(app, a.x), gbr_output_value(app, a.y),
                    gbr_output_value(app, b.x), gbr_output_value(app, b.y), 0.0, '*');
}

// a stroked polyline of points: vectors, with discs at the ends when round
void am_stroke(AppState* app, std::FILE* s, int* error, int exposure, std::int32_t w, int round,
               const DbPoint* pts, int n)
{
    if (n < 1)
        return;
    // A single point gives one disc when round and nothing when square.
    if (round)
        am_circle(app, s, error, exposure, w, pts[0]);
    for (int i = 1; i < n; ++i) {
        am_vector(app, s, error, exposure, w, pts[i - 1], pts[i]);
        // Neighbouring vectors share the disc at their joint: n points make n - 1 vectors and n
        // discs.
        if (round)
            am_circle(app, s, error, exposure, w, pts[i]);
    }
}

void am_vertex_warning(AppState* app, const char* macro)
{
    char value[16] = "";
    // The answer is kept in the ini file, so "No" silences the warning for later exports too,
    // whereas the length warning is silenced per registry.
    ini_read("Show Messages", "Export_AM_Polygon_Vertex_Warning", "Yes", value, int(sizeof value));
    if (strcasecmp(value, "No") == 0)
        return;
    char text[160];
    str_format(text, int(sizeof text),
               "A polygon in the aperture macro %s has more than 50 vertices.\nMay crash some photoplotters!", macro);
    int keep = ui_message_box_show_again(app, text, "Export Error");
    ini_write("Show Messages", "Export_AM_Polygon_Vertex_Warning", keep ? "Yes" : "No");
}

void am_outline(AppState* app, std::FILE* s, int* error, int exposure, ListHead* vertices, const char* macro)
{
    int n = vtx_count(vertices);
    if (n < 2)
        return;
    // an outline primitive is closed: its last point is its first, which a
    // list that does not end where it starts gets written once more
    const DbPoint first = vtx_location(vtx_first(vertices));
    const DbPoint last = vtx_location(vtx_last(vertices));
    // The ends are compared exactly, in database units, before any rounding to output decimals.
    const int open = first.x != last.x || first.y != last.y;
    if (open)
        ++n;
    if (n > kAmMaxVertices)
        am_vertex_warning(app, macro);
    // The count field leaves out the starting point. An open square of 4 corners raises n to 5,
    // announces 4 and writes 5 points; a closed list of 5 announces 4 as well.
    gbr_printf_crlf(s, error, "%d,%d,%d,", 4, exposure, n - 1);
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v)) {
        DbPoint p = vtx_location(v);
        gbr_printf_crlf(s, error, "%.5lf,%.5lf,", gbr_output_value(app, p.x), gbr_output_value(app, p.y));
    }
    if (open)
        gbr_printf_crlf(s, error, "%.5lf,%.5lf,", gbr_output_value(app, first.x), gbr_output_value(app, first.y));
    gbr_printf_crlf(s, error, "%.5lf%c\n", 0.0, '*');
}

// Writes one item as one or more primitives in macro coordinates; item kinds without a case add
// nothing to the macro.
void am_item(AppState* app, std::FILE* s, int* error, Item* item, const char* macro)
{
    int exposure = am_exposure(item);
    switch (itm_kind(item)) {
    case kAmCircle: {
        DbPoint c{0, 0};
        std::int32_t r = 0;
        itm_circle_get(item, &c, &r);
        am_circle(app, s, error, exposure, std::int32_t(2 * std::int64_t(r)), c);
        break;
    }
    case kAmRect: {
        DbPoint lo{0, 0}, hi{0, 0};
        itm_rect_corners(item, &lo, &hi);
        // Each coordinate is halved before adding so that the sum stays within 32 bits; the
        // integer halves can shift the centre by at most one database unit.
        DbPoint c{lo.x / 2 + hi.x / 2, lo.y / 2 + hi.y / 2};
        // A rectangle given by width, height and centre. The sizes are subtracted as doubles, so
        // corners far apart cannot overflow.
        gbr_printf_crlf(s, error, "%d,%d,%.4lf,%.5lf,%.5lf,%.5lf,%.5lf%c\n", 21, exposure,
                        gbr_output_value(app, double(hi.x) - lo.x),
                        gbr_output_value(app, double(hi.y) - lo.y), gbr_output_value(app, c.x),
                        gbr_output_value(app, c.y), 0.0, '*');
        break;
    }
    case kAmLine: {
        ListHead* vertices = itm_vertices(item);
        int n = vtx_count(vertices);
        if (n < 1)
            break;
        // am_stroke takes an array, so the vertex list is copied; the same byte count is passed
        // again when it is freed.
        auto* pts = static_cast<DbPoint*>(mem_alloc(std::uint32_t(n) * sizeof(DbPoint)));
        if (!pts)
            break;
        int i = 0;
        for (VertexNode* v = vtx_first(vertices); v && i < n; v = vtx_next(v))
            pts[i++] = vtx_location(v);
        am_stroke(app, s, error, exposure, itm_width(item), (itm_flags(item) & kAmRoundEnds) != 0, pts, i);
        mem_free(pts, std::uint32_t(n) * sizeof(DbPoint));
        break;
    }
    case kAmArc: {
        // points every 10 degrees from start to end, anticlockwise
        DbPoint c{0, 0}, a{0, 0}, b{0, 0};
        std::int32_t r = 0;
        itm_arc_get(item, &c, &r, &a, &b);
        double a0 = std::atan2(double(a.y) - c.y, double(a.x) - c.x) * 180.0 / M_PI;
        double a1 = std::atan2(double(b.y) - c.y, double(b.x) - c.x) * 180.0 / M_PI;
        double sweep = a1 - a0;
        // The difference of two atan2 angles can be negative: from 170 to -170 degrees it is -340,
        // where the anticlockwise sweep is 20.
        sweep = angle_raise_past(sweep, 360.0, 0.0);
        // Rounding up makes the last step the short one: 95 degrees take 10 steps, nine of 10
        // degrees and one of 5. A full 360 takes 36 steps and 37 points, within the 40 of pts.
        int steps = int(std::ceil(sweep / 10.0));
        DbPoint pts[40];
        pts[0] = a;
        for (int i = 1; i < steps; ++i) {
            double t = (a0 + 10.0 * i) * M_PI / 180.0;
            pts[i] = DbPoint{std::int32_t(std::lround(c.x + r * std::cos(t))),
                             std::int32_t(std::lround(c.y + r * std::sin(t)))};
        }
        // The stored end point is used instead of a computed one, so the stroke ends exactly where
        // the arc does.
        pts[steps] = b;
        am_stroke(app, s, error, exposure, itm_width(item), (itm_flags(item) & kAmRoundEnds) != 0, pts,
                  steps + 1);
        break;
    }
    case kAmPoly: {
        am_outline(app, s, error, exposure, itm_vertices(item), macro);
        // Voids follow their outline because exposure acts in writing order. Each takes the
        // opposite exposure, so the void of a negative polygon draws.
        ListHead* voids = itm_poly_voids(item);
        for (Item* v = voids ? itm_first(voids) : nullptr; v; v = itm_next(v))
            am_outline(app, s, error, 1 - exposure, itm_vertices(v), macro);
        break;
    }
    default:
        break;
    }
}

// Returns 1 only when the warning was shown; the answer is kept in the registry and so holds for
// the macros that share it.
int am_length_check(AppState* app, GbrMacroCtx* registry, long length, const char* macro)
{
    if (length <= kAmMaxChars || !registry->length_warning)
        return 0;
    // No message box interrupts a running command macro; length_warning stays set, so a later
    // export can still warn.
    if (app && app->command && app->command->macro_running)
        return 0;
    char text[160];
    str_format(text, int(sizeof text), "Aperture macro %s is more than 4096 characters long.\nMay crash some photoplotters!",
               macro);
    registry->length_warning = ui_message_box_show_again(app, text, "Export Aperture") ? 1 : 0;
    return 1;
}

}  // namespace

// Database units are 500000 to the millimetre, and 25.4 times that to the inch: 1270000 comes out
// as 2.54 mm or 0.1 inch.
double gbr_output_value(AppState* app, double value)
{
    return am_output_metric(app) ? value / 500000.0 : value / 12700000.0;
}

// Returns null when memory runs out; the lookups and am_register accept a null registry, but names
// are then not tracked.
GbrMacroCtx* am_registry_new()
{
    auto* registry = static_cast<GbrMacroCtx*>(mem_alloc(sizeof(GbrMacroCtx)));
    if (registry)
        *registry = GbrMacroCtx{nullptr, 1};
    return registry;
}

void am_registry_free(GbrMacroCtx* registry)
{
    if (!registry)
        return;
    for (MacroNameRec* e = registry->first; e;) {
        // The link is read before its node is freed.
        MacroNameRec* next = e->next;
        mem_free(e, sizeof(MacroNameRec));
        e = next;
    }
    mem_free(registry, sizeof(GbrMacroCtx));
}

// Adds at the front without looking for duplicates, so callers check first and a lookup meets the
// newest entry first. Strings are cut to the record's fields.
void am_register(const char* source, const char* macro, int flag, GbrMacroCtx* registry)
{
    if (!registry)
        return;
    auto* e = static_cast<MacroNameRec*>(mem_alloc_or_die(sizeof(MacroNameRec)));
    e->flag = flag;
    str_copy_n(e->source, source ? source : "", int(sizeof e->source));
    str_copy_n(e->macro, macro ? macro : "", int(sizeof e->macro));
    e->next = registry->first;
    registry->first = e;
}

MacroNameRec* am_find_source(GbrMacroCtx* registry, const char* source)
{
    for (MacroNameRec* e = registry ? registry->first : nullptr; e && source; e = e->next)
        if (std::strcmp(e->source, source) == 0)
            return e;
    return nullptr;
}

MacroNameRec* am_find_macro(GbrMacroCtx* registry, const char* macro)
{
    for (MacroNameRec* e = registry ? registry->first : nullptr; e && macro; e = e->next)
        if (std::strcmp(e->macro, macro) == 0)
            return e;
    return nullptr;
}

// Rewrites name in place until the registry does not hold it, trying one digit first: "PAD"
// becomes "PAD0", then "PAD1". When every candidate is taken, the last one tried remains, so
// am_macro_name tests again.
void am_make_unique(GbrMacroCtx* registry, char* name)
{
    if (!name)
        return;
    name[kAmNameMax] = '\0';
    std::size_t len = std::strlen(name);
    // A name of full length gives up its last character to make room for the digit.
    std::size_t at = len >= std::size_t(kAmNameMax) ? kAmNameMax - 1 : len;
    char base[kAmNameMax + 1];
    std::memcpy(base, name, at);
    base[at] = '\0';
    for (char d = '0'; d <= '9'; ++d) {
        str_format(name, kAmNameMax + 1, "%s%c", base, d);
        if (!am_find_macro(registry, name))
            return;
    }
    // then OVF and OVF0 .. OVF9999, cut so that the suffix still fits
    for (int k = -1; k < 10000; ++k) {
        char suffix[8];
        if (k < 0)
            str_copy_n(suffix, "OVF", int(sizeof suffix));
        else
            str_format(suffix, int(sizeof suffix), "OVF%d", k);
        std::size_t keep = std::strlen(base);
        // The longest suffix, "OVF9999", has 7 characters and leaves 25 for the base, so a base of
        // 31 loses its last 6.
        std::size_t room = std::size_t(kAmNameMax) - std::strlen(suffix);
        if (keep > room)
            keep = room;
        str_format(name, kAmNameMax + 1, "%.*s%s", int(keep), base, suffix);
        if (!am_find_macro(registry, name))
            return;
    }
}

void am_ensure_unique(char* name, GbrMacroCtx* registry)
{
    if (name && am_find_macro(registry, name))
        am_make_unique(registry, name);
}

// A source already registered gets its earlier macro name back. A new name is only proposed here;
// it is reserved once am_write_custom or am_register records it.
void am_macro_name(AppState* app, const char* source, char* out, GbrMacroCtx* registry)
{
    if (!out)
        return;
    const char* src = source ? source : "";
    if (MacroNameRec* e = am_find_source(registry, src)) {
        str_copy_n(out, e->macro, kAmNameMax + 1);
        return;
    }
    // An "A" goes before a leading digit and before a lone C, R, O or P, which name the standard
    // apertures: "R" becomes "AR", while "RECT" stays. The length test also keeps strchr from
    // matching the terminator of an empty name.
    int prefix = std::isdigit(static_cast<unsigned char>(src[0])) ||
                 (std::strlen(src) == 1 && std::strchr("CcRrOoPp", src[0]));
    str_format(out, kAmNameMax + 1, "%s%.*s", prefix ? "A" : "", kAmNameMax - prefix, src);
    // Replaces characters that would break up the name: "1/2 PAD" ends as "A1_2_PAD". Different
    // sources can become equal this way or by the cut to 32, hence the uniqueness loop below.
    for (char* c = out; *c; ++c)
        if (std::strchr(", */?$", *c))
            *c = '_';
    for (int tries = 0; am_find_macro(registry, out); ++tries) {
        if (tries == 10) {
            msg_show(msg_printf(msg_text(579, 243), src), kSeverityWarning, 0);
            break;
        }
        am_make_unique(registry, out);
    }
    (void)app;
}

// The result is 1 only when the length warning was shown; write failures are reported through
// error. A macro name already in the registry is not written a second time.
int am_write_custom(AppState* app, std::FILE* stream, ListHead* items, const char* source,
                    const char* macro, GbrMacroCtx* registry, int* error)
{
    int local_error = 0;
    if (!error)
        error = &local_error;
    if (!stream || !macro || am_find_macro(registry, macro))
        return 0;
    am_register(source ? source : "", macro, source ? 0 : 1, registry);
    long before = std::ftell(stream);
    gbr_printf_crlf(stream, error, "%%AM%s%c\n", macro, '*');
    for (Item* item = items ? itm_first(items) : nullptr; item; item = itm_next(item))
        am_item(app, stream, error, item, macro);
    gbr_printf_crlf(stream, error, "%%\n");
    long after = std::ftell(stream);
    // ftell gives -1 on a stream without a position, and the length is then not checked.
    if (*error || before < 0 || after < 0 || !registry)
        return 0;
    return am_length_check(app, registry, after - before - 2, macro);
}

// The definition writers here need a buffer of at least 64 bytes and return it; a null buffer is
// returned untouched.
char* ad_round_text(AppState* app, std::int32_t diameter, char* buffer)
{
    if (buffer)
        std::snprintf(buffer, 64, "C,%.5lf", gbr_output_value(app, diameter));
    return buffer;
}

// The second number is the diameter of the hole.
char* ad_donut_text(AppState* app, std::int32_t outer, std::int32_t inner, char* buffer)
{
    if (buffer)
        std::snprintf(buffer, 64, "C,%.5lfX%.5lf", gbr_output_value(app, outer), gbr_output_value(app, inner));
    return buffer;
}

char* ad_rect_text(AppState* app, std::int32_t x_size, std::int32_t y_size, char* buffer)
{
    if (buffer)
        std::snprintf(buffer, 64, "R,%.5lfX%.5lf", gbr_output_value(app, x_size), gbr_output_value(app, y_size));
    return buffer;
}

char* ad_oblong_text(AppState* app, std::int32_t x_size, std::int32_t y_size, char* buffer)
{
    if (buffer)
        std::snprintf(buffer, 64, "O,%.5lfX%.5lf", gbr_output_value(app, x_size), gbr_output_value(app, y_size));
    return buffer;
}

// The polygon definition takes the diameter across corners. The factor is 1 / cos(22.5 degrees),
// which turns a size across flats into that, and the 22.5 degree rotation lays the flats along the
// axes. In inches, a size of 1270000 gives "P,0.10824X8X22.5" with "New" and "P,0.10000X8"
// otherwise.
char* ad_octagon_text(AppState* app, std::int32_t size, char* buffer)
{
    if (!buffer)
        return buffer;
    char value[16] = "";
    ini_read("Preferences", "Octagon", "New", value, int(sizeof value));
    // An empty setting counts as "New"; the comparison ignores case.
    if (!value[0] || strcasecmp(value, "New") == 0)
        std::snprintf(buffer, 64, "P,%.5lfX8X22.5", gbr_output_value(app, size * 1.082392824168533));
    else
        std::snprintf(buffer, 64, "P,%.5lfX8", gbr_output_value(app, size));
    return buffer;
}
