// The explode engine's own records, shared by explode.cpp and
// explode_custom.cpp: the custom-geometry cache of one run.
#pragma once

struct AppState;
struct CapRec;
struct ListHead;
struct PadNode;

// One custom aperture's geometry as one run places it: its own list
// (owned 0) or a list made for the run (owned 1, deleted at the end).
struct ExplCustomEntry {
    CapRec* cap;
    int owned;
    ListHead* items;
    ExplCustomEntry* next;
};
struct ExplCustomCache {
    ExplCustomEntry* first;
};

// Places the geometry of a custom flash at the pad (step D of the engine):
// 1 when the pad may go (something was placed, or its geometry is empty);
// *unfilled set when a polygon could not be vector filled with fill.
int expl_custom_flash(AppState* app, PadNode* pad, int fill, int* unfilled, ExplCustomCache* cache);
// the run's cache freed with recording suspended
void expl_custom_cache_free(AppState* app, ExplCustomCache* cache);
