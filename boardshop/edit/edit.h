// Editing commands: interactive add and change commands, selection filters,
// composites, colours, coordinate entry, relative origin, chamfer and fillet,
// data analysis and the commands' overlays and drawing helpers.
#pragma once

#include <cstdint>
#include "model/model.h"

// Records of the frame.
struct AppState;


// Records of this subsystem, defined below.
struct Composite;
struct CompositeList;

// Records of other subsystems.
struct DbPoint;
struct ItemRef;
struct LayerRec;
struct ListHead;

// Accepts or rejects a picked reference; nonzero accepts.
using FilterAcceptFn = int (*)(AppState* app, ItemRef* ref, void* data);

// What a pick may return. One heap record, zeroed at creation.
struct SelectionFilter {
    std::intptr_t cursor[5];      // where the last pick stopped: record,
                                  // container, sub-position
    std::int32_t cursor_kind;     // object kind of the last pick, 0 for none
    ListHead draw_layers;         // {next, LayerRec} nodes: drawn data
    ListHead flash_layers;        // {next, LayerRec} nodes: flashes
    std::uint8_t kinds[71];       // 1 = pickable, per object kind 1..70
    std::uint8_t dcodes[9990];    // per aperture-table index
    std::uint8_t tools[100];      // per NC tool reference 0..99
    std::uint8_t tabs[100];       // per mill-tab id 0..99
    FilterAcceptFn accept;        // optional
    std::uint8_t accept_enabled;  // 255 when the callback is to be used
    void* accept_data;            // handed to the callback
};

// ==== selection list (edit/select/sel_list.cpp)
// The selection is AppState::selection, ItemRefs in picking order; a selected
// object carries its highlight mark. Null references and lists are ignored.
struct CompPin;
struct NetRec;
struct Padstack;
// appends the reference and marks its object (drawn items of kinds 1, 9,
// 15-17; pins; components; nets; pads; vias; drill sequences and hits)
int edit_sel_add(AppState* app, ItemRef* ref);
// 0 when already empty; unhighlight 1 clears the objects' marks first
int edit_sel_clear(AppState* app, int unhighlight);
// unlinks, unmarks and releases; the reference that followed, null when absent
ItemRef* edit_sel_remove(ListHead* list, ItemRef* ref);
void edit_sel_unhighlight(ItemRef* ref);
// draws the dropped references normally and removes them
int edit_sel_purge_dropped(AppState* app);
// the selection copied into the editor's previous list (not for the vertex
// operations 9-12)
int edit_sel_save_previous(int operation, ListHead* selection, ListHead* previous);
// when armed (mode bit 0x02): the previous selection's objects not yet
// selected join the selection; follow adds their line ends (move, rotate, mirror)
int edit_sel_add_previous(AppState* app, int follow);
// drops the line and polygon vertex and segment references (9, 10, 30, 31)
int edit_sel_drop_vertex_refs(ListHead* list);
int edit_sel_has_merged_design(AppState* app);
// the net's line ends at a component's pins, a pad or a via follow it
// (add) or stop following it (marked dropped)
int edit_sel_follow_ends(AppState* app, ListHead* list, ItemRef* ref, int add);
int edit_sel_follow_ends_at(ListHead* list, NetRec* net, std::int32_t x, std::int32_t y, LayerRec* layer, int add);
// before a transform: parts of selected components go, one vertex
// reference per edited outline stays
int edit_sel_normalize(ListHead* selection);
int edit_sel_ref_aperture(AppState* app, ItemRef* ref);
Padstack* edit_sel_ref_padstack(AppState* app, ItemRef* ref);
// 0 and the D-code and location of the pin, pad or via on the layer; 1 when none
int edit_sel_flash_on_layer(AppState* app, ItemRef* ref, LayerRec* layer, int* dcode, DbPoint* location);
// 1 when a reference of the same kind and first two words is in the list
int edit_sel_ref_in_list(ListHead* list, ItemRef* ref);
// the polygons of the list's void references drawn once each in the mode
int edit_sel_redraw_voids(AppState* app, ListHead* list, int mode);
int edit_sel_unmark_vias(AppState* app);
int edit_sel_unmark_vias_of(ListHead* vias);
// the modify commands' transform parameters (angle in degrees, database units)
int edit_xform_params_set(AppState* app, double angle, int mirror, std::int32_t dx, std::int32_t dy,
                          std::int32_t base_x, std::int32_t base_y, std::int32_t b_x, std::int32_t b_y,
                          std::int32_t a_x, std::int32_t a_y);
// eleven words: angle (two), mirror, offset x, y, point A, point B, base point
int edit_xform_params_save(AppState* app, std::int32_t* words);
int edit_xform_params_load(AppState* app, const std::int32_t* words);
// ==== end of selection list

// ==== selection filter (edit/select/sel_filter.cpp)
// Bits of the session's edit-class mask (kind_masks[0]) and NC path mask
// (kind_masks[1]).
constexpr int kEditClassTextStroked = 0x001, kEditClassTextTrueType = 0x002, kEditClassDraws = 0x004,
              kEditClassFlashes = 0x008, kEditClassComponents = 0x010, kEditClassVias = 0x020,
              kEditClassPolyRaster = 0x040, kEditClassPolyVector = 0x080, kEditClassPolyOutline = 0x100,
              kEditClassDrill = 0x200, kEditClassMill = 0x400;
constexpr int kNcPathMill = 0x001, kNcPathMilledSlot = 0x002, kNcPathMilledCircle = 0x004,
              kNcPathPlatedDrill = 0x008, kNcPathUnplatedDrill = 0x010, kNcPathDrilledText = 0x020,
              kNcPathDrilledSlot = 0x040, kNcPathDrilledCircle = 0x080, kNcPathOperatorMsg = 0x100,
              kNcPathOptionalStop = 0x200;
// Every operation accepts a null filter and then does nothing (0). The
// setters take on 0 or 1 and ignore other values.
// all on (every layer of the design), pick cursor cleared; null without memory
SelectionFilter* edit_filter_new(AppState* app);
int edit_filter_free(AppState* app, SelectionFilter* filter);
// zeroes the pick cursor so that the next pick starts with the first kind
SelectionFilter* edit_filter_range_reset(SelectionFilter* filter);
// everything but the pick cursor
int edit_filter_copy(AppState* app, SelectionFilter* source, SelectionFilter* destination);
// the filter of picks that pass none of their own
SelectionFilter* edit_filter_current(AppState* app);
int edit_filter_reset(AppState* app, SelectionFilter* filter, int on);
int edit_filter_set_all_kinds(AppState* app, SelectionFilter* filter, int on);
int edit_filter_set_all_dcodes(AppState* app, SelectionFilter* filter, int on);
int edit_filter_set_all_tools(AppState* app, SelectionFilter* filter, int on);
int edit_filter_set_all_tabs(AppState* app, SelectionFilter* filter, int on);
// groups: draws 1-11, 27-29, 35; flashes 12-14, 23-26, 32-34; vertices
// 18-21; NC paths 45-55; mill 46-48 and drills 49-53 (with 45 when on); NC
// locations 56-64; drill hits 66 and mill tabs 59 (with 56 when on)
int edit_filter_set_draws(AppState* app, SelectionFilter* filter, int on);
int edit_filter_set_flashes(AppState* app, SelectionFilter* filter, int on);
int edit_filter_set_vertices(AppState* app, SelectionFilter* filter, int on);
int edit_filter_set_nc_paths(AppState* app, SelectionFilter* filter, int on);
int edit_filter_set_mill(AppState* app, SelectionFilter* filter, int on);
int edit_filter_set_drills(AppState* app, SelectionFilter* filter, int on);
int edit_filter_set_nc_locations(AppState* app, SelectionFilter* filter, int on);
int edit_filter_set_drill_hits(AppState* app, SelectionFilter* filter, int on);
int edit_filter_set_mill_tabs(AppState* app, SelectionFilter* filter, int on);
// every kind off but the pads 12, 14, 24, 32, 34
int edit_filter_pads_only(AppState* app, SelectionFilter* filter);
// turning 11, 29 or 35 on turns 1-10, 27, 28 on; 45 turns 46-55 on; 56 turns
// 57-64 on; turning a kind off leaves the others
int edit_filter_set_kind(AppState* app, SelectionFilter* filter, int kind, int on);
int edit_filter_set_dcode(AppState* app, SelectionFilter* filter, int dcode, int on);
// empties both layer lists; mode 1 then puts every layer of the design in both.
// The layer setters (and edit_filter_copy) answer 0 when a layer's node finds
// no memory: that list stays as it was, after the out-of-memory message.
int edit_filter_reset_layers(AppState* app, SelectionFilter* filter, int mode);
int edit_filter_set_draw_layer(AppState* app, SelectionFilter* filter, LayerRec* layer, int on);
int edit_filter_set_flash_layer(AppState* app, SelectionFilter* filter, LayerRec* layer, int on);
// the layers that are on, by their draw and flash display switches
int edit_filter_layers_from_display(AppState* app, SelectionFilter* filter);
int edit_filter_add_shown_layer(AppState* app, SelectionFilter* filter, LayerRec* layer);
// only the NC data layers that are on; 1 when there was one
int edit_filter_nc_layers_only(AppState* app, SelectionFilter* filter);
// the NC data layers that are on, added while drill or mill editing is on,
// removed otherwise
int edit_filter_set_nc_layers(AppState* app, SelectionFilter* filter);
// the item's object kind (1 line ... 10 by polygon class) is enabled
int edit_filter_item_ok(SelectionFilter* filter, Item* item);
// the path's tool and its NC kind (object kinds 46..55) are enabled
int edit_filter_nc_path_ok(AppState* app, SelectionFilter* filter, NcPath* path);
// the path's tool and the location's kind (57..66, tabs by id) are enabled
int edit_filter_nc_location_ok(AppState* app, SelectionFilter* filter, NcPath* path, NcLoc* location);
// the accept callback, its data and (on) its enable byte 255
int edit_filter_set_accept(SelectionFilter* filter, FilterAcceptFn callback, void* data, int on);
int edit_filter_accept_enable(SelectionFilter* filter, int on);
void* edit_filter_accept_data(SelectionFilter* filter);
// Range lists ("70, 11:20, -15, 22"; empty or 0 all): 0 parsed, 1 rejected
// (the table then all on). D-code mode maps numbers through the aperture table.
int edit_range_list_parse(std::uint8_t* flags, int count, const char* text, int dcode_mode);
int edit_filter_parse_dcodes(AppState* app, SelectionFilter* filter, const char* text);
int edit_filter_parse_tools(AppState* app, SelectionFilter* filter, const char* text);
int edit_filter_parse_tabs(AppState* app, SelectionFilter* filter, const char* text);
// ==== end of selection filter

// ==== pick filters of the modify commands (edit/modify/mod_filters.cpp)
// fills the select filter (null: nothing) and the snap filter for the
// current editor and the operation from the session's switches and texts
int edit_modify_filters_setup(AppState* app, SelectionFilter* select, SelectionFilter* snap, int operation);
// the session's D-code, tool and tab texts into the select filter (a text that
// does not parse is emptied; not in the Cap editor), both filters' layers
// from the display
int edit_filter_apply_session_texts(AppState* app, SelectionFilter* select, SelectionFilter* snap);
// every kind but vertices, segments, components, per-layer forms, nets,
// fixture kinds and symbol drills
int edit_filter_snap_preset(AppState* app, SelectionFilter* filter);
// 1 when the cursor snapped to an object at the point that is not selected
int edit_pick_snap_other(AppState* app, std::int32_t x, std::int32_t y);
// 0 when the cursor was moved to the object's snap point within the tolerance
int edit_pick_snap_point(AppState* app, std::int32_t x, std::int32_t y, std::int32_t tolerance, ItemRef* ref);
// ==== end of pick filters

// ==== select-and-modify frame (edit/modify/mod_frame.cpp)
// Commands 220, 221, 222, 226, 302-309 and the tester editors' 1128-1130,
// 1153-1156 (state, x, y, event, operation): 2 move, 3 copy, 4 delete, 5
// rotate, 6 and 7 mirror, 9 move vertex, 10 add vertex, 11 delete vertex, 12
// delete segment. Makes the command's two filters and runs edit_modify.
int edit_modify_command(AppState* app, int x, int y, int event, int operation);
// the sub-state machine with the caller's select and snap filters
int edit_modify(AppState* app, int x, int y, int event, int operation, SelectionFilter* select,
                SelectionFilter* snap);
// frees the filters (the pointers nulled) and puts the switches back
int edit_modify_end(AppState* app, SelectionFilter** select, SelectionFilter** snap, int saved_snap);
// the status-line prompt "[name: mode] prompt hint" and the feedback of the sub-state
int edit_select_engine(AppState* app, int operation, int window, int multiple, const char* name);
int edit_modify_prompt(AppState* app, int operation, int window, int multiple);
int edit_modify_feedback(AppState* app, int operation);
int edit_modify_toolbar(AppState* app);
// After an edit that drew its objects with transparency off (or left a
// highlight): with transparency on the view is redrawn, which alone merges
// them with the layers beneath and gives back what their old pixels hid.
void edit_modify_redraw_transparent(AppState* app);
// one object at (x, y) (null filter: the session's); with add it joins the
// selection, or a selected one is marked dropped; 1 when something was hit
int edit_pick_toggle(AppState* app, std::int32_t x, std::int32_t y, SelectionFilter* filter, int add);
// the cursor to a vertex or segment of the Add commands' open polyline
int edit_pick_snap_polyline(AppState* app, std::int32_t x, std::int32_t y, std::int32_t tolerance);
// the objects in (or, in outside mode, out of) the box; crossing mode adds those across its edge
int edit_pick_window(AppState* app, const Box* box, SelectionFilter* filter, int add);
// "Delete %d currently selected objects ?": posts delete_edits@ (operation, 1 or 0); 1 on yes
int edit_confirm_delete(AppState* app, int operation);
// the rotation angle's symbol and non-round graphic warnings: 1 to rotate
int edit_rotate_check(AppState* app);
// ==== end of select-and-modify frame

// ==== layer removal and layer list dialogs (edit/layers/)
// the layer's data removed in phases (with a flashing notice each, not in
// the quiet variant) and, without keep, the layer with every reference to
// it; never undoable: the journal is cleared. An unknown number does nothing.
int edit_layer_remove_quiet(AppState* app, int number, int keep);
// LAYERCOPYTO_DLG: setcoplayer@ (layer, 1) posted for every row ticked; 1 on OK
int lyr_copy_to_dialog(AppState* app);
// ADDLAYER_DLG: the number of new layers typed, 0 on Cancel
int lyr_add_dialog(AppState* app, plat::HWND owner);
// ==== end of layer removal

// ==== change command frames (edit/change/)
// the nearest admitted object toggled in the selection, within the pick
// distance; nonzero when something was picked
int chg_pick_near(AppState* app, std::int32_t x, std::int32_t y, int snap, SelectionFilter* filter);
// the admitted objects in the box (with those crossing it in crossing mode)
// added to the selection and highlighted; nonzero when something was added
int chg_pick_area(AppState* app, const Box* box, SelectionFilter* filter);
// every text item of the list from first on gets a copy of the text (the old
// strings journalled with the owner), its box recomputed
struct Component;
int cmp_text_items_set(AppState* app, Component* owner, Item* first, const char* text);
// The drill edit record of the Symbol editor's drill changes is the frame's
// symbol-drill settings: a hit's spec and plating word, or a sequence's two
// specs, plated flag and hit count (the other words are left alone).
struct SymDrillSeq;
struct SymDrillHit;
struct SymDrillSettings;
int drill_seq_to_record(SymDrillSeq* seq, SymDrillSettings* record);
int drill_hit_to_record(SymDrillHit* hit, SymDrillSettings* record);
int drill_record_to_seq(const SymDrillSettings* record, SymDrillSeq* seq);
int drill_record_to_hit(const SymDrillSettings* record, SymDrillHit* hit);
// the first selected drill sequence or hit copied into the record
int drill_edit_load(AppState* app);
// a text item given the current text style: the aperture follows a change
// between stroke and TrueType fonts, a fitted style moves the second point
// to the stroked length (a multi-line text is refused with a box); 0 when
// nothing changed
int txt_apply_current_style(AppState* app, Item* item);
// ==== end of change command frames

// ==== delete, move to layer, copy to layers (edit/modify/mod_layers.cpp)
// delete_edits@ (operation 4 or 11, apply 1 or 0): a confirmed deletion
// carried out, or a cancelled one turned into the previous selection
int edit_delete_selection(AppState* app, int operation, int apply);
// movetolayer@: the selection moved to the layer of that number
int edit_move_to_layer(AppState* app, int layer_number);
// setcoplayer@ (layer number, on): the copy-target list, ascending, repeats kept
struct CopyTarget {
    CopyTarget* next;
    std::int32_t layer;  // layer number
};
int edit_copy_target_set(AppState* app, int layer_number, int on);
int edit_copy_targets_clear(AppState* app);
// copy_to_layer@: the selection copied to every layer of the copy-target list
int edit_copy_to_layers(AppState* app);
// ==== end of delete, move to layer, copy to layers

// ==== spin image, CAP to polygons (edit/modify/mod_spin.cpp)
// command 389: each click turns a step image by 90 degrees
int edit_spin_image(AppState* app, int x, int y, int event);
// command 378: the Cap editor's custom aperture into polygons
int edit_cap_to_polygons(AppState* app);
// ==== end of spin image

// ==== find (edit/find/)
// the view widened and centred to show the whole selection; 1 when it changed
int edit_find_show_selection(AppState* app);
// Each find draws the old result normal, selects every match highlighted
// and shows them. findpart@ (1 by designator, 0 by device name; blank ones
// read NOREFDES and NODEVNAME), findnet@ (an unknown net keeps the old
// result), findcpin@ (vias and pins of the current padstack), findfpin@ (the
// Part editor's footprint), findsymbol@ (the panel's instances of a symbol)
int edit_find_part(AppState* app, int by_refdes, const char* text);
int edit_find_net(AppState* app, const char* name);
int edit_find_padstack(AppState* app);
int edit_find_footprint_pin(AppState* app, const char* name);
int edit_find_symbol(AppState* app, const char* name);
// the Find command (510-514, 572, 573): the find kind 1 D-code, 2 pin, 3
// padstack, 4 part, 5 net, 50 symbol, 58 step image
int edit_find_command(AppState* app, int x, int y, int event, int kind);
// the current D-code's objects selected and highlighted; show moves the view
int edit_find_dcode(AppState* app, int show);
// the modeless choosers FINDPART_DLG and FPINSELECT_DLG (window, null when
// not opened) and FINDSYMBOL_DLG (1 when opened)
plat::HWND edit_find_part_dialog(AppState* app);
plat::HWND edit_find_pin_dialog(AppState* app);
int edit_find_symbol_dialog(AppState* app);
void edit_find_symbol_dialog_close(AppState* app);
// ==== end of find

// ==== origin changes (edit/origin/origin.cpp)
// change_origin@ (CAM and NC editors): all data moved by (-dx, -dy), the
// journal cleared; refused with a message when data would leave the space
int mc_change_origin(AppState* app, int dx, int dy);
// change_gridorg@: the current editor's grid origin
int mc_change_gridorg(AppState* app, int x, int y);
// CHANGEORIGINDATUMDLG: 1 and the typed pair on OK
int origin_datum_dialog(AppState* app, DbPoint* point);
// ==== end of origin changes

// ==== coordinate entry (edit/coord/coord_entry.cpp)
// COORD_DLG opened (or raised) with the X field focused
int coord_window_open(AppState* app);
// the texts of the open window shown again for its mode
int coord_window_refresh(AppState* app);
// the session's current point moved (the relative-origin marker follows)
int coord_set_current_point(AppState* app, std::int32_t x, std::int32_t y);
// the current point becomes the previous one, then the point the current one
int coord_new_point(AppState* app, std::int32_t x, std::int32_t y);
// the relative-origin marker drawn (4) or erased (6) while the window is relative
int coord_marker(AppState* app, std::int32_t x, std::int32_t y, int mode);
// a field's text: [blanks] ['@'] [sign] digits with one '.' [blanks]
int coord_syntax_ok(const char* text);
// the field's value (plus the current point when relative) within +-1430 mm
int coord_range_ok(AppState* app, int field, const char* text);
int coord_validate_field(AppState* app, int field);
// both fields in database units; the failing field's id when one fails
int coord_read_point(AppState* app, DbPoint* out, int* failed);
// ==== end of coordinate entry

// ==== selection modes and edit settings (edit/select/sel_modes.cpp)
// Mode commands 350-354 (state, finish): finish 1 erases and redraws the
// feedback around the change and ends the command.
int edit_mode_group_toggle(AppState* app, int finish);     // 350 edit_group@
int edit_mode_multiple_toggle(AppState* app, int finish);  // 351 edit_multiple@
int edit_mode_cross_toggle(AppState* app, int finish);     // 352 edit_cross@
int edit_mode_outside(AppState* app, int finish);          // 353 edit_outside@
int edit_mode_inside(AppState* app, int finish);           // 354 edit_inside@
// one bit each, changed only when it differs
int edit_mode_multiple_on(AppState* app);
int edit_mode_multiple_off(AppState* app);
int edit_mode_cross_on(AppState* app);
int edit_mode_cross_off(AppState* app);
int edit_mode_group_on(AppState* app);
int edit_group_mode_off(AppState* app);
// leaves window mode when the mode bits are exactly the window bit
int edit_mode_group_only_off(AppState* app);
// macro commands of the edit switches (on 1 or 0), set with the running
// command set aside: seteditdraw@, seteditflash@, seteditvia@, seteditcmp@,
// seteditdrill@, seteditmill@
int mc_seteditdraw(AppState* app, int on);
int mc_seteditflash(AppState* app, int on);
int mc_seteditvia(AppState* app, int on);
int mc_seteditcmp(AppState* app, int on);
int mc_seteditdrill(AppState* app, int on);
int mc_seteditmill(AppState* app, int on);
// polygon and text bits of the edit-class mask, NC path mask bits
int filter_set_object_bit(AppState* app, int mask, int on);
int filter_set_path_bit(AppState* app, int mask, int on);
// setbydcode@, setbytoolref@, setbytabid@: the range texts (79 characters kept)
int filter_set_dcodes(AppState* app, const char* text);
int filter_set_toolrefs(AppState* app, const char* text);
int filter_set_tabids(AppState* app, const char* text);
// addprevious@: arms add-previous for the resumed modify command
int mc_addprevious(AppState* app);
// setcopies@; setrotationangle@ and setrot100angle@ (hundredths of a degree);
// setturn100angle@; setmirroraxis@ (1 vertical); setmovecontrol@
int mc_setcopies(AppState* app, int count);
int mc_setrotationangle(AppState* app, int hundredths);
int mc_setturn100angle(AppState* app, int hundredths);
int mc_setmirroraxis(AppState* app, int axis);
int mc_setmovecontrol(AppState* app, int value);
// select all of the editor's data extents (edit_selectall@) or of the whole
// coordinate space (edit_selectall2@, key A) for the running command
int edit_select_all(AppState* app);
int edit_select_all_space(AppState* app);
int mc_edit_selectall(AppState* app);
int mc_edit_selectall2(AppState* app);
// the current D-code's objects (NC editor: the current tool's data of the
// current layer) drawn in a mode: 4 highlighted, 0 normal
void edit_hilite_dcode_draw(AppState* app, int mode);
// the highlight switch: hilite_dcode@, Hilite_dcode_on@, Hilite_dcode_off@
int edit_hilite_dcode_toggle(AppState* app);
int edit_hilite_dcode_on(AppState* app);
int edit_hilite_dcode_off(AppState* app);
int mc_hilite_dcode(AppState* app);
int mc_Hilite_dcode_on(AppState* app);
// Panel editor: the current step image highlighted
int edit_hilite_step_image(AppState* app);
// ==== end of selection modes

// ==== vertex edit trials (edit/modify/vertex_trials.cpp)
struct VertexNode;
// kind, owner list (word 1) and item (word 2) of kinds 1, 9, 10, 30-34; the
// vertex and its ring (for void kinds also the void); 0 for other kinds
int edit_vertex_ref_decode(ItemRef* ref, int* kind, ListHead** layer, Item** item, Item** hole, ListHead** ring,
                           VertexNode** vertex);
// a reference to a polygon (kind 1) or to its outline, vertices or voids (30-34)
int edit_vertex_ref_is_polygon(ItemRef* ref);
// replaces *ref by a reference into a scratch copy of its polygon (a list of
// its own, the same marks); nothing for other references; 0 when a step fails
int edit_vertex_trial_copy(AppState* app, ItemRef** ref);
// removes the marked vertices from the ring (journalled); with fewer than two
// left the item is deleted
int edit_vertex_delete_marked(AppState* app, ListHead* layer, Item* item, Item* hole, ListHead* ring);
// 1 when deleting the marked vertices (or inserting a vertex at the command's
// current point after the selected one) leaves a valid polygon; the checks'
// message otherwise; nothing of the trial is journalled
int edit_vertex_delete_check(AppState* app);
int edit_vertex_add_check(AppState* app);
// ==== end of vertex edit trials

// ==== join segments (edit/lines/join.cpp)
// Lines of one layer and D-code whose ends meet within the tolerance
// (database units) become one line item per chain. The silent join: lines
// only, no question about nets, meters "Gathering Lines to Join" and "Join:
// Joining lines . . ." with progress; no undo step of its own. Afterwards the
// list holds the references of the lines that joined no chain, then one
// reference (kind 1) per new line. 0 when the gathering was cancelled
// (nothing joined, every mark cleared).
int join_lines(AppState* app, ListHead* list, std::int32_t tolerance, int progress);
// the same with the given meter titles, and with each seed's aperture width
// as the tolerance when fixed is 0
int join_lines_collect(AppState* app, ListHead* list, int fixed, std::int32_t tolerance, int progress,
                       const char* gather_title, const char* join_title);
int join_segs_command(AppState* app, int x, int y, int event);  // command 341
int join_ok(AppState* app);      // join_ok@ (10706): every chain joined in one undo step
int join_cancel(AppState* app);  // join_cancel@ (10707): every chain dropped
int join_reject(AppState* app);  // join_reject@ (10708): the last chain dropped
// ==== end of join segments

// ==== segments to arcs (edit/lines/segs_to_arcs.cpp; the arc finder in
// ==== edit/lines/arc_finder.h)
// the arc type of the conversions: 0 circumscribed, 1 inscribed, 2 closest
int s2a_arc_type();
// set_arc_conv_type@ (10300): the type, shown on the toolbar's button 1184
int s2a_set_arc_type(AppState* app, int type);
// edit_segments_to_arcs@ (10299): the selected lines joined (2 mil) and
// converted in one undo step, taken back when the conversion is cancelled;
// the selection is released
int s2a_convert_selection(AppState* app, int type);
// the lines of the list converted under the meter "Segment->Arcs"; the
// tolerance is the given one, or (fixed 0) a fortieth of each line's largest
// aperture size. 0 when cancelled. Converted lines' references are emptied.
int s2a_convert_lines(AppState* app, ListHead* list, int type, int fixed, std::int32_t tolerance);
// a layer's lines joined and converted with the tolerance, then its
// continuing arcs merged and line vertices on an arc's circle absorbed
int s2a_convert_layer(AppState* app, LayerRec* layer, int type, std::int32_t tolerance);
int s2a_command(AppState* app, int x, int y, int event);  // command 379
// ==== end of segments to arcs

// ==== pin sequence and pin labels (edit/symbol/pin_sequence.cpp)
struct TextStyle;
// The pin name advanced in place: a leading number grows by one and the rest
// stays (1A gives 2A), else the text from the first digit becomes that
// number plus one (A9B gives A10); no digit: unchanged (0). Cut to size - 1
// characters.
int pin_name_increment(char* name, int size);
// the pin named so (cut to the 7 characters of a pin name); the footprint's
// pin that bore the name (case ignored) takes the pin's old one
int cln_pin_rename_swap(AppState* app, CompPin* pin, const char* name);
// command 314 (Part editor, Edit > Change > Pin Number)
int cln_pin_sequence_command(AppState* app, int x, int y, int event);
// the name the next click gives
const char* cln_pin_sequence_name();
// the label style: the current attributes without aperture or width, the
// design's text settings in the simple font, 20 pixels high, centred
int pin_label_style(AppState* app, DrawAttr* attr, TextStyle* style);
// the text at the point in highlight (exclusive-or) mode: drawn twice it is gone
int pin_label_draw(AppState* app, std::int32_t x, std::int32_t y, const char* text);
// ==== end of pin sequence

// set_ipc_cr@ (10176): the IPC record-end switch stored as given (0 pads
// records to 80 columns, others end them with a line end); the current
// editor's design is marked modified (edit/ipc_cr.cpp)
int pref_set_ipc_cr(AppState* app, int value);

// ==== data analysis (edit/analysis/)
// resets the eleven result records (at start-up and before each run)
void ana_results_reset();
inline void anl_results_reset() { ana_results_reset(); }
// analyze_data_do_pitch@, _space@, _annular@, _drilltoline@: store flag != 0
// and return it; the options last for the program run
int ana_set_do_pitch(int flag);
int ana_set_do_space(int flag);
int ana_set_do_annular(int flag);
int ana_set_do_drilltoline(int flag);
// analyze_data@ (everything), analyze_data_in_box@ (objects inside or touching
// the box from lower-left (x1, y1) to upper-right (x2, y2), taken as given)
// and analyze_data_out_box@ (objects not wholly inside)
int ana_run_whole(AppState* app);
int ana_run_in_box(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
int ana_run_out_box(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// ==== end of data analysis
// chamfer and fillet settings for the program run (edit/corner/)
int corner_set_backoff(AppState* app, std::int32_t value);
int corner_set_radius(AppState* app, std::int32_t value);
int corner_set_min_angle(AppState* app, std::int32_t value);
int corner_set_max_angle(AppState* app, std::int32_t value);
// RGB of palette entry 0..15; entry 0's colour out of range
std::uint32_t clr_palette_color(int index);
// the colour chooser "Colors for Draws|Flashes on Layer %d" (number + 1,
// kind 0 draw, 1 flash): palette index 0..15, -1 no change, -2 hide,
// another negative value show
// ==== palette files, distinct colours and the colour picker (edit/palette/)
// the palette index of the (|n| mod 16 + 1)-th most prominent colour
int clr_pick_distinct(int n);
// "Color_01".."Color_16" of "Colors" written as "%06lX"
int clr_palette_save_ini();
// "Colors for Draws|Flashes on Layer %d" in one static buffer
const char* clr_layer_title(int layer_number, int draws);
// savecolors@: the 100-byte palette file, written whole or not at all (a
// failure is reported and keeps the old file); loadcolors@: 1 when loaded
int clr_palette_save_file(const char* path);
int clr_palette_load_file(const char* path);
// File > Setup > Colors (command 166)
int clr_setup_colors(AppState* app);
// COLOR_DLG (COLOR_DLG2 when both flags are 3): 0..15 the colour clicked, -1
// Cancel, -2 Hide, -3 Show; show state 0 hidden, 1 shown, 3 no button; a
// flag 3 hides Save or Load; at null: centred
int clr_pick_dialog_ex(AppState* app, plat::HWND parent, const plat::POINT* at, int show_state, int save_flag,
                       int load_flag, const char* title);
int clr_pick_dialog(AppState* app, plat::HWND parent, const plat::POINT* at, int show_state, const char* title);
int clr_pick_dialog_nohide(AppState* app, plat::HWND parent, const plat::POINT* at, const char* title);
int clr_pick_dialog_plain(AppState* app, plat::HWND parent, const plat::POINT* at, const char* title);
// ==== end of palette
inline int clr_choose_dialog(AppState* app, plat::HWND owner, int layer_number, int kind, int visible)
{
    return clr_pick_dialog(app, owner, nullptr, visible ? 1 : 0, clr_layer_title(layer_number, kind == 0));
}
// ADDLAYER_DLG: the number of layers to add, below 1 for none
inline int edit_add_layers_dialog(AppState* app, plat::HWND owner) { return lyr_add_dialog(app, owner); }
// "Color_01".."Color_16" of section "Colors" into the palette
int colors_read();
// The palette: set one colour (index outside 0..15 ignored), push a copy on
// the palette stack, pop it back (nothing when empty), read the settings
// file's "Colors" keys; reset_default restores the built-in colours and
// empties the stack.
void clr_palette_set(int index, std::uint32_t colour);
int clr_palette_push();
int clr_palette_pop();
int clr_palette_load_ini();
void clr_palette_reset_default();
// probe definition chosen for test points; 0 or less for none
int current_probe_id();
// the editing commands' overlay while the highlight is on: the current
// D-code's data (NC editor: the current tool's; Panel editor: the found step
// image) highlighted; 0 when nothing was drawn (highlight off, Part or Cap
// editor)
int edit_overlay_draw(AppState* app);
// "LAYERCOPYTO_DLG"; 1 when destination layers were chosen
inline int layer_copy_dialog(AppState* app) { return lyr_copy_to_dialog(app); }
// The angle lock (the session's ortho mode: 0 "L90", 1 "L45", 2 "L0"):
// the point (x, y) held to the lines through the anchor. 90: the vertical
// point when the point is farther vertically, else (ties too) the horizontal
// one; 45: the diagonal of the point's quadrant unless the axis is nearer.
int angle_lock_90(std::int32_t x, std::int32_t y, std::int32_t anchor_x, std::int32_t anchor_y, DbPoint* out);
int angle_lock_45(std::int32_t x, std::int32_t y, std::int32_t anchor_x, std::int32_t anchor_y, DbPoint* out);
// by the session's lock; kept as the session's constrained point
DbPoint angle_lock_point(AppState* app, std::int32_t anchor_x, std::int32_t anchor_y, std::int32_t x,
                         std::int32_t y);
// an X at the database origin when it is in sight
void draw_origin_cross(AppState* app);
// the current step image highlighted
int stepimage_highlight_draw(AppState* app);
// commands 1271-1274: chamfer (chamfer 1) or fillet of line vertices (nc 0)
// or NC mill path points (nc 1) (edit/corner/)
int corner_command(AppState* app, int x, int y, int event, int nc, int chamfer);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// the reference-point commands: anchor (253), border (267), symbol drill
// sequence (229); tooling points of a kind: 1 alignment pin (1168), 2 mill
// origin (255), 3 drill origin (256)
int add_anchor_cmd(AppState* app, int x, int y, int event);
int add_border_cmd(AppState* app, int x, int y, int event);
int add_drill_sequence_cmd(AppState* app, int x, int y, int event);
int add_tooling_point_cmd(AppState* app, int x, int y, int event, int kind);
inline int cmd_add_anchor(AppState* app, int x, int y, int event) { return add_anchor_cmd(app, x, y, event); }
inline int cmd_add_border(AppState* app, int x, int y, int event) { return add_border_cmd(app, x, y, event); }
inline int cmd_add_drill_sequence(AppState* app, int x, int y, int event)
{
    return add_drill_sequence_cmd(app, x, y, event);
}
inline int cmd_add_origin_marker(AppState* app, int x, int y, int event, int kind)
{
    return add_tooling_point_cmd(app, x, y, event, kind);
}
// command 250
int cmd_add_pin(AppState* app, int x, int y, int event);
// command 952
int cmd_add_poly_pouring(AppState* app, int x, int y, int event);
// command 208
int cmd_add_polygon(AppState* app, int x, int y, int event);
// command 259
int cmd_add_polygon_alt(AppState* app, int x, int y, int event);
// command 951
int cmd_add_pouring(AppState* app, int x, int y, int event);
// command 266
int cmd_add_step_image(AppState* app, int x, int y, int event);
// command 265
int cmd_add_symbol(AppState* app, int x, int y, int event);
// command 231
int cmd_add_symbol_border(AppState* app, int x, int y, int event);
// command 230
int cmd_add_symbol_drill(AppState* app, int x, int y, int event);
// command 1169
int cmd_add_testpt(AppState* app, int x, int y, int event);
// commands 202, 219
int cmd_add_via(AppState* app, int x, int y, int event);
// command 200
int cmd_add_wire(AppState* app, int x, int y, int event);
// Clear silkscreen (edit/silk/): the silkscreen layer copied as line strings
// onto a new graphic layer "silk.gbr" and its lines cut back from the mask
// layer's flashes (those the D-code range text passes; none: all) by the
// clearance, stubs not longer than the minimum dropped; not undoable. 0 when
// a layer is missing or has no extents (the stroked copy stays). Commands
// 1027 and 1028 open CHECK_SILK_DLG or CHECK_SOLD_DLG unless a macro plays.
int silk_clear(AppState* app, int silk_layer, int mask_layer, std::int32_t clearance, std::int32_t stub,
               const char* filter);
int silk_check_command(AppState* app);
// Draw to Border (command 621, edit/drawconv/): picked lines and arcs chained
// into the design's one-up border. brd_set_border (Draw2Border_Set_Border@,
// the offset in database units) stores the closed chain grown by the offset
// and finishes; brd_finish (Draw2Border_Cancel@) only finishes. The outline
// of a vertex list grown by the offset is appended to out: 1 when the offset
// could be applied, else 0 and the vertices as they are. The offset lasts
// for the program run; the chain is the command's current outline.
int brd_command(AppState* app, int x, int y, int event);
int brd_set_border(AppState* app, std::int32_t offset);
int brd_finish(AppState* app);
int brd_offset_outline(AppState* app, ListHead* vertices, ListHead* out, std::int32_t offset);
std::int32_t brd_offset();
ListHead* brd_chain();
inline int cmd_util_draw2border(AppState* app, int x, int y, int event) { return brd_command(app, x, y, event); }
// Draw to Raster Polygon (command 663, edit/drawconv/): groups of the draws
// of stroked areas, each replaced by solid polygons with voids, the union of
// its shapes. draw2raster_ok@ converts every group (1 when all converted; a
// failure drops that group and the later ones), draw2raster_cancel@ drops
// every group, draw2raster_reject@ the last one. The union comes from the
// rule front end; d2r_set_union puts another in its place (null: the rule
// front end's again) and returns the one before.
int d2r_command(AppState* app, int x, int y, int event);
int d2r_convert_all(AppState* app);
int d2r_cancel(AppState* app);
int d2r_reject(AppState* app);
int d2r_group_count();
using D2rUnionFn = ListHead* (*)(AppState* app, ItemRef* first, std::int32_t grow, const char* title);
D2rUnionFn d2r_set_union(D2rUnionFn fn);
inline int cmd_util_draw2raster(AppState* app, int x, int y, int event) { return d2r_command(app, x, y, event); }
int sold_check_command(AppState* app);
inline int cmd_analysis_silk_to_solder_spacing(AppState* app) { return silk_check_command(app); }
inline int cmd_analysis_solder_mask_to_trace_spacing(AppState* app) { return sold_check_command(app); }
// commands 1100, 1101, 1102, 1103
int cmd_bn_add_fixture_item(AppState* app, int x, int y, int event, int arg);
// command 342
int cmd_break_vertex(AppState* app, int x, int y, int event);
// commands 331, 332, 980
int cmd_cap_change_property(AppState* app, int x, int y, int event, int arg);
// command 857
int cmd_cap_settings_line(AppState* app);
// commands 313, 315, 317, 1116, 1117
int cmd_change_item_property(AppState* app, int x, int y, int event, int arg);
// commands 310, 311, 312
int cmd_change_name_text(AppState* app, int x, int y, int event, int arg);
// command 348
int cmd_change_partpins(AppState* app, int x, int y, int event);
// command 320
int cmd_change_sector(AppState* app, int x, int y, int event);
// command 328
int cmd_change_text(AppState* app, int x, int y, int event);
// command 330
int cmd_change_text_contents(AppState* app, int x, int y, int event);
// command 343
int cmd_change_text_font(AppState* app, int x, int y, int event);
// command 329
int cmd_change_text_style(AppState* app, int x, int y, int event);
// command 349
int cmd_change_variable_text(AppState* app, int x, int y, int event);
// command 383
int cmd_edit_change_drill_seq(AppState* app, int x, int y, int event);
// command 323
int cmd_edit_change_origin_datum_coordinate(AppState* app, int x, int y,
                                            int event);
// command 384
int cmd_edit_change_symbol_drill(AppState* app, int x, int y, int event);
// command 322
int cmd_edit_chg_grdorgn(AppState* app, int x, int y, int event);
// command 321
int cmd_edit_chg_orgn(AppState* app, int x, int y, int event);
// command 325
int cmd_edit_layers_remove(AppState* app, int event);
// command 327: Scale Layer (LAYERSCALE_DLG, posts edit_scale@); no dialog
// while a macro plays
int cmd_edit_layers_scale(AppState* app, int event);
// Layer copies (edit/layers/lyr_scale.cpp). Everything on the source layer
// (pads, drawn items, NC paths) copied onto the target with every point p
// mapped to (round(p.x sx) + ox, round(p.y sy) + oy), halves away from zero;
// apertures, widths and text sizes kept, radii scaled by sx; circles and
// arcs under unequal scales become line strings (reported once). Not
// undoable: the journal is suspended and cleared. Layers by number, made
// when missing; the target is switched on. 0 when refused: the same layer,
// or a result outside +-715,000,000 (nothing copied; a message says why).
int lyr_copy_scaled(AppState* app, int source, int target, double sx, double sy, std::int32_t ox, std::int32_t oy);
// pads and drawn items only, unscaled; a reference per copy appended to refs
// (when given)
int lyr_copy_pads_items(AppState* app, LayerRec* target, LayerRec* source, ListHead* refs);
// the same into a new reference list, which it returns
ListHead* lyr_copy_collect(AppState* app, LayerRec* target, LayerRec* source);
int lyr_copy_offset(AppState* app, int source, int target, std::int32_t ox, std::int32_t oy);
// an unscaled copy whose circles, arcs and texts on the target are then
// replaced by line strings and strokes
int lyr_copy_stroked(AppState* app, int source, int target);
// command 166
int cmd_file_setup_colors(AppState* app);
// command 324
int cmd_layer_align(AppState* app, int x, int y, int event);
// command 704
int comp_editor_command(AppState* app);
// command 1023
int cmd_util_copper(AppState* app);
// ==== Draw to Symbol (edit/symbol/draw_to_symbol.cpp): picked drawn data
// copied into a symbol of the design's list, centred on the middle of its
// extents. Command 620; Draw2SymDo@ (11111) and Draw2SymCancel@ (11112).
// Treatments are the destination scopes 1..4 of the copies.
int cln_draw2sym_command(AppState* app, int x, int y, int event);
// the symbol named emptied (or appended), filled from the selection, given
// the spacing (database units) and type; the selection released
int cln_draw2sym_do(AppState* app, int treatment, std::int32_t spacing, int type, const char* name);
int cln_draw2sym_cancel(AppState* app);
// a non-empty list drawn normally, unmarked and released
int cln_draw2sym_release(AppState* app, ListHead* list);
// the references copied, moved by minus the middle of their extents: items
// and pads onto the symbol layers of their layer's type, flashes of pins,
// vias and components on every layer that is On, NC vertices as drill hits
int cln_draw2sym_copy(AppState* app, ListHead* selection, int treatment, ListHead* items, ListHead* pads,
                      ListHead* drills);
// command 1029
int cmd_util_panelcopper(AppState* app);
// command 688: C2LYR_DLG, then "conv_composite2layer@" (composite, target)
int cmd_utilities_composite_to_layer(AppState* app);
// command 687: COMPO2LYR_DLG, then "composite2layer@" (composite, target, 0)
int cmd_utilities_convert_composite(AppState* app);
// COMPO2LYR_DLG's remembered composite and target back to none (a new job)
void comp_to_layer_choice_reset();
// Area fill around the point on the active layer: the copper of other nets
// (not the named net's; "" none) that encloses it, found in a raster of the
// view, becomes the border of a pour with the polygon settings. 0 poured;
// 1 no closed border around the point ("Border not closed..."); 2 no outline
// could be built or the pour was cancelled ("Border not Found").
struct PolyFillState;
int areafill_pour(AppState* app, const char* net_name, const PolyFillState* settings, std::int32_t x,
                  std::int32_t y);
// macro command 10084
int edit_layer_remove(AppState* app, int a1, int flag);
// macro command 10581
int mc_10581(int a1);
// macro command 11081
int mc_add_symbinst_turn(AppState* app);
// macro command 10354
int mc_AddVia_Cancel(AppState* app);
// macro command 10355
int mc_AddVia_Ok(AppState* app, int a1, int a2);
// macro command 10515: the side of new alignment pins (1 top, 2 bottom, 3 thru)
int align_point_side_set(int side);
inline int mc_alignpt_side(int side) { return align_point_side_set(side); }
// macro command 10640
int mc_bn_change_pin_def(AppState* app, void* rec, int a1);
// macro command 10607
int mc_change_font(AppState* app, int a1, int a2, const char* text);
// macro command 10580
int mc_composite2layer(AppState* app, int a1, int a2, int a3);
// macro command 10961
int mc_conv_composite2layer(AppState* app, int a1, int a2);
// macro command 10159
int mc_copper(AppState* app, int a1, int a2, int a3, int a4);
// macro command 11094
int mc_DrillSeqEditDo(AppState* app);
// macro command 10281
int mc_edcap_end(AppState* app, int a1);
// macro command 10278
int mc_edcap_set(AppState* app, int field, int a1);
// macro command 10077
int mc_edit_chgdcode(AppState* app, int a1);
// macro command 11114
int mc_edit_chgdestlyr(AppState* app, int a1);
// macro command 10076
int mc_edit_chgpadstk(AppState* app, int a1);
// macro command 10998
int mc_edit_chgpartpins(AppState* app, int a1);
// macro command 10078
int mc_edit_chgtext(AppState* app, const char* text);
// macro command 10390
int mc_edit_chgtext_clearsel(AppState* app);
// macro command 10389
int mc_edit_chgtext_contents(AppState* app, const char* text);
// macro command 10388
int mc_edit_chgtext_style(AppState* app);
// macro command 10037
int mc_edit_compo(AppState* app, int a1, int a2, int a3, int a4,
                  const char* text);
// macro command 10039
int mc_edit_compo_bkg(AppState* app, int a1, int a2);
// macro command 10074
int mc_edit_devname(AppState* app, const char* text);
// macro command 10289, 10290, 10641, 10643, 11115
int mc_edit_dialog_cancel(AppState* app);
// macro command 10075
int mc_edit_netname(AppState* app, const char* text);
// macro command 10073
int mc_edit_refdes(AppState* app, const char* text);
// macro command 10104 "edit_scale@": source, target, x and y percent x
// 1,000,000 (signs dropped)
int mc_edit_scale(AppState* app, int source, int target, int x_percent, int y_percent);
// macro command 10080
int mc_edit_sectorize(AppState* app);
// macro command 10083
int mc_layer_align_end(AppState* app, int ok);
// macro command 10440
int mc_loadcolors(const char* text);
// macro command 10377
int mc_panelcopper(AppState* app, int a1, int a2, int a3, int a4);
// macro command 10161
int mc_report_copper_print(AppState* app, int a1, int a2, int a3, int a4);
// macro command 10160
int mc_report_copper_save(AppState* app, int a1, int a2, int a3, int a4,
                          const char* text);
// macro command 10396
int mc_report_panelcopper_print(AppState* app, int a1, int a2, int a3, int a4);
// macro command 10395
int mc_report_panelcopper_save(AppState* app, int a1, int a2, int a3, int a4,
                               const char* text);
// macro command 10177
int mc_reset_composite(AppState* app, int a1);
// macro command 10441
int mc_savecolors(const char* text);
// macro command 10901
int mc_set_compositemirrorstate(AppState* app, int a1, int a2);
// macro command 10905
int mc_set_compositenegativestate(AppState* app, int a1, int a2);
// macro command 10304
int mc_set_pintype(AppState* app, int a1);
// macro command 10038
int mc_setcompo(AppState* app, int a1);
// macro command 10169: sets the net-name buffer that Add Wire and the pour
// commands share (at most 15 characters kept)
int mc_setnetname(const char* text);
// The net-name buffer: a net name, or one of the two reserved texts,
// compared exactly.
constexpr char kNetNameNew[] = "[New]";    // a new net named by the next "$Net%d"
constexpr char kNetNameNone[] = "[None]";  // no net (pouring only)
const char* add_net_name_buffer();
// macro command 11093
int mc_SymDrillEditDo(AppState* app);

// Placements of symbol instances, as the data model's walks map through them.
struct EditTransform;
struct SymbolInst;
using SymInst = SymbolInst;
// the instance's placement {offset, centre, angle, mirror mode}
int sym_inst_transform(SymInst* instance, EditTransform* out);
// maps a point through the instance's placement
int sym_inst_map_point(SymInst* instance, DbPoint* point);
// Selection filter services the pick handlers and the attribute command use.
// The filter's tests and layer lists (edit/filter_query.cpp).
// the enable byte of kind 1..70, 0 outside
int edit_filter_kind_flag(AppState* app, SelectionFilter* filter, int kind);
// the byte is 1; 13 also with 14, 23 also with 24 or 25, 33 also with 34
int edit_filter_kind_enabled(AppState* app, SelectionFilter* filter, int kind);
// 1 for a D-code without a valid aperture-table index, else its flag is 1
int edit_filter_dcode_selected(AppState* app, SelectionFilter* filter, int dcode);
// the draw-layer list (filled from the displayed layers) and the flash-layer
// list (pads, vias, pins, NC data); null or 0 for a null filter or layer
LayerRec* edit_filter_first_draw_layer(SelectionFilter* filter);
LayerRec* edit_filter_next_draw_layer(SelectionFilter* filter, LayerRec* layer);
int edit_filter_has_draw_layer(SelectionFilter* filter, LayerRec* layer);
LayerRec* edit_filter_first_flash_layer(SelectionFilter* filter);
LayerRec* edit_filter_next_flash_layer(SelectionFilter* filter, LayerRec* layer);
int edit_filter_has_flash_layer(SelectionFilter* filter, LayerRec* layer);
// adds (on) or removes a layer in both lists
int edit_filter_set_layer(AppState* app, SelectionFilter* filter, LayerRec* layer, int on);

// ---- read by the macro language's system variables ----------------------------
// Copper area (edit/copper/): a computation for the layers that are on or
// the current composite (the panel form: one-up x step images + the panel's
// own copper), output mode 0 show, 1 save to the file, 2 print. Refused
// (resolution below 1, a tile of 2001 pixels or more, a composite without a
// layer) or failed (no memory, cancelled) runs say so in a box and set the
// last total to 0. Results 0 done, 1 refused or failed.
int copper_run(AppState* app, std::int32_t resolution, std::int32_t side, int drill, std::int32_t thickness, int mode,
               const char* file);
int panelcopper_run(AppState* app, std::int32_t resolution, std::int32_t side, int drill, std::int32_t thickness,
                    int mode, const char* file);
// A layer's flashes and then its other items (its solid polygons come as
// stamps) drawn into the bitmap's window with the polarity (1 dark, -1
// clear), under a progress meter counted by items: while items per update is
// below the total, every (items per update + 1)-th item adds that many to
// the items drawn and shows start + share x drawn / total percent. 0, 2 when
// memory ran out, 9 when the meter was cancelled (the drawing stops).
struct RasterBitmap;
struct RasterMeter {
    long total;           // items of the source
    long drawn;           // items counted into updates
    long since_update;    // items since the last update
    long per_update;      // items between updates
    long frames;          // frames to draw
    long frames_done;
    long start_percent;   // the percentage when the frame began
    long share;           // percent one frame is worth
    char title[128];
};
int copper_draw_layer(AppState* app, LayerRec* layer, int polarity, RasterBitmap* raster, RasterMeter* meter);
// the same over the panel's own flashes and items
int panelcopper_draw_layer(AppState* app, LayerRec* layer, int polarity, RasterBitmap* raster, RasterMeter* meter);
// the total of the last computation ("copperarea!") and the last shown request
double copper_last_total();
inline double copper_area_last() { return copper_last_total(); }
void copper_last_request(std::int32_t* resolution, std::int32_t* side, std::int32_t* drill,
                         std::int32_t* thickness);
// One measure of the last data analysis.
constexpr int kAnalysisMinTrace = 0, kAnalysisMinLine = 1, kAnalysisMinPadRound = 2,
              kAnalysisMinPadSmt = 3, kAnalysisMinPadSmtWidth = 4, kAnalysisMinPadSmtLength = 5,
              kAnalysisMinPadSmtArea = 6, kAnalysisMinSmtPitch = 7, kAnalysisMinSpacing = 8,
              kAnalysisMinAnnularRing = 9, kAnalysisMinDrill2Trace = 10, kAnalysisMinDrill = 11;
struct NetRec;
struct AnalysisResult {
    std::int32_t valid;
    std::int32_t aperture;           // aperture-table index, -1 none
    std::int32_t x1, y1, x2, y2;     // database units
    std::int32_t size;               // database units
    LayerRec* layer;
    NetRec* net;
    std::int32_t tool_ref;           // the smallest drill's tool
};
// 1 and the record of the measure; 0 (and a cleared record) when none.
int analysis_result(int measure, AnalysisResult* out);
// Round (kind 0) and SMT (kind 1) pads counted by the last analysis.
int analysis_pad_count(int kind);
// ==== composites (edit/composites/)
// A composite is a numbered stack of layers drawn over a dark or clear
// background, each slot dark (adds its shapes) or clear (erases them). The
// design holds them in one list in ascending, unique number order; users see
// number + 1 ("C3: Inner_gnd" is number 2).
constexpr int kCompositeNameChars = 19;   // 18 characters and the NUL
constexpr int kCompositeFileChars = 260;  // the export file name, without the NUL
struct CompositeLayer {
    CompositeLayer* next;
    LayerRec* layer;        // null for an empty slot
    std::int32_t polarity;  // 1 dark, -1 clear
    std::uint32_t tag;      // the caller's word of comp_append_layer, copied with the entry
    std::int32_t slot;      // ascending and unique within the composite; gaps allowed
};
struct Composite {
    Composite* next;
    CompositeLayer* first;
    CompositeLayer* last;
    std::int32_t number;      // 0-based, unique in the list
    std::uint32_t flags;      // bit 0 export, bit 1 mirror, bit 2 negative
    std::int32_t background;  // 1 dark, -1 clear
    char file_name[kCompositeFileChars + 1];
    char name[kCompositeNameChars];  // one word: bytes outside 33..127 stored as '_'
};
struct CompositeList {
    Composite* first;
    Composite* last;
};
// The list of the design, and walking it.
CompositeList* comp_list(AppState* app);
Composite* comp_first(AppState* app);
Composite* comp_next(Composite* composite);
CompositeList* comp_list_new();
void comp_list_free_all(CompositeList* list);
// the composite of that number (the last one is tried first), null if none
Composite* comp_find(CompositeList* list, int number);
// the composite of that number, else a new one named "Composite_%d" (number
// + 1), background clear, linked in number order; null below 0
Composite* comp_get_or_create(CompositeList* list, int number);
int comp_first_number(CompositeList* list);           // -1 when empty
int comp_highest_used_number(CompositeList* list);    // -1 when no composite holds a layer
int comp_first_free_number(CompositeList* list);
// the first composite (list order) with an entry on that layer number; -1 none
int comp_number_of_layer(CompositeList* list, int layer_number);
// Fields; the "none" values are -1, "", "", 1 and 0.
int comp_number(Composite* composite);
const char* comp_name(Composite* composite);
const char* comp_file_name(Composite* composite);
int comp_background(Composite* composite);  // 1 dark, -1 clear
int comp_export_flag(Composite* composite);
int comp_mirror(Composite* composite);
int comp_negative(Composite* composite);
int comp_set_export_flag(Composite* composite, int on);
int comp_set_mirror(Composite* composite, int on);
int comp_set_negative(Composite* composite, int on);
int comp_set_background(Composite* composite, int polarity);
// the mirror flag of the composite with that number, made when missing
int comp_set_mirror_in_list(CompositeList* list, int number, int on);
int comp_mirror_of_number(CompositeList* list, int number);
// cut to 18 characters, bytes outside 33..127 stored as '_'
int comp_set_name(Composite* composite, const char* name);
int comp_set_file_name(Composite* composite, const char* name);  // cut to 260
// "C%d: %s" with number + 1 and the name; buffer of kCompositeLabelChars
constexpr int kCompositeLabelChars = kCompositeNameChars + 16;
int comp_label(Composite* composite, char* buffer);
// Labels read back: with a ':' somewhere, the first run of digits minus one,
// else -1; the _name form also copies the first word after the ':' (size
// bytes with the NUL).
int comp_parse_label(const char* text, int* number);
int comp_parse_label_name(const char* text, char* name, int size);
// Entries, kept in slot order.
CompositeLayer* comp_layer_first(Composite* composite);
CompositeLayer* comp_layer_next(CompositeLayer* entry);
int comp_layer_number(CompositeLayer* entry);    // the layer's number, -1 for none
int comp_layer_polarity(CompositeLayer* entry);  // 1 dark, -1 clear, 0 for none
int comp_layer_count(Composite* composite);
int comp_has_layers(Composite* composite);        // some entry holds a layer
int comp_is_empty(Composite* composite);          // no entry holds a layer
// 1 without entries or when the background differs from the first entry's polarity
int comp_background_differs(Composite* composite);
CompositeLayer* comp_layer_at(Composite* composite, int index);  // list order, from 0
// the entry of that slot, else a new one (no layer, dark) in slot order
CompositeLayer* comp_layer_get_or_create(Composite* composite, int slot);
// a layer replaces the slot's layer (the entry made when missing), null
// removes the entry; the number of the layer the slot held, -1 for none
int comp_set_slot_layer(Composite* composite, int slot, LayerRec* layer);
// appended with slot = last slot + 1 (1 for the first entry); the slot
int comp_append_layer(Composite* composite, LayerRec* layer, int polarity, std::uint32_t tag);
// the first entry on the layer taken out of composite `number`, the others'
// slots renumbered 0, 1, 2 ...; 0 when there was none
int comp_remove_layer(CompositeList* list, int number, LayerRec* layer);
int comp_slot_of_layer(Composite* composite, LayerRec* layer);  // -1 none
// every slot holding the layer emptied (slots kept); the number of slots.
// Called when the layer record is freed, so no composite keeps it.
int comp_forget_layer(CompositeList* list, LayerRec* layer);
// name, file name, background, export flag and entries of the source; the
// destination's mirror and negative flags stay
int comp_copy(Composite* source, Composite* destination);
void comp_free_layers(Composite* composite);
void comp_free(Composite* composite);  // the record alone
// The negative flag inverts the background and every entry's polarity
// (1 for a missing composite or entry).
int comp_effective_background(Composite* composite);
int comp_effective_layer_polarity(Composite* composite, CompositeLayer* entry);
// Composite view: on in the CAM or Panel editor while the settings' flag is
// set; apply shows the current composite's layers and makes the first of
// them current; end redraws the layer bar; off clears the flag and unchecks
// View > Composite (408).
int comp_view_active(AppState* app);
int comp_view_apply(AppState* app);
int comp_view_end(AppState* app);
int composite_view_off(AppState* app);
// composite view on for the settings' current composite, its layers shown
// and the first of them current
int comp_show_layers(AppState* app);
// frees every composite of the design; View > Composite unchecked and grey
int comp_clear_all(AppState* app);
// The macro commands' actions (edit_compo@, setcompo@, edit_compo_bkg@,
// reset_composite@, set_compositemirrorstate@, set_compositenegativestate@).
int comp_edit(AppState* app, int number, int slot, int layer_number, int polarity, const char* name);
int comp_set_current(AppState* app, int number);
int comp_set_background(AppState* app, int number, int polarity);
int comp_delete(AppState* app, int number);
int comp_set_mirror_by_number(AppState* app, int number, int on);
int comp_set_negative_by_number(AppState* app, int number, int on);
// Tables > Composites (command 704, comp_editor_command): COMPOSITE_DLG on
// private copies; OK posts the differences as composite macro commands. 1
// when a composite was added, changed or deleted.
int comp_editor_run(AppState* app, plat::HWND parent);
// ==== end of composites
// the Add Pin command derives its next pin name afresh at its next start
int addpin_name_reset(AppState* app);

// ==== Add commands: what every Add handler shares
struct DrawAttr;
struct DrawAttrEx;
// Four (or five) texts joined into one of two shared 80-character buffers,
// cut to fit; the buffer is returned.
const char* add_prompt_join(const char* a, const char* b, const char* c, const char* d);
const char* add_prompt_join5(const char* a, const char* b, const char* c, const char* d, const char* e);
// the text and " . . ." in the status line
void add_show_prompt(AppState* app, const char* text);
// Shape kinds of the aperture checks.
constexpr int kAddKindLine = 1, kAddKindRect = 2, kAddKindCircle = 4, kAddKindArc = 8;
// The aperture checks: 1 to go on, 0 when a strict check failed (the
// command is then finished). A failed lenient check warns and goes on; no
// box while a macro plays. wire: Add Wire's titles.
int add_check_regular_aperture(AppState* app, const DrawAttr* attr, int kind, int strict, int wire);
int add_check_round_aperture(AppState* app, const DrawAttr* attr, int kind, int strict, int wire);
// the attributes new items get: a copy, or in the Cap editor the Cap form
// with the toolbar width
void add_attr_copy(AppState* app, const DrawAttr* attr, DrawAttr* out);
void add_attr_cap_form(const DrawAttr* attr, DrawAttr* out, std::int32_t width);
int add_attr_differ(const DrawAttr* a, const DrawAttr* b);
int add_attrex_differ(const DrawAttrEx* a, const DrawAttrEx* b);
// the work vertex list made into a line item (one undo step), then forgotten
int add_close_polyline(AppState* app, const DrawAttr* attr, const DrawAttrEx* attrex);
// the running command's toolbar with the current width, polarity and end cap
void add_toolbar_for_command(AppState* app);

// ==== Add commands: lines, rectangles, circles and arcs
int add_line_cmd(AppState* app, int x, int y, int event);       // commands 211, 440
int add_rect_cmd(AppState* app, int x, int y, int event);       // commands 212, 441
int add_circle_cmd(AppState* app, int x, int y, int event);     // commands 213, 442
int add_circle3_cmd(AppState* app, int x, int y, int event);    // commands 214, 443
int add_arc_cmd(AppState* app, int x, int y, int event);        // commands 215, 444
int add_arc3_cmd(AppState* app, int x, int y, int event);       // commands 216, 445
int add_arctang_cmd(AppState* app, int x, int y, int event);    // commands 217, 446
inline int cmd_add_line(AppState* app, int x, int y, int event) { return add_line_cmd(app, x, y, event); }
inline int cmd_add_rectangle(AppState* app, int x, int y, int event) { return add_rect_cmd(app, x, y, event); }
inline int cmd_add_circle(AppState* app, int x, int y, int event) { return add_circle_cmd(app, x, y, event); }
inline int cmd_add_circle3pts(AppState* app, int x, int y, int event) { return add_circle3_cmd(app, x, y, event); }
inline int cmd_add_arc(AppState* app, int x, int y, int event) { return add_arc_cmd(app, x, y, event); }
inline int cmd_add_arc3pts(AppState* app, int x, int y, int event) { return add_arc3_cmd(app, x, y, event); }
inline int cmd_add_arctang(AppState* app, int x, int y, int event) { return add_arctang_cmd(app, x, y, event); }

// ==== Add commands: polygons, voids and the filled ellipse
int add_gr_poly_cmd(AppState* app, int x, int y, int event);         // commands 218, 447
int add_polyvoid_cmd(AppState* app, int x, int y, int event);        // command 223
int add_polyvoid_cir_cmd(AppState* app, int x, int y, int event);    // command 224
int add_filled_ellipse_cmd(AppState* app, int x, int y, int event);  // command 258
// "set_filledellipsesize@": full diameters (database units) and the step in
// whole degrees (1..90 or -90..-1); other values disable the command (0)
int set_filled_ellipse_size(std::int32_t x_size, std::int32_t y_size, int step);
inline int cmd_add_gr_poly(AppState* app, int x, int y, int event) { return add_gr_poly_cmd(app, x, y, event); }
inline int cmd_add_polyvoid(AppState* app, int x, int y, int event) { return add_polyvoid_cmd(app, x, y, event); }
inline int cmd_add_polyvoid_cir(AppState* app, int x, int y, int event)
{
    return add_polyvoid_cir_cmd(app, x, y, event);
}
inline int cmd_add_filledellipse(AppState* app, int x, int y, int event)
{
    return add_filled_ellipse_cmd(app, x, y, event);
}

// ==== Add commands: Add Part, and part pins onto pads and vias
struct Component;
struct FootprintDef;
// The reference designator's digit run (the first one) increased by 1 in
// place (R9 -> R10, U12A -> U13A): 1, else 0 with the text unchanged (no
// digit; the result would pass 31 characters or the number 32 bits). The
// buffer holds 32 bytes.
int refdes_increment(char* text);
// incremented while a placed part bears it and it can be; 0
int refdes_next_free(AppState* app, char* text);
// 1 (after "... Already Exists. NO Change." unless a macro plays) when a
// placed part bears it
int refdes_is_duplicate(AppState* app, const char* text);
// the current names of Add Part (31 characters; null empties)
int addcomp_set_device_name_text(const char* text);
int addcomp_set_refdes_text(const char* text);
const char* addcomp_device_name_text();
const char* addcomp_refdes_text();
// 1 when pin name a sorts before b: by the numbers from their first digits
// when both have digits and the numbers differ, else bytewise
int pin_name_less(const char* a, const char* b);
// the component's name and each of its refdes (device-name) texts set
int cmp_set_refdes_texts(AppState* app, Component* component, const char* text);
int cmp_set_device_name_texts(AppState* app, Component* component, const char* text);
// the preview made from the part being placed at the point with the names
Component* add_part_preview_at(AppState* app, std::int32_t x, std::int32_t y, const char* refdes,
                               const char* device);
Component* add_part_preview();
// another command's part drawn at the cursor (feedback 17): the preview
// freed and replaced by the component (unjournalled, owned from now on);
// null only frees it
void addcomp_set_cursor_part(AppState* app, Component* component);
int add_part_redraw_preview(AppState* app);
// the part being placed, drawn at the cursor (rubber band 17)
int component_at_cursor_draw(AppState* app);
// the design's part Add Part places; null when none
FootprintDef* addcomp_current_part(AppState* app);
int add_part_cmd(AppState* app, int x, int y, int event);  // command 203
int add_comp_cmd(AppState* app, int x, int y, int event);  // command 227
int addcomp_prepare(AppState* app);                        // "addcomp@"
int addcomp_device_name(AppState* app, const char* text);  // "addcomp_dev@"
int addcomp_refdes(AppState* app, const char* text);       // "addcomp_refdes@"
int addcomp_ok(AppState* app);                             // "addcomp_ok@"
int addcomp_cancel(AppState* app);                         // "addcomp_cancel@"
int addcomp_set_part(AppState* app, const char* name);     // "addcomp_setpart@"
int addcomp_turn(AppState* app);                           // "addcomp_turn@"
int addcomp_mirror(AppState* app);                         // "addcomp_mirror@"
int addcomp_make_preview(AppState* app);                   // "addcomp_makecmp@"
// "addcomp_ok@"'s placement at the command's first point; 0 for a duplicate
int add_part_place_at_first_point(AppState* app, const char* refdes);
// Before the preview is put down (1 at once while a macro plays): 1 when no
// pin or every pin has a pad or via under it, else the OK/Cancel question.
int add_part_check_pins(AppState* app);
int add_part_check_pins_of(AppState* app, Component* component);
// Each pin laid onto the first free pad (surface pin, on its outer layer)
// or via (padstack pin) within half the pick distance: its aperture or
// padstack and net taken, the pad or via gathered in the selection. With
// replace, a pin without one empties the selection and fails (0), and a
// mismatch asks "Replace Anyway?" (Yes, Always, No) while the ask flag is
// set. 1 when something (with replace: everything) was taken.
int cmp_pins_onto_pads(AppState* app, Component* component, int replace);
// pins onto pads and vias, the taken ones deleted, the names set, the
// silkscreen texts moved to the reference layers; 0 only when refused
int cmp_attach_to_board(AppState* app, Component* component, int replace, const char* refdes, const char* device);
// A design part made from the preview (the footprint given, else the
// preview's) and attached; null, with nothing changed, when refused.
Component* cmp_create_from_preview(AppState* app, Component* preview, std::int32_t x, std::int32_t y,
                                   double rotation, int mirror, ListHead* pins, const char* refdes,
                                   const char* device, int replace, FootprintDef* footprint);
// texts and graphics on silkscreen layers moved to "Ref_Top" / "Ref_Bot"
// (made when missing); how many moved
int cmp_texts_to_ref_layers(AppState* app, Component* component);
// the ask flag of the replace question ("Always" clears it)
int add_part_ask_flag();
void add_part_ask_again();

// ==== Add commands: part texts and flashes
// The Add-text height into the current text style (50 mil while unset) and
// the toolbar's height field; every text-placing command calls it at its start.
void add_text_height_begin(AppState* app);
// a height above 0 kept as the Add-text height (at the end of a text command)
void add_text_height_remember(std::int32_t height);
// the Add-text height, 0 while unset; the reset unsets it
std::int32_t add_text_height();
void add_text_height_reset();
int add_devname_cmd(AppState* app, int x, int y, int event);  // command 252
int add_refdes_cmd(AppState* app, int x, int y, int event);   // command 251
int add_flash_cmd(AppState* app, int x, int y, int event);    // command 210
inline int cmd_add_name(AppState* app, int x, int y, int event) { return add_devname_cmd(app, x, y, event); }
inline int cmd_add_refdes(AppState* app, int x, int y, int event) { return add_refdes_cmd(app, x, y, event); }
inline int cmd_add_flash(AppState* app, int x, int y, int event) { return add_flash_cmd(app, x, y, event); }
