// The ring apertures: the round ring (type 7) between two circles and the
// square ring (type 13) between two squares. The square ring keeps the round
// ring's sizes, validation and pad writers.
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

// The hole of a ring given only its outer size, per unit of outer size.
constexpr double kAptDonutRatio = 0.75;
// A grown ring keeps its hole only from this size up.
constexpr std::int32_t kAptDonutMinHole = 127000;

// the four corners of a square of half side h turned by the angle and moved
// to (x, y), the first repeated
void apt_donut_square_points(DbPoint* p, std::int32_t h, double angle, std::int32_t x, std::int32_t y)
{
    // The corners run clockwise from the upper left. p must have room for five points, since the
    // closing copy goes into p[4].
    p[0] = DbPoint{-h, h};
    p[1] = DbPoint{h, h};
    p[2] = DbPoint{h, -h};
    p[3] = DbPoint{-h, -h};
    apt_rotate_points_at(p, 4, angle, x, y);
    // The first corner is copied after the turn and the move, so the closing point matches the
    // final position of p[0] rather than its place at the origin.
    p[4] = p[0];
}

// Builds the square unrotated and centred on the origin. The ring outline subtracts one such
// square from another and turns the result once at the end.
PEGeom* apt_donut_square_poly(std::int32_t h)
{
    DbPoint p[5];
    apt_donut_square_points(p, h, 0.0, 0, 0);
    return apt_pe_poly_from_points(p, 4);
}

// the ring's choice between its outer and inner edges: outside the outer
// edge, or in the copper nearer the outer edge, the outer distance; else the
// inner one, negated
std::int32_t apt_donut_pick(std::int32_t d1, DbPoint p1, std::int32_t d2, DbPoint p2, DbPoint* closest)
{
    // d1 and d2 are signed distances to the outer and inner edges, negative inside the edge. With
    // radii 100 and 60, a point 90 from the centre gives d1 = -10 and d2 = 30, so -10 is returned.
    // At 65 they are -35 and 5, and the inner edge wins with -5. At 50, in the hole, d2 is -10 and
    // the result is 10, positive because the hole is outside the copper.
    if (d1 >= 0 || (d2 > 0 && d1 >= -d2)) {
        // A caller that needs just the distance can pass null for closest.
        if (closest)
            *closest = p1;
        return d1;
    }
    if (closest)
        *closest = p2;
    // The sign is turned because being outside the inner edge means being in the copper, and being
    // inside it means being in the hole.
    return -d2;
}

}  // namespace

// One size is written for the whole shape; neither the hole nor the angle is passed on. A null
// aperture is written with size 0.
int target_write_accel(Aperture* aperture, std::FILE* file, int keyword, int)
{
    return accel_shape_target(keyword, aperture ? aperture->size_x() : 0, file);
}

// ---- round ring --------------------------------------------------------------

int AptDonut::set_size_x(std::int32_t size)
{
    // The size is checked before anything changes, so a refused value leaves the ring as it was.
    // The hole is not compared here; validate is where the outer size is held above the inner.
    if (!apt_size_ok(size))
        return 0;
    // Setting the present size again succeeds without dropping the cached outlines.
    if (size != outer) {
        outer = size;
        apt_invalidate(this);
    }
    return 1;
}

// Builds the ring outline at the origin on first use and keeps it in pe_cache. The returned
// polygon belongs to the aperture, so callers must not free it.
PEGeom* AptDonut::pe_outline()
{
    if (!pe_cache) {
        // The sizes are diameters and are halved with integer division, so an odd diameter loses
        // half a unit of radius.
        std::int32_t r = outer / 2, s = inner / 2;
        PEGeom* poly = pe_new_poly();
        if (!poly)
            return nullptr;
        // The circle is made of two half arcs, from (-r, 0) to (r, 0) and back again, so that the
        // second ends where the first began.
        if (pe_add_arc_to_line(poly, 0, 0, r, -r, 0, r, 0, 1) != 0 ||
            pe_add_arc_to_line(poly, 0, 0, r, r, 0, -r, 0, 1) != 0) {
            // A half-built polygon is freed and pe_cache stays null, so the next call tries again.
            pe_delete_geom(poly);
            return nullptr;
        }
        // The hole goes in as a void of the same polygon, before the polygon is closed.
        pe_add_void_circle(poly, 0, 0, s);
        pe_close_poly(poly);
        pe_cache = poly;
    }
    return pe_cache;
}

// Makes a new polygon on each call, with its arcs placed directly around (x, y). It is the full
// disc: no void is added, unlike in pe_outline.
PEGeom* AptDonut::pe_outline_at(std::int32_t x, std::int32_t y)
{
    std::int32_t r = outer / 2;
    PEGeom* poly = pe_new_poly();
    if (!poly)
        return nullptr;
    if (pe_add_arc_to_line(poly, x, y, r, x - r, y, x + r, y, 1) != 0 ||
        pe_add_arc_to_line(poly, x, y, r, x + r, y, x - r, y, 1) != 0) {
        pe_delete_geom(poly);
        return nullptr;
    }
    pe_close_poly(poly);
    return poly;
}

// Gives a new circle of the outer radius, without the hole and without touching pe_cache.
PEGeom* AptDonut::pe_outline_copy()
{
    return pe_new_circle(0, 0, outer / 2, 1);
}

ListHead* AptDonut::polygon_outline_items()
{
    if (!poly_items_cache) {
        // Undo recording is off while the cached item is made, because it is a drawing aid of the
        // aperture and not an edit of the design. The pop must stay paired with this push.
        undo_push_recording(0);
        ListHead* list = lst_new_counted();
        DrawAttr attr = apt_outline_attr(0);
        itm_circle_append(list, 0, 0, outer / 2, &attr);
        undo_pop_recording();
        poly_items_cache = list;
    }
    return poly_items_cache;
}

// Fills a raster stamp with the ring. When compensation is enabled the filled sizes differ from
// the nominal ones, while the stamp is still made for this aperture.
RasterStamp* AptDonut::raster_stamp(RasterCtx* ctx, int mode)
{
    AptDonut* copy = nullptr;
    std::int32_t o = outer, i = inner;
    if (rst_comp_enabled()) {
        // The compensated sizes are put on a copy so that outer and inner of this aperture keep
        // their nominal values. If the copy can't be made, the nominal sizes are used.
        copy = static_cast<AptDonut*>(clone());
        if (copy) {
            // The two edges are corrected in opposite directions: the outer one shrinks and the
            // hole grows, so the copper gets narrower from both sides.
            copy->outer = rst_comp_shrink(outer);
            copy->inner = rst_comp_grow(inner);
            o = copy->outer;
            i = copy->inner;
        }
    }
    RasterStamp* stamp = rst_stamp_new(ctx, this, o, o, mode, 0);
    // A tiny stamp is returned as it is, without a ring fill. A failed fill frees the stamp
    // through its address.
    if (stamp && !rst_stamp_tiny(stamp) && rst_stamp_fill_ring(stamp, o / 2, i / 2, mode) != 0)
        rst_stamp_free(&stamp);
    apt_delete(copy);
    return stamp;
}

ListHead* AptDonut::rule_outline()
{
    if (!rule_cache) {
        ListHead* list = lst_new_head();
        // The ring is described as one thick circle: the radius of its middle line and the width
        // of its copper. Outer 100 and inner 60 give radius 40 and width 20, which covers 30 to 50
        // from the centre, exactly the two radii.
        RuleGeom* circle = rul_circle_temp(0, 0, (outer + inner) / 4, (outer - inner) / 2, 0);
        if (circle) {
            rul_list_append(list, circle);
            rule_cache = list;
        } else {
            // The list is still empty here. It is freed and not cached, so a later call can try
            // again.
            rul_list_free(list);
        }
    }
    return rule_cache;
}

void AptDonut::put_params(ApertureParams* set)
{
    // Two fields and no rotation, since turning a round ring changes nothing. get_params reads the
    // fields by the same indexes, so the order here must match it.
    apt_params_begin(set, 2, 0, 0.0);
    apt_params_field(set, 0, "Outer Diameter", outer);
    apt_params_field(set, 1, "Inner Diameter", inner);
    adp_set_has_variants(set, 1);
    adp_set_variant_count(set, 2);
    adp_set_variant_name(set, 0, apt_subtype_long_name(1));
    adp_set_variant_name(set, 1, apt_subtype_long_name(2));
    // The variant numbers are those of convert_variant: 0 is the round ring and 1 the square one.
    adp_set_variant(set, 0);
}

int AptDonut::get_params(ApertureParams* set)
{
    std::int32_t o = adp_field_value(set, 0), i = adp_field_value(set, 1);
    // Both values are checked before either is stored, so a bad one cannot leave the ring half
    // changed.
    if (!apt_size_ok(o) || !apt_size_ok(i))
        return 0;
    if (o != outer || i != inner) {
        outer = o;
        inner = i;
        apt_invalidate(this);
    }
    // The angle is cleared even when the sizes are unchanged.
    rotation_deg = 0.0;
    return 1;
}

// The checks stop at the first failure, so the message names one problem. The minimum checks come
// first, then the comparison of the two sizes, which keeps some copper between the edges: equal
// diameters are refused.
int AptDonut::validate(char* message)
{
    apt_message_clear(message);
    if (outer < 1)
        return apt_message_fail(message, "Outer Diameter must be greater than 0.");
    if (inner < 1)
        return apt_message_fail(message, "Inner Diameter must be greater than 0.");
    if (outer <= inner)
        return apt_message_fail(message, "Outer Diameter must be greater than the Inner Diameter.");
    if (outer >= kAptBig)
        return apt_message_fail(message, "Outer Diameter exceeds database limits.");
    if (inner >= kAptBig)
        return apt_message_fail(message, "Inner Diameter exceeds database limits.");
    return 1;
}

int AptDonut::equals(Aperture* other)
{
    // The matching type is what makes the cast below valid. The square ring calls this too and
    // adds its own angle check.
    if (!other || other->type() != type())
        return 0;
    auto* d = static_cast<AptDonut*>(other);
    return d->outer == outer && d->inner == inner;
}

Aperture* AptDonut::clone()
{
    return apt_new<AptDonut>(*this);
}

// Returns a new aperture and leaves this one alone. The same delta is added to both diameters, and
// the result may be a plain round aperture instead of a ring.
Aperture* AptDonut::grown(std::int32_t delta)
{
    // The sums are done in 64 bits, since a large size plus delta could overflow 32 bits before it
    // is limited.
    std::int32_t o = apt_grown_size(std::int64_t(outer) + delta);
    std::int64_t i = std::int64_t(inner) + delta;
    // Below the minimum hole the result becomes solid. An inner diameter of 130000 with a delta of
    // -5000 gives 125000, which is under 127000, so a round aperture of the grown outer size is
    // made.
    if (i > kAptMinGrown && i >= kAptDonutMinHole) {
        AptDonut* d = apt_new<AptDonut>();
        if (d) {
            d->outer = o;
            // The hole is held to kAptBig before it is narrowed to 32 bits.
            d->inner = std::int32_t(i > kAptBig ? kAptBig : i);
        }
        return d;
    }
    Aperture* round = apt_create(kAptRound);
    if (round)
        round->set_size_x(o);
    return round;
}

// On success the caller must go on with the returned pointer, because a change of shape deletes
// this object. On null this object is untouched and still belongs to the caller.
Aperture* AptDonut::convert_variant(int variant)
{
    if (variant == 0)
        return this;
    if (variant != 1)
        return nullptr;
    AptDonutSquare* made = apt_new<AptDonutSquare>();
    if (!made)
        return nullptr;
    made->outer = outer;
    made->inner = inner;
    // The old ring is deleted last, after its sizes have been read and the new one is known to
    // exist. No member may be used after this line.
    apt_delete(this);
    return made;
}

// Writes the family, the subtype and the two sizes under the keys "od" and "id", the same pair
// that parse_record looks for.
void AptDonut::write_record(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, family_name());
    apt_append(buffer, " ");
    apt_append(buffer, subtype_short_name());
    apt_append_size(buffer, "od", outer, unit, resolution);
    apt_append_size(buffer, "id", inner, unit, resolution);
}

namespace {

// The shared part of the two rings' record parsers: the two sizes from the
// fields at the outer and inner indexes; 0 with the message when neither is
// there (the sizes stay).
int apt_donut_parse_sizes(AptDonut* d, const ApertureLineRec* rec, int outer_field, int inner_field,
                          const char* missing, char* message)
{
    // Presence is tested apart from the values, so a size given as 0 counts as given and is left
    // for validate to refuse.
    int has_o = apl_has(rec, outer_field), has_i = apl_has(rec, inner_field);
    if (!has_o && !has_i)
        return apt_message_fail(message, missing);
    if (has_o && has_i) {
        d->outer = apl_size(rec, outer_field);
        d->inner = apl_size(rec, inner_field);
    } else if (has_o) {
        d->outer = apl_size(rec, outer_field);
        // With the outer size alone, the hole is three quarters of it: 1000 gives 750. The product
        // is cut toward zero.
        d->inner = std::int32_t(d->outer * kAptDonutRatio);
    } else {
        d->inner = apl_size(rec, inner_field);
        // The reverse of the ratio: an inner size of 750 gives 1000. The division is kept in
        // double because the result can exceed 32 bits, and converting such a value directly would
        // be undefined.
        double o = d->inner / kAptDonutRatio;
        // held to the database limit so validation reports it
        d->outer = o >= kAptBig ? kAptBig : std::int32_t(o);
    }
    return 1;
}

}  // namespace

int AptDonut::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    // The record must be of this aperture's own family and subtype, because the field numbers used
    // below have meaning for that shape alone.
    if (rec->family != family() || rec->subtype != subtype()) {
        apt_message_append(message, "Invalid Type or Subtype for Dcode %i.");
        return 0;
    }
    // "od" and "id"
    if (!apt_donut_parse_sizes(this, rec, 17, 8,
                               "Must specify either outer or inner diameter \nin input data for Dcode %i.", message))
        return 0;
    // validate works on the members, so the parsed sizes are stored before this check. Cached
    // outlines are dropped once the sizes have passed.
    if (validate(message)) {
        apt_invalidate(this);
        return 1;
    }
    // validate has already written the reason; this adds the Dcode part after it.
    apt_message_append(message, "\n for Dcode %i.");
    return 0;
}

void AptDonut::symbol_name(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, "donut_r");
    apt_append(buffer, unit_format_db(outer, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(inner, unit, resolution));
}

void AptDonut::describe(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, type_short_name());
    apt_append(buffer, " ");
    apt_append(buffer, unit_format_db(outer, unit, resolution));
    apt_append(buffer, ":");
    apt_append(buffer, unit_format_db(inner, unit, resolution));
}

// Compares the distance from the flash centre to the box with the outer radius. The hole plays no
// part, so a small box lying within it still counts as touched.
int AptDonut::touches_box(std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                          std::int32_t x, std::int32_t y)
{
    Box box{minx, maxy, maxx, miny};
    DbPoint near{0, 0};
    std::int64_t d = geo_point_box_distance(x, y, &box, &near);
    return std::llabs(d) <= outer / 2 ? 1 : 0;
}

int AptDonut::write_apr_entry(AppState* app, std::FILE* file, int index)
{
    return fire_ap_donut(app, file, outer, inner, index);
}

int AptDonut::write_pads(std::FILE* out, int, const PadsPadPieces*) { return pads_shape_annular(outer, inner, out); }
int AptDonut::write_pads_size(std::FILE* out, int) { return pads_shape_annular(outer, inner, out); }

int AptDonut::write_cadif(std::FILE* file, int pad_id, int indent, int)
{
    return cadif_pad_annular(outer, inner, pad_id, indent, file);
}

int AptDonut::write_accel(std::FILE* file, int keyword, int angle)
{
    return target_write_accel(this, file, keyword, angle);
}

// The circle of an ANNULAR pad is read back as the ring's middle line, the
// outer diameter 8/7 of it; 7/8 of the outer diameter (toward zero) is written
// so that reading the pad back never grows it.
int AptDonut::write_gencad(std::FILE* out, const char* pad_name, int*, int)
{
    // An outer diameter of 800 is written as 700, and 8/7 of that is 800 again. 100 becomes 87,
    // which reads back as about 99. The product is taken in 64 bits because seven times a large
    // size does not fit in 32.
    return gencad_pad_annular(pad_name, std::int32_t(std::int64_t(outer) * 7 / 8), out);
}

int AptDonut::write_ipc350(Ipc350Writer* writer, int, int w2, int w3)
{
    return ipc350_write_donut(writer, w2, w3, outer, inner);
}

int AptDonut::write_dxf(DxfWriter* writer)
{
    return dxf_write_donut(writer, outer, inner);
}

int AptDonut::write_macro(AppState*, std::FILE*, GbrMacroCtx*, int*)
{
    // a circle with a round hole is a standard aperture
    return 0;
}

int AptDonut::recognise(int* out)
{
    int status = aptxt_write_donut(outer, inner);
    if (out)
        *out = status;
    return status;
}

char* AptDonut::take_macro_name(AppState* app, int, char* buffer)
{
    return gbr_ad_donut(app, outer, inner, buffer);
}

std::int32_t AptDonut::distance_to_point(std::int32_t px, std::int32_t py, std::int32_t fx, std::int32_t fy,
                                         DbPoint* closest)
{
    // Both points start at the flash centre, so they hold a defined position before the helper
    // fills them.
    DbPoint p1{fx, fy}, p2{fx, fy};
    std::int32_t d1 = geo_point_toward(px, py, fx, fy, outer / 2, &p1);
    std::int32_t d2 = geo_point_toward(px, py, fx, fy, inner / 2, &p2);
    return apt_donut_pick(d1, p1, d2, p2, closest);
}

// Treats the ring as a solid disc. It first finds the point of the other aperture nearest to this
// centre, then measures from that point to the outer circle.
std::int32_t AptDonut::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                         std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    // With nothing to measure against, the result is kAptBig and the two output points are not
    // written.
    if (!other)
        return kAptBig;
    DbPoint po{ox, oy};
    std::int32_t d0 = other->distance_to_point(x, y, ox, oy, &po);
    DbPoint pt{x, y};
    std::int32_t d = geo_point_toward(po.x, po.y, x, y, outer / 2, &pt);
    if (on_other)
        *on_other = po;
    if (on_this)
        *on_this = pt;
    // Overlap is reported as 0, never as a negative depth: either the nearest point lies inside
    // the outer circle, or the other aperture reaches this ring's centre. The output points are
    // set in these cases too.
    return d < 0 || d0 < 1 ? 0 : d;
}

// Gives a point on the copper instead of the true centre, which lies in the hole. It sits on the
// middle line to the right: outer 100 and inner 60 give x + 40, between the radii 30 and 50.
DbPoint* AptDonut::flash_centre(DbPoint* out, std::int32_t x, std::int32_t y)
{
    if (out)
        *out = DbPoint{x + (outer + inner) / 4, y};
    return out;
}

void AptDonut::scale(AppState*, double percent)
{
    // A percentage of zero or less is ignored. Both sizes are scaled from their present values and
    // cut toward zero, so repeated scaling can lose units.
    if (percent > 0.0) {
        outer = std::int32_t(outer * percent * 0.01);
        inner = std::int32_t(inner * percent * 0.01);
        apt_invalidate(this);
    }
}

void AptDonut::save_params(AptDialogRecord* rec)
{
    rec->size = outer;
    rec->inner_size = inner;
}

void AptDonut::load_params(AptDialogRecord* rec)
{
    outer = rec->size;
    // An inner size of 0 in the record means that none was given, and the standard ratio is used:
    // an outer size of 1000 gets a hole of 750. The outer size must be set first.
    inner = rec->inner_size != 0 ? rec->inner_size : std::int32_t(outer * kAptDonutRatio);
    apt_invalidate(this);
}

// ---- square ring -------------------------------------------------------------

PEGeom* AptDonutSquare::pe_outline()
{
    // Built unrotated by subtracting the inner square from the outer one, then turned as a whole,
    // so both edges get the same angle.
    if (!pe_cache) {
        PEGeom* out = apt_donut_square_poly(outer / 2);
        PEGeom* hole = apt_donut_square_poly(inner / 2);
        PEGeom* ring = out && hole ? pe_subtract(out, hole) : nullptr;
        // Both squares were only inputs to the subtraction and are released before the result is
        // tested, which covers the failure path as well.
        pe_delete_geom(out);
        pe_delete_geom(hole);
        if (!ring)
            return nullptr;
        // The cache holds the turned copy; the unrotated ring is temporary and is freed next.
        pe_cache = pe_rotate_copy(ring, 0, 0, rotation_deg);
        pe_delete_geom(ring);
    }
    return pe_cache;
}

// Gives the solid outer square without the hole. The corners are turned about the origin first and
// moved to (x, y) while the polygon is built.
PEGeom* AptDonutSquare::pe_outline_at(std::int32_t x, std::int32_t y)
{
    DbPoint p[5];
    apt_donut_square_points(p, outer / 2, rotation_deg, 0, 0);
    return apt_pe_poly_from_points_at(p, 4, x, y);
}

PEGeom* AptDonutSquare::pe_outline_copy()
{
    return pe_delete_voids(pe_outline());
}

ListHead* AptDonutSquare::polygon_outline_items()
{
    if (!poly_items_cache) {
        std::int32_t a = outer / 2;
        undo_push_recording(0);
        ListHead* list = lst_new_counted();
        DrawAttr attr = apt_outline_attr(0);
        itm_rect_line_append(list, -a, a, a, -a, &attr);
        undo_pop_recording();
        poly_items_cache = list;
    }
    return poly_items_cache;
}

// Goes back to the general version in Aperture, since the one inherited from AptDonut would fill a
// ring between two circles.
RasterStamp* AptDonutSquare::raster_stamp(RasterCtx* ctx, int mode)
{
    return Aperture::raster_stamp(ctx, mode);
}

ListHead* AptDonutSquare::rule_outline()
{
    if (!rule_cache) {
        std::int32_t a = outer / 2, b = inner / 2;
        Box outer_box{-a, a, a, -a}, inner_box{-b, b, b, -b};
        ListHead* list = lst_new_head();
        RuleGeom* out = rul_box_poly_temp(&outer_box, 0, 1);
        // The hole is not attempted when the outer polygon failed, so the cleanup below has at
        // most the outer one to release.
        RuleGeom* hole = out ? rul_box_poly_temp(&inner_box, 0, 1) : nullptr;
        if (!out || !hole) {
            // nothing was listed: the list frees the outer polygon with it
            if (out)
                rul_list_append(list, out);
            rul_list_free(list);
            return nullptr;
        }
        // Both squares are turned before the subtraction so that their edges stay parallel.
        rul_geom_rotate(out, 0, 0, rotation_deg);
        rul_geom_rotate(hole, 0, 0, rotation_deg);
        // The outer polygon is passed by address because the subtraction may replace it. It is
        // therefore listed after this call, with the pointer as it then stands.
        rul_geom_subtract(&out, hole);
        rul_list_append(list, out);
        rule_cache = list;
    }
    return rule_cache;
}

void AptDonutSquare::put_params(ApertureParams* set)
{
    // The same two fields as the round ring, but with rotation enabled, since the angle of a
    // square matters.
    apt_params_begin(set, 2, 1, rotation_deg);
    apt_params_field(set, 0, "Outer Side", outer);
    apt_params_field(set, 1, "Inner Side", inner);
    adp_set_has_variants(set, 1);
    adp_set_variant_count(set, 2);
    adp_set_variant_name(set, 0, apt_subtype_long_name(1));
    adp_set_variant_name(set, 1, apt_subtype_long_name(2));
    adp_set_variant(set, 1);
}

int AptDonutSquare::get_params(ApertureParams* set)
{
    std::int32_t o = adp_field_value(set, 0), i = adp_field_value(set, 1);
    double angle = adp_rotation(set);
    if (!apt_size_ok(o) || !apt_size_ok(i))
        return 0;
    // The angle is compared exactly, so even a tiny change is stored. An unchanged set of values
    // keeps the cached outlines.
    if (o == outer && i == inner && angle == rotation_deg)
        return 1;
    outer = o;
    inner = i;
    rotation_deg = angle;
    apt_invalidate(this);
    return 1;
}

int AptDonutSquare::equals(Aperture* other)
{
    // AptDonut::equals runs first and rejects null or another type, so the rotation is read from a
    // valid aperture. Angles are compared as plain numbers within the tolerance.
    return AptDonut::equals(other) && std::fabs(other->rotation() - rotation_deg) <= kAptAngleTol;
}

Aperture* AptDonutSquare::clone()
{
    return apt_new<AptDonutSquare>(*this);
}

Aperture* AptDonutSquare::grown(std::int32_t delta)
{
    std::int32_t o = apt_grown_size(std::int64_t(outer) + delta);
    std::int64_t i = std::int64_t(inner) + delta;
    Aperture* made = nullptr;
    // Follows the same rule as the round ring, but falls back to a solid square when the hole gets
    // too small.
    if (i > kAptMinGrown && i >= kAptDonutMinHole) {
        AptDonutSquare* d = apt_new<AptDonutSquare>();
        if (d) {
            d->outer = o;
            d->inner = std::int32_t(i > kAptBig ? kAptBig : i);
        }
        made = d;
    } else {
        made = apt_create(kAptSquare);
        if (made)
            made->set_size_x(o);
    }
    // Set here for both outcomes, so the solid square keeps the angle of the ring it replaces.
    if (made)
        made->set_rotation(rotation_deg);
    return made;
}

// Follows the same ownership rule as AptDonut::convert_variant. The sizes pass over unchanged, so
// a side becomes a diameter, and the angle is not carried to the round ring.
Aperture* AptDonutSquare::convert_variant(int variant)
{
    if (variant == 1)
        return this;
    if (variant != 0)
        return nullptr;
    AptDonut* made = apt_new<AptDonut>();
    if (!made)
        return nullptr;
    made->outer = outer;
    made->inner = inner;
    apt_delete(this);
    return made;
}

void AptDonutSquare::write_record(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, family_name());
    apt_append(buffer, " ");
    apt_append(buffer, subtype_short_name());
    apt_append_size(buffer, "os", outer, unit, resolution);
    apt_append_size(buffer, "is", inner, unit, resolution);
    char angle[48];
    // The angle is written with six decimals, so 45 becomes " a:45.000000".
    std::snprintf(angle, sizeof angle, " a:%lf", rotation_deg);
    apt_append(buffer, angle);
}

int AptDonutSquare::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    if (rec->family != family() || rec->subtype != subtype()) {
        apt_message_append(message, "Invalid Type or Subtype for Dcode %i.");
        return 0;
    }
    // "os" and "is"
    if (!apt_donut_parse_sizes(this, rec, 19, 9,
                               "Must specify either outer side or inner side \nin input data for Dcode %i.", message))
        return 0;
    // A record without an angle leaves the present rotation in place.
    if (apl_has(rec, 0))
        rotation_deg = apl_real(rec, 0);
    if (validate(message)) {
        apt_invalidate(this);
        return 1;
    }
    apt_message_append(message, "\n for Dcode %i.");
    return 0;
}

void AptDonutSquare::symbol_name(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, "donut_s");
    apt_append(buffer, unit_format_db(outer, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(inner, unit, resolution));
    rotation_suffix(buffer);
}

void AptDonutSquare::describe(char* buffer, int unit, int resolution)
{
    // the two-size form with the hole as the second size
    AptDonut::describe(buffer, unit, resolution);
    char angle[32];
    // The angle is added only when apt_format_angle reports that there is one to show.
    if (apt_format_angle(rotation_deg, angle)) {
        apt_append(buffer, " a");
        apt_append(buffer, angle);
    }
}

// Like the other direct calls to Aperture below, this steps past AptDonut, whose writer would put
// out a round ring.
int AptDonutSquare::write_apr_entry(AppState* app, std::FILE* file, int index)
{
    return Aperture::write_apr_entry(app, file, index);
}

int AptDonutSquare::write_dxf(DxfWriter* writer)
{
    return Aperture::write_dxf(writer);
}

int AptDonutSquare::write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx, int* status)
{
    return Aperture::write_macro(app, file, ctx, status);
}

int AptDonutSquare::recognise(int* out)
{
    return Aperture::recognise(out);
}

char* AptDonutSquare::take_macro_name(AppState* app, int word, char* buffer)
{
    return Aperture::take_macro_name(app, word, buffer);
}

std::int32_t AptDonutSquare::distance_to_point(std::int32_t px, std::int32_t py, std::int32_t fx, std::int32_t fy,
                                               DbPoint* closest)
{
    std::int32_t a = outer / 2, b = inner / 2;
    DbPoint p1{fx, fy}, p2{fx, fy};
    std::int32_t d1, d2;
    // An unrotated ring can be measured against two plain boxes. Otherwise the turned corners of
    // both squares are built at the flash position and measured as polygons.
    if (std::fabs(rotation_deg) <= kAptAngleTol) {
        Box ob{}, ib{};
        geo_box_around_point(&ob, fx, fy, a);
        geo_box_around_point(&ib, fx, fy, b);
        d1 = geo_point_box_distance(px, py, &ob, &p1);
        d2 = geo_point_box_distance(px, py, &ib, &p2);
    } else {
        DbPoint o[5], i[5];
        apt_donut_square_points(o, a, rotation_deg, fx, fy);
        apt_donut_square_points(i, b, rotation_deg, fx, fy);
        d1 = geo_point_poly_points_distance(px, py, o, 4, &p1);
        d2 = geo_point_poly_points_distance(px, py, i, 4, &p2);
    }
    // Both branches end in the same choice between edges as the round ring, so the sign rules are
    // the same.
    return apt_donut_pick(d1, p1, d2, p2, closest);
}

// Measures from a temporary solid square of the same outer size and angle, so the hole does not
// count. An overlap, which would be negative, is returned as 0.
std::int32_t AptDonutSquare::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                               std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    Aperture* solid = apt_create(kAptSquare);
    if (!solid)
        return kAptBig;
    solid->set_size_x(outer);
    solid->set_rotation(rotation_deg);
    std::int32_t d = solid->distance_to_flash(other, ox, oy, x, y, on_other, on_this);
    apt_delete(solid);
    return d < 0 ? 0 : d;
}

DbPoint* AptDonutSquare::flash_centre(DbPoint* out, std::int32_t x, std::int32_t y)
{
    // The point starts in the middle of the copper on the right side: sides of 100 and 60 have
    // half sides 50 and 30, so the offset is 40. It is then turned with the ring so that it stays
    // on the copper.
    DbPoint offset{(outer + inner) / 4, 0};
    if (std::fabs(rotation_deg) > kAptAngleTol)
        offset = geo_rotate_deg(offset.x, offset.y, rotation_deg);
    if (out)
        *out = DbPoint{x + offset.x, y + offset.y};
    return out;
}

void AptDonutSquare::save_params(AptDialogRecord* rec)
{
    AptDonut::save_params(rec);
    rec->rotation = rotation_deg;
}

void AptDonutSquare::load_params(AptDialogRecord* rec)
{
    // The angle is stored first because AptDonut::load_params ends by invalidating the caches,
    // which must happen after the last change.
    rotation_deg = rec->rotation;
    AptDonut::load_params(rec);
}
