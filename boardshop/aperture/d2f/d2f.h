// Draw-to-flash: the records of the pattern matcher (the reference pattern,
// the conversion record, the grid cells and the matched pads), the run
// options and the progress dialog shared by the manual and automatic modes.
// Private to aperture/d2f.
#pragma once

#include <cstdint>

#include "model/model.h"

struct AppState;
struct RasterBitmap;
struct SelectionFilter;

// A reference pad. Sizes follow the +1 convention (max - min + 1).
struct D2fPattern {
    std::int32_t full_w, full_h;  // the reference group's box
    std::int32_t big_w, big_h;    // its largest member's box
    std::int32_t off_x, off_y;    // the largest member from the group box's left and bottom
    RasterBitmap* bitmap;         // square, centred on the group box's centre
};

// The reference with the apertures its matches become.
struct D2fConversion {
    D2fPattern pattern;
    int index;          // aperture for the reference as drawn
    int turned_index;   // aperture for it turned by 90 degrees
};

// One entry of a cell's list: a picked object (not owned by the cell).
struct D2fCellNode {
    ItemRef* ref;
    D2fCellNode* next;
};

// One grid cell over the search box.
struct D2fCell {
    D2fCellNode* items;  // drawn Items
    D2fCellNode* pads;
    int item_count;
    int pad_count;
};

// A match to become a flash.
struct D2fMatch {
    LayerRec* layer;
    std::int32_t x, y;  // centre of the matched members' box
    int turn;           // 0 as drawn, 1 turned 90, 2 turned 180, 3 turned 270 degrees
    D2fMatch* next;
};

constexpr const char* kD2fCaption = "Draw to Flash";
constexpr const char* kD2fNoMemory = "Insufficient memory for Draw to Flash!";
constexpr const char* kD2fTableFull = "The aperture table is full: no pad was converted.";
constexpr int kD2fFilterChars = 80;  // a warning box, timed while a macro plays
void d2f_report(AppState* state, const char* text);
// an aperture that could not be found or added: the table is full, or
// memory ran out
void d2f_report_no_aperture(AppState* state);
// the manual D-code filter's field

// ---- pattern matcher ----
// 0 done, 1 no pad (no referenced object has an area), 2 out of memory
int d2f_reference_from_refs(AppState* state, ListHead* refs, D2fPattern* out, std::int32_t tolerance);
void d2f_pattern_free(D2fPattern* pattern);
// 1 when the aperture is given by D-code (mode 0), 0 by size and shape
int d2f_dcodes(AppState* state, int* index, int* turned_index, int mode, int shape, std::int32_t size_x,
               std::int32_t size_y, int dcode);
// the patterns tried: 1, 2 or 4 (out[0] is the reference itself, not owned)
int d2f_patterns_make(const D2fPattern* reference, int turned, D2fPattern out[4]);
void d2f_patterns_free(D2fPattern patterns[4], int count);
// 1 done, 0 aborted (or nothing converted through a fault)
int d2f_convert(AppState* state, D2fConversion* conversion, const Box* search, std::int32_t tolerance, int turned,
                int by_dcode, int own_list, int exclude_flashes);
// the reference from a group and the apertures from the parameters, then a
// conversion with turned patterns (the automatic mode)
struct D2fConvParams {
    int mode;
    std::int32_t size_x, size_y;
    int shape;
    int dcode;
};
int d2f_convert_group(AppState* state, ListHead* group, const D2fConvParams* params, const Box* search,
                      std::int32_t tolerance, int exclude_flashes);
// the pick filter of the matcher: this layer, drawn kinds 11 and 35, flash
// kinds 12 and 32 unless excluded, narrowed by the D-code filter text
SelectionFilter* d2f_filter_new(AppState* state, LayerRec* layer, int flashes, const char* dcodes);
// 1 when the last conversion deleted the referenced object (its reference
// must not be read further)
int d2f_was_deleted(ItemRef* ref);
// the box (+1 sizes) of a picked object
int d2f_ref_box(AppState* state, ItemRef* ref, Box* out);

// a warning box, timed while a macro plays
void d2f_report(AppState* state, const char* text);
// an aperture that could not be found or added: the table is full, or
// memory ran out
void d2f_report_no_aperture(AppState* state);
// the manual D-code filter (for the scan's picks)
const char* d2f_manual_filter();

// ---- manual mode ----
int d2f_set_options(std::int32_t tolerance, int turned, int view_all, const char* filter);
int d2f_set_params(AppState* state, int mode, std::int32_t size_x, std::int32_t size_y, int shape, int dcode);
int d2f_cancel(AppState* state);
int cmd_draw_to_flash(AppState* state, int x, int y, int event);

// ---- automatic mode: the run's record and options ----
// One member of a candidate group: the object and its box.
struct D2fAutoMember {
    D2fAutoMember* next;
    ItemRef* ref;  // owned by the group's reference list
    Box box;
};
struct D2fAutoJob {
    int guides;             // 1 top mask for the Top layer, 2 bottom mask for the Bottom layer, 4 drill data
    int exclude_flashes;    // existing pads are not parts of candidate groups
    int ignore_single;      // a group of one line is never a pad
    int view_all;           // zoom to all data before the run
    std::int32_t max_width, max_height;  // the largest pad looked for
    std::int32_t min_width;              // the smallest pad width looked for
    std::int32_t tolerance;
    D2fConvParams params;   // filled per recognised group
    Box layer_area;         // the current layer's extents clipped to the search area
    Box search_area;        // from the two corners, clipped to all data
    Box search_window;      // the window being searched
    Box group_box, largest_box;
    ListHead* examined;     // ItemRefs already taken into a group
    D2fAutoMember* group;   // the current group
    ListHead refs;          // the group's references, beside its members
    LayerRec* layer;        // the layer being scanned
    char filter[30];        // the D-code filter: 29 characters
};
D2fAutoJob* d2f_auto_job();
int d2f_auto_first_use();
void d2f_auto_first_use_done();
int d2f_auto_set_flags(int exclude_flashes, int ignore_single, int view_all);
int d2f_auto_set_limits(std::int32_t max_width, std::int32_t max_height, std::int32_t min_width,
                        std::int32_t tolerance, const char* filter);
int d2f_auto_set_guides(int mask_top, int mask_bottom, int drill);
// the width of the design's prevailing traces (0 without lines)
std::int32_t d2f_typical_trace_width(AppState* state);

// ---- automatic mode: the run, candidate groups and pad recognition ----
// Step results: 7 go on, 6 not a pad, 5 area done, 8 abort.
constexpr int kAutoGoOn = 7, kAutoNotPad = 6, kAutoAreaDone = 5, kAutoAbort = 8;
constexpr const char* kAutoCaption = "Automatic Draw to Flash";
constexpr const char* kAutoNoMemory = "Aborting: Out of memory!";
constexpr std::int32_t kAutoConnect = 3175;  // objects this close are one opening or pad
// the corners become the whole database and the run starts
int d2f_auto_entire_layer(AppState* state);
int d2f_auto_run(AppState* state, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
int cmd_auto_draw_to_flash(AppState* state, int x, int y, int event);
// the pixel of the run's rasters: tolerance/4, a mil for tolerance 0
std::int32_t d2f_auto_pixel(std::int32_t tolerance);
// a pen's width: a line's width (its aperture's smaller side when drawn with
// it), a pad's aperture's smaller side, 0 for other kinds
std::int32_t d2f_auto_pen(AppState* state, ItemRef* ref);
// shape distance between two objects (0 touching or overlapping)
std::int32_t d2f_auto_distance(AppState* state, ItemRef* a, ItemRef* b);
// the pick of a box on the run's layer with the automatic filter; crossing
// objects are taken; -1 when the filter cannot be made
int d2f_auto_pick(AppState* state, D2fAutoJob* job, const Box& box, ListHead* out);
// a member appended (the reference moves into the group, a copy into the
// examined list); 0 when memory ran out
int d2f_auto_group_add(AppState* state, D2fAutoJob* job, ItemRef* ref);
// the group box and the largest member's box
void d2f_auto_group_boxes(D2fAutoJob* job);
// the group's members and references freed
void d2f_auto_group_free(D2fAutoJob* job);
// 1 when the reference is in the examined list
int d2f_auto_examined(D2fAutoJob* job, ItemRef* ref);
// the examined list: an entry dropped, one appended (the list takes the
// reference), every entry released
void d2f_auto_examined_forget(D2fAutoJob* job, ItemRef* ref);
void d2f_auto_examined_remember(AppState* state, D2fAutoJob* job, ItemRef* ref);
void d2f_auto_examined_clear(D2fAutoJob* job);
// The group grows from the seed among the candidates: a candidate joins when
// its shape distance to some member is below `near`; with `limit` set the
// group box must stay within the maximum draw size plus the tolerance. The
// seed and the joined candidates move out of the list into the group (their
// copies into the examined list). 0 when memory ran out.
int d2f_auto_group_grow(AppState* state, D2fAutoJob* job, ItemRef* seed, ListHead* candidates,
                        std::int32_t near, int limit);
// group checks, shape analysis, group checks, conversion: 6, 7 or 8
int d2f_auto_group_convert(AppState* state, D2fAutoJob* job);
int d2f_auto_group_check(AppState* state, D2fAutoJob* job);
int d2f_auto_shape(AppState* state, D2fAutoJob* job);
int d2f_auto_convert(AppState* state, D2fAutoJob* job);
// the window scan of one layer: 5 done, 8 abort
int d2f_auto_scan_layer(AppState* state, D2fAutoJob* job);
// donut and thermal pieces around a drill hit on no object: 6, 7 or 8;
// `window` holds the objects of the hit's window
int d2f_auto_around_hole(AppState* state, D2fAutoJob* job, std::int32_t hx, std::int32_t hy, ListHead* window);
// a new CAP of library 0 named after the Custom type and the size
CapRec* cap_new_named_by_size(AppState* state, std::int32_t width, std::int32_t height);
// an out-of-memory stop of the run
void d2f_auto_no_memory(AppState* state);

// ---- progress dialog (D2F_ABORT) ----
void d2f_progress_open(AppState* state, const char* title, const char* title_format, const char* message_format);
void d2f_progress_close(AppState* state);
void d2f_progress_layer(int layer);  // -1 the plain title
void d2f_progress_text(const char* text);
void d2f_progress_numbers(int first, int second);  // fills the message format
int d2f_abort_check(AppState* state);
