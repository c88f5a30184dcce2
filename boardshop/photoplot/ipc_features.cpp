// IPC-D-350 feature records (lines, circles, arcs, polygons, texts) and the
// aperture definition blocks built from them: the dedicated forms of the
// simple shapes and the outline form of every other shape.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/ipc_feature.h"
#include "photoplot/photoplot.h"

namespace {

constexpr int kIfeLine = 1, kIfeRect = 2, kIfeCircle = 4, kIfeArc = 8, kIfeText = 16, kIfePoly = 32;
// Tested on each item's flags by ipc_define_outline, which switches the image polarity whenever
// the flag changes between neighbouring items.
constexpr int kIfeNegative = 0x02;
constexpr int kIfeRoundEnds = 0x80;
// Half the cosine of 45 degrees: times the outer diameter it gives the x and y at which a diagonal
// meets the outer circle.
constexpr double kIfeThermalDiagonal = 0.35355;  // half the diagonal of a unit square

// pair numbers that start a continuation card before every second pair
// from the third on: 0, 1, 2, 1, 2 ...
int ife_pair(int i) { return i < 2 ? i : (i % 2 == 0 ? 2 : 1); }

// Opens an aperture block that ife_end must close. The D-code is padded with zeros to four digits,
// so 12 starts the record with 222D0012.
int ife_header(AppState* app, std::FILE* file, int dcode)
{
    char text[60];
    str_format(text, int(sizeof text), "222D%04d                      X     0000Y     0000", dcode);
    return ipc_write_record(app, file, text);
}

int ife_end(AppState* app, std::FILE* file) { return ipc_write_record(app, file, "299"); }

// The polarity holds for the records that follow, so code that switches to negative has to switch
// back before its block ends.
int ife_image(AppState* app, std::FILE* file, int negative)
{
    return ipc_write_record(app, file, negative ? "P  IMAGE NCON NEG" : "P  IMAGE NCON POS");
}

// a disc of the outer diameter, then clear drawing and the inner disc
void ife_ring(AppState* app, std::FILE* file, std::int32_t outer, std::int32_t inner)
{
    // The order matters: the hole exists only because the inner disc is drawn clear over the outer
    // one. The image is still negative on return; the thermal uses that for its gaps, while the
    // donut and the target switch back at once.
    ipc_write_circle_record(app, file, 0, 0, outer);
    ife_image(app, file, 1);
    ipc_write_circle_record(app, file, 0, 0, inner);
}

void ife_subject_dcode(int dcode)
{
    char text[40];
    str_format(text, int(sizeof text), "aperture D%d", dcode);
    ipc_set_subject(text);
}

// the thermal's dedicated form draws its gaps on the diagonals: only right
// when the gaps lie there
int ife_thermal_diagonal(Aperture* aperture)
{
    // Other aperture types pass, and the cast below is valid only after this test.
    if (apt_type(aperture) != kAptThermal)
        return 1;
    auto* thermal = static_cast<AptThermal*>(aperture);
    // The spoke angle is in hundredths of a degree, the rotation in degrees. Four spokes repeat
    // every 90 degrees, so 4500 with a rotation of 90 gives 135, which reduces to 45 and passes.
    double angle = std::fmod(thermal->spoke / 100.0 + thermal->rotation_deg, 90.0);
    // fmod keeps the sign of its first argument: -45 stays -45 and becomes 45 only here.
    if (angle < 0.0)
        angle += 90.0;
    return std::fabs(angle - 45.0) < 1e-6;
}

// The orientation code of a text record by its angle and mirror flag.
const char* ife_orientation(double angle, int mirrored, int* free_angle)
{
    static const char* const kPlain[] = {"  G0   ", "  G1   ", "  G2   ", "  G3   ", "  G8   "};
    static const char* const kMirrored[] = {"  G4   ", "  G5   ", "  G6   ", "  G7   ", "  G9   "};
    // Index 4 means no quarter turn matched. An angle within one degree of 0, 90, 180 or 270 takes
    // that turn's code and its exact value is not written: 90.5 becomes G1. Nothing is wrapped, so
    // -90 or 359.5 counts as a free angle.
    int code = 4;
    for (int k = 0; k < 4 && code == 4; ++k)
        if (std::fabs(angle - 90.0 * k) <= 1.0)
            code = k;
    *free_angle = code == 4;
    return mirrored ? kMirrored[code] : kPlain[code];
}

}  // namespace

// ---- feature records --------------------------------------------------------

void ipc_feature_points(AppState* app, std::FILE* file, const DbPoint* pts, int n, int scaled)
{
    // Only adds pairs to the current record: the caller begins it before and flushes it after.
    for (int i = 0; i < n; ++i)
        ipc_put_xy(app, file, pts[i].x, pts[i].y, scaled, ife_pair(i));
}

int ipc_feature_line(AppState* app, std::FILE* file, const DbPoint* pts, int n, std::int32_t width,
                     const char* fields, const char* gcode)
{
    // The width alone decides the scale, but the flag must reach the size and the points alike, as
    // both stand in the one record between the two scale records.
    int scaled = ipc_size_scaled(app, width);
    if (scaled)
        ipc_write_scale(app, file, 1);
    ipc_record_begin("112");
    ipc_put_size(app, "D", width, scaled);
    ipc_put_text(fields);
    ipc_put_text(gcode);
    ipc_feature_points(app, file, pts, n, scaled);
    ipc_flush_record(app, file);
    if (scaled)
        ipc_write_scale(app, file, 0);
    // Single calls are not checked on the way; the shared card state tells at the end whether the
    // file has failed.
    return ipc_card_failed();
}

int ipc_feature_text(AppState* app, std::FILE* file, Item* item, std::int32_t stroke, const char* layer_field)
{
    TextStyle* style = itm_text_style(item);
    const char* text = itm_text_value(app, item);
    // A text without a style or a value writes no record and is not itself a failure.
    if (!style || !text)
        return ipc_card_failed();
    DbPoint p1 = itm_text_origin(item);
    DbPoint p2 = itm_text_point2(item);
    std::int32_t height = style->height;
    double angle = style->angle;
    DbPoint anchor = p1;
    std::int32_t length = 0;
    // A fitted text takes its direction and length from its two points, and the style's own angle
    // is ignored. Other texts keep the first point as anchor and measure their width in the style.
    if (style->just & kJustFitted) {
        double dx = double(p2.x) - p1.x, dy = double(p2.y) - p1.y;
        angle = std::atan2(dy, dx) * 180.0 / M_PI;
        length = std::int32_t(std::lround(std::hypot(dx, dy)));
        // half the height to the right of the direction of writing
        double a = angle * M_PI / 180.0, off = -height / 2.0;
        // With height 100, writing at 0 degrees moves the anchor by (0, -50) and writing at 90
        // degrees by (50, 0).
        anchor.x = std::int32_t(p1.x + std::trunc(-off * std::sin(a)));
        anchor.y = std::int32_t(p1.y + std::trunc(off * std::cos(a)));
    } else {
        length = txt_string_width(text, style);
    }
    // Height and stroke share one record, so if either needs the scale, both are written scaled.
    int scaled = ipc_size_scaled(app, height) || ipc_size_scaled(app, stroke);
    if (scaled)
        ipc_write_scale(app, file, 1);
    ipc_record_begin("512");
    ipc_put_size(app, "D", stroke, scaled);
    ipc_put_text(layer_field);
    ipc_put_size(app, "       H", height, scaled);
    int free_angle = 0;
    ipc_put_text(ife_orientation(angle, (style->flags & kStyleMirror) != 0, &free_angle));
    ipc_put_xy(app, file, anchor.x, anchor.y, scaled, 0);
    // This field is formatted by hand, so the scale has to be applied here too: a count of 12345
    // becomes X 00001234 in a scaled record.
    long long count = ipc_count(app, length);
    char field[32];
    std::snprintf(field, sizeof field, "X %08lld", std::llabs(scaled ? count / 10 : count));
    ipc_put_text(field);
    // Only the codes G8 and G9 need the angle spelled out, in hundredths of a degree with the sign
    // in its own column: 30.5 gives Y 00003050 and -90 gives Y-00009000.
    if (free_angle) {
        long long hundredths = (long long)(std::trunc(std::fabs(angle) * 100.0));
        std::snprintf(field, sizeof field, "Y%c%08lld", angle < 0.0 && hundredths ? '-' : ' ', hundredths);
        ipc_put_text(field);
    }
    // The first card must go out before the text card is begun. The scale is reset only after
    // both.
    ipc_flush_record(app, file);
    ipc_put_text("000");
    ipc_put_text(text);
    ipc_flush_record(app, file);
    if (scaled)
        ipc_write_scale(app, file, 0);
    return ipc_card_failed();
}

int ipc_write_line_record(AppState* app, std::FILE* file, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                          std::int32_t y2, std::int32_t width, int end_code)
{
    const DbPoint pts[2] = {{x1, y1}, {x2, y2}};
    // Ten blanks fill the layer and net field, which an aperture definition does not use, so that
    // the end code keeps its column.
    return ipc_feature_line(app, file, pts, 2, width, "          ", end_code == 2 ? "       G1   " : "       G0   ");
}

int ipc_write_circle_record(AppState* app, std::FILE* file, std::int32_t x, std::int32_t y, std::int32_t diameter)
{
    int scaled = ipc_size_scaled(app, diameter);
    if (scaled)
        ipc_write_scale(app, file, 1);
    ipc_record_begin("322");
    ipc_put_size(app, "D", diameter, scaled);
    ipc_put_text("                 G0   ");
    ipc_put_xy(app, file, x, y, scaled, 0);
    ipc_flush_record(app, file);
    if (scaled)
        ipc_write_scale(app, file, 0);
    return ipc_card_failed();
}

int ipc_write_layer(AppState* app, std::FILE* file, Item* item, int layer_number, IpcNetAliasTable* aliases)
{
    (void)aliases;
    // A negative layer number, as ipc_define_outline passes, leaves the three blanks. Others count
    // from zero, so layer 0 is written as L01.
    char layer_field[8] = "   ";
    if (layer_number >= 0)
        str_format(layer_field, int(sizeof layer_field), "L%02d", layer_number + 1);
    const char* gcode = (itm_flags(item) & kIfeRoundEnds) ? "       G3   " : "       G0   ";
    // Three characters of layer and seven blanks make up the ten that ipc_feature_line expects
    // before the end code.
    std::string fields = std::string(layer_field) + "       ";
    switch (itm_kind(item)) {
    case kIfeLine: {
        ListHead* vertices = itm_vertices(item);
        int n = vtx_count(vertices);
        if (n < 1)
            return ipc_card_failed();
        auto* pts = new DbPoint[size_t(n)];
        int i = 0;
        for (VertexNode* v = vtx_first(vertices); v && i < n; v = vtx_next(v))
            pts[i++] = vtx_location(v);
        // Passes the number of vertices actually copied. The points are only needed during this
        // call, so the array is freed right after it.
        ipc_feature_line(app, file, pts, i, itm_width(item), fields.c_str(), gcode);
        delete[] pts;
        break;
    }
    case kIfeRect: {
        DbPoint lo{0, 0}, hi{0, 0};
        itm_rect_corners(item, &lo, &hi);
        std::int32_t w = hi.x - lo.x, h = hi.y - lo.y;
        DbPoint pts[2];
        // The rectangle becomes a single line along its longer side, as wide as the shorter one:
        // corners (0, 0) and (400, 100) give a line from (0, 50) to (400, 50) of width 100. A
        // square takes the vertical branch.
        if (w > h) {
            pts[0] = DbPoint{lo.x, lo.y + h / 2};
            pts[1] = DbPoint{hi.x, hi.y - h / 2};
        } else {
            pts[0] = DbPoint{lo.x + w / 2, lo.y};
            pts[1] = DbPoint{hi.x - w / 2, hi.y};
        }
        ipc_feature_line(app, file, pts, 2, w < h ? w : h, fields.c_str(), gcode);
        break;
    }
    case kIfeCircle: {
        DbPoint c{0, 0};
        std::int32_t r = 0;
        itm_circle_get(item, &c, &r);
        // The item holds a radius, the record takes a diameter; doubling in 64 bits keeps the
        // multiplication itself from overflowing.
        ipc_write_circle_record(app, file, c.x, c.y, std::int32_t(2 * std::int64_t(r)));
        break;
    }
    case kIfePoly: {
        // An area has no line width, so the size field is a fixed D0000, no scale records are
        // written and the pairs go out unscaled.
        ipc_record_begin("142D0000");
        ipc_put_text(fields.c_str());
        ipc_put_text("       G0   ");
        int i = 0;
        for (VertexNode* v = vtx_first(itm_vertices(item)); v; v = vtx_next(v), ++i) {
            DbPoint p = vtx_location(v);
            ipc_put_xy(app, file, p.x, p.y, 0, ife_pair(i));
        }
        ipc_flush_record(app, file);
        break;
    }
    case kIfeText:
        // A negative width is written as zero. Only the three-character layer field is passed,
        // since the text record puts its own blanks and height after it.
        ipc_feature_text(app, file, item, itm_width(item) < 0 ? 0 : itm_width(item), layer_field);
        break;
    case kIfeArc:
    default:
        break;
    }
    return ipc_card_failed();
}

// ---- aperture definitions ----------------------------------------------------

int ipc_define_outline(AppState* app, ListHead* items, int dcode, std::FILE* file, IpcNetAliasTable* aliases)
{
    // An empty list writes nothing at all, not even a header.
    if (!items || !itm_first(items))
        return ipc_card_failed();
    ife_subject_dcode(dcode);
    ife_header(app, file, dcode);
    // A block starts out positive and an image record is written only on a change: items positive,
    // negative, negative, positive need two.
    int negative = 0;
    for (Item* item = itm_first(items); item && !ipc_card_failed(); item = itm_next(item)) {
        int neg = (itm_flags(item) & kIfeNegative) ? 1 : 0;
        if (neg != negative)
            ife_image(app, file, neg);
        negative = neg;
        ipc_write_layer(app, file, item, -1, aliases);
    }
    // Without this a block ending on a negative item would leave the image negative for what
    // follows.
    if (negative)
        ife_image(app, file, 0);
    ife_end(app, file);
    return ipc_card_failed();
}

int ipc_define_aperture(Ipc350Writer* writer, Aperture* aperture, int dcode)
{
    if (!writer || !aperture)
        return 0;
    // ipc350_write_thermal looks at the writer's aperture to choose its form, so it is set before
    // the shape writes itself, and the former value is put back afterwards.
    Aperture* before = writer->aperture;
    writer->aperture = aperture;
    ife_subject_dcode(dcode);
    aperture->write_ipc350(writer, dcode, 0, dcode);
    writer->aperture = before;
    return ipc_card_failed();
}

int ipc350_write_items(Ipc350Writer* writer, ListHead* items, int w1, int w2, int w3)
{
    (void)w2;
    (void)w3;
    // The D-code comes in w1 here, while the dedicated shape forms below take it from w3.
    return ipc_define_outline(writer->app, items, w1, writer->file, writer->aliases);
}

int ipc350_write_rect(Ipc350Writer* writer, int w2, int w3, std::int32_t x_size, std::int32_t y_size)
{
    (void)w2;
    AppState* app = writer->app;
    std::FILE* file = writer->file;
    ife_header(app, file, w3);
    // One line centred on the origin, its ends pulled in by half its width because the square ends
    // add that much again: 400 by 100 runs from -150 to 150 with width 100 and covers -200 to 200.
    // A square shrinks to a line of no length.
    std::int32_t w = x_size, h = y_size;
    if (w > h)
        ipc_write_line_record(app, file, (h - w) / 2, 0, (w - h) / 2, 0, h, 2);
    else
        ipc_write_line_record(app, file, 0, (w - h) / 2, 0, (h - w) / 2, w, 2);
    ife_end(app, file);
    return ipc_card_failed();
}

int ipc350_write_oblong(Ipc350Writer* writer, int w2, int w3, std::int32_t width, std::int32_t height)
{
    (void)w2;
    AppState* app = writer->app;
    std::FILE* file = writer->file;
    ife_header(app, file, w3);
    // Laid out as the rectangle is, but with the other end code: 300 by 100 runs from -100 to 100
    // with width 100.
    std::int32_t w = width, h = height;
    if (w > h)
        ipc_write_line_record(app, file, h / 2 - w / 2, 0, w / 2 - h / 2, 0, h, 1);
    else
        ipc_write_line_record(app, file, 0, w / 2 - h / 2, 0, h / 2 - w / 2, w, 1);
    ife_end(app, file);
    return ipc_card_failed();
}

int ipc350_write_octagon(Ipc350Writer* writer, int w2, int w3, std::int32_t width)
{
    (void)w2;
    AppState* app = writer->app;
    std::FILE* file = writer->file;
    ife_header(app, file, w3);
    // Half the width across the flats, and below it half a side. Width 1000 gives 500 and 207, so
    // the first corner is (500, 207); each further one is the previous turned by 45 degrees and
    // cut to whole units, the second being (207, 499).
    std::int32_t r = std::int32_t(width * 0.5);
    std::int32_t t = std::int32_t(r * std::tan(M_PI / 8.0));
    DbPoint pts[8];
    pts[0] = DbPoint{r, t};
    const double c = std::cos(M_PI / 4.0), s = std::sin(M_PI / 4.0);
    for (int i = 1; i < 8; ++i)
        pts[i] = DbPoint{std::int32_t(pts[i - 1].x * c - pts[i - 1].y * s),
                         std::int32_t(pts[i - 1].x * s + pts[i - 1].y * c)};
    ipc_record_begin("142");
    // Fifteen blanks cover the five characters of the size field, which the polygon record fills
    // with D0000, and the ten of layer and net.
    ipc_put_text(std::string(15, ' ').c_str());
    ipc_put_text("       G0   ");
    ipc_feature_points(app, file, pts, 8, 0);
    ipc_flush_record(app, file);
    ife_end(app, file);
    return ipc_card_failed();
}

int ipc350_write_donut(Ipc350Writer* writer, int w2, int w3, std::int32_t outer, std::int32_t inner)
{
    (void)w2;
    AppState* app = writer->app;
    std::FILE* file = writer->file;
    ife_header(app, file, w3);
    ife_ring(app, file, outer, inner);
    // ife_ring leaves the image negative, so it is set back before the block ends.
    ife_image(app, file, 0);
    ife_end(app, file);
    return ipc_card_failed();
}

int ipc350_write_thermal(Ipc350Writer* writer, int w2, int w3, std::int32_t outer, std::int32_t inner)
{
    // This must come before the header, because the outline form writes its own header and end
    // record. With no aperture set in the writer, the dedicated form is used.
    if (writer->aperture && !ife_thermal_diagonal(writer->aperture))
        return ipc_define_outline(writer->app, apt_outline_items(writer->aperture), w3, writer->file,
                                  writer->aliases);
    (void)w2;
    AppState* app = writer->app;
    std::FILE* file = writer->file;
    ife_header(app, file, w3);
    ife_ring(app, file, outer, inner);
    // With outer 1000 and inner 600 the bars run between (-353, -353) and (353, 353) and along the
    // other diagonal, 200 wide, the width of the ring. They are drawn while the image is still
    // negative and so cut the four gaps.
    std::int32_t k = std::int32_t(outer * kIfeThermalDiagonal);
    std::int32_t gap = outer / 2 - inner / 2;
    ipc_write_line_record(app, file, -k, -k, k, k, gap, 2);
    ipc_write_line_record(app, file, k, -k, -k, k, gap, 2);
    ife_image(app, file, 0);
    ife_end(app, file);
    return ipc_card_failed();
}

// A ring of half the size with a hole of a third and bars of a twelfth
// across the whole size: the target as it is drawn and plotted.
int ipc350_write_target(Ipc350Writer* writer, int w2, int w3, std::int32_t size)
{
    (void)w2;
    AppState* app = writer->app;
    std::FILE* file = writer->file;
    ife_header(app, file, w3);
    ife_ring(app, file, size / 2, size / 3);
    // The bars must be dark, so the image turns positive before them, unlike in the thermal.
    ife_image(app, file, 0);
    // square ends reach half the width past the end points
    std::int32_t bar = size / 12;
    // With size 1200 the ring is 600 over 400 and the bar 100 wide; k is 550, and the square ends
    // bring each bar to 600, half the size.
    std::int32_t k = size / 2 - bar / 2;
    ipc_write_line_record(app, file, -k, 0, k, 0, bar, 2);
    ipc_write_line_record(app, file, 0, -k, 0, k, bar, 2);
    ife_end(app, file);
    return ipc_card_failed();
}

// Deletes the entries and the index but not the table itself, which is left empty for its owner.
void ipc_alias_table_free(IpcNetAliasTable* table)
{
    if (!table)
        return;
    for (IpcNetAlias* a = table->first; a;) {
        // The link has to be read before the entry holding it is deleted.
        IpcNetAlias* next = a->next;
        delete a;
        a = next;
    }
    table->first = nullptr;
    table->count = 0;
    ipc_alias_index_free(table->index);
    table->index = nullptr;
}
