// The butterflies: the round butterfly (type 14), the upper-left and
// lower-right quarters of a disc, and the square butterfly (type 15), the
// same quarters of a square; both turned by the rotation.
#include <cmath>
#include <cstdio>

#include "aperture/shapes/apt_shape_impl.h"
#include "cadx/cadx.h"
#include "fabrules/fabrules.h"
#include "poly/poly.h"

namespace {

// the radius of the circle about a square butterfly per unit of half size
constexpr double kAptBflySquareCircle = 1.414213562373;

// the two quarters as engine polygons merged and turned about the origin;
// null when the engine gives none
PEGeom* apt_bfly_outline(std::int32_t size, int square, double rotation)
{
    std::int32_t r = size / 2;
    PEGeom* list = pe_new_list();
    if (!list)
        return nullptr;
    int bad = 0;
    for (int side : {-1, 1}) {
        // upper left (side -1): from (-r, 0) clockwise to (0, r); lower right
        // from (r, 0) to (0, -r)
        PEGeom* quarter = pe_new_poly();
        if (!quarter) {
            bad = 1;
            break;
        }
        bad |= pe_add_vtx(quarter, 0, 0);
        bad |= pe_add_vtx(quarter, side * r, 0);
        if (square)
            bad |= pe_add_vtx(quarter, side * r, -side * r);
        else
            bad |= pe_add_arc_to_line(quarter, 0, 0, r, side * r, 0, 0, -side * r, 1);
        bad |= pe_add_vtx(quarter, 0, -side * r);
        pe_close_poly(quarter);
        bad |= pe_add_geom(list, quarter) != 0;
    }
    if (bad) {
        pe_delete_geom(list);
        return nullptr;
    }
    PEGeom* merged = pe_merge(list, 1);
    if (!merged || std::fabs(rotation) <= kAptAngleTol)
        return merged;
    PEGeom* turned = pe_rotate_copy(merged, 0, 0, rotation);
    pe_delete_geom(merged);
    return turned;
}

DbPoint apt_bfly_turn(std::int32_t x, std::int32_t y, double angle)
{
    if (std::fabs(angle) <= kAptAngleTol)
        return DbPoint{x, y};
    return geo_rotate_deg(x, y, angle);
}

// the record of either butterfly: family, subtype, the size field, the angle
void apt_bfly_record(Aperture* a, char* buffer, const char* code, std::int32_t size, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, a->family_name());
    apt_append(buffer, " ");
    apt_append(buffer, a->subtype_short_name());
    apt_append_size(buffer, code, size, unit, resolution);
    char angle[48];
    std::snprintf(angle, sizeof angle, " a:%lf", a->rotation_deg);
    apt_append(buffer, angle);
}

int apt_bfly_parse(Aperture* a, const ApertureLineRec* rec, int field, const char* missing, std::int32_t* size,
                   char* message)
{
    if (rec->family != a->family() || rec->subtype != a->subtype()) {
        apt_message_append(message, "Invalid Type or Subtype for Dcode %i.");
        return 0;
    }
    if (!apl_has(rec, field))
        return apt_message_fail(message, missing);
    *size = apl_size(rec, field);
    if (apl_has(rec, 0))
        a->rotation_deg = apl_real(rec, 0);
    if (a->validate(message)) {
        apt_invalidate(a);
        return 1;
    }
    apt_message_append(message, "\n for Dcode %i.");
    return 0;
}

void apt_bfly_symbol(Aperture* a, char* buffer, const char* head, std::int32_t size, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, head);
    apt_append(buffer, unit_format_db(size, unit, resolution));
    a->rotation_suffix(buffer);
}

// the other butterfly of the same size and rotation; this one deleted
Aperture* apt_bfly_convert(Aperture* from, int square, std::int32_t size)
{
    AptButterfly* made = square ? apt_new<AptButterflySquare>() : apt_new<AptButterfly>();
    if (!made)
        return nullptr;
    made->size = size;
    made->rotation_deg = from->rotation_deg;
    apt_delete(from);
    return made;
}

// a rule outline of the two quarters (discs or boxes), each turned
ListHead* apt_bfly_rule(std::int32_t size, int square, double rotation)
{
    std::int32_t h = size / 2;
    ListHead* list = lst_new_head();
    for (int quadrant : {2, 4}) {
        RuleGeom* part = nullptr;
        if (square) {
            Box box = quadrant == 2 ? Box{-h, h, 0, 0} : Box{0, 0, h, -h};
            part = rul_box_poly_temp(&box, 0, 1);
        } else {
            part = rul_quarter_disc(h, quadrant);
        }
        if (!part) {
            rul_list_free(list);
            return nullptr;
        }
        if (std::fabs(rotation) > kAptAngleTol)
            rul_geom_rotate(part, 0, 0, rotation);
        rul_list_append(list, part);
    }
    return list;
}

}  // namespace

// ---- round butterfly -------------------------------------------------------

PEGeom* AptButterfly::pe_outline()
{
    if (!pe_cache)
        pe_cache = apt_bfly_outline(size, 0, rotation_deg);
    return pe_cache;
}

PEGeom* AptButterfly::pe_outline_at(std::int32_t x, std::int32_t y)
{
    return pe_new_circle(x, y, size / 2, 1);
}

ListHead* AptButterfly::rule_outline()
{
    if (!rule_cache)
        rule_cache = apt_bfly_rule(size, 0, rotation_deg);
    return rule_cache;
}

int AptButterfly::set_size_x(std::int32_t value)
{
    return apt_two_set(this, &size, value);
}

void AptButterfly::put_params(ApertureParams* set)
{
    apt_params_begin(set, 1, 1, rotation_deg);
    apt_params_field(set, 0, "Diameter", size);
}

int AptButterfly::get_params(ApertureParams* set)
{
    std::int32_t value = adp_field_value(set, 0);
    double angle = adp_rotation(set);
    if (!apt_size_ok(value))
        return 0;
    if (value == size && angle == rotation_deg)
        return 1;
    size = value;
    rotation_deg = angle;
    apt_invalidate(this);
    return 1;
}

int AptButterfly::validate(char* message)
{
    apt_message_clear(message);
    if (size <= 0)
        return apt_message_fail(message, "Diameter cannot be negative.");
    if (size >= kAptBig)
        return apt_message_fail(message, "Diameter exceeds database limits.");
    return 1;
}

int AptButterfly::equals(Aperture* other)
{
    return other && other->type() == type() && other->size_x() == size &&
           std::fabs(other->rotation() - rotation_deg) <= kAptAngleTol;
}

Aperture* AptButterfly::clone()
{
    return apt_new<AptButterfly>(*this);
}

Aperture* AptButterfly::grown(std::int32_t delta)
{
    auto* g = static_cast<AptButterfly*>(clone());
    if (g)
        g->size = apt_grown_size(std::int64_t(size) + delta);
    return g;
}

void AptButterfly::write_record(char* buffer, int unit, int resolution)
{
    apt_bfly_record(this, buffer, "d", size, unit, resolution);
}

int AptButterfly::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    return apt_bfly_parse(this, rec, 4, "Required field: Diameter not present in input data for Dcode %i.", &size,
                          message);
}

void AptButterfly::symbol_name(char* buffer, int unit, int resolution)
{
    apt_bfly_symbol(this, buffer, "bfr", size, unit, resolution);
}

void AptButterfly::describe(char* buffer, int unit, int resolution)
{
    apt_describe_size(this, buffer, unit, resolution);
}

int AptButterfly::write_accel(std::FILE* file, int keyword, int)
{
    return accel_shape_rect(keyword, size_x(), size_y(), file);
}

Aperture* AptButterfly::convert_variant(int variant)
{
    if (variant == 0)
        return this;
    if (variant != 1)
        return nullptr;
    return apt_bfly_convert(this, 1, size);
}

std::int32_t AptButterfly::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                             std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    return apt_flash_distance_by_rank(this, other, ox, oy, x, y, on_other, on_this);
}

DbPoint* AptButterfly::flash_centre(DbPoint* out, std::int32_t x, std::int32_t y)
{
    std::int32_t q = size / 4;
    DbPoint p = apt_bfly_turn(-q, q, rotation_deg);
    if (out)
        *out = DbPoint{p.x + x, p.y + y};
    return out;
}

void AptButterfly::scale(AppState*, double percent)
{
    if (percent > 0.0) {
        size = std::int32_t(size * percent * 0.01);
        apt_invalidate(this);
    }
}

void AptButterfly::save_params(AptDialogRecord* rec)
{
    rec->size = size;
    rec->rotation = rotation_deg;
}

void AptButterfly::load_params(AptDialogRecord* rec)
{
    size = rec->size;
    rotation_deg = rec->rotation;
    apt_invalidate(this);
}

// ---- square butterfly ------------------------------------------------------

PEGeom* AptButterflySquare::pe_outline()
{
    if (!pe_cache)
        pe_cache = apt_bfly_outline(size, 1, rotation_deg);
    return pe_cache;
}

PEGeom* AptButterflySquare::pe_outline_at(std::int32_t x, std::int32_t y)
{
    return pe_new_circle(x, y, std::int32_t(size / 2 * kAptBflySquareCircle), 1);
}

ListHead* AptButterflySquare::rule_outline()
{
    if (!rule_cache)
        rule_cache = apt_bfly_rule(size, 1, rotation_deg);
    return rule_cache;
}

void AptButterflySquare::put_params(ApertureParams* set)
{
    apt_params_begin(set, 1, 1, rotation_deg);
    apt_params_field(set, 0, "Side", size);
}

Aperture* AptButterflySquare::clone()
{
    return apt_new<AptButterflySquare>(*this);
}

void AptButterflySquare::write_record(char* buffer, int unit, int resolution)
{
    apt_bfly_record(this, buffer, "s", size, unit, resolution);
}

int AptButterflySquare::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    return apt_bfly_parse(this, rec, 23, "Required field: Side not present \nin input data for Dcode %i.", &size,
                          message);
}

void AptButterflySquare::symbol_name(char* buffer, int unit, int resolution)
{
    apt_bfly_symbol(this, buffer, "bfs", size, unit, resolution);
}

Aperture* AptButterflySquare::convert_variant(int variant)
{
    if (variant == 1)
        return this;
    if (variant != 0)
        return nullptr;
    return apt_bfly_convert(this, 0, size);
}

std::int32_t AptButterflySquare::distance_to_point(std::int32_t px, std::int32_t py, std::int32_t fx,
                                                   std::int32_t fy, DbPoint* closest)
{
    std::int32_t h = size / 2;
    // upper left and lower right, each four corners and the first again
    const DbPoint quarters[2][5] = {{{-h, h}, {0, h}, {0, 0}, {-h, 0}, {-h, h}},
                                    {{0, 0}, {h, 0}, {h, -h}, {0, -h}, {0, 0}}};
    std::int32_t best = kAptBig;
    for (const auto& quarter : quarters) {
        DbPoint moved[5];
        for (int k = 0; k < 5; ++k) {
            DbPoint p = apt_bfly_turn(quarter[k].x, quarter[k].y, rotation_deg);
            moved[k] = DbPoint{p.x + fx, p.y + fy};
        }
        DbPoint near{px, py};
        std::int32_t d = geo_point_poly_points_distance(px, py, moved, 4, &near);
        if (d < best) {
            best = d;
            if (closest)
                *closest = near;
        }
    }
    return best;
}

std::int32_t AptButterflySquare::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy,
                                                   std::int32_t x, std::int32_t y, DbPoint* on_other,
                                                   DbPoint* on_this)
{
    if (!other)
        return kAptBig;
    if (ranks_after(this, other))
        return other->distance_to_flash(this, x, y, ox, oy, on_this, on_other);
    // a square of half the size stands for each quarter in turn
    AptSquare* part = static_cast<AptSquare*>(apt_create(kAptSquare));
    if (!part)
        return Aperture::distance_to_flash(other, ox, oy, x, y, on_other, on_this);
    part->set_size_x(size / 2);
    part->set_rotation(rotation_deg);
    std::int32_t q = size / 4;
    std::int32_t best = kAptBig;
    for (DbPoint mid : {DbPoint{-q, q}, DbPoint{q, -q}}) {
        DbPoint c = apt_bfly_turn(mid.x, mid.y, rotation_deg);
        DbPoint a{0, 0}, b{0, 0};
        std::int32_t d = part->distance_to_flash(other, ox, oy, c.x + x, c.y + y, &a, &b);
        if (d <= best) {
            best = d;
            if (on_other)
                *on_other = a;
            if (on_this)
                *on_this = b;
        }
    }
    apt_delete(part);
    return best;
}
