// Scratch records of one CAD import run (cad_run.h): layer map, style
// records, footprint name maps and the field list. Records are allocated
// through the memory layer and freed with their lists.
#include <cmath>
#include <cstring>

#include "frame/frame.h"
#include "model/cad_run.h"

namespace {

template <typename T>
T* cad_run_new()
{
    auto* record = static_cast<T*>(mem_alloc(sizeof(T)));
    if (record)
        std::memset(static_cast<void*>(record), 0, sizeof(T));
    return record;
}

template <typename T>
void cad_run_append(T* record, void** first, void** last)
{
    if (*last)
        static_cast<T*>(*last)->next = record;
    else
        *first = record;
    *last = record;
}

char* cad_run_copy(const char* text)
{
    const int n = str_length(text ? text : "") + 1;
    auto* copy = static_cast<char*>(mem_alloc(std::uint32_t(n)));
    if (copy)
        str_copy_n(copy, text ? text : "", n);
    return copy;
}

void cad_run_free_text(char* text)
{
    if (text)
        mem_free(text, std::uint32_t(str_length(text) + 1));
}

CadField* g_cad_fields = nullptr;  // newest last

}  // namespace

int cad_layer_map_add(std::int32_t number, std::int32_t keyword, LayerRec* layer, NetRec* net, CadListHead* list)
{
    auto* entry = cad_run_new<CadLayerMapEntry>();
    if (!entry)
        return 2;
    entry->number = number;
    entry->keyword = keyword;
    entry->layer = layer;
    entry->net = net;
    cad_run_append(entry, &list->first, &list->last);
    return 0;
}

void cad_layer_map_free(CadListHead* list)
{
    auto* entry = static_cast<CadLayerMapEntry*>(list->first);
    while (entry) {
        CadLayerMapEntry* next = entry->next;
        mem_free(entry, sizeof *entry);
        entry = next;
    }
    list->first = list->last = nullptr;
}

LayerRec* cad_layer_map_layer(CadListHead* list, std::int32_t number)
{
    for (auto* entry = static_cast<CadLayerMapEntry*>(list->first); entry; entry = entry->next)
        if (entry->number == number)
            return entry->layer;
    return nullptr;
}

CadLayerMapEntry* cad_layer_map_next_of_type(CadLayerMapEntry* entry, std::int32_t keyword)
{
    for (; entry; entry = entry->next)
        if (entry->keyword == keyword)
            return entry;
    return nullptr;
}

void cad_style_add(const char* name, Padstack* padstack, std::int32_t dcode, LayerRec* layer,
                   std::int32_t clearance, CadListHead* list)
{
    auto* style = cad_run_new<CadStyle>();
    if (!style)
        return;
    style->name = cad_run_copy(name);
    if (!style->name) {
        mem_free(style, sizeof *style);
        return;
    }
    style->padstack = padstack;
    style->dcode = dcode;
    style->clearance = clearance;
    style->layer = layer;
    cad_run_append(style, &list->first, &list->last);
}

CadStyle* cad_style_find(const char* name, CadListHead* list)
{
    for (auto* style = static_cast<CadStyle*>(list->first); style; style = style->next)
        if (str_icompare(style->name, name) == 0)
            return style;
    return nullptr;
}

void cad_style_list_free(CadListHead* list)
{
    auto* style = static_cast<CadStyle*>(list->first);
    while (style) {
        CadStyle* next = style->next;
        cad_run_free_text(style->name);
        mem_free(style, sizeof *style);
        style = next;
    }
    list->first = list->last = nullptr;
}

void cad_name_map_add(const char* name, const char* other, FootprintDef* footprint, CadFpNameList* list)
{
    auto* record = cad_run_new<CadFpName>();
    if (!record)
        return;
    str_copy_n(record->name, name ? name : "", kCadFpNameChars);
    str_copy_n(record->other, other ? other : "", kCadFpNameChars);
    record->footprint = footprint;
    if (list->last)
        list->last->next = record;
    else
        list->first = record;
    list->last = record;
}

CadFpName* cad_name_map_find(const char* name, CadFpNameList* list)
{
    for (CadFpName* record = list->first; record; record = record->next)
        if (str_icompare(record->name, name) == 0)
            return record;
    return nullptr;
}

CadFpName* cad_name_map_find_other(const char* name, CadFpNameList* list)
{
    for (CadFpName* record = list->first; record; record = record->next)
        if (str_icompare(record->other, name) == 0)
            return record;
    return nullptr;
}

void cad_name_map_free(CadFpNameList* list)
{
    CadFpName* record = list->first;
    while (record) {
        CadFpName* next = record->next;
        mem_free(record, sizeof *record);
        record = next;
    }
    list->first = list->last = nullptr;
}

CadField* cad_field_set(const char* name, const char* value)
{
    CadField* last = nullptr;
    for (CadField* field = g_cad_fields; field; field = field->next) {
        if (str_compare(field->name, name) == 0)
            return field;
        last = field;
    }
    auto* field = cad_run_new<CadField>();
    if (!field)
        return nullptr;
    field->name = cad_run_copy(name);
    field->value = cad_run_copy(value);
    if (!field->name || !field->value) {
        cad_run_free_text(field->name);
        cad_run_free_text(field->value);
        mem_free(field, sizeof *field);
        return nullptr;
    }
    if (last)
        last->next = field;
    else
        g_cad_fields = field;
    return field;
}

const char* cad_field_value(const char* name)
{
    for (CadField* field = g_cad_fields; field; field = field->next)
        if (str_compare(field->name, name) == 0)
            return field->value;
    return nullptr;
}

// The list is emptied and its records freed alike: a run starts from an
// empty list either way, and nothing of an earlier run is kept.
void cad_fields_reset() { cad_fields_free(); }

void cad_fields_free()
{
    CadField* field = g_cad_fields;
    while (field) {
        CadField* next = field->next;
        cad_run_free_text(field->name);
        cad_run_free_text(field->value);
        mem_free(field, sizeof *field);
        field = next;
    }
    g_cad_fields = nullptr;
}

int cad_name_append(char* name, const char* text)
{
    if (str_length(name) + 1 + str_length(text) > 15)
        return 1;
    str_append_n(name, "/", 16);
    str_append_n(name, text, 16);
    return 0;
}

DbPoint cad_polar_point(std::int32_t x, std::int32_t y, double radius, double angle)
{
    // each offset truncated toward zero
    const auto dx = std::int64_t(radius * std::cos(angle));
    const auto dy = std::int64_t(radius * std::sin(angle));
    return DbPoint{std::int32_t(x + dx), std::int32_t(y + dy)};
}
