// The Tango PRO / ACCEL EDA import: the context one run shares between its
// readers (module-wide, made empty at the start of the run and released at
// its end), and the readers of the file header and the layer definitions.
// Private to cadx/.
#pragma once

#include <cstdint>
#include <cstdio>

#include "display/text/text_style.h"
#include "model/cad_run.h"

struct AccelReader;
struct AppState;
struct Item;
struct LayerRec;
struct ListHead;
struct NetRec;

// A text style of the library.
constexpr int kTangoStyleNameBytes = 32;
struct TangoTextStyle {
    char name[kTangoStyleNameBytes];  // at most 31 characters
    std::int32_t stroke_aperture;     // a Round aperture of the stroke width
    std::int32_t height;              // database units
    FontRec* font;
    TangoTextStyle* next;
};

struct TangoImport {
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
    TangoTextStyle* text_styles;   // newest first
    TextStyle text_template;       // every text starts from it: the current style, lower left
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
