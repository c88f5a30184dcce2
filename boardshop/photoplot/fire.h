// Fire 9XXX output shared by its aperture list and layer writer (photoplot
// only): units, the parameter terminator and the blocks of a file's head.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct AppState;
struct Composite;
struct CompositeLayer;
struct LayerRec;
struct ListHead;

// database units in 1/100000 inch (English) or 1/100000 mm (Metric),
// rounded half away from zero
long fire_units(AppState* app, double value);
// "%", the export end-of-block character and a line feed
std::string fire_terminator(AppState* app);
// an aperture's entry from its Items: clear ones before the first dark one
// skipped, the others' primitives with "-" when clear
int fire_ap_custom(AppState* app, std::FILE* file, ListHead* items, int index);
// "APR", every used aperture's entry, "EOA"; 0 or 1
int fire_write_apr(AppState* app, std::FILE* stream);
// marks used the apertures the layer's strokes are written with although
// they carry a width of their own (the used flags leave those out), so
// that the aperture list defines every D-code the body selects
void fire_mark_stroke_apertures(AppState* app, LayerRec* layer);
// the parameter block; next_name empty for none ("-")
int fire_write_params(AppState* app, std::FILE* stream, LayerRec* layer, int image_polarity, int address,
                      double x_scale, double y_scale, const int* polygon_dcodes, int base_polarity,
                      const char* file_name, const char* next_name, int composite);
// the chain file of the entry after `current`, without directory: 1, or 0
// with "-" when none follows
int fire_next_name(Composite* composite, CompositeLayer* current, std::string* out);
// mode 2: the layer's design as a Fire file of its own (".sNN" beside the
// layer's or composite's file) and one subfigure registered per quarter
// turn met among the step images; 0 or 1 after its message
int fire_write_subfigures(AppState* app, int composite, LayerRec* layer, std::FILE* log);
// the export log the chain writers add their files to (null: none)
void fire_set_export_log(std::FILE* log);
// the stream a Fire layer begun on `stream` ended on (a vent chain moves
// it to its last file); `stream` itself for any other
std::FILE* fire_end_stream(std::FILE* stream);
