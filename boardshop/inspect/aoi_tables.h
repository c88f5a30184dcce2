// The machine tables of an inspection job set-up or batch run: the mode's
// current job and the working data of the layer set-up, made together and
// freed together.
#pragma once

struct AoiLayer;
struct AoiRegPin;
struct ListHead;

// Begins the inspection mode (a new current job) and makes the working
// data; 1 only when all was made. Remembers FRAME_WIDTH x FRAME_HEIGHT as
// the frames' pixel count in every case.
int aoi_tables_load();
// ends the mode and frees the working data
void aoi_tables_free();

// The working data while the tables are loaded (null otherwise).
struct AoiSetupData {
    AoiLayer* layer;            // working copy of the layer being set up
    AoiRegPin* pin;             // the registration pin mode's working position
    ListHead* areas;            // AoiScanArea: the areas the definition modes edit
    ListHead* undo;             // the definition modes' undo list
    ListHead* done;             // and its two histories
    ListHead* undone;
    ListHead* resolutions;      // AoiPair {magnification number, text shown}
    ListHead* calibrations;     // AoiPair {calibration key, text shown}
};
AoiSetupData* aoi_setup_data();
