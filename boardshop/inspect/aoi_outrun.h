// The output run: the chosen layers of a private copy of the current job
// written and announced to the inspection server (or queued for resending).
#pragma once

struct AppState;

// Runs over the copy SEL_LAYER_INSPECT made, then frees it. 1 when every
// layer was written and every notice tried was delivered (or queued after
// the user chose to go on without the network), else 0.
int aoi_output_run(AppState* app);
// the run's choices as the last OK of SEL_LAYER_INSPECT left them
int aoi_output_notify();
const char* aoi_output_aoi_set();
// back to the state of a new program run
void aoi_output_reset_for_test();
