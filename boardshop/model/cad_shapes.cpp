// Pad shapes and padstacks for the CAD readers: the cache that turns rotated
// or offset pad shapes into custom apertures, rotated apertures and
// padstacks, padstack find-or-add by content, the padstacks' drill sizes,
// layer-set find-or-add, and the PADS import command.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "design/footprint.h"
#include "frame/frame.h"
#include "model/cad_run.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "pads/pads.h"
#include "tools/tools.h"

namespace {

constexpr int kCadshSquare = 2;
constexpr int kCadshRectangle = 3;
constexpr int kCadshTarget = 4;
constexpr int kCadshThermal = 5;
constexpr int kCadshCustom = 6;
constexpr int kCadshOblong = 9;
constexpr int kCadshPinSmt = 1;
constexpr int kCadshPinPadstack = 2;
constexpr double kCadshAngleEqual = 0.001;  // two rotations within this are one
constexpr const char* kCadshDrillTable = "Pad Stack Drill Tools";

CadShapeCacheEntry* g_cadsh_cache = nullptr;
int g_cadsh_cap_counter = 0;

bool cadsh_unturned(double angle)
{
    return std::fabs(angle) <= kCadshAngleEqual || std::fabs(angle - 360.0) <= kCadshAngleEqual;
}

PadstackTable* cadsh_table(AppState* app) { return app ? app->padstack_tables[0] : nullptr; }

Item* cadsh_add_line(ListHead* items, const DrawAttr& base, int flags, std::int32_t width, std::int32_t x0,
                     std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    ListHead* vertices = vtx_list_new();
    if (!vertices)
        return nullptr;
    vtx_append(vertices, x0, y0, 0);
    // a zero-length stroke keeps both ends
    vtx_append(vertices, x1, y1, x0 == x1 && y0 == y1 ? 1 : 0);
    DrawAttr attr = base;
    attr.flags = flags;
    attr.width = width;
    Item* item = itm_line_append(items, vertices, &attr);
    if (!item)
        vtx_list_free(vertices, 1);
    return item;
}

Item* cadsh_add_circle(ListHead* items, const DrawAttr& base, int flags, std::int32_t r)
{
    DrawAttr attr = base;
    attr.flags = flags;
    attr.width = 0;
    return itm_circle_append(items, 0, 0, r, &attr);
}

// Rectangle and oblong strokes: one line along the longer side.
bool cadsh_stroke(ListHead* items, const DrawAttr& base, int type, std::int32_t s1, std::int32_t s2,
                  std::int32_t x, std::int32_t y)
{
    if (type == kCadshRectangle) {
        if (s1 <= s2)
            return cadsh_add_line(items, base, 0x01, s1, x, y - s2 / 2, x, y - s2 / 2 + s2);
        return cadsh_add_line(items, base, 0x01, s2, x - s1 / 2, y, x - s1 / 2 + s1, y);
    }
    if (s1 <= s2)
        return cadsh_add_line(items, base, 0x81, s1, x, y + s1 / 2 - s2 / 2, x, y + s2 / 2 - s1 / 2);
    return cadsh_add_line(items, base, 0x81, s2, x + s2 / 2 - s1 / 2, y, x + s1 / 2 - s2 / 2, y);
}

bool cadsh_target(ListHead* items, const DrawAttr& base, std::int32_t s1)
{
    const std::int32_t w = s1 / 12;
    const std::int32_t e = s1 / 2 - w / 2;
    return cadsh_add_circle(items, base, 0x01, s1 / 4) && cadsh_add_circle(items, base, 0x03, s1 / 6) &&
           cadsh_add_line(items, base, 0x81, w, 0, e, 0, -e) && cadsh_add_line(items, base, 0x81, w, e, 0, -e, 0);
}

void cadsh_box_add(Box* box, std::int64_t x, std::int64_t y)
{
    geo_box_add_point(box, DbPoint{std::int32_t(x), std::int32_t(y)});
}

// The extents of a shape's Items: a line with round ends grows by half its
// width all round, one with square-cut ends only across each segment; arcs
// grow by half their width.
Box cadsh_extents(ListHead* items)
{
    Box box{715000000, -715000000, -715000000, 715000000};
    for (Item* item = itm_first(items); item; item = itm_next(item)) {
        const std::int32_t half = item->width > 0 ? item->width / 2 : 0;
        const int kind = itm_kind(item);
        if (kind == kItemLine) {
            ListHead* vertices = itm_vertices(item);
            const bool round = (item->flags & 0x80) != 0;
            VertexNode* prev = nullptr;
            for (VertexNode* v = vtx_first(vertices); v; prev = v, v = vtx_next(v)) {
                if (round || !half) {
                    Box b;
                    geo_box_around_point(&b, v->x, v->y, round ? half : 0);
                    geo_box_union(&box, &b);
                } else {
                    cadsh_box_add(&box, v->x, v->y);
                }
                if (prev && !round && half) {
                    DbPoint corners[4];
                    if (geo_segment_rect_corners(prev->x, prev->y, v->x, v->y, half, corners))
                        for (const DbPoint& c : corners)
                            geo_box_add_point(&box, c);
                }
            }
        } else if (kind == kItemCircle) {
            DbPoint centre;
            std::int32_t r = 0;
            itm_circle_get(item, &centre, &r);
            Box b;
            geo_box_around_point(&b, centre.x, centre.y, r + half);
            geo_box_union(&box, &b);
        } else {
            Box b = itm_box(item);
            if (kind == kItemArc)
                geo_box_grow(&b, half, half);
            geo_box_union(&box, &b);
        }
    }
    return box;
}

// A Custom aperture of the shape, looked up or added; -1 when the table is full.
int cadsh_custom_dcode(AppState* app, CapRec* cap)
{
    const Box box = cadsh_extents(cap->geometry);
    if (box.minx > box.maxx || box.miny > box.maxy)
        return -1;
    Aperture* aperture = apt_create(kCadshCustom);
    if (!aperture)
        return -1;
    apt_set_cap(aperture, cap);
    apt_set_size_x(aperture, box.maxx - box.minx + 1);
    apt_set_size_y(aperture, box.maxy - box.miny + 1);
    apt_set_rotation(aperture, 0.0);
    const int dcode = apt_table_find_or_add(app->apertures, aperture);
    apt_delete(aperture);
    return dcode;
}

// A layer set that is in no list, freed with its members.
void cadsh_set_free(LayerSet* set)
{
    for (LayerSetMember* m = set->first; m;) {
        LayerSetMember* next = m->next;
        mem_free(m, sizeof(LayerSetMember));
        m = next;
    }
    mem_free(set, sizeof(LayerSet));
}

}  // namespace

// ---- shape cache ----

CadShapeCacheEntry* cad_shape_cache_first() { return g_cadsh_cache; }
int cad_shape_cap_counter() { return g_cadsh_cap_counter; }

CadShapeCacheEntry* cad_shape_cache_find(int type, double angle, int mirror, std::int32_t dx, std::int32_t dy,
                                         std::int32_t s1, std::int32_t s2, CapRec* source)
{
    for (CadShapeCacheEntry* e = g_cadsh_cache; e; e = e->next)
        if (e->type == type && e->mirror == mirror && e->dx == dx && e->dy == dy && e->s1 == s1 && e->s2 == s2 &&
            e->source == source && std::fabs(e->angle - angle) <= kCadshAngleEqual)
            return e;
    return nullptr;
}

void cad_shape_cache_free()
{
    for (CadShapeCacheEntry* e = g_cadsh_cache; e;) {
        CadShapeCacheEntry* next = e->next;
        mem_free(e, sizeof *e);
        e = next;
    }
    g_cadsh_cache = nullptr;
    g_cadsh_cap_counter = 0;
}

void cad_shape_cache_reset() { cad_shape_cache_free(); }

CapRec* cad_cap_new(AppState* app)
{
    LibList* caps = app ? cap_library(app, 0) : nullptr;
    if (!caps)
        return nullptr;
    char name[kCapNameBytes];
    do
        std::snprintf(name, sizeof name, "CadxCAP%d", g_cadsh_cap_counter++);
    while (cap_find(caps, name));
    return cap_add(caps, name);
}

int cad_cap_aperture(AppState* app, CapRec* cap)
{
    if (!app || !app->apertures || !cap)
        return -1;
    return cadsh_custom_dcode(app, cap);
}

int cad_shape_dcode(AppState* app, int type, std::int32_t s1, std::int32_t s2, CapRec* source, std::int32_t dx,
                    std::int32_t dy, double angle, int mirror)
{
    if (!app || !app->apertures)
        return -1;
    LibList* caps = cap_library(app, 0);
    char name[kCapNameBytes];
    std::snprintf(name, sizeof name, "CadxCAP%d", g_cadsh_cap_counter);
    CapRec* cap = cap_add(caps, name);
    if (!cap)
        return -1;
    ++g_cadsh_cap_counter;

    DrawAttr base{app->attr ? app->attr->layer : nullptr, 0, 0, 0};
    bool made = false;
    switch (type) {
    case kCadshSquare:
        made = cadsh_stroke(cap->geometry, base, kCadshRectangle, s1, s1, dx, dy);
        break;
    case kCadshRectangle:
    case kCadshOblong:
        made = cadsh_stroke(cap->geometry, base, type, s1, s2, dx, dy);
        break;
    case kCadshTarget:
        made = cadsh_target(cap->geometry, base, s1);
        break;
    case kCadshThermal:
        made = cap_add_thermal(app, cap->geometry, s1, s2, (s1 - s2) / 2, 0, 0) == 0;
        break;
    case kCadshCustom:
        if (source) {
            cap->x = source->x;
            cap->y = source->y;
            made = itm_list_copy(app, source->geometry, cap->geometry) != 0;
        }
        break;
    default:
        break;
    }
    if (!made)
        return -1;  // the empty shape stays in the list
    if (!cadsh_unturned(angle) || mirror)
        cap_transform(cap, angle, mirror, 1.0);
    if (CapRec* older = cap_drop_if_duplicate(app, caps, cap))
        cap = older;

    const int dcode = cadsh_custom_dcode(app, cap);
    auto* entry = static_cast<CadShapeCacheEntry*>(mem_alloc(sizeof(CadShapeCacheEntry)));
    if (entry) {
        *entry = CadShapeCacheEntry{g_cadsh_cache, type, angle, mirror, dx, dy, s1, s2, source, dcode};
        g_cadsh_cache = entry;
    }
    return dcode;
}

// ---- rotated apertures and padstacks ----

int pst_rotated_dcode(AppState* app, int dcode, double angle, int mode)
{
    ApertureTable* table = app ? app->apertures : nullptr;
    if (!apt_table_valid_index(table, dcode))
        return dcode;
    if (mode == 0)
        return apt_rotated_index(app, dcode, angle);
    if (mode == 2) {
        angle = cad_angle_reduce(180.0 - angle);
        mode = 1;
    }
    Aperture* clone = apt_clone(apt_table_get(table, dcode));
    if (!clone)
        return dcode;
    apt_set_rotation(clone, apt_rotation(clone) + angle);
    if (mode)
        apt_mirror(clone, app, 1);
    const int result = apt_table_find_or_add(table, clone);
    apt_delete(clone);
    return result;
}

Padstack* pst_rotated(AppState* app, Padstack* padstack, double angle, int mode)
{
    if (!padstack)
        return nullptr;
    if (!app || (mode == 0 && cadsh_unturned(angle)))
        return padstack;
    Padstack temp;
    pst_init(&temp);
    temp.drill_tool = padstack->drill_tool;
    temp.drill_tool_alt = padstack->drill_tool_alt;
    temp.unplated = padstack->unplated;
    // a turned blind or buried padstack spans the same layers, and keeps the
    // drill size it was given
    temp.layer_set = padstack->layer_set;
    temp.has_drill_override = padstack->has_drill_override;
    temp.drill_size_override = padstack->drill_size_override;
    bool changed = false;
    for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer)) {
        const int dcode = pst_dcode_of_layer(padstack, layer);
        if (dcode == -1)
            continue;
        const int turned = pst_rotated_dcode(app, dcode, angle, mode);
        if (turned == -1) {
            // a full D-code table: no turned padstack; the caller keeps its own
            pst_release(&temp);
            return nullptr;
        }
        if (turned != dcode)
            changed = true;
        pst_set_layer_dcode(&temp, layer, turned);
    }
    Padstack* result = padstack;
    if (changed) {
        PadstackTable* table = cadsh_table(app);
        result = pst_find_equal(table, &temp);
        if (!result) {
            result = pst_find_blank_unused(table);
            if (result) {
                pst_copy(result, &temp);
                pst_name_from_dcode(app, result);
                result->in_use = 1;
            }
        }
    }
    pst_release(&temp);
    return result;
}

int cad_rotate_component_pads(AppState* app, Component* component, double angle, int mode)
{
    if (!app)
        return 0;
    ListHead* pins = cmp_pins(component);
    for (CompPin* pin = pins ? static_cast<CompPin*>(pins->first) : nullptr; pin; pin = pin->next) {
        if (pin->kind == kCadshPinPadstack) {
            if (Padstack* turned = pst_rotated(app, pin->padstack, angle, mode))
                pin_set_padstack(pin, turned);
        } else if (pin->kind == kCadshPinSmt && pin->smt_dcode != -1) {
            if (mode == 0 && cadsh_unturned(angle))
                continue;
            const int turned = pst_rotated_dcode(app, pin->smt_dcode, angle, mode);
            if (turned != -1 && turned != pin->smt_dcode)
                pin_set_smt_dcode(pin, turned);
        }
    }
    return 1;
}

Padstack* pst_find_or_add(AppState* app, Padstack* templ, const char* name)
{
    PadstackTable* table = cadsh_table(app);
    if (!table || !templ)
        return nullptr;
    if (Padstack* found = pst_find_equal(table, templ))
        return found;
    Padstack* slot = pst_find_blank_unused(table);
    if (!slot)
        return nullptr;
    pst_copy(slot, templ);
    if (name) {
        char cut[64];
        str_copy_n(cut, name, sizeof cut);  // 63, then 15 characters
        cut[15] = '\0';
        pst_set_name(slot, cut);
    } else {
        pst_name_from_dcode(app, slot);
    }
    slot->in_use = 1;
    return slot;
}

Padstack* pst_with_layer_dcode(AppState* app, Padstack* padstack, LayerRec* layer, int dcode)
{
    if (!padstack)
        return nullptr;
    if (pst_dcode_of_layer(padstack, layer) == dcode)
        return padstack;
    PadstackTable* table = cadsh_table(app);
    Padstack temp;
    pst_init(&temp);
    pst_copy(&temp, padstack);
    pst_set_layer_dcode(&temp, layer, dcode);
    Padstack* result = pst_find_equal(table, &temp);
    if (!result) {
        result = pst_find_blank_unused(table);
        if (result) {
            pst_copy(result, &temp);  // keeps the copied name
            result->in_use = 1;
        } else {
            result = padstack;
        }
    }
    pst_release(&temp);
    return result;
}

int pst_set_drill_size(AppState* app, std::int32_t size, Padstack* padstack)
{
    PadstackTable* table = cadsh_table(app);
    if (size <= 0 || !table || !padstack)
        return 0;
    if (!table->tools) {
        NcToolTable* tools = nc_tbl_add(app, nc_tbl_list(app), kCadshDrillTable);
        if (!tools)
            return 0;
        table->tools = tools;
    }
    NcTool* tool = nc_tool_find_or_add(table->tools, size, 3);
    if (!tool)
        return 0;
    padstack->drill_tool = nc_tool_number(tool);
    return 1;
}

std::int32_t cad_padstack_drill_size(AppState* app, Padstack* padstack)
{
    PadstackTable* table = cadsh_table(app);
    if (!table || !table->tools || !padstack)
        return 0;
    NcTool* tool = nc_tool_find(table->tools, pst_drill_tool(padstack));
    return tool ? nc_tool_size(tool) : 0;
}

LayerSet* lyr_set_find_or_add(AppState* app, LayerSet* set)
{
    LayerSetList* sets = app && app->design ? app->design->layer_sets : nullptr;
    if (!sets || !set)
        return nullptr;
    LayerSet* result = lyr_set_find_equal(sets, set);
    if (!result) {
        result = lyr_set_get(sets, lyr_set_free_number(sets));
        if (result) {
            // the new set keeps its own name
            std::memcpy(set->name, result->name, sizeof set->name);
            lyr_set_copy(set, result);
        }
    }
    cadsh_set_free(set);
    return result;
}

