// Photoplot output and data conversion: Gerber and IPC-D-350 output, drill
// creation from padstacks, output devices, aperture-list conversion and
// archives, as the frame's commands and macro commands reach them.
#pragma once

#include <cstdint>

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
