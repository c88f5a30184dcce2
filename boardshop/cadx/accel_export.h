// The ACCEL ASCII export: the state of one run (module-wide), its
// preparation and the objects written from it. Private to cadx/.
#pragma once

#include <cstdint>
#include <cstdio>

#include "model/model.h"

struct AppState;
struct LayerRec;
struct NetRec;

struct AccelExport {
    CadExportContext context;  // the CAD export context of the run
    CadLayerName* layers;      // the export's layer map, in the order added
    Box box;                   // the design's data extents
    std::int32_t ox, oy;       // the origin subtracted from every design coordinate
    std::int32_t skipped_fill; // a pattern-filled polygon without fill lines was left out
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
// Releases the layer map and the export context.
void accel_export_release();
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
