// The ACCEL ASCII export: the state of one run (module-wide), its
// preparation and the objects written from it. Private to cadx/.
#pragma once

#include <cstdint>
#include <cstdio>

#include "model/model.h"

struct AppState;
struct ApertureTable;
struct CadPadstackRecord;
struct FootprintDef;
struct Item;
struct LayerRec;
struct ListHead;
struct NetRec;
struct TextStyle;

struct AccelExport {
    CadExportContext context;  // the CAD export context of the run
    CadLayerName* layers;      // the export's layer map, in the order added
    CadStyleName* styles;      // the export text styles, newest first
    Box box;                   // the design's data extents
    std::int32_t ox, oy;       // the origin subtracted from every design coordinate
    std::int32_t skipped_fill; // a pattern-filled polygon without fill lines was left out
    std::int32_t unstyled;     // a text whose style has no font was left out
    std::int32_t pad_number;   // numbers the free pads written as PAD and the via styles alike
};
extern AccelExport g_accelx;

// The margin round the data: 10 mm metric, 100 mil otherwise.
std::int32_t accel_export_margin(int metric);
// An origin coordinate from the data's low edge: whole margins below it.
std::int32_t accel_export_origin(std::int32_t low, int metric);
// A workspace side: the extent plus the margin, rounded up to 5 inches (100 mm).
std::int32_t accel_workspace_size(std::int32_t extent, int metric);
// Flags, export context, origin and layer numbering: 0, or 1 after message
// 7 (no Top or no Bottom layer) or 5 (no data) of module 615.
int accel_prepare(AppState* app);
// The export layer map: Top 1, the layers of blind/buried spans from 12 on,
// the fixed numbers 2..11, then every other exported layer; 2 out of memory.
int accel_number_layers(AppState* app);
// the ACCEL number of a design layer, -1 when it has none
int accel_layer_number(LayerRec* layer);
// Releases the text styles, the layer map and the export context.
void accel_export_release();
// The whole file: refusals, preparation, header, library, netlist and
// design; 0, else non-zero after its message. The caller has bound the
// writer (accel_writer_bind).
int accel_write_design(AppState* app, const char* path, int accel, std::FILE* out);
// The file header with the quoted path and "ASCIIHEADER" (the writer's units).
int accel_write_header(std::FILE* out, const char* path, int accel);
// "PCBDESIGNHEADER": workspace, grids, design information, swells.
int accel_write_design_header(std::FILE* out, int indent);
// A "LAYERDEF" per entry of the layer map, a plane with its net.
int accel_write_layer_defs(std::FILE* out, int indent);
// "NETLIST": an instance per component with an export record (its upper-case
// reference designator and device name), then every net with the nodes of
// those components, a plane's net marked.
int accel_write_netlist(std::FILE* out, int indent);

// ---- drawn items ----
// The point a text is written at (upper-left justified) from its extents box,
// its angle (0 <= angle < 360) and its mirror.
DbPoint accel_text_anchor(const Box& box, int mirrored, double angle);
// Start angle and sweep of an arc in degrees, each above 0.000001: a circle
// has start 360 and sweep 360.
void accel_arc_angles(std::int32_t cx, std::int32_t cy, std::int32_t sx, std::int32_t sy, std::int32_t ex,
                      std::int32_t ey, double* start, double* sweep);
// " (NETNAMEREF "name")" for a net, a blank without one
int accel_write_net_text(std::FILE* out, NetRec* net);
struct AccelArc {
    std::int32_t cx, cy, r, sx, sy, ex, ey;  // counter-clockwise from start to end
};
// An "ARC" line at the indent, its centre minus the export origin.
int accel_write_arc(std::FILE* out, const AccelArc& arc, std::int32_t width, NetRec* net, int indent);
// A polyline, simplified, as one "LINE" per pair of consecutive points;
// nothing when no point is left.
int accel_write_segments(std::FILE* out, ListHead* vertices, std::int32_t width, NetRec* net, int indent);
// A rectangle as four "LINE"s: left, top, bottom and right sides.
int accel_write_rect(std::FILE* out, const Box& box, std::int32_t width, NetRec* net, int indent);
// A polygon, simplified, as the object with its points (last to first, the
// closing one left out) and the net text when asked; nothing when no point
// is left.
int accel_write_poly(std::FILE* out, ListHead* vertices, int object, int indent, NetRec* net, int with_net);

// ---- items, pads, vias and placements ----
// One item, its coordinates less (ox, oy); in a footprint (footprint set) a
// polygon with voids stays a polygon and a plane area becomes a PLANEOBJ
// (with the ACCEL flag). 0, or non-zero after a failed write.
int accel_write_item(AppState* app, Item* item, int indent, int accel, std::int32_t ox, std::int32_t oy,
                     int footprint, ApertureTable* table, std::FILE* out);
// A "LAYERCONTENTS" per exported design layer with exportable items.
int accel_write_layer_contents(AppState* app, int indent, int accel, std::FILE* out);
// A "COPPERPOUR" of a polygon: type keyword, width and spacing given.
int accel_write_pour(AppState* app, Item* polygon, int indent, NetRec* net, int pour_type, std::int32_t width,
                     std::int32_t spacing, std::FILE* out);
// A pattern-filled polygon as a pour of the type its fill settings give.
int accel_write_fill_pour(AppState* app, Item* polygon, int indent, NetRec* net, std::FILE* out);
// A footprint's plane area owned by a net as a "PLANEOBJ".
int accel_write_plane_obj(Item* polygon, int indent, NetRec* net, std::FILE* out);
// A "TEXT" with its export text style; nothing (and the unstyled flag) for a
// text whose style has no font.
int accel_write_text(AppState* app, Item* item, int indent, std::FILE* out);
// The written angle of a text (0 <= t < 360).
double accel_text_angle(const TextStyle& style, DbPoint p1, DbPoint p2);
// The layer contents of a footprint about its anchor, with its RefDes and
// Type attributes.
int accel_write_footprint_contents(AppState* app, FootprintDef* footprint, std::int32_t ax, std::int32_t ay,
                                   int indent, int accel, std::FILE* out);
// The free vias and pads: "VIA" with a via style, else "PAD" with a pad style.
int accel_write_pads_vias(AppState* app, int indent, std::FILE* out);
// A "PATTERN" per component record with its RefDes and Type attributes.
int accel_write_placements(AppState* app, int indent, std::FILE* out);
// The first text item of the list as a component attribute at the
// placement's rotation a and side s (relative to the placement).
int accel_write_component_attr(AppState* app, const char* name, double a, int s, ListHead* items, int visible,
                               int indent, std::FILE* out);
// A footprint's text item as an attribute with an empty value.
int accel_write_footprint_attr(AppState* app, const char* name, Item* item, int visible, int indent, std::FILE* out);
// The export text style of a text item, "(Default)" when it has none.
const char* accel_text_style_name(AppState* app, Item* item);
// Every aperture of the record's layers is Round, Rectangle, Thermal or
// Oblong (or it has no layers): it can be written as a via style.
int accel_via_style_able(AppState* app, const CadPadstackRecord* record);

// ---- library definitions ----
// Joins the variants of a footprint whose patterns would be written alike
// (the pad styles of a turned or flipped component's pins are written in the
// footprint's frame): their components are placed with one pattern, turned
// and flipped by their placements. 0, or 2 out of memory.
int accel_merge_variants(AppState* app);
// "P:Pad_%d" with the record's number, in one buffer the next call reuses.
const char* accel_pad_style_name(const CadPadstackRecord* record);
int accel_write_pad_styles(AppState* app, int indent, std::FILE* out);
int accel_write_via_styles(AppState* app, int indent, std::FILE* out);
int accel_write_text_styles(int indent, std::FILE* out);
// One "PADSTYLEDEF" or "VIASTYLEDEF" with its shapes.
int accel_write_style_def(AppState* app, const CadPadstackRecord* record, int indent, const char* name,
                          int definition, int shape, int shape_type, std::FILE* out);
// A "PATTERNDEF" per variant, the footprint's contents written once into a
// scratch file and copied into each.
int accel_write_pattern_defs(AppState* app, int indent, int accel, std::FILE* out);
// A "COMPDEF" per distinct device name of each pattern; 2 out of memory.
int accel_write_comp_defs(AppState* app, int indent, std::FILE* out);
int accel_write_comp_def(AppState* app, int indent, const char* name, CadExportShape* shape, std::FILE* out);
