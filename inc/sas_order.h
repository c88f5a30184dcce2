// Orders of events, pieces and chains where they meet, and the crossing
// points of two pieces. Orders are -1 (first below / sorts first), 0
// (undecided) and 1.
#pragma once

#include "sas_seg.h"

// Tie tables of the event order, indexed by the operand classes of the two
// events (row: first, column: second). The area table is a total order of the
// classes; the stem table is cyclic.
extern const int areaTieTable[5][5];
extern const int stemTieTable[5][5];
// The table in force (the shared context's selector; table 1, the stem
// table, at load and after a reset).
extern const int (*&curTieTable)[5];

// Operand class 0..4 of a data block's area marks for a chain direction.
int SAS_AreaClass(uint32_t dataFlags, int dir);

int XItemOrder(const XItem* a, const XItem* b);
// Two-argument adapter for array sorts.
int XItemOrderCmp(const void* a, const void* b);
int SegOrderAtPoint(const GeomSeg& a, const GeomSeg& b, const SYS_Point& p);
int SegChainOrder(const GeomSeg& a, const GeomSeg& b);
int SegPairOrder(const GeomSeg& a, const GeomSeg& b);
void TangentKey(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, long r,
                double& slope, double& key);
int TangentOrder(const SYS_Point& a0, const SYS_Point& a1, const SYS_Point& ca, long ra, const SYS_Point& b0,
                 const SYS_Point& b1, const SYS_Point& cb, long rb, const SYS_Point& p);
int PntPieceOrder(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, long r);
int PieceOrder(const SYS_Point& a0, const SYS_Point& a1, const SYS_Point& ca, long ra, const SYS_Point& b0,
               const SYS_Point& b1, const SYS_Point& cb, long rb);
// Crossings of a (the lower piece at the left) and b: points counted at
// pts[n], n raised, at most m in all; 3 for an overlap (the meeting point at
// pts[n], n unchanged).
int PieceCrossing(const GeomSeg& a, const GeomSeg& b, SYS_Point* pts, int& n, int m);
int PieceCrossingAt(const GeomSeg& a, const GeomSeg& b, const SYS_Point& R, SYS_Point* pts, int& n, int m);
int PntOnVerticalRun(const XItem* e, const SYS_Point* p);
