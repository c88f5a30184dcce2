// The Tango PRO / ACCEL EDA import: the context one run shares between its
// readers (module-wide, made empty at the start of the run and released at
// its end), and the readers of the file header and the layer definitions.
// Private to cadx/.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "display/text/text_style.h"
#include "model/cad_run.h"

struct AccelReader;
struct AppState;
struct Component;
struct FootprintDef;
struct Item;
struct LayerRec;
struct LibList;
struct ListHead;
struct NetRec;
struct Padstack;

// A text style of the library.
constexpr int kTangoStyleNameBytes = 32;
struct TangoTextStyle {
    char name[kTangoStyleNameBytes];  // at most 31 characters
    std::int32_t stroke_aperture;     // a Round aperture of the stroke width
    std::int32_t height;              // database units
    FontRec* font;
    TangoTextStyle* next;
};

// A merged footprint made for a component footprint placed with another
// pattern; reused for every later placement of the same pair.
struct TangoFootprintPair {
    FootprintDef* component;
    FootprintDef* pattern;
    FootprintDef* merged;
    TangoFootprintPair* next;
};

struct TangoImport {
    AppState* app;                 // of the run
    AccelReader* reader;
    std::int32_t plane_clearance;  // database units; 127,000 until the header sets it
    CadListHead layer_map;         // CadLayerMapEntry, one per layer definition
    CadListHead pad_styles;        // CadStyle
    CadListHead via_styles;        // CadStyle
    CadFpNameList patterns;
    CadFpNameList comp_defs;
    std::int32_t pattern_counter;  // of the generated names "Tango%ld"
    std::int32_t part_counter;
    std::int32_t pour_flag;        // a copper pour had no fill
    // the design header's relative origin: where the design's origin lies
    // in the file's coordinates; the design is moved back by it at the end
    std::int32_t has_origin;
    std::int32_t origin_x, origin_y;
    TangoTextStyle* text_styles;   // newest first
    TextStyle text_template;       // every text starts from it: the current style, lower left
    LibList* pattern_list;         // the footprints of the file's patterns, dropped at the end
    std::vector<int> custom_thermals;  // aperture-table indexes of thermals built as custom apertures
    TangoFootprintPair* pairs;     // the merged-footprint cache
    CadRefdesIndex* parts;         // the design's parts by designator, made at the first lookup
    // the numeric pad numbers of the pins of a footprint or component, in pin-list order
    std::map<const void*, std::vector<long>> pad_numbers;
    // the components the netlist made, with the line of their "COMPINST",
    // and those a placement of the design has placed
    std::map<const Component*, std::int32_t> instances;
    std::set<const Component*> placed;
    char title[80];                // of the meter: by the header word
    // progress
    long size;                     // of the file, in characters
    long step;                     // a twentieth of it
    long done;
    std::int32_t meter_closed;
};
extern TangoImport g_tango;

// Empties the context's lists and the CAD helpers' name maps and field list
// for a new run (the reader stays); the counters and flags start at 0 and
// the text template is the state's current text style, justified lower left.
void tango_context_reset(AppState* app);
// Releases the reader and every list of the context.
void tango_free_context();

// The "ASCIIHEADER" object: the file unit (the reader's and the design's)
// and the plane clearance; 0, or 1 at the end of the file.
int tango_read_header(AccelReader* reader, std::int32_t* plane_clearance);
// One "LAYERDEF": the design layer n - 1 takes the type and the name, a plane
// its net, and the layer map an entry; 0, 1 after message 240, 2 when memory
// runs out.
int tango_read_layer_def(AccelReader* reader);
// The net of that name, made when missing; message 24 when neither works.
NetRec* tango_find_or_add_net(AppState* app, const char* name);
// The design layer of a layer number the file refers to at the line (a
// "LAYERNUMREF" of the named object): null for any number when the file
// defines no layer; 1, with the fault noted, for a number that no
// "LAYERDEF" of a file that defines its layers gives (the definition lost).
int tango_layer_ref(AccelReader* reader, std::int32_t number, std::int32_t line, const char* owner, LayerRec** layer);
// 1, with the fault noted, when a component of the netlist has no placement
// in the design (the placement lost).
int tango_check_placements(AccelReader* reader);
// An object the reader of the container passes over: 1, with the fault
// noted, when it is one that carries geometry, pads, vias, placements,
// points or connections (a misplaced one, which the container has no place
// for: a line moved out of its object); else it is skipped to its end (1 at
// the end of the file). tango_misplaced only tells, skipping nothing.
int tango_pass_over(AccelReader* reader, int object, int container);
bool tango_misplaced(AccelReader* reader, int object, int container);
// A quoted net name made to fit the net's name field, found or made; 1 when
// there is no name or no net.
int tango_read_net_name(AccelReader* reader, NetRec** net);

// The meter over the stream: its size learnt, rewound, opened at 0 %.
void tango_progress_start(std::FILE* stream, const char* title, std::int32_t* closed);
// Moves the meter on every twentieth of the file; 9 when Cancel was pressed.
int tango_progress_step(AccelReader* reader, int* status);

// ---- drawn objects of layer contents: each 0, 1 after an error message, 2
// when an item cannot be made ----
// degrees brought into 0..360 (360 itself stays)
double tango_angle_range(double degrees);
// mirrored about the vertical through the points' box centre
void tango_mirror_vertices(ListHead* vertices);
// A polygon item {layer, no D-code, flag 1, width 0} of the vertices turned to
// the orientation (1 or -1), in the owner's item list or the given one; null
// (the vertices freed) when they enclose no area.
Item* tango_add_polygon(AppState* app, ListHead* list, int orientation, NetRec* owner, ListHead* vertices,
                        LayerRec* layer, int subtype, int indexed);
// A point list, mirrored when flipped and closed, with the net it names;
// 13 (no list) when it encloses no area.
int tango_read_vertices(AccelReader* reader, ListHead** vertices, NetRec** net);
int tango_read_poly(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed, Item** made);
int tango_read_line(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed);
int tango_read_arc(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed);

// ---- text styles, texts and fields ----
// One "TEXTSTYLEDEF", read to its end; 0, 1 after a message, 2 out of memory.
int tango_read_text_style(AccelReader* reader);
// the style of exactly that name; null when none
TangoTextStyle* tango_find_text_style(const char* name);
void tango_text_styles_free();
// the justification code of a keyword; -1 for a keyword that is none
int tango_justify_code(int keyword);
// A text item at (x, y) in the given list from the style copy: the text
// style's font, height and stroke aperture; "\r\n" breaks lines.
int tango_make_text(AppState* app, std::int32_t x, std::int32_t y, const char* text, TangoTextStyle* text_style,
                    TextStyle* style, ListHead* list, LayerRec* layer, int justify, int mirrored, double rotation,
                    int line, int indexed);
int tango_read_text(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed);
// the text a field shows (one buffer, overwritten by the next call)
const char* tango_field_value(const char* name);
int tango_read_field(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed);

// ---- attributes and plane areas ----
// An "ATTR": with "ISVISIBLE" true, the text of the attribute named "RefDes"
// (list 1, label 1) or "Type" (list 2, label 2) replaces that list's items,
// placed in the frame of a component of that rotation and mirror mode.
int tango_read_attr(AccelReader* reader, const char* label1, const char* label2, ListHead* list1, ListHead* list2,
                    double rotation, int mirror_mode, LayerRec* layer);
// A "PLANEOBJ" of a negative plane layer: a plane-area polygon of its net and
// a line along its border.
int tango_read_plane_obj(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed);
// A "DIMENSION": the drawn objects of its dimension-line, extension-line and
// text graphics.
int tango_read_dimension(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed);

// ---- the driver (tango_import.cpp) ----
// The whole file read before the import touches the design: the header
// word, objects that close, numbers within range and a PCB design; 0 with
// the fault noted. The stream is rewound.
struct ImportFault;
int tango_check_whole(AppState* app, std::FILE* stream, ImportFault* fault);
// Both passes over the stream and the end processing: 0, 1 error, 9 cancelled.
int tango_import_stream(AppState* app, int flag, std::FILE* stream);
// The plane layers' areas over the design's extents, with the other nets'
// plane areas as voids.
int tango_plane_areas(AppState* app);
// Clearance pads on the plane layers for vias and pins not on the plane's net.
int tango_plane_clearances(AppState* app, std::int32_t clearance);
// The first plane area of the layer holding the point; null when none.
Item* tango_plane_area_at(LayerRec* layer, std::int32_t x, std::int32_t y);
// The padstack with a Round clearance pad of drill + clearance on the layer,
// or itself where it has a standard thermal there.
Padstack* tango_clearance_padstack(AppState* app, Padstack* padstack, LayerRec* layer, std::int32_t clearance,
                                   CadListHead* styles);
// 1 when the index is a thermal built as a custom aperture
int tango_is_custom_thermal(int index);
void tango_add_custom_thermal(int index);

// ---- the library (tango_library.cpp) ----
int tango_read_library(AccelReader* reader, CadFpNameList* patterns, CadFpNameList* comp_defs);
// a pad style (PADSHAPE, PADSHAPETYPE, 'P', pad styles) or a via style
int tango_read_style(AccelReader* reader, int shape_object, int shapetype_object, char prefix, CadListHead* list);
int tango_read_shape(AccelReader* reader, int shapetype_object, int span, std::int32_t start, std::int32_t end,
                     Padstack* templ);
int tango_read_pattern_def(AccelReader* reader, LibList* footprints, CadFpNameList* patterns);
int tango_read_pattern_pads(AccelReader* reader, FootprintDef* footprint);
int tango_read_comp_def(AccelReader* reader, LibList* parts, CadFpNameList* patterns, CadFpNameList* comp_defs);
// the padstack turned and mirrored (mirror 0, 1, or 2 for a flipped side)
Padstack* tango_padstack_variant(AppState* app, Padstack* padstack, double rotation, int mirror);
// the aperture turned and mirrored; the index itself when it is no aperture
int tango_aperture_variant(AppState* app, int index, double rotation, int mirror);
// the numeric pad numbers of a footprint's or component's pins
std::vector<long>& tango_pad_numbers(const void* owner);
// the pin of the list at the position whose pad number is n; null when none
CompPin* tango_pin_of_number(ListHead* pins, const void* owner, long number);

// ---- layer contents (tango_contents.cpp) ----
int tango_read_layer_contents(AccelReader* reader, ListHead* list, ListHead* refdes, ListHead* devices,
                              int* has_refpoint, DbPoint* refpoint, int indexed);
int tango_read_copper_pour(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed);
int tango_read_copper_pour95(AccelReader* reader, ListHead* list, LayerRec* layer, int indexed);

// ---- netlist and placement (tango_design.cpp) ----
int tango_read_netlist(AccelReader* reader, CadFpNameList* comp_defs);
int tango_read_net(AccelReader* reader);
int tango_read_pcb_design(AccelReader* reader, CadFpNameList* patterns);
int tango_read_design_multilayer(AccelReader* reader, CadFpNameList* patterns);
int tango_read_pattern_instance(AccelReader* reader, CadFpNameList* patterns);
int tango_place_pad_or_via(AccelReader* reader, CadStyle* style);
FootprintDef* tango_merge_footprint(AppState* app, Component* component, FootprintDef* pattern);
void tango_rotate_component_pins(AppState* app, Component* component, double rotation, int side);
