// The bullet aperture (type 10): a rectangle with its flat end on the left
// and a half circle of the height as its right end, turned by the rotation.
#include <cmath>
#include <cstdio>

#include "aperture/shapes/apt_shape_impl.h"
#include "fabrules/fabrules.h"
#include "poly/poly.h"

namespace {

// a height half the width, a width twice the height
constexpr AptSizePair kAptBulletSizes = {28, 7, apt_size_half, apt_size_twice, kAptNeedWidthOrHeight, 0};

// a point turned about the origin by the angle when it is not 0
DbPoint apt_bullet_turn(std::int32_t x, std::int32_t y, double angle)
{
    if (std::fabs(angle) <= kAptAngleTol)
        return DbPoint{x, y};
    return geo_rotate_deg(x, y, angle);
}

}  // namespace

PEGeom* AptBullet::pe_outline()
{
    if (!pe_cache)
        pe_cache = pe_outline_at(0, 0);
    return pe_cache;
}

PEGeom* AptBullet::pe_outline_at(std::int32_t x, std::int32_t y)
{
    std::int32_t hw = width / 2, hh = height / 2, e = hw - hh;
    PEGeom* poly = pe_new_poly();
    if (!poly)
        return nullptr;
    int bad = 0;
    bad |= pe_add_vtx(poly, x - hw, y + hh);
    bad |= pe_add_vtx(poly, x + e, y + hh);
    bad |= pe_add_arc_to_line(poly, x + e, y, hh, x + e, y + hh, x + e, y - hh, 1);
    bad |= pe_add_vtx(poly, x - hw, y - hh);
    if (bad) {
        pe_delete_geom(poly);
        return nullptr;
    }
    pe_close_poly(poly);
    if (std::fabs(rotation_deg) <= kAptAngleTol)
        return poly;
    PEGeom* turned = pe_rotate_copy(poly, x, y, rotation_deg);
    pe_delete_geom(poly);
    return turned;
}

ListHead* AptBullet::rule_outline()
{
    if (!rule_cache) {
        RuleGeom* bullet = rul_bullet(width, height);
        if (!bullet)
            return nullptr;
        if (std::fabs(rotation_deg) > kAptAngleTol)
            rul_geom_rotate(bullet, 0, 0, rotation_deg);
        ListHead* list = lst_new_head();
        rul_list_append(list, bullet);
        rule_cache = list;
    }
    return rule_cache;
}

int AptBullet::set_size_x(std::int32_t size)
{
    return apt_two_set(this, &width, size);
}

int AptBullet::set_size_y(std::int32_t size)
{
    return apt_two_set(this, &height, size);
}

void AptBullet::put_params(ApertureParams* set)
{
    apt_two_put_params(set, width, height, rotation_deg);
}

int AptBullet::get_params(ApertureParams* set)
{
    return apt_two_get_params(this, set, &width, &height);
}

int AptBullet::validate(char* message)
{
    apt_message_clear(message);
    if (width <= 0)
        return apt_message_fail(message, "Width must be greater than 0.");
    if (width >= kAptBig)
        return apt_message_fail(message, "Width exceeds database limits.");
    if (height <= 0)
        return apt_message_fail(message, "Height must be greater than 0.");
    if (height >= kAptBig)
        return apt_message_fail(message, "Height exceeds database limits.");
    if (std::int64_t(height) > 2 * std::int64_t(width))
        return apt_message_fail(message, "Height cannot be bigger than 2 * Width");
    return 1;
}

int AptBullet::equals(Aperture* other)
{
    return apt_two_equals(this, other, width, height);
}

Aperture* AptBullet::clone()
{
    return apt_new<AptBullet>(*this);
}

Aperture* AptBullet::grown(std::int32_t delta)
{
    AptBullet* b = apt_new<AptBullet>();
    if (!b)
        return nullptr;
    b->width = apt_grown_size(std::int64_t(width) + delta);
    b->height = apt_grown_size(std::int64_t(height) + delta);
    b->rotation_deg = rotation_deg;
    return b;
}

void AptBullet::write_record(char* buffer, int unit, int resolution)
{
    apt_two_write_record(this, buffer, unit, resolution, width, height);
}

int AptBullet::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    if (!apt_record_size_pair(this, rec, message, kAptBulletSizes, &width, &height))
        return 0;
    if (!validate(message))
        return 0;
    apt_invalidate(this);
    return 1;
}

void AptBullet::symbol_name(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, "oval_h");
    apt_append(buffer, unit_format_db(width, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(height, unit, resolution));
    rotation_suffix(buffer);
}

void AptBullet::describe(char* buffer, int unit, int resolution)
{
    apt_describe_sizes(this, buffer, unit, resolution);
}

int AptBullet::touches_box(std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                           std::int32_t x, std::int32_t y)
{
    // the round end: its centre and its two ends, anticlockwise
    std::int32_t hw = width / 2, hh = height / 2, e = hw - hh;
    DbPoint c = apt_bullet_turn(e, 0, rotation_deg);
    DbPoint s = apt_bullet_turn(e, -hh, rotation_deg);
    DbPoint t = apt_bullet_turn(e, hh, rotation_deg);
    ArcGeom arc{c.x + x, c.y + y, s.x + x, s.y + y, t.x + x, t.y + y};
    Box box{minx, maxy, maxx, miny};
    ListHead* crossings = geo_box_arc_crossings(&box, &arc);
    int touching = crossings && vtx_count(crossings) > 0;
    if (crossings)
        vtx_list_free(crossings, 1);
    return touching;
}

std::int32_t AptBullet::distance_to_point(std::int32_t px, std::int32_t py, std::int32_t fx, std::int32_t fy,
                                          DbPoint* closest)
{
    std::int32_t hw = width / 2, hh = height / 2, e = hw - hh;
    // the straight part, the chord of the round end first
    DbPoint q[5] = {{e, -hh}, {e, hh}, {-hw, hh}, {-hw, -hh}, {e, -hh}};
    for (DbPoint& p : q) {
        p = apt_bullet_turn(p.x, p.y, rotation_deg);
        p.x += fx;
        p.y += fy;
    }
    DbPoint near{px, py};
    std::int32_t d = geo_point_poly_points_distance(px, py, q, 4, &near);
    DbPoint on_chord{0, 0};
    std::int32_t to_chord = geo_point_segment_distance(px, py, q[0].x, q[0].y, q[1].x, q[1].y, 1, &on_chord);
    // the nearest of the three other edges
    std::int32_t to_rest = kAptBig;
    DbPoint on_rest{px, py};
    for (int k = 1; k < 4; ++k) {
        DbPoint foot{0, 0};
        std::int32_t dk = geo_point_segment_distance(px, py, q[k].x, q[k].y, q[k + 1].x, q[k + 1].y, 1, &foot);
        if (dk < to_rest) {
            to_rest = dk;
            on_rest = foot;
        }
    }
    if (to_rest < to_chord) {
        if (closest)
            *closest = near;
        return d;
    }
    if (d < 0) {
        if (closest)
            *closest = on_rest;
        return -to_rest;
    }
    // outside by the chord: the half circle about the chord's middle
    double cx = (double(q[0].x) + q[1].x) * 0.5, cy = (double(q[0].y) + q[1].y) * 0.5;
    double ax = std::cos(rotation_deg * (3.14159265358979323846 / 180.0));
    double ay = std::sin(rotation_deg * (3.14159265358979323846 / 180.0));
    double vx = px - cx, vy = py - cy;
    double len = std::hypot(vx, vy);
    if (vx * ax + vy * ay >= 0.0 && len > 0.0) {
        if (closest)
            *closest = DbPoint{std::int32_t(std::lround(cx + vx / len * hh)), std::int32_t(std::lround(cy + vy / len * hh))};
        return std::int32_t(std::lround(len - hh));
    }
    // behind the chord's line: the nearer end of the half circle
    double d0 = std::hypot(double(px) - q[0].x, double(py) - q[0].y);
    double d1 = std::hypot(double(px) - q[1].x, double(py) - q[1].y);
    if (closest)
        *closest = d0 <= d1 ? q[0] : q[1];
    return std::int32_t(std::lround(d0 <= d1 ? d0 : d1));
}

std::int32_t AptBullet::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                          std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    return apt_flash_distance_by_rank(this, other, ox, oy, x, y, on_other, on_this);
}

void AptBullet::scale(AppState*, double percent)
{
    apt_two_scale(this, &width, &height, percent);
}

void AptBullet::save_params(AptDialogRecord* rec)
{
    rec->size = width;
    rec->second_size = height;
    rec->rotation = rotation_deg;
}

void AptBullet::load_params(AptDialogRecord* rec)
{
    width = rec->size;
    height = rec->second_size != 0 ? rec->second_size : width / 2;
    rotation_deg = rec->rotation;
    apt_invalidate(this);
}
