// What the line tools of this folder share: their pick filters.
#pragma once

struct AppState;
struct SelectionFilter;

// only drawn lines (and arcs with arcs set), on nets and off them
void lines_filter_kinds(AppState* app, SelectionFilter* filter, int arcs);
// the layers that are on, without the NC data layers
void lines_filter_shown_layers(AppState* app, SelectionFilter* filter);
