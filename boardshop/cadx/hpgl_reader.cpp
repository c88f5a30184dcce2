// HPGL reader: parameters, reset, the coordinate pipeline, pens and their
// apertures, pen movement and the mnemonic loop.
#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "cadx/hpgl_internal.h"
#include "frame/frame.h"
#include "model/angle_norm.h"
#include "model/fields.h"
#include "model/import_guard.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int hr_kEsc = 27;

double hr_round_away(double v)
{
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

bool hr_is_letter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool hr_is_digit(int c)
{
    return c >= '0' && c <= '9';
}

bool hr_append_param(HpglParam*** tail, double value, const char* text)
{
    auto* node = static_cast<HpglParam*>(std::calloc(1, sizeof(HpglParam)));
    if (!node)
        return false;
    node->value = value;
    if (text) {
        node->text = static_cast<char*>(std::malloc(std::strlen(text) + 1));
        if (!node->text) {
            std::free(node);
            return false;
        }
        std::strcpy(node->text, text);
    }
    **tail = node;
    *tail = &node->next;
    return true;
}

// a number's characters: digits, points and an exponent, control characters
// dropped; false when the text passes kHpglNumberChars (the rest is read)
bool hr_read_number(HpglReader* r, char* text)
{
    int n = 0;
    bool fits = true;
    auto keep = [&](int c) {
        if (n < kHpglNumberChars)
            text[n++] = char(c);
        else
            fits = false;
    };
    keep(hpgl_get(r));
    for (;;) {
        int c = hpgl_peek(r);
        if (hr_is_digit(c) || c == '.') {
            keep(hpgl_get(r));
        } else if (c >= 0 && c < 32 && c != hr_kEsc) {
            hpgl_get(r);
        } else if ((c == 'e' || c == 'E') && r->pos + 1 < r->size) {
            // an exponent only when a digit (or a signed digit) follows
            int d = r->data[r->pos + 1];
            int d2 = r->pos + 2 < r->size ? r->data[r->pos + 2] : -1;
            if (!(hr_is_digit(d) || ((d == '+' || d == '-') && hr_is_digit(d2))))
                break;
            keep(hpgl_get(r));
            keep(hpgl_get(r));
        } else {
            break;
        }
    }
    text[n] = '\0';
    return fits;
}

} // namespace

int hpgl_peek(HpglReader* r)
{
    return r->pos < r->size ? r->data[r->pos] : kHpglEof;
}

int hpgl_get(HpglReader* r)
{
    return r->pos < r->size ? r->data[r->pos++] : kHpglEof;
}

void hpgl_fault(HpglReader* r, const char* what)
{
    if (r->fault.what[0])
        return;
    if (r->command[0])
        import_fault(&r->fault, hpgl_line(r), "the %s command at line %d: %s", r->command, hpgl_line(r), what);
    else
        import_fault(&r->fault, hpgl_line(r), "line %d: %s", hpgl_line(r), what);
}

int hpgl_read_params(HpglReader* r, HpglParam** out)
{
    *out = nullptr;
    HpglParam** tail = out;
    // a comma stands between two values: one right after the command, after
    // another comma or before the end leaves a value missing
    bool value_before = false, comma_open = false;
    auto missing = [&] { hpgl_fault(r, "a value is missing beside a comma"); };
    for (;;) {
        int c = hpgl_peek(r);
        if (c == kHpglEof || c == hr_kEsc || hr_is_letter(c) || c == ';') {
            if (comma_open)
                missing();
            if (c == ';')
                hpgl_get(r);
            return 1;
        }
        if (hr_is_digit(c) || c == '+' || c == '-' || c == '.') {
            char text[kHpglNumberChars + 1];
            const bool fits = hr_read_number(r, text);
            // a number that runs into the end of the file, with nothing after
            // its last digit (no terminator, blank or line end), is where a
            // file was cut, not where a writer stopped
            if (hpgl_peek(r) == kHpglEof)
                r->cut = 1;
            double v = 0;
            if (!fits) {
                hpgl_fault(r, "a number is longer than 256 characters");
                continue;
            }
            // a value beyond the parameter range (also one too large to
            // hold) is an out-of-range parameter: the command is not
            // carried out, so the plot would lose it
            if (!field_parse_real(text, &v) || !hpgl_param_in_range(v)) {
                if (!field_real_form(text)) {
                    char what[kHpglNumberChars + 40];
                    std::snprintf(what, sizeof what, "\"%.40s\" is not a number", text);
                    hpgl_fault(r, what);
                    continue;
                }
                hpgl_range_fault(r, text);
                continue;
            }
            value_before = true;
            comma_open = false;
            if (!hr_append_param(&tail, v, nullptr))
                return 0;
        } else if (c == '"') {
            hpgl_get(r);
            char text[kHpglQuotedChars + 1];
            int n = 0;
            int q = hpgl_get(r);
            for (; q != kHpglEof && q != '"'; q = hpgl_get(r))
                if (n < kHpglQuotedChars)
                    text[n++] = char(q);
            text[n] = '\0';
            if (q == kHpglEof)
                r->cut = 1;
            value_before = true;
            comma_open = false;
            if (!hr_append_param(&tail, 1.0, text))
                return 0;
        } else if (c == ',') {
            hpgl_get(r);
            if (!value_before || comma_open)
                missing();
            value_before = false;
            comma_open = true;
        } else if (c == ' ' || (c >= 0 && c < 32)) {
            hpgl_get(r);
            hpgl_note_byte(r, c);
        } else {
            hpgl_get(r);
            hpgl_note_byte(r, c);
            if (c > 32 && c < 127) {
                char what[64];
                std::snprintf(what, sizeof what, "\"%c\" is no part of a parameter", char(c));
                hpgl_fault(r, what);
            }
        }
    }
}

bool hpgl_param_in_range(double v)
{
    // the integer part decides: a real keeps its fraction within the range
    return std::isfinite(v) && std::trunc(v) >= kHpglParamMin && std::trunc(v) <= kHpglParamMax;
}

void hpgl_range_fault(HpglReader* r, const char* text)
{
    char what[128];
    std::snprintf(what, sizeof what, "%.40s is outside the parameter range -1073741824 to 1073741823", text);
    hpgl_fault(r, what);
}

void hpgl_note_byte(HpglReader* r, int c)
{
    // plot files are text: blanks, line ends, ETX, NUL padding and the
    // escape sequences around HP-GL/2; anything else is another kind of data
    const bool text = (c >= 32 && c < 127) || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' ||
                      c == 0 || c == 3 || c == hr_kEsc || c == kHpglEof;
    if (text || r->bad_seen)
        return;
    r->bad_seen = 1;
    r->bad_byte = c;
    r->bad_at = r->pos - 1;
}

int hpgl_line(const HpglReader* r)
{
    // counted on from the place asked last (the reader only moves on), so
    // that naming the line of every command passed over stays linear
    const std::size_t to = r->pos < r->size ? r->pos : r->size;
    if (to < r->line_pos) {
        r->line_pos = 0;
        r->line_count = 1;
    }
    for (; r->line_pos < to; ++r->line_pos)
        r->line_count += r->data[r->line_pos] == '\n';
    return r->line_count;
}

void hpgl_free_params(HpglParam* list)
{
    while (list) {
        HpglParam* next = list->next;
        std::free(list->text);
        std::free(list);
        list = next;
    }
}

int hpgl_param_count(const HpglParam* list)
{
    int n = 0;
    for (; list; list = list->next)
        ++n;
    return n;
}

void hpgl_reset(HpglReader* r)
{
    r->pens.clear();
    r->apertures.clear();
    r->sub.clear();
    r->subs.clear();
    r->relative = r->pen_down = r->poly_mode = 0;
    r->new_path = 1;
    r->edge_drawn = r->drawing = r->ip_two = r->seen_sc = r->empty_rect = 0;
    r->pen_up = 1;
    r->pe_absolute_next = 0;
    r->pe_fraction = 0;
    r->terminator = 3;
    r->pen = 1;
    r->pen_index = -1;
    r->scaling = 0;
    r->win_xmin = 254;
    r->win_ymin = 254;
    r->win_xmax = 10922;
    r->win_ymax = 8382;
    r->attr = 0;
    r->rotation = 0;
    r->width_unit = 0;
    r->cur_x = r->cur_y = 0;
    r->p1x = r->p1y = 254;
    r->p2x = r->sheet_p2x > 0 ? r->sheet_p2x : 10922;
    r->p2y = r->sheet_p2y > 0 ? r->sheet_p2y : 8382;
    r->page_x = r->page_y = 0;
    r->size_x = r->p2x - r->p1x;
    r->size_y = 0;
    char text[32] = "";
    ini_read("HPGL", "MaxTextHeight", "2.54", text, int(sizeof text));
    // a setting that is no positive number leaves the default
    double height = 0;
    r->max_text_height = field_parse_real(text, &height) && height > 0 ? height : 2.54;
    for (int pen = 1; pen <= 16; ++pen)
        r->pens.push_back(HpglPen{pen, double(pen + 10)});
}

void hpgl_reader_init(HpglReader* r, AppState* app, const unsigned char* data, std::size_t size)
{
    r->app = app;
    r->data = data;
    r->size = size;
    r->pos = 0;
    r->measuring = 0;
    r->ext_xmin = r->ext_ymin = r->ext_xmax = r->ext_ymax = 0;
    r->ext_set = r->not_fit = 0;
    r->not_fit_line = 0;
    r->user_scale = 0;
    r->user_factor = 1;
    r->user_off_x = r->user_off_y = 0;
    r->seen_in = 0;
    r->seen_ip = r->seen_ps = 0;
    r->sheet_p2x = r->sheet_p2y = 0;
    r->known_commands = 0;
    r->bad_seen = r->bad_byte = 0;
    r->bad_at = 0;
    r->cut = 0;
    r->bad_command[0] = '\0';
    r->bad_command_line = 0;
    r->command[0] = '\0';
    r->fault = ImportFault{};
    r->line_pos = 0;
    r->line_count = 1;
    // a new plot has no filled polygon for its voids yet: the one the plot
    // stream made last belongs to an earlier plot and may be gone with its
    // design
    ps_state()->current_poly = nullptr;
    hpgl_reset(r);
}

void hpgl_sheet_p2(int sheet, double* x, double* y)
{
    static const double kP2[kHpglSheets][2] = {
        {10922, 8382}, {17018, 10922}, {22098, 17018}, {34290, 22098}, {44450, 34290}};
    if (sheet < 0 || sheet >= kHpglSheets)
        sheet = 0;
    *x = kP2[sheet][0];
    *y = kP2[sheet][1];
}

double hpgl_reduce_angle(double angle)
{
    angle = angle > 0 ? angle_lower_to(angle, 360.0, 360.0) : angle_raise(angle, 360.0, -360.0);
    return angle;
}

// ---- the coordinate pipeline -----------------------------------------------------

void hpgl_user_to_plotter(HpglReader* r, double x, double y, double* px, double* py)
{
    if (r->scaling) {
        x = (x - r->win_xmin) * (r->p2x - r->p1x) / (r->win_xmax - r->win_xmin) + r->p1x;
        y = (y - r->win_ymin) * (r->p2y - r->p1y) / (r->win_ymax - r->win_ymin) + r->p1y;
    }
    int turns = r->rotation == 90 ? 1 : r->rotation == 180 ? 2 : r->rotation == 270 ? 3 : 0;
    if (turns) {
        double cx = (r->page_x + r->size_x) / 2, cy = (r->page_y + r->size_y) / 2;
        for (int i = 0; i < turns; ++i) {
            double dx = x - cx, dy = y - cy;
            x = cx - dy;
            y = cy + dx;
        }
    }
    *px = x;
    *py = y;
}

void hpgl_to_out(HpglReader* r, double px, double py, int drawn, double* ox, double* oy)
{
    // 64-bit arithmetic throughout: huge points only raise the flag
    double x = hr_round_away(px * 100000.0 / 1016.0), y = hr_round_away(py * 100000.0 / 1016.0);
    if (r->user_scale && !r->measuring) {
        x = hr_round_away((x - r->user_off_x) * r->user_factor);
        y = hr_round_away((y - r->user_off_y) * r->user_factor);
    }
    if ((std::fabs(x) > kHpglFitLimit || std::fabs(y) > kHpglFitLimit) && !r->not_fit) {
        r->not_fit = 1;
        r->not_fit_line = hpgl_line(r);
    }
    // what goes out stays within the database (the extents keep the data's
    // own, for the scale the driver suggests)
    const double out_x = std::fmax(-kHpglFitLimit, std::fmin(kHpglFitLimit, x));
    const double out_y = std::fmax(-kHpglFitLimit, std::fmin(kHpglFitLimit, y));
    if (drawn) {
        if (!r->ext_set) {
            r->ext_xmin = r->ext_xmax = x;
            r->ext_ymin = r->ext_ymax = y;
            r->ext_set = 1;
        } else {
            r->ext_xmin = std::fmin(r->ext_xmin, x);
            r->ext_xmax = std::fmax(r->ext_xmax, x);
            r->ext_ymin = std::fmin(r->ext_ymin, y);
            r->ext_ymax = std::fmax(r->ext_ymax, y);
        }
    }
    *ox = out_x;
    *oy = out_y;
}

// ---- pens and apertures --------------------------------------------------------------

int hpgl_width_dcode(HpglReader* r, double width)
{
    for (const HpglAperture& a : r->apertures)
        if (std::fabs(a.width - width) < kHpglTolerance)
            return apt_dcode_of_index(a.index);
    ApertureTable* table = r->app->apertures;
    double units = std::fmax(1.0, hr_round_away(width * 100000.0 / 1016.0)) * 127.0;
    Aperture* round = apt_create(1);
    if (!round)
        return -1;
    apt_set_size_x(round, std::int32_t(std::fmin(units, 715000000.0)));
    int index = apt_table_find(table, round);
    if (index < 0) {
        int wanted = r->pen - 1;
        if (wanted >= 0 && wanted < apt_table_capacity(table) && !apt_table_entry_defined(table, wanted)) {
            Aperture* held = round;
            round = nullptr;
            index = apt_table_set(table, wanted, &held) >= 0 ? wanted : -1;
        } else {
            index = apt_table_add(table, round);
        }
    }
    if (round)
        apt_delete(round);
    if (index < 0)
        return -1;
    r->apertures.push_back(HpglAperture{width, index});
    return apt_dcode_of_index(index);
}

int hpgl_pen_dcode(HpglReader* r)
{
    double width = hpgl_pen_width_units(r, r->width_unit ? 0.1 : 0.35);
    for (const HpglPen& p : r->pens)
        if (p.number == r->pen)
            width = p.width;
    int dcode = hpgl_width_dcode(r, width);
    r->pen_index = dcode >= 0 ? apt_index_of_dcode(dcode) : -1;
    return dcode;
}

// ---- pen movement ------------------------------------------------------------------------

namespace {

void hr_poly_add(HpglReader* r, double px, double py, int down)
{
    // leading pen-up moves only place the sub-polygon's first point
    bool only_moves = !r->sub.empty();
    for (const HpglPolyPoint& p : r->sub)
        only_moves = only_moves && !p.down;
    if (!down && only_moves) {
        r->sub.assign(1, HpglPolyPoint{px, py, 0});
        return;
    }
    if (!r->sub.empty()) {
        const HpglPolyPoint& last = r->sub.back();
        if (std::fabs(last.x - px) < kHpglTolerance && std::fabs(last.y - py) < kHpglTolerance)
            return;
    }
    r->sub.push_back(HpglPolyPoint{px, py, down});
}

} // namespace

void hpgl_pair(HpglReader* r, double x, double y)
{
    if (r->pen_down || r->poly_mode) {
        double cpx = 0, cpy = 0;
        hpgl_user_to_plotter(r, r->cur_x, r->cur_y, &cpx, &cpy);
        if (r->new_path) {
            r->new_path = 0;
            if (r->poly_mode) {
                // a sub-polygon of more than its first point is kept
                if (r->sub.size() > 1)
                    r->subs.push_back(r->sub);
                r->sub.clear();
                r->sub.push_back(HpglPolyPoint{cpx, cpy, 0});
            } else {
                double ox = 0, oy = 0;
                // the start of a drawn path counts as drawn
                hpgl_to_out(r, cpx, cpy, 1, &ox, &oy);
                if (!r->measuring)
                    fmt_move(r->app, ox, oy, hpgl_pen_dcode(r), r->attr);
            }
        }
        double px = 0, py = 0;
        hpgl_user_to_plotter(r, x, y, &px, &py);
        if (r->poly_mode) {
            hr_poly_add(r, px, py, r->pen_down);
            double ox = 0, oy = 0;
            hpgl_to_out(r, px, py, r->pen_down, &ox, &oy);
        } else {
            double ox = 0, oy = 0;
            hpgl_to_out(r, px, py, 1, &ox, &oy);
            if (!r->measuring)
                fmt_draw(r->app, ox, oy, hpgl_pen_dcode(r), r->attr);
        }
    }
    r->cur_x = x;
    r->cur_y = y;
}

// ---- the mnemonic loop ----------------------------------------------------------------------

namespace {

// Notes the first letters that begin no command: c alone (d < 0) or the
// mnemonic c d.
void hr_note_command(HpglReader* r, int c, int d)
{
    if (r->bad_command[0])
        return;
    r->bad_command[0] = char(c);
    r->bad_command[1] = d >= 0 ? char(d) : '\0';
    r->bad_command[2] = '\0';
    r->bad_command_line = hpgl_line(r);
}

// Skips the rest of an escape sequence after its ESC: a parameterised one
// ("%0B", "&l1O", "%-12345X") runs to its upper-case terminator, a device
// control (".(", ".I81;;17:") is ESC, a period and one character, any other
// is ESC and one character.
void hr_skip_escape(HpglReader* r)
{
    const int lead = hpgl_get(r);
    if (lead == '.') {
        hpgl_get(r);
        return;
    }
    if (lead < 0x21 || lead > 0x2F)
        return;
    for (int c = hpgl_get(r); c != kHpglEof; c = hpgl_get(r))
        if (c >= 0x40 && c <= 0x5E)
            return;
}

} // namespace

namespace {

// A PJL line ("@PJL ..." to its line feed), as print jobs carry them after
// the universal exit sequence: no HPGL. True when one was skipped.
bool hr_skip_pjl(HpglReader* r)
{
    static const char kPjl[] = "PJL";
    for (int k = 0; k < 3; ++k) {
        const std::size_t at = r->pos + std::size_t(k);
        if (at >= r->size || std::toupper(r->data[at]) != kPjl[k])
            return false;
    }
    for (int c = hpgl_get(r); c != kHpglEof && c != '\n'; c = hpgl_get(r)) {
    }
    return true;
}

} // namespace

void hpgl_run(HpglReader* r)
{
    for (int c = hpgl_get(r); c != kHpglEof; c = hpgl_get(r)) {
        if (c == hr_kEsc) {
            hr_skip_escape(r);
            continue;
        }
        if (c == '@' && hr_skip_pjl(r))
            continue;
        if (!hr_is_letter(c)) {
            hpgl_note_byte(r, c);
            // a parameter after the command's terminator belongs to none
            if (hr_is_digit(c) || c == '+' || c == '-' || c == '.' || c == ',' || c == '"') {
                r->command[0] = '\0';
                char what[64];
                std::snprintf(what, sizeof what, "\"%c\" stands outside any command", char(c));
                hpgl_fault(r, what);
            }
            continue;
        }
        int d = hpgl_peek(r);
        if (!hr_is_letter(d)) {
            // a letter is always the start of a two-letter mnemonic
            hr_note_command(r, c, -1);
            continue;
        }
        hpgl_get(r);
        char mnemonic[3] = {char(std::toupper(c)), char(std::toupper(d)), '\0'};
        std::memcpy(r->command, mnemonic, sizeof mnemonic);
        HpglHandler handler = hpgl_find_command(mnemonic);
        if (!handler) {
            // a command this reader does not know: its parameters are
            // skipped and the import lists it among the records passed over
            import_skip(hpgl_line(r), "the %s command was passed over", mnemonic);
            HpglParam* skipped = nullptr;
            hpgl_read_params(r, &skipped);
            hpgl_free_params(skipped);
            continue;
        }
        ++r->known_commands;
        handler(r);
        bool movement = !std::strcmp(mnemonic, "PA") || !std::strcmp(mnemonic, "PR") ||
                        !std::strcmp(mnemonic, "PD") || !std::strcmp(mnemonic, "PU") ||
                        !std::strcmp(mnemonic, "PE");
        if (!movement)
            r->new_path = 1;
    }
    r->command[0] = '\0';
}
