// Test fixtures and tester output: test points, bed-of-nails fixtures with
// plates, grids, probes and drills, flying-probe rules and settings, tester
// program exports and the IPC-D-356A netlist.
#pragma once

#include <cstdio>

#include <cstdint>
#include <string>
#include "model/model.h"
#include "plat/types.h"

// Records of the frame.
struct AppState;

// Records of other subsystems.
struct NetRec;

// ---- records ---------------------------------------------------------------------------
// Lengths and points are database units; boxes are {min x, max y, max x, min y}.

// A test point of a net: where a tester touches a pad, via or pin.
struct TestPoint {
    std::int32_t id;              // ID: number within its net's list
    std::int32_t x, y;            // LOC: where the probe touches
    std::int32_t probed;          // PROBED: id of the probe pin on it, 0 none
    std::int32_t probed_side;     // PROBEDSIDE: that pin's fixture, 1 top, 2 bottom, 3 none
    std::int32_t side;            // Side: 1 top, 2 bottom, 3 thru
    std::int32_t obj_x, obj_y;    // OBJLOC: the tested object's location, never moved
    std::int32_t aperture;        // APERID: aperture-table key of the object's flash, -1 none
    std::int32_t objcode;         // OBJCODE: 1 thru pin, 2 SMT pin, 3 via, 4 pad, 5 unknown
    std::int32_t end_point;       // ENDPT: 1 when a trace ends on the object
    NetRec* net;                  // owning net (not saved)
    TestPoint* next;
};

// What of a fixture is shown, and how: the twelve words in their saved order.
struct FixtureView {
    std::int32_t grid_color;      // GRIDCOLOR, palette index
    std::int32_t probe_color;     // PROBECOLOR
    std::int32_t tool_color;      // TOOLCOLOR
    std::int32_t grid_size;       // GRIDSIZE: grid-point marker size
    std::int32_t show_tf;         // SHOWTF: the fixture at all
    std::int32_t show_plates;     // SHOWPLATES
    std::int32_t show_grids;      // SHOWGRIDS
    std::int32_t show_pins;       // SHOWPINS: probes
    std::int32_t show_violation;  // SHOWVIOLATION
    std::int32_t show_toolpins;   // SHOWTOOLPINS: stiffeners
    std::int32_t show_pinline;    // SHOWPINLINE: probe centre lines
    std::int32_t show_pincircle;  // SHOWPINCIRCLE: probe hole circles
};
constexpr int kTfViewWords = 12;

// One plate of a fixture's stack, board side first.
struct FixturePlate {
    std::int32_t id;              // ID: 1.. in stack order
    std::int32_t type;            // TYPE: 1 Board, 2 Grid, 3 Guide, 4 Spacing
    std::int32_t thick;           // THICK
    std::int32_t dimension[4];    // DIMENSION: left, top, right, bottom
    std::int32_t breakout;        // BREAKOUT
    std::int32_t material;        // MATERAIL: 1 Lexan, 2 Mylar, 3 Air
    FixturePlate* next;
};

// The hole a pin needs in one plate.
struct PinHole {
    std::int32_t plate_id;        // PLATEID
    std::int32_t x, y;            // CENTER
    std::int32_t diameter;        // DIAMETER
    PinHole* next;
};

// A probe or a stiffener: from its tip on the board to its top on the grid plate.
struct ProbePin {
    std::int32_t id;              // ID within its list
    std::int32_t side;            // SIDE: 1 top fixture, 2 bottom fixture
    std::int32_t pindef_id;       // PINDEFID: its ProbeDef in the rule's list of its kind
    std::int32_t tip_x, tip_y;    // TIPLOC
    std::int32_t top_x, top_y;    // TOPLOC
    std::int32_t bbox[4];         // BBOX: the box of its holes
    ListHead* holes;              // PinHole, owned by the pin
    char net_name[16];            // NETNAME of the probed test point, at most 15 characters
    std::int32_t testpt_id;       // TESTPTID within that net
    ProbePin* next;
};

// One position of a grid; points are rebuilt, never saved.
struct GridPoint {
    std::int32_t assigned;        // non-zero: taken by a probe
    std::int32_t x, y;
    GridPoint* next;
};

// A raster of allowed probe positions over the grid plate.
struct FixtureGrid {
    std::int32_t id;              // ID: 1 once points were laid out
    std::int32_t origin_x, origin_y;    // ORIGIN: lower-left corner of the laid-out area
    std::int32_t size_x, size_y;        // SIZE of that area
    std::int32_t spacing_x, spacing_y;  // SPACING between neighbouring points
    std::int32_t double_density;  // DOUBLE_DENSITY: a centre point in every cell
    ListHead* points;             // GridPoint, owned by the grid
    FixtureGrid* next;
};

// A finding of the pin violation check: a pair of probes.
struct FixtureError {
    std::int32_t type;            // ERRORTYPE: 1 plate breakout, 2 pin collision
    std::int32_t pin1, pin2;      // PINID1, PINID2
    std::int32_t bbox[4];         // BBOX: the union of the two pins' boxes
    FixtureError* next;
};

// One bed-of-nails fixture; the design holds a top and a bottom one.
struct Fixture {
    std::int32_t side;            // 1 top (component side), 2 bottom (solder side)
    std::int32_t width, height;
    FixtureView view;
    ListHead stiffeners;          // ProbePin, saved as TFTOOLPINS
    ListHead probes;              // ProbePin, saved as TFPINS
    ListHead plates;              // FixturePlate
    ListHead grids;               // FixtureGrid
    ListHead errors;              // FixtureError of the last check
    std::int32_t drilled;         // 0 not drilled, 2 drilled, 1 drilled and then given new probes
};

// A probe or stiffener definition.
struct ProbeDef {
    std::int32_t id;              // ID, unique within its list
    std::int32_t type;            // TYPE: 1 Thru, 2 SMT, 3 All, 4 Tool
    std::int32_t padmax, padmin;  // PADMAX, PADMIN: pad sizes served
    std::int32_t shaftdia;        // SHAFTDIA: drives the plate-hole diameter
    std::int32_t tipdia;          // TIPDIA ("Head Dia")
    std::int32_t taperlen;        // TAPERLEN
    double maxdeflection;         // MAXDEFLECTION: largest lean, degrees
    std::int32_t maxdeflection_dist;  // MAXDEFLECTION_DIST: largest tip offset in offset mode
    std::int32_t margin;          // MARGIN
    std::int32_t airgap;          // AIRGAP
    char attrib[80];              // ATTRIB
    ProbeDef* next;
};

// The general test point filter.
struct TestPointGenFilter {
    std::int32_t apply_top_mask;
    std::int32_t apply_bottom_mask;
    std::int32_t end_points_only;
    std::int32_t test_all_if_few;   // retry a net without the end-point rule when it got fewer than 2
    std::int32_t offset;            // move points off drill holes
    std::int32_t single_point_nets;
    std::int32_t offset_size;       // the offset applies from this larger nominal size on
};

// The D-code filter of one object type.
struct TestPointDcodeFilter {
    std::int32_t type;            // 1 TH pins, 2 SMT pins, 3 vias, 4 surface pads
    std::int32_t top, bottom;     // the type may be tested from that side
    std::int32_t min_size;        // smallest nominal aperture size in X and in Y
    char both[80];                // D-code list for both sides
    char top_only[80];            // added for the top side
    char bottom_only[80];         // added for the bottom side
    TestPointDcodeFilter* next;
};

struct StaggerRule {
    std::int32_t do_stagger;      // DO
    std::int32_t threshold;       // THRESHOLD: stagger distance
};

// The design's fixture rule beside its two fixtures.
struct FixtureRule {
    std::int32_t filter_confirmed;  // the filter dialog was closed with OK (not saved)
    std::int32_t top_color;         // palette indexes of test points per side
    std::int32_t bottom_color;
    std::int32_t thru_color;
    std::int32_t tp_size;           // test point marker size
    std::int32_t min_oversize;      // MINOVERSIZE of a fixture drill over its hole
    std::int32_t max_oversize;      // MAXOVERSIZE
    std::int32_t use_defl_angle;    // USEDEFLANGLE: 1 angle, 2 offset distance
    TestPointGenFilter gen_filter;
    ListHead dcode_filters;         // TestPointDcodeFilter, types 4, 3, 1, 2
    ListHead stiffener_defs;        // ProbeDef, TFTOOLDEFS
    ListHead probe_defs;            // ProbeDef, TFPINDEFS
    StaggerRule stagger;
};

// A size of the drill sizes the fixture drills may use.
struct DrillSize {
    std::int32_t size;
    DrillSize* next;
};

// An alignment pin, tooling origin or marker point.
struct AlignPin {
    std::int32_t kind;            // 1 alignment pin, 2 mill and 3 drill tooling origin, 4 marker point
    std::int32_t side;            // alignment pin: 1 top, 2 bottom, 3 thru; marker point: its size
    std::int32_t number;          // alignment pins 1, 2, 3 per side; markers their number; tooling origins 0
    std::int32_t x, y;
    AlignPin* next;
};

// One {key, value} node of a small chain (imap_*); the test editors keep
// their saved layer states in such a chain.
struct KvPair {
    std::intptr_t key;
    std::intptr_t value;
    KvPair* next;
};

// ---- test points -----------------------------------------------------------------------
// The one id rule of test points, definitions, plates and pins: the list's
// last record's id plus 1, 1 for an empty list.
int tf_next_id(ListHead* list);
// a zeroed test point
TestPoint* tp_new();
// Appends the point (journalled as created) unless the list already holds
// one with its object location and side; such a duplicate is freed.
void tp_add(AppState* app, ListHead* list, TestPoint* tp);
// Unlink the point and delete the probe pin on it; the journalled form
// leaves the point (and the pin) with the journal. Both return the next point.
TestPoint* tp_delete(AppState* app, ListHead* list, TestPoint* tp);
TestPoint* tp_delete_no_undo(AppState* app, ListHead* list, TestPoint* tp);
TestPoint* tp_remove(AppState* app, ListHead* list, TestPoint* tp, int journal);
void tp_free(TestPoint* tp);
// The journal's hooks for kind 37: put back between and take out from
// known neighbours.
void tp_undo_relink(ListHead* list, TestPoint* tp, TestPoint* prev, TestPoint* next);
void tp_undo_unlink(ListHead* list, TestPoint* tp, TestPoint* prev, TestPoint* next);
// finders over one net's list
TestPoint* tp_find_at(ListHead* list, std::int32_t x, std::int32_t y);
int tp_exists_at(ListHead* list, std::int32_t x, std::int32_t y, int side);
TestPoint* tp_find_same(ListHead* list, std::int32_t x, std::int32_t y, int side);
TestPoint* tp_find_by_id(ListHead* list, int id);
int tp_count(NetRec* net);
// 1 when any net of the design has a test point
int tp_any(AppState* app);
// the probe pin of the list whose id is the point's PROBED, null for none
ProbePin* tp_probe_pin_of(ListHead* pins, TestPoint* tp);
// field accessors with the answers for no record: 3, 5, -1, (0, 0)
int tp_probed_side(const TestPoint* tp);
int tp_objcode(const TestPoint* tp);
int tp_aperid(const TestPoint* tp);
void tp_objloc(const TestPoint* tp, std::int32_t* x, std::int32_t* y);
void tp_set_objloc(TestPoint* tp, std::int32_t x, std::int32_t y);
TestPoint* tp_next(TestPoint* tp);
void tp_set_net(TestPoint* tp, NetRec* net);
// The net's "TFTESTPTS" block (nothing for a net without points): 0
// written, 1 a write failed; the readers are called after the block's head.
int tp_write_section(ListHead* list, std::FILE* stream);
int tp_read_section(AppState* app, NetRec* net, std::FILE* stream);
// the older "*TEST_POINTS" block, read only
int tp_read_old_section(AppState* app, NetRec* net, std::FILE* stream, const char* line_word,
                        const char* line_word2, const char* end_word);
// "testpt_new@" and "testpt_clear@": every test point removed, not journalled
int tp_clear_all(AppState* app);

// ---- fixtures ----------------------------------------------------------------------------
// a zeroed fixture of the last-used size
Fixture* tf_fixture_new();
// empties a fixture: view defaults of its side, no plates, pins, grids or
// errors, not drilled; its size stays
int tf_fixture_clear(AppState* app, Fixture* fixture);
// the design's fixture of that side (1 top, 2 bottom), null for another
Fixture* tf_fixture_by_side(AppState* app, int side);
Fixture* tf_top_fixture(AppState* app);
Fixture* tf_bottom_fixture(AppState* app);
// the answers for no record: side 3, width and height 254,000,000, drilled 0
int tf_fixture_side(const Fixture* fixture);
std::int32_t tf_fixture_width(const Fixture* fixture);
std::int32_t tf_fixture_height(const Fixture* fixture);
int tf_fixture_drilled(const Fixture* fixture);
// the fixture's side: 1 top, 2 bottom
int tf_fixture_set_side(Fixture* fixture, int side);
// size setters, which also set the size new fixtures take ("bn_..width@")
int tf_fixture_set_width(Fixture* fixture, int width);
int tf_fixture_set_height(Fixture* fixture, int height);
// the fixture's lists and view; null for no record
ListHead* tf_fixture_probes(Fixture* fixture);
ListHead* tf_fixture_stiffeners(Fixture* fixture);
ListHead* tf_fixture_plates(Fixture* fixture);
ListHead* tf_fixture_grids(Fixture* fixture);
ListHead* tf_fixture_errors(Fixture* fixture);
FixtureView* tf_fixture_view(Fixture* fixture);
// size from two corners; every plate gets the box and the grids are laid
// out again over the grid plate
int tf_fixture_set_size_from_box(Fixture* fixture, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                 std::int32_t y2);
// the union of the plates' boxes, zeros without plates
void tf_fixture_plates_box(const Fixture* fixture, std::int32_t box[4]);
int tf_fixture_has_pins(const Fixture* fixture);
int tf_fixture_ready_probes(AppState* app, Fixture* fixture);
int tf_fixture_ready_stiffeners(AppState* app, Fixture* fixture);
// five view switches saved aside and switched off, and put back
void tf_fixture_hide_view(Fixture* fixture);
void tf_fixture_restore_view(Fixture* fixture);
// Design-file block: read after its side word up to "End_of_Test_Fixture";
// writers return 0 when written, 1 when a write failed.
int tf_fixture_read(AppState* app, Fixture* fixture, std::FILE* stream);
int tf_fixture_write(Fixture* fixture, std::FILE* stream);
// the reduced block of the fixture configuration file
int tf_fixture_read_config(Fixture* fixture, std::FILE* stream);
int tf_fixture_write_config(Fixture* fixture, std::FILE* stream);

// ---- fixture view ------------------------------------------------------------------------
// the defaults of a fixture of that side
void tf_view_defaults(FixtureView* view, int side);
// word 0..11 in the saved order; words 5-9 read 0 while word 4 (SHOWTF) is 0;
// the answers for no record are the table's
int tf_view_word(const FixtureView* view, int word);
// sets word 0..11; nothing for another word or no record
void tf_view_set(FixtureView* view, int word, int value);
// the top fixture when shown with its probes, else the bottom one on the
// same condition; the other fixture of a pair on that condition
Fixture* tf_shown_probe_fixture(AppState* app);
Fixture* tf_other_shown_fixture(AppState* app, Fixture* fixture);
int tf_view_write(const FixtureView* view, std::FILE* stream);
int tf_view_read(FixtureView* view, std::FILE* stream);
// the bed-of-nails view macro commands: a word of the fixture of a side
int mc_bn_view(AppState* app, int side, int word, int value);

// ---- fixture rule ------------------------------------------------------------------------
FixtureRule* tf_rule_new();
// the defaults; colours and size from the settings file
int tf_rule_defaults(AppState* app, FixtureRule* rule);
// the design's rule
FixtureRule* tf_rule_of(AppState* app);
// accessors with the answers for no record
int tf_rule_defl_mode(const FixtureRule* rule);
std::int32_t tf_rule_min_oversize(const FixtureRule* rule);
std::int32_t tf_rule_max_oversize(const FixtureRule* rule);
std::int32_t tf_rule_tp_size(const FixtureRule* rule);
int tf_rule_tp_color(const FixtureRule* rule, int side);
std::int32_t tf_rule_threshold(const FixtureRule* rule);
// the definition lists, null for no record
ListHead* tf_rule_probe_defs(FixtureRule* rule);
ListHead* tf_rule_stiffener_defs(FixtureRule* rule);
// what 1 filters set, 2 any definition, 3 stiffener definitions, 4 probe definitions
int tf_rule_has(const FixtureRule* rule, int what);
FixtureRule* tf_rule_set_min_oversize(FixtureRule* rule, int value);
FixtureRule* tf_rule_set_max_oversize(FixtureRule* rule, int value);
// "*TESTFIXTURE_RULE": written whole; read after its head
int tf_rule_write(AppState* app, FixtureRule* rule, std::FILE* stream);
int tf_rule_read(AppState* app, FixtureRule* rule, std::FILE* stream);
// the number of test points of all nets whose PROBED is 0
int tf_unprobed_count(AppState* app);
// drill sizes
void tf_drill_sizes_from_table(ListHead* list, struct NcToolTable* table);
int tf_drill_size_has(ListHead* list, std::int32_t size);
DrillSize* tf_drill_size_find(ListHead* list, std::int32_t size);
int tf_drill_size_count(ListHead* list);
DrillSize* tf_drill_size_append(ListHead* list, std::int32_t size);
DrillSize* tf_drill_size_remove(ListHead* list, DrillSize* node);
void tf_drill_sizes_clear(ListHead* list);
// the smallest listed size s >= d + a when s - (d + a) <= b, else 0
std::int32_t tf_drill_size_pick(ListHead* list, std::int32_t d, std::int32_t a, std::int32_t b);
// macro commands "testpt_setcolor@", "testpt_setsize@"
int mc_testpt_setcolor(FixtureRule* rule, int top, int bottom, int thru);
int mc_testpt_setsize(FixtureRule* rule, int size);

// ---- test point filter and staggering --------------------------------------------------
void tp_genfilter_defaults(TestPointGenFilter* filter);
// the D-code filter list emptied and filled with the entries 4, 3, 1, 2
void tp_dfilters_reset(ListHead* list);
void tp_dfilters_clear(ListHead* list);
TestPointDcodeFilter* tp_dfilter_find(ListHead* list, int type);
int tp_dfilter_complete(ListHead* list);
int tp_genfilter_present(const TestPointGenFilter* filter);
// stores a D-code list text: at most 79 characters, one trailing comma dropped
void tp_dfilter_set_text(char* field, const char* text);
// the two sections of the rule; readers are called after their heads
int tp_genfilter_write(const TestPointGenFilter* filter, std::FILE* stream);
int tp_genfilter_read(TestPointGenFilter* filter, std::FILE* stream);
int tp_dfilters_write(ListHead* list, std::FILE* stream);
int tp_dfilters_read(ListHead* list, std::FILE* stream);
// macro commands of the filter
int mc_testpt_dcodefil(FixtureRule* rule, int type, int which, const char* text);
int mc_testpt_genfil(FixtureRule* rule, int field, int value);
int mc_testpt_genfil_minsize(FixtureRule* rule, int size);
int mc_testpt_sidefil(FixtureRule* rule, int type, int which, int value);
int mc_testpt_minsizefil(FixtureRule* rule, int type, int size);
// Staggering: every row ("testpt_stagger@", 10686), and the row of a picked
// test point with the direction reversed; the reverse flag lives for the run.
int tp_stagger_all(AppState* app);
int tp_stagger_reverse(AppState* app, struct ItemRef* picked);
int tp_stagger_reversed();
int mc_testpt_stagger(AppState* app);

// ---- test point creation --------------------------------------------------------------
// Object types of the filter check: a component pin (object the pin, with
// its component), a pad, a via, a pin reference node {pin, component}.
constexpr int kTpObjPin = 3;
constexpr int kTpObjPad = 6;
constexpr int kTpObjVia = 7;
constexpr int kTpObjPinRef = 24;
// Whether a candidate may carry a test point: 1 yes, else the refusal code
// 2..9. The side may leave narrowed from 3 to 1 or 2; the end-point flag is
// set; a via or pin gets its aperture (a pad's comes in).
int tp_filter_check(AppState* app, FixtureRule* rule, NetRec* net, void* object, Component* component,
                    int object_type, int* side, int* end_point, int* aperture);
// the "No-Add" box of a refusal code (codes outside 2..9 show nothing)
int tp_filter_refusal_message(AppState* app, int code);
// The working data of a creation run: the sides' D-code selections of each
// type from the rule's texts and the solder-mask indexes; freed at the end.
int tp_filter_run_start(AppState* app, FixtureRule* rule);
int tp_filter_run_end();
// the side of a box farthest from a point: 1 left, 2 right, 3 down, 4 up
// (ties in that order)
int tp_widest_side(const Box* box, std::int32_t x, std::int32_t y);
// Moves a point off the drill hole of the NC data layers inside its pad
// (aperture -1 or smaller than min size: unchanged); the last hole found wins.
void tp_offset_from_drill(AppState* app, std::int32_t* x, std::int32_t* y, int aperture, std::int32_t min_size);
// the test points of one net's pads, vias and pins under the filter
int tp_create_for_net(AppState* app, FixtureRule* rule, NetRec* net);
// Every net under a meter; a cancel removes the points this run made.
// 1 done, 0 cancelled.
int tp_create_all(AppState* app, FixtureRule* rule, ListHead* nets);
// The Create Test Points command: the option and filter dialogs, then the
// creation run's macro commands.
int tp_create_cmd(AppState* app, FixtureRule* rule);
// TEST_POINT_OPTION_DLG
constexpr int kTpOptRecreate = 101;
constexpr int kTpOptAdd = 102;
// FILTER_DIALOG: per type a row {top, bottom, "Dcode Filter", min size}
// starting at these ids, then the general switches
constexpr int kTpFilViaTop = 100;
constexpr int kTpFilPadTop = 104;
constexpr int kTpFilThTop = 108;
constexpr int kTpFilSmtTop = 112;
constexpr int kTpFilTopMask = 116;
constexpr int kTpFilBottomMask = 117;
constexpr int kTpFilAllPoints = 118;
constexpr int kTpFilEndPoints = 119;
constexpr int kTpFilTestAll = 120;
constexpr int kTpFilOffset = 121;
constexpr int kTpFilSingleNets = 122;
constexpr int kTpFilStagger = 123;
constexpr int kTpFilOk = 124;
constexpr int kTpFilCancel = 125;
constexpr int kTpFilUnit = 126;
constexpr int kTpFilStaggerDist = 206;
constexpr int kTpFilStaggerUnit = 207;
constexpr int kTpFilOffsetSize = 208;
constexpr int kTpFilOffsetUnit = 209;
// TPFIL_DCODE_DIALOG
constexpr int kTpDcBoth = 201;
constexpr int kTpDcTop = 202;
constexpr int kTpDcBottom = 203;
constexpr int kTpDcOk = 204;
constexpr int kTpDcCancel = 205;
// FILTER_DIALOG on the rule: 1 OK (the editor is then modified), 0 Cancel
int tp_filter_dialog(AppState* app, plat::HWND owner, FixtureRule* rule);

// ---- view dialogs of fixtures and test points -------------------------------------------
// TFVIEWALL_DLG ("Visibility")
constexpr int kTfVaTopShown = 1001;
constexpr int kTfVaTopSettings = 1002;
constexpr int kTfVaBottomShown = 1003;
constexpr int kTfVaBottomSettings = 1004;
constexpr int kTfVaTpTop = 1005;
constexpr int kTfVaTpBottom = 1006;
constexpr int kTfVaTpThru = 1007;
constexpr int kTfVaTpSize = 1008;
constexpr int kTfVaTpColor = 1009;
constexpr int kTfVaClose = 1010;
// TFVIEW_DLG (one fixture's view settings)
constexpr int kTfVwPlates = 1003;
constexpr int kTfVwGrids = 1004;
constexpr int kTfVwProbes = 1005;
constexpr int kTfVwViolations = 1006;
constexpr int kTfVwOk = 1007;
constexpr int kTfVwCancel = 1008;
constexpr int kTfVwStiffeners = 1009;
constexpr int kTfVwGridSwatch = 1010;
constexpr int kTfVwProbeSwatch = 1011;
constexpr int kTfVwToolSwatch = 1012;
constexpr int kTfVwSize = 1013;
constexpr int kTfVwUnit = 1014;
constexpr int kTfVwCircles = 1015;
constexpr int kTfVwCenterLine = 1016;
// TEST_POINT_COLOR_DLG
constexpr int kTpClOk = 101;
constexpr int kTpClCancel = 102;
constexpr int kTpClTop = 103;
constexpr int kTpClBottom = 104;
constexpr int kTpClThru = 105;
// TEST_POINT_SIZE_DLG
constexpr int kTpSzOk = 201;
constexpr int kTpSzCancel = 202;
constexpr int kTpSzSize = 203;
constexpr int kTpSzUnit = 204;
// Both fixtures' visibility and the test points': every box posted on Close
int tf_view_all_dialog(AppState* app);
// One fixture's view settings: 1 OK (posted), 0 Cancel
int tf_view_dialog(AppState* app, plat::HWND owner, Fixture* fixture);
// Test point colours and marker size of the rule: 1 OK (posted and the test
// points redrawn), 0 Cancel or no rule
int tp_color_cmd(AppState* app, FixtureRule* rule);
int tp_size_cmd(AppState* app, FixtureRule* rule);

// ---- probe and stiffener definitions ---------------------------------------------------
ProbeDef* tf_pindef_new();
void tf_pindef_append(ListHead* list, ProbeDef* def);
ProbeDef* tf_pindef_remove(ListHead* list, ProbeDef* def);
void tf_pindefs_clear(ListHead* list);
void tf_pindef_copy(ProbeDef* dst, const ProbeDef* src);
void tf_pindefs_copy(ListHead* dst, ListHead* src);
int tf_pindef_count(ListHead* list);
ProbeDef* tf_pindef_find(ListHead* list, int id);
ProbeDef* tf_pindef_next(ProbeDef* def);
void tf_pindef_set_attrib(ProbeDef* def, const char* text);
// TYPE names 1 "Thru" .. 4 "Tool" (one static buffer) and parsing (1 for unknown)
const char* tf_pindef_type_name(int type);
int tf_pindef_type_parse(const char* text);
// "%d - %s(%s)": id, SHAFTDIA in the current unit, the unit's name
const char* tf_pindef_label(AppState* app, ProbeDef* def);
// 1 when a TYPE accepts a feature code (a test point's OBJCODE)
int tf_pindef_type_fits(int feature, int type);
int tf_pindefs_have_side(ListHead* list, int feature);
// the id of the definition chosen for a feature, 0 for none
int tf_pindef_choose(AppState* app, ListHead* list, int dcode, int feature);
// 1 when the offset between the points is allowed for the definition
int tf_pindef_deflection_ok(const FixtureRule* rule, int id, std::int32_t ax, std::int32_t ay, std::int32_t bx,
                            std::int32_t by, double length);
int tf_pindefs_write(ListHead* list, std::FILE* stream, const char* keyword);
int tf_pindefs_read(ListHead* list, std::FILE* stream);
// "bn_testpindef_init@", "bn_stiffenerdef_init@"
int mc_bn_pindef_init(ListHead* list);
// the integer read with "%d", 0 for an empty text
int tf_parse_int(const char* text);

// ---- plates ----------------------------------------------------------------------------
FixturePlate* tf_plate_new();
void tf_plate_append(ListHead* list, FixturePlate* plate);
FixturePlate* tf_plate_remove(ListHead* list, FixturePlate* plate);
void tf_plates_clear(ListHead* list);
void tf_plate_copy(FixturePlate* dst, const FixturePlate* src);
void tf_plates_copy(ListHead* dst, ListHead* src);
int tf_plate_count(ListHead* list);
FixturePlate* tf_plate_find(ListHead* list, int id);
// TYPE 4 (Spacing) also makes the material Air
void tf_plate_set_type(FixturePlate* plate, int type);
// answers for no record: TYPE 4, THICK 1,270,000, BREAKOUT 76,200, MATERAIL 1
int tf_plate_type(const FixturePlate* plate);
std::int32_t tf_plate_thick(const FixturePlate* plate);
std::int32_t tf_plate_breakout(const FixturePlate* plate);
int tf_plate_material(const FixturePlate* plate);
void tf_plate_size(const FixturePlate* plate, std::int32_t* width, std::int32_t* height);
void tf_plate_set_dimension(FixturePlate* plate, std::int32_t left, std::int32_t top, std::int32_t right,
                            std::int32_t bottom);
std::int64_t tf_plates_total_thick(ListHead* list);
std::int32_t tf_plates_max_breakout(ListHead* list);
void tf_plates_set_box(ListHead* list, const std::int32_t box[4]);
// the first Grid plate, else the last plate when it is a Board plate
FixturePlate* tf_plate_grid(ListHead* list);
int tf_plates_even_4(ListHead* list);
void tf_plates_assign_types(ListHead* list);
void tf_plates_default_thick(ListHead* list);
const char* tf_plate_type_name(int type);
const char* tf_plate_material_name(int material);
int tf_plate_material_parse(const char* text);
// rounds the point to the nearest point of the fixture's first grid
void tf_grid_snap(Fixture* fixture, std::int32_t* x, std::int32_t* y);
// centres the plate on the box with its lower-left corner on the grid
void tf_plate_fit(Fixture* fixture, FixturePlate* plate, const Box* box);
void tf_fixture_fit_plates(AppState* app, Fixture* fixture);
// "%d,%ld,%ld,%ld,%ld,%ld,%ld,%d": TYPE, THICK, bottom, left, right, top,
// BREAKOUT, MATERAIL; a text of fewer fields is refused (0), plate unchanged
const char* tf_plate_text(const FixturePlate* plate);
int tf_plate_parse(FixturePlate* plate, const char* text);
int tf_plates_write(ListHead* list, std::FILE* stream);
int tf_plates_read(ListHead* list, std::FILE* stream);
// "bn_plate_init@", "bn_add_newplt@", "bn_fitboard@"
int mc_bn_plate_init(ListHead* list);
int mc_bn_add_newplt(AppState* app, int side, const char* text);
int mc_bn_fitboard(AppState* app, int side, int width, int height);

// ---- probe pins and holes ----------------------------------------------------------------
ProbePin* tf_pin_new();
// frees the holes, their head and the pin
void tf_pin_free(ProbePin* pin);
int tf_pin_count(ListHead* list);
ProbePin* tf_pin_find_by_id(ListHead* list, int id);
int tf_pin_at_toploc(ListHead* list, std::int32_t x, std::int32_t y);
Fixture* tf_pin_owner_probes(AppState* app, ProbePin* pin);
Fixture* tf_pin_owner_stiffeners(AppState* app, ProbePin* pin);
TestPoint* tf_pin_testpt(AppState* app, ProbePin* pin);
// appended, journalled as created (kind 39 for a probe list, 41 for a stiffener list)
void tf_pin_append(AppState* app, ListHead* list, ProbePin* pin);
ProbePin* tf_pin_remove(AppState* app, ListHead* list, ProbePin* pin, int journal);
ProbePin* tf_pin_delete(AppState* app, ListHead* list, ProbePin* pin);
ProbePin* tf_pin_delete_journalled(AppState* app, ListHead* list, ProbePin* pin);
// every pin deleted, the current editor's journal emptied
void tf_pins_clear(AppState* app, ListHead* list);
// the journal's hooks for kinds 39 and 41
void tf_pin_undo_relink(AppState* app, ListHead* list, ProbePin* pin, ProbePin* prev, ProbePin* next);
void tf_pin_undo_unlink(AppState* app, ListHead* list, ProbePin* pin, ProbePin* prev, ProbePin* next);
// The journal's copy of a pin's definition change: the other definition id
// and the definition list the pin's holes are made from with it (a change
// may apply one kind's list to a pin of the other kind).
struct PinDefChange {
    std::int32_t pindef_id;
    ListHead* defs;
};
// the journal's change of a pin: its definition id and the list in force
// (*in_force) swapped with the saved ones
void tf_pin_swap_pindef(ProbePin* pin, PinDefChange* saved, ListHead** in_force);
// the rule's definition list and the fixture's plates of a pin list; 1 for a
// stiffener list; null definitions when no fixture holds the list
int tf_pin_list_context(AppState* app, ListHead* list, ListHead** defs, ListHead** plates);
// the fixture whose probe or stiffener list that is, null for none
Fixture* tf_pin_list_fixture(AppState* app, ListHead* list);
void tf_pin_set_net_name(ProbePin* pin, const char* name);
PinHole* tf_pinhole_new();
void tf_pinhole_append(ListHead* list, PinHole* hole);
PinHole* tf_pinhole_remove(ListHead* list, PinHole* hole);
void tf_pinholes_clear(ListHead* list);
// the holes the pin's axis makes in the plates, and their box
int tf_pin_plate_holes(ListHead* defs, ListHead* plates, ProbePin* pin);
void tf_pin_hole_add(ListHead* defs, ProbePin* pin, std::int32_t ex, std::int32_t ey, std::int32_t nx,
                     std::int32_t ny, int plate_id);
int tf_pin_calc_bbox(AppState* app, ProbePin* pin);
// a moved pin's holes in its fixture's plates made again, and its box
void tf_pin_refit_holes(AppState* app, ListHead* list, ProbePin* pin);
void tf_pin_set_bbox(ProbePin* pin, const std::int32_t box[4]);
int tf_pins_write(ListHead* list, std::FILE* stream, const char* keyword);
int tf_pins_read(AppState* app, ListHead* list, std::FILE* stream);
int tf_side_matches(int side, int filter);
// "bn_testpin_init@"/"bn_stiffener_init@" and the two rebuilds
int mc_bn_pins_init(AppState* app, ListHead* list);
int mc_bn_pins_rebuild(AppState* app, int side, int stiffeners);
// the location of a fixture pin (its tip) as an x, y pair
int tf_pin_location(ProbePin* pin, std::int32_t* xy);
// the box of a pin's holes (BBOX) into out; 0, out untouched, for a pin
// without holes, whose BBOX is all zeros
int tf_pin_box(Box* out, const ProbePin* pin);

// ---- grids -----------------------------------------------------------------------------
FixtureGrid* tf_grid_new();
void tf_grid_free(FixtureGrid* grid);
FixtureGrid* tf_grid_remove(ListHead* list, FixtureGrid* grid);
void tf_grid_append(ListHead* list, FixtureGrid* grid);
void tf_grids_clear(ListHead* list);
void tf_grid_copy_spacing(FixtureGrid* dst, const FixtureGrid* src);
void tf_grid_set_spacing(FixtureGrid* grid, int x, int y);
GridPoint* tf_grid_point_new();
GridPoint* tf_grid_point_remove(ListHead* list, GridPoint* point);
void tf_grid_points_clear(ListHead* list);
int tf_grid_point_count(const FixtureGrid* grid);
void tf_grid_build_points(FixtureGrid* grid, const FixturePlate* plate);
void tf_grids_regenerate(const FixturePlate* plate, ListHead* grids);
int tf_grids_ready(ListHead* grids, Fixture* fixture);
int tf_grid_reset_assignments(AppState* app, Fixture* fixture);
GridPoint* tf_grid_find_point(ListHead* points, std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy,
                              int double_density, int preference);
int tf_grids_write(ListHead* list, std::FILE* stream);
int tf_grid_write(const FixtureGrid* grid, std::FILE* stream);
int tf_grids_read(ListHead* list, std::FILE* stream);
int tf_grid_read(FixtureGrid* grid, std::FILE* stream);
// "bn_grid_init@", "bn_add_newgrid@", "bn_grid_reset@"
int mc_bn_grid_init(ListHead* list);
int mc_bn_add_newgrid(AppState* app, int side, int spacing_x, int spacing_y);
int mc_bn_grid_reset(AppState* app, int side);

// ---- fixture errors ----------------------------------------------------------------------
FixtureError* tf_error_new();
void tf_error_append(ListHead* list, FixtureError* error);
FixtureError* tf_error_remove(ListHead* list, FixtureError* error);
void tf_errors_clear(ListHead* list);
int tf_errors_count_breakout(ListHead* list);
int tf_errors_count_collision(ListHead* list);
int tf_errors_write(ListHead* list, std::FILE* stream);
int tf_error_write(const FixtureError* error, std::FILE* stream);
int tf_errors_read(ListHead* list, std::FILE* stream);
int tf_error_read(FixtureError* error, std::FILE* stream);
// "bn_error_init@"
int mc_bn_error_init(ListHead* list);

// ---- probe axis geometry -----------------------------------------------------------------
struct AxisPoint {
    std::int32_t x, y, z;
};
struct AxisPair {
    std::int32_t a, b;
};
// a 3-D line through two points; direction = first - second
struct AxisLine {
    double dx, dy, dz;
    AxisPoint p, q;
};
constexpr double kTfAxisTolerance = 1e-6;
void tf_axis_point_set(AxisPoint* point, std::int32_t x, std::int32_t y, std::int32_t z);
AxisPair tf_axis_xz(std::int32_t x, std::int32_t y, std::int32_t z);
AxisPair tf_axis_pair(std::int32_t a, std::int32_t b);
AxisLine tf_axis_line_make(AxisPoint p, AxisPoint q);
// the point of the line at that x and z (y by x, else by z)
void tf_axis_point_at_x(AxisPoint* out, AxisLine line, AxisPair xz);
int tf_axis_lines_cross(AxisLine a, AxisLine b, AxisPoint* out);
int tf_axis_parallel(AxisLine a, double bx, double by, double bz);
int tf_axis_both_zero(double a, double b);
int tf_axis_in_range(AxisPoint point, AxisLine line);
double tf_axis_min_end_distance(AxisLine a, AxisLine b);
double tf_axis_distance(AxisLine a, AxisLine b);

// ---- alignment pins, tooling origins, marker points -------------------------------------
// the point list in force: the panel's in the Panel editor and in the NC
// editor on panel-level data, else the design's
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
// the journal's hooks for kind 36
void align_pin_undo_relink(ListHead* list, AlignPin* pin, AlignPin* prev, AlignPin* next);
void align_pin_undo_unlink(ListHead* list, AlignPin* pin, AlignPin* prev, AlignPin* next);
void tf_align_pin_free(AlignPin* pin);
int tf_align_pin_xy(AlignPin* pin, std::int32_t* xy);
AlignPin* tf_align_pin_next(AlignPin* pin);
int tf_align_pin_kind(AlignPin* pin);
// 1 when another point of the kind may not be added to the list in force:
// three alignment pins of a side, one tooling origin of each kind
int align_pin_limit_reached(AppState* app, int kind, int side);
// 1 when the list in force holds a point of the kind (kind 1: of that side)
int align_pin_exists(AppState* app, int kind, int side);
// "%ld %ld " (x, y in hundredths of a mil, fraction dropped; y negated with
// swap_y) for up to count alignment pins of the side, from the first point
// on in list order; 0 on a write error
int align_pin_write_probot(std::FILE* f, AlignPin* first, int side, int count, int swap_y);
// the first point of the kind after the given one (from the start for null)
AlignPin* align_pin_next_of_kind(ListHead* list, int kind, AlignPin* after);
// unlinked and journalled as deleted (freed unless the journal took it); the next point
AlignPin* align_pin_delete(AppState* app, ListHead* list, AlignPin* pin);
// every point deleted; the second also frees the list head
void align_pin_list_clear(AppState* app, ListHead* list);
void align_pin_list_free(AppState* app, ListHead* list);
// "alignpt_clear@": every alignment pin removed, not journalled; tooling origins stay
int mc_alignpt_clear(AppState* app, ListHead* align_pins);
// Marker points of the current editor (kind 4, ordered by number): added or
// moved, deleted, all cleared, made current; drawn by exclusive-or.
AlignPin* marker_add(AppState* app, int number, std::int32_t x, std::int32_t y, std::int32_t size);
int marker_delete(AppState* app, int number);
void marker_clear_current(AppState* app);
int marker_make_current(AppState* app, int number);
// 1 and the current marker's position, 0 when none (read by the macro
// language's system variables)
int marker_current(AppState* app, DbPoint* out);
// the size word of a marker point, 0 for another kind
std::int32_t marker_size(const AlignPin* point);
void marker_draw_all(AppState* app);
// whether the current editor's marker list has an entry
int marker_any(AppState* app);
ListHead* marker_list(AppState* app);
// every editor's markers freed (a new job)
void marker_clear_all_editors(AppState* app);
// macro commands 10517 "addmarker@", 10518 "delmarker@", 10519
// "clearmarkers@", 10520 "currentmarker@"
int mc_addmarker(AppState* app, int number, int x, int y, int size);
int mc_delmarker(AppState* app, int number);
int mc_clearmarkers(AppState* app);
int mc_currentmarker(AppState* app, int number);
// every alignment or tooling point of the list in force, as its editor shows it
int tf_align_points_draw(AppState* app);

// ---- flying-probe rules ----------------------------------------------------------------
constexpr std::int32_t kFpDefaultAdjDistance = 317500;  // 25 mils
constexpr std::int32_t kFpMaxAdjDistance = 12700000;    // 1 inch, the dialogs' limit
// An adjacency distance of one layer, matched by the layer's name.
struct FpLayerDist {
    std::int32_t distance;
    char layer_name[16];
    FpLayerDist* next;
};
// The design's flying-probe rules.
struct FpRule {
    std::int32_t swap_y;            // Probot files negate y (default 1)
    std::int32_t align_both_sides;  // double-sided alignment
    std::int32_t raid;              // write the RAID files
    std::int32_t default_distance;  // adjacency distance of layers without an entry
    ListHead dists;                 // FpLayerDist
};
FpRule* fp_rule_new();
int fp_rule_reset(FpRule* rule);
void fp_rule_free(FpRule* rule);
void fp_rule_copy(FpRule* target, const FpRule* source);
int fp_rule_swap_y(const FpRule* rule);
std::int32_t fp_rule_default_distance(const FpRule* rule);
FpLayerDist* fp_layer_dist_new();
void fp_layer_dists_clear(ListHead* list);
void fp_layer_dists_append(ListHead* list, FpLayerDist* entry);
FpLayerDist* fp_layer_dists_remove(ListHead* list, FpLayerDist* entry);
FpLayerDist* fp_layer_dists_find(ListHead* list, const char* name);
int fp_layer_dists_has(ListHead* list, const char* name);
// the design's rule
FpRule* fp_rule_of(AppState* app);
// the layer's entry's distance, else the default; the largest of all
std::int32_t fp_layer_adj_distance(AppState* app, const FpRule* rule, LayerRec* layer);
std::int32_t fp_max_adj_distance(AppState* app, const FpRule* rule);
// "FPRULE" .. "END_FPRULE": 1 when a write failed; the reader is called after
// "FPRULE". A layer name with blanks is written in double quotes.
int fp_rule_write(const FpRule* rule, std::FILE* stream);
int fp_rule_read(FpRule* rule, std::FILE* stream);
// the names the frame and the design file call them by
inline FpRule* fp_rules_new() { return fp_rule_new(); }
inline int fp_rules_reset(FpRule* rule) { return fp_rule_reset(rule); }
inline int fp_rules_read(FpRule* rule, std::FILE* stream) { return fp_rule_read(rule, stream); }
inline int fp_rules_write(FpRule* rule, std::FILE* stream) { return fp_rule_write(rule, stream); }
// the design's word 23: an empty list
ListHead* lst_new_or_die();
inline ListHead* fp_rules_list_new() { return lst_new_or_die(); }
// the Adjacency Distance Setup dialog on a copy of the design's rule; OK
// posts flyprobe_setdefadj@ and flyprobe_setlyradj@ per differing layer
int fp_adjdist_dialog(AppState* app, plat::HWND owner);
constexpr int kFpAdjDlgDefault = 100;
constexpr int kFpAdjDlgList = 101;
constexpr int kFpAdjDlgUnit = 316;
constexpr int kFpEditDlgValue = 100;
constexpr int kFpEditDlgUnit = 316;

// ---- flying-probe job and net adjacency ------------------------------------------------
// A probe point of the Probot files (file units: hundredths of a mil).
struct ProbotPoint {
    std::int32_t y;
    std::int32_t index;             // numbered from 0 in file order
    std::int32_t side;              // 1 top, 2 bottom, 3 thru
    ProbotPoint* next_of_net;       // in index order
    ProbotPoint* next_in_column;    // by y, then side
    NetRec* net;
};
// The points of one x, columns sorted by x.
struct ProbotColumn {
    std::int32_t x;
    ProbotPoint* points;
    ProbotColumn* next;
};
// A net adjacent to an entry; only higher indexes, ascending, each once.
struct ProbotAdj {
    std::int32_t index;
    NetRec* net;
    ProbotAdj* next;
};
// One net taken into a job.
struct ProbotNet {
    Box box;                        // net_extents
    NetRec* net;
    std::int32_t point_count;
    std::int32_t plane;             // owns a polygon on a negative plane layer
    ProbotPoint* first_point;
    ProbotPoint* last_point;
    ProbotAdj* adjacent;
};
struct ProbotJobIndex;  // the job's lookups, tf_adjacency.cpp
struct ProbotJob {
    ProbotColumn* columns;
    ProbotColumn* columns2;
    ProbotNet* nets;                // one per net taken
    std::int32_t net_count;
    std::int32_t point_count;
    char out_dir[260];
    char job_name[260];             // "probot" by default
    std::int32_t align_pins;        // alignment pins per side in the files
    AppState* app;
    ProbotJobIndex* index;          // entry by net and column by x, kept up with the lists
};
ProbotJob* fp_job_new();
// lists, entries and counts emptied; the output folder the current one, the name "probot"
void fp_job_reset(ProbotJob* job);
void fp_job_free(ProbotJob* job);
// the entry index of the net, -1 for none (also an empty job or no net);
// the first entry of the net when two are
int fp_job_net_index(NetRec* net, const ProbotJob* job);
// the address of the link to the column at x or to where it would go in
// the job's columns (ordered by x)
ProbotColumn** fp_job_column_link(ProbotJob* job, std::int32_t x);
// notes a column made at the link fp_job_column_link gave
void fp_job_column_added(ProbotJob* job, ProbotColumn* column);
// the entry index of the net in the job of the Probot export that runs, -1
// for none (also between exports)
int fp_net_index(NetRec* net);
// the design's nets, or those with test points
int fp_net_count(AppState* app, int test_point_nets_only);
// 1 when a feature of one net lies closer than its layer's adjacency
// distance to a feature of the other on a common layer; the scratch lists
// hold the references used
int fp_nets_adjacent(AppState* app, NetRec* a, NetRec* b, ListHead* scratch_a, ListHead* scratch_b);
// The adjacency of every pair of the job's nets under the meter "checking
// adjacent nets": 1 when complete, 0 without nets or when cancelled.
int fp_adj_compute(AppState* app, ProbotJob* job, int test_point_nets_only);

// The pair loop over the job's entries as they stand (meter "checking
// adjacent nets"): 1 when complete, 0 without entries or when cancelled.
int fp_adj_pairs(AppState* app, ProbotJob* job);

// ---- Probot export ------------------------------------------------------------------------
// Inserts one point into the job's columns (converted to file units when
// convert is set, y negated with swap_y); 0 when the same x, y and side is
// there already.
int fp_point_add(std::int32_t x, std::int32_t y, int side, NetRec* net, ProbotJob* job, int convert, int swap_y);
// one .hls and one .sde line per point of a column; 0 on a write error
int fp_write_column(std::FILE* hls, std::FILE* sde, ProbotPoint* first, std::int32_t x);
// removes the files of an earlier export of the base path
void fp_delete_files(const char* base, ProbotJob* job);
// "flyprobe_probotout2@": writes the file set of the base path and reports
int fp_export(AppState* app, const char* base);
// FLYPROBE_DLG, nonzero for OK; the Probot command
int fp_export_dialog(plat::HWND window);
int fp_probot_export_cmd(AppState* app);
constexpr int kFpDlgOk = 300;
constexpr int kFpDlgCancel = 301;
constexpr int kFpDlgJobName = 302;
constexpr int kFpDlgDir = 308;
constexpr int kFpDlgBrowse = 309;
constexpr int kFpDlgDoubleAlign = 311;
constexpr int kFpDlgTopToBottom = 314;
constexpr int kFpDlgBottomToTop = 315;
constexpr int kFpDlgRaid = 317;
constexpr int kFpDlgAdjacency = 318;

// ---- IPC-D-356 records and the 80-column writer ------------------------------------------
// Format codes: 2 IPC-D-356 of all net members, 8 IPC-D-356 of test points,
// 9 and 10 the same in IPC-D-356A (the "A forms": zero-filled fields).
inline bool ipc_a_form(int format) { return format == 9 || format == 10; }
// A test record: index n is column n (index 0 unused), 80 columns and the
// terminator at 81.
constexpr int kIpcRecordSize = 83;
constexpr int kIpcColumns = 80;
// Record kinds of ipc_record_init.
enum IpcKind : int { kIpcConductor = 1, kIpcThrough = 2, kIpcSurface = 3, kIpcTestPoint = 4, kIpcVia = 5 };
// One net of an export and the name its records carry: its own when it
// has at most 14 characters, else "NNAME<n>".
struct NetAlias {
    char name[16];
    NetRec* net;
    NetAlias* next;
};
// What the solder-mask code of an export needs: the mask layers present and
// their largest flashes.
struct IpcMaskContext {
    std::int32_t has_top_mask;     // a layer of type 11
    std::int32_t has_bottom_mask;  // a layer of type 12
    std::int32_t top_max_flash;
    std::int32_t bottom_max_flash;
};
// The IPC-D-350 writer's map from net names to its short net numbers.
struct IpcNameNode {
    char net_name[16];
    char short_name[8];
    IpcNameNode* next;
};
struct IpcNameMap {
    IpcNameNode* first;
    std::int32_t count;
};
// One card of every IPC writer (the tester outputs and the IPC-D-350
// photoplot records): the text, then CR LF with the settings' IPC
// carriage-return flag, else blanks to column 80 (a text of 80 or more
// characters gets none); 1 written, 0 on a failed write.
int ipc_card_write(AppState* app, std::FILE* file, const char* text, std::size_t length);
// The shared record buffer (128 characters) the IPC writers fill.
char* ipc_line();
// The text as one record: cut at column 80, then flushed.
int ipc_record_put(AppState* app, std::FILE* f, const char* text);
// Writes the record buffer, then CR LF with the IPC line-end switch on, else
// blanks up to column 80 and no line end; empties the buffer. 0 when the
// write failed (remembered as the export's failure).
int ipc_record_flush(AppState* app, std::FILE* f);
// The first failure of the export in progress: a write that failed or a
// value too wide for its columns (naming net and value); "" while none.
// The formatters refuse such values (return 0) instead of clipping them.
const char* ipc_failure();
int ipc_failed();
void ipc_failure_clear();
void ipc_fail(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int ipc_write_comments(AppState* app, std::FILE* f);
int ipc_write_header(AppState* app, int format, std::FILE* f);
// every net with its alias, the "P  NNAME" records written as aliases are
// made; the caller frees the list with ipc_free_aliases
NetAlias* ipc_build_aliases(AppState* app, std::FILE* f);
void ipc_free_aliases(NetAlias* list);
// the net's name in the records, "" for no net or one not in the list
const char* ipc_net_alias(NetAlias* list, NetRec* net);
// copper layers: types 0, 1, 2, 3, 14
bool ipc_is_copper(const LayerRec* layer);
// the number of copper layers as two digits ("04"); 0 when above 99
int ipc_copper_layer_count_text(AppState* app, char* out);
// the layer's position among the copper layers as two digits, in a static
// buffer; "" (and a failure) when above 99
const char* ipc_copper_layer_ordinal(AppState* app, LayerRec* layer);
void ipc_record_init(char* rec, int kind, const char* net_name);
// Fields at their columns; 0 when the value does not fit (a failure).
// location: columns 42-57; returns 16
int ipc_put_location(AppState* app, char* rec, std::int32_t x, std::int32_t y, int format);
// size and rotation of the aperture of that index at columns 58-71; 0 and
// nothing written when the index has no aperture
int ipc_put_aperture(AppState* app, char* rec, int index, int format);
// the drilled hole at columns 33-38 for a feature at (x, y) with that
// padstack; 1 when the hole is unplated
int ipc_put_drill(AppState* app, std::int32_t x, std::int32_t y, Padstack* padstack, char* rec);
// "D", the diameter's 4 digits and P or U at columns 33-38
int ipc_put_hole(AppState* app, char* rec, std::int32_t diameter, int unplated);
// "A" and the side's digits at 39-41: 0 "00", 2 "01", 1 the count text
void ipc_put_access(char* rec, int side, const char* count_text);
void ipc_put_midpoint(char* rec, int end_point);
// "S" and the digit at 73-74 for the exposed flag and member side (1 top,
// 2 bottom, 3 both, 4 neither)
void ipc_put_mask_code(char* rec, int exposed, int member_side);
// whether the feature shows through the solder mask; side 3 narrows to 1 or
// 2 when only one side shows
int ipc_mask_exposed(AppState* app, int index, std::int32_t x, std::int32_t y, int* member_side,
                     const IpcMaskContext* ctx);
// the mask context of an export; also builds the solder-mask indexes
void ipc_mask_context_init(AppState* app, IpcMaskContext* ctx);
// the text at the column when it ends before `end`; 0 and the record
// unchanged otherwise
int ipc_put_field(char* rec, const char* text, int column, int end);
// the text after the last used column and `gap` blanks, by column 80
int ipc_append_field(char* rec, const char* text, int gap);
// blank-free location and size texts of conductor and outline records
// (X+1234Y-567, X60Y25, X60) into kIpcCompactSize characters; 0 when a value
// is too wide
constexpr int kIpcCompactSize = 48;
int ipc_location_compact(AppState* app, char* out, std::int32_t x, std::int32_t y);
int ipc_size_compact(AppState* app, char* out, std::int32_t sx, std::int32_t sy, int round);
int dsn_net_count(AppState* app);
int ipc_name_map_find(const IpcNameMap* map, const char* net_name, char* out);
void ipc_name_map_add(IpcNameMap* map, const char* net_name, const char* short_name);
void ipc_name_map_free(IpcNameMap* map);

// ---- IPC-D-356 member records ----------------------------------------------------------
// The "099" record of a test point after its member's record (the probe's
// top location in a second one when the point is probed).
int ipc_write_testpoint(AppState* app, TestPoint* tp, const char* member_rec, std::FILE* f);
// A via whose padstack misses an outer layer: "307" with its layer span
// (L first L last); a blind one also a "027" record of its outer pad's size.
int ipc_write_blind_buried_via(AppState* app, std::FILE* f, Via* via, const char* member_rec);

// ---- IPC-D-356 netlists ------------------------------------------------------------------
// End points of a net: a feature joined by fewer than two of the net's
// drawn items. One layer (a surface pin or pad with its D-code), or a
// padstack summed over its layers with a usable aperture that are not
// negative planes (a plane connection there counts one to begin with).
int net_smt_end_point(AppState* app, ListHead* items, LayerRec* layer, std::int32_t x, std::int32_t y, int dcode);
int net_pst_end_point(AppState* app, ListHead* items, Padstack* padstack, std::int32_t x, std::int32_t y);
// Access side of a padstack or a placed pin: 0 both outer layers, 2 top
// only, 1 bottom only, 3 neither (a mirrored component swaps top and bottom).
int nl_padstack_side(AppState* app, Padstack* padstack);
int nl_pin_side(AppState* app, Component* component, CompPin* pin);
// Member sides of the solder-mask code: 1 top, 2 bottom, 3 both, 4 neither.
int tp_layer_side(const LayerRec* layer);
int tp_pad_side(const PadNode* pad);
int tp_pin_side(AppState* app, Component* component, CompPin* pin);
int tp_via_side(AppState* app, Via* via);
// 1 when the padstack's layer set holds the first top / bottom layer (a
// through padstack always)
int pst_reaches_top(AppState* app, Padstack* padstack);
int pst_reaches_bottom(AppState* app, Padstack* padstack);
// Member records, written from `rec` as the caller initialised it (kind,
// net name): vias ("317", "367" on an unplated hole, the blind and buried
// records for a padstack missing an outer layer), pins ("317" or "327"),
// pads ("327" on the outer layers only). Nothing for a member reaching
// neither outer layer.
int ipc_write_via(AppState* app, Via* via, int end_point, const char* count, LayerRec* top, LayerRec* bottom,
                  char* rec, std::FILE* f, int format, const IpcMaskContext* mask);
int ipc_write_pin(AppState* app, Component* component, CompPin* pin, int end_point, const char* count,
                  LayerRec* top, LayerRec* bottom, char* rec, std::FILE* f, int format, const IpcMaskContext* mask);
int ipc_write_pad(AppState* app, PadNode* pad, int end_point, const char* count, char* rec, std::FILE* f, int format,
                  const IpcMaskContext* mask);
// "N/C" records of the vias, pins and pads on no net that pass the side
// filter and the D-code range (empty: every D-code)
int ipc_write_unconnected(AppState* app, std::FILE* f, int side, const char* dcodes, int format);
// The test-point netlist (8 IPC-D-356, 10 IPC-D-356A): the members that
// carry a test point. 0 when the export failed (reported to the user).
int tf_ipc356_write(AppState* app, std::FILE* f, int format);
// The netlist of every member (2, 9) under the netlist export's options:
// exposed only, the objects on no net as "N/C" records, side (0 all, 1 top,
// 2 bottom), D-code range. 0 when the export failed (reported).
int ipc356_write_netlist(AppState* app, std::FILE* f, int exposed, int unconnected, int side, const char* dcodes,
                         int format);

// ---- IPC-D-356 tail records ---------------------------------------------------------------
// "378" conductor records of every net's drawn lines (layer, width, vertices;
// "078" continuations from column 5)
int ipc_write_conductors(std::FILE* f, AppState* app, NetAlias* aliases);
// "379" adjacency records of the nets with neighbours (format 10: nets with
// test points only); nothing when the computation fails or is cancelled
int ipc_write_adjacency(AppState* app, NetAlias* aliases, std::FILE* f, int format);
// "389" BOARD_EDGE (PANEL_EDGE with step-and-repeat images) with the border
// layer's line vertices; nothing without a border layer or vertices
int ipc_write_board_edge(AppState* app, std::FILE* f);
// "367" records of every hit of the unplated drill paths of the NC layers
int ipc_write_unplated_holes(AppState* app, std::FILE* f, int format);

// ---- solder-mask services of test point selection ------------------------------------------
// the indexes of the flashes of the top (type 11) and bottom (12) mask layers
void tp_mask_index_build(AppState* app);
void tp_mask_index_clear();
// the largest width or height of a flash on the layers of that type, 0 none
std::int32_t tp_mask_max_flash(AppState* app, int layer_type);
// 1 when a point with that aperture passes the enabled mask tests; side 3
// becomes 1 or 2 when only that side passes
int tp_mask_check_sides(AppState* app, int apply_top, int apply_bottom, std::int32_t top_max,
                        std::int32_t bottom_max, int aperture, std::int32_t x, std::int32_t y, int* side);

// ---- plate drilling, drill aid, configuration, dialogs, relocation -----------------------
// The NC tool table of the fixture drills.
constexpr const char* kTfDrillTableName = "Test Fixture Drill Tools";
struct NcToolTable* tf_drill_table(AppState* app);
// "TFTPLATE_n" (side 1) or "TFBPLATE_n" (side 2), "" for another side; one
// static buffer
const char* tf_plate_layer_name(int plate_number, int side);
// One NC data layer per plate other than Spacing, numbered after the last
// layer; the first made, null (and none left) when one cannot be made.
LayerRec* tf_plate_layers_create(AppState* app, Fixture* fixture);
// removes the layers from the given one to the end of the layer list
int tf_plate_layers_delete(AppState* app, LayerRec* first);
// The drill hits of a pin list on the plate drill layers from `first` on;
// each hole goes to the layer of its own plate, a pin with an undrillable
// hole is skipped.
int tf_drill_pins(AppState* app, ListHead* pins, LayerRec* first);
// "bn_drill@" and "bn_pltlyr_init@"
int tf_drill_fixture(AppState* app, Fixture* fixture);
int tf_plate_layers_remove(AppState* app, Fixture* fixture);
// 0 no sized drill, 1 some pin hole without a drill, 2 every hole drillable
int tf_drill_table_state(AppState* app);
int tf_pins_lack_drills(AppState* app, ListHead* sizes, ListHead* pins);
// toolbar "Drill"
int tf_tool_drill(AppState* app);
// "BNED|File|New" and "bn_new@"
int tf_new_cmd(AppState* app);
int tf_new(AppState* app);
// plate drill layers, probes, stiffeners and errors of a fixture removed
int tf_fixture_reset(AppState* app, Fixture* fixture);
// the Delete All entries (macro id 10644..10647) and their macro commands
int tf_pins_delete_all_cmd(AppState* app, ListHead* pins, int macro_id);
int tf_pins_delete_all(AppState* app, ListHead* pins);
inline int mc_bn_drill(AppState* app, Fixture* fixture) { return tf_drill_fixture(app, fixture); }
inline int mc_bn_pltlyr_init(AppState* app, Fixture* fixture) { return tf_plate_layers_remove(app, fixture); }
inline int mc_bn_new(AppState* app) { return tf_new(app); }
inline int cmd_bned_file_new(AppState* app) { return tf_new_cmd(app); }
inline int mc_bn_delete_all(AppState* app, ListHead* list) { return tf_pins_delete_all(app, list); }
// The drill calculation aid: form 1 from probes, 2 from undrilled holes.
int tf_drlcalc_cmd(AppState* app);
int tf_drlcalc_run(plat::HWND window, int form);
inline int cmd_bned_file_drill_calculation_aid(AppState* app) { return tf_drlcalc_cmd(app); }
// TFDRLIN_DLG: 1 on OK, the size then in tf_drlin_size
int tf_drlin_dialog(AppState* app, plat::HWND owner);
std::int32_t tf_drlin_size();
// TFPLATE_CONFIG on a fixture: 1 after OK, 0 after Cancel
int tf_plate_dialog(plat::HWND window, Fixture* fixture, const char* title);
// TFPROBE_CONFIG (mode 2) or TFTOOLDEF_DLG on a definition list: 1 OK, 0 Cancel
int tf_defs_dialog(plat::HWND window, ListHead* source, int mode);
// TFADDPROBE_DLG: 1 on OK, the number then in tf_defs_add_count
int tf_defs_add_dialog(plat::HWND window);
int tf_defs_add_count();
// TFREPDRPPIN_DLG: test points no probe definition serves
int tf_testfeature_report_dialog(plat::HWND window);
// TF_CONFIG and TFDRLRULE_DLG
int tf_config_dialog(AppState* app);
int tf_drill_rule_dialog(AppState* app, plat::HWND owner);
// Relocation of fixtures (which: 1 top, 2 bottom, 3 both), the stagger pick
// and the fixture extent, as commands (state, x, y, event).
int tf_relocate_cmd(AppState* app, int x, int y, int event, int which);
int tf_stagger_cmd(AppState* app, int x, int y, int event);
int tf_view_fixture_extent(AppState* app);
inline int cmd_bn_move_fixture_origin(AppState* app, int x, int y, int event, int which)
{
    return tf_relocate_cmd(app, x, y, event, which);
}
inline int cmd_bn_stagger(AppState* app, int x, int y, int event) { return tf_stagger_cmd(app, x, y, event); }
inline int cmd_bned_view_fixture_extent(AppState* app) { return tf_view_fixture_extent(app); }

// ---- tester export selection ------------------------------------------------------------
// Export kinds of the selection dialogs and menu entries.
constexpr int kTfExportAtg = 1;
constexpr int kTfExportCircuitLine = 2;
constexpr int kTfExportEct = 3;
constexpr int kTfExportProbot = 5;
constexpr int kTfExportIntegritest = 6;
constexpr int kTfExportNone = 7;
constexpr int kTfExportTti = 8;
constexpr int kTfExportMania = 9;
constexpr int kTfExportIpc356 = 10;
constexpr int kTfExportIpc356A = 11;
constexpr int kTfExportProbotech = 12;
constexpr int kTfExportZem = 13;
// TFOUT_BNEXPORTSEL_DLG and TFOUT_FPEXPORTSEL_DLG controls
constexpr int kTfBnSelTti = 100;
constexpr int kTfBnSelEct = 101;
constexpr int kTfBnSelCircuitLine = 102;
constexpr int kTfBnSelMania = 103;
constexpr int kTfBnSelOk = 104;
constexpr int kTfBnSelCancel = 105;
constexpr int kTfFpSelAtg = 100;
constexpr int kTfFpSelIntegritest = 101;
constexpr int kTfFpSelProbot = 102;
constexpr int kTfFpSelProbotech = 103;
constexpr int kTfFpSelZem = 104;
constexpr int kTfFpSelOk = 105;
constexpr int kTfFpSelCancel = 106;
// the current editor's design file name, else the CAM editor's ("" for none)
const char* tf_design_file_name(AppState* app);
// The base name of a tester file (the design's name without its extension,
// else the fallback) and its default folder (the design's, else the
// program's start-up folder); both kPathSize bytes.
void tf_export_base(AppState* app, const char* fallback, char* name, char* dir);
// 1 to go on with an export: mode 1 flying probe and 3 netlists need a test
// point; mode 2 bed of nails needs pins, no violations and drilled fixtures
int tf_export_check(AppState* app, int mode);
// starts the exporter of an export kind
int tf_export_run(AppState* app, int kind);
// the save dialog of the one-file formats: 0 when a file was chosen (out
// holds kPathSize characters)
int tf_export_file_dialog(plat::HWND window, char* out_path, int kind);
// the kind kept by a selection dialog (1 flying probe, else bed of nails),
// and both set back to their defaults
int tf_export_kept_kind(int dialog);
void tf_export_kinds_reset();
// the exporters' commands (dialogs, then their macro commands)
int atg_export_cmd(AppState* app);
int cl_export_cmd(AppState* app);
int fp_it_export_cmd(AppState* app);
int mania_export_cmd(AppState* app);
int probotech_export_cmd(AppState* app);
int zem_export_cmd(AppState* app);

// ---- ATG export ---------------------------------------------------------------------------
// "flyprobe_atg_init@": defaults from the design file's name and the
// settings file's "ATG_EXPORT"; "flyprobe_export_atg@": the .les file
int atg_init(AppState* app);
int atg_export(AppState* app, const char* path);
// TFATGOUTSETUP_DLG controls
constexpr int kAtgDlgPath = 100;
constexpr int kAtgDlgBrowse = 101;
constexpr int kAtgDlgName = 102;
constexpr int kAtgDlgMm = 103;
constexpr int kAtgDlgMil = 104;
constexpr int kAtgDlgInch = 105;
constexpr int kAtgDlgRes10 = 106;
constexpr int kAtgDlgRes100 = 107;
constexpr int kAtgDlgRes1000 = 108;
constexpr int kAtgDlgUseDeform = 109;
constexpr int kAtgDlgXDeform = 110;
constexpr int kAtgDlgYDeform = 111;
constexpr int kAtgDlgOk = 112;
constexpr int kAtgDlgCancel = 113;

// TFCLOUTSETUP_DLG controls
constexpr int kClDlgPath = 100;
constexpr int kClDlgBrowse = 101;
constexpr int kClDlgName = 102;
constexpr int kClDlgCustomer = 103;
constexpr int kClDlgTestedBy = 104;
constexpr int kClDlgOk = 105;
constexpr int kClDlgCancel = 106;

// TFMANOUTSETUP_DLG controls
constexpr int kManiaDlgPath = 101;
constexpr int kManiaDlgBrowse = 102;
constexpr int kManiaDlgName = 103;
constexpr int kManiaDlgScale = 104;
constexpr int kManiaDlgOk = 105;
constexpr int kManiaDlgCancel = 106;

// TFPROTECOUTSETUP_DLG, TFACTOUTSETUP_DLG and TFPROTECOUTDEFS_DLG controls
constexpr int kPtDlgPath = 100;
constexpr int kPtDlgBrowse = 101;
constexpr int kPtDlgTop = 104;
constexpr int kPtDlgBottom = 105;
constexpr int kPtDlgOpen = 106;
constexpr int kPtDlgShort = 107;
constexpr int kPtDlgOpenDefaults = 108;
constexpr int kPtDlgShortDefaults = 109;
constexpr int kPtDlgOk = 110;
constexpr int kPtDlgCancel = 111;
constexpr int kPtDlgName = 112;
constexpr int kPtDlgAdjacency = 205;
constexpr int kPtDefFirst = 200;  // 200..204: first point, second point, up limit, low limit, instrument
constexpr int kPtDefOk = 206;
constexpr int kPtDefCancel = 207;

// ---- Integri-test export -------------------------------------------------------------------
// The program-wide settings ("flyprobe_integritest_init@" resets them).
struct IntegriTestSettings {
    char export_name[261];  // a path and its NUL
    char export_path[261];
    std::int32_t format;  // 0 standard (.net), 1 extended (.ext)
    char align_auto;      // 'Y' or 'N'
    std::int32_t bot;
    char doublesided;
    char flip;
    std::int32_t thru;
    std::int32_t top;
    char tres[80];
    char tscale[80];
    char units[80];
    std::int32_t unitsize;
    char abort;
    char intplane_auto;
    std::int32_t planes;
    char name[80];
    char testfmt[80];
    char panel_align;
    char transl_mode[80];
    char delim[80];
    char placehold[80];
};
IntegriTestSettings* fp_it_settings();
// with_names: also the export name and path from the design file
int fp_it_settings_init(AppState* app, int with_names);
int fp_it_export(AppState* app, const char* path);
std::string fp_it_format_coord(AppState* app, std::int32_t value, int width);
// TFITOUTSETUP_DLG controls (the extended settings by their numbers, 100..126)
constexpr int kItDlgOk = 127;
constexpr int kItDlgCancel = 128;
constexpr int kItDlgReset = 129;
constexpr int kItDlgStandard = 130;
constexpr int kItDlgExtended = 131;
constexpr int kItDlgPath = 132;
constexpr int kItDlgBrowse = 133;
constexpr int kItDlgName = 134;

// ---- editors, toolbars and commands not built yet ----------------------------------------
// resets the session's flying-probe settings
int fp_settings_reset(AppState* app);
// toolbar "Config"
int tf_config(AppState* app);
// toolbar "Test Pt" / "Create"
int tf_generate_test_points(AppState* app);
// toolbar "Drop Pins"
int tf_drop_pins(AppState* app);
// toolbar "Check"
int tf_check(AppState* app);
// toolbar "Visibility"
int tf_visibility(AppState* app);
// bed-of-nails toolbar "Export"
int tf_export(AppState* app);
// flying-probe toolbar "Export"
int fp_export(AppState* app);
// the fixture or flying-probe command of a toolbar button (1157, 1158,
// 1171..1175, 1177, 1178)
int tf_toolbar_command(AppState* app, int control);
// circle of half the current probe's diameter at a point, exclusive-or
int tf_probe_circle_draw(AppState* app, std::int32_t x, std::int32_t y);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// commands 1124, 1125, 1126, 1127
int cmd_bn_delete_all(AppState* app, int arg);
// command 1118
int cmd_bn_export_choose(AppState* app);
// command 1105
int cmd_bned_file_config_load(AppState* app);
// command 1106
int cmd_bned_file_config_save(AppState* app);
// command 1111
int cmd_bned_file_export_plate_drills(AppState* app, int arg);
// commands 1119, 1167
int cmd_bned_file_test_point_to_gerber(AppState* app);
// command 1121
int cmd_bned_info_find_unprobed_test_points(AppState* app);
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
// macro command 10924
int mc_bn_circuitline_init(AppState* app);
// macro command 10682
int mc_bn_droppin(AppState* app, int a1);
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
// macro command 10952
int mc_bn_mania_init(AppState* app);
// macro command 10693
int mc_bn_readconfig(AppState* app, const char* text);
// macro command 10694
int mc_bn_saveconfig(AppState* app, const char* text);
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
// macro command 10685
int mc_testpt_create(AppState* app, FixtureRule* tp, ListHead* nets);
// macro command 10687
int mc_testpt_endcreatefil();
// macro command 10756
int mc_testpt_startcreatefil(AppState* app, FixtureRule* tp);

// ---- violation check, error and unprobed navigators, drop pins, test editors -----------
// Pair test results.
constexpr int kTfPairBreakout = 1;
constexpr int kTfPairCollision = 2;
constexpr int kTfPairNone = 3;
// The violation check of a fixture: mode 0 collisions, 1 breakouts, 2 both
// (breakouts only of pairs that do not collide); refills the error list,
// shows the summary. 1 when it ran to the end, 0 when cancelled.
int tf_check_violations(AppState* app, Fixture* fixture, int mode);
int tf_pair_check(ListHead* defs, ProbePin* a, ProbePin* b, ListHead* plates, int mode);
int tf_pair_collision(ListHead* defs, ProbePin* a, ProbePin* b, std::int64_t total_thick);
int tf_pair_breakout(ProbePin* a, ProbePin* b, ListHead* plates);
// the check in mode 2; 1 when the fixture's error list is then not empty
int tf_fixture_check(AppState* app, Fixture* fixture);
// the box of an error (or of a record keeping one at the same place), zeros for none
void rec_words3_6(std::int32_t out[4], const FixtureError* error);
// zooms to an error's two probe pins; nothing when either is gone
int tf_error_zoom(AppState* app, Fixture* fixture, FixtureError* error);
// the modeless error navigator TFERRNAV
int tf_errnav_open(AppState* app);
void tf_errnav_close_window(AppState* app);
plat::HWND tf_errnav_window();
constexpr int kTfEnSide = 1001;
constexpr int kTfEnBreakouts = 1002;
constexpr int kTfEnCollisions = 1003;
constexpr int kTfEnFirst = 1004;
constexpr int kTfEnNext = 1005;
constexpr int kTfEnClose = 1006;
// toolbar "Check"
int tf_tool_check(AppState* app);
// Drop pins ("bn_droppin@" with the preference: 1 the closest grid point,
// 0 the closest unassigned one); one pin for one test point.
int tf_drop_pins(AppState* app, int preference);
int tf_drop_pin_for_tp(AppState* app, TestPoint* tp, Fixture* fixture, std::int64_t total_thick, int preference);
int tf_droppin_pref();
void tf_droppin_pref_set(int preference);
int tf_probe_defs_cover_test_points(AppState* app);
// TFDRPPINPREF_DLG: 1 OK (preference stored), 0 Cancel
int tf_droppin_pref_run(AppState* app);
constexpr int kTfDpText = 101;
constexpr int kTfDpDeflections = 102;
constexpr int kTfDpMultiple = 103;
constexpr int kTfDpOk = 104;
constexpr int kTfDpCancel = 105;
// toolbar "Drop Pins"
int tf_tool_drop_pins(AppState* app);
// the "Test feature report" of test points no probe definition serves
int tf_testfeature_report_dialog(plat::HWND window);
// The unprobed test point navigator TFDRPPIN_MISS.
int tf_unprobed_open(AppState* app, int count);
int tf_unprobed_cmd(AppState* app);
void tf_unprobed_close_window(AppState* app);
plat::HWND tf_unprobed_window();
void tf_navigators_close(AppState* app);
TestPoint* tf_unprobed_find_first(AppState* app);
TestPoint* tf_unprobed_find_next(AppState* app);
int tf_unprobed_show(AppState* app, TestPoint* tp);
constexpr int kTfUpFirst = 1004;
constexpr int kTfUpNext = 1005;
constexpr int kTfUpClose = 1006;
constexpr int kTfUpCount = 1007;
// Entering and leaving the test editors: 1 when the editor may open, else
// 2 (no net) or 3 (no outer layer).
int fp_editor_enter(AppState* app);
int bn_editor_enter(AppState* app);
void fp_editor_leave(AppState* app);
void bn_editor_leave(AppState* app);
// a plate drill layer: NC data named "TFTPLATE_..." or "TFBPLATE_..."
int tf_is_plate_drill_layer(LayerRec* layer);
// Chains of {key, value} nodes.
KvPair* imap_append(ListHead* head, std::intptr_t key, std::intptr_t value);
void imap_free(KvPair* first);
KvPair* imap_find(KvPair* first, std::intptr_t key);
std::intptr_t imap_value(KvPair* first, std::intptr_t key);
