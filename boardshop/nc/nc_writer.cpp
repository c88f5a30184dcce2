// Output primitives of the drill and mill program writers (NcWriter): the
// output scale, number and coordinate text, placement by a step image with
// read-back of what the file states, arc centres after rounding, feed words
// and the step list in the chosen order.
#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc_writer.h"
#include "nced/nced.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr double kNcwMetricBase = 500000.0;  // database units per millimetre
constexpr double kNcwInchBase = 12700.0;     // database units per mil
constexpr std::int32_t kNcwSameLine = 12700; // steps within a mil share a column or row
constexpr int kNcwTextSize = 32;

std::int64_t ncw_round(double v)
{
    // not a number (an output scale of no use): no value; the writer's
    // format check refuses such a scale before any number is written
    if (std::isnan(v))
        return 0;
    const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    return std::int64_t(std::clamp(r, double(INT64_MIN / 2), double(INT64_MAX / 2)));
}

std::int32_t ncw_c32(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// a coordinate as its decimal text reads back (decimal-point form): the
// word is formatted as it is written and read again by the NC word reader,
// because the text rounds an exact half as its binary value lies, not away
// from zero
std::int32_t ncw_decimal_snap(NcWriter* w, std::int32_t c)
{
    char word[kNcwTextSize + 1] = "X";
    nc_fmt_coord(w, c, word + 1);
    int at = 0;
    NcWord read{};
    nced_nc_word_read(word, &at, "", 0, &read);
    std::int32_t back = c;
    nced_nc_value_to_db(read.whole, read.decimal, w->metric ? 1 : 2, 1, read.kind, &back);
    return back;
}

// the number of digits of |n|
int ncw_digits(std::int64_t n)
{
    std::uint64_t u = n < 0 ? std::uint64_t(-(n + 1)) + 1 : std::uint64_t(n);
    int d = 1;
    while (u >= 10) {
        u /= 10;
        ++d;
    }
    return d;
}

// With trailing or no suppression a value is read by its digit count, so
// one needing more digits than the format has would read back wrong.
bool ncw_fits(const NcWriter* w, std::int32_t value)
{
    if (w->decimal_point)
        return true;
    // every other form writes its numbers through the scale
    if (!nc_out_scale_usable(&w->scale))
        return false;
    if (w->zero_suppression != 1 && w->zero_suppression != 2)
        return true;
    return ncw_digits(nc_out_to_int(&w->scale, value)) <= w->integer_digits + w->decimal_digits;
}

void ncw_format_stop(NcWriter* w, const char* words)
{
    if (w->format_stop)
        return;
    w->format_stop = 1;
    w->write_error = 1;
    char text[240];
    str_format(text, int(sizeof text),
               "The position %s (in output units) does not fit the NC output format of %d integer and %d decimal digits. "
               "The export stops.",
               words, int(w->integer_digits), int(w->decimal_digits));
    msg_show(text, kSeverityError, 0);
}

// whether the new step at (x, y) goes before the listed one at (x2, y2)
bool ncw_step_before(int order, std::int32_t x, std::int32_t y, std::int32_t x2, std::int32_t y2)
{
    const bool columns = order <= 3;
    const bool same = columns ? std::abs(std::int64_t(x) - x2) < kNcwSameLine
                              : std::abs(std::int64_t(y) - y2) < kNcwSameLine;
    switch (order) {
    case 0: return same ? y >= y2 : x < x2;
    case 1: return same ? y < y2 : x < x2;
    case 2: return same ? y >= y2 : x > x2;
    case 3: return same ? y < y2 : x > x2;
    case 4: return same ? x < x2 : y > y2;
    case 5: return same ? x >= x2 : y > y2;
    case 6: return same ? x < x2 : y < y2;
    case 7: return same ? x >= x2 : y < y2;
    default: return false;
    }
}

}  // namespace

// ---- output scale -----------------------------------------------------------------

void nc_out_scale_init(NcOutputScale* scale, int metric, int decimals)
{
    if (!scale)
        return;
    if (metric) {
        scale->base = kNcwMetricBase;
        scale->power = decimals > 0 ? std::pow(10.0, decimals) : 1.0;
    } else {
        scale->base = kNcwInchBase;
        scale->power = std::pow(10.0, decimals - 3);
    }
}

std::int64_t nc_out_to_int(const NcOutputScale* scale, double value)
{
    return scale && scale->base != 0 ? ncw_round(value / scale->base * scale->power) : 0;
}

std::int64_t nc_out_from_int(const NcOutputScale* scale, std::int64_t n)
{
    return scale && scale->power != 0 ? ncw_round(double(n) / scale->power * scale->base) : 0;
}

int nc_out_scale_usable(const NcOutputScale* scale)
{
    return scale && std::isfinite(scale->power) && scale->power > 0 && std::isfinite(scale->base) && scale->base > 0
               ? 1
               : 0;
}

std::int32_t nc_out_snap(const NcOutputScale* scale, std::int32_t value)
{
    // a scale of no use gives no grid: the value stays as it is
    if (!nc_out_scale_usable(scale))
        return value;
    return ncw_c32(nc_out_from_int(scale, nc_out_to_int(scale, value)));
}

// ---- text and words -------------------------------------------------------------

void nc_write_failed(NcWriter* w)
{
    if (!w || w->write_error)
        return;
    w->write_error = 1;
    msg_show(msg_printf("%s", msg_text(468, 236)), kSeverityError, 0);
}

int nc_write_text(NcWriter* w, const char* text)
{
    if (!w || !text || w->write_error)
        return 0;
    if (!w->stream || std::fputs(text, w->stream) < 0) {
        nc_write_failed(w);
        return 0;
    }
    return 1;
}

int nc_write_eol(NcWriter* w)
{
    if (!w || w->write_error)
        return 0;
    // the line feed as a text-mode stream of the platform writes it, CR LF
    const char* eol = w->end_of_line == '\n' ? "\r\n" : nullptr;
    const char one[2] = {w->end_of_line, '\0'};
    if (!w->stream || std::fputs(eol ? eol : one, w->stream) < 0) {
        nc_write_failed(w);
        return 0;
    }
    return 1;
}

char* nc_fmt_number(int mode, std::int64_t n, int width, char* out)
{
    if (!out)
        return out;
    width = std::clamp(width, 1, 13);
    switch (mode) {
    case 0:
        std::snprintf(out, kNcwTextSize, "%" PRId64, n);
        break;
    case 1: {
        std::snprintf(out, kNcwTextSize, "%0*" PRId64, width, n);
        std::size_t len = std::strlen(out);
        while (len > 1 && out[len - 1] == '0')
            out[--len] = '\0';
        break;
    }
    case 2:
        std::snprintf(out, kNcwTextSize, "%0*" PRId64, width, n);
        break;
    default:
        break;
    }
    return out;
}

char* nc_fmt_coord(NcWriter* w, std::int32_t value, char* out)
{
    if (!w || !out)
        return out;
    if (w->decimal_point) {
        const double unit = w->metric ? kNcwMetricBase : kNcwInchBase * 1000.0;
        str_format(out, kNcwTextSize, "%s", unit_format_fixed(value / unit, w->decimal_resolution));
        return out;
    }
    const std::int64_t n = nc_out_to_int(&w->scale, value);
    return nc_fmt_number(w->zero_suppression, n, w->integer_digits + w->decimal_digits + (n < 0 ? 1 : 0), out);
}

int nc_write_word(NcWriter* w, char letter, std::int32_t value)
{
    if (!w || w->write_error)
        return 0;
    char number[kNcwTextSize] = "";
    nc_fmt_coord(w, value, number);
    if (!ncw_fits(w, value)) {
        char plain[kNcwTextSize + 2];
        str_format(plain, int(sizeof plain), "%c%" PRId64, letter, nc_out_to_int(&w->scale, value));
        ncw_format_stop(w, plain);
        return 0;
    }
    char word[kNcwTextSize + 2];
    str_format(word, int(sizeof word), "%c%s", letter, number);
    return nc_write_text(w, word);
}

// ---- positions ---------------------------------------------------------------------

DbPoint nc_xform_round(NcWriter* w, std::int32_t x, std::int32_t y)
{
    DbPoint p{ncw_c32(std::int64_t(x) - w->offset_x), ncw_c32(std::int64_t(y) - w->offset_y)};
    sel_transform_point(w->trans_x, w->trans_y, w->rot_cx, w->rot_cy, w->angle, 0, &p);
    if (w->decimal_point)
        return DbPoint{ncw_decimal_snap(w, p.x), ncw_decimal_snap(w, p.y)};
    return DbPoint{nc_out_snap(&w->scale, p.x), nc_out_snap(&w->scale, p.y)};
}

int nc_write_xy(NcWriter* w, std::int32_t x, std::int32_t y)
{
    if (!w)
        return 0;
    const DbPoint p = nc_xform_round(w, x, y);
    const bool absolute = w->coord_mode == 1 || w->next_absolute;
    const std::int32_t vx = absolute ? p.x : ncw_c32(std::int64_t(p.x) - w->cur_x);
    const std::int32_t vy = absolute ? p.y : ncw_c32(std::int64_t(p.y) - w->cur_y);
    bool write_x = true, write_y = true;
    if (w->modal && !w->write_both_once) {
        write_x = p.x != w->cur_x;
        write_y = p.y != w->cur_y || p.x == w->cur_x;
    }
    if (!ncw_fits(w, vx) || !ncw_fits(w, vy)) {
        char words[2 * kNcwTextSize + 8];
        str_format(words, int(sizeof words), "X%" PRId64 " Y%" PRId64, nc_out_to_int(&w->scale, vx),
                   nc_out_to_int(&w->scale, vy));
        ncw_format_stop(w, words);
    }
    int ok = 1;
    if (write_x)
        ok &= nc_write_word(w, 'X', vx);
    if (write_y)
        ok &= nc_write_word(w, 'Y', vy);
    w->cur_x = p.x;
    w->cur_y = p.y;
    w->next_absolute = 0;
    w->write_both_once = 0;
    return ok;
}

DbPoint nc_arc_ij(NcWriter* w, DbPoint start, DbPoint end, DbPoint centre)
{
    const std::int32_t r = geo_distance(start.x, start.y, centre.x, centre.y);
    const DbPoint e = nc_xform_round(w, end.x, end.y);
    const DbPoint c = nc_xform_round(w, centre.x, centre.y);
    DbPoint a{}, b{};
    const int n = geo_circle_circle_intersect(w->cur_x, w->cur_y, r, e.x, e.y, r, &a, &b);
    DbPoint found = c;
    if (n == 1)
        found = a;
    else if (n == 2)
        found = geo_distance_sq(a.x, a.y, c.x, c.y) < geo_distance_sq(b.x, b.y, c.x, c.y) ? a : b;
    return DbPoint{ncw_c32(std::int64_t(found.x) - w->cur_x), ncw_c32(std::int64_t(found.y) - w->cur_y)};
}

// ---- feeds ---------------------------------------------------------------------------

char* nc_fmt_feed(NcWriter* w, std::int32_t rate, char* out)
{
    if (!w || !out)
        return out;
    std::int64_t n = 0;
    if (w->metric) {
        n = std::int64_t(rate / kNcwMetricBase);
    } else {
        const std::int64_t mils = std::int64_t(rate / kNcwInchBase);
        n = (6 * mils + 50) / 100;
    }
    return nc_fmt_number(w->zero_suppression, n, 3, out);
}

namespace {

// the feed word when the feed changes, on a line of its own or on the
// current line
int ncw_feed(NcWriter* w, std::int32_t rate, bool own_line)
{
    if (!w)
        return 0;
    const std::int32_t c = w->current_feed;
    if (w->feed_written) {
        if (rate == c)
            return 1;
        if ((rate == 0 && c == kNcDefaultFeed) || (c == 0 && rate == kNcDefaultFeed))
            return 1;
    }
    char number[kNcwTextSize] = "";
    nc_fmt_feed(w, rate == 0 ? kNcDefaultFeed : rate, number);
    if (own_line)
        nc_write_eol(w);
    nc_write_text(w, "F");
    nc_write_text(w, number);
    w->current_feed = rate;
    w->feed_written = 1;
    return 1;
}

}  // namespace

int nc_write_feed(NcWriter* w, std::int32_t rate)
{
    return ncw_feed(w, rate, true);
}

int nc_write_feed_inline(NcWriter* w, std::int32_t rate)
{
    return ncw_feed(w, rate, false);
}

// ---- step placement -----------------------------------------------------------------

void nc_writer_set_step(NcWriter* w, const NcStep* step)
{
    if (!w || !step)
        return;
    w->rot_cx = w->origin_x;
    w->rot_cy = w->origin_y;
    w->trans_x = ncw_c32(std::int64_t(step->x) - w->origin_x);
    w->trans_y = ncw_c32(std::int64_t(step->y) - w->origin_y);
    w->angle = step->angle;
}

void nc_writer_clear_step(NcWriter* w)
{
    if (!w)
        return;
    w->rot_cx = w->rot_cy = 0;
    w->angle = 0.0;
    w->trans_x = w->trans_y = 0;
}

void nc_writer_clear_offset(NcWriter* w)
{
    if (w)
        w->offset_x = w->offset_y = 0;
}

NcStep* nc_step_list_build(NcWriter* w, int step_order)
{
    if (!w || !w->state)
        return nullptr;
    NcStep* head = nullptr;
    for (StepImage* im = pnl_first_image(w->state->panel); im; im = pnl_image_next(im)) {
        const DbPoint at = pnl_image_offset(im);
        auto* s = static_cast<NcStep*>(mem_alloc(sizeof(NcStep)));
        if (!s)
            break;
        *s = NcStep{nullptr, ncw_c32(std::int64_t(at.x) - w->offset_x), ncw_c32(std::int64_t(at.y) - w->offset_y),
                    pnl_image_angle(im)};
        NcStep** slot = &head;
        while (*slot && !ncw_step_before(step_order, s->x, s->y, (*slot)->x, (*slot)->y))
            slot = &(*slot)->next;
        s->next = *slot;
        *slot = s;
    }
    return head;
}

void nc_step_list_free(NcStep* list)
{
    while (list) {
        NcStep* next = list->next;
        mem_free(list, sizeof(NcStep));
        list = next;
    }
}
