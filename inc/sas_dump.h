// Text dumps of the scan-line engine's working data in the line-oriented
// geometry form ("L" labels, "[" ... "]" polylines of "P" points and "C"
// arcs, ";" comments), and the reader that turns such a file back into
// temporary polygons.
#pragma once

#include <cstdio>

#include "sysgeom.h"

class DBD_GeomHdr;
class DB_GeomGroup;
class SAS_Scan;
class XItem;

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

// Temporary polygons read back from the text form, linked through their
// scanNext words; *count their number. A coordinate outside the range a
// database holds ends the read as malformed.
DBD_GeomHdr* ReadPolys(const char* path, int* count);
