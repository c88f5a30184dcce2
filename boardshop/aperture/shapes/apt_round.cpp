// The round aperture (type 1): a full circle given by its diameter, the
// shape of every plain-width stroke and round pad.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "aperture/shapes/apt_shape_impl.h"
#include "cadx/cadx.h"
#include "fabrules/fabrules.h"
#include "pads/pads.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

namespace {

// wherever a radius is needed: half the diameter, truncated
std::int32_t apt_round_radius(std::int32_t diameter)
{
    // An odd diameter loses a unit: 101 gives a radius of 50, so outlines built from it are 100
    // across.
    return diameter / 2;
}

}  // namespace

int AptRound::set_diameter(std::int32_t value)
{
    // Zero is accepted, and so is kAptBig itself, although validate refuses a diameter that has
    // reached kAptBig.
    if (!apt_size_ok(value))
        return 0;
    if (value != diameter_) {
        diameter_ = value;
        apt_invalidate(this);
    }
    return 1;
}

ListHead* AptRound::outline_items()
{
    if (!outline_cache) {
        // The list is a cache and not an edit by the user, so it is built between a push and a pop
        // of the undo recording state. The two calls must stay paired on every path.
        undo_push_recording(0);
        ListHead* list = lst_new_counted();
        DrawAttr attr = apt_outline_attr(1);
        itm_circle_append(list, 0, 0, apt_round_radius(diameter_), &attr);
        undo_pop_recording();
        outline_cache = list;
    }
    return outline_cache;
}

PEGeom* AptRound::pe_outline()
{
    if (!pe_cache)
        pe_cache = pe_new_circle(0, 0, apt_round_radius(diameter_), 1);
    return pe_cache;
}

PEGeom* AptRound::pe_outline_at(std::int32_t x, std::int32_t y)
{
    std::int32_t r = apt_round_radius(diameter_);
    PEGeom* poly = pe_new_poly();
    if (!poly)
        return nullptr;
    // The circle is made of two half turns, from the left end to the right end and back. If either
    // fails, the partial polygon is deleted and null is returned; otherwise the caller owns the
    // result.
    if (pe_add_arc_to_line(poly, x, y, r, x - r, y, x + r, y, 1) != 0 ||
        pe_add_arc_to_line(poly, x, y, r, x + r, y, x - r, y, 1) != 0) {
        pe_delete_geom(poly);
        return nullptr;
    }
    pe_close_poly(poly);
    return poly;
}

RasterStamp* AptRound::raster_stamp(RasterCtx* ctx, int mode)
{
    AptRound* copy = nullptr;
    std::int32_t size = diameter_;
    // Compensation is applied to a clone, so this aperture keeps its nominal diameter and its
    // caches. If the clone cannot be made, the stamp is drawn at full size.
    if (rst_comp_enabled()) {
        copy = static_cast<AptRound*>(clone());
        if (copy) {
            copy->set_diameter(rst_comp_shrink(diameter_));
            // The size is read back from the clone because set_diameter may refuse the shrunken
            // value, for instance a negative one. The clone then still holds the original
            // diameter.
            size = copy->diameter_;
        }
    }
    RasterStamp* stamp = rst_stamp_new(ctx, this, size, size, mode, 0);
    if (stamp && !rst_stamp_tiny(stamp) && rst_stamp_fill_disc(stamp, mode) == 2)
        rst_stamp_free(&stamp);
    // The clone is needed only for its size. The pointer is null when compensation is off, so
    // apt_delete has to accept null.
    apt_delete(copy);
    return stamp;
}

ListHead* AptRound::rule_outline()
{
    if (!rule_cache) {
        ListHead* list = lst_new_head();
        RuleGeom* circle = rul_circle_temp(0, 0, apt_round_radius(diameter_), 0, 0);
        if (circle) {
            rul_list_append(list, circle);
            rule_cache = list;
        } else {
            rul_list_free(list);
        }
    }
    return rule_cache;
}

void AptRound::put_params(ApertureParams* set)
{
    apt_params_begin(set, 1, 0, 0.0);
    apt_params_field(set, 0, "Diameter", diameter_);
}

int AptRound::get_params(ApertureParams* set)
{
    std::int32_t value = adp_field_value(set, 0);
    if (!apt_size_ok(value))
        return 0;
    if (value == diameter_)
        return 1;
    // A circle looks the same at any angle, so a new diameter also clears the rotation. The checks
    // above return before anything is stored.
    rotation_deg = 0.0;
    diameter_ = value;
    apt_invalidate(this);
    return 1;
}

int AptRound::validate(char* message)
{
    apt_message_clear(message);
    // Unlike the rectangles, which need at least 1, a circle may have a diameter of 0.
    if (diameter_ < 0)
        return apt_message_fail(message, "Diameter must be greater than or equal to 0.");
    if (diameter_ >= kAptBig)
        return apt_message_fail(message, "Diameter exceeds database limits.");
    return 1;
}

int AptRound::equals(Aperture* other)
{
    // The rotation is left out on purpose, since it cannot change a circle.
    return other && other->type() == kAptRound && other->size_x() == diameter_;
}

Aperture* AptRound::clone()
{
    return apt_new<AptRound>(*this);
}

// The sum is taken in 64 bits and then limited. A diameter of 20000 with a delta of -15000 gives
// 5000, which apt_grown_size raises to kAptMinGrown.
Aperture* AptRound::grown(std::int32_t delta)
{
    AptRound* r = apt_new<AptRound>();
    if (r)
        r->diameter_ = apt_grown_size(std::int64_t(diameter_) + delta);
    return r;
}

void AptRound::write_record(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, family_name());
    apt_append_size(buffer, "d", diameter_, unit, resolution);
}

int AptRound::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    if (rec->family != family() || rec->subtype != subtype()) {
        apt_message_append(message, "Invalid Type or Subtype for Dcode %i.");
        return 0;
    }
    // The diameter is the only size and nothing else in the record could supply it, so a record
    // without it fails here instead of getting a default.
    if (!apl_has(rec, 4))
        return apt_message_fail(message, "Required field: Diameter not present in \ninput data for Dcode %i.");
    diameter_ = apl_size(rec, 4);
    if (validate(message)) {
        apt_invalidate(this);
        return 1;
    }
    apt_message_append(message, "\n for Dcode %i.");
    return 0;
}

void AptRound::symbol_name(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, "r");
    apt_append(buffer, unit_format_db(diameter_, unit, resolution));
}

void AptRound::describe(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, type_short_name());
    apt_append(buffer, " ");
    apt_append(buffer, unit_format_db(diameter_, unit, resolution));
}

int AptRound::touches_box(std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                          std::int32_t x, std::int32_t y)
{
    Box box{minx, maxy, maxx, miny};
    DbPoint near{0, 0};
    std::int32_t d = geo_point_box_distance(x, y, &box, &near);
    // The centre's distance to the box is compared with the radius, and an exact touch counts:
    // with a radius of 50, a distance of 50 gives 1 and 51 gives 0. Widening to 64 bits keeps the
    // absolute value defined for the lowest 32-bit number.
    return std::llabs(std::int64_t(d)) <= apt_round_radius(diameter_) ? 1 : 0;
}

int AptRound::write_apr_entry(AppState* app, std::FILE* file, int index)
{
    return fire_ap_round(app, file, diameter_, index);
}

int AptRound::write_pads(std::FILE* out, int, const PadsPadPieces*) { return pads_shape_round(diameter_, out); }
int AptRound::write_pads_size(std::FILE* out, int) { return pads_shape_round(diameter_, out); }

int AptRound::write_cadif(std::FILE* file, int pad_id, int indent, int)
{
    return cadif_pad_round(diameter_, pad_id, indent, file);
}

int AptRound::write_accel(std::FILE* file, int keyword, int) { return accel_shape_round(keyword, diameter_, file); }

int AptRound::write_gencad(std::FILE* out, const char* pad_name, int*, int)
{
    return gencad_pad_round(pad_name, diameter_, out);
}

int AptRound::write_ipc350(Ipc350Writer*, int, int, int) { return 0; }
int AptRound::write_dxf(DxfWriter* writer) { return dxf_write_round(writer, diameter_); }

int AptRound::write_macro(AppState*, std::FILE*, GbrMacroCtx*, int*)
{
    // a circle is a standard aperture: no macro
    return 0;
}

int AptRound::recognise(int* out)
{
    int status = aptxt_write_circle(diameter_);
    if (out)
        *out = status;
    return status;
}

char* AptRound::take_macro_name(AppState* app, int, char* buffer)
{
    // Since write_macro produces nothing for a circle, the definition is written directly from the
    // diameter and no held macro name is involved.
    return gbr_ad_circle(app, diameter_, buffer);
}

std::int32_t AptRound::distance_to_point(std::int32_t px, std::int32_t py, std::int32_t fx, std::int32_t fy,
                                         DbPoint* closest)
{
    DbPoint on{fx, fy};
    std::int32_t d = geo_point_toward(px, py, fx, fy, apt_round_radius(diameter_), &on);
    if (closest)
        *closest = on;
    return d;
}

// Works in two steps and asks the other shape only for its distance to a point, so it serves any
// kind of aperture. First the point of the other shape nearest to this centre is found, then the
// distance from that point to this circle. With this diameter 40 at (0, 0) and a circle of 20 at
// (100, 0), the point is (90, 0) and the result 90 - 20 = 70.
std::int32_t AptRound::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                         std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    if (!other)
        return kAptBig;
    DbPoint po{ox, oy};
    std::int32_t d1 = other->distance_to_point(x, y, ox, oy, &po);
    DbPoint pt{x, y};
    std::int32_t d2 = geo_point_toward(po.x, po.y, x, y, apt_round_radius(diameter_), &pt);
    if (on_other)
        *on_other = po;
    if (on_this)
        *on_this = pt;
    // A d1 below 1 means that this centre lies on or in the other shape, and a negative d2 that
    // the nearest point lies inside this circle. Both count as contact and give 0, so the result
    // is never negative.
    return d1 >= 1 && d2 >= 0 ? d2 : 0;
}

void AptRound::scale(AppState*, double percent)
{
    if (percent > 0.0) {
        // The result is truncated, so 101 at 50 percent becomes 50. A small circle may reach 0,
        // which validate allows, so no replacement size is needed here.
        diameter_ = std::int32_t(diameter_ * percent * 0.01);
        apt_invalidate(this);
    }
}

void AptRound::save_params(AptDialogRecord* rec) { rec->size = diameter_; }

void AptRound::load_params(AptDialogRecord* rec)
{
    diameter_ = rec->size;
    apt_invalidate(this);
}
