// Shape fonts: the text source form (.shp) and the compiled form (.shx).
// Each character's definition bytes are run as pen moves, vectors and arcs,
// and the pen's path is recorded as line and arc strokes of the FontRec's
// glyphs, in font units of 1/100 shape unit.
#include "display/text/font.h"

#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "model/records.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kShapeLineSize = 128;   // an SHP line of 127 characters and its NUL
constexpr int kShapeStackSize = 4;    // positions code 5 may save
constexpr int kShapeMaxDepth = 16;    // subshape references nested deeper fail the read
constexpr double kShapeUnit = 100.0;  // font units per shape unit
constexpr std::uint32_t kShapeFirst = 32, kShapeLast = 129;
constexpr double kShapeTinyChord = 1e-6;  // shorter bulge chords are plain moves
constexpr int kShapeFormatBig = 0, kShapeFormatIndexed = 1, kShapeFormatUnifont = 2;

struct ShapeIndexEntry {
    std::uint8_t number_lo, number_hi;
    std::uint16_t length;
};

// The reading context of one font load; a subshape runs on a copy.
struct ShapeReader {
    char line[kShapeLineSize];  // current SHP line, without its line feed
    int lines_read;
    int line_len, line_pos;
    int bytes_left;             // definition bytes still to be read
    int format;                 // kShapeFormat*
    int bytes_read;             // SHX bytes read since the start of the file
    int defs_start;             // SHX position of the first definition
    ShapeIndexEntry* index;     // indexed SHX: the shapes in file order
    int index_count, index_pos;
    int shape;                  // number of the shape being run
    int pen;                    // 1 down, 2 up
    double scale;
    double x, y;                // pen position, shape units
    int stack_depth;
    double stack[kShapeStackSize][2];  // saved positions, newest first
    AppState* state;
    FontRec* font;
    FontGlyph* glyph;           // null for a shape that is not kept
    GlyphStroke* stroke;        // stroke being drawn; null after a pen-up
    double unit;
    std::int32_t min_x, max_x;
    int first_x;                // set until the shape's first x is recorded
    std::FILE* file;
    int kind;                   // kFontShp or kFontShx
    long file_size;
    int depth;                  // subshape nesting of this copy
    int failed;                 // the read must fail (runaway nesting, bad length)
    int line_held;              // an SHP shape line waits in `line`
};

// ---- units and strokes ------------------------------------------------------

std::int32_t shape_font_units(const ShapeReader* r, double v)
{
    double u = v * r->unit;
    if (u >= 2147483647.0)
        return 2147483647;
    if (u <= -2147483647.0)
        return -2147483647;
    // values that are whole but for rounding noise (cos 90 degrees) stay whole
    double whole = std::round(u);
    if (std::fabs(u - whole) < 1e-6)
        return std::int32_t(whole);
    return std::int32_t(u);  // toward zero
}

void shape_record_x(ShapeReader* r, double x)
{
    std::int32_t fx = shape_font_units(r, x);
    if (r->first_x) {
        r->min_x = r->max_x = fx;
        r->first_x = 0;
        return;
    }
    r->min_x = std::min(r->min_x, fx);
    r->max_x = std::max(r->max_x, fx);
}

// A stroke of the kind for the shape's glyph: the current stroke when it
// holds fewer than two vertices (emptied), else a new one.
GlyphStroke* shape_start_stroke(ShapeReader* r, int kind)
{
    if (!r->glyph)
        return nullptr;
    if (r->stroke && vtx_count(r->stroke->vertices) < 2) {
        vtx_list_free(r->stroke->vertices, 0);
        r->stroke->kind = kind;
        return r->stroke;
    }
    r->stroke = font_glyph_add_stroke(r->glyph, kind);
    if (!r->stroke)
        r->failed = 1;
    return r->stroke;
}

void shape_append(ShapeReader* r, double x, double y)
{
    if (r->stroke && !vtx_append(r->stroke->vertices, shape_font_units(r, x), shape_font_units(r, y), 0))
        r->failed = 1;
}

// A new line stroke holding the current position, while the pen is down.
void shape_begin_line(ShapeReader* r)
{
    if (r->pen != 1 || !r->glyph)
        return;
    if (shape_start_stroke(r, kGlyphStrokeOpen))
        shape_append(r, r->x, r->y);
}

void shape_pen_down(ShapeReader* r)
{
    r->pen = 1;
    shape_begin_line(r);
    shape_record_x(r, r->x);
}

// Vectors and displacements: a line to the new position while the pen is down.
void shape_move_to(ShapeReader* r, double nx, double ny)
{
    if (r->pen == 1 && r->glyph) {
        if (!r->stroke || r->stroke->kind != kGlyphStrokeOpen)
            shape_begin_line(r);
        shape_append(r, nx, ny);
    }
    r->x = nx;
    r->y = ny;
    shape_record_x(r, nx);
}

double shape_norm_deg(double a)
{
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}

// Widens the x extent by an arc running counter-clockwise from a0 over sweep degrees.
void shape_record_arc_x(ShapeReader* r, double cx, double radius, double a0, double sweep)
{
    auto at = [&](double deg) { shape_record_x(r, cx + radius * std::cos(deg * M_PI / 180.0)); };
    at(a0);
    at(a0 + sweep);
    for (double edge : {0.0, 180.0}) {
        double d = shape_norm_deg(edge - a0);
        if (d <= sweep)
            at(edge);
    }
}

// One arc stroke {centre, start, end}, counter-clockwise from start to end.
void shape_store_arc(ShapeReader* r, double cx, double cy, double sx, double sy, double ex, double ey)
{
    if (r->pen != 1 || !r->glyph)
        return;
    if (!shape_start_stroke(r, kGlyphStrokeArc))
        return;
    ListHead* v = r->stroke->vertices;
    if (!vtx_append(v, shape_font_units(r, cx), shape_font_units(r, cy), 0) ||
        !vtx_append(v, shape_font_units(r, sx), shape_font_units(r, sy), 0) ||
        !vtx_append(v, shape_font_units(r, ex), shape_font_units(r, ey), 0))
        r->failed = 1;
    if (vtx_count(v) < 3) {
        // too small to keep its three points apart in font units: a segment
        vtx_list_free(v, 0);
        r->stroke->kind = kGlyphStrokeOpen;
        shape_append(r, sx, sy);
        shape_append(r, ex, ey);
    }
}

// An arc about (cx, cy) from the current position, at angle a0, over sweep
// degrees, counter-clockwise when ccw, ending at (ex, ey), where the pen goes.
void shape_arc(ShapeReader* r, double cx, double cy, double radius, double a0, double sweep, bool ccw, double ex,
               double ey)
{
    double sx = r->x, sy = r->y;
    shape_record_arc_x(r, cx, radius, ccw ? a0 : a0 - sweep, sweep);
    if (ccw)
        shape_store_arc(r, cx, cy, sx, sy, ex, ey);
    else
        shape_store_arc(r, cx, cy, ex, ey, sx, sy);
    r->x = ex;
    r->y = ey;
    r->stroke = nullptr;
    shape_begin_line(r);
}

double shape_cos(double deg)
{
    return std::cos(deg * M_PI / 180.0);
}

double shape_sin(double deg)
{
    return std::sin(deg * M_PI / 180.0);
}

// Arcs starting at angle a0 (degrees) of the circle through the current
// position; a full circle is stored as two half arcs.
void shape_arc_from(ShapeReader* r, double radius, double a0, double sweep, bool ccw, bool full)
{
    if (radius <= 0)
        return;
    double cx = r->x - radius * shape_cos(a0);
    double cy = r->y - radius * shape_sin(a0);
    if (full) {
        double sx = r->x, sy = r->y;
        double half = ccw ? a0 + 180.0 : a0 - 180.0;
        shape_arc(r, cx, cy, radius, a0, 180.0, ccw, cx + radius * shape_cos(half), cy + radius * shape_sin(half));
        shape_arc(r, cx, cy, radius, half, 180.0, ccw, sx, sy);
        return;
    }
    double a1 = ccw ? a0 + sweep : a0 - sweep;
    shape_arc(r, cx, cy, radius, a0, sweep, ccw, cx + radius * shape_cos(a1), cy + radius * shape_sin(a1));
}

// Bulge arc to the displacement (dx, dy), already scaled; bulge / 127 is the
// arc's height as a share of half the chord, positive counter-clockwise.
void shape_bulge(ShapeReader* r, double dx, double dy, int bulge)
{
    double chord = std::hypot(dx, dy);
    double ex = r->x + dx, ey = r->y + dy;
    if (chord < kShapeTinyChord) {
        r->x = ex;
        r->y = ey;
        return;
    }
    double h = double(bulge) / 127.0 * chord / 2.0;
    // the arc's middle lies right of the chord for a counter-clockwise arc
    double mx = r->x + dx / 2 + h * dy / chord;
    double my = r->y + dy / 2 - h * dx / chord;
    double ax = r->x, ay = r->y;
    double d = 2 * (ax * (my - ey) + mx * (ey - ay) + ex * (ay - my));
    if (bulge == 0 || std::fabs(d) < 1e-12 * std::max(1.0, chord * chord)) {
        shape_move_to(r, ex, ey);
        return;
    }
    double a2 = ax * ax + ay * ay, m2 = mx * mx + my * my, e2 = ex * ex + ey * ey;
    double cx = (a2 * (my - ey) + m2 * (ey - ay) + e2 * (ay - my)) / d;
    double cy = (a2 * (ex - mx) + m2 * (ax - ex) + e2 * (mx - ax)) / d;
    double radius = std::hypot(ax - cx, ay - cy);
    double a0 = std::atan2(ay - cy, ax - cx) * 180.0 / M_PI;
    double a1 = std::atan2(ey - cy, ex - cx) * 180.0 / M_PI;
    bool ccw = bulge > 0;
    double sweep = ccw ? shape_norm_deg(a1 - a0) : shape_norm_deg(a0 - a1);
    shape_arc(r, cx, cy, radius, a0, sweep, ccw, ex, ey);
}

void shape_stack_message(ShapeReader* r)
{
    char text[96];
    str_format(text, sizeof text, "Position stack overflow in shape %d", r->shape);
    ui_message_box_style(r->state, text, "Error processing .shp file", plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// ---- definition bytes -------------------------------------------------------

bool shape_is_separator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '(' || c == ')' || c == '\r';
}

// Reads the next SHP line into `line`; a longer line's rest is dropped.
bool shape_read_line(ShapeReader* r)
{
    if (!std::fgets(r->line, sizeof r->line, r->file))
        return false;
    std::size_t n = std::strlen(r->line);
    if (n > 0 && r->line[n - 1] == '\n')
        r->line[--n] = 0;
    else if (n == sizeof r->line - 1) {
        int c;
        while ((c = std::fgetc(r->file)) != EOF && c != '\n') {
        }
    }
    while (n > 0 && r->line[n - 1] == '\r')
        r->line[--n] = 0;
    r->line_len = int(n);
    r->line_pos = 0;
    ++r->lines_read;
    return true;
}

// A token of the current line: hexadecimal when it begins with 0, else
// decimal, after an optional sign. False at the line's end or a ';'.
bool shape_line_token(ShapeReader* r, int* value)
{
    while (r->line_pos < r->line_len && shape_is_separator(r->line[r->line_pos]))
        ++r->line_pos;
    if (r->line_pos >= r->line_len || r->line[r->line_pos] == ';')
        return false;
    char token[kShapeLineSize];
    int n = 0;
    while (r->line_pos < r->line_len && !shape_is_separator(r->line[r->line_pos]) && r->line[r->line_pos] != ';')
        token[n++] = r->line[r->line_pos++];
    token[n] = 0;
    const char* p = token;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    long v = std::strtol(p, nullptr, *p == '0' ? 16 : 10);
    v = std::clamp(v, -65535L, 65535L);
    *value = int(negative ? -v : v);
    return true;
}

// A token of the definition, going on to further lines; stops before the
// next shape's '*' line, which stays held for the shape search.
bool shape_token(ShapeReader* r, int* value)
{
    for (;;) {
        if (r->line_held)
            return false;
        if (shape_line_token(r, value))
            return true;
        if (!shape_read_line(r))
            return false;
        if (r->line[0] == '*') {
            r->line_held = 1;
            return false;
        }
    }
}

// The next definition value; false when the definition is used up.
bool shape_next(ShapeReader* r, int* value, bool is_signed)
{
    if (r->bytes_left <= 0 || r->failed)
        return false;
    if (r->kind == kFontShx) {
        int c = std::fgetc(r->file);
        if (c == EOF) {
            r->bytes_left = 0;
            return false;
        }
        ++r->bytes_read;
        --r->bytes_left;
        *value = is_signed && c > 127 ? c - 256 : c;
        return true;
    }
    if (!shape_token(r, value)) {
        r->bytes_left = 0;
        return false;
    }
    --r->bytes_left;
    return true;
}

// Skips the next code's bytes (code 14: a code for vertical text only).
void shape_skip_code(ShapeReader* r, int code)
{
    int v = 0, a = 0, b = 0;
    switch (code) {
    case 3:
    case 4:
        shape_next(r, &v, false);
        break;
    case 7:
        shape_next(r, &v, false);
        if (r->format == kShapeFormatUnifont)
            shape_next(r, &v, false);
        break;
    case 8:
    case 10:
        shape_next(r, &v, true);
        shape_next(r, &v, true);
        break;
    case 11:
        for (int i = 0; i < 5; ++i)
            shape_next(r, &v, false);
        break;
    case 12:
        for (int i = 0; i < 3; ++i)
            shape_next(r, &v, true);
        break;
    case 9:
        while (shape_next(r, &a, true) && shape_next(r, &b, true) && (a || b)) {
        }
        break;
    case 13:
        while (shape_next(r, &a, true) && shape_next(r, &b, true) && (a || b))
            shape_next(r, &v, true);
        break;
    default:
        break;
    }
}

bool shape_run_subshape(ShapeReader* r, int number);

// The 16 standard vector directions, counter-clockwise from +x.
constexpr double kShapeDirections[16][2] = {
    {1, 0},   {1, 0.5},   {1, 1},   {0.5, 1},   {0, 1},  {-0.5, 1},  {-1, 1}, {-1, 0.5},
    {-1, 0},  {-1, -0.5}, {-1, -1}, {-0.5, -1}, {0, -1}, {0.5, -1},  {1, -1}, {1, -0.5},
};

void shape_octant_arc(ShapeReader* r, double radius, int octant, int start_offset, int end_offset)
{
    bool ccw = octant >= 0;
    int mag = std::abs(octant);
    int s = (mag >> 4) & 7;
    int n = mag & 7 ? mag & 7 : 8;
    constexpr double k = 45.0 / 256.0;
    double a0 = s * 45.0 + start_offset * k;
    double a1;
    if (ccw)
        a1 = end_offset ? (s + n - 1) * 45.0 + end_offset * k : (s + n) * 45.0;
    else
        a1 = end_offset ? (s - n + 1) * 45.0 + end_offset * k : (s - n) * 45.0;
    bool full = n == 8 && start_offset == 0 && end_offset == 0;
    double sweep = ccw ? a1 - a0 : a0 - a1;
    sweep = shape_norm_deg(sweep);
    if (sweep == 0)
        sweep = 360.0;
    shape_arc_from(r, radius * r->scale, a0, sweep, ccw, full);
}

// Runs the definition bytes of one shape; zero bytes at its start are skipped.
int font_shape_interpret(ShapeReader* r)
{
    int code = 0;
    bool leading = true;
    while (!r->failed && shape_next(r, &code, false)) {
        code &= 0xff;
        if (code == 0 && leading)
            continue;
        leading = false;
        int a = 0, b = 0, c = 0, d = 0, e = 0;
        switch (code) {
        case 0:
            return 1;
        case 1:
            shape_pen_down(r);
            break;
        case 2:
            r->pen = 2;
            r->stroke = nullptr;
            break;
        case 3:
            if (shape_next(r, &a, false) && a)
                r->scale /= a;
            break;
        case 4:
            if (shape_next(r, &a, false) && a)
                r->scale *= a;
            break;
        case 5:
            if (r->stack_depth >= kShapeStackSize) {
                shape_stack_message(r);
                break;
            }
            std::memmove(r->stack[1], r->stack[0], sizeof r->stack[0] * std::size_t(r->stack_depth));
            r->stack[0][0] = r->x;
            r->stack[0][1] = r->y;
            ++r->stack_depth;
            break;
        case 6:
            if (r->stack_depth == 0) {
                shape_stack_message(r);
                break;
            }
            r->x = r->stack[0][0];
            r->y = r->stack[0][1];
            --r->stack_depth;
            std::memmove(r->stack[0], r->stack[1], sizeof r->stack[0] * std::size_t(r->stack_depth));
            r->stroke = nullptr;
            shape_begin_line(r);
            break;
        case 7: {
            if (!shape_next(r, &a, false))
                break;
            int number = a;
            if (r->format == kShapeFormatUnifont && shape_next(r, &b, false))
                number = (a & 0xff) << 8 | (b & 0xff);
            shape_run_subshape(r, number);
            break;
        }
        case 8:
            if (shape_next(r, &a, true) && shape_next(r, &b, true))
                shape_move_to(r, r->x + a * r->scale, r->y + b * r->scale);
            break;
        case 9:
            while (shape_next(r, &a, true) && shape_next(r, &b, true) && (a || b))
                shape_move_to(r, r->x + a * r->scale, r->y + b * r->scale);
            break;
        case 10:
            if (shape_next(r, &a, false) && shape_next(r, &b, true))
                shape_octant_arc(r, a, b, 0, 0);
            break;
        case 11:
            if (shape_next(r, &a, false) && shape_next(r, &b, false) && shape_next(r, &c, false) &&
                shape_next(r, &d, false) && shape_next(r, &e, true))
                shape_octant_arc(r, double(c) * 256 + d, e, a, b);
            break;
        case 12:
            if (shape_next(r, &a, true) && shape_next(r, &b, true) && shape_next(r, &c, true))
                shape_bulge(r, a * r->scale, b * r->scale, c);
            break;
        case 13:
            while (shape_next(r, &a, true) && shape_next(r, &b, true) && (a || b))
                if (shape_next(r, &c, true))
                    shape_bulge(r, a * r->scale, b * r->scale, c);
            break;
        case 14:
            if (shape_next(r, &a, false))
                shape_skip_code(r, a & 0xff);
            break;
        case 15:
            break;
        default: {
            double len = (code >> 4) * r->scale;
            const double* dir = kShapeDirections[code & 15];
            shape_move_to(r, r->x + len * dir[0], r->y + len * dir[1]);
            break;
        }
        }
    }
    return r->failed ? 0 : 1;
}

// Runs one shape's definition of `length` bytes into `glyph` (null: not kept).
void shape_run(ShapeReader* r, int number, int length, FontGlyph* glyph)
{
    r->shape = number;
    r->x = r->y = 0;
    r->first_x = 1;
    r->min_x = r->max_x = 0;
    r->glyph = glyph;
    r->stroke = nullptr;
    r->bytes_left = length;
    shape_pen_down(r);
    int v = 0;
    if (r->kind == kFontShx) {
        // a compiled shape begins with its name, ended by a 0 byte
        while (shape_next(r, &v, false) && v != 0) {
        }
    }
    font_shape_interpret(r);
    if (glyph) {
        // positions saturate at the int range: so does their span
        glyph->advance = std::int32_t(std::min<long long>(2147483647LL, (long long)r->max_x - r->min_x));
        if (r->kind == kFontShx) {
            // strokes of fewer than two vertices are dropped
            GlyphStroke* keep_first = nullptr;
            GlyphStroke* keep_last = nullptr;
            for (GlyphStroke* s = glyph->first_stroke; s;) {
                GlyphStroke* next = s->next;
                s->next = nullptr;
                if (vtx_count(s->vertices) < 2) {
                    vtx_list_free(s->vertices, 1);
                    std::free(s);
                } else {
                    (keep_last ? keep_last->next : keep_first) = s;
                    keep_last = s;
                }
                s = next;
            }
            glyph->first_stroke = keep_first;
            glyph->last_stroke = keep_last;
        }
    }
    r->stroke = nullptr;
}

// ---- SHP --------------------------------------------------------------------

bool shape_name_is(const char* field, const char* name)
{
    return str_icompare(field, name) == 0;
}

// Parses the held '*' line: number and length; false for a line that is not one.
bool shape_parse_header_line(ShapeReader* r, int* number, int* length)
{
    char field[kShapeLineSize];
    int n = 0;
    for (int i = 0; i < r->line_len && r->line[i] != ',' && n < kShapeLineSize - 1; ++i)
        field[n++] = r->line[i];
    while (n > 0 && (field[n - 1] == ' ' || field[n - 1] == '\t'))
        --n;
    field[n] = 0;
    static const struct {
        const char* name;
        int number;
    } specials[] = {{"*Degree_Sign", 127}, {"*Plus_Or_Minus_Sign", 128}, {"*Diameter_Symbol", 129}};
    *number = -1;
    for (const auto& s : specials)
        if (shape_name_is(field, s.name))
            *number = s.number;
    if (*number >= 0) {
        r->line_pos = std::min(r->line_len, n);
    } else {
        r->line_pos = 1;
        if (!shape_line_token(r, number))
            return false;
    }
    if (!shape_line_token(r, length))
        return false;
    return true;
}

// Finds the next shape line; false at the end of the file.
bool shape_next_header(ShapeReader* r)
{
    if (r->line_held) {
        r->line_held = 0;
        return true;
    }
    while (shape_read_line(r))
        if (r->line[0] == '*')
            return true;
    return false;
}

// "Simplex 1.0  (C) 01/02/93" gives "Simplex 1.0 (SHP)".
std::string shape_shp_name(const char* rest)
{
    std::string s = rest;
    std::size_t cut = std::min(s.find("  "), s.find(" Font"));
    if (cut != std::string::npos)
        s.resize(cut);
    if (s.size() >= 8) {
        auto dg = [&](std::size_t i) { return std::isdigit(static_cast<unsigned char>(s[i])) != 0; };
        for (std::size_t i = 0; i + 8 <= s.size(); ++i)
            if (dg(i) && dg(i + 1) && s[i + 2] == '/' && dg(i + 3) && dg(i + 4) && s[i + 5] == '/' && dg(i + 6) &&
                dg(i + 7)) {
                s.resize(i);
                while (!s.empty() && s.back() == ' ')
                    s.pop_back();
                break;
            }
    }
    return s + " (SHP)";
}

bool shape_read_shp(ShapeReader* r)
{
    r->format = kShapeFormatIndexed;
    if (!shape_read_line(r))
        return false;
    if (std::strncmp(r->line, "*BIGFONT", 8) == 0)
        return false;
    int info_number = 0, info_length = 0;
    r->line_pos = r->line[0] == '*' ? 1 : 0;
    if (!shape_line_token(r, &info_number) || !shape_line_token(r, &info_length))
        return false;
    while (r->line_pos < r->line_len && shape_is_separator(r->line[r->line_pos]))
        ++r->line_pos;
    if (!r->font->face_name) {
        std::string name = shape_shp_name(r->line + r->line_pos);
        if (!font_set_face_name(r->font, name.c_str()))
            return false;
    }
    int above = 0, below = 0, modes = 0;
    if (!shape_read_line(r) || !shape_line_token(r, &above) || !shape_line_token(r, &below))
        return false;
    shape_line_token(r, &modes);  // read, not used
    if (!font_init(r->font, nullptr, nullptr, kShapeFirst, kShapeLast, 32, above * 100, below * 100, kFontTableSet))
        return false;
    r->line_pos = r->line_len;
    while (!r->failed && shape_next_header(r)) {
        int number = 0, length = 0;
        if (!shape_parse_header_line(r, &number, &length))
            continue;
        r->line_pos = r->line_len;  // the definition starts on the next line
        FontGlyph* glyph = nullptr;
        if (number >= int(kShapeFirst) && number <= int(kShapeLast)) {
            glyph = font_glyph_init(r->font, std::uint32_t(number), 0);
            if (!glyph)
                return false;
        }
        if (length > 0)
            shape_run(r, number, length, glyph);
        else if (glyph)
            glyph->advance = 0;
    }
    return !r->failed;
}

// ---- SHX --------------------------------------------------------------------

bool shape_read_byte(ShapeReader* r, int* v)
{
    int c = std::fgetc(r->file);
    if (c == EOF)
        return false;
    ++r->bytes_read;
    *v = c;
    return true;
}

bool shape_read_u16(ShapeReader* r, int* v)
{
    int lo = 0, hi = 0;
    if (!shape_read_byte(r, &lo) || !shape_read_byte(r, &hi))
        return false;
    *v = lo | hi << 8;
    return true;
}

// Whether `length` bytes remain in the file from the reading position.
bool shape_fits(const ShapeReader* r, long length)
{
    return length >= 0 && length <= r->file_size - r->bytes_read;
}

bool shape_seek(ShapeReader* r, long pos)
{
    if (std::fseek(r->file, pos, SEEK_SET) != 0)
        return false;
    r->bytes_read = int(pos);
    return true;
}

// Matches d{1,2}/d{1,2}/dd at p within 8 characters.
bool shape_date_at(const std::string& s, std::size_t p)
{
    auto digits = [&](std::size_t& i) {
        std::size_t start = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i;
        return i - start;
    };
    std::size_t i = p;
    std::size_t a = digits(i);
    if (a < 1 || a > 2 || i >= s.size() || s[i] != '/')
        return false;
    ++i;
    std::size_t b = digits(i);
    if (b < 1 || b > 2 || i >= s.size() || s[i] != '/')
        return false;
    ++i;
    std::size_t c = digits(i);
    return c == 2 && i - p <= 8;
}

std::string shape_shx_name(const char* description, const char* file_name)
{
    std::string s = description;
    std::size_t cut = std::string::npos;
    for (const char* stop : {"Font", "font", " for", ".shx", ".SHX", "(C)", "(c)", "Copr.", "  ", ","})
        cut = std::min(cut, s.find(stop));
    if (cut != std::string::npos)
        s.resize(cut);
    for (std::size_t p = 0; p < s.size(); ++p)
        if (shape_date_at(s, p)) {
            s.resize(p);
            while (!s.empty() && s.back() == ' ')
                s.pop_back();
            break;
        }
    std::string clean;
    for (char ch : s)
        if (static_cast<unsigned char>(ch) >= 32 && ch != 127)
            clean += ch;
    s = clean;
    for (const char* word : {"Extended", "Spacing", "Monospaced", "Mil-"}) {
        std::size_t at = s.find(word);
        if (at == std::string::npos)
            continue;
        std::size_t after = at + std::strlen(word);
        while (after < s.size() && s[after] == ' ')
            ++after;
        if (after < s.size())
            s = s.substr(after);
    }
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    if (s.empty())
        s = file_name ? file_name : "";
    return s + " (SHX)";
}

// The font-information shape: description, above, below, modes, and more.
bool shape_read_shx_info(ShapeReader* r, int length)
{
    if (length < 1 || !shape_fits(r, length))
        return false;
    std::string def(std::size_t(length), '\0');
    if (std::fread(def.data(), 1, std::size_t(length), r->file) != std::size_t(length))
        return false;
    r->bytes_read += length;
    std::size_t end = def.find('\0');
    if (end == std::string::npos || end + 3 > def.size())
        return false;
    auto above = static_cast<unsigned char>(def[end + 1]);
    auto below = static_cast<unsigned char>(def[end + 2]);
    if (!r->font->face_name) {
        std::string name = shape_shx_name(def.c_str(), r->font->file_name);
        if (!font_set_face_name(r->font, name.c_str()))
            return false;
    }
    return font_init(r->font, nullptr, nullptr, kShapeFirst, kShapeLast, 32, above * 100, below * 100,
                     kFontTableSet) != nullptr;
}

// Runs or skips one SHX shape whose definition starts at the reading position.
bool shape_shx_shape(ShapeReader* r, int number, int length)
{
    if (!shape_fits(r, length))
        return false;
    long next = long(r->bytes_read) + length;
    if ((number >> 8) == 0 && number >= int(kShapeFirst) && number <= int(kShapeLast)) {
        FontGlyph* glyph = font_glyph_init(r->font, std::uint32_t(number), 0);
        if (!glyph)
            return false;
        shape_run(r, number, length, glyph);
        if (r->failed)
            return false;
    }
    return shape_seek(r, next);
}

bool shape_read_shx(ShapeReader* r)
{
    char header[kShapeLineSize + 1];
    int n = 0, c = 0;
    while (n < kShapeLineSize && shape_read_byte(r, &c)) {
        if (c == '\n')
            break;
        header[n++] = char(c);
    }
    header[n] = 0;
    for (int i = 0; i < n; ++i)
        if (header[i] == '\r') {
            header[i] = 0;
            break;
        }
    static const struct {
        const char* word;
        int format;
    } words[] = {{"shapes 1.0", kShapeFormatIndexed},
                 {"shapes 1.1", kShapeFormatIndexed},
                 {"unifont 1.0", kShapeFormatUnifont},
                 {"bigfont 1.0", kShapeFormatBig}};
    r->format = kShapeFormatUnifont;
    const char* first_at = nullptr;
    for (const auto& w : words)
        if (const char* at = std::strstr(header, w.word); at && (!first_at || at < first_at)) {
            first_at = at;
            r->format = w.format;
        }
    if (r->format == kShapeFormatBig)
        return false;
    // the header text's end-of-text mark
    int mark = 0;
    long after_text = r->bytes_read;
    if (!shape_read_byte(r, &mark) || mark != 0x1a)
        shape_seek(r, after_text);

    if (r->format == kShapeFormatIndexed) {
        int first = 0, last = 0, count = 0;
        if (!shape_read_u16(r, &first) || !shape_read_u16(r, &last) || !shape_read_u16(r, &count))
            return false;
        if (count < 1 || !shape_fits(r, long(count) * 4))
            return false;
        r->index = static_cast<ShapeIndexEntry*>(std::calloc(std::size_t(count), sizeof(ShapeIndexEntry)));
        if (!r->index)
            return false;
        r->index_count = count;
        for (int i = 0; i < count; ++i) {
            int number = 0, length = 0;
            if (!shape_read_u16(r, &number) || !shape_read_u16(r, &length))
                return false;
            r->index[i] = {std::uint8_t(number & 0xff), std::uint8_t(number >> 8), std::uint16_t(length)};
        }
        r->defs_start = r->bytes_read;
        if (!shape_read_shx_info(r, r->index[0].length))
            return false;
        for (r->index_pos = 1; r->index_pos < r->index_count; ++r->index_pos) {
            const ShapeIndexEntry& e = r->index[r->index_pos];
            if (!shape_shx_shape(r, e.number_lo | e.number_hi << 8, e.length))
                return false;
        }
        return true;
    }

    int count_lo = 0, count_hi = 0, info_length = 0;
    if (!shape_read_u16(r, &count_lo) || !shape_read_u16(r, &count_hi) || !shape_read_u16(r, &info_length))
        return false;
    if (!shape_read_shx_info(r, info_length))
        return false;
    r->defs_start = r->bytes_read;
    int number = 0, length = 0;
    while (shape_read_u16(r, &number) && shape_read_u16(r, &length))
        if (!shape_shx_shape(r, number, length))
            return false;
    return true;
}

// ---- subshapes --------------------------------------------------------------

// Positions the copy at the definition of shape `number`.
bool shape_locate(ShapeReader* r, int number)
{
    if (r->kind == kFontShp) {
        std::rewind(r->file);
        r->lines_read = 0;
        r->line_held = 0;
        if (!shape_read_line(r))  // the font-information line
            return false;
        while (shape_read_line(r)) {
            if (r->line[0] != '*')
                continue;
            int n = 0, length = 0;
            if (shape_parse_header_line(r, &n, &length) && n == number) {
                r->line_pos = r->line_len;
                r->bytes_left = length;
                return true;
            }
        }
        return false;
    }
    if (r->format == kShapeFormatIndexed) {
        long pos = r->defs_start;
        for (int i = 0; i < r->index_count; ++i) {
            const ShapeIndexEntry& e = r->index[i];
            if ((e.number_lo | e.number_hi << 8) == number && i > 0) {
                r->bytes_left = e.length;
                return shape_seek(r, pos);
            }
            pos += e.length;
        }
        return false;
    }
    long pos = r->defs_start;
    for (;;) {
        if (!shape_seek(r, pos))
            return false;
        int n = 0, length = 0;
        if (!shape_read_u16(r, &n) || !shape_read_u16(r, &length))
            return false;
        if (n == number) {
            r->bytes_left = length;
            return true;
        }
        pos += 4 + length;
    }
}

bool shape_run_subshape(ShapeReader* r, int number)
{
    if (r->depth >= kShapeMaxDepth) {
        // a shape that refers to itself, directly or round a chain
        r->failed = 1;
        r->bytes_left = 0;
        return false;
    }
    long resume = std::ftell(r->file);
    ShapeReader sub = *r;
    sub.depth = r->depth + 1;
    if (shape_locate(&sub, number)) {
        sub.shape = number;
        int v = 0;
        if (sub.kind == kFontShx)
            while (sub.bytes_left > 0 && shape_next(&sub, &v, false) && v != 0) {
            }
        font_shape_interpret(&sub);
    }
    r->pen = sub.pen;
    r->scale = sub.scale;
    r->x = sub.x;
    r->y = sub.y;
    r->stack_depth = sub.stack_depth;
    std::memcpy(r->stack, sub.stack, sizeof r->stack);
    r->stroke = sub.stroke;
    r->min_x = sub.min_x;
    r->max_x = sub.max_x;
    r->first_x = sub.first_x;
    r->failed = sub.failed;
    std::fseek(r->file, resume, SEEK_SET);
    return !r->failed;
}

}  // namespace

int font_acad_dir(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    ini_read("Preferences", "AcadFontDir", "", buffer, size);
    int len = int(std::strlen(buffer));
    if (len > 0 && buffer[len - 1] != '/' && buffer[len - 1] != '\\' && len + 1 < size) {
        buffer[len++] = '/';
        buffer[len] = 0;
    }
    return len;
}

int font_shape_read(AppState* state, FontRec* font)
{
    if (!font)
        return 0;
    font->state = std::uint8_t(font->state & ~kFontLoaded);
    auto* r = static_cast<ShapeReader*>(std::calloc(1, sizeof(ShapeReader)));
    if (!r) {
        font->state |= kFontReadFailed;
        return 0;
    }
    r->kind = font_type_of_file(font->file_name);
    r->pen = 2;
    r->scale = 1.0;
    r->unit = kShapeUnit;
    r->state = state;
    r->font = font;

    // the folders in turn, each only when it differs from the one before
    std::string dirs[5];
    int n = 0;
    auto add = [&](const char* dir) {
        std::string d = dir ? dir : "";
        while (!d.empty() && (d.back() == '/' || d.back() == '\\'))
            d.pop_back();
        if (d.empty() || (n > 0 && dirs[n - 1] == d))
            return;
        dirs[n++] = d;
    };
    char cwd[kPathSize] = "";
    path_current_dir(cwd);
    add(cwd);
    char acad[kPathSize] = "";
    if (font_acad_dir(acad, sizeof acad) > 0)
        add(acad);
    add(path_program_dir());
    add(path_startup_dir());
    add(path_home_dir());

    const char* mode = r->kind == kFontShx ? "rb" : "r";
    for (int i = 0; i < n && !r->file; ++i)
        r->file = font_open_in(dirs[i].c_str(), font->file_name, mode);
    if (!r->file) {
        font->state |= kFontNotFound;
        std::free(r);
        return 0;
    }
    if (std::fseek(r->file, 0, SEEK_END) == 0)
        r->file_size = std::ftell(r->file);
    std::rewind(r->file);

    bool ok = r->kind == kFontShx ? shape_read_shx(r) : shape_read_shp(r);
    std::fclose(r->file);
    std::free(r->index);
    std::free(r);
    if (!ok) {
        font->state = std::uint8_t(font->state | kFontReadFailed);
        return 0;
    }
    font->state |= kFontLoaded;
    font_measure_capital(state, font);
    return 1;
}
