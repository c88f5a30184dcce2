// Text styles: the shared, reference-counted attributes of text items, and
// the layout that turns a string, a style and its font into drawn Items.
#pragma once

#include <cstdint>

struct AppState;
struct Box;
struct DbPoint;
struct DrawAttr;
struct FontGlyph;
struct FontRec;
struct Item;
struct ListHead;

struct TextStyle {
    TextStyle* prev;
    TextStyle* next;
    FontRec* font;
    std::int32_t height;      // full text height, database units: the font's ascent + descent
    std::int32_t char_space;  // extra space between characters, database units
    std::int32_t line_space;  // extra space between lines, database units
    std::int32_t tab_size;    // spaces per tab when stroked
    double angle;             // degrees counter-clockwise; 0 and 360 are unrotated
    double slant;             // degrees
    double x_scale;           // width factor
    std::uint16_t ref_count;
    std::uint16_t just;       // kJust* bits
    std::uint8_t flags;       // kStyle* bits
};

// The height new text gets until the user sets one (50 mil): a new design's
// current style and the text commands' first height.
constexpr std::int32_t kTextDefaultHeight = 635000;

constexpr std::uint16_t kJustLeft = 0x01;
constexpr std::uint16_t kJustRight = 0x02;
constexpr std::uint16_t kJustCentre = 0x04;
constexpr std::uint16_t kJustTop = 0x08;
constexpr std::uint16_t kJustBottom = 0x10;
constexpr std::uint16_t kJustBase = 0x20;
constexpr std::uint16_t kJustFitted = 0x100;
constexpr std::uint8_t kStyleMirror = 0x01;
constexpr std::uint8_t kStyleVertical = 0x02;
constexpr std::uint8_t kStyleEditorDefault = 0x04;
// the names the design file's style records use for the same bits
constexpr std::uint16_t kStyleFitted = kJustFitted;
constexpr std::uint8_t kStyleVisible = 0x04;
// Largest text height, database units (9,990 mils).
constexpr std::int32_t kTextHeightMax = 126873000;

// ---- the design's style list ---------------------------------------------
TextStyle* style_new();
TextStyle* style_find(AppState* state, FontRec* font, std::int32_t height, std::int32_t char_space,
                      std::int32_t line_space, double angle, double slant, double x_scale, int just, int flags);
// style_find, else a new style pushed on the list; its count raised by one
TextStyle* style_get(AppState* state, FontRec* font, std::int32_t height, std::int32_t char_space,
                     std::int32_t line_space, double angle, double slant, double x_scale, int just, int flags);
TextStyle* style_share(AppState* state, const TextStyle* style);
TextStyle* style_get_from(AppState* state, const TextStyle* style);
void style_release(AppState* state, TextStyle* style);
void style_copy(const TextStyle* src, TextStyle* dst);
TextStyle* style_list_first(AppState* state);
// removes a style from the design's list; frees a style
void style_unlink(AppState* state, TextStyle* style);
void style_free(AppState* state, TextStyle* style);
// moves a style of the design's list to its front
void style_move_first(AppState* state, TextStyle* style);
// makes sure the current text style is in the design's style list
int tstyle_ensure_current(AppState* state, int flag);
const char* style_font_file_name(const TextStyle* style);
const char* style_font_face_name(const TextStyle* style);

// Setters: 1 when the value changed. Angles, slant and width factor in hundredths.
int style_set_font_file(AppState* state, TextStyle* style, const char* file_name);
int style_set_font_face(AppState* state, TextStyle* style, int kind, const char* face_name);
int style_set_height(TextStyle* style, std::int32_t height);
int style_set_cap_height(TextStyle* style, std::int32_t cap_height);
int style_set_char_space(TextStyle* style, std::int32_t value);
int style_set_line_space(TextStyle* style, std::int32_t value);
int style_set_angle(TextStyle* style, int hundredths);
int style_set_slant(TextStyle* style, int hundredths);
int style_set_x_scale(TextStyle* style, int hundredths);
int style_set_just(TextStyle* style, int just);
int style_set_fitted(TextStyle* style, int on);
int style_set_mirror(TextStyle* style, int on);
int style_set_vertical(TextStyle* style, int on);
// Capital height to full height through the font and back; the value itself without a font.
std::int32_t style_cap_to_full(const FontRec* font, std::int32_t value);
std::int32_t style_full_to_cap(const FontRec* font, std::int32_t value);

// ---- layout -------------------------------------------------------------------
// Strokes a text into a new list of Items (the caller frees it with
// txt_strokes_free); mode 1 places characters, mode 0 steps back over them.
ListHead* txt_stroke(AppState* state, const DrawAttr* attr, const char* text, const TextStyle* style,
                     std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, DbPoint* line_start,
                     DbPoint* pen, int mode);
ListHead* txt_stroke_item(AppState* state, const DrawAttr* attr, Item* item, DbPoint* line_start, DbPoint* pen,
                          int mode);
int txt_stroke_char(AppState* state, std::uint32_t code, const DrawAttr* attr, const TextStyle* style, DbPoint* pen,
                    int mode, ListHead* list);
void txt_strokes_free(AppState* state, ListHead* list);
Box* txt_extents(Box* out, const char* text, TextStyle* style, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                 std::int32_t y2);
std::int32_t txt_string_width(const char* text, const TextStyle* style);
// Widest line; *lines the number of lines.
std::int32_t txt_block_size(const char* text, const TextStyle* style, int* lines);
void txt_line_offset(const TextStyle* style, const char* text, DbPoint* pen);
void txt_next_line(const TextStyle* style, DbPoint* line_start, DbPoint* pen);
void txt_line_end(const char* text, const TextStyle* style, DbPoint* line_start, DbPoint* out);
char* txt_strip_trailing_returns(char* text);
int txt_load_style_font(AppState* state, TextStyle* style);
// Direction from point 1 to point 2, degrees.
double txt_direction(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// Rotates (x, y) by degrees, each product truncated toward zero.
void txt_rotate(std::int32_t* x, std::int32_t* y, double degrees);

// ---- adding text and the text settings ---------------------------------------
// Adds a text item with the current style and drawing attributes ("addtext@",
// "add_variable_text_do@" with variable set).
int txt_add_item(AppState* state, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 const char* text, int variable);
// 1 when text may be added with these attributes: any font but a stroke font,
// or a round aperture, or a width with round ends; else the command ends.
int txt_check_round(AppState* state, const DrawAttr* attr);
// Macro playback tells which keyword set the height: 1 "textheight@", 0 the others.
void txt_set_height_keyword(int plain_height);
// Whether the height was last set as a capital height.
int txt_cap_mode();

// ---- typing a text on the canvas -------------------------------------------------
// Strokes a text and draws it with the exclusive-or pen; for text that is not
// fitted the pen and line start that stroking returns become the typing pen.
void txt_draw_xor(AppState* state, const char* text, TextStyle* style, std::int32_t x1, std::int32_t y1,
                  std::int32_t x2, std::int32_t y2);
// The typing buffer (512 bytes) shared by the commands that type on the canvas.
char* txt_typing_buffer();
// Add Text (variable 0) and Add Variable Text (variable 1), every event.
int txt_add_run(AppState* state, int x, int y, int event, int variable);
// A key typed while the text has its location.
int txt_type_key(AppState* state, int key);
int txt_type_variable_key(AppState* state, int key);
// The text style dialog on the current style (TEXT_DLG): 1 after OK.
int txt_style_dialog(AppState* state);
// TEXT_DLG on the current style for the selected text ("Change Text Style").
int txt_change_style_dialog(AppState* state);
// TEXT_CHG_DLG: the style and the contents of one text; out (size bytes)
// receives the text to use afterwards (the changed text after OK).
int txt_change_text_dialog(AppState* state, const char* text, char* out, int size);
constexpr int kTextDlgAngle = 1006;
constexpr int kTextDlgMirror = 1007;
constexpr int kTextDlgHeight = 1008;
constexpr int kTextDlgFit = 1010;
constexpr int kTextDlgCharSpace = 1011;
constexpr int kTextDlgLineSpace = 1012;
constexpr int kTextDlgText = 1013;
constexpr int kTextDlgFontName = 1014;
constexpr int kTextDlgVerticalText = 1015;
constexpr int kTextDlgSlant = 1016;
constexpr int kTextDlgXscale = 1017;
constexpr int kTextDlgHorizontal = 1018;
constexpr int kTextDlgVertical = 1019;
constexpr int kTextDlgFont = 1020;
constexpr int kTextDlgCapHeight = 1021;
constexpr int kTextDlgFullRadio = 1022;
constexpr int kTextDlgCapRadio = 1023;
constexpr int kTextDlgOk = 1998;
constexpr int kTextDlgCancel = 1999;
void res_register_text_templates();
