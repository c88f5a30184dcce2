// The inspection parameter file of a layer's data directory.
#pragma once

struct AoiLayer;

// writes INF.DAT (or INF.<layer> under the old convention) into the output
// state's directory; 1 when the whole file was written
int aoi_write_inf(const AoiLayer* layer, const char* job_name);
