// The inspection link's keys in the section "Camtek" of the program's
// settings file: its directories and the defaults of a new job layer, with
// the repair of values that are out of range.
#pragma once

struct ListHead;

// Directories and station keys; buffers hold kPathSize (directories) or
// kAoiText bytes.
void aoi_set_output_dir(char* out);
// with a closing "\"; 0 when missing or empty
int aoi_set_sharename(char* out);
// '0' or '1'
char aoi_set_firstbyte();
void aoi_set_pcbfiles_dir(char* out);
void aoi_set_jobsetup_dir(char* out);
void aoi_set_camtek_dir(char* out);
void aoi_set_def_aoi_set(char* out);
// camtek_aoi_set_1, _2, ... up to the first missing one, as AoiTexts
void aoi_aoi_sets(ListHead* list);

// The inspection server: the address cached once read (camtek_ip_address,
// else the first AOI_Server_IP of the machine file, else empty; setting it
// replaces the cache), the port read at every call (camtek_ip_port, else
// AOI_Server_SocketNum, else empty; kAoiText bytes).
const char* aoi_server_address();
void aoi_server_address_set(const char* text);
void aoi_server_port(char* out);

// Layer defaults.
int aoi_def_machine_type();
int aoi_def_layup();
int aoi_def_polarity();
int aoi_def_rotation();
double aoi_def_etch();
double aoi_def_xstretch();
double aoi_def_ystretch();
int aoi_def_thickness();
// machine type 0 artwork, any other panel
int aoi_def_resolution(int machine_type);
void aoi_def_layer_view(char* out);
void aoi_def_calibration(char* out);
int aoi_def_align_method();

// Writers: store 0 removes the key.
void aoi_def_machine_type_write(int value, int store);
void aoi_def_layup_write(int value, int store);
void aoi_def_polarity_write(int value, int store);
void aoi_def_rotation_write(int value, int store);
void aoi_def_etch_write(double value, int store);
void aoi_def_xstretch_write(double value, int store);
void aoi_def_ystretch_write(double value, int store);
void aoi_def_thickness_write(int value, int store);
void aoi_def_resolution_write(int value, int machine_type, int store);
void aoi_def_layer_view_write(const char* value, int store);
void aoi_def_calibration_write(const char* value, int store);
void aoi_def_align_method_write(int value, int store);
