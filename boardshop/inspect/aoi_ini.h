// The inspection machine's parameter file camtek.ini in the program folder:
// single keys with their defaults, look-up tables and runtime parameters.
// Read only, and opened afresh by every call.
#pragma once

struct ListHead;

// 1 and the value (kAoiText bytes, at most 79 characters) when found
int aoi_ini_value(const char* section, const char* key, char* value);
// splits a ","-separated text into AoiText entries appended to the list
void aoi_ini_split_list(ListHead* list, const char* text);
// every value line of the section as an AoiPair; digits_only keeps only the
// key's digits; 0 only when an entry could not be stored
int aoi_ini_list(ListHead* list, const char* section, int digits_only);
// the lines after "[Runtime Parameters]" as AoiParams
int aoi_ini_params(ListHead* list, int keep_options);
// machine type 0 "Resolution LUT Artwork", 1 "Resolution LUT Panel"
int aoi_resolution_table(ListHead* list, int machine_type);
int aoi_magnification_table(ListHead* list);
int aoi_calibration_table(ListHead* list);

// Single keys, with their defaults when missing.
int aoi_ini_overlap_x_min();
int aoi_ini_overlap_y_min();
int aoi_ini_frame_width();
int aoi_ini_frame_height();
int aoi_ini_table_height();
int aoi_ini_table_width();
// 0 when missing (the callers then use the new convention, 2)
int aoi_ini_file_convention(char* out);
void aoi_ini_station(char* out);
int aoi_ini_version(char* out);
// the server addresses appended to the list; 0 when missing
int aoi_ini_server_ips(ListHead* list);
int aoi_ini_server_port(char* out);
