// NC data records as the display reads them: NC paths and their locations.
// Kept apart from nc.h so that code which only calls the NC functions does
// not see the layouts.
#pragma once

#include <cstdint>

struct MillTab;
struct NcLoc;
struct NcPath;

// An NC location; points are database units.
struct NcLoc {
    NcLoc* next;
    std::int32_t kind;          // 0 point, 1 hit, 2 arc, 3 mill tab, 4 extraction, 5 plunge, 6 plunge with
                                // arc, 7 pilot hole, 8 perforation, 9 tab perforation, 10 symbol drill, 11 copy
    std::int32_t x, y;          // an arc's start; it ends at the next location
    std::int32_t centre_x, centre_y;  // arcs (2, 6)
    std::int32_t direction;     // arcs: 1 clockwise
    NcLoc* link;                // pilot holes and tab perforations: the linked location; symbol drills and
                                // plunges of a path with pilot holes: the location referred to
    NcPath* owner;              // perforations: the path they belong to
    MillTab* tab;               // mill tabs
};
// An NC path of a layer.
struct NcPath {
    NcPath* next;
    std::int32_t kind;          // 1 mill path .. 10 operator message
    std::int32_t tool;          // tool number in the layer's tool table
    std::int32_t panel;         // 1: panel-level data
    std::int32_t pilot_holes;   // 1: plunges refer to pilot-hole locations
    NcLoc* locs;                // as the NC editor shows them: a mill path's moves, a drill path's hits
    NcLoc* machine;             // slots, circles and drilled text: the locations built from them
    std::int32_t mark_x, mark_y;  // optional stops and operator messages
    const char* text;           // operator messages; owned by the path
};
// A mill-tab definition of the design's list, as the toolbar's tab list
// reads it: the id and the name. The layout fields between them come with
// the NC code that makes and edits tabs.
constexpr int kMillTabNameChars = 32;  // at most 29 characters and the terminator
struct MillTab {
    MillTab* next;
    std::int32_t id;            // 1..99, unique in the design's list
    char name[kMillTabNameChars];
};
