// A new job made from the open design: one job layer per inspected design
// layer or composite with the default set-up, after the check that the
// board fits the machine's inspection table.
#pragma once

struct AoiJob;
struct AoiLayer;
struct AppState;
struct Composite;

// the layer number of the composite's first entry that names one; -1 for none
int aoi_comp_first_member(Composite* c);

// design layers, less the NC data layers outside composites, plus 1 less
// the members for each composite
int aoi_job_layer_count(AppState* app);
// 1 when the board fits the table in the orientation written (rotation code)
int aoi_table_fit(AppState* app, int* orientation);
// the job's orientation that new layers get
int aoi_job_orientation();
int aoi_layer_defaults(AppState* app, AoiLayer* layer, int count, int number, int design_layer, int is_composite,
                       int composite);
// scan area 1 over all data of the design, tiled
int aoi_scan_area_whole_board(AppState* app, AoiLayer* layer);
int aoi_job_refresh_layers(AppState* app, AoiJob* job);
