// NC data records as the display reads them: NC paths and their locations.
// Kept apart from nc.h so that code which only calls the NC functions does
// not see the layouts.
#pragma once

#include <cstdint>

#include "model/model.h"

struct CapRec;
struct MillTab;
struct NcLoc;
struct NcPath;
struct SymbolInst;

// The arc of an arc or plunge-and-arc location, owned by it. The arc runs
// counter-clockwise from the location to the next real location, or the
// other way round with a nonzero direction.
struct NcArcData {
    std::int32_t cx, cy;        // centre, database units
    std::int32_t radius;
    std::int32_t direction;
};

// One point of NC geometry, in a doubly linked location list.
struct NcLoc {
    NcLoc* next;
    NcLoc* prev;
    std::int32_t kind;          // 0 point, 1 hit, 2 arc, 3 mill tab, 4 extraction, 5 plunge, 6 plunge-and-arc,
                                // 7 pilot hole, 8 perforation, 9 tab perforation, 10 symbol drill, 11 its copy
    std::int32_t x, y;          // as stored; derived holes (7, 9, 11) take their source's place
    std::uint8_t mark;          // selection mark
    void* data;                 // NcArcData (2, 6, owned), MillTab (3, 8), SymbolInst (10, 11)
    NcLoc* link;                // plunges, perforations and symbol drills: their derived hole;
                                // derived holes: their source
};

// A mill path's three location lists: as drawn (saved), the tool centre's
// route built from it, and the cut contour; the last two are derived.
struct NcMillLists {
    ListHead drawn, expanded, compensated;
};
struct NcDrillExt {             // kinds 2, 3
    ListHead hits;
};
struct NcTextExt {              // kind 4
    std::int32_t x, y;
    std::int32_t vertical;      // 0 horizontal
    char* text;                 // owned
    ListHead hits;              // derived
};
struct NcSlotExt {              // kinds 5, 6
    std::int32_t sx, sy, ex, ey;
    ListHead locs;              // derived
};
struct NcCircleExt {            // kinds 7, 8
    std::int32_t cx, cy, radius;
    std::int32_t outside;       // 0 inside, 1 outside
    std::int32_t direction;
    ListHead locs;              // derived
};
struct NcMarkExt {              // kinds 9, 10
    std::int32_t x, y;
    char* text;                 // owned; empty (null) for a stop
};

// One machining feature of an NC layer, in the layer's doubly linked path list.
struct NcPath {
    NcPath* next;
    NcPath* prev;
    std::int32_t kind;          // 1 mill path .. 10 operator message
    std::int32_t tool;          // reference in the layer's tool table, 1..99, else 0
    std::int32_t feed_rate;     // database units per second
    std::int32_t comp_side;     // 0 none, 1 left, 2 right
    std::int32_t comp_index;    // compensation register 1..99, 0: the tool number
    std::int32_t panel;         // nonzero: panel-level data
    std::int32_t sequence;      // order among paths of one tool
    std::int32_t pilot_holes;   // nonzero: plunges get pilot holes
    std::int32_t pilot_tool;    // tool reference of the pilot holes, 0 none
    std::uint8_t mark;          // selection mark
    std::uint8_t changed;       // derived geometry must be rebuilt
    std::uint8_t sr;            // step-and-repeat number 1..255, 0 none
    void* ext;                  // per-kind record above, owned
};

// A mill-tab definition: a stretch of a route left uncut, with perforation
// holes and exit/entry leads by its style. Sizes in database units.
constexpr int kMillTabNameChars = 32;  // at most 29 characters and the terminator
struct MillTab {
    MillTab* next;
    std::int32_t id;            // 1..99, unique in the design's list
    std::int32_t style;         // 1 break, 2 perforated, 3 exit/entry, 4 perforated exit/entry
    std::int32_t side;          // side of the route the holes and leads lie on: 0 or 1
    std::int32_t width;         // uncut gap along the route
    std::int32_t cutter_size;   // router diameter the tab was laid out for
    std::int32_t hole_count;    // perforation holes
    std::int32_t hole_size;
    std::int32_t web;           // material between neighbouring holes, and router to outer holes
    std::int32_t hole_offset;   // how far the holes' edge stands in from the cut edge
    std::int32_t lead_angle;    // degrees
    std::int32_t lead_length;
    char name[kMillTabNameChars];
};

// One tool of an NC tool table (a drill or a router bit); sizes in database
// units, feeds in database units per second.
struct NcTool {
    NcTool* next;
    std::int32_t reference;     // key within the table, 1..100; paths name tools by it
    std::int32_t number;        // the T number written in drill and mill programs
    std::int32_t type;          // 1 either, 2 mill, 3 drill
    std::int32_t plating;       // 0 unset, 1 plated, 2 unplated; not saved
    std::int32_t size;          // cutting diameter
    std::int32_t infeed;        // plunge feed
    std::int32_t outfeed;       // retract feed
    std::int32_t feed_rate;     // cutting feed
    std::int32_t rpms;
    std::int32_t max_hits;      // hits before a tool change
    std::int32_t link_tool;     // reference of a linked tool of the table, 0 none
    std::int32_t export_order;
    std::int32_t colour;        // display colour index
    std::int32_t shape;         // display shape: 1 round, 4 target, 6 custom
    std::int32_t use_size;      // nonzero: the display size follows the size
    std::int32_t display_size;  // the size drawn on screen
    CapRec* cap;                // outline drawn for shape 6
    // run time only: neither saved, copied nor compared
    std::int32_t display_aperture;  // aperture-table index of the tool's display aperture, -1 none
    std::int32_t import_mark;       // set on tools made while a tool-table file is merged
};

constexpr int kNcCompValues = 100;  // compensation registers 0..99; 0 is never a register

// An NC tool table: its tools in list order and its compensation diameters.
struct NcToolTable {
    NcToolTable* next;
    ListHead tools;             // NcTool, in list order
    std::int32_t number;        // 0 means no number
    char* name;                 // owned; null for none
    std::int32_t kind;          // 1 NC (any tool type), 2 mill, 3 drill
    std::int32_t use_comp;      // nonzero: offsets come from comp_values
    std::int32_t comp_values[kNcCompValues];  // compensation diameters, database units
};

// One layer's NC paths in a footprint's or placed symbol's NC data (a
// {first, last, count} list of these entries).
struct NcSymbolNcEntry {
    LayerRec* layer;            // the NC layer the paths belong to
    ListHead* paths;            // the entry's NcPath list, owned
    NcSymbolNcEntry* next;
};

// The NC lists are singly linked through each record's `next`, with first,
// last and count in a ListHead.
template <class Rec>
void nc_list_append(ListHead* list, Rec* rec)
{
    rec->next = nullptr;
    if (list->last)
        static_cast<Rec*>(list->last)->next = rec;
    else
        list->first = rec;
    list->last = rec;
    ++list->count;
}

// The largest value of a field over a list's records, 0 for none.
template <class Rec, class Field>
Field nc_list_max(Rec* first, Field Rec::*field)
{
    Field high = 0;
    for (Rec* t = first; t; t = t->next)
        high = t->*field > high ? t->*field : high;
    return high;
}

// Takes the record out of the list; false when it is not in it.
template <class Rec>
bool nc_list_unlink(ListHead* list, Rec* rec)
{
    Rec* prev = nullptr;
    Rec* t = static_cast<Rec*>(list->first);
    for (; t && t != rec; t = t->next)
        prev = t;
    if (!t)
        return false;
    if (prev)
        prev->next = t->next;
    else
        list->first = t->next;
    if (list->last == t)
        list->last = prev;
    --list->count;
    t->next = nullptr;
    return true;
}
