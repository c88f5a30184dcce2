// DXF export: the program-wide writer record between export_dxf_initinfo@
// and export_dxf@, the group formatting, the layer, block and style names,
// and the entity writers the file writer and the aperture shapes share.
#pragma once

#include <cstdint>
#include <cstdio>

struct AppState;
struct Item;
struct LayerRec;
struct ListHead;
struct TextStyle;
struct DbPoint;

// Names of DXF tables and blocks: 31 characters and the terminator.
constexpr int kDxfNameBytes = 33;

// A text style as the STYLE table named it.
struct DxfStyleName {
    DxfStyleName* next;
    char name[kDxfNameBytes];
    TextStyle* style;  // the design's style (not owned)
};

// A text style added to the design's list for one export.
struct DxfAddedStyle {
    DxfAddedStyle* next;
    TextStyle* style;
};

// A layer number posted by export_dxf_layer@.
struct DxfLayerNode {
    DxfLayerNode* next;
    int number;
};

struct DxfMeter {
    char title[300];
    long total, done;
    int percent;
    int cancelled;
};

struct DxfWriter {
    AppState* app;
    char path[264];
    std::FILE* file;  // open only while export_dxf@ writes
    DxfStyleName* styles;
    DxfMeter meter;
    int unit;        // 0 mils, 1 mm, 2 inches
    int resolution;  // a power of ten
    std::uint8_t line_mode;       // round caps at corners and ends
    std::uint8_t round_as_donut;  // round flashes as filled donuts
    char layer_name[kDxfNameBytes];
    LayerRec* named_layer;  // the layer layer_name belongs to
    int name_cached;
    DxfLayerNode* layers;  // export list, in the order posted
    DxfAddedStyle* added;  // styles this export added to the design
    LayerRec* item_layer;  // layer of the item-list writer (null: "0")
    int failed;            // a write failed
};

// What an entity is drawn with: layer (null: "0"), aperture index (-1
// none), item flags and width (database units; below 0 without an aperture
// counts as 0).
struct DxfDrawStyle {
    LayerRec* layer;
    std::int32_t aperture;
    std::uint32_t flags;
    std::int32_t width;
};

DxfWriter* dxf_writer();
// the writer emptied: lists freed, no file
void dxf_writer_reset(DxfWriter* w);
void dxf_export_init(DxfWriter* w, AppState* app, const char* path);

// ---- groups (dxf_groups.cpp) ----
void dxf_put_text(DxfWriter* w, int code, const char* text);
void dxf_put_int(DxfWriter* w, int code, long value);
// database units in the output unit and resolution
void dxf_put_len(DxfWriter* w, int code, std::int32_t value);
void dxf_put_real(DxfWriter* w, int code, double value);
// x as code, y as code + 10, z (0.0) as code + 20
void dxf_put_point(DxfWriter* w, int code, std::int32_t x, std::int32_t y);
// the value texts of a length and of a real, into out (64 bytes)
const char* dxf_format_len(const DxfWriter* w, std::int32_t value, char* out);
const char* dxf_format_real(const DxfWriter* w, double value, char* out);
// upper-cased, every character but letters, digits, $, - and _ made _
void dxf_clean_name(char* name);
// "0" for none; cached for the last layer asked
const char* dxf_layer_name(DxfWriter* w, LayerRec* layer);
// the block of aperture table index i, into out (kDxfNameBytes)
const char* dxf_block_name(DxfWriter* w, int index, char* out);
// DXF colour of a layer's flash colour index
int dxf_layer_colour(int flash_colour);
// text height of a style: the font's capital height scaled to its size
std::int32_t dxf_style_text_height(const TextStyle* style);

// ---- meter ----
void dxf_meter_open(DxfWriter* w, long total);
// 0 once cancelled
int dxf_meter_step(DxfWriter* w);

// ---- entities (dxf_entities.cpp) ----
void dxf_write_polyline(DxfWriter* w, const DxfDrawStyle& s, const DbPoint* points, int count, int closed);
void dxf_write_insert(DxfWriter* w, LayerRec* layer, int aperture, std::int32_t x, std::int32_t y);
void dxf_write_cap(DxfWriter* w, const DxfDrawStyle& s, std::int32_t x, std::int32_t y);
// the filled ring about (cx, cy): centre-line radius and width
void dxf_write_ring(DxfWriter* w, LayerRec* layer, std::int32_t cx, std::int32_t cy, std::int32_t radius,
                    std::int32_t width);
void dxf_write_solid_on(DxfWriter* w, LayerRec* layer, const DbPoint* corners);
// width of a segment (dx, dy) drawn with the style
std::int32_t dxf_segment_width(DxfWriter* w, const DxfDrawStyle& s, double dx, double dy);
// one text item: its string in lines, each a TEXT
void dxf_write_text(DxfWriter* w, LayerRec* layer, const char* text, const TextStyle* style, DbPoint origin,
                    DbPoint point2);
// every flash and item of a layer; 0 when cancelled
int dxf_write_layer(DxfWriter* w, LayerRec* layer);
// the item list on the writer's item layer; 0 when cancelled
int dxf_write_item_list(DxfWriter* w, ListHead* items, int count_on_meter);
// an arc without width and aperture: 50 and 51 from the centre's directions
void dxf_write_arc_entity(DxfWriter* w, LayerRec* layer, DbPoint centre, std::int32_t radius, DbPoint start,
                          DbPoint end);

// ---- the dialog (dxf_export_dlg.cpp) ----
// DXF_EXPORT_DLG: OK posts the options, the layers and export_dxf@; Cancel
// posts export_dxf_rollback@
int dxf_export_dialog(AppState* app);
