// Font records: the design's list of stroke, shape and TrueType fonts, their
// glyph tables, and the readers that fill them.
#pragma once

#include <cstdint>
#include <cstdio>

#include "plat/types.h"

struct AppState;
struct ListHead;
struct TextStyle;

// One stroke of a glyph outline.
struct GlyphStroke {
    ListHead* vertices;  // {x, y, type}: type bit 0 set marks a curve control point
    GlyphStroke* next;
    int kind;            // kGlyphStroke* below
};
constexpr int kGlyphStrokeOpen = 1;     // polyline drawn as a line
constexpr int kGlyphStrokeOutline = 2;  // closed outline, filled
constexpr int kGlyphStrokeVoid = 4;     // void of the outline before it
constexpr int kGlyphStrokeArc = 8;      // centre, start, end; counter-clockwise

// One character code of a font.
struct FontGlyph {
    GlyphStroke* first_stroke;
    GlyphStroke* last_stroke;
    std::uint32_t code;
    std::int32_t advance;      // font units
    GlyphStroke* first_flat;   // the strokes with curves made straight
    GlyphStroke* last_flat;
    std::int32_t has_curves;
};

// Kinds of font, from the file name's extension.
constexpr std::uint8_t kFontEfn = 1;
constexpr std::uint8_t kFontTrueType = 2;
constexpr std::uint8_t kFontShp = 4;
constexpr std::uint8_t kFontShx = 8;

// State bits.
constexpr std::uint8_t kFontLoaded = 0x01;
constexpr std::uint8_t kFontInUse = 0x02;
constexpr std::uint8_t kFontTableSet = 0x04;
constexpr std::uint8_t kFontBadKind = 0x10;
constexpr std::uint8_t kFontNotFound = 0x20;
constexpr std::uint8_t kFontNotCreated = 0x40;
constexpr std::uint8_t kFontReadFailed = 0x80;

// Character codes are single bytes in every font kind (stroke fonts hold 32 to
// 126, shape fonts 32 to 129, TrueType faces a byte range): a glyph table
// never reaches beyond this code.
constexpr std::uint32_t kFontCodeMax = 255;

struct FontRec {
    FontRec* next;
    FontGlyph* glyphs;          // first_char..last_char; null while not loaded
    char* file_name;            // without folder; compared without case
    char* face_name;            // typeface name shown to the user
    std::uint32_t first_char, last_char;
    std::uint32_t default_char;
    std::int32_t ascent, descent;  // font units; their sum is the full height
    std::int32_t leading;          // ascent minus the height of a capital
    std::int32_t max_advance;
    std::uint8_t kind;
    std::uint8_t state;
};

// Node and head of the font dialogs' sorted list.
struct FontListNode {
    FontListNode* next;
    FontRec* font;
};
struct FontDialogList {
    FontListNode* first;
    FontListNode* last;
    FontListNode* chosen;
    int name_mode;  // 0 file names, 1 typeface names
};

// ---- records ----------------------------------------------------------------
FontRec* font_new();
int font_set_file_name(FontRec* font, const char* name);
int font_set_face_name(FontRec* font, const char* name);
// null for a range beyond kFontCodeMax
FontRec* font_init(FontRec* font, const char* file_name, const char* face_name, std::uint32_t first,
                   std::uint32_t last, std::uint32_t default_char, std::int32_t ascent, std::int32_t descent,
                   std::uint8_t state);
FontGlyph* font_glyph(FontRec* font, std::uint32_t code);
FontGlyph* font_glyph_init(FontRec* font, std::uint32_t code, std::int32_t advance);
// a new stroke of the kind appended to the glyph, or null
GlyphStroke* font_glyph_add_stroke(FontGlyph* glyph, int kind);
int font_type_of_file(const char* name);
int font_is_truetype(const FontRec* font);
int font_is_stroke(const FontRec* font);
void font_unload(FontRec* font);
void font_free(FontRec* font);
int font_normalise(FontRec* font);
std::int32_t font_side_bearing(const FontGlyph* glyph);
// "SIMPLE.EFN" gives "Simple"; out holds size characters
char* font_face_from_file(const char* file_name, char* out, int size);

// ---- the design's list ------------------------------------------------------
FontRec* font_list_first(AppState* state);
void font_list_push(AppState* state, FontRec* font);
void font_list_unlink(AppState* state, FontRec* font);
FontRec* font_find_by_file(AppState* state, const char* name);
FontRec* font_find_by_name(AppState* state, const char* name);
FontRec* font_find_simple(AppState* state);
FontRec* font_get(AppState* state, const char* file_name);
FontRec* font_get_by_face(AppState* state, const char* face_name);
// buffer holds at least 13 characters
char* font_make_file_name(AppState* state, char* buffer, int kind);
int font_load(AppState* state, FontRec* font, int warn);
int font_load_glyphs(AppState* state, FontRec* font);
int font_release_glyphs(AppState* state, FontRec* font);
int font_replace_by_simple(AppState* state, FontRec* font);
int font_reload_simple(AppState* state, int force);
int font_list_reset(AppState* state);
int font_measure_capital(AppState* state, FontRec* font);
FontDialogList* font_dialog_list(AppState* state, int name_mode);
void font_dialog_list_free(FontDialogList* list);
// "set_refreshfonts@": the Settings switch; on clears the fonts-found mark.
int font_refresh_setting(AppState* state, int on);
// Clears the mark of the once-a-run font search (tests and the refresh switch).
void font_search_forget();

// Opens a font file by a case-insensitive match of its name in the folder;
// null when the folder holds no such file. Any folder part of name is dropped.
std::FILE* font_open_in(const char* dir, const char* name, const char* mode);

// ---- EFN stroke fonts -----------------------------------------------------
// 0 when the file is not found or a line is not one the format holds: a
// base height, code, origin, advance or point that is not a whole number
// within the cell, or a block without its F or W line.
int font_efn_read(AppState* state, FontRec* font);
// The last read's fault (line and what; what[0] 0 when no line failed) and
// the file it read.
struct ImportFault;
const ImportFault* font_efn_fault();
const char* font_efn_fault_file();

// ---- readers of the other kinds and the text styles' side -------------------
int font_ttf_list_faces(AppState* state);
int font_ttf_read(AppState* state, FontRec* font, int warn);
// The platform font object of the font's typeface at the height (0: 2048), or null.
plat::HFONT font_ttf_create(AppState* state, plat::HWND window, int height, FontRec* font, int warn);
// The curve tolerance, a share of the full height: "TTFontCurveFitTolerance"
// of "Preferences", within 0.0001..0.1, 0.001 at start.
int font_curve_tolerance_read();
double font_curve_tolerance();
void font_curve_tolerance_set(double tolerance);
// Font units within which flattened curves keep to the curve.
double font_flatten_tolerance(const FontRec* font);
// Builds the glyph's flattened stroke list; tolerance in font units.
int glyph_flatten(FontGlyph* glyph, double tolerance);
int font_shape_read(AppState* state, FontRec* font);
// The "AcadFontDir" preference with a trailing separator, or ""; its length.
int font_acad_dir(char* buffer, int size);
// Whether any text style of the design uses the font; re-pointing the styles
// of one font to another; freeing the styles of a font.
int style_list_uses_font(AppState* state, FontRec* font);
void style_list_repoint_font(AppState* state, FontRec* from, FontRec* to);
void style_list_free_font(AppState* state, FontRec* font);
// Copies of the styles on a font, from the list that starts at first, at the
// end of the design's list in their order, on the font to (a new job's copy
// of that font).
void style_list_copy_font(AppState* state, const TextStyle* first, const FontRec* font, FontRec* to);

// ---- the font list and font mapping dialogs ------------------------------------
// SELECTFONT_DLG: the chosen font, or null (cancelled, nothing chosen, no memory).
// name_mode 1 lists typeface names, 0 file names; keep_chosen spares the chosen
// font's glyphs when the listed fonts are released on closing.
FontRec* font_select_dialog(AppState* state, int name_mode, int keep_chosen);
constexpr int kFontSelList = 1997;
constexpr int kFontSelMode = 1099;     // name-mode button, in both dialogs
constexpr int kFontSelPreview = 1100;

// An importer's font names and the fonts they are drawn with.
struct FontMapPair {
    char* name;
    FontRec* font;
};
struct FontMapTable {
    FontMapPair* pairs;
    int count;
};
// A table of count empty pairs, or null; freeing frees the names too.
FontMapTable* fontmap_table_new(int count);
void fontmap_table_free(FontMapTable* table);
// FONTMAP_DLG: 1 for OK, 0 for Cancel. The title is prefix + " Font Mapping".
int font_map_dialog(AppState* state, const char* prefix, FontMapTable* table);
// Pair accessors: an index outside the table or a null table gives 0 and changes nothing.
int fontmap_set_name(FontMapTable* table, int i, const char* text);
const char* fontmap_name(FontMapTable* table, int i);
int fontmap_set_font(FontMapTable* table, int i, FontRec* font);
FontRec* fontmap_font(FontMapTable* table, int i);
constexpr int kFontMapButton = 1200;   // + row, " >"
constexpr int kFontMapName = 1300;     // + row
constexpr int kFontMapNumber = 1320;   // + row
constexpr int kFontMapFont = 1400;     // + row
constexpr int kFontMapPrefix = 1632;
constexpr int kFontMapScroll = 2002;
constexpr int kFontMapOk = 1998;
constexpr int kFontMapCancel = 1999;
void res_register_font_templates();
