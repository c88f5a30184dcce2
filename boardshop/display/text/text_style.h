// Text styles: the shared, reference-counted attributes of text items
// (font, sizes, spacing, angle, slant, width factor, justification, flags),
// kept in the design's style list.
#pragma once

#include <cstdint>

struct AppState;
struct FontRec;

struct TextStyle {
    TextStyle* prev;
    TextStyle* next;          // the design's style list
    FontRec* font;
    std::int32_t height;      // full text height, database units
    std::int32_t char_space;  // database units
    std::int32_t line_space;  // database units
    std::int32_t tab_size;    // characters per tab
    double angle;             // degrees, counter-clockwise
    double slant;             // degrees
    double x_scale;           // width factor
    std::uint16_t ref_count;
    std::uint16_t just;       // 0x100 fitted text
    std::uint8_t flags;       // 0x01 mirrored, 0x02 vertical, 0x04 visible
};

constexpr std::uint16_t kStyleFitted = 0x100;
constexpr std::uint8_t kStyleMirror = 0x01;
constexpr std::uint8_t kStyleVisible = 0x04;

// the design's equal style, else a new one pushed on its list; either way
// one more reference; null on failure
TextStyle* style_get(AppState* state, FontRec* font, std::int32_t height, std::int32_t char_space,
                     std::int32_t line_space, double angle, double slant, double x_scale, int just, int flags);
// first style of the design's list
TextStyle* style_list_first(AppState* state);
// removes a style from the design's list; frees a style
void style_unlink(AppState* state, TextStyle* style);
void style_free(AppState* state, TextStyle* style);
// makes sure the current text style is in the design's style list
int tstyle_ensure_current(AppState* state, int flag);
