// The inspection job set-up: how the view is turned to a layer's machine
// orientation while a definition mode runs, and turned back after it.
#pragma once

struct AppState;
struct AoiLayer;

// starts the view commands that show the layer as the machine sees it
void aoi_view_for_layer(AppState* app, const AoiLayer* layer);
// no rotation, front side, drawing redrawn
void aoi_view_reset(AppState* app);
