// PADS and CADIF exchange: the pad records the aperture shapes hand over.
#pragma once

#include <cstdint>
#include <cstdio>

struct ListHead;

// PADS: a round pad, a rectangular pad, a pad of one size, and a pad drawn
// from outline Items (words: the writer's seven words)
int pads_pad_round(std::int32_t diameter, void* out);
int pads_pad_rect(std::int32_t width, std::int32_t height, void* out);
int pads_pad_size(std::int32_t size, void* out);
int pads_piece_items(ListHead* items, void* out, void* const* words);
// CADIF pad records
int cadif_pad_round(std::int32_t diameter, int pad_id, int indent, std::FILE* file);
int cadif_pad_square(std::int32_t side, int pad_id, int indent, std::FILE* file);
int cadif_pad_rect(std::int32_t width, std::int32_t height, int angle, int pad_id, int indent, std::FILE* file);
int cadif_write_items(int pad_id, ListHead* items, int indent, std::FILE* file);
// finger (obround) pads and octagons of the PADS and CADIF writers
int pads_pad_finger(std::int32_t width, std::int32_t height, void* out);
int cadif_pad_oblong(std::int32_t width, std::int32_t height, int angle, int pad_id, int indent, std::FILE* file);
int cadif_pad_octagon(std::int32_t width, int angle, int pad_id, int indent, std::FILE* file);
int pads_pad_annular(std::int32_t outer, std::int32_t inner, void* out);
int cadif_pad_annular(std::int32_t outer, std::int32_t inner, int pad_id, int indent, std::FILE* file);
// The PADS ASCII reader (variant, mode) and writer (variant 0..3) of a file.
struct AppState;
int pads_import(AppState* app, int variant, int mode, const char* file_name);
int pads_export(AppState* app, int variant, const char* file_name);
// CADIF import through the external converter, and the CADIF writer
int cadif_import(AppState* app, const char* path);
int cadif_export(AppState* app, const char* path);
