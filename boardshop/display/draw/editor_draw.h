// Drawing of the Part and Cap editors' documents: a footprint definition in
// a mode (14 a library preview: every layer, unmirrored, no pin labels), its
// pins and their labels, and a text stroked and drawn item by item.
#pragma once

#include <cstdint>

#include "display/draw/draw_ctx.h"

struct AppState;
struct CompPin;
struct DrawAttr;
struct FlashImage;
struct FootprintDef;
struct TextStyle;

int draw_footprint(AppState* app, FootprintDef* footprint, int mode);
void draw_fp_pin(AppState* app, CompPin* pin, DrawCtx* ctx, FlashImage* table);
int draw_fp_pin_label(AppState* app, const DrawAttr* attr, const char* text, const TextStyle* style, std::int32_t x,
                      std::int32_t y, int mode);
int draw_text_in_mode(AppState* app, DrawCtx* ctx, FlashImage* table, const DrawAttr* attr, const char* text,
                      const TextStyle* style, std::int32_t x, std::int32_t y);
