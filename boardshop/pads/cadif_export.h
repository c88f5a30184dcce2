// CADIF 4.0 export: the export-wide state and the writers the CADIF files
// share. Every form goes through the form writer, which checks its keyword
// against the archive's keyword tables and stops at the first failed write.
#pragma once

#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "model/model.h"

struct Item;
struct LayerRec;
struct LayerSet;
struct ListHead;
struct NetRec;

constexpr int kCadifModule = 640;           // messages of the CADIF export
constexpr int kCadifRouteModule = 216;      // the one-pin net list shares the route writer's module
constexpr int kCadifNameChars = 21;         // layer names: 20 characters
constexpr int kCadifNetIndent = 4;          // base indentation of the net records

// One exported layer: its CADIF number and usage (a value keyword).
struct CadifLayer {
    char name[kCadifNameChars];
    std::int32_t number;
    LayerRec* layer;
    const char* usage;
    NetRec* plane_net;  // the one net owning plane areas on a power plane
    CadifLayer* next;
};

// One distinct (drill size, plating) pair met while writing pad codes.
struct CadifDrill {
    std::int32_t size;
    std::int32_t plating;
};

struct CadifForm {
    const char* keyword;
    int indent;
};

struct CadifWriter {
    AppState* app;
    std::vector<CadifForm> forms;  // open forms, innermost last
    CadifLayer* layers;            // in numbering order
    char top_name[16], bottom_name[16];
    LayerRec* top;
    LayerRec* bottom;
    std::int32_t first_drill_draw;
    std::int32_t first_drill_ident;
    std::vector<LayerSet*> spans;  // blind and buried spans, in the design's order
    CadStyleName* styles;          // newest first
    std::int32_t style_counter;
    std::vector<CadifDrill> drills;
    std::vector<CadPadstackRecord*> hole_records;  // vias and free pads, as met
    // per part, the position of each of its pins (from 1: its own pins, then
    // its footprint's mechanical pins), made when the part is first asked for
    std::unordered_map<const Component*, std::unordered_map<const CompPin*, int>> pin_positions;
    std::int32_t origin_x, origin_y;  // subtracted from figure points (footprint anchors)
    std::int32_t free_counter;
    std::int32_t hole_counter;
    std::int32_t via_padcode;
    std::int32_t warn_unfilled_hatch;
    std::int32_t write_failed;  // the write-error message was shown
    char one_pin[96];
    int one_pin_full;
    CadExportContext cad;
};

extern CadifWriter g_cadif;

// ---- form writer: each 0, or 1 after a failed write (reported once) ----
int cadif_write_error();
int cadif_open(std::FILE* f, const char* keyword, int indent);
int cadif_open_inline(std::FILE* f, const char* keyword);
int cadif_close(std::FILE* f);
int cadif_value(std::FILE* f, const char* text);
int cadif_keyword(std::FILE* f, const char* value_keyword);
int cadif_quoted(std::FILE* f, const char* text);
int cadif_int(std::FILE* f, long value);
int cadif_small(std::FILE* f, int value);
int cadif_point(std::FILE* f, long x, long y);
int cadif_point_db(std::FILE* f, std::int32_t x, std::int32_t y);
int cadif_real(std::FILE* f, double x);
int cadif_id(std::FILE* f, const char* prefix, long number);
long cadif_unit(std::int32_t value);
// (E m e) of a value: the mantissa and exponent
void cadif_real_parts(double x, long* mantissa, int* exponent);
// short-hands: a form holding one thing, closed at once, on its own line
// (indent >= 0) or inline (indent < 0)
int cadif_form(std::FILE* f, const char* keyword, int indent);
int cadif_form_value(std::FILE* f, const char* keyword, int indent, const char* text);
int cadif_form_keyword(std::FILE* f, const char* keyword, int indent, const char* value_keyword);
int cadif_form_quoted(std::FILE* f, const char* keyword, int indent, const char* text);
int cadif_form_small(std::FILE* f, const char* keyword, int indent, int value);
int cadif_form_int(std::FILE* f, const char* keyword, int indent, long value);
int cadif_form_id(std::FILE* f, const char* keyword, int indent, const char* prefix, long number);
int cadif_form_real(std::FILE* f, const char* keyword, int indent, double value);
int cadif_position(std::FILE* f, int indent, std::int32_t x, std::int32_t y);
int cadif_box(std::FILE* f, int indent, const Box& box);
int cadif_object_keyword_known(const char* keyword);
int cadif_value_keyword_known(const char* keyword);
void cadif_show(int module, int number, int severity, const char* argument);

// ---- layers, pad codes and technology ----
int cadif_number_layers(AppState* app);
int cadif_layer_number(LayerRec* layer);
void cadif_layers_free();
int cadif_choose_via_padcode(AppState* app);
int cadif_write_technology(AppState* app, int indent, std::FILE* f);
// a DRILL form, its (size, plating) pair entered in the drill list when new
int cadif_drill_index(std::int32_t size, std::int32_t plating);
int cadif_write_drill(std::FILE* f, int indent, std::int32_t size, std::int32_t plating);

// ---- library and fonts ----
int cadif_write_library(AppState* app, int indent, std::FILE* f);
int cadif_write_hole_library(AppState* app, int indent, std::FILE* f);
int cadif_write_text_info(AppState* app, int indent, std::FILE* f);
// the text style of a text item, numbered on first use; null without a style
CadStyleName* cadif_text_style(AppState* app, Item* item);

// ---- design objects ----
int cadif_write_signals(AppState* app, int indent, std::FILE* f);
int cadif_write_nets(AppState* app, std::FILE* nets, std::FILE* free_items, std::FILE* components);
int cadif_write_via_components(AppState* app, ListHead* vias, int indent, std::FILE* f);
int cadif_write_pad_components(AppState* app, int indent, std::FILE* f);
int cadif_write_components(AppState* app, int indent, std::FILE* f);
// the items as free items ("NCU" on electrical layers, else "AF"); with
// only_kind, items of that kind alone
int cadif_write_free_items(AppState* app, ListHead* items, const char* prefix, NetRec* net, int signal,
                           int indent, std::FILE* f, int only_kind = 0);
int cadif_write_figure(AppState* app, Item* item, int indent, std::FILE* f);
// the counter-clockwise sweep in degrees from centre-to-start to centre-to-end, 0 <= s < 360
double cadif_sweep(double cx, double cy, double sx, double sy, double ex, double ey);
DbPoint cadif_text_anchor(AppState* app, Item* item, const char* text, const TextStyle& style, DbPoint p1,
                          DbPoint p2);
char* cadif_safe_name(char* name);
int cadif_write(AppState* app, const char* path, std::FILE* f);
