// PADS ASCII import: the line reader, the state of one import and what the
// LAYER DATA blocks say about each PADS layer, shared by the section readers.
#pragma once

#include <cstdint>
#include <cstdio>

#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/model.h"

struct FontRec;
struct LayerRec;
struct LayerSet;
struct Padstack;
struct NetRec;
struct Component;
struct DrawAttr;
struct ListHead;

constexpr int kPadsModule = 213;          // message module of the PADS import
constexpr int kPadsLineChars = 2308;      // longest line kept, line feed excluded
constexpr int kPadsLineBuffer = 2310;
constexpr int kPadsMaxTokens = 80;
constexpr int kPadsLayerCount = 251;      // PADS layers 0 to 250

// Token kinds.
constexpr int kPadsTokNone = 0;
constexpr int kPadsTokWord = 1;
constexpr int kPadsTokInt = 2;
constexpr int kPadsTokDecimal = 3;

// Layer type codes the import sets.
constexpr int kPadsTypeTop = 0;
constexpr int kPadsTypeInternal = 1;
constexpr int kPadsTypeBottom = 3;
constexpr int kPadsTypeGraphic = 4;
constexpr int kPadsTypeBorder = 6;
constexpr int kPadsTypeSilkTop = 7;
constexpr int kPadsTypeSilkBottom = 8;
constexpr int kPadsTypeMaskTop = 11;
constexpr int kPadsTypeMaskBottom = 12;
constexpr int kPadsTypeRefdesTop = 16;
constexpr int kPadsTypeRefdesBottom = 17;
constexpr int kPadsTypePasteTop = 19;
constexpr int kPadsTypePasteBottom = 20;

// Results of the readers.
constexpr int kPadsOk = 0;
constexpr int kPadsFailed = 1;
constexpr int kPadsNoMemory = 2;
constexpr int kPadsCancelled = 9;

struct PadsReader {
    AppState* app;
    std::FILE* file;
    char* token;                      // current token
    std::int32_t token_kind;          // 0 end of file, 1 word, 2 integer, 3 decimal
    std::int32_t token_count;         // tokens of the current line
    std::int32_t token_kinds[kPadsMaxTokens];
    char* tokens[kPadsMaxTokens];     // into raw_line
    char* raw_line;                   // the line as read, cut into tokens
    char* line;                       // intact copy without its line feed
    std::int32_t line_number;         // physical lines read so far
    std::int32_t bytes_since_progress;
    std::int32_t token_index;         // -1 right after a line was loaded
    std::int32_t at_end;
    std::int32_t value_error;         // a number of this reader's lines was reported unreadable
};

struct PadsMark {
    long position;
    std::int32_t bytes_since_progress, line_number, token_kind, token_index, token_count, at_end;
};

struct PadsNetName {
    char name[32];
    PadsNetName* next;
};

// What a LAYER DATA block says about one PADS layer.
struct PadsLayerInfo {
    std::int32_t layer_type;   // 0 UNASSIGNED, 1 ROUTING/COMPONENT, 2 PLANE, 3 DRILL, 4 SILK_SCREEN,
                               // 5 PASTE_MASK, 6 SOLDER_MASK, 7 ASSEMBLY, 8 GENERAL
    std::int32_t plane_kind;   // 0 NONE, 1 CAM, 2 MIXED
    char name[32];
    char assoc_silk[32], assoc_paste[32], assoc_mask[32], assoc_assembly[32];
    std::int32_t assoc_silk_index, assoc_paste_index, assoc_mask_index, assoc_assembly_index;
    PadsNetName* nets;         // newest first
};

struct PadsPlaneNet;
struct PadsThermalSite;
struct PadsSiteIndex;  // the thermal sites by place, pads_misc.cpp

// The one import in progress.
struct PadsImport {
    std::int32_t read_mode;
    std::int32_t full_mode;           // optional warnings shown, CAM documents read
    std::int32_t version;             // 0 unknown, 1 V1 ... 7 V4.0
    std::int32_t units;               // 0 mils, 1 mm, 2 inches, 3 basic (a third of a database unit)
    std::int32_t layer_line_tokens;   // 31, or 65 for V4.0
    double arc_tolerance;             // database units
    std::int32_t raster_poly;
    long file_size, bytes_done, progress_step;
    const char* progress_title;
    // handed back by *PCB*
    std::int32_t hatch_angle;         // 0 or 45
    std::int32_t hatch_grid;          // database units
    std::int32_t thermal_width;
    std::int32_t ref_text_height;
    std::int32_t ref_text_width;      // line width of reference designators
    std::int32_t teardrop_flags;
    std::int32_t teardrops_on;
    std::int32_t max_layer;
    double scale;
    std::int32_t origin_x, origin_y;
    std::int32_t window_centre_x, window_centre_y;
    std::int32_t refdes_dcode;        // round aperture of the reference designators
    TextStyle text_style;             // the import's working style
    TextStyle design_text_style;      // the current style as it was before *PCB*
    Box limit_box;                    // 28 inches each way of the origin
    std::int32_t via_decal_seen;
    LayerRec* zero_layer;
    LayerRec* zero_back_layer;
    LayerRec* silk_top_layer;
    std::int32_t layer_data_count;
    std::int32_t mixed_planes;
    PadsPlaneNet* plane_nets;         // nets tied to plane layers, in order of addition
    PadsThermalSite* thermal_sites;   // pins and vias route points reach, newest first
    PadsSiteIndex* site_index;        // thermal_sites by place, kept in step with the list
    std::int32_t pcb_seen;
    std::int32_t meter_closed;
    std::int32_t end_met;
    std::int32_t first_import = 1;    // kept across imports, as is plane_strip
    std::int32_t plane_strip = 1;
    std::int32_t warned[13];
    PadsLayerInfo pads_layers[kPadsLayerCount];
    struct PlotDoc* plot_docs;        // the CAM documents, in file order
    std::int32_t plot_doc_count;
    std::int32_t first_plot_layer;    // number of the first document layer made, -1 none
    std::int32_t plot_progress;       // documents done in the current pass
    std::int32_t error_shown;         // an error was reported: the import fails
    std::int32_t error_line;          // the line it named, 0 when none
    const char* section;              // keyword of the section being read, for faults
    ImportFault field_fault;          // the first damaged field: line, section, field
};

extern PadsImport g_pads;

// ---- line reader (pads_reader.cpp) ----
PadsReader* pads_reader_open(AppState* app, std::FILE* file);
void pads_reader_close(PadsReader* reader);
int pads_next_line(PadsReader* reader);
int pads_next_token(PadsReader* reader);
void pads_skip_line(PadsReader* reader);
void pads_rewind_file(PadsReader* reader);
void pads_mark(PadsReader* reader, PadsMark* mark);
void pads_rewind(PadsReader* reader, const PadsMark* mark);
int pads_progress(PadsReader* reader);

// Token accessors: 0 when token i was read, 1 when the line has no token i
// or it is of the wrong kind or out of range (the value is then 0 or empty).
int pads_tok_int(PadsReader* reader, int i, std::int32_t* value);
int pads_tok_long(PadsReader* reader, int i, long* value);
// copies token i, cut to size - 1 characters
int pads_tok_text(PadsReader* reader, int i, char* out, int size);
int pads_tok_word(PadsReader* reader, int i, char* out, int size);
// copies token i whole: 1 when it does not fit in size - 1 characters
int pads_tok_name(PadsReader* reader, int i, char* out, int size);
int pads_tok_coord(PadsReader* reader, int i, std::int32_t* value);
int pads_tok_coord_pair(PadsReader* reader, int i, std::int32_t* x, std::int32_t* y);
int pads_tok_double(PadsReader* reader, int i, double* value);
// an angle in degrees; one beyond what a rotation can be is reported (line
// and all) and read as missing
int pads_tok_angle(PadsReader* reader, int i, double* value);
// Optional fields: 0 when token i is missing (the value 0) or read; 1 when
// it is given but cannot be read, after an error naming the line.
int pads_tok_opt_coord(PadsReader* reader, int i, std::int32_t* value);
int pads_tok_opt_int(PadsReader* reader, int i, std::int32_t* value);
int pads_tok_opt_angle(PadsReader* reader, int i, double* value);
// Errors naming the current line: a number out of range; token i no number.
void pads_range_error(PadsReader* reader);
void pads_number_error(PadsReader* reader, int i);
// A field of the current line that is read but wrong for its record (a
// finger of no length, a label position short of its y): the error shown
// with the line, the fault noted naming the section and the field.
void pads_field_error(PadsReader* reader, int i, const char* name, const char* what);
int pads_tok_int_tn(PadsReader* reader, int i, std::int32_t* value);
int pads_tok_open(PadsReader* reader, int i);
int pads_tok_close(PadsReader* reader, int i);

// keyword code of a line; header lines set g_pads.version and the units code
int pads_keyword_code(const char* line);
// a coordinate text in the import's units, in database units; 1 when not a
// number, 2 when beyond the database's range
int pads_coord_from_text(const char* text, int kind, std::int32_t* value);

// ---- messages and shared helpers (pads_import.cpp) ----
// message n of the PADS module, formatted with the arguments
void pads_message(int number, int severity, ...);
// message n quoting the reader's current line and its number
void pads_line_message(PadsReader* reader, int number, int severity);
void pads_warn_once(int n);
LayerRec* pads_layer(AppState* app, int number);
NetRec* pads_net(AppState* app, const char* name);
void pads_view_setup(AppState* app, double scale);
// The whole file checked before an import touches the design (its lines, a
// *PCB* section, and the *END* line or a line feed ending the last line); 0
// with the fault noted. The file is rewound.
struct ImportFault;
int pads_check_whole(std::FILE* file, ImportFault* fault);
int pads_read(AppState* app, int process_planes, std::FILE* file, int read_mode);

// ---- section readers ----
// LAYER DATA pass (pads_layer_data.cpp): 0, or 1 when the file is refused
int pads_read_layer_data(PadsReader* reader);
void pads_layer_info_reset(int n);
void pads_layer_info_clear();
// the plane nets of every record; names and associations stay for the
// plot documents
void pads_layer_nets_free();
int pads_layer_net_add(const char* name, int n);
// *PCB* (pads_pcb.cpp)
int pads_read_pcb(PadsReader* reader);
int pads_after_pcb(AppState* app);
int pads_require_pcb(PadsReader* reader);
void pads_add_zero_back(AppState* app);
void pads_pair_partners(AppState* app);
// the first Top and the first Bottom layer made partners (when both exist)
void pads_pair_top_bottom(AppState* app);
// the PADS colour index 1..15 as a design colour; -1 outside
int pads_colour(int pads_index);
// The ROMANSIM font (pads_font.cpp).
struct PadsFont {
    char name[64];
    double width_base, cap_drop, baseline;
    FontRec* font;   // on the design's font list
    PadsFont* next;
};
// ascent / (2 x width base) of the last font file read; 8/11 at start
extern double font_width_factor;
// 0 loaded; 1 not found, not read whole or not a font; 2 after message 202
int pads_font_load(AppState* app, const char* name);
int pads_font_error(const char* text);
PadsFont* pads_font_find(const char* name);
PadsFont* pads_font_entry_add(const char* name, FontRec* font, double width_base, double cap_drop, double baseline);
void pads_fonts_reset();
void pads_fonts_free();
double pads_text_width(const char* text, const TextStyle* style, double width_base);
// where a text item justified left and bottom stands so that the text shows
// as the style's justification places it at (x, y)
void pads_text_origin(const char* text, std::int32_t x, std::int32_t y, const TextStyle* style, std::int32_t* out_x,
                      std::int32_t* out_y);
// Tables of one import (pads_tables.cpp): lines of a pad stack, the decals'
// pad stacks, the via definitions and the placed parts. Adding a name that
// does not fit its field is refused (no record).
struct PadsPadLayer {
    PadsPadLayer* next;
    std::int32_t line_count;     // lines of the pad stack this line belongs to
    std::int32_t pin;            // 0: the default pad stack, and vias
    std::int32_t level;          // -2 component side, -1 inner, 0 opposite side, n PADS layer n
    std::int32_t size;
    std::int32_t shape;          // pads_shape_code
    std::int32_t inner_diameter;
    double orientation;          // fingers, degrees
    std::int32_t length, offset; // fingers
    std::int32_t drill;
    std::int32_t thermal[4];
    std::uint8_t non_plated;
};
struct PadsDecalPads {
    PadsPadLayer* pads;
    char name[132];
    PadsDecalPads* next;
};
struct PadsViaDef {
    PadsPadLayer* pads;
    char name[132];
    std::int32_t drill, first_layer, last_layer;
    PadsViaDef* next;
};
struct PadsPartRec {
    char refdes[129];
    char type[263];              // part type "@" decal
    double angle;
    PadsPartRec* next;
};
PadsPadLayer* pads_pad_layer_copy(PadsPadLayer line);
void pads_pad_layers_free(PadsPadLayer* chain);
void pads_decals_reset();
PadsDecalPads* pads_decal_add(const char* name, PadsPadLayer* pads);
PadsPadLayer* pads_decal_find(const char* name);
void pads_vias_reset();
void pads_vias_free();
PadsViaDef* pads_via_add(const char* name, std::int32_t drill, std::int32_t first_layer, std::int32_t last_layer,
                         PadsPadLayer* pads);
PadsViaDef* pads_via_find(const char* name);
PadsViaDef* pads_via_first();  // the newest definition; walk by next
void pads_parts_reset();
void pads_parts_free();
PadsPartRec* pads_part_add(const char* refdes, const char* type, double angle);
const char* pads_part_type(const char* refdes);
double pads_part_angle(const char* refdes);
// the first line of the pin's pad stack, else of the default one
PadsPadLayer* pads_pin_entry(PadsPadLayer* chain, std::int32_t pin);
// within the pad stack that starts at start: the line of the level (a
// thermal one with thermal_only)
PadsPadLayer* pads_level_entry(PadsPadLayer* start, std::int32_t level, int thermal_only);
int pads_shape_code(const char* word);
int pads_teardrop_style(const char* word);
int pads_teardrop_adjust(const char* word);
void pads_tables_reset();
void pads_tables_free();
void pads_decals_free();
// The VIA section and pad-stack lines (pads_via.cpp). pads_read_via_section stands
// on the *VIA* line and returns on the next section line.
int pads_read_via_section(PadsReader* reader);
// the import's vias by name: 1 when listed (the padstack may be null)
int pads_via_padstack(const char* name, Padstack** padstack);
void pads_via_list_free();
// reads count stack lines into a padstack of the name (null for none: a
// single outer pad, whose D-code comes back in top or bottom, no pad at all,
// or a fault); -2 lines go on first, 0 lines on last, -1 lines between them
// (within the span when given)
Padstack* pads_read_stack(PadsReader* reader, int count, const char* name, std::int32_t drill, LayerRec* first,
                          LayerRec* last, LayerSet* span, int* top, int* bottom);
// the aperture of a finger pad of that width and type (3 or 9); -1 for none
int pads_read_finger(PadsReader* reader, std::int32_t width, int type, std::int32_t* drill);
// count lines appended to the chain as records (0 and 1 as the readers)
PadsPadLayer* pads_read_stack_lines(PadsReader* reader, std::int32_t pin, int count, PadsPadLayer* chain);
int pads_read_stack_line(PadsReader* reader, PadsPadLayer* line);
// ---- drawing, texts, MISC and plane thermals ----
// *LINES* (pads_lines.cpp): items of pieces drawn on the list; the reader
// stands on the *LINES* line and returns on the next section line.
int pads_read_lines(PadsReader* reader, ListHead* items, std::int32_t hatch_grid);
int pads_lines_read(PadsReader* reader);  // the driver's form: the design's items
// Where the pieces of pads_read_pieces go and how they are drawn.
struct PadsPieceTarget {
    ListHead* items;          // receives the items
    int decal;                // pieces with a line style go to decal_graphics
    ListHead* decal_graphics;
    NetRec* owner;            // owner of copper items in the layer index, or none
    std::int32_t origin_x, origin_y;
    int index;                // items registered in their layer's index
    int layer_check;          // copper layers moved to silk, inner ones refused
    int board;                // pieces on the first Border layer
    int no_cutout;            // cutouts skipped
    std::int32_t hatch_grid;
};
// 0, 1 failure (shown), 2 out of memory
int pads_read_pieces(PadsReader* reader, const PadsPieceTarget* target, int count);
// 0, or 1 (message 48) when the header has no corner count
int pads_skip_piece(PadsReader* reader);
// a DrawAttr for a PADS object (square: the D-code as given, flags 129);
// 1 when it names no layer (after the "Yikes" box)
int pads_attr_setup(AppState* app, DrawAttr* attr, std::int32_t width, int level, int square, int dcode, int border);
// the arc from the start to the end about the centre appended to the list
// in steps within the import's arc tolerance and at most max_step degrees
void pads_arc_points(ListHead* list, std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey,
                     std::int32_t cx, std::int32_t cy, double max_step, int clockwise);
// 1 when the layer is refused for drawing by the layer check; *layer moved
// to the silk layer of its side for outer copper
int pads_piece_layer_ok(AppState* app, LayerRec** layer);
// *TEXT* and text pairs (pads_text.cpp); a pair starts on its header line
// and leaves the reader on the line after its text.
int pads_read_texts(PadsReader* reader);
int pads_text_read(PadsReader* reader);  // the driver's form
int pads_read_text(PadsReader* reader, ListHead* items, std::int32_t ox, std::int32_t oy, int index, int layer_check);
int pads_read_text_lines(PadsReader* reader, ListHead* items, std::int32_t ox, std::int32_t oy, int count, int index,
                         int layer_check);
// A label of a part, decal or jumper; next links jumper label copies.
struct PadsLabel {
    PadsLabel* next;
    std::int32_t display;        // 1 VALUE, 2 FULL_NAME, 3 NAME, 4 FULL_BOTH, 5 BOTH, 6 NONE
    std::int32_t kind;           // 1 "Ref.Des.", 2 "Part Type", 3 other
    std::int32_t x, y;           // offset
    double angle;                // degrees
    std::int32_t height, width;
    std::int32_t level;          // PADS layer
    std::int16_t mirror;         // 1 mirrored
    std::int32_t h_just;         // 1 left, 2 centre, 3 right
    std::int32_t v_just;         // 1 down, 2 centre, 3 up
    std::int32_t rotation;       // 1 NONE, 2 ORTHO, 3 ANGLED
};
// The label on the reader's current line and, unless no_text, its text line
// (which sets the kind); the text (or the header with no_text), null when
// refused. A refused header still consumes its text line.
const char* pads_read_label(PadsReader* reader, PadsLabel* label, int no_text);
// 0 when count labels (header and text) were passed over, each noted as a
// label of the owner ("decal \"X\""); 1 at a line that is no label header
int pads_skip_labels(PadsReader* reader, int count, const char* owner);
// *MISC* (pads_misc.cpp): part attribute values and the plane layers' nets
int pads_read_misc(PadsReader* reader);
int pads_misc_read(PadsReader* reader);  // the driver's form
int pads_plane_thermals(AppState* app, std::int32_t thermal_width);
Padstack* pads_plane_thermal_padstack(AppState* app, Padstack* padstack, int n, std::int32_t width, int dcode);
int pads_thermal_aperture(AppState* app, int index, std::int32_t width);
// Nets tied to plane layers, and the pins and vias routes reach.
struct PadsPlaneNet {
    NetRec* net;                 // none: the layer is a plane without a net
    LayerRec* layer;
    PadsPlaneNet* next;
};
struct PadsThermalSite {
    std::int32_t kind;           // 0 pin, 1 via
    std::int32_t thermal;        // the route point that made it said THERMAL
    char name[129];              // reference designator or via name
    char net_name[129];
    std::int32_t x, y;
    std::uint8_t layer_flags[256];  // design layers a route point touched here
    PadsThermalSite* next;
};
PadsPlaneNet* pads_plane_nets();
void pads_plane_nets_free();
void pads_plane_net_add(AppState* app, NetRec* net, int n);
PadsThermalSite* pads_find_thermal_site(int kind, const char* name, std::int32_t x, std::int32_t y);
PadsThermalSite* pads_thermal_site_new(int kind, const char* name, const char* net_name, std::int32_t x,
                                       std::int32_t y, int thermal);
PadsThermalSite* pads_thermal_site(int kind, const char* name, const char* net_name, std::int32_t x, std::int32_t y,
                                   int layer1, int layer2, int thermal);
void pads_thermal_sites_free();
// the pad-stack line under a part pin, and the one for a design layer
PadsPadLayer* pads_pad_for_layer(AppState* app, PadsPadLayer* start, int layer_number, int thermal_only);
PadsPadLayer* pads_pin_pad(AppState* app, Component* component, const char* pin_name, int layer_number,
                           int thermal_only);
// ---- the POUR section (pads_pour.cpp) and the CAM documents ----
int pads_pour_read(PadsReader* reader);
int pads_cam_documents_run(AppState* app, std::FILE* file);
// One photo-plot document of the MISC section's CAM part.
constexpr int kPlotDocLayers = 30;
constexpr std::uint32_t kPlotRefdes = 1u << 0, kPlotPartTypes = 1u << 1, kPlotTestPoints = 1u << 3,
                        kPlotPads = 1u << 4, kPlotVias = 1u << 5, kPlotRoutes = 1u << 6, kPlotCopper = 1u << 7,
                        kPlotLines = 1u << 8, kPlotText = 1u << 9, kPlotOutline = 1u << 11;
struct PlotDoc {
    char name[32];
    LayerRec* layer;                           // none: the document is skipped
    char plot_type[20];
    std::int32_t layer_numbers[kPlotDocLayers]; // PADS layers, 0 ends the list
    std::int32_t fab_layer;
    std::uint32_t class_masks[kPlotDocLayers];
    std::int32_t board;
    std::int32_t outlines_top, outlines_bottom;
    char suppress_prefixes[80];
    LayerRec* outline_layers[kPlotDocLayers];
    char assembly_option[200];
    std::int32_t no_plane_thermals;
    PlotDoc* next;
};
// the code of a document keyword (12 for one not known)
int pads_plot_keyword(const char* word);
// 0 (also without documents), 2 out of memory
int pads_read_plot_docs(PadsReader* reader);
void pads_build_plot_layers(AppState* app, std::int32_t thermal_width, int pass);
void pads_plot_docs_free();
// 1 shown, 0 suppressed by its prefix, -1 left out; the part-type name (or
// the assembly option's substitute) copied into name when given
int pads_assembly_filter(const PlotDoc* doc, const Component* component, char* name, int name_size);
// one drawn item of the walk copied to the target layer when the document's
// class mask selects it
struct ItemWalk;
void pads_plot_item_filter(const PlotDoc* doc, AppState* app, LayerRec* walked, LayerRec* reference,
                           LayerRec* target, ItemWalk* cursor, std::uint32_t mask);
// ---- decals, part types, parts, test points and jumpers ----
struct ListHead;
struct FootprintDef;
struct Component;
struct CompPin;
struct Item;
struct TextStyle;
// the import's via list: a definition of the PARTDECAL section joins it too
void pads_via_list_add(const char* name, Padstack* padstack);
// The PARTDECAL section (pads_decal.cpp): decals become footprints of the
// import's decal list, which the part types and parts copy.
int pads_read_decals(PadsReader* reader);
// fresh: the current line is the first terminal's (cleared once read)
int pads_read_terminals(PadsReader* reader, FootprintDef* decal, std::int32_t origin_x, std::int32_t origin_y,
                        int count, bool* fresh);
int pads_read_pad_stacks(PadsReader* reader, FootprintDef* decal, const char* decal_name, int count);
void pads_terminal_pieces(AppState* app, ListHead* pins, ListHead* pieces);
FootprintDef* pads_decal_footprint(const char* name);
// marks a pin the decal's pad stacks gave no pad (removed when placed)
constexpr std::uint8_t kPadsDummyPin = 0x01;
int pads_pin_is_dummy(const CompPin* pin);
// The PARTTYPE section (pads_parttype.cpp).
int pads_read_part_types(PadsReader* reader);
// The PART section and the part footprints (pads_part.cpp).
struct PadsPartFootprint {
    char decal[64];
    char type[64];
    std::int32_t alternate;      // -1 for footprints the part lines made
    FootprintDef* footprint;
    std::int32_t number;         // running number of the type's footprints
    PadsPartFootprint* next;
};
int pads_read_parts(PadsReader* reader);
FootprintDef* pads_part_footprint(AppState* app, const char* type, const char* decal);
FootprintDef* pads_make_part_footprint(AppState* app, const char* decal, const char* type, int alternate);
PadsPartFootprint* pads_find_part_footprint(const char* type, int alternate);
PadsPartFootprint* pads_part_footprint_add(const char* decal, const char* type, int alternate,
                                           FootprintDef* footprint, int number);
int pads_copy_decal(AppState* app, FootprintDef* decal, FootprintDef* footprint);
void pads_drop_dummy_pins(AppState* app);
int pads_read_part_labels(PadsReader* reader, Component* component, int count, const TextStyle* style);
// The TESTPOINT and JUMPER sections (pads_testpoint.cpp, pads_jumper.cpp).
int pads_read_testpoints(PadsReader* reader);
int pads_read_jumpers(PadsReader* reader);
// The jumper table: jumper definitions with their labels.
struct PadsJumperDef {
    PadsJumperDef* next;
    char name[32];
    std::int32_t via_ends;       // the flags word begins with "V"
    std::int32_t d_flag;         // a two-character flags word ending in "D"
    std::int32_t dimensions[3];  // the shortest and longest jumper, and a third
    std::int32_t line_count;     // label lines after the header
    PadsLabel* graphics;         // owned
    char via_name[64];           // the via at the ends
    char via_name_2[64];
};
int pads_read_jumper_header(PadsReader* reader, PadsJumperDef* header);
void pads_jumpers_reset();
void pads_jumpers_free();
// copies the header and takes the labels over
PadsJumperDef* pads_jumper_add(const PadsJumperDef* header, PadsLabel* graphics);
PadsJumperDef* pads_jumper_find(const char* name);
// Jumper bodies and the drawing attributes and label placement the readers
// share. pads_jumper_body draws from (x1, y1) to (x2, y2): 1 without the
// ROMANSIM font.
struct DbPoint;
int pads_jumper_body(PadsReader* reader, const char* name, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                     std::int32_t y2, int start, const PadsJumperDef* def, std::int32_t trace_width);
// (x0, y0) plus the offset turned by the angle (radians), each part
// truncated toward zero
DbPoint pads_rotate_point(std::int32_t x0, std::int32_t y0, double angle, std::int32_t dx, std::int32_t dy);
// turns a label so that it reads from the bottom or the right
void pads_label_upright(double angle, PadsLabel* label);
int pads_label_justification(int horizontal, int vertical);
std::int32_t pads_pads_max_size(const PadsPadLayer* chain);
// The import's decal list, part-footprint table and name maps, emptied at
// the start and the end of an import; the decals' footprints are freed
// with them.
void pads_scratch_reset(AppState* app);
void pads_decal_footprints_free(AppState* app);
void pads_footprint_pins_clear_nets(AppState* app);
// ---- end of decals, part types, parts, test points and jumpers ----
// ---- the ROUTE section (pads_route.cpp, pads_route_points.cpp) ----
constexpr int kPadsConnNameChars = 32;
// One connection while its route points are read.
struct PadsConnection {
    Component* comp_a;              // placed component of the first pin (V3.0 on), or none
    Component* comp_b;
    char net_name[kPadsConnNameChars];
    char ref_a[kPadsConnNameChars], pin_a[kPadsConnNameChars];
    char ref_b[kPadsConnNameChars], pin_b[kPadsConnNameChars];
    DbPoint pin_a_pos;  // board positions of the pins, (0, 0) before V3.0
    DbPoint pin_b_pos;
};
// stands on the *ROUTE* line; returns on the first line that is neither a
// connection, a point nor a *SIGNAL* line
int pads_read_route(PadsReader* reader);
int pads_route_read(PadsReader* reader);  // the driver's form
// ties both pins of the connection line to the net (messages 21, 22); the
// names are cut into fields of kPadsConnNameChars
int pads_read_connection(PadsReader* reader, NetRec* net, int* routed, char* ref_a, char* pin_a, char* ref_b,
                         char* pin_b);
// 0 and the pin's board position when the component has the pin
int pads_pin_position(Component* component, const char* ref, const char* pin_name, std::int32_t* x,
                      std::int32_t* y);
int pads_skip_route_points(PadsReader* reader);
int pads_tok_flags(PadsReader* reader, int i, long* value);
// the route point lines of one connection as the net's copper and vias
int pads_read_route_points(PadsReader* reader, NetRec* net, const PadsConnection* connection);
// One route point as read (the current line or the previous vertex).
struct PadsRoutePoint {
    std::int32_t kind;               // 3 plain, 0 at a pin of the connection, 1 at a via, 2 at a jumper end
    std::int32_t x, y;
    std::int32_t layer_number;       // design layer number, -1 none
    std::int32_t width;
    std::int32_t flags;              // token 4
    std::int32_t has_teardrop, has_thermal;
    std::int32_t at_pin_a, at_pin_b;
    std::int32_t is_arc;             // the line is an arc centre
    std::int32_t arc_cw;
    char via_name[kPadsConnNameChars];
    char jumper_name[kPadsConnNameChars];
    std::int32_t jumper_start;       // 1 "S", 0 "E"
    std::int32_t teardrop_p[5];      // present, width %, length %, style code, "A" flag
    std::int32_t teardrop_n[5];
    std::int32_t annular_end;        // the pad under the point is annular
    std::int32_t annular_at_a, annular_at_b;
    std::int32_t annular_inner;
    std::int32_t trim_a, trim_b;     // how far the trace end is pulled back from the pad centre
};
void pads_route_point_init(PadsRoutePoint* point);
// the point's optional fields from tokens 5 on; 1 (message 17) for a faulty line
int pads_route_point_parse(PadsReader* reader, const PadsConnection* connection, const PadsRoutePoint* previous,
                           PadsRoutePoint* point, int layer_number);
// a via unless the list has one within 1 unit of the same or an equal padstack
int pads_via_place(AppState* app, ListHead* vias, std::int32_t x, std::int32_t y, Padstack* padstack, NetRec* net);
// one teardrop at the segment's pad end as items of the net on the layer
struct PadsRouteSegment;
void pads_route_teardrop(PadsReader* reader, ListHead* items, DrawAttr* attr, NetRec* net, LayerRec* layer,
                         const PadsRouteSegment* segment);
// 1 when the points are half a mil or more apart in x or in y
int td_points_apart_half_mil(std::int32_t px, std::int32_t py, std::int32_t qx, std::int32_t qy);
