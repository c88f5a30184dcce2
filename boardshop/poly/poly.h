// Polygons, fills, raster and panels: polygon items and poly pour, fill
// patterns, the binding to the polygon engine, the raster engine and bitmap
// compare, the panel editor's model and autofilm.
#pragma once

#include <cstdio>

#include <cstdint>

#include "plat/types.h"

// Records of the frame.
struct AppState;

// Records of other subsystems.
struct Item;
struct ListHead;

// The panel model's records (their layouts in poly/panel_records.h).
struct StepImage;
struct PanelModel;

// the Area Fill Settings dialog "AFSettingsDlg": 1 OK, 0 left
int fill_area_settings_dialog(AppState* app);
// refreshes autofilm's cached value when autofilm data exists
void autofilm_refresh();
// clears the autofilm state
void autofilm_reset();
// the current step image highlighted while Find Step Image runs
int pnl_find_step_highlight_draw(AppState* app);
// film box outline in the highlight mode
int filmbox_draw(AppState* app, std::int32_t minx, std::int32_t miny,
                 std::int32_t maxx, std::int32_t maxy);
// prepares the panel's attribute list ("Panel")
int pnl_attr_prepare(AppState* app, const char* name);

// Outline queries on closed vertex lists (rings whose last vertex repeats
// the first). The signed area, counter-clockwise positive (square units):
double poly_signed_area(const ListHead* list);
// -1 counter-clockwise, +1 clockwise, 0 for an area of at most 1 square unit
int poly_orientation(const ListHead* list);
// 1 inside, -1 on the boundary, 0 outside
int poly_point_classify(std::int32_t x, std::int32_t y, const ListHead* outline);
// 1 strictly inside
int poly_point_inside(std::int32_t x, std::int32_t y, const ListHead* outline);
int poly_point_inside_or_on(std::int32_t x, std::int32_t y,
                            const ListHead* outline);
// 1 when some outline edge meets the rectangle (crosses it or lies in it)
int poly_edges_meet_rect(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                         std::int32_t y2, const ListHead* outline);
// 1 when the four corners lie strictly inside and no edge meets the
// rectangle's edges
int poly_rect_inside(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                     std::int32_t y2, const ListHead* outline);
inline int poly_box_inside_outline(std::int32_t minx, std::int32_t maxy,
                                   std::int32_t maxx, std::int32_t miny,
                                   const ListHead* outline)
{
    return poly_rect_inside(minx, miny, maxx, maxy, outline);
}

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// commands 612, 613, 614
int cmd_panelize(AppState* app, int arg);
// command 664
int poly_r2v_command(AppState* app, int x, int y, int event);
// macro command 11042
int mc_add_panel_image(AppState* app, int a1, int a2, int a3, int a4);
// macro command 11027
int mc_add_panel_symbol(AppState* app, int a1, const char* text);
// macro command 11046
int mc_add_panel_vent(AppState* app, const char* text);
// macro command 11050
int mc_add_panel_vent_layer(AppState* app, int a1);
// macro command 10973 (rst_compare_bitmaps_cmd)
int rst_compare_bitmaps_cmd(AppState* state, int n, int report, int difference, const char* name);
inline int mc_compare_bitmaps(AppState* app, int a1, int a2, int a3, const char* text)
{
    return rst_compare_bitmaps_cmd(app, a1, a2, a3, text);
}
// macro command 11044
int mc_del_all_panel_images(AppState* app);
// macro command 11029
int mc_del_all_panel_symbols(AppState* app);
// macro command 11052
int mc_del_all_panel_vent_layers(AppState* app);
// macro command 11048
int mc_del_all_panel_vents(AppState* app);
// macro command 11043
int mc_del_panel_image(AppState* app, int a1);
// macro command 11028
int mc_del_panel_symbol(AppState* app, int a1);
// macro command 11047
int mc_del_panel_vent(AppState* app, const char* text);
// macro command 11051
int mc_del_panel_vent_layer(AppState* app, int a1);
// macro command 11040
int mc_do_panel_autocalc(AppState* app);
// macro command 11184
int mc_do_panel_renderimages(AppState* app);
// macro command 11183
int mc_do_panel_rendervents(AppState* app);
// macro command 11045
int mc_edit_panel_image(AppState* app, int a1, int a2, int a3, int a4);
// macro command 11030
int mc_edit_panel_symbol(AppState* app, int a1);
// macro command 11049
int mc_edit_panel_vent(AppState* app, const char* text);
// macro command 10543
int mc_panel_centerimg(int a1);
// macro command 10372
int mc_panel_copies(int a1, int a2);
// macro command 10113
int mc_panel_dimension(int a1, int a2);
// macro command 10373
int mc_panel_mode(int a1);
// macro command 10115
int mc_panel_outline(int a1, int a2, int a3, int a4);
// macro command 10114
int mc_panel_spacing(int a1, int a2, int a3, int a4, int a5);
// macro command 10111
int mc_panel_spread(int a1, int a2);
// macro command 10116
int mc_panelization(AppState* app);
// macro command 11033
int mc_place_panel_symbol(AppState* app, int a1);
// macro command 11041
int mc_place_panel_symbols(AppState* app);
// macro command 10199
int mc_polyaddtype(AppState* app, const char* text);
// macro command 10098
int mc_polyclearance(AppState* app, int a1);
// macro command 10721
int mc_polydeleteislands(const char* text);
// macro command 10097
int mc_polyfilldcode(AppState* app, int a1);
// macro command 10103
int mc_polyfillmethod(AppState* app, const char* text);
// macro command 10095
int mc_polyfillpattern(AppState* app, const char* text);
// macro command 10622
int mc_polyfilltoborder(const char* text);
// macro command 10096
int mc_polylayer(AppState* app, int a1);
// macro command 10100
int mc_polypatangle(AppState* app, int a1, int a2);
// macro command 10099
int mc_polypatdcode(AppState* app, int a1, int a2);
// macro command 10101
int mc_polypatoffset(AppState* app, int a1, int a2);
// macro command 10102
int mc_polypatstep(AppState* app, int a1, int a2);
// macro command 10612
int mc_raster2vect_cancel(AppState* app);
// macro command 10611
int mc_raster2vect_dcode(AppState* app, int a1);
// macro commands 10971 and 10972 (rst_set_bitmap1_cmd, rst_set_bitmap2_cmd)
int rst_set_bitmap1_cmd(AppState* state, const char* name);
int rst_set_bitmap2_cmd(AppState* state, const char* name);
inline int mc_set_bitmap1_forcompare(AppState* app, const char* text) { return rst_set_bitmap1_cmd(app, text); }
inline int mc_set_bitmap2_forcompare(AppState* app, const char* text) { return rst_set_bitmap2_cmd(app, text); }
// macro command 11026
int mc_set_minimum_image_spacing(AppState* app, int a1, int a2);
// macro command 11025
int mc_set_panel_border_spacing(AppState* app, int a1, int a2, int a3, int a4);
// macro command 11038
int mc_set_panel_compute_copies(AppState* app, int a1);
// macro command 11032
int mc_set_panel_coupoon_angle(AppState* app, int a1);
// macro command 11024
int mc_set_panel_dimensions(AppState* app, int a1, int a2);
// macro command 11060
int mc_set_panel_dotpatternline(AppState* app, int a1, int a2, int a3, int a4,
                                int a5);
// macro command 11061
int mc_set_panel_dotpatternlineenable(AppState* app, int a1, int a2);
// macro command 11062
int mc_set_panel_dotpatternystep(AppState* app, int a1);
// macro command 11063
int mc_set_panel_hatchpatternline(AppState* app, int a1, int a2, int a3,
                                  int a4, int a5);
// macro command 11036
int mc_set_panel_image_copies(AppState* app, int a1, int a2);
// macro command 11034
int mc_set_panel_image_rotation(AppState* app, int a1);
// macro command 11035
int mc_set_panel_image_spacing(AppState* app, int a1, int a2);
// macro command 11031
int mc_set_panel_symbol_loc(AppState* app, int a1, int a2, int a3, int a4);
// macro command 11185
int mc_set_panel_symbol_ncrank(AppState* app, int a1);
// macro command 11039
int mc_set_panel_use_autocalc(AppState* app, int a1);
// macro command 11037
int mc_set_panel_use_spacebetween(AppState* app, int a1);
// macro command 11056
int mc_set_panel_vent_galvanic(AppState* app, int a1);
// macro command 11179
int mc_set_panel_vent_galvanicwidth(AppState* app, int a1);
// macro command 11181
int mc_set_panel_vent_nopartials(AppState* app, int a1);
// macro command 11053
int mc_set_panel_vent_offsetfromedge(AppState* app, int a1);
// macro command 11054
int mc_set_panel_vent_offsetfromimages(AppState* app, int a1);
// macro command 11055
int mc_set_panel_vent_offsetfromsymbols(AppState* app, int a1);
// macro command 11057
int mc_set_panel_vent_offsetpattern(AppState* app, int a1);
// macro command 11180
int mc_set_panel_vent_outline(AppState* app, int a1);
// macro command 11059
int mc_set_panel_vent_pattern(AppState* app, int a1);
// macro command 11182
int mc_set_panel_vent_patternoffsets(AppState* app, int a1, int a2);
// macro command 11058
int mc_set_panel_vent_polarity(AppState* app, int a1);
// macro command 10090
int mc_setfilmbox(AppState* app, int a1, int a2, int a3, int a4);
// macro command 10400
int mc_setfilmboxorigin(AppState* app, int a1);
// macro command 10970 (rst_write_bitmap_cmd)
int rst_write_bitmap_cmd(AppState* state, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                         std::int32_t pixel, const char* name);
inline int mc_write_bitmap(AppState* app, int a1, int a2, int a3, int a4, int a5, const char* text)
{
    return rst_write_bitmap_cmd(app, a1, a2, a3, a4, a5, text);
}

struct FillSettings;
// Panel records and polygon fill settings as the data model and its
// journal reach them.
int pnl_element_set_symbol(void* element, void* instance);
// frees a polygon's fill-settings record (null allowed)
void fill_settings_free(FillSettings* settings);

// ---- Polygon-engine binding ----
// One thin function per engine call. Geometries are opaque handles owned by
// the caller until handed to a list (pe_add_geom), to a poly as a void or
// joined (pe_join), or deleted (pe_delete_geom, null allowed). Building
// steps answer 0, or 5 when refused; boxes come back {minx, maxy, maxx, miny}.
class PEGeom;
class PEListScan;
class PELineSegScan;
struct Box;
struct DbPoint;
struct DrawAttr;
constexpr int kPeRefused = 5;
int pe_set_meter_callback(int (*meter)(int));
void pe_delete_geom(PEGeom* geom);
// dir 1 clockwise, 0 anticlockwise
PEGeom* pe_new_circle(std::int32_t cx, std::int32_t cy, std::int32_t radius, int dir);
PEGeom* pe_new_poly();
PEGeom* pe_new_line();
PEGeom* pe_new_list();
int pe_close_poly(PEGeom* geom);
// 0 joined, 1 refused; *second is nulled either way
int pe_join(PEGeom* list, PEGeom** second);
int pe_add_vtx(PEGeom* geom, std::int32_t x, std::int32_t y);
// start = end: two half arcs through the opposite point
int pe_add_arc_to_line(PEGeom* geom, std::int32_t cx, std::int32_t cy, std::int32_t radius,
                       std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey, int dir);
void pe_add_arc(PEGeom* list, std::int32_t cx, std::int32_t cy, std::int32_t radius, std::int32_t sx,
                std::int32_t sy, std::int32_t ex, std::int32_t ey, std::int32_t width);
int pe_add_arc_3p(PEGeom* geom, std::int32_t sx, std::int32_t sy, std::int32_t mx, std::int32_t my,
                  std::int32_t ex, std::int32_t ey);
int pe_add_void_line(PEGeom* poly, PEGeom* geom);  // 1 added
int pe_add_void_circle(PEGeom* poly, std::int32_t cx, std::int32_t cy, std::int32_t radius);
int pe_add_voids(PEGeom* poly, PEGeom* geom, PEGeom** islands);
PEGeom* pe_first_vtx(PEGeom* geom);
PEGeom* pe_last_vtx(PEGeom* geom);
PEGeom* pe_next_vtx(PEGeom* vtx);
void pe_get_vtx_loc(PEGeom* vtx, DbPoint* out);
DbPoint pe_vertex_to_point(PEGeom* vtx);
PEGeom* pe_first_geom(PEGeom* list);
PEGeom* pe_next_geom(PEGeom* member);
int pe_add_geom(PEGeom* list, PEGeom* geom);
int pe_remove(PEGeom* list, PEGeom* member);
int pe_is_list(PEGeom* geom);
int pe_geom_type(PEGeom* geom);  // 1 arc .. 11 vertex, 0 for none
int pe_list_size(PEGeom* list);
void pe_get_bounds(PEGeom* geom, Box* out);
PEListScan* pe_start_list_scan(PEGeom* list);
PEGeom* pe_next_list_member(PEListScan* scan);
void pe_close_list_scan(PEListScan* scan);
PELineSegScan* pe_start_seg_scan(PEGeom* geom);
// 0 at the end, 1 straight, 2 arc
int pe_next_segment(PELineSegScan* scan, DbPoint* start, DbPoint* end, DbPoint* centre,
                    std::int32_t* radius, int* dir);
void pe_close_seg_scan(PELineSegScan* scan);
int pe_reverse(PEGeom* geom);
int pe_poly_direction(PEGeom* geom);
int pe_pt_in_polys(PEGeom* geom, std::int32_t x, std::int32_t y);
// -1 inside, 0 on, 1 outside; the unsigned distance in *distance
int pe_dist_to_point(PEGeom* geom, std::int32_t x, std::int32_t y, DbPoint* nearest,
                     std::int32_t* distance);
std::int32_t pe_distance(PEGeom* a, PEGeom* b, DbPoint* on_a, DbPoint* on_b);
int pe_relation(PEGeom* a, PEGeom* b);
PEGeom* pe_merge(PEGeom* list, int consume);
PEGeom* pe_subtract(PEGeom* a, PEGeom* b);
PEGeom* pe_overlap(PEGeom* a, PEGeom* b);
PEGeom* pe_xor(PEGeom* a, PEGeom* b);  // the area inside exactly one of them; null when empty
PEGeom* pe_copy(PEGeom* geom);
PEGeom* pe_over_under_poly(PEGeom* geom, std::int32_t distance, int corner, int flag);
PEGeom* pe_offset_line_to_line(PEGeom* line, std::int32_t distance, int side);
PEGeom* pe_mill_offset_line(PEGeom* geom, std::int32_t distance, int side);
PEGeom* pe_line_to_poly_list(PEGeom* line, std::int32_t width, int style);
PEGeom* pe_move_copy(PEGeom* geom, std::int32_t dx, std::int32_t dy);
PEGeom* pe_rotate_copy(PEGeom* geom, std::int32_t x, std::int32_t y, double degrees);
PEGeom* pe_get_intersect_pt(PEGeom* a, PEGeom* b);
PEGeom* pe_first_void(PEGeom* poly);
PEGeom* pe_next_void(PEGeom* v);
PEGeom* pe_delete_voids(PEGeom* geom);
DbPoint pe_extreme_pt(PEGeom* geom);
// a copy of the geometry cut into straight sectors within the deviation
PEGeom* pe_sectorize(PEGeom* geom, double deviation);
// strokes and shapes appended to a list: the whole line with its joins
// (style 4 round), each segment with flat ends, a rectangular pen swept along
// the line, a rectangle (solid or stroked by the pen), a circle or ring
void pe_line_to_poly(PEGeom* list, PEGeom* line, std::int32_t width, int style);
void pe_add_line_as_panels(PEGeom* list, PEGeom* line, std::int32_t width);
void pe_add_line_with_rect(PEGeom* list, PEGeom* line, std::int32_t width, std::int32_t height);
void pe_add_rect(PEGeom* list, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t width,
                 std::int32_t height, int square, int solid);
void pe_add_circle(PEGeom* list, std::int32_t cx, std::int32_t cy, std::int32_t radius, std::int32_t width, int solid);
inline int pe_distance_to_point(PEGeom* geom, std::int32_t x, std::int32_t y, DbPoint* nearest,
                                std::int32_t* distance)
{
    return pe_dist_to_point(geom, x, y, nearest, distance);
}
inline PEGeom* pe_moved_copy(PEGeom* geom, std::int32_t dx, std::int32_t dy)
{
    return pe_move_copy(geom, dx, dy);
}

// ---- Engine geometry to design Items ----
// Items for the geometry appended to the list under the attributes (none:
// {layer 0, D-code -1, flags 0, width 0}); curves cut within the design
// ("Arc_Deviation") or the aperture ("Aper_Arc_Deviation") deviation.
int pe_geom_to_items(PEGeom* geom, const DrawAttr* attr, int void_flag, ListHead* items);
int pe_geom_to_items_aper(PEGeom* geom, const DrawAttr* attr, int void_flag, ListHead* items);
// ---- Design geometry to engine geometry ----
// Every call returns a new geometry the caller owns; null when nothing was made.
struct ApertureTable;
struct Component;
// a closed poly or an open line of the list's vertices (collinear middle
// vertices are removed from the list first)
PEGeom* pe_from_vertices(ListHead* vertices, int closed);
// a full ring when start and end lie within max(width, 1) of each other
void pe_add_arc_or_circle(PEGeom* list, std::int32_t cx, std::int32_t cy, std::int32_t radius, std::int32_t sx,
                          std::int32_t sy, std::int32_t ex, std::int32_t ey, std::int32_t width);
// the item with the given width and flags as they stand: 1 added, 0 for a
// kind it cannot convert (or a void that failed)
int pe_add_item_flat(Item* item, PEGeom* list, std::int32_t width, int negative, int square_end, int solid);
// 1, or 0 when an item failed; *out null for an empty list
int pe_from_item_list_flat(ListHead* items, PEGeom** out);
// an aperture's shape (first form, or the second with _solid) at a point
int pe_add_aperture_at(AppState* app, ApertureTable* table, std::int32_t x, std::int32_t y, int index, PEGeom* list);
int pe_add_aperture_solid_at(AppState* app, ApertureTable* table, std::int32_t x, std::int32_t y, int index,
                             PEGeom* list);
PEGeom* pe_aperture_at(AppState* app, ApertureTable* table, std::int32_t x, std::int32_t y, int index);
struct PadNode;
int pe_add_pad(AppState* app, PadNode* pad, PEGeom* list);
int pe_add_pad_solid(AppState* app, PadNode* pad, PEGeom* list);
// the item resolved through the aperture table, mapped through the
// component's placement (none: unmapped); a new list
PEGeom* pe_from_item(Item* item, ApertureTable* table);
PEGeom* pe_from_item_placed(Item* item, Component* component, ApertureTable* table);
// the union of the list's Items in list order, a clear Item cutting only
// what lies before it; null when nothing is left or the engine cannot
PEGeom* pe_from_item_list(AppState* app, ListHead* items);
// a via's padstack shape on the layer at the via: 1 added, 0 for none; the
// twin makes a new list holding the one shape
struct Via;
struct LayerRec;
int pe_add_via(AppState* app, Via* via, LayerRec* layer, PEGeom* list);
PEGeom* pe_from_via(AppState* app, Via* via, LayerRec* layer);
// the referenced object by its reference kind; *status 0 made, 1 a kind that
// is not converted (a pin or via without a D-code or layer), 2 failed; a kind
// converted nowhere leaves *status as it was
struct ItemRef;
PEGeom* pe_from_ref(AppState* app, ItemRef* ref, int* status);
// 0 horizontal, 2 vertical, 1 and 3 the diagonals of a two-vertex line
// Item reference (kinds 1, 12); 4 for everything else
int pe_line_direction_class(ItemRef* ref);
// the union of every referenced object, or null; *status the largest met
// (2: nothing returned)
PEGeom* pe_from_ref_list(AppState* app, ListHead* refs, int* status);
// what covers the layer inside the box: the filter (set to the layer alone)
// picks the objects reaching into the box, their union is cut to the box;
// the picked references go to *refs (appended, or becoming it) or are
// released without refs. The _simple and _refs forms pick draws, flashes,
// pads, vias and voids with a filter of their own.
struct SelectionFilter;
PEGeom* pe_layer_area(AppState* app, LayerRec* layer, SelectionFilter* filter, const Box* box, ListHead** refs);
PEGeom* pe_layer_area_simple(AppState* app, LayerRec* layer, const Box* box);
PEGeom* pe_layer_area_refs(AppState* app, LayerRec* layer, const Box* box, ListHead** refs);
// a composite's dark area inside the box: a dark background starts with the
// box, dark layers are added, clear layers cut away what lies before them
struct Composite;
PEGeom* pe_composite_area(AppState* app, Composite* composite, const Box* box);
// NC data: an engine line along the locations from first up to the end
// location (its position added last); the area the path's tool cuts, united
// in a new list; the tool's round flash at a hole location of a drill path
struct NcLoc;
struct NcPath;
PEGeom* pe_from_nc_locs(NcLoc* first, NcLoc* end);
PEGeom* nc_path_cut_geometry(AppState* app, LayerRec* layer, NcPath* path);
PEGeom* nc_loc_flash_geometry(AppState* app, LayerRec* layer, NcPath* path, NcLoc* loc);
// a closed poly of the points in direction 1; null when refused
PEGeom* pe_poly_from_points(const DbPoint* points, int count);
PEGeom* pe_poly_from_box(const Box* box);
// the Items of the list replaced (recording suspended) by the outer outlines
// of their union, with the first Item's attributes
int poly_merge_item_list(AppState* app, ListHead* items);
// the polygon's outline and voids (whatever its fill) through the engine's
// union, written as Items into `out` after its previous Items are freed
int poly_item_union_items(AppState* app, Item* polygon, ListHead* out);
// the deviations in database units, read from the settings file each time
double pe_arc_deviation();
double pe_aper_arc_deviation();
// closes the outline and void outlines of every polygon Item of the list
int poly_close_item_outlines(ListHead* items);
// 3 or more vertices: a last vertex within 1 unit moved onto the first, else
// the first appended; 0 for fewer
int poly_close_vertices(ListHead* vertices);

// ---- Raster polygons to vector-filled polygons ----
struct ItemRef;
// the lowest table index whose aperture is round; -1 for none
int apt_first_round_index(ApertureTable* table);
// type solid, method vector, the layer number and D-code, every other word 0
int fill_settings_solid_vector(FillSettings* settings, int layer, int dcode);
// the polygon shrunk by the radius of the aperture at the table index (-1:
// not shrunk) as a new list of polygon Items, possibly empty (the polygon
// vanished, or the user cancelled in the meter shown with `show`); null when
// no list could be made. *attr: the polygon's with that D-code, width -1.
ListHead* poly_r2v_shrink(AppState* app, Item* polygon, int index, DrawAttr* attr, int show);
// vector-filled copies of the converted polygons in the target list, filled
// solid with their border and drawn unless the mode is 15; how many were made
int poly_r2v_make_filled(AppState* app, const DrawAttr* attr, ListHead* converted, ListHead* target, void* owner,
                         int index, int draw_mode);
// every picked polygon converted with the D-code (number); the pick list emptied
int poly_r2v_convert_selection(AppState* app, int dcode);
int poly_r2v_convert_one(AppState* app, ItemRef* ref, int index);

// ---- Ring offset with round joins ----
// The ring (closed first when it is not: the input changes) with every edge
// moved by d to its left, inner corners cut, outer corners rounded by arcs of
// the design's sectorize angle; a new closed list in *out. Style 4 (0 is 4).
struct RingOffsetArgs {
    ListHead* ring;
    ListHead** out;
    double d;
    int style;
};
int ring_offset(AppState* app, const RingOffsetArgs* args);

// ---- Raster engine: aperture stamps ----
struct Aperture;
struct RasterCtx;
struct RasterStamp;
struct RasterPoly;
int rst_comp_enabled();
// the size less the compensation, at least 12700; the size when off
std::int32_t rst_comp_shrink(std::int32_t size);
std::int32_t rst_comp_grow(std::int32_t value);
// a stamp of the size in database units for the aperture; null when memory
// runs out
RasterStamp* rst_stamp_new(RasterCtx* ctx, Aperture* aperture, std::int32_t width, std::int32_t height,
                           int mode, int flag);
// 1 when under two pixels each way (tiny stamps are not filled)
int rst_stamp_tiny(RasterStamp* stamp);
int rst_stamp_rows(RasterStamp* stamp);
int rst_stamp_cols(RasterStamp* stamp);
void rst_stamp_free(RasterStamp** slot);
// 2 tells the caller to drop the stamp
int rst_stamp_fill_disc(RasterStamp* stamp, int mode);
int rst_stamp_fill_all(RasterStamp* stamp, int first_row, int last_row, int first_col, int last_col);
// the engine's obround and octagon fills of a whole stamp; 0 on success
int rst_stamp_fill_oblong(RasterStamp* stamp, int mode);
int rst_stamp_fill_octagon(RasterStamp* stamp, int mode);
// the engine's axis-aligned rhombus fill of a whole stamp; 0 on success
int rst_stamp_fill_diamond(RasterStamp* stamp, int mode);
// the ring between two radii filled row by row; 0 on success
int rst_stamp_fill_ring(RasterStamp* stamp, std::int32_t outer_radius, std::int32_t inner_radius, int mode);
// the target pattern of a size at a rotation; 0 on success
int rst_stamp_fill_target(RasterStamp* stamp, std::int32_t size, double rotation, int mode);
// the outline Items scan-converted over the box; 0 on success
int rst_stamp_fill_items(RasterCtx* ctx, RasterStamp* stamp, ListHead* items, const Box* box, int mode);
// ---- Raster tiles: a square 1-bit raster swept over an area tile by tile,
// drawn with layer data by the raster engine's rules and counted
// (poly/rst_bitmap.cpp, rst_draw.cpp); results 0, or 2 when memory ran out.
struct RasterBitmap;
// ---- Work rasters (poly/rst_work.cpp): a bitmap of odd pixel counts with a
// pixel size (units) and a centre, for comparing shapes. Makers give null
// when memory runs out; drawing gives 1, or 0 when memory ran out.
RasterBitmap* rst_work_new(std::int32_t pixel, std::int32_t width, std::int32_t height);
RasterBitmap* rst_work_clone(const RasterBitmap* model);
// a copy turned counter-clockwise by 90, 180 or 270 degrees about its centre
RasterBitmap* rst_work_turned(const RasterBitmap* src, int degrees);
void rst_work_free(RasterBitmap** slot);
void rst_work_clear(RasterBitmap* b);
void rst_work_centre(RasterBitmap* b, std::int32_t x, std::int32_t y);
// the referenced Item or pad drawn dark
int rst_work_draw_ref(AppState* state, RasterBitmap* b, ItemRef* ref);
int rst_work_draw_aperture(AppState* state, RasterBitmap* b, Aperture* aperture, std::int32_t x, std::int32_t y);
// whole-bitmap operations on bitmaps of one size: 1 done, 0 sizes differ
int rst_work_xor(RasterBitmap* a, const RasterBitmap* b);
int rst_work_and(RasterBitmap* a, const RasterBitmap* b);
int rst_work_copy(RasterBitmap* dst, const RasterBitmap* src);
// 1 when some w x h block of pixels is all set (a size below 1 counts as 1)
int rst_work_has_block(const RasterBitmap* b, int w, int h);
long rst_work_count(const RasterBitmap* b);
int rst_work_columns(const RasterBitmap* b);
int rst_work_rows(const RasterBitmap* b);
std::int32_t rst_work_pixel(const RasterBitmap* b);
// one pixel (column x from the left, row y from the bottom); outside: 0 / nothing
int rst_work_get(const RasterBitmap* b, int x, int y);
void rst_work_put(RasterBitmap* b, int x, int y, int on);
// the centre of a pixel in database units
DbPoint rst_work_point(const RasterBitmap* b, int x, int y);
// an Item that is no part of the design (its own width, or its aperture
// when the width is negative) drawn dark
int rst_work_draw_item(AppState* state, RasterBitmap* b, Item* item);
// a copy mirrored left-right (horizontal) or top-bottom
RasterBitmap* rst_work_mirrored(const RasterBitmap* src, int left_right);
struct WalkDesc;
// a composite entry's layer with its polarity, polygon stamps and item count
struct RasterLayerNode {
    RasterLayerNode* next;
    LayerRec* layer;
    int polarity;         // 1 dark, -1 clear
    RasterPoly* stamps;   // the layer's polygons, scanned once
    long item_count;
};
struct ItemWalk;
constexpr int kRstTileMoved = 7;  // the window moved onto another tile
constexpr int kRstTilesDone = 8;  // the area is covered
// the set-bit counts of every byte value, program-wide; 2 without memory
int rst_popcount_init();
void rst_popcount_free();
// ceiling(size / pixel), plus 1 when even, pixels a side; 2 when memory runs
// out (or the sizes make no bitmap), *out null
int rst_bitmap_create_square(RasterBitmap** out, std::int32_t pixel, std::int32_t size);
// frees the bitmap with the aperture stamps made for it; clears the pointer
void rst_free_bitmap(RasterBitmap** slot);
// the window's lower-left corner; 7
int rst_bitmap_set_origin(RasterBitmap* b, std::int32_t minx, std::int32_t miny);
// one tile right, at the right edge back to the left one tile up: 7, or 8
// when the area is covered
int rst_bitmap_next_tile(RasterBitmap* b, std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t overlap);
// every pixel set (the padding bits of each row's last byte stay clear)
void rst_bitmap_fill(RasterBitmap* b);
// the set pixels, counted through the bit-count table, cleared as counted
long rst_count_clear(RasterBitmap* b);
// the pixel size and the window's side (pixels a side x pixel size) of a
// square bitmap, and its window {minx, maxy, maxx, miny}
std::int32_t rst_resolution(RasterBitmap* raster);
std::int32_t rst_tile_side(RasterBitmap* raster);
Box rst_window(RasterBitmap* raster);
// the names the copper area's tile walk uses
inline int rst_bitcount_init() { return rst_popcount_init(); }
inline void rst_bitcount_free() { rst_popcount_free(); }
inline int rst_bitmap_new_square(RasterBitmap** out, std::int32_t resolution, std::int32_t side)
{
    return rst_bitmap_create_square(out, resolution, side);
}
inline int rst_tile_first(RasterBitmap* raster, std::int32_t left, std::int32_t, std::int32_t, std::int32_t bottom)
{
    return rst_bitmap_set_origin(raster, left, bottom);
}
inline int rst_tile_next(RasterBitmap* raster, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t)
{
    return rst_bitmap_next_tile(raster, left, top, right, 0);
}
inline void rst_fill(RasterBitmap* raster) { rst_bitmap_fill(raster); }
inline long rst_count_and_clear(RasterBitmap* raster) { return rst_count_clear(raster); }
int rst_pixel_test(RasterBitmap* raster, int x, int y);
// a cleared bitmap of ceiling(w / pixel) x ceiling(h / pixel) pixels, each
// count made odd; switches feature shrink off; 2 when memory runs out
int rst_bitmap_create(RasterBitmap** out, std::int32_t pixel, std::int32_t w, std::int32_t h);
void rst_clear_bitmap(RasterBitmap* b);
// the bitmap's pixels a row and rows (0 for none)
int rst_bitmap_columns(const RasterBitmap* b);
int rst_bitmap_rows(const RasterBitmap* b);
// Lines of a bitmap as runs: the lengths of the alternating runs of equal
// pixels in reading order, the first run's colour (1 set) in *colour. Row 0
// is the bottom of the window, column 0 its left. Nodes come from the
// engine's pool and go back with rst_runs_release; null when memory runs out.
struct RunNode {
    std::int32_t length;
    RunNode* next;
};
RunNode* rst_runs_row(int y, const RasterBitmap* b, int* colour);          // column 0 first
RunNode* rst_runs_row_reverse(int y, const RasterBitmap* b, int* colour);  // last column first
RunNode* rst_runs_col_up(int x, const RasterBitmap* b, int* colour);       // row 0 first
RunNode* rst_runs_col_down(int x, const RasterBitmap* b, int* colour);     // top row first
void rst_runs_release(RunNode* list);
// frees the pool of released nodes
void rst_run_pool_free();
// the names the inspection output reads lines by
inline RunNode* rst_row_runs(int row, const RasterBitmap* b, int* first) { return rst_runs_row(row, b, first); }
inline RunNode* rst_row_runs_reverse(int row, const RasterBitmap* b, int* first)
{
    return rst_runs_row_reverse(row, b, first);
}
inline RunNode* rst_column_runs(int column, const RasterBitmap* b, int* first)
{
    return rst_runs_col_up(column, b, first);
}
inline RunNode* rst_column_runs_reverse(int column, const RasterBitmap* b, int* first)
{
    return rst_runs_col_down(column, b, first);
}
inline void rst_runs_free(RunNode** list)
{
    rst_runs_release(*list);
    *list = nullptr;
}
inline void rst_free_cache() { rst_run_pool_free(); }
// the drawing services: polarity 1 sets pixels, -1 clears them; clip, when
// given, is the window a shape's box must touch (else the raster's window)
int rst_draw_flash(AppState* app, RasterBitmap* raster, const Box* clip, Aperture* aperture, std::int32_t x,
                   std::int32_t y, int polarity);
int rst_draw_item(AppState* app, RasterBitmap* raster, const Box* clip, const WalkDesc* item, ItemWalk* cursor,
                  int polarity);
int rst_draw_stamps(RasterBitmap* raster, RasterPoly* stamps, int polarity);
int rst_draw_panel_symbols(AppState* app, LayerRec* layer, RasterBitmap* raster, const Box* clip, int polarity);
// a disc of the tool size at every drill hit (the board's NC drill paths of
// the current layer list, else every padstack pin); the panel form takes the
// panel's own NC drill paths and padstack pins
int rst_clear_drills(AppState* app, int polarity, RasterBitmap* raster, const Box* clip);
int rst_clear_panel_drills(AppState* app, int polarity, RasterBitmap* raster, const Box* clip);
// Feature sizing of everything drawn through these services: while on,
// every shape's outline moves inwards by half the amount (a negative amount
// grows it) and drill discs change by +amount across. Making a bitmap turns
// it off. The inspection output's etch growth is a negative amount.
void rst_shrink_on(std::int32_t amount);
void rst_shrink_off();
inline void rst_etch_set(std::int32_t amount) { rst_shrink_on(-amount); }
inline void rst_etch_clear() { rst_shrink_off(); }
// a filled disc of the diameter centred on the point
int rst_draw_disc(RasterBitmap* raster, std::int32_t x, std::int32_t y, std::int32_t diameter, int polarity);
// the layer's solid polygons scanned once into stamps at the resolution, and
// the number of the layer's items (every kind); the panel form walks the
// panel's own items
int rst_layer_stamps(AppState* app, LayerRec* layer, std::int32_t resolution, RasterPoly** out, long* item_count);
int rst_panel_stamps(AppState* app, LayerRec* layer, std::int32_t resolution, RasterPoly** out, long* item_count);
void rst_free_poly_stamps(RasterPoly** list);
RasterLayerNode* rst_layer_node_new();
void rst_free_layer_nodes(RasterLayerNode** list);
// The panel model as the data model's walks read it: its symbol entries and
// placed symbol instances, its step images and the design's place on it.
struct DbPoint;
struct LayerRec;
struct SymbolInst;
using SymInst = SymbolInst;
// the first entry of the panel-symbol list and the entry after one
void* pnl_first_symbol(PanelModel* panel);
void* pnl_symbol_next(void* entry);
// 1 when the entry applies to the layer
int pnl_symbol_on_layer(void* entry, LayerRec* layer);
// the entry's layout Item list and its second Item list
ListHead* pnl_symbol_items(PanelModel* panel, void* entry);
ListHead* pnl_symbol_items_b(void* entry);
// the entry's generated fill Items (a new list the caller frees with
// itm_list_free; null for none), its negative flag and its margin (database
// units) inside the panel's box
ListHead* pnl_symbol_fill_items(PanelModel* panel, void* entry);
int pnl_symbol_negative(void* entry);
std::int32_t pnl_symbol_margin(void* entry);
// ---- Polygon Items ----
// A polygon Item (kind 32) owns its closed outline (orientation word 1), its
// voids (polygon Items, orientation word -1), its fill-settings record and its
// fill strokes (line Items) and flashes (pads). The creators give it D-code
// -1, width 0 and flag 0x01 with the caller's layer and flags.
struct DrawAttr;
struct Item;
struct VertexNode;
struct FillSettings;
int poly_reverse_vertices(ListHead* vertices);
// 1 when no two segments of the outline properly cross (segments sharing an
// end and collinear ones do not); 0 for fewer than 3 vertices
int poly_is_simple(ListHead* outline);
// 1 and the first crossing found in *at when the outline crosses itself
int poly_find_self_crossing(ListHead* outline, DbPoint* at);
// 1 when the closed outline has 3 or more vertices and does not cross itself
int poly_outline_valid(ListHead* vertices);
// inserts a crossing vertex (type 0x04) wherever two segments of the outline
// cross, and at both ends of every stretch two segments run along; 1
int poly_split_self_crossings(ListHead* outline);
// The clipper for two closed outlines. Crossing vertices (type 0x04) are
// inserted into both where they meet and listed in `crossings` (TouchPoint
// records, one per meeting point); 1 for two or more. Collinear middle
// vertices are removed from both first.
int poly_mark_crossings(ListHead* a, ListHead* b, ListHead* crossings);
// The union (subtract 0) or a less b (subtract 1) traced along the marked
// outlines: the loop of orientation -1, or null. Loops of orientation +1
// become polygon Items in `items` when subtract or keep is set. *changed is
// set when the trace went over to the other outline, or when the outlines do
// not meet and differ in orientation. The marks are cleared at the end.
ListHead* poly_combine(AppState* app, ListHead* crossings, ListHead* a, ListHead* b, int subtract, ListHead* items,
                       int* changed, int keep);
// The border line stroked with the aperture at the table index (or, for -1,
// round with the width): *outline the stroked outline's outer loop
// (orientation -1), *items a new list of polygon Items of the areas it
// encloses. Without a stroke size, copies of the line itself. Always 0.
int poly_line_to_outline(AppState* app, ListHead* vertices, ListHead** outline, ListHead** items, int aperture,
                         std::int32_t width);
// Cuts the void outline (only read; its box, or null) into the polygon: 1 when
// the rebuilt polygon, in one or more pieces with their voids, was appended to
// `out` (journalled) and the caller is to delete the polygon; 0 when nothing
// changed (outside the polygon, or inside one of its voids).
int poly_add_void(AppState* app, Item* polygon, ListHead* void_outline, const Box* void_box, ListHead* out);
// clears the clipper's marks (crossing 0x04, visited 0x08) of the ring
int poly_clear_clip_marks(ListHead* ring);
// a copy of the ring with its type bytes cleared
ListHead* poly_plain_copy(ListHead* ring);
// the same closed and in the orientation; null when it encloses no area
ListHead* poly_oriented_copy(ListHead* ring, int orientation);
// 1 and the meeting point of the two segments' lines (each coordinate rounded
// to the nearest unit); 0 for parallel lines
int poly_crossing_point(DbPoint a, DbPoint b, DbPoint c, DbPoint d, DbPoint* at);
// 1 when the vertex belongs to the list
int poly_vertex_in_list(VertexNode* vertex, ListHead* outline);
// The areas the selected objects (pins, pads, vias, drawn Items and component
// graphics) enclose, inset by the grow distance from their edges (and grown
// back by half the smallest stroke with fill-to-border set): polygon Items
// on the current layer in a new list in *out. 1 for an empty selection (*out
// untouched), else 0; the list is empty when the objects enclose nothing.
int poly_border_from_objects(AppState* app, ListHead* selection, ListHead** out, std::int32_t grow);
// 0 and a copy of the outline of the innermost polygon of the list that holds
// the point strictly inside; 1 when none does
int poly_innermost_at_point(std::int32_t x, std::int32_t y, ListHead* polygons, ListHead** out);
// removes vertices on the segment between their neighbours (types cleared)
int poly_remove_collinear(ListHead* vertices);
// removes out-and-back spikes (5 or more vertices)
int poly_remove_spikes(ListHead* vertices);
// spikes, then collinear vertices, removed in place
int poly_cleanup(ListHead* vertices);
// the clean-up of a polygon's rings (class 0) or fill strokes (classes 1, 2);
// rings left too short are deleted with journalling
int poly_clean_item(AppState* app, Item* polygon);
int poly_clean_item_list(AppState* app, ListHead* items, int kind, int minimum);
// the net whose drawn Items the list is (its index owner), else null
void* poly_list_owner(AppState* app, ListHead* items);
// a polygon Item of the vertex list in the wanted orientation (the list
// reversed when needed), appended with journalling and, with `reg`, indexed
// in its layer under the list's net; the Item takes the list; 0 (the list
// freed) when degenerate
Item* poly_add_from_vertices(AppState* app, ListHead* items, ListHead* vertices, const DrawAttr* attr,
                             int orientation, int reg);
// the same after the self-crossing test: 1 added, 0 refused (list freed)
int poly_add_checked(AppState* app, ListHead* items, ListHead* vertices, const DrawAttr* attr, int sense, int reg);
// as above without journal and index, for lists outside the design
Item* poly_append_oriented(ListHead* items, ListHead* vertices, const DrawAttr* attr, int orientation);
Item* poly_append_checked(ListHead* items, ListHead* vertices, const DrawAttr* attr, int orientation);
// a rectangle through poly_add_checked with the current drawing attributes
int poly_add_box(AppState* app, ListHead* items, const Box* box, int orientation);
// area of a closed ring in millions of square units (signed by direction)
double poly_outline_area(ListHead* vertices);
// outline less voids, millions of square units; 0 for other Items
double poly_item_area(Item* polygon);
// the least distance between two polylines (715,000,000 when nothing was
// measured), the nearest points and the first vertex of each nearest segment
std::int32_t poly_outline_distance(AppState* app, ListHead* a, ListHead* b, DbPoint* on_a, DbPoint* on_b,
                                   VertexNode** vertex_a, VertexNode** vertex_b);
// Polygon Items, each with its voids, of an outline whose holes are joined to
// it by zero-width cut lines (t: the pairing tolerance, 1.0), appended to
// `out`; the outline is only read. The number of polygon Items made.
int poly_split_cut_lines(AppState* app, const DrawAttr* attr, ListHead* vertices, ListHead* out, double t,
                         int index);
// the plot stream's form of it
inline int poly_split_cutlines(AppState* app, const DrawAttr* attr, ListHead* vertices, ListHead* out, int,
                               double t, int index)
{
    return poly_split_cut_lines(app, attr, vertices, out, t, index);
}
// the same without journal and test
int poly_void_append(ListHead* voids, ListHead* vertices, const DrawAttr* attr, int sense);
// ---- Poly pour ----
// The pour clearance (database units) the next pour cuts around obstacles;
// the Add Polygon command sets half the largest fill D-code's size plus the
// polygon clearance of the current fill settings before each pour.
// on: shows "Thinking..." with the next of four frames; off: closes it and
// starts the frames again
void poly_pour_spinner(AppState* app, int on);
void poly_pour_set_clearance(std::int32_t clearance);
// The border polygon (left where the caller put it) less a clearance around
// every flash and drawn Item of the layer not on the pour net and not named
// by the exclusion list (null: none): polygon Items in `result`, journalled.
// 1 done; 0 stopped (Cancel, or the void question answered Yes): nothing in
// `result` and no temporary Item left. The caller brackets it in its undo
// handling and reads poly_pour_status.
int poly_pour(AppState* app, Item* polygon, LayerRec* layer, ListHead* result, ListHead* exclusions);
int poly_pour_no_exclusions(AppState* app, Item* polygon, LayerRec* layer, ListHead* result);
// 0 done, 9 stopped
int poly_pour_status();
// ---- Polygon Settings and the pattern editor ----
// "PolygonDlgBox": 1 OK (the fill macro commands posted), 0 Cancel. The
// command "CAM|Add|Polygon" opens it and on OK starts the Add Polygon
// command, which makes the border (poly_add_checked, or
// poly_border_from_objects in Select Border mode), pours it (poly_pour),
// nests it and removes islands (poly_fill_list_nested) and fills it
// (poly_fill_list) with the current settings.
int fill_polygon_dialog(AppState* app);
// "EditPolyDlgBox" on the working record of the open Polygon Settings
// dialog (or on the current settings when none is open): nonzero for OK
int fill_pattern_editor(plat::HWND owner);
// the pattern name's room, terminator included; longer names are refused
constexpr int kFillPatternNameSize = 261;
// ---- Fill settings and fill classes ----
// Fill class: 0 raster polygon, 1 solid vector fill, 2 outline or hatched,
// 3 D-code filled, 4 plane area.
// a new zeroed record; null when memory runs out
FillSettings* fill_settings_new();
// the defaults with the method (full: every word, else the pattern words)
int fill_settings_defaults(FillSettings* settings, int method, int full);
// all 22 words from or to the current settings of the run
int fill_settings_get_current(FillSettings* out);
int fill_settings_set_current(const FillSettings* settings);
// a copy of a fill-settings record in *out (null for null); 0 when memory runs out
int fill_settings_dup(FillSettings** out, FillSettings* settings);
// the larger nominal size of the D-code's aperture; 0 without one
std::int32_t fill_dcode_max_dimension(AppState* app, int dcode);
// word 3 recomputed and returned; its size (3,175 when below 1), 0 for raster
int fill_settings_update_largest(AppState* app, FillSettings* settings);
// The words of the settings that hold D-code numbers (0 for none): the solid
// and border D-code, the widest one, the line or row D-codes. Fills out (room
// for kFillDcodeWords) and returns how many.
constexpr int kFillDcodeWords = 5;
int fill_settings_dcode_words(FillSettings* settings, std::int32_t** out);
std::int32_t fill_settings_largest_size(AppState* app, FillSettings* settings);
// 0 and the class; 1 for no polygon or no class
int poly_fill_class(Item* polygon, int* fill_class);
// The lists of a polygon by its class: 0 and the list; 1 no class or no list,
// 2 the class does not carry that list (*out cleared first).
int poly_fill_outline(Item* polygon, ListHead** out);         // classes 0, 4
int poly_fill_stroke_outline(Item* polygon, ListHead** out);  // classes 1, 2
int poly_fill_strokes(Item* polygon, ListHead** out);         // classes 1, 2
int poly_fill_voids(Item* polygon, ListHead** out);           // classes 0, 4
int poly_fill_flashes(Item* polygon, ListHead** out);         // class 3
// the D-code standing for a filled polygon in writers and its larger size
// (3,175 when not positive): 0; 2 for classes 0 and 4; 1 without a class
int poly_fill_dcode(AppState* app, Item* polygon, int* dcode, std::int32_t* size);
FillSettings* poly_fill_settings(Item* item);
int poly_fill_dcode_get(AppState* app, Item* polygon);
int poly_fill_dcode_set(AppState* app, Item* polygon, int dcode);
// i 0..2; others read 0 and change nothing
int poly_fill_line_dcode_get(Item* polygon, int i);
int poly_fill_line_dcode_set(AppState* app, Item* polygon, int i, int dcode);
int poly_fill_layer_set(Item* polygon, int layer);
// Fill pattern files (.pat). Reading first sets the pattern defaults
// (method vector, not full); 0 when the file cannot be opened, or when a
// line does not read whole (shown as an error naming the file and the line;
// the record keeps the defaults and no aperture is added), else 1 (also for
// a newer version, which is left unread). Hatch patterns carry line widths in
// words 6-8 when written; read, those become round D-codes (found or added).
int fill_pattern_read(AppState* app, const char* path, FillSettings* settings);
int fill_pattern_read_stream(AppState* app, std::FILE* stream, FillSettings* settings);
// 0 when the file cannot be created
int fill_pattern_write(AppState* app, const char* path, const FillSettings* settings);
// The current fill state of the run (poly/fill_settings.h) and its reset to
// the start-up state (zeroed settings, area-fill resolution 1).
struct PolyFillState;
PolyFillState* poly_fill_state();
void poly_fill_state_reset();
// 1 when the point lies inside the polygon's outline and in no void
int poly_point_in_item(std::int32_t x, std::int32_t y, Item* polygon);
// fills a polygon Item again from its fill settings (its fill strokes and
// flashes replaced)
int poly_fill_from_settings(AppState* app, Item* polygon);
// Filling: every polygon of the chain (through the next links) gets its own
// copy of the settings, its attributes and fill word, and its strokes,
// flashes and border. 0 done, 1 cancelled in the meter (what was made stays),
// -1 when a list or item could not be made or a D-code fill step is below 1.
int poly_fill_list(AppState* app, Item* first, FillSettings* settings);
int poly_fill_list_head(AppState* app, ListHead* list, FillSettings* settings);
// The importers' fill of a list of polygon Items: every polygon is filled
// with strokes by the settings (which become its own). The two trailing
// arguments are reserved (0). 0 done, 1 cancelled in the meter, -1 failed.
int poly_fill_items(AppState* app, ListHead* list, FillSettings* settings, int reserved1, int reserved2);
// Nesting of a flat list of polygon Items by containment (first two outline
// vertices strictly inside): outlines take what they contain as voids,
// even-odd; holes no outline contains are deleted (journalled); the list is
// rebuilt largest first.
int poly_nest_list(AppState* app, ListHead* list);
// polygons inside another are deleted (journalled); survivors smallest first
int poly_delete_islands(AppState* app, ListHead* list, int flag);
// nesting and island removal when asked, then the fill of the list
int poly_fill_list_nested(AppState* app, ListHead* list, FillSettings* settings, int nest, int islands);
// sets first, the previous links, the last and the count from the next links
int poly_list_relink(ListHead* list, Item* first);
// a solid fill and the border of a polygon whose attributes are already set
int poly_fill_solid_and_border(AppState* app, Item* polygon, FillSettings* settings);

// Polygon fill parameter records as the design file stores them: 22 values,
// field numbers 1..22.
constexpr int kPolyParamFields = 22;
// a new record, not cleared; null when memory runs out
FillSettings* poly_params_new();
// the defaults with the fill style (full: every field, else the style only)
int poly_params_default(FillSettings* settings, int style, int full);
std::int32_t poly_params_get(FillSettings* settings, int field);
int poly_params_set(FillSettings* settings, int field, std::int32_t value);
// the derived data of a polygon read from a design file: its box and its
// voids' boxes, and its largest fill D-code; never fills again
int poly_fill_rebuild(AppState* app, Item* polygon);
// Design-file sections of this subsystem: readers are called after their
// head and read up to and including their end word; writers return 0 when
// written, 1 when a write failed.
// The panel block "*BEGIN_PANEL" ... "*END_PANEL" (poly/pnl_sections.cpp):
// the reader answers 0 when the word is not "*BEGIN_PANEL", else reads the
// block (1); the writer answers 0, or 1 at the first write error.
int pnl_sections_read(PanelModel* panel, std::FILE* stream, const char* word, char* buffer);
int pnl_sections_write(PanelModel* panel, std::FILE* stream);
// 1 when the panel has images, drawing or pads to save
int pnl_has_panel(AppState* app);
// after a design file is read (also an aborted read): an older design's
// step-and-repeat table becomes step images and panel data; 1 when it did
int pnl_import_step_repeat(AppState* app);
// the flattened panel (its data and the design once per step image) made
// the design, NC paths included; the panel emptied, the journal cleared
int pnl_flatten_replace_design(PanelModel* panel);
// a new engine copy of the aperture's (table index) shape moved to (x, y),
// owned by the caller; null when the index has none
PEGeom* pnl_flash_geometry_at(AppState* app, int index, std::int32_t x, std::int32_t y);
// The panel element that refers to a placed symbol instance (null when none).
void* pnl_symbol_ref_find(PanelModel* panel, SymInst* instance);
// The panel's vents as the layer walks and the photoplot writers read them
// (poly/panel_access.cpp). A vent applies to the layers it lists (compared
// by layer number); its Item list is its filled area, its line list the
// strokes derived from it. Null and 0 for a null model, vent or layer.
struct PanelVent;
PanelVent* pnl_first_vent(PanelModel* panel);
// 1 when the vent lists the layer
int pnl_vent_has_layer(PanelVent* vent, LayerRec* layer);
// 1 when any vent of the panel applies to the layer
int pnl_vents_use_layer(PanelModel* panel, LayerRec* layer);
// the first vent applying to the layer, and the next one after a vent
PanelVent* pnl_vent_first_on_layer(PanelModel* panel, LayerRec* layer);
PanelVent* pnl_vent_next_on_layer(PanelVent* vent, LayerRec* layer);
ListHead* pnl_vent_item_list(PanelVent* vent);
ListHead* pnl_vent_line_list(PanelVent* vent);

// ---- Panel vents (poly/pnl_vents.cpp) ----
// The list owns its vents; removing destroys. Vent names are one word of at
// most 79 characters.
struct FillSettings;
struct PanelVentList;
PanelVent* pnl_vent_new();
void pnl_vent_destroy(PanelVent* vent);
int pnl_vents_append(PanelVentList* list, PanelVent* vent);
int pnl_vents_remove(PanelVentList* list, PanelVent* vent);
int pnl_vents_clear(PanelVentList* list);
PanelVent* pnl_vents_find(PanelVentList* list, const char* name);
// 1 when the name can be a vent's: one word, 1 to 79 characters
int pnl_vent_name_valid(const char* name);
int pnl_vent_set_name(PanelVent* vent, const char* name);
// kind 1 or 2 clears galvanic; 0 clears offset pattern, outline, no partials
int pnl_vent_set_pattern(PanelVent* vent, int kind);
// the built area and strokes dropped (built again on the next request)
int pnl_vent_forget_area(PanelVent* vent);
// the layer of that number (design layers), not twice
int pnl_vent_add_layer(AppState* app, PanelVent* vent, int number);
int pnl_vent_remove_layer(PanelVent* vent, int number);
int pnl_vent_clear_layers(PanelVent* vent);
int pnl_vents_drop_layer(PanelModel* panel, LayerRec* layer);
// the fill settings of the vent's pattern (apertures made when missing)
int pnl_vent_fill_settings(PanelVent* vent, AppState* app, int* pattern_flag, FillSettings* out);
// the apertures of the vent's (every vent's) enabled pattern lines made now,
// so that drawing a vent never changes the design
int pnl_vent_settle(PanelVent* vent, AppState* app);
int pnl_vents_settle(AppState* app, PanelModel* panel);
// a hatch angle within -0.001 .. 180.001 by adding or subtracting 180
double pnl_vent_wrap_angle(double angle);
int pnl_vent_boundary(PanelVent* vent, AppState* app, ListHead* outline);
int pnl_vents_compute_boundaries(AppState* app, PanelModel* panel);
int pnl_vents_drop_boundaries(PanelModel* panel);
// the filled area, built once (owned by the vent)
ListHead* pnl_vent_render(PanelVent* vent, AppState* app, const Box* panel_box);
// the areas the vent keeps clear, united: a new list the caller frees
ListHead* pnl_vent_clearances(PanelModel* panel, PanelVent* vent);
// the filled area with fresh clearances as its voids (owned by the vent)
ListHead* pnl_vent_items(PanelModel* panel, PanelVent* vent);
// the stroked border and holes of an outlined hatch vent (owned), or null
ListHead* pnl_vent_outline_items(PanelVent* vent);
int pnl_vent_is_clear(PanelVent* vent);
std::int32_t pnl_vent_panel_offset(PanelVent* vent);
// "do_panel_rendervents@": partial-free dot vents into panel Items
int pnl_render_vents(AppState* app);
// "*PE_VENT" blocks (after the keyword) and the "*PE_VENTS" section
PanelVent* pnl_vent_read(AppState* app, std::FILE* stream);
int pnl_vent_write(PanelVent* vent, std::FILE* stream);
int pnl_vents_read(AppState* app, PanelVentList* list, std::FILE* stream);
int pnl_vents_write(PanelVentList* list, std::FILE* stream);

// ---- Panel symbols (poly/pnl_symbols.cpp) ----
struct PanelSymbol;
struct PanelSymbolList;
struct SymbolDef;
PanelSymbol* pnl_symbol_new();
PanelSymbol* pnl_symbol_new_def(SymbolDef* definition);
void pnl_symbol_free(PanelSymbol* symbol);
// an id of 0 takes the next id; a higher one raises it
int pnl_symbols_append(PanelSymbolList* list, PanelSymbol* symbol);
PanelSymbol* pnl_symbols_find(PanelSymbolList* list, std::int32_t id);
PanelSymbol* pnl_symbols_find_by_name(PanelSymbolList* list, const char* text);
PanelSymbol* pnl_symbols_find_by_instance(PanelSymbolList* list, SymInst* instance);
// the definition's name, "" without one
const char* pnl_symbol_name(PanelSymbol* symbol);
int pnl_symbols_remove(PanelSymbolList* list, PanelSymbol* symbol);
int pnl_symbols_clear(PanelSymbolList* list);
int pnl_symbol_set_instance(PanelSymbol* symbol, SymInst* instance);
// where the rule puts its symbol on the panel's box
DbPoint pnl_symbol_location(PanelSymbol* symbol, const Box* panel_box);
// "place_panel_symbols@"
int pnl_place_symbols(AppState* app);
int pnl_symbols_link_instances(PanelSymbolList* list, ListHead* instances);
PanelSymbol* pnl_symbol_read(AppState* app, std::FILE* stream);
int pnl_symbol_write(PanelSymbol* symbol, std::FILE* stream);
int pnl_symbols_write(PanelSymbolList* list, std::FILE* stream);
// the extents of the design's own data, whatever editor is current
int pnl_design_extents(AppState* app, Box* box);
// Autofilm's menu command (613)
int afilm_command(AppState* app);
// The box of every pad, item and component whose work mark equals the mark,
// with all paths of every NC data layer; the empty box and 0 for nothing.
int afilm_marked_extents(Box* out, AppState* app, int mark);
// The type-6 (outline) layers' data when any holds some, else all layers'
// data; 0 for nothing.
int afilm_outline_extents(AppState* app, Box* out);

// ---- The panel model (poly/pnl_model.cpp, pnl_params.cpp, pnl_images.cpp) ----
// One PanelModel per run (poly/panel_records.h holds the layouts). Every
// operation accepts a null model, image or list and answers 0 or null.
struct Box;
struct Design;
struct Matrix3;
struct PanelParams;
struct StepImageList;
struct SymbolInst;
using SymInst = SymbolInst;

PanelModel* pnl_model_new(AppState* state);
void pnl_model_free(PanelModel* panel);
// empties the model: images, own items, pads, pins, symbols, vents,
// attributes, symbol instances and panel NC paths; reads "Defaults.pan"
int pnl_model_reset(PanelModel* panel);
int pnl_reset_and_enter(PanelModel* panel);
// prepares the panel for the Panel editor
int pnl_enter(PanelModel* panel);
// the board outline changed: outline box and the images' boxes follow
int pnl_outline_changed(PanelModel* panel);

// accessors
ListHead* pnl_items(PanelModel* panel);
ListHead* pnl_pads(PanelModel* panel);
ListHead* pnl_attributes(AppState* app);
ListHead* pnl_align_pins(PanelModel* panel);
// the image list's head (StepImage records; see pnl_images_of)
ListHead* pnl_image_list(PanelModel* panel);
StepImage* pnl_first_image(PanelModel* panel);
StepImage* pnl_last_image(PanelModel* panel);
int pnl_image_count(PanelModel* panel);
StepImage* pnl_image_by_id(PanelModel* panel, std::int32_t id);
ListHead* pnl_symbol_inst_list(PanelModel* panel);
SymInst* pnl_first_symbol_inst(PanelModel* panel);
int pnl_symbol_inst_count(PanelModel* panel);
// width and height; 0 without a model
int pnl_panel_size(PanelModel* panel, DbPoint* out);
// the panel's box from its parameters (a zero box without)
Box pnl_model_panel_box(PanelModel* panel);
// the union of the images' placed boxes (the empty box for none)
Box pnl_images_placed_extents(PanelModel* panel);
// the design's anchor: where an image's location puts the design
DbPoint pnl_design_origin(PanelModel* panel);

// "BitBlt_StepImages" of "ViewSettings" and the model's byte
int pnl_bitblt_read(PanelModel* panel);
int pnl_bitblt_write(PanelModel* panel);
int pnl_bitblt_flag(PanelModel* panel);
int pnl_set_bitblt_flag(PanelModel* panel, int value);
// keeps the setting and rebuilds the images' boxes after a view change
int pnl_refresh(PanelModel* panel);
// the images-changed byte, cleared (the Panel switch zooms to all when set)
int pnl_images_changed_take(PanelModel* panel);
inline int pnl_take_fit_request(PanelModel* panel) { return pnl_images_changed_take(panel); }
// every image turned as the first, and the first unturned (within 0.001)
int pnl_images_unrotated(PanelModel* panel);
int pnl_bitblt_usable(PanelModel* panel);

// The panel's parameters (pure but for the last three). Boxes and margins
// are {left, top, right, bottom}; sizes, sums, counts and pitches (x, y).
void pnl_params_init(PanelParams* params);
Box pnl_panel_box(const PanelParams* params);
Box pnl_border_margins(const PanelParams* params);
Box pnl_inner_box(const PanelParams* params);
DbPoint pnl_image_size(const PanelParams* params);
DbPoint pnl_border_sums(const PanelParams* params);
DbPoint pnl_max_copies(const PanelParams* params);
DbPoint pnl_pitch(const PanelParams* params);
DbPoint pnl_array_origin(const PanelParams* params);
int pnl_compute_copies(PanelParams* params);
int pnl_compute_spacing(PanelParams* params);
int pnl_autocalc(PanelParams* params);
// "do_panel_autocalc@": the counts or spacing, then the array of images
int pnl_do_autocalc(AppState* state);

// Step images. The transform moves the design's anchor onto the image's
// location and turns about it; points are rounded half away from zero.
void pnl_step_image_ctor(StepImage* image, AppState* state);
// every field of other (id and highlight too) and a copy of its display
// items; unlinked
void pnl_step_image_copy(StepImage* image, const StepImage* other);
void pnl_image_destroy(StepImage* image);
// allocated and constructed; null when memory runs out
StepImage* pnl_image_new(AppState* state);
StepImage* pnl_image_new_copy(const StepImage* other);
// destroy and free (the journal frees a discarded image with it)
void pnl_image_free(StepImage* image);
int pnl_image_refresh_transform(StepImage* image);
// the transform with the rotation applied whatever the angle
void pnl_image_transform_into(StepImage* image, Matrix3* matrix);
// map without refreshing the transform
int pnl_image_map_point(StepImage* image, DbPoint* point);
int pnl_image_map_box(StepImage* image, Box* box);
int pnl_image_map_vertices(StepImage* image, ListHead* vertices);
// refresh, then map
int pnl_image_apply(StepImage* image, DbPoint* point);
int pnl_image_apply_vertices(StepImage* image, ListHead* vertices);
// an Item mapped in place, by kind (texts turned with the image)
int pnl_image_map_item(StepImage* image, Item* item);
StepImage* pnl_image_next(StepImage* image);
DbPoint pnl_image_offset(StepImage* image);
double pnl_image_angle(StepImage* image);
// location less the design's anchor
DbPoint pnl_image_anchor_offset(StepImage* image);
// the image's box on the panel (its placed box); 0 for a null image
int pnl_image_box(StepImage* image, Box* out);
Box pnl_image_placed_box(StepImage* image);
Box pnl_image_placed_outline_box(StepImage* image);
int pnl_image_highlight_get(StepImage* image);
int pnl_image_highlight_set(StepImage* image, int on);
inline int pnl_image_highlight(StepImage* image, int on) { return pnl_image_highlight_set(image, on); }
inline int pnl_image_is_highlighted(StepImage* image) { return pnl_image_highlight_get(image); }
// box, transform, placed box, outline boxes; drops the display items
int pnl_image_set_boxes(StepImage* image, const Box* box);
int pnl_image_recompute_boxes(StepImage* image);
// the board outline's extents, else the image's box
Box pnl_image_outline_box(StepImage* image);
// a new closed vertex list the caller frees: the board outline, or the
// box's rectangle (placed: mapped onto the panel)
ListHead* pnl_image_outline_vertices(StepImage* image, int placed);
// the outline and id label mapped onto the panel (owned by the image)
ListHead* pnl_image_display_items(StepImage* image);

// The image list; appending and removing are journalled (kind 58) when the
// list has an owner. An image with id 0 takes the next id.
StepImageList* pnl_images_of(ListHead* head);
int pnl_images_append(StepImageList* list, StepImage* image);
int pnl_images_insert_after(StepImageList* list, StepImage* image, StepImage* after);
int pnl_images_unlink(StepImageList* list, StepImage* image);
// unlinked, then kept by the journal or freed
int pnl_images_remove(StepImageList* list, StepImage* image);
int pnl_images_clear(StepImageList* list);
StepImage* pnl_images_find(StepImageList* list, std::int32_t id);
int pnl_images_set_boxes(StepImageList* list, const Box* box);
int pnl_images_refresh(StepImageList* list);
int pnl_images_recompute(StepImageList* list);
// nx x ny images turned by rotation quarter turns, row by row from the
// lower left, the turned design box's lower-left corner of the first on
// the origin
int pnl_images_build_array(StepImageList* list, AppState* state, int rotation, const Box* design_box,
                           std::int32_t nx, std::int32_t ny, DbPoint origin, DbPoint pitch);
// the journal's hooks for kind 58
int pnl_image_relink(ListHead* list, StepImage* image, StepImage* prev);
int pnl_image_unlink(ListHead* list, StepImage* image, StepImage* prev);

// Panel-level image operations on the state's panel; null or 0 without one.
int pnl_image_move(AppState* state, StepImage* image, std::int32_t x, std::int32_t y);
int pnl_image_rotate(AppState* state, StepImage* image, double angle);
// a copy of the image (or a new one from the panel's image box), with a
// fresh id
StepImage* pnl_image_add_copy(AppState* state, StepImage* image);
StepImage* pnl_image_add_at(AppState* state, std::int32_t x, std::int32_t y, double angle);
// removed (journalled); the image that followed
StepImage* pnl_image_delete(AppState* state, StepImage* image);

// "Defaults.pan" from the "Panel_Settings_Lib_Path" folder; a file that
// does not open changes nothing
int pnl_load_defaults_file(PanelModel* panel);
struct PanelSymbolList;
// "*PE_SETTINGS": written from the parameters (0, or 1 on a write error);
// read after its keyword up to and including "*END_PE_SETTINGS"
int pnl_settings_write(const PanelParams* params, std::FILE* stream);
int pnl_settings_read(PanelParams* params, std::FILE* stream);
// a whole "Defaults.pan"; 1 when accepted
int pnl_settings_file_read(AppState* state, std::FILE* stream, PanelParams* params, PanelSymbolList* symbols);
// "*PE_SYMBOLS" after its keyword, up to and including its closing keyword
int pnl_symbols_read_section(AppState* state, std::FILE* stream, PanelSymbolList* symbols);
// "*PE_PARAMETERS" and "*PE_IMAGES": writers 0, or 1 on a write error;
// readers after the keyword, up to and including the closing keyword. Read
// images keep their saved ids; the list's next id follows the highest.
int pnl_parameters_write(const PanelParams* params, std::FILE* stream);
int pnl_parameters_read(PanelParams* params, std::FILE* stream);
int pnl_images_write(StepImageList* list, std::FILE* stream);
int pnl_images_read(AppState* state, StepImageList* list, std::FILE* stream);

// ---- Raster services of the layer compare (poly/rst_layer_sets.cpp) ----
// A stamp set: one layer's solid polygons scanned once at a pixel size and
// the stamps of its apertures, kept for painting that layer into many
// bitmaps of the same pixel size (one tile after another).
struct DbPoint;
struct LayerRec;
struct RasterStampSet;
// 0, or 2 when memory runs out (*out null); count gets the polygons scanned
int rst_stamps_build(AppState* state, LayerRec* layer, std::int32_t pixel, RasterStampSet** out, long* count);
// frees the set and clears the pointer; a null pointer is ignored
void rst_free_stamp_sets(RasterStampSet** slot);
// clears the bitmap and paints the layer's data inside its window dark; 1
// when all of it was drawn, 0 when memory ran out
int rst_layer_paint(AppState* state, RasterBitmap* b, RasterStampSet* set, LayerRec* layer);
// a round (shape 1) or square (shape 2) stamp `pixels` pixels across at the
// model's pixel size; null for another shape or when memory runs out
RasterStamp* rst_stamp_for_size(AppState* state, const RasterBitmap* model, int pixels, int shape);
void rst_free_stamp(RasterStamp** slot);
// a cleared bitmap of the model's pixel size and pixel counts; 2 when memory runs out
int rst_bitmap_clone_empty(RasterBitmap** out, const RasterBitmap* model);
void rst_bitmap_centre(RasterBitmap* b, std::int32_t cx, std::int32_t cy);
// a = a XOR b; 1 when the sizes differ (nothing done), else 0
int rst_xor(RasterBitmap* a, const RasterBitmap* b);
// 1 and the lower-left pixel of the first w x h block of set pixels
int rst_find_block_all(const RasterBitmap* b, int w, int h, DbPoint* at);
// The 8-connected region of set pixels at the seed: moved from a into b
// (same size; 0 for a clear seed), or cleared; its pixel box either way.
int rst_region_move(RasterBitmap* a, RasterBitmap* b, int x, int y, DbPoint* low, DbPoint* high);
int rst_region_take(RasterBitmap* b, int x, int y, DbPoint* low, DbPoint* high);
// dst becomes src with the stamp placed clear (shrink) or dark (grow) on
// every pixel of the outer contour of src's first object
int rst_shrink_along_contour(RasterBitmap* dst, const RasterBitmap* src, const RasterStamp* stamp);
int rst_grow_along_contour(RasterBitmap* dst, const RasterBitmap* src, const RasterStamp* stamp);
// the first set pixel at or after (*x, *y) in row order; 0 when none
int rst_first_set_pixel(const RasterBitmap* b, int* x, int* y);
// the database point of a pixel's centre
DbPoint rst_pixel_to_db(const RasterBitmap* b, int x, int y);
