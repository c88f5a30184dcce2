// The area calculation into a scanner: boundary pieces of the inputs strung
// into x-monotone chains, each chain a polyline whose flag word names what
// lies above and below it; and the cutting of such a scanner's areas into
// vertical strips.
#pragma once

#include <cstdint>

class DBD_GeomHdr;
class SAS_Scan;
class SAS_Seg;
struct ChainPoint;

// A chain record of the area calculation. While pending on a piece, owner
// is that piece and point the chain's last point; in the output list a
// record whose point has a successor starts a chain, one whose point has
// none ends a chain and is passed over.
struct ChainRec {
    ChainPoint* point;
    ChainRec* next;  // next record of the output list
    SAS_Seg* owner;  // the piece the record is pending on
    uint32_t flags;  // side bits of the chain
};

// Side bits of a boundary piece for its own (left to right) direction and
// for the opposite one: input 0 above 0x400000, below 0x200000; free above
// 0x2000000, below 0x1000000; input 1 above 0x8000000, below 0x4000000;
// 0x2 always, and the piece's attribute code as 0x10000000 (4), 0x100000
// (2), 0x800000 (1).
uint32_t EdgeFlags(const SAS_Seg* s);
uint32_t EdgeFlagsReversed(const SAS_Seg* s);

// Removes middle points of exactly collinear straight runs and of runs of
// one arc; a chain closing on its first point is cut back to that point.
void SimplifyChain(ChainPoint* first);
// The chain as temporary polylines, first piece first, linked through the
// geometry list link: every place where the chain steps straight down
// becomes a two-point polyline running upward and the chain is cut there.
DBD_GeomHdr* ChainToPolys(ChainPoint* first);

// Cuts the areas of a result scanner of the area calculation into vertical
// strips; mode 1 cuts down only, -1 up only, any other non-zero value both
// ways. The number of vertices examined; 0 without a scanner or for mode 0.
int AreaDecomposition(SAS_Scan* scan, int mode);
