// Layer inspection parameters: their text forms, resolution and calibration
// looked up in the machine's tables, the layer-pair rule, the default
// settings and the job-wide machine type and lay-up.
#pragma once

struct AoiJob;
struct AoiLayer;

const char* aoi_layer_rotation_text(const AoiLayer* layer);
const char* aoi_layer_mirror_text(const AoiLayer* layer);
// The others write into an 80-byte buffer, empty for a missing layer.
void aoi_layer_layup_text(const AoiLayer* layer, char* out);
void aoi_layer_machine_type_text(const AoiLayer* layer, char* out);
void aoi_layer_polarity_text(const AoiLayer* layer, char* out);
void aoi_layer_etch_text(const AoiLayer* layer, char* out);
void aoi_layer_xstretch_text(const AoiLayer* layer, char* out);
void aoi_layer_ystretch_text(const AoiLayer* layer, char* out);
void aoi_layer_tolerance_text(const AoiLayer* layer, char* out);
void aoi_layer_pair_text(const AoiLayer* layer, char* out);
void aoi_layer_thickness_text(const AoiLayer* layer, char* out);
// the registration pin in mils, "x:y"
void aoi_layer_pin_text(const AoiLayer* layer, char* out);
void aoi_layer_calibration_value(const AoiLayer* layer, char* out);
// dots per inch (400 when unknown); out the mils per dot, "%f"
int aoi_layer_dpi(const AoiLayer* layer, char* out);
// "MAG_n,label,dpi(dpi),mpd(mpd)"
void aoi_layer_mag_text(const AoiLayer* layer, char* out);

void aoi_layer_parse_rotation(AoiLayer* layer, const char* text);
void aoi_layer_parse_mirror(AoiLayer* layer, const char* text);
// Setters that tile the layer's scan areas again; 0 when a tiling failed.
int aoi_layer_set_rotation_text(AoiLayer* layer, const char* text);
int aoi_layer_set_mirror_text(AoiLayer* layer, const char* text);
int aoi_layer_set_resolution_retile(AoiLayer* layer, int number);
// tiles every scan area again; new_origins after a change of orientation
int aoi_layer_retile(AoiLayer* layer, int new_origins);

void aoi_layer_default_pair(AoiLayer* layer);
int aoi_job_apply_defaults(AoiJob* job);
int aoi_job_set_machine_type(AoiJob* job, int type);
void aoi_job_set_layup(AoiJob* job, int layup);
