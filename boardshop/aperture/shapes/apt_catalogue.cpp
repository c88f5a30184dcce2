// The shape catalogue: the factory of shape objects by type, the shared
// Undefined aperture, and the null-safe free functions through which the
// rest of the program uses apertures.
#include <cstdio>
#include <cstring>

#include "aperture/shapes/apt_shape_impl.h"
#include "fabrules/fabrules.h"
#include "pads/pads.h"

namespace {

// The one Undefined aperture of the run: built on first use (before any
// table asks for it) and ended at exit.
AptUndefined& apt_cat_shared()
{
    static AptUndefined shared;
    return shared;
}

const char* apt_cat_text(const char* text)
{
    return text ? text : "";
}

}  // namespace

Aperture* apt_undefined_shared()
{
    return &apt_cat_shared();
}

int apt_is_shared_undefined(const Aperture* aperture)
{
    return aperture == &apt_cat_shared();
}

Aperture* apt_create(int type)
{
    switch (type) {
    case kAptRound:
        return apt_new<AptRound>();
    case kAptSquare: {
        AptSquare* s = apt_new<AptSquare>();
        if (s)
            s->update_corners();
        return s;
    }
    case kAptRectangle: {
        AptRectangle* r = apt_new<AptRectangle>();
        if (r)
            r->update_corners();
        return r;
    }
    case kAptRectRounded:
        return apt_new<AptRectRounded>();
    case kAptRectChamfered: {
        AptRectChamfered* c = apt_new<AptRectChamfered>();
        if (c)
            c->update_corners();
        return c;
    }
    case kAptTriangle: {
        AptTriangle* t = apt_new<AptTriangle>();
        if (t)
            t->update_corners();
        return t;
    }
    case kAptDonut:
        return apt_new<AptDonut>();
    case kAptDonutSquare:
        return apt_new<AptDonutSquare>();
    case kAptTarget:
        return apt_new<AptTarget>();
    case kAptThermalRound:
        return apt_new<AptThermalRound>();
    case kAptThermal:
        return apt_new<AptThermal>();
    case kAptCustom:
        return apt_new<AptCustom>();
    case kAptThermalSquare:
        return apt_new<AptThermalSquare>();
    case kAptThermalSqRound:
        return apt_new<AptThermalSqRound>();
    case kAptThermalRectangle:
        return apt_new<AptThermalRect>();
    case kAptOblong:
        return apt_new<AptOblong>();
    case kAptOctagon: {
        AptOctagon* o = apt_new<AptOctagon>();
        if (o)
            o->update_corners();
        return o;
    }
    case kAptOctIrregular: {
        AptOctIrregular* o = apt_new<AptOctIrregular>();
        if (o)
            o->update_corners();
        return o;
    }
    case kAptDiamond: {
        AptDiamond* d = apt_new<AptDiamond>();
        if (d)
            d->update_corners();
        return d;
    }
    case kAptEllipse:
        return apt_new<AptEllipse>();
    case kAptMoire:
        return apt_new<AptMoire>();
    case kAptBullet:
        return apt_new<AptBullet>();
    case kAptButterfly:
        return apt_new<AptButterfly>();
    case kAptButterflySquare:
        return apt_new<AptButterflySquare>();
    case kAptHexagon: {
        AptHexagon* h = apt_new<AptHexagon>();
        if (h)
            h->update_corners();
        return h;
    }
    case kAptHexHorizontal: {
        AptHexHorizontal* h = apt_new<AptHexHorizontal>();
        if (h)
            h->update_corners();
        return h;
    }
    case kAptHexVertical: {
        AptHexVertical* h = apt_new<AptHexVertical>();
        if (h)
            h->update_corners();
        return h;
    }
    default:
        // 0, 22 (Null), 29 (Undefined: clone the shared one), beyond 28, and
        // the classes built elsewhere
        return nullptr;
    }
}

int apt_from_record(AppState* app, const ApertureLineRec* rec, Aperture** out, char* message)
{
    if (out)
        *out = nullptr;
    if (!rec)
        return 0;
    Aperture* a = apt_create(apt_type_of(rec->family, rec->subtype));
    if (!a)
        return 0;
    if (!a->parse_record(app, rec, message)) {
        apt_delete(a);
        return 0;
    }
    if (out)
        *out = a;
    else
        apt_delete(a);
    return 1;
}

void apt_param_text(Aperture* aperture, char* buffer, int capacity, int unit, int resolution)
{
    if (!aperture || !buffer || capacity <= 0)
        return;
    buffer[0] = '\0';
    ApertureParams set;
    adp_init(&set);
    aperture->put_params(&set);
    int n = adp_field_count(&set);
    for (int i = 0; i < n; ++i) {
        char value[64];
        std::int32_t v = adp_field_value(&set, i);
        switch (adp_field_kind(&set, i)) {
        case kAdpCount:
            std::snprintf(value, sizeof value, "%d", v);
            break;
        case kAdpAngle:
            std::snprintf(value, sizeof value, "%.*f", unit_decimals(resolution), v / 100.0);
            break;
        default:
            str_copy_n(value, unit_format_db(v, unit, resolution), int(sizeof value));
            break;
        }
        std::size_t have = std::strlen(buffer);
        std::size_t add = std::strlen(value) + (i > 0 ? 1 : 0);
        if (have + add >= std::size_t(capacity))
            break;
        if (i > 0)
            std::strcat(buffer, ":");
        std::strcat(buffer, value);
    }
}

// ---- null-safe free functions ------------------------------------------------------

void apt_delete(Aperture* a)
{
    if (a && !apt_is_shared_undefined(a))
        a->destroy(1);
}

int apt_type(Aperture* a) { return a ? a->type() : 0; }
int apt_shape_type(Aperture* a) { return apt_type(a); }
int apt_family(Aperture* a) { return a ? a->family() : 0; }
std::int32_t apt_size_x(Aperture* a) { return a ? a->size_x() : 0; }
std::int32_t apt_size_y(Aperture* a) { return a ? a->size_y() : 0; }
std::int32_t apt_extent_width(Aperture* a) { return a ? a->extent_width() : 0; }
std::int32_t apt_extent_height(Aperture* a) { return a ? a->extent_height() : 0; }
std::int32_t apt_half_extent_width(Aperture* a) { return a ? a->half_extent_width() : 0; }
std::int32_t apt_half_extent_height(Aperture* a) { return a ? a->half_extent_height() : 0; }
double apt_rotation(Aperture* a) { return a ? a->rotation() : 0.0; }
Box* apt_extent_box(Aperture* a, Box* out) { return a ? a->extent_box(out) : nullptr; }
CapRec* apt_cap(Aperture* a) { return a ? a->cap() : nullptr; }
ListHead* apt_outline_items(Aperture* a) { return a ? a->outline_items() : nullptr; }
PEGeom* apt_pe_outline(Aperture* a) { return a ? a->pe_outline() : nullptr; }
ListHead* apt_outline_vertices(Aperture* a) { return a ? a->outline_vertices() : nullptr; }
void* apt_display_bitmap(Aperture* a, DrawCtx* ctx) { return a ? a->display_bitmap(ctx) : nullptr; }
RasterStamp* apt_raster_stamp(RasterCtx* ctx, Aperture* a, int mode)
{
    return a ? a->raster_stamp(ctx, mode) : nullptr;
}
ListHead* apt_rule_outline(Aperture* a) { return a ? a->rule_outline() : nullptr; }
void apt_free_rule_outline(Aperture* a)
{
    if (a && a->rule_cache) {
        rul_list_free(a->rule_cache);
        a->rule_cache = nullptr;
    }
}
int apt_thermal_template(Aperture* a, RuleDb* db, int key, int index)
{
    return a ? a->thermal_template(db, key, index) : -1;
}
void apt_free_thermal_template(Aperture* a)
{
    if (a)
        a->free_thermal_template();
}
const char* apt_type_name(Aperture* a) { return a ? apt_cat_text(a->type_name()) : ""; }
const char* apt_type_title(Aperture* a) { return a ? apt_cat_text(a->type_title()) : ""; }
std::int32_t apt_min_width(Aperture* a) { return a ? a->min_width() : 0; }
std::int32_t apt_max_dimension(Aperture* a) { return a ? a->max_dimension() : 0; }
void apt_set_rotation(Aperture* a, double angle)
{
    if (a)
        a->set_rotation(angle);
}
void apt_set_size_x(Aperture* a, std::int32_t size)
{
    if (a)
        a->set_size_x(size);
}
void apt_set_size_y(Aperture* a, std::int32_t size)
{
    if (a)
        a->set_size_y(size);
}
void apt_mirror(Aperture* a, AppState* app, int axis)
{
    if (a)
        a->mirror(app, axis);
}
void apt_set_cap(Aperture* a, CapRec* cap)
{
    if (a)
        a->set_cap(cap);
}
int apt_is_smd(Aperture* a) { return a ? a->is_smd() : 0; }
int apt_is_type(Aperture* a, int type) { return a ? a->is_type(type) : 0; }
int apt_validate(Aperture* a) { return a ? a->validate(nullptr) : 0; }
int apt_is_regular(Aperture* a) { return a ? a->is_regular() : 0; }
int apt_equals(Aperture* a, Aperture* other) { return a && other ? a->equals(other) : 0; }
Aperture* apt_clone(Aperture* a) { return a ? a->clone() : nullptr; }
Aperture* apt_grown(Aperture* a, std::int32_t delta) { return a ? a->grown(delta) : nullptr; }
Aperture* apt_convert_variant(Aperture* a, int variant) { return a ? a->convert_variant(variant) : nullptr; }
void apt_write_record(Aperture* a, char* buffer, int unit, int resolution)
{
    if (a && buffer)
        a->write_record(buffer, unit, resolution);
}
int apt_parse_record(Aperture* a, AppState* app, const ApertureLineRec* rec, char* message)
{
    return a && rec ? a->parse_record(app, rec, message) : 0;
}
void apt_symbol_name(Aperture* a, char* buffer, int unit, int resolution)
{
    if (a && buffer)
        a->symbol_name(buffer, unit, resolution);
}
void apt_describe(Aperture* a, char* buffer, int unit, int resolution)
{
    if (a && buffer)
        a->describe(buffer, unit, resolution);
}
int apt_touches_box(Aperture* a, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                    std::int32_t x, std::int32_t y)
{
    return a ? a->touches_box(minx, maxy, maxx, miny, x, y) : 0;
}
int apt_is_round_like(Aperture* a) { return a ? a->is_round_like() : 0; }
PEGeom* apt_pe_outline_copy(Aperture* a) { return a ? a->pe_outline_copy() : nullptr; }
void apt_write_apr_entry(Aperture* a, AppState* app, std::FILE* file, int index)
{
    if (a)
        a->write_apr_entry(app, file, index);
}
void apt_write_dxf(Aperture* a, DxfWriter* writer)
{
    if (a)
        a->write_dxf(writer);
}
void apt_write_macro(Aperture* a, AppState* app, std::FILE* file, GbrMacroCtx* ctx, int* status)
{
    if (a)
        a->write_macro(app, file, ctx, status);
}
int apt_export_pads_shape(Aperture* a, std::FILE* stream, int rotation)
{
    return a ? a->write_pads_size(stream, rotation) : 1;
}
int apt_export_pads_pieces(Aperture* a, std::FILE* stream, int rotation, int pieces_allowed, std::int32_t origin_x,
                           std::int32_t origin_y, std::int32_t drill, int level, int pin, std::int32_t* piece_count,
                           std::FILE* pieces)
{
    if (!a)
        return 1;
    const PadsPadPieces where{origin_x, origin_y, drill, level, pin, piece_count, pieces};
    return a->write_pads(stream, rotation, pieces_allowed ? &where : nullptr);
}
int apt_write_cadif(Aperture* a, std::FILE* file, int pad_id, int indent, int angle)
{
    return a ? a->write_cadif(file, pad_id, indent, angle) : 1;
}
int apt_write_accel(Aperture* a, std::FILE* file, int keyword, int angle)
{
    return a ? a->write_accel(file, keyword, angle) : 1;
}
int apt_write_gencad(Aperture* a, std::FILE* out, const char* pad_name, int* flag_out, int angle)
{
    return a ? a->write_gencad(out, pad_name, flag_out, angle) : 1;
}
std::int32_t apt_nc_tool_size(Aperture* a) { return a ? a->nc_tool_size() : 0; }
int apt_nc_drill_kind(Aperture* a) { return a ? a->nc_drill_kind() : 1; }
int apt_is_polygonal(Aperture* a) { return a ? a->is_polygonal() : 0; }
DbPoint* apt_flash_centre(Aperture* a, DbPoint* out, std::int32_t x, std::int32_t y)
{
    if (a)
        return a->flash_centre(out, x, y);
    if (out)
        *out = DbPoint{x, y};
    return out;
}
void apt_recognise(Aperture* a, int* out)
{
    if (a)
        a->recognise(out);
}
char* apt_take_macro_name(Aperture* a, AppState* app, int word, char* buffer)
{
    if (!a) {
        if (buffer)
            buffer[0] = '\0';
        return buffer;
    }
    return a->take_macro_name(app, word, buffer);
}
int apt_is_composite(Aperture* a) { return a ? a->is_composite() : 0; }
std::int32_t apt_distance_to_point(std::int32_t px, std::int32_t py, Aperture* a, std::int32_t fx, std::int32_t fy,
                                   DbPoint* closest)
{
    return a ? a->distance_to_point(px, py, fx, fy, closest) : kAptBig;
}
std::int32_t apt_distance_to_flash(Aperture* a, Aperture* b, std::int32_t ax, std::int32_t ay, std::int32_t bx,
                                   std::int32_t by, DbPoint* on_a, DbPoint* on_b)
{
    if (!a || !b)
        return kAptBig;
    return a->distance_to_flash(b, bx, by, ax, ay, on_b, on_a);
}
int apt_flash_gap(Aperture* a, Aperture* b, std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by,
                  DbPoint* on_a, DbPoint* on_b, std::int32_t* distance)
{
    if (!a || !b) {
        if (distance)
            *distance = kAptBig;
        return 0;
    }
    return a->flash_gap(b, bx, by, ax, ay, on_b, on_a, distance);
}
int apt_distance(Aperture* a, Aperture* b, std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by,
                 DbPoint* points, std::int32_t* distance)
{
    DbPoint on_a{ax, ay}, on_b{bx, by};
    std::int32_t d = kAptBig;
    int flag = 0;
    if (a && b) {
        // measured from the second's side, so that the containment asked
        // about is the first outline holding the second point; a second
        // inside the first comes back negative
        flag = apt_flash_gap(b, a, bx, by, ax, ay, &on_b, &on_a, &d);
        d = d < 0 ? -d : d;
    }
    if (points) {
        points[0] = on_a;
        points[1] = on_b;
    }
    if (distance)
        *distance = d;
    return flag;
}
void apt_scale(AppState* app, Aperture* a, double percent)
{
    if (a)
        a->scale(app, percent);
}
void apt_put_params(Aperture* a, ApertureParams* set)
{
    if (a && set)
        a->put_params(set);
}
int apt_get_params(Aperture* a, ApertureParams* set) { return a && set ? a->get_params(set) : 0; }
void apt_save_params(Aperture* a, AptDialogRecord* rec)
{
    if (a && rec)
        a->save_params(rec);
}
void apt_load_params(Aperture* a, AptDialogRecord* rec)
{
    if (a && rec)
        a->load_params(rec);
}
int apt_is_symmetric_at(Aperture* a, int degrees) { return a ? a->is_symmetric_at(degrees) : 0; }
int apt_rotation_suffix(Aperture* a, char* name) { return a ? a->rotation_suffix(name) : 1; }
// The first and second size of every class are its size_x and size_y slots.
void apt_set_first_size(Aperture* a, std::int32_t size)
{
    if (a)
        a->set_size_x(size);
}
void apt_set_second_size(Aperture* a, std::int32_t size)
{
    if (a)
        a->set_size_y(size);
}

void apt_undefined_release_caches()
{
    apt_drop_caches(apt_undefined_shared());
}

Aperture* apt_for_table(Aperture* aperture)
{
    if (aperture && aperture->type() == kAptUndefined && !apt_is_shared_undefined(aperture)) {
        apt_delete(aperture);
        return apt_undefined_shared();
    }
    return aperture;
}
