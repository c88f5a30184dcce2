// Teardrop geometry: where a line crosses a pad's outline, the flash size of
// a pad teardrop there and the V-shaped pieces of a line teardrop. Private
// to the teardrop tools.
#pragma once

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "model/model.h"

struct AppState;
struct Item;
struct LayerRec;
struct ListHead;
struct PadLocGroup;
struct PadNode;

// A line segment crossing a pad's outline: P on the outline, Q the end of
// the segment outside the pad.
struct TdHit {
    TdHit* next;
    std::int32_t x, y;  // the pad's position
    PadLocGroup* group;  // its aperture and half sizes
    DbPoint p;
    DbPoint q;
};

// The crossings of segment a-b with the pad at (x, y) of the group: a
// Square or Rectangle its box, a Round the circle of half its X size, other
// shapes none. One crossing with one end inside gives one hit (Q the other
// end), two crossings two hits (each with the end on its side). Fills out
// (room for two, next left null) and returns the count.
int td_segment_hits(PadLocGroup* group, std::int32_t x, std::int32_t y, DbPoint a, DbPoint b, TdHit* out);

// The diameter of the round flash of a pad teardrop at the hit for a line of
// half width hw; 0 when it does not fit along a rectangle's edge.
std::int32_t td_pad_diameter(const TdHit& hit, std::int32_t hw);

// The fan of line teardrop pieces: the factor k (× 100) of each piece for
// the multiplier m (× 100), in order, the last always m. Returns the count
// (room for out_room).
int td_fan(const TdHit& hit, int m, int* out, int out_room);

// One piece of a line teardrop at factor k (× 100) for a line of half
// width hw: its points into out (room for three). Returns the point count
// (2 or 3), 0 when the piece cannot be made, -1 when nothing is to be made
// but the piece counts as made (a rectangle's hit on no edge or at a corner).
int td_piece(const TdHit& hit, std::int32_t hw, int k, DbPoint* out);

// ---- the engine ------------------------------------------------------------

// teardrop pads and the vertices of teardrop lines carry this mark
constexpr int kTdMark = 0x40;

// One run's lists: what the DRC refused (deleted by td_finish), the new lines
// without a net (kept out of the design until the run succeeds), the report.
struct TdRun {
    std::FILE* report = nullptr;
    int warnings = 0;
    std::vector<std::pair<PadNode*, ListHead*>> rejected_pads;
    std::vector<std::pair<Item*, ListHead*>> rejected_lines;
    ListHead* loose_lines = nullptr;  // made with recording suspended
    std::vector<DbPoint> points;      // one line's vertices
};

// Deletes the marked lines and pads of the layer that touch a pad of the
// index. Returns 0.
int td_delete_old(AppState* app, PadLocGroup* groups, LayerRec* layer, TdRun* run);
// Adds teardrops (mode 1 pads, 3 nothing, else lines with multiplier m × 100)
// where the layer's unmarked lines enter a pad of the index; drc 1 tests every
// new object. done counts the lines handled against total, the meter moving
// every step lines (every line for 0). 0, 2 out of memory, 9 cancelled.
int td_make_layer(AppState* app, PadLocGroup* groups, LayerRec* layer, TdRun* run, int m, int drc, long* done,
                  long total, long step, int mode);
// deletes what the DRC refused, with recording suspended
void td_finish(AppState* app, TdRun* run);
