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
};

std::int32_t mentor_keyword(const char* word);
std::int32_t mentor_units_code(const char* word);
double mentor_units_factor(std::int32_t code);
std::int32_t mentor_to_units(std::int32_t code, double value, std::int32_t fallback);
std::int32_t mentor_length(const MentorImport* import, double value);
void mentor_point(const MentorImport* import, double x, double y, std::int32_t* out_x, std::int32_t* out_y);
int mentor_number(int kind, const char* text, double* out);

// ---- the import record ---------------------------------------------------------

constexpr int kMentorPathBytes = 261;

// A geometry being read; its units come from "$$page" (0 for none).
struct MentorGeometry {
    MentorGeometry* next;
    std::int32_t units;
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
    char message_title[kMentorPathBytes];
    std::int32_t abort;      // an error or a cancel has stopped the import
    std::int32_t cancelled;  // the user pressed Cancel on a meter
    std::int32_t plane_flag;
    std::int32_t expect_comma;
    std::int32_t units;  // keyword code of the units in force
    MentorPointList points;
    MentorGeometry* geometry;  // the geometry being read, or none
    MentorLayerRule* via_rules;
    MentorLayerRule* pin_rules;
    MentorNetRule* net_rules;
};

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
};

int mentor_load_font(MentorImport* import, const char* name);
// the path of the font file; empty when no folder of the search path holds it
std::string mentor_font_path(const MentorImport* import, const char* name);
FontRec* mentor_font_record(MentorImport* import, const char* name);
int mentor_read_font(MentorImport* import, const char* name, std::FILE* file, FontRec* record);
int mentor_font_line(MentorImport* import, const char* line, MentorFont* font);
MentorFont* mentor_font_find(const char* name);
MentorFont* mentor_font_default();
void mentor_fonts_free();
