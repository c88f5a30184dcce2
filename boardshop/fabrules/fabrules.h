// Fabrication-rule front end: the checks and fixes for acid traps, slivers,
// solder bridges, starved thermals, pin holes, silkscreen, solder mask and net
// shorts, their error lists and the error control panel.
#pragma once

#include <cstdio>

#include <cstdint>

// Records of the frame.
struct AppState;

// closes the error control panel's open browser
int err_browser_close(AppState* app);
// frees a program-wide list of the error lists
void err_list_a_free();
void err_list_b_free();
void err_list_c_free();
// entries of error list 0..10
int err_list_count(int list);
// resets the twelve error lists and their panel
int err_lists_reset(AppState* app);
// sets a program-wide flag of the error lists to 1
void err_reset_flag_a();
void err_reset_flag_b();
void err_reset_flag_c();
// the highlighted entry of the current error list
int errlist_highlight_draw(AppState* app);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// command 1000
int cmd_acidtrapdetect(AppState* app, int x, int y, int event);
// commands 1001, 1002
int cmd_sliverdetect(AppState* app, int x, int y, int event, int arg);
// command 1004
int cmd_starved_thermals(AppState* app, int x, int y, int event);
// command 642
int cmd_util_silk(AppState* app, int x, int y, int event);
// commands 516, 517, 518, 519, 520, 521, 522, 523, 524, 1259, 1277
int err_show_panel(AppState* app, int arg);
// macro command 10702
int mc_acid_trap_layer(AppState* app);
// macro command 10890
int mc_delete_error_list(AppState* app, int a1, int a2);
// macro command 10610
int mc_gen_selectall(AppState* app);
// macro command 10752
int mc_gen_selectall2(AppState* app);
// macro command 10085
int mc_set_silk(int a1, int a2, int a3, int a4, const char* text);
// macro command 10639
int mc_set_trap_sliver_fix(int a1);
// macro command 10560
int mc_set_trap_sliver_parms(int a2, int a3, int a4, int a5);
// macro command 10703
int mc_sliver_layer(AppState* app);
// macro command 10701
int mc_starved_thermals_layer(AppState* app, int a1, int a2, int a3, int a4,
                              int a5);
// macro command 10700
int mc_starved_thermals_window(AppState* app, int a1, int a2, int a3, int a4,
                               int a5, int flag);

// Error-list entries as the journal marks them deleted and present again.
int err_undelete(AppState* app, void* entry_copy, void* list_number);
int err_mark_deleted(AppState* app, void* entry_copy, void* list_number);
void err_copy_free(void* entry_copy, void* list_number);

// ---- Rule outlines of apertures (the fabrication-rule bridge) ----
struct ListHead;
struct Box;
struct DbPoint;
struct RuleGeom;
ListHead* rul_outline_from_items(ListHead* items);
RuleGeom* rul_circle_temp(std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t width, int dir);
RuleGeom* rul_poly_from_points(const DbPoint* points, int count, int closed);
// a round-ended segment of a width
RuleGeom* rul_segment_temp(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t width);
// a rule polygon of a box; the second subtracted from the first (0 done)
RuleGeom* rul_box_poly_temp(const Box* box, std::int32_t width, int filled);
int rul_geom_subtract(RuleGeom* from, RuleGeom* part);
// an arc of a width from start to end about the centre
RuleGeom* rul_arc_temp(std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t sx, std::int32_t sy,
                       std::int32_t ex, std::int32_t ey, std::int32_t width, int dir);
// flags: upper left, upper right, lower left, lower right
RuleGeom* rul_round_box_temp(const Box* box, std::int32_t radius, int filled, const std::uint8_t* flags);
int rul_geom_rotate(RuleGeom* geom, std::int32_t x, std::int32_t y, double angle);
// a bullet of a width by height at the origin, its round end to the right
RuleGeom* rul_bullet(std::int32_t width, std::int32_t height);
// a quarter disc of the radius about the origin in a quadrant (1..4
// anticlockwise from (+, +))
RuleGeom* rul_quarter_disc(std::int32_t radius, int quadrant);
int rul_list_append(ListHead* list, RuleGeom* geom);
void rul_list_free(ListHead* list);
// The rule library's area functions for Item lists: the database held while
// working; Items turned into rule geometry, merged into areas and turned
// back into Items (a new list the caller frees); an expansion by a distance.
struct RuleDb;
RuleDb* dff_db_acquire();
void dff_db_release(RuleDb* db);
RuleGeom* rul_geom_from_items(RuleDb* db, ListHead* items);
ListHead* rul_geom_to_items(RuleDb* db, RuleGeom* geom);
RuleGeom* rul_geom_expand(RuleDb* db, RuleGeom* geom, std::int32_t distance);
void rul_geom_free(RuleGeom* geom);
// the closed vertex list as a rule polygon grown by the distance (shrunk
// when negative): a new list of polygon Items with their voids, 0 on
// failure; by 0 the outline cleaned of its self-crossings
ListHead* dff_expand_poly(ListHead* vertices, std::int32_t distance, int mode);

// ---- Thermal templates of the starved-thermal check ----
// A template is identified by its aperture's table index; its outline is the
// aperture's solid polygon. Angles in degrees, sizes in database units.
// a new empty template; the id read back, -1 when none was made
int dff_template_new(int id);
// one check region: the width, the length plus trunc(percentage x 0.01 x
// width), along the angle, placed at the point
void dff_template_add_region(int id, std::int32_t width, std::int32_t length, int percentage, double angle,
                             DbPoint at);
// a new template with one region per spoke at the first angle and every
// 360 / spokes after it, of the width and the ring width plus the
// percentage of the width, placed at (radius, 0) turned by the spoke's angle
int dff_template_for_spokes(int id, std::int32_t width, std::int32_t ring, int percentage, std::int32_t radius,
                            double first_angle, int spokes);
// deletes the template of the id when there is one; the id becomes -1
void rul_thermal_template_delete(int* id);
inline int rul_thermal_template_new(int index) { return dff_template_new(index); }
// The starved-thermal code's reading of drawn geometry as a thermal relief:
// 1 with the centre, the outer and inner radius, the first spoke's angle
// (degrees), a point on the first spoke and the spoke count
struct Aperture;
int stt_recognise_thermal(Aperture* aperture, DbPoint* centre, std::int32_t* outer_radius,
                          std::int32_t* inner_radius, double* first_angle, DbPoint* spoke_at, int* spokes);
// one spoke check region of a recognised thermal in the rule database: the
// point on the spoke, the spoke's width, the centre and the two radii
int rul_thermal_template_add_region(int id, RuleDb* db, DbPoint spoke_at, std::int32_t spoke_width,
                                    DbPoint centre, std::int32_t outer_radius, std::int32_t inner_radius);

// Design-file sections of this subsystem: readers are called after their
// head and read up to and including their end word; writers return 0 when
// written, 1 when a write failed.
// the error-list sections inside "*ERROR_LISTS"; 1 on a write failure
int err_lists_write(AppState* app, std::FILE* stream);
// "*ERROR_LISTS"
int err_sections_read(AppState* app, std::FILE* stream);
// selects the error list (0..11) the next error section fills
int err_set_list(int index);
// the older "*ACID_TRAP_ERROR", "*SLIVER_ERROR", "*STARVED_THERMAL_ERROR"
int acid_errors_read(AppState* app, std::FILE* stream, int record_keyword);
int sliver_errors_read(AppState* app, std::FILE* stream, int record_keyword);
int starved_errors_read(AppState* app, std::FILE* stream, int record_keyword);
