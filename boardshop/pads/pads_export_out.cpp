// PADS export record writers: every field carries a blank on each side,
// coordinates go out in BASIC units (three to a design unit), and each
// writer reports its own failed write once and returns 1.
#include <cmath>
#include <cstdio>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_export.h"
#include "model/angle_norm.h"

// State shared by all the export writers. Zeroed at start, so before pads_export_begin the layer
// tables are null and pads_layer_number finds nothing.
PadsExport g_padsx{};

namespace {

// Turns the negative result of a failed print into 1 and anything else into 0, which lets callers
// join writers with || and stop at the first failure.
int padsx_done(int written)
{
    if (written < 0) {
        pads_report_write_error();
        return 1;
    }
    return 0;
}

const char* padsx_piece_word(int kind)
{
    if (kind == 0)
        return "COPOPN";
    if (kind == 2)
        return "CLOSED";
    return "OPEN";
}

}  // namespace

void pads_report_write_error()
{
    int help = 0;
    const char* text = msg_get(kPadsxModule, 1, &help, nullptr, nullptr);
    msg_show(text ? text : "", kSeverityError, help);
}

// Values beyond the limit are replaced before the multiplication, by figures that still fit a
// 32-bit long. Others are tripled: 25400 goes out as 76200.
long pads_basic(std::int32_t value)
{
    if (value < -kPadsxBasicLimit)
        return -2100000000L;
    if (value > kPadsxBasicLimit)
        return 2100000000L;
    return 3L * value;
}

int pads_put_text(const char* text, std::FILE* stream)
{
    return padsx_done(std::fprintf(stream, "%s", text ? text : ""));
}

int pads_put_pair(const char* a, const char* b, std::FILE* stream)
{
    return padsx_done(std::fprintf(stream, "%s %s", a ? a : "", b ? b : ""));
}

// fputc answers the character written, not a count, so EOF is mapped to the negative value that
// padsx_done expects.
int pads_put_newline(std::FILE* stream)
{
    return padsx_done(std::fputc('\n', stream) == EOF ? -1 : 0);
}

int pads_put_line(const char* text, std::FILE* stream)
{
    return padsx_done(std::fprintf(stream, "%s\n", text ? text : ""));
}

int pads_put_int(int value, std::FILE* stream) { return padsx_done(std::fprintf(stream, " %d ", value)); }

int pads_put_long(long value, std::FILE* stream) { return padsx_done(std::fprintf(stream, " %ld ", value)); }

int pads_put_coord(std::int32_t value, std::FILE* stream) { return pads_put_long(pads_basic(value), stream); }

int pads_put_xy(std::int32_t x, std::int32_t y, std::FILE* stream)
{
    return pads_put_coord(x, stream) || pads_put_coord(y, stream);
}

int pads_put_xy_line(std::int32_t x, std::int32_t y, std::FILE* stream)
{
    return pads_put_xy(x, y, stream) || pads_put_newline(stream);
}

// A pin of -1 leaves the field out. Otherwise the pin is written counted from zero, so pin 1 goes
// out as 0.
int pads_put_piece_type(const char* type_word, std::int32_t count, std::int32_t width, int layer, int pin,
                        std::FILE* stream)
{
    if (pads_put_text(type_word, stream) || pads_put_long(count, stream) || pads_put_coord(width, stream) ||
        pads_put_int(layer, stream))
        return 1;
    if (pin != -1 && pads_put_int(pin - 1, stream))
        return 1;
    return pads_put_newline(stream);
}

// The corner count written is the smaller of the two, which lets a caller pass the whole run and
// the piece size. A width that is too large is cut and noted in a flag, with no message per piece.
int pads_put_piece(int kind, std::int32_t count_a, std::int32_t count_b, std::int32_t width, int layer, int pin,
                   std::FILE* stream)
{
    if (width > kPadsxMaxWidth) {
        width = kPadsxMaxWidth;
        g_padsx.warn_width_clamped = 1;
    }
    return pads_put_piece_type(padsx_piece_word(kind), count_a < count_b ? count_a : count_b, width, layer, pin,
                               stream);
}

// Prefix and number join into the name. Prefix "X", number 7, type "BOARD" and 2 pieces give "X7
// BOARD 0 0  2 ", followed by the extra text if there is one.
int pads_put_item_header(const char* type_word, const char* prefix, std::int32_t number, std::int32_t pieces,
                         const char* extra, std::FILE* stream)
{
    if (padsx_done(std::fprintf(stream, "%s%d", prefix ? prefix : "", int(number))) ||
        pads_put_pair("", type_word, stream) || pads_put_text(" 0 0 ", stream) || pads_put_int(pieces, stream))
        return 1;
    if (extra && pads_put_text(extra, stream))
        return 1;
    return pads_put_newline(stream);
}

// With a limit of 99, 100 corners would leave a single one over, so the size drops to 98 and the
// second piece has two new corners. The limit is never taken below 3.
std::int32_t pads_piece_size(std::int32_t n)
{
    const std::int32_t limit = g_padsx.piece_limit > 2 ? g_padsx.piece_limit : 3;
    return n % limit == 1 ? limit - 1 : limit;
}

// Every piece after the first begins with the corner the one before it ended
// on, so the stroke between the two is kept: a piece of s corners covers
// s - 1 strokes.
std::int32_t pads_piece_count(std::int32_t n)
{
    // Rounds up over the corners left after the first piece. At a limit of 99, 250 corners give
    // 99, 98 and 53 new ones, so 3 pieces. This must agree with the splitting in
    // pads_put_vertex_run.
    const std::int32_t size = pads_piece_size(n);
    if (n <= size)
        return 1;
    return 1 + (n - size + size - 2) / (size - 1);
}

// The caller writes the header of the first piece; only the headers of later pieces are written
// here. The walk ends after n corners, after last or at the end of the list.
int pads_put_vertex_run(const VertexNode* first, const VertexNode* last, std::int32_t width,
                        std::int32_t origin_x, std::int32_t origin_y, std::int32_t n, int layer, int pin,
                        std::FILE* stream)
{
    const std::int32_t size = pads_piece_size(n);
    std::int32_t in_piece = 0;
    std::int32_t remaining = n;
    const VertexNode* previous = nullptr;
    for (const VertexNode* v = first; v && remaining > 0; v = v == last ? nullptr : vtx_next(v)) {
        if (in_piece == size && previous) {
            // The header counts the repeated corner too: for 250 corners at size 99 the later
            // pieces announce 99 and 54.
            const std::int32_t more = remaining < size - 1 ? remaining : size - 1;
            if (pads_put_piece(1, more + 1, more + 1, width, layer, pin, stream) ||
                pads_put_xy_line(previous->x - origin_x, previous->y - origin_y, stream))
                return 1;
            in_piece = 1;
        }
        if (pads_put_xy_line(v->x - origin_x, v->y - origin_y, stream))
            return 1;
        ++in_piece;
        --remaining;
        previous = v;
    }
    return 0;
}

// Degrees rounded to a whole degree, times ten.
int pads_angle_tenths(double radians)
{
    // Rounding comes before the multiplication, so 89.6 degrees gives 900 and not 896.
    return int(std::lround(radians * 180.0 / M_PI)) * 10;
}

// A width of zero or more is the item's own; a negative one refers to its aperture. A null item or
// an invalid aperture index gives 0.
std::int32_t pads_item_width(Item* item, ApertureTable* table)
{
    if (!item)
        return 0;
    if (item->width >= 0)
        return item->width;
    return apt_table_valid_index(table, item->aperture) ? apt_table_entry_size_x(table, item->aperture) : 0;
}

// Written as a piece of three corner lines: the start, the start again with start angle, sweep and
// the box around the full circle, then the end.
int pads_put_arc(Item* arc, int layer, int pin, int kind, std::int32_t origin_x, std::int32_t origin_y,
                 ApertureTable* table, std::FILE* stream)
{
    DbPoint centre{}, start{}, end{};
    std::int32_t r = 0;
    itm_arc_get(arc, &centre, &r, &start, &end);
    double a0 = std::atan2(double(start.y) - centre.y, double(start.x) - centre.x);
    double a1 = std::atan2(double(end.y) - centre.y, double(end.x) - centre.x);
    // atan2 jumps at 180 degrees, so the end angle is raised by full turns from the start angle.
    // An arc from 170 to -170 degrees then ends at 190 and sweeps 20.
    a1 = angle_raise(a1, 2.0 * M_PI, a0);
    const std::int32_t sx = start.x - origin_x, sy = start.y - origin_y;
    return pads_put_piece(kind, 3, pads_piece_size(3), pads_item_width(arc, table), layer, pin, stream) ||
           pads_put_xy_line(sx, sy, stream) || pads_put_xy(sx, sy, stream) ||
           pads_put_int(pads_angle_tenths(a0), stream) || pads_put_int(pads_angle_tenths(a1 - a0), stream) ||
           pads_put_xy(centre.x - r - origin_x, centre.y - r - origin_y, stream) ||
           pads_put_xy_line(centre.x + r - origin_x, centre.y + r - origin_y, stream) ||
           pads_put_xy_line(end.x - origin_x, end.y - origin_y, stream);
}

// Null layers, numbers outside the table and calls made outside an export all answer
// kPadsxNotExported, so callers need no checks of their own.
int pads_layer_number(LayerRec* layer)
{
    if (!layer || !g_padsx.layer_number || layer->number < 0 || layer->number >= g_padsx.layer_slots)
        return kPadsxNotExported;
    return g_padsx.layer_number[layer->number];
}

std::int32_t pads_item_limit() { return g_padsx.item_limit; }
