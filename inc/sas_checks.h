// Checks of the scan unit: whether a geometry is fit for the full scanner,
// backward steps of a polygon, the order of a scanner's events, and a
// polygon clip against a box.
#pragma once

#include <cstdint>

#include "lcc_array.h"
#include "sysgeom.h"

class DBD_GeomHdr;
class ODB_PolyGeomIter;
class SAS_Scan;

// Defects of g (0: fit). Mode 'm': arcs must be monotonic; 'A': g and every
// geometry after it in its scanner list, each step counting one.
int GeomCheck(DBD_GeomHdr* g, const char* mode);
// Steps of a polygon that go left (or down at the same x); 0 for a circle.
int CountBackSteps(DBD_GeomHdr* g);
// Neighbouring events at one point whose order positions fall, crossings
// apart; 0 for no scanner or no events.
int CountOrdErrors(SAS_Scan* s, int);
int TestScanOrd(SAS_Scan* s);

// One run of a polygon meeting a box, in the layout of a geometry iterator.
struct SAS_PolyClipEntry {
    DBD_GeomHdr* geom;
    int32_t first;
    int32_t last;
    int32_t cur;
    int32_t kind;  // 1 circle, 2 polygon
};

// Appends one entry per run of segments of the iterator's polygon that meets
// the box; the number appended (0 for a circle).
int ClipPolyToBox(ODB_PolyGeomIter& it, const SYS_Box& box, LCC_Array& out);
