// The oblong aperture (type 9): a slot of two straight sides and two
// semicircular ends, given by its width and height; the longer side is the
// axis. Equal sizes make a circle.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "aperture/shapes/apt_shape_impl.h"
#include "cadx/cadx.h"
#include "fabrules/fabrules.h"
#include "pads/pads.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

// Points per half turn of the obround vertex list's ends.
constexpr int kAptObroundSteps = 18;

// relative writer angle: 0 straight, 1 upright, -1 otherwise
int apt_oblong_axis(int degrees)
{
    if (degrees == 0 || degrees == 180)
        return 0;
    if (degrees == 90 || degrees == 270)
        return 1;
    return -1;
}

}  // namespace

// Describes the slot as a stroked line: the two end centres, turned by the rotation about the
// origin, and the stroke width. Width 1000 and height 400 give (-300,0), (300,0) and stroke 400
// before turning. Equal sizes take the second branch and put both points at the origin. Each
// output pointer may be null.
void AptOblong::centre_line(DbPoint* p1, DbPoint* p2, std::int32_t* stroke)
{
    std::int32_t w2 = width / 2, h2 = height / 2;
    DbPoint a{0, 0}, b{0, 0};
    std::int32_t s;
    if (width > height) {
        a = DbPoint{h2 - w2, 0};
        b = DbPoint{w2 - h2, 0};
        s = height;
    } else {
        a = DbPoint{0, h2 - w2};
        b = DbPoint{0, w2 - h2};
        s = width;
    }
    if (p1)
        *p1 = geo_rotate_deg(a.x, a.y, rotation_deg);
    if (p2)
        *p2 = geo_rotate_deg(b.x, b.y, rotation_deg);
    if (stroke)
        *stroke = s;
}

void AptOblong::raster_shrink(Aperture* copy)
{
    copy->set_size_x(rst_comp_shrink(width));
    copy->set_size_y(rst_comp_shrink(height));
}

// Returns 0 without touching w and h when the angle, wrapped at 90 degrees, is not near zero, so a
// caller must look at the result before using the sizes.
int AptOblong::raster_fast_size(Aperture* from, std::int32_t* w, std::int32_t* h)
{
    if (std::fabs(geo_angle_wrap(rotation_deg, 90.0)) > kAptAngleTol)
        return 0;
    *w = from->size_x();
    *h = from->size_y();
    return 1;
}

int AptOblong::raster_fill_fast(RasterCtx*, RasterStamp* stamp, Aperture*, int mode)
{
    return rst_stamp_fill_oblong(stamp, mode);
}

// Builds the drawing items around the origin on the first call and hands out the same cached list
// afterwards, so the caller must not free it.
ListHead* AptOblong::outline_items()
{
    if (!outline_cache) {
        // Recording is switched for the time of the build, and the pop below must be reached on
        // each path; an early return between the two would leave the pushed state in place.
        undo_push_recording(0);
        ListHead* list = lst_new_counted();
        if (width != height) {
            DbPoint p1{0, 0}, p2{0, 0};
            std::int32_t s = 0;
            centre_line(&p1, &p2, &s);
            DrawAttr attr{nullptr, -1, 0x80, s};
            ListHead* vertices = vtx_list_new();
            vtx_append(vertices, p1.x, p1.y, 0);
            vtx_append(vertices, p2.x, p2.y, 0);
            // After a successful append the vertices stay with the item; only when the append
            // fails are they still owned here and freed.
            if (!itm_line_append(list, vertices, &attr))
                vtx_list_free(vertices, 1);
        } else {
            // With equal sizes the centre line has no length, so a circle of half the width is
            // used, and the rotation plays no part.
            DrawAttr attr = apt_outline_attr(1);
            itm_circle_append(list, 0, 0, width / 2, &attr);
        }
        undo_pop_recording();
        outline_cache = list;
    }
    return outline_cache;
}

// Builds a new polygon on each call, placed at x, y; nothing is cached. The result is null when
// the polygon cannot be made or any vertex or arc fails.
PEGeom* AptOblong::pe_outline_at(std::int32_t x, std::int32_t y)
{
    PEGeom* poly = pe_new_poly();
    if (!poly)
        return nullptr;
    // The results of all the add calls are collected by OR and tested once at the end, so one
    // failure anywhere discards the whole polygon.
    int bad = 0;
    if (width == height) {
        std::int32_t r = width / 2;
        // Two half circles, left to right and back, make the full circle. It needs no turning, so
        // it is returned directly.
        bad |= pe_add_arc_to_line(poly, x, y, r, x - r, y, x + r, y, 1);
        bad |= pe_add_arc_to_line(poly, x, y, r, x + r, y, x - r, y, 1);
        if (bad) {
            pe_delete_geom(poly);
            return nullptr;
        }
        pe_close_poly(poly);
        return poly;
    }
    if (width > height) {
        // Here d is negative, so x + d is the left end. With width 1000 and height 400, d is -300
        // and r is 200: the top side runs from x-300 to x+300, then the right end, the bottom side
        // and the left end follow.
        std::int32_t d = (height - width) / 2, r = height / 2;
        bad |= pe_add_vtx(poly, x + d, y + r);
        bad |= pe_add_vtx(poly, x - d, y + r);
        bad |= pe_add_arc_to_line(poly, x - d, y, r, x - d, y + r, x - d, y - r, 1);
        bad |= pe_add_vtx(poly, x + d, y - r);
        bad |= pe_add_arc_to_line(poly, x + d, y, r, x + d, y - r, x + d, y + r, 1);
    } else {
        // In the upright case e is positive: width 400 and height 1000 give r 200 and e 300, so
        // the path starts at the top of the right side and runs down, round the lower end, up and
        // over.
        std::int32_t r = width / 2, e = (height - width) / 2;
        bad |= pe_add_vtx(poly, x + r, y + e);
        bad |= pe_add_vtx(poly, x + r, y - e);
        bad |= pe_add_arc_to_line(poly, x, y - e, r, x + r, y - e, x - r, y - e, 1);
        bad |= pe_add_vtx(poly, x - r, y + e);
        bad |= pe_add_arc_to_line(poly, x, y + e, r, x - r, y + e, x + r, y + e, 1);
    }
    if (bad) {
        pe_delete_geom(poly);
        return nullptr;
    }
    pe_close_poly(poly);
    // The slot was built unturned, so the rotation is applied about its own centre at x, y. The
    // turned copy goes to the caller and the unturned polygon is deleted here.
    PEGeom* turned = pe_rotate_copy(poly, x, y, rotation_deg);
    pe_delete_geom(poly);
    return turned;
}

// Gives the rule check one segment along the axis with the short side as its width: 1000 by 400
// gives ends at -300 and 300 and width 400. The list is cached and stays with the aperture.
ListHead* AptOblong::rule_outline()
{
    if (!rule_cache) {
        std::int32_t d = std::abs(width - height) / 2;
        std::int32_t s = width < height ? width : height;
        DbPoint a = width > height ? DbPoint{-d, 0} : DbPoint{0, -d};
        DbPoint b = width > height ? DbPoint{d, 0} : DbPoint{0, d};
        if (std::fabs(rotation_deg) > kAptAngleTol) {
            a = geo_rotate_deg(a.x, a.y, rotation_deg);
            b = geo_rotate_deg(b.x, b.y, rotation_deg);
        }
        ListHead* list = lst_new_head();
        RuleGeom* segment = rul_segment_temp(a.x, a.y, b.x, b.y, s);
        if (segment) {
            // The cache is set only once the segment exists. On failure the empty list is freed
            // and the cache stays null, so the next call tries again.
            rul_list_append(list, segment);
            rule_cache = list;
        } else {
            rul_list_free(list);
        }
    }
    return rule_cache;
}

// A refused size returns 0 and changes nothing. An unchanged size returns 1 without invalidating,
// so outlines already built are kept.
int AptOblong::set_size_x(std::int32_t size)
{
    if (!apt_size_ok(size))
        return 0;
    if (size != width) {
        width = size;
        apt_invalidate(this);
    }
    return 1;
}

int AptOblong::set_size_y(std::int32_t size)
{
    if (!apt_size_ok(size))
        return 0;
    if (size != height) {
        height = size;
        apt_invalidate(this);
    }
    return 1;
}

void AptOblong::put_params(ApertureParams* set)
{
    apt_params_begin(set, 2, 1, rotation_deg);
    apt_params_field(set, 0, "Width", width);
    apt_params_field(set, 1, "Height", height);
}

// Both sizes are checked before anything is stored, so a refused set leaves the aperture as it
// was. The field order, 0 for width and 1 for height, must match put_params.
int AptOblong::get_params(ApertureParams* set)
{
    std::int32_t w = adp_field_value(set, 0), h = adp_field_value(set, 1);
    double angle = adp_rotation(set);
    if (!apt_size_ok(w) || !apt_size_ok(h))
        return 0;
    if (h == height && w == width && angle == rotation_deg)
        return 1;
    rotation_deg = angle;
    height = h;
    width = w;
    apt_invalidate(this);
    return 1;
}

int AptOblong::validate(char* message)
{
    apt_message_clear(message);
    if (width <= 0)
        return apt_message_fail(message, "Width must be greater than 0.");
    if (height <= 0)
        return apt_message_fail(message, "Height must be greater than 0.");
    if (width >= kAptBig)
        return apt_message_fail(message, "Width exceeds database limits.");
    if (height >= kAptBig)
        return apt_message_fail(message, "Height exceeds database limits.");
    return 1;
}

// The angles are compared as stored, without wrapping, so a slot at 0 and one at 180 degrees count
// as different.
int AptOblong::equals(Aperture* other)
{
    return other && other->type() == kAptOblong && other->size_x() == width && other->size_y() == height &&
           std::fabs(other->rotation() - rotation_deg) <= kAptAngleTol;
}

Aperture* AptOblong::clone()
{
    return apt_new<AptOblong>(*this);
}

// Returns a new aperture and leaves this one alone. The sum is made in 64 bits so that a large
// size plus delta cannot overflow before apt_grown_size receives it.
Aperture* AptOblong::grown(std::int32_t delta)
{
    AptOblong* o = apt_new<AptOblong>();
    if (!o)
        return nullptr;
    o->width = apt_grown_size(std::int64_t(width) + delta);
    o->height = apt_grown_size(std::int64_t(height) + delta);
    o->rotation_deg = rotation_deg;
    return o;
}

void AptOblong::write_record(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, family_name());
    apt_append_size(buffer, "w", width, unit, resolution);
    apt_append_size(buffer, "h", height, unit, resolution);
    char angle[48];
    std::snprintf(angle, sizeof angle, " a:%lf", rotation_deg);
    apt_append(buffer, angle);
}

int AptOblong::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    // a height half the width, a width twice the height; the message keeps
    // its slash before the n
    constexpr AptSizePair sizes = {28, 7, apt_size_half, apt_size_twice,
                                   "Must specify either width or height /nin input data for Dcode %i.", 0};
    if (!apt_record_size_pair(this, rec, message, sizes, &width, &height))
        return 0;
    // The sizes are already in the fields at this point because validate reads them from there;
    // the shapes are invalidated only when they pass.
    if (validate(message)) {
        apt_invalidate(this);
        return 1;
    }
    apt_message_append(message, "\n for Dcode %i.");
    return 0;
}

void AptOblong::symbol_name(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, "oval");
    apt_append(buffer, unit_format_db(width, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(height, unit, resolution));
    rotation_suffix(buffer);
}

void AptOblong::describe(char* buffer, int unit, int resolution)
{
    apt_describe_sizes(this, buffer, unit, resolution);
}

int AptOblong::touches_box(std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                           std::int32_t x, std::int32_t y)
{
    DbPoint p1{0, 0}, p2{0, 0};
    std::int32_t s = 0;
    centre_line(&p1, &p2, &s);
    Box box{minx, maxy, maxx, miny};
    DbPoint near{0, 0};
    for (DbPoint p : {p1, p2}) {
        std::int64_t d = geo_point_box_distance(p.x + x, p.y + y, &box, &near);
        if (std::llabs(d) <= s / 2)
            return 1;
    }
    return 0;
}

// Both signs of each angle are listed, so the match does not depend on which sign the wrapped
// angle has. At 90 degrees a slot of 1000 by 400 is written as 400 by 1000; other angles go to the
// general Aperture version.
int AptOblong::write_apr_entry(AppState* app, std::FILE* file, int index)
{
    double a = geo_angle_wrap(rotation_deg, 360.0);
    for (double s : {0.0, 180.0, -180.0})
        if (std::fabs(a - s) <= kAptAngleTol)
            return fire_ap_oblong(app, file, width, height, index);
    for (double q : {90.0, -270.0, 270.0, -90.0})
        if (std::fabs(a - q) <= kAptAngleTol)
            return fire_ap_oblong(app, file, height, width, index);
    return Aperture::write_apr_entry(app, file, index);
}

// What counts is the slot's angle relative to the one passed in: a slot at 90 written with angle
// 90 is straight and keeps its width and height in order.
int AptOblong::write_pads(std::FILE* out, int angle, const PadsPadPieces* pieces)
{
    switch (apt_oblong_axis(apt_round_degrees(geo_angle_wrap(rotation_deg - angle, 360.0)))) {
    case 0: return pads_shape_oval(width, height, out);
    case 1: return pads_shape_oval(height, width, out);
    default: return Aperture::write_pads(out, angle, pieces);
    }
}

// There is no general fallback here: an angle that is neither straight nor upright is written as
// an odd pad of the largest dimension.
int AptOblong::write_pads_size(std::FILE* out, int angle)
{
    switch (apt_oblong_axis(apt_round_degrees(rotation_deg) - angle)) {
    case 0: return pads_shape_oval(width, height, out);
    case 1: return pads_shape_oval(height, width, out);
    default: return pads_shape_odd(max_dimension(), out);
    }
}

int AptOblong::write_cadif(std::FILE* file, int pad_id, int indent, int angle)
{
    return cadif_pad_finger(width, height, apt_round_degrees(rotation_deg) - angle, pad_id, indent, file);
}

int AptOblong::write_accel(std::FILE* file, int keyword, int angle)
{
    double relative = sel_angle_normalize(rotation_deg - angle);
    switch (apt_oblong_axis(apt_round_degrees(relative))) {
    case 0: return accel_shape_oval(keyword, width, height, file);
    case 1: return accel_shape_oval(keyword, height, width, file);
    default: break;
    }
    // For a slanted slot the outline is built unturned at the origin, turned by the relative angle
    // and written as a polygon. The vertex list belongs to this method and is freed after writing;
    // a slot without a positive size gives no list and returns 1.
    ListHead* vertices = cap_obround_vertices(width, height, 0, 0);
    if (!vertices)
        return 1;
    itm_vertices_rotate(vertices, 0, 0, relative);
    int status = accel_shape_polygon(keyword, vertices, file);
    vtx_list_free(vertices, 1);
    return status;
}

int AptOblong::write_gencad(std::FILE* out, const char* pad_name, int* flag_out, int angle)
{
    switch (apt_oblong_axis(apt_round_degrees(sel_angle_normalize(rotation_deg - angle)))) {
    case 0: return gencad_pad_finger(pad_name, width, height, out);
    case 1: return gencad_pad_finger(pad_name, height, width, out);
    default: return Aperture::write_gencad(out, pad_name, flag_out, angle);
    }
}

int AptOblong::write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3)
{
    if (is_symmetric_at(int(rotation_deg)))
        return ipc350_write_oblong(writer, w2, w3, width, height);
    return Aperture::write_ipc350(writer, w1, w2, w3);
}

int AptOblong::write_dxf(DxfWriter* writer)
{
    return dxf_write_oblong(writer, width, height, rotation_deg);
}

// Returns 0 without writing or setting status when the slot is not turned, as the plain obround
// from take_macro_name can describe it.
int AptOblong::write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx, int* status)
{
    if (std::fabs(rotation_deg) <= kAptAngleTol)
        return 0;
    return Aperture::write_macro(app, file, ctx, status);
}

int AptOblong::recognise(int* out)
{
    int status = aptxt_write_oblong(width, height, rotation_deg);
    if (out)
        *out = status;
    return status;
}

char* AptOblong::take_macro_name(AppState* app, int, char* buffer)
{
    // A name already held is tried first, so the plain obround definition is made only when there
    // is none.
    if (apt_take_held_macro_name(this, buffer))
        return buffer;
    // A half turn in either direction counts as straight, since it maps the slot onto itself.
    int straight = std::fabs(rotation_deg) <= kAptAngleTol || std::fabs(rotation_deg - 180.0) <= kAptAngleTol ||
                   std::fabs(rotation_deg + 180.0) <= kAptAngleTol;
    return straight ? gbr_ad_obround(app, width, height, buffer) : gbr_ad_obround(app, height, width, buffer);
}

// Measures to the slot flashed at fx, fy. The slot is treated as a rectangle between the end
// centres plus a half circle at each end: the rectangle is measured first, and the result is
// corrected when the nearest point lies on a short side, which is not a real edge.
std::int32_t AptOblong::distance_to_point(std::int32_t px, std::int32_t py, std::int32_t fx, std::int32_t fy,
                                          DbPoint* closest)
{
    if (width == height) {
        DbPoint on{fx, fy};
        std::int32_t d = geo_point_toward(px, py, fx, fy, width / 2, &on);
        if (closest)
            *closest = on;
        return d;
    }
    // The corners run counter-clockwise in both cases, so sides 0-1 and 2-3 are the ends and 1-2
    // and 3-4 the long sides. Width 1000 and height 400 give (-300,200), (-300,-200), (300,-200)
    // and (300,200). The loops below rely on this order.
    DbPoint c[5];
    if (width > height) {
        std::int32_t d = (width - height) / 2, r = height / 2;
        c[0] = DbPoint{-d, r};
        c[1] = DbPoint{-d, -r};
        c[2] = DbPoint{d, -r};
        c[3] = DbPoint{d, r};
    } else {
        std::int32_t d = (height - width) / 2, r = width / 2;
        c[0] = DbPoint{r, d};
        c[1] = DbPoint{-r, d};
        c[2] = DbPoint{-r, -d};
        c[3] = DbPoint{r, -d};
    }
    for (int i = 0; i < 4; ++i) {
        DbPoint t = geo_rotate_deg(c[i].x, c[i].y, rotation_deg);
        c[i] = DbPoint{t.x + fx, t.y + fy};
    }
    // The fifth point repeats the first after turning and moving, so the last long side can be
    // read as c[3] to c[4].
    c[4] = c[0];
    DbPoint near{px, py};
    std::int32_t d = geo_point_poly_points_distance(px, py, c, 4, &near);
    // Steps of two visit only the end sides. When the nearest point is on neither, the rectangle's
    // own distance is already right and is returned below.
    for (int side = 0; side <= 2; side += 2) {
        const DbPoint& a = c[side];
        const DbPoint& b = c[side + 1];
        if (!geo_point_on_segment(near.x, near.y, a.x, a.y, b.x, b.y))
            continue;
        // Example with the 1000 by 400 slot: a point at (290,0) is 10 from the end side, yet the
        // nearest real edges are the long sides, 200 away, so the result is -200.
        if (d < 0) {
            // inside: the nearer of the two long sides
            DbPoint f1{0, 0}, f2{0, 0};
            std::int32_t d1 = geo_point_segment_distance(px, py, c[1].x, c[1].y, c[2].x, c[2].y, 1, &f1);
            std::int32_t d2 = geo_point_segment_distance(px, py, c[3].x, c[3].y, c[4].x, c[4].y, 1, &f2);
            if (closest)
                *closest = d1 <= d2 ? f1 : f2;
            return -(d1 <= d2 ? d1 : d2);
        }
        // Beyond an end side the distance is taken to the half circle around that side's midpoint:
        // for the same slot, a point at (600,0) is 300 from the rectangle but 100 from the arc.
        ArcGeom arc{(a.x + b.x) / 2, (a.y + b.y) / 2, a.x, a.y, b.x, b.y};
        DbPoint on{px, py};
        std::int32_t e = geo_point_arc_distance(px, py, &arc, &on);
        if (closest)
            *closest = on;
        return e;
    }
    if (closest)
        *closest = near;
    return d;
}

std::int32_t AptOblong::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                          std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    return apt_flash_distance_by_rank(this, other, ox, oy, x, y, on_other, on_this);
}

// The percent is of the present size, so 50 halves it and 100 keeps it; fractions are cut off, and
// 0 or less does nothing. The rotation is kept.
void AptOblong::scale(AppState*, double percent)
{
    if (percent > 0.0) {
        width = std::int32_t(width * percent * 0.01);
        height = std::int32_t(height * percent * 0.01);
        apt_invalidate(this);
    }
}

void AptOblong::save_params(AptDialogRecord* rec)
{
    rec->size = width;
    rec->second_size = height;
    rec->rotation = rotation_deg;
}

void AptOblong::load_params(AptDialogRecord* rec)
{
    width = rec->size;
    // A record without a second size gets half the width, the same ratio parse_record uses: size
    // 1000 gives height 500.
    height = rec->second_size != 0 ? rec->second_size : rec->size / 2;
    rotation_deg = rec->rotation;
    apt_invalidate(this);
}

// Returns a new closed list of 39 points that the caller must free: 19 for each end, then the
// first one again. It is null when a size is not positive.
ListHead* cap_obround_vertices(std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    ListHead* list = vtx_list_new();
    if (!list)
        return nullptr;
    // the two end centres on the long axis and the radius of the ends
    int along_x = width >= height;
    double r = (along_x ? height : width) / 2.0;
    double d = std::fabs(double(width) - double(height)) / 2.0;
    double cx[2] = {along_x ? d : 0.0, along_x ? -d : 0.0};
    double cy[2] = {along_x ? 0.0 : d, along_x ? 0.0 : -d};
    // The sweep runs counter-clockwise from here. For 1000 by 400 the first end goes from
    // (300,-200) over (500,0) to (300,200); the second starts half a turn later at (-300,200), so
    // the long sides arise between the two ends.
    double start = along_x ? -90.0 : 0.0;
    DbPoint first{0, 0};
    for (int end = 0; end < 2; ++end)
        for (int k = 0; k <= kAptObroundSteps; ++k) {
            double t = (start + 180.0 * end + 180.0 * k / kAptObroundSteps) * M_PI / 180.0;
            DbPoint p{x + std::int32_t(std::lround(cx[end] + r * std::cos(t))),
                      y + std::int32_t(std::lround(cy[end] + r * std::sin(t)))};
            if (end == 0 && k == 0)
                first = p;
            vtx_append(list, p.x, p.y, 0);
        }
    // The stored first point is repeated rather than computed again, so the outline closes exactly
    // after rounding.
    vtx_append(list, first.x, first.y, 0);
    return list;
}
