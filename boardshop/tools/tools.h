// Editing tools: the selection edit engine (mirror, rotate, move, copy),
// sectorize, trim, teardrops, panel explode and flatten, and the cleanup tools
// and queries.
#pragma once

#include <cstdint>
#include <cstdio>
#include "model/model.h"
#include "plat/types.h"

// Records of the frame.
struct AppState;

// Records of other subsystems.
struct Box;
struct Component;
struct LayerRec;
struct ListHead;
struct NetRec;

// runs "QPART_RENAME_PATTERN_DLG"
int qpart_rename_pattern_dialog(AppState* app);
struct Via;
struct Padstack;
// ---- the selection edit engine ----
// Operations: 0, 1, 8 redraw only; 2 move, 3 copy, 4 delete, 5 rotate, 6 and
// 7 mirror (code 1, 2), 10 vertex move, 11 vertex delete, 12 segment delete,
// 13 move to layer, 14 copy to layer; the session's edit transform. Draw
// modes: the list is drawn in the mode at the end (15: not drawn).
// The engine over a list: one undo step with the transform journalled on
// both sides, a meter after 5 seconds (Cancel stops; what was done stays),
// the drilled-text warning, bulk pad deletion. Returns 0.
struct ItemRef;
int sel_apply_list(AppState* app, ListHead* list, int mode, int operation);
int sel_apply_current(AppState* app, int mode, int operation);
// the same dispatch inside the caller's undo step: no journal of the
// transform, no meter and no warning
int sel_apply_list_plain(AppState* app, ListHead* list, int mode, int operation);
int sel_apply_current_plain(AppState* app, int mode, int operation);
// one reference through its kind's handler (journalled first for ops 2, 5, 6, 7)
int sel_apply_ref(AppState* app, ItemRef* ref, int operation);
// journals (op + 10, kind, a, b, c, d) for ops 2, 5, 6 and 7; else nothing
int sel_journal_ref(AppState* app, int op, int kind, void* a, void* b, void* c, void* d);
// the meter: mode 0 starts, 1 steps (0 after Cancel), 2 ends
int sel_progress(AppState* app, ListHead* list, int mode);
// count copies of the current selection, the k-th k x (dx, dy) away; the new
// objects' references appended to out. 0 without out or selection. The
// session's offset is left at count x (dx, dy).
int sel_copy_repeat(AppState* app, ListHead* out, std::int32_t dx, std::int32_t dy, int count);
// every object of the design moved by (dx, dy), not journalled (CAM and NC
// editors); tooling points move by the offset too
int sel_offset_all(AppState* app, std::int32_t dx, std::int32_t dy);
// the operation on every pad, indexed item and board NC path of a layer
// (CAM editor)
int sel_apply_layer(AppState* app, LayerRec* layer, int operation);
// design-check markers in a mode (CAM editor): one, or all of the list and
// then the current one highlighted
struct DrcViolation;
int sel_draw_check_marker(AppState* app, DrcViolation* marker, int mode);
int sel_draw_check_markers(AppState* app, int mode);
// ---- move and copy to layer ----
// The target is the session's move-to layer. Ops 13 and 14 inside the
// engine; the final draw mode.
int sel_layer_engine(AppState* app, ListHead* list, int op, int mode);
// 0 for every kind but NC references: 1 for a path of a non-zero kind, else 2
int sel_ref_class(ItemRef* ref);
// -1 without a target; 1 when the reference may go there (NC references
// always, others only to a layer that is not an NC data layer); else 0
int sel_layer_target_allowed(AppState* app, ItemRef* ref);
int sel_list_target_allowed(AppState* app, ListHead* list);
int sel_list_has_nc(ListHead* list);
// 1 to go on: a macro runs, no NC reference, or OK to the conversion question
int sel_nc_convert_confirm(AppState* app, ListHead* list, int op);
// "Some data can not be moved" (op 13) or "... copied!" (op 14)
int sel_refused_message(AppState* app, int op);
// one item or pad re-created on the target, the reference repointed; 1 when
// done. A target that is Off is switched On.
int sel_item_to_layer(AppState* app, ItemRef* ref);
int sel_pad_to_layer(AppState* app, ItemRef* ref);
// the copy on the target, or null; a drawn width becomes a Round aperture
struct Item;
struct PadNode;
Item* sel_item_copy_to_layer(AppState* app, ItemRef* ref);
PadNode* sel_pad_copy_to_layer(AppState* app, ItemRef* ref);
// the loops: pins, components, vias and voids set the not-affected flag
int sel_list_to_layer(AppState* app, ListHead* list);
int sel_list_copy_to_layer(AppState* app, ListHead* list, ListHead* out);

// ---- data extents ----
// Boxes {left, top, right, bottom} in database units; the empty box is
// {715000000, -715000000, -715000000, 715000000}, which any union replaces.
// Results: 1 when data was found, 0 when none was.
constexpr std::int32_t kSelEmptyCoord = 715000000;
Box* sel_box_empty(Box* box);
// Extends the box (the caller empties it first) by one layer's data in the
// current editor: the panel's in the Panel editor (and the NC editor on the
// panel), the design's with flashes grown in the CAM, probe, nails and NC
// editors, nothing in the others. copy_out, when given, gets the box.
struct LayerRec;
struct LayerSet;
struct NetRec;
int sel_layer_extents(AppState* app, LayerRec* layer, Box* box, Box* copy_out = nullptr);
// every displayed (On or Ref) layer, or every layer, of the current editor;
// the Part, Cap and Symbol editors give their documents (the Symbol editor's
// all-layer extents are none). _bare: flashes and widths not grown. When a
// layer's walk finds no memory: the out-of-memory message, 0 and the empty
// box (sel_layer_extents leaves the caller's box as it was).
int sel_displayed_extents(AppState* app, Box* box);
int sel_all_extents(AppState* app, Box* box);
int sel_displayed_extents_bare(AppState* app, Box* box);
int sel_all_extents_bare(AppState* app, Box* box);
// the design data tagged with step-and-repeat number n (flashes grown by
// their apertures); the empty box when there is none
Box sr_number_extents(AppState* app, int n);
// the layers of a layer set
int sel_layer_set_extents(AppState* app, LayerSet* layers, Box* box, Box* copy_out = nullptr);
// a net's items, pads, vias and pins
int sel_net_extents(AppState* app, NetRec* net, Box* out);
// every reference of the current selection, or of a reference list
int sel_selection_extents(AppState* app, Box* out);
int sel_list_extents(AppState* app, ListHead* list, Box* out);
// boxes of symbol drill sequences (both ends) and hits, 635000 each way
struct SymDrillSeq;
struct SymDrillHit;
int drill_seq_extents(Box* out, AppState* app, SymDrillSeq* seq);
int drill_hit_extents(Box* out, AppState* app, SymDrillHit* hit);
// ---- item transforms ----
// One edit operation (2 move, 3 copy, 4 delete, 5 rotate, 6 and 7 mirror)
// on one drawn item through the session's edit transform (_apply) or the
// given one (_transform). Rotating or mirroring an aperture-drawn item takes
// the turned aperture of its D-code (kept when the table is full). Copies
// are journalled, have no owner and keep the group byte (a line's only in
// the CAM editor); a rectangle copy is a line along its long side. The new
// item for op 3, else null.
struct Item;
struct ListHead;
struct PadNode;
Item* sel_item_apply(AppState* app, ListHead* owner, Item* item, int op);
Item* sel_item_transform(AppState* app, ListHead* owner, Item* item, int op, std::int32_t dx, std::int32_t dy,
                         std::int32_t ox, std::int32_t oy, double angle, int mirror);
// every item of the list; 1 at the first that gives a new item
int sel_item_list_apply(AppState* app, ListHead* list, int op);
// every vertex in place, types kept; the list
ListHead* sel_vertex_list_transform(ListHead* list, std::int32_t dx, std::int32_t dy, std::int32_t ox,
                                    std::int32_t oy, double angle, int mirror);
// outlines (1 + voids), all their vertices and the largest one's count
int sel_poly_vertex_counts(Item* polygon, int* outlines, int* total, int* largest);
// the source's layer scope and type binding onto the copy (its own layer)
int sel_item_copy_ext_attr(Item* source, Item* copy);
// A component's refdes or device-name text selected without its component
// (highlighted, the component not): placed, transformed by the edit
// transform (mirrored: the mirror flag toggled and its points swapped;
// turned: the angle by the component's side), and stored back in footprint
// coordinates. 1 when changed. The list form runs from the given text (the
// list's first when none) to the end.
int sel_component_text_apply(AppState* app, Component* component, Item* text, int op);
int sel_component_texts_apply(AppState* app, Component* component, ListHead* texts, Item* first, int op);
// custom-aperture geometry about (0, 0); texts are left alone
int sel_cap_item_rotate(Item* item, double angle);
int sel_cap_item_scale(Item* item, double factor);
int sel_cap_item_mirror_y(Item* item);  // negates y
int sel_cap_item_mirror_x(Item* item);  // negates x
// ---- placed-object operations ----
// A pad relocated (2), copied without net (3, the new pad), deleted with its
// net when that is left empty (4), or relocated with its D-code turned (5)
// or mirrored (6, 7).
PadNode* sel_pad_apply(AppState* app, ListHead* list, PadNode* pad, int op);
PadNode* sel_pad_transform(AppState* app, ListHead* list, PadNode* pad, int op, std::int32_t dx, std::int32_t dy,
                           std::int32_t ox, std::int32_t oy, double angle, int mirror);
int sel_pad_list_apply(AppState* app, ListHead* list, int op);
// A via relocated (2, 6, 7), turned with its padstack (5), copied without net
// (3, the new via), or deleted (4): with a layer given, only that layer's pad
// goes (a padstack without it, journalled as a change) unless none would be
// left; its net goes when left empty.
struct Via;
struct LayerRec;
Via* sel_via_apply(AppState* app, ListHead* list, Via* via, LayerRec* layer, int op);
int sel_via_list_apply(AppState* app, ListHead* list, int op);
// A footprint or component pin relocated (2, 6, 7; a turn (5) also turns its
// pad: the surface pin's aperture or its padstack), copied into the list
// with the next free name (3, the new pin), or deleted (4).
struct CompPin;
CompPin* sel_pin_apply(AppState* app, ListHead* list, CompPin* pin, int op);
int sel_pin_list_apply(AppState* app, ListHead* list, int op);
// Components: relocated (2), copied with the next free reference designator
// (3, the new one), deleted (4), turned (5: pins' pads, rotation, own pads of
// a symbol footprint) or mirrored (6, 7: side and rotation).
Component* sel_component_apply(AppState* app, ListHead* list, Component* component, int op);
int sel_component_all_apply(AppState* app, int op);
// Nets: the op on their items, pads and vias (1, 2, 5, 6, 7); deleted with
// their members (4).
NetRec* sel_net_apply(AppState* app, ListHead* list, NetRec* net, int op);
int sel_net_all_apply(AppState* app, int op);
// Alignment pins and tooling origins: moved to the session's cursor point
// (2; a mill or drill origin asks whether the machine positions that stood
// on it follow) or deleted (4).
struct AlignPin;
AlignPin* sel_tooling_apply(AppState* app, ListHead* list, AlignPin* pin, int op);
int sel_tooling_list_apply(AppState* app, ListHead* list, int op);
// every point of the list moved by (dx, dy), silently: the offset of all
// data takes tooling points with it (the move above would put them at the
// cursor and ask about the machine positions)
int sel_tooling_list_offset(ListHead* list, std::int32_t dx, std::int32_t dy);
// Placed symbol instances: moved (2), copied (3, the new one, its drill
// data onto the NC layers), deleted (4), turned (5: angle and position)
struct SymbolInst;
SymbolInst* sel_symbol_inst_apply(AppState* app, ListHead* list, SymbolInst* instance, int op);
// Step images of the panel: moved (2), copied with a fresh id (3, the new
// one), deleted (4), turned in place (5). After a step image or placed
// symbol changed, a panel with placed symbols is redrawn (view_redraw@).
struct StepImage;
StepImage* sel_step_image_apply(AppState* app, ListHead* list, StepImage* image, int op);
// Test points (list: the net's test points): moved to the cursor point
// while it touches the tested flash, else refused with a message (2);
// deleted (4).
struct TestPoint;
TestPoint* sel_test_point_apply(AppState* app, ListHead* list, TestPoint* tp, int op);
// Fixture probe pins: moved onto an unselected object under the cursor
// point (2) or deleted (4); tooling pins (stiffeners) only deleted. A
// drilled fixture is marked changed.
struct ProbePin;
ProbePin* sel_fixture_pin_apply(AppState* app, ListHead* list, ProbePin* pin, int op);
ProbePin* sel_fixture_tool_pin_apply(AppState* app, ListHead* list, ProbePin* pin, int op);
// Symbol drill hits and sequences (both ends): relocated (2, 5, 6, 7),
// copied with their drills (3, the new one), or deleted (4).
struct SymDrillHit;
struct SymDrillSeq;
SymDrillHit* sel_drill_hit_apply(AppState* app, ListHead* list, SymDrillHit* hit, int op);
SymDrillSeq* sel_drill_seq_apply(AppState* app, ListHead* list, SymDrillSeq* seq, int op);
// ---- vertex and segment editing ----
// Ops (the edit engine's codes): 2 move, 3 copy, 4 delete, 5 rotate, 6 and 7
// mirror, 10 vertex move, 11 vertex delete, 12 segment delete; the edit
// transform of the session, its angle truncated to whole degrees. Marked
// vertices are those with the data model's selected mark (vtx_is_marked).
// the polygon's validity code: 0 valid, 1 not a polygon (or no void list),
// 2 and 3 too few outline or void vertices, 4 and 5 the outline or a void
// crosses itself (the crossing in the session's crossing point), 6 a void
// outside the outline, -1 two voids overlap (a warning)
struct Item;
struct ListHead;
struct VertexNode;
int poly_check(AppState* app, Item* polygon);
// shows message 149/code of a positive validity code
int poly_check_message(AppState* app, int code);
// Moves one vertex of a line, polygon or void item (ops 2, 5, 6, 7, 10); in
// a ring the other end of the closing pair follows unless it is marked.
int sel_vertex_transform(AppState* app, Item* item, VertexNode* vertex, int op);
// Journals every marked vertex of the ring (record op = op + 10, a vertex
// move as a move; the words: the ring's item, the vertex, the layer list,
// the drawn item); the closing vertex is left to the first when both are
// marked. The number journalled.
int sel_marked_vertices_journal(AppState* app, ListHead* layer, ListHead* ring, Item* item, Item* hole, int op,
                                int kind);
int sel_marked_vertices_transform(AppState* app, Item* item, ListHead* ring, int op);
// every vertex of the void moved once, its box recomputed
int sel_void_transform(AppState* app, ListHead* layer, Item* polygon, Item* hole, int op);
// reference kinds 9 and 10: moves (journalled) or deletes (op 11) the
// marked vertices
int sel_line_vertex_apply(AppState* app, ListHead* layer, Item* line, int op);
// op 12: removes the segment between the first two marked neighbours; an
// inner segment splits the line in two
int sel_line_segment_delete(AppState* app, ListHead* layer, Item* line, int op);
// Kinds 30 to 33: the edit is tried on a scratch copy first; an invalid
// result is refused with its message and the command's current point set
// back. 1 when the real polygon was changed.
int sel_poly_vertex_apply(AppState* app, ListHead* layer, Item* polygon, int op);
int sel_void_vertex_apply(AppState* app, ListHead* layer, Item* polygon, Item* hole, int op);
int sel_poly_segment_delete(AppState* app, ListHead* layer, Item* polygon, int op);
int sel_void_segment_delete(AppState* app, ListHead* layer, Item* polygon, Item* hole, int op);
// kind 34, a whole void: moved (then merged), copied (op 3) or deleted (op 4)
int sel_void_apply(AppState* app, ListHead* layer, Item* polygon, Item* hole, int op);
// a transformed copy of the void added to the polygon's void list; null
// when none was made
Item* sel_void_copy_transformed(AppState* app, ListHead* layer, Item* polygon, Item* hole);
// unlinks the void, journalled as deleted or freed
int sel_void_delete(AppState* app, ListHead* layer, Item* polygon, Item* hole);
// Unites the void with the voids it overlaps: the united void is added
// first and the others deleted only then (all journalled). 1 when merged;
// the session's void-merged flag takes the result.
int sel_void_merge(AppState* app, ListHead* layer, Item* polygon, Item* hole);
// Undo's replay of a journalled vertex or void transform (record kinds 9,
// 30, 32 with the ring's item and the vertex; 34 with the polygon and the
// void); the closing pair of a ring moves together.
int sel_vertex_replay(AppState* app, int op, int kind, void* owner, void* record);
// 1 when the closed ring has 3 or more points and does not cross or touch
// itself; else 0 with the failing point in the session's crossing point
int sel_ring_valid(AppState* app, ListHead* ring);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// macro command 10635
int cln_pad_snap(AppState* app, int a1, int a2, int a3);
// commands 497, 498, 499, 500, 501, 502, 503, 504, 505, 506, 507, 508, 509,
// 570, 571, 1219, 1220, 1221, 1222, 1223
int cln_query_command(AppState* app, int x, int y, int event, int arg);
// QuickPart, command 660, and its macro commands: NewPattern 10442,
// SetPatternName 10443, ChangePatternName 10444, MatchPattern 10445 (x, y,
// angle, mirrored, reference designator), SetPinInLine 10447, Turn 10448,
// Mirror 10449, SetRefDes 10450. Names longer than a field are cut (pattern
// 15 characters); a pin name that cannot advance is kept.
int cln_quickpart_command(AppState* app, int x, int y, int event);
int cln_quickpart_new_pattern(AppState* app, const char* name);
int cln_quickpart_set_pattern(AppState* app, const char* name);
int cln_quickpart_rename_pattern(AppState* app, const char* name);
int cln_quickpart_match(AppState* app, int x, int y, int angle, int mirrored, const char* refdes);
int cln_quickpart_set_inline(AppState* app, int flag);
int cln_quickpart_turn(AppState* app);
int cln_quickpart_mirror(AppState* app);
int cln_quickpart_set_refdes(AppState* app, const char* text);
// the running QuickPart record (0 / empty when none): state 100, 101, 102
int cln_quickpart_state();
int cln_quickpart_angle();
int cln_quickpart_mirrored();
int cln_quickpart_through();
int cln_quickpart_in_line();
const char* cln_quickpart_refdes();
const char* cln_quickpart_pin_name();
const char* cln_quickpart_pattern();
// the pin-name advance (A9 -> A10, 1B -> 2) within size bytes; 0, name kept,
// without a digit or when it would not fit
int cln_quickpart_advance_name(char* name, int size);
// command 333
int cmd_edit_explode(AppState* app, int x, int y, int event);
// command 347
int cmd_edit_layers_snap_drill_to_pad(AppState* app);
// command 346
int cmd_edit_layers_snap_pad_to_drill(AppState* app);
// command 345
int cmd_edit_layers_snap_pad_to_pad(AppState* app);
// command 314
// commands 360, 361, 362, 363, 364
int cmd_edit_trim(AppState* app, int x, int y, int event);
// command 334
int cmd_explode_custom(AppState* app, int x, int y, int event);
// commands 338, 344
int cmd_explode_part(AppState* app, int x, int y, int event);
// command 335
int cmd_explode_net(AppState* app, int x, int y, int event);
// command 336
int cmd_explode_padstack(AppState* app, int x, int y, int event);
// command 387
int cmd_explode_symbol(AppState* app, int x, int y, int event);
// command 340
int cmd_explode_text(AppState* app, int x, int y, int event);
// command 339
int cmd_explode_vector_polygon(AppState* app, int x, int y, int event);
// command 1005
int cmd_pinholedetect(AppState* app, int x, int y, int event);
// Tables > Padstacks, command 701: PADSTACK_EDIT_DLG, then the view
// repainted when OK posted a change
int pst_table_edit_command(AppState* app);
// the modal padstack table editor on the working table; 1 when OK posted a
// change that needs a repaint, else 0
int pst_table_dialog(AppState* app);
// macro command 11065
int mc_pinhole_layer(AppState* app);
// macro command 10157: a run with that mode, multiplier 100 and DRC on
int mc_teardrop(AppState* app, int a1, int percent, int flag);
// The teardrop run on the selected pads (mode 1 pads, 3 delete old, else
// lines; multiplier × 100; drc 1 tests new objects) as one undo step; the
// report "teardrop.err" stays open for the command to close. 0, 1 report
// not writable, 2 out of memory, 9 cancelled.
int td_run(AppState* app, int mode, int multiplier, int drc);
// closes the report: opened in the text editor with warnings, else deleted
void td_report_close();
// the warnings of the last run
int td_report_warnings();
// macro command 10331
int mc_teardrop_set(int a1, int a2, int a3);
// the stored run values: mode, multiplier × 100, DRC flag
int td_run_mode();
int td_run_multiplier();
int td_run_drc();
// Utilities > Teardrop, command 648: TEARDROP_DLG, then pad windows and the
// run; command 641: pad windows, then the dialog (the selection stays for a
// following "teardrops@" under a macro)
int td_command(AppState* app, int x, int y, int event);
int td_select_command(AppState* app, int x, int y, int event);
// macro command 10330
int mc_teardrops(AppState* app);

// The edit engine run again on one journalled record (undo and redo).
int edit_engine_replay(AppState* app, int operation, int kind, void* owner, void* record);

// ---- placement transforms ----
// Mirror (code 1 negates y, 2 negates x of the offset from the base point;
// other codes none), then rotate about (ox, oy) by angle degrees
// counter-clockwise, then offset by (dx, dy). Quarter and half turns within
// 0.001 degree are exact; other angles truncate toward zero.
struct DbPoint;
struct SymbolInst;
struct PlacementTransform {
    std::int32_t dx, dy;  // offset
    std::int32_t ox, oy;  // base point of mirror and rotation
    double angle;         // degrees, counter-clockwise
    std::int32_t mirror;  // mirror code
};
// the new y
std::int32_t sel_transform_point(std::int32_t dx, std::int32_t dy, std::int32_t ox, std::int32_t oy, double angle,
                                 std::int32_t mirror, DbPoint* point);
// the inverse (trigonometric for every angle)
void sel_untransform_point(std::int32_t dx, std::int32_t dy, std::int32_t ox, std::int32_t oy, double angle,
                           std::int32_t mirror, DbPoint* point);
// transforms the corners (left, bottom) and (right, top) in place, not
// re-ordered; the new top
std::int32_t sel_transform_box(std::int32_t dx, std::int32_t dy, std::int32_t ox, std::int32_t oy, double angle,
                               std::int32_t mirror, Box* box);
// an angle brought into [-0.000001, 360 - 0.000001) degrees
double sel_angle_normalize(double angle);
// about (0, 0)
void sel_mirror_point(DbPoint* point, std::int32_t mirror);
// footprint coordinates of a placed component to board coordinates
void sel_component_place_point(Component* component, DbPoint* point);
void sel_component_place_xy(Component* component, std::int32_t* x, std::int32_t* y);
// the placement of a component (all zero, the identity, without one or its
// footprint) or of a symbol instance (never mirrored)
PlacementTransform* sel_placement_of_component(Component* component, PlacementTransform* out);
PlacementTransform* sel_placement_of_symbol(SymbolInst* instance, PlacementTransform* out);
PlacementTransform* sel_placement_clear(PlacementTransform* out);
std::int32_t sel_placement_apply(const PlacementTransform* t, DbPoint* point);
std::int32_t sel_symbol_place_point(SymbolInst* instance, DbPoint* point);
// the placed corners, normalised; the new left
std::int32_t sel_symbol_place_box(SymbolInst* instance, Box* box);
// ---- turned and mirrored apertures ----
// The table aperture at index, cloned and turned by angle degrees (its
// rotation wrapped into [-0.001, 360.001)); null for an index without one.
// The caller deletes the copy.
struct Aperture;
Aperture* apt_rotated_copy(AppState* app, int index, double angle);
// the index of the turned aperture, found or added; -1 when there is none or
// the table is full (the caller keeps the object's own D-code then)
int apt_rotated_index(AppState* app, int index, double angle);
// the index of an equal aperture already in the table, else -1
int apt_rotated_index_existing(AppState* app, int index, double angle);
// op 6 mirrors as code 1, op 7 as code 2 (found or added; -1 for a full
// table); another op or an invalid index gives the index back
int apt_mirrored_index(AppState* app, int index, int op);
// mirrored first (code 0 none, 1, 2), then turned
int apt_transformed_index(AppState* app, int index, double angle, int mirror);
// Makes the name (a 36-byte buffer) unique in the custom-aperture list: a
// digit 0..9 after it (in its last place from 32 characters on), then "OVF",
// then "OVF0".."OVF9999". The CAP that still bears the name, null once free.
struct CapRec;
struct LibList;
CapRec* cap_unique_name(LibList* list, char* name);
// a new CAP in the design's list named after the shape type, its sizes in
// the current units and its angle ("ReX10Y20A45")
CapRec* cap_new_for_shape(AppState* app, int type, std::int32_t size_x, std::int32_t size_y, double angle);

// ---- polygon outline test ----
// 0 fine, 4 the outline crosses itself, 5 a void does, 1 for no polygon or a
// polygon without a void list; the crossing is left in the session's
// crossing point. Pattern fills pass once their outline does.
struct Item;
int sel_poly_outline_test(AppState* app, Item* item);
// 1 after the "Copy Polygon" box that names where the outline or a void
// crosses itself; 0 (nothing shown) for a valid polygon or another item
int sel_poly_outline_refuse(AppState* app, Item* item);
// the session's crossing point as "x:y" in the current units
char* sel_point_text(AppState* app, char* buffer, int size);

// Placed extents of a component (pins, pads, texts and outline in place);
// the empty box without one.
Box* sel_component_extents(Box* out, AppState* app, Component* component);
// The sectorize method and value that setsectorize@ sets (the macro
// recorder's settings block reads them).
int sect_method(AppState* app);
double sect_value(AppState* app);
// 1 when the last Query found an item.
int cln_query_found(AppState* app);
// ---- query dialog ----
// QueryDlgBox: 17 rows of a static label (1400..1416) and a static value
// (label id + 20), and a combo box for per-layer lists. The query dialog
// lives in the window record's query1, the violation browser's instance in
// query2; neither is made while a macro plays. Every text set also goes to
// the data log's row set.
constexpr int kQryFirstLabel = 1400;
constexpr int kQryLastLabel = 1416;
constexpr int kQryValueOffset = 20;
constexpr int kQryCombo = 1437;
plat::LRESULT query_dialog_proc(plat::HWND dialog, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp);
// sets the row's label and value (an empty value hidden); the next row id
int query_row(AppState* app, plat::HWND dialog, int row, const char* label, const char* value);
// the title when given; the control's text, shown when not empty
void query_set_text(AppState* app, plat::HWND dialog, const char* title, int id, const char* text);
// hides the labels and values from the ids on and fits the dialog
void query_hide_rows(AppState* app, plat::HWND dialog, int first_label, int first_value);
// hides the rows from next_row on, fits the dialog to the rows used and
// closes the data log's row set
void query_finish(AppState* app, plat::HWND dialog, int next_row);
// A design-rule violation's rows (the check kind's name, its objects' layer
// groups and places, clearance and distance, "SHORT" for none); the
// violation is highlighted and the rows finished. The next row id.
struct DrcViolation;
int query_drc_text(AppState* app, plat::HWND dialog, DrcViolation* violation);
plat::HWND query_open_dialog(AppState* app);
void query_close_dialog(AppState* app);
plat::HWND query_open_drc_window(AppState* app);
void query_close_drc_window(AppState* app);
// the combo box moved below the rows, the dialog grown for it, emptied and
// shown
void query_show_combo(plat::HWND dialog);
// How a drawn item is shown: a plain item query adds the ends of the picked
// segment ("Pt:") to a line's rows; a component's item is shown on the
// paired layer of a mirrored component, and its text at the placed origin.
struct QryItemView {
    int pick_points;         // 1: the picked segment's ends
    LayerRec* layer;         // null: the item's own layer
    int placed;              // 1: a text's "Start:" is (origin_x, origin_y)
    std::int32_t origin_x, origin_y;
};
// Query rows of a drawn item as the CAM editors show them, from the row
// id on (void_kind: a polygon void); the item's layer and D-code become the
// current ones. The next row id.
// With a net holder, the "Net:" row (no value for a holder of no net).
int qry_item_rows(AppState* app, plat::HWND dialog, int row, Item* item, int void_kind, NetRec** net = nullptr,
                  const QryItemView* view = nullptr);
// the Cap editor's rows of custom aperture geometry (width, segments,
// polarity, end caps); nothing is made current
int qry_cap_item_rows(AppState* app, plat::HWND dialog, int row, Item* item, int void_kind,
                      const QryItemView* view = nullptr);
// the Symbol editor's rows of symbol geometry: its layer scope's rows in
// place of the layer and D-code group; the layer is made current unless the
// scope covers the current layer, the editor's add-to scope and type and
// the D-code take the item's
int qry_symbol_item_rows(AppState* app, plat::HWND dialog, int row, Item* item, const QryItemView* view = nullptr);
// a pin of the footprint being edited (kind 2)
int qry_fp_pin_rows(AppState* app, plat::HWND dialog, int row, CompPin* pin);
// a component's refdes (kind 15) or device-name (16) text: the text rows
// with its points placed through the component, on the paired layer of a
// mirrored component
int qry_comp_text_rows(AppState* app, plat::HWND dialog, int row, Component* component, Item* item, int kind);
// rows of a pad, a via (its padstack's D-code on the current layer made
// current, its pads per layer in the combo box) and a net with its wire
// lengths and polygon areas on all layers and on those not Off
int qry_pad_rows(AppState* app, plat::HWND dialog, int row, PadNode* pad);
int qry_via_rows(AppState* app, plat::HWND dialog, int row, Via* via);
int qry_net_rows(AppState* app, plat::HWND dialog, int row, NetRec* net);
// rows of a component pin (placed through its component; a padstack pin's
// D-code that of the current layer, of the mirrored padstack on a mirrored
// component, with its pads in the combo box) and of a component
int qry_pin_rows(AppState* app, plat::HWND dialog, int row, Component* component, CompPin* pin);
int qry_component_rows(AppState* app, plat::HWND dialog, int row, Component* component);
// NC path rows (kinds 1..10) and NC vertex rows (only mill and drill paths:
// another path's vertex gives its path's rows); both make the layer and the
// path's tool current
struct NcPath;
struct NcLoc;
struct TestPoint;
struct StepImage;
int qry_nc_path_rows(AppState* app, plat::HWND dialog, int row, LayerRec* layer, NcPath* path);
int qry_nc_vertex_rows(AppState* app, plat::HWND dialog, int row, LayerRec* layer, NcPath* path, NcLoc* loc);
int qry_test_point_rows(AppState* app, plat::HWND dialog, int row, TestPoint* point);
int qry_step_image_rows(AppState* app, plat::HWND dialog, int row, StepImage* image);
// a fixture probe (kind 39) or stiffener (41, stiffener 1): the rows and
// the drill-tool combo of its plate holes
struct ProbePin;
int qry_fixture_pin_rows(AppState* app, plat::HWND dialog, int row, ProbePin* pin, int stiffener);
// panel symbol, symbol drill sequence and drill hit rows; a queried drill
// gives the Symbol editor's drill settings its plating and specifications
struct SymbolInst;
struct SymDrillSeq;
struct SymDrillHit;
int qry_panel_symbol_rows(AppState* app, plat::HWND dialog, int row, SymbolInst* instance);
int qry_drill_seq_rows(AppState* app, plat::HWND dialog, int row, SymDrillSeq* seq);
int qry_drill_hit_rows(AppState* app, plat::HWND dialog, int row, SymDrillHit* hit);
// a via of a D-code query: its D-code on the padstack's first layer that is
// on; a tooling pin (alignment pin, mill or drill origin)
struct AlignPin;
int qry_via_dcode_rows(AppState* app, plat::HWND dialog, int row, Via* via);
int qry_tooling_pin_rows(AppState* app, plat::HWND dialog, int row, AlignPin* pin);
// the rows of Settings' queried reference by its kind, finished (the rows
// after the last hidden, the dialog fitted); the next row id
int cln_query_item_text(AppState* app);
// the combo box below the rows with a line "L%d: D%-4d %s" per layer with a
// pad of the padstack, the first selected; the number of lines
int qry_padstack_combo(AppState* app, plat::HWND dialog, Padstack* padstack);
// the text style's common rows from "Cap Height:" to "Font:"; *row advanced
struct TextStyle;
int qry_text_style_rows(AppState* app, plat::HWND dialog, int* row, TextStyle* style);
// a font name of more than 12 characters cut at its last blank among
// positions 1 to 11 (else after 9 characters) and ended with "..."
int qry_font_name_cut(const char* name, char* out, int size);
// names the Measure commands call the dialog by
inline int qry_window_open(AppState* app) { return query_open_dialog(app) ? 1 : 0; }
inline int qry_window_close(AppState* app)
{
    query_close_dialog(app);
    return 1;
}

// ---- contact and crossing tests ----
// Two shapes touch when their smallest distance, each drawn with its
// aperture, is below 1 database unit. Boxes are {minx, maxy, maxx, miny},
// tested inclusively. Results 1 true, 0 false. Crossing points inserted into
// vertex lists take vertex type 1; a vertex already within 1 unit only takes
// the type.
struct ArcGeom;
// the point's box grown by the table aperture (381,000 each way without
// one, the extent box for a custom aperture, else half width and height)
Box* sel_flash_box(AppState* app, std::int32_t x, std::int32_t y, int aperture, Box* out);
Box* sel_pad_box(AppState* app, PadNode* pad, Box* out);
// the flash and the polyline drawn with the line aperture; the nearest
// points when given
int geo_flash_touches_polyline(AppState* app, std::int32_t x, std::int32_t y, Aperture* flash, ListHead* vertices,
                               Aperture* line, DbPoint* on_flash, DbPoint* on_line);
// the flash against the item drawn with its own aperture (lines, circles,
// arcs, polygons; 0 for other kinds)
int itm_touches_shape(AppState* app, std::int32_t x, std::int32_t y, Aperture* flash, Item* item);
int geo_flash_touches_flash(AppState* app, std::int32_t x, std::int32_t y, Aperture* a, std::int32_t fx,
                            std::int32_t fy, Aperture* b);
// a round probe of the diameter (the default probe: 10)
constexpr std::int32_t kCtcDefaultProbe = 10;
int itm_touches_probe(AppState* app, std::int32_t x, std::int32_t y, std::int32_t diameter, Item* item);
int itm_touches_point(AppState* app, std::int32_t x, std::int32_t y, Item* item);
int geo_probe_touches_flash(AppState* app, std::int32_t x, std::int32_t y, std::int32_t diameter, std::int32_t fx,
                            std::int32_t fy, int aperture);
// the default probe against the via's pad on the layer, or the pad
int via_touches_point(AppState* app, LayerRec* layer, std::int32_t x, std::int32_t y, Via* via);
int pad_touches_point(AppState* app, std::int32_t x, std::int32_t y, PadNode* pad);
// The point on the item's centre line (lines: segments meeting the window;
// with split the point goes into the hit segment), on an arc, or in a
// polygon's area (classes 0, 1) or on one of its strokes (class 2).
int sel_item_hits_point(AppState* app, std::int32_t x, std::int32_t y, const Box* window, Item* item, int split);
// the point on the item as drawn with its aperture (lines, arcs, polygons)
int itm_covers_point(AppState* app, std::int32_t x, std::int32_t y, Item* item);
// Centre-line crossings, ends included; insert puts every crossing found into
// the polylines (several into one segment in order along it).
int geo_polylines_cross_insert(ListHead* a, ListHead* b, int insert);
int geo_arc_crosses_polyline(const ArcGeom* arc, ListHead* vertices, const Box* window, int insert);
// crossings of the polyline's segments meeting the window with the circle,
// counted up to max_count
int geo_circle_crossings(std::int32_t cx, std::int32_t cy, std::int32_t r, ListHead* vertices, const Box* window,
                         int insert, int max_count);
int geo_circle_crosses_polyline(std::int32_t cx, std::int32_t cy, std::int32_t r, ListHead* vertices,
                                const Box* window, int insert);
// A polyline or arc against a polygon by its fill class: classes 0 and 1
// are areas (crossing the outline, or starting inside it and not in a
// void: class 1 then by its strokes), class 2 its strokes; others 0.
int geo_polyline_crosses_poly(ListHead* vertices, Item* polygon);
int geo_arc_crosses_poly(const ArcGeom* arc, const Box* window, Item* polygon);
int geo_strokes_cross_poly(ListHead* strokes, Item* polygon);
// Whether two drawn items touch: the centre lines first (crossings inserted
// with insert); with crossing_only nothing more, else by their widths. A null
// aperture is the item's own. Rectangles and texts never touch.
int itm_items_touch(AppState* app, Item* a, Aperture* aperture_a, Item* b, Aperture* aperture_b, const Box* window,
                    int crossing_only, int insert);
// Two polylines by width: round apertures by vertex-to-segment distances,
// others by the shapes' distance; the touching point when given.
int geo_polylines_touch_wide(AppState* app, ListHead* a, Aperture* aperture_a, ListHead* b, Aperture* aperture_b,
                             DbPoint* out);
int geo_circle_touches_polyline(std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t circle_width,
                                const Box* window, ListHead* vertices, std::int32_t line_width, int insert,
                                int crossing_only);
int geo_circles_touch(std::int32_t bcx, std::int32_t bcy, std::int32_t br, std::int32_t bw, std::int32_t acx,
                      std::int32_t acy, std::int32_t ar, std::int32_t aw, int crossing_only);
int geo_circle_touches_arc(std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t width, const ArcGeom* arc,
                           std::int32_t arc_width, int crossing_only);
int geo_circle_touches_poly(std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t width, Item* polygon,
                            int crossing_only);
int itm_polys_touch(AppState* app, Item* a, Item* b);
// The net-short variant: never inserts, texts B count as their filled box,
// circles and rectangles give 0; the touching point when found by width.
int itm_items_touch_near(AppState* app, Item* a, int aperture_a, Item* b, int aperture_b, const Box* box_b,
                         int crossing_only, DbPoint* out);
// polylines of 3 or more vertices: 3 both ends touch the line elsewhere (or
// each other), 1 only the first, 2 only the last, 0 neither
int geo_polyline_end_contacts(AppState* app, Aperture* aperture, ListHead* vertices);

// ---- net check support ----
struct ApertureTable;
struct CompPin;
struct LayerSetMember;
// 1 when a pad of the entry connects to a negative plane: the index lies
// outside the table, or the entry is Undefined or a thermal
int apt_entry_connects_plane(ApertureTable* table, int index);
// the same, or the aperture's X size is below the size
int apt_entry_connects_or_small(ApertureTable* table, int index, std::int32_t size);
// a valid index whose shape is neither none nor Undefined
int apt_entry_defined(AppState* app, int index);
// the drill-size override, else the size of its drill tool in the design's
// drill tool table; 0 when neither exists
int pst_drill_size(AppState* app, Padstack* padstack, std::int32_t* out);
// The drill's reach: a through padstack (no layer set, or a number that
// names no set) reaches every layer, a blind or buried one the members of
// its span. 0 for no padstack or layer.
int pst_drill_reaches_layer(AppState* app, Padstack* padstack, LayerRec* layer);
// the drill's reach without an MCM set; with one, a member layer next to an
// Insulator layer the padstack opens
int pst_reaches_layer(AppState* app, Padstack* padstack, LayerRec* layer);
int pst_opening_on_insulator(LayerSetMember* member, Padstack* padstack);
// Makes the fresh padstack `mirrored` the mirrored copy of `source` as a
// mirrored component places it: drill tools, plating and override taken
// over, each layer entry moved to its layer's mirror partner, the span the
// first non-empty blind/buried set holding the last electrical partner
// (-1 when none). Name, number and in-use byte are left alone.
int cln_padstack_from_via(AppState* app, Padstack* source, Padstack* mirrored);
// 1 when the pin has copper on the layer (a padstack pin of a mirrored
// component through its mirrored padstack)
int pin_on_layer(AppState* app, Component* component, CompPin* pin, LayerRec* layer);
// the point's box united with the flash box of every defined aperture of
// the padstack's layer entries at (x, y)
Box* pst_box_at(Box* out, AppState* app, Padstack* padstack, std::int32_t x, std::int32_t y);
// the pin's flash or padstack box at its placed position
Box* pin_box(Box* out, AppState* app, Component* component, CompPin* pin);
int pst_touches_neg_plane(AppState* app, Padstack* padstack);
// The connections of a flash on a layer among the items of the list: 0
// none, 1 one, 2 or more (a polygon, a wider line, or several pieces of the
// touching lines and arcs leaving the flash).
int flash_connections(AppState* app, ListHead* items, LayerRec* layer, std::int32_t x, std::int32_t y, int aperture);
int flash_has_one_connection_or_none(AppState* app, ListHead* items, LayerRec* layer, std::int32_t x,
                                     std::int32_t y, int aperture);
// 1 when the padstack at (x, y) has fewer than two connections (a negative
// plane it connects to counts one)
int pst_dangling(AppState* app, ListHead* items, Padstack* padstack, std::int32_t x, std::int32_t y);
int itm_closed_line(Item* item);
// The "NetCheck" layer: the first Temporary layer, made when missing, with
// flash colour 1, On and its name; a Temporary layer holding data is emptied
// after OK (null after Cancel or when none can be made).
LayerRec* cln_netcheck_layer(AppState* app);
// A net's member lists; a pointer to no net gives the design's items, vias
// or the current editor's pads (pin references: none); no pointer, null.
ListHead* net_items_of(AppState* app, NetRec** net);
ListHead* net_vias_of(AppState* app, NetRec** net);
ListHead* net_pads_of(AppState* app, NetRec** net);
ListHead* net_pinrefs_of(AppState* app, NetRec** net);
// the box of a net's items (grown by their apertures), pads, vias and pins;
// the empty box for a net without members
Box* net_extents(Box* out, AppState* app, NetRec* net);
// the design's items, the current editor's pads and all vias; 1 when any
int design_extents_all(AppState* app, Box* out);
// One record per net in the design's order, then one with no net holding the
// whole design's box when there is data; count the net records. Null when
// the design has no net.
struct ShortExtents {
    NetRec* net;
    Box box;
    ShortExtents* next;
};
ShortExtents* net_extent_list(AppState* app, int* count);
void net_extent_list_free(ShortExtents* list);
// the net check's names for the same list
inline ShortExtents* sel_short_prepare(AppState* app, int* net_count) { return net_extent_list(app, net_count); }
inline void sel_short_free(ShortExtents* list) { net_extent_list_free(list); }
// Coverage of a flash by a net's drawn items on a layer: 1 unless those
// items cover the flash completely (an empty or null list covers nothing).
int sel_flash_exposed(AppState* app, ListHead* net_items, LayerRec* layer, std::int32_t x, std::int32_t y, int dcode);
// 1 while the padstack's exposure stays below 2: 1 when it connects to a
// negative plane, plus on each of its other layers with a usable D-code 0
// (free), 1 (partly covered) or 2 (covered) by the net's items there.
int sel_padstack_exposed(AppState* app, ListHead* net_items, Padstack* padstack, std::int32_t x, std::int32_t y);

// Trapezoids covering filled device rings (the boundary first, voids after,
// alternate filling); rings of fewer than 3 points are passed over. Each
// trapezoid holds 4 corners. null when none or no memory; free with
// geo_trapezoids_free.
struct GeoTrapezoids {
    plat::POINT* corners;  // 4 per trapezoid
    int count;
};
GeoTrapezoids* geo_trapezoids(const plat::POINT* points, const int* counts, int rings, int total);
void geo_trapezoids_free(GeoTrapezoids* list);
// The same sweep as a list of trapezoids with horizontal top and bottom
// sides, walked from first to last. Screen rings are swept at 16 times the
// screen resolution with y upward: (x, y) enters as (16 x, -16 y).
constexpr std::int32_t kTrapScreenScale = 16;
struct Trapezoid {
    Trapezoid* next;
    std::int32_t lower_y, upper_y;
    std::int32_t left_lower_x, left_upper_x;
    std::int32_t right_lower_x, right_upper_x;
};
struct TrapList {
    Trapezoid* first;
    Trapezoid* last;
    std::int32_t count;
};
struct ItemWalk;
struct WalkDesc;
// a plain polygon's outline and voids; null for another subtype, fewer than
// 3 vertices in all, or no memory
TrapList* trap_from_polygon(Item* polygon);
// the walk's polygon with its fill polygons; null for a polygon that is not
// plain or fewer than 4 vertices in all
TrapList* trap_from_fill_walk(AppState* app, ItemWalk* cursor, const WalkDesc* entry);
// rings of screen points; null for fewer than 3 points
TrapList* trap_from_points(const plat::POINT* points, const int* counts, int rings, int total);
// lower left, upper left, upper right, lower right; the screen form divides
// by 16 (toward zero) and turns y down
void trap_corners(const Trapezoid* trapezoid, plat::POINT* out);
void trap_corners_screen(const Trapezoid* trapezoid, plat::POINT* out);
void trap_list_free(TrapList* list);

// ---- arc sectorization ----
// Steps are degrees, counter-clockwise when positive. A zero or undefined
// step gives no list (callers keep the arc); steps under 0.01 degree are
// widened to it. Points go through the collinear-merging append.
struct ListHead;
// A closed outline of an ellipse about (0, 0) with the width and height as
// its axes, starting at (width / 2, 0); the ring is not closed. A new vertex
// list; null when the width or height is 0.
ListHead* sel_ellipse_to_points(std::int32_t width, std::int32_t height, double step);
// An arc sectorized into points a step apart from the start to the end about
// the centre (equal ends: a whole circle); the start left out with
// `skip_start`; circumscribe puts the inner points outside the arc so that the
// chain encloses it. Appended to `list`, or to a new list when none is given;
// the list, or 0 when the start or end lies on the centre.
ListHead* sel_arc_to_points(std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey, std::int32_t cx,
                            std::int32_t cy, double step, int skip_start, ListHead* list, int circumscribe);
// 1 while the angle still to go toward end (radians, in the step's
// direction) exceeds an eighth of the step
int sel_arc_step_left(double angle, double end, double step);
// a chain counter-clockwise from start to end whose segments touch the arc
// from outside
ListHead* sel_arc_circumscribed(std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey, std::int32_t cx,
                                std::int32_t cy, double step, int skip_start, ListHead* list);
// an elliptical arc of the given axes about the centre; a new list
ListHead* sel_ellipse_arc_to_points(std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey,
                                    std::int32_t cx, std::int32_t cy, double step, std::int32_t width,
                                    std::int32_t height);
// the point that distance from (x1, y1) toward (x2, y2)
DbPoint sel_point_toward(std::int32_t x1, std::int32_t y1, std::int32_t distance, std::int32_t x2, std::int32_t y2);
// the "Arc_Deviation" and "Aper_Arc_Deviation" preferences (inches) in
// database units; 6350 and 635 when missing or not a positive number
double sel_arc_deviation();
double sel_aper_arc_deviation();
// the step (degrees) whose chord stays within the deviation of an arc of
// that radius
double sel_step_for_deviation(double deviation, std::int32_t radius);
// SECTORIZE_DLG, modal; 1 when a setting was posted
int sel_sectorize_dialog(AppState* app);
// command 858 (Settings > Arc/Circle)
int sel_sectorize_settings_cmd(AppState* app);
// "setsectorize@" (10030): the flag and the step in hundredths of a degree;
// a step outside 0.01..179.99 is not stored (result 0)
int sel_set_sectorize(AppState* app, int flag, int hundredths);
// "set_polygon_sectorize_angle@" (10535): the circular-void step, the same
// range
int sel_set_void_sectorize_angle(AppState* app, int hundredths);
// SECTORIZE_DLG's template
void res_register_tools_templates();

// ==== cleanup tools: line segment cleanup (tools/cln_lines.cpp)
// The layer's lines touching the box (database units), phases titled "of
// phases". Explode: every line of three or more vertices becomes two-point
// lines. Overlap: straight parallel pieces of one D-code and width lose
// their overlaps and touching pieces are chained; pieces reaching out of the
// box are joined again by the silent join. 1, or 0 when cancelled (or the
// join failed); changes are journalled in the caller's undo step.
int cln_explode_lines(AppState* app, LayerRec* layer, const Box* box, int phases);
int cln_overlap_phase(AppState* app, LayerRec* layer, const Box* box, int phases);

// ==== cleanup tools: covered data removal (tools/cln_covered.cpp)
// command 608: the dialog, then whole layers (10705 posted) or windows
// (10704 posted per window)
int cln_covered_data_command(AppState* app, int x, int y, int event);
// CVD_DATA_REMOVAL_INIT: 5005 whole layer, 5006 window, 5010 cancel
int cln_covered_data_dialog(AppState* app);
// "remove_covered_data_layer@" (10705) and "remove_covered_data_window@"
// (10704, the stored window): every On layer; 1, 0 when a layer failed
int cln_covered_data_layers(AppState* app, std::int32_t tolerance, int pads_flag, int graphics_flag, int move);
int cln_covered_data_window(AppState* app, std::int32_t tolerance, int pads_flag, int graphics_flag, int move);
// One layer inside the box, phases 1 to 6 in one undo step (rolled back on
// failure); 1 on success, 0 when cancelled or failed. *count: objects found.
int cln_covered_data_remove(AppState* app, LayerRec* layer, const Box* box, std::int32_t tolerance, int pads_flag,
                            int graphics_flag, int move, int* count);
// The same without undo step, question or report, deleting what is found.
int cln_redundant_data_remove(AppState* app, LayerRec* layer, const Box* box, std::int32_t tolerance, int pads_flag,
                              int graphics_flag);
// the search window, normalised {minx, maxy, maxx, miny}
void cln_window_set(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
Box cln_window_get();

// ==== cleanup tools: over/under size (tools/cln_overunder.cpp)
// The record the dialog and the set macros write and the window pick reads.
struct OverUnderParams {
    std::int32_t template_layer;  // layer numbers
    std::int32_t target_layer;
    std::int32_t reduce;        // 1 reduce, 0 enlarge
    std::int32_t percent_mode;  // 1 by percentage, 0 by amount
    std::int32_t amount;        // database units, positive
    double percentage;          // 100.0 is the same size
};
OverUnderParams* cln_over_under_params();
// command 618
int cln_over_under_command(AppState* app, int x, int y, int event);
// OVER_UNDER_DLG: 1 after OK, 0 after Cancel
int cln_over_under_dialog(AppState* app);
// "set_over_under@" (10065), "set_over_under_percent1@" (11190, hundredths
// of a percent), "set_over_under_percent@" (11168, whole percent): 1 stored,
// 0 refused (amount 0 or less, percentage 0 or less or 100)
int cln_set_over_under(AppState* app, int template_layer, int target_layer, std::int32_t amount, int reduce);
int cln_set_over_under_percent1(AppState* app, int template_layer, int target_layer, int hundredths);
int cln_set_over_under_percent(AppState* app, int template_layer, int target_layer, int percent);
// "set_SMTOnly@" (10608)
int cln_set_smt_only(AppState* app, int on);
int cln_smt_only();
// The record applied to the current selection as one undo step.
int cln_over_under_size(AppState* app, const OverUnderParams* record);
// The resized D-code index of an aperture (drawn items: shape change
// allowed); -1 when none could be found or added. The one-mil warning is
// shown once until rearmed (each command run rearms it).
int cln_over_under_dcode(AppState* app, int index, const OverUnderParams* record, int allow_round);
void cln_over_under_warning_rearm();

// ==== cleanup tools: pad removal (tools/cln_padremove.cpp)
// command 643 (Remove Isolated Pads): removes redundant pads quietly, then
// the pad window step; the run is "padremoval@"
int cln_isolated_pads_command(AppState* app, int x, int y, int event);
// "padremoval@" (10170): the selected pads that touch nothing on their
// layer lose their pad there; 0, or 9 when cancelled
int cln_pad_removal_isolated(AppState* app);
// command 644 (Remove Redundant Pads): PAD_REMOVE_DLG, which posts
// "padrem_redund2@"
int cln_redundant_pads_command(AppState* app, int x, int y, int event);
// extra flashes of one aperture at one place (within the tolerance) on each
// layer that is on; the D-code range text (null: all); quiet shows no
// summary and no redraw. 0, 1 when "padremov.err" cannot be written, 9
// when cancelled
int cln_pad_removal_redundant(AppState* app, std::int32_t tolerance, const char* dcodes, int quiet);
// "padrem_redund2@" (10541) and "padrem_redund@" (10416, tolerance 0): the
// settings stored (the text cut at 79 characters), then the removal
int mc_padrem_redund(AppState* app, std::int32_t tolerance, const char* dcodes);
// PAD_REMOVE_DLG's template
void res_register_cleanup_templates();

// ==== cleanup tools: pads to vias (tools/cln_padtovia.cpp)
struct LayerSet;
// command 611 (Pads->Padstack): redundant pads removed quietly, then the
// conversion
int cln_pads_to_via_command(AppState* app);
inline int cmd_util_pads2via(AppState* app) { return cln_pads_to_via_command(app); }
// stacks of coincident pads on the electrical layers become vias; the flag
// takes the design's through-drill layer alone (netlist extraction). 0, or
// 9 when cancelled
int cln_pad_to_via(AppState* app, int use_design_drill);
// the three ways of finding stacks: 0, or 9 when cancelled
int cln_p2v_by_layers(AppState* app);
int cln_p2v_by_drills(AppState* app, LayerSet* set);
int cln_p2v_by_insulators(AppState* app, LayerSet* set);
// a set (in no list, number -1) of every electrical layer drilled by the
// layer; null without electrical layers. Freed by lyr_set_free_through.
LayerSet* lyr_set_make_through(AppState* app, LayerRec* drill_layer);
void lyr_set_free_through(LayerSet* set);
// ---- explode ----
// Structured objects become plain data of the current editor; every object
// made from another takes over its step-and-repeat number. New items and
// pads are registered in their layer indexes when the editor's lists are
// the design's.
struct PlacementTransform;
struct SymbolInst;
// macro commands "explode@" (10079, D-code -1) and "explode_FillCustPoly@"
// (10615): the whole selection exploded, polygons of customs vector filled
// with the D-code above 9; nets and polygons cannot be undone, the rest is
// one undo step
int expl_run(AppState* app, int dcode);
// every selection entry exploded and taken out (a cancelled meter leaves the
// rest); *out 1 when polygons of customs could not be filled
int expl_selection(AppState* app, int components, int fill, int* out);
// a net dissolved into loose items and pads (its vias one pad per layer),
// its plane areas deleted with drop_planes 1
int expl_net(AppState* app, NetRec* net, int drop_planes);
inline int expl_net_drop_planes(AppState* app, NetRec* net) { return expl_net(app, net, 1); }
inline int expl_net_keep_planes(AppState* app, NetRec* net) { return expl_net(app, net, 0); }
// one pad per layer entry of the padstack at (x, y); the number made
int expl_padstack_pads(AppState* app, std::int32_t x, std::int32_t y, Padstack* padstack, ListHead* pads,
                       NetRec* net, int sr, int reg);
int expl_via_pads(AppState* app, Via* via, ListHead* pads, NetRec* net, int reg);
int expl_via_list_pads(AppState* app, ListHead* vias, ListHead* pads);
// a component's pads, vias and graphics on the board (the component stays)
int expl_component(AppState* app, Component* component);
// one of its lists (0 graphics, 1 refdes texts, 2 device-name texts) placed
// into the target
int expl_comp_items(AppState* app, Component* component, int which, ListHead* target, int index);
int expl_comp_list_items(AppState* app, ListHead* components, ListHead* target);
// every item of the source copied through the placement; the number made
int expl_items_placed(AppState* app, ListHead* source, const PlacementTransform* t, ListHead* target, int index);
// a panel symbol's pads on every layer of their scope, and the whole symbol
// into the panel (the instance stays)
int expl_symbol_pads(AppState* app, SymbolInst* instance, ListHead* pads);
int expl_symbol(AppState* app, SymbolInst* instance);
// a merged design's NC data copied onto the board through the component's
// placement (turned and mirrored about its location), rebuilt
int expl_component_nc(AppState* app, Component* component);
// Step-and-repeat data: every reference of the list copied once to each
// offset of group n and the references released; 0 when the meter was
// cancelled (the list still got every offset)
int expl_sr_copy_group(AppState* app, int n, ListHead* list, int count);
// the Panel editor's take-over of a design: data of every number but k
// exploded or copied to its offsets
int expl_sr_keep_group(AppState* app, int k);
// commands 337 (Explode Panel), 1265 (Explode step-and-repeated NC data)
// and 1266 (Explode NC merged PCB data); not undoable. A cancelled Explode
// Panel keeps the offsets of the groups still tagged; 1265 keeps the table.
int expl_panel_command(AppState* app);
int expl_nc_sr_command(AppState* app);
int expl_nc_merged_command(AppState* app);
inline int cmd_explode_panel(AppState* app) { return expl_panel_command(app); }
// The Explode commands' frame (state, x, y, event, class): 1 net, 2 part, 3
// via, 4 custom flash, 6 text, 7 vector polygon, 8 all, 9 symbol; picks
// with the select tools, confirms and posts explode_FillCustPoly@.
int expl_command(AppState* app, int x, int y, int event, int object_class);
// the running explode command's filter starts its next pick afresh
void expl_command_filter_reset();
// that filter, null while no explode command runs
struct SelectionFilter;
SelectionFilter* expl_command_filter();
// every edit-operation parameter of the session zeroed
int edit_params_clear(AppState* app);
// the command toolbar of a selecting command: Filter and SelectAll
int edit_toolbar_select_tools(AppState* app);

inline int cmd_nc_change_explode_sr(AppState* app) { return expl_nc_sr_command(app); }
inline int cmd_nc_change_explode_merge(AppState* app) { return expl_nc_merged_command(app); }
// command 388 (Flatten Panel): only in the Panel editor; asks (unless a
// macro plays), flattens the panel into the design and shows the CAM editor
int pnl_flatten_command(AppState* app);
inline int cmd_explode_flattenpanel(AppState* app) { return pnl_flatten_command(app); }

// ---- pin holes ----
// The settings of Find Pin Holes for the program run (setpinholeparms@,
// 11064: the minimum size in database units and three switches).
struct PinHoleSettings {
    std::int32_t min_size;
    std::int32_t electrical_only;
    std::int32_t remove_old;
    std::int32_t fix;
};
int cln_pin_hole_set_params(std::int32_t min_size, int electrical_only, int remove_old, int fix);
const PinHoleSettings* cln_pin_hole_settings();
// The run table: the run id of a minimum size, a size seen first getting the
// largest id + 1 at the head of the table. The entries newest first (ids and
// sizes up to room); their number.
int cln_pin_hole_run_id(std::int32_t min_size);
int cln_pin_hole_table_entries(std::int32_t* ids, std::int32_t* sizes, int room);
// the design reset empties the table and lets the dialog load its defaults
// once again
void cln_pin_hole_table_clear();
void cln_pin_hole_dialog_reset();
int cln_pin_hole_dialog_first_use();
void cln_pin_hole_dialog_set_used();
// PinHoleDLG: 1007 whole layers, 1008 window, 1010 cancel, 1011 control panel
int cln_pin_hole_dialog(AppState* app);
// command 1005 (pinholedetect@)
int cln_pin_hole_command(AppState* app, int x, int y, int event);
// The "*PIN_HOLE_ERROR" section: written from the head of the table (nothing
// for an empty one; 1 when a write fails, else 0); read up to the trailer,
// each entry put at the head (so a saved and reopened table is reversed).
// Reading answers 1 for a bad section: cut short, or an entry that is not
// two numbers (what was read before stays).
int cln_pin_hole_table_write(void* unused, std::FILE* file, const char* head, const char* item,
                             const char* trailer);
int cln_pin_hole_table_read(std::FILE* file, const char* trailer);

// The run of Find Pin Holes. Whole layers (pinhole_layer@, 11065) search
// the full coordinate range; a window run normalises its corners and loads
// the copper near the window. With composite view on the current composite
// is searched and nothing is fixed. The number of new pin holes.
int cln_pin_hole_find(AppState* app, const Box* box, int window);
int cln_pin_hole_run_window(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
int cln_pin_hole_run_layers(AppState* app);
// set by a run that found pin holes outside a macro: the command opens the
// error control panel when it ends
int cln_pin_hole_found_flag();
void cln_pin_hole_set_found_flag(int on);
// What the run asks of the rule library: a database use, copies of a layer
// or a composite (whole, or inside a load box), the negative mark, the
// clearing of a layer's earlier results and the pin-hole search (its count,
// the boxes through `out`).
struct RuleDb;
struct FoundBox;
struct Composite;
struct PinHoleServices {
    RuleDb* (*db_acquire)();
    void (*db_release)(RuleDb* db);
    int (*prepare_data)(AppState* app, LayerRec* layer, const char* title);
    int (*prepare_data_box)(AppState* app, LayerRec* layer, const Box* box, const char* title);
    int (*prepare_composite)(AppState* app, Composite* composite, const Box* box, std::int32_t size,
                             const char* title);
    void (*set_negative)(int db_layer);
    void (*clear_results)(int db_layer);
    int (*find)(AppState* app, int db_layer, const Box* box, std::int32_t min_size, ListHead** out);
    void (*result_box)(const FoundBox* entry, Box* out);
    void (*result_free)(ListHead** list);
};
// null restores the rule library's; the one replaced
const PinHoleServices* cln_set_pin_hole_services(const PinHoleServices* services);
// Shared with the acid-trap fix: the net of the first referenced object on a
// net whose box meets the rectangle's bounds and whose shape lies within
// 1 unit of it (null for none); a journalled filled copy of every polygon of
// the list on the layer in the net's list (the design's without a net), the
// last one made.
class PEGeom;
NetRec* cln_fix_area_net(AppState* app, ListHead* refs, PEGeom* rect);
Item* cln_fix_add_polygons(AppState* app, ListHead* items, LayerRec* layer, NetRec* net);
struct DrawAttr;
// The same copy under any attributes, each copy given a new item id when
// asked (the fill fixes name their fills by id).
Item* cln_fix_add_polygon_items(AppState* app, ListHead* items, const DrawAttr* attr, NetRec* net, int assign_ids);
// a new Graphic layer numbered after the highest, appended to the composite
// as a dark entry (the layer bar redrawn); null when no layer can be made
LayerRec* cln_composite_add_positive_layer(AppState* app, Composite* composite);
