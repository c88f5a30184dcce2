// The base of every aperture shape: caches and their invalidation, the
// destructor, the base operations of the interface, and the routines the
// straight-edged classes share (corner polygons, corner Items, distances).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "aperture/shapes/apt_shape_impl.h"
#include "display/display.h"
#include "fabrules/fabrules.h"
#include "photoplot/photoplot.h"
#include "pads/pads.h"
#include "cadx/cadx.h"
#include "plat/gdi.h"
#include "poly/poly.h"

namespace {

// Recognises the inverted box that apt_invalidate stores while no outline is at hand. A real box
// has minx <= maxx, so it can't be taken for the marker.
int apt_base_is_empty_marker(const Box& b)
{
    return b.minx == kAptBig && b.maxx == -kAptBig && b.maxy == -kAptBig;
}

// Takes the pointer by reference so the owner's member is nulled with the free; a second call then
// does nothing.
void apt_base_free_items(ListHead*& list)
{
    if (list)
        itm_list_free(list);
    list = nullptr;
}

void apt_base_free_rule(ListHead*& list)
{
    if (list)
        rul_list_free(list);
    list = nullptr;
}

// The size given to mem_free has to equal the one write_macro allocates with, kAptMacroNameBytes.
void apt_base_free_macro_name(char*& name)
{
    if (name)
        mem_free(name, kAptMacroNameBytes);
    name = nullptr;
}

// point in a closed outline of n edges (even-odd); 1 inside
int apt_base_inside(const DbPoint* p, int n, std::int32_t x, std::int32_t y)
{
    int inside = 0;
    // Edge i runs from p[i] to p[i + 1], so the array holds n + 1 points and the last repeats the
    // first.
    for (int i = 0; i < n; ++i) {
        const DbPoint& a = p[i];
        const DbPoint& b = p[i + 1];
        // One end counts as above only when strictly greater, so a vertex level with the point
        // isn't counted twice as the outline passes through it. Horizontal edges fail the test
        // too, which keeps the divisor below from being zero.
        if ((a.y > y) != (b.y > y)) {
            // x where the edge meets the point's height. For a square from 0 to 10 and the point
            // (4, 5), the right edge gives 10 and toggles, the left gives 0 and doesn't: one
            // toggle, so inside.
            double cx = a.x + (double(y) - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
            if (double(x) < cx)
                inside = !inside;
        }
    }
    return inside;
}

// Items of a polygon-engine geometry with the given flag byte
ListHead* apt_base_items_of(PEGeom* geom, int flags)
{
    // The Items are derived data, so undo recording is held off while they are made. The pop below
    // must be reached on every path, or recording stays off.
    undo_push_recording(0);
    ListHead* list = lst_new_counted();
    DrawAttr attr = apt_outline_attr(flags);
    pe_geom_to_items_aper(geom, &attr, 0, list);
    undo_pop_recording();
    return list;
}

}  // namespace

// ---- helpers of the class files -------------------------------------------------

int apt_angle_near_multiple(double angle, double step)
{
    // Measures against the nearest multiple, so the tolerance holds on both sides: 135 with step
    // 45 gives k = 3 and a difference of 0. The step must not be zero.
    double k = std::round(angle / step);
    return std::fabs(angle - k * step) <= kAptAngleTol;
}

// Compares the angle as it stands, without wrapping: -90 and 270 are in the list, 360 and 450 are
// not.
int apt_angle_orthogonal(double angle)
{
    for (double a : {0.0, 90.0, -90.0, 180.0, -180.0, 270.0, -270.0})
        if (std::fabs(angle - a) <= kAptAngleTol)
            return 1;
    return 0;
}

// lround takes halves away from zero: 44.5 becomes 45 and -44.5 becomes -45.
int apt_round_degrees(double angle)
{
    return int(std::lround(angle));
}

// The limit handed on is kAptTextBytes whatever the buffer's real size, so callers must bring a
// buffer at least that large.
void apt_append(char* buffer, const char* text)
{
    if (buffer && text)
        str_append_n(buffer, text, kAptTextBytes);
}

// Adds one field in the form " code:size", with the leading blank, so calls can be chained onto a
// name already in the buffer.
void apt_append_size(char* buffer, const char* code, std::int32_t size, int unit, int resolution)
{
    apt_append(buffer, " ");
    apt_append(buffer, code);
    apt_append(buffer, ":");
    apt_append(buffer, unit_format_db(size, unit, resolution));
}

void apt_message_clear(char* message)
{
    if (message)
        message[0] = '\0';
}

// Replaces whatever text was there and returns 0, so a check can fail with a single return
// statement. With a null message only the 0 is left.
int apt_message_fail(char* message, const char* text)
{
    if (message)
        str_copy_n(message, text, kAptTextBytes);
    return 0;
}

void apt_message_append(char* message, const char* text)
{
    if (message)
        str_append_n(message, text, kAptTextBytes);
}

// Resets the set to plain values: no custom name, variants or options. The fields themselves are
// filled afterwards by apt_params_field, one index at a time.
void apt_params_begin(ApertureParams* set, int count, int rotatable, double rotation)
{
    adp_set_field_count(set, count);
    adp_set_rotatable(set, rotatable);
    // A shape that can't be turned gets 0 here, whatever angle the caller passes.
    adp_set_rotation(set, rotatable ? rotation : 0.0);
    adp_set_custom(set, 0);
    adp_set_custom_name(set, "");
    adp_set_has_variants(set, 0);
    adp_set_variant_count(set, 0);
    adp_set_has_options(set, 0);
    adp_set_option_count(set, 0);
}

void apt_params_field(ApertureParams* set, int i, const char* name, std::int32_t value)
{
    adp_set_field_name(set, i, name);
    adp_set_field_value(set, i, value, kAdpLength);
}

void* apt_alloc(std::uint32_t size)
{
    return mem_alloc(size);
}

// ---- invalidation and destruction ------------------------------------------------

void apt_drop_caches(Aperture* a)
{
    if (!a)
        return;
    // Lists handed out earlier by outline_items and its sisters dangle from here on, so no caller
    // may keep one across a change of shape.
    apt_base_free_items(a->outline_cache);
    pe_delete_geom(a->pe_cache);
    a->pe_cache = nullptr;
    a->free_display_bitmap();
    apt_base_free_items(a->poly_items_cache);
    apt_base_free_rule(a->rule_cache);
    a->free_thermal_template();
}

void apt_save_params_size(Aperture* aperture, std::int32_t size, AptDialogRecord* rec)
{
    rec->size = size;
    rec->rotation = aperture->rotation_deg;
}

// Writes the size through the pointer, which lets each class pass its own size field.
void apt_load_params_size(Aperture* aperture, std::int32_t* size, AptDialogRecord* rec)
{
    *size = rec->size;
    aperture->rotation_deg = rec->rotation;
    // Comes last because it recomputes corners and extent from the size and rotation just stored.
    apt_invalidate(aperture);
}

// To be called after any change of size or rotation. The order matters: old caches go first,
// corners are renewed next, and only then is the outline asked for, so it can't be answered from
// stale data.
void apt_invalidate(Aperture* a)
{
    if (!a)
        return;
    apt_drop_caches(a);
    a->update_corners();
    if (PEGeom* outline = a->pe_outline()) {
        Box b{};
        pe_get_bounds(outline, &b);
        a->extent = b;
    } else {
        // no outline (yet): the extent box is found again when asked
        a->extent = Box{kAptBig, -kAptBig, -kAptBig, kAptBig};
    }
}

// Releases the base's own caches directly. During base destruction a virtual call no longer
// reaches the derived class, so a class that keeps a thermal template has to release it itself.
Aperture::~Aperture()
{
    apt_base_free_rule(rule_cache);
    pe_delete_geom(pe_cache);
    pe_cache = nullptr;
    apt_base_free_items(outline_cache);
    apt_base_free_items(poly_items_cache);
    apt_base_free_macro_name(macro_name);
    if (bitmap_cache)
        plat::DeleteObject(static_cast<plat::HGDIOBJ>(bitmap_cache));
    bitmap_cache = nullptr;
}

// Bit 0 of the flag decides about the memory: set, the object is destroyed and its storage freed,
// and null comes back; clear, only the destructor runs and the storage stays with the caller.
Aperture* Aperture::destroy(int flag)
{
    // Read before the destructor runs, since the object can't be asked for its size afterwards.
    std::uint32_t size = object_size();
    this->~Aperture();
    if (flag & 1) {
        mem_free(this, size);
        return nullptr;
    }
    return this;
}

// ---- measurements ---------------------------------------------------------------

std::int32_t Aperture::extent_width()
{
    Box b{};
    extent_box(&b);
    // The subtraction is done in 64 bits, so it can't overflow on the way; only the result is
    // narrowed.
    return std::int32_t(std::int64_t(b.maxx) - b.minx);
}

std::int32_t Aperture::extent_height()
{
    Box b{};
    extent_box(&b);
    return std::int32_t(std::int64_t(b.maxy) - b.miny);
}

// Integer division drops the odd unit: a width of 5 gives 2.
std::int32_t Aperture::half_extent_width() { return extent_width() / 2; }
std::int32_t Aperture::half_extent_height() { return extent_height() / 2; }
double Aperture::rotation() { return rotation_deg; }

Box* Aperture::extent_box(Box* out)
{
    // Found on demand: the marker means the box is unknown, and the outline is asked for once
    // more.
    if (apt_base_is_empty_marker(extent)) {
        PEGeom* outline = pe_outline();
        // Either branch overwrites the marker, so later calls answer from extent until the next
        // apt_invalidate. This includes the empty box.
        if (outline)
            pe_get_bounds(outline, &extent);
        else
            extent = Box{0, 0, 0, 0};  // no outline: an empty box, not the marker
    }
    // The box is stored in extent even when the caller passes null for out.
    if (out)
        *out = extent;
    return out;
}

// Defaults for shapes without straight corners. A corner count of 0 sends outline_vertices down
// its polygon-engine path and makes the corner distance routines fall back.
const DbPoint* Aperture::corner_points() { return nullptr; }
int Aperture::corner_count() { return 0; }
CapRec* Aperture::cap() { return nullptr; }

// Built on first use and owned by the aperture: callers read the list and must not free it. It
// lives until the caches are dropped.
ListHead* Aperture::outline_items()
{
    if (!outline_cache)
        outline_cache = apt_base_items_of(pe_outline(), 1);
    return outline_cache;
}

// Same geometry as outline_items but with flag 0 in the attributes, hence a cache of its own.
ListHead* Aperture::polygon_outline_items()
{
    if (!poly_items_cache)
        poly_items_cache = apt_base_items_of(pe_outline(), 0);
    return poly_items_cache;
}

// Returns a new list that the caller frees with vtx_list_free, or null when no vertex was found.
// Shapes with corners give them exactly; others are flattened from the engine's outline.
ListHead* Aperture::outline_vertices()
{
    undo_push_recording(0);
    ListHead* list = vtx_list_new();
    int n = corner_count();
    if (n > 0) {
        const DbPoint* p = corner_points();
        // Copies only the n distinct corners; the closing one is left to poly_close_vertices
        // below.
        for (int i = 0; i < n; ++i)
            vtx_append(list, p[i].x, p[i].y, 0);
    } else {
        PEGeom* outline = pe_outline_at(0, 0);
        // Vertices carry no arcs here, so arcs are broken into chords within the allowed
        // deviation.
        PEGeom* flat = pe_sectorize(outline, pe_aper_arc_deviation());
        PEGeom* ring = flat;
        // When flattening yields a list, only its first geometry is followed; further pieces don't
        // reach the result.
        if (pe_is_list(ring))
            ring = pe_first_geom(ring);
        for (PEGeom* v = pe_first_vtx(ring); v; v = pe_next_vtx(v)) {
            DbPoint p = pe_vertex_to_point(v);
            vtx_append(list, p.x, p.y, 0);
        }
        // Both geometries belong to this call, unlike the cached one from pe_outline.
        pe_delete_geom(flat);
        pe_delete_geom(outline);
    }
    undo_pop_recording();
    // Null instead of an empty list lets write_accel and write_gencad switch to a simple shape.
    if (vtx_count(list) < 1) {
        vtx_list_free(list, 1);
        return nullptr;
    }
    poly_close_vertices(list);
    return list;
}

ListHead* Aperture::outline_vertices_rotated(double angle)
{
    ListHead* list = outline_vertices();
    // Turns by about 0 or 360 are skipped, which leaves the coordinates free of rounding. The list
    // is a fresh one, so turning it in place doesn't touch the aperture.
    if (list && std::fabs(angle) > kAptAngleTol && std::fabs(angle - 360.0) > kAptAngleTol)
        for (VertexNode* v = vtx_first(list); v; v = vtx_next(v)) {
            DbPoint p = vtx_location(v);
            DbPoint r = geo_rotate_deg(p.x, p.y, angle);
            vtx_set(v, r.x, r.y, vtx_type(v));
        }
    return list;
}

void* Aperture::display_bitmap(DrawCtx* ctx)
{
    // The context matters only on the first call; later ones get the stored bitmap, whichever
    // context they pass.
    if (!bitmap_cache)
        bitmap_cache = disp_aperture_bitmap(ctx, this);
    return bitmap_cache;
}

void Aperture::free_display_bitmap()
{
    if (bitmap_cache)
        plat::DeleteObject(static_cast<plat::HGDIOBJ>(bitmap_cache));
    bitmap_cache = nullptr;
}

// Makes the stamp for this aperture. With compensation on, the size and Items come from a shrunken
// clone, so the aperture and its caches keep their true size.
RasterStamp* Aperture::raster_stamp(RasterCtx* ctx, int mode)
{
    Aperture* from = this;
    Aperture* copy = nullptr;
    if (rst_comp_enabled()) {
        copy = clone();
        if (copy) {
            apt_set_first_size(copy, rst_comp_shrink(size_x()));
            from = copy;
        }
    }
    RasterStamp* stamp = rst_stamp_new(ctx, this, from->extent_width(), from->extent_height(), mode, 0);
    // A tiny stamp is returned without being filled from the Items.
    if (stamp && !rst_stamp_tiny(stamp)) {
        Box box{};
        from->extent_box(&box);
        if (rst_stamp_fill_items(ctx, stamp, from->outline_items(), &box, mode) != 0)
            rst_stamp_free(&stamp);
    }
    // Only now may the clone go: the Items used for filling sit in its cache. Without
    // compensation, or if cloning failed, copy is null here.
    apt_delete(copy);
    return stamp;
}

void Aperture::update_corners() {}

// Derived from outline_items, so it fills that cache as well; both are dropped together by
// apt_drop_caches.
ListHead* Aperture::rule_outline()
{
    if (!rule_cache)
        rule_cache = rul_outline_from_items(outline_items());
    return rule_cache;
}

// The base keeps no template, so it answers -1 and has nothing to free.
int Aperture::thermal_template(RuleDb*, int, int) { return -1; }
void Aperture::free_thermal_template() {}

// ---- names ----------------------------------------------------------------------

const char* Aperture::type_name() { return apt_type_long_name(type()); }
const char* Aperture::type_title() { return apt_type_long_name_b(type()); }
const char* Aperture::type_short_name() { return apt_type_short_name(type()); }
const char* Aperture::display_name() { return type_title(); }
const char* Aperture::family_name() { return apt_family_name(family()); }
const char* Aperture::family_title() { return apt_family_long_name(family()); }
const char* Aperture::subtype_short_name() { return apt_subtype_name(subtype()); }
const char* Aperture::subtype_name() { return apt_subtype_long_name(subtype()); }

// ---- setters and plain answers -----------------------------------------------------

void Aperture::set_rotation(double angle)
{
    // Setting the same angle again costs nothing, as the caches are kept.
    if (angle != rotation_deg) {
        rotation_deg = angle;
        apt_invalidate(this);
    }
}

void Aperture::mirror(AppState*, int axis)
{
    // Axis 1 negates the angle, so 30 becomes -30; any other value reflects it about 90, so 30
    // becomes 150. The result isn't wrapped: -30 becomes 210.
    rotation_deg = axis == 1 ? -rotation_deg : 180.0 - rotation_deg;
    update_corners();
    // the caches no longer match the turned shape
    apt_invalidate(this);
}

void Aperture::set_cap(CapRec*) {}
int Aperture::is_regular() { return 0; }
int Aperture::touches_box(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t)
{
    return 0;
}
int Aperture::is_round_like() { return 0; }
// The copy belongs to the caller, whereas pe_outline's result stays with the aperture.
PEGeom* Aperture::pe_outline_copy() { return pe_copy(pe_outline()); }
int Aperture::nc_drill_kind() { return 1; }
Aperture* Aperture::convert_variant(int) { return this; }
int Aperture::is_polygonal() { return 0; }
int Aperture::is_composite() { return 0; }
DbPoint* Aperture::flash_centre(DbPoint* out, std::int32_t x, std::int32_t y)
{
    if (out)
        *out = DbPoint{x, y};
    return out;
}
void Aperture::scale(AppState*, double) {}
void Aperture::save_params(AptDialogRecord*) {}
void Aperture::load_params(AptDialogRecord*) {}

// Returns 1 and adds nothing at right angles; otherwise appends the suffix and returns 0.
int Aperture::rotation_suffix(char* name)
{
    if (apt_angle_orthogonal(rotation_deg))
        return 1;
    char text[24];
    // The cast drops the fraction rather than rounding: a wrapped angle of 22.5 gives "_22".
    std::snprintf(text, sizeof text, "_%d", int(geo_angle_wrap(rotation_deg, 360.0)));
    if (name)
        str_append_n(name, text, kAptTextBytes);
    return 0;
}

// ---- writers -------------------------------------------------------------------

int Aperture::write_apr_entry(AppState* app, std::FILE* file, int index)
{
    return gbr_apr_entry_items(app, file, outline_items(), index);
}

// Without a PADS shape: an odd pad, or in decals a zero square with the
// outline (turned back by the rotation) as pieces of the pin.
int Aperture::write_pads(std::FILE* out, int angle, const PadsPadPieces* pieces)
{
    // Outside decals no pieces are passed, and the shape is reduced to an odd pad of its largest
    // dimension.
    if (!pieces)
        return pads_shape_odd(max_dimension(), out);
    // The pad line goes out before the pieces; a non-zero status stops the writing at once.
    if (int status = pads_shape_square_or_rect(0, 0, out))
        return status;
    if (angle == 0)
        return pads_put_pad_pieces(pieces->origin_x, pieces->origin_y, pieces->level, pieces->pin, outline_items(),
                                   pieces->count, pieces->stream);
    Aperture* copy = clone();
    if (!copy)
        return 1;
    // Works on a clone so that the aperture keeps its rotation and caches. At 90 degrees with an
    // angle of 30, the pieces are drawn at 60.
    copy->set_rotation(rotation() - angle);
    int status = pads_put_pad_pieces(pieces->origin_x, pieces->origin_y, pieces->level, pieces->pin,
                                     copy->outline_items(), pieces->count, pieces->stream);
    apt_delete(copy);
    return status;
}

int Aperture::write_pads_size(std::FILE* out, int)
{
    return pads_shape_odd(max_dimension(), out);
}

int Aperture::write_cadif(std::FILE* file, int pad_id, int indent, int angle)
{
    // An unturned pad can use the cached Items; otherwise a clone is turned back by the angle, as
    // in write_pads, and a failed clone returns 1.
    if (angle == 0)
        return cadif_pad_custom(pad_id, outline_items(), indent, file);
    Aperture* copy = clone();
    if (!copy)
        return 1;
    copy->set_rotation(rotation() - angle);
    int status = cadif_pad_custom(pad_id, copy->outline_items(), indent, file);
    apt_delete(copy);
    return status;
}

int Aperture::write_accel(std::FILE* file, int keyword, int angle)
{
    ListHead* vertices = outline_vertices_rotated(angle);
    // Without vertices the shape is written as a target of size_x, so an entry still goes out.
    if (!vertices)
        return accel_shape_target(keyword, size_x(), file);
    int status = accel_shape_polygon(keyword, vertices, file);
    vtx_list_free(vertices, 1);
    return status;
}

int Aperture::write_gencad(std::FILE* out, const char* pad_name, int* flag_out, int angle)
{
    // Set before anything is written, so it is 1 on the round fallback too.
    if (flag_out)
        *flag_out = 1;
    ListHead* vertices = outline_vertices_rotated(angle);
    if (!vertices)
        return gencad_pad_round(pad_name, size_x(), out);
    int status = gencad_pad_polygon(pad_name, vertices, out);
    vtx_list_free(vertices, 1);
    return status;
}

int Aperture::write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3)
{
    return ipc350_write_items(writer, outline_items(), w1, w2, w3);
}

int Aperture::write_dxf(DxfWriter* writer)
{
    return dxf_write_outline(writer, outline_items());
}

int Aperture::write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx, int* status)
{
    char name[kAptTextBytes] = "";
    // Unit 0 stands in when there is no app or it has no settings.
    int unit = app && app->settings ? app->settings->unit_system : 0;
    symbol_name(name, unit, 0);
    // a symbol name can be longer than a macro name may be
    name[kAptMacroNameBytes - 1] = '\0';
    // Registered before the copy is made, so macro_name takes the text as it stands in the buffer
    // after this call.
    gbr_macro_name_register(name, ctx);
    // A second write replaces the held name; without this free the former one would leak. The new
    // one is held until it is taken or the aperture is destroyed.
    apt_base_free_macro_name(macro_name);
    macro_name = static_cast<char*>(mem_alloc_or_die(kAptMacroNameBytes));
    str_copy_n(macro_name, name, kAptMacroNameBytes);
    return gbr_macro_write(app, file, outline_items(), 0, macro_name, ctx, status);
}

int Aperture::recognise(int* out)
{
    int status = aptxt_write_items(outline_items());
    if (out)
        *out = status;
    return status;
}

// Hands the name over once: it is copied out and released, so the next call gives an empty string.
// The name is released even with a null buffer.
char* Aperture::take_macro_name(AppState*, int, char* buffer)
{
    if (buffer) {
        buffer[0] = '\0';
        if (macro_name)
            str_copy_n(buffer, macro_name, kAptAdTextBytes);
    }
    apt_base_free_macro_name(macro_name);
    return buffer;
}

// ---- distances ------------------------------------------------------------------

std::int32_t Aperture::distance_to_point(std::int32_t px, std::int32_t py, std::int32_t fx, std::int32_t fy,
                                         DbPoint* closest)
{
    PEGeom* moved = pe_move_copy(pe_outline(), fx, fy);
    if (!moved)
        return kAptBig;
    std::int32_t d = 0;
    DbPoint near{px, py};
    int side = pe_dist_to_point(moved, px, py, &near, &d);
    pe_delete_geom(moved);
    if (closest)
        *closest = near;
    return side < 0 ? -d : d;
}

std::int32_t Aperture::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                         std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    if (!other)
        return kAptBig;
    // Only this outline is moved, into the other's own frame, so the other's cached outline serves
    // unchanged. With the other at x = 100 and this one at 250, the move is 150.
    PEGeom* moved = pe_move_copy(pe_outline(), x - ox, y - oy);
    PEGeom* theirs = other->pe_outline();
    if (!moved || !theirs) {
        // Only the moved copy is freed; theirs belongs to the other aperture's cache.
        pe_delete_geom(moved);
        return kAptBig;
    }
    DbPoint a{0, 0}, b{0, 0};
    std::int32_t d = pe_distance(theirs, moved, &a, &b);
    pe_delete_geom(moved);
    // Back from the other's frame to board coordinates: with ox = 100, a point found at 30 is
    // reported as 130.
    if (on_other)
        *on_other = DbPoint{a.x + ox, a.y + oy};
    if (on_this)
        *on_this = DbPoint{b.x + ox, b.y + oy};
    return d;
}

namespace {

// Rank by type; variants of one form share a number, and types not listed get 15, behind all the
// others.
int apt_base_order(int type)
{
    switch (type) {
    case kAptRound:
    case kAptUndefined: return 0;
    case kAptSquare: return 1;
    case kAptRectangle: return 2;
    case kAptRectChamfered: return 3;
    case kAptDiamond: return 4;
    case kAptHexagon:
    case kAptHexHorizontal:
    case kAptHexVertical: return 5;
    case kAptTriangle: return 6;
    case kAptOctagon:
    case kAptOctIrregular: return 7;
    case kAptOblong: return 8;
    case kAptBullet: return 9;
    case kAptDonut:
    case kAptDonutSquare: return 10;
    case kAptButterflySquare: return 11;
    default: return 15;
    }
}

}  // namespace

// Gives 1 only if a ranks strictly higher: an oblong (8) comes after a rectangle (2). Equal ranks,
// such as two hexagon variants, give 0 in both directions.
int Aperture::ranks_after(Aperture* a, Aperture* b)
{
    if (!a || !b || a->type() == b->type())
        return 0;
    return apt_base_order(a->type()) > apt_base_order(b->type()) ? 1 : 0;
}

// Returns whether the two flashes touch and, on request, the distance and nearest points. A shape
// without an outline is treated as the point where it is flashed.
int Aperture::flash_gap(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x, std::int32_t y,
                        DbPoint* on_other, DbPoint* on_this, std::int32_t* distance)
{
    // These outlines are made for this call at their board positions, so both are deleted at the
    // end.
    PEGeom* mine = pe_outline_at(x, y);
    PEGeom* theirs = other ? other->pe_outline_at(ox, oy) : nullptr;
    int touching = 0;
    std::int32_t d = kAptBig;
    DbPoint po{ox, oy}, pt{x, y};
    if (mine && theirs) {
        d = pe_distance(theirs, mine, &po, &pt);
        // Even with a distance left between the outlines, the flashes count as touching when this
        // one's centre lies within the other's polygons.
        if (d > 0)
            touching = pe_pt_in_polys(theirs, x, y);
        else if (d < 0)
            touching = 1;
        else {
            // the engine answers 0 for crossing outlines too: they touch
            // when they share area, or when nothing of the other is left
            PEGeom* shared = pe_overlap(theirs, mine);
            touching = shared ? 1 : 0;
            pe_delete_geom(shared);
            if (!touching) {
                // Reached only when no shared area was found: an empty remainder then means
                // touching.
                PEGeom* rest = pe_subtract(theirs, mine);
                touching = rest ? 0 : 1;
                pe_delete_geom(rest);
            }
        }
    } else if (theirs) {
        std::int32_t u = 0;
        // This shape has no outline, so its centre is measured against the other; a centre inside
        // touches and makes the distance negative.
        int side = pe_dist_to_point(theirs, x, y, &po, &u);
        d = u;
        if (side < 0) {
            touching = 1;
            d = -u;
        }
    } else if (mine) {
        std::int32_t u = 0;
        int side = pe_dist_to_point(mine, ox, oy, &pt, &u);
        d = u;
        touching = side < 0 ? 1 : 0;
    } else {
        // Neither has an outline: plain distance between the centres, and never touching.
        d = geo_distance(x, y, ox, oy);
    }
    pe_delete_geom(mine);
    pe_delete_geom(theirs);
    if (on_other)
        *on_other = po;
    if (on_this)
        *on_this = pt;
    if (distance)
        *distance = d;
    return touching;
}

// With a null other both answers are 0, so differs isn't simply the opposite of matches.
int Aperture::matches(Aperture* other) { return other && equals(other) ? 1 : 0; }
int Aperture::differs(Aperture* other) { return other && !equals(other) ? 1 : 0; }

// ---- routines of the straight-edged classes ----------------------------------------

PEGeom* apt_pe_poly_from_points(const DbPoint* points, int n)
{
    return apt_pe_poly_from_points_at(points, n, 0, 0);
}

// Here n counts edges: points 0 to n are read, so a square with n = 4 needs five points, the last
// repeating the first. The caller owns the polygon.
PEGeom* apt_pe_poly_from_points_at(const DbPoint* points, int n, std::int32_t dx, std::int32_t dy)
{
    if (!points || n < 0)
        return nullptr;
    PEGeom* poly = pe_new_poly();
    if (!poly)
        return nullptr;
    for (int i = 0; i <= n; ++i)
        if (pe_add_vtx(poly, points[i].x + dx, points[i].y + dy) != 0) {
            // A polygon that couldn't take all its vertices is discarded rather than returned in
            // part.
            pe_delete_geom(poly);
            return nullptr;
        }
    pe_close_poly(poly);
    return poly;
}

ListHead* apt_vertices_from_points(const DbPoint* points, int n)
{
    if (!points || n < 0)
        return nullptr;
    undo_push_recording(0);
    ListHead* list = vtx_list_new();
    for (int i = 0; i <= n; ++i)
        vtx_append(list, points[i].x, points[i].y, 0);
    undo_pop_recording();
    return list;
}

ListHead* apt_items_from_points(const DbPoint* points, int n)
{
    if (!points || n < 0)
        return nullptr;
    undo_push_recording(0);
    ListHead* list = lst_new_counted();
    DrawAttr attr = apt_outline_attr(1);
    ListHead* vertices = apt_vertices_from_points(points, n);
    // Once appended, the vertices belong to the new Item; when that fails they are still ours and
    // are freed here. The list is returned either way.
    if (!itm_poly_append(list, vertices, &attr, 1, 0))
        vtx_list_free(vertices, 1);
    undo_pop_recording();
    return list;
}

// Here count is a number of points, not edges: the closing corner must be included, or the outline
// comes apart at its end.
void apt_rotate_points(DbPoint* points, int count, double angle)
{
    if (!points || count <= 0 || std::fabs(angle) <= kAptAngleTol)
        return;
    for (int i = 0; i < count; ++i)
        points[i] = geo_rotate_deg(points[i].x, points[i].y, angle);
}

void apt_rotate_points_at(DbPoint* points, int count, double angle, std::int32_t dx, std::int32_t dy)
{
    // Turn first, then shift: the other way round, the offset itself would be turned about the
    // origin.
    apt_rotate_points(points, count, angle);
    for (int i = 0; points && i < count; ++i)
        points[i] = DbPoint{points[i].x + dx, points[i].y + dy};
}

// Signed distance to a closed outline of n edges. For a square from 0 to 100 and the point (50,
// 90), the nearest edge is 10 away at (50, 100) and the point is inside, so the result is -10.
std::int32_t apt_point_points_distance(std::int32_t x, std::int32_t y, const DbPoint* p, int n, DbPoint* out)
{
    std::int32_t best = kAptBig;
    DbPoint best_point{x, y};
    for (int i = 0; i < n; ++i) {
        DbPoint foot{0, 0};
        std::int32_t d = geo_point_segment_distance(x, y, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, 1, &foot);
        // Strictly less, so the first of several equally near edges supplies the point.
        if (d < best) {
            best = d;
            best_point = foot;
        }
    }
    if (out)
        *out = best_point;
    return n > 0 && apt_base_inside(p, n, x, y) ? -best : best;
}

std::int32_t apt_points_points_distance(const DbPoint* a, int na, const DbPoint* b, int nb, DbPoint* on_a,
                                        DbPoint* on_b)
{
    std::int32_t best = kAptBig;
    DbPoint pa{0, 0}, pb{0, 0};
    // Tries each edge of one against each of the other: two squares make 16 pairs.
    for (int i = 0; i < na; ++i)
        for (int j = 0; j < nb; ++j) {
            DbPoint qa{0, 0}, qb{0, 0};
            std::int32_t d = geo_segment_segment_distance(a[i].x, a[i].y, a[i + 1].x, a[i + 1].y, b[j].x, b[j].y,
                                                          b[j + 1].x, b[j + 1].y, &qa, &qb);
            if (d < best) {
                best = d;
                pa = qa;
                pb = qb;
            }
        }
    // Edge distances alone miss a shape lying wholly within the other. If the edges don't cross,
    // one corner of each is enough to tell. The reported points stay those of the nearest edges.
    if (na > 0 && nb > 0 && (apt_base_inside(a, na, b[0].x, b[0].y) || apt_base_inside(b, nb, a[0].x, a[0].y)))
        best = 0;
    if (best < 0)
        best = 0;
    if (on_a)
        *on_a = pa;
    if (on_b)
        *on_b = pb;
    return best;
}

// Builds type, size and, when turned, the angle to two decimals, such as " a45.00" at the end.
// Earlier text in the buffer is lost.
void apt_describe_size(Aperture* a, char* buffer, int unit, int resolution)
{
    if (!a || !buffer)
        return;
    buffer[0] = '\0';
    apt_append(buffer, a->type_short_name());
    apt_append(buffer, " ");
    apt_append(buffer, unit_format_db(a->size_x(), unit, resolution));
    char angle[32];
    if (std::fabs(a->rotation()) > kAptZero) {
        std::snprintf(angle, sizeof angle, " a%0.2lf", a->rotation());
        apt_append(buffer, angle);
    }
}

// Like apt_describe_size, but with both sizes, joined by a colon.
void apt_describe_sizes(Aperture* a, char* buffer, int unit, int resolution)
{
    if (!a || !buffer)
        return;
    buffer[0] = '\0';
    apt_append(buffer, a->type_short_name());
    apt_append(buffer, " ");
    apt_append(buffer, unit_format_db(a->size_x(), unit, resolution));
    apt_append(buffer, ":");
    apt_append(buffer, unit_format_db(a->size_y(), unit, resolution));
    char angle[32];
    if (std::fabs(a->rotation()) > kAptZero) {
        std::snprintf(angle, sizeof angle, " a%0.2lf", a->rotation());
        apt_append(buffer, angle);
    }
}

// ---- shared by the classes that keep their corners ----------------------------------

namespace {

// Bounds the corner arrays on the stack; they are declared one larger to leave room for the
// closing corner.
constexpr int kAptMaxCorners = 16;

int apt_base_corners_at(Aperture* a, std::int32_t dx, std::int32_t dy, DbPoint* out)
{
    int n = a->corner_count();
    const DbPoint* p = a->corner_points();
    // 0 tells the callers that the shape has no corners to work with, and they take another route.
    if (n <= 0 || !p)
        return 0;
    if (n > kAptMaxCorners)
        n = kAptMaxCorners;
    geo_points_offset(dx, dy, n, out, p);
    return n;
}

}  // namespace

std::int32_t apt_corner_distance_to_point(Aperture* self, std::int32_t px, std::int32_t py, std::int32_t fx,
                                          std::int32_t fy, DbPoint* closest)
{
    DbPoint pts[kAptMaxCorners + 1];
    int n = apt_base_corners_at(self, fx, fy, pts);
    // The qualified name calls the base version directly. A plain call could come back to an
    // override that uses this helper and never end.
    if (n == 0)
        return self->Aperture::distance_to_point(px, py, fx, fy, closest);
    return apt_point_points_distance(px, py, pts, n, closest);
}

std::int32_t apt_corner_distance_to_flash(Aperture* self, Aperture* other, std::int32_t ox, std::int32_t oy,
                                          std::int32_t x, std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    if (!other)
        return kAptBig;
    DbPoint mine[kAptMaxCorners + 1], theirs[kAptMaxCorners + 1];
    int nb = apt_base_corners_at(other, ox, oy, theirs);
    int na = apt_base_corners_at(self, x, y, mine);
    // The other's corners go first so that the nearest points land in on_other and on_this in the
    // right order.
    if (nb > 0 && na > 0)
        return apt_points_points_distance(theirs, nb, mine, na, on_other, on_this);
    return apt_flash_distance_by_rank(self, other, ox, oy, x, y, on_other, on_this);
}

// At right angles it writes nothing and returns 0, leaving the entry to the caller; otherwise it
// returns what the base write_macro answers.
int apt_macro_if_turned(Aperture* self, AppState* app, std::FILE* file, GbrMacroCtx* ctx, int* status)
{
    if (apt_angle_orthogonal(self->rotation()))
        return 0;
    return self->Aperture::write_macro(app, file, ctx, status);
}

// Returns 1 if a name was held and is now released, 0 if there was none, in which case the buffer
// is untouched.
int apt_take_held_macro_name(Aperture* self, char* buffer)
{
    if (!self->macro_name)
        return 0;
    if (buffer)
        str_copy_n(buffer, self->macro_name, kAptAdTextBytes);
    apt_base_free_macro_name(self->macro_name);
    return 1;
}

ListHead* apt_corner_rule_outline(const DbPoint* points, int count)
{
    ListHead* list = lst_new_head();
    // Here count is the number of corners, and the array must hold one more, the closing point.
    // The caller owns the returned list.
    RuleGeom* poly = rul_poly_from_points(points, count + 1, 1);
    if (!poly) {
        rul_list_free(list);
        return nullptr;
    }
    rul_list_append(list, poly);
    return list;
}
