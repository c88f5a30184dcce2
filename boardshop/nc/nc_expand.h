// Path expansion's working steps shared by the files of this folder: the kind
// steps, mill compensation and its element geometry, the mill output grid and
// the clean-ups applied to offset routes. Sizes and offsets in database units.
#pragma once

#include <cstdint>

struct AppState;
struct DbPoint;
struct LayerRec;
struct ListHead;
struct MillTab;
struct NcLoc;
struct NcPath;
struct NcToolTable;
class PEGeom;

// ---- expansion (nc_expand.cpp) ----
// centre spacing of hits of diameter d that leaves a 0.5 mil cusp
std::int32_t nc_hit_pitch(std::int32_t d);
int nc_expand_drilled_circle(AppState* app, ListHead* paths, NcPath* path, std::int32_t d);
int nc_expand_milled_circle(AppState* app, ListHead* paths, NcPath* path, std::int32_t d);
int nc_expand_drilled_slot(AppState* app, ListHead* paths, NcPath* path, std::int32_t d);
int nc_expand_milled_slot(AppState* app, ListHead* paths, NcPath* path);
// the drawn list copied with plunge and extraction ends (offset 0)
int nc_mill_copy_drawn(AppState* app, NcPath* path, ListHead* expanded);

// ---- compensation (nc_mill_comp.cpp) ----
// the expanded list as the drawn route offset by o (nonzero); 1 on success
int nc_mill_compensate(AppState* app, NcPath* path, ListHead* expanded, std::int32_t o);
// The tool-centre list of a mill path for the signed offset, into an empty
// list: the drawn route offset with its loops cut but its corners as the
// offset left them (what the mill check examines); the drawn list for 0.
int nc_path_offset_locs(AppState* app, NcPath* path, ListHead* out, std::int32_t o);
// the cut contour on the mill output grid, from the expanded list
int nc_mill_compensated_build(AppState* app, NcPath* path, std::int32_t o);
// the engine's mill offset (mode 1); one line back or null
PEGeom* nc_mill_offset_line(PEGeom* line, std::int32_t o, int mode);
int nc_engine_to_locs(AppState* app, ListHead* list, PEGeom* geom, std::int32_t a);
int nc_engine_line_to_locs(AppState* app, ListHead* list, PEGeom* line, std::int32_t a);
int nc_arc_cleanup(AppState* app, ListHead* list, std::int32_t a);
// value on the mill output grid of the settings, half away from zero twice
std::int32_t nc_mill_snap(AppState* app, std::int32_t value);

// ---- elements: the line or arc from a location to the next real one (nc_mill_elements.cpp) ----
std::int32_t nc_element_length(NcLoc* loc);
// the crossing of two elements' carriers (lines, full circles); 0 for none
int nc_element_intersect(NcLoc* a, NcLoc* b, DbPoint* out);
// moves the element's start (end) on by t along its line or circle; a
// positive t lengthens the element
int nc_element_extend_start(NcLoc* loc, std::int32_t t);
int nc_element_extend_end(NcLoc* loc, std::int32_t t);
// the middle of an arc element: its start turned by half its sweep
int nc_arc_middle(NcLoc* arc, DbPoint* out);
// the circle through three points set on an arc location; its direction
// flipped when start, middle and end turn the other way than the old ends did
int nc_arc_refit(NcLoc* arc, DbPoint start, DbPoint middle, DbPoint end, DbPoint old_start, DbPoint old_end);

// ---- tabs on the offset route (nc_mill_tabs_move.cpp) ----
int nc_mill_transfer_tabs(AppState* app, ListHead* drawn, ListHead* expanded, std::int32_t o);
// the two bisector points at corner V; 0 when the corner has no elements
int nc_vertex_bisector(NcLoc* incoming, NcLoc* outgoing, DbPoint v, DbPoint* b1, DbPoint* b2);
int nc_tab_place(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, MillTab* tab);

// ---- tab breaks and perforations (nc_mill_tab_cut.cpp) ----
// every tab of the route cut (and perforated with the switch on); 1 when all were
int nc_mill_make_tabs(AppState* app, NcToolTable* table, ListHead* paths, ListHead* list, int tool, int perforate,
                      int panel);
// the gap a tab leaves along a route cut by a tool of size d
std::int32_t nc_tab_gap(MillTab* tab, std::int32_t d);
// how far a tab's perforation line runs beside the route of tool diameter d
double nc_tab_perf_offset(MillTab* tab, std::int32_t d);
// tabs standing within half their width after a location move onto it; 0
// when the list holds no tab
int nc_tabs_snap(ListHead* list);

// ---- clean-up of offset routes (nc_offset_cleanup.cpp) ----
// small loops (every element shorter than the offset) cut at their crossing;
// then, for side 1 (Left) or 2 (Right), segments the offset turned inside out
// at their corners removed, the route closed by its end class (1)
int nc_offset_cleanup(AppState* app, LayerRec* layer, std::int32_t offset, ListHead* list, int side,
                      int end_class);
