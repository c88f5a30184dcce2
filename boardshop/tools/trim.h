// Trim: the trimmer a trim command draws and the cutting of line items
// against it (tools/trim.cpp).
#pragma once

#include <cstdint>

#include "model/model.h"

struct AppState;
struct Item;
struct ListHead;

// The trimmer: a polyline (its vertex list), a circle or an arc.
enum TrimKind { kTrimNone = 0, kTrimLine = 1, kTrimCircle = 2, kTrimArc = 3 };
struct Trimmer {
    int kind;
    ListHead* line;           // kTrimLine: the polyline's vertices
    std::int32_t cx, cy, r;   // kTrimCircle
    ArcGeom arc;              // kTrimArc, counter-clockwise from start to end
};

// 1 when the search box (pick square or window) neither crosses the
// trimmer nor holds it whole
int trim_box_clear_of_trimmer(const Trimmer* trimmer, const Box* box);
// Cuts the segment references of one line item (reference kind 10, their
// start vertices naming the segments) against the trimmer: each selected
// segment loses the stretch between two crossings (or a crossing and its
// end) that meets the search box, and the line is split there into new
// items with the same attributes, list and owner (one undo step). The
// references are released. 1 when the item was trimmed.
int trim_item_segments(AppState* app, const Trimmer* trimmer, Item* line, ListHead* segments, const Box* box);
// Commands 360 (line trimmer), 361 (circle), 362 (centre-angle arc), 363
// (3-point arc) and 364 (2-point arc): one handler, events of the command
// switch.
int trim_command(AppState* app, int x, int y, int event);
// the running command's trimmer (tests); null when none runs
const Trimmer* trim_current_trimmer();
