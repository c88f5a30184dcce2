// The inspection job's records and the pointer lists that hold them: a job
// with its layers, scan areas, frames, exclusion zones, registration pins,
// machine parameters and step-and-repeat set-up. Private to inspect/.
#pragma once

#include <cstdint>

#include "model/model.h"

struct AppState;

// One node of a pointer list: the link and the record it carries. The list
// (a counted ListHead) owns its nodes; who owns the records depends on the
// operation.
struct PtrNode {
    PtrNode* next;
    void* record;
};

// Text capacities a file or the machine depends on.
constexpr int kAoiText = 80;
constexpr int kAoiParamName = 82;
constexpr int kAoiPathText = 264;

struct AoiText {
    char text[kAoiText];
};

// One machine parameter: a definition line of camtek.ini.
struct AoiParam {
    std::int32_t id;
    char kind[2];             // one-character kind code and its terminator
    char name[kAoiParamName];
    ListHead* options;        // AoiText: the values it may take
    char value[kAoiText];     // the current value
};

// An entry of one of the machine's look-up tables.
struct AoiPair {
    char key[kAoiText];
    char value[kAoiText];
};

// Every rectangle record begins with its rectangle {minx, maxy, maxx, miny},
// database units, so the rectangle operations take the Box.
struct AoiZone {
    Box rect;
    std::int32_t flag;  // exclusion zone: 1 when copied into a repeated image
};

struct AoiFrame {
    Box rect;
    std::int32_t col, row;     // from 1
    std::int32_t area;         // number of its scan area
    std::int32_t seq;          // running number over the area
    std::int32_t skip;         // 1 when the machine need not inspect it
    float fill_percent;        // copper share of the frame, percent
};

struct AoiScanArea {
    Box rect;
    std::int32_t number;                  // within the layer, from 1
    ListHead* frames;                     // AoiFrame, made by the tiling
    ListHead* zones;                      // AoiZone: exclusion zones
    std::int32_t overlap_x, overlap_y;    // mils, at least 80, multiples of 4
    std::int32_t min_line, min_space;
    std::int32_t frames_x, frames_y;      // columns and rows of frames
    std::int32_t sample1_col, sample1_row, sample2_col, sample2_row;
    std::int32_t sample1_seq, sample2_seq;
    std::int32_t origin[2];               // corner where the frame grid starts
    std::int32_t tile_corner[2];          // that corner along the machine axes
    std::int32_t align_frame[2];          // column, row; (0, 0) for none
};

struct AoiRegPin {
    std::int32_t x, y;
    std::int32_t format;  // the align method, 0..10
};

struct AoiLayer {
    std::int32_t number;          // inspection layer number, from 1
    std::int32_t design_layer;    // the inspected design layer
    char name[kAoiText];
    std::int32_t is_composite;
    std::int32_t composite_id;    // -1 for none
    std::int32_t resolution;      // "MAG" index of the machine's table
    float etch, xstretch, ystretch;
    char calibration[kAoiText];
    ListHead* scan_areas;         // AoiScanArea
    ListHead* learn_params;       // AoiParam
    std::int32_t layer_count;     // layers of the job, for the layer-pair rule
    std::int32_t layer_pair;      // 0 for none
    char layer_view[kAoiText];    // "top" or "bottom"
    std::int32_t thickness;
    std::int32_t tolerance;
    std::int32_t layup;           // 0 foil, 1 core
    std::int32_t machine_type;    // 0 artwork, 1 panel
    std::int32_t rotation;        // 0 "0 Rot", 1 "-90 Rot", 2 "90 Rot"
    std::int32_t mirror;          // 0 "Normal", 1 "X Mirror", 2 "Y Mirror"
    std::int32_t polarity;        // 0 positive, 1 negative
    AoiRegPin* reg_pin;
    char nc_layer[kAoiText];
    std::int32_t scan_area_defined;
    std::int32_t zones_visited;
    std::int32_t pin_visited;
    std::int32_t setup_confirmed;
    std::int32_t selected;
};

struct AoiSrMatrix {
    std::int32_t x_offset, y_offset, x_copies, y_copies;
};

// One repeated image: where the master's reference point falls, and its turn.
struct AoiSrImage {
    std::int32_t x, y;
    double angle;  // degrees, 0 up to below 360
};

struct AoiStepRepeat {
    Box master;
    std::int32_t ref_x, ref_y;  // reference point inside the master
    AoiSrMatrix* matrix;
    ListHead* images;           // AoiSrImage
};

struct AoiJob {
    char description[kAoiText];
    char name[kAoiText];          // the job file's name
    char pcb_name[kAoiText];
    char pcb_path[kAoiPathText];
    std::int32_t layer_count;
    ListHead* layers;             // AoiLayer, in job order
    ListHead* params;             // AoiParam: the machine's runtime parameters
    AoiStepRepeat* step_repeat;
};

// ---- pointer lists ---------------------------------------------------------

using AoiFreeFn = void (*)(void*);
using AoiNewFn = void* (*)();
using AoiCopyFn = void (*)(void*, const void*);

ListHead* plist_new();
PtrNode* plist_node_new();
void plist_node_set(PtrNode* node, void* record);
void plist_append(ListHead* list, PtrNode* node);
// 1, or 0 when the node is not in the list
int plist_unlink(ListHead* list, PtrNode* node);
int plist_remove_free(ListHead* list, PtrNode* node, AoiFreeFn free_record);
PtrNode* plist_take(ListHead* list, PtrNode* node);
PtrNode* plist_take_last(ListHead* list);
void plist_move_last(ListHead* from, ListHead* to);
// frees the nodes, keeps the records
void plist_clear(ListHead* list);
void plist_clear_with(ListHead* list, AoiFreeFn free_record);
void plist_free_with(ListHead* list, AoiFreeFn free_record);
void plist_copy_with(ListHead* to, const ListHead* from, AoiCopyFn copy_record, AoiNewFn new_record);
// moves from's nodes to the end of to; the caller frees from's head
void plist_splice(ListHead* to, ListHead* from);
// appends a new node carrying the record
void plist_push(ListHead* list, void* record);

// Walks a pointer list's records as the given type.
#define AOI_FOR_EACH(Type, var, list)                                                          \
    for (PtrNode* var##_node = (list) ? static_cast<PtrNode*>((list)->first) : nullptr;        \
         var##_node; var##_node = var##_node->next)                                            \
        if (Type* var = static_cast<Type*>(var##_node->record); !var) {                        \
        } else

// ---- records: new, free, copy and their lists -------------------------------

AoiText* aoi_text_new();
void aoi_text_free(AoiText* text);
void aoi_text_copy(AoiText* to, const AoiText* from);
void aoi_texts_free(ListHead* list);
void aoi_texts_clear(ListHead* list);
void aoi_texts_copy(ListHead* to, const ListHead* from);
void aoi_texts_add(ListHead* list, const char* text);

AoiParam* aoi_param_new();
void aoi_param_free(AoiParam* param);
void aoi_param_copy(AoiParam* to, const AoiParam* from);
void aoi_params_free(ListHead* list);
void aoi_params_clear(ListHead* list);
void aoi_params_copy(ListHead* to, const ListHead* from);

AoiPair* aoi_pair_new();
void aoi_pair_free(AoiPair* pair);
void aoi_pairs_free(ListHead* list);
void aoi_pairs_clear(ListHead* list);

AoiFrame* aoi_frame_new();
void aoi_frame_free(AoiFrame* frame);
void aoi_frame_copy(AoiFrame* to, const AoiFrame* from);
void aoi_frames_free(ListHead* list);
void aoi_frames_clear(ListHead* list);
void aoi_frames_copy(ListHead* to, const ListHead* from);

AoiZone* aoi_zone_new();
void aoi_zone_free(AoiZone* zone);
void aoi_zone_copy(AoiZone* to, const AoiZone* from);
void aoi_zones_free(ListHead* list);
void aoi_zones_clear(ListHead* list);
void aoi_zones_copy(ListHead* to, const ListHead* from);

AoiScanArea* aoi_area_new();
void aoi_area_free(AoiScanArea* area);
void aoi_area_copy(AoiScanArea* to, const AoiScanArea* from);
void aoi_areas_free(ListHead* list);
void aoi_areas_clear(ListHead* list);
void aoi_areas_copy(ListHead* to, const ListHead* from);

AoiRegPin* aoi_pin_new();
void aoi_pin_free(AoiRegPin* pin);
void aoi_pin_copy(AoiRegPin* to, const AoiRegPin* from);

AoiLayer* aoi_layer_new();
void aoi_layer_free(AoiLayer* layer);
void aoi_layer_copy(AoiLayer* to, const AoiLayer* from);
void aoi_layer_copy_setup(AoiLayer* to, const AoiLayer* from);
void aoi_layer_copy_settings(AoiLayer* to, const AoiLayer* from);
void aoi_layer_reset(AoiLayer* layer);
void aoi_layers_free(ListHead* list);
void aoi_layers_clear(ListHead* list);
void aoi_layers_copy(ListHead* to, const ListHead* from);

AoiJob* aoi_job_alloc();
void aoi_job_free(AoiJob* job);
void aoi_job_copy(AoiJob* to, const AoiJob* from);
void aoi_job_reset(AoiJob* job);

// ---- look-ups and small operations -----------------------------------------

AoiLayer* aoi_job_layer_at(const AoiJob* job, int n);
AoiLayer* aoi_job_layer_numbered(const AoiJob* job, int number);
// the job name up to its first "."; out holds kAoiText bytes
void aoi_job_base_name(const AoiJob* job, char* out);
void aoi_job_set_layers(AoiJob* job, ListHead* list);
PtrNode* aoi_layers_find_name(const ListHead* list, const char* name);
void aoi_layers_unselect_all(ListHead* list);
int aoi_layers_is_last_selected(const ListHead* list, const PtrNode* node);
// out (kAoiText bytes) is left untouched when nothing matches
void aoi_pairs_value_of(const ListHead* list, const char* key, char* out);
void aoi_pairs_key_of(const ListHead* list, const char* value, char* out);
int aoi_param_same_name(const AoiParam* a, const AoiParam* b);
void aoi_param_last_option(const AoiParam* param, char* out);
// fills a parameter from a definition line "name=[k]a,b,..."; keep_options 0
// keeps only the value
void aoi_param_parse(AoiParam* param, const char* line, int keep_options);

// Getters that read a missing layer as empty (composite_id -1,
// setup_confirmed 1).
std::int32_t aoi_layer_composite_id(const AoiLayer* layer);
std::int32_t aoi_layer_setup_confirmed(const AoiLayer* layer);

// ---- the current job -------------------------------------------------------

AoiJob* aoi_job();
int aoi_mode_begin();
void aoi_mode_end();
// the six "visited" marks of the job set-up dialog
int* aoi_visited_marks();
