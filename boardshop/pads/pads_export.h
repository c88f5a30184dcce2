// PADS ASCII export: the export-wide state, the record writers every byte
// goes through, and the item, pad-stack and layer-data writers.
#pragma once

#include <cstdint>
#include <cstdio>

#include "model/model.h"

struct ApertureTable;
struct Item;
struct LayerRec;
struct ListHead;
struct VertexNode;

constexpr int kPadsxModule = 215;         // messages of the PADS export
constexpr int kPadsxRouteModule = 216;    // messages of the route writer
constexpr int kPadsxNotExported = -10;    // layer number of a layer left out
constexpr std::int32_t kPadsxMaxWidth = 3175000;     // 250 mil
constexpr std::int32_t kPadsxMaxPad = 6350000;       // 500 mil
constexpr std::int32_t kPadsxBasicLimit = 700000000;

struct PadsExport {
    std::int32_t piece_limit;   // most corners in one piece
    std::int32_t item_limit;    // lines items before loose data is left out
    std::int32_t* layer_number; // PADS number per design layer number, -10 left out
    std::int32_t* stack_layer;  // pad-stack level per design layer number
    std::int32_t layer_slots;   // entries of both arrays
    std::int32_t copper_count;
    std::int32_t board_layer;
    CadExportContext cad;
    std::int32_t warn_polygon_split;
    std::int32_t warn_width_clamped;
    std::int32_t warn_text_width;
    std::int32_t warn_pad_clamped;
    std::int32_t warn_pad_small;
    std::int32_t warn_unfilled_hatch;
    std::int32_t via_counter;  // numbers the via pad stacks "VIA:%d"
};

extern PadsExport g_padsx;

// ---- driver ----
int pads_write(AppState* app, int version, std::FILE* stream);
int pads_export_begin(AppState* app, int highest, int version_flag, int long_flag);
void pads_export_end(int highest);
int pads_layer_numbers(AppState* app, int highest, int* copper_count);
int pads_write_header(AppState* app, std::FILE* stream, int version, int copper_count);
void pads_refname_size(AppState* app, std::int32_t* height, std::int32_t* width);
void pads_thermal_width(AppState* app, std::int32_t* width);

// ---- routes and signals ----
int pads_write_routes(AppState* app, std::int32_t first_number, std::FILE* routes, std::FILE* main,
                      std::FILE* parts);
// the signal header line and the pin pair line of one connection
int pads_write_signal(const char* width_text, const char* flag_text, const char* net_name, const char* pin_a,
                      const char* pin_b, const char* mode_word, std::FILE* stream);

// ---- part decals, part types and parts ----
int pads_write_part_decals(AppState* app, std::FILE* stream);
int pads_write_stack_decals(AppState* app, std::FILE* stream);
int pads_write_pad_decals(AppState* app, std::FILE* stream);
int pads_write_part_types(std::FILE* stream);
int pads_write_stack_types(std::FILE* stream);
int pads_write_pad_types(std::FILE* stream);
int pads_write_parts(AppState* app, std::FILE* stream);
int pads_write_via_parts(AppState* app, std::FILE* parts);
int pads_write_pad_parts(AppState* app, std::FILE* parts);
int pads_write_net_via_parts(ListHead* vias, const char* prefix, std::FILE* parts);
void pads_label_of(AppState* app, ListHead* items, char* angle_text, int size, DbPoint* point);
int pads_text_direction(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void pads_pad_entries_free();

// ---- record output conventions ----
void pads_report_write_error();
long pads_basic(std::int32_t value);
int pads_put_text(const char* text, std::FILE* stream);
int pads_put_pair(const char* a, const char* b, std::FILE* stream);
int pads_put_newline(std::FILE* stream);
int pads_put_line(const char* text, std::FILE* stream);
int pads_put_int(int value, std::FILE* stream);
int pads_put_long(long value, std::FILE* stream);
int pads_put_coord(std::int32_t value, std::FILE* stream);
int pads_put_xy(std::int32_t x, std::int32_t y, std::FILE* stream);
int pads_put_xy_line(std::int32_t x, std::int32_t y, std::FILE* stream);
int pads_put_piece(int kind, std::int32_t count_a, std::int32_t count_b, std::int32_t width, int layer, int pin,
                   std::FILE* stream);
int pads_put_piece_type(const char* type_word, std::int32_t count, std::int32_t width, int layer, int pin,
                        std::FILE* stream);
int pads_put_item_header(const char* type_word, const char* prefix, std::int32_t number, std::int32_t pieces,
                         const char* extra, std::FILE* stream);
// corners first..last (n of them); continuation pieces, headed with `width`,
// begin with the previous piece's last corner
int pads_put_vertex_run(const VertexNode* first, const VertexNode* last, std::int32_t width,
                        std::int32_t origin_x, std::int32_t origin_y, std::int32_t n, int layer, int pin,
                        std::FILE* stream);
int pads_put_arc(Item* arc, int layer, int pin, int kind, std::int32_t origin_x, std::int32_t origin_y,
                 ApertureTable* table, std::FILE* stream);
std::int32_t pads_piece_size(std::int32_t n);
std::int32_t pads_piece_count(std::int32_t n);
std::int32_t pads_item_width(Item* item, ApertureTable* table);
int pads_angle_tenths(double radians);
int pads_layer_number(LayerRec* layer);
std::int32_t pads_item_limit();

// ---- lines, copper and text items ----
int pads_write_items(AppState* app, const char* type_word, const char* prefix, ListHead* items,
                     std::int32_t* item_count, std::FILE* stream);
int pads_write_item(AppState* app, Item* item, const char* type_word, const char* prefix, std::int32_t number,
                    int layer, int pin, int kind, const char* extra, ApertureTable* table, std::FILE* stream);
int pads_put_item_pieces(AppState* app, Item* item, ApertureTable* table, int layer, int pin, int kind,
                         std::int32_t origin_x, std::int32_t origin_y, int texts_allowed, std::FILE* pieces,
                         std::FILE* texts, std::int32_t* piece_count, std::int32_t* text_count);
int pads_write_outline(ListHead* vertices, const char* prefix, std::int32_t number, std::FILE* stream);
int pads_write_texts(AppState* app, std::FILE* stream);
int pads_put_text_record(AppState* app, Item* item, std::int32_t origin_x, std::int32_t origin_y,
                         ApertureTable* table, std::FILE* stream);

// ---- vias and pad stacks ----
int pads_stack_level(LayerRec* layer);
int pads_write_vias(AppState* app, int copper_count, std::FILE* stream);
int pads_write_stack_lines(AppState* app, const CadPadstackRecord* record, std::FILE* stream);
int pads_put_pad_line(AppState* app, const CadDcodeChild* shape, int level, int pieces_allowed,
                      std::int32_t origin_x, std::int32_t origin_y, int pin, std::int32_t drill,
                      std::int32_t* piece_count, std::FILE* stream, std::FILE* pieces);
int pads_put_decal_stack(AppState* app, const CadPadstackRecord* record, int pin, int pieces_allowed,
                         std::int32_t origin_x, std::int32_t origin_y, std::int32_t* piece_count, std::FILE* pads,
                         std::FILE* pieces);
int pads_put_decal_pad(AppState* app, const CadDcodeChild* shape, int level, int pin, int pieces_allowed,
                       std::int32_t origin_x, std::int32_t origin_y, std::int32_t* piece_count, std::FILE* pads,
                       std::FILE* pieces);

// ---- layer data ----
int pads_write_layer_data(AppState* app, std::FILE* stream);
// associated: for a copper layer, the names of its silk-screen, paste-mask,
// solder-mask and assembly layers (null entries are left out), or null
int pads_write_layer_block(int type, const char* name, int number, LayerIndexNode* first, std::FILE* stream,
                           const char* const* associated = nullptr);
