// Photoplot output and data conversion: Gerber and IPC-D-350 output, drill
// creation from padstacks, output devices, aperture-list conversion and
// archives, as the frame's commands and macro commands reach them.
#pragma once

#include <cstdint>
#include <cstdio>

// Records of the frame.
struct AppState;

// writes the Gerber export; step_repeat 1 when the panel has a step image
int gbr_export_sr274x(AppState* app, int a1, int a2, const char* file_name,
                      int step_repeat);
// program name, version, build and date in a shared buffer
const char* out_version_line(AppState* app);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// command 170
int cmd_file_setup_drill_machine(AppState* app);
// command 169
int cmd_file_setup_mill_machine(AppState* app);
// command 168
int cmd_file_setup_photoplotter(AppState* app);
// command 167
int cmd_panel_file_setup_film_box(AppState* app);
// commands 130, 136
int gbr_export(AppState* app);
// macro command 10469
int mc_10469(AppState* app, int output);
// macro command 10471
int mc_10471(AppState* app, int a1);
// macro command 10472
int mc_10472(AppState* app, int a1);
// macro command 10473
int mc_10473(AppState* app, int output, int a1, int a2);
// macro command 10474
int mc_10474(AppState* app, int output);
// macro command 10477
int mc_10477(AppState* app, const char* text);
// macro command 10478
int mc_10478(AppState* app);
// macro command 10479
int mc_10479(AppState* app, int a1);
// macro command 10489
int mc_export_filmsize(AppState* app, int a1);
// macro command 10382
int mc_export_swapaxes(AppState* app, int a1);
// macro command 10361
int mc_load_aperfile(AppState* app, const char* text);
// macro command 10362
int mc_merge_aperfile(AppState* app, const char* text, int merge);
// macro command 10183
int mc_mill_out(AppState* app, int a1, const char* text, int panel);
// macro command 10781
int mc_nc_exp_drill_atc(AppState* app, int a1);
// macro command 10779
int mc_nc_exp_drill_detect(AppState* app, int a1);
// macro command 10789
int mc_nc_exp_drill_Exc_decimals(AppState* app, int a1);
// macro command 11187
int mc_nc_exp_drill_Exc_toolingoffset(AppState* app, int a1);
// macro command 10783
int mc_nc_exp_drilltool_infeed(AppState* app, int a1);
// macro command 10793
int mc_nc_exp_drilltool_MaxHits(AppState* app, int a1);
// macro command 10785
int mc_nc_exp_drilltool_retract(AppState* app, int a1);
// macro command 10787
int mc_nc_exp_drilltool_RPMs(AppState* app, int a1);
// macro command 10782
int mc_nc_exp_mill_atc(AppState* app, int a1);
// macro command 10780
int mc_nc_exp_mill_detect(AppState* app, int a1);
// macro command 10790
int mc_nc_exp_mill_Exc_decimals(AppState* app, int a1);
// macro command 11188
int mc_nc_exp_mill_Exc_toolingoffset(AppState* app, int a1);
// macro command 10792
int mc_nc_exp_mill_IncludeDrills(AppState* app, int a1);
// macro command 10791
int mc_nc_exp_mill_SM_feedrate(AppState* app, int a1);
// macro command 10784
int mc_nc_exp_milltool_infeed(AppState* app, int a1);
// macro command 10786
int mc_nc_exp_milltool_retract(AppState* app, int a1);
// macro command 10788
int mc_nc_exp_milltool_RPMs(AppState* app, int a1);
// macro command 10797
int mc_nc_exp_nc_SR_order(AppState* app, int a1);
// macro command 10798
int mc_nc_exp_nc_use_SR(AppState* app, int a1);
// macro command 10460
int mc_nc_set_generate_header(AppState* app, int output, int a1);
// macro command 10458
int mc_nc_set_generate_tools(AppState* app, int output, int a1);
// macro command 10210
int mc_nc_set_header_file(AppState* app, int output, const char* text);
// macro command 10916
int mc_nc_set_t00(AppState* app, int output, int a1);
// macro command 10456
int mc_nc_set_tool_file(AppState* app, int output, const char* text);
// macro command 10454
int mc_nc_set_trailer_file(AppState* app, int output, const char* text);
// macro command 10914
int mc_nc_set_version(AppState* app, int output, int a1);
// macro command 10054
int mc_save_gapfile(AppState* app, const char* text);
// macro command 10360
int mc_set_arlfile(const char* text);
// macro command 10307
int mc_set_plotsteprepeat(AppState* app, int a1);
// commands 137, 138
int nc_export(AppState* app, int arg);

// ---- RS-274-X aperture definitions and aperture macros ----
struct ListHead;
// One entry of the aperture-macro name registry; newest first.
struct MacroNameRec {
    MacroNameRec* next;
    std::int32_t flag;    // 1 registered without a source name
    char source[33];      // the aperture's own name, at most 32 characters
    char macro[33];       // the name written after %AM
};
// The registry of the macros written to one RS-274-X file's aperture list,
// with the list's macro-length warning switch.
struct GbrMacroCtx {
    MacroNameRec* first;
    std::int32_t length_warning;  // 1 while the 4096-character warning shows
};
// A new empty registry with the warning on; null when memory runs out.
GbrMacroCtx* am_registry_new();
void am_registry_free(GbrMacroCtx* registry);
void am_register(const char* source, const char* macro, int flag, GbrMacroCtx* registry);
MacroNameRec* am_find_source(GbrMacroCtx* registry, const char* source);
MacroNameRec* am_find_macro(GbrMacroCtx* registry, const char* macro);
// out: 33 bytes
void am_macro_name(AppState* app, const char* source, char* out, GbrMacroCtx* registry);
// name: 33 bytes; changed in place until no entry has it
void am_make_unique(GbrMacroCtx* registry, char* name);
void am_ensure_unique(char* name, GbrMacroCtx* registry);
// the macro of an Item list; 0, or the length check's answer; a failed write
// stores its code in *error, and nothing is written while *error is set
int am_write_custom(AppState* app, std::FILE* stream, ListHead* items, const char* source,
                    const char* macro, GbrMacroCtx* registry, int* error);
// Macros of the special shapes, each written once per name (registered
// without a source name); 0. error: the list's shared error word.
int am_write_thermal(AppState* app, std::FILE* stream, std::int32_t outer, std::int32_t inner, std::int32_t gap,
                     double rotation, const char* macro, GbrMacroCtx* registry, int* error);
// out: 33 bytes, "TARGET" and the size in thousandths of the output unit
void am_target_name(AppState* app, std::int32_t size, char* out);
int am_write_target(AppState* app, std::FILE* stream, std::int32_t size, const char* macro, GbrMacroCtx* registry,
                    int* error);
int am_write_moire(AppState* app, std::FILE* stream, std::int32_t outer, std::int32_t ring_width,
                   std::int32_t ring_gap, int ring_count, std::int32_t hair_width, std::int32_t hair_length,
                   double rotation, const char* macro, GbrMacroCtx* registry, int* error);
// Standard aperture-definition texts in the output unit; each returns buffer.
char* ad_round_text(AppState* app, std::int32_t diameter, char* buffer);
char* ad_donut_text(AppState* app, std::int32_t outer, std::int32_t inner, char* buffer);
char* ad_rect_text(AppState* app, std::int32_t x_size, std::int32_t y_size, char* buffer);
char* ad_oblong_text(AppState* app, std::int32_t x_size, std::int32_t y_size, char* buffer);
char* ad_octagon_text(AppState* app, std::int32_t size, char* buffer);
// database units in the RS-274-X output unit (inches or millimetres)
double gbr_output_value(AppState* app, double value);
// reports a failed write of a photoplot output file; the code to return
int gbr_write_error(int code);
inline char* gbr_ad_circle(AppState* app, std::int32_t diameter, char* buffer)
{
    return ad_round_text(app, diameter, buffer);
}
inline char* gbr_ad_rect(AppState* app, std::int32_t x_size, std::int32_t y_size, char* buffer)
{
    return ad_rect_text(app, x_size, y_size, buffer);
}
inline char* gbr_ad_donut(AppState* app, std::int32_t outer, std::int32_t inner, char* buffer)
{
    return ad_donut_text(app, outer, inner, buffer);
}
inline char* gbr_ad_obround(AppState* app, std::int32_t x_size, std::int32_t y_size, char* buffer)
{
    return ad_oblong_text(app, x_size, y_size, buffer);
}
inline char* gbr_ad_octagon(AppState* app, std::int32_t size, char* buffer)
{
    return ad_octagon_text(app, size, buffer);
}
inline void gbr_macro_name_register(char* name, GbrMacroCtx* registry)
{
    am_ensure_unique(name, registry);
}
inline int gbr_macro_write(AppState* app, std::FILE* stream, ListHead* items, int, const char* name,
                           GbrMacroCtx* registry, int* error)
{
    return am_write_custom(app, stream, items, nullptr, name, registry, error);
}

// ---- Embedded aperture list entries and IPC-D-350 aperture records ----
struct Ipc350Writer;
int gbr_apr_entry_items(AppState* app, std::FILE* file, ListHead* items, int index);
int apr_write_circle(AppState* app, std::FILE* file, std::int32_t diameter, int index);
int apr_write_square(AppState* app, std::FILE* file, std::int32_t side, int index);
int apr_write_rect(AppState* app, std::FILE* file, std::int32_t x_size, std::int32_t y_size, int index);
int apr_write_rect_rounded(AppState* app, std::FILE* file, std::int32_t width, std::int32_t height,
                           std::int32_t radius, int upper_left, int upper_right, int lower_left,
                           int lower_right, int index);
int ipc350_write_items(Ipc350Writer* writer, ListHead* items, int w1, int w2, int w3);
int ipc350_write_rect(Ipc350Writer* writer, int w2, int w3, std::int32_t x_size, std::int32_t y_size);
int apr_write_oblong(AppState* app, std::FILE* file, std::int32_t x_size, std::int32_t y_size, int index);
int apr_write_octagon(AppState* app, std::FILE* file, std::int32_t width, int index);
int ipc350_write_oblong(Ipc350Writer* writer, int w2, int w3, std::int32_t width, std::int32_t height);
int ipc350_write_octagon(Ipc350Writer* writer, int w2, int w3, std::int32_t width);
int apr_write_donut(AppState* app, std::FILE* file, std::int32_t outer, std::int32_t inner, int index);
int ipc350_write_donut(Ipc350Writer* writer, int w2, int w3, std::int32_t outer, std::int32_t inner);
// angle: the first gap's direction in degrees
int apr_write_thermal(AppState* app, std::FILE* file, std::int32_t outer, std::int32_t inner, std::int32_t gap,
                      double angle, int index);
int ipc350_write_thermal(Ipc350Writer* writer, int w2, int w3, std::int32_t outer, std::int32_t inner);
int apr_write_target(AppState* app, std::FILE* file, std::int32_t size, int index);
int ipc350_write_target(Ipc350Writer* writer, int w2, int w3, std::int32_t size);
