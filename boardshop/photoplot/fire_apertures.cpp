// Fire 9XXX aperture list: the "G04%" comment lines that define each used
// aperture in the plotter's primitives (CIR, SQR, REC, REL, LNE, ARC, REA,
// POL/STR), in 1/100000 inch or 1/100000 mm.
#include <cmath>
#include <cstdio>
#include <string>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/fire.h"
#include "photoplot/gbr_put.h"
#include "photoplot/photoplot.h"

namespace {

constexpr int kFapLine = 1, kFapRect = 2, kFapCircle = 4, kFapArc = 8, kFapText = 16, kFapPoly = 32;
constexpr int kFapClear = 0x02, kFapRoundEnds = 0x80;
constexpr std::int32_t kFapMil = 12700;
constexpr double kFapSweepUnits = 206264806.2470964;  // 1/3600000 degree per radian
constexpr long kFapFullSweep = 1296000000;

// One aperture's text: primitives joined by ";" + T + "G04%", "." + T at the end.
struct FapEntry {
    AppState* app;
    std::string text;
};

void fap_begin(FapEntry& e, int index)
{
    char head[32];
    std::snprintf(head, sizeof head, "G04%%A%d:", apt_dcode_of_index(index));
    e.text = head;
}

void fap_next(FapEntry& e)
{
    e.text += ';';
    e.text += fire_terminator(e.app);
    e.text += "G04%";
}

void fap_add(FapEntry& e, const char* fmt, long a, long b = 0, long c = 0, long d = 0, long f = 0, long g = 0)
{
    char text[160];
    std::snprintf(text, sizeof text, fmt, a, b, c, d, f, g);
    e.text += text;
}

int fap_end(FapEntry& e, std::FILE* file)
{
    e.text += '.';
    e.text += fire_terminator(e.app);
    int error = 0;
    gbr_printf_crlf(file, &error, "%s", e.text.c_str());
    return error;
}

long fap_v(AppState* app, double value) { return fire_units(app, value); }

void fap_cir(FapEntry& e, const char* sign, long d, long x = 0, long y = 0)
{
    e.text += sign;
    fap_add(e, "CIR,%ld,X%ld,Y%ld", d, x, y);
}

void fap_polygon_ring(FapEntry& e, ListHead* ring, const char* sign)
{
    int i = 0;
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v), ++i) {
        DbPoint p = vtx_location(v);
        long x = fap_v(e.app, p.x), y = fap_v(e.app, p.y);
        if (i == 0) {
            e.text += sign;
            fap_add(e, "POL,X%ld,Y%ld", x, y);
            continue;
        }
        // a line holds at most three points: after the second STR, then
        // after every third one, the line ends
        const bool break_line = i >= 3 && (i - 3) % 3 == 0;
        e.text += ',';
        if (break_line) {
            e.text += fire_terminator(e.app);
            e.text += "G04%";
        }
        fap_add(e, "STR,X%ld,Y%ld", x, y);
    }
}

void fap_item(FapEntry& e, Item* item, const char* sign)
{
    AppState* app = e.app;
    const bool round = (itm_flags(item) & kFapRoundEnds) != 0;
    switch (itm_kind(item)) {
    case kFapLine: {
        long w = fap_v(app, itm_width(item));
        VertexNode* v = vtx_first(itm_vertices(item));
        for (VertexNode* n = v ? vtx_next(v) : nullptr; n; v = n, n = vtx_next(n)) {
            if (v != vtx_first(itm_vertices(item)))
                fap_next(e);
            DbPoint a = vtx_location(v), b = vtx_location(n);
            e.text += sign;
            fap_add(e, round ? "REL,%ld,X%ld,Y%ld,X%ld,Y%ld" : "LNE,%ld,X%ld,Y%ld,X%ld,Y%ld", w, fap_v(app, a.x),
                    fap_v(app, a.y), fap_v(app, b.x), fap_v(app, b.y));
        }
        break;
    }
    case kFapRect: {
        DbPoint lo{0, 0}, hi{0, 0};
        itm_rect_corners(item, &lo, &hi);
        long w = fap_v(app, double(hi.x) - lo.x), h = fap_v(app, double(hi.y) - lo.y);
        long cx = fap_v(app, hi.x / 2 + lo.x / 2), cy = fap_v(app, hi.y / 2 + lo.y / 2);
        e.text += sign;
        if (w == h)
            fap_add(e, "SQR,%ld,X%ld,Y%ld", w, cx, cy);
        else
            fap_add(e, "REC,%ld,%ld,X%ld,Y%ld", w, h, cx, cy);
        break;
    }
    case kFapCircle: {
        DbPoint c{0, 0};
        std::int32_t r = 0;
        itm_circle_get(item, &c, &r);
        fap_cir(e, sign, fap_v(app, 2.0 * r), fap_v(app, c.x), fap_v(app, c.y));
        break;
    }
    case kFapArc: {
        DbPoint c{0, 0}, a{0, 0}, b{0, 0};
        std::int32_t r = 0;
        itm_arc_get(item, &c, &r, &a, &b);
        long sweep = kFapFullSweep;
        if (a.x != b.x || a.y != b.y) {
            double s = std::atan2(double(b.y) - c.y, double(b.x) - c.x) - std::atan2(double(a.y) - c.y, double(a.x) - c.x);
            if (s <= 0.0)
                s += 2.0 * M_PI;
            sweep = long(s * kFapSweepUnits);
        }
        e.text += sign;
        fap_add(e, round ? "REA,%ld,%ld,X%ld,Y%ld,X%ld,Y%ld" : "ARC,%ld,%ld,X%ld,Y%ld,X%ld,Y%ld",
                fap_v(app, itm_width(item)), sweep, fap_v(app, c.x), fap_v(app, c.y), fap_v(app, a.x),
                fap_v(app, a.y));
        break;
    }
    case kFapPoly: {
        const bool clear = sign[0] == '-';
        fap_polygon_ring(e, itm_vertices(item), sign);
        for (Item* hole = itm_first(itm_poly_voids(item)); hole; hole = itm_next(hole)) {
            fap_next(e);
            fap_polygon_ring(e, itm_vertices(hole), clear ? "" : "-");
        }
        break;
    }
    default:
        break;
    }
}

int fap_written_kind(Item* item)
{
    int k = itm_kind(item);
    return k == kFapLine || k == kFapRect || k == kFapCircle || k == kFapArc || k == kFapPoly;
}

}  // namespace

long fire_units(AppState* app, double value)
{
    const bool metric = app && app->settings && app->settings->formats.unit[0] == 1;
    return std::lround(metric ? value / 5.0 : value / 127.0);
}

std::string fire_terminator(AppState* app)
{
    char eob = app && app->settings && app->settings->export_eob[0] ? app->settings->export_eob[0] : '*';
    std::string t = "%";
    if (eob != '\n')
        t += eob;
    return t + "\n";
}

int fire_ap_custom(AppState* app, std::FILE* file, ListHead* items, int index)
{
    FapEntry e{app, {}};
    fap_begin(e, index);
    bool started = false;
    for (Item* item = itm_first(items); item; item = itm_next(item)) {
        const bool clear = (itm_flags(item) & kFapClear) != 0;
        // clear items before the first dark one have nothing to clear
        if (!started && clear)
            continue;
        if (!fap_written_kind(item))
            continue;
        if (started)
            fap_next(e);
        started = true;
        fap_item(e, item, clear ? "-" : "");
    }
    return fap_end(e, file);
}

int gbr_apr_entry_items(AppState* app, std::FILE* file, ListHead* items, int index)
{
    return fire_ap_custom(app, file, items, index);
}

int gbr_apr_entry_cap(AppState* app, std::FILE* file, CapRec* cap, int index)
{
    if (!cap || !cap->geometry)
        return fire_ap_custom(app, file, nullptr, index);
    ListHead* placed = lst_new_counted();
    if (!placed || !itm_list_copy_offset(app, cap->geometry, placed, -cap->x, -cap->y)) {
        if (placed)
            itm_list_free(placed);
        msg_show("Out of memory writing an aperture.", 2, 0);
        return 1;
    }
    int r = fire_ap_custom(app, file, placed, index);
    itm_list_free(placed);
    return r;
}

int fire_ap_round(AppState* app, std::FILE* file, std::int32_t diameter, int index)
{
    FapEntry e{app, {}};
    fap_begin(e, index);
    fap_cir(e, "", fap_v(app, diameter));
    return fap_end(e, file);
}

int fire_ap_square(AppState* app, std::FILE* file, std::int32_t side, int index)
{
    FapEntry e{app, {}};
    fap_begin(e, index);
    fap_add(e, "SQR,%ld,X%ld,Y%ld", fap_v(app, side));
    return fap_end(e, file);
}

int fire_ap_rect(AppState* app, std::FILE* file, std::int32_t x_size, std::int32_t y_size, int index)
{
    FapEntry e{app, {}};
    fap_begin(e, index);
    fap_add(e, "REC,%ld,%ld,X%ld,Y%ld", fap_v(app, x_size), fap_v(app, y_size));
    return fap_end(e, file);
}

int apr_write_rect_rounded(AppState* app, std::FILE* file, std::int32_t width, std::int32_t height,
                           std::int32_t radius, int upper_left, int upper_right, int lower_left, int lower_right,
                           int index)
{
    FapEntry e{app, {}};
    fap_begin(e, index);
    long w = fap_v(app, width), h = fap_v(app, height), r = fap_v(app, radius);
    fap_add(e, "REC,%ld,%ld,X%ld,Y%ld", w, h - 2 * r);
    fap_next(e);
    fap_add(e, "REC,%ld,%ld,X%ld,Y%ld", w - 2 * r, h);
    const long dx = w / 2 - r, dy = h / 2 - r;
    const struct {
        int round;
        long x, y;
    } corners[] = {{upper_left, -dx, dy}, {upper_right, dx, dy}, {lower_left, -dx, -dy}, {lower_right, dx, -dy}};
    for (const auto& c : corners) {
        fap_next(e);
        fap_add(e, c.round ? "CIR,%ld,X%ld,Y%ld" : "SQR,%ld,X%ld,Y%ld", 2 * r, c.x, c.y);
    }
    return fap_end(e, file);
}

int fire_ap_oblong(AppState* app, std::FILE* file, std::int32_t x_size, std::int32_t y_size, int index)
{
    FapEntry e{app, {}};
    fap_begin(e, index);
    long x = fap_v(app, x_size), y = fap_v(app, y_size);
    if (x == y)
        fap_cir(e, "", x);
    else if (x < y)
        fap_add(e, "REL,%ld,X%ld,Y%ld,X%ld,Y%ld", x, 0, -(y - x) / 2, 0, (y - x) / 2);
    else
        fap_add(e, "REL,%ld,X%ld,Y%ld,X%ld,Y%ld", y, -(x - y) / 2, 0, (x - y) / 2, 0);
    return fap_end(e, file);
}

int apr_write_octagon(AppState* app, std::FILE* file, std::int32_t width, int index)
{
    // an axis-aligned regular octagon of that width across flats
    const double r = width / 2.0, t = r * std::tan(M_PI / 8.0);
    const double pts[8][2] = {{r, t}, {t, r}, {-t, r}, {-r, t}, {-r, -t}, {-t, -r}, {t, -r}, {r, -t}};
    ListHead* ring = vtx_list_new();
    for (const auto& p : pts)
        vtx_append(ring, std::int32_t(std::lround(p[0])), std::int32_t(std::lround(p[1])), 0);
    FapEntry e{app, {}};
    fap_begin(e, index);
    fap_polygon_ring(e, ring, "");
    vtx_list_free(ring, 1);
    return fap_end(e, file);
}

int fire_ap_donut(AppState* app, std::FILE* file, std::int32_t outer, std::int32_t inner, int index)
{
    FapEntry e{app, {}};
    fap_begin(e, index);
    fap_cir(e, "", fap_v(app, outer));
    fap_next(e);
    fap_cir(e, "-", fap_v(app, inner));
    return fap_end(e, file);
}

int fire_ap_target(AppState* app, std::FILE* file, std::int32_t size, int index)
{
    FapEntry e{app, {}};
    fap_begin(e, index);
    long d = fap_v(app, size);
    fap_cir(e, "", d / 2);
    fap_next(e);
    fap_cir(e, "-", d / 3);
    fap_next(e);
    fap_add(e, "LNE,%ld,X%ld,Y%ld,X%ld,Y%ld", d / 12, 0, d / 2, 0, -(d / 2));
    fap_next(e);
    fap_add(e, "LNE,%ld,X%ld,Y%ld,X%ld,Y%ld", d / 12, d / 2, 0, -(d / 2), 0);
    return fap_end(e, file);
}

int fire_ap_thermal(AppState* app, std::FILE* file, std::int32_t outer, std::int32_t inner, std::int32_t gap,
                    double angle, int index)
{
    FapEntry e{app, {}};
    fap_begin(e, index);
    fap_cir(e, "", fap_v(app, outer));
    fap_next(e);
    fap_cir(e, "-", fap_v(app, inner));
    // the gaps run past the ring by a mil
    const double r = fap_v(app, outer / 2.0 + kFapMil);
    const long w = fap_v(app, gap);
    double a = std::fmod(angle, 90.0) * M_PI / 180.0;
    for (int k = 0; k < 2; ++k, a += M_PI / 2.0) {
        fap_next(e);
        e.text += "-";
        long x = std::lround(r * std::cos(a)), y = std::lround(r * std::sin(a));
        fap_add(e, "LNE,%ld,X%ld,Y%ld,X%ld,Y%ld", w, -x, -y, x, y);
    }
    return fap_end(e, file);
}

void fire_mark_stroke_apertures(AppState* app, LayerRec* layer)
{
    ApertureTable* table = app ? app->apertures : nullptr;
    if (!table || !layer)
        return;
    for (auto start : {walk_items_first_panel, walk_items_first}) {
        ItemWalk* w = nullptr;
        WalkDesc d{};
        for (int st = start(app, layer, &w, &d); st == kWalkDelivered; st = walk_items_next(app, w, &d)) {
            const int kind = walk_desc_kind(&d);
            if ((kind & (kFapLine | kFapCircle | kFapArc | kFapText)) && d.width >= 0 &&
                apt_table_valid_index(table, d.aperture) && !apt_table_entry_undefined(table, d.aperture))
                apt_table_mark_used(table, d.aperture);
        }
    }
}

int fire_write_apr(AppState* app, std::FILE* stream)
{
    OutputFormats& f = app->settings->formats;
    const int zero = f.zero[0], integer = f.integer_digits[0], decimal = f.decimal_digits[0];
    f.zero[0] = 0;
    f.integer_digits[0] = 2;
    f.decimal_digits[0] = 5;
    int error = 0;
    gbr_printf_crlf(stream, &error, "G04%%APR,%s.%s", f.unit[0] == 1 ? "2540000" : "100000",
                    fire_terminator(app).c_str());
    const int last = app->apertures ? apt_table_last(app->apertures) : -1;
    for (int i = 0; i <= last && !error; ++i) {
        if (!apt_table_is_used(app->apertures, i))
            continue;
        if (Aperture* a = apt_table_get(app->apertures, i))
            error = a->write_apr_entry(app, stream, i);
    }
    if (!error)
        gbr_printf_crlf(stream, &error, "G04%%EOA.%s", fire_terminator(app).c_str());
    f.zero[0] = zero;
    f.integer_digits[0] = integer;
    f.decimal_digits[0] = decimal;
    return error;
}
