// PADS and CADIF exchange: the pad records the aperture shapes hand over.
#pragma once

#include <cstdint>
#include <cstdio>

struct ListHead;

// PADS pad shape fields (each number a blank-framed BASIC-unit field), as
// the aperture shapes write them; 0 or 1 after a failed write.
int pads_shape_round(std::int32_t diameter, std::FILE* stream);
int pads_shape_round_unclamped(std::int32_t diameter, std::FILE* stream);
int pads_shape_square_or_rect(std::int32_t x_size, std::int32_t y_size, std::FILE* stream);
int pads_shape_oval(std::int32_t x_size, std::int32_t y_size, std::FILE* stream);
int pads_shape_finger(const char* type_word, std::int32_t a, std::int32_t b, std::FILE* stream);
int pads_shape_annular(std::int32_t outer, std::int32_t inner, std::FILE* stream);
int pads_shape_odd(std::int32_t largest, std::FILE* stream);
// Where the outline of a pad without a PADS shape goes as decal pieces:
// moved by minus the origin, on the level's layer, counted into *count.
struct PadsPadPieces {
    std::int32_t origin_x, origin_y;
    std::int32_t drill;
    std::int32_t level;
    std::int32_t pin;
    std::int32_t* count;
    std::FILE* stream;
};
int pads_put_pad_pieces(std::int32_t origin_x, std::int32_t origin_y, int level, int pin, ListHead* items,
                        std::int32_t* count, std::FILE* pieces);
// CADIF pad records
int cadif_pad_round(std::int32_t diameter, int pad_id, int indent, std::FILE* file);
int cadif_pad_square(std::int32_t side, int pad_id, int indent, std::FILE* file);
int cadif_pad_oblong(std::int32_t width, std::int32_t height, int angle, int pad_id, int indent, std::FILE* file);
int cadif_pad_custom(int pad_id, ListHead* items, int indent, std::FILE* file);
int cadif_pad_finger(std::int32_t width, std::int32_t height, int angle, int pad_id, int indent, std::FILE* file);
int cadif_pad_octagon(std::int32_t width, int angle, int pad_id, int indent, std::FILE* file);
int cadif_pad_annular(std::int32_t outer, std::int32_t inner, int pad_id, int indent, std::FILE* file);
// The PADS ASCII reader (variant, mode) and writer (variant 0..3) of a file.
struct AppState;
int pads_import(AppState* app, int variant, int mode, const char* file_name);
int pads_export(AppState* app, int variant, const char* file_name);
// CADIF import through the external converter, and the CADIF writer
int cadif_import(AppState* app, const char* path);
int cadif_export(AppState* app, const char* path);
