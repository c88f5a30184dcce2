// Records of symbol definitions, their placed instances, their single drills
// and their drill sequences. Display code may read the fields; everyone else
// goes through the functions declared in display/display.h.
#pragma once

#include <cstdint>

#include "display/display.h"
#include "model/model.h"

// A reusable drawing kept in a symbol list (the design's own symbols, the
// library, or the Symbol editor's working definition "SymbEd").
struct SymbolDef {
    char* name;                   // memory layer copy; compared case-sensitively
    std::int32_t ref_x, ref_y;    // placed at an instance's position
    std::int32_t box[4];          // {min x, max y, max x, min y}; all zero: not set
    std::int32_t type;            // 0 None .. 4 Pinning Hole
    std::int32_t spacing;         // border spacing asked when it was made, database units
    ListHead items;               // Items; their extended attributes carry a layer scope
    ListHead pads;                // pads with their own layer scope byte
    ListHead drill_seqs;          // SymDrillSeq
    ListHead drills;              // SymDrillHit
    SymbolDef* next;
};

// A symbol placed at a position and angle, with NC data of its own.
struct SymbolInst {
    SymbolDef* symbol;
    std::int32_t x, y;
    double angle;                 // degrees, counter-clockwise about the reference point
    ListHead* nc_data;            // one entry per NC layer with its NC paths
    std::uint8_t flags;           // bit 7: highlight mark
    std::int32_t status;          // 1 at creation
    SymbolInst* next;
};

// A row of drill hits from a first to a last point.
struct SymDrillSeq {
    std::int32_t x1, y1;          // the first hit
    std::int32_t x2, y2;          // the last hit
    DrillSpec first_spec;         // drill of the first hit
    DrillSpec last_spec;          // drill of the last hit and those between
    std::int32_t plated;          // 2 plated, 3 unplated
    std::int32_t hits;            // 0 or less: as many as fit
    std::uint8_t flags;           // bit 7: highlight mark
    SymDrillSeq* next;
};

// A single symbol drill: a point with its drill specification.
struct SymDrillHit {
    std::int32_t x, y;
    DrillSpec spec;
    std::int32_t plated;          // 2 plated, 3 unplated
    std::uint8_t flags;           // bit 7: highlight mark
    SymDrillHit* next;
};
