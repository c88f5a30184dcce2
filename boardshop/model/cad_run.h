// Scratch records of one CAD import run: the layer map from the file's layer
// numbers to design layers, pad and via style records, footprint name maps
// with a second (original) name, and the design's field list.
#pragma once

#include <cstdint>

#include "model/model.h"

struct FootprintDef;
struct LayerRec;
struct NetRec;
struct Padstack;

// One layer of the file: its number, its layer-type keyword (an index of the
// reader's keyword table), the design layer and the plane's net.
struct CadLayerMapEntry {
    std::int32_t number;
    std::int32_t keyword;
    LayerRec* layer;
    NetRec* net;
    CadLayerMapEntry* next;
};
// appends an entry to the list {first, last}; 2 when memory runs out, else 0
int cad_layer_map_add(std::int32_t number, std::int32_t keyword, LayerRec* layer, NetRec* net, CadListHead* list);
void cad_layer_map_free(CadListHead* list);
// the design layer of the first entry with that number; null when none
LayerRec* cad_layer_map_layer(CadListHead* list, std::int32_t number);
// the first entry from this one on whose keyword is the one given; null at the end
CadLayerMapEntry* cad_layer_map_next_of_type(CadLayerMapEntry* entry, std::int32_t keyword);

// A pad or via style: a padstack, or a surface pad's D-code on a layer.
constexpr std::int32_t kCadClearanceNotSet = -123456789;
struct CadStyle {
    char* name;           // a heap copy
    Padstack* padstack;   // null for a surface style
    std::int32_t dcode;   // aperture-table index of a surface style, -1 none
    std::int32_t clearance;  // database units, or kCadClearanceNotSet
    LayerRec* layer;      // of a surface style
    CadStyle* next;
};
// appends a style record; nothing is added when memory runs out
void cad_style_add(const char* name, Padstack* padstack, std::int32_t dcode, LayerRec* layer,
                   std::int32_t clearance, CadListHead* list);
// the first record of that name, compared without regard to case; null when none
CadStyle* cad_style_find(const char* name, CadListHead* list);
void cad_style_list_free(CadListHead* list);

// Footprints by the name read and by their second (original) name.
constexpr int kCadFpNameChars = 64;
struct CadFpName {
    char name[kCadFpNameChars];   // at most 63 characters
    char other[kCadFpNameChars];  // at most 63 characters
    FootprintDef* footprint;
    CadFpName* next;
};
struct CadFpNameList {
    CadFpName* first;
    CadFpName* last;
};
// appends a record (nothing when memory runs out); names cut to 63 characters
void cad_name_map_add(const char* name, const char* other, FootprintDef* footprint, CadFpNameList* list);
// the first record whose name (other name) equals the text without regard to case
CadFpName* cad_name_map_find(const char* name, CadFpNameList* list);
CadFpName* cad_name_map_find_other(const char* name, CadFpNameList* list);
void cad_name_map_free(CadFpNameList* list);

// The field list of the run (process-wide): a name keeps its first value.
struct CadField {
    char* name;
    char* value;
    CadField* next;
};
// the record found or made; null when memory runs out
CadField* cad_field_set(const char* name, const char* value);
// the value recorded for the name (exact comparison); null when absent
const char* cad_field_value(const char* name);
// empties the list (the run's reset); cad_fields_free frees its records
void cad_fields_reset();
void cad_fields_free();

// appends "/" and the text when the result has at most 15 characters (0);
// else 1 and the name stays (the name's buffer holds 16 bytes)
int cad_name_append(char* name, const char* text);
// (x + r cos a, y + r sin a), each offset truncated toward zero; a in radians
DbPoint cad_polar_point(std::int32_t x, std::int32_t y, double radius, double angle);

// Custom apertures of CAD imports: a new empty record "CadxCAP%d" of the
// design's first CAP list, and the Custom aperture of a record sized to its
// geometry's extents (-1 when none can be had).
struct CapRec;
CapRec* cad_cap_new(AppState* app);
int cad_cap_aperture(AppState* app, CapRec* cap);
