// The target aperture (type 4): a registration mark of a ring (diameters
// D/2 and D/3) and a cross of two round-ended bars D long and D/12 wide.
#include <cmath>
#include <cstdio>

#include "aperture/shapes/apt_shape_impl.h"
#include "cadx/cadx.h"
#include "fabrules/fabrules.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

namespace {

// the horizontal bar of the cross: D long, D/12 wide, round ends
PEGeom* apt_target_bar(std::int32_t d)
{
    // The centres of the round ends lie half a width short of D/2, so the bar is D long with its
    // ends included. For D = 2400, hw is 100 and c is 1100, and 1100 + 100 = 1200. The 64-bit
    // product keeps 11 * d from overflowing for large diameters.
    std::int32_t hw = d / 24;
    std::int32_t c = std::int32_t(11 * std::int64_t(d) / 24);
    PEGeom* bar = pe_new_poly();
    if (!bar)
        return nullptr;
    // The boundary runs along the top edge, round the right end, back along the bottom and round
    // the left end to its start. The results are gathered in bad, so one test covers all the steps
    // and one place frees a half-built bar.
    int bad = pe_add_vtx(bar, -c, hw);
    bad |= pe_add_vtx(bar, c, hw);
    bad |= pe_add_arc_to_line(bar, c, 0, hw, c, hw, c, -hw, 1);
    bad |= pe_add_vtx(bar, -c, -hw);
    bad |= pe_add_arc_to_line(bar, -c, 0, hw, -c, -hw, -c, hw, 1);
    if (bad) {
        pe_delete_geom(bar);
        return nullptr;
    }
    pe_close_poly(bar);
    return bar;
}

PEGeom* apt_target_ring(std::int32_t d)
{
    std::int32_t r = d / 4;
    PEGeom* ring = pe_new_poly();
    if (!ring)
        return nullptr;
    // Two half circles, from -r to r and back, make the outer edge. For D = 2400 the radius is 600
    // and the hole's radius 400, so the ring is 200 wide, the same as the bars.
    if (pe_add_arc_to_line(ring, 0, 0, r, -r, 0, r, 0, 1) != 0 ||
        pe_add_arc_to_line(ring, 0, 0, r, r, 0, -r, 0, 1) != 0) {
        pe_delete_geom(ring);
        return nullptr;
    }
    pe_add_void_circle(ring, 0, 0, d / 6);
    pe_close_poly(ring);
    return ring;
}

}  // namespace

ListHead* apt_outline_items_simplified(Aperture* a)
{
    if (!a)
        return nullptr;
    // The list is built once and kept in the aperture, so callers get the cached list itself and
    // not a copy of their own.
    if (!a->poly_items_cache) {
        // Undo recording is switched off while the temporary geometry is made. The pop below must
        // match this push, so no return may be placed between the two.
        undo_push_recording(0);
        ListHead* list = lst_new_counted();
        // Without voids just the outer boundary is left; for a target, the four openings between
        // the ring and the cross are filled.
        PEGeom* plain = pe_delete_voids(a->pe_outline());
        DrawAttr attr = apt_outline_attr(0);
        // If no plain polygon comes back, an empty list is cached and returned.
        if (plain)
            pe_geom_to_items_aper(plain, &attr, 0, list);
        pe_delete_geom(plain);
        undo_pop_recording();
        a->poly_items_cache = list;
    }
    return a->poly_items_cache;
}

int AptTarget::set_size_x(std::int32_t size)
{
    if (!apt_size_ok(size))
        return 0;
    if (size != diameter) {
        diameter = size;
        apt_invalidate(this);
    }
    return 1;
}

PEGeom* AptTarget::pe_outline()
{
    if (!pe_cache) {
        PEGeom* list = pe_new_list();
        PEGeom* bar = apt_target_bar(diameter);
        // The second bar is the first one turned by 90 degrees; a missing bar skips the turn and
        // is caught by the joint test below.
        PEGeom* upright = bar ? pe_rotate_copy(bar, 0, 0, 90.0) : nullptr;
        PEGeom* ring = apt_target_ring(diameter);
        if (!list || !bar || !upright || !ring) {
            pe_delete_geom(list);
            pe_delete_geom(bar);
            pe_delete_geom(upright);
            pe_delete_geom(ring);
            return nullptr;
        }
        // From here the three pieces are released through the list and no longer one by one.
        pe_add_geom(list, bar);
        pe_add_geom(list, upright);
        pe_add_geom(list, ring);
        PEGeom* merged = pe_merge(list, 0);
        pe_delete_geom(list);
        if (!merged)
            return nullptr;
        // The rotation is part of the cached polygon, so a change of either the diameter or the
        // rotation must drop pe_cache. A failure before this point leaves it null and the next
        // call builds again.
        pe_cache = pe_rotate_copy(merged, 0, 0, rotation_deg);
        pe_delete_geom(merged);
    }
    return pe_cache;
}

PEGeom* AptTarget::pe_outline_at(std::int32_t x, std::int32_t y)
{
    // Gives a filled disc of the ring's outer radius, D/4, placed at x, y: no hole and no cross.
    // It is made anew for each call and not cached, so it belongs to the caller.
    std::int32_t r = diameter / 4;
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

RasterStamp* AptTarget::raster_stamp(RasterCtx* ctx, int mode)
{
    Aperture* from = this;
    Aperture* copy = nullptr;
    if (rst_comp_enabled()) {
        // Compensation shrinks a copy, so this aperture keeps its diameter and its caches. If the
        // copy cannot be made, or set_size_x refuses the shrunk size, the stamp is drawn at full
        // size.
        copy = clone();
        if (copy) {
            copy->set_size_x(rst_comp_shrink(diameter));
            from = copy;
        }
    }
    RasterStamp* stamp = rst_stamp_new(ctx, this, from->extent_width(), from->extent_height(), mode, 0);
    // A tiny stamp is returned without the fill. A fill that reports an error frees the stamp.
    if (stamp && !rst_stamp_tiny(stamp) && rst_stamp_fill_target(stamp, from->size_x(), rotation_deg, mode) != 0)
        rst_stamp_free(&stamp);
    apt_delete(copy);
    return stamp;
}

ListHead* AptTarget::rule_outline()
{
    if (!rule_cache) {
        // Centre lines with a width stand in for the filled shape. For D = 1200, w is 100 and hl
        // is 550, so half a width beyond the line's end reaches 600, which is D/2. The ring has
        // centre radius 300 - 50 = 250 and covers 200 to 300.
        std::int32_t w = diameter / 12;
        std::int32_t hl = (diameter - w) / 2;
        ListHead* list = lst_new_head();
        RuleGeom* ring = rul_circle_temp(0, 0, diameter / 4 - w / 2, w, 0);
        if (!ring) {
            rul_list_free(list);
            return nullptr;
        }
        rul_list_append(list, ring);
        for (double turn : {0.0, 90.0}) {
            DbPoint a = geo_rotate_deg(hl, 0, rotation_deg + turn);
            DbPoint b = geo_rotate_deg(-hl, 0, rotation_deg + turn);
            RuleGeom* line = rul_segment_temp(a.x, a.y, b.x, b.y, w);
            if (!line) {
                // The pieces made so far are already in the list, so freeing it is enough.
                // rule_cache is set after both bars are in, never to a partial list.
                rul_list_free(list);
                return nullptr;
            }
            rul_list_append(list, line);
        }
        rule_cache = list;
    }
    return rule_cache;
}

void AptTarget::put_params(ApertureParams* set)
{
    apt_params_begin(set, 1, 1, rotation_deg);
    apt_params_field(set, 0, "Diameter", diameter);
}

int AptTarget::get_params(ApertureParams* set)
{
    std::int32_t value = adp_field_value(set, 0);
    double angle = adp_rotation(set);
    // Both values are read first and the size is tested before either is stored, so a refused set
    // changes nothing.
    if (!apt_size_ok(value))
        return 0;
    if (value == diameter && angle == rotation_deg)
        return 1;
    diameter = value;
    rotation_deg = angle;
    apt_invalidate(this);
    return 1;
}

int AptTarget::validate(char* message)
{
    apt_message_clear(message);
    if (diameter < 1)
        return apt_message_fail(message, "Diameter must be greater than 0.");
    if (diameter >= kAptBig)
        return apt_message_fail(message, "Diameter exceeds database limits.");
    return 1;
}

int AptTarget::equals(Aperture* other)
{
    // The type is tested first, then the diameter exactly and the rotation within kAptAngleTol.
    return other && other->type() == kAptTarget && other->size_x() == diameter &&
           std::fabs(other->rotation() - rotation_deg) <= kAptAngleTol;
}

Aperture* AptTarget::clone()
{
    return apt_new<AptTarget>(*this);
}

Aperture* AptTarget::grown(std::int32_t delta)
{
    AptTarget* t = apt_new<AptTarget>();
    if (!t)
        return nullptr;
    // The 64-bit sum cannot overflow before apt_grown_size limits it.
    t->diameter = apt_grown_size(std::int64_t(diameter) + delta);
    t->set_rotation(rotation_deg);
    return t;
}

void AptTarget::write_record(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, family_name());
    apt_append_size(buffer, "d", diameter, unit, resolution);
    char angle[48];
    std::snprintf(angle, sizeof angle, " a:%lf", rotation_deg);
    apt_append(buffer, angle);
}

int AptTarget::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    if (rec->family != family() || rec->subtype != subtype()) {
        apt_message_append(message, "Invalid Type or Subtype for Dcode %i.");
        return 0;
    }
    if (!apl_has(rec, 4))
        return apt_message_fail(message, "Required field: Diameter not present \nin input data for Dcode %i.");
    diameter = apl_size(rec, 4);
    // The rotation is optional, and without it the present one stays.
    if (apl_has(rec, 0))
        rotation_deg = apl_real(rec, 0);
    // validate clears message before it writes, so the Dcode ending can be added just after it has
    // failed.
    if (validate(message)) {
        apt_invalidate(this);
        return 1;
    }
    apt_message_append(message, "\n for Dcode %i.");
    return 0;
}

void AptTarget::symbol_name(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, "moire");
    // For D = 1200 the sizes are 100, 200, 100 and 1200 in database units, with the fixed count of
    // 1 between the second and the third.
    apt_append(buffer, unit_format_db(diameter / 12, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(diameter / 6, unit, resolution));
    apt_append(buffer, "x1x");
    apt_append(buffer, unit_format_db(diameter / 12, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(diameter, unit, resolution));
    char angle[24];
    // The angle is written in the opposite sense, in whole degrees: 30 becomes 330. The final
    // remainder turns 360 back into 0.
    std::snprintf(angle, sizeof angle, "x%d", (360 - int(rotation_deg)) % 360);
    apt_append(buffer, angle);
}

void AptTarget::describe(char* buffer, int unit, int resolution)
{
    apt_describe_size(this, buffer, unit, resolution);
}

int AptTarget::write_apr_entry(AppState* app, std::FILE* file, int index)
{
    // The ready-made target entry is used just at rotation 0; even 90 degrees goes through the
    // base class.
    if (std::fabs(rotation_deg) <= kAptAngleTol)
        return fire_ap_target(app, file, diameter, index);
    return Aperture::write_apr_entry(app, file, index);
}

int AptTarget::write_accel(std::FILE* file, int keyword, int angle)
{
    return target_write_accel(this, file, keyword, angle);
}

int AptTarget::write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3)
{
    // When a turn by the rotation leaves the shape unchanged, the diameter alone describes it;
    // otherwise the base class writes the rotated shape.
    if (is_symmetric_at(int(rotation_deg)))
        return ipc350_write_target(writer, w2, w3, diameter);
    return Aperture::write_ipc350(writer, w1, w2, w3);
}

int AptTarget::write_dxf(DxfWriter* writer)
{
    return dxf_write_target(writer, diameter, diameter / 6, diameter / 2, diameter / 3, rotation_deg);
}

ListHead* AptTarget::polygon_outline_items()
{
    // Hands out the outline without its voids, which stays owned by this aperture's cache.
    return apt_outline_items_simplified(this);
}

int AptTarget::write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx, int* status)
{
    // The name buffer is allocated once and reused by later calls; mem_alloc_or_die does not
    // return on failure, so no null test follows.
    if (!macro_name)
        macro_name = static_cast<char*>(mem_alloc_or_die(kAptMacroNameBytes));
    am_target_name(app, diameter, macro_name);
    // Registration comes before the writing because it may replace a name already in use, and the
    // macro must carry the final one.
    gbr_macro_name_register(macro_name, ctx);
    // A quarter turn maps the ring and cross onto themselves, so the parametric macro fits those
    // angles. For others the macro is written from the outline items, which already hold the
    // rotation.
    if (apt_angle_orthogonal(rotation_deg))
        return am_write_target(app, file, diameter, macro_name, ctx, status);
    return gbr_macro_write(app, file, outline_items(), 0, macro_name, ctx, status);
}

char* AptTarget::take_macro_name(AppState* app, int, char* buffer)
{
    if (apt_take_held_macro_name(this, buffer))
        return buffer;
    // A null buffer is allowed and comes back as null. The name is built in a local array of macro
    // name size, then copied within the limit of the caller's text.
    if (buffer) {
        char name[kAptMacroNameBytes];
        am_target_name(app, diameter, name);
        str_copy_n(buffer, name, kAptAdTextBytes);
    }
    return buffer;
}

std::int32_t AptTarget::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                          std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    return apt_flash_distance_by_rank(this, other, ox, oy, x, y, on_other, on_this);
}

void AptTarget::save_params(AptDialogRecord* rec)
{
    rec->size = diameter;
    rec->rotation = rotation_deg;
}

void AptTarget::load_params(AptDialogRecord* rec)
{
    diameter = rec->size;
    rotation_deg = rec->rotation;
    // The values are stored without a comparison, so the caches are dropped even when nothing has
    // changed.
    apt_invalidate(this);
}
