// The Board Station import: the working record of one run, the tokenizer of
// the technology, geometry, traces and attribute files, the keyword table
// and the unit conversion shared by its readers. Private to cadx/.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct AppState;
struct FontGlyph;
struct FontRec;
struct GlyphStroke;
struct LayerRec;
struct NetRec;
struct MentorImport;
struct MentorArtwork;
struct MentorPowerNet;
struct CompPin;
struct Item;

// ---- tokenizer --------------------------------------------------------------

enum MentorTokenKind {
    kMentorEnd = 0,     // end of the file
    kMentorWord = 1,    // also the single characters "," and ";"
    kMentorString = 2,  // quoted string, its text without the quotes
    kMentorInteger = 3,
    kMentorReal = 4,
    kMentorOpen = 5,   // "(" or "["
    kMentorClose = 6,  // ")" or "]"
};

// Quoted strings keep at most this many characters; a longer word is refused.
constexpr int kMentorStringKeep = 254;
constexpr int kMentorWordMax = 255;
constexpr int kMentorTextBytes = 256;

struct MentorToken {
    AppState* owner;
    MentorImport* import;  // reports an over-long word; none for a bare scan
    std::FILE* file;
    char text[kMentorTextBytes];  // the current token
    std::int32_t kind;            // MentorTokenKind
    std::int32_t line;            // 1 at the start, +1 at every line feed read
    long count;                   // characters read
    std::int32_t lookahead;       // the character after the token; blank at the start
    std::int32_t end;             // the end of the file has been seen
    std::int32_t line_ended;      // the last word was ended by its line feed
    std::int32_t start_line;      // the line on which the current token began
};

// A point of a point list, in file units.
struct MentorPoint {
    MentorPoint* next;
    double x, y;
};

struct MentorPointList {
    MentorPoint* first;
    MentorPoint* last;
};

MentorToken* mentor_token_open(AppState* app, std::FILE* file);
void mentor_token_close(MentorToken* token);
int mentor_token_next(MentorToken* token);
int mentor_expect(MentorToken* token, const char* text);
int mentor_expect_open(MentorToken* token);
int mentor_expect_close(MentorToken* token);
int mentor_expect_comma(MentorToken* token);
int mentor_expect_semicolon(MentorToken* token);
int mentor_skip_statement(MentorToken* token);
int mentor_skip_list(MentorToken* token);
// out holds size bytes; the text is cut to fit
int mentor_read_string(MentorToken* token, char* out, int size);
int mentor_read_name(MentorToken* token, char* out, int size);
int mentor_read_real(MentorToken* token, double* out);
int mentor_read_int(MentorToken* token, std::int32_t* out);
int mentor_read_keyword(MentorToken* token, std::int32_t* out);
int mentor_is_comma(const MentorToken* token);
int mentor_is_close(const MentorToken* token);
int mentor_next_statement(MentorToken* token);
// skips what is left of the current token's line, its line feed included
void mentor_skip_line(MentorToken* token);
// The current token is the list's opening bracket; out receives the list
// (the caller frees it with mentor_points_free).
int mentor_read_points(MentorImport* import, MentorToken* token, MentorPointList* out);
void mentor_points_free(MentorPointList* list);
// makes the list the import's current point list, freeing the old one
void mentor_points_set_current(MentorImport* import, MentorPointList* list);

int mentor_syntax_error(MentorImport* import, MentorToken* token);
int mentor_comma_error(MentorImport* import, MentorToken* token);

// Field lists: the token class of each field index.
enum MentorFieldClass { kMentorFieldKeyword, kMentorFieldString, kMentorFieldNumber, kMentorFieldPoints };

// Stores the current token as field index; nonzero stops the list with that
// result. The field list checks the token's kind against classes first; an
// index at or beyond count is a syntax error.
using MentorFieldStore = int (*)(MentorImport* import, MentorToken* token, int index, void* fields);
int mentor_field_list(MentorImport* import, MentorToken* token, const MentorFieldClass* classes, int count,
                      int first_index, MentorFieldStore store, void* fields);
// A damaged field of a record at a line (field index, from 0, holding text):
// the import's error naming the record and the field through the field
// layer ("Line N: RECORD record: field i+1 (name) "text" what"), and 1.
int mentor_field_fault(MentorImport* import, long line, const char* record, int index, const char* text,
                       const char* name, const char* what);
// After a field list from field 0: it held the fields of the record kind
// (at least its least, a field left empty between commas counted), the
// first `valued` of them each with a value (names: theirs); else an error
// naming the record and the field at the token's line, and 1.
struct FieldRecord;
int mentor_fields_required(MentorImport* import, const MentorToken* token, const FieldRecord* kind,
                           const char* const* names, int valued);

// ---- keywords and units -------------------------------------------------------

// Keyword codes the readers test for (the table in mentor_keywords.cpp).
enum MentorKeyword {
    kMkBoardOutline = 1,
    kMkDrill = 25,
    kMkDrillHoles = 26,
    kMkGlueMask = 30,
    kMkGlueMask1 = 31,
    kMkGlueMask2 = 32,
    kMkMilling = 35,
    kMkPad1 = 41,
    kMkPad2 = 42,
    kMkPanelOutline = 44,
    kMkPasteMask = 45,
    kMkPasteMask1 = 46,
    kMkPasteMask2 = 47,
    kMkPowerMaster = 77,
    kMkSilkscreen = 119,
    kMkSilkscreen1 = 120,
    kMkSilkscreen2 = 121,
    kMkSolderMask = 122,
    kMkSolderMask1 = 123,
    kMkSolderMask2 = 124,
    kMkSolderPaste1 = 125,
    kMkSolderPaste2 = 126,
    kMkFirstTechnology = 151,
    kMkLastTechnology = 171,
    kMkFirstGeometry = 172,
    kMkLastGeometry = 207,
    kMkInches = 250,
    kMkCm = 251,
    kMkMm = 252,
    kMkMils = 253,
    kMkTmils = 254,
    kMkMicrons = 255,
    kMkTmil = 256,
    kMkUnits = 346,
    kMkTn = 347,
    kMkIn = 348,
    kMkTm = 349,
    kMkCmUnit = 350,
    kMkMmUnit = 351,
    kMkNet = 352,
    kMkXrf = 353,
    kMkWir = 354,
    kMkTie = 355,
    kMkSeg = 356,
    kMkSt = 357,
    kMkAnt = 358,
    kMkInc = 359,
    kMkGui = 360,
    kMkChg = 361,
    kMkAre = 362,
    kMkVer = 363,
    kMkTtt = 364,
};

std::int32_t mentor_keyword(const char* word);
std::int32_t mentor_units_code(const char* word);
double mentor_units_factor(std::int32_t code);
std::int32_t mentor_to_units(std::int32_t code, double value, std::int32_t fallback);
// design units per unit of the code (the fallback's when it has none, else 1)
double mentor_factor(std::int32_t code, std::int32_t fallback);
// The value in the units in force, in design units. A value beyond the
// database or not finite is an error of the file being read (the import
// stops) and gives 0.
std::int32_t mentor_length(MentorImport* import, double value);
void mentor_point(MentorImport* import, double x, double y, std::int32_t* out_x, std::int32_t* out_y);
// The same for a value in the given units, the line given by the caller.
std::int32_t mentor_checked_units(MentorImport* import, std::int32_t code, double value, std::int32_t fallback,
                                  long line);
// the error at a line of a file read by lines (the first error stands)
int mentor_error_at(MentorImport* import, long line, const char* text);
// One line of a file of lines into *line without its line end: a line ends
// at a line feed, a carriage return (CR LF is one end) or the end of the
// file; at most kImportLineLimit bytes are kept, and *overlong is set for a
// longer one. False at the end of the file (nothing read).
bool mentor_read_line(std::FILE* file, std::string* line, std::int32_t* overlong);
int mentor_number(int kind, const char* text, double* out);

// ---- the import record ---------------------------------------------------------

constexpr int kMentorPathBytes = 261;

struct FootprintDef;
struct ListHead;
struct Padstack;
struct DrawAttr;
struct TextStyle;

// One "$$add": an instance of another geometry, placed in its parent.
struct MentorInstance {
    MentorInstance* next;
    char* geometry_name;  // owned copies of any length
    char* instance_name;
    std::int32_t x, y;    // design units of the parent geometry
    double orientation;
    double scale_num, scale_den;
    std::int32_t degrees;  // keyword code of the degrees option
    std::int32_t mirror;   // keyword code of the mirror option
    const char* file;      // the import's path of the file it was read from
    std::int32_t line;     // of its "$$add", from 1
};

// A stored "$$attribute" of a geometry.
struct MentorProperty {
    MentorProperty* next;
    MentorPointList points;
    char* name;   // owned copies of any length
    char* value;
    std::int32_t option1, option2;
};

// The ten lists of geometries, one per creating statement.
enum MentorGeometryList {
    kMgBoard, kMgComponent, kMgDrawing, kMgGenericPart, kMgPanel,
    kMgPin, kMgProbe, kMgStackup, kMgTestFixture, kMgVia, kMgListCount
};

constexpr int kMentorGeometryNameKeep = 254;

// A geometry made by a creating statement; its units come from "$$page"
// (0 for none).
struct MentorGeometry {
    MentorGeometry* next;
    MentorInstance* instances;
    MentorProperty* property_first;
    MentorProperty* property_last;
    std::int32_t kind;  // keyword code of the creating statement
    double page[5];     // the "$$page" numbers; page[2] is the width basis
    std::int32_t units;
    std::int32_t page_item;  // "$$page" gave its bracketed item
    double page_x, page_y;
    char name[kMentorGeometryNameKeep + 1];
    ListHead* items;  // drawn Items
    ListHead* pads;   // PadNodes
    FootprintDef* footprint;  // a component geometry's footprint (the footprint name map)
    Padstack* padstack;       // a pin or via geometry's padstack (the padstack name map)
    std::int32_t pin_kind;    // 1 surface, 2 through-hole, 0 via
    std::int32_t built;       // the padstack name map holds the geometry
    std::int32_t line;        // of its creating statement, from 1
    std::int32_t paged;       // its "$$page" has been read
};

// A design layer made for a layer name.
struct MentorLayerNode {
    MentorLayerNode* next;
    LayerRec* layer;
};

// One accepted line of the layers file; names are owned copies of any length.
struct MentorLayer {
    MentorLayer* next;
    MentorLayer* partner1;
    MentorLayer* partner2;
    MentorLayerNode* design_layers;  // the first node's layer is the name's
    NetRec* power_net;
    std::int32_t code;  // keyword code of the name, 0 outside the table
    char* name;
    char* partner1_name;
    char* partner2_name;
    std::int32_t number;
    std::int32_t colour;
};

// A physical layer of the technology file, named by owned text.
struct MentorPhysLayer {
    MentorPhysLayer* next;
    MentorLayer* line1;
    MentorLayer* line2;
    std::int32_t number;
    char* name;
    LayerRec* layer;  // the design layer made for it
};

// The layer span of a "$$define_rule_pin" or "$$define_rule_via".
struct MentorLayerRule {
    MentorLayerRule* next;
    MentorPhysLayer* low;
    MentorPhysLayer* high;  // number not below low's
    char* name;
    std::int32_t set_number;  // the buried via layer set, -1 until made
};

// "$$define_net_rules" / "$$define_layer_net_rules": seven values in design units.
struct MentorNetRule {
    MentorNetRule* next;
    MentorPhysLayer* layer;
    char* name;
    std::int32_t values[7];
};

struct MentorImport {
    AppState* state;
    MentorLayer* layer_first;
    MentorLayer* layer_last;
    MentorPhysLayer* phys_layers;  // ascending by number
    LayerRec* plated_drill;        // "Plated-ThruHole"
    LayerRec* unplated_drill;      // "Unplated"
    char directory[kMentorPathBytes];  // ends in the path separator
    const char* current_file;          // names the file in error messages; none between files
    char layers_path[kMentorPathBytes];
    char technology_path[kMentorPathBytes];
    char geometry_path[kMentorPathBytes];
    char components_path[kMentorPathBytes];
    char nets_path[kMentorPathBytes];
    char traces_path[kMentorPathBytes];
    char error_text[512];  // the first error; empty for none
    std::int32_t cut_file;   // a file of statements ends in a line that is no statement's end
    std::int32_t line_overlong;  // a line of a data file was over kImportLineLimit: the import fails
    char message_title[kMentorPathBytes];
    std::int32_t abort;      // an error or a cancel has stopped the import
    MentorToken* reading;    // the tokenizer of the file being read: the line of a value out of range
    std::int32_t cancelled;  // the user pressed Cancel on a meter
    std::int32_t plane_flag;
    std::int32_t expect_comma;
    std::uint32_t fields_given;  // bit i: field i of the last field list had a value
    std::int32_t fields_count;   // the fields of the last field list, empty ones counted
    std::int32_t units;  // keyword code of the units in force
    MentorPointList points;
    MentorGeometry* geometry;  // the geometry being read, or none
    MentorGeometry* geometries[kMgListCount];
    FootprintDef* footprint;   // the last component geometry's footprint
    long footprint_counter;    // next number of "Mentor%ld"
    MentorArtwork* artworks;    // ascending by number
    MentorPowerNet* power_nets;
    MentorLayerRule* via_rules;
    MentorLayerRule* pin_rules;
    MentorNetRule* net_rules;
    // traces file
    NetRec* net;                 // the net traces and fills go to, or none
    MentorLayer** trace_layers;  // entry n at [n - 1]; none before the first "ST"
    std::int32_t trace_layer_count;
    std::int32_t trace_table_made;
    std::int32_t trace_previous_layer;
    char trace_previous[kMentorTextBytes];  // width or padstack name of the last "SEG"
    std::int32_t trace_last_keyword;
    // area fill of the last "ARE"
    MentorLayer* fill_line;
    char fill_type[kMentorTextBytes];
    std::int32_t fill_vertices;
    std::int32_t fill_countdown;
    std::int32_t fill_width;
    std::int32_t fill_hatch[4];
    long trace_file_lines;
    std::int32_t fill_line_number;  // the line of the "VER" that builds the fill
    std::int32_t fill_header_line;  // the line of the "ARE" whose vertices are being read
    struct MentorItemRef* plane_areas;  // plane areas of outline fills, until the thermals
    struct MentorDesignators* listed;   // the designators of the components file's records
};

// The run on a cleared job: kImportDone, kImportFailed (its message shown)
// or kImportCancelled.
int mentor_import_run(AppState* app, int flag, const char* directory);
int mentor_find_files(const char* directory, MentorImport* import);
int mentor_resolve_file(MentorImport* import, const char* directory, const char* kind, char* out_path,
                        const char* signature);
int mentor_check_signature(MentorImport* import, const char* path, const char* signature);
std::FILE* mentor_open_file(MentorImport* import, const char* path, const char* word);
void mentor_close_file(MentorImport* import, std::FILE* file);
// token: the tokenizer whose line and text the message quotes, or none
int mentor_error(MentorImport* import, const MentorToken* token, const char* text);
int mentor_fail_memory(MentorImport* import);
void mentor_import_free(MentorImport* import);

// The one progress meter of the loaders. step answers 0 on Cancel, and the
// caller then calls mentor_cancel.
void mentor_progress_file(std::FILE* file, const char* title);
void mentor_progress_count(const char* title, long total);
int mentor_progress_step(long n, const char* text);
void mentor_progress_end();
long mentor_progress_total();  // the open meter's count
void mentor_cancel(MentorImport* import);

// ---- layers file ------------------------------------------------------------------

int mentor_read_layers(MentorImport* import);
MentorLayer* mentor_layer_find(const MentorImport* import, const char* name);
LayerRec* mentor_layer_of_name(const MentorImport* import, const char* name);
LayerRec* mentor_layer_of_line(const MentorLayer* line);
MentorLayer* mentor_line_of_layer(const MentorImport* import, const LayerRec* layer);
void mentor_layer_add_design_layer(MentorLayer* line, LayerRec* layer);
int mentor_layer_type(const MentorLayer* line);
const char* mentor_layer_short_name(const MentorLayer* line);
void mentor_layer_pairs(MentorImport* import);
int mentor_layer_prefix_match(const MentorLayer* line, const char* prefix);
void mentor_layers_free(MentorImport* import);

// ---- technology file and layer creation ----------------------------------------------

int mentor_read_technology(MentorImport* import);
int mentor_tech_statement(MentorImport* import, MentorToken* token);
MentorPhysLayer* mentor_phys_layer_find(const MentorImport* import, const char* name);
int mentor_create_layers(MentorImport* import);
MentorLayerRule* mentor_rule_find(MentorLayerRule* rules, const char* name);
MentorNetRule* mentor_net_rule_find(MentorNetRule* rules, const char* name);
void mentor_technology_free(MentorImport* import);
// the words of a line split at blanks, tabs and carriage returns
std::vector<std::string> mentor_split_words(const std::string& line);
// owned copies of file text (any length)
char* mentor_text_copy(const char* text);
void mentor_text_free(char* text);

// ---- stroke fonts -------------------------------------------------------------------

// A loaded font file: its FontRec in the design and the "B" and "H" values.
struct MentorFont {
    MentorFont* next;
    FontRec* record;
    FontGlyph* glyph;     // the character being read, or none
    GlyphStroke* stroke;  // the open stroke, or none
    std::int32_t code;
    std::int32_t b, h;
    char* name;
    std::int32_t characters;  // "C" lines read
};

int mentor_load_font(MentorImport* import, const char* name);
// the path of the font file; empty when no folder of the search path holds it
std::string mentor_font_path(const MentorImport* import, const char* name);
FontRec* mentor_font_record(MentorImport* import, const char* name);
int mentor_read_font(MentorImport* import, const char* name, std::FILE* file, FontRec* record);
int mentor_font_line(MentorImport* import, const char* line, MentorFont* font);
MentorFont* mentor_font_find(const char* name);
MentorFont* mentor_font_default();
MentorFont* mentor_font_of_record(const FontRec* record);
void mentor_fonts_free();

// ---- geometry file --------------------------------------------------------------------

int mentor_read_geometries(MentorImport* import);
int mentor_geom_statement(MentorImport* import, MentorToken* token);
// attributes of a drawn item: the layer of the name, a Round D-code of the
// width (0: the geometry's default)
void mentor_line_attr(MentorImport* import, const char* layer_name, double width, DrawAttr* out);
MentorGeometry* mentor_geom_find(MentorGeometry* list, const char* name);
MentorGeometry* mentor_geom_find_any(const MentorImport* import, const char* name);
ListHead* mentor_current_items(const MentorImport* import);
ListHead* mentor_current_pads(const MentorImport* import);
// the shared style filled for one text (itm_add_text takes its own copy)
TextStyle* mentor_text_style(MentorImport* import, double height, std::int32_t justification, double angle,
                             double ratio, const char* font_name);
void mentor_geometries_free(MentorImport* import);
// builds the padstacks and footprints of the geometries read
int mentor_build_objects(MentorImport* import);
Padstack* mentor_padstack_of_geometry(MentorImport* import, MentorGeometry* geometry, MentorLayerRule* rules);
void mentor_padstack_spread(MentorImport* import, MentorGeometry* geometry, Padstack* padstack);
// gives a footprint pin the padstack of a pin or via geometry
void mentor_pin_assign(AppState* app, CompPin* pin, const MentorGeometry* entry);
// appends the pads of from to to; from is left empty
void mentor_list_move_pads(ListHead* from, ListHead* to);

// ---- instances and board placement ------------------------------------------------------

int mentor_place_instances(MentorImport* import, MentorInstance* instances, ListHead* items, ListHead* pads,
                           int index);
void mentor_instance_transform(AppState* app, const MentorInstance* instance, ListHead* items, ListHead* pads);
int mentor_scale_dcode(AppState* app, int dcode, double ratio);
// pads and items: either list may be null
void mentor_move_to_partner(const MentorImport* import, ListHead* pads, ListHead* items);
void mentor_copy_to_physical(const MentorImport* import, ListHead* pads, ListHead* items, const char* word);
int mentor_place_board(MentorImport* import);
int mentor_texts_upright(MentorImport* import);

// ---- geometry properties ------------------------------------------------------------------

struct MentorLayerRecNode {
    MentorLayerRecNode* next;
    LayerRec* layer;
};

struct MentorArtwork {
    MentorArtwork* next;
    char* name;  // owned, any length; none until named
    std::int32_t number;
    MentorLayerRecNode* others;
    MentorLayerRecNode* planes;
};

struct MentorPowerNet {
    MentorPowerNet* next;
    char* name;  // owned, any length
    NetRec* net;
};

int mentor_geom_attribute(MentorImport* import, MentorToken* token);
// takes the points (the list is emptied)
int mentor_property_dispatch(MentorImport* import, const char* name, const char* value, std::int32_t option1,
                             std::int32_t option2, MentorPointList* points);
int mentor_property_store(MentorImport* import, const char* name, const char* value, std::int32_t option1,
                          std::int32_t option2, MentorPointList* points);
MentorArtwork* mentor_artwork_of(MentorImport* import, std::int32_t number);
std::int32_t mentor_artwork_number(const char* name);
// the next item of a comma-separated value into out; the rest, or none at the end
const char* mentor_list_item(const char* text, std::string* out);
NetRec* mentor_net_of_name(MentorImport* import, const char* name);
int mentor_power_net_add(MentorImport* import, const char* name, NetRec* net);
void mentor_properties_free(MentorImport* import);

// ---- components file ------------------------------------------------------------------

struct Component;
int mentor_read_components(MentorImport* import);
// line: of the record's first line, for its errors
int mentor_place_component(MentorImport* import, const std::string& record, const std::string& refdes, long line);
// The designators the components file lists, placed or not (compared
// without regard to case); freed with the import's working data.
void mentor_designator_add(MentorImport* import, const std::string& refdes);
bool mentor_designator_listed(const MentorImport* import, const std::string& refdes);
void mentor_designators_free(MentorImport* import);
// the padstack with its entries on PAD_2 and its mirror partner swapped
Padstack* mentor_bottom_padstack(MentorImport* import, Padstack* padstack);
void mentor_component_pins(MentorImport* import, FootprintDef* footprint, Component* component, bool bottom);
void mentor_pin_flashes(MentorImport* import, Component* component, FootprintDef* footprint, double rotation,
                        bool bottom);

// ---- nets file ------------------------------------------------------------------------

int mentor_read_nets(MentorImport* import);
// the side file listing changed net names, opened (emptied) on first use
std::FILE* mentor_side_file(MentorImport* import);

// ---- drill data and finishing ----------------------------------------------------------

void mentor_drill_hit(MentorImport* import, Padstack* padstack, std::int32_t x, std::int32_t y);
int mentor_drill_data(MentorImport* import);
int mentor_merge_artwork_planes(MentorImport* import);
void mentor_merge_plane(AppState* app, LayerRec* first, LayerRec* other);
void mentor_merge_padstack_entries(AppState* app, LayerRec* first, LayerRec* other);
void mentor_padstacks_electrical_only(AppState* app);
int mentor_targets_to_round(MentorImport* import);
int mentor_finish(MentorImport* import);
int mentor_remove_unused_footprints(AppState* app);
int mentor_compress_padstacks(AppState* app);
int mentor_layer_cleanup(MentorImport* import);
int mentor_renumber_layers(AppState* app);

// ---- traces file, area fills and thermals ----------------------------------------------

struct MentorItemRef {
    MentorItemRef* next;
    ListHead* list;
    Item* item;
};

int mentor_read_traces(MentorImport* import);
int mentor_trace_record(MentorImport* import, MentorToken* token, std::int32_t keyword);
void mentor_trace_end(MentorImport* import, std::int32_t keyword);
int mentor_trace_point(MentorImport* import, double x, double y);
int mentor_trace_via(MentorImport* import, double x, double y, const char* name, std::int32_t layer_index);
int mentor_is_padstack_name(const MentorImport* import, const char* name);
void mentor_traces_free(MentorImport* import);
int mentor_fill_header(MentorImport* import, MentorToken* token);
// The open fill's vertex count not met by the VER records read (another
// record or the end of the file came first): an error at its ARE, and 1.
int mentor_fill_unfinished(MentorImport* import);
int mentor_fill_vertex(MentorImport* import, MentorToken* token);
int mentor_fill_build(MentorImport* import);
int mentor_fill_settings(MentorImport* import, DrawAttr* attr, struct FillSettings** parameters);
int mentor_make_thermals(MentorImport* import);
Padstack* mentor_thermal_padstack(MentorImport* import, Padstack* padstack, std::int32_t x, std::int32_t y,
                                  NetRec* net);
int mentor_thermal_dcode(AppState* app, Padstack* copy, int dcode, LayerRec* layer);
void mentor_plane_areas_free(MentorImport* import);
