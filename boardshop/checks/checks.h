// Design checks and nets: DRC with passes, rules files and reports,
// part-to-part spacing, layer compare, silkscreen and solder-mask checks,
// distances, net records, net check and netlist export.
#pragma once

#include <cstdio>
#include <string>

#include <cstdint>
#include <vector>
#include "model/model.h"
#include "plat/types.h"

// Records of the frame.
struct AppState;

// Records of this subsystem that only its own code reads.
struct DrcViolation;

// Records of other subsystems.
struct LayerRec;
struct LibList;
struct ListHead;
struct NetRec;

// 1 when the check marks are shown in the current editor
int check_marks_shown(AppState* app);
// closes the open DRC violation browser and forgets it
int drc_browser_close(AppState* app);
// removes one violation of the list
int drc_list_record_free(ListHead* list, DrcViolation* record);
// the net's name in a static buffer
const char* net_get_name(NetRec* net);
// the DRC passes back to their defaults
int drc_state_init(AppState* app);
inline int drc_passes_reset(AppState* app) { return drc_state_init(app); }
// deletes the DRC markers and the violation list
int drc_release(AppState* app);
// the number of DRC violations
int drc_violation_count(AppState* app, int kind);
// empties the DRC violation list
int drc_violations_clear(AppState* app);
// frees the layer compare's runs (a design reset)
void lcmp_list_free();
// a design reset: the compare's same-flag back to 1 and its dialog's
// first-opening choices back
void lcmp_reset_flag();
// measured distances in the measure window
int measure_window_update(AppState* app, std::int32_t x0, std::int32_t y0,
                          std::int32_t x1, std::int32_t y1, int flag);
// unlinks a net (deleting its members when asked) and journals or frees
// it; returns the net that followed it
NetRec* net_remove(AppState* app, ListHead* nets, NetRec* net, int with_members);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// command 1026
int drc_part_spacing_dialog_open(AppState* app);
inline int cmd_analysis_part_to_part_spacing(AppState* app) { return drc_part_spacing_dialog_open(app); }
// command 515
int cmd_find_drc(AppState* app);
// Measure Point-Point (command 530) and Object-Object (command 531).
int chk_measure_points(AppState* app, int x, int y, int event);
int chk_measure_objects(AppState* app, int x, int y, int event);
inline int cmd_info_measure_pt(AppState* app, int x, int y, int event) { return chk_measure_points(app, x, y, event); }
inline int cmd_info_measure_obj(AppState* app, int x, int y, int event)
{
    return chk_measure_objects(app, x, y, event);
}
// The Query window's result fields: two points with dx, dy, the distance
// and the angle (labels only when asked); an object distance (no points
// for 0); the objects without data (a type of 0 has none).
void chk_measure_show_points(AppState* app, DbPoint p1, DbPoint p2, int labels_only);
void chk_measure_show_objects(AppState* app, std::int32_t d, DbPoint p1, DbPoint p2);
void chk_measure_show_no_data(AppState* app, int type1, int type2);
struct SelectionFilter;
void chk_measure_filter_setup(AppState* app, SelectionFilter* filter);
// command 1024
int cmd_layer_compare(AppState* app, int x, int y, int event);
// command 1025
int cmd_neg_plane_thermal_conflict(AppState* app);
// command 1021
int cmd_util_drchisto(AppState* app, int event);
int drc_histo_command(AppState* app, int event);
// the layers the histogram checks, in list order: On, copper, or graphic
// but not a histogram layer
LayerRec* drc_histo_first_layer(AppState* app);
LayerRec* drc_histo_next_layer(LayerRec* layer);
// command 1022
int cmd_util_net_check(AppState* app, int x, int y, int event);
// command 686
int cmd_utilities_assign_single_pt_nets(AppState* app);
// command 610
int cmd_utilities_netlist_extract(AppState* app);
// command 412
int cmd_view_drc(AppState* app);
int drc_view_toggle(AppState* app);
// command 1020
int drc_run(AppState* app, int x, int y, int event);
// macro command 11157
int drc_run_pass(AppState* app, int a1);
// macro command 10987
int mc_analysis_add_part2part_check(AppState* app, ListHead* p2p_rules,
                                    int a1);
// macro command 10994
int mc_analysis_del_part2part_check(AppState* app, ListHead* p2p_rules,
                                    int a1);
// macro command 10991
int mc_analysis_set_part2part_ang1(AppState* app, ListHead* p2p_rules, int a1,
                                   int a2);
// macro command 10992
int mc_analysis_set_part2part_ang2(AppState* app, ListHead* p2p_rules, int a1,
                                   int a2);
// macro command 10993
int mc_analysis_set_part2part_clear(AppState* app, ListHead* p2p_rules, int a1,
                                    int a2);
// macro command 10989
int mc_analysis_set_part2part_fp1(AppState* app, LibList* footprints,
                                  ListHead* p2p_rules, int a1,
                                  const char* text);
// macro command 10990
int mc_analysis_set_part2part_fp2(AppState* app, LibList* footprints,
                                  ListHead* p2p_rules, int a1,
                                  const char* text);
// macro command 10988
int mc_analysis_set_part2part_type(AppState* app, ListHead* p2p_rules, int a1,
                                   int a2);
// macro command 10997
int mc_checkpart2part(AppState* app, int mode);
// macro command 10995
int mc_checksilk(AppState* app, int a1, int a2, int a3, int a4,
                 const char* text);
// macro command 10996
int mc_checksold2elec(AppState* app, int a1, int a2, int a3, int a4,
                      const char* text);
// macro command 11156
int mc_drc_Add_Drc_Lyr_To_Pass(AppState* app, int a1, int a2, int a3, int a4);
// macro command 11158
int mc_drc_Add_Pass(AppState* app);
// macro command 11159
int mc_drc_Add_PassName(AppState* app, const char* text);
// macro command 10197
int mc_drc_anringdrilldata(AppState* app, int a1, const char* text);
// macro command 10140
int mc_drc_anringdrillmask(AppState* app, int a1);
// macro command 10141
int mc_drc_anringdrillpad(AppState* app, int a1);
// macro command 10196
int mc_drc_anringmaskdata(AppState* app, int a1, const char* text);
// macro command 10195
int mc_drc_anringpaddata(AppState* app, int a1, const char* text);
// macro command 10139
int mc_drc_anringpadmask(AppState* app, int a1);
// macro command 11155
int mc_drc_Delete_Drc_Lyr(AppState* app, int a1, int a2, int a3, int a4);
// macro command 11160
int mc_drc_Delete_Pass(AppState* app, int a1);
// macro command 11161
int mc_drc_Delete_PassName(AppState* app, const char* text);
// macro command 10207
int mc_drc_deleteall(AppState* app);
// macro command 10467
int mc_drc_deletefile(const char* text);
// macro command 10142
int mc_drc_drillwopad(AppState* app, int a1, int a2);
// macro command 10910
int mc_drc_drltrk(AppState* app, int a1, int a2, int a3);
// macro command 11170
int mc_drc_LoadPass(AppState* app, const char* text);
// macro command 10138
int mc_drc_minpad(AppState* app, int a1, int a2, int a3, const char* text);
// macro command 10137
int mc_drc_mintrk(AppState* app, int a1, int a2, int a3, const char* text);
// macro command 10136
int mc_drc_outline(AppState* app, int a1, int a2, int a3, int a4,
                   const char* text);
// macro command 10135
int mc_drc_padpad(AppState* app, int a1, int a2, int a3, const char* text);
// macro command 10143
int mc_drc_padwodrill(AppState* app, int a1, int a2);
// macro command 10145
int mc_drc_redunpad(AppState* app, int a1, int a2, const char* text);
// macro command 11177
int mc_drc_refreshnegplanes(AppState* app);
// macro command 11171
int mc_drc_SavePass(AppState* app, int a1, const char* text);
// macro command 11148
int mc_drc_Set_AnRingDrill_TRef(AppState* app, int a1, const char* text);
// macro command 11147
int mc_drc_Set_AnRingPad_Dcode(AppState* app, int a1, const char* text);
// macro command 11149
int mc_drc_Set_Drill2Mask_Drill_Lyr(AppState* app, int a1, int a2, int a3,
                                    int a4);
// macro command 11150
int mc_drc_Set_Drill2Mask_Mask_Lyr(AppState* app, int a1, int a2, int a3,
                                   int a4);
// macro command 11125
int mc_drc_Set_Drill2Mask_Test(AppState* app, int a1, int a2);
// macro command 11138
int mc_drc_Set_Drill2Mask_Val(AppState* app, int a1, int a2);
// macro command 11151
int mc_drc_Set_Drill2Pad_Drill_Lyr(AppState* app, int a1, int a2, int a3,
                                   int a4);
// macro command 11152
int mc_drc_Set_Drill2Pad_Pad_Lyr(AppState* app, int a1, int a2, int a3,
                                 int a4);
// macro command 11126
int mc_drc_Set_Drill2Pad_Test(AppState* app, int a1, int a2);
// macro command 11139
int mc_drc_Set_Drill2Pad_Val(AppState* app, int a1, int a2);
// macro command 11129
int mc_drc_set_drill2trk_test(AppState* app, int a1, int a2);
// macro command 11140
int mc_drc_set_drill2trk_val(AppState* app, int a1, int a2);
// macro command 11128
int mc_drc_Set_DrillWOPad_Test(AppState* app, int a1, int a2);
// macro command 11146
int mc_drc_Set_MinPad_Dcode(AppState* app, int a1, const char* text);
// macro command 11121
int mc_drc_Set_MinPad_Test(AppState* app, int a1, int a2);
// macro command 11135
int mc_drc_Set_MinPad_Val(AppState* app, int a1, int a2);
// macro command 11145
int mc_drc_Set_MinTrk_Dcode(AppState* app, int a1, const char* text);
// macro command 11120
int mc_drc_Set_MinTrk_Test(AppState* app, int a1, int a2);
// macro command 11134
int mc_drc_Set_MinTrk_Val(AppState* app, int a1, int a2);
// macro command 11119
int mc_drc_Set_Outline_Test(AppState* app, int a1, int a2);
// macro command 11133
int mc_drc_Set_Outline_Val(AppState* app, int a1, int a2);
// macro command 11124
int mc_drc_Set_Pad2MaskBot_Test(AppState* app, int a1, int a2);
// macro command 11137
int mc_drc_Set_Pad2MaskBot_Val(AppState* app, int a1, int a2);
// macro command 11123
int mc_drc_Set_Pad2MaskTop_Test(AppState* app, int a1, int a2);
// macro command 11136
int mc_drc_Set_Pad2MaskTop_Val(AppState* app, int a1, int a2);
// macro command 11144
int mc_drc_Set_Pad2Pad_Dcode(AppState* app, int a1, const char* text);
// macro command 11118
int mc_drc_Set_Pad2Pad_Test(AppState* app, int a1, int a2);
// macro command 11132
int mc_drc_Set_Pad2Pad_Val(AppState* app, int a1, int a2);
// macro command 11127
int mc_drc_Set_PadWODrill_Test(AppState* app, int a1, int a2);
// macro command 11141
int mc_drc_Set_Pass_Name(AppState* app, int a1, const char* text);
// macro command 11122
int mc_drc_Set_RedundPad_Test(AppState* app, int a1, int a2);
// macro command 11154
int mc_drc_Set_SpChk_Copper_Lyr(AppState* app, int a1, int a2, int a3, int a4);
// macro command 11153
int mc_drc_Set_SpChk_Drill_Lyr(AppState* app, int a1, int a2, int a3, int a4);
// macro command 11143
int mc_drc_Set_Trk2Pad_Dcode(AppState* app, int a1, const char* text);
// macro command 11117
int mc_drc_Set_Trk2Pad_Test(AppState* app, int a1, int a2);
// macro command 11131
int mc_drc_Set_Trk2Pad_Val(AppState* app, int a1, int a2);
// macro command 11142
int mc_drc_Set_Trk2Trk_Dcode(AppState* app, int a1, const char* text);
// macro command 11116
int mc_drc_Set_Trk2Trk_Test(AppState* app, int a1, int a2);
// macro command 11130
int mc_drc_Set_Trk2Trk_Val(AppState* app, int a1, int a2);
// macro command 11174
int mc_drc_Set_UnplatedDrill2Cop_Val(AppState* app, int a1, int a2);
// macro command 11173
int mc_drc_Set_UnplatedDrlToCopper_Test(AppState* app, int a1, int a2);
// macro command 11162
int mc_drc_SetCurrentPass(AppState* app, const char* text);
// macro command 10466
int mc_drc_seterrorfile(AppState* app, const char* text);
// macro command 10134
int mc_drc_trkpad(AppState* app, int a1, int a2, int a3, const char* text);
// macro command 10133
int mc_drc_trktrk(AppState* app, int a1, int a2, int a3, const char* text);
// macro command 11172
int mc_drc_unplateddrilltocopper(AppState* app, int a1, int a2, int a3);
// macro command 10208
int mc_drchisto_run(AppState* app);
// macro command 10147
int mc_drchisto_setdata(AppState* app, int a1, int a2, int a3, int a4, int a5);
// macro command 10391
int mc_export_nl_setparms(int a1, int a2, int a3, int a4, const char* text);
// macro command 10392
int mc_export_nl_writout(AppState* app, const char* text);
// macro command 10216
int mc_find_drcdelete(AppState* app);
// macro command 10217
int mc_find_drcdeleteall(AppState* app);
// macro command 10213
int mc_find_drcfirst(AppState* app);
// macro command 10218
int mc_find_drcmakelayer(AppState* app, const char* text);
// macro command 10214
int mc_find_drcnext(AppState* app);
// macro command 10215
int mc_find_drcprev(AppState* app);
// macro command 10212
int mc_find_drctype(AppState* app, int a1);
// macro command 10219
int mc_find_drczoom(AppState* app);
// macro command 10699
int mc_layer_compare_layer(AppState* app);
// macro command 10698
int mc_layer_compare_window(AppState* app);
// macro command 10158
int mc_netextract(AppState* app, int a1, int a2, int a3, int a4, int a5);
// macro command 10628
int mc_set_layercompareparms(int a1, int a2, int a3, int a4, int a5);
// macro command 10194
int mc_setnetcheckparms(AppState* app, int a1, int a2, int a3);
// macro command 10193
int mc_setnetextrparm(int a1);
// macro command 10537
int mc_singlenetextract(AppState* app);

struct LayerRec;
struct PadNode;
struct CompPin;
// Net records as the data model and its journal reach them.
NetRec* net_first(AppState* app);
NetRec* net_next(NetRec* net);
ListHead* net_items(NetRec* net);
ListHead* net_pads(NetRec* net);
ListHead* net_vias(NetRec* net);
// the net's counted member lists (items, pads, vias) made true again from
// their chains: last and count; after a purge of its pads
int net_refresh(AppState* app, NetRec* net);
// The journal's put-back and take-out of a net. The relink puts the net
// after prev when prev is in the list (at the front when prev is null), else
// before next when next is, else at the end; the unlink takes the net out
// from where it is, and does nothing when it is not in the list. So neither
// loses or rings a net when the list changed since the record was made.
int net_list_relink(ListHead* list, NetRec* net, NetRec* prev, NetRec* next);
int net_list_unlink_at(ListHead* list, NetRec* net, NetRec* prev, NetRec* next);
// the net moved to the end of its list, as the design reader moves a net a
// pin named before its own section; nothing when it is not in the list
void net_move_to_end(ListHead* list, NetRec* net);
void net_free(AppState* app, NetRec* net);
// a net whose creation the journal drops undone: the record and the member
// lists it still holds (their members went with their own records; the
// attribute list goes with its own)
void net_free_unmade(AppState* app, NetRec* net);
int net_swap_name(NetRec* net, char** name);
int net_set_list(NetRec* net, int kind, ListHead* list);
int net_set_attrs(NetRec* net, ListHead* list);
// A net's via list; a pin taken out of its net (placed components).
int net_remove_pin(AppState* app, NetRec* net, CompPin* pin);
// Bit 7 of a net's flag byte: highlight and written mark.
int net_mark(NetRec* net);
int net_unmark(NetRec* net);
int net_is_marked(NetRec* net);

// The net's attribute list, null for none.
ListHead* net_attributes(NetRec* net);
// A net's pin references in order: each names a placed component and one
// of its pins.
struct Component;
struct CompPin;
void* net_pin_ref_first(NetRec* net);
void* net_pin_ref_next(void* node);
Component* net_pin_ref_component(void* node);
CompPin* net_pin_ref_pin(void* node);
// A net's test points in order.
void* net_test_point_first(NetRec* net);
void* net_test_point_next(void* point);

// ---- read by the macro language's system variables ----------------------------
int drc_current_pass_id(AppState* app);
// one of the design rule check's four counters (0 for another index)
int drc_histogram_counter(int index);
// the result flag of the last layer compare
int lcmp_result_flag();
// negative-plane thermal conflicts of the last net check
int net_negplane_conflicts();
// Nets as the design file reads and writes them.
// the design's net list {first, last}
ListHead* net_list(AppState* app);
// the Find command's modeless net chooser NETSELECT_DLG ("Find Net"); a
// choice posts findnet@. The window, null when the design has no nets
// (after "No Net in this PCB!").
plat::HWND net_find_dialog_open(AppState* app);
inline plat::HWND net_select_dialog(AppState* app, const char*) { return net_find_dialog_open(app); }
inline plat::HWND net_find_dialog(AppState* app) { return net_find_dialog_open(app); }
// the entry last picked or matched by typing, -1 none
int net_find_dialog_chosen();
constexpr int kNetFindDlgName = 1995;
constexpr int kNetFindDlgOk = 1998;
constexpr int kNetFindDlgClose = 1999;
// the design's net of that name (case-insensitive), or null
NetRec* net_find(AppState* app, const char* name);
// Lookups by name go through an index of the names; code that writes a
// net's name itself, or puts another list's records in place of a net
// list's, calls this after.
void net_index_forget();
// a new net of that name (at most 15 characters) appended, journalled
NetRec* net_create(AppState* app, ListHead* nets, const char* name);
NetRec* net_find_or_create(AppState* app, const char* name);
// 1 when its items, pads, vias, pin references and test points are empty
int net_is_empty(NetRec* net);
// the net's pin references {pin, component, next}
ListHead* net_pin_refs(NetRec* net);
// appends a node {pin, component} to a net's pin references, journalled;
// returns the node, null when memory runs out
struct PinRefNode;
PinRefNode* ref_list_add_node(AppState* app, ListHead* list, Component* component, CompPin* pin);

// ---- net records -------------------------------------------------------------------
// The net's test points {first, last}.
ListHead* net_test_points(NetRec* net);
// "$Net" and the design's counter in the buffer net_get_name uses; the
// counter counts up by one.
const char* net_next_generated_name(AppState* app);
// every net named "$Net..." renamed in list order from $Net0; the counter
// restarts at 0
void net_renumber_generated(AppState* app);
void net_remove_all(AppState* app, ListHead* nets, int with_members);
// moves the source's members into the destination and removes the source;
// returns the surviving net. The moves are journalled as one record
// (kUndoNetMerge, changed: source, destination, a copy of where each member
// list was joined) before the removal's records.
NetRec* net_merge(AppState* app, NetRec* src, NetRec* dst);
// The journal's replay of that record, for undo and redo alike: the moved
// members back at the end of the source's lists, or into the destination
// again; the copy says which and is kept up to date.
int net_merge_swap(NetRec* src, NetRec* dst, void* copy);
void net_merge_copy_free(void* copy);
// Whole member lists appended to the destination's, back links moved; not
// journalled by themselves.
void net_move_pads(NetRec* src, NetRec* dst);
void net_move_vias(NetRec* src, NetRec* dst);
void net_move_pins(NetRec* src, NetRec* dst);
void net_move_items(NetRec* src, NetRec* dst);
void net_move_testpoints(NetRec* src, NetRec* dst);
void net_move_attributes(NetRec* src, NetRec* dst);
// 1 when the net has no items and one pad, via or pin reference in all
int net_is_single_point(NetRec* net);
// removes an empty net from the design's list: the next net; else null
NetRec* net_remove_if_empty(AppState* app, NetRec* net);
void net_highlight(NetRec* net);
// takes a record out of a list chained through a next link placed as a
// net's: the previous record (or the list's first) takes next; with no
// next, previous becomes the list's last
int net_list_bridge(ListHead* list, void* record, void* prev, void* next);
// removes single-point and empty nets after netlist extraction
void net_purge_single(AppState* app, int allow_without_pads);
// Pin-reference nodes: removal (journalled, or freed when the journal does
// not take it; returns the successor), lookup, the pin's own net node.
PinRefNode* net_pin_ref_remove(AppState* app, ListHead* list, PinRefNode* node);
PinRefNode* net_pin_ref_find(NetRec* net, CompPin* pin);
void net_pin_ref_unlink_pin(AppState* app, CompPin* pin);
void net_pin_ref_clear_pin(PinRefNode* node);
int net_pin_ref_count(ListHead* list);
int net_pin_ref_relink(ListHead* list, PinRefNode* node, PinRefNode* prev, PinRefNode* next);
int net_pin_ref_unlink(ListHead* list, PinRefNode* node, PinRefNode* prev, PinRefNode* next);
void net_pin_ref_free(PinRefNode* node);
// The journal's replay of a node (kind 24): relinked or unlinked, with the
// pin's net link following it.
int net_pin_ref_put_back(AppState* app, ListHead* list, PinRefNode* node, PinRefNode* prev, PinRefNode* next);
int net_pin_ref_take_out(AppState* app, ListHead* list, PinRefNode* node, PinRefNode* prev, PinRefNode* next);
// Design-file sections of this subsystem: readers are called after their
// head and read up to and including their end word; writers return 0 when
// written, 1 when a write failed.
// "*DRC_PART2PART_CHECKS"; 0 on failure
int p2p_section_read(AppState* app, std::FILE* stream, LibList* footprints, ListHead* checks, int mode);
int p2p_section_write(std::FILE* stream, ListHead* checks);
// "*LYR_COMPARE_ERROR": the layer compare's runs, one record line each
// (nothing written while there is none); the reader is given the record
// keyword's index and pushes each record at the front of the list
int lyrcmp_errors_write(std::FILE* stream);
int lyrcmp_errors_read(AppState* app, std::FILE* stream, int record_keyword);
// the second layer number of the layer compare run with that id (the last
// matching record of the list); -1 when none
int compare_pair_layer(std::int32_t detail);

// ---- Layer compare -------------------------------------------------------------
// One record per (second layer, pixel size) pair compared, newest first;
// each difference found carries its run's id in the error list.
struct CompareRun {
    CompareRun* next;
    std::int32_t id;     // from 1: the largest in the list plus one
    std::int32_t layer;  // the second layer's number
    std::int32_t pixel;  // the pixel size, database units
};
// The compare parameters, set only by the two parameter macro commands (all
// 0 at program start), the window the command gave last and whether a
// compare of the running command found differences.
struct LcmpSettings {
    int layer1, layer2;  // layer numbers; differences are placed on layer 1
    std::int32_t pixel;  // half the accuracy given, database units
    int delete_old;      // 1: layer 1's old layer-compare errors go first
    int error_pixels;    // 2, 4, 8 or 16
    DbPoint corner1, corner2;
    int found;
};
LcmpSettings* lcmp_settings();
CompareRun* lcmp_first_run();
// the run id of the pair, made when missing; 0 when memory runs out
std::int32_t lcmp_run_id(std::int32_t layer, std::int32_t pixel);
// Compares layer 1 with layer 2 over the area (database units) at the set
// pixel and error sizes, adding the differences to error list 3 on layer 1;
// the number the list accepted. The title names the progress meter.
int lcmp_compare(AppState* app, LayerRec* first, LayerRec* second, const Box* area, const char* title);
// the body of both compare macro commands: the window form (1) compares
// the last window given, clipped to the layers' data; the count found
int lcmp_run(AppState* app, int window);
// the dialog LAYER_COMPARE_INIT: the area choice (kLcmpDlgEntire or
// kLcmpDlgWindow) after posting the parameters, kLcmpDlgPanel, or IDCANCEL
int lcmp_dialog(AppState* app);
// a design reset: the dialog opens with its first-opening choices again
void lcmp_dialog_reset();
// the dialog's controls
constexpr int kLcmpDlgLayer1 = 5101;
constexpr int kLcmpDlgLayer2 = 5102;
constexpr int kLcmpDlgAccuracyText = 5103;
constexpr int kLcmpDlgErrorText = 5104;
constexpr int kLcmpDlgAccuracy = 5110;  // six radio buttons: three normal, then three long
constexpr int kLcmpDlgError = 5120;     // four radio buttons: 1, 2, 4 and 8 times the accuracy
constexpr int kLcmpDlgEntire = 5130;
constexpr int kLcmpDlgWindow = 5131;
constexpr int kLcmpDlgDelete = 5132;
constexpr int kLcmpDlgPanel = 5133;

// ---- DRC: passes, layer selectors, state, violations -----------------------------
struct LayerRec;

// Check kinds: one bit each, in the pass's enable words and on violations.
enum : std::uint32_t {
    DRCF_PADPAD = 1,
    DRCF_TRKPAD = 2,
    DRCF_TRKTRK = 4,
    DRCF_OUTLINE = 8,
    DRCF_MINTRK = 16,
    DRCF_MINPAD = 32,
    DRCF_REDUNPAD = 64,
    DRCF_PADMASK_TOP = 128,
    DRCF_PADMASK_BOT = 256,
    DRCF_DRILLMASK = 512,
    DRCF_DRILLPAD = 1024,
    DRCF_DRILLWOPAD = 2048,
    DRCF_PADWODRILL = 4096,
    DRCF_PLDRILLCOP = 16384,
    DRCF_UPLDRILLCOP = 32768,
};
// text fields of a pass keep 79 characters, the error file name 259
constexpr int kDrcTextSize = 80;
constexpr int kDrcFileSize = 260;

// One layer, or every layer of a type or type group (32-40), with the NC
// subtype a matching NC data layer must have.
struct DrcLayerSel {
    DrcLayerSel* next;
    LayerRec* layer;        // a specific layer, else null
    std::int32_t type;      // -1 none
    std::int32_t nc_subtype;
};
struct DrcSelChain {
    DrcLayerSel* first;
    DrcLayerSel* last;
};

// A named rule set. The six embedded selectors act as one-entry chains.
struct DrcPass {
    DrcPass* next;
    char name[kDrcTextSize];
    std::int32_t pass_id;  // position in the list, from 0
    std::uint32_t checks;  // bits 1..64
    std::int32_t pad2pad, trk2pad, trk2trk, outline, min_trk, min_pad;
    DrcSelChain layers;  // "Layers To Test"
    char p2p_filter[kDrcTextSize];
    char t2p_filter[kDrcTextSize];
    char t2t_filter[kDrcTextSize];
    char min_trk_filter[kDrcTextSize];
    char min_pad_filter[kDrcTextSize];
    std::uint32_t ring_checks;  // bits 128..1024
    std::int32_t pad2mask_top, pad2mask_bot, drill2mask, drill2pad;
    DrcLayerSel drill2mask_drill_lyr;
    DrcLayerSel drill2mask_mask_lyr;
    DrcLayerSel drill2pad_drill_lyr;
    DrcLayerSel drill2pad_pad_lyr;
    char ar_dcode_filter[kDrcTextSize];
    char ar_drill_filter[kDrcTextSize];  // NC tool filter
    std::uint32_t special_checks;        // bits 2048..32768
    std::int32_t drills2copper, upl_drills2copper;
    DrcLayerSel spchk_drill_lyr;
    DrcLayerSel spchk_copper_lyr;
};
struct DrcPassChain {
    DrcPass* first;
    DrcPass* last;
};

// A histogram bin counts the clearance violations measured in [min, max].
struct DrcHistoBin {
    std::uint8_t enabled;
    std::int32_t min, max;
    std::int32_t colour;  // colour index
};

// The DRC's state on the application state. "Delete Old Violations" and
// "Delete Old Error File" live in the settings (drc_delete_all,
// drc_delete_file), which the design file keeps: see drc_delete_old().
struct DrcState {
    DrcPassChain passes;
    DrcHistoBin bins[4];
    std::int32_t current_pass;         // pass_id of the current pass
    std::int32_t cancelled;            // a check was cancelled: the rest of the run does nothing
    std::int32_t drill_default_asked;  // the undefined-drill question was answered this run
    char error_file[kDrcFileSize];     // the report file; empty for the default
};

// One object of a violation: a marker copy kept outside the design.
// Marker kinds: 1 drawn item, 6 pad (pads, pins and vias), 46 drill mark,
// 0 none.
struct DrcViolationEnd {
    LayerRec* layer;
    void* marker;
    char* text;  // the object's net name (heap), or null
    std::int32_t marker_kind;
};
// A drill hit's copy: position and the tool diameter (twice).
struct DrcDrillMark {
    std::int32_t x, y;
    std::int32_t size, size2;
    DrcDrillMark* next;
};
struct DrcViolation {
    DrcViolation* prev;
    DrcViolation* next;
    DrcViolationEnd end1;
    DrcViolationEnd end2;       // empty for one-object kinds
    std::int32_t where[4];      // closest points on the two objects: x1, y1, x2, y2
    std::int32_t rule;          // the rule value the check used
    std::int32_t value;         // measured, never below 0
    std::uint32_t kind;         // check kind bit; 0 marks one about to go
    std::int32_t pass_id;
};

// names of check kinds (short ones for the browser and finds, long ones for
// the report); "" for an unknown kind
const char* drc_check_short_name(std::uint32_t kind);
const char* drc_check_report_name(std::uint32_t kind);
// 1 for the kinds whose violations carry two objects
int drc_kind_has_two_objects(std::uint32_t kind);

// passes
DrcPass* drc_pass_new();
void drc_pass_free(DrcPass* pass);
void drc_passes_free(AppState* app);
DrcPass* drc_pass_copy(DrcPass* pass);
int drc_pass_equal(DrcPass* a, DrcPass* b);
void drc_pass_append(AppState* app, DrcPass* pass);
void drc_pass_remove(AppState* app, DrcPass* pass);
DrcPass* drc_pass_find(AppState* app, int id);
DrcPass* drc_pass_find_by_name(AppState* app, const char* name);
int drc_pass_id(DrcPass* pass);
const char* drc_pass_name(DrcPass* pass);
DrcLayerSel* drc_pass_layers(DrcPass* pass);
void drc_pass_set_pad2pad(DrcPass* pass, std::int32_t value);
void drc_pass_set_outline(DrcPass* pass, std::int32_t value);
// a bounded copy into one of the pass's 80-byte texts; null empties it
void drc_text_set(char* field, const char* text);
DrcPass* drc_pass_make_default(AppState* app);
std::int32_t drc_default_trk2trk(AppState* app);
std::int32_t drc_default_trk2pad(AppState* app);
std::int32_t drc_default_pad2pad(AppState* app);
// the first pass, or null
DrcPass* drc_pass_first(AppState* app);

// layer selectors
DrcLayerSel* drc_layer_sel_new();
void drc_layer_sel_set(DrcLayerSel* sel, LayerRec* layer, int type, int subtype);
void drc_layer_sel_set_layer(DrcLayerSel* sel, LayerRec* layer);
void drc_layer_sel_set_type(DrcLayerSel* sel, int type, int subtype);
int drc_layer_sel_equal(const DrcLayerSel* a, const DrcLayerSel* b);
DrcLayerSel* drc_pass_find_layer_sel(DrcPass* pass, LayerRec* layer, int type, int subtype);
DrcLayerSel* drc_pass_find_same_sel(DrcPass* pass, const DrcLayerSel* sel);
void drc_pass_add_layer_sel(DrcPass* pass, DrcLayerSel* sel);
void drc_pass_remove_layer_sel(DrcPass* pass, DrcLayerSel* sel);
void drc_pass_clear_layers(DrcPass* pass);
// ordered insertion into any chain
void drc_sel_chain_insert(DrcSelChain* chain, DrcLayerSel* sel);
void drc_layer_sel_list_free(DrcSelChain* chain);
// one specific-layer selector per distinct layer the chain names, in
// ascending layer number; the caller frees it with drc_layer_sel_list_free
DrcSelChain drc_resolve_layers(AppState* app, const DrcSelChain* chain);
// one selector as a chain of one
DrcSelChain drc_sel_as_chain(DrcLayerSel* sel);
void drc_layer_list_add(DrcSelChain* list, LayerRec* layer);
// appends in file order (the design file's layer lists)
void drc_pass_add_layer_ref(DrcPass* pass, DrcLayerSel* sel);
inline DrcLayerSel* drc_layer_ref_new() { return drc_layer_sel_new(); }
inline void drc_layer_ref_set(DrcLayerSel* sel, LayerRec* layer, int type, int subtype)
{
    drc_layer_sel_set(sel, layer, type, subtype);
}
inline DrcPass* drc_pass_by_id(AppState* app, int id) { return drc_pass_find(app, id); }

// posts the macro commands that make the stored pass equal the edited copy
// (which carries its pass_id) and marks the design modified when any was
// posted; the number posted
int drc_pass_record_changes(AppState* app, DrcPass* stored, DrcPass* copy);

// state
DrcState* drc_state(AppState* app);
// 0, or 2 when the record cannot be allocated
int drc_state_reset(AppState* app);
void drc_default_bins(DrcHistoBin bins[4]);
// "Delete Old Violations" and "Delete Old Error File" (the settings' words)
std::int32_t* drc_delete_old(AppState* app);
std::int32_t* drc_delete_old_file(AppState* app);
void drc_passes_drop_layer(AppState* app, LayerRec* layer);
void drc_on_layer_deleted(AppState* app, LayerRec* layer);

// ---- the violation list ----------------------------------------------------------
struct ItemRef;
// The marker copies: drawn items, pads (pads, pins and vias) and drill marks,
// kept outside the design (never indexed, picked, saved or in the extents).
ListHead* drc_marker_items();
ListHead* drc_marker_pads();
ListHead* drc_marker_drills();
// A check's finding: marker copies of the objects, a violation appended,
// reported and drawn. Pass id -2 probes (nothing recorded), -1 feeds the
// histogram.
void drc_record_violation(AppState* app, std::uint32_t kind, int pass_id, int layer1, int layer2,
                          std::int32_t rule, std::int32_t value, std::int32_t x1, std::int32_t y1,
                          std::int32_t x2, std::int32_t y2, ItemRef* ref1, ItemRef* ref2);
// The same with the objects' nets (those ref_item_net gives) known to the caller.
void drc_record_violation_nets(AppState* app, std::uint32_t kind, int pass_id, int layer1, int layer2,
                               std::int32_t rule, std::int32_t value, std::int32_t x1, std::int32_t y1,
                               std::int32_t x2, std::int32_t y2, ItemRef* ref1, NetRec* net1, ItemRef* ref2,
                               NetRec* net2);
// A pass's violations drawn together instead of one by one as they are
// recorded (begin and end nest; the end draws what is left): the same marks
// in the same order, with what drawing them needs made once. Removing or
// erasing a violation, or drawing the list, draws the ones waiting first.
void drc_draw_defer_begin(AppState* app);
void drc_draw_deferred(AppState* app);
void drc_draw_defer_end(AppState* app);
void drc_make_marker(AppState* app, int layer, ItemRef* ref, DrcViolationEnd* out);
// A violation end's text: a copy of the n characters of text, and its release.
char* drc_end_text_new(const char* text, std::size_t n);
void drc_end_text_free(char* text);
DrcViolation* drc_violation_add(AppState* app, std::uint32_t kind, int pass_id, std::int32_t rule,
                                std::int32_t value, const std::int32_t where[4], const DrcViolationEnd* end1,
                                const DrcViolationEnd* end2);
void drc_violation_remove(AppState* app, DrcViolation* violation);
DrcViolation* drc_violations_first(AppState* app);
int drc_violations_purge_area(AppState* app, std::uint32_t kind, const Box* box, int layer_a, int layer_b);
int drc_violation_matches(DrcViolation* violation, std::uint32_t kind);
int drc_violation_visible(DrcViolation* violation);
int drc_violations_count(AppState* app, std::uint32_t kind);
int drc_violations_count_findable(AppState* app, std::uint32_t kind);
DrcViolationEnd* drc_violation_end(DrcViolation* violation, int which);
// 0 and the box, or 1 when there is none
int drc_violation_end_box(AppState* app, DrcViolationEnd* end, Box* out);
int drc_violation_box(AppState* app, DrcViolation* violation, Box* out);
int drc_violation_end_in_box(AppState* app, DrcViolationEnd* end, const Box* box);
void drc_violation_copy_to_layer(AppState* app, DrcViolation* violation, LayerRec* layer);
void drc_violations_show_layers(AppState* app, std::uint32_t kind);
void drc_violations_drop_layer(AppState* app, LayerRec* layer);
void drc_markers_clear_all(AppState* app);
void drc_markers_clear_layer(AppState* app, LayerRec* layer);
DrcDrillMark* drc_drill_mark_add(ListHead* list, std::int32_t x, std::int32_t y, std::int32_t size,
                                 std::int32_t size2);
void drc_drill_mark_remove(ListHead* list, DrcDrillMark* mark);
// The names the design file's DRC sections use: the marker lists, a drill
// mark appended, and a violation from its written fields (the ends' texts,
// heap or null, are taken over).
inline ListHead* drc_item_list() { return drc_marker_items(); }
inline ListHead* drc_pad_list() { return drc_marker_pads(); }
inline ListHead* drc_drill_list() { return drc_marker_drills(); }
inline DrcDrillMark* drc_drill_add(ListHead* list, std::int32_t x, std::int32_t y, std::int32_t size,
                                   std::int32_t size2)
{
    return drc_drill_mark_add(list, x, y, size, size2);
}
inline DrcViolation* drc_error_add(AppState* app, std::uint32_t type, int pass_id, std::int32_t tolerance,
                                   std::int32_t distance, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                   std::int32_t y2, int kind1, LayerRec* layer1, void* object1, char* text1,
                                   int kind2, LayerRec* layer2, void* object2, char* text2)
{
    const std::int32_t where[4] = {x1, y1, x2, y2};
    const DrcViolationEnd end1{layer1, object1, text1, kind1};
    const DrcViolationEnd end2{layer2, object2, text2, kind2};
    return drc_violation_add(app, type, pass_id, tolerance, distance, where, &end1, &end2);
}
DrcViolation* drc_current(AppState* app);
void drc_current_clear(AppState* app);
std::uint32_t drc_draw_kind();
void drc_set_draw_kind(std::uint32_t kind);
// all violations (of the drawn kind), then the current one highlighted
int drc_violations_draw(AppState* app, int mode);
inline void drc_markers_remove_layer(AppState* app, LayerRec* layer) { drc_markers_clear_layer(app, layer); }
inline DrcViolation* drc_current_marker(AppState* app) { return drc_current(app); }
inline std::uint32_t drc_marker_filter() { return drc_draw_kind(); }
inline std::int32_t drc_track_track(AppState* app) { return drc_default_trk2trk(app); }
inline std::int32_t drc_track_pad(AppState* app) { return drc_default_trk2pad(app); }
inline std::int32_t drc_pad_pad(AppState* app) { return drc_default_pad2pad(app); }

// The histogram takes a measured clearance and the two ends' marker copies
// (copied onto the layer of the value's bin); it never keeps the copies
// themselves: 0, and the caller frees them.
int drc_histogram_take(AppState* app, std::int32_t value, DrcViolationEnd* end1, DrcViolationEnd* end2);
inline int drc_histo_add(AppState* app, std::int32_t value, DrcViolationEnd* end1, DrcViolationEnd* end2)
{
    return drc_histogram_take(app, value, end1, end2);
}
int drc_histo_run(AppState* app);
// the first enabled bin holding the value, -1 for none
int drc_histo_bin_of(AppState* app, std::int32_t value);
// the bin's layer "Histo_<bin + 1>", made when missing, as a Graphic layer in
// the bin's colour
LayerRec* drc_histo_layer(AppState* app, int bin);
// the counters of the last run (bins outside 0-3 ignored, read as 0)
void drc_histo_count_clear(int bin);
void drc_histo_count_add(int bin);
int drc_histo_count(int bin);

// ---- finding violations: the find kind (also the kind drawn, 0 all) and the
// current violation ----------------------------------------------------------------
std::uint32_t drc_find_kind();
// the find and draw kinds set, the current violation's drawing erased and
// no current violation; nothing searched
void drc_find_set_type(AppState* app, std::uint32_t kind);
void drc_find_type(AppState* app, std::uint32_t kind);
void drc_find_first(AppState* app);
void drc_find_last(AppState* app);
// next and previous wrap round the list to the current one itself
void drc_find_next(AppState* app);
void drc_find_prev(AppState* app);
void drc_find_show_current(AppState* app);
// the box zoomed to for the current violation, and for all matching ones;
// 0 when there is none (else the number of violations united)
int drc_find_zoom_box(AppState* app, Box* out);
int drc_find_zoom_all_box(AppState* app, Box* out);
void drc_find_zoom(AppState* app);
void drc_find_zoom_all(AppState* app);
void drc_find_delete(AppState* app);
void drc_find_delete_all(AppState* app);
// the matching violations copied onto the layer of that name, made or
// emptied first; 0 when no layer could be had
int drc_find_make_layer(AppState* app, const char* name);

// ---- the violation browser and its dialogs ----------------------------------------
// find_drc@ (the same as cmd_find_drc): opens the browser when there are
// violations, closes it when there are none left
int drc_find_open(AppState* app);
plat::HWND drc_browser_window();
// the current editor's show-violations flag (one per editor in the settings)
int drc_show_violations(AppState* app);
void drc_show_violations_set(AppState* app, int flag);
// DRCMakeLayer: 1 after OK (the layer made from the violations)
int drc_make_layer_dialog_open(AppState* app);

// ---- the report file ---------------------------------------------------------------
void drc_report_open(AppState* app);
void drc_report_close(AppState* app);
// the start time of the check
long long drc_report_run_begin(AppState* app, std::uint32_t kind, int pass_id, int layer1, int layer2,
                               std::int32_t rule, const char* filter1, const char* filter2);
void drc_report_run_end(AppState* app, std::uint32_t kind, int pass_id, int layer1, int layer2,
                        std::int32_t rule, long long start);
void drc_report_violation(AppState* app, DrcViolation* violation);
int drc_delete_error_file(const char* path);
// the error file a report goes to: the chosen one, else "errors.<ext>"
void drc_error_file_name(AppState* app, char* out, int size);
// 1 while a report is open
int drc_report_is_open();

// ---- the DRC run ------------------------------------------------------------------
// What the run calls of the dialog, the browser and the nets, settable for
// tests (null restores the real ones); answers the table used before.
struct DrcRunServices {
    int (*dialog)(AppState* app);                         // the DRC dialog: 1 for Run
    int (*browser_open)(AppState* app);                   // the violation browser after a run
    int (*extract_layer)(AppState* app, LayerRec* layer); // the nets of one layer
    int (*explode_all)(AppState* app);                    // every net dissolved, plane areas dropped
    int (*refresh_planes)(AppState* app, LayerRec* layer);
    int (*histo_dialog)(AppState* app);                   // the histogram dialog: 1 for Run
};
const DrcRunServices* drc_set_run_services(const DrcRunServices* services);
const DrcRunServices* drc_run_services();
// DRC_DLG: 1 when it ended with Run
int drc_dialog_open(AppState* app);
// Fits a pass to the current design (layers that went, checks that cannot
// run here); 1 when nothing had to change.
int drc_pass_validate(AppState* app, DrcPass* pass);
int drc_histo_dialog_open(AppState* app);

// the area of every check: the command's two points, {minx, maxy, maxx, miny}
Box drc_area(AppState* app);
void drc_run_all(AppState* app);
void drc_extract_nets(AppState* app);
void drc_refresh_neg_planes(AppState* app);
int drc_cancelled(AppState* app);
int drc_set_cancelled(AppState* app, int flag);
// the meter: counter += 100 and counter / total percent shown (step), or the
// counter shown as it is (at); a Cancel sets `cancelled`
void drc_progress_step(AppState* app, long* counter, long total);
void drc_progress_at(AppState* app, long counter, long total);
void drc_progress_open(const char* caption);
void drc_progress_close(AppState* app);
// The candidates of a check: the objects of the layer (every layer for a
// negative number) that the check kind and the D-code filter select, meeting
// the box (pick mode 1) or lying inside it (0); null when none.
ListHead* drc_collect(AppState* app, const Box* box, int layer, std::uint32_t kind, const char* filter,
                      int pick_mode);
void drc_refs_free(ListHead* refs);
// the default drill size, 60 mils
constexpr std::int32_t kDrcDefaultDrill = 762000;
// An undefined drill tool: asked once a run (not while a macro runs) whether
// the default size will do; 0 when the user cancelled the run.
int drc_undefined_drill(AppState* app, std::int32_t size);
void drc_message(AppState* app, const char* text, const char* title);

// The checks a pass runs (layers by number; pass id -1 for the histogram).
int drc_check_trktrk(AppState* app, int pass_id, int layer, std::int32_t clearance, const char* filter);
int drc_check_trkpad(AppState* app, int pass_id, int layer, std::int32_t clearance, const char* filter);
int drc_check_padpad(AppState* app, int pass_id, int layer, std::int32_t clearance, const char* filter);
int drc_check_outline(AppState* app, int pass_id, int layer, int border, std::int32_t clearance, const char* text);
int drc_check_mintrk(AppState* app, int pass_id, int layer, std::int32_t minimum, const char* filter);
int drc_check_minpad(AppState* app, int pass_id, int layer, std::int32_t minimum, const char* filter);
int drc_check_redunpad(AppState* app, int pass_id, int layer, const char* filter);
int drc_check_padmask_top(AppState* app, std::int32_t value, const char* filter);
int drc_check_padmask_bot(AppState* app, std::int32_t value, const char* filter);
int drc_check_drillmask(AppState* app, std::int32_t value, int drill, int mask, const char* dcodes,
                        const char* tools);
int drc_check_drillpad(AppState* app, std::int32_t value, int drill, int pad, const char* dcodes, const char* tools);
int drc_check_drillwopad(AppState* app, int drill, int pad);
int drc_check_padwodrill(AppState* app, int pad, int drill);
int drc_check_pldrillcop(AppState* app, int drill, int copper, std::int32_t clearance);
int drc_check_upldrillcop(AppState* app, int drill, int copper, std::int32_t clearance);

// The candidates of a check in index order, each with its box grown by the
// sort's margin; queries give the later entries whose boxes meet a box.
struct Aperture;
struct DrcIndex;
struct ShapeRec;
DrcIndex* drc_index_new();
// releases the references it holds
void drc_index_free(DrcIndex* index);
int drc_index_count(const DrcIndex* index);
ItemRef* drc_index_ref(const DrcIndex* index, int i);
const Box* drc_index_box(const DrcIndex* index, int i);
void drc_index_query(DrcIndex* index, const Box& box, int after, std::vector<int>* out);
// Moves the candidates of the list (kind 1 drawn items, 6 flashes, 46 drill
// hits) into the index; 0 when cancelled. The list is empty afterwards.
int drc_sort(AppState* app, const Box* area, std::int32_t grow, ListHead* list, int cand_kind, DrcIndex* index);
// Between open and close the clearance checks of a layer collect and sort
// their tracks and flashes once and share them (same layer, area, filter);
// nothing may change the design in between. Scopes nest.
void drc_shared_open(AppState* app);
void drc_shared_close(AppState* app);
// the measurable shape of an object (an undefined drill tool takes the
// default size); 1 when there is one
int drc_object_shape(AppState* app, ItemRef* ref, ShapeRec* shape);
int drc_flash_info(AppState* app, ItemRef* ref, ShapeRec* shape);
int drc_item_info(AppState* app, ItemRef* ref, ShapeRec* shape);
int drc_drill_info(AppState* app, ItemRef* ref, ShapeRec* shape);
int drc_nets_differ(NetRec* a, NetRec* b);
// Measures a pair with the net rules of its shapes and reports each
// offending pair (or segment) below the clearance; 1 when one was reported
// (pass id -2: would have been).
int drc_pair(AppState* app, std::uint32_t kind, int pass_id, int layer_a, int layer_b, std::int32_t clearance,
             ItemRef* ref_a, ItemRef* ref_b);
// Each segment of a line item as a one-segment copy of it (reference and
// drawn box, valid during the call) until the visit answers non-zero; the
// number of segments visited, 0 for anything but a line item.
int drc_line_segments(AppState* app, ItemRef* line, int (*visit)(void* data, ItemRef* segment, const Box* box),
                      void* data);
// The ring of an inner flash (a drill as its round aperture) inside an outer
// one: 1 with the smallest ring and its two points when the inner shape lies
// inside; 0 otherwise, the ring then 0 when the shapes cross.
int drc_annular_ring(AppState* app, Aperture* outer, DbPoint at_outer, Aperture* inner, DbPoint at_inner,
                     DbPoint* on_inner, DbPoint* on_outer, std::int32_t* ring);
// The inner shapes of one layer against the outer flashes of another; 1 when
// its own meter was cancelled (which ends this check only).
int drc_ring_engine(AppState* app, const char* caption, std::uint32_t kind, std::int32_t value, int inner,
                    int outer, const char* inner_filter, const char* outer_filter);
// 1 when the object would break the clearances of the pass with id 0
int drc_probe_track(AppState* app, Item* item, LayerRec* layer);
int drc_probe_pad(AppState* app, PadNode* pad, LayerRec* layer);
inline int drc_new_line_violates(AppState* app, Item* item, LayerRec* layer) { return drc_probe_track(app, item, layer); }
inline int drc_new_pad_violates(AppState* app, PadNode* pad, LayerRec* layer) { return drc_probe_pad(app, pad, layer); }

// ---- shape records and the distance engine ---------------------------------------
// Any pickable object as one primitive the distance engine measures. The
// record owns nothing: its aperture belongs to the D-code table or to the
// application's temporary apertures, its vertex list to the object.
struct Aperture;
struct NcLoc;
struct NcPath;
struct StepImage;
struct ShapeRec {
    Item* object;            // the drawn item (items, component texts and graphics)
    ListHead* vertices;      // a line's or polygon's vertices; a step image's border
    PadNode* pad;            // pad shapes
    NcPath* nc_path;         // NC shapes
    NcLoc* nc_loc;           // NC vertex shapes
    Aperture* aperture;      // drawn or flashed with; may be none
    Box box;                 // {minx, maxy, maxx, miny}
    DbPoint centre;          // arcs and circles
    DbPoint point;           // flash, pin, first drill of a pair, NC vertex
    DbPoint start;           // arc start; last drill of a pair; rectangle's lower left
    DbPoint end;             // arc end; rectangle's upper right
    std::int32_t radius;     // arcs and circles
    std::int32_t size_x;     // aperture X size; first drill; NC tool
    std::int32_t size_y;     // aperture Y size; last drill; NC tool
    StepImage* step_image;   // step-image shapes
    std::int32_t kind;       // kShape...
};
// Shape kinds; the number orders the pair in chk_shape_distance.
enum : std::int32_t {
    kShapeNone = 100,       // nothing measurable
    kShapeRect = 101,       // rectangle item outside the Cap editor
    kShapePoint = 102,      // footprint pin
    kShapeArc = 104,        // arc; circle items as full arcs
    kShapeDrillPair = 105,  // symbol drill sequence: two round holes
    kShapeHole = 106,       // symbol drill hit
    kShapeStepImage = 107,  // panel step-and-repeat image
    kShapeBox = 108,        // symbol instance
    kShapeFlash = 109,      // an aperture at a point
    kShapeText = 110,       // text, measured by its box
    kShapeLine = 111,       // polyline drawn with an aperture
    kShapePoly = 112,       // polygon item
    kShapeComponent = 113,  // placed component, measured by its box
    kShapeNcVertex = 114,   // NC vertex: a round hole of the tool
    kShapeNcPath = 115,     // NC path
};
// Distances are database units: above 0 a gap; 0 touching, overlapping or
// not measured; kChkNothing when nothing could be measured.
constexpr std::int32_t kChkNothing = 715000000;

void chk_shape_clear(ShapeRec* shape);
// the reference's kind (0 for none) and, for kind 1, its item's kind
void chk_ref_kinds(ItemRef* ref, int* kind, int* item_kind);
int chk_shape_kind(int ref_kind, int item_kind);
// 1 when built; after a failure `kind` still holds the kind the reference
// maps to. A null reference clears the record (kind 100).
int chk_item_to_shapes(AppState* app, ItemRef* ref, ShapeRec* shape);
// the table aperture of the index (a 10-unit round one for an index outside
// the table) with its nominal sizes; 0 when there is none
int chk_dcode_shape(AppState* app, ShapeRec* shape, int index);
// a circle's start and end as a full arc: the side of the centre toward x = 0
DbPoint chk_circle_start(std::int32_t cx, std::int32_t cy, std::int32_t r);

// Edge-to-edge distance with one point on each shape; both points (0, 0)
// when the result is 0; kChkNothing leaves them untouched.
std::int32_t chk_shape_distance(AppState* app, ShapeRec* a, ShapeRec* b, DbPoint* on_a, DbPoint* on_b);
// the shape against the aperture flashed at (x, y)
std::int32_t chk_shape_flash_distance(AppState* app, ShapeRec* shape, std::int32_t x, std::int32_t y,
                                      Aperture* aperture, DbPoint* on_shape, DbPoint* on_flash);
// the shape against a 10-unit round flash at (x, y)
std::int32_t chk_shape_point_distance(AppState* app, ShapeRec* shape, std::int32_t x, std::int32_t y,
                                      DbPoint* on_shape);
// the running minimum: a negative d counts as 0; kept (with both points)
// only when strictly smaller in magnitude, so equal candidates keep the first
int chk_dist_keep_min(std::int32_t d, DbPoint on_a, DbPoint on_b, std::int32_t* best, DbPoint* best_a,
                      DbPoint* best_b);
// the second of two complete measurements replaces the first when smaller
int chk_dist_better(std::int32_t d1, DbPoint* a1, DbPoint* b1, std::int32_t d2, DbPoint a2, DbPoint b2,
                     std::int32_t* out);
// Polygon routines called directly by other subsystems (signed: negative
// inside the polygon's copper).
std::int32_t chk_flash_polygon_distance(AppState* app, Aperture* flash, std::int32_t x, std::int32_t y,
                                        Item* polygon, DbPoint* on_flash, DbPoint* on_poly);
std::int32_t chk_line_polygon_distance(AppState* app, ListHead* vertices, Aperture* aperture, Item* polygon,
                                       DbPoint* on_line, DbPoint* on_poly);
std::int32_t chk_arc_polygon_distance(AppState* app, const ArcGeom* arc, Aperture* aperture, Item* polygon,
                                      DbPoint* on_arc, DbPoint* on_poly);
std::int32_t chk_circle_polygon_distance(AppState* app, std::int32_t cx, std::int32_t cy, std::int32_t r,
                                         Aperture* aperture, Item* polygon, DbPoint* on_circle, DbPoint* on_poly);
std::int32_t chk_polygon_polygon_distance(AppState* app, Item* h, Item* l, DbPoint* on_h, DbPoint* on_l);
std::int32_t chk_flash_line_distance(AppState* app, Aperture* flash, std::int32_t x, std::int32_t y,
                                     ListHead* vertices, Aperture* line, DbPoint* on_flash, DbPoint* on_line);
std::int32_t chk_line_line_distance(AppState* app, ListHead* a, Aperture* aa, ListHead* b, Aperture* ab,
                                    DbPoint* on_a, DbPoint* on_b);
std::int32_t chk_arc_arc_distance(const ArcGeom* h, Aperture* ha, const ArcGeom* l, Aperture* la, DbPoint* on_h,
                                  DbPoint* on_l);
std::int32_t chk_line_arc_distance(ListHead* vertices, Aperture* line, const ArcGeom* arc, Aperture* arc_aperture,
                                   DbPoint* on_line, DbPoint* on_arc);
std::int32_t chk_arc_flash_distance(const ArcGeom* arc, Aperture* arc_aperture, Aperture* flash, std::int32_t x,
                                    std::int32_t y, DbPoint* on_arc, DbPoint* on_flash);
// the centre-line distance of two polylines with the closest points and the
// first vertex of each closest segment
std::int32_t chk_centreline_distance(AppState* app, ListHead* a, ListHead* b, DbPoint* on_a, DbPoint* on_b,
                                     VertexNode** seg_a, VertexNode** seg_b);

// One piece of an NC path as the engine measures it.
enum : int { kNcPiecePoint = 0, kNcPieceMove = 1, kNcPieceArc = 2, kNcPieceSkip = 3, kNcPieceEnd = 4 };
struct NcPiece {
    int type;
    DbPoint first, second, centre;
    std::int32_t radius;
};
// the piece of the location (the path's first to begin) and where to go on
int chk_nc_path_next_piece(NcPath* path, std::int32_t tool, NcLoc* loc, NcLoc** next, NcPiece* piece);

// The NC services the engine reads, settable for tests (null restores the
// real ones); answers the table used before.
struct ChkShapeServices {
    int (*nc_path_kind)(NcPath* path);
    NcLoc* (*nc_first)(NcPath* path);
    NcLoc* (*nc_next)(NcLoc* loc);
    NcLoc* (*nc_next_real)(NcLoc* loc);
    int (*nc_loc_kind)(NcLoc* loc);
    DbPoint (*nc_loc_point)(NcLoc* loc);
    NcLoc* (*nc_loc_link)(NcLoc* loc);  // the location a pilot or tab hole stands for
    int (*nc_arc)(NcLoc* loc, DbPoint* start, DbPoint* end, DbPoint* centre);
    int (*nc_slot)(NcPath* path, DbPoint* start, DbPoint* end);
    int (*nc_circle)(NcPath* path, DbPoint* centre, std::int32_t* radius);
    DbPoint (*nc_mark)(NcPath* path);
    std::int32_t (*nc_tool_size)(LayerRec* layer, NcPath* path);
    int (*nc_extents)(NcPath* path, Box* out);
};
const ChkShapeServices* chk_set_shape_services(const ChkShapeServices* services);
const ChkShapeServices* chk_shape_services();

// Names other pieces give these routines.
inline std::int32_t chk_point_distance(AppState* app, ShapeRec* shape, std::int32_t x, std::int32_t y,
                                       DbPoint* on_shape)
{
    return chk_shape_point_distance(app, shape, x, y, on_shape);
}
inline std::int32_t chk_pad_polygon_distance(AppState* app, std::int32_t x, std::int32_t y, Aperture* flash,
                                             Item* polygon, DbPoint* on_flash, DbPoint* on_poly)
{
    return chk_flash_polygon_distance(app, flash, x, y, polygon, on_flash, on_poly);
}
inline std::int32_t chk_polygon_distance(AppState* app, Item* h, Item* l, DbPoint* on_h, DbPoint* on_l)
{
    return chk_polygon_polygon_distance(app, h, l, on_h, on_l);
}
inline std::int32_t chk_flash_polyline_distance(AppState* app, std::int32_t x, std::int32_t y, Aperture* flash,
                                                ListHead* vertices, Aperture* line, int, DbPoint* on_flash,
                                                DbPoint* on_line)
{
    return chk_flash_line_distance(app, flash, x, y, vertices, line, on_flash, on_line);
}
inline std::int32_t chk_flash_arc_distance(AppState*, std::int32_t x, std::int32_t y, Aperture* flash,
                                           const ArcGeom* arc, Aperture* arc_aperture, DbPoint* on_flash,
                                           DbPoint* on_arc)
{
    return chk_arc_flash_distance(arc, arc_aperture, flash, x, y, on_arc, on_flash);
}
inline std::int32_t shape_distance_arc_arc(const ArcGeom* h, Aperture* ha, const ArcGeom* l, Aperture* la,
                                           DbPoint* on_h, DbPoint* on_l)
{
    return chk_arc_arc_distance(h, ha, l, la, on_h, on_l);
}
inline std::int32_t shape_distance_polyline_arc(AppState*, ListHead* vertices, Aperture* line, const ArcGeom* arc,
                                                Aperture* arc_aperture, DbPoint* on_line, DbPoint* on_arc)
{
    return chk_line_arc_distance(vertices, line, arc, arc_aperture, on_line, on_arc);
}
// the centre-line distance of two vertex lists (their kinds do not matter)
inline std::int32_t chk_vertex_list_distance(AppState* app, ListHead* a, int, ListHead* b, int, DbPoint* on_a,
                                             DbPoint* on_b)
{
    return chk_centreline_distance(app, a, b, on_a, on_b, nullptr, nullptr);
}

// ---- part-to-part spacing rules ---------------------------------------------------
struct FootprintDef;
// One rule of the design's numbered list.
struct PartSpacingCheck {
    PartSpacingCheck* next;
    std::int32_t number;     // 1 or more, unique in the list
    std::int32_t kind;       // 0 O2O outlines, 1 P2P pads, 2 O2P outline 1 to pads 2, 3 P2O
    FootprintDef* part1;     // null for every footprint ("All")
    std::uint32_t angles1;   // bits 1 0 degrees, 2 90, 4 180, 8 270; 0 any angle
    FootprintDef* part2;
    std::uint32_t angles2;
    std::int32_t clearance;  // database units
};
// a new rule numbered above the highest, appended; null without memory
PartSpacingCheck* drc_part_spacing_new(ListHead* list);
PartSpacingCheck* drc_part_spacing_find(ListHead* list, std::int32_t number);
void drc_part_spacing_remove(ListHead* list, PartSpacingCheck* rule);
void drc_part_spacing_clear(ListHead* list);
void drc_part_spacing_list_free(ListHead* list);
ListHead* drc_part_spacing_list_copy(ListHead* list);
// null for a blank name, "All" and names the library does not hold
FootprintDef* drc_part_spacing_footprint(LibList* library, const char* name);
const char* drc_part_spacing_kind_text(int kind);
char* drc_part_spacing_angle_text(std::uint32_t bits, char* out, int size);
// the file line and the dialog's display line of a rule
char* drc_part_spacing_text(PartSpacingCheck* rule, char* out, int size);
char* drc_part_spacing_display(AppState* app, PartSpacingCheck* rule, char* out, int size);
// 0 when written, 1 when a write failed; nothing for no list
int drc_part_spacing_write(std::FILE* f, ListHead* list);
// after the opening keyword; 0 when a rule could not be made
int drc_part_spacing_read(AppState* app, std::FILE* f, LibList* library, ListHead* list, int merge);
int drc_part_spacing_save(AppState* app, plat::HWND dialog, ListHead* list);
int drc_part_spacing_load(AppState* app, plat::HWND dialog, LibList* library, ListHead* list, int merge);

// ---- the part-to-part spacing check (error list 9) ---------------------------------
// the command "checkpart2part@": old errors cleared, the result told; the
// number of new errors
int drc_part_spacing_command(AppState* app);
int drc_part_spacing_check(AppState* app, ListHead* components, int clear_old, LayerRec* top, LayerRec* bottom);
// the component's outline on the board: its lines on the outline layer, else
// its extents as a closed rectangle; the caller frees it
ListHead* drc_part_outline(AppState* app, Component* component, LayerRec* outline_layer);
// 1 when error list 9 took the error as a new one
int drc_part_spacing_error(AppState* app, LayerRec* layer, DbPoint p1, DbPoint p2, std::int32_t growth);

// ---- check-parameter tables ("*LYR_LYRCH_ERROR", "*BRIDGE_ERROR") ------------------
// {id, layer, value} records of the silkscreen and mask-to-trace checks
// (layer compared with, clearance) and of the solder-bridge check (layer
// checked against, bridge distance); new records at the head.
struct CheckParamRec {
    CheckParamRec* next;
    std::int32_t id;     // 1, 2, 3 ... unique in its table
    std::int32_t layer;  // layer number
    std::int32_t value;  // database units
};
// the id of the record with this layer and clearance, pushed when missing
std::int32_t chk_lyrch_id(std::int32_t layer, std::int32_t clearance);
// the layer of the record with that id, -1 when none
int chk_lyrch_layer(std::int32_t id);
void chk_lyrch_free();
CheckParamRec* chk_lyrch_first();
// nothing for an empty table; 1 when a write failed
int chk_lyrch_write(std::FILE* f, const char* begin, const char* record, const char* end);
// after the begin keyword; the first word other than the record keyword
// ends the section
int chk_lyrch_read(std::FILE* f, const char* record);
// the same for the bridge table; an id of 0 when no record could be made
std::int32_t chk_bridge_id(std::int32_t distance, std::int32_t layer);
int chk_bridge_layer(std::int32_t id);
void chk_bridge_free();
CheckParamRec* chk_bridge_first();
int chk_bridge_write(std::FILE* f);
int chk_bridge_read(std::FILE* f, const char* record);
// Names the error lists use.
inline int bridge_pair_layer(std::int32_t detail) { return chk_bridge_layer(detail); }
inline int layer_check_pair_layer(std::int32_t detail) { return chk_lyrch_layer(detail); }
inline int bridge_errors_read(AppState*, std::FILE* stream, int) { return chk_bridge_read(stream, "BRIDGE_ERROR"); }

// ---- silkscreen-to-mask and mask-to-trace checks (macro commands 10995, 10996) ----
// Every flash of the mask layer that the D-code filter text selects (blank:
// every flash) against the items of the silkscreen or electrical layer; an
// opening within the clearance becomes an error of list 7 or 8 with the id
// of its {layer, clearance} record. A missing layer does nothing. The count
// of new errors; a message and the error panel unless a macro runs.
int chk_check_silk(AppState* app, int silk, int mask, std::int32_t clearance, int remove_old, const char* dcodes);
int chk_check_mask_trace(AppState* app, int electrical, int mask, std::int32_t clearance, int remove_old,
                         const char* dcodes);
// the runs without the message: the count of new errors
int chk_silk_run(AppState* app, LayerRec* silk, LayerRec* mask, std::int32_t id, std::int32_t clearance,
                 int remove_old, const char* dcodes);
int chk_mask_trace_run(AppState* app, LayerRec* electrical, LayerRec* mask, std::int32_t id,
                       std::int32_t clearance, int remove_old, const char* dcodes);
// One opening (a pad reference of kind 6) against the items the filter
// collects near it; 1 when an error was recorded. Copper at distance 0 that
// touches a flash of the electrical layer under the opening is exempt.
int chk_silk_flash(AppState* app, ItemRef* flash, std::int32_t id, SelectionFilter* filter, std::int32_t clearance,
                   std::int32_t largest_x, std::int32_t largest_y);
int chk_mask_trace_flash(AppState* app, LayerRec* electrical, ItemRef* flash, std::int32_t id,
                         SelectionFilter* filter, std::int32_t clearance, std::int32_t largest_x,
                         std::int32_t largest_y);
// 1 when the item touches a pad, via or pin flash of the layer in the box
int chk_mask_flash_connected(AppState* app, ShapeRec* item, LayerRec* electrical, const Box* opening);
// distance below 1
int chk_shapes_touch(AppState* app, ShapeRec* a, ShapeRec* b);
// the opening's error (the clearance round the pad grown by its aperture)
// in the current list: 1 when new
int chk_record_error(AppState* app, PadNode* pad, std::int32_t id, std::int32_t clearance);

// ---- the part-to-part spacing dialog DRC_FP_DLG (command 1026) ------------------
int drc_part_spacing_dialog_open(AppState* app);
// posts the macro commands that make the design's rules equal the working list
void drc_part_spacing_apply(AppState* app, ListHead* working);
// the checks' dialog templates (boardshop/res/)
void res_register_checks_templates();
// the DRC's dialogs (registered by the above)
void res_register_drc_templates();

// ---- the solder-bridge check (command 1003, macro commands 10625, 10696, 10697) ----
struct FoundBox;
struct RuleDb;
// One run of a layer pair.
struct BridgeParams {
    std::int32_t distance;  // the smallest allowed distance, database units
    Box box;                // where to look
    int use_window;         // 1: only the data inside the box is copied
    int fix;                // 1: each bridge's mask opening is shaved
    int fixed;              // bridges fixed by this run
    int errors;             // bridges recorded unfixed
};
// the dialog's answer: 5012 entire layers, 5013 a window, 5015 the control
// panel, 5017 Cancel
int chk_bridge_dialog(AppState* app);
// the interactive command: the dialog, then runs on the whole layers or on
// windows picked corner by corner
int chk_bridge_command(AppState* app, int x, int y, int event);
// set_solderbridgeparms@: bridge distance, fix flag, delete-existing flag
int chk_bridge_set_params(std::int32_t distance, int fix, int delete_existing);
// solder_bridge@ (inside the window picked last) and solder_bridge_layer@
// (the whole layers): one pair, by layer numbers; the bridges found
int chk_bridge_window(AppState* app, int mask, int against);
int chk_bridge_layers(AppState* app, int mask, int against);
int chk_bridge_run_pair(AppState* app, int mask, int against, int use_window);
// the finder on database copies of the two layers, each bridge recorded in
// the current error list; fixed + recorded
int chk_bridge_find(AppState* app, BridgeParams* params, LayerRec* mask, LayerRec* against);
// one bridge (fixed first when asked) into the current list under the id
int chk_bridge_record(AppState* app, BridgeParams* params, LayerRec* mask, LayerRec* against, Box box,
                      std::int32_t id);
// a job reset: the dialog sets itself up again the next time it opens
void chk_bridge_dialog_reset();
// The settings the command and its dialog keep for the program run.
struct ChkBridgeSettings {
    std::int32_t distance;
    int fix, delete_existing, entire_layer;
    int top_mask, top_against, bottom_mask, bottom_against;  // layer numbers, -1 none
    int top_check, bottom_check;
    int run_top[2], run_bottom[2];  // (mask, against) of the pairs to run; -1 none
    DbPoint corner1, corner2;       // the window picked last
    int found;                      // a run since the command started found bridges
};
ChkBridgeSettings* chk_bridge_settings();
// The rule-database services the check runs on, settable for tests (null
// restores the real ones); answers the table used before.
struct ChkBridgeServices {
    RuleDb* (*db_acquire)();
    void (*db_release)(RuleDb* db);
    int (*prepare_mask)(AppState* app, LayerRec* layer, const char* title);
    int (*prepare_data)(AppState* app, LayerRec* layer, const char* title);
    int (*prepare_mask_box)(AppState* app, LayerRec* layer, const Box* box, const char* title);
    int (*prepare_data_box)(AppState* app, LayerRec* layer, const Box* box, const char* title);
    int (*find)(AppState* app, int mask_layer, int other_layer, const Box* box, std::int32_t distance,
                ListHead** out, const char* title);
    int (*fix)(AppState* app, LayerRec* mask, LayerRec* other, std::int32_t distance, Box* box,
               std::int32_t* fix_target, std::int32_t* fix_kind, std::int32_t* fix_extra, int progress);
    void (*result_box)(const FoundBox* entry, Box* out);
    void (*result_free)(ListHead** list);
};
const ChkBridgeServices* chk_set_bridge_services(const ChkBridgeServices* services);
// Names the command tables use.
inline int cmd_dfm_solder_bridges(AppState* app, int x, int y, int event)
{
    return chk_bridge_command(app, x, y, event);
}
inline int mc_set_solderbridgeparms(int a1, int a2, int a3) { return chk_bridge_set_params(a1, a2, a3); }
inline int mc_solder_bridge(AppState* app, int a1, int a2) { return chk_bridge_window(app, a1, a2); }
inline int mc_solder_bridge_layer(AppState* app, int a1, int a2) { return chk_bridge_layers(app, a1, a2); }

// ---- net check: opens, antennas, marks and log ----------------------------------------
// One group of joined members of a net, identified by its first member:
// pad (the pad, null), via (via list, via), pin (component, pin), item (item
// list, item); kind 6, 7, 3 or 1. Groups are pushed at the front.
struct OpenGroup {
    std::int32_t kind;
    void* first;
    void* second;
    OpenGroup* next;
};
struct DrawAttr;
// Opens: every two separate groups of the net's members written to the log
// and joined by a mark line (centre-line method when the flag is 1, else
// true shape); 1 when cancelled or no mark layer is available.
int chk_net_opens(AppState* app, NetRec* net, int centre_line, DrawAttr* attr);
// Antennas: every end of a line or arc of the net that touches nothing is
// marked with a cross; 1 when cancelled or no mark layer is available.
int chk_net_antennas(AppState* app, NetRec* net, DrawAttr* attr);
// One log line ("Net %s short at %s" or "Net %s has antenna at %s") and its
// mark (a circle, or a cross of the D-code's size; 317,500 units without
// one); 1 when no mark layer is available (nothing written).
int chk_mark_error(AppState* app, NetRec* net, std::int32_t x, std::int32_t y, int dcode, DrawAttr* attr,
                   int antenna);
void chk_mark_line(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   const DrawAttr* attr);
// the mark attributes a check starts with: no layer yet, no D-code, 2 mil
DrawAttr chk_mark_attr_init();
// the location of a group's first member
DbPoint chk_member_location(AppState* app, const OpenGroup* group);
// The open net-check log (null for none): the previous one is answered.
// chk_log_line writes the text and a line end; nothing without a log.
std::FILE* chk_log_set(std::FILE* stream);
void chk_log_line(const char* text);
// The service that gives the "NetCheck" layer (asking to clear it when it
// holds data), settable for tests; null restores the real one. Answers the
// service used before.
LayerRec* (*chk_set_mark_layer_service(LayerRec* (*service)(AppState*)))(AppState*);
// an aperture shape type that keeps a hole joined to a negative plane:
// Undefined, thermal or custom
int chk_apt_keeps_plane(int type);
// 1 when the aperture of the index isolates a hole from a negative plane:
// defined and not thermal or custom, and (with a drill) the drill not
// larger than its X size
int chk_flash_isolates(AppState* app, int index, std::int32_t drill);
// 1 for a plane area: a polygon of fill class 4
int chk_is_plane_area(Item* item);
// takes an Item out of a list of Items linked through prev/next (not freed)
void chk_item_unlink(ListHead* list, Item* item);

// ---- negative planes: plane areas and the thermal conflict test ---------------------
// The rule-library services the plane areas are made with, settable for
// tests (null restores the real ones); answers the table used before.
// plane_to_areas converts a negative plane with the through-drill layer and
// the plane's own drill layer (either may be null) into a new list of
// fill-class-4 polygon Items (its head from mem_alloc, the Items neither
// listed nor indexed anywhere), or null when cancelled.
struct RuleDb;
struct ChkPlaneServices {
    RuleDb* (*acquire)(AppState* app);
    void (*release)(AppState* app, RuleDb* db);
    ListHead* (*plane_to_areas)(AppState* app, LayerRec* plane, LayerRec* thru_drill, LayerRec* own_drill,
                                const char* title);
};
const ChkPlaneServices* chk_set_plane_services(const ChkPlaneServices* services);
// the rule-library bridge's conversion of a negative plane into plane areas,
// with the plated holes of the drill layers' NC paths whose panel flag is
// the panel key (0 the design's own, 1 panel-level)
ListHead* dff_plane_to_areas(AppState* app, LayerRec* plane, LayerRec* thru_drill, LayerRec* own_drill,
                             const char* title, int panel);
// Rebuilds the layer's plane areas: each new area joins the net of the first
// old owned area it meets (or stays without owner); the old ones go. The
// undo journals are cleared first. 1 done, 0 cancelled (old areas kept).
int net_plane_analyse(AppState* app, LayerRec* layer);
// every negative plane in layer order; 0 at the first cancelled one
int net_plane_analyse_all(AppState* app);
// 1 when the padstack's drill reaches the plane and its flash there does
// not isolate the hole
int net_plane_joins(AppState* app, Padstack* padstack, LayerRec* layer);
int net_plane_join_count(AppState* app, Padstack* padstack);
// "neg_plane_thermal_conflict@": the padstacks joining two or more negative
// planes written to "negshort.err" beside the design
int net_plane_conflict_test(AppState* app);
// the plane's areas added to the design's items without owner: 0, or 1 when
// the conversion gave nothing
int net_extract_plane_polygons(AppState* app, LayerRec* layer);
// the same inside a use of the rule-library database: 1 done, 0 failed
int net_plane_polygons_refresh(AppState* app, LayerRec* layer);
inline int net_extract_planes(AppState* app, LayerRec* layer) { return net_plane_polygons_refresh(app, layer); }

// ---- netlist extraction ---------------------------------------------------------------
// Extraction codes.
constexpr int kNetExtractDone = 0;
constexpr int kNetExtractFailed = 1;
constexpr int kNetExtractNoMemory = 2;
constexpr int kNetExtractCancelled = 9;
constexpr int kNetExtractStopped = 12;
// a new net named by net_next_generated_name on the design's list; null
// after "Possible out of memory problem!"
NetRec* net_new_generated(AppState* app);
// every loose via into a new generated net of its own; 1 when a net could
// not be made
int net_loose_vias_to_nets(AppState* app);
// The plane areas of a negative plane join what they hold: an area without
// owner takes a new generated net; pads of the layer that keep the plane,
// and vias and pins whose flash there keeps it and whose drill reaches it,
// inside an area merge with its net. The counts size the meter. A code.
int net_plane_assign(AppState* app, LayerRec* layer, int via_count, int pin_count);
// the plane areas of the layer (of every layer) that have no owner deleted
void net_delete_free_plane_areas(AppState* app, LayerRec* layer);
void net_delete_free_plane_areas_all(AppState* app);

// ---- netlist extraction: the run ----------------------------------------------------
// One entry of the rule library's table of connected copper regions of a
// converted layer: the region and the net it was given (null until one).
struct DffRegionTable;
struct DffRegion {
    void* region;
    NetRec* net;
};
// The rule-library and editing-tools services extraction runs on, settable
// for tests (null restores the real ones); answers the table used before.
struct ChkExtractServices {
    RuleDb* (*acquire)(AppState* app);
    void (*release)(AppState* app, RuleDb* db);
    // the layer's copper into a database layer (its element count out), -1
    // when cancelled; the holes of a drill layer added; the layer finished
    int (*convert)(AppState* app, LayerRec* layer, const char* title, long* count);
    void (*add_drills)(AppState* app, int db_layer, LayerRec* drill_layer);
    void (*finish)(AppState* app, int db_layer);
    // the layer's regions (null when they cannot be made), the entries at n
    // points (out[i] for pts[i], null in no region), the table freed
    DffRegionTable* (*regions)(AppState* app, int db_layer);
    void (*regions_at)(AppState* app, const DbPoint* pts, long n, int db_layer, DffRegionTable* table,
                       DffRegion** out);
    void (*regions_free)(DffRegionTable* table);
    // redundant pads removed (D-code range text, empty: all), pads converted
    // to vias with padstacks, one net dissolved (its plane areas deleted when
    // asked); non-zero from the first two when cancelled or failed
    int (*pads_redundant)(AppState* app, const char* dcodes);
    int (*pads_to_vias)(AppState* app, int mode);
    void (*explode_net)(AppState* app, NetRec* net, int drop_areas);
};
const ChkExtractServices* chk_set_extract_services(const ChkExtractServices* services);
// The real services, from the rule-library bridge and the editing tools.
int dff_layer_convert(AppState* app, LayerRec* layer, const char* title, long* count);
void dff_layer_add_drills(AppState* app, int db_layer, LayerRec* drill_layer);
void dff_layer_finish(AppState* app, int db_layer);
DffRegionTable* dff_region_table(AppState* app, int db_layer);
DffRegion* dff_region_at(AppState* app, std::int32_t x, std::int32_t y, int db_layer, DffRegionTable* table);
// dff_region_at for n points in one pass over the layer's sweep
void dff_regions_at(AppState* app, const DbPoint* pts, long n, int db_layer, DffRegionTable* table, DffRegion** out);
void dff_region_table_free(DffRegionTable* table);

// The drill holes of one NC drill layer met during an extraction: each hole
// keeps the net of the regions it passed through on every layer so far.
struct DrillHit {
    std::int32_t x, y;
    std::int32_t label;   // the run's class of the net it joined, -1 none yet
};
struct DrillHitSet {
    DrillHitSet* next;
    long count;
    int used;             // 1 while its holes are in the current layer
    LayerRec* layer;
    DrillHit* hits;       // count of them, from mem_alloc
};
// One extraction's state: the drill hit sets, the current layer's regions
// and the record of merged nets (a merged net forwards to the one kept, so
// a merge relabels no region and no hole).
struct NetExtractRun;
NetExtractRun* net_extract_run_new(AppState* app);
void net_extract_run_free(NetExtractRun* run);
DrillHitSet* net_extract_run_hit_sets(NetExtractRun* run);
// the net a region entry or a hole now names (null for none)
NetRec* net_extract_entry_net(NetExtractRun* run, DffRegion* entry);
NetRec* net_extract_hit_net(NetExtractRun* run, DrillHit* hit);
// Joins the object's net (null for none) with the region entry: null for no
// entry or when a net cannot be made; the region's first net is the
// object's, or a new generated one; a region of net R and an object of net
// N: R merges into N. The net the object now belongs to.
NetRec* net_region_join(AppState* app, NetExtractRun* run, DffRegion* entry, NetRec* net);
// One signal layer's pads, items, vias, pins and holes joined by region.
int net_extract_layer(AppState* app, LayerRec* layer, NetExtractRun* run, int meter);
int net_extract_layer_once(AppState* app, LayerRec* layer);
// The whole extraction (the first argument is ignored): existing-nets mode
// 0 keeps and grows the nets, 1 dissolves them keeping the plane areas, 2
// dissolves them with their plane areas. Undo journals cleared. A code.
int net_extract(AppState* app, int ignored, int allow_without_pads, int single_point, int mode, int planes_single);
// one plane area over the extents of all data, without owner
void net_plane_single_area(AppState* app, LayerRec* layer);
// every net dissolved (with its plane areas when asked); the second clears
// the undo journals first and drops the plane areas
void net_explode_nets(AppState* app, int drop_areas);
void net_explode_all(AppState* app);
// "singlenetextract@": every loose via, loose signal-layer pad and pin
// without net gets a generated net of its own
int net_assign_single_point(AppState* app);
inline int net_single_extract(AppState* app) { return net_assign_single_point(app); }
// in the table and neither no shape nor Undefined
int chk_dcode_usable(AppState* app, int index);
// a point on the copper of the flash: its centre for solid shapes, on the
// ring for donuts and thermals
DbPoint chk_flash_connection_point(AppState* app, int index, std::int32_t x, std::int32_t y);

// ---- the net check command (1022) ----------------------------------------------------
// The short test's per-net extents (the editing tools' net extent list, in
// tools/tools.h): one record per net in list order, and one for the data
// outside nets.
struct ShortExtents;
// The short test, settable for tests (null restores the real one); answers
// the table used before. check: non-zero when cancelled.
struct ChkNetCheckServices {
    ShortExtents* (*prepare)(AppState* app, int* net_count);
    void (*free)(ShortExtents* list);
    int (*check)(AppState* app, NetRec* net, ShortExtents* first, int centre_line, DrawAttr* marks);
};
const ChkNetCheckServices* chk_set_net_check_services(const ChkNetCheckServices* services);
int fab_net_short_check(AppState* app, NetRec* net, ShortExtents* first, int centre_line, DrawAttr* marks);
// every net checked into "netcheck.err" with the parameters in force; 0
// when the log could not be opened or a plane analysis was cancelled
int chk_net_check_all(AppState* app);
void chk_net_check_params(int* centre_line, int* all_nets, int* shorts, int* antennas);
// NET_CHECK_DLG: OK posts setnetextrparm@ and setnetcheckparms@; 0 Cancel
int chk_net_check_dialog(AppState* app);
constexpr int kNetCheckDlgCentreLine = 3201;
constexpr int kNetCheckDlgTrueShape = 3202;
constexpr int kNetCheckDlgShorts = 3203;
constexpr int kNetCheckDlgAntennas = 3204;
constexpr int kNetCheckDlgAllNets = 3205;
constexpr int kNetCheckDlgSelected = 3206;

// ---- Netlist Extract (610) and Assign Single Pt Nets (686) ----------------------------
// The technology report of NETL_EXTRACT_DLG for a through-drill layer (null
// for none); drill is empty when the layer's label is to be shown.
struct ChkExtractReport {
    const char* technology;
    const char* status;
    const char* drill;
    const char* action;
};
void chk_extract_technology(AppState* app, LayerRec* thru, ChkExtractReport* out);
constexpr int kNetExtractDlgAllow = 3010;
constexpr int kNetExtractDlgSingle = 3011;
constexpr int kNetExtractDlgPlanes = 3012;
constexpr int kNetExtractDlgAugment = 3013;
constexpr int kNetExtractDlgExplode = 3014;
constexpr int kNetExtractDlgExplodeKeepPlanes = 3015;
constexpr int kNetExtractDlgTechnology = 3016;
constexpr int kNetExtractDlgDrill = 3017;
constexpr int kNetExtractDlgDrillStatus = 3018;
constexpr int kNetExtractDlgStatus = 3019;
constexpr int kNetExtractDlgAction = 3020;

// ---- netlist export (macro commands 10391, 10392) ----------------------------------------
// The coverage tests and the test fixtures' IPC writers the export uses,
// settable for tests (null restores the real ones); answers the table used
// before. flash_exposed: 1 unless the net's items on the layer cover the
// flash; padstack_exposed: 1 while the padstack's coverage stays below 2.
struct ChkExportServices {
    int (*flash_exposed)(AppState* app, ListHead* net_items, LayerRec* layer, std::int32_t x, std::int32_t y,
                         int dcode);
    int (*padstack_exposed)(AppState* app, ListHead* net_items, Padstack* padstack, std::int32_t x, std::int32_t y);
    int (*ipc_net_write)(AppState* app, std::FILE* f, int exposed, int zz, int side, const char* dcodes, int layout);
    int (*ipc356_write)(AppState* app, std::FILE* f, int layout);
};
const ChkExportServices* chk_set_export_services(const ChkExportServices* services);
int tf_ipc_net_write(AppState* app, std::FILE* f, int exposed, int zz, int side, const char* dcodes, int layout);
int tf_ipc356_write(AppState* app, std::FILE* f, int layout);
// the settings file beside a layout 3 netlist: the file name's extension
// (from its first ".") replaced by NCF, or ".NCF" appended without one
std::string chk_netlist_settings_name(const char* netlist);

// ---- DRC rules files ("DRC_Rules_File_V2"; the older headerless format read) --------
// The files' keywords, null-terminated: 0-14 the older format's, 15 the
// header, 16-19 the name, unit line and unit words, 20-48 the lines in
// written order. Looked up without regard to case.
extern const char* const drc_rules_keywords[];
// 0 done, 3 the file cannot be opened, 1 another failure: a value, flag,
// unit, selector or keyword that is not one the file may hold, or a line
// with fields missing; the pass is changed only by a file read whole
int drc_rules_read(AppState* app, const char* path, DrcPass* pass);
// The last read's fault (its line and what was wrong; what[0] is 0 when the
// read did not fail on a line) and the file it read.
struct ImportFault;
const ImportFault* drc_rules_fault();
const char* drc_rules_fault_file();
// 0 done, 1 no pass or the file cannot be written
int drc_rules_write(AppState* app, const char* path, DrcPass* pass);
// drc_LoadPass@: the file's pass replaces the pass of its name (any case) or
// joins the list, and becomes the current one; drc_SavePass@: the pass of
// that number written. 1 done, nothing reported.
int drc_load_pass(AppState* app, const char* path);
int drc_save_pass(AppState* app, int pass_id, const char* path);
