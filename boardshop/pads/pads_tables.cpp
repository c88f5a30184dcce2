// PADS import tables kept while one file is read: the pad stacks of each part
// decal, the via definitions, and the placed parts with their type and angle;
// pad-stack lines, their lookups and the keyword codes of the readers.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "model/model.h"
#include "model/records.h"
#include "pads/pads_internal.h"

namespace {

PadsDecalPads* g_pads_decals = nullptr;  // newest first
PadsViaDef* g_pads_vias = nullptr;
PadsPartRec* g_pads_parts = nullptr;

bool padst_fits(const char* name, std::size_t size) { return name && std::strlen(name) < size; }

int padst_code(const char* word, const char* const* words, const int* codes, int count)
{
    for (int i = 0; i < count; ++i)
        if (std::strcmp(word, words[i]) == 0)
            return codes[i];
    return 0;
}

}  // namespace

void pads_pad_layers_free(PadsPadLayer* line)
{
    while (line) {
        PadsPadLayer* next = line->next;
        mem_free(line, sizeof *line);
        line = next;
    }
}

PadsPadLayer* pads_pad_layer_copy(PadsPadLayer line)
{
    auto* copy = static_cast<PadsPadLayer*>(mem_alloc(sizeof(PadsPadLayer)));
    if (!copy)
        return nullptr;
    *copy = line;
    copy->next = nullptr;
    return copy;
}

void pads_decals_reset() { g_pads_decals = nullptr; }

void pads_decals_free()
{
    while (PadsDecalPads* d = g_pads_decals) {
        g_pads_decals = d->next;
        pads_pad_layers_free(d->pads);
        mem_free(d, sizeof *d);
    }
}

PadsDecalPads* pads_decal_add(const char* name, PadsPadLayer* pads)
{
    if (!padst_fits(name, sizeof PadsDecalPads{}.name))
        return nullptr;
    auto* d = static_cast<PadsDecalPads*>(mem_alloc(sizeof(PadsDecalPads)));
    if (!d)
        return nullptr;
    std::memset(d, 0, sizeof *d);
    std::strcpy(d->name, name);
    d->pads = pads;
    d->next = g_pads_decals;
    g_pads_decals = d;
    return d;
}

PadsPadLayer* pads_decal_find(const char* name)
{
    for (PadsDecalPads* d = g_pads_decals; d; d = d->next)
        if (std::strcmp(d->name, name) == 0)
            return d->pads;
    return nullptr;
}

void pads_vias_reset() { g_pads_vias = nullptr; }

void pads_vias_free()
{
    while (PadsViaDef* v = g_pads_vias) {
        g_pads_vias = v->next;
        pads_pad_layers_free(v->pads);
        mem_free(v, sizeof *v);
    }
}

PadsViaDef* pads_via_add(const char* name, std::int32_t drill, std::int32_t first_layer, std::int32_t last_layer,
                         PadsPadLayer* pads)
{
    if (!padst_fits(name, sizeof PadsViaDef{}.name))
        return nullptr;
    auto* v = static_cast<PadsViaDef*>(mem_alloc(sizeof(PadsViaDef)));
    if (!v)
        return nullptr;
    std::memset(v, 0, sizeof *v);
    std::strcpy(v->name, name);
    v->drill = drill;
    v->first_layer = first_layer;
    v->last_layer = last_layer;
    v->pads = pads;
    v->next = g_pads_vias;
    g_pads_vias = v;
    return v;
}

PadsViaDef* pads_via_find(const char* name)
{
    for (PadsViaDef* v = g_pads_vias; v; v = v->next)
        if (std::strcmp(v->name, name) == 0)
            return v;
    return nullptr;
}

void pads_parts_reset() { g_pads_parts = nullptr; }

void pads_parts_free()
{
    while (PadsPartRec* p = g_pads_parts) {
        g_pads_parts = p->next;
        mem_free(p, sizeof *p);
    }
}

PadsPartRec* pads_part_add(const char* refdes, const char* type, double angle)
{
    if (!padst_fits(refdes, sizeof PadsPartRec{}.refdes) || !padst_fits(type, sizeof PadsPartRec{}.type))
        return nullptr;
    auto* p = static_cast<PadsPartRec*>(mem_alloc(sizeof(PadsPartRec)));
    if (!p)
        return nullptr;
    std::memset(p, 0, sizeof *p);
    std::strcpy(p->refdes, refdes);
    std::strcpy(p->type, type);
    p->angle = angle;
    p->next = g_pads_parts;
    g_pads_parts = p;
    return p;
}

const char* pads_part_type(const char* refdes)
{
    for (PadsPartRec* p = g_pads_parts; p; p = p->next)
        if (std::strcmp(p->refdes, refdes) == 0)
            return p->type;
    return nullptr;
}

double pads_part_angle(const char* refdes)
{
    for (PadsPartRec* p = g_pads_parts; p; p = p->next)
        if (std::strcmp(p->refdes, refdes) == 0)
            return p->angle;
    return 0.0;
}

PadsPadLayer* pads_pin_entry(PadsPadLayer* chain, std::int32_t pin)
{
    for (PadsPadLayer* line = chain; line; line = line->next)
        if (line->pin == pin)
            return line;
    for (PadsPadLayer* line = chain; line; line = line->next)
        if (line->pin == 0)
            return line;
    return nullptr;
}

PadsPadLayer* pads_level_entry(PadsPadLayer* start, std::int32_t level, int thermal_only)
{
    // only the lines of the pin's own pad stack: the chain goes on with the
    // next pin's
    const int count = start ? (start->line_count > 0 ? start->line_count : 1) : 0;
    PadsPadLayer* line = start;
    for (int i = 0; i < count && line; ++i, line = line->next)
        if (line->level == level && (!thermal_only || line->shape == 9 || line->shape == 10))
            return line;
    return nullptr;
}

PadsViaDef* pads_via_first() { return g_pads_vias; }

PadsPadLayer* pads_pad_for_layer(AppState* app, PadsPadLayer* start, int layer_number, int thermal_only)
{
    LayerRec* top = lyr_first_of_type(app->current_list, kPadsTypeTop);
    LayerRec* bottom = lyr_first_of_type(app->current_list, kPadsTypeBottom);
    if (top && top->number == layer_number)
        return pads_level_entry(start, -2, thermal_only);
    if (bottom && bottom->number == layer_number)
        return pads_level_entry(start, 0, thermal_only);
    PadsPadLayer* line = pads_level_entry(start, layer_number + 1, thermal_only);
    return line ? line : pads_level_entry(start, -1, thermal_only);
}

PadsPadLayer* pads_pin_pad(AppState* app, Component* component, const char* pin_name, int layer_number,
                           int thermal_only)
{
    const char* refdes = component ? cmp_refdes(component) : nullptr;
    const char* type = refdes ? pads_part_type(refdes) : nullptr;
    if (!type)
        return nullptr;
    const char* at = std::strchr(type, '@');
    const char* decal = at ? at + 1 : type;
    const int pin = pin_name && std::isdigit(static_cast<unsigned char>(pin_name[0])) ? std::atoi(pin_name) : 0;
    PadsPadLayer* entry = pads_pin_entry(pads_decal_find(decal), pin);
    if (!entry)
        return nullptr;
    if (!cmp_is_top(component)) {
        // a part on the bottom: its component side is the Bottom layer
        LayerRec* top = lyr_first_of_type(app->current_list, kPadsTypeTop);
        LayerRec* bottom = lyr_first_of_type(app->current_list, kPadsTypeBottom);
        if (bottom && layer_number == bottom->number) {
            if (!top)
                return nullptr;
            layer_number = top->number;
        } else if (top && layer_number == top->number) {
            if (!bottom)
                return nullptr;
            layer_number = bottom->number;
        }
    }
    return pads_pad_for_layer(app, entry, layer_number, thermal_only);
}

int pads_shape_code(const char* word)
{
    static const char* const kWords[] = {"R", "S", "A", "O", "OF", "RF", "RA", "SA", "RT", "ST"};
    static const int kCodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    return padst_code(word, kWords, kCodes, 10);
}

int pads_teardrop_style(const char* word)
{
    static const char* const kWords[] = {"A", "L", "C", "LA", "CA"};
    static const int kCodes[] = {1, 2, 3, 2, 3};
    return padst_code(word, kWords, kCodes, 5);
}

int pads_teardrop_adjust(const char* word)
{
    static const char* const kWords[] = {"A", "LA", "CA"};
    static const int kCodes[] = {1, 1, 1};
    return padst_code(word, kWords, kCodes, 3);
}

// At the start of an import: what an earlier one left is freed.
void pads_tables_reset() { pads_tables_free(); }

void pads_tables_free()
{
    pads_decals_free();
    pads_vias_free();
    pads_parts_free();
    pads_jumpers_free();
}
