// The area calculation into a scanner: boundary pieces of the inputs strung
// into x-monotone chains, each chain a polyline whose flag word names what
// lies above and below it; and the cutting of such a scanner's areas into
// vertical strips.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "lcc_coll.h"
#include "sas_seg.h"

class DBD_GeomData;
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

// ---------------------------------------------------------------------------
// Decomposition into vertical strips.

// Where a cut ends inside a boundary polyline: the polyline is split there.
struct DecCutPoint {
    DecCutPoint* next;  // next cut point of the same polyline, in order
    int32_t zero;
    int32_t x, y;
    int32_t index;   // point index: the piece from this point holds it
    int32_t inside;  // 1 inside that piece, 0 the polyline's own point
};

// An addition to the scanner's events: a cut polyline (its start and end
// event), or the split of a boundary polyline at a cut point (the end of
// the piece before it and the start of the piece after it). Both events go
// before the old event at `index`.
struct DecCut {
    DecCut* next;
    int32_t index;
    XItem start, end;
    DBD_GeomHdr* split;  // the polyline split here, none for a cut polyline
    DecCutPoint* point;  // its cut point
};

// The state of one decomposition.
class DecompState {
public:
    DecompState();
    ~DecompState();
    DecompState(const DecompState&) = delete;
    DecompState& operator=(const DecompState&) = delete;

    void Reset(SAS_Scan* s);
    // Cuts the scanner's areas; flags: 1 downward cuts, 2 upward cuts, 4
    // split the boundary where a cut ends, 8 add the cut polylines, 16
    // rebuild the slider's list data at the end. The number of vertices
    // examined.
    int Run(SAS_Scan* s, int flags);
    // A vertical cut polyline from `from` to `to` whose events go before
    // the old event at index; ord is the active position it takes.
    int AddCut(const SYS_Point& from, const SYS_Point& to, int index, int ord);
    // A cut point p on the piece seg (bound to the polyline's event) whose
    // events go before the old event at index; ord is the polyline's active
    // position. 0 when p does not split the polyline.
    int AddCutPoint(const SYS_Point& p, const GeomSeg& seg, int index, int ord);
    // The pieces of a polyline between its cut points; the number made.
    int SplitAtCuts(DBD_GeomHdr* poly, DecCutPoint* first);
    // Moves an old event of a split polyline onto its piece; 0 when it
    // falls on a cut without continuation (the event is dropped).
    int MapEventToPiece(XItem* e);

    // Per split polyline: its cut points, its pieces and the first point
    // index of each piece (with the cut position, twice the index plus one
    // for a point inside a piece).
    struct Split {
        DecCutPoint* first = nullptr;
        std::vector<DBD_GeomHdr*> pieces;
        std::vector<int32_t> from;   // position where each piece starts
        std::vector<int32_t> count;  // points of each piece
    };

    LCC_PageMem cutMem;    // DecCut records
    LCC_PageMem pointMem;  // DecCutPoint records
    SAS_Scan* scan = nullptr;
    DecCut* firstCut = nullptr;
    DecCut* lastCut = nullptr;
    int32_t linkBase = 0;  // slider slot given to the new events until the list data is rebuilt
    long newEvents = 0;
    long newGeoms = 0;
    std::vector<DBD_GeomHdr*> splitList;
    std::unordered_map<const DBD_GeomData*, Split> splits;
    std::vector<DBD_GeomHdr*> cuts;  // the cut polylines, in creation order

private:
    void Merge();
    void Finish(int flags);
};

// Cuts the areas of a result scanner of the area calculation into vertical
// strips; mode 1 cuts down only, -1 up only, any other non-zero value both
// ways. The number of vertices examined; 0 without a scanner or for mode 0.
int AreaDecomposition(SAS_Scan* scan, int mode);
