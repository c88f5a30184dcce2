// Polygons, fills, raster and panels: polygon items and poly pour, fill
// patterns, the binding to the polygon engine, the raster engine and bitmap
// compare, the panel editor's model and autofilm.
#pragma once

#include <cstdint>

// Records of the frame.
struct AppState;

// Records of this subsystem that only its own code reads.
struct PanelModel;
struct StepImage;

// Records of other subsystems.
struct Item;
struct ListHead;

// area fill settings dialog "AFSettingsDlg"
int afsettings_dialog(AppState* app);
// refreshes autofilm's cached value when autofilm data exists
void autofilm_refresh();
// clears the autofilm state
void autofilm_reset();
// film box outline in the highlight mode
int filmbox_draw(AppState* app, std::int32_t minx, std::int32_t miny,
                 std::int32_t maxx, std::int32_t maxy);
// prepares the panel's attribute list ("Panel")
int pnl_attr_prepare(AppState* app, const char* name);
// the bit-block flag of the panel model
int pnl_bitblt_flag(PanelModel* panel);
int pnl_set_bitblt_flag(PanelModel* panel, int value);
// refreshes the panel's images after a change
int pnl_refresh(PanelModel* panel);
// brings the model up to date on entering the Panel editor
int pnl_enter_refresh(PanelModel* panel);
// the panel's first step image, or null
StepImage* pnl_first_image(PanelModel* panel);
// the step-image list
ListHead* pnl_image_list(PanelModel* panel);
// creates the panel editor model
PanelModel* pnl_model_new(AppState* app);
// releases the model's contents
int pnl_model_release(PanelModel* panel);
// clears the model (and in the Panel editor its drawing)
int pnl_model_reset(PanelModel* panel);
// returns and clears the zoom-to-all request
int pnl_take_fit_request(PanelModel* panel);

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
int cmd_util_raster2vect(AppState* app, int x, int y, int event);
// macro command 11042
int mc_add_panel_image(AppState* app, int a1, int a2, int a3, int a4);
// macro command 11027
int mc_add_panel_symbol(AppState* app, int a1, const char* text);
// macro command 11046
int mc_add_panel_vent(AppState* app, const char* text);
// macro command 11050
int mc_add_panel_vent_layer(AppState* app, int a1);
// macro command 10973
int mc_compare_bitmaps(AppState* app, int a1, int a2, int a3,
                       const char* text);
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
// macro command 10971
int mc_set_bitmap1_forcompare(AppState* app, const char* text);
// macro command 10972
int mc_set_bitmap2_forcompare(AppState* app, const char* text);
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
// macro command 10970
int mc_write_bitmap(AppState* app, int a1, int a2, int a3, int a4, int a5,
                    const char* text);

struct PolyFillSettings;
// Panel records and polygon fill settings as the data model and its
// journal reach them.
int pnl_image_relink(ListHead* list, StepImage* image, StepImage* prev);
int pnl_image_unlink(ListHead* list, StepImage* image, StepImage* prev);
void pnl_image_free(StepImage* image);
int pnl_element_set_symbol(void* element, void* instance);
ListHead* pnl_items(PanelModel* panel);
ListHead* pnl_pads(PanelModel* panel);
void poly_fill_settings_free(PolyFillSettings* settings);

// The panel model's attribute list, null without a panel model.
ListHead* pnl_attributes(AppState* app);
// 1 when the polygon's fill class keeps its voids
int poly_fill_voids(Item* item);
// Step images as the pick rows read them.
struct Box;
StepImage* pnl_image_next(StepImage* image);
int pnl_image_box(StepImage* image, Box* out);
int pnl_image_is_highlighted(StepImage* image);
