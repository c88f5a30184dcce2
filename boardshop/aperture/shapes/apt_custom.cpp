// The custom aperture (type 6): a named CAP's Items flashed about the
// aperture's centre, turned by its rotation. Mirroring, scaling and growing
// make new CAPs in the design's CAP list.
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>

#include "aperture/shapes/apt_shape_impl.h"
#include "fabrules/fabrules.h"
#include "model/records.h"
#include "pads/pads.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

namespace {

// The rule library works a large geometry at a larger scale while its
// coordinates stay under this bound.
constexpr double kAptCusScaleBound = 238333333.0;
constexpr int kAptCusManyItems = 100;
constexpr int kAptCusNameRoom = 80;

int apt_cus_blank(const char* text)
{
    if (!text)
        return 1;
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n')
            return 0;
    return 1;
}

// The new CAP bound in the design's list 0 unless an equal CAP is there;
// the one to use (the new one freed when another is used).
CapRec* apt_cus_keep(AppState* app, CapRec* made)
{
    LibList* list = cap_library(app, 0);
    if (!list) {
        cap_free(app, made);
        return nullptr;
    }
    CapRec* use = cap_add_unique(app, list, made);
    if (use == made)
        if (CapRec* equal = cap_drop_if_duplicate(app, list, made))
            use = equal;
    return use;
}

}  // namespace

AptCustom::AptCustom(CapRec* cap)
{
    set_cap(cap);
}

Box* AptCustom::extent_box(Box* out)
{
    const bool unknown = extent.minx == kAptBig && extent.maxx == -kAptBig && extent.maxy == -kAptBig;
    if (unknown) {
        if (PEGeom* outline = pe_outline()) {
            pe_get_bounds(outline, &extent);
        } else {
            // No merged outline: the (turned) Items the flash is drawn from.
            // A CAP without Items yet (its geometry is read after it was
            // bound) leaves the box to be found again later.
            ListHead* items = outline_items();
            if (!items || !itm_first(items)) {
                if (out)
                    *out = Box{0, 0, 0, 0};
                return out;
            }
            itm_list_extents_strokes(&extent, items);
            if (width == 0 && height == 0 && std::fabs(rotation_deg) <= kAptAngleTol) {
                // bound before its Items were read: the size is theirs
                width = std::int32_t(std::int64_t(extent.maxx) - extent.minx);
                height = std::int32_t(std::int64_t(extent.maxy) - extent.miny);
            }
        }
    }
    if (out)
        *out = extent;
    return out;
}

void AptCustom::update_size()
{
    Box b{0, 0, 0, 0};
    if (cap_ && cap_->geometry && itm_first(cap_->geometry)) {
        // the CAP's own Items are the unturned shape, arcs measured exactly
        // (the merged outline strings them into chords)
        itm_list_extents_strokes(&b, cap_->geometry);
    } else if (std::fabs(rotation_deg) <= kAptAngleTol) {
        extent_box(&b);
    } else {
        PEGeom* flat = pe_outline_copy();
        PEGeom* back = flat ? pe_rotate_copy(flat, 0, 0, -rotation_deg) : nullptr;
        if (back)
            pe_get_bounds(back, &b);
        pe_delete_geom(back);
        pe_delete_geom(flat);
    }
    if (b.maxx == b.minx && b.maxy == b.miny && cap_ && cap_->geometry && itm_first(cap_->geometry))
        // no merged outline: the CAP's own Items are the unrotated shape
        itm_list_extents_strokes(&b, cap_->geometry);
    width = std::int32_t(std::int64_t(b.maxx) - b.minx);
    height = std::int32_t(std::int64_t(b.maxy) - b.miny);
}

void AptCustom::set_cap(CapRec* cap)
{
    if (cap == cap_)
        return;
    cap_ = cap;
    apt_invalidate(this);
    update_size();
}

void AptCustom::set_rotation(double angle)
{
    if (angle == rotation_deg)
        return;
    rotation_deg = angle;
    apt_invalidate(this);
    update_size();
}

int AptCustom::set_size_x(std::int32_t size)
{
    if (!apt_size_ok(size))
        return 0;
    width = size;
    return 1;
}

int AptCustom::set_size_y(std::int32_t size)
{
    if (!apt_size_ok(size))
        return 0;
    height = size;
    return 1;
}

const char* AptCustom::display_name()
{
    if (cap_ && !apt_cus_blank(cap_->name))
        return cap_->name;
    return type_name();
}

PEGeom* AptCustom::pe_outline()
{
    if (pe_cache)
        return pe_cache;
    if (!cap_ || !cap_->geometry || !itm_first(cap_->geometry))
        return nullptr;
    undo_push_recording(0);
    ListHead* work = cap_->geometry;
    ListHead* scaled = nullptr;
    double back = 1.0;
    if (cap_->geometry->count > kAptCusManyItems) {
        Box b{};
        itm_list_extents_strokes(&b, cap_->geometry);
        double hi = std::fmax(b.maxx, b.maxy), lo = std::fmin(b.minx, b.miny);
        double f = 1.0;
        if (hi * 100.0 < kAptCusScaleBound && lo * 100.0 > -kAptCusScaleBound)
            f = 100.0;
        else if (hi * 10.0 < kAptCusScaleBound && lo * 10.0 > -kAptCusScaleBound)
            f = 10.0;
        if (f > 1.0 && itm_list_copy_plain(cap_->geometry, &scaled) && scaled) {
            cap_geometry_scale(scaled, f);
            work = scaled;
            back = 1.0 / f;
        }
    }
    RuleDb* db = dff_db_acquire();
    RuleGeom* geom = rul_geom_from_items(db, work);
    if (geom && std::fabs(rotation_deg) > kAptAngleTol)
        rul_geom_rotate(geom, 0, 0, rotation_deg);
    ListHead* merged = geom ? rul_geom_to_items(db, geom) : nullptr;
    rul_geom_free(geom);
    if (scaled)
        itm_list_free(scaled);
    if (merged) {
        if (back != 1.0)
            cap_geometry_scale(merged, back);
        pe_cache = pe_from_item_list(app_state_current(), merged);
        itm_list_free(merged);
    }
    dff_db_release(db);
    undo_pop_recording();
    return pe_cache;
}

PEGeom* AptCustom::pe_outline_at(std::int32_t x, std::int32_t y)
{
    PEGeom* outline = pe_outline();
    return outline ? pe_move_copy(outline, x, y) : nullptr;
}

PEGeom* AptCustom::pe_outline_copy()
{
    PEGeom* outline = pe_outline();
    return outline ? pe_delete_voids(outline) : nullptr;
}

ListHead* AptCustom::outline_items()
{
    if (outline_cache)
        return outline_cache;
    if (!cap_ || !cap_->geometry || !itm_first(cap_->geometry))
        return nullptr;  // nothing kept: the CAP's Items may still be read
    int clear = 0;
    cap_geometry_traits(cap_->geometry, &clear, nullptr, nullptr);
    undo_push_recording(0);
    ListHead* list = nullptr;
    if (clear) {
        list = lst_new_counted();
        DrawAttr attr = apt_outline_attr(1);
        pe_geom_to_items(pe_outline(), &attr, 0, list);
    } else {
        itm_list_copy_plain(cap_->geometry, &list);
        if (list && std::fabs(rotation_deg) > kAptAngleTol)
            itm_list_rotate(list, 0, 0, rotation_deg);
    }
    undo_pop_recording();
    outline_cache = list;
    return outline_cache;
}

ListHead* AptCustom::polygon_outline_items()
{
    if (poly_items_cache)
        return poly_items_cache;
    PEGeom* flat = pe_outline_copy();
    undo_push_recording(0);
    ListHead* list = lst_new_counted();
    DrawAttr attr = apt_outline_attr(0);
    if (flat)
        pe_geom_to_items_aper(flat, &attr, 0, list);
    undo_pop_recording();
    pe_delete_geom(flat);
    poly_items_cache = list;
    return poly_items_cache;
}

void AptCustom::put_params(ApertureParams* set)
{
    apt_params_begin(set, 2, 1, rotation_deg);
    apt_params_field(set, 0, "Width", width);
    apt_params_field(set, 1, "Height", height);
    adp_set_custom(set, 1);
    adp_set_custom_name(set, display_name());
    adp_set_custom_cap(set, cap_);
}

int AptCustom::get_params(ApertureParams* set)
{
    CapRec* chosen = adp_custom_cap(set);
    double angle = adp_rotation(set);
    if (chosen == cap_ && angle == rotation_deg)
        return 1;
    cap_ = chosen;
    rotation_deg = angle;
    apt_invalidate(this);
    update_size();
    return 1;
}

void AptCustom::save_params(AptDialogRecord* rec)
{
    rec->size = width;
    rec->second_size = height;
    rec->rotation = rotation_deg;
}

int AptCustom::validate(char* message)
{
    apt_message_clear(message);
    if (width < 0)
        return apt_message_fail(message, "Width must be greater than 0.");
    if (width >= kAptBig)
        return apt_message_fail(message, "Width exceeds database limits.");
    if (height < 0)
        return apt_message_fail(message, "Height must be greater than 0.");
    if (height >= kAptBig)
        return apt_message_fail(message, "Height exceeds database limits.");
    if (!cap_)
        return apt_message_fail(message, "Custom aperture has no associated CAP object.");
    return 1;
}

int AptCustom::equals(Aperture* other)
{
    return other && other->type() == kAptCustom && other->cap() == cap_ &&
                   std::fabs(rotation_deg - other->rotation()) <= kAptAngleTol
               ? 1
               : 0;
}

Aperture* AptCustom::clone()
{
    return apt_new<AptCustom>(*this);
}

Aperture* AptCustom::grown(std::int32_t delta)
{
    ListHead* items = nullptr;
    if (cap_ && cap_->geometry) {
        RuleDb* db = dff_db_acquire();
        RuleGeom* geom = rul_geom_from_items(db, cap_->geometry);
        RuleGeom* wide = geom ? rul_geom_expand(db, geom, delta / 2) : nullptr;
        items = wide ? rul_geom_to_items(db, wide) : nullptr;
        rul_geom_free(wide);
        rul_geom_free(geom);
        dff_db_release(db);
    }
    Box b{};
    if (items && itm_first(items)) {
        itm_list_extents_strokes(&b, items);
        if (std::int64_t(b.maxx) - b.minx >= kAptMinGrown && std::int64_t(b.maxy) - b.miny >= kAptMinGrown) {
            AppState* app = app_state_current();
            LibList* list = cap_library(app, 0);
            char name[kAptCusNameRoom];
            const char* base = cap_->name;
            std::snprintf(name, sizeof name, "Over%s", std::strlen(base) >= 28 ? base + 4 : base);
            name[32] = '\0';
            // unique among the design's CAPs: the last character becomes a digit
            std::size_t last = std::strlen(name) - 1;
            for (char digit = '0'; cap_find(list, name) && digit <= '9'; ++digit)
                name[last] = digit;
            CapRec* made = list ? cap_add(list, name) : nullptr;
            Aperture* result = nullptr;
            if (made) {
                // the polygons and their voids, each a polygon Item of its own;
                // a void stays clear
                // the grown polygons keep the layer of the geometry they grew
                // from: one without a layer would be written as layer -1, which
                // reads back as the layer of the CAP before it
                LayerRec* layer = itm_layer(itm_first(cap_->geometry));
                undo_push_recording(0);
                for (Item* i = itm_first(items); i;) {
                    Item* next = itm_next(i);
                    if (itm_kind(i) == kItemPoly) {
                        itm_list_unlink(items, i, nullptr, nullptr);
                        itm_set_layer(i, layer);
                        itm_list_append(made->geometry, i);
                        ListHead* voids = i->u.poly.voids;
                        while (Item* hole = voids ? itm_first(voids) : nullptr) {
                            itm_list_unlink(voids, hole, nullptr, nullptr);
                            hole->flags |= 0x02;
                            hole->u.poly.sense = 1;
                            itm_set_layer(hole, layer);
                            itm_list_append(made->geometry, hole);
                        }
                    }
                    i = next;
                }
                undo_pop_recording();
                if (CapRec* equal = cap_drop_if_duplicate(app, list, made))
                    made = equal;
                AptCustom* c = apt_new<AptCustom>(made);
                if (c)
                    c->set_rotation(rotation_deg);
                result = c;
            }
            itm_list_free(items);
            return result;
        }
    }
    itm_list_free(items);
    if (cap_ && cap_->geometry && itm_first(cap_->geometry))
        itm_list_extents_strokes(&b, cap_->geometry);
    else
        b = Box{0, 0, 0, 0};
    std::int64_t side = std::max(std::int64_t(b.maxx) - b.minx, std::int64_t(b.maxy) - b.miny) + delta;
    Aperture* round = apt_create(kAptRound);
    if (round)
        round->set_size_x(apt_grown_size(side));
    return round;
}

void AptCustom::mirror(AppState* app, int axis)
{
    rotation_deg = -rotation_deg;
    if (cap_) {
        undo_push_recording(0);
        char name[kAptCusNameRoom];
        std::snprintf(name, sizeof name, "%s%s", cap_->name,
                      std::strlen(cap_->name) < 30 ? (axis ? "MY" : "MX") : "");
        CapRec* made = cap_new(name);
        if (made) {
            cap_copy(app, cap_, made);
            cap_set_name(made, name);
            cap_transform(made, 0.0, axis + 1, 1.0);
            if (CapRec* use = apt_cus_keep(app, made))
                cap_ = use;
        }
        undo_pop_recording();
    }
    // the CAP changed under the caches
    apt_invalidate(this);
    update_size();
}

void AptCustom::scale(AppState* app, double percent)
{
    if (percent <= 0.0 || !cap_)
        return;
    undo_push_recording(0);
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "_%5d", int(percent * 100.0));
    int keep = 31 - int(std::strlen(suffix));
    char name[kAptCusNameRoom];
    std::snprintf(name, sizeof name, "%.*s%s", keep < 0 ? 0 : keep, cap_->name, suffix);
    CapRec* made = cap_new(name);
    if (made) {
        cap_copy(app, cap_, made);
        cap_set_name(made, name);
        cap_scale(made, percent / 100.0);
        if (CapRec* use = apt_cus_keep(app, made))
            cap_ = use;
    }
    undo_pop_recording();
    apt_invalidate(this);
    update_size();
}

void AptCustom::write_record(char* buffer, int, int)
{
    buffer[0] = '\0';
    apt_append(buffer, family_name());
    apt_append(buffer, " nm:");
    apt_append(buffer, display_name());
    char text[64];
    std::snprintf(text, sizeof text, " a:%lf", rotation_deg);
    apt_append(buffer, text);
}

int AptCustom::parse_record(AppState* app, const ApertureLineRec* rec, char* message)
{
    if (rec->family != family() || rec->subtype != subtype()) {
        apt_message_append(message, "Invalid Type or Subtype for Dcode %i.");
        return 0;
    }
    if (!apl_has(rec, 15))
        return apt_message_fail(message, "Required field: Name not present in input \ndata for Dcode %i.");
    CapRec* found = cap_find(cap_library(app, 0), apl_text(rec, 15));
    if (!found)
        return apt_message_fail(message, "Custom aperture has no associated CAP object.");
    cap_ = found;
    if (apl_has(rec, 0))
        rotation_deg = apl_real(rec, 0);
    apt_invalidate(this);
    if (!validate(message)) {
        apt_message_append(message, "\n for Dcode %i.");
        return 0;
    }
    update_size();
    return 1;
}

void AptCustom::symbol_name(char* buffer, int, int)
{
    buffer[0] = '\0';
    apt_append(buffer, display_name());
    rotation_suffix(buffer);
}

void AptCustom::describe(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, cap_ && cap_->name[0] ? cap_->name : type_short_name());
    apt_append(buffer, " ");
    apt_append(buffer, unit_format_db(width, unit, resolution));
    apt_append(buffer, ":");
    apt_append(buffer, unit_format_db(height, unit, resolution));
    char text[32];
    if (apt_format_angle(rotation_deg, text)) {
        apt_append(buffer, " a");
        apt_append(buffer, text);
    }
}

int AptCustom::write_apr_entry(AppState* app, std::FILE* file, int index)
{
    return gbr_apr_entry_cap(app, file, cap_, index);
}

int AptCustom::write_pads(std::FILE* out, int angle, const PadsPadPieces* pieces)
{
    if (!pieces)
        return pads_shape_odd(max_dimension(), out);
    if (int status = pads_shape_square_or_rect(0, 0, out))
        return status;
    undo_push_recording(0);
    ListHead* items = lst_new_counted();
    pe_geom_to_items(pe_outline(), nullptr, 0, items);
    if (angle != 0)
        itm_list_rotate(items, 0, 0, -angle);
    int status = pads_put_pad_pieces(pieces->origin_x, pieces->origin_y, pieces->level, pieces->pin, items,
                                     pieces->count, pieces->stream);
    itm_list_free(items);
    undo_pop_recording();
    return status;
}

int AptCustom::write_accel(std::FILE* file, int keyword, int angle)
{
    return target_write_accel(this, file, keyword, angle);
}

int AptCustom::write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx, int* status)
{
    char name[kAptMacroNameBytes];
    str_copy_n(name, display_name(), kAptMacroNameBytes);
    gbr_macro_name_register(name, ctx);
    if (macro_name)
        mem_free(macro_name, kAptMacroNameBytes);
    macro_name = static_cast<char*>(mem_alloc_or_die(kAptMacroNameBytes));
    str_copy_n(macro_name, name, kAptMacroNameBytes);
    return gbr_macro_write(app, file, outline_items(), 0, macro_name, ctx, status);
}

std::int32_t AptCustom::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                          std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    return apt_flash_distance_by_rank(this, other, ox, oy, x, y, on_other, on_this);
}

DbPoint* AptCustom::flash_centre(DbPoint* out, std::int32_t x, std::int32_t y)
{
    DbPoint at{0, 0};
    int found = 0;
    ListHead* items = outline_items();
    for (Item* i = items ? itm_first(items) : nullptr; i && !found; i = itm_next(i)) {
        switch (itm_kind(i)) {
        case kItemLine: {
            VertexNode* a = vtx_first(itm_vertices(i));
            VertexNode* b = a ? vtx_next(a) : nullptr;
            if (a && b) {
                at = DbPoint{std::int32_t((std::int64_t(a->x) + b->x) / 2), std::int32_t((std::int64_t(a->y) + b->y) / 2)};
                found = 1;
            }
            break;
        }
        case kItemRect: {
            Box r{i->u.rect.minx, i->u.rect.maxy, i->u.rect.maxx, i->u.rect.miny};
            std::int32_t my = std::int32_t((std::int64_t(r.maxy) + r.miny) / 2);
            at = (itm_flags(i) & 0x01) ? DbPoint{std::int32_t((std::int64_t(r.minx) + r.maxx) / 2), my}
                                       : DbPoint{r.maxx, my};
            found = 1;
            break;
        }
        case kItemCircle:
            at = (itm_flags(i) & 0x01) ? DbPoint{i->u.circle.cx, i->u.circle.cy}
                                       : DbPoint{i->u.circle.cx + i->u.circle.r, i->u.circle.cy};
            found = 1;
            break;
        case kItemArc: {
            const ItemArc& a = i->u.arc;
            double s = std::atan2(double(a.sy) - a.cy, double(a.sx) - a.cx);
            double e = std::atan2(double(a.ey) - a.cy, double(a.ex) - a.cx);
            double sweep = e - s;
            if (sweep <= 0.0)
                sweep += 2.0 * M_PI;
            DbPoint p = geo_rotate_deg(a.sx - a.cx, a.sy - a.cy, sweep * 0.5 * 180.0 / M_PI);
            at = DbPoint{a.cx + p.x, a.cy + p.y};
            found = 1;
            break;
        }
        case kItemPoly:
            found = itm_label_point(i, &at) ? 1 : 0;
            break;
        default:
            break;
        }
    }
    if (out)
        *out = found ? DbPoint{x + at.x, y + at.y} : DbPoint{x, y};
    return out;
}
