// Output-format coordinates (integers with implied decimals in a slot's
// unit) to database units, and the forwarding of plotted geometry given in
// such units to the plot-stream builder.
#include "cadx/cadx.h"
#include "frame/frame.h"
#include "model/model.h"

#include <cstdint>

namespace {

// Offset that fmt_point_to_db adds to a point while on is set, in the same implied-decimal units
// as the coordinates. fmt_origin hands out its address, so a change made there holds for later
// points.
FmtOrigin g_fmt_origin = {0, 0, 0};

// Divisors indexed by the number of implied decimals, 0 to 6; fmt_to_db clamps the digit count to
// that range before indexing.
const double kFmtPowers[7] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0};

} // namespace

FmtOrigin* fmt_origin()
{
    return &g_fmt_origin;
}

int fmt_slot_unit(AppState* app, int slot)
{
    // A slot outside 0 to kFmtSlots - 1 is read as slot 0, so the settings arrays are not indexed
    // out of bounds.
    if (slot < 0 || slot >= kFmtSlots)
        slot = 0;
    // the formats store 0 inches and 1 millimetres; 2 inches and 3
    // database units are the conversion's own codes
    switch (app->settings->formats.unit[slot]) {
    case 1:
        return 1;
    case 3:
        return 3;
    default:
        return 2;
    }
}

std::int32_t fmt_to_db(AppState* app, double value, int slot)
{
    if (slot < 0 || slot >= kFmtSlots)
        slot = 0;
    int digits = app->settings->formats.decimal_digits[slot];
    if (digits < 0)
        digits = 0;
    if (digits > 6)
        digits = 6;
    // With 3 decimal digits the value 12345 becomes 12.345 in the slot's unit before it is turned
    // into database units.
    return unit_to_db(value / kFmtPowers[digits], fmt_slot_unit(app, slot));
}

int fmt_point_to_db(AppState* app, int slot, double x, double y, DbPoint* out)
{
    // The offset goes in before the scaling, while it and the point still share one unit.
    if (g_fmt_origin.on) {
        x += g_fmt_origin.x;
        y += g_fmt_origin.y;
    }
    int flagged = 0;
    out->x = fmt_to_db(app, x, slot);
    // The range flag is read after x and again after y, so either axis marks the point; out is
    // filled in both cases.
    flagged |= unit_out_of_range();
    out->y = fmt_to_db(app, y, slot);
    flagged |= unit_out_of_range();
    return flagged ? kFmtOutOfRange : 0;
}

void fmt_flush(AppState* app, int attr)
{
    ps_flush(app, attr);
}

int fmt_text(AppState* app, double x, double y, const char* text, int attr)
{
    DbPoint p{};
    int status = fmt_point_to_db(app, 0, x, y, &p);
    // The text is passed on even when the point was out of range; the status tells the caller
    // about it.
    ps_text(app, p.x, p.y, text, attr);
    return status;
}

int fmt_move(AppState* app, double x, double y, int dcode, int attr)
{
    DbPoint p{};
    int status = fmt_point_to_db(app, 0, x, y, &p);
    ps_move(app, p.x, p.y, dcode, 0, attr);
    return status;
}

int fmt_move_plain(AppState* app, double x, double y, int value, int attr, int extra)
{
    DbPoint p{};
    int status = fmt_point_to_db(app, 0, x, y, &p);
    ps_move_fill(app, p.x, p.y, value, attr, extra);
    return status;
}

int fmt_draw(AppState* app, double x, double y, int dcode, int attr)
{
    DbPoint p{};
    int status = fmt_point_to_db(app, 0, x, y, &p);
    ps_draw(app, p.x, p.y, dcode, 0, attr);
    return status;
}

// The unnamed argument stands where fmt_draw takes its dcode and is ignored, since ps_poly_point
// gets a position and attr alone.
int fmt_poly_vertex(AppState* app, double x, double y, int, int attr)
{
    DbPoint p{};
    int status = fmt_point_to_db(app, 0, x, y, &p);
    ps_poly_point(app, p.x, p.y, attr);
    return status;
}

int fmt_flash(AppState* app, double x, double y, int dcode, int attr)
{
    DbPoint p{};
    int status = fmt_point_to_db(app, 0, x, y, &p);
    ps_flash_dcode(app, p.x, p.y, dcode, attr);
    return status;
}

int fmt_arc(AppState* app, double cx, double cy, double sx, double sy, double ex, double ey, int direction,
            int dcode, int attr)
{
    DbPoint c{}, s{}, e{};
    fmt_point_to_db(app, 0, cx, cy, &c);
    fmt_point_to_db(app, 0, sx, sy, &s);
    int status = fmt_point_to_db(app, 0, ex, ey, &e);
    ps_arc(app, c, s, e, direction, dcode, 0, attr);
    return status;
}
