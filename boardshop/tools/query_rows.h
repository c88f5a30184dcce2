// The query dialog's rows as the query texts write them: one row after the
// other from a first row id, with the value formats the rows share.
#pragma once

#include <cstdint>

#include "plat/types.h"
#include "tools/tools.h"

struct AppState;
struct LayerRec;

struct QryRows {
    AppState* app;
    plat::HWND dialog;
    int row;
    void add(const char* label, const char* value = nullptr) { row = query_row(app, dialog, row, label, value); }
};

// x and y in fixed decimals of the resolution, joined by ":"
void qry_rows_point(QryRows& r, const char* label, std::int32_t x, std::int32_t y);
// up to 7 decimals, trailing zeros removed down to the resolution's
void qry_rows_distance(QryRows& r, const char* label, std::int32_t v);
// "Layer:" and "Layer Type:"; nothing without a layer
void qry_rows_layer_group(QryRows& r, LayerRec* layer);
