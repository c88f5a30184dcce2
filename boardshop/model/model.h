// Drawing data model: the records the rest of the program holds (list heads,
// boxes, item references, the pick table) and the services it calls on layers,
// items, pads, components, padstacks, attributes, the undo journal, geometry
// helpers and unit conversion. Coordinates are database units (2 nm).
#pragma once

#include <cstdint>
#include "plat/types.h"

// Records of the frame.
struct AppState;
struct DrawAttr;
struct DrawAttrEx;

// Records of this subsystem that only its own code reads.
struct Component;
struct Item;
struct LayerRec;
struct LayerSet;
struct PadNode;
struct Padstack;
struct Via;

// Records of other subsystems.
struct FootprintDef;
struct NcToolTable;
struct SelectionFilter;

// List head of records that carry their own next (and previous) links. The
// counted form (drawn items, pads, vias, NC paths and tools, vertex lists)
// keeps the number of linked records; the two-field form {first, last}
// (layers, nets, attribute lists, reference lists, test points, alignment
// pins, component lists) leaves count at 0. An empty head is all zeros.
struct ListHead {
    void* first;
    void* last;
    std::int32_t count;
};

// The design's layer sets, with the NC data layer that holds the
// through-hole drills (used with blind and buried sets).
struct LayerSetList {
    LayerSet* first;
    LayerSet* last;
    LayerRec* thru_drill;
};

// A box always in this order: left, top, right, bottom.
struct Box {
    std::int32_t minx;
    std::int32_t maxy;
    std::int32_t maxx;
    std::int32_t miny;
};

struct DbPoint {
    std::int32_t x;
    std::int32_t y;
};

// Typed reference to one pickable object, taken from a free list so that
// picking allocates nothing in the steady state.
struct ItemRef {
    std::int32_t kind;  // reference kind 1..70; 0 in a fresh reference
    void* w1;           // four record slots, filled as the kind says
    void* w2;
    void* w3;
    void* w4;
    ItemRef* next;      // next reference of its list (or of the free list)
    std::uint8_t drop;  // 1: the next purge removes it
};

// Pick routines: find-nearest gets a box {minx, maxy, maxx, miny} and returns
// one new reference or null; collect appends new references for an area to
// the list and returns how many it added.
using PickFindFn = ItemRef* (*)(AppState* app, std::int32_t minx,
                                std::int32_t maxy, std::int32_t maxx,
                                std::int32_t miny, SelectionFilter* filter);
using PickCollectFn = int (*)(AppState* app, std::int32_t minx,
                              std::int32_t maxy, std::int32_t maxx,
                              std::int32_t miny, int mode, int extra,
                              SelectionFilter* filter, ListHead* list);

struct PickRow {
    std::int32_t kind;  // 0 ends the table
    PickFindFn find;
    PickCollectFn collect;
};

// One row per pickable kind, in picking order, ended by kind 0.
extern const PickRow pick_table[];

// Nonzero while the highlight list is to be drawn.
extern int hilite_list_active;

// does nothing: stands where an operation of this shape has nothing to do
void app_stub_nop();
// always 1: the main window may close
int app_stub_true();
// frees every attribute record of the list and empties it
int att_list_clear(ListHead* list);
// function key 1..35: nonzero when an assignment exists; *kind 1 when it needs
// the macro origin
int attr_fkey_lookup(int key, int* kind);
// releases the program-wide key and menu assignment lists (shut-down)
void attr_lists_release();
// empties the key and menu assignment lists, or releases them when never
// filled
void attr_lists_reset();
// new placed component of the footprint at (x, y), journalled
Component* cmp_create(AppState* app, ListHead* components,
                      FootprintDef* footprint, std::int32_t x, std::int32_t y,
                      int rotation, int side, int pins, int graphics);
// unlinks a component and deletes its graphics, texts, pins and attributes
int cmp_delete(AppState* app, ListHead* list, Component* component, int flag);
// brings the components that use the footprint up to date
int cmp_users_update(AppState* app, FootprintDef* footprint);
// device dialog commands; the dialog procedure returns 0 after it
int device_dialog_command(plat::HWND dialog, int id, plat::LPARAM lparam,
                          int code);
// fills list box 1000 with the device names
int device_dialog_fill_list(plat::HWND dialog, ListHead* devices);
// sets the text limits of the device dialog's edit fields
int device_dialog_limit_fields(plat::HWND dialog);
// selects and shows the first device
int device_dialog_show_device(plat::HWND dialog, ListHead* devices);
// makes a layer the current drawing layer
int drawattr_set_layer(AppState* app, LayerRec* layer);
// binds a layer and its type (null unbinds)
int drawattrex_bind_layer(DrawAttrEx* attr, LayerRec* layer);
// empties the design's list of word 28 and frees its records
int dsn_list28_clear(AppState* app);
int dsn_word37_clear(AppState* app);
int dsn_word38_clear(AppState* app);
int dsn_word39_clear(AppState* app);
int dsn_word40_clear(AppState* app);
// cuts the text in place to a footprint name of at most 16 characters
int fp_name_cut(char* text);
// {x - r, y + r, x + r, y - r}
Box* geo_box_around_point(Box* box, std::int32_t x, std::int32_t y,
                          std::int32_t r);
// {x - rx, y + ry, x + rx, y - ry}
Box* geo_box_around_point_xy(Box* box, std::int32_t x, std::int32_t y,
                             std::int32_t rx, std::int32_t ry);
// stores the four words and returns the box
Box* geo_box_set(Box* box, std::int32_t minx, std::int32_t maxy,
                 std::int32_t maxx, std::int32_t miny);
// circle through three points; 1 on success
int geo_circle_3_points(const DbPoint* points, DbPoint* centre,
                        std::int32_t* radius);
// circle on the diameter between two points
int geo_circle_diameter(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                        std::int32_t y2, DbPoint* centre,
                        std::int32_t* radius);
// circle through both points, centre on the axis through the first
int geo_circle_tangent_axis(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                            std::int32_t y1, DbPoint* centre,
                            std::int32_t* radius, int horizontal);
// integer distance, truncated
std::int32_t geo_distance(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                          std::int32_t y2);
// 1 when the three points lie on a line within the tolerance
int geo_points_in_line(const DbPoint* points, std::int32_t tolerance,
                       double factor);
// resets both grids of the spatial index unless already empty
void grid_index_reset();
// draws every entry of the highlight list
int hilite_list_draw(AppState* app);
// copies {layer, D-code, flags, width}
int itm_attr_copy(DrawAttr* dst, const DrawAttr* src);
// unlinks an item and journals or frees it
int itm_delete(AppState* app, ListHead* list, Item* item, int unindex);
// deletes every record of a list
int lst_delete_all(AppState* app, ListHead* list);
// frees an empty head and returns null; else returns the head
ListHead* lst_free_if_empty(ListHead* head);
// frees every record of a list and empties it
int lst_free_records(ListHead* list);
// new empty two-field head; null when memory runs out
ListHead* lst_new();
// new zeroed counted head; never null (allocate-or-exit)
ListHead* lst_new_counted();
// new zeroed counted head; null when memory runs out
ListHead* lst_new_head();
// new zeroed two-field head; null when memory runs out
ListHead* lst_new_unchecked();
// sets the layer's NC tool table
int lyr_assign_tool_table(AppState* app, LayerRec* layer, NcToolTable* table);
// closes the layer bar and unchecks menu item 413
int lyr_bar_close(AppState* app);
// invalidates the layer list area of the layer bar
int lyr_bar_redraw(AppState* app);
// refreshes the open layer bar (end of every editor switch)
int lyr_bar_refresh(AppState* app);
// sets the status and notifies the layer table when it changed
int lyr_change_status(LayerRec* layer, int status);
// the layer table changed: layer bar, views, session layer display
int lyr_changed_notify(AppState* app);
// the current layer of the active editor
int lyr_current_id(AppState* app);
// the layer with that number, created when missing; null for a negative number
LayerRec* lyr_find(ListHead* layers, int number);
// the layer with that number, or null
LayerRec* lyr_find_existing(ListHead* layers, int number);
// layer of that type (0..22) and index, appended when missing
LayerRec* lyr_find_or_add_typed(ListHead* layers, int type, int index);
// layer of that type and index, or null
LayerRec* lyr_find_typed(ListHead* layers, int type, int index);
// "L%d:%s" or "L%d(Neg):%s" with number + 1 and name
int lyr_label(LayerRec* layer, char* out);
// names every layer from its type and index
int lyr_list_rename(ListHead* layers);
// highest index among layers of the type, -1 when none
int lyr_max_index_of_type(ListHead* layers, int type);
// 0 NC Primary, 1 NC Secondary; 0 for other layers
int lyr_nc_subtype(LayerRec* layer);
// new layer numbered highest + 1
LayerRec* lyr_new_last(ListHead* layers);
// layer at a 0-based position, null when out of range
LayerRec* lyr_nth(ListHead* layers, int position);
// the layer's number, -1 for none
int lyr_number(LayerRec* layer);
// layer chooser: -2 cancelled, -1 "all", 0 "none" (new layer), else number + 1
int lyr_select_dialog(AppState* app, plat::HWND owner, int with_all,
                      int with_none);
// first non-empty layer set of the type, or null
LayerSet* lyr_set_find_by_type(LayerSetList* layer_sets, int type);
// first member node of a layer set
void* lyr_set_first_member(LayerSet* set);
// next member node
void* lyr_set_next_member(void* member);
// the member node's layer record
void* rec_word1(void* member);
// sets the layer's index within its type (null-safe)
int lyr_set_index(LayerRec* layer, int index);
// 0 on, 1 off, 2 reference, -1 for none
int lyr_status(LayerRec* layer);
// the layer's type code
int lyr_type(LayerRec* layer);
// the layer's index within its type
int rec_word13(LayerRec* layer);
// unlinks a pad and journals or frees it
int pad_delete(AppState* app, ListHead* list, PadNode* pad, int unref);
// first pad of a list, skipping flagged records
PadNode* pad_first(ListHead* list);
// the pad list of the current editor
ListHead* pad_list_of_editor(AppState* app, int* flag);
// point of the object nearest (x, y); 1 when there is none
int pick_hit_point(AppState* app, std::int32_t x, std::int32_t y,
                   std::int32_t radius, ItemRef* ref, DbPoint* point);
// moves the cursor to the object's nearest snap point
int pick_snap_cursor_to_ref(AppState* app, std::int32_t x, std::int32_t y,
                            std::int32_t tolerance, ItemRef* ref);
// in-use mark
int pst_is_used(Padstack* padstack);
// 1 when no layer entry has a D-code
int pst_is_undefined(Padstack* padstack);
// address of the name text
const char* pst_name(Padstack* padstack);
// recomputes the in-use mark of every padstack
int pst_mark_used_all(AppState* app);
// appends a new empty entry; null when memory runs out
Padstack* pst_table_append(ListHead* table);
// clears each entry's layer data
int pst_table_clear(ListHead* table);
// stores word 0 and returns the record; null-safe
void* rec_set_word0(void* rec, std::intptr_t value);
void* rec_set_word1(void* rec, std::intptr_t value);
void* rec_set_word2(void* rec, std::intptr_t value);
void* rec_set_word3(void* rec, std::intptr_t value);
void* rec_set_word4(void* rec, std::intptr_t value);
void* rec_set_word5(void* rec, std::intptr_t value);
void* rec_set_word6(void* rec, std::intptr_t value);
void* rec_set_word7(void* rec, std::intptr_t value);
void* rec_set_word8(void* rec, std::intptr_t value);
void* rec_set_word9(void* rec, std::intptr_t value);
void* rec_set_word10(void* rec, std::intptr_t value);
void* rec_set_word11(void* rec, std::intptr_t value);
// sets the layer's type word
void* rec_set_word12(LayerRec* layer, std::intptr_t value);
// words 3 to 6, null-safe
void* rec_set_words3_6(void* rec, std::intptr_t v3, std::intptr_t v4,
                       std::intptr_t v5, std::intptr_t v6);
// words 5 and 6; returns the record
void* rec_set_words5_6(void* rec, std::intptr_t v5, std::intptr_t v6);
// the first word (a list's first record); null for null
void* rec_word0(void* rec);
// the sixth word (an item reference's next link); null for null
void* rec_word5(void* rec);
// first word of a record or list head; null for null
void* rec_word0_e(void* rec);
// next probe or tooling pin, or null
void* rec_word17_c(void* pin);
// the list's count
int rec_word2(ListHead* list);
// next plate, or null
void* rec_word9_c(void* plate);
// clears the step-redo flag, greys item 301 unless redo is possible
int redo_menu_step_off(AppState* app);
// sets the highlight bit of the referenced object
int ref_highlight(ItemRef* ref);
// highlights every reference; 1 when every kind was handled
int ref_list_highlight(ListHead* list);
// appends at the end; null on a null list
ItemRef* ref_list_append(ListHead* list, ItemRef* ref);
// moves every reference; 0 without a destination
int ref_list_append_list(ListHead* source, ListHead* destination);
// first equal reference (kind and words), or null
ItemRef* ref_list_find(ListHead* list, ItemRef* ref);
// unlinks a reference; null when absent
ItemRef* ref_list_remove(ListHead* list, ItemRef* ref);
// marks the reference for the next purge
int ref_mark_drop(ItemRef* ref);
// frees every reference of the free list
void ref_pool_free();
// returns one reference to the free pool
int ref_release(ItemRef* ref);
// returns every reference of the list to the pool and clears the head
int ref_release_list(ListHead* list);
// draws the target marker at the last found position
int search_marker_draw(AppState* app);
// recording off, then frees the current editor's journal
int undo_clear_current(AppState* app);
// greys Undo and Redo of that editor and frees its journal
int undo_clear_editor(AppState* app, int editor);
// undo steps of the current editor
int undo_count(AppState* app);
// redo steps of the current editor
int redo_count(AppState* app);
// clears every journal kind of the current design
int undo_journals_clear(AppState* app);
// empties the journals of all eight editors
int undo_journals_reset(AppState* app);
// clears the step-undo flag, greys item 300 unless undo is possible
int undo_menu_step_off(AppState* app);
// sets the step-undo flag and enables item 300
int undo_menu_step_on(AppState* app);
// restores the recording switch saved by the matching push
void undo_pop_recording();
// pushes the recording switch and sets it; 0 suspends recording
void undo_push_recording(int on);
// switches undo recording on (1) or off (0)
void undo_set_recording(int on);
// keeps the old editor's journal and makes the new one's current
int undo_switch_editor(AppState* app, int old_editor, int new_editor);
// fixed-decimal text in a unit (shared buffer)
const char* unit_format_db(std::int32_t value, int unit, int resolution);
// trimmed text in the current unit and resolution
const char* unit_format_db_cur_trimmed(AppState* app, std::int32_t value);
// trimmed text in a unit
const char* unit_format_db_trimmed(std::int32_t value, int unit,
                                   int resolution);
// as many decimals as the resolution's power of ten
const char* unit_format_fixed(double value, int resolution);
// "x:y" in the current unit and resolution
const char* unit_format_xy_cur_trimmed(AppState* app, std::int32_t x,
                                       std::int32_t y);
// "x:y", trailing zeros trimmed; unit 1 mm, 2 inches
const char* unit_format_xy_trimmed(std::int32_t x, std::int32_t y, int unit,
                                   int resolution);
// database units to a user unit
double unit_from_db(std::int32_t value, int unit);
// display name of a unit from the message file
const char* unit_name(int unit);
// display name of the current unit
const char* unit_name_cur(AppState* app);
// "x" or "x:y" in the current unit to database units
int unit_parse_grid_text(AppState* app, const char* text, std::int32_t* x,
                         std::int32_t* y);
// a real in a display unit to database units (0 when none)
std::int32_t unit_parse_to_db(const char* text, int unit);
// the same in the current unit
std::int32_t unit_parse_to_db_cur(AppState* app, const char* text);
// 100 metric (non-zero), 10 English
int unit_resolution(int unit_system);
// 0 mils, 1 mm, 2 inches; rounded half away from zero
std::int32_t unit_to_db(double value, int unit);
// unlinks a via and journals or frees it
int via_delete(AppState* app, ListHead* list, Via* via);
// frees every vertex and, when asked, the head
int vtx_list_free(ListHead* list, int free_head);
// new zeroed counted vertex list head
ListHead* vtx_list_new();

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// commands 385, 711, 712
int cmd_attribute_table(AppState* app, const char* arg);
// commands 380, 381
int cmd_edit_attributes_component(AppState* app, int x, int y, int event,
                                  int arg);
// command 358
int cmd_edit_layers_add_layers(AppState* app);
// command 326
int cmd_edit_layers_reorder(AppState* app);
// commands 338, 344
int cmd_explode_part(AppState* app, int x, int y, int event);
// commands 706, 707, 708, 709
int cmd_layer_sets_table(AppState* app, int arg);
// command 1250
int cmd_nced_edit_add_nc_data_layers(AppState* app);
// command 710
int cmd_table_devices(AppState* app);
// command 703
int cmd_tables_layers(AppState* app);
// command 705
int cmd_tables_layers_mapping(AppState* app);
// command 655
int cmd_util_bpart_create(AppState* app, int x, int y, int event);
// command 416
int cmd_view_groffon(AppState* app);
// command 413
int lyr_bar_toggle(AppState* app, int as_command);
// macro command 10024
int lyr_change_properties(AppState* app, int a1, int a2, int a3, int a4,
                          int a5, const char* text);
// macro command 10001
int lyr_make_current(AppState* app, int a1);
// macro command 10569
LayerSet* lyr_set_at(LayerSetList* layer_sets, int a1);
// macro command 10573
int lyr_set_put_member(LayerSet* set, int a2, LayerRec* layer);
// macro command 10569
int lyr_set_set_name(LayerSet* set, const char* text);
// macro command 10848
int mc_Add_Attribute(AppState* app, const char* text);
// macro command 10852
int mc_Add_Padstack_Attr(AppState* app, int a1, const char* text);
// macro command 10913
int mc_apply_layer_order(AppState* app);
// macro command 10851
int mc_Change_Attribute_Value(AppState* app, const char* text);
// macro command 10912
int mc_change_layer_position(AppState* app, int a1, int a2, int a3);
// macro command 10855
int mc_Change_Padstack_Attr_Value(AppState* app, const char* text);
// macro command 10623
int mc_create_centroid_layer(AppState* app, int a1);
// macro command 10849
int mc_Delete_Attribute(AppState* app, const char* text);
// macro command 10853
int mc_Delete_Padstack_Attr(AppState* app, int a1, const char* text);
// macro command 10110
int mc_drill_assign(AppState* app, int a1, int a2, int a3);
// macro command 10494
int mc_drill_assign_upl(AppState* app, int a1, int a2, int a3);
// macro command 10850
int mc_Edit_Attribute(AppState* app, const char* text);
// macro command 10509
int mc_edit_layerreorder(AppState* app, int a1);
// macro command 10094
int mc_edit_lmap(AppState* app, int a1, int a2);
// macro command 10508
int mc_edit_lmapdefaults(AppState* app);
// macro command 10507
int mc_edit_lmapreset(AppState* app);
// macro command 10025
int mc_edit_padstack(AppState* app, int a1, int a2, int a3);
// macro command 10854
int mc_Edit_Padstack_Attr(AppState* app, int a1, const char* text);
// macro command 10468
int mc_edit_padstack_dcode(AppState* app, int a1, int a2, int a3);
// macro command 10026
int mc_edit_padstackname(AppState* app, int a1, const char* text);
// macro command 11164
int mc_edit_sym_layer(AppState* app, int a1, int a2, int a3);
// macro command 10869
int mc_export_cad_pads(AppState* app, int a1, const char* text);
// macro command 10868
int mc_import_cad_pads(AppState* app, const char* text);
// macro command 10911
int mc_init_layer_reorder(AppState* app);
// macro command 10154
int mc_layer_alloff(AppState* app, int a1);
// macro command 10153
int mc_layer_display(AppState* app, int a1);
// macro command 10057
int mc_layer_kill(AppState* app);
// macro command 10412
int mc_layer_renumber(AppState* app);
// macro command 10056
int mc_layer_set(AppState* app);
// macro command 10513
int mc_layer_setimagepolarity(AppState* app, int a1, int a2);
// macro command 10571
int mc_layerset_add(LayerSetList* layer_sets, int a1, int a2,
                    const char* text);
// macro command 10572
int mc_layerset_delete(AppState* app, int a1);
// macro command 10575
int mc_layerset_view(AppState* app, int a1);
// macro command 11091
int mc_nc_set_layer_rank(LayerRec* layer, int a2);
// macro command 10577
int mc_padstack_remunused(AppState* app);
// macro command 10503
int mc_part_backside(int a1);
// macro command 10120
int mc_part_build(AppState* app);
// macro command 10121
int mc_part_cancel(AppState* app);
// macro command 10062
int mc_part_modify(AppState* app, int a1);
// macro command 10117
int mc_part_name(const char* text);
// macro command 10506
int mc_partname_Mirror(AppState* app, int a1);
// macro command 10505
int mc_partname_Turn(AppState* app);
// macro command 11165
int mc_set_layer_ords(AppState* app);
// macro command 10488
int mc_set_layermirrorstate(AppState* app, int a1, int a2);
// macro command 10295
int mc_set_pininline(AppState* app);
// macro command 10175
int mc_set_undostat(AppState* app, int a1);
// macro command 10002
int mc_setpadstack(AppState* app, int a1);
// macro command 10004
int mc_setresolution(AppState* app, int a1);
// macro command 10152
int mc_settoplayer(AppState* app, int a1);
// macro command 10003
int mc_setunit(AppState* app, int a1);
// macro command 10353
int mc_view_layer_draw(LayerRec* layer, int a2);
// macro command 10352
int mc_view_layer_flash(LayerRec* layer, int a2);
// macro command 10350
int mc_view_SuppressGrphcs(AppState* app, int a1);
// command 300
int undo_replay_back(AppState* app);
// command 301
int undo_replay_forward(AppState* app);
