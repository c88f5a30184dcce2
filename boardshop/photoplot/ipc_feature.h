// The IPC-D-350 feature record builders that the aperture definitions and
// the layer writer share (photoplot only).
#pragma once

#include <cstdint>
#include <cstdio>

struct AppState;
struct DbPoint;
struct Item;

// pairs, continuation cards before every second pair from the third on
void ipc_feature_points(AppState* app, std::FILE* file, const DbPoint* pts, int n, int scaled);
// "112" line record: the width field, then fields (layer and net, ten
// characters), the end code field (twelve), the pairs; framed by the scale
// records when the width needs them. 0, or 1 once the file failed.
int ipc_feature_line(AppState* app, std::FILE* file, const DbPoint* pts, int n, std::int32_t width,
                     const char* fields, const char* gcode);
// "512" text record of a text Item with the stroke width, then its text on
// a second card
int ipc_feature_text(AppState* app, std::FILE* file, Item* item, std::int32_t stroke, const char* layer_field);
