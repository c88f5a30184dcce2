// Drawing of symbols: the Symbol editor's document in a mode (14 a library
// preview), one layer of a symbol, its drill hits and drill sequences (the
// mode entries draw one object in a drawing of its own), and a placed
// symbol instance inside a begun pass.
#pragma once

#include "display/draw/draw_ctx.h"

struct AppState;
struct FlashImage;
struct LayerRec;
struct SymbolDef;
struct SymbolInst;
struct SymDrillHit;
struct SymDrillSeq;

int draw_symbol_editor(AppState* app);
// the result is the pass's aborted flag
int draw_symbol(AppState* app, SymbolDef* symbol, int to_device, int mode);
void draw_symbol_layer(AppState* app, SymbolDef* symbol, LayerRec* layer, DrawCtx* ctx, FlashImage* table);
void draw_sym_hit(SymDrillHit* hit, DrawCtx* ctx);
void draw_sym_sequence(SymDrillSeq* seq, DrawCtx* ctx);
int draw_sym_hit_mode(AppState* app, SymDrillHit* hit, int mode);
int draw_sym_sequence_mode(AppState* app, SymDrillSeq* seq, int mode);
// the flash colour of the first NC data layer of subtype 0, else of the
// current layer-type attributes' layer, else of the first layer
void draw_nc_layer_colour(AppState* app, DrawCtx* ctx);
void draw_symbol_instance(AppState* app, SymbolInst* instance, DrawCtx* ctx, FlashImage* table);
// One layer of a placed instance inside a begun pass, in the selected pen
// and brush: the definition's items (pads 0) or its pads (pads 1) on the
// layer, placed by the instance.
void draw_symbol_instance_layer(AppState* app, SymbolInst* instance, LayerRec* layer, int pads, DrawCtx* ctx,
                                FlashImage* table);
// the instance's outline: its definition's box placed, one grey pixel wide
void draw_symbol_instance_outline(SymbolInst* instance, DrawCtx* ctx);
