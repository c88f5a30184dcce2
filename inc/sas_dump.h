// Text dumps of the scan-line engine's working data in the line-oriented
// geometry form ("L" labels, "[" ... "]" polylines of "P" points and "C"
// arcs, ";" comments), and the reader that turns such a file back into
// temporary polygons.
#pragma once

#include <cstdint>
#include <cstdio>

#include "sysgeom.h"

class DBD_GeomHdr;
class DB_GeomGroup;
class SAS_Scan;
class XItem;
struct AreaTreeNode;
struct ChainPoint;
struct ChainRec;

// A boundary chain with its links to the chains below and above it: each
// link points at the pointer to the point it joins (null for none).
struct ChainLinkRec {
    ChainPoint* point;
    ChainLinkRec* next;
    ChainPoint** lower;
    ChainPoint** upper;
    uint32_t flags;
};

// The data flag word as text ("-CIR-PLY..."), in one static buffer that
// every call overwrites; also written to standard output.
const char* FlagText(unsigned long flags);

// Modes: first character 'a' or 'l' appends, anything else starts a new
// file; 'L' or 'l' writes the whole list; the rest, when neither empty nor
// starting with '_', is a label. The file name always comes from the caller.
int F_Poly(DBD_GeomHdr* g, const char* path, const char* mode);
int F_Poly(DB_GeomGroup* grp, int level, const char* path, const char* mode);
void F_Seg(const SYS_Point& a, const SYS_Point& b, const char* path, const char* label);
int F_Scan(SAS_Scan* s, const char* path, const char* mode);
int PrintXi(const XItem* xi, FILE* f);
int F_Xi(const XItem* xi, const char* path, const char* mode);
void F_Xarr(unsigned long mask, const XItem* first, const XItem* end, const char* path, const char* mode,
            const char* title);
int PrintGeomFlags(DBD_GeomHdr* list, unsigned mask);

// Point chains of the area algebra: one chain as a polyline (the number of
// points); a list of chain records, the first one or with mode 'L' all (1,
// or the number of chains); chains with their lower and upper links, the
// first one or all (the number of chains); an area tree from n with its
// children and next siblings, each node's level set on the way (1).
int F_Cpt(ChainPoint* c, const char* path, const char* mode);
int F_Chains(ChainRec* list, const char* path, const char* mode);
int F_ChainLinks(ChainLinkRec* list, const char* path, int all);
int F_Tree(AreaTreeNode* n, int level, const char* path, const char* mode);

// Temporary polygons read back from the text form, linked through their
// scanNext words; *count their number. A coordinate outside the range a
// database holds ends the read as malformed.
DBD_GeomHdr* ReadPolys(const char* path, int* count);

// Debug drawing of the same objects: an area tree's geometries (each level
// in its own colour) or its point chains, a group's geometries by nesting
// level, a point chain (the number of pieces), the geometries of a
// scanner's insert events in one colour (the event count) and the pieces of
// one insert event.
void D_Poly(AreaTreeNode* n, int level);
void D_Poly(DB_GeomGroup* grp, int level);
void D_Tree(AreaTreeNode* n, int level);
int D_Cpt(ChainPoint* c);
int D_Scan(SAS_Scan* s, int color);
void D_Xi(XItem* xi);
