// Fabrication-rule front end: the checks and fixes for acid traps, slivers,
// solder bridges, starved thermals, pin holes, silkscreen, solder mask and net
// shorts, their error lists and the error control panel.
#pragma once

#include <cstdio>

#include <cstdint>

// Records of the frame.
struct AppState;

struct Box;
struct LayerRec;

// ---- Error lists ----
// Twelve program-wide lists of findings: 0 acid traps, 1 slivers, 2 solder
// bridges, 3 layer compare, 4 starved thermals, 5 NC drill errors, 6 NC mill
// errors, 7 silkscreen to mask, 8 mask to electrical, 9 part to part, 10 pin
// holes, 11 a scratch list of the NC Gerber-to-mill dialogs. Boxes are in
// database units.
constexpr int kErrListCount = 12;

// One finding; the list is circular.
struct ErrorRec {
    ErrorRec* next;
    ErrorRec* prev;
    std::int32_t min_x, max_y, max_x, min_y;
    void* owner;              // a LayerRec, or a Composite of the design's list
    std::int32_t number;      // 1-based among the owner's entries of the list
    std::int32_t detail;      // the check's value (a pair record's id for lists 2, 3, 7, 8)
    std::int32_t deleted;     // 1: deleted in the panel or marked for removal
    std::int32_t fix_state;   // 0 no fix known, 1 possible, 2 applied
    std::int32_t fix_target;  // the id of what the fix made; 0 none
    std::int32_t fix_kind;    // 0 none, 1 pad, 2 via, 3 and 4 pin, 5 item, 6 NC drill, 7 NC mill feature
    std::int32_t fix_extra;   // NC tool number for kinds 6 and 7; -1 none
};

struct ErrorListHead {
    ErrorRec* first;
    ErrorRec* current;   // the entry the panel stands on
    void* shown_owner;   // the layer or composite the panel shows
    std::int32_t shown;  // 1 while the panel shows (and highlights) entries
};

// the head of a list, null outside 0..11
ErrorListHead* err_list_head(int index);
// makes a list current (outside 0..11 ignored); the current index, -1 none
int err_set_list(int index);
int err_current_index();
void err_clear_current_index();
// live entries of a list; of the current list
int err_count(int index);
int err_count_current();
// 1 when one of lists 0..10 holds a live entry
int err_any_found();
// entries of a list, deleted ones included (the number_*! variables)
int err_count_all_records(int index);
// Adds a finding to the current list unless a matching entry of the owner
// absorbs it: 1 when new or revived, 0 otherwise. Marks the design modified.
int err_add(AppState* app, void* owner, std::int32_t detail, std::int32_t fix_state, std::int32_t fix_target,
            std::int32_t min_x, std::int32_t max_y, std::int32_t max_x, std::int32_t min_y, int grow,
            std::int32_t fix_kind, std::int32_t fix_extra);
int err_add_simple(AppState* app, void* owner, std::int32_t detail, std::int32_t fix_state, std::int32_t fix_target,
                   const Box* box, int grow);
// also merges a partial overlap of more than half the new box
int err_add_overlap(AppState* app, void* owner, std::int32_t detail, std::int32_t fix_state, std::int32_t fix_target,
                    const Box* box, int grow);
// appends exactly these fields, no duplicate test (the file readers)
int err_append(int index, void* owner, std::int32_t number, std::int32_t detail, std::int32_t fix_state,
               std::int32_t fix_target, std::int32_t min_x, std::int32_t max_y, std::int32_t max_x, std::int32_t min_y,
               std::int32_t fix_kind, std::int32_t fix_extra);
int err_append_current(void* owner, std::int32_t number, std::int32_t detail, std::int32_t fix_state,
                       std::int32_t fix_target, std::int32_t min_x, std::int32_t max_y, std::int32_t max_x,
                       std::int32_t min_y, std::int32_t fix_kind, std::int32_t fix_extra);
// highest number (detail) of the owner's entries in the current list, 0 none
int err_next_number(void* owner);
int err_max_detail(void* owner);
// removes the owner's entries from the current list and purges every deleted
// entry; the count of the owner's live entries
int err_clear_layer(AppState* app, void* owner);
int err_remove_owner_all_lists(AppState* app, void* owner);
// frees the deleted entries of a list
int err_purge_deleted(AppState* app, int index);
// delete_error_list@: layer -1 removes the entries of every layer
int err_clear_list_layer(AppState* app, int index, int layer_number);
// design reset: closes the browsers and empties all twelve lists
int err_free_all(AppState* app);
// Stepping through the owner's live entries of the current list; each
// answers the new current entry's box, or the empty box.
Box* err_goto_first(Box* out, void* owner);
Box* err_goto_last(Box* out, void* owner);
Box* err_goto_next(Box* out);
Box* err_goto_prev(Box* out);
// the report writer's iterator over the current list's live entries
int err_report_next(AppState* app, ErrorRec** entry, int* owner_number, int* is_composite, int* number,
                    std::int32_t* min_x, std::int32_t* max_x, std::int32_t* max_y, std::int32_t* min_y);
// 1 when the owner is a composite of the design
int err_owner_composite(AppState* app, void* owner);
// inverts the shown entries' highlight (the view's redraw calls it)
int err_toggle_highlight(AppState* app);
int err_zoom_to(AppState* app, const Box* box);
int err_zoom_owner(AppState* app);
int err_refresh_fix_states(AppState* app, ErrorListHead* head);
int err_check_fix_targets(AppState* app);
// Journal records of kind 42: a copy of an entry and a cell with its list.
int err_undo_restore(AppState* app, void* copy, void* list_cell);
int err_redo_fixed(AppState* app, void* copy, void* list_cell);
void err_undo_free(void* copy, void* list_cell);

// ---- Error control panel ----
// opens the panel of a list (commands 516-524, 1259, 1277)
int err_show_panel(AppState* app, int index);
// closes the current list's panel
int err_close_panel(AppState* app);
// the panel window of a list, null none
void* err_panel_window(int index);
// forgets a list's panel window (design reset)
void err_panel_forget(int index);
// refreshes the panel's fix buttons of a list
void err_panel_refresh_fix(AppState* app, int index);
// the panel's dialog template (boardshop/res/)
void res_register_fabrules_templates();

// ---- Silkscreen and solder mask dialogs ----
// Clear Silkscreen (command 642): the dialog, then clearsilk1@ posted
int silk_clear_command(AppState* app);
// Check Silkscreen and Check Solder Mask: the dialogs, then checksilk@ or
// checksold2elec@ posted
int silk_check_dialog(AppState* app);
int mask_check_dialog(AppState* app);
// set_silk@ and set_silk1@: the clear-silkscreen settings (database units);
// no text empties the filter, a longer one is cut to 79 characters
int silk_clear_settings(int silk_layer, int mask_layer, int clearance, int stub, const char* filter);
void silk_clear_settings_get(int* silk_layer, int* mask_layer, int* clearance, int* stub, char* filter, int size);
// the dialogs' remembered settings as at the start of a run
void silk_settings_reset();

// ---- Select all ----
// gen_selectall@: the selection emptied, then (outside macro playback) the
// extents of the current editor's data grouped
int select_all_extents(AppState* app);
// gen_selectall2@: the whole coordinate range grouped, also during playback,
// unrecorded
int select_all_range(AppState* app);

// ---- Drawing-layer guards ----
// 1 after message 642/3 when the current drawing layer is a reference layer
int draw_layer_is_ref(AppState* app);
// 1 unless the current drawing layer is an NC data layer (the Symbol editor
// tests its layer-type attributes' layer; the Part and Cap editors pass)
int draw_layer_not_nc(AppState* app);
// message 642/1 (selector 0) or 642/2 (selector 1); others nothing
int draw_layer_message(int selector);
// the names the Add commands use for them
inline int lyr_check_reference(AppState* app) { return draw_layer_is_ref(app); }
inline int lyr_current_takes_data(AppState* app) { return draw_layer_not_nc(app); }
inline int lyr_warn_message(int which) { return draw_layer_message(which); }

// ---- Acid trap, sliver and starved thermal checks ----
// The run parameters the acid-trap and sliver runs take (all 0 until a
// parameter command sets them; the last command issued decides the next run
// of either kind): maximum size (database units), maximum angle (degrees),
// the restrict flag (acid traps: copper layers only; slivers: mask layers
// only), remove old entries first, fix what is found.
struct TrapSliverParams {
    std::int32_t size, angle, restrict_layers, remove_old, fix;
};
TrapSliverParams* trap_sliver_params();
// setacidtrapparms1@, setsliverparms1@ and their older forms
int mc_set_trap_sliver_parms(int size, int angle, int restrict_layers, int remove_old);
// setacidtrapfix@, setsliverfix@
int mc_set_trap_sliver_fix(int fix);
// The parameter sets of the recorded errors, newest first; an entry's detail
// is its set's id. A lookup answers the id of the set with the same values,
// else adds one with the highest id + 1 at the head (0 when out of memory).
struct AcidTrapParamSet {
    AcidTrapParamSet* next;
    std::int32_t id, size, angle;
};
struct SliverParamSet {
    SliverParamSet* next;
    std::int32_t id, width;
};
struct StarvedThermalParams {
    StarvedThermalParams* next;
    std::int32_t id, percent, min_ties;
};
std::int32_t acid_trap_param_id(std::int32_t size, std::int32_t angle);
std::int32_t sliver_param_id(std::int32_t width);
std::int32_t starved_param_id(std::int32_t percent, std::int32_t min_ties);
AcidTrapParamSet* acid_trap_params_first();
SliverParamSet* sliver_params_first();
StarvedThermalParams* starved_params_first();
// design reset: the lists emptied
void acid_trap_params_free();
void sliver_params_free();
void starved_params_free();
// Their design-file sections: writers 0 written (or nothing to write), 1 a
// write failed; readers after the section word, up to the end word. A word
// is cut to 79 characters, a line whose numbers do not all convert is
// skipped, the end of the file ends the section keeping what was read.
int acid_errors_write(std::FILE* stream);
int sliver_errors_write(std::FILE* stream);
int starved_errors_write(std::FILE* stream);
int acid_errors_read(AppState* app, std::FILE* stream, int record_keyword);
int sliver_errors_read(AppState* app, std::FILE* stream, int record_keyword);
int starved_errors_read(AppState* app, std::FILE* stream, int record_keyword);

// Acid-trap (kind 1, error list 0) and sliver (kind 2, list 1) runs over
// the layers that are on, or the current composite in composite view: the
// entries found new (a message tells the counts unless a macro runs).
constexpr int kAcidTrapRun = 1;
constexpr int kSliverRun = 2;
int trap_sliver_run(AppState* app, int kind, const Box* box, int window);
// a window run on the box of two corners
int trap_sliver_window(AppState* app, int kind, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// acid_trap_layer@, sliver_layer@: whole-layer runs
int mc_acid_trap_layer(AppState* app);
int mc_sliver_layer(AppState* app);

// Acid Traps (command 1000) with its dialog AcidTrapDLG: the dialog's result
// (1007 entire layer, 1008 window, 1010 cancel, 1011 control panel)
int cmd_acidtrapdetect(AppState* app, int x, int y, int event);
int acid_trap_dialog(AppState* app);
// the run asks the command to open the panel when it ends
void acid_trap_request_panel();
// the next dialog takes its first-use values (design reset)
void acid_trap_reset_settings();
// Copper Slivers (1001, mask mode 0) and Mask Slivers (1002, mask mode 1)
// with SliverDLG: its result (1005 entire layer, 1006 window, 1007 control
// panel, 1009 cancel)
int sliver_command(AppState* app, int x, int y, int event, int mask_mode);
int sliver_dialog(AppState* app, int mask_mode);
void sliver_request_panel();
void sliver_reset_settings();
// A length in the current unit from an edit control; -1 when the text is not
// a valid non-negative number.
std::int32_t dlg_read_size(AppState* app, void* dialog, int control);
// the dialogs' first-use size: 0.2 mm in metric units, else 8 mils
std::int32_t dlg_default_check_size(AppState* app);

// Acid trap fill: a trap closed with new positive copper on the layer (the
// layer's net when the fill touches it), or on the composite's last dark
// layer; 1 with the last new item's id in *fix_target, else 0 (target 0,
// design unchanged). w is the run's maximum size.
int acid_trap_fill_layer(AppState* app, LayerRec* layer, std::int32_t w, const Box* trap, std::int32_t* fix_target);
struct Composite;
int acid_trap_fill_composite(AppState* app, Composite* composite, std::int32_t w, const Box* trap,
                             std::int32_t* fix_target);
// A mask sliver closed on a mask layer: 1 with the last new item's id, 0 on
// another layer or when nothing was made.
int mask_sliver_fill(AppState* app, LayerRec* layer, std::int32_t size, const Box* box, std::int32_t* new_item);

// Find Starved Thermals (command 1004) with STARVED_THERMALS_INIT (5007
// entire layer, 5008 window, 5009 control panel, 5011 cancel) and its macro
// commands: percentage, delete existing, minimum-ties index, all negative
// planes, fix. The window forms search the last picked box.
int cmd_starved_thermals(AppState* app, int x, int y, int event);
int starved_thermals_dialog(AppState* app);
int mc_starved_thermals_layer(AppState* app, int percent, int delete_existing, int min_ties, int all_layers,
                              int fix);
int mc_starved_thermals_window(AppState* app, int percent, int delete_existing, int min_ties, int all_layers,
                               int fix);
void starved_thermals_reset_settings();
// dialog templates of these commands (boardshop/res/)
void res_register_fabrules_check_templates();

// ---- Rule outlines of apertures (the fabrication-rule bridge) ----
struct ListHead;
struct Box;
struct LayerRec;
struct DbPoint;
struct RuleGeom;
ListHead* rul_outline_from_items(ListHead* items);
RuleGeom* rul_circle_temp(std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t width, int dir);
// closed by repeating the first point when the last differs
RuleGeom* rul_poly_from_points(const DbPoint* points, int count, int filled);
// a round-ended segment of a width
RuleGeom* rul_segment_temp(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t width);
// a rule polygon of a box; the second subtracted from the first, which is
// replaced by the difference (the part is consumed): 1 done, 0 without
// geometry or rule database
RuleGeom* rul_box_poly_temp(const Box* box, std::int32_t width, int filled);
int rul_geom_subtract(RuleGeom** from, RuleGeom* part);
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
// One use of the rule database (dff_database.h): the first take builds it
// and makes it the default database, the last release frees every
// aperture's database-geometry cache and deletes it; a release without a
// take is ignored. Null, and no use counted, when it cannot be built.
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
// The referenced objects copied into the rule database, united per layer
// (with a non-zero gap grown by it and shrunk back, closing narrower gaps)
// and read back as a new list of polygon Items with their voids on their
// layers (the caller frees it); null when nothing results, when cancelled
// or without a rule database. The progress meter shows the title.
struct ItemRef;
ListHead* dff_union_of_refs(AppState* app, ItemRef* first, std::int32_t gap, const char* title);
// The referenced objects (a list linked through their next words) each on
// its own layer's database layer as copper, by reference kind; under a
// meter for a title that is not blank: 1 when cancelled, else 0.
int dff_load_refs(AppState* app, ItemRef* first, const char* title);
// An item as geometry drawn with its own width (or its aperture's X size),
// grown by the distance (shrunk when negative) and read back on its layer
// with the arc mode (0 chords, 1 enclosing polylines): a new item list, null
// when nothing results.
struct Item;
ListHead* dff_expand_item(AppState* app, Item* item, std::int32_t distance, int mode);
inline ListHead* dff_grow_polygon(AppState* app, Item* item, std::int32_t distance, int mode)
{
    return dff_expand_item(app, item, distance, mode);
}
// The composite's composite layer (converted before, in this use of the
// rule database) merged under "Merging Data: %s" (the composite's label) and
// read back as plain polygons on the target layer; null when it holds nothing.
struct Composite;
ListHead* dff_extract_composite(AppState* app, LayerRec* target, Composite* composite, const char* title);

// A layer's copper replaced by its union under "Merging Data: %s"; its
// copper read back as plain polygon items (a new list, null for none); the
// plated holes (NC paths of kind 2) of an NC layer whose panel flag matches
// flashed onto the layer as copper: 1 when any was added.
void dff_merge_layer(AppState* app, LayerRec* layer);
ListHead* dff_read_layer(AppState* app, LayerRec* layer, const char* title);
int dff_add_drills(AppState* app, LayerRec* layer, LayerRec* nc_layer, int panel);
// every region entry naming the old net takes the new one
struct DffRegionTable;
struct NetRec;
void dff_region_relabel(DffRegionTable* table, NetRec* now, NetRec* before);

// ---- Thermal templates of the starved-thermal check ----
// A template is identified by its aperture's table index; its outline is the
// aperture's solid polygon. Angles in degrees, sizes in database units.
// a new empty template; the id read back, -1 when none was made
int dff_template_new(int id);
// one check region of a tie of the width (the spoke): the region as wide as
// 98 % of it and the tie width rule (the percentage of the width plus the
// base `length`) as required width, along the angle, placed at the point
void dff_template_add_region(int id, std::int32_t width, std::int32_t length, int percentage, double angle,
                             DbPoint at);
// a new template with one region per spoke at the first angle and every
// 360 / spokes after it, of the width and the ring width plus the
// percentage of the width, placed at (radius, 0) turned by the spoke's angle
int dff_template_for_spokes(int id, std::int32_t width, std::int32_t ring, int percentage, std::int32_t radius,
                            double first_angle, int spokes);
// deletes the template of the id when there is one; the id becomes -1
void rul_thermal_template_delete(int* id);
// a thermal of the template at the flash position on the layer's database
// layer: 1 made, 0 without such a template
int dff_thermal_create(int id, LayerRec* layer, std::int32_t x, std::int32_t y);
// the extents of the template's regions {min x, max y, max x, min y}: 1,
// 0 (the box unchanged) without such a template or regions
int dff_template_extents(Box* out, int id);
// The tie width rule: trunc(percent x 0.01 x size) + base.
std::int32_t dff_tie_width(int percent, std::int32_t base, std::int32_t size);
inline int rul_thermal_template_new(int index) { return dff_template_new(index); }
// A drawn thermal relief read off the aperture's outline (two to four ring
// pieces symmetric about its centre): 1 with the first tie's point on the
// inner radius, the tie width (the narrowest gap less twice the ties'
// largest deviation from even spacing), the tie length (outer less inner
// radius), the first tie's angle (degrees), the angle step (180 for two
// ties, 90 for three and four) and the tie count; 0 when it is no thermal.
struct Aperture;
int stt_recognise_thermal(Aperture* aperture, DbPoint* tie_point, std::int32_t* tie_width, std::int32_t* tie_length,
                          double* first_angle, double* step, int* count);

// Design-file sections of this subsystem: readers are called after their
// head and read up to and including their end word; writers return 0 when
// written, 1 when a write failed.
// The error-list block's contents between "*ERROR_LISTS" and its end word:
// each kind's fix-record section, then its list's section when the list has
// live entries.
int err_sections_write(AppState* app, std::FILE* stream);
// one list's section of its live entries; nothing for none
int err_list_section_write(AppState* app, std::FILE* stream, int index, const char* head, const char* record,
                           const char* end, int long_form);
// "*ERROR_LISTS", after its head word, to "*ERROR_LISTS_END" or the end of
// the file
int err_sections_read(AppState* app, std::FILE* stream);
// A section's lines after its head: while the word is the record keyword,
// one line of 7, 9, 10 (short) or 12 (long) numbers appended to the list.
// Words are cut to 79 characters; a line whose numbers are not all whole
// and in range, or whose owner number is negative or above the layer limit,
// is a fault of the load (0), as is a word that is neither the record nor
// the section's end.
int err_list_section_read(AppState* app, std::FILE* stream, int index, const char* record, int numbers);
// The rest of a line as exactly `count` 32-bit integers of the record: 1
// read, 0 a fault of the load (the line is consumed either way), -1 at the
// end of the file.
int err_read_number_line(std::FILE* stream, std::int32_t* out, int count, const char* record);

// ---- Check runs on database copies of layers (the solder-bridge finder) ----
struct LayerRec;
struct ListHead;
// One found problem's box; the finders' results are ListHeads of these in
// the order found, or null when nothing was found.
struct FoundBox {
    FoundBox* next;
    std::int32_t min_x, max_y, max_x, min_y;
};
// A layer copied into the rule database under a progress title, as mask
// records or as copper data, whole or only inside a box: the database layer,
// -1 on failure or cancel.
// A layer's items and flashes into its database layer, whole or inside a
// window grown by the largest aperture the layer uses, as copper (with a
// thermal at each flash whose aperture has a template for a non-zero
// tie-width key) or as mask records. A blank title converts without a
// meter. The database layer; -1 when cancelled, without a rule database,
// or for a layer the database has no room for (made after its first take).
int dff_load_layer(AppState* app, LayerRec* layer, const char* title, int key);
int dff_load_layer_box(AppState* app, LayerRec* layer, const Box* window, int key, const char* title);
int dff_load_layer_mask(AppState* app, LayerRec* layer, const char* title);
int dff_load_layer_mask_box(AppState* app, LayerRec* layer, const Box* window, const char* title);
// A composite's layers into its composite layer of the check section (the
// key: highest layer number + 100 + the composite's number): a dark
// background starts as the layers' extents grown by the margin (the window
// form: by 0), dark entries are added and clear ones subtracted in order;
// the window form converts only inside the window grown by the largest
// aperture of the table. The composite layer (negative); -1 when cancelled,
// without a rule database, or when the layer cannot be made.
int dff_load_composite(AppState* app, Composite* composite, std::int32_t margin, const char* title);
int dff_load_composite_box(AppState* app, Composite* composite, const Box* window, const char* title);
// the runs' form: the window when given, else the whole with the margin
inline int dff_composite_prepare_data(AppState* app, Composite* composite, const Box* window, std::int32_t margin,
                                      const char* title)
{
    return window ? dff_load_composite_box(app, composite, window, title)
                  : dff_load_composite(app, composite, margin, title);
}
// A window of the source layer into the target layer's database layer as
// copper, without a meter: the flash at exactly (x, y) with the D-code is
// flashed with the replacement and gets a thermal of its template for the
// key; every other flash keeps its D-code and gets none. kWalkEnd when
// done; -1 without a rule database or for a target outside it.
int dff_load_layer_box_flash(AppState* app, LayerRec* source, LayerRec* target, const Box* window, std::int32_t x,
                             std::int32_t y, int aperture, int replacement, int key);
// A database layer marked as holding negative data (its regions are the
// inverse of its data); the result records of types 5 to 9 on a database
// layer deleted (every layer's for 0; a composite layer's error list).
void dff_set_negative_layer(int db_layer);
void dff_clear_results(int db_layer);
inline void dff_layer_set_negative(int db_layer) { dff_set_negative_layer(db_layer); }
inline void dff_layer_clear_results(int db_layer) { dff_clear_results(db_layer); }
// the names the solder-bridge check calls them by
inline int dff_layer_prepare(AppState* app, LayerRec* layer, const char* title)
{
    return dff_load_layer_mask(app, layer, title);
}
inline int dff_layer_prepare_data(AppState* app, LayerRec* layer, const char* title)
{
    return dff_load_layer(app, layer, title, 0);
}
inline int dff_layer_prepare_box(AppState* app, LayerRec* layer, const Box* box, const char* title)
{
    return dff_load_layer_mask_box(app, layer, box, title);
}
inline int dff_layer_prepare_data_box(AppState* app, LayerRec* layer, const Box* box, const char* title)
{
    return dff_load_layer_box(app, layer, box, 0, title);
}
// The solder bridges between copper of another layer's copy exposed in one
// opening of a mask copy, inside the box, closer than the distance: the
// count the section reports, the found boxes (on the other layer) through
// `out` (null when none); 0 without a rule database.
int dff_find_solder_bridges(AppState* app, int mask_layer, int other_layer, const Box* box, std::int32_t distance,
                            ListHead** out, const char* title);
// Runs of the check section on a database layer (a composite layer when
// negative) inside the box, each under the flashing message with the text:
// the count the section reports, the found boxes through `out` (null when
// none). Acid traps up to the size and sharper than the angle (degrees);
// slivers up to the width; pin holes closing at the size, those no wider or
// taller than the settings' "DFM_Pin_Hole_Minimum_Size" dropped.
int dff_find_acid_traps(AppState* app, int layer, const Box* box, std::int32_t size, double angle, ListHead** out,
                        const char* text);
int dff_find_slivers(AppState* app, int layer, const Box* box, std::int32_t width, ListHead** out, const char* text);
int dff_find_pin_holes(AppState* app, int layer, const Box* box, std::int32_t size, ListHead** out, const char* text);
// Starved thermals of the layer's thermals inside the box (those left with
// fewer than `size` covered ties; every starved tie for 0), the message
// shown only with a text: the number of distinct {location, template}
// entries, the FoundThermal list through `out` (null when none).
struct FoundThermal {
    FoundThermal* next;
    std::int32_t x, y, template_id;
};
int dff_find_starved_thermals(AppState* app, int layer, const Box* box, std::int32_t size, ListHead** out,
                              const char* text);
// a location with its template id appended unless already listed: 1 added
int dff_found_thermal_append(ListHead* list, std::int32_t x, std::int32_t y, std::int32_t template_id);
void dff_found_thermal_free(ListHead** list);
// a layer's acid-trap and sliver results deleted before a new run
void dff_delete_acid_traps(int layer);
void dff_delete_slivers(int layer);
// Found-box lists: a box appended at the tail (0 when memory runs out); a
// node taken out (null when not in the list); the node's four values (all 0
// for none), its fourth (-1 for none).
int dff_found_append(ListHead* list, std::int32_t min_x, std::int32_t max_y, std::int32_t max_x, std::int32_t min_y);
FoundBox* dff_found_unlink(ListHead* list, FoundBox* node);
void dff_result_values(const FoundBox* entry, std::int32_t out[4]);
std::int32_t dff_result_fourth(const FoundBox* entry);
// the entry's box (all zero for none); the list freed and the pointer cleared
void dff_result_box(const FoundBox* entry, Box* out);
void dff_result_free(ListHead** list);
// ---- Solder-bridge fix by mask shaving ----
// One finding of the solder-bridge check with fixing on: the mask flashes
// around the finding's box are merged into one opening, the opening is cut
// back where it leaves less than `web` of mask towards neighbouring copper,
// and the shaved opening replaces them as one flash of a custom aperture.
// Returns 0 cancelled, 1 not fixed (design unchanged), 2 fixed; the new
// flash's id and what it replaced (1 pad with its D-code, 2 via with its
// padstack number, 3 surface and 4 through-hole component pin with the pin's
// id, 5 several objects, 0 nothing) go to the outputs.
struct LayerRec;
constexpr int kBridgeFixCancelled = 0;
constexpr int kBridgeFixNotFixed = 1;
constexpr int kBridgeFixMade = 2;
int bridge_fix(AppState* app, LayerRec* mask, LayerRec* copper, std::int32_t web, const Box* finding,
               std::int32_t* fix_target, std::int32_t* fix_kind, std::int32_t* fix_extra, int progress);
// the name the solder-bridge check calls it by
inline int dff_bridge_fix(AppState* app, LayerRec* mask, LayerRec* other, std::int32_t distance, Box* box,
                          std::int32_t* fix_target, std::int32_t* fix_kind, std::int32_t* fix_extra, int progress)
{
    return bridge_fix(app, mask, other, distance, box, fix_target, fix_kind, fix_extra, progress);
}

// ---- Net short check ----
// One net's shorts to other nets: its pads, vias, pins and drawn items
// against the members of the per-net box records from `others` on (its own
// record passed over), and its vias and through-hole pins against the plane
// regions of the negative planes. With `centre_line` contacts are tested at
// centre lines and flash centres only. Each short is a line of the net check
// log and a circle on the marks' layer (got on the first report). A via or
// pin in a plane region of no net claims it for the net, in the journal's
// current step (the caller's). Returns 1 when stopped (the meter's Cancel,
// no mark layer), else 0.
struct NetRec;
struct ShortExtents;
struct DrawAttr;
int net_check_shorts(AppState* app, NetRec* net, ShortExtents* others, int centre_line, DrawAttr* marks);
