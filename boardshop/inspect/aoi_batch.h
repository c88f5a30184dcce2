// Output of every layer of the current job with its job notices, and the
// batch command that reads a job file and writes it without a dialog.
#pragma once

struct AppState;

// Every layer of the current job in list order, numbered from 1; after each
// the notice (quiet) when the server and port are set and send is 1; after
// the first failed notice the later ones only go to flag files. 1 when every
// layer was written (or the job has none), 0 at the first layer that failed.
int aoi_output_all_layers(AppState* app, int send, const char* aoi_set);
// "camtek_batch@" send, version, job file name: the job file read, its design
// opened, every layer written (AOI set "2v20" for version 0, else "2v50").
// 1 when done; a failure says why in an error box (a batch run exits 1).
int aoi_cmd_batch(AppState* app, int send, int version, const char* name);
