// Test fixtures and tester output: test points, bed-of-nails fixtures with
// plates, grids, probes and drills, flying-probe rules and settings, tester
// program exports and the IPC-D-356A netlist.
#pragma once

#include <cstdio>

#include <cstdint>
#include "plat/types.h"

// Records of the frame.
struct AppState;

// Records of this subsystem that only its own code reads.
struct AlignPin;
struct Fixture;
struct FixtureGrid;
struct FixturePlate;
struct FixtureRule;
struct FixtureView;
struct FpRule;
struct ProbeDef;
struct ProbePin;

// Records of other subsystems.
struct Box;
struct ListHead;

// One {key, value} pair of a small list; the editor switch keeps its saved
// layer states in such lists.
struct KvPair {
    KvPair* next;
    std::intptr_t key;
    std::intptr_t value;
};

// a new test-fixture record
Fixture* fixture_new();
// clears a fixture's probes, stiffeners and drills
int fixture_reset(AppState* app, Fixture* fixture);
// deletes an alignment pin, journalled
int fp_align_pin_delete(AppState* app, ListHead* list, AlignPin* pin);
// ready to enter the flying-probe editor; 1 when the switch may go on
int fp_enter_check(AppState* app);
// ready to enter the bed-of-nails editor; 1 when the switch may go on
int bn_enter_check(AppState* app);
// puts back the layer states and drawing layer saved on entry
int fp_leave_restore(AppState* app);
// ends fixture editing, fixture layers off, then as fp_leave_restore
int bn_leave_restore(AppState* app);
// a new empty flying-probe rule list
ListHead* fp_rules_list_new();
// a new flying-probe rule set with its list
FpRule* fp_rules_new();
// the rule set back to its defaults
int fp_rules_reset(FpRule* rules);
// resets the session's flying-probe settings
int fp_settings_reset(AppState* app);
// appends a pair
KvPair* kv_append(ListHead* list, std::intptr_t key, std::intptr_t value);
// the pair of a key, or null
KvPair* kv_find(ListHead* list, std::intptr_t key);
// the value of a key, 0 when absent
std::intptr_t kv_value(ListHead* list, std::intptr_t key);
// frees the whole list
int kv_free(ListHead* list);
// whether the current editor's marker list has an entry
int marker_list_nonempty(AppState* app);
// the alignment-pin list in force
// the point list in force: the design's
ListHead* tf_align_pin_list(AppState* app);
// A new point appended to the list (journalled as created); number -1: for
// kind 1 one more than the largest number of the list's points with that
// side (1 for the first), for the other kinds 0.
AlignPin* align_pin_new(AppState* app, ListHead* list, int kind, int side, int number, std::int32_t x,
                        std::int32_t y);
// all fields at once; any out pointer may be null
void align_pin_get(AlignPin* pin, int* kind, int* side, int* number, std::int32_t* x, std::int32_t* y);
// frees every point of the list (not journalled); the list stays
void align_pin_list_free_points(ListHead* list);
// toolbar "Config"
int tf_config(AppState* app);
// toolbar "Test Pt" / "Create"
int tf_generate_test_points(AppState* app);
// toolbar "Drop Pins"
int tf_drop_pins(AppState* app);
// toolbar "Check"
int tf_check(AppState* app);
// toolbar "Drill"
int tf_drill(AppState* app);
// toolbar "Visibility"
int tf_visibility(AppState* app);
// bed-of-nails toolbar "Export"
int tf_export(AppState* app);
// flying-probe toolbar "Export"
int fp_export(AppState* app);
// the violation list, null for a null fixture
ListHead* tf_fixture_errors(Fixture* fixture);
// the grid list, null for a null fixture
ListHead* tf_fixture_grids(Fixture* fixture);
// the top or bottom fixture of that side, or null
Fixture* tf_fixture_of_side(AppState* app, int side);
// a fixture's probe pins (the test-point record's stiffener definitions)
ListHead* tf_fixture_pins(void* record);
// a fixture's plates (the test-point record's test-pin definitions)
ListHead* tf_fixture_plates(void* record);
// tooling-pin (stiffener) list, null for a null fixture
ListHead* tf_fixture_toolpins(Fixture* fixture);
// the view-settings record
FixtureView* tf_fixture_view(Fixture* fixture);
// new grid with its defaults, null when out of memory
FixtureGrid* tf_grid_new();
// first plate of kind 2, else a last plate of kind 1, else null
FixturePlate* tf_grid_reference_plate(ListHead* plates);
// rebuilds every grid against the plate
int tf_grids_reset(FixturePlate* plate, ListHead* grids);
// appends and returns the record
void* tf_list_append(ListHead* list, void* record);
// recomputes the pin's bounding box
int tf_pin_calc_bbox(AppState* app, ProbePin* pin);
// the holes a pin makes in the plates
int tf_pin_plate_holes(ListHead* plates, ListHead* fixture_plates,
                       ProbePin* pin);
// fits the plate to the data with its margins
int tf_plate_fit(Fixture* fixture, FixturePlate* plate, const Box* extents);
// new plate with its defaults, or null
FixturePlate* tf_plate_new();
// 1 more than the last plate's number, 1 for none
int tf_plate_next_number(ListHead* plates);
// "%d,%ld,%ld,%ld,%ld,%ld,%ld,%d"
int tf_plate_parse(FixturePlate* plate, const char* text);
// the probe definition with that id
ProbeDef* tf_probe_find(ListHead* list, int id);
// new test-fixture pin settings
FixtureRule* tf_settings_new();
// the pin settings back to their defaults
int tf_settings_reset(AppState* app, FixtureRule* settings);
// "%d - %s(%s)" (id, size, unit name)
const char* tf_stiffener_label(AppState* app, ProbeDef* definition);
// the id read with "%d", 0 for an empty text
int tf_stiffener_parse(AppState* app, const char* text);
// runs "FILTER_DIALOG"
int tf_testpoint_filter_dialog(plat::HWND owner, Fixture* fixture);
// the current editor's tooling points
int tf_tooling_points_draw(AppState* app);
// every alignment or tooling point of the list in force
int tf_align_points_draw(AppState* app);
// the toolbar's test-point filter dialog
int tp_filter_dialog(AppState* app);
// the fixture or flying-probe command of a toolbar button (1157, 1158,
// 1171..1175, 1177, 1178)
int tf_toolbar_command(AppState* app, int control);
// circle of half the current probe's diameter at a point, exclusive-or
int tf_probe_circle_draw(AppState* app, std::int32_t x, std::int32_t y);
// nonzero when the design has test points
int tp_present(AppState* app);
// clears a remembered word of the test points
void tp_reset_word();

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// commands 1124, 1125, 1126, 1127
int cmd_bn_delete_all(AppState* app, int arg);
// command 1118
int cmd_bn_export_choose(AppState* app);
// commands 1112, 1113, 1114
int cmd_bn_move_fixture_origin(AppState* app, int x, int y, int event,
                               int arg);
// command 1110
int cmd_bn_stagger(AppState* app, int x, int y, int event);
// command 1105
int cmd_bned_file_config_load(AppState* app);
// command 1106
int cmd_bned_file_config_save(AppState* app);
// command 1115
int cmd_bned_file_drill_calculation_aid(AppState* app);
// command 1111
int cmd_bned_file_export_plate_drills(AppState* app, int arg);
// command 1104
int cmd_bned_file_new(AppState* app);
// commands 1119, 1167
int cmd_bned_file_test_point_to_gerber(AppState* app);
// command 1121
int cmd_bned_info_find_unprobed_test_points(AppState* app);
// command 1131
int cmd_bned_view_fixture_extent(AppState* app);
// command 1150
int cmd_fp_export_choose(AppState* app);
// command 1151
int cmd_fped_edit_delete_all_alignment_pins(AppState* app);
// command 1152
int cmd_fped_edit_delete_all_test_points(AppState* app);
// command 1158
int cmd_fped_file_create_test_points(AppState* app);
// command 1157
int cmd_fped_file_new(AppState* app);
// command 1165
int cmd_fped_file_test_point_attribs_colors(AppState* app);
// command 1166
int cmd_fped_file_test_point_attribs_size(AppState* app);
// commands 1107, 1108, 1109, 1122, 1123, 1159, 1160, 1161, 1162, 1163, 1164,
// 1170, 1171
int cmd_tester_export(AppState* app, int arg);
// macro command 10517
int mc_addmarker(AppState* app, int a1, int a2, int a3, int a4);
// macro command 10527
int mc_alignpt_clear(AppState* app, ListHead* align_pins);
// macro command 10924
int mc_bn_circuitline_init(AppState* app);
// macro command 10644
int mc_bn_delete_all(AppState* app, ListHead* list);
// macro command 10683
int mc_bn_drill(AppState* app, Fixture* fixture);
// macro command 10682
int mc_bn_droppin(AppState* app, int a1);
// macro command 10663
int mc_bn_error_init(ListHead* list);
// macro command 10712
int mc_bn_export_circuitline(AppState* app, const char* text);
// macro command 10953
int mc_bn_export_mania(AppState* app, const char* text);
// macro command 10715
int mc_bn_export_tti(AppState* app, const char* text);
// macro command 10719
int mc_bn_exportcl_customer(const char* text);
// macro command 10718
int mc_bn_exportcl_jobname(const char* text);
// macro command 10720
int mc_bn_exportcl_testedby(const char* text);
// macro command 10661
int mc_bn_grid_init(ListHead* list);
// macro command 10952
int mc_bn_mania_init(AppState* app);
// macro command 10695
int mc_bn_new(AppState* app);
// macro command 10673
int mc_bn_pindef_init(ListHead* list);
// macro command 10664
int mc_bn_pins_init(AppState* app, ListHead* list);
// macro command 10666
int mc_bn_plate_init(ListHead* list);
// macro command 10662
int mc_bn_pltlyr_init(AppState* app, Fixture* fixture);
// macro command 10693
int mc_bn_readconfig(AppState* app, const char* text);
// macro command 10694
int mc_bn_saveconfig(AppState* app, const char* text);
// macro command 10519
int mc_clearmarkers(AppState* app);
// macro command 10520
int mc_currentmarker(AppState* app, int a1);
// macro command 10518
int mc_delmarker(AppState* app, int a1);
// macro command 10921
int mc_flyprobe_atg_init(AppState* app);
// macro command 10710
int mc_flyprobe_export_atg(AppState* app, const char* text);
// macro command 10711
int mc_flyprobe_export_integritest(AppState* app, const char* text);
// macro command 10918
int mc_flyprobe_export_probotech(AppState* app, const char* text, int a1,
                                 int a2);
// macro command 10919
int mc_flyprobe_export_zem(AppState* app, const char* text);
// macro command 10922, 10923
int mc_flyprobe_init(AppState* app);
// macro command 10920
int mc_flyprobe_integritest_init(AppState* app, int mode);
// macro command 10526
int mc_flyprobe_probotout(AppState* app, int a1, int a2, int a3, int variant,
                          const char* text);
// macro command 10618
int mc_flyprobe_setalign(AppState* app, int a1);
// macro command 10620
int mc_flyprobe_setdefadj(AppState* app, int a1);
// macro command 10621
int mc_flyprobe_setlyradj(AppState* app, int a1, int a2);
// macro command 10619
int mc_flyprobe_setraid(AppState* app, int a1);
// macro command 10617
int mc_flyprobe_setswapy(AppState* app, int a1);
// macro command 10955
int mc_testpt2gerber(AppState* app);
// macro command 10523, 10542
int mc_testpt_clear(AppState* app, FixtureRule* tp);
// macro command 10685
int mc_testpt_create(AppState* app, FixtureRule* tp, ListHead* pads);
// macro command 10530
int mc_testpt_dcodefil(FixtureRule* tp, int a1, int a2, const char* text);
// macro command 10687
int mc_testpt_endcreatefil();
// macro command 10531
int mc_testpt_genfil(FixtureRule* tp, int a1, int a2);
// macro command 10824
int mc_testpt_genfil_minsize(FixtureRule* tp, int a1);
// macro command 10540
int mc_testpt_minsizefil(FixtureRule* tp, int a1, int a2);
// macro command 10532
int mc_testpt_setcolor(FixtureRule* tp, int a1, int a2, int a3);
// macro command 10533
int mc_testpt_setsize(FixtureRule* tp, int a1);
// macro command 10539
int mc_testpt_sidefil(FixtureRule* tp, int a1, int a2, int a3);
// macro command 10686
int mc_testpt_stagger(AppState* app);
// macro command 10756
int mc_testpt_startcreatefil(AppState* app, FixtureRule* tp);
// macro command 10668
int tf_fixture_set_height(Fixture* fixture, int a2);
// macro command 10667
int tf_fixture_set_width(Fixture* fixture, int a2);

// Alignment pins, test points and fixture probe pins as the journal puts
// them back and takes them out; fixture view, grid and plate fields.
int tf_align_pin_relink(ListHead* list, AlignPin* pin, AlignPin* prev, AlignPin* next);
int tf_align_pin_unlink_at(ListHead* list, AlignPin* pin, AlignPin* prev, AlignPin* next);
void tf_align_pin_free(AlignPin* pin);
// Locations of alignment pins, test points, fixture pins and fixture grid
// points as x, y pairs; 0 for none.
int tf_align_pin_xy(AlignPin* pin, std::int32_t* xy);
int tf_testpt_xy(void* point, std::int32_t* xy);
int tf_pin_location(void* pin, std::int32_t* xy);
int tf_grid_point_xy(void* point, std::int32_t* xy);
int tf_testpt_relink(ListHead* list, void* point, void* prev, void* next);
int tf_testpt_unlink_at(ListHead* list, void* point, void* prev, void* next);
void tf_testpt_free(void* point);
// A test point as the net records reach it: its next link in its net's
// list, its net link, and its deletion (journalled as kind 37 when asked and
// recording, else freed); tp_delete returns 1 when it unlinked the point.
struct NetRec;
void* tp_next(void* point);
void tp_set_net(void* point, NetRec* net);
int tp_delete(AppState* app, ListHead* list, void* point, int journal);
int tf_pin_relink(Fixture* fixture, ProbePin* pin, ProbePin* prev, ProbePin* next);
int tf_pin_unlink_at(Fixture* fixture, ProbePin* pin, ProbePin* prev, ProbePin* next);
void tf_pin_free(ProbePin* pin);
int tf_pin_swap_field3(ProbePin* pin, std::int32_t* saved);
ProbePin* tf_pin_first(ListHead* pins);
ProbePin* tf_pin_next(ProbePin* pin);
FixturePlate* tf_plate_first(ListHead* plates);
FixturePlate* tf_plate_next(FixturePlate* plate);
FixturePlate* tf_plate_set_number(FixturePlate* plate, int number);
FixturePlate* tf_plate_set_margins(FixturePlate* plate, int m1, int m2, int m3, int m4);
FixtureGrid* tf_grid_set_pitches(FixtureGrid* grid, int pitch_x, int pitch_y);
FixtureRule* tf_rule_set_min_drill_oversize(FixtureRule* rule, int value);
FixtureRule* tf_rule_set_max_drill_oversize(FixtureRule* rule, int value);
FixtureView* tf_view_set_mode(FixtureView* view, int value);
FixtureView* tf_view_set_pin_circles(FixtureView* view, int value);
FixtureView* tf_view_set_pin_lines(FixtureView* view, int value);
FixtureView* tf_view_set_stiffeners(FixtureView* view, int value);
FixtureView* tf_view_set_plates(FixtureView* view, int value);
FixtureView* tf_view_set_grids(FixtureView* view, int value);
FixtureView* tf_view_set_test_pins(FixtureView* view, int value);
FixtureView* tf_view_set_violations(FixtureView* view, int value);
FixtureView* tf_view_set_grid_color(FixtureView* view, int value);
FixtureView* tf_view_set_pin_color(FixtureView* view, int value);
FixtureView* tf_view_set_tool_color(FixtureView* view, int value);
FixtureView* tf_view_set_grid_size(FixtureView* view, int value);

// Tester records as the pick rows read them: alignment pins (kind 1..4 and
// location), a grid entry's points, test points (side 1 top, 2 bottom,
// 3 through, and location), probe and tooling pins (box) and what a
// fixture's view shows.
struct Box;
struct DbPoint;
AlignPin* tf_align_pin_next(AlignPin* pin);
int tf_align_pin_kind(AlignPin* pin);
DbPoint tf_align_pin_xy(AlignPin* pin);
void* tf_grid_point_first(FixtureGrid* grid);
void* tf_grid_point_next(void* point);
DbPoint tf_grid_point_xy(void* point);
int tf_test_point_side(void* point);
DbPoint tf_test_point_xy(void* point);
ProbePin* tf_probe_pin_next(ProbePin* pin);
int tf_probe_pin_box(ProbePin* pin, Box* out);
int tf_view_shows_probe_pins(FixtureView* view);
int tf_view_shows_tooling_pins(FixtureView* view);

// ---- read by the macro language's system variables ----------------------------
// 1 and the current editor's marker point position, 0 when none.
int marker_current(AppState* app, DbPoint* out);
// Design-file sections of this subsystem: readers are called after their
// head and read up to and including their end word; writers return 0 when
// written, 1 when a write failed.
// one fixture section up to "End_of_Test_Fixture"
int tf_fixture_read(AppState* app, Fixture* fixture, std::FILE* stream);
int tf_fixture_write(Fixture* fixture, std::FILE* stream);
// the fixture's side: 1 top, 2 bottom
int tf_fixture_set_side(Fixture* fixture, int side);
// the test-fixture rule sections
int tf_rules_read(AppState* app, FixtureRule* rules, std::FILE* stream);
int tf_rules_write(AppState* app, FixtureRule* rules, std::FILE* stream);
// "FPRULE" .. "END_FPRULE"
int fp_rules_read(FpRule* rules, std::FILE* stream);
int fp_rules_write(FpRule* rules, std::FILE* stream);

// ---- records the display reads ----------------------------------------------------
// Boxes are {min x, max y, max x, min y}; lengths and points database units.
// The fixture's view settings ("Top Fixture View Settings" / bottom).
struct FixtureView {
    std::int32_t visible;
    std::int32_t plates, grids, probes, stiffeners, violations;  // each shown when set
    std::int32_t circles, centre_line;  // how probes are shown
    std::int32_t size;                  // grid cross size (76,200)
    std::int32_t grid_colour;           // palette indexes (3, 6, 7)
    std::int32_t probe_colour;
    std::int32_t stiffener_colour;
};
struct FixturePlate {
    FixturePlate* next;
    std::int32_t box[4];
};
// One hole of a grid's hole list.
struct FixtureHole {
    FixtureHole* next;
    std::int32_t x, y;
};
struct FixtureGrid {
    FixtureGrid* next;
    std::int32_t origin_x, origin_y;
    std::int32_t size_x, size_y;    // points stand below origin + size
    std::int32_t pitch_x, pitch_y;
    std::int32_t stagger;           // 1: a second grid half a pitch further
    FixtureHole* holes;
};
// A point on a probe's axis and the probe's diameter there.
struct ProbeAxisPoint {
    ProbeAxisPoint* next;
    std::int32_t x, y;
    std::int32_t diameter;
};
// A probe or a stiffener.
struct ProbePin {
    ProbePin* next;
    std::int32_t number;            // violations name probes by it
    std::int32_t top_x, top_y;
    std::int32_t tip_x, tip_y;
    std::int32_t box[4];
    ProbeAxisPoint* axis;
};
// Two probes too close to each other.
struct FixtureViolation {
    FixtureViolation* next;
    std::int32_t probe1, probe2;    // probe numbers
    std::int32_t box[4];
};
struct Fixture {
    FixtureView view;
    ListHead* plates;               // FixturePlate
    ListHead* grids;                // FixtureGrid
    ListHead* probes;               // ProbePin
    ListHead* stiffeners;           // ProbePin
    ListHead* violations;           // FixtureViolation
};
// The design's test point settings.
struct FixtureRule {
    std::int32_t colours[3];        // palette index of top, bottom and thru points
    std::int32_t marker_size;
};
// A test point of a net.
struct TestPoint {
    TestPoint* next;
    std::int32_t x, y;
    std::int32_t side;              // 1 top, 2 bottom, 3 thru
};
// An alignment or tooling point.
struct AlignPin {
    AlignPin* next;
    std::int32_t kind;              // 1 alignment pin, 2 mill and 3 drill tooling origin, 4 marker point
    std::int32_t size;              // side word: 1 top, 2 bottom, 3 thru; a marker point's size
    std::int32_t x, y;
    std::int32_t number;            // alignment pins 1, 2, 3 per side; tooling origins 0
};
