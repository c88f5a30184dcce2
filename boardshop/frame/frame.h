// The frame's interface: the application state records with their defaults,
// the memory layer, string helpers, the message file, program paths and the
// settings file, message boxes and the other user-interface utilities, and
// the start-up and shut-down entry points. Other subsystems include this
// header and nothing else of frame/.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "display/display.h"  // DrillSpec
#include "display/text/text_style.h"
#include "display/text/vartext.h"
#include "plat/types.h"

namespace plat {
struct LOGFONT;
}

// ---- records owned by other subsystems (used here through pointers) -------
struct ListHead;          // {first, last, count}; count stays 0 for two-field lists
struct ApertureTable;     // D-code table
struct TempApertureList;  // temporary apertures
struct ApertureOptions;
struct PanelModel;        // panel editor's model
struct DrcState;          // running DRC
struct SelectionFilter;   // current selection filter
struct FontRec;           // stroke, shape or TrueType font
struct NcDrillReportSettings;
struct NcEditorState;
struct LayerRec;          // a layer of the design or of the Symbol editor
struct PadstackTable;     // padstacks numbered 0..9999 and their tool table
struct Padstack;

// ---- sizes and codes ------------------------------------------------------
constexpr int kPathSize = 261;          // a path and its NUL
constexpr int kMsgBufferSize = 1024;    // shared message buffer
constexpr std::uint32_t kMemReserveBytes = 10240;
constexpr std::uint32_t kCopyPiece = 2048;
constexpr int kEditorCount = 8;
constexpr int kGridsPerEditor = 5;
constexpr int kCommandLineMax = 782;    // characters of the command line looked at

enum Editor : std::int32_t {
    kEditorCam = 0,
    kEditorPart = 1,
    kEditorCap = 2,
    kEditorProbe = 3,
    kEditorNails = 4,
    kEditorNc = 5,
    kEditorPanel = 6,
    kEditorSymbol = 7,
};

// Answers of the question boxes.
constexpr int kAnswerYes = 10;
constexpr int kAnswerNo = 11;
constexpr int kAnswerCancel = 12;
constexpr int kAnswerIgnoreAll = 14;

// Severities of msg_show.
constexpr int kSeverityDisaster = 0;
constexpr int kSeverityNoMemory = 1;
constexpr int kSeverityError = 2;
constexpr int kSeverityWarning = 3;
constexpr int kSeverityComment = 4;
constexpr int kMsgModuleStatus = 2;  // status-line texts and prompts
constexpr int kMsgIdlePrompt = 2;

// Window commands the main window handles itself.
constexpr int kCmdAutosave = 960;
constexpr int kCmdCloseModelessLater = 20000;
constexpr int kCmdBanner = 20020;
constexpr int kCmdDeferredRun = 20030;
constexpr int kCmdOpenCommandLineDesign = 20040;
constexpr unsigned kMainTimerId = 100;

// ---- frame records kept beside the state ---------------------------------

// Symbol drill settings: the general drill, the first drill and the last
// drill, each a 24-byte drill specification, then four words.
struct SymDrillSettings {
    DrillSpec general;
    DrillSpec first;
    DrillSpec last;
    std::int32_t drill_type;
    std::int32_t layer_spec;
    std::int32_t layer_of_type;
    std::int32_t hits;
};

// Deferred macro run request: a code (802 plays the macro named in the
// buffer) and a buffer, run from the message loop by window command 20030.
struct DeferredRun {
    std::int16_t code;
    std::int32_t size;
    char* buffer;
};
constexpr int kDeferredMacroPlay = 802;
constexpr int kDeferredBufferBytes = 276;

// ---- application state records --------------------------------------------

struct NameSlot {
    std::int32_t flag;
    char text[264];
};

struct AppState {
    std::int32_t current_editor;        // Editor
    std::int32_t ready;                 // status-line updates wait for it
    std::int32_t ready2;
    std::int32_t spare[3];              // cleared by the job reset
    char file_names[kEditorCount][kPathSize];
    ApertureTable* apertures;           // 9,990 entries
    TempApertureList* temp_apertures;   // shapes outside the table
    NameSlot name_slots[3];
    PanelModel* panel;
    struct Design* design;
    ListHead* selection;                // current selection (item references)
    struct WindowState* window;
    struct DrawAttr* attr;
    struct DrawAttrEx* attr_ex;
    struct Settings* settings;
    struct SessionState* session;
    struct PointerState* pointer;
    struct CommandState* command;
    ListHead* drc_violations;
    struct DrcViolation* drc_current;   // the violation the browser stands on, none
    DrcState* drc;                      // null until a DRC runs
    NcDrillReportSettings* nc_drill_report;
    SymDrillSettings* sym_drill;
    NcEditorState* nc_editor;           // the NC editor's current choices
    ApertureOptions* aperture_options;
    DeferredRun* deferred_run;
    PadstackTable* padstack_tables[2];  // 10,000 padstacks each
    ListHead* current_list;             // first of the two lists
    ListHead* lists[2];
    std::int32_t further[16];           // owned by the Parts that use them
    std::int32_t part_library_slot;     // current part library: 0 project, 1 external
    // marker points of the running program, per editor: a list {first,
    // last} ordered by number, and the current marker
    ListHead* marker_lists[kEditorCount];
    struct AlignPin* current_markers[kEditorCount];
};

// Window handles and colours; 27 words.
struct WindowState {
    plat::HWND main;
    plat::HINSTANCE instance;
    plat::HDC dc;                       // the view's device context
    plat::HWND query1;
    plat::HWND coord_entry;
    plat::HWND graphics_off;
    plat::HWND flash;
    plat::HWND panoramic;
    plat::HWND toolbar;
    plat::HWND status_bar;
    plat::HWND progress;
    plat::HWND layer_bar;
    plat::HWND print_abort;
    plat::HWND query2;
    plat::HMENU menus[kEditorCount];    // CAM, Cap, Part, probe, nails, NC, Panel, Symbol
    plat::COLORREF background;          // 0 on screen, white while printing
    plat::COLORREF contrast;
    std::int32_t file_dialog_open;
    std::int32_t resized;
    std::int32_t help_context;          // never negative
    std::int32_t tool_code;             // toolbar action running (100000..100008), 0 none
};

// Copied into every new item's header; the layer is the current layer.
struct DrawAttr {
    LayerRec* layer;
    std::int32_t dcode;
    std::int32_t flags;                 // 0x02 negative, 0x80 round end caps
    std::int32_t width;                 // -1: none chosen
};

// Symbol editor's attributes, bound to a layer of a given type.
struct DrawAttrEx {
    std::int32_t layer_spec;            // layer scope 0..4
    std::int32_t layer_type;            // 31: none
    LayerRec* layer;
    std::int32_t dcode;
    std::int32_t flags;
    std::int32_t width;
};

struct CommandState {
    std::int32_t id;                    // running command, 0 none
    std::int32_t previous_id;
    std::int32_t done;
    std::int32_t sub_state;
    std::int32_t p1x, p1y, p2x, p2y, p3x, p3y;
    std::int32_t undo_mark;
    std::int32_t redo_mark;
    std::int32_t last_fkey_macro;
    std::int32_t relative_macro;
    std::int32_t macro_running;         // input is dropped while set
    std::int32_t record_settings;
    std::int32_t macro_play_option;
    std::int32_t spare;
};

struct PointerState {
    std::int32_t client_x, client_y;
    std::int32_t spare0;
    std::int32_t reset_word;            // 1 after the reset
    std::int32_t extents_flag;
    std::int32_t extents[4];            // the box the B key shows
    std::int32_t cursor_style;          // 0-2
    std::int32_t cursor_word;
    std::int32_t spare1, spare2;
    // feedback and cursor
    std::int32_t feedback_shown;        // 1 while the exclusive-or feedback is on the screen
    std::int32_t drag_active;           // the drag box is dragged instead of the selection
    std::int32_t drag_box[4];           // {min x, max y, max x, min y}
    void* preview_shape;                // drawn by feedback kind 40; null: the default
    void (*feedback_callback)(AppState* state, void* arg, std::int32_t x, std::int32_t y);
    void* callback_arg;
};

// One editor's view: the world window shown in the drawing area, the
// drawing area itself and a ring of the last views for "previous view".
constexpr int kViewHistorySlots = 16;
struct EditorView {
    std::int32_t cx, cy;                // centre, database units
    std::int32_t width, height;         // world extent shown; always positive
    std::int32_t area_cx, area_cy;      // middle of the drawing area, client pixels
    std::int32_t area_w, area_h;        // drawing area in pixels (0: taken as 640 x 480)
    std::int32_t hist_head, hist_tail;  // ring empty when equal
    std::int32_t hist_cx[kViewHistorySlots], hist_cy[kViewHistorySlots];
    std::int32_t hist_w[kViewHistorySlots], hist_h[kViewHistorySlots];
};

// The edit engine's transformation: offset, centre, rotation (degrees) and
// mirror mode; journalled before and after each edit on a selection.
struct EditTransform {
    std::int32_t dx, dy;
    std::int32_t cx, cy;
    double angle;
    std::int32_t mirror;
};

struct SessionState {
    EditTransform edit_transform;
    std::int32_t xform_a[2], xform_b[2];  // points A and B of the modify commands' transform
    std::int32_t not_affected;          // move or copy to layer skipped voids, vias or components
    std::int32_t feedback_kind;
    std::int32_t feedback_x, feedback_y;
    std::int32_t cursor_x, cursor_y;    // world units
    std::int32_t last_pick_x, last_pick_y;
    std::int32_t prev_pick_x, prev_pick_y;
    std::int32_t ortho_mode;            // 0, 1, 2; the O key cycles it
    ListHead* selections[kEditorCount];
    EditorView views[kEditorCount];
    std::int32_t rel_origin[kEditorCount][2];
    std::int32_t rel_origin_copy[kEditorCount][2];
    std::int32_t rel_origin_extra[2];
    std::int32_t view_box[4];           // current view box
    std::uint8_t select_mode;           // 0x80 group, 0x40 multiple, 0x20 cross, 0x10 in/out
    std::uint8_t saved_select_mode;
    std::uint8_t ctrl_mode;
    SelectionFilter* filter;
    std::int32_t kind_masks[2];
    double angles[2];
    std::int32_t flags[3];              // view and feedback flags, 1 after the reset
    std::int32_t words[24];             // further view and feedback words, 0 after the reset
    Padstack* current_padstack;         // the padstack list's choice, none after the reset
    std::int32_t alt_drawing;           // 1: placed pads redraw in mode 6
    // view transform and interactive feedback
    std::int32_t client_w, client_h;    // last client size given to the resize (0 before)
    std::int32_t drawing_enabled;       // 0 while the paint handler runs
    std::int32_t p1x, p1y, p2x, p2y;    // feedback anchors: first and second point
    std::int32_t move_dx, move_dy;      // cursor minus first point while dragging
    std::int32_t flash_preview;         // the current D-code drawn at the cursor
    std::int32_t relative_mode;         // status bar shows positions relative to the origin
    std::int32_t moved_x, moved_y;      // last point the cursor was moved to by a command
    struct Item* pending_item;          // item a command is building, drawn by the paint
    // toolbar values (angles[0] the rotation, angles[1] the turn, in degrees;
    // kind_masks[0] the object filter and editing switches, [1] the path filter)
    std::int32_t mirror_axis;           // 1 vertical, 2 horizontal
    std::int32_t copies;
    char filter_texts[3][80];           // D-code, tool reference, tab id range lists
    std::int32_t picked_segment[4];     // x1, y1, x2, y2: where the last item hit test met the box
    ListHead* plot_outline;             // the plot-stream builder's pending outline (vertices), none
    std::int32_t cross_x, cross_y;      // where the last outline test found its ring crossing itself
    std::int32_t void_merged;           // 1 after a void edit united voids
    std::int32_t vertex_restart;        // a vertex edit rebuilt its polygon: the modify command picks anew
    LayerRec* move_to_layer;            // destination of the edit engine's move and copy to layer
    struct CopyTarget* copy_targets;    // copy_to_layer@'s layer numbers, ascending
    std::int32_t lock_x, lock_y;        // the angle lock's constrained point
};

// Output format block; kind 0 photoplot, 1 and 2 the two NC outputs.
struct OutputFormats {
    std::int32_t unit[3];               // 0 inch, 1 mm
    std::int32_t zero[3];               // 0 leading, 1 trailing, 2 none
    std::int32_t mode[3];               // 0 absolute, 1 incremental
    std::int32_t type[3];
    std::int32_t decimal_digits[3];
    std::int32_t integer_digits[3];
    char end_of_block[8];               // "*" and a line feed
    std::int32_t max_value;             // 25,000,000
    std::int32_t ext_effective;
    std::int32_t ext_requested;
    std::int32_t net_extract;
    std::int32_t import_polarity;       // 1 dark, -1 clear
    char poly_exterior[80];
    char poly_interior[80];
};

struct EditorViewOptions {
    std::int32_t film_box;              // menu item 411
    std::int32_t circuit_images;
    std::int32_t centroids;
    std::int32_t merged;
    std::int32_t min_repaint;
    std::int32_t padstack_marks;
    std::int32_t test_points[3];        // top, bottom, thru
    std::int32_t outline_top;           // 0 before the data, 1 after, 2 not drawn
    std::int32_t outline_bottom;
};

struct MachineOffset {
    std::int32_t number, x, y;
};

// The design's settings; written to the design file's settings section, so
// every field is per design and File New restores the defaults.
// Output, import and check options that the design file's settings section
// keeps for the output Parts (drill and mill pairs: 0 drill, 1 mill).
struct OutputOptions {
    std::int32_t excellon_ver[2];
    std::int32_t excellon_t00[2];
    std::int32_t generate_header[2];
    std::int32_t generate_tools[2];
    std::int32_t parse_tools[2];        // 0, 1 or 2
    char header[2][261];                // NC header line
    char tools_file[2][261];
    char trailer_file[2][261];          // kept for the machines' set-up; no writer includes it
    std::int32_t mill_commands[5];      // defaults 0, 32, 45, 47, 1
    std::int32_t mill_addline_on;
    char mill_addline[80];
    std::int32_t filmbox_origin;        // 1 to 5
    std::int32_t sectorize;
    double sect_angle;
    double void_sect_angle;             // degrees: circular voids ("set_polygon_sectorize_angle@")
    std::int32_t gbr_use_sr;
    std::int32_t drill_tool[7];
    std::int32_t mill_tool[7];
    std::int32_t sm_feedrate;
    std::int32_t include_drills;
    std::int32_t nc_sr[2];
    std::int32_t exc_offset[2];
    std::int32_t fire_swap_axes;
    std::int32_t drc_delete_all;
    std::int32_t drc_delete_file;
    std::int32_t fire_film_size;        // "export_filmsize@": 1 writes the film-size command
};

struct ItemRef;
struct Settings {
    double version;
    char version_text[16];
    // grid and snap, per editor
    std::int32_t grid_visible[kEditorCount];
    std::int32_t grid_index[kEditorCount];
    std::int32_t grid_snap[kEditorCount];
    std::int32_t snap_pixels[kEditorCount];
    std::int32_t snap_distance[kEditorCount];   // database units
    std::int32_t object_snap[kEditorCount];
    std::int32_t fixed_distance_flag[kEditorCount];
    // grid table: word pair 2 * ((editor * 5 + g) * 2 + u), x then y
    std::int32_t grid_table[kEditorCount * kGridsPerEditor * 2 * 2];
    // display flags
    std::int32_t graphics_off;
    std::int32_t display_flag;
    std::int32_t full_redraw;
    std::int32_t reset_in_progress;
    std::int32_t display_word;
    std::int32_t editor_pairs[kEditorCount][2];
    char prompt[80];
    char macro_text[80];
    // units
    std::int32_t unit_system;           // current unit: 0 mils, 1 mm, 2 inches, 3 database units
    std::int32_t resolution;            // current resolution: 1 or a power of ten up to 10,000,000
    std::int32_t unit_words[11];
    OutputFormats formats;
    char* text_ptrs[4];
    char text_bufs[4][kPathSize];
    // text options
    std::int32_t text_flags[6];
    std::int32_t text_words[3];
    std::int32_t text_flags2[2];
    char separators[3];                 // blank, minus, slash
    std::int32_t text_flag3;
    MachineOffset offsets_design[3];
    MachineOffset offsets_panel[3];
    std::int32_t further_words[2];
    std::uint8_t further_byte;
    // view and panel
    std::int32_t status_field_mode;     // 0 prompt, 1 memory, 2 macro text
    std::int32_t view_word;
    std::int32_t composite_view;
    std::int32_t menu_locked;
    std::int32_t view_flags[5];
    // per-editor view options
    EditorViewOptions view_options[kEditorCount];
    // D-code highlighting
    std::int32_t highlight;
    std::int32_t highlight_count;
    std::int32_t highlight_word;
    std::int32_t film_box[4];           // database units
    std::int32_t pin_size;              // database units
    std::int32_t sym_drill_size;
    TextStyle text_style;               // current style of new text; its font is the current font
    std::uint8_t part_name_mirror;      // bit 0 inverted by the M key
    std::int32_t fill_mode;             // 0, 1, 2
    std::int32_t transparent;
    std::int32_t modified[kEditorCount];
    std::int32_t show_drc_violations[kEditorCount];  // the DRC violations are drawn
    std::int32_t symbols_loaded;        // the symbol library file was read in this run
    std::int32_t symbols_unsaved;       // the symbol library has changes not in its file
    std::int32_t autosave_word;
    std::int32_t autosave_on;
    std::int32_t autosave_minutes;
    std::int32_t autosave_seconds;      // counter of timer ticks
    std::int32_t undo_on;
    std::int32_t redraw_suspended;      // undo and redo draw nothing while set
    LayerRec* top_layer;                // drawn over all others; null for none
    std::int32_t explode_customs;
    std::int32_t tab_spaces;
    std::int32_t toolbar_help;          // hover help of the toolbar and status bar
    // film box sizes used lately, saved with the design
    std::int32_t filmbox_count;         // 0 to 5
    std::int32_t filmbox_sizes[5][3];   // width, height, placement code
    // view modes
    std::int32_t view_mirror;           // back side: the board seen from below
    std::int32_t view_rotation;         // 0, 90, 180, 270 degrees
    std::int32_t negate_layer;          // negate the active layer (not saved)
    std::int32_t graphics_off_saved;    // graphics-off flag kept by graphics_on_begin
    std::int32_t nc_annotate_mill;      // NC mill path direction marks
    std::int32_t nc_annotate_drill;     // NC drill tenting marks
    std::int32_t composite_id;          // composite shown in composite view
    std::int32_t show_origin;           // grid-origin cross drawn
    // command toolbar
    std::int32_t toolbar_items[50];     // control ids, 1600 gap, 1601 tab stop; ends at 0
    std::int32_t toolbar_params[50];    // gap width or tab position, pixels
    char pin_name[8];                   // at most 7 characters
    std::int32_t pin_type;              // 0 thru, 1 SMT device side, 2 SMT opposite
    std::int32_t refresh_fonts;         // design reads load every font's glyphs
    std::int32_t cad_file_kind;         // last CAD import or export: file kind 1020 + format
    // values other subsystems read and write through the accessors
    std::int32_t nc_compensation;       // NC view with compensation
    std::int32_t previous_editor;       // current before the last editor switch
    std::int32_t layer_ref;             // the Symbol editor's reference layer number, 0 none
    std::int32_t change_step_image;     // step image a change command works on
    char* change_symbol_name;           // memory layer copy; null for none
    std::int32_t export_equal;          // "export_setnextequalequal@", default 1
    std::int32_t plot_sr;               // command 10089
    // Gerber import and export options; the arrays are per output slot
    char import_eob[3];
    char export_eob[3];
    std::int32_t import_modal[3];
    std::int32_t export_modal[3];
    std::int32_t import_arc_360;        // 0 quadrant, 1 360 degrees
    std::int32_t import_photo_expose;
    std::int32_t import_ignore_arcs;    // arcs with the same start and end
    std::int32_t export_photo_expose;
    std::int32_t export_cr;
    std::int32_t export_hdr_comments;
    // flags of the Preferences dialog that their handlers keep here
    std::int32_t ipc_cr;                // "set_ipc_cr@"
    OutputOptions output;
    std::int32_t net_name_counter;      // the number of the next "$Net%d"
    ItemRef* queried_ref;               // the object of the last query (its selection reference), or null
};
constexpr int kToolbarItems = 50;


struct FpRule;
struct FixtureRule;
struct Fixture;

// The design record: 41 words of lists and the editors' documents, filled
// by app_editor_docs_create; the data model and the other subsystems own
// what the words point at.
struct Design {
    struct LayerSetList* layer_sets;  // the design's layer sets (model)
    void* words[41];
    FontRec* fonts;  // the design's font list, newest first
    struct TextStyle* text_styles;  // the design's text style list, newest first
    VarTextTable variable_text;     // labels and values of variable text
    // the design's anchor point ("*DB_SETTINGS"), database units
    std::int32_t anchor_set;
    std::int32_t anchor_x;
    std::int32_t anchor_y;
    ListHead* devices;  // the device library, DeviceRec; made on first use (model)
    ListHead* mill_tabs;       // the mill-tab definitions, MillTab
    ListHead* nc_tool_tables;  // the NC tool tables, NcToolTable
    ListHead* part_spacing_checks;  // part-to-part spacing rules, PartSpacingCheck; made on first use (checks)
    ListHead* align_pins;      // alignment pins and tooling origins, AlignPin
    struct CompositeList* composites;  // the composites (edit), in number order; word 22 stays unused
    // the tester's records (testfix); words 24 to 27 stay unused
    FpRule* fp_rules;              // the flying-probe rules
    FixtureRule* fixture_rule;     // test point settings, filters, drill and stagger rules, definitions
    Fixture* top_fixture;          // component side
    Fixture* bottom_fixture;       // solder side
};

// Named words of the design record: the one place that knows their numbers.
// Words 37 to 40 hold the model's counters of item ids, pads, vias and pins.
constexpr int kDsnItemIdCounter = 37;
constexpr int kDsnPadCounter = 38;
constexpr int kDsnViaCounter = 39;
constexpr int kDsnPinCounter = 40;
ListHead* dsn_item_list(AppState* state);          // word 4, the drawn items
ListHead* dsn_attr_list(AppState* state, int word);  // words 7, 32, 36
std::int32_t dsn_counter(AppState* state, int word);
void dsn_set_counter(AppState* state, int word, std::int32_t value);
// the counter raised by one; its new value is the next number handed out
std::int32_t dsn_counter_next(AppState* state, int word);
// the counter raised to at least the value (numbers read from a file)
void dsn_counter_raise(AppState* state, int word, std::int32_t value);
// The data model's design-wide lists: placed components (word 5) and the
// loose vias (word 30).
ListHead* dsn_component_list(AppState* state);
ListHead* dsn_via_list(AppState* state);

// ---- start-up, main window and shut-down ----------------------------------

int app_win_main(plat::HINSTANCE instance, plat::HINSTANCE prev, const char* command_line, int show);
int app_run(plat::HINSTANCE instance, plat::HINSTANCE prev, const char* command_line);
plat::LRESULT app_main_wndproc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp);
void ui_message_pump_step(AppState* state, const void* msg);  // msg: a plat::MSG
AppState* app_state_current();
[[noreturn]] void app_exit();
// Start-up failed or an error (severity error or worse) reached the user,
// however its box looked. Cleared when app_run begins.
void app_note_error();
// Exit status of a batch run: 1 after app_note_error, an error box or a
// macro error, or a box with the error or warning icon shown between
// app_opening_begin and app_opening_end that tells of data lost, refused or
// not read (app_main.cpp's table of boxes; a box telling of an assumption
// the program made does not count); else 0.
int app_batch_exit_status();
// Boxes counted so far that told, while a file was read, of data lost,
// refused or not read (whatever answered them).
int app_data_lost_boxes();
// The program's observer of every box answered (start-up installs it): a
// box of data lost shown while a file is opened or imported is counted and
// fails the batch run. In-process tests install it themselves.
void app_box_answered(unsigned type, const char* caption, const char* text);
// Around opening a design file or importing one (they nest).
void app_opening_begin();
void app_opening_end();
// app_opening_begin and app_opening_end around a scope.
struct AppOpeningScope {
    AppOpeningScope() { app_opening_begin(); }
    ~AppOpeningScope() { app_opening_end(); }
    AppOpeningScope(const AppOpeningScope&) = delete;
    AppOpeningScope& operator=(const AppOpeningScope&) = delete;
};
// Calls trace with the name of each shut-down step as it begins, from the
// window placement to the memory layer; null stops it. For tests.
void app_set_shutdown_trace(void (*trace)(const char* step));
void app_destroy_main_window();
void app_read_preferences(AppState* state);
int app_any_editor_modified(AppState* state);
void app_parse_command_line(const char* command_line, const char* full_command_line);
// The program's arguments (argv[1] on) checked before start-up: 0 to run, 1
// when the usage was asked for ("--help", "-h", "/?"), 2 when a switch is
// none the program knows (copied into bad, bounded by size).
int app_command_line_check(int argc, const char* const* argv, char* bad, int size);
// The short usage text printed for 1 and 2 above.
const char* app_usage_text();
// Words of a command line as the quoted parser reads them: a blank outside
// double quotes ends a word and runs of blanks are skipped; a double quote
// toggles quoting and is dropped, except that two of them inside quotes
// stand for one; a quoted empty word is a word. take gets each in turn.
void app_command_line_split(const char* line, void (*take)(void* context, const char* word), void* context);
// Appends a blank (unless line is empty) and word written so that the split
// gives it back whole: quoted when it is empty or holds a blank, tab or
// double quote, each double quote inside doubled. Bounded by size.
void app_command_line_append(char* line, int size, const char* word);
const char* app_macro_file_name();
const char* app_design_file_name();
void app_read_window_extents(int* left, int* top, int* width, int* height, int* maximized);
void app_save_window_placement(AppState* state);
void app_open_command_line_design(AppState* state);
void app_autosave_count(AppState* state);
void app_autosave_command(AppState* state);
void app_arrow_key_move_cursor(AppState* state, int key);
void app_mouse_move(AppState* state, plat::LPARAM lp);
int efn_write_simple(const char* dir);
// The same glyphs as the binary stroke font "ROMANSIM.FNT" of the PADS
// import, written into dir when missing: 1 when it is there, 0 when it could
// not be written.
int romansim_write(const char* dir);
int app_write_settings_colors(const char* settings_file);
int app_option_tables_fill();
// Option-name tables, each ending with a null entry.
struct OptionTables {
    const char** zero_suppression;
    const char** coordinate_mode;
    const char** three_state;
    const char** units;
    const char** photoplot_format;
    const char** plotter_format;
    const char** drill_format;
    const char** mill_format;
    const char** digits_1_5;
    const char** digits_0_6;
    const char** aplist_token;
    const char** aplist_name;
    const char** aplist_ext;
};
const OptionTables& app_option_tables();
char* app_copy_bounded(char* dst, const char* src, int size);

// ---- application state records --------------------------------------------

AppState* app_job_create(plat::HWND main, plat::HINSTANCE instance, plat::HDC dc,
                         plat::COLORREF background, plat::COLORREF contrast);
AppState* app_state_create(plat::HWND main, plat::HINSTANCE instance, plat::HDC dc,
                           plat::COLORREF background, plat::COLORREF contrast);
void app_state_set_current(AppState* state);
void app_job_defaults(AppState* state);
void app_pointer_reset(AppState* state);
void app_session_reset(AppState* state);
void app_drawattr_reset(AppState* state);
void app_drawattrex_reset(AppState* state);
void app_command_reset(AppState* state);
void app_modified_clear(AppState* state);
void app_name_slots_clear(AppState* state);
void app_lists_clear(AppState* state);
void app_read_explode_mode(AppState* state);
void app_read_display_sizes(AppState* state);
void app_read_aperture_prefs();
void app_editor_docs_create(AppState* state);
void app_job_reset(AppState* state);
// The open job set aside whole while an import reads a new one: the design
// with its lists, apertures, padstacks, selection, check results, markers,
// error lists, undo journals and the settings the reset sets, and a new job
// started as the job reset leaves it. Null (nothing changed) outside the
// CAM editor or while a job is set aside already. app_job_give_back frees
// the new job and puts the set-aside one back as it was, its records where
// they were; app_job_drop_aside frees the set-aside job as the reset frees
// a job. Either ends the set-aside job.
// app_job_set_aside_nested does the same also while one job is set aside
// (an import's): for a check that gives the job back before it returns, so
// that jobs set aside come back in the reverse order.
struct JobAside;
JobAside* app_job_set_aside(AppState* state);
JobAside* app_job_set_aside_nested(AppState* state);
void app_job_give_back(AppState* state, JobAside* aside);
void app_job_drop_aside(AppState* state, JobAside* aside);
void app_info_dialog(AppState* state);
void app_program_dir_keep(const char* text);
void app_program_dir_get(char* dst, int size);
ListHead* lst_new_or_die();
void* rec_word0_b(const void* record);
void* rec_word1_b(const void* record);
char* app_format_memory(char* dst, int size, unsigned long bytes);
std::int32_t* app_grid_entry(Settings* settings, int editor, int grid, int unit);
Design* app_design();
// Process-wide aperture factors read from the settings file.
double app_aperture_ratio();
double app_gap_width_factor();
double app_rect_corner_factor();

// ---- memory layer -----------------------------------------------------------

void mem_kit_start();
void mem_kit_end();
void* mem_reserve_init(AppState* state);
int mem_reserve_held();
void* mem_alloc(std::uint32_t n);
void* mem_alloc_or_die(std::uint32_t n);
void mem_free(void* block, std::uint32_t n);
void* mem_pool_alloc();
void mem_pool_free(void* block);
int mem_pool_created();
// Vertex cells: fixed-size blocks (mem_cell_size bytes, zeroed) of their own
// pool, counted in their own counter; on exhaustion the out-of-memory exit.
void* mem_cell_alloc();
void mem_cell_free(void* cell);
long mem_cell_bytes();
std::uint32_t mem_cell_size();
// Scratch blocks counted apart from the data; null when memory runs out.
void* mem_scratch_alloc(std::uint32_t n);
void mem_scratch_free(void* block, std::uint32_t n);
long mem_scratch_bytes();
void* mem_alloc_system(std::uint32_t n);
void mem_free_system(void* block, std::uint32_t n);
void* mem_alloc_font(std::uint32_t n);
long mem_free_font(void* block, std::uint32_t n);
long mem_data_bytes();
long mem_system_bytes();
long mem_font_bytes();
[[noreturn]] void mem_out_of_memory_exit();
// Makes a later kit allocation fail: after = number of allocations that
// still succeed first; negative cancels. One failure per call.
void mem_kit_inject_failure(long after);

// ---- string helpers --------------------------------------------------------

char* str_copy(char* dst, const char* src);
char* str_copy_n(char* dst, const char* src, int n);
char* str_copy_raw_n(char* dst, const char* src, int n);
int str_compare(const char* a, const char* b);
int str_icompare(const char* a, const char* b);
int str_ncompare(const char* a, const char* b, int n);
int str_nicompare(const char* a, const char* b, int n);
// The character the case-blind compares take for c: A to Z lowered, every
// other byte as it is (the program keeps the "C" locale).
inline char str_lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }
int str_equal(const char* a, const char* b);
int str_length(const char* s);
int str_is_blank(const char* s);
int str_has_space(const char* s);
char* str_trim(char* s);
char* str_remove_spaces(char* s);
void str_free_slot(char** slot);
int str_set_trimmed(char** slot, const char* text);
const char** str_table_new(int n);
const char** str_table_set(const char** table, int index, const char* value);
// Bounded formatting and appending: the result always ends inside size.
char* str_format(char* dst, int size, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
char* str_vformat(char* dst, int size, const char* fmt, va_list args);
char* str_append_n(char* dst, const char* src, int size);

// ---- message file ----------------------------------------------------------

int msg_open(const char* name, int major, int minor);
void msg_close();
int msg_is_open();
const char* msg_lookup(int module_id, int message_id, int* help_id);
const char* msg_text(int module_id, int message_id);
const char* msg_status_text(int message_id);
const char* msg_get(int module_id, int message_id, int* help_id, const char** text, char** buffer);
int msg_show(const char* text, int severity, int help_id);
void msg_show_setup(void* owner, int trace);
const char* msg_severity_word(int severity);
char* msg_buffer();
// Formats into the shared message buffer, cut at its size.
char* msg_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// ---- program paths and path utilities --------------------------------------

// One entry of a directory search.
constexpr std::uint32_t kFileAttrDirectory = 0x10;
constexpr std::uint32_t kFileAttrNormal = 0x80;
struct PathFindRecord {
    std::uint32_t attributes;
    std::int64_t create_time, access_time, write_time;
    std::uint64_t size;
    char name[kPathSize];
    char short_name[14];
};

void path_init_program(const char* program_file);
void path_defaults_locate();
void path_help_locate();
void path_reset_for_test();
const char* path_program_dir();
const char* path_startup_dir();
const char* path_home_dir();
const char* path_settings_file();
const char* path_defaults_file();
const char* path_help_file();
const char* path_readme();
// Destinations hold kPathSize characters.
char* path_dir_of(const char* path, char* dst);
char* path_name_ext(const char* path, char* dst);
// The folder of the open design's file ("" without one, or for a design
// named without a folder: the working folder).
char* path_design_dir(const AppState* app, char* dst);
// A name without a folder of its own moves into the design's folder: the
// default names of outputs and logs land beside the design (kPathSize).
char* path_beside_design(const AppState* app, char* path);
// Where a file dialog or an export path field starts: the given folder,
// unless it is empty or still the working folder of the start (nothing
// chosen or set elsewhere), when the open design's folder is (kPathSize).
const char* path_start_dir(const AppState* app, const char* dir, char* dst);

char* path_strip_dir(char* path);
char* path_strip_ext(char* path);
char* path_ext(const char* path, char* dst);
char* path_drive(const char* path, char* dst);
int path_has_ext(const char* path);
char* path_default_ext(char* path, const char* ext);
char* path_default_dir(char* path, const char* dir);
char* path_move_to_dir(char* path, const char* dir);
char* path_absolute(char* path);
char* path_add_slash(char* path);
char* path_strip_slash(char* path);
char* path_shorten(const char* path, char* dst);
char* path_upper(char* path);
char* path_lower(char* path);
int path_exists(const char* path);
int path_is_dir(const char* path);
int path_dir_exists(const char* path);
int path_exists_in(const char* name, const char* dir);
int path_can_create(const char* path);
long path_file_size(const char* path);
char* path_current_dir(char* dst);
char* path_temp_dir(char* dst);
int path_create_dir(const char* path);
int path_remove_dir(const char* path);
int path_delete_file(const char* path);
int path_remove_file(const char* path);
int path_copy_file(const char* src, const char* dst);
int path_chdir_to(const char* path);
int path_copy_stream_lines(std::FILE* in, std::FILE* out);
char* path_find_file(const char* dir1, const char* dir2, const char* dir3, const char* name,
                     const char* fallback, char* dst);
int path_find_program(const char* name);
int path_search(const char* path_list, const char* name, const char* ext, int size, char* dst,
                char** file_part);
int path_find_first(const char* pattern, char* name_out);
int path_find_again(char* name_out);
int path_find_open(const char* pattern, PathFindRecord* out);
int path_find_next(int number, PathFindRecord* out);
void path_find_close(int number);

// Preferences kept in the settings file's "Preferences" section.
void pref_read_keys();
void pref_write_keys();
// The text editor command: the "Editor" key, else the user's editor.
const char* pref_editor();
void pref_read_editor();
void pref_write_editor();
int pref_backup_on();
const char* pref_backup_dir();
void pref_set_backup(int on, const char* dir);
void pref_set_editor(AppState* state, const char* command);
void pref_autosave_on(AppState* state, int on);
void pref_autosave_interval(AppState* state, int minutes);
void preferences_command(AppState* state);

// ---- user-interface utilities ------------------------------------------------

// While held (the calls nest), the boxes with only an OK button are not
// shown and answer IDOK: a file read only to check it says nothing that
// the real read would say again.
void ui_message_boxes_hold(int on);
int ui_message_box(AppState* state, const char* text, const char* caption);
int ui_message_box_style(void* any, const char* text, const char* caption, unsigned style);
int ui_ask_yes_no(AppState* state, const char* text, const char* caption);
int ui_ask_yes_no_cancel(void* any, const char* text, const char* caption);
int ui_ask_ok_cancel(AppState* state, const char* text, const char* caption);
int ui_message_box_timed(AppState* state, const char* text, const char* caption, unsigned style, int seconds);
int ui_message_box_timed_excl(AppState* state, const char* text, const char* caption, int seconds);
int ui_message_box_auto(AppState* state, const char* text, const char* caption);
int ui_ask_yes_no_show_again(AppState* state, const char* text, const char* caption, int* flag);
int ui_ask_ok_cancel_show_again(AppState* state, const char* text, const char* caption, int* flag);
int ui_message_box_show_again(AppState* state, const char* text, const char* caption);
int ui_ask_three_buttons(AppState* state, const char* title, const char* text, const char* first,
                         const char* second, const char* third, int enabled_mask, int default_button);
int ui_ask_three_buttons_all(AppState* state, const char* title, const char* text, const char* first,
                             const char* second, const char* third);
int ui_ask_ok_ignore_all_cancel(AppState* state, const char* title, const char* text);
// Title parts: out holds 64 characters (the file name kPathSize).
char* ui_title_editor_name(AppState* state, char* out);
char* ui_title_library_item(AppState* state, char* out);
char* ui_title_file_name(AppState* state, char* out);
void ui_title_update(AppState* state);
void ui_title_update_progress(AppState* state, int percent);
void ui_status_line_refresh(AppState* state);
char* ui_status_memory_line(AppState* state, char* out, int size);
void ui_status_set_coordinates(AppState* state, const char* text);
void ui_status_set_unit_text(AppState* state, const char* text);
void ui_cursor_wait();
void ui_cursor_arrow();
int ui_message_waiting(AppState* state, unsigned message);
int ui_mouse_down_waiting(AppState* state);
int ui_key_down_waiting(AppState* state);
int ui_input_waiting(AppState* state);
int ui_key_down(int virtual_key);
int ui_ctrl_down();
int ui_shift_down();
int ui_classify_waiting_button(AppState* state);
int ui_last_button();
void ui_pump_messages(AppState* state);
void ui_flush_messages();
void ui_wait_ms(long milliseconds);
void ui_get_mouse_pos(AppState* state, const char* prompt);
int ui_client_width(AppState* state);
int ui_client_height(AppState* state);
void ui_cursor_to_client(AppState* state, int x, int y);
plat::HDC ui_begin_paint(AppState* state, plat::RECT* out);
void ui_end_paint(AppState* state);
void ui_redraw_view(AppState* state);
// Negated-top-layer view mode, the toolbar's layer list.
int view_negate_top_on(AppState* state);
int view_negate_top_set(AppState* state, int flag);
void tb_layers_refresh(AppState* state);
void tb_layers_select_current(AppState* state);
void ui_focus_main(AppState* state);
// the active toolbar code of the window state (negative values become 0)
void ui_set_tool_code(AppState* state, int code);
int ui_tool_code(AppState* state);
int ui_notify_code(plat::WPARAM wp);
AppState* app_state_of_window(plat::HWND hwnd);
void ui_edit_select(plat::HWND dialog, int control, int start, int end);
void ui_enable_window(plat::HWND hwnd, int flag);
void ui_end_dialog_cancel(plat::HWND dialog);
plat::LRESULT device_dialog_proc(plat::HWND dialog, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp);
void help_context(AppState* state, int help_id);
void help_contents(AppState* state);
void help_search(AppState* state);
void help_quit(AppState* state);
int help_html(AppState* state, const char* file, const char* topic);
void ui_set_help_context(AppState* state, int id);
int ui_help_context(AppState* state);
int ini_read(const char* section, const char* key, const char* def, char* buffer, int size);
int ini_write(const char* section, const char* key, const char* value);
char* sys_windows_dir(char* buffer, int size);
char* sys_system_dir(char* buffer, int size);
void sys_os_version(int* major, int* minor);
int sys_is_nt();
unsigned sys_temp_file(const char* prefix, char* out);
int sys_check_coprocessor();
char* ui_fit_path(AppState* state, const char* path, char* out);
void ui_make_font(plat::HDC dc, plat::LOGFONT* font, int points, int weight);
void ui_report_write_error(AppState* state, const char* caption);
int ui_run_text_editor(const char* file_name);
int file_list_count(const char* list);
int file_list_path(const char* list, int index, char* out, int size);
int ui_progress_begin(int start_percent, const char* title);
int ui_progress_step(long part, long whole, int step);


// ---- deferred macro run request -------------------------------------------------

int app_deferred_create(AppState* state);
void app_deferred_destroy(AppState* state);
int app_deferred_buffer(AppState* state, int n);
void app_deferred_set_code(AppState* state, int code);
void app_deferred_post(AppState* state);
void app_deferred_run(AppState* state);
// Fills the request with a macro to play (code 802) and posts it.
int app_macro_run_request(AppState* state, const char* macro_file);

// ---- process set-up of the program (main.cpp) -----------------------------------

void app_set_program_file(const char* path);
char* app_program_file(char* dst, int size);
void app_set_full_command_line(const char* text);
const char* app_full_command_line();
plat::HWND app_main_window();
plat::LRESULT app_msgfilter_hook(int code, plat::WPARAM wp, plat::LPARAM lp);
int app_arrow_repeat_count();
int app_autosave_pending();
int app_simple_efn_glyph_count();
void app_register_templates();
// Text number id of the program's string table into out; its length, 0
// when there is no such text.
int res_string(int id, char* out, int size);
// Device context of a window and the background brush (drawing layer).
plat::HDC app_dc_get(plat::HWND hwnd);
void app_dc_release(plat::HWND hwnd, plat::HDC dc);
plat::HBRUSH app_black_brush();

// ---- other frame services (declared here, built with their own parts) ----------

// Command token table.
int cmd_token_table_crc();
// Input dispatch.
void cmd_input_dispatch(AppState* state, plat::UINT message, plat::WPARAM wp);
void cmd_ctrl_toggle_begin(AppState* state);
void cmd_ctrl_toggle_end(AppState* state);
// Menus.
void ui_menu_select_editor(AppState* state, const char* name);
void ui_menu_check(AppState* state, int id);
void ui_menu_uncheck(AppState* state, int id);
void ui_menu_gray(AppState* state, int id);
void ui_menu_popup_update(AppState* state, plat::HMENU popup);
void ui_menus_destroy_others(AppState* state);
void ui_job_menu_update(AppState* state);
// File kinds and file commands.
const char* file_kind_default_ext(int kind);
void file_kind_init(AppState* state);
int file_open_design(AppState* state, const char* path);
int file_save_as_path(AppState* state, const char* path);
void file_autobackup(AppState* state);
// Output files written whole or not at all (out_files.cpp): open a new file
// beside `path` (its name in `temp`, kPathSize bytes), then close it, and
// when `ok` and the close succeeded rename it to `path`, else remove it.
// The close returns 1 when the file is in place.
std::FILE* out_file_open(const char* path, const char* mode, char* temp);
int out_file_close(std::FILE* f, const char* temp, const char* path, int ok);
void mru_design_init(AppState* state);
void mru_macro_init(AppState* state);
void mru_macro_push(AppState* state, const char* path);
void mru_design_save(AppState* state);
// Modeless registry, banner, flash window, progress meter.
int ui_modeless_dispatch(void* msg);  // msg: a plat::MSG
void ui_modeless_close(AppState* state, plat::HWND dialog);
void ui_banner_show(plat::HWND owner, plat::HINSTANCE instance);
void ui_graphics_off_hide(AppState* state);
void flash_register_class(plat::HINSTANCE instance);
int ui_progress(const char* title, int percent);
void ui_progress_close();
// Dialog utilities, show-again and timed boxes.
int ui_window_center(plat::HWND window);
int ui_message_box_checked(plat::HWND owner, const char* text, const char* caption, unsigned type, int* flag);
int tmsgbox_run(plat::HWND owner, const char* text, const char* caption, unsigned type, int seconds);
void ui_toolbar_help_load(AppState* state);
// Status bar and macro suspend dialog.
// Path slot of the macro library (path_slot_get, dialogs.h).
constexpr int kPathSlotMacroLibrary = 1005;
// System variables: the 1-based row of a name (0 when none), and the value
// of a row into the record with the row's type (0 for a bad row).
struct SysVarValue;
struct SysVarRow;
int sysvar_count();
int sysvar_find(const char* name);
int sysvar_get(AppState* state, int row, SysVarValue* value);
inline int sysvar_value(AppState* state, int row, SysVarValue* value) { return sysvar_get(state, row, value); }
// Walks another table instead of the program's (null: the program's again).
void sysvar_use_table(const SysVarRow* table);
// The NC tool reference, tool table and drill hit the NC variables report on.
void sysvar_set_tool_ref(int value);
void sysvar_set_tool_table(int value);
void sysvar_set_hit_number(int value);
int sysvar_tool_ref();
int sysvar_tool_table();
int sysvar_hit_number();
inline void nc_cursor_set_toolref(int value) { sysvar_set_tool_ref(value); }
inline void nc_cursor_set_table(int value) { sysvar_set_tool_table(value); }
inline void nc_cursor_set_drillhit(int value) { sysvar_set_hit_number(value); }
void ui_statbar_toggle(AppState* state, int as_command);
void ui_statbar_destroy(AppState* state);
void ui_statbar_layout(AppState* state);
void ui_status_message(AppState* state, const char* text);
int ui_macro_suspend_active();
// Panoramic window, toolbar, printer, settings accessors, small tables.
void ui_panoramic_close(AppState* state);
// moves the current position; the previous one as (y << 16) | (x & 0xFFFF)
std::int32_t ui_move_to(plat::HDC dc, int x, int y);
// Command toolbar.
void ui_toolbar_close(AppState* state);
// at start-up: opens the toolbar unless the user closed it last (the
// settings file keeps what View > Tool Bar left)
void ui_toolbar_start(AppState* state);
void ui_toolbar_menu_check(AppState* state);
void ui_toolbar_build(AppState* state);
void ui_toolbar_clear(AppState* state);
void ui_toolbar_add(AppState* state, int id);
void ui_toolbar_add_gap(AppState* state, int pixels);
// mode 1: an x position of at least 1; mode 2: a fraction 0 < f < 1 of the width
void ui_toolbar_add_tab(AppState* state, int mode, double value);
void ui_toolbar_arrange(AppState* state);
void ui_toolbar_show_item(AppState* state, int id, int show);
// with a non-zero flag: the running command set aside, the macro command posted
void ui_toolbar_post(AppState* state, int id, int a1, int a2, int a3, int a4, int a5, const char* text, int flag);
void ui_toolbar_refresh_later(AppState* state);
int ui_toolbar_refresh_pending();
void ui_toolbar_invalidate(AppState* state);
void ui_toolbar_fit_width(plat::HWND toolbar);
plat::HBRUSH ui_toolbar_brush();
void ui_toolbar_layout_part_placement(AppState* state);
void ui_toolbar_layout_symbol_placement(AppState* state);
void ui_toolbar_layout_text_placement(AppState* state);
void ui_toolbar_layout_symbol_drawing(AppState* state, int with_angle_lock);
void ui_toolbar_layout_drill_spec(AppState* state);
void ui_toolbar_layout_sequence_spec(AppState* state);
void ui_toolbar_layout_nc_drilled_text(AppState* state, const char* text);
void ui_toolbar_layout_nc_operator_msg(AppState* state, int before, const char* message);
void ui_toolbar_layout_nc_sort(AppState* state, int first_last);
void ui_toolbar_layout_nc_drill_hit(AppState* state, int plated);
void ui_toolbar_layout_nc_circle(AppState* state, int outside, int clockwise);
void ui_toolbar_layout_nc_tabs(AppState* state);
// Toolbar fields, lists and indicators.
// the toolbar's client height in pixels, 0 when closed
int ui_toolbar_height(AppState* state);
void ui_toolbar_fill_dcodes(AppState* state);
void ui_toolbar_select_dcode(AppState* state);
void ui_toolbar_fill_layers(AppState* state);
void ui_toolbar_fill_composites(AppState* state);
void ui_toolbar_refresh_layers(AppState* state);
void ui_toolbar_refresh_composites(AppState* state);
// the grid presets as pair text in the current unit and resolution
void ui_toolbar_fill_grids(AppState* state);
void ui_toolbar_refresh_grids(AppState* state);
// 1 when a tool was listed
int ui_toolbar_fill_nc_tools(AppState* state, int requested);
void ui_toolbar_show_nc_tools(AppState* state, int requested);
int ui_toolbar_current_nc_tool(AppState* state);
void ui_toolbar_set_tool_filter(AppState* state, int kind);
void ui_toolbar_fill_padstacks(AppState* state);
int ui_toolbar_current_padstack(AppState* state);
void ui_toolbar_refresh_padstacks(AppState* state);
// selects the entry of the session's current padstack
void ui_toolbar_select_padstack(AppState* state);
void ui_toolbar_fill_tabs(AppState* state);
void ui_toolbar_fill_step_images(AppState* state);
void ui_toolbar_refresh_step_images(AppState* state);
void ui_toolbar_fill_symbols(AppState* state);
void ui_toolbar_refresh_symbols(AppState* state);
void ui_toolbar_fill_parts(AppState* state, int control);
// selects the part of that name in the part list; null or an unlisted
// name clears the selection
void ui_toolbar_select_part(AppState* state, const char* name);
// "change_backoff@", "change_radius@": shown in the current unit and kept
// in the chamfer and fillet settings
int ui_toolbar_show_backoff(AppState* state, std::int32_t distance);
int ui_toolbar_show_radius(AppState* state, std::int32_t distance);
void ui_toolbar_fill_stiffeners(AppState* state);
void ui_toolbar_fill_net_names(AppState* state, int with_specials);
void ui_toolbar_fill_angles(AppState* state);
void ui_toolbar_fill_layer_specs(AppState* state);
void ui_toolbar_select_layer_spec(AppState* state, int spec);
void ui_toolbar_fill_min_max_angles(AppState* state);
void ui_ortho_set(AppState* state, int lock);
void ui_toolbar_show_mirror_axis(AppState* state);
void ui_toolbar_show_rotation(AppState* state);
void ui_toolbar_show_turn(AppState* state);
void ui_toolbar_show_copies(AppState* state);
void ui_toolbar_show_polarity(AppState* state);
void ui_toolbar_show_endcap(AppState* state);
// the current width and unit name in the toolbar
void ui_toolbar_show_width(AppState* state);
void ui_toolbar_show_pin_type(AppState* state);
void ui_toolbar_show_text_height(AppState* state);
void ui_toolbar_set_name(AppState* state, const char* name);
void ui_toolbar_set_pin_name(AppState* state, const char* name);
void ui_toolbar_set_refdes(AppState* state, const char* text);
const char* ui_toolbar_kept_refdes();
void ui_toolbar_set_net_name(AppState* state, const char* name);
const char* ui_toolbar_kept_net_name();
// the kept net name changed without showing it
void ui_toolbar_keep_net_name(const char* name);
void ui_toolbar_show_edit_switches(AppState* state);
void ui_toolbar_check_inline_pins(AppState* state, int on);
void ui_toolbar_check_smt_only(AppState* state, int on);
void ui_toolbar_show_arc_type(AppState* state, int type);
void ui_toolbar_show_drill_text_dir(AppState* state, int vertical);
void ui_toolbar_show_inout(AppState* state, int outside);
void ui_toolbar_show_circle_dir(AppState* state, int clockwise);
void ui_toolbar_set_radio(AppState* state, int first, int second, int first_on);
void ui_toolbar_check_tangential(AppState* state, int on);
// the list entry selected
int ui_toolbar_set_min_angle(AppState* state, int angle);
int ui_toolbar_set_max_angle(AppState* state, int angle);
void ui_indicators_sync(AppState* state);
void ui_toolbar_end_placement(AppState* state);
void ui_toolbar_end_symbol_placement(AppState* state);
// Selection filter dialog.
int ui_selection_filter_dialog(AppState* state);
void print_startup(AppState* state);
void printer_free();
// Snap settings and the settings accessors (frame/snap_settings.cpp).
void app_snap_size_set(AppState* state, int n);           // 2..100 pixels
void app_snap_distance_set(AppState* state, std::int32_t d);  // > 0
int app_snap_object_on(AppState* state);
std::int32_t app_snap_distance(AppState* state);          // the pick radius
std::int32_t app_snap_object_distance(AppState* state);
void app_snap_object_apply(AppState* state, int on);
void app_snap_object_set(AppState* state, int on);
void app_mark_modified_editor(AppState* state, int editor);
void app_mark_modified(AppState* state);
int app_is_modified(AppState* state, int editor);
void app_clear_modified(AppState* state, int editor);
void app_clear_modified_all(AppState* state);
int app_tab_spaces(AppState* state);
void app_tab_spaces_set(AppState* state, int n);
int app_nc_compensation(AppState* state);
void app_nc_compensation_set(AppState* state, int on);
int app_nc_annotate_mill(AppState* state);
void app_nc_annotate_mill_set(AppState* state, int on);
int app_nc_annotate_drill(AppState* state);
void app_nc_annotate_drill_set(AppState* state, int on);
int app_change_step_image(AppState* state);
void app_change_step_image_set(AppState* state, int id);
const char* app_change_symbol_name(AppState* state);
void app_change_symbol_name_set(AppState* state, const char* name);
int app_previous_editor(AppState* state);
void app_previous_editor_set(AppState* state, int editor);
int app_export_equal(AppState* state);
void app_export_equal_set(AppState* state, int value);
int app_plot_sr_set(AppState* state, int on);
// machine offsets 0..2 of the panel set in the Panel editor and for
// panel-level NC data, else of the design set; other indices are ignored
void app_machine_offset_set(AppState* state, int i, std::int32_t x, std::int32_t y);
void app_machine_offset_kind_set(AppState* state, int i, std::int32_t number);
// x and y of entry i; 0 when i is out of range (outputs then 0)
int app_machine_offset(AppState* state, int i, std::int32_t* x, std::int32_t* y);
std::int32_t app_machine_offset_kind(AppState* state, int i);
// one set: 0 the design's, 1 the panel's
MachineOffset* app_machine_offsets(AppState* state, int panel);
// Picking (frame/picking.cpp); area words are {minx, maxy, maxx, miny}.
struct PickRow;
struct SelectionFilter;
struct ItemRef;
struct DbPoint;
// walks this table in place of the model's (null restores it); for tests
void pick_set_table(const PickRow* table);
ItemRef* pick_item_near(AppState* state, std::int32_t x, std::int32_t y, std::int32_t radius,
                        SelectionFilter* filter);
ListHead* pick_items_collect(AppState* state, std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                             int crossing, int outside, SelectionFilter* filter);
ListHead* pick_items_in_area(AppState* state, std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                             int crossing, SelectionFilter* filter);
int pick_toggle(AppState* state, std::int32_t x, std::int32_t y, std::int32_t radius, int snap, int highlight,
                SelectionFilter* filter, ListHead* selection);
int pick_toggle_near(AppState* state, std::int32_t x, std::int32_t y, std::int32_t radius, int snap,
                     SelectionFilter* filter, ListHead* selection);
int pick_add_area(AppState* state, std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4, int crossing,
                  SelectionFilter* filter, ListHead* selection);
int pick_snap_point_near(AppState* state, std::int32_t x, std::int32_t y, std::int32_t radius,
                         SelectionFilter* filter, DbPoint* point);
// Gerber plotter set-up (frame/plotter_setup.cpp). Slots are 0..2; other
// slots are ignored.
constexpr int kPlotterSlots = 3;
void plt_defaults(Settings* settings);
void plt_export_photo_expose_set(AppState* state, int on);
void plt_import_photo_expose_set(AppState* state, int on);
void plt_import_quadrant_arc_set(AppState* state, int mode);
void plt_export_cr_set(AppState* state, int on);
void plt_import_ignore_arcs_set(AppState* state, int on);
void plt_export_hdr_comments_set(AppState* state, int on);
void plt_import_modal_set(AppState* state, int slot, int on);
void plt_export_modal_set(AppState* state, int slot, int on);
void plt_import_eob_set(AppState* state, int slot, int character);
void plt_export_eob_set(AppState* state, int slot, int character);
plat::LRESULT ui_plotter_setup_dialog(AppState* state, plat::HWND owner);
// Small tables (frame/small_tables.cpp).
// Step-and-repeat offsets: lists 1..255 of {x, y} nodes; other numbers are
// ignored (nothing stored, null or 0 returned).
struct SrOffset {
    std::int32_t x, y;
    std::int32_t words[2];
    SrOffset* next;
};
void app_sr_clear_table();
// View transform and view history.
void view_set_center(AppState* state, std::int32_t x, std::int32_t y);
// 1 when stored, 0 when refused (a size of 1,430,000,000 or more)
int view_set_size(AppState* state, double width, double height, int editor);
// Gives the view the drawing area (middle and size) of area; false when it
// had it already.
bool view_area_take(EditorView& view, const EditorView& area);
int view_set_default_size(AppState* state);
void view_size_from_stored(AppState* state, int editor);
void view_history_push(AppState* state);
// 1 when the ring is empty (nothing restored), else 0
int view_history_pop(AppState* state);
void view_history_reset(AppState* state, int editor);
void view_rotate_vector(double angle_deg, int negate, double* dx, double* dy);
int app_sr_used(int n);
void app_sr_free_all();
void app_sr_free_chain(SrOffset* node);
int app_sr_free_id();                    // 511 when all 255 are used
SrOffset* app_sr_add_offset(AppState* state, int n, std::int32_t x, std::int32_t y);
// the offsets of number n: the node after `after` (the first for null)
// with its x and y in point[0], point[1]; null at the end
SrOffset* app_sr_next_offset(int n, std::int32_t* point, SrOffset* after);
int app_sr_offset_at(int n, std::int32_t* point, int index);
// how many numbers 1..255 are in use
int app_sr_count();
int app_sr_offset_count(int n);
// Text line lists of the report dialogs: lines keep up to 340 characters.
constexpr int kLineTextMax = 340;
struct TextLine {
    TextLine* next;
    char text[kLineTextMax + 1];
    std::int32_t end;
};
struct TextLineList {
    TextLine* first;
    TextLine* last;
    std::int32_t count;
};
void lst_lines_clear_head(TextLineList* head);
TextLine* lst_line_new(const char* text);
void lst_line_append(TextLineList* head, TextLine* line);
int lst_line_add(TextLineList* head, const char* text);
void lst_line_free(TextLine* line);
void lst_lines_free(TextLineList* head);
TextLine* lst_line_next(TextLineList* list, TextLine* line);
// Subfigures of the Gerber writer; names longer than 263 characters are
// refused (a cut name would be another file).
constexpr int kSubfigNameMax = 263;
struct SubfigNode {
    SubfigNode* next;
    std::int32_t words[3];
};
struct SubfigureRec {
    SubfigureRec* next;
    SubfigNode* nodes_first;            // memory layer blocks, owned
    SubfigNode* nodes_last;
    std::int32_t kind;
    char name[kSubfigNameMax + 1];
    std::int32_t dcode;
    std::int32_t values[4];
    std::int32_t in_use;
};
struct SubfigureList {
    SubfigureRec* first;
    SubfigureRec* last;
};
void subfig_counter_reset();
int subfig_next_number();
SubfigureRec* subfig_new(int kind, const char* name, const std::int32_t* values);
int subfig_add(AppState* state, int kind, const char* name, std::int32_t v1, std::int32_t v2, std::int32_t v3,
               std::int32_t v4);
int subfig_free_dcode(AppState* state);
// Replaces the aperture table walk of subfig_free_dcode (null restores it):
// walk gives the next index, -1 at the end; first is 1 on a walk's first
// call. For tests.
using SubfigIndexWalk = int (*)(void* data, int first);
void subfig_set_index_walk(SubfigIndexWalk walk, void* data);
int subfig_has_dcode(int dcode);
SubfigureRec* subfig_first(SubfigureList* list, std::int32_t* kind, char* name, std::int32_t* dcode,
                           std::int32_t* values);
SubfigureList* subfig_list();
void subfig_free_all();
// Symbol drill settings; every routine is null-safe.
void symdrill_reset(SymDrillSettings* settings);
void symdrill_copy(const SymDrillSettings* source, SymDrillSettings* destination);
void symdrill_hits_set(SymDrillSettings* settings, int hits);
int symdrill_hits(const SymDrillSettings* settings);
void symdrill_type_set(SymDrillSettings* settings, int type);
int symdrill_type(const SymDrillSettings* settings);
void symdrill_layer_spec_set(AppState* state, SymDrillSettings* settings, int value);
void symdrill_layer_of_type_set(AppState* state, SymDrillSettings* settings, int value);
DrillSpec* rec_self(SymDrillSettings* settings);
DrillSpec* rec_field24(SymDrillSettings* settings);
DrillSpec* rec_field48(SymDrillSettings* settings);
// Symbol lists.
struct SymbolListHead {
    void* first;
    void* last;
    char name[264];
};
SymbolListHead* symlist_new(const char* name);
void symlist_set_name(SymbolListHead* head, const char* name);
// 0 own symbols, 1 the library, else the selected list; null without a state
SymbolListHead* app_symbol_list(AppState* state, int which);
// the selected list: 0..2 of the design's three lists; others ignored
void app_symbol_list_select(int index);
void view_window_resized(AppState* state, int width, int height);
void view_paint(AppState* state);
void view_layout_area(AppState* state, int client_width, int client_height);
void view_relayout(AppState* state);
void view_recompute_area(AppState* state);  // the same as view_relayout
// after a bar along the main window's edges opened or closed: the drawing
// area laid out again, the current editor's view keeping its centre and
// extent at the area's new aspect
void view_refit_to_area(AppState* state);
void view_store_client_size(AppState* state, int width, int height);
void view_set_area_center_all(AppState* state, int x, int y);
void view_screen_to_world(AppState* state, int px, int py, std::int32_t* x, std::int32_t* y);
void view_screen_rect_to_world(AppState* state, int px1, int py1, int px2, int py2, std::int32_t* minx,
                               std::int32_t* maxy, std::int32_t* maxx, std::int32_t* miny);
void view_world_to_screen(AppState* state, std::int32_t x, std::int32_t y, int* px, int* py);
void view_world_rect_to_screen(AppState* state, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                               std::int32_t y2, int* left, int* top, int* right, int* bottom);
std::int32_t view_px_to_db(AppState* state, int pixels);
int view_db_to_px(AppState* state, std::int32_t units);
void view_repaint_box_full(AppState* state);
void view_draw_filmbox_if_shown(AppState* state);
std::int32_t app_snap_object_value(AppState* state);
// the pick and snap distance of the current editor, database units
std::int32_t app_snap_distance(AppState* state);
// path: kPathSize characters, in and out
int ui_pick_folder(plat::HWND owner, char* path);
int ui_pick_folder_titled(plat::HWND owner, const char* caption, const char* title, char* path);
int ui_pick_folder_classic(plat::HWND owner, char* path);
plat::UINT_PTR ui_pick_folder_hook(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp);
char* ui_fit_path_text(plat::HWND window, const char* path, char* out);
// View commands, view modes and view options.
struct ViewRecord {
    std::int32_t width, height, cx, cy;
};
void graphics_on_begin(AppState* state);
void graphics_on_end(AppState* state);
void view_window(AppState* state, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void view_save(AppState* state, ViewRecord* out);
void view_restore(AppState* state, const ViewRecord* saved);
// 0 when there is no data to fit
int view_all(AppState* state);
// extents of the displayed data widened by the film box when it is shown;
// 0 when there is no data
int view_displayed_extents(AppState* state, Box* out);
void view_transparency_push(AppState* state);
void view_transparency_pop(AppState* state);
int view_transparency_depth();
// 0 when written, 1 on a write error
int view_options_write(AppState* state, std::FILE* file);
// reads up to "*END_VIEWOPTIONS4" (or the end of the file)
int view_options_read(AppState* state, std::FILE* file);
int view_tp_top_visible(AppState* state);
int view_tp_bottom_visible(AppState* state);
int view_tp_thru_visible(AppState* state);
// Interactive feedback, cursor and snapping.
void ui_cursor_refresh(AppState* state);
void ui_status_cursor_xy(AppState* state);
void ui_feedback_set(AppState* state, int kind, const std::int32_t* first, const std::int32_t* second);
void ui_feedback_erase(AppState* state);
void ui_feedback_redraw(AppState* state);
void ui_feedback_set_callback(AppState* state,
                              void (*routine)(AppState* state, void* arg, std::int32_t x, std::int32_t y),
                              void* arg);
void ui_feedback_set_shape(AppState* state, void* shape);
// a text shown beside the cursor (the buffer is kept by pointer and read at
// each draw); the default shows none
void ui_cursor_text_set(AppState* state, const char* text);
void ui_cursor_text_default(AppState* state);
void ui_feedback_default_shape(AppState* state);
void ui_cursor_kind_update(AppState* state);
void ui_cursor_style_cycle(AppState* state);
void ui_cursor_set_world(AppState* state, std::int32_t x, std::int32_t y);
void ui_cursor_to_view_center(AppState* state);
void ui_cursor_move_world(AppState* state, std::int32_t x, std::int32_t y);
void ui_pointer_world_snapped(AppState* state, std::int32_t* x, std::int32_t* y);
int ui_drag_active(AppState* state);
void ui_drag_begin(AppState* state);
void ui_drag_end(AppState* state);
void ui_draw_origin_cross(AppState* state);
void ui_draw_target_marker(AppState* state, std::int32_t x, std::int32_t y);
void ui_draw_text_cursor(AppState* state, std::int32_t x, std::int32_t y);
void ui_draw_arrow_line(AppState* state, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void ui_draw_line_xor(AppState* state, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// a line in the highlight colour with an arrowhead of head pixels at (x2, y2)
// pointing away from (x1, y1); without shaft only the arrowhead
void ui_draw_move_xor(AppState* state, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int head,
                      int shaft);
// a square of size pixels about the point in the highlight colour
void ui_draw_square_marker_xor(AppState* state, std::int32_t x, std::int32_t y, int size);
// an arc about (cx, cy) from s to e, counter-clockwise unless clockwise is
// set, with a 1-pixel pen in the cursor mode
void ui_draw_arc_xor(AppState* state, std::int32_t cx, std::int32_t cy, std::int32_t sx, std::int32_t sy,
                     std::int32_t ex, std::int32_t ey, int clockwise);
int ui_point_visible(AppState* state, std::int32_t x, std::int32_t y, int radius);
// nearest grid line, halves away from the origin; v itself when g <= 0
std::int32_t snap_round(std::int32_t v, std::int32_t g, std::int32_t origin);
void snap_to_resolution(AppState* state, std::int32_t* x, std::int32_t* y);
void snap_to_grid(AppState* state, std::int32_t* x, std::int32_t* y);
void snap_point(AppState* state, std::int32_t* x, std::int32_t* y);
void snap_point_full(AppState* state, std::int32_t* x, std::int32_t* y);
void ui_pref_dialog(AppState* state);
// Number of temporary apertures, for the status line.
int aper_temp_count(AppState* state);
// The polygon engine's start and close (its flat interface).
void app_polygon_engine_start();
void app_polygon_engine_close();

// Dialog services, boxes, meter, status bar, file dialogs and path slots.
#include "frame/dialogs.h"

// Commands: token table, macro-command executor, switches, dispatch, menus
// and editor switching.
#include "frame/cmd.h"

// ---- picking and object snap used by the data model's commands ----------------------------

// pick and snap distance in database units
// the pick and snap distance when object snap is on in the current editor,
// else 0
// the object-snap search: the point of the object snapped to within the
// object-snap distance; 1 when found
inline int pick_object_snap_search(AppState* state, std::int32_t x, std::int32_t y, std::int32_t value,
                                   SelectionFilter* filter, DbPoint* out)
{
    return pick_snap_point_near(state, x, y, value, filter, out);
}
