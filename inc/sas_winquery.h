// Window queries of a scanner: which runs of which geometries meet a box.
// Also the y-band masks with which scanners and queries reject a geometry by
// one AND of two words before looking at it.
#pragma once

#include <cstdint>

#include "lcc_array.h"
#include "sysgeom.h"

class DBD_GeomHdr;
class SAS_Scan;
class SAS_YSlider;

// 32 slices of a y range; a band mask has bit k for slice k.
class BitRange {
public:
    BitRange() : bits(32), step(66675000L), lo(-1066800000L), hi(1066800000L) {}

    void InitRng(long low, long high);
    // Slices from a's to b's.
    unsigned long DefMask(long a, long b) const;
    // Slices strictly between a's and b's.
    unsigned long DefMinMask(long a, long b) const;
    // Text form of a mask, bit 0 first, then a blank and text, into a
    // library-wide buffer of 128 characters; the characters written.
    static int prn_bits(unsigned long mask, const char* text);
    static const char* PrnText();

    int16_t bits;  // number of slices, always 32
    long step;     // height of one slice
    long lo;       // where slice 0 begins
    long hi;       // upper end of the range

private:
    long Slice(long v) const { return (v - lo) / step; }
};

// One result of a window query: a run of a geometry's points, as a crossing
// iterator takes it (first and last point, current = first). A circle has
// its single item as first and last.
struct SAS_ClipResult {
    DBD_GeomHdr* geom;
    int32_t first;
    int32_t last;
    int32_t cur;
    int32_t spare;
};

// Clip flags of the whole library: 1 filled polygons whole, 2 every geometry
// whole, 4 closed unfilled polygons enclosing the box count, 8 erased
// geometries are tested too.
unsigned GetClipFlag();
void SetClipFlag(unsigned f);

class SAS_WinQuery {
public:
    SAS_WinQuery();
    SAS_WinQuery(const SAS_WinQuery&) = delete;
    SAS_WinQuery& operator=(const SAS_WinQuery&) = delete;

    void InitRng(long low, long high);
    void SetWindow(const SYS_Box* box);
    void Start(LCC_Array* out);
    void Run(const SYS_Box* box);
    // g's results appended to out; their number, -1 when g lies wholly right
    // of the window.
    int ClipGeom(DBD_GeomHdr* g, const SYS_Box* box, LCC_Array* out);

    BitRange bands;          // over the scanner's y extent
    unsigned long mask;      // slices of the window's y range
    unsigned long innerMask; // slices wholly inside it
    long margin;             // the window is widened by it on every side
    SAS_YSlider* slider;     // the scanner's own slider, set for every query
    long x1, y1, x2, y2;     // the widened window
    SYS_Point centre;
    SYS_Point corners[5];    // edge i runs from corner i to corner i + 1
    LCC_Array own;           // results when the caller gives no array
    LCC_Array* results;      // receives the current query's results
    int startCount;          // results the array held when the query began
    unsigned flags;          // clip flags as they stood when the query began

private:
    int PassesFilter(const DBD_GeomHdr* g, int bandTest) const;
    int Inside(const SYS_Point& p) const { return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2; }
    int SegMeets(const SYS_Point& p, const SYS_Point& q, const DBD_GeomHdr* g, long i);
    void AppendWhole(DBD_GeomHdr* g, LCC_Array* out);
    void ClipHeadList(SAS_Scan* s, DBD_GeomHdr* head);
    int enclosure = 0;       // the enclosure test is on (geometries under way at x1)
};

long ClipScanArray(SAS_Scan** scans, int n, int whole, const SYS_Box& box, LCC_Array* out);
