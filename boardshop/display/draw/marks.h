// Marks that other subsystems put on the view straight onto the main window:
// test points, alignment points, bed-of-nails fixtures and their probes, NC
// path annotations and the marks of design-rule violations.
#pragma once

#include <cstdint>

#include "display/draw/draw_ctx.h"

struct AppState;
struct Box;
struct DbPoint;
struct Fixture;
struct FixtureGrid;
struct ProbePin;

// The pen of a mark in a mode, on the main window: mode 6 the background,
// 4 the foreground, 2 and 8 the foreground by exclusive-or, others the palette
// colour of the index (white for an index below 0); one pixel, solid, with
// the hollow brush. Put back by marks_pen_end.
struct MarkPen {
    plat::HDC dc;
    plat::HPEN pen;
    plat::HGDIOBJ old_pen, old_brush;
    int old_rop;
};
plat::COLORREF mark_colour(AppState* app, int mode, int index);
void marks_pen_begin(AppState* app, plat::HDC dc, int mode, int index, MarkPen* out);
void marks_pen_end(MarkPen* pen);

// One grid of a fixture: crosses of the size at every point, copied row by
// row from one rendered row image by exclusive-or; then its staggered twin.
void draw_fixture_grid(AppState* app, DrawCtx* ctx, FixtureGrid* grid, int colour, std::int32_t size);
// A probe or stiffener in a mode with the palette colour index.
void draw_probe_marks(AppState* app, plat::HDC dc, const ViewXform* xform, ProbePin* pin, int mode, int colour,
                      int circles, int centre_line);

// NC annotations at a world point (the context placement applied) inside
// the box: a circle of radius r, a "T" of half size t.
void nc_mark_circle(const DbPoint* at, DrawCtx* ctx, const Box* box, int r);
void nc_mark_tee(const DbPoint* at, DrawCtx* ctx, const Box* box, int t);

// NC path display: one path in a layer pass; the annotations of its
// perforations and pilot holes; the tool marks at plunges and extractions,
// the mill-tab marks and the drill chevrons of a path, each inside the view
// (or everywhere without culling).
struct FlashImage;
struct LayerRec;
struct NcPath;
int draw_nc_path_body(AppState* app, LayerRec* layer, NcPath* path, DrawCtx* ctx, FlashImage* table);
void nc_draw_annotations(AppState* app, LayerRec* layer, NcPath* path, DrawCtx* ctx, FlashImage* table);
void nc_mark_tool_hits(AppState* app, NcPath* path, DrawCtx* ctx, FlashImage* entry);
void nc_mark_mill_tabs(AppState* app, NcPath* path, DrawCtx* ctx, FlashImage* entry);
void nc_mark_drill_chevrons(AppState* app, NcPath* path, std::int32_t size, plat::COLORREF colour, DrawCtx* ctx);
