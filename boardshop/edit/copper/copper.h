// Copper area within edit/: one computation's request, the drill sums and
// the computations (edit/copper/copper_area.cpp, copper_commands.cpp).
#pragma once

#include <cstdint>

struct AppState;
struct Padstack;

constexpr int kCopperFileChars = 264;  // 260 characters and the terminator, with room

struct CopperRequest {
    std::int32_t resolution;  // pixel size, database units
    std::int32_t side;        // scan box side, database units
    std::int32_t thickness;   // board thickness, database units
    std::int32_t drill;       // 1: with the copper in plated holes
    std::int32_t images;      // step images (panel computation), else 0
    std::int32_t mode;        // 0 show, 1 save, 2 print
    char file[kCopperFileChars];
};

// Results of a computation: 0 done (or nothing to report), 1 the report
// could not be written or printed (already reported), 2 no memory, 9
// cancelled.
int copper_compute(AppState* app, const CopperRequest* req);
int panelcopper_compute(AppState* app, const CopperRequest* req);
// drill sums in thousands of database units
long long copper_drill_sum(AppState* app);
long long panelcopper_drill_sum(AppState* app);
long long copper_path_drill_sum(std::int32_t tool_size, long hits);
long long copper_pin_drill(AppState* app, Padstack* padstack);
void copper_set_last_total(double total);
